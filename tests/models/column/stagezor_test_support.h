// What the petroleum-column stage's tests share: the benzene-toluene
// point the conformance cases start from.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/property_test_support.h"

namespace stagezor_test {

using Values = std::vector<std::pair<std::string, double>>;
using property_test::Append;
using property_test::Of;

// A benzene-toluene point of the stage, its ports and its flash, away
// from the weir (LEVEL above HT_WEIR), the limits of RATIO_FV_INX and
// P_DIFFV and the band of the duty.
inline Values Point() {
  Values v = {{"T", 95.0},         {"P", 1.0},          {"VF", 0.4},          {"LF", 0.6},
              {"HV", 0.05},        {"HL", 0.01},        {"RHOV", 0.033},      {"RHOL", 9.0},
              {"RHOML", 780.0},    {"MWV", 84.0},       {"MWL", 88.0},        {"M", 30.0},
              {"ML", 18.0},        {"MV", 12.0},        {"VL", 2.0},          {"VV", 3.0},
              {"V", 5.0},          {"E", 0.3},          {"Q", 0.2},           {"QR", 0.2},
              {"QENV", 0.01},      {"FL_OUT", 80.0},    {"FV_OUT", 60.0},     {"LEVEL", 0.3},
              {"HT_WEIR", 0.05},   {"L_WEIR", 1.2},     {"HT", 0.6},          {"DIAM", 1.5},
              {"C0", 1e-6},        {"RHOVIN", 0.04},    {"P_DIFF", 0.01},     {"P_DIFFV", 0.008},
              {"QL_OUT", 0.01},    {"FL_WEEP", 0.5},    {"IN_LIQ.F", 70.0},   {"IN_LIQ.H", 0.005},
              {"IN_VAP.F", 55.0},  {"IN_VAP.H", 0.06},  {"IN_VAP.P", 1.01},   {"OUT_VAP.F", 60.0},
              {"OUT_VAP.H", 0.05}, {"OUT_VAP.V", 30.0}, {"OUT_LIQ.F", 80.0},  {"OUT_LIQ.H", 0.01},
              {"OUT_LIQ.V", 0.11}, {"TIMESCALER", 3600.0}};
  const double x[] = {0.4, 0.6}, y[] = {0.6, 0.4}, mc[] = {12.0, 18.0};
  const char* names[] = {"BENZENE", "TOLUENE"};
  for (int k = 0; k < 2; ++k) {
    Append(v, {{Of("X", names[k]), x[k]},
               {Of("Y", names[k]), y[k]},
               {Of("MC", names[k]), mc[k]},
               {Of("IN_LIQ.Z", names[k]), x[k] + 0.05},
               {Of("IN_VAP.Z", names[k]), y[k] - 0.05},
               {Of("OUT_VAP.Z", names[k]), y[k] + 0.01},
               {Of("OUT_LIQ.Z", names[k]), x[k] - 0.01},
               {Of("PFLASH2(1).Z", names[k]), 0.5}});
  }
  Append(v, {{"PFLASH2(1).VFW", 0.4},
             {"PFLASH2(1).RHOL", 9.2},
             {"PFLASH2(1).RHOML", 790.0},
             {"PFLASH2(1).MWL", 87.0},
             {Of("PFLASH2(1).K", "BENZENE"), 1.5},
             {Of("PFLASH2(1).K", "TOLUENE"), 0.7}});
  return v;
}

}  // namespace stagezor_test
