// The Schmidt-Westphal relief flow method: conformance in every layout of
// its options, in each regime and on both sides of the critical-flow
// condition and of the vapour exponent's floor; the layouts the host
// receives, the nested regime conditional as the host receives and walks
// it, the values at the edge cases, the model solved alone in each regime
// against the omega method, and the inputs it cannot solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "models/relief/psv_sw.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/models/relief/psv_sw_points.h"
#include "tests/support/message_log.h"

namespace {

using namespace psv_sw_test;
const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;


Options Layout(const char* phases, const char* polymer) {
  return {{"VALIDPHASES", KRValue(phases)}, {"POLYMERPROP", KRValue(polymer)}};
}

// Two segments for the polymer layouts.
void TwoSegments(zek::Flowsheet&, ZQ_ModelType& m, bool built) {
  if (!built) static_cast<ZQ_PSV_SW&>(m).SEGMENTS.SetSetValue(ZQ_StrSetValue("s1\"s2\""));
}

}  // namespace

// R2-1: each regime with both branches of "ZQ_If9", and the vapour
// exponent's floor on both sides.
#define PSV_SW_CASE(NAME, PHASES, POLYMER, ...)                                        \
  VR_CONFORMANCE(PSV_SW_##NAME, {.type = "PSV_SW",                                      \
                                 .components = kMixture,                                \
                                 .options = Layout(PHASES, POLYMER),                    \
                                 .values = SwPoint(__VA_ARGS__),                        \
                                 .prepare = TwoSegments})
PSV_SW_CASE(vl_liquid_crit, "Vapor-Liquid", "No", kLiquid, kCritical);
PSV_SW_CASE(vl_liquid_sub, "Vapor-Liquid", "No", kLiquid, kSubcritical);
PSV_SW_CASE(vl_two_phase_crit, "Vapor-Liquid", "No", kTwoPhase, kCritical);
PSV_SW_CASE(vl_two_phase_sub, "Vapor-Liquid", "No", kTwoPhase, kSubcritical);
PSV_SW_CASE(vl_vapour_crit, "Vapor-Liquid", "No", kVapour, kCritical);
PSV_SW_CASE(vl_vapour_sub, "Vapor-Liquid", "No", kVapour, kSubcritical);
// Below the floor the flow function is 1e5 K times the difference of two
// nearly equal powers of ETA; at ETA = 0.05 their rounding stays below
// the finite differences' tolerance.
namespace {
Values FloorPoint(double etaA) {
  Values v = SwPoint(kVapour, etaA, kBelowFloor);
  v.push_back({"ETA", 0.05});
  return v;
}
}  // namespace
#define PSV_SW_FLOOR_CASE(NAME, ETA_A)                                                  \
  VR_CONFORMANCE(PSV_SW_##NAME, {.type = "PSV_SW",                                      \
                                 .components = kMixture,                                \
                                 .options = Layout("Vapor-Liquid", "No"),               \
                                 .values = FloorPoint(ETA_A)})
PSV_SW_FLOOR_CASE(vl_vapour_crit_floor, kCritical);
PSV_SW_FLOOR_CASE(vl_vapour_sub_floor, kSubcritical);
// R2-2: three phases, one point per regime.
PSV_SW_CASE(vll_liquid, "Vapor-Liquid-Liquid", "No", kLiquid, kCritical);
PSV_SW_CASE(vll_two_phase, "Vapor-Liquid-Liquid", "No", kTwoPhase, kSubcritical);
PSV_SW_CASE(vll_vapour, "Vapor-Liquid-Liquid", "No", kVapour, kCritical);
// R2-3, R2-4: the polymer layouts (lower-case texts, as the holder gives them).
PSV_SW_CASE(vl_polymer, "Vapor-Liquid", "yes", kTwoPhase, kCritical);
PSV_SW_CASE(vll_polymer, "Vapor-Liquid-Liquid", "Yes", kTwoPhase, kSubcritical);
// R2-5: "Vapor-Only" under both polymer texts, HL and HV apart; R2-6:
// "Liquid-Only".
PSV_SW_CASE(vapour_only, "Vapor-Only", "No", kTwoPhase, kCritical);
PSV_SW_CASE(vapour_only_polymer, "Vapor-Only", "Yes", kVapour, kSubcritical);
PSV_SW_CASE(liquid_only, "Liquid-Only", "No", kLiquid, kCritical);

namespace {

class PsvSwTest : public relief_test::MethodAlone<ZQ_PSV_SW> {
 protected:
  void SetUp() override {
    fs.ComponentList("Default").SetComponents(kMixture);
    ASSERT_NE(fs.AddModel("PSV_SW", "M"), nullptr) << fs.Error();
  }
  void build(const Options& options = {}) {
    for (const auto& [name, value] : options)
      ASSERT_TRUE(fs.SetValue("M." + name, value)) << fs.Error();
    TwoSegments(fs, model(), false);
    ASSERT_TRUE(fs.Build().ok);
  }
  // The names of the variables and parameters row `r` registers, in order.
  std::vector<std::string> nonZeroNames(int r) {
    std::vector<std::string> out;
    for (const auto& nz : model().EquationRecord().nonZeros)
      if (nz.equation == r) out.push_back(nz.var->Name());
    return out;
  }
};

// Which blocks hold which statements under each layout: the procedure
// statements with their identifiers and blocks, the equations of blocks 4
// and 9, and the counts.
TEST_F(PsvSwTest, TheOptionsLayOutBlocksFourNineAndTwentySeven) {
  struct Call {
    int block;
    std::string name;
    int id;
  };
  struct Case {
    const char *phases, *polymer;
    std::vector<Call> calls;  // after the two vapour calls of blocks 1 and 2
    std::vector<const char*> block4, block9;  // the equations
    int equations, nonZeros;
  } cases[] = {
      {"Vapor-Liquid", "No", {{4, "InletLiqMolarHeatCap", 331690200}}, {}, {"ZQ_Eqn14"}, 28, 149},
      {"Vapor-Liquid-Liquid", "No",
       {{4, "InletLiqMolarHeatCap1", 331691360}, {4, "InletLiqMolarHeatCap2", 331692064}},
       {"InletLiqMolarHeatCap2p"}, {"ZQ_Eqn15"}, 30, 160},
      {"vapor-liquid", "yes", {{27, "InletLiqMolarHeatCap", 331718664}}, {}, {"ZQ_Eqn14"}, 28, 153},
      {"Vapor-Liquid-Liquid", "Yes",
       {{27, "InletLiqMolarHeatCap1", 331719872}, {27, "InletLiqMolarHeatCap2", 331720824}},
       {"InletLiqMolarHeatCap2p"}, {"ZQ_Eqn15"}, 30, 168},
      {"Vapor-Only", "No", {}, {"InletLiqMolarHeatCap"}, {"ZQ_Eqn13"}, 28, 144},
      {"Vapor-Only", "Yes", {}, {"InletLiqMolarHeatCap"}, {"ZQ_Eqn13"}, 28, 144},
      {"Liquid-Only", "No", {}, {}, {}, 26, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " " + c.polymer);
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_SW*>(other.AddModel("PSV_SW", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    ASSERT_TRUE(other.SetValue("M.VALIDPHASES", KRValue(c.phases))) << other.Error();
    ASSERT_TRUE(other.SetValue("M.POLYMERPROP", KRValue(c.polymer))) << other.Error();
    TwoSegments(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    EXPECT_EQ(prep.equations, c.equations);
    EXPECT_EQ(prep.nonZeros, c.nonZeros);
    const auto& rec = m->EquationRecord();
    std::vector<Call> calls = {{1, "VapHeatCapConP", 331687560}, {2, "VapHeatCapConV", 331688224}};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    ASSERT_EQ(rec.procCalls.size(), calls.size());
    for (size_t k = 0; k < calls.size(); ++k) {
      const auto& p = rec.procCalls[k];
      EXPECT_EQ(p.group - m->m_firstGroup, calls[k].block);
      EXPECT_EQ(p.name, calls[k].name + "[1]");  // the output element
      EXPECT_EQ(p.eqnId, calls[k].id);
    }
    std::vector<std::string> block4, block9;
    for (const auto& e : rec.equations) {
      if (e.procedure) {
        EXPECT_EQ(e.flag, 1) << e.name;
        continue;
      }
      if (e.group - m->m_firstGroup == 4) block4.push_back(e.name);
      if (e.group - m->m_firstGroup == 9) block9.push_back(e.name);
    }
    EXPECT_EQ(block4, std::vector<std::string>(c.block4.begin(), c.block4.end()));
    EXPECT_EQ(block9, std::vector<std::string>(c.block9.begin(), c.block9.end()));
  }
}

// Block 20 as the host receives it: the liquid branch, "ZQ_If10" sent
// after it; the vapour branch, "ZQ_If11" with branch number 2 sent after
// it; the two-phase branch; then two ends, the inner and the outer.
TEST_F(PsvSwTest, TheRegimeConditionalAsTheHostReceivesIt) {
  build();
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"ZQ_Eqn29\"", "AddEquation(\"CriticalPressure\"");
  const int c0 = row("ZQ_Eqn29");
  auto tree = [&](const char* tokens, int r) { return flood_test::TreeCalls(tokens, r, "M.", {}); };
  using relief_test::EquationCall;
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  auto branch = [&](const char* first, const char* t1, const char* second, const char* t2) {
    add({EquationCall(first, c0)});
    add(tree(t1, c0));
    add({EquationCall(second, c0 + 1)});
    add(tree(t2, c0 + 1));
    add({"AddConditional()"});
  };
  auto condition = [&](const char* name, int number, const char* tokens) {
    add({"AddCondExpress(" + std::to_string(c0) + ", \"" + name + "\", " + std::to_string(number) + ")"});
    add(tree(tokens, c0 + 1));
    add({"EndCondExpress(" + std::to_string(c0 + 1) + ")"});
  };
  branch("ZQ_Eqn29", "[20] ETA_CRIT ETA_CRIT_LIQ", "ZQ_Eqn30", "[20] PSI_SQ PSI_SQ_LIQ");
  condition("ZQ_If10", 1, "[10] ETA_S ETA_SMIN");
  branch("ZQ_Eqn31", "[20] ETA_CRIT ETA_CRIT_VAP", "ZQ_Eqn32", "[20] PSI_SQ PSI_SQ_VAP");
  condition("ZQ_If11", 2, "[9] ETA_S 1.001");
  branch("ZQ_Eqn33", "[20] ETA_CRIT ETA_CRIT_2P", "ZQ_Eqn34", "[20] PSI_SQ PSI_SQ_2P");
  add({"AddConditional()"});
  EXPECT_EQ(got, want);
  EXPECT_EQ(row("Pressurefactor"), c0 - 2);
  EXPECT_EQ(row("CriticalPressure"), c0 + 2);
}

// The Jacobian walks blocks 17, 19, 20 and 23 with one branch end per
// branch and one more for the outer else of blocks 17 and 20: twelve
// ends, the first four block 17's, then block 19's two, block 20's four
// at 4, 8, 12 and 12 entries past block 19's end, the last two block 23's.  Only the active regime's
// branch writes (the closing end writes nothing, so it is always in
// place); block 23's flashing branch writes in the two-phase and vapour
// regimes, its liquid one in the liquid regime.
TEST_F(PsvSwTest, TheJacobianWalksBlockTwentyWithFourBranchEnds) {
  build();
  prepare();
  const auto& rec = model().EquationRecord();
  ASSERT_EQ(rec.branchEnds.size(), 12u);
  const int start = rec.branchEnds[5].nonZeroPosition;  // block 19's end
  EXPECT_EQ(rec.branchEnds[6].nonZeroPosition, start + 4);
  EXPECT_EQ(rec.branchEnds[7].nonZeroPosition, start + 8);
  EXPECT_EQ(rec.branchEnds[8].nonZeroPosition, start + 12);
  EXPECT_EQ(rec.branchEnds[9].nonZeroPosition, start + 12);
  struct Case {
    double etaS;
    std::vector<char> written;  // block 20's four ends
  } cases[] = {{kLiquid, {1, 0, 0, 1}}, {kVapour, {0, 1, 0, 1}}, {kTwoPhase, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.etaS);
    load(SwPoint(c.etaS, kCritical));
    const std::vector<double> jac = jacobian();
    EXPECT_EQ(rec.branchCursor, 12u);
    EXPECT_EQ(std::vector<char>(rec.branchWritten.begin() + 6, rec.branchWritten.begin() + 10),
              c.written);
    const bool liquid = c.written[0] != 0;
    EXPECT_EQ(std::vector<char>(rec.branchWritten.begin() + 10, rec.branchWritten.end()),
              (std::vector<char>{char(liquid ? 0 : 1), char(liquid ? 1 : 0)}));
    // The inactive branches' slots hold 0; the active one's ETA_CRIT entry 1.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(jac[start + 4 * k], c.written[k] ? 1.0 : 0.0) << k;
  }
}

// The trees of blocks 15, 23 and 24 (13, 12 and 8 non-zeros), with their
// literal kinds; block 23's is its flashing branch, its row holding the
// liquid branch's two entries besides.
TEST_F(PsvSwTest, TheTreesOfTheOmegaAndFlowFunctionEquations) {
  build();
  struct Case {
    const char* name;
    int nonZeros;
    const char* tokens;
  } cases[] = {
      {"CompressibilityFactor", 13,
       "[20] OMIGA [19] OMIGA_GAS [21] [22] [21] [21] ETA_S CP_L0 [21] [21] KJ_TO_J P [21] UCF3 T0 "
       "V_0 [40] [22] [20] V_V0 V_L0 [21] DH_V0 MJ_TO_J"},
      {"FlowFunction_2p", 12 + 2,
       "[20] [21] 2 (int) [21] PSI_SQ_2P [40] [19] 1 (int) [21] OMIGA [19] -1.0 [22] ETA_S ETA [19] "
       "[21] 2 (int) [20] 1 (int) ETA_S [21] 2 (int) [20] [21] [21] OMIGA ETA_S [37] [22] ETA_S ETA "
       "[21] [19] -1.0 OMIGA [20] ETA_S ETA"},
      {"FlowFunction_vap", 8,
       "[20] PSI_SQ_VAP [21] [22] K [98] [19] -1.0 K 1e-05 [20] [24] ETA [22] 2 (int) K [24] ETA [22] "
       "[19] 1 (int) K K"},
  };
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int index = -1;
    std::vector<std::string> got =
        flood_test::RecordedEquation(zek::Recorder::instance().log(), c.name, &index);
    ASSERT_GE(index, 0);
    // A conditional row's first branch ends where its condition follows.
    got.erase(std::find(got.begin(), got.end(), "AddConditional()"), got.end());
    EXPECT_EQ(got, flood_test::TreeCalls(c.tokens, index, "M.", {"UCF3"}));
    EXPECT_EQ(static_cast<int>(nonZeroNames(index).size()), c.nonZeros);
  }
}

// Block 17 as the host receives it: in the liquid regime the two-phase
// ratio is ETA_S ("LiquidRegime", the test of "ZQ_If10", sent after that
// branch), in its else the vapour's ratio in the vapour regime
// ("VapourRegime", the test of "ZQ_If11", branch 2), else the implicit
// critical equation (13 non-zeros).
TEST_F(PsvSwTest, TheTwoPhaseRatioAsTheHostReceivesIt) {
  build();
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"CriticalPresFactor_2p\"",
      "AddEquation(\"CriticalPresFactor_vap\"");
  const int c0 = row("CriticalPresFactor_2p");
  auto tree = [&](const char* tokens) { return flood_test::TreeCalls(tokens, c0, "M.", {}); };
  using relief_test::EquationCall;
  std::vector<std::string> want;
  auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
  add({EquationCall("CriticalPresFactor_2p", c0)});
  add(tree("[20] ETA_CRIT_2P ETA_S"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"LiquidRegime\", 1)"});
  add(tree("[10] ETA_S ETA_SMIN"));
  add({"EndCondExpress(" + std::to_string(c0) + ")", EquationCall("CriticalPresFactor_2p", c0)});
  add(tree("[20] ETA_CRIT_2P ETA_CRIT_VAP"));
  add({"AddConditional()", "AddCondExpress(" + std::to_string(c0) + ", \"VapourRegime\", 2)"});
  add(tree("[9] ETA_S 1.001"));
  add({"EndCondExpress(" + std::to_string(c0) + ")", EquationCall("CriticalPresFactor_2p", c0)});
  add(tree("[20] 1.0 [19] [19] [20] [22] [21] [20] [19] 1 (int) [40] OMIGA [21] 2 (int) OMIGA [40] "
           "ETA_CRIT_2P [21] 2 (int) [21] ETA_S [19] 1e-08 OMIGA [21] 2 (int) [21] [19] -1.0 OMIGA "
           "ETA_CRIT_2P [21] [21] OMIGA ETA_S [37] [98] [22] ETA_CRIT_2P ETA_S 1e-10 [21] 1.5 [21] "
           "OMIGA ETA_S"));
  add({"AddConditional()", "AddConditional()"});
  EXPECT_EQ(got, want);
  EXPECT_EQ(nonZeroNames(c0).size(), 2u + 2u + 13u);
  // The branch each regime writes (the row's entries hold all three, the
  // liquid branch's two first, the vapour branch's two next): liquid
  // ETA_CRIT_2P - ETA_S, vapour ETA_CRIT_2P - ETA_CRIT_VAP.
  load(SwPoint(kLiquid, kCritical));
  EXPECT_DOUBLE_EQ(residuals()[c0], 0.6 - kLiquid);
  std::vector<double> e = relief_test::RowEntries(model(), jacobian(), c0);
  ASSERT_EQ(e.size(), 17u);
  EXPECT_EQ(std::vector<double>(e.begin(), e.begin() + 2), (std::vector<double>{1.0, -1.0}));
  EXPECT_EQ(std::vector<double>(e.begin() + 2, e.end()), std::vector<double>(15, 0.0));
  load(SwPoint(kVapour, kCritical));
  EXPECT_DOUBLE_EQ(residuals()[c0], 0.6 - 0.55);  // the point's ETA_CRIT_VAP
  e = relief_test::RowEntries(model(), jacobian(), c0);
  EXPECT_EQ(std::vector<double>(e.begin(), e.begin() + 2), std::vector<double>(2, 0.0));
  EXPECT_EQ(std::vector<double>(e.begin() + 2, e.begin() + 4), (std::vector<double>{1.0, -1.0}));
  EXPECT_EQ(std::vector<double>(e.begin() + 4, e.end()), std::vector<double>(13, 0.0));
  load(SwPoint(kTwoPhase, kCritical));
  e = relief_test::RowEntries(model(), jacobian(), c0);
  EXPECT_EQ(std::vector<double>(e.begin(), e.begin() + 4), std::vector<double>(4, 0.0));
  EXPECT_NE(e[4], 0.0);
}

// The edge cases, one table: the ties of the two conditionals, the
// vapour exponent's floor, the 1e-10 floor under ln, and the power cases
// of "FlowFunction_vap" with their messages.
TEST_F(PsvSwTest, EdgeCases) {
  build();
  prepare();
  const int k18 = row("CriticalPresFactor_vap"), k17 = row("CriticalPresFactor_2p");
  const int k19 = row("Pressurefactor"), k20 = row("ZQ_Eqn29"), k24 = row("FlowFunction_vap");
  // The branch each tie takes: "ZQ_If9" critical on ETA_A = ETA_CRIT;
  // "ZQ_If10" not liquid on ETA_S = ETA_SMIN; "ZQ_If11" two-phase on
  // ETA_S = 1.001.  Block 20's first residual is ETA_CRIT (0.55) less the
  // regime's ratio: liquid 0.8, two-phase 0.6, vapour 0.55.
  struct Tie {
    const char* what;
    Values values;
    int row;
    double residual;
  } ties[] = {
      {"ETA_A at ETA_CRIT", {{"ETA_A", 0.55}}, k19 + 1, 0.4 - 1.0},
      {"ETA_S at ETA_SMIN", {{"ETA_S", 0.8}}, k20, 0.55 - 0.6},
      {"ETA_S at 1.001", {{"ETA_S", 1.001}}, k20, 0.55 - 0.6},
      {"ETA_S above 1.001", {{"ETA_S", 1.0011}}, k20, 0.0},
      {"ETA_S below ETA_SMIN", {{"ETA_S", 0.7999}}, k20, 0.55 - 0.8},
  };
  for (const Tie& t : ties) {
    SCOPED_TRACE(t.what);
    load(SwPoint(kTwoPhase, kSubcritical));
    load(t.values);
    EXPECT_DOUBLE_EQ(residuals()[t.row], t.residual);
  }
  // The floor of the vapour exponent: below it (K = 1 and 1.000005) the
  // exponent is K / 1e-05 and the max passes nothing to K (its entry, the
  // fourth, 0); above it the max's entry is not 0.
  for (double k : {1.0, 1.000005, 1.3}) {
    SCOPED_TRACE(k);
    load(SwPoint(kVapour, kCritical, k));
    const double exponent = k / std::max(k - 1.0, 1e-05);
    EXPECT_NEAR(residuals()[k18], 0.55 - std::pow(2 / (1 + k), exponent), 1e-12);
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k18);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[3] == 0.0, k - 1.0 < 1e-05);
  }
  // ETA_CRIT_2P / ETA_S below 1e-10: ln takes 1e-10, its entries towards
  // ETA_CRIT_2P and ETA_S (the tenth and eleventh of the implicit
  // equation, after the liquid and vapour branches' two each) are 0.
  load(SwPoint(kTwoPhase, kCritical));
  load({{"ETA_CRIT_2P", 1e-12}, {"OMIGA", 3.0}, {"ETA_S", 0.95}});
  {
    const double w = 3.0, s = 0.95, e = 1e-12;
    const double rhs = (1 + w * w - 2 * w) * e * e / (2 * (s * (1e-08 + w))) - 2 * ((w - 1) * e) +
                       w * s * std::log(1e-10) + 1.5 * (w * s);
    EXPECT_NEAR(residuals()[k17], 1.0 - rhs, 1e-12);
    const std::vector<double> entries = relief_test::RowEntries(model(), jacobian(), k17);
    ASSERT_EQ(entries.size(), 2u + 2u + 13u);
    EXPECT_EQ(entries[4 + 9], 0.0);
    EXPECT_EQ(entries[4 + 10], 0.0);
  }
  // The powers of "FlowFunction_vap" (entries: PSI_SQ_VAP, K, K, then ETA
  // and K of the first power, ETA, K, K of the second).
  struct Power {
    const char* what;
    double eta, k;
    std::vector<std::string> messages;
    int entry;  // one entry checked
    double value;
  } powers[] = {
      {"ETA = 0 under positive exponents", 0.0, 1.3, {}, 3, 0.0},
      {"a negative base", -0.5, 2.0,
       {"Calculating analytic derivative: left of 'raise to power of' must not be negative"}, 4,
       0.0},
      {"ETA = 0 under a negative exponent", 0.0, -0.5,
       {"Calculating analytic derivative: left of 'raise to power of' must not be zero"}, 3, 0.0},
  };
  for (const Power& p : powers) {
    SCOPED_TRACE(p.what);
    load(SwPoint(kVapour, kCritical, p.k));
    load({{"ETA", p.eta}});
    vandor_test::InstalledMessageLog messages;
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k24);
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[p.entry], p.value);
    if (p.messages.empty()) {
      EXPECT_EQ(std::vector<double>(e.begin() + 1, e.end()), std::vector<double>(7, 0.0));
      EXPECT_TRUE(messages.texts.empty());
    } else {
      ASSERT_FALSE(messages.texts.empty());
      EXPECT_NE(messages.texts.front().find(p.messages.front()), std::string::npos)
          << messages.texts.front();
    }
  }
}

// The inlet of the solved cases: the holder's inputs as the relief block
// ties them for "Vapor-Liquid", a benzene-toluene mixture at 120 °C and
// 5 bar; E0, the phase factors, the enthalpies and ETA_A set the regime.
struct Inlet {
  double e0, vfactor, hl, hv, etaA;
  double t = 120.0, p = 5.0, mwl = 85.0, mwv = 85.0, rhol = 10.0, rhov = 0.15;
  double vL() const { return 1.0 / (rhol * mwl); }
  double vV() const { return 1.0 / (rhov * mwv); }
  double etaS() const { return 1.0 - vfactor; }  // LFACTOR = 0
  relief_test::Inputs inputs() const {
    return {{"T", t},          {"P", p},          {"E0", e0},        {"ETA_A", etaA},
            {"HL", hl},        {"HV", hv},        {"MWV", mwv},      {"MWL", mwl},
            {"RHOV", rhov},    {"RHOL", rhol},    {"VFACTOR", vfactor}, {"LFACTOR", 0.0},
            {"X(\"BENZENE\")", 0.6}, {"X(\"TOLUENE\")", 0.4}, {"Y(\"BENZENE\")", 0.6},
            {"Y(\"TOLUENE\")", 0.4}};
  }
};

// Alone, with the holder's inputs fixed: OMIGA, ETA_SMIN, X0, V_0 and
// DH_V0 are their closed forms, and each regime gives its flux:
//  - vapour (E0 = 1, P_T0 = 1.1 P): the ideal-gas critical ratio of
//    k = CP_V / CV_V and critical mass flux with V_0 = V_V0;
//  - two-phase, saturated (ETA_S = 1): the saturated omega method's
//    critical ratio and flux, or its flux at ETA_A above that ratio;
//  - liquid, just below the minimum subcooling (where the two-phase root
//    stays below 1): the incompressible flux to ETA_S or to ETA_A.
TEST_F(PsvSwTest, SolvedAloneFollowsTheOmegaMethodInEachRegime) {
  build({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
  enum Regime { Liquid, TwoPhase, Vapour };
  struct Case {
    const char* what;
    Inlet inlet;
    Regime regime;
    bool critical;
  } cases[] = {
      {"vapour", {1.0, -0.1, -0.05, -0.02, 0.3}, Vapour, true},
      {"two-phase critical", {0.05, 0.0, -0.05, -0.02, 0.3}, TwoPhase, true},
      {"two-phase sub-critical", {0.05, 0.0, -0.05, -0.02, 0.95}, TwoPhase, false},
      {"liquid critical", {0.0, 0.28, -0.1, -0.02, 0.3}, Liquid, true},
      {"liquid sub-critical", {0.0, 0.28, -0.1, -0.02, 0.9}, Liquid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Inlet& in = c.inlet;
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(fs, in.inputs()));
    // A start in the regime, as the holder's initialisation gives it.
    load({{"V_L0", in.vL()}, {"V_V0", in.vV()}, {"P_T0", in.p * in.etaS()},
          {"ETA_S", in.etaS()}, {"T0", in.t + 273.15}, {"ETA_CRIT_2P", 0.7},
          {"ETA_CRIT", c.regime == Liquid ? in.etaS() : 0.6}, {"FLUX", 1e4}});
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    const ZQ_PSV_SW& m = model();
    const double vL = in.vL(), vV = in.vV(), p = in.p * 1e5;
    const double x0 = in.e0 * vL / ((1 - in.e0) * vV + in.e0 * vL);
    const double v0 = x0 * vV + (1 - x0) * vL;
    const double dh = 1000.0 * (in.hv / in.mwv - in.hl / in.mwl);
    const double omega = relief_test::TwoPhaseOmega(x0, vL, vV, m.CP_L0.v() * 1000.0,
                                                    in.t + 273.15, in.etaS() * p, dh * 1e6);
    EXPECT_NEAR(m.X0.v(), x0, 1e-12);
    EXPECT_NEAR(m.V_0.v(), v0, 1e-12 * v0);
    EXPECT_NEAR(m.DH_V0.v(), dh, 1e-12 * dh);
    EXPECT_NEAR(m.OMIGA.v(), omega, 1e-9 * omega);
    EXPECT_NEAR(m.ETA_SMIN.v(), relief_test::MinimumSubcooling(omega), 1e-12);
    EXPECT_NEAR(m.ETA_S.v(), in.etaS(), 1e-12);
    double etaCrit = 0.0, flux = 0.0;
    switch (c.regime) {
      case Vapour: {
        const double k = m.CP_V.v() / m.CV_V.v();
        ASSERT_GT(in.etaS(), 1.001);
        etaCrit = relief_test::CriticalPressureRatio(k);
        EXPECT_NEAR(m.ETA_CRIT_VAP.v(), etaCrit, 1e-12);
        flux = relief_test::CriticalMassFlux(k, p, 1.0 / vV);
        break;
      }
      case TwoPhase:
        // The 1e-08 beside OMIGA in the critical equation moves the root
        // by about 1e-08 / OMIGA.
        etaCrit = relief_test::SaturatedCriticalRatio(omega);
        EXPECT_NEAR(m.ETA_CRIT_2P.v(), etaCrit, 1e-7);
        flux = c.critical ? relief_test::SaturatedOmegaFlux(omega, m.ETA_CRIT.v(), p, 1.0 / v0)
                          : relief_test::SubcooledOmegaFlux(omega, 1.0, in.etaA, p, 1.0 / v0);
        break;
      case Liquid:
        ASSERT_LT(m.ETA_S.v(), m.ETA_SMIN.v());
        ASSERT_LT(m.ETA_CRIT_2P.v(), 1.0);
        etaCrit = in.etaS();
        flux = relief_test::IncompressibleFluxToRatio(p, v0, c.critical ? in.etaS() : in.etaA);
        break;
    }
    EXPECT_NEAR(m.ETA_CRIT.v(), etaCrit, c.regime == TwoPhase ? 1e-7 : 1e-12);
    EXPECT_EQ(in.etaA <= m.ETA_CRIT.v(), c.critical);
    EXPECT_NEAR(m.CRITICAL_FLOW.v(), c.critical ? 1.0 : 0.0, 1e-12);
    EXPECT_NEAR(m.FLUX.v(), flux, (c.regime == TwoPhase ? 1e-6 : 1e-9) * flux);
  }
}

// Alone, all liquid (E0 = 0), critical (ETA_A = 0.3), the ω set by HL:
// strongly subcooled inlets, ETA_S = 0.358 with ω from 5 down to 2, where
// the two-phase critical equation has no root in [0, 1], solve in the
// liquid regime: the incompressible flux to ETA_S, the two-phase ratio
// ETA_S.  A low-subcooling inlet, ω = 8.52 and ETA_S = 0.96, keeps the
// two-phase regime: the critical ratio is the root of the subcooled
// omega method's equation, the flux the omega flux there.  Each solve
// starts at its inlet's ω, ETA_CRIT_2P at its default 1.
TEST_F(PsvSwTest, SubcooledInletsSolveInTheirRegime) {
  build({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
  auto solve = [&](const Inlet& in, double omega) {
    EXPECT_NO_FATAL_FAILURE(relief_test::FixInputs(fs, in.inputs()));
    load({{"V_L0", in.vL()}, {"V_V0", in.vV()}, {"P_T0", in.p * in.etaS()}, {"ETA_S", in.etaS()},
          {"T0", in.t + 273.15}, {"OMIGA", omega},
          {"ETA_SMIN", relief_test::MinimumSubcooling(omega)}, {"ETA_CRIT_2P", 1.0},
          {"FLUX", 1e4}});
    return zek::SolveSteadyState(fs);
  };
  // The liquid's heat capacity at 120 °C (it depends on T and X only).
  ASSERT_TRUE(solve({0.0, 0.28, -0.1, -0.02, 0.3}, 1.0).ok);
  const double cp = model().CP_L0.v();
  struct Case {
    double omega, etaS;
  } cases[] = {{5.0, 0.358}, {4.0, 0.358}, {3.5, 0.358}, {3.0, 0.358},
               {2.9, 0.358}, {2.0, 0.358}, {8.52, 0.96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "omega " << c.omega << ", ETA_S " << c.etaS);
    Inlet in{0.0, 1.0 - c.etaS, 0.0, -0.02, 0.3};
    in.hl = relief_test::LiquidEnthalpyForOmega(c.omega, cp, in.t + 273.15, c.etaS * in.p, in.vL(),
                                                in.vV(), in.hv, in.mwv, in.mwl);
    const zek::SolveResult r = solve(in, c.omega);
    EXPECT_TRUE(r.ok) << r.message;
    if (!r.ok) continue;
    const ZQ_PSV_SW& m = model();
    const double p = in.p * 1e5;
    ASSERT_NEAR(m.OMIGA.v(), c.omega, 1e-9 * c.omega);
    EXPECT_NEAR(m.ETA_S.v(), c.etaS, 1e-12);
    const bool liquid = c.etaS < relief_test::MinimumSubcooling(c.omega);
    EXPECT_EQ(m.ETA_S.v() < m.ETA_SMIN.v(), liquid);
    double etaCrit, flux;
    if (liquid) {
      etaCrit = c.etaS;
      flux = relief_test::IncompressibleFluxToRatio(p, in.vL(), c.etaS);
      EXPECT_NEAR(m.ETA_CRIT_2P.v(), c.etaS, 1e-12);
    } else {
      // The 1e-08 beside OMIGA moves the root by about 1e-08 / OMIGA.
      etaCrit = relief_test::SubcooledCriticalRatio(c.omega, c.etaS);
      flux = relief_test::SubcooledOmegaFlux(c.omega, c.etaS, m.ETA_CRIT.v(), p, 1.0 / in.vL());
    }
    EXPECT_NEAR(m.ETA_CRIT.v(), etaCrit, 1e-7);
    EXPECT_EQ(m.CRITICAL_FLOW.v(), 1.0);
    EXPECT_NEAR(m.FLUX.v(), flux, 1e-9 * flux);
  }
}

// What the method cannot solve, each reported by the host by name:
//  - "Vapor-Only" under the relief block's vapour-only ties (HL = HV,
//    MWL = MWV, RHOL = RHOV): V_V0 = V_L0 and DH_V0 = 0 make
//    "CompressibilityFactor" (0/0)², a non-finite residual at a start
//    that satisfies the ties (the solver's start rescue, which moves
//    such a start, is left out to show it);
//  - "Liquid-Only": P_T0 and CP_L0_MOL have no equation; the host's
//    matching names CP_L0_MOL and one of the variables P_T0 leaves
//    unmatched.
TEST_F(PsvSwTest, WhatTheMethodCannotSolveIsReportedByName) {
  struct Case {
    const char* what;
    const char* phases;
    Inlet inlet;
    std::vector<std::string> message;  // parts of the solver's message
    int perturbations = 3;             // start rescues the solver may make
  } cases[] = {
      {"vapour-only ties", "Vapor-Only", {1.0, 0.0, -0.02, -0.02, 0.3, 120.0, 5.0, 85.0, 85.0, 0.15, 0.15},
       {"not finite", "at the starting point", "M: CompressibilityFactor"},
       0},
      {"liquid only", "Liquid-Only", {0.0, 0.3, -0.05, -0.02, 0.3},
       {"not square: 26 equations, 28 unknowns", "M.CP_L0_MOL\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    ASSERT_NE(other.AddModel("PSV_SW", "M"), nullptr) << other.Error();
    ASSERT_TRUE(other.SetValue("M.VALIDPHASES", KRValue(c.phases))) << other.Error();
    ASSERT_TRUE(other.Build().ok);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(other, c.inlet.inputs()));
    // A start with V_V0 = V_L0 and DH_V0 = 0, as the vapour-only ties give.
    for (const char* v : {"V_V0", "V_L0"})
      ASSERT_TRUE(other.SetValue(std::string("M.") + v, KRValue(c.inlet.vV())));
    ASSERT_TRUE(other.SetValue("M.DH_V0", KRValue(0.0)));
    const zek::SolveResult r =
        zek::SolveSteadyState(other, {.maxPerturbations = c.perturbations});
    EXPECT_FALSE(r.ok);
    for (const std::string& part : c.message)
      EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
  }
}

}  // namespace

// A user's first solve: the method alone, an all-liquid inlet (E0 = 0)
// with its inputs fixed and no start beyond its types' and assignments',
// over ω 0.5 to 50 and η_s 0.2 to 0.99, critical (exit ratio 0.082) and
// sub-critical (an exit ratio halfway between the critical ratio and
// η_s, or 1 in the liquid regime).  Every point reaches the published
// omega method: below η_s = 2ω / (1 + 2ω) the incompressible flux to
// the saturation ratio or the exit, above it the subcooled omega
// method's critical ratio and flux.  Besides, liquids into exits above
// η_s where the two-phase flow function's factor 1 + ω (η_s / η - 1)
// vanishes (ω = 2, η_s = 0.2 into 0.4) or passes 0 on OMIGA's way from
// its start (ω = 20 and 50 into 0.7 to 0.97), and flashing inlets of
// ω = 20 at η_s 0.98 and 0.99 into 0.7.
TEST(PsvSwFromItsStarts, SolvesAcrossTheOmegaTable) {
  const relief_test::ApiLiquid in;
  const double p = in.p * 1e5;
  struct Point {
    double omega, etaSat, etaA;  // etaA 0: the table's exit of `critical`
    bool critical;
  };
  std::vector<Point> points;
  for (double omega : {0.5, 0.75, 1.0, 5.0, 20.0, 50.0})
    for (double etaSat : {0.2, 0.35, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99})
      for (bool critical : {true, false}) points.push_back({omega, etaSat, 0.0, critical});
  for (const auto& [omega, etaSat, etaA] :
       {std::tuple{2.0, 0.2, 0.4}, {2.0, 0.3, 0.6}, {2.0, 0.4, 0.8}, {5.0, 0.4, 0.5},
        {20.0, 0.2, 0.8}, {20.0, 0.3, 0.9}, {20.0, 0.3, 0.95}, {20.0, 0.98, 0.7},
        {20.0, 0.99, 0.7}, {50.0, 0.3, 0.7}, {50.0, 0.3, 0.95}, {50.0, 0.3, 0.97},
        {50.0, 0.4, 0.85}, {50.0, 0.4, 0.9}})
    points.push_back({omega, etaSat, etaA, false});
  for (const Point& q : points) {
    const double omega = q.omega, etaSat = q.etaSat;
    const bool liquid = etaSat < relief_test::MinimumSubcooling(omega);
    const double etaCrit =
        liquid ? etaSat : relief_test::SubcooledCriticalRatio(omega, etaSat);
    const double etaA = q.etaA > 0.0 ? q.etaA
                        : q.critical ? 0.082
                                     : 0.5 * (etaCrit + (liquid ? 1.0 : etaSat));
    const bool critical = q.etaA > 0.0 ? etaA <= etaCrit : q.critical;
    SCOPED_TRACE(testing::Message() << "omega " << omega << ", eta_s " << etaSat
                                    << ", ETA_A " << etaA);
    std::unique_ptr<zek::Flowsheet> sheet;
    const zek::SolveResult r = relief_test::SolveFromTypeStarts(
        sheet, "PSV_SW", "PROPANE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
        relief_test::With(in.inputs(omega, etaSat),
                          {{"VFACTOR", 1.0 - etaSat}, {"LFACTOR", 0.0}, {"E0", 0.0},
                           {"ETA_A", etaA}, {"Y(\"PROPANE\")", 1.0}}));
    EXPECT_TRUE(r.ok) << r.message;
    if (!r.ok) continue;
    auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
    EXPECT_NEAR(value("OMIGA"), omega, 1e-6 * omega);
    // The 1e-08 beside OMIGA in the critical equation moves the root
    // by about 1e-08 / OMIGA.
    EXPECT_NEAR(value("ETA_CRIT"), etaCrit, liquid ? 1e-12 : 1e-7);
    const double eta = critical ? etaCrit : etaA;
    const double flux = liquid ? relief_test::IncompressibleFluxToRatio(p, in.vL(), eta)
                               : relief_test::SubcooledOmegaFlux(omega, etaSat, eta, p, in.rhoL);
    EXPECT_NEAR(value("FLUX"), flux, 1e-6 * flux);
    // On the regimes' boundary (η_s = 2ω / (1 + 2ω): ω 1/2 and 3/4
    // here) the sub-critical exit halfway to η_s is the critical ratio
    // itself, a tie whose side rounding decides, the flux the same on
    // both.
    if (critical || std::fabs(etaA - etaCrit) > 1e-12) {
      EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    }
  }
}

// A superheated vapour alone (E0 = 1, its dew-point ratio ETA_S from 1.5
// to 10) from the types' starts, critical and sub-critical: the vapour
// regime's ideal-gas nozzle of K = CP_V / CV_V over the vapour's volume.
// From ETA_S about 3.3 on the two-phase critical equation has no root in
// its ratio's bounds, which that regime does not read.
TEST(PsvSwFromItsStarts, SolvesASuperheatedVapourAsTheIdealGasNozzle) {
  const relief_test::ApiLiquid in;
  const double t = 100.0, p = 5.0, rhoV = p * 1e5 / (8314.462618 * (t + 273.15));
  for (double etaS : {1.5, 4.0, 10.0})
    for (double etaA : {0.1, 0.9}) {
      SCOPED_TRACE(testing::Message() << "ETA_S " << etaS << ", ETA_A " << etaA);
      std::unique_ptr<zek::Flowsheet> sheet;
      const zek::SolveResult r = relief_test::SolveFromTypeStarts(
          sheet, "PSV_SW", "PROPANE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
          {{"T", t},          {"P", p},           {"X(\"PROPANE\")", 1.0}, {"Y(\"PROPANE\")", 1.0},
           {"MWL", in.mw},    {"RHOL", in.rhoL / in.mw}, {"MWV", in.mw},  {"RHOV", rhoV},
           {"HL", 0.0},       {"HV", 0.015},      {"VFACTOR", 1.0 - etaS}, {"LFACTOR", 0.0},
           {"E0", 1.0},       {"ETA_A", etaA}});
      EXPECT_TRUE(r.ok) << r.message;
      if (!r.ok) continue;
      auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
      const double k = value("CP_V") / value("CV_V");
      const double etaCrit = relief_test::CriticalPressureRatio(k);
      EXPECT_NEAR(value("ETA_CRIT"), etaCrit, 1e-12);
      const double want =
          relief_test::NozzleMassFlux(k, p * 1e5, rhoV * in.mw, std::max(etaA, etaCrit));
      EXPECT_NEAR(value("FLUX"), want, 1e-9 * want);
      EXPECT_EQ(value("CRITICAL_FLOW"), etaA <= etaCrit ? 1.0 : 0.0);
    }
}
