// The reflux drum: its structure and assignments, its equations in every
// configuration that changes them, the trees and procedure entries the
// host receives, and steady and dynamic cases against hand values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "models/petroleum/refluxdrum.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/feed_cuts.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/model_sheet.h"
#include "tests/support/ramped_bad_value.h"
#include "tests/platform/property_test_support.h"

extern "C" {
extern int _CompatibilityREFLUXDRUM;
extern int _JacDataREFLUXDRUM;
int* REFLUXDRUMPropertyInfo();
}

namespace {

using model_sheet::Case;
using model_sheet::Join;
using model_sheet::Options;
using model_sheet::Tree;
using model_sheet::Under;
using model_sheet::Values;

std::string Of(const std::string& array, const std::string& c) { return array + "(\"" + c + "\")"; }

// A drum's own point for components a, b: every variable away from the
// others, the levels inside the vessel so that no band of the outlet
// fractions acts.
Values Point(const char* a, const char* b) {
  Values v = {{"IN_LIQ.F", 10.0},   {"IN_LIQ.T", 60.0},    {"IN_LIQ.P", 1.2},     {"IN_LIQ.H", 0.05},
              {"REFLUX_OVER", 0.3}, {"LD_OVER", 0.2},      {"WD_OVER", 0.1},      {"E", 3.0},
              {"T", 58.0},          {"P", 1.1},            {"PHEAD", 0.02},       {"VESHEAD", 0.5},
              {"ML", 40.0},         {"ML1", 25.0},         {"ML2", 14.0},         {"RHOL", 9.5},
              {"RHOL1", 9.0},       {"RHOL2", 53.0},       {"RHOML", 800.0},      {"MWL", 84.0},
              {"MWL1", 86.0},       {"MWL2", 18.0},        {"V", 1.6},            {"VL", 0.8},
              {"VL1", 0.5},         {"VL2", 0.25},         {"LEVELL1", 0.7},      {"LEVELL2", 0.3},
              {"LEVEL", 1.1},       {"DIAM", 1.0},         {"HT", 2.0},           {"HL", 0.06},
              {"HL1", 0.07},        {"HL2", -0.28},        {"LF1", 0.6},          {"LF2", 0.35},
              {"EQUIPMASS", 500.0}, {"EQUIPCP", 0.5},      {"QENV", 0.01},        {"UENV", 0.0005},
              {"AENV", 9.0},        {"TAMB", 10.0}};
  const std::string cs[] = {a, b};
  const double z[] = {0.4, 0.6};
  for (int i = 0; i < 2; ++i) {
    const double s = 0.02 * (i + 1);
    v.insert(v.end(), {{Of("IN_LIQ.Z", cs[i]), z[i]},
                       {Of("MC", cs[i]), 16.0 + 8.0 * i},
                       {Of("X", cs[i]), z[i] + s},
                       {Of("X1", cs[i]), z[i] - s},
                       {Of("X2", cs[i]), i == 0 ? 0.97 : 0.03}});
    for (const char* port : {"OUT_REFLUX", "OUT_LD", "OUT_WD"})
      v.push_back({Of(std::string(port) + ".Z", cs[i]), z[i] + 0.5 * s});
  }
  double f = 5.0;
  for (const char* port : {"OUT_REFLUX.", "OUT_LD.", "OUT_WD."}) {
    const std::string p = port;
    v.insert(v.end(), {{p + "F", f},   {p + "H", 0.04 * f}, {p + "T", 57.0 + f / 10.0},
                       {p + "P", 1.15}, {p + "V", 0.1},      {p + "FRAC", 0.9}});
    f += 1.5;
  }
  return v;
}
// The sub-models a little off the drum so that every link has a residual.
Values Liquid(const char* a, const char* b) {
  return {{"PLIQ(1).T", 58.5}, {"PLIQ(1).P", 1.05}, {"PLIQ(1).HL", 0.065},
                     {"PLIQ(1).RHOL", 9.6}, {"PLIQ(1).MWL", 84.5}, {"PLIQ(1).RHOML", 805.0},
          {Of("PLIQ(1).X", a), 0.41}, {Of("PLIQ(1).X", b), 0.59}};
}
Values FreeWater(const char* a, const char* b) {
  const std::string s = "PLW(1).";
  return {{s + "T", 58.5}, {s + "P", 1.05}, {s + "LF1", 0.62}, {s + "LF2", 0.38},
                     {s + "HL1", 0.071}, {s + "HL2", -0.279}, {s + "RHOL1", 9.1}, {s + "RHOL2", 52.9},
                     {s + "MWL1", 86.1}, {s + "MWL2", 18.1}, {Of(s + "Z", a), 0.41}, {Of(s + "Z", b), 0.59},
                     {Of(s + "X1", a), 0.01}, {Of(s + "X1", b), 0.99}, {Of(s + "X2", a), 0.98},
                     {Of(s + "X2", b), 0.02}};
}
const Values kBT = Join({Point("BENZENE", "TOLUENE"), Liquid("BENZENE", "TOLUENE")});
const Values kWT = Join({Point("WATER", "TOLUENE"), FreeWater("WATER", "TOLUENE")});
// The point without the members indexed by component.
Values Uncomposed(const Values& v) {
  Values out;
  for (const auto& e : v)
    if (e.first.find("(\"") == std::string::npos) out.push_back(e);
  return out;
}

// The accumulations carry values, so their columns are checked.
void Rates(zek::Flowsheet&, ZQ_ModelType& model, bool built) {
  if (!built) return;
  auto& d = static_cast<ZQ_REFLUXDRUM&>(model);
  for (const char* c : vandor::dsl::each(d.ComponentList)) d.MC(c).DERIVATIVE().SetValue(0.4);
  d.E.DERIVATIVE().SetValue(0.02);
}

const KRValue kFreeWater("Vapor-Liquid-FreeWater");
const KRValue kNo("No"), kYes("Yes");

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(REFLUXDRUM_D1_defaults,
               {.type = "REFLUXDRUM", .components = "BENZENE\"TOLUENE\"", .values = kBT, .prepare = Rates});
VR_CONFORMANCE(REFLUXDRUM_D2_distillate,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"TOTALREFLUX", kNo}},
                .values = kBT,
                .prepare = Rates});
VR_CONFORMANCE(REFLUXDRUM_D3_free_water_total_reflux,
               {.type = "REFLUXDRUM",
                .components = "WATER\"TOLUENE\"",
                .options = {{"VALIDPHASES", kFreeWater}},
                .values = kWT,
                .prepare = Rates});
VR_CONFORMANCE(REFLUXDRUM_D3_free_water_distillate,
               {.type = "REFLUXDRUM",
                .components = "WATER\"TOLUENE\"",
                .options = {{"VALIDPHASES", kFreeWater}, {"TOTALREFLUX", kNo}},
                .values = kWT,
                .prepare = Rates});
namespace {
conformance::Config Vessel(const char* head) {
  return {.type = "REFLUXDRUM",
          .components = "BENZENE\"TOLUENE\"",
          .options = {{"EQHEATCAP", kYes}, {"LIQUIDHEAD", kYes}, {"ENVHTTRANS", kYes}, {"H_TYPE", KRValue(head)}},
          .values = kBT,
          .prepare = Rates};
}
}  // namespace
static conformance::Registration vr_drum_d4_flat("REFLUXDRUM_D4_vessel_flat", Vessel("Flat"));
static conformance::Registration vr_drum_d4_elliptical("REFLUXDRUM_D4_vessel_elliptical", Vessel("Elliptical"));
static conformance::Registration vr_drum_d4_hemispherical("REFLUXDRUM_D4_vessel_hemispherical", Vessel("Hemispherical"));
VR_CONFORMANCE(REFLUXDRUM_D5_heat_in,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", "h1"}},
                .values = Join({kBT, {{"IN_HS.CONNECTION(\"h1\").Q", 2.0}, {"OUT_HS.Q", 1.5}}}),
                .prepare = Rates});
VR_CONFORMANCE(REFLUXDRUM_D5_heat_in_and_out,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", "h1"}, {"OUT_HS", ""}},
                .values = Join({kBT, {{"IN_HS.CONNECTION(\"h1\").Q", 2.0}, {"OUT_HS.Q", 1.5}}}),
                .prepare = Rates});

namespace {

struct Built : model_sheet::Built<ZQ_REFLUXDRUM> {
  explicit Built(const conformance::Config& c) : model_sheet::Built<ZQ_REFLUXDRUM>(c, "REFLUXDRUM") {}
  // The residuals of every instance of the equations named `name`, at the
  // values set (after names()).
  std::vector<double> residuals(const std::string& name) {
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model->Residuals(res.data(), 0, 0), prepared.equations);
    std::vector<double> out;
    for (const auto& e : model->EquationRecord().equations)
      if (e.name == name) out.push_back(res[static_cast<size_t>(e.index)]);
    return out;
  }
  // The non-zeros of the explicit equations (not the procedure
  // statements' outputs, named with [k]): one per term of their trees.
  int explicitNonZeros() {
    int n = 0;
    for (const auto& e : model->EquationRecord().equations)
      if (e.name.find('[') == std::string::npos)
        for (const ZQ_TreeNode& t : e.tree) n += t.kind == ZQ_TreeNode::Term;
    return n;
  }
};

conformance::Config Plain(const char* components, Options options = {}) {
  return {.type = "REFLUXDRUM", .components = components, .options = std::move(options)};
}

// --- structure and assignments ----------------------------------------------------------
TEST(RefluxDrumStructure, IdentityMembersPortsAndDefaults) {
  Built b(Case("REFLUXDRUM_D1_defaults"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  ZQ_REFLUXDRUM& m = *b.model;
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model REFLUXDRUM\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("MODEL REFLUXDRUM\t2006.5"));
  EXPECT_EQ(_CompatibilityREFLUXDRUM, 5);
  EXPECT_EQ(_JacDataREFLUXDRUM, 22);
  EXPECT_EQ(*REFLUXDRUMPropertyInfo(), 0);
  std::vector<std::string> names;
  for (ZQ_Type* p : m.Properties()) names.push_back(p->Name());
  ASSERT_EQ(names.size(), 99u);  // the base's ComponentList, then the 98 members
  EXPECT_EQ(names[1], "DEL_VL");
  EXPECT_EQ(names[29], "TIMESCALER");
  const std::vector<std::string> tail = {"IN_LIQ", "OUT_REFLUX", "OUT_LD", "OUT_WD", "IN_HS", "OUT_HS",
                                         "ZQ_PLIQ_SET1", "PLIQ", "ZQ_PLW_SET1", "PLW"};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), names.end() - 10));
  for (ZQ_MATERIALPORT* p : {&m.IN_LIQ, &m.OUT_REFLUX, &m.OUT_LD, &m.OUT_WD}) EXPECT_EQ(p->HostPortTypeCode(), 0);
  EXPECT_EQ(m.IN_HS.HostPortTypeCode(), 2);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
  EXPECT_STREQ(m.Q.Description(), "Actual duty ");
  EXPECT_STREQ(m.DEL_VL1.Description(), "Lower liquid 1 volume limit (fraction of range)");
  EXPECT_EQ(m.ONEDUM.Description(), nullptr);
  EXPECT_EQ(m.IN_LIQ.Direction(), ZQ_DirInput);
  EXPECT_EQ(m.OUT_WD.Direction(), ZQ_DirOutput);
  // Defaults: six-decimal PI, DEL_VL2 from DEL_VL, TAMB fixed at 10, the
  // states' initial specifications.
  EXPECT_DOUBLE_EQ((*m.PI).Value(), 3.141593);
  EXPECT_DOUBLE_EQ(m.DEL_VL2.Value(), -0.005);
  EXPECT_DOUBLE_EQ((*m.V_HEEL).Value(), -0.001);
  EXPECT_DOUBLE_EQ((*m.TAMB).Value(), 10.0);
  EXPECT_EQ(b.spec("TAMB"), ZQ_Fixed);
  EXPECT_EQ(b.spec("E"), ZQ_Initial);
  EXPECT_EQ(b.spec("MC(\"BENZENE\")"), ZQ_Initial);
  EXPECT_EQ(b.spec("V"), ZQ_Fixed);
  EXPECT_DOUBLE_EQ(m.EQUIPCP.Value(), 0.5);
  EXPECT_STREQ(m.LIQUIDHEAD.v(), "No");
  EXPECT_STREQ(m.H_TYPE.v(), "Flat");
  EXPECT_STREQ(m.TOTALREFLUX.v(), "Yes");
}

TEST(RefluxDrumAssignments, SubModelAndSpecifiedDutyFollowOptionsAndPorts) {
  struct Row {
    const char* name;
    conformance::Config config;
    bool liquid, freeWater;
    ZQ_SpecType qr;
  };
  auto stubs = [](conformance::Config c, std::vector<std::pair<std::string, std::string>> s) {
    c.stubs = std::move(s);
    return c;
  };
  const char* bt = "BENZENE\"TOLUENE\"";
  const Row rows[] = {
      {"defaults", Plain(bt), true, false, ZQ_Fixed},
      {"free water in small letters", Plain(bt, {{"VALIDPHASES", KRValue("vapor-liquid-freewater")}}), false,
       true, ZQ_Fixed},
      {"heat in, nowhere out", stubs(Plain(bt), {{"IN_HS", "h1"}}), true, false, ZQ_Free},
      {"heat in and out", stubs(Plain(bt), {{"IN_HS", "h1"}, {"OUT_HS", ""}}), true, false, ZQ_Fixed},
      {"heat out only", stubs(Plain(bt), {{"OUT_HS", ""}}), true, false, ZQ_Fixed},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Built b(r.config);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.model->ZQ_PLIQ_SET1.v().SetSize(), r.liquid ? 1 : 0);
    EXPECT_EQ(b.model->ZQ_PLW_SET1.v().SetSize(), r.freeWater ? 1 : 0);
    EXPECT_EQ(b.spec("QR"), r.qr);
  }
  // Even start fractions over three components; none over an empty list.
  Built three(Plain("WATER\"BENZENE\"TOLUENE\""));
  ASSERT_TRUE(three.result.ok) << three.result.error;
  for (const char* a : {"X", "X1", "X2"}) EXPECT_DOUBLE_EQ(three.get(Of(a, "TOLUENE")), 1.0 / 3.0) << a;
  Built none(Plain(""));
  EXPECT_TRUE(none.result.ok) << none.result.error;
}

// --- equations ----------------------------------------------------------------------------
// Equations and AddNonZero calls for N components: a N + b each.
TEST(RefluxDrumEquations, CountsForNComponents) {
  struct Row {
    const char* name;
    Options options;
    int eqA, eqB, nzA, nzB;
    int procedureEntries;  // the procedure statements' entries, whatever N
    const char* last;
  };
  const Row rows[] = {
      // PLEVVES: VL on LEVEL, HT, DIAM (4); PCHAIRX: two outputs on VL, V (6).
      {"defaults", {}, 4, 20, 16, 44, 10, "ZQ_Eqn84"},
      {"distillate", {{"TOTALREFLUX", KRValue("no")}}, 5, 26, 22, 57, 16, "ZQ_Eqn84"},
      // Two PLEVVES (8), PL12CHAIRX on VL1, VL2, V (8 each).
      {"free water, distillate", {{"VALIDPHASES", kFreeWater}, {"TOTALREFLUX", kNo}}, 8, 46, 32, 111, 32,
       "ZQ_Eqn84"},
      {"free water, total reflux", {{"VALIDPHASES", kFreeWater}}, 7, 40, 26, 98, 24, "ZQ_Eqn84"},
      // The residuals' order ends with the heat lost to the environment.
      {"distillate, environment", {{"TOTALREFLUX", kNo}, {"ENVHTTRANS", kYes}}, 5, 27, 22, 69, 16,
       "ZQ_Eqn83"},
  };
  const char* lists[] = {"WATER\"TOLUENE\"", "WATER\"BENZENE\"TOLUENE\""};
  for (const Row& r : rows)
    for (int n = 2; n <= 3; ++n) {
      SCOPED_TRACE(std::string(r.name) + ", N = " + std::to_string(n));
      Built b(Plain(lists[n - 2], r.options));
      ASSERT_TRUE(b.result.ok) << b.result.error;
      const std::vector<std::string> names = b.names();
      EXPECT_EQ(b.prepared.equations, r.eqA * n + r.eqB);
      EXPECT_EQ(b.explicitNonZeros(), r.nzA * n + r.nzB);
      EXPECT_EQ(b.prepared.nonZeros, r.nzA * n + r.nzB + r.procedureEntries);
      ASSERT_FALSE(names.empty());
      EXPECT_EQ(names.back(), r.last);
      EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn10"), n);
    }
}

// An empty component list: the balances keep the energy balance, the
// holdup is ML alone.  The drum alone is checked: the liquid sub-model
// evaluates no composition of no components.
TEST(RefluxDrumEquations, EmptyComponentListKeepsMLAlone) {
  conformance::Config c = Plain("");
  c.values = Uncomposed(kBT);
  c.prepare = Rates;
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn9")), "20 ML 44 0");
  EXPECT_EQ(b.equation("ZQ_Eqn5"), nullptr);
  EXPECT_NE(b.equation("ZQ_Eqn6"), nullptr);
  EXPECT_EQ(b.equation("ZQ_Eqn10"), nullptr);
  const std::vector<std::string> problems = conformance::VerifyObject(*b.model, c);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(RefluxDrumEquations, TreesTheHostReceives) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;
  };
  const char* d2 = "REFLUXDRUM_D2_distillate";
  const char* d4 = "REFLUXDRUM_D4_vessel_elliptical";
  const char* d3 = "REFLUXDRUM_D3_free_water_total_reflux";
  const Row rows[] = {
      {d2, "ZQ_Eqn1",
       "19 19 21 REFLUX_OVER X(\"BENZENE\") 21 LD_OVER X(\"BENZENE\") 19 21 der(M.MC(\"BENZENE\")) 22 i3600 "
       "TIMESCALER 19 21 OUT_REFLUX.F X(\"BENZENE\") 20 21 OUT_LD.F X(\"BENZENE\") 21 IN_LIQ.F "
       "IN_LIQ.Z(\"BENZENE\")"},
      {d2, "ZQ_Eqn11", "19 E 20 21 21 UCF13 P VL 21 ML HL"},
      {d2, "ZQ_Eqn37", "20 r1 21 OUT_LD.V RHOL"},
      {d2, "ZQ_Eqn74", "1 PHEAD"},
      {d2, "ZQ_Eqn84", "1 QENV"},
      {d4, "ZQ_Eqn12", "20 E 19 20 21 ML HL 21 21 UCF13 P VL 22 21 21 EQUIPMASS EQUIPCP T UCF18"},
      {d4, "ZQ_Eqn73", "20 PHEAD 21 21 RHOML UEC1 21 19 VESHEAD LEVEL UCF8"},
      {d4, "ZQ_Eqn81", "20 AENV 19 21 21 PI DIAM HT 21 r0.69008649 21 21 PI DIAM DIAM"},
      {d4, "ZQ_Eqn83", "20 QENV 21 21 UENV AENV 21 UCF6 20 T TAMB"},
      {d3, "ZQ_Eqn60", "20 r1 21 RHOL 19 22 LF1 RHOL1 22 LF2 RHOL2"},
      {d3, "ZQ_Eqn69", "20 LEVEL 19 LEVELL1 LEVELL2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Built b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Tree(*e), r.tree);
  }
}

// The head and the environment area at worked values.
TEST(RefluxDrumEquations, HeadAndEnvironmentArea) {
  struct Row {
    const char* head;
    double area;
  } rows[] = {{"Flat", 37.699116}, {"Elliptical", 40.0878135455}, {"Hemispherical", 43.982302}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.head);
    conformance::Config c = Vessel(r.head);
    c.values = Join({c.values, {{"RHOML", 800.0}, {"LEVEL", 1.5}, {"VESHEAD", 0.5}, {"PHEAD", 0.1569064},
                                {"DIAM", 2.0}, {"HT", 5.0}, {"AENV", r.area}}});
    Built b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    EXPECT_NEAR(b.residuals("ZQ_Eqn73").at(0), 0.0, 1e-12);
    const char* area = r.head[0] == 'F' ? "ZQ_Eqn80" : r.head[0] == 'E' ? "ZQ_Eqn81" : "ZQ_Eqn82";
    EXPECT_NEAR(b.residuals(area).at(0), 0.0, 1e-9);
  }
}

}  // namespace

namespace {

// --- solved cases --------------------------------------------------------------------------------
constexpr double kPi = 3.14159265358979323846;

// A drum D alone on the named components: a flat vertical vessel of
// diameter 1 m and height 2 m with V its volume, fed through IN_LIQ (port
// fixed) at 10 kmol/h.
struct DrumSheet : property_test::Sheet {
  DrumSheet(const std::vector<const char*>& names, Options options = {},
            const std::vector<std::pair<std::string, std::string>>& stubs = {})
      : Sheet("D."), names(names) {
    Add("REFLUXDRUM", "D", property_test::ListOf(names));
    for (const auto& [path, value] : options) Set(path, value);
    for (const auto& [port, name] : stubs) EXPECT_TRUE(fs.ConnectStub("D." + port, name)) << fs.Error();
    Build();
    Fix("DIAM", 1.0);
    Fix("HT", 2.0);
    Fix("V", kPi / 4.0 * 2.0);
  }
  void Feed(double t, double p, double h, const std::vector<double>& z) {
    Fix("IN_LIQ.F", 10.0);
    Fix("IN_LIQ.T", t);
    Fix("IN_LIQ.P", p);
    Fix("IN_LIQ.H", h);
    for (size_t i = 0; i < names.size(); ++i) Fix(Of("IN_LIQ.Z", names[i]), z[i]);
  }
  // Starts the drum and its liquid sub-model `sub` ("PLIQ" or "PLW") at
  // the state of `plain`, the same sub-model solved alone, with holdup ml.
  void StartFrom(property_test::Sheet& plain, const char* sub, double ml) {
    const std::string s = std::string(sub) + "(1).";
    const bool two = std::string(sub) == "PLW";
    const std::vector<const char*> scalars =
        two ? std::vector<const char*>{"LF1", "LF2", "HL1", "HL2", "RHOL1", "RHOL2", "MWL1", "MWL2"}
            : std::vector<const char*>{"HL", "RHOL", "MWL", "RHOML"};
    for (const char* m : scalars) {
      Set(s + m, KRValue(plain.Get(m)));
      Set(m, KRValue(plain.Get(m)));
    }
    for (const char* m : {"T", "P"}) {
      Set(s + m, KRValue(plain.Get(m)));
      Set(m, KRValue(plain.Get(m)));
    }
    if (two) Set(s + "LFW", KRValue(plain.Get("LFW")));
    // The sub-model's compositions, and the drum's liquid, holdups and,
    // with two liquids, their compositions.
    const std::vector<const char*> own = two ? std::vector<const char*>{"X1", "X2", "Z", "GAMMA1"}
                                             : std::vector<const char*>{"X"};
    const char* mixture = two ? "Z" : "X";
    for (const char* c : names) {
      for (const char* a : own) Set(Of(s + a, c), KRValue(plain.Get(Of(a, c))));
      if (two)
        for (const char* a : {"X1", "X2"}) Set(Of(a, c), KRValue(plain.Get(Of(a, c))));
      Set(Of("X", c), KRValue(plain.Get(Of(mixture, c))));
      Set(Of("MC", c), KRValue(plain.Get(Of(mixture, c)) * ml));
    }
    Set("ML", KRValue(ml));
    const double hl = two ? plain.Get("LF1") * plain.Get("HL1") + plain.Get("LF2") * plain.Get("HL2")
                          : plain.Get("HL");
    Set("HL", KRValue(hl));
    Set("E", KRValue(ml * hl));
  }
  std::vector<const char*> names;
};

// One liquid: benzene-toluene at 60 C, 1.2 bar.  At steady state the
// holdup has the feed's composition and enthalpy, the reflux takes the
// feed, nothing overflows, and the level gives the volume of a flat
// vertical vessel.  Heat sent in through IN_HS (with OUT_HS unconnected)
// changes nothing: the drum has no heating, and passes nothing on.
TEST(RefluxDrumSolve, SteadyOneLiquidByHand) {
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const std::vector<double> z = {0.4, 0.6};
  property_test::Alone plain("PROPS_LIQUID", names, "X");
  ASSERT_NO_FATAL_FAILURE(plain.State(60.0, 1.2, z));
  ASSERT_TRUE(plain.Solve().ok);
  for (const bool heatIn : {false, true}) {
    SCOPED_TRACE(heatIn ? "heat in" : "no heat ports");
    DrumSheet d(names, {}, heatIn ? std::vector<std::pair<std::string, std::string>>{{"IN_HS", "h1"}}
                                  : std::vector<std::pair<std::string, std::string>>{});
    ASSERT_NO_FATAL_FAILURE(d.Feed(60.0, 1.2, plain.Get("HL"), z));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LEVEL", 1.0));
    if (heatIn) {
      ASSERT_NO_FATAL_FAILURE(d.Fix("IN_HS.CONNECTION(\"h1\").Q", 50.0));
      EXPECT_EQ(d.Spec("QR"), ZQ_Free);
    }
    property_test::Alone start("PROPS_LIQUID", names, "X");
    ASSERT_NO_FATAL_FAILURE(start.State(50.0, 1.2, {0.5, 0.5}));
    ASSERT_TRUE(start.Solve().ok);
    d.StartFrom(start, "PLIQ", 50.0);
    const zek::SolveResult r = d.Solve();
    ASSERT_TRUE(r.ok) << r.message;

    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(d.Get(Of("X", names[i])), z[i], 1e-10) << names[i];
    EXPECT_NEAR(d.Get("T"), 60.0, 1e-7);
    EXPECT_NEAR(d.Get("HL"), plain.Get("HL"), 1e-12);
    EXPECT_NEAR(d.Get("OUT_REFLUX.F") + d.Get("REFLUX_OVER"), 10.0, 1e-9);
    EXPECT_NEAR(d.Get("REFLUX_OVER"), 0.0, 1e-12);
    EXPECT_NEAR(d.Get("OUT_REFLUX.FRAC"), 1.0, 1e-12);
    EXPECT_NEAR(d.Get("VL"), kPi / 4.0 * 1.0, 1e-9);
    EXPECT_NEAR(d.Get("ML"), d.Get("VL") * plain.Get("RHOL"), 1e-8);
    EXPECT_NEAR(d.Get("P"), 1.2, 1e-12);
    EXPECT_NEAR(d.Get("OUT_REFLUX.P"), 1.2, 1e-12);
    EXPECT_NEAR(d.Get("OUT_REFLUX.H"), plain.Get("HL"), 1e-12);
    EXPECT_NEAR(d.Get("E"), d.Get("ML") * d.Get("HL") - 1e-4 * 1.2 * d.Get("VL"), 1e-9);
    if (heatIn) { EXPECT_EQ(d.Get("OUT_HS.Q"), 0.0); }
  }
}

// LEVEL free and draws given: a drum of one liquid, fed `flow` of the
// fluid as a liquid at `t`, the reflux drawn at `reflux` of the feed (and,
// TOTALREFLUX "No", the distillate at `distillate` of it).  Draws below
// the feed fill the drum to its overflow, which takes the rest: REFLUX_OVER
// (and LD_OVER beside it, the two the same, each the overflow law's at the
// one liquid volume) = feed less draws, the holdup at the feed's
// composition and enthalpy, its volume in the overflow's band by the law
// (F_MAX times 3 t^2 - 2 t^3, t the volume past V over |DEL_VU| (V -
// V_HEEL)), the level that volume over the section (a flat vertical
// vessel, the level routine's volume going on past its top at the same
// slope).  Draws above the feed drain the drum: no steady state, and the
// empty drum Newton ends in, its fractions X summing to feed over draws,
// is refused by name; where Newton stalls short of it (1e-3 kmol/h), the
// start's note names the draws and the feed.  Each from the defaults and
// the README's list; and from a user's start of LEVEL below the band (0.5
// m, 1 m, 1.9 m in the 2 m drum) or above it (3 m), where the overflow is
// flat: a guess, which the drum's start does not keep for the volume, the
// same answer reached (kept, Newton ended in the empty drum of fractions
// summing to 5/3).  A horizontal drum and one with elliptical heads
// overflow alike, their volumes checked by the law (their levels are the
// level routine's).  And from a user's start of VL or ML below the band,
// in it or above it, alone or beside one of LEVEL: a guess as well, the
// same answer reached (kept, from below the band Newton ended in the same
// empty drum).
struct LevelFreeRow {
  std::string name;
  holder_fluids::Fluid fluid;
  double t, flow, reflux;
  double distillate = -1.0;  // below 0: total reflux
  double start = NAN;        // a user's start of `startOf`, where not NaN
  const char* startOf = "LEVEL";  // LEVEL, VL or ML
  double levelToo = NAN;          // LEVEL started here as well, where not NaN
  // The vessel's shape where not the flat vertical one, and its volume V
  // to go with it (the level routine's full volume).
  Options shape = {};
  double v = NAN;
  double top = 2.0;  // m: HT, the heads' depths above it; DIAM lying
};
void PrintTo(const LevelFreeRow& r, std::ostream* os) { *os << r.name; }
class RefluxDrumLevelFree : public ::testing::TestWithParam<LevelFreeRow> {};

TEST_P(RefluxDrumLevelFree, OverflowsWhatTheDrawsLeaveOrRefusesTheDrainedDrum) {
  const LevelFreeRow& row = GetParam();
  const holder_fluids::Fluid& f = row.fluid;
  const ferrant::PropertyPackage pkg = f.package();
  const double h = pkg.LiquidEnthalpy(row.t, f.z).v;
  const bool distillate = row.distillate >= 0.0;
  Options options = row.shape;
  if (distillate) options.push_back({"TOTALREFLUX", kNo});
  DrumSheet d(f.names, options);
  if (!std::isnan(row.v)) {
    ASSERT_NO_FATAL_FAILURE(d.Fix("V", row.v));
  }
  ASSERT_NO_FATAL_FAILURE(d.Feed(row.t, f.p, h, f.z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("IN_LIQ.F", row.flow));
  ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_REFLUX.F", row.reflux * row.flow));
  if (distillate) {
    ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_LD.F", row.distillate * row.flow));
  }
  if (!std::isnan(row.start)) d.Set(row.startOf, KRValue(row.start));
  if (!std::isnan(row.levelToo)) d.Set("LEVEL", KRValue(row.levelToo));
  const double drawn = (row.reflux + std::max(row.distillate, 0.0)) * row.flow;
  const zek::SolveResult r = zek::SolveSteadyState(d.fs);
  if (drawn > row.flow) {
    // Converged to the empty drum, the refusal; a solve that stalls short
    // of it, the start's note.
    ASSERT_FALSE(r.ok) << "LEVEL = " << d.Get("LEVEL") << ", ML = " << d.Get("ML");
    if (r.newton.ok()) {
      char sum[32];
      std::snprintf(sum, sizeof sum, "%.6g", row.flow / drawn);
      EXPECT_NE(r.message.find(std::string("D: the drum is empty (ML = 0 kmol) and its liquid's mole fractions X "
                                           "sum to ") + sum + ", not 1"),
                std::string::npos)
          << r.message;
    } else {
      EXPECT_NE(r.message.find("D: the draws given, OUT_REFLUX.F = " + zek::ShownNumber(row.reflux * row.flow)),
                std::string::npos)
          << r.message;
    }
    EXPECT_NE(r.message.find("runs dry"), std::string::npos) << r.message;
    return;
  }
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  EXPECT_EQ(r.equations, r.unknowns);

  // The overflow by the balances, split evenly where two outlets overflow.
  const double over = row.flow - drawn;
  const double each = distillate ? over / 2.0 : over;
  // The host's Newton stops once each residual is within 1e-10 of its
  // largest term at the unknowns' scales (100 kmol/h for a flow): the
  // balances close to some 1e-8 kmol/h, or 1e-9 of a larger feed.
  const double closed = 1e-9 * row.flow + 1e-8;
  EXPECT_NEAR(d.Get("REFLUX_OVER"), each, closed);
  if (distillate) {
    EXPECT_NEAR(d.Get("LD_OVER"), each, closed);
  }
  for (size_t i = 0; i < f.names.size(); ++i) EXPECT_NEAR(d.Get(Of("X", f.names[i])), f.z[i], 1e-10) << f.names[i];
  EXPECT_NEAR(d.Get("T"), row.t, 1e-6);
  // The heat balance: what enters against each outlet's flow and
  // overflow at the package's enthalpy of its composition at the drum's T.
  double leaving = 0.0;
  for (const auto& [port, overflow] : {std::pair<std::string, const char*>{"OUT_REFLUX", "REFLUX_OVER"},
                                       std::pair<std::string, const char*>{"OUT_LD", "LD_OVER"}}) {
    if (port == "OUT_LD" && !distillate) continue;
    std::vector<double> x;
    for (const char* c : f.names) x.push_back(d.Get(Of(port + ".Z", c)));
    const double hOut = pkg.LiquidEnthalpy(d.Get("T"), x).v;
    EXPECT_NEAR(d.Get(port + ".H"), hOut, 1e-9 * std::fabs(h)) << port;
    EXPECT_NEAR(d.Get(port + ".FRAC"), 1.0, 1e-12) << port;
    leaving += (d.Get(port + ".F") + d.Get(overflow)) * hOut;
  }
  EXPECT_NEAR(leaving, row.flow * h, closed * std::fabs(h));

  // The volume where the law's overflow is `each`: t by halving.
  auto global = [&](const char* name) {
    auto* g = dynamic_cast<ZQ_VarParam*>(d.fs.Find(name));
    EXPECT_NE(g, nullptr) << name;
    return g ? g->Value() : NAN;
  };
  const double fMax = global("F_MAX"), delVu = global("DEL_VU"), heel = global("V_HEEL");
  const double v = d.Get("V");
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (fMax * mid * mid * (3.0 - 2.0 * mid) < each ? lo : hi) = mid;
  }
  const double vl = v + 0.5 * (lo + hi) * std::fabs(delVu) * (v - heel);
  EXPECT_NEAR(d.Get("VL"), vl, 1e-12 * v);
  // Past the vessel's top, a hair above it.
  EXPECT_GT(d.Get("LEVEL"), row.top);
  EXPECT_LT(d.Get("LEVEL"), row.top * 1.05);
  if (row.shape.empty()) {
    EXPECT_NEAR(d.Get("LEVEL"), vl / (kPi / 4.0), 1e-11);
  }
  const double rhol = pkg.LiquidMolarDensity(row.t, f.z).v;
  EXPECT_NEAR(d.Get("ML"), vl * rhol, 1e-9 * vl * rhol);
  EXPECT_NEAR(d.Get("E"), d.Get("ML") * h - 1e-4 * f.p * vl, 1e-9 * std::fabs(d.Get("ML") * h) + 1e-12);
}

const holder_fluids::Fluid kBenzeneToluene{"benzene_toluene_1_2bar", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.2, 0.0};
const holder_fluids::Fluid kPentaneHexane{"pentane_hexane_3bar", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0, 0.0};
// A liquid 10 K below its bubble point by Raoult's law.
double Subcooled(const holder_fluids::Fluid& f) { return holder_fluids::Bubble(f, f.p) - 10.0; }

std::vector<LevelFreeRow> LevelFreeRows() {
  const holder_fluids::Fluid methanolWater = holder_fluids::FluidNamed("methanol_water_1atm");
  const holder_fluids::Fluid lightEnds = holder_fluids::FluidNamed("c3_c4_c5_20bar");
  struct Named {
    const holder_fluids::Fluid& fluid;
    double t;
  };
  const Named fluids[] = {{kBenzeneToluene, 60.0},
                          {kPentaneHexane, Subcooled(kPentaneHexane)},
                          {methanolWater, Subcooled(methanolWater)},
                          {lightEnds, Subcooled(lightEnds)}};
  std::vector<LevelFreeRow> rows;
  auto add = [&](const Named& n, double flow, const std::string& what, double reflux, double distillate) {
    const char* scale = flow < 1.0 ? "_1em3" : flow > 1e3 ? "_1e5" : "_100";
    rows.push_back({n.fluid.name + scale + what, n.fluid, n.t, flow, reflux, distillate});
  };
  for (const Named& n : fluids) {
    for (double flow : {1e-3, 100.0, 1e5}) add(n, flow, "_reflux_0_6", 0.6, -1.0);
    add(n, 100.0, "_reflux_1_2", 1.2, -1.0);
  }
  for (double flow : {1e-3, 1e5}) add(fluids[0], flow, "_reflux_1_2", 1.2, -1.0);
  add(fluids[0], 100.0, "_reflux_0_5_distillate_0_2", 0.5, 0.2);
  add(fluids[0], 100.0, "_reflux_0_5_distillate_0_7", 0.5, 0.7);
  // A user's start of LEVEL, in the band's place: each fluid at 1 m, the
  // first also at 0.5 m, 1.9 m and 3 m, at the small and the large feed,
  // with a distillate and drained.
  auto started = [&](const Named& n, double flow, const std::string& what, double reflux, double distillate,
                     double level) {
    add(n, flow, what + "_level_started_at_" + std::to_string(static_cast<int>(level * 10)) + "dm", reflux,
        distillate);
    rows.back().start = level;
  };
  for (const Named& n : fluids) started(n, 100.0, "_reflux_0_6", 0.6, -1.0, 1.0);
  for (double level : {0.5, 1.9, 3.0}) started(fluids[0], 100.0, "_reflux_0_6", 0.6, -1.0, level);
  for (double flow : {1e-3, 1e5}) started(fluids[0], flow, "_reflux_0_6", 0.6, -1.0, 1.0);
  started(fluids[0], 100.0, "_reflux_0_5_distillate_0_2", 0.5, 0.2, 1.0);
  started(fluids[0], 100.0, "_reflux_1_2", 1.2, -1.0, 1.0);
  // A horizontal drum, whose volume grows slowly near its top, and
  // elliptical heads (V the cylinder's and both heads', pi D^3 / 24 each).
  add(fluids[0], 100.0, "_reflux_0_6_horizontal", 0.6, -1.0);
  rows.back().shape = {{"ORIENTATION", KRValue("Horizontal")}};
  rows.back().top = 1.0;
  add(fluids[0], 100.0, "_reflux_0_6_elliptical_heads", 0.6, -1.0);
  rows.back().shape = {{"H_TYPE", KRValue("Elliptical")}};
  rows.back().v = kPi / 4.0 * 2.0 + kPi / 12.0;
  rows.back().top = 2.5;
  // Each shape from a user's start of LEVEL at half its top.
  for (size_t k = rows.size() - 2, end = rows.size(); k < end; ++k) {
    LevelFreeRow r = rows[k];
    r.name += "_level_started_at_half_its_top";
    r.start = r.top / 2.0;
    rows.push_back(r);
  }
  // A user's start of VL or ML, a guess as well: half V (below the band),
  // half-way through the band (by the defaults' DEL_VU and V_HEEL) or 1.5
  // V (above it), a holdup that volume's at the package's density; each
  // of three fluids, each shape for the first, with a distillate and
  // drained (kept, Newton ended in the empty drum whose fractions sum to
  // feed over draws, or at a holdup in the band it stopped short of).
  const size_t lying = rows.size() - 4, heads = rows.size() - 3;
  auto guessed = [&](LevelFreeRow r, const char* of) {
    const double v = std::isnan(r.v) ? kPi / 4.0 * 2.0 : r.v;
    const double rhol = r.fluid.package().LiquidMolarDensity(r.t, r.fluid.z).v;
    const std::pair<const char*, double> places[] = {
        {"_below", 0.5 * v}, {"_in_the_band", v + 0.5 * 0.005 * (v + 0.001)}, {"_above", 1.5 * v}};
    for (const auto& [place, vl] : places) {
      LevelFreeRow g = r;
      g.name += std::string("_") + of + "_started" + place;
      g.startOf = of;
      g.start = std::string(of) == "VL" ? vl : vl * rhol;
      rows.push_back(g);
    }
  };
  for (const char* of : {"VL", "ML"}) {
    for (size_t k = 0; k < 3; ++k) {
      add(fluids[k], 100.0, "_reflux_0_6", 0.6, -1.0);
      const LevelFreeRow r = rows.back();
      rows.pop_back();
      guessed(r, of);
    }
    guessed(rows[lying], of);
    guessed(rows[heads], of);
  }
  for (const auto& [what, reflux, distillate] :
       {std::tuple<const char*, double, double>{"_reflux_0_5_distillate_0_2", 0.5, 0.2}, {"_reflux_1_2", 1.2, -1.0}}) {
    add(fluids[0], 100.0, what, reflux, distillate);
    const LevelFreeRow r = rows.back();
    rows.pop_back();
    guessed(r, "VL");
  }
  // LEVEL started at 1 m beside the volume.
  add(fluids[0], 100.0, "_reflux_0_6_level_started_at_10dm", 0.6, -1.0);
  {
    const LevelFreeRow r = rows.back();
    rows.pop_back();
    guessed(r, "VL");
    for (size_t k = rows.size() - 3; k < rows.size(); ++k) rows[k].levelToo = 1.0;
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Rows, RefluxDrumLevelFree, ::testing::ValuesIn(LevelFreeRows()),
                         [](const ::testing::TestParamInfo<LevelFreeRow>& i) { return i.param.name; });

// Free water, LEVEL and LEVELL2 free and the draws given: a flat vertical
// drum fed `flow` of water with a hydrocarbon (z_w 0.3) at t, 2 bar, the
// reflux drawn at `reflux` of the liquid 1 that enters by the lever rule
// (and the distillate at `distillate` of it), the water draw at `water` of
// the free water.  Draws below each liquid's share fill the drum to its
// overflow: each liquid leaves as it enters, so the overflows are what
// enters of each liquid less its draws (REFLUX_OVER and LD_OVER the same,
// each half of liquid 1's rest); the overflow law's total F_MAX (3 t^2 -
// 2 t^3) at t the volume past V over |DEL_VU| V, each outlet taking its
// liquid's share of the volume; the layers' levels their volumes over the
// section, their holdups by the package's densities, the holdup's X their
// mix, and the heat balance at the package's enthalpies.  A draw above its
// liquid's share runs that layer dry: no steady state, refused by name
// (the start's note after the failed solve).  Each from the defaults and
// the README's list, and from a user's start of LEVEL at 1 m, below the
// band: a guess the layers' levels replace.  A horizontal drum, whose
// layers' volumes are not in their levels' ratio, overflows alike, its
// volumes checked by the law.  And from a user's start of one layer's
// part, a guess as well: LEVELL1, LEVELL2, VL1, VL2, ML1 or ML2 below its
// answer (half its value there), at it (the layer's share of the volume
// the law gives, a level that volume over the section, near the
// horizontal drum's) or above the drum alone (1.5 times the vessel's top
// or volume, a holdup that volume's at the package's density); kept,
// Newton met a singular Jacobian or stopped at an unnamed last iterate.
enum class Against { Below, At, Above };
struct WaterLevelFreeRow {
  std::string name;
  std::vector<const char*> names;  // water first
  double t, flow, reflux, water;
  double distillate = -1.0;  // below 0: total reflux
  bool horizontal = false;   // a horizontal drum, DIAM 1 m lying, 2 m long
  double start = NAN;        // a user's start of LEVEL, where not NaN
  // A user's start of one layer's part (none where empty), placed against
  // its answer.
  std::string layerStart = {};
  Against against = Against::At;
};
void PrintTo(const WaterLevelFreeRow& r, std::ostream* os) { *os << r.name; }
class RefluxDrumFreeWaterLevelFree : public ::testing::TestWithParam<WaterLevelFreeRow> {};

TEST_P(RefluxDrumFreeWaterLevelFree, OverflowsEachLiquidsRestOrRefusesTheDrainedLayer) {
  const WaterLevelFreeRow& row = GetParam();
  const std::vector<double> z = {0.3, 0.7};
  const double p = 2.0;
  property_test::Alone plain("PROPS_LWE", row.names);
  ASSERT_NO_FATAL_FAILURE(plain.State(row.t, p, z));
  ASSERT_TRUE(plain.Solve().ok);
  const double x1w = plain.Get(Of("X1", "WATER")), x2w = plain.Get(Of("X2", "WATER"));
  const double hl1 = plain.Get("HL1"), hl2 = plain.Get("HL2");
  // The lever rule.
  const double enters2 = row.flow * (z[0] - x1w) / (x2w - x1w), enters1 = row.flow - enters2;
  const double hIn = (enters1 * hl1 + enters2 * hl2) / row.flow;
  const bool distillate = row.distillate >= 0.0;
  Options options = {{"VALIDPHASES", kFreeWater}};
  if (distillate) options.push_back({"TOTALREFLUX", kNo});
  if (row.horizontal) options.push_back({"ORIENTATION", KRValue("Horizontal")});
  DrumSheet d(row.names, options);
  ASSERT_NO_FATAL_FAILURE(d.Feed(row.t, p, hIn, z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("IN_LIQ.F", row.flow));
  ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_REFLUX.F", row.reflux * enters1));
  ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_WD.F", row.water * enters2));
  if (distillate) {
    ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_LD.F", row.distillate * enters1));
  }
  if (!std::isnan(row.start)) d.Set("LEVEL", KRValue(row.start));
  const double drawn1 = (row.reflux + std::max(row.distillate, 0.0)) * enters1, drawn2 = row.water * enters2;
  const double rest1 = enters1 - drawn1, rest2 = enters2 - drawn2;
  const double each1 = distillate ? rest1 / 2.0 : rest1;

  // The total overflow by the law, t by halving; each liquid's share of
  // the volume its outlet's share of the total.
  auto global = [&](const char* name) {
    auto* g = dynamic_cast<ZQ_VarParam*>(d.fs.Find(name));
    EXPECT_NE(g, nullptr) << name;
    return g ? g->Value() : NAN;
  };
  const double fMax = global("F_MAX"), delVu = global("DEL_VU");
  const double over = (distillate ? 2.0 * each1 : each1) + rest2;
  const double total = each1 + rest2;  // the law's overflow, of which each outlet takes its share
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (fMax * mid * mid * (3.0 - 2.0 * mid) < total ? lo : hi) = mid;
  }
  const double v = d.Get("V");
  const double vl = v + 0.5 * (lo + hi) * std::fabs(delVu) * v;
  const double vl2 = vl * rest2 / total, vl1 = vl - vl2;

  if (!row.layerStart.empty()) {
    const bool one = row.layerStart.back() == '1';
    const double layer = one ? vl1 : vl2, rhol = plain.Get(one ? "RHOL1" : "RHOL2");
    const std::string part = row.layerStart.substr(0, row.layerStart.size() - 1);
    const double section = kPi / 4.0, top = row.horizontal ? 1.0 : 2.0;
    const double at = part == "LEVELL" ? layer / section : part == "VL" ? layer : layer * rhol;
    const double above = part == "LEVELL" ? 1.5 * top : part == "VL" ? 1.5 * v : 1.5 * v * rhol;
    d.Set(row.layerStart, KRValue(row.against == Against::Below ? 0.5 * at
                                  : row.against == Against::At  ? at
                                                                : above));
  }
  const zek::SolveResult r = zek::SolveSteadyState(d.fs);
  if (drawn1 > enters1 || drawn2 > enters2) {
    ASSERT_FALSE(r.ok) << "LEVEL = " << d.Get("LEVEL") << ", ML = " << d.Get("ML");
    EXPECT_NE(r.message.find("runs dry"), std::string::npos) << r.message;
    const std::string named =
        drawn1 > enters1 ? "D: the draws given of liquid 1, OUT_REFLUX.F = " + zek::ShownNumber(row.reflux * enters1)
                         : "D: the draws given of the free water (liquid 2), OUT_WD.F = " + zek::ShownNumber(drawn2);
    EXPECT_NE(r.message.find(named), std::string::npos) << r.message;
    return;
  }
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  EXPECT_EQ(r.equations, r.unknowns);

  const double closed = 1e-9 * row.flow + 1e-8;
  EXPECT_NEAR(d.Get("REFLUX_OVER"), each1, closed);
  if (distillate) {
    EXPECT_NEAR(d.Get("LD_OVER"), each1, closed);
  }
  EXPECT_NEAR(d.Get("WD_OVER"), rest2, closed);
  EXPECT_NEAR(d.Get("T"), row.t, 1e-6);
  EXPECT_NEAR(d.Get(Of("X1", "WATER")), x1w, 1e-9);
  EXPECT_NEAR(d.Get(Of("X2", "WATER")), x2w, 1e-9);
  // The heat balance at the package's enthalpies of the two liquids.
  EXPECT_NEAR(d.Get("OUT_REFLUX.H"), hl1, 1e-9 * std::fabs(hl1));
  EXPECT_NEAR(d.Get("OUT_WD.H"), hl2, 1e-9 * std::fabs(hl2));
  const double leaving = (drawn1 + rest1) * d.Get("OUT_REFLUX.H") + (drawn2 + rest2) * d.Get("OUT_WD.H");
  EXPECT_NEAR(leaving, row.flow * hIn, closed * (std::fabs(hl1) + std::fabs(hl2)));

  // The volumes by the law.
  EXPECT_NEAR(d.Get("VL"), vl, 1e-11 * v) << "overflow " << over;
  EXPECT_NEAR(d.Get("VL1"), vl1, 1e-9 * v);
  EXPECT_NEAR(d.Get("VL2"), vl2, 1e-9 * v);
  if (!row.horizontal) {
    EXPECT_NEAR(d.Get("LEVELL1"), vl1 / (kPi / 4.0), 1e-9);
    EXPECT_NEAR(d.Get("LEVELL2"), vl2 / (kPi / 4.0), 1e-9);
    EXPECT_NEAR(d.Get("LEVEL"), vl / (kPi / 4.0), 1e-9);
    EXPECT_GT(d.Get("LEVEL"), 2.0);
  }
  EXPECT_NEAR(d.Get("LEVEL"), d.Get("LEVELL1") + d.Get("LEVELL2"), 1e-12);
  const double ml1 = vl1 * plain.Get("RHOL1"), ml2 = vl2 * plain.Get("RHOL2");
  EXPECT_NEAR(d.Get("ML1"), ml1, 1e-8 * ml1);
  EXPECT_NEAR(d.Get("ML2"), ml2, 1e-8 * ml2);
  EXPECT_NEAR(d.Get(Of("X", "WATER")), (ml1 * x1w + ml2 * x2w) / (ml1 + ml2), 1e-9);
}

std::vector<WaterLevelFreeRow> WaterLevelFreeRows() {
  struct Pair {
    const char* name;
    const char* other;
    double t;
  };
  const Pair pairs[] = {{"water_toluene_30C", "TOLUENE", 30.0},
                        {"water_benzene_40C", "BENZENE", 40.0},
                        {"water_n_hexane_30C", "N-HEXANE", 30.0}};
  std::vector<WaterLevelFreeRow> rows;
  auto add = [&](const Pair& pr, double flow, const std::string& what, double reflux, double water,
                 double distillate) {
    const char* scale = flow < 1.0 ? "_1em3" : flow > 1e3 ? "_1e5" : "_100";
    rows.push_back({std::string(pr.name) + scale + what, {"WATER", pr.other}, pr.t, flow, reflux, water, distillate});
  };
  for (const Pair& pr : pairs) {
    for (double flow : {1e-3, 100.0, 1e5}) add(pr, flow, "_reflux_0_6_water_0_5", 0.6, 0.5, -1.0);
    add(pr, 100.0, "_reflux_1_2_water_0_5", 1.2, 0.5, -1.0);
    add(pr, 100.0, "_reflux_0_6_water_1_3", 0.6, 1.3, -1.0);
  }
  add(pairs[0], 100.0, "_reflux_0_5_distillate_0_2_water_0_5", 0.5, 0.5, 0.2);
  add(pairs[0], 100.0, "_reflux_0_9_water_0_1", 0.9, 0.1, -1.0);
  add(pairs[0], 100.0, "_reflux_0_1_water_0_9", 0.1, 0.9, -1.0);
  for (double flow : {1e-3, 1e5}) {
    add(pairs[0], flow, "_reflux_1_2_water_0_5", 1.2, 0.5, -1.0);
    add(pairs[0], flow, "_reflux_0_6_water_1_3", 0.6, 1.3, -1.0);
  }
  add(pairs[0], 100.0, "_reflux_0_5_distillate_0_7_water_0_5", 0.5, 0.5, 0.7);
  add(pairs[0], 100.0, "_reflux_0_6_water_0_5_horizontal", 0.6, 0.5, -1.0);
  rows.back().horizontal = true;
  // A user's start of LEVEL below the band (from which, kept, Newton met
  // a singular Jacobian), each pair, with a distillate, drained, lying.
  const size_t end = rows.size();
  for (size_t k = 0; k < end; ++k) {
    const WaterLevelFreeRow& r = rows[k];
    const bool each = r.flow == 100.0 && r.reflux == 0.6 && r.water == 0.5 && r.distillate < 0.0 && !r.horizontal;
    const bool other = r.name.rfind("water_toluene_30C", 0) == 0 && r.flow == 100.0 && !each;
    if (!each && !other) continue;
    WaterLevelFreeRow started = r;
    started.name += "_level_started_at_1m";
    started.start = 1.0;
    rows.push_back(started);
  }
  // A user's start of one layer's part: each pair, standing and lying,
  // each part below, at and above its answer; and the toluene pair's
  // water level with a distillate and each layer drained.
  const char* parts[] = {"LEVELL1", "LEVELL2", "VL1", "VL2", "ML1", "ML2"};
  const std::pair<Against, const char*> places[] = {
      {Against::Below, "below"}, {Against::At, "at"}, {Against::Above, "above"}};
  auto layered = [&](WaterLevelFreeRow r, const char* part, const std::pair<Against, const char*>& place) {
    r.name += std::string("_") + part + "_started_" + place.second + "_its_answer";
    r.layerStart = part;
    r.against = place.first;
    rows.push_back(r);
  };
  for (const Pair& pr : pairs)
    for (const bool lying : {false, true})
      for (const char* part : parts)
        for (const auto& place : places) {
          add(pr, 100.0, lying ? "_reflux_0_6_water_0_5_horizontal" : "_reflux_0_6_water_0_5", 0.6, 0.5, -1.0);
          WaterLevelFreeRow r = rows.back();
          rows.pop_back();
          r.horizontal = lying;
          layered(r, part, place);
        }
  for (const auto& [what, reflux, water, distillate] :
       {std::tuple<const char*, double, double, double>{"_reflux_0_5_distillate_0_2_water_0_5", 0.5, 0.5, 0.2},
        {"_reflux_1_2_water_0_5", 1.2, 0.5, -1.0},
        {"_reflux_0_6_water_1_3", 0.6, 1.3, -1.0}})
    for (const char* part : {"LEVELL2", "VL1", "ML2"}) {
      add(pairs[0], 100.0, what, reflux, water, distillate);
      WaterLevelFreeRow r = rows.back();
      rows.pop_back();
      layered(r, part, places[0]);
    }
  // LEVEL started at 1 m beside the water layer's level, standing and
  // lying.
  for (const bool lying : {false, true})
    for (const auto& place : places) {
      add(pairs[0], 100.0,
          lying ? "_reflux_0_6_water_0_5_horizontal_level_started_at_1m" : "_reflux_0_6_water_0_5_level_started_at_1m",
          0.6, 0.5, -1.0);
      WaterLevelFreeRow r = rows.back();
      rows.pop_back();
      r.horizontal = lying;
      r.start = 1.0;
      layered(r, "LEVELL2", place);
    }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Rows, RefluxDrumFreeWaterLevelFree, ::testing::ValuesIn(WaterLevelFreeRows()),
                         [](const ::testing::TestParamInfo<WaterLevelFreeRow>& i) { return i.param.name; });

// Free water: water-toluene with z_w = 0.3 at 30 C, 2 bar, both levels
// given.  Reflux takes liquid 1, the water draw liquid 2, by the lever
// rule; each liquid's volume is measured from the bottom.
TEST(RefluxDrumSolve, SteadyFreeWaterByTheLeverRule) {
  const std::vector<const char*> names = {"WATER", "TOLUENE"};
  const std::vector<double> z = {0.3, 0.7};
  property_test::Alone plain("PROPS_LWE", names);
  ASSERT_NO_FATAL_FAILURE(plain.State(30.0, 2.0, z));
  ASSERT_TRUE(plain.Solve().ok);
  const double hIn = plain.Get("LF1") * plain.Get("HL1") + plain.Get("LF2") * plain.Get("HL2");
  DrumSheet d(names, {{"VALIDPHASES", kFreeWater}});
  ASSERT_NO_FATAL_FAILURE(d.Feed(30.0, 2.0, hIn, z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LEVEL", 1.0));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LEVELL2", 0.3));
  // The holdup at the levels' split.
  const double ml1 = kPi / 4.0 * 0.7 * plain.Get("RHOL1"), ml2 = kPi / 4.0 * 0.3 * plain.Get("RHOL2");
  const double x1w = plain.Get(Of("X1", "WATER")), x2w = plain.Get(Of("X2", "WATER"));
  const double xw = (ml1 * x1w + ml2 * x2w) / (ml1 + ml2);
  property_test::Alone start("PROPS_LWE", names);
  ASSERT_NO_FATAL_FAILURE(start.State(30.0, 2.0, {xw, 1.0 - xw}));
  ASSERT_TRUE(start.Solve().ok);
  d.StartFrom(start, "PLW", ml1 + ml2);
  for (const auto& [m, v] : Values{{"ML1", ml1}, {"ML2", ml2}, {"VL1", kPi / 4.0 * 0.7}, {"VL2", kPi / 4.0 * 0.3},
                                   {"VL", kPi / 4.0}, {"LEVELL1", 0.7}, {"OUT_REFLUX.F", 7.0}, {"OUT_WD.F", 3.0}})
    d.Set(m, KRValue(v));
  const zek::SolveResult r = d.Solve();
  ASSERT_TRUE(r.ok) << r.message;

  EXPECT_NEAR(d.Get("T"), 30.0, 1e-7);
  const double f2 = 10.0 * (0.3 - x1w) / (x2w - x1w);
  EXPECT_NEAR(d.Get("OUT_WD.F") + d.Get("WD_OVER"), f2, 1e-8);
  EXPECT_NEAR(d.Get("OUT_REFLUX.F") + d.Get("REFLUX_OVER"), 10.0 - f2, 1e-8);
  for (const char* o : {"WD_OVER", "REFLUX_OVER"}) EXPECT_NEAR(d.Get(o), 0.0, 1e-12) << o;
  for (const char* c : {"WATER", "TOLUENE"}) {
    EXPECT_NEAR(d.Get(Of("OUT_REFLUX.Z", c)), d.Get(Of("X1", c)), 1e-12) << c;
    EXPECT_NEAR(d.Get(Of("OUT_WD.Z", c)), d.Get(Of("X2", c)), 1e-12) << c;
  }
  EXPECT_NEAR(d.Get(Of("X1", "WATER")), x1w, 1e-9);
  EXPECT_NEAR(d.Get("OUT_REFLUX.H"), plain.Get("HL1"), 1e-9);
  EXPECT_NEAR(d.Get("OUT_WD.H"), plain.Get("HL2"), 1e-9);
  EXPECT_NEAR(d.Get("LEVEL"), d.Get("LEVELL1") + d.Get("LEVELL2"), 1e-12);
  EXPECT_NEAR(d.Get("VL1"), kPi / 4.0 * 0.7, 1e-9);
  EXPECT_NEAR(d.Get("VL2"), kPi / 4.0 * 0.3, 1e-9);
  EXPECT_NEAR(d.Get("ML2"), d.Get("VL2") * d.Get("RHOL2"), 1e-9);
}

}  // namespace

namespace {

// A benzene-toluene drum at the steady state of the one-liquid case, z =
// (0.4, 0.6) at 60 C, its level then freed and the reflux fixed at
// `reflux`: the dynamic runs start here.
void SteadyThenReflux(DrumSheet& d, double reflux) {
  const std::vector<const char*>& names = d.names;
  property_test::Alone plain("PROPS_LIQUID", names, "X");
  ASSERT_NO_FATAL_FAILURE(plain.State(60.0, 1.2, {0.4, 0.6}));
  ASSERT_TRUE(plain.Solve().ok);
  ASSERT_NO_FATAL_FAILURE(d.Feed(60.0, 1.2, plain.Get("HL"), {0.4, 0.6}));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LEVEL", 1.0));
  d.StartFrom(plain, "PLIQ", 75.0);
  ASSERT_TRUE(d.Solve().ok);
  ASSERT_NO_FATAL_FAILURE(d.Free("LEVEL"));
  ASSERT_NO_FATAL_FAILURE(d.Fix("OUT_REFLUX.F", reflux));
}

// Filling: 10 in, 6 out.  The holdup grows by 4 kmol an hour (exactly,
// under backward Euler), the level by that volume over the section.
TEST(RefluxDrumDynamic, FillingRaisesHoldupAndLevel) {
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  const double ml0 = d.Get("ML"), level0 = d.Get("LEVEL"), rhol = d.Get("RHOL");
  zek::IntegrationOptions o;
  o.method = zek::IntegrationOptions::Method::FixedEuler;
  o.step = 0.1;
  zek::Integrator run(d.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().message;
  EXPECT_NEAR(d.Get("ML"), ml0 + 4.0, 1e-9);
  // The level by the volume of the holdup; the density stays within 5e-5:
  // the internal energy carries the liquid's P V, whose growth warms
  // the holdup by some hundredths of a kelvin.
  EXPECT_NEAR(d.Get("LEVEL"), (ml0 + 4.0) / (d.Get("RHOL") * kPi / 4.0), 1e-9);
  EXPECT_NEAR(d.Get("LEVEL"), level0 + 4.0 / (rhol * kPi / 4.0), 1e-4);
  EXPECT_NEAR(d.Get("RHOL"), rhol, 5e-5 * rhol);
  EXPECT_NEAR(d.Get(Of("X", "BENZENE")), 0.4, 1e-10);
  EXPECT_NEAR(d.Get("REFLUX_OVER"), 0.0, 1e-12);
}

// The drum's variable-step runs, each at the tolerances of its case
// (absTol a hundredth of relTol).
class RefluxDrumRun : public ::testing::TestWithParam<double> {
 protected:
  zek::IntegrationOptions Held() const {
    zek::IntegrationOptions o;
    o.relTol = GetParam();
    o.absTol = GetParam() / 100;
    return o;
  }
};

// Washout: in = out = 10 kmol/h; a step in the feed's composition decays
// in the holdup M with the time constant M/10.  The relaxation damps what
// each step leaves, and the runs are 1 to 8 tolerances of the fraction
// off it at every point; the bound allows fifty.  At 1e-4 that is 3.5e-3
// of the 0.3 the fraction moves, so a time constant a tenth off fails
// there, one a thousandth off at 1e-6 and tighter.  The holdup itself
// stays put (in = out), at every tolerance.
TEST_P(RefluxDrumRun, WashoutAfterAStepInTheFeed) {
  const double relTol = GetParam();
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 10.0));
  const double m = d.Get("ML"), x0 = 0.4, z = 0.7;
  property_test::Alone feed("PROPS_LIQUID", d.names, "X");
  ASSERT_NO_FATAL_FAILURE(feed.State(60.0, 1.2, {z, 1.0 - z}));
  ASSERT_TRUE(feed.Solve().ok);
  ASSERT_NO_FATAL_FAILURE(d.Fix(Of("IN_LIQ.Z", "BENZENE"), z));
  ASSERT_NO_FATAL_FAILURE(d.Fix(Of("IN_LIQ.Z", "TOLUENE"), 1.0 - z));
  ASSERT_NO_FATAL_FAILURE(d.Fix("IN_LIQ.H", feed.Get("HL")));
  zek::Integrator run(d.fs, Held());
  ASSERT_TRUE(run.Record("D.X(\"BENZENE\")"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(2.0 * m / 10.0)) << run.Report().Summary();
  const auto& times = run.Times();
  const auto& x = run.Series(0);
  ASSERT_GT(times.size(), 5u);
  for (size_t j = 0; j < times.size(); ++j) {
    const double want = z + (x0 - z) * std::exp(-10.0 * times[j] / m);
    EXPECT_NEAR(x[j], want, 50.0 * (relTol * want + relTol / 100)) << times[j];
  }
  EXPECT_NEAR(d.Get("ML"), m, 1e-8);
}

// Filled past the top: the overflow takes what the reflux does not, the
// liquid just above the vessel's volume.  At 10 h the liquid is still
// settling: warmed a little while it filled (its internal energy carries
// the liquid's P V), it cools back to the feed's temperature and its
// volume shrinks with it, so the overflow is some 1.4e-6 kmol/h short of
// the excess (2e-9 at 20 h).  The bound allows 1e-5 for that, and ten
// times the run's tolerance on the 4 kmol/h; an overflow that took only a
// share of the excess, or none, is kmol/h off.
TEST_P(RefluxDrumRun, OverflowTakesTheExcessWhenFull) {
  const double relTol = GetParam();
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  zek::Integrator run(d.fs, Held());
  ASSERT_TRUE(run.Record("D.REFLUX_OVER"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(10.0)) << run.Report().Summary();
  EXPECT_NEAR(run.Series(0).front(), 0.0, 1e-12);
  EXPECT_NEAR(d.Get("REFLUX_OVER"), 4.0, 1e-5 + 10.0 * (relTol * 4.0 + relTol / 100));
  const double v = d.Get("V");
  EXPECT_GT(d.Get("VL"), v);
  EXPECT_LT(d.Get("VL"), v * 1.005);
  EXPECT_NEAR(d.Get("OUT_REFLUX.FRAC"), 1.0, 1e-12);
}

// Drained: 10 in, 14 out by the reflux given.  The holdup falls by 4 kmol
// an hour, and when it is gone, at ML / 4 h by hand, the run stops there,
// naming the drum as run dry and the reflux given out of it.
TEST_P(RefluxDrumRun, DrainedByItsRefluxStopsWhenEmpty) {
  const double relTol = GetParam();
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 14.0));
  const double ml = d.Get("ML"), empty = ml / 4.0;
  zek::Integrator run(d.fs, Held());
  ASSERT_TRUE(run.Record("D.ML"));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5 * empty)) << run.Report().Summary();
  EXPECT_FALSE(run.IntegrateTo(2.0 * empty));
  const std::string& m = run.Report().message;
  EXPECT_NEAR(run.Report().time, empty, 10 * relTol * empty) << m;
  for (const char* part : {"D ran dry", "D.OUT_REFLUX.F = 14", "give a smaller one"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  const auto& t = run.Times();
  for (size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(run.Series(0)[k], ml - 4.0 * t[k], 10 * relTol * ml) << t[k];
  // The drum stops at its last holdup, never below 0: a value below 0
  // in the message is only the refused iterate past the stop, named as
  // having left its bounds.
  EXPECT_GE(d.Get("ML"), 0.0) << m;
  if (m.find(" = -") != std::string::npos) {
    EXPECT_NE(m.find("left its bounds"), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, RefluxDrumRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// The filling drum (10 kmol/h in, 6 out by its reflux, from its steady
// level of 1 m) with its feed cut to nothing or to a 1e-9 kmol/h trickle
// at 0.5 h and restored at 1 h, at once or by ramps over 0.1 h; or shut
// in, the reflux cut and restored with it.  Benzene and toluene, and
// n-hexane and n-heptane, 40/60 at 60 C and 1.2 bar.  The holdup follows
// the hand's integral of the feed less the reflux, at the feed's
// composition throughout, and nothing overflows (full would be some
// 15 kmol, twice the start); shut in, the drum has no heating and lets
// nothing go, so its moles and its energy stand where the cut left them.
using feed_cuts::FeedCut;
struct DrumFluid {
  const char* name;
  std::vector<const char*> names;
};
void PrintTo(const DrumFluid* f, std::ostream* os) { *os << f->name; }
const DrumFluid kDrumBT{"benzene_toluene", {"BENZENE", "TOLUENE"}};
const DrumFluid kDrumHexHep{"hexane_heptane", {"N-HEXANE", "N-HEPTANE"}};
class RefluxDrumCut : public ::testing::TestWithParam<std::tuple<const DrumFluid*, FeedCut, bool>> {};
TEST_P(RefluxDrumCut, HoldupFollowsTheIntegralsAndHoldsShutIn) {
  const auto& [fluid, c, shutIn] = GetParam();
  DrumSheet d(fluid->names);
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  const double ml0 = d.Get("ML");
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(d.fs, o);
  for (const std::string& path : {std::string("D.ML"), std::string("D.E"), Of("D.X", fluid->names[0]),
                                  std::string("D.REFLUX_OVER")})
    ASSERT_TRUE(run.Record(path)) << path;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow feed{10.0, c, 0.5, 1.0};
  const feed_cuts::CutFlow reflux{6.0, shutIn ? c : FeedCut{6.0, c.ramp, c.relTol}, 0.5, 1.0};
  ASSERT_NO_FATAL_FAILURE(feed.Schedule(run, "D.IN_LIQ.F"));
  if (shutIn) {
    ASSERT_NO_FATAL_FAILURE(reflux.Schedule(run, "D.OUT_REFLUX.F"));
  }
  for (int k = 1; k <= 15; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 15u);
  const double shut = feed.cutAt + (c.ramp ? feed.span : 0.0);
  double eShut = NAN;
  size_t held = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    EXPECT_NEAR(run.Series(0)[k], ml0 + feed.Integral(t[k]) - reflux.Integral(t[k]), 10 * c.relTol * ml0);
    EXPECT_NEAR(run.Series(2)[k], 0.4, 1e-9);
    EXPECT_NEAR(run.Series(3)[k], 0.0, 1e-12);
    if (!shutIn || t[k] < shut || t[k] > feed.restoreAt) continue;
    if (std::isnan(eShut)) eShut = run.Series(1)[k];
    EXPECT_NEAR(run.Series(1)[k], eShut, 10 * c.relTol * std::fabs(eShut));
    ++held;
  }
  if (shutIn) {
    EXPECT_GT(held, 2u);
  }
}
INSTANTIATE_TEST_SUITE_P(Cuts, RefluxDrumCut,
                         ::testing::Combine(::testing::Values(&kDrumBT, &kDrumHexHep),
                                            ::testing::ValuesIn(feed_cuts::FeedCuts()), ::testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param)->name) +
                                  (std::get<2>(i.param) ? "_shut_in_" : "_feed_cut_") +
                                  feed_cuts::Name({std::get<1>(i.param), i.index});
                         });

// The filling drum's reflux feeding a flow-driven tee that holds nothing
// (its leg taking half), the reflux cut to nothing or to a 1e-9 kmol/h
// trickle at 0.5 h and restored at 1 h, at once or by ramps: at every
// output time each of the tee's products carries its share of the
// reflux, the drum's liquid composition and enthalpy, through the cut
// and back (below EPS the tee takes its one feed's state as it is).
class RefluxDrumTeeCut : public ::testing::TestWithParam<std::tuple<const DrumFluid*, FeedCut>> {};
TEST_P(RefluxDrumTeeCut, TeeDownstreamCarriesTheDrumsLiquid) {
  const auto& [fluid, c] = GetParam();
  DrumSheet d(fluid->names);
  ASSERT_NO_FATAL_FAILURE(d.Add("TEESPLITTER", "T", property_test::ListOf(fluid->names)));
  ASSERT_TRUE(d.fs.Connect("D.OUT_REFLUX", "T.IN_F")) << d.fs.Error();
  for (const char* port : {"T.OUT_P", "T.OUT_LEG"}) ASSERT_TRUE(d.fs.ConnectStub(port, "")) << d.fs.Error();
  ASSERT_NO_FATAL_FAILURE(d.Build());
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(d.fs, o);
  const std::string first = fluid->names[0];
  for (const std::string& path : {std::string("T.OUT_LEG.F"), std::string("T.OUT_P.F"), Of("T.OUT_P.Z", first.c_str()),
                                  Of("T.OUT_LEG.Z", first.c_str()), std::string("T.OUT_P.H"), std::string("D.HL"),
                                  Of("D.X", first.c_str())})
    ASSERT_TRUE(run.Record(path)) << path;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow reflux{6.0, c, 0.5, 1.0};
  ASSERT_NO_FATAL_FAILURE(reflux.Schedule(run, "D.OUT_REFLUX.F"));
  for (int k = 1; k <= 15; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  const auto& t = run.Times();
  ASSERT_GT(t.size(), 15u);
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    // At a step's time the run keeps the flow before it and after it.
    const double after = reflux.At(t[k]), before = reflux.At(t[k], true);
    const double f = std::fabs(run.Series(0)[k] - 0.5 * before) < std::fabs(run.Series(0)[k] - 0.5 * after) ? before
                                                                                                         : after;
    EXPECT_NEAR(run.Series(0)[k], 0.5 * f, 1e-9 * f + 1e-11 * reflux.full);
    EXPECT_NEAR(run.Series(1)[k], 0.5 * f, 1e-9 * f + 1e-11 * reflux.full);
    EXPECT_NEAR(run.Series(2)[k], run.Series(6)[k], 1e-12);
    EXPECT_NEAR(run.Series(3)[k], run.Series(6)[k], 1e-12);
    EXPECT_NEAR(run.Series(4)[k], run.Series(5)[k], 1e-12 * std::fabs(run.Series(5)[k]));
  }
}
INSTANTIATE_TEST_SUITE_P(Cuts, RefluxDrumTeeCut,
                         ::testing::Combine(::testing::Values(&kDrumBT, &kDrumHexHep),
                                            ::testing::ValuesIn(feed_cuts::FeedCuts())),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param)->name) + "_reflux_cut_" +
                                  feed_cuts::Name({std::get<1>(i.param), i.index});
                         });

// A given value changed between two output times of the filling run, or
// by the schedule, one row per bad kind, is refused by its path before any
// step.  The feed's temperature is given beside its enthalpy, which the
// drum takes: no equation reads it (the schedule refuses to step it), but
// a fresh start refuses it at 0 K, and so does the run.  So with the
// active area, a tray's that no equation of the drum reads: at 0 it is
// refused as a stage's is.
using changed_value::Change;
class RefluxDrumChange : public ::testing::TestWithParam<Change> {};

TEST_P(RefluxDrumChange, IsCheckedByPathBeforeAnyStep) {
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  const zek::IntegrationOptions o;
  zek::Integrator run(d.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  const double ml = d.Get("ML");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(d.fs, run, o, "D." + GetParam().path, GetParam().value,
                                                                    1.0, GetParam().unread,
                                                                    [&] { EXPECT_EQ(d.Get("ML"), ml); }));
}

// The same kinds as the end of a ramp of the schedule, at each tolerance:
// refused where the ramp begins.
TEST_P(RefluxDrumChange, RampedToIsRefusedWhereTheRampBegins) {
  for (const double relTol : {1e-4, 1e-6, 1e-8}) {
    SCOPED_TRACE(relTol);
    DrumSheet d({"BENZENE", "TOLUENE"});
    ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
    zek::IntegrationOptions o;
    o.relTol = relTol;
    o.absTol = relTol / 100;
    zek::Integrator run(d.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
    ASSERT_NO_FATAL_FAILURE(ramped_bad_value::ExpectRefusedWhereTheRampBegins(
        d.fs, run, "D." + GetParam().path, GetParam().value, 1.3, GetParam().unread));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefluxDrumChange,
                         ::testing::Values(Change{"negative_feed", "IN_LIQ.F", -100.0},
                                           Change{"undefined_feed", "IN_LIQ.F", NAN},
                                           Change{"negative_reflux", "OUT_REFLUX.F", -1.0},
                                           Change{"no_pressure", "IN_LIQ.P", 0.0},
                                           Change{"feed_at_0_K", "IN_LIQ.T", -273.15, true},
                                           Change{"no_volume", "V", 0.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"no_active_area", "STAGEAREA", 0.0, true}),
                         changed_value::NameOf);

}  // namespace

namespace {

// --- what the host receives: procedure statements and worked entries ----------------------
// The drum's procedure statements in each configuration: names, fixed
// identifiers, modes, groups and outputs; a PCHAIRX statement whose only
// solver inputs are VL and V has the entries output, VL, V per output.
TEST(RefluxDrumHost, ProcedureStatements) {
  struct Call {
    const char* name;
    int id, mode, block;
    const char* output;
  };
  struct Row {
    const char* config;
    std::vector<Call> calls;
  };
  const Row rows[] = {
      {"REFLUXDRUM_D2_distillate",
       {{"ZQ_Eqn64[1]", 337026576, 0, 29, "VL"},
        {"ZQ_Eqn65[1]", 337027568, 5, 29, "OUT_REFLUX.FRAC"},
        {"ZQ_Eqn65[2]", 337027568, 5, 29, "REFLUX_OVER"},
        {"ZQ_Eqn70[1]", 337032104, 5, 30, "OUT_LD.FRAC"},
        {"ZQ_Eqn70[2]", 337032104, 5, 30, "LD_OVER"}}},
      {"REFLUXDRUM_D3_free_water_distillate",
       {{"ZQ_Eqn66[1]", 337028504, 0, 29, "VL1"},
        {"ZQ_Eqn67[1]", 337029360, 0, 29, "VL2"},
        {"ZQ_Eqn68[1]", 337030368, 5, 29, "OUT_REFLUX.FRAC"},
        {"ZQ_Eqn68[2]", 337030368, 5, 29, "REFLUX_OVER"},
        {"ZQ_Eqn71[1]", 337033232, 5, 30, "OUT_LD.FRAC"},
        {"ZQ_Eqn71[2]", 337033232, 5, 30, "LD_OVER"},
        {"ZQ_Eqn72[1]", 337034464, 5, 31, "OUT_WD.FRAC"},
        {"ZQ_Eqn72[2]", 337034464, 5, 31, "WD_OVER"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Built b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const std::vector<std::string> names = b.names();
    ZQ_REFLUXDRUM& m = *b.model;
    const auto calls = model_sheet::ProcedureCalls(m);
    ASSERT_EQ(calls.size(), r.calls.size());
    for (size_t k = 0; k < calls.size(); ++k) {
      const auto& e = *calls[k];
      const Call& c = r.calls[k];
      SCOPED_TRACE(c.name);
      EXPECT_EQ(e.name, c.name);
      EXPECT_EQ(e.eqnId, c.id);
      EXPECT_EQ(e.group, m.m_firstGroup + c.block);
      ASSERT_NE(e.procedureObject, nullptr);
      EXPECT_EQ(e.procedureObject->Mode(), c.mode);
      const int output = e.name[e.name.size() - 2] == '2' ? 1 : 0;
      EXPECT_EQ(e.procedureObject->OutputVar(output)->PathName(), std::string("M.") + c.output);
    }
    // "ZQ_Eqn69" follows the three statements of block 29.
    if (r.calls[0].name == std::string("ZQ_Eqn66[1]")) {
      const auto at = std::find(names.begin(), names.end(), "ZQ_Eqn69");
      ASSERT_NE(at, names.end());
      EXPECT_EQ(*(at - 1), "ZQ_Eqn68[2]");
    }
  }
  Built d1(Case("REFLUXDRUM_D1_defaults"));
  ASSERT_TRUE(d1.result.ok) << d1.result.error;
  d1.names();
  const auto& record = d1.model->EquationRecord();
  for (const char* name : {"ZQ_Eqn65[1]", "ZQ_Eqn65[2]"}) {
    SCOPED_TRACE(name);
    const auto* e = d1.equation(name);
    ASSERT_NE(e, nullptr);
    std::vector<std::string> vars;
    for (int k = 0; k < e->nonZeroCount; ++k)
      vars.push_back(record.nonZeros[static_cast<size_t>(e->firstNonZero + k)].var->PathName());
    const std::string out = name[9] == '1' ? "M.OUT_REFLUX.FRAC" : "M.REFLUX_OVER";
    EXPECT_EQ(vars, (std::vector<std::string>{out, "M.VL", "M.V"}));
  }
}

// The entries of one instance of each worked statement, in registered
// order, against the hand derivatives at the conformance point.
TEST(RefluxDrumHost, WorkedJacobianEntries) {
  struct Row {
    const char* config;
    const char* equation;
    std::vector<std::pair<std::string, double>> entries;  // path below M, value
  };
  auto in = [](const Values& values, const std::string& path) {
    for (const auto& [k, x] : values)
      if (k == path) return x;
    ADD_FAILURE() << "no value " << path;
    return 0.0;
  };
  auto v = [&](const std::string& path) { return in(kBT, path); };
  auto vw = [&](const std::string& path) { return in(kWT, path); };
  const double ts = 3600.0, dmc = 0.4, x = v(Of("X", "BENZENE"));
  const double ucf13 = 1e-4, ucf18 = 1e6, uec1 = 9.80665, ucf8 = 1e-5, pi = 3.141593, ucf6 = 0.0036, tamb = 10.0;
  const double head = v("VESHEAD") + v("LEVEL"), dt = v("T") - tamb;
  const double s1 = vw("LF1") / vw("RHOL1") + vw("LF2") / vw("RHOL2");
  const Row rows[] = {
      {"REFLUXDRUM_D2_distillate", "ZQ_Eqn1",
       {{"REFLUX_OVER", x}, {"X(\"BENZENE\")", v("REFLUX_OVER")}, {"LD_OVER", x}, {"X(\"BENZENE\")", v("LD_OVER")},
        {"MC(\"BENZENE\")'", 3600.0 / ts}, {"TIMESCALER", -3600.0 * dmc / (ts * ts)}, {"OUT_REFLUX.F", x},
        {"X(\"BENZENE\")", v("OUT_REFLUX.F")}, {"OUT_LD.F", x}, {"X(\"BENZENE\")", v("OUT_LD.F")},
        {"IN_LIQ.F", -v(Of("IN_LIQ.Z", "BENZENE"))}, {"IN_LIQ.Z(\"BENZENE\")", -v("IN_LIQ.F")}}},
      {"REFLUXDRUM_D1_defaults", "ZQ_Eqn9", {{"ML", 1.0}, {"MC(\"BENZENE\")", -1.0}, {"MC(\"TOLUENE\")", -1.0}}},
      {"REFLUXDRUM_D4_vessel_flat", "ZQ_Eqn12",
       {{"E", 1.0}, {"ML", -v("HL")}, {"HL", -v("ML")}, {"UCF13", v("P") * v("VL")}, {"P", ucf13 * v("VL")},
        {"VL", ucf13 * v("P")}, {"EQUIPMASS", -v("EQUIPCP") * v("T") / ucf18},
        {"EQUIPCP", -v("EQUIPMASS") * v("T") / ucf18}, {"T", -v("EQUIPMASS") * v("EQUIPCP") / ucf18},
        {"UCF18", v("EQUIPMASS") * v("EQUIPCP") * v("T") / (ucf18 * ucf18)}}},
      {"REFLUXDRUM_D3_free_water_total_reflux", "ZQ_Eqn60",
       {{"RHOL", -s1}, {"LF1", -vw("RHOL") / vw("RHOL1")},
        {"RHOL1", vw("RHOL") * vw("LF1") / (vw("RHOL1") * vw("RHOL1"))}, {"LF2", -vw("RHOL") / vw("RHOL2")},
        {"RHOL2", vw("RHOL") * vw("LF2") / (vw("RHOL2") * vw("RHOL2"))}}},
      {"REFLUXDRUM_D2_distillate", "ZQ_Eqn37", {{"OUT_LD.V", -v("RHOL")}, {"RHOL", -v("OUT_LD.V")}}},
      {"REFLUXDRUM_D4_vessel_flat", "ZQ_Eqn73",
       {{"PHEAD", 1.0}, {"RHOML", -uec1 * head * ucf8}, {"UEC1", -v("RHOML") * head * ucf8},
        {"VESHEAD", -v("RHOML") * uec1 * ucf8}, {"LEVEL", -v("RHOML") * uec1 * ucf8},
        {"UCF8", -v("RHOML") * uec1 * head}}},
      {"REFLUXDRUM_D4_vessel_flat", "ZQ_Eqn80",
       {{"AENV", 1.0}, {"PI", -v("DIAM") * v("HT")}, {"DIAM", -pi * v("HT")}, {"HT", -pi * v("DIAM")},
        {"PI", -0.5 * v("DIAM") * v("DIAM")}, {"DIAM", -0.5 * pi * v("DIAM")}, {"DIAM", -0.5 * pi * v("DIAM")}}},
      {"REFLUXDRUM_D4_vessel_flat", "ZQ_Eqn83",
       {{"QENV", 1.0}, {"UENV", -v("AENV") * ucf6 * dt}, {"AENV", -v("UENV") * ucf6 * dt},
        {"UCF6", -v("UENV") * v("AENV") * dt}, {"T", -v("UENV") * v("AENV") * ucf6},
        {"TAMB", v("UENV") * v("AENV") * ucf6}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Built b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    std::vector<double> jac(static_cast<size_t>(b.prepared.nonZeros), -99.0);
    ASSERT_EQ(b.model->Jacobian(jac.data(), 0, 0), b.prepared.nonZeros);
    const auto* e = b.equation(r.equation);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->nonZeroCount, static_cast<int>(r.entries.size()));
    const auto& record = b.model->EquationRecord();
    for (int k = 0; k < e->nonZeroCount; ++k) {
      const ZQ_VarParam* var = record.nonZeros[static_cast<size_t>(e->firstNonZero + k)].var;
      const auto* d = dynamic_cast<const ZQ_Derivative*>(var);
      std::string path = d ? d->Of().PathName() + "'" : var->PathName();
      path = path.rfind("M.", 0) == 0 ? path.substr(2) : path;
      const auto& [name, value] = r.entries[static_cast<size_t>(k)];
      EXPECT_EQ(path, name) << k;
      EXPECT_NEAR(jac[static_cast<size_t>(e->firstNonZero + k)], value, 1e-12 * (1.0 + std::abs(value)))
          << name << " " << k;
    }
  }
}

}  // namespace

namespace {

// --- bad input -------------------------------------------------------------------------------
// A zero time scaler (only ever above 0: the accumulations divide by it)
// is refused before the solve by its path; a zero unit factor makes a
// residual non-finite: the host names the model and the equation.
TEST(RefluxDrumBadInput, NonFiniteResidualsAreNamed) {
  struct Row {
    const char* name;  // a member or global set to 0
    Options options;
    const char* equation;  // the equation named, or the refused value
  } rows[] = {{"D.TIMESCALER", {}, "D.TIMESCALER = 0: must be above 0"}, {"UCF18", {{"EQHEATCAP", kYes}}, "D: ZQ_Eqn12"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
    property_test::Alone plain("PROPS_LIQUID", names, "X");
    ASSERT_NO_FATAL_FAILURE(plain.State(60.0, 1.2, {0.4, 0.6}));
    ASSERT_TRUE(plain.Solve().ok);
    DrumSheet d(names, r.options);
    ASSERT_NO_FATAL_FAILURE(d.Feed(60.0, 1.2, plain.Get("HL"), {0.4, 0.6}));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LEVEL", 1.0));
    d.StartFrom(plain, "PLIQ", 7.5);
    ASSERT_TRUE(d.fs.SetValue(r.name, KRValue(0.0))) << d.fs.Error();
    const zek::SolveResult result = zek::SolveSteadyState(d.fs);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(r.equation), std::string::npos) << result.message;
  }
}

// Total reflux with the distillate joined downstream: OUT_LD is in no
// equation of the drum, and the assembly names the joined inlet's state as
// left without equations.
TEST(RefluxDrumBadInput, DistillateJoinedUnderTotalRefluxIsNamed) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("BENZENE\"TOLUENE\"");
  ASSERT_NE(fs.AddModel("REFLUXDRUM", "D"), nullptr) << fs.Error();
  ASSERT_NE(fs.AddModel("REFLUXDRUM", "E"), nullptr) << fs.Error();
  ASSERT_TRUE(fs.Connect("D.OUT_LD", "E.IN_LIQ")) << fs.Error();
  const zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;
  for (const char* p : {"D.IN_LIQ.F", "D.IN_LIQ.T", "D.IN_LIQ.P", "D.IN_LIQ.H", "D.IN_LIQ.Z(\"BENZENE\")",
                        "D.IN_LIQ.Z(\"TOLUENE\")", "D.LEVEL", "E.LEVEL", "D.OUT_REFLUX.F", "E.OUT_REFLUX.F"})
    EXPECT_TRUE(fs.SetSpec(p, ZQ_Fixed)) << p;
  // The feed's enthalpy the package's for its liquid at its temperature
  // and composition: its default 0 is below any state of benzene and
  // toluene.
  auto at = [&](const char* path) { return dynamic_cast<ZQ_REALVARIABLE&>(*fs.Find(path)).v(); };
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};
  const std::vector<double> z = {at("D.IN_LIQ.Z(\"BENZENE\")"), at("D.IN_LIQ.Z(\"TOLUENE\")")};
  ASSERT_TRUE(fs.SetValue("D.IN_LIQ.H", KRValue(pkg.LiquidEnthalpy(at("D.IN_LIQ.T"), z).v))) << fs.Error();
  zek::Assembly a(fs);
  EXPECT_FALSE(a.Assemble());
  for (const char* v : {"E.IN_LIQ.T", "E.IN_LIQ.H", "E.IN_LIQ.Z(\"BENZENE\")"})
    EXPECT_NE(a.Error().find(v), std::string::npos) << a.Error();
}


// Every given value the drum's run under reflux (its active area, which no
// equation reads, among them) weighs, changed between two calls to each kind
// it cannot be, is refused by path before any step, as a start refuses it
// (run_given_sweep.h).
TEST(RefluxDrumGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  DrumSheet d({"BENZENE", "TOLUENE"});
  ASSERT_NO_FATAL_FAILURE(SteadyThenReflux(d, 6.0));
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(d.fs,
      run_given_sweep::RunTo(d.fs, zek::IntegrationOptions{}, 0.5), 1.0);
}

}  // namespace
