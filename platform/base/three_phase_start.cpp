// The package's splits of the flashes with two liquids, for their starts
// (three_phase_start.h).
#include "platform/base/three_phase_start.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ferrant_detail {

namespace {

using Vector = std::vector<double>;

// The passes of the successive substitution, and when they have settled:
// no composition moves by more than this between two passes (a few units
// of round-off of a fraction near 1, so that the start is the answer to
// Newton's test).  The cap lies well above what a split needs to settle
// where substitution is slowest, the three-phase flash near its phase
// boundaries (the free-water split settles sooner).
constexpr int kMaxPasses = 2000;
constexpr double kSettled = 1e-13;

double Clip(double w, double upper) { return std::max(0.0, std::min(w, upper)); }

// The three-phase Rachford-Rice split at fixed ratios: the minimum of the
// convex Q(bV, b2) = -sum z ln D, D = 1 + bV (K - 1) + b2 (L - 1), by
// Newton's method with its step halved until every D stays positive and Q
// falls.  False where Q has no minimum (Newton runs off) or its Hessian is
// singular (ratios alike in both directions), the latter also told by
// *singular.
bool ThreePhaseRachfordRice(const Vector& z, const Vector& k, const Vector& l, double& bv, double& b2,
                            bool* singular) {
  const std::size_t n = z.size();
  auto q = [&](double v, double w, bool& inside) {
    double sum = 0.0;
    inside = true;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = 1.0 + v * (k[i] - 1.0) + w * (l[i] - 1.0);
      if (!(d > 0.0)) {
        inside = false;
        return 0.0;
      }
      sum -= z[i] * std::log(d);
    }
    return sum;
  };
  bv = b2 = 1.0 / 3.0;
  bool inside;
  double qNow = q(bv, b2, inside);
  for (int it = 0; it < 200; ++it) {
    double f1 = 0.0, f2 = 0.0, h11 = 0.0, h12 = 0.0, h22 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double a = k[i] - 1.0, c = l[i] - 1.0;
      const double d = 1.0 + bv * a + b2 * c;
      const double w = z[i] / d;
      f1 += w * a;
      f2 += w * c;
      h11 += w * a * a / d;
      h12 += w * a * c / d;
      h22 += w * c * c / d;
    }
    const double det = h11 * h22 - h12 * h12;
    if (!(det > 1e-14 * h11 * h22)) {
      *singular = true;
      return false;
    }
    const double dv = (h22 * f1 - h12 * f2) / det, dw = (h11 * f2 - h12 * f1) / det;
    // Near the minimum (the Newton decrement, twice what the step takes off
    // Q, below what the round-off of Q, of order one, lets the halving
    // see) the full step, Newton's quadratic convergence; the minimum once
    // the step is within round-off of the fractions.
    const bool last = std::fabs(dv) + std::fabs(dw) <= 1e-14 * (1.0 + std::fabs(bv) + std::fabs(b2));
    const bool near = f1 * dv + f2 * dw <= 1e-12;
    double step = 1.0;
    bool fell = near;
    for (int half = 0; half < 60 && !fell; ++half) {
      const double qNext = q(bv + step * dv, b2 + step * dw, inside);
      fell = inside && qNext <= qNow;
      if (fell)
        qNow = qNext;
      else
        step *= 0.5;
    }
    if (!fell) return last;
    bv += step * dv;
    b2 += step * dw;
    if (last) return true;
    if (std::fabs(bv) > 1e6 || std::fabs(b2) > 1e6) return false;
  }
  return false;
}

double Sum(const Vector& v) {
  double s = 0.0;
  for (double e : v) s += e;
  return s;
}

// The logarithm of the factor that takes liquid 1's activities to those of
// the liquid the vapour meets (ThreePhaseSplit): 0 where liquid 1 stands,
// LF2 - LFW beside liquid 2 alone.
double VapourShift(double lf2, double lfw) { return lf2 - std::max(0.0, lfw); }

// The three-phase flash's split at fixed ratios K (vapour on liquid 1) and
// L (liquid 2 on liquid 1), in its regions; x1, vfw and lfw out.  The wide
// fractions are the flash's: where liquid 1 is absent the vapour's is
// taken against liquid 2 (VapourShift).
bool SplitAtRatios(const Vector& z, const Vector& k, const Vector& l, Vector& x1, double& vfw, double& lfw) {
  const std::size_t n = z.size();
  Vector a(n), c(n);
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = k[i] - 1.0;
    c[i] = l[i] - 1.0;
  }
  auto weighted = [&](const Vector& r, const Vector& x) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += r[i] * x[i];
    return s;
  };
  // All three phases.
  double bv, b2;
  bool singular = false;
  if (ThreePhaseRachfordRice(z, k, l, bv, b2, &singular) && bv > 0.0 && b2 > 0.0 && bv + b2 < 1.0) {
    for (std::size_t i = 0; i < n; ++i) x1[i] = z[i] / (1.0 + bv * a[i] + b2 * c[i]);
    vfw = bv;
    lfw = b2;
    return true;
  }
  // Two phases, liquid 1 and the one of the ratios r, the third incipient
  // (by its ratios q): its fraction, and ln sum q x1 the other's.
  auto twoPhases = [&](const Vector& r, const Vector& q, double& present, double& incipient) {
    const double b = ferrant::WideSplit(z, r, x1);
    if (!(b > 0.0 && b < 1.0)) return false;
    const double sum = weighted(q, x1);
    if (!(sum <= 1.0)) return false;
    present = b;
    incipient = std::log(sum);
    return true;
  };
  // Vapour and liquid 1, liquid 2 incipient; the two liquids, the vapour
  // incipient.
  if (twoPhases(k, l, vfw, lfw) || twoPhases(l, k, lfw, vfw)) return true;
  // The vapour and liquid 2, liquid 1 incipient: the split at the vapour's
  // ratios on liquid 2, K / L; liquid 1 the incipient x2 / L over its sum
  // s = exp(LF2 - LFW), below 1.
  Vector r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = k[i] / l[i];
  {
    Vector x2(n);
    const double b = ferrant::WideSplit(z, r, x2);
    if (b > 0.0 && b < 1.0) {
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) sum += x2[i] / l[i];
      if (sum <= 1.0) {
        for (std::size_t i = 0; i < n; ++i) x1[i] = x2[i] / l[i] / sum;
        vfw = b;
        lfw = (1.0 - b) - std::log(sum);
        return true;
      }
    }
  }
  // Liquid 1 alone.
  const double bubble = weighted(k, z), cloud = weighted(l, z);
  if (bubble <= 1.0 && cloud <= 1.0) {
    x1 = z;
    vfw = std::log(bubble);
    lfw = std::log(cloud);
    return true;
  }
  // The vapour alone, below the dew sums against either liquid, sum z / K
  // and sum z L / K; its wide fraction past 1 by the larger's logarithm.
  double dew = 0.0, dew2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    dew += z[i] / k[i];
    dew2 += z[i] * l[i] / k[i];
  }
  if (dew <= 1.0 && dew2 <= 1.0) {
    for (std::size_t i = 0; i < n; ++i) x1[i] = z[i] / k[i] / dew;
    lfw = std::log(dew2 / dew);
    vfw = 1.0 - std::log(dew) - std::max(0.0, lfw);
    return true;
  }
  // Liquid 2 alone, below its bubble sum sum z K / L: the sum the split of
  // the vapour on liquid 2 above tests, term by term, so that the two
  // regions meet where it is 1.  Rounded apart (z K / L against z (K /
  // L)), the sums left liquid 2 at its own bubble point in neither, an
  // ulp past this one's bound and on that split's bound (its wide fraction
  // exactly 0): the bubbling water-rich liquid of an inlet's isentrope at
  // its vapour pressure had no split there.
  double other = 0.0, bubble2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    other += z[i] / l[i];
    if (z[i] > 0.0) bubble2 += r[i] * z[i];
  }
  if (other <= 1.0 && bubble2 <= 1.0) {
    for (std::size_t i = 0; i < n; ++i) x1[i] = z[i] / l[i] / other;
    vfw = std::log(bubble2);
    lfw = 1.0 - std::log(other);
    return true;
  }
  // The ratios of a binary's three phases in equilibrium (at its
  // heteroazeotrope: each component's K - 1 and L - 1 in one proportion),
  // where the three-phase split is singular, a line of splits from the two
  // liquids with the vapour incipient to the vapour with one liquid
  // incipient: its end with the least vapour, the two liquids and the
  // vapour's wide fraction ln sum K X1 (0 to round-off).  The two liquids
  // of water and toluene at their own three-phase pressure (a relief
  // fit's first point on the inlet's isentrope at its vapour pressure)
  // had no split there, the vapour's sum an ulp past 1.
  if (singular) {
    const double b = ferrant::WideSplit(z, l, x1);
    if (b > 0.0 && b < 1.0) {
      lfw = b;
      vfw = std::log(weighted(k, x1));
      return true;
    }
  }
  return false;
}

// The activities of x at T, false where the package gives none.
bool Activities(const ferrant::PropertyPackage& nrtl, double tC, const Vector& x, Vector& gamma) {
  const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(tC, x);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!g[i].valid || !(g[i].v > 0.0) || !std::isfinite(g[i].v)) return false;
    gamma[i] = g[i].v;
  }
  return true;
}

// The ideal ratios Psat/P at T, false where one is not positive.
bool IdealRatios(const ferrant::PropertyPackage& ideal, double tC, double pBar, const Vector& z, Vector& out) {
  const std::vector<ferrant::Deriv> r = ideal.KValues(tC, pBar, z);
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (!(r[i].v > 0.0) || !std::isfinite(r[i].v)) return false;
    out[i] = r[i].v;
  }
  return true;
}

bool Moved(const Vector& a, const Vector& b, double by = kSettled) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= by)) return true;
  return false;
}

// Successive substitution on the liquids `liquids` (one or two): each
// pass `pass(next)` gives the next liquids from the current ones (from
// their activities), false where there is none; every pass's liquids are
// the current ones from then on.  Whether they settled within kMaxPasses:
// no fraction moved by more than kSettled in a pass, or a pass gave back
// exactly the liquids of the pass before last.  Such a pair of passes
// repeats itself in the round-off of the passes' own arithmetic, which
// further passes cannot settle: a Rachford-Rice root that one pass meets
// exactly (and its search then leaves by bisection, to within the root's
// tolerance of 1e-15) and the next finds by Newton's step moves the
// liquid 2 of water at 3e-3 in toluene, which carries its water from
// liquid 1 by a ratio of several hundred, by some 2e-13, past kSettled,
// and back.
template <class Pass>
bool Settle(std::initializer_list<Vector*> liquids, Pass pass) {
  Vector next[2], before[2];
  std::size_t j = 0;
  for (const Vector* x : liquids) next[j++].resize(x->size());
  for (int k = 0; k < kMaxPasses; ++k) {
    if (!pass(next)) return false;
    bool settled = true, repeated = k > 0;
    j = 0;
    for (Vector* x : liquids) {
      settled = !Moved(next[j], *x) && settled;
      repeated = repeated && next[j] == before[j];
      before[j] = *x;
      x->swap(next[j++]);
    }
    if (settled || repeated) return true;
  }
  return false;
}

// The sum of the fractions' differences.
double Distance(const Vector& a, const Vector& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
  return d;
}

}  // namespace

namespace {
// A split with liquids x1 and x2 to start from, nothing else known yet.
LiquidsSplit StartingSplit(const std::vector<double>& x1, const std::vector<double>& x2, double ideal) {
  const std::size_t n = x1.size();
  LiquidsSplit s;
  s.x1 = x1;
  s.x2 = x2;
  s.y.assign(n, 0.0);
  s.gamma1.assign(n, 1.0);
  s.gamma2.assign(n, 1.0);
  s.ideal.assign(n, ideal);
  return s;
}

// Whether z holds one component only: its liquids are one, whatever the
// pair's split.
bool OneComponent(const Vector& z) {
  return std::count_if(z.begin(), z.end(), [](double zi) { return zi > 0.0; }) == 1;
}

// Successive substitution on the liquids of `s`: at each pass their
// activities, then `pass(l, x1, x2)` the split at the ratios l = γ1/γ2 (x1
// and x2 out; false where there is none).  Whether it settled on two
// liquids apart (not the trivial copy of liquid 1; for a feed of one
// component, `one`, the copy is the answer), with the activities at the
// compositions found.
// A feed of one component settles on that copy with liquid 2's wide
// fraction on its boundary, LFW = 0, where the clip's slope is the
// two-liquid one and every split of the one liquid is an answer (the
// flash's matrix singular).  Its start stands on the one-liquid side
// instead, a tenth inside: from there Newton's iterates approach the
// boundary from that side (the row sum X1 = sum X2 is convex in LFW) and
// the matrix stays regular on the way; the nearer the start, the fewer
// Newton's steps to the boundary.
void OneLiquid(LiquidsSplit& s) {
  s.lfw = -0.1;
  s.lf2 = 0.0;
  s.x2 = s.x1;
}

// Whether the liquids x1 and x2 have the same activities at T (to
// round-off).
bool SameActivities(const ferrant::PropertyPackage& nrtl, double tC, const Vector& x1, const Vector& x2) {
  Vector g1(x1.size()), g2(x2.size());
  if (!Activities(nrtl, tC, x1, g1) || !Activities(nrtl, tC, x2, g2)) return false;
  for (std::size_t i = 0; i < x1.size(); ++i)
    if (!(std::fabs(g1[i] / g2[i] - 1.0) <= 1e-12)) return false;
  return true;
}

// The split of an ideal liquid (the same activities in the pair's
// liquids, apart as they are: benzene and toluene, the light
// hydrocarbons), one whatever its composition: the vapour-liquid split of
// z at the liquid's ratios K = γ1 Psat/P, by successive substitution on
// the liquid, liquid 2 its copy on the one-liquid side (OneLiquid).  The
// three-phase passes cannot settle there: at ratios L = 1 each region's
// test of an incipient liquid 2, sum L X1 <= 1, is decided by round-off,
// and a pass finds no region.  A liquid that is not ideal keeps the
// three-phase passes, whose trivial copy of liquid 1 is no start (the
// types' own, apart, then stand: water with a trace of benzene reaches
// its one liquid as liquid 2 from there).  False where the passes do not
// settle.
bool OneLiquidSplit(const ferrant::PropertyPackage& nrtl, double tC, const Vector& z, LiquidsSplit& s) {
  const std::size_t n = z.size();
  Vector k(n);
  s.x1 = z;
  const bool settled = Settle({&s.x1}, [&](Vector* next) {
    if (!Activities(nrtl, tC, s.x1, s.gamma1)) return false;
    for (std::size_t i = 0; i < n; ++i) k[i] = s.ideal[i] * s.gamma1[i];
    s.vfw = ferrant::WideSplit(z, k, next[0]);
    return std::isfinite(s.vfw);
  });
  if (!settled || !Activities(nrtl, tC, s.x1, s.gamma1)) return false;
  s.gamma2 = s.gamma1;
  s.vf = Clip(s.vfw, 1.0);
  const double toVapour = std::exp(s.vf - s.vfw);
  for (std::size_t i = 0; i < n; ++i) s.y[i] = toVapour * s.ideal[i] * s.gamma1[i] * s.x1[i];
  OneLiquid(s);
  return true;
}

template <class Pass>
bool Substitute(const ferrant::PropertyPackage& nrtl, double tC, LiquidsSplit& s, bool one, Pass pass) {
  const std::size_t n = s.x1.size();
  Vector l(n);
  const bool settled = Settle({&s.x1, &s.x2}, [&](Vector* next) {
    if (!Activities(nrtl, tC, s.x1, s.gamma1) || !Activities(nrtl, tC, s.x2, s.gamma2)) return false;
    for (std::size_t i = 0; i < n; ++i) l[i] = s.gamma1[i] / s.gamma2[i];
    return pass(l, next[0], next[1]);
  });
  return settled && (Distance(s.x1, s.x2) > 1e-6 || one) && std::fabs(Sum(s.x1) - 1.0) < 1e-9 &&
         Activities(nrtl, tC, s.x1, s.gamma1) && Activities(nrtl, tC, s.x2, s.gamma2);
}
}  // namespace

namespace {
// Liquid 2 alone (water with a trace of toluene, below its solubility):
// liquid 2 is z itself and liquid 1 the incipient liquid whose activities
// are liquid 2's, the stationary point of the stability test from the
// pair's liquid 1 (x1 proportional to z γ2(z) / γ1(x1)), by successive
// substitution.  Its sum S = Σ z γ2 / γ1 at or below 1 says liquid 1 does
// not form: LFW = 1 - ln S, at or past 1.  The vapour against liquid 2
// as the flash takes it, VFW = ln S Σ K x1 (K = γ1 Psat/P), liquid 2's
// bubble sum, at or below 0 (a vapour beside liquid 2 gets its start from
// the three-phase passes).  False where the passes do not settle apart
// from z or either sum says another phase.
bool Liquid2AloneSplit(const ferrant::PropertyPackage& nrtl, double tC, const Vector& z, const Vector& x1Start,
                       LiquidsSplit& s) {
  const std::size_t n = z.size();
  s.x2 = z;
  s.x1 = x1Start;
  if (!Activities(nrtl, tC, s.x2, s.gamma2)) return false;
  auto weigh = [&](Vector& x) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += x[i] = z[i] * s.gamma2[i] / s.gamma1[i];
    return sum;
  };
  const bool settled = Settle({&s.x1}, [&](Vector* next) {
    if (!Activities(nrtl, tC, s.x1, s.gamma1)) return false;
    const double sum = weigh(next[0]);
    if (!(sum > 0.0) || !std::isfinite(sum)) return false;
    for (double& x : next[0]) x /= sum;
    return true;
  });
  if (settled && !Moved(s.x1, z, 1e-6)) {
    // The test's only stationary point is the trivial one (a trace far
    // below the solubility: toluene at 1e-6 in water at 25 C): liquid 2
    // is stable and has no incipient liquid 1 apart from it.  The split's
    // answer is then liquid 2 alone with liquid 1 its copy, liquid 1 =
    // liquid 2 = z at LFW = 1, the bound short of which (on the split)
    // every share of the one liquid between the two is an answer.  Its
    // start is that answer, LFW past the bound by the passes' own
    // settling (kSettled), as a vapour's beside liquid 2 is
    // (ThreePhaseSplitOf): the clip's slope there is the bound's, where
    // the matrix is regular (the stability test's at its trivial point),
    // and a holder whose start walk meets its state solves from it
    // without a step.  From a tenth past it Newton's iterates approach
    // the bound with the holder's other unknowns and, still stepping
    // once within rounding of it, cross it onto the split, where the
    // matrix is singular.
    double bubble = 0.0;
    for (std::size_t i = 0; i < n; ++i) bubble += s.ideal[i] * s.gamma2[i] * z[i];
    if (!(bubble <= 1.0)) return false;
    s.x1 = z;
    s.gamma1 = s.gamma2;
    s.lfw = 1.0 + kSettled;
    s.lf2 = 1.0;
    s.vfw = std::log(bubble);
    s.vf = 0.0;
    for (std::size_t i = 0; i < n; ++i) s.y[i] = s.ideal[i] * s.gamma2[i] * z[i] / bubble;
    return true;
  }
  if (!settled || !Activities(nrtl, tC, s.x1, s.gamma1)) return false;
  Vector w(n);
  const double sum = weigh(w);
  double bubble = 0.0;
  for (std::size_t i = 0; i < n; ++i) bubble += s.ideal[i] * s.gamma1[i] * s.x1[i];
  // Liquid 2's bubble sum, sum K x2 / L = S sum K x1.
  bubble *= sum;
  if (!(sum <= 1.0) || !(bubble <= 1.0)) return false;
  s.lfw = 1.0 - std::log(sum);
  s.vfw = std::log(bubble);
  s.vf = Clip(s.vfw, 1.0);
  s.lf2 = Clip(s.lfw, 1.0 - s.vf);
  const double toVapour = std::exp(s.vf - s.vfw + VapourShift(s.lf2, s.lfw));
  for (std::size_t i = 0; i < n; ++i) s.y[i] = toVapour * s.ideal[i] * s.gamma1[i] * s.x1[i];
  return true;
}
}  // namespace

LiquidsSplit ThreePhaseSplitOf(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                               double tC, double pBar, const std::vector<double>& z,
                               const std::vector<double>& x1Start, const std::vector<double>& x2Start) {
  const std::size_t n = z.size();
  LiquidsSplit s = StartingSplit(x1Start, x2Start, 1.0);
  if (!IdealRatios(ideal, tC, pBar, z, s.ideal)) return s;
  Vector k(n);
  const bool one = OneComponent(z);
  // The pair's liquids, apart as they are, at the same activities: the
  // liquid is ideal and one whatever its composition.
  if (!one && SameActivities(nrtl, tC, s.x1, s.x2)) {
    s.ok = OneLiquidSplit(nrtl, tC, z, s);
    return s;
  }
  s.ok = Substitute(nrtl, tC, s, one, [&](const Vector& l, Vector& x1, Vector& x2) {
    for (std::size_t i = 0; i < n; ++i) k[i] = s.ideal[i] * s.gamma1[i];
    if (!SplitAtRatios(z, k, l, x1, s.vfw, s.lfw)) return false;
    s.vf = Clip(s.vfw, 1.0);
    s.lf2 = Clip(s.lfw, 1.0 - s.vf);
    const double toLiquid2 = std::exp(s.lf2 - s.lfw);
    const double toVapour = std::exp(s.vf - s.vfw + VapourShift(s.lf2, s.lfw));
    for (std::size_t i = 0; i < n; ++i) {
      x2[i] = toLiquid2 * l[i] * x1[i];
      s.y[i] = toVapour * k[i] * x1[i];
    }
    return true;
  });
  if (s.ok && one) {
    OneLiquid(s);
    s.vf = Clip(s.vfw, 1.0);
  }
  // From the pair's split the liquids come together: the package holds
  // one liquid there (water in toluene below its solubility, or water
  // beside a component it has no pair with).  Where that liquid is the pair's liquid 1 (the nearer of
  // the two), it is liquid 1 with liquid 2 incipient, as an ideal
  // liquid's; one nearer the water-rich liquid 2 (water with a trace of
  // toluene or benzene) is liquid 2 alone, liquid 1 incipient
  // (Liquid2AloneSplit).  Without that start the types' own stand, from
  // which Newton's method does not reach it.
  //
  // Settled on that copy with vapour, nearer liquid 2, the passes have
  // found the vapour and the water-rich liquid 2 (or the vapour alone)
  // with liquid 1 incipient at liquid 2's composition: the stability test
  // from liquid 2 has no stationary point but the trivial one (water 0.9
  // with benzene at 1 bar and 92 C, its liquid a sixth of benzene's
  // solubility).  The vapour alone stands so, both liquids incipient and
  // one (water 0.9 with benzene at 110 C), and its answer is the copy; a
  // vapour beside liquid 2 has liquid 1 its copy too, at LFW = 1 - VF, and
  // that is its start: the passes' answer itself, with LFW past the bound
  // by the passes' own settling (kSettled) so that the clip's slope there
  // is the bound's, liquid 1 absent, where the matrix is regular (the
  // stability test's at its trivial point), as Liquid2AloneSplit's start
  // is.  From a tenth out the bound moving with VF, Newton's iterates, VF
  // and the liquid converging with LFW, cross it onto the split, where
  // every share of the one liquid between the two is an answer (the
  // matrix singular along them) and the flash refuses the copy by name.
  if (!s.ok && !one && !Moved(s.x1, s.x2, 1e-6) && s.vfw > 0.0 &&
      !(Distance(s.x1, x1Start) < Distance(s.x1, x2Start))) {
    s.ok = true;
    if (s.vf < 1.0) {
      s.lf2 = 1.0 - s.vf;
      s.lfw = s.lf2 + kSettled;
    }
  } else if (!s.ok && !one && !Moved(s.x1, s.x2, 1e-6)) {
    // Nearer liquid 1 (a trace of water far below its solubility in a
    // hydrocarbon's liquid, whose stability test has only the trivial
    // stationary point: water 1e-4 in toluene at 110 C and 5 bar, 1e-5 at
    // 25 C, 1e-4 in benzene at 70 C) the answer is liquid 2 the incipient
    // copy of liquid 1 on the bound LFW = 0, and that is the start, LFW
    // past the bound by the passes' own settling (kSettled), as
    // Liquid2AloneSplit starts its mirror: there liquid 2's share is held
    // at 0 ("liquid 2 stands", ClippedLiquid2), and the rows are met.  A
    // tenth inside, as OneLiquid starts the liquid that is one whatever
    // its split, the distribution X2 = exp(LF2 - LFW) KLL X1 stood exp(0.1)
    // - 1 = 0.105 off at the hydrocarbon, the flash alone took 3
    // iterations to its bound, and a relief fit whose refusal reads the
    // inlet's flash of that liquid (Simpson's and Diener's with water 1e-4
    // in toluene at 110 C) waited 50 for it, where from the bound it is
    // refused before Newton's first step.  On the bound with liquid 2's
    // share held at the law below it (1e-20 LFW) a relief block's outlet
    // of C1 to C6 with water 1e-3 from 40 bar at a vapour fraction of 0.1
    // (its flash by its enthalpy) ended with LFW within rounding of 0 and
    // that share, 1e-20 of the rounding, asked to move by more than its
    // value, refused after 7 iterations (Simpson) and 14 (Diener); held at
    // 0 those outlets solve in 1 (they took 4 and 13 from the tenth).
    if (Distance(s.x1, x1Start) < Distance(s.x1, x2Start)) {
      s.ok = OneLiquidSplit(nrtl, tC, z, s);
      s.lfw = -kSettled;
    } else
      s.ok = Liquid2AloneSplit(nrtl, tC, z, x1Start, s);
  }
  return s;
}

LiquidsSplit LiquidLiquidSplitOf(const ferrant::PropertyPackage& nrtl, double tC, const std::vector<double>& z,
                                 const std::vector<double>& x1Start, const std::vector<double>& x2Start) {
  const std::size_t n = z.size();
  LiquidsSplit s = StartingSplit(x1Start, x2Start, 0.0);
  const bool one = OneComponent(z);
  s.ok = Substitute(nrtl, tC, s, one, [&](const Vector& l, Vector& x1, Vector& x2) {
    s.lfw = ferrant::WideSplit(z, l, x1);
    if (!std::isfinite(s.lfw)) return false;
    s.lf2 = Clip(s.lfw, 1.0);
    const double toLiquid2 = std::exp(s.lf2 - s.lfw);
    for (std::size_t i = 0; i < n; ++i) x2[i] = toLiquid2 * l[i] * x1[i];
    return true;
  });
  if (s.ok && one) OneLiquid(s);
  return s;
}

int LiquidsFormed(const std::vector<std::string>& names, double tC, const std::vector<double>& z) {
  std::vector<const ferrant::ComponentData*> comps;
  for (const std::string& c : names) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c.c_str());
    if (d == nullptr) return 0;
    comps.push_back(d);
  }
  LiquidLiquidStart pair(names.size());
  StartingLiquidLiquid(names, tC, {}, pair);
  const ferrant::PropertyPackage nrtl(comps, ferrant::LiquidModel::kNrtl);
  const LiquidsSplit s = LiquidLiquidSplitOf(nrtl, tC, z, pair.x1, pair.x2);
  if (s.ok) return s.lfw > 0.0 && s.lfw < 1.0 ? 2 : 1;
  return Moved(s.x1, s.x2, 1e-6) ? 0 : 1;
}

LiquidsSplit FreeWaterSplitOf(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                              double tC, double pBar, const std::vector<double>& z, std::size_t w,
                              const std::vector<double>& x1Start) {
  const std::size_t n = z.size();
  LiquidsSplit s;
  s.x1 = x1Start;
  s.x2.assign(n, 0.0);
  s.x2[w] = 1.0;
  s.y.assign(n, 0.0);
  s.gamma1.assign(n, 1.0);
  s.ideal.assign(n, 1.0);
  if (!IdealRatios(ideal, tC, pBar, z, s.ideal)) return s;
  Vector k(n);
  // The hydrocarbons' share of the feed, and their composition.
  const double hydrocarbons = 1.0 - z[w];
  const bool settled = Settle({&s.x1}, [&](Vector* next) {
    Vector& x1 = next[0];
    if (!Activities(nrtl, tC, s.x1, s.gamma1)) return false;
    for (std::size_t i = 0; i < n; ++i) k[i] = s.ideal[i] * s.gamma1[i];
    const double saturated = 1.0 / s.gamma1[w];  // liquid 1's water beside free water
    bool found = false;
    // The vapour, liquid 1 and free water: with x1w = 1/γ1w, the vapour's
    // fraction B solves sum z a / (H + B a) = 0 over the hydrocarbons
    // (a = c K - d, c and d their shares of liquid 1 and the vapour), and
    // liquid 1's is A = (H - B d) / c.
    if (hydrocarbons > 0.0 && saturated < 1.0) {
      const double c = 1.0 - saturated, d = 1.0 - k[w] * saturated;
      Vector zh(n, 0.0), a(n, 0.0);
      for (std::size_t i = 0; i < n; ++i)
        if (i != w) {
          zh[i] = z[i] / hydrocarbons;
          a[i] = (c * k[i] - d) / hydrocarbons;
        }
      const double b = ferrant::RachfordRiceRoot(zh, a);
      const double liquid = (hydrocarbons - b * d) / c, free = 1.0 - liquid - b;
      if (b > 0.0 && liquid > 0.0 && free > 0.0 && free < 1.0) {
        for (std::size_t i = 0; i < n; ++i) x1[i] = i == w ? saturated : z[i] / (liquid + b * k[i]);
        s.vfw = b;
        s.lfw = free;
        found = true;
      }
    }
    // Liquid 1 and free water, the vapour incipient.
    if (!found && hydrocarbons > 0.0 && saturated < 1.0 && hydrocarbons < 1.0 - saturated) {
      const double liquid = hydrocarbons / (1.0 - saturated);
      for (std::size_t i = 0; i < n; ++i) x1[i] = i == w ? saturated : z[i] / liquid;
      double bubble = 0.0;
      for (std::size_t i = 0; i < n; ++i) bubble += k[i] * x1[i];
      if (bubble <= 1.0) {
        s.vfw = std::log(bubble);
        s.lfw = 1.0 - liquid;
        found = true;
      }
    }
    // The vapour and liquid 1, free water incipient.
    if (!found) {
      const double v = ferrant::WideSplit(z, k, x1);
      if (v > 0.0 && v < 1.0) {
        const double activity = s.gamma1[w] * x1[w];
        if (activity <= 1.0) {
          s.vfw = v;
          s.lfw = std::log(activity);
          found = true;
        }
      }
    }
    // Liquid 1 alone.
    if (!found) {
      double bubble = 0.0;
      for (std::size_t i = 0; i < n; ++i) bubble += k[i] * z[i];
      const double activity = s.gamma1[w] * z[w];
      if (bubble <= 1.0 && activity <= 1.0) {
        x1 = z;
        s.vfw = std::log(bubble);
        s.lfw = std::log(activity);
        found = true;
      }
    }
    // The vapour and free water, liquid 1 incipient: the vapour carries
    // the water at its vapour pressure.
    if (!found && s.ideal[w] < 1.0 && hydrocarbons < 1.0 - s.ideal[w]) {
      const double vapour = hydrocarbons / (1.0 - s.ideal[w]);
      double factor = 0.0;  // exp(VF - VFW) = sum y/K
      Vector y(n);
      for (std::size_t i = 0; i < n; ++i) {
        y[i] = i == w ? s.ideal[w] : z[i] / vapour;
        factor += y[i] / k[i];
      }
      if (factor < 1.0) {
        for (std::size_t i = 0; i < n; ++i) x1[i] = y[i] / k[i] / factor;
        s.vfw = vapour - std::log(factor);
        s.lfw = 1.0 - vapour;
        found = true;
      }
    }
    // The vapour alone.
    if (!found) {
      double dew = 0.0;
      for (std::size_t i = 0; i < n; ++i) dew += z[i] / k[i];
      if (dew <= 1.0) {
        for (std::size_t i = 0; i < n; ++i) x1[i] = z[i] / k[i] / dew;
        s.vfw = 1.0 - std::log(dew);
        s.lfw = std::log(s.gamma1[w] * x1[w]) - (s.vfw - 1.0);
        found = s.lfw <= 0.0;
      }
    }
    if (!found) return false;
    s.lf2 = Clip(s.lfw, 1.0);
    s.vf = Clip(s.vfw, 1.0 - s.lf2);
    const double toVapour = std::exp(s.vf - s.vfw);
    for (std::size_t i = 0; i < n; ++i) s.y[i] = toVapour * k[i] * x1[i];
    return true;
  });
  s.ok = settled && std::fabs(Sum(s.x1) - 1.0) < 1e-9 && Activities(nrtl, tC, s.x1, s.gamma1);
  return s;
}

double SplitEnthalpy(const ferrant::PropertyPackage& ideal, double tC, const LiquidsSplit& s) {
  return (1.0 - s.vf - s.lf2) * ideal.LiquidEnthalpy(tC, s.x1).v + s.lf2 * ideal.LiquidEnthalpy(tC, s.x2).v +
         s.vf * ideal.VapourEnthalpy(tC, s.y).v;
}

double SplitEntropy(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage&, double tC,
                    double pBar, const LiquidsSplit& s) {
  return (1.0 - s.vf - s.lf2) * nrtl.LiquidEntropy(tC, s.x1).v + s.lf2 * nrtl.LiquidEntropy(tC, s.x2).v +
         s.vf * nrtl.VapourEntropy(tC, pBar, s.y).v;
}

LiquidsSplit SplitWithin(const LiquidsSplit& lo, const LiquidsSplit& hi, double w) {
  if (w <= 0.0) return lo;
  if (w >= 1.0) return hi;
  LiquidsSplit out = lo;
  auto mix = [w](double a, double b) { return (1.0 - w) * a + w * b; };
  out.vf = mix(lo.vf, hi.vf);
  out.lf2 = mix(lo.lf2, hi.lf2);
  // Inside the jump every phase that stands on either side stands: its
  // wide fraction is the clipped one.  A liquid 2 on neither side (one
  // component boiling, or an ideal liquid) stays incipient on the
  // one-liquid side its splits give (OneLiquid): at the boundary, LFW =
  // 0, every share of the one liquid between the two is an answer.
  //
  // A liquid 1 absent on both sides beside liquid 2 stays absent: liquid
  // 2's wide fraction past its bound 1 - VF by the sides' mixed distance
  // past theirs.  The enthalpy's test takes a steep rise for a jump there
  // too (water with a thousandth of toluene boiling at 1 atm, whose
  // vapour's share rises by some 3e-5 over the 2e-6 K); on the bound
  // itself, LFW = LF2, the clip's tie gives LF2 the slope of LFW, and with
  // liquid 1 the copy of liquid 2 every share of the one liquid between
  // the two solves the rows there (the matrix singular along LF1 = -LF2 =
  // -LFW).
  out.vfw = out.vf;
  auto liquid1Absent = [](const LiquidsSplit& s) { return s.lf2 > 0.0 && s.lfw > s.lf2; };
  if (liquid1Absent(lo) && liquid1Absent(hi))
    out.lfw = out.lf2 + mix(lo.lfw - lo.lf2, hi.lfw - hi.lf2);
  else
    out.lfw = lo.lf2 > 0.0 || hi.lf2 > 0.0 ? out.lf2 : mix(lo.lfw, hi.lfw);
  for (std::size_t i = 0; i < out.x1.size(); ++i) {
    out.x1[i] = mix(lo.x1[i], hi.x1[i]);
    out.x2[i] = mix(lo.x2[i], hi.x2[i]);
    out.y[i] = mix(lo.y[i], hi.y[i]);
  }
  return out;
}

LiquidWaterSplit LiquidWaterSplitOf(const ferrant::PropertyPackage& nrtl, double tC, const std::vector<double>& z,
                                    std::size_t w, const std::vector<double>& x1Start) {
  const std::size_t n = z.size();
  LiquidWaterSplit s;
  s.x1 = x1Start;
  s.x2.assign(n, 0.0);
  s.x2[w] = 1.0;
  const double hydrocarbons = 1.0 - z[w];
  s.ok = Settle({&s.x1}, [&](Vector* next) {
    Vector& x1 = next[0];
    const std::vector<ferrant::Deriv> gamma = nrtl.ActivityCoefficients(tC, s.x1);
    if (gamma.size() != n || !(gamma[w].v > 0.0) || !std::isfinite(gamma[w].v)) return false;
    const double saturated = std::min(1.0, 1.0 / gamma[w].v);
    if (hydrocarbons > 0.0 && saturated < 1.0 && hydrocarbons < 1.0 - saturated) {
      // Free water: liquid 1 holds the hydrocarbons and water to its
      // solubility.
      const double liquid = hydrocarbons / (1.0 - saturated);
      for (std::size_t i = 0; i < n; ++i) x1[i] = i == w ? saturated : z[i] / liquid;
      s.lf2 = 1.0 - liquid;
      s.lfw = s.lf2;
    } else {
      // One liquid: the free water incipient, its wide fraction where
      // X2(w) exp(LFW) = γ1w X1(w) holds with X2(w) = 1.
      x1 = z;
      s.lf2 = 0.0;
      s.lfw = std::log(std::max(gamma[w].v * z[w], 1e-300));
    }
    return true;
  });
  return s;
}

// --- the kept splits (KeptSplit) ---------------------------------------------------------------

namespace {

struct KeptSplitEntry {
  bool kept = false;
  SplitChoice choice;
  std::vector<std::string> names;
  std::vector<const ferrant::ComponentData*> comps;
  std::vector<double> z;
  double p = 0.0, t = 0.0;
  LiquidsSplit split;
};

// One split to a slot, the slot by the ask's hash; a later split of the
// same slot takes its place.  4,096 slots answer 64 to 90 % of the asks
// in the test programs that ask most (the pipes', machines', columns' and
// reactors', a few hundred thousand asks a process; 30 to 50 % where a
// process asks a few thousand), against some 60 to 83 % with 1,024 and
// 68 to 95 % with 65,536; they hold some 3 MB when every slot is taken,
// the table made at the first split kept.
constexpr int kSlotBits = 12;

struct KeptSplits {
  std::mutex lock;
  std::vector<KeptSplitEntry> slots;
};

KeptSplits& TheKeptSplits() {
  static KeptSplits kept;
  return kept;
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The next word folded into the hash so far (as Boost's hash_combine
// folds it), then splitmix64's finaliser.
std::uint64_t Mixed(std::uint64_t h, std::uint64_t word) {
  std::uint64_t x = h ^ (word + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::size_t SlotOf(const SplitChoice& choice, const GivenState& state, double t) {
  std::uint64_t h = Mixed(choice.freeWater ? choice.water + 1 : 0, choice.keys.size());
  for (const ferrant::ComponentData* c : state.comps) h = Mixed(h, reinterpret_cast<std::uintptr_t>(c));
  for (const std::string& name : state.names) h = Mixed(h, std::hash<std::string>{}(name));
  for (const std::string& key : choice.keys) h = Mixed(h, std::hash<std::string>{}(key));
  for (double z : state.z) h = Mixed(h, Bits(z));
  h = Mixed(Mixed(h, Bits(state.p)), Bits(t));
  return static_cast<std::size_t>(h >> (64 - kSlotBits));
}

bool Holds(const KeptSplitEntry& e, const SplitChoice& choice, const GivenState& state, double t) {
  if (!e.kept || Bits(e.t) != Bits(t) || Bits(e.p) != Bits(state.p) || e.z.size() != state.z.size()) return false;
  for (std::size_t i = 0; i < e.z.size(); ++i)
    if (Bits(e.z[i]) != Bits(state.z[i])) return false;
  return e.comps == state.comps && e.names == state.names && e.choice == choice;
}

}  // namespace

bool FindKeptSplit(const SplitChoice& choice, const GivenState& state, double t, LiquidsSplit& out) {
  const std::size_t slot = SlotOf(choice, state, t);
  KeptSplits& kept = TheKeptSplits();
  const std::lock_guard<std::mutex> held(kept.lock);
  if (kept.slots.empty() || !Holds(kept.slots[slot], choice, state, t)) return false;
  out = kept.slots[slot].split;
  return true;
}

void KeepSplit(const SplitChoice& choice, const GivenState& state, double t, const LiquidsSplit& split) {
  try {
    // Made whole before the table is touched: a copy that runs out of
    // memory leaves the slot as it was.
    KeptSplitEntry e{true, choice, state.names, state.comps, state.z, state.p, t, split};
    const std::size_t slot = SlotOf(choice, state, t);
    KeptSplits& kept = TheKeptSplits();
    const std::lock_guard<std::mutex> held(kept.lock);
    if (kept.slots.empty()) kept.slots.resize(std::size_t{1} << kSlotBits);
    kept.slots[slot] = std::move(e);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace ferrant_detail
