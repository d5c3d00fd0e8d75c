// A point of the Schmidt-Westphal method off its kinks, shared by its own
// tests and those of the relief valve block that holds it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace psv_sw_test {

using Values = std::vector<std::pair<std::string, double>>;

// A point off every kink: ETA_S against ETA_SMIN 0.8 and 1.001 picks the
// regime, ETA_A against ETA_CRIT 0.55 the critical branch; K above or
// below the exponent's floor 1 + 1e-05.
inline Values SwPoint(double etaS, double etaA, double k = 1.3) {
  return {{"T", 120.0},         {"P", 5.0},           {"P_T0", 4.0},        {"T0", 393.15},
          {"E0", 0.3},          {"DH_V0", 0.4},       {"V_V0", 0.08},       {"V_L0", 0.0012},
          {"V_0", 0.01},        {"X0", 0.05},         {"VFACTOR", 0.4},     {"LFACTOR", 0.01},
          {"L1FACTOR", 0.01},   {"L2FACTOR", 0.02},   {"ETA_S", etaS},      {"OMIGA_GAS", 2.0},
          {"OMIGA", 3.0},       {"ETA_SMIN", 0.8},    {"HL", -0.05},        {"HV", -0.02},
          {"MWV", 80.0},        {"MWL", 85.0},        {"RHOV", 0.15},       {"RHOL", 10.0},
          {"BETA", 0.4},        {"ETA", 0.5},         {"ETA_CRIT", 0.55},   {"ETA_CRIT_LIQ", 0.8},
          {"ETA_CRIT_2P", 0.6}, {"ETA_CRIT_VAP", 0.55}, {"ETA_A", etaA},    {"P_CRIT", 2.7},
          {"CRITICAL_FLOW", 0.4}, {"PSI_SQ", 0.2},    {"PSI_SQ_LIQ", 0.3},  {"PSI_SQ_2P", 0.25},
          {"PSI_SQ_VAP", 0.22}, {"K", k},             {"FLUX", 3000.0},     {"CP_V", 40.0},
          {"CV_V", 30.0},       {"CP_L0", 2.0},       {"CP_L0_MOL", 160.0}, {"CP_L0_MOL1", 150.0},
          {"CP_L0_MOL2", 170.0}};
}
inline constexpr double kLiquid = 0.5, kTwoPhase = 0.95, kVapour = 1.2;  // ETA_S of each regime
inline constexpr double kCritical = 0.3, kSubcritical = 0.8;              // ETA_A of each branch
inline constexpr double kBelowFloor = 1.000002;                           // K - 1 < 1e-05

}  // namespace psv_sw_test
