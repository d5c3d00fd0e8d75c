// The column stage solved and checked by hand: two liquids on a packed
// stage, the decanter's distillate, a tray's flooding and a tray of two
// panels, the duty from a heating medium (with the medium's own holdup in
// a run), and the outlet's switch at the vapour from above crossed in a
// run; trays that cannot be solved, as reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_holder_note.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/flood_test_support.h"
#include "tests/support/outlet_switch_run.h"
#include "tests/models/column/stage_sheet.h"
#include "tests/support/tray_test_support.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;
using model_sheet::StageFeed;
using model_sheet::StageSheet;

// Water and benzene half and half, the feed's enthalpy that of the liquid
// at 60 °C.
const std::vector<const char*> kWaterBenzene = {"WATER", "BENZENE"};
const std::vector<double> kHalf = {0.5, 0.5};

class StageSolve : public ::testing::Test, public StageSheet {
 protected:
  const ferrant::PropertyPackage pkg{property_test::Components(kWaterBenzene), ferrant::LiquidModel::kNrtl};

  // The packed stage with two liquids fed water and benzene, a fifth of the
  // feed leaving as vapour at 1 atm, T and the duty solved: the pair boils
  // at its heteroazeotrope.  `more` options, `stubs`, members `fixed`.
  void BuildTwoLiquids(const std::vector<std::pair<std::string, KRValue>>& more,
                       const std::vector<std::pair<std::string, std::string>>& stubs, const Values& fixed = {}) {
    std::vector<std::pair<std::string, KRValue>> options = {{"STAGETYPE", KRValue(2)},
                                                            {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}};
    options.insert(options.end(), more.begin(), more.end());
    ASSERT_NO_FATAL_FAILURE(Stage(kWaterBenzene, kHalf, pkg.LiquidEnthalpy(60.0, kHalf).v, stubs, options));
    ASSERT_NO_FATAL_FAILURE(Fix("VAPOUT.F", 20.0));
    ASSERT_NO_FATAL_FAILURE(Free("QR"));
    for (const auto& [path, value] : fixed) ASSERT_NO_FATAL_FAILURE(Fix(path, value));
  }
  void SolveTwoLiquids(const zek::NewtonOptions& newton = {}) {
    const zek::SolveResult r = zek::SolveSteadyState(fs, newton);
    EXPECT_EQ(r.equations, r.unknowns);
    ASSERT_TRUE(r.ok) << r.message;
    iterations = r.newton.iterations;
  }
  // The stage as above with a start near the answer (liquid 1 the
  // benzene, liquid 2 the water; the crest carrying the liquid): the two
  // liquids' compositions are left to the flash, which starts them apart.
  // `liquidOut` is what the start lets leave over the weir.
  void BoilTwoLiquids(const std::vector<std::pair<std::string, KRValue>>& more,
                      const std::vector<std::pair<std::string, std::string>>& stubs, double liquidOut,
                      bool solve = true) {
    ASSERT_NO_FATAL_FAILURE(BuildTwoLiquids(more, stubs));
    const double rhol = 19.3, ql = liquidOut / rhol;
    const double level = 0.05 + std::pow(ql / (0.2104 * 0.7), 2.0 / 3.0) / 1000.0;
    for (const auto& [path, value] :
         Values{{"T", 69.0}, {"FV_OUT", 20.0}, {"LIQOUT.F", liquidOut}, {"Y(\"WATER\")", 0.3},
                {"Y(\"BENZENE\")", 0.7}, {"X(\"WATER\")", 0.55}, {"X(\"BENZENE\")", 0.45}, {"VF", 0.022},
                {"LF", 0.978}, {"LF1", 0.449}, {"LF2", 0.529}, {"BETA", 0.459}, {"RHOL", rhol}, {"RHOV", 0.0356},
                {"QL_OUT", ql}, {"LEVEL_TRAY", level}, {"LEVEL", level}, {"VL", 0.0355}, {"VV", 0.4355},
                {"ML", 0.686}, {"MV", 0.0155}, {"M", 0.7015}, {"MC(\"WATER\")", 0.382}, {"MC(\"BENZENE\")", 0.3195},
                {"PFLASH3(1).VFW", 0.022}, {"PFLASH3(1).LFW", 0.529}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
    if (!solve) return;
    // From there Newton takes some 55 iterations along the pair's narrow
    // three-phase line.
    zek::NewtonOptions newton;
    newton.maxIterations = 100;
    ASSERT_NO_FATAL_FAILURE(SolveTwoLiquids(newton));
  }
  int iterations = 0;
};

// Two liquids on a packed stage boiling at the water-benzene
// heteroazeotrope, a water-rich and a benzene-rich liquid.  The balances
// close over the outlets, the mixed liquid is the two by BETA, each
// component has the same activity in both liquids by the package's
// activity model at the solved T, and the vapour is in equilibrium with
// liquid 1.
TEST_F(StageSolve, TwoLiquidsInEquilibrium) {
  const std::vector<const char*>& names = kWaterBenzene;
  const std::vector<double>& z = kHalf;
  ASSERT_NO_FATAL_FAILURE(BoilTwoLiquids({}, {}, 80.0));
  const double lf1 = Get("LF1"), lf2 = Get("LF2"), beta = Get("BETA");
  ASSERT_GT(lf1, 0.05);
  ASSERT_GT(lf2, 0.05);
  // Liquid 1's share as the stage writes it: 1 - LF2/(LF1 + LF2 + 1e-10).
  EXPECT_NEAR(beta, 1.0 - lf2 / (lf1 + lf2 + 1e-10), 1e-12);
  const double L = Get("LIQOUT.F"), V = Get("VAPOUT.F");
  EXPECT_NEAR(L + V, 100.0, 1e-9);
  std::vector<double> x1, x2;
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    x1.push_back(Get(Of("X1", names[i])));
    x2.push_back(Get(Of("X2", names[i])));
    const double x = Get(Of("X", names[i]));
    EXPECT_NEAR(x, beta * x1[i] + (1.0 - beta) * x2[i], 1e-12);
    EXPECT_NEAR(L * x + V * Get(Of("Y", names[i])), 100.0 * z[i], 1e-9);
  }
  const auto g1 = pkg.ActivityCoefficients(Get("T"), x1);
  const auto g2 = pkg.ActivityCoefficients(Get("T"), x2);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_NEAR(g1[i].v * x1[i] / (g2[i].v * x2[i]), 1.0, 1e-8) << names[i];
  const auto k = pkg.KValues(Get("T"), Get("P"), x1);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_NEAR(Get(Of("Y", names[i])), k[i].v * x1[i], 1e-9) << names[i];
  // Two liquids indeed: liquid 2 the water, liquid 1 the benzene.
  EXPECT_GT(x2[0], 0.99);
  EXPECT_GT(x1[1], 0.99);
  // The duty closes the energy balance.
  EXPECT_NEAR(L * Get("HL") + V * Get("HV"), 100.0 * Get(StageFeed("H")) + Get("QR"),
              1e-9 * 100.0 * std::fabs(Get("HV")));
}

// A named feed's three-phase flash starts from its package through the
// stage's ties (the start walk): before Newton's method its split and the
// stage's members of the feed (temperature, fractions, liquid 1's share)
// are those of the three-phase flash alone at the feed's pressure,
// composition and enthalpy, solved on its own.
TEST_F(StageSolve, ANamedFeedsThreePhaseFlashStartsAtItsSplit) {
  ASSERT_NO_FATAL_FAILURE(BoilTwoLiquids({{"ONS", ZQ_StrSetValue("f1\"")}}, {}, 80.0, false));
  zek::RunStartWalk(fs);
  const std::string feed = "(\"f1\")";
  property_test::Sheet alone("F.");
  ASSERT_NO_FATAL_FAILURE(alone.Add("PROPS_FLASH3", "F", property_test::ListOf(kWaterBenzene)));
  ASSERT_NO_FATAL_FAILURE(alone.Build());
  ASSERT_NO_FATAL_FAILURE(alone.Fix("P", Get("P_ONC" + feed)));
  ASSERT_NO_FATAL_FAILURE(alone.Fix("H", pkg.LiquidEnthalpy(60.0, kHalf).v));
  for (size_t i = 0; i < kWaterBenzene.size(); ++i)
    ASSERT_NO_FATAL_FAILURE(alone.Fix(Of("Z", kWaterBenzene[i]), kHalf[i]));
  ASSERT_TRUE(alone.Solve().ok);
  EXPECT_NEAR(Get("T_ONC" + feed), alone.Get("T"), 1e-7);
  EXPECT_NEAR(Get("VFON" + feed), alone.Get("VF"), 1e-9);
  EXPECT_NEAR(Get("LFON" + feed), alone.Get("LF1") + alone.Get("LF2"), 1e-9);
  EXPECT_NEAR(Get("BETAON" + feed), alone.Get("LF1") / (alone.Get("LF1") + alone.Get("LF2")), 1e-9);
  EXPECT_NEAR(Get("PFLASH3ON(1,\"f1\").LF2"), alone.Get("LF2"), 1e-9);
}

// The decanter's distillate from the top stage: each liquid drawn by its
// specified mass flow, the level normal (the draws' availability 1, no
// overflow).  Each liquid's mass draw is FML FLkDIST_DRW MWLk and FML
// FMLkDIST_DRWR; the port carries the two liquid draws together, mixed by
// their flows; the stage's balances close with it.
TEST_F(StageSolve, DecanterDistillateDrawsEachLiquid) {
  const double mass1 = 20.0 * 78.0, mass2 = 10.0 * 18.0;
  // From the defaults: the start holds what the weir holds, the liquids in
  // the shares the draws leave (the stage's README), and Newton's method
  // begins at the answer.
  ASSERT_NO_FATAL_FAILURE(BuildTwoLiquids({{"STAGENUMBER", KRValue(1)}, {"DECONE", KRValue(1)}},
                                          {{"LIQDRAW", "distl"}},
                                          {{"FML1DIST_DRWR", mass1}, {"FML2DIST_DRWR", mass2}}));
  ASSERT_NO_FATAL_FAILURE(SolveTwoLiquids());
  EXPECT_LE(iterations, 3);
  const double fml = Get("FML(\"distl\")");
  const double fl1 = Get("FL1DIST_DRW"), fl2 = Get("FL2DIST_DRW");
  EXPECT_NEAR(Get("FML1DIST_DRW"), fml * fl1 * Get("MWL1"), 1e-9 * mass1);
  EXPECT_NEAR(Get("FML2DIST_DRW"), fml * fl2 * Get("MWL2"), 1e-9 * mass2);
  EXPECT_NEAR(Get("FML1DIST_DRW"), fml * mass1, 1e-9 * mass1);
  EXPECT_NEAR(Get("FML2DIST_DRW"), fml * mass2, 1e-9 * mass2);
  // At a normal level the draws are as requested, nothing overflows.
  EXPECT_NEAR(fl1, Get("FL1DIST_DRWR"), 1e-12 * fl1);
  EXPECT_NEAR(fl2, Get("FL2DIST_DRWR"), 1e-12 * fl2);
  EXPECT_EQ(Get("FL_OVER(\"distl\")"), 0.0);
  const std::string d = "LIQDRAW.CONNECTION(\"distl\").";
  const double f = Get(d + "F");
  EXPECT_NEAR(f, fl1 + fl2, 1e-12 * f);
  EXPECT_EQ(Get(d + "FRAC"), 1.0);
  const double L = Get("LIQOUT.F"), V = Get("VAPOUT.F");
  for (size_t i = 0; i < kWaterBenzene.size(); ++i) {
    SCOPED_TRACE(kWaterBenzene[i]);
    const double zd = Get(Of(d + "Z", kWaterBenzene[i]));
    EXPECT_NEAR(f * zd, fl1 * Get(Of("X1", kWaterBenzene[i])) + fl2 * Get(Of("X2", kWaterBenzene[i])), 1e-10 * f);
    EXPECT_NEAR(L * Get(Of("X", kWaterBenzene[i])) + V * Get(Of("Y", kWaterBenzene[i])) + f * zd, 100.0 * kHalf[i],
                1e-9);
  }
  EXPECT_NEAR(f * Get(d + "H"), fl1 * Get("HL1") + fl2 * Get("HL2"), 1e-10 * f * std::fabs(Get("HL1")));
  EXPECT_EQ(Get(d + "T"), Get("T"));
}

// The tray of the middle stage with vapour from below: the liquid feed of
// benzene and toluene at 95 °C and 30 kmol/h of toluene vapour at 115 °C
// through the tray, the pressure below 0.01 bar above the stage's.  The
// stage is adiabatic; a start near the answer unless `near` is false (the
// defaults).
class TraySolve : public ::testing::Test, public StageSheet {
 protected:
  void Tray(const std::vector<std::pair<std::string, KRValue>>& options, bool pressureBelow = true, bool near = true) {
    const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
    const ferrant::PropertyPackage pkg(property_test::Components(names));
    ASSERT_NO_FATAL_FAILURE(Stage(names, {0.5, 0.5}, pkg.LiquidEnthalpy(95.0, std::vector<double>{0.5, 0.5}).v, {},
                                  options));
    ASSERT_NO_FATAL_FAILURE(Free("P_DIFF"));
    ASSERT_NO_FATAL_FAILURE(Fix("VAPIN.F", 30.0));
    ASSERT_NO_FATAL_FAILURE(Fix("VAPIN.H", pkg.VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v));
    ASSERT_NO_FATAL_FAILURE(Fix(Of("VAPIN.Z", "BENZENE"), 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix(Of("VAPIN.Z", "TOLUENE"), 1.0));
    if (pressureBelow) {
      ASSERT_NO_FATAL_FAILURE(Fix("VAPIN.P", 1.01325 + 0.01));
    }
    ASSERT_NO_FATAL_FAILURE(Fix("RHOVIN", 0.04));
    ASSERT_NO_FATAL_FAILURE(Fix("MWVIN", 92.14));
    ASSERT_NO_FATAL_FAILURE(Fix("DCE_AREA", 0.1));
    ASSERT_NO_FATAL_FAILURE(Fix("COF_WEEP_RATE", 0.0));
    if (!near) return;
    for (const auto& [path, value] : Values{{"T", 96.0}, {"VF", 0.4}, {"LF", 0.6}, {"LIQOUT.F", 80.0},
                                            {"FV_OUT", 50.0}, {"VAPOUT.F", 50.0}, {"LEVEL_TRAY", 0.07},
                                            {"LEVEL", 0.07}, {"QL_OUT", 9.0}, {"RHOL", 9.0}, {"RHOV", 0.033},
                                            {"P_DIFF", 0.01}, {"P_DIFFV", 0.005}, {"P_DIFFVP", 0.005},
                                            {"FV_HYT", 30.0}, {"FL_HYT", 80.0}, {"RHOVHYT", 0.04},
                                            {"MWVHYT", 92.14}, {"SURFL", 0.02}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
};

// A simple tray with flooding: the flooding element gets the stage's
// flows, densities and geometry, and its factor is Fair's at the solved
// values; the downcomer and the backup follow from the solved drop, level
// and liquid flow.
TEST_F(TraySolve, SimpleTrayFloodingByFair) {
  ASSERT_NO_FATAL_FAILURE(Tray({{"FLOOD_CALC", KRValue("Yes")}}));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const flood_test::TrayData d = model_sheet::HeldTray(*this, "MWVIN", "RHOVIN", "VAPIN.F", "LIQOUT.F");
  // The vapour through the tray is the vapour from below, the liquid the
  // outflow (no draws, no weeping).
  EXPECT_EQ(Get("FV_HYT"), d.FV_IN);
  EXPECT_NEAR(Get("FL_HYT"), d.FL, 1e-12 * d.FL);
  const double fair = flood_test::TrayFlooding(d, true).FLOOD_FAC;
  EXPECT_NEAR(Get("FLOOD_FAC"), fair, 1e-9 * fair);
  const double down = Get("UEC6") * std::pow(Get("QL_OUT") / Get("DCE_AREA"), 2);
  EXPECT_NEAR(Get("HT_DOWNCOMER"), down, 1e-12 * down);
  EXPECT_NEAR(Get("P_DIFF"), 0.01, 1e-12);
  const double backup =
      std::max(0.0, Get("P_DIFF")) / (Get("UCF8") * Get("UEC1") * Get("RHOML")) + Get("LEVEL_TRAY") + down;
  EXPECT_NEAR(Get("HT_BACKUP"), backup, 1e-10 * backup);
  EXPECT_NEAR(Get("HT_BACKUP_FRAC"), std::min(1.0, backup / d.HT), 1e-10);
}

// A tray of two panels from the stage's defaults and the README's list
// (no start given): their levels keep the ratio of their levels at time 0
// (LEVELPM0), each panel's crest over its own weir carries its flow and
// the two flows make the tray's; the rating routine's drop is the
// vapour's pressure difference over the tray.
TEST_F(TraySolve, TwoPanels) {
  ASSERT_NO_FATAL_FAILURE(Tray({{"NHYPASS", KRValue(2)}}, false, false));
  // The rating routine's vapour viscosity reads the vapour from below.
  ASSERT_NO_FATAL_FAILURE(Fix("VAPIN.T", 115.0));
  ASSERT_NO_FATAL_FAILURE(model_sheet::TwoPanels(*this, false));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double total = model_sheet::ExpectPanelWeirs(*this);
  EXPECT_NEAR(Get("LIQOUT.F"), total * Get("RHOL"), 1e-10 * Get("LIQOUT.F"));
  EXPECT_GT(Get("P_DIFF"), 0.0);
  EXPECT_NEAR(Get("P_DIFF"), Get("VAPIN.P") - Get("P"), 1e-12);
  EXPECT_EQ(Get("FV_HYT"), Get("VAPIN.F"));
}

// A panel's weir is its panel's as the tray's L_WEIR is the tray's: each
// panel's crest carries its flow by the tray's weir law, so where the
// outflow is given and that panel's weir length free, the length grows
// without bound as the panel's level falls to its weir.  Past its range
// the stop names the tray run dry over that panel's weir, its holdup
// beside; a panel's weir of no height is the tray's floor, where the tray
// ran dry.  Below its range the length is no holder's.
TEST_F(TraySolve, APanelsWeirPastItsRangeIsTheTrayRunDry) {
  ASSERT_NO_FATAL_FAILURE(Tray({{"NHYPASS", KRValue(2)}}, false));
  ASSERT_NO_FATAL_FAILURE(model_sheet::TwoPanels(*this));
  struct Case {
    int panel;
    double height;  // HT_WEIRM(panel), m
    double held;    // M, kmol, at the point refused
    const char* opens;
  };
  // A holdup the last step took past 0 is shown as what it is: none.
  for (const Case& c : {Case{1, 0.05, 2.5, "M ran dry over the weir of its panel 1, M.M = 2.5 held"},
                        Case{2, 0.0, 2.5, "M ran dry, M.M = 2.5 held"},
                        Case{2, 0.0, -2.5e-6, "M ran dry, M.M = -2.5e-06 (past 0 on the last step: empty);"}}) {
    const std::string i = "(" + std::to_string(c.panel) + ")";
    ASSERT_NO_FATAL_FAILURE(Fix("HT_WEIRM" + i, c.height));
    auto* weir = dynamic_cast<ZQ_VarParam*>(fs.Find("M.L_WEIRM" + i));
    ASSERT_NE(weir, nullptr) << fs.Error();
    EXPECT_TRUE(zek::HolderWeir(*weir)) << i;
    const std::string note = zek::HolderNote(*weir, false, [&c](const ZQ_VarParam& u) {
      return u.Name() == "M" ? c.held : std::nan("");
    });
    EXPECT_EQ(note.rfind(c.opens, 0), 0u) << note;
    EXPECT_EQ(zek::HolderNote(*weir, true), "") << i;
  }
}

// Murphree efficiency 0.7 on the tray without feeds on the stage (the
// liquid feed taken whole): the vapour entering the stage's flash is the
// vapour from below, and the vapour leaving goes 0.7 of the way from it to
// the vapour in equilibrium with the liquid (Raoult's law with the
// package's vapour pressures at the solved T and P).
TEST_F(TraySolve, MurphreeFromTheVapourBelow) {
  ASSERT_NO_FATAL_FAILURE(Tray({{"EFFTYPE", KRValue("Murphree")}}));
  ASSERT_NO_FATAL_FAILURE(Set("PFLASH2(1).EFF", KRValue(0.7)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const ferrant::PropertyPackage pkg(property_test::Components({"BENZENE", "TOLUENE"}));
  const std::vector<double> x = {Get(Of("X", "BENZENE")), Get(Of("X", "TOLUENE"))};
  const auto k = pkg.KValues(Get("T"), Get("P"), x);
  for (size_t n = 0; n < 2; ++n) {
    const char* i = n == 0 ? "BENZENE" : "TOLUENE";
    const double yin = Get(Of("VAPIN.Z", i));
    EXPECT_EQ(Get(Of("PFLASH2(1).YIN", i)), yin) << i;
    EXPECT_NEAR(Get(Of("Y", i)), yin + 0.7 * (k[n].v * x[n] - yin), 1e-9) << i;
  }
  // Short of equilibrium: the vapour is not at its dew point.
  EXPECT_GT(std::fabs(Get(Of("Y", "BENZENE")) - k[0].v * x[0]), 1e-3);
}

// Trays that cannot be solved, each reported by name, never a crash: no
// downcomer area, no tray spacing and no diameter are refused before the
// solve, each by its path (the downcomer's head loss and the backup's
// share of the spacing divide by the first two, the tray-rating routine
// refuses a diameter that is not positive).
TEST(TrayReports, TraysThatCannotBeSolved) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, KRValue>> options;
    Values fixed;
    std::vector<std::string> named;
    bool panels = false;  // two panels, the drop the rating routine's
  };
  const std::vector<Case> cases = {
      {"no downcomer area", {{"FLOOD_CALC", KRValue("Yes")}}, {{"DCE_AREA", 0.0}}, {"M.DCE_AREA = 0: must be above 0"}},
      {"no tray spacing", {{"FLOOD_CALC", KRValue("Yes")}}, {{"HT", 0.0}}, {"M.HT = 0: must be above 0"}},
      {"no diameter", {{"NHYPASS", KRValue(2)}}, {{"DIAM", 0.0}}, {"M.DIAM = 0: must be above 0"}, true},
  };
  struct Held : TraySolve {
    using TraySolve::Tray;
    void TestBody() override {}
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held t;
    ASSERT_NO_FATAL_FAILURE(t.Tray(c.options, !c.panels));
    if (c.panels) {
      ASSERT_NO_FATAL_FAILURE(t.Fix("VAPIN.T", 115.0));
      ASSERT_NO_FATAL_FAILURE(model_sheet::TwoPanels(t));
      for (const auto& [path, value] : Values{{"VISCL", 0.3}, {"VISCVHYT", 0.01}})
        ASSERT_NO_FATAL_FAILURE(t.Set(path, KRValue(value)));
    }
    for (const auto& [path, value] : c.fixed) ASSERT_NO_FATAL_FAILURE(t.Fix(path, value));
    zek::clearDiagnostics();
    const zek::SolveResult r = zek::SolveSteadyState(t.fs);
    EXPECT_FALSE(r.ok);
    std::string said = r.message;
    for (const std::string& d : zek::diagnostics()) said += "\n" + d;
    for (const std::string& n : c.named) EXPECT_NE(said.find(n), std::string::npos) << said;
  }
}

// The packed stage heated by a medium at 150 °C (160 in, the outlet
// solved, for "LMTD"): the liquid feed of benzene and toluene at 95 °C, T
// and the duty solved.  "Constant temperature" Q = UA UCF6 (TMED - T);
// "LMTD" Q = UA UCF6 LMTD with the log mean of the medium's ends against
// T, and the medium's balance; "Condensing" the smaller of what the area
// passes and what the medium's flow gives up, each in turn.  The duty
// closes the stage's energy balance.
TEST(StageHeat, DutyFromTheMedium) {
  struct Case {
    const char* option;
    double ua, flow;  // UA, FL_MED
  };
  for (const Case& c : {Case{"Constant temperature", 1.0, 1000.0}, Case{"LMTD", 0.01, 1000.0},
                        Case{"Condensing", 1.0, 50.0}, Case{"Condensing", 1.0, 1000.0}}) {
    SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.flow));
    StageSheet s;
    const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
    const ferrant::PropertyPackage pkg(property_test::Components(names));
    ASSERT_NO_FATAL_FAILURE(s.Stage(names, kHalf, pkg.LiquidEnthalpy(95.0, kHalf).v, {},
                                    {{"STAGETYPE", KRValue(2)}, {"HEATOPT", KRValue(c.option)}}));
    for (const auto& [path, value] : Values{{"UA", c.ua}, {"TMED", 150.0}, {"TMED_IN", 160.0}, {"FL_MED", c.flow},
                                            {"HEATCP", 0.004}, {"LAMBDA_HEAT", 2.0}})
      ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
    for (const auto& [path, value] : Values{{"T", 95.0}, {"LIQOUT.F", 62.0}, {"FV_OUT", 38.0}, {"VAPOUT.F", 38.0},
                                            {"X(\"BENZENE\")", 0.416}, {"X(\"TOLUENE\")", 0.584},
                                            {"Y(\"BENZENE\")", 0.637}, {"Y(\"TOLUENE\")", 0.363},
                                            {"LEVEL_TRAY", 0.0625}, {"LEVEL", 0.0625}, {"VL", 0.0375},
                                            {"QL_OUT", 6.5}, {"TMED_OUT", 150.0}, {"LMTD", 60.0}})
      ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double t = s.Get("T"), q = s.Get("Q"), area = s.Get("UA") * s.Get("UCF6");
    const std::string option = c.option;
    if (option == "Constant temperature") {
      EXPECT_NEAR(q, area * (150.0 - t), 1e-12);
    } else if (option == "LMTD") {
      const double a = 160.0 - t, b = s.Get("TMED_OUT") - t;
      EXPECT_GT(a - b, 1.0);  // the medium cools: a true log mean
      EXPECT_NEAR(s.Get("LMTD"), (a - b) / std::log(a / b), 1e-9);
      EXPECT_NEAR(q, area * s.Get("LMTD"), 1e-12);
      EXPECT_NEAR(q, c.flow * 0.004 * (160.0 - s.Get("TMED_OUT")) / s.Get("UCF18"), 1e-12);
    } else {
      const double passed = area * (150.0 - t), given = c.flow * 2.0 * 0.001;
      EXPECT_NEAR(q, std::min(passed, given), 1e-12);
      // The flow of 50 limits the duty, that of 1000 leaves it to the area.
      EXPECT_EQ(given < passed, c.flow == 50.0);
    }
    EXPECT_EQ(s.Get("QR"), q);
    const double L = s.Get("LIQOUT.F"), V = s.Get("VAPOUT.F");
    EXPECT_NEAR(L * s.Get("HL") + V * s.Get("HV"), 100.0 * s.Get(StageFeed("H")) + q,
                1e-9 * 100.0 * std::fabs(s.Get("HV")));
  }
}

// The packed stage heated by a medium of its own holdup ("Dynamic"): the
// medium's outlet temperature TMED_OUT is a state.  At steady state it
// sits where the medium gives up what the area passes,
//   TMED_OUT = (FL_MED HEATCP TMED_IN + UCF18 UA UCF6 T) / (FL_MED HEATCP + UCF18 UA UCF6).
// After a step of TMED_IN from 160 to 170 °C it relaxes to the new value
// with the time constant MASS_MED HEATCP / (FL_MED HEATCP + UCF18 UA UCF6)
// (here 0.1 h), as long as T stays put.  T moves a little with the duty;
// a wide tray area keeps the stage's liquid large, and the check allows
// the medium the share of T's drift its balance passes on (UCF18 UA UCF6
// over the sum, here a half), plus ten times the run's tolerance on the
// medium's temperature for the integration (the run at relTol 1e-4 is
// some two tolerances off the relaxation, at 1e-8 and tighter the drift's
// share is all there is).  At 1e-4 that is 0.17 K of the 5 K the medium
// moves: a time constant a fifth off fails there, one a hundredth off at
// the tighter tolerances.
class StageHeatRun : public ::testing::TestWithParam<double> {};
TEST_P(StageHeatRun, DynamicMediumRelaxesWithItsTimeConstant) {
  const double relTol = GetParam();
  StageSheet s;
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  ASSERT_NO_FATAL_FAILURE(s.Stage(names, kHalf, pkg.LiquidEnthalpy(95.0, kHalf).v, {},
                                  {{"STAGETYPE", KRValue(2)}, {"HEATOPT", KRValue("Dynamic")}}));
  const double ua = 1.0, flow = 900000.0, cp = 0.004, mass = 180000.0;
  for (const auto& [path, value] : Values{{"UA", ua}, {"TMED_IN", 160.0}, {"FL_MED", flow}, {"HEATCP", cp},
                                          {"MASS_MED", mass}, {"STAGEAREA", 60.0}, {"DIAM", 9.0}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (const auto& [path, value] : Values{{"T", 95.0}, {"LIQOUT.F", 62.0}, {"FV_OUT", 38.0}, {"VAPOUT.F", 38.0},
                                          {"X(\"BENZENE\")", 0.416}, {"X(\"TOLUENE\")", 0.584},
                                          {"Y(\"BENZENE\")", 0.637}, {"Y(\"TOLUENE\")", 0.363},
                                          {"LEVEL_TRAY", 0.0625}, {"LEVEL", 0.0625}, {"VL", 3.75},
                                          {"ML", 35.6}, {"M", 35.6}, {"MC(\"BENZENE\")", 14.8},
                                          {"MC(\"TOLUENE\")", 20.8}, {"VV", 34.4}, {"QL_OUT", 6.5}, {"TMED_OUT", 127.0}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  ASSERT_TRUE(s.Solve().ok);
  const double area = s.Get("UCF18") * ua * s.Get("UCF6"), sum = flow * cp + area;
  auto settled = [&](double tin, double t) { return (flow * cp * tin + area * t) / sum; };
  const double t0 = s.Get("T"), out0 = s.Get("TMED_OUT");
  EXPECT_NEAR(out0, settled(160.0, t0), 1e-9);
  EXPECT_NEAR(s.Get("Q"), ua * s.Get("UCF6") * (out0 - t0), 1e-12);

  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_NO_FATAL_FAILURE(s.Set("TMED_IN", KRValue(170.0)));
  const double tau = mass * cp / sum;
  EXPECT_NEAR(tau, 0.1, 1e-12);
  const double out1 = settled(170.0, t0);
  double drift = 0.0;
  for (double t : {0.5 * tau, tau, 2.0 * tau, 5.0 * tau}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    drift = std::max(drift, std::fabs(s.Get("T") - t0));
    const double want = out1 + (out0 - out1) * std::exp(-t / tau);
    EXPECT_NEAR(s.Get("TMED_OUT"), want, area / sum * drift + 10.0 * (relTol * want + o.absTol));
  }
  EXPECT_LT(drift, 0.05);  // T nearly constant
  EXPECT_GT(run.Report().steps, 10);
}
INSTANTIATE_TEST_SUITE_P(Tolerances, StageHeatRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// Murphree efficiency where the stage cannot give the entering vapour:
// the last stage with no feed on it (the entering vapour's row reads NONS
// YIN = 0 with NONS 0, a zero row the solver reports singular by name), and
// a packed stage with a feed on it (the hydraulic vapour over COMPKELMA
// has no equation off a tray or drum: the assembly finds the stage an
// equation short per component, and names that vapour's fractions first).
TEST(StageReports, MurphreeWithoutItsEnteringVapour) {
  struct Case {
    int stage;
    const char* ons;
    std::vector<std::string> named;
  };
  for (const Case& c : {Case{3, "", {"singular", "M: ZQ_Eqn"}}, Case{2, "f1\"", {"not square", "equations, ", "degrees of freedom 2: M 2 (", "give 2 of Y_HYT(\"BENZENE\"), Y_HYT(\"TOLUENE\"),", "variables without an equation"}}}) {
    SCOPED_TRACE(c.stage);
    StageSheet s;
    const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
    const ferrant::PropertyPackage pkg(property_test::Components(names));
    ASSERT_NO_FATAL_FAILURE(s.Stage(names, kHalf, pkg.LiquidEnthalpy(95.0, kHalf).v, {},
                                    {{"STAGENUMBER", KRValue(c.stage)},
                                     {"STAGETYPE", KRValue(2)},
                                     {"EFFTYPE", KRValue("Murphree")},
                                     {"ONS", ZQ_StrSetValue(c.ons)}}));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(r.ok);
    for (const std::string& n : c.named) EXPECT_NE(r.message.find(n), std::string::npos) << r.message;
  }
}

// The packed stage 2 closed (no feed, nothing from below, the weir above
// any level) under reverse flow, with a two-phase stream from above a1 and
// the outlet's flow fixed, heated: the pressure rises, the stream flashes
// less vapour, and the outlet flow, first within the vapour from above
// (the stage taking the rest of it back), ends above it (the stage's own
// vapour joining it).  The integrator locates the switch; on both sides
// each step closes the component and energy balances of the stage with
// its outlet port.
TEST(StageRun, OutletFlowThroughTheVapourFromAbove) {
  property_test::Sheet s("M.");
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  ASSERT_NO_FATAL_FAILURE(model_sheet::ReverseFlowStage(s, names));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const double d = 1.0, ht = 3.0, fa = 10.0, outlet = 4.6, duty = 0.1;
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  const std::string a = "FAB.CONNECTION(\"a1\").";
  const std::vector<double> za = {0.6, 0.4};
  const double ha = 0.5 * pkg.LiquidEnthalpy(85.0, za).v + 0.5 * pkg.VapourEnthalpy(90.0, za).v;
  for (const auto& [path, value] :
       Values{{"DIAM", d}, {"HT", ht}, {"STAGEAREA", 3.141592653589793 * d * d / 4}, {"L_WEIR", 0.7},
              {"HT_WEIR", 10.0}, {"P_DIFF", 0.0}, {"VAPOUT.F", outlet}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},
              {"VAPIN.H", 0.0}, {a + "F", fa}, {a + "H", ha}, {"VAPOUT.H_REV", ha}, {"QR", duty}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (size_t i = 0; i < 2; ++i) {
    for (const char* port : {"LIQIN.Z", "VAPIN.Z", "VAPOUT.Z_REV"}) ASSERT_NO_FATAL_FAILURE(s.Fix(Of(port, names[i]), 0.5));
    ASSERT_NO_FATAL_FAILURE(s.Fix(Of(a + "Z", names[i]), za[i]));
  }
  // The given values: the holdups (initial by the stage's assignments) and T.
  ASSERT_TRUE(s.fs.SetSpec("M.T", ZQ_Initial)) << s.fs.Error();
  for (const auto& [path, value] : Values{
           {"T", 80.0}, {"MC(\"BENZENE\")", 4.0}, {"MC(\"TOLUENE\")", 6.0}, {"P", 0.7}, {"VF", 0.01}, {"LF", 0.99},
           {"RHOL", 9.0}, {"RHOV", 0.03}, {"M", 10.0}, {"ML", 9.9}, {"MV", 0.1}, {"VL", 1.1}, {"VV", 1.25},
           {"LEVEL", 1.4}, {"LEVEL_TRAY", 1.4}, {"T_ABC(\"a1\")", 85.0}, {"LFAB(\"a1\")", 0.5},
           {"VFAB(\"a1\")", 0.5}, {"FL_AB(\"a1\")", fa / 2}, {"FV_AB(\"a1\")", fa / 2}, {"P_ABC(\"a1\")", 0.7},
           {"FV_OUT", outlet - fa / 2}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  // Backward Euler with the step's size controlled, so that the switch is
  // located and each step's balance is the formula's.
  zek::IntegrationOptions options;
  options.maxOrder = 1;
  options.step = 0.01;
  options.maxStep = 0.02;
  zek::Integrator run(s.fs, options);
  std::vector<std::string> paths = model_sheet::OutletSwitchPaths("VAPOUT", names);
  paths.push_back("Q");
  for (const std::string& p : paths) ASSERT_TRUE(run.Record("M." + p)) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().message;
  const zek::IntegrationReport& report = run.Report();
  EXPECT_EQ(report.switches, 1) << report.Summary();
  // Branch 2 of both chains ends: each component's row and the enthalpy's.
  EXPECT_EQ(report.lastSwitch, "M: ZQ_If141 (on VAPOUT.F, FV_AB(\"a1\")) no longer holds (2 alike), "
            "M: ZQ_If144 (on VAPOUT.F, FV_AB(\"a1\")) no longer holds");
  model_sheet::ExpectOutletSwitchRun(run, {fa, ha, outlet, duty, za}, names, options.relTol);
  // The duty passes unchanged all along (T stays inside the duty's band).
  for (double q : run.Series(static_cast<int>(paths.size()) - 1)) EXPECT_NEAR(q, duty, 1e-12);
}

}  // namespace
