// The built-in component table and its ideal-gas functions.
#include "platform/routines/package/components.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/zek/zek_case.h"

namespace ferrant {
namespace {

constexpr double kKelvin = 273.15;

// Rackett parameter estimated from the acentric factor, for the light gases
// whose liquid has no measured value at hand.
constexpr double ZraFromOmega(double omega) { return 0.29056 - 0.08775 * omega; }

// Columns: name, {aliases}, mw, tc, pc, omega, tb, dhvap, dhf,
//          {cp A, B, C, D}, {Wagner A, B, C, D}, vpTmin,
//          rhoRef (kg/m³ ÷ mw), tRhoRef, zra.
// The Wagner coefficients go with the critical constants of their row, so
// a row's tc and pc must not be changed on their own.
constexpr ComponentData kTable[] = {
    {"WATER", {"H2O"},
     18.015, 647.3, 221.2, 0.344, 373.124, 40.66e-3, -241.818e-3,
     {32.24, 1.924e-3, 1.055e-5, -3.596e-9},
     {-7.76451, 1.45838, -2.77580, -1.23303}, 273.16,
     // The plain Rackett value (0.234) overstates water's thermal
     // expansion; this one follows the saturated liquid from 25 to 200 °C
     // within about 1 %.
     997.05 / 18.015, 298.15, 0.42},
    {"N2", {"NITROGEN"},
     28.014, 126.2, 33.9, 0.037, 77.35, 5.58e-3, 0.0,
     {31.15, -1.357e-2, 2.680e-5, -1.168e-8},
     {-6.09676, 1.13670, -1.04072, -1.93306}, 63.15,
     806.1 / 28.014, 77.35, 0.2900},
    {"OXYGEN", {"O2"},
     31.999, 154.58, 50.43, 0.022, 90.19, 6.82e-3, 0.0,
     {28.11, -3.680e-6, 1.746e-5, -1.065e-8},
     {-6.12560, 1.37122, -1.26574, -1.0}, 54.36,
     1141.0 / 31.999, 90.19, ZraFromOmega(0.022)},
    {"CARBON-DIOXIDE", {"CO2", "CARBON DIOXIDE"},
     44.010, 304.1, 73.8, 0.225, 216.58, 15.33e-3, -393.51e-3,
     {19.80, 7.344e-2, -5.602e-5, 1.715e-8},
     {-6.95626, 1.19695, -3.12614, 2.99448}, 216.58,
     1178.5 / 44.010, 216.58, 0.2722},
    {"METHANE", {"CH4", "C1"},
     16.043, 190.4, 46.0, 0.011, 111.66, 8.19e-3, -74.87e-3,
     {19.25, 5.213e-2, 1.197e-5, -1.132e-8},
     {-6.00435, 1.18850, -0.83408, -1.22833}, 90.69,
     422.6 / 16.043, 111.66, 0.2892},
    {"ETHANE", {"C2H6", "C2"},
     30.070, 305.4, 48.8, 0.099, 184.55, 14.70e-3, -83.82e-3,
     {5.409, 1.781e-1, -6.938e-5, 8.713e-9},
     {-6.34307, 1.01163, -1.19116, -2.03539}, 133.0,
     544.0 / 30.070, 184.55, 0.2808},
    {"PROPANE", {"C3H8", "C3"},
     44.097, 369.8, 42.5, 0.153, 231.02, 19.04e-3, -104.68e-3,
     {-4.224, 3.063e-1, -1.586e-4, 3.215e-8},
     {-6.72219, 1.33236, -2.13868, -1.38551}, 145.0,
     493.0 / 44.097, 298.15, 0.2766},
    {"N-BUTANE", {"NBUTANE", "BUTANE", "NC4", "N-C4H10"},
     58.123, 425.2, 38.0, 0.199, 272.66, 22.44e-3, -125.79e-3,
     {9.487, 3.313e-1, -1.108e-4, -2.822e-9},
     {-6.88709, 1.15157, -1.99873, -3.13003}, 170.0,
     573.0 / 58.123, 298.15, 0.2730},
    {"N-PENTANE", {"NPENTANE", "PENTANE", "NC5", "N-C5H12"},
     72.150, 469.7, 33.7, 0.251, 309.22, 25.79e-3, -146.76e-3,
     {-3.626, 4.873e-1, -2.580e-4, 5.305e-8},
     {-7.28936, 1.53679, -3.08367, -1.02456}, 195.0,
     621.0 / 72.150, 298.15, 0.2684},
    {"N-HEXANE", {"NHEXANE", "HEXANE", "NC6", "N-C6H14"},
     86.177, 507.5, 30.1, 0.299, 341.88, 28.85e-3, -166.92e-3,
     {-4.413, 5.820e-1, -3.119e-4, 6.494e-8},
     {-7.46765, 1.44211, -3.28222, -2.50941}, 220.0,
     654.8 / 86.177, 298.15, 0.2635},
    {"N-HEPTANE", {"NHEPTANE", "HEPTANE", "NC7", "N-C7H16"},
     100.204, 540.3, 27.4, 0.349, 371.58, 31.77e-3, -187.78e-3,
     {-5.146, 6.762e-1, -3.651e-4, 7.658e-8},
     {-7.67468, 1.37068, -3.53620, -3.20243}, 240.0,
     679.5 / 100.204, 298.15, 0.2604},
    {"BENZENE", {"C6H6"},
     78.114, 562.2, 48.9, 0.212, 353.24, 30.72e-3, 82.88e-3,
     {-33.92, 4.739e-1, -3.017e-4, 7.130e-8},
     {-6.98273, 1.33213, -2.62863, -3.33399}, 288.0,
     873.6 / 78.114, 298.15, 0.2698},
    {"TOLUENE", {"C7H8", "METHYLBENZENE"},
     92.141, 591.8, 41.0, 0.263, 383.78, 33.18e-3, 50.17e-3,
     {-24.35, 5.125e-1, -2.765e-4, 4.911e-8},
     {-7.28607, 1.38091, -2.83433, -2.79168}, 240.0,
     862.3 / 92.141, 298.15, 0.2644},
    {"METHANOL", {"CH3OH", "CH4O", "MEOH"},
     32.042, 512.6, 80.9, 0.556, 337.69, 35.21e-3, -200.94e-3,
     {21.15, 7.092e-2, 2.587e-5, -2.852e-8},
     {-8.54796, 0.76982, -3.10850, 1.54481}, 288.0,
     786.6 / 32.042, 298.15, 0.2334},
    {"ETHANOL", {"C2H5OH", "C2H6O", "ETOH"},
     46.069, 513.9, 61.4, 0.644, 351.44, 38.56e-3, -234.95e-3,
     {9.014, 2.141e-1, -8.390e-5, 1.373e-9},
     {-8.51838, 0.34163, -5.73683, 8.32581}, 293.0,
     785.1 / 46.069, 298.15, 0.2502},
    // A monatomic gas: constant Cp, so ideal-gas checks come out exact.
    {"ARGON", {"AR"},
     39.948, 150.69, 48.63, -0.002, 87.30, 6.43e-3, 0.0,
     {20.786, 0.0, 0.0, 0.0},
     {-5.98163, 1.28679, -0.89188, -2.0}, 83.81,
     1395.4 / 39.948, 87.30, ZraFromOmega(-0.002)},
    {"HYDROGEN", {"H2"},
     2.016, 33.145, 12.964, -0.219, 20.37, 0.90e-3, 0.0,
     {27.14, 9.274e-3, -1.381e-5, 7.645e-9},
     {-4.69455, 0.64688, 1.65580, -2.0}, 13.96,
     70.85 / 2.016, 20.37, ZraFromOmega(-0.219)},
    {"CARBON-MONOXIDE", {"CO", "CARBON MONOXIDE"},
     28.010, 132.86, 34.94, 0.045, 81.63, 6.04e-3, -110.53e-3,
     {30.87, -1.285e-2, 2.789e-5, -1.272e-8},
     {-5.71510, 0.29418, -0.61823, -2.0}, 68.13,
     789.0 / 28.010, 81.63, ZraFromOmega(0.045)},
    {"AMMONIA", {"NH3"},
     17.031, 405.4, 113.33, 0.256, 239.82, 23.33e-3, -45.94e-3,
     {27.31, 2.383e-2, 1.707e-5, -1.185e-8},
     {-7.22011, 1.26273, -2.39781, -1.67310}, 195.5,
     602.8 / 17.031, 298.15, 0.2465},
};

// Pseudo-components: not measured molecules but stand-ins, so that a
// polymer (counted per repeat unit) and a catalyst can sit in a component
// list and pass through the property package like any component. Their
// constants are pseudo data, chosen only so that every derived property
// stays finite and positive from 0 to 300 °C: a Wagner A alone that keeps
// the vapour pressure below 1e-10 bar there (K-values negligible), a
// Watson span wide enough for a moderate liquid heat capacity, Rackett
// densities of a polyethylene melt (890 to 780 kg/m³) and of a dense solid
// carrier.
constexpr ComponentData kPseudoTable[] = {
    // Pseudo data: polyethylene per repeat unit (C2H4).
    {"PE", {"POLYETHYLENE"},
     28.054, 1000.0, 10.0, 0.6, 700.0, 60.0e-3, -30.0e-3,
     {5.0, 1.35e-1, -4.0e-5, 0.0},
     {-35.0, 0.0, 0.0, 0.0}, 200.0,
     880.0 / 28.054, 298.15, 0.35},
    // Pseudo data: a supported Ziegler–Natta catalyst counted per titanium
    // site (titanium tetrachloride's molar weight).
    {"CAT", {"ZN-CATALYST"},
     189.68, 1000.0, 10.0, 0.6, 700.0, 60.0e-3, -800.0e-3,
     {100.0, 2.0e-2, 0.0, 0.0},
     {-35.0, 0.0, 0.0, 0.0}, 200.0,
     1700.0 / 189.68, 298.15, 0.35},
};

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (zek::UpperAscii(*a) != zek::UpperAscii(*b)) return false;
  }
  return *a == *b;
}

// τ of the Rackett form; zero from tc up.
double RackettTau(const ComponentData& c, double tK) {
  return std::pow(std::max(0.0, 1.0 - tK / c.tc), 2.0 / 7.0);
}


const ComponentData* FindIn(std::span<const ComponentData> table, const char* nameOrAlias) {
  for (const ComponentData& c : table) {
    if (EqualIgnoringCase(c.name, nameOrAlias)) return &c;
    for (const char* alias : c.aliases)
      if (alias && EqualIgnoringCase(alias, nameOrAlias)) return &c;
  }
  return nullptr;
}

// Names and aliases up to this length are found through the index.
constexpr size_t kIndexedLength = 48;

// Upper case into `out` (kIndexedLength + 1 characters); false for a
// longer text.
bool FoldInto(const char* text, char* out, size_t& length) {
  for (length = 0; text[length] != 0; ++length) {
    if (length == kIndexedLength) return false;
    out[length] = zek::UpperAscii(text[length]);
  }
  out[length] = 0;
  return true;
}

// The tables' names and aliases, upper case, in the order a scan meets
// them: where two rows share a text, the first keeps it.  Property calls
// look components up by name on every evaluation.
struct NameIndex {
  std::deque<std::string> texts;
  std::unordered_map<std::string_view, const ComponentData*> byText;
  NameIndex() {
    for (auto table : {std::span<const ComponentData>(kTable), std::span<const ComponentData>(kPseudoTable)})
      for (const ComponentData& c : table) {
        add(c.name, c);
        for (const char* alias : c.aliases)
          if (alias != nullptr) add(alias, c);
      }
  }
  void add(const char* text, const ComponentData& c) {
    char folded[kIndexedLength + 1];
    size_t length = 0;
    if (!FoldInto(text, folded, length)) return;  // found by the scan
    texts.emplace_back(folded, length);
    byText.emplace(texts.back(), &c);
  }
};

}  // namespace

const ComponentData* FindComponent(const char* nameOrAlias) {
  if (!nameOrAlias) return nullptr;
  static const NameIndex index;
  char folded[kIndexedLength + 1];
  size_t length = 0;
  if (FoldInto(nameOrAlias, folded, length)) {
    const auto it = index.byText.find(std::string_view(folded, length));
    return it != index.byText.end() ? it->second : nullptr;
  }
  if (const ComponentData* c = FindIn(kTable, nameOrAlias)) return c;
  return FindIn(kPseudoTable, nameOrAlias);
}

bool FindComponents(const std::vector<std::string>& namesOrAliases,
                    std::vector<const ComponentData*>& out) {
  for (const std::string& name : namesOrAliases) {
    const ComponentData* c = FindComponent(name.c_str());
    if (c == nullptr) return false;
    out.push_back(c);
  }
  return true;
}

std::span<const ComponentData> AllComponents() { return kTable; }

std::span<const ComponentData> PseudoComponents() { return kPseudoTable; }

std::vector<const char*> ComponentNames() {
  std::vector<const char*> names;
  for (const ComponentData& c : kTable) names.push_back(c.name);
  return names;
}

double IdealGasCp(const ComponentData& c, double tK) {
  return c.cp[0] + tK * (c.cp[1] + tK * (c.cp[2] + tK * c.cp[3]));
}

double IdealGasEnthalpy(const ComponentData& c, double tC) {
  // ∫Cp dT written as (T − T0) times the mean Cp, with T − T0 taken from
  // the Celsius value: H(25 °C) is then dhf to the bit, and a constant Cp
  // gives Cp·(tC − 25) without a cancelling difference of kelvins.
  const double t = tC + kKelvin, t0 = kReferenceTemperature;
  const double dT = tC - 25.0;
  const double meanCp = c.cp[0] + c.cp[1] / 2.0 * (t + t0) +
                        c.cp[2] / 3.0 * (t * t + t * t0 + t0 * t0) +
                        c.cp[3] / 4.0 * (t + t0) * (t * t + t0 * t0);
  return c.dhf + dT * meanCp * 1e-6;  // kJ/kmol to GJ/kmol
}

double IdealGasEntropy(const ComponentData& c, double tC, double pBar) {
  const double t = tC + kKelvin, t0 = kReferenceTemperature;
  const double dT = tC - 25.0;
  const double integral = c.cp[0] * std::log1p(dT / t0) +
                          dT * (c.cp[1] + c.cp[2] / 2.0 * (t + t0) +
                                c.cp[3] / 3.0 * (t * t + t * t0 + t0 * t0));
  return integral - kGasConstant * std::log(pBar / kReferencePressure);
}

void LnReducedVapourPressure(const ComponentData& c, double tK, double& lnPr, double& dlnPr) {
  const double tr = tK / c.tc, x = 1.0 - tr;
  double s = c.vp[0] * x, ds = c.vp[0];
  if (x > 0.0) {
    const double sx = std::sqrt(x);
    s += c.vp[1] * x * sx + c.vp[2] * x * x * x + c.vp[3] * std::pow(x, 6.0);
    ds += 1.5 * c.vp[1] * sx + 3.0 * c.vp[2] * x * x + 6.0 * c.vp[3] * std::pow(x, 5.0);
  }
  lnPr = s / tr;
  dlnPr = -(ds * tr + s) / (c.tc * tr * tr);
}

double VapourPressure(const ComponentData& c, double tC) {
  const double t = tC + kKelvin;
  if (t <= 0.0) return 0.0;
  double lnPr, dlnPr;
  LnReducedVapourPressure(c, t, lnPr, dlnPr);
  return c.pc * std::exp(lnPr);
}

void HeatOfVaporisationSlopes(const ComponentData& c, double tK, double& h, double& dh,
                              double& d2h) {
  h = dh = d2h = 0.0;
  if (tK >= c.tc) return;
  const double span = c.tc - c.tb, u = (c.tc - tK) / span;
  h = c.dhvap * std::pow(u, 0.38);
  dh = -0.38 * h / (u * span);
  d2h = 0.62 * dh / (u * span);
}

double HeatOfVaporisation(const ComponentData& c, double tC) {
  double h, dh, d2h;
  HeatOfVaporisationSlopes(c, tC + kKelvin, h, dh, d2h);
  return h;
}

double LiquidMolarDensity(const ComponentData& c, double tC) {
  const double t = tC + kKelvin;
  return c.rhoRef * std::pow(c.zra, RackettTau(c, c.tRhoRef) - RackettTau(c, t));
}

}  // namespace ferrant
