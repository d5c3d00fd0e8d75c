// A reactor train as a user builds it from the models' headers: benzene
// and toluene half and half, 100 kmol/h of liquid at 25 C and 3 bar,
// heated on an exchanger side by a given duty, held in a stirred vessel
// at 2.5 bar, pumped on a discharge-pressure curve over the mass flow,
// sent through 50 m of pipe, and flashed adiabatically in a drum at 1 atm.
//
// The side and the pump's curves are sub-models of blocks the library
// leaves to their holders: they have no ports, so the side's outlet
// connection feeds the vessel's feed connection by signals, and the pump
// reads the vessel's product flow and its liquid's molar weight, and
// gives the pipe's inlet pressure, by signals.  The vessel's product goes
// to the pipe's inlet by signals as well (the pump between them raises the
// pressure); the pipe's outlet feeds the drum port to port.  The vessel's
// FOUT and ZOUT follow its mixed feed by signals (its header).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kFeed = 100.0, kFeedT = 25.0, kFeedP = 3.0, kHeatedT = 105.0;
constexpr double kVesselP = 2.5, kDrumP = 1.01325;
// The pump's curve: discharge pressure 6, 5 and 3 bar at 0, 10 and 20 t/h.
const double kCurveFlow[3] = {0.0, 10000.0, 20000.0}, kCurveP[3] = {6.0, 5.0, 3.0};

struct Train : plant_test::Plant {
  Train() : Plant(kNames) {}
  double hFeed = 0.0, duty = 0.0;

  void Make(double flow = kFeed) {
    hFeed = pkg.LiquidEnthalpy(kFeedT, kZ).v;
    // The duty that heats the design feed to kHeatedT (positive leaving).
    duty = kFeed * (hFeed - pkg.LiquidEnthalpy(kHeatedT, kZ).v);
    ASSERT_NO_FATAL_FAILURE(Model("EXCHARSIDE", "H1"));
    ASSERT_NO_FATAL_FAILURE(Model("REACTORBASE2", "R1"));
    ASSERT_NO_FATAL_FAILURE(Model("PUMPPERFCURVE", "PC"));
    ASSERT_NO_FATAL_FAILURE(Model("PIPE_INT", "P1"));
    ASSERT_NO_FATAL_FAILURE(Model("STAGE", "D1"));
    ASSERT_NO_FATAL_FAILURE(Set("R1.RTYPE", KRValue("CSTR")));
    ASSERT_NO_FATAL_FAILURE(Set("R1.VALIDPHASES", KRValue("Liquid-Only")));
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"PC.FLOWVAR", "Mass-Flow"}, {"PC.PERFVAR", "Dis-Pressure"}, {"PC.INTERPOLATIONMETH", "Linear"}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(text)));
    for (const auto& [path, n] : std::vector<std::pair<const char*, int>>{
             {"PC.NCURVE", 1}, {"PC.NPOINT", 3}, {"PC.NPOINTE", 3}, {"P1.NPTS", 5}, {"D1.STAGENUMBER", 2},
             {"D1.STAGETYPE", 2}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(n)));
    ASSERT_NO_FATAL_FAILURE(Set("P1.VALIDPHASES", KRValue("Liquid-Only")));
    ASSERT_NO_FATAL_FAILURE(Set("D1.ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.IN_F", "f1"));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.OUT_P"));
    ASSERT_NO_FATAL_FAILURE(Stub("P1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Join("P1.OUT_P", "D1.FON", "f1"));
    ASSERT_NO_FATAL_FAILURE(Build());
    // The side's outlet into the vessel's feed.
    const std::string feed = "R1.IN_F.CONNECTION(\"f1\").";
    for (const auto& [side, port] : std::vector<std::pair<std::string, std::string>>{
             {"F", "F"}, {"P", "P"}, {"H", "H"}, {"T", "T"}, {"AV", "FRAC"}, {"V", "V"}})
      ASSERT_NO_FATAL_FAILURE(Signal("H1.OUT_P_" + side, feed + port));
    for (const char* c : kNames) {
      ASSERT_NO_FATAL_FAILURE(Signal(Of("H1.OUT_P_Z", c), Of(feed + "Z", c)));
      ASSERT_NO_FATAL_FAILURE(Signal(Of("R1.ZIN", c), Of("R1.ZOUT", c)));
      ASSERT_NO_FATAL_FAILURE(Signal(Of("R1.OUT_P.Z", c), Of("P1.IN_F.Z", c)));
    }
    ASSERT_NO_FATAL_FAILURE(Signal("R1.FIN", "R1.FOUT"));
    // The vessel's product through the pump into the pipe.
    ASSERT_NO_FATAL_FAILURE(Signal("R1.OUT_P.F", "PC.F_IN"));
    ASSERT_NO_FATAL_FAILURE(Signal("R1.PLIQ(1).MWL", "PC.MW_IN"));
    for (const char* m : {"F", "H", "T", "FRAC"})
      ASSERT_NO_FATAL_FAILURE(Signal(std::string("R1.OUT_P.") + m, std::string("P1.IN_F.") + m));
    ASSERT_NO_FATAL_FAILURE(Signal("PC.P", "P1.IN_F.P"));
    ASSERT_NO_FATAL_FAILURE(Build());

    Values given = {{"H1.IN_F_F", flow},  {"H1.IN_F_P", kFeedP}, {"H1.IN_F_T", kFeedT}, {"H1.IN_F_H", hFeed},
                    {"H1.IN_F_AV", 1.0},  {"H1.Q", duty},        {"H1.PDROPR", 0.2},    {"H1.OTHERSIDEOUTT", 150.0},
                    {"R1.L", 2.0},        {"R1.DIAM", 1.0},      {"R1.LEVEL", 1.0},     {"R1.P", kVesselP},
                    {"PC.ACTSHAFTSPEED", 3600.0},
                    {"P1.L", 50.0},       {"P1.DIAM", 0.1},      {"P1.RUFF", 4.5e-5},   {"P1.ANGLE", 0.0},
                    {"P1.EFF", 1.0},      {"P1.CERO_VEL", 122.0}, {"P1.P_DROPIN", 0.0},
                    {"D1.VAPOUT.P", kDrumP}, {"D1.P_DIFF", 0.0},  {"D1.LIQIN.F", 0.0},  {"D1.LIQIN.H", 0.0},
                    {"D1.VAPIN.H", 0.0}};
    for (size_t i = 0; i < kNames.size(); ++i) {
      given.push_back({Of("H1.IN_F_Z", kNames[i]), kZ[i]});
      given.push_back({Of("D1.LIQIN.Z", kNames[i]), kZ[i]});
      given.push_back({Of("D1.VAPIN.Z", kNames[i]), kZ[i]});
    }
    const Values curve = plant_test::PumpCurvePoints("PC", kCurveFlow, kCurveP);
    given.insert(given.end(), curve.begin(), curve.end());
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

// The hand values of the train's answer at feed `flow`.
void ExpectTheTrainsAnswer(Train& s, double flow) {
  // The heater: the duty takes the design feed to kHeatedT; another feed
  // to where its enthalpy rise is the same duty.
  const double hOut = s.hFeed - s.duty / flow;
  EXPECT_NEAR(s.Get("H1.H"), hOut, 1e-9);
  const double tOut = property_test::Root([&](double t) { return s.pkg.LiquidEnthalpy(t, kZ).v - hOut; }, 0, 200);
  EXPECT_NEAR(s.Get("H1.T"), tOut, 1e-6);
  // The vessel: adiabatic, the product is the feed.
  EXPECT_NEAR(s.Get("R1.T"), tOut, 1e-6);
  EXPECT_NEAR(s.Get("R1.OUT_P.F"), flow, 1e-8 * flow);
  // The pump: the curve's line through the table's points at the
  // product's mass flow.
  const double mass = flow * s.pkg.MolarWeight(kZ).v;
  EXPECT_NEAR(s.Get("PC.FM_IN"), mass, 1e-9 * mass);
  const int k = mass <= kCurveFlow[1] ? 0 : 1;
  const double p =
      kCurveP[k] + (kCurveP[k + 1] - kCurveP[k]) * (mass - kCurveFlow[k]) / (kCurveFlow[k + 1] - kCurveFlow[k]);
  EXPECT_NEAR(s.Get("P1.IN_F.P"), p, 1e-8);
  EXPECT_LT(s.Get("P1.OUT_P.P"), p);
  EXPECT_GT(s.Get("P1.OUT_P.P"), p - 0.5);
  // The drum: Raoult's law at its temperature and pressure, and its
  // material and energy balances.
  const double t = s.Get("D1.T");
  const double p1 = property_test::Psat(kNames[0], t), p2 = property_test::Psat(kNames[1], t);
  const double x = (kDrumP - p2) / (p1 - p2);
  EXPECT_NEAR(s.Get(Of("D1.X", kNames[0])), x, 1e-8);
  EXPECT_NEAR(s.Get(Of("D1.Y", kNames[0])), x * p1 / kDrumP, 1e-8);
  const double l = s.Get("D1.LIQOUT.F"), v = s.Get("D1.VAPOUT.F");
  EXPECT_NEAR(l + v, flow, 1e-8 * flow);
  EXPECT_NEAR(l * x + v * x * p1 / kDrumP, flow * kZ[0], 1e-8 * flow);
  const std::vector<double> xs = {x, 1 - x}, ys = {x * p1 / kDrumP, 1 - x * p1 / kDrumP};
  EXPECT_NEAR(l * s.pkg.LiquidEnthalpy(t, xs).v + v * s.pkg.VapourEnthalpy(t, ys).v, flow * hOut, 1e-8 * flow);
  EXPECT_GT(v, 0.0);
}

// From the defaults at 80 to 120 % of the design feed: the walk
// starts the vessel's contents from what enters and carries its product
// down the pump, the pipe and the drum (before, it stopped at the
// vessel's balances, everything after it began at its types' defaults, and
// at 110 % Newton's method found no answer in 50 iterations).
class ReactorTrainFromDefaults : public ::testing::TestWithParam<double> {};
TEST_P(ReactorTrainFromDefaults, Solves) {
  Train s;
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam() * kFeed));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  ExpectTheTrainsAnswer(s, GetParam() * kFeed);
}
INSTANTIATE_TEST_SUITE_P(Feeds, ReactorTrainFromDefaults, ::testing::Values(0.8, 0.9, 1.0, 1.1, 1.2),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "percent_" + std::to_string(static_cast<int>(std::lround(100 * i.param)));
                         });

// A run from the steady state: the feed steps up by 10 %, or the
// heater's duty falls by 10 %, at the run's first instant, and the train
// settles at the steady state of the new feed or duty, solved apart from
// the defaults (the liquid leaves the vessel over its level, held as at
// the start; its residence time is some 4 minutes, so five hours are
// many times the slowest of its motions).  A fall of 30 % heats the feed
// only to 81 C, below its bubble point at the drum's 1 atm: an adiabatic
// drum fed a subcooled liquid has no steady state (its vapour outflow
// would be negative), as the stage's own tests refuse.
class ReactorTrainRun : public ::testing::TestWithParam<plant_test::Step> {};
TEST_P(ReactorTrainRun, AStepSettlesAtTheNewSteadyState) {
  const plant_test::Step& c = GetParam();
  const double flow = c.duty ? kFeed : 1.1 * kFeed, share = c.duty ? 0.9 : 1.0;
  // The new steady state, solved from the defaults at the new feed or duty.
  Train after;
  ASSERT_NO_FATAL_FAILURE(after.Make(flow));
  ASSERT_NO_FATAL_FAILURE(after.Fix("H1.Q", share * after.duty));
  ASSERT_TRUE(after.Solve().ok);
  Train s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double before = s.Get("D1.T");
  if (c.duty)
    ASSERT_NO_FATAL_FAILURE(s.Set("H1.Q", KRValue(share * s.duty)));
  else
    ASSERT_NO_FATAL_FAILURE(s.Set("H1.IN_F_F", KRValue(flow)));
  ASSERT_TRUE(run.IntegrateTo(5.0)) << run.Report().Summary();
  for (const char* path : {"D1.T", "D1.VAPOUT.F", "D1.LIQOUT.F", "R1.T", "P1.IN_F.P", "P1.OUT_P.P", "R1.OUT_P.F"})
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  // More feed for the same duty, or less duty for the same feed: a cooler
  // vessel, less vapour in the drum; what leaves the drum is what enters.
  EXPECT_LT(s.Get("D1.T"), before);
  EXPECT_NEAR(s.Get("D1.VAPOUT.F") + s.Get("D1.LIQOUT.F"), flow, std::max(1e-6, 100 * c.relTol) * flow);
}
INSTANTIATE_TEST_SUITE_P(Steps, ReactorTrainRun, ::testing::ValuesIn(plant_test::Steps()), plant_test::StepName);

}  // namespace
