// The Henry-Fauske frozen-flow relief method: conformance in each throat
// flash case and option layout, on both sides of its critical-flow
// condition and of its floors; the layouts the host receives, block 65
// and the "ZQ_Eqn45" tree as the host receives them, and the values of
// its equations at given points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "models/relief/psv_hff.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_hff_points.h"
#include "tests/models/relief/relief_test_support.h"
#include "tests/support/message_log.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using psv_hff_test::HffPoint;
using psv_hff_test::kCritical;
using psv_hff_test::kSubcritical;
using psv_hff_test::ThreePhasePoint;
using psv_hff_test::Values;
using relief_test::FlashLayout;
using relief_test::Options;
using relief_test::With;

constexpr auto Prepare = relief_test::SegmentsAndChemistry<ZQ_PSV_HFF>;

}  // namespace

#define PSV_HFF_CASE(NAME, OPTIONS, VALUES)                                               \
  VR_CONFORMANCE(PSV_HFF_##NAME, {.type = "PSV_HFF",                                       \
                                  .components = kMixture,                                  \
                                  .options = OPTIONS,                                      \
                                  .values = VALUES,                                        \
                                  .prepare = Prepare})
// R3-1: both branches of block 65, above and below the floors.
PSV_HFF_CASE(vl_crit, FlashLayout("Vapor-Liquid", "No", "No"), HffPoint(kCritical));
PSV_HFF_CASE(vl_sub, FlashLayout("Vapor-Liquid", "No", "No"), HffPoint(kSubcritical));
#define PSV_HFF_FLOOR_CASE(NAME, MORE, STEP)                                              \
  VR_CONFORMANCE(PSV_HFF_##NAME, {.type = "PSV_HFF",                                       \
                                  .components = kMixture,                                  \
                                  .options = FlashLayout("Vapor-Liquid", "No", "No"),       \
                                  .values = With(HffPoint(kCritical), MORE),               \
                                  .prepare = Prepare,                                      \
                                  .relativeStep = STEP})
PSV_HFF_FLOOR_CASE(vl_x0_floor, Values({{"X0", 5e-5}}), 1e-7);
// Under the floor block 58's left side is about 1e7 against a right side
// of a few units: its rounding limits the finite differences to a few
// parts in 1e3.
VR_CONFORMANCE(PSV_HFF_vl_psi_floor,
               {.type = "PSV_HFF",
                .components = kMixture,
                .options = FlashLayout("Vapor-Liquid", "No", "No"),
                .values = With(HffPoint(kCritical), {{"PSI", 1e-5}, {"EA", 1e-3}}),
                .prepare = Prepare,
                .tolerance = 5e-3});
PSV_HFF_FLOOR_CASE(vl_k_floor, Values({{"K", 1.000002}}), 1e-6);
// R3-2: true components, the electrolyte throat flash.
PSV_HFF_CASE(vl_true, FlashLayout("Vapor-Liquid", "Yes", "No"), HffPoint(kCritical));
// R3-3: three phases, with either TRUECOMPS.
PSV_HFF_CASE(vll, FlashLayout("Vapor-Liquid-Liquid", "No", "No"), ThreePhasePoint(kSubcritical));
PSV_HFF_CASE(vll_true, FlashLayout("Vapor-Liquid-Liquid", "Yes", "No"), ThreePhasePoint(kCritical));
// R3-4 to R3-6: the polymer layouts (lower-case, as the holder gives them).
PSV_HFF_CASE(vl_polymer, FlashLayout("Vapor-Liquid", "No", "yes"), HffPoint(kCritical));
PSV_HFF_CASE(vll_polymer, FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"),
             ThreePhasePoint(kSubcritical));
PSV_HFF_CASE(vl_true_polymer, FlashLayout("Vapor-Liquid", "Yes", "Yes"), HffPoint(kCritical));
// R3-7: the staged start, either letter case; R3-8: no throat flash.
PSV_HFF_CASE(vl_stage1, FlashLayout("Vapor-Liquid", "No", "No", "Stage1"), HffPoint(kCritical));
PSV_HFF_CASE(vl_stage1_lower, FlashLayout("Vapor-Liquid", "No", "No", "stage1"), HffPoint(kSubcritical));
PSV_HFF_CASE(vapour_only, FlashLayout("Vapor-Only", "No", "No"), HffPoint(kCritical));

namespace {

using PsvHffTest = relief_test::FlashMethodAlone<ZQ_PSV_HFF>;

// Which throat flash each layout selects and what the blocks hold: the
// connection equations of blocks 1 to 41, the equation count, the
// procedure statements, and the flow blocks' 20 (or 18) equations with
// 120 (or 94) non-zeros (each flux twice in its own equation).
TEST_F(PsvHffTest, TheOptionsLayOutTheThroatFlashAndTheBlocks) {
  struct Case {
    Options options;
    int flash2, eflash, flash3;          // throat flash elements
    int connections, equations, nonZeros;  // blocks 1 to 41; all
    std::vector<std::string> calls;      // procedure statements, in order
    int flowEquations, flowNonZeros;     // blocks 48 to 65
  } cases[] = {
      {FlashLayout("Vapor-Liquid", "No", "No"), 1, 0, 0, 13, 38, 167,
       {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap"}, 20, 120},
      {FlashLayout("Vapor-Liquid", "Yes", "No"), 0, 1, 0, 15, 40, 171,
       {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap"}, 20, 120},
      {FlashLayout("vapor-liquid-liquid", "Yes", "No"), 0, 0, 1, 17, 50, 211,
       {"ZQ_Eqn44", "VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap1",
        "InletLiqMolarHeatCap2"}, 20, 120},
      {FlashLayout("Vapor-Liquid", "No", "yes"), 1, 0, 0, 13, 42, 179,
       {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap"}, 20, 120},
      {FlashLayout("Vapor-Liquid-Liquid", "No", "Yes"), 0, 0, 1, 17, 54, 227,
       {"ZQ_Eqn44", "VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap1",
        "InletLiqMolarHeatCap2"}, 20, 120},
      {FlashLayout("Vapor-Liquid", "Yes", "Yes"), 0, 1, 0, 15, 40, 175,
       {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap"}, 20, 120},
      {FlashLayout("Vapor-Liquid", "No", "No", "stage1"), 1, 0, 0, 13, 36, 141,
       {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap"}, 18, 94},
      {FlashLayout("Vapor-Only", "No", "No"), 0, 0, 0, 0, 24, 136, {"VapHeatCapConP", "VapHeatCapConV"},
       20, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text() + " " + c.options[1].second.Text() + " " +
                 c.options[2].second.Text() + " " + c.options[3].second.Text());
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_HFF*>(other.AddModel("PSV_HFF", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    for (const auto& [name, value] : c.options)
      ASSERT_TRUE(other.SetValue("M." + name, value)) << other.Error();
    Prepare(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    EXPECT_EQ((*m->ENTR_A2).ElementCount(), c.flash2);
    EXPECT_EQ((*m->ENTR_EA2).ElementCount(), c.eflash);
    EXPECT_EQ((*m->ENTR_A3).ElementCount(), c.flash3);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    EXPECT_EQ(prep.equations, c.equations);
    EXPECT_EQ(prep.nonZeros, c.nonZeros);
    const auto& rec = m->EquationRecord();
    std::vector<std::string> calls;
    for (const auto& p : rec.procCalls) calls.push_back(p.name.substr(0, p.name.find('[')));
    EXPECT_EQ(calls, c.calls);
    int connections = 0, flow = 0, flowNonZeros = 0;
    for (const auto& e : rec.equations) {
      const int k = e.group - m->m_firstGroup;
      if (k <= 41) {
        ++connections;
        EXPECT_EQ(e.name, "ZQ_Eqn" + std::to_string(k));
        EXPECT_EQ(e.nonZeroCount, 2);
      }
      if (k >= 48 && k <= 65) ++flow, flowNonZeros += e.nonZeroCount;
    }
    EXPECT_EQ(connections, c.connections);
    // Both branches of block 65 are registered: 3 more non-zeros, 2 more
    // names than the equations counted.
    EXPECT_EQ(flow, c.flowEquations + 2);
    EXPECT_EQ(flowNonZeros, c.flowNonZeros);
  }
}

// Block 65 as the host receives it: the sub-critical branch, the named
// condition sent after it (the critical-ratio relation's left side above
// its right at ETA_A, with the throat's vapour volume fraction at ETA_A
// of X0 at least 1e-6, and ETA_A below 1 or above ETA_CRIT), the count
// rewound, the critical branch.
TEST_F(PsvHffTest, TheCriticalFlowLimitAsTheHostReceivesIt) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  zek::Recorder::instance().start();
  prepare();
  zek::Recorder::instance().stop();
  const std::vector<std::string> got =
      relief_test::RecordedBetween(zek::Recorder::instance().log(), "AddEquation(\"ZQ_Eqn74\"",
                                   "AddEquation(\"ZQ_Eqn78\"");
  const int c0 = row("ZQ_Eqn74");
  const std::string x0 = "[98] X0 1e-6";
  const std::string vapour = "[21] [21] " + x0 + " V_V0 [24] ETA_A [22] -1 (int) K";
  const std::string k = "[22] K [98] [19] -1.0 K 1e-5";
  const std::string left = "[21] [24] ETA_A [22] [19] -1.0 K K [19] [22] 1 (int) [98] [21] 2 (int) [21] PSI [40] [22] " +
                           vapour + " [19] " + vapour + " [21] [20] 1 (int) " + x0 + " V_LA 1e-7 " + k;
  const std::string right = "[19] [21] [22] [20] 1 (int) E0 [19] E0 EPS [20] 1 (int) ETA_A " + k;
  // A liquid inlet first (X0 below the trace: always sub-critical), then
  // the critical function at the exit ratio.
  const std::string condition = "[6] [10] X0 1e-6 [5] [9] " + left + " " + right +
                                " [6] [10] ETA_A 1.0 [10] ETA_CRIT ETA_A";
  EXPECT_EQ(got, relief_test::RegimeLimitCalls(c0, 74, "[20] FLUX G2", false, condition.c_str(), "[20] FLUX GC", {"EPS"}));
}

// The values of the equations at the points of their definitions: the
// liquid mixing "ZQ_Eqn45", the exponent "ZQ_Eqn50", "psi_calc" at
// DS0 = 0, the two fluxes, the critical-ratio relation, a throat flash
// tie; and the ties of block 65.
TEST_F(PsvHffTest, ValuesAtGivenPoints) {
  build(FlashLayout("Vapor-Liquid-Liquid", "No", "No"));
  prepare();
  struct Case {
    const char* equation;
    Values values;
    double residual;
    std::vector<double> entries;  // empty: not checked
    double tolerance = 1e-12;
  } cases[] = {
      {"ZQ_Eqn45", {{"RHOLA", 2.0}, {"BETAA", 0.25}, {"RHOL1A", 4.0}, {"RHOL2A", 8.0}}, 0.6875,
       {-0.15625, -0.5, 0.03125, 0.25, 0.0234375}},
      {"ZQ_Eqn50", {{"K", 1.4}, {"CP_V", 30.0}, {"CV_V", 20.0}}, -0.1, {1.0, -0.05, 0.075}},
      {"psi_calc",
       {{"PSI", 25.0 / 42.0}, {"DS0", 0.0}, {"N", 1.2}, {"K", 1.4}, {"CP_V", 2.0}, {"MWV", 1.0}},
       0.0, {}, 1e-15},
      {"Flux_calc",
       {{"G2", 1000.0}, {"P", 10.0}, {"ETA_A", 0.5}, {"K", 1.4}, {"X0", 0.1}, {"V_L0", 0.001},
        {"V_V0", 0.1}, {"V2_BAR", 0.05}},
       -43.9061003179, {}, 1e-9},
      {"Flux_calc",
       {{"G2", 2321.76872918}, {"P", 10.0}, {"ETA_A", 0.5}, {"K", 1.4}, {"X0", 0.1},
        {"V_L0", 0.001}, {"V_V0", 0.1}, {"V2_BAR", 0.05}},
       0.0, {}, 1e-9},
      {"Critical_Flux_calc",
       {{"GC", 7056.64849012}, {"P_CRIT", 5.0}, {"X0", 0.1}, {"V_VA", 0.2}, {"V_LA", 0.001},
        {"N", 1.1}, {"PSI", 0.5}},
       0.0, {}, 1e-8},
      {"eta_crit_calc1",
       {{"ETA_CRIT", 0.5}, {"K", 1.4}, {"PSI", 0.5}, {"EA", 0.9}, {"E0", 0.8}},
       0.258935007282, {}, 1e-11},
      {"ZQ_Eqn26", {{"ENTR_A3(1).T", 400.0}, {"TA", 390.0}}, 10.0, {1.0, -1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    load(c.values);
    const int r = row(c.equation);
    ASSERT_GE(r, 0);
    EXPECT_NEAR(residuals()[r], c.residual, c.tolerance);
    if (!c.entries.empty()) {
      const std::vector<double> e = relief_test::RowEntries(model(), jacobian(), r);
      ASSERT_EQ(e.size(), c.entries.size());
      for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(e[k], c.entries[k], 1e-15) << k;
    }
  }
  // X0 below 1e-4: the divisor takes 1e-4, the X0 entry (the fifth, after
  // GC's two) is 0.
  load({{"X0", 5e-5}});
  EXPECT_EQ(relief_test::RowEntries(model(), jacobian(), row("Critical_Flux_calc"))[4], 0.0);
  // The branch of block 65 follows the side of the critical function at
  // ETA_A, not the current ETA_CRIT.  With these inlet and throat values
  // (the vapour volume fraction at the ratio from X0, V_V0, K and V_LA) it
  // is -0.113 at 0.4 and 0.159 at 0.5, so the critical ratio lies between;
  // an exit ratio of 1 with ETA_CRIT = 1 (a start) is critical.
  load({{"X0", 0.1}, {"V_V0", 0.1}, {"V_LA", 0.001}, {"K", 1.4}, {"PSI", 0.5}, {"E0", 0.8},
        {"FLUX", 10.0}, {"G2", 5.0}, {"GC", 7.0}, {"CRITICAL_FLOW", 0.0}});
  const int k65 = row("ZQ_Eqn74");
  struct Side {
    double etaA, etaCrit;
    bool critical;
  } sides[] = {{0.4, 0.3, true}, {0.5, 1.0, false}, {0.5, 0.3, false}, {1.0, 1.0, true}};
  for (const Side& c : sides) {
    SCOPED_TRACE(testing::Message() << "ETA_A " << c.etaA << ", ETA_CRIT " << c.etaCrit);
    load({{"ETA_A", c.etaA}, {"ETA_CRIT", c.etaCrit}});
    EXPECT_DOUBLE_EQ(residuals()[k65], c.critical ? 3.0 : 5.0);
    EXPECT_DOUBLE_EQ(residuals()[k65 + 1], c.critical ? -1.0 : 0.0);
  }
}

// "ZQ_Eqn45" as the host receives it: the mixing of molar volumes with
// no quotient on the left.
TEST_F(PsvHffTest, TheLiquidMixingTree) {
  build(FlashLayout("Vapor-Liquid-Liquid", "No", "No"));
  expectTree("ZQ_Eqn45", "[20] 1.0 [21] RHOLA [19] [22] BETAA RHOL1A [22] [20] 1 (int) BETAA RHOL2A",
             {});
}

// The powers of blocks 58, 59, 63 and "Flux_calc" at a base of 0 or below
// it: the messages each writes, and block 59's base entry at 0.
TEST_F(PsvHffTest, PowerCases) {
  build(FlashLayout("Vapor-Liquid", "No", "No"));
  prepare();
  const std::string zero = "left of 'raise to power of' must not be zero";
  const std::string negative = "left of 'raise to power of' must not be negative";
  struct Case {
    const char* what;
    Values values;
    int zeros, negatives;
  } cases[] = {
      {"ETA_CRIT = 0", {{"ETA_CRIT", 0.0}, {"ETA_A", 0.5}}, 1, 0},
      {"ETA_CRIT below 0", {{"ETA_CRIT", -0.1}, {"ETA_A", 0.5}}, 0, 2},
      {"ETA_A = 0", {{"ETA_CRIT", 0.5}, {"ETA_A", 0.0}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(HffPoint(kCritical));
    load(c.values);
    vandor_test::InstalledMessageLog messages;
    const std::vector<double> jac = jacobian();
    int zeros = 0, negatives = 0;
    for (const std::string& t : messages.texts) {
      zeros += t.find(zero) != std::string::npos;
      negatives += t.find(negative) != std::string::npos;
    }
    EXPECT_EQ(zeros, c.zeros);
    EXPECT_EQ(negatives, c.negatives);
    // Block 59's entry of its base ETA_CRIT (the third) is 0 at a base of 0.
    if (c.values[0].second == 0.0) {
      EXPECT_EQ(relief_test::RowEntries(model(), jac, row("SpecificVolume_a"))[2], 0.0);
    }
  }
}

}  // namespace

namespace {

// The method alone over a benzene-toluene inlet (half each) at t (C) and p
// (bar), its inputs fixed as the property package gives them (the phases'
// compositions, fractions, molar weights, densities and entropies),
// nothing else given, into the exit ratio eta: a user's first solve.  The
// solved values are compared with what the package and the textbook give
// apart from the model:
//  - the frozen flux at the exit ratio from the inlet alone, with
//    k = Cp / Cv of the inlet vapour from the package,
//      G2² = 2 p0 ((1 - x0) v_l (1 - η) + x0 v_v k / (k - 1) (1 - η^((k-1)/k))) / v2²,
//      v2 = (1 - x0) v_l + x0 v_v η^(-1/k);
//  - the throat: the package's state at the solved TA and PA = ETA_CRIT p0
//    has the inlet's entropy, and its phase volumes and vapour mass
//    fraction are the method's;
//  - with those, the critical-ratio relation holds at ETA_CRIT,
//      η^((k-1)/k) (1 / (2 ψ ε_a²) + k / (k - 1)) = (1 - ε_0) / (ε_0 + 1e-5) (1 - η) + k / (k - 1),
//    ε the vapour volume fractions (the throat's with the inlet vapour
//    expanded to η), ψ = 1/n - c_pv M_v (1/n - 1/k) / Δs0 (the 1e-5 of
//    its quotient kept) and n the frozen polytropic exponent of the
//    throat's vapour mass fraction, and the critical flux is
//      GC² = p_c / (x0 (v_va / n - (v_va - v_la) (1/n - ψ)));
//  - the flux is GC where the exit ratio lies at or below ETA_CRIT, else G2.
void SolvesAtThePackagesInlet(double t, double p, double eta, const char* trueComps = "No") {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  const relief_test::PackageInlet::State s = mixture.state(z, t, p);
  std::unique_ptr<zek::Flowsheet> sheet;
  const zek::SolveResult r = relief_test::SolveFromTypeStarts(
      sheet, "PSV_HFF", kMixture,
      {{"VALIDPHASES", KRValue("Vapor-Liquid")}, {"TRUECOMPS", KRValue(trueComps)}},
      {{"T", t}, {"P", p}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5},
       {"X(\"BENZENE\")", s.x[0]}, {"X(\"TOLUENE\")", s.x[1]},
       {"Y(\"BENZENE\")", s.y[0]}, {"Y(\"TOLUENE\")", s.y[1]},
       {"VF", s.vf}, {"LF", 1 - s.vf}, {"S_IN", s.s}, {"SV0", s.sv}, {"SL0", s.sl},
       {"MWV", s.mwv}, {"MWL", s.mwl}, {"MW", s.mw}, {"RHOV", s.rhov}, {"RHOL", s.rhol},
       {"ETA_A", eta}});
  ASSERT_TRUE(r.ok) << r.message;
  auto value = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
  const double k = mixture.pkg.VapourCp(t, s.y).v / mixture.pkg.VapourCv(t, s.y).v;
  const double x0 = s.vf * s.mwv / s.mw, vl = 1 / (s.rhol * s.mwl), vv = 1 / (s.rhov * s.mwv);
  const double v2 = (1 - x0) * vl + x0 * vv * std::pow(eta, -1 / k);
  const double g2 = std::sqrt(2 * p * 1e5 *
                              ((1 - x0) * vl * (1 - eta) +
                               x0 * vv * k / (k - 1) * (1 - std::pow(eta, (k - 1) / k)))) /
                    v2;
  EXPECT_NEAR(value("K"), k, 1e-9 * k);
  EXPECT_NEAR(value("G2"), g2, 1e-7 * g2);
  // The throat as the package gives it.
  const double etaCrit = value("ETA_CRIT"), pa = etaCrit * p;
  const std::string flash = std::string(trueComps) == "Yes" ? "ENTR_EA2(1)." : "ENTR_A2(1).";
  EXPECT_NEAR(relief_test::ValueOf(*sheet, flash + "P"), pa, 1e-9 * p);
  EXPECT_NEAR(value("PA"), pa, 1e-9 * p);
  const relief_test::PackageInlet::State a = mixture.state(z, value("TA"), pa);
  EXPECT_NEAR(a.s, s.s, 1e-7 * std::fabs(s.s));
  // A throat beyond the dew point (the inlets nearly all vapour) holds an
  // incipient liquid, which the flash composes otherwise than the
  // package's split: its volume, a few parts in 1e3 of the vapour's, is
  // then the method's.
  const ferrant::Split split = mixture.pkg.RachfordRice(value("TA"), pa, z);
  const double vva = 1 / (a.rhov * a.mwv), xa = a.vf * a.mwv / a.mw;
  const double vla = split.twoPhase ? 1 / (a.rhol * a.mwl) : value("V_LA");
  EXPECT_NEAR(value("V_VA"), vva, 1e-6 * vva);
  EXPECT_NEAR(value("V_LA"), vla, 1e-6 * vla);
  EXPECT_NEAR(value("XA"), xa, 1e-7);
  if (x0 < 1e-6) {
    // A liquid in frozen flow does not flash and does not choke: the
    // incompressible flux sqrt(2 rho (p0 - p_exit)) to every exit,
    // sub-critical, above the method's critical ratio or below it.
    const double g = relief_test::IncompressibleFluxToRatio(p * 1e5, vl, eta);
    EXPECT_NEAR(value("FLUX"), g, 1e-7 * g);
    EXPECT_EQ(value("CRITICAL_FLOW"), 0.0);
    return;
  }
  // The critical ratio and flux from that throat.
  const double cpv = mixture.pkg.VapourCp(t, s.y).v * s.mwv;
  const double cl = (1 - xa) * mixture.pkg.LiquidCp(t, s.x).v / s.mwl / cpv;
  const double n = (cl + xa) / (cl + xa / k), ds0 = s.sv * s.mwv - s.sl * s.mwl;
  const double psi = 1 / n - cpv * (1 / n - 1 / k) * (1e-5 + ds0) / (1e-5 + ds0 * ds0);
  const double e0 = x0 * vv / (x0 * vv + (1 - x0) * vl), va = vv * std::pow(etaCrit, -1 / k);
  const double ea = x0 * va / (x0 * va + (1 - x0) * vla);
  const double left = std::pow(etaCrit, (k - 1) / k) * (1 / (2 * psi * ea * ea) + k / (k - 1));
  const double right = (1 - e0) / (e0 + 1e-5) * (1 - etaCrit) + k / (k - 1);
  EXPECT_NEAR(left, right, 1e-6 * right);
  const double gc = std::sqrt(pa * 1e5 / (x0 * (vva / n - (vva - vla) * (1 / n - psi))));
  EXPECT_NEAR(value("GC"), gc, 1e-6 * gc);
  const bool critical = etaCrit >= eta;
  EXPECT_EQ(value("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
  EXPECT_NEAR(value("FLUX"), critical ? gc : g2, 1e-6 * std::max(gc, g2));
}

}  // namespace

// A benzene-toluene inlet a fifth, half and four fifths vapour at 1.15 and
// 4 bar into exit ratios of a tenth, 0.6, 0.75 and 0.97.  The critical
// ratios here are 0.585 to 0.592, so the exits of 0.6 lie just above them.
TEST(PsvHffFromItsStarts, SolvesAcrossTheInletTable) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  for (double p : {1.15, 4.0})
    for (double vf : {0.2, 0.5, 0.8})
      for (double eta : {0.1, 0.6, 0.75, 0.97}) {
        const double t = mixture.temperatureAt({0.5, 0.5}, p, vf);
        SCOPED_TRACE(testing::Message() << t << " C, " << p << " bar, vapour " << vf
                                        << ", exit ratio " << eta);
        SolvesAtThePackagesInlet(t, p, eta);
      }
}

// Inlets of little vapour (0.1 to 2 % of the moles) and nearly all vapour
// at 1.15, 4 and 10 bar (Leung's omega of the package's inlets from 1.1 at
// 99 % vapour to 25 at 0.1 % and 1.15 bar), into exit ratios from 0.05 to
// 0.97: critical ratios from 0.21 (0.1 % vapour at 10 bar) to 0.59, so
// every inlet has critical and sub-critical exits.
// Both throat flashes the inlet's starts serve: the two-phase one and,
// with TRUECOMPS "Yes" (a chemistry that generates nothing), the
// electrolyte one.
TEST(PsvHffFromItsStarts, SolvesAtLittleVapourAcrossTheExits) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  for (const char* trueComps : {"No", "Yes"})
    for (double p : {1.15, 4.0, 10.0})
      for (double vf : {0.001, 0.002, 0.005, 0.01, 0.02, 0.99})
        for (double eta : {0.05, 0.1, 0.3, 0.5, 0.6, 0.75, 0.97}) {
          const double t = mixture.temperatureAt({0.5, 0.5}, p, vf);
          SCOPED_TRACE(testing::Message() << "TRUECOMPS " << trueComps << ", " << t << " C, " << p
                                          << " bar, vapour " << vf << ", exit ratio " << eta);
          SolvesAtThePackagesInlet(t, p, eta, trueComps);
        }
}



// Liquid inlets, subcooled and saturated: benzene-toluene at 60, 100 and
// 150 C fed at its bubble pressure p_s over η_s = p_s / p0 of 0.2 to 1
// (Leung's omega of the saturated liquid about 30), into exit ratios from
// 0.05 to 0.97.  Frozen flow never flashes the liquid; the method's
// critical-ratio relation has no root above its floor 1e-8 without
// vapour, and takes a trace of it (a millionth of the mass) instead, so
// that its critical ratio lies between 0.02 and 0.25 (60 C near its
// bubble pressure of half a bar) here.  The exits of 0.05 and 0.1 lie
// below that ratio for most inlets: still the liquid's flux, not choked.
TEST(PsvHffFromItsStarts, SolvesAtLiquidInlets) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  for (double t : {60.0, 100.0, 150.0})
    for (double etaSat : {0.2, 0.5, 0.9, 0.99, 1.0})
      for (double eta : {0.05, 0.1, 0.3, 0.6, 0.97}) {
        const std::vector<ferrant::Deriv> k = mixture.pkg.KValues(t, 1.0, z);
        const double bubble = z[0] * k[0].v + z[1] * k[1].v;  // bar, at p = 1 bar
        SCOPED_TRACE(testing::Message() << t << " C, eta_s " << etaSat << ", exit ratio " << eta);
        SolvesAtThePackagesInlet(t, bubble / etaSat, eta);
      }
}


// High-pressure inlets: benzene-toluene at 20 and 35 bar a thousandth and
// a hundredth vapour, and 5 and 30 K below its bubble point, into exit
// ratios from 0.05 to 0.97.  From a throat at the inlet (the critical
// ratio 1) the two-phase inlets took the ratio to that bound, where the
// throat flash held an all-liquid throat and N grew without bound; their
// critical ratios lie near 0.17 (20 bar, a thousandth).
TEST(PsvHffFromItsStarts, SolvesAtHighPressures) {
  const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const std::vector<double> z = {0.5, 0.5};
  struct Inlet {
    double vf, subcooling;  // vapour mole fraction, or K below the bubble point
  } inlets[] = {{0.001, 0.0}, {0.01, 0.0}, {0.0, 5.0}, {0.0, 30.0}};
  for (double p : {20.0, 35.0})
    for (const Inlet& in : inlets)
      for (double eta : {0.05, 0.1, 0.2, 0.5, 0.9, 0.97}) {
        const double t = in.subcooling > 0.0
                             ? mixture.temperatureAt(z, p, 1e-12) - in.subcooling
                             : mixture.temperatureAt(z, p, in.vf);
        SCOPED_TRACE(testing::Message() << t << " C, " << p << " bar, vapour " << in.vf
                                        << ", exit ratio " << eta);
        SolvesAtThePackagesInlet(t, p, eta);
      }
}
