// The reflux drum: its structure and assignments, its equations in every
// configuration that changes them, the trees and procedure entries the
// host receives, and steady and dynamic cases against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/column/refluxdrum.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"
#include "tests/platform/property_test_support.h"

extern "C" {
// Declared by hand with C linkage, so a renamed symbol shows up when the test links, not when it
// compiles. IdentityMembersPortsAndDefaults pins the values of all three.
extern int _CompatibilityREFLUXDRUM;
extern int _JacDataREFLUXDRUM;
int* REFLUXDRUMPropertyInfo();
}

namespace {

using column_test::Case;
using column_test::Join;
using column_test::Options;
using column_test::Tree;
using column_test::Under;
using column_test::Values;

std::string Of(const std::string& array, const std::string& c) { return array + "(\"" + c + "\")"; }

// A drum's own point for components a, b: every variable away from the
// others, the levels inside the vessel so that no band of the outlet
// fractions acts.
Values Point(const char* a, const char* b) {
  // The numbers deliberately do not close the drum's equations, so a wrong sign or a dropped term
  // changes a residual. LEVEL, for example, is 1.1 while LEVELL1 + LEVELL2 = 0.7 + 0.3, which
  // leaves 0.1 in ZQ_Eqn69. Keep LEVEL, LEVELL1 and LEVELL2 between 0 and HT when changing them.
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
  // The offset s differs between the two components, so the fractions do not sum to 1. X is 0.42
  // and 0.64, X1 is 0.38 and 0.56, and the outlet ports' Z is 0.41 and 0.62. MC is 16 and 24,
  // which does sum to ML = 40. X2 gives the first component 0.97, so in a free-water drum water
  // has to be passed first.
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
  // Each outlet gets its own flow, and H and T follow from it: F is 5, 6.5 and 8, H is 0.2, 0.26
  // and 0.32, T is 57.5, 57.65 and 57.8. With equal values, an equation that read the wrong port
  // would give the same residual and pass unseen.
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
// Component a must be the water: the second liquid holds 0.98 of it, in line with that liquid's
// MWL2 of 18.1 and RHOL2 of 52.9. With the arguments swapped, the compositions would contradict
// the densities and molar masses beside them.
Values FreeWater(const char* a, const char* b) {
  const std::string s = "PLW(1).";
  return {{s + "T", 58.5}, {s + "P", 1.05}, {s + "LF1", 0.62}, {s + "LF2", 0.38},
                     {s + "HL1", 0.071}, {s + "HL2", -0.279}, {s + "RHOL1", 9.1}, {s + "RHOL2", 52.9},
                     {s + "MWL1", 86.1}, {s + "MWL2", 18.1}, {Of(s + "Z", a), 0.41}, {Of(s + "Z", b), 0.59},
                     {Of(s + "X1", a), 0.01}, {Of(s + "X1", b), 0.99}, {Of(s + "X2", a), 0.98},
                     {Of(s + "X2", b), 0.02}};
}
// Each set pairs the drum's point with the one sub-model its configurations create: PLIQ(1) for a
// single liquid, PLW(1) for free water. A configuration therefore has to take the set that matches
// both its component list and its VALIDPHASES.
const Values kBT = Join({Point("BENZENE", "TOLUENE"), Liquid("BENZENE", "TOLUENE")});
const Values kWT = Join({Point("WATER", "TOLUENE"), FreeWater("WATER", "TOLUENE")});
// The point without the members indexed by component.
Values Uncomposed(const Values& v) {
  Values out;
  // Only a quoted index marks a component. PLIQ(1).T has a numeric index and stays, while
  // PLIQ(1).X("BENZENE") and IN_LIQ.Z("BENZENE") are dropped.
  for (const auto& e : v)
    if (e.first.find("(\"") == std::string::npos) out.push_back(e);
  return out;
}

// The accumulations carry values, so their columns are checked.
void Rates(zek::Flowsheet&, ZQ_ModelType& model, bool built) {
  if (!built) return;
  // The cast is unchecked, so this hook may only be given to configurations whose type is
  // REFLUXDRUM.
  auto& d = static_cast<ZQ_REFLUXDRUM&>(model);
  // With an empty component list the loop does nothing and E alone gets a rate;
  // EmptyComponentListKeepsMLAlone relies on that.
  for (const char* c : vandor::dsl::each(d.ComponentList)) d.MC(c).DERIVATIVE().SetValue(0.4);
  d.E.DERIVATIVE().SetValue(0.02);
}

const KRValue kFreeWater("Vapor-Liquid-FreeWater");
const KRValue kNo("No"), kYes("Yes");

}  // namespace

// --- conformance: every configuration that changes the equations -----------------------------
VR_CONFORMANCE(REFLUXDRUM_D1_defaults,
               {.type = "REFLUXDRUM", .components = "BENZENE\"TOLUENE\"", .values = kBT, .prepare = Rates});
// TOTALREFLUX defaults to Yes, so this is the case that brings in the distillate's equations. The
// counts test below shows their size: N + 6 more equations than the defaults.
VR_CONFORMANCE(REFLUXDRUM_D2_distillate,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .options = {{"TOTALREFLUX", kNo}},
                .values = kBT,
                .prepare = Rates});
// WATER comes first in the list, as in kWT, whose values address PLW(1) and not PLIQ(1).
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
// Turns on the heat capacity, the liquid head and the heat lost to the environment together. The
// head type then decides which area equation is present: ZQ_Eqn80 for Flat, ZQ_Eqn81 for
// Elliptical, ZQ_Eqn82 for Hemispherical.
conformance::Config Vessel(const char* head) {
  return {.type = "REFLUXDRUM",
          .components = "BENZENE\"TOLUENE\"",
          .options = {{"EQHEATCAP", kYes}, {"LIQUIDHEAD", kYes}, {"ENVHTTRANS", kYes}, {"H_TYPE", KRValue(head)}},
          .values = kBT,
          .prepare = Rates};
}
}  // namespace
// These objects are built during static initialisation, and Vessel reads kBT and kYes, so those
// constants must stay defined above them in this file. The tests below fetch configurations by the
// registered name, so renaming one means changing its Case(...) or table entry too.
static conformance::Registration vr_drum_d4_flat("REFLUXDRUM_D4_vessel_flat", Vessel("Flat"));
static conformance::Registration vr_drum_d4_elliptical("REFLUXDRUM_D4_vessel_elliptical", Vessel("Elliptical"));
static conformance::Registration vr_drum_d4_hemispherical("REFLUXDRUM_D4_vessel_hemispherical", Vessel("Hemispherical"));
// Heat comes in and OUT_HS has no stub, which is the one port arrangement that leaves QR free.
// OUT_HS.Q is given a value all the same.
VR_CONFORMANCE(REFLUXDRUM_D5_heat_in,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", "h1"}},
                .values = Join({kBT, {{"IN_HS.CONNECTION(\"h1\").Q", 2.0}, {"OUT_HS.Q", 1.5}}}),
                .prepare = Rates});
// With the outlet connected as well, QR is fixed again, so the two heat cases differ in
// specification as well as in ports.
VR_CONFORMANCE(REFLUXDRUM_D5_heat_in_and_out,
               {.type = "REFLUXDRUM",
                .components = "BENZENE\"TOLUENE\"",
                .stubs = {{"IN_HS", "h1"}, {"OUT_HS", ""}},
                .values = Join({kBT, {{"IN_HS.CONNECTION(\"h1\").Q", 2.0}, {"OUT_HS.Q", 1.5}}}),
                .prepare = Rates});

namespace {

struct Built : column_test::Built<ZQ_REFLUXDRUM> {
  explicit Built(const conformance::Config& c) : column_test::Built<ZQ_REFLUXDRUM>(c, "REFLUXDRUM") {}
  // The residuals of every instance of the equations named `name`, at the
  // values set (after names()).
  std::vector<double> residuals(const std::string& name) {
    // The fill of -99 is a marker: an equation whose residual the model never writes keeps it and
    // fails the near-zero checks, where a fill of 0 would pass.
    std::vector<double> res(static_cast<size_t>(prepared.equations), -99.0);
    EXPECT_EQ(model->Residuals(res.data(), 0, 0), prepared.equations);
    std::vector<double> out;
    // One name can cover several instances, such as ZQ_Eqn10 with one per component, and e.index
    // is the instance's place in the residual vector. A name that is absent gives an empty result,
    // so a caller's .at(0) throws and fails the test.
    for (const auto& e : model->EquationRecord().equations)
      if (e.name == name) out.push_back(res[static_cast<size_t>(e.index)]);
    return out;
  }
  // The non-zeros of the explicit equations (not the procedure
  // statements' outputs, named with [k]): one per term of their trees.
  int explicitNonZeros() {
    // Terms are counted one by one without merging, so a variable that stands several times in a
    // tree counts each time, as X("BENZENE") does four times in ZQ_Eqn1 with distillate.
    int n = 0;
    for (const auto& e : model->EquationRecord().equations)
      if (e.name.find('[') == std::string::npos)
        for (const ZQ_TreeNode& t : e.tree) n += t.kind == ZQ_TreeNode::Term;
    return n;
  }
};

// Sets neither values nor a prepare hook, so what a test reads from such a drum is what the build
// itself assigned.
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
  // Must stay an ASSERT: the indexing below and names.end() - 10 need the full list. The positions
  // also pin the declaration order, so a member added in the middle shifts them.
  ASSERT_EQ(names.size(), 99u);  // the base's ComponentList, then the 98 members
  EXPECT_EQ(names[1], "DEL_VL");
  EXPECT_EQ(names[29], "TIMESCALER");
  const std::vector<std::string> tail = {"IN_LIQ", "OUT_REFLUX", "OUT_LD", "OUT_WD", "IN_HS", "OUT_HS",
                                         "ZQ_PLIQ_SET1", "PLIQ", "ZQ_PLW_SET1", "PLW"};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), names.end() - 10));
  for (ZQ_MATERIALPORT* p : {&m.IN_LIQ, &m.OUT_REFLUX, &m.OUT_LD, &m.OUT_WD}) EXPECT_EQ(p->HostPortTypeCode(), 0);
  EXPECT_EQ(m.OUT_HS.HostPortTypeCode(), 2);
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
  // Takes the configuration by value, so each row gets its own copy with the stubs replaced.
  auto stubs = [](conformance::Config c, std::vector<std::pair<std::string, std::string>> s) {
    c.stubs = std::move(s);
    return c;
  };
  const char* bt = "BENZENE\"TOLUENE\"";
  // Two rules are tabulated. Exactly one sub-model set has a member, chosen by VALIDPHASES
  // whatever its letter case. QR is free only when heat enters and has no outlet; an outlet, with
  // or without an inlet, keeps it fixed.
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
  // There is no 1/N to start from here, so the check is only that the build still succeeds.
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
  // Worked for the defaults at N = 2: 4*2 + 20 = 28 equations, 16*2 + 44 = 76 explicit entries,
  // and 76 + 10 = 86 non-zeros in all. The procedure entries add up the same way: distillate calls
  // PCHAIRX twice, 4 + 2*6 = 16; free water calls PL12CHAIRX twice at total reflux, 8 + 2*8 = 24,
  // and three times with distillate, 8 + 3*8 = 32.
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
  // Values indexed by component are taken out first, since a drum with no components has no such
  // members to set.
  c.values = Uncomposed(kBT);
  c.prepare = Rates;
  Built b(c);
  ASSERT_TRUE(b.result.ok) << b.result.error;
  b.names();
  EXPECT_EQ(Tree(*b.equation("ZQ_Eqn9")), "20 ML 44 0");
  EXPECT_EQ(b.equation("ZQ_Eqn5"), nullptr);
  EXPECT_NE(b.equation("ZQ_Eqn6"), nullptr);
  EXPECT_EQ(b.equation("ZQ_Eqn10"), nullptr);
  // Runs the conformance check on the drum object directly, at the values and rates just given,
  // and reports each problem as its own failure.
  const std::vector<std::string> problems = conformance::VerifyObject(*b.model, c);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The strings are the trees in prefix order, an operator's code ahead of its operands. They pin
// the order of operands as well as the algebra, so swapping two factors fails here even though
// every residual stays the same.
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

// The head and the environment area at the Parts' values.
TEST(RefluxDrumEquations, HeadAndEnvironmentArea) {
  // With DIAM 2 and HT 5 the side is 3.141593*2*5 = 31.41593. Flat ends add 0.5*3.141593*4 =
  // 6.283186, elliptical ends 0.69008649*3.141593*4 = 8.671884, hemispherical ends 3.141593*4 =
  // 12.566372. An unrounded pi would move the flat area by about 4e-6, far beyond the 1e-9
  // allowed.
  struct Row {
    const char* head;
    double area;
  } rows[] = {{"Flat", 37.699116}, {"Elliptical", 40.0878135455}, {"Hemispherical", 43.982302}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.head);
    conformance::Config c = Vessel(r.head);
    // These entries repeat names already in kBT, such as DIAM and LEVEL, and the test holds only
    // if the later ones take effect. The head is 800*(0.5 + 1.5)*9.80665e-5 = 0.1569064, so UEC1
    // times UCF8 has to come to 9.80665e-5.
    c.values = Join({c.values, {{"RHOML", 800.0}, {"LEVEL", 1.5}, {"VESHEAD", 0.5}, {"PHEAD", 0.1569064},
                                {"DIAM", 2.0}, {"HT", 5.0}, {"AENV", r.area}}});
    Built b(c);
    ASSERT_TRUE(b.result.ok) << b.result.error;
    b.names();
    EXPECT_NEAR(b.residuals("ZQ_Eqn73").at(0), 0.0, 1e-12);
    // The first letter selects the equation, and anything but F or E falls through to the
    // hemispherical one, so a new head type needs its own branch here.
    const char* area = r.head[0] == 'F' ? "ZQ_Eqn80" : r.head[0] == 'E' ? "ZQ_Eqn81" : "ZQ_Eqn82";
    EXPECT_NEAR(b.residuals(area).at(0), 0.0, 1e-9);
  }
}

}  // namespace
