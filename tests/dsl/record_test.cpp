// The record the residuals and the Jacobian run: it follows every change of
// the structure, between builds and between evaluations alike, and never
// reads an element that is gone; it follows values and run-time conditions
// without a new record; the check mode finds a body that freezes a value.
// Objects whose records come out the same share one, each running it on
// its own values, and only those.
//
// The expected residuals are formed here from the model's sets and element
// values as they stand, found by name, not from any record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/program.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

// Equations over a stage set and the component list, a run-time
// conditional on one option and a plain C++ test of another.
class ZQ_TREC : public ZQ_Frame<ZQ_TREC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TREC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TREC\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_STRINGPARAMETER MODE;   // "double": S is twice the sum of T
  ZQ_STRINGPARAMETER SHAPE;  // "scaled": the last equation weighs S by 3
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> X;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> T;
  ZQ_NOTYPE S, W;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(MODE, "MODE", nullptr);
    r(SHAPE, "SHAPE", nullptr);
    r(X, "X", nullptr);
    r(T, "T", nullptr);
    r(S, "S", nullptr);
    r(W, "W", nullptr);
  }
  void dims() {
    X.SetDim(STAGES, *ComponentList);
    T.SetDim(STAGES);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TREC::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int s : each(STAGES))
      for (const char* c : each(ComponentList)) m.eq(1, X(s, c) == T(s) + index(s));
    for (int s : each(STAGES))
      m.eq(2, T(s) == sum(ComponentList, [&](const char* c) { return term(X(s, c)); }));
  });
  m.block(2, [&] {
    m.cond(3, MODE == "double",
           [&] { m.eq(3, S == 2.0 * sum(STAGES, [&](int s) { return term(T(s)); })); },
           [&] { m.eq(4, S == sum(STAGES, [&](int s) { return term(T(s)); })); });
    if (is(SHAPE, "scaled"))
      m.eq(5, W == 3.0 * S);
    else
      m.eq(6, W == S);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TREC)

// A body that forms a literal from a variable's value in plain C++: the
// record keeps the value of the walk that made it.
class ZQ_TFROZEN : public ZQ_Frame<ZQ_TFROZEN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TFROZEN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TFROZEN\t2006.5"; }
  ZQ_NOTYPE X, Y;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TFROZEN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, Y == X.v() * 2.0); });
}
VR_DEFINE_EQUATIONS(ZQ_TFROZEN)

// A variable with a cap the answer must keep, whose refusal names the
// object.
class ZQ_TCAP : public ZQ_Frame<ZQ_TCAP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCAP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCAP\t2006.5"; }
  ZQ_NOTYPE X, Y;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCAP::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq(1, Y == 2.0 * X); });
  m.refuseAnswer(
      X > 10.0,
      [&] {
        return m.model.PathName() + ": X = {} passes the cap of " + X.PathName() +
               InsteadAtAnswer("give " + m.model.PathName() + " a Y of at most {}");
      },
      X, 20.0 + 0.0 * X);
}
VR_DEFINE_EQUATIONS(ZQ_TCAP)

namespace {

void SetOption(ZQ_STRINGPARAMETER& option, const char* text) {
  ZQ_Value v(text, 0, ZQ_UserLevel, 0);
  ASSERT_EQ(option.Assign(&v), 0);
}

// The residuals the model's equations give at the values as they stand.
std::vector<double> Expected(ZQ_TREC& m) {
  std::vector<double> r;
  const KRValue& stages = m.STAGES.v();
  const KRValue& comps = (*m.ComponentList).Components.v();
  for (int a = 0; a < stages.SetSize(); ++a)
    for (int b = 0; b < comps.SetSize(); ++b) {
      const int s = stages.Integer(a);
      r.push_back(m.X.Element(s, comps.String(b))->v() - (m.T.Element(s)->v() + s));
    }
  double sumT = 0.0;
  for (int a = 0; a < stages.SetSize(); ++a) {
    const int s = stages.Integer(a);
    double sumX = 0.0;
    for (int b = 0; b < comps.SetSize(); ++b) sumX += m.X.Element(s, comps.String(b))->v();
    r.push_back(m.T.Element(s)->v() - sumX);
    sumT += m.T.Element(s)->v();
  }
  const double factor = KRValue::CompareCI(m.MODE.v(), "double") == 0 ? 2.0 : 1.0;
  r.push_back(m.S.v() - factor * sumT);
  const double weight = KRValue::CompareCI(m.SHAPE.v(), "scaled") == 0 ? 3.0 : 1.0;
  r.push_back(m.W.v() - weight * m.S.v());
  return r;
}

// Gives every element a value of its own, distinct from any it had.
void Fill(ZQ_TREC& m, double base) {
  double v = base;
  for (ZQ_Matrix* a : {static_cast<ZQ_Matrix*>(&m.X), static_cast<ZQ_Matrix*>(&m.T)})
    for (int e = 0; e < a->ElementCount(); ++e) static_cast<ZQ_NOTYPE*>(a->ElementAt(e))->SetValue(v += 1.0);
  m.S.SetValue(v += 1.0);
  m.W.SetValue(v + 1.0);
}

std::vector<double> Residuals(ZQ_TREC& m) {
  std::vector<double> r(Expected(m).size() + 4, -99.0);
  const int n = m.Residuals(r.data(), 0, 0);
  EXPECT_GE(n, 0);
  r.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return r;
}

class Record : public testing::Test {
 protected:
  void SetUp() override {
    (*model.ComponentList).SetComponents("A\"B\"C\"");
    model.STAGES.SetSetValue(ZQ_IntSetValue(1, 2));
    SetOption(model.MODE, "single");
    SetOption(model.SHAPE, "plain");
    model.SetDims();
    Fill(model, 0.0);
    ASSERT_TRUE(vandor_test::Prepare(model, prep));
  }
  ZQ_TREC model;
  zek::PreparedObject prep;
};

TEST_F(Record, FollowsValuesAndRunTimeConditionsWithoutANewWalk) {
  EXPECT_EQ(Residuals(model), Expected(model));
  // Values move as a solver moves them.
  model.X(1, "B").SetValue(40.0);
  model.T(2).SetValue(-3.0);
  EXPECT_EQ(Residuals(model), Expected(model));
  // The run-time conditional takes the other branch: the values of its
  // equation, and the Jacobian's entries of the branch in force.
  model.MODE.m_value = "double";
  EXPECT_EQ(Residuals(model), Expected(model));
  std::vector<double> jac(static_cast<size_t>(prep.nonZeros), -99.0);
  ASSERT_EQ(model.Jacobian(jac.data(), 0, 0), prep.nonZeros);
  // S, T(1), T(2) of the first branch, then the second's zeros, then W, S.
  const std::vector<double> tail(jac.end() - 8, jac.end());
  EXPECT_EQ(tail, (std::vector<double>{1.0, -2.0, -2.0, 0.0, 0.0, 0.0, 1.0, -1.0}));
}

// Component list reordered and shortened, stage set grown: the arrays
// follow their sets at once, releasing the elements of "B" and making
// those of stage 3.  The element count stays 6, so a record that kept the
// old addresses would run to the end and give the old elements' values.
TEST_F(Record, FollowsAChangeOfTheSetsBetweenEvaluationsAndBetweenBuilds) {
  EXPECT_EQ(Residuals(model), Expected(model));
  (*model.ComponentList).SetComponents("C\"A\"");
  model.STAGES.SetSetValue(ZQ_IntSetValue(1, 3));
  ASSERT_EQ(model.X.ElementCount(), 6);
  Fill(model, 1000.0);
  // Between evaluations, with no build.
  EXPECT_EQ(Residuals(model), Expected(model));
  // And after the build that follows.
  zek::PreparedObject rebuilt;
  ASSERT_TRUE(vandor_test::Prepare(model, rebuilt));
  EXPECT_EQ(rebuilt.equations, 6 + 3 + 2);
  EXPECT_EQ(Residuals(model), Expected(model));
  std::vector<double> jac(static_cast<size_t>(rebuilt.nonZeros), -99.0);
  EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), rebuilt.nonZeros);
  // The stage sum of the conditional in force has three terms now.
  const std::vector<double> tail(jac.end() - 10, jac.end());
  EXPECT_EQ(tail, (std::vector<double>{0.0, 0.0, 0.0, 0.0, 1.0, -1.0, -1.0, -1.0, 1.0, -1.0}));
}

// An option a plain C++ test reads chooses the equation: assigning it is
// a change of the structure, and the next evaluation walks the body again.
TEST_F(Record, FollowsAnOptionThatChoosesTheEquationInTheBody) {
  EXPECT_EQ(Residuals(model), Expected(model));
  SetOption(model.SHAPE, "scaled");
  const std::vector<double> r = Residuals(model);
  EXPECT_EQ(r, Expected(model));
  EXPECT_EQ(r.back(), model.W.v() - 3.0 * model.S.v());
}

TEST(RecordCheck, FindsALiteralFormedFromAValue) {
  ZQ_TFROZEN model;
  model.X.SetValue(1.0);
  model.Y.SetValue(5.0);
  zek::PreparedObject prep;
  ASSERT_TRUE(vandor_test::Prepare(model, prep));
  const bool was = vandor::eq::CheckingRecords();
  vandor::eq::SetCheckingRecords(true);
  vandor::eq::ResetRecordDifferences();
  vandor_test::InstalledMessageLog log;
  double r = 0.0;
  model.Residuals(&r, 0, 0);
  EXPECT_EQ(r, 3.0);
  EXPECT_EQ(vandor::eq::RecordDifferences(), 0);
  model.X.SetValue(2.0);
  model.Residuals(&r, 0, 0);
  vandor::eq::SetCheckingRecords(was);
  // Reported, and the walk's equations used.
  EXPECT_EQ(vandor::eq::RecordDifferences(), 1);
  EXPECT_NE(vandor::eq::LastRecordDifference().find("a different residual"), std::string::npos);
  EXPECT_NE(log.Said().find("differ from a walk at the current values"), std::string::npos);
  EXPECT_EQ(r, 1.0);
}

}  // namespace

namespace {

// One object of TREC as the fixture makes it, of the stages 1 to `last`.
struct Config {
  const char* components;
  int last;
  const char* shape;
};

std::unique_ptr<ZQ_TREC> Made(const Config& c, double base, zek::PreparedObject& prep) {
  auto m = std::make_unique<ZQ_TREC>();
  (*m->ComponentList).SetComponents(c.components);
  m->STAGES.SetSetValue(ZQ_IntSetValue(1, c.last));
  SetOption(m->MODE, "single");
  SetOption(m->SHAPE, c.shape);
  m->SetDims();
  Fill(*m, base);
  EXPECT_TRUE(vandor_test::Prepare(*m, prep));
  return m;
}

// The objects of one configuration share a record; a set of another size,
// another loop index in a literal's place or another equation chosen in
// the body makes a record of its own.  Each object runs on its own values.
TEST(RecordShare, ObjectsOfOneConfigurationShareOneRecordEachOnItsOwnValues) {
  const Config plain{"A\"B\"C\"", 2, "plain"};
  const struct {
    Config config;
    bool shared;
  } cases[] = {
      {plain, true},
      {plain, true},
      {{"A\"B\"C\"", 2, "scaled"}, false},  // another equation
      {{"A\"B\"", 2, "plain"}, false},     // shorter sums
      {{"A\"B\"C\"", 3, "plain"}, false},   // more stages
  };
  std::vector<std::unique_ptr<ZQ_TREC>> models;
  std::vector<zek::PreparedObject> preps(std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k)
    models.push_back(Made(cases[k].config, 100.0 * static_cast<double>(k), preps[k]));
  for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(Residuals(*models[k]), Expected(*models[k])) << k;
  for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(models[k]->m_program.shared(), cases[k].shared) << k;
  // Values move in one object only.
  models[1]->X(2, "C").SetValue(-7.0);
  models[1]->MODE.m_value = "double";
  for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(Residuals(*models[k]), Expected(*models[k])) << k;

  // The start walk finds each object's own operands in the shared record.
  const vandor::eq::Program::Found f = models[1]->m_program.find(vandor::eq::Statement{2, nullptr}, models[1]->T(2));
  ASSERT_TRUE(f);
  std::vector<const ZQ_VarParam*> operands;
  vandor::eq::Program::operands(f, operands);
  EXPECT_EQ(operands.front(), &models[1]->T(2));
  EXPECT_EQ(vandor::eq::Program::residual(f), Expected(*models[1])[7]);

  // The record outlives the object that made it, and serves the next.
  models[0].reset();
  EXPECT_FALSE(models[1]->m_program.shared());
  EXPECT_EQ(Residuals(*models[1]), Expected(*models[1]));
  zek::PreparedObject again;
  auto next = Made(plain, 900.0, again);
  EXPECT_EQ(Residuals(*next), Expected(*next));
  EXPECT_TRUE(next->m_program.shared());
  EXPECT_TRUE(models[1]->m_program.shared());
}

// A literal the body forms from a value is compared bit for bit: objects
// whose values differ there keep records of their own.
TEST(RecordShare, LiteralsFormedFromValuesKeepTheirObjectsApart) {
  ZQ_TFROZEN one, two, three;
  zek::PreparedObject p1, p2, p3;
  one.X.SetValue(1.0);
  two.X.SetValue(3.0);
  three.X.SetValue(1.0);
  for (ZQ_TFROZEN* m : {&one, &two, &three}) m->Y.SetValue(5.0);
  ASSERT_TRUE(vandor_test::Prepare(one, p1));
  ASSERT_TRUE(vandor_test::Prepare(two, p2));
  ASSERT_TRUE(vandor_test::Prepare(three, p3));
  double r1 = 0.0, r2 = 0.0, r3 = 0.0;
  one.Residuals(&r1, 0, 0);
  two.Residuals(&r2, 0, 0);
  three.Residuals(&r3, 0, 0);
  EXPECT_EQ(r1, 3.0);
  EXPECT_EQ(r2, -1.0);
  EXPECT_EQ(r3, 3.0);
  EXPECT_FALSE(two.m_program.shared());
  EXPECT_TRUE(one.m_program.shared());
  EXPECT_TRUE(three.m_program.shared());
}

// A refusal's message names the object whose answer it refuses, and shows
// that object's values, whichever object made the record.
TEST(RecordShare, ARefusalNamesTheObjectThatRunsTheRecord) {
  ZQ_TCAP one, two;
  one.SetIdentity(nullptr, "ONE");
  two.SetIdentity(nullptr, "TWO");
  zek::PreparedObject p1, p2;
  ASSERT_TRUE(vandor_test::Prepare(one, p1));
  ASSERT_TRUE(vandor_test::Prepare(two, p2));
  one.X.SetValue(11.0);
  two.X.SetValue(12.5);
  double r = 0.0;
  one.Residuals(&r, 0, 0);
  two.Residuals(&r, 0, 0);
  ASSERT_TRUE(two.m_program.shared());
  // What to give instead, and the value it shows, where the state is a
  // converged solve's alone.
  std::string why;
  EXPECT_LT(two.CheckAnswer(why, true), 0);
  EXPECT_EQ(why, "\n  TWO: X = 12.5 passes the cap of TWO.X: give TWO a Y of at most 20");
  why.clear();
  EXPECT_LT(one.CheckAnswer(why, true), 0);
  EXPECT_EQ(why, "\n  ONE: X = 11 passes the cap of ONE.X: give ONE a Y of at most 20");
  why.clear();
  EXPECT_LT(two.CheckAnswer(why, false), 0);
  EXPECT_EQ(why, "\n  TWO: X = 12.5 passes the cap of TWO.X");
  two.X.SetValue(9.0);
  why.clear();
  EXPECT_EQ(two.CheckAnswer(why, true), 0);
  EXPECT_EQ(why, "");
}

// Whether an object checks its answer at all comes with its record, the
// shared one too: a pass over a run's states asks only those that do.
TEST(RecordShare, WhetherAnObjectChecksItsAnswerComesWithItsRecord) {
  ZQ_TCAP one, two;
  ZQ_TFROZEN plain;
  zek::PreparedObject p1, p2, p3;
  ASSERT_TRUE(vandor_test::Prepare(one, p1));
  ASSERT_TRUE(vandor_test::Prepare(two, p2));
  ASSERT_TRUE(vandor_test::Prepare(plain, p3));
  double r = 0.0;
  for (ZQ_ModelType* m : std::initializer_list<ZQ_ModelType*>{&one, &two, &plain}) m->Residuals(&r, 0, 0);
  ASSERT_TRUE(two.m_program.shared());
  EXPECT_TRUE(one.ChecksAnswer());
  EXPECT_TRUE(two.ChecksAnswer());
  EXPECT_FALSE(plain.ChecksAnswer());
  // The one without a check refuses nothing, whatever its values.
  plain.X.SetValue(1e30);
  std::string why;
  EXPECT_EQ(plain.CheckAnswer(why, true), 0);
  EXPECT_EQ(why, "");
}

// The check mode compares what each object runs, the shared record on its
// own values, with a fresh walk of its body.
TEST(RecordShare, TheCheckModeComparesEachObjectsFreshWalkWithTheSharedRecord) {
  const Config plain{"A\"B\"C\"", 2, "plain"};
  zek::PreparedObject p1, p2;
  auto one = Made(plain, 0.0, p1);
  auto two = Made(plain, 50.0, p2);
  const bool was = vandor::eq::CheckingRecords();
  vandor::eq::SetCheckingRecords(true);
  vandor::eq::ResetRecordDifferences();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Residuals(*one), Expected(*one));
    EXPECT_EQ(Residuals(*two), Expected(*two));
    two->T(1).SetValue(-1.0 - k);
  }
  EXPECT_TRUE(two->m_program.shared());
  const int differences = vandor::eq::RecordDifferences();
  vandor::eq::SetCheckingRecords(was);
  EXPECT_EQ(differences, 0);
}

}  // namespace
