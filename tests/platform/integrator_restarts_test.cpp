// The restart after a switch of branches.  A holder drained at a rate
// proportional to its contents, X' = -K X from X = 2, crosses X = 1 at
// t = ln 2 / K.  The switch there changes either an algebraic law alone
// (a reading Y of the contents clipped at 1) or the balance itself (the
// rate doubled below 1); the first restarts along the new law's slope
// ahead, the second from the consistent start of the new rates.  Either
// way the run settles on the closed form past the switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"
#include "tests/support/run_options.h"
#include "tests/support/spill_tank.h"

// Y reads the contents clipped at 1: Y = 1 while X > 1, Y = X below.
class ZQ_CLIPTANK : public ZQ_Frame<ZQ_CLIPTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_CLIPTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model CLIPTANK\t2006.5"; }
  ZQ_REALVARIABLE X, Y, K;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(K, "K", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 2.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, Y, 1.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_CLIPTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", X.DERIVATIVE() == -K * X); });
  m.block(2, [&] {
    m.cond("full", X > 1.0, [&] { m.eq("clipped", Y == 1.0); }, [&] { m.eq("reading", Y == X); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_CLIPTANK)
VR_MODEL_EXPORTS(CLIPTANK)

// The drain's rate doubles below 1: X' = -K X while X > 1, X' = -2 K X
// below; Y reads X throughout.
class ZQ_RATETANK : public ZQ_Frame<ZQ_RATETANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_RATETANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model RATETANK\t2006.5"; }
  ZQ_REALVARIABLE X, Y, K;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(K, "K", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 2.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, Y, 2.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_RATETANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.cond("full", X > 1.0, [&] { m.eq("balance", X.DERIVATIVE() == -K * X); },
           [&] { m.eq("faster", X.DERIVATIVE() == -2.0 * K * X); });
  });
  m.block(2, [&] { m.eq("reading", Y == X); });
}
VR_DEFINE_EQUATIONS(ZQ_RATETANK)
VR_MODEL_EXPORTS(RATETANK)

namespace {

struct SwitchCase {
  const char* name;
  bool balanceSwitches;  // RATETANK, else CLIPTANK
  double k;
  double relTol;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// X(t) and Y(t) by hand: X = 2 exp(-K t) to the crossing at ln 2 / K,
// then exp(-K t') or exp(-2 K t') over the time t' since.
double HandX(const SwitchCase& c, double t) {
  const double crossing = std::log(2.0) / c.k;
  if (t <= crossing) return 2.0 * std::exp(-c.k * t);
  return std::exp(-(c.balanceSwitches ? 2.0 : 1.0) * c.k * (t - crossing));
}
double HandY(const SwitchCase& c, double t) {
  const double x = HandX(c, t);
  return c.balanceSwitches ? x : std::min(x, 1.0);
}

class IntegratorSwitchRestart : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(IntegratorSwitchRestart, SettlesOnTheClosedFormPastTheSwitch) {
  const SwitchCase& c = GetParam();
  zek::Flowsheet fs;
  ZQ_REALVARIABLE *x = nullptr, *y = nullptr;
  if (c.balanceSwitches) {
    auto* tank = vandor_test::AddModel<ZQ_RATETANK>(fs, "RATETANK", RATETANKFactory, "T");
    ASSERT_NE(tank, nullptr);
    x = &tank->X, y = &tank->Y;
  } else {
    auto* tank = vandor_test::AddModel<ZQ_CLIPTANK>(fs, "CLIPTANK", CLIPTANKFactory, "T");
    ASSERT_NE(tank, nullptr);
    x = &tank->X, y = &tank->Y;
  }
  ASSERT_TRUE(fs.SetValue("T.K", KRValue(c.k))) << fs.Error();
  zek::Integrator run(fs, run_options::RunAt(c.relTol));
  const double crossing = std::log(2.0) / c.k;
  // Tolerance: the local error test's relTol accumulated over a few time
  // constants, on values of order 1.
  const double tol = 50.0 * c.relTol;
  for (double t : {0.5 * crossing, 1.5 * crossing, 4.0 * crossing}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    EXPECT_NEAR(x->v(), HandX(c, t), tol);
    EXPECT_NEAR(y->v(), HandY(c, t), tol);
  }
  const auto& r = run.Report();
  EXPECT_EQ(r.switches, 1) << r.Summary();
  EXPECT_EQ(r.lastSwitch, "T: full (on X) no longer holds") << r.Summary();
  EXPECT_NEAR(r.lastSwitchTime, crossing, 1e-3 * crossing) << r.Summary();
}

// Rates of the drain over a decade each way, at the tolerances a user sets.
const SwitchCase kSwitchCases[] = {
    {"clip_k1_1em6", false, 1.0, 1e-6},  {"clip_k10_1em8", false, 10.0, 1e-8}, {"clip_k0p1_1em4", false, 0.1, 1e-4},
    {"rate_k1_1em6", true, 1.0, 1e-6},   {"rate_k10_1em8", true, 10.0, 1e-8},  {"rate_k0p1_1em4", true, 0.1, 1e-4},
};

INSTANTIATE_TEST_SUITE_P(Switches, IntegratorSwitchRestart, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A restart's consistent start held within a bound at 0.  A flow Q, which
// only enters (bounded by 0 and its type's most, no sign), drains a
// holder M and is read through a given C as a share that leans towards 1
// as Q grows, Q / (A + Q) = C.  C stepped between two calls from 1/2 (Q
// = A) down to near 0: Newton's first step from Q = A, along a curve that
// bends down towards 0, lands past 0 (-0.96 A for C = 0.0099), its
// evaluation refused there, and IDA's search has no way on; held to the
// bound as to a sign, it stops short of 0 and reaches the root.  No
// unknown of the model keeps a sign of its own.
class ZQ_LEANFLOW : public ZQ_Frame<ZQ_LEANFLOW, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_LEANFLOW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model LEANFLOW\t2006.5"; }
  ZQ_REALVARIABLE M, A, C;
  ZQ_FLOW_MASS Q;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(A, "A", nullptr);
    r(C, "C", nullptr);
    r(Q, "Q", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    Q.RequireNotNegative(true);  // it only enters
    a(1, M.SPEC(), ZQ_Initial);
    a(2, M, 10.0);
    a(3, A.SPEC(), ZQ_Fixed);
    a(4, A, 1.0);
    a(5, C.SPEC(), ZQ_Fixed);
    a(6, C, 0.5);
    a(7, Q, 1.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_LEANFLOW::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", M.DERIVATIVE() == -Q); });
  m.block(2, [&] { m.eq("lean", Q / (A + Q) == C); });
}
VR_DEFINE_EQUATIONS(ZQ_LEANFLOW)
VR_MODEL_EXPORTS(LEANFLOW)

namespace {

// Q = A C / (1 - C) after the step, and M(2) = 10 - A - Q by hand.
TEST(IntegratorRestarts, AStepTowardsABoundAtZeroRestartsWithinIt) {
  for (double c : {0.0, 1e-4, 0.0099}) {
    SCOPED_TRACE(c);
    for (double relTol : {1e-4, 1e-6, 1e-8}) {
      SCOPED_TRACE(relTol);
      zek::Flowsheet fs;
      auto* tank = vandor_test::AddModel<ZQ_LEANFLOW>(fs, "LEANFLOW", LEANFLOWFactory, "T");
      ASSERT_NE(tank, nullptr);
      zek::Integrator run(fs, run_options::RunAt(relTol));
      ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
      EXPECT_NEAR(tank->Q.v(), 1.0, 1e-12);
      ASSERT_TRUE(fs.SetValue("T.C", KRValue(c)));
      ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
      const double q = c / (1.0 - c);
      EXPECT_NEAR(tank->Q.v(), q, relTol * 1e-2);
      EXPECT_NEAR(tank->M.v(), 9.0 - q, relTol);
    }
  }
}

}  // namespace

// A reading whose law on the branch past its switch sets it back from
// where the switch found it by less than the run tells apart, as a
// restart's consistent point stands within its tolerance of the boundary
// its switch was found on: Y = X - E while "over" (Y > 1) holds, Y = X + D
// while it does not, X' = -K X, D or E a tenth of relTol.  Filled from X =
// 0.5 (K < 0, E) it crosses upwards at X = Y = 1, and on "over" Y = 1 - E
// stands below its condition's boundary; drained from X = 2 (D) it
// crosses downwards, and Y = 1 + D stands above it.  The margin comes
// back through 0 on the side of the branch held within the step that
// meets it: a root that switches nothing.  Upwards, taken for a switch
// at its strict comparison, the branch turned back to the one the
// crossing left, whose values past the root contradict it, as a stirred
// tank's toluene's liquid, just returned, was turned back to absent
// (tests/models/reactors).
class ZQ_SETBACK : public ZQ_Frame<ZQ_SETBACK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SETBACK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SETBACK\t2006.5"; }
  ZQ_REALVARIABLE X, Y, K, D, E;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(K, "K", nullptr);
    r(D, "D", nullptr);
    r(E, "E", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 2.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, D.SPEC(), ZQ_Fixed);
    a(6, D, 0.0);
    a(7, E.SPEC(), ZQ_Fixed);
    a(8, E, 0.0);
    a(9, Y, 2.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_SETBACK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", X.DERIVATIVE() == -K * X); });
  m.block(2, [&] {
    m.cond("over", Y > 1.0, [&] { m.eq("reading", Y == X - E); }, [&] { m.eq("set back", Y == X + D); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_SETBACK)
VR_MODEL_EXPORTS(SETBACK)

namespace {

// By hand: X = X0 exp(-K t), crossing 1 at ln 2 / |K|; Y = X before it,
// X + D - E after.  One switch, at the crossing, at every tolerance.
TEST(IntegratorRestarts, ARootWhoseMarginReturnsToTheBranchHeldSwitchesNothing) {
  for (const bool drained : {true, false}) {
    SCOPED_TRACE(drained ? "drained" : "filled");
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
      SCOPED_TRACE(relTol);
      zek::Flowsheet fs;
      auto* tank = vandor_test::AddModel<ZQ_SETBACK>(fs, "SETBACK", SETBACKFactory, "T");
      ASSERT_NE(tank, nullptr);
      const double k = drained ? 1.0 : -1.0, x0 = drained ? 2.0 : 0.5;
      const double d = drained ? 0.1 * relTol : 0.0, e = drained ? 0.0 : 0.1 * relTol;
      for (const auto& [path, value] : {std::pair{"T.K", k}, {"T.X", x0}, {"T.Y", x0}, {"T.D", d}, {"T.E", e}})
        ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << fs.Error();
      zek::Integrator run(fs, run_options::RunAt(relTol));
      const double crossing = std::log(2.0) / std::fabs(k);
      const double tol = 50.0 * relTol;
      for (double t : {0.5 * crossing, 1.5 * crossing, 3.0 * crossing}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
        const double x = x0 * std::exp(-k * t);
        EXPECT_NEAR(tank->X.v(), x, tol * x);
        EXPECT_NEAR(tank->Y.v(), t < crossing ? x : x + d - e, tol * x);
      }
      const auto& r = run.Report();
      EXPECT_EQ(r.switches, 1) << r.Summary();
      EXPECT_EQ(r.lastSwitch, drained ? "T: over (on Y) no longer holds" : "T: over (on Y) now holds") << r.Summary();
      EXPECT_NEAR(r.lastSwitchTime, crossing, 1e-3 * crossing) << r.Summary();
    }
  }
}

}  // namespace

// A share that returns from its end at a root of its own.  The holder
// drains as before, X' = -K X from X = 2, and beside it a phase's wide
// share W = 1 - X^2 (an algebraic unknown, curved in time) stands as the
// share L, a fraction in [0, 1], once W passes 0 at X = 1: L = W while
// "stands" holds (W > 0), L = 0 before.  IDA finds the root on its
// interpolant of W, which errs from 1 - X^2 at the interpolated X by up to
// what the error test tells apart; where the root falls early the share
// on its new branch stands below 0 by more than its bound allows.
class ZQ_RETURNTANK : public ZQ_Frame<ZQ_RETURNTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_RETURNTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model RETURNTANK\t2006.5"; }
  ZQ_REALVARIABLE X, W, K;
  ZQ_FRACTION L;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(W, "W", nullptr);
    r(L, "L", nullptr);
    r(K, "K", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 2.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, W, -3.0);
    a(6, L, 0.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_RETURNTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", X.DERIVATIVE() == -K * X); });
  m.block(2, [&] { m.eq("wide", W == 1.0 - X * X); });
  m.block(3, [&] {
    m.cond("stands", W > 0.0, [&] { m.eq("share", L == W); }, [&] { m.eq("absent", L == 0.0 * W); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_RETURNTANK)
VR_MODEL_EXPORTS(RETURNTANK)

namespace {

// L(t) by hand: 0 to the crossing at ln 2 / K, then 1 - 4 exp(-2 K t).
TEST(IntegratorRestarts, AShareReturningAtARootStartsOnItsBranchAtTheCrossing) {
  for (double k : {0.3, 1.0, 3.0, 10.0}) {
    SCOPED_TRACE(k);
    for (double relTol : {1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10}) {
      SCOPED_TRACE(relTol);
      zek::Flowsheet fs;
      auto* tank = vandor_test::AddModel<ZQ_RETURNTANK>(fs, "RETURNTANK", RETURNTANKFactory, "T");
      ASSERT_NE(tank, nullptr);
      ASSERT_TRUE(fs.SetValue("T.K", KRValue(k))) << fs.Error();
      zek::Integrator run(fs, run_options::RunAt(relTol));
      const double crossing = std::log(2.0) / k;
      if (!run.IntegrateTo(2.0 * crossing)) {
        ADD_FAILURE() << run.Report().Summary();
        continue;
      }
      const double x = 2.0 * std::exp(-2.0 * std::log(2.0));
      EXPECT_NEAR(tank->L.v(), 1.0 - x * x, 50.0 * relTol);
      const auto& r = run.Report();
      EXPECT_EQ(r.switches, 1) << r.Summary();
      EXPECT_NEAR(r.lastSwitchTime, crossing, 1e-3 * crossing) << r.Summary();
    }
  }
}

}  // namespace

// The search for a switch's crossing at consistent values makes each of
// its points consistent on the part of the system the switched margins
// read: the unknowns they read and all those depend on at held states,
// closed over the start's block triangular form (zek_ida.h,
// ConsistentCrossing; zek_ida_start.h, LimitTo).  That part's rows read
// nothing outside it, so Newton's method on it takes the iterates the
// whole system's takes there; the tests run each flowsheet so and with
// every point made on the whole system (the run's option
// crossingOnWholeSystem), and the two must agree: the same steps, iterations,
// Jacobians and failed steps, the same switches, and every recorded value
// (the restarts' consistent points among them) within the test both
// consistent points pass, 0.01 of relTol in IDA's weights.  The runs stand
// on closed forms besides.

// A flow Q read against its most QMAX: past it the excess D = Q - QMAX is
// diverted, D = 0 before.  Its margin reads Q, another holder's outflow
// joined to it: the part reaches across the join into that holder.
class ZQ_DIVERTER : public ZQ_Frame<ZQ_DIVERTER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_DIVERTER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DIVERTER\t2006.5"; }
  ZQ_REALVARIABLE Q, QMAX, D;
  template <class R>
  void members(R& r) {
    r(Q, "Q", nullptr);
    r(QMAX, "QMAX", nullptr);
    r(D, "D", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, QMAX.SPEC(), ZQ_Fixed);
    a(2, QMAX, 1.5);
    a(3, Q, 1.0);
    a(4, D, 0.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_DIVERTER::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.cond("diverting", Q > QMAX, [&] { m.eq("excess", D == Q - QMAX); }, [&] { m.eq("none", D == 0.0 * Q); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_DIVERTER)
VR_MODEL_EXPORTS(DIVERTER)

// A holder held at its holdup Z = ZSET by its outflow Q against a fixed
// inflow R, Z' = R - Q: its start at held states leaves Q open and the
// row of the hold on the state alone (index 2), so a restart's partial
// start moves the states by its step as well (zek_ida_start.h).  Z starts
// at its hold, its derivative at 0.
class ZQ_HELDTANK : public ZQ_Frame<ZQ_HELDTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_HELDTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model HELDTANK\t2006.5"; }
  ZQ_REALVARIABLE Z, Q, R, ZSET;
  template <class Rg>
  void members(Rg& r) {
    r(Z, "Z", nullptr);
    r(Q, "Q", nullptr);
    r(R, "R", nullptr);
    r(ZSET, "ZSET", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, Z.SPEC(), ZQ_RateInitial);
    a(2, Z, 2.0);
    a(3, R.SPEC(), ZQ_Fixed);
    a(4, R, 1.0);
    a(5, ZSET.SPEC(), ZQ_Fixed);
    a(6, ZSET, 2.0);
    a(7, Q, 1.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_HELDTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", Z.DERIVATIVE() == R - Q); });
  m.block(2, [&] { m.eq("hold", Z == ZSET); });
}
VR_DEFINE_EQUATIONS(ZQ_HELDTANK)
VR_MODEL_EXPORTS(HELDTANK)

namespace {

// One run of a flowsheet made by `build` to each of `outputs` at relTol,
// the crossing's points on the part or on the whole system, with the
// recorded series of `paths` and `check` called at each output.
struct CrossingRun {
  bool ok = false;
  zek::IntegrationReport report;
  std::vector<double> times;
  std::vector<std::vector<double>> series;
};
using SheetMaker = std::function<void(zek::Flowsheet&)>;
using OutputCheck = std::function<void(double t)>;
CrossingRun RunCrossing(const SheetMaker& build, const std::vector<std::string>& paths, double relTol,
                        const std::vector<double>& outputs, bool whole, const OutputCheck& check) {
  CrossingRun out;
  zek::Flowsheet fs;
  build(fs);
  zek::IntegrationOptions options = run_options::RunAt(relTol);
  options.crossingOnWholeSystem = whole;
  zek::Integrator run(fs, options);
  for (const std::string& p : paths) EXPECT_TRUE(run.Record(p)) << p;
  bool ok = run.Start();
  for (double t : outputs) {
    if (!ok) break;
    ok = run.IntegrateTo(t);
    if (ok) check(t);
  }
  EXPECT_TRUE(ok) << run.Report().Summary();
  out.ok = ok;
  out.report = run.Report();
  out.times = run.Times();
  for (size_t k = 0; k < paths.size(); ++k) out.series.push_back(run.Series(static_cast<int>(k)));
  return out;
}

// The part's run against the whole system's, as the comment above says;
// `taken`: whether the part's search made its points on the part.
void ExpectSameRuns(const CrossingRun& part, const CrossingRun& whole, double relTol, bool taken = true) {
  const zek::IntegrationReport& a = part.report;
  const zek::IntegrationReport& b = whole.report;
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.newtonIterations, b.newtonIterations);
  EXPECT_EQ(a.jacobianCalls, b.jacobianCalls);
  EXPECT_EQ(a.rejected, b.rejected);
  EXPECT_EQ(a.switches, b.switches);
  EXPECT_EQ(a.lastSwitch, b.lastSwitch);
  // Both crossings lie within IDA's root tolerance of the same one.
  EXPECT_NEAR(a.lastSwitchTime, b.lastSwitchTime, 1e-12 * b.lastSwitchTime);
  // Every point of the part's search was made on the part (or on the
  // whole system, where the part is not taken), every one of the other's
  // on the whole system.
  EXPECT_GT(a.crossingPoints, 0);
  EXPECT_EQ(a.crossingWholePoints, taken ? 0 : a.crossingPoints);
  EXPECT_EQ(b.crossingWholePoints, b.crossingPoints);
  ASSERT_EQ(part.times.size(), whole.times.size());
  for (size_t i = 0; i < part.times.size(); ++i) {
    EXPECT_NEAR(part.times[i], whole.times[i], 1e-12 * (1.0 + whole.times[i])) << i;
    for (size_t k = 0; k < part.series.size(); ++k) {
      const double x = whole.series[k][i];
      EXPECT_NEAR(part.series[k][i], x, 0.01 * relTol * (1.0 + std::fabs(x))) << "series " << k << " at " << i;
    }
  }
}

constexpr double kCrossingTolerances[] = {1e-4, 1e-6, 1e-8, 1e-10};

// Two holders side by side, the first filled past its top (FIN 3 towards
// level 3, its top at 2), the second towards level 1.5 below its own: one
// root, the first's spill, whose part is that holder's level alone.
TEST(IntegratorCrossingPart, AHolderBesideAnotherCrossesAsOnTheWholeSystem) {
  const spill_tank::Hand filled{3.0, 1.0, 4.0, 2.0, 1.0, 1.0}, below{1.5, 1.0, 4.0, 2.0, 1.0, 1.0};
  ZQ_SPILLTANK *t1 = nullptr, *t2 = nullptr;
  const SheetMaker build = [&](zek::Flowsheet& fs) {
    t1 = vandor_test::AddModel<ZQ_SPILLTANK>(fs, "SPILLTANK", SPILLTANKFactory, "T1");
    t2 = vandor_test::AddModel<ZQ_SPILLTANK>(fs, "SPILLTANK", SPILLTANKFactory, "T2");
    ASSERT_TRUE(t1 != nullptr && t2 != nullptr);
    ASSERT_TRUE(fs.SetValue("T1.FIN", KRValue(3.0)) && fs.SetValue("T2.FIN", KRValue(1.5))) << fs.Error();
  };
  const double crossing = filled.Crossing();
  const std::vector<double> outputs = {0.5 * crossing, 1.5 * crossing, 3.0 * crossing};
  const std::vector<std::string> paths = {"T1.LV", "T1.FO", "T1.FOUT", "T1.M", "T2.LV", "T2.FOUT"};
  for (double relTol : kCrossingTolerances) {
    SCOPED_TRACE(relTol);
    const double tol = 50.0 * relTol;
    const OutputCheck check = [&](double t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(t1->LV.v(), filled.Level(t), tol * filled.Level(t));
      EXPECT_NEAR(t1->FO.v(), t > crossing ? 4.0 * (filled.Level(t) - 2.0) : 0.0, 4.0 * tol * filled.Level(t));
      EXPECT_NEAR(t2->LV.v(), below.Level(t), tol * below.Level(t));
      EXPECT_EQ(t2->FO.v(), 0.0);
    };
    const CrossingRun part = RunCrossing(build, paths, relTol, outputs, false, check);
    const CrossingRun whole = RunCrossing(build, paths, relTol, outputs, true, check);
    if (!part.ok || !whole.ok) continue;
    EXPECT_EQ(part.report.switches, 1);
    EXPECT_EQ(part.report.lastSwitch, "T1: spilling (on LV, TOP) now holds");
    EXPECT_NEAR(part.report.lastSwitchTime, crossing, tol * crossing);
    ExpectSameRuns(part, whole, relTol);
  }
}

// Coupled: a holder filled past its top (FIN 3) feeds a diverter, whose
// flow passes its most of 1.5 before the holder spills, and a second
// holder, which stays below its top; the diverter's part reaches across
// its join into the feeding holder.  Its flow is the holder's outflow,
// its level until the spill, F + FO after: two roots, each restarted
// consistently on its new branches, the fed holder following on.
TEST(IntegratorCrossingPart, AHolderThatFeedsOthersRestartsConsistently) {
  const spill_tank::Hand filled{3.0, 1.0, 4.0, 2.0, 1.0, 1.0};
  ZQ_SPILLTANK *t1 = nullptr, *t2 = nullptr;
  ZQ_DIVERTER* v = nullptr;
  const SheetMaker build = [&](zek::Flowsheet& fs) {
    t1 = vandor_test::AddModel<ZQ_SPILLTANK>(fs, "SPILLTANK", SPILLTANKFactory, "T1");
    v = vandor_test::AddModel<ZQ_DIVERTER>(fs, "DIVERTER", DIVERTERFactory, "V");
    t2 = vandor_test::AddModel<ZQ_SPILLTANK>(fs, "SPILLTANK", SPILLTANKFactory, "T2");
    ASSERT_TRUE(t1 != nullptr && v != nullptr && t2 != nullptr);
    ASSERT_TRUE(fs.SetValue("T1.FIN", KRValue(3.0)) && fs.SetValue("T2.TOP", KRValue(10.0)) &&
                fs.SetSpec("T2.FIN", ZQ_Free) && fs.ConnectSignal("T1.FOUT", "V.Q") &&
                fs.ConnectSignal("T1.FOUT", "T2.FIN"))
        << fs.Error();
  };
  const double diverts = filled.Span(3.0, 1.0, 1.0, 1.5), spills = filled.Crossing();
  ASSERT_LT(diverts, spills);
  const std::vector<double> outputs = {0.5 * diverts, 0.5 * (diverts + spills), 1.5 * spills, 3.0 * spills};
  const std::vector<std::string> paths = {"T1.LV", "T1.FOUT", "V.Q", "V.D", "T2.FIN", "T2.LV", "T2.M"};
  for (double relTol : kCrossingTolerances) {
    SCOPED_TRACE(relTol);
    const double tol = 50.0 * relTol;
    const OutputCheck check = [&](double t) {
      SCOPED_TRACE(t);
      const double level = filled.Level(t), out = level + (t > spills ? 4.0 * (level - 2.0) : 0.0);
      EXPECT_NEAR(t1->LV.v(), level, tol * level);
      EXPECT_NEAR(v->D.v(), std::max(out - 1.5, 0.0), tol * out);
      // What the holder gives is what the others take, at every output.
      EXPECT_NEAR(t2->FIN.v(), t1->FOUT.v(), 1e-12 * out);
      EXPECT_NEAR(v->Q.v(), t1->FOUT.v(), 1e-12 * out);
    };
    const CrossingRun part = RunCrossing(build, paths, relTol, outputs, false, check);
    const CrossingRun whole = RunCrossing(build, paths, relTol, outputs, true, check);
    if (!part.ok || !whole.ok) continue;
    EXPECT_EQ(part.report.switches, 2);
    EXPECT_EQ(part.report.lastSwitch, "T1: spilling (on LV, TOP) now holds");
    EXPECT_NEAR(part.report.lastSwitchTime, spills, tol * spills);
    // The restarts' points on their new branches: the diverter's excess and
    // the fed holder's inflow follow the holder's outflow there as well.
    for (size_t i = 0; i < part.times.size(); ++i) {
      const double q = part.series[1][i];
      EXPECT_NEAR(part.series[2][i], q, 1e-12 * q) << i;
      EXPECT_NEAR(part.series[4][i], q, 1e-12 * q) << i;
      if (part.times[i] > diverts * (1.0 + tol)) {
        EXPECT_NEAR(part.series[3][i], q - 1.5, tol * q) << i;
      }
    }
    ExpectSameRuns(part, whole, relTol);
  }
}

// Of a higher index: the share returning at its root (RETURNTANK above)
// beside a holder held at its holdup, which makes the system's start one
// of index 2 whose partial start moves the states by a step of the whole
// system.  A part of that step is not what the whole gives (where the
// whole step's matrix is singular the whole start holds the states, and a
// part that factorises would move them): every point is made on the whole
// system, and the run is the one it was.
TEST(IntegratorCrossingPart, AShareBesideAHeldHolderReturnsAsOnTheWholeSystem) {
  ZQ_RETURNTANK* tank = nullptr;
  ZQ_HELDTANK* held = nullptr;
  const SheetMaker build = [&](zek::Flowsheet& fs) {
    tank = vandor_test::AddModel<ZQ_RETURNTANK>(fs, "RETURNTANK", RETURNTANKFactory, "T");
    held = vandor_test::AddModel<ZQ_HELDTANK>(fs, "HELDTANK", HELDTANKFactory, "H");
    ASSERT_TRUE(tank != nullptr && held != nullptr);
  };
  const double crossing = std::log(2.0);
  const std::vector<double> outputs = {0.5 * crossing, 2.0 * crossing};
  for (double relTol : kCrossingTolerances) {
    SCOPED_TRACE(relTol);
    const OutputCheck check = [&](double t) {
      SCOPED_TRACE(t);
      const double x = 2.0 * std::exp(-t);
      EXPECT_NEAR(tank->X.v(), x, 50.0 * relTol * x);
      EXPECT_NEAR(tank->L.v(), std::max(1.0 - x * x, 0.0), 50.0 * relTol);
      EXPECT_NEAR(held->Z.v(), 2.0, 50.0 * relTol);
      EXPECT_NEAR(held->Q.v(), 1.0, 50.0 * relTol);
    };
    const CrossingRun part = RunCrossing(build, {}, relTol, outputs, false, check);
    const CrossingRun whole = RunCrossing(build, {}, relTol, outputs, true, check);
    if (!part.ok || !whole.ok) continue;
    EXPECT_EQ(part.report.switches, 1);
    EXPECT_NEAR(part.report.lastSwitchTime, crossing, 1e-3 * crossing);
    ExpectSameRuns(part, whole, relTol, false);
  }
}

}  // namespace
