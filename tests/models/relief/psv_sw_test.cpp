// The Schmidt-Westphal relief flow method: conformance in every layout of
// its options, in each regime and on both sides of the critical-flow
// condition and of the vapour exponent's floor; the layouts the host
// receives, the nested regime conditional as the host receives and walks
// it, the values at the edge cases, the model solved alone in each regime
// against the omega method, and the inputs it cannot solve.
#include <gtest/gtest.h>

#include <cmath>

#include "models/relief/psv_sw.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

// A point off every kink: ETA_S against ETA_SMIN 0.8 and 1.001 picks the
// regime, ETA_A against ETA_CRIT 0.55 the critical branch; K above or
// below the exponent's floor 1 + 1e-05.
Values SwPoint(double etaS, double etaA, double k = 1.3) {
  return {{"T", 120.0},         {"P", 5.0},           {"P_T0", 4.0},        {"T0", 393.15},
          {"E0", 0.3},          {"DH_V0", 0.4},       {"V_V0", 0.08},       {"V_L0", 0.0012},
          {"V_0", 0.01},        {"X0", 0.05},         {"VFACTOR", 0.4},     {"LFACTOR", 0.01},
          {"L1FACTOR", 0.01},   {"L2FACTOR", 0.02},   {"ETA_S", etaS},      {"OMIGA_GAS", 2.0},
          {"OMIGA", 3.0},       {"ETA_SMIN", 0.8},    {"HL", -0.05},        {"HV", -0.02},
          {"MWV", 80.0},        {"MWL", 85.0},        {"RHOV", 0.15},       {"RHOL", 10.0},
          {"BETA", 0.4},        {"ETA", 0.5},         {"ETA_CRIT", 0.55},   {"ETA_CRIT_LIQ", 0.8},
          {"ETA_CRIT_2P", 0.6}, {"ETA_CRIT_VAP", 0.55}, {"ETA_A", etaA},    {"P_CRIT", 2.7},
          {"CRITICAL_FLOW", 0.4}, {"PSI_SQ", 0.2},    {"PSI_SQ_LIQ", 0.3},  {"PSI_SQ_2P", 0.25},
          {"PSI_SQ_VAP", 0.22}, {"K", k},             {"FLUX", 3000.0},     {"CP_V", 40.0},
          {"CV_V", 30.0},       {"CP_L0", 2.0},       {"CP_L0_MOL", 160.0}, {"CP_L0_MOL1", 150.0},
          {"CP_L0_MOL2", 170.0}};
}
constexpr double kLiquid = 0.5, kTwoPhase = 0.95, kVapour = 1.2;  // ETA_S of each regime
constexpr double kCritical = 0.3, kSubcritical = 0.8;              // ETA_A of each branch
constexpr double kBelowFloor = 1.000002;                           // K - 1 < 1e-05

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
Values FloorPoint(double etaA) {
  Values v = SwPoint(kVapour, etaA, kBelowFloor);
  v.push_back({"ETA", 0.05});
  return v;
}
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

class PsvSwTest : public relief_test::ModelAlone<ZQ_PSV_SW> {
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
  std::vector<double> residuals() {
    std::vector<double> r(prepared.equations);
    model().Residuals(r.data(), 0, 0);
    return r;
  }
  std::vector<double> jacobian() {
    std::vector<double> j(prepared.nonZeros);
    model().Jacobian(j.data(), 0, 0);
    return j;
  }
  int row(const char* name) { return relief_test::Row(model(), name); }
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
      {"Vapor-Liquid", "No", {{4, "InletLiqMolarHeatCap", 331690200}}, {}, {"ZQ_Eqn14"}, 28, 0},
      {"Vapor-Liquid-Liquid", "No",
       {{4, "InletLiqMolarHeatCap1", 331691360}, {4, "InletLiqMolarHeatCap2", 331692064}},
       {"InletLiqMolarHeatCap2p"}, {"ZQ_Eqn15"}, 30, 0},
      {"vapor-liquid", "yes", {{27, "InletLiqMolarHeatCap", 331718664}}, {}, {"ZQ_Eqn14"}, 28, 0},
      {"Vapor-Liquid-Liquid", "Yes",
       {{27, "InletLiqMolarHeatCap1", 331719872}, {27, "InletLiqMolarHeatCap2", 331720824}},
       {"InletLiqMolarHeatCap2p"}, {"ZQ_Eqn15"}, 30, 0},
      {"Vapor-Only", "No", {}, {"InletLiqMolarHeatCap"}, {"ZQ_Eqn13"}, 28, 0},
      {"Vapor-Only", "Yes", {}, {"InletLiqMolarHeatCap"}, {"ZQ_Eqn13"}, 28, 0},
      {"Liquid-Only", "No", {}, {}, {}, 26, 0},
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
    std::printf("%s %s: %d equations, %d non-zeros\n", c.phases, c.polymer, prep.equations,
                prep.nonZeros);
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
      if (e.procedure) EXPECT_EQ(e.flag, 1) << e.name;
      if (e.procedure) continue;
      if (e.group - m->m_firstGroup == 4) block4.push_back(e.name);
      if (e.group - m->m_firstGroup == 9) block9.push_back(e.name);
    }
    EXPECT_EQ(block4, std::vector<std::string>(c.block4.begin(), c.block4.end()));
    EXPECT_EQ(block9, std::vector<std::string>(c.block9.begin(), c.block9.end()));
  }
}

}  // namespace
