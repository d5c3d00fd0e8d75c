// A column stage used as a flash drum, run in time as a user runs one:
// a packed stage with one feed, fed 100 kmol/h of benzene and
// toluene half and half at 95 °C and 1 atm, which it flashes; the vapour
// leaves at 1 atm, the liquid over the weir.  From its steady state the
// feed steps to 120 kmol/h and the run goes on to 0.2 h in steps of at
// most maxStep, output time by output time.
//
// The drum's pressure and volume are both fixed, so its vapour outflow
// follows from the holdups' rates alone (a structure of higher index than
// one), and each case must still reach its end.  What physics gives
// without the model's equations: the feed flashes at the drum's own
// temperature and pressure, so a binary's two phases keep their
// compositions and every steady flow grows with the feed; the drum's
// liquid then obeys one equation of its own, its holdup ML rising by the
// feed's liquid less what the weir passes,
//   dML/dt = (1 - phi) F - L(ML),  L = L0 ((ML / (RHOL A) - HW) / (LEVEL0 - HW))^1.5,
// with the vapour the feed's share phi F plus what the rising liquid
// pushes out of the fixed volume, V = phi F + RHOV / RHOL ((1 - phi) F - L).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr double kBefore = 100.0, kAfter = 120.0, kEnd = 0.2;
constexpr double kArea = 0.6, kWeir = 0.05;  // STAGEAREA, HT_WEIR
const std::vector<double> kOutputs = {0.001, 0.005, 0.01, 0.02, 0.05, 0.1, kEnd};

// The drum as a user sets it up: the stage's options, the
// feed's state, the outlet pressure, no liquid from above, adiabatic, the
// geometry; a start near the split.
class Drum : public property_test::Sheet {
 public:
  Drum() : Sheet("S1.") {}
  void Make() {
    ASSERT_NO_FATAL_FAILURE(Add("STAGE", "S1", property_test::ListOf(kNames)));
    ASSERT_NO_FATAL_FAILURE(Set("STAGENUMBER", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("STAGETYPE", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_TRUE(fs.ConnectStub("S1.FON", "f1")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const auto& [path, value] :
         Values{{kFeed + "F", kBefore}, {Of(kFeed + "Z", "BENZENE"), 0.5}, {Of(kFeed + "Z", "TOLUENE"), 0.5},
                {kFeed + "T", 95.0}, {kFeed + "P", 1.01325}, {kFeed + "V", 0.1}, {kFeed + "FRAC", 1.0},
                {"T_ONC(\"f1\")", 95.0}, {"P_RATON(\"f1\")", 1.0}, {"VAPOUT.P", 1.01325}, {"P_DIFF", 0.0},
                {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {Of("LIQIN.Z", "BENZENE"), 0.5}, {Of("LIQIN.Z", "TOLUENE"), 0.5},
                {"VAPIN.H", 0.0}, {Of("VAPIN.Z", "BENZENE"), 0.5}, {Of("VAPIN.Z", "TOLUENE"), 0.5}, {"DIAM", 1.0},
                {"HT", 0.6}, {"STAGEAREA", kArea}, {"L_WEIR", 0.7}, {"HT_WEIR", kWeir}, {"EFFO", 1.0}, {"QR", 0.0}})
      ASSERT_NO_FATAL_FAILURE(Fix(path, value));
    for (const auto& [path, value] :
         Values{{"T", 95.0}, {"LIQOUT.F", 62.0}, {"FV_OUT", 38.0}, {"VAPOUT.F", 38.0}, {Of("X", "BENZENE"), 0.416},
                {Of("X", "TOLUENE"), 0.584}, {Of("Y", "BENZENE"), 0.637}, {Of("Y", "TOLUENE"), 0.363},
                {"LEVEL_TRAY", 0.0625}, {"LEVEL", 0.0625}, {"VL", 0.0375}, {"QL_OUT", 6.5}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  // Made, at the steady state of the feed before the step.
  void MadeAtSteadyState() {
    ASSERT_NO_FATAL_FAILURE(Make());
    ASSERT_NO_FATAL_FAILURE(Steady(kBefore));
  }
  // The steady state for a feed of `flow`, solved as a user solves it:
  // at the feed's temperature with the duty free, then adiabatic.
  void Steady(double flow) {
    ASSERT_NO_FATAL_FAILURE(Set(kFeed + "F", KRValue(flow)));
    ASSERT_NO_FATAL_FAILURE(Fix("T", 95.0));
    ASSERT_NO_FATAL_FAILURE(Free("QR"));
    ASSERT_TRUE(Solve().ok);
    ASSERT_NO_FATAL_FAILURE(Free("T"));
    ASSERT_NO_FATAL_FAILURE(Fix("QR", 0.0));
    ASSERT_TRUE(Solve().ok);
  }
};

// A run from the steady state, at relTol `relTol`.
zek::IntegrationOptions FromSteadyState(double relTol = 1e-6) {
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  return o;
}

// The drum's liquid after the feed's step, by the reduced equation above
// (fixed-step RK4): at each time of `times`, ML and L.
struct Liquid {
  double ml, l;
};
std::vector<Liquid> ReducedRun(double phi, double l0, double level0, double rhol, const std::vector<double>& times) {
  auto outflow = [&](double ml) { return l0 * std::pow(std::max(ml / (rhol * kArea) - kWeir, 0.0) / (level0 - kWeir), 1.5); };
  auto rate = [&](double ml) { return (1.0 - phi) * kAfter - outflow(ml); };
  std::vector<Liquid> out;
  double ml = rhol * kArea * level0, t = 0.0;
  const double h = 1e-6;
  for (double to : times) {
    const int n = static_cast<int>(std::lround((to - t) / h));
    const double step = (to - t) / n;
    for (int k = 0; k < n; ++k) {
      const double k1 = rate(ml), k2 = rate(ml + 0.5 * step * k1), k3 = rate(ml + 0.5 * step * k2),
                   k4 = rate(ml + step * k3);
      ml += step / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
    }
    t = to;
    out.push_back({ml, outflow(ml)});
  }
  return out;
}

// The members the end state is compared by: the outlets, the state, the
// level and the holdups.
const std::vector<std::string> kState = {"LIQOUT.F", "VAPOUT.F", "T", "P", "LEVEL", "M", "MC(\"BENZENE\")",
                                         "MC(\"TOLUENE\")", "E", "X(\"BENZENE\")", "Y(\"BENZENE\")"};

// What enters and leaves: the outlets' flows, compositions and enthalpies,
// the heat, and the holdups they change.
const std::vector<std::string> kRecorded = {
    "LIQOUT.F", "VAPOUT.F", "LIQOUT.Z(\"BENZENE\")", "LIQOUT.Z(\"TOLUENE\")", "VAPOUT.Z(\"BENZENE\")",
    "VAPOUT.Z(\"TOLUENE\")", "LIQOUT.H", "VAPOUT.H", "Q", "QENV", "MC(\"BENZENE\")", "MC(\"TOLUENE\")", "E"};

struct Case {
  double relTol, maxStep;
};
void PrintTo(const Case& c, std::ostream* os) { *os << "relTol " << c.relTol << ", maxStep " << c.maxStep; }

class FlashDrumRun : public ::testing::TestWithParam<Case> {};

TEST_P(FlashDrumRun, FollowsTheLiquidsOwnBalanceToTheNewSteadyState) {
  const Case& c = GetParam();
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.MadeAtSteadyState());
  zek::IntegrationOptions o = FromSteadyState(c.relTol);
  o.maxStep = c.maxStep;
  zek::Integrator run(d.fs, o);
  for (const std::string& p : kRecorded) ASSERT_TRUE(run.Record("S1." + p)) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  std::vector<double> old;
  for (const std::string& p : kState) old.push_back(d.Get(p));
  const double hFeed = d.Get(kFeed + "H"), l0 = d.Get("LIQOUT.F"), level0 = d.Get("LEVEL");
  const double rhol = d.Get("RHOL"), rhov = d.Get("RHOV"), phi = d.Get("VAPOUT.F") / kBefore;
  ASSERT_NEAR(d.Get("ML"), rhol * kArea * level0, 1e-12);

  ASSERT_NO_FATAL_FAILURE(d.Set(kFeed + "F", KRValue(kAfter)));
  // The run against the reduced equation at each output time: ML within
  // the run's tolerance, L and V within what that error in ML gives
  // through the weir's slope (and V through the volume's share RHOV /
  // RHOL of it), ten times over.
  const std::vector<Liquid> reduced = ReducedRun(phi, l0, level0, rhol, kOutputs);
  for (size_t k = 0; k < kOutputs.size(); ++k) {
    const double t = kOutputs[k];
    SCOPED_TRACE("t = " + std::to_string(t));
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    const Liquid& want = reduced[k];
    const double slope = 1.5 * want.l / ((want.ml / rhol - kArea * kWeir) * rhol);  // dL/dML
    const double dml = 10.0 * (c.relTol * want.ml + o.absTol), dl = slope * dml + 10.0 * c.relTol * want.l;
    const double v = phi * kAfter + rhov / rhol * ((1.0 - phi) * kAfter - want.l);
    EXPECT_NEAR(d.Get("ML"), want.ml, dml);
    EXPECT_NEAR(d.Get("LIQOUT.F"), want.l, dl);
    EXPECT_NEAR(d.Get("VAPOUT.F"), v, rhov / rhol * dl + 10.0 * c.relTol * v);
  }
  EXPECT_NEAR(run.Times().back(), kEnd, 1e-12);
  // The feed's step restarts the run at t = 0, where the drum's outflows
  // follow only from the first step's rates: the series hold the start
  // once, not a second point there with the outflows as they stood.
  EXPECT_EQ(std::count(run.Times().begin(), run.Times().end(), 0.0), 1);

  // The balances over the run: each outlet's flow integrated over the
  // accepted steps by the trapezoidal rule, whose error is at most
  // maxStep^2 / 12 times the flow's change of slope.  The liquid's outflow
  // starts rising at the weir's slope times the liquid's gain and levels
  // off, the vapour's moves with it by RHOV / RHOL: the bound, twice over,
  // with the run's tolerance on all that passed through.
  const std::vector<double>& t = run.Times();
  auto series = [&](const std::string& p) {
    const auto at = std::find(kRecorded.begin(), kRecorded.end(), p);
    return run.Series(static_cast<int>(at - kRecorded.begin()));
  };
  auto integral = [&](const std::vector<double>& flow, const std::vector<double>& per) {
    double sum = 0.0;
    for (size_t k = 1; k < t.size(); ++k)
      sum += 0.5 * (t[k] - t[k - 1]) * (flow[k] * per[k] + flow[k - 1] * per[k - 1]);
    return sum;
  };
  const std::vector<double> L = series("LIQOUT.F"), V = series("VAPOUT.F"), ones(t.size(), 1.0);
  const double start = 1.5 * l0 / (kArea * (level0 - kWeir)) / rhol * ((1.0 - phi) * kAfter - l0);
  const double quadrature = 2.0 * c.maxStep * c.maxStep / 12.0 * start * (1.0 + rhov / rhol);
  for (const char* i : kNames) {
    SCOPED_TRACE(i);
    const double in = kAfter * 0.5 * kEnd;
    const double out = integral(L, series(Of("LIQOUT.Z", i))) + integral(V, series(Of("VAPOUT.Z", i)));
    const std::vector<double> mc = series(Of("MC", i));
    EXPECT_NEAR(in - out, mc.back() - mc.front(), quadrature + c.relTol * in);
  }
  std::vector<double> heat = series("Q");
  const std::vector<double> env = series("QENV");
  for (size_t k = 0; k < heat.size(); ++k) heat[k] += env[k];
  const double hMax = std::max(std::fabs(d.Get("HL")), std::fabs(d.Get("HV")));
  const double in = kAfter * hFeed * kEnd + integral(heat, ones);
  const double out = integral(L, series("LIQOUT.H")) + integral(V, series("VAPOUT.H"));
  const std::vector<double> e = series("E");
  EXPECT_NEAR(in - out, e.back() - e.front(), (quadrature + c.relTol * kAfter * kEnd) * hMax);

  // The compositions do not move, so the level is the drum's only motion:
  // its time constant RHOL A (LEVEL - HW) / (1.5 L), under a thousandth of
  // an hour, goes into 0.2 h more than thirty times, what is left of the
  // transient is far below any tolerance, and the end state is the new
  // steady state to within the run's own tolerance.  That steady state is
  // solved afresh on a drum of its own; it is the old one with the flows
  // 1.2 times as large.
  EXPECT_LT(30.0 * rhol * kArea * (d.Get("LEVEL") - kWeir) / (1.5 * d.Get("LIQOUT.F")), kEnd);
  Drum settled;
  ASSERT_NO_FATAL_FAILURE(settled.Make());
  ASSERT_NO_FATAL_FAILURE(settled.Steady(kAfter));
  for (size_t k = 0; k < kState.size(); ++k) {
    const std::string& p = kState[k];
    const double steady = settled.Get(p);
    EXPECT_NEAR(d.Get(p), steady, c.relTol * std::fabs(steady) + o.absTol) << p;
    const bool flow = p == "LIQOUT.F" || p == "VAPOUT.F";
    if (flow || p == "T" || p == "P" || p.rfind("X(", 0) == 0 || p.rfind("Y(", 0) == 0) {
      EXPECT_NEAR(steady, (flow ? kAfter / kBefore : 1.0) * old[k], 1e-9 * std::fabs(old[k])) << p;
    }
  }
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10})
    for (double maxStep : {1e-5, 2e-5, 5e-5}) out.push_back({relTol, maxStep});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Tolerances, FlashDrumRun, ::testing::ValuesIn(Cases()), [](const auto& info) {
  char name[64];
  std::snprintf(name, sizeof name, "relTol_%g_maxStep_%g", info.param.relTol, info.param.maxStep);
  std::string s = name;
  std::replace(s.begin(), s.end(), '-', 'm');
  std::replace(s.begin(), s.end(), '.', 'p');
  return s;
});


// A given value changed during a run, between two calls or by the
// schedule, is checked as at the start, by its path, before any step is
// taken from it: a negative or undefined feed, a
// feed at absolute zero, a drum of no area.  A value within its range (the
// feed cut to 0) runs on.  The same kinds as the end of a ramp of the
// schedule are refused where the ramp begins.
using changed_value::Change;
class FlashDrumChange : public ::testing::TestWithParam<Change> {
 protected:
  // The drum's run from its steady state to 0.01 h.
  void Run() {
    ASSERT_NO_FATAL_FAILURE(d.MadeAtSteadyState());
    run = std::make_unique<zek::Integrator>(d.fs, options);
    ASSERT_TRUE(run->Start()) << run->Report().message;
    ASSERT_TRUE(run->IntegrateTo(0.01)) << run->Report().Summary();
  }
  Drum d;
  const zek::IntegrationOptions options = FromSteadyState();
  std::unique_ptr<zek::Integrator> run;
};

TEST_P(FlashDrumChange, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Run());
  const double ml = d.Get("ML");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(d.fs, *run, options, "S1." + c.path, c.value, 0.02,
                                                                    c.unread, [&] { EXPECT_EQ(d.Get("ML"), ml); }));
}
TEST_P(FlashDrumChange, RampedToIsRefusedWhereTheRampBegins) {
  const Change& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(d.fs, *run, "S1." + c.path, c.value, 0.03, c.unread));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlashDrumChange,
                         ::testing::Values(Change{"negative_feed", kFeed + "F", -100.0},
                                           Change{"undefined_feed", kFeed + "F", NAN},
                                           Change{"feed_at_0_K", "T_ONC(\"f1\")", -273.15},
                                           Change{"no_area", "STAGEAREA", 0.0}),
                         changed_value::NameOf);

// The feed cut to 0 is within its range, but the drum's pressure and
// volume stay given: the liquid the weir still passes must be replaced by
// vapour drawn in, FV_OUT = -(RHOV / RHOL) L by the equation above.  The
// vapour cannot enter by its outlet, and the run stops at the cut naming
// it, where it went on before on steps cut down to 1e-8 h, the vapour
// taken in.
class FlashDrumFeedCut : public ::testing::TestWithParam<double> {};
TEST_P(FlashDrumFeedCut, StopsNamingTheVapourThatWouldEnter) {
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.MadeAtSteadyState());
  zek::Integrator run(d.fs, FromSteadyState(GetParam()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.01)) << run.Report().Summary();
  ASSERT_NO_FATAL_FAILURE(d.Set(kFeed + "F", KRValue(0.0)));
  EXPECT_FALSE(run.IntegrateTo(0.02));
  const std::string& m = run.Report().message;
  EXPECT_NEAR(run.Report().time, 0.01, 1e-9) << m;
  for (const std::string& part : std::vector<std::string>{"S1.FV_OUT = -", "left its bounds [0, ", "S1." + kFeed + "F (100 to 0)"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}
INSTANTIATE_TEST_SUITE_P(Tolerances, FlashDrumFeedCut, ::testing::Values(1e-4, 1e-6, 1e-8), [](const auto& info) {
  return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(info.param))));
});



}  // namespace

// A ramp of the feed (the integrator's schedule) to a negative flow is
// refused by path where the ramp would begin, before the run reaches a
// negative feed; one within its range runs to its end value.
TEST(FlashDrumChange, ARampIsCheckedAtItsEndBeforeItBegins) {
  for (const double to : {-100.0, kAfter}) {
    SCOPED_TRACE(to);
    Drum d;
    ASSERT_NO_FATAL_FAILURE(d.MadeAtSteadyState());
    zek::Integrator run(d.fs, FromSteadyState());
    ASSERT_TRUE(run.Ramp("S1." + kFeed + "F", 0.01, 0.05, to)) << run.Report().message;
    if (to < 0.0) {
      EXPECT_FALSE(run.IntegrateTo(0.1));
      const std::string& m = run.Report().message;
      EXPECT_NE(m.find("S1." + kFeed + "F = "), std::string::npos) << m;
      EXPECT_DOUBLE_EQ(run.Time(), 0.01);
      EXPECT_EQ(d.Get(kFeed + "F"), kBefore);
    } else {
      ASSERT_TRUE(run.IntegrateTo(0.1)) << run.Report().Summary();
      EXPECT_EQ(d.Get(kFeed + "F"), kAfter);
    }
  }
}

namespace {
// Every given value the drum's run from its steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before any
// step, as a start refuses it (run_given_sweep.h).
TEST(FlashDrumGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.MadeAtSteadyState());
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(d.fs,
      run_given_sweep::RunTo(d.fs, FromSteadyState(), 0.01), 0.02);
}
}  // namespace
