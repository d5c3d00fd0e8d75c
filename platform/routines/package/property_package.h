// An ideal property package over the built-in component table: Raoult's-law
// K-values (optionally with NRTL activity coefficients), mixture enthalpy,
// entropy, heat capacity, density, viscosity and surface tension, each with
// analytic derivatives.
//
// Units: T in °C, P in bar, molar enthalpy GJ/kmol, molar entropy and heat
// capacities kJ/(kmol·K), molar density kmol/m³, mass density kg/m³,
// viscosity cP, surface tension N/m, molar weight kg/kmol. Compositions are
// mole fractions in the order of the package's component list.
//
// Further notes: README.md in this folder, section "property_package.h".
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/routines/package/components.h"

namespace ferrant {

inline constexpr double kGasConstantBar = 0.0831446261815324;  // bar·m³/(kmol·K)
inline constexpr double kMinTemperatureK = 1.0;   // clamp for bad temperatures
inline constexpr double kMinPressure = 1e-9;      // bar, clamp for P ≤ 0

// Values one per component (a composition, a property's slopes by each
// fraction), up to kInPlace of them held in place: a property of a mixture
// of the usual size asks the heap for nothing, where the host evaluates it
// thousands of times a solve.  A longer list is held on the heap.  Of
// std::vector's interface, what the package and its routines use.
class PerComponent {
 public:
  static constexpr std::size_t kInPlace = 16;
  PerComponent() = default;
  explicit PerComponent(std::size_t n, double value = 0.0) { assign(n, value); }
  PerComponent(const PerComponent& o) { copy(o.data(), o.size()); }
  PerComponent(PerComponent&& o) noexcept { take(o); }
  PerComponent& operator=(const PerComponent& o) {
    if (this != &o) copy(o.data(), o.size());
    return *this;
  }
  PerComponent& operator=(PerComponent&& o) noexcept {
    if (this != &o) take(o);
    return *this;
  }
  ~PerComponent() { release(); }

  void assign(std::size_t n, double value) {
    hold(n);
    m_size = n;
    std::fill(m_data, m_data + n, value);
  }
  std::size_t size() const { return m_size; }
  double* data() { return m_data; }
  const double* data() const { return m_data; }
  double& operator[](std::size_t k) { return m_data[k]; }
  double operator[](std::size_t k) const { return m_data[k]; }
  double* begin() { return m_data; }
  double* end() { return m_data + m_size; }
  const double* begin() const { return m_data; }
  const double* end() const { return m_data + m_size; }
  operator std::span<const double>() const { return {m_data, m_size}; }

 private:
  // Room for n, what was held not kept.
  void hold(std::size_t n) {
    if (n <= m_capacity) return;
    double* more = new double[n];
    release();
    m_data = more;
    m_capacity = n;
  }
  void release() {
    if (m_data != m_inPlace) delete[] m_data;
    m_data = m_inPlace;
    m_capacity = kInPlace;
  }
  void copy(const double* from, std::size_t n) {
    hold(n);
    std::copy(from, from + n, m_data);
    m_size = n;
  }
  void take(PerComponent& o) {
    if (o.m_data == o.m_inPlace) {
      copy(o.m_data, o.m_size);
    } else {
      release();
      m_data = o.m_data;
      m_capacity = o.m_capacity;
      m_size = o.m_size;
      o.m_data = o.m_inPlace;
      o.m_capacity = kInPlace;
    }
    o.m_size = 0;
  }
  double* m_data = m_inPlace;
  std::size_t m_size = 0, m_capacity = kInPlace;
  double m_inPlace[kInPlace];
};

// A value with its derivatives; dx has one entry per component.
struct Deriv {
  double v = 0.0;
  double dT = 0.0;
  double dP = 0.0;
  PerComponent dx;
  bool valid = true;  // false when an input was non-finite or below 0 K
};

enum class LiquidModel { kIdeal, kNrtl };

// The root β of Σ z_i a_i / (1 + β a_i) = 0 between its poles −1/max a and
// −1/min a (over the components present, z_i > 0), to round-off: the
// Rachford–Rice split of z at ratios K_i = 1 + a_i, and of every split of
// that form (two liquids, a vapour beside a saturated free water).  The
// sum falls with β between the poles; Newton's method, kept inside the
// bracket its signs give by bisection.  NaN where the a_i of the
// components present do not change sign (no root).
double RachfordRiceRoot(std::span<const double> z, std::span<const double> a);

// The split of z at fixed ratios r_i = y_i / x_i of a phase y to a phase
// x, in the flashes' wide form: x out, y's wide fraction back.  Over the
// components present: where Σ r z ≤ 1 x alone (x = z, the fraction
// ln Σ r z ≤ 0); else where Σ z / r ≤ 1 y alone (x = (z / r) / Σ z / r,
// 1 − ln Σ z / r ≥ 1); between them the root β of RachfordRiceRoot at
// a = r − 1, x = z / (1 + β a).  `held` keeps one phase whatever the
// ratios, by its formula above: −1 x, +1 y.  NaN where a ratio is negative
// or not finite, or there is no root (a NaN sum).  A root that rounds to
// an end of (0, 1) or past it, both sums past 1 by a few units of
// round-off, is that end's phase alone, x = z or y alone, as just across
// it.  The other phase at its
// fraction f (the wide one clipped to [0, 1], or a held phase's 0 or 1) is
// y = exp(f − wide) r x.  The starts of the flashes with two liquids
// split by it at each pass of their successive substitutions: the vapour
// on one liquid, the two liquids, liquid 2 on liquid 1.
double WideSplit(std::span<const double> z, std::span<const double> r, std::span<double> x, int held = 0);

// A bracket [a, b] (in either order) of the temperature (°C) at which the
// rising function f(T) is 0, from `guess` (25 °C where it is not
// finite), within absolute zero and 5000 °C: steps doubling from 10 K
// towards the root (a step onto a point where f has no value halved until
// it has one), fa and fb f's values at its ends.  False where f has no
// value at the guess or no temperature gives the root.
template <class F>
bool BracketTemperature(F& f, double guess, double& a, double& fa, double& b, double& fb) {
  constexpr double kLowest = -273.15 + kMinTemperatureK, kHighest = 5000.0;
  a = std::isfinite(guess) ? std::clamp(guess, kLowest, kHighest) : 25.0;
  fa = f(a);
  if (!std::isfinite(fa)) return false;
  const double direction = fa < 0.0 ? 1.0 : -1.0;
  b = a;
  fb = fa;
  for (double step = 10.0; (fb < 0.0) == (fa < 0.0) && fb != 0.0; step *= 2.0) {
    if (b == kLowest || b == kHighest) return false;
    a = b;
    fa = fb;
    do {
      b = std::clamp(a + direction * step, kLowest, kHighest);
      fb = f(b);
    } while (!std::isfinite(fb) && (step *= 0.5) > 1e-9);
    if (!std::isfinite(fb)) return false;
  }
  return true;
}

// The step (K) of LeastEnthalpies' scan: well inside the turns a
// component's liquid enthalpy makes below its critical point (benzene's
// dip near 0 K, the one there is, 12.6 K wide).
inline constexpr double kLeastEnthalpyScan = 2.0;

// How narrow RisingTemperature bisects its bracket, K.
inline constexpr double kTemperatureBracket = 1e-9;

// That temperature, the bracket bisected to kTemperatureBracket; NaN where
// there is no bracket or f has no value inside it.  The flashes' starts search by it
// for what the package has no search of its own (a phase's enthalpy, a
// wide fraction, the split of two liquids); the package's temperatures of
// an equilibrium enthalpy or entropy refine the same bracket by regula
// falsi.
template <class F>
double RisingTemperature(F f, double guess) {
  double a, fa, b, fb;
  if (!BracketTemperature(f, guess, a, fa, b, fb)) return NAN;
  while (std::fabs(b - a) > kTemperatureBracket) {
    const double mid = 0.5 * (a + b), fm = f(mid);
    if (!std::isfinite(fm)) return NAN;
    if ((fm < 0.0) == (fa < 0.0)) {
      a = mid;
      fa = fm;
    } else {
      b = mid;
    }
  }
  return 0.5 * (a + b);
}

// The two-phase Rachford–Rice split at fixed T, P and feed z, with the
// package's K-values taken at the feed composition (exact for the ideal
// liquid). Negative-flash style: beta is the root of Σ z_i (K_i − 1) /
// (1 + β (K_i − 1)) = 0 between the two poles, not clipped, so it may lie
// below 0 (subcooled) or above 1 (superheated); x and y are the
// corresponding phase compositions. twoPhase is 0 < beta < 1. When all
// K_i ≥ 1 (or all ≤ 1) there is no root: beta is 1 (or 0), y = z and
// x ∝ z/K (or x = z and y ∝ K z), both normalised.
struct Split {
  double beta = 0.0;
  std::vector<double> x, y;
  bool twoPhase = false;
  bool valid = true;
};

class PropertyPackage {
 public:
  explicit PropertyPackage(std::vector<const ComponentData*> components,
                           LiquidModel liquid = LiquidModel::kIdeal);

  std::size_t size() const { return comps_.size(); }
  const std::vector<const ComponentData*>& components() const { return comps_; }
  LiquidModel liquidModel() const { return liquid_; }

  // K_i = γ_i(T, x) · Psat_i(T) / P, raw x. One Deriv per component.
  std::vector<Deriv> KValues(double tC, double pBar, std::span<const double> x) const;

  // γ_i(T, x), raw x (NRTL is invariant to the scale of x). dP = 0.
  std::vector<Deriv> ActivityCoefficients(double tC, std::span<const double> x) const;

  // Vapour: Σ y_i H_ig,i(T). Liquid: Σ x_i (H_ig,i(T) − ΔHvap,i(T)). Raw
  // composition; GJ/kmol. dT is the heat capacity in GJ/(kmol·K).
  Deriv VapourEnthalpy(double tC, std::span<const double> y) const;
  Deriv LiquidEnthalpy(double tC, std::span<const double> x) const;

  // Vapour: Σ y_i S_ig,i(T, P) − R Σ y_i ln y_i.
  // Liquid: Σ x_i (S_ig,i(T, Psat_i) − ΔHvap,i/T) − R Σ x_i ln x_i
  //         − R Σ x_i ln γ_i   (independent of P).
  // Raw composition, kJ/(kmol·K); y ln y is 0 at y ≤ 0, and its derivative
  // −R (ln y + 1) uses y floored at 1e-300, so it stays finite (about
  // +5.7e3 kJ/(kmol·K)) at y = 0. Psat is floored at 1e-300 bar inside the
  // logarithm.
  Deriv VapourEntropy(double tC, double pBar, std::span<const double> y) const;
  Deriv LiquidEntropy(double tC, std::span<const double> x) const;

  // Vapour Cp = Σ y_i Cp_ig,i, Cv = Cp − R Σ y_i; liquid Cp = dH_L/dT
  // = Σ x_i (Cp_ig,i − dΔHvap,i/dT). Raw composition, kJ/(kmol·K). The
  // liquid value inherits the Watson slope: hydrocarbons within about 4 %
  // at 25 °C, water 9 % high, the alcohols 25–40 % high.
  Deriv VapourCp(double tC, std::span<const double> y) const;
  Deriv VapourCv(double tC, std::span<const double> y) const;
  Deriv LiquidCp(double tC, std::span<const double> x) const;

  // Normalised composition. Vapour: P/(R T). Liquid: 1/ρ = Σ x_i/ρ_i(T)
  // with the Rackett densities of the table.
  Deriv VapourMolarDensity(double tC, double pBar, std::span<const double> y) const;
  Deriv LiquidMolarDensity(double tC, std::span<const double> x) const;
  Deriv VapourMassDensity(double tC, double pBar, std::span<const double> y) const;
  Deriv LiquidMassDensity(double tC, std::span<const double> x) const;
  Deriv MolarWeight(std::span<const double> x) const;

  // Liquid viscosity, cP, normalised composition, ln μ = Σ x_i ln μ_i.
  // Pure liquids: a Vogel/Andrade fit ln μ = A + B/(T + C) through handbook
  // viscosities where the table has one (water, benzene, toluene, methanol,
  // ethanol; exact at the fitted points, water within 1 % from 0 to
  // 100 °C), else Letsou–Stiel from tc, pc, ω with Tr held in [0.3, 1].
  // Letsou–Stiel is meant for Tr ≈ 0.76–0.98; far below that it reads low
  // (n-hexane at 25 °C: 0.12 cP against 0.30).
  Deriv LiquidViscosity(double tC, std::span<const double> x) const;

  // Low-pressure vapour viscosity, cP: Yoon–Thodos for each component,
  // Herning–Zipperer mixing (weights y_i √M_i), normalised composition.
  // Non-polar gases within a few percent (N2 at 300 K: 0.0178 cP); the
  // method ignores polarity, so steam reads 15–20 % low (100 °C: 0.0104
  // against 0.0123 cP).
  Deriv VapourViscosity(double tC, std::span<const double> y) const;

  // Surface tension, N/m: Sastri–Rao (alcohol constants for methanol and
  // ethanol, the general constants for the rest, water included), zero from
  // tc up; σ = Σ x_i σ_i on the normalised composition. Organics at 25 °C
  // within about 4 %; water 3.5 % low at 25 °C (0.0695) and 12 % low at
  // 100 °C.
  Deriv SurfaceTension(double tC, std::span<const double> x) const;

  Split RachfordRice(double tC, double pBar, std::span<const double> z) const;

  // The molar enthalpy (GJ/kmol) and entropy (kJ/(kmol·K)) of the feed z
  // at equilibrium at T and P: the liquid's at z below the bubble point,
  // the vapour's above the dew point, between them the phases of the
  // Rachford–Rice split, each at its composition.  Both rise with T.
  double EquilibriumEnthalpy(double tC, double pBar, std::span<const double> z) const;
  double EquilibriumEntropy(double tC, double pBar, std::span<const double> z) const;
  // The temperature (°C) at which that enthalpy (or entropy) is h (s), from
  // `guessC`: the root bracketed by BracketTemperature, then regula falsi
  // (Illinois) within the bracket to 1e-9 K.  NaN when no temperature above
  // absolute zero and below 5000 °C gives it, or the inputs are not finite.
  double TemperatureOfEnthalpy(double h, double pBar, std::span<const double> z, double guessC) const;
  double TemperatureOfEntropy(double s, double pBar, std::span<const double> z, double guessC) const;
  // The least molar enthalpy (GJ/kmol) of each component alone in the
  // cold, at any pressure: its liquid's, since its vapour's stands above
  // that by the heat of vaporisation and the liquid's does not depend on
  // pressure, over the temperatures from lowC (°C, as the properties clamp
  // it) up to its critical point.  Mostly lowC's, yet a Cp fit below 0
  // near 0 K turns it down a little above (benzene's, 1e-5 GJ/kmol lower
  // at 7 K).  Above the critical point the fits of some components turn
  // the gas's enthalpy down past the coldest liquid's only from some
  // 3000 °C on (N2, CO, methane, methanol, ammonia, butane), far past their
  // range: no state a feed is given at.  For fractions z >= 0 over the
  // package's components Σ z_i of them (over Σ z_i) is at most the molar
  // enthalpy of z's liquid at any of those temperatures (Σ x_i of its
  // components'), and of any split of z (which adds its vapour's heats of
  // vaporisation); equal where each component's least is at lowC.
  // Scanned in steps of kLeastEnthalpyScan, the least step refined by
  // golden sections over its two neighbours.
  std::vector<double> LeastEnthalpies(double lowC) const;

  // The bubble point (°C) of the liquid x at P: the root of
  // Σ x_i K_i(T, P, x) = 1, bracketed from `guessC` and refined by
  // Newton's steps on the sum's own slope to round-off, with its slopes
  // by P and each fraction (dT 0: it depends on no temperature), from the
  // sum's slopes at the root.  Not valid where no temperature above
  // absolute zero and below 5000 °C gives it, or the inputs are not finite.
  // With `raoult`, K_i = Psat_i(T) / P whatever the liquid model (x then
  // the liquid's activities, held).
  Deriv BubbleTemperature(double pBar, std::span<const double> x, double guessC, bool raoult = false) const;

 private:
  struct Binary { double a, b, alpha; };
  std::vector<const ComponentData*> comps_;
  LiquidModel liquid_;
  std::vector<Binary> nrtl_;  // n × n, row-major: (i, j) holds τ_ij's a, b
};

}  // namespace ferrant
