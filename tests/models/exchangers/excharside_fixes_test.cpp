// What the exchanger side's header lists as a standalone user's fixes,
// per pressure option and main model: exactly those values on a side
// alone make a square system that solves, with every value read and
// needed (input_list.h).
#include <gtest/gtest.h>

#include <string>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;

Values Join(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// The inlet connection: benzene and toluene half and half, liquid at
// 80 °C and 1.21 bar, 100 kmol/h.  IN_F_T gives TIN alone.
Values Inlet() {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return {{"IN_F_F", 100.0}, {"IN_F_Z(\"BENZENE\")", z[0]}, {"IN_F_Z(\"TOLUENE\")", z[1]},
          {"IN_F_P", 1.21325}, {"IN_F_T", 80.0}, {"IN_F_H", pkg.LiquidEnthalpy(80.0, z).v}, {"IN_F_AV", 1.0}};
}

Row Side(std::string name, Options options, Values fixes, std::vector<std::string> frees = {}) {
  return {.name = std::move(name),
          .type = "EXCHARSIDE",
          .components = "BENZENE\"TOLUENE\"",
          .options = std::move(options),
          .fixes = std::move(fixes),
          .frees = std::move(frees)};
}
Options Calculated(const char* phases, Options more = {}) {
  more.insert(more.begin(), {{"VALIDPHASES", KRValue(phases)}, {"PRESOPT", KRValue("Calculated")}});
  return more;
}

const std::vector<Row> kRows = {
    // PRESOPT "Fixed" (the default): the drop PDROPR; the outlet by its
    // temperature or by the duty; a two-stream side ("Exchar") the other
    // side's outlet temperature, which the zero-flow branch reads.
    Side("fixed_drop_outlet_temperature", {}, Join(Inlet(), {{"PDROPR", 0.2}, {"T", 95.0}, {"OTHERSIDEOUTT", 110.0}})),
    Side("fixed_drop_duty", {}, Join(Inlet(), {{"PDROPR", 0.2}, {"Q", -0.2}, {"OTHERSIDEOUTT", 110.0}})),
    Side("multistream_zone", {{"MAINMODEL", KRValue("MExchar")}}, Join(Inlet(), {{"PDROPR", 0.2}, {"T", 95.0}})),
    // PRESOPT "Calculated": C0 (fixed by default), or the outlet pressure
    // in its place; an unflashed feed of version 20 on its volume IN_F_V.
    Side("calculated_liquid", Calculated("Liquid-Only"),
         Join(Inlet(), {{"C0", 2e-6}, {"T", 85.0}, {"OTHERSIDEOUTT", 110.0}})),
    Side("calculated_liquid_outlet_pressure", Calculated("Liquid-Only"),
         Join(Inlet(), {{"OUT_P_P", 1.01325}, {"T", 85.0}, {"OTHERSIDEOUTT", 110.0}}), {"C0"}),
    Side("calculated_unflashed_feed",
         Calculated("Vapor-Liquid", {{"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("No")}}),
         Join(Inlet(), {{"C0", 2e-6}, {"IN_F_V", 0.1}, {"T", 95.0}, {"OTHERSIDEOUTT", 110.0}})),
};

class ExcharSideFixes : public ::testing::TestWithParam<Row> {};

TEST_P(ExcharSideFixes, AreWhatTheSideNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(PressureOptions, ExcharSideFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
