// A point of the subcooled flashing-liquid method off its kinks, shared by
// its own tests and those of the relief valve block that holds it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace psv_subcooled_test {

using Values = std::vector<std::pair<std::string, double>>;

// A point off every kink: ETA_SAT against 2 OMEGA / (1 + 2 OMEGA) = 0.75
// and ETA against ETA_CRIT 0.5 choose the branches.
inline Values SubcooledPoint(double etaSat, double eta) {
  return {{"T", 120.0},        {"P", 5.0},          {"P_SAT", 3.0},      {"P_CRIT", 2.5},
          {"BETA", 0.4},       {"CP_L0", 2.0},      {"CP_L0_MOL", 160.0}, {"CP_L0_MOL1", 150.0},
          {"CP_L0_MOL2", 170.0}, {"GC", 5000.0},    {"G2", 4000.0},      {"FLUX", 4500.0},
          {"MWV", 80.0},       {"MWL", 85.0},       {"RHOV", 0.15},      {"RHOL", 10.0},
          {"V_V0", 0.08},      {"V_L0", 0.0012},    {"OMEGA", 1.5},      {"HL", -0.05},
          {"HV", -0.02},       {"VFACTOR", 0.4},    {"LFACTOR", 0.01},   {"L1FACTOR", 0.01},
          {"L2FACTOR", 0.02},  {"TEST_CONDITION", 0.6}, {"ETA_SAT", etaSat},
          {"ETA_CRIT", 0.5},   {"ETA", eta},        {"CRITICAL_FLOW", 0.5}};
}

}  // namespace psv_subcooled_test
