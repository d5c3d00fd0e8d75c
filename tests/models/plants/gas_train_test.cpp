// A gas train as a user builds it from the models' headers: wet nitrogen
// (3 % water), 100 kmol/h, compressed to the discharge pressure of the
// compressor's curves, cooled to 40 C in an intercooler that knocks the
// condensed water out, split at a tee (a quarter to the leg), sent through
// 100 m of pipe and joined at a tee mixer by a second feed of dry nitrogen.
//
// The compressor's curves are the sub-model of a compressor block the
// library leaves to its holder: they have no ports, so the cooler's feed
// takes the compressor's flow and discharge pressure by signals and the
// hot gas's composition and enthalpy from the user.  Everything else is
// joined port to port.  The pipe's end is held at the delivery pressure
// (a gas pipe runs in time from its inlet flow and its outlet pressure),
// so the compressor's speed is what the curves, read between the two
// speeds they are given at, must run at to deliver it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"N2", "WATER"};
const std::vector<double> kWet = {0.97, 0.03}, kDry = {1.0, 0.0};
constexpr double kFeed = 100.0, kHotT = 150.0, kCoolT = 40.0, kDeliveryP = 7.4;
constexpr double kLeg = 20.0, kLegP = 8.0, kLegT = 30.0, kSplit = 0.25, kCoolerDrop = 0.2;
// Discharge pressure over the mass flow at two speeds.
const double kSpeeds[2] = {3000.0, 4000.0};
const double kCurveFlow[3] = {2000.0, 3000.0, 4000.0};
const double kCurveP[2][3] = {{7.5, 7.0, 6.0}, {10.0, 9.5, 8.5}};

struct GasTrain : plant_test::Plant {
  GasTrain() : Plant(kNames) {}
  double mw = 0.0;

  void Make(double flow = kFeed) {
    mw = pkg.MolarWeight(kWet).v;
    ASSERT_NO_FATAL_FAILURE(Model("COMPRPERFCURVE", "CC"));
    ASSERT_NO_FATAL_FAILURE(Model("MCOMPRCOOLER", "K1"));
    ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
    ASSERT_NO_FATAL_FAILURE(Model("PIPE_INT", "P1"));
    ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"CC.FLOWVAR", "Mass-Flow"}, {"CC.PERFVAR", "Dis-Pressure"}, {"CC.EFFVAR", "None"},
             {"CC.EXTRAPOLATEFANL", "No"}, {"CC.INTERPOLATIONMETH", "Linear"}, {"K1.VALIDPHASES", "Vapor-Liquid"},
             {"T1.VALIDPHASES", "Vapor-Only"}, {"P1.VALIDPHASES", "Vapor-Only"}, {"X1.VALIDPHASES", "Vapor-Only"}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(text)));
    for (const auto& [path, n] : std::vector<std::pair<const char*, int>>{
             {"CC.NCURVE", 2}, {"CC.NPOINT", 3}, {"CC.NPOINTE", 3}, {"P1.NPTS", 5}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(n)));
    ASSERT_NO_FATAL_FAILURE(Stub("K1.IN_F", "f1"));
    ASSERT_NO_FATAL_FAILURE(Stub("K1.OUT_LK"));
    ASSERT_NO_FATAL_FAILURE(Join("K1.OUT_P", "T1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join("T1.OUT_P", "P1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Join("P1.OUT_P", "X1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.OUT_P"));
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::string feed = "K1.IN_F.CONNECTION(\"f1\").";
    ASSERT_NO_FATAL_FAILURE(Signal("CC.F_IN", feed + "F"));
    ASSERT_NO_FATAL_FAILURE(Signal("CC.P", feed + "P"));
    ASSERT_NO_FATAL_FAILURE(Build());

    Values given = {{"CC.F_IN", flow},       {"CC.MW_IN", mw},         {feed + "H", pkg.VapourEnthalpy(kHotT, kWet).v},
                    {feed + "FRAC", 1.0},    {"K1.T", kCoolT},         {"K1.PDROPR", kCoolerDrop},
                    {"T1.SF(\"leg\")", kSplit},
                    {"P1.L", 100.0},         {"P1.DIAM", 0.1},         {"P1.RUFF", 4.5e-5},
                    {"P1.ANGLE", 0.0},       {"P1.EFF", 1.0},          {"P1.CERO_VEL", 122.0},
                    {"P1.P_DROPIN", 0.0},    {"P1.OUT_P.P", kDeliveryP},
                    {"X1.IN_LEG.F", kLeg},   {"X1.IN_LEG.P", kLegP},   {"X1.IN_LEG.H", pkg.VapourEnthalpy(kLegT, kDry).v},
                    {"X1.IN_LEG.AV", 1.0}};
    for (size_t i = 0; i < kNames.size(); ++i) {
      given.push_back({Of(feed + "Z", kNames[i]), kWet[i]});
      given.push_back({Of("X1.IN_LEG.Z", kNames[i]), kDry[i]});
    }
    for (int c = 1; c <= 2; ++c) {
      given.push_back({"CC.CSPEED(" + std::to_string(c) + ")", kSpeeds[c - 1]});
      for (int j = 1; j <= 3; ++j) {
        const std::string at = "(" + std::to_string(c) + "," + std::to_string(j) + ")";
        given.push_back({"CC.MASSFLOWTAB" + at, kCurveFlow[j - 1]});
        given.push_back({"CC.PRESTAB" + at, kCurveP[c - 1][j - 1]});
      }
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    // The speed the curves give the delivery at (assigned 3600, the start).
    ASSERT_NO_FATAL_FAILURE(Free("CC.ACTSHAFTSPEED"));
  }
};

// The hand values of the train's answer at feed `flow`.
void ExpectTheTrainsAnswer(GasTrain& s, double flow) {
  // The cooler: at 40 C and its pressure the gas is saturated with water,
  // y = x Psat / P by Raoult's law for both components over the
  // knocked-out water, which holds a little nitrogen.
  const double p = s.Get("K1.P");
  EXPECT_NEAR(p, s.Get("CC.P") - kCoolerDrop, 1e-9);
  const double yWater = s.Get(Of("K1.OUT_P.Z", "WATER"));
  const double xWater = s.Get(Of("K1.X", "WATER"));
  EXPECT_NEAR(yWater, xWater * property_test::Psat("WATER", kCoolT) / p, 1e-8);
  EXPECT_NEAR(1 - yWater, (1 - xWater) * property_test::Psat("N2", kCoolT) / p, 1e-8);
  EXPECT_GT(xWater, 0.99);
  const double vapour = s.Get("K1.OUT_P.F"), liquid = s.Get("K1.OUT_LK.F");
  EXPECT_NEAR(vapour + liquid, flow, 1e-8 * flow);
  EXPECT_NEAR(vapour * yWater + liquid * xWater, flow * kWet[1], 1e-8 * flow);
  // The cooler's duty closes its energy balance.
  EXPECT_NEAR(vapour * s.Get("K1.OUT_P.H") + liquid * s.Get("K1.OUT_LK.H"),
              flow * s.pkg.VapourEnthalpy(kHotT, kWet).v + s.Get("K1.Q"), 1e-9 * flow);
  EXPECT_NEAR(s.Get("K1.OUT_P.H"), s.pkg.VapourEnthalpy(kCoolT, std::vector<double>{1 - yWater, yWater}).v, 1e-9);
  // The tee: a quarter of the gas to the leg, both at the cooler's state.
  EXPECT_NEAR(s.Get("T1.OUT_LEG.F"), kSplit * vapour, 1e-8 * flow);
  EXPECT_NEAR(s.Get("T1.OUT_P.F"), (1 - kSplit) * vapour, 1e-8 * flow);
  EXPECT_NEAR(s.Get("T1.OUT_P.T"), kCoolT, 1e-6);
  // The pipe carries it to the delivery pressure, and the mixer joins the
  // second feed: flows and water add, enthalpies add (the mixer is
  // adiabatic).
  EXPECT_NEAR(s.Get("P1.OUT_P.F"), (1 - kSplit) * vapour, 1e-8 * flow);
  EXPECT_LT(kDeliveryP, s.Get("P1.IN_F.P"));
  const double out = s.Get("X1.OUT_P.F");
  EXPECT_NEAR(out, (1 - kSplit) * vapour + kLeg, 1e-8 * flow);
  EXPECT_NEAR(out * s.Get(Of("X1.OUT_P.Z", "WATER")), (1 - kSplit) * vapour * yWater, 1e-9 * flow);
  EXPECT_NEAR(out * s.Get("X1.OUT_P.H"),
              s.Get("P1.OUT_P.F") * s.Get("P1.OUT_P.H") + kLeg * s.pkg.VapourEnthalpy(kLegT, kDry).v, 1e-9 * flow);
  EXPECT_NEAR(s.Get("X1.P"), kDeliveryP, 1e-9);
  // The compressor: the curves read at the mass flow, between the two
  // speeds in proportion to the speed.
  const double mass = flow * s.mw;
  EXPECT_NEAR(s.Get("CC.FM_IN"), mass, 1e-9 * mass);
  auto at = [&](const double* curve) {
    const int k = mass <= kCurveFlow[1] ? 0 : 1;
    return curve[k] + (curve[k + 1] - curve[k]) * (mass - kCurveFlow[k]) / (kCurveFlow[k + 1] - kCurveFlow[k]);
  };
  const double n = s.Get("CC.ACTSHAFTSPEED");
  const double w = (n - kSpeeds[0]) / (kSpeeds[1] - kSpeeds[0]);
  EXPECT_NEAR(s.Get("CC.P"), at(kCurveP[0]) + w * (at(kCurveP[1]) - at(kCurveP[0])), 1e-8);
  EXPECT_GT(n, kSpeeds[0]);
  EXPECT_LT(n, kSpeeds[1]);
}

TEST(GasTrain, SolvesFromItsDefaults) {
  GasTrain s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  ExpectTheTrainsAnswer(s, kFeed);
}

// The train's degrees of freedom before a solve, model by model.  As
// built the train is square, yet its models are not each alone: the
// pipe's delivery pressure is the value that sets the compressor's speed
// upstream (the curves' model one short, the pipe one over, whatever
// else is changed).  The tee's split or the delivery pressure forgotten
// leaves the train one value short, the tee's outlet flow given as well
// one over; the value changed is among those the report offers in its
// model.  The models' counts add up to the train's.
TEST(GasTrain, DegreesOfFreedomByModel) {
  const struct {
    const char* what;
    std::string path;  // freed, or fixed at `value` where `fix`
    bool fix;
    double value;
    int degrees;
    const char* model;
    const char* offered;
  } cases[] = {
      {"as built", "", false, 0.0, 0, "", ""},
      {"the split forgotten", "T1.SF(\"leg\")", false, 0.0, 1, "T1", "SF(\"leg\")"},
      {"the delivery pressure forgotten", "P1.OUT_P.P", false, 0.0, 1, "P1", "OUT_P.P"},
      {"the tee's outlet flow given", "T1.OUT_P.F", true, 70.0, -1, "T1", "OUT_P.F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GasTrain s;
    ASSERT_NO_FATAL_FAILURE(s.Make());
    ASSERT_NO_FATAL_FAILURE(s.Change(c.path, c.fix, c.value));
    const zek::FreedomReport r = zek::DegreesOfFreedom(s.fs);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Degrees(), c.degrees) << r.Text();
    ASSERT_EQ(r.models.size(), 5u) << r.Text();
    int sum = 0;
    for (const zek::ModelFreedom& m : r.models) {
      sum += m.Degrees();
      if (c.degrees == 0) {
        EXPECT_TRUE(m.candidates.empty()) << m.model << ": " << r.Text();
      }
      if (m.model == "CC") {
        EXPECT_EQ(m.Degrees(), 1) << r.Text();
      }
      if (m.model != c.model) continue;
      EXPECT_NE(std::find(m.candidates.begin(), m.candidates.end(), c.offered), m.candidates.end()) << r.Text();
    }
    EXPECT_EQ(sum, r.Degrees());
  }
}

// A run from the steady state: the feed steps up by 10 % at the run's
// first instant and the train settles at the steady state of the new
// feed, solved apart: the compressor runs faster to deliver more at the
// same pressure.
class GasTrainRun : public ::testing::TestWithParam<double> {};
TEST_P(GasTrainRun, AFeedStepSettlesAtTheNewSteadyState) {
  GasTrain after;
  ASSERT_NO_FATAL_FAILURE(after.Make(1.1 * kFeed));
  ASSERT_TRUE(after.Solve().ok);
  GasTrain s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(GetParam()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double before = s.Get("CC.ACTSHAFTSPEED");
  ASSERT_NO_FATAL_FAILURE(s.Set("CC.F_IN", KRValue(1.1 * kFeed)));
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  for (const char* path : {"CC.ACTSHAFTSPEED", "CC.P", "P1.IN_F.P", "X1.OUT_P.F", "X1.T", "K1.OUT_LK.F"})
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  EXPECT_GT(s.Get("CC.ACTSHAFTSPEED"), before);
  EXPECT_NEAR(s.Get("X1.OUT_P.F") + s.Get("T1.OUT_LEG.F") + s.Get("K1.OUT_LK.F"), 1.1 * kFeed + kLeg, 1e-6 * kFeed);
}
INSTANTIATE_TEST_SUITE_P(Tolerances, GasTrainRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-9, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// Given values changed between two calls of the train's run, one row per
// bad kind on its models: the compressor's curves, the cooler (its
// temperature at 0 K), the tee's split, the pipe's sizes and the mixer's
// leg.  Each is refused by its path before any step, by the schedule and
// at a fresh start (changed_value.h).
class GasTrainChange : public ::testing::TestWithParam<changed_value::Change> {};
TEST_P(GasTrainChange, IsCheckedByPathBeforeAnyStep) {
  const changed_value::Change& c = GetParam();
  GasTrain s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::IntegrationOptions options = plant_test::SteadyRunAt(1e-6);
  zek::Integrator run(s.fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.01)) << run.Report().Summary();
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(s.fs, run, options, c.path, c.value, 0.02, c.unread));
}
INSTANTIATE_TEST_SUITE_P(Kinds, GasTrainChange,
                         ::testing::Values(changed_value::Change{"compressor_flow_negative", "CC.F_IN", -1.0},
                                           changed_value::Change{"compressor_speed_nan", "CC.CSPEED(1)", NAN},
                                           changed_value::Change{"compressor_molar_weight_0", "CC.MW_IN", 0.0},
                                           changed_value::Change{"cooler_at_0_K", "K1.T", -273.15},
                                           changed_value::Change{"cooler_drop_nan", "K1.PDROPR", NAN},
                                           changed_value::Change{"tee_split_nan", "T1.SF(\"leg\")", NAN},
                                           changed_value::Change{"pipe_diameter_0", "P1.DIAM", 0.0},
                                           changed_value::Change{"pipe_length_0", "P1.L", 0.0},
                                           changed_value::Change{"mixer_leg_negative", "X1.IN_LEG.F", -1.0},
                                           changed_value::Change{"mixer_leg_enthalpy_nan", "X1.IN_LEG.H", NAN}),
                         changed_value::NameOf);

}  // namespace

namespace {

// What the start walk gives the train before Newton's method, model by
// model from upstream: the compressor's curves read at the assigned speed
// (3600, 0.6 of the way from the first curve's speed to the second's) at
// the given mass flow; the cooler's feed through the signals from the
// given flow and that discharge pressure, its outlet at the drop as
// given; the flow carried on through the tee, along the pipe and into the
// mixer.  Without the walk's carrying a given signal source, the cooler's
// feed started at its type's default and the pipe's solve went astray.
TEST(GasTrain, TheWalkCarriesTheFeedDownTheTrain) {
  GasTrain s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.Walk());
  const double mass = kFeed * s.mw, w = (3600.0 - kSpeeds[0]) / (kSpeeds[1] - kSpeeds[0]);
  auto at = [&](const double* curve) {
    const int k = mass <= kCurveFlow[1] ? 0 : 1;
    return curve[k] + (curve[k + 1] - curve[k]) * (mass - kCurveFlow[k]) / (kCurveFlow[k + 1] - kCurveFlow[k]);
  };
  const double p = at(kCurveP[0]) + w * (at(kCurveP[1]) - at(kCurveP[0]));
  EXPECT_NEAR(s.Get("CC.P"), p, 1e-9);
  EXPECT_NEAR(s.Get("K1.FIN"), kFeed, 1e-12);
  EXPECT_NEAR(s.Get("K1.PIN"), p, 1e-9);
  const double vapour = s.Get("K1.OUT_P.F");
  EXPECT_GT(vapour, 0.9 * kFeed);
  EXPECT_LT(vapour, kFeed);
  EXPECT_NEAR(s.Get("P1.IN_F.F"), (1 - kSplit) * vapour, 1e-9);
  EXPECT_NEAR(s.Get("P1.OUT_P.F"), (1 - kSplit) * vapour, 1e-9);
  EXPECT_NEAR(s.Get("X1.IN_F.F"), (1 - kSplit) * vapour, 1e-9);
}


// Every given value the train's run: compressor, cooler, tee, pipe and mixer
// weighs, changed between two calls to each kind it cannot be, is refused by
// path before any step, as a start refuses it (run_given_sweep.h).
TEST(GasTrainGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  GasTrain s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(s.fs,
      run_given_sweep::RunTo(s.fs, plant_test::SteadyRunAt(1e-6), 0.01), 0.02);
}

}  // namespace
