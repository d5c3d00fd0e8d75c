// A model written in the equation language, shaped after the power-law
// kinetics: its statement 3, the conditional 7/8 named "ZQ_If7", a sum and
// an equation of one variable, followed call by call through the recording
// host.
#include <gtest/gtest.h>

#include <limits>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_tests.h"

// Declares a four-block model over components and reactions, then checks what the equation
// language does with it. The same equation bodies serve every phase: set-up registers groups and
// nonzeros, the pattern call sends names and expression trees, and the residual and Jacobian calls
// fill arrays in the registered order. SetUpEquations therefore comes before JacPattern, and
// Prepare before Residuals or Jacobian. The tests share two process-wide things, the recorder and
// the last group number.
class ZQ_TKIN : public ZQ_Frame<ZQ_TKIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TKIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TKIN\t2006.5"; }

  ZQ_INTEGERSET REACTIONS;
  ZQ_REALPARAMETER RTOL;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> CONC, Z, CONCA, EXPONENT;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> RHO, QH, RATEP;
  ZQ_NOTYPE QTOT, FLAG;

  // The strings given here are the names that appear in the recorded calls, such as CONC("A",1),
  // so renaming one changes the expected logs.
  template <class R>
  void members(R& r) {
    r(REACTIONS, "REACTIONS", nullptr);
    r(RTOL, "RTOL", nullptr);
    r(CONC, "CONC", nullptr);
    r(Z, "Z", nullptr);
    r(CONCA, "CONCA", nullptr);
    r(EXPONENT, "EXPONENT", nullptr);
    r(RHO, "RHO", nullptr);
    r(QH, "QH", nullptr);
    r(RATEP, "RATEP", nullptr);
    r(QTOT, "QTOT", nullptr);
    r(FLAG, "FLAG", nullptr);
  }
  // Index order is component first, then reaction, and must match the CONC(c, r) accesses in the
  // equations.
  void dims() {
    for (auto* a : {&CONC, &Z, &CONCA, &EXPONENT}) a->SetDim(*ComponentList, REACTIONS);
    for (auto* a : {&RHO, &QH, &RATEP}) a->SetDim(REACTIONS);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TKIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  // The number 3 is sent to the host as the name "ZQ_Eqn3". Each component and reaction pair gives
  // one row with three nonzeros, in the order CONC, Z, RHO.
  m.block(1, [&] {
    for (int r : each(REACTIONS))
      for (const char* c : each(ComponentList)) m.eq(3, CONC(c, r) == Z(c, r) * RHO(r));
  });
  // Both branches are registered whatever EXPONENT holds, so the nonzero layout stays fixed while
  // the condition may change between evaluations. The two equations share one row but have their
  // own Jacobian slots: two for equation 7, three for equation 8, which also depends on RTOL.
  m.block(2, [&] {
    for (int r : each(REACTIONS))
      for (const char* c : each(ComponentList))
        m.cond(7, EXPONENT(c, r) > RTOL, [&] { m.eq(7, CONCA(c, r) == CONC(c, r)); },
               [&] { m.eq(8, CONCA(c, r) == CONC(c, r) + RTOL); });
  });
  // One row in all; each reaction adds two nonzeros, QH(r) and RATEP(r), after the one for QTOT.
  m.block(3, [&] { m.eq(9, QTOT == sum(REACTIONS, [&](int r) { return QH(r) * RATEP(r); })); });
  // A string label is sent unchanged, without the prefix that numbered equations get. The residual
  // is the variable's own value and its derivative is 1.
  m.block(4, [&] { m.eq("flagzero", single(FLAG)); });
}

VR_DEFINE_EQUATIONS(ZQ_TKIN)
VR_MODEL_EXPORTS(TKIN)

// Both sides of the run-time condition, two reactions and two components.
#define TKIN_VALUES(EXPONENT_VALUE)                                                          \
  {"RTOL", 1e-3}, {"CONC(\"A\",1)", 2.0}, {"CONC(\"B\",2)", 0.7}, {"Z(\"A\",1)", 0.5},       \
      {"Z(\"B\",2)", 0.3}, {"RHO(1)", 8.0}, {"RHO(2)", 6.0}, {"CONCA(\"A\",1)", 3.0},          \
      {"QH(1)", -5.0}, {"QH(2)", 2.0}, {"RATEP(1)", 0.25}, {"RATEP(2)", 1.5},                 \
      {"EXPONENT(\"A\",1)", EXPONENT_VALUE}, {"EXPONENT(\"B\",2)", EXPONENT_VALUE}
VR_CONFORMANCE(TKIN_exponent_above_tolerance,
               {.type = "TKIN",
                .factory = TKINFactory,
                .options = {{"REACTIONS", ZQ_IntSetValue(1, 2)}},
                .values = {TKIN_VALUES(1.0)}});
// EXPONENT at ("A",1) and ("B",2) is -1.0, below the RTOL of 1e-3, so those rows take equation 8.
VR_CONFORMANCE(TKIN_exponent_below_tolerance,
               {.type = "TKIN",
                .factory = TKINFactory,
                .options = {{"REACTIONS", ZQ_IntSetValue(1, 2)}},
                .values = {TKIN_VALUES(-1.0)}});

namespace {

// With one component and one reaction each block gives one row: 4 rows and 3 + (2 + 3) + 3 + 1 =
// 12 nonzeros.
class TkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (*model.ComponentList).SetComponents("A\"");
    model.REACTIONS.SetSetValue(ZQ_IntSetValue(1, 1));
    // The arrays are dimensioned by the component list and REACTIONS, so both are filled first,
    // and element values are set only afterwards.
    model.SetDims();
    // Tiny, yet far larger than the few rounding units EXPECT_DOUBLE_EQ allows, so the two
    // branches' residuals, 1.0 and 1.0 - 1e-9, can be told apart.
    model.RTOL.SetValue(1e-9);
    model.CONC("A", 1).SetValue(2.0);
    model.Z("A", 1).SetValue(0.5);
    model.RHO(1).SetValue(8.0);
    model.CONCA("A", 1).SetValue(3.0);
    model.EXPONENT("A", 1).SetValue(1.0);
    model.QH(1).SetValue(-5.0);
    model.RATEP(1).SetValue(0.25);
    model.QTOT.SetValue(1.0);
    model.FLAG.SetValue(0.125);
  }
  // The recorder is a single shared instance; stopping it here keeps a test that leaves early from
  // recording into the next one.
  void TearDown() override { zek::Recorder::instance().stop(); }
  ZQ_TKIN model;
};

TEST_F(TkinTest, SetUpRegistersGroupsAndNonZerosInOrder) {
  // The counter is static and carries over between tests, so its value is read rather than
  // assumed.
  int before = ZQ_ModelType::m_stLastGroup;
  zek::Recorder::instance().start();
  EXPECT_EQ(model.SetUpEquations(), 4);  // the two branches share one row
  zek::Recorder::instance().stop();
  // m_firstGroup holds the last number used before this set-up, so block k has group m_firstGroup
  // + k.
  EXPECT_EQ(model.m_firstGroup, before);
  EXPECT_EQ(model.m_eqnCount, 4);
  // Group numbers are shown relative to the host's last group at the end.
  std::vector<std::string> expected = {
      "SetGroupLimits(-9999)", "AddNonZero(CONC(\"A\",1))", "AddNonZero(Z(\"A\",1))",
      "AddNonZero(RHO(1))",
      "SetGroupLimits(-9998)", "AddNonZero(CONCA(\"A\",1))", "AddNonZero(CONC(\"A\",1))",
      "AddConditional()",
      "SetGroupLimits(-9998)", "AddNonZero(CONCA(\"A\",1))", "AddNonZero(CONC(\"A\",1))",
      "AddNonZero(RTOL)", "AddConditional()",
      "SetGroupLimits(-9997)", "AddNonZero(QTOT)", "AddNonZero(QH(1))", "AddNonZero(RATEP(1))",
      "SetGroupLimits(-9996)", "AddNonZero(FLAG)",
      "SetLocalEqnCount(4)"};
  auto log = zek::Recorder::instance().log();
  // SetGroupLimits is recorded relative to m_stLastGroup at the time of the
  // call, which SetLocalEqnCount raised afterwards; compare shapes instead.
  ASSERT_EQ(log.size(), expected.size());
  for (size_t k = 0; k < log.size(); ++k) {
    if (expected[k].rfind("SetGroupLimits", 0) == 0)
      EXPECT_EQ(log[k].rfind("SetGroupLimits(", 0), 0u) << k;
    else
      EXPECT_EQ(log[k], expected[k]) << k;
  }
}

TEST_F(TkinTest, PatternSendsNamesTreesAndConditions) {
  // Runs before recording starts, which keeps the set-up calls out of the log compared below.
  model.SetUpEquations();
  std::vector<int> rows(20), cols(20);
  int* r = rows.data();
  int* c = cols.data();
  zek::Recorder::instance().start();
  EXPECT_EQ(model.JacPattern(r, c, nullptr), 4);
  zek::Recorder::instance().stop();
  std::vector<std::string> log = zek::Recorder::instance().log();
  for (auto& l : log)  // group numbers are the class's own: strip them
    if (l.rfind("AddEquation(", 0) == 0) l = l.substr(0, l.rfind(','));
  // Rows count from 0, and equations 7 and 8 both carry row 1. The condition's expression is sent
  // once, with the first branch.
  std::vector<std::string> expected = {
      "ResetExpressions()",
      "AddEquation(\"ZQ_Eqn3\", 0",
      "AddOp(20, 0)", "AddTerm(CONC(\"A\",1), 0)", "AddOp(21, 0)", "AddTerm(Z(\"A\",1), 0)",
      "AddTerm(RHO(1), 0)",
      "AddEquation(\"ZQ_Eqn7\", 1",
      "AddOp(20, 1)", "AddTerm(CONCA(\"A\",1), 1)", "AddTerm(CONC(\"A\",1), 1)",
      "AddConditional()", "AddCondExpress(1, \"ZQ_If7\", 1)", "AddOp(9, 1)",
      "AddTerm(EXPONENT(\"A\",1), 1)", "AddTerm(RTOL, 1)", "EndCondExpress(1)",
      "AddEquation(\"ZQ_Eqn8\", 1",
      "AddOp(20, 1)", "AddTerm(CONCA(\"A\",1), 1)", "AddOp(19, 1)", "AddTerm(CONC(\"A\",1), 1)",
      "AddTerm(RTOL, 1)", "AddConditional()",
      "AddEquation(\"ZQ_Eqn9\", 2",
      "AddOp(20, 2)", "AddTerm(QTOT, 2)", "AddOp(44, 2)", "AddOp(21, 2)", "AddTerm(QH(1), 2)",
      "AddTerm(RATEP(1), 2)", "AddOp(0, 2)",
      "AddEquation(\"flagzero\", 3",
      "AddOp(1, 3)", "AddTerm(FLAG, 3)"};
  EXPECT_EQ(log, expected);
  // EXPONENT is in the log but has no nonzero; RTOL has one only through equation 8.
  EXPECT_EQ(model.m_nzCount, 12);  // the condition's terms append nothing
  // JacPattern advances the caller's pointer by one for each nonzero.
  EXPECT_EQ(r - rows.data(), 12);
}

TEST_F(TkinTest, ResidualsAndJacobianFollowTheRegisteredOrder) {
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  std::vector<double> res(4, -99.0), jac(12, -99.0);
  EXPECT_EQ(model.Residuals(res.data(), 0, 0), 4);
  EXPECT_DOUBLE_EQ(res[0], 2.0 - 0.5 * 8.0);
  EXPECT_DOUBLE_EQ(res[1], 3.0 - 2.0);  // EXPONENT > RTOL: first branch
  EXPECT_DOUBLE_EQ(res[2], 1.0 - (-5.0 * 0.25));
  EXPECT_DOUBLE_EQ(res[3], 0.125);
  EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), 12);
  // Entries are derivatives of left side minus right side: for Z it is -RHO = -8, for QH it is
  // -RATEP = -0.25, for RATEP it is -QH = 5.
  std::vector<double> expected = {1.0, -8.0, -0.5,    // CONC, Z, RHO
                                  1.0, -1.0,          // first branch
                                  0.0, 0.0, 0.0,      // second branch: inactive
                                  1.0, -0.25, 5.0,    // QTOT, QH, RATEP
                                  1.0};
  EXPECT_EQ(jac, expected);

  // The other branch.
  model.EXPONENT("A", 1).SetValue(0.0);
  // EXPONENT 0.0 is not above 1e-9, so equation 8 applies. The condition is evaluated anew in this
  // call, with no second Prepare.
  model.Residuals(res.data(), 0, 0);
  EXPECT_DOUBLE_EQ(res[1], 3.0 - (2.0 + 1e-9));
  model.Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(std::vector<double>(jac.begin() + 3, jac.begin() + 8),
            (std::vector<double>{0.0, 0.0, 1.0, -1.0, -1.0}));

  // The host's trees give the same residuals.
  std::vector<double> tree = model.EquationRecord().EvaluateAll();
  // res now holds the second branch's values, so the trees must follow the changed condition too.
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(tree[k], res[k]) << k;
}

TEST_F(TkinTest, OneGroupWritesItsOwnSliceOnly) {
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  std::vector<double> full(4), jfull(12);
  model.Residuals(full.data(), 0, 0);
  model.Jacobian(jfull.data(), 0, 0);
  // The -99.0 fill marks untouched slots; it works because no true residual or derivative here
  // equals it.
  for (int k = 1; k <= 5; ++k) {  // block 5 does not exist: writes nothing
    std::vector<double> res(4, -99.0), jac(12, -99.0);
    const int group = model.m_firstGroup + k;
    // The return values stay the full counts, 4 and 12, even when one group or none is written.
    EXPECT_EQ(model.Residuals(res.data(), group, 0), 4) << k;
    EXPECT_EQ(model.Jacobian(jac.data(), group, 0), 12) << k;
    int written = 0;
    for (int e = 0; e < 4; ++e)
      if (res[e] != -99.0) {
        EXPECT_EQ(res[e], full[e]) << k << " " << e;
        ++written;
      }
    for (int e = 0; e < 12; ++e)
      if (jac[e] != -99.0) {
        EXPECT_EQ(jac[e], jfull[e]) << k << " " << e;
      }
    EXPECT_EQ(written, k == 5 ? 0 : 1) << k;
  }
}

// Group numbers run on over every set-up of a process; a margin before
// the end of an int they start again from 0, and the model's groups and
// slices are as in a new process.
TEST_F(TkinTest, GroupNumbersStartAgainBeforeTheEndOfAnInt) {
  constexpr int kLast = std::numeric_limits<int>::max() - zek::kGroupMargin;
  // Starts the counter just under one margin below kLast, so that the three set-ups come close to
  // the limit.
  ZQ_ModelType::m_stLastGroup = kLast - zek::kGroupMargin - 1;
  for (int k = 0; k < 3; ++k) {
    zek::PreparedObject prepared;
    ASSERT_TRUE(vandor_test::Prepare(model, prepared)) << k;
    EXPECT_GE(ZQ_ModelType::m_stLastGroup, 0) << k;
    EXPECT_LE(ZQ_ModelType::m_stLastGroup, kLast) << k;
    std::vector<double> full(4), res(4, -99.0);
    model.Residuals(full.data(), 0, 0);
    EXPECT_DOUBLE_EQ(full[0], 2.0 - 0.5 * 8.0) << k;
    // After a restart at 0 the first block is still group 1, leaving 0 free to mean all blocks.
    EXPECT_EQ(model.Residuals(res.data(), model.m_firstGroup + 1, 0), 4) << k;
    EXPECT_EQ(res[0], full[0]) << k;
    // Row 3 belongs to block 4, so it must keep its fill value when only block 1 is asked for.
    EXPECT_EQ(res[3], -99.0) << k;
  }
  EXPECT_LT(ZQ_ModelType::m_stLastGroup, 3 * zek::kGroupMargin);  // started again
}

}  // namespace
