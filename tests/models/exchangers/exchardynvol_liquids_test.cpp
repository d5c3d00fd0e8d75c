// The exchanger dynamic volume under "Vapor-Liquid-Liquid" with no vapour:
// water beside toluene, n-hexane or n-pentane (the lightest hydrocarbon
// with water in the package's NRTL table; held liquid at 3 bar), as one
// liquid of either kind (a hydrocarbon at 1e-6 and 1e-4 in water, water at
// 1e-4 in the hydrocarbon, each below its solubility) and as two liquids
// (30/70 and 70/30).  Each row is fed at 100 kmol/h with the enthalpy of
// the package's liquid at its temperature into 1 m3 and solved from the
// defaults within 30 iterations.  The answer is checked against the
// test's own liquid-liquid split at T on the package's NRTL activities
// (equal activities of each component in both liquids, by successive
// substitution on their ratios; one liquid where the lever rule leaves
// the feed outside the two), the bubble pressure of the liquid below P on
// the package's vapour pressures (no vapour), and the heat balance on the
// package's liquid enthalpies of the two liquids at T.  The same rows
// under "Vapor-Liquid-FreeWater" stand at the test's own free-water split:
// pure free water beside the hydrocarbon's liquid, which dissolves water
// to its activity 1 (or the feed alone, its water below that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/exchangers/support/beside_one_liquid.h"
#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"

namespace {

using input_list::Row;
using input_list::ValueAt;

struct Regime {
  const char* tag;
  const char* other;  // the hydrocarbon beside water
  double water;       // the feed's water fraction
  double t;           // C
  double p;           // bar
};

std::vector<const ferrant::ComponentData*> Data(const Regime& r) {
  return {ferrant::FindComponent("WATER"), ferrant::FindComponent(r.other)};
}

// The test's own liquid-liquid split at T: x1 the hydrocarbon's liquid,
// x2 the water's, each component's activity the same in both,
// x1_i gamma_i(x1) = x2_i gamma_i(x2); share1 the hydrocarbon's liquid's
// share of the feed by the lever rule, 0 or 1 where the feed is one
// liquid.
struct Split {
  std::vector<double> x1, x2;
  double share1;
  bool two;
};
Split OwnSplit(const Regime& r) {
  const ferrant::PropertyPackage nrtl(Data(r), ferrant::LiquidModel::kNrtl);
  std::vector<double> x1 = {0.01, 0.99}, x2 = {0.9999, 1e-4};
  for (int k = 0; k < 500; ++k) {
    const std::vector<ferrant::Deriv> g1 = nrtl.ActivityCoefficients(r.t, x1), g2 = nrtl.ActivityCoefficients(r.t, x2);
    // x1 = K x2 with K_i = gamma_i(x2) / gamma_i(x1), both summing to 1.
    const double kw = g2[0].v / g1[0].v, kh = g2[1].v / g1[1].v;
    const double w2 = (1.0 - kh) / (kw - kh);
    x2 = {w2, 1.0 - w2};
    x1 = {kw * w2, kh * (1.0 - w2)};
  }
  const double z = 1.0 - r.water, share1 = (z - x2[1]) / (x1[1] - x2[1]);
  return {x1, x2, std::clamp(share1, 0.0, 1.0), share1 > 0.0 && share1 < 1.0};
}

// The liquid's bubble pressure at T: sum gamma_i x_i Psat_i(T).
double BubblePressure(const Regime& r, const std::vector<double>& x) {
  const ferrant::PropertyPackage nrtl(Data(r), ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(r.t, x);
  double p = 0.0;
  for (std::size_t i = 0; i < 2; ++i) p += g[i].v * x[i] * ferrant::VapourPressure(*Data(r)[i], r.t);
  return p;
}

double FeedEnthalpy(const Regime& r) {
  return ferrant::PropertyPackage(Data(r)).LiquidEnthalpy(r.t, std::vector<double>{r.water, 1.0 - r.water}).v;
}

const std::vector<Regime> kRegimes = {
    {"toluene_1em6_in_water_25C", "TOLUENE", 1.0 - 1e-6, 25.0, 1.01325},
    {"toluene_1em4_in_water_25C", "TOLUENE", 1.0 - 1e-4, 25.0, 1.01325},
    {"hexane_1em6_in_water_25C", "N-HEXANE", 1.0 - 1e-6, 25.0, 1.01325},
    {"hexane_1em6_in_water_60C", "N-HEXANE", 1.0 - 1e-6, 60.0, 1.01325},
    {"pentane_1em6_in_water_3bar_25C", "N-PENTANE", 1.0 - 1e-6, 25.0, 3.0},
    {"water_1em4_in_toluene_25C", "TOLUENE", 1e-4, 25.0, 1.01325},
    {"water_1em6_in_toluene_80C", "TOLUENE", 1e-6, 80.0, 1.01325},
    {"water_1em4_in_hexane_25C", "N-HEXANE", 1e-4, 25.0, 1.01325},
    {"water_1em4_in_pentane_3bar_25C", "N-PENTANE", 1e-4, 25.0, 3.0},
    {"water_toluene_30_70_25C", "TOLUENE", 0.3, 25.0, 1.01325},
    {"water_toluene_70_30_60C", "TOLUENE", 0.7, 60.0, 1.01325},
    {"water_hexane_30_70_25C", "N-HEXANE", 0.3, 25.0, 1.01325},
    {"water_pentane_30_70_3bar_25C", "N-PENTANE", 0.3, 25.0, 3.0},
};

std::string Z(const char* c) { return std::string("IN_F_Z(\"") + c + "\")"; }

Row VolumeRow(const Regime& r) {
  Row row{.name = std::string("volume_") + r.tag,
          .type = "EXCHARDYNVOL",
          .components = std::string("WATER\"") + r.other + "\"",
          .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
          .fixes = {{"IN_F_F", 100.0}, {"IN_F_H", FeedEnthalpy(r)}, {Z("WATER"), r.water}, {Z(r.other), 1.0 - r.water},
                    {"IN_F_P", r.p}, {"IN_F_AV", 1.0}, {"VOL", 1.0}}};
  row.answer = [r](zek::Flowsheet& fs) {
    const Split own = OwnSplit(r);
    auto at = [&](const std::string& m) { return ValueAt(fs, "PFLASH3(1)." + m); };
    auto of = [&](const char* m, const char* c) { return at(std::string(m) + "(\"" + c + "\")"); };
    const double t = ValueAt(fs, "T");
    EXPECT_NEAR(t, r.t, 1e-6);
    EXPECT_NEAR(at("T"), t, 1e-9);
    EXPECT_NEAR(at("VF"), 0.0, 1e-9) << "no vapour";
    if (own.two) {
      // The holder's liquid 1 and 2 may stand either way round: the
      // hydrocarbon's liquid is the one with less water.
      const bool firstIsHydrocarbon = of("X1", "WATER") < of("X2", "WATER");
      const char* hc = firstIsHydrocarbon ? "X1" : "X2";
      const char* aq = firstIsHydrocarbon ? "X2" : "X1";
      EXPECT_NEAR(at(firstIsHydrocarbon ? "LF1" : "LF2"), own.share1, 1e-6);
      EXPECT_NEAR(at(firstIsHydrocarbon ? "LF2" : "LF1"), 1.0 - own.share1, 1e-6);
      EXPECT_NEAR(of(hc, "WATER"), own.x1[0], 1e-6 * own.x1[0]) << "the water the hydrocarbon's liquid dissolves";
      EXPECT_NEAR(of(aq, r.other), own.x2[1], 1e-6 * own.x2[1]) << "the hydrocarbon the water dissolves";
    } else {
      // The one liquid, as liquid 1 or 2, is the feed (the other absent,
      // its composition the incipient trial's).
      const bool first = at("LF1") > at("LF2");
      EXPECT_NEAR(at(first ? "LF1" : "LF2"), 1.0, 1e-9);
      EXPECT_NEAR(at(first ? "LF2" : "LF1"), 0.0, 1e-9);
      EXPECT_NEAR(of(first ? "X1" : "X2", "WATER"), r.water, 1e-9);
    }
    // Subcooled: each liquid's bubble pressure below P.
    EXPECT_LT(BubblePressure(r, own.two ? own.x1 : std::vector<double>{r.water, 1.0 - r.water}), r.p);
    // The heat balance: the liquids' enthalpies at T, in their shares,
    // are what entered, and the outlet passes the feed on.
    const ferrant::PropertyPackage ideal(Data(r));
    const std::vector<double> x1 = {of("X1", "WATER"), of("X1", r.other)}, x2 = {of("X2", "WATER"), of("X2", r.other)};
    const double held = at("LF1") * ideal.LiquidEnthalpy(t, x1).v + at("LF2") * ideal.LiquidEnthalpy(t, x2).v;
    EXPECT_NEAR(held, FeedEnthalpy(r), 1e-7 * std::fabs(FeedEnthalpy(r)));
    EXPECT_NEAR(ValueAt(fs, "OUT_P_H"), FeedEnthalpy(r), 1e-9 * std::fabs(FeedEnthalpy(r)));
    EXPECT_NEAR(ValueAt(fs, "OUT_P_F"), 100.0, 1e-8);
    EXPECT_NEAR(ValueAt(fs, "V"), 1.0, 1e-9);
  };
  return row;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Regime& r : kRegimes) rows.push_back(VolumeRow(r));
  return rows;
}

// The same regimes under "Vapor-Liquid-FreeWater": the free water pure,
// the hydrocarbon's liquid 1 dissolving water to its activity 1 (w
// gamma_w(w) = 1, by successive substitution on the package's NRTL
// activities), its share by the hydrocarbon's balance; where the feed's
// water is below what liquid 1 dissolves, liquid 1 alone, the feed.  A
// hydrocarbon only just present in water is a liquid of its own beside the
// free water.
struct FreeWaterSplit {
  double w, lf1;  // liquid 1's water; its share of the feed
  bool free;
};
FreeWaterSplit OwnFreeWaterSplit(const Regime& r) {
  const ferrant::PropertyPackage nrtl(Data(r), ferrant::LiquidModel::kNrtl);
  double w = 1e-3;
  for (int k = 0; k < 500; ++k) w = 1.0 / nrtl.ActivityCoefficients(r.t, std::vector<double>{w, 1.0 - w})[0].v;
  const double z = 1.0 - r.water;
  if (r.water <= w * z / (1.0 - w)) return {r.water, 1.0, false};
  return {w, z / (1.0 - w), true};
}

Row FreeWaterRow(const Regime& r) {
  Row row = VolumeRow(r);
  row.name += "_free_water";
  row.options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}};
  row.answer = [r](zek::Flowsheet& fs) {
    const FreeWaterSplit own = OwnFreeWaterSplit(r);
    auto at = [&](const std::string& m) { return ValueAt(fs, "PFLASH2W(1)." + m); };
    EXPECT_NEAR(ValueAt(fs, "T"), r.t, 1e-6);
    EXPECT_NEAR(at("VF"), 0.0, 1e-9) << "no vapour";
    EXPECT_NEAR(at("LF1"), own.lf1, 1e-6 * own.lf1 + 1e-12);
    EXPECT_NEAR(at("LF2"), 1.0 - own.lf1, 1e-6 * own.lf1 + 1e-12);
    EXPECT_NEAR(at("X1(\"WATER\")"), own.w, 1e-6 * own.w);
    if (own.free) {
      EXPECT_NEAR(at("X2(\"WATER\")"), 1.0, 1e-12) << "the free water pure";
    }
    // Subcooled: liquid 1's bubble pressure below P.
    EXPECT_LT(BubblePressure(r, {own.w, 1.0 - own.w}), r.p);
    EXPECT_NEAR(ValueAt(fs, "OUT_P_H"), FeedEnthalpy(r), 1e-9 * std::fabs(FeedEnthalpy(r)));
    EXPECT_NEAR(ValueAt(fs, "OUT_P_F"), 100.0, 1e-8);
  };
  return row;
}
std::vector<Row> FreeWaterRows() {
  std::vector<Row> rows;
  for (const Regime& r : kRegimes) rows.push_back(FreeWaterRow(r));
  return rows;
}

// The table itself: the rows named one liquid are one (the lever rule
// puts the feed outside the two liquids), the rest two.
TEST(ExcharDynVolLiquidsTable, SplitsAreWhatTheRowsSay) {
  for (const Regime& r : kRegimes) {
    const bool two = std::string(r.tag).find("_in_") == std::string::npos;
    EXPECT_EQ(OwnSplit(r).two, two) << r.tag;
  }
}

class ExcharDynVolLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(ExcharDynVolLiquids, SolveFromTheDefaultsToTheOwnSplit) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
TEST_P(ExcharDynVolLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Exchangers, ExcharDynVolLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(FreeWater, ExcharDynVolLiquids, ::testing::ValuesIn(FreeWaterRows()), input_list::NameOf);

// Vapour beside one liquid under "Vapor-Liquid-FreeWater"
// (beside_one_liquid.h): the feed at the own state's enthalpy into 1 m3,
// held there at steady state, the outlet passing the feed on.
Row BesideOneLiquidRow(const beside_one_liquid::Case& c) {
  const double h = beside_one_liquid::OwnState(c).h;
  const std::vector<double> z = c.z();
  Row row{.name = "volume_" + c.tag(),
          .type = "EXCHARDYNVOL",
          .components = c.list(),
          .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")}},
          .fixes = {{"IN_F_F", 100.0}, {"IN_F_H", h}, {Z("WATER"), z[0]}, {Z(c.other), z[1]},
                    {"IN_F_P", c.p}, {"IN_F_AV", 1.0}, {"VOL", 1.0}}};
  row.answer = [c, h](zek::Flowsheet& fs) {
    beside_one_liquid::ExpectOwnState(fs, c, "PFLASH2W(1).", "T");
    EXPECT_NEAR(ValueAt(fs, "PFLASH2W(1).T"), ValueAt(fs, "T"), 1e-9);
    EXPECT_NEAR(ValueAt(fs, "OUT_P_H"), h, 1e-9 * std::fabs(h));
    EXPECT_NEAR(ValueAt(fs, "OUT_P_F"), 100.0, 1e-8);
    EXPECT_NEAR(ValueAt(fs, "V"), 1.0, 1e-9);
  };
  return row;
}
std::vector<Row> BesideOneLiquidRows() {
  std::vector<Row> rows;
  for (const beside_one_liquid::Case& c : beside_one_liquid::Cases()) rows.push_back(BesideOneLiquidRow(c));
  return rows;
}
INSTANTIATE_TEST_SUITE_P(BesideOneLiquid, ExcharDynVolLiquids, ::testing::ValuesIn(BesideOneLiquidRows()),
                         input_list::NameOf);

// The table's states are their regimes': the hydrocarbon all vapour beside
// the free water (or beside the water-rich liquid where no hydrocarbon's
// liquid can stand incipient), or the hydrocarbon's liquid below the free
// water's onset.
TEST(ExcharDynVolLiquidsTable, BesideOneLiquidStatesAreTheirRegimes) {
  for (const beside_one_liquid::Case& c : beside_one_liquid::Cases()) {
    const beside_one_liquid::Own s = beside_one_liquid::OwnState(c);
    EXPECT_TRUE(s.holds) << c.tag();
    EXPECT_GT(s.vf, 0.05) << c.tag();
    EXPECT_LT(s.vf, 0.95) << c.tag();
  }
}

}  // namespace
