// The stirred tank (REACTORBASE2, "CSTR") under each phase set with two
// liquids or free water, fed a water-rich feed at 0.2 bar, 1 atm and 3 bar
// (at 1 atm also 1e-3 and 1e5 kmol/h, the larger into a tank its volume
// grown with the flow, as a user sizes one), held at its level and
// pressure by its README list and heated by a duty that boils part of
// it, and the plug flow ("PFR") heated alike at 1 atm and 5 bar, its
// outlet the tube's one state, to the state the test's own flash of the package's
// vapour pressures, NRTL activities and enthalpies gives
// (tests/support/water_rich.h): three phases at the heteroazeotrope, or
// vapour beside the water-rich liquid alone.
// Beside the solves, runs across the end of three phases: the tank, and
// the column's condenser (which holds nothing), started steady at one
// state, its duty taken to another's on the far side of that end (heated
// from three phases to the vapour beside the water alone, or cooled
// back), at relTol 1e-4, 1e-6, 1e-8 and 1e-10, and ramped at tolerances
// between.  Ramped over an hour each run settles at the steady state of
// the new duty solved apart and at that
// state's own answer above.  Stepped at once they settle so too: the
// condenser (its restart starts again from its own start walk where the
// search from the point before the step finds none), and the tank, whose
// level and pressure held jump its outflows at the step and again where
// a liquid ends or returns in its flash (the host's restart holds those
// outflows and starts IDA again where its steps fail on the jump, from
// the last point whose outflows lie within their bounds,
// platform/zek/README.md).  Along every run the holder, wherever it holds
// vapour, stands at or above the heteroazeotrope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/two_liquid_runs.h"
#include "tests/support/trace_flash.h"
#include "tests/support/water_hydrocarbon.h"
#include "tests/support/water_rich.h"

namespace {

using input_list::Row;
using water_rich::Case;
using water_rich::State;
using water_rich::StateOf;
using water_toluene::Get;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// Beside free water, past three phases, the water's liquid is the free
// water with liquid 1 the hydrocarbons' and absent, or liquid 1 itself,
// water-rich and holding what its activities dissolve, free water absent
// (the split's two roots, water_hydrocarbon.h): either is checked against
// its own flash, the second within 0.3 K and 0.01 of the vapour's share
// of the first (benzene at 5 bar, 144.18 °C against 143.90).
// `vf` is the share of the feed that leaves as vapour; the holder's LF1
// and LF2 split the liquid that leaves (the tank's are its holdup's).
// Whether it was the second root (checked so in full).
bool ExpectWaterLiquidOfItsRoot(zek::Flowsheet& fs, const Case& c, double vf) {
  if (!c.freeWater()) return false;
  const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
  const double l = 1.0 - vf, liquids = lf1 + lf2;
  const water_hydrocarbon::Solved solved{Get(fs, "M.T"),  vf, l * lf1 / liquids, l * lf2 / liquids,
                                         Get(fs, Of("M.X1", "WATER")), Get(fs, Of("M.Y", "WATER"))};
  if (c.three() || !water_hydrocarbon::WaterAsLiquid1(solved)) {
    if (lf1 > 1e-6) {
      EXPECT_LT(solved.x1Water, 0.5) << "liquid 1 at LF1 " << lf1 << ", free water at LF2 " << lf2;
    }
    return false;
  }
  const State s = StateOf(c);
  water_hydrocarbon::ExpectWaterAsLiquid1(water_hydrocarbon::Pair(c.hydrocarbon), {c.water, 1.0 - c.water}, s.h, c.p,
                                          solved, s.t, s.vf, 0.3, 0.01);
  return true;
}

// The tank 1 m across and 2 m long, its liquid at 1 m, fed `flow`; past
// kFlow its diameter grows with the root of the flow.
Row TankFed(const Case& c, double flow) {
  const std::string components = std::string("WATER\"") + c.hydrocarbon + "\"";
  const double zw = c.water, zh = 1.0 - c.water, diam = std::sqrt(std::max(1.0, flow / kFlow));
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = components,
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", flow},
                  {Of(kFeed + "Z", "WATER"), zw},
                  {Of(kFeed + "Z", c.hydrocarbon), zh},
                  {kFeed + "H", water_rich::FeedEnthalpy(c)},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", flow},
                  {Of("ZOUT", "WATER"), zw},
                  {Of("ZOUT", c.hydrocarbon), zh},
                  {"L", 2.0},
                  {"DIAM", diam},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", water_rich::Duty(c, flow)}},
        .iterations = 30};
  r.answer = [c, flow](zek::Flowsheet& fs) {
    if (ExpectWaterLiquidOfItsRoot(fs, c, Get(fs, "M.FV_OUT") / flow)) return;
    const State s = StateOf(c);
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / flow, s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
    // The liquids the tank holds are in the split of those that leave:
    // the hydrocarbon's liquid there at three phases only.
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const double held = (Get(fs, Of("M.X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("M.X2", "WATER")) < 0.5 ? lf2 : 0.0);
    const double hydrocarbonLiquid = held / (lf1 + lf2);
    EXPECT_NEAR(hydrocarbonLiquid, water_rich::HydrocarbonLiquidShare(c), 5e-3)
        << "the hydrocarbon's liquid (the lever rule)";
  };
  return r;
}

Row Tank(const Case& c) { return TankFed(c, kFlow); }

// The plug flow ("PFR", no drop) 1 m across and 2 m long, fed kFlow of
// the case's feed as the liquids at 25 °C at the case's pressure, its
// molar volume theirs side by side, heated by the case's duty: its
// outlet, the tube's one state, at the case's.
Row Tube(const Case& c) {
  const double zw = c.water, zh = 1.0 - c.water;
  double v = 0.0;  // m3/kmol
  for (const auto& [name, share] : {std::pair{"WATER", zw}, std::pair{c.hydrocarbon, zh}}) {
    const ferrant::PropertyPackage pkg({ferrant::FindComponent(name)});
    const double one[1] = {1.0};
    v += share / pkg.LiquidMolarDensity(25.0, one).v;
  }
  Row r{.name = "tube",
        .type = "REACTORBASE2",
        .components = std::string("WATER\"") + c.hydrocarbon + "\"",
        .options = {{"RTYPE", KRValue("PFR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", "WATER"), zw},
                  {Of(kFeed + "Z", c.hydrocarbon), zh},
                  {kFeed + "H", water_rich::FeedEnthalpy(c)},
                  {kFeed + "P", c.p},
                  {kFeed + "FRAC", 1.0},
                  {kFeed + "V", v},
                  {"FOUT", kFlow},
                  {Of("ZOUT", "WATER"), zw},
                  {Of("ZOUT", c.hydrocarbon), zh},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"QR", water_rich::Duty(c, kFlow)}},
        .iterations = 30};
  r.answer = [c](zek::Flowsheet& fs) {
    const State s = StateOf(c);
    EXPECT_NEAR(Get(fs, "M.P"), c.p, 1e-12);
    EXPECT_NEAR(Get(fs, "M.OUT_P.H"), s.h, 1e-9 * std::max(1.0, std::fabs(s.h))) << "the feed's with the duty";
    if (ExpectWaterLiquidOfItsRoot(fs, c, Get(fs, "M.VF"))) return;
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.VF"), s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const double held = (Get(fs, Of("M.X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("M.X2", "WATER")) < 0.5 ? lf2 : 0.0);
    EXPECT_NEAR(held / (lf1 + lf2), water_rich::HydrocarbonLiquidShare(c), 5e-3)
        << "the hydrocarbon's liquid (the lever rule)";
  };
  return r;
}

std::string NameOf(const ::testing::TestParamInfo<Case>& i) { return water_rich::NameOf(i.param); }

// A case and the tank's feed, or the plug flow's.
struct Fed {
  Case c;
  double flow = kFlow;
  bool tube = false;
};
void PrintTo(const Fed& f, std::ostream* os) {
  PrintTo(f.c, os);
  *os << ", fed " << f.flow << " kmol/h" << (f.tube ? " through the plug flow" : "");
}
Row RowOf(const Fed& f) { return f.tube ? Tube(f.c) : TankFed(f.c, f.flow); }
std::vector<Fed> Feds() {
  std::vector<Fed> v;
  for (const Case& c : water_rich::Cases({0.2, 1.01325, 3.0})) v.push_back({c});
  // The smallest and the largest feeds, at 1 atm.
  for (const Case& c : water_rich::Cases({1.01325}))
    if (c.water == 0.9)
      for (double flow : {1e-3, 1e5}) v.push_back({c, flow});
  // The plug flow at 1 atm and 5 bar.  Beside free water, benzene three
  // quarters of the way to the water's boiling point, both holders take
  // the split's second root (ExpectWaterLiquidOfItsRoot): water 0.99 at
  // 5 bar at 144.18 °C against 143.90, X1(water) 0.9995; at 1 atm 92.40 °C
  // against 92.28.
  for (const Case& c : water_rich::Cases({1.01325, 5.0})) v.push_back({c, kFlow, true});
  return v;
}
class VesselWaterRich : public ::testing::TestWithParam<Fed> {};
TEST_P(VesselWaterRich, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(RowOf(GetParam()));
}
TEST_P(VesselWaterRich, SolvesFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(RowOf(GetParam())));
}
std::string FedName(const ::testing::TestParamInfo<Fed>& i) {
  const double flow = i.param.flow;
  return (i.param.tube ? "tube_" : "") + water_rich::NameOf(i.param.c) +
         (flow == kFlow ? "" : flow < kFlow ? "_feed_1em3" : "_feed_1e5");
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselWaterRich, ::testing::ValuesIn(Feds()), FedName);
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
    if (ExpectWaterLiquidOfItsRoot(fs, c, Get(fs, "M.VF"))) return;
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
  // Along the run, wherever the holder holds vapour, it stands at or above
  // the heteroazeotrope, the least temperature at which vapour stands
  // beside the liquids at its pressure: below it the vapour's hydrocarbon
  // condenses as a liquid of its own.  (Turned back to liquid 1 absent at
  // the root where liquid 1's share rose through 0 after its return, the
  // tank cooled on to 82 °C with its vapour beside the water alone.)
  auto along = [c](const zek::Integrator& run) {
    const double least = water_toluene::Heteroazeotrope(c.to.p, c.to.hydrocarbon) - 0.5;
    const std::vector<double>&t = run.Times(), &temperature = run.Series(0), &vapour = run.Series(1);
    ASSERT_GT(t.size(), 2u);
    std::size_t coldest = t.size();
    for (std::size_t k = 0; k < t.size(); ++k)
      if (vapour[k] > 1e-6 && (coldest == t.size() || temperature[k] < temperature[coldest])) coldest = k;
    ASSERT_LT(coldest, t.size()) << "no vapour along the run";
    EXPECT_GE(temperature[coldest], least) << "at t = " << t[coldest] << ", VF = " << vapour[coldest];
  };
  return {.name = "",
          .row = row,
          .flow = "QR",
          .before = before,
          .end = 20.0,
          .initial = {},
          .after = after,
          .modes = {},
          .ramp = c.ramp,
          .recorded = {"T", "VF"},
          .along = along};
}
std::vector<Crossing> Crossings() {
  std::vector<Crossing> v;
  for (double ramp : {0.0, 1.0})
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
      // Water 0.9 beside toluene at 1 atm, halfway through three phases
      // to halfway from their end to the water's boiling point, and back.
      // Cooled at once, the tank meets the toluene's liquid's return some
      // 0.04 h on, where its outflows jump (the vapour's to nearly
      // nothing) and IDA's steps shrink onto the kink.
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
  // The tank under two liquids cooled back to three phases at tolerances
  // between and past those above (at 1e-10 in the table above, ramped at
  // 1e-9 in the one below): the toluene's liquid returns at a root, the
  // restart on its branch leaves its share a little below 0 (to the
  // restart's tolerance), and the share rises back through 0 on the branch
  // held.
  for (double ramp : {0.0, 1.0})
    for (double relTol : {3e-5, 3e-6, 1e-9}) {
      if (ramp > 0.0 && relTol == 1e-9) continue;
      v.push_back({{"Vapor-Liquid-Liquid", "TOLUENE", 0.9, 1.01325, 1.5},
                   {"Vapor-Liquid-Liquid", "TOLUENE", 0.9, 1.01325, 0.5},
                   relTol,
                   false,
                   ramp});
    }
  // The ramped runs above at tolerances between theirs, where the end of
  // three phases falls wherever IDA's steps put it (the toluene's liquid
  // ends some 0.695 h on under two liquids, 0.697 h beside free water):
  // under either option that end is a run-time condition of the flash,
  // whose root IDA finds, and the crossing is sought at consistent values
  // where the root's point on the new branches lies back on the side
  // before (platform/zek/README.md).  Under two liquids the tank stopped
  // on the kink at 3e-9 and 5e-8 before its end was a condition, and
  // beside free water at 3e-7.
  for (double relTol : {2e-4, 5e-5, 2e-5, 5e-6, 2e-6, 5e-7, 3e-7, 1e-7, 5e-8, 2e-8, 5e-9, 3e-9, 1e-9, 3e-10})
    for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
      const Case three{phases, "TOLUENE", 0.9, 1.01325, 0.5}, past{phases, "TOLUENE", 0.9, 1.01325, 1.5};
      const Case condensing{phases, "N-HEXANE", 0.5, 1.01325, 0.5}, condensed{phases, "N-HEXANE", 0.5, 1.01325, 1.5};
      for (bool condenser : {false, true}) {
        const Case& from = condenser ? condensing : three;
        const Case& to = condenser ? condensed : past;
        v.push_back({from, to, relTol, condenser, 1.0});
        v.push_back({to, from, relTol, condenser, 1.0});
      }
    }
  return v;
}
class VesselAcrossTheEndOfThreePhases : public ::testing::TestWithParam<Crossing> {};
TEST_P(VesselAcrossTheEndOfThreePhases, SettlesAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(RunOf(GetParam()), GetParam().relTol);
}
// "1em8" for 1e-8, "3em9" for 3e-9.
std::string TolTag(double relTol) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0e", relTol);
  std::string tag = text;
  const std::size_t e = tag.find("e-");
  std::size_t digits = e + 2;
  while (digits + 1 < tag.size() && tag[digits] == '0') ++digits;
  return tag.substr(0, e) + "em" + tag.substr(digits);
}
std::string CrossingName(const ::testing::TestParamInfo<Crossing>& i) {
  const Crossing& c = i.param;
  ::testing::TestParamInfo<Case> from(c.from, 0);
  return (c.condenser ? "condenser_" : "") + NameOf(from) + "_to_" +
         std::to_string(static_cast<int>(c.to.share * 100 + 0.5)) + "_relTol_" + TolTag(c.relTol) +
         (c.ramp > 0.0 ? "_ramped" : "_stepped");
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselAcrossTheEndOfThreePhases, ::testing::ValuesIn(Crossings()), CrossingName);

// The tank under "Vapor-Liquid-Liquid" fed a trace boiled in part out of
// one liquid (trace_flash.h) at the enthalpy of the test's own flash
// without a duty, held at its level and at the flash's pressure: from its
// defaults at that T, the vapour leaving in that share, the liquid at the
// one liquid's composition, the other liquid absent.
//
// On toluene at 1e-4 at its bubble point (VF 0) at 5 bar the tank's
// iterates meet liquid 2's bound, where its answer stands with liquid 1
// the copy; LF2 is held there without LFW's slope (ClippedLiquid2), and
// with the clip's tie the matrix was singular there (pivot ratio 1e-18)
// along the shares of the one liquid between the two (undetermined LF1,
// LF2 and the holdups that follow them).
class VesselTraceInOneLiquid : public ::testing::TestWithParam<trace_flash::Case> {};
TEST_P(VesselTraceInOneLiquid, SolvesAtTheOwnFlash) {
  const trace_flash::Case& c = GetParam();
  const trace_flash::Flash own = trace_flash::OwnFlash(c);
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = c.list(),
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", c.major), 1.0 - c.z},
                  {Of(kFeed + "Z", c.trace), c.z},
                  {kFeed + "H", own.h},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", kFlow},
                  {Of("ZOUT", c.major), 1.0 - c.z},
                  {Of("ZOUT", c.trace), c.z},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", 0.0}},
        .iterations = 30};
  r.answer = [c, own](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "M.T"), own.t, 1e-4);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / kFlow, c.vf, 1e-6);
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    EXPECT_NEAR(std::min(lf1, lf2), 0.0, 1e-6);
    EXPECT_NEAR(Get(fs, Of(lf2 > lf1 ? "M.X2" : "M.X1", c.trace)), own.b, 1e-6 * c.z + 1e-9);
  };
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(r));
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselTraceInOneLiquid, ::testing::ValuesIn(trace_flash::Cases()),
                         [](const ::testing::TestParamInfo<trace_flash::Case>& i) { return trace_flash::Name(i.param); });

}  // namespace
