// A run that cannot go on names why.  A holder fed FIN and drained at
// FOUT whose outflow's share of a component, X, is written against the
// feed alone, X FIN = C: with the feed cut to 0 nothing determines X, and
// the matrix of the restart there is singular in that row.  The stop names
// the equation and the unknown, and the given value that changed to get
// there, not only IDA's words for a failed setup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_tests.h"
#include "tests/support/run_options.h"

class ZQ_SHARETANK : public ZQ_Frame<ZQ_SHARETANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SHARETANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SHARETANK\t2006.5"; }
  ZQ_REALVARIABLE M, X, FIN, FOUT, C;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(X, "X", nullptr);
    r(FIN, "FIN", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(C, "C", nullptr);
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
    a(8, C.SPEC(), ZQ_Fixed);
    a(9, C, 1.0);
    a(10, X, 0.5);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_SHARETANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", M.DERIVATIVE() == FIN - FOUT); });
  m.block(2, [&] { m.eq("share", X * FIN == C); });
}
VR_DEFINE_EQUATIONS(ZQ_SHARETANK)
VR_MODEL_EXPORTS(SHARETANK)

// A mass flow Q, which only enters, read through a given S, Q S = C: S
// taken to 0 drives Q up towards the most its type allows, S taken below
// 0 would reverse it.
class ZQ_SPEEDTANK : public ZQ_Frame<ZQ_SPEEDTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SPEEDTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SPEEDTANK\t2006.5"; }
  ZQ_REALVARIABLE M, S, C;
  ZQ_FLOW_MASS Q;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(S, "S", nullptr);
    r(C, "C", nullptr);
    r(Q, "Q", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    Q.RequireNotNegative(true);  // it only enters
    a(1, M.SPEC(), ZQ_Initial);
    a(2, M, 10.0);
    a(3, S.SPEC(), ZQ_Fixed);
    a(4, S, 1.0);
    a(5, C.SPEC(), ZQ_Fixed);
    a(6, C, 1e-3);
    a(7, Q, 1e-3);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_SPEEDTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", M.DERIVATIVE() == -M); });
  m.block(2, [&] { m.eq("through", Q * S == C); });
}
VR_DEFINE_EQUATIONS(ZQ_SPEEDTANK)
VR_MODEL_EXPORTS(SPEEDTANK)

// A holder whose product's molar volume V mixes its outflow's, VOUT, with
// its contents' own, VM, over the outflow F (the given FG) held at 1e-5
// or above: the contents' at no flow, the outflow's from 1e-5 up.  V is
// bounded.
class ZQ_LEANTANK : public ZQ_Frame<ZQ_LEANTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_LEANTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model LEANTANK\t2006.5"; }
  ZQ_REALVARIABLE M, FG, F, VOUT, VM, RHO, V;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(FG, "FG", nullptr);
    r(F, "F", nullptr);
    r(VOUT, "VOUT", nullptr);
    r(VM, "VM", nullptr);
    r(RHO, "RHO", nullptr);
    r(V, "V", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, M.SPEC(), ZQ_Initial);
    a(2, M, 10.0);
    a(3, FG.SPEC(), ZQ_Fixed);
    a(4, FG, 0.0);
    a(5, VOUT.SPEC(), ZQ_Fixed);
    a(6, VOUT, 0.5);
    a(7, VM.SPEC(), ZQ_Fixed);
    a(8, VM, 1.0);
    a(9, V.LOWER(), 0.0);
    a(10, V.UPPER(), 1e6);
    a(11, RHO, 1.0);
    a(12, V, 1.0);
    a(13, F, 0.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_LEANTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  auto held = [&] { return max(F, 1e-5); };
  m.block(1, [&] { m.eq("balance", M.DERIVATIVE() == FG - F); });
  m.block(2, [&] { m.eq("outflow", F == FG); });
  m.block(3, [&] { m.eq("mix", held() == RHO * (F * VOUT + (held() - F) * VM)); });
  m.block(4, [&] { m.eq("volume", 1.0 == V * RHO); });
}
VR_DEFINE_EQUATIONS(ZQ_LEANTANK)
VR_MODEL_EXPORTS(LEANTANK)

namespace {

struct Cut {
  const char* name;
  bool scheduled;  // by the schedule, or set between two calls
};
void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class IntegratorStops : public ::testing::TestWithParam<Cut> {};

TEST_P(IntegratorStops, ASingularRestartNamesItsEquationAndTheChange) {
  const Cut& c = GetParam();
  zek::Flowsheet fs;
  auto* tank = vandor_test::AddModel<ZQ_SHARETANK>(fs, "SHARETANK", SHARETANKFactory, "T");
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs, run_options::RunAt(1e-6));
  if (c.scheduled) {
    ASSERT_TRUE(run.Schedule("T.FIN", 1.0, 0.0)) << run.Report().message;
  } else {
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    ASSERT_TRUE(fs.SetValue("T.FIN", KRValue(0.0)));
  }
  EXPECT_FALSE(run.IntegrateTo(2.0));
  const std::string& m = run.Report().message;
  EXPECT_EQ(run.Time(), 1.0) << m;
  // M(1) = 10 + (2 - 1) 1, X = C / FIN as it stood.
  EXPECT_NEAR(tank->M.v(), 11.0, 1e-5) << m;
  EXPECT_NEAR(tank->X.v(), 0.5, 1e-8) << m;
  for (const char* part : {"singular", "dependent equations: ", "share", "undetermined unknowns: ", "T.X",
                           "given values changed since the last output time: T.FIN (2 to 0)"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}

INSTANTIATE_TEST_SUITE_P(Cuts, IntegratorStops,
                         ::testing::Values(Cut{"by_the_schedule", true}, Cut{"between_two_calls", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The feed ramped down to 0: X = C / FIN follows the ramp until the feed
// is gone, and the stop says the ramp moved it there, without the advice
// to change it by a ramp.
TEST(IntegratorStops, ARampToWhereTheModelCannotFollowIsNamedAsTheRamps) {
  zek::Flowsheet fs;
  auto* tank = vandor_test::AddModel<ZQ_SHARETANK>(fs, "SHARETANK", SHARETANKFactory, "T");
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs, run_options::RunAt(1e-6));
  ASSERT_TRUE(run.Ramp("T.FIN", 1.0, 2.0, 0.0)) << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(3.0));
  const std::string& m = run.Report().message;
  RecordProperty("stop", m);
  EXPECT_GT(run.Time(), 1.0) << m;
  EXPECT_LE(run.Time(), 2.0) << m;
  for (const char* part : {"given values the schedule's ramps moved since the last output time: T.FIN (2 to ",
                           "end the ramps short of it"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  EXPECT_EQ(m.find("smaller steps"), std::string::npos) << m;
}

TEST(IntegratorStops, AFlowAtItsMostIsNotSaidToHaveComeToRest) {
  zek::Flowsheet fs;
  auto* tank = vandor_test::AddModel<ZQ_SPEEDTANK>(fs, "SPEEDTANK", SPEEDTANKFactory, "T");
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs, run_options::RunAt(1e-6));
  ASSERT_TRUE(run.Ramp("T.S", 1.0, 2.0, 0.0)) << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(3.0));
  const std::string& m = run.Report().message;
  RecordProperty("stop", m);
  EXPECT_NE(m.find("T.Q"), std::string::npos) << m;
  EXPECT_EQ(m.find("come to rest"), std::string::npos) << m;
}

// S stepped between two calls to the other side of 0: the flow Q, which
// only enters, would have to reverse, and the restart at the step names
// it and its direction.
TEST(IntegratorStops, AStepThatWouldReverseAFlowNamesIt) {
  zek::Flowsheet fs;
  auto* tank = vandor_test::AddModel<ZQ_SPEEDTANK>(fs, "SPEEDTANK", SPEEDTANKFactory, "T");
  ASSERT_NE(tank, nullptr);
  zek::Integrator run(fs, run_options::RunAt(1e-6));
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_TRUE(fs.SetValue("T.S", KRValue(-1.0)));
  EXPECT_FALSE(run.IntegrateTo(2.0));
  const std::string& m = run.Report().message;
  RecordProperty("stop", m);
  EXPECT_EQ(run.Time(), 1.0) << m;
  for (const char* part : {"T.Q", "(least 0)", "a flow that cannot reverse would run backwards",
                           "given values changed since the last output time: T.S (1 to -1)"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}

// FG stepped between two calls from 0 to 10: extrapolated from no flow,
// where V does not follow F, IDA's first iterate of the restart takes V
// some 1e6 times past the answer and below its bound; the start settled
// block by block (F before the mix) reaches it, the outflow's own VOUT.
TEST(IntegratorStops, AStepPastALeanOnTheContentsRestartsAtTheOutflowsMix) {
  for (double relTol : {1e-4, 1e-6, 1e-8}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    auto* tank = vandor_test::AddModel<ZQ_LEANTANK>(fs, "LEANTANK", LEANTANKFactory, "T");
    ASSERT_NE(tank, nullptr);
    zek::Integrator run(fs, run_options::RunAt(relTol));
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    EXPECT_NEAR(tank->V.v(), 1.0, 1e-12);
    ASSERT_TRUE(fs.SetValue("T.FG", KRValue(10.0)));
    ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
    EXPECT_NEAR(tank->V.v(), 0.5, 1e-12);
    EXPECT_NEAR(tank->M.v(), 10.0, 1e-12);
  }
}

}  // namespace
