// Relief-valve routines: the homogeneous-equilibrium mass flux by
// integration of the fitted two-phase specific volume (the Simpson and the
// Diener forms), and the viscosity correction factor.
//
// Pressures in bar, specific volumes in m3/kg, mass fluxes in kg/(m2·s).
// The fit of the calling models gives the specific volume along the
// isentropic expansion as
//   v(p) = V_A·(1 + α·((P1/p)^β − 1))  below the flashing pressure P1,
//   v(p) = V_A                          above it (the liquid is incompressible),
// and the flux to a throat pressure pt is
//   G(pt)² = 2·1e5·∫[pt, P] v dp / v(pt)².
// None of these routines returns derivatives: the procedure template forms
// them by finite differences, so every result here is smooth in the
// inputs far below that step.  No input is ever written back.
#include <algorithm>
#include <cmath>

#include "platform/routines/routine_support.h"

namespace {

constexpr double kPaPerBar = 1e5;
constexpr double kMinPressure = 1e-8;  // bar; the integration runs in ln p
constexpr double kMinVolume = 1e-9;    // m3/kg

// Simpson's rule needs an even number of intervals; the count is a fixed
// input of the models (40 by default), bounded here to keep a call cheap.
int IntervalCount(double requested) {
  if (!(requested >= 2.0)) return 2;
  if (requested > 2000.0) return 2000;
  return 2 * static_cast<int>(std::lround(requested / 2.0));
}

class ExpansionPath {
 public:
  ExpansionPath(double inlet, double flashing, double volume, double alpha, double beta,
                double points)
      : m_p(inlet),
        m_p1(std::max(flashing, kMinPressure)),
        m_va(std::max(volume, kMinVolume)),
        m_alpha(alpha),
        m_beta(beta),
        m_n(IntervalCount(points)),
        m_top(std::max(std::min(m_p, m_p1), kMinPressure)) {}

  // The fitted specific volume and its slope dv/dp, floored where a
  // non-physical fit would reach v ≤ 0.
  double FitVolume(double p, double* slope) const {
    const double r = std::pow(m_p1 / p, m_beta);
    const double v = m_va * (1.0 + m_alpha * (r - 1.0));
    if (v <= kMinVolume) {
      *slope = 0.0;
      return kMinVolume;
    }
    *slope = -m_va * m_alpha * m_beta * r / p;
    return v;
  }

  // The specific volume along the path: the fit below P1 only.
  double Volume(double p, double* slope) const {
    if (p < m_p1) return FitVolume(p, slope);
    *slope = 0.0;
    return m_va;
  }

  // I(pt) = ∫[pt, P] v dp and its slope dI/dpt.  The constant-volume part
  // above the flashing pressure is exact; the flashing part runs Simpson's
  // rule over ln p (v·p varies slowly there) on nodes that move with pt,
  // and the slope is that of the very sum, so the located maximum is the
  // maximum of the computed flux.
  double Integral(double pt, double* slope) const {
    if (pt >= m_top) {  // all liquid (or reverse flow above the inlet)
      *slope = -m_va;
      return m_va * (m_p - pt);
    }
    const double a = std::log(pt), b = std::log(m_top);
    const double h = (b - a) / m_n;
    double sum = 0.0, dSum = 0.0;
    for (int k = 0; k <= m_n; ++k) {
      const double weight = (k == 0 || k == m_n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
      const double p = std::exp(a + k * h);
      double dv;
      const double v = FitVolume(p, &dv);    // every node lies at or below P1
      const double phi = p * v;              // the integrand in ln p
      const double dPhi = p * (v + p * dv);  // its derivative in ln p
      sum += weight * phi;
      dSum += weight * (-phi / m_n + h * dPhi * (1.0 - static_cast<double>(k) / m_n));
    }
    *slope = dSum / 3.0 / pt;
    return m_va * (m_p - m_top) + h * sum / 3.0;
  }

  // The flux to throat pressure pt; a throat above the inlet gives a
  // reverse (negative) flux rather than no value.
  double Flux(double pt) const {
    double dI;
    const double i = Integral(pt, &dI);
    double dv;
    return std::copysign(std::sqrt(2.0 * kPaPerBar * std::fabs(i)), i) / Volume(pt, &dv);
  }

  // The sign of dG²/dpt, (dI/dpt)·v − 2·I·dv/dpt, since v > 0.
  double Slope(double pt) const {
    double dI, dv;
    const double i = Integral(pt, &dI);
    const double v = Volume(pt, &dv);
    return dI * v - 2.0 * i * dv;
  }

  // The same as pt approaches the start of flashing from below, where
  // dI/dpt = −v and I is the liquid part alone.
  double SlopeBelowTop() const {
    double dv;
    const double v = FitVolume(m_top, &dv);
    return -v * v - 2.0 * m_va * (m_p - m_top) * dv;
  }

  struct Throat {
    double flux, pressure;
    bool critical;
  };

  // The largest flux over throat pressures from the outlet pressure up to
  // the inlet.  G² grows linearly as pt falls through the liquid region;
  // below the flashing pressure it peaks where its slope vanishes.  That
  // root is bracketed and bisected to the last bit, never taken from a
  // grid.  A peak at the flashing pressure itself (a strongly subcooled
  // inlet) or inside the flashing range is critical flow; otherwise the
  // flux is the one at the outlet pressure.
  Throat Critical(double outlet) const {
    const double low = std::max(outlet, kMinPressure);
    if (low >= m_top) return {Flux(low), low, false};
    if (SlopeBelowTop() >= 0.0) return {Flux(m_top), m_top, true};
    if (Slope(low) < 0.0) return {Flux(low), low, false};
    double lo = low, hi = m_top;  // Slope(lo) ≥ 0 > Slope(hi)
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      if (mid <= lo || mid >= hi) break;
      (Slope(mid) >= 0.0 ? lo : hi) = mid;
    }
    return {Flux(hi), hi, hi > outlet};
  }

 private:
  double m_p, m_p1, m_va, m_alpha, m_beta;
  int m_n;
  double m_top;  // where flashing starts along the path: min(P, P1)
};

}  // namespace

// P, P1, POUT, V_A, SIM_ALPHA, SIM_BETA, INTEGRATION_POINTS
//   -> FLUX, PVC, CRITICAL_FLOW.
VR_ROUTINE(KR55IF_psimpint) {
  routines::Args a = VR_ROUTINE_ARGS;
  const ExpansionPath path(a.Real(0), a.Real(1), a.Real(3), a.Real(4), a.Real(5), a.Real(6));
  const ExpansionPath::Throat t = path.Critical(a.Real(2));
  a.Out(0) = t.flux;
  a.Out(1) = t.pressure;
  a.Out(2) = t.critical ? 1.0 : 0.0;
  a.Succeed();
}

// P, PSAT, POUT or PA, V_A, SIM_ALPHA, SIM_BETA, A0, C_DIENER, KV, mode,
// INTEGRATION_POINTS -> flux, throat pressure, area ratio.  Flashing starts
// at the saturation pressure.  Mode 1 (critical): the largest flux down to
// POUT and the pressure where it occurs.  Mode 0 (throat): the flux to the
// given throat pressure PA.  The area ratio is 1 in both modes: the
// models' recovery and form-resistance terms are then regular.
VR_ROUTINE(KR55IF_pdienerint) {
  routines::Args a = VR_ROUTINE_ARGS;
  const ExpansionPath path(a.Real(0), a.Real(1), a.Real(3), a.Real(4), a.Real(5), a.Real(10));
  const double pressure = a.Real(2);
  if (a.Real(9) > 0.5) {
    const ExpansionPath::Throat t = path.Critical(pressure);
    a.Out(0) = t.flux;
    a.Out(1) = t.pressure;
  } else {
    a.Out(0) = path.Flux(std::max(pressure, kMinPressure));
    a.Out(1) = pressure;
  }
  a.Out(2) = 1.0;
  a.Succeed();
}

// Relief-valve viscosity correction factor for the Reynolds number (API):
//   KV = 1 / (0.9935 + 2.878·Re^-0.5 + 342.75·Re^-1.5),
// on |Re| (a reverse flow is corrected alike) and at most 1, since it is a
// fraction of the uncorrected flow.
VR_ROUTINE(KR55IF_spvisccorr) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double re = std::max(std::fabs(a.Real(0)), 1e-12);
  const double kv = 1.0 / (0.9935 + 2.878 / std::sqrt(re) + 342.75 / (re * std::sqrt(re)));
  a.Out(0) = std::min(kv, 1.0);
  a.Succeed();
}
