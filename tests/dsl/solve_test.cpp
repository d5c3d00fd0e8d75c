// Assembling models written in the equation language into one system and
// solving it: a known answer, a warm start after a change, and the errors
// of a system that is not square.
#include <gtest/gtest.h>

#include <cmath>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "tests/support/model_tests.h"

// x^2 + y = a, exp(z) = x y, y = b; with a = 11 and b = 2 the positive
// answer is x = 3, y = 2, z = ln 6.
class ZQ_TSOLVE : public ZQ_Frame<ZQ_TSOLVE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSOLVE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSOLVE\t2006.5"; }
  ZQ_REALVARIABLE X, Y, Z, A, B;
  ZQ_YESNO EXTRA;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(Z, "Z", nullptr);
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(EXTRA, "EXTRA", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, A.SPEC(), ZQ_Fixed);
    a(2, A, 11.0);
    a(3, B.SPEC(), ZQ_Fixed);
    a(4, B, 2.0);
    a(5, X.LOWER(), 0.0);
    a(6, X, 1.0);
  }
  void starts(vandor::Starter& s) { s.unwalked("the walk's order would start what the tests solve from the defaults by Newton's method"); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSOLVE::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("square", pow(X, 2) + Y == A); });
  m.block(2, [&] { m.eq("exponential", exp(Z) == X * Y); });
  m.block(3, [&] {
    m.eq("fixy", Y == B);
    // An option that adds an equation makes the system over-determined.
    if (vandor::dsl::is(EXTRA, "Yes")) m.eq("extra", X + Y == 5.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSOLVE)
VR_MODEL_EXPORTS(TSOLVE)

namespace {

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(vandor_test::AddModel<ZQ_TSOLVE>(fs, "TSOLVE", TSOLVEFactory, "M"), nullptr);
  }
  ZQ_TSOLVE& model() { return *static_cast<ZQ_TSOLVE*>(fs.Model("M")); }
  zek::Flowsheet fs;
};

TEST_F(SolveTest, ReachesTheKnownAnswer) {
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.equations, 3);
  EXPECT_EQ(r.unknowns, 3);
  EXPECT_NEAR(model().X.v(), 3.0, 1e-10);
  EXPECT_NEAR(model().Y.v(), 2.0, 1e-12);
  EXPECT_NEAR(model().Z.v(), std::log(6.0), 1e-10);
  EXPECT_GT(r.newton.iterations, 1);

  // A new fixed value: the next solve starts from the last answer.
  ASSERT_TRUE(fs.SetValue("M.A", KRValue(20.0)));
  zek::SolveResult again = zek::SolveSteadyState(fs);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_NEAR(model().X.v(), std::sqrt(18.0), 1e-10);
}

TEST_F(SolveTest, RefusesASystemThatIsNotSquare) {
  ASSERT_TRUE(fs.SetValue("M.EXTRA", KRValue("Yes")));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square: 4 equations, 3 unknowns"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("surplus equations"), std::string::npos) << r.message;
  // By hand: "square", "fixy" and "extra" hold X and Y alone, three
  // equations for two unknowns, given A and B; "exponential" alone sets Z
  // and lies outside the block.
  const size_t block = r.message.find("; the over-determined block, 3 equation(s) in 2 unknown(s);");
  ASSERT_NE(block, std::string::npos) << r.message;
  const std::string over = r.message.substr(block);
  for (const char* named : {"M: square", "M: fixy", "M: extra", "its fixed or specified variables:\n  M.A (fixed)\n  M.B (fixed)"})
    EXPECT_NE(over.find(named), std::string::npos) << named << " in " << r.message;
  EXPECT_EQ(over.find("exponential"), std::string::npos) << r.message;
  EXPECT_EQ(over.find("under-determined"), std::string::npos) << r.message;

  // Freeing a fixed variable squares it again; fixing one too many names
  // the variable left without an equation, and the block it belongs to:
  // every equation, since B now reaches X through "fixy" and "square", and
  // Z through "exponential".
  ASSERT_TRUE(fs.SetValue("M.EXTRA", KRValue("No")));
  ASSERT_TRUE(fs.SetSpec("M.B", ZQ_Free));
  zek::SolveResult under = zek::SolveSteadyState(fs);
  EXPECT_FALSE(under.ok);
  EXPECT_NE(under.message.find("variables without an equation"), std::string::npos) << under.message;
  EXPECT_NE(under.message.find("; the under-determined block, 3 equation(s) in 4 unknown(s);"), std::string::npos)
      << under.message;
  EXPECT_NE(under.message.find("its fixed or specified variables:\n  M.A (fixed);"), std::string::npos) << under.message;
  const size_t listed = under.message.find("; its unknowns");
  ASSERT_NE(listed, std::string::npos) << under.message;
  const std::string unknowns = under.message.substr(listed);
  for (const char* named : {"\n  M.X", "\n  M.Y", "\n  M.Z", "\n  M.B"})
    EXPECT_NE(unknowns.find(named), std::string::npos) << named << " in " << under.message;
  EXPECT_EQ(under.message.find("over-determined"), std::string::npos) << under.message;
}

}  // namespace

// A state refused past a cap CAP (10 by default), what to give instead
// said after the refusal, and a start that finds no answer (NOTE "Yes"),
// said after a failed solve's message.  DIVERGE "No":  "x"  X = 20,
// converged past the cap.  DIVERGE "Yes": "x"  exp(-X) = -1, no answer:
// each Newton step takes X up by 1 + exp(X), on past the cap.
class ZQ_TNOTED : public ZQ_Frame<ZQ_TNOTED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TNOTED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TNOTED\t2006.5"; }
  ZQ_REALVARIABLE X;
  ZQ_REALPARAMETER CAP;
  ZQ_YESNO DIVERGE, NOTE;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(CAP, "CAP", nullptr);
    r(DIVERGE, "DIVERGE", nullptr);
    r(NOTE, "NOTE", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, DIVERGE, "No");
    a(2, NOTE, "No");
    a(3, X, 1.0);
    a(4, CAP, 10.0);
  }
  void starts(vandor::Starter& s) {
    s.unwalked("X is the tests' to start");
    s.noAnswer(vandor::dsl::is(NOTE, "Yes") ? PathName() + ": the start finds no X below its cap 10" : std::string());
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TNOTED::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    if (is(DIVERGE, "Yes"))
      m.eq("x", exp(-X) == -1.0);
    else
      m.eq("x", X == 20.0);
  });
  m.refuseAnswer(
      X > CAP, [&] { return PathName() + ": X = {} passes its cap {}" + InsteadAtAnswer("give a larger CAP"); }, X,
      CAP);
}
VR_DEFINE_EQUATIONS(ZQ_TNOTED)
VR_MODEL_EXPORTS(TNOTED)

namespace {

// Whether `message` leads with what a model refuses of a failed solve's
// last iterate (its first attempt's, where that one is named), its line
// beginning with `line`.
bool LeadsWithIterate(const std::string& message, const std::string& line) {
  for (const char* whose : {"the last iterate", "the first attempt's last iterate"})
    if (message.rfind(std::string(whose) + " is in a state that cannot be:\n  " + line, 0) == 0) return true;
  return false;
}

// A converged state refused says what to give instead; a failed solve
// leads with the state of its last iterate, then Newton's message, and
// gives no advice: where the solve went is no answer's state.
TEST(RefusedAnswer, AdvisesOnAConvergedStateAloneAfterNewtonsMessageOtherwise) {
  for (const bool diverge : {false, true}) {
    SCOPED_TRACE(diverge ? "diverged" : "converged");
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TNOTED>(fs, "TNOTED", TNOTEDFactory, "M"), nullptr);
    ASSERT_TRUE(fs.SetValue("M.DIVERGE", KRValue(diverge ? "Yes" : "No"))) << fs.Error();
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.newton.ok(), !diverge) << r.message;
    if (diverge) {
      EXPECT_TRUE(LeadsWithIterate(r.message, "M: X = ")) << r.message;
      ASSERT_GT(r.message.size(), r.newton.message.size()) << r.message;
      EXPECT_EQ(r.message.substr(r.message.size() - r.newton.message.size() - 1), "\n" + r.newton.message)
          << r.message;
      EXPECT_EQ(r.message.find("give a larger CAP"), std::string::npos) << r.message;
    } else {
      EXPECT_EQ(r.message, "the solve converged to a state that cannot be:\n  M: X = 20 passes its cap 10: give a larger CAP");
    }
    EXPECT_NE(r.message.find(" passes its cap 10"), std::string::npos) << r.message;
  }
}

// Each model says its reason once.  A failed solve: a model whose start
// found no answer says so in place of what it refuses of the last
// iterate; a model without a note says what it refuses there.  A
// converged answer refused: the refusal, weighed at the answer, in place
// of the same model's note; another model's note stands.
TEST(RefusedAnswer, AModelsStartNoteStandsInPlaceOfItsIterateRefusal) {
  for (const bool diverge : {true, false}) {
    SCOPED_TRACE(diverge ? "diverged" : "converged");
    zek::Flowsheet fs;
    for (const char* name : {"M", "N", "Q"})
      ASSERT_NE(vandor_test::AddModel<ZQ_TNOTED>(fs, "TNOTED", TNOTEDFactory, name), nullptr);
    // M refused and noted, N refused alone, Q noted alone at the answer
    // (its cap above it).
    for (const char* name : {"M", "N", "Q"})
      ASSERT_TRUE(fs.SetValue(std::string(name) + ".DIVERGE", KRValue(diverge ? "Yes" : "No"))) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.NOTE", KRValue("Yes")) && fs.SetValue("Q.NOTE", KRValue("Yes"))) << fs.Error();
    ASSERT_TRUE(fs.SetValue("Q.CAP", KRValue(1e300))) << fs.Error();
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    const std::string& m = r.message;
    const std::string notes = "\nthe start found no steady state to meet:";
    const std::size_t noted = m.find(notes);
    ASSERT_NE(noted, std::string::npos) << m;
    const std::string before = m.substr(0, noted), after = m.substr(noted);
    EXPECT_NE(before.find("\n  N: X = "), std::string::npos) << m;
    EXPECT_NE(after.find("\n  Q: the start finds no X below its cap 10"), std::string::npos) << m;
    if (diverge) {
      // The models' causes first, Newton's message after the notes.
      EXPECT_TRUE(LeadsWithIterate(m, "N: X = ")) << m;
      ASSERT_GT(m.size(), r.newton.message.size()) << m;
      EXPECT_EQ(m.substr(m.size() - r.newton.message.size() - 1), "\n" + r.newton.message) << m;
      EXPECT_EQ(m.find("M: X = "), std::string::npos) << m;
      EXPECT_NE(after.find("\n  M: the start finds no X below its cap 10"), std::string::npos) << m;
    } else {
      EXPECT_NE(before.find("\n  M: X = 20 passes its cap 10: give a larger CAP"), std::string::npos) << m;
      EXPECT_EQ(m.find("M: the start finds"), std::string::npos) << m;
    }
  }
}

}  // namespace

// A start that weighs the model's own refusal at a state it walks on
// trial (Starter::refusal): "x"  exp(-X) = -1, no answer, refused past
// CAP; the start weighs the refusal before X is known and, on trial, at
// X = TRIAL, and notes what it found there.
class ZQ_TTRIALED : public ZQ_Frame<ZQ_TTRIALED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TTRIALED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TTRIALED\t2006.5"; }
  ZQ_REALVARIABLE X;
  ZQ_REALPARAMETER CAP, TRIAL;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(CAP, "CAP", nullptr);
    r(TRIAL, "TRIAL", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X, 1.0);
    a(2, CAP, 0.5);
    a(3, TRIAL, 30.0);
  }
  void starts(vandor::Starter& s) {
    s.unwalked("X is the tests' to start");
    // X is not known yet: its refusal is not weighed at its default.
    const std::string before = s.refusal();
    zek::BeginStartTrial();
    zek::SetStart(X, TRIAL.v());
    const std::string at = s.refusal();
    zek::EndStartTrial();
    s.noAnswer(before.empty() ? at : "weighed before X was known: " + before);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TTRIALED::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("x", exp(-X) == -1.0); });
  m.refuseAnswer(
      X > CAP, [&] { return PathName() + ": X = {} passes its cap {}" + InsteadAtAnswer("give a larger CAP"); }, X,
      CAP);
}
VR_DEFINE_EQUATIONS(ZQ_TTRIALED)
VR_MODEL_EXPORTS(TTRIALED)

namespace {

// Weighed on trial at X = 30, the refusal is said after the failed solve
// with what to give instead, in place of what the iterate would say; the
// trial's X is taken back, the solve starting from X's default.  At X =
// 0.1 nothing refuses, and the iterate's refusal is said.
TEST(RefusedAnswer, AStartWeighsTheModelsRefusalAtAStateItWalksOnTrial) {
  for (const double trial : {30.0, 0.1}) {
    SCOPED_TRACE(trial);
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TTRIALED>(fs, "TTRIALED", TTRIALEDFactory, "M"), nullptr);
    ASSERT_TRUE(fs.SetValue("M.TRIAL", KRValue(trial))) << fs.Error();
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    const std::string& m = r.message;
    EXPECT_EQ(m.find("weighed before X was known"), std::string::npos) << m;
    // The one cause named leads, Newton's message after it.
    EXPECT_EQ(m.find("iterate is in a state that cannot be:\n  M: X = ") == std::string::npos, trial > 1.0) << m;
    EXPECT_TRUE(trial > 1.0 ? m.rfind("the start found no steady state to meet:\n  M: X = 30 passes its cap 0.5: give a "
                                      "larger CAP\n",
                                      0) == 0
                            : LeadsWithIterate(m, "M: X = "))
        << m;
    ASSERT_GT(m.size(), r.newton.message.size()) << m;
    EXPECT_EQ(m.substr(m.size() - r.newton.message.size() - 1), "\n" + r.newton.message) << m;
    EXPECT_NE(r.newton.iterations, 0) << m;
  }
}

}  // namespace

// A refusal the start weighs on values no solve moves
// (Starter::refuseWhereSettled): "x"  X = C Y, refused past CAP.
// COUPLED "No": "y"  Y = 2 and "w"  W = 1, each given by the walk, so X =
// 2 C is met at the start on rows met there.  COUPLED "Yes": Y + W = 3 and
// Y - W = 1, a block the walk leaves at Y = W = 1: X = C met at the start
// rests on rows that are not, and the solve moves it to 2 C.
class ZQ_TSETTLED : public ZQ_Frame<ZQ_TSETTLED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSETTLED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSETTLED\t2006.5"; }
  ZQ_REALVARIABLE X, Y, W;
  ZQ_REALPARAMETER C, CAP;
  ZQ_YESNO COUPLED;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(W, "W", nullptr);
    r(C, "C", nullptr);
    r(CAP, "CAP", nullptr);
    r(COUPLED, "COUPLED", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, COUPLED, "No");
    a(2, X, 1.0);
    a(3, Y, 1.0);
    a(4, W, 1.0);
    a(5, C, 30.0);
    a(6, CAP, 0.5);
  }
  void starts(vandor::Starter& s) {
    s.follow();
    s.refuseWhereSettled();
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSETTLED::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    if (is(COUPLED, "Yes")) {
      m.eq("y", Y + W == 3.0);
      m.eq("w", Y - W == 1.0);
    } else {
      m.eq("y", Y == 2.0);
      m.eq("w", W == 1.0);
    }
  });
  m.block(2, [&] { m.eq("x", X == C * Y); });
  m.refuseAnswer(
      X > CAP, [&] { return PathName() + ": X = {} passes its cap {}" + InsteadAtAnswer("give a larger CAP"); }, X,
      CAP);
}
VR_DEFINE_EQUATIONS(ZQ_TSETTLED)
VR_MODEL_EXPORTS(TSETTLED)

namespace {

// On rows met at the start the refusal stands before Newton's first
// step, with what to give instead; on a block the start leaves unmet it
// waits for the answer (X = 60 either way), and below the cap the
// answer stands.
TEST(RefusedAnswer, AStartsRefusalOnValuesNoSolveMovesStandsBeforeNewton) {
  struct Case {
    bool coupled;
    double cap;
  };
  for (const Case c : {Case{false, 0.5}, Case{true, 0.5}, Case{false, 100.0}}) {
    SCOPED_TRACE(std::string(c.coupled ? "coupled" : "given by the walk") + ", cap " + std::to_string(c.cap));
    zek::Flowsheet fs;
    ZQ_TSETTLED* model = vandor_test::AddModel<ZQ_TSETTLED>(fs, "TSETTLED", TSETTLEDFactory, "M");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(fs.SetValue("M.COUPLED", KRValue(c.coupled ? "Yes" : "No"))) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.CAP", KRValue(c.cap))) << fs.Error();
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    const std::string& m = r.message;
    if (c.cap > 60.0) {
      EXPECT_TRUE(r.ok) << m;
      EXPECT_NEAR(model->X.v(), 60.0, 1e-9);
    } else if (!c.coupled) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.newton.iterations, 0) << m;
      EXPECT_EQ(m, "the start found no steady state to meet:\n  M: X = 60 passes its cap 0.5: give a larger CAP\n" +
                       std::string(zek::kRefusedAtStart));
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_GT(r.newton.iterations, 0) << m;
      EXPECT_EQ(m.find(zek::kRefusedAtStart), std::string::npos) << m;
      EXPECT_EQ(m.rfind("the solve converged to a state that cannot be:\n  M: X = 60 passes its cap 0.5", 0), 0u) << m;
    }
  }
}

}  // namespace
