// Points of the exchanger side shared by the exchanger tests: the side's
// own variables away from their ties, and its points with the two-phase
// flash or a free-water sub-model.
#pragma once
#include "tests/support/model_sheet.h"
#include "tests/models/exchangers/support/sub_model_points.h"
#include "tests/platform/property_test_support.h"

namespace exchanger_test {

using model_sheet::Join;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;

// The side's own point, every variable away from the ties, the flow given
// per case; compositions over the two components a and b (none without).
inline Values Point(double flow, const char* a, const char* b) {
  Values v = {{"F", flow},        {"IN_F_F", flow + 1.0}, {"OUT_P_F", flow - 1.0}, {"F_T", flow + 2.0},
              {"OUT_WD_F", 3.0},  {"IN_F_P", 1.2},        {"P_IN", 1.19},          {"OUT_P_P", 1.0},
              {"P", 1.01},        {"OUT_WD_P", 1.02},     {"PDROP", 0.2},          {"PDROPR", 0.19},
              {"PDROPC", 0.18},   {"IN_F_T", 80.0},       {"TIN", 81.0},           {"IN_F_TREV", 79.0},
              {"T", 95.0},        {"OUT_P_T", 96.0},      {"OUT_P_TREV", 94.0},    {"OUT_WD_T", 97.0},
              {"OTHERSIDEOUTT", 120.0}, {"IN_F_H", 31.0}, {"H_IN", 30.0},          {"IN_F_HREV", 32.0},
              {"H", 40.0},        {"OUT_P_H", 41.0},      {"OUT_P_HREV", 42.0},    {"OUT_WD_H", 43.0},
              {"HV", 45.0},       {"HL1", 20.0},          {"HL2", -250.0},         {"Q", -500.0},
              {"IN_F_AV", 0.8},   {"OUT_P_AV", 0.9},      {"OUT_WD_AV", 0.7},      {"IN_F_AVREV", 0.75},
              {"OUT_P_AVREV", 0.6}, {"VF", 0.4},          {"LF", 0.6},             {"LF1", 0.35},
              {"LF2", 0.25},      {"VL1F", 0.7},          {"BETA", 0.55},          {"MW", 80.0},
              {"MWV", 78.0},      {"MWL", 85.0},          {"MWL1", 79.0},          {"MWL2", 18.0},
              {"RHO", 2.0},       {"RHOV", 0.04},         {"RHOL", 9.0},           {"RHOL1", 8.0},
              {"RHOL2", 50.0},    {"OUT_P_V", 0.5},       {"OUT_WD_V", 0.02},      {"IN_F_V", 0.3},
              {"MW_IN", 81.0},    {"MWV_IN", 77.0},       {"MWL_IN", 86.0},        {"MWL1_IN", 80.0},
              {"MWL2_IN", 18.5},  {"RHOV_IN", 0.05},      {"RHOL_IN", 9.5},        {"RHOL1_IN", 8.5},
              {"RHOL2_IN", 51.0}, {"LF_IN", 0.65},        {"VF_IN", 0.35},         {"LF1_IN", 0.4},
              {"LF2_IN", 0.25},   {"BETA_IN", 0.6},       {"C0", 2e-4}};
  if (a == nullptr) return v;
  int k = 0;
  for (const char* x : {"X_IN", "X1_IN", "X2_IN", "Y_IN", "Z_IN", "X", "X1", "X2", "Y", "Z", "IN_F_Z",
                        "IN_F_ZREV", "OUT_P_Z", "OUT_P_ZREV", "OUT_WD_Z"}) {
    v.push_back({Of(x, a), 0.4 + 0.01 * k});
    v.push_back({Of(x, b), 0.6 - 0.007 * k++});
  }
  v.push_back({Of("GEN", a), 0.01});
  v.push_back({Of("GEN", b), -0.02});
  return v;
}

// The property sub-models' own points (Single, Lwe, Flash2w) are the
// exchanger tests' shared ones.
inline const Values kVL = Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4));
inline Values VL(double flow) { return Join({Point(flow, "BENZENE", "TOLUENE"), kVL}); }
inline Values WB(double flow, const Values& sub) { return Join({Point(flow, "WATER", "BENZENE"), sub}); }

}  // namespace exchanger_test
