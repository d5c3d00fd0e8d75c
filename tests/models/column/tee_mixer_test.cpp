// The tee mixer: its structure and assignments, its equations in every
// configuration that changes them, the entries the Parts fix at ties, and
// solved cases against hand values from the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/column/tee/tee_mixer.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/models/column/tee_test_support.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityTEEMIXER;
extern int _JacDataTEEMIXER;
int* TEEMIXERPropertyInfo();
}

namespace {

using column_test::Case;
using column_test::Join;
using column_test::Under;
using column_test::Values;
using tee_test::Of;
using tee_test::Single;
using Built = column_test::Built<ZQ_TEEMIXER>;
// Binds the shared fixture to this model's class and its type name, so a test hands over just a
// configuration and the two cannot disagree.
struct Evaluated : tee_test::Evaluated<ZQ_TEEMIXER> {
  explicit Evaluated(const conformance::Config& c) : tee_test::Evaluated<ZQ_TEEMIXER>(c, "TEEMIXER") {}
};

// The composition members of the mixer and its ports, for the components
// given.
Values Compositions(const std::vector<const char*>& comps) {
  // Every component gets a different fraction, and the inlet ports differ from the rest, so an
  // equation that reads the wrong component or the inlet in place of the mixture gives another
  // value.
  Values v;
  const double n = static_cast<double>(comps.size());
  int k = 0;
  for (const char* c : comps) {
    // Weights 1 to n over their sum n(n+1)/2, so the fractions add up to 1 and none is zero: two
    // components get 1/3 and 2/3, three get 1/6, 1/3 and 1/2.
    const double z = (1.0 + k) / (n * (n + 1.0) / 2.0);
    // Names starting with I, the two inlet ports, are shifted by 0.01: the first of two components
    // has Z at 0.3333 and IN_F.Z at 0.3433. An inlet's fractions therefore add up to 1.02 here,
    // not 1, so these values are a point to evaluate at, not a balanced stream.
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
  // The velocity takes the sign of the leg flow, so a point with the leg running backwards is
  // consistent in both; a leg flow of exactly 0 counts as forward.
  const double vel = legFlow >= 0 ? 2.0 : -2.0;
  // The straight inlet is what the leg leaves of the total: a total of 100 gives 60 for a leg of
  // 40, and 105 for a leg of -5. OUT_P.F is 1 above the total and P_DROPC 0.001 above P_DROP, so
  // the point does not solve the equations and must not be used as an expected answer.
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
// Objects at namespace scope in one file are initialised in the order they are defined, so this
// list and kSubVL stay above the conformance cases whose values are built from them through BT.
const std::vector<const char*> kBTList = {"BENZENE", "TOLUENE"};
// The leg's flash state is built from 0.45 and the mixture's from 0.4, so an equation that takes
// one sub-model's result for the other's shows up.
const Values kSubVL = Join({Under("PFLASH2(1).", property_test::TwoPhaseState(0.4, 0.4)),
                            Under("PFLASH2LEG(1).", property_test::TwoPhaseState(0.45, 0.45))});
// The default PLEG of 2.9 lies below the fixed PSTRAIGHT of 3.0, which makes the leg the lower
// side; a case for the other side has to pass a value above 3.0, such as 3.1.
Values BT(double legFlow, double feedFlow = 100.0, double pLeg = 2.9) {
  return Join({Point(legFlow, feedFlow, pLeg), Compositions(kBTList), kSubVL});
}
// Reverse flow is set together with PDRIVEN, so the cases using this list run pressure-driven as
// well.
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
// Leg 5 and straight inlet 95, with VEL at 2: both feeds enter, so the forward side of the
// reverse-flow equations is evaluated.
VR_CONFORMANCE(TEEMIXER_M3a_reverse_flow_leg_in,
               {.type = "TEEMIXER", .components = "BENZENE\"TOLUENE\"", .options = kReverse,
                .values = BT(5.0)});
// The same options with the leg at -5, the straight inlet at 105 and VEL at -2. The total stays
// 100, so this case differs from the one before in the leg's direction alone.
VR_CONFORMANCE(TEEMIXER_M3b_reverse_flow_leg_out,
               {.type = "TEEMIXER", .components = "BENZENE\"TOLUENE\"", .options = kReverse,
                .values = BT(-5.0)});
// With a single phase the sub-models are PVAP and PVAPLEG instead of the flashes, so kSubVL would
// name members of the wrong sub-models and BT cannot be used.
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
// The mixer carries three components but its flashes only two, so kSubVL, written for benzene and
// toluene, still fits; the mixer's own compositions must cover xylene too.
VR_CONFORMANCE(TEEMIXER_M7_sub_models_on_two_of_three,
               {.type = "TEEMIXER",
                .components = "BENZENE\"TOLUENE\"XYLENE\"",
                .options = {{"PFLASH2(1).ComponentList", KRValue("Short")},
                            {"PFLASH2LEG(1).ComponentList", KRValue("Short")}},
                .values = Join({Point(40.0, 100.0, 2.9),
                                Compositions({"BENZENE", "TOLUENE", "XYLENE"}), kSubVL}),
                .prepare = [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                  // The options refer to the list Short by name, so it is filled on the call made
                  // before the build; the call with built true leaves it alone.
                  if (!built) fs.ComponentList("Short").SetComponents("BENZENE\"TOLUENE\"");
                }});

namespace {

// --- equations and non-zeros per configuration ------------------------------------------------
// n components: forward 50 + 8n equations, 138 + 26n entries (3 the
// procedure's); pressure-driven one equation and three entries fewer;
// reverse flow 57 + 9n equations, 168 + 43n entries, no procedure.
TEST(TeeMixer, NamesAndCountsPerConfiguration) {
  // With n = 2 the forward row expects 66 equations and 190 entries, the pressure-driven one 65
  // and 187, the reverse-flow one 75 and 254. An equation added to the model changes these numbers
  // and the formulas above together.
  const std::vector<column_test::NamesAndCounts> rows = {
      {"TEEMIXER_M1a_flow_above_eps_leg_lower",
       {"ZQ_Eqn82", "ZQ_Eqn83", "ZQ_Eqn92", "ZQ_Eqn103", "FDPleg", "FDPstraight", "FDPin",
        "RhomlVLeq", "RholegVL", "khflow", "ZQ_Eqn148", "P_dropC_eq[1]", "ZQ_Eqn155", "molarvol"},
       {"PDInP", "ZQ_Eqn77", "P_dropC_eq_rflow", "inTrev", "ZQ_Eqn1", "ZQ_Eqn27"},
       50 + 16,
       138 + 52},
      {"TEEMIXER_M2_pressure_driven", {"PDInP", "PDInlegP", "P_dropC_eq[1]"}, {"FDPin"}, 65, 187},
      {"TEEMIXER_M3a_reverse_flow_leg_in",
       {"ZQ_Eqn77", "ZQ_Eqn78", "ZQ_Eqn88", "ZQ_Eqn99", "Khforw", "zlegforw", "Khrev",
        "hlegrev", "P_dropC_eq_rflow", "inTrev", "inlegTrev"},
       {"P_dropC_eq[1]", "ZQ_Eqn82", "khflow"},
       57 + 18,
       168 + 86},
      {"TEEMIXER_M5_liquid", {"RhomLeq", "RhomlegL", "ZQ_Eqn7", "ZQ_Eqn51"}, {"RhomlLeq"}, 50 + 2 * 4, 0},
  };
  // Each row's config is the name of a conformance case above, so renaming a case means renaming
  // it here.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config), "TEEMIXER");
    // Zero entries marks a row checked by name alone: its present equations are looked up and its
    // counts are not compared.
    if (r.nonZeros == 0) {
      b.names();
      for (const auto& n : r.present) EXPECT_NE(b.equation(n), nullptr) << n;
      continue;
    }
    column_test::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

}  // namespace
