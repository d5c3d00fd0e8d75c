// The stirred tank (REACTORBASE2, "CSTR") under "Vapor-Liquid-Liquid" on
// its README list, from its defaults, where both liquids stand beside the
// vapour: water beside toluene or n-hexane at 1 atm and 10 bar, fed as
// liquid at 25 °C and boiled in part at the heteroazeotrope by the duty,
// held at its level and pressure.  Each feed lies on either side of the
// vapour's water, so that boiling takes the hydrocarbon's liquid or the
// water's first; each is boiled until that liquid holds half of its share
// of the feed, or only a thousandth of the feed.  Each answer is checked
// against the test's own three-phase flash on the package's functions
// (NRTL activities with the liquids apart by equal activities, vapour
// pressures, the phases' enthalpies; tests/support/water_hydrocarbon.h).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Row;
using water_hydrocarbon::Flash;
using water_hydrocarbon::Heteroazeotrope;
using water_hydrocarbon::Pair;
using water_hydrocarbon::State;
using water_toluene::Get;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
// The vertical tank 1 m across, 2 m between its tangents, its 2:1
// elliptical heads a quarter of a metre deep (pi D^3/24 each), its liquid
// 1 m deep: the lower head and 0.75 m of the shell.
constexpr double kPi = 3.14159265358979323846;
constexpr double kHead = kPi / 24.0, kShell = kPi / 4.0;  // m^3, m^3 a metre
constexpr double kVolume = 2.0 * kShell + 2.0 * kHead, kLevelVolume = kHead + 0.75 * kShell;
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

struct Case {
  const char* hydrocarbon;
  double p;          // bar
  bool waterEnds;    // the feed's water below the vapour's: boiling ends the water's liquid first
  double remaining;  // the share of the feed left in the liquid that ends first
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << "water beside " << c.hydrocarbon << " at " << c.p << " bar, the "
      << (c.waterEnds ? "water's" : "hydrocarbon's") << " liquid at " << c.remaining << " of the feed";
}

// The feed's water: halfway from the vapour's water at the
// heteroazeotrope to pure hydrocarbon, or to pure water.
std::vector<double> FeedOf(const Case& c, const Heteroazeotrope& b) {
  const double w = c.waterEnds ? 0.5 * b.y[0] : 0.5 * (1.0 + b.y[0]);
  return {w, 1.0 - w};
}

// The molar enthalpy at the heteroazeotrope whose vapour leaves the
// liquid that ends first at `remaining` of the feed (the test's flash's
// lever rule; that liquid's share falls as the vapour's rises).
double EnthalpyOf(const Case& c, const Pair& pair, const Heteroazeotrope& b, const std::vector<double>& z) {
  const double hl = pair.liquidEnthalpy(b.t, z), lift = pair.vapourEnthalpy(b.t, b.y) - pair.liquidEnthalpy(b.t, b.y);
  auto ending = [&](double vf) {
    const State s = Flash(pair, z, hl + vf * lift, b);
    return (c.waterEnds ? s.waterLiquid : s.otherLiquid) - c.remaining;
  };
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (ending(mid) > 0.0 ? lo : hi) = mid;
  }
  return hl + 0.5 * (lo + hi) * lift;
}

Row TankOf(const Case& c) {
  const Pair pair(c.hydrocarbon);
  const Heteroazeotrope b(pair, c.p);
  const std::vector<double> z = FeedOf(c, b);
  const double h = EnthalpyOf(c, pair, b, z), hFeed = pair.liquidEnthalpy(25.0, z);
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = std::string("WATER\"") + c.hydrocarbon + "\"",
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", "WATER"), z[0]},
                  {Of(kFeed + "Z", c.hydrocarbon), z[1]},
                  {kFeed + "H", hFeed},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", kFlow},
                  {Of("ZOUT", "WATER"), z[0]},
                  {Of("ZOUT", c.hydrocarbon), z[1]},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", kFlow * (h - hFeed)}},
        .iterations = 30};
  r.answer = [c, z, h](zek::Flowsheet& fs) {
    const Pair pair(c.hydrocarbon);
    const Heteroazeotrope b(pair, c.p);
    const State s = Flash(pair, z, h, b);
    ASSERT_TRUE(s.three && !s.beyond) << "three phases by the test's flash";
    EXPECT_NEAR(Get(fs, "M.T"), b.t, 0.05) << "the heteroazeotrope";
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / kFlow, s.vf, 1e-3 * s.vf) << "the vapour's share";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), b.y[0], 2e-3);
    // Liquid 1 and liquid 2, whichever is the water's: each near its
    // own liquid of the test's flash, and in its share of the liquid.
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const bool firstIsWater = Get(fs, Of("M.X1", "WATER")) > Get(fs, Of("M.X2", "WATER"));
    const double water = firstIsWater ? lf1 : lf2, other = firstIsWater ? lf2 : lf1;
    EXPECT_NEAR(Get(fs, Of(firstIsWater ? "M.X1" : "M.X2", "WATER")), b.at.x2[0], 2e-3);
    EXPECT_NEAR(Get(fs, Of(firstIsWater ? "M.X2" : "M.X1", "WATER")), b.at.x1[0], 2e-3);
    EXPECT_NEAR(water / (water + other), s.waterLiquid / (1.0 - s.vf), 2e-3) << "the water's liquid";
    EXPECT_NEAR(other / (water + other), s.otherLiquid / (1.0 - s.vf), 2e-3) << "the hydrocarbon's liquid";
    // The holdup the level holds: the liquids below LEVEL in their shares
    // at the package's densities of the test's liquids, the vapour above.
    const double hydrocarbonShare = s.otherLiquid / (1.0 - s.vf);
    const double liquidVolume = hydrocarbonShare / pair.package.LiquidMolarDensity(b.t, b.at.x1).v +
                                (1.0 - hydrocarbonShare) / pair.package.LiquidMolarDensity(b.t, b.at.x2).v;
    const double held = kLevelVolume / liquidVolume +
                        (kVolume - kLevelVolume) * pair.package.VapourMolarDensity(b.t, c.p, b.y).v;
    EXPECT_NEAR(Get(fs, "M.M"), held, 1e-6 * held) << "the holdup at the level";
  };
  return r;
}

std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const char* hc : {"TOLUENE", "N-HEXANE"})
    for (double p : {1.01325, 10.0})
      for (bool waterEnds : {false, true})
        for (double remaining : {0.0, 1e-3}) {
          const Pair pair(hc);
          const Heteroazeotrope b(pair, p);
          const std::vector<double> z = FeedOf({hc, p, waterEnds, 0.0}, b);
          // Half of that liquid's own share of the feed, or a thousandth.
          const double half = 0.5 * (waterEnds ? z[0] : z[1]);
          v.push_back({hc, p, waterEnds, remaining > 0.0 ? remaining : half});
        }
  return v;
}
std::string NameOf(const ::testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  std::string hc = c.hydrocarbon;
  for (char& ch : hc) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return hc + (c.p < 2.0 ? "_1atm" : "_10bar") + (c.waterEnds ? "_water" : "_hydrocarbon") +
         (c.remaining <= 1e-3 ? "_just_present" : "_at_half");
}

class VesselBothLiquids : public ::testing::TestWithParam<Case> {};
TEST_P(VesselBothLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(TankOf(GetParam()));
}
TEST_P(VesselBothLiquids, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(TankOf(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Tank, VesselBothLiquids, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace
