// The Diener relief method alone: conformance in each flash case and
// option layout, its fit held as a plain member, on both sides of the
// critical-flow limit; the layouts and counts the host receives, the
// limit as the host receives it, the trees of the void fraction, the form
// resistance and the pressure recovery, and the values the equations take
// at given points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "models/relief/psv_diener.h"
#include "procedures/flow.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/relief/psv_diener_points.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = relief_test::Inputs;
using relief_test::Options;
using relief_test::With;
using psv_diener_test::DienerPoint;
using psv_volume_fit_test::Flash3Alone;
using psv_volume_fit_test::kWaterAromatics;
using psv_volume_fit_test::ThreePhaseInlet;

// The Diener method's inputs over the three-phase inlet into eta P: the
// outlet's state its isenthalpic flash there, the liquids combined as the
// relief block combines them, and the valve the relief block fixes.
Values DienerInputs(ThreePhaseInlet& three, double eta) {
  Flash3Alone out = three.outletAt(eta);
  EXPECT_TRUE(out.result.ok) << out.result.message;
  return With(three.inputs(eta),
              {{"VFO", out("VF")}, {"LFO", out.lf()}, {"RHOVO", out("RHOV")},
               {"RHOLO", out.rhol()}, {"MWVO", out("MWV")}, {"MWLO", out.mwl()},
               {"A0", 1e-3}, {"AREA_RATIO", 1.0}, {"C_DIENER", 3.858e-10}, {"KV", 1.0}});
}

Options Layout(const char* phases, const char* trueComps, const char* polymer,
               const char* constantSigma = "No") {
  return {{"VALIDPHASES", KRValue(phases)},
          {"TRUECOMPS", KRValue(trueComps)},
          {"POLYMERPROP", KRValue(polymer)},
          {"CONSTANTSIGMA", KRValue(constantSigma)}};
}

// POUT against P_CRIT = 2 (block 58).
constexpr double kCritical = 1.0, kSubcritical = 4.4;

constexpr auto Prepare = relief_test::SegmentsAndChemistry<ZQ_PSV_DIENER>;

}  // namespace

#define PSV_DIENER_CASE(NAME, OPTIONS, VALUES)                                            \
  VR_CONFORMANCE(PSV_DIENER_##NAME, {.type = "PSV_DIENER",                                \
                                     .components = kMixture,                              \
                                     .options = OPTIONS,                                  \
                                     .values = VALUES,                                    \
                                     .prepare = Prepare})
// R7-1: both branches of the critical-flow limit; R7-2 the constant area
// ratio.
PSV_DIENER_CASE(vl_crit, Layout("Vapor-Liquid", "No", "No"), DienerPoint(kCritical));
PSV_DIENER_CASE(vl_sub, Layout("Vapor-Liquid", "No", "No"), DienerPoint(kSubcritical));
PSV_DIENER_CASE(vl_constant_sigma, Layout("Vapor-Liquid", "No", "No", "Yes"),
                DienerPoint(kCritical));
// R7-3: true components; R7-4, R7-5: three phases (with "Yes" not square
// in a holder: counts and conformance).
PSV_DIENER_CASE(vl_true, Layout("Vapor-Liquid", "Yes", "No"), DienerPoint(kCritical));
PSV_DIENER_CASE(vll, Layout("Vapor-Liquid-Liquid", "No", "No"), DienerPoint(kCritical, true));
PSV_DIENER_CASE(vll_true, Layout("Vapor-Liquid-Liquid", "Yes", "No"),
                DienerPoint(kSubcritical, true));
// R7-6: the polymer through the fit and the flash; R7-7 the electrolyte
// flash under the polymer option; R7-8 no flash.
PSV_DIENER_CASE(vl_polymer, Layout("Vapor-Liquid", "No", "Yes"), DienerPoint(kCritical));
PSV_DIENER_CASE(vll_polymer, Layout("Vapor-Liquid-Liquid", "No", "Yes"),
                DienerPoint(kCritical, true));
PSV_DIENER_CASE(vl_true_polymer, Layout("Vapor-Liquid", "Yes", "Yes"), DienerPoint(kCritical));
PSV_DIENER_CASE(vapour_only, Layout("Vapor-Only", "No", "No"), DienerPoint(kCritical));

namespace {

using PsvDienerTest = relief_test::FlashMethodAlone<ZQ_PSV_DIENER>;

// Which flash each layout creates, the method's equations (procedure
// equations included) and its registered non-zeros (the procedures'
// entries apart): "Vapor-Liquid", "No", "No" gives 38 + 2n equations and
// 127 + 4n entries, UCF3 in the pressure recovery counted and G2 twice
// (G2 max(G2, 1)).
TEST_F(PsvDienerTest, TheOptionsLayOutTheFlashAndTheBlocks) {
  const int n = 2, s = 2;  // components, segments
  const int fitPolymer = 2 + s, fitPolymerNz = 4 + 2 * s;
  struct Case {
    Options options;
    int flash2, eflash, flash3;
    int equations, nonZeros, calls;
  } cases[] = {
      {Layout("Vapor-Liquid", "No", "No"), 1, 0, 0, 38 + 2 * n, 127 + 4 * n, 2},
      {Layout("Vapor-Liquid", "No", "No", "Yes"), 1, 0, 0, 38 + 2 * n, 118 + 4 * n, 2},
      {Layout("Vapor-Liquid", "Yes", "No"), 0, 1, 0, 39 + 3 * n, 129 + 6 * n, 2},
      {Layout("vapor-liquid-liquid", "No", "No"), 0, 0, 1, 46 + 2 * n, 148 + 4 * n, 3},
      // Three phases with true components: the fit's inlet ties change,
      // no electrolyte flash (so not 47 + 3n and 148 + 6n).
      {Layout("Vapor-Liquid-Liquid", "Yes", "No"), 0, 0, 1, 47 + 2 * n, 150 + 4 * n, 3},
      {Layout("Vapor-Only", "No", "No"), 0, 0, 0, 28 + n, 107 + 2 * n, 2},
      {Layout("Vapor-Liquid", "No", "Yes"), 1, 0, 0, 38 + 2 * n + 2 * fitPolymer,
       127 + 4 * n + 2 * fitPolymerNz, 2},
      {Layout("Vapor-Liquid-Liquid", "No", "Yes"), 0, 0, 1, 46 + 2 * n + 2 * fitPolymer,
       148 + 4 * n + 2 * fitPolymerNz, 3},
      // The electrolyte flash has no polymer: the fit's ties alone.
      {Layout("Vapor-Liquid", "Yes", "Yes"), 0, 1, 0, 39 + 3 * n + fitPolymer,
       129 + 6 * n + fitPolymerNz, 2},
      {Layout("Vapor-Only", "No", "Yes"), 0, 0, 0, 28 + n + fitPolymer, 107 + 2 * n + fitPolymerNz,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text() + " " + c.options[1].second.Text() + " " +
                 c.options[2].second.Text() + " " + c.options[3].second.Text());
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_DIENER*>(other.AddModel("PSV_DIENER", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    for (const auto& [name, value] : c.options)
      ASSERT_TRUE(other.SetValue("M." + name, value)) << other.Error();
    Prepare(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    EXPECT_EQ((*m->ENTR_A2).ElementCount(), c.flash2);
    EXPECT_EQ((*m->ENTR_EA2).ElementCount(), c.eflash);
    EXPECT_EQ((*m->ENTR_A3).ElementCount(), c.flash3);
    EXPECT_EQ((*m->FIT_SPECVOL.ENTR_2P1).ElementCount(), c.flash2);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    const auto& rec = m->EquationRecord();
    // Both branches of block 58 are registered on the same two rows.
    std::set<int> rows;
    int nonZeros = 0;
    for (const auto& e : rec.equations) {
      const int k = e.group - m->m_firstGroup;
      if (k < 1 || k > 59) continue;
      rows.insert(e.index), nonZeros += e.nonZeroCount;
    }
    const int equations = static_cast<int>(rows.size());
    ASSERT_EQ(static_cast<int>(rec.procCalls.size()), c.calls);
    for (const auto& call : rec.procCalls) {
      if (call.group - m->m_firstGroup < 1 || call.group - m->m_firstGroup > 59) continue;
      nonZeros -= call.nonZeroCount;
    }
    EXPECT_EQ(equations, c.equations);
    EXPECT_EQ(nonZeros, c.nonZeros);
  }
}

// The three statements: their identifiers, groups, names and equations;
// each integration binds ten inputs by reference, so 3 x (10 + 1) entries.
TEST_F(PsvDienerTest, TheProcedureStatements) {
  build(Layout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  const auto& rec = model().EquationRecord();
  ASSERT_EQ(rec.procCalls.size(), 3u);
  struct Want {
    int id, block, equations, nonZeros;
    const char* first;
  } want[] = {{ZQ_PSV_DIENER::kDivideCall, 35, 1, 3, "ZQ_Eqn37[1]"},
              {ZQ_PSV_DIENER::kCriticalCall, 46, 3, 33, "Critical_Flux_calc[1]"},
              {ZQ_PSV_DIENER::kThroatCall, 47, 3, 33, "Flux_calc[1]"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].first);
    EXPECT_EQ(rec.procCalls[i].eqnId, want[i].id);
    EXPECT_EQ(rec.procCalls[i].group - model().m_firstGroup, want[i].block);
    EXPECT_EQ(rec.procCalls[i].equationCount, want[i].equations);
    EXPECT_EQ(rec.procCalls[i].nonZeroCount, want[i].nonZeros);
    EXPECT_EQ(row(want[i].first), rec.procCalls[i].firstEquation);
  }
  // The integrations' tenth input is the mode, bound by value (1.0 the
  // critical mode, 0.0 the throat's); the others by reference.
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(want[i].first);
    const auto* p = dynamic_cast<const ZQProc_PDIENER_INTEGRATION*>(rec.procCalls[i].object);
    ASSERT_NE(p, nullptr);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(p->ByReference(k), k != 9) << k;
    EXPECT_EQ(p->GetRealArg(9), i == 1 ? 1.0 : 0.0);
  }
  // The divide stands third in block 35.
  EXPECT_EQ(row("ZQ_Eqn37[1]"), row("ZQ_Eqn36") + 1);
  EXPECT_EQ(row("ZQ_Eqn38"), row("ZQ_Eqn37[1]") + 1);
}

// Block 58 as the host receives it: the critical branch, the named
// condition over POUT < 2/3 PVC_CRIT sent after it, the count rewound, the
// sub-critical branch on the same two rows.
TEST_F(PsvDienerTest, TheCriticalFlowLimitAsTheHostReceivesIt) {
  build(Layout("Vapor-Liquid", "No", "No"));
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got = relief_test::RecordedBetween(
      zek::Recorder::instance().log(), "AddEquation(\"ZQ_Eqn70\"", "");
  const int c0 = row("ZQ_Eqn70");
  EXPECT_EQ(got, relief_test::RegimeLimitCalls(c0, 70, "[20] FLUX GC", true,
                                               "[10] POUT [21] 0.6666666666666666 PVC_CRIT",
                                               "[20] FLUX G2"));
}

// The void fraction with its sum at the top and the inner sum that opens
// with -1.0, the form resistance with its constant exponent, and the
// pressure recovery with the squared flux, G2 max(G2, 1), brought to bar
// by UCF3.
TEST_F(PsvDienerTest, TheVoidFractionFormResistanceAndRecoveryTrees) {
  build(Layout("Vapor-Liquid", "No", "No"));
  expectTree("ZQ_Eqn59",
             "[19] ETA_OUT [19] -1.0 [22] [21] 2 (int) [40] [20] 1 (int) X0O "
             "[19] [20] 1 (int) [21] 2 (int) [19] X0O EPS "
             "[35] [19] 1 (int) [21] 4 (int) [21] [21] X0O [20] 1 (int) X0O "
             "[19] -1.0 [22] [21] RHOLO MWLO [21] RHOVO MWVO",
             {"EPS"});
  expectTree("ZQ_Eqn64",
             "[20] ZETA_FORM [19] [19] [21] [22] 1 (int) C_DIENER [40] [22] [21] A0 SIGMA_STAR KV "
             "[19] -1.0 [40] SIGMA_STAR "
             "[22] [21] 2 (int) [21] SIGMA_STAR [20] 1 (int) SIGMA_STAR "
             "[20] 1 (int) [21] [20] 1 (int) [24] SIGMA_STAR 0.25 [20] 1 (int) SIGMA_STAR",
             {});
  expectTree("ZQ_Eqn68",
             "[19] PVC [20] [22] [21] [21] G2 [98] G2 1 "
             "[20] [22] [21] SIGMA_STAR [20] V_VC [21] SIGMA_STAR V_OUT "
             "[20] 1 (int) [21] [20] 1 (int) [24] SIGMA_STAR 0.25 [20] 1 (int) SIGMA_STAR "
             "[21] 0.5 [21] ZETA_FORM VHOM_VC UCF3 POUT",
             {"UCF3"});
  expectTree("ZQ_Eqn69", "[20] P_CRIT [21] 0.6666666666666666 PVC_CRIT", {});
  build(Layout("Vapor-Liquid", "No", "No", "Yes"));
  expectTree("ZQ_Eqn66", "[1] ZETA_FORM", {});
  expectTree("ZQ_Eqn67", "[20] SIGMA_STAR AREA_RATIO", {});
}

// The values the equations take at the points their definitions give, each
// case loaded over the conformance point: the void fraction and the
// volumes against the plain formulas, the exact roots at X0O = 0 and 1,
// the area ratio 1 (unit recovery denominator), the limit at and just
// below the critical outlet pressure.
TEST_F(PsvDienerTest, ValuesAtGivenPoints) {
  using relief_test::HomogeneousVolume;
  using relief_test::SlipSpecificVolume;
  using relief_test::VoidFraction;
  build(Layout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  const double eps = 1e-5;
  const double ratioOut = 10.0 * 85.0 / (0.2 * 80.0);  // RHOLO MWLO / (RHOVO MWVO)
  const double zeta = 0.1 * 0.1 / 0.02;                  // (A0 / KV)^2 / C_DIENER
  // G2^2 (V_VC - V_OUT - ZETA_FORM VHOM_VC / 2) / UCF3 at the area ratio 1.
  const double recovered = 3000.0 * 3000.0 * (1.5 - 2.0 - 0.5 * zeta * 1.0) / 1e5;
  const double tie = 0.6666666666666666 * 3.0;  // POUT at the critical outlet pressure
  struct Case {
    const char* what;
    Values at;
    const char* equation;
    double residual;
  } cases[] = {
      {"a vapour outlet is all void", {{"X0O", 1.0}, {"ETA_OUT", 1.0}}, "ZQ_Eqn59", 0.0},
      {"a liquid outlet's root lies just below 0",
       {{"X0O", 0.0}, {"ETA_OUT", -eps / (1.0 - eps)}}, "ZQ_Eqn59", 0.0},
      {"the void fraction of the plain formula",
       {{"ETA_OUT", VoidFraction(0.3, ratioOut, eps)}}, "ZQ_Eqn59", 0.0},
      {"the void fraction off its root", {{"ETA_OUT", 0.5}}, "ZQ_Eqn59",
       0.5 - VoidFraction(0.3, ratioOut, eps)},
      {"the outlet's slip volume",
       {{"V_OUT", SlipSpecificVolume(0.3, 0.8, 0.2 * 80.0, 10.0 * 85.0, eps)}}, "ZQ_Eqn61", 0.0},
      {"the throat's slip volume",
       {{"V_VC", SlipSpecificVolume(0.4, 0.7, 0.25 * 80.0, 10.0 * 85.0, eps)}}, "ZQ_Eqn63", 0.0},
      // All vapour (quality 1, all void): the vapour's own volume, the
      // liquid's term 0 over a finite density.
      {"an all-vapour throat's slip volume is the vapour's",
       {{"X0A", 1.0}, {"ETA_VC", 1.0}, {"V_VC", 1.0 / (0.25 * 80.0 * (1.0 + eps))}}, "ZQ_Eqn63", 0.0},
      {"the throat's homogeneous volume",
       {{"VHOM_VC", HomogeneousVolume(0.4, 0.6, 0.25, 10.0, 83.0)}}, "ZQ_Eqn62", 0.0},
      // The throat's liquid molar weight: the two liquids' mass over their
      // moles (0.25 and 0.35 of all moles, the first's share 0.25 / 0.6).
      {"the liquids' molar weight, their mass over their moles",
       {{"BETAA", 0.25 / 0.6}, {"MWLA", (0.25 * 80.0 + 0.35 * 90.0) / 0.6}}, "ZQ_Eqn35", 0.0},
      // No liquid at the throat: the share PDIVIDE gives at LFA = 0 is 0.
      {"an all-vapour throat's liquid molar weight",
       {{"LF1A", 0.0}, {"LF2A", 0.0}, {"LFA", 0.0}, {"BETAA", 0.0}, {"MWLA", 90.0}}, "ZQ_Eqn35", 0.0},
      {"the form resistance at the area ratio 1", {{"SIGMA_STAR", 1.0}, {"ZETA_FORM", zeta}},
       "ZQ_Eqn64", 0.0},
      {"the recovered pressure at the area ratio 1",
       {{"SIGMA_STAR", 1.0}, {"ZETA_FORM", zeta}, {"PVC", 4.4 - recovered}, {"POUT", 4.4}},
       "ZQ_Eqn68", 0.0},
      {"the same 1 bar off", {{"SIGMA_STAR", 1.0}, {"ZETA_FORM", zeta}, {"PVC", 5.4 - recovered},
                              {"POUT", 4.4}}, "ZQ_Eqn68", 1.0},
      // Below 1 kg/(m2 s) the flux enters once: G2 = 0 is no stationary
      // point of the row.
      {"the recovered pressure of a flux below 1",
       {{"SIGMA_STAR", 1.0}, {"ZETA_FORM", zeta}, {"G2", 0.5},
        {"PVC", 4.4 - 0.5 * (1.5 - 2.0 - 0.5 * zeta * 1.0) / 1e5}, {"POUT", 4.4}},
       "ZQ_Eqn68", 0.0},
      {"the critical outlet pressure", {{"PVC_CRIT", 3.0}, {"P_CRIT", 2.5}}, "ZQ_Eqn69",
       2.5 - 0.6666666666666666 * 3.0},
      // Block 58: a tie is sub-critical, just below it critical.
      // Block 58, read at two thirds of PVC_CRIT (P_CRIT off its row): a
      // tie is sub-critical, just below it critical.
      {"at the critical outlet pressure: FLUX = G2",
       {{"POUT", tie}, {"PVC_CRIT", 3.0}, {"P_CRIT", 5.0}, {"FLUX", 10.0}, {"G2", 4.0},
        {"GC", 7.0}},
       "ZQ_Eqn70", 10.0 - 4.0},
      {"at the critical outlet pressure: the flag 0",
       {{"POUT", tie}, {"PVC_CRIT", 3.0}, {"P_CRIT", 5.0}, {"CRITICAL_FLOW", 0.25}}, "ZQ_Eqn71",
       0.25},
      {"below it: FLUX = GC",
       {{"POUT", 1.999}, {"PVC_CRIT", 3.0}, {"P_CRIT", 1.0}, {"FLUX", 10.0}, {"G2", 4.0},
        {"GC", 7.0}},
       "ZQ_Eqn70", 10.0 - 7.0},
      {"below it: the flag 1",
       {{"POUT", 1.999}, {"PVC_CRIT", 3.0}, {"P_CRIT", 1.0}, {"CRITICAL_FLOW", 0.25}},
       "ZQ_Eqn71", 0.25 - 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(DienerPoint(kCritical, true));
    load(c.at);
    const int r = row(c.equation);
    ASSERT_GE(r, 0);
    EXPECT_NEAR(residuals()[r], c.residual, 1e-12 * (1.0 + std::fabs(c.residual)));
  }
}

// Inputs the equations cannot take give non-finite residuals in the
// equation concerned (the solver names model and equation): a zero molar
// weight, zero throat densities (in the volumes; the void fraction goes
// to its limit), a zero flow constant or valve
// coefficient, a zero area ratio (the recovery denominator vanishes with
// it) and a negative radicand in the outlet void fraction.
TEST_F(PsvDienerTest, InputsTheEquationsCannotTakeAreNotFinite) {
  build(Layout("Vapor-Liquid", "No", "No"));
  prepare();
  struct Case {
    const char* what;
    Values at;
    std::vector<const char*> equations;
  } cases[] = {
      {"a zero molar weight", {{"MW", 0.0}}, {"ZQ_Eqn57", "ZQ_Eqn58", "ZQ_Eqn62"}},
      {"a zero throat vapour density", {{"RHOVA", 0.0}}, {"ZQ_Eqn62", "ZQ_Eqn63"}},
      {"a zero throat liquid density", {{"RHOLA", 0.0}}, {"ZQ_Eqn62", "ZQ_Eqn63"}},
      {"a zero flow constant", {{"C_DIENER", 0.0}}, {"ZQ_Eqn64"}},
      {"a zero valve coefficient", {{"KV", 0.0}}, {"ZQ_Eqn64"}},
      {"a zero area ratio", {{"SIGMA_STAR", 0.0}}, {"ZQ_Eqn64", "ZQ_Eqn68"}},
      {"a negative radicand", {{"RHOLO", -1.0}}, {"ZQ_Eqn59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(DienerPoint(kCritical));
    load(c.at);
    const std::vector<double> r = residuals();
    for (const char* name : c.equations) {
      const int k = row(name);
      ASSERT_GE(k, 0) << name;
      EXPECT_FALSE(std::isfinite(r[k])) << name << " " << r[k];
    }
  }
}

// Worked Jacobian entries: the outlet quality at MW = 2, MWVO = 18,
// VFO = 0.5; BETAA's two entries in the liquid mixing rule; the tie's
// entries on the sub-critical branch.
TEST_F(PsvDienerTest, WorkedJacobianEntries) {
  build(Layout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  load(DienerPoint(kCritical, true));
  load({{"X0O", 4.5}, {"VFO", 0.5}, {"MWVO", 18.0}, {"MW", 2.0}, {"RHOLA", 10.0},
        {"RHOL1A", 4.0}, {"RHOL2A", 5.0}, {"BETAA", 0.5}});
  const std::vector<double> jac = jacobian();
  const int q = row("ZQ_Eqn57");
  EXPECT_EQ(residuals()[q], 0.0);
  EXPECT_EQ(relief_test::RowEntries(model(), jac, q), (std::vector<double>{1.0, -9.0, -0.25, 2.25}));
  // 1.0 - RHOLA (BETAA / RHOL1A + (1 - BETAA) / RHOL2A): RHOLA, BETAA,
  // RHOL1A, BETAA, RHOL2A.
  const std::vector<double> mix = relief_test::RowEntries(model(), jac, row("ZQ_Eqn38"));
  ASSERT_EQ(mix.size(), 5u);
  EXPECT_DOUBLE_EQ(mix[1], 1.0 / 4.0 * -10.0);
  EXPECT_DOUBLE_EQ(mix[3], -1.0 / 5.0 * -10.0);
  // The recovery at G2 = 0 (a throat at the inlet) and at the area ratio
  // 1: its slope in G2 is the kinetic term's bracket over UCF3, not 0.
  const double zeta = 0.1 * 0.1 / 0.02;
  load({{"G2", 0.0}, {"SIGMA_STAR", 1.0}, {"ZETA_FORM", zeta}, {"V_VC", 1.5}, {"V_OUT", 2.0},
        {"VHOM_VC", 1.0}});
  const std::vector<double> recovery =
      relief_test::RowEntries(model(), jacobian(), row("ZQ_Eqn68"));
  const double slope = (1.5 - 2.0 - 0.5 * zeta * 1.0) / 1e5;
  EXPECT_EQ(std::count_if(recovery.begin(), recovery.end(),
                          [&](double e) { return std::fabs(e - slope) < 1e-15; }),
            1);
}

// The method alone, its inputs fixed, as a user's first solve begins: the
// walk's starts after the build and the assembly.
struct WalkedAlone {
  const char* components;
  Options options;
  Values inputs;
  std::unique_ptr<zek::Flowsheet> fs = std::make_unique<zek::Flowsheet>();
  WalkedAlone(const char* components, const Options& options, const Values& inputs)
      : components(components), options(options), inputs(inputs) {
    fs->ComponentList("Default").SetComponents(components);
    EXPECT_NE(fs->AddModel("PSV_DIENER", "M"), nullptr) << fs->Error();
    for (const auto& [name, value] : options)
      EXPECT_TRUE(fs->SetValue("M." + name, value)) << fs->Error();
    EXPECT_TRUE(fs->Build().ok);
    relief_test::FixInputs(*fs, inputs);
    relief_test::StartAsASolveDoes(*fs);
  }
  double operator()(const std::string& name) const { return relief_test::ValueOf(*fs, name); }
  ZQ_ModelType& model(const std::string& path) {
    return *dynamic_cast<ZQ_ModelType*>(fs->Find(path));
  }
};

// The walk's starts checked by what they must satisfy apart from it, then
// the solve from them:
//  - each started unknown is the root of its own row: a Newton step on
//    that row alone, in that unknown, moves it by a negligible part of it
//    (the fit's, the integrations', the qualities', void fractions' and
//    volumes', the critical outlet pressure's and, with the area ratio
//    from the integration, the form resistance's);
//  - the throat lies on the inlet's isentrope: TA the package's temperature
//    of the inlet's entropy at PA (`isentropeT`, computed apart);
//  - the pressure the throat recovers meets the outlet's: block 56 from the
//    started values, by hand;
//  - the fluxes are those of the fitted volume to PA and the largest down
//    to the outlet, by the fitted curve's integral in closed form
//    (HemFlux, HemMaximum);
//  - the switch: FLUX the critical flux below two thirds of the critical
//    throat, else G2;
// and a user's first solve of the same inputs, on a sheet of its own, ends
// within two Newton iterations (it took none or one: the starts are its
// answer up to the last digits of the flashes' and the integrations' own
// tolerances).
template <class IsentropeT>
void ExpectWalkedStarts(WalkedAlone& w, const IsentropeT& isentropeT) {
  const bool constantSigma = std::any_of(w.options.begin(), w.options.end(), [](const auto& o) {
    return o.first == "CONSTANTSIGMA" && o.second == KRValue("Yes");
  });
  struct Row {
    const char* row;
    const char* unknown;
  };
  std::vector<Row> rows = {
      {"Critical_Flux_calc[1]", "GC"}, {"Critical_Flux_calc[2]", "PVC_CRIT"},
      {"Flux_calc[1]", "G2"},          {"Flux_calc[2]", "PVC"},
      {"ZQ_Eqn57", "X0O"},             {"ZQ_Eqn58", "X0A"},
      {"ZQ_Eqn59", "ETA_OUT"},         {"ZQ_Eqn60", "ETA_VC"},
      {"ZQ_Eqn61", "V_OUT"},           {"ZQ_Eqn62", "VHOM_VC"},
      {"ZQ_Eqn63", "V_VC"},            {"ZQ_Eqn69", "P_CRIT"}};
  if (!constantSigma) {
    rows.push_back({"Flux_calc[3]", "SIGMA_STAR2"});
    rows.push_back({"ZQ_Eqn64", "ZETA_FORM"});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_LT(std::fabs(relief_test::RelativeStep(*w.fs, w.model("M"), "M.", r.row, r.unknown)),
              1e-8);
  }
  for (const Row& r : std::vector<Row>{{"SpecificVolumeMass", "V_A"},
                                       {"sim_alpha_x_fit", "SIM_ALPHA_X"},
                                       {"sim_beta_x_fit_resid", "SIM_BETA_X"}}) {
    SCOPED_TRACE(r.row);
    EXPECT_LT(std::fabs(relief_test::RelativeStep(*w.fs, w.model("M.FIT_SPECVOL"),
                                                  "M.FIT_SPECVOL.", r.row, r.unknown)),
              1e-8);
  }
  const double p = w("P"), pOut = w("POUT"), pa = w("PA"), psat = w("PSAT"), va = w("V_A");
  const double alpha = w("SIM_ALPHA"), beta = w("SIM_BETA"), s = w("SIGMA_STAR");
  EXPECT_EQ(psat, w("FIT_SPECVOL.P1"));
  EXPECT_EQ(va, w("FIT_SPECVOL.V_A"));
  EXPECT_LT(pa, p);
  EXPECT_GT(pa, 0.0);
  EXPECT_NEAR(w("TA"), isentropeT(pa), 1e-6);
  EXPECT_NEAR(w("PVC"), pa, 1e-9 * p);
  const double g2 = w("G2"), d = 1.0 - (1.0 - std::pow(s, 0.25)) * (1.0 - s);
  const double recovered =
      w("PVC") + g2 * std::max(g2, 1.0) *
                     (s * (w("V_VC") - s * w("V_OUT")) / d - 0.5 * w("ZETA_FORM") * w("VHOM_VC")) /
                     1e5;
  EXPECT_NEAR(recovered, pOut, 1e-8 * p);
  const double want = relief_test::HemFlux(p, psat, va, alpha, beta, pa);
  EXPECT_NEAR(g2, want, 1e-4 * want);
  const relief_test::HemThroat crit = relief_test::HemMaximum(p, psat, va, alpha, beta, pOut);
  EXPECT_NEAR(w("GC"), crit.flux, 1e-4 * crit.flux);
  const bool critical = pOut < 2.0 / 3.0 * w("PVC_CRIT");
  EXPECT_EQ(w("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
  EXPECT_EQ(w("FLUX"), w(critical ? "GC" : "G2"));
  std::unique_ptr<zek::Flowsheet> solved;
  const zek::SolveResult r =
      relief_test::SolveFromTypeStarts(solved, "PSV_DIENER", w.components, w.options, w.inputs);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 2);
}

// The walk's starts of the method alone from its fixed inputs: the fit's
// inputs at the method's and its first point at the lower of P and the
// vapour pressure P_T0 the phase factors give; the rest by their rows
// (ExpectWalkedStarts).  Benzene-toluene at 4 bar into 1.5 from the
// package, half vapour, 95 % vapour and a liquid whose bubble pressure is
// 0.7 P; the water-benzene-toluene inlet of three phases at 2.2 bar into a
// tenth, 0.6 and 0.97 of it; with the area ratio from the throat
// integration and constant.
TEST(PsvDienerAlone, StartsFromTheFixedInputs) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  const double p = 4.0, pOut = 1.5;
  for (const char* sigma : {"No", "Yes"}) {
    for (double vf : {0.5, 0.95, 0.0}) {
      const double t = vf > 0.0 ? mixture.temperatureAt(z, p, vf)
                                : mixture.temperatureAt(z, 0.7 * p, 1e-3);
      SCOPED_TRACE(testing::Message() << "CONSTANTSIGMA " << sigma << ", vapour " << vf);
      const psv_diener_test::PackageCase c{mixture, z, {"BENZENE", "TOLUENE"}, t, p, pOut};
      WalkedAlone w(kMixture, Layout("Vapor-Liquid", "No", "No", sigma), c.inputs());
      for (const char* name : {"P", "POUT", "MW", "S_IN", "VFACTOR", "LFACTOR",
                               "Z(\"BENZENE\")", "Z(\"TOLUENE\")"})
        EXPECT_EQ(w(std::string("FIT_SPECVOL.") + name), w(name)) << name;
      EXPECT_NEAR(w("FIT_SPECVOL.P1"), std::min(p, p * (1.0 - c.vFactor())), 1e-12);
      ExpectWalkedStarts(w, [&](double pa) { return c.isentropicT(pa); });
    }
    ThreePhaseInlet three;
    ASSERT_TRUE(three.in.result.ok) << three.in.result.message;
    for (double eta : {0.1, 0.6, 0.97}) {
      SCOPED_TRACE(testing::Message() << "CONSTANTSIGMA " << sigma << ", three phases into "
                                      << eta);
      const Values inputs = DienerInputs(three, eta);
      WalkedAlone w(kWaterAromatics, Layout("Vapor-Liquid-Liquid", "No", "No", sigma), inputs);
      for (const char* name : {"L1FACTOR", "L2FACTOR", "VFACTOR"})
        EXPECT_EQ(w(std::string("FIT_SPECVOL.") + name), w(name)) << name;
      const double pIn = three.p, liquids = (1.0 - w("L1FACTOR")) * (1.0 - w("L2FACTOR"));
      EXPECT_NEAR(w("FIT_SPECVOL.P1"), std::min(pIn, pIn * (1.0 - w("VFACTOR")) / liquids),
                  1e-12);
      const Values throatFrom = {{"T", w("TA")}, {"VF", w("VFA")}, {"LF1", w("LF1A")},
                                 {"LF2", w("LF2A")}};
      ExpectWalkedStarts(
          w,
          [&](double pa) {
            Flash3Alone at = three.throatAt(pa, throatFrom);
            EXPECT_TRUE(at.result.ok) << at.result.message;
            EXPECT_NEAR(w("LF1A") + w("LF2A"), at.lf(), 1e-8);
            return at("T");
          });
    }
  }
}

// Superheated argon at 27 C and 10 bar with the constant area ratio: into
// a tenth and a half at the area ratio 1, into a tenth at 0.6 and into 0.8.
// An ideal gas of constant Cp, so that the throat's temperature is the
// closed form of the isentrope, T (PA / P)^((k - 1) / k); the outlet's
// quality 1 and its void fraction and slip volume their closed forms.
TEST(PsvDienerAlone, AConstantRatioStartsAVapourAtTheRecoverysRoot) {
  const relief_test::PackageInlet argon({"ARGON"});
  const double cp = 20.786, k = cp / (cp - 8.31446261815324);
  const double mw = 39.948, t = 27.0, p = 10.0, eps = 1e-5;
  for (const auto& [sigma, eta] : {std::pair{1.0, 0.1}, {1.0, 0.5}, {0.6, 0.1}, {1.0, 0.8}}) {
    SCOPED_TRACE(testing::Message() << "area ratio " << sigma << ", exit ratio " << eta);
    const relief_test::PackageInlet::State in = argon.state({1.0}, t, p);
    const relief_test::PackageInlet::State out = argon.state({1.0}, t, eta * p);
    const Values inputs = {
        {"P", p}, {"POUT", eta * p}, {"Z(\"ARGON\")", 1.0}, {"S_IN", in.s}, {"MW", mw},
        {"VFACTOR", psv_volume_fit_test::SuperheatedVapourFactor("ARGON", t, p)},
        {"LFACTOR", 0.0}, {"VFO", 1.0}, {"LFO", 0.0}, {"RHOVO", out.rhov}, {"RHOLO", out.rhol},
        {"MWVO", mw}, {"MWLO", mw}, {"A0", 1e-3}, {"AREA_RATIO", sigma},
        {"C_DIENER", 3.858e-10}, {"KV", 1.0}, {"INTEGRATION_POINTS", 40.0}};
    WalkedAlone w("ARGON\"", Layout("Vapor-Liquid", "No", "No", "Yes"), inputs);
    const double etaOut = relief_test::VoidFraction(1.0, out.rhol / out.rhov, eps);
    EXPECT_EQ(w("X0O"), 1.0);
    EXPECT_NEAR(w("ETA_OUT"), etaOut, 1e-12);
    const double vOut =
        relief_test::SlipSpecificVolume(1.0, etaOut, out.rhov * mw, out.rhol * mw, eps);
    EXPECT_NEAR(w("V_OUT"), vOut, 1e-12 * vOut);
    EXPECT_EQ(w("SIGMA_STAR"), sigma);
    ExpectWalkedStarts(
        w,
        [&](double pa) {
          return (t + 273.15) * relief_test::IsentropicTemperatureRatio(k, pa / p) - 273.15;
        });
  }
}

// With the constant area ratio a subcooled benzene-toluene liquid at 8 bar
// (bubble pressure 0.7 P) into nine tenths stays liquid through the valve:
// the recovery's root is the outlet itself, and the flux there the
// liquid's of the fit's volume over the drop, sqrt(2 UCF3 (P - POUT) /
// V_A), by hand; into 0.6, below its flashing pressure, the throat flashes
// between the outlet and the inlet.
TEST(PsvDienerAlone, AConstantRatioStartsALiquidOutletsThroatAtTheOutlet) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  const double p = 8.0, t = mixture.temperatureAt(z, 0.7 * p, 1e-3);
  for (double eta : {0.9, 0.6}) {
    SCOPED_TRACE(eta);
    const psv_diener_test::PackageCase c{mixture, z, {"BENZENE", "TOLUENE"}, t, p, eta * p};
    WalkedAlone w(kMixture, Layout("Vapor-Liquid", "No", "No", "Yes"), c.inputs());
    EXPECT_NEAR(w("PSAT"), p * (1.0 - c.vFactor()), 1e-9);
    if (eta * p > w("PSAT")) {
      EXPECT_NEAR(w("PA"), eta * p, 1e-9 * p);
      EXPECT_NEAR(w("G2"), std::sqrt(2e5 * (p - eta * p) / w("FIT_SPECVOL.V_A")),
                  1e-6 * w("G2"));
    }
    ExpectWalkedStarts(w, [&](double pa) { return c.isentropicT(pa); });
  }
}

// Identity, the registrations (index sets before their arrays, then
// FIT_SPECVOL; 96 members) and one round of the method's own default
// assignments in sequence order, the fit's apart.
TEST(PsvDienerAlone, RegistrationAndDefaultAssignments) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kMixture);
  zek::Recorder::instance().start();
  auto* m = static_cast<ZQ_PSV_DIENER*>(fs.AddModel("PSV_DIENER", "M"));
  ASSERT_NE(m, nullptr) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  zek::Recorder::instance().stop();
  EXPECT_STREQ(m->ZQ_DefaultDESCRIPTION(), "Model PSV_DIENER\t2006.5");
  EXPECT_TRUE(m->ContainerDerivesFrom("model psv_diener\t2006.5"));
  std::vector<std::string> names;
  for (ZQ_Type* t : m->Properties()) names.push_back(t->Name());
  const auto eps = std::find(names.begin(), names.end(), "EPS");
  EXPECT_EQ(names.end() - eps, 96);
  auto at = std::find(names.begin(), names.end(), "ZIN");
  ASSERT_NE(at, names.end());
  EXPECT_EQ(std::vector<std::string>(at, names.end()),
            (std::vector<std::string>{"ZIN", "ZQ_ENTR_A2_SET1", "ENTR_A2", "ZQ_ENTR_EA2_SET1",
                                      "ENTR_EA2", "ZQ_ENTR_A3_SET1", "ENTR_A3", "FIT_SPECVOL",
                                      "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"}));
  const std::vector<std::string> registered = zek::Recorder::instance().calls("AddProperty");
  for (const char* p : {"\"CONSTANTSIGMA\", null", "\"HEM_A\", \"HEM coeffiecient\"",
                        "\"V_OUT\", \"Specific molar volume\"",
                        "\"VHOM_VC\", \"Specific molar volume\"",
                        "\"V_VC\", \"Specific molar volume\"",
                        "\"SIGMA_STAR_CRIT\", \"Area ratio, critical\"",
                        "\"PSAT\", \"Inlet saturation pressure\"",
                        "\"BETAA\", \"Molar ratio of first liquid phase to total liquid\"",
                        "\"FIT_SPECVOL\", null"}) {
    const std::string line = "AddProperty(PSV_DIENER, " + std::string(p) + ", 0, 0)";
    EXPECT_NE(std::find(registered.begin(), registered.end(), line), registered.end()) << line;
  }
  std::vector<std::string> assigned;
  for (const std::string& line : zek::Recorder::instance().calls("Assign")) {
    const std::string call = line.substr(7, line.size() - 8);
    const std::string target = call.substr(0, call.find(", "));
    // The fit assigns one level down (990), its global links unprefixed.
    if (target.find(").") == std::string::npos && target.find("FIT_SPECVOL.") == std::string::npos &&
        call.find(", 990, ") == std::string::npos)
      assigned.push_back(call);
  }
  const std::vector<std::string> want = {
      "EPS, 1.0000000000000001e-05, 0, 1000, 1", "LARGE, 1e+30, 0, 1000, 2", "ONE, 1, 0, 1000, 3",
      "UCF12, 273.14999999999998, 0, 1000, 4", "UCF3, 100000, 0, 1000, 5", "ZERO, 0, 0, 1000, 6",
      "M.GJ_TO_MJ.VALUE, 1000, 0, 1000, 10", "M.MJ_TO_J.VALUE, 1000000, 0, 1000, 11",
      "M.KJ_TO_J.VALUE, 1000, 0, 1000, 12", "M.Z(\"BENZENE\"), 0.5, 0, 1000, 13",
      "M.Z(\"TOLUENE\"), 0.5, 0, 1000, 13",
      "M.SIGMA_STAR.LOWER, 9.9999999999999995e-07, 0, 1000, 14",
      "M.SIGMA_STAR2.LOWER, 9.9999999999999995e-07, 0, 1000, 15", "M.G2.LOWER, 0, 0, 1000, 16",
      "M.GC.LOWER, 0, 0, 1000, 17", "M.ETA_OUT.LOWER, -0.01, 0, 1000, 17",
      "M.ETA_VC.LOWER, -0.01, 0, 1000, 17", "M.GENVC(\"BENZENE\"), 0, 0, 1000, 18",
      "M.GENVC(\"TOLUENE\"), 0, 0, 1000, 18", "M.TRUECOMPS, \"No\", 0, 1000, 19",
      "M.ZIN(\"BENZENE\"), 0.5, 0, 1000, 20", "M.ZIN(\"TOLUENE\"), 0.5, 0, 1000, 20",
      "M.POLYMERPROP, \"No\", 0, 1000, 27"};
  ASSERT_EQ(assigned.size(), 2 * want.size()) << ::testing::PrintToString(assigned);
  EXPECT_EQ(std::vector<std::string>(assigned.begin(), assigned.begin() + want.size()), want);
  // The fit receives the valid phases (sequence 26), and the method assigns
  // no specification (its sub-models' own apart).
  const std::vector<std::string> all = zek::Recorder::instance().calls("Assign");
  EXPECT_NE(std::find_if(all.begin(), all.end(),
                         [](const std::string& l) {
                           return l.find("M.FIT_SPECVOL.VALIDPHASES") != std::string::npos &&
                                  l.find(", 26)") != std::string::npos;
                         }),
            all.end());
  EXPECT_EQ(std::find_if(all.begin(), all.end(),
                         [](const std::string& l) {
                           return l.rfind("Assign(M.", 0) == 0 &&
                                  l.find(".SPEC,") != std::string::npos &&
                                  l.find("FIT_SPECVOL") == std::string::npos &&
                                  l.find(").") == std::string::npos;
                         }),
            all.end());
}

}  // namespace

// A user's first solve of the method alone: its inputs fixed as its holder
// ties them, computed from the property package (PackageCase), and
// nothing else given.  Benzene-toluene inlets at 1.15 and 4 bar, a fifth,
// half and four fifths vapour, and a liquid whose bubble pressure is 0.7 P
// (subcooled: the fit flashes from there), into a tenth (critical), 0.6 and
// 0.97 of P, with the area ratio from the throat integration and constant.
// The checks: the throat on the package's isentrope between the outlet and
// the inlet, the flux to it and the critical flux those of the fitted
// volume by its integral in closed form (HemFlux, HemMaximum), the branch by two
// thirds of the critical throat, the fit through its points.  With the
// area ratio from the integration the throat lies within 1e-3 bar of the
// inlet (the form resistance near 2600).  Besides, 95 % vapour at 8 bar
// into a tenth, whose outlet is all vapour; and with the constant area
// ratio the liquid at 8 bar into nine tenths, above its bubble pressure all
// the way, a twentieth vapour at 1.15, 2 and 4 bar into a tenth and 90 to
// 99 % vapour at 1.15 to 20 bar into 0.1, 0.9 and 0.97 (the last eight
// points).  From the walk's starts each takes at most one Newton
// iteration; from G2 = 0 at the inlet pressure a half-vapour inlet at 1.15
// bar into a tenth took 53, and the twentieth vapour ran out of iterations
// (the throat fell to a hundredth of a bar).
TEST(PsvDienerFromItsStarts, SolvesAcrossTheInletTable) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  struct Point {
    const char* sigma;
    double p, vf, eta;
  };
  std::vector<Point> points;
  for (const char* sigma : {"No", "Yes"}) {
    for (double p : {1.15, 4.0})
      for (double vf : {0.0, 0.2, 0.5, 0.8})
        for (double eta : {0.1, 0.6, 0.97}) points.push_back({sigma, p, vf, eta});
    points.push_back({sigma, 8.0, 0.95, 0.1});
  }
  // A liquid that stays liquid through the valve, its throat the outlet;
  // a twentieth vapour into a tenth, its throat close below the inlet.
  points.push_back({"Yes", 8.0, 0.0, 0.9});
  for (double p : {1.15, 2.0, 4.0}) points.push_back({"Yes", p, 0.05, 0.1});
  // Near vapour with the constant area ratio, its fit and throat started on
  // the ideal package's isentrope.
  for (const auto& [p, vf, eta] : std::vector<std::array<double, 3>>{
           {1.15, 0.9, 0.9}, {1.15, 0.95, 0.9}, {1.15, 0.99, 0.1}, {2.0, 0.95, 0.9},
           {2.0, 0.95, 0.97}, {4.0, 0.95, 0.1}, {4.0, 0.95, 0.9}, {20.0, 0.95, 0.97}})
    points.push_back({"Yes", p, vf, eta});
  for (const auto& [sigma, p, vf, eta] : points) {
    const double t = vf > 0.0 ? mixture.temperatureAt(z, p, vf)
                              : mixture.temperatureAt(z, 0.7 * p, 1e-3);
    SCOPED_TRACE(testing::Message() << "CONSTANTSIGMA " << sigma << ", " << t << " C, " << p
                                    << " bar, vapour " << vf << ", exit ratio " << eta);
    const psv_diener_test::PackageCase c{mixture, z, {"BENZENE", "TOLUENE"}, t, p, eta * p};
    std::unique_ptr<zek::Flowsheet> sheet;
    const zek::SolveResult r = relief_test::SolveFromTypeStarts(
        sheet, "PSV_DIENER", kMixture,
        {{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"CONSTANTSIGMA", KRValue(sigma)}},
        c.inputs());
    EXPECT_TRUE(r.ok) << r.message;
    if (!r.ok) continue;
    auto value = [&](const std::string& name) { return relief_test::ValueOf(*sheet, name); };
    const double pa = value("PA"), psat = value("PSAT"), va = value("V_A");
    const double alpha = value("SIM_ALPHA"), beta = value("SIM_BETA");
    EXPECT_NEAR(value("TA"), c.isentropicT(pa), 1e-6);
    EXPECT_LT(pa, p);
    EXPECT_GE(pa, eta * p);  // equal for a liquid at the throat and the outlet
    const double g2 = relief_test::HemFlux(p, psat, va, alpha, beta, pa);
    EXPECT_NEAR(value("G2"), g2, 1e-4 * g2);
    const relief_test::HemThroat throat =
        relief_test::HemMaximum(p, psat, va, alpha, beta, eta * p);
    EXPECT_NEAR(value("GC"), throat.flux, 1e-4 * throat.flux);
    const bool critical = eta * p < 2.0 / 3.0 * value("PVC_CRIT");
    EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(value("FLUX"), value(critical ? "GC" : "G2"), 1e-9 * value("FLUX"));
    auto fit = [&](const char* name) { return value(std::string("FIT_SPECVOL.") + name); };
    relief_test::ExpectFitThrough(
        fit, relief_test::FitPoints(p, p * (1.0 - c.vFactor()), eta * p));
  }
}

// The same through the three-phase flashes: the water-benzene-toluene
// inlet of three phases (ThreePhaseInlet), the liquids combined as the
// relief block combines them; the throat checked against the three-phase
// flash alone on the inlet's isentrope at PA.  While the walk handed the
// fit its two liquid factors only for one liquid, the fit's vapour
// pressure P_T0, its points and with them the throat's flux, the critical
// flux and the form resistance had no start, and all six ran out of
// iterations; from the walk's starts now none takes more than one.
TEST(PsvDienerFromItsStarts, SolvesAThreePhaseInletAcrossExits) {
  ThreePhaseInlet three;
  ASSERT_TRUE(three.in.result.ok) << three.in.result.message;
  for (const char* f : {"VF", "LF1", "LF2"}) ASSERT_GT(three.in(f), 0.2) << f;
  const double p = three.p;
  for (const char* sigma : {"No", "Yes"})
    for (double eta : {0.1, 0.6, 0.97}) {
      SCOPED_TRACE(testing::Message() << "CONSTANTSIGMA " << sigma << ", exit ratio " << eta);
      std::unique_ptr<zek::Flowsheet> sheet;
      const zek::SolveResult r = relief_test::SolveFromTypeStarts(
          sheet, "PSV_DIENER", kWaterAromatics,
          {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}, {"CONSTANTSIGMA", KRValue(sigma)}},
          DienerInputs(three, eta));
      EXPECT_TRUE(r.ok) << r.message;
      if (!r.ok) continue;
      auto value = [&](const std::string& name) { return relief_test::ValueOf(*sheet, name); };
      const double pa = value("PA"), psat = value("PSAT"), va = value("V_A");
      const double alpha = value("SIM_ALPHA"), beta = value("SIM_BETA");
      // (The check's own flash started where the method's throat ended.)
      Flash3Alone throat = three.throatAt(pa, {{"T", value("TA")}, {"VF", value("VFA")},
                                               {"LF1", value("LF1A")}, {"LF2", value("LF2A")}});
      ASSERT_TRUE(throat.result.ok) << throat.result.message;
      EXPECT_NEAR(value("TA"), throat("T"), 1e-6);
      EXPECT_NEAR(value("LF1A") + value("LF2A"), throat.lf(), 1e-8);
      const double g2 = relief_test::HemFlux(p, psat, va, alpha, beta, pa);
      EXPECT_NEAR(value("G2"), g2, 1e-4 * g2);
      const relief_test::HemThroat crit = relief_test::HemMaximum(p, psat, va, alpha, beta, eta * p);
      EXPECT_NEAR(value("GC"), crit.flux, 1e-4 * crit.flux);
      const bool critical = eta * p < 2.0 / 3.0 * value("PVC_CRIT");
      EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
      EXPECT_NEAR(value("FLUX"), value(critical ? "GC" : "G2"), 1e-9 * value("FLUX"));
    }
}

// Superheated argon at 27 C and 2 to 20 bar, the phase factor its package
// flash gives (P_T0 its vapour pressure), the outlet the ideal gas at the
// inlet temperature: an ideal gas of constant Cp, whose fit is exact, so
// that the fluxes are the isentropic nozzle's (the critical one at the
// critical ratio, G2 at the throat PA the recovery gives) and the throat
// lies on the isentrope of an ideal gas.  With the area ratio from the
// integration, from G2 = 0 at the inlet pressure 20 bar into a tenth ran
// out of iterations with the throat far below the inlet.  With the
// constant area ratio besides 10 bar into a half and 50 bar into a tenth
// and nine tenths, which from G2 = 0 at the inlet ran out of iterations,
// and 10 bar into nine tenths, which took 48: from the walk's starts none
// takes more than one.
TEST(PsvDienerFromItsStarts, SolvesSuperheatedArgonAsTheIdealGasNozzle) {
  const relief_test::PackageInlet argon({"ARGON"});
  const double cp = 20.786, k = cp / (cp - 8.31446261815324), mw = 39.948, t = 27.0;
  struct Point {
    const char* sigma;
    double p, eta;
    int iterations = 50;  // the solver's own limit
  };
  std::vector<Point> points;
  for (const char* sigma : {"No", "Yes"})
    for (double p : {2.0, 5.0, 20.0})
      for (double eta : {0.1, 0.6, 0.97}) points.push_back({sigma, p, eta});
  for (const auto& [p, eta] : {std::pair{10.0, 0.5}, {50.0, 0.1}, {50.0, 0.9}, {10.0, 0.9}})
    points.push_back({"Yes", p, eta, 25});
  for (const auto& [sigma, p, eta, iterations] : points) {
    SCOPED_TRACE(testing::Message() << "CONSTANTSIGMA " << sigma << ", argon " << p
                                    << " bar, exit ratio " << eta);
    const relief_test::PackageInlet::State in = argon.state({1.0}, t, p);
    const relief_test::PackageInlet::State out = argon.state({1.0}, t, eta * p);
    std::unique_ptr<zek::Flowsheet> sheet;
    const zek::SolveResult r = relief_test::SolveFromTypeStarts(
        sheet, "PSV_DIENER", "ARGON\"",
        {{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"CONSTANTSIGMA", KRValue(sigma)}},
        {{"P", p}, {"POUT", eta * p}, {"Z(\"ARGON\")", 1.0}, {"S_IN", in.s}, {"MW", mw},
         {"VFACTOR", psv_volume_fit_test::SuperheatedVapourFactor("ARGON", t, p)},
         {"LFACTOR", 0.0}, {"VFO", 1.0}, {"LFO", 0.0}, {"RHOVO", out.rhov},
         {"RHOLO", out.rhol}, {"MWVO", mw}, {"MWLO", mw}, {"A0", 1e-3},
         {"AREA_RATIO", 1.0}, {"C_DIENER", 3.858e-10}, {"KV", 1.0},
         {"INTEGRATION_POINTS", 40.0}});
    EXPECT_TRUE(r.ok) << r.message;
    if (!r.ok) continue;
    EXPECT_LE(r.newton.iterations, iterations);
    auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
    const double rho0 = in.rhov * mw, p0 = p * 1e5, pa = value("PA");
    const double etaC = relief_test::CriticalPressureRatio(k);
    const double gc = eta < etaC ? relief_test::CriticalMassFlux(k, p0, rho0)
                                 : relief_test::NozzleMassFlux(k, p0, rho0, eta);
    EXPECT_NEAR(value("GC"), gc, 1e-5 * gc);
    const double g2 = relief_test::NozzleMassFlux(k, p0, rho0, pa / p);
    EXPECT_NEAR(value("G2"), g2, 1e-5 * g2);
    EXPECT_NEAR(value("TA") + 273.15,
                (t + 273.15) * relief_test::IsentropicTemperatureRatio(k, pa / p), 1e-4);
    const bool critical = eta * p < 2.0 / 3.0 * value("PVC_CRIT");
    EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
    EXPECT_NEAR(value("FLUX"), critical ? gc : g2, 1e-5 * value("FLUX"));
  }
}
