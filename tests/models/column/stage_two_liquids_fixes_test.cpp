// The stage with free water or two liquids on its README list, from its
// defaults: a packed stage as a flash drum heated by its duty, fed water
// and toluene 30/70 as a liquid at 25 °C (by its H, or by its flash
// temperature T_ONC where the feed is named), solves and stands at the
// answer the vapour pressures give (tests/support/water_toluene.h); and
// the top stage's decanter, on a packing and on a tray, fed water beside
// toluene, benzene or n-hexane, solves and stands at the heteroazeotrope,
// the vapour its duty boils, the moles closing over its outlets and the
// liquid passed on below in the shares the distillate's draws leave; and
// the same decanter on a vessel, its liquid at the given LEVEL, the
// liquids' volume and the water's layer by the vessel's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/two_liquid_runs.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr double kP = 1.01325;

using model_sheet::Join;

// The feed f1: 100 kmol/h at 25 °C, by its H or its flash temperature.
Values Feed(bool named) {
  Values v = {{kFeed + "F", 100.0},
              {Of(kFeed + "Z", "WATER"), water_toluene::kWater},
              {Of(kFeed + "Z", "TOLUENE"), water_toluene::kToluene}};
  if (named)
    v.insert(v.end(), {{"T_ONC(\"f1\")", 25.0}, {"P_RATON(\"f1\")", 1.0}});
  else
    v.push_back({kFeed + "H", water_toluene::LiquidFeedEnthalpy(25.0)});
  return v;
}

// The rest of the packed stage's list (stage.h), the duty `q` in GJ/h.
Values Stage(double q, double p) {
  Values v = {{"VAPOUT.P", p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},   {"VAPIN.H", 0.0}, {"DIAM", 1.0},
              {"HT", 0.6},      {"QR", q},        {"EFFO", 1.0},      {"STAGEAREA", 0.6}, {"L_WEIR", 0.7},
              {"HT_WEIR", 0.05}, {"P_DIFF", 0.0}};
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"})
    v.insert(v.end(), {{Of(port, "WATER"), water_toluene::kWater}, {Of(port, "TOLUENE"), water_toluene::kToluene}});
  return v;
}

Row Drum(std::string name, const char* phases, bool named, double q, bool three, double p = kP) {
  Row r{.name = std::move(name),
        .type = "STAGE",
        .components = water_toluene::kComponents,
        .options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({Feed(named), Stage(q, p)}),
        .listed = {"every kind", "every kind but a tray of panels", "tray (0) or packing (2), weir",
                   "packing (2), as in a flash drum"}};
  if (named) r.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// The top stage's decanter (DECONE 1) at P, its liquid passing on below
// over the weir of a packing (STAGETYPE 2) or of a tray (0, with 20 kmol/h
// of the feed's mix rising as vapour 10 K above the heteroazeotrope, which
// holds the tray from weeping): the feed f1 100 kmol/h of water and `f`'s
// hydrocarbon 30/70 as liquid at 25 °C, heated to boil some 20 kmol/h of
// it at the heteroazeotrope; the distillate "distl" draws 20 kmol/h of the
// hydrocarbon's liquid and 10 of the water's by their mass flows.  By
// hand, the liquids taken as immiscible: T where the two vapour pressures
// add up to P, the vapour's water at its own vapour pressure, the vapour
// the heat balance on the pure liquids boils (the rising vapour as the
// liquids at T and its heat above theirs as duty), each component's moles in
// out again as vapour, distillate and the liquid passed on, and that
// liquid's share of the hydrocarbon's liquid BETA what the water entering
// leaves of it once the vapour's water (Psat_W / P of the vapour) and the
// distillate's are out.  The top stage writes only its vapour's flow of
// the outlet vapour, so the moles are summed here over its own members.
// Its start stands at the answer (what the weir holds, the liquids in the
// shares the draws leave): Newton's method needs a step or two.
Row DecanterTop(const two_liquid_runs::Fluid& f, const char* phases, const std::string& tag, double p, int type) {
  const std::string feed = "FON.CONNECTION(\"f1\")";
  const double h = f.liquid(25.0), q = two_liquid_runs::DutyBoiling(f, p, h, 20.0);
  const double rising = type == 0 ? 20.0 : 0.0, taz = f.heteroazeotrope(p), hv = f.vapour(taz + 10.0);
  const ferrant::PropertyPackage other({ferrant::FindComponent(f.other)}), water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0};
  const double other1 = 20.0, water2 = 10.0;
  Values fixes = Join({two_liquid_runs::Stream(feed, f, 100.0, h),
                       {{"VAPOUT.P", p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"VAPIN.H", rising > 0.0 ? hv : 0.0},
                        {"DIAM", 1.0}, {"HT", 0.6}, {"QR", q}, {"EFFO", 1.0}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7},
                        {"HT_WEIR", 0.05}, {"FML1DIST_DRWR", other1 * other.MolarWeight(one).v},
                        {"FML2DIST_DRWR", water2 * water.MolarWeight(one).v}}});
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"})
    fixes.insert(fixes.end(), {{Of(port, "WATER"), f.z(0)}, {Of(port, f.other), f.z(1)}});
  std::vector<std::string> listed = {"every kind", "every kind but a tray of panels", "tray (0) or packing (2), weir",
                                     "the top stage's decanter (DECONE 1) on a tray"};
  if (type == 2) {
    fixes.push_back({"P_DIFF", 0.0});
    listed.push_back("packing (2), as in a flash drum");
  } else {
    fixes.insert(fixes.end(), {{"VAPIN.P", p + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", rising}});
    listed.insert(listed.end(), {"simple tray (0, NHYPASS 0 or 7) or top vessel (1)",
                                 "simple tray or top vessel, default versions"});
  }
  Row r{.name = "decanter_top_" + tag,
        .type = "STAGE",
        .components = f.list(),
        .options = {{"STAGENUMBER", KRValue(1)}, {"STAGETYPE", KRValue(type)}, {"VALIDPHASES", KRValue(phases)},
                    {"DECONE", KRValue(1)}},
        .stubs = {{"FON", "f1"}, {"LIQDRAW", "distl"}},
        .fixes = fixes,
        .balanced = false,
        .iterations = 3,
        .listed = listed};
  r.answer = [f, p, h, q, water2, rising, taz, hv](zek::Flowsheet& fs) {
    using two_liquid_runs::Get;
    two_liquid_runs::ExpectThreePhases(fs, f, p);
    const double v = Get(fs, "FV_OUT");
    EXPECT_NEAR(v, two_liquid_runs::Boiled(f, p, 100.0, h, q + rising * (hv - f.liquid(taz))), 0.5)
        << "the vapour the heat boils";
    const std::string d = "LIQDRAW.CONNECTION(\"distl\").";
    const double distilled = Get(fs, d + "F"), passed = Get(fs, "LIQOUT.F");
    for (int i = 0; i < 2; ++i) {
      const char* c = f.name(i);
      EXPECT_NEAR(v * Get(fs, Of("Y", c)) + distilled * Get(fs, Of(d + "Z", c)) + passed * Get(fs, Of("LIQOUT.Z", c)),
                  (100.0 + rising) * f.z(i), 1e-8 * 100.0)
          << c << ": moles in less moles out";
    }
    const double yw = water_toluene::Psat("WATER", Get(fs, "T")) / p;
    EXPECT_NEAR(Get(fs, "BETA"), 1.0 - ((100.0 + rising) * f.z(0) - v * yw - water2) / passed, 0.01)
        << "the hydrocarbon's share of the liquid passed on";
  };
  return r;
}

// The top stage's decanter on a vessel (STAGETYPE 1, a top vessel fed
// through its orifice; 3, a vessel without vapour from below), the same
// feed and duty as over the weir: the liquid stands at LEVEL 0.3 m in the
// upright flat-headed vessel 1 m across, the distillate "distl" draws
// 20 kmol/h of the hydrocarbon's liquid and 10 of the water's by their
// mass flows, and the rest of the liquid leaves as the mixed liquid by
// the draw "reflux" the level sets.  By hand as over the weir (the
// heteroazeotrope, the vapour the heat boils, the moles over the outlets,
// the reflux's share BETA of the hydrocarbon's liquid), the liquids'
// volume VL1 + VL2 the level's by the geometry, pi D^2 / 4 LEVEL, and the
// water's layer LEVELL2 its volume VL2 over that area.
Row DecanterVessel(const two_liquid_runs::Fluid& f, const char* phases, const std::string& tag, double p, int type) {
  const std::string feed = "FON.CONNECTION(\"f1\")";
  const double h = f.liquid(25.0), q = two_liquid_runs::DutyBoiling(f, p, h, 20.0);
  const ferrant::PropertyPackage other({ferrant::FindComponent(f.other)}), water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0};
  const double water2 = 10.0, level = 0.3, diam = 1.0;
  Values fixes = Join({two_liquid_runs::Stream(feed, f, 100.0, h),
                       {{"VAPOUT.P", p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"VAPIN.H", 0.0}, {"DIAM", diam},
                        {"HT", 0.6}, {"QR", q}, {"EFFO", 1.0}, {"LEVEL", level},
                        {"FML1DIST_DRWR", 20.0 * other.MolarWeight(one).v},
                        {"FML2DIST_DRWR", water2 * water.MolarWeight(one).v}}});
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"})
    fixes.insert(fixes.end(), {{Of(port, "WATER"), f.z(0)}, {Of(port, f.other), f.z(1)}});
  std::vector<std::string> listed = {"every kind", "every kind but a tray of panels", "vessel (1, 3)",
                                     "liquid draws of a vessel", "the top stage's decanter (DECONE 1) on a vessel"};
  if (type == 1) {
    fixes.insert(fixes.end(), {{"VAPIN.P", p + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0}});
    listed.insert(listed.end(), {"simple tray (0, NHYPASS 0 or 7) or top vessel (1)",
                                 "simple tray or top vessel, default versions"});
  } else {
    fixes.push_back({"P_DIFF", 0.0});
    listed.push_back("sump (3)");
  }
  Row r{.name = "decanter_vessel_" + tag,
        .type = "STAGE",
        .components = f.list(),
        .options = {{"STAGENUMBER", KRValue(1)}, {"STAGETYPE", KRValue(type)}, {"VALIDPHASES", KRValue(phases)},
                    {"DECONE", KRValue(1)}},
        .stubs = {{"FON", "f1"}, {"LIQDRAW", "distl"}, {"LIQDRAW", "reflux"}},
        .fixes = fixes,
        .balanced = false,
        .iterations = 3,
        .listed = listed};
  r.answer = [f, p, h, q, water2, level, diam](zek::Flowsheet& fs) {
    using two_liquid_runs::Get;
    two_liquid_runs::ExpectThreePhases(fs, f, p);
    const double v = Get(fs, "FV_OUT");
    EXPECT_NEAR(v, two_liquid_runs::Boiled(f, p, 100.0, h, q), 0.5) << "the vapour the heat boils";
    const std::string d = "LIQDRAW.CONNECTION(\"distl\").", rf = "LIQDRAW.CONNECTION(\"reflux\").";
    const double distilled = Get(fs, d + "F"), passed = Get(fs, rf + "F");
    EXPECT_NEAR(Get(fs, "LIQOUT.F"), 0.0, 1e-12) << "a vessel passes no liquid on below";
    for (int i = 0; i < 2; ++i) {
      const char* c = f.name(i);
      EXPECT_NEAR(v * Get(fs, Of("Y", c)) + distilled * Get(fs, Of(d + "Z", c)) + passed * Get(fs, Of(rf + "Z", c)),
                  100.0 * f.z(i), 1e-8 * 100.0)
          << c << ": moles in less moles out";
    }
    const double yw = water_toluene::Psat("WATER", Get(fs, "T")) / p;
    EXPECT_NEAR(Get(fs, "BETA"), 1.0 - (100.0 * f.z(0) - v * yw - water2) / passed, 0.01)
        << "the hydrocarbon's share of the reflux";
    const double held = std::acos(-1.0) / 4.0 * diam * diam * level;
    EXPECT_NEAR(Get(fs, "VL1") + Get(fs, "VL2"), held, 1e-9) << "the liquids' volume at the level";
    EXPECT_NEAR(Get(fs, "VL"), held, 1e-9) << "the liquid's volume at the level";
    EXPECT_NEAR(Get(fs, "LEVELL2"), Get(fs, "VL2") / (std::acos(-1.0) / 4.0 * diam * diam), 1e-9)
        << "the water's layer at its volume";
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    // Heated to three phases (the sensible heat to the heteroazeotrope is
    // about 0.8 GJ/h, the rest boils some 20 kmol/h), at 1 atm and at 3
    // bar; and heated until the vapour (near 0.56 water at the
    // heteroazeotrope) has taken all the water: no free water stands.
    rows.push_back(Drum(t + "_heated_named_feed", phases, true, 1.6, true));
    rows.push_back(Drum(t + "_heated_feed_by_enthalpy", phases, false, 1.6, true));
    rows.push_back(Drum(t + "_heated_at_3_bar", phases, false, 2.0, true, 3.0));
    rows.push_back(Drum(t + "_boiled_past_the_free_water", phases, false, 3.6, false));
  }
  // The top stage's decanter beside each hydrocarbon at 1 atm on a
  // packing, beside benzene at 3 bar, and beside toluene on a tray.
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    for (const two_liquid_runs::Fluid& f : two_liquid_runs::kFluids)
      rows.push_back(DecanterTop(f, phases, t + "_" + f.tag, kP, 2));
    rows.push_back(DecanterTop(two_liquid_runs::kBenzene, phases, t + "_water_benzene_at_3_bar", 3.0, 2));
    rows.push_back(DecanterTop(two_liquid_runs::kToluene, phases, t + "_water_toluene_on_a_tray", kP, 0));
  }
  // The top stage's decanter on a vessel beside each hydrocarbon at 1 atm
  // and 3 bar, on a top vessel and on one without vapour from below.
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    for (const two_liquid_runs::Fluid& f : two_liquid_runs::kFluids)
      for (const auto& [p, at] : {std::pair{kP, "at_1_atm"}, std::pair{3.0, "at_3_bar"}}) {
        rows.push_back(DecanterVessel(f, phases, t + "_" + f.tag + "_" + at, p, 1));
        rows.push_back(DecanterVessel(f, phases, t + "_" + f.tag + "_" + at + "_without_vapour_from_below", p, 3));
      }
  }
  return rows;
}

class StageTwoLiquidsFixes : public ::testing::TestWithParam<Row> {};
TEST_P(StageTwoLiquidsFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(StageTwoLiquidsFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(StageTwoLiquidsFixes, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Drums, StageTwoLiquidsFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
