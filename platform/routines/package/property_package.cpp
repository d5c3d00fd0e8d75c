// The ideal property package: pure-component functions with their
// temperature derivatives, and the mixing rules on top of them.
#include "platform/routines/package/property_package.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace ferrant {
namespace {

constexpr double kKelvin = 273.15;
constexpr double kLogFloor = 1e-300;

// NRTL binaries, τ_ij = a + b/T(K), G_ij = exp(−α τ_ij), α = 0.2.
// b was fitted (a = 0) so that the model reproduces the mutual solubilities
// at 25 °C from the solubility handbooks: benzene in water x = 4.1e-4,
// water in benzene x = 2.7e-3; toluene in water x = 1.02e-4, water in
// toluene x = 1.7e-3; n-pentane in water x = 9.5e-6, water in n-pentane
// x = 4.8e-4; n-hexane in water x = 2.0e-6, water in n-hexane x = 4.8e-4;
// n-heptane in water x = 4.0e-7, water in n-heptane x = 5.0e-4. Propane
// and n-butane, gases at 1 atm, dissolve in water to 62.4 and 61.4 mg/kg at
// 25 °C under 1 atm of the gas (McAuliffe, x = 2.55e-5 and 1.90e-5); beside
// their own liquid the gas stands at its vapour pressure, so by Henry's law
// these scale by the package's vapour pressure at 25 °C over 1.01325 bar
// (9.541 bar for propane, 2.440 bar for n-butane): propane in water
// x = 2.40e-4, n-butane in water x = 4.58e-5. Water in the liquid
// hydrocarbon is from Hibbard and Schalla's correlation for non-olefinic
// hydrocarbons (NACA RM E52D24, 1952: log10(100 x) = 2.00 − (4200 H/C +
// 1050)(1/T − 0.0016), H/C the hydrogen-to-carbon weight ratio), which
// gives within 10 % the handbook values for the pentanes to heptanes above:
// water in propane x = 3.23e-4, water in n-butane x = 4.10e-4. The
// temperature dependence b/T is the model's, not fitted to solubilities at
// other temperatures.
struct NrtlEntry {
  const char* i;
  const char* j;
  double aij, bij, aji, bji, alpha;
};
constexpr NrtlEntry kNrtlTable[] = {
    {"WATER", "BENZENE", 0.0, 1789.87, 0.0, 1240.72, 0.2},
    {"WATER", "TOLUENE", 0.0, 2194.07, 0.0, 1410.43, 0.2},
    {"WATER", "N-PENTANE", 0.0, 2914.87, 0.0, 1872.21, 0.2},
    {"WATER", "N-HEXANE", 0.0, 3384.07, 0.0, 1935.61, 0.2},
    {"WATER", "N-HEPTANE", 0.0, 3868.00, 0.0, 1984.90, 0.2},
    {"WATER", "PROPANE", 0.0, 1955.38, 0.0, 1874.04, 0.2},
    {"WATER", "N-BUTANE", 0.0, 2445.56, 0.0, 1856.56, 0.2},
};

// Pure-liquid viscosity fits ln μ[cP] = A + B/(T[K] + C), through handbook
// values: water at 25, 50 and 100 °C (0.890, 0.547, 0.282 cP); the others
// at 25 and 50 °C (C = 0): benzene 0.604/0.436, toluene 0.560/0.419,
// methanol 0.544/0.396, ethanol 1.074/0.694.
struct ViscosityFit {
  const char* name;
  double a, b, c;
};
constexpr ViscosityFit kViscosityFits[] = {
    {"WATER", -3.72472, 578.436, -137.838},
    {"BENZENE", -4.71718, 1256.105, 0.0},
    {"TOLUENE", -4.32921, 1117.881, 0.0},
    {"METHANOL", -4.71326, 1223.744, 0.0},
    {"ETHANOL", -5.57305, 1682.890, 0.0},
};

bool IsAlcohol(const ComponentData& c) {
  return std::strcmp(c.name, "METHANOL") == 0 || std::strcmp(c.name, "ETHANOL") == 0;
}

// Clean inputs: the temperature in K, the pressure in bar, and a flag.
struct State {
  double t;      // K
  double p;      // bar
  bool valid;
};

State Clean(double tC, double pBar) {
  State s{tC + kKelvin, pBar, true};
  if (!std::isfinite(s.t) || s.t <= 0.0) s.valid = false;
  if (!std::isfinite(s.t) || s.t < kMinTemperatureK) s.t = kMinTemperatureK;
  if (!std::isfinite(s.p)) s.valid = false;
  if (!std::isfinite(s.p) || s.p < kMinPressure) s.p = kMinPressure;
  return s;
}

// The raw composition with non-finite entries read as 0, into r (its size).
void RawInto(std::span<const double> x, std::span<double> r, bool& valid) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    r[i] = 0.0;
    if (i >= x.size()) continue;
    if (std::isfinite(x[i]))
      r[i] = x[i];
    else
      valid = false;
  }
}

// The same as n values.
PerComponent Raw(std::span<const double> x, std::size_t n, bool& valid) {
  PerComponent r(n);
  RawInto(x, r, valid);
  return r;
}

// The normalised composition and the scale 1/Σx (0 when equal fractions
// had to be used, which also zeroes the composition derivatives).
struct Normalised {
  PerComponent x;
  double inv;
};

Normalised Normalise(const PerComponent& raw) {
  const std::size_t n = raw.size();
  double sum = 0.0;
  for (double v : raw) sum += v;
  Normalised out{PerComponent(n, n ? 1.0 / static_cast<double>(n) : 0.0), 0.0};
  if (sum > 0.0 && std::isfinite(sum)) {
    out.inv = 1.0 / sum;
    for (std::size_t i = 0; i < n; ++i) out.x[i] = raw[i] * out.inv;
  }
  return out;
}

// Chain rule through the normalisation: g holds ∂f/∂x̂_i; returns ∂f/∂x_i.
PerComponent ThroughNormalisation(const Normalised& nx, const PerComponent& g) {
  double mean = 0.0;
  for (std::size_t i = 0; i < g.size(); ++i) mean += nx.x[i] * g[i];
  PerComponent d(g.size());
  for (std::size_t i = 0; i < g.size(); ++i) d[i] = (g[i] - mean) * nx.inv;
  return d;
}

// ---- pure-component functions with T derivatives (T in K) ----

// ln Psat and its T derivative.
void LnVapourPressure(const ComponentData& c, double t, double& lnP, double& dlnP) {
  double lnPr;
  LnReducedVapourPressure(c, t, lnPr, dlnP);
  lnP = std::log(c.pc) + lnPr;
}

// Rackett liquid density (kmol/m³) and its T derivative.
void Rackett(const ComponentData& c, double t, double& rho, double& drho) {
  rho = LiquidMolarDensity(c, t - kKelvin);
  drho = 0.0;
  const double w = 1.0 - t / c.tc;
  if (w > 0.0) {
    const double dtau = -(2.0 / 7.0) * std::pow(w, -5.0 / 7.0) / c.tc;
    drho = -rho * std::log(c.zra) * dtau;
  }
}

double CpSlope(const ComponentData& c, double t) {
  return c.cp[1] + t * (2.0 * c.cp[2] + 3.0 * t * c.cp[3]);
}

// Pure-liquid viscosity, cP, and d ln μ/dT.
void PureLiquidViscosity(const ComponentData& c, double t, double& lnMu, double& dlnMu) {
  for (const ViscosityFit& f : kViscosityFits) {
    if (std::strcmp(f.name, c.name) != 0) continue;
    // Keep T + C away from zero: below it the fit has no meaning.
    const double tc = std::max(t + f.c, 20.0);
    lnMu = f.a + f.b / tc;
    dlnMu = t + f.c > 20.0 ? -f.b / (tc * tc) : 0.0;
    return;
  }
  // Letsou–Stiel, μ ξ = (μξ)0 + ω (μξ)1 in Pa·s, ξ = 2173.424 Tc^(1/6)
  // / (M^(1/2) Pc^(2/3)) with Pc in bar.
  const double raw = t / c.tc, tr = std::clamp(raw, 0.3, 1.0);
  const double f0 = 0.015174 - 0.02135 * tr + 0.0075 * tr * tr;
  const double f1 = 0.042552 - 0.07674 * tr + 0.0340 * tr * tr;
  const double df = (-0.02135 + 0.015 * tr) + c.omega * (-0.07674 + 0.068 * tr);
  const double xi = 2173.424 * std::pow(c.tc, 1.0 / 6.0) /
                    (std::sqrt(c.mw) * std::pow(c.pc, 2.0 / 3.0));
  double f = f0 + c.omega * f1;
  double dfdT = (raw > 0.3 && raw < 1.0) ? df / c.tc : 0.0;
  constexpr double kFloor = 1e-7;  // Pa·s·ξ, keeps the logarithm defined
  if (f < kFloor) f = kFloor, dfdT = 0.0;
  lnMu = std::log(f / xi * 1e3);
  dlnMu = dfdT / f;
}

// Yoon–Thodos low-pressure gas viscosity, cP, and its T derivative.
void PureVapourViscosity(const ComponentData& c, double t, double& mu, double& dmu) {
  const double tr = t / c.tc;
  const double pcAtm = c.pc / kReferencePressure;
  const double xi = std::pow(c.tc, 1.0 / 6.0) / (std::sqrt(c.mw) * std::pow(pcAtm, 2.0 / 3.0));
  const double a = std::pow(tr, 0.618), e1 = std::exp(-0.449 * tr), e2 = std::exp(-4.058 * tr);
  const double g = 46.1 * a - 20.4 * e1 + 19.4 * e2 + 1.0;
  const double dg = 46.1 * 0.618 * a / tr + 20.4 * 0.449 * e1 - 19.4 * 4.058 * e2;
  constexpr double kFloor = 1e-3;
  mu = std::max(g, kFloor) * 1e-5 / xi;
  dmu = g > kFloor ? dg / c.tc * 1e-5 / xi : 0.0;
}

// Sastri–Rao surface tension, N/m, and its T derivative.
void PureSurfaceTension(const ComponentData& c, double t, double& s, double& ds) {
  s = ds = 0.0;
  if (t >= c.tc) return;
  double k = 0.158, xp = 0.50, y = -1.5, z = 1.85, m = 11.0 / 9.0;
  if (IsAlcohol(c)) k = 2.28, xp = 0.25, y = 0.175, z = 0.0, m = 0.8;
  const double tbr = c.tb / c.tc, ratio = (1.0 - t / c.tc) / (1.0 - tbr);
  s = k * std::pow(c.pc, xp) * std::pow(c.tb, y) * std::pow(c.tc, z) * std::pow(ratio, m) *
      1e-3;  // dyn/cm to N/m
  ds = -m * s / (c.tc - t);
}

Deriv Blank(std::size_t n, bool valid) {
  Deriv d;
  d.dx.assign(n, 0.0);
  d.valid = valid;
  return d;
}

}  // namespace

PropertyPackage::PropertyPackage(std::vector<const ComponentData*> components,
                                 LiquidModel liquid)
    : comps_(std::move(components)), liquid_(liquid) {
  const std::size_t n = comps_.size();
  nrtl_.assign(n * n, Binary{0.0, 0.0, 0.3});
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (const NrtlEntry& e : kNrtlTable) {
        if (std::strcmp(comps_[i]->name, e.i) == 0 && std::strcmp(comps_[j]->name, e.j) == 0) {
          nrtl_[i * n + j] = {e.aij, e.bij, e.alpha};
          nrtl_[j * n + i] = {e.aji, e.bji, e.alpha};
        }
      }
}

std::vector<Deriv> PropertyPackage::ActivityCoefficients(double tC,
                                                         std::span<const double> xIn) const {
  const State s = Clean(tC, 1.0);
  bool valid = s.valid;
  const std::size_t n = size();
  // The composition, τ, G and their T derivatives, and the sums below, in
  // one block: on the stack for the mixtures met, on the heap past them.
  // The flashes call this on every trial, and its working vectors were
  // the largest share of their time in the allocator.  The mixtures met
  // are those PerComponent holds in place.
  constexpr std::size_t kOnStack = PerComponent::kInPlace;
  const std::size_t need = 4 * n * n + 7 * n;
  double local[4 * kOnStack * kOnStack + 7 * kOnStack];
  std::vector<double> heap(n > kOnStack ? need : 0);
  double* const block = n > kOnStack ? heap.data() : local;
  double* const x = block;
  RawInto(xIn, std::span<double>(x, n), valid);
  std::vector<Deriv> out(n, Blank(n, valid));
  for (Deriv& d : out) d.v = 1.0;
  if (liquid_ == LiquidModel::kIdeal || n == 0) return out;

  double* const tau = x + n;
  double* const dtau = tau + n * n;
  double* const g = dtau + n * n;
  double* const dg = g + n * n;
  for (std::size_t k = 0; k < n * n; ++k) {
    const Binary& b = nrtl_[k];
    tau[k] = b.a + b.b / s.t;
    dtau[k] = -b.b / (s.t * s.t);
    g[k] = std::exp(-b.alpha * tau[k]);
    dg[k] = -b.alpha * g[k] * dtau[k];
  }
  auto at = [n](const double* m, std::size_t i, std::size_t j) { return m[i * n + j]; };
  // S_j = Σ_k x_k G_kj, C_j = Σ_k x_k τ_kj G_kj, ε_j = C_j/S_j, and T derivatives.
  double* const S = dg + n * n;
  double* const C = S + n;
  double* const dS = C + n;
  double* const dC = dS + n;
  double* const eps = dC + n;
  double* const deps = eps + n;
  for (std::size_t j = 0; j < n; ++j) {
    S[j] = C[j] = dS[j] = dC[j] = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      S[j] += x[k] * at(g, k, j);
      C[j] += x[k] * at(tau, k, j) * at(g, k, j);
      dS[j] += x[k] * at(dg, k, j);
      dC[j] += x[k] * (at(dtau, k, j) * at(g, k, j) + at(tau, k, j) * at(dg, k, j));
    }
    // S_j vanishes only when the composition does (or has negative
    // entries); then S_j = 1 and C_j = 0, which gives γ = 1 for x = 0.
    if (!(S[j] > 0.0)) S[j] = 1.0, C[j] = 0.0, dS[j] = 0.0, dC[j] = 0.0;
    eps[j] = C[j] / S[j];
    deps[j] = (dC[j] - eps[j] * dS[j]) / S[j];
  }
  for (std::size_t i = 0; i < n; ++i) {
    double lng = eps[i], dlng = deps[i];
    for (std::size_t j = 0; j < n; ++j) {
      const double w = x[j] * at(g, i, j) / S[j];
      const double dw = x[j] * (at(dg, i, j) * S[j] - at(g, i, j) * dS[j]) / (S[j] * S[j]);
      const double r = at(tau, i, j) - eps[j], dr = at(dtau, i, j) - deps[j];
      lng += w * r;
      dlng += dw * r + w * dr;
    }
    Deriv& d = out[i];
    d.v = std::exp(lng);
    d.dT = d.v * dlng;
    for (std::size_t m = 0; m < n; ++m) {
      double dl = at(g, m, i) * (at(tau, m, i) - eps[i]) / S[i] +
                  at(g, i, m) * (at(tau, i, m) - eps[m]) / S[m];
      for (std::size_t j = 0; j < n; ++j)
        dl -= x[j] * at(g, i, j) * at(g, m, j) *
              ((at(tau, i, j) - eps[j]) + (at(tau, m, j) - eps[j])) / (S[j] * S[j]);
      d.dx[m] = d.v * dl;
    }
  }
  return out;
}

std::vector<Deriv> PropertyPackage::KValues(double tC, double pBar,
                                            std::span<const double> x) const {
  const State s = Clean(tC, pBar);
  std::vector<Deriv> k = ActivityCoefficients(tC, x);
  for (std::size_t i = 0; i < size(); ++i) {
    double lnP, dlnP;
    LnVapourPressure(*comps_[i], s.t, lnP, dlnP);
    const double ratio = std::exp(lnP) / s.p;
    Deriv& d = k[i];
    const double gamma = d.v;
    d.v = gamma * ratio;
    d.dT = (d.dT + gamma * dlnP) * ratio;
    d.dP = -d.v / s.p;
    for (double& v : d.dx) v *= ratio;
    d.valid = d.valid && s.valid;
  }
  return k;
}

namespace {

// A pure component's property at a temperature and its slope by T.
struct Pure {
  double v, dT;
};

// A property mixed linearly over the fractions as given, sum x_i f_i(T),
// with its slopes: pure(c, T in K) gives f_i and df_i/dT.
template <class PureProperty>
Deriv MixedAsGiven(const std::vector<const ComponentData*>& comps, double tC,
                   std::span<const double> xIn, PureProperty pure) {
  const State s = Clean(tC, 1.0);
  bool valid = s.valid;
  const PerComponent x = Raw(xIn, comps.size(), valid);
  Deriv d = Blank(comps.size(), valid);
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const Pure f = pure(*comps[i], s.t);
    d.v += x[i] * f.v;
    d.dT += x[i] * f.dT;
    d.dx[i] = f.v;
  }
  return d;
}

// A property mixed linearly over the normalised fractions, Σ x̂_i f_i(T) at
// the clean state s, with its slopes (the composition ones through the
// normalisation): pure(c, T in K) gives f_i and df_i/dT.
template <class PureProperty>
Deriv MixedNormalised(const std::vector<const ComponentData*>& comps, const State& s,
                      std::span<const double> xIn, PureProperty pure) {
  bool valid = s.valid;
  const Normalised nx = Normalise(Raw(xIn, comps.size(), valid));
  Deriv d = Blank(comps.size(), valid);
  PerComponent g(comps.size());
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const Pure f = pure(*comps[i], s.t);
    g[i] = f.v;
    d.v += nx.x[i] * f.v;
    d.dT += nx.x[i] * f.dT;
  }
  d.dx = ThroughNormalisation(nx, g);
  return d;
}

}  // namespace

Deriv PropertyPackage::VapourEnthalpy(double tC, std::span<const double> y) const {
  return MixedAsGiven(comps_, tC, y, [](const ComponentData& c, double tK) {
    return Pure{IdealGasEnthalpy(c, tK - kKelvin), IdealGasCp(c, tK) * 1e-6};
  });
}

Deriv PropertyPackage::LiquidEnthalpy(double tC, std::span<const double> x) const {
  return MixedAsGiven(comps_, tC, x, [](const ComponentData& c, double tK) {
    double hv, dhv, d2hv;
    HeatOfVaporisationSlopes(c, tK, hv, dhv, d2hv);
    return Pure{IdealGasEnthalpy(c, tK - kKelvin) - hv, IdealGasCp(c, tK) * 1e-6 - dhv};
  });
}

Deriv PropertyPackage::VapourEntropy(double tC, double pBar, std::span<const double> yIn) const {
  const State s = Clean(tC, pBar);
  bool valid = s.valid;
  const PerComponent y = Raw(yIn, size(), valid);
  Deriv d = Blank(size(), valid);
  for (std::size_t i = 0; i < size(); ++i) {
    const ComponentData& c = *comps_[i];
    const double si = IdealGasEntropy(c, s.t - kKelvin, s.p);
    const double ly = std::log(std::max(y[i], kLogFloor));
    d.v += y[i] * si - (y[i] > 0.0 ? kGasConstant * y[i] * ly : 0.0);
    d.dT += y[i] * IdealGasCp(c, s.t) / s.t;
    d.dP -= y[i] * kGasConstant / s.p;
    d.dx[i] = si - kGasConstant * (ly + 1.0);
  }
  return d;
}

Deriv PropertyPackage::LiquidEntropy(double tC, std::span<const double> xIn) const {
  const State s = Clean(tC, 1.0);
  bool valid = s.valid;
  const PerComponent x = Raw(xIn, size(), valid);
  Deriv d = Blank(size(), valid);
  const std::vector<Deriv> gamma = ActivityCoefficients(tC, xIn);
  for (std::size_t i = 0; i < size(); ++i) {
    const ComponentData& c = *comps_[i];
    double lnP, dlnP, hv, dhv, d2hv;
    LnVapourPressure(c, s.t, lnP, dlnP);
    HeatOfVaporisationSlopes(c, s.t, hv, dhv, d2hv);
    const double psat = std::max(std::exp(lnP), kLogFloor);
    const double dlnPsat = std::exp(lnP) > kLogFloor ? dlnP : 0.0;
    const double si = IdealGasEntropy(c, s.t - kKelvin, psat) - hv * 1e6 / s.t;
    const double dsi = IdealGasCp(c, s.t) / s.t - kGasConstant * dlnPsat - dhv * 1e6 / s.t +
                       hv * 1e6 / (s.t * s.t);
    const double lx = std::log(std::max(x[i], kLogFloor));
    const double lg = std::log(gamma[i].v);
    d.v += x[i] * (si - kGasConstant * lg) - (x[i] > 0.0 ? kGasConstant * x[i] * lx : 0.0);
    d.dT += x[i] * (dsi - kGasConstant * gamma[i].dT / gamma[i].v);
    // Σ_k x_k ∂ln γ_k/∂x_i = 0 (Gibbs–Duhem), so the excess term adds −R ln γ_i.
    d.dx[i] = si - kGasConstant * (lx + 1.0) - kGasConstant * lg;
  }
  return d;
}

Deriv PropertyPackage::VapourCp(double tC, std::span<const double> y) const {
  return MixedAsGiven(comps_, tC, y, [](const ComponentData& c, double tK) {
    return Pure{IdealGasCp(c, tK), CpSlope(c, tK)};
  });
}

Deriv PropertyPackage::VapourCv(double tC, std::span<const double> y) const {
  Deriv d = VapourCp(tC, y);
  for (std::size_t i = 0; i < size(); ++i) {
    d.dx[i] -= kGasConstant;
    if (i < y.size() && std::isfinite(y[i])) d.v -= kGasConstant * y[i];
  }
  return d;
}

Deriv PropertyPackage::LiquidCp(double tC, std::span<const double> x) const {
  return MixedAsGiven(comps_, tC, x, [](const ComponentData& c, double tK) {
    double hv, dhv, d2hv;
    HeatOfVaporisationSlopes(c, tK, hv, dhv, d2hv);
    return Pure{IdealGasCp(c, tK) - dhv * 1e6, CpSlope(c, tK) - d2hv * 1e6};
  });
}

Deriv PropertyPackage::MolarWeight(std::span<const double> x) const {
  // No temperature: a clean state that leaves the flag to the composition.
  return MixedNormalised(comps_, State{kReferenceTemperature, 1.0, true}, x,
                         [](const ComponentData& c, double) { return Pure{c.mw, 0.0}; });
}

Deriv PropertyPackage::VapourMolarDensity(double tC, double pBar,
                                          std::span<const double> y) const {
  const State s = Clean(tC, pBar);
  bool valid = s.valid;
  Raw(y, size(), valid);
  Deriv d = Blank(size(), valid);
  d.v = s.p / (kGasConstantBar * s.t);
  d.dT = -d.v / s.t;
  d.dP = 1.0 / (kGasConstantBar * s.t);
  return d;
}

Deriv PropertyPackage::LiquidMolarDensity(double tC, std::span<const double> xIn) const {
  const State s = Clean(tC, 1.0);
  bool valid = s.valid;
  const Normalised nx = Normalise(Raw(xIn, size(), valid));
  Deriv d = Blank(size(), valid);
  // v = Σ x̂_i / ρ_i, ρ = 1/v.
  double v = 0.0, dv = 0.0;
  PerComponent g(size());
  for (std::size_t i = 0; i < size(); ++i) {
    double rho, drho;
    Rackett(*comps_[i], s.t, rho, drho);
    g[i] = 1.0 / rho;
    v += nx.x[i] / rho;
    dv -= nx.x[i] * drho / (rho * rho);
  }
  d.v = 1.0 / v;
  d.dT = -dv / (v * v);
  d.dx = ThroughNormalisation(nx, g);
  for (double& e : d.dx) e *= -1.0 / (v * v);
  return d;
}

namespace {
// ρ_mass = ρ_molar · M, with the product rule on every derivative.
Deriv Times(const Deriv& a, const Deriv& b) {
  Deriv d = a;
  d.v = a.v * b.v;
  d.dT = a.dT * b.v + a.v * b.dT;
  d.dP = a.dP * b.v + a.v * b.dP;
  for (std::size_t i = 0; i < d.dx.size(); ++i) d.dx[i] = a.dx[i] * b.v + a.v * b.dx[i];
  d.valid = a.valid && b.valid;
  return d;
}
}  // namespace

Deriv PropertyPackage::VapourMassDensity(double tC, double pBar,
                                         std::span<const double> y) const {
  return Times(VapourMolarDensity(tC, pBar, y), MolarWeight(y));
}

Deriv PropertyPackage::LiquidMassDensity(double tC, std::span<const double> x) const {
  return Times(LiquidMolarDensity(tC, x), MolarWeight(x));
}

Deriv PropertyPackage::LiquidViscosity(double tC, std::span<const double> x) const {
  // ln μ mixes linearly; μ and its slopes follow from it.
  Deriv d = MixedNormalised(comps_, Clean(tC, 1.0), x, [](const ComponentData& c, double tK) {
    Pure lnMu;
    PureLiquidViscosity(c, tK, lnMu.v, lnMu.dT);
    return lnMu;
  });
  d.v = std::exp(d.v);
  d.dT *= d.v;
  for (double& e : d.dx) e *= d.v;
  return d;
}

Deriv PropertyPackage::VapourViscosity(double tC, std::span<const double> yIn) const {
  const State s = Clean(tC, 1.0);
  bool valid = s.valid;
  const Normalised ny = Normalise(Raw(yIn, size(), valid));
  Deriv d = Blank(size(), valid);
  // μ = Σ ŷ_i w_i μ_i / Σ ŷ_i w_i, w_i = √M_i.
  double num = 0.0, den = 0.0, dnum = 0.0;
  PerComponent mu(size()), w(size());
  for (std::size_t i = 0; i < size(); ++i) {
    double dmu;
    PureVapourViscosity(*comps_[i], s.t, mu[i], dmu);
    w[i] = std::sqrt(comps_[i]->mw);
    num += ny.x[i] * w[i] * mu[i];
    den += ny.x[i] * w[i];
    dnum += ny.x[i] * w[i] * dmu;
  }
  d.v = num / den;
  d.dT = dnum / den;
  PerComponent g(size());
  for (std::size_t i = 0; i < size(); ++i) g[i] = w[i] * (mu[i] - d.v) / den;
  d.dx = ThroughNormalisation(ny, g);
  return d;
}

Deriv PropertyPackage::SurfaceTension(double tC, std::span<const double> x) const {
  return MixedNormalised(comps_, Clean(tC, 1.0), x, [](const ComponentData& c, double tK) {
    Pure sigma;
    PureSurfaceTension(c, tK, sigma.v, sigma.dT);
    return sigma;
  });
}

double RachfordRiceRoot(std::span<const double> z, std::span<const double> a) {
  double aMax = -INFINITY, aMin = INFINITY;
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (!(z[i] > 0.0)) continue;
    aMax = std::max(aMax, a[i]);
    aMin = std::min(aMin, a[i]);
  }
  if (!(aMax > 0.0) || !(aMin < 0.0)) return NAN;
  auto f = [&](double b, double& df) {
    double sum = 0.0;
    df = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (!(z[i] > 0.0)) continue;
      const double den = 1.0 + b * a[i];
      sum += z[i] * a[i] / den;
      df -= z[i] * a[i] * a[i] / (den * den);
    }
    return sum;
  };
  double lo = -1.0 / aMax, hi = -1.0 / aMin;
  double beta = lo < 0.0 && hi > 1.0 ? 0.5 : 0.5 * (std::max(lo, -1e6) + std::min(hi, 1e6));
  for (int it = 0; it < 200; ++it) {
    double df;
    const double fv = f(beta, df);
    (fv > 0.0 ? lo : hi) = beta;
    double next = beta - fv / df;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::abs(next - beta) <= 1e-15 * std::max(1.0, std::abs(beta))) return next;
    beta = next;
  }
  return beta;
}

double WideSplit(std::span<const double> z, std::span<const double> r, std::span<double> x, int held) {
  const std::size_t n = z.size();
  double bubble = 0.0, dew = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(r[i] >= 0.0) || !std::isfinite(r[i])) return NAN;
    if (!(z[i] > 0.0)) continue;
    bubble += r[i] * z[i];
    dew += z[i] / r[i];
  }
  if (held < 0 || (held == 0 && bubble <= 1.0)) {
    std::copy(z.begin(), z.end(), x.begin());
    return std::log(bubble);
  }
  if (held > 0 || dew <= 1.0) {
    for (std::size_t i = 0; i < n; ++i) x[i] = z[i] > 0.0 ? z[i] / r[i] / dew : 0.0;
    return 1.0 - std::log(dew);
  }
  std::vector<double> a(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = r[i] - 1.0;
  const double beta = RachfordRiceRoot(z, a);
  // Both sums past 1 put the root strictly inside (0, 1); at or beyond an
  // end it is round-off of that end's sum, a few units from 1 (the root's
  // sum of z a / (1 + beta a) is not the bubble sum's of r z, term by
  // term), and the phase of that end stands alone, as just across it.
  if (beta <= 0.0) {
    std::copy(z.begin(), z.end(), x.begin());
    return std::log(bubble);
  }
  if (beta >= 1.0) {
    for (std::size_t i = 0; i < n; ++i) x[i] = z[i] > 0.0 ? z[i] / r[i] / dew : 0.0;
    return 1.0 - std::log(dew);
  }
  if (!(beta < 1.0)) return NAN;
  for (std::size_t i = 0; i < n; ++i) x[i] = z[i] / (1.0 + beta * a[i]);
  return beta;
}

Split PropertyPackage::RachfordRice(double tC, double pBar, std::span<const double> zIn) const {
  const State s = Clean(tC, pBar);
  Split out;
  bool valid = s.valid;
  const std::size_t n = size();
  const Normalised nz = Normalise(Raw(zIn, n, valid));
  const PerComponent& z = nz.x;
  out.valid = valid;
  const std::vector<Deriv> kd = KValues(tC, pBar, z);
  std::vector<double> k(n);
  double kMax = 0.0, kMin = INFINITY;
  for (std::size_t i = 0; i < n; ++i) {
    k[i] = kd[i].v;
    if (z[i] <= 0.0) continue;
    kMax = std::max(kMax, k[i]);
    kMin = std::min(kMin, k[i]);
  }
  out.x.assign(n, 0.0);
  out.y.assign(n, 0.0);
  auto normalise = [](std::vector<double>& v) {
    double sum = 0.0;
    for (double e : v) sum += e;
    if (sum > 0.0)
      for (double& e : v) e /= sum;
  };
  if (n == 0) return out;
  if (!(kMax > 1.0) || !(kMin < 1.0)) {
    const bool vapour = kMin >= 1.0;
    out.beta = vapour ? 1.0 : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      out.y[i] = vapour ? z[i] : k[i] * z[i];
      out.x[i] = vapour ? (k[i] > 0.0 ? z[i] / k[i] : 0.0) : z[i];
    }
    normalise(out.x);
    normalise(out.y);
    return out;
  }
  std::vector<double> a(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = k[i] - 1.0;
  const double beta = RachfordRiceRoot(z, a);
  out.beta = beta;
  out.twoPhase = beta > 0.0 && beta < 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    out.x[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
    out.y[i] = k[i] * out.x[i];
  }
  return out;
}

namespace {
// The liquid of a split below its bubble point is the feed, the vapour
// above its dew point; between them both phases of the split.
template <class Liquid, class Vapour>
double AtEquilibrium(const Split& s, std::span<const double> z, Liquid liquid, Vapour vapour) {
  if (s.beta <= 0.0) return liquid(z);
  if (s.beta >= 1.0) return vapour(z);
  return (1.0 - s.beta) * liquid(s.x) + s.beta * vapour(s.y);
}

}  // namespace

double PropertyPackage::EquilibriumEnthalpy(double tC, double pBar, std::span<const double> z) const {
  const Split s = RachfordRice(tC, pBar, z);
  return AtEquilibrium(
      s, z, [&](std::span<const double> x) { return LiquidEnthalpy(tC, x).v; },
      [&](std::span<const double> y) { return VapourEnthalpy(tC, y).v; });
}

double PropertyPackage::EquilibriumEntropy(double tC, double pBar, std::span<const double> z) const {
  const Split s = RachfordRice(tC, pBar, z);
  return AtEquilibrium(
      s, z, [&](std::span<const double> x) { return LiquidEntropy(tC, x).v; },
      [&](std::span<const double> y) { return VapourEntropy(tC, pBar, y).v; });
}

namespace {
// The root of f(T) = 0, f rising with T, from `guess` (°C): Illinois
// (regula falsi, halving the weight of an end that stays) within the
// bracket BracketTemperature gives.
template <class F>
double RisingRoot(F f, double guess) {
  double a, fa, b, fb;
  if (!BracketTemperature(f, guess, a, fa, b, fb)) return NAN;
  if (fa == 0.0) return a;
  int side = 0;
  for (int it = 0; it < 200 && std::fabs(b - a) > 1e-9; ++it) {
    const double c = b - fb * (b - a) / (fb - fa);
    const double fc = f(c);
    if (!std::isfinite(fc)) return NAN;
    if (fc == 0.0) return c;
    if ((fc < 0.0) == (fb < 0.0)) {
      b = c;
      fb = fc;
      if (side == -1) fa *= 0.5;
      side = -1;
    } else {
      a = b;
      fa = fb;
      b = c;
      fb = fc;
      side = 1;
    }
  }
  return std::fabs(fa) < std::fabs(fb) ? a : b;
}
}  // namespace

double PropertyPackage::TemperatureOfEnthalpy(double h, double pBar, std::span<const double> z,
                                              double guessC) const {
  if (!std::isfinite(h) || !std::isfinite(pBar)) return NAN;
  return RisingRoot([&](double t) { return EquilibriumEnthalpy(t, pBar, z) - h; }, guessC);
}

double PropertyPackage::TemperatureOfEntropy(double s, double pBar, std::span<const double> z,
                                             double guessC) const {
  if (!std::isfinite(s) || !std::isfinite(pBar)) return NAN;
  return RisingRoot([&](double t) { return EquilibriumEntropy(t, pBar, z) - s; }, guessC);
}

namespace {

// The least molar enthalpy of component c from `low` (°C) to its critical
// temperature: scanned in steps of kLeastEnthalpyScan, the least step
// refined by golden sections.
double LeastEnthalpyOf(const ComponentData* c, double low) {
  const double high = std::max(low, c->tc - kKelvin);
  auto h = [c](double t) { return IdealGasEnthalpy(*c, t) - HeatOfVaporisation(*c, t); };
  const int steps = static_cast<int>(std::ceil((high - low) / kLeastEnthalpyScan));
  double best = h(low), at = low;
  for (int k = 1; k <= steps; ++k) {
    const double t = std::min(high, low + k * kLeastEnthalpyScan), v = h(t);
    if (v < best) {
      best = v;
      at = t;
    }
  }
  // A turn of the enthalpy within a step of the least point: golden
  // sections of the bracket its neighbours make, to 1e-6 K.
  double a = std::max(low, at - kLeastEnthalpyScan), b = std::min(high, at + kLeastEnthalpyScan);
  constexpr double kGolden = 0.6180339887498949;
  double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a), h1 = h(x1), h2 = h(x2);
  while (b - a > 1e-6) {
    if (h1 < h2) {
      b = x2;
      x2 = x1;
      h2 = h1;
      x1 = b - kGolden * (b - a);
      h1 = h(x1);
    } else {
      a = x1;
      x1 = x2;
      h1 = h2;
      x2 = a + kGolden * (b - a);
      h2 = h(x2);
    }
  }
  return std::min({best, h1, h2});
}

// What LeastEnthalpyOf found, kept for the next ask of the same component
// (its data, to the last byte) from the same low end: each record of a
// model whose feed is given by its enthalpy asks it of every component,
// and the scan reads nothing else.  The asks are a few components from
// one low end; a few hundred are kept, and past them an ask is answered
// afresh.
struct KeptLeast {
  ComponentData data;
  double low, least;
};
struct KeptLeasts {
  static constexpr std::size_t kMost = 256;
  std::mutex lock;
  std::vector<KeptLeast> kept;
};
KeptLeasts& TheKeptLeasts() {
  static KeptLeasts kept;
  return kept;
}
bool SameBytes(const ComponentData& a, const ComponentData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double KeptLeastEnthalpy(const ComponentData* c, double low) {
  KeptLeasts& leasts = TheKeptLeasts();
  {
    const std::lock_guard<std::mutex> held(leasts.lock);
    for (const KeptLeast& k : leasts.kept)
      if (std::memcmp(&k.low, &low, sizeof low) == 0 && SameBytes(k.data, *c)) return k.least;
  }
  const double least = LeastEnthalpyOf(c, low);
  const std::lock_guard<std::mutex> held(leasts.lock);
  if (leasts.kept.size() < KeptLeasts::kMost) {
    try {
      leasts.kept.push_back({*c, low, least});
    } catch (const std::bad_alloc&) {
    }
  }
  return least;
}

}  // namespace

std::vector<double> PropertyPackage::LeastEnthalpies(double lowC) const {
  // The properties hold a temperature below kMinTemperatureK there.
  const double low = std::max(lowC, kMinTemperatureK - kKelvin);
  std::vector<double> least;
  least.reserve(size());
  for (const ComponentData* c : comps_) least.push_back(KeptLeastEnthalpy(c, low));
  return least;
}

Deriv PropertyPackage::BubbleTemperature(double pBar, std::span<const double> x, double guessC, bool raoult) const {
  Deriv out;
  out.dx.assign(x.size(), 0.0);
  out.valid = false;
  if (!std::isfinite(pBar)) return out;
  for (double xi : x)
    if (!std::isfinite(xi)) return out;
  // The sum less 1 with its slopes at T.
  struct Sum {
    double g, dT, dP;
    std::vector<double> dx;
  };
  auto sum = [&](double t) {
    Sum s{-1.0, 0.0, 0.0, std::vector<double>(x.size(), 0.0)};
    std::vector<Deriv> k = KValues(t, pBar, x);
    if (raoult && liquid_ != LiquidModel::kIdeal) {
      // γ = 1: the ratio alone, Psat_i(T) / P.
      const State st = Clean(t, pBar);
      for (std::size_t i = 0; i < size(); ++i) {
        double lnP, dlnP;
        LnVapourPressure(*comps_[i], st.t, lnP, dlnP);
        Deriv& d = k[i];
        d.v = std::exp(lnP) / st.p;
        d.dT = d.v * dlnP;
        d.dP = -d.v / st.p;
        std::fill(d.dx.begin(), d.dx.end(), 0.0);
        d.valid = st.valid;
      }
    }
    for (std::size_t j = 0; j < x.size(); ++j) {
      if (!k[j].valid) return Sum{NAN, NAN, NAN, {}};
      s.g += x[j] * k[j].v;
      s.dT += x[j] * k[j].dT;
      s.dP += x[j] * k[j].dP;
      s.dx[j] += k[j].v;
      for (std::size_t i = 0; i < x.size() && i < k[j].dx.size(); ++i) s.dx[i] += x[j] * k[j].dx[i];
    }
    return s;
  };
  double t = RisingRoot([&](double tc) { return sum(tc).g; }, guessC);
  if (!std::isfinite(t)) return out;
  Sum s = sum(t);
  for (int k = 0; k < 3 && std::isfinite(s.g) && s.dT > 0.0 && s.g != 0.0; ++k) {
    t -= s.g / s.dT;
    s = sum(t);
  }
  if (!std::isfinite(s.g) || !(s.dT > 0.0)) return out;
  // Along the root, g's change is 0: dT_b = -(g_P dP + g_x dx) / g_T.
  out.v = t;
  out.dP = -s.dP / s.dT;
  for (std::size_t i = 0; i < x.size(); ++i) out.dx[i] = -s.dx[i] / s.dT;
  out.valid = true;
  return out;
}

}  // namespace ferrant
