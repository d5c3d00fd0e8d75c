// The specific-volume fit alone: conformance in each point flash case and
// option layout, on every side of its three-branch pressure rule and of
// its min and max; the layouts the host receives, block 88, the liquid
// mixing tree and the registration order as the host receives them, and
// the values of its equations at given points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "models/relief/psv_volume_fit.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_volume_fit_points.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = relief_test::Inputs;
using relief_test::Options;

// The options that lay out the fit.
Options FlashLayout(const char* phases, const char* trueComps, const char* polymer) {
  return {{"VALIDPHASES", KRValue(phases)},
          {"TRUECOMPS", KRValue(trueComps)},
          {"POLYMERPROP", KRValue(polymer)}};
}
using relief_test::With;
using psv_volume_fit_test::FitPoint;
using psv_volume_fit_test::ThreePhase;

// POUT for each branch of block 88 at P1 = 5: below half of P1, within 0.1
// of it, between.
constexpr double kHalf = 2.0, kNear = 4.95, kBetween = 3.0;

constexpr auto Prepare = relief_test::SegmentsAndChemistry<ZQ_PSV_SPECVOLC>;
// The chemistry alone: SEGMENTS left empty.
void PrepareNoSegments(zek::Flowsheet& fs, ZQ_ModelType& m, bool built) {
  if (built) return;
  model_sheet::AddChemistry(fs, "Chemistry.CHEM1");
  fs.SetValue("M.CHEMISTRYNAME", KRValue("Chemistry.CHEM1"));
}

}  // namespace

#define PSV_SPECVOLC_CASE(NAME, OPTIONS, VALUES, PREPARE)                                  \
  VR_CONFORMANCE(PSV_SPECVOLC_##NAME, {.type = "PSV_SPECVOLC",                             \
                                       .components = kMixture,                             \
                                       .options = OPTIONS,                                 \
                                       .values = VALUES,                                   \
                                       .prepare = PREPARE})
// R5-1: each branch of block 88; the other side of min(P, P_T0), of the
// two rises' max and of "resid_zero"'s; 0.001 taken in "ZQ_Eqn96".
PSV_SPECVOLC_CASE(vl_half, FlashLayout("Vapor-Liquid", "No", "No"), FitPoint(kHalf), Prepare);
PSV_SPECVOLC_CASE(vl_near, FlashLayout("Vapor-Liquid", "No", "No"), FitPoint(kNear), Prepare);
PSV_SPECVOLC_CASE(vl_between, FlashLayout("Vapor-Liquid", "No", "No"), FitPoint(kBetween),
                  Prepare);
PSV_SPECVOLC_CASE(vl_other_sides, FlashLayout("Vapor-Liquid", "No", "No"),
                  With(FitPoint(kBetween), {{"P_T0", 4.5},
                                            {"V_E2", 3.0 - 1e-3},
                                            {"V_E3", 3.5},
                                            {"DERIV", -0.3},
                                            {"RESID", -0.2}}),
                  Prepare);
PSV_SPECVOLC_CASE(vl_near_floor, FlashLayout("Vapor-Liquid", "No", "No"),
                  With(FitPoint(0.04), {{"P1", 0.05}, {"P2", 0.03}, {"P3", 0.01}}), Prepare);
// R5-2: true components, the electrolyte point flashes and block 89.
PSV_SPECVOLC_CASE(vl_true, FlashLayout("Vapor-Liquid", "Yes", "No"), FitPoint(kBetween), Prepare);
// R5-3, R5-4: three phases, the liquids mixed by PDIVIDE; with true
// components as well (not square in a holder: counts and conformance).
PSV_SPECVOLC_CASE(vll, FlashLayout("Vapor-Liquid-Liquid", "No", "No"),
                  ThreePhase(FitPoint(kBetween)), Prepare);
PSV_SPECVOLC_CASE(vll_true, FlashLayout("Vapor-Liquid-Liquid", "Yes", "No"),
                  ThreePhase(FitPoint(kHalf)), Prepare);
// R5-5: the polymer ties of either flash kind, and with no segment.
PSV_SPECVOLC_CASE(vl_polymer, FlashLayout("Vapor-Liquid", "No", "Yes"), FitPoint(kBetween),
                  Prepare);
PSV_SPECVOLC_CASE(vll_polymer, FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"),
                  ThreePhase(FitPoint(kBetween)), Prepare);
PSV_SPECVOLC_CASE(vl_polymer_no_segments, FlashLayout("Vapor-Liquid", "No", "Yes"),
                  FitPoint(kBetween), PrepareNoSegments);
// R5-6: the electrolyte flashes under the polymer option; R5-7: no flash.
PSV_SPECVOLC_CASE(vl_true_polymer, FlashLayout("Vapor-Liquid", "Yes", "Yes"), FitPoint(kBetween),
                  Prepare);
PSV_SPECVOLC_CASE(vapour_only, FlashLayout("Vapor-Only", "No", "No"), FitPoint(kBetween),
                  Prepare);

namespace {

using PsvSpecvolcTest = relief_test::FlashMethodAlone<ZQ_PSV_SPECVOLC>;

// Which point flashes each layout creates, the model's own equations as
// the host names them (block 88's three branches named, one counted; the
// procedure equations apart), its registered non-zeros (every branch's,
// the procedures' entries not) and the procedure statements.  Under
// "Vapor-Liquid", "No", "No" the 132 entries are 120 + 6 per component.
TEST_F(PsvSpecvolcTest, TheOptionsLayOutThePointFlashesAndTheBlocks) {
  const int n = 2, s = 2;  // components, segments
  const std::vector<std::string> copies = {"sim_alpha_eqn[1]", "sim_beta_eqn[1]"};
  const std::vector<std::string> divides = {"ZQ_Eqn29[1]", "ZQ_Eqn59[1]", "ZQ_Eqn89[1]"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Blocks 86 to 101 without the procedures: 17 names, 74 entries.
  const int fitNames = 17, fitEntries = 74;
  const int trueNames = 3 * (2 + n), trueEntries = 18 + 18 * n;
  const int polymerNames = 3 * (2 + s), polymerEntries = 6 * (2 + s);
  struct Case {
    Options options;
    int flash2, eflash, flash3;
    int names, nonZeros;
    std::vector<std::string> calls;
  } cases[] = {
      {FlashLayout("Vapor-Liquid", "No", "No"), 1, 0, 0, 3 * (7 + n) + 1 + fitNames,
       3 * (14 + 2 * n) + 4 + fitEntries, copies},
      {FlashLayout("Vapor-Liquid", "Yes", "No"), 0, 1, 0,
       3 * (7 + 2 * n) + 1 + fitNames + trueNames, 3 * (14 + 4 * n) + 4 + fitEntries + trueEntries,
       copies},
      {FlashLayout("vapor-liquid-liquid", "No", "No"), 0, 0, 1, 3 * (11 + n) + 1 + fitNames,
       3 * (26 + 2 * n) + 5 + fitEntries, with(divides, copies)},
      {FlashLayout("Vapor-Liquid-Liquid", "YES", "No"), 0, 0, 1,
       3 * (11 + n) + 1 + fitNames + trueNames, 3 * (26 + 2 * n) + 5 + fitEntries + trueEntries,
       with(divides, copies)},
      {FlashLayout("Vapor-Liquid", "No", "yes"), 1, 0, 0, 3 * (7 + n) + 1 + fitNames + polymerNames,
       3 * (14 + 2 * n) + 4 + fitEntries + polymerEntries, copies},
      {FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"), 0, 0, 1,
       3 * (11 + n) + 1 + fitNames + polymerNames,
       3 * (26 + 2 * n) + 5 + fitEntries + polymerEntries, with(divides, copies)},
      {FlashLayout("Vapor-Liquid", "Yes", "Yes"), 0, 1, 0,
       3 * (7 + 2 * n) + 1 + fitNames + trueNames, 3 * (14 + 4 * n) + 4 + fitEntries + trueEntries,
       copies},
      {FlashLayout("Vapor-Only", "No", "No"), 0, 0, 0, fitNames, fitEntries, copies},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text() + " " + c.options[1].second.Text() + " " +
                 c.options[2].second.Text());
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_SPECVOLC*>(other.AddModel("PSV_SPECVOLC", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    for (const auto& [name, value] : c.options)
      ASSERT_TRUE(other.SetValue("M." + name, value)) << other.Error();
    Prepare(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    for (int k = 1; k <= 3; ++k) {
      const ZQ_PSV_SPECVOLC::Point pt = m->point(k);
      EXPECT_EQ((*pt.two).ElementCount(), c.flash2) << k;
      EXPECT_EQ((*pt.electrolyte).ElementCount(), c.eflash) << k;
      EXPECT_EQ((*pt.three).ElementCount(), c.flash3) << k;
    }
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    const auto& rec = m->EquationRecord();
    int names = 0, nonZeros = 0;
    for (const auto& e : rec.equations) {
      const int k = e.group - m->m_firstGroup;
      if (k < 1 || k > 102) continue;
      ++names, nonZeros += e.nonZeroCount;
    }
    std::vector<std::string> calls;
    for (const auto& p : rec.procCalls) {
      calls.push_back(p.name);
      nonZeros -= p.nonZeroCount;
      --names;
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(nonZeros, c.nonZeros);
  }
}

// Block 88 as the host receives it: the first branch, its condition
// "ZQ_If6" after it, the count rewound; the second under "ZQ_If7" (branch
// number 2); the third; then the closing AddConditional of the inner and
// of the outer choice.
TEST_F(PsvSpecvolcTest, TheThirdPressureAsTheHostReceivesIt) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"ZQ_Eqn95\"", "AddEquation(\"Specific");
  const int c0 = row("ZQ_Eqn95");
  auto tree = [&](const char* tokens) { return flood_test::TreeCalls(tokens, c0, "M.", {}); };
  using relief_test::EquationCall;
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  add({EquationCall("ZQ_Eqn95", c0)});
  add(tree("[20] P3 [21] 0.5 P1"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"ZQ_If6\", 1)"});
  add(tree("[10] POUT [21] 0.5 P1"));
  add({"EndCondExpress(" + std::to_string(c0) + ")"});
  add({EquationCall("ZQ_Eqn96", c0)});
  add(tree("[20] P3 [98] [19] -0.1 P1 0.001"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"ZQ_If7\", 2)"});
  add(tree("[10] [20] P1 POUT 0.1"));
  add({"EndCondExpress(" + std::to_string(c0) + ")"});
  add({EquationCall("ZQ_Eqn97", c0)});
  add(tree("[20] P3 POUT"));
  add({"AddConditional()", "AddConditional()"});
  EXPECT_EQ(got, want);
}

// Block 99 as the host receives it: the exponent at its least under
// "ExponentAtItsLeast" (the outlet at or above P1 and the points' own
// rises past the curve's share at the least exponent), else at its
// largest under "ExponentAtItsLargest" (branch number 2), else the root's
// row "resid_zero"; then the closing AddConditional of the inner and of
// the outer choice.
TEST_F(PsvSpecvolcTest, TheExponentsRowAsTheHostReceivesIt) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"sim_beta_x_least\"", "AddEquation(\"sim_alpha_eqn");
  const int c0 = row("sim_beta_x_least");
  auto tree = [&](const std::string& tokens) { return flood_test::TreeCalls(tokens, c0, "M.", {}); };
  // POUT >= P1 and the bound's test on the points' rises, its side 1 at
  // the least and -1 at the largest exponent.
  auto test = [](const char* side, const char* b) {
    return std::string("[5] [11] POUT P1 [9] [21] ") + side +
           " [20] [21] [20] V_E2 V_E1 [19] -1 [24] [22] P1 P3 " + b + " [21] [20] V_E3 V_E1 [19] -1 [24] [22] P1 P2 " +
           b + " 0";
  };
  using relief_test::EquationCall;
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  add({EquationCall("sim_beta_x_least", c0)});
  add(tree("[20] SIM_BETA_X 1e-05"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"ExponentAtItsLeast\", 1)"});
  add(tree(test("1", "1e-05")));
  add({"EndCondExpress(" + std::to_string(c0) + ")"});
  add({EquationCall("sim_beta_x_largest", c0)});
  add(tree("[20] SIM_BETA_X 10"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"ExponentAtItsLargest\", 2)"});
  add(tree(test("-1", "10")));
  add({"EndCondExpress(" + std::to_string(c0) + ")"});
  add({EquationCall("resid_zero", c0)});
  add(tree("[19] [39] RESID [98] [15] DERIV 0 (int)"));
  add({"AddConditional()", "AddConditional()"});
  EXPECT_EQ(got, want);
}

// The liquid mixing rule with its real 1.0 and integer 1; block 85's
// integer ones; the set sum of block 89 closed by 0.
TEST_F(PsvSpecvolcTest, TheTrees) {
  build(FlashLayout("Vapor-Liquid-Liquid", "Yes", "No"));
  expectTree("ZQ_Eqn30", "[20] 1.0 [21] RHOLE1 [19] [22] BETAE1 RHOL1E1 [22] [20] 1 (int) BETAE1 RHOL2E1",
             {});
  expectTree("ZQ_Eqn92",
             "[20] [21] [21] P_T0 [20] 1 (int) L1FACTOR [20] 1 (int) L2FACTOR [21] P [20] 1 (int) "
             "VFACTOR",
             {});
  expectTree("ZQ_Eqn99",
             "[20] FIN [21] FP1 [20] 1.0 [44] GENP1(\"BENZENE\") GENP1(\"TOLUENE\") [0]", {});
  expectTree("sim_beta_x_fit_deriv",
             "[19] DERIV [20] [21] [24] [22] P1 P2 SIM_BETA_X [37] [22] P1 P2 "
             "[21] [21] [22] DV1 DV2 [24] [22] P1 P3 SIM_BETA_X [37] [22] P1 P3",
             {});
}

// Registration after ZP3: each internal index set just before its flash
// array, point by point, then the polymer members.
TEST_F(PsvSpecvolcTest, TheRegistrationOrderAfterTheCompositions) {
  std::vector<std::string> names;
  for (ZQ_Type* t : model().Properties()) names.push_back(t->Name());
  auto at = std::find(names.begin(), names.end(), "ZP3");
  ASSERT_NE(at, names.end());
  const std::vector<std::string> after(at + 1, names.end());
  EXPECT_EQ(after, (std::vector<std::string>{
                       "ZQ_ENTR_2P1_SET1", "ENTR_2P1", "ZQ_ENTR_2EP1_SET1", "ENTR_2EP1",
                       "ZQ_ENTR_3P1_SET1", "ENTR_3P1", "ZQ_ENTR_2P2_SET1", "ENTR_2P2",
                       "ZQ_ENTR_2EP2_SET1", "ENTR_2EP2", "ZQ_ENTR_3P2_SET1", "ENTR_3P2",
                       "ZQ_ENTR_2P3_SET1", "ENTR_2P3", "ZQ_ENTR_2EP3_SET1", "ENTR_2EP3",
                       "ZQ_ENTR_3P3_SET1", "ENTR_3P3", "POLYMERPROP", "SEGMENTS", "ZMOMC",
                       "SFLOWC", "SMOMC"}));
  // The fit's own 108 members, from EPS on.
  EXPECT_EQ(names.end() - std::find(names.begin(), names.end(), "EPS"), 108);
  EXPECT_STREQ(model().ZQ_DefaultDESCRIPTION(), "Model PSV_SPECVOLC\t2006.5");
  EXPECT_TRUE(model().ContainerDerivesFrom("model psv_specvolc\t2006.5"));
  EXPECT_FALSE(model().ContainerDerivesFrom("Model PSV_SPECVOLC 2006.5"));
  // The reference templates name the fit by its identity; the slot's
  // default object is a fit built and registered.
  ZQ_External<ZQ_PSV_SPECVOLC> reference;
  EXPECT_STREQ(reference.ExternalTypeName(), "Model PSV_SPECVOLC\t2006.5");
  EXPECT_TRUE(reference.IsCompatibleTarget(&model()));
  ZQ_Virtual<ZQ_PSV_SPECVOLC> slot;
  EXPECT_STREQ(slot.VirtualBaseType(), "Model PSV_SPECVOLC\t2006.5");
  ZQ_Type* made = slot.NewDefaultVirtual();
  auto* fit = dynamic_cast<ZQ_PSV_SPECVOLC*>(made);
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->FindProperty("SIM_ALPHA"), static_cast<ZQ_Type*>(&fit->SIM_ALPHA));
  slot.SetOwnedVirtual(made);
  EXPECT_EQ(&*slot, made);
}

// Block 88's rule for the third point: the residual of its one row is 0
// at the P3 the rule gives, as the test's own rule gives it.
TEST_F(PsvSpecvolcTest, TheThirdPointFollowsTheBranchTable) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  struct Case {
    double p1, pOut, p3;
  } cases[] = {{2.0, 0.5, 1.0}, {2.0, 1.0, 1.0}, {2.0, 1.95, 1.9}, {0.2, 0.1, 0.1},
               {0.05, 0.04, 0.001}};
  const int r = row("ZQ_Eqn95");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p1) + " " + std::to_string(c.pOut));
    load({{"P1", c.p1}, {"POUT", c.pOut}, {"P3", c.p3}});
    EXPECT_NEAR(residuals()[r], 0.0, 1e-15);
    EXPECT_NEAR(relief_test::FitPoints(c.p1, c.p1, c.pOut).p3, c.p3, 1e-15);
  }
}

// The values of the equations at the points their definitions give, and
// their Jacobian entries in registration order.
TEST_F(PsvSpecvolcTest, ValuesAtGivenPoints) {
  build(FlashLayout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  const double dDeriv = 2.0 / 3.0 * std::log(2.0) - 4.0 / 3.0 * std::log(4.0 / 3.0);
  // 1/p points: P1, P2, P3 = 2, 1.5, 1 with V_E1..3 = 3, 4, 6.
  const Values inverse = {{"P1", 2.0},  {"P2", 1.5},  {"P3", 1.0},  {"V_E1", 3.0},
                          {"V_E2", 4.0}, {"V_E3", 6.0}, {"DV1", 1.0}, {"DV2", 3.0},
                          {"SIM_ALPHA_X", 1.0}, {"SIM_BETA_X", 1.0}, {"RESID", 0.0},
                          {"DERIV", dDeriv}};
  struct Case {
    const char* what;
    const char* equation;
    Values values;
    double residual;
    std::vector<double> entries;  // empty: not checked
    double tolerance = 1e-12;
  } cases[] = {
      {"1/p: point 2 on the curve", "sim_alpha_x_fit", inverse, 0.0, {}},
      {"1/p: point 3 on the curve", "sim_beta_x_fit_resid", inverse, 0.0, {}},
      {"1/p: DERIV about 0.0785", "sim_beta_x_fit_deriv", inverse, 0.0, {}},
      {"1/p: the root kept", "resid_zero", inverse, 0.0, {}},
      {"1/p: rises", "ZQ_Eqn111", inverse, 0.0, {}},
      {"1/p: rises", "ZQ_Eqn112", inverse, 0.0, {}},
      {"spurious root: RESID 0 at SIM_BETA_X = 0", "sim_beta_x_fit_resid",
       With(inverse, {{"SIM_BETA_X", 0.0}}), 0.0, {}},
      {"spurious root: DERIV about -0.0566", "sim_beta_x_fit_deriv",
       With(inverse, {{"SIM_BETA_X", 0.0}, {"DERIV", std::log(2.0) / 3.0 - std::log(4.0 / 3.0)}}),
       0.0, {}},
      {"spurious root ruled out", "resid_zero",
       With(inverse, {{"SIM_BETA_X", 0.0}, {"DERIV", std::log(2.0) / 3.0 - std::log(4.0 / 3.0)}}),
       std::log(4.0 / 3.0) - std::log(2.0) / 3.0, {}},
      {"worked entries", "SpecificVolume1",
       {{"V_E1", 2.0}, {"LFE1", 0.5}, {"RHOLE1", 2.0}, {"VFE1", 0.5}, {"RHOVE1", 0.5}}, 0.75,
       {1.0, -0.5, 0.125, -2.0, 2.0}},
      {"worked entries", "sim_alpha_x_fit",
       {{"DV1", 1.0}, {"V_E1", 1.0}, {"SIM_ALPHA_X", 1.0}, {"P1", 4.0}, {"P2", 2.0},
        {"SIM_BETA_X", 1.0}},
       0.0, {1.0, -1.0, -1.0, -0.5, 1.0, -2.0 * std::log(2.0)}},
      {"min at its tie", "ZQ_Eqn93", {{"P1", 3.0}, {"P", 3.0}, {"P_T0", 3.0}}, 0.0,
       {1.0, -1.0, -1.0}},
      {"min takes P_T0", "ZQ_Eqn93", {{"P1", 3.0}, {"P", 3.5}, {"P_T0", 3.0}}, 0.0,
       {1.0, 0.0, -1.0}},
      {"max at its tie", "ZQ_Eqn111", {{"DV1", 1e-5}, {"V_E1", 0.0}, {"V_E2", 1e-5}}, 0.0,
       {1.0, -1.0, 1.0, -1.0}},
      {"max above", "ZQ_Eqn111", {{"DV1", 1.0}, {"V_E1", 0.0}, {"V_E2", 1.0}}, 0.0,
       {1.0, -1.0, 1.0, 0.0}},
      {"max below: EPS", "ZQ_Eqn111", {{"DV1", 1e-5}, {"V_E1", 0.0}, {"V_E2", -1.0}}, 0.0,
       {1.0, 0.0, 0.0, -1.0}},
      {"DV2 held above DV1", "ZQ_Eqn112", {{"DV2", 1.0 + 1e-5}, {"DV1", 1.0}, {"V_E1", 3.0},
                                            {"V_E3", 3.5}},
       0.0, {1.0, 0.0, 0.0, -1.0, -1.0}},
      // Block 99's row, its entries those of both bounds' branches
      // (SIM_BETA_X) and the root's (RESID, DERIV): the root's row with
      // the outlet below P1, whatever the points; at or above P1 the
      // exponent held at the bound the points' rises are past (share
      // 1/300 below the largest exponent's 0.0164 at these pressures,
      // 1/2 above the least's 0.415), the root's row where they are not.
      {"resid_zero at RESID = DERIV = 0", "resid_zero",
       With(inverse, {{"POUT", 1.0}, {"RESID", 0.0}, {"DERIV", 0.0}}), 0.0, {0.0, 0.0, 1.0, -1.0}},
      {"resid_zero: RESID negative, DERIV positive", "resid_zero",
       With(inverse, {{"POUT", 1.0}, {"RESID", -0.5}, {"DERIV", 0.2}}), 0.5, {0.0, 0.0, -1.0, 0.0}},
      {"the outlet below P1: the root's row past the largest", "resid_zero",
       With(inverse, {{"POUT", 1.0}, {"V_E2", 3.01}, {"RESID", -0.5}, {"DERIV", 0.2}}), 0.5,
       {0.0, 0.0, -1.0, 0.0}},
      {"the outlet above P1, past the largest", "resid_zero",
       With(inverse, {{"POUT", 2.5}, {"V_E2", 3.01}, {"SIM_BETA_X", 4.0}}), -6.0, {0.0, 1.0, 0.0, 0.0}},
      {"the outlet at P1, past the least", "resid_zero",
       With(inverse, {{"POUT", 2.0}, {"V_E2", 4.5}, {"SIM_BETA_X", 4.0}}), 4.0 - 1e-5, {1.0, 0.0, 0.0, 0.0}},
      {"the outlet above P1, 1/p points within the bounds", "resid_zero",
       With(inverse, {{"POUT", 2.5}, {"RESID", -0.5}, {"DERIV", 0.2}}), 0.5, {0.0, 0.0, -1.0, 0.0}},
      {"P_T0 = P when no factor", "ZQ_Eqn92",
       {{"P_T0", 4.0}, {"P", 4.0}, {"L1FACTOR", 0.0}, {"L2FACTOR", 0.0}, {"VFACTOR", 0.0}}, 0.0,
       {1.0, -4.0, -4.0, -1.0, 4.0}},
      {"liquid split", "ZQ_Eqn28", {{"LFE1", 0.4}, {"LF1E1", 0.3}, {"LF2E1", 0.1}}, 0.0,
       {1.0, -1.0, -1.0}},
      {"mixed liquid", "ZQ_Eqn30",
       {{"RHOLE1", 25.0}, {"BETAE1", 0.75}, {"RHOL1E1", 50.0}, {"RHOL2E1", 10.0}}, 0.0,
       {-0.04, -0.5, 0.75 * 25.0 / 2500.0, 2.5, 0.25 * 25.0 / 100.0}},
      {"mixed liquid off", "ZQ_Eqn30",
       {{"RHOLE1", 20.0}, {"BETAE1", 0.75}, {"RHOL1E1", 50.0}, {"RHOL2E1", 10.0}}, 0.2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.values);
    const int r = row(c.equation);
    ASSERT_GE(r, 0);
    EXPECT_NEAR(residuals()[r], c.residual, c.tolerance);
    if (!c.entries.empty()) {
      const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), r);
      ASSERT_EQ(e.size(), c.entries.size());
      for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], c.entries[k], 1e-14) << k;
    }
  }
  // The copies hand the fitted factors out: SIM_ALPHA = SIM_ALPHA_X = 1,
  // SIM_BETA = SIM_BETA_X = 1 at the 1/p points.
  load(With(inverse, {{"SIM_ALPHA", 1.0}, {"SIM_BETA", 1.0}}));
  EXPECT_EQ(residuals()[row("sim_alpha_eqn[1]")], 0.0);
  EXPECT_EQ(residuals()[row("sim_beta_eqn[1]")], 0.0);
  // BETAE1 from PDIVIDE: 0.3 / 0.4.
  load({{"LF1E1", 0.3}, {"LFE1", 0.4}, {"BETAE1", 0.75}});
  EXPECT_NEAR(residuals()[row("ZQ_Eqn28") + 1], 0.0, 1e-15);
}

// The refusal beside "resid_zero" at given points P1, P2, P3 = 2, 1.5, 1
// (DV2 = 3): the curve's share of its rise to P3 at P2 is 1/3 at SIM_BETA
// 1 and ((4/3)^b - 1) / (2^b - 1) at the least exponent b = 1e-5, about
// ln(4/3) / ln 2 = 0.415.  Points a millionth of that share below it have
// their exponent just above the bound and stand; a millionth above it,
// and a volume concave in ln p (share 0.5, its exponent below 0), are
// refused, with what to give instead where the answer converged and
// without it at a failed solve's iterate, while the outlet lies below P1;
// at or above it (POUT 2 and 2.5) the expansion stays above P1, no flux
// reads the factors, and none is refused.
TEST_F(PsvSpecvolcTest, PointsNoExponentAtItsBoundMeetsAreRefused) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  const double least = std::expm1(1e-5 * std::log(4.0 / 3.0)) / std::expm1(1e-5 * std::log(2.0));
  struct Case {
    const char* what;
    double share;
    bool refused;
  } cases[] = {
      {"1/p points", 1.0 / 3.0, false},
      {"just below the least exponent's share", least * (1 - 1e-6), false},
      {"just above it", least * (1 + 1e-6), true},
      {"concave in ln p", 0.5, true},
  };
  const char* const advice = "such as the relief block's FLOW_CALC \"Ideal HEM (DIERS)\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({{"P", 2.0}, {"P1", 2.0}, {"P2", 1.5}, {"P3", 1.0}, {"T1", 80.0}, {"VFE1", 0.99}, {"VFE3", 1.0},
          {"DV1", 3.0 * c.share}, {"DV2", 3.0}});
    for (double unflashed : {2.0, 2.5}) {
      load({{"POUT", unflashed}});
      std::string why;
      EXPECT_EQ(model().CheckAnswer(why, true), 0) << unflashed << ": " << why;
    }
    load({{"POUT", 1.0}});
    for (bool converged : {true, false}) {
      std::string why;
      EXPECT_EQ(model().CheckAnswer(why, converged) < 0, c.refused) << why;
      if (!c.refused) continue;
      char share[48];
      std::snprintf(share, sizeof share, "DV1 / DV2 = %.6g of its rise", c.share);
      for (const char* said : {"M: the specific volume along the inlet's isentrope (P = 2 bar; T1 = 80 C",
                               "VFE3 = 1 at P3 = 1 bar", static_cast<const char*>(share),
                               "only a SIM_BETA below its lower bound 1e-05 meets the three points"})
        EXPECT_NE(why.find(said), std::string::npos) << said << "\nin: " << why;
      EXPECT_EQ(why.find(advice) != std::string::npos, converged) << why;
    }
  }
}

// The active branch of block 88 writes its two entries at its own places
// among the six registered: P1 = 0.1005 with POUT = 0.1 takes "ZQ_Eqn96",
// whose P1 entry is 0 with 0.001 selected.
TEST_F(PsvSpecvolcTest, TheActiveBranchWritesItsEntries) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  struct Case {
    double p1, pOut;
    size_t branch;
    double p1Entry;
  } cases[] = {{2.0, 0.5, 0, -0.5}, {2.0, 1.95, 1, -1.0}, {0.1005, 0.1, 1, 0.0}, {2.0, 1.0, 2, -1.0}};
  const int r = row("ZQ_Eqn95");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p1) + " " + std::to_string(c.pOut));
    load({{"P1", c.p1}, {"POUT", c.pOut}});
    std::vector<double> jac(prepared.nonZeros, -7.0);
    model().Jacobian(jac.data(), 0, 0);
    const std::vector<double> e = relief_test::RowEntries(model(), jac, r);
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[2 * c.branch], 1.0);
    EXPECT_EQ(e[2 * c.branch + 1], c.p1Entry);
  }
}

// The power rule's cases in "sim_alpha_x_fit" (entries 4 to 6: P1, P2,
// SIM_BETA_X) and its two messages, one per power of blocks 96 to 98 that
// meets the case (P1 = 0 zeroes both ratios, P2 < 0 only P1 / P2).
TEST_F(PsvSpecvolcTest, ThePowerCases) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  const char* const zero = "left of 'raise to power of' must not be zero";
  const char* const negative = "left of 'raise to power of' must not be negative";
  struct Case {
    const char* what;
    Values values;
    int zeros, negatives;
    double p1, p2, beta;  // NaN: not a number expected
  } cases[] = {
      {"zero base, negative exponent", {{"P1", 0.0}, {"P2", 2.0}, {"SIM_BETA_X", -1.0}}, 5, 0, 0.0,
       0.0, 1.7976931348623157e308},
      {"zero base, exponent 1", {{"P1", 0.0}, {"P2", 2.0}, {"SIM_BETA_X", 1.0}}, 0, 0, 0.0, 0.0,
       0.0},
      {"negative base", {{"P1", 1.0}, {"P2", -2.0}, {"SIM_BETA_X", 0.5}}, 0, 3, NAN, NAN, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({{"V_E1", 2.0}, {"SIM_ALPHA_X", 1.5}});
    load(c.values);
    vandor_test::InstalledMessageLog messages;
    const std::vector<double> e =
        relief_test::RowEntries(model(), jacobian(), row("sim_alpha_x_fit"));
    int zeros = 0, negatives = 0;
    for (const std::string& t : messages.texts) {
      zeros += t.find(zero) != std::string::npos;
      negatives += t.find(negative) != std::string::npos;
    }
    EXPECT_EQ(zeros, c.zeros);
    EXPECT_EQ(negatives, c.negatives);
    ASSERT_EQ(e.size(), 6u);
    const double want[3] = {c.p1, c.p2, c.beta};
    for (int k = 0; k < 3; ++k) {
      if (std::isnan(want[k]))
        EXPECT_TRUE(std::isnan(e[3 + k])) << k;
      else
        EXPECT_EQ(e[3 + k], want[k]) << k;
    }
  }
}

// One block at a time: group first + 94 writes "ZQ_Eqn111"'s four entries
// alone, at their places; group first + 100 the copy's residual alone.
TEST_F(PsvSpecvolcTest, OneGroupAtATime) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  load(FitPoint(kBetween));
  const std::vector<double> all = residuals(), jac = jacobian();
  const int first = model().m_firstGroup, n = prepared.equations, nz = prepared.nonZeros;
  std::vector<double> j(nz, -7.0);
  EXPECT_EQ(model().Jacobian(j.data(), first + 94, 0), nz);
  EXPECT_EQ(relief_test::RowEntries(model(), j, row("ZQ_Eqn111")),
            relief_test::RowEntries(model(), jac, row("ZQ_Eqn111")));
  std::vector<double> r(n, -7.0);
  EXPECT_EQ(model().Residuals(r.data(), first + 100, 0), n);
  const int copy = row("sim_alpha_eqn[1]");
  ASSERT_GE(copy, 0);
  for (int k = 0; k < n; ++k) EXPECT_EQ(r[k], k == copy ? all[k] : -7.0) << k;
}

}  // namespace

namespace {

// What the fit cannot solve is reported by name: with "Vapor-Only" no
// point flash and no block 85 exist, so nothing determines P_T0 and the
// points' states and the system is not square; a zero MW is a non-finite
// residual of "SpecificVolumeMass".
TEST(PsvSpecvolcAlone, WhatTheFitCannotSolveIsReportedByName) {
  struct Case {
    const char* what;
    const char* phases;
    Values more;
    std::vector<std::string> message;  // parts of the solver's message
  } cases[] = {
      {"no point flash", "Vapor-Only", {}, {"not square"}},
      {"zero molar weight", "Vapor-Liquid", {{"MW", 0.0}}, {"given values outside", "M.MW = 0"}},
  };
  const Values inputs = {{"P", 5.0},       {"POUT", 2.0},    {"S_IN", -0.1},
                         {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5}, {"MW", 80.0},
                         {"VFACTOR", 0.0}, {"LFACTOR", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zek::Flowsheet fs;
    fs.ComponentList("Default").SetComponents(kMixture);
    ASSERT_NE(fs.AddModel("PSV_SPECVOLC", "M"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue(c.phases))) << fs.Error();
    ASSERT_TRUE(fs.Build().ok);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(fs, With(inputs, c.more)));
    const zek::SolveResult r = zek::SolveSteadyState(fs, {.maxPerturbations = 0});
    EXPECT_FALSE(r.ok);
    for (const std::string& part : c.message)
      EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
  }
}

}  // namespace


// A user's first solve of the fit alone, its inputs fixed (P, POUT, Z,
// S_IN, MW and the phase factors):
//  - superheated argon at 27 °C and 1.5 to 50 bar (phase factors of a
//    vapour, P_T0 above P), exits from 0.05 of P to just below it, from
//    the type's starts alone: the isentrope of an ideal gas of constant Cp
//    is v ∝ p^(-1/k), which the curve holds exactly (SIM_ALPHA 1,
//    SIM_BETA 1 - R / Cp);
//  - an equimolar benzene-toluene inlet at 1.15 and 4 bar, a liquid 10 K
//    below its bubble point (P_T0 its bubble pressure), at it, or 0.2 % to
//    four fifths vapour (fitted SIM_ALPHA from 45 down to 1.1), the same
//    exits, from the types' starts alone and with the inlet temperature
//    the user knows as T1's guess (the point flashes find their
//    temperatures from the inlet's entropy; each solve took at most 3
//    iterations from the types' starts, 1 with the guess): the points at the
//    pressures of FitPoints, their volumes those of the package's own
//    isentrope, and the fitted factors those of the curve through them.
// Before the point flashes started their phases at the feed's
// composition (their own halves gave argon half a mole fraction), argon at
// 1.5 and 35 bar into 0.75 did not solve.
// Before the fit alone started its points on the ideal package's
// isentrope (from the flashes' half vapour a near-vapour inlet's volumes
// started tenfold off), a twentieth vapour at 20 bar into 0.9 and 0.97 and
// 99 % vapour at 35 and 50 bar into 0.75 did not solve.
// Before the fit's starts from its inputs, 1 of the 9 argon points and 10
// of the 18 benzene-toluene points then in the table (without the guess)
// solved; before its point flashes started their phases from the inlet
// entropy, 6 of the 48 now in it did not (a liquid subcooled at 1.15 and
// 4 bar, 2 % vapour at 4 bar into 0.6, a fifth and half vapour at 4 bar
// into 0.97).
namespace {

const double kArgonCp = 20.786, kGasConstant = 8.31446261815324;
// p, inlet vapour fraction, subcooling (K), exit ratio.
using FitCase = std::tuple<double, double, double, double>;

zek::SolveResult SolveArgonFit(std::unique_ptr<zek::Flowsheet>& sheet, double p, double eta) {
  static const relief_test::PackageInlet argon({"ARGON"});
  return relief_test::SolveFromTypeStarts(
      sheet, "PSV_SPECVOLC", "ARGON\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
      {{"P", p}, {"POUT", eta * p}, {"Z(\"ARGON\")", 1.0},
       {"S_IN", argon.entropy({1.0}, 27.0, p)}, {"MW", 39.948},
       {"VFACTOR", -0.5}, {"LFACTOR", 0.0}});
}

void ExpectMixtureFit(const FitCase& c, bool guessed) {
  static const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const auto [p, vf, subcooling, eta] = c;
  SCOPED_TRACE(testing::Message() << "benzene-toluene " << p << " bar, " << vf << " vapour, "
                                  << subcooling << " K subcooled, exit ratio " << eta
                                  << (guessed ? ", T1 guessed" : ""));
  const psv_volume_fit_test::MixtureInlet in =
      psv_volume_fit_test::MixtureInletAt(p, vf, subcooling);
  std::unique_ptr<zek::Flowsheet> sheet;
  const zek::SolveResult res = relief_test::SolveFromTypeStarts(
      sheet, "PSV_SPECVOLC", "BENZENE\"TOLUENE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
      {{"P", p}, {"POUT", eta * p}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5},
       {"S_IN", mixture.entropy(in.z, in.t, p)}, {"MW", 85.13}, {"VFACTOR", in.vFactor},
       {"LFACTOR", 0.0}},
      guessed ? relief_test::Inputs{{"T1", in.t}} : relief_test::Inputs{});
  ASSERT_TRUE(res.ok) << res.message;
  auto fit = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
  const psv_volume_fit_test::IsentropeFit want =
      psv_volume_fit_test::FitOfIsentrope(in, p, eta * p);
  relief_test::ExpectFitThrough(fit, want.points);
  const char* const volumes[3] = {"V_E1", "V_E2", "V_E3"};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit(volumes[k]), want.v[k], 1e-8 * want.v[k]) << k;
  EXPECT_NEAR(fit("SIM_ALPHA"), want.alpha, 1e-5 * want.alpha);
  EXPECT_NEAR(fit("SIM_BETA"), want.beta, 1e-5 * want.beta);
}

TEST(PsvSpecvolcFromItsStarts, SuperheatedArgonAcrossTheExits) {
  for (double p : {1.5, 2.0, 3.0, 5.0, 8.0, 20.0, 35.0, 50.0})
    for (double eta : {0.05, 0.1, 0.6, 0.75, 0.97}) {
      SCOPED_TRACE(testing::Message() << "argon " << p << " bar, exit ratio " << eta);
      std::unique_ptr<zek::Flowsheet> sheet;
      const zek::SolveResult res = SolveArgonFit(sheet, p, eta);
      EXPECT_TRUE(res.ok) << res.message;
      if (!res.ok) continue;
      auto fit = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
      const relief_test::FitPressures points = relief_test::FitPoints(p, 1.5 * p, eta * p);
      EXPECT_NEAR(fit("P3"), points.p3, 1e-9 * p);
      EXPECT_NEAR(fit("SIM_ALPHA"), 1.0, 1e-6);
      EXPECT_NEAR(fit("SIM_BETA"), 1.0 - kGasConstant / kArgonCp, 1e-6);
    }
}

TEST(PsvSpecvolcFromItsStarts, ALiquidOrFlashingMixtureFromTheInletTemperature) {
  for (double p : {1.15, 4.0})
    for (double eta : {0.1, 0.6, 0.97}) {
      for (bool guessed : {true, false}) {
        ExpectMixtureFit({p, 0.0, 10.0, eta}, guessed);
        for (double vf : {0.0, 0.002, 0.01, 0.02, 0.2, 0.5, 0.8})
          ExpectMixtureFit({p, vf, 0.0, eta}, guessed);
      }
    }
  // The exit close to the inlet: a twentieth vapour at 20 bar, 99 % at 35
  // and 50 bar.
  for (const FitCase& c : {FitCase{20.0, 0.05, 0.0, 0.9}, FitCase{20.0, 0.05, 0.0, 0.97},
                           FitCase{35.0, 0.99, 0.0, 0.75}, FitCase{50.0, 0.99, 0.0, 0.75}})
    for (bool guessed : {true, false}) ExpectMixtureFit(c, guessed);
}

}  // namespace

// A near-vapour inlet of propane, n-pentane and n-heptane (0.4, 0.3, 0.3),
// whose last liquid boils off along its isentrope a little below the
// inlet, fitted alone from the type's starts (the inlet's entropy and
// molar weight as the package gives them, the phase factors of a
// two-phase inlet).  The volume rises faster in ln p while the liquid
// boils off than in the dry vapour after it; where it has made more of its
// rise to P3 by P2 than the curve makes at its least exponent (the share
// DV1 / DV2 above the curve's), the exponent that meets the three points
// is below 0 (the test's own bisection), the fit has no answer, and the
// solve is refused by name, with the share and what to give instead (the
// relief grid's one such point first).  Where it has made less (the dew
// point before P2, between P2 and P3 or beyond P3), the fit solves to the
// curve through the package's volumes.  Before the fit refused such
// points, their solve ended in Newton's message alone, SIM_BETA held at
// its bound; the refusal then led the message, Newton's following it;
// now, the points resting on the point flashes alone, met at the start,
// no Newton step is taken and the message says so after the refusal.
namespace {

TEST(PsvSpecvolcFromItsStarts, ANearVapourInletIsFittedOrRefusedByName) {
  const psv_grid::Fluid& fluid = psv_grid::Fluids()[1];
  ASSERT_STREQ(fluid.name, "propane-pentane-heptane");
  const psv_grid::Package pkg(fluid);
  struct Case {
    double vf, p, eta;
    bool refused;
  } cases[] = {
      {0.99, 15.0, 0.9, true},  {0.995, 7.0, 0.9, true},   {0.995, 15.0, 0.95, true},
      {0.99, 15.0, 0.8, false}, {0.99, 15.0, 0.95, false}, {0.995, 3.0, 0.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << fluid.name << ", vapour fraction " << c.vf << " at " << c.p
                                    << " bar, exit ratio " << c.eta);
    const psv_grid::State in = pkg.withFraction(c.p, c.vf);
    const psv_volume_fit_test::IsentropeShares want =
        psv_volume_fit_test::SharesOfIsentrope(pkg, in, c.eta * c.p);
    EXPECT_EQ(want.share > want.leastShare, c.refused) << want.share << " against " << want.leastShare;
    EXPECT_EQ(want.exponent < 0.0, c.refused) << want.exponent;
    relief_test::Inputs inputs = {
        {"P", c.p}, {"POUT", c.eta * c.p}, {"S_IN", in.s}, {"MW", in.mw}, {"VFACTOR", 0.0}};
    for (std::size_t i = 0; i < fluid.components.size(); ++i)
      inputs.push_back({std::string("Z(\"") + fluid.components[i] + "\")", fluid.z[i]});
    // The two-phase and the three-phase point flashes (one liquid here),
    // each with its own liquid phase factors.
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"}) {
      SCOPED_TRACE(phases);
      relief_test::Inputs given = inputs;
      if (std::string(phases) == "Vapor-Liquid")
        given.push_back({"LFACTOR", 0.0});
      else
        given.insert(given.end(), {{"L1FACTOR", 0.0}, {"L2FACTOR", 0.0}});
      std::unique_ptr<zek::Flowsheet> sheet;
      const zek::SolveResult res = relief_test::SolveFromTypeStarts(
          sheet, "PSV_SPECVOLC", fluid.list, {{"VALIDPHASES", KRValue(phases)}}, given);
      auto fit = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
      if (c.refused) {
        EXPECT_FALSE(res.ok);
        char share[64], inlet[64];
        std::snprintf(share, sizeof share, "DV1 / DV2 = %.6g of its rise to P3", want.share);
        std::snprintf(inlet, sizeof inlet, "vapour fraction VFE1 = %.6g at P1 = %.6g bar", c.vf, c.p);
        for (const std::string& said :
             {std::string(
                  "the start found no steady state to meet:\n  M: the specific volume along the inlet's "
                  "isentrope (P = "),
              std::string(inlet), std::string(share),
              std::string("only a SIM_BETA below its lower bound 1e-05"),
              std::string(
                  "relieve this inlet by a method that does not fit the volume by these factors, such as "
                  "the relief block's FLOW_CALC \"Ideal HEM (DIERS)\"")})
          EXPECT_NE(res.message.find(said), std::string::npos) << said << "\nin: " << res.message;
        // The refusal leads; Newton's message, how the solve ended, follows it.
        EXPECT_EQ(res.message.rfind("the start found no steady state to meet:\n  M: the specific volume", 0), 0u)
            << res.message;
        // The points rest on the point flashes alone: the two-phase ones
        // met at the start, refused before Newton's first step, that said
        // last; the three-phase ones' free water (LFW) not met at their
        // start, Newton's message after the refusal, how the solve ended.
        const bool atStart = std::string(phases) == "Vapor-Liquid";
        const std::string last = "\n" + (atStart ? std::string(zek::kRefusedAtStart) : res.newton.message);
        EXPECT_EQ(res.newton.iterations == 0, atStart) << res.message;
        EXPECT_EQ(res.newton.ok(), false);
        ASSERT_GT(res.message.size(), last.size()) << res.message;
        EXPECT_EQ(res.message.substr(res.message.size() - last.size()), last) << res.message;
        EXPECT_GT(res.message.size() - last.size(), res.message.find("has no answer: relieve this inlet")) << res.message;
        EXPECT_EQ(fit("SIM_BETA_X"), ZQ_PSV_SPECVOLC::kLeastExponent);
        continue;
      }
      ASSERT_TRUE(res.ok) << res.message;
      relief_test::ExpectFitThrough(fit, want.points);
      const char* const volumes[3] = {"V_E1", "V_E2", "V_E3"};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit(volumes[k]), want.v[k], 1e-8 * want.v[k]) << k;
      const relief_test::FittedCurve curve = relief_test::CurveThrough(want.points, want.v);
      EXPECT_NEAR(fit("SIM_BETA"), want.exponent, 1e-6 * want.exponent);
      EXPECT_NEAR(fit("SIM_BETA"), curve.beta, 1e-5 * curve.beta);
      EXPECT_NEAR(fit("SIM_ALPHA"), curve.alpha, 1e-5 * curve.alpha);
    }
  }
}

}  // namespace
