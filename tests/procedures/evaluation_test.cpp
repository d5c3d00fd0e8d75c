// Evaluation of procedure objects: the call cycle and its cache, failures,
// write-back, analytic and finite-difference derivatives, loading refusals,
// and the division procedure driven end to end through a solved system.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "procedures/procedures.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_tests.h"
#include "tests/support/procedure_declarations.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// c = a / b bound to the division, at a = 6, b = 3 and c = 5.
class Division : public ::testing::Test {
 protected:
  Division() {
    a.SetValue(6.0);
    b.SetValue(3.0);
    c.SetValue(5.0);
    vandor_test::BindScalars(p, a, b, c);
  }
  ZQ_NOTYPE a, b, c;
  ZQProc_PDIVIDE p{false, 20};
};

TEST_F(Division, CacheAndDerivatives) {
  double res[1], jac[3];
  int n = 0;
  ASSERT_GE(p.Residuals(res, n), 0) << p.LastError();
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(res[0], 5.0 - 2.0);  // output minus the routine's value
  EXPECT_EQ(p.Calls(), 1);
  // Unchanged inputs: served from the last call, derivatives included.
  n = 0;
  p.Residuals(res, n);
  n = 0;
  ASSERT_GE(p.Jacobian(jac, n), 0);
  EXPECT_EQ(p.Calls(), 1);
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(jac[0], 1.0);
  EXPECT_DOUBLE_EQ(jac[1], -1.0 / 3.0);
  EXPECT_DOUBLE_EQ(jac[2], 6.0 / 9.0);
  EXPECT_EQ(p.DerivativeNegations(), 1);

  struct Step {
    double newA;
    bool calls;
  } steps[] = {
      {6.0, false},  {6.0000001, true}, {0.0, true}, {-0.0, false},  // -0.0 equals +0.0
      {NaN, true},   {NaN, true},                                     // NaN always differs
  };
  for (const auto& s : steps) {
    a.SetValue(s.newA);
    const int before = p.Calls();
    n = 0;
    p.Residuals(res, n);
    EXPECT_EQ(p.Calls() - before, s.calls ? 1 : 0) << s.newA;
  }
}

// A call reads each bound value where its cell has it: the variable's own
// place, a solve's array while one holds the cell (where the solver
// writes), and the own place again once the array gives the value back.
TEST_F(Division, ReadsValuesWhereTheirCellsHaveThem) {
  auto residual = [&] {
    double r[1] = {NaN};
    int n = 0;
    EXPECT_GE(p.Residuals(r, n), 0) << p.LastError();
    return r[0];
  };
  EXPECT_DOUBLE_EQ(residual(), 5.0 - 6.0 / 3.0);
  {
    zek::ValueRun run;
    run.Hold({a.Cell(), b.Cell(), c.Cell()});
    run.data()[0] = 9.0;  // a solver's writes: a and the output c
    run.data()[2] = 1.0;
    EXPECT_DOUBLE_EQ(residual(), 1.0 - 9.0 / 3.0);
  }
  EXPECT_DOUBLE_EQ(a.Value(), 9.0);
  a.SetValue(12.0);
  EXPECT_DOUBLE_EQ(residual(), 1.0 - 12.0 / 3.0);
}

TEST(ProcedureEvaluation, ParametersAndConstantsCarryNoNonZeros) {
  ZQ_NOTYPE a, c;
  ZQ_REALPARAMETER b;
  a.SetValue(1.0);
  b.SetValue(4.0);
  ZQProc_PDIVIDE p(false, 20);
  vandor_test::BindScalars(p, a, b, c);
  EXPECT_EQ(p.NonZeroCount(), 2);  // the output and the variable input
  double jac[2];
  int n = 0;
  ASSERT_GE(p.Jacobian(jac, n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(jac[1], -0.25);
}

// A declaration of a library the host does not know, and one whose entry
// point the library lacks.
class ZQProc_TNOWHERE final
    : public ZQ_ProcedureTemplate<ZQProc_TNOWHERE, 2, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0};
  static constexpr bool kIsVariableInput[] = {false, false};
  ZQProc_TNOWHERE(bool setup, int mode, const char* library, const char* entry)
      : m_library(library), m_entry(entry) {
    SetMode(setup, mode);
  }
  const char* ProcedureName() const override { return m_entry; }
  const char* DLLName() const override { return m_library; }

 private:
  const char* m_library;
  const char* m_entry;
};

TEST(ProcedureEvaluation, LoadingRefusalsAndFailures) {
  struct Case {
    const char* library;
    const char* entry;
    const char* message;
  } cases[] = {
      {"/tmp/evil", "KR55IF_spdivi", "is not a procedure library the host loads"},
      {"Nowhere", "KR55IF_spdivi", "is not a procedure library the host loads"},
      {"Ferrant", "KR55IF_nosuchroutine", "has no entry point KR55IF_nosuchroutine"},
  };
  for (const auto& c : cases) {
    ZQ_NOTYPE a, b, out;
    ZQProc_TNOWHERE p(false, 0, c.library, c.entry);
    vandor_test::BindScalars(p, a, b, out);
    double res[2] = {-9.0, -9.0};
    int n = 0;
    EXPECT_LT(p.Residuals(res, n), 0) << c.library;
    EXPECT_EQ(n, 1);  // advanced past the output, nothing written
    EXPECT_EQ(res[0], -9.0);
    EXPECT_NE(p.LastError().find(c.message), std::string::npos) << p.LastError();
  }
}

// Write-back: the routine may change inputs the declaration marks
// changeable; only those bound to solver variables are written.
class ZQProc_TCHANGE final : public ZQ_VandorProcedure<ZQProc_TCHANGE, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, false, true};
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_tchange"; }
  double* Word(int k) { return reinterpret_cast<double*>(m_buffer.data() + k); }
};

TEST(ProcedureEvaluation, WriteBackOfChangeableSolverInputsOnly) {
  ZQ_NOTYPE x, y, out;
  ZQ_INTEGERPARAMETER count;
  x.SetValue(1.0);
  y.SetValue(2.0);
  count.SetValue(3);
  ZQProc_TCHANGE p(false, 0);
  vandor_test::BindScalars(p, x, y, count, out);
  p.PackInputVars();
  // As a routine would leave the buffer: every input changed.
  *p.Word(0) = 10.0;
  *p.Word(1) = 20.0;
  const int32_t seven = 7;
  std::memcpy(p.Word(2), &seven, 4);
  p.UnpackInputVars();
  EXPECT_DOUBLE_EQ(x.v(), 10.0);  // changeable and a solver variable
  EXPECT_DOUBLE_EQ(y.v(), 2.0);   // not changeable
  EXPECT_EQ(count.v(), 3);        // changeable, but a parameter
}

// A routine without analytic derivatives: forward differences, at an
// interior point and at a bound.
TEST(ProcedureEvaluation, FiniteDifferencesInsideTheBounds) {
  ZQ_NOTYPE re, kv;
  re.SetValue(2000.0);
  ZQProc_PVISCCORR p(false, 0);
  vandor_test::BindScalars(p, re, kv);
  double jac[2], res[1];
  int n = 0;
  ASSERT_GE(p.Jacobian(jac, n), 0) << p.LastError();
  EXPECT_EQ(jac[0], 1.0);
  const double h = 1e-3 * 2000.0;
  re.SetValue(2000.0);
  const double slope = vandor_test::CentralDifference(re, h, [&] {
    int k = 0;
    kv.SetValue(0.0);
    p.Residuals(res, k);
    return -res[0];
  });
  EXPECT_NEAR(-jac[1], slope, 1e-3 * std::fabs(slope) + 1e-12);
  // At its upper bound the step goes down, and the quotient keeps its sign.
  re.m_upper = 2000.0;
  n = 0;
  double atBound[2];
  ASSERT_GE(p.Jacobian(atBound, n), 0);
  EXPECT_NEAR(atBound[1], jac[1], 1e-3 * std::fabs(jac[1]) + 1e-12);
  EXPECT_DOUBLE_EQ(re.v(), 2000.0);  // restored
}

// An input past one of its bounds by more than the step (a predictor's
// extrapolation, an iterate the solver lets past a bound within its
// tolerance): the quotient is the routine's slope where the input stands,
// stepped towards the range on either side, not a secant to the far bound
// (from Re = 2000 below a least of 2100 to the most of 1e20, where the
// factor is flat; above a most of 1900 down to 0).
TEST(ProcedureEvaluation, FiniteDifferencesPastABound) {
  struct Range {
    double lower, upper;
  };
  for (const Range& range : {Range{2100.0, 1e20}, Range{0.0, 1900.0}}) {
    ZQ_NOTYPE re, kv;
    re.SetValue(2000.0);
    re.m_lower = range.lower;
    re.m_upper = range.upper;
    ZQProc_PVISCCORR p(false, 0);
    vandor_test::BindScalars(p, re, kv);
    double jac[2], res[1];
    int n = 0;
    ASSERT_GE(p.Jacobian(jac, n), 0) << p.LastError();
    EXPECT_DOUBLE_EQ(re.v(), 2000.0) << range.lower;  // restored
    const double slope = vandor_test::CentralDifference(re, 1e-3 * 2000.0, [&] {
      int k = 0;
      kv.SetValue(0.0);
      p.Residuals(res, k);
      return -res[0];
    });
    ASSERT_GT(slope, 0.0);
    EXPECT_NEAR(-jac[1], slope, 1e-3 * slope) << range.lower;
  }
}

// The division procedure in a model, solved with the host.
class ZQ_TDIVMODEL : public ZQ_Frame<ZQ_TDIVMODEL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDIVMODEL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDIVMODEL\t2006.5"; }
  ZQ_NOTYPE LF1, LF, BETA;
  template <class R>
  void members(R& r) {
    r(LF1, "LF1", nullptr);
    r(LF, "LF", nullptr);
    r(BETA, "BETA", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, LF1.SPEC(), ZQ_Fixed);
    a(2, LF1, 6.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDIVMODEL::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, LF * LF == 16.0); });
  m.block(2, [&] {
    m.template call<ZQProc_PDIVIDE>(2, 330945288, 0, 20, &ComponentList, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1);
      p.Argument(LF);
      p.Argument(BETA);
    });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TDIVMODEL)
VR_MODEL_EXPORTS(TDIVMODEL)

VR_CONFORMANCE(TDIVMODEL_division_procedure,
               {.type = "TDIVMODEL", .factory = TDIVMODELFactory, .values = {{"LF", 2.5}, {"BETA", 0.7}}});

TEST(ProcedureEvaluation, DivisionSolvedThroughTheHost) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TDIVMODEL>(fs, "TDIVMODEL", TDIVMODELFactory, "M"), nullptr);
  ASSERT_TRUE(fs.SetValue("M.LF", KRValue(1.0)));  // a start value only
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  auto& m = *static_cast<ZQ_TDIVMODEL*>(fs.Model("M"));
  EXPECT_NEAR(m.LF.v(), 4.0, 1e-10);
  EXPECT_NEAR(m.BETA.v(), 1.5, 1e-10);
  ZQ_EquationRecord& rec = m.EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 1u);
  EXPECT_EQ(rec.equations[1].name, "ZQ_Eqn2[1]");
  EXPECT_EQ(rec.procCalls[0].eqnId, 330945288);
}

}  // namespace
