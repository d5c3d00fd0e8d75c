// What the exchanger side's README rows list as a standalone user's fixes,
// per pressure option and main model: exactly those values on a side
// alone make a square system that solves, with every value read and
// needed (input_list.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;

Values Join(Values v, const Values& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// The inlet connection: `first` (benzene by default) and toluene half and
// half, liquid at 80 °C and 1.21 bar, 100 kmol/h.  IN_F_T gives TIN alone.
Values Inlet(const std::string& first = "BENZENE") {
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(first.c_str()), ferrant::FindComponent("TOLUENE")});
  return {{"IN_F_F", 100.0}, {"IN_F_Z(\"" + first + "\")", z[0]}, {"IN_F_Z(\"TOLUENE\")", z[1]},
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
// The row with the README rows it is, beside "every option".
Row Listed(Row r, std::vector<std::string> keys) {
  r.listed = {"every option"};
  r.listed.insert(r.listed.end(), keys.begin(), keys.end());
  return r;
}
const std::string kFixed = R"(PRESOPT "Fixed")", kCalculated = R"(PRESOPT "Calculated")",
                  kExchar = R"(MAINMODEL "Exchar")";
Options Calculated(const char* phases, Options more = {}) {
  more.insert(more.begin(), {{"VALIDPHASES", KRValue(phases)}, {"PRESOPT", KRValue("Calculated")}});
  return more;
}

const std::vector<Row> kRows = {
    // PRESOPT "Fixed" (the default): the drop PDROPR; the outlet by its
    // temperature or by the duty; a two-stream side ("Exchar") the other
    // side's outlet temperature, which the zero-flow branch reads.
    Listed(Side("fixed_drop_outlet_temperature", {}, Join(Inlet(), {{"PDROPR", 0.2}, {"T", 95.0}, {"OTHERSIDEOUTT", 110.0}})),
           {kFixed, kExchar}),
    Listed(Side("fixed_drop_duty", {}, Join(Inlet(), {{"PDROPR", 0.2}, {"Q", -0.2}, {"OTHERSIDEOUTT", 110.0}})),
           {kFixed, kExchar}),
    Listed(Side("multistream_zone", {{"MAINMODEL", KRValue("MExchar")}}, Join(Inlet(), {{"PDROPR", 0.2}, {"T", 95.0}})),
           {kFixed, R"(MAINMODEL "MExchar")"}),
    // PRESOPT "Calculated": C0 (fixed by default), or the outlet pressure
    // in its place; an unflashed feed of version 20 on its volume IN_F_V.
    Listed(Side("calculated_liquid", Calculated("Liquid-Only"),
                Join(Inlet(), {{"C0", 2e-6}, {"T", 85.0}, {"OTHERSIDEOUTT", 110.0}})),
           {kCalculated, kExchar}),
    Listed(Side("calculated_liquid_outlet_pressure", Calculated("Liquid-Only"),
                Join(Inlet(), {{"OUT_P_P", 1.01325}, {"T", 85.0}, {"OTHERSIDEOUTT", 110.0}}), {"C0"}),
           {kCalculated, kExchar}),
    Listed(Side("calculated_unflashed_feed",
                Calculated("Vapor-Liquid", {{"BLOCKVERSION", KRValue("20")}, {"FEEDFLASH", KRValue("No")}}),
                Join(Inlet(), {{"C0", 2e-6}, {"IN_F_V", 0.1}, {"T", 95.0}, {"OTHERSIDEOUTT", 110.0}})),
           {kCalculated, kCalculated + ", a block version of 20", kExchar}),
};

class ExcharSideFixes : public ::testing::TestWithParam<Row> {};
TEST_P(ExcharSideFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(ExcharSideFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(ExcharSideFixes, AreWhatTheSideNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(PressureOptions, ExcharSideFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

// The side's own phase members that no equation reads, per phase option
// (and DECANT under free water), are those the README lists: a reader of
// one of them gets its start, not the outlet's state.  Water and toluene
// on a fixed drop, the outlet by its temperature; the host's report of
// free variables in no equation, taken over those members.
const std::vector<std::string> kPhaseMembers = {"BETA",  "VF",    "LF",    "LF1",  "LF2",  "VL1F", "HL",   "HL1",
                                                "HL2",   "HV",    "MWL",   "MWL1", "MWL2", "MWV",  "RHOL", "RHOL1",
                                                "RHOL2", "RHOV",  "X",     "X1",   "X2",   "Y"};
struct Unread {
  const char* name;
  const char* phases;
  bool decant;
  std::vector<std::string> members;
};
const std::vector<std::string> kEveryOption = {"X", "X1", "X2", "Y", "HL", "HL1", "HL2", "HV", "VL1F"};
std::vector<std::string> EveryOptionAnd(std::vector<std::string> more) {
  more.insert(more.end(), kEveryOption.begin(), kEveryOption.end());
  return more;
}
const Unread kUnread[] = {
    {"vapour_only", "Vapor-Only", false,
     EveryOptionAnd({"BETA", "VF", "LF", "LF1", "LF2", "MWL", "MWL1", "MWL2", "RHOL", "RHOL1", "RHOL2"})},
    {"liquid_only", "Liquid-Only", false,
     EveryOptionAnd({"BETA", "VF", "LF", "LF1", "LF2", "MWV", "MWL1", "MWL2", "RHOV", "RHOL1", "RHOL2"})},
    {"liquid_free_water", "Liquid-FreeWater", false, EveryOptionAnd({"VF", "LF", "MWV", "RHOV"})},
    {"vapour_liquid", "Vapor-Liquid", false, EveryOptionAnd({"BETA", "LF1", "LF2", "MWL1", "MWL2", "RHOL1", "RHOL2"})},
    {"vapour_two_liquids", "Vapor-Liquid-Liquid", false, kEveryOption},
    {"vapour_liquid_free_water", "Vapor-Liquid-FreeWater", false, kEveryOption},
    {"liquid_free_water_decant", "Liquid-FreeWater", true, {"X", "Y", "HL", "HV", "VF", "LF", "VL1F", "MWV", "RHOV"}},
    {"vapour_liquid_free_water_decant", "Vapor-Liquid-FreeWater", true, {"X", "HL"}},
};

void PrintTo(const Unread& u, std::ostream* os) { *os << u.name; }

class ExcharSideUnread : public ::testing::TestWithParam<Unread> {};

TEST_P(ExcharSideUnread, AreThoseTheHeaderNames) {
  const Unread& u = GetParam();
  Row r = Side(u.name, {{"VALIDPHASES", KRValue(u.phases)}, {"DECANT", KRValue(u.decant)}},
               Join(Inlet("WATER"), {{"PDROPR", 0.2}, {"T", 95.0}, {"OTHERSIDEOUTT", 110.0}}));
  r.components = "WATER\"TOLUENE\"";
  input_list::Sheet s(r);
  input_list::Give(s, r);
  ASSERT_TRUE(s.square()) << s.error;
  const std::vector<std::string>& idle = s.fs.ReportedPaths(zek::kIdleVariables);
  std::vector<std::string> unread;
  for (const std::string& member : kPhaseMembers) {
    const bool array = member == "X" || member == "X1" || member == "X2" || member == "Y";
    std::vector<std::string> paths = {member};
    if (array) paths = {member + "(\"WATER\")", member + "(\"TOLUENE\")"};
    const auto inNone = [&](const std::string& p) { return std::count(idle.begin(), idle.end(), "M." + p) > 0; };
    const int count = static_cast<int>(std::count_if(paths.begin(), paths.end(), inNone));
    // An array is read whole or not at all.
    EXPECT_TRUE(count == 0 || count == static_cast<int>(paths.size())) << member;
    if (count > 0) unread.push_back(member);
  }
  std::vector<std::string> expected = u.members;
  std::sort(expected.begin(), expected.end());
  std::sort(unread.begin(), unread.end());
  EXPECT_EQ(unread, expected);
}

INSTANTIATE_TEST_SUITE_P(PhaseOptions, ExcharSideUnread, ::testing::ValuesIn(kUnread),
                         [](const ::testing::TestParamInfo<Unread>& info) { return std::string(info.param.name); });

}  // namespace
