// The exchanger dynamic volume: its structure and assignments, its
// equations in every configuration that changes them, the calls the host
// receives, values at known points, a steady state and integrations
// checked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boundary/helpers.h"
#include "models/exchangers/dynvol/exchardynvol.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/models/input_list.h"
#include "tests/models/exchangers/support/sub_model_points.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/feed_cuts.h"
#include "tests/support/feed_enthalpy_rows.h"
#include "tests/support/trace_flash.h"
#include "tests/support/model_sheet.h"
#include "tests/support/ramped_bad_value.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

extern "C" {
extern int _CompatibilityEXCHARDYNVOL;
extern int _JacDataEXCHARDYNVOL;
int* EXCHARDYNVOLPropertyInfo();
ZQ_ModelType* EXCHARDYNVOLFactory();
}

namespace {

using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Options;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;
using property_test::Of;
struct Built : model_sheet::Built<ZQ_EXCHARDYNVOL> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_EXCHARDYNVOL>(c, "EXCHARDYNVOL") {}
};

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kBTX = "BENZENE\"TOLUENE\"WATER\"";
const char* const kWB = "WATER\"BENZENE\"";

// The volume's own point, every variable away from the ties; the inlet
// and outlet flows given per case; compositions over `names`.
Values Point(double in, double out, const std::vector<const char*>& names) {
  Values v = {{"IN_F_F", in},     {"OUT_P_F", out},    {"F_OUTR", out + 0.5}, {"OUT_WD_F", 3.0},
              {"FL_OUT", 6.0},    {"FL1_OUT", 5.0},    {"FL2_OUT", 2.0},      {"FV_OUT", 4.0},
              {"FVL1_OUT", 9.0},  {"IN_F_P", 1.2},     {"P", 1.1},            {"OUT_P_P", 1.0},
              {"OUT_WD_P", 1.02}, {"T", 95.0},         {"OUT_P_T", 96.0},     {"OUT_WD_T", 97.0},
              {"IN_F_TREV", 79.0}, {"IN_F_H", 31.0},   {"IN_F_HREV", 32.0},   {"H", 40.0},
              {"OUT_P_H", 41.0},  {"OUT_P_HREV", 42.0}, {"OUT_WD_H", 43.0},   {"HV", 45.0},
              {"HL", 35.0},       {"HL1", 20.0},       {"HL2", -250.0},       {"IN_F_AV", 0.8},
              {"OUT_P_AV", 0.9},  {"OUT_WD_AV", 0.7},  {"IN_F_AVREV", 0.75},  {"OUT_P_AVREV", 0.6},
              {"VF", 0.4},        {"LF", 0.6},         {"LF1", 0.35},         {"LF2", 0.25},
              {"VL1F", 0.7},      {"RHOV", 0.04},      {"RHOL", 9.0},         {"RHOL1", 8.0},
              {"RHOL2", 50.0},    {"OUT_P_V", 0.5},    {"OUT_WD_V", 0.02},    {"M", 7.0},
              {"ML", 4.0},        {"ML1", 3.0},        {"ML2", 1.5},          {"MV", 2.5},
              {"V", 1.3},         {"VOL", 1.1},        {"VL", 0.6},           {"VL1", 0.5},
              {"VL2", 0.2},       {"VV", 0.4},         {"V_GAIN", 2.0},       {"E", 150.0},
              {"EQUIPMASS", 500.0}, {"EQUIPCP", 0.5},  {"TIMESCALER", 1800.0}};
  int k = 0;
  for (const char* c : names) {
    for (const char* x : {"X1", "X2", "Y", "Z", "IN_F_Z", "IN_F_ZREV", "OUT_P_Z", "OUT_P_ZREV", "OUT_WD_Z"})
      v.push_back({Of(x, c), 0.3 + 0.01 * k++});
    v.push_back({Of("GEN", c), 0.01 * (k % 3) - 0.01});
    v.push_back({Of("MC", c), 2.0 + 0.1 * k});
    v.push_back({Of("MCP", c), 1.9 + 0.1 * k});
  }
  return v;
}
const std::vector<const char*> kBTNames = {"BENZENE", "TOLUENE"};
const std::vector<const char*> kWBNames = {"WATER", "BENZENE"};

// The property sub-models' own points.
using exchanger_test::Flash2w;
using exchanger_test::Lwe;
using exchanger_test::Single;
Values VL(double in, double out) {
  return Join({Point(in, out, kBTNames), Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))});
}

// The accumulations carry values, so their columns are checked.
void Rates(zek::Flowsheet&, ZQ_ModelType& model, bool built) {
  if (!built) return;
  auto& d = static_cast<ZQ_EXCHARDYNVOL&>(model);
  int k = 0;
  for (const char* c : vandor::dsl::each(d.ComponentList)) {
    d.MC(c).DERIVATIVE().SetValue(0.4 + 0.1 * k);
    d.MCP(c).DERIVATIVE().SetValue(0.3 - 0.1 * k++);
  }
  d.E.DERIVATIVE().SetValue(0.02);
}
// True components: a chemistry and the rates.
void Chemistry(zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
  if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
  Rates(fs, model, built);
}
const Options kReverse = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}};
const std::vector<std::pair<std::string, KRValue>> kTrueList = {{"TRUE-COMP", KRValue("Yes")},
                                                                 {"CHEMISTRY", KRValue("C1")}};

Options With(Options o, const Options& more) {
  o.insert(o.end(), more.begin(), more.end());
  return o;
}
conformance::Config PhaseCase(const char* phases, const char* heat, const char* list, const Values& values) {
  return {.type = "EXCHARDYNVOL",
          .components = list,
          .options = {{"VALIDPHASES", KRValue(phases)}, {"EQHEATCAP", KRValue(heat)}},
          .values = values,
          .prepare = Rates};
}
Values WithSub(const char* list, const char* sub, const Values& state) {
  return Join({Point(10.0, 9.0, std::string(list) == kWB ? kWBNames : kBTNames), Under(sub, state)});
}

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
// V1-1: the defaults; the outflow law's inner and outer max on their
// active sides (flow above 1, volume above 0, sum positive), and the outer
// max clipped.
VR_CONFORMANCE(EXCHARDYNVOL_V1_1_defaults,
               {.type = "EXCHARDYNVOL", .components = kBT, .values = VL(10.0, 9.0), .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_V1_1_flow_below_one,
               {.type = "EXCHARDYNVOL", .components = kBT, .values = VL(0.5, 0.4), .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_V1_1_volume_negative_outflow_clipped,
               {.type = "EXCHARDYNVOL",
                .components = kBT,
                .values = Join({VL(10.0, 9.0), {{"V", -0.5}}}),
                .prepare = Rates});
// V1-2: every other phase set, without and with the equipment's heat.
#define VR_DYNVOL_PHASES(NAME, PHASES, LIST, SUB, STATE)                                      \
  VR_CONFORMANCE(EXCHARDYNVOL_V1_2_##NAME##_bare, (PhaseCase(PHASES, "No", LIST, WithSub(LIST, SUB, STATE)))); \
  VR_CONFORMANCE(EXCHARDYNVOL_V1_2_##NAME##_equipment, (PhaseCase(PHASES, "Yes", LIST, WithSub(LIST, SUB, STATE))))
VR_DYNVOL_PHASES(vapour, "Vapor-Only", kBT, "PVAP(1).", Single("Y"));
VR_DYNVOL_PHASES(liquid, "Liquid-Only", kBT, "PLIQ(1).", Single("X"));
VR_DYNVOL_PHASES(liquid_free_water, "Liquid-FreeWater", kWB, "PLIQW(1).", Lwe());
VR_DYNVOL_PHASES(vapour_liquid, "Vapor-Liquid", kBT, "PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4));
VR_DYNVOL_PHASES(three_phase, "Vapor-Liquid-Liquid", kWB, "PFLASH3(1).",
                 property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3));
VR_DYNVOL_PHASES(vapour_free_water, "Vapor-Liquid-FreeWater", kWB, "PFLASH2W(1).", Flash2w());
#undef VR_DYNVOL_PHASES
// Decanting the second liquid (the free-water phase sets).
VR_CONFORMANCE(EXCHARDYNVOL_decant_liquid_free_water,
               {.type = "EXCHARDYNVOL",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}, {"DECANT", KRValue(true)}},
                .values = WithSub(kWB, "PLIQW(1).", Lwe()),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_decant_vapour_free_water,
               {.type = "EXCHARDYNVOL",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}},
                .values = WithSub(kWB, "PFLASH2W(1).", Flash2w()),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_decant_three_phase,
               {.type = "EXCHARDYNVOL",
                .components = kWB,
                .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}, {"DECANT", KRValue(true)}},
                .values = WithSub(kWB, "PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)),
                .prepare = Rates});
// Decanting under reverse flow: the reverse balances, the outflow tied.
VR_CONFORMANCE(EXCHARDYNVOL_decant_liquid_free_water_reverse,
               {.type = "EXCHARDYNVOL",
                .components = kWB,
                .options = With({{"VALIDPHASES", KRValue("Liquid-FreeWater")}, {"DECANT", KRValue(true)}}, kReverse),
                .values = WithSub(kWB, "PLIQW(1).", Lwe()),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_decant_vapour_free_water_reverse,
               {.type = "EXCHARDYNVOL",
                .components = kWB,
                .options = With({{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}},
                                kReverse),
                .values = WithSub(kWB, "PFLASH2W(1).", Flash2w()),
                .prepare = Rates});
// V1-3: reverse flow; "ZQ_If37" both ways, the inlet's bound on both
// sides of 1 and of -1, the outlet flow of both signs.
VR_CONFORMANCE(EXCHARDYNVOL_V1_3_reverse_forward_above_one,
               {.type = "EXCHARDYNVOL", .components = kBT, .options = kReverse, .values = VL(10.0, -2.0),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_V1_3_reverse_forward_below_one,
               {.type = "EXCHARDYNVOL", .components = kBT, .options = kReverse, .values = VL(0.5, 3.0),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_V1_3_reverse_backward_above_minus_one,
               {.type = "EXCHARDYNVOL", .components = kBT, .options = kReverse, .values = VL(-0.5, -3.0),
                .prepare = Rates});
VR_CONFORMANCE(EXCHARDYNVOL_V1_3_reverse_backward_below_minus_one,
               {.type = "EXCHARDYNVOL", .components = kBT, .options = kReverse, .values = VL(-3.0, 2.0),
                .prepare = Rates});
// V1-4: true components, liquid and vapour-liquid, with and without the
// equipment's heat and reverse flow.
#define VR_DYNVOL_TRUE(NAME, PHASES, SUB, HEAT, OPTIONS)                                            \
  VR_CONFORMANCE(EXCHARDYNVOL_V1_4_##NAME,                                                          \
                 {.type = "EXCHARDYNVOL",                                                           \
                  .components = kBT,                                                                \
                  .listOptions = kTrueList,                                                         \
                  .options = With({{"VALIDPHASES", KRValue(PHASES)}, {"EQHEATCAP", KRValue(HEAT)}}, \
                                  OPTIONS),                                                         \
                  .values = Join({Point(10.0, 9.0, kBTNames),                                       \
                                  Under(SUB, property_test::TwoPhaseState(0.4, 0.4))}),            \
                  .prepare = Chemistry})
VR_DYNVOL_TRUE(liquid_bare, "Liquid-Only", "PELIQ(1).", "No", {});
VR_DYNVOL_TRUE(liquid_equipment_reverse, "Liquid-Only", "PELIQ(1).", "Yes", kReverse);
VR_DYNVOL_TRUE(vapour_liquid_bare_reverse, "Vapor-Liquid", "PEFLASH2(1).", "No", kReverse);
VR_DYNVOL_TRUE(vapour_liquid_equipment, "Vapor-Liquid", "PEFLASH2(1).", "Yes", {});
#undef VR_DYNVOL_TRUE

namespace {

// --- polymer and catalyst ---
KRValue Names(const char* quoted) { return KRValue(ZQ_StrSetValue(quoted)); }
// PE in benzene (and CAT with a catalyst), two segments; the attribute
// sets as each case selects them, every scale and attribute away from 0.
conformance::Config Polymer(const char* phases, const Options& more, bool catalyst = false) {
  const std::vector<const char*> names =
      catalyst ? std::vector<const char*>{"BENZENE", "PE", "CAT"} : std::vector<const char*>{"BENZENE", "PE"};
  Values v = Point(10.0, 9.0, names);
  const std::string sub = std::string(phases) == "Vapor-Only" ? "PVAP(1)." : std::string(phases) == "Liquid-Only"
                                                                                 ? "PLIQ(1)."
                                                                                 : "PFLASH2(1).";
  v.push_back({sub + "T", 95.0});
  v.push_back({sub + "P", 1.5});
  int k = 0;
  for (const char* a : {"ZMOM", "SFLOW", "SMOM", "SZMOM", "SSFLOW", "SSMOM"})
    v.push_back({"POLSCALES(\"" + std::string(a) + "\")", 2.0 + 0.5 * k++});
  for (const char* c : names) v.push_back({Of("MWS", c), 50.0 + 10.0 * k++});
  for (const auto& [m, x] : Values{{"ZMOMC", 2.0}, {"SMOMC", 3.0}, {"SFLOWC(\"S1\")", 0.4}, {"SFLOWC(\"S2\")", 0.6}})
    v.push_back({m, x});
  for (const char* a : {"ZMOM", "SMOM"}) {
    v.push_back({"OUT_P_POLSCALAR(\"" + std::string(a) + "\")", 0.7 + 0.1 * k});
    v.push_back({"IN_F_POLSCALAR(\"" + std::string(a) + "\")", 0.9 + 0.1 * k++});
  }
  Options options = {{"VALIDPHASES", KRValue(phases)},
                     {"POLYMERPROP", KRValue(true)},
                     {"ATTS", Names("ZMOM\"SMOM\"")},
                     {"SEGATTS", Names("SFLOW\"")},
                     {"POLSCALESET", Names("ZMOM\"SFLOW\"SMOM\"SZMOM\"SSFLOW\"SSMOM\"")}};
  options.insert(options.end(), more.begin(), more.end());
  std::vector<std::pair<std::string, KRValue>> list = {{"POLYMER", Names("PE\"")}, {"SEGMENTS", Names("S1\"S2\"")}};
  if (catalyst) list.push_back({"CATALYST", Names("CAT\"")});
  std::string components;
  for (const char* c : names) components += std::string(c) + "\"";
  return {.type = "EXCHARDYNVOL", .components = components, .listOptions = list, .options = options,
          .values = v, .prepare = Rates};
}
const Options kSites = {{"SITES", KRValue(ZQ_IntSetValue(1, 2))},
                        {"SITEATTS", Names("SZMOM\"SSMOM\"")},
                        {"SITESEGATTS", Names("SSFLOW\"")}};

}  // namespace

// V2-3: polymer without sites, the distribution off and on; the phase
// links of each single sub-model.
VR_CONFORMANCE(EXCHARDYNVOL_V2_3_polymer, (Polymer("Vapor-Liquid", {})));
VR_CONFORMANCE(EXCHARDYNVOL_V2_3_polymer_distribution,
               (Polymer("Vapor-Liquid", {{"DISTRIBUTION", KRValue("On")}, {"RSET", KRValue(ZQ_IntSetValue(1, 2))}})));
VR_CONFORMANCE(EXCHARDYNVOL_V2_3_polymer_vapour, (Polymer("Vapor-Only", {})));
VR_CONFORMANCE(EXCHARDYNVOL_V2_3_polymer_liquid, (Polymer("Liquid-Only", {})));
// V2-4: with sites.
VR_CONFORMANCE(EXCHARDYNVOL_V2_4_polymer_sites, (Polymer("Vapor-Liquid", kSites)));
// V2-5: a catalyst on one site.
VR_CONFORMANCE(EXCHARDYNVOL_V2_5_catalyst,
               (Polymer("Vapor-Liquid",
                        {{"POLYMERPROP", KRValue(false)}, {"CATALYSTPROP", KRValue(true)},
                         {"SITES", KRValue(ZQ_IntSetValue(1, 1))}, {"CATSITEATTS", Names("CDSFLOW\"")},
                         {"CATATTS", Names("CIONFLOW\"")}},
                        true)));
// V2-6: no second moment among the attributes.
conformance::Config WithoutSecondMoment() {
  conformance::Config c = Polymer("Vapor-Liquid", {{"ATTS", Names("ZMOM\"")}});
  std::erase_if(c.values, [](const auto& v) { return v.first.find("POLSCALAR(\"SMOM\")") != std::string::npos; });
  return c;
}
VR_CONFORMANCE(EXCHARDYNVOL_V2_6_without_second_moment, (WithoutSecondMoment()));
// True components with polymer: the two-phase flash is not there, and no
// moment is tied to it.
VR_CONFORMANCE(EXCHARDYNVOL_V2_6_true_components_polymer,
               {.type = "EXCHARDYNVOL",
                .components = kBT,
                .listOptions = With(kTrueList, {{"SEGMENTS", Names("S1\"S2\"")}}),
                .options = {{"POLYMERPROP", KRValue(true)},
                            {"ATTS", Names("ZMOM\"SMOM\"")},
                            {"SEGATTS", Names("SFLOW\"")},
                            {"POLSCALESET", Names("ZMOM\"SFLOW\"SMOM\"")}},
                .values = Join({Point(10.0, 9.0, kBTNames), Under("PEFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4)),
                                {{"POLSCALES(\"ZMOM\")", 2.0}, {"POLSCALES(\"SFLOW\")", 2.5},
                                 {"POLSCALES(\"SMOM\")", 3.0}}}),
                .prepare = Chemistry});

namespace {

// A built case with what the host received: the calls of its set-up and
// pattern, its residuals and Jacobian at the values set.
struct Volume : exchanger_test::Recorded<Built> {
  using Recorded::Recorded;
  // The Jacobian entries of the equation `name`, by leaf path, in order.
  std::vector<std::pair<std::string, double>> entries(const std::string& name) {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), NAN);
    EXPECT_EQ(model->Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    std::vector<std::pair<std::string, double>> out;
    const auto* e = equation(name);
    EXPECT_NE(e, nullptr) << name;
    if (e == nullptr) return out;
    const auto& record = model->EquationRecord();
    for (int k = 0; k < e->nonZeroCount; ++k) {
      const ZQ_VarParam* var = record.nonZeros[static_cast<size_t>(e->firstNonZero + k)].var;
      const auto* d = dynamic_cast<const ZQ_Derivative*>(var);
      std::string path = d ? d->Of().PathName() + "'" : var->PathName();
      out.push_back({path.rfind("M.", 0) == 0 ? path.substr(2) : path,
                     jac[static_cast<size_t>(e->firstNonZero + k)]});
    }
    return out;
  }
};

}  // namespace

// V1-5: no components.  The volume alone is checked: the property package
// evaluates no mixture of no components.
TEST(ExcharDynVolEquations, NoComponents) {
  conformance::Config c = {.type = "EXCHARDYNVOL", .components = "",
                           .values = Join({Point(10.0, 9.0, {}), {{"M", 2.0}}}), .prepare = Rates};
  Volume b(c);
  const auto* total = b.equation("ZQ_Eqn79");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(Tree(*total), "20 M 44 0");
  EXPECT_EQ(b.residual("ZQ_Eqn79"), 2.0);
  for (const char* none : {"ZQ_Eqn29", "ZQ_Eqn88", "ZQ_Eqn152", "ZQ_Eqn174"})
    EXPECT_EQ(b.equation(none), nullptr) << none;
  // The ties without components, the holdup, the energy balance, the
  // fraction, the nine of the two phases, the pressure, the outflow law,
  // its limit, the outlet's temperature, pressure and enthalpy.
  EXPECT_EQ(b.prepared.equations, 9 + 1 + 1 + 1 + 9 + 1 + 1 + 1 + 3);
  for (const auto& p : conformance::VerifyObject(*b.model, c)) ADD_FAILURE() << p;
}

// --- structure -------------------------------------------------------------------------------
TEST(ExcharDynVolStructure, ExportsAndIdentity) {
  EXPECT_EQ(_CompatibilityEXCHARDYNVOL, 5);
  EXPECT_EQ(_JacDataEXCHARDYNVOL, 22);
  EXPECT_EQ(EXCHARDYNVOLPropertyInfo(), EXCHARDYNVOLPropertyInfo());
  EXPECT_EQ(*EXCHARDYNVOLPropertyInfo(), 0);
  ZQ_ModelType* m = EXCHARDYNVOLFactory();
  ASSERT_NE(m, nullptr);
  auto* v = dynamic_cast<ZQ_EXCHARDYNVOL*>(m);
  ASSERT_NE(v, nullptr);
  EXPECT_STREQ(v->ZQ_DefaultDESCRIPTION(), "Model EXCHARDYNVOL\t2006.5");
  EXPECT_TRUE(v->ContainerDerivesFrom("model exchardynvol\t2006.5"));
  EXPECT_EQ(v->ContainerDerivesFrom("Model EXCHARDYNVOL"), ZQ_GENERICMODEL().ContainerDerivesFrom("Model EXCHARDYNVOL"));
  m->Release();
}

// 165 members after the base's, in declaration order but each presence
// set just before its array.
TEST(ExcharDynVolStructure, MembersInRegistrationOrder) {
  ZQ_EXCHARDYNVOL volume;
  ZQ_GENERICMODEL base;
  const auto names = property_test::MemberNames(volume);
  const size_t own = names.size() - property_test::MemberNames(base).size();
  EXPECT_EQ(own, 165u);
  auto at = [&](const std::string& n) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), n) - names.begin());
  };
  EXPECT_EQ(at("DISTRIBUTION"), names.size() - own);
  EXPECT_EQ(at("UPPER"), at("DISTRIBUTION") + 11);
  EXPECT_EQ(at("TIMESCALER"), at("UPPER") + 1);
  EXPECT_EQ(at("OUT_P_W"), names.size() - 1);
  for (const char* array : {"PVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2", "PEFLASH2", "PFLASH2W", "PFLASH3"})
    EXPECT_EQ(at(std::string("ZQ_") + array + "_SET1") + 1, at(array)) << array;
  EXPECT_EQ(at("CHEMISTRYNAME") + 1, at("ZQ_PVAP_SET1"));
  EXPECT_EQ(at("PFLASH3") + 1, at("POLYMER"));
}

// The volume's type: its own default value and lower bound, each built
// once; the rest is the base volume's.
TEST(ExcharDynVolStructure, VolumeTypeDefaults) {
  ZQ_VOLUME_HX v;
  ZQ_VOLUME plain;
  EXPECT_EQ(v.ZQ_DefaultLOWER(), ZQ_VOLUME_HX().ZQ_DefaultLOWER());
  EXPECT_EQ(v.ZQ_DefaultVALUE(), ZQ_VOLUME_HX().ZQ_DefaultVALUE());
  EXPECT_EQ(v.ZQ_DefaultLOWER()->value().Real(), 1e-6);
  EXPECT_EQ(v.ZQ_DefaultVALUE()->value().Real(), 1.0);
  EXPECT_EQ(v.Value(), 1.0);
  EXPECT_EQ(v.LOWER().v(), 1e-6);
  EXPECT_EQ(v.UPPER().v(), plain.UPPER().v());
  Built b({.components = kBT});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.get("V"), 1.0);
  EXPECT_EQ(b.model->V.LOWER().v(), 1e-6);
}

// min(double, int): the integer only when strictly smaller, so a tie keeps
// the real (and its sign), and a real that is not a number gives way.
TEST(ExcharDynVolStructure, MinOfRealAndInteger) {
  struct Row {
    double x;
    int a;
    double expected;
  } rows[] = {{2.5, 2, 2.0}, {2.0, 2, 2.0}, {-0.5, -1, -1.0}, {-3.0, -1, -3.0}};
  for (const Row& r : rows) EXPECT_EQ(vandor::min(r.x, r.a), r.expected) << r.x << " " << r.a;
  EXPECT_TRUE(std::signbit(vandor::min(-0.0, 0)));
  EXPECT_EQ(vandor::min(std::numeric_limits<double>::quiet_NaN(), 3), 3.0);
}

// --- assignments ---------------------------------------------------------------------------
// The presence sets as the options leave them, one row a case.
TEST(ExcharDynVolAssignments, PresenceSets) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, KRValue>> list;
    Options options;
    const char* present;  // the one presence set {1}, or none
  };
  const Row rows[] = {
      {"defaults", {}, {}, "PFLASH2"},
      {"vapour", {}, {{"VALIDPHASES", KRValue("Vapor-Only")}}, "PVAP"},
      {"liquid", {}, {{"VALIDPHASES", KRValue("Liquid-Only")}}, "PLIQ"},
      {"electrolyte liquid", kTrueList, {{"VALIDPHASES", KRValue("Liquid-Only")}}, "PELIQ"},
      {"liquid, free water", {}, {{"VALIDPHASES", KRValue("Liquid-FreeWater")}}, "PLIQW"},
      {"electrolyte", kTrueList, {}, "PEFLASH2"},
      {"vapour, free water", {}, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}, "PFLASH2W"},
      {"three phases, true components asked", kTrueList, {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
       "PFLASH3"},
      {"lower case", {}, {{"VALIDPHASES", KRValue("vapor-only")}}, "PVAP"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    conformance::Config c = {.components = kBT, .listOptions = r.list, .options = r.options};
    c.prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
      if (!built) model_sheet::AddChemistry(fs, "Chemistry.C1");
    };
    Built b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    for (const char* a : {"PVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2", "PEFLASH2", "PFLASH2W", "PFLASH3"}) {
      const std::string set = std::string("ZQ_") + a + "_SET1";
      auto* s = dynamic_cast<ZQ_INTEGERSET*>(b.fs.Find("M." + set));
      ASSERT_NE(s, nullptr) << set;
      const bool present = std::string(a) == r.present;
      EXPECT_EQ(s->v().SetSize(), present ? 1 : 0) << set;
      EXPECT_EQ(b.fs.Find("M." + std::string(a) + "(1)") != nullptr, present) << a;
    }
  }
}

// Defaults: the time scaler from the flowsheet's, even fractions, the
// holdups as initial values, the gain fixed, the outflows bounded below
// unless the flow may reverse; under true components MCP and the
// temperature carry the initial values.
TEST(ExcharDynVolAssignments, DefaultsAndSpecifications) {
  Built b({.components = kBTX, .options = {{"GLOBALTIMESCALER", KRValue(60.0)}}});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  EXPECT_EQ(b.get("TIMESCALER"), 60.0);
  for (const char* x : {"X1", "X2", "Y", "Z", "IN_F_Z", "IN_F_ZREV", "OUT_P_Z", "OUT_P_ZREV", "OUT_WD_Z"})
    for (const char* c : {"BENZENE", "TOLUENE", "WATER"}) EXPECT_EQ(b.get(Of(x, c)), 1.0 / 3.0) << x << c;
  for (const char* c : {"BENZENE", "TOLUENE", "WATER"}) {
    EXPECT_EQ(b.spec(Of("MC", c)), ZQ_Initial);
    EXPECT_EQ(b.spec(Of("MCP", c)), ZQ_Initial);
    EXPECT_EQ(b.get(Of("GEN", c)), 0.0);
  }
  EXPECT_EQ(b.spec("E"), ZQ_Initial);
  EXPECT_EQ(b.spec("T"), ZQ_Free);
  EXPECT_EQ(b.spec("V_GAIN"), ZQ_Fixed);
  EXPECT_EQ(b.get("V_GAIN"), 1.0);
  EXPECT_STREQ(b.model->EQHEATCAP.v(), "No");
  EXPECT_STREQ(b.model->TRUECOMPS.v(), "No");
  for (const char* f : {"F_OUTR", "FL_OUT", "FL1_OUT", "FL2_OUT", "FV_OUT"})
    EXPECT_EQ(dynamic_cast<ZQ_REALVARIABLE*>(b.fs.Find(std::string("M.") + f))->LOWER().v(), 0.0) << f;
  EXPECT_EQ(b.get("KTC"), 100.0);
  EXPECT_EQ(b.get("TOL_MCP"), 1e-10);
  EXPECT_EQ(b.get("UCF13"), 1e-4);
  EXPECT_EQ(b.get("UCF18"), 1e6);
  EXPECT_EQ(b.get("ITAU"), 0.0002);

  // True components: statement 142 after 28, at the same level.
  Built t(Case("EXCHARDYNVOL_V1_4_liquid_bare"));
  ASSERT_TRUE(t.result.ok) << t.result.error;
  EXPECT_STREQ(t.model->TRUECOMPS.v(), "Yes");
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    EXPECT_EQ(t.spec(Of("MC", c)), ZQ_Free);
    EXPECT_EQ(t.spec(Of("MCP", c)), ZQ_Initial);
  }
  EXPECT_EQ(t.spec("E"), ZQ_Free);
  EXPECT_EQ(t.spec("T"), ZQ_Initial);
}

// --- what the host receives --------------------------------------------------------------------
// V1-1 with three components: 38 equations with trees and the limit of
// the outflow, 39 in all.
TEST(ExcharDynVolHost, CountsOfTheDefaults) {
  conformance::Config c = Case("EXCHARDYNVOL_V1_1_defaults");
  c.components = kBTX;
  c.values = Join({Point(10.0, 9.0, {"BENZENE", "TOLUENE", "WATER"}),
                   Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4))});
  Volume b(c);
  EXPECT_EQ(b.prepared.equations, 39);
  int trees = 0, entries = 0;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.name.find('[') == std::string::npos) {
      ++trees;
      entries += e.nonZeroCount;
    }
  EXPECT_EQ(trees, 38);
  EXPECT_EQ(entries, 120);
  EXPECT_NE(b.equation("ZQ_Eqn163[1]"), nullptr);
}

TEST(ExcharDynVolHost, TreesAsSent) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;
  };
  const char* reverse = "EXCHARDYNVOL_V1_3_reverse_forward_above_one";
  const Row rows[] = {
      {reverse, "ZQ_Eqn82",
       "19 21 der(M.MC(\"BENZENE\")) 22 i3600 TIMESCALER 19 21 99 i0 OUT_P_F OUT_P_ZREV(\"BENZENE\") 20 21 98 i0 "
       "OUT_P_F OUT_P_Z(\"BENZENE\") 19 21 98 i0 IN_F_F IN_F_Z(\"BENZENE\") 21 99 i0 IN_F_F IN_F_ZREV(\"BENZENE\")"},
      {"EXCHARDYNVOL_V1_4_liquid_equipment_reverse", "ZQ_Eqn80",
       "20 21 der(M.MCP(\"BENZENE\")) 22 i3600 TIMESCALER 19 20 20 19 21 98 i0 IN_F_F IN_F_Z(\"BENZENE\") 21 99 i0 "
       "IN_F_F IN_F_ZREV(\"BENZENE\") 21 98 i0 OUT_P_F OUT_P_Z(\"BENZENE\") 21 99 i0 OUT_P_F "
       "OUT_P_ZREV(\"BENZENE\") 21 21 KTC M GEN(\"BENZENE\")"},
      {"EXCHARDYNVOL_V1_4_liquid_equipment_reverse", "ZQ_Eqn81",
       "20 MC(\"BENZENE\") 19 21 MCP(\"BENZENE\") 19 r1 GEN(\"BENZENE\") 21 TOL_MCP GEN(\"BENZENE\")"},
      {"EXCHARDYNVOL_V1_1_defaults", "ZQ_Eqn79", "20 M 44 MC(\"BENZENE\") MC(\"TOLUENE\") 0"},
      {"EXCHARDYNVOL_V1_1_defaults", "ZQ_Eqn152", "20 MC(\"BENZENE\") 21 M Z(\"BENZENE\")"},
      {"EXCHARDYNVOL_V1_1_defaults", "ZQ_Eqn156",
       "20 F_OUTR 98 19 IN_F_F 22 21 21 98 IN_F_F i1 V_GAIN 20 98 V i0 VOL VOL i0"},
      {"EXCHARDYNVOL_V1_1_defaults", "ZQ_Eqn128", "19 E 20 21 21 UCF13 P V 19 21 ML HL 21 MV HV"},
      {"EXCHARDYNVOL_V1_2_vapour_equipment", "ZQ_Eqn100",
       "20 E 19 20 21 M H 21 21 UCF13 P V 22 21 21 EQUIPMASS EQUIPCP T UCF18"},
      {"EXCHARDYNVOL_V1_4_vapour_liquid_bare_reverse", "ZQ_Eqn127",
       "19 E 20 21 21 UCF13 P V 21 44 MCP(\"BENZENE\") MCP(\"TOLUENE\") 0 H"},
      {reverse, "ZQ_Eqn154", "20 OUT_P_F 19 IN_F_F 22 21 21 98 IN_F_F i1 V_GAIN 20 V VOL VOL"},
      {reverse, "ZQ_Eqn155", "20 IN_F_F 19 OUT_P_F 22 21 21 99 IN_F_F i-1 V_GAIN 20 V VOL VOL"},
      {reverse, "ZQ_Eqn157", "20 OUT_P_F F_OUTR"},
      {reverse, "ZQ_Eqn89",
       "19 21 der(M.E) 22 i3600 TIMESCALER 19 21 99 i0 OUT_P_F OUT_P_HREV 20 21 98 i0 OUT_P_F OUT_P_H 19 21 98 "
       "i0 IN_F_F IN_F_H 21 99 i0 IN_F_F IN_F_HREV"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Volume b(Case(r.config));
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), r.tree);
  }
}

// "ZQ_If37": the forward branch, the condition IN_F_F >= 0 on the integer
// 0, the backward branch on the same row.
TEST(ExcharDynVolHost, ReverseFlowConditional) {
  Volume b(Case("EXCHARDYNVOL_V1_3_reverse_forward_above_one"));
  const auto* e = b.equation("ZQ_Eqn154");
  ASSERT_NE(e, nullptr);
  const std::string i = std::to_string(e->index);
  const auto branch = std::find_if(b.log.begin(), b.log.end(), [](const std::string& l) {
    return l.rfind("AddEquation(\"ZQ_Eqn154\"", 0) == 0;
  });
  const auto start = std::find(branch, b.log.end(), "AddConditional()");
  ASSERT_GE(b.log.end() - start, 7);
  EXPECT_EQ(std::vector<std::string>(start, start + 6),
            (std::vector<std::string>{"AddConditional()", "AddCondExpress(" + i + ", \"ZQ_If37\", 1)",
                                      "AddOp(11, " + i + ")", "AddTerm(M.IN_F_F, " + i + ")",
                                      "AddTerm(int 0, " + i + ")", "EndCondExpress(" + i + ")"}));
  EXPECT_EQ(start[6].rfind("AddEquation(\"ZQ_Eqn155\", " + i + ",", 0), 0u) << start[6];
  EXPECT_EQ(std::count(branch, b.log.end(), "AddConditional()"), 2);
}

// --- values at known points -------------------------------------------------------------------
// The outflow law under reverse flow at IN_F_F = 0 (the forward branch,
// the scale 1), -0.5 (the scale -1) and -3 (the flow itself).
TEST(ExcharDynVolValues, OutflowLawUnderReverseFlow) {
  struct Row {
    double in;
    const char* equation;
    double scale;
  } rows[] = {{0.0, "ZQ_Eqn154", 1.0}, {-0.5, "ZQ_Eqn155", -1.0}, {-3.0, "ZQ_Eqn155", -3.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    Volume b(Case("EXCHARDYNVOL_V1_3_reverse_forward_above_one"));
    b.set("IN_F_F", r.in);
    const double g = b.get("V_GAIN"), v = b.get("V"), vol = b.get("VOL"), out = b.get("OUT_P_F");
    const double term = r.scale * g * (v - vol) / vol;
    const double expected = r.in >= 0.0 ? out - (r.in + term) : r.in - (out + term);
    std::vector<double> res(static_cast<size_t>(b.prepared.equations), NAN);
    ASSERT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
    EXPECT_DOUBLE_EQ(res[static_cast<size_t>(b.equation("ZQ_Eqn154")->index)], expected);
  }
  // Without reverse flow the outer max clips at 0.
  Volume f(Case("EXCHARDYNVOL_V1_1_defaults"));
  f.set("V", 0.1);
  f.set("VOL", 1.0);
  f.set("V_GAIN", 5.0);
  EXPECT_EQ(f.residual("ZQ_Eqn156"), f.get("F_OUTR"));
}

// The reverse-flow energy balance at OUT_P_F = 0: both OUT_P_F entries
// carry their enthalpies, the enthalpies' entries are min(0, 0) and
// max(0, 0); away from 0 one of each pair vanishes.
TEST(ExcharDynVolValues, ReverseEnergyBalanceEntriesAtZeroFlow) {
  Volume b(Case("EXCHARDYNVOL_V1_3_reverse_forward_above_one"));
  b.set("OUT_P_F", 0.0);
  const double hRev = b.get("OUT_P_HREV"), h = b.get("OUT_P_H"), inH = b.get("IN_F_H"),
               inHRev = b.get("IN_F_HREV"), in = b.get("IN_F_F"), ts = b.get("TIMESCALER");
  const std::vector<std::pair<std::string, double>> expected = {
      {"E'", 3600.0 / ts}, {"TIMESCALER", -(3600.0 / (ts * ts)) * 0.02},
      {"OUT_P_F", hRev},   {"OUT_P_HREV", 0.0},
      {"OUT_P_F", h},      {"OUT_P_H", 0.0},
      {"IN_F_F", -inH},    {"IN_F_H", -in},
      {"IN_F_F", 0.0},     {"IN_F_HREV", 0.0}};
  const auto got = b.entries("ZQ_Eqn89");
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].first, expected[k].first) << k;
    EXPECT_NEAR(got[k].second, expected[k].second, 1e-12 * (1.0 + std::abs(expected[k].second))) << k;
  }
  (void)inHRev;
}

namespace {

// --- solves checked by hand ---------------------------------------------------------------------
// One volume D on a list of `names`, its feed fixed, its volume VOL.
struct VolumeSheet : property_test::Sheet {
  VolumeSheet(const std::vector<const char*>& names, const Options& options = {},
              const std::vector<std::pair<std::string, KRValue>>& list = {})
      : Sheet("D."), names(names) {
    Add("EXCHARDYNVOL", "D", property_test::ListOf(names));
    for (const auto& [name, value] : list) fs.ComponentList("L").OPTIONS.Set(name.c_str(), value);
    for (const auto& [path, value] : options) Set(path, value);
    Build();
  }
  void Feed(double f, double p, double h, const std::vector<double>& z) {
    Fix("IN_F_F", f);
    Fix("IN_F_P", p);
    Fix("IN_F_H", h);
    Fix("IN_F_AV", 1.0);
    for (size_t i = 0; i < names.size(); ++i) Fix(Of("IN_F_Z", names[i]), z[i]);
  }
  // The sub-model `sub` and the volume's own state at that of `plain`,
  // the same sub-model solved alone; members the sub-model lacks are
  // passed over.
  void StartFrom(property_test::Sheet& plain, const std::string& sub, const std::vector<const char*>& scalars,
                 const std::vector<const char*>& arrays) {
    for (const char* m : scalars) {
      Set(sub + "(1)." + m, KRValue(plain.Get(m)));
      if (fs.Find(std::string("D.") + m) != nullptr) Set(m, KRValue(plain.Get(m)));
    }
    for (const char* c : names)
      for (const char* a : arrays) Set(Of(sub + "(1)." + a, c), KRValue(plain.Get(Of(a, c))));
  }
  std::vector<const char*> names;
};

const std::vector<const char*> kTwoPhaseScalars = {"T", "P", "H", "VF", "LF", "VFW", "HV", "HL", "RHOV", "RHOL"};

// Benzene-toluene, equimolar, fed at 100 kmol/h and 1.01325 bar with the
// enthalpy of the two-phase state at 95 C, into 1 m3: at steady state the
// volume holds that state, fills VOL exactly and passes the feed on.
TEST(ExcharDynVolSolve, SteadyTwoPhaseStateByHand) {
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const double p = 1.01325;
  property_test::Alone plain("PROPS_FLASH2", names);
  ASSERT_NO_FATAL_FAILURE(plain.State(95.0, p, {0.5, 0.5}));
  ASSERT_TRUE(plain.Solve().ok);
  const double vf = plain.Get("VF"), lf = plain.Get("LF"), rhol = plain.Get("RHOL"), rhov = plain.Get("RHOV");
  const double hl = plain.Get("HL"), hv = plain.Get("HV"), h = plain.Get("H");
  // The flash's vapour fraction is the Rachford-Rice root of its K values.
  const double k1 = plain.Get(Of("Y", "BENZENE")) / plain.Get(Of("X", "BENZENE"));
  const double k2 = plain.Get(Of("Y", "TOLUENE")) / plain.Get(Of("X", "TOLUENE"));
  EXPECT_NEAR(0.5 * (k1 - 1.0) / (1.0 + vf * (k1 - 1.0)) + 0.5 * (k2 - 1.0) / (1.0 + vf * (k2 - 1.0)), 0.0, 1e-10);
  ASSERT_GT(vf, 0.0);
  ASSERT_LT(vf, 1.0);

  VolumeSheet d(names);
  ASSERT_NO_FATAL_FAILURE(d.Feed(100.0, p, h, {0.5, 0.5}));
  ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
  d.StartFrom(plain, "PFLASH2", kTwoPhaseScalars, {"Z", "X", "Y", "K"});
  const double m = 1.0 / (lf / rhol + vf / rhov);
  for (const auto& [member, v] :
       Values{{"M", m}, {"ML", lf * m}, {"MV", vf * m}, {"VL", lf * m / rhol}, {"VV", vf * m / rhov}, {"V", 1.0},
              {"E", lf * m * hl + vf * m * hv}, {"OUT_P_F", 100.0}, {"F_OUTR", 100.0}, {"FL_OUT", 100.0 * lf},
              {"FV_OUT", 100.0 * vf}})
    d.Set(member, KRValue(v));
  for (const char* c : names) d.Set(Of("MC", c), KRValue(0.5 * m));
  const zek::SolveResult r = d.Solve();
  ASSERT_TRUE(r.ok) << r.message;

  EXPECT_NEAR(d.Get("T"), 95.0, 1e-8);
  EXPECT_NEAR(d.Get("VF"), vf, 1e-10);
  EXPECT_NEAR(d.Get("V"), 1.0, 1e-10);
  EXPECT_NEAR(d.Get("OUT_P_F"), 100.0, 1e-9);
  EXPECT_NEAR(d.Get("M"), 1.0 / (d.Get("LF") / d.Get("RHOL") + d.Get("VF") / d.Get("RHOV")), 1e-9);
  EXPECT_NEAR(d.Get("M"), m, 1e-8 * m);
  EXPECT_NEAR(d.Get("E"), d.Get("ML") * d.Get("HL") + d.Get("MV") * d.Get("HV") - 1e-4 * p * 1.0, 1e-10);
  EXPECT_NEAR(d.Get("OUT_P_H"), h, 1e-10);
  EXPECT_NEAR(d.Get("OUT_P_V"), d.Get("VF") / d.Get("RHOV") + d.Get("LF") / d.Get("RHOL"), 1e-12);
  for (const char* c : names) EXPECT_NEAR(d.Get(Of("MC", c)), 0.5 * d.Get("M"), 1e-9) << c;
}

// The same feed as a user sets it up: the feed and VOL, every other value
// at its default, on the apparent basis and on the true one (from the
// list's options, or TRUECOMPS given).  Each steady solve converges within
// the host's default iterations to the temperature at which the package's
// equilibrium enthalpy is the feed's (its enthalpy balance, solved here
// alone), the split of Rachford and Rice there, and a full volume; the
// true basis without reactions gives the apparent answer.
TEST(ExcharDynVolSolve, SteadyStateFromTheDefaults) {
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const std::vector<double> z = {0.5, 0.5};
  const double p = 1.01325;
  ferrant::PropertyPackage pkg{property_test::Components(names)};
  const double h = pkg.EquilibriumEnthalpy(95.0, p, z);
  const double t = pkg.TemperatureOfEnthalpy(h, p, z, 25.0);
  ASSERT_NEAR(t, 95.0, 1e-7);
  const ferrant::Split split = pkg.RachfordRice(t, p, z);
  ASSERT_TRUE(split.twoPhase);
  struct Row {
    const char* name;
    Options options;
    std::vector<std::pair<std::string, KRValue>> list;
    const char* trueComps;
  };
  const std::vector<Row> rows = {
      {"apparent", {}, {}, "No"},
      {"true components from the list", {}, kTrueList, "Yes"},
      {"TRUECOMPS given", {{"TRUECOMPS", KRValue("Yes")}}, {}, "Yes"},
  };
  std::vector<double> apparent;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VolumeSheet d(names, row.options, row.list);
    EXPECT_STREQ(static_cast<ZQ_EXCHARDYNVOL*>(d.fs.Model("D"))->TRUECOMPS.v(), row.trueComps);
    ASSERT_NO_FATAL_FAILURE(d.Feed(100.0, p, h, z));
    ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
    const zek::SolveResult r = d.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(d.Get("T"), t, 1e-7);
    EXPECT_NEAR(d.Get("VF"), split.beta, 1e-8);
    EXPECT_NEAR(d.Get("OUT_P_H"), h, 1e-10);
    EXPECT_NEAR(d.Get("OUT_P_F"), 100.0, 1e-9);
    EXPECT_NEAR(d.Get("V"), 1.0, 1e-9);
    std::vector<double> got;
    for (const char* m : {"T", "VF", "M", "E", "OUT_P_V"}) got.push_back(d.Get(m));
    if (apparent.empty()) {
      apparent = got;
      continue;
    }
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], apparent[k], 1e-8 * (1.0 + std::abs(apparent[k]))) << k;
  }
}

// Liquid water at 25 C fed at `feed` kmol/h into 1 m3 with the gain
// `gain`, UCF13 0 so that the holdup's temperature and density stay those
// of the feed; started with `filled` m3 of it.
struct Water : VolumeSheet {
  Water(const Options& options, double feed, double gain, double filled) : VolumeSheet({"WATER"}, options) {
    property_test::Alone plain("PROPS_LIQUID", names, "X");
    plain.State(25.0, 1.01325, {1.0});
    EXPECT_TRUE(plain.Solve().ok);
    rho = plain.Get("RHOL");
    hl = plain.Get("HL");
    EXPECT_TRUE(fs.SetValue("UCF13", KRValue(0.0))) << fs.Error();
    Feed(feed, 1.01325, hl, {1.0});
    Fix("VOL", 1.0);
    Fix("V_GAIN", gain);
    StartFrom(plain, "PLIQ", {"T", "P", "HL", "RHOL"}, {"X"});
    Set("H", KRValue(hl));
    const double m0 = rho * filled;
    Set(Of("MC", "WATER"), KRValue(m0));
    Set("M", KRValue(m0));
    Set("E", KRValue(m0 * hl));
    Set("V", KRValue(filled));
  }
  double rho = 0.0, hl = 0.0;
};

// 10 kmol/h with the gain 10, started with 1.2 m3.  The excess volume
// decays with tau = rho VOL / (max(F, 1) V_GAIN).
struct Draining : Water {
  Draining() : Water({{"VALIDPHASES", KRValue("Liquid-Only")}}, 10.0, 10.0, 1.2) { tau = rho * 1.0 / (10.0 * 10.0); }
  double tau = 0.0;
};

// Backward Euler in steps of `step`.
zek::IntegrationOptions FixedSteps(double step) {
  zek::IntegrationOptions o;
  o.method = zek::IntegrationOptions::Method::FixedEuler;
  o.step = step;
  return o;
}

TEST(ExcharDynVolDynamic, FixedStepsDecayGeometricallyAndBalance) {
  Draining d;
  const zek::IntegrationOptions o = FixedSteps(0.05);
  zek::Integrator run(d.fs, o);
  for (const char* path : {"D.V", "D.M", "D.E", "D.OUT_P_F", "D.T"}) ASSERT_TRUE(run.Record(path));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
  const auto& t = run.Times();
  const auto &v = run.Series(0), &m = run.Series(1), &e = run.Series(2), &out = run.Series(3),
             &temp = run.Series(4);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_NEAR(v[0], 1.2, 1e-12);
  for (size_t k = 1; k < t.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(v[k] - 1.0, 0.2 * std::pow(1.0 + o.step / d.tau, -static_cast<double>(k)), 1e-12);
    EXPECT_NEAR(m[k] - m[k - 1], o.step * (10.0 - out[k]), 1e-9 * m[k]);
    EXPECT_NEAR(e[k] - e[k - 1], o.step * (10.0 * d.hl - out[k] * d.hl), 1e-9 * std::abs(e[k]));
    EXPECT_NEAR(temp[k], 25.0, 1e-9);
  }
}

// A given value changed between two output times of the draining run, or
// by the schedule, one row per bad kind, is refused by its path before any
// step.  The volume takes its feed by enthalpy: no temperature is given,
// and the row below any state is the feed's enthalpy under water's least,
// -0.3079 GJ/kmol (its liquid's near 0 K).
using changed_value::Change;
class ExcharDynVolChange : public ::testing::TestWithParam<Change> {};

TEST_P(ExcharDynVolChange, IsCheckedByPathBeforeAnyStep) {
  Draining d;
  const zek::IntegrationOptions o = FixedSteps(0.05);
  zek::Integrator run(d.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().message;
  const double m = d.Get("M");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(d.fs, run, o, "D." + GetParam().path, GetParam().value,
                                                                    0.5, GetParam().unread,
                                                                    [&] { EXPECT_EQ(d.Get("M"), m); }));
}

// The least molar enthalpy a state of `names` at `z` can have, as a user
// reads it off the package: its liquid's at the temperature type's lower
// bound (below the vapour's there by the heat of vaporisation).
double LeastOf(const std::vector<const char*>& names, const std::vector<double>& z) {
  const ferrant::PropertyPackage pkg{property_test::Components(names)};
  return pkg.LiquidEnthalpy(-273.15, z).v;
}

using feed_enthalpy::ShownAfter;
// What the refusal of the feed enthalpy `h` of the volume D says: the
// path and the value, the least a state of the feed has (to the six
// digits shown), what to give.
void ExpectRefusedFeedEnthalpy(const std::string& said, double h, double least) {
  EXPECT_NEAR(ShownAfter(said, "D.IN_F_H = "), h, 1e-6) << said;
  EXPECT_NEAR(ShownAfter(said, "GJ/kmol is below "), least, 1e-6) << said;
  EXPECT_NE(said.find(" GJ/kmol, the least molar enthalpy the property package gives the feed IN_F's composition in "
                      "any state: its liquid's in the cold, at any pressure"),
            std::string::npos)
      << said;
  EXPECT_NEAR(ShownAfter(said, "give IN_F_H at or above "), least, 1e-6) << said;
}

// The feed's enthalpy changed between two output times to one no state of
// the feed's can have (0.1 GJ/kmol below water's at 25 C, where cooling
// the liquid to 0 K takes off 0.022): no temperature of the volume can
// take it in.  Refused by its path before any step, by backward Euler and
// by IDA alike, naming the least a state of water has, its liquid's near
// 0 K; a fresh start refuses it as well.  Given back within that least (a
// liquid at -270 C, its true state), the run goes on from where it stood.
TEST(ExcharDynVolEnthalpyChange, AFeedEnthalpyBelowAnyStateIsRefusedBeforeAnyStep) {
  const double least = LeastOf({"WATER"}, {1.0});
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed steps" : "variable steps");
    Draining d;
    const zek::IntegrationOptions o = fixed ? FixedSteps(0.05) : zek::IntegrationOptions{};
    zek::Integrator run(d.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().message;
    const int steps = run.Report().steps;
    const double h = d.hl - 0.1;
    ASSERT_LT(h, least);
    ASSERT_TRUE(d.fs.SetValue("D.IN_F_H", KRValue(h))) << d.fs.Error();
    EXPECT_FALSE(run.IntegrateTo(5.0)) << "ran on to T = " << d.Get("T");
    const std::string said = run.Report().message;
    // Refused where it was given, before any step took the volume on.
    EXPECT_EQ(run.Report().steps, steps) << said;
    EXPECT_DOUBLE_EQ(run.Time(), 0.25) << said;
    EXPECT_NEAR(d.Get("T"), 25.0, 1e-6 * 25.0) << said;
    EXPECT_NE(said.find("given values changed since the last output time (D.IN_F_H) cannot be"), std::string::npos)
        << said;
    ExpectRefusedFeedEnthalpy(said, h, least);
    // A fresh start refuses it.
    zek::Integrator again(d.fs, o);
    EXPECT_FALSE(again.Start()) << "started at T = " << d.Get("T");
    ExpectRefusedFeedEnthalpy(again.Report().message, h, least);
    // The liquid at -270 C is a state: the run goes on, the volume cooling
    // toward it.
    const ferrant::PropertyPackage water{property_test::Components({"WATER"})};
    const double cold = water.LiquidEnthalpy(-270.0, std::vector<double>{1.0}).v;
    ASSERT_GT(cold, least);
    ASSERT_TRUE(d.fs.SetValue("D.IN_F_H", KRValue(cold))) << d.fs.Error();
    ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
    EXPECT_GT(run.Report().steps, steps);
    EXPECT_LT(d.Get("T"), 25.0);
  }
}

// A feed at the cold end of what its composition can be, 100 kmol/h of
// liquid at 1 atm into 1 m3 (Liquid-Only): water, a light hydrocarbon
// mix, ammonia with methanol at -270 C, and benzene at -265.88 C, where
// its Cp fit below 0 near 0 K takes its liquid's enthalpy 1e-5 GJ/kmol
// under the one at the type's lower bound.  Each is a state: the steady
// volume holds the feed's temperature.  1e-6 GJ/kmol below the least of
// them (for benzene, its own at -265.88 C) the feed is refused by name
// before any Newton step, the message showing that least.
struct ColdFeed {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double t;  // C
  bool atTurn = false;
};
void PrintTo(const ColdFeed& f, std::ostream* os) { *os << f.name; }
class ExcharDynVolColdFeed : public ::testing::TestWithParam<ColdFeed> {};
TEST_P(ExcharDynVolColdFeed, IsAStateAndBelowItsLeastIsRefused) {
  const ColdFeed& f = GetParam();
  const double p = 1.01325;
  const ferrant::PropertyPackage pkg{property_test::Components(f.names)};
  const double cold = pkg.LiquidEnthalpy(f.t, f.z).v, least = std::min(cold, LeastOf(f.names, f.z));
  {
    VolumeSheet d(f.names, {{"VALIDPHASES", KRValue("Liquid-Only")}});
    ASSERT_NO_FATAL_FAILURE(d.Feed(100.0, p, cold, f.z));
    ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
    const zek::SolveResult r = d.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    // At the turn of benzene's enthalpy two temperatures close by have it.
    EXPECT_NEAR(d.Get("T"), f.t, f.atTurn ? 0.5 : 1e-6);
    EXPECT_NEAR(pkg.LiquidEnthalpy(d.Get("T"), f.z).v, cold, 1e-12);
    EXPECT_NEAR(d.Get("H"), cold, 1e-12);
    EXPECT_NEAR(d.Get("RHOL") * d.Get("V"), d.Get("M"), 1e-9 * d.Get("M"));
  }
  VolumeSheet d(f.names, {{"VALIDPHASES", KRValue("Liquid-Only")}});
  const double below = least - 1e-6;
  ASSERT_NO_FATAL_FAILURE(d.Feed(100.0, p, below, f.z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
  const zek::SolveResult r = zek::SolveSteadyState(d.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0) << r.message;
  EXPECT_EQ(r.message.rfind("given values that cannot be together:\n  D.IN_F_H = ", 0), 0u) << r.message;
  ExpectRefusedFeedEnthalpy(r.message, below, least);
}
INSTANTIATE_TEST_SUITE_P(
    Fluids, ExcharDynVolColdFeed,
    ::testing::Values(ColdFeed{"water", {"WATER"}, {1.0}, -270.0},
                      ColdFeed{"light_hydrocarbons", {"PROPANE", "N-BUTANE", "N-PENTANE"}, {0.3, 0.3, 0.4}, -270.0},
                      ColdFeed{"ammonia_methanol", {"AMMONIA", "METHANOL"}, {0.4, 0.6}, -270.0},
                      ColdFeed{"benzene_in_its_dip", {"BENZENE"}, {1.0}, -265.88, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A closed feed's enthalpy carries nothing and is not weighed: benzene's
// least is above 0 GJ/kmol, and a feed of it given at 0 kmol/h with H 0
// is not refused for it; given a flow, the same H is.
TEST(ExcharDynVolClosedFeed, ItsEnthalpyIsWeighedOnlyWhereItFlows) {
  // The package's least, in benzene's dip a little below its liquid's at
  // the lower bound.
  const double p = 1.01325,
               least = ferrant::PropertyPackage{property_test::Components({"BENZENE"})}.LeastEnthalpies(
                   ZQ_TEMPERATURE::kLower)[0];
  ASSERT_GT(least, 0.0);
  for (const double flow : {0.0, 100.0}) {
    SCOPED_TRACE(flow);
    VolumeSheet d({"BENZENE"}, {{"VALIDPHASES", KRValue("Liquid-Only")}});
    ASSERT_NO_FATAL_FAILURE(d.Feed(flow, p, 0.0, {1.0}));
    ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
    const zek::SolveResult r = zek::SolveSteadyState(d.fs);
    const bool weighed = r.message.find("the least molar enthalpy") != std::string::npos;
    EXPECT_EQ(weighed, flow > 0.0) << r.message;
    if (flow > 0.0) ExpectRefusedFeedEnthalpy(r.message, 0.0, least);
  }
}

// The same kinds as the end of a ramp of the schedule, from the fixed-step
// run and from a variable-step one: refused where the ramp begins, the
// volume's temperature unchanged.
TEST_P(ExcharDynVolChange, RampedToIsRefusedWhereTheRampBegins) {
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed steps" : "variable steps");
    Draining d;
    zek::Integrator run(d.fs, fixed ? FixedSteps(0.05) : zek::IntegrationOptions{});
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().message;
    ASSERT_NO_FATAL_FAILURE(ramped_bad_value::ExpectRefusedWhereTheRampBegins(
        d.fs, run, "D." + GetParam().path, GetParam().value, 0.65, GetParam().unread));
    // The draining volume holds its feed's 25 C.
    EXPECT_NEAR(d.Get("T"), 25.0, 1e-6 * 25.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExcharDynVolChange,
                         ::testing::Values(Change{"negative_feed", "IN_F_F", -100.0},
                                           Change{"undefined_feed", "IN_F_F", NAN},
                                           Change{"no_pressure", "IN_F_P", 0.0},
                                           Change{"no_volume", "VOL", 0.0},
                                           Change{"negative_gain", "V_GAIN", -1.0},
                                           Change{"enthalpy_below_any_state", "IN_F_H", -0.31}),
                         changed_value::NameOf);

// A variable-step run of `fs` to the tolerances given, recording `paths`.
struct Tracked : zek::Integrator {
  Tracked(zek::Flowsheet& fs, double relTol, double absTol, const std::vector<std::string>& paths)
      : zek::Integrator(fs, Tolerances(relTol, absTol)) {
    for (const std::string& p : paths) EXPECT_TRUE(Record(p)) << p;
  }
  static zek::IntegrationOptions Tolerances(double relTol, double absTol) {
    zek::IntegrationOptions o;
    o.relTol = relTol;
    o.absTol = absTol;
    return o;
  }
};

// The volume's variable-step runs over the tolerances a user sets (absTol
// relTol / 100), each check's bound scaled to the run's.
class ExcharDynVolRun : public ::testing::TestWithParam<double> {};

// The excess volume's decay over three time constants: the steps' local
// errors add up to a few relTol of the volume (1.2 m3 at the start), and
// the run stays within 20 relTol of it, at relTol 1e-4 2.4e-3 m3, which a
// time constant 5 % off (3.7e-3 m3 at one of them) still fails.
TEST_P(ExcharDynVolRun, VariableStepsFollowTheExponential) {
  Draining d;
  Tracked run(d.fs, GetParam(), GetParam() / 100, {"D.V"});
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(3.0 * d.tau)) << run.Report().Summary();
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 5u);
  for (size_t k = 0; k < t.size(); ++k)
    EXPECT_NEAR(run.Series(0)[k], 1.0 + 0.2 * std::exp(-t[k] / d.tau), 20.0 * GetParam() * 1.2) << t[k];
}

// The feed cut and restored while the excess volume drains: from 10 kmol/h
// to `cut` (0, or a trickle of 1e-9) at kCutAt, back to 10 at kRestoreAt,
// each at once or by a ramp over kCutRamp.  The outflow law gives
// rho dV/dt = -max(F, 1) V_GAIN (V - VOL) / VOL at every feed F, so the
// excess decays as exp(-V_GAIN / (rho VOL) times the integral of max(F, 1)
// over time): with the feed cut it falls ten times slower (the flow scale
// floored at 1), and at rest it would hold.  The outflow is
// F + max(F, 1) V_GAIN (V - VOL) / VOL.
using feed_cuts::FeedCut;
class ExcharDynVolFeedCut : public ::testing::TestWithParam<FeedCut> {};
constexpr double kCutAt = 0.25, kRestoreAt = 0.75, kCutRamp = 0.1, kFed = 10.0;  // h, kmol/h

// The feed at t, and the integral of max(F, 1) from 0 to t: F is linear
// between the schedule's knots, so each piece is a trapezoid, split where
// F crosses 1.
struct FeedSchedule {
  std::vector<double> t, f;
  FeedSchedule(const FeedCut& c) {
    const double span = c.ramp ? kCutRamp : 0.0;
    t = {0.0, kCutAt, kCutAt + span, kRestoreAt, kRestoreAt + span};
    f = {kFed, kFed, c.cut, c.cut, kFed};
  }
  // Just after `time`, or (`before`) just before it: the two differ at a
  // step, which an output time may stand at.
  double At(double time, bool before = false) const {
    for (size_t k = 1; k < t.size(); ++k)
      if (before ? time <= t[k] : time < t[k])
        return t[k] == t[k - 1] ? f[k] : f[k - 1] + (f[k] - f[k - 1]) * (time - t[k - 1]) / (t[k] - t[k - 1]);
    return f.back();
  }
  double ScaleIntegral(double time) const {
    auto piece = [](double t0, double f0, double t1, double f1) {
      if ((f0 - 1.0) * (f1 - 1.0) < 0.0) {
        const double ts = t0 + (1.0 - f0) / (f1 - f0) * (t1 - t0);
        return 0.5 * (std::max(f0, 1.0) + 1.0) * (ts - t0) + 0.5 * (1.0 + std::max(f1, 1.0)) * (t1 - ts);
      }
      return 0.5 * (std::max(f0, 1.0) + std::max(f1, 1.0)) * (t1 - t0);
    };
    double sum = 0.0;
    for (size_t k = 1; k < t.size() && t[k - 1] < time; ++k) {
      const double end = std::min(time, t[k]);
      if (end > t[k - 1]) sum += piece(t[k - 1], f[k - 1], end, f[k - 1] + (f[k] - f[k - 1]) * (end - t[k - 1]) / (t[k] - t[k - 1]));
    }
    if (time > t.back()) sum += (time - t.back()) * std::max(f.back(), 1.0);
    return sum;
  }
};

TEST_P(ExcharDynVolFeedCut, TheExcessDrainsOnTheFlowScaleOfEachFeed) {
  const FeedCut& c = GetParam();
  Draining d;
  const double gain = 10.0, volume = 1.0;
  Tracked run(d.fs, c.relTol, c.relTol / 100, {"D.V", "D.IN_F_F", "D.OUT_P_F", "D.T"});
  ASSERT_TRUE(run.Start()) << run.Report().message;
  if (c.ramp) {
    ASSERT_TRUE(run.Ramp("D.IN_F_F", kCutAt, kCutAt + kCutRamp, c.cut)) << run.Report().message;
    ASSERT_TRUE(run.Ramp("D.IN_F_F", kRestoreAt, kRestoreAt + kCutRamp, kFed)) << run.Report().message;
  } else {
    ASSERT_TRUE(run.Schedule("D.IN_F_F", kCutAt, c.cut)) << run.Report().message;
    ASSERT_TRUE(run.Schedule("D.IN_F_F", kRestoreAt, kFed)) << run.Report().message;
  }
  for (int k = 1; k <= 30; ++k) ASSERT_TRUE(run.IntegrateTo(0.05 * k)) << run.Report().Summary();
  const FeedSchedule feed(c);
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 30u);
  // Within 20 relTol of the starting 1.2 m3, as the uncut drain above; a
  // cut drained on the flow scale of 10 kmol/h would leave the excess at
  // the restore 0.065 m3 below the hand's, at 1e-4 some 27 times that
  // bound.
  const double within = 20.0 * c.relTol * 1.2;
  double heldFeed = HUGE_VAL;
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    const double excess = 0.2 * std::exp(-gain / (d.rho * volume) * feed.ScaleIntegral(t[k]));
    EXPECT_NEAR(run.Series(0)[k], volume + excess, within);
    // At a step's time the output may hold either side of it; on a ramp
    // the feed is the ramp's at the output's time, within its round-off.
    const double after = feed.At(t[k]), before = feed.At(t[k], true);
    const double f = std::fabs(run.Series(1)[k] - before) < std::fabs(run.Series(1)[k] - after) ? before : after;
    EXPECT_NEAR(run.Series(1)[k], f, 1e-9 * kFed);
    EXPECT_NEAR(run.Series(2)[k], f + std::max(f, 1.0) * gain * excess / volume,
                std::max(f, 1.0) * gain * within / volume + 1e-9 * kFed);
    EXPECT_GE(run.Series(2)[k], 0.0);
    EXPECT_NEAR(run.Series(3)[k], 25.0, 1e-9);
    if (t[k] >= kCutAt + kCutRamp && t[k] <= kRestoreAt) heldFeed = std::min(heldFeed, run.Series(1)[k]);
  }
  EXPECT_EQ(heldFeed, c.cut);
}
INSTANTIATE_TEST_SUITE_P(Cuts, ExcharDynVolFeedCut, ::testing::ValuesIn(feed_cuts::FeedCuts()), feed_cuts::Name);

// Shut in: the volume's outflow is no given flow but its law's, so cut
// with its feed from its steady state, where V = VOL, the law takes it to
// the feed's.  From the steady state the defaults give (the feed and VOL
// only, as the README's list), benzene and toluene equimolar at 1 atm and
// the enthalpy of their split at 95 C, methanol and water equimolar there
// at 80 C, and liquid water at 25 C, 100 kmol/h into 1 m3: the feed cut
// to nothing or to a 1e-9 kmol/h trickle at 0.25 h, at once or by ramps
// over 0.1 h, and restored at 0.75 h.  What enters leaves, so the volume
// holds its moles, its energy (no heat reaches it), its split and its
// temperature throughout, the outflow following the feed, and reopened it
// stands at the steady state it was shut in from.
struct VolumeFluid {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double t;  // C, at 1 atm
};
void PrintTo(const VolumeFluid* f, std::ostream* os) { *os << f->name; }
const VolumeFluid kBenzeneToluene{"benzene_toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0};
const VolumeFluid kMethanolWater{"methanol_water", {"METHANOL", "WATER"}, {0.5, 0.5}, 80.0};
const VolumeFluid kWater{"water", {"WATER"}, {1.0}, 25.0};
class ExcharDynVolShutIn : public ::testing::TestWithParam<std::tuple<const VolumeFluid*, FeedCut>> {};
TEST_P(ExcharDynVolShutIn, HoldsItsMolesAndEnergyAndStandsAtItsSteadyStateReopened) {
  const auto& [fluid, c] = GetParam();
  const double p = 1.01325, fed = 100.0;
  ferrant::PropertyPackage pkg{property_test::Components(fluid->names)};
  const double h = pkg.EquilibriumEnthalpy(fluid->t, p, fluid->z);
  VolumeSheet d(fluid->names);
  ASSERT_NO_FATAL_FAILURE(d.Feed(fed, p, h, fluid->z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
  const zek::SolveResult r = d.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_NEAR(d.Get("T"), fluid->t, 1e-6);
  ASSERT_NEAR(d.Get("V"), 1.0, 1e-9);
  if (fluid->names.size() > 1) {
    ASSERT_GT(d.Get("VF"), 0.0) << "boiling";
    ASSERT_LT(d.Get("VF"), 1.0) << "boiling";
  }
  std::vector<double> steady;
  const std::vector<const char*> kept = {"M", "E", "T", "VF", "V"};
  for (const char* m : kept) steady.push_back(d.Get(m));
  Tracked run(d.fs, c.relTol, c.relTol / 100, {"D.M", "D.E", "D.T", "D.OUT_P_F", "D.IN_F_F"});
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow feed{fed, c, kCutAt, kRestoreAt, kCutRamp};
  ASSERT_NO_FATAL_FAILURE(feed.Schedule(run, "D.IN_F_F"));
  for (int k = 1; k <= 30; ++k) ASSERT_TRUE(run.IntegrateTo(0.05 * k)) << run.Report().Summary();
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 30u);
  const double m0 = steady[0], e0 = steady[1];
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    EXPECT_NEAR(run.Series(0)[k], m0, 10 * c.relTol * m0);
    EXPECT_NEAR(run.Series(1)[k], e0, 10 * c.relTol * std::fabs(e0));
    EXPECT_NEAR(run.Series(2)[k], fluid->t, 1e-6);
    EXPECT_NEAR(run.Series(3)[k], run.Series(4)[k], 10 * c.relTol * fed);
  }
  for (size_t k = 0; k < kept.size(); ++k)
    EXPECT_NEAR(d.Get(kept[k]), steady[k], 10 * c.relTol * (1.0 + std::fabs(steady[k]))) << kept[k];
  EXPECT_NEAR(d.Get("OUT_P_F"), fed, 10 * c.relTol * fed);
  EXPECT_NEAR(d.Get("OUT_P_H"), h, 10 * c.relTol * std::fabs(h));
}
INSTANTIATE_TEST_SUITE_P(Cuts, ExcharDynVolShutIn,
                         ::testing::Combine(::testing::Values(&kBenzeneToluene, &kMethanolWater, &kWater),
                                            ::testing::ValuesIn(feed_cuts::FeedCuts())),
                         feed_cuts::NameWith<VolumeFluid>);

}  // namespace

namespace {

// --- starts ------------------------------------------------------------------------------------
// The initial conditions the start of a run is assembled with, for a
// volume fed as above: true components hold MCP and the temperature for
// the states MCP and E.
std::string StartReport(VolumeSheet& d) {
  d.Feed(10.0, 1.2, 30.0, std::vector<double>(d.names.size(), 1.0 / static_cast<double>(d.names.size())));
  d.Fix("VOL", 1.0);
  zek::Assembly a(d.fs, zek::Phase::Initial);
  return a.Assemble() ? "" : a.Error();
}

TEST(ExcharDynVolStart, TrueComponentsHoldTheTemperature) {
  const Options liquid = {{"VALIDPHASES", KRValue("Liquid-Only")}};
  {
    VolumeSheet d({"BENZENE", "TOLUENE"}, liquid, kTrueList);
    ASSERT_EQ(d.Spec("T"), ZQ_Initial);
    EXPECT_EQ(StartReport(d), "");
  }
  // The temperature set back to free: one condition short, the states
  // without one named as candidates.
  VolumeSheet d({"BENZENE", "TOLUENE"}, liquid, kTrueList);
  ASSERT_TRUE(d.fs.SetSpec("D.T", ZQ_Free)) << d.fs.Error();
  const std::string report = StartReport(d);
  EXPECT_NE(report.find("3 state(s): D.MCP(\"BENZENE\") D.MCP(\"TOLUENE\") D.E, 2 initial condition(s)"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("give an initial value (specification 2) to one of: D.E"), std::string::npos) << report;
}

// TRUECOMPS forced "Yes" where the phases allow no true components: the
// balances run on MC, which the true-component statements have freed
// with E, so only the temperature is held.
TEST(ExcharDynVolStart, ForcedTrueComponentsWithThreePhasesAreNamed) {
  VolumeSheet d({"WATER", "BENZENE"}, {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}, {"TRUECOMPS", KRValue("Yes")}});
  EXPECT_EQ(d.Spec(Of("MC", "WATER")), ZQ_Free);
  EXPECT_EQ(d.Spec("E"), ZQ_Free);
  EXPECT_EQ(d.Spec("T"), ZQ_Initial);
  const std::string report = StartReport(d);
  EXPECT_NE(report.find("3 state(s): D.MC(\"WATER\") D.MC(\"BENZENE\") D.E, 1 initial condition(s): D.T;"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("to one of: D.MC(\"WATER\") D.MC(\"BENZENE\") D.E"), std::string::npos) << report;
}

// --- bad input ---------------------------------------------------------------------------------
// A zero volume, and a zero time scaler (only ever above 0: the
// accumulations divide by it), are refused before the solve by their
// paths; a zero unit factor (a parameter with no physical range of its
// own): the host names the model and the equation whose residual is not
// finite.
TEST(ExcharDynVolBadInput, NonFiniteResidualsAreNamed) {
  struct Row {
    const char* zero;  // a member or global set to 0
    Options options;
    const char* named;  // the refused input, or the equation
  } rows[] = {{"D.VOL", {}, "D.VOL = 0: must be above 0"},
              {"D.TIMESCALER", {}, "D.TIMESCALER = 0: must be above 0"},
              {"UCF18", {{"EQHEATCAP", KRValue("Yes")}}, "D: ZQ_Eqn106"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.zero);
    Draining d;
    for (const auto& [path, value] : r.options) d.Set(path, value);
    ASSERT_TRUE(d.fs.SetValue(r.zero, KRValue(0.0))) << d.fs.Error();
    d.Fix("EQUIPMASS", 100.0);
    d.Fix("EQUIPCP", 0.5);
    const zek::SolveResult result = zek::SolveSteadyState(d.fs);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(r.named), std::string::npos) << result.message;
  }
}

}  // namespace

namespace {

// --- decant, polymer and catalyst: what each configuration sends --------------------------------
TEST(ExcharDynVolHost, DecantPolymerAndCatalystEquations) {
  struct Row {
    const char* config;
    std::vector<std::string> present, absent;
  };
  const Row rows[] = {
      {"EXCHARDYNVOL_decant_liquid_free_water",
       {"ZQ_Eqn74", "ZQ_Eqn75", "ZQ_Eqn85", "ZQ_Eqn90", "ZQ_Eqn92[1]", "ZQ_Eqn95[1]", "ZQ_Eqn115", "ZQ_Eqn119",
        "ZQ_Eqn158[1]", "ZQ_Eqn159[1]", "ZQ_Eqn166", "ZQ_Eqn173"},
       {"ZQ_Eqn88", "ZQ_Eqn96", "ZQ_Eqn163[1]", "ZQ_Eqn174"}},
      {"EXCHARDYNVOL_decant_vapour_free_water",
       {"ZQ_Eqn76", "ZQ_Eqn78", "ZQ_Eqn93", "ZQ_Eqn94[1]", "ZQ_Eqn143", "ZQ_Eqn150", "ZQ_Eqn160", "ZQ_Eqn161[1]",
        "ZQ_Eqn162[1]", "ZQ_Eqn168", "ZQ_Eqn169"},
       {"ZQ_Eqn74", "ZQ_Eqn151"}},
      // Decanting without free water: no outflow limit at all, only the
      // second-liquid outlet's state.
      {"EXCHARDYNVOL_decant_three_phase",
       {"ZQ_Eqn95", "ZQ_Eqn143", "ZQ_Eqn149", "ZQ_Eqn150", "ZQ_Eqn170", "ZQ_Eqn171", "ZQ_Eqn172", "ZQ_Eqn173"},
       {"ZQ_Eqn92", "ZQ_Eqn94", "ZQ_Eqn157", "ZQ_Eqn158", "ZQ_Eqn160", "ZQ_Eqn161", "ZQ_Eqn163", "ZQ_Eqn166",
        "ZQ_Eqn168", "ZQ_Eqn174", "ZQ_Eqn74", "ZQ_Eqn76"}},
      {"EXCHARDYNVOL_decant_vapour_free_water_reverse",
       {"ZQ_Eqn82", "ZQ_Eqn89", "ZQ_Eqn157", "ZQ_Eqn94[1]"},
       {"ZQ_Eqn85", "ZQ_Eqn161[1]"}},
      {"EXCHARDYNVOL_V2_3_polymer",
       {"ZQ_Eqn179", "ZQ_Eqn184", "ZQ_Eqn185", "ZQ_Eqn186", "ZQ_Eqn203", "ZQ_Eqn204", "ZQ_Eqn205", "ZQ_Eqn206",
        "ZQ_Eqn207", "ZQ_Eqn208", "ZQ_Eqn209"},
       {"ZQ_Eqn202", "ZQ_Eqn210", "ZQ_Eqn211", "ZQ_Eqn180"}},
      {"EXCHARDYNVOL_V2_3_polymer_vapour", {"ZQ_Eqn193", "ZQ_Eqn195"}, {"ZQ_Eqn184"}},
      {"EXCHARDYNVOL_V2_3_polymer_liquid", {"ZQ_Eqn196", "ZQ_Eqn198"}, {"ZQ_Eqn184"}},
      {"EXCHARDYNVOL_V2_4_polymer_sites",
       {"ZQ_Eqn211", "ZQ_Eqn212", "ZQ_Eqn213", "ZQ_Eqn214", "ZQ_Eqn215", "ZQ_Eqn216", "ZQ_Eqn217"},
       {"ZQ_Eqn203", "ZQ_Eqn207", "ZQ_Eqn218"}},
      {"EXCHARDYNVOL_V2_5_catalyst",
       {"ZQ_Eqn179", "ZQ_Eqn180", "ZQ_Eqn181", "ZQ_Eqn182", "ZQ_Eqn183"},
       {"ZQ_Eqn184", "ZQ_Eqn203"}},
      {"EXCHARDYNVOL_V2_6_without_second_moment", {"ZQ_Eqn210"}, {"ZQ_Eqn209"}},
      {"EXCHARDYNVOL_V2_6_true_components_polymer", {"ZQ_Eqn207"}, {"ZQ_Eqn184", "ZQ_Eqn185", "ZQ_Eqn186"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Volume b(Case(r.config));
    // A procedure's equations are named by the statement and the output.
    auto has = [&](const std::string& n) {
      for (const auto& e : b.model->EquationRecord().equations)
        if (e.name == n || e.name.rfind(n + "[", 0) == 0) return true;
      return false;
    };
    for (const auto& n : r.present) EXPECT_TRUE(has(n)) << n;
    for (const auto& n : r.absent) EXPECT_FALSE(has(n)) << n;
  }
}

// The distribution balance carries the time factor of the holdups it
// belongs to; the scaled moments their factors as written.
TEST(ExcharDynVolHost, PolymerTrees) {
  Volume d(Case("EXCHARDYNVOL_V2_3_polymer_distribution"));
  const auto* w = d.equation("ZQ_Eqn202");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Tree(*w),
            "20 21 21 i1000 22 i3600 TIMESCALER 19 21 der(M.OUT_P_W(1)) MC(\"PE\") 21 OUT_P_W(1) der(M.MC(\"PE\")) "
            "21 i1000 20 21 21 IN_F_F IN_F_Z(\"PE\") IN_F_W(1) 21 21 OUT_P_F OUT_P_Z(\"PE\") OUT_P_W(1)");
  EXPECT_EQ(Tree(*d.equation("ZQ_Eqn203")),
            "19 21 der(M.MSCALAR(\"ZMOM\")) 22 i3600 TIMESCALER 20 21 21 OUT_P_F OUT_P_Z(\"PE\") 21 MWS(\"PE\") "
            "OUT_P_POLSCALAR(\"ZMOM\") 21 21 IN_F_F IN_F_Z(\"PE\") 21 MWS(\"PE\") IN_F_POLSCALAR(\"ZMOM\")");
  EXPECT_EQ(Tree(*d.equation("ZQ_Eqn204")), "20 MSCALAR(\"ZMOM\") 21 21 OUT_P_POLSCALAR(\"ZMOM\") MC(\"PE\") MWS(\"PE\")");
  EXPECT_EQ(Tree(*d.equation("ZQ_Eqn209")), "20 22 SMOMC POLSCALES(\"SMOM\") OUT_P_POLSCALAR(\"SMOM\")");
}

// The distribution's start r·ITAU²·exp(-r·ITAU), given and held at the
// start, when the distribution is on.
TEST(ExcharDynVolAssignments, DistributionStart) {
  conformance::Config c =
      Polymer("Vapor-Liquid", {{"DISTRIBUTION", KRValue("On")}, {"RSET", KRValue(ZQ_StrSetValue("1\"5000\""))}});
  c.options.back().second = KRValue(ZQ_IntSetValue(1, 1));
  Built one(c);
  ASSERT_TRUE(one.result.ok) << one.result.error;
  EXPECT_NEAR(one.get("OUT_P_W(1)"), 4e-08 * std::exp(-0.0002), 1e-20);
  EXPECT_EQ(one.spec("OUT_P_W(1)"), ZQ_Initial);
  c.options.back().second = KRValue(ZQ_IntSetValue(5000, 5000));
  Built far(c);
  ASSERT_TRUE(far.result.ok) << far.result.error;
  EXPECT_NEAR(far.get("OUT_P_W(5000)"), 2e-4 * std::exp(-1.0), 1e-16);
}

}  // namespace

namespace {

// The distribution balance per hour like its siblings: with the model
// time in seconds (TIMESCALER 1) its accumulation counts 3600 times.
TEST(ExcharDynVolValues, DistributionBalanceFollowsTheTimeScaler) {
  for (double ts : {3600.0, 1.0}) {
    SCOPED_TRACE(ts);
    Volume b(Case("EXCHARDYNVOL_V2_3_polymer_distribution"));
    b.set("TIMESCALER", ts);
    b.model->OUT_P_W(1).DERIVATIVE().SetValue(0.25);
    const double mc = b.get(Of("MC", "PE")), w = b.get("OUT_P_W(1)"),
                 dmc = b.model->MC("PE").DERIVATIVE().Value();
    const double flows = b.get("IN_F_F") * b.get(Of("IN_F_Z", "PE")) * b.get("IN_F_W(1)") -
                         b.get("OUT_P_F") * b.get(Of("OUT_P_Z", "PE")) * w;
    const double expected = 1000.0 * (3600.0 / ts) * (0.25 * mc + w * dmc) - 1000.0 * flows;
    EXPECT_NEAR(b.residual("ZQ_Eqn202"), expected, 1e-9 * std::abs(expected));
  }
}

}  // namespace

namespace {

// --- decanting without free water --------------------------------------------------------------
// "Vapor-Liquid" has no second liquid to draw: the outflows get no limit,
// the outlet no composition or enthalpy, the holdup splits as without
// decanting, and the second-liquid outlet's state alone (3 + n equations)
// is written.
TEST(ExcharDynVolBadInput, DecantWithoutFreeWaterLeavesTheOutflowsOpen) {
  conformance::Config c = Case("EXCHARDYNVOL_V1_1_defaults");
  Volume plain(c);
  c.options.push_back({"DECANT", KRValue(true)});
  Volume b(c);
  auto has = [&](const std::string& n) {
    for (const auto& e : b.model->EquationRecord().equations)
      if (e.name == n || e.name.rfind(n + "[", 0) == 0) return true;
    return false;
  };
  for (const char* n : {"ZQ_Eqn95", "ZQ_Eqn131", "ZQ_Eqn132", "ZQ_Eqn133", "ZQ_Eqn170", "ZQ_Eqn171", "ZQ_Eqn172",
                        "ZQ_Eqn173"})
    EXPECT_TRUE(has(n)) << n;
  for (const char* n : {"ZQ_Eqn92", "ZQ_Eqn94", "ZQ_Eqn96", "ZQ_Eqn157", "ZQ_Eqn158", "ZQ_Eqn160", "ZQ_Eqn161",
                        "ZQ_Eqn163", "ZQ_Eqn166", "ZQ_Eqn168", "ZQ_Eqn174", "ZQ_Eqn175"})
    EXPECT_FALSE(has(n)) << n;
  // Two components: no limit (-1), the outlet's composition and enthalpy
  // (-3) for the second liquid's temperature, pressure, composition and
  // enthalpy (+5).
  EXPECT_EQ(b.prepared.equations, plain.prepared.equations - 1 - 3 + 5);

  // Fed, the second liquid's state held (no "Vapor-Liquid" sub-model
  // gives it): square without decanting; decanting, short of the 2 + n + 1
  // equations of the outflows, the outlet's composition and its enthalpy
  // (which unknowns the assembly lists is the matching's choice).
  for (const bool decant : {false, true}) {
    SCOPED_TRACE(decant);
    VolumeSheet d({"BENZENE", "TOLUENE"}, {{"DECANT", KRValue(decant)}});
    ASSERT_NO_FATAL_FAILURE(d.Feed(10.0, 1.2, 30.0, {0.5, 0.5}));
    for (const auto& [member, v] : Values{{"VOL", 1.0}, {"LF2", 0.0}, {"HL2", 0.0}, {Of("X2", "BENZENE"), 0.5},
                                          {Of("X2", "TOLUENE"), 0.5}})
      ASSERT_NO_FATAL_FAILURE(d.Fix(member, v));
    zek::Assembly a(d.fs);
    EXPECT_EQ(a.Assemble(), !decant) << a.Error();
    if (!decant) continue;
    int rows = 0, unknowns = 0;
    ASSERT_EQ(std::sscanf(a.Error().c_str(), "the system is not square: %d equations, %d unknowns", &rows, &unknowns),
              2)
        << a.Error();
    EXPECT_EQ(unknowns - rows, 2 + 2 + 1) << a.Error();
  }
}

// --- polymer: set-up refused ---------------------------------------------------------------------
// A scale the links read by name but the scale set lacks: the set-up
// refuses, naming the array and the index, and leaves no lookup error
// behind.
TEST(ExcharDynVolBadInput, MissingScaleIsNamed) {
  conformance::Config c = Polymer("Vapor-Liquid", {{"POLSCALESET", Names("SFLOW\"SMOM\"")}});
  std::erase_if(c.values, [](const auto& v) {
    return v.first.rfind("POLSCALES(", 0) == 0 && v.first != "POLSCALES(\"SFLOW\")" &&
           v.first != "POLSCALES(\"SMOM\")";
  });
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  vandor_test::InstalledMessageLog log;
  EXPECT_LT(b.model->SetUpEquations(), 0);
  const std::string said = log.Said();
  EXPECT_NE(said.find("M: the polymer attribute \"ZMOM\" is not selected (list option \"POLY-ATT\")"),
            std::string::npos)
      << said;
  EXPECT_FALSE(vandor::HasLookupError());
}

// --- solves checked by hand: decanting ------------------------------------------------------------
// Water, benzene and toluene at 77 C and 1.01325 bar, three phases, fed at
// 100 kmol/h with the enthalpy of that state into 1 m3, the free water
// drawn off: at steady state the holdup keeps the feed's state, the
// outflow splits by the phase fractions, the withdrawal is the free water
// and every component leaves as it came.
TEST(ExcharDynVolSolve, DecantedFreeWaterSteadyStateByHand) {
  const std::vector<const char*> names = {"WATER", "BENZENE", "TOLUENE"};
  const std::vector<double> z = {0.4, 0.3, 0.3};
  const double p = 1.01325, f = 100.0;
  property_test::Alone plain("PROPS_FLASH2W", names);
  ASSERT_NO_FATAL_FAILURE(plain.State(77.0, p, z));
  ASSERT_TRUE(plain.Solve().ok);
  const double vf = plain.Get("VF"), lf1 = plain.Get("LF1"), lf2 = plain.Get("LF2");
  for (double x : {vf, lf1, lf2}) {
    ASSERT_GT(x, 0.0) << vf << " " << lf1 << " " << lf2;
    ASSERT_LT(x, 1.0);
  }
  VolumeSheet d(names, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}, {"DECANT", KRValue(true)}});
  ASSERT_NO_FATAL_FAILURE(d.Feed(f, p, plain.Get("H"), z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("VOL", 1.0));
  d.StartFrom(plain, "PFLASH2W",
              {"T", "P", "H", "VF", "LF1", "LF2", "VFW", "LFW", "HV", "HL1", "HL2", "RHOV", "RHOL1", "RHOL2"},
              {"Z", "X1", "X2", "Y", "K", "KID", "GAMMA1"});
  const double m = 1.0 / (vf / plain.Get("RHOV") + lf1 / plain.Get("RHOL1") + lf2 / plain.Get("RHOL2"));
  for (const auto& [member, v] :
       Values{{"M", m}, {"MV", vf * m}, {"ML1", lf1 * m}, {"ML2", lf2 * m}, {"VV", vf * m / plain.Get("RHOV")},
              {"VL1", lf1 * m / plain.Get("RHOL1")}, {"VL2", lf2 * m / plain.Get("RHOL2")}, {"V", 1.0},
              {"E", m * plain.Get("H")}, {"F_OUTR", f}, {"FV_OUT", vf * f}, {"FL1_OUT", lf1 * f},
              {"FL2_OUT", lf2 * f}, {"FVL1_OUT", (vf + lf1) * f}, {"OUT_P_F", (vf + lf1) * f},
              {"OUT_WD_F", lf2 * f}})
    d.Set(member, KRValue(v));
  for (size_t i = 0; i < names.size(); ++i) {
    d.Set(Of("MC", names[i]), KRValue(z[i] * m));
    d.Set(Of("OUT_WD_Z", names[i]), KRValue(plain.Get(Of("X2", names[i]))));
  }
  ASSERT_TRUE(d.Solve().ok);

  EXPECT_NEAR(d.Get("T"), 77.0, 1e-8);
  EXPECT_NEAR(d.Get("VF"), vf, 1e-8);
  EXPECT_NEAR(d.Get("LF2"), lf2, 1e-8);
  const double out = d.Get("F_OUTR");
  EXPECT_NEAR(out, f, 1e-9);
  EXPECT_NEAR(d.Get("FV_OUT"), d.Get("VF") * out, 1e-10);
  EXPECT_NEAR(d.Get("FL1_OUT"), d.Get("LF1") * out, 1e-10);
  EXPECT_NEAR(d.Get("FL2_OUT"), d.Get("LF2") * out, 1e-10);
  EXPECT_NEAR(d.Get("OUT_WD_F"), d.Get("LF2") * out, 1e-10);
  EXPECT_NEAR(d.Get("OUT_P_F"), (d.Get("VF") + d.Get("LF1")) * out, 1e-10);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(d.Get(Of("OUT_WD_Z", names[i])), d.Get(Of("X2", names[i])), 1e-12);
    EXPECT_NEAR(f * z[i] - d.Get("OUT_P_F") * d.Get(Of("OUT_P_Z", names[i])) -
                    d.Get("OUT_WD_F") * d.Get(Of("OUT_WD_Z", names[i])),
                0.0, 1e-10);
  }
}

// --- solves checked by hand: reverse flow ---------------------------------------------------------
// Liquid water at 25 C under reverse flow, the outflow fixed at 0.5 kmol/h,
// the inflow free, the gain 1, started with 1.8 m3 in 1 m3: the inlet
// first runs backward, IN_F_F = 0.5 - (V - 1), and turns forward when the
// excess volume has fallen to 0.5 m3.  Between, the excess decays with
// tau = rho VOL / V_GAIN, so the switch is at tau ln 1.6.  The run follows
// the volume within 20 relTol of its 1.8 m3 (a few relTol add up over the
// decay), and the inflow, V's image, within the same; the switch is
// where the inflow crosses zero at the slope 0.5 / tau, so it is located
// within 2 tau times that.  At relTol 1e-4: 3.6e-3 m3 and 0.4 h of the
// 26 h, which a gain 5 % off (1.3 h, and 1.2e-2 m3 at the switch) still
// fails.
struct Reversing : Water {
  Reversing()
      : Water({{"VALIDPHASES", KRValue("Liquid-Only")}, {"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
              -0.3, 1.0, 1.8) {
    Free("IN_F_F", -0.3);
    Fix("OUT_P_F", 0.5);
    Fix("OUT_P_HREV", hl);
    Fix(Of("OUT_P_ZREV", "WATER"), 1.0);
    Fix("OUT_P_AVREV", 1.0);
    Set("F_OUTR", KRValue(0.5));
  }
};

TEST_P(ExcharDynVolRun, ReverseFlowSwitchIsLocated) {
  Reversing d;
  Tracked run(d.fs, GetParam(), GetParam() / 100, {"D.V", "D.IN_F_F"});
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double tau = d.rho, at = tau * std::log(1.6), volume = 20.0 * GetParam() * 1.8;
  ASSERT_TRUE(run.IntegrateTo(2.0 * at)) << run.Report().Summary();
  const zek::IntegrationReport& r = run.Report();
  EXPECT_EQ(r.switches, 1);
  EXPECT_EQ(r.lastSwitch, "D: ZQ_If37 (on IN_F_F) now holds");
  EXPECT_NEAR(r.lastSwitchTime, at, 2.0 * tau * volume);
  const auto& t = run.Times();
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    const double excess = 0.8 * std::exp(-t[k] / tau);
    EXPECT_NEAR(run.Series(0)[k], 1.0 + excess, volume);
    EXPECT_NEAR(run.Series(1)[k], 0.5 - excess, volume);
  }
  EXPECT_GT(run.Series(1).back(), 0.0);
}

// --- solves checked by hand: polymer ----------------------------------------------------------------
// Benzene with polyethylene, liquid at 50 C, fed at 10 kmol/h into 1 m3;
// the scalar moments and two segment flows, the scales away from 1; the
// holdup started at its steady state.
struct PolymerVolume : VolumeSheet {
  explicit PolymerVolume(const Options& more = {}, const std::vector<const char*>& components = {"BENZENE", "PE"},
                         const char* polymers = "PE\"")
      : VolumeSheet(components,
                    With({{"VALIDPHASES", KRValue("Liquid-Only")},
                          {"POLYMERPROP", KRValue(true)},
                          {"ATTS", Names("ZMOM\"SMOM\"")},
                          {"SEGATTS", Names("SFLOW\"")},
                          {"POLSCALESET", Names("ZMOM\"SFLOW\"SMOM\"")}},
                         more),
                    {{"POLYMER", Names(polymers)}, {"SEGMENTS", Names("S1\"S2\"")}}) {
    std::vector<double> z(names.size(), 0.1);
    z[0] = 1.0 - 0.1 * static_cast<double>(names.size() - 1);
    property_test::Alone plain("PROPS_LIQUID", names, "X");
    plain.State(50.0, 1.01325, z);
    EXPECT_TRUE(plain.Solve().ok);
    const double rho = plain.Get("RHOL"), hl = plain.Get("HL");
    EXPECT_TRUE(fs.SetValue("UCF13", KRValue(0.0))) << fs.Error();
    Feed(10.0, 1.01325, hl, z);
    Fix("VOL", 1.0);
    StartFrom(plain, "PLIQ", {"T", "P", "HL", "RHOL"}, {"X"});
    m = rho;
    for (const auto& [member, v] : Values{{"H", hl}, {"M", m}, {"E", m * hl}, {"V", 1.0}, {"OUT_P_F", 10.0},
                                          {"F_OUTR", 10.0}, {"FL_OUT", 10.0}})
      Set(member, KRValue(v));
    for (size_t i = 0; i < names.size(); ++i) Set(Of("MC", names[i]), KRValue(z[i] * m));
    for (const auto& [a, v] : Values{{"ZMOM", 2e-4}, {"SMOM", 5e-3}}) {
      Fix("IN_F_POLSCALAR(\"" + a + "\")", v);
      Set("OUT_P_POLSCALAR(\"" + a + "\")", KRValue(v));
    }
    for (const auto& [s, v] : Values{{"S1", 0.03}, {"S2", 0.01}}) {
      Fix(Seg("IN_F_POLSEG", s), v);
      Set(Seg("OUT_P_POLSEG", s), KRValue(v));
    }
    for (const auto& [a, v] : Values{{"ZMOM", 0.5}, {"SFLOW", 2.0}, {"SMOM", 4.0}})
      Set("POLSCALES(\"" + a + "\")", KRValue(v));
  }
  static std::string Seg(const char* member, const std::string& s) {
    return std::string(member) + "(\"" + s + "\",\"SFLOW\")";
  }
  ZQ_EXCHARDYNVOL& model() { return *static_cast<ZQ_EXCHARDYNVOL*>(fs.Model("D")); }
  double m = 0.0;
};

// At steady state the outlet carries the inlet's attributes at equal
// polymer flows; the holdups are the attributes times the polymer's mass;
// the links scale them as written.
TEST(ExcharDynVolSolve, PolymerSteadyStateByHand) {
  PolymerVolume d;
  ASSERT_TRUE(d.Solve().ok);
  const double mc = d.Get(Of("MC", "PE")), mw = d.Get(Of("MWS", "PE"));
  EXPECT_NEAR(mw, 28.054, 1e-9);
  EXPECT_NEAR(d.Get("OUT_P_F") * d.Get(Of("OUT_P_Z", "PE")), 10.0 * 0.1, 1e-10);
  for (const char* a : {"ZMOM", "SMOM"}) {
    const std::string out = std::string("OUT_P_POLSCALAR(\"") + a + "\")";
    EXPECT_NEAR(d.Get(out), d.Get(std::string("IN_F_POLSCALAR(\"") + a + "\")"), 1e-12) << a;
    EXPECT_NEAR(d.Get(std::string("MSCALAR(\"") + a + "\")"), d.Get(out) * mc * mw, 1e-12) << a;
  }
  for (const char* s : {"S1", "S2"}) {
    EXPECT_NEAR(d.Get(PolymerVolume::Seg("OUT_P_POLSEG", s)), d.Get(PolymerVolume::Seg("IN_F_POLSEG", s)), 1e-12);
    EXPECT_NEAR(d.Get(PolymerVolume::Seg("MSEG", s)), d.Get(PolymerVolume::Seg("OUT_P_POLSEG", s)) * mc * mw, 1e-12);
    EXPECT_NEAR(d.Get(std::string("SFLOWC(\"") + s + "\")"), 1000.0 * 2.0 * d.Get(PolymerVolume::Seg("IN_F_POLSEG", s)),
                1e-10);
    EXPECT_NEAR(d.Get(std::string("PLIQ(1).SFLOW(\"") + s + "\")"), d.Get(std::string("SFLOWC(\"") + s + "\")"), 1e-12);
  }
  EXPECT_NEAR(d.Get("ZMOMC"), 1000.0 * 0.5 * 2e-4, 1e-12);
  EXPECT_NEAR(d.Get("SMOMC"), 4.0 * 5e-3, 1e-12);
  EXPECT_NEAR(d.Get("PLIQ(1).ZMOM"), d.Get("ZMOMC"), 1e-12);
  EXPECT_NEAR(d.Get("PLIQ(1).SMOM"), d.Get("SMOMC"), 1e-12);
}

// A step in the inlet's zeroth moment from the steady state: the holdup
// stays, and the outlet's moment approaches the new value first order
// with the residence time M/F.  The moment's tolerance is relTol of its
// 6e-4 and absTol (its scale 1); the run within ten times that, at relTol
// 1e-4 1.1e-5 against a step of 4e-4, which a residence time 10 % off
// (1.5e-5 at one time constant) still fails.  The other moment does not
// move: 1e-12 at every tolerance.
TEST_P(ExcharDynVolRun, ZerothMomentStepFollowsTheResidenceTime) {
  PolymerVolume d;
  ASSERT_TRUE(d.Solve().ok);
  const double tau = d.Get("M") / 10.0;
  ASSERT_NO_FATAL_FAILURE(d.Fix("IN_F_POLSCALAR(\"ZMOM\")", 6e-4));
  Tracked run(d.fs, GetParam(), GetParam() / 100, {"D.OUT_P_POLSCALAR(\"ZMOM\")", "D.OUT_P_POLSCALAR(\"SMOM\")"});
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(3.0 * tau)) << run.Report().Summary();
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 5u);
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    EXPECT_NEAR(run.Series(0)[k], 6e-4 - 4e-4 * std::exp(-t[k] / tau), 10.0 * (GetParam() * 6e-4 + GetParam() / 100));
    EXPECT_NEAR(run.Series(1)[k], 5e-3, 1e-12);
  }
}

// The distribution with the model time in hours (TIMESCALER 3600) and in
// seconds (1): the same approach to the inlet's distribution in real
// time, first order with the residence time M/F.  Each run starts from
// W = 0, where IDA holds it to absTol alone, and follows two time
// constants: within 50 relTol of each weight's value, and the two runs'
// ends within twice that of each other.  At relTol 1e-4 1.5e-3 of the
// first weight's 0.3, which a residence time 10 % off (1.1e-2 at one time
// constant) or a time scaler taken the wrong way still fails.
TEST_P(ExcharDynVolRun, DistributionFollowsTheTimeScaler) {
  std::vector<std::vector<double>> ends;
  for (double ts : {3600.0, 1.0}) {
    SCOPED_TRACE(ts);
    PolymerVolume d({{"DISTRIBUTION", KRValue("On")}, {"RSET", KRValue(ZQ_IntSetValue(1, 2))}});
    for (const auto& [r, w] : Values{{"1", 0.3}, {"2", 0.7}}) {
      ASSERT_NO_FATAL_FAILURE(d.Fix("IN_F_W(" + r + ")", w));
    }
    ASSERT_NO_FATAL_FAILURE(d.Set("TIMESCALER", KRValue(ts)));
    ASSERT_TRUE(d.Solve().ok);
    EXPECT_NEAR(d.Get("OUT_P_W(1)"), 0.3, 1e-12);
    const double hours = d.Get("M") / 10.0, scale = 3600.0 / ts;
    for (const char* r : {"OUT_P_W(1)", "OUT_P_W(2)"}) ASSERT_NO_FATAL_FAILURE(d.Set(r, KRValue(0.0)));
    Tracked run(d.fs, GetParam(), GetParam() / 100, {"D.OUT_P_W(1)", "D.OUT_P_W(2)"});
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(2.0 * hours * scale)) << run.Report().Summary();
    const auto& t = run.Times();
    ASSERT_GT(t.size(), 5u);
    for (size_t k = 0; k < t.size(); ++k) {
      const double left = std::exp(-t[k] / scale / hours);
      EXPECT_NEAR(run.Series(0)[k], 0.3 * (1.0 - left), 50.0 * GetParam() * 0.3) << t[k];
      EXPECT_NEAR(run.Series(1)[k], 0.7 * (1.0 - left), 50.0 * GetParam() * 0.7) << t[k];
    }
    ends.push_back({run.Series(0).back(), run.Series(1).back()});
  }
  ASSERT_EQ(ends.size(), 2u);
  const double weights[] = {0.3, 0.7};
  for (size_t r = 0; r < 2; ++r) EXPECT_NEAR(ends[0][r], ends[1][r], 2.0 * 50.0 * GetParam() * weights[r]) << r;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, ExcharDynVolRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// --- polymer: bad input ----------------------------------------------------------------------------
// A zero scale: the link's residual is not finite, named by the host.
TEST(ExcharDynVolBadInput, ZeroScaleIsNamed) {
  PolymerVolume d;
  ASSERT_NO_FATAL_FAILURE(d.Set("POLSCALES(\"ZMOM\")", KRValue(0.0)));
  const zek::SolveResult result = zek::SolveSteadyState(d.fs);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("D: ZQ_Eqn207"), std::string::npos) << result.message;
}

// Two polymers: every attribute holdup gets a balance and a link per
// polymer, one of each more than it has unknowns; the assembly reports the
// surplus.
TEST(ExcharDynVolBadInput, TwoPolymersOverdetermine) {
  PolymerVolume one;
  zek::Assembly square(one.fs);
  EXPECT_TRUE(square.Assemble()) << square.Error();
  PolymerVolume two({}, {"BENZENE", "PE", "CAT"}, "PE\"CAT\"");
  zek::Assembly a(two.fs);
  EXPECT_FALSE(a.Assemble());
  // Two scalar moments and two segment flows: four holdups, each with a
  // balance and a link too many.
  int rows = 0, unknowns = 0;
  ASSERT_EQ(std::sscanf(a.Error().c_str(), "the system is not square: %d equations, %d unknowns", &rows, &unknowns), 2)
      << a.Error();
  EXPECT_EQ(rows - unknowns, 8) << a.Error();
  EXPECT_NE(a.Error().find("surplus equations"), std::string::npos) << a.Error();
}

}  // namespace

// A trace boiled in part out of one liquid under "Vapor-Liquid-Liquid"
// (trace_flash.h), fed at the enthalpy of the test's own flash: the
// volume at steady state from its defaults within 30 iterations, at that
// T with that split, the other liquid absent.  There the holdup's absent
// liquid is the incipient copy of the one liquid, and every share of the
// one liquid between the two solves the split: the start fills V in the
// flash's shares, not leaving the holdups to Newton's first steps, which
// took the shares across onto that split (refused by name).
namespace {

class VolumeTraceInOneLiquid : public ::testing::TestWithParam<trace_flash::Case> {};
TEST_P(VolumeTraceInOneLiquid, SolvesFromItsDefaultsAtTheOwnFlash) {
  const trace_flash::Case& c = GetParam();
  const trace_flash::Flash own = trace_flash::OwnFlash(c);
  auto z = [&](const char* name) { return std::string("IN_F_Z(\"") + name + "\")"; };
  const input_list::Row row{
      .name = "volume",
      .type = "EXCHARDYNVOL",
      .components = c.list(),
      .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
      .fixes = {{"IN_F_F", 100.0}, {"IN_F_H", own.h}, {z(c.major), 1.0 - c.z}, {z(c.trace), c.z},
                {"IN_F_P", c.p}, {"IN_F_AV", 1.0}, {"VOL", 1.0}}};
  input_list::Sheet s(row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, row));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), own.t, 1e-4);
  EXPECT_NEAR(input_list::ValueAt(s.fs, "PFLASH3(1).VF"), c.vf, 1e-6);
  // The one liquid alone, as liquid 2 or liquid 1.
  const double lf1 = input_list::ValueAt(s.fs, "PFLASH3(1).LF1"), lf2 = input_list::ValueAt(s.fs, "PFLASH3(1).LF2");
  EXPECT_NEAR(lf1 + lf2, 1.0 - c.vf, 1e-6);
  EXPECT_NEAR(std::max(lf1, lf2), 1.0 - c.vf, 1e-6);
  const char* liquid = lf2 > lf1 ? "PFLASH3(1).X2(\"" : "PFLASH3(1).X1(\"";
  EXPECT_NEAR(input_list::ValueAt(s.fs, std::string(liquid) + c.trace + "\")"), own.b, 1e-6 * c.z + 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Exchangers, VolumeTraceInOneLiquid, ::testing::ValuesIn(trace_flash::Cases()),
                         [](const ::testing::TestParamInfo<trace_flash::Case>& i) { return trace_flash::Name(i.param); });

}  // namespace

// n-Hexane, n-heptane and water 35/35/30 at 3 bar, entering a third vapour
// beside both liquids (the water a liquid of its own, the hydrocarbons by
// Raoult's law, bisected on T), through the volume at steady state from its
// defaults within 30 iterations, under both phase sets with two liquids,
// the free water decanted or not (a decanted second liquid under
// "Vapor-Liquid-Liquid" takes a list of its own: this one leaves it 9
// values short).  The holdup's state is checked on the
// package's functions: the feed's balance over the three phases, the
// vapour's hydrocarbons by the ideal ratios and liquid 1's NRTL
// activities; with free water the vapour's water at its vapour pressure
// over P and the enthalpy the phases' at T, with a second liquid the two
// liquids apart.
namespace {

struct WetVolume {
  const char* phases;
  bool decant;
};
void PrintTo(const WetVolume& w, std::ostream* os) { *os << w.phases << (w.decant ? " decanted" : ""); }
class VolumeWetHydrocarbons : public ::testing::TestWithParam<WetVolume> {};
TEST_P(VolumeWetHydrocarbons, SolveFromTheirDefaultsAtThePackagesSplit) {
  const WetVolume& w = GetParam();
  const std::vector<const char*> names = {"N-HEXANE", "N-HEPTANE", "WATER"};
  const std::vector<double> z = {0.35, 0.35, 0.3};
  const double p = 3.0;
  std::vector<const ferrant::ComponentData*> data;
  for (const char* c : names) data.push_back(ferrant::FindComponent(c));
  const ferrant::PropertyPackage ideal(data), nrtl(data, ferrant::LiquidModel::kNrtl),
      pure({ferrant::FindComponent("WATER")});
  auto psat = [&](std::size_t i, double t) { return ferrant::VapourPressure(*data[i], t); };
  const double one[1] = {1.0};
  // Per mole: V vapour, W = z_W - V y_W water, L the hydrocarbons' liquid,
  // x_i = z_i / (L + V K_i), V where x sums to what the vapour's
  // hydrocarbons do over 1 - y_W; then T where V is a third.
  struct Split {
    double v, l, w;
    std::vector<double> x, y;
  };
  auto split = [&](double t) {
    const double yw = psat(2, t) / p;
    auto at = [&](double v) {
      Split s{v, 1 - z[2] - v * (1 - yw), z[2] - v * yw, {0, 0, 0}, {0, 0, yw}};
      for (std::size_t i = 0; i < 2; ++i) {
        s.x[i] = z[i] / (s.l + v * psat(i, t) / p);
        s.y[i] = psat(i, t) / p * s.x[i];
      }
      return s;
    };
    double lo = 0.0, hi = (1 - z[2]) / (1 - yw);
    for (int k = 0; k < 200; ++k) {
      const Split s = at(0.5 * (lo + hi));
      (s.x[0] + s.x[1] - (s.y[0] + s.y[1]) / (1 - yw) > 0.0 ? hi : lo) = 0.5 * (lo + hi);
    }
    return at(0.5 * (lo + hi));
  };
  double lo = 0.0, hi = 130.0;
  for (int k = 0; k < 200; ++k) (split(0.5 * (lo + hi)).v > 1.0 / 3 ? hi : lo) = 0.5 * (lo + hi);
  const double tFeed = 0.5 * (lo + hi);
  const Split feed = split(tFeed);
  const double h = feed.v * ideal.VapourEnthalpy(tFeed, feed.y).v + feed.l * ideal.LiquidEnthalpy(tFeed, feed.x).v +
                   feed.w * pure.LiquidEnthalpy(tFeed, one).v;
  auto zPath = [&](std::size_t i) { return std::string("IN_F_Z(\"") + names[i] + "\")"; };
  const input_list::Row row{
      .name = "volume",
      .type = "EXCHARDYNVOL",
      .components = "N-HEXANE\"N-HEPTANE\"WATER\"",
      .options = {{"VALIDPHASES", KRValue(w.phases)}, {"DECANT", KRValue(w.decant)}},
      .fixes = {{"IN_F_F", 50.0}, {"IN_F_H", h}, {zPath(0), z[0]}, {zPath(1), z[1]}, {zPath(2), z[2]},
                {"IN_F_P", p}, {"IN_F_AV", 1.0}, {"VOL", 1.0}}};
  input_list::Sheet s(row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, row));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  const bool freeWater = std::string(w.phases) == "Vapor-Liquid-FreeWater";
  const std::string flash = freeWater ? "PFLASH2W(1)." : "PFLASH3(1).";
  auto at = [&](const std::string& member) { return input_list::ValueAt(s.fs, flash + member); };
  auto of = [&](const char* member, std::size_t i) { return at(std::string(member) + "(\"" + names[i] + "\")"); };
  const double t = input_list::ValueAt(s.fs, "T"), vf = at("VF"), lf1 = at("LF1"), lf2 = at("LF2");
  EXPECT_NEAR(at("T"), t, 1e-12 * t);
  EXPECT_NEAR(vf + lf1 + lf2, 1.0, 1e-9);
  EXPECT_GT(vf, 0.0);
  EXPECT_GT(lf1, 0.0);
  EXPECT_GT(lf2, 0.0);
  std::vector<double> x1(3), x2(3), y(3);
  double apart = 0.0;
  for (std::size_t i = 0; i < 3; ++i) {
    x1[i] = of("X1", i);
    y[i] = of("Y", i);
    x2[i] = freeWater ? (i == 2 ? 1.0 : 0.0) : of("X2", i);
    apart += std::fabs(x1[i] - x2[i]);
    EXPECT_NEAR(vf * y[i] + lf1 * x1[i] + lf2 * x2[i], z[i], 1e-8) << names[i];
  }
  EXPECT_GT(apart, 1.0);
  const std::vector<ferrant::Deriv> kid = ideal.KValues(t, p, x1), gamma = nrtl.ActivityCoefficients(t, x1);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(y[i], kid[i].v * gamma[i].v * x1[i], 1e-7) << names[i];
  if (freeWater) {
    EXPECT_NEAR(y[2], psat(2, t) / p, 1e-7);
    const double held = vf * ideal.VapourEnthalpy(t, y).v + lf1 * ideal.LiquidEnthalpy(t, x1).v +
                        lf2 * pure.LiquidEnthalpy(t, one).v;
    EXPECT_NEAR(held, h, 1e-7 * std::fabs(h));
  }
}
INSTANTIATE_TEST_SUITE_P(Exchangers, VolumeWetHydrocarbons,
                         ::testing::Values(WetVolume{"Vapor-Liquid-FreeWater", false},
                                           WetVolume{"Vapor-Liquid-FreeWater", true},
                                           WetVolume{"Vapor-Liquid-Liquid", false}),
                         [](const ::testing::TestParamInfo<WetVolume>& i) {
                           return std::string(i.param.phases[13] == 'F' ? "free_water" : "two_liquids") +
                                  (i.param.decant ? "_decanted" : "");
                         });


// Every given value the draining volume's run weighs, by fixed steps and by
// variable ones, changed between two calls to each kind it cannot be, is
// refused by path before any step, as a start refuses it
// (run_given_sweep.h).
TEST(ExcharDynVolGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  Draining d;
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(d.fs,
      run_given_sweep::RunTo(d.fs, FixedSteps(0.05), 0.25), 0.5);
  Draining b;
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(b.fs, run_given_sweep::RunTo(b.fs, {}, 0.25), 0.5);
}

}  // namespace
