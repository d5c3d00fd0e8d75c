// The start walk (boundary/starts.h) on small models: an explicit form
// evaluated at once, an implicit one solved within its unknown's bounds,
// a procedure statement's routine run for its outputs,
// a sub-model that starts from what its holder's ties gave it, steps whose
// other operands are not known yet, and what the walk leaves alone (the
// user's values, fixed ones, a solve's); and the walk's record of what
// each step gave, for a model with a hook and one without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_start_record.h"
#include "procedures/procedure_template.h"
#include "tests/support/model_tests.h"

using Outcome = vandor::Starter::Outcome;

// V = U^2, started from its own statement once U is known.
class ZQ_TSTARTSUB : public ZQ_Frame<ZQ_TSTARTSUB, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTARTSUB(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTARTSUB\t2006.5"; }
  ZQ_REALVARIABLE U, V;
  std::vector<Outcome> outcomes;
  template <class R>
  void members(R& r) {
    r(U, "U", nullptr);
    r(V, "V", nullptr);
  }
  void starts(vandor::Starter& s) {
    s.only("the walk's order would give what the tests count the list's own outcomes for");
    outcomes.push_back(s.give("square", V));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSTARTSUB::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("square", V == sqr(U)); });
}
VR_DEFINE_EQUATIONS(ZQ_TSTARTSUB)

// Given A = 2 and B = 3:
//   "explicit"  X = A B                      (6)
//   "implicit"  exp(Y) + Y = X               (one root, near 1.53)
//   "bounded"   Z^2 = X, Z >= 1              (sqrt 6, not -sqrt 6)
//   "tie"       SUB(1).U = Z;  "back" W = SUB(1).V + 1   (7)
//   "branch"    X > 4: Q = 2 X, else Q = -X  (12)
// EARLY "Yes" lists the sub-model's start before the tie that gives its
// input; TIES "Yes" lists the sub-model by its ties instead (tied, once
// before "explicit" and once after), with
//   "after"  P = W - X                       (1)
//   "other"  A Z = SUB(1).V + S              (no tie: it reads four)
// WALKORDER "Yes" lists nothing but the
// walk's own order, and adds a loop of two unknowns
//   "loop"  P + S = X,  P - S = 1            (left to the solve)
class ZQ_TSTART : public ZQ_Frame<ZQ_TSTART, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTART(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTART\t2006.5"; }
  ZQ_REALVARIABLE A, B, X, Y, Z, W, Q, P, S;
  ZQ_YESNO EARLY, TIES, WALKORDER;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSTARTSUB, ZQ_TSTARTSUB> SUB;
  std::vector<Outcome> outcomes;
  std::vector<double> tiedEarly;  // U, V, W and Z after the first tied
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(Z, "Z", nullptr);
    r(W, "W", nullptr);
    r(Q, "Q", nullptr);
    r(P, "P", nullptr);
    r(S, "S", nullptr);
    r(EARLY, "EARLY", nullptr);
    r(TIES, "TIES", nullptr);
    r(WALKORDER, "WALKORDER", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class As>
  void internalSets(As& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class As>
  void assignments(As& a) {
    a(2, A.SPEC(), ZQ_Fixed);
    a(3, A, 2.0);
    a(4, B.SPEC(), ZQ_Fixed);
    a(5, B, 3.0);
    // From -3, Newton's method on Z^2 = 6 would go to -sqrt 6.
    a(6, Z.LOWER(), 1.0);
    a(7, Z, -3.0);
  }
  void starts(vandor::Starter& s) {
    if (vandor::dsl::is(WALKORDER, "Yes")) return s.follow();
    s.only("the walk's order would give what the tests check the listed steps give, in their order");
    if (vandor::dsl::is(TIES, "Yes")) {
      s.tied(SUB(1));  // X not known yet, so neither is Z: nothing
      tiedEarly = {SUB(1).U.v(), SUB(1).V.v(), W.v(), Z.v()};
      outcomes.push_back(s.give("explicit", X));
      s.tied(SUB(1));  // Z by "bounded" first, then the ties, then P from W
      outcomes.push_back(s.give("bounded", Z));
      return;
    }
    const bool early = vandor::dsl::is(EARLY, "Yes");
    outcomes.push_back(s.give("missing", Q));  // no such statement
    outcomes.push_back(s.give("back", W));     // SUB(1).V not known yet
    outcomes.push_back(s.give("explicit", X));
    outcomes.push_back(s.give("implicit", Y));
    outcomes.push_back(s.give("bounded", Z));
    if (early) s.sub(SUB(1));
    outcomes.push_back(s.give("tie", SUB(1).U));
    if (!early) s.sub(SUB(1));
    outcomes.push_back(s.give("back", W));
    outcomes.push_back(s.give("branch", Q));
    outcomes.push_back(s.give("explicit", X));  // known now
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSTART::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("explicit", X == A * B);
    m.eq("implicit", exp(Y) + Y == X);
    m.eq("bounded", sqr(Z) == X);
    m.eq("tie", SUB(1).U == Z);
    m.eq("back", W == SUB(1).V + 1.0);
    m.cond(1, X > 4.0, [&] { m.eq("branch", Q == 2.0 * X); }, [&] { m.eq("branch", Q == -X); });
    if (is(TIES, "Yes")) {
      m.eq("after", P == W - X);
      m.eq("other", A * Z == SUB(1).V + S);
    }
    if (is(WALKORDER, "Yes")) {
      m.eq("loop", P + S == X);
      m.eq("loop", P - S == 1.0);
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSTART)
VR_MODEL_EXPORTS(TSTART)

// Steps that name their unknowns, not their statements.  Given A = 2,
// B = 3 and the user's start C = 5 (C is 1 at the answer):
//   "twice"   Y = 2 X + C      (9 from X and C's start)
//   "x"       X = A            (2)
//   "y"       Y = B + 2 C      (13 from C's start)
//   "bounded" V^2 = X, V >= 1  (sqrt 2, not -sqrt 2, from -3)
//   "branch"  X > 1: Q = 2 X, else Q = -X    (4)
//   "tie"     SUB(1).U = X     (the sub-model's V = U^2 its own)
// LISTED "Yes" gives unknowns one by one (alone, for their outcomes);
// FIRST "Yes" lists Y, then X, then follows; neither, the walk's own order
// alone.
class ZQ_TGIVEU : public ZQ_Frame<ZQ_TGIVEU, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TGIVEU(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TGIVEU\t2006.5"; }
  ZQ_REALVARIABLE A, B, C, X, Y, V, Q;
  ZQ_YESNO LISTED, FIRST;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSTARTSUB, ZQ_TSTARTSUB> SUB;
  std::vector<Outcome> outcomes;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(C, "C", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(V, "V", nullptr);
    r(Q, "Q", nullptr);
    r(LISTED, "LISTED", nullptr);
    r(FIRST, "FIRST", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class As>
  void internalSets(As& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class As>
  void assignments(As& a) {
    a(2, A.SPEC(), ZQ_Fixed);
    a(3, A, 2.0);
    a(4, B.SPEC(), ZQ_Fixed);
    a(5, B, 3.0);
    a(6, V.LOWER(), 1.0);
    a(7, V, -3.0);
  }
  void starts(vandor::Starter& s) {
    if (vandor::dsl::is(FIRST, "Yes")) return s.first(Y, X);
    if (!vandor::dsl::is(LISTED, "Yes")) return;
    s.only("the walk's order would give what the test checks each listed unknown's step gives");
    outcomes.push_back(s.give(V));          // X not known yet
    outcomes.push_back(s.give(SUB(1).V));   // only the sub-model's own statement reads it
    outcomes.push_back(s.give(X));
    outcomes.push_back(s.give(Y));          // "twice", the first that reads Y and nothing unknown
    outcomes.push_back(s.give(V));
    outcomes.push_back(s.give(Q));          // the branch in force
    outcomes.push_back(s.give(C));          // the user's start
    outcomes.push_back(s.give(X));          // known now
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TGIVEU::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("twice", Y == 2.0 * X + C);
    m.eq("x", X == A);
    m.eq("y", Y == B + 2.0 * C);
    m.eq("bounded", sqr(V) == X);
    m.cond(1, X > 1.0, [&] { m.eq("branch", Q == 2.0 * X); }, [&] { m.eq("branch", Q == -X); });
    m.eq("tie", SUB(1).U == X);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TGIVEU)
VR_MODEL_EXPORTS(TGIVEU)

namespace {
// A stand-in procedure y = x^2, declared like the library's; it evaluates
// itself instead of calling a routine.
class ZQProc_TWALKSQUARE final
    : public ZQ_ProcedureTemplate<ZQProc_TWALKSQUARE, 1, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {false};
  static constexpr bool kReturnsDerivatives = true;
  ZQProc_TWALKSQUARE(bool setup, int mode) { SetMode(setup, mode); }
  const char* ProcedureName() const override { return "KR55IF_twalksquare"; }
  const char* DLLName() const override { return "Vandor"; }
  int Residuals(double* res, int& i) override {
    const double x = m_variables[0]->Value();
    res[i++] = OutputVar(0)->Value() - x * x;
    return i;
  }
  int Jacobian(double* jac, int& i) override {
    jac[i++] = 1.0;
    if (m_solverInput[0]) jac[i++] = -2.0 * m_variables[0]->Value();
    return i;
  }
};
}  // namespace

// Given A = 2:  "x"  X(i) = i A;  statement 2  Y(i) = X(i)^2 (a call per
// element);  A > 1: "upper" B = A^2 and "c" C = 1, else "lower" C = A^2
// and "b" B = 1.
class ZQ_TSTARTPROC : public ZQ_Frame<ZQ_TSTARTPROC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTARTPROC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTARTPROC\t2006.5"; }
  ZQ_REALVARIABLE A, B, C;
  ZQ_INTEGERSET N;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> X, Y;
  std::vector<Outcome> outcomes;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(C, "C", nullptr);
    r(N, "N", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  void dims() {
    X.SetDim(N);
    Y.SetDim(N);
  }
  template <class As>
  void internalSets(As& a) {
    a.set(1, N, ZQ_IntSetValue(1, 2));
  }
  template <class As>
  void assignments(As& a) {
    a(2, A.SPEC(), ZQ_Fixed);
    a(3, A, 2.0);
  }
  void starts(vandor::Starter& s) {
    using vandor::dsl::each;
    s.only("the walk's order would give what the test checks the listed calls give, in their order");
    outcomes.push_back(s.call(2));  // X not known yet
    for (int i : each(N)) s.give("x", X(i));
    outcomes.push_back(s.call(2));
    outcomes.push_back(s.call("lower"));  // its branch is not in force
    outcomes.push_back(s.call("upper"));
    outcomes.push_back(s.call(2));  // known now
    outcomes.push_back(s.call("missing"));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSTARTPROC::equationsBody(M& m) {
  using namespace vandor::dsl;
  auto square = [&](auto&& statement, int id, ZQ_VarParam& in, ZQ_VarParam& out) {
    m.template call<ZQProc_TWALKSQUARE>(statement, id, 0, 0, nullptr, [&](ZQProc_TWALKSQUARE& p) {
      p.Argument(in);
      p.Argument(out);
    });
  };
  m.block(1, [&] {
    for (int i : each(N)) m.eq("x", X(i) == static_cast<double>(i) * A);
    for (int i : each(N)) square(2, 11, X(i), Y(i));
    m.cond(1, A > 1.0,
           [&] {
             square("upper", 12, A, B);
             m.eq("c", C == 1.0);
           },
           [&] {
             square("lower", 13, A, C);
             m.eq("b", B == 1.0);
           });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSTARTPROC)
VR_MODEL_EXPORTS(TSTARTPROC)

// Steps named by their unknowns alone, with A = 2, B = 4, K = 3 given:
//   "w"  W = exp(U);  "rel"  U + W = K  (the one that reads K: U through W)
//   "d1" D = A + E;   "d2"   D B = 10 + E  (both read D and E, E at 1)
//   "x"  X = A + 1;   statement 3  Y = X^2 (a call);  "z"  Z = Y
//   "f1" F + H = 5 (H the user's start, 1);  "f2" F B = 8
class ZQ_TBYUNKNOWN : public ZQ_Frame<ZQ_TBYUNKNOWN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TBYUNKNOWN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TBYUNKNOWN\t2006.5"; }
  ZQ_REALVARIABLE A, B, K, U, W, D, E, X, Y, Z, F, H;
  std::vector<Outcome> outcomes;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(B, "B", nullptr);
    r(K, "K", nullptr);
    r(U, "U", nullptr);
    r(W, "W", nullptr);
    r(D, "D", nullptr);
    r(E, "E", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(Z, "Z", nullptr);
    r(F, "F", nullptr);
    r(H, "H", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, A.SPEC(), ZQ_Fixed);
    a(2, A, 2.0);
    a(3, B.SPEC(), ZQ_Fixed);
    a(4, B, 4.0);
    a(5, K.SPEC(), ZQ_Fixed);
    a(6, K, 3.0);
    a(7, E, 1.0);
  }
  void starts(vandor::Starter& s) {
    s.only("the walk's order would give what the test checks each listed step gives");
    outcomes.push_back(s.shoot(U, K, [&] { s.give(W); }));
    outcomes.push_back(s.guess(D));     // "d1", the first that reads D
    outcomes.push_back(s.guess(E, B));  // "d2", the one that reads B
    outcomes.push_back(s.call(Y));      // X not known yet
    outcomes.push_back(s.give(X));
    outcomes.push_back(s.call(Y));
    outcomes.push_back(s.call(Y));  // known now
    outcomes.push_back(s.call(Z));  // no call gives Z
    outcomes.push_back(s.give(F, B));  // "f2", though "f1" reads F alone first
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TBYUNKNOWN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("w", W == exp(U));
    m.eq("rel", U + W == K);
    m.eq("d1", D == A + E);
    m.eq("d2", D * B == 10.0 + E);
    m.eq("x", X == A + 1.0);
    m.template call<ZQProc_TWALKSQUARE>(3, 11, 0, 0, nullptr, [&](ZQProc_TWALKSQUARE& p) {
      p.Argument(X);
      p.Argument(Y);
    });
    m.eq("z", Z == Y);
    m.eq("f1", F + H == 5.0);
    m.eq("f2", F * B == 8.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TBYUNKNOWN)
VR_MODEL_EXPORTS(TBYUNKNOWN)

// A shot through other steps:
//   "w"    W = exp(U);         "rel"  U + W = 3    (U through W)
//   "tie"  SUB(1).U = T;       "rel2" SUB(1).V + T = 6, T >= 0  (T = 2,
//          through the sub-model's own start V = U^2)
//   "rel3" Q + R = 1, R given by "r" R = 1/2 only after it.
class ZQ_TSHOOT : public ZQ_Frame<ZQ_TSHOOT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSHOOT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSHOOT\t2006.5"; }
  ZQ_REALVARIABLE U, W, T, Q, R;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSTARTSUB, ZQ_TSTARTSUB> SUB;
  std::vector<Outcome> outcomes;
  int trials = 0;
  template <class Rg>
  void members(Rg& r) {
    r(U, "U", nullptr);
    r(W, "W", nullptr);
    r(T, "T", nullptr);
    r(Q, "Q", nullptr);
    r(R, "R", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class As>
  void internalSets(As& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class As>
  void assignments(As& a) {
    a(2, T.LOWER(), 0.0);
    a(3, T, 10.0);
  }
  void starts(vandor::Starter& s) {
    outcomes.push_back(s.shoot("rel", U, [&] {
      ++trials;
      s.give("w", W);
    }));
    outcomes.push_back(s.give("w", W));  // given for good at the root
    outcomes.push_back(s.shoot("rel2", T, [&] {
      s.give("tie", SUB(1).U);
      s.sub(SUB(1));
    }));
    outcomes.push_back(s.shoot("rel3", Q, [] {}));  // R not known yet
    outcomes.push_back(s.give("r", R));
    outcomes.push_back(s.shoot("rel3", Q, [] {}));
    outcomes.push_back(s.shoot("rel", U, [] {}));  // known now
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSHOOT::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("w", W == exp(U));
    m.eq("rel", U + W == 3.0);
    m.eq("tie", SUB(1).U == T);
    m.eq("rel2", SUB(1).V + T == 6.0);
    m.eq("rel3", Q + R == 1.0);
    m.eq("r", R == 0.5);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSHOOT)
VR_MODEL_EXPORTS(TSHOOT)

// No starts hook: the walk's own order alone.  Given A = 2:
//   "x3"        X = 3 A            (6)
//   "implicit"  exp(Y) + Y = X     (one root, near 1.53)
class ZQ_TNOHOOK : public ZQ_Frame<ZQ_TNOHOOK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TNOHOOK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TNOHOOK\t2006.5"; }
  ZQ_REALVARIABLE A, X, Y;
  template <class R>
  void members(R& r) {
    r(A, "A", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, A.SPEC(), ZQ_Fixed);
    a(2, A, 2.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TNOHOOK::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("x3", X == 3.0 * A);
    m.eq("implicit", exp(Y) + Y == X);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TNOHOOK)
VR_MODEL_EXPORTS(TNOHOOK)

// A shot whose steps are the walk's own order, which needs two rounds
// within each trial: "tie" SUB(1).U = T, the sub-model's V = U^2 at the
// end of the first round, "back" Q = SUB(1).V only in the second, and the
// shot on "rel" Q + T = 6: T = 2 within T >= 0.  (Solved by the walk's
// order for Q in the first round, "rel" would hold at any T.)
class ZQ_TSHOOTFOLLOW : public ZQ_Frame<ZQ_TSHOOTFOLLOW, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSHOOTFOLLOW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSHOOTFOLLOW\t2006.5"; }
  ZQ_REALVARIABLE T, Q;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSTARTSUB, ZQ_TSTARTSUB> SUB;
  Outcome outcome = Outcome::NotFound;
  template <class Rg>
  void members(Rg& r) {
    r(T, "T", nullptr);
    r(Q, "Q", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class As>
  void internalSets(As& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class As>
  void assignments(As& a) {
    a(2, T.LOWER(), 0.0);
    a(3, T, 10.0);
  }
  void starts(vandor::Starter& s) {
    outcome = s.shoot("rel", T, [&] { s.follow(); });
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSHOOTFOLLOW::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("tie", SUB(1).U == T);
    m.eq("back", Q == SUB(1).V);
    m.eq("rel", Q + T == 6.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSHOOTFOLLOW)
VR_MODEL_EXPORTS(TSHOOTFOLLOW)

// A loop's statement shot on an unknown it reads only through the steps,
// the equation named by the operand it reads (as a pipe's element energy
// balance, shot on the element's temperature):
//   statement 1  H1 = 2 T1, H2 = 2 T2   (each enthalpy from its temperature)
//   statement 2  H1 = 4, H2 = H1 + 2    (T1 = 2, T2 = 3)
// The second statement's first equation holds once T1 stands, whatever T2.
class ZQ_TSHOOTLOOP : public ZQ_Frame<ZQ_TSHOOTLOOP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSHOOTLOOP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSHOOTLOOP\t2006.5"; }
  ZQ_REALVARIABLE T1, T2, H1, H2;
  std::vector<Outcome> outcomes;
  template <class Rg>
  void members(Rg& r) {
    r(T1, "T1", nullptr);
    r(T2, "T2", nullptr);
    r(H1, "H1", nullptr);
    r(H2, "H2", nullptr);
  }
  void starts(vandor::Starter& s) {
    outcomes.push_back(s.shoot(2, T1, H1, 0.0, [&] { s.give(1, H1); }));
    outcomes.push_back(s.shoot(2, T2, H2, 0.0, [&] { s.give(1, H2); }));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSHOOTLOOP::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, H1 == 2.0 * T1);
    m.eq(1, H2 == 2.0 * T2);
  });
  m.block(2, [&] {
    m.eq(2, H1 == 4.0);
    m.eq(2, H2 == H1 + 2.0);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSHOOTLOOP)
VR_MODEL_EXPORTS(TSHOOTLOOP)

// A holder's temperature shot over a user's guess, as a compressor's
// discharge is on its flash's enthalpy tie at a given efficiency:
//   1  SUB(1).U = T        (the sub-model's input)
//   2  SUB(1).V = H        (its result tied back: the shot's statement)
//   3  H = C - T, C = 6    (what the holder's own equations give)
// T >= 0: the root is T = 2, H = 4 (not -3).  Each trial ties the
// sub-model, whose start gives V = U^2, and gives H from 3: were the shot's
// tie not left to the trial, it would give H = V and the shot stop at once.
class ZQ_TSHOOTOVER : public ZQ_Frame<ZQ_TSHOOTOVER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSHOOTOVER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSHOOTOVER\t2006.5"; }
  ZQ_REALVARIABLE T, H, C;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_ARRAY_I<ZQ_TSTARTSUB, ZQ_TSTARTSUB> SUB;
  std::vector<Outcome> outcomes;
  int trials = 0;
  template <class Rg>
  void members(Rg& r) {
    r(T, "T", nullptr);
    r(H, "H", nullptr);
    r(C, "C", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class As>
  void internalSets(As& a) {
    a.set(1, ZQ_SUB_SET1, ZQ_IntSetValue(1, 1));
  }
  template <class As>
  void assignments(As& a) {
    a(2, T.LOWER(), 0.0);
    a(3, C.SPEC(), ZQ_Fixed);
    a(4, C, 6.0);
  }
  void starts(vandor::Starter& s) {
    s.only("the tests count the shot's trials");
    outcomes.push_back(s.shootOverGuess(2, T, H, [&] {
      ++trials;
      s.tied(SUB(1));
      s.give(3, H);
    }));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSHOOTOVER::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq(1, SUB(1).U == T);
    m.eq(2, SUB(1).V == H);
    m.eq(3, H == C - T);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSHOOTOVER)
VR_MODEL_EXPORTS(TSHOOTOVER)

// A difference row that weighs a node by 0, as a one-sided scheme's does:
//   "difference"  D = A + C R, C = 0   (the hook guesses D = 2 from it)
//   "later"       R = 3 A              (6)
// Once D stands the difference row holds whatever R is: it gives R no
// start, and the walk's order takes R from the row that reads it.
class ZQ_TWEIGHED : public ZQ_Frame<ZQ_TWEIGHED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TWEIGHED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TWEIGHED\t2006.5"; }
  ZQ_REALVARIABLE A, C, D, R;
  template <class Rg>
  void members(Rg& r) {
    r(A, "A", nullptr);
    r(C, "C", nullptr);
    r(D, "D", nullptr);
    r(R, "R", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, A.SPEC(), ZQ_Fixed);
    a(2, A, 2.0);
    a(3, C.SPEC(), ZQ_Fixed);
    a(4, C, 0.0);
    a(5, R, -1.0);
  }
  void starts(vandor::Starter& s) { s.guess("difference", D); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TWEIGHED::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("difference", D == A + C * R);
    m.eq("later", R == 3.0 * A);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TWEIGHED)
VR_MODEL_EXPORTS(TWEIGHED)

namespace {

// The root of exp(y) + y = c (c >= 1) by bisection, apart from the walk's
// method.
double ImplicitRoot(double c = 6.0) {
  double lo = 0.0, hi = c;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (std::exp(mid) + mid < c ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The chain of the holder's statements and its sub-model, each started.
void ExpectStartedChain(ZQ_TSTART& t) {
  EXPECT_EQ(t.X.v(), 6.0);
  EXPECT_NEAR(t.Y.v(), ImplicitRoot(), 1e-13);
  EXPECT_NEAR(t.Z.v(), std::sqrt(6.0), 1e-13);
  // The sub-model read the value its holder's tie gave its input.
  EXPECT_NEAR(t.SUB(1).U.v(), std::sqrt(6.0), 1e-13);
  EXPECT_NEAR(t.SUB(1).V.v(), 6.0, 1e-12);
  EXPECT_NEAR(t.W.v(), 7.0, 1e-12);
  // The branch in force at the started X.
  EXPECT_EQ(t.Q.v(), 12.0);
}

// Built and assembled as a solve does it, then the walk alone.
void BuildAndWalk(zek::Flowsheet& fs) {
  const zek::BuildResult b = fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
  zek::Assembly a(fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  zek::RunStartWalk(fs);
}

class StartWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(vandor_test::AddModel<ZQ_TSTART>(fs, "TSTART", TSTARTFactory, "M"), nullptr);
  }
  ZQ_TSTART& model() { return *static_cast<ZQ_TSTART*>(fs.Model("M")); }
  void Walk() { BuildAndWalk(fs); }
  zek::Flowsheet fs;
};

TEST_F(StartWalk, SolvesEachStatementForItsUnknownInTheListedOrder) {
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  ExpectStartedChain(t);
  const std::vector<Outcome> expected = {Outcome::NotFound, Outcome::NotReady, Outcome::Started,
                                         Outcome::Started,  Outcome::Started,  Outcome::Started,
                                         Outcome::Started,  Outcome::Started,  Outcome::Known};
  EXPECT_EQ(t.outcomes, expected);
  EXPECT_EQ(t.SUB(1).outcomes, std::vector<Outcome>{Outcome::Started});

  // Newton's method then starts at the answer.
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
  EXPECT_NEAR(t.Z.v(), std::sqrt(6.0), 1e-12);
}

// A step named by its unknown takes the equation in force that reads it
// and nothing else unknown, the first in the record's order where two do:
// Y from "twice" (X and C's start), not from "y".
TEST(StartWalkByUnknown, SolvesTheFirstEquationThatReadsItAndNothingElseUnknown) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TGIVEU>(fs, "TGIVEU", TGIVEUFactory, "M"), nullptr);
  ASSERT_TRUE(fs.SetValue("M.LISTED", KRValue("Yes")));
  ASSERT_TRUE(fs.SetValue("M.C", KRValue(5.0)));
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TGIVEU*>(fs.Model("M"));
  const std::vector<Outcome> expected = {Outcome::NotReady, Outcome::NotFound, Outcome::Started,
                                         Outcome::Started,  Outcome::Started,  Outcome::Started,
                                         Outcome::Known,    Outcome::Known};
  EXPECT_EQ(t.outcomes, expected);
  EXPECT_EQ(t.X.v(), 2.0);
  EXPECT_EQ(t.Y.v(), 9.0);
  EXPECT_NEAR(t.V.v(), std::sqrt(2.0), 1e-13);
  EXPECT_EQ(t.Q.v(), 4.0);
  EXPECT_EQ(t.C.v(), 5.0);
}

// first(...) gives its unknowns in the order listed, then the walk's own
// order gives the rest: Y first, from "y" (before X is known, "twice"
// reads two unknowns), then X from "twice", the first equation that reads
// X and nothing else unknown now (4, not A).  The walk's order alone
// gives X first, then Y from "twice".
TEST(StartWalkByUnknown, FirstSetsTheOrderThenFollows) {
  struct Case {
    const char* first;
    double x, y;
  };
  for (const Case& c : {Case{"Yes", 4.0, 13.0}, Case{"No", 2.0, 9.0}}) {
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TGIVEU>(fs, "TGIVEU", TGIVEUFactory, "M"), nullptr);
    ASSERT_TRUE(fs.SetValue("M.FIRST", KRValue(c.first)));
    ASSERT_TRUE(fs.SetValue("M.C", KRValue(5.0)));
    ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
    auto& t = *static_cast<ZQ_TGIVEU*>(fs.Model("M"));
    EXPECT_EQ(t.Y.v(), c.y) << "first " << c.first;
    EXPECT_EQ(t.X.v(), c.x) << "first " << c.first;
    // What follows from X, in either order.
    EXPECT_NEAR(t.V.v(), std::sqrt(c.x), 1e-13) << "first " << c.first;
    EXPECT_EQ(t.Q.v(), 2.0 * c.x) << "first " << c.first;
    EXPECT_NEAR(t.SUB(1).V.v(), c.x * c.x, 1e-12) << "first " << c.first;
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(t.C.v(), 1.0, 1e-12);
    EXPECT_NEAR(t.Y.v(), 5.0, 1e-12);
  }
}

TEST(StartWalkProcedures, RunsEachCallInForceOnceItsInputsAreKnown) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSTARTPROC>(fs, "TSTARTPROC", TSTARTPROCFactory, "M"), nullptr);
  // An output the user gave a value is known: the call leaves it.
  ASSERT_TRUE(fs.SetValue("M.Y(2)", KRValue(15.0)));
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSTARTPROC*>(fs.Model("M"));
  EXPECT_EQ(t.Y(1).v(), 4.0);
  EXPECT_EQ(t.Y(2).v(), 15.0);
  EXPECT_EQ(t.B.v(), 4.0);
  EXPECT_EQ(t.C.v(), 0.0);
  const std::vector<Outcome> expected = {Outcome::NotReady, Outcome::Started, Outcome::NotFound,
                                         Outcome::Started,  Outcome::Known,   Outcome::NotFound};
  EXPECT_EQ(t.outcomes, expected);
  // Only what the walk left (the user's Y(2), and C) is Newton's to move.
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
  EXPECT_NEAR(t.Y(2).v(), 16.0, 1e-12);
}

TEST(StartWalkShots, FindTheRootThroughTheStepsAndKeepTheirStartsAtIt) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOT>(fs, "TSHOOT", TSHOOTFactory, "M"), nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSHOOT*>(fs.Model("M"));
  const double lo = ImplicitRoot(3.0);
  EXPECT_NEAR(t.U.v(), lo, 1e-10);
  EXPECT_NEAR(t.W.v(), std::exp(lo), 1e-10);
  EXPECT_GT(t.trials, 2);
  // Within T's bound: 2, not -3; the sub-model's start at it.
  EXPECT_NEAR(t.T.v(), 2.0, 1e-10);
  EXPECT_NEAR(t.SUB(1).V.v(), 4.0, 1e-9);
  EXPECT_NEAR(t.Q.v(), 0.5, 1e-12);
  const std::vector<Outcome> expected = {Outcome::Started, Outcome::Known,   Outcome::Started,
                                         Outcome::NotReady, Outcome::Started, Outcome::Started,
                                         Outcome::Known};
  EXPECT_EQ(t.outcomes, expected);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
}

// A walk on trial (a recycle's round on trial) is taken back whole: each
// shot's unknown is left at the value it had before the trial, not at the
// root the shot found in it, from which the next walk's shots would set
// out.
TEST(StartWalkShots, ATrialTakenBackLeavesEachShotsUnknownAsItWas) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOT>(fs, "TSHOOT", TSHOOTFactory, "M"), nullptr);
  const zek::BuildResult b = fs.Build();
  ASSERT_TRUE(b.ok) << b.error;
  zek::Assembly a(fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  auto& t = *static_cast<ZQ_TSHOOT*>(fs.Model("M"));
  zek::BeginStartWalk(false);
  const double u = t.U.v(), w = t.W.v(), tv = t.T.v(), v = t.SUB(1).V.v();
  EXPECT_EQ(tv, 10.0);
  zek::BeginStartTrial();
  t.ExecuteStarts();
  EXPECT_NEAR(t.U.v(), ImplicitRoot(3.0), 1e-10);
  EXPECT_NEAR(t.T.v(), 2.0, 1e-10);
  zek::EndStartTrial();
  EXPECT_EQ(t.U.v(), u);
  EXPECT_EQ(t.W.v(), w);
  EXPECT_EQ(t.T.v(), tv);
  EXPECT_EQ(t.SUB(1).V.v(), v);
  for (const ZQ_VarParam* x : {static_cast<const ZQ_VarParam*>(&t.U), static_cast<const ZQ_VarParam*>(&t.T)})
    EXPECT_FALSE(zek::StartKnown(*x)) << x->Name();
  // Walked again, outside a trial, the shots find their roots from there.
  t.ExecuteStarts();
  EXPECT_NEAR(t.U.v(), ImplicitRoot(3.0), 1e-10);
  EXPECT_NEAR(t.T.v(), 2.0, 1e-10);
}

TEST(StartWalkByUnknown, ShotsGuessesAndCallsFindTheirStatementByTheUnknownsTheyName) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TBYUNKNOWN>(fs, "TBYUNKNOWN", TBYUNKNOWNFactory, "M"), nullptr);
  ASSERT_TRUE(fs.SetValue("M.H", KRValue(1.0)));
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TBYUNKNOWN*>(fs.Model("M"));
  const std::vector<Outcome> expected = {Outcome::Started, Outcome::Started, Outcome::Started,
                                         Outcome::NotReady, Outcome::Started, Outcome::Started,
                                         Outcome::Known,   Outcome::NotFound, Outcome::Started};
  EXPECT_EQ(t.outcomes, expected);
  EXPECT_EQ(t.F.v(), 2.0);
  const double lo = ImplicitRoot(3.0);
  EXPECT_NEAR(t.U.v(), lo, 1e-10);
  EXPECT_NEAR(t.W.v(), std::exp(lo), 1e-10);
  EXPECT_EQ(t.D.v(), 3.0);  // 2 + 1 from "d1"
  EXPECT_EQ(t.E.v(), 2.0);  // 3 * 4 - 10 from "d2"
  EXPECT_EQ(t.Y.v(), 9.0);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(t.E.v(), 2.0 / 3.0, 1e-12);  // D = 2 + E, 4 D = 10 + E
  EXPECT_NEAR(t.Z.v(), 9.0, 1e-12);
  EXPECT_NEAR(t.H.v(), 3.0, 1e-12);
}

// Each shot on the loop's equation that reads its point's enthalpy: the
// second point's temperature from H2 = H1 + 2, not from the first
// equation, which already holds.
TEST(StartWalkShots, ALoopsEquationIsTheOneThatReadsTheNamedOperand) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOTLOOP>(fs, "TSHOOTLOOP", TSHOOTLOOPFactory, "M"), nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSHOOTLOOP*>(fs.Model("M"));
  EXPECT_EQ(t.outcomes, std::vector<Outcome>(2, Outcome::Started));
  EXPECT_NEAR(t.T1.v(), 2.0, 1e-10);
  EXPECT_NEAR(t.T2.v(), 3.0, 1e-10);
  EXPECT_NEAR(t.H2.v(), 6.0, 1e-10);
}

TEST(StartWalkOrder, AnEquationThatWeighsItsUnknownBy0GivesItNoStart) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TWEIGHED>(fs, "TWEIGHED", TWEIGHEDFactory, "M"), nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TWEIGHED*>(fs.Model("M"));
  EXPECT_EQ(t.D.v(), 2.0);
  EXPECT_EQ(t.R.v(), 6.0);
}

// Within a trial the walk's own order goes round while a round gives
// starts, as outside, and leaves the shot's statement to the trial: the
// second round gives Q, so the shot finds T = 2.
TEST(StartWalkShots, TheWalksOwnOrderGoesRoundWithinATrial) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOTFOLLOW>(fs, "TSHOOTFOLLOW", TSHOOTFOLLOWFactory, "M"), nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSHOOTFOLLOW*>(fs.Model("M"));
  EXPECT_EQ(t.outcome, Outcome::Started);
  EXPECT_NEAR(t.T.v(), 2.0, 1e-10);
  EXPECT_NEAR(t.SUB(1).V.v(), 4.0, 1e-9);
  EXPECT_NEAR(t.Q.v(), 4.0, 1e-9);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
}

// A shot whose unknown the user started runs its steps once at that
// value, as a fixed one does: what follows from it starts from it.
TEST(StartWalkShots, AUserStartedUnknownRunsTheStepsAtItsValue) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOT>(fs, "TSHOOT", TSHOOTFactory, "M"), nullptr);
  ASSERT_TRUE(fs.SetValue("M.U", KRValue(0.5)));
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSHOOT*>(fs.Model("M"));
  EXPECT_EQ(t.outcomes.front(), Outcome::Known);
  EXPECT_EQ(t.trials, 1);
  EXPECT_EQ(t.U.v(), 0.5);
  EXPECT_NEAR(t.W.v(), std::exp(0.5), 1e-13);
}

// A shot over a guess: from the user's guess of T, or from T's default
// where there is none, the root replaces it, the sub-model's start and H
// at it.  A T that is fixed, or that a solve gave, is no guess: the steps
// run once at it, the tie then giving H from the sub-model's result.
TEST(StartWalkShots, AShotOverAGuessReplacesTheUsersGuessButNoFixedOrSolvedValue) {
  for (const bool guessed : {true, false}) {
    SCOPED_TRACE(guessed ? "guessed" : "from the default");
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOTOVER>(fs, "TSHOOTOVER", TSHOOTOVERFactory, "M"), nullptr);
    if (guessed) {
      ASSERT_TRUE(fs.SetValue("M.T", KRValue(10.0)));
    }
    ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
    auto& t = *static_cast<ZQ_TSHOOTOVER*>(fs.Model("M"));
    EXPECT_EQ(t.outcomes, std::vector<Outcome>{Outcome::Started});
    EXPECT_GT(t.trials, 2);
    EXPECT_NEAR(t.T.v(), 2.0, 1e-9);
    EXPECT_NEAR(t.H.v(), 4.0, 1e-9);
    EXPECT_NEAR(t.SUB(1).V.v(), 4.0, 1e-8);
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 1);
    // Solved, T is the solve's: the next walk keeps it.
    t.outcomes.clear();
    t.trials = 0;
    r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(t.outcomes, std::vector<Outcome>{Outcome::Known});
    EXPECT_EQ(t.trials, 1);
  }
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSHOOTOVER>(fs, "TSHOOTOVER", TSHOOTOVERFactory, "M"), nullptr);
  ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Fixed));
  ASSERT_TRUE(fs.SetValue("M.T", KRValue(4.0)));
  ASSERT_TRUE(fs.SetSpec("M.C", ZQ_Free));
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  auto& t = *static_cast<ZQ_TSHOOTOVER*>(fs.Model("M"));
  EXPECT_EQ(t.outcomes, std::vector<Outcome>{Outcome::Known});
  EXPECT_EQ(t.trials, 1);
  EXPECT_EQ(t.T.v(), 4.0);
  EXPECT_NEAR(t.SUB(1).V.v(), 16.0, 1e-12);
  EXPECT_NEAR(t.H.v(), 16.0, 1e-12);
}

// The walk's own order: each equation in force that reads one unknown not
// yet known gives it, round after round (W only once the sub-model, walked
// at the end of the first round, has given SUB(1).V), the branch in force
// at the started X; the loop of two keeps its values for the solve, which
// then takes one step.
TEST_F(StartWalk, FollowsTheOrderTheEquationsGive) {
  ASSERT_TRUE(fs.SetValue("M.WALKORDER", KRValue("Yes")));
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  ExpectStartedChain(t);
  EXPECT_EQ(t.P.v(), 0.0);  // the loop's, as they were
  EXPECT_EQ(t.S.v(), 0.0);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
  EXPECT_NEAR(t.P.v(), 3.5, 1e-12);
  EXPECT_NEAR(t.S.v(), 2.5, 1e-12);
}

// A sub-model by its ties: each equation of the holder that reads one of
// its members and one variable outside it gives whichever is not known,
// both ways around the sub-model's own start ("tie" down, "back" up).  The
// holder's own two-variable statement ("bounded") is no tie, but it gives
// the tie's end Z first where what it reads is known; and what the
// holder's equations give from an end that came back ("after", from W)
// follows.  Tied before X is known, nothing starts at all.
TEST_F(StartWalk, ATiedSubModelTakesItsInputsAndGivesItsResultsBack) {
  ASSERT_TRUE(fs.SetValue("M.TIES", KRValue("Yes")));
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  EXPECT_EQ(t.tiedEarly, (std::vector<double>{0.0, 0.0, 0.0, -3.0}));
  EXPECT_NEAR(t.Z.v(), std::sqrt(6.0), 1e-13);
  EXPECT_NEAR(t.SUB(1).U.v(), std::sqrt(6.0), 1e-13);
  EXPECT_NEAR(t.SUB(1).V.v(), 6.0, 1e-12);
  EXPECT_NEAR(t.W.v(), 7.0, 1e-12);
  EXPECT_NEAR(t.P.v(), 1.0, 1e-12);
  EXPECT_EQ(t.outcomes, (std::vector<Outcome>{Outcome::Started, Outcome::Known}));
  EXPECT_EQ(t.SUB(1).outcomes, (std::vector<Outcome>{Outcome::NotReady, Outcome::Started}));
}

// A tie's end is given first only by the holder's own equations: with
// the sub-model's V and S given, "other" would give Z ((V + S) / A = 5)
// before X is known, but it reads the sub-model's member, so Z waits for
// "bounded".
TEST_F(StartWalk, ATiedSubModelsEndIsNotGivenThroughItsMembers) {
  ASSERT_TRUE(fs.SetValue("M.TIES", KRValue("Yes")));
  ASSERT_TRUE(fs.SetValue("M.SUB(1).V", KRValue(10.0)));
  ASSERT_TRUE(fs.SetValue("M.S", KRValue(0.0)));
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  EXPECT_EQ(t.tiedEarly[3], -3.0);
  EXPECT_NEAR(t.Z.v(), std::sqrt(6.0), 1e-13);
  EXPECT_NEAR(t.W.v(), 11.0, 1e-12);  // "back", from the V given
}

TEST_F(StartWalk, ASubModelListedBeforeItsInputsStartsNothing) {
  ASSERT_TRUE(fs.SetValue("M.EARLY", KRValue("Yes")));
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  EXPECT_EQ(t.SUB(1).outcomes, std::vector<Outcome>{Outcome::NotReady});
  EXPECT_EQ(t.SUB(1).V.v(), 0.0);
  // Nor does what reads its result: "back" finds SUB(1).V not known.
  EXPECT_EQ(t.outcomes[6], Outcome::NotReady);
}

TEST_F(StartWalk, LeavesTheUsersValuesFixedOnesAndASolvesAlone) {
  // A start the user gave, and a fixed value, are known: they stay, and
  // what follows from them is started from them.  (Y given, A is what
  // the equations solve for.)
  ASSERT_TRUE(fs.SetValue("M.X", KRValue(5.0)));
  ASSERT_TRUE(fs.SetSpec("M.Y", ZQ_Fixed));
  ASSERT_TRUE(fs.SetValue("M.Y", KRValue(0.5)));
  ASSERT_TRUE(fs.SetSpec("M.A", ZQ_Free));
  ASSERT_NO_FATAL_FAILURE(Walk());
  ZQ_TSTART& t = model();
  EXPECT_EQ(t.X.v(), 5.0);
  EXPECT_EQ(t.Y.v(), 0.5);
  EXPECT_EQ(t.outcomes[2], Outcome::Known);
  EXPECT_EQ(t.outcomes[3], Outcome::Known);
  EXPECT_NEAR(t.Z.v(), std::sqrt(5.0), 1e-13);
  EXPECT_EQ(t.Q.v(), 10.0);

  // After a solve its values are the solve's: a later walk starts none.
  zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double x = std::exp(0.5) + 0.5;
  EXPECT_NEAR(t.X.v(), x, 1e-12);
  t.outcomes.clear();
  ASSERT_TRUE(fs.SetValue("M.B", KRValue(4.0)));
  r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_FALSE(t.outcomes.empty());
  for (Outcome o : t.outcomes) EXPECT_NE(o, Outcome::Started);
  EXPECT_NEAR(t.A.v(), x / 4.0, 1e-12);
}

}  // namespace

namespace {

// A TSTART alone as M, its X of `spec`, built and walked (as a run's
// initialisation walks where `initialGiven`); null where it did not build.
ZQ_TSTART* WalkedWithSpec(zek::Flowsheet& fs, ZQ_SpecType spec, bool initialGiven) {
  if (vandor_test::AddModel<ZQ_TSTART>(fs, "TSTART", TSTARTFactory, "M") == nullptr || !fs.SetSpec("M.X", spec))
    return nullptr;
  const zek::BuildResult b = fs.Build();
  EXPECT_TRUE(b.ok) << b.error;
  if (!b.ok) return nullptr;
  zek::RunStartWalk(fs, initialGiven);
  return static_cast<ZQ_TSTART*>(fs.Model("M"));
}

// A variable of spec Initial holds a dynamic run's initial value only at
// the run's initialisation; in a steady solve it is an unknown, its value
// only its type's default.  The steady walk starts it from its statement
// (and what follows from it); the initialisation's walk keeps it.
TEST_F(StartWalk, AnInitialValueIsGivenAtARunsInitialisationOnly) {
  ASSERT_TRUE(fs.SetSpec("M.X", ZQ_Initial));
  const double before = model().X.v();
  ASSERT_NO_FATAL_FAILURE(Walk());
  ExpectStartedChain(model());
  EXPECT_EQ(model().outcomes[2], Outcome::Started);

  zek::Flowsheet other;
  ZQ_TSTART* t = WalkedWithSpec(other, ZQ_Initial, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->outcomes[2], Outcome::Known);
  EXPECT_EQ(t->X.v(), before);
}

// A state of spec RateInitial is solved for its value wherever it is an
// unknown: in a steady solve, and at a run's initialisation too (there its
// derivative is held).  Neither walk takes its type's default as given:
// both start it from its statement.  (A distributed pipe's holdups have
// that spec; taken as given at their default of 0 they gave its
// elements' densities 0 in the walk.)
TEST(StartWalkRateInitial, IsStartedInASteadyWalkAndAtAnInitialisation) {
  for (const bool initialGiven : {false, true}) {
    zek::Flowsheet fs;
    ZQ_TSTART* t = WalkedWithSpec(fs, ZQ_RateInitial, initialGiven);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->outcomes[2], Outcome::Started) << "initialGiven " << initialGiven;
    ExpectStartedChain(*t);
  }
}

// --- the walk's record ---

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}
// Whether `line` is `pattern`, each "#" in it standing for a number of at
// least two (Newton's steps, a shot's trials: an implicit form takes more
// than one).
bool Matches(const std::string& line, const std::string& pattern) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] != '#') {
      if (at >= line.size() || line[at++] != pattern[k]) return false;
      continue;
    }
    const std::size_t begin = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == begin || std::stoi(line.substr(begin, at - begin)) < 2) return false;
  }
  return at == line.size();
}
void ExpectRecord(const std::string& text, const std::vector<std::string>& patterns, const std::string& what) {
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(lines.size(), patterns.size()) << what << ":\n" << text;
  for (std::size_t k = 0; k < std::min(lines.size(), patterns.size()); ++k)
    EXPECT_TRUE(Matches(lines[k], patterns[k])) << what << ", line " << k + 1 << ": " << lines[k] << "\n  expected "
                                                << patterns[k];
}

// Recording on for one test, off after it.
struct Recording {
  Recording() { zek::RecordStarts(true); }
  ~Recording() { zek::RecordStarts(false); }
};

// A model with a hook whose list stands alone, with a sub-model walked by
// the list, and one without a hook, side by side: each step of the list
// names its statement, how it solved it and the list; the sub-model's own
// list, its reason; the walk's own order, its statements and how.
TEST(StartRecord, NamesEachStepItsStatementHowAndWhoseWalk) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSTART>(fs, "TSTART", TSTARTFactory, "M"), nullptr);
  ASSERT_NE(vandor_test::AddModel<ZQ_TNOHOOK>(fs, "TNOHOOK", TNOHOOKFactory, "N"), nullptr);
  {
    const Recording on;
    ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  }
  const std::vector<std::string> listed = {
      "M: its list only, no walk after it: the walk's order would give what the tests check the listed steps give, "
      "in their order",
      "M.X <- statement \"explicit\" (explicit form) in M's list",
      "M.Y <- statement \"implicit\" (Newton, # steps) in M's list",
      "M.Z <- statement \"bounded\" (Newton, # steps) in M's list",
      "M.SUB(1).U <- statement \"tie\" (explicit form) in M's list",
      "M.SUB(1): its list only, no walk after it: the walk's order would give what the tests count the list's own "
      "outcomes for",
      "M.SUB(1).V <- statement \"square\" (explicit form) in M.SUB(1)'s list",
      "M.W <- statement \"back\" (explicit form) in M's list",
      "M.Q <- statement \"branch\" (explicit form) in M's list"};
  const std::vector<std::string> walked = {"N.X <- statement \"x3\" (explicit form) by N's walk",
                                           "N.Y <- statement \"implicit\" (Newton, # steps) by N's walk"};
  auto& m = *fs.Model("M");
  ExpectRecord(zek::StartRecord(m), listed, "M");
  ExpectRecord(zek::StartRecord(*fs.Model("N")), walked, "N");
  std::vector<std::string> both = listed;
  both.insert(both.end(), walked.begin(), walked.end());
  ExpectRecord(zek::StartRecord(fs), both, "the flowsheet");
  // The walk went as it goes unrecorded.
  ExpectStartedChain(static_cast<ZQ_TSTART&>(m));
  EXPECT_NEAR(static_cast<ZQ_TNOHOOK*>(fs.Model("N"))->Y.v(), ImplicitRoot(6.0), 1e-12);
}

// Shots and calls: a shot's unknown by its statement and trials, what its
// steps give at the root after it (none of their trials); each output of
// a procedure statement's call.
TEST(StartRecord, NamesShotsAndCalls) {
  struct Case {
    const char* type;
    std::function<ZQ_ModelType*(zek::Flowsheet&)> add;
    std::vector<std::string> record;
  };
  const std::vector<Case> cases = {
      {"TSHOOT",
       [](zek::Flowsheet& fs) { return vandor_test::AddModel<ZQ_TSHOOT>(fs, "TSHOOT", TSHOOTFactory, "M"); },
       {"M.U <- statement \"rel\" (shot, # trials) in M's list",
        "M.W <- statement \"w\" (explicit form) in M's list",
        "M.T <- statement \"rel2\" (shot, # trials) in M's list",
        "M.SUB(1).U <- statement \"tie\" (explicit form) in M's list",
        "M.SUB(1): its list only, no walk after it: the walk's order would give what the tests count the list's own "
        "outcomes for",
        "M.SUB(1).V <- statement \"square\" (explicit form) in M.SUB(1)'s list",
        "M.R <- statement \"r\" (explicit form) in M's list",
        "M.Q <- statement \"rel3\" (shot, # trials) in M's list"}},
      {"TSTARTPROC",
       [](zek::Flowsheet& fs) {
         return vandor_test::AddModel<ZQ_TSTARTPROC>(fs, "TSTARTPROC", TSTARTPROCFactory, "M");
       },
       {"M: its list only, no walk after it: the walk's order would give what the test checks the listed calls give, "
        "in their order",
        "M.X(1) <- statement \"x\" (explicit form) in M's list",
        "M.X(2) <- statement \"x\" (explicit form) in M's list",
        "M.Y(1) <- statement 2 (call) in M's list",
        "M.Y(2) <- statement 2 (call) in M's list",
        "M.B <- statement \"upper\" (call) in M's list"}},
  };
  for (const Case& c : cases) {
    zek::Flowsheet fs;
    ASSERT_NE(c.add(fs), nullptr) << c.type;
    {
      const Recording on;
      ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
    }
    ExpectRecord(zek::StartRecord(fs), c.record, c.type);
  }
}

// An ordinary walk records nothing.
TEST(StartRecord, IsEmptyWhereNotAsked) {
  zek::RecordStarts(true);
  zek::RecordStarts(false);
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSTART>(fs, "TSTART", TSTARTFactory, "M"), nullptr);
  ASSERT_NO_FATAL_FAILURE(BuildAndWalk(fs));
  ExpectStartedChain(*static_cast<ZQ_TSTART*>(fs.Model("M")));
  EXPECT_EQ(zek::StartRecord(fs), "");
}

}  // namespace
