// A vapour-liquid state of the ideal package, which some methods' starts
// from their fixed inputs take their throat or reference point from (a
// start only): the temperature, the split on the package's equilibrium
// ratios (an incipient phase and the wide vapour fraction where one phase
// remains) and the phases' molar weights, molar densities and entropies.
#pragma once
#include <cmath>
#include <optional>
#include <vector>

#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/property_package.h"

namespace vandor::relief {

struct PackageState {
  double t;
  RaoultSplit split;
  double mwv = 0.0, mwl = 0.0, rhov = 0.0, rhol = 0.0, sv = 0.0, sl = 0.0;
  double s() const { return split.vf * sv + (1.0 - split.vf) * sl; }
  double vv() const { return 1.0 / (mwv * rhov); }
  double vl() const { return 1.0 / (mwl * rhol); }
  PhaseStart phases() const { return {split.vf, 1.0 - split.vf, rhov, rhol, mwv, mwl, sv, sl}; }
};

// The state of composition z at tC and pBar; none where a property is not
// finite.
inline std::optional<PackageState> PackageStateAt(const ferrant::PropertyPackage& pkg,
                                                  const std::vector<double>& z, double tC,
                                                  double pBar) {
  std::vector<double> k;
  for (const ferrant::Deriv& d : pkg.KValues(tC, pBar, z)) k.push_back(d.v);
  PackageState st{tC, SplitOn(z, k)};
  st.mwv = pkg.MolarWeight(st.split.y).v;
  st.mwl = pkg.MolarWeight(st.split.x).v;
  st.rhov = pkg.VapourMolarDensity(tC, pBar, st.split.y).v;
  st.rhol = pkg.LiquidMolarDensity(tC, st.split.x).v;
  st.sv = pkg.VapourEntropy(tC, pBar, st.split.y).v;
  st.sl = pkg.LiquidEntropy(tC, st.split.x).v;
  for (double v : {st.split.vfw, st.mwv, st.mwl, st.rhov, st.rhol, st.sv, st.sl})
    if (!std::isfinite(v)) return std::nullopt;
  return st;
}

// The state at pBar whose entropy is s, its temperature by bisection
// between tLow and tHigh (the entropy rises with temperature at a fixed
// pressure).
inline std::optional<PackageState> PackageIsentropeAt(const ferrant::PropertyPackage& pkg,
                                                      const std::vector<double>& z, double s,
                                                      double pBar, double tLow, double tHigh) {
  for (int it = 0; it < 60; ++it) {
    const double mid = 0.5 * (tLow + tHigh);
    const std::optional<PackageState> at = PackageStateAt(pkg, z, mid, pBar);
    if (!at) return std::nullopt;
    (at->s() < s ? tLow : tHigh) = mid;
  }
  return PackageStateAt(pkg, z, 0.5 * (tLow + tHigh), pBar);
}

}  // namespace vandor::relief
