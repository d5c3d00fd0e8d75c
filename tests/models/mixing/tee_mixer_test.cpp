// The tee mixer: its structure and assignments, its equations in every
// configuration that changes them, the entries fixed at ties, and
// solved cases against hand values from the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/mixing/tee/tee_mixer.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/mixing/tee_test_support.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityTEEMIXER;
extern int _JacDataTEEMIXER;
int* TEEMIXERPropertyInfo();
}

namespace {

using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Under;
using model_sheet::Values;
using tee_test::Of;
using tee_test::Single;
using Built = model_sheet::Built<ZQ_TEEMIXER>;
struct Evaluated : tee_test::Evaluated<ZQ_TEEMIXER> {
  explicit Evaluated(const conformance::Config& c) : tee_test::Evaluated<ZQ_TEEMIXER>(c, "TEEMIXER") {}
};

// The composition members of the mixer and its ports, for the components
// given.
Values Compositions(const std::vector<const char*>& comps) {
  Values v;
  const double n = static_cast<double>(comps.size());
  int k = 0;
  for (const char* c : comps) {
    const double z = (1.0 + k) / (n * (n + 1.0) / 2.0);
    for (const char* m : {"Z", "Z_IN", "X", "X1", "X2", "Y", "ZLEG", "IN_F.Z", "IN_F.ZREV",
                          "IN_LEG.Z", "IN_LEG.ZREV", "OUT_P.Z", "OUT_P.ZREV"})
      v.push_back({Of(m, c), z + 0.01 * (m[0] == 'I' ? 1 : 0)});
    v.push_back({Of("VLSTDC", c), 0.09 + 0.01 * k});
    ++k;
  }
  return v;
}

// A mixer's own point: the leg flow and the total given, the AV values
// apart, VEL away from 0, PLEG and PSTRAIGHT as asked.
Values Point(double legFlow, double feedFlow, double pLeg) {
  const double vel = legFlow >= 0 ? 2.0 : -2.0;
  return {{"IN_F.F", feedFlow - legFlow}, {"IN_LEG.F", legFlow}, {"OUT_P.F", feedFlow + 1.0},
          {"F_IN", feedFlow},           {"IN_F.P", 3.0},        {"IN_LEG.P", 3.2},
          {"IN_F.H", -10.0},            {"IN_LEG.H", -9.0},     {"IN_F.HREV", -11.0},
          {"IN_LEG.HREV", -12.0},       {"IN_F.T", 25.0},       {"IN_F.TREV", 26.0},
          {"IN_LEG.TREV", 27.0},        {"IN_F.AV", 0.3},       {"IN_LEG.AV", 0.5},
          {"IN_F.AVREV", 0.35},         {"IN_LEG.AVREV", 0.45}, {"OUT_P.T", 24.0},
          {"OUT_P.P", 2.99},            {"OUT_P.H", -9.5},      {"OUT_P.HREV", -13.0},
          {"OUT_P.AV", 0.31},           {"OUT_P.AVREV", 0.7},   {"OUT_P.V", 0.11},
          {"OUT_P.SLIP", 1.1},          {"IN_F_AV", 0.3},       {"IN_LEG_AV", 0.5},
          {"OUT_P_AVREV", 0.7},         {"AV", 0.6},            {"H", -10.5},
          {"H_IN", -10.2},              {"HLEG", -10.1},        {"T", 25.5},
          {"P", 3.01},                  {"P_IN", 3.02},         {"P_DROP", 0.05},
          {"P_DROPC", 0.051},           {"PLEG", pLeg},         {"PSTRAIGHT", 3.0},
          {"FVOL", 7.0},                {"FOUT", 71.0},         {"FMASS", 5500.0},
          {"FVLSTD", 6.5},              {"RHOML_STD", 860.0},   {"RHO", 9.5},
          {"RHOL", 9.0},                {"RHOL1", 8.0},         {"RHOL2", 50.0},
          {"RHOV", 0.04},               {"RHOML", 800.0},       {"RHOML1", 700.0},
          {"RHOML2", 900.0},            {"LF", 0.6},            {"LF1", 0.4},
          {"LF2", 0.2},                 {"VF", 0.4},            {"MW", 80.0},
          {"MWL", 82.0},                {"MWL1", 78.0},         {"MWL2", 18.0},
          {"MWV", 75.0},                {"HL", -20.0},          {"HL1", -21.0},
          {"HL2", -250.0},              {"HV", 15.0},           {"RHO_LEG", 9.4},
          {"RHOL_LEG", 8.9},            {"RHOL1_LEG", 7.9},     {"RHOL2_LEG", 49.0},
          {"RHOV_LEG", 0.05},           {"RHOML_LEG", 790.0},   {"RHOML1_LEG", 690.0},
          {"RHOML2_LEG", 890.0},        {"LF_LEG", 0.55},       {"LF1_LEG", 0.35},
          {"LF2_LEG", 0.25},            {"VF_LEG", 0.45},       {"MW_LEG", 81.0},
          {"MWL_LEG", 83.0},            {"MWL1_LEG", 77.0},     {"MWL2_LEG", 19.0},
          {"MWV_LEG", 74.0},            {"A", 0.008},           {"KH", 1.7},
          {"VEL", vel}};
}
const std::vector<const char*> kBTList = {"BENZENE", "TOLUENE"};
const Values kSubVL = Join({Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4)),
                            Under("PFLASH2LEG(1).", property_test::TwoPhaseState(0.45, 0.45))});
Values BT(double legFlow, double feedFlow = 100.0, double pLeg = 2.9) {
  return Join({Point(legFlow, feedFlow, pLeg), Compositions(kBTList), kSubVL});
}
const std::vector<std::pair<std::string, KRValue>> kReverse = {{"GLOBALRFLOW", KRValue(true)},
                                                               {"PDRIVEN", KRValue(true)}};

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(TEEMIXER_M1a_flow_above_eps_leg_lower,
               {.type = "TEEMIXER", .components = "BENZENE\"TOLUENE\"", .values = BT(40.0)});
// The feeds' total below EPS (raised so the difference step stays below
// it): the plain means.
VR_CONFORMANCE(TEEMIXER_M1b_flow_below_eps_straight_lower,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"",
                .values = Join({BT(0.2, 0.5, 3.1), {{"EPS", 1.0}}})});
VR_CONFORMANCE(TEEMIXER_M2_pressure_driven,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"PDRIVEN", KRValue(true)}},
                .values = BT(40.0)});
VR_CONFORMANCE(TEEMIXER_M3a_reverse_flow_leg_in,
               {.type = "TEEMIXER", .components = "BENZENE\"TOLUENE\"", .options = kReverse,
                .values = BT(5.0)});
VR_CONFORMANCE(TEEMIXER_M3b_reverse_flow_leg_out,
               {.type = "TEEMIXER", .components = "BENZENE\"TOLUENE\"", .options = kReverse,
                .values = BT(-5.0)});
VR_CONFORMANCE(TEEMIXER_M4_vapour,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Vapor-Only")}},
                .values = Join({Point(40.0, 100.0, 2.9), Compositions(kBTList),
                                Under("PVAP(1).", Single("Y")), Under("PVAPLEG(1).", Single("Y"))})});
VR_CONFORMANCE(TEEMIXER_M5_liquid,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"VALIDPHASES", KRValue("Liquid-Only")}},
                .values = Join({Point(40.0, 100.0, 2.9), Compositions(kBTList),
                                Under("PLIQ(1).", Single("X")), Under("PLIQLEG(1).", Single("X"))})});
VR_CONFORMANCE(
    TEEMIXER_M6_three_phase,
    {.type = "TEEMIXER",
     .components = "WATER\"BENZENE\"",
     .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
     .values = Join({Point(40.0, 100.0, 2.9), Compositions({"WATER", "BENZENE"}),
                     Under("PFLASH3(1).", property_test::ThreePhaseState(0.3, 0.3, 0.3, 0.3)),
                     Under("PFLASH3LEG(1).", property_test::ThreePhaseState(0.35, 0.35, 0.3, 0.3))})});
VR_CONFORMANCE(TEEMIXER_M7_sub_models_on_two_of_three,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"XYLENE\"",
                .options = {{"PFLASH2(1).ComponentList", KRValue("Short")},
                            {"PFLASH2LEG(1).ComponentList", KRValue("Short")}},
                .values = Join({Point(40.0, 100.0, 2.9),
                                Compositions({"BENZENE", "TOLUENE", "XYLENE"}), kSubVL}),
                .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                  if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"TOLUENE\"");
                }});
// Catalyst without polymer (block 99), CAT and PE in benzene: in the leg
// alone, then in both feeds.
namespace {
conformance::Config Catalyst(const char* inFeed) {
  return {.type = "TEEMIXER",
          .components = "BENZENE\"PE\"CAT\"",
          .listOptions = tee_test::PolymerList(2, "", tee_test::kCatAtts),
          .options = {{"CATALYST_IN_FEED", KRValue(inFeed)}, {"CATALYST_IN_LEG", KRValue("Yes")}},
          .values = Join({Point(40.0, 100.0, 2.9), Compositions({"BENZENE", "PE", "CAT"}),
                          {{"PFLASH2(1).T", 95.0}, {"PFLASH2(1).P", 1.5}, {"PFLASH2LEG(1).T", 95.0},
                           {"PFLASH2LEG(1).P", 1.5}}})};
}
}  // namespace
// Polymer (and catalyst) in one feed or both, PE in benzene, with the
// distribution on at ten points.
namespace {
using tee_test::Options;
std::string SubModelOf(const std::string& phases) {
  if (phases == "Vapor-Only") return "PVAP";
  if (phases == "Liquid-Only") return "PLIQ";
  return phases == "Vapor-Liquid" ? "PFLASH2" : "PFLASH3";
}
// `carriers`: POLYMER_IN_FEED, POLYMER_IN_LEG, CATALYST_IN_FEED,
// CATALYST_IN_LEG as "Yes"/"No" letters.
conformance::Config Polymer(const char* phases, const char* carriers, Options list) {
  auto yes = [&](int k) { return KRValue(carriers[k] == 'Y' ? "Yes" : "No"); };
  const bool cat = carriers[2] == 'Y' || carriers[3] == 'Y';
  std::vector<const char*> comps = {"BENZENE", "PE"};
  if (cat) comps.push_back("CAT");
  Values v = Join({Point(40.0, 100.0, 2.9), Compositions(comps)});
  const std::string sub = SubModelOf(phases);
  for (const std::string& s : {sub + "(1).", sub + "LEG(1)."}) {
    v.push_back({s + "T", 95.0});
    v.push_back({s + "P", 1.5});
    if (sub == "PFLASH3")
      for (const char* f : {"VFW", "VF", "LFW", "LF2"}) v.push_back({s + f, 0.3});
  }
  return {.type = "TEEMIXER",
          .components = cat ? "BENZENE\"PE\"CAT\"" : "BENZENE\"PE\"",
          .listOptions = std::move(list),
          .options = {{"VALIDPHASES", KRValue(phases)},
                      {"POLYMER_IN_FEED", yes(0)},
                      {"POLYMER_IN_LEG", yes(1)},
                      {"CATALYST_IN_FEED", yes(2)},
                      {"CATALYST_IN_LEG", yes(3)},
                      {"DISTRIBUTION", KRValue("On")},
                      {"NPTSMWD", KRValue(10)}},
          .values = std::move(v)};
}
Options NoSites() { return tee_test::PolymerList(0, tee_test::kNoSiteAtts, ""); }
Options Sites() { return tee_test::PolymerList(2, tee_test::kSiteAtts, tee_test::kCatAtts); }
}  // namespace
VR_CONFORMANCE(TEEMIXER_Q1a_polymer_in_feed_vapour, {Polymer("Vapor-Only", "YNNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q1b_polymer_in_feed_two_phase, {Polymer("Vapor-Liquid", "YNNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q1c_polymer_in_feed_three_phase,
               {Polymer("Vapor-Liquid-Liquid", "YNNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q1d_polymer_in_feed_liquid, {Polymer("Liquid-Only", "YNNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q2_polymer_in_leg, {Polymer("Vapor-Liquid", "NYNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q3_polymer_in_both, {Polymer("Vapor-Liquid", "YYNN", NoSites())});
VR_CONFORMANCE(TEEMIXER_Q4_polymer_catalyst_in_both_sites, {Polymer("Vapor-Liquid", "YYYY", Sites())});
VR_CONFORMANCE(TEEMIXER_Q5_polymer_catalyst_in_feed_sites, {Polymer("Vapor-Liquid", "YNYN", Sites())});
VR_CONFORMANCE(TEEMIXER_Q6a_catalyst_in_leg, {Catalyst("No")});
VR_CONFORMANCE(TEEMIXER_Q6b_catalyst_in_both, {Catalyst("Yes")});

namespace {

// --- equations and non-zeros per configuration ------------------------------------------------
// n components: forward 50 + 8n equations, 138 + 26n entries (3 the
// procedure's); pressure-driven one equation and three entries fewer;
// reverse flow 57 + 9n equations, 168 + 43n entries, no procedure.
TEST(TeeMixer, NamesAndCountsPerConfiguration) {
  const std::vector<model_sheet::NamesAndCounts> rows = {
      {"TEEMIXER_M1a_flow_above_eps_leg_lower",
       {"ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn92", "ZQ_Eqn103", "FDPleg", "FDPstraight", "FDPin",
        "RhomlVLeq", "RholegVL", "khflow", "ZQ_Eqn148", "P_dropC_eq[1]", "ZQ_Eqn155", "molarvol"},
       {"PDInP", "ZQ_Eqn77", "P_dropC_eq_rflow", "inTrev", "ZQ_Eqn1", "ZQ_Eqn27"},
       50 + 16,
       138 + 52 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_M2_pressure_driven", {"PDInP", "PDInlegP", "P_dropC_eq[1]"}, {"FDPin"}, 65, 187 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_M3a_reverse_flow_leg_in",
       {"ZQ_Eqn77", "ZQ_Eqn78", "ZQ_Eqn88", "ZQ_Eqn99", "Khforw", "zlegforw", "Khrev",
        "hlegrev", "P_dropC_eq_rflow", "inTrev", "inlegTrev"},
       {"P_dropC_eq[1]", "ZQ_Eqn82", "khflow"},
       57 + 18,
       168 + 86 + tee_test::StandardDensityEntries(2)},
      // Vapour 38 + 6n, 100 + 22n; liquid 40 + 6n, 106 + 22n; three phases
      // 59 + 9n, 166 + 28n; three components with the flashes on two.
      {"TEEMIXER_M4_vapour", {"ZQ_Eqn1", "ZQ_Eqn50", "MwlegV"}, {"ZQ_Eqn13"}, 50, 144 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_M5_liquid", {"RhomLeq", "RhomlegL", "ZQ_Eqn7", "ZQ_Eqn51"}, {"RhomlLeq"}, 52, 150 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_M6_three_phase", {"ZQ_Eqn27", "ZQ_Eqn76", "Rhoml2legVLL"}, {"ZQ_Eqn13"}, 77, 222 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_M7_sub_models_on_two_of_three", {"ZQ_Eqn15", "ZQ_Eqn58"}, {}, 50 + 24 - 4, 138 + 78 - 8 + tee_test::StandardDensityEntries(3)},
      // Block 99, catalyst without polymer, two sites, one catalyst
      // attribute of each kind: the product's 3 (6 entries), the leg's
      // copies 3 (6), or the mixing 3 (27, nine per statement).
      // Block 99 with polymer, PE in benzene (and CAT), one segment, ten
      // distribution points: from one feed 34 equations (71 entries: 6
      // for the moment ties, 20 for each distribution copy, 3 per scaled
      // relation); mixed, the same count with nine entries per mixing
      // statement (169); with two sites and catalyst 44 (227 mixed, 94
      // from the feed).
      {"TEEMIXER_Q1a_polymer_in_feed_vapour", {"ZQ_Eqn167", "ZQ_Eqn168", "ZQ_Eqn169", "ZQ_Eqn179", "ZQ_Eqn180", "ZQ_Eqn183", "ZQ_Eqn184", "ZQ_Eqn189", "ZQ_Eqn190", "ZQ_Eqn191", "ZQ_Eqn192", "ZQ_Eqn193"},
       {"ZQ_Eqn170", "ZQ_Eqn181", "ZQ_Eqn187", "ZQ_Eqn194", "ZQ_Eqn159"}, 50 + 34, 144 + 71 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q1b_polymer_in_feed_two_phase", {"ZQ_Eqn170", "ZQ_Eqn171", "ZQ_Eqn172"}, {"ZQ_Eqn167", "ZQ_Eqn173", "ZQ_Eqn176"}, 66 + 34, 190 + 71 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q1c_polymer_in_feed_three_phase", {"ZQ_Eqn173", "ZQ_Eqn174", "ZQ_Eqn175"}, {"ZQ_Eqn170"}, 77 + 34, 222 + 71 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q1d_polymer_in_feed_liquid", {"ZQ_Eqn176", "ZQ_Eqn177", "ZQ_Eqn178"}, {"ZQ_Eqn170"}, 52 + 34, 150 + 71 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q2_polymer_in_leg", {"ZQ_Eqn181", "ZQ_Eqn185", "ZQ_Eqn186"}, {"ZQ_Eqn180", "ZQ_Eqn183", "ZQ_Eqn187"}, 66 + 34, 190 + 71 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q3_polymer_in_both", {"ZQ_Eqn182", "ZQ_Eqn187", "ZQ_Eqn188"}, {"ZQ_Eqn181", "ZQ_Eqn185"}, 66 + 34, 190 + 169 + tee_test::StandardDensityEntries(2)},
      {"TEEMIXER_Q4_polymer_catalyst_in_both_sites", {"ZQ_Eqn199", "ZQ_Eqn200", "ZQ_Eqn205", "ZQ_Eqn206", "ZQ_Eqn207", "ZQ_Eqn208", "ZQ_Eqn209", "ZQ_Eqn210", "ZQ_Eqn211", "ZQ_Eqn212", "ZQ_Eqn213"},
       {"ZQ_Eqn195", "ZQ_Eqn201", "ZQ_Eqn214", "ZQ_Eqn189"}, 74 + 44, 216 + 227 + tee_test::StandardDensityEntries(3)},
      {"TEEMIXER_Q5_polymer_catalyst_in_feed_sites", {"ZQ_Eqn195", "ZQ_Eqn196", "ZQ_Eqn201", "ZQ_Eqn202"}, {"ZQ_Eqn199", "ZQ_Eqn205"}, 74 + 44, 216 + 94 + tee_test::StandardDensityEntries(3)},
      {"TEEMIXER_Q6a_catalyst_in_leg", {"ZQ_Eqn159", "ZQ_Eqn160", "ZQ_Eqn163", "ZQ_Eqn164"},
       {"ZQ_Eqn161", "ZQ_Eqn162", "ZQ_Eqn165", "ZQ_Eqn166"}, 74 + 6, 216 + 12 + tee_test::StandardDensityEntries(3)},
      {"TEEMIXER_Q6b_catalyst_in_both", {"ZQ_Eqn159", "ZQ_Eqn160", "ZQ_Eqn165", "ZQ_Eqn166"},
       {"ZQ_Eqn161", "ZQ_Eqn163"}, 74 + 6, 216 + 33 + tee_test::StandardDensityEntries(3)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config), "TEEMIXER");
    model_sheet::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

}  // namespace

namespace {

// --- solved cases ------------------------------------------------------------------------------
// Benzene-toluene, "Liquid-Only": the straight feed 60 kmol/h, z_B 0.2, at
// 3.0 bar and 30 °C; the leg feed 40 kmol/h, z_B 0.7, at 3.2 bar and 60 °C.
constexpr double kZF[2] = {0.2, 0.8}, kZL[2] = {0.7, 0.3};

struct Solved : tee_test::Solved<ZQ_TEEMIXER> {
  explicit Solved(std::vector<std::pair<std::string, KRValue>> options = {})
      : tee_test::Solved<ZQ_TEEMIXER>(
            {.type = "TEEMIXER",
             .components = "BENZENE\"TOLUENE\"",
             .options = Join(std::move(options), {{"VALIDPHASES", KRValue("Liquid-Only")}})},
            "TEEMIXER") {}
  static std::vector<std::pair<std::string, KRValue>> Join(
      std::vector<std::pair<std::string, KRValue>> a, std::vector<std::pair<std::string, KRValue>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  ferrant::PropertyPackage pkg = tee_test::BenzeneToluene();
  double hF() { return pkg.LiquidEnthalpy(30.0, kZF).v; }
  double hL() { return pkg.LiquidEnthalpy(60.0, kZL).v; }
  // A feed's state; its flow, where given.
  void feed(const char* port, const double* z, double t, double p, double av) {
    const std::string f = std::string(port) + ".";
    fix(f + "T", t);
    fix(f + "H", pkg.LiquidEnthalpy(t, {z, 2}).v);
    if (p > 0) fix(f + "P", p);
    fix(f + "AV", av);
    fix(Of(f + "Z", "BENZENE"), z[0]);
    fix(Of(f + "Z", "TOLUENE"), z[1]);
  }
  // What no equation sets without reverse flow: the states the ports would
  // bring back; the standard volumes.
  void rest(bool reverse) {
    fix("VLSTDC(\"BENZENE\")", 0.089);
    fix("VLSTDC(\"TOLUENE\")", 0.106);
    fix("OUT_P.TREV", 25.0);
    fix("OUT_P.HREV", -50.0);
    fix("OUT_P.AVREV", 0.1);
    fix(Of("OUT_P.ZREV", "BENZENE"), 0.5);
    fix(Of("OUT_P.ZREV", "TOLUENE"), 0.5);
    if (reverse) return;
    for (const char* m : {"IN_F.TREV", "IN_F.HREV", "IN_F.AVREV", "IN_LEG.TREV", "IN_LEG.HREV",
                          "IN_LEG.AVREV", "IN_F_AV", "IN_LEG_AV", "OUT_P_AVREV", "AV"})
      fix(m, 0.0);
    for (const char* m : {"IN_F.ZREV", "IN_LEG.ZREV"})
      for (const char* c : {"BENZENE", "TOLUENE"}) fix(Of(m, c), 0.5);
  }
  void start(double tMix, double tLeg) {
    for (const char* p : {"T", "PLIQ(1).T", "OUT_P.T"}) set(p, tMix);
    set("PLIQLEG(1).T", tLeg);
    for (const char* p : {"RHO", "RHOL", "RHO_LEG", "RHOL_LEG"}) set(p, 10.0);
    set("OUT_P.V", 0.1);
    for (const char* p : {"MW", "MWL", "MW_LEG", "MWL_LEG"}) set(p, 85.0);
  }
  double rhoLeg(const double* z, double t) { return pkg.LiquidMolarDensity(t, {z, 2}).v; }
  double mwLeg(const double* z) { return pkg.MolarWeight({z, 2}).v; }
  // The temperature at which the mixture's liquid enthalpy is h.
  double temperature(const double* z, double h) {
    return property_test::Root([&](double t) { return pkg.LiquidEnthalpy(t, {z, 2}).v - h; }, 0.0, 100.0);
  }
};

// PE (and CAT) in benzene, "Liquid-Only", the attributes given on the
// feeds: the straight feed 60 kmol/h at 30 °C, the leg 40 kmol/h at 60 °C.
struct PolymerSolved : tee_test::Solved<ZQ_TEEMIXER> {
  // `carriers` as for the conformance configurations: POLYMER_IN_FEED,
  // POLYMER_IN_LEG, CATALYST_IN_FEED, CATALYST_IN_LEG.
  explicit PolymerSolved(const char* carriers, int sites = 0)
      : tee_test::Solved<ZQ_TEEMIXER>(Config(carriers, sites), "TEEMIXER") {}
  static conformance::Config Config(const char* carriers, int sites) {
    conformance::Config c = Polymer("Liquid-Only", carriers,
                                    tee_test::PolymerList(sites, tee_test::kNoSiteAtts, tee_test::kCatAtts));
    c.components = "BENZENE\"PE\"CAT\"";
    c.values.clear();
    return c;
  }
  ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("PE"),
                                ferrant::FindComponent("CAT")}};
  static constexpr const char* kComps[3] = {"BENZENE", "PE", "CAT"};
  void feed(const char* port, const double* z, double t, double p, double f) {
    const std::string s = std::string(port) + ".";
    fix(s + "F", f);
    fix(s + "T", t);
    fix(s + "H", pkg.LiquidEnthalpy(t, {z, 3}).v);
    fix(s + "P", p);
    fix(s + "AV", 0.3);
    for (int k = 0; k < 3; ++k) {
      fix(Of(s + "Z", kComps[k]), z[k]);
      fix(Of(s + "ZREV", kComps[k]), 1.0 / 3.0);
    }
    for (const char* m : {"TREV", "HREV", "AVREV"}) fix(s + m, 0.0);
  }
  // Both feeds, and what no equation sets without reverse flow.
  void feeds(const double* zF, const double* zL) {
    feed("IN_F", zF, 30.0, 3.0, 60.0);
    feed("IN_LEG", zL, 60.0, 3.2, 40.0);
    for (int k = 0; k < 3; ++k) {
      fix(Of("VLSTDC", kComps[k]), 0.09);
      fix(Of("OUT_P.ZREV", kComps[k]), 1.0 / 3.0);
    }
    fix("OUT_P.TREV", 25.0);
    fix("OUT_P.HREV", -50.0);
    fix("OUT_P.AVREV", 0.1);
    for (const char* m : {"IN_F_AV", "IN_LEG_AV", "OUT_P_AVREV", "AV"}) fix(m, 0.0);
    // A start near the answer: the mixed flow, composition and enthalpy.
    const double hF = pkg.LiquidEnthalpy(30.0, {zF, 3}).v, hL = pkg.LiquidEnthalpy(60.0, {zL, 3}).v;
    for (const char* p : {"H", "H_IN", "OUT_P.H"}) set(p, 0.6 * hF + 0.4 * hL);
    set("HLEG", hL);
    for (const char* p : {"F_IN", "OUT_P.F"}) set(p, 100.0);
    for (int k = 0; k < 3; ++k)
      for (const char* m : {"Z", "Z_IN", "X", "OUT_P.Z"}) set(Of(m, kComps[k]), 0.6 * zF[k] + 0.4 * zL[k]);
    for (int k = 0; k < 3; ++k) set(Of("ZLEG", kComps[k]), zL[k]);
    for (const char* p : {"P", "P_IN", "PLEG", "PSTRAIGHT", "OUT_P.P"}) set(p, 3.0);
    for (const char* p : {"T", "PLIQ(1).T", "OUT_P.T", "PLIQLEG(1).T"}) set(p, 45.0);
    for (const char* p : {"RHO", "RHOL", "RHO_LEG", "RHOL_LEG"}) set(p, 10.0);
    set("OUT_P.V", 0.1);
    for (const char* p : {"MW", "MWL", "MW_LEG", "MWL_LEG"}) set(p, 70.0);
  }
  // The mean of the feeds' values of `member` weighted by their flows of
  // `component`.
  double mean(const std::string& member, const char* component) {
    const double wF = get("IN_F.F") * get(Of("IN_F.Z", component));
    const double wL = get("IN_LEG.F") * get(Of("IN_LEG.Z", component));
    return (wF * get("IN_F." + member) + wL * get("IN_LEG." + member)) / (wF + wL);
  }
};
// PE 6 and 12 kmol/h, CAT 3 and 4 kmol/h.
constexpr double kPolyF[3] = {0.85, 0.1, 0.05}, kPolyL[3] = {0.6, 0.3, 0.1};
const Values kFeedPolymer = {{"POLSCALAR(\"ZMOM\")", 1.0},
                             {"POLSCALAR(\"SMOM\")", 2.0e4},
                             {"POLSCALAR(\"LCB\")", 2.0},
                             {"POLSEG(\"PE-SEG\",\"SFLOW\")", 1.4}};
const Values kLegPolymer = {{"POLSCALAR(\"ZMOM\")", 4.0},
                            {"POLSCALAR(\"SMOM\")", 5.0e4},
                            {"POLSCALAR(\"LCB\")", 5.0},
                            {"POLSEG(\"PE-SEG\",\"SFLOW\")", 2.8}};

// Polymer in both feeds: every mixed attribute, W(r) included, is the mean
// weighted by the PE flows and reaches the product; in the leg alone the
// product takes the leg's values.
TEST(TeeMixerSolved, PolymerAttributesMixedOrTakenFromTheLeg) {
  for (const char* carriers : {"YYNN", "NYNN"}) {
    SCOPED_TRACE(carriers);
    const bool both = carriers[0] == 'Y';
    PolymerSolved s(carriers);
    s.feeds(kPolyF, kPolyL);
    for (auto [m, v] : kLegPolymer) s.fix("IN_LEG." + m, v);
    if (both)
      for (auto [m, v] : kFeedPolymer) s.fix("IN_F." + m, v);
    const ZQ_SetValue& r = s.model->RSET.v();
    ASSERT_GT(r.SetSize(), 0);
    std::vector<std::string> ws;
    for (int k = 0; k < r.SetSize(); ++k) {
      ws.push_back("W(" + std::to_string(r.Integer(k)) + ")");
      if (both) s.fix("IN_F." + ws.back(), 0.01 * (k + 1));
      s.fix("IN_LEG." + ws.back(), 0.02 * (k + 1));
    }
    ASSERT_TRUE(s.solve());
    for (const auto& [m, v] : kLegPolymer) {
      const double expected = both ? s.mean(m, "PE") : v;
      EXPECT_NEAR(s.get("OUT_P." + m), expected, 1e-9 * std::fabs(expected)) << m;
    }
    for (const auto& w : ws) {
      const double expected = both ? s.mean(w, "PE") : s.get("IN_LEG." + w);
      EXPECT_NEAR(s.get("OUT_P." + w), expected, 1e-12) << w;
    }
    if (both) { EXPECT_NEAR(s.get("OUT_P.POLSCALAR(\"LCB\")"), 4.0, 1e-12); }
    EXPECT_NEAR(s.get("PLIQ(1).ZMOM"), s.get("ZMOMC"), 1e-9);
  }
}

// Catalyst in both feeds without polymer: the mean weighted by the CAT
// flows, (2·3 + 5·4)/7, and per site (1·3 + 8·4)/7 and (3·3 + 1·4)/7.
TEST(TeeMixerSolved, CatalystAttributesMixedByTheCatalystFlows) {
  PolymerSolved s("NNYY", 2);
  s.feeds(kPolyF, kPolyL);
  for (auto [m, v] : Values{{"IN_F.CATSCALAR(\"CDSFLOW\")", 2.0}, {"IN_LEG.CATSCALAR(\"CDSFLOW\")", 5.0},
                            {"IN_F.CATSITE(1,\"CIONFLOW\")", 1.0}, {"IN_LEG.CATSITE(1,\"CIONFLOW\")", 8.0},
                            {"IN_F.CATSITE(2,\"CIONFLOW\")", 3.0}, {"IN_LEG.CATSITE(2,\"CIONFLOW\")", 1.0}})
    s.fix(m, v);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("OUT_P.CATSCALAR(\"CDSFLOW\")"), 26.0 / 7.0, 1e-12);
  EXPECT_NEAR(s.get("OUT_P.CATSITE(1,\"CIONFLOW\")"), 35.0 / 7.0, 1e-12);
  EXPECT_NEAR(s.get("OUT_P.CATSITE(2,\"CIONFLOW\")"), 13.0 / 7.0, 1e-12);
}

// Polymer in both feeds but no PE in either: the mixing rows of the
// attributes are singular, and the assembly's report names them.  With
// plain Newton steps the first factorisation's report stands; regularised
// steps settle on one of the many answers, with PE at a rounding's
// distance from 0, and that answer is reported singular too.
TEST(TeeMixerBadInput, NoPolymerFlowLeavesTheMixingRowsSingular) {
  zek::NewtonOptions plain, regularised;
  plain.maxRegularisedSteps = 0;
  for (const zek::NewtonOptions& options : {plain, regularised}) {
    SCOPED_TRACE(options.maxRegularisedSteps);
    PolymerSolved s("YYNN");
    constexpr double zF[3] = {0.95, 0.0, 0.05}, zL[3] = {0.9, 0.0, 0.1};
    s.feeds(zF, zL);
    for (auto [m, v] : kLegPolymer) s.fix("IN_LEG." + m, v);
    for (auto [m, v] : kFeedPolymer) s.fix("IN_F." + m, v);
    const ZQ_SetValue& r = s.model->RSET.v();
    for (int k = 0; k < r.SetSize(); ++k)
      for (const char* port : {"IN_F.W(", "IN_LEG.W("}) s.fix(port + std::to_string(r.Integer(k)) + ")", 0.01);
    const zek::SolveResult result = zek::SolveSteadyState(s.fs, options);
    EXPECT_FALSE(result.ok);
    // One of the mixing statements of the polymer's attributes.
    const bool named = result.message.find("ZQ_Eqn182") != std::string::npos ||
                       result.message.find("ZQ_Eqn187") != std::string::npos ||
                       result.message.find("ZQ_Eqn188") != std::string::npos;
    EXPECT_TRUE(named) << result.message;
    EXPECT_NE(result.message.find("singular"), std::string::npos) << result.message;
  }
}

TEST(TeeMixerSolved, FlowDrivenMixesAdiabatically) {
  Solved s;
  s.feed("IN_F", kZF, 30.0, 3.0, 0.3);
  s.feed("IN_LEG", kZL, 60.0, 3.2, 0.5);
  s.fix("IN_F.F", 60.0);
  s.fix("IN_LEG.F", 40.0);
  s.rest(false);
  s.start(40.0, 60.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("F_IN"), 100.0, 1e-9);
  EXPECT_NEAR(s.get(Of("Z_IN", "BENZENE")), 0.4, 1e-12);
  const double h = (60.0 * s.hF() + 40.0 * s.hL()) / 100.0;
  EXPECT_NEAR(s.get("H"), h, 1e-12);
  const double z[2] = {0.4, 0.6};
  EXPECT_NEAR(s.get("T"), s.temperature(z, h), 1e-6);
  const double rho = s.rhoLeg(kZL, 60.0), mw = s.mwLeg(kZL);
  const double vel = 40.0 / (0.25 * 3.141593 * 0.01 * rho * 3600.0);
  EXPECT_NEAR(s.get("VEL"), vel, 1e-9 * vel);
  const double drop = tee_test::Drop(1.2, rho, mw, vel);
  EXPECT_NEAR(s.get("P_DROP"), drop, 1e-12);
  EXPECT_NEAR(s.get("P_IN"), std::min(3.2 - drop, 3.0), 1e-12);
  EXPECT_NEAR(s.get("OUT_P.AV"), 0.5, 1e-12);
  // The standard density: the molar weight over the mean standard volume.
  const double standard = s.get("MW") / (z[0] * 0.089 + z[1] * 0.106);
  EXPECT_NEAR(s.get("RHOML_STD"), standard, 1e-9 * standard);
}

TEST(TeeMixerSolved, NoFlowTakesThePlainMeans) {
  Solved s;
  s.feed("IN_F", kZF, 30.0, 3.0, 0.3);
  s.feed("IN_LEG", kZL, 60.0, 3.2, 0.5);
  s.fix("IN_F.F", 0.0);
  s.fix("IN_LEG.F", 0.0);
  s.rest(false);
  s.start(40.0, 60.0);
  for (const char* p : {"F_IN", "OUT_P.F", "VEL"}) s.set(p, 0.0);
  s.set("H_IN", (s.hF() + s.hL()) / 2.0);
  s.set("H", (s.hF() + s.hL()) / 2.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get(Of("Z_IN", "BENZENE")), (0.2 + 0.7) / 2.0, 1e-12);
  EXPECT_NEAR(s.get("H_IN"), (s.hF() + s.hL()) / 2.0, 1e-12);
  EXPECT_NEAR(s.get("P_DROP"), 0.0, 1e-15);
  // At no flow the standard density stands: MW over the plain means'
  // standard volume.
  const double zb = (0.2 + 0.7) / 2.0;
  const double standard = s.get("MW") / (zb * 0.089 + (1 - zb) * 0.106);
  EXPECT_NEAR(s.get("RHOML_STD"), standard, 1e-9 * standard);
}

TEST(TeeMixerSolved, PressureDrivenLegFlowFollowsTheDrop) {
  Solved s({{"PDRIVEN", KRValue(true)}});
  s.feed("IN_F", kZF, 30.0, 3.0, 0.3);
  s.feed("IN_LEG", kZL, 60.0, 3.05, 0.5);
  s.fix("IN_F.F", 60.0);
  s.fix("DIAM", 0.02);  // a leg that takes some tens of kmol/h for 0.05 bar
  s.rest(false);
  s.start(40.0, 60.0);
  s.set("IN_LEG.F", 30.0);
  s.set("VEL", 2.0);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("P_IN"), 3.0, 1e-12);
  EXPECT_NEAR(s.get("P_DROP"), 0.05, 1e-12);
  const double rho = s.rhoLeg(kZL, 60.0), mw = s.mwLeg(kZL);
  const double vel = s.get("VEL");
  EXPECT_NEAR(vel * (std::fabs(vel) + 1e-5), 2.0 * 0.05 / (1.2 * rho * mw * 1e-5), 1e-9);
  EXPECT_NEAR(s.get("IN_LEG.F"), vel * 0.25 * 3.141593 * 0.0004 * rho * 3600.0, 1e-8);
  EXPECT_GT(s.get("IN_LEG.F"), 10.0);
}

TEST(TeeMixerSolved, ReverseFlowSendsTheMixtureUpTheLeg) {
  Solved s(kReverse);
  s.feed("IN_F", kZF, 30.0, 3.0, 0.3);
  s.feed("IN_LEG", kZL, 60.0, -1.0, 0.5);
  s.fix("IN_F.F", 60.0);
  s.fix("IN_LEG.F", -10.0);
  s.rest(true);
  s.start(30.0, 30.0);
  s.set("OUT_P.F", 50.0);
  s.set("VEL", -0.05);
  ASSERT_TRUE(s.solve());
  EXPECT_NEAR(s.get("OUT_P.F"), 50.0, 1e-9);
  EXPECT_EQ(s.get("KH"), 1.8);
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    EXPECT_NEAR(s.get(Of("ZLEG", c)), s.get(Of("IN_LEG.ZREV", c)), 1e-12);
    EXPECT_NEAR(s.get(Of("IN_LEG.ZREV", c)), s.get(Of("Z", c)), 1e-12);
  }
  EXPECT_LT(s.get("P_DROP"), 0.0);
  EXPECT_NEAR(s.get("P_DROP"), s.get("P_DROPC"), 1e-15);
}

}  // namespace

namespace {

// --- entries at ties and switches --------------------------------------------------------------
// Where a max or min ties, both operands take the full seed; F_IN exactly
// at EPS takes the plain mean; "Pdrop_corr" at VEL = 0 keeps EPS's slope.
TEST(TeeMixerEquations, EntriesAtTiesAndSwitches) {
  Evaluated fd(Case("TEEMIXER_M1a_flow_above_eps_leg_lower"));
  fd.set("PLEG", 3.0);  // = PSTRAIGHT
  fd.set("F_IN", 1e-5);  // = EPS
  fd.set("VEL", 0.0);
  fd.set("KH", 1.2);
  fd.set("RHO_LEG", 10.0);
  fd.set("MW_LEG", 100.0);
  fd.evaluate();
  EXPECT_EQ(fd.entries("FDPin"), (std::vector<double>{1.0, -1.0, -1.0}));
  // The row of "ZQ_Eqn83" holds the plain mean.
  EXPECT_DOUBLE_EQ(fd.residual("ZQ_Eqn83"), 2 * fd.get(Of("Z_IN", "BENZENE")) -
                                                fd.get(Of("IN_F.Z", "BENZENE")) -
                                                fd.get(Of("IN_LEG.Z", "BENZENE")));
  const std::vector<double> drop = fd.entries("Pdrop_corr");
  ASSERT_EQ(drop.size(), 8u);
  EXPECT_DOUBLE_EQ(drop[4], -10.0 * 100.0 * 1.2 * 1e-5 * 1e-5);
  EXPECT_EQ(drop[5], 0.0);
  // "OutFvlstd": FOUT takes -S1/S0.
  double s1 = 0, s0 = 0;
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    s1 += fd.get(Of("Z", c)) * fd.get(Of("VLSTDC", c));
    s0 += fd.get(Of("Z", c));
  }
  EXPECT_DOUBLE_EQ(fd.entries("OutFvlstd")[1], -s1 / s0);

  Evaluated rf(Case("TEEMIXER_M3a_reverse_flow_leg_in"));
  const double e = 1e-5 / 3;
  rf.set("IN_LEG_AV", 0.3);  // = IN_F_AV
  rf.set("IN_LEG.F", e);     // the leg's weight on its floor
  rf.evaluate();
  // The tie lies under the outer max, which OUT_P_AVREV (0.7) holds.
  EXPECT_EQ(rf.entries("ZQ_Eqn99"), (std::vector<double>{1.0, 0.0, 0.0, -1.0}));
  rf.set("OUT_P_AVREV", 0.1);  // the tie now in force: both take the seed
  rf.evaluate();
  EXPECT_EQ(rf.entries("ZQ_Eqn99"), (std::vector<double>{1.0, -1.0, -1.0, 0.0}));
  // "ZQ_Eqn77" for benzene: Z, EPS, NS, IN_F.F, EPS, NS, IN_LEG.F, ...
  const double x = rf.get(Of("Z", "BENZENE")), xL = rf.get(Of("IN_LEG.Z", "BENZENE"));
  const std::vector<double> mix = rf.entries("ZQ_Eqn77");
  ASSERT_EQ(mix.size(), 22u);
  EXPECT_DOUBLE_EQ(mix[4], x / 3.0);             // EPS of the leg's weight
  EXPECT_DOUBLE_EQ(mix[5], -(1e-5 / 9.0) * x);   // NS
  EXPECT_DOUBLE_EQ(mix[6], x);                   // IN_LEG.F
  EXPECT_DOUBLE_EQ(mix[18], -xL / 3.0);          // EPS, the leg's term
  EXPECT_DOUBLE_EQ(mix[20], -xL);                // IN_LEG.F
  EXPECT_DOUBLE_EQ(mix[21], -e);                 // IN_LEG.Z
  EXPECT_EQ(rf.tree("ZQ_Eqn78"), "20 19 IN_F.F IN_LEG.F OUT_P.F");
}

// --- structure, assignments, bad input -------------------------------------------------------------
// The catalyst attributes without polymer: from the leg alone its values;
// from both feeds the mean weighted by each feed's catalyst flow,
// (q_F F_F z_F + q_L F_L z_L) / (F_F z_F + F_L z_L), which holds the
// mixing statements at zero.
TEST(TeeMixerEquations, CatalystAttributesFromTheLegOrMixed) {
  const Values flows = {{"IN_F.F", 60.0},          {"IN_LEG.F", 40.0},
                        {"IN_F.Z(\"CAT\")", 0.1},  {"IN_LEG.Z(\"CAT\")", 0.3},
                        {"F_IN", 100.0},           {"Z_IN(\"CAT\")", 0.18},
                        {"IN_LEG.CATSCALAR(\"CDSFLOW\")", 5.0},
                        {"IN_LEG.CATSITE(1,\"CIONFLOW\")", 7.0}};
  // The feed's attributes exist only where it carries catalyst.
  const Values feed = {{"IN_F.CATSCALAR(\"CDSFLOW\")", 2.0}, {"IN_F.CATSITE(1,\"CIONFLOW\")", 1.0}};
  {
    Evaluated b(Case("TEEMIXER_Q6a_catalyst_in_leg"));
    for (auto [path, v] : Join({flows, {{"CATSCALAR_IN(\"CDSFLOW\")", 5.0},
                                        {"CATSITE_IN(1,\"CIONFLOW\")", 6.5}}}))
      b.set(path, v);
    b.evaluate();
    EXPECT_EQ(b.residual("ZQ_Eqn164"), 0.0);
    EXPECT_EQ(b.residual("ZQ_Eqn163"), 6.5 - 7.0);
  }
  Evaluated b(Case("TEEMIXER_Q6b_catalyst_in_both"));
  // 60·0.1 = 6 and 40·0.3 = 12 kmol/h of catalyst: (2·6 + 5·12)/18 = 4,
  // (1·6 + 7·12)/18 = 5.
  for (auto [path, v] :
       Join({flows, feed, {{"CATSCALAR_IN(\"CDSFLOW\")", 4.0}, {"CATSITE_IN(1,\"CIONFLOW\")", 5.0}}}))
    b.set(path, v);
  b.evaluate();
  EXPECT_NEAR(b.residual("ZQ_Eqn166"), 0.0, 1e-12);
  EXPECT_NEAR(b.residual("ZQ_Eqn165"), 0.0, 1e-12);
  // Entries in the order of the tree: the tee's value, F_IN, Z_IN, then
  // each feed's value, flow and fraction with the sign of the right side.
  const std::vector<double> e = b.entries("ZQ_Eqn166");
  ASSERT_EQ(e.size(), 9u);
  EXPECT_NEAR(e[0], 100.0 * 0.18, 1e-12);
  EXPECT_NEAR(e[3], -60.0 * 0.1, 1e-12);
  EXPECT_NEAR(e[6], -40.0 * 0.3, 1e-12);
}

// Polymer in both feeds: each mixed attribute, W(r) included, is the mean
// weighted by the feeds' PE flows, (q_F F_F z_F + q_L F_L z_L) /
// (F_F z_F + F_L z_L); 182 carries the integer 1000 on both sides.
TEST(TeeMixerEquations, PolymerAttributesMixedByThePolymerFlows) {
  Evaluated b(Case("TEEMIXER_Q3_polymer_in_both"));
  // 60·0.1 = 6 and 40·0.3 = 12 kmol/h of PE: (2·6 + 5·12)/18 = 4.
  for (auto [path, v] : Values{{"IN_F.F", 60.0},           {"IN_LEG.F", 40.0},
                               {"IN_F.Z(\"PE\")", 0.1},   {"IN_LEG.Z(\"PE\")", 0.3},
                               {"F_IN", 100.0},            {"Z_IN(\"PE\")", 0.18},
                               {"IN_F.POLSCALAR(\"LCB\")", 2.0}, {"IN_LEG.POLSCALAR(\"LCB\")", 5.0},
                               {"POLSCALAR_IN(\"LCB\")", 4.0}})
    b.set(path, v);
  ASSERT_GT(b.model->RSET.v().SetSize(), 0);
  const std::string r = "(" + std::to_string(b.model->RSET.v().Integer(0)) + ")";
  for (auto [path, v] : Values{{"IN_F.W" + r, 2.0}, {"IN_LEG.W" + r, 5.0}, {"W" + r, 4.5}})
    b.set(path, v);
  b.evaluate();
  bool found = false;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.name == "ZQ_Eqn187" && std::fabs(b.res[e.index]) < 1e-12) found = true;
  EXPECT_TRUE(found) << "no ZQ_Eqn187 row holds at the weighted mean";
  EXPECT_NEAR(b.residual("ZQ_Eqn182"), 1000.0 * (100.0 * 0.18 * 4.5 - 72.0), 1e-9);
  const std::string w = "W" + r;
  EXPECT_EQ(b.tree("ZQ_Eqn182"), "20 21 i1000 21 21 F_IN Z_IN(\"PE\") " + w + " 21 i1000 19 21 21 IN_F.F IN_F.Z(\"PE\") IN_F." + w + " 21 21 IN_LEG.F IN_LEG.Z(\"PE\") IN_LEG." + w);
}

TEST(TeeMixer, ExportsMembersAndDefaults) {
  EXPECT_EQ(_CompatibilityTEEMIXER, 5);
  EXPECT_EQ(_JacDataTEEMIXER, 22);
  EXPECT_EQ(*TEEMIXERPropertyInfo(), 0);
  Built b(Case("TEEMIXER_M1a_flow_above_eps_leg_lower"), "TEEMIXER");
  ZQ_TEEMIXER& t = *b.model;
  EXPECT_STREQ(t.ZQ_DefaultDESCRIPTION(), "Model TEEMIXER\t2006.5");
  const std::vector<std::string> names = tee_test::MemberNames(t);
  ASSERT_EQ(names.size(), 166u);
  EXPECT_EQ(names[38], "NC");
  EXPECT_EQ(names[118], "ZQ_PVAP_SET1");
  EXPECT_EQ(names[163], "ZQ_RARRAY_SET1");
  EXPECT_EQ(names[165], "W");
  EXPECT_EQ(t.IN_LEG.Direction(), ZQ_DirInput);
  EXPECT_EQ(t.OUT_P.HostPortTypeCode(), 1);
  EXPECT_STREQ(t.VF_LEG.Description(), "Inlet Inlet vapor molar fraction");
  // The mixer's heads the other way round from the splitter's.
  EXPECT_EQ(b.get("KHEAD"), 1.2);
  EXPECT_EQ(b.get("KHEADREV"), 1.8);
  EXPECT_EQ(b.spec("P_DROPR"), ZQ_Fixed);
  EXPECT_EQ(t.IN_LEG.F.m_lower, 0.0);
}

// Polymer in the leg feed only: the leg and the product get the
// distribution points, the straight feed does not.
TEST(TeeMixerAssignments, PolymerInTheLegFeed) {
  Built b({.components = "BENZENE\"TOLUENE\"",
           .listOptions = {{"SEGMENTS", KRValue(ZQ_StrSetValue("STY\""))}},
           .options = {{"POLYMER_IN_LEG", KRValue("Yes")}, {"DISTRIBUTION", KRValue("On")},
                       {"VALIDPHASES", KRValue("Liquid-Only")}}},
          "TEEMIXER");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_TEEMIXER& t = *b.model;
  EXPECT_EQ(t.RSET.v().SetSize(), 89);
  EXPECT_EQ(t.IN_LEG.RSET.v().SetSize(), 89);
  EXPECT_EQ(t.OUT_P.RSET.v().SetSize(), 89);
  EXPECT_EQ(t.IN_F.RSET.v().SetSize(), 0);
  EXPECT_STREQ(t.PLIQ(1).POLYMER_FLAG.v(), "yes");
  EXPECT_EQ(t.PLIQ(1).POLYMER_SET.v().SetSize(), 1);
  EXPECT_STRNE(t.PLIQLEG(1).POLYMER_FLAG.v(), "yes");
}

// The polymer and catalyst assignments by the four carrier options: a
// feed gets the polymer sets where it carries polymer and the catalyst
// sets where it carries catalyst; the product gets everything once either
// feed carries polymer (and only then the mixture's sub-model is touched),
// the catalyst sets alone with catalyst only, nothing otherwise.  "SSMOM"
// without "SMOM" scales by SMOM_SCALE under its own name; no site count or
// a negative one gives an empty SITES; W may go down to -1.
TEST(TeeMixerAssignments, PolymerAndCatalystSetsByTheCarriers) {
  const struct Row {
    const char* carriers;  // POLYMER_IN_FEED, POLYMER_IN_LEG, CATALYST_IN_FEED, CATALYST_IN_LEG
    int sites, expectedSites;
    bool feedSegments, legSegments, feedCatalyst, legCatalyst, productSegments, productCatalyst;
  } rows[] = {
      {"NNNN", 2, 2, false, false, false, false, false, false},
      {"NNYN", 2, 2, false, false, true, false, false, true},
      {"NNNY", 0, 0, false, false, false, true, false, true},
      {"YNNN", -1, 0, true, false, false, false, true, true},
      {"NYYY", 2, 2, false, true, true, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.carriers);
    auto yes = [&](int k) { return KRValue(r.carriers[k] == 'Y' ? "Yes" : "No"); };
    Built b({.components = "BENZENE\"PE\"CAT\"",
             .listOptions = tee_test::PolymerList(r.sites, "SSMOM\"SZMOM\"SSFLOW\"LCB\"",
                                                  tee_test::kCatAtts),
             .options = {{"POLYMER_IN_FEED", yes(0)},
                         {"POLYMER_IN_LEG", yes(1)},
                         {"CATALYST_IN_FEED", yes(2)},
                         {"CATALYST_IN_LEG", yes(3)},
                         {"DISTRIBUTION", KRValue("On")},
                         {"NPTSMWD", KRValue(10)},
                         {"VALIDPHASES", KRValue("Liquid-Only")}}},
            "TEEMIXER");
    ASSERT_TRUE(b.result.ok) << b.result.error;
    ZQ_TEEMIXER& t = *b.model;
    EXPECT_EQ(t.SITES.v().SetSize(), r.expectedSites);
    EXPECT_EQ(t.POLSCALESET.v().Text(), ZQ_StrSetValue("SSFLOW\"SSMOM\"SZMOM\"").Text());
    EXPECT_EQ(b.get("POLSCALES(\"SSMOM\")"), 1.0);
    EXPECT_EQ(b.get("POLSCALES(\"SZMOM\")"), 0.001);
    auto size = [](const auto& s) { return s.v().SetSize(); };
    EXPECT_EQ(size(t.IN_F.SEGMENTS), r.feedSegments ? 1 : 0);
    EXPECT_EQ(size(t.IN_F.ATTS), r.feedSegments ? 1 : 0);  // LCB
    EXPECT_EQ(size(t.IN_LEG.SEGMENTS), r.legSegments ? 1 : 0);
    EXPECT_EQ(size(t.IN_LEG.RSET), r.legSegments ? size(t.RSET) : 0);
    EXPECT_EQ(size(t.IN_F.CATATTS), r.feedCatalyst ? 1 : 0);
    EXPECT_EQ(size(t.IN_F.CATSITEATTS), r.feedCatalyst ? 1 : 0);
    EXPECT_EQ(size(t.IN_LEG.CATATTS), r.legCatalyst ? 1 : 0);
    EXPECT_EQ(size(t.OUT_P.SEGMENTS), r.productSegments ? 1 : 0);
    EXPECT_EQ(size(t.OUT_P.RSET), r.productSegments ? size(t.RSET) : 0);
    EXPECT_EQ(size(t.OUT_P.CATATTS), r.productCatalyst ? 1 : 0);
    EXPECT_EQ(size(t.OUT_P.CATSITEATTS), r.productCatalyst ? 1 : 0);
    EXPECT_EQ(size(t.OUT_P.SITES), r.productCatalyst ? r.expectedSites : 0);
    EXPECT_EQ(t.PLIQ(1).POLYMER_FLAG.v() == std::string("yes"), r.productSegments);
    EXPECT_EQ(size(t.PLIQ(1).POLYMER_SET), r.productSegments ? 1 : 0);
    EXPECT_STRNE(t.PLIQLEG(1).POLYMER_FLAG.v(), "yes");
    // The distribution points only where polymer is mixed.
    EXPECT_EQ(size(t.RSET) > 0, r.productSegments);
    for (int k = 0; k < size(t.RSET); ++k) EXPECT_EQ(t.W(t.RSET.v().Integer(k)).m_lower, -1.0);
  }
}

// A feed whose list lacks a mixer component is refused by name.
TEST(TeeMixerBadInput, FeedWithoutAMixerComponentIsRefused) {
  tee_test::ExpectPortWithoutComponentRefused<ZQ_TEEMIXER>("TEEMIXER", "IN_LEG");
}

// A polymer feed without the attributes the scaled relations read: the
// set-up fails, naming the tee and the missing element, whichever feed
// carries the polymer.
TEST(TeeMixerBadInput, PolymerWithoutTheScaledAttributesIsNamed) {
  for (const char* option : {"POLYMER_IN_FEED", "POLYMER_IN_LEG"}) {
    SCOPED_TRACE(option);
    tee_test::ExpectMissingScaledAttributeNamed<ZQ_TEEMIXER>("TEEMIXER", {{option, KRValue("Yes")}});
  }
}

// No components with reverse flow: the component families are empty,
// "ZQ_Eqn78" still writes 1, 1, -1, and the later blocks keep their groups.
TEST(TeeMixer, EmptyComponentListWithReverseFlow) {
  Evaluated b({.type = "TEEMIXER", .components = "", .options = kReverse});
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.evaluate();
  EXPECT_EQ(b.prepared.equations, 57);
  EXPECT_EQ(b.prepared.nonZeros, 168 + tee_test::StandardDensityEntries(0));
  EXPECT_EQ(b.equation("ZQ_Eqn77"), nullptr);
  EXPECT_EQ(b.entries("ZQ_Eqn78"), (std::vector<double>{1.0, 1.0, -1.0}));
  const int g0 = b.model->m_firstGroup;
  for (auto [name, block] : std::vector<std::pair<const char*, int>>{
           {"ZQ_Eqn78", 77}, {"ZQ_Eqn88", 78}, {"Khforw", 91}, {"P_dropC_eq_rflow", 95}, {"molarvol", 98}})
    EXPECT_EQ(b.equation(name)->group, g0 + block) << name;
}

}  // namespace
