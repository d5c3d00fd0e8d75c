// What the petroleum-column stage's tests share: the benzene-toluene
// point the conformance cases start from, the points of streams from
// above, feeds on the stage and their flashes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

namespace stagezor_test {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;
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

// The stage's own point of the conformance test (benzene-toluene), with
// the second component renamed for a water-benzene stage.
inline Values StagePoint(const std::string& second) {
  if (second == "TOLUENE") return Point();
  return model_sheet::Under("", Point(), "TOLUENE", second);
}

// One stream (prefix "FAB", arrays ..._AB / ...AB, flashes PFLASH2AB) or
// feed (FON, ..._ON / ...ON / ..._ONC) named `s` at a point of its own.
inline Values StreamPoint(bool above, const std::string& s, const char* c1, const char* c2, double k) {
  const std::string n = "(\"" + s + "\")";
  const std::string port = std::string(above ? "FAB" : "FON") + ".CONNECTION(\"" + s + "\").";
  const std::string ab = above ? "AB" : "ON";
  const std::string h = above ? "H_ABC" : "H_ONC";
  const std::string t = above ? "T_ABC" : "T_ONC";
  const std::string p = above ? "P_ABC" : "P_ONC";
  Values v = {{"FL_" + ab + n, 8.0 + k},  {"FV_" + ab + n, 20.0 - k}, {"HL_" + ab + n, 0.01},
              {"HV_" + ab + n, 0.05},     {"LF" + ab + n, 0.3},       {"VF" + ab + n, 0.7},
              {h + n, 0.03 + 0.001 * k},  {t + n, 97.0},              {p + n, 1.0},
              {"P_RAT" + ab + n, 1.1},    {"BETA" + ab + n, 0.6},     {port + "F", 25.0 + k},
              {port + "H", 0.02 + 0.001 * k}, {port + "P", 1.2},      {Of(port + "Z", c1), 0.45 + 0.01 * k},
              {Of(port + "Z", c2), 0.55 - 0.01 * k}};
  const char* names[] = {c1, c2};
  for (int i = 0; i < 2; ++i) {
    const std::string ci = std::string("(\"") + names[i] + "\",\"" + s + "\")";
    Append(v, {{"X_" + ab + ci, 0.45 - 0.1 * i}, {"Y_" + ab + ci, 0.62 - 0.2 * i}});
  }
  return v;
}

// The two-phase flash of each stream from above or feed.
inline Values TwoPhaseFlash(bool above, const std::string& s) {
  Values v;
  const std::string f = std::string(above ? "PFLASH2AB" : "PFLASH2ON") + "(1,\"" + s + "\").";
  for (const auto& [path, value] : property_test::TwoPhaseState(0.35, 0.35)) v.emplace_back(f + path, value);
  Append(v, {{f + "T", 97.0}, {f + "P", 1.1}, {Of(f + "Z", "BENZENE"), 0.5}, {Of(f + "Z", "TOLUENE"), 0.5}});
  return v;
}

// The free-water flash of each stream or feed (water-benzene); `liquid`
// false for a flash whose liquids are empty (its own fractions away from
// the flash's clipped forms).
inline Values FreeWaterFlash(bool above, const std::string& s, bool liquid = true) {
  using namespace property_test;
  Values v;
  const std::string f = std::string(above ? "PFLASH2WAB" : "PFLASH2WON") + "(1,\"" + s + "\").";
  for (const Values& part : {FreeWaterLiquids(), FreeWaterVapour(), FreeWaterVapourRatios(), FreeWaterActivities(),
                             FreeWaterFractions(0.3, 0.3, 0.3, 0.3),
                             Values{{"T", 60.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}}})
    for (const auto& [path, value] : part) v.emplace_back(f + path, value);
  if (!liquid) Append(v, {{f + "LF1", 0.0}, {f + "LF2", 0.0}, {f + "VF", 1.0}});
  return v;
}

inline conformance::Config Stage(Options options, Stubs stubs, Values extra, const char* second = "TOLUENE") {
  conformance::Config c;
  c.type = "STAGEZOR";
  c.components = std::string("BENZENE\"") + second + "\"";
  c.options = std::move(options);
  c.stubs = std::move(stubs);
  c.values = StagePoint(second);
  Append(c.values, {{"RHO_OUT_VAP", 0.034}, {"MW_OUT_VAP", 83.0}});
  Append(c.values, extra);
  return c;
}

// The entries of the first equation named `name`, keyed by the paths of
// its terms in order.
inline std::vector<std::pair<std::string, double>> TermEntries(model_sheet::Built<ZQ_STAGEZOR>& b, const std::string& name) {
  const auto* e = b.equation(name);
  std::vector<std::pair<std::string, double>> out;
  if (e == nullptr) return out;
  std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), -99.0);
  EXPECT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
  const auto& nz = b.model->EquationRecord().nonZeros;
  for (int k = 0; k < e->nonZeroCount; ++k) {
    const int at = e->firstNonZero + k;
    std::string p = nz[static_cast<size_t>(at)].var->PathName();
    out.emplace_back(p.rfind("M.", 0) == 0 ? p.substr(2) : p, jac[static_cast<size_t>(at)]);
  }
  return out;
}

}  // namespace stagezor_test
