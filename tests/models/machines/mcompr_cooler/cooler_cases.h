// The multistage compressor cooler's configurations that change its
// equations, each at a point away from every kink: feeds with distinct
// FRAC, phase fractions well above FRAC_MIN, P well above P_MIN, T inside
// the duty band, no zero divisor.  Feeds, knock-out and heat streams are
// stubs (ports that report connected without a connection equation).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

namespace cooler_test {

using model_sheet::Join;
using model_sheet::Under;
using model_sheet::Values;
using Stubs = std::vector<std::pair<std::string, std::string>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Prepare = std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)>;

inline std::string Feed(const char* j, const std::string& member) {
  return std::string("IN_F.CONNECTION(\"") + j + "\")." + member;
}
inline std::string Of(const char* c) { return std::string("(\"") + c + "\")"; }

// Feed j: flow, first component's fraction, enthalpy, pressure, FRAC.
inline Values FeedState(const char* j, const char* a, const char* b, double f, double za, double fr) {
  return {{Feed(j, "F"), f},           {Feed(j, "Z" + Of(a)), za}, {Feed(j, "Z" + Of(b)), 1.0 - za},
          {Feed(j, "H"), -0.02},       {Feed(j, "P"), 5.2},        {Feed(j, "T"), 150.0},
          {Feed(j, "FRAC"), fr}};
}

// The cooler's own point over components a and b.
inline Values Point(const char* a, const char* b) {
  const std::string za = Of(a), zb = Of(b);
  return {{"FIN", 100.0},        {"ZIN" + za, 0.45},     {"ZIN" + zb, 0.55},     {"HIN", -0.02},
          {"PIN", 5.2},          {"T", 95.0},            {"P", 5.0},             {"Q", -0.9},
          {"QR", -1.0},          {"HDIFF", -0.009},      {"PDROP", 0.2},         {"PDROPR", 0.25},
          {"LK_PDROP", 0.05},    {"F", 97.0},            {"C0", 2e-5},           {"RHO", 1.3},
          {"AVIN", 0.85},        {"VF", 0.4},            {"LF", 0.6},            {"LF1", 0.35},
          {"LF2", 0.25},         {"Y" + za, 0.6},        {"Y" + zb, 0.4},        {"X" + za, 0.35},
          {"X" + zb, 0.65},      {"X1" + za, 0.1},       {"X1" + zb, 0.9},       {"X2" + za, 0.8},
          {"X2" + zb, 0.2},      {"HL", -0.05},          {"HL1", -0.06},         {"HL2", -0.28},
          {"HV", 0.03},          {"RHOV", 0.17},         {"RHOL", 9.5},          {"RHOL1", 8.7},
          {"RHOL2", 52.0},       {"MWV", 82.0},          {"MWL", 88.0},          {"MWL1", 90.0},
          {"MWL2", 19.0},        {"FVOL_OUT", 60.0},     {"FVOLV_OUT", 230.0},   {"FVOLL_OUT", 6.5},
          {"BETA", 0.58},        {"GEN" + za, 0.01},     {"GEN" + zb, -0.02},    {"OUT_P.F", 41.0},
          {"OUT_P.Z" + za, 0.62}, {"OUT_P.Z" + zb, 0.38}, {"OUT_P.T", 96.0},     {"OUT_P.P", 4.9},
          {"OUT_P.H", 0.02},     {"OUT_P.V", 5.5},       {"OUT_P.FRAC", 0.8},    {"OUT_LK.F", 58.0},
          {"OUT_LK.Z" + za, 0.33}, {"OUT_LK.Z" + zb, 0.67}, {"OUT_LK.T", 94.0},  {"OUT_LK.P", 4.85},
          {"OUT_LK.H", -0.051},  {"OUT_LK.V", 0.11},     {"OUT_LK.FRAC", 0.7},   {"OUT_HS.Q", 1.1}};
}

// The active sub-model's state.
inline Values Flash2(const char* array) {
  return Under(std::string(array) + "(1).", property_test::TwoPhaseState(0.4, 0.4));
}
inline Values Flash3() { return Under("PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)); }
inline Values Vapour() {
  return {{"PVAP(1).T", 95.0}, {"PVAP(1).P", 5.0}, {"PVAP(1).Y(\"BENZENE\")", 0.45},
          {"PVAP(1).Y(\"TOLUENE\")", 0.55}};
}

inline const char* kBT = "BENZENE\"TOLUENE\"";
inline const char* kWB = "WATER\"BENZENE\"";

inline Values BT(const Values& sub) {
  return Join({Point("BENZENE", "TOLUENE"), FeedState("f1", "BENZENE", "TOLUENE", 100.0, 0.45, 0.85), sub});
}
inline Values WB(const Values& sub) {
  return Join({Point("WATER", "BENZENE"), FeedState("f1", "WATER", "BENZENE", 100.0, 0.45, 0.85), sub});
}

inline const Stubs kFeed = {{"IN_F", "f1"}};
inline const Stubs kKnockOut = {{"IN_F", "f1"}, {"OUT_LK", ""}};

// Flowsheet-wide switches, set once the build has made them and built
// again, as a user switching them does.
inline Prepare PressureDriven(Prepare more = nullptr) {
  return [more](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    if (more) more(fs, m, built);
    if (!built) return;
    EXPECT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
    const zek::BuildResult r = fs.Build();
    EXPECT_TRUE(r.ok) << r.error;
  };
}
// True components of one chemistry "C1".
inline const Options kTrueComponents = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
inline Prepare Chemistry(Prepare more = nullptr) {
  return [more](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
    if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
    if (more) more(fs, m, built);
  };
}

inline conformance::Config Cooler(const char* components, Options options, Stubs stubs, Values values,
                                  Prepare prepare = nullptr) {
  return {.type = "MCOMPRCOOLER",
          .components = components,
          .options = std::move(options),
          .stubs = std::move(stubs),
          .values = std::move(values),
          .prepare = std::move(prepare),
          .baseLast = "IN_F"};
}

// The same case in true components of one chemistry.
inline conformance::Config WithTrueComponents(conformance::Config c) {
  c.listOptions = kTrueComponents;
  c.prepare = Chemistry(c.prepare);
  return c;
}

// The product on list "Short" (BENZENE alone) beside the cooler's two
// components.
inline conformance::Config ShortProductList(const Stubs& stubs) {
  Values v;
  for (const auto& e : BT(Flash2("PFLASH2")))
    if (e.first != "OUT_P.Z(\"TOLUENE\")") v.push_back(e);
  return Cooler(kBT, {{"OUT_P.ComponentList", KRValue("Short")}}, stubs, v,
                [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                  if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"");
                });
}

}  // namespace cooler_test
