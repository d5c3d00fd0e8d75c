// The furnace heater: conformance in each configuration that changes its
// equations, its members and defaults, the counts, names and trees the host
// receives, the entries of the set maximum, the procedure statements, hand
// checks of solved cases (adiabatic mix, given temperature, pressure
// driven, free water) and the reports of the configurations that cannot
// be solved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "models/petroleum/furnace.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "procedures/utilities.h"
#include "tests/conformance/conformance.h"
#include "tests/support/flood_test_support.h"
#include "tests/support/raoult_split.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using property_test::Values;

std::string Feed(const char* j, const char* member) {
  return std::string("IN_F.CONNECTION(\"") + j + "\")." + member;
}
std::string Of(const std::string& member, const char* c) { return property_test::Of(member, c); }

// A benzene-toluene point of every quantity, away from the clips of the
// flash and the limits of the two procedures.
Values VapourLiquidPoint() {
  Values v = {{"T", 95.0},        {"P", 1.0},          {"VF", 0.4},       {"LF", 0.6},
              {"HV", 0.05},       {"HL", 0.01},        {"RHOV", 0.033},   {"RHOL", 9.0},
              {"RHO", 0.08},      {"MW", 86.0},        {"MWV", 84.0},     {"MWL", 88.0},
              {"Q", 0.3},         {"QR", 0.3},         {"F", 150.0},      {"PIN", 1.5},
              {"P_DROP", 0.5},    {"P_DROPC", 0.45},   {"C0", 2e-8},      {"OUT_VAP.F", 60.0},
              {"OUT_VAP.H", 0.05}, {"OUT_VAP.V", 30.0}, {"OUT_VAP.FRAC", 0.9}, {"OUT_LIQ.F", 90.0},
              {"OUT_LIQ.H", 0.01}, {"OUT_LIQ.V", 0.11}, {"OUT_LIQ.FRAC", 0.8}};
  const double z[] = {0.5, 0.5}, x[] = {0.4, 0.6}, y[] = {0.6, 0.4};
  const char* names[] = {"BENZENE", "TOLUENE"};
  for (int k = 0; k < 2; ++k) {
    Append(v, {{Of("Z", names[k]), z[k]},
               {Of("X", names[k]), x[k]},
               {Of("Y", names[k]), y[k]},
               {Of("OUT_VAP.Z", names[k]), y[k] + 0.01},
               {Of("OUT_LIQ.Z", names[k]), x[k] - 0.01},
               {Of("PFLASH2(1).Z", names[k]), z[k] + 0.02}});
  }
  Append(v, {{"PFLASH2(1).VFW", 0.4},
             {"PFLASH2(1).RHOL", 9.2},
             {"PFLASH2(1).MWL", 87.0},
             {Of("PFLASH2(1).K", "BENZENE"), 1.5},
             {Of("PFLASH2(1).K", "TOLUENE"), 0.7}});
  return v;
}

// Two feeds f1, f2 at distinct pressures.
Values FeedPoint(const char* c1, const char* c2) {
  return {{Feed("f1", "F"), 100.0},          {Feed("f2", "F"), 50.0},
          {Feed("f1", "H"), -0.02},          {Feed("f2", "H"), 0.04},
          {Feed("f1", "P"), 1.5},            {Feed("f2", "P"), 1.3},
          {Of(Feed("f1", "Z"), c1), 0.6},    {Of(Feed("f1", "Z"), c2), 0.4},
          {Of(Feed("f2", "Z"), c1), 0.3},    {Of(Feed("f2", "Z"), c2), 0.7}};
}

// A water-benzene point with free water.
Values FreeWaterPoint() {
  Values v = {{"T", 60.0},     {"P", 1.0},     {"VF", 0.3},      {"LF1", 0.4},    {"LF2", 0.3},
              {"LF", 0.7},     {"BETA", 0.55}, {"HV", 0.05},     {"HL", 0.01},    {"HL1", 0.02},
              {"HL2", -0.2},   {"RHOV", 0.035}, {"RHOL", 20.0},  {"RHOL1", 11.0}, {"RHOL2", 54.0},
              {"RHO", 0.1},    {"MW", 50.0},   {"MWV", 60.0},    {"MWL", 45.0},   {"MWL1", 78.0},
              {"MWL2", 18.5},  {"Q", 0.3},     {"QR", 0.3},      {"F", 150.0},    {"PIN", 1.5},
              {"P_DROP", 0.5}, {"P_DROPC", 0.45}, {"C0", 2e-8},  {"OUT_VAP.F", 45.0},
              {"OUT_VAP.H", 0.05}, {"OUT_VAP.V", 30.0}, {"OUT_VAP.FRAC", 0.9},
              {"OUT_LIQ.F", 105.0}, {"OUT_LIQ.H", 0.01}, {"OUT_LIQ.V", 0.05},
              {"OUT_LIQ.FRAC", 0.8}, {"PFLASH2W(1).VFW", 0.3}, {"PFLASH2W(1).LFW", 0.3},
              {"PFLASH2W(1).RHOL1", 11.5}, {"PFLASH2W(1).RHOL2", 53.0},
              {"PFLASH2W(1).MWL1", 77.0}, {"PFLASH2W(1).MWL2", 18.2}};
  Append(v, property_test::FreeWaterLiquids());
  Append(v, property_test::FreeWaterVapour());
  Append(v, property_test::FreeWaterVapourRatios(), "PFLASH2W(1).");
  Append(v, property_test::FreeWaterActivities(), "PFLASH2W(1).");
  Append(v, {{Of("Z", "WATER"), 0.4},
             {Of("Z", "BENZENE"), 0.6},
             {Of("X", "WATER"), 0.45},
             {Of("X", "BENZENE"), 0.55},
             {Of("OUT_VAP.Z", "WATER"), 0.31},
             {Of("OUT_VAP.Z", "BENZENE"), 0.68},
             {Of("OUT_LIQ.Z", "WATER"), 0.44},
             {Of("OUT_LIQ.Z", "BENZENE"), 0.57},
             {Of("PFLASH2W(1).Z", "WATER"), 0.42},
             {Of("PFLASH2W(1).Z", "BENZENE"), 0.59}});
  return v;
}

Values Join(Values a, const Values& b) {
  Append(a, b);
  return a;
}

const std::vector<std::pair<std::string, std::string>> kTwoFeeds = {{"IN_F", "f1"},
                                                                    {"IN_F", "f2"}};
const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kWB = "WATER\"BENZENE\"";
const KRValue kFreeWater("Vapor-Liquid-FreeWater");

}  // namespace

VR_CONFORMANCE(FURNACE_vapor_liquid,
               {.type = "FURNACE",
                .components = kBT,
                .stubs = kTwoFeeds,
                .values = Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE"))});
VR_CONFORMANCE(FURNACE_free_water,
               {.type = "FURNACE",
                .components = kWB,
                .options = {{"VALIDPHASES", kFreeWater}},
                .stubs = kTwoFeeds,
                .values = Join(FreeWaterPoint(), FeedPoint("WATER", "BENZENE"))});
// Pressure driven, the drop inside its limits, below DPMIN and above DPMAX.
VR_CONFORMANCE(FURNACE_pressure_driven,
               {.type = "FURNACE",
                .components = kBT,
                .options = {{"PDRIVEN", KRValue(true)}},
                .stubs = kTwoFeeds,
                .values = Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE"))});
VR_CONFORMANCE(FURNACE_pressure_driven_below_dpmin,
               {.type = "FURNACE",
                .components = kBT,
                .options = {{"PDRIVEN", KRValue(true)}},
                .stubs = kTwoFeeds,
                .values = Join(Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE")),
                               {{"P_DROP", -0.3}})});
VR_CONFORMANCE(FURNACE_pressure_driven_above_dpmax,
               {.type = "FURNACE",
                .components = kBT,
                .options = {{"PDRIVEN", KRValue(true)}},
                .stubs = kTwoFeeds,
                .values = Join(Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE")),
                               {{"DPMAX", 0.2}})});
VR_CONFORMANCE(FURNACE_free_water_pressure_driven,
               {.type = "FURNACE",
                .components = kWB,
                .options = {{"VALIDPHASES", kFreeWater}, {"PDRIVEN", KRValue(true)}},
                .stubs = kTwoFeeds,
                .values = Join(FreeWaterPoint(), FeedPoint("WATER", "BENZENE"))});
VR_CONFORMANCE(FURNACE_without_feeds,
               {.type = "FURNACE", .components = kBT, .values = VapourLiquidPoint()});
// The outlets on a list without toluene.
VR_CONFORMANCE(FURNACE_outlets_lacking_a_component,
               {.type = "FURNACE",
                .components = kBT,
                .stubs = kTwoFeeds,
                .values = [] {
                  Values v = Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE"));
                  std::erase_if(v, [](const auto& p) {
                    return p.first.rfind("OUT_", 0) == 0 &&
                           p.first.find("TOLUENE") != std::string::npos;
                  });
                  return v;
                }(),
                .prepare =
                    [](zek::Flowsheet& fs, ZQ_ModelType&, bool built) {
                      if (built) return;
                      ASSERT_TRUE(fs.SetComponents("SHORT", "BENZENE\"")) << fs.Error();
                      for (const char* port :
                           {"M.OUT_VAP.ComponentList", "M.OUT_LIQ.ComponentList"})
                        ASSERT_TRUE(fs.SetValue(port, KRValue("SHORT"))) << fs.Error();
                    }});

namespace {

using Names = std::vector<std::string>;

// A furnace M alone in a flowsheet on the list L, with feed stubs.
class Furnace : public property_test::Sheet {
 public:
  Furnace() : Sheet("M.") {}
  void Make(const std::string& components, const Names& feeds = {"f1", "f2"},
            const model_sheet::Options& options = {}) {
    ASSERT_NO_FATAL_FAILURE(Add("FURNACE", "M", components));
    for (const std::string& f : feeds) ASSERT_TRUE(fs.ConnectStub("M.IN_F", f)) << fs.Error();
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
  }
  ZQ_FURNACE& model() { return *static_cast<ZQ_FURNACE*>(fs.Model("M")); }
  void Load(const Values& values) {
    for (const auto& [path, value] : values) ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  bool Prepare() { return zek::PrepareObject(model(), prepared, error); }
  // The calls of the pattern, as the recording host logs them.
  std::vector<std::string> PatternLog() {
    zek::Recorder::instance().start();
    EXPECT_TRUE(Prepare()) << error;
    zek::Recorder::instance().stop();
    return zek::Recorder::instance().log();
  }
  std::vector<double> Residuals() {
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model().Residuals(res.data(), 0, 0), prepared.equations);
    return res;
  }
  std::vector<double> Jacobian() {
    std::vector<double> jac(static_cast<size_t>(prepared.nonZeros), -99.0);
    EXPECT_EQ(model().Jacobian(jac.data(), 0, 0), prepared.nonZeros);
    return jac;
  }
  // The first equation named `name` and its entries.
  const ZQ_EquationRecord::Equation& Equation(const std::string& name) {
    for (const auto& e : model().EquationRecord().equations)
      if (e.name == name) return e;
    ADD_FAILURE() << "no equation " << name;
    return model().EquationRecord().equations.front();
  }
  std::vector<double> Entries(const std::string& name) {
    const auto& e = Equation(name);
    const std::vector<double> jac = Jacobian();
    return {jac.begin() + e.firstNonZero, jac.begin() + e.firstNonZero + e.nonZeroCount};
  }
  ~Furnace() { zek::Recorder::instance().stop(); }

  zek::PreparedObject prepared;
  std::string error;
};

class FurnaceTest : public ::testing::Test, public Furnace {};

// --- class, members and defaults --------------------------------------------------------------

TEST_F(FurnaceTest, MembersInRegistrationOrderWithTheirDescriptions) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ZQ_FURNACE& m = model();
  struct Member {
    const char* name;
    const char* description;
  };
  const std::vector<Member> table = {
      {"DELTA_T", nullptr}, {"DPMAX", "Pressure drop upper limit (bar)"}, {"DPMIN", nullptr},
      {"EPS", nullptr}, {"GLOBALPDRIVEN", "Simulation is pressure driven"},
      {"P_MAX", "Pressure upper limit (bar)"}, {"P_MIN", "Pressure lower limit (bar)"},
      {"T_MAX", "Temperature upper limit (C)"}, {"T_MIN", "Temperature lower limit (C)"},
      {"PDRIVEN", "Model is pressure driven"}, {"VALIDPHASES", "Valid phases"},
      {"IN_F", nullptr}, {"PIN", "Inlet pressure"}, {"OUT_VAP", nullptr}, {"OUT_LIQ", nullptr},
      {"C0", "Pressure drop coefficient"}, {"P_DROP", "Pressure drop"}, {"P_DROPC", nullptr},
      {"F", nullptr}, {"EFFTYPE", "Efficiency type"}, {"P_DROPR", "Specified pressure drop"},
      {"QR", "Specified duty"}, {"Q", "Actual duty"}, {"LF", "Liquid fraction"},
      {"LF1", "Liquid 1 fraction"}, {"LF2", "Liquid 2 fraction"}, {"VF", "Vapor fraction"},
      {"Z", "Total mole fraction"}, {"X", "Liquid mole fraction"}, {"X1", "Liquid mole fraction"},
      {"X2", "Liquid mole fraction"}, {"Y", "Vapor mole fraction"},
      {"HL", "Liquid molar enthalpy"}, {"HL1", "Liquid molar enthalpy"},
      {"HL2", "Liquid molar enthalpy"}, {"HV", "Vapor molar enthalpy"},
      {"RHOL", "Liquid molar density"}, {"RHOL1", "Liquid 1 molar density"},
      {"RHOL2", "Liquid 2 molar density"}, {"RHOV", "Vapor molar density"},
      {"RHO", "Molar density"}, {"T", "Heater temperature"}, {"P", "Heater pressure"},
      {"H_DIFF", nullptr}, {"MW", "Mixed molar weight"}, {"MWV", "Vapor molar weight"},
      {"MWL", "Liquid molar weight"}, {"MWL1", "Liquid 1 molar weight"},
      {"MWL2", "Liquid 2 molar weight"}, {"BETA", "Moles liquid 1 / total moles liquid"},
      {"ZQ_PFLASH2_SET1", nullptr}, {"PFLASH2", nullptr}, {"ZQ_PFLASH2W_SET1", nullptr},
      {"PFLASH2W", nullptr}};
  std::vector<ZQ_Type*> own;
  for (ZQ_Type* p : m.Properties())
    if (p->Name() != "ComponentList") own.push_back(p);
  ASSERT_EQ(own.size(), table.size());
  for (size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(table[k].name);
    EXPECT_EQ(own[k]->Name(), table[k].name);
    if (table[k].description == nullptr) {
      EXPECT_EQ(own[k]->Description(), nullptr);
    } else {
      EXPECT_STREQ(own[k]->Description(), table[k].description);
    }
  }
  EXPECT_EQ(m.IN_F.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.OUT_VAP.Direction(), ZQ_DirOutput);
  EXPECT_EQ(m.OUT_LIQ.Direction(), ZQ_DirOutput);
  for (ZQ_PortType* p : {static_cast<ZQ_PortType*>(&m.IN_F), static_cast<ZQ_PortType*>(&m.OUT_VAP),
                         static_cast<ZQ_PortType*>(&m.OUT_LIQ)})
    EXPECT_EQ(p->HostPortTypeCode(), 0) << p->Name();
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model FURNACE\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model furnace\t2006.5"));
  EXPECT_FALSE(m.ContainerDerivesFrom("Model FURNACE"));
}

TEST_F(FurnaceTest, DefaultsAndTheFlashVALIDPHASESNames) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ZQ_FURNACE& m = model();
  const Values globals = {{"DELTA_T", 5.0}, {"DPMAX", 5000.0}, {"DPMIN", 0.0},
                          {"EPS", 1e-05},   {"P_MAX", 500.0},  {"P_MIN", 1e-05},
                          {"T_MAX", 1995.0}, {"T_MIN", -214.0}};
  for (const auto& [name, value] : globals) EXPECT_EQ(Get(name), value) << name;
  EXPECT_FALSE((*m.GLOBALPDRIVEN).v());
  EXPECT_FALSE(m.PDRIVEN.v());
  EXPECT_STREQ(m.VALIDPHASES.v(), "Vapor-Liquid");
  EXPECT_STREQ(m.EFFTYPE.v(), "Vaporization");
  for (const char* fixed : {"QR", "P_DROPR", "C0"}) EXPECT_EQ(Spec(fixed), ZQ_Fixed) << fixed;
  EXPECT_EQ(Get("QR"), 0.0);
  EXPECT_EQ(Get("P_DROPR"), 0.0);
  EXPECT_EQ(Get("P_DROP"), 0.0);
  EXPECT_EQ(Spec("P_DROP"), ZQ_PRESS_DIFF().Spec());
  for (const char* a : {"Z", "X", "X1", "X2", "Y"})
    for (const char* c : {"BENZENE", "TOLUENE"}) EXPECT_EQ(Get(Of(a, c)), 0.5) << a << c;
  EXPECT_EQ(m.PFLASH2.ElementCount(), 1);
  EXPECT_EQ(m.PFLASH2W.ElementCount(), 0);
  // The flash holds the furnace's state by reference.
  EXPECT_EQ(&*m.PFLASH2(1).T, &m.T);
  EXPECT_EQ(&*m.PFLASH2(1).EFFTYPE, &m.EFFTYPE);

  // Letter case is ignored; free water swaps the flash.
  for (const char* text : {"vapor-liquid-freewater", "Vapor-Liquid", "VAPOR-LIQUID-FREEWATER"}) {
    SCOPED_TRACE(text);
    ASSERT_NO_FATAL_FAILURE(Set("VALIDPHASES", KRValue(text)));
    ASSERT_NO_FATAL_FAILURE(Build());
    const bool water = KRValue::CompareCI(text, "Vapor-Liquid") != 0;
    EXPECT_EQ(m.PFLASH2.ElementCount(), water ? 0 : 1);
    EXPECT_EQ(m.PFLASH2W.ElementCount(), water ? 1 : 0);
  }
  // Any other text is refused by the option type.
  EXPECT_FALSE(fs.SetValue("M.VALIDPHASES", KRValue("Liquid-Only")));
}

// PDRIVEN copies the flowsheet's GLOBALPDRIVEN at every build; a user's own
// value on the furnace outranks it.
TEST_F(FurnaceTest, PressureDrivenFollowsTheGlobalUnlessTheUserSetsIt) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ASSERT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(true))) << fs.Error();
  ASSERT_NO_FATAL_FAILURE(Build());
  EXPECT_TRUE(model().PDRIVEN.v());
  ASSERT_TRUE(fs.SetValue("GLOBALPDRIVEN", KRValue(false))) << fs.Error();
  ASSERT_NO_FATAL_FAILURE(Build());
  EXPECT_FALSE(model().PDRIVEN.v());
  ASSERT_NO_FATAL_FAILURE(Set("PDRIVEN", KRValue(true)));
  ASSERT_NO_FATAL_FAILURE(Build());
  EXPECT_TRUE(model().PDRIVEN.v());
}

TEST_F(FurnaceTest, EmptyComponentListAssignsNothing) {
  ASSERT_NO_FATAL_FAILURE(Make(""));
  ZQ_FURNACE& m = model();
  for (auto* a : {&m.Z, &m.X, &m.X1, &m.X2, &m.Y}) EXPECT_EQ(a->ElementCount(), 0);
  ASSERT_TRUE(Prepare()) << error;
  EXPECT_EQ(prepared.equations, 17 + 1);
}

TEST_F(FurnaceTest, CopyTakesMembersAndCounts) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT));
  ASSERT_TRUE(Prepare()) << error;
  ZQ_FURNACE copy(true);
  copy = model();
  EXPECT_EQ(copy.m_firstGroup, model().m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, model().m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, model().m_nzCount);
  EXPECT_EQ(copy.QR.Spec(), ZQ_Fixed);
}

// --- equations: counts and names ----------------------------------------------------------------

// 17 + nc + nc1 + nc2 + nc3 (+ the duty) under "Vapor-Liquid", four more and
// the drop's statement when pressure driven; 22 + 2 nc + nc1 + nc2 + nc3
// (+ the statements) with free water.  Block 21's entries.
TEST_F(FurnaceTest, CountsByConfiguration) {
  struct Case {
    const char* name;
    const char* components;
    model_sheet::Options options;
    int equations;
    int block21Entries;
  };
  const int nc = 2;
  const std::vector<Case> cases = {
      {"vapour-liquid", kBT, {}, 17 + 4 * nc + 1, 10},
      {"pressure driven", kBT, {{"PDRIVEN", KRValue(true)}}, 17 + 4 * nc + 1 + 5, 10},
      {"free water", kWB, {{"VALIDPHASES", kFreeWater}}, 22 + 5 * nc + 1, 4 + 5 * nc + 22},
      {"free water, pressure driven",
       kWB,
       {{"VALIDPHASES", kFreeWater}, {"PDRIVEN", KRValue(true)}},
       22 + 5 * nc + 1 + 5,
       4 + 5 * nc + 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Furnace f;
    ASSERT_NO_FATAL_FAILURE(f.Make(c.components, {"f1", "f2"}, c.options));
    ASSERT_TRUE(f.Prepare()) << f.error;
    EXPECT_EQ(f.prepared.setupEquations, c.equations);
    EXPECT_EQ(f.prepared.equations, c.equations);
    EXPECT_EQ(f.model().m_eqnCount, c.equations);
    int entries = 0;
    for (const auto& e : f.model().EquationRecord().equations)
      if (e.group == f.model().m_firstGroup + 21) entries += e.nonZeroCount;
    EXPECT_EQ(entries, c.block21Entries);
    // Statement numbers by option: absent names never occur.
    const bool water = c.components == kWB;
    Names absent = water
                       ? Names{"ZQ_Eqn1", "ZQ_Eqn2", "ZQ_Eqn3", "ZQ_Eqn18", "ZQ_Eqn22", "ZQ_Eqn23"}
                       : Names{"ZQ_Eqn4", "ZQ_Eqn5", "ZQ_Eqn8", "ZQ_Eqn19", "ZQ_Eqn24", "ZQ_Eqn29"};
    for (const auto& e : f.model().EquationRecord().equations)
      for (const std::string& n : absent) EXPECT_NE(e.name, n);
    // Group numbers run by block, whatever a block holds.
    EXPECT_EQ(f.Equation("ZQ_Eqn34[1]").group, f.model().m_firstGroup + 26);
    EXPECT_EQ(f.Equation("ZQ_Eqn31").group, f.model().m_firstGroup + 23);
  }
}

// An outlet whose list lacks a component has no tie for it; the component
// balance and the liquid mixture still run over the whole list.
TEST_F(FurnaceTest, OutletsTieOnlyTheComponentsTheyShare) {
  ASSERT_NO_FATAL_FAILURE(Add("FURNACE", "M", kBT));
  ASSERT_TRUE(fs.SetComponents("SHORT", "BENZENE\"")) << fs.Error();
  ASSERT_NO_FATAL_FAILURE(Set("OUT_VAP.ComponentList", KRValue("SHORT")));
  ASSERT_NO_FATAL_FAILURE(Set("OUT_LIQ.ComponentList", KRValue("SHORT")));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_TRUE(Prepare()) << error;
  EXPECT_EQ(prepared.equations, 17 + 2 + 2 + 1 + 1 + 1);
  int eqn9 = 0, eqn12 = 0, eqn30 = 0;
  for (const auto& e : model().EquationRecord().equations) {
    eqn9 += e.name == "ZQ_Eqn9";
    eqn12 += e.name == "ZQ_Eqn12";
    eqn30 += e.name == "ZQ_Eqn30";
  }
  EXPECT_EQ(eqn9, 2);
  EXPECT_EQ(eqn12, 1);
  EXPECT_EQ(eqn30, 1);
}

}  // namespace

namespace {

// --- what the host receives -------------------------------------------------------------------

// The trees of the equations the host checks most closely, token for token.
TEST_F(FurnaceTest, HostReceivesTheTrees) {
  struct Case {
    const KRValue phases;
    const char* components;
    const char* name;
    std::string tokens;
  };
  const std::string f1 = "IN_F.CONNECTION(\"f1\").", f2 = "IN_F.CONNECTION(\"f2\").";
  const std::vector<Case> cases = {
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn9",
       "[20] [21] Z(\"BENZENE\") [98] [44] " + f1 + "F " + f2 + "F [0] EPS [19] [44] [21] " + f1 + "F " +
           f1 + "Z(\"BENZENE\") [21] " + f2 + "F " + f2 + "Z(\"BENZENE\") [0] [21] [20] [98] [44] " + f1 +
           "F " + f2 + "F [0] EPS [44] " + f1 + "F " + f2 + "F [0] [21] 0.5 [44] " + f1 + "Z(\"BENZENE\") " + f2 +
           "Z(\"BENZENE\") [0]"},
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn11",
       "[20] [19] [19] [21] OUT_VAP.F OUT_VAP.H [21] OUT_LIQ.F OUT_LIQ.H [21] [20] [98] [44] " + f1 + "F " + f2 +
           "F [0] EPS [44] " + f1 + "F " + f2 + "F [0] [19] [21] VF OUT_VAP.H [21] LF OUT_LIQ.H [19] [19] [44] [21] " +
           f1 + "F " + f1 + "H [21] " + f2 + "F " + f2 + "H [0] [21] [20] [98] [44] " + f1 + "F " + f2 +
           "F [0] EPS [44] " + f1 + "F " + f2 + "F [0] [21] 0.5 [44] " + f1 + "H " + f2 + "H [0] Q"},
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn16", "[19] -1.0 OUT_VAP.FRAC"},
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn23",
       "[20] 1.0 [21] RHO [19] [22] LF RHOL [22] VF RHOV"},
      {kFreeWater, kWB, "ZQ_Eqn24", "[19] BETA [19] -1.0 [22] [98] 0 [20] LF2 1e-15 [19] 1e-10 [19] LF1 LF2"},
      {kFreeWater, kWB, "ZQ_Eqn25",
       "[20] X(\"WATER\") [19] [21] BETA X1(\"WATER\") [21] [20] 1 (int) BETA X2(\"WATER\")"},
      {kFreeWater, kWB, "ZQ_Eqn27",
       "[20] 1.0 [21] RHOL [19] [22] BETA RHOL1 [22] [20] 1 (int) BETA RHOL2"},
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn36", "[20] [46] " + f1 + "P " + f2 + "P [0] PIN"},
      {KRValue("Vapor-Liquid"), kBT, "ZQ_Eqn39",
       "[20] [21] P_DROPC RHO [21] [21] C0 MW [21] [19] F EPS F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Furnace f;
    ASSERT_NO_FATAL_FAILURE(f.Make(c.components, {"f1", "f2"},
                                   {{"VALIDPHASES", c.phases}, {"PDRIVEN", KRValue(true)}}));
    int index = -1;
    const auto got = flood_test::RecordedEquation(f.PatternLog(), c.name, &index);
    ASSERT_GE(index, 0);
    EXPECT_EQ(got, flood_test::TreeCalls(c.tokens, index, "M.", {"EPS"}));
  }
}

// Without connections every sum is [44] [0] and the maximum [46] [0]: the
// component balance reads Z EPS (the flow held at EPS), its entry for Z
// EPS, the pressure statement the lowest double less PIN with PIN's entry
// alone.
TEST_F(FurnaceTest, WithoutFeedsTheSetsAreEmpty) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {}, {{"PDRIVEN", KRValue(true)}}));
  int index = -1;
  const auto log = PatternLog();
  auto tree = flood_test::RecordedEquation(log, "ZQ_Eqn36", &index);
  EXPECT_EQ(tree, flood_test::TreeCalls("[20] [46] [0] PIN", index, "M.", {}));
  tree = flood_test::RecordedEquation(log, "ZQ_Eqn9", &index);
  EXPECT_EQ(tree, flood_test::TreeCalls("[20] [21] Z(\"BENZENE\") [98] [44] [0] EPS [19] [44] [0] [21] [20] "
                                        "[98] [44] [0] EPS [44] [0] [21] 1 [44] [0]",
                                        index, "M.", {"EPS"}));
  ASSERT_NO_FATAL_FAILURE(Load({{"PIN", 1.2}, {Of("Z", "BENZENE"), 0.3}}));
  const std::vector<double> res = Residuals();
  EXPECT_NEAR(res[static_cast<size_t>(Equation("ZQ_Eqn9").index)], 0.3 * 1e-05, 1e-20);
  EXPECT_EQ(res[static_cast<size_t>(Equation("ZQ_Eqn36").index)], -1.7976931348623157e308 - 1.2);
  EXPECT_EQ(Entries("ZQ_Eqn36"), (std::vector<double>{-1.0}));
  // Z, then EPS in the held flow and in its shortfall.
  EXPECT_EQ(Entries("ZQ_Eqn9"), (std::vector<double>{1e-05, 0.3, -0.0}));
}

// The entries the host sums per quantity, at a point of the feeds; the
// maximum's entry goes to every feed at the highest pressure.
TEST_F(FurnaceTest, EntriesOfTheBalancesMaximumAndDrop) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {"f1", "f2"}, {{"PDRIVEN", KRValue(true)}}));
  ASSERT_NO_FATAL_FAILURE(Load(Join(VapourLiquidPoint(), FeedPoint("BENZENE", "TOLUENE"))));
  ASSERT_TRUE(Prepare()) << error;
  const double eps = 1e-05, sumF = 150.0;
  // The component balance above EPS: Z, the flows in the held total (Z),
  // EPS beside them (not the larger), the feeds' terms, then the shortfall
  // against the feeds' mean benzene 0.45, which is nothing above EPS.
  const double mean = 0.5 * (0.6 + 0.3);
  EXPECT_EQ(Entries("ZQ_Eqn9"), (std::vector<double>{sumF, 0.5, 0.5, 0.0, -0.6, -100.0, -0.3, -50.0, -mean,
                                                     -mean, 0.0, mean, mean, 0.0, 0.0}));
  // The energy balance: the outlets' flows and enthalpies, then the
  // shortfall's flows against the mixture's enthalpy (VF HV + LF HL =
  // 0.026), EPS beside them, the mixture's unknowns by the shortfall
  // (nothing), the feeds' terms, the shortfall's flows against the feeds'
  // mean enthalpy (0.01), its enthalpies by the shortfall (nothing), and Q.
  const double mix = 0.4 * 0.05 + 0.6 * 0.01, meanH = 0.5 * (-0.02 + 0.04);
  const std::vector<double> energy = Entries("ZQ_Eqn11");
  const std::vector<double> balance = {0.05, 60.0,   0.01,   90.0,  mix,    mix,  0.0,   -mix,  -mix,
                                       0.0,  0.0,    0.0,    0.0,   0.02,   -100.0, -0.04, -50.0, -meanH,
                                       -meanH, 0.0,  meanH,  meanH, 0.0,    0.0,    -1.0};
  ASSERT_EQ(energy.size(), balance.size());
  for (size_t k = 0; k < balance.size(); ++k) EXPECT_NEAR(energy[k], balance[k], 1e-14) << k;
  const double c0 = 2e-8, mw = 86.0, f = 150.0;
  const std::vector<double> drop = Entries("ZQ_Eqn39");
  const std::vector<double> want = {0.08, 0.45, -mw * f * (f + eps), -c0 * f * (f + eps),
                                    -c0 * mw * f, -c0 * mw * f, -c0 * mw * (f + eps)};
  ASSERT_EQ(drop.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(drop[k], want[k], 1e-12 * std::fabs(want[k]));
  EXPECT_EQ(Entries("ZQ_Eqn36"), (std::vector<double>{1.0, 0.0, -1.0}));
  ASSERT_NO_FATAL_FAILURE(Load({{Feed("f2", "P"), 1.5}}));
  EXPECT_EQ(Entries("ZQ_Eqn36"), (std::vector<double>{1.0, 1.0, -1.0}));
  EXPECT_EQ(Residuals()[static_cast<size_t>(Equation("ZQ_Eqn36").index)], 0.0);
}

TEST_F(FurnaceTest, EntriesOfTheLiquidShare) {
  ASSERT_NO_FATAL_FAILURE(Make(kWB, {"f1", "f2"}, {{"VALIDPHASES", kFreeWater}}));
  ASSERT_NO_FATAL_FAILURE(Load({{"LF1", 0.4}, {"LF2", 0.3}, {"BETA", 0.5}}));
  ASSERT_TRUE(Prepare()) << error;
  // Liquid 2 is read past the flashes' tolerance of an absent phase
  // (1e-15): a fraction standing, its slope in the numerator 1.
  const double d = 0.4 + 0.3 + 1e-10, lf2 = 0.3 - 1e-15;
  const std::vector<double> e = Entries("ZQ_Eqn24");
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_NEAR(e[1], 1.0 / d, 1e-14);
  EXPECT_NEAR(e[2], -lf2 / (d * d), 1e-14);
  EXPECT_NEAR(e[3], -lf2 / (d * d), 1e-14);
  EXPECT_NEAR(Residuals()[static_cast<size_t>(Equation("ZQ_Eqn24").index)],
              0.5 - 1.0 + lf2 / d, 1e-15);
  // Without liquid (either fraction within some 1e-20 of 0, of either
  // sign, as a flash's clips leave them) BETA is 1 exactly, its row
  // regular: no slope on the liquids.
  ASSERT_NO_FATAL_FAILURE(Load({{"LF1", 1e-20}, {"LF2", -1e-20}, {"BETA", 1.0}}));
  ASSERT_TRUE(Prepare()) << error;
  EXPECT_EQ(Entries("ZQ_Eqn24"), (std::vector<double>{1.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(Residuals()[static_cast<size_t>(Equation("ZQ_Eqn24").index)], 0.0);
}

// The two procedure statements: their objects, identifiers, modes and
// bindings, the globals bound by reference; the drop's only when pressure
// driven, its group kept either way.
TEST_F(FurnaceTest, ProcedureStatements) {
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {"f1", "f2"}, {{"PDRIVEN", KRValue(true)}}));
  std::vector<std::string> calls;
  for (const auto& l : PatternLog())
    if (l.rfind("AddProcExpression(", 0) == 0) calls.push_back(l);
  EXPECT_EQ(calls.size(), 2u);
  ZQ_FURNACE& m = model();
  struct Case {
    const char* name;
    int id, mode, group;
    std::vector<ZQ_VarParam*> bound;
    Names terms;
  };
  const std::vector<Case> cases = {
      {"ZQ_Eqn34[1]", 329413880, 5, 26,
       {&m.QR, &m.T, &*m.T_MIN, &*m.T_MAX, &*m.DELTA_T, &m.Q}, {"M.Q", "M.QR", "M.T"}},
      {"ZQ_Eqn38[1]", 329415920, 0, 27,
       {&m.P_DROP, &*m.DPMIN, &*m.DPMAX, &m.P_DROPC}, {"M.P_DROPC", "M.P_DROP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& e = Equation(c.name);
    ASSERT_TRUE(e.procedure);
    EXPECT_EQ(e.eqnId, c.id);
    EXPECT_EQ(e.flag, 0);
    EXPECT_EQ(e.group, m.m_firstGroup + c.group);
    ASSERT_NE(e.procedureObject, nullptr);
    EXPECT_EQ(e.procedureObject->Mode(), c.mode);
    EXPECT_EQ(e.procedureObject->OutputVar(0), c.bound.back());
    // The output's entry first, then the variables bound (the globals are
    // parameters: no entry).
    const auto& nz = m.EquationRecord().nonZeros;
    Names terms;
    for (int k = 0; k < e.nonZeroCount; ++k)
      terms.push_back(nz[static_cast<size_t>(e.firstNonZero + k)].var->PathName());
    EXPECT_EQ(terms, c.terms);
  }
  auto* duty = dynamic_cast<ZQProc_PQSPEC*>(Equation("ZQ_Eqn34[1]").procedureObject);
  ASSERT_NE(duty, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(duty->ByReference(k)) << k;
  // The globals are read where they stand: lowering T_MAX below T fades the
  // heating duty out, lowering DPMAX below the drop holds the drop there.
  ASSERT_NO_FATAL_FAILURE(Load({{"QR", 1.0}, {"Q", 0.25}, {"T", 95.0}, {"P_DROP", 0.5},
                                {"P_DROPC", 0.4}}));
  const auto at = [&](const char* name) {
    return Residuals()[static_cast<size_t>(Equation(name).index)];
  };
  EXPECT_NEAR(at("ZQ_Eqn34[1]"), 0.25 - 1.0, 1e-12);
  EXPECT_NEAR(at("ZQ_Eqn38[1]"), 0.4 - 0.5, 1e-12);
  ASSERT_NO_FATAL_FAILURE(Load({{"T_MAX", 80.0}, {"DPMAX", 0.2}}));
  EXPECT_NEAR(at("ZQ_Eqn34[1]"), 0.25, 1e-12);
  EXPECT_NEAR(at("ZQ_Eqn38[1]"), 0.4 - 0.2, 1e-12);

  // Not pressure driven: no drop statement, and its block writes nothing.
  Furnace plain;
  ASSERT_NO_FATAL_FAILURE(plain.Make(kBT));
  ASSERT_TRUE(plain.Prepare()) << plain.error;
  for (const auto& e : plain.model().EquationRecord().equations) EXPECT_NE(e.name, "ZQ_Eqn38[1]");
  std::vector<double> jac(static_cast<size_t>(plain.prepared.nonZeros), -99.0);
  const int g = plain.model().m_firstGroup;
  EXPECT_EQ(plain.model().Jacobian(jac.data(), g + 27, 0), plain.prepared.nonZeros);
  for (double x : jac) EXPECT_EQ(x, -99.0);
  std::vector<double> res(static_cast<size_t>(plain.prepared.equations), -99.0);
  EXPECT_EQ(plain.model().Residuals(res.data(), g + 26, 0), plain.prepared.equations);
  int written = 0;
  for (double x : res) written += x != -99.0;
  EXPECT_EQ(written, 1);
}

}  // namespace

namespace {

// --- solved cases, checked by hand ------------------------------------------------------------

// Raoult's law and the Rachford-Rice split by hand (raoult_split.h).
using model_sheet::HandSplit;
using model_sheet::RaoultSplit;

// Benzene-toluene feeds: f1 100 kmol/h of 0.6 benzene, liquid at 80 °C; f2
// 50 kmol/h of 0.3 benzene, vapour at 110 °C; enthalpies from the package.
class FurnaceSolve : public FurnaceTest {
 protected:
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Make(kBT));
    const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"),
                                        ferrant::FindComponent("TOLUENE")});
    const std::vector<double> z1 = {0.6, 0.4}, z2 = {0.3, 0.7};
    h1 = pkg.LiquidEnthalpy(80.0, z1).v;
    h2 = pkg.VapourEnthalpy(110.0, z2).v;
    ASSERT_NO_FATAL_FAILURE(FixFeed("f1", 100.0, z1, h1, 1.5));
    ASSERT_NO_FATAL_FAILURE(FixFeed("f2", 50.0, z2, h2, 1.3));
    ASSERT_NO_FATAL_FAILURE(Load({{"T", 95.0}, {"VF", 0.5}, {"LF", 0.5}, {"OUT_VAP.F", 75.0},
                                  {"OUT_LIQ.F", 75.0}}));
  }
  void FixFeed(const char* j, double f, const std::vector<double>& z, double h, double p) {
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "F"), f));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "H"), h));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "P"), p));
    for (size_t i = 0; i < z.size(); ++i)
      ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed(j, "Z"), names[i]), z[i]));
  }
  // The split at the solved T and P is Raoult's.
  void ExpectRaoultSplit() {
    const HandSplit s = RaoultSplit(names, {0.5, 0.5}, Get("T"), Get("P"));
    ASSERT_GT(s.vf, 0.02);
    ASSERT_LT(s.vf, 0.98);
    EXPECT_NEAR(Get("VF"), s.vf, 1e-8);
    EXPECT_NEAR(Get("OUT_VAP.F"), 150.0 * s.vf, 1e-6);
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_NEAR(Get(Of("X", names[i])), s.x[i], 1e-8) << names[i];
      EXPECT_NEAR(Get(Of("OUT_VAP.Z", names[i])), s.y[i], 1e-8) << names[i];
      EXPECT_NEAR(Get(Of("Z", names[i])), 0.5, 1e-12) << names[i];
    }
  }
  // F_V H_V + F_L H_L - sum F_j H_j: the plain balance, from EPS of feed up.
  double DutyOfTheBalance() {
    return Get("OUT_VAP.F") * Get("OUT_VAP.H") + Get("OUT_LIQ.F") * Get("OUT_LIQ.H") - (100.0 * h1 + 50.0 * h2);
  }
  double h1 = 0.0, h2 = 0.0;
};

// (a) Adiabatic at 1.01325 bar: the outlets carry the feed, the energy
// balance holds and the split is Raoult's at the solved temperature.
TEST_F(FurnaceSolve, AdiabaticMixSplitsByRaoultsLaw) {
  ASSERT_NO_FATAL_FAILURE(Fix("P", 1.01325));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(Get("OUT_VAP.F") + Get("OUT_LIQ.F"), 150.0, 1e-9);
  EXPECT_EQ(Get("Q"), 0.0);
  EXPECT_NEAR(DutyOfTheBalance(), 0.0, 1e-10);
  EXPECT_NEAR(Get("OUT_VAP.T"), Get("T"), 1e-12);
  EXPECT_NEAR(Get("OUT_LIQ.P"), 1.01325, 1e-12);
  ExpectRaoultSplit();
}

// (b) The temperature given and the duty freed: the split by hand, the
// duty the outlets' enthalpy flow less the inlets'.
TEST_F(FurnaceSolve, GivenTemperatureGivesTheDuty) {
  ASSERT_NO_FATAL_FAILURE(Fix("P", 1.01325));
  ASSERT_NO_FATAL_FAILURE(Fix("T", 95.0));
  ASSERT_NO_FATAL_FAILURE(Free("QR", 0.0));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  ExpectRaoultSplit();
  EXPECT_NEAR(Get("Q"), DutyOfTheBalance(), 1e-10);
  EXPECT_NEAR(Get("Q"), Get("QR"), 1e-10);  // far from the temperature limits
}

// Both feeds cut to nothing, or to a 1e-9 kmol/h trickle each, at no duty:
// the outlets carry what enters, and the mixed composition and enthalpy
// (the outlets' at their shares) are the feeds' means, 0.45 benzene (equal
// flows weigh the two alike).
TEST_F(FurnaceSolve, CutFeedsLeaveTheirMeanComposition) {
  ASSERT_NO_FATAL_FAILURE(Fix("P", 1.01325));
  for (double f : {0.0, 1e-9}) {
    SCOPED_TRACE(f);
    ASSERT_NO_FATAL_FAILURE(Fix(Feed("f1", "F"), f));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed("f2", "F"), f));
    const zek::SolveResult r = Solve();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(Get(Of("Z", "BENZENE")), 0.45, 1e-12);
    EXPECT_NEAR(Get(Of("Z", "TOLUENE")), 0.55, 1e-12);
    EXPECT_NEAR(Get("OUT_VAP.F") + Get("OUT_LIQ.F"), 2 * f, 1e-15);
    // Below EPS the shortfall carries the mixture's enthalpy against the
    // feeds' mean: the flows at equal shares, the mixture's is that mean.
    const double hv = Get("OUT_VAP.H"), hl = Get("OUT_LIQ.H");
    EXPECT_NEAR(Get("VF") * hv + Get("LF") * hl, 0.5 * (h1 + h2), 1e-12 * (std::fabs(h1) + std::fabs(h2)));
    EXPECT_NEAR(Get("VF") + Get("LF"), 1.0, 1e-12);
    EXPECT_EQ(Get("Q"), 0.0);
  }
}

// (c) Pressure driven: P follows from the drop from the highest feed
// pressure, with the two feeds apart and at the same pressure.
TEST_F(FurnaceSolve, PressureDrivenDropFromTheHighestFeed) {
  ASSERT_NO_FATAL_FAILURE(Set("PDRIVEN", KRValue(true)));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Fix("C0", 5e-9));
  ASSERT_NO_FATAL_FAILURE(Free("P", 1.4));
  for (double p2 : {1.3, 1.5}) {
    SCOPED_TRACE(p2);
    ASSERT_NO_FATAL_FAILURE(Fix(Feed("f2", "P"), p2));
    const zek::SolveResult r = Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double rho = 1.0 / (Get("LF") / Get("RHOL") + Get("VF") / Get("RHOV"));
    EXPECT_NEAR(Get("RHO"), rho, 1e-12 * rho);
    const double f = Get("F"), drop = 5e-9 * Get("MW") * f * (f + 1e-05) / rho;
    EXPECT_NEAR(f, 150.0, 1e-9);
    EXPECT_NEAR(Get("PIN"), 1.5, 1e-12);
    EXPECT_GT(drop, 0.01);
    EXPECT_LT(drop, 0.5);
    EXPECT_NEAR(Get("P"), 1.5 - drop, 1e-9);
    EXPECT_NEAR(Get("P_DROPC"), Get("P_DROP"), 1e-12);
    ExpectRaoultSplit();
  }
}

// (c) again from the defaults: the walk starts P at the highest feed
// pressure (the drop's start is the assignments' 0) and T where the
// package's equilibrium enthalpy of the mixed feed at that P is the
// feeds' mean (no duty); the solve then lands on the drop of (c).
TEST_F(FurnaceTest, PressureDrivenStartsFromTheFeeds) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const std::vector<double> z1 = {0.6, 0.4}, z2 = {0.3, 0.7}, z = {0.5, 0.5};
  const double h1 = pkg.LiquidEnthalpy(80.0, z1).v, h2 = pkg.VapourEnthalpy(110.0, z2).v;
  ASSERT_NO_FATAL_FAILURE(Make(kBT, {"f1", "f2"}, {{"PDRIVEN", KRValue(true)}}));
  for (const auto& [j, f, zj, h, p] :
       {std::tuple{"f1", 100.0, z1, h1, 1.5}, std::tuple{"f2", 50.0, z2, h2, 1.3}}) {
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "F"), f));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "H"), h));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed(j, "P"), p));
    ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed(j, "Z"), "BENZENE"), zj[0]));
    ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed(j, "Z"), "TOLUENE"), zj[1]));
  }
  ASSERT_NO_FATAL_FAILURE(Fix("C0", 5e-9));
  zek::Assembly a(fs);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  ASSERT_TRUE(a.Precall()) << a.Error();
  zek::RunStartWalk(fs);
  const double h = (100.0 * h1 + 50.0 * h2) / 150.0;
  EXPECT_NEAR(Get("P"), 1.5, 1e-12);
  const double t =
      property_test::Root([&](double tc) { return pkg.EquilibriumEnthalpy(tc, 1.5, z) - h; }, 0.0, 200.0);
  EXPECT_NEAR(Get("T"), t, 1e-6);
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  const double f = Get("F"), drop = 5e-9 * Get("MW") * f * (f + 1e-05) / Get("RHO");
  EXPECT_NEAR(f, 150.0, 1e-9);
  EXPECT_NEAR(Get("P"), 1.5 - drop, 1e-9);
}

// (d) Water, n-heptane and toluene with free water at a temperature where
// vapour, hydrocarbon liquid and free water coexist: the liquid mixed by
// BETA, the free water pure water.
TEST_F(FurnaceTest, FreeWaterMixesTheTwoLiquids) {
  const std::vector<const char*> names = {"WATER", "N-HEPTANE", "TOLUENE"};
  ASSERT_NO_FATAL_FAILURE(
      Make("WATER\"N-HEPTANE\"TOLUENE\"", {"f1"}, {{"VALIDPHASES", kFreeWater}}));
  const std::vector<double> z = {0.4, 0.3, 0.3};
  ASSERT_NO_FATAL_FAILURE(Fix(Feed("f1", "F"), 100.0));
  ASSERT_NO_FATAL_FAILURE(Fix(Feed("f1", "H"), -0.25));
  for (size_t i = 0; i < z.size(); ++i)
    ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed("f1", "Z"), names[i]), z[i]));
  ASSERT_NO_FATAL_FAILURE(Fix("P", 1.01325));
  ASSERT_NO_FATAL_FAILURE(Fix("T", 82.0));
  ASSERT_NO_FATAL_FAILURE(Free("QR", 0.0));
  // The furnace's even shares start both liquids at one composition, where
  // the split is singular: start from the plain free-water flash solved at
  // the same state, whose split the furnace must reproduce.
  property_test::Alone plain("PROPS_FLASH2W", names);
  ASSERT_NO_FATAL_FAILURE(plain.State(82.0, 1.01325, z));
  ASSERT_TRUE(plain.Solve().ok);
  const char* state[] = {"VF", "LF1", "LF2", "HL1", "HL2", "HV", "RHOV", "MWV"};
  const char* own[] = {"VFW", "LFW", "RHOL1", "RHOL2", "MWL1", "MWL2", "RHOML1", "RHOML2"};
  for (const char* v : state) ASSERT_NO_FATAL_FAILURE(Load({{v, plain.Get(v)}}));
  for (const char* v : own)
    ASSERT_NO_FATAL_FAILURE(Load({{std::string("PFLASH2W(1).") + v, plain.Get(v)}}));
  for (const char* c : names) {
    for (const char* a : {"X1", "X2", "Y"})
      ASSERT_NO_FATAL_FAILURE(Load({{Of(a, c), plain.Get(Of(a, c))}}));
    for (const char* a : {"K", "KID", "GAMMA1"})
      ASSERT_NO_FATAL_FAILURE(
          Load({{Of(std::string("PFLASH2W(1).") + a, c), plain.Get(Of(a, c))}}));
  }
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  for (const char* f : {"VF", "LF1", "LF2"}) {
    EXPECT_GT(Get(f), 0.01) << f;
    EXPECT_LT(Get(f), 0.99) << f;
    EXPECT_NEAR(Get(f), plain.Get(f), 1e-8) << f;
  }
  const double beta = 1.0 - Get("LF2") / (Get("LF1") + Get("LF2") + 1e-10);
  EXPECT_NEAR(Get("BETA"), beta, 1e-12);
  EXPECT_NEAR(Get(Of("X2", "WATER")), 1.0, 1e-9);
  for (size_t i = 0; i < names.size(); ++i) {
    const double x = beta * Get(Of("X1", names[i])) + (1 - beta) * Get(Of("X2", names[i]));
    EXPECT_NEAR(Get(Of("X", names[i])), x, 1e-12) << names[i];
    EXPECT_NEAR(Get(Of("OUT_LIQ.Z", names[i])), x, 1e-12) << names[i];
    EXPECT_NEAR(Get(Of("Z", names[i])), z[i], 1e-12) << names[i];
  }
  EXPECT_NEAR(Get("OUT_LIQ.F"), 100.0 * (Get("LF1") + Get("LF2")), 1e-9);
  EXPECT_NEAR(Get("HL"), beta * Get("HL1") + (1 - beta) * Get("HL2"), 1e-12);
  EXPECT_NEAR(1.0, Get("RHOL") * (beta / Get("RHOL1") + (1 - beta) / Get("RHOL2")), 1e-12);
}

// --- what cannot be solved ----------------------------------------------------------------------

TEST_F(FurnaceTest, ReportsOfTheConfigurationsThatCannotBeSolved) {
  struct Case {
    const char* name;
    const char* components;
    Names feeds;
    model_sheet::Options options;
    Values starts;
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      // The highest of no feed pressures: an absurd residual, named.
      {"pressure driven without feeds", kBT, {}, {{"PDRIVEN", KRValue(true)}}, {},
       {"M: ZQ_Eqn36"}},
      // RHO has no equation with free water.
      {"free water, pressure driven", kWB, {"f1"},
       {{"VALIDPHASES", kFreeWater}, {"PDRIVEN", KRValue(true)}}, {}, {"M.RHO"}},
      // Murphree frees the flash's entering vapour, which nothing ties.
      {"Murphree", kBT, {"f1"}, {{"EFFTYPE", KRValue("Murphree")}}, {}, {"YIN"}},
      // A zero divisor: a residual that is not finite, named.
      {"zero vapour density", kBT, {"f1"}, {}, {{"RHOV", 0.0}}, {"not finite", "M: ZQ_Eqn17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Furnace f;
    ASSERT_NO_FATAL_FAILURE(f.Make(c.components, c.feeds, c.options));
    for (const std::string& j : c.feeds) {
      ASSERT_NO_FATAL_FAILURE(f.Fix(Feed(j.c_str(), "F"), 100.0));
      ASSERT_NO_FATAL_FAILURE(f.Fix(Feed(j.c_str(), "H"), 0.0));
      ASSERT_NO_FATAL_FAILURE(f.Fix(Feed(j.c_str(), "P"), 1.2));
      ASSERT_NO_FATAL_FAILURE(
          f.Fix(Of(Feed(j.c_str(), "Z"), c.components == kWB ? "WATER" : "BENZENE"), 0.5));
      ASSERT_NO_FATAL_FAILURE(
          f.Fix(Of(Feed(j.c_str(), "Z"), c.components == kWB ? "BENZENE" : "TOLUENE"), 0.5));
    }
    if (!f.model().PDRIVEN.v()) {
      ASSERT_NO_FATAL_FAILURE(f.Fix("P", 1.0));
    }
    ASSERT_NO_FATAL_FAILURE(f.Load(c.starts));
    const zek::SolveResult r = zek::SolveSteadyState(f.fs);
    EXPECT_FALSE(r.ok);
    for (const std::string& n : c.named)
      EXPECT_NE(r.message.find(n), std::string::npos) << r.message;
  }
}

}  // namespace
