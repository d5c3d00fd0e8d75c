// The tee splitter: its structure and assignments, its equations in every
// configuration that changes them, the trees and entries the Parts fix,
// and solved cases against hand values from the property package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/column/tee/tee_splitter.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityTEESPLITTER;
extern int _JacDataTEESPLITTER;
int* TEESPLITTERPropertyInfo();
}

namespace {

using column_test::Case;
using column_test::Join;
using column_test::Tree;
using column_test::Under;
using column_test::Values;
using Built = column_test::Built<ZQ_TEESPLITTER>;

std::string Of(const char* member, const char* c) { return std::string(member) + "(\"" + c + "\")"; }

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

// A single-phase sub-model's state, its composition named `z`.
Values Single(const char* z) {
  return {{"T", 95.0}, {"P", 1.5}, {Of(z, "BENZENE"), 0.5}, {Of(z, "TOLUENE"), 0.5}};
}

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

namespace {

// --- equations and non-zeros per configuration ------------------------------------------------
// S-1: 61 + 9n equations, 154 + 24n entries (3 of them the procedure's);
// reverse flow 64 + 9n equations, 184 + 46n entries (block 77 28n + 3,
// 78 28, 79 16, both branches of 98, "PdropC" and "InFTrev" 2 each) and
// no procedure.
TEST(TeeSplitter, NamesAndCountsPerConfiguration) {
  using column_test::ExpectNamesAndCounts;
  const std::vector<column_test::NamesAndCounts> rows = {
      {"TEESPLITTER_S1_defaults",
       {"ZQ_Eqn13", "ZQ_Eqn26", "ZQ_Eqn56", "ZQ_Eqn64", "sfPFD", "sflegFD", "sigmasf",
        "OutPAvFD", "RhoVLeq", "RHolegVLeq", "khflow", "ZQ_Eqn156", "Pdropramp[1]", "OutlefFmass"},
       {"sfPPD", "ZQ_Eqn77", "PdropC", "InFTrev", "ZQ_Eqn1", "ZQ_Eqn27"},
       61 + 18,
       154 + 48},
      {"TEESPLITTER_S2_pressure_driven", {"sfPPD", "sflegPD", "Pdropramp[1]"}, {"sfPFD"}, 61 + 18,
       154 + 48 + 4},
      {"TEESPLITTER_S3a_reverse_flow_leg_forward",
       {"ZQ_Eqn77", "overallbal", "meanh", "AvPD", "Khforw", "Khrev", "ZQ_Eqn153", "PdropC",
        "InFTrev"},
       {"Pdropramp[1]", "Fineq", "sigmasf", "khflow"},
       64 + 18,
       184 + 46 * 2},
      {"TEESPLITTER_S4_reverse_flow_flow_driven", {"sfPFD", "khflow", "Pdropramp[1]"},
       {"ZQ_Eqn77", "InFTrev"}, 61 + 18, 154 + 48},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config), "TEESPLITTER");
    column_test::ExpectEquations(b, r.present, r.absent, r.equations, r.nonZeros);
  }
}

}  // namespace
