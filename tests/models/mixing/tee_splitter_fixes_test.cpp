// What the tee splitter's README rows list as the user's fixes, per driving,
// as the README writes them: exactly those values on a tee alone make a square system that solves,
// with every value read and needed (input_list.h).
#include <gtest/gtest.h>

#include "tests/models/mixing/tee_test_support.h"
#include "tests/models/input_list.h"

namespace {

using input_list::Row;
using input_list::Values;
using tee_test::Of;

constexpr double kZ[2] = {0.4, 0.6};

// A liquid feed of benzene and toluene at 25 °C and 3 bar, given by its
// enthalpy; `h` false leaves the enthalpy out (the tee's T stands for it).
Values Feed(bool h = true) {
  Values v = {{"IN_F.F", 100.0},
              {Of("IN_F.Z", "BENZENE"), kZ[0]},
              {Of("IN_F.Z", "TOLUENE"), kZ[1]},
              {"IN_F.P", 3.0},
              {"IN_F.AV", 0.3}};
  if (h) v.push_back({"IN_F.H", tee_test::BenzeneToluene().LiquidEnthalpy(25.0, kZ).v});
  return v;
}
// The leg and the components' standard volumes: fixed by default, their
// values the user's.
Values Leg(double diam, bool reverse = false) {
  Values v = {{"DIAM", diam}, {"KHEAD", 1.8}, {Of("VLSTDC", "BENZENE"), 0.089}, {Of("VLSTDC", "TOLUENE"), 0.106}};
  if (reverse) v.push_back({"KHEADREV", 1.2});
  return v;
}
// What a product port brings back under reverse flow.
Values BackFrom(const std::string& port, const double* z) {
  return {{Of(port + ".ZREV", "BENZENE"), z[0]},
          {Of(port + ".ZREV", "TOLUENE"), z[1]},
          {port + ".HREV", tee_test::BenzeneToluene().LiquidEnthalpy(25.0, {z, 2}).v},
          {port + ".AVREV", 0.4}};
}
Values Join(std::initializer_list<Values> parts) { return model_sheet::Join(parts); }

// Starts near the liquid answer: both flashes on the liquid side at the
// feed's temperature, the leg's flow and velocity.
Values Starts(double legFlow, double diam) {
  Values v = {{"T", 25.0},
              {"OUT_LEG.F", legFlow},
              {"OUT_P.F", 100.0 - legFlow},
              {"VEL", legFlow / (0.785 * diam * diam * 10.0 * 3600.0)},
              {"FVLSTD(\"leg\")", 0.1 * legFlow},
              {"FVLSTD(\"product\")", 0.1 * (100.0 - legFlow)}};
  for (const std::string flash : {"PFLASH2(1).", "PFLASH2LEG(1)."})
    v.insert(v.end(), {{flash + "T", 25.0}, {flash + "VFW", -0.3}, {flash + "VF", 0.0}, {flash + "LF", 1.0}});
  return v;
}

const double kBack[2] = {0.7, 0.3};

const std::vector<Row> kRows = {
    // Flow-driven (the default): the feed by its enthalpy and SF("leg").
    {.name = "flow_driven",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .fixes = Join({Feed(), {{"SF(\"leg\")", 0.3}}, Leg(0.1)}),
     .starts = Starts(30.0, 0.1),
     .listed = {"every driving", "flow-driven"}},
    // IN_F.T is in no equation: the tee's T in place of the feed's H.
    {.name = "flow_driven_by_temperature",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .fixes = Join({Feed(false), {{"T", 25.0}, {"SF(\"leg\")", 0.3}}, Leg(0.1)}),
     .starts = Starts(30.0, 0.1),
     .listed = {"every driving", "flow-driven"}},
    // Pressure-driven: the leg outlet's pressure, or the leg's flow, in
    // place of SF("leg").
    {.name = "pressure_driven_leg_pressure",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"PDRIVEN", KRValue(true)}},
     .fixes = Join({Feed(), {{"OUT_LEG.P", 2.95}}, Leg(0.02)}),
     .starts = Starts(28.0, 0.02),
     .listed = {"every driving", "pressure-driven"}},
    {.name = "pressure_driven_leg_flow",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"PDRIVEN", KRValue(true)}},
     .fixes = Join({Feed(), {{"OUT_LEG.F", 30.0}}, Leg(0.02)}),
     .starts = Starts(30.0, 0.02),
     .listed = {"every driving", "pressure-driven"}},
    // Reverse flow: the products' return states as well, KHEADREV read;
    // from the defaults (the walk starts the leg on the side the given
    // flow's sign, or the drop to the given leg pressure, puts it).
    {.name = "reverse_flow",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
     .fixes = Join({Feed(), {{"OUT_LEG.F", -20.0}}, Leg(0.1, true), BackFrom("OUT_P", kZ),
                    BackFrom("OUT_LEG", kBack)}),
     .listed = {"every driving", "reverse flow"}},
    {.name = "reverse_flow_leg_pressure",
     .type = "TEESPLITTER",
     .components = "BENZENE\"TOLUENE\"",
     .options = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
     .fixes = Join({Feed(), {{"OUT_LEG.P", 3.05}}, Leg(0.02, true), BackFrom("OUT_P", kZ),
                    BackFrom("OUT_LEG", kBack)}),
     .listed = {"every driving", "reverse flow"}},
};

class TeeSplitterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(TeeSplitterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(TeeSplitterFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(TeeSplitterFixes, AreWhatTheTeeNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Drivings, TeeSplitterFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

}  // namespace
