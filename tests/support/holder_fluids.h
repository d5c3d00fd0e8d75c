// The fluids a holder of a flash is started on from its defaults (the
// holders' fluid tables: the column stage's kinds, the pumparound, the
// petroleum drum, condenser, reboiler and stage), and what a row checks
// at the answer by hand: Raoult's law on the package's vapour pressures
// between the phases that leave, and the heat balance on the package's
// enthalpies of what enters and leaves.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/run_options.h"

namespace holder_fluids {

using input_list::Values;

struct Fluid {
  std::string name;
  std::vector<const char*> names;
  std::vector<double> z;
  double p;       // bar
  double share;   // the vapour share of a two-phase feed
  std::string list() const { return property_test::ListOf(names); }
  ferrant::PropertyPackage package() const {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* c : names) data.push_back(ferrant::FindComponent(c));
    return ferrant::PropertyPackage(data);
  }
  bool pure() const { return names.size() == 1; }
};

// Light hydrocarbons at 20 and 30 bar, methanol with water under vacuum
// and at 1 atm, hydrogen with condensables at 40 and 100 bar, ammonia
// and water alone.
inline std::vector<Fluid> Fluids() {
  return {
      {"c3_c4_c5_20bar", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {0.3, 0.4, 0.3}, 20.0, 0.4},
      {"c1_to_c6_30bar",
       {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE"},
       {0.05, 0.1, 0.25, 0.25, 0.2, 0.15},
       30.0,
       0.4},
      {"methanol_water_0_15bar", {"METHANOL", "WATER"}, {0.5, 0.5}, 0.15, 0.4},
      {"methanol_water_1atm", {"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, 0.4},
      {"hydrogen_methane_hexane_40bar", {"HYDROGEN", "METHANE", "N-HEXANE"}, {0.3, 0.2, 0.5}, 40.0, 0.6},
      {"hydrogen_toluene_100bar", {"HYDROGEN", "TOLUENE"}, {0.5, 0.5}, 100.0, 0.6},
      {"ammonia_30bar", {"AMMONIA"}, {1.0}, 30.0, 0.4},
      {"water_1atm", {"WATER"}, {1.0}, 1.01325, 0.4},
  };
}
// What a holder heated past boiling its feed away is fed beside the
// tables' favourites: hydrogen or methane dissolved in light
// hydrocarbons, carbon dioxide in them (hydrogen, methane and carbon
// dioxide above their critical points at the mixes' dew points, where
// the package continues their vapour pressures), and ammonia with water;
// each a liquid at its bubble point at the pressure given.
inline std::vector<Fluid> DissolvedGasFluids() {
  return {
      {"hydrogen_hexane_heptane_10bar", {"HYDROGEN", "N-HEXANE", "N-HEPTANE"}, {0.01, 0.495, 0.495}, 10.0, 0.0},
      {"methane_pentane_hexane_10bar", {"METHANE", "N-PENTANE", "N-HEXANE"}, {0.05, 0.475, 0.475}, 10.0, 0.0},
      {"co2_butane_pentane_10bar", {"CARBON-DIOXIDE", "N-BUTANE", "N-PENTANE"}, {0.05, 0.475, 0.475}, 10.0, 0.0},
      {"ammonia_water_5bar", {"AMMONIA", "WATER"}, {0.3, 0.7}, 5.0, 0.0},
  };
}
// One component each, at a pressure where it boils near or below the
// ambient's (a holder of one component fed nothing stands at its
// saturation there).
inline std::vector<Fluid> PureFluids() {
  return {
      {"water_1atm", {"WATER"}, {1.0}, 1.01325, 0.0},
      {"n_hexane_1atm", {"N-HEXANE"}, {1.0}, 1.01325, 0.0},
      {"methanol_1atm", {"METHANOL"}, {1.0}, 1.01325, 0.0},
      {"propane_5bar", {"PROPANE"}, {1.0}, 5.0, 0.0},
      {"ammonia_10bar", {"AMMONIA"}, {1.0}, 10.0, 0.0},
  };
}
inline Fluid FluidNamed(const std::string& name) {
  for (const Fluid& f : Fluids())
    if (f.name == name) return f;
  ADD_FAILURE() << "no fluid " << name;
  return Fluids().front();
}

inline double Psat(const char* c, double t) { return ferrant::VapourPressure(*ferrant::FindComponent(c), t); }

// The temperature at which the rising g is 0, by bisection over a range
// wide enough for every fluid above (-250 to 500 C).
// Halving stops once the bracket holds no double between its ends.
template <class G>
double Root(G g, double lo = -250.0, double hi = 500.0) {
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (g(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}
// Where sum z Psat / P is 1 (bubble) or sum z P / Psat is 1 (dew).
inline double Bubble(const Fluid& f, double p) {
  return Root([&](double t) {
    double s = 0.0;
    for (size_t i = 0; i < f.z.size(); ++i) s += f.z[i] * Psat(f.names[i], t) / p;
    return s - 1.0;
  });
}
inline double Dew(const Fluid& f, double p) {
  return Root([&](double t) {
    double s = 0.0;
    for (size_t i = 0; i < f.z.size(); ++i) s += f.z[i] * p / Psat(f.names[i], t);
    return 1.0 - s;
  });
}
// The vapour fraction of Raoult's split of z at T and P (bisection on
// the Rachford-Rice sum), clipped to 0 and 1 outside the two phases.
inline double RaoultShare(const Fluid& f, double t, double p) {
  std::vector<double> k(f.z.size());
  for (size_t i = 0; i < f.z.size(); ++i) k[i] = Psat(f.names[i], t) / p;
  auto g = [&](double b) {
    double s = 0.0;
    for (size_t i = 0; i < f.z.size(); ++i) s += f.z[i] * (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
    return s;
  };
  if (g(0.0) <= 0.0) return 0.0;
  if (g(1.0) >= 0.0) return 1.0;
  return Root([&](double b) { return -g(b); }, 0.0, 1.0);
}

// Raoult's split of z at T and P: the vapour's share (RaoultShare) and
// each phase's composition, x = z / (1 + beta (K - 1)) and y = K x;
// outside the two phases the one phase's composition is z and the
// other's the incipient phase's (y = K z / sum K z below the bubble
// point, x = z / K / sum z / K above the dew point).
struct Phases {
  double beta;
  std::vector<double> x, y;
};
inline Phases RaoultPhases(const Fluid& f, double t, double p) {
  Phases s{RaoultShare(f, t, p), f.z, f.z};
  std::vector<double> k;
  double bubble = 0.0, dew = 0.0;
  for (size_t i = 0; i < f.z.size(); ++i) {
    k.push_back(Psat(f.names[i], t) / p);
    bubble += f.z[i] * k[i];
    dew += f.z[i] / k[i];
  }
  for (size_t i = 0; i < f.z.size(); ++i) {
    if (s.beta <= 0.0) {
      s.y[i] = k[i] * f.z[i] / bubble;
    } else if (s.beta >= 1.0) {
      s.x[i] = f.z[i] / k[i] / dew;
    } else {
      s.x[i] = f.z[i] / (1.0 + s.beta * (k[i] - 1.0));
      s.y[i] = k[i] * s.x[i];
    }
  }
  return s;
}

// The molar enthalpy of the fluid at P with a vapour share `share` of
// Raoult's split (a pure component at its boiling point, the phases'
// enthalpies in that proportion), and the temperature there.
struct State {
  double t, h;
};
inline State TwoPhase(const Fluid& f, double p, double share) {
  const ferrant::PropertyPackage pkg = f.package();
  if (f.pure()) {
    const double t = Root([&](double tc) { return Psat(f.names[0], tc) - p; });
    return {t, (1.0 - share) * pkg.LiquidEnthalpy(t, f.z).v + share * pkg.VapourEnthalpy(t, f.z).v};
  }
  const double t = Root([&](double tc) { return RaoultShare(f, tc, p) - share; }, Bubble(f, p), Dew(f, p));
  return {t, pkg.EquilibriumEnthalpy(t, p, f.z)};
}
// The fluid's enthalpy at T and P in its equilibrium there.
inline double EnthalpyAt(const Fluid& f, double t, double p) { return f.package().EquilibriumEnthalpy(t, p, f.z); }

// Values of a solved model (below M).
inline double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }
inline std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// Raoult's law between the liquid `x` and the vapour `y` (composition
// members below M) at the answer's `t` and `p`: y P = Psat(T) x.
inline void ExpectRaoult(zek::Flowsheet& fs, const Fluid& f, const std::string& x, const std::string& y,
                         const std::string& t, const std::string& p) {
  const double tc = At(fs, t), pb = At(fs, p);
  for (const char* c : f.names)
    EXPECT_NEAR(At(fs, Of(y, c)) * pb, Psat(c, tc) * At(fs, Of(x, c)), 1e-7 * pb) << c << " at " << tc << " C";
}

// A stream by its flow, composition and molar enthalpy below `port`.
inline Values Stream(const std::string& port, const Fluid& f, double flow, double h) {
  Values v = {{port + "F", flow}, {port + "H", h}};
  for (size_t i = 0; i < f.names.size(); ++i) v.push_back({Of(port + "Z", f.names[i]), f.z[i]});
  return v;
}

// The heat balance by the package's enthalpies: what enters (`in`, the
// flow times its given molar enthalpy) with the duty `q` against what
// leaves, each outlet's flow times the package's enthalpy of its phase
// at its composition and the answer's T, `eps` beside each outlet's flow
// where the holder's balance writes its EPS there (and the caller beside
// the inlet's).  Tolerance relative to the enthalpy flows.
// An outlet that carries both phases (a total condenser's) is named
// twice, each time with `share`, the phase's fraction of its flow.
struct Outlet {
  std::string flow, composition;
  bool vapour;
  std::string share = "";
};
inline void ExpectHeatBalance(zek::Flowsheet& fs, const Fluid& f, double in, double q, const std::string& t,
                              const std::vector<Outlet>& out, double eps = 0.0) {
  const ferrant::PropertyPackage pkg = f.package();
  const double tc = At(fs, t);
  double leaving = 0.0, scale = std::fabs(in) + std::fabs(q);
  for (const Outlet& o : out) {
    std::vector<double> z;
    for (const char* c : f.names) z.push_back(At(fs, Of(o.composition, c)));
    const double h = o.vapour ? pkg.VapourEnthalpy(tc, z).v : pkg.LiquidEnthalpy(tc, z).v;
    const double flow = (At(fs, o.flow) + eps) * (o.share.empty() ? 1.0 : At(fs, o.share));
    leaving += flow * h;
    scale += std::fabs(flow * h);
  }
  EXPECT_NEAR(leaving, in + q, 1e-8 * scale) << "heat in " << in << " + " << q << " against out";
}

// Water and toluene boiled in a holder of LIQOUT and VAPOUT: the outlets
// carry `enthalpy` (what enters with the duty, GJ/h); with free water
// (`free`) left, the vapour's water at its own vapour pressure.
inline std::function<void(zek::Flowsheet&)> WaterTolueneBoiled(double enthalpy, bool free) {
  return [enthalpy, free](zek::Flowsheet& fs) {
    auto at = [&](const std::string& p) { return At(fs, p); };
    EXPECT_NEAR(at("LIQOUT.F") * at("LIQOUT.H") + at("VAPOUT.F") * at("VAPOUT.H"), enthalpy, 1e-8);
    if (free && at("LF2") > 1e-6) {
      EXPECT_NEAR(at(Of("VAPOUT.Z", "WATER")) * at("P"), Psat("WATER", at("T")), 1e-7);
    }
  };
}

// The state of a vapour-liquid flash below M (`flash`, its X, Y, VF and
// LF) at the answer's `t` and `p`, against the molar enthalpy `h` it
// holds: its phases' enthalpies by the package, weighted by its
// fractions, make `h`, and where both phases stand they keep Raoult's law.
inline void ExpectFlashHolds(zek::Flowsheet& fs, const Fluid& f, const std::string& flash, double h,
                             const std::string& t, const std::string& p) {
  ExpectHeatBalance(fs, f, h, 0.0, t, {{flash + "LF", flash + "X", false}, {flash + "VF", flash + "Y", true}});
  const double vf = At(fs, flash + "VF");
  if (vf > 1e-9 && vf < 1.0 - 1e-9) ExpectRaoult(fs, f, flash + "X", flash + "Y", t, p);
}
// The temperature at which one phase of the fluid (its composition z)
// has the molar enthalpy h.
inline double SinglePhaseTemperature(const Fluid& f, double h, bool vapour) {
  const ferrant::PropertyPackage pkg = f.package();
  return Root([&](double t) { return (vapour ? pkg.VapourEnthalpy(t, f.z) : pkg.LiquidEnthalpy(t, f.z)).v - h; });
}
// The molar enthalpy of one phase of the fluid at T.
inline double PhaseEnthalpy(const Fluid& f, double t, bool vapour) {
  const ferrant::PropertyPackage pkg = f.package();
  return (vapour ? pkg.VapourEnthalpy(t, f.z) : pkg.LiquidEnthalpy(t, f.z)).v;
}

// One row of a holder's table: the model alone on the row's list (its
// options, open ports and fixes, input_list::Row), solved from its
// defaults by the host's Newton within 30 iterations (or the row's own
// `iterations`, where it gives fewer), its moles closing over the ports
// and its answer checked.
inline void ExpectSolvesFromItsDefaults(const input_list::Row& r) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, r.iterations > 0 ? std::min(r.iterations, 30) : 30);
  if (r.balanced) input_list::ExpectComponentsBalance(s.fs, r);
  if (r.answer) r.answer(s.fs);
}

// A run of the row from its steady state (the integrator's steady start
// at relTol 1e-6) for an hour: nothing drives it, and each of `kept`
// stays where the steady solve put it.
inline void ExpectRunKeepsTheSteadyState(const input_list::Row& r, const std::vector<std::string>& kept) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  zek::Integrator run(s.fs, run_options::SteadyRunAt(1e-6));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  std::vector<double> steady;
  for (const std::string& path : kept) steady.push_back(At(s.fs, path));
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  EXPECT_DOUBLE_EQ(run.Time(), 1.0);
  for (size_t k = 0; k < kept.size(); ++k)
    EXPECT_NEAR(At(s.fs, kept[k]), steady[k], 1e-6 * std::max(1.0, std::fabs(steady[k]))) << kept[k];
}

}  // namespace holder_fluids
