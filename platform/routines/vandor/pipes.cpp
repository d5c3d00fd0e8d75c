// Pipe-flow routines: the friction factor, the pressure-drop terms of a
// pipe point and of a distributed-pipe element, and the sonic velocity at a
// pipe node.
//
// Units are the calling models': lengths in m, velocities in m/s, mass
// densities in kg/m3, viscosities in cP, pressure drops in bar.  The
// Reynolds number is the models' own, 999.89·ρ·v·D/μ.  None of these
// routines returns derivatives; the procedure template forms them by
// finite differences, so every value here is a smooth function of its
// inputs (kinks only at non-physical guards).
#include <algorithm>
#include <cmath>

#include "platform/routines/routine_support.h"

namespace {

constexpr double kReynoldsFactor = 999.89;  // the models' ρ·v·D/μ factor (μ in cP)
constexpr double kPascalPerBar = 1e5;
constexpr double kMinDiameter = 1e-6;    // m; keeps a zero diameter from dividing
constexpr double kMinViscosity = 1e-12;  // cP
// Within this Reynolds number of zero flow the friction factor's |Re| is
// rounded off.  A flow that reverses passes through zero, and the
// template's difference quotients step a Reynolds number below 1 by 1e-6:
// a factor 64/Re floored over a span of that size gets slopes many orders
// too large at rest (the flow's row then reads as singular).  Above it the
// factor is Churchill's own.
constexpr double kRoundedReynolds = 1e-3;

// |x| rounded off below |x| = w by the even quartic
//   w·(3/8 + 3/4·u² − 1/8·u⁴),  u = x/w,
// meeting |x| at |x| = w with equal value, slope and curvature; its least
// value, at x = 0, is 3/8·w.
double RoundedMagnitude(double x, double w) {
  const double u = x / w;
  if (std::fabs(u) >= 1.0) return std::fabs(x);
  const double u2 = u * u;
  return w * (3.0 / 8.0 + u2 * (3.0 / 4.0 - u2 / 8.0));
}

double LogAddExp(double a, double b) {
  const double m = std::max(a, b);
  if (m == -INFINITY) return -INFINITY;
  return m + std::log1p(std::exp(-std::fabs(a - b)));
}

// Churchill's (1977) Darcy friction factor times the Reynolds number,
//   f·Re = 8·[8^12 + Re^12·(A + B)^-1.5]^(1/12),
//   A = [-2.457·ln((7/Re)^0.9 + 0.27·ε)]^16,  B = (37530/Re)^16,
// one expression for laminar, transition and turbulent flow.  Worked in
// logarithms: neither Re → 0 (where f·Re → 64) nor a huge Re overflows.
// Multiplying by Re first keeps the laminar drop finite at zero flow.
double ChurchillFRe(double re, double relRough) {
  re = std::fabs(re);
  if (!(re > 1e-30)) return 64.0;  // the O(Re^36) remainder is far below rounding
  const double roughness = relRough > 0.0 ? relRough : 0.0;
  const double lnRe = std::log(re);
  const double a = -2.457 * std::log(std::pow(7.0 / re, 0.9) + 0.27 * roughness);
  const double lnA = 16.0 * std::log(std::fabs(a));  // -inf where a = 0
  const double lnB = 16.0 * (std::log(37530.0) - lnRe);
  const double lnTurbulent = 12.0 * lnRe - 1.5 * LogAddExp(lnA, lnB);
  return 8.0 * std::exp(LogAddExp(12.0 * std::log(8.0), lnTurbulent) / 12.0);
}

// The phase-averaged state of a homogeneous (no-slip) two-phase flow.
struct Mixture {
  double density;    // kg/m3
  double viscosity;  // cP
};

Mixture Homogeneous(double liquidFraction, double rhoL, double rhoV, double muL, double muV) {
  // No clamp on the fraction: a linear blend stays smooth if the solver
  // strays slightly outside [0, 1].
  const double rho = liquidFraction * rhoL + (1.0 - liquidFraction) * rhoV;
  const double mu = liquidFraction * muL + (1.0 - liquidFraction) * muV;
  return {std::max(rho, 0.0), std::max(mu, kMinViscosity)};
}

double Reynolds(const Mixture& m, double velocity, double diameter) {
  return kReynoldsFactor * m.density * std::fabs(velocity) * diameter / m.viscosity;
}

// A pipe efficiency scales the flow at a given drop, so the drop goes with
// 1/E²; a missing (non-positive) efficiency counts as 1.
double EfficiencyFactor(double efficiency) {
  return efficiency > 0.0 ? 1.0 / (efficiency * efficiency) : 1.0;
}

// Darcy-Weisbach drop (bar) over a length of empty pipe, written as
//   f·Re · μ · L · v / (2·D²)
// which equals f·(L/D)·ρ·v·|v|/2 and takes the sign of the velocity, but
// needs no division by the velocity or the density.
double EmptyPipeDrop(double diameter, double length, double relRough, const Mixture& m,
                     double velocity) {
  const double d = std::max(diameter, kMinDiameter);
  const double fRe = ChurchillFRe(Reynolds(m, velocity, d), relRough);
  return fRe * (m.viscosity / kReynoldsFactor) * length * velocity / (2.0 * d * d) / kPascalPerBar;
}

// Ergun's (1952) drop (bar) over a length of packed bed, with the
// superficial velocity; both terms follow the sign of the velocity.
double ErgunDrop(double length, double voidage, double particleDiameter, double sphericity,
                 const Mixture& m, double velocity) {
  const double eps = std::clamp(voidage, 1e-3, 1.0);  // a solid plug would give no finite drop
  const double phi = sphericity > 0.0 && sphericity <= 1.0 ? sphericity : 1.0;
  const double d = phi * particleDiameter;
  const double mu = m.viscosity / kReynoldsFactor;  // Pa·s, on the models' own constant
  const double eps3 = eps * eps * eps;
  const double viscous = 150.0 * mu * (1.0 - eps) * (1.0 - eps) * velocity / (eps3 * d * d);
  const double inertial =
      1.75 * m.density * (1.0 - eps) * velocity * std::fabs(velocity) / (eps3 * d);
  return (viscous + inertial) * length / kPascalPerBar;
}

// A pipe point's inputs: DIAM, DX, EFF, ANGLE, RELRUF, with `bed` then
// VOIDAGE, DIA_PART and SPHERICITY, then VEL, P_OUT, LFVOL, RHOML, RHOMV,
// SIGMA1, VISL, VISG (the texts after them select nothing here).  Its three
// outputs: the holdup, the no-slip liquid volume fraction; the friction
// drop; the acceleration term, left to the models' own momentum balances.
// A bed with voidage below 1 and a particle diameter is packed: Ergun's law
// then replaces the empty-pipe friction.
void PipePoint(routines::Args& a, bool bed) {
  double voidage = 0.0, particleDiameter = 0.0, sphericity = 0.0;
  bool packed = false;
  int flow = 5;  // the input of VEL
  if (bed) {
    voidage = a.Real(5);
    particleDiameter = a.Real(6);
    sphericity = a.Real(7);
    packed = voidage < 1.0 && particleDiameter > 0.0;
    flow = 8;
  }
  const double velocity = a.Real(flow), liquidFraction = a.Real(flow + 2);
  const Mixture m = Homogeneous(liquidFraction, a.Real(flow + 3), a.Real(flow + 4),
                                a.Real(flow + 6), a.Real(flow + 7));
  const double drop =
      packed ? ErgunDrop(a.Real(1), voidage, particleDiameter, sphericity, m, velocity)
             : EmptyPipeDrop(a.Real(0), a.Real(1), a.Real(4), m, velocity);
  a.Out(0) = liquidFraction;
  a.Out(1) = drop * EfficiencyFactor(a.Real(2));
  a.Out(2) = 0.0;
  a.Succeed();
}

// Ideal-gas sonic velocity sqrt(γ·R·T/MW) with γ = 1.3: always positive,
// since the models divide velocities by it.
double SonicVelocity(double temperatureC, double molarWeight) {
  const double kelvin = std::max(temperatureC + 273.15, 1.0);
  const double mw = std::max(molarWeight, 1.0);
  return std::sqrt(1.3 * 8314.46 * kelvin / mw);
}

// The enthalpy forms know no temperature; room temperature stands in.
constexpr double kEnthalpyFormTemperature = 25.0;

// The sonic-velocity routines: input 0 the temperature (in the enthalpy
// forms the enthalpy, unused), input 3 the molar weight.
void Sonic(routines::Args& a, bool enthalpyForm) {
  a.Out(0) = SonicVelocity(enthalpyForm ? kEnthalpyFormTemperature : a.Real(0), a.Real(3));
  a.Succeed();
}

}  // namespace

// Friction factor from the Reynolds number (either sign) and the relative
// roughness: Churchill's f·Re over |Re|, |Re| rounded off below
// kRoundedReynolds, so that zero flow gives a finite factor (64 over
// 3/8·1e-3, 1.7e5) at which the factor's slope is 0, and the slopes the
// template's difference quotients take near it are the factor's own.
VR_ROUTINE(KR55IF_SPPCBR) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double re = RoundedMagnitude(a.Real(0), kRoundedReynolds);
  a.Out(0) = ChurchillFRe(re, a.Real(1)) / re;
  a.Succeed();
}

// Pipe point: DIAM, DX, EFF, ANGLE, RELRUF, VEL, P_OUT, LFVOL, RHOML, RHOMV,
// SIGMA1, VISL, VISG, HLDTYP, FRICTYP -> ML_FAC, DP_FRIC_C, DP_ACC.
VR_ROUTINE_CALLING(KR55IF_SPPINT, PipePoint, false)

// As SPPINT with VOIDAGE, DIA_PART and SPHERICITY after RELRUF, for a pipe
// that may hold a packed bed.
VR_ROUTINE_CALLING(KR55IF_SPPINT3, PipePoint, true)

// Distributed-pipe element: DIAM, DXL, EFF, ANGLE, RELRUF, VEL, FM, XDOT, P,
// LAMBDA, RHOML, RHOMV, SIGMA1, VISL, VISG, HLDTYP, FRICTYP -> ML_FAC1,
// DP_CONST.  The model forms its friction drop as DP_CONST·VEL, so DP_CONST
// is the element's resistance to its velocity
//   f·Re·μ·L / (2·D²) / E² (bar·s/m),
// which is f·(L/D)·ρ·|v|/2 for any real flow: laminar 32·μ·L/D², the same
// at every velocity near rest, growing with |v| in turbulent flow.  It
// divides by no velocity, so it is smooth through zero flow and keeps its
// size there (f·Re, whose departure from 64 near rest is far below
// rounding).
// Every call type computes the same values (the pre-call included).
VR_ROUTINE(KR55IF_SPPMOM) {
  routines::Args a = VR_ROUTINE_ARGS;
  const double diameter = std::max(a.Real(0), kMinDiameter);
  const double length = a.Real(1);
  const double velocity = a.Real(5);
  const double lambda = a.Real(9);
  const Mixture m = Homogeneous(lambda, a.Real(10), a.Real(11), a.Real(13), a.Real(14));
  const double fRe = ChurchillFRe(Reynolds(m, velocity, diameter), a.Real(4));
  a.Out(0) = lambda;  // no slip
  a.Out(1) = fRe * (m.viscosity / kReynoldsFactor) * length / (2.0 * diameter * diameter) / kPascalPerBar *
             EfficiencyFactor(a.Real(2));
  a.Succeed();
}

// Sonic velocity: T, P, Z(components), MW, UOM.
VR_ROUTINE_CALLING(KR55IF_SPPSON, Sonic, false)

// Sonic velocity: H, P, Z(components), MW, UOM.
VR_ROUTINE_CALLING(KR55IF_SPPSONH, Sonic, true)

// Sonic velocity with polymer attributes: H, P, Z, MW, UOM, ZMOMC,
// SFLOWC(segments), SMOMC; the polymer attributes do not enter.
VR_ROUTINE_CALLING(KR55IF_SPPSONHP, Sonic, true)
