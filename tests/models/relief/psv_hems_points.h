// A point of the Simpson-integrated HEM method off its switches, shared
// by its own tests and those of the relief valve block that holds it.
#pragma once
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_volume_fit_points.h"
#include "tests/models/relief/relief_test_support.h"

namespace psv_hems_test {

using Values = relief_test::Inputs;
using relief_test::With;

// A point off the routine's switches: P1 below P (the liquid part and the
// flashing part both present), POUT far below the critical pressure or
// just below P1; the fit at its own point.  V_A is large enough that the
// procedure's forward differences (steps of 1e-6) stay within the check's
// tolerance.
inline Values HemsPoint(double pOut, bool threePhase = false) {
  using psv_volume_fit_test::FitPoint;
  using psv_volume_fit_test::ThreePhase;
  Values v = {{"P", 5.0},       {"POUT", pOut},      {"P1", 4.5},   {"V_A", 0.5},
              {"SIM_ALPHA", 1.0}, {"SIM_BETA", 0.7}, {"INTEGRATION_POINTS", 40.0},
              {"FLUX", 3000.0}, {"PVC", 2.5},        {"CRITICAL_FLOW", 0.5},
              {"TA", 100.0},    {"VFA", 0.4},        {"X0A", 0.3},  {"MWVA", 80.0},
              {"MW", 83.0},     {"S_IN", -0.1},      {"FIN", 2.0},  {"S_INO", -0.1},
              {"VFACTOR", 0.1}, {"LFACTOR", 0.05},   {"L1FACTOR", 0.03}, {"L2FACTOR", 0.02}};
  v = With(v, model_sheet::Under("FIT_SPECVOL.", threePhase ? ThreePhase(FitPoint(3.0))
                                                             : FitPoint(3.0)));
  return threePhase ? relief_test::ThreePhaseFlashPoint(v) : v;
}
inline constexpr double kCritical = 1.0, kSubcritical = 4.4;

}  // namespace psv_hems_test
