// The test's own flash of a liquid with a trace it barely dissolves and
// each relief flow method's flux for it by hand, shared by the relief
// block's rows and the methods' own.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/relief/psv_base_grid.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/holder_fluids.h"

namespace relief_trace {

// The valve of 100 kmol/h (the block's 0.125 m throat, inlet and outlet
// pipes; the Diener method's 10 cm2 and Kv 40 m3/h), its diameters with
// the root of the flow, its area and Kv with the flow.
struct Valve {
  double d, a0, kv;
};
inline Valve ScaledTo(double flow) {
  const double s = flow / 100.0;
  return {0.125 * std::sqrt(s), 1e-3 * s, 40.0 * s};
}

// A liquid through the Diener method, unflashed down to the outlet: the
// orifice's flux `orifice` (sqrt(2 rho dP), no approach factor) through
// the valve's form resistance ZETA = (A0 / KV)^2 / C_DIENER at the area
// ratio 1 the method's integration gives, G = orifice / sqrt(1 + ZETA),
// the valve of 100 kmol/h and the block's C_DIENER 3.858e-10.  The
// method's void fractions hold EPS = 1e-5 beside the liquid's, and the
// outlet's liquid, throttled, stands a few hundredths of a kelvin warmer
// than the throat's: within 1e-5 of it.
inline double DienerLiquid(double orifice) {
  const Valve v = ScaledTo(100.0);
  const double zeta = (v.a0 / v.kv) * (v.a0 / v.kv) / 3.858e-10;
  return orifice / std::sqrt(1.0 + zeta);
}

// The test's own flash of a carrier with a trace of a liquid it barely
// dissolves (toluene in water, water in toluene or n-hexane): the one
// carrier-rich liquid, and the vapour it boils off below its bubble
// pressure, by the package's vapour pressures and activities (NRTL under
// "Vapor-Liquid-Liquid", Raoult's ideal liquid under "Vapor-Liquid");
// the trace stays below its solubility, so no second liquid forms.  Over
// any list of components alike (vapour beside the one liquid of light
// hydrocarbons with water), with the stability test that tells whether a
// second liquid would form.
class TraceLiquid {
 public:
  TraceLiquid(const char* carrier, const char* trace, double share, bool twoLiquids)
      : TraceLiquid({carrier, trace}, {1.0 - share, share}, twoLiquids) {}
  // Any list of components beside one liquid (light hydrocarbons with
  // water): the same flash over all of them.
  TraceLiquid(std::vector<const char*> names, std::vector<double> z, bool twoLiquids)
      : m_names(std::move(names)),
        m_z(std::move(z)),
        m_ideal(Data(m_names)),
        m_nrtl(Data(m_names), ferrant::LiquidModel::kNrtl),
        m_twoLiquids(twoLiquids) {}
  const std::vector<double>& z() const { return m_z; }
  std::vector<const char*> names() const { return m_names; }
  std::size_t size() const { return m_z.size(); }
  const ferrant::PropertyPackage& package() const { return m_ideal; }
  std::vector<double> gamma(double t, const std::vector<double>& x) const {
    std::vector<double> out(size(), 1.0);
    if (!m_twoLiquids) return out;
    const std::vector<ferrant::Deriv> g = m_nrtl.ActivityCoefficients(t, x);
    for (std::size_t i = 0; i < size(); ++i) out[i] = g[i].v;
    return out;
  }
  double psat(int i, double t) const { return holder_fluids::Psat(m_names[i], t); }
  // The pressure at which the liquid boils at T.
  double bubble(double t) const {
    const std::vector<double> g = gamma(t, m_z);
    double sum = 0.0;
    for (std::size_t i = 0; i < size(); ++i) sum += g[i] * m_z[i] * psat(static_cast<int>(i), t);
    return sum;
  }
  // A liquid's molar entropy at T (with its excess under two liquids).
  double liquidEntropy(double t, const std::vector<double>& x) const {
    return (m_twoLiquids ? m_nrtl : m_ideal).LiquidEntropy(t, x).v;
  }
  // The liquid's mass density at T (the package's, whatever the
  // activities).
  double liquidDensity(double t) const { return m_ideal.LiquidMassDensity(t, m_z).v; }
  struct State {
    double t, vf;
    std::vector<double> x, y;
    double s, massVolume, h;
  };
  // The equilibrium at T and P: the liquid alone at or above its bubble
  // pressure, else the vapour's share by Rachford-Rice at the ratios of
  // the liquid's activities, by substitution on the liquid.
  State at(double t, double p) const {
    State st{t, 0.0, m_z, m_z, 0.0, 0.0, 0.0};
    if (bubble(t) > p) {
      std::vector<double> a(size());
      for (int k = 0; k < 500; ++k) {
        const std::vector<double> g = gamma(t, st.x);
        for (std::size_t i = 0; i < size(); ++i) a[i] = g[i] * psat(static_cast<int>(i), t) / p - 1.0;
        // Every ratio above 1 (no root): the vapour alone.
        st.vf = ferrant::RachfordRiceRoot(m_z, a);
        if (std::isnan(st.vf) || st.vf > 1.0) st.vf = 1.0;
        double moved = 0.0;
        for (std::size_t i = 0; i < size(); ++i) {
          const double x = m_z[i] / (1.0 + st.vf * a[i]);
          moved += std::fabs(x - st.x[i]);
          st.x[i] = x;
          st.y[i] = (1.0 + a[i]) * x;
        }
        if (moved < 1e-15) break;
      }
    } else {
      const std::vector<double> g = gamma(t, m_z);
      for (std::size_t i = 0; i < size(); ++i) st.y[i] = g[i] * m_z[i] * psat(static_cast<int>(i), t) / bubble(t);
    }
    const ferrant::PropertyPackage& liquid = m_twoLiquids ? m_nrtl : m_ideal;
    const double mw = m_ideal.MolarWeight(m_z).v;
    st.s = (1.0 - st.vf) * liquid.LiquidEntropy(t, st.x).v;
    st.h = (1.0 - st.vf) * liquid.LiquidEnthalpy(t, st.x).v;
    st.massVolume = (1.0 - st.vf) / m_ideal.LiquidMolarDensity(t, st.x).v / mw;
    if (st.vf > 0.0) {
      st.s += st.vf * m_ideal.VapourEntropy(t, p, st.y).v;
      st.h += st.vf * m_ideal.VapourEnthalpy(t, st.y).v;
      st.massVolume += st.vf / m_ideal.VapourMolarDensity(t, p, st.y).v / mw;
    }
    return st;
  }
  // The state at P holding the vapour's share vf.
  State withVapour(double vf, double p) const { return where(&State::vf, vf, p); }
  // Whether the state at P holds one liquid: the stability test of a
  // trial liquid W started nearly pure in each component in turn, W(i) ∝
  // f(i) / (γ(W) Psat(i)) by substitution at the state's fugacities f(i) =
  // γ(x) x(i) Psat(i), settles on a sum at or below 1 (none forms) for
  // every start.
  bool oneLiquid(const State& st) const {
    std::vector<double> f(size());
    const std::vector<double> gx = gamma(st.t, st.x);
    for (std::size_t i = 0; i < size(); ++i) f[i] = gx[i] * st.x[i] * psat(static_cast<int>(i), st.t);
    for (std::size_t j = 0; j < size(); ++j) {
      std::vector<double> w(size(), 1e-3);
      w[j] = 1.0 - 1e-3 * static_cast<double>(size() - 1);
      double sum = 1.0;
      for (int k = 0; k < 2000; ++k) {
        const std::vector<double> gw = gamma(st.t, w);
        sum = 0.0;
        for (std::size_t i = 0; i < size(); ++i) sum += w[i] = f[i] / (gw[i] * psat(static_cast<int>(i), st.t));
        for (double& v : w) v /= sum;
      }
      if (sum > 1.0 + 1e-6) return false;
    }
    return true;
  }
  // The state of entropy s at P.
  State isentrope(double s, double p) const { return where(&State::s, s, p); }
  // The state of enthalpy h at P (a throttled liquid).
  State isenthalp(double h, double p) const { return where(&State::h, h, p); }

 private:
  // The state at P whose `rising` member (each rises with T) is `target`,
  // by bisection in T between -50 and 300 C.
  State where(double State::*rising, double target, double p) const {
    double lo = -50.0, hi = 300.0;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (at(mid, p).*rising < target ? lo : hi) = mid;
    }
    return at(0.5 * (lo + hi), p);
  }
  static std::vector<const ferrant::ComponentData*> Data(const std::vector<const char*>& names) {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    return data;
  }
  std::vector<const char*> m_names;
  std::vector<double> m_z;
  ferrant::PropertyPackage m_ideal, m_nrtl;
  bool m_twoLiquids;
};
struct TraceCase {
  double share, t, p;
  bool twoLiquids;
  bool byDifference = false;
  // The carrier; its trace toluene in water, else water.
  const char* carrier = "WATER";
  double trace() const { return byDifference ? 1.0 - (1.0 - share) : share; }
  bool inWater() const { return std::string(carrier) == "WATER"; }
  const char* traced() const { return inWater() ? "TOLUENE" : "WATER"; }
  TraceLiquid liquid() const { return {carrier, traced(), trace(), twoLiquids}; }
};
// The method's inlet omega of a subcooled liquid (the Schmidt-Westphal
// and Leung-Grolmes methods alike, X0 = 0): omega = c_p T P_b (dv /
// dh)^2 / v_l, the liquid's heat capacity per mass, dv and dh the
// vapour's volume and enthalpy above the liquid's per mass, the vapour
// that first forms at the bubble pressure P_b at T the inlet's flash
// hands over (its density at the inlet's pressure).
inline double TraceOmega(const TraceLiquid& w, double t, double p) {
  const ferrant::PropertyPackage& pkg = w.package();
  const TraceLiquid::State in = w.at(t, p);
  const double mwl = pkg.MolarWeight(in.x).v, mwv = pkg.MolarWeight(in.y).v;
  const double vl = 1.0 / (pkg.LiquidMolarDensity(t, in.x).v * mwl), vv = 1.0 / (pkg.VapourMolarDensity(t, p, in.y).v * mwv);
  const double dh = (pkg.VapourEnthalpy(t, in.y).v / mwv - pkg.LiquidEnthalpy(t, in.x).v / mwl) * 1e9;  // J/kg
  const double cp = pkg.LiquidCp(t, in.x).v / mwl * 1e3;                                                 // J/(kg K)
  return cp * (t + 273.15) * w.bubble(t) * 1e5 * std::pow((vv - vl) / dh, 2) / vl;
}
// The method's flux by hand (FLOW_CALC's name), the relative tolerance it
// holds to and what it is.
struct Hand {
  double flux, rel;
  const char* what;
};
inline Hand TraceHand(const std::string& method, const TraceCase& c, double pOut, double areaRatio) {
  const TraceLiquid w = c.liquid();
  const double rho = w.liquidDensity(c.t), pb = w.bubble(c.t);
  const double orifice = std::sqrt(2.0 * rho * (c.p - pOut) * 1e5);
  if (method == "Incompressible Fluid") return Hand{orifice / std::sqrt(1.0 - areaRatio * areaRatio), 1e-6, "the orifice law"};
  if (method == "Henry-Fauske Frozen") return Hand{orifice, 1e-6, "frozen flow of the liquid"};
  if (method == "Compressible Fluid") {
    const double k = w.package().VapourCp(c.t, w.z()).v / w.package().VapourCv(c.t, w.z()).v, eta = pOut / c.p;
    const double etaC = std::pow(2.0 / (k + 1.0), k / (k - 1.0)), at = std::max(eta, etaC);
    const double psi = k / (k - 1.0) * (std::pow(at, 2.0 / k) - std::pow(at, (k + 1.0) / k));
    return Hand{std::sqrt(2.0 * psi * c.p * 1e5 * rho / (1.0 - areaRatio * areaRatio)), 1e-6,
                "the nozzle of the liquid's density"};
  }
  if (method == "Ideal HEM (DIERS)") {
    const TraceLiquid::State in = w.at(c.t, c.p);
    const double v7 = w.isentrope(in.s, 0.7 * c.p).massVolume;
    const double omega = std::max(1e-5, psv_grid::TwoPointOmega(in.massVolume, v7, 0.7));
    const double eta = pOut / c.p;
    // The block holds EPS = 1e-5 beside 1 - ETA_A in the flux's
    // denominator.
    return Hand{psv_grid::OmegaFlux(omega, c.p * 1e5, in.massVolume, eta), 1e-6 + 1e-5 / (1.0 - eta),
                "the omega method on the test's isentrope"};
  }
  if (pb <= pOut) {
    if (method == "Diener") return {DienerLiquid(orifice), 1e-5, "the liquid through the valve's form resistance"};
    return Hand{orifice, 1e-6, "the liquid unflashed down to the exit"};
  }
  // Flashing.  The Diener method is critical while the outlet
  // lies below 2/3 of its critical throat, here the bubble
  // pressure (a subcooled liquid's homogeneous flux is largest
  // where flashing starts): choked there at sqrt(2 rho (P -
  // P_b)).  With the outlet above 2/3 P_b (the liquid at 100 C,
  // bubbling just above the 1 bar product) the flow is
  // sub-critical: the liquid reaches its throat PA unflashed,
  // G^2 v / 2 = P - PA, and the throat recovers to the outlet
  // through the valve's form resistance at the integration's
  // area ratio 1, PA + G^2 (V_VC - V_OUT - ZETA v / 2) = POUT,
  // V_VC the throat liquid's slip volume and V_OUT the throttled
  // outlet's, whose flashed share raises it above the liquid's:
  // G = sqrt((P - POUT) / ((1 + ZETA) v / 2 + V_OUT - V_VC)),
  // the liquid's law through the form resistance where the
  // outlet does not flash.
  // The Simpson HEM and Diener's critical flux: the largest
  // homogeneous flux of the fit's curve through the test's own
  // isentrope at the fit's three points from the bubble pressure
  // down, sqrt(2 rho (P - P_b)) where the volume rises steeply
  // enough there to choke at P_b, else a throat below it (water
  // 1e-3 in n-hexane at 110 C, whose trace flashes off slowly
  // until the n-hexane boils).
  auto hemCritical = [&] {
    const relief_test::FitPressures at = relief_test::FitPoints(c.p, pb, pOut);
    const double s0 = w.at(c.t, c.p).s;
    const double v[3] = {w.isentrope(s0, at.p1).massVolume, w.isentrope(s0, at.p2).massVolume,
                         w.isentrope(s0, at.p3).massVolume};
    const relief_test::FittedCurve curve = relief_test::CurveThrough(at, v);
    return relief_test::HemMaximum(c.p, at.p1, v[0], curve.alpha, curve.beta, pOut).flux;
  };
  if (method == "Diener") {
    if (pOut < 2.0 / 3.0 * pb) return Hand{hemCritical(), 1e-6, "the fitted volume's critical flux"};
    const ferrant::PropertyPackage& pkg = w.package();
    const TraceLiquid::State out = w.isenthalp(w.at(c.t, c.p).h, pOut);
    const double mwv = pkg.MolarWeight(out.y).v, mwl = pkg.MolarWeight(out.x).v;
    const double quality = out.vf * mwv / pkg.MolarWeight(w.z()).v;
    const double rhoL = pkg.LiquidMolarDensity(out.t, out.x).v * mwl;
    const double rhoV = pkg.VapourMolarDensity(out.t, pOut, out.y).v * mwv;
    // The method's slip volume of quality x, its void fraction
    // and both divisors holding EPS = 1e-5.
    const double eps = 1e-5;
    auto slip = [eps](double x, double rl, double rv) {
      const double e = 1.0 - 2.0 * (1.0 - x) * (1.0 - x) /
                                 (1.0 - 2.0 * (x + eps) + std::sqrt(1.0 + 4.0 * x * (1.0 - x) * (rl / rv - 1.0)));
      return x * x / (rv * (e + eps)) + (1.0 - x) * (1.0 - x) / (rl * (1.0 - e + eps));
    };
    const Valve v = ScaledTo(100.0);
    const double zeta = (v.a0 / v.kv) * (v.a0 / v.kv) / 3.858e-10;
    const double span = (1.0 + zeta) / (2.0 * rho) + slip(quality, rhoL, rhoV) - slip(0.0, rho, rhoV);
    return Hand{std::sqrt((c.p - pOut) * 1e5 / span), 1e-5,
                "the liquid's throat recovering to the flashed outlet"};
  }
  // The Simpson HEM: choked at the bubble pressure.  The omega
  // methods: choked there far below the transition 2 omega / (1 +
  // 2 omega), else flashing from eta_s = P_b / P at the low
  // subcooling's critical ratio eta_c, or at the exit's own ratio
  // where that lies above it (sub-critical: the trace under two
  // liquids at 95 and 100 C, eta_c about 0.25 and 0.30 against the
  // exit's 1/3), the omega flux from eta_s to the ratio e,
  // sqrt(2 (1 - eta_s) + 2 (omega eta_s ln(eta_s / e) - (omega - 1)
  // (eta_s - e))) sqrt(P rho) / (omega (eta_s / e - 1) + 1).
  const double omega = TraceOmega(w, c.t, c.p), etaS = pb / c.p, eta = pOut / c.p;
  if (method == "Ideal HEM (Simpson)") return Hand{hemCritical(), 1e-6, "the fitted volume's critical flux"};
  if (etaS < 2.0 * omega / (1.0 + 2.0 * omega))
    return Hand{std::sqrt(2.0 * rho * (c.p - pb) * 1e5), 1e-6, "choked at the bubble pressure"};
  auto flashing = [&](double e) {
    const double bracket = 2.0 * (1.0 - etaS) + 2.0 * (omega * etaS * std::log(etaS / e) - (omega - 1.0) * (etaS - e));
    return std::sqrt(bracket * c.p * 1e5 * rho) / (omega * (etaS / e - 1.0) + 1.0);
  };
  // Leung-Grolmes: the critical ratio in its closed form, eta_s
  // r (1 - sqrt(1 - 1 / (r eta_s))), r = 2 omega / (2 omega - 1),
  // and the flux eta_c sqrt(P rho / (omega eta_s)).
  if (method == "Leung-Grolmes") {
    const double r = 2.0 * omega / (2.0 * omega - 1.0);
    const double etaC = etaS * r * (1.0 - std::sqrt(1.0 - 1.0 / (r * etaS)));
    if (etaC < eta) return Hand{flashing(eta), 1e-6, "the omega method's sub-critical flux"};
    return Hand{etaC * std::sqrt(c.p * 1e5 * rho / (omega * etaS)), 1e-6, "the omega method's critical flux"};
  }
  // Schmidt-Westphal: the root of its critical function.
  auto critical = [&](double e) {
    return (1.0 + omega * omega - 2.0 * omega) * e * e / (2.0 * etaS * omega) - 2.0 * (omega - 1.0) * e +
           omega * etaS * std::log(e / etaS) + 1.5 * omega * etaS - 1.0;
  };
  double lo = 1e-9, hi = etaS;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (critical(mid) < 0.0 ? lo : hi) = mid;
  }
  return {flashing(std::max(0.5 * (lo + hi), eta)), 1e-6, "the omega method's critical or sub-critical flux"};
}

}  // namespace relief_trace
