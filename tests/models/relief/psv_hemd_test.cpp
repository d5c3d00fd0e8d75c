// The DIERS homogeneous-equilibrium relief method: conformance in each
// reference flash case and option layout, on both sides of its
// critical-flow condition and of its three floors; the layouts the host
// receives, block 50, the trees of "eta_crit_calc" and "Flux_calc" and the
// procedure statement as the host receives them, and the values of its
// equations at given points.
#include <gtest/gtest.h>

#include <cmath>

#include "models/relief/psv_hemd.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = std::vector<std::pair<std::string, double>>;
using relief_test::Options;

// A point off every kink: ETA_A against ETA_CRIT 0.6 picks the branch of
// block 50; HEM_A1, P ETA_CRIT and 1 - HEM_ETA above their floors.
Values HemdPoint(double etaA) {
  return {{"P", 5.0},        {"V_V0", 0.08},     {"V_L0", 0.0012},  {"V_0", 0.01},
          {"X0", 0.1},       {"MWV", 80.0},      {"MWL", 85.0},     {"RHOV", 0.15},
          {"RHOL", 10.0},    {"LF", 0.7},        {"VF", 0.3},       {"ETA_A", etaA},
          {"CRITICAL_FLOW", 0.4}, {"FLUX", 3000.0}, {"S_IN", -0.1}, {"HEM_A", 1.2},
          {"HEM_A1", 1.1},   {"HEM_ETA", 0.7},   {"G2", 2000.0},    {"GC", 2500.0},
          {"V_A", 0.015},    {"ETA_CRIT", 0.6},  {"P_CRIT", 3.0},   {"XA", 0.2},
          {"V_VA", 0.11},    {"V_LA", 0.0012},   {"TA", 100.0},     {"PA", 3.5},
          {"LFA", 0.6},      {"LF1A", 0.25},     {"LF2A", 0.35},    {"VFA", 0.4},
          {"RHOVA", 0.1},    {"RHOLA", 10.0},    {"RHOL1A", 9.0},   {"RHOL2A", 11.0},
          {"MWVA", 80.0},    {"MWLA", 85.0},     {"MWL1A", 84.0},   {"MWL2A", 86.0},
          {"BETAA", 0.4}};
}
Values ThreePhasePoint(double etaA) { return relief_test::ThreePhaseFlashPoint(HemdPoint(etaA)); }
constexpr double kCritical = 0.3, kSubcritical = 0.8;

using relief_test::FlashLayout;
using relief_test::With;

constexpr auto Prepare = relief_test::SegmentsAndChemistry<ZQ_PSV_HEMD>;

}  // namespace

#define PSV_HEMD_CASE(NAME, OPTIONS, VALUES)                                               \
  VR_CONFORMANCE(PSV_HEMD_##NAME, {.type = "PSV_HEMD",                                     \
                                   .components = kMixture,                                 \
                                   .options = OPTIONS,                                     \
                                   .values = VALUES,                                       \
                                   .prepare = Prepare})
// R4-1: both branches of block 50, and the far side of each floor of
// "HEM_a_calc", "ZQ_Eqn49" and "ZQ_Eqn51".
PSV_HEMD_CASE(vl_crit, FlashLayout("Vapor-Liquid", "No", "No"), HemdPoint(kCritical));
PSV_HEMD_CASE(vl_sub, FlashLayout("Vapor-Liquid", "No", "No"), HemdPoint(kSubcritical));
// "Critical_Flux_calc" goes as the root of P: at P = 1e-6 the finite-
// difference step is a tenth of P, which bends its differences by a few
// parts in 1e3.
VR_CONFORMANCE(PSV_HEMD_vl_floors,
               {.type = "PSV_HEMD",
                .components = kMixture,
                .options = FlashLayout("Vapor-Liquid", "No", "No"),
                .values = With(HemdPoint(kSubcritical),
                               {{"HEM_ETA", 0.999999}, {"HEM_A1", -0.5}, {"P", 1e-6}}),
                .prepare = Prepare,
                .tolerance = 5e-3});
// R4-2: true components, the electrolyte reference flash.
PSV_HEMD_CASE(vl_true, FlashLayout("Vapor-Liquid", "Yes", "No"), HemdPoint(kCritical));
// R4-3: three phases, with the liquid split by PDIVIDE.
PSV_HEMD_CASE(vll, FlashLayout("Vapor-Liquid-Liquid", "No", "No"), ThreePhasePoint(kSubcritical));
// R4-4: the staged start, either letter case.
PSV_HEMD_CASE(vl_stage1, FlashLayout("Vapor-Liquid", "No", "No", "Stage1"), HemdPoint(kCritical));
PSV_HEMD_CASE(vl_stage1_lower, FlashLayout("Vapor-Liquid", "No", "No", "stage1"),
              HemdPoint(kSubcritical));
// R4-5: the polymer ties of either flash; R4-6 the electrolyte flash
// under the polymer option; R4-7 no reference flash.
PSV_HEMD_CASE(vl_polymer, FlashLayout("Vapor-Liquid", "No", "Yes"), HemdPoint(kCritical));
PSV_HEMD_CASE(vll_polymer, FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"),
              ThreePhasePoint(kCritical));
PSV_HEMD_CASE(vl_true_polymer, FlashLayout("Vapor-Liquid", "Yes", "Yes"), HemdPoint(kCritical));
PSV_HEMD_CASE(vapour_only, FlashLayout("Vapor-Only", "No", "No"), HemdPoint(kCritical));

namespace {

using PsvHemdTest = relief_test::FlashMethodAlone<ZQ_PSV_HEMD>;

// Which reference flash each layout selects, the method's own equations
// (both branches of block 50 named, so 2 names more than counted), its
// registered non-zeros (both branches' included, and G2 twice in
// "Flux_calc", G2 max(G2, 1)) and the procedure statements.
TEST_F(PsvHemdTest, TheOptionsLayOutTheReferenceFlashAndTheBlocks) {
  const int n = 2;  // components
  struct Case {
    Options options;
    int flash2, eflash, flash3;
    int equations, nonZeros;
    int polymerTies;
    std::vector<std::string> calls;
  } cases[] = {
      {FlashLayout("Vapor-Liquid", "No", "No"), 1, 0, 0, 26 + n, 103 + 2 * n, 0, {}},
      {FlashLayout("Vapor-Liquid", "Yes", "No"), 0, 1, 0, 26 + 2 * n, 103 + 4 * n, 0, {}},
      {FlashLayout("vapor-liquid-liquid", "Yes", "No"), 0, 0, 1, 33 + n, 122 + 2 * n, 0,
       {"ZQ_Eqn37[1]"}},
      {FlashLayout("Vapor-Only", "No", "No"), 0, 0, 0, 17, 85, 0, {}},
      {FlashLayout("Vapor-Liquid", "No", "No", "stage1"), 1, 0, 0, 24 + n, 84 + 2 * n, 0, {}},
      {FlashLayout("Vapor-Liquid", "No", "Yes"), 1, 0, 0, 30 + n, 111 + 2 * n, 4, {}},
      {FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"), 0, 0, 1, 37 + n, 130 + 2 * n, 4,
       {"ZQ_Eqn37[1]"}},
      {FlashLayout("Vapor-Liquid", "Yes", "Yes"), 0, 1, 0, 26 + 2 * n, 103 + 4 * n, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text() + " " + c.options[1].second.Text() + " " +
                 c.options[2].second.Text() + " " + c.options[3].second.Text());
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_HEMD*>(other.AddModel("PSV_HEMD", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    for (const auto& [name, value] : c.options)
      ASSERT_TRUE(other.SetValue("M." + name, value)) << other.Error();
    Prepare(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    EXPECT_EQ((*m->ENTR_A2).ElementCount(), c.flash2);
    EXPECT_EQ((*m->ENTR_EA2).ElementCount(), c.eflash);
    EXPECT_EQ((*m->ENTR_A3).ElementCount(), c.flash3);
    // The staged start fixes the fluxes whose equations it leaves out.
    const ZQ_SpecType fluxSpec = c.equations == 24 + n ? ZQ_Fixed : ZQ_Free;
    EXPECT_EQ(m->G2.Spec(), fluxSpec);
    EXPECT_EQ(m->GC.Spec(), fluxSpec);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    const auto& rec = m->EquationRecord();
    int own = 0, ownNonZeros = 0, ties = 0;
    for (const auto& e : rec.equations) {
      const int k = e.group - m->m_firstGroup;
      if (k < 1 || k > 51) continue;
      ++own, ownNonZeros += e.nonZeroCount;
      if (k == 51) ++ties;
    }
    std::vector<std::string> calls;
    for (const auto& p : rec.procCalls) {
      calls.push_back(p.name);
      EXPECT_EQ(p.eqnId, ZQ_PSV_HEMD::kDivideCall);
      // The procedure's row is an equation; its entries are the
      // procedure's own, not registered non-zeros.
      ownNonZeros -= p.nonZeroCount;
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(own, c.equations + 2);
    EXPECT_EQ(ownNonZeros, c.nonZeros);
    EXPECT_EQ(ties, c.polymerTies);
  }
}

// The two sides of "eta_crit_calc" at the ratio `eta`, as the host
// receives their trees.
std::string CriticalLeft(const std::string& eta) {
  return "[40] [21] " + eta + " [19] 1 (int) [22] [21] HEM_A [20] 1 (int) " + eta + " " + eta;
}
std::string CriticalRight(const std::string& eta) {
  return "[21] -2 (int) [21] HEM_A [19] [21] HEM_A [37] " + eta +
         " [21] [19] -1.0 HEM_A [20] 1 (int) " + eta;
}

// Block 50 as the host receives it: the sub-critical branch, the named
// condition (the two sides of the critical relation at ETA_A, and ETA_A
// below 1 or above ETA_CRIT) sent after it, the count rewound, the
// critical branch on the same two rows.
TEST_F(PsvHemdTest, TheCriticalFlowLimitAsTheHostReceivesIt) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"ZQ_Eqn54\"", "");
  const int c0 = row("ZQ_Eqn54");
  const std::string condition = "[5] [9] " + CriticalLeft("ETA_A") + " " + CriticalRight("ETA_A") +
                                " [6] [10] ETA_A 1.0 [10] ETA_CRIT ETA_A";
  EXPECT_EQ(got, relief_test::RegimeLimitCalls(c0, 54, "[20] FLUX G2", false, condition.c_str(),
                                               "[20] FLUX GC"));
}

// The critical ratio and the fluxes with their integer and real terms.
TEST_F(PsvHemdTest, TheOmegaTrees) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  expectTree("eta_crit_calc", "[20] " + CriticalLeft("ETA_CRIT") + " " + CriticalRight("ETA_CRIT"),
             {});
  expectTree("Flux_calc",
             "[20] [22] [21] [21] [21] G2 [98] G2 1.0 V_0 [40] [19] 1 (int) [22] [21] HEM_A "
             "[19] [20] 1 (int) ETA_A EPS ETA_A UCF3 "
             "[21] -2 (int) [21] P [19] [21] HEM_A [37] ETA_A [21] [19] -1.0 HEM_A "
             "[20] 1 (int) ETA_A",
             {"EPS", "UCF3"});
  expectTree("Critical_Flux_calc",
             "[20] [21] GC [24] [21] HEM_A V_0 0.5 [21] ETA_CRIT [24] [21] P UCF3 0.5", {"UCF3"});
}

// The values of the equations at the points their definitions give; the
// three floors at and across their ties; the branches of block 50.
TEST_F(PsvHemdTest, ValuesAtGivenPoints) {
  build(FlashLayout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  struct Case {
    const char* what;
    const char* equation;
    Values values;
    double residual;
    std::vector<double> entries;  // empty: not checked
    double tolerance = 1e-12;
  } cases[] = {
      {"worked entry", "ReferencePressure", {{"PA", 7.0}, {"P", 10.0}, {"HEM_ETA", 0.7}}, 0.0,
       {1.0, -0.7, -10.0}},
      {"V_A = V_0 10/7 gives HEM_A1 = 1", "HEM_a_calc",
       {{"HEM_A1", 1.0}, {"V_0", 0.01}, {"V_A", 0.1 / 7.0}, {"HEM_ETA", 0.7}}, 0.0,
       {0.003, 0.3, 0.0, -0.01, -0.7, 0.7, -(0.1 / 7.0 - 0.01)}, 1e-15},
      {"HEM_ETA = 1: EPS stands for 1 - HEM_ETA", "HEM_a_calc",
       {{"HEM_A1", 2.0}, {"V_0", 0.01}, {"V_A", 0.01 + 2e-7}, {"HEM_ETA", 1.0}}, 0.0,
       {1e-7, 2e-5, 0.02, 0.0, -1.0, 1.0, -2e-7}, 1e-15},
      {"HEM_A1 at the floor", "ZQ_Eqn49", {{"HEM_A", 1e-5}, {"HEM_A1", 1e-5}}, 0.0, {1.0, -1.0}},
      {"HEM_A1 below the floor", "ZQ_Eqn49", {{"HEM_A", 1e-5}, {"HEM_A1", -0.4}}, 0.0, {1.0, 0.0}},
      {"HEM_A = 1: exp(-1/2)", "eta_crit_calc", {{"HEM_A", 1.0}, {"ETA_CRIT", std::exp(-0.5)}}, 0.0,
       {}, 1e-15},
      {"HEM_A = 0.5", "eta_crit_calc", {{"HEM_A", 0.5}, {"ETA_CRIT", 0.5152190}}, 0.0, {}, 1e-6},
      {"HEM_A = 2", "eta_crit_calc", {{"HEM_A", 2.0}, {"ETA_CRIT", 0.6925041}}, 0.0, {}, 1e-6},
      {"HEM_A = 5", "eta_crit_calc", {{"HEM_A", 5.0}, {"ETA_CRIT", 0.7900603}}, 0.0, {}, 1e-5},
      {"P ETA_CRIT below the floor", "ZQ_Eqn51", {{"P_CRIT", 1e-5}, {"P", 1e-6}, {"ETA_CRIT", 0.5}},
       0.0, {1.0, 0.0, 0.0}},
      {"P ETA_CRIT at the floor", "ZQ_Eqn51", {{"P_CRIT", 1e-5}, {"P", 2e-5}, {"ETA_CRIT", 0.5}},
       0.0, {1.0, -0.5, -2e-5}},
      {"GC at HEM_A = 1", "Critical_Flux_calc",
       {{"GC", 6065.307}, {"HEM_A", 1.0}, {"V_0", 0.01}, {"P", 10.0}, {"ETA_CRIT", std::exp(-0.5)}},
       0.1 * (6065.307 - relief_test::SaturatedOmegaFlux(1.0, std::exp(-0.5), 1e6, 100.0)), {},
       1e-9},
      {"G2 at ETA_A = 0.8", "Flux_calc",
       {{"G2", 5344.324}, {"HEM_A", 1.0}, {"V_0", 0.01}, {"P", 10.0}, {"ETA_A", 0.8}}, 0.0, {},
       1e-5},
      {"all-liquid inlet", "MassFraction", {{"X0", 0.0}, {"VF", 0.0}, {"LF", 1.0}}, 0.0, {}},
      {"three-phase liquid", "ZQ_Eqn38",
       {{"RHOLA", relief_test::MixedLiquidDensity(0.75, 50.0, 25.0)}, {"BETAA", 0.75}, {"RHOL1A", 50.0}, {"RHOL2A", 25.0}}, 0.0,
       {-0.025, -0.8, 0.75 * 40.0 / 2500.0, 1.6, 0.25 * 40.0 / 625.0}},
      {"three-phase liquid sum", "ZQ_Eqn36", {{"LFA", 0.4}, {"LF1A", 0.3}, {"LF2A", 0.1}}, 0.0,
       {1.0, -1.0, -1.0}},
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
  // BETAA from PDIVIDE: 0.3 / 0.4.
  load({{"LF1A", 0.3}, {"LFA", 0.4}, {"BETAA", 0.75}});
  EXPECT_NEAR(residuals()[row("ZQ_Eqn36") + 1], 0.0, 1e-15);
  // An all-vapour reference point: BETAA = 0 with zero slopes, finite.
  load({{"LF1A", 0.0}, {"LFA", 0.0}, {"BETAA", 0.0}});
  EXPECT_EQ(residuals()[row("ZQ_Eqn36") + 1], 0.0);
  EXPECT_EQ(relief_test::RowEntries(model(), jacobian(), row("ZQ_Eqn36") + 1),
            (std::vector<double>{1.0, 0.0, 0.0}));
  // Block 50 at HEM_A = 1 (critical ratio exp(-1/2)): an exit ratio just
  // below it critical, just above it sub-critical, whatever ETA_CRIT says
  // on the way; an exit ratio of 1 critical with ETA_CRIT 1 (a holder's
  // start), sub-critical below it.
  struct Branch {
    double etaA, etaCrit;
    double flux, flag;  // residuals of the two rows
  } branches[] = {{std::exp(-0.5) - 1e-9, 0.1, 10.0 - 7.0, 0.0 - 1.0},
                  {std::exp(-0.5) + 1e-9, 0.9, 10.0 - 6.0, 0.0},
                  {1.0, 1.0, 10.0 - 7.0, 0.0 - 1.0},
                  {1.0, 0.6, 10.0 - 6.0, 0.0}};
  const int k50 = row("ZQ_Eqn54");
  for (const Branch& b : branches) {
    SCOPED_TRACE(testing::Message() << "ETA_A " << b.etaA << ", ETA_CRIT " << b.etaCrit);
    load({{"ETA_A", b.etaA}, {"ETA_CRIT", b.etaCrit}, {"HEM_A", 1.0}, {"FLUX", 10.0},
          {"G2", 6.0}, {"GC", 7.0}, {"CRITICAL_FLOW", 0.0}});
    EXPECT_DOUBLE_EQ(residuals()[k50], b.flux);
    EXPECT_DOUBLE_EQ(residuals()[k50 + 1], b.flag);
  }
}

// The inlet of the solved cases: benzene-toluene, half and half, flashed
// at 118 °C and 2 bar by the two-phase flash alone; its state is what the
// relief block hands down.
relief_test::Inputs FlashedInlet() {
  zek::Flowsheet in;
  in.ComponentList("Default").SetComponents(kMixture);
  EXPECT_NE(in.AddModel("PROPS_FLASH2_ENTR", "M"), nullptr) << in.Error();
  EXPECT_TRUE(in.Build().ok);
  relief_test::FixInputs(in, {{"T", 118.0}, {"P", 2.0}, {"Z(\"BENZENE\")", 0.5},
                              {"Z(\"TOLUENE\")", 0.5}});
  const zek::SolveResult r = zek::SolveSteadyState(in);
  EXPECT_TRUE(r.ok) << r.message;
  relief_test::Inputs out = {{"P", 2.0}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5}};
  const std::pair<const char*, const char*> handed[] = {
      {"S_IN", "S"}, {"VF", "VF"},   {"LF", "LF"},    {"MWV", "MWV"},
      {"MWL", "MWL"}, {"RHOV", "RHOV"}, {"RHOL", "RHOL"}};
  for (const auto& [to, from] : handed)
    out.push_back({to, dynamic_cast<ZQ_VarParam*>(in.Find(std::string("M.") + from))->Value()});
  return out;
}

// Alone with the holder's inputs fixed and HEM_ETA 0.7: the reference
// point is the isentropic flash to 0.7 P, HEM_A1 the two-point ω of the
// solved volumes, ETA_CRIT the saturated critical ratio of ω = HEM_A, GC
// and G2 the omega fluxes, FLUX and CRITICAL_FLOW those of ETA_A's side;
// the staged start ("Stage1", then "No") reaches the direct solve.
TEST_F(PsvHemdTest, SolvedAloneFollowsTheOmegaMethod) {
  const relief_test::Inputs inlet = FlashedInlet();
  ASSERT_GT(inlet[4].second, 0.02);  // VF: two phases at the inlet
  struct Case {
    double etaA;
    bool critical;
  } cases[] = {{0.3, true}, {0.95, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.etaA);
    for (const char* start : {"No", "Stage1"}) {
      SCOPED_TRACE(start);
      zek::Flowsheet& f = fs;
      f.SetValue("M.INITIALIZE", KRValue(start));
      build(FlashLayout("Vapor-Liquid", "No", "No", start));
      ASSERT_NO_FATAL_FAILURE(
          relief_test::FixInputs(f, With(inlet, {{"ETA_A", c.etaA}, {"HEM_ETA", 0.7}})));
      load({{"ENTR_A2(1).T", 105.0}, {"ETA_CRIT", 0.6}, {"HEM_A", 1.0}, {"HEM_A1", 1.0}});
      zek::SolveResult r = zek::SolveSteadyState(f);
      ASSERT_TRUE(r.ok) << r.message;
      if (std::string(start) == "Stage1") {
        build(FlashLayout("Vapor-Liquid", "No", "No", "No"));
        r = zek::SolveSteadyState(f);
        ASSERT_TRUE(r.ok) << r.message;
      }
      const ZQ_PSV_HEMD& m = model();
      const double p = m.P.v() * 1e5, v0 = m.V_0.v(), omega = m.HEM_A.v();
      EXPECT_NEAR(m.PA.v(), 0.7 * m.P.v(), 1e-12);
      EXPECT_GT(m.VFA.v(), inlet[4].second);  // more vapour at the lower pressure
      EXPECT_NEAR(m.HEM_A1.v(), relief_test::TwoPointOmega(m.V_A.v(), v0, 0.7), 1e-9 * omega);
      EXPECT_NEAR(m.ETA_CRIT.v(), relief_test::SaturatedCriticalRatio(omega), 1e-9);
      EXPECT_NEAR(m.GC.v(), m.ETA_CRIT.v() * std::sqrt(p / (omega * v0)), 1e-9 * m.GC.v());
      EXPECT_NEAR(m.G2.v(), relief_test::OmegaFluxAt(omega, c.etaA, p, v0, 1e-5),
                  1e-5 * m.G2.v());
      EXPECT_NEAR(m.FLUX.v(), c.critical ? m.GC.v() : m.G2.v(), 1e-9 * m.FLUX.v());
      EXPECT_EQ(m.CRITICAL_FLOW.v(), c.critical ? 1.0 : 0.0);
      EXPECT_EQ(m.ETA_CRIT.v() < c.etaA, !c.critical);
    }
  }
}

// What the method cannot solve is reported by name: without a reference
// flash ("Vapor-Only") the reference-point state has no equation and the
// system is not square (TA, in no equation at all, is no unknown); a
// mass-fraction denominator of zero (no vapour and no liquid at the inlet)
// is a non-finite residual of "MassFraction".
TEST_F(PsvHemdTest, WhatTheMethodCannotSolveIsReportedByName) {
  struct Case {
    const char* what;
    const char* phases;
    relief_test::Inputs more;
    std::vector<std::string> message;  // parts of the solver's message
  } cases[] = {
      {"no reference flash", "Vapor-Only", {},
       {"not square: 17 equations, 23 unknowns", "M.RHOLA\n", "M.VFA\n", "M.LFA"}},
      {"no phase at the inlet", "Vapor-Liquid", {{"VF", 0.0}, {"LF", 0.0}},
       {"not finite", "M: MassFraction"}},
  };
  const relief_test::Inputs inlet = FlashedInlet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    ASSERT_NE(other.AddModel("PSV_HEMD", "M"), nullptr) << other.Error();
    ASSERT_TRUE(other.SetValue("M.VALIDPHASES", KRValue(c.phases))) << other.Error();
    ASSERT_TRUE(other.Build().ok);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
        other, With(With(inlet, {{"ETA_A", 0.5}, {"HEM_ETA", 0.7}}), c.more)));
    const zek::SolveResult r = zek::SolveSteadyState(other, {.maxPerturbations = 0});
    EXPECT_FALSE(r.ok);
    for (const std::string& part : c.message)
      EXPECT_NE(r.message.find(part), std::string::npos) << r.message;
  }
}

// One block at a time, as the host asks during a solve: group
// first + 47 writes "eta_crit_calc" alone at its own row, group first + 45
// the seven entries of "HEM_a_calc"; a group the model does not own writes
// nothing.  Each returns the full count.
TEST_F(PsvHemdTest, OneGroupAtATime) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  load(HemdPoint(kCritical));
  const std::vector<double> all = residuals(), jac = jacobian();
  const int first = model().m_firstGroup, n = prepared.equations, nz = prepared.nonZeros;
  std::vector<double> r(n, -7.0), j(nz, -7.0);
  EXPECT_EQ(model().Residuals(r.data(), first + 47, 0), n);
  const int eta = row("eta_crit_calc");
  for (int k = 0; k < n; ++k) EXPECT_EQ(r[k], k == eta ? all[k] : -7.0) << k;
  EXPECT_EQ(model().Jacobian(j.data(), first + 45, 0), nz);
  EXPECT_EQ(relief_test::RowEntries(model(), j, row("HEM_a_calc")),
            relief_test::RowEntries(model(), jac, row("HEM_a_calc")));
  std::vector<double> none(n, -7.0);
  EXPECT_EQ(model().Residuals(none.data(), first + 52, 0), n);
  EXPECT_EQ(none, std::vector<double>(n, -7.0));
}

}  // namespace

namespace {

// relief_test::SolveFromTypeStarts for "PSV_HEMD" over kMixture, with a
// chemistry named when the options ask for true components.
zek::SolveResult SolveFromTypeStarts(std::unique_ptr<zek::Flowsheet>& sheet, const Options& options,
                                     const relief_test::Inputs& inputs) {
  sheet = std::make_unique<zek::Flowsheet>();
  sheet->ComponentList("Default").SetComponents(kMixture);
  zek::SolveResult failed;
  auto* m = static_cast<ZQ_PSV_HEMD*>(sheet->AddModel("PSV_HEMD", "M"));
  if (m == nullptr) return failed.message = sheet->Error(), failed;
  for (const auto& [name, value] : options)
    if (!sheet->SetValue("M." + name, value)) return failed.message = sheet->Error(), failed;
  if (vandor::relief::Reads(m->TRUECOMPS, "Yes", false)) Prepare(*sheet, *m, false);
  for (const auto& [name, value] : inputs)
    if (!sheet->SetSpec("M." + name, ZQ_Fixed) || !sheet->SetValue("M." + name, KRValue(value)))
      return failed.message = name + ": " + sheet->Error(), failed;
  return zek::SolveSteadyState(*sheet);
}

// A solved method against the omega method's closed forms from its own
// HEM_A, the inlet pressure p (bar) and volume v0 and the exit ratio
// etaA: the saturated critical ratio, GC = eta_c sqrt(P / (omega v0)),
// G2 the flux at etaA, and the flux and flag of etaA's side.
void ExpectOmegaMethod(zek::Flowsheet& sheet, double p, double v0, double etaA) {
  auto value = [&](const char* name) { return relief_test::ValueOf(sheet, name); };
  const double w = value("HEM_A"), etaC = relief_test::SaturatedCriticalRatio(w);
  EXPECT_NEAR(value("ETA_CRIT"), etaC, 1e-9);
  const double gc = etaC * std::sqrt(p * 1e5 / (w * v0));
  EXPECT_NEAR(value("GC"), gc, 1e-8 * gc);
  const double g2 = relief_test::OmegaFluxAt(w, etaA, p * 1e5, v0, 1e-5);
  EXPECT_NEAR(value("G2"), g2, 1e-7 * g2);
  const bool critical = etaA <= etaC;
  EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
  EXPECT_NEAR(value("FLUX"), critical ? gc : g2, 1e-7 * gc);
}

}  // namespace

// A user's first solve: the method alone, a benzene-toluene inlet 5 K
// subcooled, 1 and 2 per mille, a hundredth, a fiftieth, a twentieth, a
// fifth, a half and four fifths vapour at 1.15 to 50 bar with its inputs
// fixed as the package gives them, nothing else given, reference ratios of
// 0.5, 0.7 and 0.9 and exits at 0.05, a tenth, a fifth, 0.3, 0.9, a tenth
// and a fiftieth below the critical ratio, a fiftieth above it and 0.95
// (omega from the floor of a liquid whose reference point stays liquid to
// 35), through the two-phase and the electrolyte reference flash (a
// chemistry named, no reactions).  The reference point is the package's
// own isentrope: the temperature at HEM_ETA P whose entropy is the
// inlet's, by bisection, and its mixture volume gives the two-point omega;
// from it the saturated critical ratio, GC = eta_c sqrt(P / (omega v0))
// and the flux at the exit ratio, the flux taken being G2 above the
// critical ratio.
// Before the coefficient started from a flashing term as well as the
// inlet's vapour volume fraction, 97 of these points did not solve (most
// of them the subcooled and the 0.1 % to 2 % inlets into 0.05 and 0.1);
// before it started from the reference point on the inlet's isentrope,
// the 5 K subcooled and a fifth vapour inlets at 20 bar into exits up to
// 0.3, a thousandth vapour at 3 bar into 0.9 with HEM_ETA 0.9, and many of
// the inlets at 35 and 50 bar.
TEST(PsvHemdFromItsStarts, SolvesAcrossInletsExitsAndReferenceRatios) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  // The mass-specific volume of a package state.
  auto volume = [](const relief_test::PackageInlet::State& s) {
    return relief_test::HomogeneousVolume(s.vf, 1 - s.vf, s.rhov, s.rhol, s.mw);
  };
  // Vapour fractions; 0 is a liquid 5 K below its bubble point.
  for (const char* trueComps : {"No", "Yes"})
    for (double p : {1.15, 1.5, 3.0, 4.0, 8.0, 20.0, 35.0, 50.0})
      for (double vf : {0.0, 0.001, 0.002, 0.01, 0.02, 0.05, 0.2, 0.5, 0.8}) {
        const double t = vf > 0.0 ? mixture.temperatureAt(z, p, vf)
                                  : mixture.temperatureAt(z, p, 1e-12) - 5.0;
        const relief_test::PackageInlet::State s = mixture.state(z, t, p);
        for (double hemEta : {0.5, 0.7, 0.9}) {
          double lo = t - 150.0, hi = t;
          for (int k = 0; k < 100; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (mid == lo || mid == hi) break;
            (mixture.entropy(z, mid, hemEta * p) < s.s ? lo : hi) = mid;
          }
          const double v0 = volume(s), vA = volume(mixture.state(z, 0.5 * (lo + hi), hemEta * p));
          const double omega = std::max(1e-5, relief_test::TwoPointOmega(vA, v0, hemEta));
          const double etaC = relief_test::SaturatedCriticalRatio(omega);
          for (double etaA :
               {0.05, 0.1, 0.2, 0.3, 0.9, etaC - 0.1, etaC - 0.02, etaC + 0.02, 0.95}) {
            if (etaA <= 0.0) continue;
            SCOPED_TRACE(testing::Message()
                         << "TRUECOMPS " << trueComps << ", " << t << " C, " << p << " bar, vapour "
                         << vf << ", HEM_ETA " << hemEta << ", omega " << omega
                         << ", critical ratio " << etaC << ", ETA_A " << etaA);
            std::unique_ptr<zek::Flowsheet> sheet;
            const zek::SolveResult r = SolveFromTypeStarts(
                sheet, FlashLayout("Vapor-Liquid", trueComps, "No"),
                {{"T", t}, {"P", p}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5},
                 {"S_IN", s.s}, {"VF", s.vf}, {"LF", 1 - s.vf}, {"MWV", s.mwv}, {"MWL", s.mwl},
                 {"RHOV", s.rhov}, {"RHOL", s.rhol}, {"ETA_A", etaA}, {"HEM_ETA", hemEta}});
            EXPECT_TRUE(r.ok) << r.message;
            if (!r.ok) continue;
            EXPECT_NEAR(relief_test::ValueOf(*sheet, "HEM_A"), omega, 1e-7 * omega);
            ExpectOmegaMethod(*sheet, p, v0, etaA);
          }
        }
      }
}

// The same with two liquids: water, benzene and toluene at 2.2 bar, at
// 100 C three phases (a third vapour, a water-rich and an organic liquid),
// at 90 and 95 C the two liquids alone, as the three-phase flash alone
// gives them, their liquids combined as the relief block combines them,
// through the three-phase reference flash.  The reference point keeps both
// liquids and has more vapour than the inlet; its two-point omega is that
// of the inlet's volume and of the reference volume of its phases.
TEST(PsvHemdFromItsStarts, SolvesThreePhaseInletAcrossExitsAndReferenceRatios) {
  const char* const kWaterAromatics = "WATER\"BENZENE\"TOLUENE\"";
  const double p = 2.2;
  for (double t : {90.0, 95.0, 100.0}) {
    SCOPED_TRACE(testing::Message() << t << " C");
    const relief_test::Inputs z = {
        {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.25}, {"Z(\"TOLUENE\")", 0.25}};
    zek::Flowsheet in;
    in.ComponentList("Default").SetComponents(kWaterAromatics);
    ASSERT_NE(in.AddModel("PROPS_FLASH3_ENTR", "M"), nullptr) << in.Error();
    ASSERT_TRUE(in.Build().ok);
    ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(in, With(z, {{"T", t}, {"P", p}})));
    for (const auto& [name, start] : relief_test::Inputs{{"VF", 0.3}, {"LF1", 0.3}, {"LF2", 0.4}})
      ASSERT_TRUE(in.SetValue("M." + name, KRValue(start))) << in.Error();
    const zek::SolveResult flashed = zek::SolveSteadyState(in);
    ASSERT_TRUE(flashed.ok) << flashed.message;
    auto inlet = [&](const char* name) { return relief_test::ValueOf(in, name); };
    const double vf = inlet("VF"), lf1 = inlet("LF1"), lf2 = inlet("LF2"), lf = lf1 + lf2;
    // Two liquids; vapour only at 100 C.
    for (double f : {lf1, lf2}) ASSERT_GT(f, 0.2);
    if (t < 100.0)
      ASSERT_LT(vf, 1e-9);
    else
      ASSERT_GT(vf, 0.2);
    const double beta = lf1 / lf, mwl = beta * inlet("MWL1") + (1 - beta) * inlet("MWL2");
    const double rhol = relief_test::MixedLiquidDensity(beta, inlet("RHOL1"), inlet("RHOL2"));
    const double v0 = relief_test::HomogeneousVolume(vf, lf, inlet("RHOV"), rhol,
                                                     vf * inlet("MWV") + lf * mwl);
    for (double hemEta : {0.5, 0.7, 0.9}) {
      // The exits a tenth and a fiftieth below the critical ratio and a
      // fiftieth above it follow from the coefficient the first solve finds
      // (none below a tenth: from the liquids alone to 0.9 P little
      // vapour forms, and the critical ratio is near 0).
      std::vector<double> exits = {0.8, 0.1, 0.3, 0.95};
      for (size_t k = 0; k < exits.size(); ++k) {
        const double etaA = exits[k];
        SCOPED_TRACE(testing::Message() << "HEM_ETA " << hemEta << ", ETA_A " << etaA);
        std::unique_ptr<zek::Flowsheet> sheet;
        const zek::SolveResult r = relief_test::SolveFromTypeStarts(
            sheet, "PSV_HEMD", kWaterAromatics, FlashLayout("Vapor-Liquid-Liquid", "No", "No"),
            With(z, {{"T", t}, {"P", p}, {"S_IN", inlet("S")}, {"VF", vf}, {"LF", lf}, {"LF1", lf1},
                     {"LF2", lf2}, {"BETA", beta}, {"MWV", inlet("MWV")}, {"MWL", mwl},
                     {"RHOV", inlet("RHOV")}, {"RHOL", rhol}, {"ETA_A", etaA},
                     {"HEM_ETA", hemEta}}));
        EXPECT_TRUE(r.ok) << r.message;
        if (!r.ok) continue;
        auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
        for (const char* f : {"LF1A", "LF2A"}) EXPECT_GT(value(f), 0.2) << f;
        EXPECT_GT(value("VFA"), vf);
        const double lfa = value("LF1A") + value("LF2A");
        const double vA = relief_test::HomogeneousVolume(
            value("VFA"), lfa, value("RHOVA"), value("RHOLA"),
            value("VFA") * value("MWVA") + lfa * value("MWLA"));
        EXPECT_NEAR(value("HEM_A1"), relief_test::TwoPointOmega(vA, v0, hemEta), 1e-9);
        ExpectOmegaMethod(*sheet, p, v0, etaA);
        if (k > 0) continue;
        const double etaC = relief_test::SaturatedCriticalRatio(value("HEM_A"));
        for (double e : {etaC - 0.1, etaC - 0.02, etaC + 0.02})
          if (e >= 0.1) exits.push_back(e);
      }
    }
  }
}
