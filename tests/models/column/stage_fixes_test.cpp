// What the stage's README rows list as the user's fixes, per kind of stage:
// exactly those values on a stage alone (stage 2 of 3 unless it is the top
// or bottom vessel) make a square system that solves from the stage's
// defaults, with every value read and needed (input_list.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/column/stage_list.h"
#include "tests/models/input_list.h"
#include "tests/support/flooding_by_hand.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using input_list::Row;
using input_list::Values;

const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr double kP = 1.01325;

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
constexpr double kHalf[2] = {0.5, 0.5};

// Benzene and toluene half and half at 95 °C and 1 atm, two-phase: its
// enthalpy from the package's split there.
double FeedEnthalpy() {
  const ferrant::Split s = Package().RachfordRice(95.0, kP, kHalf);
  return (1.0 - s.beta) * Package().LiquidEnthalpy(95.0, s.x).v + s.beta * Package().VapourEnthalpy(95.0, s.y).v;
}

// The same feed all liquid at `t` °C.
double LiquidEnthalpy(double t) { return Package().LiquidEnthalpy(t, kHalf).v; }

Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// `values` with those of `by` in place of the same paths, the others of
// `by` added.
Values With(Values values, const Values& by) {
  for (const auto& [path, value] : by) {
    auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == path; });
    if (at != values.end())
      at->second = value;
    else
      values.push_back({path, value});
  }
  return values;
}

// The feed f1 on FON: its flow and composition; `by` its enthalpy or, for
// a feed named in ONS, the stage's flash temperature T_ONC of it.
Values Feed(const std::string& by) {
  Values v = {{kFeed + "F", 100.0}, {Of(kFeed + "Z", "BENZENE"), 0.5}, {Of(kFeed + "Z", "TOLUENE"), 0.5}};
  if (by == "H") v.push_back({kFeed + "H", FeedEnthalpy()});
  if (by == "T_ONC") v.insert(v.end(), {{"T_ONC(\"f1\")", 95.0}, {"P_RATON(\"f1\")", 1.0}});
  return v;
}

// What every stage reads and a tray's or packing's weir
// (tests/models/column/stage_list.h).
using stage_list::kEvery;
using stage_list::kWeir;
// The vapour from below through a tray's orifice: its pressure and
// density, and under the default version its flow (the orifice law there
// acts on FV_INP).
const Values kOrifice = {{"VAPIN.P", kP + 0.01}, {"RHOVIN", 0.03}};

// Vapour rising from below: 50 kmol/h of the half-and-half mixture at
// 105 °C, just above its dew point (about 98 °C at 1 atm).
constexpr double kRising = 50.0, kRisingT = 105.0;
Values Rising() { return {{"VAPIN.F", kRising}, {"VAPIN.H", Package().VapourEnthalpy(kRisingT, kHalf).v}}; }

double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// The stage's liquid composition and temperature at the answer.
struct Liquid {
  double t;
  double x[2];
};
Liquid LiquidOf(zek::Flowsheet& fs) {
  return {At(fs, "T"), {At(fs, Of("X", "BENZENE")), At(fs, Of("X", "TOLUENE"))}};
}

// The vapour rising through a tray with a named feed: the inlet's and the
// feed's vapour of the package's split at 95 °C, mixed.
flooding_by_hand::Vapour MixedVapour() {
  const ferrant::Split feed = Package().RachfordRice(95.0, kP, kHalf);
  return flooding_by_hand::Mixed(Package(),
                              {{kRising, {kHalf[0], kHalf[1]}, kRisingT}, {100.0 * feed.beta, feed.y, 95.0}});
}

// A flooding factor by hand at the answer: the stage's liquid to the
// correlation (FL_HYT) at its state against `vapourFlow` of molar weight
// `mwV` and mass density `rhoV`, by Fair's tray or Eckert's packing.
enum class Correlation { Fair, Eckert };
double FloodFactorByHand(zek::Flowsheet& fs, Correlation c, double vapourFlow, double mwV, double rhoV) {
  const Liquid l = LiquidOf(fs);
  const flooding_by_hand::Traffic traffic{At(fs, "FL_HYT"), vapourFlow, mwV, rhoV, l.t, l.x};
  const double area = At(fs, "STAGEAREA");
  if (c == Correlation::Eckert)
    return flooding_by_hand::EckertFloodFactor(Package(), At(fs, "PACK_FAC"), area, traffic);
  return flooding_by_hand::FairFloodFactor(Package(), {At(fs, "HT"), area, At(fs, "HOLE_AREA")}, traffic);
}

Row Stage(std::string name, int number, int type, Values fixes, bool named = false, bool draw = false) {
  Row r{.name = std::move(name),
        .type = "STAGE",
        .components = "BENZENE\"TOLUENE\"",
        .options = {{"STAGENUMBER", KRValue(number)}, {"STAGETYPE", KRValue(type)}},
        .stubs = {{"FON", "f1"}},
        .fixes = std::move(fixes)};
  if (named) r.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  if (draw) r.stubs.push_back({"LIQDRAW", "d1"});
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows = {
      // The packed stage as a flash drum (the main example's): no vapour
      // from below (VAPIN.F is 0 by an equation), the drop P_DIFF given.
      Stage("flash_drum", 2, 2, Join({Feed("T_ONC"), kEvery, kWeir, {{"P_DIFF", 0.0}}}), true),
      Stage("flash_drum_feed_by_enthalpy", 2, 2, Join({Feed("H"), kEvery, kWeir, {{"P_DIFF", 0.0}}}), true),
      Stage("packed_feed_not_named", 2, 2, Join({Feed("H"), kEvery, kWeir, {{"P_DIFF", 0.0}}})),
      // A tray (STAGETYPE 0, the default).
      Stage("tray", 2, 0, Join({Feed("H"), kEvery, kWeir, kOrifice, {{"VAPIN.F", 0.0}}})),
      // Reflux drum and sump: vessels without a weir, the liquid leaving
      // by a draw; LEVEL given in place of the draw's flow.
      Stage("reflux_drum", 1, 1, Join({Feed("H"), kEvery, kOrifice, {{"VAPIN.F", 0.0}, {"LEVEL", 0.3}}}), false, true),
      Stage("sump", 3, 3, Join({Feed("H"), kEvery, {{"P_DIFF", 0.0}, {"LEVEL", 0.3}}}), false, true),
  };
  // A tray with a liquid draw: the draw's flow is given (the weir sets
  // only LIQOUT), FML needs none.  Fed adiabatically at its own pressure,
  // the stage stands at the feed's 95 °C and splits it as the package's
  // Raoult split there: the vapour leaves by VAPOUT, the liquid by the
  // draw and, for the rest, over the weir.
  constexpr double kDraw = 20.0;
  const Values drawn = {{"VAPIN.F", 0.0}, {"LIQDRAW.CONNECTION(\"d1\").F", kDraw}};
  Row draw = Stage("tray_liquid_draw", 2, 0, Join({Feed("H"), kEvery, kWeir, kOrifice, drawn}), false, true);
  draw.answer = [](zek::Flowsheet& fs) {
    const ferrant::Split s = Package().RachfordRice(95.0, kP, kHalf);
    const std::string d = "LIQDRAW.CONNECTION(\"d1\").";
    EXPECT_NEAR(At(fs, "T"), 95.0, 1e-6);
    EXPECT_NEAR(At(fs, "VAPOUT.F"), 100.0 * s.beta, 1e-6);
    EXPECT_NEAR(At(fs, "LIQOUT.F"), 100.0 * (1.0 - s.beta) - kDraw, 1e-6);
    EXPECT_NEAR(At(fs, Of(d + "Z", "BENZENE")), s.x[0], 1e-8);
    EXPECT_NEAR(At(fs, d + "T"), 95.0, 1e-6);
    EXPECT_NEAR(At(fs, d + "P"), kP, 1e-12);
    EXPECT_NEAR(At(fs, d + "FRAC"), 1.0, 1e-9);
    // FML is no flow: no equation reads it.
    const std::vector<std::string>& unread = fs.ReportedPaths(zek::kUnreadFixedVariables);
    EXPECT_EQ(std::count(unread.begin(), unread.end(), "M.FML(\"d1\")"), 1);
  };
  rows.push_back(draw);
  // The top stage writes only its outlet vapour's flow; the vapour's
  // composition is the holder's, so its balance is not the stage's alone.
  for (Row& r : rows)
    if (r.name == "reflux_drum") r.balanced = false;
  // From version 12 on the orifice law gives VAPIN.F.
  Row latest = Stage("tray_version_12", 2, 0, Join({Feed("H"), kEvery, kWeir, kOrifice}));
  latest.options.push_back({"VNVERSION", KRValue("12.1")});
  rows.push_back(latest);

  // A tray stage of packed hydraulics (NHYPASS 7): no weir, the holdup
  // from the packing's constant, vapour rising through it.  The liquid's
  // share of the stage is K_PACK times its superficial velocity (m/h),
  // against the package's density at the answer.
  Row packed = Stage("packed_hydraulics", 2, 0,
                     With(Join({Feed("H"), kEvery, {{"STAGEAREA", 0.6}, {"K_PACK", 0.005}}, kOrifice}), Rising()));
  packed.options.push_back({"NHYPASS", KRValue(7)});
  packed.answer = [](zek::Flowsheet& fs) {
    const Liquid l = LiquidOf(fs);
    const double velocity = At(fs, "LIQOUT.F") / Package().LiquidMolarDensity(l.t, l.x).v / 0.6;
    EXPECT_NEAR(At(fs, "VL") / At(fs, "V"), 0.005 * velocity, 1e-9);
  };
  rows.push_back(packed);

  // Fair's flooding on a tray: the vapour the correlation sees is the
  // inlet's (its molar weight given), checked against the factor by hand.
  const double mwIn = Package().MolarWeight(kHalf).v;
  Row fair =
      Stage("fair_flooding", 2, 0, With(Join({Feed("H"), kEvery, kWeir, kOrifice, {{"MWVIN", mwIn}}}), Rising()));
  fair.options.push_back({"FLOOD_CALC", KRValue("Yes")});
  fair.answer = [mwIn](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "FLOOD_FAC"), FloodFactorByHand(fs, Correlation::Fair, kRising, mwIn, 0.03 * mwIn), 1e-6);
  };
  rows.push_back(fair);
  // With the feed named, the vapour rising through the tray is the inlet's
  // and the feed's, mixed (the hydraulic vapour and its property model).
  Row fairNamed = Stage("fair_flooding_feed_named", 2, 0,
                        With(Join({Feed("T_ONC"), kEvery, kWeir, kOrifice}), Rising()), true);
  fairNamed.options.push_back({"FLOOD_CALC", KRValue("Yes")});
  fairNamed.answer = [](zek::Flowsheet& fs) {
    const flooding_by_hand::Vapour mix = MixedVapour();
    EXPECT_NEAR(At(fs, "FV_HYT"), mix.flow, 1e-6);
    EXPECT_NEAR(At(fs, "TV_HYT"), mix.t, 1e-6);
    const double mw = Package().MolarWeight(mix.y).v, rhoV = Package().VapourMassDensity(mix.t, kP, mix.y).v;
    EXPECT_NEAR(At(fs, "FLOOD_FAC"), FloodFactorByHand(fs, Correlation::Fair, mix.flow, mw, rhoV), 1e-6);
  };
  rows.push_back(fairNamed);

  // Eckert's flood line on packed hydraulics, the vapour the inlet's (its
  // molar weight given) or, with the feed named, the inlet's and the
  // feed's.
  const Values packing = {{"STAGEAREA", 0.6}, {"K_PACK", 0.005}};
  Row eckert = Stage("eckert_flooding", 2, 0,
                     With(Join({Feed("H"), kEvery, packing, kOrifice, {{"MWVIN", mwIn}}}), Rising()));
  eckert.options.insert(eckert.options.end(), {{"NHYPASS", KRValue(7)}, {"FLOOD_CALC", KRValue("Yes")}});
  eckert.answer = [mwIn](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "FLOOD_FAC"), FloodFactorByHand(fs, Correlation::Eckert, kRising, mwIn, 0.03 * mwIn), 1e-6);
  };
  rows.push_back(eckert);
  Row eckertNamed = Stage("eckert_flooding_feed_named", 2, 0,
                          With(Join({Feed("T_ONC"), kEvery, packing, kOrifice}), Rising()), true);
  eckertNamed.options.insert(eckertNamed.options.end(), {{"NHYPASS", KRValue(7)}, {"FLOOD_CALC", KRValue("Yes")}});
  eckertNamed.answer = [](zek::Flowsheet& fs) {
    const flooding_by_hand::Vapour mix = MixedVapour();
    EXPECT_NEAR(At(fs, "FV_HYT"), mix.flow, 1e-6);
    const double mw = Package().MolarWeight(mix.y).v, rhoV = Package().VapourMassDensity(mix.t, kP, mix.y).v;
    EXPECT_NEAR(At(fs, "FLOOD_FAC"), FloodFactorByHand(fs, Correlation::Eckert, mix.flow, mw, rhoV), 1e-6);
  };
  rows.push_back(eckertNamed);
  // Flooding asked for on a packed stage (STAGETYPE 2): no flooding
  // sub-model, the same list as without; the weir's downcomer backup is
  // written, the flooding factor is in no equation.
  Row packedFlooding = Stage("packed_flood_calc", 2, 2, Join({Feed("H"), kEvery, kWeir, {{"P_DIFF", 0.0}}}));
  packedFlooding.options.push_back({"FLOOD_CALC", KRValue("Yes")});
  packedFlooding.answer = [](zek::Flowsheet& fs) {
    EXPECT_EQ(fs.Find("M.TRAY_FLOOD(1)"), nullptr);
    EXPECT_EQ(fs.Find("M.PACK_FLOOD(1)"), nullptr);
    const std::vector<std::string>& idle = fs.ReportedPaths(zek::kIdleVariables);
    EXPECT_EQ(std::count(idle.begin(), idle.end(), "M.FLOOD_FAC"), 1);
    EXPECT_EQ(std::count(idle.begin(), idle.end(), "M.HT_BACKUP_FRAC"), 0);
  };
  rows.push_back(packedFlooding);

  // A tray of panels (NHYPASS 1 to 4): the rating routine gives the drop,
  // so the inlet's pressure follows; each panel's share of the active area
  // and its downcomer's escape area given.  The hydraulic vapour is the inlet's and the named feed's.
  for (int panels : {1, 2, 3, 4}) {
    Values fixes = With(Join({Feed("T_ONC"), kEvery, {{"STAGEAREA", 0.6}}}), Rising());
    for (int k = 1; k <= panels; ++k) {
      const std::string at = "(" + std::to_string(k) + ")";
      fixes.insert(fixes.end(), {{"A_ACTFRACM" + at, 1.0 / panels}, {"DCE_AREAM" + at, 0.03}});
    }
    Row r = Stage("panels_" + std::to_string(panels), 2, 0, fixes, true);
    r.options.push_back({"NHYPASS", KRValue(panels)});
    r.answer = [](zek::Flowsheet& fs) {
      const flooding_by_hand::Vapour mix = MixedVapour();
      EXPECT_NEAR(At(fs, "FV_HYT"), mix.flow, 1e-6);
      EXPECT_NEAR(At(fs, "TV_HYT"), mix.t, 1e-6);
      EXPECT_NEAR(At(fs, "RHOVHYT"), Package().VapourMolarDensity(mix.t, kP, mix.y).v, 1e-9);
    };
    rows.push_back(r);
  }
  // Without a named feed the rating sees the inlet vapour alone, its
  // density, molar weight and temperature given.  The rating's flooding
  // factor by hand: the vapour's velocity over the net area (the tower's
  // less one downcomer of 12 %) against 0.1 m/s (σ / 0.020 N/m)^0.2
  // ((ρL - ρV)/ρV)^0.5, the liquid's density and surface tension the
  // package's at the answer.
  Row inletOnly = Stage("panels_1_feed_not_named", 2, 0,
                        With(Join({Feed("H"), kEvery,
                                   {{"STAGEAREA", 0.6}, {"A_ACTFRACM(1)", 1.0}, {"RHOVIN", 0.03}, {"MWVIN", mwIn},
                                    {"VAPIN.T", kRisingT}}}),
                             Rising()));
  inletOnly.options.push_back({"NHYPASS", KRValue(1)});
  inletOnly.answer = [mwIn](zek::Flowsheet& fs) {
    const Liquid l = LiquidOf(fs);
    const double rhoL = Package().LiquidMassDensity(l.t, l.x).v, rhoV = 0.03 * mwIn;
    const double sigma = Package().SurfaceTension(l.t, l.x).v;
    const double net = 0.88 * std::numbers::pi * std::pow(At(fs, "DIAM"), 2) / 4.0;
    const double flooding = 0.1 * std::pow(sigma / 0.020, 0.2) * std::sqrt((rhoL - rhoV) / rhoV);
    EXPECT_NEAR(At(fs, "FLOOD_FAC"), kRising / 3600.0 / 0.03 / net / flooding, 1e-6);
  };
  rows.push_back(inletOnly);

  // The README rows each list is, beside "every kind".
  const std::string kNotPanels = "every kind but a tray of panels", kWeirRow = "tray (0) or packing (2), weir",
                    kWeeping = "tray (0), NHYPASS below 5", kSimple = "simple tray (0, NHYPASS 0 or 7) or top vessel (1)",
                    kVersion11 = "simple tray or top vessel, default versions", kFlood = "FLOOD_CALC \"Yes\", no feed named",
                    kPacking = "packing (2), as in a flash drum", kVessel = "vessel (1, 3)";
  const std::vector<std::pair<std::string, std::vector<std::string>>> listed = {
      {"flash_drum", {kNotPanels, kWeirRow, kPacking}},
      {"flash_drum_feed_by_enthalpy", {kNotPanels, kWeirRow, kPacking}},
      {"packed_feed_not_named", {kNotPanels, kWeirRow, kPacking}},
      {"tray", {kNotPanels, kWeirRow, kWeeping, kSimple, kVersion11}},
      {"reflux_drum", {kNotPanels, kSimple, kVersion11, kVessel, "liquid draws of a vessel"}},
      {"sump", {kNotPanels, "sump (3)", kVessel, "liquid draws of a vessel"}},
      {"tray_liquid_draw", {kNotPanels, kWeirRow, kWeeping, kSimple, kVersion11, "each liquid draw d"}},
      {"tray_version_12", {kNotPanels, kWeirRow, kWeeping, kSimple}},
      {"packed_hydraulics", {kNotPanels, "tray of packed hydraulics", kSimple, kVersion11}},
      {"fair_flooding", {kNotPanels, kWeirRow, kWeeping, kSimple, kVersion11, kFlood}},
      {"fair_flooding_feed_named", {kNotPanels, kWeirRow, kWeeping, kSimple, kVersion11}},
      {"eckert_flooding", {kNotPanels, "tray of packed hydraulics", kSimple, kVersion11, kFlood}},
      {"eckert_flooding_feed_named", {kNotPanels, "tray of packed hydraulics", kSimple, kVersion11}},
      {"packed_flood_calc", {kNotPanels, kWeirRow, kPacking}},
      {"panels_1", {"tray of panels (0", kWeeping}},
      {"panels_2", {"tray of panels (0", kWeeping}},
      {"panels_3", {"tray of panels (0", kWeeping}},
      {"panels_4", {"tray of panels (0", kWeeping}},
      {"panels_1_feed_not_named", {"tray of panels (0", "tray of panels, no feed named", kWeeping}},
  };
  for (Row& r : rows) {
    r.listed = {"every kind"};
    for (const auto& [name, keys] : listed)
      if (name == r.name) r.listed.insert(r.listed.end(), keys.begin(), keys.end());
  }
  return rows;
}

// With nothing fed (the feed and any vapour from below given at 0, a
// given draw with them) a steady stage holds any mixture in balance:
// refused by name.  At a trickle of 1e-9 kmol/h on each (a given draw
// closed) it settles as at any feed: fed adiabatically the half-and-half feed at 95 °C with no
// vapour from below, it stands at 95 °C and its vapour is the package's
// Raoult split there.  The version-12 tray and the trays of panels do
// not settle a trickle to Newton's tests (their hydraulics at no
// traffic), and are not asked to.
class StageUnfed : public ::testing::TestWithParam<Row> {};
TEST_P(StageUnfed, IsRefusedByNameAndATrickleSettles) {
  const Row& r = GetParam();
  auto given = [&](const std::string& path) {
    return std::any_of(r.fixes.begin(), r.fixes.end(), [&](const auto& v) { return v.first == path; });
  };
  std::vector<std::string> feeds = {kFeed + "F"}, draws;
  const bool rising = given("VAPIN.F") && std::find(r.fixes.begin(), r.fixes.end(), std::pair<std::string, double>{"VAPIN.F", 0.0}) == r.fixes.end();
  if (rising) feeds.push_back("VAPIN.F");
  if (given("LIQDRAW.CONNECTION(\"d1\").F")) draws.push_back("LIQDRAW.CONNECTION(\"d1\").F");
  if (r.name == "tray_version_12") {
    // The orifice law gives VAPIN.F: the vapour from below is the solve's
    // to find, and nothing is refused before it.
    input_list::Sheet s(input_list::WithFlowsAt(r, feeds, 0.0));
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, input_list::WithFlowsAt(r, feeds, 0.0)));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    EXPECT_EQ(solved.message.find("no flow passes through it"), std::string::npos) << solved.message;
    return;
  }
  input_list::ExpectRefusedWithNothingThrough(r, feeds, draws);
  if (r.name.rfind("panels_", 0) == 0) return;
  input_list::ExpectSolvesAtATrickle(input_list::WithFlowsAt(r, draws, 0.0), feeds, [&](zek::Flowsheet& fs) {
    if (rising) return;
    const ferrant::Split split = Package().RachfordRice(95.0, kP, kHalf);
    EXPECT_NEAR(At(fs, "T"), 95.0, 1e-6);
    EXPECT_NEAR(At(fs, Of("Y", "BENZENE")), split.y[0], 1e-8);
  });
}
INSTANTIATE_TEST_SUITE_P(Kinds, StageUnfed, ::testing::ValuesIn(Rows()), input_list::NameOf);

class StageFixes : public ::testing::TestWithParam<Row> {};
TEST_P(StageFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(StageFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(StageFixes, AreWhatTheStageNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Kinds, StageFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

// A vessel at a given pressure holds a vapour space at equilibrium with
// its liquid (MV = VV RHOV beside ML = LF M): its contents are at their
// bubble point, never subcooled.  Fed adiabatically with a liquid below
// that point (benzene and toluene half and half boil near 92 °C at 1 atm
// and 135 °C at 3 bar), the vapour space could only be kept by vapour
// condensing in through the outlet, which runs one way: there is no
// steady state.  The feed, the duty, the level and the pressure given
// decide it: the given values are refused before any Newton step, naming
// the stage's state and the least duty, rather than an answer reported.
TEST(StageFixes, ASubcooledFeedToAVesselAtItsPressureHasNoSteadyState) {
  for (auto [name, number, type, p, t] : {std::tuple{"reflux_drum_3_bar", 1, 1, 3.0, 95.0},
                                          std::tuple{"sump_1_atm", 3, 3, kP, 60.0}}) {
    SCOPED_TRACE(name);
    Values fixes = Join({Feed("H"), kEvery, {{"LEVEL", 0.3}}});
    for (auto& [path, value] : fixes) {
      if (path == kFeed + "H") value = LiquidEnthalpy(t);
      if (path == "VAPOUT.P") value = p;
    }
    if (type == 1)
      fixes = Join({fixes, {{"VAPIN.P", p + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0}}});
    else
      fixes.push_back({"P_DIFF", 0.0});
    const Row r = Stage(name, number, type, fixes, false, true);
    input_list::Sheet sheet(r);
    ASSERT_TRUE(sheet.ok) << sheet.error;
    for (const auto& [path, value] : r.fixes) {
      ASSERT_TRUE(sheet.spec(path, ZQ_Fixed)) << path << ": " << sheet.error;
      ASSERT_TRUE(sheet.fs.SetValue("M." + path, KRValue(value))) << path;
    }
    EXPECT_FALSE(sheet.square());
    const zek::SolveResult solved = zek::SolveSteadyState(sheet.fs);
    EXPECT_FALSE(solved.ok);
    EXPECT_EQ(solved.newton.iterations, 0);
    EXPECT_EQ(solved.message.rfind("given values that cannot be together:\n  M: the stage's contents stay below "
                                   "their bubble point: its duty QR = 0 GJ/h",
                                   0),
              0u)
        << solved.message;
    EXPECT_NE(solved.message.find("its LEVEL = 0.3 m leaves"), std::string::npos) << solved.message;
  }
}

}  // namespace
