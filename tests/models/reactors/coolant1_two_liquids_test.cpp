// The distributed coolant (TUBREX_COOLANT1) and the cell-based one
// (TUBREX_COOLANT) under "Vapor-Liquid-Liquid" on their README lists, from
// their defaults: water beside toluene or n-hexane entering as liquid at
// 30 °C and 1.5 bar, co-current over the domain's ten intervals (BFD1), or
// ten cells, against a uniform process temperature, the point difference.
// Two liquids warm side by side below the heteroazeotrope; against a
// hotter process they boil at it; water with a trace of the hydrocarbon,
// or the hydrocarbon with a trace of water, warms as one liquid of its
// kind, and against a hotter process boils beside that liquid alone, its
// trace going to the vapour.  Each node is checked against the test's own
// three-phase flash on the package's functions (NRTL activities, vapour
// pressures, the phases' enthalpies), marched node by node as each
// implicit step takes up h L g (T_PROCESS - T(j)) / F at its pressure.  A
// run of each kind, its flow stepped up 10 % at relTol 1e-6, settles at
// the steady state of the larger flow solved apart; the hydrocarbon's
// liquid boiled settles so at relTol 1e-4 and 1e-8 too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/two_liquid_runs.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Row;
using input_list::ValueAt;
using water_toluene::Of;

constexpr int kNodes = 10;
constexpr double kTin = 30.0, kPin = 1.5, kDropIn = 0.05, kDrop = 0.3, kU = 0.5, kTubes = 100.0, kDiam = 0.02,
                 kLength = 2.0, kFlow = 100.0;
// The flowsheet's pi, as the equations read it.
constexpr double kPi = 3.141593;

std::string At(const char* member, int j) { return std::string(member) + "(" + std::to_string(j) + ")"; }

using water_hydrocarbon::Flash;
using water_hydrocarbon::Heteroazeotrope;
using water_hydrocarbon::Pair;
using water_hydrocarbon::State;

// One implicit step from the enthalpy `before`: h - before = k (process -
// T(h)) at P, by bisection on h (the residual rises with h).
double Step(const Pair& pair, const std::vector<double>& z, double before, double k, double process,
            const Heteroazeotrope& b) {
  double lo = before, hi = before + k * (process - Flash(pair, z, before, b).t);
  for (int it = 0; it < 100; ++it) {
    const double h = 0.5 * (lo + hi);
    if (h == lo || h == hi) break;
    (h - before - k * (process - Flash(pair, z, h, b).t) < 0.0 ? lo : hi) = h;
  }
  return 0.5 * (lo + hi);
}

// A coolant: its pair, its water, the process temperature and what the
// outlet node shows.
enum class Kind { kTwoLiquids, kJustPresent, kBoiling, kWaterLiquid, kOtherLiquid, kBesideWater, kBesideOther };
struct Coolant {
  std::string name;
  Pair pair;
  double water;
  double process;
  Kind kind;
  std::vector<double> z() const { return {water, 1.0 - water}; }
};

// The two coolant types: the distributed one (TUBREX_COOLANT1, its ten
// intervals' nodes) and the cell-based one (TUBREX_COOLANT, ten cells,
// its inlet by T, the drop PT_DROP over the cells alone, its state per
// point in its flashes).  Both take up the point difference at the point
// that leaves a node or cell, h(j) - h(j-1) = k (T_PROCESS - T(j)).
enum class Type { kDistributed, kCells };

Row CoolantRow(const Coolant& c, double flow, Type type = Type::kDistributed) {
  const std::vector<double> z = c.z();
  const bool cells = type == Type::kCells;
  Row r{.name = cells ? "cells_" + c.name : c.name,
        .type = cells ? "TUBREX_COOLANT" : "TUBREX_COOLANT1",
        .components = std::string("WATER\"") + c.pair.other + "\"",
        .options = {{"CTYPE", KRValue("Co-Cool")},
                    {"TEMPDIFFMODEL", KRValue("Point")},
                    {"CVALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = {{"IN_C.F", flow},
                  {"IN_C.P", kPin},
                  {Of("IN_C.Z", "WATER"), z[0]},
                  {Of("IN_C.Z", c.pair.other), z[1]},
                  {"NTUBE", kTubes},
                  {"L", kLength},
                  {"U", kU}}};
  if (cells) {
    r.options.insert(r.options.begin(), {"NPTS", KRValue(kNodes)});
    r.fixes.insert(r.fixes.end(), {{"IN_C.T", kTin}, {"PT_DROP", kDrop}, {"DIAM", kDiam}});
    for (int j = 0; j <= kNodes; ++j) r.fixes.push_back({At("T_CELL", j), c.process});
    r.balanced = false;  // its outlet is the last point's members, not a port
  } else {
    r.fixes.insert(r.fixes.end(), {{"IN_C.H", c.pair.liquidEnthalpy(kTin, z)},
                                   {"IN_C.FRAC", 1.0},
                                   {"P_DROP", kDrop},
                                   {"P_DROP_IN", kDropIn}});
    for (int j = 0; j <= kNodes; ++j) {
      r.fixes.push_back({At("DIAM_", j), kDiam});
      r.fixes.push_back({At("T_PROCESS", j), c.process});
    }
  }
  r.answer = [c, flow, cells](zek::Flowsheet& fs) {
    const std::vector<double> z = c.z();
    const double k = 0.1 * kLength * 0.0036 * kU * kPi * kTubes * kDiam / flow;
    double h = c.pair.liquidEnthalpy(kTin, z);
    State s;
    for (int j = 1; j <= kNodes; ++j) {
      SCOPED_TRACE(j);
      const double p = cells ? kPin - kDrop * 0.1 * j : kPin - kDropIn - kDrop * 0.1 * j;
      const Heteroazeotrope boiling(c.pair, p);
      h = Step(c.pair, z, h, k, c.process, boiling);
      s = Flash(c.pair, z, h, boiling);
      ASSERT_FALSE(s.beyond) << "the march leaves the states the test's flash covers";
      const std::string flash = At("PFLASH3", j) + ".";
      // The distributed coolant's fractions are its own, the cells' in
      // their flashes.
      EXPECT_NEAR(ValueAt(fs, At("T", j)), s.t, 1e-5);
      EXPECT_NEAR(ValueAt(fs, At(cells ? "P" : "P.VALUE", j)), p, 1e-9);
      EXPECT_NEAR(ValueAt(fs, At(cells ? "H" : "H.VALUE", j)), h, 1e-7 * std::fabs(h));
      EXPECT_NEAR(ValueAt(fs, cells ? flash + "VF" : At("VF", j)), s.vf, 1e-6);
      // The liquids by their water: liquid 2 the water's where it holds
      // any, liquid 1 the hydrocarbon's.
      const double lf1 = ValueAt(fs, cells ? flash + "LF1" : At("LF1", j)),
                   lf2 = ValueAt(fs, cells ? flash + "LF2" : At("LF2", j));
      EXPECT_NEAR(lf1 + lf2, s.waterLiquid + s.otherLiquid, 1e-6);
      if (s.waterLiquid > 1e-6) {
        EXPECT_GT(ValueAt(fs, Of(flash + "X2", "WATER")), 0.99);
      }
      if (s.otherLiquid > 1e-6) {
        EXPECT_LT(ValueAt(fs, Of(flash + "X1", "WATER")), 0.01);
      }
      EXPECT_NEAR(lf2, s.waterLiquid, 1e-6);
      EXPECT_NEAR(lf1, s.otherLiquid, 1e-6);
      if (s.vf > 0.0 && !s.three) {
        // Vapour beside the one liquid: the flash's own vapour.
        for (std::size_t i = 0; i < 2; ++i) {
          const char* name = i == 0 ? "WATER" : c.pair.other;
          EXPECT_NEAR(ValueAt(fs, Of(flash + "Y", name)), s.y[i], 1e-6 * s.y[i] + 1e-9) << name;
        }
      }
      if (s.three) {
        // The vapour's water at its activity in the water's liquid.
        const double yw = ValueAt(fs, Of(flash + "Y", "WATER"));
        const double xw = ValueAt(fs, Of(flash + "X2", "WATER"));
        EXPECT_NEAR(yw * p, c.pair.gamma(s.t, {xw, 1.0 - xw})[0] * xw * c.pair.psat(0, s.t), 1e-6 * p);
      }
    }
    // What the outlet node shows is what the row is for.
    switch (c.kind) {
      case Kind::kTwoLiquids:
        EXPECT_FALSE(s.three);
        EXPECT_GT(s.waterLiquid, 0.01);
        EXPECT_GT(s.otherLiquid, 0.01);
        break;
      case Kind::kJustPresent:
        // Two liquids, one of them under a hundredth of the moles.
        EXPECT_FALSE(s.three);
        EXPECT_GT(std::min(s.waterLiquid, s.otherLiquid), 1e-5);
        EXPECT_LT(std::min(s.waterLiquid, s.otherLiquid), 0.01);
        break;
      case Kind::kBoiling:
        EXPECT_TRUE(s.three);
        EXPECT_GT(s.vf, 0.01);
        break;
      case Kind::kBesideWater:
      case Kind::kBesideOther:
        EXPECT_FALSE(s.three);
        EXPECT_GT(s.vf, 0.01);
        EXPECT_EQ(c.kind == Kind::kBesideWater ? s.waterLiquid : s.otherLiquid, 1.0 - s.vf);
        break;
      case Kind::kWaterLiquid: EXPECT_EQ(s.waterLiquid, 1.0); break;
      case Kind::kOtherLiquid: EXPECT_EQ(s.otherLiquid, 1.0); break;
    }
    if (cells) return;  // the last point is the outlet
    EXPECT_NEAR(ValueAt(fs, "OUT_C.H"), h, 1e-7 * std::fabs(h));
    EXPECT_NEAR(ValueAt(fs, "OUT_C.T"), s.t, 1e-5);
  };
  return r;
}


const std::vector<Coolant>& Coolants() {
  static const Pair kToluene("TOLUENE"), kHexane("N-HEXANE");
  static const std::vector<Coolant> all = {
      {"two_liquids_warming_water_toluene", kToluene, 0.3, 45.0, Kind::kTwoLiquids},
      {"two_liquids_warming_water_hexane", kHexane, 0.3, 45.0, Kind::kTwoLiquids},
      {"boiling_at_the_heteroazeotrope_water_toluene", kToluene, 0.3, 140.0, Kind::kBoiling},
      {"boiling_at_the_heteroazeotrope_water_hexane", kHexane, 0.3, 120.0, Kind::kBoiling},
      {"water_liquid_with_a_trace_of_toluene", kToluene, 1.0 - 1e-4, 45.0, Kind::kWaterLiquid},
      {"water_liquid_with_a_trace_of_hexane", kHexane, 1.0 - 5e-7, 45.0, Kind::kWaterLiquid},
      {"toluene_liquid_with_a_trace_of_water", kToluene, 1e-4, 45.0, Kind::kOtherLiquid},
      {"hexane_liquid_with_a_trace_of_water", kHexane, 1e-4, 45.0, Kind::kOtherLiquid},
      // One liquid only just present beside the other.
      {"toluene_just_present_in_water", kToluene, 1.0 - 1e-3, 45.0, Kind::kJustPresent},
      {"hexane_just_present_in_water", kHexane, 1.0 - 1e-4, 45.0, Kind::kJustPresent},
      {"water_just_present_in_toluene", kToluene, 1e-2, 45.0, Kind::kJustPresent},
      {"water_just_present_in_hexane", kHexane, 1e-2, 45.0, Kind::kJustPresent},
      // Water nearer its solubility in the hydrocarbon: a water liquid of
      // a few parts in a thousand or less.
      {"water_at_3em3_in_toluene", kToluene, 3e-3, 45.0, Kind::kJustPresent},
      {"water_at_1em3_in_hexane", kHexane, 1e-3, 45.0, Kind::kJustPresent},
      // Vapour beside one liquid: a trace boiled off the water's liquid
      // or the hydrocarbon's against a process hot enough to boil it.
      {"water_liquid_with_a_trace_of_toluene_boiling", kToluene, 1.0 - 1e-4, 200.0, Kind::kBesideWater},
      {"water_liquid_with_a_trace_of_hexane_boiling", kHexane, 1.0 - 5e-7, 200.0, Kind::kBesideWater},
      {"toluene_liquid_with_a_trace_of_water_boiling", kToluene, 1e-4, 200.0, Kind::kBesideOther},
      {"hexane_liquid_with_a_trace_of_water_boiling", kHexane, 1e-4, 140.0, Kind::kBesideOther},
  };
  return all;
}

// Water with a trace far below its solubility (toluene at 1e-5 and 1e-6,
// n-hexane at 1e-7), where the stability test from the water's liquid has
// no stationary point but the trivial one: liquid 1 is its copy, at the
// bound LFW = 1 of liquid 2's wide fraction, short of which (on the split)
// every share of the one liquid between the two is an answer.
const std::vector<Coolant>& FarBelowTheSolubility() {
  static const Pair kToluene("TOLUENE"), kHexane("N-HEXANE");
  static const std::vector<Coolant> all = {
      {"water_liquid_with_toluene_at_1em5", kToluene, 1.0 - 1e-5, 45.0, Kind::kWaterLiquid},
      {"water_liquid_with_toluene_at_1em6", kToluene, 1.0 - 1e-6, 45.0, Kind::kWaterLiquid},
      {"water_liquid_with_hexane_at_1em7", kHexane, 1.0 - 1e-7, 45.0, Kind::kWaterLiquid},
  };
  return all;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Type type : {Type::kDistributed, Type::kCells})
    for (const auto* table : {&Coolants(), &FarBelowTheSolubility()})
      for (const Coolant& c : *table) rows.push_back(CoolantRow(c, kFlow, type));
  return rows;
}

class Coolant1TwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(Coolant1TwoLiquids, SolvesFromItsDefaultsToTheTestsFlash) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
TEST_P(Coolant1TwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Coolant1, Coolant1TwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);

// The coolant holds nothing over time: a step of its flow passes on at
// once, and the run stands at the larger flow's steady state.
std::vector<two_liquid_runs::Run> Runs(const std::vector<Coolant>& coolants) {
  std::vector<two_liquid_runs::Run> runs;
  for (const Type type : {Type::kDistributed, Type::kCells})
    for (const Coolant& c : coolants)
      runs.push_back({.name = CoolantRow(c, kFlow, type).name,
                      .row = [c, type](double flow) { return CoolantRow(c, flow, type); },
                      .flow = "IN_C.F",
                      .before = kFlow,
                      .end = 1.0,
                      .initial = {}});
  return runs;
}
class Coolant1TwoLiquidRuns : public ::testing::TestWithParam<two_liquid_runs::Run> {};
TEST_P(Coolant1TwoLiquidRuns, SettlesAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam(), 1e-6);
}
std::vector<Coolant> Kinds(bool besideTheHydrocarbonsLiquid) {
  std::vector<Coolant> kept;
  for (const Coolant& c : Coolants())
    if ((c.kind == Kind::kBesideOther) == besideTheHydrocarbonsLiquid) kept.push_back(c);
  return kept;
}
INSTANTIATE_TEST_SUITE_P(Coolant1, Coolant1TwoLiquidRuns, ::testing::ValuesIn(Runs(Kinds(false))),
                         two_liquid_runs::NameOf);
// The hydrocarbon's liquid with a trace of water, boiled.  Where the
// liquid's water is far below its solubility (toluene from 83 C on,
// n-hexane from its third boiling node on), the stability test from the
// liquid finds only its trivial point, and the nodes stand as liquid 1
// with liquid 2 its copy (X2 = X1) on the lower end of liquid 2's wide
// fraction, LFW = -6.8e-11; the nodes short of that hold the water-rich
// incipient liquid, LFW near -3 (ln S).  Without a hold at that end every
// run of it stopped, stepped or not (left to itself an hour, stepped by
// +10 %, +1 % or -10 %, at once or ramped over half an hour), at
// t = 0.004 h at relTol 1e-4, 1e-6 and 1e-8, each on a trial that crossed
// that end with the liquids of one composition, where every share of the
// one liquid between the two is an answer (PFLASH3(3).LF1 = 3.3e5 and
// 6.7e3 out of its bounds).  The clip now holds liquid 2's share at the
// one-liquid law on both sides of that end ("liquid 2 stands",
// ClippedLiquid2), the mirror of liquid 1's hold at the upper end, and the
// runs settle at each of those tolerances, 1e-10 too: their copy nodes'
// LFW at 0 to 1e-16 (S = 1 at the trivial point), and the steady state
// solved apart, whose one liquid now starts on that end rather than a
// tenth inside it, stands within the check's 10 (relTol |LFW| + absTol).
struct AtTolerance {
  two_liquid_runs::Run run;
  double relTol;
};
void PrintTo(const AtTolerance& a, std::ostream* os) { *os << a.run.name << " at " << a.relTol; }
std::vector<AtTolerance> AtTolerances() {
  std::vector<AtTolerance> v;
  for (const two_liquid_runs::Run& r : Runs(Kinds(true)))
    for (const auto& [relTol, tag] : {std::pair{1e-4, "1em4"}, std::pair{1e-6, "1em6"}, std::pair{1e-8, "1em8"},
                                      std::pair{1e-10, "1em10"}}) {
      AtTolerance a{r, relTol};
      a.run.name += std::string("_at_") + tag;
      v.push_back(a);
    }
  return v;
}
class Coolant1BesideTheHydrocarbonsLiquidRuns : public ::testing::TestWithParam<AtTolerance> {};
TEST_P(Coolant1BesideTheHydrocarbonsLiquidRuns, SettlesAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam().run, GetParam().relTol);
}
INSTANTIATE_TEST_SUITE_P(Coolant1, Coolant1BesideTheHydrocarbonsLiquidRuns, ::testing::ValuesIn(AtTolerances()),
                         [](const ::testing::TestParamInfo<AtTolerance>& i) { return i.param.run.name; });
// Far below the solubility each node's answer, liquid 1 the copy of
// liquid 2, has its root on the clip's corner LFW = 1 itself (past it the
// distribution holds LFW - 1 at -ln S, and S, the stability test's sum,
// is 1 at its trivial point).  The integrator's correctors after the step
// land on either side of that corner; with the liquids of one
// composition the clip pins liquid 1's share at 0 on both
// (ClippedLiquid2), so the rows there are regular and the run settles.
INSTANTIATE_TEST_SUITE_P(Coolant1FarBelowTheSolubility, Coolant1TwoLiquidRuns,
                         ::testing::ValuesIn(Runs(FarBelowTheSolubility())), two_liquid_runs::NameOf);

}  // namespace
