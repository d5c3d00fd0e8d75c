// A gas leaving a two-point pipe's end faster than sound.  These pipes
// compute no sound speed of their own; no gas carries sound faster than
// sqrt(5/3 P/rho) at its pressure P and mass density rho (5/3 is a
// monatomic gas's ratio of heat capacities, the largest any ideal gas
// has), so no gas passes a mass flux above sqrt(5/3 P rho): a pipe whose
// end would carry more is past any choke it can have, in no state it can
// be in.  Taken by the mass flux of the flow, not the end's velocity, it
// also names a state whose end has expanded to nothing (rho = 0), where
// Newton's method stops.  Only where the end's fluid is all vapour: a
// liquid's sound speed is no function of P/rho.
#pragma once
#include <cmath>
#include <string>

#include "boundary/dsl.h"

namespace vandor::pipes {

inline constexpr double kLargestHeatCapacityRatio = 5.0 / 3.0;

// `where` names the pipe and the end ("M: choked at the outlet").  The
// flow in kmol/h, the molar weight in kg/kmol, the area in m2, the
// density in kg/m3, the pressure in bar.  `gas` gives the refusal's
// condition from the comparison: itself where the phase option has vapour
// only, else joined to the end's vapour fraction at 1.
template <class M, class Gas, class Flow, class Weight, class Area, class Density, class Pressure>
void RefuseFasterThanSound(M& m, const Gas& gas, const std::string& where, const Flow& flow, const Weight& mw,
                           const Area& area, const Density& density, const Pressure& pressure) {
  using namespace vandor::dsl;
  const auto flux = abs(flow) * mw / (3600.0 * area);
  const auto most = sqrt((kLargestHeatCapacityRatio * 1e5) * (pressure * density));
  m.refuseAnswer(
      gas(flux * flux > (kLargestHeatCapacityRatio * 1e5) * (pressure * density)),
      [&] {
        return where + ": its mass flux {} kg/m2/s passes {} kg/m2/s, the most any gas carries at that end's " +
               "pressure {} bar and density {} kg/m3; the pipe passes at most {} kmol/h there against {} " +
               "kmol/h: give a smaller flow, a larger DIAM or a higher outlet pressure";
      },
      flux, most, pressure, density, most * (3600.0 * area) / mw, flow);
}

}  // namespace vandor::pipes
