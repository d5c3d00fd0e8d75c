// Points of the specific-volume fit off its kinks, shared by its own
// tests and those of the methods that hold it.
#pragma once
#include <string>

#include "platform/base/components.h"
#include "tests/models/relief/relief_test_support.h"

namespace psv_volume_fit_test {

using Values = relief_test::Inputs;
using relief_test::With;

// A point off every kink: P below P_T0 (block 86 takes P), POUT against
// P1 = 5 picks the branch of block 88, the rises above their floors, DERIV
// positive and RESID away from 0.
inline Values FitPoint(double pOut) {
  Values v = {{"P", 5.0},         {"POUT", pOut},     {"P_T0", 5.5},     {"MW", 80.0},
              {"VFACTOR", 0.1},   {"LFACTOR", 0.05},  {"L1FACTOR", 0.03}, {"L2FACTOR", 0.02},
              {"SIM_ALPHA", 0.9}, {"SIM_BETA", 1.1},  {"SIM_ALPHA_X", 0.8}, {"SIM_BETA_X", 1.2},
              {"V_A", 0.05},      {"DV1", 1.0},       {"DV2", 3.0},      {"DERIV", 0.5},
              {"RESID", 0.2},     {"FIN", 2.0},       {"S_INO", -0.1}};
  for (int k = 1; k <= 3; ++k) {
    const std::string s = std::to_string(k);
    const double p = 6.0 - k;  // 5, 4, 3
    v = With(v, {{"P" + s, p},          {"T" + s, 100.0 - 5 * k}, {"V_E" + s, 2.0 + k},
                 {"LFE" + s, 0.6},      {"LF1E" + s, 0.25},       {"LF2E" + s, 0.35},
                 {"VFE" + s, 0.4},      {"RHOVE" + s, 0.2},       {"RHOLE" + s, 10.0},
                 {"RHOL1E" + s, 9.0},   {"RHOL2E" + s, 11.0},     {"BETAE" + s, 0.4},
                 {"FP" + s, 2.1},       {"S_INP" + s, -0.12}});
  }
  return v;
}
// Each point's three-phase flash off its own clipping kinks.
inline Values ThreePhase(Values v) {
  for (const char* k : {"1", "2", "3"}) {
    const std::string f = std::string("ENTR_3P") + k + "(1).";
    v = With(v, {{f + "VF", 0.3}, {f + "VFW", 0.3}, {f + "LF2", 0.3}, {f + "LFW", 0.3}});
  }
  return v;
}

// The vapour phase factor of a pure superheated vapour at t (°C) and p
// (bar) as the package's flash gives it: 1 - P_T0 / p with P_T0 the
// vapour pressure at t, what a holder's inlet hands the fit.
inline double SuperheatedVapourFactor(const char* component, double t, double p) {
  return 1.0 - ferrant::VapourPressure(*ferrant::FindComponent(component), t) / p;
}

}  // namespace psv_volume_fit_test
