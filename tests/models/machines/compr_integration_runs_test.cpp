// Runs of the compression path integration under "Vapor-Liquid-FreeWater"
// and "Vapor-Liquid-Liquid", through the compressor block that holds it:
// a gas saturated with water and a hydrocarbon over both liquids,
// nitrogen beside water and toluene or n-hexane, and methane beside water
// and n-pentane, compressed from 25 °C to 45 °C (the discharge
// temperature given, the path finding its efficiency) or at an
// efficiency given (the path finding the discharge temperature).  Each
// starts at its steady state by the integrator's own start, its
// discharge (or suction) pressure is stepped 10 % up at once, and the run
// is set beside the steady state of the stepped value solved apart
// (tests/support/two_liquid_runs.h).  With no holdup the path follows the
// step at once: the runs check that the integrator's start, its restart
// at the step and its steps carry the path and the block's end flashes
// to the answer a solve finds.  The hand answer holds at the stepped
// value: at every point of the path the three phases of the test's own
// flash (the liquids pure, the gas not dissolved, each liquid's
// component in the vapour at its own vapour pressure), and the path's
// head the direct method's trapezoids over that flash's volumes.
// Beside nitrogen and toluene every run at relTol 1e-4 and 1e-8 as well.
// At the efficiency given the start shoots each interior point's
// temperature on its interval's efficiency and the discharge's through
// the block's end flash (compressor_block.h): from the guessed discharge
// and the polytropic line through it, methane beside water and n-pentane
// under two liquids (n-pentane's activity in the water-rich liquid some
// 6e4, its columns a hundred-millionth of the rest in the unknowns'
// scales) ended on a singular Jacobian unless the guess was within
// 0.5 K of the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/machines/compressor_block.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/two_liquid_runs.h"

namespace {

using input_list::Row;
using input_list::Values;
using two_liquid_runs::Run;

// A gas (0) with water (1) and a hydrocarbon (2), over both liquids at
// the suction and along the path.
struct WetGas {
  const char* tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double pIn, pOut;  // bar, before any step
  std::string list() const { return property_test::ListOf(names); }
  ferrant::PropertyPackage package() const { return ferrant::PropertyPackage(property_test::Components(names)); }
};
const WetGas kNitrogenToluene{"nitrogen_water_toluene", {"N2", "WATER", "TOLUENE"}, {0.5, 0.25, 0.25}, 1.0, 2.0};
const WetGas kNitrogenHexane{"nitrogen_water_hexane", {"N2", "WATER", "N-HEXANE"}, {0.5, 0.25, 0.25}, 1.0, 2.0};
const WetGas kMethanePentane{"methane_water_pentane", {"METHANE", "WATER", "N-PENTANE"}, {0.3, 0.3, 0.4}, 2.0, 4.0};
constexpr double kTin = 25.0, kTout = 45.0;

// The test's own three phases at t and p: the liquids pure (the
// hydrocarbon the first, water the second), the gas not dissolved, each
// liquid's component in the vapour at its own vapour pressure; the
// vapour fraction from the gas's balance, each liquid's from its
// component's.
struct ThreePhases {
  double vf, lf1, lf2;
  std::vector<double> y;
};
ThreePhases PureLiquids(const WetGas& g, double t, double p) {
  const ferrant::PropertyPackage pkg = g.package();
  const std::vector<double> water = {0, 1, 0}, other = {0, 0, 1};
  const double yw = pkg.KValues(t, p, water)[1].v, yo = pkg.KValues(t, p, other)[2].v;
  const double vf = g.z[0] / (1.0 - yw - yo);
  return {vf, g.z[2] - vf * yo, g.z[1] - vf * yw, {1.0 - yw - yo, yw, yo}};
}

double Get(zek::Flowsheet& fs, const std::string& path) { return two_liquid_runs::Get(fs, path); }

// What the block is given: the suction, the discharge pressure and either
// the discharge temperature or the efficiency, the weight and the
// composition.
enum class Given { Discharge, Efficiency };
constexpr double kEfficiency = 0.6;

// The stepped value: the discharge pressure or the suction's.
enum class Stepped { Discharge, Suction };

Row Path(const WetGas& g, const char* phases, Given given, Stepped stepped, double value) {
  const double pIn = stepped == Stepped::Suction ? value : g.pIn;
  const double pOut = stepped == Stepped::Discharge ? value : g.pOut;
  Values fixes = {{"T_IN", kTin}, {"P_IN", pIn}, {"P_OUT", pOut}, {"MW", g.package().MolarWeight(g.z).v}};
  for (std::size_t i = 0; i < g.names.size(); ++i) fixes.push_back({two_liquid_runs::Of("Z", g.names[i]), g.z[i]});
  fixes.push_back(given == Given::Discharge ? std::pair<std::string, double>{"T_OUT", kTout}
                                            : std::pair<std::string, double>{"PEFF", kEfficiency});
  Row r{.name = "path",
        .type = "COMPRESSORBLOCK",
        .components = g.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = fixes,
        .balanced = false,  // no ports: the path carries no flow
        .setup = [](zek::Flowsheet& fs) {
          fs.RegisterFactory("COMPRESSORBLOCK", compressor_block::Factory);
          return true;
        }};
  // A user's guess of the discharge temperature where the path finds it;
  // the start's shot from the efficiency goes over it.
  if (given == Given::Efficiency) r.starts = {{"T_OUT", kTout}};
  // Every point at its own temperature and pressure, the pressures in
  // five equal rises: the water's share of the vapour its vapour pressure
  // over the point's pressure, within the liquids' mutual solubility,
  // and the vapour fraction the gas's balance leaves.
  r.answer = [g, pIn, pOut](zek::Flowsheet& fs) {
    for (int i = 1; i <= 6; ++i) {
      const std::string at = "(" + std::to_string(i) + ")";
      const double t = Get(fs, "CI(1).TEMP" + at), p = Get(fs, "CI(1).PRES" + at);
      EXPECT_NEAR(p, pIn + (pOut - pIn) * (i - 1) / 5.0, 1e-9) << i;
      const ThreePhases s = PureLiquids(g, t, p);
      EXPECT_NEAR(Get(fs, "CI(1).Y(" + std::to_string(i) + ",\"WATER\")"), s.y[1], 0.01 * s.y[1]) << i;
      EXPECT_NEAR(Get(fs, "CI(1).VF" + at), s.vf, 0.01) << i;
      EXPECT_GT(Get(fs, "CI(1).LF1" + at), 0.01) << i;
      EXPECT_GT(Get(fs, "CI(1).LF2" + at), 0.01) << i;
    }
    // The path's head by the direct method's trapezoids over the hand
    // states' molar volumes at the points' temperatures and pressures
    // (Z R T = P / RHO), within the 2 % of the vapour's volume, which
    // carries the head, that the hand's vapour fraction is held to.
    const ferrant::PropertyPackage pkg = g.package();
    auto volume = [&](int i) {
      const std::string at = "(" + std::to_string(i) + ")";
      const double t = Get(fs, "CI(1).TEMP" + at), p = Get(fs, "CI(1).PRES" + at);
      const ThreePhases s = PureLiquids(g, t, p);
      const std::vector<double> x1 = {0, 0, 1}, x2 = {0, 1, 0};
      return s.vf / pkg.VapourMolarDensity(t, p, s.y).v + s.lf1 / pkg.LiquidMolarDensity(t, x1).v +
             s.lf2 / pkg.LiquidMolarDensity(t, x2).v;
    };
    double head = 0.0;
    for (int i = 1; i <= 5; ++i) {
      const double pa = Get(fs, "CI(1).PRES(" + std::to_string(i) + ")"),
                   pb = Get(fs, "CI(1).PRES(" + std::to_string(i + 1) + ")");
      head += 0.5 * (pa * volume(i) + pb * volume(i + 1)) * 100.0 / pkg.MolarWeight(g.z).v * std::log(pb / pa + 1e-5);
    }
    EXPECT_NEAR(Get(fs, "POLYHEAD"), head, 0.02 * head);
    const double peff = Get(fs, "PEFF");
    EXPECT_GT(peff, 0.0);
    EXPECT_LT(peff, 1.0);
  };
  return r;
}

const char* const kFreeWater = "Vapor-Liquid-FreeWater";
const char* const kTwoLiquids = "Vapor-Liquid-Liquid";

struct Case {
  Run run;
  double relTol;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.run.name; }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* phases : {kFreeWater, kTwoLiquids})
    for (const WetGas& g : {kNitrogenToluene, kNitrogenHexane, kMethanePentane})
      for (Given given : {Given::Discharge, Given::Efficiency})
        for (Stepped stepped : {Stepped::Discharge, Stepped::Suction}) {
          const std::string tag = std::string(phases == kFreeWater ? "free_water_" : "two_liquids_") + g.tag +
                                  (given == Given::Discharge ? "_discharge_given" : "_efficiency_given") +
                                  (stepped == Stepped::Discharge ? "_discharge_stepped" : "_suction_stepped");
          Run run{tag,
                  [g, phases, given, stepped](double v) { return Path(g, phases, given, stepped, v); },
                  stepped == Stepped::Discharge ? "P_OUT" : "P_IN",
                  stepped == Stepped::Discharge ? g.pOut : g.pIn,
                  0.1,
                  {}};
          cases.push_back({run, 1e-6});
          // Beside toluene, the run's tolerance from 1e-4 to 1e-8.
          if (std::string(g.tag) == kNitrogenToluene.tag)
            for (double relTol : {1e-4, 1e-8}) {
              Case c{run, relTol};
              c.run.name += relTol == 1e-4 ? "_reltol_1em4" : "_reltol_1em8";
              cases.push_back(c);
            }
        }
  return cases;
}
std::string NameOf(const ::testing::TestParamInfo<Case>& i) { return i.param.run.name; }

class WetCompressionRuns : public ::testing::TestWithParam<Case> {};

TEST_P(WetCompressionRuns, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().run.row(GetParam().run.before));
}

TEST_P(WetCompressionRuns, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(GetParam().run.row(GetParam().run.before));
}

TEST_P(WetCompressionRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam().run, GetParam().relTol);
}

INSTANTIATE_TEST_SUITE_P(Phases, WetCompressionRuns, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace
