// Packing flooding: conformance under each method and option, the
// equations each choice registers, the trees and the procedure statement
// the host receives, the assignments of the water composition, bad input,
// and solves of the model alone against the correlations worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundary/exports.h"
#include "boundary/options_proxy.h"
#include "models/correlations/pack_flood.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/support/flood_test_support.h"

namespace {

// Forces an option text past its valid list once the build is done, as a
// holder of another library with a wider list could hand it down.
template <auto Member>
auto force(const char* text) {
  return [text](zek::Flowsheet&, ZQ_ModelType& m, bool built) {
    if (built) (static_cast<ZQ_PACK_FLOOD&>(m).*Member).m_value = text;
  };
}

VR_CONFORMANCE(PACK_FLOOD_eckert, {.type = "PACK_FLOOD", .values = {PACK_POINT}});
VR_CONFORMANCE(PACK_FLOOD_eckert_water_density,
               {.type = "PACK_FLOOD",
                .components = "WATER\"NITROGEN\"",
                .options = {{"CALC_RHOM_H2O", KRValue("Yes")}},
                .values = {PACK_POINT}});
// Every cap of the Eckert branch and of the common equations in force.
VR_CONFORMANCE(PACK_FLOOD_eckert_capped,
               {.type = "PACK_FLOOD",
                .values = {PACK_POINT, {"Y", 80.0}, {"Y_FLOOD", 2.5e30}, {"G_FLOOD2", 1e10},
                           {"G_FLOOD", 1e7}, {"VEL_FLOOD", 1e7}}});
VR_CONFORMANCE(PACK_FLOOD_kister_gill_vn,
               {.type = "PACK_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Gill")}},
                .values = {PACK_POINT}});
VR_CONFORMANCE(PACK_FLOOD_kister_gill_leva,
               {.type = "PACK_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Gill")},
                            {"PRESSFLOW", KRValue("Leva")}},
                .values = {PACK_POINT}});
VR_CONFORMANCE(PACK_FLOOD_kister_gill_leva_slow,
               {.type = "PACK_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Gill")},
                            {"PRESSFLOW", KRValue("Leva")}},
                .values = {PACK_POINT, {"UGFLOOD", 4e-6}}});
VR_CONFORMANCE(PACK_FLOOD_kister_gill_other_pressflow,
               {.type = "PACK_FLOOD",
                .options = {{"FLOOD_CALC_METH", KRValue("Kister-Gill")}},
                .values = {PACK_POINT},
                .prepare = force<&ZQ_PACK_FLOOD::PRESSFLOW>("Ergun")});
VR_CONFORMANCE(PACK_FLOOD_other_method,
               {.type = "PACK_FLOOD",
                .values = {PACK_POINT},
                .prepare = force<&ZQ_PACK_FLOOD::FLOOD_CALC_METH>("Leva")});

// The stage data as a holder supplies it.
std::vector<std::pair<std::string, double>> HolderInputs(const flood_test::PackData& d) {
  return {{"T", d.T},           {"P", d.P},         {"FL", d.FL},
          {"FV_IN", d.FV_IN},   {"RHOL", d.RHOL},   {"RHOV_IN", d.RHOV_IN},
          {"MWL", d.MWL},       {"MWV_IN", d.MWV_IN}, {"VISCL", d.VISCL},
          {"PACK_FAC", d.PACK_FAC}, {"ACTIVE_AREA", d.ACTIVE_AREA}, {"HT", d.HT},
          {"C0", d.C0},         {"SYS_FOAM_FAC", d.SYS_FOAM_FAC}};
}

class PackFloodTest : public flood_test::ModelAlone<ZQ_PACK_FLOOD> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs.SetComponents("Default", "WATER\"NITROGEN\"")) << fs.Error();
    ASSERT_NE(fs.AddModel("PACK_FLOOD", "M"), nullptr) << fs.Error();
  }
  void set(const char* path, const char* text) {
    ASSERT_TRUE(fs.SetValue(std::string("M.") + path, KRValue(text))) << fs.Error();
  }
  void build() { ASSERT_TRUE(fs.Build().ok); }
  void fixInputs(const flood_test::PackData& d) { flood_test::FixInputs(fs, HolderInputs(d)); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : model().EquationRecord().equations) out.push_back(e.name);
    return out;
  }
};

TEST_F(PackFloodTest, AssignsItsConstantsAndKeepsTheOptionsDefaults) {
  build();
  ZQ_PACK_FLOOD& m = model();
  auto global = [&](const char* name) {
    return dynamic_cast<ZQ_REALPARAMETER*>(fs.Find(std::string("M.") + name))->v();
  };
  EXPECT_DOUBLE_EQ(global("EPS"), 1e-5);
  EXPECT_DOUBLE_EQ(global("UCF1"), 3600.0);
  EXPECT_DOUBLE_EQ(global("UCF7"), 9.80665);
  EXPECT_STREQ(dynamic_cast<ZQ_STRINGPARAMETER*>(fs.Find("M.WATERID"))->v(), "Water");
  EXPECT_STREQ(m.FLOOD_CALC_METH.v(), "Eckert");
  EXPECT_STREQ(m.PRESSFLOW.v(), "VN");
  EXPECT_STREQ(m.CALC_RHOM_H2O.v(), "No");
  EXPECT_DOUBLE_EQ(m.SYS_FOAM_FAC.v(), 1.0);
  // Water and the liquid alike at the start: the flood line's divisor is not 0.
  EXPECT_DOUBLE_EQ(m.PHI.v(), 1.0);
  struct Fixed {
    ZQ_REALVARIABLE* x;
    double value;
  } fixed[] = {{&m.C1, -3.897876},    {&m.C2, -1.082719},    {&m.C3, -0.08062004},
               {&m.C4, 0.007572277},  {&m.C5, -0.004894856}, {&m.C6, -0.001011905},
               {&m.XUB, -4.60517},    {&m.XLB, 2.302585},    {&m.IN_TO_M, 0.0254},
               {&m.FT_TO_M, 0.3048},  {&m.C2LEVA, 0.75}};
  for (const auto& f : fixed) {
    EXPECT_EQ(f.x->Spec(), ZQ_Fixed) << f.x->PathName();
    EXPECT_DOUBLE_EQ(f.x->v(), f.value) << f.x->PathName();
  }
  EXPECT_EQ(m.C0.Spec(), ZQ_Free);
  EXPECT_DOUBLE_EQ(m.G_FLOOD.m_lower, 0.0);
  EXPECT_DOUBLE_EQ(m.G_FLOOD2.m_lower, 0.0);
  for (const char* c : {"WATER", "N2"}) EXPECT_EQ(m.Z_H2O(c).Spec(), ZQ_Fixed) << c;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model PACK_FLOOD\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("MODEL PACK_FLOOD\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("PACK_FLOOD"));
  // The option type of PRESSFLOW is this library's own.
  ZQ_PRESSFLOWPARAM option;
  EXPECT_STREQ(option.v(), "VN");
  EXPECT_TRUE(option.IsValidValue("leva"));
  EXPECT_FALSE(option.IsValidValue("Ergun"));
}

// Which equations each choice registers, by name, with their groups and
// non-zero counts.
TEST_F(PackFloodTest, OptionsChooseTheEquationsOfBlockFive) {
  struct Case {
    const char* method;
    const char* water;
    const char* pressflow;  // null: the type's default
    std::vector<int> numbers;
    int nonZeros;
  } cases[] = {
      {"Eckert", "No", nullptr, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26}, 72},
      {"ECKERT", "Yes", "Leva", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26}, 76},
      {"Kister-Gill", "No", "VN", {1, 2, 3, 4, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26}, 58},
      {"kister-gill", "Yes", "Leva", {1, 2, 3, 4, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26}, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.water + " " + (c.pressflow ? c.pressflow : ""));
    set("FLOOD_CALC_METH", c.method);
    set("CALC_RHOM_H2O", c.water);
    set("PRESSFLOW", c.pressflow ? c.pressflow : "VN");
    build();
    prepare();
    std::vector<std::string> want;
    for (int n : c.numbers)
      want.push_back("ZQ_Eqn" + std::to_string(n) + (n == 5 ? "[1]" : ""));
    EXPECT_EQ(names(), want);
    EXPECT_EQ(prepared.setupEquations, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(prepared.nonZeros, c.nonZeros);
    EXPECT_EQ(prepared.setupNonZeros, c.nonZeros);
    const auto& eqs = model().EquationRecord().equations;
    for (size_t k = 0; k < eqs.size(); ++k) {
      const int n = c.numbers[k];
      const int block = n <= 4 ? n : n <= 20 ? 5 : n - 15;
      EXPECT_EQ(eqs[k].group, model().m_firstGroup + block) << eqs[k].name;
    }
  }
}

// Values outside the valid lists: the host refuses them; forced past the
// list, "Leva" as the method leaves block 5 empty and an unknown PRESSFLOW
// under Kister-Gill leaves out equations 17 to 19.
TEST_F(PackFloodTest, ValuesOutsideTheListsAreRefusedOrSelectNothing) {
  EXPECT_FALSE(fs.SetValue("M.FLOOD_CALC_METH", KRValue("Leva")));
  EXPECT_FALSE(fs.SetValue("M.PRESSFLOW", KRValue("Ergun")));
  build();
  EXPECT_STREQ(model().FLOOD_CALC_METH.v(), "Eckert");
  model().FLOOD_CALC_METH.m_value = "Leva";
  prepare();
  EXPECT_EQ(names(), (std::vector<std::string>{"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn4",
                                               "ZQ_Eqn21", "ZQ_Eqn22", "ZQ_Eqn23", "ZQ_Eqn24",
                                               "ZQ_Eqn25", "ZQ_Eqn26"}));
  EXPECT_EQ(prepared.nonZeros, 36);
  // The empty block's group is asked for: nothing is written.
  std::vector<double> res(11, -99.0), jac(37, -99.0);
  EXPECT_EQ(model().Residuals(res.data(), model().m_firstGroup + 5, 0), 10);
  EXPECT_EQ(model().Jacobian(jac.data(), model().m_firstGroup + 5, 0), 36);
  EXPECT_EQ(res, std::vector<double>(11, -99.0));
  EXPECT_EQ(jac, std::vector<double>(37, -99.0));

  model().FLOOD_CALC_METH.m_value = "Kister-Gill";
  model().PRESSFLOW.m_value = "Ergun";
  prepare();
  EXPECT_EQ(prepared.equations, 14);
  std::vector<std::string> got = names();
  EXPECT_EQ(std::vector<std::string>(got.begin() + 4, got.begin() + 8),
            (std::vector<std::string>{"ZQ_Eqn14", "ZQ_Eqn15", "ZQ_Eqn16", "ZQ_Eqn20"}));
}

// Trees of representative equations as the host receives them, and the
// procedure statement of the water density.
TEST_F(PackFloodTest, HostReceivesTheTreesAndTheProcedureStatement) {
  struct Case {
    const char* method;
    const char* pressflow;
    const char* name;
    const char* tokens;
  } cases[] = {
      {"Eckert", "VN", "ZQ_Eqn6", "[19] -1000.0 RHOM_H2O"},
      {"Eckert", "VN", "ZQ_Eqn8",
       "[20] FLOW_PARAM [21] [22] FML [98] 1e-7 FMV_IN [24] [22] RHOMV_IN RHOML 0.5"},
      {"Eckert", "VN", "ZQ_Eqn10",
       "[20] Y [19] C1 [21] X [19] C2 [21] X [19] C3 [21] X [19] C4 [21] X [19] C5 [21] X C6"},
      {"Eckert", "VN", "ZQ_Eqn11", "[20] Y_FLOOD [36] [99] 70 (int) Y"},
      {"Eckert", "VN", "ZQ_Eqn12",
       "[20] G_FLOOD2 [99] 1e10 [22] [21] [21] Y_FLOOD RHOMV_IN [21] RHOML UCF7 [21] [21] "
       "PACK_FAC PHI [24] VISCL 0.2"},
      {"Kister-Gill", "VN", "ZQ_Eqn14", "[19] -1000.0 RHOM_H2O"},
      {"Kister-Gill", "VN", "ZQ_Eqn16",
       "[20] [22] P_DROP_FLOOD HT [22] [21] 1e-5 [21] [21] P_DROP_FLOOD_IN_H2O_PER_FT IN_TO_M "
       "[21] UCF7 RHOM_H2O FT_TO_M"},
      {"Kister-Gill", "VN", "ZQ_Eqn17",
       "[20] [21] P_DROP_FLOOD RHOV_IN [21] [21] FV_IN_FLOOD [19] FV_IN_FLOOD EPS C0"},
      {"Kister-Gill", "Leva", "ZQ_Eqn18",
       "[20] [22] [21] 401.86465198521137 P_DROP_FLOOD [21] 3.280839895013123 HT [21] "
       "0.6719691166759927 [21] [21] C2LEVA RHOMV_IN [21] UGFLOOD [98] UGFLOOD 1e-5"},
      {"Kister-Gill", "Leva", "ZQ_Eqn19",
       "[20] [21] 3600 (int) [21] [21] UGFLOOD RHOV_IN ACTIVE_AREA FV_IN_FLOOD"},
      {"Kister-Gill", "Leva", "ZQ_Eqn20",
       "[20] [21] FV_IN_FLOOD MWV_IN [21] [21] G_FLOOD ACTIVE_AREA UCF1"},
      {"Kister-Gill", "Leva", "ZQ_Eqn25",
       "[20] CS_FLOOD [99] 1e5 [21] VEL_FLOOD [24] [22] RHOMV_IN [20] RHOML RHOMV_IN 0.5"},
      {"Kister-Gill", "Leva", "ZQ_Eqn26", "[20] FLOOD_FAC [22] G [21] G_FLOOD SYS_FOAM_FAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set("FLOOD_CALC_METH", c.method);
    set("PRESSFLOW", c.pressflow);
    build();
    expectTree(c.name, c.tokens, {"EPS", "UCF1", "UCF7"});
  }

  // The water density: one procedure equation in block 5 under the
  // statement's identifier, RHOM_H2O first, then T, P and the composition
  // in the list's order.
  set("FLOOD_CALC_METH", "Eckert");
  set("CALC_RHOM_H2O", "Yes");
  build();
  prepare();
  const ZQ_EquationRecord& rec = model().EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 1u);
  EXPECT_EQ(rec.procCalls[0].eqnId, 336423040);
  EXPECT_EQ(rec.procCalls[0].group, model().m_firstGroup + 5);
  EXPECT_EQ(rec.procCalls[0].equationCount, 1);
  const auto& eq = rec.equations[4];
  EXPECT_EQ(eq.name, "ZQ_Eqn5[1]");
  EXPECT_TRUE(eq.procedure);
  std::vector<std::string> vars;
  for (int k = 0; k < eq.nonZeroCount; ++k)
    vars.push_back(rec.nonZeros[static_cast<size_t>(eq.firstNonZero + k)].var->PathName());
  EXPECT_EQ(vars, (std::vector<std::string>{"M.RHOM_H2O", "M.T", "M.P", "M.Z_H2O(\"WATER\")",
                                             "M.Z_H2O(\"N2\")"}));
}

// Pure water for the density procedure: the element WATERID names is 1,
// the others 0, all fixed; under Kister-Gill they stay fixed without
// values from the model, and the density is 1000.
TEST_F(PackFloodTest, WaterCompositionFollowsWaterId) {
  ASSERT_TRUE(fs.SetComponents("Default", "NITROGEN\"WATER\"METHANOL\"")) << fs.Error();
  set("CALC_RHOM_H2O", "Yes");
  build();
  ZQ_PACK_FLOOD& m = model();
  EXPECT_EQ(m.Z_H2O("N2").v(), 0.0);
  EXPECT_EQ(m.Z_H2O("WATER").v(), 1.0);
  EXPECT_EQ(m.Z_H2O("METHANOL").v(), 0.0);
  for (const char* c : {"N2", "WATER", "METHANOL"}) EXPECT_EQ(m.Z_H2O(c).Spec(), ZQ_Fixed);
  prepare();
  const ZQ_EquationRecord& rec = m.EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 1u);

  // A WATERID that names no component: the missing element is not
  // assigned; the build and the set-up go through.
  ASSERT_TRUE(fs.SetValue("WATERID", KRValue("Seawater"))) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  EXPECT_STREQ((*m.WATERID).v(), "Seawater");
  for (const char* c : {"N2", "WATER", "METHANOL"}) EXPECT_EQ(m.Z_H2O(c).Spec(), ZQ_Fixed);
  prepare();
  EXPECT_EQ(m.EquationRecord().procCalls.size(), 1u);

  zek::Flowsheet other;
  ASSERT_TRUE(other.SetComponents("Default", "NITROGEN\"WATER\""));
  ASSERT_NE(other.AddModel("PACK_FLOOD", "K"), nullptr);
  ASSERT_TRUE(other.SetValue("K.FLOOD_CALC_METH", KRValue("Kister-Gill")));
  ASSERT_TRUE(other.SetValue("K.CALC_RHOM_H2O", KRValue("Yes")));
  ASSERT_TRUE(other.Build().ok);
  auto& k = *static_cast<ZQ_PACK_FLOOD*>(other.Model("K"));
  const double start = k.Z_H2O("WATER").v();
  EXPECT_EQ(k.Z_H2O("WATER").Spec(), ZQ_Fixed);
  EXPECT_EQ(k.Z_H2O("N2").v(), start);  // the type's value, not 0
  std::string error;
  zek::PreparedObject p;
  ASSERT_TRUE(zek::PrepareObject(k, p, error)) << error;
  EXPECT_TRUE(k.EquationRecord().procCalls.empty());
  EXPECT_EQ(k.EquationRecord().equations[4].name, "ZQ_Eqn14");
}

// Switching the water density on after a first build: the rebuild gives
// the fixed water composition its values (a kept start would leave the
// type's value and the density of some mixture instead of water's).
TEST_F(PackFloodTest, WaterCompositionIsAssignedWhenSwitchedOnLater) {
  ASSERT_TRUE(fs.SetComponents("Default", "NITROGEN\"WATER\"")) << fs.Error();
  set("CALC_RHOM_H2O", "No");
  build();
  set("CALC_RHOM_H2O", "Yes");
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  ZQ_PACK_FLOOD& m = model();
  EXPECT_EQ(m.Z_H2O("N2").v(), 0.0);
  EXPECT_EQ(m.Z_H2O("WATER").v(), 1.0);
}

// The correlation's guards at their edges, and unguarded divisions giving
// non-finite residuals that the solver names.
TEST_F(PackFloodTest, GuardsHoldAndUnguardedDivisionsAreNamed) {
  build();
  prepare();
  load({PACK_POINT});
  // A zero vapour mass flow gives a finite flow parameter; a zero flow
  // parameter gives X = ln(1e-30); Y above 70 gives exp(70).
  load({{"FMV_IN", 0.0}, {"FLOW_PARAM", 0.0}, {"X", std::log(1e-30)}, {"Y", 75.0},
        {"Y_FLOOD", std::exp(70.0)}});
  std::vector<double> res(18, -99.0);
  ASSERT_EQ(model().Residuals(res.data(), 0, 0), 18);
  // Order: 1-4, 6, 7, 8, 9, 10, 11, ...
  EXPECT_TRUE(std::isfinite(res[6]));
  EXPECT_EQ(res[7], 0.0);
  EXPECT_EQ(res[9], 0.0);
  // A squared flux above 1e10 is held there.
  load({{"G_FLOOD2", 1e10}, {"G_FLOOD", 1e5}});
  model().Residuals(res.data(), 0, 0);
  EXPECT_EQ(res[10], 0.0);
  EXPECT_EQ(res[11], 0.0);
  // RHOML equal to RHOMV_IN: ZQ_Eqn23 and 25 divide by zero.
  load({{"RHOML", 1.5}});
  model().Residuals(res.data(), 0, 0);
  EXPECT_FALSE(std::isfinite(res[14]));

  // Solved alone with a vapour density equal to the liquid's.
  flood_test::PackData d;
  d.RHOV_IN = d.RHOL * d.MWL / d.MWV_IN;
  fixInputs(d);
  expectSolveStopsAt("ZQ_Eqn2");
}

// The entries the guards pin down at their edges; no power-rule message
// arises from a zero base.
TEST_F(PackFloodTest, JacobianAtTheGuards) {
  flood_test::MessageLog sink;
  DLLInitializationData init{1, &sink, nullptr, nullptr};
  ASSERT_EQ(VRInitialize(&init), 1);
  build();
  prepare();
  load({PACK_POINT});
  auto jacobian = [&] {
    std::vector<double> jac(73, -99.0);
    EXPECT_EQ(model().Jacobian(jac.data(), 0, 0), 72);
    EXPECT_EQ(jac[72], -99.0);
    return jac;
  };
  // Entries: blocks 1-4 0..11, Eqn6 12, Eqn7 13..15, Eqn8 16..20, Eqn9
  // 21..22, Eqn10 23..34, Eqn11 35..36, Eqn12 37..44.
  load({{"FMV_IN", 1e-7}});
  std::vector<double> jac = jacobian();
  const double s = std::sqrt(1.5 / 720.0);
  EXPECT_NEAR(jac[18], 15000.0 * s / 1e-14, 1e-6 * 15000.0 * s / 1e-14);
  load({{"FMV_IN", 5e-8}, {"FLOW_PARAM", 1e-31}, {"Y", 75.0}});
  jac = jacobian();
  EXPECT_EQ(jac[18], 0.0);
  EXPECT_EQ(jac[21], 0.0);
  EXPECT_EQ(jac[36], 0.0);
  load({{"Y", 70.0}});
  EXPECT_DOUBLE_EQ(jacobian()[36], -std::exp(70.0));
  load({{"Y_FLOOD", 1e12}});
  jac = jacobian();
  EXPECT_EQ(jac[37], 1.0);
  for (int k = 38; k <= 44; ++k) EXPECT_EQ(jac[static_cast<size_t>(k)], 0.0) << k;
  load({PACK_POINT});
  load({{"RHOMV_IN", 0.0}});
  jac = jacobian();
  EXPECT_EQ(jac[19], 0.0);
  EXPECT_EQ(jac[20], 0.0);
  EXPECT_TRUE(sink.texts.empty());

  // Leva's second velocity below its floor: its entry is 0 and the first
  // uses 1e-5.  Entries: Eqn14 12, Eqn15 13..15, Eqn16 16..22, Eqn18 23..28.
  set("FLOOD_CALC_METH", "Kister-Gill");
  set("PRESSFLOW", "Leva");
  build();
  prepare();
  load({PACK_POINT});
  load({{"UGFLOOD", 4e-6}});
  std::vector<double> leva(62, -99.0);
  EXPECT_EQ(model().Jacobian(leva.data(), 0, 0), 62);
  EXPECT_EQ(leva[28], 0.0);
  EXPECT_DOUBLE_EQ(leva[27], -0.6719691166759927 * 0.75 * 1.5 * 1e-5);
}

// The model alone, the holder's inputs fixed: each method's flooding
// factor against the correlation worked by hand.
TEST_F(PackFloodTest, SolvedAloneGivesEachCorrelationsFloodingFactor) {
  struct Case {
    const char* method;
    const char* water;
    const char* pressflow;
    flood_test::PackMethod formula;
    int equations;
  } cases[] = {
      {"Eckert", "No", "VN", flood_test::PackMethod::EckertFixedWater, 18},
      {"Eckert", "Yes", "VN", flood_test::PackMethod::EckertWaterDensity, 18},
      {"Kister-Gill", "No", "VN", flood_test::PackMethod::KisterGillVN, 15},
      {"Kister-Gill", "No", "Leva", flood_test::PackMethod::KisterGillLeva, 16},
  };
  flood_test::PackData d;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.water + " " + c.pressflow);
    // (The solver stops at a scaled residual, hence the relative 1e-7 below.)
    // A flowsheet of its own for each: assignments reach the values of
    // variables only when they are made.
    zek::Flowsheet one;
    ASSERT_TRUE(one.SetComponents("Default", "WATER\"NITROGEN\""));
    auto* m = static_cast<ZQ_PACK_FLOOD*>(one.AddModel("PACK_FLOOD", "M"));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(one.SetValue("M.FLOOD_CALC_METH", KRValue(c.method)));
    ASSERT_TRUE(one.SetValue("M.CALC_RHOM_H2O", KRValue(c.water)));
    ASSERT_TRUE(one.SetValue("M.PRESSFLOW", KRValue(c.pressflow)));
    ASSERT_TRUE(one.Build().ok);
    for (const auto& [name, value] : std::vector<std::pair<std::string, double>>{PACK_POINT})
      dynamic_cast<ZQ_VarParam*>(one.Find("M." + name))->SetValue(value);  // starting guess
    ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(one, HolderInputs(d)));
    zek::SolveResult r = zek::SolveSteadyState(one);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, c.equations);
    double water = 1000.0;
    if (c.formula == flood_test::PackMethod::EckertWaterDensity) {
      const ferrant::PropertyPackage package(
          {ferrant::FindComponent("WATER"), ferrant::FindComponent("NITROGEN")});
      const std::vector<double> x = {1.0, 0.0};
      water = package.LiquidMassDensity(d.T, x).v;
      EXPECT_NEAR(m->RHOM_H2O.v(), water, 1e-9 * water);
      EXPECT_LT(water, 1000.0);
    }
    const flood_test::PackResult want = flood_test::PackFlooding(d, c.formula, water);
    EXPECT_NEAR(m->G.v(), want.G, 1e-12 * want.G);
    EXPECT_NEAR(m->G_FLOOD.v(), want.G_FLOOD, 1e-7 * want.G_FLOOD);
    EXPECT_NEAR(m->FLOOD_FAC.v(), want.FLOOD_FAC, 1e-7 * want.FLOOD_FAC);
    EXPECT_GT(want.FLOOD_FAC, 0.2);
    EXPECT_LT(want.FLOOD_FAC, 2.0);
  }
}

}  // namespace
