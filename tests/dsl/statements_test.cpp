// Statements beyond plain equations: procedure calls (through a stub
// procedure object), connections, and group selection across a base class
// of the library whose last blocks are empty.
#include <gtest/gtest.h>

#include <cmath>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/base/ports.h"
#include "procedures/procedure_template.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

namespace {

// A stand-in procedure: one output y = x^2 of one input x, declared like
// the library's procedures; it evaluates itself instead of calling a
// routine.
class ZQProc_TSQUARE final
    : public ZQ_ProcedureTemplate<ZQProc_TSQUARE, 1, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {false};
  static constexpr bool kReturnsDerivatives = true;

  ZQProc_TSQUARE(bool setup, int mode) {
    SetMode(setup, mode);
    ++made;
  }
  ~ZQProc_TSQUARE() override { ++destroyed; }
  const char* ProcedureName() const override { return "KR55IF_tsquare"; }
  const char* DLLName() const override { return "Vandor"; }

  int Residuals(double* res, int& i) override {
    ++residualCalls;
    const double x = m_variables[0]->Value();
    res[i++] = OutputVar(0)->Value() - x * x;
    return i;
  }
  int Jacobian(double* jac, int& i) override {
    ++jacobianCalls;
    jac[i++] = 1.0;
    if (m_solverInput[0]) jac[i++] = -2.0 * m_variables[0]->Value();
    return i;
  }

  static inline int made = 0, destroyed = 0, residualCalls = 0, jacobianCalls = 0;
};

}  // namespace

// Procedure calls alone, in a loop and in the branches of a conditional.
class ZQ_TPROC : public ZQ_Frame<ZQ_TPROC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TPROC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TPROC\t2006.5"; }
  ZQ_INTEGERSET N;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> X, Y;
  ZQ_NOTYPE A, B, S;
  template <class R>
  void members(R& r) {
    r(N, "N", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(S, "S", nullptr);
  }
  void dims() {
    X.SetDim(N);
    Y.SetDim(N);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TPROC::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, S == sum(N, [&](int i) { return term(X(i)); })); });
  m.block(2, [&] {
    // One object per element, all under one statement identifier.
    for (int i : each(N))
      m.template call<ZQProc_TSQUARE>(2, 7, 0, 0, &ComponentList,
                                      [&](ZQProc_TSQUARE& p) {
                                        p.Argument(X(i));
                                        p.Argument(Y(i));
                                      });
  });
  m.block(3, [&] {
    m.cond(1, S > 1.0,
           [&] {
             m.template call<ZQProc_TSQUARE>("upper", 8, 1, 0, nullptr,
                                             [&](ZQProc_TSQUARE& p) {
                                               p.Argument(A);
                                               p.Argument(B);
                                             });
           },
           [&] {
             m.template call<ZQProc_TSQUARE>("lower", 9, 1, 0, nullptr,
                                             [&](ZQProc_TSQUARE& p) {
                                               p.Argument(B);
                                               p.Argument(A);
                                             });
           });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TPROC)
VR_MODEL_EXPORTS(TPROC)

// A base class of the library whose last two blocks are empty here, and a
// class derived from it.
class ZQ_TBASE : public ZQ_Frame<ZQ_TBASE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBASE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBASE\t2006.5"; }
  ZQ_NOTYPE U, V;
  ZQ_INTEGERSET EMPTY;
  template <class R>
  void members(R& r) {
    r(U, "U", nullptr);
    r(V, "V", nullptr);
    r(EMPTY, "EMPTY", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBASE::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, U == 2.0 * V); });
  m.block(2, [&] {
    for (int i : each(EMPTY)) m.eq(2, U == index(i));
  });
  m.block(3, [&] {});
}
VR_DEFINE_EQUATIONS(ZQ_TBASE)

class ZQ_TDERIVED : public ZQ_Frame<ZQ_TDERIVED, ZQ_TBASE> {
 public:
  explicit ZQ_TDERIVED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDERIVED\t2006.5"; }
  ZQ_NOTYPE W;
  template <class R>
  void members(R& r) {
    r(W, "W", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDERIVED::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(4, W == U + V); });
  m.block(2, [&] { m.eq(5, V == 3.0); });
}
VR_DEFINE_EQUATIONS(ZQ_TDERIVED)
VR_MODEL_EXPORTS(TDERIVED)

// Classes for what an evaluation may pass over: one without equations of
// its own on a class that has them, one whose body is there but empty,
// one without equations that writes its Jacobian in a way of its own, and
// one derived without a frame that evaluates in a way of its own.
class ZQ_TPLAIN : public ZQ_Frame<ZQ_TPLAIN, ZQ_TBASE> {
 public:
  explicit ZQ_TPLAIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TPLAIN\t2006.5"; }
};

class ZQ_TEMPTYBODY : public ZQ_Frame<ZQ_TEMPTYBODY, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TEMPTYBODY(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TEMPTYBODY\t2006.5"; }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TEMPTYBODY::equationsBody(M& m) {
  m.block(1, [&] {});
}
VR_DEFINE_EQUATIONS(ZQ_TEMPTYBODY)

class ZQ_TOWNJACOBIAN : public ZQ_Frame<ZQ_TOWNJACOBIAN, ZQ_GENERICPORT> {
 public:
  explicit ZQ_TOWNJACOBIAN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Port TOWNJACOBIAN\t2006.5"; }
  int Jacobian(double* jac, int group, int start) override { return ZQ_Frame::Jacobian(jac, group, start); }
};

class TOwnResiduals : public ZQ_MATERIALPORT {
 public:
  int Residuals(double* res, int group, int start) override { return ZQ_MATERIALPORT::Residuals(res, group, start); }
};

VR_CONFORMANCE(TPROC_upper_branch, {.type = "TPROC",
                                    .factory = TPROCFactory,
                                    .options = {{"N", ZQ_IntSetValue(1, 3)}},
                                    .values = {{"X(1)", 0.5}, {"X(2)", 0.6}, {"X(3)", 0.7},
                                               {"A", 1.5}, {"B", 0.3}}});
VR_CONFORMANCE(TPROC_lower_branch, {.type = "TPROC",
                                    .factory = TPROCFactory,
                                    .options = {{"N", ZQ_IntSetValue(1, 2)}},
                                    .values = {{"X(1)", 0.1}, {"X(2)", 0.2}, {"A", 1.5}, {"B", 0.3}}});
VR_CONFORMANCE(TDERIVED, {.type = "TDERIVED", .factory = TDERIVEDFactory,
                          .values = {{"U", 1.0}, {"V", 2.0}, {"W", 4.0}}});

namespace {

TEST(ProcedureCalls, CountedRegisteredAndEvaluatedInOrder) {
  ZQ_TPROC model(true);
  model.N.SetSetValue(ZQ_IntSetValue(1, 2));
  model.SetDims();
  model.X(1).SetValue(0.5);
  model.X(2).SetValue(0.6);
  model.Y(1).SetValue(1.0);
  model.Y(2).SetValue(1.0);
  model.A.SetValue(1.5);
  model.B.SetValue(0.3);
  const int madeBefore = ZQProc_TSQUARE::made;
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(model, prep));
  // Set-up: one temporary per statement instance (2 + 2 branches); the
  // pattern: one lasting object each, handed to the host.
  EXPECT_EQ(ZQProc_TSQUARE::made - madeBefore, 8);
  EXPECT_EQ(prep.equations, 4);  // sum, two loop calls, the conditional's call
  EXPECT_EQ(prep.nonZeros, prep.setupNonZeros);
  EXPECT_EQ(model.m_procNZCount, 8);
  ZQ_EquationRecord& r = model.EquationRecord();
  ASSERT_EQ(r.procCalls.size(), 4u);
  EXPECT_EQ(r.equations[1].name, "ZQ_Eqn2[1]");  // a scalar output: [k]
  EXPECT_EQ(r.equations[3].name, "upper[1]");

  // S = 1.1 > 1: the first branch's procedure is in force.
  model.S.SetValue(1.1);
  std::vector<double> res(4), jac(prep.nonZeros, -9.0);
  const int residualsBefore = ZQProc_TSQUARE::residualCalls;
  EXPECT_EQ(model.Residuals(res.data(), 0, 0), 4);
  EXPECT_EQ(ZQProc_TSQUARE::residualCalls - residualsBefore, 3);  // the inactive branch: no call
  EXPECT_DOUBLE_EQ(res[1], 1.0 - 0.25);
  EXPECT_DOUBLE_EQ(res[3], 0.3 - 2.25);
  const int jacobiansBefore = ZQProc_TSQUARE::jacobianCalls;
  EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), prep.nonZeros);
  EXPECT_EQ(ZQProc_TSQUARE::jacobianCalls - jacobiansBefore, 3);
  // The inactive branch's slots hold 0.
  EXPECT_EQ(jac[prep.nonZeros - 1], 0.0);
  EXPECT_EQ(jac[prep.nonZeros - 2], 0.0);
  EXPECT_EQ(jac[prep.nonZeros - 3], -3.0);

  // The other branch.
  model.S.SetValue(0.9);
  model.Residuals(res.data(), 0, 0);
  EXPECT_DOUBLE_EQ(res[3], 1.5 - 0.09);
  model.Jacobian(jac.data(), 0, 0);
  EXPECT_EQ(jac[prep.nonZeros - 3], 0.0);
  EXPECT_DOUBLE_EQ(jac[prep.nonZeros - 1], -0.6);
}

// The host leaves out of its evaluations only the objects whose
// evaluation is its own bookkeeping alone; every class that has a body,
// or evaluates in a way of its own, is evaluated.
TEST(EvaluatesNothing, OnlyWhereNoClassOfTheObjectEvaluates) {
  ZQ_TPROC withCalls;
  ZQ_TDERIVED onEquations;
  ZQ_TPLAIN plainOnEquations;
  ZQ_TEMPTYBODY emptyBody;
  ZQ_TOWNJACOBIAN ownJacobian;
  TOwnResiduals ownResiduals;
  ZQ_MATERIALPORT port;
  ZQ_ZQ_MOMATERIALPORT multiport;
  ZQ_GENERICMODEL hostModel(true);
  const struct {
    const char* what;
    const ZQ_ModelType& model;
    bool nothing;
  } cases[] = {
      {"procedure calls", withCalls, false},
      {"equations of its own and its base's", onEquations, false},
      {"no equations of its own on a base that has some", plainOnEquations, false},
      {"an empty body", emptyBody, false},
      {"its own Jacobian", ownJacobian, false},
      {"its own residuals, derived without a frame", ownResiduals, false},
      {"a port without equations", port, true},
      {"a multiport", multiport, true},
      {"the host's model base alone", hostModel, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.model.EvaluatesNothing(), c.nothing) << c.what;
}

TEST(GroupSelection, BaseClassWithEmptyTrailingBlocks) {
  ZQ_TDERIVED d(true);
  d.U.SetValue(1.0);
  d.V.SetValue(2.0);
  d.W.SetValue(4.0);
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(d, prep));
  ASSERT_EQ(prep.equations, 3);
  // The derived class's groups never meet the base's unused block numbers.
  using DerivedFrame = ZQ_Frame<ZQ_TDERIVED, ZQ_TBASE>;
  using BaseFrame = ZQ_Frame<ZQ_TBASE, ZQ_GENERICMODEL>;
  EXPECT_GT(d.DerivedFrame::m_firstGroup, d.BaseFrame::m_firstGroup + 3);
  std::vector<double> full(3), jfull(prep.nonZeros);
  d.Residuals(full.data(), 0, 0);
  d.Jacobian(jfull.data(), 0, 0);
  std::set<int> groups;
  for (const auto& e : d.EquationRecord().equations) groups.insert(e.group);
  ASSERT_EQ(groups.size(), 3u);
  const int baseFirst = d.BaseFrame::m_firstGroup;
  for (int g : {baseFirst + 2, baseFirst + 3}) {  // the base's empty blocks
    std::vector<double> res(3, -9.0);
    EXPECT_EQ(d.Residuals(res.data(), g, 0), 3);
    EXPECT_EQ(res, std::vector<double>(3, -9.0));
  }
  for (int g : groups) {
    std::vector<double> res(3, -9.0), jac(prep.nonZeros, -9.0);
    EXPECT_EQ(d.Residuals(res.data(), g, 0), 3);
    EXPECT_EQ(d.Jacobian(jac.data(), g, 0), prep.nonZeros);
    int written = 0;
    for (int k = 0; k < 3; ++k)
      if (res[k] != -9.0) {
        ++written;
        EXPECT_EQ(res[k], full[k]);
      }
    EXPECT_EQ(written, 1);
    for (int k = 0; k < prep.nonZeros; ++k)
      if (jac[k] != -9.0) {
        EXPECT_EQ(jac[k], jfull[k]);
      }
  }
}

// Two ports joined by a connection statement, in a loop over two pairs.
class ZQ_TPORT : public ZQ_Frame<ZQ_TPORT, ZQ_GENERICPORT> {
 public:
  explicit ZQ_TPORT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Port TPORT\t2006.5"; }
  ZQ_NOTYPE F, T;
  template <class R>
  void members(R& r) {
    r(F, "F", nullptr);
    r(T, "T", nullptr);
  }
};

class ZQ_TJOIN : public ZQ_Frame<ZQ_TJOIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TJOIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TJOIN\t2006.5"; }
  ZQ_INTEGERSET PAIRS;
  ZQ_ARRAY_I<ZQ_TPORT, ZQ_TPORT> OUTP, INP;
  ZQ_ARRAY_I<ZQ_CONNECTION, ZQ_CONNECTION> LINK;
  template <class R>
  void members(R& r) {
    r(PAIRS, "PAIRS", nullptr);
    r(OUTP, "OUTP", nullptr);
    r(INP, "INP", nullptr);
    r(LINK, "LINK", nullptr);
  }
  void dims() {
    OUTP.SetDim(PAIRS);
    INP.SetDim(PAIRS);
    LINK.SetDim(PAIRS);
  }
  template <class A>
  void assignments(A& a) {
    for (int i : vandor::dsl::each(PAIRS)) a.connect(1, LINK(i), OUTP(i), INP(i));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TJOIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int i : each(PAIRS)) m.connect("ZQ_Connect1", LINK(i), OUTP(i), INP(i));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TJOIN)

TEST(Connections, EquatePortVariablesInLoops) {
  ZQ_TJOIN j(true);
  j.PAIRS.SetSetValue(ZQ_IntSetValue(1, 2));
  j.SetDims();
  j.ExecuteAssignments(1, 0);
  j.OUTP(1).F.SetValue(5.0);
  j.INP(1).F.SetValue(4.0);
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(j, prep));
  EXPECT_EQ(prep.equations, 4);  // F and T of two pairs
  EXPECT_EQ(prep.nonZeros, 8);
  EXPECT_EQ(j.EquationRecord().equations[0].name, "ZQ_Connect1");
  std::vector<double> res(4), jac(8);
  EXPECT_EQ(j.Residuals(res.data(), 0, 0), 4);
  EXPECT_DOUBLE_EQ(res[0], 1.0);
  EXPECT_EQ(j.Jacobian(jac.data(), 0, 0), 8);
  EXPECT_EQ(jac[0], 1.0);
  EXPECT_EQ(jac[1], -1.0);
}

}  // namespace

// Loops and set operators over set expressions.
class ZQ_TSETS : public ZQ_Frame<ZQ_TSETS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSETS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSETS\t2006.5"; }
  ZQ_STRINGSET P, Q;
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> X;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> T;
  ZQ_NOTYPE TOTAL, PEAK;
  template <class R>
  void members(R& r) {
    r(P, "P", nullptr);
    r(Q, "Q", nullptr);
    r(STAGES, "STAGES", nullptr);
    r(X, "X", nullptr);
    r(T, "T", nullptr);
    r(TOTAL, "TOTAL", nullptr);
    r(PEAK, "PEAK", nullptr);
  }
  void dims() {
    X.SetDim(*ComponentList);
    T.SetDim(STAGES);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSETS::equationsBody(M& m) {
  using namespace vandor::dsl;
  // Block 1: one equation per name of P+Q without "B", left order kept.
  m.block(1, [&] {
    for (const char* c : each(strs(Difference(Union(P, Q), "b")))) m.eq(1, X(c) == 1.0);
  });
  // Block 2: index arithmetic over a range.
  m.block(2, [&] {
    for (int k : each(range(2, 3))) m.eq(2, T(k) == T(k - 1) + 1.0);
  });
  // Block 3: a sum over the intersection of a set with itself, and over a
  // filtered set.
  m.block(3, [&] {
    m.eq(3, TOTAL == sum(strs(Intersect(P, P)), [&](const char* c) { return term(X(c)); }) +
                         sum(ints(Filter(STAGES, [](int s) { return s % 2 == 1; })),
                             [&](int s) { return term(T(s)); }));
    m.eq(4, PEAK == setmax(STAGES, [&](int s) { return term(T(s)); }));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSETS)

namespace {

TEST(SetExpressions, LoopsAndOperators) {
  ZQ_TSETS s(true);
  (*s.ComponentList).SetComponents("A\"B\"C\"D\"");
  s.P.SetSetValue(ZQ_StrSetValue("C\"A\"B\""));
  s.Q.SetSetValue(ZQ_StrSetValue("B\"D\""));
  s.STAGES.SetSetValue(ZQ_IntSetValue(1, 3));
  s.SetDims();
  for (const char* c : {"A", "B", "C", "D"}) s.X(c).SetValue(2.0);
  s.T(1).SetValue(10.0);
  s.T(2).SetValue(11.0);
  s.T(3).SetValue(13.0);
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(s, prep));
  ZQ_EquationRecord& r = s.EquationRecord();
  ASSERT_EQ(prep.equations, 3 + 2 + 2);
  // C, A, D: union keeps P's order, then Q's new name; "b" goes, case ignored.
  std::vector<std::string> firstTerms;
  for (int k = 0; k < 3; ++k) firstTerms.push_back(r.nonZeros[r.equations[k].firstNonZero].var->Name());
  EXPECT_EQ(firstTerms, (std::vector<std::string>{"X(\"C\")", "X(\"A\")", "X(\"D\")"}));
  std::vector<double> res(7);
  s.Residuals(res.data(), 0, 0);
  EXPECT_DOUBLE_EQ(res[3], 11.0 - 11.0);           // T(2) = T(1) + 1
  EXPECT_DOUBLE_EQ(res[4], 13.0 - 12.0);           // T(3) = T(2) + 1
  // TOTAL and PEAK hold their type's default, 1.
  EXPECT_DOUBLE_EQ(res[5], 1.0 - (6.0 + 23.0));    // X(C)+X(A)+X(B), T(1)+T(3)
  EXPECT_DOUBLE_EQ(res[6], 1.0 - 13.0);
}

}  // namespace

// A procedure statement bound against its declaration: too few arguments.
class ZQ_TBADPROC : public ZQ_Frame<ZQ_TBADPROC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBADPROC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBADPROC\t2006.5"; }
  ZQ_NOTYPE A;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBADPROC::equationsBody(M& m) {
  m.block(1, [&] {
    m.template call<ZQProc_TSQUARE>("lonely", 3, 0, 0, nullptr,
                                    [&](ZQProc_TSQUARE& p) { p.Argument(A); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TBADPROC)

namespace {

TEST(ProcedureCalls, ABadBindingFailsTheSetUpWithAMessage) {
  ZQ_TBADPROC model(true);
  model.SetIdentity(nullptr, "B1");
  testing::internal::CaptureStdout();
  EXPECT_LT(model.SetUpEquations(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("B1, procedure statement lonely (KR55IF_tsquare): 1 arguments bound, "
                     "the procedure has 2"),
            std::string::npos)
      << out;
}

// A conditional with a name of its own sends what a numbered one sends,
// with its name in place of "ZQ_If<n>", nested else-if chains included; a
// branch-length mismatch is reported by that name.
class ZQ_TNAMED : public ZQ_Frame<ZQ_TNAMED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TNAMED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TNAMED\t2006.5"; }
  ZQ_NOTYPE A, B, X;
  bool named = false, uneven = false;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(X, "X", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TNAMED::equationsBody(M& m) {
  using namespace vandor::dsl;
  auto inner = [&] {
    auto low = [&] { m.eq(2, X == B); };
    auto high = [&] {
      m.eq(3, X == A + B);
      if (uneven) m.eq(4, X == A);
    };
    if (named)
      m.cond("Inner", B < A, low, high);
    else
      m.cond(2, B < A, low, high);
  };
  m.block(1, [&] {
    auto first = [&] { m.eq(1, X == A); };
    if (named)
      m.cond("Outer", A <= 1.0, first, inner);
    else
      m.cond(1, A <= 1.0, first, inner);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TNAMED)

TEST(NamedConditions, SendWhatNumberedOnesSendUnderTheirOwnNames) {
  auto pattern = [](bool named) {
    ZQ_TNAMED model(true);
    model.named = named;
    model.SetUpEquations();
    std::vector<int> rows(16), cols(16);
    int* r = rows.data();
    int* c = cols.data();
    zek::Recorder::instance().start();
    model.JacPattern(r, c, nullptr);
    zek::Recorder::instance().stop();
    return zek::Recorder::instance().log();
  };
  std::vector<std::string> numbered = pattern(false);
  for (auto& line : numbered)
    for (auto [from, to] : {std::pair{"\"ZQ_If1\"", "\"Outer\""}, {"\"ZQ_If2\"", "\"Inner\""}})
      if (auto at = line.find(from); at != std::string::npos) line.replace(at, std::string(from).size(), to);
  const std::vector<std::string> named = pattern(true);
  EXPECT_EQ(named, numbered);
  // The nested condition is branch 2 of its chain, as a numbered one is.
  auto conditions = zek::Recorder::instance().calls("AddCondExpress");
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_NE(conditions[0].find("\"Outer\", 1)"), std::string::npos) << conditions[0];
  EXPECT_NE(conditions[1].find("\"Inner\", 2)"), std::string::npos) << conditions[1];
}

TEST(NamedConditions, ABranchMismatchIsReportedByName) {
  vandor_test::InstalledMessageLog log;
  ZQ_TNAMED model(true);
  model.named = true;
  model.uneven = true;
  EXPECT_LT(model.SetUpEquations(), 0);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].find("conditional Inner of"), std::string::npos) << log.texts[0];
  EXPECT_NE(log.texts[0].find("1 equations in its first branch and 2 in its second"),
            std::string::npos)
      << log.texts[0];
}

}  // namespace
