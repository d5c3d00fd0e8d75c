// The base library's routines that ask the property package for one
// property of a phase: liquid and vapour heat capacities, liquid densities,
// viscosities and surface tensions, with the package's analytic slopes.
//
// Further notes: README.md in this folder, section "package_routines.cpp".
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

using Property = ferrant::Deriv (*)(const ferrant::PropertyPackage&, double tC, double pBar,
                                    std::span<const double> x);

// How a routine reads its composition.
enum class Mixing { kAsGiven, kNormalised };

using routines::Refuse;

// What follows the composition: nothing, the vapour's composition (its
// size in dimension entry 1), or the polymer's zeroth moment, segment
// flows (their count in dimension entry 1) and first moment.
enum class After { kNothing, kVapour, kPolymer };

// The input values after the composition; each gets a zero slope.
int InputsAfter(const routines::Args& a, After after) {
  const int entry1 = after == After::kNothing ? 0 : (a.Dim(1) > 0 ? a.Dim(1) : 0);
  return after == After::kPolymer ? 2 + entry1 : entry1;
}

// One property of a phase: T is input 0, P input 1, the composition input
// 2 (its size in dimension entry 0).  With a polymer after it the unknown
// components are left out.
void PhaseProperty(routines::Args& a, const char* routine, Property property, Mixing mixing,
                   After after = After::kNothing) {
  const bool polymer = after == After::kPolymer;
  const int extraInputs = InputsAfter(a, after);
  const int n = a.Dim(0);
  const ferrant_routines::Listed* listed = ferrant_routines::ListedComponents(a, routine, n, polymer);
  if (listed == nullptr) return;
  const std::vector<int>& element = listed->known();  // the composition element of each package component
  if (element.empty()) {
    Refuse(a, routine, "no component of the liquid but the polymer");
    return;
  }
  const size_t m = element.size();
  ferrant::PerComponent x(m);
  bool vanished = true;
  for (size_t j = 0; j < m; ++j) {
    x[j] = a.Real(2, element[j]);
    if (x[j] != 0.0) vanished = false;
  }
  if (vanished && mixing == Mixing::kAsGiven) x.assign(m, 1.0 / static_cast<double>(m));

  const ferrant::PropertyPackage& package = listed->package();
  const ferrant::Deriv d = property(package, a.Real(0), a.Real(1), x);
  if (!d.valid) {
    Refuse(a, routine, "no property at T = " + std::to_string(a.Real(0)) +
                            " °C, P = " + std::to_string(a.Real(1)) + " bar");
    return;
  }
  a.Out(0) = d.v;
  if (a.WantsDerivatives()) {
    a.Derivative(0, 0, d.dT);
    a.Derivative(0, 1, d.dP);
    for (int k = 0; k < n; ++k) a.Derivative(0, 2 + k, 0.0);
    for (size_t j = 0; j < m; ++j) a.Derivative(0, 2 + element[j], d.dx[j]);
    for (int e = 0; e < extraInputs; ++e) a.Derivative(0, 2 + n + e, 0.0);
  }
  a.Succeed();
}

// A property of the package that depends on the temperature and the
// composition only, in the form the routines take (the pressure unused).
using Package = ferrant::PropertyPackage;
template <ferrant::Deriv (Package::*Property)(double, std::span<const double>) const>
ferrant::Deriv AtT(const ferrant::PropertyPackage& p, double tC, double,
                             std::span<const double> x) {
  return (p.*Property)(tC, x);
}

}  // namespace

// The liquid properties of the package take no pressure, nor does its
// low-pressure vapour viscosity or ideal-gas heat capacity: their pressure
// slopes are zero.

// Liquid molar heat capacity, kJ/(kmol·K).
VR_ROUTINE_CALLING(KR55IF_spcp_mol_liq, PhaseProperty, "spcp_mol_liq",
                   AtT<&Package::LiquidCp>, Mixing::kAsGiven)

// Vapour molar heat capacity at constant pressure, kJ/(kmol·K).
VR_ROUTINE_CALLING(KR55IF_spcp_mol_vap, PhaseProperty, "spcp_mol_vap",
                   AtT<&Package::VapourCp>, Mixing::kAsGiven)

// Vapour molar heat capacity at constant volume, kJ/(kmol·K): the ideal
// gas's Cp - R (R times the sum of the fractions, R for a vapour whose
// fractions sum to 1).
VR_ROUTINE_CALLING(KR55IF_spcv_mol_vap, PhaseProperty, "spcv_mol_vap",
                   AtT<&Package::VapourCv>, Mixing::kAsGiven)

// Liquid mass density, kg/m³.
VR_ROUTINE_CALLING(KR55IF_spdens_mass_liq, PhaseProperty, "spdens_mass_liq",
                   AtT<&Package::LiquidMassDensity>, Mixing::kNormalised)

// Liquid surface tension, N/m.
VR_ROUTINE_CALLING(KR55IF_spsurf_tens, PhaseProperty, "spsurf_tens",
                   AtT<&Package::SurfaceTension>, Mixing::kNormalised)

// A stage's liquid surface tension, N/m: the liquid composition (input 3)
// decides it, the vapour's (input 4, over the same list) has zero slopes.
VR_ROUTINE_CALLING(KR55IF_spsurf_tensy, PhaseProperty, "spsurf_tensy",
                   AtT<&Package::SurfaceTension>, Mixing::kNormalised, After::kVapour)

// Liquid viscosity, cP.
VR_ROUTINE_CALLING(KR55IF_spvisc_liq, PhaseProperty, "spvisc_liq",
                   AtT<&Package::LiquidViscosity>, Mixing::kNormalised)

// Vapour viscosity, cP.
VR_ROUTINE_CALLING(KR55IF_spvisc_vap, PhaseProperty, "spvisc_vap",
                   AtT<&Package::VapourViscosity>, Mixing::kNormalised)

// Molar heat capacity of a liquid with polymer, kJ/(kmol·K): that of the
// liquid without the polymer.
VR_ROUTINE_CALLING(KR55IF_spcp_mol_liqp, PhaseProperty, "spcp_mol_liqp",
                   AtT<&Package::LiquidCp>, Mixing::kAsGiven, After::kPolymer)

// Molar density of a liquid with polymer, kmol/m³: that of the liquid
// without the polymer.
VR_ROUTINE_CALLING(KR55IF_spdens_mol_liqp, PhaseProperty, "spdens_mol_liqp",
                   AtT<&Package::LiquidMolarDensity>, Mixing::kNormalised, After::kPolymer)

// Viscosity of a liquid with polymer, cP: that of the liquid without the
// polymer.
VR_ROUTINE_CALLING(KR55IF_spvisc_mol_liqp, PhaseProperty, "spvisc_mol_liqp",
                   AtT<&Package::LiquidViscosity>, Mixing::kNormalised, After::kPolymer)
