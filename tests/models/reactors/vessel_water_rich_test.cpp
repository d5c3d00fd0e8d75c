// The stirred tank (REACTORBASE2, "CSTR") under each phase set with two
// liquids or free water, fed a water-rich feed (water 0.9 to 0.99 beside
// toluene, benzene or n-hexane, the liquids at 25 °C) at 1 atm and 3 bar,
// held at its level and pressure by its README list and heated by a duty
// that boils part of it.  The answer is the test's own, from the
// package's vapour pressures and pure-component enthalpies, the liquids
// taken as immiscible (the few ten-thousandths the package's activities
// dissolve move the split by as much):
//  - a share (0.05, 0.5) of the vapour that takes the hydrocarbon away at
//    the heteroazeotrope, three phases there, where the two vapour
//    pressures add up to P, the vapour at Psat_W / P water, the liquids
//    each the rest of their own component (the lever rule);
//  - past it, at T a quarter, half and three quarters of the way from the
//    heteroazeotrope to the water's boiling point, vapour beside the
//    water-rich liquid alone: the vapour's water at its bubble point by
//    the package's NRTL activities (free water: water alone, at
//    Psat_W(T) / P), the hydrocarbon the liquid does not dissolve in it.
// Each duty is the heat balance of that state less the feed's enthalpy.
// Beside the solves, runs across the end of three phases: the tank, and
// the column's condenser (which holds nothing), started steady at one
// state, its duty taken to another's on the far side of that end (heated
// from three phases to the vapour beside the water alone, or cooled
// back), at relTol 1e-4, 1e-6 and 1e-8.  Ramped over an hour each run
// settles at the steady state of the new duty solved apart and at that
// state's own answer above.  Stepped at once, the tank at relTol 1e-4 and
// the free-water condenser settle so too.  The others may stop instead,
// naming the duty and the ramp that takes it there: where the
// hydrocarbon's liquid vanishes in a fast transient, the flash's clip
// kinks under IDA's corrector, and at relTol 1e-6 and 1e-8 no step of the
// tank crosses it; the two-liquid condenser's restart at once finds no
// consistent point from three phases to the vapour beside the water.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/two_liquid_runs.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Get;
using water_toluene::Of;
using water_toluene::Psat;
using water_toluene::PureEnthalpy;

constexpr double kFlow = 100.0;  // kmol/h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

struct Case {
  const char* phases;
  const char* hydrocarbon;
  double water;  // the feed's water mole fraction
  double p;      // bar
  // Below 1, three phases at that share of the vapour that takes the
  // hydrocarbon away at the heteroazeotrope; past 1, vapour beside the
  // water alone at T that share of the way from the heteroazeotrope to
  // the water's boiling point, 1 the heteroazeotrope, 2 the boiling point.
  double share;
  bool three() const { return share < 1.0; }
};

// The state a case stands at: T, the vapour share of the feed and its
// water, and the feed's molar enthalpy there.
struct State {
  double t, vf, yWater, h;
};
double WaterBoilingPoint(double p) {
  double lo = 0.0, hi = 250.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (Psat("WATER", mid) > p ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}
// The water-rich liquid at T and P beside a vapour, by the package's NRTL
// activities and vapour pressures: the hydrocarbon it dissolves, where
// its bubble sum is 1 (by bisection), and the vapour's water.
struct WaterLiquid {
  double xh, yw;
};
WaterLiquid WaterLiquidAt(const Case& c, double t) {
  const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent(c.hydrocarbon)},
                                      ferrant::LiquidModel::kNrtl);
  auto bubble = [&](double xh, double& yw) {
    const std::vector<double> x = {1.0 - xh, xh};
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(t, x);
    const double pw = g[0].v * x[0] * Psat("WATER", t), ph = g[1].v * x[1] * Psat(c.hydrocarbon, t);
    yw = pw / (pw + ph);
    return (pw + ph) / c.p;
  };
  double lo = 0.0, hi = 0.02, yw = 1.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (bubble(mid, yw) > 1.0 ? hi : lo) = mid;
  }
  const double xh = 0.5 * (lo + hi);
  bubble(xh, yw);
  return {xh, yw};
}
State StateOf(const Case& c) {
  const double zw = c.water, zh = 1.0 - c.water;
  const double het = water_toluene::Heteroazeotrope(c.p, c.hydrocarbon);
  const double t = c.three() ? het : het + (c.share - 1.0) * (WaterBoilingPoint(c.p) - het);
  // Three phases: the share of the vapour that takes the hydrocarbon away
  // at the heteroazeotrope, the liquids immiscible.  Vapour beside the
  // water: the hydrocarbon the water's liquid dissolves, the rest in the
  // vapour (zh = V yh + (1 - V) xh); free water is water alone.
  const bool freeWater = std::string(c.phases) == "Vapor-Liquid-FreeWater";
  const WaterLiquid w = c.three() || freeWater ? WaterLiquid{0.0, Psat("WATER", t) / c.p} : WaterLiquidAt(c, t);
  const double yw = w.yw, yh = 1.0 - yw;
  const double v = c.three() ? c.share * zh / yh : (zh - w.xh) / (yh - w.xh);
  const double lw = zw - v * yw, lh = zh - v * yh;  // the liquids' water and hydrocarbon
  const double h = v * (yw * PureEnthalpy("WATER", t, true) + yh * PureEnthalpy(c.hydrocarbon, t, true)) +
                   lw * PureEnthalpy("WATER", t, false) + lh * PureEnthalpy(c.hydrocarbon, t, false);
  return {t, v, yw, h};
}
double FeedEnthalpy(const Case& c) {
  return c.water * PureEnthalpy("WATER", 25.0, false) + (1.0 - c.water) * PureEnthalpy(c.hydrocarbon, 25.0, false);
}
double Duty(const Case& c) { return kFlow * (StateOf(c).h - FeedEnthalpy(c)); }

Row Tank(const Case& c) {
  const std::string components = std::string("WATER\"") + c.hydrocarbon + "\"";
  const double zw = c.water, zh = 1.0 - c.water;
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = components,
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", "WATER"), zw},
                  {Of(kFeed + "Z", c.hydrocarbon), zh},
                  {kFeed + "H", FeedEnthalpy(c)},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", kFlow},
                  {Of("ZOUT", "WATER"), zw},
                  {Of("ZOUT", c.hydrocarbon), zh},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", Duty(c)}},
        .iterations = 30};
  r.answer = [c](zek::Flowsheet& fs) {
    const State s = StateOf(c);
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / kFlow, s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
    // The liquids the tank holds are in the split of those that leave:
    // the hydrocarbon's liquid there at three phases only.
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const double held = (Get(fs, Of("M.X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("M.X2", "WATER")) < 0.5 ? lf2 : 0.0);
    const double hydrocarbonLiquid = held / (lf1 + lf2);
    const double leaving = c.three() ? ((1.0 - c.water) - s.vf * (1.0 - s.yWater)) / (1.0 - s.vf) : 0.0;
    EXPECT_NEAR(hydrocarbonLiquid, leaving, 5e-3) << "the hydrocarbon's liquid (the lever rule)";
  };
  return r;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions)
    for (const char* hc : {"TOLUENE", "BENZENE", "N-HEXANE"})
      for (double water : {0.9, 0.95, 0.99})
        for (double p : {1.01325, 3.0})
          for (double share : {0.05, 0.5, 1.25, 1.5, 1.75}) cases.push_back({phases, hc, water, p, share});
  return cases;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.phases << ", water " << c.water << " beside " << c.hydrocarbon << " at " << c.p << " bar, "
      << c.share << (c.three() ? " of the way to three phases' end" : " past it");
}
std::string NameOf(const ::testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  std::string hc = c.hydrocarbon;
  for (char& ch : hc) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string tag = std::string(c.phases) == "Vapor-Liquid-Liquid" ? "two_liquids" : "free_water";
  return tag + "_" + hc + "_water_" + std::to_string(static_cast<int>(c.water * 100 + 0.5)) +
         (c.p > 2.0 ? "_3bar" : "_1atm") + "_" + std::to_string(static_cast<int>(c.share * 100 + 0.5));
}

class VesselWaterRich : public ::testing::TestWithParam<Case> {};
TEST_P(VesselWaterRich, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(Tank(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Tank, VesselWaterRich, ::testing::ValuesIn(Cases()), NameOf);

// The column's condenser (it holds nothing) taking the case's feed as a
// vapour at 150 °C on VAPIN at the case's pressure, no drop, cooled to the
// case's state by the duty that balance gives.
double VapourFeedEnthalpy(const Case& c) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent(c.hydrocarbon)});
  const double z[2] = {c.water, 1.0 - c.water};
  return pkg.VapourEnthalpy(150.0, z).v;
}
Row Condenser(const Case& c) {
  // The condenser's balance holds EPS (1e-5 kmol/h) beside the feed.
  const double h = VapourFeedEnthalpy(c), q = (kFlow + 1e-5) * (StateOf(c).h - h);
  Row r{.name = "condenser",
        .type = "CONDENSER",
        .components = std::string("WATER\"") + c.hydrocarbon + "\"",
        .options = {{"VALIDPHASES", KRValue(c.phases)}},
        .fixes = {{"VAPIN.F", kFlow},
                  {Of("VAPIN.Z", "WATER"), c.water},
                  {Of("VAPIN.Z", c.hydrocarbon), 1.0 - c.water},
                  {"VAPIN.H", h},
                  {"VAPIN.P", c.p},
                  {"P_DIFF", 0.0},
                  {"QR", q}},
        .iterations = 30};
  r.answer = [c](zek::Flowsheet& fs) {
    const State s = StateOf(c);
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.VF"), s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
  };
  return r;
}

// A run from the state of `from` to that of `to` by the duty alone, at a
// tolerance, of the tank or the condenser.  The tank holds some 40 kmol
// of liquid through 100 kmol/h: 20 h are some fifty of its residence
// times.
struct Crossing {
  Case from, to;
  double relTol;
  bool condenser = false;
  double ramp = 0.0;  // h; 0: a step at once
};
void PrintTo(const Crossing& c, std::ostream* os) {
  PrintTo(c.from, os);
  *os << " to ";
  PrintTo(c.to, os);
  *os << " at relTol " << c.relTol << (c.condenser ? " through the condenser" : "")
      << (c.ramp > 0.0 ? " by a ramp" : " by a step");
}
two_liquid_runs::Run RunOf(const Crossing& c) {
  Row (*make)(const Case&) = c.condenser ? Condenser : Tank;
  auto duty = [make](const Case& k) {
    for (const auto& [path, value] : make(k).fixes)
      if (path == "QR") return value;
    return std::nan("");
  };
  const double before = duty(c.from), after = duty(c.to);
  auto row = [c, make, after](double q) { return make(q == after ? c.to : c.from); };
  return {.name = "",
          .row = row,
          .flow = "QR",
          .before = before,
          .end = 20.0,
          .initial = {},
          .after = after,
          .modes = {},
          .ramp = c.ramp,
          .mayStop = c.ramp <= 0.0 && (c.condenser ? std::string(c.from.phases) == "Vapor-Liquid-Liquid" : c.relTol < 1e-5)};
}
std::vector<Crossing> Crossings() {
  std::vector<Crossing> v;
  for (double ramp : {0.0, 1.0})
    for (double relTol : {1e-4, 1e-6, 1e-8}) {
      // Water 0.9 beside toluene at 1 atm, halfway through three phases
      // to halfway from their end to the water's boiling point, and back.
      for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
        const Case three{phases, "TOLUENE", 0.9, 1.01325, 0.5}, past{phases, "TOLUENE", 0.9, 1.01325, 1.5};
        v.push_back({three, past, relTol, false, ramp});
        v.push_back({past, three, relTol, false, ramp});
      }
      // Water 0.95 beside n-hexane at 3 bar, from near the end of three
      // phases to a quarter of the way past it.
      v.push_back({{"Vapor-Liquid-Liquid", "N-HEXANE", 0.95, 3.0, 0.5},
                   {"Vapor-Liquid-Liquid", "N-HEXANE", 0.95, 3.0, 1.25},
                   relTol,
                   false,
                   ramp});
      // Water and n-hexane half and half condensed at 1 atm, from three
      // phases to the vapour beside the water-rich liquid alone, and back.
      for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
        const Case three{phases, "N-HEXANE", 0.5, 1.01325, 0.5}, past{phases, "N-HEXANE", 0.5, 1.01325, 1.5};
        v.push_back({three, past, relTol, true, ramp});
        v.push_back({past, three, relTol, true, ramp});
      }
    }
  return v;
}
class VesselAcrossTheEndOfThreePhases : public ::testing::TestWithParam<Crossing> {};
TEST_P(VesselAcrossTheEndOfThreePhases, SettlesAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(RunOf(GetParam()), GetParam().relTol);
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselAcrossTheEndOfThreePhases, ::testing::ValuesIn(Crossings()),
                         [](const ::testing::TestParamInfo<Crossing>& i) {
                           const Crossing& c = i.param;
                           ::testing::TestParamInfo<Case> from(c.from, 0);
                           return (c.condenser ? "condenser_" : "") + NameOf(from) + "_to_" +
                                  std::to_string(static_cast<int>(c.to.share * 100 + 0.5)) + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(c.relTol)))) +
                                  (c.ramp > 0.0 ? "_ramped" : "_stepped");
                         });

}  // namespace
