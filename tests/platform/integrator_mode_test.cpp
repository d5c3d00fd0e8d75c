// The first step of a dynamic run changes the solution mode from 1
// (initialisation) to 2 (integration).  A model that reads the mode
// through a procedure and chooses its equations by it must find the
// step's branch from the step's first iteration: started from the
// initialisation's mode, the line search compares the residuals of one
// branch with those of the other and refuses the point where the branch
// flips whenever the new branch's residual there is the larger.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_integrator.h"
#include "procedures/procedure_template.h"
#include "tests/support/model_tests.h"

namespace {

// The host's solution mode: no input, the mode out.
class ZQProc_TMODE final : public ZQ_ProcedureTemplate<ZQProc_TMODE, 0, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4};
  static constexpr unsigned char kDimensions[] = {0};
  static constexpr std::array<bool, 0> kIsVariableInput{};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr bool kAlwaysCall = true;

  ZQProc_TMODE(bool setup, int mode) { SetMode(setup, mode); }
  const char* ProcedureName() const override { return "KR55IF_tmode"; }
  const char* DLLName() const override { return "Vandor"; }
  int Residuals(double* res, int& i) override {
    res[i++] = OutputVar(0)->Value() - zek::SolutionMode();
    return i;
  }
  int Jacobian(double* jac, int& i) override {
    jac[i++] = 1.0;
    return i;
  }
};

}  // namespace

// X is held at 0 while the mode is 1 (dX/dt + X = 0 solves to X = 0 at a
// steady start) and grows at the rate F while it is 2.
class ZQ_TMODESTEP : public ZQ_Frame<ZQ_TMODESTEP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TMODESTEP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TMODESTEP\t2006.5"; }
  ZQ_REALVARIABLE MODE, X, F;
  template <class R>
  void members(R& r) {
    r(MODE, "MODE", nullptr);
    r(X, "X", nullptr);
    r(F, "F", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, F.SPEC(), ZQ_Fixed);
    a(2, F, 1.0);
    a(3, MODE, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TMODESTEP::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.template call<ZQProc_TMODE>("mode", 1, 0, 0, nullptr, [&](ZQProc_TMODE& p) { p.Argument(MODE); });
    m.cond(1, abs(MODE - 1.0) < 1e-05, [&] { m.eq("held", X.DERIVATIVE() + X); },
           [&] { m.eq("growing", X.DERIVATIVE() - F); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TMODESTEP)
VR_MODEL_EXPORTS(TMODESTEP)

namespace {

// Rates below and above the mode's own residual (1) at the first step,
// over the tolerances a user sets (absTol relTol / 100): the run passes
// the mode's switch just after the start and then follows X = F t.
// Backward differences are exact on a line and the step's equations are
// linear in X, so each step's Newton iteration meets them: 1e-6 of the
// rate at every tolerance.
class IntegratorMode : public ::testing::TestWithParam<double> {};

TEST_P(IntegratorMode, TheFirstStepStartsOnTheBranchOfItsMode) {
  for (double rate : {0.5, 1.0, 3.0, 100.0}) {
    SCOPED_TRACE(rate);
    zek::Flowsheet fs;
    auto* x = vandor_test::AddModel<ZQ_TMODESTEP>(fs, "TMODESTEP", TMODESTEPFactory, "M");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(fs.SetValue("M.F", KRValue(rate))) << fs.Error();
    zek::IntegrationOptions o;
    o.start = zek::IntegrationOptions::Start::Steady;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Record("M.MODE"));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_EQ(x->X.v(), 0.0);
    ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
    const auto& r = run.Report();
    EXPECT_EQ(r.switches, 1) << r.Summary();
    EXPECT_EQ(r.lastSwitch, "M: ZQ_If1 (on MODE) no longer holds");
    EXPECT_LT(r.lastSwitchTime, 1e-6);
    EXPECT_NEAR(x->X.v(), 2.0 * rate, 1e-6 * rate);
    const std::vector<double>& mode = run.Series(0);
    EXPECT_EQ(mode.front(), 1.0);
    for (size_t k = 1; k < mode.size(); ++k) EXPECT_EQ(mode[k], 2.0) << run.Times()[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, IntegratorMode, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

}  // namespace
