// Power-law kinetics: conformance in every configuration that changes the
// equations, the calls the host receives for statements 3, 7/8, 9 and 10,
// solved rates against hand computation, heats of reaction from the
// standard molar enthalpies, and bad input.
#include "models/kinetics/powerlaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "platform/base/components.h"
#include "tests/support/kinetics_test_support.h"

extern "C" ZQ_ModelType* POWERLAWFactory();
extern "C" int _CompatibilityPOWERLAW;
extern "C" int _JacDataPOWERLAW;
extern "C" int* POWERLAWPropertyInfo();

namespace {

using namespace kinetics_test;

// A point away from every kink: exponents on both sides of RTOL, positive
// concentrations, reference and actual temperatures apart.
Values PointOf(const char* a, const char* b, int nr = 2) {
  Values v = RateDataPoint(a, b, nr);
  for (int r = 1; r <= nr; ++r) {
    v.insert(v.end(), {{"RATEP" + At(r), 3.0 * r},
                       {"CONC" + At(a, r), 24.0},
                       {"CONC" + At(b, r), 16.0},
                       {"CONCA" + At(a, r), 24.5},
                       {"CONCA" + At(b, r), 15.5},
                       {"EXPONENT" + At(a, r), 1.5},
                       {"EXPONENT" + At(b, r), r == 1 ? -0.5 : 0.5}});
  }
  return v;
}

// Each row changes the equations: every basis (molality with and without
// the water component), the reference temperature, KBASE 1 with each phase
// and each heat-of-reaction source, and KBASE other than 1.
const std::vector<Row> kRows = Joined({
    BasisRows(),
    {{"mass_concentration", kWithWater, {{"CBASIS(1)", "Mass concentration"}, {"CBASIS(2)", "mass CONCENTRATION"}}, false},
     {"mixed_bases", kWithWater, {{"CBASIS(1)", "Molality"}, {"CBASIS(2)", "Mass fraction"}}, false},
     {"reference_temperature", kWithWater, {{"TOTERM(1)", "Yes"}, {"TOTERM(2)", "yes"}}, false},
     {"reference_temperature_on_one", kWithWater, {{"TOTERM(2)", "Yes"}}, false}},
    HeatRows(),
    {{"user_heat_without_kbase", kWithWater, {{"USERHOR(1)", "Yes"}, {"RPHASE(2)", "V"}}, false}},
});

conformance::Config ConfigOf(const Row& row) {
  return Case("POWERLAW", POWERLAWFactory, row.components, {{"NR", 2}}, row.options,
              ListOptionsOf(row),
              PointOf(FirstOf(row.components), SecondOf(row.components)));
}

const bool kRegistered = [] {
  for (const Row& row : kRows)
    conformance::Registration(("POWERLAW_" + std::string(row.name)).c_str(), ConfigOf(row));
  // Concentrations below the floor: the factors are flat there.
  conformance::Config floor = ConfigOf(kRows[2]);
  floor.values.push_back({"CONCA(\"WATER\",1)", -0.2});
  floor.values.push_back({"CONCA(\"METHANOL\",2)", -1.0});
  conformance::Registration("POWERLAW_concentrations_below_the_floor", floor);
  // No reaction at all.
  conformance::Config none = Case("POWERLAW", POWERLAWFactory, kWithWater, {{"NR", 0}}, {},
                                  {{"KBASE", "1"}}, {});
  conformance::Registration("POWERLAW_no_reactions", none);
  return true;
}();

// --- figures -----------------------------------------------------------------------------

// Equations and non-zeros per configuration (2 components, 2 reactions),
// from the statement tables: nc components, per reaction its basis block,
// nc conditional rows and one rate row; nc component rates; the heats; the
// duty.
TEST(PowerLaw, EquationAndNonZeroCountsPerConfiguration) {
  struct Expect {
    const char* row;
    int equations, nonZeros;
  };
  // Rates: TOTERM "No" 11 + 2·nc entries, "Yes" 15 + 2·nc; conditionals
  // 2 + 3 per component (both branches registered).
  const Expect kExpected[] = {
      {"mole_fraction", 4 + 6 + 2 + 2 + 1, 8 + 2 * (10 + 15) + 2 * 5 + 2 * 2 + 5},
      {"mass_fraction", 15, 16 + 50 + 10 + 4 + 5},
      {"molarity", 15, 12 + 50 + 10 + 4 + 5},
      {"molality_with_water", 15, 20 + 50 + 10 + 4 + 5},
      {"molality_without_water", 11, 0 + 50 + 10 + 4 + 5},
      {"partial_pressure", 15, 16 + 50 + 10 + 4 + 5},
      {"mass_concentration", 15, 16 + 50 + 10 + 4 + 5},
      {"mixed_bases", 15, 10 + 8 + 50 + 10 + 4 + 5},
      {"reference_temperature", 15, 12 + 2 * (10 + 19) + 10 + 4 + 5},
      {"reference_temperature_on_one", 15, 12 + 25 + 29 + 10 + 4 + 5},
      // KBASE 1: 2 + 2 procedure rows, QPROP 5 each, QH 1 each, QHR 3 each.
      {"kbase_heat_from_enthalpies_liquid", 4 + 6 + 2 + 4 + 2 + 2 + 2 + 1,
       12 + 50 + 10 + 4 + 10 + 2 + 6 + 5},
      {"kbase_heat_from_enthalpies_vapour", 23, 12 + 50 + 10 + 4 + 10 + 2 + 6 + 5},
      {"kbase_user_heat", 21, 12 + 50 + 10 + 4 + 10 + 0 + 6 + 5},
      {"kbase_mixed", 22, 12 + 29 + 25 + 10 + 4 + 10 + 1 + 6 + 5},
      {"user_heat_without_kbase", 15, 12 + 50 + 10 + 4 + 5},
  };
  for (const Expect& e : kExpected) {
    const Row* row = kinetics_test::RowNamed(kRows, e.row);
    ASSERT_NE(row, nullptr) << e.row;
    Sheet s("POWERLAW", POWERLAWFactory, row->components,
            ListOptionsOf(*row));
    ASSERT_EQ(s.Build({{"NR", 2}}, row->options), "") << e.row;
    kinetics_test::ExpectCounts(*s.model, std::string("POWERLAW ") + e.row, e.equations,
                                e.nonZeros);
  }
}

// A basis outside the option type's list never reaches the equations: the
// host refuses it, and the reaction keeps its basis.
TEST(PowerLaw, ABasisOutsideTheListIsRefused) {
  Sheet s("POWERLAW", POWERLAWFactory, kWithWater);
  EXPECT_NE(s.Build({{"NR", 1}}, {{"CBASIS(1)", "Volume fraction"}}), "");
  EXPECT_STREQ(static_cast<ZQ_POWERLAW&>(*s.model).CBASIS(1).v(), "Molarity");
}

// --- structure and defaults ------------------------------------------------------------------

TEST(PowerLaw, ExportsAndIdentity) {
  EXPECT_EQ(_CompatibilityPOWERLAW, 5);
  EXPECT_EQ(_JacDataPOWERLAW, 22);
  EXPECT_EQ(*POWERLAWPropertyInfo(), 0);
  ZQ_ModelType* m = POWERLAWFactory();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->RefCount(), 1u);
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model POWERLAW\t2006.5");
  EXPECT_TRUE(m->ContainerDerivesFrom("model powerlaw\t2006.5"));
  EXPECT_FALSE(m->ContainerDerivesFrom("POWERLAW"));
  std::vector<std::string> names;
  for (ZQ_Type* p : m->Properties()) names.push_back(p->Name());
  const std::vector<std::string> expected = {
      "ComponentList", "BAR_TO_N_M2", "C_TO_K", "HR_TO_S", "KMOLE_TO_MOLE", "P_STD", "R", "T_STD",
      "WATERID", "NR", "REACTIONS", "CBASIS", "RPHASE", "TOTERM", "USERHOR", "RTOL", "ACT_ENERGY",
      "PRE_EXP", "COEF", "TEMP_EXP", "TO", "EXPONENT", "RATE", "Z", "P", "T", "CONC", "CONCA",
      "RHO", "RATEP", "V", "MWS", "MW", "QH", "QHR", "QPROP", "QTOT", "KBASE", "HL", "HV"};
  EXPECT_EQ(names, expected);
  m->Release();
}

TEST(PowerLaw, DefaultsAndSpecifications) {
  for (const char* kbase : {"1", "0"}) {
    Sheet s("POWERLAW", POWERLAWFactory, kWithWater, {{"KBASE", kbase}});
    ASSERT_EQ(s.Build({{"NR", 2}}, {{"USERHOR(2)", "yes"}}), "");
    auto& m = static_cast<ZQ_POWERLAW&>(*s.model);
    EXPECT_EQ((*m.BAR_TO_N_M2).v(), 100000.0);
    EXPECT_EQ((*m.C_TO_K).v(), 273.15);
    EXPECT_EQ((*m.HR_TO_S).v(), 3600.0);
    EXPECT_EQ((*m.KMOLE_TO_MOLE).v(), 1000.0);
    EXPECT_EQ((*m.P_STD).v(), 1.01325);
    EXPECT_EQ((*m.R).v(), 8.31433);
    EXPECT_EQ((*m.T_STD).v(), 15.55561);
    EXPECT_STREQ((*m.WATERID).v(), "Water");
    EXPECT_EQ(m.RTOL.v(), 1e-9);
    EXPECT_EQ(m.REACTIONS.v().SetSize(), 2);
    EXPECT_STREQ(m.TOTERM(1).v(), "No");
    EXPECT_STREQ(m.USERHOR(1).v(), "No");
    EXPECT_EQ(m.KBASE.v(), std::string(kbase) == "1" ? 1 : 0);
    EXPECT_EQ(m.ACT_ENERGY(1).Spec(), ZQ_Fixed);
    EXPECT_EQ(m.EXPONENT("WATER", 2).Spec(), ZQ_Fixed);
    EXPECT_EQ(m.EXPONENT("WATER", 2).v(), 0.0);
    EXPECT_EQ(m.TO(2).v(), 0.0);
    EXPECT_EQ(m.QH(1).Spec(), ZQ_Free);
    EXPECT_EQ(m.QH(2).Spec(), ZQ_Free);
    // QHR: computed from the enthalpies only with KBASE 1 and USERHOR "No".
    EXPECT_EQ(m.QHR(1).Spec(), std::string(kbase) == "1" ? ZQ_Free : ZQ_Fixed) << kbase;
    EXPECT_EQ(m.QHR(2).Spec(), ZQ_Fixed) << kbase;
    EXPECT_EQ(m.CONCA("METHANOL", 1).v(), m.CONC("METHANOL", 1).v());
  }
}

// A holder (the column stage) builds the model in its own file, as an
// element of its array: construction and assignments link from there.
TEST(PowerLaw, AHolderCanBuildItInItsOwnFile) {
  ZQ_POWERLAW model(true);
  (*model.ComponentList).SetComponents("WATER\"");
  model.NR.SetValue(2);
  model.ExecuteAssignments(zek::Flowsheet::kTopLevel, 0);
  EXPECT_EQ(model.REACTIONS.v().SetSize(), 2);
  EXPECT_EQ(model.RTOL.v(), 1e-9);
  ZQ_ARRAY_I<ZQ_POWERLAW, ZQ_POWERLAW> pow;
  ZQ_Type* element = pow.NewElement();
  ASSERT_NE(dynamic_cast<ZQ_POWERLAW*>(element), nullptr);
  delete element;
}

TEST(PowerLaw, NoReactionsLeaveRatesAndDutyAtZero) {
  Sheet s("POWERLAW", POWERLAWFactory, kWithWater, {{"KBASE", 1}});
  ASSERT_EQ(s.Build({{"NR", 0}}, {}), "");
  auto& m = static_cast<ZQ_POWERLAW&>(*s.model);
  EXPECT_EQ(m.REACTIONS.v().SetSize(), 0);
  EXPECT_EQ(m.KBASE.v(), 1);  // an integer option value
  kinetics_test::Counts c = kinetics_test::CountsOf(m);
  EXPECT_EQ(c.equations, 2 + 4 + 1);  // RATE(c), HL and HV, QTOT
  EXPECT_EQ(c.nonZeros, 2 + 4 + 1);
}

// --- the calls the host receives --------------------------------------------------------------

class PowerLawCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.Build({{"NR", 1}}, {{"CBASIS(1)", "Molarity"}}), "");
    ASSERT_TRUE(zek::PrepareObject(*s.model, prepared, error)) << error;
    log = PatternCalls(*s.model);
  }
  void TearDown() override { zek::Recorder::instance().stop(); }
  Sheet s{"POWERLAW", POWERLAWFactory, kWithWater};
  zek::PreparedObject prepared;
  std::string error;
  std::vector<std::string> log;
  // Block k's group as the recording host shows it: relative to the
  // host's last group number now.
  std::string group(int k) {
    return std::to_string(static_cast<ZQ_POWERLAW&>(*s.model).m_firstGroup + k -
                          ZQ_ModelType::m_stLastGroup);
  }
};

TEST_F(PowerLawCalls, StatementThreeAsTheFrameworkShowsIt) {
  const std::string g = group(1);
  EXPECT_EQ(CallsOf(log, "ZQ_Eqn3"),
            (std::vector<std::string>{"AddEquation(\"ZQ_Eqn3\", 0, " + g + ")", "AddOp(20, 0)",
                                      "AddTerm(M.CONC(\"WATER\",1), 0)", "AddOp(21, 0)",
                                      "AddTerm(M.Z(\"WATER\",1), 0)", "AddTerm(M.RHO(1), 0)"}));
  EXPECT_EQ(CallsOf(log, "ZQ_Eqn3", 1)[2], "AddTerm(M.CONC(\"METHANOL\",1), 1)");
}

TEST_F(PowerLawCalls, ConditionalSevenEightAsTheFrameworkShowsIt) {
  const std::string g = group(2);
  EXPECT_EQ(CallsOf(log, "ZQ_Eqn7"),
            (std::vector<std::string>{
                "AddEquation(\"ZQ_Eqn7\", 2, " + g + ")", "AddOp(20, 2)",
                "AddTerm(M.CONCA(\"WATER\",1), 2)", "AddTerm(M.CONC(\"WATER\",1), 2)",
                "AddConditional()", "AddCondExpress(2, \"ZQ_If7\", 1)", "AddOp(9, 2)",
                "AddTerm(M.EXPONENT(\"WATER\",1), 2)", "AddTerm(M.RTOL, 2)", "EndCondExpress(2)"}));
  EXPECT_EQ(CallsOf(log, "ZQ_Eqn8"),
            (std::vector<std::string>{"AddEquation(\"ZQ_Eqn8\", 2, " + g + ")", "AddOp(20, 2)",
                                      "AddTerm(M.CONCA(\"WATER\",1), 2)", "AddOp(19, 2)",
                                      "AddTerm(M.CONC(\"WATER\",1), 2)", "AddTerm(M.RTOL, 2)",
                                      "AddConditional()"}));
}

// Statement 10's tree, operator by operator, with two components.
TEST_F(PowerLawCalls, RateTreeWithoutReferenceTemperature) {
  std::vector<std::string> calls = CallsOf(log, "ZQ_Eqn10");
  ASSERT_FALSE(calls.empty());
  calls.erase(calls.begin());
  std::vector<std::string> expected;
  auto op = [&](int code) { expected.push_back("AddOp(" + std::to_string(code) + ", 4)"); };
  auto t = [&](const std::string& term) { expected.push_back("AddTerm(" + term + ", 4)"); };
  op(20), t("M.RATEP(1)"), op(21), op(21), t("HR_TO_S"), t("M.V(1)"), op(21), op(21),
      t("M.PRE_EXP(1)"), op(24), op(19), t("M.T"), t("C_TO_K"), t("M.TEMP_EXP(1)"), op(21),
      op(36), op(15), op(22), op(21), t("1000000"), t("M.ACT_ENERGY(1)"), op(21), t("R"), op(19),
      t("M.T"), t("C_TO_K"), op(45);
  for (const char* c : {"WATER", "METHANOL"})
    op(24), op(98), t(std::string("M.CONCA(\"") + c + "\",1)"), t("1e-35"),
        t(std::string("M.EXPONENT(\"") + c + "\",1)");
  op(0);
  EXPECT_EQ(calls, expected);
}

TEST(PowerLawTrees, RateTreeWithReferenceTemperature) {
  Sheet s("POWERLAW", POWERLAWFactory, "WATER\"");
  ASSERT_EQ(s.Build({{"NR", 1}}, {{"TOTERM(1)", "Yes"}}), "");
  const std::vector<std::string> calls = CallsOf(PatternCalls(*s.model, 100), "ZQ_Eqn9");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(Joined(calls),
            "[20] M.RATEP(1) [21] [21] HR_TO_S M.V(1) [21] [21] M.PRE_EXP(1) [24] [22] [19] M.T "
            "C_TO_K [19] M.TO(1) C_TO_K M.TEMP_EXP(1) [21] [36] [15] [21] [22] [21] 1000000 "
            "M.ACT_ENERGY(1) R [20] [22] int 1 [19] M.T C_TO_K [22] int 1 [19] M.TO(1) C_TO_K "
            "[45] [24] [98] M.CONCA(\"WATER\",1) 1e-35 M.EXPONENT(\"WATER\",1) [0] ");
}

// The two enthalpy statements: their identifiers, names, groups and the
// element equations the procedure objects register.
TEST(PowerLawTrees, EnthalpyProcedureStatements) {
  Sheet s("POWERLAW", POWERLAWFactory, kWithWater, {{"KBASE", "1"}});
  ASSERT_EQ(s.Build({{"NR", 1}}, {}), "");
  zek::PreparedObject prepared;
  std::string error;
  ASSERT_TRUE(zek::PrepareObject(*s.model, prepared, error)) << error;
  ZQ_EquationRecord& rec = s.model->EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 2u);
  const int block4 = static_cast<ZQ_POWERLAW&>(*s.model).m_firstGroup + 4;
  EXPECT_EQ(rec.procCalls[0].eqnId, 328653936);
  EXPECT_EQ(rec.procCalls[0].name, "ZQ_Eqn12[1_1]");  // its first equation
  EXPECT_EQ(rec.procCalls[1].eqnId, 328654544);
  EXPECT_EQ(rec.procCalls[1].name, "ZQ_Eqn13[1_1]");
  for (const auto& call : rec.procCalls) {
    EXPECT_EQ(call.group, block4);
    EXPECT_EQ(call.equationCount, 2);  // one per component
    EXPECT_EQ(call.nonZeroCount, 2);   // T_STD and P_STD are parameters
  }
  std::vector<std::string> names;
  for (const auto& e : rec.equations)
    if (e.procedure) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ZQ_Eqn12[1_1]", "ZQ_Eqn12[1_2]", "ZQ_Eqn13[1_1]",
                                             "ZQ_Eqn13[1_2]"}));
}

// --- solved cases ----------------------------------------------------------------------------

// Molarity basis, two components, one reaction W -> 2 M; the inputs fixed,
// everything the model computes solved for.
class PowerLawSolve : public ::testing::Test {
 protected:
  void Solve(const Settings& options, const Settings& listOptions, const Values& more) {
    s = std::make_unique<Sheet>("POWERLAW", POWERLAWFactory, kWithWater, listOptions);
    ASSERT_EQ(s->Build({{"NR", 1}}, options), "");
    s->Fix(kinetics_test::OneReactionState());
    s->Set({{"PRE_EXP(1)", 1e-3}, {"ACT_ENERGY(1)", 0.01}, {"TEMP_EXP(1)", 0.5},
            {"TO(1)", 60.0}, {"EXPONENT(\"WATER\",1)", 1.5}, {"EXPONENT(\"METHANOL\",1)", 0.5},
            {"COEF(\"WATER\",1)", -1.0}, {"COEF(\"METHANOL\",1)", 2.0}});
    s->Set(more);
    result = zek::SolveSteadyState(s->fs);
  }
  std::unique_ptr<Sheet> s;
  zek::SolveResult result;
};

TEST_F(PowerLawSolve, ArrheniusWithoutReferenceTemperature) {
  Solve({{"CBASIS(1)", "Molarity"}}, {}, {{"QHR(1)", -0.05}});
  ASSERT_TRUE(result.ok) << result.message;
  // 3600 · V · A · Tabs^0.5 · exp(-1e6 E / (R Tabs)) · 24^1.5 · 16^0.5,
  // Tabs = 353.15 K, E = 0.01 GJ/kmol, A = 1e-3.
  const double rate = 2111.484580508768;
  EXPECT_NEAR(s->Get("CONC(\"WATER\",1)"), 24.0, 1e-12);
  EXPECT_NEAR(s->Get("RATEP(1)"), rate, 1e-9 * rate);
  EXPECT_NEAR(s->Get("RATE(\"WATER\")"), -rate, 1e-9 * rate);
  EXPECT_NEAR(s->Get("RATE(\"METHANOL\")"), 2 * rate, 1e-9 * rate);
  // KBASE not 1: QH = QHR, the user's.
  EXPECT_NEAR(s->Get("QH(1)"), -0.05, 1e-12);
  EXPECT_NEAR(s->Get("QTOT"), -0.05 * rate, 1e-9 * rate);
}

TEST_F(PowerLawSolve, ArrheniusWithReferenceTemperature) {
  Solve({{"CBASIS(1)", "Molarity"}, {"TOTERM(1)", "Yes"}}, {}, {});
  ASSERT_TRUE(result.ok) << result.message;
  // 3600 · V · A · (353.15/333.15)^0.5 · exp(-(1e6 E / R)(1/353.15 - 1/333.15)) · Π.
  const double rate = 4277.243219328554;
  EXPECT_NEAR(s->Get("RATEP(1)"), rate, 1e-9 * rate);
  EXPECT_NEAR(s->Get("QTOT"), 0.0, 1e-12);
}

TEST_F(PowerLawSolve, ReferenceTemperatureEqualToTheTemperatureLeavesTheBareFactor) {
  Solve({{"CBASIS(1)", "Molarity"}, {"TOTERM(1)", "Yes"}}, {}, {{"TO(1)", 80.0}});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("RATEP(1)"), 3600 * 2.0 * 1e-3 * 470.3020306143702, 1e-9);
}

TEST_F(PowerLawSolve, ExponentsAtOrBelowTheToleranceUseTheOffsetConcentration) {
  // An exponent of 0 raises CONC + RTOL to 0: the factor is 1.
  Solve({{"CBASIS(1)", "Molarity"}}, {}, {{"EXPONENT(\"METHANOL\",1)", 0.0}});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(s->Get("CONCA(\"METHANOL\",1)"), 16.0 + 1e-9, 1e-12);
  const double rate = 2111.484580508768 / 4.0;  // 16^0.5 gone
  EXPECT_NEAR(s->Get("RATEP(1)"), rate, 1e-9 * rate);
}

// Heat of reaction from the standard molar enthalpies: HL of every
// component at T_STD, P_STD, and QHR = sum of COEF · HL.
TEST_F(PowerLawSolve, HeatOfReactionFromStandardMolarEnthalpies) {
  Solve({{"CBASIS(1)", "Molarity"}}, {{"KBASE", "1"}}, {});
  ASSERT_TRUE(result.ok) << result.message;
  auto hl = [](const char* name) {
    const ferrant::ComponentData* c = ferrant::FindComponent(name);
    return ferrant::IdealGasEnthalpy(*c, 15.55561) - ferrant::HeatOfVaporisation(*c, 15.55561);
  };
  const double qhr = -1.0 * hl("WATER") + 2.0 * hl("METHANOL");
  EXPECT_NEAR(s->Get("HL(\"WATER\")"), hl("WATER"), 1e-12);
  EXPECT_NEAR(s->Get("QPROP(1)"), qhr, 1e-12);
  EXPECT_NEAR(s->Get("QHR(1)"), qhr, 1e-12);
  EXPECT_NEAR(s->Get("QH(1)"), 0.0, 1e-15);
  EXPECT_NEAR(s->Get("QTOT"), 0.0, 1e-12);
}

TEST_F(PowerLawSolve, UserHeatOfReactionSplitsIntoTheEnthalpyPartAndTheRest) {
  Solve({{"CBASIS(1)", "Molarity"}, {"USERHOR(1)", "Yes"}, {"RPHASE(1)", "V"}}, {{"KBASE", "1"}},
        {{"QHR(1)", -0.09}});
  ASSERT_TRUE(result.ok) << result.message;
  auto hv = [](const char* name) {
    return ferrant::IdealGasEnthalpy(*ferrant::FindComponent(name), 15.55561);
  };
  const double qprop = -hv("WATER") + 2.0 * hv("METHANOL");
  EXPECT_NEAR(s->Get("QPROP(1)"), qprop, 1e-12);
  EXPECT_NEAR(s->Get("QH(1)"), -0.09 - qprop, 1e-12);
  const double rate = 2111.484580508768;
  EXPECT_NEAR(s->Get("QTOT"), (-0.09 - qprop) * rate, 1e-9 * rate);
}

// --- bad input -------------------------------------------------------------------------------

class PowerLawBadInput : public ::testing::Test {
 protected:
  void Build(const Settings& options, const char* components = kWithWater) {
    s = std::make_unique<Sheet>("POWERLAW", POWERLAWFactory, components);
    ASSERT_EQ(s->Build({{"NR", 1}}, options), "");
    ASSERT_TRUE(zek::PrepareObject(*s->model, prepared, error)) << error;
    s->Set(PointOf("WATER", "METHANOL", 1));
  }
  // Residuals and Jacobian; the index each returns.
  std::pair<int, int> Evaluate() {
    res.assign(prepared.equations, -7.0);
    jac.assign(prepared.nonZeros, -7.0);
    return {s->model->Residuals(res.data(), 0, 0), s->model->Jacobian(jac.data(), 0, 0)};
  }
  // The entries of the `occurrence`-th equation named `name`: term path
  // and value, in registered order.
  std::vector<std::pair<std::string, double>> Entries(const std::string& name, int occurrence = 0) {
    ZQ_EquationRecord& rec = s->model->EquationRecord();
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : rec.equations) {
      if (e.name != name || occurrence-- > 0) continue;
      for (int k = e.firstNonZero; k < e.firstNonZero + e.nonZeroCount; ++k)
        out.push_back({rec.nonZeros[k].var->PathName(), jac[k]});
      return out;
    }
    ADD_FAILURE() << "no equation " << name;
    return out;
  }
  double Entry(const std::string& name, const std::string& term, int occurrence = 0) {
    for (const auto& [path, value] : Entries(name, occurrence))
      if (path == term) return value;
    ADD_FAILURE() << "no entry " << term << " in " << name;
    return 0.0;
  }
  std::unique_ptr<Sheet> s;
  zek::PreparedObject prepared;
  std::string error;
  std::vector<double> res, jac;
};


TEST_F(PowerLawBadInput, ConcentrationsAtOrBelowZeroAreFlooredBeforeFractionalPowers) {
  Build({{"CBASIS(1)", "Molarity"}});
  kinetics_test::MessageLog messages;
  s->Set({{"CONCA(\"WATER\",1)", -0.2}, {"CONCA(\"METHANOL\",1)", 0.0},
          {"EXPONENT(\"METHANOL\",1)", 0.5}, {"TEMP_EXP(1)", 0.0}});
  auto [r, j] = Evaluate();
  EXPECT_EQ(r, prepared.equations);
  EXPECT_EQ(j, prepared.nonZeros);
  for (double x : res) EXPECT_TRUE(std::isfinite(x));
  for (double x : jac) EXPECT_TRUE(std::isfinite(x));
  // Both factors sit on the floor: flat in CONCA, and the exponents'
  // slopes are those at the base 1e-35.
  const double tabs = 80.0 + 273.15;
  const double h = 3600.0 * 2.0 * 1e-3 * std::exp(-1e6 * 0.01 / (8.31433 * tabs));
  const double product = std::pow(1e-35, 1.5) * std::pow(1e-35, 0.5);
  EXPECT_DOUBLE_EQ(res[4], 3.0 - h * product);  // after 2 concentrations, 2 conditionals
  EXPECT_EQ(Entry("ZQ_Eqn10", "M.CONCA(\"WATER\",1)"), 0.0);
  EXPECT_EQ(Entry("ZQ_Eqn10", "M.CONCA(\"METHANOL\",1)"), 0.0);
  EXPECT_DOUBLE_EQ(Entry("ZQ_Eqn10", "M.EXPONENT(\"WATER\",1)"),
                   -h * std::pow(1e-35, 0.5) * std::log(1e-35) * std::pow(1e-35, 1.5));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PowerLawBadInput, AConcentrationExactlyAtTheFloorKeepsItsSlope) {
  Build({{"CBASIS(1)", "Molarity"}});
  s->Set({{"CONCA(\"WATER\",1)", 1e-35}, {"EXPONENT(\"WATER\",1)", 1.0},
          {"CONCA(\"METHANOL\",1)", 2.0}, {"EXPONENT(\"METHANOL\",1)", 1.0}});
  Evaluate();
  const double tabs = 80.0 + 273.15;
  const double h = 3600.0 * 2.0 * 1e-3 * std::pow(tabs, 0.5) *
                   std::exp(-1e6 * 0.01 / (8.31433 * tabs));
  EXPECT_DOUBLE_EQ(Entry("ZQ_Eqn10", "M.CONCA(\"WATER\",1)"), -h * 2.0);
}

TEST_F(PowerLawBadInput, ExponentsAtTheToleranceTakeTheOffsetBranch) {
  Build({{"CBASIS(1)", "Molarity"}});
  s->Set({{"EXPONENT(\"WATER\",1)", 1e-9}, {"EXPONENT(\"METHANOL\",1)", 1.1e-9}});
  Evaluate();
  // Water: RTOL itself (the test is strict), the second branch; methanol
  // just above it, the first.
  EXPECT_DOUBLE_EQ(res[2], 24.5 - (24.0 + 1e-9));
  EXPECT_DOUBLE_EQ(res[3], 15.5 - 16.0);
  EXPECT_EQ(Entries("ZQ_Eqn8", 0).size(), 3u);
  EXPECT_EQ(Entry("ZQ_Eqn8", "M.RTOL"), -1.0);
  EXPECT_EQ(Entry("ZQ_Eqn7", "M.CONC(\"WATER\",1)"), 0.0);  // inactive branch
  EXPECT_EQ(Entry("ZQ_Eqn7", "M.CONC(\"METHANOL\",1)", 1), -1.0);
}

TEST_F(PowerLawBadInput, ANegativeAbsoluteTemperatureWritesThePowerRuleMessage) {
  Build({{"CBASIS(1)", "Molarity"}});
  kinetics_test::MessageLog messages;
  s->Set({{"T", -300.0}});
  auto [r, j] = Evaluate();
  EXPECT_EQ(j, prepared.nonZeros);  // the Jacobian returns normally
  EXPECT_EQ(Entry("ZQ_Eqn10", "M.TEMP_EXP(1)"), 0.0);
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_EQ(messages.texts.front(), kinetics_test::kPowerNegative);
  EXPECT_EQ(messages.statuses.front(), 0);
  (void)r;
}

TEST_F(PowerLawBadInput, WaterOnTheMolalityBasisHasTwoEntriesThatCancel) {
  Build({{"CBASIS(1)", "Molality"}});
  Evaluate();
  const auto e = Entries("ZQ_Eqn4", 0);  // the water component's own row
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[1].first, "M.Z(\"WATER\",1)");
  EXPECT_EQ(e[3].first, "M.Z(\"WATER\",1)");
  EXPECT_DOUBLE_EQ(e[1].second, -1000.0 / (0.6 * 18.0));
  EXPECT_DOUBLE_EQ(e[3].second, 1000.0 / (0.6 * 18.0));
  // 1000 · Z(c) / (Z(w) · MWS(w)) for methanol.
  EXPECT_DOUBLE_EQ(res[1], 16.0 - 0.4 * 1000.0 / (0.6 * 18.0));
}

// A zero molar weight or water amount under a basis that divides by it:
// the evaluation stops with a message naming it, nothing is divided.
TEST_F(PowerLawBadInput, ZeroDivisorsOfTheConcentrationBasesStopWithAMessage) {
  struct Bad {
    const char* basis;
    Values values;
    const char* named;
  };
  const Bad kBad[] = {
      {"Mass fraction", {{"MW(1)", 0.0}}, "MW(1) is zero"},
      {"Molality", {{"Z(\"WATER\",1)", 0.0}}, "Z(\"WATER\",1) * MWS(\"WATER\") is zero"},
      {"Molality", {{"MWS(\"WATER\")", 0.0}}, "Z(\"WATER\",1) * MWS(\"WATER\") is zero"},
  };
  for (const Bad& b : kBad) {
    Build({{"CBASIS(1)", b.basis}});
    s->Set(b.values);
    kinetics_test::MessageLog messages;
    auto [r, j] = Evaluate();
    EXPECT_LT(r, 0) << b.basis;
    EXPECT_LT(j, 0) << b.basis;
    ASSERT_EQ(messages.texts.size(), 2u) << b.basis;
    EXPECT_NE(messages.texts[0].find(b.named), std::string::npos) << messages.texts[0];
    EXPECT_LT(messages.statuses[0], 0);
    for (double x : res) EXPECT_FALSE(std::isinf(x)) << b.basis;
    // Another group is still evaluated.
    const int g2 = static_cast<ZQ_POWERLAW&>(*s->model).m_firstGroup + 2;
    EXPECT_EQ(s->model->Residuals(res.data(), g2, 0), prepared.equations);
  }
  // A solve stops with the failure rather than a non-finite step.
  Build({{"CBASIS(1)", "Mass fraction"}});
  s->Fix({{"MW(1)", 0.0}});
  zek::SolveResult result = zek::SolveSteadyState(s->fs);
  EXPECT_FALSE(result.ok);
}

}  // namespace
