// The coolant's feeds (coolant1_two_liquids_test.cpp) in other holders of
// the three-phase flash under "Vapor-Liquid-Liquid", each from its
// defaults: a tee mixer of two feeds at 30 and 50 °C and a condenser
// cooling its feed from 50 to 35 °C by its duty, so that each start finds
// its temperature from an enthalpy.  (A stirred tank held at its P and
// level has no steady state below its contents' bubble point, where no
// vapour stands above the liquid: models/reactors/README.md.)  Water with a trace of toluene or n-hexane far below its
// solubility (one water-rich liquid, liquid 1 its copy) or at its
// solubility, toluene or n-hexane with water near its solubility (the
// water's liquid a few parts in a thousand or less), and pairs the
// package mixes ideally (benzene with toluene, n-pentane with
// n-hexane: one liquid).  Each stands at the test's own flash of its
// enthalpy on the package's functions (water_hydrocarbon.h; for an ideal
// pair the liquid's temperature of that enthalpy).
// Beside them the stirred vessel's plug flow (REACTORBASE2 "PFR", no
// reaction, no drop) on its README list, fed as liquid at 25 °C and
// heated by the duty to each regime of water beside toluene or n-hexane
// at 1 atm, 5 bar and 10 bar: one liquid of each kind, vapour beside one
// liquid, two liquids without vapour, either liquid only just present
// (1e-4 of the moles), and the water or the hydrocarbon a trace of 1e-4
// in the other; its outlet, the tube's one state (it is a
// pure delay, not discretised), at the test's own flash of the outlet's
// enthalpy and at the heat balance.  And the basic vessel's plug flow
// (REACTORBASE "PFR"), given the same feeds' states by that flash: its
// residence time and product by hand.  Each row is its README's list,
// every value read and needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using water_hydrocarbon::Pair;

constexpr double kFlow = 100.0;  // kmol/h
// The condenser's balance writes its EPS beside the flows.
constexpr double kEps = 1e-5;

// A feed: its two components, the first's fraction, and whether the
// package's activities tell two liquids (water beside a hydrocarbon).
struct Feed {
  std::string name;
  const char* first;
  const char* second;
  double z1;
  bool water;
  std::vector<double> z() const { return {z1, 1.0 - z1}; }
  std::string list() const { return std::string(first) + "\"" + second + "\""; }
  ferrant::PropertyPackage package() const {
    return ferrant::PropertyPackage({ferrant::FindComponent(first), ferrant::FindComponent(second)},
                                    ferrant::LiquidModel::kNrtl);
  }
  double enthalpy(double t) const { return package().LiquidEnthalpy(t, z()).v; }
};

std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// The holder's state against the test's flash of the molar enthalpy h at
// the holder's P: T, the vapour's share, and the water's and the
// hydrocarbon's liquids (each liquid counted by its own composition,
// whichever of liquid 1 and 2 holds it), and where one liquid boils its
// composition and the vapour's.  `regime` names the test flash's state
// the row was built for: a row whose flash lands elsewhere fails.
enum class Regime { kAny, kOneLiquid, kBoiling, kTwoLiquids };
void ExpectState(zek::Flowsheet& fs, const Feed& f, double h, Regime regime = Regime::kAny) {
  const double p = ValueAt(fs, "P");
  const double lf1 = ValueAt(fs, "LF1"), lf2 = ValueAt(fs, "LF2"), vf = ValueAt(fs, "VF");
  if (!f.water) {
    const ferrant::PropertyPackage pkg = f.package();
    const double t = holder_fluids::Root([&](double tc) { return pkg.LiquidEnthalpy(tc, f.z()).v - h; }, -50.0, 250.0);
    EXPECT_NEAR(vf, 0.0, 1e-12);
    EXPECT_NEAR(lf1 + lf2, 1.0, 1e-9);
    EXPECT_NEAR(ValueAt(fs, "T"), t, 1e-5);
    for (const char* x : {"X1", "X2"}) EXPECT_NEAR(ValueAt(fs, Of(x, f.first)), f.z1, 1e-9) << x;
    return;
  }
  const Pair pair(f.second);
  const water_hydrocarbon::State s = water_hydrocarbon::Flash(pair, f.z(), h, water_hydrocarbon::Heteroazeotrope(pair, p));
  ASSERT_FALSE(s.three || s.beyond) << "one liquid or two below the heteroazeotrope, or one liquid boiled";
  const bool boiling = s.vf > 0.0, two = s.waterLiquid > 0.0 && s.otherLiquid > 0.0;
  if (regime == Regime::kOneLiquid) {
    ASSERT_TRUE(!boiling && !two) << "one liquid by the test's flash";
  }
  if (regime == Regime::kBoiling) {
    ASSERT_TRUE(boiling && !two) << "vapour beside one liquid by the test's flash";
  }
  if (regime == Regime::kTwoLiquids) {
    ASSERT_TRUE(!boiling && two) << "two liquids by the test's flash";
  }
  EXPECT_NEAR(ValueAt(fs, "T"), s.t, 1e-5);
  EXPECT_NEAR(vf, s.vf, 1e-6) << "the vapour's share";
  EXPECT_NEAR(lf1 + lf2 + vf, 1.0, 1e-9);
  double water = 0.0, other = 0.0;
  for (const auto& [x, lf] : {std::pair{"X1", lf1}, std::pair{"X2", lf2}})
    (ValueAt(fs, Of(x, "WATER")) > 0.5 ? water : other) += lf;
  EXPECT_NEAR(water, s.waterLiquid, 1e-6) << "the water's liquid";
  EXPECT_NEAR(other, s.otherLiquid, 1e-6) << "the hydrocarbon's liquid";
  // Each liquid present nearly pure: the water's, or the hydrocarbon's.
  for (const auto& [x, lf] : {std::pair{"X1", lf1}, std::pair{"X2", lf2}}) {
    const double w = ValueAt(fs, Of(x, "WATER"));
    if (lf > 1e-6) {
      EXPECT_TRUE(w > 0.99 || w < 0.01) << x << "'s water " << w;
    }
  }
  if (boiling) {
    // The liquid left and its vapour: the minor component's fractions.
    const std::size_t minor = s.waterLiquid > 0.0 ? 1 : 0;
    const char* name = minor == 0 ? "WATER" : f.second;
    EXPECT_NEAR(ValueAt(fs, Of(lf1 >= lf2 ? "X1" : "X2", name)), s.x[minor], 1e-4 * s.x[minor] + 1e-12)
        << "the liquid's " << name;
    EXPECT_NEAR(ValueAt(fs, Of("Y", name)), s.y[minor], 1e-4 * s.y[minor] + 1e-12) << "the vapour's " << name;
  }
}

Values Stream(const std::string& port, const Feed& f, double flow, double h, double p) {
  return {{port + "F", flow},
          {Of(port + "Z", f.first), f.z1},
          {Of(port + "Z", f.second), 1.0 - f.z1},
          {port + "H", h},
          {port + "P", p}};
}

Row Tee(const Feed& f) {
  const double h30 = f.enthalpy(30.0), h50 = f.enthalpy(50.0);
  Values fixes = Stream("IN_F.", f, 60.0, h30, 1.5);
  for (const auto& v : Stream("IN_LEG.", f, 40.0, h50, 1.6)) fixes.push_back(v);
  fixes.insert(fixes.end(), {{"IN_F.AV", 1.0}, {"IN_LEG.AV", 1.0}, {Of("VLSTDC", f.first), 0.1},
                             {Of("VLSTDC", f.second), 0.1}});
  Row r{.name = "tee_" + f.name,
        .type = "TEEMIXER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [f, h = 0.6 * h30 + 0.4 * h50](zek::Flowsheet& fs) { ExpectState(fs, f, h); };
  return r;
}

Row Condenser(const Feed& f) {
  const double h50 = f.enthalpy(50.0), h35 = f.enthalpy(35.0);
  Values fixes = Stream("VAPIN.", f, kFlow, h50, 1.5);
  fixes.insert(fixes.end(), {{"P_DIFF", 0.0}, {"QR", (kFlow + kEps) * (h35 - h50)}});
  Row r{.name = "condenser_" + f.name,
        .type = "CONDENSER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [f, h35](zek::Flowsheet& fs) { ExpectState(fs, f, h35); };
  return r;
}

// The plug flow 1 m across and 2 m long, no drop (P_DROPR's default),
// fed 100 kmol/h of the feed as liquid at 25 °C at P, its molar volume
// the package's there, heated by the duty that takes it to the molar
// enthalpy of the case: the liquid at `t`, or (`vf` above 0) the one
// liquid boiled to that share of vapour at P (water_hydrocarbon::Boil).
struct TubeCase {
  Feed feed;
  double p;  // bar
  double t;  // °C, the liquid's; unused where vf > 0
  double vf;
  Regime regime;
  double enthalpy() const {
    const Pair pair(feed.second);
    if (vf <= 0.0) return pair.liquidEnthalpy(t, feed.z());
    const water_hydrocarbon::Boiled b = water_hydrocarbon::Boil(pair, feed.z(), vf, p);
    return water_hydrocarbon::VapourBesideLiquidEnthalpy(pair, b.t, vf, b.x, b.y);
  }
};

Row Tube(const TubeCase& c) {
  const Feed& f = c.feed;
  const double h25 = f.enthalpy(25.0), h = c.enthalpy();
  Values fixes = Stream("IN_F.CONNECTION(\"f1\").", f, kFlow, h25, c.p);
  fixes.insert(fixes.end(), {{"IN_F.CONNECTION(\"f1\").FRAC", 1.0},
                             {"IN_F.CONNECTION(\"f1\").V", 1.0 / f.package().LiquidMolarDensity(25.0, f.z()).v},
                             {"FOUT", kFlow},
                             {Of("ZOUT", f.first), f.z1},
                             {Of("ZOUT", f.second), 1.0 - f.z1},
                             {"L", 2.0},
                             {"DIAM", 1.0},
                             {"QR", kFlow * (h - h25)}});
  Row r{.name = "tube_" + f.name,
        .type = "REACTORBASE2",
        .components = f.list(),
        .options = {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = fixes};
  r.answer = [c, h](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "P"), c.p, 1e-12);
    // What enters leaves: the product's flow and its enthalpy, the feed's
    // with the duty.
    EXPECT_NEAR(ValueAt(fs, "OUT_P.F"), kFlow, 1e-9 * kFlow);
    EXPECT_NEAR(ValueAt(fs, "OUT_P.H"), h, 1e-9 * std::max(1.0, std::fabs(h)));
    ExpectState(fs, c.feed, h, c.regime);
  };
  return r;
}

// The basic vessel's plug flow (REACTORBASE "PFR"), which holds no
// property sub-model: fed the case's feed at the state the duty above
// gives it, the user gives the feed's temperature, its phases' shares
// and densities from the test's own flash (liquid 1 the hydrocarbon's,
// liquid 2 the water's, the package's densities of their compositions),
// T, F_OUT and a duty of 0.5 GJ/h.  The tube's residence time is its
// volume over the feed's volumetric flow, F times the phases' molar
// volumes in their shares, and its product carries the feed's enthalpy
// with the duty over the flow.
Row BasicTube(const TubeCase& c) {
  const Feed& f = c.feed;
  const double h = c.enthalpy(), qr = 0.5;
  const Pair pair(f.second);
  const water_hydrocarbon::State s = water_hydrocarbon::Flash(pair, f.z(), h, water_hydrocarbon::Heteroazeotrope(pair, c.p));
  const Pair::Liquids apart = pair.liquids(s.t);
  const bool boiling = s.vf > 0.0, two = s.waterLiquid > 0.0 && s.otherLiquid > 0.0;
  const std::vector<double> y = boiling ? s.y : f.z(), x = boiling ? s.x : f.z();
  const std::vector<double> x1 = two ? apart.x1 : x, x2 = two ? apart.x2 : x;
  const double rhol1 = pair.package.LiquidMolarDensity(s.t, x1).v, rhol2 = pair.package.LiquidMolarDensity(s.t, x2).v;
  const double rhov = pair.package.VapourMolarDensity(s.t, c.p, y).v;
  const double volume = s.otherLiquid / rhol1 + s.waterLiquid / rhol2 + s.vf / rhov;  // m3/kmol
  Values fixes = Stream("IN_F.CONNECTION(\"f1\").", f, kFlow, h, c.p);
  fixes.insert(fixes.end(), {{"IN_F.CONNECTION(\"f1\").FRAC", 1.0},
                             {"TIN", s.t},
                             {"T", s.t},
                             {"F_OUT", kFlow},
                             {"LF1IN", s.otherLiquid},
                             {"LF2IN", s.waterLiquid},
                             {"VFIN", s.vf},
                             {"RHOL1IN", rhol1},
                             {"RHOL2IN", rhol2},
                             {"RHOVIN", rhov},
                             {"L", 2.0},
                             {"DIAM", 1.0},
                             {"QR", qr}});
  Row r{.name = "basic_tube_" + f.name,
        .type = "REACTORBASE",
        .components = f.list(),
        .options = {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = fixes,
        .balanced = false};  // its outlet is members, not a port
  r.answer = [c, h, qr, volume, s](zek::Flowsheet& fs) {
    ASSERT_FALSE(s.three || s.beyond);
    const double v = 3.14159265358979323846 / 4.0 * 2.0;  // m3
    EXPECT_NEAR(ValueAt(fs, "FVOL"), kFlow * volume, 1e-9 * kFlow * volume) << "m3/h";
    EXPECT_NEAR(ValueAt(fs, "TAU"), v / (kFlow * volume), 1e-6 * v / (kFlow * volume)) << "h";
    EXPECT_NEAR(ValueAt(fs, "TDELAY"), s.t, 1e-9);
    EXPECT_NEAR(ValueAt(fs, "HDELAY"), h, 1e-12);
    EXPECT_NEAR(ValueAt(fs, "H_OUT"), h + qr / kFlow, 1e-9);
    EXPECT_NEAR(ValueAt(fs, "P"), c.p, 1e-12);
    for (const char* name : {c.feed.first, c.feed.second})
      EXPECT_NEAR(ValueAt(fs, Of("ZDELAY", name)), std::string(name) == c.feed.first ? c.feed.z1 : 1.0 - c.feed.z1, 1e-12);
  };
  return r;
}

// The feed's water at which one liquid beside the other holds only
// `share` of the moles at t, by the test's liquids apart: the
// hydrocarbon's liquid beside the water's (`water`), or the water's
// beside the hydrocarbon's.
double JustPast(const char* hydrocarbon, double t, bool water, double share) {
  const Pair::Liquids l = Pair(hydrocarbon).liquids(t);
  const double span = l.x2[0] - l.x1[0];
  return water ? l.x2[0] - share * span : l.x1[0] + share * span;
}

std::vector<TubeCase> TubeCases() {
  constexpr double kAtm = 1.01325;
  return {
      // One liquid of each kind.
      {{"water_with_toluene_at_1em5_to_80C", "WATER", "TOLUENE", 1.0 - 1e-5, true}, kAtm, 80.0, 0.0, Regime::kOneLiquid},
      {{"water_at_1em3_in_toluene_to_80C", "WATER", "TOLUENE", 1e-3, true}, kAtm, 80.0, 0.0, Regime::kOneLiquid},
      {{"water_with_hexane_at_1em7_at_5bar_to_120C", "WATER", "N-HEXANE", 1.0 - 1e-7, true}, 5.0, 120.0, 0.0,
       Regime::kOneLiquid},
      {{"water_at_1em3_in_hexane_at_10bar_to_120C", "WATER", "N-HEXANE", 1e-3, true}, 10.0, 120.0, 0.0,
       Regime::kOneLiquid},
      // Vapour beside one liquid.
      {{"water_with_toluene_at_1em5_boiled_a_fifth", "WATER", "TOLUENE", 1.0 - 1e-5, true}, kAtm, 0.0, 0.2,
       Regime::kBoiling},
      {{"water_at_1em3_in_toluene_boiled_a_fifth", "WATER", "TOLUENE", 1e-3, true}, kAtm, 0.0, 0.2, Regime::kBoiling},
      {{"water_with_hexane_at_1em7_at_5bar_boiled_a_fifth", "WATER", "N-HEXANE", 1.0 - 1e-7, true}, 5.0, 0.0, 0.2,
       Regime::kBoiling},
      {{"water_at_1em3_in_hexane_at_10bar_boiled_a_fifth", "WATER", "N-HEXANE", 1e-3, true}, 10.0, 0.0, 0.2,
       Regime::kBoiling},
      // Two liquids without vapour.
      {{"water_0p3_with_toluene_to_60C", "WATER", "TOLUENE", 0.3, true}, kAtm, 60.0, 0.0, Regime::kTwoLiquids},
      {{"water_0p5_with_hexane_at_10bar_to_120C", "WATER", "N-HEXANE", 0.5, true}, 10.0, 120.0, 0.0,
       Regime::kTwoLiquids},
      // The hydrocarbon's liquid, or the water's, only just present: 1e-4
      // of the moles beside the other liquid.
      {{"toluene_liquid_at_1em4_beside_water_at_60C", "WATER", "TOLUENE", JustPast("TOLUENE", 60.0, true, 1e-4), true},
       kAtm, 60.0, 0.0, Regime::kTwoLiquids},
      {{"water_liquid_at_1em4_beside_toluene_at_60C", "WATER", "TOLUENE", JustPast("TOLUENE", 60.0, false, 1e-4), true},
       kAtm, 60.0, 0.0, Regime::kTwoLiquids},
      {{"hexane_liquid_at_1em4_beside_water_at_10bar_120C", "WATER", "N-HEXANE",
        JustPast("N-HEXANE", 120.0, true, 1e-4), true},
       10.0, 120.0, 0.0, Regime::kTwoLiquids},
      {{"water_liquid_at_1em4_beside_hexane_at_10bar_120C", "WATER", "N-HEXANE",
        JustPast("N-HEXANE", 120.0, false, 1e-4), true},
       10.0, 120.0, 0.0, Regime::kTwoLiquids},
      // The hydrocarbon, or the water, only a trace of 1e-4 in the other.
      {{"water_with_toluene_at_1em4_to_50C", "WATER", "TOLUENE", 1.0 - 1e-4, true}, kAtm, 50.0, 0.0, Regime::kAny},
      {{"water_at_1em4_in_hexane_at_5bar_to_100C", "WATER", "N-HEXANE", 1e-4, true}, 5.0, 100.0, 0.0, Regime::kAny},
      {{"water_with_toluene_at_1em4_at_5bar_boiled_a_tenth", "WATER", "TOLUENE", 1.0 - 1e-4, true}, 5.0, 0.0, 0.1,
       Regime::kAny},
      {{"water_at_1em4_in_toluene_boiled_a_tenth", "WATER", "TOLUENE", 1e-4, true}, kAtm, 0.0, 0.1, Regime::kAny},
  };
}

std::vector<Row> Rows() {
  const std::vector<Feed> feeds = {
      {"water_with_toluene_at_1em5", "WATER", "TOLUENE", 1.0 - 1e-5, true},
      {"water_with_toluene_at_1em6", "WATER", "TOLUENE", 1.0 - 1e-6, true},
      {"water_with_hexane_at_1em7", "WATER", "N-HEXANE", 1.0 - 1e-7, true},
      {"water_with_toluene_at_1em4", "WATER", "TOLUENE", 1.0 - 1e-4, true},
      {"water_at_3em3_in_toluene", "WATER", "TOLUENE", 3e-3, true},
      {"water_at_1em3_in_hexane", "WATER", "N-HEXANE", 1e-3, true},
      {"benzene_toluene", "BENZENE", "TOLUENE", 0.4, false},
      {"pentane_hexane", "N-PENTANE", "N-HEXANE", 0.3, false},
  };
  std::vector<Row> rows;
  for (const Feed& f : feeds)
    for (Row (*holder)(const Feed&) : {Tee, Condenser}) rows.push_back(holder(f));
  for (const TubeCase& c : TubeCases())
    for (Row (*holder)(const TubeCase&) : {Tube, BasicTube}) rows.push_back(holder(c));
  return rows;
}

class CoolantFeedsInHolders : public ::testing::TestWithParam<Row> {};
TEST_P(CoolantFeedsInHolders, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(CoolantFeedsInHolders, SolveFromTheDefaultsToTheTestsFlash) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
TEST_P(CoolantFeedsInHolders, ListIsWhatTheModelNeeds) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Feeds, CoolantFeedsInHolders, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
