// Given values that change during a run by the integrator's schedule: a
// holder fed FIN and drained at a fixed FOUT, whose holdup's change is the
// integral of FIN - FOUT.  The feed is stepped and ramped; a ramp is
// linear, so the integral is a sum of trapezoids, exact, and so is the
// holdup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"

// M' = NET, NET = FIN - FOUT; FIN cannot be negative.
class ZQ_SCHEDTANK : public ZQ_Frame<ZQ_SCHEDTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SCHEDTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SCHEDTANK\t2006.5"; }
  ZQ_REALVARIABLE M, NET, FIN, FOUT;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(NET, "NET", nullptr);
    r(FIN, "FIN", nullptr);
    r(FOUT, "FOUT", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, M.SPEC(), ZQ_Initial);
    a(2, M, 10.0);
    a(3, FIN.SPEC(), ZQ_Fixed);
    a(4, FIN, 2.0);
    a(5, FIN.LOWER(), 0.0);
    a(6, FOUT.SPEC(), ZQ_Fixed);
    a(7, FOUT, 1.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_SCHEDTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("balance", M.DERIVATIVE() == NET);
    m.eq("net", NET == FIN - FOUT);
  });
}
VR_DEFINE_EQUATIONS(ZQ_SCHEDTANK)
VR_MODEL_EXPORTS(SCHEDTANK)

namespace {

constexpr double kTankM0 = 10.0, kTankFin0 = 2.0, kTankFout = 1.0;

// The schedule's tank, named `name`, added to `fs` (null where it cannot be).
ZQ_SCHEDTANK* AddTank(zek::Flowsheet& fs, const char* name = "T") {
  return vandor_test::AddModel<ZQ_SCHEDTANK>(fs, "SCHEDTANK", SCHEDTANKFactory, name);
}
// The tolerances of the runs checked against the hand to 1e-6.
zek::IntegrationOptions TightRun() {
  zek::IntegrationOptions o;
  o.relTol = 1e-8;
  o.absTol = 1e-10;
  return o;
}

// The schedule: steps and ramps of FIN, one ramp across output times, a
// step at an output time, a ramp that begins where a step is taken.
struct FeedChange {
  bool ramp;
  double t0, t1, value;
};
const std::vector<FeedChange> kFeedSchedule = {{false, 0.25, 0.25, 3.0}, {true, 0.5, 1.5, 0.5}, {false, 2.0, 2.0, 1.5},
                                       {true, 2.0, 2.7, 4.0},     {false, 3.1, 3.1, 0.0}};
const std::vector<double> kScheduleOutputs = {0.4, 1.0, 1.2, 2.0, 3.0, 3.5};

// FIN by hand as pieces of lines, each [a, b] from fa to fb.
struct FeedPiece {
  double a, b, fa, fb;
};
std::vector<FeedPiece> FeedPieces(double end) {
  std::vector<FeedPiece> p;
  double t = 0.0, f = kTankFin0;
  auto to = [&](double b, double fb) {
    p.push_back({t, b, f, fb});
    t = b;
    f = fb;
  };
  to(0.25, 2.0);
  f = 3.0;
  to(0.5, 3.0);
  to(1.5, 0.5);
  to(2.0, 0.5);
  f = 1.5;
  to(2.7, 4.0);
  to(3.1, 4.0);
  f = 0.0;
  to(end, 0.0);
  return p;
}

// FIN at t (right limit at a step) and the holdup there.
double FeedAt(double t, const std::vector<FeedPiece>& p) {
  for (auto it = p.rbegin(); it != p.rend(); ++it)
    if (t >= it->a) return it->b > it->a ? it->fa + (it->fb - it->fa) * (t - it->a) / (it->b - it->a) : it->fa;
  return kTankFin0;
}
double HoldupAt(double t, const std::vector<FeedPiece>& p) {
  double m = kTankM0 - kTankFout * t;
  for (const FeedPiece& q : p) {
    if (t <= q.a) break;
    const double b = std::min(t, q.b);
    m += 0.5 * (q.fa + FeedAt(b, {q})) * (b - q.a);
  }
  return m;
}

bool ScheduleFeed(zek::Integrator& run) {
  for (const FeedChange& c : kFeedSchedule)
    if (!(c.ramp ? run.Ramp("T.FIN", c.t0, c.t1, c.value) : run.Schedule("T.FIN", c.t0, c.value))) return false;
  return true;
}

struct ScheduleCase {
  zek::IntegrationOptions::Method method;
  double relTol;
};

class IntegratorSchedule : public ::testing::TestWithParam<ScheduleCase> {};

// The run stops at every breakpoint (the recorded times hold each, a step
// on both sides), FIN follows the schedule at every point, NET with it,
// and the holdup is the integral to within the tolerance.
TEST_P(IntegratorSchedule, FollowsStepsAndRampsOfTheFeed) {
  const ScheduleCase& c = GetParam();
  zek::Flowsheet fs;
  auto* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  zek::IntegrationOptions o;
  o.method = c.method;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  // The fixed steps land on every breakpoint; backward Euler is exact
  // where the rate is constant over a step, not on a ramp.
  const bool fixed = c.method == zek::IntegrationOptions::Method::FixedEuler;
  o.step = 0.05;
  zek::Integrator run(fs, o);
  for (const char* path : {"T.FIN", "T.NET", "T.M"}) ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_TRUE(ScheduleFeed(run)) << run.Report().message;
  const std::vector<FeedPiece> p = FeedPieces(kScheduleOutputs.back());
  for (double t : kScheduleOutputs) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    EXPECT_EQ(run.Time(), t);
    if (!fixed) {
      EXPECT_NEAR(tank->M.v(), HoldupAt(t, p), 10 * c.relTol * kTankM0) << t;
    }
  }
  const std::vector<double>& times = run.Times();
  const std::vector<double>& fin = run.Series(0);
  const std::vector<double>& net = run.Series(1);
  const std::vector<double>& m = run.Series(2);
  for (const FeedChange& s : kFeedSchedule)
    for (double b : {s.t0, s.t1}) {
      const auto n = std::count(times.begin(), times.end(), b);
      // The variable-step method restarts at each: a point on either side.
      EXPECT_GE(n, fixed ? 1 : 2) << "breakpoint " << b;
    }
  // An output time within a ramp is no breakpoint: the run goes on from it
  // without a restart (no point alongside), the ramp no staircase.
  for (double t : {1.0, 1.2}) EXPECT_EQ(std::count(times.begin(), times.end(), t), 1) << t;
  for (size_t k = 0; k < times.size(); ++k) {
    const double t = times[k];
    // At a step the first point has the value before it, a point alongside
    // it (the restart's) the value after.
    const bool after = k > 0 && times[k - 1] == t;
    const double f = after ? FeedAt(t, p) : FeedAt(std::nextafter(t, 0.0), p);
    EXPECT_NEAR(fin[k], f, 1e-10) << t;  // a stretch's end within 1e-12 of t counts as t
    EXPECT_NEAR(net[k], fin[k] - kTankFout, 1e-9) << t;
    if (!fixed || t < 0.5) {
      EXPECT_NEAR(m[k], HoldupAt(t, p), 10 * c.relTol * kTankM0 + 1e-9) << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, IntegratorSchedule,
                         ::testing::Values(ScheduleCase{zek::IntegrationOptions::Method::Bdf, 1e-4},
                                           ScheduleCase{zek::IntegrationOptions::Method::Bdf, 1e-6},
                                           ScheduleCase{zek::IntegrationOptions::Method::Bdf, 1e-8},
                                           ScheduleCase{zek::IntegrationOptions::Method::FixedEuler, 1e-8}),
                         [](const auto& info) {
                           const bool fixed = info.param.method == zek::IntegrationOptions::Method::FixedEuler;
                           return std::string(fixed ? "euler" : "bdf") + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(info.param.relTol))));
                         });

// A ramp cleared half-way leaves the feed where the ramp had brought it:
// FIN = 2 + t up to t = 1, then 3; with FOUT = 1, M(1) = 10 + 1.5 and
// M(2) = M(1) + 2.
TEST(IntegratorSchedule, ARampClearedHalfWayHoldsItsValue) {
  zek::Flowsheet fs;
  auto* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  const zek::IntegrationOptions o = TightRun();
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.Ramp("T.FIN", 0.0, 2.0, 4.0)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_NEAR(tank->FIN.v(), 3.0, 1e-10);
  EXPECT_NEAR(tank->M.v(), 11.5, 1e-6);
  run.ClearSchedule();
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  EXPECT_NEAR(tank->FIN.v(), 3.0, 1e-10);
  EXPECT_NEAR(tank->NET.v(), 2.0, 1e-9);
  EXPECT_NEAR(tank->M.v(), 13.5, 1e-6);
}

// Changes between calls that a run cannot take, each named at the next
// call with no step taken.  A value set at a path the flowsheet does not
// hold (a model's name mistyped) is kept for a build, which a run under
// way never makes: refused once and dropped, the run goes on as it was
// once told, its feed standing.  A change only a build takes up (the feed
// freed and the net flow given in its place, a second tank added) leaves
// the run on the structure it started on: refused at every call, and a
// new run takes it from where the first left the holdup (NET = 0.5 fills
// it by half as much as before).
struct BetweenCalls {
  const char* name;
  std::function<bool(zek::Flowsheet&)> change;
  std::string says;
  bool persists;     // refused at every call until a new run
  double net;        // the holdup's rate after it, by hand
};
void PrintTo(const BetweenCalls& c, std::ostream* os) { *os << c.name; }
class IntegratorBetweenCalls : public ::testing::TestWithParam<BetweenCalls> {};
TEST_P(IntegratorBetweenCalls, IsRefusedByNameBeforeAnyStep) {
  const BetweenCalls& c = GetParam();
  zek::Flowsheet fs;
  auto* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  const zek::IntegrationOptions o = TightRun();
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  const int steps = run.Report().steps;
  ASSERT_TRUE(c.change(fs)) << fs.Error();
  const double left = kTankM0 + kTankFin0 - kTankFout;
  for (int call = 0; call < (c.persists ? 2 : 1); ++call) {
    EXPECT_FALSE(run.IntegrateTo(2.0));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(run.Report().steps, steps);
    EXPECT_EQ(run.Time(), 1.0);
    EXPECT_NEAR(tank->M.v(), left, 1e-6);
  }
  zek::Integrator again(fs, o);
  zek::Integrator& on = c.persists ? again : run;
  ASSERT_TRUE(on.IntegrateTo(c.persists ? 1.0 : 2.0)) << on.Report().Summary();
  EXPECT_NEAR(tank->M.v(), left + c.net, 1e-6);
}
INSTANTIATE_TEST_SUITE_P(
    Changes, IntegratorBetweenCalls,
    ::testing::Values(
        BetweenCalls{"a_value_where_no_model_holds_it",
                     [](zek::Flowsheet& fs) { return fs.SetValue("TANK.FIN", KRValue(5.0)); },
                     "values set since the last output time at paths the run does not hold (TANK.FIN)", false,
                     kTankFin0 - kTankFout},
        BetweenCalls{"specifications",
                     [](zek::Flowsheet& fs) {
                       return fs.SetSpec("T.FIN", ZQ_Free) && fs.SetSpec("T.NET", ZQ_Fixed) &&
                              fs.SetValue("T.NET", KRValue(0.5));
                     },
                     "the flowsheet changed since the run started in what only a build takes up (the "
                     "specification of T.FIN, the specification of T.NET)",
                     true, 0.5},
        BetweenCalls{"a_model_added",
                     [](zek::Flowsheet& fs) {
                       return AddTank(fs, "T2") != nullptr;
                     },
                     "the flowsheet changed since the run started in what only a build takes up (the model T2 added)",
                     true, kTankFin0 - kTankFout}),
    [](const auto& info) { return std::string(info.param.name); });

// What the schedule refuses, by path, before anything runs.
struct RefusedSchedule {
  const char* name;
  std::string path;
  bool ramp;
  double t0, t1, value;
  const char* says;
};
void PrintTo(const RefusedSchedule& c, std::ostream* os) { *os << c.name; }

class IntegratorScheduleRefuses : public ::testing::TestWithParam<RefusedSchedule> {};

TEST_P(IntegratorScheduleRefuses, NamesThePath) {
  const RefusedSchedule& c = GetParam();
  zek::Flowsheet fs;
  ASSERT_NE(AddTank(fs), nullptr);
  zek::Integrator run(fs);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_TRUE(run.Ramp("T.FIN", 2.0, 3.0, 1.0)) << run.Report().message;
  EXPECT_FALSE(c.ramp ? run.Ramp(c.path, c.t0, c.t1, c.value) : run.Schedule(c.path, c.t0, c.value));
  const std::string& m = run.Report().message;
  EXPECT_NE(m.find(c.path), std::string::npos) << m;
  EXPECT_NE(m.find(c.says), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IntegratorScheduleRefuses,
    ::testing::Values(RefusedSchedule{"no_member", "T.NOPE", false, 1.5, 1.5, 1.0, "no variable there"},
                      RefusedSchedule{"an_unknown", "T.NET", false, 1.5, 1.5, 1.0, "not a given variable"},
                      RefusedSchedule{"a_state", "T.M", true, 1.5, 2.0, 1.0, "not a given variable"},
                      RefusedSchedule{"in_the_past", "T.FIN", false, 0.5, 0.5, 1.0, "already at t = 1"},
                      RefusedSchedule{"ramp_back", "T.FOUT", true, 1.5, 1.5, 1.0, "not after its start"},
                      RefusedSchedule{"step_within_a_ramp", "T.FIN", false, 2.5, 2.5, 1.0, "overlap"},
                      RefusedSchedule{"ramps_overlapping", "T.FIN", true, 1.5, 2.5, 1.0, "overlap"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scheduled value that cannot be is refused by path at its breakpoint,
// before any step is taken from it; a ramp's end value before the ramp
// begins, so the run never passes a value that cannot be.
struct BadScheduledValue {
  const char* name;
  bool ramp;
  double value;
};
void PrintTo(const BadScheduledValue& c, std::ostream* os) { *os << c.name; }

class IntegratorScheduleBadValue : public ::testing::TestWithParam<BadScheduledValue> {};

TEST_P(IntegratorScheduleBadValue, StopsWhereItWouldBeTaken) {
  const BadScheduledValue& c = GetParam();
  zek::Flowsheet fs;
  auto* tank = AddTank(fs);
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs);
  ASSERT_TRUE(c.ramp ? run.Ramp("T.FIN", 1.0, 2.0, c.value) : run.Schedule("T.FIN", 1.0, c.value));
  EXPECT_FALSE(run.IntegrateTo(3.0));
  const std::string& m = run.Report().message;
  // Named once.
  const size_t at = m.find("T.FIN = ");
  EXPECT_NE(at, std::string::npos) << m;
  EXPECT_EQ(m.find("T.FIN = ", at + 1), std::string::npos) << m;
  EXPECT_EQ(run.Time(), 1.0);
  EXPECT_EQ(run.Report().time, 1.0);
  // The holdup as the run left it at t = 1, the feed as given before the
  // ramp (a step's value stands as set, refused).
  EXPECT_NEAR(tank->M.v(), kTankM0 + (kTankFin0 - kTankFout), 1e-6);
  if (c.ramp) {
    EXPECT_EQ(tank->FIN.v(), kTankFin0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, IntegratorScheduleBadValue,
                         ::testing::Values(BadScheduledValue{"ramp_to_a_negative_feed", true, -1.0},
                                           BadScheduledValue{"ramp_to_an_undefined_feed", true, NAN},
                                           BadScheduledValue{"step_to_a_negative_feed", false, -1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
