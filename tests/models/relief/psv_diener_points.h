// A point of the Diener method off its switches, shared by its own tests
// and those of the relief holder that holds it.
#pragma once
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
}  // namespace psv_diener_test
