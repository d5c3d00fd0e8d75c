// The petroleum-column reboiler stage: the shared conformance check in each
// configuration that changes its equations (benzene-toluene, every
// connection a stub), at points away from the kinks and on both sides of
// each (the medium flow's floor, the condensing duty's minimum, the duty
// ramp near T_MAX, the bottoms' overflow ramp).
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;
using Stubs = std::vector<std::pair<std::string, std::string>>;

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kNames[] = {"BENZENE", "TOLUENE"};

// A point of the stage, its ports and its flash, on the two components
// `names` (benzene-toluene unless said).
Values Point(const char* const* names = kNames) {
  Values v = {{"T", 95.0},        {"P", 1.0},          {"VF", 0.4},         {"LF", 0.6},         {"HV", 0.05},
              {"HL", 0.01},       {"RHOV", 0.033},     {"RHOL", 9.0},       {"RHOML", 780.0},    {"MWV", 84.0},
              {"MWL", 88.0},      {"M", 30.0},         {"ML", 18.0},        {"MV", 12.0},        {"VL", 2.0},
              {"VV", 3.0},        {"V", 5.0},          {"E", 0.3},          {"Q", 0.2},          {"QR", 0.2},
              {"QENV", 0.01},     {"FL_OUT", 80.0},    {"FV_OUT", 60.0},    {"LEVEL", 0.8},      {"HT", 2.0},
              {"DIAM", 1.5},      {"PHEAD", 0.05},     {"VESHEAD", 0.5},    {"IN_LIQ.F", 140.0}, {"IN_LIQ.H", 0.005},
              {"IN_LIQ.T", 90.0}, {"OUT_VAP.F", 60.0}, {"OUT_VAP.H", 0.05}, {"OUT_VAP.V", 30.0}, {"OUT_VAP.T", 95.0},
              {"OUT_B.F", 80.0},  {"OUT_B.H", 0.01},   {"OUT_B.V", 0.11},   {"OUT_B.FRAC", 0.9}, {"TIMESCALER", 3600.0},
              {"EQUIPMASS", 500.0}, {"AENV", 12.0},    {"UENV", 0.0005}};
  const double x[] = {0.4, 0.6}, y[] = {0.6, 0.4}, mc[] = {12.0, 18.0};
  for (int k = 0; k < 2; ++k) {
    Append(v, {{Of("X", names[k]), x[k]},
               {Of("Y", names[k]), y[k]},
               {Of("MC", names[k]), mc[k]},
               {Of("IN_LIQ.Z", names[k]), x[k] + 0.05},
               {Of("OUT_VAP.Z", names[k]), y[k] + 0.01},
               {Of("OUT_B.Z", names[k]), x[k] - 0.01},
               {Of("PFLASH2(1).Z", names[k]), 0.5},
               {Of("PFLASH2(1).K", names[k]), k == 0 ? 1.5 : 0.7}});
  }
  Append(v, {{"PFLASH2(1).VFW", 0.4},
             {"PFLASH2(1).RHOL", 9.2},
             {"PFLASH2(1).RHOML", 790.0},
             {"PFLASH2(1).MWL", 87.0}});
  return v;
}

conformance::Config Reboiler(Options options, Stubs stubs = {}, Values extra = {}) {
  conformance::Config c;
  c.type = "REBOILERZOR";
  c.components = kBT;
  c.options = std::move(options);
  c.stubs = std::move(stubs);
  c.values = Point();
  Append(c.values, extra);
  return c;
}

// Every port of R1-2 at a state of its own.
Values ConnectedPoint(const char* const* names = kNames) {
  Values v = {{"FL_AB(\"a1\")", 8.0},  {"FV_AB(\"a1\")", 20.0}, {"HL_AB(\"a1\")", 0.01}, {"HV_AB(\"a1\")", 0.05},
              {"LFAB(\"a1\")", 0.3},   {"VFAB(\"a1\")", 0.7},   {"H_ABC(\"a1\")", 0.03}, {"T_ABC(\"a1\")", 97.0},
              {"P_ABC(\"a1\")", 1.0},  {"P_RATAB(\"a1\")", 1.1}, {"RHO_OUT_VAP", 0.034}, {"MW_OUT_VAP", 83.0},
              {"FL_ON(\"f1\")", 12.0}, {"FV_ON(\"f1\")", 28.0}, {"HL_ON(\"f1\")", 0.012}, {"HV_ON(\"f1\")", 0.045},
              {"LFON(\"f1\")", 0.3},   {"VFON(\"f1\")", 0.7},   {"H_ONC(\"f1\")", 0.02}, {"T_ONC(\"f1\")", 99.0},
              {"P_ONC(\"f1\")", 1.0},  {"P_RATON(\"f1\")", 1.2}, {"FL_OVER(\"d1\")", 0.2}, {"FV_OVER(\"v1\")", 0.3}};
  const std::string ports[] = {"FAB.CONNECTION(\"a1\").",   "FON.CONNECTION(\"f1\").",  "FON.CONNECTION(\"f2\").",
                               "LIQDRAW.CONNECTION(\"d1\").", "VAPDRAW.CONNECTION(\"v1\").", "RELIEF.CONNECTION(\"r1\")."};
  for (int p = 0; p < 6; ++p) {
    const std::string& s = ports[p];
    Append(v, {{s + "F", 20.0 + 5 * p},
               {s + "H", 0.02 + 0.002 * p},
               {s + "P", 1.1},
               {s + "T", 96.0},
               {s + "V", 0.1},
               {s + "FRAC", 0.9},
               {Of(s + "Z", names[0]), 0.45 + 0.01 * p},
               {Of(s + "Z", names[1]), 0.55 - 0.01 * p}});
  }
  for (int k = 0; k < 2; ++k) {
    const std::string name = std::string("\"") + names[k] + "\"";
    Append(v, {{"X_AB(" + name + ",\"a1\")", 0.45 - 0.1 * k}, {"Y_AB(" + name + ",\"a1\")", 0.62 - 0.2 * k},
               {"X_ON(" + name + ",\"f1\")", 0.4 + 0.1 * k},  {"Y_ON(" + name + ",\"f1\")", 0.65 - 0.3 * k}});
  }
  return v;
}
const Stubs kConnected = {{"FAB", "a1"},     {"FON", "f1"},     {"FON", "f2"},
                          {"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}, {"RELIEF", "r1"}};
const Options kConnectedOptions = {
    {"ONS", ZQ_StrSetValue("f1\"")}, {"EQHEATCAP", KRValue("Yes")}, {"LIQUIDHEAD", KRValue("Yes")}};

// The heating medium at a point; `flow` the medium flow (below EPS for
// the floor's other side), `lambda` its latent heat (the condensing duty
// QL against the transfer QHT = 0.1).
Values Medium(double flow, double lambda = 200.0) {
  return {{"UA", 0.01},         {"TMED", 150.0},     {"TMED_IN", 160.0},  {"TMED_OUT", 140.0}, {"LMTD", 50.0},
          {"FL_MED", flow},     {"HEATCP", 0.004},   {"MASS_MED", 300.0}, {"LAMBDA_HEAT", lambda},
          {"QHT", 0.1},         {"QL", lambda > 1.0 ? 0.12 : 0.08},        {"OUT_HS.Q", 0.05}};
}
// The heat streams h1 (and h2) on IN_HS.
Values HeatIn(int streams) {
  Values v = {{"IN_HS.CONNECTION(\"h1\").Q", 0.1}};
  if (streams > 1) v.emplace_back("IN_HS.CONNECTION(\"h2\").Q", 0.15);
  return v;
}
Values Medium(double flow, double lambda, int streams) {
  Values v = Medium(flow, lambda);
  Append(v, HeatIn(streams));
  return v;
}
const Stubs kHeatBothWays = {{"IN_HS", "h1"}, {"IN_HS", "h2"}, {"OUT_HS", ""}};
Options Heating(const char* option) { return {{"HEATOPT", KRValue(option)}}; }

Options Environment(const char* head) { return {{"ENVHTTRANS", KRValue("Yes")}, {"H_TYPE", KRValue(head)}}; }

}  // namespace

// R1-1, R1-2.
VR_CONFORMANCE(REBOILERZOR_defaults, {Reboiler({})});
VR_CONFORMANCE(REBOILERZOR_everything_connected, {Reboiler(kConnectedOptions, kConnected, ConnectedPoint())});
// R1-3: "Constant duty" in the four states of the heat ports.
VR_CONFORMANCE(REBOILERZOR_duty_heat_arriving, {Reboiler({}, {{"IN_HS", "h1"}}, Medium(1000.0, 200.0, 1))});
VR_CONFORMANCE(REBOILERZOR_duty_heat_outlet, {Reboiler({}, {{"OUT_HS", ""}}, Medium(1000.0))});
VR_CONFORMANCE(REBOILERZOR_duty_heat_through,
               {Reboiler({}, {{"IN_HS", "h1"}, {"OUT_HS", ""}}, Medium(1000.0, 200.0, 1))});
// R1-4, each side of the medium flow's floor and of the condensing minimum.
VR_CONFORMANCE(REBOILERZOR_constant_temperature,
               {Reboiler(Heating("Constant temperature"), kHeatBothWays, Medium(1000.0, 200.0, 2))});
VR_CONFORMANCE(REBOILERZOR_lmtd, {Reboiler(Heating("LMTD"), kHeatBothWays, Medium(1000.0, 200.0, 2))});
VR_CONFORMANCE(REBOILERZOR_lmtd_medium_flow_below_floor,
               {Reboiler(Heating("LMTD"), kHeatBothWays, Medium(0.5e-5, 200.0, 2))});
VR_CONFORMANCE(REBOILERZOR_dynamic, {Reboiler(Heating("Dynamic"), kHeatBothWays, Medium(1000.0, 200.0, 2))});
VR_CONFORMANCE(REBOILERZOR_condensing_transfer_limited,
               {Reboiler(Heating("Condensing"), kHeatBothWays, Medium(1000.0, 200.0, 2))});
VR_CONFORMANCE(REBOILERZOR_condensing_condensation_limited,
               {Reboiler(Heating("Condensing"), kHeatBothWays, Medium(1000.0, 0.05, 2))});
// R1-5.
VR_CONFORMANCE(REBOILERZOR_environment_flat, {Reboiler(Environment("Flat"))});
VR_CONFORMANCE(REBOILERZOR_environment_elliptical, {Reboiler(Environment("Elliptical"))});
VR_CONFORMANCE(REBOILERZOR_environment_hemispherical, {Reboiler(Environment("Hemispherical"))});
// A thermal efficiency of both phases: the stage's own equilibrium flash,
// the outlet's liquid fraction from the equilibrium one (block 54).
VR_CONFORMANCE(REBOILERZOR_vapour_liquid_efficiency, {[] {
                 Values eq = {{"T_EQ", 96.0},     {"VF_EQ", 0.35},   {"LF_EQ", 0.65},    {"HV_EQ", 0.051},
                              {"HL_EQ", 0.011},   {"RHOV_EQ", 0.034}, {"RHOL_EQ", 9.1},  {"RHOML_EQ", 785.0},
                              {"MWV_EQ", 83.0},   {"MWL_EQ", 87.5},  {"EFF_THERMAL_LIQ", 0.8}};
                 for (int k = 0; k < 2; ++k)
                   Append(eq, {{Of("X_EQ", kNames[k]), 0.38 + 0.24 * k}, {Of("Y_EQ", kNames[k]), 0.62 - 0.24 * k}});
                 for (const auto& [path, value] : property_test::TwoPhaseState(0.35, 0.35))
                   eq.emplace_back("PFLASH2EQ(1)." + path, value);
                 conformance::Config c = Reboiler({{"THERMALEFFTYPE", KRValue("Vapor-Liquid")}}, {}, eq);
                 std::erase_if(c.values, [](const auto& v) { return v.first.rfind("PFLASH2(1)", 0) == 0; });
                 return c;
               }()});
// A thermal efficiency of one phase on the vapour-liquid stage with every
// port connected, f1 flashed and f2 taken as vapour (f3, when connected,
// as liquid): the equilibrium flash and the outlet phase's own properties.
conformance::Config OneSidedEfficiency(const char* type, bool liquidFeed, Options more = {}) {
  Values v = ConnectedPoint();
  Append(v, {{"T_EQ", 96.0},       {"VF_EQ", 0.35},    {"LF_EQ", 0.65},     {"HV_EQ", 0.051},   {"HL_EQ", 0.011},
             {"RHOV_EQ", 0.034},   {"RHOL_EQ", 9.1},   {"RHOML_EQ", 785.0}, {"MWV_EQ", 83.0},   {"MWL_EQ", 87.5},
             {"EFF_THERMAL_LIQ", 0.8}, {"EFF_THERMAL_VAP", 0.7}, {"FV_OUT_EQ", 55.0}, {"FL_OUT_EQ", 76.0},
             {"FV_BYPASS", 5.0},   {"FL_BYPASS", 4.0}, {"TV_OUT", 97.0},    {"TL_OUT", 94.0}});
  const std::string outlet = std::string(type) == "Vapor" ? "PVAPOUT(1).Y" : "PLIQOUT(1).X";
  for (int k = 0; k < 2; ++k)
    Append(v, {{Of("X_EQ", kNames[k]), 0.38 + 0.24 * k}, {Of("Y_EQ", kNames[k]), 0.62 - 0.24 * k}, {Of(outlet, kNames[k]), 0.5}});
  if (liquidFeed)
    Append(v, {{"FON.CONNECTION(\"f3\").F", 17.0}, {"FON.CONNECTION(\"f3\").H", 0.013},
               {Of("FON.CONNECTION(\"f3\").Z", kNames[0]), 0.3}, {Of("FON.CONNECTION(\"f3\").Z", kNames[1]), 0.7}});
  for (const auto& [path, value] : property_test::TwoPhaseState(0.35, 0.35)) v.emplace_back("PFLASH2EQ(1)." + path, value);
  Stubs stubs = kConnected;
  if (liquidFeed) stubs.emplace_back("FON", "f3");
  Options options = {{"THERMALEFFTYPE", KRValue(type)}, {"ONS", ZQ_StrSetValue("f1\"")},
                     {"ONSVAP", ZQ_StrSetValue("f2\"")}};
  options.insert(options.end(), more.begin(), more.end());
  conformance::Config c = Reboiler(options, stubs, v);
  std::erase_if(c.values, [](const auto& p) { return p.first.rfind("PFLASH2(1)", 0) == 0; });
  return c;
}

// The entering vapour of a Murphree flash: on the plain flash (no thermal
// efficiency) or the equilibrium one, `ons` and `onsvap` the feeds flashed
// and taken as vapour.
conformance::Config Murphree(const char* thermal, const char* ons, const char* onsvap) {
  conformance::Config c = std::string(thermal) == "None"
                              ? Reboiler({{"THERMALEFFTYPE", KRValue("None")}}, kConnected, ConnectedPoint())
                              : OneSidedEfficiency(thermal, false);
  c.options.insert(c.options.end(), {{"EFFTYPE", KRValue("Murphree")},
                                     {"ONS", ZQ_StrSetValue(ons)},
                                     {"ONSVAP", ZQ_StrSetValue(onsvap)}});
  // Without flashed feeds f1's flash and its splits are absent.
  if (*ons == '\0')
    std::erase_if(c.values, [](const auto& p) {
      return p.first.find("\"f1\")") != std::string::npos && p.first.rfind("FON.", 0) != 0;
    });
  const char* flash = std::string(thermal) == "None" ? "PFLASH2(1)." : "PFLASH2EQ(1).";
  for (int k = 0; k < 2; ++k) c.values.emplace_back(std::string(flash) + Of("YIN", kNames[k]), 0.55 - 0.1 * k);
  c.values.emplace_back(std::string(flash) + "EFF", 0.7);
  return c;
}

// The stage with free water (water-benzene), a side draw d1 and, with
// `water`, the water drawn apart, its holder flash PFLASH2W(1) (a thermal
// efficiency beside free water is refused at set-up).
const char* const kWB[] = {"WATER", "BENZENE"};
conformance::Config FreeWater(bool water, bool murphree = false) {
  using namespace property_test;
  Stubs stubs = {{"LIQDRAW", "d1"}};
  if (water) stubs.emplace_back("OUT_WD", "");
  Options options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"THERMALEFFTYPE", KRValue("None")}};
  if (murphree) {
    stubs.insert(stubs.end(), {{"FON", "f1"}, {"FON", "f2"}});
    options.insert(options.end(), {{"EFFTYPE", KRValue("Murphree")},
                                   {"ONS", ZQ_StrSetValue("f1\"")},
                                   {"ONSVAP", ZQ_StrSetValue("f2\"")}});
  }
  conformance::Config c = Reboiler(options, stubs);
  c.components = "WATER\"BENZENE\"";
  c.values = Point(kWB);
  if (murphree) {
    // f1 flashed and f2 as vapour, the flash's own efficiency and entering vapour.
    for (const auto& v : ConnectedPoint(kWB))
      if (v.first.find("\"f1\"") != std::string::npos || v.first.find("\"f2\"") != std::string::npos)
        c.values.push_back(v);
    const std::string flash = "PFLASH2W(1).";
    Append(c.values, {{flash + "EFF", 0.7}, {flash + Of("YIN", "WATER"), 0.2}, {flash + Of("YIN", "BENZENE"), 0.8}});
  }
  std::erase_if(c.values, [](const auto& p) { return p.first.rfind("PFLASH2(1)", 0) == 0; });
  Append(c.values, FreeWaterLiquids());
  Append(c.values, {{"LF1", 0.35},      {"LF2", 0.25},     {"BETA", 0.58},    {"HL1", 0.02},     {"HL2", -0.2},
                    {"RHOL1", 11.0},    {"RHOL2", 54.0},   {"MWL1", 78.0},    {"MWL2", 18.5},    {"ML1", 10.0},
                    {"ML2", 8.0},       {"VL1", 1.2},      {"VL2", 0.8},      {"LEVELL1", 0.5},  {"LEVELL2", 0.3},
                    {"WD_OVER", 0.1},   {"FL_OVER(\"d1\")", 0.2}});
  const std::string d1 = "LIQDRAW.CONNECTION(\"d1\").";
  Append(c.values, {{d1 + "F", 10.0}, {d1 + "H", 0.02}, {d1 + "P", 1.1}, {d1 + "T", 96.0}, {d1 + "V", 0.1},
                    {d1 + "FRAC", 0.9}, {Of(d1 + "Z", "WATER"), 0.02}, {Of(d1 + "Z", "BENZENE"), 0.98}});
  if (water)
    Append(c.values, {{"OUT_WD.F", 12.0}, {"OUT_WD.H", -0.2}, {"OUT_WD.P", 1.0}, {"OUT_WD.T", 95.0},
                      {"OUT_WD.V", 0.02}, {"OUT_WD.FRAC", 0.9}, {Of("OUT_WD.Z", "WATER"), 0.97},
                      {Of("OUT_WD.Z", "BENZENE"), 0.03}});
  auto under = [&](const std::string& prefix, const Values& part) {
    for (const auto& [path, value] : part) c.values.emplace_back(prefix + path, value);
  };
  under("PFLASH2W(1).", {{"VFW", 0.3}, {"LFW", 0.3}, {"RHOL1", 11.5}, {"RHOL2", 53.0}, {"MWL1", 77.0},
                         {"MWL2", 18.2}, {Of("Z", "WATER"), 0.42}, {Of("Z", "BENZENE"), 0.59}});
  under("PFLASH2W(1).", FreeWaterVapourRatios());
  under("PFLASH2W(1).", FreeWaterActivities());
  return c;
}

// Free-water flashes of the stream from above and of the feed on the
// stage (water-benzene), the stream's liquid share from the division
// procedure.
VR_CONFORMANCE(REBOILERZOR_free_water_feed_flashes, {[] {
                 static const char* const kWB[] = {"WATER", "BENZENE"};
                 Values v = ConnectedPoint(kWB);
                 Append(v, {{"BETAAB(\"a1\")", 0.6}, {"BETAON(\"f1\")", 0.55}});
                 using namespace property_test;
                 for (const char* flash : {"PFLASH2WAB(1,\"a1\").", "PFLASH2WON(1,\"f1\")."})
                   for (const Values& part : {FreeWaterLiquids(), FreeWaterVapour(), FreeWaterVapourRatios(),
                                              FreeWaterActivities(), FreeWaterFractions(0.3, 0.3, 0.3, 0.3),
                                              Values{{"T", 60.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5},
                                                     {Of("Z", "BENZENE"), 0.5}}})
                     for (const auto& [path, value] : part) v.emplace_back(flash + path, value);
                 conformance::Config c =
                     Reboiler({{"FEEDVALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"ONS", ZQ_StrSetValue("f1\"")}},
                              kConnected, v);
                 c.components = "WATER\"BENZENE\"";
                 c.values = Point(kWB);
                 Append(c.values, v);
                 return c;
               }()});
// Inside the ramps: the duty fading below T_MAX (1995, band 5) and the
// bottoms overflowing a full vessel.
VR_CONFORMANCE(REBOILERZOR_duty_ramp, {Reboiler({}, {}, {{"T", 1992.0}})});
VR_CONFORMANCE(REBOILERZOR_overflow_ramp, {Reboiler({}, {}, {{"VL", 5.01}})});
// R2-1, R2-2: a thermal efficiency of the vapour, of the liquid (with a
// feed taken whole as liquid).
VR_CONFORMANCE(REBOILERZOR_vapour_efficiency, {OneSidedEfficiency("Vapor", false)});
VR_CONFORMANCE(REBOILERZOR_liquid_efficiency, {OneSidedEfficiency("Liquid", true)});
// R2-6: the entering vapour of a Murphree flash from the flashed feed, the
// vapour feed or both.
VR_CONFORMANCE(REBOILERZOR_murphree_both, {Murphree("None", "f1\"", "f2\"")});
VR_CONFORMANCE(REBOILERZOR_murphree_vapour_efficiency, {Murphree("Vapor", "f1\"", "f2\"")});
VR_CONFORMANCE(REBOILERZOR_murphree_vapour_feed_only, {Murphree("None", "", "f2\"")});
VR_CONFORMANCE(REBOILERZOR_murphree_flashed_feed_only, {Murphree("None", "f1\"", "")});
// R2-3: free water without thermal efficiency, the water drawn apart or
// not (a thermal efficiency beside free water is refused at set-up).
VR_CONFORMANCE(REBOILERZOR_free_water_drawn, {FreeWater(true)});
VR_CONFORMANCE(REBOILERZOR_free_water_kept, {FreeWater(false)});
// R2-6 with free water: the entering vapour on the holder flash.
VR_CONFORMANCE(REBOILERZOR_free_water_murphree, {FreeWater(true, true)});
