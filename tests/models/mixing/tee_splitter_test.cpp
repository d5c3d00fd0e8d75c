// The tee splitter: its structure and assignments, its equations in every
// configuration that changes them, the trees and entries as fixed,
// and solved cases against hand values from the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/mixing/tee/tee_splitter.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/mixing/tee_test_support.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

extern "C" {
extern int _CompatibilityTEESPLITTER;
extern int _JacDataTEESPLITTER;
int* TEESPLITTERPropertyInfo();
}

namespace {

using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;
using Built = model_sheet::Built<ZQ_TEESPLITTER>;

using tee_test::Drop;
using tee_test::Of;
using tee_test::Single;

// The composition members of the tee and its ports at a point, for the
// components given.
Values Compositions(const std::vector<const char*>& comps) {
  Values v;
  const double n = static_cast<double>(comps.size());
  int k = 0;
  for (const char* c : comps) {
    const double z = (1.0 + k) / (n * (n + 1.0) / 2.0);  // distinct, summing to 1
    for (const char* m : {"Z", "Z_IN", "X", "X1", "X2", "Y", "ZLEG", "IN_F.Z", "IN_F.ZREV",
                          "OUT_P.Z", "OUT_P.ZREV", "OUT_LEG.Z", "OUT_LEG.ZREV"})
      v.push_back({Of(m, c), z + 0.01 * (m[0] == 'O' ? 1 : 0)});
    v.push_back({Of("VLSTDC", c), 0.09 + 0.01 * k});
    ++k;
  }
  return v;
}

// A tee's own point: every flow away from its floor, the three AV values
// apart, VEL away from 0.
Values Point(double legFlow) {
  const double vel = legFlow >= 0 ? 2.0 : -2.0;
  return {{"IN_F.F", 100.0},      {"OUT_P.F", 100.0 - legFlow}, {"OUT_LEG.F", legFlow},
          {"IN_F.T", 25.0},       {"IN_F.P", 3.0},            {"IN_F.H", -10.0},
          {"IN_F.HREV", -11.0},   {"IN_F.TREV", 26.0},        {"IN_F.AV", 0.3},
          {"IN_F.AVREV", 0.35},   {"OUT_P.T", 24.0},          {"OUT_P.P", 2.99},
          {"OUT_P.H", -9.5},      {"OUT_P.HREV", -12.0},      {"OUT_P.AV", 0.31},
          {"OUT_P.AVREV", 0.5},   {"OUT_P.V", 0.11},          {"OUT_P.SLIP", 1.1},
          {"OUT_LEG.T", 23.0},    {"OUT_LEG.P", 2.95},        {"OUT_LEG.H", -9.0},
          {"OUT_LEG.HREV", -13.0}, {"OUT_LEG.AV", 0.32},      {"OUT_LEG.AVREV", 0.7},
          {"OUT_LEG.V", 0.12},    {"OUT_LEG.SLIP", 0.9},      {"IN_F_AV", 0.3},
          {"OUT_P_AVREV", 0.5},   {"OUT_LEG_AVREV", 0.7},     {"AV", 0.6},
          {"F_IN", 99.0},         {"H", -10.5},               {"H_IN", -10.2},
          {"HLEG", -10.1},        {"T", 25.5},                {"P", 3.01},
          {"P_IN", 3.02},         {"P_DROP", 0.05},           {"P_DROPC", 0.051},
          {"SF(\"leg\")", 0.3},   {"SF(\"product\")", 0.68},  {"FVOL(\"leg\")", 3.0},
          {"FVOL(\"product\")", 7.0}, {"FOUT(\"leg\")", 29.0}, {"FOUT(\"product\")", 71.0},
          {"FMASS(\"leg\")", 2500.0}, {"FMASS(\"product\")", 5500.0},
          {"FVLSTD(\"leg\")", 2.7}, {"FVLSTD(\"product\")", 6.5},
          {"RHOML_STD(\"leg\")", 850.0}, {"RHOML_STD(\"product\")", 860.0},
          {"RHO", 9.5},           {"RHOL", 9.0},              {"RHOL1", 8.0},
          {"RHOL2", 50.0},        {"RHOV", 0.04},             {"RHOML", 800.0},
          {"RHOML1", 700.0},      {"RHOML2", 900.0},          {"LF", 0.6},
          {"LF1", 0.4},           {"LF2", 0.2},               {"VF", 0.4},
          {"MW", 80.0},           {"MWL", 82.0},              {"MWL1", 78.0},
          {"MWL2", 18.0},         {"MWV", 75.0},              {"HL", -20.0},
          {"HL1", -21.0},         {"HL2", -250.0},            {"HV", 15.0},
          {"RHO_LEG", 9.4},       {"RHOL_LEG", 8.9},          {"RHOL1_LEG", 7.9},
          {"RHOL2_LEG", 49.0},    {"RHOV_LEG", 0.05},         {"RHOML_LEG", 790.0},
          {"RHOML1_LEG", 690.0},  {"RHOML2_LEG", 890.0},      {"LF_LEG", 0.55},
          {"LF1_LEG", 0.35},      {"LF2_LEG", 0.25},          {"VF_LEG", 0.45},
          {"MW_LEG", 81.0},       {"MWL_LEG", 83.0},          {"MWL1_LEG", 77.0},
          {"MWL2_LEG", 19.0},     {"MWV_LEG", 74.0},          {"A", 0.008},
          {"KH", 1.7},            {"VEL", vel}};
}
const std::vector<const char*> kBTList = {"BENZENE", "TOLUENE"};
const Values kSubVL = Join({Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4)),
                            Under("PFLASH2LEG(1).", property_test::TwoPhaseState(0.45, 0.45))});
Values BT(double legFlow) { return Join({Point(legFlow), Compositions(kBTList), kSubVL}); }


}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(TEESPLITTER_S1_defaults,
               {.type = "TEESPLITTER", .components = "BENZENE\"TOLUENE\"", .values = BT(30.0)});
VR_CONFORMANCE(TEESPLITTER_S2_pressure_driven,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"PDRIVEN", KRValue(true)}},
                .values = BT(30.0)});
VR_CONFORMANCE(TEESPLITTER_S3a_reverse_flow_leg_forward,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
                .values = BT(5.0)});
VR_CONFORMANCE(TEESPLITTER_S3b_reverse_flow_leg_back,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}},
                .values = BT(-5.0)});
VR_CONFORMANCE(TEESPLITTER_S4_reverse_flow_flow_driven,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"GLOBALRFLOW", KRValue(true)}},
                .values = BT(30.0)});
VR_CONFORMANCE(TEESPLITTER_S5_vapour,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
                .values = Join({Point(30.0), Compositions(kBTList), Under("PVAP(1).", Single("Y")),
                                Under("PVAPLEG(1).", Single("Y"))})});
VR_CONFORMANCE(TEESPLITTER_S6_liquid,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = Join({Point(30.0), Compositions(kBTList), Under("PLIQ(1).", Single("X")),
                                Under("PLIQLEG(1).", Single("X"))})});
VR_CONFORMANCE(
    TEESPLITTER_S7_three_phase,
    {.type = "TEESPLITTER",
     .components = "WATER\"BENZENE\"",
     .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
     .values = Join({Point(30.0), Compositions({"WATER", "BENZENE"}),
                     Under("PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)),
                     Under("PFLASH3LEG(1).", property_test::ThreePhaseState(0.35, 0.35, 0.3, 0.3))})});
VR_CONFORMANCE(TEESPLITTER_S8_vapour_lower_case,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("vapor-only")}},
                .values = Join({Point(30.0), Compositions(kBTList), Under("PVAP(1).", Single("Y")),
                                Under("PVAPLEG(1).", Single("Y"))})});
VR_CONFORMANCE(TEESPLITTER_S9_sub_models_on_two_of_three,
               {.type = "TEESPLITTER",
                .components = "BENZENE\"TOLUENE\"XYLENE\"",
                .options = {{"PFLASH2(1).ComponentList", KRValue("Short")},
                            {"PFLASH2LEG(1).ComponentList", KRValue("Short")}},
                .values = Join({Point(30.0), Compositions({"BENZENE", "TOLUENE", "XYLENE"}),
                                kSubVL}),
                .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                  if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"TOLUENE\"");
                }});

// --- conformance: the polymer and catalyst attributes (block 108), PE in
// benzene ---
namespace {
using tee_test::kCatAtts;
using tee_test::kNoSiteAtts;
using tee_test::kSiteAtts;
using tee_test::Options;
using tee_test::PolymerList;
// The tee's point with PE in benzene and the sub-models VALIDPHASES
// selects (`sub`, the mixture's array) at a temperature and pressure.
Values PolymerPoint(const std::vector<const char*>& comps, const std::string& sub) {
  Values v = Join({Point(30.0), Compositions(comps)});
  for (const std::string& s : {sub + "(1).", sub + "LEG(1)."}) {
    v.push_back({s + "T", 95.0});
    v.push_back({s + "P", 1.5});
    // The three-phase split away from its clipping kinks.
    if (sub == "PFLASH3")
      for (const char* f : {"VFW", "VF", "LFW", "LF2"}) v.push_back({s + f, 0.3});
  }
  return v;
}
std::string SubModelOf(const std::string& phases) {
  if (phases == "Vapor-Only") return "PVAP";
  if (phases == "Liquid-Only") return "PLIQ";
  return phases == "Vapor-Liquid" ? "PFLASH2" : "PFLASH3";
}
conformance::Config Polymer(const char* phases, Options list, Options options,
                            const char* components = "BENZENE\"PE\"") {
  options.push_back({"VALIDPHASES", KRValue(phases)});
  std::vector<const char*> comps = {"BENZENE", "PE"};
  if (std::string(components).find("CAT") != std::string::npos) comps.push_back("CAT");
  return {.type = "TEESPLITTER",
          .components = components,
          .listOptions = std::move(list),
          .options = std::move(options),
          .values = PolymerPoint(comps, SubModelOf(phases))};
}
const Options kPolymerFeed = {{"POLYMER_IN_FEED", KRValue("Yes")}};
const Options kPolymerCatalystFeed = {{"POLYMER_IN_FEED", KRValue("Yes")},
                                      {"CATALYST_IN_FEED", KRValue("Yes")}};
}  // namespace

VR_CONFORMANCE(TEESPLITTER_P1a_polymer_vapour,
               {Polymer("Vapor-Only", PolymerList(0, kNoSiteAtts, ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P1b_polymer_two_phase,
               {Polymer("Vapor-Liquid", PolymerList(0, kNoSiteAtts, ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P1c_polymer_three_phase,
               {Polymer("Vapor-Liquid-Liquid", PolymerList(0, kNoSiteAtts, ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P1d_polymer_liquid,
               {Polymer("Liquid-Only", PolymerList(0, kNoSiteAtts, ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P2_polymer_without_second_moment,
               {Polymer("Vapor-Liquid", PolymerList(0, "ZMOM\"SFLOW\"LCB\"", ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P3_polymer_distribution,
               {Polymer("Vapor-Liquid", PolymerList(0, kNoSiteAtts, ""),
                       {{"POLYMER_IN_FEED", KRValue("Yes")},
                        {"DISTRIBUTION", KRValue("On")},
                        {"NPTSMWD", KRValue(10)}})});
VR_CONFORMANCE(TEESPLITTER_P4_polymer_sites_catalyst,
               {Polymer("Vapor-Liquid", PolymerList(2, kSiteAtts, kCatAtts), kPolymerCatalystFeed,
                       "BENZENE\"PE\"CAT\"")});
VR_CONFORMANCE(TEESPLITTER_P5_polymer_sites_without_catalyst,
               {Polymer("Vapor-Liquid", PolymerList(2, "SZMOM\"SSFLOW\"", ""), kPolymerFeed)});
VR_CONFORMANCE(TEESPLITTER_P6_catalyst_only,
               {Polymer("Vapor-Liquid", PolymerList(2, "", kCatAtts),
                       {{"POLYMER_IN_FEED", KRValue("No")}, {"CATALYST_IN_FEED", KRValue("Yes")}},
                       "BENZENE\"PE\"CAT\"")});

namespace {

// --- equations and non-zeros per configuration ------------------------------------------------
// S-1: 61 + 9n equations, 154 + 24n entries (3 of them the procedure's);
// reverse flow 64 + 9n equations, 184 + 46n entries (block 77 28n + 3,
// 78 28, 79 16, both branches of 98, "PdropC" and "InFTrev" 2 each) and
// no procedure.
TEST(TeeSplitter, NamesAndCountsPerConfiguration) {
  using model_sheet::ExpectNamesAndCounts;
  const std::vector<model_sheet::NamesAndCounts> rows = {
      {"TEESPLITTER_S1_defaults",
       {"ZQ_Eqn13", "ZQ_Eqn26", "ZQ_Eqn56", "ZQ_Eqn64", "sfPFD", "sflegFD", "sigmasf",
        "OutPAvFD", "RhoVLeq", "RHolegVLeq", "khflow", "ZQ_Eqn156", "Pdropramp[1]", "OutlefFmass"},
       {"sfPPD", "ZQ_Eqn77", "PdropC", "InFTrev", "ZQ_Eqn1", "ZQ_Eqn27"},
       61 + 18,
       154 + 48 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S2_pressure_driven", {"sfPPD", "sflegPD", "Pdropramp[1]"}, {"sfPFD"}, 61 + 18,
       154 + 48 + 4 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S3a_reverse_flow_leg_forward",
       {"ZQ_Eqn77", "overallbal", "meanh", "AvPD", "Khforw", "Khrev", "ZQ_Eqn153", "PdropC",
        "InFTrev"},
       {"Pdropramp[1]", "Fineq", "sigmasf", "khflow"},
       64 + 18,
       184 + 46 * 2 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S4_reverse_flow_flow_driven", {"sfPFD", "khflow", "Pdropramp[1]"},
       {"ZQ_Eqn77", "InFTrev"}, 61 + 18, 154 + 48 + 2 * tee_test::StandardDensityEntries(2)},
      // Vapour 49 + 7n, 116 + 20n; liquid 51 + 7n, 122 + 20n; three
      // phases 70 + 10n, 182 + 26n.
      {"TEESPLITTER_S5_vapour", {"ZQ_Eqn1", "ZQ_Eqn50", "MwVeq", "RholegVeq"}, {"ZQ_Eqn13"}, 63, 156 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S6_liquid", {"ZQ_Eqn7", "ZQ_Eqn55", "RhomlLeq", "RhomllegLeq"}, {"ZQ_Eqn1"}, 65, 162 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S7_three_phase", {"ZQ_Eqn27", "ZQ_Eqn76", "Rhoml2VLLeq", "Rhoml2legVLLeq"},
       {"ZQ_Eqn13"}, 90, 234 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_S8_vapour_lower_case", {"ZQ_Eqn1", "MwVeq"}, {"ZQ_Eqn13"}, 63, 156 + 2 * tee_test::StandardDensityEntries(2)},
      // Three components, the two flashes on two of them: blocks 15-17 and
      // 58 run over the two.
      {"TEESPLITTER_S9_sub_models_on_two_of_three", {"ZQ_Eqn15", "ZQ_Eqn58"}, {}, 61 + 27 - 4, 154 + 72 - 8 + 2 * tee_test::StandardDensityEntries(3)},
      // Block 108, PE in benzene (and CAT), one segment: without sites,
      // "ZMOM", "SMOM", "LCB" scalar and "SFLOW" by segment, 18 equations
      // (39 entries: 6 for the moment ties, 3 per scaled relation); 30 (60)
      // more for ten distribution points; with two sites and one catalyst
      // attribute of each kind 33 (72); the catalyst alone 9 (18).
      {"TEESPLITTER_P1a_polymer_vapour", {"ZQ_Eqn174", "ZQ_Eqn175", "ZQ_Eqn176", "ZQ_Eqn189", "ZQ_Eqn197"},
       {"ZQ_Eqn177", "ZQ_Eqn186", "ZQ_Eqn198", "ZQ_Eqn199", "ZQ_Eqn168"}, 63 + 18, 156 + 39 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P1b_polymer_two_phase", {"ZQ_Eqn177", "ZQ_Eqn178", "ZQ_Eqn179", "ZQ_Eqn196"},
       {"ZQ_Eqn174", "ZQ_Eqn180", "ZQ_Eqn183"}, 79 + 18, 202 + 39 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P1c_polymer_three_phase", {"ZQ_Eqn180", "ZQ_Eqn181", "ZQ_Eqn182"}, {"ZQ_Eqn177"}, 90 + 18, 234 + 39 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P1d_polymer_liquid", {"ZQ_Eqn183", "ZQ_Eqn184", "ZQ_Eqn185"}, {"ZQ_Eqn177"}, 65 + 18, 162 + 39 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P2_polymer_without_second_moment", {"ZQ_Eqn198"}, {"ZQ_Eqn197"}, 79 + 15, 202 + 31 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P3_polymer_distribution", {"ZQ_Eqn186", "ZQ_Eqn187", "ZQ_Eqn188"}, {}, 79 + 18 + 30, 202 + 39 + 60 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P4_polymer_sites_catalyst",
       {"ZQ_Eqn199", "ZQ_Eqn200", "ZQ_Eqn201", "ZQ_Eqn202", "ZQ_Eqn203", "ZQ_Eqn204", "ZQ_Eqn205",
        "ZQ_Eqn206", "ZQ_Eqn207", "ZQ_Eqn208", "ZQ_Eqn209", "ZQ_Eqn210", "ZQ_Eqn211", "ZQ_Eqn212",
        "ZQ_Eqn213"},
       {"ZQ_Eqn189", "ZQ_Eqn214"}, 88 + 33, 226 + 72 + 2 * tee_test::StandardDensityEntries(3)},
      {"TEESPLITTER_P5_polymer_sites_without_catalyst", {"ZQ_Eqn214", "ZQ_Eqn211"},
       {"ZQ_Eqn201", "ZQ_Eqn202", "ZQ_Eqn213"}, 79 + 18, 202 + 39 + 2 * tee_test::StandardDensityEntries(2)},
      {"TEESPLITTER_P6_catalyst_only",
       {"ZQ_Eqn168", "ZQ_Eqn169", "ZQ_Eqn170", "ZQ_Eqn171", "ZQ_Eqn172", "ZQ_Eqn173"},
       {"ZQ_Eqn177", "ZQ_Eqn201"}, 88 + 9, 226 + 18 + 2 * tee_test::StandardDensityEntries(3)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config), "TEESPLITTER");
    model_sheet::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

}  // namespace

namespace {

// --- solved cases ------------------------------------------------------------------------------
// Benzene-toluene, "Liquid-Only", the feed 100 kmol/h at 3 bar with the
// package's liquid enthalpy at 25 °C.
ferrant::PropertyPackage Package() { return tee_test::BenzeneToluene(); }
constexpr double kZF[2] = {0.4, 0.6};

struct Solved : tee_test::Solved<ZQ_TEESPLITTER> {
  explicit Solved(const conformance::Config& c) : tee_test::Solved<ZQ_TEESPLITTER>(c, "TEESPLITTER") {}
  // The feed and what no equation of the tee sets: the states the ports
  // would bring back, AV offered.
  void feed(bool reverse) {
    const auto pkg = Package();
    fix("IN_F.F", 100.0);
    fix("IN_F.P", 3.0);
    fix("IN_F.T", 25.0);
    fix("IN_F.H", pkg.LiquidEnthalpy(25.0, kZF).v);
    fix("IN_F.AV", 0.3);
    fix("VLSTDC(\"BENZENE\")", 0.089);
    fix("VLSTDC(\"TOLUENE\")", 0.106);
    int k = 0;
    for (const char* c : {"BENZENE", "TOLUENE"}) fix(Of("IN_F.Z", c), kZF[k++]);
    for (const char* port : {"OUT_P.", "OUT_LEG."}) fix(std::string(port) + "TREV", 25.0);
    if (reverse) return;
    for (const char* m : {"IN_F.TREV", "IN_F.HREV", "IN_F.AVREV", "OUT_P.HREV", "OUT_P.AVREV",
                          "OUT_LEG.HREV", "OUT_LEG.AVREV", "IN_F_AV", "OUT_P_AVREV",
                          "OUT_LEG_AVREV", "AV"})
      fix(m, 0.0);
    for (const char* m : {"IN_F.ZREV", "OUT_P.ZREV", "OUT_LEG.ZREV"})
      for (const char* c : {"BENZENE", "TOLUENE"}) fix(Of(m, c), 0.5);
  }
  // A start near the answer.
  void start(double legFlow) {
    for (const char* p : {"T", "PLIQ(1).T", "PLIQLEG(1).T", "OUT_P.T", "OUT_LEG.T"}) set(p, 25.0);
    for (const char* p : {"RHO", "RHOL", "RHO_LEG", "RHOL_LEG"}) set(p, 10.0);
    for (const char* p : {"OUT_P.V", "OUT_LEG.V"}) set(p, 0.1);
    for (const char* p : {"MW", "MWL", "MW_LEG", "MWL_LEG"}) set(p, 85.0);
    set("OUT_LEG.F", legFlow);
    set("OUT_P.F", 100.0 - legFlow);
    set("VEL", legFlow / (0.00785 * 10.0 * 3600.0));
  }
  // What the leg's state gives: its molar density and weight at 25 °C.
  double legRho(const double* z) { return Package().LiquidMolarDensity(25.0, {z, 2}).v; }
  double legMw(const double* z) { return Package().MolarWeight({z, 2}).v; }
};

conformance::Config Liquid(std::vector<std::pair<std::string, KRValue>> more = {}) {
  more.push_back({"VALIDPHASES", KRValue("Liquid-Only")});
  return {.type = "TEESPLITTER", .components = "BENZENE\"TOLUENE\"", .options = more};
}


TEST(TeeSplitterSolved, FlowDrivenSplitsByTheLegFraction) {
  Solved s(Liquid());
  s.feed(false);
  s.fix("SF(\"leg\")", 0.3);
  s.start(30.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("OUT_LEG.F"), 30.0, 1e-9);
  EXPECT_NEAR(s.get("OUT_P.F"), 70.0, 1e-9);
  EXPECT_NEAR(s.get("SF(\"product\")"), 0.7, 1e-12);
  const double h = Package().LiquidEnthalpy(25.0, kZF).v;
  for (const char* port : {"OUT_P.", "OUT_LEG."}) {
    SCOPED_TRACE(port);
    EXPECT_NEAR(s.get(std::string(port) + "H"), h, 1e-12);
    EXPECT_NEAR(s.get(std::string(port) + "T"), 25.0, 1e-7);
    EXPECT_NEAR(s.get(Of((std::string(port) + "Z").c_str(), "BENZENE")), 0.4, 1e-12);
  }
  EXPECT_NEAR(s.get("OUT_P.P"), 3.0, 1e-12);
  const double rho = s.legRho(kZF), mw = s.legMw(kZF);
  EXPECT_NEAR(s.get("RHO_LEG"), rho, 1e-9);
  EXPECT_NEAR(s.get("MW_LEG"), mw, 1e-9);
  const double a = 0.25 * 3.141593 * 0.01;
  const double vel = 30.0 / (a * rho * 3600.0);
  EXPECT_NEAR(s.get("VEL"), vel, 1e-9 * vel);
  const double drop = Drop(1.8, rho, mw, vel);
  EXPECT_NEAR(s.get("P_DROPC"), drop, 1e-12);
  EXPECT_NEAR(s.get("P_DROP"), drop, 1e-12);
  EXPECT_NEAR(s.get("OUT_LEG.P"), 3.0 - drop, 1e-12);
  EXPECT_NEAR(s.get("FVOL(\"leg\")"), 30.0 / s.get("RHO"), 1e-9);
  EXPECT_NEAR(s.get("FMASS(\"product\")"), 70.0 * mw, 1e-7);
  EXPECT_NEAR(s.get("FVLSTD(\"product\")"), 70.0 * (0.4 * 0.089 + 0.6 * 0.106), 1e-9);
}

// PE in benzene, "Liquid-Only", the attributes given on the feed: 100
// kmol/h, z_PE 0.1, at 3 bar and 25 °C, 30 % to the leg.
constexpr double kZPE[2] = {0.9, 0.1};
struct PolymerSolved : Solved {
  explicit PolymerSolved(Options list, Options more = {})
      : Solved([&] {
          more.insert(more.end(), {{"POLYMER_IN_FEED", KRValue("Yes")},
                                   {"VALIDPHASES", KRValue("Liquid-Only")}});
          return conformance::Config{.type = "TEESPLITTER",
                                     .components = "BENZENE\"PE\"",
                                     .listOptions = std::move(list),
                                     .options = std::move(more)};
        }()) {}
  ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("PE")}};
  void feed() {
    fix("IN_F.F", 100.0);
    fix("IN_F.P", 3.0);
    fix("IN_F.T", 25.0);
    fix("IN_F.H", pkg.LiquidEnthalpy(25.0, kZPE).v);
    fix("IN_F.AV", 0.3);
    fix("VLSTDC(\"BENZENE\")", 0.089);
    fix("VLSTDC(\"PE\")", 0.034);
    fix("SF(\"leg\")", 0.3);
    int k = 0;
    for (const char* c : {"BENZENE", "PE"}) fix(Of("IN_F.Z", c), kZPE[k++]);
    for (const char* port : {"OUT_P.", "OUT_LEG."}) fix(std::string(port) + "TREV", 25.0);
    for (const char* m : {"IN_F.TREV", "IN_F.HREV", "IN_F.AVREV", "OUT_P.HREV", "OUT_P.AVREV",
                          "OUT_LEG.HREV", "OUT_LEG.AVREV", "IN_F_AV", "OUT_P_AVREV",
                          "OUT_LEG_AVREV", "AV"})
      fix(m, 0.0);
    for (const char* m : {"IN_F.ZREV", "OUT_P.ZREV", "OUT_LEG.ZREV"})
      for (const char* c : {"BENZENE", "PE"}) fix(Of(m, c), 0.5);
    for (const char* p : {"T", "PLIQ(1).T", "PLIQLEG(1).T", "OUT_P.T", "OUT_LEG.T"}) set(p, 25.0);
    for (const char* p : {"RHO", "RHOL", "RHO_LEG", "RHOL_LEG"}) set(p, 10.0);
    for (const char* p : {"OUT_P.V", "OUT_LEG.V"}) set(p, 0.1);
    for (const char* p : {"MW", "MWL", "MW_LEG", "MWL_LEG"}) set(p, 75.0);
    set("OUT_LEG.F", 30.0);
    set("OUT_P.F", 70.0);
  }
  // Fixes the feed's attribute `member` at `value`.
  void attribute(const std::string& member, double value) { fix("IN_F." + member, value); }
  // Both products carry the feed's value of `member`.
  void expectCarried(const std::string& member) {
    for (const char* port : {"OUT_P.", "OUT_LEG."})
      EXPECT_NEAR(get(port + member), get("IN_F." + member), 1e-9) << port << member;
  }
};

// Without sites: every attribute of the feed reaches both products; the
// moments are the feed's at the default scales, ten times the zeroth at
// POLSCALES("ZMOM") 0.01, and the product's sub-model takes the tee's;
// the distribution reaches both products.
// A shut leg (a relief valve with nothing through it) is an ordinary
// state: nothing flows to it, no drop, and its standard density is the
// mixture's, MW over the mean standard volume, as at any flow, where the
// row times the flow left it free.
TEST(TeeSplitterSolved, AShutLegSolves) {
  for (const double leg : {0.0, 0.3}) {
    SCOPED_TRACE(leg);
    Solved s(Liquid());
    s.feed(false);
    s.fix("SF(\"leg\")", leg);
    s.start(30.0);
    ASSERT_TRUE(s.solve());
    EXPECT_NEAR(s.get("OUT_LEG.F"), 100.0 * leg, 1e-9);
    EXPECT_NEAR(s.get("OUT_P.F"), 100.0 * (1 - leg), 1e-9);
    const double standard = s.legMw(kZF) / (0.4 * 0.089 + 0.6 * 0.106);
    for (const char* branch : {"RHOML_STD(\"leg\")", "RHOML_STD(\"product\")"})
      EXPECT_NEAR(s.get(branch), standard, 1e-9 * standard) << branch;
    if (leg == 0.0) {
      EXPECT_NEAR(s.get("VEL"), 0.0, 1e-12);
      EXPECT_NEAR(s.get("P_DROP"), 0.0, 1e-15);
    }
  }
}

TEST(TeeSplitterSolved, PolymerAttributesReachBothProducts) {
  const Values attributes = {{"POLSCALAR(\"ZMOM\")", 2.0},
                             {"POLSCALAR(\"SMOM\")", 5.0e4},
                             {"POLSCALAR(\"LCB\")", 0.3},
                             {"POLSEG(\"PE-SEG\",\"SFLOW\")", 2.8}};
  for (double zmomScale : {0.001, 0.01}) {
    SCOPED_TRACE(zmomScale);
    PolymerSolved s(PolymerList(0, kNoSiteAtts, ""), {{"DISTRIBUTION", KRValue("On")},
                                                      {"NPTSMWD", KRValue(10)},
                                                      {"ZMOM_SCALE", KRValue(zmomScale)}});
    s.feed();
    EXPECT_EQ(s.get("POLSCALES(\"ZMOM\")"), zmomScale);
    for (auto [m, v] : attributes) s.attribute(m, v);
    const ZQ_SetValue& r = s.model->RSET.v();
    ASSERT_GT(r.SetSize(), 0);
    for (int k = 0; k < r.SetSize(); ++k)
      s.attribute("W(" + std::to_string(r.Integer(k)) + ")", 0.01 * (k + 1));
    ASSERT_TRUE(s.solve());
    for (auto [m, v] : attributes) s.expectCarried(m);
    for (int k = 0; k < r.SetSize(); ++k) s.expectCarried("W(" + std::to_string(r.Integer(k)) + ")");
    EXPECT_NEAR(s.get("ZMOMC"), 2.0 * zmomScale / 0.001, 1e-9);
    EXPECT_NEAR(s.get("SFLOWC(\"PE-SEG\")"), 2.8, 1e-9);
    EXPECT_NEAR(s.get("SMOMC"), 5.0e4, 1e-6);
    EXPECT_NEAR(s.get("PLIQ(1).ZMOM"), s.get("ZMOMC"), 1e-9);
    EXPECT_NEAR(s.get("PLIQ(1).SFLOW(\"PE-SEG\")"), 2.8, 1e-9);
    EXPECT_NEAR(s.get("PLIQ(1).SMOM"), 5.0e4, 1e-6);
    EXPECT_NEAR(s.get("OUT_LEG.F"), 30.0, 1e-9);
  }
}

// Without "SMOM" selected the tee's second moment is 0.
TEST(TeeSplitterSolved, PolymerWithoutTheSecondMomentLeavesItZero) {
  PolymerSolved s(PolymerList(0, "ZMOM\"SFLOW\"LCB\"", ""));
  s.feed();
  s.set("SMOMC", 7.0);
  for (auto [m, v] : Values{{"POLSCALAR(\"ZMOM\")", 2.0}, {"POLSCALAR(\"LCB\")", 0.3},
                            {"POLSEG(\"PE-SEG\",\"SFLOW\")", 2.8}})
    s.attribute(m, v);
  ASSERT_TRUE(s.solve());
  EXPECT_EQ(s.get("SMOMC"), 0.0);
  EXPECT_EQ(s.get("PLIQ(1).SMOM"), 0.0);
  s.expectCarried("POLSCALAR(\"LCB\")");
}

// With two sites: the site attributes reach both products; the tee's
// moments are the sums over the sites at the default scales.
TEST(TeeSplitterSolved, PolymerSiteAttributesSumIntoTheMoments) {
  PolymerSolved s(PolymerList(2, kSiteAtts, ""));
  s.feed();
  const Values attributes = {{"POLSITE(1,\"SZMOM\")", 1.5},
                             {"POLSITE(2,\"SZMOM\")", 0.5},
                             {"POLSITE(1,\"SSMOM\")", 3.0e4},
                             {"POLSITE(2,\"SSMOM\")", 1.0e4},
                             {"POLSITESEG(\"PE-SEG\",1,\"SSFLOW\")", 2.0},
                             {"POLSITESEG(\"PE-SEG\",2,\"SSFLOW\")", 0.8}};
  for (auto [m, v] : attributes) s.attribute(m, v);
  ASSERT_TRUE(s.solve());
  for (auto [m, v] : attributes) s.expectCarried(m);
  EXPECT_NEAR(s.get("ZMOMC"), 2.0, 1e-9);
  EXPECT_NEAR(s.get("SFLOWC(\"PE-SEG\")"), 2.8, 1e-9);
  EXPECT_NEAR(s.get("SMOMC"), 4.0e4, 1e-6);
  EXPECT_NEAR(s.get("PLIQ(1).ZMOM"), 2.0, 1e-9);
}

TEST(TeeSplitterSolved, PressureDrivenLegFlowFollowsTheDrop) {
  Solved s(Liquid({{"PDRIVEN", KRValue(true)}}));
  s.feed(false);
  s.fix("OUT_LEG.P", 2.95);
  // 0.05 bar drives about 2.6 m/s: through the default 0.1 m the leg would
  // take some 700 kmol/h, more than the feed; 0.02 m takes about 28.
  s.fix("DIAM", 0.02);
  s.start(28.0);
  ASSERT_TRUE(s.solve());
  const double rho = s.legRho(kZF), mw = s.legMw(kZF);
  const double vel = s.get("VEL");
  EXPECT_NEAR(vel * (std::fabs(vel) + 1e-5), 2.0 * 0.05 / (1.8 * rho * mw * 1e-5), 1e-9);
  const double leg = s.get("OUT_LEG.F");
  EXPECT_NEAR(leg, vel * 0.25 * 3.141593 * 0.0004 * rho * 3600.0, 1e-8);
  EXPECT_GT(leg, 20.0);
  EXPECT_NEAR(s.get("OUT_P.F"), 100.0 - leg, 1e-9);
  EXPECT_NEAR(s.get("SF(\"leg\")"), leg / 100.0, 1e-12);
  EXPECT_NEAR(s.get("SF(\"leg\")") + s.get("SF(\"product\")"), 1.0, 1e-12);
}

TEST(TeeSplitterSolved, ReverseFlowMixesWhatEnters) {
  Solved s(Liquid({{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}));
  s.feed(true);
  s.fix("OUT_LEG.F", -20.0);
  const double zL[2] = {0.7, 0.3}, zP[2] = {0.1, 0.9};
  int k = 0;
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    s.fix(Of("OUT_LEG.ZREV", c), zL[k]);
    s.fix(Of("OUT_P.ZREV", c), zP[k]);
    ++k;
  }
  s.fix("OUT_LEG.HREV", Package().LiquidEnthalpy(25.0, zL).v);
  s.fix("OUT_P.HREV", Package().LiquidEnthalpy(25.0, zP).v);
  s.fix("OUT_P.AVREV", 0.5);
  s.fix("OUT_LEG.AVREV", 0.4);
  s.start(-20.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("OUT_P.F"), 120.0, 1e-9);
  const double e = 1e-5 / 3.0;
  const double z = (100.0 * 0.4 + 20.0 * 0.7 + e * 0.1) / (120.0 + e);
  EXPECT_NEAR(s.get(Of("Z", "BENZENE")), z, 1e-12);
  EXPECT_NEAR(s.get(Of("IN_F.ZREV", "BENZENE")), z, 1e-12);
  EXPECT_EQ(s.get("KH"), 1.2);
  EXPECT_LT(s.get("VEL"), 0.0);
  EXPECT_GT(s.get("OUT_LEG.P"), s.get("P_IN"));
  EXPECT_NEAR(s.get("AV"), 0.5, 1e-12);
  // The leg carries its own reverse state.
  EXPECT_NEAR(s.get("RHO_LEG"), s.legRho(zL), 1e-9);
}

}  // namespace

namespace {

// --- structure ----------------------------------------------------------------------------------
TEST(TeeSplitter, ExportsIdentityAndMembers) {
  EXPECT_EQ(_CompatibilityTEESPLITTER, 5);
  EXPECT_EQ(_JacDataTEESPLITTER, 22);
  EXPECT_EQ(*TEESPLITTERPropertyInfo(), 0);
  Built b(Case("TEESPLITTER_S1_defaults"), "TEESPLITTER");
  ZQ_TEESPLITTER& t = *b.model;
  EXPECT_STREQ(t.ZQ_DefaultDESCRIPTION(), "Model TEESPLITTER\t2006.5");
  EXPECT_TRUE(t.ContainerDerivesFrom("model teesplitter\t2006.5"));
  const std::vector<std::string> names = tee_test::MemberNames(t);
  ASSERT_EQ(names.size(), 167u);
  EXPECT_EQ(names[0], "ATTSET");
  EXPECT_EQ(names[38], "NS");
  EXPECT_EQ(names[46], "ZQ_FMASS_SET1");
  EXPECT_EQ(names[47], "FMASS");
  EXPECT_EQ(names[166], "W");
  // The ports: direction and host port type; the feed's text as users
  // know it, without its closing parenthesis.
  struct Port {
    ZQ_MATERIALPORTRPREV& port;
    ZQ_Direction direction;
  } ports[] = {{t.IN_F, ZQ_DirInput}, {t.OUT_P, ZQ_DirOutput}, {t.OUT_LEG, ZQ_DirOutput}};
  for (const Port& p : ports) {
    EXPECT_EQ(p.port.Direction(), p.direction) << p.port.Name();
    EXPECT_EQ(p.port.HostPortTypeCode(), 1) << p.port.Name();
  }
  EXPECT_STREQ(t.IN_F.Description(), "Feed (Required");
  // SF("LEG") is the element "leg".
  EXPECT_EQ(&t.SF("LEG"), &t.SF("leg"));
}

// --- assignments ----------------------------------------------------------------------------------
// Which split fraction is given, and whether the flows keep their
// direction, by formulation.
TEST(TeeSplitterAssignments, SpecificationsAndBoundsFollowTheFormulation) {
  struct Row {
    bool rflow, pdriven;
    ZQ_SpecType leg, product;
    bool bounded;
  } rows[] = {{false, false, ZQ_Fixed, ZQ_Free, true},
              {false, true, ZQ_Free, ZQ_Free, true},
              {true, false, ZQ_Fixed, ZQ_Free, true},
              {true, true, ZQ_Free, ZQ_Free, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.rflow) + std::to_string(r.pdriven));
    Built b({.components = "BENZENE\"TOLUENE\"",
             .options = {{"GLOBALRFLOW", KRValue(r.rflow)}, {"PDRIVEN", KRValue(r.pdriven)}}},
            "TEESPLITTER");
    // The flowsheet's value reaches the tee after the first build round
    // has made the bounds; a rebuild makes them afresh from it.
    ASSERT_TRUE(b.fs.Build().ok);
    EXPECT_EQ(b.spec("SF(\"leg\")"), r.leg);
    EXPECT_EQ(b.spec("SF(\"product\")"), r.product);
    ZQ_TEESPLITTER& t = *b.model;
    for (ZQ_REALVARIABLE* v : {static_cast<ZQ_REALVARIABLE*>(&t.IN_F.F),
                               static_cast<ZQ_REALVARIABLE*>(&t.OUT_P.F),
                               static_cast<ZQ_REALVARIABLE*>(&t.OUT_LEG.F),
                               static_cast<ZQ_REALVARIABLE*>(&t.FOUT("leg")),
                               static_cast<ZQ_REALVARIABLE*>(&t.FVOL("product"))})
      EXPECT_EQ(v->m_lower == 0.0, r.bounded) << v->PathName();
    EXPECT_EQ(b.spec("DIAM"), ZQ_Fixed);
    EXPECT_EQ(b.get("KHEAD"), 1.8);
    EXPECT_EQ(b.get("KHEADREV"), 1.2);
  }
}

// The polymer and catalyst description goes where the feed's options send
// it; the distribution points with polymer and DISTRIBUTION "On".
TEST(TeeSplitterAssignments, PolymerCatalystAndDistributionPoints) {
  struct Row {
    const char *polymer, *catalyst;
    bool feedSegments, productSites, subModelFlag;
  } rows[] = {{"No", "No", false, false, false},
              {"No", "Yes", false, true, false},
              {"Yes", "No", true, true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.polymer) + r.catalyst);
    Built b({.components = "BENZENE\"TOLUENE\"",
             .listOptions = {{"SEGMENTS", KRValue(ZQ_StrSetValue("STY\"ETH\""))},
                             {"SITES", KRValue(2)},
                             {"POLY-ATT", KRValue(ZQ_StrSetValue("SSMOM\"ZMOM\"SFLOW\""))},
                             {"CATA-ATT", KRValue(ZQ_StrSetValue("CDSFLOW\""))}},
             .options = {{"POLYMER_IN_FEED", KRValue(r.polymer)},
                         {"CATALYST_IN_FEED", KRValue(r.catalyst)},
                         {"DISTRIBUTION", KRValue("On")}}},
            "TEESPLITTER");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_TEESPLITTER& t = *b.model;
    EXPECT_EQ(t.SITES.v().SetSize(), 2);
    EXPECT_EQ(t.IN_F.SEGMENTS.v().SetSize(), r.feedSegments ? 2 : 0);
    EXPECT_EQ(t.OUT_P.SITES.v().SetSize(), r.productSites ? 2 : 0);
    EXPECT_EQ(t.OUT_LEG.CATATTS.v().SetSize(), r.productSites ? 1 : 0);
    EXPECT_EQ(t.PFLASH2(1).POLYMER_FLAG.v() == std::string("yes"), r.subModelFlag);
    EXPECT_EQ(t.PFLASH2(1).POLYMER_SET.v().SetSize(), r.subModelFlag ? 2 : 0);
    EXPECT_STRNE(t.PFLASH2LEG(1).POLYMER_FLAG.v(), "yes");
    EXPECT_EQ(t.PFLASH2LEG(1).POLYMER_SET.v().SetSize(), 0);
    // Scales of the selected moments: "SSMOM" takes SMOM_SCALE, no "SMOM".
    EXPECT_EQ(t.POLSCALESET.v().Text(), ZQ_StrSetValue("SFLOW\"SSMOM\"ZMOM\"").Text());
    EXPECT_EQ(b.get("POLSCALES(\"SSMOM\")"), 1.0);
    EXPECT_EQ(b.get("POLSCALES(\"ZMOM\")"), 0.001);
    if (std::string(r.polymer) != "Yes") {
      EXPECT_EQ(t.RSET.v().SetSize(), 0);
      continue;
    }
    // 100 points evenly in log10 up to 100000: 1 six times, 2 three times;
    // 89 distinct, on the ports too.
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(t.RARRAY(j).v(), 1) << j;
    for (int j = 7; j <= 9; ++j) EXPECT_EQ(t.RARRAY(j).v(), 2) << j;
    EXPECT_EQ(t.RARRAY(100).v(), 100000);
    EXPECT_EQ(t.RSET.v().SetSize(), 89);
    EXPECT_EQ(t.IN_F.RSET.v().SetSize(), 89);
    EXPECT_EQ(t.OUT_LEG.RSET.v().SetSize(), 89);
    EXPECT_EQ(t.W(100000).m_lower, -1.0);
    // A fresh set value per call, not one shared result.
    ZQ_SetValue first = t.DistributionPointUnion();
    EXPECT_EQ(first.SetSize(), 89);
    EXPECT_NE(&first, &t.RSET.v());
  }
}

}  // namespace

namespace {

// --- trees and entries -------------------------------------------------------------------------
struct Evaluated : tee_test::Evaluated<ZQ_TEESPLITTER> {
  explicit Evaluated(const conformance::Config& c)
      : tee_test::Evaluated<ZQ_TEESPLITTER>(c, "TEESPLITTER") {}
};

TEST(TeeSplitterEquations, TreesAsSent) {
  Evaluated s1(Case("TEESPLITTER_S2_pressure_driven"));
  s1.names();
  // The sums run over the literal branch set; -1.0 is a real term under +.
  EXPECT_EQ(s1.tree("sigmasf"), "19 r-1 44 SF(\"leg\") SF(\"product\") 0");
  // SF("PRODUCT") is the element "product", a term of its own.
  EXPECT_EQ(s1.tree("sfPPD"),
            "20 21 OUT_P.F 44 SF(\"leg\") SF(\"product\") 0 21 SF(\"product\") F_IN");
  EXPECT_EQ(s1.tree("OutPslip"), "19 r-1 OUT_P.SLIP");
  EXPECT_EQ(s1.tree("OutlegP"), "19 OUT_LEG.P 20 P_DROP P_IN");
  EXPECT_EQ(s1.tree("Area"), "20 A 21 r0.25 21 PI 40 DIAM");
  EXPECT_EQ(s1.tree("Pdrop_corr"),
            "20 21 i2 P_DROPC 21 21 RHO_LEG MW_LEG 21 21 KH VEL 21 19 39 VEL EPS UCF8");
  EXPECT_EQ(s1.tree("RhoVLeq"), "20 r1 21 RHO 19 22 LF RHOL 22 VF RHOV");
  EXPECT_EQ(s1.tree("OutPvol"), "20 r1 21 OUT_P.V RHO");
  Evaluated s3(Case("TEESPLITTER_S3a_reverse_flow_leg_forward"));
  s3.names();
  // EPS/NS its own subtree at each of its six places, -e as unary minus.
  const std::string in = "98 22 EPS NS IN_F.F", p = "99 15 22 EPS NS OUT_P.F",
                    leg = "99 15 22 EPS NS OUT_LEG.F";
  EXPECT_EQ(s3.tree("ZQ_Eqn77"), "19 21 Z(\"BENZENE\") 20 20 " + in + " " + p + " " + leg +
                                     " 19 21 " + leg + " OUT_LEG.ZREV(\"BENZENE\") 20 21 " + p +
                                     " OUT_P.ZREV(\"BENZENE\") 21 " + in + " IN_F.Z(\"BENZENE\")");
  EXPECT_EQ(s3.tree("AvPD"), "20 AV 98 98 IN_F_AV OUT_P_AVREV OUT_LEG_AVREV");
}

// The values the statements hold at: the loss at a known point, the area with the
// defaults, the branch of "ZQ_If20" at zero leg flow.
TEST(TeeSplitterEquations, ValuesTheStatementsHoldAt) {
  Evaluated b(Case("TEESPLITTER_S3a_reverse_flow_leg_forward"));
  for (auto [path, v] : Values{{"KH", 1.8}, {"RHO_LEG", 10.0}, {"MW_LEG", 100.0}, {"VEL", 2.0},
                               {"P_DROPC", 0.03600018}, {"A", 0.0078539825}, {"DIAM", 0.1},
                               {"OUT_LEG.F", 0.0}})
    b.set(path, v);
  b.evaluate();
  EXPECT_NEAR(b.residual("Pdrop_corr"), 0.0, 1e-15);
  EXPECT_NEAR(b.residual("Area"), 0.0, 1e-15);
  // Zero leg flow is forward: KH against KHEAD, the leg from OUT_LEG.Z.
  EXPECT_EQ(b.residual("Khforw"), 1.8 - 1.8);
  b.set("KH", 5.0);
  b.evaluate();
  EXPECT_DOUBLE_EQ(b.residual("Khforw"), 5.0 - 1.8);
  EXPECT_EQ(b.entries("Khforw"), (std::vector<double>{1.0, -1.0}));
  b.set("OUT_LEG.F", -1e-12);
  b.evaluate();
  EXPECT_DOUBLE_EQ(b.residual("Khforw"), 5.0 - 1.2);  // the row now holds "Khrev"
  EXPECT_EQ(b.entries("Khrev"), (std::vector<double>{1.0, -1.0}));
}

// The scaled relations between the moments and the attributes: the
// zeroth moment and the segment flows with 0.001, the second moment
// without; the single-term equation without "SMOM"; with sites the sums
// over them, -1 per site.
TEST(TeeSplitterEquations, ScaledMomentsAndTheirEntries) {
  {
    Evaluated b(Case("TEESPLITTER_P1b_polymer_two_phase"));
    for (auto [path, v] : Values{{"ZMOMC", 3.0}, {"POLSCALES(\"ZMOM\")", 0.01},
                                 {"POLSCALAR_IN(\"ZMOM\")", 0.2}, {"SMOMC", 5.0},
                                 {"POLSCALES(\"SMOM\")", 2.0}, {"POLSCALAR_IN(\"SMOM\")", 1.0}})
      b.set(path, v);
    b.evaluate();
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn195"), 0.001 * 3.0 / 0.01 - 0.2);
    const std::vector<double> zmom = b.entries("ZQ_Eqn195");
    ASSERT_EQ(zmom.size(), 3u);
    EXPECT_DOUBLE_EQ(zmom[0], 0.001 / 0.01);
    EXPECT_DOUBLE_EQ(zmom[1], -0.001 * 3.0 / (0.01 * 0.01));
    EXPECT_EQ(zmom[2], -1.0);
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn197"), 5.0 / 2.0 - 1.0);
    EXPECT_EQ(b.entries("ZQ_Eqn197"), (std::vector<double>{0.5, -5.0 / 4.0, -1.0}));
  }
  {
    Evaluated b(Case("TEESPLITTER_P2_polymer_without_second_moment"));
    b.set("SMOMC", 4.0);
    b.evaluate();
    EXPECT_EQ(b.residual("ZQ_Eqn198"), 4.0);
    EXPECT_EQ(b.entries("ZQ_Eqn198"), std::vector<double>{1.0});
  }
  {
    Evaluated b(Case("TEESPLITTER_P4_polymer_sites_catalyst"));
    for (auto [path, v] : Values{{"ZMOMC", 3.0}, {"POLSCALES(\"SZMOM\")", 0.001},
                                 {"POLSITE_IN(1,\"SZMOM\")", 1.0}, {"POLSITE_IN(2,\"SZMOM\")", 1.5}})
      b.set(path, v);
    b.evaluate();
    EXPECT_DOUBLE_EQ(b.residual("ZQ_Eqn211"), 3.0 - 2.5);
    EXPECT_EQ(b.entries("ZQ_Eqn211"), (std::vector<double>{1.0, -3.0 / 0.001, -1.0, -1.0}));
  }
}

// Entries where the rule meets a kink: "Pdrop_corr" at
// VEL = 0 (the first VEL entry keeps EPS's slope, the one inside abs is
// 0), and a flow exactly on its floor (both operands of the max get the
// full seed).
TEST(TeeSplitterEquations, EntriesAtKinks) {
  Evaluated b(Case("TEESPLITTER_S3a_reverse_flow_leg_forward"));
  const double e = 1e-5 / 3;
  b.set("VEL", 0.0);
  b.set("KH", 1.8);
  b.set("RHO_LEG", 10.0);
  b.set("MW_LEG", 100.0);
  b.set("IN_F.F", e);
  b.evaluate();
  const std::vector<double> drop = b.entries("Pdrop_corr");
  ASSERT_EQ(drop.size(), 8u);
  EXPECT_DOUBLE_EQ(drop[4], -10.0 * 100.0 * 1.8 * 1e-5 * 1e-5);
  EXPECT_EQ(drop[5], 0.0);
  // "ZQ_Eqn77" for benzene: x = Z, seed 1 through the max at the tie.
  const double x = b.get(Of("Z", "BENZENE")), xF = b.get(Of("IN_F.Z", "BENZENE"));
  const std::vector<double> mix = b.entries("ZQ_Eqn77");
  ASSERT_EQ(mix.size(), 22u);
  EXPECT_DOUBLE_EQ(mix[1], x / 3.0);                       // EPS
  EXPECT_DOUBLE_EQ(mix[2], -(1e-5 / 9.0) * x);             // NS
  EXPECT_DOUBLE_EQ(mix[3], x);                             // IN_F.F
  EXPECT_DOUBLE_EQ(mix[18], -xF / 3.0);                    // EPS of the feed's weight
  EXPECT_DOUBLE_EQ(mix[20], -xF);                          // IN_F.F
  EXPECT_DOUBLE_EQ(mix[21], -e);                           // IN_F.Z
}

}  // namespace

namespace {

// The one condition, as sent: OUT_LEG.F >= integer 0; the pressure-drop
// call under its name with its fixed identifier.
TEST(TeeSplitterEquations, ConditionAndProcedureAsSent) {
  auto log = [](const char* config) {
    Evaluated b(Case(config));
    zek::Recorder::instance().start();
    b.names();
    zek::Recorder::instance().stop();
    return zek::Recorder::instance().log();
  };
  const std::vector<std::string> rf = log("TEESPLITTER_S3a_reverse_flow_leg_forward");
  auto at = std::find_if(rf.begin(), rf.end(),
                         [](const std::string& l) { return l.find("\"ZQ_If20\"") != std::string::npos; });
  ASSERT_NE(at, rf.end());
  ASSERT_GE(rf.end() - at, 5);
  EXPECT_EQ(at[1].substr(0, 10), "AddOp(11, ");
  EXPECT_EQ(at[2].substr(0, 21), "AddTerm(M.OUT_LEG.F, ");
  EXPECT_EQ(at[3].substr(0, 14), "AddTerm(int 0,");
  EXPECT_EQ(at[4].substr(0, 15), "EndCondExpress(");
  Evaluated b(Case("TEESPLITTER_S1_defaults"));
  b.names();
  const auto* call = b.equation("Pdropramp[1]");
  ASSERT_NE(call, nullptr);
  EXPECT_TRUE(call->procedure);
  EXPECT_EQ(call->eqnId, 359129968);
  EXPECT_EQ(call->nonZeroCount, 3);  // P_DROP, P_DROPC, P; P_MIN is a parameter
}

}  // namespace

namespace {

// --- bad input and edge counts ----------------------------------------------------------------------
// A port whose list lacks a tee component: the balances read its Z (and in
// reverse flow the products' ZREV) for every tee component, so the set-up
// fails, naming the tee, the member and the component.
TEST(TeeSplitterBadInput, PortWithoutATeeComponentIsRefused) {
  tee_test::ExpectPortWithoutComponentRefused<ZQ_TEESPLITTER>("TEESPLITTER", "IN_F");
}

// The pressure-driven tee with the straight product's flow fixed as well as
// the leg outlet's pressure: the assembly names what is over.
TEST(TeeSplitterBadInput, OverSpecifiedPressureDrivenTeeIsNamed) {
  Solved s(Liquid({{"PDRIVEN", KRValue(true)}}));
  s.feed(false);
  s.fix("OUT_LEG.P", 2.95);
  s.fix("OUT_P.F", 70.0);
  zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("M."), std::string::npos) << r.message;
}

// The polymer assignments by the list's site count: none or a negative
// count gives an empty SITES; the distribution values may go down to -1.
TEST(TeeSplitterAssignments, SitesByCountAndDistributionBounds) {
  const struct { int sites; int expected; } rows[] = {{0, 0}, {-1, 0}, {2, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sites);
    Built b({.components = "BENZENE\"PE\"",
             .listOptions = PolymerList(r.sites, r.sites > 0 ? kSiteAtts : kNoSiteAtts, ""),
             .options = {{"POLYMER_IN_FEED", KRValue("Yes")},
                         {"DISTRIBUTION", KRValue("On")},
                         {"NPTSMWD", KRValue(10)}}},
            "TEESPLITTER");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_TEESPLITTER& t = *b.model;
    EXPECT_EQ(t.SITES.v().SetSize(), r.expected);
    EXPECT_EQ(t.OUT_LEG.SITES.v().SetSize(), r.expected);
    ASSERT_GT(t.RSET.v().SetSize(), 0);
    for (int k = 0; k < t.RSET.v().SetSize(); ++k)
      EXPECT_EQ(t.W(t.RSET.v().Integer(k)).m_lower, -1.0);
  }
}

// A polymer feed whose attribute selection lacks what the scaled relations
// read: the set-up fails, naming the tee and the missing element.
TEST(TeeSplitterBadInput, PolymerWithoutTheScaledAttributesIsNamed) {
  tee_test::ExpectMissingScaledAttributeNamed<ZQ_TEESPLITTER>("TEESPLITTER",
                                                               {{"POLYMER_IN_FEED", KRValue("Yes")}});
}

// No components: the component families are empty and every later block
// keeps its group.
TEST(TeeSplitter, EmptyComponentListKeepsTheGroups) {
  Built b({.components = ""}, "TEESPLITTER");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::vector<std::string> names = b.names();
  EXPECT_EQ(b.prepared.equations, 61);
  EXPECT_EQ(b.prepared.nonZeros, 154 + 2 * tee_test::StandardDensityEntries(0));
  EXPECT_EQ(std::count(names.begin(), names.end(), "zineq"), 0);
  const int g0 = b.model->m_firstGroup;
  for (auto [name, block] : std::vector<std::pair<const char*, int>>{
           {"ZQ_Eqn13", 13}, {"Fineq", 77}, {"khflow", 98}, {"Pdropramp[1]", 102}, {"OutlegVol", 107}})
    EXPECT_EQ(b.equation(name)->group, g0 + block) << name;
}

}  // namespace
