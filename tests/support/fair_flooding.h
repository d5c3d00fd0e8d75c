// Fair's flooding factor of a sieve tray, worked by hand from the state a
// stage solved to, and the vapour rising through it, for the stages'
// flooding rows.
#pragma once
#include <cmath>
#include <span>
#include <vector>

#include "platform/base/property_package.h"

namespace fair_flooding {

// The tray, its traffic (kmol/h) and the rising vapour's molar weight and
// mass density; the liquid at temperature `t` (°C) and composition `x`.
struct Tray {
  double spacing, activeArea, holeArea;
  double liquidFlow, vapourFlow, vapourMolarWeight, vapourDensity;
  double t;
  std::span<const double> x;
};

// The flow parameter F_LV = (L/V) (ρV/ρL)^0.5 of the mass flows, the
// capacity C_SB of Fair's curves for the spacing (the fit
// C_SB = (0.0192 - 0.00667 ln F_LV) e^((1.466 - 0.434 F_LV) HT), m/s), the
// hole-area factor (1 from a tenth of the active area, else
// 5 Ah/Aa + 0.5), the flooding velocity
// U_nf = C_SB F_HA (σ / 0.020 N/m)^0.2 ((ρL - ρV)/ρV)^0.5, and the vapour's
// velocity over the active area against it.  The liquid's density, molar
// weight and surface tension are the package's at its state.
inline double FloodFactor(const ferrant::PropertyPackage& pkg, const Tray& tray) {
  const double rhoL = pkg.LiquidMassDensity(tray.t, tray.x).v;
  const double sigma = pkg.SurfaceTension(tray.t, tray.x).v;
  const double liquid = tray.liquidFlow * pkg.MolarWeight(tray.x).v;
  const double vapour = tray.vapourFlow * tray.vapourMolarWeight, rhoV = tray.vapourDensity;
  const double flv = liquid / vapour * std::sqrt(rhoV / rhoL);
  const double csb = (0.0192 - 0.00667 * std::log(flv)) * std::exp((1.466 - 0.434 * flv) * tray.spacing);
  const double holes = tray.holeArea / tray.activeArea;
  const double fha = holes >= 0.1 ? 1.0 : 5.0 * holes + 0.5;
  const double flooding = csb * fha * std::pow(sigma / 0.020, 0.2) * std::sqrt((rhoL - rhoV) / rhoV);
  return vapour / 3600.0 / rhoV / tray.activeArea / flooding;
}

// Vapour streams (flow in kmol/h, composition, temperature in °C) mixed
// adiabatically: the flows and component flows added, the temperature
// where the mixture's vapour enthalpy is the streams' (bisection between
// 0 and 300 °C).
struct Vapour {
  double flow;
  std::vector<double> y;
  double t;
};
inline Vapour Mixed(const ferrant::PropertyPackage& pkg, std::initializer_list<Vapour> streams) {
  Vapour mix{0.0, std::vector<double>(streams.begin()->y.size(), 0.0), 0.0};
  double enthalpy = 0.0;
  for (const Vapour& v : streams) {
    mix.flow += v.flow;
    for (std::size_t i = 0; i < v.y.size(); ++i) mix.y[i] += v.flow * v.y[i];
    enthalpy += v.flow * pkg.VapourEnthalpy(v.t, v.y).v;
  }
  for (double& y : mix.y) y /= mix.flow;
  double lo = 0.0, hi = 300.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (pkg.VapourEnthalpy(mid, mix.y).v * mix.flow < enthalpy ? lo : hi) = mid;
  }
  mix.t = 0.5 * (lo + hi);
  return mix;
}

}  // namespace fair_flooding
