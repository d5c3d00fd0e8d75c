// Recycles as a user builds them from the models' headers, solved from
// their defaults: the start walk tears each loop, goes round it from the
// tear's values until they settle, and Newton's method runs from there.
// Each test records the tears' rounds and the Newton iterations after
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"
#include "tests/support/reactor_loop.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};

// A tee mixer whose product goes to a tee splitter, the splitter's leg
// back into the mixer: benzene and toluene 30/70, 100 kmol/h of liquid at
// 25 C and 3 bar, 60 % of what the splitter takes sent round again.  The
// leg carries its flow, composition and enthalpy back by signals; the
// user gives the pressure it enters the mixer at, above the feed's, and
// its availability, below the feed's.  Joined port to port a loop of the
// tees alone has no answer in either: the mixer takes the lower of its
// feeds' pressures, and the leg's only falls round the loop; its product
// takes the larger of their availabilities, which round the loop is its
// own (every value of it an answer).
constexpr double kFeed = 100.0, kFeedT = 25.0, kFeedP = 3.0, kLegP = 4.0, kLeg = 0.6;
const std::vector<double> kZ = {0.3, 0.7};

struct Loop : plant_test::Plant {
  Loop() : Plant(kNames) {}
  double hFeed = 0.0;

  void Make() {
    hFeed = pkg.LiquidEnthalpy(kFeedT, kZ).v;
    ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
    ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
    for (const char* tee : {"X1", "T1"})
      ASSERT_NO_FATAL_FAILURE(Set(std::string(tee) + ".VALIDPHASES", KRValue("Liquid-Only")));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", "T1.IN_F"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
    ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
    ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_P"));
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const char* m : {"F", "H"})
      ASSERT_NO_FATAL_FAILURE(Signal(std::string("T1.OUT_LEG.") + m, std::string("X1.IN_LEG.") + m));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Signal(Of("T1.OUT_LEG.Z", c), Of("X1.IN_LEG.Z", c)));
    ASSERT_NO_FATAL_FAILURE(Build());
    // The mixer's fresh feed, by its README list (F, Z, H, P and AV);
    // the splitter's share to the leg.
    Values given = {{"X1.IN_F.F", kFeed}, {"X1.IN_F.H", hFeed}, {"X1.IN_F.P", kFeedP},
                    {"X1.IN_F.AV", 1.0},  {"X1.IN_LEG.P", kLegP}, {"X1.IN_LEG.AV", 0.0},
                    {"T1.SF(\"leg\")", kLeg}};
    for (size_t i = 0; i < kNames.size(); ++i) given.push_back({Of("X1.IN_F.Z", kNames[i]), kZ[i]});
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

TEST(TwoModelLoop, SolvesFromItsDefaults) {
  Loop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // One loop, torn where the splitter's leg enters the mixer (the model
  // added first), gone round until its values settled.
  ASSERT_EQ(r.tears.size(), 1u);
  EXPECT_EQ(r.tears[0].streams, std::vector<std::string>{"T1 -> X1"});
  EXPECT_EQ(r.tears[0].outcome, zek::TearOutcome::Settled) << zek::TearText(r.tears[0]);
  EXPECT_FALSE(r.tears[0].takenBack);
  EXPECT_GT(r.tears[0].rounds, 1);
  RecordProperty("tear_rounds", r.tears[0].rounds);
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  // By hand: what leaves is what enters, so the splitter takes F / (1 - s)
  // and sends s of it round; nothing reacts and no heat enters, so every
  // stream has the feed's composition and enthalpy.
  const double total = kFeed / (1 - kLeg);
  EXPECT_NEAR(s.Get("T1.IN_F.F"), total, 1e-8 * total);
  EXPECT_NEAR(s.Get("X1.IN_LEG.F"), kLeg * total, 1e-8 * total);
  EXPECT_NEAR(s.Get("T1.OUT_P.F"), kFeed, 1e-8 * kFeed);
  for (const char* port : {"T1.OUT_P", "X1.IN_LEG", "X1.OUT_P"}) {
    SCOPED_TRACE(port);
    EXPECT_NEAR(s.Get(std::string(port) + ".H"), s.hFeed, 1e-9);
    for (size_t i = 0; i < kNames.size(); ++i) EXPECT_NEAR(s.Get(Of(std::string(port) + ".Z", kNames[i])), kZ[i], 1e-9);
  }
  EXPECT_NEAR(s.Get("T1.T"), kFeedT, 1e-6);
  EXPECT_NEAR(s.Get("X1.P"), kFeedP, 1e-9);
}

// The walk alone, before Newton's method: its rounds take the loop to its
// balance (the torn leg starts as the fresh feed, its flow, composition
// and enthalpy, which no round keeps), so the splitter's feed starts at
// F / (1 - s) and the leg at the feed's composition.
TEST(TwoModelLoop, TheWalkGoesRoundToTheBalance) {
  Loop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.Walk());
  const double total = kFeed / (1 - kLeg);
  EXPECT_NEAR(s.Get("T1.IN_F.F"), total, 1e-5 * total);
  EXPECT_NEAR(s.Get("X1.IN_LEG.F"), kLeg * total, 1e-5 * total);
  for (size_t i = 0; i < kNames.size(); ++i) EXPECT_NEAR(s.Get(Of("X1.IN_LEG.Z", kNames[i])), kZ[i], 1e-5);
  EXPECT_NEAR(s.Get("X1.IN_LEG.H"), s.hFeed, 1e-5);
}

// The reactor with a recycle of tests/support/reactor_loop.h: a tee
// mixer, a sump that reacts, an exchanger side, a flash drum and a tee
// splitter whose leg goes back to the mixer through a pump's curve.
using reactor_loop::kCoolerDuty;
using reactor_loop::kFresh;
using reactor_loop::kFreshFlow;
using reactor_loop::kFreshP;
using reactor_loop::kPumpFlow;
using reactor_loop::kPumpP;
using reactor_loop::kRateConstant;
using reactor_loop::kRecycled;
using reactor_loop::kSumpDuty;
const std::vector<const char*>& kReacting = reactor_loop::kNames;

struct ReactorLoop : plant_test::Plant {
  ReactorLoop() : Plant(kReacting) {}
  double hFresh = 0.0;

  void Make(double flow = kFreshFlow) {
    hFresh = pkg.LiquidEnthalpy(reactor_loop::kFreshT, kFresh).v;
    const std::string error = reactor_loop::Make(fs, 1, flow);
    ASSERT_TRUE(error.empty()) << error;
  }
};

// The hand values of the loop's answer at fresh feed `flow`.
void ExpectTheLoopsAnswer(ReactorLoop& s, double flow) {
  const size_t n = kReacting.size();
  auto at = [&](const std::string& member) {
    std::vector<double> v;
    for (const char* c : kReacting) v.push_back(s.Get(Of(member, c)));
    return v;
  };
  // The purge: its share of what the drum's liquid brings the splitter,
  // the rest round the loop, both of the liquid's composition.
  const double liquid = s.Get("T1.IN_F.F"), purge = s.Get("T1.OUT_P.F");
  EXPECT_NEAR(purge, (1 - kRecycled) * liquid, 1e-9 * liquid);
  EXPECT_NEAR(s.Get("X1.IN_LEG.F"), kRecycled * liquid, 1e-9 * liquid);
  const std::vector<double> xPurge = at("T1.OUT_P.Z"), xDrum = at("D1.X");
  for (size_t i = 0; i < n; ++i) EXPECT_NEAR(xPurge[i], xDrum[i], 1e-9) << kReacting[i];
  // The rate law: first order in benzene's molarity over the reactive
  // holdup's volume, k x_B rho_L (MLR / rho_L) kmol/s, 3600 s an hour;
  // methanol goes with benzene, toluene and water come of them.
  const double consumed = 3600.0 * kRateConstant * s.Get(Of("R1.X", "BENZENE")) * s.Get("R1.MLR");
  EXPECT_GT(consumed, 1.0);
  const double coef[4] = {-1.0, -1.0, 1.0, 1.0};
  const std::vector<double> rate = at("R1.RATE");
  for (size_t i = 0; i < n; ++i) EXPECT_NEAR(rate[i], coef[i] * consumed, 1e-8 * consumed) << kReacting[i];
  // The plant's component balances: the fresh feed and what the reaction
  // makes leave as the sump's vapour, the drum's vapour and the purge.
  const double vSump = s.Get("R1.VAPOUT.F"), vDrum = s.Get("D1.VAPOUT.F");
  const std::vector<double> ySump = at("R1.Y"), yDrum = at("D1.Y");
  for (size_t i = 0; i < n; ++i)
    EXPECT_NEAR(flow * kFresh[i] + coef[i] * consumed, vSump * ySump[i] + vDrum * yDrum[i] + purge * xPurge[i],
                1e-8 * flow)
        << kReacting[i];
  // The heat balance, by the package's enthalpies of what leaves at its
  // temperature and composition: the sump's duty in, the cooler's out
  // (the pump's work does not reach the stream it reads).
  const double hOut = vSump * s.pkg.VapourEnthalpy(s.Get("R1.T"), ySump).v +
                      vDrum * s.pkg.VapourEnthalpy(s.Get("D1.T"), yDrum).v +
                      purge * s.pkg.LiquidEnthalpy(s.Get("T1.T"), xPurge).v;
  EXPECT_NEAR(flow * s.hFresh + kSumpDuty - kCoolerDuty, hOut, 1e-7 * flow);
  // The cooler takes its duty off the draw's enthalpy; the pump lifts the
  // recycle to its curve's pressure at the leg's mass flow, above the
  // fresh feed's, so the mixer is at the fresh feed's pressure.
  const double draw = s.Get("H1.IN_F_F");
  EXPECT_NEAR(s.Get("H1.H"), s.Get("H1.IN_F_H") - kCoolerDuty / draw, 1e-9);
  const double mass = s.Get("X1.IN_LEG.F") * s.Get("T1.MWL");
  const int k = mass <= kPumpFlow[1] ? 0 : 1;
  EXPECT_NEAR(s.Get("X1.IN_LEG.P"),
              kPumpP[k] + (kPumpP[k + 1] - kPumpP[k]) * (mass - kPumpFlow[k]) / (kPumpFlow[k + 1] - kPumpFlow[k]), 1e-8);
  EXPECT_NEAR(s.Get("X1.P"), kFreshP, 1e-9);
  EXPECT_GT(vSump, 0.0);
  EXPECT_GT(vDrum, 0.0);
}

// From the defaults at the design feed and at 80 to 120 % of it.
class ReactorLoopFromDefaults : public ::testing::TestWithParam<double> {};
TEST_P(ReactorLoopFromDefaults, Solves) {
  ReactorLoop s;
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam() * kFreshFlow));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // One loop, with two ways round: the recycle's stream and the pump's
  // pressure into the mixer, torn together (the fewest values torn).
  ASSERT_EQ(r.tears.size(), 1u);
  EXPECT_EQ(r.tears[0].streams, (std::vector<std::string>{"T1 -> X1", "PC -> X1"}));
  // The rounds settle, or end at their limit (50) on the way there: once
  // a step of Wegstein's is taken back they go on by direct substitution,
  // each taking off about a fifth of what is left (the purge's share), and
  // at the design feed and above the last one still moved the values by
  // 1e-6 to 1e-5 of themselves (the tolerance is 1e-6).
  EXPECT_TRUE(r.tears[0].outcome == zek::TearOutcome::Settled ||
              (r.tears[0].outcome == zek::TearOutcome::NotSettled && r.tears[0].rounds == 50))
      << zek::TearText(r.tears[0]);
  EXPECT_LT(r.tears[0].change, 1e-4);
  EXPECT_FALSE(r.tears[0].takenBack);
  RecordProperty("tear_rounds", r.tears[0].rounds);
  RecordProperty("tear_change", std::to_string(r.tears[0].change));
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  ExpectTheLoopsAnswer(s, GetParam() * kFreshFlow);
}
INSTANTIATE_TEST_SUITE_P(Feeds, ReactorLoopFromDefaults, ::testing::Values(0.8, 0.9, 1.0, 1.1, 1.2),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "percent_" + std::to_string(static_cast<int>(std::lround(100 * i.param)));
                         });

// The walk alone: the splitter's liquid starts its molar weight from its
// properties, so the pump reads the leg's mass flow and its curve gives
// the pressure the leg enters the mixer at (before, the tee's molar
// weight kept its type's default, the pump's flow and discharge pressure
// theirs, and Newton's method took 18 to 34 iterations from the defaults
// at 80 to 120 % of the feed, 20 torn where the user names it; now 8 to
// 17, and 9).
TEST(ReactorLoop, TheWalkGivesThePumpTheLegsMassFlow) {
  ReactorLoop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.Walk());
  std::vector<double> x;
  for (const char* c : kReacting) x.push_back(s.Get(Of("T1.OUT_LEG.Z", c)));
  const double mw = s.pkg.MolarWeight(x).v, mass = s.Get("T1.OUT_LEG.F") * mw;
  EXPECT_NEAR(s.Get("T1.MWL"), mw, 1e-9 * mw);
  EXPECT_NEAR(s.Get("PC.FM_IN"), mass, 1e-9 * mass);
  ASSERT_GT(mass, 0.0);
  ASSERT_LT(mass, kPumpFlow[2]);
  const int k = mass <= kPumpFlow[1] ? 0 : 1;
  EXPECT_NEAR(s.Get("PC.P"),
              kPumpP[k] + (kPumpP[k + 1] - kPumpP[k]) * (mass - kPumpFlow[k]) / (kPumpFlow[k + 1] - kPumpFlow[k]), 1e-9);
}

// A run from the steady state: the fresh feed steps up by 10 %, or the
// sump's duty falls by 30 %, at the run's first instant, and the loop
// settles at the steady state of the new feed or duty, solved apart from
// the defaults (the sump holds about a minute of what passes it, and the
// loop's composition follows the purge within some minutes; three hours
// are many times the slowest of its motions).  More feed for the same
// duties: a cooler sump, more purged; less duty: less vapour off the
// sump.
class ReactorLoopRun : public ::testing::TestWithParam<plant_test::Step> {};
TEST_P(ReactorLoopRun, AStepSettlesAtTheNewSteadyState) {
  const plant_test::Step& c = GetParam();
  const double flow = c.duty ? kFreshFlow : 1.1 * kFreshFlow, duty = c.duty ? 0.7 * kSumpDuty : kSumpDuty;
  ReactorLoop after;
  ASSERT_NO_FATAL_FAILURE(after.Make(flow));
  ASSERT_NO_FATAL_FAILURE(after.Fix("R1.QR", duty));
  ASSERT_TRUE(after.Solve().ok);
  ReactorLoop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double purged = s.Get("T1.OUT_P.F"), sumpT = s.Get("R1.T"), boiled = s.Get("R1.VAPOUT.F");
  if (c.duty)
    ASSERT_NO_FATAL_FAILURE(s.Set("R1.QR", KRValue(duty)));
  else
    ASSERT_NO_FATAL_FAILURE(s.Set("X1.IN_F.F", KRValue(flow)));
  ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
  RecordProperty("steps", run.Report().steps);
  for (const std::string& path : {std::string("R1.T"), std::string("D1.T"), std::string("R1.VAPOUT.F"),
                                  std::string("D1.VAPOUT.F"), std::string("T1.OUT_P.F"), std::string("X1.IN_LEG.F"),
                                  std::string("X1.IN_LEG.P"), Of("R1.X", "BENZENE"), Of("R1.RATE", "TOLUENE"),
                                  Of("T1.OUT_P.Z", "WATER")})
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  if (c.duty) {
    EXPECT_LT(s.Get("R1.VAPOUT.F"), boiled);
  } else {
    EXPECT_GT(s.Get("T1.OUT_P.F"), purged);
    EXPECT_LT(s.Get("R1.T"), sumpT);
  }
}
INSTANTIATE_TEST_SUITE_P(Steps, ReactorLoopRun, ::testing::ValuesIn(plant_test::Steps()), plant_test::StepName);

// The same loop torn where the user names it: at the cooler's outlet into
// the drum (its signals), which cuts both ways round.  The torn feed
// connection starts as the loop's fresh feed (its flow, composition and
// enthalpy); the rounds go on by direct substitution at the purge's rate,
// as from the designer's tears above, and end settled or at their limit
// (50) with the last round moving the values by about 1e-6 of themselves.
TEST(ReactorLoop, SolvesFromItsDefaultsTornWhereTheUserNamesIt) {
  ReactorLoop s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  s.fs.Tear("H1", "D1");
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.tears.size(), 1u);
  EXPECT_EQ(r.tears[0].streams, std::vector<std::string>{"H1 -> D1"});
  EXPECT_TRUE(r.tears[0].outcome == zek::TearOutcome::Settled ||
              (r.tears[0].outcome == zek::TearOutcome::NotSettled && r.tears[0].rounds == 50))
      << zek::TearText(r.tears[0]);
  EXPECT_LT(r.tears[0].change, 1e-4);
  EXPECT_FALSE(r.tears[0].takenBack);
  RecordProperty("tear_rounds", r.tears[0].rounds);
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  const double liquid = s.Get("T1.IN_F.F");
  EXPECT_NEAR(s.Get("T1.OUT_P.F"), (1 - kRecycled) * liquid, 1e-9 * liquid);
}

}  // namespace
