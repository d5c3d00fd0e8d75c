// Routines of the property sub-models: the vapour's and the liquid's
// results, the equilibrium ratios, a liquid's bubble point and the
// phases' entropies from T, P and
// composition over the ideal property package, with analytic derivatives
// (input values: T, P, then the fractions).
#include <span>
#include <string>
#include <vector>

#include "platform/routines/package/components.h"
#include "platform/routines/package/property_package.h"
#include "platform/routines/ferrant/listed_components.h"
#include "platform/routines/routine_support.h"
#include "platform/zek/zek_container.h"
#include "platform/zek/zek_equations.h"
#include "platform/zek/zek_record.h"

namespace {

using routines::Refuse;

// Writes output k with its slopes by T, P and each fraction.
void Put(routines::Args& a, int k, const ferrant::Deriv& d) {
  a.Out(k) = d.v;
  if (!a.WantsDerivatives()) return;
  a.Derivative(k, 0, d.dT);
  a.Derivative(k, 1, d.dP);
  for (std::size_t i = 0; i < d.dx.size(); ++i) a.Derivative(k, 2 + static_cast<int>(i), d.dx[i]);
}

// Shared by both phases: reads the state, builds the package, computes the
// results and refuses a state the package flags (a temperature at or below
// absolute zero, a non-finite value).
template <class Compute>
void PhaseProperties(routines::Args& a, const char* routine, Compute compute,
                     ferrant::LiquidModel model = ferrant::LiquidModel::kIdeal) {
  const int n = a.Dim(0);
  // The first n components of the open call's list (a composition shorter
  // than the list covers its first components); an unknown one is refused.
  const ferrant_routines::Listed* listed = ferrant_routines::ListedComponents(a, routine, n, false);
  if (listed == nullptr) return;
  const ferrant::PropertyPackage& package = listed->package(model);
  const double t = a.Real(0), p = a.Real(1);
  ferrant::PerComponent x(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = a.Real(2, k);
  const std::vector<ferrant::Deriv> results = compute(package, t, p, std::span<const double>(x));
  for (const ferrant::Deriv& d : results)
    if (!d.valid) {
      Refuse(a, routine, "no properties at T = " + std::to_string(t) + " C, P = " +
                              std::to_string(p) + " bar (a value is not finite or T is below "
                              "absolute zero)");
      return;
    }
  for (std::size_t k = 0; k < results.size(); ++k) Put(a, static_cast<int>(k), results[k]);
  a.Succeed();
}

}  // namespace

// Vapour: enthalpy Σ y_i H_ig,i(T), molar density P/(RT), molar weight.
VR_ROUTINE(KR55IF_spvapprops) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spvapprops",
                  [](const ferrant::PropertyPackage& pk, double t, double p,
                     std::span<const double> y) {
                    return std::vector<ferrant::Deriv>{pk.VapourEnthalpy(t, y),
                                                       pk.VapourMolarDensity(t, p, y),
                                                       pk.MolarWeight(y)};
                  });
}

// Liquid: enthalpy Σ x_i (H_ig,i(T) − ΔHvap,i(T)), molar density, molar
// weight, mass density (ideal solution, independent of P).
VR_ROUTINE(KR55IF_spliqprops) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spliqprops",
                  [](const ferrant::PropertyPackage& pk, double t, double,
                     std::span<const double> x) {
                    return std::vector<ferrant::Deriv>{pk.LiquidEnthalpy(t, x),
                                                       pk.LiquidMolarDensity(t, x),
                                                       pk.MolarWeight(x),
                                                       pk.LiquidMassDensity(t, x)};
                  });
}

// Equilibrium ratios of the ideal liquid, K_i = Psat_i(T) / P, one output
// per component.
VR_ROUTINE(KR55IF_spkvalues) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spkvalues",
                  [](const ferrant::PropertyPackage& pk, double t, double p,
                     std::span<const double> x) { return pk.KValues(t, p, x); });
}

// The liquid's bubble point at P, °C: the temperature at which its
// equilibrium ratios give Σ x_i K_i = 1, searched from 25 °C (the
// temperature given is not read: its slope is 0).
VR_ROUTINE(KR55IF_spbubblet) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spbubblet",
                  [](const ferrant::PropertyPackage& pk, double, double p,
                     std::span<const double> x) {
                    return std::vector<ferrant::Deriv>{pk.BubbleTemperature(p, x, 25.0)};
                  });
}

// The same with the liquid's activities held at its own T: the
// temperature T' at which Σ a_i Psat_i(T') / P = 1, a_i = x_i γ_i(T, x)
// by the package's NRTL model.  Of a hydrocarbon liquid saturated with
// water beside free water, whose water's activity is 1 at T, the sum is
// the water's own vapour pressure and the hydrocarbons' partial pressures
// over P: the bubble point of the two liquids together.  Its slopes by T
// and x through the activities a, by the ideal bubble point's slopes in
// the a_i.
VR_ROUTINE(KR55IF_spbubbleta) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(
      a, "spbubbleta",
      [](const ferrant::PropertyPackage& pk, double t, double p, std::span<const double> x) {
        const std::size_t n = x.size();
        const std::vector<ferrant::Deriv> gamma = pk.ActivityCoefficients(t, x);
        std::vector<double> act(n);
        for (std::size_t i = 0; i < n; ++i) act[i] = x[i] * gamma[i].v;
        ferrant::Deriv b = pk.BubbleTemperature(p, act, 25.0, true);
        for (const ferrant::Deriv& g : gamma) b.valid = b.valid && g.valid;
        if (!b.valid) return std::vector<ferrant::Deriv>{b};
        ferrant::Deriv out = b;
        out.dT = 0.0;
        out.dx.assign(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
          // a_i = x_i γ_i: da_i/dT = x_i γ_i,T; da_i/dx_k = δ_ik γ_i + x_i γ_i,k.
          out.dT += b.dx[i] * x[i] * gamma[i].dT;
          out.dx[i] += b.dx[i] * gamma[i].v;
          for (std::size_t k = 0; k < n && k < gamma[i].dx.size(); ++k) out.dx[k] += b.dx[i] * x[i] * gamma[i].dx[k];
        }
        return std::vector<ferrant::Deriv>{out};
      },
      ferrant::LiquidModel::kNrtl);
}

// Vapour molar entropy, kJ/(kmol·K): ideal gas with ideal mixing.
VR_ROUTINE(KR55IF_spvapentr) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spvapentr",
                  [](const ferrant::PropertyPackage& pk, double t, double p,
                     std::span<const double> y) {
                    return std::vector<ferrant::Deriv>{pk.VapourEntropy(t, p, y)};
                  });
}

// Liquid molar entropy, kJ/(kmol·K): the saturated vapour less the
// vaporisation entropy, with the mixing and activity terms; no pressure
// dependence (its slope by P is zero).
VR_ROUTINE(KR55IF_spliqentr) {
  routines::Args a = VR_ROUTINE_ARGS;
  PhaseProperties(a, "spliqentr",
                  [](const ferrant::PropertyPackage& pk, double t, double,
                     std::span<const double> x) {
                    return std::vector<ferrant::Deriv>{pk.LiquidEntropy(t, x)};
                  });
}
