// The petroleum-column stage solved and checked by hand: a middle stage at
// steady state (the adiabatic flash of its feed and the vapour from below,
// the orifice flow, the weir level), and the last stage integrated as a
// closed vessel.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "models/petroleum/stagezor/stagezor.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/flood_test_support.h"
#include "tests/support/free_water_start.h"
#include "tests/support/outlet_switch_run.h"
#include "tests/support/tray_test_support.h"
#include "tests/support/raoult_split.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/message_log.h"

namespace {

using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
std::string Feed(const char* member) { return std::string("FON.CONNECTION(\"f1\").") + member; }

class MiddleSheet : public property_test::Sheet {
 public:
  MiddleSheet() : Sheet("M.") {}
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};

  // Stage 2 of 3 with the feed f1 on FON (taken whole into the balances:
  // ONS empty) and the vapour from below through the orifice.  What it
  // fixes beyond the stage's defaults: the feed's flow, composition and
  // enthalpy; IN_LIQ at zero flow; the vapour inlet's state and pressure,
  // RHOVIN; P; the tray's geometry (STAGEAREA, L_WEIR; V, DIAM, HT and C0
  // are fixed by default).  `stubs` adds connections (draws, relief) whose
  // flows the caller fixes.
  void MiddleStage(const std::vector<std::pair<std::string, std::string>>& stubs = {},
                   const std::vector<std::pair<std::string, KRValue>>& options = {}) {
    ASSERT_NO_FATAL_FAILURE(Add("STAGEZOR", "M", kBT));
    ASSERT_TRUE(fs.ConnectStub("M.FON", "f1")) << fs.Error();
    for (const auto& [port, name] : stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Set("STAGENUMBER", KRValue(2)));
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
    h1 = pkg.LiquidEnthalpy(95.0, std::vector<double>{0.5, 0.5}).v;
    hv = pkg.VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v;
    ASSERT_NO_FATAL_FAILURE(Fix(Feed("F"), 100.0));
    ASSERT_NO_FATAL_FAILURE(Fix(Feed("H"), h1));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed("Z"), c), 0.5));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.F", 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.H", 0.0));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_LIQ.Z", c), 0.5));
    ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_VAP.Z", "BENZENE"), 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_VAP.Z", "TOLUENE"), 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.H", hv));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.P", 1.01325 + 0.01));
    ASSERT_NO_FATAL_FAILURE(Fix("RHOVIN", 0.04));
    ASSERT_NO_FATAL_FAILURE(Fix("C0", 1e-6));
    ASSERT_NO_FATAL_FAILURE(Fix("P", 1.01325));
    ASSERT_NO_FATAL_FAILURE(Fix("COF_WEEP_RATE", 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("STAGEAREA", 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("L_WEIR", 1.2));
    ASSERT_NO_FATAL_FAILURE(Fix("V", 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("DIAM", 1.2));
    ASSERT_NO_FATAL_FAILURE(Fix("HT", 0.6));
    // A start near the answer.
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"T", 96.0}, {"VF", 0.4}, {"LF", 0.6}, {"IN_VAP.F", 20.0}, {"FL_OUT", 70.0},
             {"OUT_LIQ.F", 70.0}, {"FV_OUT", 50.0}, {"OUT_VAP.F", 50.0}, {"LEVEL", 0.06},
             {"QL_OUT", 8.0}, {"RHOL", 9.0}, {"RHOV", 0.033}, {"M", 1.0}, {"ML", 0.5}, {"MV", 0.03},
             {"VL", 0.06}, {"VV", 0.94}, {"RATIO_FV_INX", 2e7}, {"RATIO_FV_IN", 1.0},
             {"P_DIFF", 0.01}, {"P_DIFFV", 0.01}, {"P_DIFFVP", 0.01}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  // A start of the vapour the hydraulics see, near the vapour from below.
  void StartHydraulicVapour() {
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"FV_HYT", 20.0}, {"TV_HYT", 110.0}, {"PV_HYT", 1.02}, {"RHOVHYT", 0.04}, {"MWVHYT", 90.0}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  double h1 = 0.0, hv = 0.0;
};

class StagezorSolve : public ::testing::Test, public MiddleSheet {};

TEST_F(StagezorSolve, MiddleStageIsTheAdiabaticFlashOfItsInlets) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage());
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // The orifice: P_DIFFVP RHOVIN = C0 F (F + EPS) with the drop 0.01 bar.
  const double eps = 1e-5;
  const double fv = (-eps + std::sqrt(eps * eps + 4 * 0.01 * 0.04 / 1e-6)) / 2;
  EXPECT_NEAR(Get("IN_VAP.F"), fv, 1e-10 * fv);
  // The flash of f1 and the vapour at P and the solved T, by Raoult.
  const double total = 100.0 + fv;
  const std::vector<double> z = {50.0 / total, (50.0 + fv) / total};
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, z, Get("T"), 1.01325);
  ASSERT_GT(s.vf, 0.02);
  ASSERT_LT(s.vf, 0.98);
  // The split of the flows (VF is the holdup's, which the level decides).
  EXPECT_NEAR(Get("OUT_VAP.F") / total, s.vf, 1e-8);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(Get(Of("X", kNames[i])), s.x[i], 1e-8) << kNames[i];
    EXPECT_NEAR(Get(Of("Y", kNames[i])), s.y[i], 1e-8) << kNames[i];
  }
  // Component and energy balances close.
  const double fl = Get("OUT_LIQ.F"), fvo = Get("OUT_VAP.F");
  EXPECT_NEAR(fl + fvo, total, 1e-10 * total);
  for (size_t i = 0; i < 2; ++i) {
    const double in = total * z[i];
    EXPECT_NEAR(fl * Get(Of("OUT_LIQ.Z", kNames[i])) + fvo * Get(Of("OUT_VAP.Z", kNames[i])), in, 1e-10 * in);
  }
  const double hIn = 100.0 * h1 + fv * hv;
  EXPECT_NEAR(fl * Get("OUT_LIQ.H") + fvo * Get("OUT_VAP.H"), hIn, 1e-10 * std::abs(hIn));
  // The level over the weir, the holdups and the volumes.
  const double ql = Get("FL_OUT") / Get("RHOL");
  EXPECT_NEAR(Get("QL_OUT"), ql, 1e-10 * ql);
  const double level = 0.05 + std::pow(ql / (0.2104 * 1.2), 2.0 / 3.0) / 1000.0;
  EXPECT_NEAR(Get("LEVEL"), level, 1e-10);
  const double m = Get("M");
  EXPECT_NEAR(Get(Of("MC", "BENZENE")) + Get(Of("MC", "TOLUENE")), m, 1e-10 * m);
  EXPECT_NEAR(Get("ML") + Get("MV"), m, 1e-10 * m);
  EXPECT_NEAR(Get("VL") + Get("VV"), 1.0, 1e-12);
  EXPECT_NEAR(Get("VL"), Get("LEVEL") * 1.0, 1e-12);
}

// A two-phase stream from above (a1) on the middle stage: its flash at
// P_RATAB P (1 P) and its enthalpy is the Raoult split at the flash's
// temperature; its liquid joins the stage, its vapour the outlet port,
// whose composition is the mix.
TEST_F(StagezorSolve, StreamFromAboveIsFlashedAndItsVapourJoinsTheOutlet) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({{"FAB", "a1"}}));
  const std::string a = "FAB.CONNECTION(\"a1\").";
  const std::vector<double> za = {0.6, 0.4};
  const double ha = 0.5 * pkg.LiquidEnthalpy(90.0, za).v + 0.5 * pkg.VapourEnthalpy(100.0, za).v;
  ASSERT_NO_FATAL_FAILURE(Fix(a + "F", 30.0));
  ASSERT_NO_FATAL_FAILURE(Fix(a + "H", ha));
  for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(a + "Z", kNames[i]), za[i]));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_ABC(\"a1\")", 90.0}, {"LFAB(\"a1\")", 0.5}, {"VFAB(\"a1\")", 0.5}, {"FL_AB(\"a1\")", 15.0},
           {"FV_AB(\"a1\")", 15.0}, {"OUT_VAP.F", 65.0}, {"P_ABC(\"a1\")", 1.01325}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(Get("P_ABC(\"a1\")"), 1.01325, 1e-12);
  const double t = Get("T_ABC(\"a1\")");
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, za, t, 1.01325);
  ASSERT_GT(s.vf, 0.02);
  ASSERT_LT(s.vf, 0.98);
  EXPECT_NEAR(Get("VFAB(\"a1\")"), s.vf, 1e-8);
  EXPECT_NEAR(Get("LFAB(\"a1\")"), 1.0 - s.vf, 1e-8);
  // The flash holds the stream's enthalpy.
  const double h = (1.0 - s.vf) * pkg.LiquidEnthalpy(t, s.x).v + s.vf * pkg.VapourEnthalpy(t, s.y).v;
  EXPECT_NEAR(h, ha, 1e-8 * std::abs(ha));
  EXPECT_NEAR(Get("FL_AB(\"a1\")"), 30.0 * (1.0 - s.vf), 1e-7);
  const double fvAb = Get("FV_AB(\"a1\")");
  EXPECT_NEAR(fvAb, 30.0 * s.vf, 1e-7);
  // The outlet port: the stage's vapour plus the stream's, and its mix.
  const double out = Get("OUT_VAP.F"), fv = Get("FV_OUT");
  EXPECT_NEAR(out, fv + fvAb, 1e-9 * out);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(out * Get(Of("OUT_VAP.Z", kNames[i])), fv * Get(Of("Y", kNames[i])) + fvAb * s.y[i], 1e-7)
        << kNames[i];
  // The stage's balances close over both inlets.
  const double fl = Get("OUT_LIQ.F"), fin = 100.0 + Get("IN_VAP.F") + 30.0;
  EXPECT_NEAR(fl + out, fin, 1e-9 * fin);
}

// Reverse flow on a simple tray (NHYPASS 0, C1 0): with IN_VAP.P below P
// the orifice sends the stage's vapour down, IN_VAP.F = -(-EPS +
// sqrt(EPS^2 + 4 |DP_RHO|)) / 2 with DP_RHO = P_DIFF RHOV / (C0 REV_COF);
// what leaves downward carries the outlet's state, and the balances close.
TEST_F(StagezorSolve, ReverseFlowThroughTheOrifice) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({}, {{"REVERSEFLOW", KRValue(true)}}));
  ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.P", 1.01325 - 0.01));
  ASSERT_NO_FATAL_FAILURE(Fix("C0", 1e-3));
  // The port's reverse state is the holder's (the stage above); unused
  // while the stage's vapour leaves upward.
  for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of("OUT_VAP.Z_REV", c), 0.5));
  ASSERT_NO_FATAL_FAILURE(Fix("OUT_VAP.H_REV", h1));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_VAP.F", -0.5}, {"P_DIFF", -0.01}, {"P_DIFFV", -0.01}, {"P_DIFFVP", 0.0}, {"DP_RHO", -0.3},
           {"FV_OUT", 20.0}, {"OUT_VAP.F", 20.0}, {"FL_OUT", 80.0}, {"OUT_LIQ.F", 80.0}, {"RATIO_FV_INX", -1.0},
           {"RATIO_FV_IN", 0.0}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double eps = 1e-5;
  const double dp = -0.01 * Get("RHOV") / (1e-3 * Get("REV_COF"));
  EXPECT_NEAR(Get("DP_RHO"), dp, 1e-12);
  const double down = -(-eps + std::sqrt(eps * eps + 4 * std::abs(dp))) / 2;
  EXPECT_NEAR(Get("IN_VAP.F"), down, 1e-10);
  ASSERT_LT(down, -0.1);
  // What goes down is the outlet's vapour, and the balances close.
  const double fl = Get("OUT_LIQ.F"), fv = Get("OUT_VAP.F");
  ASSERT_GT(fv, 0.0);
  EXPECT_NEAR(fl + fv - down, 100.0, 1e-9 * 100.0);
  for (const char* c : kNames) {
    EXPECT_NEAR(Get(Of("IN_VAP.Z_REV", c)), Get(Of("OUT_VAP.Z", c)), 1e-12) << c;
    EXPECT_NEAR(fl * Get(Of("OUT_LIQ.Z", c)) + (fv - down) * Get(Of("OUT_VAP.Z", c)), 50.0, 1e-8) << c;
  }
  EXPECT_NEAR(fl * Get("OUT_LIQ.H") + (fv - down) * Get("OUT_VAP.H"), 100.0 * h1, 1e-9 * std::abs(100.0 * h1));
}

// Without reverse flow the vapour only rises.  The orifice law's root below
// 0 is no answer: from a guess of the wrong sign the solve finds the one
// above (C0 at its default 1, the drop 0.01 bar).  A feed so cold that
// the vapour from below condenses whole, at the stage's given pressure,
// leaves only a vapour that would come down from above: the solve fails,
// naming the outlet's vapour held at 0, where it reported success on
// -30.7 kmol/h.
TEST_F(StagezorSolve, WithoutReverseFlowTheVapourOnlyRises) {
  {
    ASSERT_NO_FATAL_FAILURE(MiddleStage());
    ASSERT_NO_FATAL_FAILURE(Fix("C0", 1.0));
    ASSERT_NO_FATAL_FAILURE(Set("IN_VAP.F", KRValue(-2.0)));
    const zek::SolveResult r = Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double eps = 1e-5, fv = (-eps + std::sqrt(eps * eps + 4 * 0.01 * 0.04 / 1.0)) / 2;
    EXPECT_NEAR(Get("IN_VAP.F"), fv, 1e-10 * fv);
    EXPECT_GT(Get("OUT_VAP.F"), 0.0);
  }
  MiddleSheet cold;
  ASSERT_NO_FATAL_FAILURE(cold.MiddleStage());
  ASSERT_NO_FATAL_FAILURE(cold.Fix(Feed("H"), cold.pkg.LiquidEnthalpy(30.0, std::vector<double>{0.5, 0.5}).v));
  ASSERT_NO_FATAL_FAILURE(cold.Fix("C0", 1.0));
  const zek::SolveResult r = zek::SolveSteadyState(cold.fs);
  ASSERT_FALSE(r.ok) << "OUT_VAP.F = " << cold.Get("OUT_VAP.F");
  EXPECT_NE(r.message.find("M.OUT_VAP.F (lower bound 0)"), std::string::npos) << r.message;
}

// A vapour efficiency of 0.8 on the middle stage with a vapour feed f2
// (ONSVAP): a fifth of the vapour arriving bypasses the equilibrium,
// FV_BYPASS = 0.2 (IN_VAP.F + F2), the vapour leaving is the equilibrium
// vapour (Raoult at T and P) and the bypass mixed, the liquid the
// equilibrium liquid; the balances close.
TEST_F(StagezorSolve, VapourEfficiencyBypassesTheVapourArriving) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({{"FON", "f2"}}, {{"THERMALEFFTYPE", KRValue("Vapor")},
                                                       {"ONSVAP", ZQ_StrSetValue("f2\"")}}));
  const std::string f2 = "FON.CONNECTION(\"f2\").";
  const std::vector<double> z2 = {0.3, 0.7};
  const double h2 = pkg.VapourEnthalpy(120.0, z2).v;
  ASSERT_NO_FATAL_FAILURE(Fix(f2 + "F", 30.0));
  ASSERT_NO_FATAL_FAILURE(Fix(f2 + "H", h2));
  for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(f2 + "Z", kNames[i]), z2[i]));
  ASSERT_NO_FATAL_FAILURE(Fix("EFF_THERMAL_VAP", 0.8));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_EQ", 96.0}, {"TV_OUT", 100.0}, {"VF_EQ", 0.4}, {"LF_EQ", 0.6}, {"FV_OUT_EQ", 60.0},
           {"FV_BYPASS", 10.0}, {"FV_OUT", 70.0}, {"OUT_VAP.F", 70.0}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double fin = Get("IN_VAP.F"), bypass = 0.2 * (fin + 30.0);
  EXPECT_NEAR(Get("FV_BYPASS"), bypass, 1e-10 * bypass);
  const double fvEq = Get("FV_OUT_EQ"), fv = Get("FV_OUT");
  EXPECT_NEAR(fv, fvEq + bypass, 1e-10 * fv);
  EXPECT_NEAR(Get("T_EQ"), Get("T"), 1e-10);
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, {0.5, 0.5}, Get("T"), 1.01325);
  const double eps = 1e-5;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kNames[i]);
    const double yEq = Get(Of("Y_EQ", kNames[i])), k = s.y[i] / s.x[i];
    EXPECT_NEAR(yEq / Get(Of("X_EQ", kNames[i])), k, 1e-8 * k);
    EXPECT_NEAR(Get(Of("X", kNames[i])), Get(Of("X_EQ", kNames[i])), 1e-12);
    const double bypassed = 0.2 * (30.0 * z2[i] + fin * Get(Of("IN_VAP.Z", kNames[i])));
    EXPECT_NEAR(Get(Of("Y", kNames[i])), ((fvEq + eps) * yEq + bypassed) / (fv + eps), 1e-10);
  }
  // Whatever leaves closes the balance of what enters.
  const double total = 100.0 + fin + 30.0, fl = Get("OUT_LIQ.F"), fvo = Get("OUT_VAP.F");
  EXPECT_NEAR(fl + fvo, total, 1e-9 * total);
  for (size_t i = 0; i < 2; ++i) {
    const double in = 50.0 + 30.0 * z2[i] + fin * Get(Of("IN_VAP.Z", kNames[i]));
    EXPECT_NEAR(fl * Get(Of("OUT_LIQ.Z", kNames[i])) + fvo * Get(Of("OUT_VAP.Z", kNames[i])), in, 1e-8 * in);
  }
}

// Murphree efficiency 0.7 on the stage's flash with a vapour feed f2
// (ONSVAP): the hydraulic vapour is the mix of the vapour from below and
// f2, the flash's entering vapour is that mix, and the vapour leaving is
// 0.3 of it with 0.7 of the equilibrium vapour K X (Raoult at T and P).
TEST_F(StagezorSolve, MurphreeEfficiencyMixesTheEnteringVapour) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({{"FON", "f2"}}, {{"EFFTYPE", KRValue("Murphree")},
                                                       {"ONSVAP", ZQ_StrSetValue("f2\"")}}));
  const std::string f2 = "FON.CONNECTION(\"f2\").";
  const std::vector<double> z2 = {0.3, 0.7};
  ASSERT_NO_FATAL_FAILURE(Fix(f2 + "F", 30.0));
  ASSERT_NO_FATAL_FAILURE(Fix(f2 + "H", pkg.VapourEnthalpy(120.0, z2).v));
  for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(f2 + "Z", kNames[i]), z2[i]));
  ASSERT_NO_FATAL_FAILURE(Fix("PFLASH2(1).EFF", 0.7));
  ASSERT_NO_FATAL_FAILURE(StartHydraulicVapour());
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"FV_HYT", 50.0}, {"FV_OUT", 80.0}, {"OUT_VAP.F", 80.0}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double eps = 1e-5, fin = Get("IN_VAP.F"), fhyt = Get("FV_HYT");
  EXPECT_NEAR(fhyt, fin + 30.0, 1e-10 * fhyt);
  const double p = Get("P"), t = Get("T");
  double sum = 0.0;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kNames[i]);
    const double mix = ((fin + eps) * Get(Of("IN_VAP.Z", kNames[i])) + 30.0 * z2[i]) / (fhyt + eps);
    EXPECT_NEAR(Get(Of("Y_HYT", kNames[i])), mix, 1e-10);
    EXPECT_NEAR(Get(Of("PFLASH2(1).YIN", kNames[i])), mix, 1e-12);
    const double k = ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), t) / p;
    const double y = Get(Of("Y", kNames[i]));
    EXPECT_NEAR(y, 0.3 * mix + 0.7 * k * Get(Of("X", kNames[i])), 1e-8);
    sum += y;
  }
  EXPECT_NEAR(sum, 1.0, 1e-10);
}

// A simple tray with flooding: the flooding element gets the stage's
// flows, densities and geometry (the vapour the hydraulics see), and its
// factor is Fair's at the solved values; the downcomer and the backup
// follow from the solved drop, level and liquid flow.
TEST_F(StagezorSolve, SimpleTrayFloodingByFair) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({}, {{"FLOOD_CALC", KRValue("Yes")}}));
  ASSERT_NO_FATAL_FAILURE(StartHydraulicVapour());
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const flood_test::TrayData d = model_sheet::HeldTray(*this, "MWVHYT", "RHOVHYT", "FV_HYT", "FL_OUT");
  EXPECT_NEAR(d.FV_IN, Get("IN_VAP.F"), 1e-10 * d.FV_IN);
  const double fair = flood_test::TrayFlooding(d, true).FLOOD_FAC;
  EXPECT_NEAR(Get("FLOOD_FAC"), fair, 1e-9 * fair);
  const double down = 1.2747e-8 * std::pow(Get("QL_OUT") / Get("DCE_AREA"), 2);
  EXPECT_NEAR(Get("HT_DOWNCOMER"), down, 1e-11 * down);
  const double backup = std::max(0.0, Get("P_DIFF")) / (Get("RHOML") * 9.80665 * Get("UCF8")) + Get("LEVEL") + down;
  EXPECT_NEAR(Get("HT_BACKUP"), backup, 1e-10 * backup);
  EXPECT_NEAR(Get("HT_BACKUP_FRAC"), std::min(1.0, backup / d.HT), 1e-10);
}

// A tray of two panels: their levels keep the ratio of their levels at
// time 0 (LEVELPM0), each panel's crest over its own weir carries its flow
// and the two flows make the tray's; the rating routine's drop, which
// decides the vapour from below, is that vapour's pressure difference (a
// phase factor of 1).
TEST_F(StagezorSolve, TwoPanels) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({}, {{"NHYPASS", KRValue(2)}}));
  ASSERT_NO_FATAL_FAILURE(model_sheet::TwoPanels(*this));
  ASSERT_NO_FATAL_FAILURE(StartHydraulicVapour());
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"FL_HYT", 70.0}, {"VISCL", 0.3}, {"VISCVHYT", 0.01}, {"SURFL", 0.02}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double total = model_sheet::ExpectPanelWeirs(*this);
  EXPECT_NEAR(Get("FL_OUT"), total * Get("RHOL") + Get("FL_WEEP"), 1e-10 * Get("FL_OUT"));
  EXPECT_GT(Get("P_DIFF"), 0.0);
  EXPECT_NEAR(Get("P_DIFF"), Get("IN_VAP.P") - Get("P"), 1e-12);
  EXPECT_NEAR(Get("FV_HYT"), Get("IN_VAP.F"), 1e-10 * Get("FV_HYT"));
}

// A liquid efficiency of 0.8 with the feed f1 taken whole as liquid (in
// neither ONS nor ONSVAP): a fifth of the liquid arriving bypasses the
// equilibrium, FL_BYPASS = 0.2 (IN_LIQ.F + F1), and mixes into the liquid
// leaving; the vapour is the equilibrium vapour.
TEST_F(StagezorSolve, LiquidEfficiencyBypassesTheLiquidArriving) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({}, {{"THERMALEFFTYPE", KRValue("Liquid")}}));
  ASSERT_NO_FATAL_FAILURE(Fix("EFF_THERMAL_LIQ", 0.8));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_EQ", 96.0}, {"TL_OUT", 95.0}, {"VF_EQ", 0.4}, {"LF_EQ", 0.6}, {"FL_OUT_EQ", 50.0},
           {"FL_BYPASS", 20.0}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double bypass = 0.2 * 100.0;
  EXPECT_NEAR(Get("FL_BYPASS"), bypass, 1e-10 * bypass);
  const double flEq = Get("FL_OUT_EQ"), fl = Get("FL_OUT");
  EXPECT_NEAR(fl, flEq + bypass, 1e-10 * fl);
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, {0.5, 0.5}, Get("T_EQ"), 1.01325);
  const double eps = 1e-5;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kNames[i]);
    const double xEq = Get(Of("X_EQ", kNames[i])), k = s.y[i] / s.x[i];
    EXPECT_NEAR(Get(Of("Y_EQ", kNames[i])) / xEq, k, 1e-8 * k);
    EXPECT_NEAR(Get(Of("Y", kNames[i])), Get(Of("Y_EQ", kNames[i])), 1e-12);
    EXPECT_NEAR(Get(Of("X", kNames[i])), ((flEq + eps) * xEq + 0.2 * 100.0 * 0.5) / (fl + eps), 1e-10);
  }
  EXPECT_NEAR((fl + eps) * Get("HL"), (flEq + eps) * Get("HL_EQ") + 0.2 * 100.0 * h1, 1e-10);
  const double total = 100.0 + Get("IN_VAP.F");
  EXPECT_NEAR(Get("OUT_LIQ.F") + Get("OUT_VAP.F"), total, 1e-9 * total);
}

// A liquid draw, a vapour draw and a relief connection on the middle
// stage, their flows given: at a normal level and pressure no overflow,
// the liquid leaving split over the outlet and the draw, the relief
// carrying the stage's vapour.
TEST_F(StagezorSolve, DrawsAndReliefAtANormalLevel) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}, {"RELIEF", "r1"}}));
  ASSERT_NO_FATAL_FAILURE(Fix("LIQDRAW.CONNECTION(\"d1\").F", 5.0));
  ASSERT_NO_FATAL_FAILURE(Fix("VAPDRAW.CONNECTION(\"v1\").F", 3.0));
  ASSERT_NO_FATAL_FAILURE(Fix("RELIEF.CONNECTION(\"r1\").F", 2.0));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const std::string d = "LIQDRAW.CONNECTION(\"d1\").", v = "VAPDRAW.CONNECTION(\"v1\").", rl = "RELIEF.CONNECTION(\"r1\").";
  EXPECT_NEAR(Get(d + "FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(Get("FL_OVER(\"d1\")"), 0.0, 1e-12);
  EXPECT_NEAR(Get(v + "FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(Get("FV_OVER(\"v1\")"), 0.0, 1e-12);
  EXPECT_NEAR(Get("FL_OUT"), Get("OUT_LIQ.F") + 5.0 + Get("FL_OVER(\"d1\")"), 1e-10);
  EXPECT_NEAR(Get("FV_OUT"), Get("OUT_VAP.F") + 3.0, 1e-10);
  EXPECT_NEAR(Get(d + "H"), Get("HL"), 1e-12);
  EXPECT_NEAR(Get(v + "H"), Get("HV"), 1e-12);
  EXPECT_NEAR(Get(rl + "T"), Get("T"), 1e-12);
  EXPECT_NEAR(Get(rl + "P"), 1.01325, 1e-12);
  EXPECT_NEAR(Get(rl + "H"), Get("HV"), 1e-12);
  EXPECT_NEAR(Get(rl + "V"), 1.0 / Get("RHOV"), 1e-9);
  for (const char* c : kNames) EXPECT_NEAR(Get(Of(rl + "Z", c)), Get(Of("Y", c)), 1e-12) << c;
  // Whatever leaves closes the balance of what enters.
  const double total = 100.0 + Get("IN_VAP.F");
  EXPECT_NEAR(Get("OUT_LIQ.F") + Get("OUT_VAP.F") + 5.0 + 3.0 + 2.0, total, 1e-10 * total);
}

// Free water on the middle stage (water, n-heptane, toluene) with the
// water draw connected and given its flow: liquid 2 is pure water, the
// vapour carries water at its vapour pressure, BETA is liquid 1's share;
// the draw carries the free water's state, the outlet liquid 1's, and the
// liquid leaving is their flows with the draw's overflow.
TEST(StagezorFreeWater, WaterDrawTakesTheFreeWater) {
  const std::vector<const char*> names = {"WATER", "N-HEPTANE", "TOLUENE"};
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(s.Add("STAGEZOR", "M", property_test::ListOf(names)));
  ASSERT_TRUE(s.fs.ConnectStub("M.FON", "f1")) << s.fs.Error();
  ASSERT_TRUE(s.fs.ConnectStub("M.OUT_WD", "")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("STAGENUMBER", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(s.Set("VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const std::vector<double> z = {0.4, 0.3, 0.3}, vapour = {0.0, 0.0, 1.0};
  const double p = 1.01325;
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {Feed("F"), 100.0}, {Feed("H"), pkg.LiquidEnthalpy(50.0, z).v}, {"IN_LIQ.F", 0.0}, {"IN_LIQ.H", 0.0},
           {"IN_VAP.H", pkg.VapourEnthalpy(115.0, vapour).v}, {"IN_VAP.P", p + 0.01}, {"RHOVIN", 0.04},
           {"C0", 1e-6}, {"P", p}, {"COF_WEEP_RATE", 0.0}, {"STAGEAREA", 1.0}, {"L_WEIR", 1.2}, {"V", 1.0},
           {"DIAM", 1.2}, {"HT", 0.6}, {"OUT_WD.F", 5.0}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of(Feed("Z"), names[i]), z[i]));
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of("IN_LIQ.Z", names[i]), z[i]));
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of("IN_VAP.Z", names[i]), vapour[i]));
  }
  // A start near the answer: free water a thin dense layer under liquid 1,
  // holdups that agree with the volumes.
  ASSERT_NO_FATAL_FAILURE(model_sheet::StartFreeWaterSplit(s, 0.62));
  const std::vector<double> mc = {0.2676, 0.1907, 0.2277};
  for (size_t i = 0; i < names.size(); ++i) ASSERT_NO_FATAL_FAILURE(s.Set(Of("MC", names[i]), KRValue(mc[i])));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T", 82.0}, {"LF", 0.954}, {"BETA", 0.62}, {"VF", 0.047}, {"LF1", 0.59}, {"LF2", 0.36},
           {"PFLASH2W(1).VFW", 0.047}, {"PFLASH2W(1).LFW", 0.36}, {"IN_VAP.F", 20.0}, {"FL_OUT", 115.0},
           {"OUT_LIQ.F", 110.0}, {"FV_OUT", 5.0}, {"OUT_VAP.F", 5.0}, {"LEVEL", 0.0625}, {"LEVELL1", 0.058},
           {"LEVELL2", 0.0046}, {"QL_OUT", 11.0}, {"RHOL", 10.46}, {"RHOL1", 7.0}, {"RHOL2", 54.0},
           {"RHOV", 0.034}, {"M", 0.686}, {"ML", 0.654}, {"ML1", 0.406}, {"ML2", 0.248}, {"MV", 0.032},
           {"VL", 0.0625}, {"VL1", 0.058}, {"VL2", 0.0046}, {"VV", 0.9375}, {"RATIO_FV_INX", 2e7},
           {"RATIO_FV_IN", 1.0}, {"P_DIFF", 0.01}, {"P_DIFFV", 0.01}, {"P_DIFFVP", 0.01}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double lf1 = s.Get("LF1"), lf2 = s.Get("LF2"), t = s.Get("T");
  ASSERT_GT(lf1, 0.01);
  ASSERT_GT(lf2, 0.01);
  ASSERT_GT(s.Get("VF"), 0.01);
  EXPECT_NEAR(s.Get("BETA"), 1.0 - lf2 / (lf1 + lf2 + 1e-10), 1e-12);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(s.Get(Of("X2", names[i])), i == 0 ? 1.0 : 0.0, 1e-12);
    EXPECT_NEAR(s.Get(Of("OUT_WD.Z", names[i])), s.Get(Of("X2", names[i])), 1e-12);
    EXPECT_NEAR(s.Get(Of("OUT_LIQ.Z", names[i])), s.Get(Of("X1", names[i])), 1e-12);
  }
  const double pw = property_test::Psat("WATER", t);
  EXPECT_NEAR(s.Get(Of("Y", "WATER")) * p, pw, 1e-8 * pw);
  EXPECT_NEAR(s.Get("OUT_WD.H"), s.Get("HL2"), 1e-12);
  EXPECT_NEAR(s.Get("OUT_WD.V") * s.Get("RHOL2"), 1.0, 1e-12);
  EXPECT_NEAR(s.Get("OUT_LIQ.H"), s.Get("HL1"), 1e-12);
  EXPECT_NEAR(s.Get("OUT_LIQ.V") * s.Get("RHOL1"), 1.0, 1e-12);
  EXPECT_NEAR(s.Get("FL_OUT"), s.Get("OUT_LIQ.F") + 5.0 + s.Get("WD_OVER"), 1e-10);
  // At a normal water level the draw takes its flow without overflow.
  EXPECT_NEAR(s.Get("OUT_WD.FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(s.Get("WD_OVER"), 0.0, 1e-12);
}

// A free-water stage whose list holds no water has no free water to hold:
// the solve is refused at set-up, naming the option and the water.
TEST_F(StagezorSolve, FreeWaterStageWithoutWater) {
  ASSERT_NO_FATAL_FAILURE(MiddleStage({}, {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}}));
  vandor_test::InstalledMessageLog log;
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(log.Said().find("M: VALIDPHASES \"Vapor-Liquid-FreeWater\" needs the water component \"Water\""),
            std::string::npos)
      << log.Said() << r.message;
}

// The heat options against the medium, by hand at the solved temperature.
TEST(StagezorHeat, ConstantTemperatureAndLogMean) {
  for (const char* option : {"Constant temperature", "LMTD"}) {
    SCOPED_TRACE(option);
    MiddleSheet s;
    ASSERT_NO_FATAL_FAILURE(s.MiddleStage());
    ASSERT_NO_FATAL_FAILURE(s.Set("HEATOPT", KRValue(option)));
    ASSERT_NO_FATAL_FAILURE(s.Build());
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"UA", 0.002}, {"TMED", 130.0}, {"TMED_IN", 130.0}, {"HEATCP", 0.004}, {"FL_MED", 5000.0}})
      ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
    ASSERT_NO_FATAL_FAILURE(s.Set("TMED_OUT", KRValue(125.0)));
    ASSERT_NO_FATAL_FAILURE(s.Set("T_STAGE", KRValue(96.0)));
    ASSERT_NO_FATAL_FAILURE(s.Set("LMTD", KRValue(30.0)));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double t = s.Get("T"), q = s.Get("Q");
    EXPECT_NEAR(s.Get("QR"), q, 1e-12);
    if (std::string(option) == "Constant temperature") {
      EXPECT_NEAR(q, 0.002 * 0.0036 * (130.0 - t), 1e-12);
      continue;
    }
    // Counter-current: the medium enters against the process outlet.
    const double out = s.Get("TMED_OUT");
    const double a = 130.0 - t, b = out - t;
    const double lmtd = (a - b) / std::log(a / b);
    EXPECT_NEAR(s.Get("LMTD"), lmtd, 1e-9);
    EXPECT_NEAR(q, 0.002 * 0.0036 * lmtd, 1e-12);
    EXPECT_NEAR(q, 5000.0 * 0.004 * (130.0 - out) / 1e6, 1e-12);
    EXPECT_NEAR(s.Get("T_STAGE"), t, 1e-12);
  }
}

// Configurations that cannot be solved, each reported: a heat option
// without a duty equation and the holder's RHOVIN left free leave one
// unknown over (the host names one of the unmatched part); a zero time
// scaler (only ever above 0: the accumulations divide by it) and a
// panel's downcomer area of 0 are refused before the solve, by their
// paths.
TEST(StagezorReports, ConfigurationsThatCannotBeSolved) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, KRValue>> options;
    bool freeRhovin;
    std::string named;
    std::vector<std::pair<std::string, std::string>> stubs = {};
    std::vector<std::string> alsoNamed = {};
  };
  const std::vector<Case> cases = {
      // The water draw of a free-water stage on a vapour-liquid one: the
      // draws and the outlet switch to liquid 1, which nothing defines.
      {"water draw without free water", {}, false, "not square", {{"OUT_WD", ""}}},
      {"condensing", {{"HEATOPT", KRValue("Condensing")}}, false, "not square"},
      // Both thermal efficiencies at once: no bypass flows and no outlet
      // states, so the outlet compositions and properties have no
      // equation.
      {"vapour and liquid efficiency", {{"THERMALEFFTYPE", KRValue("Vapor-Liquid")}}, false,
       "  M.X(\"BENZENE\")"},
      {"RHOVIN free", {}, true, "not square"},
      {"zero time scaler", {{"TIMESCALER", KRValue(0.0)}}, false, "M.TIMESCALER = 0: must be above 0"},
      // A panel with no downcomer area, which its downcomer drop divides by.
      {"no downcomer area", {{"NHYPASS", KRValue(1)}, {"DCE_AREAM(1)", KRValue(0.0)}}, false,
       "M.DCE_AREAM(1) = 0: must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MiddleSheet s;
    ASSERT_NO_FATAL_FAILURE(s.MiddleStage(c.stubs));
    for (const auto& [path, value] : c.options) ASSERT_NO_FATAL_FAILURE(s.Set(path, value));
    if (c.freeRhovin) { ASSERT_NO_FATAL_FAILURE(s.Free("RHOVIN")); }
    ASSERT_NO_FATAL_FAILURE(s.Build());
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
    for (const std::string& n : c.alsoNamed) EXPECT_NE(r.message.find(n), std::string::npos) << r.message;
  }
}

// A feed name in ONSVAP that FON does not have, a hydraulic vapour over a
// subset of the components (its balance reads every component), and a
// relief connection whose list lacks the stage's components (the balances
// read its composition over the whole list): the set-up refuses, naming
// the stage, the member and the index.
TEST(StagezorReports, LookupErrors) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stubs;
    std::vector<std::string> named;
  };
  for (const Case& c : {Case{"unknown feed name", {}, {"M", "FON", "x9"}},
                        Case{"hydraulic vapour over a subset", {}, {"M", "Y_HYT", "TOLUENE"}},
                        Case{"relief lacking the components", {{"RELIEF", "r1"}}, {"M", "RELIEF", "BENZENE"}}}) {
    SCOPED_TRACE(c.name);
    MiddleSheet s;
    ASSERT_NO_FATAL_FAILURE(s.MiddleStage(c.stubs));
    if (std::string(c.name) == "hydraulic vapour over a subset") {
      ASSERT_NO_FATAL_FAILURE(s.Set("EFFTYPE", KRValue("Murphree")));
      ASSERT_NO_FATAL_FAILURE(s.Set("COMPKELMA", ZQ_StrSetValue("BENZENE\"")));
    } else if (c.stubs.empty()) {
      ASSERT_NO_FATAL_FAILURE(s.Set("EFFTYPE", KRValue("Murphree")));
      ASSERT_NO_FATAL_FAILURE(s.Set("ONSVAP", ZQ_StrSetValue("x9\"")));
    } else {
      ASSERT_TRUE(s.fs.SetComponents("OTHER", "WATER\"")) << s.fs.Error();
      ASSERT_NO_FATAL_FAILURE(s.Set("RELIEF.CONNECTION(\"r1\").ComponentList", KRValue("OTHER")));
    }
    ASSERT_NO_FATAL_FAILURE(s.Build());
    vandor_test::InstalledMessageLog log;
    auto* stage = static_cast<ZQ_STAGEZOR*>(s.fs.Model("M"));
    EXPECT_LT(stage->SetUpEquations(), 0);
    std::string said;
    for (const std::string& t : log.texts) said += t + "\n";
    for (const std::string& n : c.named) EXPECT_NE(said.find(n), std::string::npos) << said;
  }
}

}  // namespace

namespace {

// The last stage as a closed vertical vessel with flat heads: V its
// volume, no vapour out, the liquid outlet carrying nothing (the last
// stage), T given as the initial condition beside the holdups.
class StagezorVessel : public ::testing::Test, public property_test::Sheet {
 protected:
  StagezorVessel() : Sheet("M.") {}
  // The runs' fixed steps of a tenth of an hour.
  static zek::IntegrationOptions TenthHourSteps() {
    zek::IntegrationOptions o;
    o.method = zek::IntegrationOptions::Method::FixedEuler;
    o.step = 0.1;
    return o;
  }
  // `above`: a stream from above a1 under reverse flow.
  void Vessel(bool feed, bool temperature = true, bool above = false) {
    ASSERT_NO_FATAL_FAILURE(Add("STAGEZOR", "M", kBT));
    if (feed) { ASSERT_TRUE(fs.ConnectStub("M.FON", "f1")) << fs.Error(); }
    if (above) {
      ASSERT_TRUE(fs.ConnectStub("M.FAB", "a1")) << fs.Error();
      ASSERT_NO_FATAL_FAILURE(Set("REVERSEFLOW", KRValue(true)));
    }
    ASSERT_NO_FATAL_FAILURE(Set("STAGENUMBER", KRValue(3)));
    ASSERT_NO_FATAL_FAILURE(Build());
    const double d = 1.0, ht = 3.0;
    ASSERT_NO_FATAL_FAILURE(Fix("DIAM", d));
    ASSERT_NO_FATAL_FAILURE(Fix("HT", ht));
    ASSERT_NO_FATAL_FAILURE(Fix("V", 3.141592653589793 * d * d / 4 * ht));
    ASSERT_NO_FATAL_FAILURE(Fix("OUT_VAP.F", 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.F", 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.H", 0.0));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_LIQ.Z", c), 0.5));
    if (feed) {
      const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
      ASSERT_NO_FATAL_FAILURE(Fix(Feed("F"), 5.0));
      ASSERT_NO_FATAL_FAILURE(Fix(Feed("H"), pkg.LiquidEnthalpy(80.0, std::vector<double>{0.4, 0.6}).v));
      ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed("Z"), "BENZENE"), 0.4));
      ASSERT_NO_FATAL_FAILURE(Fix(Of(Feed("Z"), "TOLUENE"), 0.6));
    }
    ASSERT_NO_FATAL_FAILURE(Set(Of("MC", "BENZENE"), KRValue(4.0)));
    ASSERT_NO_FATAL_FAILURE(Set(Of("MC", "TOLUENE"), KRValue(6.0)));
    ASSERT_NO_FATAL_FAILURE(Set("T", KRValue(80.0)));
    if (temperature) { ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Initial)) << fs.Error(); }
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"P", 0.7}, {"VF", 0.01}, {"LF", 0.99}, {"RHOL", 9.0}, {"RHOV", 0.03}, {"M", 10.0},
             {"ML", 9.9}, {"MV", 0.1}, {"VL", 1.1}, {"VV", 0.47}, {"LEVEL", 1.4}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
};

// A small duty for one hour: E rises by exactly QR x 1 h, the holdups stay.
TEST_F(StagezorVessel, DutyRaisesTheEnergyByItsIntegral) {
  ASSERT_NO_FATAL_FAILURE(Vessel(false));
  ASSERT_NO_FATAL_FAILURE(Set("QR", KRValue(0.004)));
  const zek::IntegrationOptions options = TenthHourSteps();
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double e0 = Get("E"), t0 = Get("T");
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().message;
  EXPECT_NEAR(Get("E") - e0, 0.004, 1e-10);
  EXPECT_NEAR(Get(Of("MC", "BENZENE")), 4.0, 1e-10);
  EXPECT_NEAR(Get(Of("MC", "TOLUENE")), 6.0, 1e-10);
  EXPECT_GT(Get("T") - t0, 0.5);
  EXPECT_LT(Get("T") - t0, 10.0);
}

// A liquid feed instead: each holdup grows by F z per hour, and inside the
// shell the liquid volume is the cross-section times the level.
TEST_F(StagezorVessel, FeedFillsTheVessel) {
  ASSERT_NO_FATAL_FAILURE(Vessel(true));
  const zek::IntegrationOptions options = TenthHourSteps();
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().message;
  EXPECT_NEAR(Get(Of("MC", "BENZENE")), 4.0 + 5.0 * 0.4, 1e-10);
  EXPECT_NEAR(Get(Of("MC", "TOLUENE")), 6.0 + 5.0 * 0.6, 1e-10);
  ASSERT_GT(Get("LEVEL"), 0.0);
  ASSERT_LT(Get("LEVEL"), 3.0);
  EXPECT_NEAR(Get("VL"), 3.141592653589793 / 4 * Get("LEVEL"), 1e-10);
}

// A given value changed between two output times of the filling run, or
// by the schedule, one row per bad kind, is refused by its path before any
// step.  The feed and the liquid from above come by their enthalpies, with
// no given temperature; the vapour inlet's and the heating medium's are
// given, and no equation of this run reads them (the schedule refuses to
// step them), but a fresh start refuses them at 0 K, and so does the run;
// the same of the packing factor, which a packed stage's flooding divides
// by, at 0 and below, and of the stage's time scale, a parameter the
// schedule does not step.
using changed_value::Change;
class StagezorChange : public StagezorVessel, public ::testing::WithParamInterface<Change> {
 protected:
  // The row's value set between two output times of the filling run.
  void ChangedBetweenOutputTimes() {
    ASSERT_NO_FATAL_FAILURE(Vessel(true));
    const zek::IntegrationOptions o = TenthHourSteps();
    zek::Integrator run(fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
    const double mc = Get(Of("MC", "BENZENE"));
    ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(
        fs, run, o, "M." + GetParam().path, GetParam().value, 1.0, GetParam().unread,
        [&] { EXPECT_EQ(Get(Of("MC", "BENZENE")), mc); }));
  }
};

TEST_P(StagezorChange, IsCheckedByPathBeforeAnyStep) { ChangedBetweenOutputTimes(); }

// The same kinds as the end of a ramp of the schedule: refused where the
// ramp begins.
TEST_P(StagezorChange, RampedToIsRefusedWhereTheRampBegins) {
  ASSERT_NO_FATAL_FAILURE(Vessel(true));
  zek::Integrator run(fs, TenthHourSteps());
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
  ASSERT_NO_FATAL_FAILURE(ramped_bad_value::ExpectRefusedWhereTheRampBegins(fs, run, "M." + GetParam().path,
                                                                            GetParam().value, 1.3, GetParam().unread));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StagezorChange,
                         ::testing::Values(Change{"negative_feed", Feed("F"), -100.0},
                                           Change{"undefined_feed", Feed("F"), NAN},
                                           Change{"undefined_duty", "QR", NAN},
                                           Change{"vapour_inlet_at_0_K", "IN_VAP.T", -273.15, true},
                                           Change{"medium_at_0_K", "TMED_IN", -273.15, true},
                                           Change{"no_volume", "V", 0.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"no_height", "HT", 0.0},
                                           Change{"no_packing_factor", "PACK_FAC", 0.0, true},
                                           Change{"negative_packing_factor", "PACK_FAC", -1.0, true}),
                         changed_value::NameOf);

// The stage's time scale at 0, -1 and -100 between two output times.
class StagezorTimeScale : public StagezorChange {};
TEST_P(StagezorTimeScale, IsCheckedByPathBeforeAnyStep) { ChangedBetweenOutputTimes(); }
INSTANTIATE_TEST_SUITE_P(Kinds, StagezorTimeScale,
                         ::testing::Values(Change{"at_0", "TIMESCALER", 0.0}, Change{"at_minus_1", "TIMESCALER", -1.0},
                                           Change{"at_minus_100", "TIMESCALER", -100.0}),
                         changed_value::NameOf);

// A closed vessel under reverse flow with a two-phase stream from above and
// a fixed outlet flow, heated: the pressure rises, the stream flashes less
// vapour, and the outlet flow, first within the vapour from above (the
// stage taking the rest of it back), ends above it (the stage's own vapour
// joining it).  The integrator locates the switch; on both sides each step
// closes the component and energy balances of the vessel with the port.
TEST_F(StagezorVessel, OutletFlowThroughTheVapourFromAbove) {
  ASSERT_NO_FATAL_FAILURE(Vessel(false, true, true));
  const double fa = 10.0, outlet = 4.6, duty = 0.1;
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const std::string a = "FAB.CONNECTION(\"a1\").";
  const std::vector<double> za = {0.6, 0.4};
  const double ha = 0.5 * pkg.LiquidEnthalpy(85.0, za).v + 0.5 * pkg.VapourEnthalpy(90.0, za).v;
  ASSERT_NO_FATAL_FAILURE(Fix(a + "F", fa));
  ASSERT_NO_FATAL_FAILURE(Fix(a + "H", ha));
  for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(a + "Z", kNames[i]), za[i]));
  ASSERT_NO_FATAL_FAILURE(Fix("OUT_VAP.F", outlet));
  // The port's reverse state is the holder's; unused while vapour leaves.
  for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of("OUT_VAP.Z_REV", c), 0.5));
  ASSERT_NO_FATAL_FAILURE(Fix("OUT_VAP.H_REV", ha));
  ASSERT_NO_FATAL_FAILURE(Set("QR", KRValue(duty)));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_ABC(\"a1\")", 85.0}, {"LFAB(\"a1\")", 0.5}, {"VFAB(\"a1\")", 0.5}, {"FL_AB(\"a1\")", fa / 2},
           {"FV_AB(\"a1\")", fa / 2}, {"P_ABC(\"a1\")", 0.7}, {"FV_OUT", outlet - fa / 2}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  // Backward Euler with the step's size controlled, so that the switch is
  // located and each step's balance is the formula's.
  zek::IntegrationOptions options;
  options.maxOrder = 1;
  options.step = 0.01;
  options.maxStep = 0.02;
  zek::Integrator run(fs, options);
  for (const std::string& p : model_sheet::OutletSwitchPaths("OUT_VAP", kNames))
    ASSERT_TRUE(run.Record("M." + p)) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
  const zek::IntegrationReport& report = run.Report();
  EXPECT_EQ(report.switches, 1) << report.Summary();
  EXPECT_NE(report.lastSwitch.find("ZQ_If27"), std::string::npos) << report.lastSwitch;
  model_sheet::ExpectOutletSwitchRun(run, {fa, ha, outlet, duty, za}, kNames, options.relTol);
}

// Without the temperature's specification the start names the gap.
TEST_F(StagezorVessel, MissingInitialConditionIsReported) {
  ASSERT_NO_FATAL_FAILURE(Vessel(false, false));
  zek::Integrator run(fs);
  EXPECT_FALSE(run.Start());
  EXPECT_NE(run.Report().message.find("initial"), std::string::npos) << run.Report().message;
}


// Every given value the filling vessel's run weighs, changed between two
// calls to each kind it cannot be, is refused by path before any step, as a
// start refuses it (run_given_sweep.h).
class StagezorGivenSweep : public StagezorChange {};
TEST_F(StagezorGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  ASSERT_NO_FATAL_FAILURE(Vessel(true));
  zek::Integrator run(fs, TenthHourSteps());
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(fs, run, 1.0);
}

}  // namespace
