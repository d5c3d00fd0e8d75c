// A holder that widens with its level and spills over its top: its holdup
// M fed FIN, its level LV from M = M1 LV^2 (M1 the holdup at a level of
// 1), drained through an outlet F = K LV and, once the level stands above
// TOP, over a weir as well, FO = KO (LV - TOP); FOUT = F + FO leaves it.
// The condition "spilling" reads the level, an algebraic unknown curved in
// the holdup, so the run's root lies on IDA's interpolant of it, off the
// level of the interpolated holdup, and the crossing is sought at
// consistent values (platform/zek/zek_ida.h, ConsistentCrossing).  Fed a
// fixed FIN above K TOP from level u0, M' = 2 M1 u u' = FIN - K u gives the
// time to level u in closed form (spill_tank::Hand), and past the top the
// same with FIN + KO TOP and K + KO.  A holder's FIN may be another's
// FOUT (a signal), and several stand side by side on one flowsheet, each
// its own model object.
//
// The header defines the model's equation walks and its exports: include
// it from one file of a program only.
#pragma once
#include <cmath>

#include "boundary/dsl.h"
#include "framework/framework.h"

class ZQ_SPILLTANK : public ZQ_Frame<ZQ_SPILLTANK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SPILLTANK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SPILLTANK\t2006.5"; }
  ZQ_REALVARIABLE M, LV, F, FO, FOUT, FIN, K, KO, TOP, M1;
  template <class R>
  void members(R& r) {
    r(M, "M", nullptr);
    r(LV, "LV", nullptr);
    r(F, "F", nullptr);
    r(FO, "FO", nullptr);
    r(FOUT, "FOUT", nullptr);
    r(FIN, "FIN", nullptr);
    r(K, "K", nullptr);
    r(KO, "KO", nullptr);
    r(TOP, "TOP", nullptr);
    r(M1, "M1", nullptr);
  }
  template <class As>
  void assignments(As& a) {
    a(1, M.SPEC(), ZQ_Initial);
    a(2, M, 1.0);
    a(3, FIN.SPEC(), ZQ_Fixed);
    a(4, FIN, 1.0);
    a(5, K.SPEC(), ZQ_Fixed);
    a(6, K, 1.0);
    a(7, KO.SPEC(), ZQ_Fixed);
    a(8, KO, 4.0);
    a(9, TOP.SPEC(), ZQ_Fixed);
    a(10, TOP, 2.0);
    a(11, M1.SPEC(), ZQ_Fixed);
    a(12, M1, 1.0);
    a(13, LV, 1.0);
    a(14, F, 1.0);
    a(15, FO, 0.0);
    a(16, FOUT, 1.0);
  }
  VR_EQUATIONS;
};

template <class Sys>
void ZQ_SPILLTANK::equationsBody(Sys& m) {
  using namespace vandor::dsl;
  m.block(1, [&] { m.eq("holdup", M.DERIVATIVE() == FIN - FOUT); });
  m.block(2, [&] { m.eq("level", M1 * LV * LV == M); });
  m.block(3, [&] { m.eq("outlet", F == K * LV); });
  m.block(4, [&] {
    m.cond("spilling", LV > TOP, [&] { m.eq("weir", FO == KO * (LV - TOP)); },
           [&] { m.eq("dry weir", FO == 0.0 * LV); });
  });
  m.block(5, [&] { m.eq("leaving", FOUT == F + FO); });
}
VR_DEFINE_EQUATIONS(ZQ_SPILLTANK)
VR_MODEL_EXPORTS(SPILLTANK)

namespace spill_tank {

// The closed form of a holder fed a fixed FIN above K TOP from level u0:
// the time from level a to level b on an outlet of `fin`, `k`
// (2 M1 / k) ((a - b) + (fin / k) ln((fin - k a) / (fin - k b))), and the
// level at time t by bisection on it.
struct Hand {
  double fin, k, ko, top, m1, u0;
  double Span(double f, double kk, double a, double b) const {
    return 2.0 * m1 / kk * ((a - b) + f / kk * std::log((f - kk * a) / (f - kk * b)));
  }
  double Crossing() const { return Span(fin, k, u0, top); }
  double Level(double t) const {
    const double tc = Crossing();
    const bool past = t > tc;
    const double f = past ? fin + ko * top : fin, kk = past ? k + ko : k, from = past ? top : u0;
    const double since = past ? t - tc : t;
    // The level rises from `from` towards f / kk, never reaching it.
    double lo = from, hi = f / kk;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (Span(f, kk, from, mid) < since ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
};

}  // namespace spill_tank
