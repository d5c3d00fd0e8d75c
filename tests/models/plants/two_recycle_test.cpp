// A reaction plant with two recycles, as a user builds it from the models'
// headers.  Fresh benzene and methanol, half and half, 100 kmol/h of
// liquid at 25 C and 3 bar, meet the distillate's recycle at a tee mixer
// and the gas recycle at a second one, whose product feeds a heated sump
// at 2.5 bar where benzene and methanol give toluene and water at a
// power-law rate first order in benzene (its vapour vented).  The sump's
// liquid leaves by a draw through an exchanger side that cools it by a
// given duty into a flash drum at 1.2 bar.  The drum's vapour goes to a
// tee splitter that purges a share and sends the rest through a
// compressor, on its discharge-pressure curves over the mass flow at two
// speeds, back to the second mixer.  The drum's liquid feeds the middle of
// five trays above a sump, with a condenser against a medium and a
// thermosyphon reboiler of a given duty whose liquid is the bottoms.  A tee
// on the condensate sends the reflux back to the top tray and the
// distillate to a second tee, whose leg goes through a pump, on its
// discharge-pressure curve over the mass flow, back to the first mixer;
// the rest of the distillate is the top product.
//
// The side and the machines' curves have no ports (sub-models of blocks the
// library leaves to their holders): the draw feeds the side, the side the
// drum's feed connection, each recycle's leg its mixer and its machine, and
// the machine's discharge its mixer's leg pressure, by signals; the rest
// joins port to port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"BENZENE", "METHANOL", "TOLUENE", "WATER"};
const std::vector<double> kFresh = {0.5, 0.5, 0.0, 0.0};
const double kCoef[4] = {-1.0, -1.0, 1.0, 1.0};  // benzene + methanol -> toluene + water
constexpr double kFreshFlow = 100.0, kFreshT = 25.0, kFreshP = 3.0;
// The reactor's duty boils off about half the fresh feed at its answer (at
// 4 GJ/h it vented more than all the fresh feed's worth, and the start walk
// never settled).
constexpr double kReactorP = 2.5, kReactorDuty = 1.0, kCoolerDuty = 0.2, kDrumP = 1.2;
constexpr double kRateConstant = 0.004;  // 1/s, on the benzene's molarity
constexpr double kGasRecycled = 0.8, kDistillate = 0.4, kLiquidRecycled = 0.8;
constexpr double kTopP = 1.05, kStageDrop = 0.01, kReboilerDuty = 6.0, kMediumT = 35.0, kUA = 120.0;
constexpr int kTrays = 5;
// The pump's curve: discharge pressure 6, 5 and 3 bar at 0, 10 and 20 t/h.
const double kPumpFlow[3] = {0.0, 10000.0, 20000.0}, kPumpP[3] = {6.0, 5.0, 3.0};
// The compressor's: discharge pressure over the mass flow at two speeds,
// read at 3600 between them.
const double kSpeeds[2] = {3000.0, 4000.0}, kSpeed = 3600.0;
const double kComprFlow[3] = {0.0, 2000.0, 4000.0};
const double kComprP[2][3] = {{4.5, 4.0, 3.2}, {6.0, 5.5, 4.5}};

// The bubble point (C) of liquid x at p, by the package's K-values.
double BubbleT(const ferrant::PropertyPackage& pkg, double p, const std::vector<double>& x) {
  double lo = -150.0, hi = 350.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    const auto kv = pkg.KValues(mid, p, x);
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i) s += kv[i].v * x[i];
    (s > 1.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

struct TwoRecycles : plant_test::Plant {
  TwoRecycles() : Plant(kNames) {
    for (int i = 1; i <= kTrays + 1; ++i) stage.push_back("S" + std::to_string(i));
  }
  std::vector<std::string> stage;  // the column's trays, top down, then its sump
  double hFresh = 0.0;
  double P(int i) const { return kTopP + kStageDrop * i; }
  const std::string& FeedStage() const { return stage[kTrays / 2]; }
  const std::string& Sump() const { return stage.back(); }

  void Make(double flow = kFreshFlow) {
    const int n = kTrays + 1;
    hFresh = pkg.LiquidEnthalpy(kFreshT, kFresh).v;
    for (const auto& [type, name] : std::vector<std::pair<const char*, const char*>>{
             {"TEEMIXER", "X1"}, {"TEEMIXER", "X2"}, {"STAGE", "R1"}, {"EXCHARSIDE", "H1"}, {"STAGE", "D1"},
             {"TEESPLITTER", "TG"}, {"COMPRPERFCURVE", "CC"}, {"CONDENSER", "C1"}, {"TEESPLITTER", "TR"},
             {"TEESPLITTER", "TD"}, {"PUMPPERFCURVE", "PC"}, {"THERMOSYPHON", "B1"}})
      ASSERT_NO_FATAL_FAILURE(Model(type, name));
    for (const std::string& s : stage) ASSERT_NO_FATAL_FAILURE(Model("STAGE", s));
    for (const auto& [path, text] : std::vector<std::pair<const char*, const char*>>{
             {"X1.VALIDPHASES", "Liquid-Only"}, {"X2.VALIDPHASES", "Vapor-Liquid"}, {"TG.VALIDPHASES", "Vapor-Only"},
             {"TR.VALIDPHASES", "Liquid-Only"}, {"TD.VALIDPHASES", "Liquid-Only"}, {"R1.RTYPE", "POWERLAW"},
             {"R1.RPHASE(1)", "L"}, {"PC.FLOWVAR", "Mass-Flow"}, {"PC.PERFVAR", "Dis-Pressure"},
             {"PC.INTERPOLATIONMETH", "Linear"}, {"CC.FLOWVAR", "Mass-Flow"}, {"CC.PERFVAR", "Dis-Pressure"},
             {"CC.EFFVAR", "None"}, {"CC.EXTRAPOLATEFANL", "No"}, {"CC.INTERPOLATIONMETH", "Linear"},
             {"C1.HEATOPT", "Constant temperature"}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(text)));
    for (const auto& [path, k] : std::vector<std::pair<const char*, int>>{
             {"R1.STAGENUMBER", 3}, {"R1.STAGETYPE", 3}, {"R1.NR", 1}, {"D1.STAGENUMBER", 2}, {"D1.STAGETYPE", 2},
             {"PC.NCURVE", 1}, {"PC.NPOINT", 3}, {"PC.NPOINTE", 3}, {"CC.NCURVE", 2}, {"CC.NPOINT", 3},
             {"CC.NPOINTE", 3}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(k)));
    for (int i = 0; i < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".STAGENUMBER", KRValue(i + 2)));
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".NSTAGE", KRValue(n + 1)));
    }
    ASSERT_NO_FATAL_FAILURE(Set(Sump() + ".STAGETYPE", KRValue(3)));
    ASSERT_NO_FATAL_FAILURE(Set("D1.ONS", ZQ_StrSetValue("f1\"")));
    // The reactor: the mixers' product in, its vapour vented, its liquid
    // drawn.
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", "X2.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("X2.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join("X2.OUT_P", "R1.FON", "f1"));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.VAPOUT", "vent"));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.LIQDRAW", "d1"));
    // The drum: its vapour to the gas recycle's tee, its liquid to the
    // column.
    ASSERT_NO_FATAL_FAILURE(Stub("D1.FON", "f1"));
    ASSERT_NO_FATAL_FAILURE(Join("D1.VAPOUT", "TG.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("TG.OUT_P", "purge"));
    ASSERT_NO_FATAL_FAILURE(Stub("TG.OUT_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join("D1.LIQOUT", FeedStage() + ".FON", "feed"));
    // The column: liquid down, vapour up; the condensate's tee, the
    // distillate's; the sump's draw through the reboiler, its vapour back.
    for (int i = 0; i + 1 < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i)] + ".LIQOUT", stage[static_cast<size_t>(i + 1)] + ".LIQIN"));
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i + 1)] + ".VAPOUT", stage[static_cast<size_t>(i)] + ".VAPIN"));
    }
    ASSERT_NO_FATAL_FAILURE(Join("S1.VAPOUT", "C1.VAPIN"));
    ASSERT_NO_FATAL_FAILURE(Join("C1.LIQOUT", "TR.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Join("TR.OUT_P", "S1.LIQIN"));
    ASSERT_NO_FATAL_FAILURE(Join("TR.OUT_LEG", "TD.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("TD.OUT_P", "top"));
    ASSERT_NO_FATAL_FAILURE(Stub("TD.OUT_LEG"));
    ASSERT_NO_FATAL_FAILURE(Join(Sump() + ".LIQDRAW", "B1.PUMPIN", "d1"));
    ASSERT_NO_FATAL_FAILURE(Join("B1.VAPOUT", Sump() + ".FON", "boilup"));
    ASSERT_NO_FATAL_FAILURE(Stub("B1.LIQOUT", "bottoms"));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Set("R1.POW(1).NR", KRValue(1)));
    ASSERT_NO_FATAL_FAILURE(Build());
    // The draw into the side, the side into the drum's feed.
    const std::string draw = "R1.LIQDRAW.CONNECTION(\"d1\").", feed = "D1.FON.CONNECTION(\"f1\").";
    for (const auto& [port, side] : std::vector<std::pair<std::string, std::string>>{
             {"F", "F"}, {"P", "P"}, {"H", "H"}, {"T", "T"}, {"FRAC", "AV"}})
      ASSERT_NO_FATAL_FAILURE(Signal(draw + port, "H1.IN_F_" + side));
    for (const auto& [side, port] : std::vector<std::pair<std::string, std::string>>{
             {"F", "F"}, {"P", "P"}, {"H", "H"}, {"T", "T"}, {"AV", "FRAC"}, {"V", "V"}})
      ASSERT_NO_FATAL_FAILURE(Signal("H1.OUT_P_" + side, feed + port));
    // Each recycle's leg through its machine into its mixer.
    ASSERT_NO_FATAL_FAILURE(LegThroughCurves("TD", "X1", "PC", "MWL", kNames));
    ASSERT_NO_FATAL_FAILURE(LegThroughCurves("TG", "X2", "CC", "MWV", kNames));
    for (const char* c : kNames) {
      ASSERT_NO_FATAL_FAILURE(Signal(Of(draw + "Z", c), Of("H1.IN_F_Z", c)));
      ASSERT_NO_FATAL_FAILURE(Signal(Of("H1.OUT_P_Z", c), Of(feed + "Z", c)));
    }
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string sump = Sump() + ".";
    Values given = {{"X1.IN_F.F", flow},        {"X1.IN_F.H", hFresh},     {"X1.IN_F.P", kFreshP}, {"X1.IN_F.AV", 1.0},
                    {"R1.VAPOUT.P", kReactorP}, {"R1.P_DIFF", 0.0},        {"R1.LEVEL", 0.5},      {"R1.QR", kReactorDuty},
                    {"R1.LIQIN.F", 0.0},        {"R1.LIQIN.H", 0.0},       {"R1.VAPIN.H", 0.0},
                    {"H1.Q", kCoolerDuty},      {"H1.PDROPR", 0.2},        {"H1.OTHERSIDEOUTT", 20.0},
                    {"D1.VAPOUT.P", kDrumP},    {"D1.P_DIFF", 0.0},        {"D1.LIQIN.F", 0.0},    {"D1.LIQIN.H", 0.0},
                    {"D1.VAPIN.H", 0.0},        {"TG.SF(\"leg\")", kGasRecycled},
                    {"TR.SF(\"leg\")", kDistillate}, {"TD.SF(\"leg\")", kLiquidRecycled},
                    {"PC.ACTSHAFTSPEED", 3600.0}, {"CC.ACTSHAFTSPEED", kSpeed},
                    {"R1.POW(1).PRE_EXP(1)", kRateConstant}, {"R1.POW(1).ACT_ENERGY(1)", 0.0},
                    {"R1.POW(1).TEMP_EXP(1)", 0.0},
                    {sump + "LEVEL", 0.5},      {sump + "P_DIFF", 0.0},    {sump + "VAPIN.H", 0.0},
                    {"C1.P_DIFF", 0.02},        {"C1.TMED", kMediumT},     {"C1.UA", kUA},
                    {"B1.QR", kReboilerDuty},   {"B1.V", 0.5},             {"B1.VL", 0.25}};
    const double power[4] = {1.0, 0.0, 0.0, 0.0};
    for (size_t i = 0; i < kNames.size(); ++i) {
      const double even = 1.0 / kNames.size();
      given.push_back({Of("X1.IN_F.Z", kNames[i]), kFresh[i]});
      for (const std::string& port : {std::string("R1.LIQIN.Z"), std::string("R1.VAPIN.Z"), std::string("D1.LIQIN.Z"),
                                      std::string("D1.VAPIN.Z"), sump + "VAPIN.Z"})
        given.push_back({Of(port, kNames[i]), even});
      const std::string at = "(\"" + std::string(kNames[i]) + "\",1)";
      given.push_back({"R1.POW(1).COEF" + at, kCoef[i]});
      given.push_back({"R1.POW(1).EXPONENT" + at, power[i]});
    }
    // The vapour that enters each tray from below, as a user takes it: the
    // package's molar density of a vapour at the fresh feed's bubble point
    // at the stage's pressure.
    for (int i = 0; i + 1 < n; ++i)
      given.push_back({stage[static_cast<size_t>(i)] + ".RHOVIN",
                       pkg.VapourMolarDensity(BubbleT(pkg, P(i), kFresh), P(i), kFresh).v});
    for (int i = 0; i < n; ++i) given.push_back({stage[static_cast<size_t>(i)] + ".VAPOUT.P", P(i)});
    const Values curve = plant_test::PumpCurvePoints("PC", kPumpFlow, kPumpP);
    given.insert(given.end(), curve.begin(), curve.end());
    for (int c = 1; c <= 2; ++c) {
      given.push_back({"CC.CSPEED(" + std::to_string(c) + ")", kSpeeds[c - 1]});
      for (int j = 1; j <= 3; ++j) {
        const std::string at = "(" + std::to_string(c) + "," + std::to_string(j) + ")";
        given.push_back({"CC.MASSFLOWTAB" + at, kComprFlow[j - 1]});
        given.push_back({"CC.PRESTAB" + at, kComprP[c - 1][j - 1]});
      }
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    ASSERT_NO_FATAL_FAILURE(Set("R1.POW(1).CBASIS(1)", KRValue("Molarity")));
  }
};

// The hand values of the plant's answer at fresh feed `flow`.
void ExpectThePlantsAnswer(TwoRecycles& s, double flow) {
  const size_t n = kNames.size();
  auto at = [&](const std::string& member) {
    std::vector<double> v;
    for (const char* c : kNames) v.push_back(s.Get(Of(member, c)));
    return v;
  };
  // What leaves: the reactor's vent, the gas purge, the top product and
  // the bottoms.
  const double vent = s.Get("R1.VAPOUT.F"), purge = s.Get("TG.OUT_P.F"), top = s.Get("TD.OUT_P.F"),
               bottoms = s.Get("B1.LIQOUT.F");
  const std::vector<double> yVent = at("R1.Y"), yPurge = at("TG.OUT_P.Z"), xTop = at("TD.OUT_P.Z"),
                            xBottoms = at("B1.LIQOUT.Z");
  // The tees: each share of what enters, each outlet of the inlet's
  // composition.
  for (const auto& [tee, share] : std::vector<std::pair<std::string, double>>{
           {"TG", kGasRecycled}, {"TR", kDistillate}, {"TD", kLiquidRecycled}}) {
    SCOPED_TRACE(tee);
    const double in = s.Get(tee + ".IN_F.F");
    EXPECT_NEAR(s.Get(tee + ".OUT_LEG.F"), share * in, 1e-9 * in);
    EXPECT_NEAR(s.Get(tee + ".OUT_P.F"), (1 - share) * in, 1e-9 * in);
    for (const char* c : kNames) EXPECT_NEAR(s.Get(Of(tee + ".OUT_LEG.Z", c)), s.Get(Of(tee + ".IN_F.Z", c)), 1e-9) << c;
  }
  // The rate law: first order in benzene's molarity over the reactive
  // holdup's volume, k x_B rho_L (MLR / rho_L) kmol/s, 3600 s an hour.
  const double consumed = 3600.0 * kRateConstant * s.Get(Of("R1.X", "BENZENE")) * s.Get("R1.MLR");
  EXPECT_GT(consumed, 1.0);
  const std::vector<double> rate = at("R1.RATE");
  for (size_t i = 0; i < n; ++i) EXPECT_NEAR(rate[i], kCoef[i] * consumed, 1e-8 * consumed) << kNames[i];
  // The plant's component balances: the fresh feed and what reacts leave
  // by the four outlets, to 1e-8 of the throughput; the reaction keeps the
  // moles.
  for (size_t i = 0; i < n; ++i)
    EXPECT_NEAR(flow * kFresh[i] + kCoef[i] * consumed,
                vent * yVent[i] + purge * yPurge[i] + top * xTop[i] + bottoms * xBottoms[i], 1e-8 * flow)
        << kNames[i];
  EXPECT_NEAR(vent + purge + top + bottoms, flow, 1e-8 * flow);
  // The heat balance, by the package's enthalpies of what leaves at its
  // temperature and composition: the reactor's and the reboiler's duties
  // in, the cooler's and the condenser's out (the machines' work does not
  // reach the streams they read).
  const double hOut = vent * s.pkg.VapourEnthalpy(s.Get("R1.T"), yVent).v +
                      purge * s.pkg.VapourEnthalpy(s.Get("TG.T"), yPurge).v +
                      top * s.pkg.LiquidEnthalpy(s.Get("TD.T"), xTop).v +
                      bottoms * s.pkg.LiquidEnthalpy(s.Get("B1.T"), xBottoms).v;
  EXPECT_NEAR(flow * s.hFresh + kReactorDuty - kCoolerDuty + s.Get("B1.Q") + s.Get("C1.Q"), hOut, 1e-7 * flow);
  EXPECT_NEAR(s.Get("B1.Q"), kReboilerDuty, 1e-9);
  EXPECT_NEAR(s.Get("C1.Q"), kUA * 0.0036 * (kMediumT - s.Get("C1.T")), 1e-9);
  // Every stage at the package's equilibrium: y = K(T, P, x) x, Raoult's
  // law of the ideal package, and the reactor's and drum's vapour too.
  std::vector<std::string> stages = s.stage;
  stages.insert(stages.end(), {"R1", "D1"});
  for (const std::string& st : stages) {
    SCOPED_TRACE(st);
    const std::vector<double> x = at(st + ".X"), y = at(st + ".Y");
    const auto kv = s.pkg.KValues(s.Get(st + ".T"), s.Get(st + ".P"), x);
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], kv[i].v * x[i], 1e-8) << kNames[i];
    for (size_t i = 0; i < n; ++i)
      EXPECT_NEAR(y[i], x[i] * property_test::Psat(kNames[i], s.Get(st + ".T")) / s.Get(st + ".P"), 1e-8) << kNames[i];
  }
  // The pump lifts the distillate's recycle to its curve's pressure at the
  // leg's mass flow, the compressor the gas to its curves' between the two
  // speeds in proportion to the speed; both above the fresh feed's, so
  // the mixers are at the fresh feed's pressure.
  auto line = [](const double* xs, const double* ys, double x) {
    const int k = x <= xs[1] ? 0 : 1;
    return ys[k] + (ys[k + 1] - ys[k]) * (x - xs[k]) / (xs[k + 1] - xs[k]);
  };
  const double liquidMass = s.Get("X1.IN_LEG.F") * s.pkg.MolarWeight(at("TD.OUT_LEG.Z")).v;
  EXPECT_NEAR(s.Get("PC.FM_IN"), liquidMass, 1e-9 * liquidMass);
  EXPECT_NEAR(s.Get("X1.IN_LEG.P"), line(kPumpFlow, kPumpP, liquidMass), 1e-8);
  const double gasMass = s.Get("X2.IN_LEG.F") * s.pkg.MolarWeight(at("TG.OUT_LEG.Z")).v;
  EXPECT_NEAR(s.Get("CC.FM_IN"), gasMass, 1e-9 * gasMass);
  const double w = (kSpeed - kSpeeds[0]) / (kSpeeds[1] - kSpeeds[0]);
  const double p0 = line(kComprFlow, kComprP[0], gasMass), p1 = line(kComprFlow, kComprP[1], gasMass);
  EXPECT_NEAR(s.Get("X2.IN_LEG.P"), p0 + w * (p1 - p0), 1e-8);
  EXPECT_NEAR(s.Get("X1.P"), kFreshP, 1e-9);
  EXPECT_NEAR(s.Get("X2.P"), kFreshP, 1e-9);
  // Both recycles carry something, and every outlet flows.
  EXPECT_GT(s.Get("TG.OUT_LEG.F"), 0.01 * flow);
  EXPECT_GT(s.Get("TD.OUT_LEG.F"), 0.01 * flow);
  for (double f : {vent, purge, top, bottoms}) EXPECT_GT(f, 0.0);
}

// From the defaults a user gets, at 80 to 120 % of the design feed.
class TwoRecyclesFeeds : public ::testing::TestWithParam<double> {};
TEST_P(TwoRecyclesFeeds, SolvesFromItsDefaults) {
  TwoRecycles s;
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam() * kFreshFlow));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  ExpectThePlantsAnswer(s, GetParam() * kFreshFlow);
}
INSTANTIATE_TEST_SUITE_P(Feeds, TwoRecyclesFeeds, ::testing::Values(0.8, 0.9, 1.0, 1.1, 1.2),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "percent_" + std::to_string(static_cast<int>(std::lround(100 * i.param)));
                         });

// A run from the steady state: the fresh feed steps up by 10 %, or the
// reboiler's duty falls by 30 %, at the run's first instant, and the plant
// settles at the steady state of the new feed or duty, solved apart from
// the defaults.  What leaves is what enters, to the run's tolerance.
class TwoRecyclesRun : public ::testing::TestWithParam<plant_test::Step> {};
TEST_P(TwoRecyclesRun, AStepSettlesAtTheNewSteadyState) {
  const plant_test::Step& c = GetParam();
  const double flow = c.duty ? kFreshFlow : 1.1 * kFreshFlow, duty = c.duty ? 0.7 * kReboilerDuty : kReboilerDuty;
  // The new steady state, solved from the defaults at the new feed or
  // duty.
  TwoRecycles after;
  ASSERT_NO_FATAL_FAILURE(after.Make(flow));
  ASSERT_NO_FATAL_FAILURE(after.Fix("B1.QR", duty));
  const zek::SolveResult stepped = after.Solve();
  ASSERT_TRUE(stepped.ok) << stepped.message;
  TwoRecycles s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double bottoms = s.Get("B1.LIQOUT.F");
  if (c.duty)
    ASSERT_NO_FATAL_FAILURE(s.Set("B1.QR", KRValue(duty)));
  else
    ASSERT_NO_FATAL_FAILURE(s.Set("X1.IN_F.F", KRValue(flow)));
  ASSERT_TRUE(run.IntegrateTo(10.0)) << run.Report().Summary();
  const zek::IntegrationReport& rep = run.Report();
  RecordProperty("steps", rep.steps);
  RecordProperty("rejected", rep.rejected);
  RecordProperty("newton_failures", rep.newtonFailures);
  // A run that settles rejects few of its steps: a few in a hundred here,
  // where half of them rejected would tell a fault of the steps' tests.
  EXPECT_LE(rep.rejected, rep.steps / 10) << rep.Summary();
  for (const std::string& path : {std::string("R1.T"), std::string("D1.T"), std::string("S1.T"), std::string("S6.T"),
                                  std::string("R1.VAPOUT.F"), std::string("TG.OUT_LEG.F"), std::string("TD.OUT_LEG.F"),
                                  std::string("B1.LIQOUT.F"), std::string("X1.IN_LEG.P"), std::string("X2.IN_LEG.P"),
                                  Of("R1.X", "BENZENE"), Of("B1.LIQOUT.Z", "TOLUENE")})
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  const double out = s.Get("R1.VAPOUT.F") + s.Get("TG.OUT_P.F") + s.Get("TD.OUT_P.F") + s.Get("B1.LIQOUT.F");
  EXPECT_NEAR(out, flow, std::max(1e-6, 100 * c.relTol) * flow);
  if (!c.duty) {
    EXPECT_GT(s.Get("B1.LIQOUT.F"), bottoms);
  }
}
INSTANTIATE_TEST_SUITE_P(Steps, TwoRecyclesRun, ::testing::ValuesIn(plant_test::Steps()), plant_test::StepName);

}  // namespace
