// The thermosyphon reboiler: its structure and assignments, its equations
// in every configuration that changes them, the trees the host receives,
// and solved cases against hand values from the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "models/column/condenser.h"
#include "models/column/thermosyphon.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/conformance/conformance.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityTHERMOSYPHON;
extern int _JacDataTHERMOSYPHON;
int* THERMOSYPHONPropertyInfo();
}

namespace {

using model_sheet::AddChemistry;
using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;

// Heat ports joined (as a connection would) before the build.
std::function<void(zek::Flowsheet&, ZQ_ModelType&, bool)> HeatPorts(bool in, bool out) {
  return [=](zek::Flowsheet&, ZQ_ModelType& model, bool built) {
    if (built) return;
    auto& t = static_cast<ZQ_THERMOSYPHON&>(model);
    t.IN_HS.SetConnected(in);
    t.OUT_HS.SetConnected(out);
  };
}

// A reboiler's own point: inlet, outlets, duty and medium away from every
// tie, power-law bases away from zero.
Values Point(const char* a, const char* b) {
  const std::string za = std::string("(\"") + a + "\")", zb = std::string("(\"") + b + "\")";
  return {{"PUMPIN.F", 100.0},   {"PUMPIN.T", 95.0},   {"PUMPIN.P", 1.2},    {"PUMPIN.H", -30.0},
          {"PUMPIN.Z" + za, 0.4}, {"PUMPIN.Z" + zb, 0.6}, {"LIQOUT.F", 60.0}, {"VAPOUT.F", 41.0},
          {"LIQOUT.Z" + za, 0.35}, {"LIQOUT.Z" + zb, 0.65}, {"VAPOUT.Z" + za, 0.5},
          {"VAPOUT.Z" + zb, 0.5}, {"LIQOUT.H", -40.0},  {"VAPOUT.H", 2.0},    {"LIQOUT.V", 0.11},
          {"VAPOUT.V", 28.0},   {"LIQOUT.T", 99.0},   {"VAPOUT.T", 101.0},  {"LIQOUT.P", 1.15},
          {"VAPOUT.P", 1.1},    {"LIQOUT.FRAC", 0.9}, {"VAPOUT.FRAC", 0.8}, {"GEN" + za, 0.01},
          {"GEN" + zb, -0.02},  {"ZT" + za, 0.45},    {"ZT" + zb, 0.55},    {"FT", 98.0},
          {"T", 100.0},         {"P", 1.1},           {"Q", 900.0},         {"QR", 1000.0},
          {"QRT", 950.0},       {"V", 2.0},           {"VL", 0.8},          {"H_DIFF", 9.0},
          {"P_DROPR", 0.1},     {"P_DROP", 0.09},     {"TMED", 150.0},      {"TMED_IN", 160.0},
          {"TMED_OUT", 130.0},  {"LMTD", 45.0},       {"UA", 150.0},        {"UA_REF", 120.0},
          {"F_REF", 80.0},      {"FM_REF", 6000.0},   {"MW", 70.0},         {"UEXP", 0.8},
          {"HTC_PROC", 1.5},    {"HTC_MED", 2.5},     {"HTC_PROC_REF", 1.2}, {"HTC_MED_REF", 2.0},
          {"F_PROC_REF", 90.0}, {"FM_PROC_REF", 6500.0}, {"FM_MED_REF", 900.0},
          {"UEXP_PROC", 0.6},   {"UEXP_MED", 0.7},    {"FL_MED", 1000.0},   {"HEATCP", 4.2},
          {"A_EXCH", 30.0},     {"LAMBDA_HEAT", 2.2}, {"MASS_MED", 10.0},   {"RHOL", 9.0},
          {"RHOL1", 8.0},       {"RHOL2", 50.0},      {"RHOV", 0.04},       {"LF", 0.6},
          {"LF1", 0.4},         {"LF2", 0.2},         {"VF", 0.4},          {"MWV", 75.0},
          {"MWL", 72.0},        {"MWL1", 78.0},       {"MWL2", 18.0},       {"BETA", 0.55},
          {"IN_HS.Q", 700.0},   {"OUT_HS.Q", -200.0}, {"QHT", 800.0},       {"QL", 1200.0}};
}
const Values kBT = Join({Point("BENZENE", "TOLUENE"),
                         Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))});
const Values kWB =
    Join({Point("WATER", "BENZENE"),
          Under("PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3))});
const Values kWT = Join(
    {Point("WATER", "TOLUENE"),
     Under("PFLASH2W(1).",
           Join({{{"T", 69.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.5}},
                 property_test::FreeWaterLiquids(), property_test::FreeWaterVapour(),
                 property_test::FreeWaterVapourRatios(), property_test::FreeWaterActivities(),
                 property_test::FreeWaterFractions(0.3, 0.3, 0.3, 0.3)}),
           "BENZENE", "TOLUENE")});

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(THERMOSYPHON_T1_two_phase_duty,
               {.type = "THERMOSYPHON", .components = "BENZENE\"TOLUENE\"", .values = kBT});
VR_CONFORMANCE(
    THERMOSYPHON_T2_electrolyte_temperature_heat_in_power_law_process,
    {.type = "THERMOSYPHON",
     .components = "BENZENE\"TOLUENE\"",
     .listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}},
     .options = {{"HEATOPT", KRValue("Constant temperature")},
                 {"HTCOPT", KRValue("Power-Law Process")}},
     .values = Join({Point("BENZENE", "TOLUENE"),
                     Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))}),
     .prepare = [](zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
       if (!built) AddChemistry(fs, "Chemistry.C1");
       HeatPorts(true, false)(fs, m, built);
     }});
VR_CONFORMANCE(THERMOSYPHON_T3_three_phase_lmtd_film_mole,
               {.type = "THERMOSYPHON",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                            {"HEATOPT", KRValue("LMTD")},
                            {"HTCOPT", KRValue("Film Coefficient")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = kWB,
                .prepare = HeatPorts(true, true)});
// The medium flow below EPS: max takes EPS (raised so the difference step
// stays below it).
VR_CONFORMANCE(THERMOSYPHON_T3_three_phase_lmtd_film_mole_low_medium,
               {.type = "THERMOSYPHON",
                .components = "WATER\"BENZENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")},
                            {"HEATOPT", KRValue("LMTD")},
                            {"HTCOPT", KRValue("Film Coefficient")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kWB, {{"EPS", 1.0}, {"FL_MED", 0.5}, {"FM_MED_REF", 0.5}}}),
                .prepare = HeatPorts(true, true)});
VR_CONFORMANCE(THERMOSYPHON_T4_free_water_condensing_transfer_limits,
               {.type = "THERMOSYPHON",
                .components = "WATER\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                            {"HEATOPT", KRValue("Condensing")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = kWT});
VR_CONFORMANCE(THERMOSYPHON_T4_free_water_condensing_medium_limits,
               {.type = "THERMOSYPHON",
                .components = "WATER\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")},
                            {"HEATOPT", KRValue("Condensing")},
                            {"HTCOPT", KRValue("Power-Law Process")},
                            {"HTCBASIS", KRValue("Mole")}},
                .values = Join({kWT, {{"QHT", 1500.0}, {"QL", 1200.0}}})});
VR_CONFORMANCE(THERMOSYPHON_T5_dynamic_medium,
               {.type = "THERMOSYPHON",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("Dynamic")}},
                .values = kBT,
                .prepare = [](zek::Flowsheet&, ZQ_ModelType& m, bool built) {
                  // A medium warming up, so every entry of its balance counts.
                  if (built) static_cast<ZQ_THERMOSYPHON&>(m).TMED_OUT.DERIVATIVE().SetValue(3.0);
                }});
VR_CONFORMANCE(THERMOSYPHON_T6_lmtd_power_law_medium,
               {.type = "THERMOSYPHON",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Power-Law Medium")}},
                .values = kBT});
VR_CONFORMANCE(THERMOSYPHON_T7_lmtd_film_mass,
               {.type = "THERMOSYPHON",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}},
                .values = kBT});

namespace {

// --- one reboiler built as a conformance case builds it -----------------------------------------
struct Built : model_sheet::Built<ZQ_THERMOSYPHON> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_THERMOSYPHON>(c, "THERMOSYPHON") {}
};


conformance::Config Plain(const char* components, model_sheet::Options options = {}) {
  return {.type = "THERMOSYPHON", .components = components, .options = std::move(options)};
}

// --- structure ------------------------------------------------------------------------------------
TEST(ThermosyphonStructure, IdentityMembersPortsAndFreshDefaults) {
  Built b(Case("THERMOSYPHON_T1_two_phase_duty"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_THERMOSYPHON& m = *b.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model THERMOSYPHON\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model thermosyphon\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model CONDENSER\t2006.5"));
  EXPECT_EQ(_CompatibilityTHERMOSYPHON, 5);
  EXPECT_EQ(_JacDataTHERMOSYPHON, 22);
  EXPECT_EQ(*THERMOSYPHONPropertyInfo(), 0);

  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  // The base's ComponentList first, then the 100 members, each internal
  // set just before its array.
  ASSERT_EQ(names.size(), 101u);
  const std::vector<std::string> head = {"DEL_VL", "DELTA_T", "EPS", "GLOBALTIMESCALER", "P_MAX",
                                         "P_MIN", "T_MAX", "T_MIN", "UCF15", "UCF18", "UCF6"};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), names.begin() + 1));
  const std::vector<std::string> tail = {"ZQ_PFLASH2_SET1", "PFLASH2",  "ZQ_PEFLASH2_SET1",
                                         "PEFLASH2",        "ZQ_PFLASH3_SET1", "PFLASH3",
                                         "ZQ_PFLASH2W_SET1", "PFLASH2W"};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), names.end() - 8));
  for (ZQ_MATERIALPORT* p : {&m.PUMPIN, &m.LIQOUT, &m.VAPOUT}) EXPECT_EQ(p->HostPortTypeCode(), 0);
  EXPECT_EQ(m.IN_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.PUMPIN.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.VAPOUT.Direction(), ZQ_DirOutput);
  EXPECT_EQ(m.OUT_HS.Direction(), ZQ_DirOutput);

  // Fresh: two-phase flash only; QR and P_DROPR fixed at 0, UA fixed; the
  // globals' defaults.
  EXPECT_EQ(m.ZQ_PFLASH2_SET1.v().Text(), ZQ_IntSetValue(1, 1).Text());
  for (ZQ_INTEGERSET* empty : {&m.ZQ_PEFLASH2_SET1, &m.ZQ_PFLASH3_SET1, &m.ZQ_PFLASH2W_SET1})
    EXPECT_EQ(empty->v().SetSize(), 0);
  EXPECT_EQ(b.spec("QR"), ZQ_Fixed);
  EXPECT_EQ(b.spec("P_DROPR"), ZQ_Fixed);
  EXPECT_EQ(b.spec("UA"), ZQ_Fixed);
  EXPECT_STREQ(m.HTCOPT.v(), "Fixed");
  EXPECT_STREQ(m.HTCBASIS.v(), "Mass");
  EXPECT_STREQ(m.LMTDFLOWDIR.v(), "Countercurrent");
  EXPECT_DOUBLE_EQ((*m.DEL_VL).Value(), -0.005);
  EXPECT_DOUBLE_EQ((*m.P_MAX).Value(), 500.0);
  EXPECT_DOUBLE_EQ((*m.P_MIN).Value(), 0.00001);
  EXPECT_DOUBLE_EQ(m.TIMESCALER.Value(), 3600.0);
}

// --- assignments ----------------------------------------------------------------------------------
TEST(ThermosyphonAssignments, DutyCoefficientAndChemistryBranches) {
  struct Row {
    const char* name;
    conformance::Config config;
    ZQ_SpecType qr, ua, tmedOut;
    const char* truecomps;
    int flash;  // which of the four sets holds 1: 0..3, -1 none
  };
  auto with = [](conformance::Config c, auto prepare) {
    c.prepare = prepare;
    return c;
  };
  auto electrolyte = [](const char* phases) {
    conformance::Config c = Plain("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue(phases)}});
    c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
    c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (!built) AddChemistry(fs, "Chemistry.C1");
    };
    return c;
  };
  const Row rows[] = {
      {"constant duty", Plain("BENZENE\"TOLUENE\""), ZQ_Fixed, ZQ_Fixed, ZQ_Free, "No", 0},
      {"constant duty, heat in only",
       with(Plain("BENZENE\"TOLUENE\""), HeatPorts(true, false)), ZQ_Free, ZQ_Fixed, ZQ_Free,
       "No", 0},
      {"constant duty, both ports", with(Plain("BENZENE\"TOLUENE\""), HeatPorts(true, true)),
       ZQ_Fixed, ZQ_Fixed, ZQ_Free, "No", 0},
      {"constant temperature",
       Plain("BENZENE\"TOLUENE\"", {{"HEATOPT", KRValue("Constant temperature")}}), ZQ_Free,
       ZQ_Fixed, ZQ_Free, "No", 0},
      {"condensing, power law process",
       Plain("BENZENE\"TOLUENE\"", {{"HEATOPT", KRValue("Condensing")},
                                    {"HTCOPT", KRValue("Power-Law Process")}}),
       ZQ_Free, ZQ_Free, ZQ_Free, "No", 0},
      {"dynamic (case ignored)", Plain("BENZENE\"TOLUENE\"", {{"HEATOPT", KRValue("dynamic")}}),
       ZQ_Free, ZQ_Fixed, ZQ_Initial, "No", 0},
      {"power law medium without LMTD",
       Plain("BENZENE\"TOLUENE\"", {{"HTCOPT", KRValue("Power-Law Medium")}}), ZQ_Fixed,
       ZQ_Fixed, ZQ_Free, "No", 0},
      {"film with LMTD",
       Plain("BENZENE\"TOLUENE\"",
             {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}),
       ZQ_Free, ZQ_Free, ZQ_Free, "No", 0},
      {"evaporating: no duty statement", Plain("BENZENE\"TOLUENE\"", {{"HEATOPT", KRValue("Evaporating")}}),
       ZQ_Fixed, ZQ_Fixed, ZQ_Free, "No", 0},
      {"electrolyte", electrolyte("Vapor-Liquid"), ZQ_Fixed, ZQ_Fixed, ZQ_Free, "Yes", 1},
      {"electrolyte test with liquid only", electrolyte("Liquid-Only"), ZQ_Fixed, ZQ_Fixed,
       ZQ_Free, "Yes", -1},
      {"electrolyte list, three phases", electrolyte("Vapor-Liquid-Liquid"), ZQ_Fixed, ZQ_Fixed,
       ZQ_Free, "No", 2},
      {"free water", Plain("WATER\"TOLUENE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}),
       ZQ_Fixed, ZQ_Fixed, ZQ_Free, "No", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Built b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_THERMOSYPHON& m = *b.model;
    EXPECT_EQ(b.spec("QR"), r.qr);
    EXPECT_EQ(b.spec("UA"), r.ua);
    EXPECT_EQ(b.spec("TMED_OUT"), r.tmedOut);
    EXPECT_STREQ(m.TRUECOMPS.v(), r.truecomps);
    ZQ_INTEGERSET* sets[] = {&m.ZQ_PFLASH2_SET1, &m.ZQ_PEFLASH2_SET1, &m.ZQ_PFLASH3_SET1,
                             &m.ZQ_PFLASH2W_SET1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sets[k]->v().SetSize(), k == r.flash ? 1 : 0) << k;
    const std::string first = r.config.components.substr(0, r.config.components.find('"'));
    EXPECT_DOUBLE_EQ(b.get("ZT(\"" + first + "\")"), 0.5);
  }
  // The electrolyte flash follows the reboiler's phases and chemistry.
  Built e(electrolyte("Vapor-Liquid"));
  ASSERT_TRUE(e.result.ok) << e.result.error;
  EXPECT_STREQ(e.model->CHEMID.v(), "Chemistry.C1");
  EXPECT_STREQ(e.model->PEFLASH2(1).VALIDPHASES.v(), "Vapor-Liquid");
}

// Power-law references come from the current values when the assignments
// run; the user's own values outrank them.
TEST(ThermosyphonAssignments, PowerLawReferences) {
  auto c = Plain("BENZENE\"TOLUENE\"", {{"HTCOPT", KRValue("Power-Law Process")}});
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    for (auto [path, v] : {std::pair{"M.UA", 40.0}, {"M.PUMPIN.F", 50.0}, {"M.MW", 80.0}})
      EXPECT_TRUE(fs.SetValue(path, KRValue(v))) << path;
  };
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_DOUBLE_EQ(b.get("UA_REF"), 40.0);
  EXPECT_DOUBLE_EQ(b.get("FM_REF"), 4000.0);

  auto user = Plain("BENZENE\"TOLUENE\"", {{"HTCOPT", KRValue("Power-Law Process")},
                                          {"HTCBASIS", KRValue("Mole")},
                                          {"UA_REF", KRValue(150.0)},
                                          {"F_REF", KRValue(90.0)}});
  Built u(user);
  ASSERT_TRUE(u.result.ok) << u.result.error;
  EXPECT_DOUBLE_EQ(u.get("UA_REF"), 150.0);
  EXPECT_DOUBLE_EQ(u.get("F_REF"), 90.0);
}

// --- equations ------------------------------------------------------------------------------------
TEST(ThermosyphonEquations, NamesAndCountsPerConfiguration) {
  const model_sheet::NamesAndCounts rows[] = {
      {"THERMOSYPHON_T1_two_phase_duty",
       {"ZQ_Eqn1", "ZQ_Eqn13", "ZQ_Eqn64", "ZQ_Eqn67", "ZQ_Eqn68", "ZQ_Eqn78", "ZQ_Eqn79",
        "ZQ_Eqn95", "ZQ_Eqn99", "ZQ_Eqn100[1]", "ZQ_Eqn101[1]", "ZQ_Eqn102", "ZQ_Eqn121",
        "ZQ_Eqn122[1]", "ZQ_Eqn123[1]"},
       {"ZQ_Eqn14", "ZQ_Eqn65", "ZQ_Eqn69", "ZQ_Eqn80", "ZQ_Eqn120", "HTC_PLH_UA_mass"}, 41, 95},
      {"THERMOSYPHON_T2_electrolyte_temperature_heat_in_power_law_process",
       {"ZQ_Eqn14", "ZQ_Eqn15", "ZQ_Eqn18", "ZQ_Eqn27", "ZQ_Eqn65", "ZQ_Eqn66", "ZQ_Eqn69",
        "ZQ_Eqn70", "ZQ_Eqn103", "ZQ_Eqn104", "ZQ_Eqn105", "ZQ_Eqn120", "HTC_PLH_UA_mass"},
       {"ZQ_Eqn1", "ZQ_Eqn64", "ZQ_Eqn68", "ZQ_Eqn121", "ZQ_Eqn100[1]"}, 47, 119},
      {"THERMOSYPHON_T3_three_phase_lmtd_film_mole",
       {"ZQ_Eqn28", "ZQ_Eqn45", "ZQ_Eqn80", "ZQ_Eqn83[1]", "ZQ_Eqn84", "ZQ_Eqn93", "ZQ_Eqn94",
        "ZQ_Eqn106", "ZQ_Eqn108", "ZQ_Eqn109[1]", "ZQ_Eqn110", "HTC_film_htcp_mole",
        "HTC_film_htcm_mass", "HTC_film_UA_HT"},
       {"ZQ_Eqn1", "ZQ_Eqn46", "ZQ_Eqn67", "ZQ_Eqn120", "ZQ_Eqn121", "HTC_film_UA_HS"}, 55, 166},
      {"THERMOSYPHON_T4_free_water_condensing_transfer_limits",
       {"ZQ_Eqn46", "ZQ_Eqn63", "ZQ_Eqn83[1]", "ZQ_Eqn111", "ZQ_Eqn114", "ZQ_Eqn115",
        "ZQ_Eqn121", "HTC_PLH_UA_mole"},
       {"ZQ_Eqn28", "ZQ_Eqn106"}, 54, 144},
      {"THERMOSYPHON_T5_dynamic_medium", {"ZQ_Eqn116", "ZQ_Eqn117", "ZQ_Eqn118", "ZQ_Eqn119"},
       {"ZQ_Eqn102", "HTC_PLH_UA_mass"}, 42, 106},
      {"THERMOSYPHON_T6_lmtd_power_law_medium", {"ZQ_Eqn109[1]", "HTC_PLH_UA_mass"},
       {"HTC_film_UA_HT"}, 44, 111},
      {"THERMOSYPHON_T7_lmtd_film_mass", {"HTC_film_htcp_mass", "HTC_film_UA_HT"},
       {"HTC_film_htcp_mole"}, 46, 131},
  };
  for (const auto& r : rows) model_sheet::ExpectNamesAndCounts<Built>(r);
}


TEST(ThermosyphonEquations, TreesTheHostReceives) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;  // null: only that it exists
  };
  const char* t1 = "THERMOSYPHON_T1_two_phase_duty";
  const char* t3 = "THERMOSYPHON_T3_three_phase_lmtd_film_mole";
  const Row rows[] = {
      {t1, "ZQ_Eqn67", "19 r-1 LIQOUT.FRAC"},
      {t1, "ZQ_Eqn78", "19 20 20 PUMPIN.H 21 LF LIQOUT.H 21 VF VAPOUT.H H_DIFF"},
      {t1, "ZQ_Eqn95", "19 VAPOUT.P 20 P_DROP PUMPIN.P"},
      {t1, "ZQ_Eqn102", "19 OUT_HS.Q 20 QR IN_HS.Q"},
      {t1, "ZQ_Eqn121", "1 IN_HS.Q"},
      {"THERMOSYPHON_T2_electrolyte_temperature_heat_in_power_law_process", "ZQ_Eqn65",
       "20 PUMPIN.F 21 FT 20 r1 44 GEN(\"BENZENE\") GEN(\"TOLUENE\") 0"},
      {"THERMOSYPHON_T2_electrolyte_temperature_heat_in_power_law_process", "ZQ_Eqn120",
       "1 OUT_HS.Q"},
      {t3, "ZQ_Eqn83[1]", nullptr},
      {t3, "ZQ_Eqn84", "20 LIQOUT.Z(\"WATER\") 19 21 BETA X1(\"WATER\") 21 20 i1 BETA X2(\"WATER\")"},
      {t3, "ZQ_Eqn93", "20 r1 21 RHOL 19 22 BETA RHOL1 22 20 r1 BETA RHOL2"},
      {t3, "ZQ_Eqn108", "20 Q 22 21 21 98 FL_MED EPS HEATCP 20 TMED_IN TMED_OUT UCF18"},
      {t3, "HTC_film_UA_HT",
       "20 22 A_EXCH 19 UA EPS 19 19 22 i1 19 HTC_MED EPS 22 22 D_O D_I 19 HTC_PROC EPS 22 21 21 "
       "UCF15 D_O 37 22 D_O D_I 21 i2 KW"},
      {"THERMOSYPHON_T4_free_water_condensing_transfer_limits", "ZQ_Eqn114", "20 Q 99 QHT QL"},
      {"THERMOSYPHON_T5_dynamic_medium", "ZQ_Eqn118",
       "19 22 21 21 MASS_MED HEATCP 21 der(M.TMED_OUT) 22 i3600 TIMESCALER UCF18 20 Q 22 21 "
       "21 FL_MED HEATCP 20 TMED_IN TMED_OUT UCF18"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Built b(Case(r.config));
    b.names();
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    if (r.tree) {
      EXPECT_EQ(Tree(*e), r.tree);
    }
  }
}

// --- solved cases ---------------------------------------------------------------------------------
const double kP = 1.01325;  // bar

// Pure water: saturation temperature at kP and the two phases' enthalpies
// and entropies there.
struct PureWater {
  std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("WATER")};
  ferrant::PropertyPackage pkg{data};
  std::vector<double> pure = {1.0};
  double ts = property_test::Root([&](double t) { return pkg.KValues(t, kP, pure)[0].v - 1.0; },
                                  50.0, 150.0);
  double hl = pkg.LiquidEnthalpy(ts, pure).v, hv = pkg.VapourEnthalpy(ts, pure).v;
  double lambda = hv - hl;
  double sl = pkg.LiquidEntropy(ts, pure).v, sv = pkg.VapourEntropy(ts, kP, pure).v;
};

// A reboiler on its own, fed saturated liquid water at kP; V and VL fixed.
struct Solved : Built {
  Solved(const model_sheet::Options& options, const Values& fixed, double f = 100.0)
      : Solved(Plain("WATER\"", options), f, fixed) {}
  // Any configuration (start() assumes pure water); `flash` is the flash
  // sub-model the configuration builds.
  Solved(const conformance::Config& c, double f, const Values& fixed,
         std::string flash = "PFLASH2(1).")
      : Built(c), f(f), flash(std::move(flash)) {
    EXPECT_TRUE(result.ok) << result.error;
    for (const auto& [path, v] :
         Join({{{"PUMPIN.F", f}, {"PUMPIN.P", kP}, {"PUMPIN.T", w.ts}, {"PUMPIN.H", w.hl},
                {"PUMPIN.Z(\"WATER\")", 1.0}, {"V", 1.0}, {"VL", 0.5}},
               fixed}))
      fix(path, v);
  }
  void fix(const std::string& path, double v) {
    EXPECT_TRUE(fs.SetSpec("M." + path, ZQ_Fixed)) << fs.Error();
    set(path, v);
  }
  // One component: the flash is flat in its vapour fraction away from the
  // answer, so the start lies near it, the flash's own state included.
  void start(double q) {
    const double vf = q / (f * w.lambda), rhoV = kP / (0.0831446 * (w.ts + 273.15)), rhoL = 53.0;
    for (const std::string& p : {std::string("T"), flash + "T", std::string("LIQOUT.T"),
                                 std::string("VAPOUT.T")})
      set(p, w.ts);
    for (const std::string& p : {std::string("P"), flash + "P", std::string("LIQOUT.P"),
                                 std::string("VAPOUT.P")})
      set(p, kP);
    for (const std::string& p : {std::string("VF"), flash + "VF", flash + "VFW"}) set(p, vf);
    for (const std::string& p : {std::string("LF"), flash + "LF"}) set(p, 1.0 - vf);
    for (const std::string& p : {std::string("HL"), flash + "HL", std::string("LIQOUT.H")})
      set(p, w.hl);
    for (const std::string& p : {std::string("HV"), flash + "HV", std::string("VAPOUT.H")})
      set(p, w.hv);
    for (const char* p : {"Q", "QRT"}) set(p, q);
    set(flash + "H", w.hl + q / f);
    set(flash + "K(\"WATER\")", 1.0);
    set(flash + "S", w.sv * vf + w.sl * (1.0 - vf));
    set("H_DIFF", q / f);
    set("LIQOUT.F", f * (1.0 - vf));
    set("VAPOUT.F", f * vf);
    set("RHOV", rhoV);
    set("RHOL", rhoL);
    set("LIQOUT.V", 1.0 / rhoL);
    set("VAPOUT.V", 1.0 / rhoV);
  }
  bool solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok;
  }
  // The boiling state every heat option leaves: isothermal, duty per mole
  // of feed split by the latent heat.
  void expectBoiling() {
    const double q = get("Q");
    EXPECT_NEAR(get("T"), w.ts, 1e-6);
    EXPECT_NEAR(get("VF"), q / (f * w.lambda), 1e-9);
    EXPECT_NEAR(get("H_DIFF"), q / f, 1e-12);
    EXPECT_DOUBLE_EQ(get("LIQOUT.T"), get("VAPOUT.T"));
    EXPECT_NEAR(get("VAPOUT.F"), f * get("VF"), 1e-9);
  }
  PureWater w;
  double f;
  std::string flash = "PFLASH2(1).";
};

TEST(ThermosyphonSolved, ConstantDutyBoilsPureWater) {
  PureWater w;
  const double f = 100.0, qr = 0.4 * f * w.lambda;
  Solved s({}, {{"QR", qr}}, f);
  s.start(0.3 * f * w.lambda);
  ASSERT_TRUE(s.solve());
  s.expectBoiling();
  EXPECT_NEAR(s.get("VF"), 0.4, 1e-9);
  EXPECT_NEAR(s.get("Q"), qr, 1e-12 * qr);
  EXPECT_NEAR(s.get("P"), kP, 1e-12);
  EXPECT_DOUBLE_EQ(s.get("P_DROP"), 0.0);
  EXPECT_NEAR(s.get("OUT_HS.Q"), -qr, 1e-12 * qr);
}

// True components on a chemistry that generates nothing: the electrolyte
// flash leaves the plain case's state.
TEST(ThermosyphonSolved, ElectrolyteWithoutGenerationIsThePlainState) {
  PureWater w;
  const double f = 100.0, qr = 0.4 * f * w.lambda;
  Solved plain({}, {{"QR", qr}}, f);
  plain.start(0.3 * f * w.lambda);
  ASSERT_TRUE(plain.solve());
  conformance::Config c = Plain("WATER\"");
  c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) AddChemistry(fs, "Chemistry.C1");
  };
  Solved s(c, f, {{"QR", qr}}, "PEFLASH2(1).");
  s.start(0.3 * f * w.lambda);
  s.set("FT", f);
  s.set("ZT(\"WATER\")", 1.0);
  ASSERT_TRUE(s.solve());
  EXPECT_DOUBLE_EQ(s.get("GEN(\"WATER\")"), 0.0);
  EXPECT_NEAR(s.get("FT"), f, 1e-9 * f);
  EXPECT_NEAR(s.get("VF"), 0.4, 1e-9);
  for (const char* p : {"T", "VF", "Q", "H_DIFF", "LIQOUT.F", "VAPOUT.F", "LIQOUT.H", "VAPOUT.H",
                        "LIQOUT.T", "VAPOUT.T", "LIQOUT.V", "VAPOUT.V"})
    EXPECT_NEAR(s.get(p), plain.get(p), 1e-9 * (1.0 + std::abs(plain.get(p)))) << p;
}

// Water-toluene with free water: while both liquids remain the binary
// boils at one temperature, where the water's vapour pressure and
// toluene's partial pressure over liquid 1 (liquid 1 saturated with water,
// gamma_w x_w = 1) add up to P.  The duty only moves the split along the
// lever rule.  The hand state at a first duty is where Newton starts;
// the same solve at a second duty from the first's answer then stays on
// the three-phase line.
struct Heteroazeotrope {
  std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent("WATER"),
                                                    ferrant::FindComponent("TOLUENE")};
  ferrant::PropertyPackage pkg{data, ferrant::LiquidModel::kNrtl};
  // Liquid 1 at T: the water's solubility, gamma_w(T, x) x = 1.
  std::vector<double> liquid1(double t) const {
    const double xw = property_test::Root(
        [&](double x) {
          const std::vector<double> l = {x, 1.0 - x};
          return pkg.ActivityCoefficients(t, l)[0].v * x - 1.0;
        },
        1e-8, 0.05);
    return {xw, 1.0 - xw};
  }
  // The vapour over liquid 1: y_w = Psat_w/P, y_t = K_t x_t.
  std::vector<double> vapour(double t) const {
    const std::vector<double> x = liquid1(t);
    const std::vector<ferrant::Deriv> k = pkg.KValues(t, kP, x);
    return {property_test::Psat("WATER", t) / kP, k[1].v * x[1]};
  }
  double t = property_test::Root(
      [&](double tc) {
        const std::vector<double> y = vapour(tc);
        return y[0] + y[1] - 1.0;
      },
      60.0, 99.0);
  std::vector<double> x1 = liquid1(t), y = vapour(t), water = {1.0, 0.0};
  double hl1 = pkg.LiquidEnthalpy(t, x1).v, hl2 = pkg.LiquidEnthalpy(t, water).v,
         hv = pkg.VapourEnthalpy(t, y).v;
  // The split of feed z (water fraction) at a duty per mole of feed dh
  // above the feed's saturated two-liquid enthalpy: LF2 and VF from the
  // water and energy balances, LF1 the rest.
  struct Split {
    double vf, lf1, lf2;
  };
  Split split(double zw, double dh) const {
    // Both liquids, no vapour: LF2 = (zw - x1w) / (1 - x1w).
    // With vapour: water   (1 - vf - lf2) x1w + lf2 + vf yw = zw,
    //              energy  (1 - vf - lf2) hl1 + lf2 hl2 + vf hv = h0 + dh.
    const double a11 = y[0] - x1[0], a12 = 1.0 - x1[0], b1 = zw - x1[0];
    const double a21 = hv - hl1, a22 = hl2 - hl1, b2 = feedEnthalpy(zw) - hl1 + dh;
    const double det = a11 * a22 - a12 * a21;
    const double vf = (b1 * a22 - a12 * b2) / det, lf2 = (a11 * b2 - a21 * b1) / det;
    return {vf, 1.0 - vf - lf2, lf2};
  }
  double feedEnthalpy(double zw) const {
    const double lf2 = (zw - x1[0]) / (1.0 - x1[0]);
    return (1.0 - lf2) * hl1 + lf2 * hl2;
  }
};

TEST(ThermosyphonSolved, FreeWaterBoilsAtTheHeteroazeotrope) {
  const Heteroazeotrope h;
  const double f = 100.0, zw = 0.5;
  // Duties that leave both liquids: a third and two thirds of the way to
  // the duty where one liquid runs out.
  const double dhMax = [&] {
    double lo = 0.0, hi = 1.0;  // GJ/kmol, far past boiling off
    for (int i = 0; i < 200; ++i) {
      const Heteroazeotrope::Split s = h.split(zw, 0.5 * (lo + hi));
      (s.lf1 > 0.0 && s.lf2 > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    }
    return lo;
  }();
  const std::string fl = "PFLASH2W(1).";
  const std::vector<std::string> comps = {"WATER", "TOLUENE"};
  auto of = [](const std::string& a, const std::string& c) { return a + "(\"" + c + "\")"; };
  conformance::Config c =
      Plain("WATER\"TOLUENE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}});
  const double dh0 = dhMax / 3.0;
  Solved s(c, f,
           {{"QR", f * dh0}, {"PUMPIN.T", h.t}, {"PUMPIN.H", h.feedEnthalpy(zw)},
            {"PUMPIN.Z(\"WATER\")", zw}, {"PUMPIN.Z(\"TOLUENE\")", 1.0 - zw}},
           fl);
  // The hand state at the first duty.
  const Heteroazeotrope::Split s0 = h.split(zw, dh0);
  for (const std::string& p : {std::string("T"), fl + "T", std::string("LIQOUT.T"),
                               std::string("VAPOUT.T")})
    s.set(p, h.t);
  for (const std::string& p : {std::string("P"), fl + "P", std::string("LIQOUT.P"),
                               std::string("VAPOUT.P")})
    s.set(p, kP);
  for (const std::string& p : {std::string("VF"), fl + "VF", fl + "VFW"}) s.set(p, s0.vf);
  for (const std::string& p : {std::string("LF2"), fl + "LF2", fl + "LFW"}) s.set(p, s0.lf2);
  for (const std::string& p : {std::string("LF1"), fl + "LF1"}) s.set(p, s0.lf1);
  s.set("LF", s0.lf1 + s0.lf2);
  s.set("BETA", s0.lf1 / (s0.lf1 + s0.lf2));
  const std::vector<ferrant::Deriv> gamma = h.pkg.ActivityCoefficients(h.t, h.x1);
  const std::vector<ferrant::Deriv> k = h.pkg.KValues(h.t, kP, h.x1);
  for (size_t i = 0; i < 2; ++i) {
    for (const std::string& p : {std::string(""), fl}) {
      s.set(of(p + "X1", comps[i]), h.x1[i]);
      s.set(of(p + "X2", comps[i]), h.water[i]);
      s.set(of(p + "Y", comps[i]), h.y[i]);
    }
    s.set(of(fl + "K", comps[i]), k[i].v);
    s.set(of(fl + "KID", comps[i]), k[i].v / gamma[i].v);
    s.set(of(fl + "GAMMA1", comps[i]), gamma[i].v);
    s.set(of("VAPOUT.Z", comps[i]), h.y[i]);
    s.set(of("LIQOUT.Z", comps[i]),
          (s0.lf1 * h.x1[i] + s0.lf2 * h.water[i]) / (s0.lf1 + s0.lf2));
  }
  for (const std::string& p : {std::string("HL1"), fl + "HL1"}) s.set(p, h.hl1);
  for (const std::string& p : {std::string("HL2"), fl + "HL2"}) s.set(p, h.hl2);
  for (const std::string& p : {std::string("HV"), fl + "HV", std::string("VAPOUT.H")})
    s.set(p, h.hv);
  s.set("LIQOUT.H", (s0.lf1 * h.hl1 + s0.lf2 * h.hl2) / (s0.lf1 + s0.lf2));
  s.set(fl + "H", h.feedEnthalpy(zw) + dh0);
  for (const char* p : {"Q", "QRT"}) s.set(p, f * dh0);
  s.set("H_DIFF", dh0);
  s.set("LIQOUT.F", f * (1.0 - s0.vf));
  s.set("VAPOUT.F", f * s0.vf);

  for (const double dh : {dh0, 2.0 * dh0}) {
    SCOPED_TRACE(dh / dhMax);
    s.fix("QR", f * dh);
    ASSERT_TRUE(s.solve());
    const Heteroazeotrope::Split e = h.split(zw, dh);
    EXPECT_NEAR(s.get("T"), h.t, 1e-6);
    EXPECT_NEAR(s.get("VF"), e.vf, 1e-6);
    EXPECT_NEAR(s.get("LF2"), e.lf2, 1e-6);
    EXPECT_NEAR(s.get("LF1"), e.lf1, 1e-6);
    EXPECT_NEAR(s.get("VAPOUT.F"), f * e.vf, 1e-4);
    EXPECT_NEAR(s.get(of("X1", "WATER")), h.x1[0], 1e-8);
    EXPECT_NEAR(s.get(of("Y", "WATER")), h.y[0], 1e-8);
    EXPECT_NEAR(s.get("Q"), f * dh, 1e-9 * f * dh);
    EXPECT_NEAR(s.get("H_DIFF"), dh, 1e-12 * dh);
    EXPECT_DOUBLE_EQ(s.get("LIQOUT.T"), s.get("VAPOUT.T"));
  }
}

// While the duty fades near T_MAX the process receives Q, the heat ports
// carry QR: heat is then not conserved between them.
TEST(ThermosyphonSolved, DutyNearTMaxReceivesLessThanThePortsCarry) {
  PureWater w;
  const double f = 100.0, qr = 0.4 * f * w.lambda, tMax = w.ts + 2.0, band = 5.0;
  Solved s({}, {{"QR", qr}}, f);
  ASSERT_TRUE(s.fs.SetValue("T_MAX", KRValue(tMax))) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetValue("DELTA_T", KRValue(band))) << s.fs.Error();
  s.start(0.1 * f * w.lambda);
  ASSERT_TRUE(s.solve());
  const double x = (tMax - w.ts) / band;
  s.expectBoiling();
  EXPECT_NEAR(s.get("Q"), qr * x * x * (3.0 - 2.0 * x), 1e-9 * qr);
  EXPECT_LT(s.get("Q"), qr);
  EXPECT_NEAR(s.get("OUT_HS.Q"), -qr, 1e-12 * qr);
}

// A condensing medium: the smaller of what the area passes and what the
// medium's flow gives up.
TEST(ThermosyphonSolved, CondensingMediumTakesTheSmallerDuty) {
  PureWater w;
  const double f = 100.0, tMed = w.ts + 30.0, lambdaMed = 2.0;
  const double ua = 0.3 * f * w.lambda / (0.0036 * 30.0);  // QHT = 0.3 F lambda
  struct Row {
    double share;  // QL / (F lambda)
    bool byMedium;
  } rows[] = {{0.2, true}, {0.5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.share);
    const double flow = r.share * f * w.lambda / (lambdaMed * 0.001);
    Solved s({{"HEATOPT", KRValue("Condensing")}},
             {{"TMED", tMed}, {"UA", ua}, {"FL_MED", flow}, {"LAMBDA_HEAT", lambdaMed}}, f);
    s.start(0.25 * f * w.lambda);
    ASSERT_TRUE(s.solve());
    s.expectBoiling();
    const double qht = ua * 0.0036 * (tMed - w.ts), ql = flow * lambdaMed * 0.001;
    EXPECT_NEAR(s.get("QHT"), qht, 1e-9 * qht);
    EXPECT_NEAR(s.get("QL"), ql, 1e-12 * ql);
    EXPECT_NEAR(s.get("Q"), std::min(qht, ql), 1e-9 * qht);
    EXPECT_EQ(ql < qht, r.byMedium);
    EXPECT_DOUBLE_EQ(s.get("QR"), s.get("Q"));
  }
}

// A sensible medium by the log-mean difference: against an isothermal
// process side the medium approaches T exponentially along the exchanger.
TEST(ThermosyphonSolved, LmtdAgainstABoilingProcess) {
  PureWater w;
  const double f = 100.0, tIn = w.ts + 50.0, cp = 4.2;
  const double flow = 0.5 * f * w.lambda * 1e6 / (cp * 50.0);  // at most half F lambda
  const double ua = flow * cp / 3600.0;
  Solved s({{"HEATOPT", KRValue("LMTD")}},
           {{"TMED_IN", tIn}, {"FL_MED", flow}, {"HEATCP", cp}, {"UA", ua}}, f);
  const double tOut = tIn - (tIn - w.ts) * (1.0 - std::exp(-3600.0 * ua / (flow * cp)));
  const double q = flow * cp * (tIn - tOut) / 1e6;
  s.start(q * 0.9);
  s.set("TMED_OUT", tOut + 1.0);
  s.set("LMTD", ((tIn - w.ts) - (tOut - w.ts)) / std::log((tIn - w.ts) / (tOut - w.ts)));
  ASSERT_TRUE(s.solve());
  s.expectBoiling();
  EXPECT_NEAR(s.get("TMED_OUT"), tOut, 1e-6);
  EXPECT_NEAR(s.get("Q"), q, 1e-8 * q);
  EXPECT_NEAR(s.get("Q"), ua * 0.0036 * s.get("LMTD"), 1e-9 * q);
}

// The medium's holdup under fixed-step backward Euler: each step is the
// exact discrete relaxation towards T_inf.
TEST(ThermosyphonSolved, DynamicMediumRelaxesStepByStep) {
  PureWater w;
  const double f = 100.0, tIn = w.ts + 50.0, cp = 4.2;
  const double flow = 0.5 * f * w.lambda * 1e6 / (cp * 50.0), ua = flow * cp / 3600.0;
  const double rate = 10.0;  // lambda, per model time unit (hours)
  const double mass = (flow * cp + 3600.0 * ua) / (cp * 3600.0 / 3600.0 * rate);
  Solved s({{"HEATOPT", KRValue("Dynamic")}},
           {{"TMED_IN", tIn}, {"FL_MED", flow}, {"HEATCP", cp}, {"UA", ua}, {"MASS_MED", mass}},
           f);
  const double t0 = w.ts + 40.0;
  s.set("TMED_OUT", t0);
  s.start(ua * 0.0036 * (t0 - w.ts));
  zek::IntegrationOptions o;
  o.method = zek::IntegrationOptions::Method::FixedEuler;
  o.step = 0.02;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Record("M.TMED_OUT"));
  ASSERT_TRUE(run.IntegrateTo(0.06)) << run.Report().message;
  const double tInf = (flow * cp * tIn + 3600.0 * ua * w.ts) / (flow * cp + 3600.0 * ua);
  const auto& series = run.Series(0);
  ASSERT_EQ(series.size(), 4u);
  double expected = t0;
  for (size_t n = 1; n < series.size(); ++n) {
    expected = (expected + o.step * rate * tInf) / (1.0 + o.step * rate);
    EXPECT_NEAR(series[n], expected, 1e-7) << n;
  }
  s.expectBoiling();
}

// Heat integration: the condenser's outgoing heat stream is the
// reboiler's duty.  Both sides boil or condense pure water at kP.
TEST(ThermosyphonSolved, HeatFromACondenser) {
  PureWater w;
  const double fc = 50.0, f = 100.0, eps = 1e-5;
  const double qc = -0.6 * fc * w.lambda;  // the condenser's duty, liquid fraction 0.6
  conformance::Config c = Plain("WATER\"");
  c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (built) return;
    ASSERT_NE(fs.AddModel("CONDENSER", "C"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.Connect("C.OUT_HS", "M.IN_HS")) << fs.Error();
  };
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.spec("QR"), ZQ_Free);
  auto at = [&](const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(b.fs.Find(path));
    EXPECT_NE(q, nullptr) << path;
    return q;
  };
  auto set = [&](const std::string& path, double v) {
    if (auto* q = at(path)) q->SetValue(v);
  };
  auto fix = [&](const std::string& path, double v) {
    EXPECT_TRUE(b.fs.SetSpec(path, ZQ_Fixed)) << b.fs.Error();
    set(path, v);
  };
  for (auto [path, v] : Values{{"M.PUMPIN.F", f}, {"M.PUMPIN.P", kP}, {"M.PUMPIN.T", w.ts},
                               {"M.PUMPIN.H", w.hl}, {"M.PUMPIN.Z(\"WATER\")", 1.0}, {"M.V", 1.0},
                               {"M.VL", 0.5}, {"C.VAPIN.F", fc}, {"C.VAPIN.P", kP},
                               {"C.VAPIN.T", w.ts}, {"C.VAPIN.H", w.hv},
                               {"C.VAPIN.Z(\"WATER\")", 1.0}, {"C.P_DIFF", 0.0}, {"C.QR", qc}})
    fix(path, v);
  // Starts near the answer on both sides (one component: flat flashes).
  const double vf = -qc / (f * w.lambda), lc = -qc / ((fc + eps) * w.lambda);
  const double rhoV = kP / (0.0831446 * (w.ts + 273.15)), rhoL = 53.0;
  for (const char* m : {"M.", "C."}) {
    const std::string p = m;
    const double v = p == "M." ? vf : 1.0 - lc;
    for (const char* n : {"T", "PFLASH2(1).T", "LIQOUT.T"}) set(p + n, w.ts);
    for (const char* n : {"P", "PFLASH2(1).P", "LIQOUT.P"}) set(p + n, kP);
    for (const char* n : {"VF", "PFLASH2(1).VF", "PFLASH2(1).VFW"}) set(p + n, v);
    for (const char* n : {"LF", "PFLASH2(1).LF"}) set(p + n, 1.0 - v);
    for (const char* n : {"HL", "PFLASH2(1).HL"}) set(p + n, w.hl);
    for (const char* n : {"HV", "PFLASH2(1).HV"}) set(p + n, w.hv);
    set(p + "PFLASH2(1).K(\"WATER\")", 1.0);
    set(p + "PFLASH2(1).S", w.sv * v + w.sl * (1.0 - v));
    set(p + "RHOV", rhoV);
    set(p + "RHOL", rhoL);
  }
  for (const char* n : {"M.Q", "M.QRT", "M.QR", "M.IN_HS.Q", "C.OUT_HS.Q"}) set(n, -qc);
  for (auto [n, v] : Values{{"M.VAPOUT.T", w.ts}, {"M.VAPOUT.P", kP}, {"M.LIQOUT.H", w.hl},
                            {"M.VAPOUT.H", w.hv}, {"M.PFLASH2(1).H", w.hl - qc / f},
                            {"M.H_DIFF", -qc / f}, {"M.LIQOUT.F", f * (1.0 - vf)},
                            {"M.VAPOUT.F", f * vf}, {"M.LIQOUT.V", 1.0 / rhoL},
                            {"M.VAPOUT.V", 1.0 / rhoV}, {"C.Q", qc},
                            {"C.LIQOUT.H", w.hv + qc / (fc + eps)},
                            {"C.PFLASH2(1).H", w.hv + qc / (fc + eps)},
                            {"C.RHO", 1.0 / ((1.0 - lc) / rhoV + lc / rhoL)},
                            {"C.LIQOUT.V", (1.0 - lc) / rhoV + lc / rhoL}})
    set(n, v);
  zek::SolveResult r = zek::SolveSteadyState(b.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(b.get("QR"), -at("C.QR")->Value(), 1e-12 * -qc);
  EXPECT_NEAR(b.get("VF"), -qc / (f * w.lambda), 1e-9);
  EXPECT_NEAR(b.get("T"), w.ts, 1e-6);
  EXPECT_DOUBLE_EQ(b.get("OUT_HS.Q"), 0.0);
}

// --- bad input ----------------------------------------------------------------------------------
// Valid options that leave the system without some equation: the assembly
// refuses it and names what is left over.
TEST(ThermosyphonBadInput, NonSquareCombinationsAreNamed) {
  struct Row {
    const char* name;
    conformance::Config config;
    bool fixVolumes;
    std::vector<std::string> named;  // the variables the assembly names, in its order
  };
  conformance::Config liquidOnly = Plain("BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Liquid-Only")}});
  liquidOnly.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  liquidOnly.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
    if (!built) AddChemistry(fs, "Chemistry.C1");
  };
  const Row rows[] = {
      {"volumes left free under constant duty", Plain("BENZENE\"TOLUENE\""), false, {"M.VL", "M.V"}},
      // Without a flash the outlets' flows, the vapour's temperature and
      // the generation lack equations; the assembly names the four it
      // could not match.
      {"liquid only: no flash", liquidOnly, true,
       {"M.GEN(\"TOLUENE\")", "M.VAPOUT.F", "M.LIQOUT.F", "M.VAPOUT.T"}},
      {"evaporating: no duty equation",
       Plain("BENZENE\"TOLUENE\"", {{"HEATOPT", KRValue("Evaporating")}}), true, {"M.Q"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Built b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    // The electrolyte test admits "Liquid-Only"; no flash set does.
    if (&r == &rows[1]) { EXPECT_STREQ(b.model->TRUECOMPS.v(), "Yes"); }
    for (const char* p : {"PUMPIN.F", "PUMPIN.P", "PUMPIN.T", "PUMPIN.H", "PUMPIN.Z(\"BENZENE\")",
                          "PUMPIN.Z(\"TOLUENE\")"})
      EXPECT_TRUE(b.fs.SetSpec(std::string("M.") + p, ZQ_Fixed)) << p;
    // The draw's enthalpy the package's for its liquid at its temperature
    // and composition: its default 0 is below any state of benzene and
    // toluene.
    const ferrant::PropertyPackage pkg{property_test::Components({"BENZENE", "TOLUENE"})};
    b.set("PUMPIN.H", pkg.LiquidEnthalpy(b.get("PUMPIN.T"), std::vector<double>{b.get("PUMPIN.Z(\"BENZENE\")"),
                                                                               b.get("PUMPIN.Z(\"TOLUENE\")")})
                          .v);
    if (r.fixVolumes) {
      for (const char* p : {"M.V", "M.VL"}) EXPECT_TRUE(b.fs.SetSpec(p, ZQ_Fixed)) << p;
    }
    zek::Assembly a(b.fs);
    EXPECT_FALSE(a.Assemble());
    // The message lists the variables left over, one a line after its colon.
    const std::string& message = a.Error();
    const size_t colon = message.find("without an equation:");
    ASSERT_NE(colon, std::string::npos) << message;
    // The list ends where the next part of the message (the blocks) begins.
    const size_t from = colon + std::string("without an equation:").size();
    std::vector<std::string> named;
    std::istringstream lines(message.substr(from, message.find("; ", from) - from));
    for (std::string line; std::getline(lines, line);) {
      line.erase(0, line.find_first_not_of(' '));
      if (!line.empty()) named.push_back(line);
    }
    EXPECT_EQ(named, r.named) << message;
  }
}

}  // namespace

namespace {

// The reboiler alone from its defaults: benzene and toluene liquid at
// 100 C and 1.2 bar, 100 kmol/h, a duty of 1 GJ/h.  Its walk shoots the
// pressure on the drop's statement and the temperature on the energy
// balance (the duty's ramp reads T), the rest in the equations' order.
// By hand: T where the package's equilibrium enthalpy at P and z is the
// inlet's plus QR / F; the outflows the package's split there.  (The
// reboiler had no walk: its state, a column's boilup with it, began at
// the types' defaults.)
TEST(ThermosyphonSolved, TheWalkBoilsTheFeedAtItsDuty) {
  const std::vector<double> z = {0.4, 0.6};
  const double f = 100.0, p = 1.2, qr = 1.0;
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double hIn = pkg.LiquidEnthalpy(100.0, z).v;
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(s.Add("THERMOSYPHON", "M", "BENZENE\"TOLUENE\""));
  for (const char* port : {"M.PUMPIN", "M.VAPOUT", "M.LIQOUT"}) ASSERT_TRUE(s.fs.ConnectStub(port)) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Build());
  for (const auto& [path, v] : std::vector<std::pair<std::string, double>>{
           {"PUMPIN.F", f}, {"PUMPIN.P", p}, {"PUMPIN.H", hIn}, {"PUMPIN.Z(\"BENZENE\")", z[0]},
           {"PUMPIN.Z(\"TOLUENE\")", z[1]}, {"QR", qr}, {"V", 1.0}, {"VL", 0.5}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, v));
  zek::Assembly a(s.fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  ASSERT_TRUE(a.Precall()) << a.Error();
  zek::RunStartWalk(s.fs);
  const double h = hIn + qr / f;
  const double t = property_test::Root([&](double tc) { return pkg.EquilibriumEnthalpy(tc, p, z) - h; }, 50, 200);
  const double beta = pkg.RachfordRice(t, p, z).beta;
  EXPECT_NEAR(s.Get("T"), t, 1e-6);
  EXPECT_NEAR(s.Get("VAPOUT.F"), f * beta, 1e-6 * f);
  EXPECT_NEAR(s.Get("LIQOUT.F"), f * (1 - beta), 1e-6 * f);
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(s.Get("T"), t, 1e-6);
  EXPECT_NEAR(s.Get("VAPOUT.F"), f * beta, 1e-6 * f);
}

// A given value changed between two output times of the reboiler's run
// with its dynamic medium (fixed steps of 0.02 h, to 0.04 h), or by the
// schedule, one row per bad kind, is refused by its path before any step:
// a negative or an undefined feed, a feed at 0 bar or at 0 K, the medium
// entering at 0 K or at a negative flow, no volume.  The feed comes by its
// enthalpy, and no equation of the run reads the feed's given temperature
// or the volume (the schedule refuses to step them), which are weighed
// between the calls and at the start all the same.  The same kinds as the
// end of a ramp of the schedule are refused where the ramp begins, by
// fixed steps and by variable ones.
using changed_value::Change;
class ThermosyphonChange : public ::testing::TestWithParam<Change> {
 protected:
  // `check(fs, run, options, stayed)` on the dynamic medium's run to
  // 0.04 h under `o`, `stayed` checking that the medium is as it was then.
  template <class Check>
  void FromTheMediumRun(const zek::IntegrationOptions& o, Check check) {
    PureWater w;
    const double f = 100.0, tIn = w.ts + 50.0, cp = 4.2;
    const double flow = 0.5 * f * w.lambda * 1e6 / (cp * 50.0), ua = flow * cp / 3600.0;
    Solved s({{"HEATOPT", KRValue("Dynamic")}},
             {{"TMED_IN", tIn}, {"FL_MED", flow}, {"HEATCP", cp}, {"UA", ua}, {"MASS_MED", 1.0}}, f);
    const double t0 = w.ts + 40.0;
    s.set("TMED_OUT", t0);
    s.start(ua * 0.0036 * (t0 - w.ts));
    zek::Integrator run(s.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.04)) << run.Report().Summary();
    const double medium = s.get("TMED_OUT");
    ASSERT_NO_FATAL_FAILURE(check(s.fs, run, o, [&] { EXPECT_EQ(s.get("TMED_OUT"), medium); }));
  }
  static zek::IntegrationOptions FixedSteps() {
    zek::IntegrationOptions o;
    o.method = zek::IntegrationOptions::Method::FixedEuler;
    o.step = 0.02;
    return o;
  }
};
TEST_P(ThermosyphonChange, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  FromTheMediumRun(FixedSteps(), [&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions& o,
                                     const std::function<void()>& stayed) {
    changed_value::ExpectRefusedBeforeAnyStep(fs, run, o, "M." + c.path, c.value, 0.08, c.unread, stayed);
  });
}
TEST_P(ThermosyphonChange, RampedToIsRefusedWhereTheRampBegins) {
  const Change& c = GetParam();
  for (const zek::IntegrationOptions& o : {FixedSteps(), zek::IntegrationOptions{}})
    FromTheMediumRun(o, [&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions&,
                            const std::function<void()>&) {
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(fs, run, "M." + c.path, c.value, 0.12, c.unread);
    });
}
INSTANTIATE_TEST_SUITE_P(Kinds, ThermosyphonChange,
                         ::testing::Values(Change{"negative_feed", "PUMPIN.F", -100.0},
                                           Change{"undefined_feed", "PUMPIN.F", NAN},
                                           Change{"no_pressure", "PUMPIN.P", 0.0},
                                           Change{"feed_at_0_K", "PUMPIN.T", -273.15, true},
                                           Change{"medium_at_0_K", "TMED_IN", -273.15},
                                           Change{"negative_medium_flow", "FL_MED", -1.0},
                                           Change{"no_volume", "V", 0.0, true}),
                         changed_value::NameOf);

// The time scales changed between two output times of the same run, to 0,
// -1 and -100: the reboiler's own, which the medium's accumulation is
// divided by, and the flowsheet's, which no row reads (the models' own
// start from it).  Each is refused by path before any step, and by a
// fresh run's start; the schedule steps variables only.
class ThermosyphonTimeScale : public ThermosyphonChange {};
TEST_P(ThermosyphonTimeScale, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  FromTheMediumRun(FixedSteps(), [&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions& o,
                                     const std::function<void()>& stayed) {
    changed_value::ExpectRefusedBeforeAnyStep(fs, run, o, c.path, c.value, 0.08, c.unread, stayed);
  });
}
INSTANTIATE_TEST_SUITE_P(Kinds, ThermosyphonTimeScale,
                         ::testing::Values(Change{"own_at_0", "M.TIMESCALER", 0.0},
                                           Change{"own_at_minus_1", "M.TIMESCALER", -1.0},
                                           Change{"own_at_minus_100", "M.TIMESCALER", -100.0},
                                           Change{"global_at_0", "GLOBALTIMESCALER", 0.0, true},
                                           Change{"global_at_minus_1", "GLOBALTIMESCALER", -1.0, true}),
                         changed_value::NameOf);

// Every given value the dynamic medium's run weighs, changed between two
// calls to each kind it cannot be, is refused by path before any step, as a
// start refuses it (run_given_sweep.h).
class ThermosyphonGivenSweep : public ThermosyphonChange {};
TEST_F(ThermosyphonGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  FromTheMediumRun(FixedSteps(), [&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions&,
                                  const std::function<void()>&) {
    run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(fs, run, 0.08);
  });
}

}  // namespace
