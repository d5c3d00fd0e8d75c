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

// The words after a pipe's path that name a gas past the two-point law's
// largest flux (two_point::RefusePastTwoPointLaw), by which the starts
// tell that refusal from the others a trial may find.
inline constexpr const char* kPastTheTwoPointLaw = ": past the two-point law's largest flux";
inline bool PastTheTwoPointLaw(const std::string& why, const std::string& path) {
  return why.rfind(path + kPastTheTwoPointLaw, 0) == 0;
}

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

// The isothermal choke of a gas entering a level or climbing pipe at
// mass flux G (kg/m2/s), density rho (kg/m3) and pressure p (bar), through
// a pipe of a = f L / (D EFF^2) (EFF scales the drop as 1 / EFF^2): with
// s = G^2 / (rho p) (the entering isothermal Mach number squared), the
// integral of dp + G^2 d(1/rho) + f G^2 / (2 D rho) dx = 0 at p / rho = c
// reaches the sound speed sqrt(c) just at the outlet where a = 1 / s - 1
// + ln s.  The right side falls with s up to s = 1, so the flow is past
// the choke where s >= 1 or s (a + 1 - ln s) > 1.  The choke flux is the
// root of the same relation in u = 1 / s, u - ln u = a + 1, by two Newton
// steps from u = 1 + a + sqrt(2 a), within 3e-7 of it for any a.  A
// falling pipe's head takes from the drop, and it passes more: the caller
// weighs only a level or climbing one.  PIPE_INT's refusal past the choke
// writes the same relation in its equations (refuseIsothermalChoke); the
// starts that weigh it by hand take it from here.
struct IsothermalChoke {
  double flux = 0.0;  // the choke's mass flux, kg/m2/s
  bool past = false;  // G past it
};
inline IsothermalChoke WeighIsothermalChoke(double flux, double density, double pressure, double a) {
  const double rhoP = 1e5 * (density * pressure);
  double u = 1.0 + a + std::sqrt(2.0 * a);
  for (int k = 0; k < 2; ++k) u -= u * ((u - std::log(u)) - (a + 1.0)) / (u - 1.0);
  const double s = flux * flux / rhoP;
  // At rest (s = 0) ln s has no value and no flux is past the choke.
  return {std::sqrt(rhoP / u), s > 0.0 && (s >= 1.0 || s * ((a + 1.0) - std::log(s)) > 1.0)};
}

}  // namespace vandor::pipes
