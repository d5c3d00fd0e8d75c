// Tray flooding: conformance under each method, the names, groups and
// trees the host receives, the residuals at the correlation's known
// point, the power rule's messages, and a solve of the model alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundary/exports.h"
#include "boundary/options_proxy.h"
#include "models/correlations/tray_flood.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/flood_test_support.h"

namespace {

VR_CONFORMANCE(TRAY_FLOOD_fair, {.type = "TRAY_FLOOD", .values = {TRAY_POINT}});
// Fair with both clips in force: AUX3 held at 0.001, the hole-area
// correction at 1.
VR_CONFORMANCE(TRAY_FLOOD_fair_clipped,
               {.type = "TRAY_FLOOD",
                .values = {TRAY_POINT, {"AUX1", 0.0002}, {"HOLE_AREA", 1.5}}});
VR_CONFORMANCE(TRAY_FLOOD_transition_height,
               {.type = "TRAY_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Haas")}},
                .values = {TRAY_POINT}});
// A liquid load below the floor of its negative power.
VR_CONFORMANCE(TRAY_FLOOD_transition_height_low_load,
               {.type = "TRAY_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Haas")}},
                .values = {TRAY_POINT, {"Q_L", 1e-6}}});

// What a holder fixes: the tray's geometry and the two streams.
flood_test::Inputs HolderInputs(const flood_test::TrayData& d) {
  return {{"HT", d.HT},           {"L_WEIR", d.L_WEIR},       {"SURFL", d.SURFL},
          {"HOLE_DIA", d.HOLE_DIA}, {"HOLE_AREA", d.HOLE_AREA}, {"ACTIVE_AREA", d.ACTIVE_AREA},
          {"MWV_IN", d.MWV_IN},   {"FV_IN", d.FV_IN},         {"MWL", d.MWL},
          {"FL", d.FL},           {"RHOV_IN", d.RHOV_IN},     {"RHOL", d.RHOL},
          {"SYS_FOAM_FAC", d.SYS_FOAM_FAC}};
}

// Builds one model in a flowsheet and prepares its equations.
class TrayFloodTest : public flood_test::ModelAlone<ZQ_TRAY_FLOOD> {
 protected:
  void SetUp() override { ASSERT_NE(fs.AddModel("TRAY_FLOOD", "M"), nullptr) << fs.Error(); }
  void build(const char* method = nullptr) {
    if (method) {
      ASSERT_TRUE(fs.SetValue("M.FLOOD_CALC_METH", KRValue(method))) << fs.Error();
    }
    ASSERT_TRUE(fs.Build().ok);
  }
  std::vector<double> residuals() {
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model().Residuals(res.data(), 0, 0), prepared.equations);
    return res;
  }
  std::vector<double> jacobian() {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), -99.0);
    EXPECT_EQ(model().Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    return jac;
  }
};

TEST_F(TrayFloodTest, AssignsItsConstantsAndLeavesTheMethodToItsType) {
  build();
  ZQ_TRAY_FLOOD& m = model();
  EXPECT_STREQ(m.FLOOD_CALC_METH.v(), "Fair");
  EXPECT_DOUBLE_EQ(dynamic_cast<ZQ_REALPARAMETER*>(fs.Find("M.PI"))->v(), 3.141593);
  EXPECT_DOUBLE_EQ(dynamic_cast<ZQ_REALPARAMETER*>(fs.Find("M.UCF1"))->v(), 3600.0);
  EXPECT_DOUBLE_EQ(m.SYS_FOAM_FAC.v(), 1.0);
  EXPECT_EQ(m.SYS_FOAM_FAC.Spec(), ZQ_Free);
  struct Fixed {
    ZQ_REALVARIABLE* x;
    double value;
  } fixed[] = {{&m.C1, -0.00667},         {&m.C2, 0.0192},
               {&m.C3, -0.434},           {&m.C4, 1.466},
               {&m.M_TO_IN, 39.37008},    {&m.IN_TO_M, 0.0254},
               {&m.N_TO_MN, 1000.0},      {&m.KG_PER_CUM_TO_LB_PER_CUFT, 0.062427962},
               {&m.FT_TO_M, 0.3048},      {&m.M3_PER_S_TO_GPM, 15850.32324}};
  for (const auto& f : fixed) {
    EXPECT_EQ(f.x->Spec(), ZQ_Fixed) << f.x->PathName();
    EXPECT_DOUBLE_EQ(f.x->v(), f.value) << f.x->PathName();
  }
  EXPECT_EQ(m.FLOOD_FAC.Spec(), ZQ_Free);
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model TRAY_FLOOD\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model tray_flood\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("TRAY_FLOOD"));
}

// Equation names, groups and counts of each method; "Fair" in any case.
TEST_F(TrayFloodTest, MethodChoosesTheEquationsOfBlockFive) {
  struct Case {
    const char* method;
    std::vector<int> numbers;
    int nonZeros;
  } cases[] = {
      {"Fair", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24}, 52},
      {"fAIR", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24}, 52},
      {"Kister-Haas", {1, 2, 3, 4, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 73},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    build(c.method);
    prepare();
    EXPECT_EQ(prepared.setupEquations, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(prepared.equations, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(prepared.nonZeros, c.nonZeros);
    EXPECT_EQ(model().m_nzCount, c.nonZeros);
    EXPECT_EQ(model().m_eqnCount, static_cast<int>(c.numbers.size()));
    const auto& eqs = model().EquationRecord().equations;
    ASSERT_EQ(eqs.size(), c.numbers.size());
    for (size_t k = 0; k < eqs.size(); ++k) {
      const int n = c.numbers[k];
      EXPECT_EQ(eqs[k].name, "ZQ_Eqn" + std::to_string(n));
      const int block = n <= 4 ? n : n <= 21 ? 5 : n - 16;
      EXPECT_EQ(eqs[k].group, model().m_firstGroup + block) << eqs[k].name;
    }
  }
}

// The trees of representative equations, token for token as the host
// receives them.
TEST_F(TrayFloodTest, HostReceivesTheTreesOfTheCorrelation) {
  struct Case {
    const char* method;
    const char* name;
    const char* tokens;
  } cases[] = {
      {"Fair", "ZQ_Eqn1", "[20] FML [21] FL MWL"},
      {"Fair", "ZQ_Eqn5",
       "[20] FLOW_PARAM [21] [22] FML [98] 1e-07 FMV_IN [24] [22] RHOMV_IN RHOML 0.5"},
      {"Fair", "ZQ_Eqn6", "[20] [37] [98] 1e-30 FLOW_PARAM [22] [20] AUX1 C2 C1"},
      {"Fair", "ZQ_Eqn8", "[20] AUX3 [98] 0.001 [21] AUX1 [36] [21] AUX2 HT"},
      {"Fair", "ZQ_Eqn9", "[20] HOLE_AREA_CORR [99] 1.0 [19] 0.5 [22] [21] 5.0 HOLE_AREA ACTIVE_AREA"},
      {"Kister-Haas", "ZQ_Eqn12",
       "[20] Q_L [22] [21] [22] [22] FML UCF1 RHOML M3_PER_S_TO_GPM [21] L_WEIR M_TO_IN"},
      {"Kister-Haas", "ZQ_Eqn15",
       "[20] [21] H_CT_H2O [19] 1 (int) [21] 0.0036 [21] [24] [98] Q_L 1e-05 -0.59 [24] A_F "
       "-1.79 [21] 0.29 [21] [21] IN_TO_M [24] A_F -0.791 [24] [21] HOLE_DIA M_TO_IN 0.833"},
      {"Kister-Haas", "ZQ_Eqn17",
       "[20] H_CT [21] H_CT_H2O [24] [22] 62.2 [21] RHOML KG_PER_CUM_TO_LB_PER_CUFT [21] 0.5 "
       "[20] 1.0 N"},
      {"Kister-Haas", "ZQ_Eqn18",
       "[20] AUX1 [24] [22] [21] [21] HOLE_DIA2 [40] M_TO_IN [21] SURFL N_TO_MN [21] RHOML "
       "KG_PER_CUM_TO_LB_PER_CUFT 0.125"},
      {"Kister-Haas", "ZQ_Eqn23",
       "[20] C_SB [21] [22] QV_IN [21] ACTIVE_AREA UCF1 [24] [22] RHOMV_IN [20] RHOML RHOMV_IN "
       "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.method);
    expectTree(c.name, c.tokens, {"UCF1"});
  }
}

// The Fair residuals vanish at the correlation's own values.
TEST_F(TrayFloodTest, FairResidualsVanishAtTheCorrelationsValues) {
  build();
  prepare();
  load({TRAY_POINT});
  load({{"FLOW_PARAM", 0.1}, {"HT", 0.6}, {"HOLE_AREA", 0.8}, {"ACTIVE_AREA", 10.0},
        {"SURFL", 0.02}, {"SYS_FOAM_FAC", 1.0}});
  const double aux1 = 0.0192 - 0.00667 * std::log(0.1);
  const double aux2 = -0.434 * 0.1 + 1.466;
  const double aux3 = aux1 * std::exp(aux2 * 0.6);
  load({{"AUX1", aux1}, {"AUX2", aux2}, {"AUX3", aux3}, {"HOLE_AREA_CORR", 0.9},
        {"SURFL_CORR", 1.0}, {"C_SB_FLOOD", aux3 * 0.9}});
  EXPECT_NEAR(aux1, 0.0345582, 1e-7);
  EXPECT_NEAR(aux2, 1.4226, 1e-12);
  EXPECT_NEAR(aux3, 0.0811424, 1e-7);
  EXPECT_NEAR(aux3 * 0.9, 0.0730282, 1e-7);
  std::vector<double> res = residuals();
  for (int k = 5; k <= 10; ++k) EXPECT_NEAR(res[static_cast<size_t>(k)], 0.0, 1e-14) << k;

  // A large flow parameter drives AUX1 exp(AUX2 HT) below 0.001: AUX3 is
  // held there.  A hole area of a tenth or more of the active area gives
  // a correction of 1.
  const double big = 0.0192 - 0.00667 * std::log(10.0);
  load({{"FLOW_PARAM", 10.0}, {"AUX1", big}, {"AUX2", -0.434 * 10.0 + 1.466}, {"AUX3", 0.001},
        {"HOLE_AREA", 1.0}, {"HOLE_AREA_CORR", 1.0}});
  EXPECT_NEAR(big * std::exp((-0.434 * 10.0 + 1.466) * 0.6), 0.000685, 1e-6);
  res = residuals();
  EXPECT_EQ(res[7], 0.0);  // ZQ_Eqn8
  EXPECT_EQ(res[8], 0.0);  // ZQ_Eqn9
  load({{"HOLE_AREA", 3.0}});
  EXPECT_EQ(residuals()[8], 0.0);
}

// The entries fixed at the kinks, and the power rule's
// messages where a base is zero or negative.
TEST_F(TrayFloodTest, JacobianAtTheKinksAndThePowerRulesMessages) {
  flood_test::MessageLog sink;
  DLLInitializationData init{1, &sink, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&init), 1);

  build();
  prepare();
  load({TRAY_POINT});
  // Equal operands of the min in ZQ_Eqn9: both sides pass the derivative.
  load({{"HOLE_AREA", 0.5}, {"ACTIVE_AREA", 5.0}});
  std::vector<double> jac = jacobian();
  // Blocks 1 to 4 take 12 entries; ZQ_Eqn5 5, 6 4, 7 4, 8 4: ZQ_Eqn9 from 29.
  EXPECT_DOUBLE_EQ(jac[30], -1.0);
  EXPECT_DOUBLE_EQ(jac[31], 0.1);
  // FMV_IN exactly at the floor of ZQ_Eqn5 passes; below it does not.
  load({{"FMV_IN", 1e-7}});
  jac = jacobian();
  EXPECT_GT(jac[14], 0.0);
  load({{"FMV_IN", 5e-8}});
  jac = jacobian();
  EXPECT_EQ(jac[14], 0.0);
  EXPECT_TRUE(sink.texts.empty());

  // Transition height with a zero hole-area ratio: both A_F entries of
  // ZQ_Eqn15 are 0 and the zero-base message comes twice in one call.
  build("Kister-Haas");
  prepare();
  load({TRAY_POINT});
  load({{"A_F", 0.0}});
  sink.clear();
  jac = jacobian();
  // ZQ_Eqn12 7 entries, 13 3, 14 3: ZQ_Eqn15 from 12 + 13 = 25.
  EXPECT_EQ(jac[27], 0.0);
  EXPECT_EQ(jac[29], 0.0);
  const std::string zero =
      "Calculating analytic derivative: left of 'raise to power of' must not be zero";
  EXPECT_EQ(sink.texts, (std::vector<std::string>{zero, zero}));
  EXPECT_EQ(sink.statuses, (std::vector<int>{0, 0}));

  // A negative liquid density: the N entry of ZQ_Eqn17 is 0 and the
  // negative-base message comes once per call.
  load({{"A_F", 0.08}, {"RHOML", -720.0}});
  sink.clear();
  jac = jacobian();
  jac = jacobian();
  const std::string negative =
      "Calculating analytic derivative: left of 'raise to power of' must not be negative";
  EXPECT_EQ(sink.texts, (std::vector<std::string>{negative, negative}));
  // ZQ_Eqn15 7, 16 4: ZQ_Eqn17 from 36, its N entry the fifth.
  EXPECT_EQ(jac[40], 0.0);
}

// Zero or negative physical inputs: residuals carry the infinity or
// not-a-number of plain arithmetic; a solve refuses the input by name.
TEST_F(TrayFloodTest, BadInputGivesNonFiniteResidualsTheSolverNames) {
  build();
  prepare();
  load({TRAY_POINT});
  load({{"RHOMV_IN", 0.0}});
  std::vector<double> res = residuals();
  EXPECT_TRUE(std::isfinite(res[4]));  // ZQ_Eqn5: the power of 0 is 0
  EXPECT_FALSE(std::isfinite(res[11]));  // ZQ_Eqn22: FMV_IN / 0

  // Alone, with its inputs fixed: a zero vapour molar density.
  flood_test::TrayData d;
  d.RHOV_IN = 0.0;
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(fs, HolderInputs(d)));
  expectRefused("RHOV_IN = 0");
}

// The model alone: the holder's inputs fixed, solved, and the flooding
// factor against the correlation worked by hand.
TEST_F(TrayFloodTest, SolvedAloneGivesTheCorrelationsFloodingFactor) {
  for (const char* method : {"Fair", "Kister-Haas"}) {
    SCOPED_TRACE(method);
    const bool fair = std::string(method) == "Fair";
    flood_test::TrayData d;
    ASSERT_TRUE(fs.SetValue("M.FLOOD_CALC_METH", KRValue(method)));
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(fs, HolderInputs(d)));
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, fair ? 14 : 17);
    const flood_test::TrayResult want = flood_test::TrayFlooding(d, fair);
    EXPECT_NEAR(model().C_SB.v(), want.C_SB, 1e-10 * want.C_SB);
    EXPECT_NEAR(model().C_SB_FLOOD.v(), want.C_SB_FLOOD, 1e-9 * want.C_SB_FLOOD);
    EXPECT_NEAR(model().FLOOD_FAC.v(), want.FLOOD_FAC, 1e-9 * want.FLOOD_FAC);
    if (fair) {
      EXPECT_NEAR(model().FLOW_PARAM.v(), want.FLOW_PARAM, 1e-12);
    }
  }
}

// An option value outside the valid list: the host refuses it and the
// model keeps its method; a text forced past the list selects the
// transition-height equations, like any value other than "Fair".
TEST_F(TrayFloodTest, AMethodOutsideTheListIsRefusedOrFallsToTransitionHeight) {
  EXPECT_FALSE(fs.SetValue("M.FLOOD_CALC_METH", KRValue("Sieve")));
  build();
  EXPECT_STREQ(model().FLOOD_CALC_METH.v(), "Fair");
  model().FLOOD_CALC_METH.m_value = "Sieve";
  prepare();
  EXPECT_EQ(prepared.equations, 17);
  EXPECT_EQ(model().EquationRecord().equations[4].name, "ZQ_Eqn12");
}

}  // namespace
