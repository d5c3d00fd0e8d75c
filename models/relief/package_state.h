// A vapour-liquid state of the ideal package, which the relief starts take
// a throat, a reference point, a fit's point or a feed from (a start
// only): the temperature, the split on equilibrium ratios (an incipient
// phase and the wide vapour fraction where one phase remains) and the
// phases' molar weights, molar densities and entropies.  The ratios are
// the package's own (PackageStateAt) or those the flashes start from
// (StartingStateAt), as each start was tuned on.
#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/flash_equations.h"
#include "platform/base/property_package.h"

namespace vandor::relief {

inline const char* NameOf(const char* c) { return c; }
inline const char* NameOf(const std::string& c) { return c.c_str(); }

struct PackageState {
  double t;
  RaoultSplit split;
  double mwv = 0.0, mwl = 0.0, rhov = 0.0, rhol = 0.0, sv = 0.0, sl = 0.0;
  double s() const { return split.vf * sv + (1.0 - split.vf) * sl; }
  double vv() const { return 1.0 / (mwv * rhov); }
  double vl() const { return 1.0 / (mwl * rhol); }
};

// The state of composition z at tC and pBar on the ratios k; none where a
// property is not finite.
inline std::optional<PackageState> PackageStateOn(const ferrant::PropertyPackage& pkg,
                                                  const std::vector<double>& z,
                                                  const std::vector<double>& k, double tC,
                                                  double pBar) {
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

// On the package's own equilibrium ratios at tC and pBar.
inline std::optional<PackageState> PackageStateAt(const ferrant::PropertyPackage& pkg,
                                                  const std::vector<double>& z, double tC,
                                                  double pBar) {
  std::vector<double> k;
  for (const ferrant::Deriv& d : pkg.KValues(tC, pBar, z)) k.push_back(d.v);
  return PackageStateOn(pkg, z, k, tC, pBar);
}

// On the ratios the flashes start from (Raoult's), for the components
// `names` of the package.
template <class Names>
std::optional<PackageState> StartingStateAt(const ferrant::PropertyPackage& pkg,
                                            const Names& names, const std::vector<double>& z,
                                            double tC, double pBar) {
  std::vector<double> k;
  for (const auto& c : names) k.push_back(ferrant_detail::StartingK(NameOf(c), tC, pBar));
  return PackageStateOn(pkg, z, k, tC, pBar);
}

}  // namespace vandor::relief
