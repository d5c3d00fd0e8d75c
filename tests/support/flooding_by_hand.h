// The flooding factors of a sieve tray (Fair) and of packing (Eckert),
// worked by hand from the state a stage solved to, and the vapour rising
// through it, for the stages' flooding rows.
#pragma once
#include <cmath>
#include <span>
#include <vector>

#include "platform/base/property_package.h"

namespace flooding_by_hand {

// A stage's traffic (kmol/h), the rising vapour's molar weight and mass
// density, and the liquid at temperature `t` (°C) and composition `x`.
struct Traffic {
  double liquidFlow, vapourFlow, vapourMolarWeight, vapourDensity;
  double t;
  std::span<const double> x;
};
// A sieve tray's spacing (m), active and hole areas (m²).
struct Tray {
  double spacing, activeArea, holeArea;
};

// The flow parameter F_LV = (L/V) (ρV/ρL)^0.5 of the mass flows, the
// liquid's density and mass flow the package's at its state.
inline double FlowParameter(const ferrant::PropertyPackage& pkg, const Traffic& f) {
  const double rhoL = pkg.LiquidMassDensity(f.t, f.x).v;
  const double liquid = f.liquidFlow * pkg.MolarWeight(f.x).v, vapour = f.vapourFlow * f.vapourMolarWeight;
  return liquid / vapour * std::sqrt(f.vapourDensity / rhoL);
}

// Fair: the capacity C_SB of Fair's curves for the spacing (the fit
// C_SB = (0.0192 - 0.00667 ln F_LV) e^((1.466 - 0.434 F_LV) HT), m/s), the
// hole-area factor (1 from a tenth of the active area, else
// 5 Ah/Aa + 0.5), the flooding velocity
// U_nf = C_SB F_HA (σ / 0.020 N/m)^0.2 ((ρL - ρV)/ρV)^0.5, and the vapour's
// velocity over the active area against it; the liquid's surface tension
// the package's.
inline double FairFloodFactor(const ferrant::PropertyPackage& pkg, const Tray& tray, const Traffic& f) {
  const double rhoL = pkg.LiquidMassDensity(f.t, f.x).v, rhoV = f.vapourDensity;
  const double sigma = pkg.SurfaceTension(f.t, f.x).v;
  const double flv = FlowParameter(pkg, f);
  const double csb = (0.0192 - 0.00667 * std::log(flv)) * std::exp((1.466 - 0.434 * flv) * tray.spacing);
  const double holes = tray.holeArea / tray.activeArea;
  const double fha = holes >= 0.1 ? 1.0 : 5.0 * holes + 0.5;
  const double flooding = csb * fha * std::pow(sigma / 0.020, 0.2) * std::sqrt((rhoL - rhoV) / rhoV);
  return f.vapourFlow * f.vapourMolarWeight / 3600.0 / rhoV / tray.activeArea / flooding;
}

// Eckert's flood line of the generalized pressure-drop correlation, for
// packing of packing factor `packingFactor` (1/m) over `area`: the
// ordinate Y = G² Fp φ μ^0.2 / (ρV ρL g) at flooding (G the vapour's mass
// flux in kg/(m² s), φ = ρwater/ρL with water at 1000 kg/m³, μ the
// liquid's viscosity in cP, the package's) against the flow parameter, as
// fitted: ln Y = -3.897876 - 1.082719 X - 0.08062004 X² + 0.007572277 X³
// - 0.004894856 X⁴ - 0.001011905 X⁵ with X = ln F_LV.  The factor is the
// vapour's mass flux over the flood flux the line gives.
inline double EckertFloodFactor(const ferrant::PropertyPackage& pkg, double packingFactor, double area,
                                const Traffic& f) {
  const double rhoL = pkg.LiquidMassDensity(f.t, f.x).v, mu = pkg.LiquidViscosity(f.t, f.x).v;
  const double X = std::log(FlowParameter(pkg, f));
  const double lnY =
      -3.897876 + X * (-1.082719 + X * (-0.08062004 + X * (0.007572277 + X * (-0.004894856 + X * -0.001011905))));
  const double phi = 1000.0 / rhoL;
  const double flood =
      std::sqrt(std::exp(lnY) * f.vapourDensity * rhoL * 9.80665 / (packingFactor * phi * std::pow(mu, 0.2)));
  return f.vapourFlow * f.vapourMolarWeight / 3600.0 / area / flood;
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
    if (mid == lo || mid == hi) break;
    (pkg.VapourEnthalpy(mid, mix.y).v * mix.flow < enthalpy ? lo : hi) = mid;
  }
  mix.t = 0.5 * (lo + hi);
  return mix;
}

}  // namespace flooding_by_hand
