// The subcooled flashing-liquid relief flow method: conformance in every
// layout of its options and in the four combinations of its two named
// conditions, the layouts the host receives, the two conditionals'
// calls, the values at their edge cases, and the model solved alone
// against the omega method.
#include <gtest/gtest.h>

#include <cmath>

#include "models/relief/psv_subcooled.h"
#include "models/relief/psv_sw.h"
#include "tests/conformance/conformance.h"
#include "tests/models/relief/psv_subcooled_points.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

namespace {

using psv_subcooled_test::SubcooledPoint;
const char* const kLiquid = "BENZENE\"TOLUENE\"";
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

Options Layout(const char* phases, const char* polymer) {
  return {{"VALIDPHASES", KRValue(phases)}, {"POLYMERPROP", KRValue(polymer)}};
}

// Two segments for the polymer layouts.
void TwoSegments(zek::Flowsheet&, ZQ_ModelType& m, bool built) {
  if (!built) static_cast<ZQ_PSV_SUBCOOLED&>(m).SEGMENTS.SetSetValue(ZQ_StrSetValue("s1\"s2\""));
}

}  // namespace

// R1-3 and R1-4: the four combinations of "CriticalFluxCalculation" (ETA_SAT
// 0.3 or 0.8 against 0.75) and "LimitFlowBelowCritical" (ETA 0.7 or 0.4
// against 0.5) in both phase layouts.
#define PSV_SC_CASE(NAME, PHASES, ETA_SAT, ETA)                                           \
  VR_CONFORMANCE(PSV_SUBCOOLED_##NAME, {.type = "PSV_SUBCOOLED",                          \
                                        .components = kLiquid,                             \
                                        .options = Layout(PHASES, "No"),                   \
                                        .values = SubcooledPoint(ETA_SAT, ETA)})
PSV_SC_CASE(vl_high_sub, "Vapor-Liquid", 0.3, 0.7);
PSV_SC_CASE(vl_high_crit, "Vapor-Liquid", 0.3, 0.4);
PSV_SC_CASE(vl_low_sub, "Vapor-Liquid", 0.8, 0.7);
PSV_SC_CASE(vl_low_crit, "Vapor-Liquid", 0.8, 0.4);
PSV_SC_CASE(vll_high_sub, "Vapor-Liquid-Liquid", 0.3, 0.7);
PSV_SC_CASE(vll_high_crit, "Vapor-Liquid-Liquid", 0.3, 0.4);
PSV_SC_CASE(vll_low_sub, "Vapor-Liquid-Liquid", 0.8, 0.7);
PSV_SC_CASE(vll_low_crit, "Vapor-Liquid-Liquid", 0.8, 0.4);
// R1-5 to R1-8: the polymer layouts, "Liquid-Only", and lower-case texts.
VR_CONFORMANCE(PSV_SUBCOOLED_vl_polymer, {.type = "PSV_SUBCOOLED",
                                          .components = kLiquid,
                                          .options = Layout("Vapor-Liquid", "Yes"),
                                          .values = SubcooledPoint(0.8, 0.7),
                                          .prepare = TwoSegments});
VR_CONFORMANCE(PSV_SUBCOOLED_vll_polymer, {.type = "PSV_SUBCOOLED",
                                           .components = kLiquid,
                                           .options = Layout("Vapor-Liquid-Liquid", "Yes"),
                                           .values = SubcooledPoint(0.3, 0.4),
                                           .prepare = TwoSegments});
VR_CONFORMANCE(PSV_SUBCOOLED_liquid_only, {.type = "PSV_SUBCOOLED",
                                           .components = kLiquid,
                                           .options = Layout("Liquid-Only", "No"),
                                           .values = SubcooledPoint(0.8, 0.4)});
VR_CONFORMANCE(PSV_SUBCOOLED_lower_case, {.type = "PSV_SUBCOOLED",
                                          .components = kLiquid,
                                          .options = Layout("vapor-liquid", "yes"),
                                          .values = SubcooledPoint(0.3, 0.7),
                                          .prepare = TwoSegments});

namespace {

class PsvSubcooledTest : public relief_test::MethodAlone<ZQ_PSV_SUBCOOLED> {
 protected:
  void SetUp() override {
    fs.ComponentList("Default").SetComponents(kLiquid);
    ASSERT_NE(fs.AddModel("PSV_SUBCOOLED", "M"), nullptr) << fs.Error();
  }
  void build(const Options& options = {}) {
    for (const auto& [name, value] : options)
      ASSERT_TRUE(fs.SetValue("M." + name, value)) << fs.Error();
    TwoSegments(fs, model(), false);
    ASSERT_TRUE(fs.Build().ok);
  }
};

// Which blocks hold which statements under each layout: the procedure
// statements with their identifiers and blocks, the saturation equation of
// block 6, and the equation count.
TEST_F(PsvSubcooledTest, TheOptionsLayOutBlocksOneSixAndThirteen) {
  struct Call {
    int block;
    std::string name;
    int id;
  };
  struct Case {
    const char *phases, *polymer;
    std::vector<Call> calls;
    const char* saturation;  // block 6's equation, or null
    bool mixing;             // "InletLiqMolarHeatCap2p" in block 1
    int equations;
  } cases[] = {
      {"Vapor-Liquid", "No", {{1, "InletLiqMolarHeatCap", 331766264}}, "ZQ_Eqn9", false, 14},
      {"Vapor-Liquid-Liquid", "No",
       {{1, "InletLiqMolarHeatCap1", 331767424}, {1, "InletLiqMolarHeatCap2", 331768128}},
       "ZQ_Eqn10", true, 16},
      {"Vapor-Liquid", "Yes", {{13, "InletLiqMolarHeatCap", 331786000}}, "ZQ_Eqn9", false, 14},
      {"Vapor-Liquid-Liquid", "Yes",
       {{13, "InletLiqMolarHeatCap1", 331787208}, {13, "InletLiqMolarHeatCap2", 331788160}},
       "ZQ_Eqn10", true, 16},
      {"vapor-liquid", "yes", {{13, "InletLiqMolarHeatCap", 331786000}}, "ZQ_Eqn9", false, 14},
      {"Liquid-Only", "No", {}, nullptr, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " " + c.polymer);
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kLiquid);
    auto* m = static_cast<ZQ_PSV_SUBCOOLED*>(other.AddModel("PSV_SUBCOOLED", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    ASSERT_TRUE(other.SetValue("M.VALIDPHASES", KRValue(c.phases))) << other.Error();
    ASSERT_TRUE(other.SetValue("M.POLYMERPROP", KRValue(c.polymer))) << other.Error();
    TwoSegments(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    EXPECT_EQ(prep.equations, c.equations);
    const auto& rec = m->EquationRecord();
    ASSERT_EQ(rec.procCalls.size(), c.calls.size());
    for (size_t k = 0; k < c.calls.size(); ++k) {
      const auto& p = rec.procCalls[k];
      EXPECT_EQ(p.group - m->m_firstGroup, c.calls[k].block);
      EXPECT_EQ(p.name, c.calls[k].name + "[1]");  // the output element
      EXPECT_EQ(p.eqnId, c.calls[k].id);
    }
    for (const auto& e : rec.equations)
      if (e.procedure) { EXPECT_EQ(e.flag, 1) << e.name; }
    auto group = [&](const char* name) {
      for (const auto& e : rec.equations)
        if (e.name == name) return e.group - m->m_firstGroup;
      return -1;
    };
    EXPECT_EQ(group("ZQ_Eqn9"), c.saturation && std::string(c.saturation) == "ZQ_Eqn9" ? 6 : -1);
    EXPECT_EQ(group("ZQ_Eqn10"), c.saturation && std::string(c.saturation) == "ZQ_Eqn10" ? 6 : -1);
    EXPECT_EQ(group("InletLiqMolarHeatCap2p"), c.mixing ? 1 : -1);
    EXPECT_EQ(group("ZQ_Eqn14"), 10);
    EXPECT_EQ(group("ZQ_Eqn22"), 12);
  }
}

// The layout set up holds until the next set-up: an option changed
// afterwards moves no entry.
TEST_F(PsvSubcooledTest, TheSetUpLayoutHoldsUntilTheNextSetUp) {
  build({{"VALIDPHASES", KRValue("Vapor-Liquid")}});
  prepare();
  load(SubcooledPoint(0.3, 0.7));
  const std::vector<double> before = residuals();
  ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue("Vapor-Liquid-Liquid")));
  EXPECT_EQ(model().CurrentLayout(true).phases, ZQ_PSV_SUBCOOLED::Phases::VapourLiquidLiquid);
  EXPECT_EQ(model().SetUpLayout().phases, ZQ_PSV_SUBCOOLED::Phases::VapourLiquid);
  std::vector<double> after(before.size() + 1, -7.0);
  EXPECT_EQ(model().Residuals(after.data(), 0, 0), static_cast<int>(before.size()));
  after.pop_back();
  EXPECT_EQ(after, before);
}

// Blocks 10 and 12 as the host receives them, each condition under its
// own name.
TEST_F(PsvSubcooledTest, TheNamedConditionalsAsTheHostReceivesThem) {
  build();
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string>& log = zek::Recorder::instance().log();
  const std::vector<std::string> globals = {"BAR_TO_N_M2"};
  auto tree = [&](const char* tokens, int row) {
    return flood_test::TreeCalls(tokens, row, "M.", globals);
  };
  using relief_test::EquationCall;
  auto branches = [&](int c0, const char* name, const char* e1, const char* t1, const char* e2,
                      const char* t2, const char* condition, const char* e3, const char* t3,
                      const char* e4, const char* t4) {
    std::vector<std::string> want;
    auto add = [&](std::vector<std::string> more) { want.insert(want.end(), more.begin(), more.end()); };
    add({EquationCall(e1, c0)});
    add(tree(t1, c0));
    add({EquationCall(e2, c0 + 1)});
    add(tree(t2, c0 + 1));
    add({"AddConditional()",
         "AddCondExpress(" + std::to_string(c0) + ", \"" + name + "\", 1)"});
    add(tree(condition, c0 + 1));
    add({"EndCondExpress(" + std::to_string(c0 + 1) + ")", EquationCall(e3, c0)});
    add(tree(t3, c0));
    add({EquationCall(e4, c0 + 1)});
    add(tree(t4, c0 + 1));
    add({"AddConditional()"});
    return want;
  };
  const int c10 = relief_test::Row(model(), "ZQ_Eqn14");
  EXPECT_EQ(relief_test::RecordedBetween(log, "AddEquation(\"ZQ_Eqn14\"",
                                         "AddEquation(\"SubCriticalFluxCalculation\""),
            branches(c10, "CriticalFluxCalculation", "ZQ_Eqn14",
                     "[20] GC [24] [21] 2 (int) [21] [21] RHOL MWL [21] BAR_TO_N_M2 [20] P P_SAT 0.5",
                     "ZQ_Eqn15", "[20] ETA_CRIT ETA_SAT",
                     "[10] ETA_SAT [22] 1 (int) [20] 2 (int) TEST_CONDITION",
                     "ZQ_Eqn16",
                     "[20] GC [21] ETA_CRIT [24] [22] [21] [21] P BAR_TO_N_M2 [21] RHOL MWL "
                     "[21] OMEGA ETA_SAT 0.5",
                     "ZQ_Eqn17",
                     "[20] [21] ETA_CRIT [19] 1 (int) [24] [20] 1 (int) [21] [22] 1 (int) ETA_SAT "
                     "TEST_CONDITION 0.5 1 (int)"));
  // Block 11: the flashing flux while the exit lies below the saturation
  // ratio, else the liquid's flux to the exit.
  const int c11 = relief_test::Row(model(), "SubCriticalFluxCalculation");
  {
    std::vector<std::string> want = {"AddCondExpress(" + std::to_string(c11) +
                                     ", \"FlashingBeforeExit\", 1)"};
    for (auto more : {tree("[10] ETA ETA_SAT", c11),
                      {"EndCondExpress(" + std::to_string(c11) + ")",
                       EquationCall("SubCriticalFluxCalculation", c11)},
                      tree("[20] G2 [24] [21] 2 (int) [21] [21] RHOL MWL [21] BAR_TO_N_M2 [21] P "
                           "[20] 1 (int) ETA 0.5",
                           c11),
                      {std::string("AddConditional()")}})
      want.insert(want.end(), more.begin(), more.end());
    EXPECT_EQ(relief_test::RecordedBetween(log, "AddCondExpress(" + std::to_string(c11),
                                           "AddEquation(\"ZQ_Eqn19\""),
              want);
  }
  const int c12 = relief_test::Row(model(), "ZQ_Eqn19");
  EXPECT_EQ(relief_test::RecordedBetween(log, "AddEquation(\"ZQ_Eqn19\"", ""),
            branches(c12, "LimitFlowBelowCritical", "ZQ_Eqn19", "[20] FLUX G2", "ZQ_Eqn20",
                     "[1] CRITICAL_FLOW",
                     "[6] [5] [10] ETA_SAT [22] 1 (int) [20] 2 (int) TEST_CONDITION [10] ETA_SAT ETA "
                     "[5] [11] ETA_SAT [22] 1 (int) [20] 2 (int) TEST_CONDITION [10] 1.0 [21] ETA "
                     "[19] 1 (int) [24] [98] [20] 1 (int) [21] [22] 1 (int) ETA_SAT TEST_CONDITION "
                     "0.0 0.5",
                     "ZQ_Eqn21", "[20] FLUX GC",
                     "ZQ_Eqn22", "[19] -1.0 CRITICAL_FLOW"));
}

// The edge cases of the equations: the branch ties, P = P_SAT on the
// incompressible branch, the exit at the saturation ratio, and OMEGA = 0.
TEST_F(PsvSubcooledTest, EdgeCases) {
  build();
  prepare();
  vandor_test::InstalledMessageLog messages;
  const int k9 = relief_test::Row(model(), "TestCondition");
  const int k10 = relief_test::Row(model(), "ZQ_Eqn14");
  const int k11 = relief_test::Row(model(), "SubCriticalFluxCalculation");
  const int k12 = relief_test::Row(model(), "ZQ_Eqn19");
  // ETA_SAT at the switch, 1 / (2 - TEST_CONDITION) = 0.8 with
  // TEST_CONDITION = 0.75 (OMEGA = 2): the low-subcooling branch, whose
  // ratio there is 1 / (1 + sqrt(1 - 0.75 / 0.8)) = ETA_SAT.
  load(SubcooledPoint(0.8, 0.7));
  load({{"OMEGA", 2.0}, {"TEST_CONDITION", 0.75}, {"ETA_CRIT", 0.8}});
  {
    const std::vector<double> r = residuals();
    EXPECT_NEAR(r[k10 + 1], 0.0, 1e-15);
    EXPECT_EQ(relief_test::RowEntries(model(), jacobian(), k10 + 1).size(), 5u);
  }
  // ETA_SAT = TEST_CONDITION = 1, the only point of the low-subcooling
  // branch where the root's base is 0: ETA_CRIT = 1, the entries inside
  // the root 0, without a message.
  load(SubcooledPoint(1.0, 0.7));
  load({{"TEST_CONDITION", 1.0}});
  {
    const std::vector<double> r = residuals();
    EXPECT_DOUBLE_EQ(r[k10 + 1], 0.5 - 1.0);
    const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), k10 + 1);
    ASSERT_EQ(e.size(), 5u);  // ETA_CRIT = ETA_SAT, then the three of the formula
    EXPECT_EQ(e[2], 1.0);
    EXPECT_EQ(e[3], 0.0);
    EXPECT_EQ(e[4], 0.0);
  }
  // ETA = ETA_CRIT: the critical branch of block 12.
  load({{"ETA", 0.5}});
  {
    const std::vector<double> r = residuals();
    EXPECT_DOUBLE_EQ(r[k12], 4500.0 - 5000.0);
    EXPECT_DOUBLE_EQ(r[k12 + 1], 0.5 - 1.0);
  }
  // P = P_SAT on the incompressible branch: GC = 0 solves it, and its
  // entry stays 1, so a solve that meets GC = 0 is not stuck there.
  load({{"ETA_SAT", 0.3}, {"P_SAT", 5.0}, {"GC", 0.0}});
  {
    EXPECT_EQ(residuals()[k10], 0.0);
    EXPECT_EQ(relief_test::RowEntries(model(), jacobian(), k10)[0], 1.0);
  }
  // The exit at the saturation ratio: the liquid's flux to it, which the
  // flashing flux meets there (ln 0, the bracket 2 (1 - ETA_SAT)).
  load({{"ETA", 0.3}, {"ETA_SAT", 0.3}, {"OMEGA", 2.0}, {"G2", 4000.0}});
  const double liquid = std::sqrt(5e5 * 850.0) * std::sqrt(1.4);
  EXPECT_NEAR(residuals()[k11], 4000.0 - liquid, 1e-9);
  load({{"ETA", 0.3 * (1 - 1e-12)}});
  EXPECT_NEAR(residuals()[k11], 4000.0 - liquid, 1e-6);
  // OMEGA = 0: "TestCondition" is 1 whatever TEST_CONDITION; 0.5 holds it at 0.
  for (auto [omega, test, residual] : {std::tuple{0.0, 0.6, 1.0}, {0.0, -3.0, 1.0}, {0.5, 0.0, 0.0}}) {
    load({{"OMEGA", omega}, {"TEST_CONDITION", test}});
    EXPECT_EQ(residuals()[k9], residual);
  }
  EXPECT_TRUE(messages.texts.empty());
}

// Alone, with the inlet state fixed (P_SAT < P): OMEGA is Leung's
// subcooled ω; high subcooling gives the incompressible flux to P_SAT and
// a critical exit, low subcooling the omega method's critical ratio and a
// sub-critical exit.
TEST_F(PsvSubcooledTest, SolvedAloneFollowsTheOmegaMethod) {
  build();
  struct Case {
    const char* what;
    double vfactor, eta;
    bool highSubcooling, critical;
  } cases[] = {{"high subcooling", 0.5, 0.3, true, true},
               {"low subcooling", 0.01, 0.97, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double t = 120.0, p = 5.0, mwl = 80.0, rhol = 10.0, mwv = 80.0, rhov = 0.0765,
                 hl = -0.05, hv = 0.0;
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
        fs, {{"T", t},        {"P", p},          {"VFACTOR", c.vfactor}, {"LFACTOR", 0.0},
             {"X(\"BENZENE\")", 0.6}, {"X(\"TOLUENE\")", 0.4}, {"MWL", mwl}, {"RHOL", rhol},
             {"MWV", mwv},    {"RHOV", rhov},    {"HL", hl},      {"HV", hv},
             {"ETA", c.eta}}));
    // A start near the answer, as the holder's initialisation gives it.
    load({{"V_L0", 1.0 / (rhol * mwl)}, {"V_V0", 1.0 / (rhov * mwv)}, {"CP_L0", 2.0},
          {"P_SAT", p * (1.0 - c.vfactor)}, {"ETA_SAT", 1.0 - c.vfactor}, {"OMEGA", 20.0},
          {"TEST_CONDITION", 0.975}, {"ETA_CRIT", c.highSubcooling ? 0.5 : 0.9},
          {"GC", 1e4}, {"G2", 1e4}, {"FLUX", 1e4}});
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    const ZQ_PSV_SUBCOOLED& m = model();
    const double rhoL = rhol * mwl, pSat = p * (1.0 - c.vfactor), etaSat = pSat / p;
    const double omega = relief_test::SubcooledOmega(
        m.CP_L0.v() * 1000.0, t + 273.15, pSat * 1e5, 1.0 / rhoL, 1.0 / (rhov * mwv),
        (hv / mwv - hl / mwl) * 1e9);
    EXPECT_NEAR(m.OMEGA.v(), omega, 1e-9 * omega);
    EXPECT_NEAR(m.ETA_SAT.v(), etaSat, 1e-12);
    EXPECT_EQ(m.ETA_SAT.v() < m.TEST_CONDITION.v(), c.highSubcooling);
    double gc;
    if (c.highSubcooling) {
      gc = relief_test::IncompressibleFlux((p - pSat) * 1e5, rhoL, 0.0);
      EXPECT_NEAR(m.ETA_CRIT.v(), etaSat, 1e-12);
    } else {
      const double etaCrit = relief_test::LowSubcoolingCriticalRatio(omega, etaSat);
      EXPECT_NEAR(m.ETA_CRIT.v(), etaCrit, 1e-9);
      gc = etaCrit * std::sqrt(p * 1e5 * rhoL / (omega * etaSat));
    }
    EXPECT_NEAR(m.GC.v(), gc, 1e-9 * gc);
    const double g2 = relief_test::SubcooledOmegaFlux(omega, etaSat, c.eta, p * 1e5, rhoL);
    EXPECT_NEAR(m.G2.v(), g2, 1e-9 * g2);
    EXPECT_EQ(m.ETA_CRIT.v() < c.eta, !c.critical);
    EXPECT_NEAR(m.FLUX.v(), c.critical ? gc : g2, 1e-9 * gc);
    EXPECT_NEAR(m.CRITICAL_FLOW.v(), c.critical ? 1.0 : 0.0, 1e-12);
  }
}

// A subcooled inlet of the omega wanted: benzene-toluene liquid at 120 °C
// and 5 bar, P_SAT = ETA_SAT P, HL chosen for the ω (the liquid's heat
// capacity depends on T and X only, so it is read once from a solve).
struct SubcooledInlet {
  double t = 120.0, p = 5.0, mwl = 80.0, rhol = 10.0, mwv = 80.0, rhov = 0.0765, hv = 0.0;
  double vL() const { return 1.0 / (rhol * mwl); }
  double vV() const { return 1.0 / (rhov * mwv); }
  double rhoL() const { return rhol * mwl; }
  double hl(double omega, double etaSat, double cp) const {
    return relief_test::LiquidEnthalpyForOmega(omega, cp, t + 273.15, etaSat * p, vL(), vV(), hv,
                                               mwv, mwl);
  }
};

// The published omega method for a subcooled inlet, critical flow: below
// η_s = 2ω / (1 + 2ω) the liquid flows incompressibly to P_SAT (η_c = η_s),
// above it η_c is the low-subcooling ratio and G = η_c sqrt(p ρ_l / (ω η_s)).
struct OmegaCritical {
  double etaCrit, flux;
};
OmegaCritical PublishedSubcooled(double omega, double etaSat, double p, double rhoL) {
  if (etaSat < relief_test::MinimumSubcooling(omega))
    return {etaSat, relief_test::IncompressibleFlux((1.0 - etaSat) * p, rhoL, 0.0)};
  const double etaCrit = relief_test::LowSubcoolingCriticalRatio(omega, etaSat);
  return {etaCrit, etaCrit * std::sqrt(p * rhoL / (omega * etaSat))};
}

class PsvSubcooledInletTest : public PsvSubcooledTest {
 protected:
  // Solved at `in` with ETA_SAT and the ω given, HL set for the heat
  // capacity `cp`, critical at the exit ratio `eta`; the start is the
  // published answer.
  zek::SolveResult solve(double omega, double etaSat, double cp, double eta = 0.05) {
    const double hl = in.hl(omega, etaSat, cp);
    EXPECT_NO_FATAL_FAILURE(relief_test::FixInputs(fs, inputs(etaSat, hl, eta)));
    const OmegaCritical want = PublishedSubcooled(omega, etaSat, in.p * 1e5, in.rhoL());
    load({{"V_L0", in.vL()}, {"V_V0", in.vV()}, {"CP_L0", cp}, {"P_SAT", in.p * etaSat},
          {"ETA_SAT", etaSat}, {"OMEGA", omega}, {"TEST_CONDITION", 1.0 - 0.5 / omega},
          {"ETA_CRIT", want.etaCrit}, {"P_CRIT", want.etaCrit * in.p}, {"GC", want.flux},
          {"G2", want.flux}, {"FLUX", want.flux}, {"CRITICAL_FLOW", 1.0}});
    return zek::SolveSteadyState(fs);
  }
  relief_test::Inputs inputs(double etaSat, double hl, double eta) const {
    return {{"T", in.t},         {"P", in.p},      {"VFACTOR", 1.0 - etaSat}, {"LFACTOR", 0.0},
            {"X(\"BENZENE\")", 0.6}, {"X(\"TOLUENE\")", 0.4}, {"MWL", in.mwl},   {"RHOL", in.rhol},
            {"MWV", in.mwv},     {"RHOV", in.rhov}, {"HL", hl},              {"HV", in.hv},
            {"ETA", eta}};
  }
  // The liquid's heat capacity at the inlet temperature, from a solve.
  double heatCapacity() {
    build();
    EXPECT_TRUE(solve(1.0, 0.8, 2.0).ok);
    return model().CP_L0.v();
  }
  const SubcooledInlet in;
};

// Alone, critical (exit ratio 0.05), for ω 0.75, 1, 5 and 20, at ETA_SAT
// well inside each regime and just either side of both (2ω - 1)/(2ω) and
// 2ω/(1 + 2ω): every point follows the published method, and the critical
// flux and pressure are continuous across each of the two boundaries.
TEST_F(PsvSubcooledInletTest, RegimeSwitchIsContinuousAndFollowsTheOmegaMethod) {
  const double cp = heatCapacity();
  const double d = 1e-7;
  for (double omega : {0.75, 1.0, 5.0, 20.0}) {
    const double oldSwitch = (2 * omega - 1) / (2 * omega);
    const double newSwitch = relief_test::MinimumSubcooling(omega);
    const double points[] = {0.5 * oldSwitch, oldSwitch - d,  oldSwitch + d,
                             newSwitch - d,   newSwitch + d, 0.5 * (1 + newSwitch)};
    double flux[6], pCrit[6];
    for (int k = 0; k < 6; ++k) {
      const double etaSat = points[k];
      SCOPED_TRACE(testing::Message() << "omega " << omega << ", ETA_SAT " << etaSat);
      const zek::SolveResult r = solve(omega, etaSat, cp);
      ASSERT_TRUE(r.ok) << r.message;
      const ZQ_PSV_SUBCOOLED& m = model();
      ASSERT_NEAR(m.OMEGA.v(), omega, 1e-9 * omega);
      const OmegaCritical want = PublishedSubcooled(omega, etaSat, in.p * 1e5, in.rhoL());
      EXPECT_NEAR(m.ETA_CRIT.v(), want.etaCrit, 1e-9);
      EXPECT_NEAR(m.GC.v(), want.flux, 1e-9 * want.flux);
      EXPECT_NEAR(m.FLUX.v(), want.flux, 1e-9 * want.flux);
      EXPECT_EQ(m.CRITICAL_FLOW.v(), 1.0);
      flux[k] = m.FLUX.v();
      pCrit[k] = m.P_CRIT.v();
    }
    for (int k : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "omega " << omega << ", across ETA_SAT " << points[k]);
      EXPECT_NEAR(flux[k + 1] / flux[k], 1.0, 1e-4);
      EXPECT_NEAR(pCrit[k + 1] / pCrit[k], 1.0, 1e-4);
    }
  }
}

// One inlet between the two boundaries, ω = 8.5 and ETA_SAT = 0.943
// ((2ω - 1)/(2ω) = 0.941, 2ω/(1 + 2ω) = 0.944), through this method and
// through the Schmidt-Westphal one (an all-liquid inlet, E0 = 0): both put
// it in the liquid regime and give the published incompressible flux to
// the saturation pressure, critical at ETA_SAT.
TEST_F(PsvSubcooledInletTest, BetweenTheOldBoundariesBothMethodsAgree) {
  const double omega = 8.5, etaSat = 0.943, etaExit = 0.3;
  const double published = relief_test::IncompressibleFlux((1.0 - etaSat) * in.p * 1e5, in.rhoL(), 0.0);
  const double cp = heatCapacity();
  zek::SolveResult r = solve(omega, etaSat, cp, etaExit);
  ASSERT_TRUE(r.ok) << r.message;
  const ZQ_PSV_SUBCOOLED& sc = model();
  EXPECT_NEAR(sc.OMEGA.v(), omega, 1e-9 * omega);
  EXPECT_NEAR(sc.ETA_CRIT.v(), etaSat, 1e-12);
  EXPECT_NEAR(sc.FLUX.v(), published, 1e-9 * published);
  EXPECT_EQ(sc.CRITICAL_FLOW.v(), 1.0);
  // The Schmidt-Westphal method with the same inlet, all liquid.
  zek::Flowsheet other;
  other.ComponentList("Default").SetComponents(kLiquid);
  auto* sw = static_cast<ZQ_PSV_SW*>(other.AddModel("PSV_SW", "M"));
  ASSERT_NE(sw, nullptr) << other.Error();
  ASSERT_TRUE(other.SetValue("M.VALIDPHASES", KRValue("Vapor-Liquid")));
  ASSERT_TRUE(other.Build().ok);
  relief_test::Inputs swInputs = inputs(etaSat, in.hl(omega, etaSat, cp), etaExit);
  swInputs.pop_back();  // ETA is the method's own
  ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
      other, relief_test::With(swInputs, {{"E0", 0.0}, {"ETA_A", etaExit},
                                          {"Y(\"BENZENE\")", 0.6}, {"Y(\"TOLUENE\")", 0.4}})));
  for (const auto& [name, value] :
       Values{{"V_L0", in.vL()}, {"V_V0", in.vV()}, {"P_T0", in.p * etaSat}, {"ETA_S", etaSat},
              {"T0", in.t + 273.15}, {"ETA_CRIT_2P", 0.7}, {"ETA_CRIT", etaSat}, {"FLUX", 1e4}})
    ASSERT_TRUE(other.SetValue("M." + name, KRValue(value)));
  r = zek::SolveSteadyState(other);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(sw->OMIGA.v(), omega, 1e-9 * omega);
  EXPECT_LT(sw->ETA_S.v(), sw->ETA_SMIN.v());
  EXPECT_NEAR(sw->ETA_CRIT.v(), etaSat, 1e-12);
  EXPECT_NEAR(sw->FLUX.v(), published, 1e-9 * published);
  EXPECT_EQ(sw->CRITICAL_FLOW.v(), 1.0);
}

// "Liquid-Only" leaves CP_L0_MOL and P_SAT without an equation: the
// assembly refuses the system and names them.
TEST_F(PsvSubcooledTest, LiquidOnlyIsNotSquareAndTheHostNamesWhy) {
  build({{"VALIDPHASES", KRValue("Liquid-Only")}});
  ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
      fs, {{"T", 120.0}, {"P", 5.0}, {"MWL", 80.0}, {"RHOL", 10.0}, {"MWV", 80.0},
           {"RHOV", 0.08}, {"HL", -0.05}, {"HV", -0.02}, {"ETA", 0.5}}));
  zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square: 12 equations, 14 unknowns"), std::string::npos)
      << r.message;
  EXPECT_NE(r.message.find("M.CP_L0_MOL\n"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("M.P_SAT"), std::string::npos) << r.message;
}

}  // namespace


// A user's first solve: the method alone with its inputs fixed and no
// start beyond its types' and assignments', over ω 0.5 to 50 and η_s 0.2
// to 1 (saturated), critical (exit ratio 0.082) and sub-critical (an exit ratio
// halfway between the critical ratio and 1).  Every point reaches the
// published omega method; ω = 50 with η_s = 0.99 lies 1e-4 below the
// regime boundary, and ω = 1/2 puts the low-subcooling ratio's test value
// at 0.  Besides, ω = 1/2 at exits 1 % either side of its critical ratio
// 1/2 and at 0.4 (from OMEGA's start 1 these stalled).
TEST(PsvSubcooledFromItsStarts, SolvesAcrossTheOmegaTable) {
  const relief_test::ApiLiquid in;
  const double p = in.p * 1e5;
  struct Point {
    double omega, etaSat, eta;  // eta 0: the table's exit of `critical`
    bool critical;
  };
  std::vector<Point> points;
  for (double omega : {0.5, 0.75, 1.0, 5.0, 20.0, 50.0})
    for (double etaSat : {0.2, 0.35, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 1.0})
      for (bool critical : {true, false}) points.push_back({omega, etaSat, 0.0, critical});
  for (const Point& q : {Point{0.5, 0.8, 0.4, true}, Point{0.5, 0.8, 0.495, true},
                         Point{0.5, 0.8, 0.505, false}, Point{0.5, 0.97, 0.495, true}})
    points.push_back(q);
  for (const auto& [omega, etaSat, exit, critical] : points) {
    const OmegaCritical want = PublishedSubcooled(omega, etaSat, p, in.rhoL);
    const double eta = exit > 0.0 ? exit : critical ? 0.082 : 0.5 * (want.etaCrit + 1.0);
    SCOPED_TRACE(testing::Message() << "omega " << omega << ", eta_s " << etaSat << ", eta "
                                    << eta);
    std::unique_ptr<zek::Flowsheet> sheet;
    const zek::SolveResult r = relief_test::SolveFromTypeStarts(
        sheet, "PSV_SUBCOOLED", "PROPANE\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
        relief_test::With(in.inputs(omega, etaSat),
                          {{"VFACTOR", 1.0 - etaSat}, {"LFACTOR", 0.0}, {"ETA", eta}}));
    EXPECT_TRUE(r.ok) << r.message;
    if (!r.ok) continue;
    // Each unknown follows from the inputs by one row: the walk's starts
    // are the answer, the regime's branch among them.
    EXPECT_EQ(r.newton.iterations, 0);
    auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
    EXPECT_NEAR(value("OMEGA"), omega, 1e-6 * omega);
    EXPECT_NEAR(value("ETA_CRIT"), want.etaCrit, 1e-9);
    EXPECT_NEAR(value("GC"), want.flux, 1e-8 * want.flux);
    // Above the saturation ratio the liquid reaches the exit unflashed.
    const double flux =
        critical        ? want.flux
        : eta < etaSat  ? relief_test::SubcooledOmegaFlux(omega, etaSat, eta, p, in.rhoL)
                        : relief_test::IncompressibleFlux((1.0 - eta) * p, in.rhoL, 0.0);
    EXPECT_NEAR(value("FLUX"), flux, 1e-8 * flux);
    EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
  }
}
