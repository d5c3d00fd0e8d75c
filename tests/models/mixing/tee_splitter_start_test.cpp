// A tee splitter solved from its defaults as a user first solves one, at
// every temperature from 20 K below its feed's bubble point to 20 K above
// its dew point: benzene and toluene half and half at 1 atm, 100 kmol/h,
// the feed's F, Z, P and AV given, the tee's T and a split fraction.  The
// start walk (the tee's starts and its flashes' own) puts Newton's method
// next to the answer, so it takes a few iterations in every region; the
// split it finds is the one Raoult's law gives by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/raoult_split.h"
#include "platform/base/liquid_liquid_models.h"

namespace {

using property_test::Of;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kP = 1.01325;
// What "a few" is: from the types' defaults alone the subcooled tee took
// 9-11 iterations and the two-phase and superheated ones failed within
// the 50 allowed; from the walk's starts 2 or 3.
constexpr int kMaxIterations = 12;

// Every 2.5 K from the bubble point less 20 K to the dew point plus 20 K,
// and the two points themselves.
std::vector<double> Temperatures() {
  const double bubble = model_sheet::BubblePoint(kNames, kZ, kP), dew = model_sheet::DewPoint(kNames, kZ, kP);
  std::vector<double> t = {bubble, dew};
  for (double x = bubble - 20.0; x <= dew + 20.0 + 1e-9; x += 2.5) t.push_back(x);
  return t;
}
std::string NameOf(const ::testing::TestParamInfo<double>& info) {
  char text[32];
  std::snprintf(text, sizeof text, "%s_%.2fC", info.index < 2 ? (info.index == 0 ? "bubble" : "dew") : "at",
                info.param);
  std::string name = text;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

class TeeFromDefaults : public ::testing::TestWithParam<double> {};

// The tee at T, solved with `options`.
zek::SolveResult SolveAt(double t, property_test::Sheet& s, const zek::NewtonOptions& options = {}) {
  [&] {
    ASSERT_NO_FATAL_FAILURE(s.Add("TEESPLITTER", "T1", property_test::ListOf(kNames)));
    ASSERT_NO_FATAL_FAILURE(s.Build());
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"IN_F.F", 100.0}, {Of("IN_F.Z", kNames[0]), kZ[0]}, {Of("IN_F.Z", kNames[1]), kZ[1]},
             {"IN_F.P", kP}, {"IN_F.AV", 0.0}, {"T", t}, {"SF(\"leg\")", 0.3}})
      ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  }();
  if (::testing::Test::HasFatalFailure()) return {};
  return s.Solve(options);
}

TEST_P(TeeFromDefaults, SolvesInAFewIterations) {
  const double t = GetParam();
  property_test::Sheet s("T1.");
  const zek::SolveResult r = SolveAt(t, s);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(s.Get("VF"), model_sheet::RaoultSplit(kNames, kZ, t, kP).vf, 1e-8);
  EXPECT_NEAR(s.Get("OUT_LEG.F"), 30.0, 1e-9);
}

// The host's other way from defaults, the start solved block by block
// before Newton's method: the same answer (its iterations recorded beside
// the plain solve's, not bounded).
TEST_P(TeeFromDefaults, SolvesWithTheBlocksFirst) {
  const double t = GetParam();
  property_test::Sheet s("T1.");
  zek::NewtonOptions blocks;
  blocks.blocksFirst = true;
  const zek::SolveResult r = SolveAt(t, s, blocks);
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(s.Get("VF"), model_sheet::RaoultSplit(kNames, kZ, t, kP).vf, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(FeedRange, TeeFromDefaults, ::testing::ValuesIn(Temperatures()), NameOf);

}  // namespace

namespace {

// The same with three phases: water, benzene and toluene (0.4, 0.3, 0.3)
// at 1 bar, two liquids, the three phases between about 75.6 and 78.6 °C,
// the vapour with the organic liquid, the vapour alone.  The tee's split
// is that of the three-phase flash alone at its T, P and Z; the iterations
// with the walk and from the types' defaults alone are recorded
// ("iterations", "iterations_from_the_types_starts", -1 where that failed).
const std::vector<const char*> kThree = {"WATER", "BENZENE", "TOLUENE"};
const std::vector<double> kThreeZ = {0.4, 0.3, 0.3};

zek::SolveResult SolveThreePhaseTee(property_test::Sheet& s, double t) {
  s.Add("TEESPLITTER", "T1", property_test::ListOf(kThree));
  s.Set("VALIDPHASES", KRValue("Vapor-Liquid-Liquid"));
  s.Build();
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_F.F", 100.0}, {Of("IN_F.Z", kThree[0]), kThreeZ[0]}, {Of("IN_F.Z", kThree[1]), kThreeZ[1]},
           {Of("IN_F.Z", kThree[2]), kThreeZ[2]}, {"IN_F.P", 1.0}, {"IN_F.AV", 0.0}, {"T", t},
           {"SF(\"leg\")", 0.3}})
    s.Fix(path, value);
  return zek::SolveSteadyState(s.fs);
}

class ThreePhaseTeeFromDefaults : public ::testing::TestWithParam<double> {};

TEST_P(ThreePhaseTeeFromDefaults, SolvesAtTheFlashsSplit) {
  const double t = GetParam();
  {
    property_test::Sheet plain("T1.");
    zek::UseModelStarts(false);
    const zek::SolveResult r = SolveThreePhaseTee(plain, t);
    zek::UseModelStarts(true);
    RecordProperty("iterations_from_the_types_starts", r.ok ? r.newton.iterations : -1);
  }
  property_test::Sheet s("T1.");
  const zek::SolveResult r = SolveThreePhaseTee(s, t);
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  property_test::Sheet flash("F.");
  ASSERT_NO_FATAL_FAILURE(flash.Add("PROPS_FLASH3", "F", property_test::ListOf(kThree)));
  ASSERT_NO_FATAL_FAILURE(flash.Build());
  ASSERT_NO_FATAL_FAILURE(flash.Fix("P", 1.0));
  ASSERT_NO_FATAL_FAILURE(flash.Fix("T", t));
  for (size_t i = 0; i < kThree.size(); ++i) ASSERT_NO_FATAL_FAILURE(flash.Fix(Of("Z", kThree[i]), kThreeZ[i]));
  ASSERT_TRUE(flash.Solve().ok);
  for (const char* f : {"VF", "LF1", "LF2"}) EXPECT_NEAR(s.Get(f), flash.Get(f), 1e-8) << f;
  EXPECT_NEAR(s.Get("OUT_LEG.F"), 30.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Regions, ThreePhaseTeeFromDefaults,
                         ::testing::Values(25.0, 60.0, 76.1, 77.0, 78.5, 85.0, 110.0));

// Water with a trace of an organic at 25 C under "Vapor-Liquid-Liquid":
// below the organic's solubility in water (NRTL's, the pair's water-rich
// liquid) one water-rich liquid, liquid 2 alone (LF2 = 1); above it two
// liquids in the lever rule's shares of the pair's liquids.  The split on
// liquid 1 starts liquid 2 alone with liquid 1 incipient; it once had no
// start there and did not solve at any trace.  Each trace is a share of
// the organic's solubility.  (Far below it, benzene at a tenth of its
// solubility, the stability test has no incipient liquid 1 apart from
// liquid 2 but its copy: OneLiquidAt1atm below.)
struct Trace {
  const char* organic;
  double p;      // bar
  double share;  // of the solubility
};
class WaterRichTee : public ::testing::TestWithParam<Trace> {};

TEST_P(WaterRichTee, SolvesOneWaterRichLiquidOrTwoByTheLeverRule) {
  const Trace& c = GetParam();
  ferrant_detail::LiquidLiquidStart pair(2);
  ferrant_detail::StartingLiquidLiquid({"WATER", c.organic}, 25.0, {}, pair);
  const double solubility = pair.x2[1], trace = c.share * solubility;
  const std::vector<const char*> names = {"WATER", c.organic};
  property_test::Sheet s("T1.");
  s.Add("TEESPLITTER", "T1", property_test::ListOf(names));
  s.Set("VALIDPHASES", KRValue("Vapor-Liquid-Liquid"));
  s.Build();
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_F.F", 100.0}, {Of("IN_F.Z", "WATER"), 1.0 - trace}, {Of("IN_F.Z", c.organic), trace},
           {"IN_F.P", c.p}, {"IN_F.AV", 0.0}, {"T", 25.0}, {"SF(\"leg\")", 0.3}})
    s.Fix(path, value);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  EXPECT_NEAR(s.Get("VF"), 0.0, 1e-12);
  const double lf1 = std::max(0.0, (trace - solubility) / (pair.x1[1] - solubility));
  EXPECT_NEAR(s.Get("LF1"), lf1, 1e-6);
  EXPECT_NEAR(s.Get("LF2"), 1.0 - lf1, 1e-6);
  EXPECT_NEAR(s.Get("OUT_LEG.F"), 30.0, 1e-9);
}

std::vector<Trace> Traces() {
  std::vector<Trace> v;
  for (const char* organic : {"TOLUENE", "BENZENE", "N-HEXANE"})
    for (double p : {2.0, 10.0})
      for (double share : {0.1, 0.5, 10.0})
        v.push_back({organic, p, share});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Traces, WaterRichTee, ::testing::ValuesIn(Traces()), [](const auto& info) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%gbar_%g_of_its_solubility", info.param.organic, info.param.p,
                info.param.share);
  std::string n = name;
  for (char& ch : n)
    if (ch == '.' || ch == '-') ch = '_';
  return n;
});

// One liquid or just two at 1 atm under "Vapor-Liquid-Liquid", 25 to 80 C
// (below the heteroazeotropes but benzene's and hexane's at 80 C): water
// with a trace of toluene, benzene or n-hexane from 1e-6 to 1e-3, and
// toluene, benzene or n-hexane with a trace of water.  Each is checked
// against the test's own flash on the package's functions: the pair's
// liquids at T (their solubilities: below them one liquid, above them the
// lever rule), and the NRTL activities and vapour pressures (one liquid
// below its bubble pressure has no vapour; a vapour beside the water-rich
// liquid alone stands at its activities, Y P = γ2 X2 Psat).  The split on
// liquid 1 holds one water-rich liquid with liquid 1 incipient, at the
// stability test's stationary point apart from it where the test has one,
// else at its copy (far below the solubility, a twentieth to a tenth of
// it): the test's own stability test, on the package's activities, says
// which.
enum class Kind { kWaterRich, kTwoLiquids, kVapourBesideWater, kOrganicRich, kVapourAlone };
struct OneLiquidCase {
  const char* organic;
  double t;
  double trace;
  bool waterTrace;  // the trace is water in the organic
  Kind kind;
};
std::string OneLiquidName(const ::testing::TestParamInfo<OneLiquidCase>& info) {
  const OneLiquidCase& c = info.param;
  char name[96];
  std::snprintf(name, sizeof name, "%s_%s_%g_at_%gC", c.waterTrace ? "water_in" : "in_water", c.organic, c.trace,
                c.t);
  std::string n = name;
  for (char& ch : n)
    if (ch == '.' || ch == '-') ch = '_';
  return n;
}
class OneLiquidAt1atm : public ::testing::TestWithParam<OneLiquidCase> {};

TEST_P(OneLiquidAt1atm, SolvesToTheTestsFlash) {
  const OneLiquidCase& c = GetParam();
  constexpr double kP = 1.01325;
  const std::vector<const char*> names = {"WATER", c.organic};
  const std::vector<double> z = c.waterTrace ? std::vector<double>{c.trace, 1.0 - c.trace}
                                             : std::vector<double>{1.0 - c.trace, c.trace};
  property_test::Sheet s("T1.");
  s.Add("TEESPLITTER", "T1", property_test::ListOf(names));
  s.Set("VALIDPHASES", KRValue("Vapor-Liquid-Liquid"));
  s.Build();
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_F.F", 100.0}, {Of("IN_F.Z", "WATER"), z[0]}, {Of("IN_F.Z", c.organic), z[1]}, {"IN_F.P", kP},
           {"IN_F.AV", 0.0}, {"T", c.t}, {"SF(\"leg\")", 0.3}})
    s.Fix(path, value);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  RecordProperty("iterations", r.newton.iterations);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  EXPECT_NEAR(s.Get("OUT_LEG.F"), 30.0, 1e-9);
  // The test's flash: the pair's liquids at T, the activities and vapour
  // pressures from the package.
  ferrant_detail::LiquidLiquidStart pair(2);
  ferrant_detail::StartingLiquidLiquid({"WATER", c.organic}, c.t, {}, pair);
  const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent(c.organic)},
                                      ferrant::LiquidModel::kNrtl);
  const double psat[2] = {ferrant::VapourPressure(*ferrant::FindComponent("WATER"), c.t),
                          ferrant::VapourPressure(*ferrant::FindComponent(c.organic), c.t)};
  auto bubble = [&](const std::vector<double>& x) {
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(c.t, x);
    return (g[0].v * x[0] * psat[0] + g[1].v * x[1] * psat[1]) / kP;
  };
  switch (c.kind) {
    case Kind::kWaterRich:
      EXPECT_LT(c.trace, pair.x2[1]) << "below the solubility";
      EXPECT_LT(bubble(z), 1.0) << "below the bubble pressure";
      EXPECT_NEAR(s.Get("LF2"), 1.0, 1e-9);
      EXPECT_NEAR(s.Get("VF"), 0.0, 1e-12);
      EXPECT_NEAR(s.Get(Of("PFLASH3(1).X2", c.organic)), c.trace, 1e-12);
      // The incipient liquid 1: the liquid's copy where the stability
      // test has no stationary point apart from it, else apart.
      for (const char* flash : {"PFLASH3(1).", "PFLASH3LEG(1)."}) {
        const double apart = std::fabs(s.Get(Of(std::string(flash) + "X1", c.organic)) - c.trace);
        if (property_test::OnlyTrivialStationaryPoint(nrtl, c.t, z))
          EXPECT_LT(apart, 1e-9) << flash;
        else
          EXPECT_GT(apart, c.trace) << flash;
      }
      break;
    case Kind::kTwoLiquids: {
      // The lever rule between the pair's liquids (the organic-rich one
      // liquid 1), for a trace of either in the other.
      const double lf1 = (z[1] - pair.x2[1]) / (pair.x1[1] - pair.x2[1]);
      EXPECT_GT(lf1, 0.0);
      EXPECT_LT(lf1, 1.0);
      EXPECT_NEAR(s.Get("LF1"), lf1, 1e-6);
      EXPECT_NEAR(s.Get("VF"), 0.0, 1e-12);
      EXPECT_LT(bubble({pair.x1[0], pair.x1[1]}), 1.0) << "below the heteroazeotrope";
      break;
    }
    case Kind::kVapourBesideWater: {
      EXPECT_GT(bubble(z), 1.0) << "past the feed's bubble pressure as one liquid";
      EXPECT_NEAR(s.Get("LF1"), 0.0, 1e-9);
      const double vf = s.Get("VF");
      EXPECT_GT(vf, 0.0);
      const std::vector<double> x2 = {s.Get(Of("PFLASH3(1).X2", "WATER")), s.Get(Of("PFLASH3(1).X2", c.organic))};
      EXPECT_LT(x2[1], pair.x2[1]) << "the water-rich liquid below the solubility";
      const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(c.t, x2);
      for (int i = 0; i < 2; ++i) {
        const double y = s.Get(Of("PFLASH3(1).Y", names[i]));
        EXPECT_NEAR(y * kP, g[i].v * x2[i] * psat[i], 1e-8 * psat[i]) << names[i] << " at its activity";
        EXPECT_NEAR(vf * y + (1.0 - vf) * x2[i], z[i], 1e-9) << names[i] << "'s balance";
      }
      break;
    }
    case Kind::kOrganicRich:
      EXPECT_LT(c.trace, pair.x1[0]) << "below the water's solubility in the organic";
      EXPECT_LT(bubble(z), 1.0) << "below the bubble pressure";
      EXPECT_NEAR(s.Get("LF1"), 1.0, 1e-9);
      EXPECT_NEAR(s.Get("VF"), 0.0, 1e-12);
      break;
    case Kind::kVapourAlone:
      // Past both dew points: each partial pressure below its vapour
      // pressure (a liquid's activity never passes 1).
      EXPECT_LT(z[0] * kP, psat[0]);
      EXPECT_LT(z[1] * kP, psat[1]);
      EXPECT_NEAR(s.Get("VF"), 1.0, 1e-12);
      break;
  }
}

std::vector<OneLiquidCase> OneLiquidCases() {
  using enum Kind;
  const std::vector<OneLiquidCase> fixed = {
      {"TOLUENE", 25.0, 1e-6, false, kWaterRich},         {"TOLUENE", 25.0, 1e-5, false, kWaterRich},
      {"TOLUENE", 25.0, 1e-4, false, kWaterRich},         {"TOLUENE", 25.0, 1e-3, false, kTwoLiquids},
      {"TOLUENE", 50.0, 1e-6, false, kWaterRich},         {"TOLUENE", 50.0, 1e-5, false, kWaterRich},
      {"TOLUENE", 50.0, 1e-4, false, kWaterRich},         {"TOLUENE", 50.0, 1e-3, false, kTwoLiquids},
      {"TOLUENE", 80.0, 1e-6, false, kWaterRich},         {"TOLUENE", 80.0, 1e-5, false, kWaterRich},
      {"TOLUENE", 80.0, 1e-4, false, kWaterRich},         {"TOLUENE", 80.0, 1e-3, false, kTwoLiquids},
      {"BENZENE", 25.0, 1e-6, false, kWaterRich},         {"BENZENE", 25.0, 1e-4, false, kWaterRich},
      {"BENZENE", 25.0, 1e-3, false, kTwoLiquids},        {"BENZENE", 80.0, 1e-5, false, kWaterRich},
      {"BENZENE", 80.0, 1e-4, false, kWaterRich},
      {"BENZENE", 80.0, 1e-3, false, kVapourBesideWater}, {"N-HEXANE", 25.0, 1e-6, false, kWaterRich},
      {"N-HEXANE", 25.0, 1e-4, false, kTwoLiquids},       {"N-HEXANE", 80.0, 1e-6, false, kWaterRich},
      {"N-HEXANE", 80.0, 1e-5, false, kVapourBesideWater}, {"N-HEXANE", 80.0, 1e-3, false, kVapourBesideWater},
      {"N-HEXANE", 25.0, 1e-3, true, kTwoLiquids},        {"N-HEXANE", 80.0, 1e-3, true, kVapourAlone},
  };
  std::vector<OneLiquidCase> v = fixed;
  // Benzene and n-hexane at the fractions toluene has above.
  const std::vector<OneLiquidCase> more = {
      {"BENZENE", 25.0, 1e-5, false, kWaterRich},         {"BENZENE", 50.0, 1e-6, false, kWaterRich},
      {"BENZENE", 50.0, 1e-5, false, kWaterRich},         {"BENZENE", 50.0, 1e-4, false, kWaterRich},
      {"BENZENE", 50.0, 1e-3, false, kTwoLiquids},        {"BENZENE", 80.0, 1e-6, false, kWaterRich},
      {"N-HEXANE", 25.0, 1e-5, false, kTwoLiquids},       {"N-HEXANE", 25.0, 1e-3, false, kTwoLiquids},
      {"N-HEXANE", 50.0, 1e-6, false, kWaterRich},        {"N-HEXANE", 50.0, 1e-5, false, kTwoLiquids},
      {"N-HEXANE", 50.0, 1e-4, false, kTwoLiquids},       {"N-HEXANE", 50.0, 1e-3, false, kTwoLiquids},
      {"N-HEXANE", 80.0, 1e-4, false, kVapourBesideWater},
  };
  v.insert(v.end(), more.begin(), more.end());
  for (double t : {25.0, 80.0})
    for (double trace : {1e-6, 1e-5, 1e-4, 1e-3}) v.push_back({"TOLUENE", t, trace, true, Kind::kOrganicRich});
  for (double t : {25.0, 50.0})
    for (double trace : {1e-6, 1e-5, 1e-4, 1e-3}) v.push_back({"BENZENE", t, trace, true, Kind::kOrganicRich});
  for (double trace : {1e-6, 1e-5, 1e-4}) {
    v.push_back({"N-HEXANE", 25.0, trace, true, Kind::kOrganicRich});
    v.push_back({"N-HEXANE", 80.0, trace, true, Kind::kVapourAlone});
  }
  return v;
}
INSTANTIATE_TEST_SUITE_P(Traces, OneLiquidAt1atm, ::testing::ValuesIn(OneLiquidCases()), OneLiquidName);

// Water and n-hexane half and half at 1 atm under "Vapor-Liquid-Liquid",
// at temperatures from above the heteroazeotrope (near 62 C) past the
// water's dew point, where the water's share of the pressure is its own
// vapour pressure (near 81.6 C; the hexane's dew point lies far below).
// Below the dew point the answer is vapour beside a water-rich liquid, in
// equilibrium with it (Y P = γ2 X2 Psat by the package's NRTL activities
// and vapour pressures), the hexane nearly all in the vapour; the tee
// once reported the vapour alone at 70 C, its water at 1.6 times its
// vapour pressure, and then refused the state.  Above it the vapour alone.
class VapourPastTheWatersDewPoint : public ::testing::TestWithParam<double> {};

TEST_P(VapourPastTheWatersDewPoint, StandsBesideTheWaterBelowItAndAloneAbove) {
  const double t = GetParam(), p = 1.01325;
  const std::vector<const char*> names = {"WATER", "N-HEXANE"};
  const double psat = ferrant::VapourPressure(*ferrant::FindComponent("WATER"), t);
  property_test::Sheet s("T1.");
  s.Add("TEESPLITTER", "T1", property_test::ListOf(names));
  s.Set("VALIDPHASES", KRValue("Vapor-Liquid-Liquid"));
  s.Build();
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_F.F", 100.0}, {Of("IN_F.Z", "WATER"), 0.5}, {Of("IN_F.Z", "N-HEXANE"), 0.5},
           {"IN_F.P", p}, {"IN_F.AV", 0.0}, {"T", t}, {"SF(\"leg\")", 0.3}})
    s.Fix(path, value);
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  EXPECT_NEAR(s.Get("OUT_LEG.F"), 30.0, 1e-9);
  if (0.5 * p < psat) {
    EXPECT_NEAR(s.Get("VF"), 1.0, 1e-12);
    EXPECT_NEAR(s.Get(Of("PFLASH3(1).Y", "WATER")), 0.5, 1e-12);
    return;
  }
  EXPECT_NEAR(s.Get("LF1"), 0.0, 1e-12);
  const double vf = s.Get("VF");
  EXPECT_GT(vf, 0.0);
  EXPECT_LT(vf, 1.0);
  const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent("N-HEXANE")},
                                      ferrant::LiquidModel::kNrtl);
  const std::vector<double> x2 = {s.Get(Of("PFLASH3(1).X2", "WATER")), s.Get(Of("PFLASH3(1).X2", "N-HEXANE"))};
  const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(t, x2);
  const double z[] = {0.5, 0.5};
  for (int i = 0; i < 2; ++i) {
    const double y = s.Get(Of("PFLASH3(1).Y", names[i]));
    EXPECT_NEAR(y * p, g[i].v * x2[i] * ferrant::VapourPressure(*ferrant::FindComponent(names[i]), t), 1e-8)
        << names[i] << " at its activity in the water";
    EXPECT_NEAR(vf * y + (1.0 - vf) * x2[i], z[i], 1e-9) << names[i] << "'s balance";
  }
}

INSTANTIATE_TEST_SUITE_P(WaterHexane1atm, VapourPastTheWatersDewPoint,
                         ::testing::Values(65.0, 70.0, 75.0, 80.0, 83.0, 90.0, 100.0), [](const auto& info) {
                           return "at_" + std::to_string(static_cast<int>(info.param)) + "C";
                         });

}  // namespace

namespace {

// The reverse-flow formulation (GLOBALRFLOW and PDRIVEN) from its
// defaults, as its README row lists the inputs: a liquid feed of benzene and
// toluene (0.4, 0.6) at 3 bar and 25 °C, 100 kmol/h; the straight product
// would bring back (0.1, 0.9), the leg (0.7, 0.3), both liquids at 25 °C;
// the leg 2 cm across, and its flow given or its outlet pressure (above
// the tee's: the leg flows back; below: forward).  The walk starts the leg
// on the side the given flow's sign or the pressure difference puts it.
// Hand values: the mixture is the mean of what enters, each stream
// weighted at least EPS/NS (liquids mixed at one temperature stay at it:
// the ideal liquid's enthalpy is linear in its composition); a flow from
// a pressure is the velocity-head loss of the leg's fluid, KHEADREV heads
// backwards, KHEAD forwards.
struct ReverseTee {
  const char* name;
  const char* given;  // "OUT_LEG.F" or "OUT_LEG.P"
  double value;
  const char* phases = "Vapor-Liquid";
  bool byTemperature = false;  // the tee's T given in place of the feed's enthalpy
};
constexpr double kFeedZ[2] = {0.4, 0.6}, kProductBack[2] = {0.1, 0.9}, kLegBack[2] = {0.7, 0.3};

class ReverseTeeFromDefaults : public ::testing::TestWithParam<ReverseTee> {};

TEST_P(ReverseTeeFromDefaults, MixesWhatEntersInAFewIterations) {
  const ReverseTee& c = GetParam();
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  auto h = [&](const double* z) { return pkg.LiquidEnthalpy(25.0, {z, 2}).v; };
  property_test::Sheet s("T1.");
  ASSERT_NO_FATAL_FAILURE(s.Add("TEESPLITTER", "T1", property_test::ListOf(kNames)));
  ASSERT_NO_FATAL_FAILURE(s.Set("GLOBALRFLOW", KRValue(true)));
  ASSERT_NO_FATAL_FAILURE(s.Set("PDRIVEN", KRValue(true)));
  ASSERT_NO_FATAL_FAILURE(s.Set("VALIDPHASES", KRValue(c.phases)));
  std::vector<std::pair<std::string, double>> given = {
      {"IN_F.F", 100.0}, {"IN_F.P", 3.0}, {"IN_F.H", h(kFeedZ)}, {"IN_F.AV", 0.3}, {"DIAM", 0.02},
      {"OUT_P.HREV", h(kProductBack)}, {"OUT_P.AVREV", 0.4}, {"OUT_LEG.HREV", h(kLegBack)},
      {"OUT_LEG.AVREV", 0.4}, {c.given, c.value}};
  if (c.byTemperature) given[2] = {"T", 25.0};
  for (int k = 0; k < 2; ++k)
    given.insert(given.end(), {{Of("IN_F.Z", kNames[k]), kFeedZ[k]},
                               {Of("OUT_P.ZREV", kNames[k]), kProductBack[k]},
                               {Of("OUT_LEG.ZREV", kNames[k]), kLegBack[k]}});
  for (const auto& [path, value] : given) ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, kMaxIterations);

  // The leg's flow: given, or the loss of the fluid it carries.
  double leg = c.value;
  const bool back = std::string(c.given) == "OUT_LEG.F" ? c.value < 0.0 : c.value > 3.0;
  const double e = 1e-5 / 3.0;
  auto mean = [&](double legFlow, int k) {
    const double wIn = std::max(e, 100.0), wP = -std::min(-e, 100.0 - legFlow), wL = -std::min(-e, legFlow);
    return (wIn * kFeedZ[k] + wP * kProductBack[k] + wL * kLegBack[k]) / (wIn + wP + wL);
  };
  if (std::string(c.given) == "OUT_LEG.P") {
    // The leg's fluid: its own back state, or (forward) the mixture, which
    // depends on the flow only through the EPS weights: taken at a flow of
    // the right sign and then at the flow found.
    double z[2] = {kLegBack[0], kLegBack[1]};
    const double dp = std::fabs(3.0 - c.value), kh = back ? 1.2 : 1.8, area = 0.25 * 3.141593 * 0.02 * 0.02;
    for (int pass = 0; pass < 2; ++pass) {
      if (!back)
        for (int k = 0; k < 2; ++k) z[k] = mean(pass == 0 ? 1.0 : leg, k);
      const double rho = pkg.LiquidMolarDensity(25.0, {z, 2}).v, mw = pkg.MolarWeight({z, 2}).v;
      // KH RHO MW |VEL| (|VEL| + EPS) UCF8 = 2 dP.
      const double q = 2.0 * dp / (kh * rho * mw * 1e-5);
      const double vel = (-1e-5 + std::sqrt(1e-10 + 4.0 * q)) / 2.0;
      leg = (back ? -1.0 : 1.0) * vel * area * rho * 3600.0;
    }
    EXPECT_NEAR(s.Get("OUT_LEG.F"), leg, 1e-6 * std::fabs(leg));
  }
  EXPECT_NEAR(s.Get("OUT_P.F"), 100.0 - leg, 1e-6 * std::fabs(leg));
  double z[2];
  for (int k = 0; k < 2; ++k) {
    z[k] = mean(leg, k);
    EXPECT_NEAR(s.Get(Of("Z", kNames[k])), z[k], 1e-9) << kNames[k];
  }
  EXPECT_NEAR(s.Get("H"), pkg.LiquidEnthalpy(25.0, {z, 2}).v, 1e-9 * std::fabs(s.Get("H")));
  EXPECT_NEAR(s.Get("T"), 25.0, 1e-6);
  EXPECT_NEAR(s.Get("IN_F.H"), h(kFeedZ), 1e-9 * std::fabs(h(kFeedZ)));
  EXPECT_EQ(s.Get("KH"), back ? 1.2 : 1.8);
  EXPECT_EQ(s.Get("VEL") < 0.0, back);
}

INSTANTIATE_TEST_SUITE_P(LegFlows, ReverseTeeFromDefaults,
                         ::testing::Values(ReverseTee{"leg_flow_back", "OUT_LEG.F", -20.0},
                                           ReverseTee{"leg_flow_forward", "OUT_LEG.F", 30.0},
                                           ReverseTee{"leg_pressure_above", "OUT_LEG.P", 3.05},
                                           ReverseTee{"leg_pressure_below", "OUT_LEG.P", 2.95},
                                           ReverseTee{"liquid_leg_flow_back", "OUT_LEG.F", -20.0, "Liquid-Only"},
                                           ReverseTee{"liquid_leg_flow_forward", "OUT_LEG.F", 30.0, "Liquid-Only"},
                                           ReverseTee{"liquid_leg_pressure_above", "OUT_LEG.P", 3.05, "Liquid-Only"},
                                           ReverseTee{"liquid_leg_pressure_below", "OUT_LEG.P", 2.95, "Liquid-Only"},
                                           ReverseTee{"leg_flow_back_by_temperature", "OUT_LEG.F", -20.0,
                                                      "Vapor-Liquid", true},
                                           ReverseTee{"leg_pressure_above_by_temperature", "OUT_LEG.P", 3.05,
                                                      "Vapor-Liquid", true}),
                         [](const ::testing::TestParamInfo<ReverseTee>& i) { return std::string(i.param.name); });

}  // namespace
