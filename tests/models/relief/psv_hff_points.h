// Points of the frozen-flow method off its kinks, shared by its own tests
// and those of the relief holder that holds it.
#pragma once
#include "tests/support/model_sheet.h"
#include "tests/models/relief/relief_test_support.h"

namespace psv_hff_test {

using Values = relief_test::Inputs;
using relief_test::With;
using model_sheet::Under;

// A point off every kink: ETA_A against ETA_CRIT 0.55 picks the branch of
// block 65; 2 PSI EA², K - 1 and X0 above their floors 1e-7, 1e-5, 1e-4.
inline Values HffPoint(double etaA) {
  return {{"T", 120.0},       {"P", 5.0},         {"E0", 0.3},        {"V_V0", 0.08},
          {"V_L0", 0.0012},   {"X0", 0.05},       {"MWV", 80.0},      {"MWL", 85.0},
          {"RHOV", 0.15},     {"RHOL", 10.0},     {"VF", 0.3},        {"ETA_A", etaA},
          {"CRITICAL_FLOW", 0.4}, {"K", 1.3},     {"FLUX", 3000.0},   {"CP_V", 40.0},
          {"CV_V", 30.0},     {"CP_L0", 2.0},     {"CP_L0_MOL", 160.0}, {"CP_L0_MOL1", 150.0},
          {"CP_L0_MOL2", 170.0}, {"S_IN", -0.1},  {"MW", 83.0},       {"SL0", -0.12},
          {"SL10", -0.11},    {"SL20", -0.13},    {"SV0", -0.09},     {"DS0", 0.5},
          {"BETA", 0.4},      {"PSI", 0.6},       {"G2", 2000.0},     {"GC", 2500.0},
          {"N", 1.1},         {"V2_BAR", 0.05},   {"V_A", 0.12},      {"ETA_CRIT", 0.55},
          {"P_CRIT", 2.7},    {"XA", 0.2},        {"EA", 0.8},        {"V_VA", 0.15},
          {"V_LA", 0.0012},   {"TA", 100.0},      {"PA", 2.75},       {"LFA", 0.6},
          {"LF1A", 0.25},     {"LF2A", 0.35},     {"VFA", 0.4},       {"RHOVA", 0.08},
          {"RHOLA", 10.0},    {"RHOL1A", 9.0},    {"RHOL2A", 11.0},   {"SLA", -0.12},
          {"SL1A", -0.11},    {"SL2A", -0.13},    {"SVA", -0.09},     {"MWVA", 80.0},
          {"MWLA", 85.0},     {"MWL1A", 84.0},    {"MWL2A", 86.0},    {"BETAA", 0.4}};
}
// The floors, each where the finite differences can see it: X0 below
// 1e-4 in "Critical_Flux_calc"; 2 PSI EA² below 1e-7 in block 58; K - 1
// below 1e-5, whose side terms K / 1e-5 cancel and want a step that
// stays below the floor.
// The three-phase throat flash off its own clipping kinks.
inline Values ThreePhasePoint(double etaA) { return relief_test::ThreePhaseFlashPoint(HffPoint(etaA)); }
inline constexpr double kCritical = 0.3, kSubcritical = 0.8;

}  // namespace psv_hff_test
