// A steady solve made on the flowsheet of a run under way, between two
// calls: the run goes on from the steady answer, restarted consistent
// there; where the solve built the flowsheet anew for a change only a
// build takes up, the run is refused by name at every call until a new
// run starts on the flowsheet as built; where it failed, the run goes on
// from the point it held before it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"

// A holder fed FIN(k) over its feeds and drained in proportion to its
// holdup: M' = sum FIN - FOUT, FOUT = K M.  From M0 it settles to
// Mss = sum FIN / K along M(t) = Mss + (M0 - Mss) exp(-K t).
class ZQ_FEEDTANK : public ZQ_Frame<ZQ_FEEDTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_FEEDTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FEEDTANK\t2006.5"; }
  ZQ_STRINGSET FEEDS;
  ZQ_ARRAY_S<ZQ_REALVARIABLE, ZQ_REALVARIABLE> FIN;
  ZQ_REALVARIABLE M, FOUT;
  ZQ_REALPARAMETER K;
  template <class R>
  void members(R& r) {
    r(FEEDS, "FEEDS", nullptr);
    r(FIN, "FIN", nullptr);
    r(M, "M", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(K, "K", nullptr);
  }
  void dims() { (*FIN).SetDim(FEEDS); }
  template <class As>
  void assignments(As& a) {
    a(1, FEEDS, "A\"B\"");
    for (ZQ_StringSetIter k(FEEDS); k.Next();) {
      a(2, FIN(k.v()).SPEC(), ZQ_Fixed);
      a(3, FIN(k.v()), 1.0);
    }
    a(4, M.SPEC(), ZQ_Initial);
    a(5, M, 10.0);
    a(6, K, 0.5);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_FEEDTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("balance", M.DERIVATIVE() == sum(FEEDS, [&](const char* k) { return term(FIN(k)); }) - FOUT);
    m.eq("drain", FOUT == K * M);
  });
}
VR_DEFINE_EQUATIONS(ZQ_FEEDTANK)
VR_MODEL_EXPORTS(FEEDTANK)

namespace {

constexpr double kM0 = 10.0, kFeed = 1.0, kK = 0.5;

ZQ_FEEDTANK* AddTank(zek::Flowsheet& fs, const char* name = "T") {
  return vandor_test::AddModel<ZQ_FEEDTANK>(fs, "FEEDTANK", FEEDTANKFactory, name);
}
// The holdup at t from m0, by hand.
double Holdup(double m0, double mss, double k, double t) { return mss + (m0 - mss) * std::exp(-k * t); }

struct SteadyBetween {
  const char* name;
  zek::IntegrationOptions::Method method;
  std::function<bool(zek::Flowsheet&)> change;  // before the steady solve
  double steady;        // T.M of the steady answer, by hand; NaN: the solve has none
  double k;             // T.K from then on
  std::string refused;  // what the run's next calls say; empty: it goes on
};
void PrintTo(const SteadyBetween& c, std::ostream* os) { *os << c.name; }

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
const std::string kBuiltAnew =
    "a steady solve built the flowsheet anew since the run started, taking up what only a build takes up (";
const std::string kStartAnew = "start a new run (Start), which starts on the flowsheet as built";

class IntegratorSteadyBetweenCalls : public ::testing::TestWithParam<SteadyBetween> {};

// Run to t = 1, a change, a steady solve, then on to t = 2 and 3.  Where
// the run goes on, it does so from the steady answer, which holds: the
// holdup stays at Mss, each point recorded after the solve there and the
// point before it the run's own.  Where it is refused, no step is taken,
// the flowsheet holds the steady answer as the solve left it, and a new
// run from M = 10 follows the new structure's hand curve.
TEST_P(IntegratorSteadyBetweenCalls, GoesOnFromTheSteadyAnswerOrIsRefusedByName) {
  const SteadyBetween& c = GetParam();
  zek::Flowsheet fs;
  ZQ_FEEDTANK* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  zek::IntegrationOptions o;
  o.relTol = 1e-8;
  o.absTol = 1e-10;
  o.method = c.method;
  const bool fixed = c.method == zek::IntegrationOptions::Method::FixedEuler;
  if (fixed) o.step = 1e-3;
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.Record("T.M")) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  const double m1 = tank->M.v();
  // The fixed step's own error over the span is of its step's order.
  EXPECT_NEAR(m1, Holdup(kM0, 2.0 * kFeed / kK, kK, 1.0), fixed ? 2e-3 : 1e-6);
  const int steps = run.Report().steps;
  const size_t recorded = run.Times().size();

  ASSERT_TRUE(c.change(fs)) << fs.Error();
  const zek::SolveResult steady = zek::SolveSteadyState(fs);
  if (std::isnan(c.steady)) {
    EXPECT_FALSE(steady.ok);
  } else {
    ASSERT_TRUE(steady.ok) << steady.message;
    EXPECT_NEAR(tank->M.v(), c.steady, 1e-9);
    EXPECT_NEAR(tank->FOUT.v(), c.k * c.steady, 1e-9);
  }
  const double left = tank->M.v();

  if (c.refused.empty()) {
    for (double t : {2.0, 3.0}) {
      ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
      EXPECT_NEAR(tank->M.v(), c.steady, 1e-7) << "t = " << t;
      EXPECT_NEAR(tank->FOUT.v(), c.k * c.steady, 1e-7) << "t = " << t;
    }
    const std::vector<double>& times = run.Times();
    const std::vector<double>& m = run.Series(0);
    ASSERT_GT(times.size(), recorded);
    EXPECT_EQ(times[recorded - 1], 1.0);
    EXPECT_EQ(m[recorded - 1], m1);
    for (size_t k = recorded; k < times.size(); ++k)
      EXPECT_NEAR(m[k], c.steady, 1e-7) << "t = " << times[k];
    return;
  }
  for (int call = 0; call < 2; ++call) {
    EXPECT_FALSE(run.IntegrateTo(2.0));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find(c.refused), std::string::npos) << said;
    EXPECT_NE(said.find(kStartAnew), std::string::npos) << said;
    EXPECT_EQ(run.Report().steps, steps);
    EXPECT_EQ(run.Time(), 1.0);
    EXPECT_EQ(run.Times().size(), recorded);
    EXPECT_EQ(tank->M.v(), left);
  }
  if (std::isnan(c.steady)) return;
  // A new run on the flowsheet as built, from M = 10 again.
  ASSERT_TRUE(fs.SetValue("T.M", KRValue(kM0))) << fs.Error();
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_NEAR(tank->M.v(), Holdup(kM0, c.steady, c.k, 1.0), 1e-6);
}

const SteadyBetween kSteadyBetween[] = {
    {"nothing_changed", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     2.0 * kFeed / kK, kK, ""},
    {"nothing_changed_fixed_step", zek::IntegrationOptions::Method::FixedEuler, [](zek::Flowsheet&) { return true; },
     2.0 * kFeed / kK, kK, ""},
    // A real parameter the run takes as it stands: the solve builds, and
    // the build takes up nothing the run does not hold.
    {"a_real_parameter", zek::IntegrationOptions::Method::Bdf,
     [](zek::Flowsheet& fs) { return fs.SetValue("T.K", KRValue(0.25)); }, 2.0 * kFeed / 0.25, 0.25, ""},
    // The build takes FIN("B") away, a given value the run's rows read.
    {"a_feed_removed", zek::IntegrationOptions::Method::Bdf,
     [](zek::Flowsheet& fs) { return fs.SetValue("T.FEEDS", KRValue("A\"")); }, kFeed / kK, kK,
     kBuiltAnew + "T.FEEDS)"},
    {"a_model_added", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet& fs) { return AddTank(fs, "T2") != nullptr; },
     2.0 * kFeed / kK, kK, kBuiltAnew + "the model T2 added)"},
    // A feed freed leaves the steady solve one given value short: it
    // fails, and built the flowsheet anew all the same.
    {"a_specification_changed", zek::IntegrationOptions::Method::Bdf,
     [](zek::Flowsheet& fs) { return fs.SetSpec("T.FIN(\"A\")", ZQ_Free); }, kNone, kK,
     kBuiltAnew + "the specification of T.FIN(\"A\"))"},
};
INSTANTIATE_TEST_SUITE_P(Changes, IntegratorSteadyBetweenCalls, ::testing::ValuesIn(kSteadyBetween),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever builds the flowsheet anew for a change only a build takes up
// while a run is under way (the feed FIN("B") taken away, a recorded
// value the run's rows read) is named by the run's next calls, each
// refused before it reads anything of the structure it held.  A series
// asked for then begins at the next run's start: no point of it is taken
// from the structure the build replaced.
struct BuiltBy {
  const char* name;
  std::function<bool(zek::Flowsheet&, zek::Integrator&)> build;
  const char* by;
};
void PrintTo(const BuiltBy& c, std::ostream* os) { *os << c.name; }
class IntegratorBuiltAnew : public ::testing::TestWithParam<BuiltBy> {};
TEST_P(IntegratorBuiltAnew, IsRefusedNamingWhatBuiltIt) {
  const BuiltBy& c = GetParam();
  zek::Flowsheet fs;
  ZQ_FEEDTANK* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs);
  ASSERT_TRUE(run.Record("T.FIN(\"B\")")) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  const int steps = run.Report().steps;
  const size_t recorded = run.Times().size();
  const double m1 = tank->M.v();
  ASSERT_TRUE(fs.SetValue("T.FEEDS", KRValue("A\""))) << fs.Error();
  ASSERT_TRUE(c.build(fs, run)) << run.Report().message;
  EXPECT_FALSE(fs.NeedsBuild());
  for (int call = 0; call < 2; ++call) {
    EXPECT_FALSE(run.IntegrateTo(2.0));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find(std::string(c.by) +
                        " built the flowsheet anew since the run started, taking up what only a build takes up "
                        "(T.FEEDS)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(kStartAnew), std::string::npos) << said;
    EXPECT_EQ(run.Report().steps, steps);
    EXPECT_EQ(run.Time(), 1.0);
    EXPECT_EQ(run.Times().size(), recorded);
    EXPECT_EQ(tank->M.v(), m1);
  }
}
INSTANTIATE_TEST_SUITE_P(
    By, IntegratorBuiltAnew,
    ::testing::Values(
        BuiltBy{"a_count_of_the_degrees_of_freedom",
                [](zek::Flowsheet& fs, zek::Integrator&) { return zek::DegreesOfFreedom(fs).error.empty(); },
                "a count of the degrees of freedom"},
        BuiltBy{"a_series_asked_for", [](zek::Flowsheet&, zek::Integrator& run) { return run.Record("T.FOUT"); },
                "a series asked for"},
        BuiltBy{"a_step_scheduled",
                [](zek::Flowsheet&, zek::Integrator& run) { return run.Schedule("T.FIN(\"A\")", 1.5, 2.0); },
                "a step scheduled"},
        BuiltBy{"another_runs_start",
                [](zek::Flowsheet& fs, zek::Integrator&) {
                  zek::Integrator other(fs);
                  return other.Start();
                },
                "another run's start"},
        BuiltBy{"the_caller", [](zek::Flowsheet& fs, zek::Integrator&) { return fs.Build().ok; }, "Flowsheet::Build"}),
    [](const auto& info) { return std::string(info.param.name); });

// A steady solve that fails between two calls leaves its iterate on the
// flowsheet, to be read for why, and the run goes on from the point it
// held before the solve: the feeds turned to a draw of 1 each have no
// steady holdup within its least, 0 (Mss = -4), and the solve stops at
// the bound.  What the user does then (gives the feeds back or new ones,
// sets the holdup, solves again) is taken as between any two calls; the
// iterate is not.  The holdup then follows M(t) = Mss + (M1 - Mss)
// exp(-K (t - 1)) from where the run stood (or the user put it).
struct FailedBetween {
  const char* name;
  zek::IntegrationOptions::Method method;
  // Before the failed solve, after the run's first call; false: the
  // row's own check failed.
  std::function<bool(zek::Flowsheet&)> before;
  // After it: what the user does before the run goes on.
  std::function<bool(zek::Flowsheet&)> after;
  double from;  // the holdup the run goes on from at t = 1; NaN: where it stood
  double feed;  // each feed from then on
  // Whether the run must go on as one with no solve between its calls
  // does, to the bit: nothing but the failed solve came in between.
  bool untouched;
};
void PrintTo(const FailedBetween& c, std::ostream* os) { *os << c.name; }

bool SetFeeds(zek::Flowsheet& fs, double f) {
  return fs.SetValue("T.FIN(\"A\")", KRValue(f)) && fs.SetValue("T.FIN(\"B\")", KRValue(f));
}
// The holder's least, 0, which no steady state of feeds drawn from it
// meets.
void BoundBelow(ZQ_FEEDTANK& tank) {
  ZQ_Value least(0.0, 0, ZQ_UserLevel, 0);
  tank.M.LOWER().Assign(&least);
}
// The feeds drawn from the holder: the steady solve fails at M's bound.
zek::SolveResult FailedSteadySolve(zek::Flowsheet& fs) {
  if (!SetFeeds(fs, -kFeed)) return {};
  return zek::SolveSteadyState(fs);
}

class IntegratorFailedSteadyBetweenCalls : public ::testing::TestWithParam<FailedBetween> {};

TEST_P(IntegratorFailedSteadyBetweenCalls, GoesOnFromThePointItHeld) {
  const FailedBetween& c = GetParam();
  zek::IntegrationOptions o;
  o.relTol = 1e-8;
  o.absTol = 1e-10;
  o.method = c.method;
  const bool fixed = c.method == zek::IntegrationOptions::Method::FixedEuler;
  if (fixed) o.step = 1e-3;
  zek::Flowsheet fs, twinFs;
  ZQ_FEEDTANK* tank = AddTank(fs);
  ZQ_FEEDTANK* twin = AddTank(twinFs);
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(twin, nullptr);
  BoundBelow(*tank);
  BoundBelow(*twin);
  zek::Integrator run(fs, o), twinRun(twinFs, o);
  ASSERT_TRUE(run.Record("T.M")) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_TRUE(twinRun.IntegrateTo(1.0)) << twinRun.Report().Summary();
  const double m1 = tank->M.v();
  EXPECT_NEAR(m1, Holdup(kM0, 2.0 * kFeed / kK, kK, 1.0), fixed ? 2e-3 : 1e-6);
  const size_t recorded = run.Times().size();

  ASSERT_TRUE(c.before(fs)) << fs.Error();
  const double stood = tank->M.v();
  const zek::SolveResult failed = FailedSteadySolve(fs);
  ASSERT_FALSE(failed.ok);
  // The iterate the solve left: Newton's step towards -4 held at the
  // bound, away from where the run stood.
  EXPECT_EQ(tank->M.v(), 0.0) << failed.message;
  ASSERT_TRUE(c.after(fs)) << fs.Error();

  // A series asked for now begins at the point the run stood at, not
  // at the iterate.
  ASSERT_TRUE(run.Record("T.FOUT")) << run.Report().message;
  if (std::isnan(c.from)) {
    EXPECT_EQ(tank->M.v(), stood);
    EXPECT_NEAR(run.Series(1).back(), kK * stood, 1e-9);
  }
  const double from = std::isnan(c.from) ? stood : c.from;

  const double mss = 2.0 * c.feed / kK;
  for (double t : {2.0, 3.0}) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    EXPECT_NEAR(tank->M.v(), Holdup(from, mss, kK, t - 1.0), fixed ? 2e-3 : 1e-6) << "t = " << t;
    EXPECT_NEAR(tank->FOUT.v(), kK * tank->M.v(), 1e-9) << "t = " << t;
    if (!c.untouched) continue;
    ASSERT_TRUE(twinRun.IntegrateTo(t)) << twinRun.Report().Summary();
    EXPECT_EQ(tank->M.v(), twin->M.v()) << "t = " << t;
    EXPECT_EQ(run.Report().steps, twinRun.Report().steps) << "t = " << t;
    EXPECT_EQ(run.Report().newtonIterations, twinRun.Report().newtonIterations) << "t = " << t;
  }
  const std::vector<double>& times = run.Times();
  const std::vector<double>& m = run.Series(0);
  ASSERT_GT(times.size(), recorded);
  // The point at t = 1 as the series asked for there took it again.
  EXPECT_EQ(times[recorded - 1], 1.0);
  EXPECT_NEAR(m[recorded - 1], from, 1e-9);
  if (std::isnan(c.from)) {
    EXPECT_EQ(m[recorded - 1], m1);
  }
  for (size_t k = recorded; k < times.size(); ++k)
    EXPECT_NEAR(m[k], Holdup(from, mss, kK, times[k] - 1.0), fixed ? 2e-3 : 1e-6) << "t = " << times[k];
}

const FailedBetween kFailedBetween[] = {
    {"the_feeds_given_back", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     [](zek::Flowsheet& fs) { return SetFeeds(fs, kFeed); }, kNone, kFeed, true},
    {"the_feeds_given_back_fixed_step", zek::IntegrationOptions::Method::FixedEuler,
     [](zek::Flowsheet&) { return true; }, [](zek::Flowsheet& fs) { return SetFeeds(fs, kFeed); }, kNone, kFeed,
     true},
    // The run restarts at new feeds, from its own point.
    {"new_feeds_given", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     [](zek::Flowsheet& fs) { return SetFeeds(fs, 0.5 * kFeed); }, kNone, 0.5 * kFeed, false},
    // A holdup the user sets after the solve is the user's: it stays.
    {"the_holdup_set", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     [](zek::Flowsheet& fs) { return SetFeeds(fs, kFeed) && fs.SetValue("T.M", KRValue(6.0)); }, 6.0, kFeed,
     false},
    // Two failures in a row: the point the first began from.
    {"failed_twice", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     [](zek::Flowsheet& fs) {
       return SetFeeds(fs, -2.0 * kFeed) && !zek::SolveSteadyState(fs).ok && SetFeeds(fs, kFeed);
     },
     kNone, kFeed, false},
    // A steady answer before the failure is what the failed solve began
    // from: the run goes on from it, and stays there.
    {"failed_after_a_steady_answer", zek::IntegrationOptions::Method::Bdf,
     [](zek::Flowsheet& fs) { return zek::SolveSteadyState(fs).ok; },
     [](zek::Flowsheet& fs) { return SetFeeds(fs, kFeed); }, 2.0 * kFeed / kK, kFeed, false},
    // Solved again from the iterate, to an answer: the answer is taken.
    {"solved_again_from_the_iterate", zek::IntegrationOptions::Method::Bdf, [](zek::Flowsheet&) { return true; },
     [](zek::Flowsheet& fs) { return SetFeeds(fs, kFeed) && zek::SolveSteadyState(fs).ok; }, 2.0 * kFeed / kK,
     kFeed, false},
};
INSTANTIATE_TEST_SUITE_P(FailedSolves, IntegratorFailedSteadyBetweenCalls, ::testing::ValuesIn(kFailedBetween),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed solve whose unknowns a set's change then takes away (feed B's
// cell goes with FEEDS = A at once): nothing of it is put back, and the
// run, whose structure that change replaces, is refused until a new
// start, which follows the one feed's curve from the iterate's holdup.
TEST(IntegratorFailedSteady, ForgottenWhereASetTakesItsUnknownsAway) {
  zek::IntegrationOptions o;
  o.relTol = 1e-8;
  o.absTol = 1e-10;
  zek::Flowsheet fs;
  ZQ_FEEDTANK* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  BoundBelow(*tank);
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_FALSE(FailedSteadySolve(fs).ok);
  ASSERT_TRUE(fs.SetValue("T.FEEDS", KRValue("A\""))) << fs.Error();
  ASSERT_TRUE(fs.SetValue("T.FIN(\"A\")", KRValue(kFeed))) << fs.Error();
  run.Record("T.FOUT");  // a series asked for builds the change in; the run is then refused
  EXPECT_FALSE(run.IntegrateTo(2.0));
  EXPECT_EQ(tank->M.v(), 0.0);
  zek::Integrator again(fs, o);
  ASSERT_TRUE(again.IntegrateTo(1.0)) << again.Report().Summary();
  EXPECT_NEAR(tank->M.v(), Holdup(0.0, kFeed / kK, kK, 1.0), 1e-6);
}

// Outside a run the failed solve's iterate stays on the flowsheet, for a
// diagnosis and as the start of what comes next: a run started after it
// starts its holdup there.
TEST(SteadySolveFailed, LeavesItsIterateOutsideARun) {
  zek::Flowsheet fs;
  ZQ_FEEDTANK* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  BoundBelow(*tank);
  const zek::SolveResult failed = FailedSteadySolve(fs);
  ASSERT_FALSE(failed.ok);
  EXPECT_FALSE(failed.newton.ok());
  // Newton's step towards -4, held at the bound.
  const double iterate = tank->M.v();
  EXPECT_EQ(iterate, 0.0) << failed.message;
  EXPECT_NE(failed.message.find("T.M held at its lower bound 0"), std::string::npos) << failed.message;
  ASSERT_TRUE(SetFeeds(fs, kFeed));
  // The run's start takes the holdup the solve left as its initial value.
  zek::IntegrationOptions o;
  o.relTol = 1e-8;
  o.absTol = 1e-10;
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_NEAR(tank->M.v(), Holdup(iterate, 2.0 * kFeed / kK, kK, 1.0), 1e-6);
}

}  // namespace
