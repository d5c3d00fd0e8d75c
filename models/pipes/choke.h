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
// weighs only a level or climbing one.
//
// Written once for both of its readers: on expressions of the equation
// language, PIPE_INT's refusal past the choke in its equations
// (refuseIsothermalChoke), whose `past` is a condition; on numbers, the
// starts that weigh a given flow (WeighIsothermalChoke).  rhoP is
// 1e5 rho p.
template <class Flux, class Past>
struct IsothermalChokeOf {
  Flux flux;  // the choke's mass flux, kg/m2/s
  Past past;  // G past it
};
namespace choke_detail {
inline double ln(double x) { return std::log(x); }
}  // namespace choke_detail
template <class G, class RhoP, class A>
auto IsothermalChokeRelation(const G& flux, const RhoP& rhoP, const A& a) {
  using choke_detail::ln;
  using std::sqrt;
  using vandor::dsl::ln;
  using vandor::dsl::sqrt;
  const auto u0 = 1.0 + a + sqrt(2.0 * a);
  const auto u1 = u0 - u0 * ((u0 - ln(u0)) - (a + 1.0)) / (u0 - 1.0);
  const auto u2 = u1 - u1 * ((u1 - ln(u1)) - (a + 1.0)) / (u1 - 1.0);
  const auto s = (flux * flux) / rhoP;
  // At rest (s = 0) ln s has no value and no flux is past the choke.
  auto past = s > 0.0 && (s >= 1.0 || s * ((a + 1.0) - ln(s)) > 1.0);
  auto choke = sqrt(rhoP / u2);
  return IsothermalChokeOf<decltype(choke), decltype(past)>{choke, past};
}
using IsothermalChoke = IsothermalChokeOf<double, bool>;
inline IsothermalChoke WeighIsothermalChoke(double flux, double density, double pressure, double a) {
  return IsothermalChokeRelation(flux, 1e5 * (density * pressure), a);
}

}  // namespace vandor::pipes
