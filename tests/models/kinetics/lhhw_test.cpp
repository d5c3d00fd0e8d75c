// LHHW kinetics: conformance in every configuration that changes the
// equations, the trees of the rate statements, a solved rate with one
// adsorption term against hand computation, the computed defaults of the
// scaling factors, and bad input.
#include "models/kinetics/lhhw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "platform/base/components.h"
#include "tests/support/kinetics_test_support.h"

extern "C" ZQ_ModelType* LHHWFactory();
extern "C" int _CompatibilityLHHW;
extern "C" int _JacDataLHHW;
extern "C" int* LHHWPropertyInfo();

namespace {

using namespace kinetics_test;
using kinetics_test::At;

std::string At(const char* c, int r, int j) {
  return std::string("(\"") + c + "\"," + std::to_string(r) + "," + std::to_string(j) + ")";
}
std::string At(int r, int j) { return "(" + std::to_string(r) + "," + std::to_string(j) + ")"; }
std::string At(int r, int j, int k) {
  return "(" + std::to_string(r) + "," + std::to_string(j) + "," + std::to_string(k) + ")";
}

// A point away from every kink, two terms per reaction: the adsorption
// power above 1 for reaction 1 and below 1 for reaction 2 (both sides of
// the max).
Values PointOf(const char* a, const char* b, int nr = 2, int nterm = 2) {
  Values v = RateDataPoint(a, b, nr);
  for (int r = 1; r <= nr; ++r) {
    v.insert(v.end(), {{"RATEL" + At(r), 3.0 * r},
                       {"ADS_POW" + At(r), r == 1 ? 1.5 : -0.5},
                       {"ADSSCALE" + At(r), 1.3},
                       {"DRVSCALE" + At(r), 0.7},
                       {"KDRFOR1" + At(r), 1.1},
                       {"KDRFOR2" + At(r), 0.9},
                       {"ADEXPRESS" + At(r), 2.0},
                       {"DRFORC" + At(r), 0.3},
                       {"CONC" + At(a, r), 2.4},
                       {"CONC" + At(b, r), 1.6},
                       {"DR_EXP1" + At(a, r), 1.0},
                       {"DR_EXP1" + At(b, r), 0.5},
                       {"DR_EXP2" + At(a, r), 0.5},
                       {"DR_EXP2" + At(b, r), 1.5}});
    const double kdr1[] = {0.2, 30.0, 0.02, 1e-4}, kdr2[] = {-0.3, 20.0, 0.01, 2e-4};
    for (int k = 1; k <= 4; ++k)
      v.insert(v.end(), {{"KDR1" + At(r, k), kdr1[k - 1]}, {"KDR2" + At(r, k), kdr2[k - 1]}});
    for (int j = 1; j <= nterm; ++j) {
      const double kad[] = {0.1 * j, 50.0, 0.01, 1e-4};
      for (int k = 1; k <= 4; ++k) v.push_back({"KAD" + At(r, j, k), kad[k - 1]});
      v.insert(v.end(), {{"KADTERM" + At(r, j), 1.6 - 0.4 * j},
                         {"KADTERM1" + At(r, j), 0.1},
                         {"AD_EXP" + At(a, r, j), 0.5 * j},
                         {"AD_EXP" + At(b, r, j), 1.0}});
    }
  }
  return v;
}

// Each row changes the equations: every basis (molality with and without
// water), the reference temperature, reactions with and without
// adsorption terms, KBASE 1 with each phase and heat source, and KBASE
// other than 1.
const std::vector<Row> kRows = Joined({
    BasisRows(),
    {{"mass_concentration", kWithWater, {{"CBASIS(1)", "Mass concentration"}, {"CBASIS(2)", "Mass concentration"}}, false},
     {"reference_temperature", kWithWater, {{"TOTERM(1)", "Yes"}, {"TOTERM(2)", "YES"}}, false},
     {"no_adsorption_terms", kWithWater, {{"NTERMS(1)", 0}, {"NTERMS(2)", 0}}, false},
     {"one_reaction_without_adsorption_terms", kWithWater, {{"NTERMS(2)", 0}, {"NTERMS(1)", 1}}, false}},
    HeatRows(),
    {{"user_heat_without_kbase", kWithWater, {{"USERHOR(1)", "Yes"}}, false}},
});

conformance::Config ConfigOf(const Row& row) {
  Values point = PointOf(FirstOf(row.components), SecondOf(row.components));
  // Partial pressures near the concentrations, so the residuals stay small
  // enough for central differences.
  if (std::string(row.name) == "partial_pressure") point.push_back({"P", 4e-5});
  return Case("LHHW", LHHWFactory, row.components, {{"NR", 2}, {"NTERM", 2}}, row.options,
              ListOptionsOf(row), point);
}

const bool kRegistered = [] {
  for (const Row& row : kRows)
    conformance::Registration(("LHHW_" + std::string(row.name)).c_str(), ConfigOf(row));
  conformance::Registration("LHHW_no_reactions",
                            Case("LHHW", LHHWFactory, kWithWater, {{"NR", 0}, {"NTERM", 1}}, {},
                                 {{"KBASE", "1"}}, {}));
  return true;
}();

// --- figures -----------------------------------------------------------------------------

// The equation count of the statement tables: sum of n (basis) + sum of
// (2 NTERMS + 5) + n + heats + 1.
TEST(Lhhw, EquationAndNonZeroCountsPerConfiguration) {
  struct Expect {
    const char* row;
    int equations, nonZeros;
  };
  // Per reaction with n terms and two components, before its rate: 7: 11
  // entries and 8: 2 per term; 10: 2 + n (1 + 3·2) + 1 (9 without terms:
  // 1); 11 and 12: 11 each; 13: 3 + 6 + 2 + 6 = 17.  The rate: 15 entries
  // without the reference temperature, 19 with it.
  auto reaction = [](int n) { return 13 * n + (n > 0 ? 3 + 7 * n : 1) + 11 + 11 + 17; };
  const int withTerms = reaction(2);
  const int withoutTerms = reaction(0);
  const int rest = 2 * 5 + 5;  // component rates, duty
  const int heats = 2 * 2;     // QHR = QH
  const Expect kExpected[] = {
      {"mole_fraction", 4 + 18 + 2 + 2 + 1, 8 + 2 * (withTerms + 15) + rest + heats},
      {"mass_fraction", 27, 16 + 2 * (withTerms + 15) + rest + heats},
      {"molarity", 27, 12 + 2 * (withTerms + 15) + rest + heats},
      {"molality_with_water", 27, 20 + 2 * (withTerms + 15) + rest + heats},
      {"molality_without_water", 23, 0 + 2 * (withTerms + 15) + rest + heats},
      {"partial_pressure", 27, 16 + 2 * (withTerms + 15) + rest + heats},
      {"mass_concentration", 27, 16 + 2 * (withTerms + 15) + rest + heats},
      {"reference_temperature", 27, 12 + 2 * (withTerms + 19) + rest + heats},
      {"no_adsorption_terms", 4 + 10 + 2 + 2 + 1, 12 + 2 * (withoutTerms + 15) + rest + heats},
      {"one_reaction_without_adsorption_terms", 4 + 7 + 5 + 2 + 2 + 1,
       12 + (reaction(1) + 15) + (withoutTerms + 15) + rest + heats},
      // KBASE 1: 2 + 2 procedure rows, QPROP 5 each, QH 1 each, QHR 3 each.
      {"kbase_heat_from_enthalpies_liquid", 4 + 18 + 2 + 4 + 2 + 2 + 2 + 1,
       12 + 2 * (withTerms + 15) + rest + 4 + 10 + 2 + 6},
      {"kbase_heat_from_enthalpies_vapour", 35, 12 + 2 * (withTerms + 15) + rest + 4 + 10 + 2 + 6},
      {"kbase_user_heat", 33, 12 + 2 * (withTerms + 15) + rest + 4 + 10 + 0 + 6},
      {"kbase_mixed", 34, 12 + 2 * withTerms + 19 + 15 + rest + 4 + 10 + 1 + 6},
      {"user_heat_without_kbase", 27, 12 + 2 * (withTerms + 15) + rest + heats},
  };
  for (const Expect& e : kExpected) {
    const Row* row = kinetics_test::RowNamed(kRows, e.row);
    ASSERT_NE(row, nullptr) << e.row;
    Sheet s("LHHW", LHHWFactory, row->components,
            ListOptionsOf(*row));
    ASSERT_EQ(s.Build({{"NR", 2}, {"NTERM", 2}}, row->options), "") << e.row;
    kinetics_test::ExpectCounts(*s.model, std::string("LHHW ") + e.row, e.equations, e.nonZeros);
  }
}

// --- structure and defaults ------------------------------------------------------------------

TEST(Lhhw, ExportsIdentityAndMemberOrder) {
  EXPECT_EQ(_CompatibilityLHHW, 5);
  EXPECT_EQ(_JacDataLHHW, 22);
  EXPECT_EQ(*LHHWPropertyInfo(), 0);
  ZQ_ModelType* m = LHHWFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model LHHW\t2006.5");
  EXPECT_TRUE(m->ContainerDerivesFrom("model lhhw\t2006.5"));
  std::vector<std::string> names;
  for (ZQ_Type* p : m->Properties()) names.push_back(p->Name());
  ASSERT_EQ(names.size(), 62u);  // the component list and the 61 members
  EXPECT_EQ(std::vector<std::string>(names.begin() + 24, names.begin() + 31),
            (std::vector<std::string>{"ZQ_KAD_SET3", "KAD", "ZQ_KDR1_SET2", "KDR1", "ZQ_KDR2_SET2",
                                      "KDR2", "KDR1_SCALE"}));
  EXPECT_EQ(names.back(), "KADTERMSCALE");
  m->Release();
}

TEST(Lhhw, DefaultsAndSpecifications) {
  Sheet s("LHHW", LHHWFactory, kWithWater, {{"KBASE", 1}});
  ASSERT_EQ(s.Build({{"NR", 2}, {"NTERM", 3}}, {{"USERHOR(2)", "yes"}}), "");
  auto& m = static_cast<ZQ_LHHW&>(*s.model);
  EXPECT_EQ(m.ZQ_KAD_SET3.v(), ZQ_IntSetValue(1, 4));
  EXPECT_EQ(m.ZQ_KDR2_SET2.v(), ZQ_IntSetValue(1, 4));
  EXPECT_EQ(m.NOTERMS.v(), ZQ_IntSetValue(1, 3));
  EXPECT_EQ(m.NTERMS(2).v(), 3);
  EXPECT_EQ(m.KAD(2, 3, 4).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.KDR1_SCALE(1).v(), 1.0);
  EXPECT_EQ(m.DRVSCALE(1).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.DRVSCALE(1).v(), 1.0);  // not the partial-pressure basis
  EXPECT_EQ(m.KADTERMSCALE(1, 2).v(), 1.0);
  EXPECT_EQ(m.QHR(1).Spec(), ZQ_Free);
  EXPECT_EQ(m.QHR(2).Spec(), ZQ_Fixed);
  EXPECT_EQ(m.QH(2).Spec(), ZQ_Free);
  EXPECT_EQ(m.KBASE.v(), 1);
}

// On the partial-pressure basis the scaling factors start from the
// concentrations' size: DRVSCALE = BAR_TO_N_M2^(sum of DR_EXP1), and
// ADSSCALE = max(1, (sum_j KADTERMSCALE(j) · BAR_TO_N_M2^(sum of AD_EXP(j)))^ADS_POW),
// from the inputs the walk before a solve finds.
TEST(Lhhw, ScalingDefaultsOnThePartialPressureBasis) {
  Sheet s("LHHW", LHHWFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 2}, {"NTERM", 1}},
                    {{"CBASIS(1)", "Partial pressure"}, {"DR_EXP1(\"WATER\",1)", 1},
                     {"DR_EXP1(\"METHANOL\",1)", 1}, {"AD_EXP(\"WATER\",1,1)", 1},
                     {"ADS_POW(1)", 2}, {"KAD(1,1,1)", 1}, {"KAD(1,1,2)", 100},
                     {"DR_EXP1(\"WATER\",2)", 1}}),
            "");
  auto& m = static_cast<ZQ_LHHW&>(*s.model);
  EXPECT_EQ(m.DRVSCALE(1).v(), 1.0);  // until a walk
  zek::RunStartWalk(s.fs);
  EXPECT_DOUBLE_EQ(m.DRVSCALE(1).v(), 1e10);
  EXPECT_EQ(m.DRVSCALE(2).v(), 1.0);  // Molarity
  const double tk = m.T.v() + 273.15;
  const double kts = std::exp((0.0 * tk + 0.0 * std::log(tk)) + (100.0 / tk + 1.0));
  EXPECT_DOUBLE_EQ(m.KADTERMSCALE(1, 1).v(), kts);
  EXPECT_DOUBLE_EQ(m.ADSSCALE(1).v(), std::pow(kts * 1e5, 2.0));
  EXPECT_EQ(m.ADSSCALE(2).v(), 1.0);
}

// The defaults follow the inputs a user gives after the build, at every
// walk, while a factor the user gave (through the flowsheet or by its
// value) keeps the user's value, and the factors built on it use it.
TEST(Lhhw, ScalingDefaultsFollowTheInputsAndKeepTheUsersFactors) {
  struct Case {
    const char* name;
    bool throughFlowsheet;  // else the value written in place
  };
  for (const Case c : {Case{"flowsheet", true}, Case{"in place", false}}) {
    SCOPED_TRACE(c.name);
    Sheet s("LHHW", LHHWFactory, kWithWater);
    ASSERT_EQ(s.Build({{"NR", 2}, {"NTERM", 1}},
                      {{"CBASIS(1)", "Partial pressure"}, {"CBASIS(2)", "Partial pressure"}}),
              "");
    auto& m = static_cast<ZQ_LHHW&>(*s.model);
    // The user's inputs, after the build.
    s.Set({{"DR_EXP1(\"WATER\",1)", 2.0}, {"DR_EXP1(\"METHANOL\",2)", 1.0},
           {"AD_EXP(\"WATER\",1,1)", 1.0}, {"AD_EXP(\"WATER\",2,1)", 1.0}, {"ADS_POW(1)", 1.0},
           {"ADS_POW(2)", 1.0}, {"KAD(1,1,1)", std::log(3.0)}, {"KAD(2,1,1)", std::log(3.0)}});
    const Values users = {{"DRVSCALE(2)", 40.0}, {"KADTERMSCALE(2,1)", 1e-3}};
    if (c.throughFlowsheet) {
      for (const auto& [path, v] : users) ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << path;
    } else {
      s.Set(users);
    }
    zek::RunStartWalk(s.fs);
    EXPECT_DOUBLE_EQ(m.DRVSCALE(1).v(), 1e10);
    EXPECT_DOUBLE_EQ(m.KADTERMSCALE(1, 1).v(), 3.0);
    EXPECT_DOUBLE_EQ(m.ADSSCALE(1).v(), 3.0 * 1e5);
    EXPECT_EQ(m.DRVSCALE(2).v(), 40.0);
    EXPECT_EQ(m.KADTERMSCALE(2, 1).v(), 1e-3);
    EXPECT_DOUBLE_EQ(m.ADSSCALE(2).v(), 1e-3 * 1e5);
    // A later change of the inputs: the model's defaults follow it at the
    // next walk, the user's factors stay.
    s.Set({{"DR_EXP1(\"WATER\",1)", 1.0}, {"DR_EXP1(\"METHANOL\",2)", 3.0}});
    zek::RunStartWalk(s.fs);
    EXPECT_DOUBLE_EQ(m.DRVSCALE(1).v(), 1e5);
    EXPECT_EQ(m.DRVSCALE(2).v(), 40.0);
    // A rebuild gives the model's own factors back to the model; a value
    // written in place counts as given only until then (the host's rule
    // for every fixed input), the user's through the flowsheet always.
    if (!c.throughFlowsheet) continue;
    ASSERT_TRUE(s.fs.Build().ok);
    zek::RunStartWalk(s.fs);
    EXPECT_DOUBLE_EQ(m.DRVSCALE(1).v(), 1e5);
    EXPECT_EQ(m.DRVSCALE(2).v(), 40.0);
  }
}

// --- trees -----------------------------------------------------------------------------------

TEST(LhhwTrees, AdsorptionDrivingForceAndRateTrees) {
  Sheet s("LHHW", LHHWFactory, "WATER\"");
  ASSERT_EQ(s.Build({{"NR", 1}, {"NTERM", 1}}, {{"TOTERM(1)", "Yes"}}), "");
  const std::vector<std::string> log = PatternCalls(*s.model);
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn7")),
            "[20] M.KADTERM1(1,1) [19] [19] M.KAD(1,1,1) [22] M.KAD(1,1,2) [19] M.T C_TO_K [19] "
            "[21] M.KAD(1,1,3) [37] [19] M.T C_TO_K [21] M.KAD(1,1,4) [19] M.T C_TO_K ");
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn10")),
            "[20] M.ADEXPRESS(1) [21] [22] 1 M.ADSSCALE(1) [98] 1 [24] [44] [21] M.KADTERM(1,1) "
            "[45] [24] [19] M.CONC(\"WATER\",1) M.RTOL M.AD_EXP(\"WATER\",1,1) [0] [0] "
            "M.ADS_POW(1) ");
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn13")),
            "[19] M.DRFORC(1) [20] [21] [22] 1 M.DRVSCALE(1) [21] M.KDRFOR2(1) [45] [24] [19] "
            "M.CONC(\"WATER\",1) M.RTOL M.DR_EXP2(\"WATER\",1) [0] [21] [22] 1 M.DRVSCALE(1) [21] "
            "M.KDRFOR1(1) [45] [24] [19] M.CONC(\"WATER\",1) M.RTOL M.DR_EXP1(\"WATER\",1) [0] ");
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn14")),
            "[20] [21] M.RATEL(1) M.ADEXPRESS(1) [21] [21] [22] M.DRVSCALE(1) M.ADSSCALE(1) "
            "HR_TO_S [21] [21] M.V(1) M.DRFORC(1) [21] [21] M.PRE_EXP(1) [36] [15] [21] [22] "
            "[21] 1000000 M.ACT_ENERGY(1) R [20] [22] int 1 [19] M.T C_TO_K [22] int 1 [19] "
            "M.TO(1) C_TO_K [24] [22] [19] M.T C_TO_K [19] M.TO(1) C_TO_K M.TEMP_EXP(1) ");
  // The procedure statements' element equations.
  int procedureEquations = 0;
  for (const auto& l : log)
    if (l.find("ZQ_Eqn17[1_1]") != std::string::npos || l.find("ZQ_Eqn18") != std::string::npos)
      ++procedureEquations;
  EXPECT_EQ(procedureEquations, 0);  // KBASE not 1
}

TEST(LhhwTrees, NoAdsorptionTermGivesTheConstantStatement) {
  Sheet s("LHHW", LHHWFactory, "WATER\"", {{"KBASE", "1"}});
  ASSERT_EQ(s.Build({{"NR", 1}, {"NTERM", 0}}, {}), "");
  const std::vector<std::string> log = PatternCalls(*s.model);
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn9")), "[19] -1 M.ADEXPRESS(1) ");
  EXPECT_TRUE(CallsOf(log, "ZQ_Eqn7").empty());
  EXPECT_EQ(Joined(CallsOf(log, "ZQ_Eqn21")), "[1] M.QH(1) ");
  ZQ_EquationRecord& rec = s.model->EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 2u);
  EXPECT_EQ(rec.procCalls[0].eqnId, 328782144);
  EXPECT_EQ(rec.procCalls[1].eqnId, 328782752);
  bool liquid = false, vapour = false;
  for (const auto& l : log) {
    liquid = liquid || l.rfind("AddEquation(\"ZQ_Eqn17[1_1]\"", 0) == 0;
    vapour = vapour || l.rfind("AddEquation(\"ZQ_Eqn18[1_1]\"", 0) == 0;
  }
  EXPECT_TRUE(liquid);
  EXPECT_TRUE(vapour);
}

// --- solved cases ----------------------------------------------------------------------------

// One reaction W -> 2 M on the molarity basis with one adsorption term:
//   KADTERM = exp(ln 0.5 + 100/Tk), S = KADTERM · (CONC_W + RTOL),
//   driving force 2 · (CONC_W + RTOL) - 0.1 · (CONC_M + RTOL),
//   RATEL = 3600 · V · PRE_EXP · Arrhenius · driving force / max(1, S²).
class LhhwSolve : public ::testing::Test {
 protected:
  // `users`: values the user gives through the flowsheet.
  void Solve(const Settings& options, const Values& more, const Values& users = {}) {
    s = std::make_unique<Sheet>("LHHW", LHHWFactory, kWithWater);
    ASSERT_EQ(s->Build({{"NR", 1}, {"NTERM", 1}}, options), "");
    s->Fix(kinetics_test::OneReactionState());
    s->Set({{"PRE_EXP(1)", 1.0}, {"ACT_ENERGY(1)", 0.01}, {"KAD(1,1,1)", std::log(0.5)},
            {"KAD(1,1,2)", 100.0}, {"KDR1(1,1)", std::log(2.0)}, {"KDR2(1,1)", std::log(0.1)},
            {"DR_EXP1(\"WATER\",1)", 1.0}, {"DR_EXP2(\"METHANOL\",1)", 1.0},
            {"AD_EXP(\"WATER\",1,1)", 1.0}, {"ADS_POW(1)", 2.0}, {"COEF(\"WATER\",1)", -1.0},
            {"COEF(\"METHANOL\",1)", 2.0}});
    // The default ADEXPRESS of 0 leaves RATEL without a slope in its rate
    // statement: start from 1.
    s->Set({{"ADEXPRESS(1)", 1.0}});
    s->Set(more);
    for (const auto& [path, v] : users) ASSERT_TRUE(s->fs.SetValue("M." + path, KRValue(v))) << path;
    result = zek::SolveSteadyState(s->fs);
  }
  std::unique_ptr<Sheet> s;
  zek::SolveResult result;
};

TEST_F(LhhwSolve, RateWithOneAdsorptionTerm) {
  Solve({{"CBASIS(1)", "Molarity"}}, {});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("KADTERM(1,1)"), 0.6636626027814755, 1e-13);
  EXPECT_NEAR(s->Get("ADEXPRESS(1)"), 15.927902467419074 * 15.927902467419074, 1e-9);
  const double rate = 43.695051976366375;
  EXPECT_NEAR(s->Get("RATEL(1)"), rate, 1e-9 * rate);
  EXPECT_NEAR(s->Get("RATE(\"METHANOL\")"), 2 * rate, 1e-9 * rate);
}

TEST_F(LhhwSolve, RateWithReferenceTemperature) {
  Solve({{"CBASIS(1)", "Molarity"}, {"TOTERM(1)", "Yes"}}, {{"TO(1)", 60.0}, {"TEMP_EXP(1)", 0.5}});
  ASSERT_TRUE(result.ok) << result.message;
  const double rate = 1663.3662978466721;
  EXPECT_NEAR(s->Get("RATEL(1)"), rate, 1e-9 * rate);
}

TEST_F(LhhwSolve, ScalingFactorsCancelInTheRate) {
  Solve({{"CBASIS(1)", "Molarity"}}, {{"DRVSCALE(1)", 40.0}, {"ADSSCALE(1)", 7.0}});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("RATEL(1)"), 43.695051976366375, 1e-9 * 43.7);
}

// On the partial-pressure basis the solve runs on the default factors,
// which the rate does not see: the same rate as with unit factors, the
// scaled driving force 1/DRVSCALE of the unit one.
TEST_F(LhhwSolve, PartialPressureDefaultsScaleTheDrivingForceNotTheRate) {
  const Settings basis = {{"CBASIS(1)", "Partial pressure"}};
  Solve(basis, {}, {{"DRVSCALE(1)", 1.0}, {"ADSSCALE(1)", 1.0}, {"KADTERMSCALE(1,1)", 1.0}});
  ASSERT_TRUE(result.ok) << result.message;
  const double rate = s->Get("RATEL(1)"), force = s->Get("DRFORC(1)");
  Solve(basis, {});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_DOUBLE_EQ(s->Get("DRVSCALE(1)"), 1e5);  // DR_EXP1 of water 1
  EXPECT_NEAR(s->Get("RATEL(1)"), rate, 1e-9 * std::fabs(rate));
  EXPECT_NEAR(s->Get("DRFORC(1)"), force / 1e5, 1e-9 * std::fabs(force / 1e5));
}

// After a solve, a change of T: the adsorption constant's default scale
// is KADTERM at the new T, not the last solve's KADTERM, and the rate is
// the one at the new T whichever scale it ran on.
TEST_F(LhhwSolve, TheAdsorptionScaleFollowsTAfterASolve) {
  const Settings basis = {{"CBASIS(1)", "Partial pressure"}};
  auto kadterm = [](double tC) { return std::exp(std::log(0.5) + 100.0 / (tC + 273.15)); };
  Solve(basis, {});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("KADTERMSCALE(1,1)"), kadterm(80.0), 1e-12);
  ASSERT_TRUE(s->fs.SetValue("M.T", KRValue(140.0)));
  result = zek::SolveSteadyState(s->fs);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("KADTERMSCALE(1,1)"), kadterm(140.0), 1e-12);
  EXPECT_NEAR(s->Get("KADTERM(1,1)"), kadterm(140.0), 1e-12);
  const double rate = s->Get("RATEL(1)");
  Solve(basis, {{"T", 140.0}});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(rate, s->Get("RATEL(1)"), 1e-9 * std::fabs(rate));
}

TEST_F(LhhwSolve, HeatOfReactionFromStandardMolarEnthalpies) {
  s = std::make_unique<Sheet>("LHHW", LHHWFactory, kWithWater, Settings{{"KBASE", 1}});
  ASSERT_EQ(s->Build({{"NR", 1}, {"NTERM", 0}}, {{"RPHASE(1)", "V"}}), "");
  s->Fix(kinetics_test::OneReactionState());
  s->Set({{"COEF(\"WATER\",1)", -1.0}, {"COEF(\"METHANOL\",1)", 2.0}, {"ADEXPRESS(1)", 1.0}});
  result = zek::SolveSteadyState(s->fs);
  ASSERT_TRUE(result.ok) << result.message;
  auto hv = [](const char* name) {
    return ferrant::IdealGasEnthalpy(*ferrant::FindComponent(name), 15.55561);
  };
  EXPECT_NEAR(s->Get("QHR(1)"), -hv("WATER") + 2.0 * hv("METHANOL"), 1e-12);
  EXPECT_NEAR(s->Get("QH(1)"), 0.0, 1e-15);
  EXPECT_NEAR(s->Get("RATEL(1)"), 0.0, 1e-15);  // default driving force: 1 - 1
}

// --- bad input -------------------------------------------------------------------------------

TEST(LhhwBadInput, MoreTermsThanNtermAreRefusedWithAMessage) {
  Sheet s("LHHW", LHHWFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 1}, {"NTERM", 1}}, {{"NTERMS(1)", 3}}), "");
  kinetics_test::MessageLog messages;
  EXPECT_LT(s.model->SetUpEquations(), 0);
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_NE(messages.texts[0].find("NTERMS(1) is 3"), std::string::npos) << messages.texts[0];
}

TEST(LhhwBadInput, ZeroConcentrationsWithFractionalExponentsStayFinite) {
  Sheet s("LHHW", LHHWFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 1}, {"NTERM", 1}}, {{"CBASIS(1)", "Molarity"}}), "");
  zek::PreparedObject prepared;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*s.model, prepared, error)) << error;
  s.Set(PointOf("WATER", "METHANOL", 1, 1));
  s.Set({{"CONC(\"WATER\",1)", 0.0}, {"CONC(\"METHANOL\",1)", 0.0}, {"AD_EXP(\"WATER\",1,1)", 0.5}});
  kinetics_test::MessageLog messages;
  std::vector<double> res(prepared.equations), jac(prepared.nonZeros);
  EXPECT_EQ(s.model->Residuals(res.data(), 0, 0), prepared.equations);
  EXPECT_EQ(s.model->Jacobian(jac.data(), 0, 0), prepared.nonZeros);
  for (double x : res) EXPECT_TRUE(std::isfinite(x));
  for (double x : jac) EXPECT_TRUE(std::isfinite(x));
  EXPECT_TRUE(messages.texts.empty());
  // RTOL = 0 leaves a zero base: the exponent entries take the largest
  // double, the base entries 0, and the zero-base message is written once
  // per power whose value, exponent and seed are all non-zero (none here:
  // a zero base with a positive exponent gives a zero power).
  s.Set({{"RTOL", 0.0}});
  s.model->Jacobian(jac.data(), 0, 0);
  bool largest = false;
  for (double x : jac) largest = largest || x == 1.7976931348623157e308;
  EXPECT_FALSE(largest);  // zero powers: no exponent slope
  s.Set({{"DR_EXP1(\"METHANOL\",1)", 0.0}, {"DR_EXP2(\"METHANOL\",1)", 0.0},
         {"DR_EXP1(\"WATER\",1)", 0.0}, {"DR_EXP2(\"WATER\",1)", 0.0}});
  s.model->Jacobian(jac.data(), 0, 0);
  for (double x : jac) largest = largest || x == 1.7976931348623157e308;
  EXPECT_TRUE(largest);  // 0^0 = 1: the exponent slope at a zero base
}

TEST(LhhwBadInput, ZeroMolarWeightOnTheMassFractionBasisStopsWithAMessage) {
  Sheet s("LHHW", LHHWFactory, kWithWater);
  ASSERT_EQ(s.Build({{"NR", 1}, {"NTERM", 1}}, {{"CBASIS(1)", "Mass fraction"}}), "");
  kinetics_test::ExpectEvaluationStops(s, {{"MW(1)", 0.0}}, "MW(1) is zero");
}

}  // namespace
