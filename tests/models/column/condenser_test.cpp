// The column condenser: the heat-transfer option types, its structure and
// assignments, its equations in every configuration that changes them, the
// trees the host receives, and solved cases against hand values from the
// property package.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/column/condenser.h"
#include "platform/base/components.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityCONDENSER;
extern int _JacDataCONDENSER;
int* CONDENSERPropertyInfo();
}

namespace {

using column_test::Options;
using column_test::Values;

// `values` below the member `prefix`, with one component renamed.
Values Under(const std::string& prefix, const Values& values, const std::string& from = "",
             const std::string& to = "") {
  Values out;
  for (auto [path, v] : values) {
    if (!from.empty())
      for (size_t at; (at = path.find(from)) != std::string::npos;) path.replace(at, from.size(), to);
    out.push_back({prefix + path, v});
  }
  return out;
}
Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A one-solution chemistry structure named `name`.
void AddChemistry(zek::Flowsheet& fs, const char* name) {
  auto* chemistry = vandor::NewObject<ZQ_CHEMISTRY>();
  chemistry->AddRef();
  if (fs.AdoptStructure(chemistry, name) != nullptr)
    chemistry->SOLUTIONS.SetByUser(ZQ_IntSetValue(1, 1));
}

// A condenser's own point: inlet, outlet, duty and medium away from every
// tie, and power-law bases away from zero.
Values Point(const char* a, const char* b) {
  const std::string za = std::string("(\"") + a + "\")", zb = std::string("(\"") + b + "\")";
  return {{"VAPIN.F", 100.0},   {"VAPIN.T", 80.0},    {"VAPIN.P", 1.2},     {"VAPIN.H", 30.0},
          {"VAPIN.Z" + za, 0.4}, {"VAPIN.Z" + zb, 0.6}, {"LIQOUT.F", 99.0},  {"LIQOUT.Z" + za, 0.45},
          {"LIQOUT.Z" + zb, 0.55}, {"LIQOUT.H", -2.0},  {"LIQOUT.V", 0.09},  {"LIQOUT.T", 77.0},
          {"LIQOUT.FRAC", 0.9}, {"GEN" + za, 0.01},    {"GEN" + zb, -0.02}, {"T", 78.0},
          {"P", 1.1},           {"Q", -900.0},        {"QR", -1000.0},     {"TMED", 25.0},
          {"TMED_IN", 20.0},    {"TMED_OUT", 35.0},   {"LMTD", 48.0},      {"UA", 150.0},
          {"UA_REF", 120.0},    {"F_REF", 80.0},      {"FM_REF", 6000.0},  {"MW", 70.0},
          {"UEXP", 0.8},        {"HTC_PROC", 1.5},    {"HTC_MED", 2.5},    {"HTC_PROC_REF", 1.2},
          {"HTC_MED_REF", 2.0}, {"F_PROC_REF", 90.0}, {"FM_PROC_REF", 6500.0},
          {"FM_MED_REF", 900.0}, {"UEXP_PROC", 0.6},  {"UEXP_MED", 0.7},   {"FL_MED", 1000.0},
          {"HEATCP", 4.2},      {"A_EXCH", 30.0},     {"LAMBDA_HEAT", 2.2}, {"MASS_MED", 10.0},
          {"RHO", 5.0},         {"RHOL", 9.0},        {"RHOL1", 8.0},      {"RHOL2", 50.0},
          {"RHOV", 0.04},       {"LF", 0.7},          {"LF1", 0.4},        {"LF2", 0.3},
          {"VF", 0.3},          {"MWV", 75.0},        {"MWL", 72.0},       {"MWL1", 78.0},
          {"MWL2", 18.0},       {"BETA", 0.55}};
}
const Values kBT = Join({Point("BENZENE", "TOLUENE"),
                         Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))});

// Stub connections: feeds on FON, heat streams on IN_HS, OUT_HS joined.
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> Stubs(int feeds, int heatIn,
                                                                  bool outletJoined) {
  return [=](zek::Flowsheet& fs, ZQ_ModelType& model, bool) {
    auto& c = static_cast<ZQ_CONDENSER&>(model);
    // A stub feed has no other end to take its component list from.
    for (int k = 1; k <= feeds; ++k)
      if (auto* port = dynamic_cast<ZQ_MATERIALPORT*>(
              c.FON.CreateConnectionPort(("f" + std::to_string(k)).c_str(), 0)))
        port->ComponentList.UseList(&fs.ComponentList("Default"));
    for (int k = 1; k <= heatIn; ++k)
      c.IN_HS.CreateConnectionPort(("h" + std::to_string(k)).c_str(), 0);
    if (outletJoined) c.OUT_HS.SetConnected(true);
  };
}
Values FeedState(int feeds, const char* a, const char* b) {
  Values v;
  for (int k = 1; k <= feeds; ++k) {
    const std::string f = "FON.CONNECTION(\"f" + std::to_string(k) + "\").";
    v.insert(v.end(), {{f + "F", 10.0 * k},
                       {f + "H", 5.0 + k},
                       {f + "Z(\"" + a + "\")", 0.3},
                       {f + "Z(\"" + b + "\")", 0.7}});
  }
  return v;
}
Values HeatState(int streams) {
  Values v;
  for (int k = 1; k <= streams; ++k)
    v.push_back({"IN_HS.CONNECTION(\"h" + std::to_string(k) + "\").Q", 300.0 * k});
  return v;
}

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(CONDENSER_C1_two_phase_duty,
               {.type = "CONDENSER", .components = "BENZENE\"TOLUENE\"", .values = kBT});
VR_CONFORMANCE(
    CONDENSER_C2_electrolyte_feeds_power_law_process,
    {.type = "CONDENSER",
     .components = "BENZENE\"TOLUENE\"",
     .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
     .options = {{"HEATOPT", KRValue("Constant temperature")},
                 {"HTCOPT", KRValue("Power-Law Process")}},
     .values = Join({Point("BENZENE", "TOLUENE"), FeedState(2, "BENZENE", "TOLUENE"),
                     Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
     .prepare = [](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
       if (!built) AddChemistry(fs, "Chemistry.C1");
       Stubs(2, 0, false)(fs, m, built);
     }});
VR_CONFORMANCE(
    CONDENSER_C3_electrolyte_duty,
    {.type = "CONDENSER",
     .components = "BENZENE\"TOLUENE\"",
     .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
     .values = Join({Point("BENZENE", "TOLUENE"),
                     Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
     .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
       if (!built) AddChemistry(fs, "Chemistry.C1");
     }});
VR_CONFORMANCE(CONDENSER_C4_three_phase_lmtd_film_tube_side,
               {.type = "CONDENSER",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                            {"HEATOPT", KRValue("LMTD")},
                            {"HTCOPT", KRValue("Film Coefficient")},
                            {"HTCBASIS", KRValue("Mole")},
                            {"CALCTYPE", KRValue("Process on tube-side")}},
                .values = Join({Point("WATER", "BENZENE"), FeedState(1, "WATER", "BENZENE"),
                                HeatState(2),
                                Under("PFLASH3(1).",
                                      property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3))}),
                .prepare = Stubs(1, 2, true)});
VR_CONFORMANCE(
    CONDENSER_C5_free_water_lmtd_low_medium_film_shell_side,
    {.type = "CONDENSER",
     .components = "WATER\"TOLUENE\"",
     .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                 {"HEATOPT", KRValue("LMTD")},
                 {"HTCOPT", KRValue("Film Coefficient")}},
     .values = Join({Point("WATER", "TOLUENE"),
                     Under("PFLASH2W(1).",
                           Join({{{"T", 69.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5},
                                  {"Z(\"BENZENE\")", 0.5}},
                                 property_test::FreeWaterLiquids(), property_test::FreeWaterVapour(),
                                 property_test::FreeWaterVapourRatios(),
                                 property_test::FreeWaterActivities(),
                                 property_test::FreeWaterFractions(0.3, 0.3, 0.3, 0.3)}),
                           "BENZENE", "TOLUENE"),
                     // EPS raised so the difference step stays below it.
                     {{"EPS", 1.0}, {"FL_MED", 0.5}, {"FM_MED_REF", 0.5}}})});
VR_CONFORMANCE(CONDENSER_C6_evaporating_evaporation_limits,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("Evaporating")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kBT, {{"QHT", -800.0}, {"QL", -2000.0}}})});
VR_CONFORMANCE(CONDENSER_C6_evaporating_transfer_limits,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("Evaporating")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kBT, {{"QHT", -2000.0}, {"QL", -800.0}}})});
VR_CONFORMANCE(CONDENSER_C7_heat_in_without_outlet,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .values = Join({kBT, HeatState(1)}),
                .prepare = Stubs(0, 1, false)});
VR_CONFORMANCE(CONDENSER_C8_lmtd_power_law_medium,
               {.type = "CONDENSER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Power-Law Medium")}},
                .values = kBT});
