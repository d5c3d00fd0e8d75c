// Trays of hydraulic panels (STAGETYPE 0, NHYPASS 1 to 4) and a tray of
// packed hydraulics (NHYPASS 7) holding water beside a hydrocarbon under
// "Vapor-Liquid-Liquid" and "Vapor-Liquid-FreeWater", as a tray in a
// column holds them: vapour rising through it from the tray below at the
// heteroazeotrope (or 10 K above it), a liquid feed of water and the
// hydrocarbon at 25 °C (at 5 bar at 80 °C), no duty.  Each is given its
// README list alone and
// solves from the defaults within 30 Newton iterations to the three
// phases the test's own balances give on the package's vapour pressures
// and pure components' enthalpies (the liquids taken as immiscible):
// T at the heteroazeotrope, the vapour's water at Psat_W / P, the vapour
// that leaves what the rising vapour keeps once it has brought the feed
// to the heteroazeotrope, each liquid what the vapour leaves of its own
// component.  Fed at 25 °C at 5 bar beside n-hexane, short of its bubble
// point, the given values are refused by name.  One tray of each kind is
// also run after a step of its feed (tests/support/two_liquid_runs.h).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/two_liquid_runs.h"
#include "tests/support/water_hydrocarbon.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using two_liquid_runs::Fluid;
using two_liquid_runs::Get;
using two_liquid_runs::Of;
using water_toluene::Psat;
using water_toluene::PureEnthalpy;

const std::string kFeed = "FON.CONNECTION(\"f1\")";
constexpr double kRising = 50.0, kFlow = 100.0;  // kmol/h of vapour from the tray below, of the feed

// A tray's hydraulics: panels (1 to 4) or packed (7); the feed named in
// ONS (given by its flash temperature) or by its H.
struct Tray {
  const Fluid* fluid;
  const char* phases;
  double p;        // bar
  int nhypass;     // 1 to 4 panels, 7 packed hydraulics
  bool named;      // the feed named in ONS
  double above;    // K the rising vapour stands above the heteroazeotrope
  double feedT = 25.0;  // °C, the liquid feed's
};

// The vapour rising from the tray below: the heteroazeotrope's at P (its
// water at Psat_W / P, the liquids immiscible), `above` K past its
// temperature; its enthalpy as an ideal gas.
struct Rising {
  double taz, t, yw, h;
};
Rising RisingOf(const Fluid& f, double p, double above) {
  const double taz = f.heteroazeotrope(p), t = taz + above, yw = Psat("WATER", taz) / p;
  return {taz, t, yw, yw * PureEnthalpy("WATER", t, true) + (1.0 - yw) * PureEnthalpy(f.other, t, true)};
}

// The vapour that leaves by hand: the rising vapour, less what condenses
// to bring the feed (entering as the pure liquids at `h`) to the
// heteroazeotrope, plus what its heat above the heteroazeotrope's vapour
// boils, over what a mole of that vapour takes from the liquids.
double VapourLeaving(const Fluid& f, double p, double flow, double h, const Rising& r) {
  const double hvAz = r.yw * PureEnthalpy("WATER", r.taz, true) + (1.0 - r.yw) * PureEnthalpy(f.other, r.taz, true);
  return kRising + two_liquid_runs::Boiled(f, p, flow, h, kRising * (r.h - hvAz));
}

Row TrayRow(const Tray& t, double flow) {
  const Fluid& f = *t.fluid;
  const Rising r = RisingOf(f, t.p, t.above);
  const double h = f.liquid(t.feedT);
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(f.other)});
  const double y[2] = {r.yw, 1.0 - r.yw};
  Values fixes = {{kFeed + ".F", flow},
                  {Of(kFeed + ".Z", "WATER"), f.z(0)},
                  {Of(kFeed + ".Z", f.other), f.z(1)},
                  {"VAPOUT.P", t.p},
                  {"LIQIN.F", 0.0},
                  {"LIQIN.H", 0.0},
                  {Of("LIQIN.Z", "WATER"), f.z(0)},
                  {Of("LIQIN.Z", f.other), f.z(1)},
                  {"VAPIN.F", kRising},
                  {"VAPIN.H", r.h},
                  {Of("VAPIN.Z", "WATER"), r.yw},
                  {Of("VAPIN.Z", f.other), 1.0 - r.yw},
                  {"DIAM", 1.0},
                  {"HT", 0.6},
                  {"QR", 0.0},
                  {"EFFO", 1.0},
                  {"STAGEAREA", 0.6}};
  if (t.named)
    fixes.insert(fixes.end(), {{"T_ONC(\"f1\")", t.feedT}, {"P_RATON(\"f1\")", 1.0}});
  else
    fixes.push_back({kFeed + ".H", h});
  std::vector<std::string> listed = {"every kind"};
  const double rhoV = pkg.VapourMolarDensity(r.t, t.p, y).v;
  if (t.nhypass == 7) {
    fixes.insert(fixes.end(), {{"K_PACK", 0.005}, {"VAPIN.P", t.p + 0.01}, {"RHOVIN", rhoV}});
    listed.insert(listed.end(), {"every kind but a tray of panels", "tray of packed hydraulics",
                                 "simple tray (0, NHYPASS 0 or 7) or top vessel (1)",
                                 "simple tray or top vessel, default versions"});
  } else {
    for (int k = 1; k <= t.nhypass; ++k) {
      const std::string at = "(" + std::to_string(k) + ")";
      fixes.insert(fixes.end(), {{"A_ACTFRACM" + at, 1.0 / t.nhypass}, {"DCE_AREAM" + at, 0.03}});
    }
    listed.insert(listed.end(), {"tray of panels (0", "tray (0), NHYPASS below 5"});
    if (!t.named) {
      fixes.insert(fixes.end(), {{"RHOVIN", rhoV}, {"MWVIN", pkg.MolarWeight(y).v}, {"VAPIN.T", r.t}});
      listed.push_back("tray of panels, no feed named");
    }
  }
  Row row{.name = "stage",
          .type = "STAGE",
          .components = f.list(),
          .options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(0)}, {"VALIDPHASES", KRValue(t.phases)},
                      {"NHYPASS", KRValue(t.nhypass)}},
          .stubs = {{"FON", "f1"}},
          .fixes = fixes,
          .listed = listed};
  if (t.named) row.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  const double p = t.p;
  const int nhypass = t.nhypass;
  row.answer = [f, p, flow, h, r, nhypass](zek::Flowsheet& fs) {
    two_liquid_runs::ExpectThreePhases(fs, f, p);
    const double v = VapourLeaving(f, p, flow, h, r);
    EXPECT_NEAR(Get(fs, "VAPOUT.F"), v, 0.5) << "the vapour the rising vapour keeps";
    // What the vapour leaves of each component as liquid, each liquid of
    // its own component.
    const double liquid = flow + kRising - v, hydrocarbon = flow * f.z(1) + (kRising - v) * (1.0 - r.yw);
    EXPECT_NEAR(Get(fs, "LIQOUT.F"), liquid, 0.5);
    const double lf1 = Get(fs, "LF1"), lf2 = Get(fs, "LF2");
    const double held = (Get(fs, Of("X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("X2", "WATER")) < 0.5 ? lf2 : 0.0);
    EXPECT_NEAR(held / (lf1 + lf2), hydrocarbon / liquid, 0.01) << "the hydrocarbon's liquid (the lever rule)";
    if (nhypass < 5) {
      // The rising vapour holds the tray from weeping; the rating sees it
      // (the feed enters as liquid alone).
      EXPECT_NEAR(Get(fs, "FL_WEEP"), 0.0, 1e-9) << "no weeping with vapour rising";
      EXPECT_NEAR(Get(fs, "FV_HYT"), kRising, 1e-6) << "the vapour the rating sees";
    } else {
      // The liquid's share of the stage is K_PACK times its superficial
      // velocity in m/h, the two liquids' volumes at the package's
      // densities of their compositions.
      const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent(f.other)},
                                          ferrant::LiquidModel::kNrtl);
      const double tt = Get(fs, "T"), beta = Get(fs, "BETA");
      const double x1[2] = {Get(fs, Of("X1", "WATER")), Get(fs, Of("X1", f.other))};
      const double x2[2] = {Get(fs, Of("X2", "WATER")), Get(fs, Of("X2", f.other))};
      const double perMole = beta / nrtl.LiquidMolarDensity(tt, x1).v + (1.0 - beta) / nrtl.LiquidMolarDensity(tt, x2).v;
      EXPECT_NEAR(Get(fs, "VL") / Get(fs, "V"), 0.005 * Get(fs, "LIQOUT.F") * perMole / 0.6, 1e-6)
          << "the packing's holdup";
    }
  };
  return row;
}

std::string NameOf(const Tray& t) {
  std::string tag = std::string(t.phases) == "Vapor-Liquid-Liquid" ? "two_liquids_" : "free_water_";
  tag += t.fluid->tag;
  tag += t.nhypass == 7 ? "_packed_hydraulics" : "_panels_" + std::to_string(t.nhypass);
  if (!t.named && t.nhypass != 7) tag += "_feed_not_named";
  if (t.p > 2.0) tag += "_5_bar";
  if (t.above > 0.0) tag += "_vapour_10_K_above";
  if (t.feedT != 25.0) tag += "_fed_at_" + std::to_string(static_cast<int>(t.feedT)) + "_C";
  return tag;
}
void PrintTo(const Tray& t, std::ostream* os) { *os << NameOf(t); }

std::vector<Tray> Trays() {
  std::vector<Tray> trays;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions)
    for (const Fluid* f : {&two_liquid_runs::kToluene, &two_liquid_runs::kHexane}) {
      for (int n : {1, 2, 3, 4}) trays.push_back({f, phases, two_liquid_runs::kAtm, n, true, 0.0});
      trays.push_back({f, phases, two_liquid_runs::kAtm, 7, false, 0.0});
      // The rating reads the inlet vapour given alone; and vapour rising
      // superheated.
      trays.push_back({f, phases, two_liquid_runs::kAtm, 2, false, 0.0});
      trays.push_back({f, phases, two_liquid_runs::kAtm, 2, true, 10.0});
      trays.push_back({f, phases, two_liquid_runs::kAtm, 7, false, 10.0});
      // At 5 bar, the feed at 80 °C: at 25 °C the vapour rising beside
      // n-hexane does not bring it to the heteroazeotrope (Refused below).
      trays.push_back({f, phases, 5.0, 2, true, 0.0, 80.0});
      trays.push_back({f, phases, 5.0, 7, false, 0.0, 80.0});
    }
  return trays;
}
std::string TrayName(const ::testing::TestParamInfo<Tray>& i) { return NameOf(i.param); }

Row Named(const Tray& t) {
  Row r = TrayRow(t, kFlow);
  r.name = NameOf(t);
  return r;
}

class StagePanelsTwoLiquids : public ::testing::TestWithParam<Tray> {};
TEST_P(StagePanelsTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(Named(GetParam()));
}
TEST_P(StagePanelsTwoLiquids, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(Named(GetParam())); }
TEST_P(StagePanelsTwoLiquids, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(Named(GetParam())));
}
INSTANTIATE_TEST_SUITE_P(Trays, StagePanelsTwoLiquids, ::testing::ValuesIn(Trays()), TrayName);

// Fed at 25 °C at 5 bar beside n-hexane, the rising vapour all condensed
// does not bring what enters to its bubble point: the stage's contents
// stay liquid, with no vapour at P above them, a state that cannot be.
// Its given values are refused before any Newton step, naming that state
// and the least duty, all that enters at its bubble point as the two
// liquids less what it brings.
std::vector<Tray> Refused() {
  std::vector<Tray> trays;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions)
    for (int n : {2, 7}) trays.push_back({&two_liquid_runs::kHexane, phases, 5.0, n, n != 7, 0.0});
  return trays;
}
class StagePanelsTwoLiquidsRefused : public ::testing::TestWithParam<Tray> {};
TEST_P(StagePanelsTwoLiquidsRefused, BelowItsBubblePointByName) {
  const Tray& t = GetParam();
  const Row r = Named(t);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  EXPECT_FALSE(s.square());
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok);
  EXPECT_EQ(solved.newton.iterations, 0);
  EXPECT_EQ(solved.message.rfind("given values that cannot be together:\n  M: the stage's contents stay below their "
                                 "bubble point: its duty QR = 0 GJ/h falls short of the ",
                                 0),
            0u)
      << solved.message;
  // The bubble point the test's own flash gives (NRTL activities and
  // vapour pressures: the heteroazeotrope, or beside free water where the
  // free water's vapour pressure and the hydrocarbon's over its liquid
  // add up to P); the package's liquids mix ideally, so all that enters
  // as liquid there holds its pure components' enthalpies.
  const Fluid& f = *t.fluid;
  const Rising rising = RisingOf(f, t.p, t.above);
  const water_hydrocarbon::Pair pair(f.other);
  const double bubble = std::string(t.phases) == "Vapor-Liquid-Liquid"
                            ? water_hydrocarbon::Heteroazeotrope(pair, t.p).t
                            : water_hydrocarbon::FreeWaterThreePhases(pair, t.p);
  const double water = kFlow * f.z(0) + kRising * rising.yw, other = kFlow * f.z(1) + kRising * (1.0 - rising.yw);
  const double least = water * PureEnthalpy("WATER", bubble, false) + other * PureEnthalpy(f.other, bubble, false) -
                       kFlow * f.liquid(t.feedT) - kRising * rising.h;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(solved.message, m, std::regex("falls short of the ([-0-9.e+]+) GJ/h")))
      << solved.message;
  EXPECT_NEAR(std::stod(m[1]), least, 1e-6 * std::fabs(least) + 1e-9) << solved.message;
  ASSERT_TRUE(std::regex_search(solved.message, m, std::regex("bubble point of ([-0-9.e+]+) C"))) << solved.message;
  EXPECT_NEAR(std::stod(m[1]), bubble, 1e-6) << solved.message;
}
INSTANTIATE_TEST_SUITE_P(Trays, StagePanelsTwoLiquidsRefused, ::testing::ValuesIn(Refused()), TrayName);

// A tray of two panels and one of packed hydraulics, water beside toluene
// under two liquids at 1 atm, run from its steady state after its feed
// steps 10 % up at relTol 1e-6: it settles at the steady state of the
// larger feed solved apart, and at its hand answer
// (tests/support/two_liquid_runs.h).  Its liquid holds some 0.5 kmol
// through 120 kmol/h.
std::vector<two_liquid_runs::Run> Runs() {
  std::vector<two_liquid_runs::Run> runs;
  for (int n : {2, 7}) {
    const Tray t{&two_liquid_runs::kToluene, "Vapor-Liquid-Liquid", two_liquid_runs::kAtm, n, n != 7, 0.0};
    runs.push_back({NameOf(t), [t](double flow) { return TrayRow(t, flow); }, kFeed + ".F", kFlow, 5.0});
  }
  return runs;
}
class StagePanelsTwoLiquidsRuns : public ::testing::TestWithParam<two_liquid_runs::Run> {};
TEST_P(StagePanelsTwoLiquidsRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Trays, StagePanelsTwoLiquidsRuns, ::testing::ValuesIn(Runs()), two_liquid_runs::NameOf);

}  // namespace

