// A point of the Diener method off its switches, shared by its own tests
// and those of the relief holder that holds it.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_volume_fit_points.h"
#include "tests/models/relief/relief_test_support.h"

namespace psv_diener_test {

using Values = relief_test::Inputs;
using relief_test::With;

// A point off every switch: PSAT below P, the throat PA between them and
// POUT far below the critical outlet pressure (critical) or above it
// (sub-critical), away from the routine's own decision; qualities and
// void fractions inside (0, 1) and the liquid denser than the vapour;
// C_DIENER and A0 of a size the finite differences resolve; the fit at its
// own point.  V_A is large enough that the procedure's forward
// differences (steps of 1e-6) stay within the check's tolerance.
inline Values DienerPoint(double pOut, bool threePhase = false) {
  using psv_volume_fit_test::FitPoint;
  using psv_volume_fit_test::ThreePhase;
  Values v = {{"P", 5.0},          {"POUT", pOut},        {"PSAT", 4.5},      {"PA", 3.0},
              {"V_A", 0.5},        {"SIM_ALPHA", 1.0},    {"SIM_BETA", 0.7},  {"A0", 0.1},
              {"C_DIENER", 0.02}, {"KV", 1.0},       {"INTEGRATION_POINTS", 40.0},
              {"AREA_RATIO", 0.5}, {"FLUX", 3000.0},      {"CRITICAL_FLOW", 0.5},
              {"GC", 3500.0},      {"G2", 3000.0},        {"PVC", 2.5},       {"PVC_CRIT", 3.0},
              {"P_CRIT", 2.0},     {"SIGMA_STAR", 0.6},   {"SIGMA_STAR2", 0.9},
              {"SIGMA_STAR_CRIT", 0.8}, {"ZETA_FORM", 0.5}, {"V_OUT", 2.0}, {"V_VC", 1.5},
              {"VHOM_VC", 1.0},    {"X0O", 0.3},          {"X0A", 0.4},       {"ETA_OUT", 0.8},
              {"ETA_VC", 0.7},     {"TA", 100.0},         {"VFA", 0.4},       {"LFA", 0.6},
              {"LF1A", 0.25},      {"LF2A", 0.35},        {"RHOVA", 0.25},    {"RHOLA", 10.0},
              {"RHOL1A", 9.0},     {"RHOL2A", 11.0},      {"MWVA", 80.0},     {"MWLA", 85.0},
              {"MWL1A", 80.0},     {"MWL2A", 90.0},       {"BETAA", 0.4},     {"VFO", 0.4},
              {"RHOVO", 0.2},      {"RHOLO", 10.0},       {"MWVO", 80.0},     {"MWLO", 85.0},
              {"MW", 83.0},        {"S_IN", -0.1},        {"FIN", 2.0},       {"S_INO", -0.1},
              {"VFACTOR", 0.1},    {"LFACTOR", 0.05},     {"L1FACTOR", 0.03}, {"L2FACTOR", 0.02}};
  v = With(v, model_sheet::Under("FIT_SPECVOL.", threePhase ? ThreePhase(FitPoint(3.0))
                                                             : FitPoint(3.0)));
  return threePhase ? relief_test::ThreePhaseFlashPoint(v) : v;
}

// --- a Diener inlet from the property package --------------------------------------------------

// What the method's holder ties for an inlet of composition `z` at t (°C)
// and p (bar) into pOut, computed from the package alone: the inlet's
// entropy and molar weight, its phase factors (VFACTOR = 1 - Psat / p, Psat
// the bubble pressure of a subcooled liquid, p inside the two-phase
// region), and the outlet state of the isenthalpic flash at pOut; the
// geometry and the constants the relief block fixes.
struct PackageCase {
  const relief_test::PackageInlet& pkg;
  std::vector<double> z;
  std::vector<std::string> names;
  double t, p, pOut;

  using State = relief_test::PackageInlet::State;
  State inlet() const { return pkg.state(z, t, p); }
  double enthalpy(double tC, double pBar) const {
    const State s = pkg.state(z, tC, pBar);
    return s.vf * pkg.pkg.VapourEnthalpy(tC, s.y).v +
           (1 - s.vf) * pkg.pkg.LiquidEnthalpy(tC, s.x).v;
  }
  // The temperature at pBar where `of` (rising with the temperature) meets
  // `want`, by bisection.
  template <class Of>
  static double solveT(const Of& of, double want) {
    double lo = -150.0, hi = 500.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (of(mid) < want ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // The temperature of the inlet's isentrope at pBar.
  double isentropicT(double pBar) const {
    return solveT([&](double tC) { return pkg.state(z, tC, pBar).s; }, inlet().s);
  }
  // The temperature of the isenthalpic outlet at pOut.
  double outletT() const {
    return solveT([&](double tC) { return enthalpy(tC, pOut); }, enthalpy(t, p));
  }
  // The bubble pressure at the inlet temperature, sum z_i K_i p.
  double bubblePressure() const {
    const std::vector<ferrant::Deriv> k = pkg.pkg.KValues(t, p, z);
    double s = 0.0;
    for (size_t i = 0; i < z.size(); ++i) s += z[i] * k[i].v * p;
    return s;
  }
  // 1 - Psat / p, Psat the bubble pressure of a liquid inlet, else p.
  double vFactor() const { return inlet().vf > 0.0 ? 0.0 : 1.0 - bubblePressure() / p; }
  Values inputs() const {
    const State out = pkg.state(z, outletT(), pOut);
    const State in = inlet();
    Values v = {{"P", p},
                {"POUT", pOut},
                {"S_IN", in.s},
                {"MW", in.mw},
                {"VFACTOR", vFactor()},
                {"LFACTOR", 0.0},
                {"VFO", out.vf},
                {"LFO", 1.0 - out.vf},
                {"RHOVO", out.rhov},
                {"RHOLO", out.rhol},
                {"MWVO", out.mwv},
                {"MWLO", out.mwl},
                {"A0", 1e-3},
                {"AREA_RATIO", 1.0},
                {"C_DIENER", 3.858e-10},
                {"KV", 1.0},
                {"INTEGRATION_POINTS", 40.0}};
    for (size_t i = 0; i < z.size(); ++i) v.push_back({"Z(\"" + names[i] + "\")", z[i]});
    return v;
  }
};

}  // namespace psv_diener_test
