// A procedure statement as the first branch of a run-time conditional and
// a plain equation as the second: counted, registered, evaluated and
// differentiated along the active branch only, with the host's procedure
// cursor kept in step whichever branch is active.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_record.h"
#include "procedures/procedure_template.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_tests.h"

namespace {

// A stand-in procedure: y = 3 x, with its own derivatives.
class ZQProc_TTRIPLE final
    : public ZQ_ProcedureTemplate<ZQProc_TTRIPLE, 1, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {false};
  static constexpr bool kReturnsDerivatives = true;

  ZQProc_TTRIPLE(bool setup, int mode) { SetMode(setup, mode); }
  const char* ProcedureName() const override { return "KR55IF_ttriple"; }
  const char* DLLName() const override { return "Vandor"; }

  int Residuals(double* res, int& i) override {
    ++residualCalls;
    res[i++] = OutputVar(0)->Value() - 3.0 * m_variables[0]->Value();
    return i;
  }
  int Jacobian(double* jac, int& i) override {
    ++jacobianCalls;
    jac[i++] = 1.0;
    if (m_solverInput[0]) jac[i++] = -3.0;
    return i;
  }

  static inline int residualCalls = 0, jacobianCalls = 0;
};

}  // namespace

class ZQ_TBRANCH : public ZQ_Frame<ZQ_TBRANCH, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBRANCH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBRANCH\t2006.5"; }
  ZQ_NOTYPE A, B, S, W;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(S, "S", nullptr);
    r(W, "W", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBRANCH::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, S == A + B); });
  m.block(2, [&] {
    m.cond(4, W <= 1,
           [&] {
             m.template call<ZQProc_TTRIPLE>(2, 77, 0, 0, nullptr, [&](ZQProc_TTRIPLE& p) {
               p.Argument(A);
               p.Argument(B);
             });
           },
           [&] { m.eq(3, -0.3 + B); });
  });
  m.block(3, [&] { m.eq(5, W == 2.0 * A); });
}
VR_DEFINE_EQUATIONS(ZQ_TBRANCH)
VR_MODEL_EXPORTS(TBRANCH)

// The host's tree of the conditional, and each group alone, on both sides.
VR_CONFORMANCE(TBRANCH_procedure_active, {.type = "TBRANCH",
                                          .factory = TBRANCHFactory,
                                          .values = {{"A", 0.4}, {"B", 1.3}, {"S", 2.0}, {"W", 0.8}}});
VR_CONFORMANCE(TBRANCH_equation_active, {.type = "TBRANCH",
                                         .factory = TBRANCHFactory,
                                         .values = {{"A", 0.4}, {"B", 1.3}, {"S", 2.0}, {"W", 1.2}}});

namespace {

TEST(ProcedureBranch, CountedRegisteredAndEvaluatedAlongTheActiveBranch) {
  ZQ_TBRANCH model(true);
  model.A.SetValue(0.4);
  model.B.SetValue(1.3);
  model.S.SetValue(2.0);
  zek::Recorder::instance().start();
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(model, prep));
  zek::Recorder::instance().stop();

  // Set-up: the branch's count rewound, so the conditional is one
  // equation; the procedure's two non-zeros (output, input) in the
  // procedure tally; set-up and pattern agree.
  EXPECT_EQ(prep.setupEquations, 3);
  EXPECT_EQ(prep.equations, 3);
  EXPECT_EQ(model.m_procNZCount, 2);
  EXPECT_EQ(prep.nonZeros, prep.setupNonZeros);
  EXPECT_EQ(prep.nonZeros, 3 + 2 + 1 + 2);

  // Pattern: the procedure's equation at the branch's index 1, the
  // condition after the first branch, the second branch at the same index.
  const ZQ_EquationRecord& r = model.EquationRecord();
  ASSERT_EQ(r.equations.size(), 4u);
  EXPECT_EQ(r.equations[1].name, "ZQ_Eqn2[1]");
  EXPECT_EQ(r.equations[1].index, 1);
  EXPECT_EQ(r.equations[2].name, "ZQ_Eqn3");
  EXPECT_EQ(r.equations[2].index, 1);
  EXPECT_EQ(r.equations[3].index, 2);
  std::vector<std::string> calls;
  for (const std::string& line : zek::Recorder::instance().log())
    for (const char* what : {"AddProcCall", "AddConditional", "AddCondExpress", "EndCondExpress",
                             "AddEquation"})
      if (line.rfind(what, 0) == 0) calls.push_back(what);
  const std::vector<std::string> pattern(calls.end() - 7, calls.end());
  EXPECT_EQ(pattern, (std::vector<std::string>{"AddProcCall", "AddConditional", "AddCondExpress",
                                               "EndCondExpress", "AddEquation", "AddConditional",
                                               "AddEquation"}))
      << ::testing::PrintToString(calls);

  for (double w : {0.8, 1.0, 1.2}) {
    SCOPED_TRACE(w);
    const bool procedure = w <= 1;
    model.W.SetValue(w);
    std::vector<double> res(3, -9.0), jac(prep.nonZeros, -9.0);
    const int residuals = ZQProc_TTRIPLE::residualCalls;
    const int jacobians = ZQProc_TTRIPLE::jacobianCalls;
    // Residuals: the object writes only while its branch is active.
    EXPECT_EQ(model.Residuals(res.data(), 0, 0), 3);
    EXPECT_EQ(ZQProc_TTRIPLE::residualCalls - residuals, procedure ? 1 : 0);
    EXPECT_DOUBLE_EQ(res[1], procedure ? 1.3 - 3.0 * 0.4 : -0.3 + 1.3);
    // Jacobian: the host's cursor steps past the object in either case, so
    // the entries after the conditional stay in place; the inactive
    // branch's slots hold 0.
    EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), prep.nonZeros);
    EXPECT_EQ(ZQProc_TTRIPLE::jacobianCalls - jacobians, procedure ? 1 : 0);
    const std::vector<double> branches(jac.begin() + 3, jac.begin() + 6);
    EXPECT_EQ(branches, procedure ? (std::vector<double>{1.0, -3.0, 0.0})
                                  : (std::vector<double>{0.0, 0.0, 1.0}));
    EXPECT_EQ(std::vector<double>(jac.begin() + 6, jac.end()), (std::vector<double>{1.0, -2.0}));
    // The conditional's group alone writes the same at the same places.
    std::vector<double> alone(prep.nonZeros, -9.0);
    EXPECT_EQ(model.Jacobian(alone.data(), model.m_firstGroup + 2, 0), prep.nonZeros);
    EXPECT_EQ(std::vector<double>(alone.begin() + 3, alone.begin() + 6), branches);
  }
}

}  // namespace
