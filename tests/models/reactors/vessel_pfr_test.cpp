// The reactor vessel's instantaneous and plug-flow types: their
// configurations through the shared conformance check, the plug flow's
// counts, trees and conditions, the branches at their edges, the outlet
// availability's entries, and the two types solved by hand, steady and
// through a feed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/reactors/vessel/vessel.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/reactors/vessel/vessel_test_support.h"

using namespace vessel_test;
using model_sheet::Clock;

namespace {

conformance::Config At(conformance::Config c, double time, int mode, Values values = {}) {
  c.time = time;
  c.solutionMode = mode;
  c.values = Join({c.values, values});
  return c;
}
// V near EPS keeps V / EPS at the size of TAU, so that the differences
// are not lost to rounding, and a step small beside EPS keeps the
// curvature of V / EPS out of them.
conformance::Config NoStartFlow() {
  conformance::Config c = At(Vessel("PFR", "Liquid-Only", 1), 0.0, 1, {{"FVOL0", 1e-6}, {"V", 2e-5}});
  c.relativeStep = 1e-9;
  return c;
}

}  // namespace

// --- conformance -------------------------------------------------------------------------------
// The plug flow with two feeds in each phase option (the inlet sub-model,
// "ZQ_Eqn247" to "ZQ_Eqn249" and the product rows 324 to 326), the
// three-phase options with "ZQ_Eqn186", and three instantaneous feeds of
// different availabilities are configurations of vessel_test.cpp.
// The instantaneous type in each phase option, one feed.
VR_CONFORMANCE(REACTORBASE2_instantaneous_vapour, (Vessel("Instantaneous", "Vapor-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_liquid, (Vessel("Instantaneous", "Liquid-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_free_water, (Vessel("Instantaneous", "Liquid-FreeWater", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_vapour_liquid, (Vessel("Instantaneous", "Vapor-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_three_phase, (Vessel("Instantaneous", "Vapor-Liquid-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_instantaneous_vapour_free_water,
               (Vessel("Instantaneous", "Vapor-Liquid-FreeWater", 1)));
// The plug flow in each phase option, one feed ("ZQ_Eqn246").
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed_vapour, (Vessel("PFR", "Vapor-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed_liquid, (Vessel("PFR", "Liquid-Only", 1)));
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed_free_water, (Vessel("PFR", "Liquid-FreeWater", 1)));
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed_three_phase, (Vessel("PFR", "Vapor-Liquid-Liquid", 1)));
VR_CONFORMANCE(REACTORBASE2_pfr_one_feed_vapour_free_water, (Vessel("PFR", "Vapor-Liquid-FreeWater", 1)));
// The plug flow's conditions: integrating ("ZQ_Eqn237"), no flow at the
// start ("ZQ_Eqn242"), past the residence time ("ZQ_Eqn240").
VR_CONFORMANCE(REACTORBASE2_pfr_integrating, (At(Vessel("PFR", "Liquid-Only", 1), 0.0, 2, {{"SOLMODE", 2.0}})));
VR_CONFORMANCE(REACTORBASE2_pfr_no_start_flow, (NoStartFlow()));
VR_CONFORMANCE(REACTORBASE2_pfr_past_tau, (At(Vessel("PFR", "Liquid-Only", 1), 2.5, 1)));

namespace {

// Block 168's equations: places (a conditional counts once) and the
// non-zeros registered besides the procedure's.
struct BlockCount {
  int equations = 0, nonZeros = 0;
  std::vector<std::string> names;
};
BlockCount Block168(Vessel2& b) {
  BlockCount out;
  std::set<int> places;
  for (const auto& e : b.model->EquationRecord().equations) {
    const int n = std::stoi(e.name.substr(6));
    if (n < 234 || n > 249) continue;
    places.insert(e.index);
    if (!e.procedure) out.nonZeros += e.nonZeroCount;
    if (out.names.empty() || out.names.back() != e.name) out.names.push_back(e.name);
  }
  out.equations = static_cast<int>(places.size());
  return out;
}

}  // namespace

// One feed and n = 3 components: the procedure's equation and n + 8 of
// the block's own, 4n + 38 non-zeros besides the procedure's, whatever
// branch is active; with two feeds the feed density by phase option, none
// for a single phase (the inlet sub-model ties RHOIN).
TEST(ReactorVesselPlugFlow, CountsAndRowsPerConfiguration) {
  struct Row {
    conformance::Config config;
    std::vector<std::string> names;
    int equations, nonZeros;
  };
  const std::vector<std::string> common = {"ZQ_Eqn234", "ZQ_Eqn235[1]", "ZQ_Eqn236", "ZQ_Eqn237", "ZQ_Eqn238",
                                           "ZQ_Eqn239", "ZQ_Eqn240",    "ZQ_Eqn241", "ZQ_Eqn242", "ZQ_Eqn243",
                                           "ZQ_Eqn244", "ZQ_Eqn245"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = common;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::vector<Row> rows = {
      {Vessel("PFR", "Liquid-Only", 1), with({"ZQ_Eqn246"}), 1 + 3 + 8, 4 * 3 + 38},
      {At(Vessel("PFR", "Liquid-Only", 1), 2.5, 2, {{"SOLMODE", 2.0}}), with({"ZQ_Eqn246"}), 12, 50},
      {Vessel("PFR", "Vapor-Only", 2), common, 11, 48},
      {Vessel("PFR", "Liquid-Only", 2), common, 11, 48},
      {Vessel("PFR", "Liquid-FreeWater", 2), with({"ZQ_Eqn247"}), 12, 53},
      {Vessel("PFR", "Vapor-Liquid", 2), with({"ZQ_Eqn248"}), 12, 53},
      {Vessel("PFR", "Vapor-Liquid-Liquid", 2), with({"ZQ_Eqn249"}), 12, 55},
      {Vessel("PFR", "Vapor-Liquid-FreeWater", 2), with({"ZQ_Eqn249"}), 12, 55},
      {Vessel("Instantaneous", "Vapor-Liquid", 1), {}, 0, 0},
      {Vessel("CSTR", "Vapor-Liquid", 1), {}, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config.options[0].second.Text() + std::string(" ") + r.config.options[1].second.Text() +
                 ", feeds " + std::to_string(r.config.stubs.size()));
    Clock clock(r.config.time, r.config.solutionMode);
    Vessel2 b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const BlockCount n = Block168(b);
    EXPECT_EQ(n.names, r.names);
    EXPECT_EQ(n.equations, r.equations);
    EXPECT_EQ(n.nonZeros, r.nonZeros);
  }
  // The conditions, their depths in the chain and the procedure's site.
  Vessel2 b(Vessel("PFR", "Liquid-Only", 1));
  b.names();
  std::vector<std::pair<std::string, int>> conditions;
  for (const auto& c : b.model->EquationRecord().conditions) conditions.emplace_back(c.name, c.depth);
  EXPECT_EQ(conditions, (std::vector<std::pair<std::string, int>>{{"ZQ_If34", 1}, {"ZQ_If35", 1}, {"ZQ_If36", 2}}));
  EXPECT_EQ(b.equation("ZQ_Eqn235[1]")->eqnId, 332544648);
  EXPECT_EQ(b.equation("ZQ_Eqn240")->index, b.equation("ZQ_Eqn242")->index);
}

// Trees as sent: the integer 4 of the cylinder, the "= e" rows as sums,
// the span TAU 3600 / TIMESCALER, the time node as the span of the start's
// flow, the feed port's molar volume and the mixed feed's phases.
TEST(ReactorVesselPlugFlow, Trees) {
  const std::string span = "21 TAU 22 i3600 TIMESCALER";
  const std::string hours = "21 r0.00027777777777777778 TIMESCALER";
  struct Row {
    conformance::Config config;
    const char* name;
    std::string tree;
  };
  const std::vector<Row> rows = {
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn234", "20 21 i4 V 21 21 PI DIAM 21 DIAM L"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn236", "19 der(M.VCUM) VCUM"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn237", "20 21 der(M.VCUM) 22 i3600 TIMESCALER 98 FVOL EPS"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn238", "20 VCUM_OLD 57 VCUM " + span},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn239", "20 FVOL0 57 FVOL 55"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn240", "19 V 20 VCUM_OLD VCUM"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn241",
       "20 V 19 20 VCUM VCUM_OLD 21 FVOL0 20 TAU 21 55 " + hours},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn242", "20 TAU 22 V EPS"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn243", "20 ZDELAY(\"BENZENE\") 57 ZIN(\"BENZENE\") " + span},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn244", "20 HDELAY 57 HIN " + span},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn245", "20 FIN 21 FVOL RHOIN"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn246", "20 r1 21 IN_F.CONNECTION(\"f1\").V RHOIN"},
      {Vessel("PFR", "Vapor-Liquid", 2), "ZQ_Eqn248", "20 r1 21 RHOIN 19 22 LFIN RHOLIN 22 VFIN RHOVIN"},
      {Vessel("PFR", "Vapor-Liquid-FreeWater", 2), "ZQ_Eqn249",
       "20 r1 21 RHOIN 19 19 22 LF1IN RHOL1IN 22 LF2IN RHOL2IN 22 VFIN RHOVIN"},
      {Vessel("PFR", "Liquid-Only", 1), "ZQ_Eqn270",
       "20 21 H_OUT 98 F_OUT r1.0000000000000001e-05 19 19 21 FIN HDELAY Q 21 20 98 F_OUT r1.0000000000000001e-05 F_OUT HDELAY"},
      {Vessel("Instantaneous", "Liquid-Only", 1), "ZQ_Eqn269", "19 20 21 FIN HIN 21 F_OUT H_OUT Q"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Vessel2 b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const auto* e = b.equation(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(model_sheet::Tree(*e), r.tree);
  }
}

// The three conditions at their edges: a mode off by 5e-06 still holds
// the volume at 0, one off by 1e-05 integrates; an elapsed time of
// exactly TAU is not past it; a start flow of exactly EPS counts as none.
// The branch taken writes its entries (the first is 1.0 in each), the
// others' places hold 0.  The cylinder's entries at DIAM 2, L 3.
TEST(ReactorVesselPlugFlow, BranchesAtTheirEdgesAndEntries) {
  const double c = 0.0002777777777777778;
  const std::vector<model_sheet::BranchCase> rows = {
      {"mode 1", 0.0, {}, "ZQ_Eqn236", {"ZQ_Eqn237"}},
      {"mode 1.000005", 0.0, {{"SOLMODE", 1.000005}}, "ZQ_Eqn236", {"ZQ_Eqn237"}},
      {"mode 1 + 1e-05", 0.0, {{"SOLMODE", 1.0 + 1e-05}}, "ZQ_Eqn237", {"ZQ_Eqn236"}},
      {"mode 0.99998", 0.0, {{"SOLMODE", 0.99998}}, "ZQ_Eqn237", {"ZQ_Eqn236"}},
      {"elapsed past TAU", 2.0, {{"TAU", 2.0 * (c * 3600.0) - 1e-9}}, "ZQ_Eqn240", {"ZQ_Eqn241", "ZQ_Eqn242"}},
      {"elapsed exactly TAU", 2.0, {{"TAU", 2.0 * (c * 3600.0)}}, "ZQ_Eqn241", {"ZQ_Eqn240", "ZQ_Eqn242"}},
      {"start flow at EPS", 0.0, {{"FVOL0", 1e-05}}, "ZQ_Eqn242", {"ZQ_Eqn240", "ZQ_Eqn241"}},
  };
  model_sheet::ExpectBranches<Vessel2>(Vessel("PFR", "Liquid-Only", 1), rows);
  Vessel2 b(Vessel("PFR", "Liquid-Only", 1));
  b.names();
  b.set("DIAM", 2.0);
  b.set("L", 3.0);
  b.set("PI", 3.14159);
  b.set("V", 9.42477);
  EXPECT_NEAR(b.residual("ZQ_Eqn234"), 0.0, 1e-12);
  const std::vector<double> cylinder = b.entries("ZQ_Eqn234");
  const std::vector<double> want = {4.0, -12.0, -18.84954, -18.84954, -12.56636};
  ASSERT_EQ(cylinder.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(cylinder[k], want[k], 1e-9) << k;
  // Outside integration the span's entries are written as 0.0.
  b.set("TAU", 2.0);
  EXPECT_EQ(b.entries("ZQ_Eqn243"), (std::vector<double>{1.0, -1.0, 0.0, 0.0}));
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn245"), 10.0 - 0.9 * 7.0);  // FIN, FVOL, RHOIN
  EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn246"), 1.0 - (0.1 + 0.01 * 5.0) * 7.0);
}

// The outlet availability: every feed at the largest FRAC gets -1.0, ties
// included; one feed gives two non-zeros.
TEST(ReactorVesselPlugFlow, AvailabilityIsTheLargestFeedFraction) {
  Vessel2 three(Vessel("Instantaneous", "Vapor-Only", 3));
  three.names();
  three.set(Feed("f1", "FRAC"), 0.5);
  three.set(Feed("f2", "FRAC"), 1.0);
  three.set(Feed("f3", "FRAC"), 1.0);
  EXPECT_EQ(three.entries("ZQ_Eqn250"), (std::vector<double>{1.0, 0.0, -1.0, -1.0}));
  three.set("AV_OUT", 0.9);
  EXPECT_DOUBLE_EQ(three.residual("ZQ_Eqn250"), 0.9 - 1.0);
  Vessel2 one(Vessel("PFR", "Vapor-Only", 1));
  one.names();
  EXPECT_EQ(one.entries("ZQ_Eqn250"), (std::vector<double>{1.0, -1.0}));
}

// --- solved by hand -------------------------------------------------------------------------------
namespace {

// The feed port's molar volume, which the stub holds fixed.
void PortVolume(SolvedTank& s, const char* j, double v) { s.fix({{Feed(j, "V"), v}}); }

}  // namespace

// "Instantaneous", "Vapor-Only": nitrogen fed at 30 C in two streams of
// availability 0.6 and 0.8, a duty of 0.2 GJ/h; the product is the feed
// at once, heated by the duty.
TEST(ReactorVesselSolved, InstantaneousPassesTheFeedThrough) {
  SolvedTank s("NITROGEN\"", {"NITROGEN"}, "Vapor-Only", {{4.0, 30.0, 3.0, {1.0}}, {6.0, 30.0, 3.2, {1.0}}},
               {{"RTYPE", KRValue("Instantaneous")}});
  s.fix({{Feed("f1", "FRAC"), 0.6}, {Feed("f2", "FRAC"), 0.8}, {"QR", 0.2}});
  s.guess({{"T", 60.0}, {"P", 2.0}, {"RHOV", 0.1}, {"PVAP(1).RHOV", 0.1}, {"PVAP(1).T", 60.0}, {"RHO", 0.1},
           {"OUT_P.V", 10.0}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("F_OUT"), 10.0, 1e-9);
  EXPECT_NEAR(s.get("Z_OUT(\"NITROGEN\")"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("H_OUT"), s.enthalpyIn + 0.2 / 10.0, 1e-9);
  EXPECT_NEAR(s.get("AV_OUT"), 0.8, 1e-12);
  EXPECT_GT(s.get("T"), 30.0);
  EXPECT_NEAR(s.get("OUT_P.F"), 10.0, 1e-9);
}

namespace {

// "PFR", "Liquid-Only": water (or another list) fed 10 kmol/h at 40 C
// and 3 bar, its molar volume 0.1 m3/kmol (1 m3/h), DIAM 1 m and L 2 m,
// no duty.
struct WaterTube : SolvedTank {
  static constexpr double kFeed = 10.0, kVolume = 0.1;
  WaterTube(const char* list = "WATER\"", std::vector<const char*> names = {"WATER"}, std::vector<double> z = {1.0})
      : SolvedTank(list, std::move(names), "Liquid-Only", {{kFeed, 40.0, 3.0, std::move(z)}},
                   {{"RTYPE", KRValue("PFR")}}) {
    PortVolume(*this, "f1", kVolume);
    fix({{"QR", 0.0}});
    guess({{"T", 45.0}, {"P", 2.0}, {"RHOL", 54.0}, {"PLIQ(1).RHOL", 54.0}, {"PLIQ(1).T", 45.0}, {"RHO", 54.0},
           {"SOLMODE", 1.0}, {"TAU", 1.0}, {"FVOL", 0.5}, {"FVOL0", 0.5}, {"RHOIN", 5.0}});
  }
  double v() const { return 3.141593 * 1.0 * 2.0 / 4.0; }
  double tau() const { return v() / (kFeed * kVolume); }
};

}  // namespace

// Steady: the cylinder's volume with the flowsheet's pi, the feed's
// volumetric flow from its port's molar volume, TAU = V / FVOL hours, the
// cumulated volume at 0 and the delayed values at the feed's.
TEST(ReactorVesselSolved, PlugFlowSteadyState) {
  WaterTube s;
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.get("V"), s.v(), 1e-12);
  EXPECT_NEAR(s.get("FVOL"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("RHOIN"), 10.0, 1e-12);
  EXPECT_NEAR(s.get("TAU"), s.tau(), 1e-9);
  EXPECT_NEAR(s.get("VCUM"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("VCUM_OLD"), 0.0, 1e-12);
  EXPECT_NEAR(s.get("FVOL0"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("ZDELAY(\"WATER\")"), 1.0, 1e-12);
  EXPECT_NEAR(s.get("HDELAY"), s.enthalpyIn, 1e-12);
  EXPECT_NEAR(s.get("H_OUT"), s.enthalpyIn, 1e-12);
  EXPECT_NEAR(s.get("T"), 40.0, 1e-6);
}

// The plug flow's runs over the tolerances a user sets (absTol relTol /
// 100), each check's bound scaled to the run's where the integration's
// error enters it.  TAU is V / FVOL, held where "ZQ_If35" switches at
// the time the elapsed time reaches it, so it carries the located time's
// error: 10 relTol of it, or 1e-6 h where that is tighter (at relTol 1e-4
// 1.6e-3 h, which a residence time of the tube's volume or the feed's
// flow 1 % off still misses by ten times).  The delayed values are
// exact, to 1e-9, at every tolerance; only where a step arrives, at
// t1 + TAU, may a point within that error of TAU take some of either
// value, and it is left out of both plateaus.
class ReactorVesselPlugFlowRun : public ::testing::TestWithParam<double> {
 protected:
  static zek::IntegrationOptions RunOptions() {
    zek::IntegrationOptions o;
    o.start = zek::IntegrationOptions::Start::Steady;
    o.maxStep = 0.05;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
  static double TauBound(double tau) { return std::max(1e-6, 10.0 * GetParam() * tau); }
};

// From a steady start at time 0, a step in the feed enthalpy at t1 > TAU:
// HDELAY, and through it H_OUT and T, keep their old values until
// t1 + TAU and take the new ones after it, within one step; TAU stays
// where "ZQ_If35" switches at time TAU.  T is the contents' flash at
// H_OUT, solved by the steps' Newton iterations: within 10 relTol of its
// 40 C, or 1e-6 K where that is tighter (at relTol 1e-4 4e-3 K: a
// thousandth of the step's new enthalpy, some 27 K warmer, leaking in
// before its time still fails).
TEST_P(ReactorVesselPlugFlowRun, PlugFlowDelaysAnEnthalpyStep) {
  WaterTube s;
  const zek::IntegrationOptions o = RunOptions();
  zek::Integrator run(s.fs, o);
  for (const char* path : {"M.HDELAY", "M.H_OUT", "M.T", "M.TAU"}) ASSERT_TRUE(run.Record(path));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double tau = s.tau(), t1 = 2.0, arrival = TauBound(tau);
  ASSERT_GT(t1, tau);
  ASSERT_TRUE(run.IntegrateTo(t1)) << run.Report().Summary();
  EXPECT_EQ(run.Report().lastSwitch, "M: ZQ_If35 (on TIMESCALER, TAU) now holds");
  EXPECT_NEAR(run.Report().lastSwitchTime, tau, TauBound(tau));
  const double before = s.enthalpyIn, after = s.enthalpyIn + 0.002;
  s.set(Feed("f1", "H"), after);
  ASSERT_TRUE(run.IntegrateTo(t1 + tau + 0.5)) << run.Report().Summary();
  int early = 0, late = 0;
  for (size_t k = 0; k < run.Times().size(); ++k) {
    const double t = run.Times()[k];
    EXPECT_NEAR(run.Series(3)[k], tau, TauBound(tau)) << t;
    if (t <= t1 + tau - arrival) {
      ++early;
      EXPECT_NEAR(run.Series(0)[k], before, 1e-9) << t;
      EXPECT_NEAR(run.Series(1)[k], before, 1e-9) << t;
      EXPECT_NEAR(run.Series(2)[k], 40.0, std::max(1e-6, 10.0 * o.relTol * 40.0)) << t;
    } else if (t >= t1 + tau + o.maxStep + arrival) {
      ++late;
      EXPECT_NEAR(run.Series(0)[k], after, 1e-9) << t;
      EXPECT_NEAR(run.Series(1)[k], after, 1e-9) << t;
      EXPECT_GT(run.Series(2)[k], 40.0) << t;
    }
  }
  EXPECT_GT(early, 20);
  EXPECT_GT(late, 5);
}

// A step in the feed composition reaches ZDELAY one residence time later
// in the same way (Z_OUT follows ZOUT, which the holder gives and steps
// with the feed), made after the tube has filled or at the run's first
// instant.
TEST_P(ReactorVesselPlugFlowRun, PlugFlowDelaysACompositionStep) {
  for (const double t1 : {2.0, 0.0}) {
    SCOPED_TRACE("step at t = " + std::to_string(t1));
    WaterTube s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, {0.4, 0.6});
    s.guess({{"RHOL", 9.0}, {"PLIQ(1).RHOL", 9.0}, {"RHO", 9.0}});
    const zek::IntegrationOptions o = RunOptions();
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Record("M.ZDELAY(\"BENZENE\")"));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    const double tau = s.tau(), arrival = TauBound(tau);
    ASSERT_TRUE(run.IntegrateTo(t1)) << run.Report().Summary();
    // The holder's ZOUT steps with the feed (Z_OUT follows it): left apart
    // from the feed it is refused.
    for (const std::string c : {"(\"BENZENE\")", "(\"TOLUENE\")"}) {
      s.set(Feed("f1", ("Z" + c).c_str()), 0.5);
      s.set("ZOUT" + c, 0.5);
    }
    ASSERT_TRUE(run.IntegrateTo(t1 + tau + 0.5)) << run.Report().Summary();
    int early = 0, late = 0;
    for (size_t k = 0; k < run.Times().size(); ++k) {
      const double t = run.Times()[k];
      if (t > t1 && t <= t1 + tau - arrival) {
        ++early;
        EXPECT_NEAR(run.Series(0)[k], 0.4, 1e-9) << t;
      } else if (t >= t1 + tau + o.maxStep + arrival) {
        ++late;
        EXPECT_NEAR(run.Series(0)[k], 0.5, 1e-9) << t;
      }
    }
    EXPECT_GT(early, 1);
    EXPECT_GT(late, 1);
    EXPECT_NEAR(run.Series(0).back(), 0.5, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ReactorVesselPlugFlowRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// "PFR", "Vapor-Liquid", two benzene-toluene feeds, one of them hot: the
// inlet sub-model flashes the mixed feed at (HIN, PIN, ZIN), its phases
// satisfy Raoult's law with the stand-in's K-values at (TIN, PIN) and the
// Rachford-Rice balance, and RHOIN is the density of the two phases
// together.  No duty; the contents' pressure follows the inlet's.
TEST(ReactorVesselSolved, PlugFlowFlashesItsMixedFeed) {
  SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, "Vapor-Liquid",
               {{6.0, 80.0, 1.2, {0.6, 0.4}}, {4.0, 200.0, 1.3, {0.2, 0.8}}}, {{"RTYPE", KRValue("PFR")}});
  s.fix({{"QR", 0.0}});
  s.guess({{"P", 1.0}});
  const Values inlet = {{"T", 100.0}, {"P", 1.2}, {"VF", 0.1}, {"LF", 0.9}, {"RHOL", 9.5}, {"RHOV", 0.04}};
  const Values contents = {{"T", 95.0}, {"P", 1.0}, {"VF", 0.2}, {"LF", 0.8}, {"RHOL", 9.5}, {"RHOV", 0.033}};
  for (const auto& [member, v] : inlet) s.guess({{"PFLASH2I(1)." + member, v}});
  for (const auto& [member, v] : contents) s.guess({{"PFLASH2(1)." + member, v}});
  s.guess({{"TIN", 100.0}, {"VFIN", 0.1}, {"LFIN", 0.9}, {"RHOLIN", 9.5}, {"RHOVIN", 0.04}, {"RHOIN", 0.4},
           {"XIN(\"BENZENE\")", 0.4}, {"XIN(\"TOLUENE\")", 0.6}, {"YIN(\"BENZENE\")", 0.6},
           {"YIN(\"TOLUENE\")", 0.4}, {"T", 95.0}, {"VF", 0.2}, {"LF", 0.8}, {"RHOL", 9.5}, {"RHOV", 0.033},
           {"X(\"BENZENE\")", 0.4}, {"X(\"TOLUENE\")", 0.6}, {"Y(\"BENZENE\")", 0.6}, {"Y(\"TOLUENE\")", 0.4},
           {"RHO", 0.2}, {"OUT_P.V", 5.0}, {"FVOL", 25.0}, {"FVOL0", 25.0}, {"TAU", 0.06}, {"SOLMODE", 1.0}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double t = s.get("TIN"), p = s.get("PIN"), zB = s.get("ZIN(\"BENZENE\")");
  EXPECT_NEAR(p, 1.2, 1e-12);
  EXPECT_NEAR(zB, (6.0 * 0.6 + 4.0 * 0.2) / 10.0, 1e-12);
  const auto pkg = Package({"BENZENE", "TOLUENE"});
  const std::vector<double> any = {0.5, 0.5};
  const auto k = pkg.KValues(t, p, any);
  const double xB = (1.0 - k[1].v) / (k[0].v - k[1].v), yB = k[0].v * xB;
  const double vf = (zB - xB) / (yB - xB);
  ASSERT_GT(vf, 0.0);
  ASSERT_LT(vf, 1.0);
  EXPECT_NEAR(s.get("XIN(\"BENZENE\")"), xB, 1e-7);
  EXPECT_NEAR(s.get("YIN(\"BENZENE\")"), yB, 1e-7);
  EXPECT_NEAR(s.get("VFIN"), vf, 1e-7);
  EXPECT_NEAR(s.get("LFIN"), 1.0 - vf, 1e-7);
  const double rhoIn = 1.0 / (s.get("LFIN") / s.get("RHOLIN") + s.get("VFIN") / s.get("RHOVIN"));
  EXPECT_NEAR(s.get("RHOIN"), rhoIn, 1e-9 * rhoIn);
  EXPECT_NEAR(s.get("FVOL"), 10.0 / rhoIn, 1e-9 * 10.0 / rhoIn);
  EXPECT_NEAR(s.get("TAU"), 3.141593 * 2.0 / 4.0 / s.get("FVOL"), 1e-9);
  EXPECT_NEAR(s.get("HDELAY"), s.get("HIN"), 1e-12);
}

// Without a feed "ZQ_Eqn250" would tie AV_OUT to the most negative
// double: the assembly refuses either type before any solve, naming the
// vessel and IN_F.
TEST(ReactorVesselSolved, NoFeedIsRefusedForEitherType) {
  for (const char* rtype : {"PFR", "Instantaneous"}) {
    SCOPED_TRACE(rtype);
    zek::Flowsheet fs;
    fs.ComponentList("Default").SetComponents(kList);
    ASSERT_NE(fs.AddModel("REACTORBASE2", "R1"), nullptr);
    ASSERT_TRUE(fs.SetValue("R1.RTYPE", KRValue(rtype))) << fs.Error();
    ASSERT_TRUE(fs.Build().ok);
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("R1: the required port IN_F"), std::string::npos) << r.message;
  }
}
