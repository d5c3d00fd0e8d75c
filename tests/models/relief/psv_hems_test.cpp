// The Simpson HEM relief method alone: conformance in each flash case and
// option layout, its fit held as a plain member, on both sides of the
// routine's critical-flow decision; the layouts the host receives, the
// registration around FIT_SPECVOL, "ZQ_Eqn37" and the procedure statement
// as the host receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "models/relief/psv_hems.h"
#include "tests/conformance/conformance.h"
#include "tests/support/model_sheet.h"
#include "tests/models/relief/psv_hems_points.h"
#include "tests/models/relief/psv_volume_fit_points.h"
#include "tests/models/relief/relief_test_support.h"

namespace {

const char* const kMixture = "BENZENE\"TOLUENE\"";
using Values = relief_test::Inputs;
using relief_test::Options;
using relief_test::With;
using psv_hems_test::HemsPoint;
using psv_hems_test::kCritical;
using psv_hems_test::kSubcritical;

Options Layout(const char* phases, const char* trueComps, const char* polymer) {
  return {{"VALIDPHASES", KRValue(phases)},
          {"TRUECOMPS", KRValue(trueComps)},
          {"POLYMERPROP", KRValue(polymer)}};
}

constexpr auto Prepare = relief_test::SegmentsAndChemistry<ZQ_PSV_HEMS>;

}  // namespace

#define PSV_HEMS_CASE(NAME, OPTIONS, VALUES)                                              \
  VR_CONFORMANCE(PSV_HEMS_##NAME, {.type = "PSV_HEMS",                                    \
                                   .components = kMixture,                                \
                                   .options = OPTIONS,                                    \
                                   .values = VALUES,                                      \
                                   .prepare = Prepare})
// R6-1: both sides of the routine's critical decision.
PSV_HEMS_CASE(vl_crit, Layout("Vapor-Liquid", "No", "No"), HemsPoint(kCritical));
PSV_HEMS_CASE(vl_sub, Layout("Vapor-Liquid", "No", "No"), HemsPoint(kSubcritical));
// R6-2: true components; R6-3, R6-4: three phases (with "Yes" not square
// in a holder: counts and conformance).
PSV_HEMS_CASE(vl_true, Layout("Vapor-Liquid", "Yes", "No"), HemsPoint(kCritical));
PSV_HEMS_CASE(vll, Layout("Vapor-Liquid-Liquid", "No", "No"), HemsPoint(kCritical, true));
PSV_HEMS_CASE(vll_true, Layout("Vapor-Liquid-Liquid", "Yes", "No"), HemsPoint(kSubcritical, true));
// R6-5: the polymer through the fit and the flash; R6-6 the electrolyte
// flash under the polymer option; R6-7 no flash.
PSV_HEMS_CASE(vl_polymer, Layout("Vapor-Liquid", "No", "Yes"), HemsPoint(kCritical));
PSV_HEMS_CASE(vll_polymer, Layout("Vapor-Liquid-Liquid", "No", "Yes"), HemsPoint(kCritical, true));
PSV_HEMS_CASE(vl_true_polymer, Layout("Vapor-Liquid", "Yes", "Yes"), HemsPoint(kCritical));
PSV_HEMS_CASE(vapour_only, Layout("Vapor-Only", "No", "No"), HemsPoint(kCritical));

namespace {

using PsvHemsTest = relief_test::FlashMethodAlone<ZQ_PSV_HEMS>;

// Which flash each layout creates, the method's own equations (the
// procedure's three apart), its registered non-zeros (the procedure's
// entries not) and the fit's flashes beside: under "Vapor-Liquid", "No",
// "No" 19 + 2n equations of which 3 are the procedure's, and 34 + 4n
// entries of the method's own.
TEST_F(PsvHemsTest, TheOptionsLayOutTheFlashAndTheBlocks) {
  const int n = 2, s = 2;  // components, segments
  struct Case {
    Options options;
    int flash2, eflash, flash3;
    int equations, nonZeros;
  } cases[] = {
      {Layout("Vapor-Liquid", "No", "No"), 1, 0, 0, 16 + 2 * n, 34 + 4 * n},
      {Layout("Vapor-Liquid", "Yes", "No"), 0, 1, 0, 17 + 3 * n, 36 + 6 * n},
      {Layout("vapor-liquid-liquid", "No", "No"), 0, 0, 1, 17 + 2 * n, 36 + 4 * n},
      {Layout("Vapor-Liquid-Liquid", "Yes", "No"), 0, 0, 1, 18 + 2 * n, 38 + 4 * n},
      {Layout("Vapor-Only", "No", "No"), 0, 0, 0, 10 + n, 22 + 2 * n},
      {Layout("Vapor-Liquid", "No", "Yes"), 1, 0, 0, 16 + 2 * n + 2 * (2 + s),
       34 + 4 * n + 4 * (2 + s)},
      {Layout("Vapor-Liquid-Liquid", "No", "Yes"), 0, 0, 1, 17 + 2 * n + 2 * (2 + s),
       36 + 4 * n + 4 * (2 + s)},
      {Layout("Vapor-Liquid", "Yes", "Yes"), 0, 1, 0, 17 + 3 * n + (2 + s),
       36 + 6 * n + 2 * (2 + s)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0].second.Text() + " " + c.options[1].second.Text() + " " +
                 c.options[2].second.Text());
    zek::Flowsheet other;
    other.ComponentList("Default").SetComponents(kMixture);
    auto* m = static_cast<ZQ_PSV_HEMS*>(other.AddModel("PSV_HEMS", "M"));
    ASSERT_NE(m, nullptr) << other.Error();
    for (const auto& [name, value] : c.options)
      ASSERT_TRUE(other.SetValue("M." + name, value)) << other.Error();
    Prepare(other, *m, false);
    ASSERT_TRUE(other.Build().ok);
    EXPECT_EQ((*m->ENTR_A2).ElementCount(), c.flash2);
    EXPECT_EQ((*m->ENTR_EA2).ElementCount(), c.eflash);
    EXPECT_EQ((*m->ENTR_A3).ElementCount(), c.flash3);
    // The fit's point flashes follow the options handed down.
    EXPECT_EQ((*m->FIT_SPECVOL.ENTR_2P1).ElementCount(), c.flash2);
    EXPECT_EQ((*m->FIT_SPECVOL.ENTR_2EP2).ElementCount(), c.eflash);
    EXPECT_EQ((*m->FIT_SPECVOL.ENTR_3P3).ElementCount(), c.flash3);
    zek::PreparedObject prep;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(*m, prep, error)) << error;
    const auto& rec = m->EquationRecord();
    int equations = 0, nonZeros = 0;
    for (const auto& e : rec.equations) {
      const int k = e.group - m->m_firstGroup;
      if (k < 1 || k > 32) continue;
      ++equations, nonZeros += e.nonZeroCount;
    }
    // One statement, three equations (one per output).
    ASSERT_EQ(rec.procCalls.size(), 1u);
    EXPECT_EQ(rec.procCalls[0].eqnId, ZQ_PSV_HEMS::kSimpsonCall);
    EXPECT_EQ(rec.procCalls[0].equationCount, 3);
    nonZeros -= rec.procCalls[0].nonZeroCount;
    equations -= rec.procCalls[0].equationCount;
    for (const char* name : {"simp_int_call[1]", "simp_int_call[2]", "simp_int_call[3]"})
      EXPECT_GE(relief_test::Row(*m, name), 0) << name;
    EXPECT_EQ(equations, c.equations);
    EXPECT_EQ(nonZeros, c.nonZeros);
  }
}

// FIT_SPECVOL registered as one member after the flash arrays; the
// vena contracta quality's tree and its entries at the worked point.
TEST_F(PsvHemsTest, TheFitMemberAndTheQuality) {
  std::vector<std::string> names;
  for (ZQ_Type* t : model().Properties()) names.push_back(t->Name());
  auto at = std::find(names.begin(), names.end(), "ZIN");
  ASSERT_NE(at, names.end());
  EXPECT_EQ(std::vector<std::string>(at, names.end()),
            (std::vector<std::string>{"ZIN", "ZQ_ENTR_A2_SET1", "ENTR_A2", "ZQ_ENTR_EA2_SET1",
                                      "ENTR_EA2", "ZQ_ENTR_A3_SET1", "ENTR_A3", "FIT_SPECVOL",
                                      "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"}));
  EXPECT_EQ(names.end() - std::find(names.begin(), names.end(), "EPS"), 58);
  EXPECT_EQ(fs.Find("M.FIT_SPECVOL.SIM_ALPHA"), static_cast<ZQ_Type*>(&model().FIT_SPECVOL.SIM_ALPHA));
  build(Layout("Vapor-Liquid", "No", "No"));
  expectTree("ZQ_Eqn37", "[20] X0A [22] [21] VFA MWVA MW", {});
  load({{"X0A", 4.5}, {"VFA", 0.5}, {"MWVA", 18.0}, {"MW", 2.0}});
  const int r = row("ZQ_Eqn37");
  EXPECT_EQ(residuals()[r], 0.0);
  EXPECT_EQ(relief_test::RowEntries(model(), jacobian(), r),
            (std::vector<double>{1.0, -9.0, -0.25, 2.25}));
}

// The routine decides the regime at the conformance points: critical far
// below the critical pressure, sub-critical just below P1 (the residual of
// CRITICAL_FLOW = 0.5 against the routine's flag).
TEST_F(PsvHemsTest, TheConformancePointsLieOnEitherSideOfTheCriticalDecision) {
  build(Layout("Vapor-Liquid", "No", "No"));
  prepare();
  const int flag = row("simp_int_call[3]");
  ASSERT_GE(flag, 0);
  load(HemsPoint(kCritical));
  EXPECT_EQ(residuals()[flag], 0.5 - 1.0);
  load(HemsPoint(kSubcritical));
  EXPECT_EQ(residuals()[flag], 0.5 - 0.0);
}

}  // namespace

namespace {

// Without a vena contracta flash ("Vapor-Only") VFA, MWVA and X0A have
// "ZQ_Eqn37" alone between them: the system is not square.
TEST(PsvHemsAlone, WithoutAFlashTheSystemIsNotSquare) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents(kMixture);
  ASSERT_NE(fs.AddModel("PSV_HEMS", "M"), nullptr) << fs.Error();
  ASSERT_TRUE(fs.SetValue("M.VALIDPHASES", KRValue("Vapor-Only"))) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  ASSERT_NO_FATAL_FAILURE(relief_test::FixInputs(
      fs, {{"P", 5.0}, {"POUT", 2.0}, {"S_IN", -0.1}, {"Z(\"BENZENE\")", 0.5},
           {"Z(\"TOLUENE\")", 0.5}, {"MW", 80.0}, {"VFACTOR", 0.0}, {"INTEGRATION_POINTS", 40.0}}));
  const zek::SolveResult r = zek::SolveSteadyState(fs, {.maxPerturbations = 0});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("not square"), std::string::npos) << r.message;
}

}  // namespace

// A user's first solve of the method alone, its inputs fixed (P, POUT, Z,
// S_IN, MW, the phase factors and INTEGRATION_POINTS):
//  - superheated argon at 27 °C and 1.5 to 50 bar (the phase factors of
//    the package's vapour), from the types' starts alone, exits on both sides
//    of the critical ratio (0.487 for k = 5/3): the fit is exact for an ideal
//    gas of constant Cp, so FLUX is the isentropic nozzle's (its inlet
//    density from the property package), critical at the critical ratio,
//    else at the exit, and the vena contracta flash sits on the isentrope
//    T / T0 = η^((k - 1) / k);
//  - an equimolar benzene-toluene inlet at 1.15 and 4 bar, a liquid 10 K
//    below its bubble point, at it, or 0.2 % to four fifths vapour (fitted
//    SIM_ALPHA 45 down to 1.1), critical and sub-critical exits, with the
//    inlet temperature as the fit's T1 guess (the method has no
//    temperature of its own to start its flashes from, and 25 °C lies 70
//    to 130 K below these isentropes): FLUX and PVC are the largest flux
//    of the test's own integration of the curve through the package's own
//    isentrope (and of the solved fit), the vena contracta flash at PVC
//    and the inlet entropy.
// Before the method handed its fit the ideal package's isentrope, a
// liquid at 3 bar, saturated or 5 K subcooled, into 0.75 and 99 % vapour
// at 35 and 50 bar into 0.75 did not solve.
// Before the fit's and the vena contracta's flashes started their phases
// at the feed's composition (the flashes' own halves gave one component
// half a mole fraction), argon at 3, 8, 35 and 50 bar into 0.97 did not
// solve.
// Before the method passed its inputs' starts to the fit and to the vena
// contracta flash, 3 of the 29 points then in the table solved; before
// those flashes started their phases from the inlet entropy, 4 of the 58
// points the table ran then did not (a subcooled, a saturated, a 0.2 %
// and a half vapour inlet at 4 bar into 0.9).  The saturated liquid at
// 1.15 bar into 0.9 solves since the steady solver steps across a
// run-time condition it would stop on the edge of: its P_T0 is P, so
// P1 = min(P, P_T0) sits on its condition's edge, where the line search
// stalled it.  The liquid 10 K subcooled at 1.15 bar into a tenth solves
// since the steady solver's convergence test takes a clipped vapour
// fraction on its bound as found beside a wide fraction within noise of
// it: its throat is at P1, its bubble point, where the fit's first point
// flash and the vena contracta flash have their wide fractions on the
// clip's corner; they stepped about it by 1e-16, the residuals at
// rounding, and the test, judging the clip's row by its terms' values
// there, refused every step.
namespace {

const double kCp = 20.786, kR = 8.31446261815324;

void ExpectArgonNozzle(double p, double eta) {
  SCOPED_TRACE(testing::Message() << "argon " << p << " bar, exit ratio " << eta);
  static const relief_test::PackageInlet argon({"ARGON"});
  const double k = kCp / (kCp - kR), mw = 39.948;
  const relief_test::PackageInlet::State inlet = argon.state({1.0}, 27.0, p);
  std::unique_ptr<zek::Flowsheet> sheet;
  const zek::SolveResult res = relief_test::SolveFromTypeStarts(
      sheet, "PSV_HEMS", "ARGON\"", {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
      {{"P", p}, {"POUT", eta * p}, {"Z(\"ARGON\")", 1.0}, {"S_IN", inlet.s}, {"MW", mw},
       {"VFACTOR", psv_volume_fit_test::SuperheatedVapourFactor("ARGON", 27.0, p)},
       {"LFACTOR", 0.0}, {"INTEGRATION_POINTS", 40.0}});
  ASSERT_TRUE(res.ok) << res.message;
  auto hems = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
  const bool critical = eta < relief_test::CriticalPressureRatio(k);
  const double rho0 = inlet.rhov * mw, p0 = p * 1e5;
  const double g = critical ? relief_test::CriticalMassFlux(k, p0, rho0)
                            : relief_test::NozzleMassFlux(k, p0, rho0, eta);
  EXPECT_EQ(hems("CRITICAL_FLOW"), critical ? 1.0 : 0.0);
  EXPECT_NEAR(hems("FLUX"), g, 1e-5 * g);
  const double throat = critical ? relief_test::CriticalPressureRatio(k) : eta;
  EXPECT_NEAR(hems("PVC"), p * throat, 1e-5 * p);
  EXPECT_NEAR(hems("TA") + 273.15,
              (27.0 + 273.15) * relief_test::IsentropicTemperatureRatio(k, hems("PVC") / p),
              1e-4);
}

void ExpectLargestFlux(double p, double vf, double subcooling, double eta) {
  SCOPED_TRACE(testing::Message() << "benzene-toluene " << p << " bar, " << vf << " vapour, "
                                  << subcooling << " K subcooled, exit ratio " << eta);
  static const relief_test::PackageInlet mixture({"BENZENE", "TOLUENE"});
  const psv_volume_fit_test::MixtureInlet in =
      psv_volume_fit_test::MixtureInletAt(p, vf, subcooling);
  const double mw = 85.13;
  std::unique_ptr<zek::Flowsheet> sheet;
  const zek::SolveResult res = relief_test::SolveFromTypeStarts(
      sheet, "PSV_HEMS", kMixture, {{"VALIDPHASES", KRValue("Vapor-Liquid")}},
      {{"P", p}, {"POUT", eta * p}, {"Z(\"BENZENE\")", 0.5}, {"Z(\"TOLUENE\")", 0.5},
       {"S_IN", mixture.entropy(in.z, in.t, p)}, {"MW", mw}, {"VFACTOR", in.vFactor},
       {"LFACTOR", 0.0}, {"INTEGRATION_POINTS", 40.0}},
      {{"FIT_SPECVOL.T1", in.t}});
  ASSERT_TRUE(res.ok) << res.message;
  auto hems = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
  const relief_test::HemThroat best = relief_test::HemMaximum(
      p, hems("P1"), hems("V_A"), hems("SIM_ALPHA"), hems("SIM_BETA"), eta * p);
  EXPECT_NEAR(hems("FLUX"), best.flux, 1e-5 * best.flux);
  EXPECT_NEAR(hems("PVC"), best.pressure, 1e-3 * best.pressure);
  // The fit the flux was integrated over is the curve through the
  // package's own isentrope.
  const psv_volume_fit_test::IsentropeFit curve =
      psv_volume_fit_test::FitOfIsentrope(in, p, eta * p);
  EXPECT_NEAR(hems("P1"), curve.points.p1, 1e-9 * p);
  EXPECT_NEAR(hems("V_A"), curve.v[0] / mw, 1e-8 * hems("V_A"));
  EXPECT_NEAR(hems("SIM_ALPHA"), curve.alpha, 1e-5 * curve.alpha);
  EXPECT_NEAR(hems("SIM_BETA"), curve.beta, 1e-5 * curve.beta);
  EXPECT_NEAR(hems("ENTR_A2(1).P"), hems("PVC"), 1e-12);
  EXPECT_NEAR(hems("ENTR_A2(1).S"), hems("S_IN"), 1e-9 * std::abs(hems("S_IN")));
}

TEST(PsvHemsFromItsStarts, SolvesAcrossTheInletTable) {
  for (double p : {1.5, 2.0, 3.0, 5.0, 8.0, 20.0, 35.0, 50.0})
    for (double eta : {0.1, 0.3, 0.6, 0.9, 0.97}) ExpectArgonNozzle(p, eta);
  for (double p : {1.15, 4.0})
    for (double eta : {0.1, 0.6, 0.9}) {
      ExpectLargestFlux(p, 0.0, 10.0, eta);
      for (double vf : {0.0, 0.002, 0.01, 0.02, 0.2, 0.5, 0.8}) ExpectLargestFlux(p, vf, 0.0, eta);
    }
  // p, vapour fraction, subcooling, exit ratio: the fit started from its
  // holder's phase factors and T1 guess, its flashes' own half vapour
  // (see models/relief/README.md).
  const std::tuple<double, double, double, double> started[] = {
      {3.0, 0.0, 0.0, 0.75}, {3.0, 0.0, 5.0, 0.75}, {35.0, 0.99, 0.0, 0.75},
      {50.0, 0.99, 0.0, 0.75}};
  for (const auto& [p, vf, subcooling, eta] : started) ExpectLargestFlux(p, vf, subcooling, eta);
}

// The same through the three-phase flashes: the water-benzene-toluene
// inlet of three phases (ThreePhaseInlet) into a tenth, 0.6 and 0.97 of
// it, from the types' starts alone.  FLUX and PVC are the largest flux of
// the test's own integration of the solved fit, the vena contracta's
// temperature the three-phase flash's alone on the inlet's isentrope at
// PVC.  While the walk handed the fit its two liquid factors only for one
// liquid (its P_T0 and points then had no start), into a tenth and 0.97
// the solve ran out of iterations and into 0.6 took 31; each now takes at
// most one.
TEST(PsvHemsFromItsStarts, SolvesAThreePhaseInletAcrossExits) {
  psv_volume_fit_test::ThreePhaseInlet three;
  ASSERT_TRUE(three.in.result.ok) << three.in.result.message;
  const double p = three.p;
  for (double eta : {0.1, 0.6, 0.97}) {
    SCOPED_TRACE(testing::Message() << "exit ratio " << eta);
    std::unique_ptr<zek::Flowsheet> sheet;
    const zek::SolveResult r = relief_test::SolveFromTypeStarts(
        sheet, "PSV_HEMS", psv_volume_fit_test::kWaterAromatics,
        {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}, three.inputs(eta));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LE(r.newton.iterations, 2);
    auto hems = [&](const char* name) { return relief_test::ValueOf(*sheet, name); };
    const relief_test::HemThroat best = relief_test::HemMaximum(
        p, hems("P1"), hems("V_A"), hems("SIM_ALPHA"), hems("SIM_BETA"), eta * p);
    EXPECT_NEAR(hems("FLUX"), best.flux, 1e-5 * best.flux);
    EXPECT_NEAR(hems("PVC"), best.pressure, 1e-3 * best.pressure);
    psv_volume_fit_test::Flash3Alone throat =
        three.throatAt(hems("PVC"), {{"T", hems("TA")}, {"VF", hems("VFA")}});
    ASSERT_TRUE(throat.result.ok) << throat.result.message;
    EXPECT_NEAR(hems("TA"), throat("T"), 1e-6);
  }
}

}  // namespace
