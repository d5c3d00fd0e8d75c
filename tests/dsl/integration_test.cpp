// Dynamic runs of small models written in the equation language: a tank
// draining through an outlet (a DAE: the outflow is algebraic), against its
// exact solution and the exact discrete backward-Euler sequence; the two
// start modes; initial conditions on states, on algebraic variables and by
// specification 8; a clock; a cascade of stages against its exact solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_integrator.h"
#include "procedures/procedure_template.h"
#include "tests/support/model_tests.h"

namespace {

// A procedure that passes its input through and notes the solution mode
// and model time of every residual call.
class ZQProc_TSEEN final
    : public ZQ_ProcedureTemplate<ZQProc_TSEEN, 1, 1, 0, ZQ_ProcedureType_F, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {false};
  static constexpr bool kReturnsDerivatives = true;

  ZQProc_TSEEN(bool setup, int mode) { SetMode(setup, mode); }
  const char* ProcedureName() const override { return "KR55IF_tseen"; }
  const char* DLLName() const override { return "Vandor"; }
  int Residuals(double* res, int& i) override {
    seen.emplace_back(zek::SolutionMode(), zek::Time());
    res[i++] = OutputVar(0)->Value() - m_variables[0]->Value();
    return i;
  }
  int Jacobian(double* jac, int& i) override {
    jac[i++] = 1.0;
    if (m_solverInput[0]) jac[i++] = -1.0;
    return i;
  }
  static inline std::vector<std::pair<int, double>> seen;
};

}  // namespace

// dH/dt = FIN - FOUT,  FOUT = K sqrt(H).  With FIN = 0, K = 1 and H(0) = 4:
// H(t) = (2 - t/2)^2 until the tank is empty at t = 4.
class ZQ_TDRAIN : public ZQ_Frame<ZQ_TDRAIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDRAIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDRAIN\t2006.5"; }
  ZQ_REALVARIABLE H, FOUT, FIN, K;
  template <class R>
  void members(R& r) {
    r(H, "H", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(FIN, "FIN", nullptr);
    r(K, "K", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, K.SPEC(), ZQ_Fixed);
    a(2, K, 1.0);
    a(3, FIN.SPEC(), ZQ_Fixed);
    a(4, FIN, 0.0);
    a(5, H.SPEC(), ZQ_Initial);
    a(6, H, 4.0);
    a(7, FOUT, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDRAIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("holdup", H.DERIVATIVE() == FIN - FOUT); });
  m.block(2, [&] { m.eq("outlet", FOUT == K * sqrt(H)); });
}
VR_DEFINE_EQUATIONS(ZQ_TDRAIN)
VR_MODEL_EXPORTS(TDRAIN)

// A stirred tank of holdup M fed F of feed fraction XF, a first-order
// reaction of rate constant K using up what it holds:
//   M dX/dt = F (XF - X) - M R,  R = K X.
// From X(0) = 0 with XF stepped at time 0: X = X_ss (1 - exp(-L t)), with
// L = F / M + K and X_ss = F XF / (M L).
class ZQ_TCSTR : public ZQ_Frame<ZQ_TCSTR, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCSTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCSTR\t2006.5"; }
  ZQ_REALVARIABLE X, R, M, F, XF, K;
  template <class Rg>
  void members(Rg& r) {
    r(X, "X", nullptr);
    r(R, "R", nullptr);
    r(M, "M", nullptr);
    r(F, "F", nullptr);
    r(XF, "XF", nullptr);
    r(K, "K", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, M.SPEC(), ZQ_Fixed);
    a(2, M, 10.0);
    a(3, F.SPEC(), ZQ_Fixed);
    a(4, F, 10.0);
    a(5, XF.SPEC(), ZQ_Fixed);
    a(6, XF, 0.0);
    a(7, K.SPEC(), ZQ_Fixed);
    a(8, K, 1.0);
    a(9, X.SPEC(), ZQ_Initial);
    a(10, X, 0.0);
  }
  VR_EQUATIONS;
};

template <class Mode>
void ZQ_TCSTR::equationsBody(Mode& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("balance", M * X.DERIVATIVE() == F * (XF - X) - M * R); });
  m.block(2, [&] { m.eq("rate", R == K * X); });
}
VR_DEFINE_EQUATIONS(ZQ_TCSTR)
VR_MODEL_EXPORTS(TCSTR)

// dC/dt = 1 and NOW = time: a clock has no steady state.
class ZQ_TCLOCK : public ZQ_Frame<ZQ_TCLOCK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCLOCK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCLOCK\t2006.5"; }
  ZQ_REALVARIABLE C, NOW;
  template <class R>
  void members(R& r) {
    r(C, "C", nullptr);
    r(NOW, "NOW", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, C.SPEC(), ZQ_Initial);
    a(2, C, 0.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCLOCK::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("clock", C.DERIVATIVE() == 1.0); });
  m.block(2, [&] { m.eq("now", NOW == time()); });
}
VR_DEFINE_EQUATIONS(ZQ_TCLOCK)
VR_MODEL_EXPORTS(TCLOCK)

// A ramp R (dR/dt = 1) and the ramp one span back: Y = delay(R, TAU).
class ZQ_TDELAY : public ZQ_Frame<ZQ_TDELAY, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDELAY(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDELAY\t2006.5"; }
  ZQ_REALVARIABLE R, Y, TAU;
  template <class R_>
  void members(R_& r) {
    r(R, "R", nullptr);
    r(Y, "Y", nullptr);
    r(TAU, "TAU", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, R.SPEC(), ZQ_Initial);
    a(2, R, 1.0);
    a(3, TAU.SPEC(), ZQ_Fixed);
    a(4, TAU, 0.5);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDELAY::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("ramp", R.DERIVATIVE() == 1.0); });
  m.block(2, [&] { m.eq("late", Y == delay(R, TAU)); });
}
VR_DEFINE_EQUATIONS(ZQ_TDELAY)
VR_MODEL_EXPORTS(TDELAY)

// A lag behind a delayed input: dX/dt = delay(U, TAU) - X, U given.
class ZQ_TLAG : public ZQ_Frame<ZQ_TLAG, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLAG(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLAG\t2006.5"; }
  ZQ_REALVARIABLE X, U, TAU;
  template <class R_>
  void members(R_& r) {
    r(X, "X", nullptr);
    r(U, "U", nullptr);
    r(TAU, "TAU", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 0.0);
    a(3, U.SPEC(), ZQ_Fixed);
    a(4, U, 0.0);
    a(5, TAU.SPEC(), ZQ_Fixed);
    a(6, TAU, 0.5);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TLAG::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("lag", X.DERIVATIVE() == delay(U, TAU) - X); });
}
VR_DEFINE_EQUATIONS(ZQ_TLAG)
VR_MODEL_EXPORTS(TLAG)

// A delayed input whose span grows with a clock: Y = delay(U, S) with
// S = 0.5 + 0.25 X and dX/dt = 1, U given.  A step of U at t1 is where
// t - S(t) = t1 again: at t = (t1 + 0.5) / 0.75.
class ZQ_TSTRETCH : public ZQ_Frame<ZQ_TSTRETCH, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTRETCH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTRETCH\t2006.5"; }
  ZQ_REALVARIABLE X, S, U, Y;
  template <class R_>
  void members(R_& r) {
    r(X, "X", nullptr);
    r(S, "S", nullptr);
    r(U, "U", nullptr);
    r(Y, "Y", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 0.0);
    a(3, U.SPEC(), ZQ_Fixed);
    a(4, U, 0.0);
    a(5, S, 0.5);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSTRETCH::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("clock", X.DERIVATIVE() == 1.0); });
  m.block(2, [&] { m.eq("span", S == 0.5 + 0.25 * X); });
  m.block(3, [&] { m.eq("late", Y == delay(U, S)); });
}
VR_DEFINE_EQUATIONS(ZQ_TSTRETCH)
VR_MODEL_EXPORTS(TSTRETCH)

// A volume swept, dI/dt = max(U, 1e-3), and the time TAU over which the
// last unit of it was swept, read back from I's history once the run is
// past the unit's first sweep: I - delay(I, TAU) = 1.  Before that TAU is
// 1 / U.  Where U is cut, I's history bends onto the least rate, and when
// the cut's start reaches back TAU falls by the cut's length at the rate
// U / 1e-3.
class ZQ_TSWEPT : public ZQ_Frame<ZQ_TSWEPT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSWEPT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSWEPT\t2006.5"; }
  ZQ_REALVARIABLE I, U, TAU;
  template <class R_>
  void members(R_& r) {
    r(I, "I", nullptr);
    r(U, "U", nullptr);
    r(TAU, "TAU", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, I.SPEC(), ZQ_Initial);
    a(2, I, 0.0);
    a(3, U.SPEC(), ZQ_Fixed);
    a(4, U, 1.0);
    a(5, TAU, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSWEPT::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("swept", I.DERIVATIVE() == max(U, 1e-3)); });
  m.block(2, [&] {
    m.cond(1, time() > TAU, [&] { m.eq("back", I - delay(I, TAU) == 1.0); },
           [&] { m.eq("first", TAU == 1.0 / U); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSWEPT)
VR_MODEL_EXPORTS(TSWEPT)

// The same ramp through the delay operator with the current-value rule:
// Y = R at every time, however far the run has passed the span.
class ZQ_TDELAYC : public ZQ_Frame<ZQ_TDELAYC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDELAYC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDELAYC\t2006.5"; }
  ZQ_REALVARIABLE R, Y, TAU;
  template <class R_>
  void members(R_& r) {
    r(R, "R", nullptr);
    r(Y, "Y", nullptr);
    r(TAU, "TAU", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, R.SPEC(), ZQ_Initial);
    a(2, R, 1.0);
    a(3, TAU.SPEC(), ZQ_Fixed);
    a(4, TAU, 0.5);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDELAYC::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("ramp", R.DERIVATIVE() == 1.0); });
  m.block(2, [&] { m.eq("now", Y == delay_current(R, TAU)); });
}
VR_DEFINE_EQUATIONS(ZQ_TDELAYC)
VR_MODEL_EXPORTS(TDELAYC)

// Delays inside a run-time conditional that switches at t = 0.35: ramps
// R (slope 1, from 1), S (slope 2, from 5) and P (slope -1, from 10).
// Before the switch Y = R one span back and W = R; after it Y = S one span
// back and W = S at the start (delayed by the whole elapsed time).  The
// branches hold two and one delays, and Z = P one span back follows them.
class ZQ_TDELAYSW : public ZQ_Frame<ZQ_TDELAYSW, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TDELAYSW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TDELAYSW\t2006.5"; }
  ZQ_REALVARIABLE R, S, P, Y, W, Z, TAU;
  template <class R_>
  void members(R_& r) {
    r(R, "R", nullptr);
    r(S, "S", nullptr);
    r(P, "P", nullptr);
    r(Y, "Y", nullptr);
    r(W, "W", nullptr);
    r(Z, "Z", nullptr);
    r(TAU, "TAU", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, R.SPEC(), ZQ_Initial);
    a(2, R, 1.0);
    a(3, S.SPEC(), ZQ_Initial);
    a(4, S, 5.0);
    a(5, P.SPEC(), ZQ_Initial);
    a(6, P, 10.0);
    a(7, TAU.SPEC(), ZQ_Fixed);
    a(8, TAU, 0.2);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TDELAYSW::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("r", R.DERIVATIVE() == 1.0);
    m.eq("s", S.DERIVATIVE() == 2.0);
    m.eq("p", P.DERIVATIVE() == -1.0);
  });
  m.block(2, [&] {
    m.cond(1, time() > 0.35,
           [&] {
             m.eq("late", Y == delay(S, TAU));
             m.eq("start", W == delay(S, time()));
           },
           [&] {
             m.eq("early", Y == delay(R, TAU));
             m.eq("now", W == R);
           });
    m.eq("after", Z == delay(P, TAU));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TDELAYSW)
VR_MODEL_EXPORTS(TDELAYSW)

// A tank that starts to overflow: above HMAX an overflow KO (H - HMAX)
// leaves as well.  With FIN = 2, K = 1 and H(0) = 1 the level reaches
// HMAX = 2.25 at t = 4 ln 2 - 1.  With SIGN "Yes" instead: dH/dt = -1 above
// 0 and +1 below, which chatters once H reaches 0.
class ZQ_TOVER : public ZQ_Frame<ZQ_TOVER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TOVER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TOVER\t2006.5"; }
  ZQ_REALVARIABLE H, FOUT, FOVER, FIN, K, HMAX, KO;
  ZQ_YESNO SIGN;
  template <class R>
  void members(R& r) {
    r(H, "H", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(FOVER, "FOVER", nullptr);
    r(FIN, "FIN", nullptr);
    r(K, "K", nullptr);
    r(HMAX, "HMAX", nullptr);
    r(KO, "KO", nullptr);
    r(SIGN, "SIGN", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, FIN.SPEC(), ZQ_Fixed);
    a(2, FIN, 2.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 1.0);
    a(5, HMAX.SPEC(), ZQ_Fixed);
    a(6, HMAX, 2.25);
    a(7, KO.SPEC(), ZQ_Fixed);
    a(8, KO, 10.0);
    a(9, H.SPEC(), ZQ_Initial);
    a(10, H, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TOVER::equationsBody(M& m) {
  using namespace vandor::dsl;
  if (is(SIGN, "Yes")) {
    m.block(1, [&] { m.cond(1, H > 0.0, [&] { m.eq("down", H.DERIVATIVE() == -1.0); },
                            [&] { m.eq("up", H.DERIVATIVE() == 1.0); }); });
    return;
  }
  m.block(1, [&] { m.eq("holdup", H.DERIVATIVE() == FIN - FOUT - FOVER); });
  m.block(2, [&] { m.eq("outlet", FOUT == K * sqrt(H)); });
  m.block(3, [&] {
    m.cond(1, H > HMAX, [&] { m.eq("spill", FOVER == KO * (H - HMAX)); },
           [&] { m.eq("dry", FOVER == 0.0); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TOVER)
VR_MODEL_EXPORTS(TOVER)

// A clock X and a quantity Y that is 1 - X while it is not negative and
// -X once it is: the forms disagree where the branch changes (at X = 1 the
// first gives 0, the second -1), so a step past X = 1 has its answer only
// on the second branch, and Newton's method started on the first never
// reaches it.
class ZQ_TJUMP : public ZQ_Frame<ZQ_TJUMP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TJUMP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TJUMP\t2006.5"; }
  ZQ_REALVARIABLE X, Y;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 0.0);
    a(3, Y, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TJUMP::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("clock", X.DERIVATIVE() == 1.0); });
  m.block(2, [&] {
    m.cond(1, Y >= 0.0, [&] { m.eq("ahead", Y == 1.0 - X); }, [&] { m.eq("behind", Y == -X); });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TJUMP)
VR_MODEL_EXPORTS(TJUMP)

// A clock X and Y = sign(X - 1), written as one form with no condition:
// an algebraic unknown that jumps at X = 1 with nothing to mark where.
class ZQ_TSIGN : public ZQ_Frame<ZQ_TSIGN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSIGN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSIGN\t2006.5"; }
  ZQ_REALVARIABLE X, Y;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, X.SPEC(), ZQ_Initial);
    a(2, X, 0.0);
    a(3, Y, -1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSIGN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("clock", X.DERIVATIVE() == 1.0); });
  m.block(2, [&] { m.eq("sign", Y == (X - 1.0) / abs(X - 1.0)); });
}
VR_DEFINE_EQUATIONS(ZQ_TSIGN)
VR_MODEL_EXPORTS(TSIGN)

// A ramp passed through the noting procedure.
class ZQ_TSEENM : public ZQ_Frame<ZQ_TSEENM, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSEENM(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSEENM\t2006.5"; }
  ZQ_REALVARIABLE R, Y;
  template <class R_>
  void members(R_& r) {
    r(R, "R", nullptr);
    r(Y, "Y", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, R.SPEC(), ZQ_Initial);
    a(2, R, 0.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSEENM::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("ramp", R.DERIVATIVE() == 1.0); });
  m.block(2, [&] {
    m.template call<ZQProc_TSEEN>("seen", 1, 0, 0, nullptr, [&](ZQProc_TSEEN& p) {
      p.Argument(R);
      p.Argument(Y);
    });
  });
}
VR_DEFINE_EQUATIONS(ZQ_TSEENM)
VR_MODEL_EXPORTS(TSEENM)

// A state pinned by an equation without derivatives: dX/dt = V, X = XS.
class ZQ_TPIN : public ZQ_Frame<ZQ_TPIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TPIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TPIN\t2006.5"; }
  ZQ_REALVARIABLE X, V, XS;
  template <class R>
  void members(R& r) {
    r(X, "X", nullptr);
    r(V, "V", nullptr);
    r(XS, "XS", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, XS.SPEC(), ZQ_Fixed);
    a(2, XS, 2.0);
    a(3, X.SPEC(), ZQ_Initial);
    a(4, X, 2.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TPIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("motion", X.DERIVATIVE() == V); });
  m.block(2, [&] { m.eq("pin", X == XS); });
}
VR_DEFINE_EQUATIONS(ZQ_TPIN)
VR_MODEL_EXPORTS(TPIN)

// A chain of stages, each passing its content on to the next at rate 1:
// dX1/dt = -X1, dXi/dt = X(i-1) - Xi.  From X1 = 1 and the others empty,
// Xi(t) = t^(i-1) e^-t / (i-1)!.  Errors made early are passed down the
// chain rather than damped out, as in any cascade of holdups.
class ZQ_TCHAIN : public ZQ_Frame<ZQ_TCHAIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCHAIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCHAIN\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> X;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(X, "X", nullptr);
  }
  void dims() { X.SetDim(STAGES); }
  template <class As>
  void assignments(As& a) {
    for (ZQ_IntegerSetIter i(STAGES); i.Next();) {
      a(1, X(i.v()).SPEC(), ZQ_Initial);
      a(2, X(i.v()), i.v() == 1 ? 1.0 : 0.0);
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCHAIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int i : each(STAGES)) {
      if (i == 1)
        m.eq("holdup", X(i).DERIVATIVE() == -X(i));
      else
        m.eq("holdup", X(i).DERIVATIVE() == X(i - 1) - X(i));
    }
  });
}
VR_DEFINE_EQUATIONS(ZQ_TCHAIN)
VR_MODEL_EXPORTS(TCHAIN)

// A gas tank of two components whose holdup its inlet's pressure fixes:
//   dN1/dt = FIN Z1 - FOUT N1 / M,  dN2/dt = FIN (1 - Z1) - FOUT N2 / M,
//   M = N1 + N2,  M = C P.
// The holdup is a constraint on the states (a structure of index 2): the
// inflow follows from its derivative, FIN = FOUT + C dP/dt.  A step in P
// fills the tank at once, as an impulse of the inflow: each component
// gains C dP times the feed's fraction of it.
class ZQ_TFILL : public ZQ_Frame<ZQ_TFILL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TFILL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TFILL	2006.5"; }
  ZQ_REALVARIABLE N1, N2, M, FIN, FOUT, Z1, P, C;
  template <class R>
  void members(R& r) {
    r(N1, "N1", nullptr);
    r(N2, "N2", nullptr);
    r(M, "M", nullptr);
    r(FIN, "FIN", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(Z1, "Z1", nullptr);
    r(P, "P", nullptr);
    r(C, "C", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, FOUT.SPEC(), ZQ_Fixed);
    a(2, FOUT, 1.0);
    a(3, Z1.SPEC(), ZQ_Fixed);
    a(4, Z1, 0.9);
    a(5, P.SPEC(), ZQ_Fixed);
    a(6, P, 2.0);
    a(7, C.SPEC(), ZQ_Fixed);
    a(8, C, 1.0);
    a(9, N1, 1.0);
    a(10, N2, 1.0);
    a(11, M, 2.0);
    a(12, FIN, 1.0);
  }
  VR_EQUATIONS;
};

template <class Mode>
void ZQ_TFILL::equationsBody(Mode& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    m.eq("hold1", N1.DERIVATIVE() == FIN * Z1 - FOUT * N1 / M);
    m.eq("hold2", N2.DERIVATIVE() == FIN * (1.0 - Z1) - FOUT * N2 / M);
  });
  m.block(2, [&] {
    m.eq("total", M == N1 + N2);
    m.eq("pressure", M == C * P);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TFILL)
VR_MODEL_EXPORTS(TFILL)

// A line of gas holdups, as a pipe's elements are: each holds N(i) = C P(i)
// and passes F(i) on through a drop K F(i) to the next; the first is fed
// FIN through a drop K FIN from P0, the last passes its flow out to POUT:
//   dN(i)/dt = F(i - 1) - F(i)  (F(0) = FIN),  N(i) = C P(i),
//   P(1) = P0 - K FIN,  P(i + 1) = P(i) - K F(i),  POUT = P(n) - K F(n).
// Given FIN and P0, the inlet holds P(1), and with it N(1); the flow F(1)
// then follows from N(1)'s derivative, P(2) from F(1), and so on: a
// structure of index n + 1.  Given POUT in place of P0, each flow follows
// from the pressures about it: index 1.
class ZQ_TLINE : public ZQ_Frame<ZQ_TLINE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TLINE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TLINE\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> N, P, F;
  ZQ_REALVARIABLE FIN, P0, POUT, K, C;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(N, "N", nullptr);
    r(P, "P", nullptr);
    r(F, "F", nullptr);
    r(FIN, "FIN", nullptr);
    r(P0, "P0", nullptr);
    r(POUT, "POUT", nullptr);
    r(K, "K", nullptr);
    r(C, "C", nullptr);
  }
  void dims() {
    N.SetDim(STAGES);
    P.SetDim(STAGES);
    F.SetDim(STAGES);
  }
  template <class As>
  void assignments(As& a) {
    a(1, FIN.SPEC(), ZQ_Fixed);
    a(2, FIN, 1.0);
    a(3, P0.SPEC(), ZQ_Fixed);
    a(4, P0, 10.0);
    a(5, K.SPEC(), ZQ_Fixed);
    a(6, K, 0.1);
    a(7, C.SPEC(), ZQ_Fixed);
    a(8, C, 1.0);
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TLINE::equationsBody(M& m) {
  using namespace vandor::dsl;
  int last = 0;
  for (ZQ_IntegerSetIter i(STAGES); i.Next();) last = i.v();
  m.block(1, [&] {
    for (int i : each(STAGES)) {
      if (i == 1)
        m.eq("holdup", N(i).DERIVATIVE() == FIN - F(i));
      else
        m.eq("holdup", N(i).DERIVATIVE() == F(i - 1) - F(i));
      m.eq("gas", N(i) == C * P(i));
    }
  });
  m.block(2, [&] { m.eq("inlet", P(1) == P0 - K * FIN); });
  m.block(3, [&] {
    for (int i : each(STAGES))
      if (i < last) m.eq("section", P(i + 1) == P(i) - K * F(i));
  });
  m.block(4, [&] { m.eq("outlet", POUT == P(last) - K * F(last)); });
}
VR_DEFINE_EQUATIONS(ZQ_TLINE)
VR_MODEL_EXPORTS(TLINE)

namespace {

using Method = zek::IntegrationOptions::Method;
using Start = zek::IntegrationOptions::Start;

// Backward Euler at a fixed step.
zek::IntegrationOptions FixedSteps(double step) {
  zek::IntegrationOptions o;
  o.method = Method::FixedEuler;
  o.step = step;
  return o;
}

// The variable-step method held to the given tolerances.
zek::IntegrationOptions Tolerances(double relTol, double absTol) {
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = absTol;
  return o;
}

class DrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(vandor_test::AddModel<ZQ_TDRAIN>(fs, "TDRAIN", TDRAINFactory, "M"), nullptr);
  }
  ZQ_TDRAIN& tank() { return *static_cast<ZQ_TDRAIN*>(fs.Model("M")); }
  static double Exact(double t) { return std::pow(2.0 - t / 2.0, 2); }
  // H at t = 2 after constant steps h of the given order.
  double ConstantSteps(double h, int order) {
    zek::IntegrationOptions o;
    o.maxOrder = order;
    o.step = o.maxStep = h;
    o.relTol = 1e9;  // no error control: every step is h
    zek::Integrator run(fs, o);
    EXPECT_TRUE(run.IntegrateTo(2.0)) << run.Report().message;
    EXPECT_EQ(run.Report().rejected, 0);
    return tank().H.v();
  }
  zek::Flowsheet fs;
};

TEST_F(DrainTest, FixedStepBackwardEulerIsTheDiscreteFormula) {
  const auto o = FixedSteps(0.1);
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  double h = 4.0;
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(run.IntegrateTo(0.1 * n)) << run.Report().message;
    // h_n+1 = h_n - 0.1 sqrt(h_n+1): sqrt(h_n+1) solves s^2 + 0.1 s - h_n = 0.
    const double s = (-0.1 + std::sqrt(0.01 + 4.0 * h)) / 2.0;
    h = s * s;
    EXPECT_NEAR(tank().H.v(), h, 1e-13 * h) << "step " << n;
    EXPECT_NEAR(tank().FOUT.v(), s, 1e-13);
    EXPECT_NEAR(tank().H.DERIVATIVE().v(), -s, 1e-12);
  }
  EXPECT_EQ(run.Report().steps, 10);
  EXPECT_DOUBLE_EQ(zek::Time(), 1.0);
  EXPECT_EQ(zek::SolutionMode(), 2);
  // One symbolic analysis serves every step.
  EXPECT_EQ(run.Report().analyses, 2) << run.Report().Summary();  // initialisation, steps
}

TEST_F(DrainTest, BdfOneAndTwoConvergeAtTheirOrders) {
  for (int order : {1, 2}) {
    SCOPED_TRACE(order);
    const double e1 = std::fabs(ConstantSteps(0.1, order) - Exact(2.0));
    fs.SetValue("M.H", KRValue(4.0));
    const double e2 = std::fabs(ConstantSteps(0.05, order) - Exact(2.0));
    fs.SetValue("M.H", KRValue(4.0));
    const double ratio = e1 / e2;
    EXPECT_NEAR(ratio, order == 1 ? 2.0 : 4.0, order == 1 ? 0.15 : 0.4) << e1 << " " << e2;
  }
}

// The tank's variable-step runs, each at the tolerances of its case
// (absTol a hundredth of relTol).
class DrainRun : public DrainTest, public ::testing::WithParamInterface<double> {
 protected:
  double relTol() const { return GetParam(); }
  double absTol() const { return 1e-2 * GetParam(); }
};

// Against the closed form, within a few tens of the tolerance at the
// level the run starts from: the drain's errors are carried on at most at
// their own size (de/dt = -e / (2 sqrt H) damps them), and the parabola
// is one that BDF of order 2 and up follows exactly, so little beyond the
// first steps' errors and the Newton test's remains (some 5 tolerances of
// the level at 3 h at relTol 1e-8, far fewer at the others).  A wrong
// outflow law (K H for K sqrt(H)) is 0.05 off at 3 h.  Far fewer than 400
// steps at every tolerance: some 40 at 1e-10.
TEST_P(DrainRun, VariableStepsMeetTheTolerance) {
  const double within = 25.0 * (relTol() * Exact(0.0) + absTol());
  zek::Integrator run(fs, Tolerances(relTol(), absTol()));
  ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
  EXPECT_NEAR(tank().H.v(), Exact(3.0), within);
  EXPECT_LT(run.Report().steps, 400) << run.Report().Summary();
  // Going on from where it stopped.
  ASSERT_TRUE(run.IntegrateTo(3.5)) << run.Report().Summary();
  EXPECT_NEAR(tank().H.v(), Exact(3.5), within);
  EXPECT_NE(run.Report().Summary().find("reached t = 3.5"), std::string::npos)
      << run.Report().Summary();
}

TEST_P(DrainRun, AnEmptyTankStopsTheRunWithItsLastGoodTime) {
  // Past t = 4 the level would go below 0, where sqrt has no value: the
  // run stops there with a message, and the values are the last good ones.
  zek::Integrator run(fs, Tolerances(relTol(), absTol()));
  EXPECT_FALSE(run.IntegrateTo(5.0));
  const auto& r = run.Report();
  EXPECT_NE(r.message.find("no step of at least"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("last good time"), std::string::npos) << r.message;
  // It names why: the outlet's law has no value past the empty tank.
  EXPECT_NE(r.message.find("the last evaluation refused: the residual of M: outlet"), std::string::npos) << r.message;
  // Empty at 4, to the tolerance: near 0 the level is held to absTol, and
  // H = (4 - t)^2 / 4 puts an error of absTol in the level at 2 sqrt(absTol)
  // in the time it empties (the runs stop within 3e-7 of it).
  EXPECT_NEAR(r.time, 4.0, 2.0 * std::sqrt(absTol())) << r.message;
  // IDA accepts a step's last iterate without evaluating it: the level may
  // lie a little below 0 there, far inside the weight absTol its Newton
  // test gives a level near 0 (some 1e-8 of it at relTol 1e-4, less at
  // the others); the bound allows 1e-5 of it.
  EXPECT_TRUE(std::isfinite(tank().H.v()));
  EXPECT_GE(tank().H.v(), -1e-5 * absTol());
  EXPECT_DOUBLE_EQ(zek::Time(), r.time);
}

TEST_P(DrainRun, AnInflowSetAfterTheStartIsWhatTheFirstStepSetsOffWith) {
  // Started draining (dH/dt = -2), then fed as much as flows out: the
  // level stays at 4, and the run sees it from the first step on rather
  // than cutting its steps to nothing against the start's derivative.
  // A level at rest is a fixed point of every step, so the bounds are the
  // same at every tolerance.
  zek::Integrator run(fs, Tolerances(relTol(), absTol()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  EXPECT_NEAR(tank().H.DERIVATIVE().v(), -2.0, 1e-12);
  ASSERT_TRUE(fs.SetValue("M.FIN", KRValue(2.0)));
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_NEAR(tank().H.v(), 4.0, 1e-9);
  EXPECT_EQ(run.Report().rejected, 0) << run.Report().Summary();
  EXPECT_LT(run.Report().steps, 20) << run.Report().Summary();
}

// The starts are solved by the host's Newton method whatever the run's
// tolerances, and a level started at rest stays there: the same bounds at
// every tolerance.
TEST_P(DrainRun, InitialConditionsAndStartModes) {
  const zek::IntegrationOptions o = Tolerances(relTol(), absTol());
  // An initial value on the algebraic outflow fixes the level: FOUT = 1.5
  // gives H = 2.25.
  ASSERT_TRUE(fs.SetSpec("M.H", ZQ_Free));
  ASSERT_TRUE(fs.SetSpec("M.FOUT", ZQ_Initial));
  ASSERT_TRUE(fs.SetValue("M.FOUT", KRValue(1.5)));
  {
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_NEAR(tank().H.v(), 2.25, 1e-10);
    EXPECT_NEAR(tank().H.DERIVATIVE().v(), -1.5, 1e-12);
    EXPECT_EQ(zek::SolutionMode(), 1);
    EXPECT_EQ(zek::Time(), 0.0);
  }
  // No initial condition: the report names the state as the candidate.
  ASSERT_TRUE(fs.SetSpec("M.FOUT", ZQ_Free));
  {
    zek::Integrator run(fs, o);
    EXPECT_FALSE(run.Start());
    const std::string& m = run.Report().message;
    EXPECT_NE(m.find("do not match the states: 1 state(s): M.H, 0 initial condition(s)"),
              std::string::npos) << m;
    EXPECT_NE(m.find("specification 2) to one of: M.H"), std::string::npos) << m;
  }
  // Two conditions for one state: both are named.
  ASSERT_TRUE(fs.SetSpec("M.H", ZQ_Initial));
  ASSERT_TRUE(fs.SetSpec("M.FOUT", ZQ_Initial));
  {
    zek::Integrator run(fs, o);
    EXPECT_FALSE(run.Start());
    EXPECT_NE(run.Report().message.find("2 initial condition(s): M.FOUT M.H"), std::string::npos)
        << run.Report().message;
  }
  ASSERT_TRUE(fs.SetSpec("M.FOUT", ZQ_Free));
  // Specification 8: the derivative is held at 0 and the level solved.
  ASSERT_TRUE(fs.SetValue("M.FIN", KRValue(1.0)));
  ASSERT_TRUE(fs.SetSpec("M.H", ZQ_RateInitial));
  {
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    EXPECT_NEAR(tank().H.v(), 1.0, 1e-9);  // and it stays there
  }
  // A steady start from another level reaches the same point.
  ASSERT_TRUE(fs.SetSpec("M.H", ZQ_Initial));
  ASSERT_TRUE(fs.SetValue("M.H", KRValue(4.0)));
  {
    zek::IntegrationOptions steady = o;
    steady.start = Start::Steady;
    zek::Integrator run(fs, steady);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_NEAR(tank().H.v(), 1.0, 1e-10);
    EXPECT_EQ(tank().H.DERIVATIVE().v(), 0.0);
  }
}

std::string TolerancesName(const ::testing::TestParamInfo<double>& i) {
  return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
}
INSTANTIATE_TEST_SUITE_P(Tolerances, DrainRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), TolerancesName);

// The local error test holds each step; what a run reports is the error
// at its output times, all steps' local errors carried along a cascade
// that neither damps nor cancels them.  Plain IDA and CVODE on the same
// eight equations end 1 to 22 tolerances off (the more, the tighter it
// is), the host 1.4 to 11: the check allows what they need.
TEST(Accuracy, TheGlobalErrorOfACascadeStaysWithinAFewTimesTheTolerance) {
  constexpr int kStages = 8;
  constexpr double kFewTimes = 25.0;
  zek::Flowsheet fs;
  auto* chain = vandor_test::AddModel<ZQ_TCHAIN>(fs, "TCHAIN", TCHAINFactory, "C");
  ASSERT_NE(chain, nullptr);
  ASSERT_TRUE(fs.SetValue("C.STAGES", ZQ_IntSetValue(1, kStages))) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    const double absTol = 1e-2 * relTol;
    for (int i = 1; i <= kStages; ++i) chain->X(i).SetValue(i == 1 ? 1.0 : 0.0);
    zek::Integrator run(fs, Tolerances(relTol, absTol));
    for (double t : {1.0, 4.0, 12.0}) {
      ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().message;
      double factorial = 1.0;
      for (int i = 1; i <= kStages; ++i) {
        if (i > 1) factorial *= i - 1;
        const double exact = std::pow(t, i - 1) * std::exp(-t) / factorial;
        const double weight = absTol + relTol * std::fabs(exact);
        EXPECT_NEAR(chain->X(i).v(), exact, kFewTimes * weight)
            << "X(" << i << ") at t = " << t << ": " << run.Report().Summary();
      }
    }
  }
}

// The reacting tank's start-up from pure solvent, k tau = 1, over the
// tolerances a user asks for: within a hundred times the tolerance of the
// closed form, and to 1e-8 relative at 1e-10.
TEST(Accuracy, AReactingTankStartsUpAsTheClosedFormAtEveryTolerance) {
  zek::Flowsheet fs;
  auto* tank = vandor_test::AddModel<ZQ_TCSTR>(fs, "TCSTR", TCSTRFactory, "R");
  ASSERT_NE(tank, nullptr);
  for (double relTol : {1e-6, 1e-7, 1e-8, 1e-9, 1e-10}) {
    SCOPED_TRACE(relTol);
    tank->X.SetValue(0.0);
    tank->XF.SetValue(0.0);
    zek::Integrator run(fs, Tolerances(relTol, 1e-2 * relTol));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    tank->XF.SetValue(0.8);
    const double rate = 10.0 / 10.0 + 1.0, steady = 10.0 * 0.8 / (10.0 * rate);
    const double check = std::max(1e-8, 100.0 * relTol);
    for (double t : {0.5, 1.0, 2.0, 5.0}) {
      ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
      const double exact = steady * (1.0 - std::exp(-rate * t));
      EXPECT_NEAR(tank->X.v(), exact, check * exact) << "t = " << t << ": " << run.Report().Summary();
      EXPECT_NEAR(tank->R.v(), exact, check * exact) << t;
    }
  }
}

TEST(Clock, TimeAndTheImpossibleSteadyStart) {
  zek::Flowsheet fs;
  auto* clock = vandor_test::AddModel<ZQ_TCLOCK>(fs, "TCLOCK", TCLOCKFactory, "K");
  ASSERT_NE(clock, nullptr);
  auto o = FixedSteps(0.25);
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().message;
  EXPECT_NEAR(clock->C.v(), 2.0, 1e-12);
  EXPECT_NEAR(clock->NOW.v(), 2.0, 1e-12);  // the time of the new point
  EXPECT_EQ(run.Report().steps, 8);

  o.start = Start::Steady;
  zek::Integrator steady(fs, o);
  EXPECT_FALSE(steady.Start());
  EXPECT_NE(steady.Report().message.find("K: clock"), std::string::npos) << steady.Report().message;
  EXPECT_NE(steady.Report().message.find("last good time 0"), std::string::npos);
}

}  // namespace

namespace {

TEST(Delay, ReproducesTheRampOneSpanLater) {
  zek::Flowsheet fs;
  auto* d = vandor_test::AddModel<ZQ_TDELAY>(fs, "TDELAY", TDELAYFactory, "D");
  ASSERT_NE(d, nullptr);
  const auto o = FixedSteps(0.1);
  {
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    EXPECT_DOUBLE_EQ(d->Y.v(), 1.0);  // at the start: the current value
    for (int n = 1; n <= 15; ++n) {
      ASSERT_TRUE(run.IntegrateTo(0.1 * n)) << run.Report().message;
      const double t = 0.1 * n;
      // Before the span has passed: the value at the start.
      EXPECT_NEAR(d->Y.v(), t < 0.5 ? 1.0 : 1.0 + t - 0.5, 1e-12) << "t = " << t;
    }
    // The hook's derivatives: by the span, minus the operand's slope; by the
    // current value, nothing once the span reaches back past the last point,
    // and the interpolation weight inside the current step.
    const double t = zek::Time();
    zek::BeginDelayObject(d, &fs);
    zek::DelayAnswer back = zek::DelayValue(d->R.v(), 0.35);
    EXPECT_NEAR(back.value, 1.0 + t - 0.35, 1e-12);
    EXPECT_EQ(back.dValue, 0.0);
    EXPECT_NEAR(back.dSpan, -1.0, 1e-12);
    // As in the next step, at t + 0.1 with R = R_n + 0.2: a span of a
    // quarter step lands three quarters into it.
    zek::SetTime(t + 0.1);
    zek::BeginDelayObject(d, &fs);
    zek::DelayAnswer inside = zek::DelayValue(d->R.v() + 0.2, 0.025);
    EXPECT_NEAR(inside.dValue, 0.75, 1e-12);
    EXPECT_NEAR(inside.value, d->R.v() + 0.75 * 0.2, 1e-12);
    EXPECT_NEAR(inside.dSpan, -2.0, 1e-9);  // (R - R_n) / h
    zek::BeginDelayObject(nullptr, &fs);
    zek::SetTime(t);
    // The model's Jacobian during a step, with the span inside the step
    // and reaching back past the last point, against central differences
    // of its residuals (the span's entry included: TAU is perturbed too).
    zek::SetSolutionMode(2);
    const ZQ_EquationRecord& rec = d->EquationRecord();
    auto late = [&] {
      std::vector<double> f(2);
      zek::BeginDelayObject(d, &fs);
      d->Residuals(f.data(), 0, 0);
      zek::BeginDelayObject(nullptr, &fs);
      return f[1];
    };
    for (double later : {0.05, 0.3}) {
      SCOPED_TRACE(later);
      zek::SetTime(t + later);
      d->TAU.SetValue(later < 0.1 ? 0.02 : 0.5);
      d->R.SetValue(d->R.v() + 0.05);  // the ramp's value in the step
      std::vector<double> J(rec.nonZeros.size());
      zek::BeginDelayObject(d, &fs);
      d->Jacobian(J.data(), 0, 0);
      zek::BeginDelayObject(nullptr, &fs);
      int checked = 0;
      for (size_t k = 0; k < rec.nonZeros.size(); ++k) {
        if (rec.nonZeros[k].equation != 1 || rec.nonZeros[k].var == nullptr) continue;
        ZQ_VarParam& v = *rec.nonZeros[k].var;
        EXPECT_NEAR(J[k], vandor_test::CentralDifference(v, 1e-6, late), 1e-6) << v.PathName();
        ++checked;
      }
      EXPECT_EQ(checked, 3);  // Y, R, TAU
      d->R.SetValue(d->R.v() - 0.05);
    }
    d->TAU.SetValue(0.5);
    zek::SetSolutionMode(1);
    zek::SetTime(t);
  }
  // Outside integration the delay is the current value, span entries 0.
  zek::SolveResult steady = zek::SolveSteadyState(fs);
  (void)steady;  // a ramp has no steady state; only the hook's answer matters
  const zek::DelayAnswer plain = zek::DelayValue(3.0, 0.5);
  EXPECT_EQ(plain.value, 3.0);
  EXPECT_EQ(plain.dValue, 1.0);
  EXPECT_EQ(plain.dSpan, 0.0);
}

}  // namespace

namespace {

// A flowsheet evaluated while another one's run keeps its delay history
// (a property check, a second case) is answered at its current values and
// never enters that history, so its end leaves nothing the run reads.
TEST(Delay, AnotherFlowsheetEvaluatedDuringARunStaysOutOfItsHistory) {
  zek::Flowsheet fs;
  auto* d = vandor_test::AddModel<ZQ_TDELAY>(fs, "TDELAY", TDELAYFactory, "D");
  ASSERT_NE(d, nullptr);
  zek::Integrator run(fs, FixedSteps(0.1));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.8)) << run.Report().message;
  {
    zek::Flowsheet other;
    auto* e = vandor_test::AddModel<ZQ_TDELAY>(other, "TDELAY", TDELAYFactory, "E");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(other.Build().ok);
    zek::SetSolutionMode(2);
    zek::Assembly a(other, zek::Phase::Initial);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    std::vector<double> f(static_cast<size_t>(a.Equations()));
    ASSERT_TRUE(a.Residuals(a.Values().data(), f.data()));
    zek::BeginDelayObject(e, &other);
    const zek::DelayAnswer answer = zek::DelayValue(7.0, 0.5);
    zek::BeginDelayObject(nullptr, &other);
    EXPECT_EQ(answer.value, 7.0);
    EXPECT_EQ(answer.dValue, 1.0);
    EXPECT_EQ(answer.dSpan, 0.0);
    zek::SetSolutionMode(1);
  }
  ASSERT_TRUE(run.IntegrateTo(1.2)) << run.Report().message;
  EXPECT_NEAR(d->Y.v(), 1.0 + 1.2 - 0.5, 1e-12);
}

}  // namespace

namespace {

// An input stepped between two calls that the equations read only
// through a delay: their residuals do not show it yet, but the history
// takes both sides of the step at the call's start, and the step reaches
// the lag one span later, whole, at every tolerance.
TEST(Delay, AnInputSteppedBetweenCallsArrivesOneSpanLater) {
  for (const double relTol : {1e-6, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    auto* lag = vandor_test::AddModel<ZQ_TLAG>(fs, "TLAG", TLAGFactory, "L");
    ASSERT_NE(lag, nullptr);
    zek::Integrator run(fs, Tolerances(relTol, relTol / 100));
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    ASSERT_TRUE(fs.SetValue("L.U", KRValue(1.0)));
    ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
    // X = 1 - exp(-(t - 1.5)) from the arrival on; an arrival smeared over
    // the first step after the input's change (0.2 h or so) misses by 3e-2.
    EXPECT_NEAR(lag->X.v(), 1.0 - std::exp(-1.5), 100.0 * relTol) << run.Report().Summary();
  }
}

// A step of an input that the equations read only through a delay, an
// algebraic unknown, arrives whole where the span (which grows as the run
// goes) reaches back to it: the run stops there, keeps the earlier side,
// and restarts on the later.  Smeared over a ramp, or met inside a step,
// the jump is one no error test passes at relTol 1e-10.
TEST(Delay, AStepArrivesWhereAGrowingSpanReachesBackToIt) {
  for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    auto* d = vandor_test::AddModel<ZQ_TSTRETCH>(fs, "TSTRETCH", TSTRETCHFactory, "D");
    ASSERT_NE(d, nullptr);
    zek::Integrator run(fs, Tolerances(relTol, relTol / 100));
    ASSERT_TRUE(run.Record("D.Y"));
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    ASSERT_TRUE(fs.SetValue("D.U", KRValue(1.0)));
    ASSERT_TRUE(run.IntegrateTo(4.0)) << run.Report().Summary();
    const double arrival = (1.0 + 0.5) / 0.75;
    const std::vector<double>& times = run.Times();
    const std::vector<double>& y = run.Series(0);
    // The first point within reach of the arrival holds the earlier side,
    // the next, at the same time, the later.
    size_t k0 = 0;
    while (k0 < times.size() && times[k0] < arrival - 1e-9) ++k0;
    ASSERT_LT(k0 + 1, times.size());
    EXPECT_NEAR(times[k0], arrival, 1e-9);
    EXPECT_EQ(times[k0 + 1], times[k0]);
    for (size_t k = 0; k < times.size(); ++k) EXPECT_EQ(y[k], k <= k0 ? 0.0 : 1.0) << times[k];
    EXPECT_EQ(d->Y.v(), 1.0);
    EXPECT_LT(run.Report().rejected, 10) << run.Report().Summary();
  }
}

// The swept volume's feed U cut to 0 at t = 2 and restored to 1 at 2.5
// (I grows by 1e-3 an hour meanwhile): where the cut's start reaches back
// (t = 3.5 - 0.5e-3) TAU falls from 1.5 - 0.5e-3 to 1 within 0.5e-3 h, its
// rate from 0 to -1000 at once.  The run stops at the bend of I's history
// where that begins, restarts along the slopes after it, and again where
// the fall ends: at every output TAU is the hand's, and no step straddles
// the bend.  The bound: I's tolerance over the slope of I's history one
// TAU back.
TEST(Delay, AResidenceTimeFallsWhereACutReachesBackToItsStart) {
  constexpr double e = 1e-3;
  // The hand's TAU, with the history's slope one TAU back.
  auto hand = [&](double t, double& slope) {
    slope = 1.0;
    if (t <= 2.0) return 1.0;
    if (t <= 2.5) return t - 1.0 - e * (t - 2.0);
    if (t <= 3.5 - 0.5 * e) return 1.5 - 0.5 * e;
    if (t <= 3.5) {
      slope = e;
      return t - (2.0 + (t - 3.5 + 0.5 * e) / e);
    }
    return 1.0;
  };
  for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    auto* d = vandor_test::AddModel<ZQ_TSWEPT>(fs, "TSWEPT", TSWEPTFactory, "D");
    ASSERT_NE(d, nullptr);
    zek::IntegrationOptions o = Tolerances(relTol, relTol / 100);
    o.maxStep = 0.05;
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Record("D.TAU"));
    ASSERT_TRUE(run.Record("D.I"));
    ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
    ASSERT_TRUE(fs.SetValue("D.U", KRValue(0.0)));
    ASSERT_TRUE(run.IntegrateTo(2.5)) << run.Report().Summary();
    ASSERT_TRUE(fs.SetValue("D.U", KRValue(1.0)));
    for (int k = 1; k <= 10; ++k) ASSERT_TRUE(run.IntegrateTo(2.5 + 0.15 * k)) << run.Report().Summary();
    const std::vector<double>& times = run.Times();
    int within = 0;  // outputs within the fall
    for (size_t k = 0; k < times.size(); ++k) {
      const double t = times[k];
      SCOPED_TRACE(t);
      // At a switch's or a restart's time either side may stand.
      if (t == 1.0 || t == 2.0 || t == 2.5) continue;
      double slope = 1.0;
      const double tau = hand(t, slope);
      within += t > 3.5 - 0.5 * e && t < 3.5;
      EXPECT_NEAR(run.Series(0)[k], tau, 10 * relTol * std::max(1.0, run.Series(1)[k]) / slope);
    }
    EXPECT_GT(within, 0);
    EXPECT_NEAR(d->TAU.v(), 1.0, 10 * relTol);
    // Stopped at the bends, 1 to 5 steps fail; stepped across them, 40 to
    // 64 from relTol 1e-6 on, as the error test takes the fall's onset
    // down to its own size.
    EXPECT_LT(run.Report().rejected, 10) << run.Report().Summary();
  }
}

TEST(Delay, TheCurrentValueRuleIgnoresTheHistory) {
  zek::Flowsheet fs;
  auto* d = vandor_test::AddModel<ZQ_TDELAYC>(fs, "TDELAYC", TDELAYCFactory, "D");
  ASSERT_NE(d, nullptr);
  zek::Integrator run(fs, FixedSteps(0.1));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  EXPECT_DOUBLE_EQ(d->Y.v(), 1.0);
  const ZQ_EquationRecord& rec = d->EquationRecord();
  for (int n = 1; n <= 15; ++n) {
    ASSERT_TRUE(run.IntegrateTo(0.1 * n)) << run.Report().message;
    EXPECT_NEAR(d->Y.v(), d->R.v(), 1e-12) << "t = " << 0.1 * n;
    // During a step: 1 for the operand, 0 for the span, as at the start.
    zek::SetSolutionMode(2);
    std::vector<double> J(rec.nonZeros.size(), -9.0);
    zek::BeginDelayObject(d, &fs);
    d->Jacobian(J.data(), 0, 0);
    zek::BeginDelayObject(nullptr, &fs);
    zek::SetSolutionMode(1);
    std::vector<double> late;
    for (size_t k = 0; k < rec.nonZeros.size(); ++k)
      if (rec.nonZeros[k].equation == 1) late.push_back(J[k]);
    EXPECT_EQ(late, (std::vector<double>{1.0, -1.0, 0.0}));
  }
  EXPECT_NEAR(d->R.v(), 2.5, 1e-9);
}

// Steps of 0.1, and of 0.001: the branch switches after 350 points, past
// the samples a history keeps before it drops those no span asked reaches.
class SwitchingDelays : public ::testing::TestWithParam<double> {};
TEST_P(SwitchingDelays, EachDelayInASwitchingBranchAnswersItsOwnOperand) {
  zek::Flowsheet fs;
  auto* d = vandor_test::AddModel<ZQ_TDELAYSW>(fs, "TDELAYSW", TDELAYSWFactory, "D");
  ASSERT_NE(d, nullptr);
  zek::Integrator run(fs, FixedSteps(GetParam()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (int n = 1; n <= 8; ++n) {
    ASSERT_TRUE(run.IntegrateTo(0.1 * n)) << run.Report().message;
    const double t = 0.1 * n, back = std::max(t - 0.2, 0.0);
    SCOPED_TRACE(t);
    if (t < 0.35) {
      EXPECT_NEAR(d->Y.v(), 1.0 + back, 1e-9);  // R one span back
      EXPECT_NEAR(d->W.v(), 1.0 + t, 1e-9);
    } else {
      // S's delays are first asked now: S was kept while its branch was
      // inactive, from the start on.
      EXPECT_NEAR(d->Y.v(), 5.0 + 2.0 * back, 1e-9);
      EXPECT_NEAR(d->W.v(), 5.0, 1e-9);
    }
    EXPECT_NEAR(d->Z.v(), 10.0 - back, 1e-9);  // not shifted by the switch
  }
}
INSTANTIATE_TEST_SUITE_P(Steps, SwitchingDelays, ::testing::Values(0.1, 0.001),
                         [](const ::testing::TestParamInfo<double>& i) { return i.index == 0 ? "step_0_1" : "step_0_001"; });

// The runs with run-time conditions, each at the tolerances of its case.
class Switches : public ::testing::TestWithParam<double> {
 protected:
  zek::IntegrationOptions Held() const { return Tolerances(GetParam(), 1e-2 * GetParam()); }
};

// Where the level reaches the rim, to within the tolerance the run is
// held to: the root lies where the run's level crosses HMAX, and an error
// in the level of a few tens of its weight there (relTol HMAX + absTol)
// moves it by that over the level's slope, 2 - sqrt(HMAX) = 0.5 (the runs
// are 0.1 to 10 tolerances off).  At 1e-6 and tighter the bound is far
// below a step, so a switch put at a step's end instead of at the root
// fails there.  The overflow's own equation is linear and solved exactly
// at every iterate, and the level settled is a fixed point of every step:
// those bounds are the same at every tolerance.
TEST_P(Switches, OverflowStartsWhereTheLevelReachesTheRim) {
  const double relTol = GetParam(), absTol = 1e-2 * relTol;
  zek::Flowsheet fs;
  auto* t = vandor_test::AddModel<ZQ_TOVER>(fs, "TOVER", TOVERFactory, "T");
  ASSERT_NE(t, nullptr);
  zek::Integrator run(fs, Held());
  ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
  const auto& r = run.Report();
  EXPECT_EQ(r.switches, 1) << r.Summary();
  EXPECT_NEAR(r.lastSwitchTime, 4.0 * std::log(2.0) - 1.0, 25.0 * (relTol * 2.25 + absTol) / 0.5);
  EXPECT_EQ(r.lastSwitch, "T: ZQ_If1 (on H, HMAX) now holds");
  EXPECT_GT(t->H.v(), 2.25);
  EXPECT_NEAR(t->FOVER.v(), 10.0 * (t->H.v() - 2.25), 1e-9);
  // The level settles where inflow = outflow + overflow: 2 = sqrt(H) + 10 (H - 2.25).
  ASSERT_TRUE(run.IntegrateTo(20.0)) << run.Report().Summary();
  EXPECT_NEAR(2.0, std::sqrt(t->H.v()) + 10.0 * (t->H.v() - 2.25), 1e-6);
}

// The branch of Y changes at X = 1 within a step whose start lies on the
// other: the step is solved again from the start on the line through the
// last two points, which is on the new branch, and the change is located
// there.  The clock is linear, which every step follows exactly, so the
// bounds are the same at every tolerance.
TEST_P(Switches, AStepPastAChangeOfFormIsSolvedOnTheBranchItEndsOn) {
  zek::Flowsheet fs;
  auto* j = vandor_test::AddModel<ZQ_TJUMP>(fs, "TJUMP", TJUMPFactory, "J");
  ASSERT_NE(j, nullptr);
  zek::Integrator run(fs, Held());
  ASSERT_TRUE(run.IntegrateTo(2.0)) << run.Report().Summary();
  const auto& r = run.Report();
  EXPECT_EQ(r.switches, 1) << r.Summary();
  EXPECT_EQ(r.lastSwitch, "J: ZQ_If1 (on Y) no longer holds");
  EXPECT_NEAR(r.lastSwitchTime, 1.0, 1e-6);
  EXPECT_NEAR(j->X.v(), 2.0, 1e-9);
  EXPECT_NEAR(j->Y.v(), -2.0, 1e-9);
}

// The level moves at a constant rate, which every step follows exactly:
// the same bound on where it stops at every tolerance.
TEST_P(Switches, AConditionThatChattersIsNamed) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TOVER>(fs, "TOVER", TOVERFactory, "T"), nullptr);
  ASSERT_TRUE(fs.SetValue("T.SIGN", KRValue("Yes")));
  zek::Integrator run(fs, Held());
  EXPECT_FALSE(run.IntegrateTo(3.0));
  const auto& r = run.Report();
  EXPECT_NE(r.message.find("changes back and forth without progress"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("T: ZQ_If1"), std::string::npos) << r.message;
  EXPECT_NEAR(r.time, 1.0, 1e-6);  // the last good time: where the level reached 0
}

INSTANTIATE_TEST_SUITE_P(Tolerances, Switches, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), TolerancesName);

// No step crosses Y's jump: the error test fails any step past X = 1
// however short.  The steps before it shrink towards it, and the run
// stops once they reach a unit of round-off in the time, naming the
// smallest step it tried, rather than going on with steps that leave the
// time where it is.
TEST(Steps, ARunWhoseStepsShrinkToRoundOffStops) {
  for (const double relTol : {1e-6, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    ASSERT_NE(vandor_test::AddModel<ZQ_TSIGN>(fs, "TSIGN", TSIGNFactory, "S"), nullptr);
    zek::Integrator run(fs, Tolerances(relTol, relTol / 100));
    EXPECT_FALSE(run.IntegrateTo(2.0));
    const zek::IntegrationReport& r = run.Report();
    EXPECT_NE(r.message.find("no step of at least"), std::string::npos) << r.Summary();
    // Naming Y: the local error its jump leaves, or its equation at the
    // jump itself, 0 / 0, where a step lands on it.
    EXPECT_TRUE(r.message.find("the local error stays too large, most of all in S.Y") != std::string::npos ||
                r.message.find("the last evaluation refused: the residual of S: sign") != std::string::npos)
        << r.Summary();
    EXPECT_NEAR(r.time, 1.0, 1e-6) << r.Summary();
    EXPECT_LT(r.steps, 10000) << r.Summary();
  }
}

}  // namespace

namespace {

TEST(Results, ModeAndTimeSeenByAProcedureAndTheSeriesAsCsv) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TSEENM>(fs, "TSEENM", TSEENMFactory, "S"), nullptr);
  const auto o = FixedSteps(0.5);
  zek::Integrator run(fs, o);
  EXPECT_FALSE(run.Record("S.NOTHERE"));
  EXPECT_NE(run.Report().message.find("cannot record S.NOTHERE"), std::string::npos);
  ASSERT_TRUE(run.Record("S.R"));
  ASSERT_TRUE(run.Record("S.Y"));
  ZQProc_TSEEN::seen.clear();
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().message;
  // The initialisation at mode 1 and time 0, then the steps at mode 2 and
  // the time of the new point.
  ASSERT_FALSE(ZQProc_TSEEN::seen.empty());
  EXPECT_EQ(ZQProc_TSEEN::seen.front(), std::make_pair(1, 0.0));
  bool sawSecondStep = false;
  for (const auto& [mode, t] : ZQProc_TSEEN::seen) {
    if (mode == 2) {
      EXPECT_TRUE(t == 0.5 || t == 1.0) << t;
    }
    sawSecondStep = sawSecondStep || (mode == 2 && t == 1.0);
  }
  EXPECT_TRUE(sawSecondStep);

  EXPECT_EQ(run.Times(), (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(run.Series(1), (std::vector<double>{0.0, 0.5, 1.0}));
  std::ostringstream csv;
  run.WriteCsv(csv);
  EXPECT_EQ(csv.str(), "time,\"S.R\",\"S.Y\"\n0,0,0\n0.5,0.5,0.5\n1,1,1\n");
  EXPECT_NE(run.Report().Summary().find("reached t = 1: 2 steps, 0 rejected"), std::string::npos)
      << run.Report().Summary();
}

}  // namespace

namespace {

// The tank at steady state (P = 2, Z1 = 0.9: N1 = 1.8, N2 = 0.2), then P
// stepped to 3 and the feed to Z1 = 0.1 between two calls: the restart
// moves the holdups by the impulse of the new feed, N1 = 1.8 + 0.1 and N2 =
// 0.2 + 0.9, and from there the tank's fraction goes to the feed's as
// x1 = 0.1 + (1.9 / 3 - 0.1) exp(-FOUT t / M).  A move of the whole 1 into
// one holdup, or split evenly, is 0.03 or more off that.
class Fill : public ::testing::TestWithParam<double> {};

TEST_P(Fill, AStepInTheHoldupsPressureFillsItWithTheNewFeed) {
  const double relTol = GetParam();
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TFILL>(fs, "TFILL", TFILLFactory, "F"), nullptr);
  zek::IntegrationOptions o = Tolerances(relTol, relTol / 100);
  o.start = Start::Steady;
  zek::Integrator run(fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  auto& tank = *static_cast<ZQ_TFILL*>(fs.Model("F"));
  EXPECT_NEAR(tank.N1.v(), 1.8, 1e-10);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  ASSERT_TRUE(fs.SetValue("F.P", KRValue(3.0)));
  ASSERT_TRUE(fs.SetValue("F.Z1", KRValue(0.1)));
  for (double after : {0.01, 0.5, 1.0, 3.0}) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(run.IntegrateTo(1.0 + after)) << run.Report().Summary();
    const double x1 = 0.1 + (1.9 / 3.0 - 0.1) * std::exp(-after / 3.0);
    EXPECT_NEAR(tank.N1.v(), 3.0 * x1, 10.0 * relTol * 3.0);
    EXPECT_NEAR(tank.N1.v() + tank.N2.v(), 3.0, 10.0 * relTol * 3.0);
    EXPECT_NEAR(tank.FIN.v(), 1.0, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, Fill, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

TEST(BadInput, AStatePinnedWithoutADerivativeIsAnIndexTooHigh) {
  zek::Flowsheet fs;
  ASSERT_NE(vandor_test::AddModel<ZQ_TPIN>(fs, "TPIN", TPINFactory, "P"), nullptr);
  zek::Integrator run(fs);
  EXPECT_FALSE(run.Start());
  const std::string& m = run.Report().message;
  EXPECT_NE(m.find("structurally singular"), std::string::npos) << m;
  EXPECT_NE(m.find("index of the system is too high for this start: P: pin"), std::string::npos) << m;
  EXPECT_NE(m.find("fixes the state(s) P.X"), std::string::npos) << m;
}

// The line from its steady state at FIN = 1 (P(i) = 10 - 0.1 i), the feed
// raised to 1.1 between two calls.  Given POUT (at the steady 9.9 - 0.1 n)
// in place of P0, the run follows and settles where each holdup's
// pressure stands 0.11 per section above POUT.  Given P0, the steady
// state goes on while nothing changes; one holdup (index 2) follows the
// step as an impulse of its inflow, to P(1) = 10 - 0.11; behind a second
// the run stops, naming the index, the step and the states it holds.
struct LineCase {
  int holdups;
  double relTol;
};
class Line : public ::testing::TestWithParam<LineCase> {};

TEST_P(Line, AStepOfTheFeedIsFollowedFromTheOutletsPressureNotFromTheInlets) {
  const auto [n, relTol] = GetParam();
  for (const bool outletGiven : {true, false}) {
    SCOPED_TRACE(outletGiven ? "POUT given" : "P0 given");
    zek::Flowsheet fs;
    auto* line = vandor_test::AddModel<ZQ_TLINE>(fs, "TLINE", TLINEFactory, "L");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(fs.SetValue("L.STAGES", ZQ_IntSetValue(1, n))) << fs.Error();
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    if (outletGiven) {
      ASSERT_TRUE(fs.SetSpec("L.P0", ZQ_Free) && fs.SetSpec("L.POUT", ZQ_Fixed)) << fs.Error();
      line->POUT.SetValue(9.9 - 0.1 * n);
    }
    zek::IntegrationOptions o = Tolerances(relTol, relTol / 100);
    o.start = Start::Steady;
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(line->N(i).v(), 10.0 - 0.1 * i, 1e-9) << i;
    line->FIN.SetValue(1.1);
    const bool followed = run.IntegrateTo(11.0);
    const std::string& message = run.Report().message;
    if (outletGiven || n == 1) {
      ASSERT_TRUE(followed) << run.Report().Summary();
      const double at = outletGiven ? 9.9 - 0.1 * n : 10.0 - 0.11;
      for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(line->N(i).v(), at + (outletGiven ? 0.11 * (n + 1 - i) : 0.0), 100.0 * relTol * 10.0) << i;
      EXPECT_NEAR(line->F(n).v(), 1.1, 100.0 * relTol);
      continue;
    }
    EXPECT_FALSE(followed);
    EXPECT_NEAR(run.Report().time, 1.0, 1e-12);
    for (const std::string& part : {"of index " + std::to_string(n + 1), std::string("the states L.N(1), L.N(2)"),
                                    std::string("follow L.FIN, changed since the last output time")})
      EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
  }
}

// Two lines of holdups in one flowsheet, their feeds stepped together:
// the first given its inlet's pressure (index 3), which no step of its
// feed is followed from, the second its outlet's (index 1).  The stop
// names the first line's feed where it says why, and the second's beside
// it, from what to what: a value changed elsewhere at the same time is
// one the stop names too, though the equations that stopped the run do
// not read it.
TEST(LinesSteppedTogether, TheStopNamesTheStepItCannotFollowAndTheOneBesideIt) {
  for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
    SCOPED_TRACE(relTol);
    zek::Flowsheet fs;
    auto* held = vandor_test::AddModel<ZQ_TLINE>(fs, "TLINE", TLINEFactory, "L");
    auto* free = vandor_test::AddModel<ZQ_TLINE>(fs, "TLINE", TLINEFactory, "L2");
    ASSERT_TRUE(held != nullptr && free != nullptr);
    ASSERT_TRUE(fs.SetValue("L.STAGES", ZQ_IntSetValue(1, 2)) && fs.SetValue("L2.STAGES", ZQ_IntSetValue(1, 2)))
        << fs.Error();
    ASSERT_TRUE(fs.Build().ok) << fs.Error();
    ASSERT_TRUE(fs.SetSpec("L2.P0", ZQ_Free) && fs.SetSpec("L2.POUT", ZQ_Fixed)) << fs.Error();
    free->POUT.SetValue(9.7);
    zek::IntegrationOptions o = Tolerances(relTol, relTol / 100);
    o.start = Start::Steady;
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
    held->FIN.SetValue(1.1);
    free->FIN.SetValue(1.2);
    EXPECT_FALSE(run.IntegrateTo(11.0));
    const std::string& message = run.Report().message;
    EXPECT_NEAR(run.Report().time, 1.0, 1e-12);
    for (const std::string part : {"of index 3", "the states L.N(1), L.N(2)", "follow L.FIN, changed since the last output time",
                                   "; given values changed since the last output time besides: L2.FIN (1 to 1.2)"})
      EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
    EXPECT_EQ(message.find("L.FIN (1 to 1.1)"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Holdups, Line,
                         ::testing::Values(LineCase{1, 1e-6}, LineCase{2, 1e-4}, LineCase{2, 1e-6}, LineCase{2, 1e-8},
                                           LineCase{2, 1e-10}, LineCase{4, 1e-6}),
                         [](const ::testing::TestParamInfo<LineCase>& i) {
                           return std::to_string(i.param.holdups) + "_holdups_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
                         });

}  // namespace
