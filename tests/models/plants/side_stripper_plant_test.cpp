// A petroleum column with a pumparound and a reboiled side stripper, as a
// user builds it from the family's README: pentane, hexane and heptane
// (0.3, 0.4, 0.3), 100 kmol/h of liquid at 60 C through a furnace of a
// given duty onto the fourth of six STAGEZOR trays, its vapour and its
// liquid as two feeds (the vapour named in ONSVAP).  The top tray's
// pressure is given, each tray below it and the reboiler stand at what
// their vapour needs to pass the orifice above (C0 and RHOVIN given).  The
// top tray's vapour passes a total CONDENSERZOR (its duty free) into a
// REFLUXDRUM, whose distillate is given and whose reflux follows from its
// level.  A PUMPAROUND draws liquid from the third tray, cools it by a
// given duty and returns it onto the top tray.  A STRIPPER of two STAGEZOR
// stages over its kettle REBOILERZOR (a given duty QREBR) takes a given
// draw of the fifth tray's liquid onto its top stage; its overhead
// vapour returns to the fourth tray (named in ONSVAP), its bottoms are the
// side product.  The stripper's stages are given C0 only (each takes its
// RHOVIN from the stage or reboiler below), its top stage's P, its
// reboiler's LEVEL and vessel.  The column's REBOILERZOR under the bottom
// tray boils up by a given duty; its bottoms are the third product.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/petroleum_plant.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"

namespace {

using plant_test::Of;
using plant_test::Values;

using namespace petroleum_plant;

// The hand values of the plant's answer at feed `flow` and stripper duty
// `stripperQ`.
void ExpectThePlantsAnswer(Column& s, double flow, double stripperQ = kStripperQ) {
  const auto& pkg = s.pkg;
  std::vector<std::string> column;
  for (int i = 1; i <= kTrays; ++i) column.push_back(Tray(i));
  column.push_back("R");
  ExpectEquilibriumDownwards(s, column);
  ExpectEquilibriumDownwards(s, {kStripperStages[0], kStripperStages[1], kStripperStages[2]});
  for (const std::string& st : column) EXPECT_GT(s.Get(st + ".OUT_VAP.F"), 0.0) << st;
  EXPECT_NEAR(s.Get(Tray(1) + ".P"), kTopP, 1e-12);
  EXPECT_NEAR(s.Get("SS.STAGE(1).P"), kStripperTopP, 1e-12);
  // The stripper: what its draw brings leaves as overhead and bottoms, and
  // its duty closes the heat balance on the products' enthalpies (the
  // overhead vapour at its top stage's T, the bottoms liquid at the
  // kettle's).
  const std::string draw = Tray(kStripperDrawTray) + ".LIQDRAW.CONNECTION(\"ss\").";
  const double fs = s.Get(draw + "F"), v = s.Get("SS.OUT_OVERHEAD.F"), bs = s.Get("SS.OUT_B.F");
  EXPECT_NEAR(fs, kStripperDraw, 1e-9);
  EXPECT_GT(v, 1.0);
  EXPECT_GT(bs, 1.0);
  EXPECT_NEAR(v + bs, fs, 1e-8 * fs);
  const std::vector<double> xs = s.Composition(draw + "Z");
  const std::vector<double> yv = s.Composition("SS.OUT_OVERHEAD.Z"), xbs = s.Composition("SS.OUT_B.Z");
  for (size_t c = 0; c < kNames.size(); ++c) {
    EXPECT_NEAR(v * yv[c] + bs * xbs[c], fs * xs[c], 1e-8 * fs) << kNames[c];
    // The draw is the tray's liquid.
    EXPECT_NEAR(xs[c], s.Get(Of(Tray(kStripperDrawTray) + ".X", kNames[c])), 1e-10) << kNames[c];
  }
  const double hDraw = pkg.LiquidEnthalpy(s.Get(Tray(kStripperDrawTray) + ".T"), xs).v;
  const double hOverhead = pkg.VapourEnthalpy(s.Get("SS.STAGE(1).T"), yv).v;
  const double hSide = pkg.LiquidEnthalpy(s.Get("SS.REBOILER(1).T"), xbs).v;
  EXPECT_NEAR(v * hOverhead + bs * hSide, fs * hDraw + stripperQ, kHeatTolerance);
  EXPECT_NEAR(s.Get("SS.REBOILER(1).Q"), stripperQ, 1e-12);
  // Stripped of its lightest: the side product heavier than the draw.
  EXPECT_LT(xbs[0], xs[0]);
  EXPECT_GT(yv[0], xs[0]);
  // The furnace: the duty is what its products carry over the feed.
  const double tf = s.Get("F.T");
  const double fv = s.Get("F.OUT_VAP.F"), fl = s.Get("F.OUT_LIQ.F");
  EXPECT_NEAR(fv + fl, flow, 1e-8 * flow);
  EXPECT_NEAR(fv * pkg.VapourEnthalpy(tf, s.Composition("F.OUT_VAP.Z")).v +
                  fl * pkg.LiquidEnthalpy(tf, s.Composition("F.OUT_LIQ.Z")).v - flow * s.hFeed,
              kFurnaceQ, kHeatTolerance);
  // The plant: what enters leaves as distillate, bottoms and side product,
  // component by component, and the duties close the heat balance on the
  // products' enthalpies.
  const double d = s.Get("D.OUT_LD.F"), b = s.Get("R.OUT_B.F");
  EXPECT_NEAR(d, kDistillate, 1e-9);
  EXPECT_NEAR(d + b + bs, flow, 1e-8 * flow);
  const std::vector<double> xd = s.Composition("D.OUT_LD.Z"), xb = s.Composition("R.OUT_B.Z");
  for (size_t c = 0; c < kNames.size(); ++c)
    EXPECT_NEAR(d * xd[c] + b * xb[c] + bs * xbs[c], flow * kZ[c], 1e-8 * flow) << kNames[c];
  const double hd = pkg.LiquidEnthalpy(s.Get("D.T"), xd).v, hb = pkg.LiquidEnthalpy(s.Get("R.T"), xb).v;
  EXPECT_NEAR(d * hd + b * hb + bs * hSide,
              flow * s.hFeed + kFurnaceQ + kReboilerQ + kPumparoundQ + stripperQ + s.Get("C.Q"), kHeatTolerance);
  EXPECT_LT(s.Get("C.Q"), 0.0);
  // The distillate lighter than the feed, the bottoms heavier.
  EXPECT_GT(xd[0], kZ[0]);
  EXPECT_GT(xb[2], kZ[2]);
}

// From the defaults at the design feed and at 80 to 120 % of it.
class SideStripperPlantFromDefaults : public ::testing::TestWithParam<double> {};
TEST_P(SideStripperPlantFromDefaults, Solves) {
  Column s(true);
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam() * kFeed));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 50);
  RecordProperty("iterations", r.newton.iterations);
  ExpectThePlantsAnswer(s, GetParam() * kFeed);
}
INSTANTIATE_TEST_SUITE_P(Feeds, SideStripperPlantFromDefaults, ::testing::Values(0.8, 0.9, 1.0, 1.1, 1.2),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "percent_" + std::to_string(static_cast<int>(std::lround(100 * i.param)));
                         });

// The stripper's stages take their RHOVIN from the stage or the reboiler
// below, by the stripper's own equations: given on them as on the column's
// trays, each is an equation too many, and the host's square check names
// them among the values given.
TEST(SideStripperPlant, RhovinGivenOnTheStrippersStagesIsOneValueTooManyEach) {
  Column s(true);
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.FixAll({{"SS.STAGE(1).RHOVIN", kRhoVin}, {"SS.STAGE(2).RHOVIN", kRhoVin}}));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  for (const char* named : {"degrees of freedom -2", "SS -2", "SS.STAGE(1).RHOVIN (fixed)", "SS.STAGE(2).RHOVIN (fixed)"})
    EXPECT_NE(r.message.find(named), std::string::npos) << r.message;
}

// A run from the steady state: the feed up by 10 % or the stripper's duty
// down by 30 % at the run's first instant, all else kept, and the plant
// settles at the steady state of the new inputs, solved apart from the
// defaults (the trays hold under a minute of liquid, the drum and the
// reboilers some minutes; ten hours are many times the slowest motion).
class SideStripperPlantRun : public ::testing::TestWithParam<plant_test::Step> {};
TEST_P(SideStripperPlantRun, AStepSettlesAtTheNewSteadyState) {
  const plant_test::Step c = GetParam();
  const double flow = c.duty ? kFeed : 1.1 * kFeed, duty = c.duty ? 0.7 * kStripperQ : kStripperQ;
  Column after(true);
  ASSERT_NO_FATAL_FAILURE(after.Make(flow, duty));
  const zek::SolveResult solved = after.Solve();
  ASSERT_TRUE(solved.ok) << solved.message;
  ExpectThePlantsAnswer(after, flow, duty);
  Column s(true);
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  if (c.duty) {
    ASSERT_NO_FATAL_FAILURE(s.Set("SS.QREBR", KRValue(duty)));
  } else {
    ASSERT_NO_FATAL_FAILURE(s.Set("F.IN_F.CONNECTION(\"feed\").F", KRValue(flow)));
  }
  const bool settled = run.IntegrateTo(10.0);
  const zek::IntegrationReport& report = run.Report();
  RecordProperty("steps", report.steps);
  RecordProperty("newtonFailures", report.newtonFailures);
  RecordProperty("newtonIterations", report.newtonIterations);
  ASSERT_TRUE(settled) << report.Summary();
  std::vector<std::string> paths = {"F.T", "F.OUT_VAP.F", "C.T", "C.Q", "D.T", "R.T", "R.OUT_B.F", "R.OUT_VAP.F",
                                    "D.OUT_REFLUX.F", "PA.T", "SS.OUT_OVERHEAD.F", "SS.OUT_B.F"};
  for (int i = 1; i <= kTrays; ++i) {
    paths.push_back(Tray(i) + ".T");
    paths.push_back(Tray(i) + ".P");
  }
  for (const char* st : kStripperStages) {
    paths.push_back(std::string(st) + ".T");
    paths.push_back(std::string(st) + ".P");
  }
  for (const char* name : kNames) {
    paths.push_back(Of("D.OUT_LD.Z", name));
    paths.push_back(Of("SS.OUT_B.Z", name));
  }
  for (const std::string& path : paths)
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  // Mass kept: at the new steady state what enters leaves.
  const double kept = std::max(1e-6, 100 * c.relTol) * flow;
  EXPECT_NEAR(s.Get("D.OUT_LD.F") + s.Get("R.OUT_B.F") + s.Get("SS.OUT_B.F"), flow, kept);
  for (size_t k = 0; k < kNames.size(); ++k)
    EXPECT_NEAR(s.Get("D.OUT_LD.F") * s.Get(Of("D.OUT_LD.Z", kNames[k])) +
                    s.Get("R.OUT_B.F") * s.Get(Of("R.OUT_B.Z", kNames[k])) +
                    s.Get("SS.OUT_B.F") * s.Get(Of("SS.OUT_B.Z", kNames[k])),
                flow * kZ[k], kept)
        << kNames[k];
}
INSTANTIATE_TEST_SUITE_P(Steps, SideStripperPlantRun, ::testing::ValuesIn(plant_test::Steps()), plant_test::StepName);

// Given values the plant cannot have: an absolute pressure at or below 0
// bar (the furnace's, the top tray's, the stripper's top stage's and, where
// it is given in place of the condenser's orifice, the condenser's), an
// orifice's coefficient at or below 0 (the condenser's, a tray's, a
// stripper stage's: the drop over the holes no longer gives the vapour's
// flow), and a row per bad kind on the models no row of their own covers
// (the furnace, the pumparound, the condenser, the drum, the reboiler and
// the stripper: a duty or a feed's enthalpy undefined, a flow below 0, a
// size at 0).  Each is refused by path before any Newton step by a fresh
// steady solve, and before any step by a run from the steady state that
// met it changed between two calls after 0.01 h, stepped by its schedule,
// ramped to, or given at the run's start; the run stays where it was.
struct Given {
  const char* name;
  std::string path;
  double value;
  bool condenserP = false;  // C.P given at the steady state's value, C.C0 solved
};
void PrintTo(const Given& c, std::ostream* os) { *os << c.name; }

// The plant, with the condenser's pressure given in place of its orifice's
// coefficient where `condenserP`.
void MakePlant(Column& s, bool condenserP) {
  ASSERT_NO_FATAL_FAILURE(s.Make());
  if (!condenserP) return;
  Column answer(true);
  ASSERT_NO_FATAL_FAILURE(answer.Make());
  const zek::SolveResult r = answer.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_NO_FATAL_FAILURE(s.Free("C.C0"));
  ASSERT_NO_FATAL_FAILURE(s.Fix("C.P", answer.Get("C.P")));
}

class SideStripperPlantGiven : public ::testing::TestWithParam<Given> {};
TEST_P(SideStripperPlantGiven, ImpossibleIsRefusedByPathBeforeAnyStep) {
  const Given& c = GetParam();
  {
    Column s(true);
    ASSERT_NO_FATAL_FAILURE(MakePlant(s, c.condenserP));
    ASSERT_NO_FATAL_FAILURE(s.Set(c.path, KRValue(c.value)));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.newton.iterations, 0) << r.message;
    EXPECT_EQ(r.message.rfind("given values outside what they can be:", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("\n  " + c.path + " = "), std::string::npos) << r.message;
  }
  for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    Column s(true);
    ASSERT_NO_FATAL_FAILURE(MakePlant(s, c.condenserP));
    const zek::IntegrationOptions o = plant_test::SteadyRunAt(relTol);
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.01)) << run.Report().Summary();
    ASSERT_NO_FATAL_FAILURE(ramped_bad_value::ExpectRefusedWhereTheRampBegins(s.fs, run, c.path, c.value, 0.03));
    ASSERT_TRUE(run.IntegrateTo(0.02)) << run.Report().Summary();
    const double top = s.Get(Tray(1) + ".T"), kettle = s.Get("SS.REBOILER(1).ML");
    ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(s.fs, run, o, c.path, c.value, 0.04, false, [&] {
      EXPECT_EQ(s.Get(Tray(1) + ".T"), top);
      EXPECT_EQ(s.Get("SS.REBOILER(1).ML"), kettle);
    }));
  }
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, SideStripperPlantGiven,
    ::testing::Values(Given{"furnace_p_0", "F.P", 0.0}, Given{"furnace_p_negative", "F.P", -1.0},
                      Given{"top_tray_p_0", Tray(1) + ".P", 0.0}, Given{"top_tray_p_negative", Tray(1) + ".P", -1.0},
                      Given{"stripper_top_p_0", "SS.STAGE(1).P", 0.0},
                      Given{"stripper_top_p_negative", "SS.STAGE(1).P", -1.0},
                      Given{"condenser_p_0", "C.P", 0.0, true}, Given{"condenser_p_negative", "C.P", -1.0, true},
                      Given{"condenser_c0_0", "C.C0", 0.0}, Given{"condenser_c0_negative", "C.C0", -1.0},
                      Given{"tray_c0_0", Tray(3) + ".C0", 0.0}, Given{"stripper_stage_c0_0", "SS.STAGE(2).C0", 0.0},
                      Given{"furnace_duty_nan", "F.QR", NAN},
                      Given{"furnace_feed_negative", "F.IN_F.CONNECTION(\"feed\").F", -100.0},
                      Given{"furnace_feed_enthalpy_nan", "F.IN_F.CONNECTION(\"feed\").H", NAN},
                      Given{"pumparound_duty_nan", "PA.QR", NAN},
                      Given{"condenser_vapour_density_0", "C.RHOVIN", 0.0}, Given{"drum_volume_0", "D.V", 0.0},
                      Given{"drum_distillate_negative", "D.OUT_LD.F", -1.0},
                      Given{"reboiler_diameter_0", "R.DIAM", 0.0}, Given{"reboiler_duty_nan", "R.QR", NAN},
                      Given{"stripper_reboiler_volume_0", "SS.REBOILER(1).V", 0.0},
                      Given{"stripper_duty_nan", "SS.QREBR", NAN},
                      Given{"stripper_draw_negative", Tray(5) + ".LIQDRAW.CONNECTION(\"ss\").F", -1.0}),
    [](const ::testing::TestParamInfo<Given>& i) { return std::string(i.param.name); });


// Every given value the petroleum column's run with its side stripper,
// pumparound and furnace weighs, changed between two calls to each kind it
// cannot be, is refused by path before any step, as a start refuses it
// (run_given_sweep.h).
TEST(SideStripperGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  Column s(true);
  ASSERT_NO_FATAL_FAILURE(MakePlant(s, false));
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(s.fs,
      run_given_sweep::RunTo(s.fs, plant_test::SteadyRunAt(1e-6), 0.01), 0.02);
}

}  // namespace
