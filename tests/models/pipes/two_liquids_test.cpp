// The two-point pipe block under "Vapor-Liquid-Liquid", as a user gives
// it (the README's list, the start of a run from given values, the type's
// defaults): a single liquid (benzene and toluene) and two liquids (water
// and toluene, water and a trace of n-hexane past its solubility), level,
// adiabatic, each row within 30 Newton iterations.
// Each is checked against a three-phase flash of the test's own from the
// package's functions: the liquid-liquid split where the two liquids'
// activities (NRTL) agree, no vapour where the liquids' bubble pressure
// stands below the pipe's, the outlet temperature where the liquid's
// enthalpy is the entering one; and the drop by Darcy and Weisbach with
// Churchill's factor.  The block combines an end's two liquids as written,
// LF = BETA LF1 + (1 - BETA) LF2 with BETA = LF1 / LF: both hold at BETA
// = 1, LF = LF1, so the pipe's liquid is the first liquid alone and the
// drop is that of liquid 1's flow filling the pipe, and where the second
// liquid is more than twice the first the start takes the pair's other
// root, LF = LF2 - LF1, the drop that of the blend of the two by BETA
// (models/pipes/README.md, PIPE_CDP, with the size of the difference
// checked here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_points.h"

namespace {

using input_list::Row;
using input_list::Values;

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kDiam = 0.1, kLength = 100.0, kRough = 4.5e-5;

struct Case {
  std::string name;
  std::vector<const char*> names;
  std::vector<double> z;
  double t, p, flow;  // C, bar, kmol/h
  bool two;           // two liquids by the hand flash
  // The drop against that of both liquids filling the pipe as one liquid
  // of the feed's composition (models/pipes/README.md).
  double ofBoth = 1.0;
  // One liquid rich in the first component (water with a trace of
  // hydrocarbon): the package's second liquid, the first only incipient.
  bool secondAlone = false;
  // Two liquids, the second more than twice the first (water with a
  // hydrocarbon a little past its solubility): the ends at the pair's
  // other root, LF = LF2 - LF1 at BETA = LF1 / (LF2 - LF1), the blend of
  // the two liquids by BETA.
  bool blend = false;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

ferrant::PropertyPackage Package(const Case& c, ferrant::LiquidModel model = ferrant::LiquidModel::kIdeal) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : c.names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data, model);
}

// The liquid-liquid split at T by successive substitution on the ratios
// K = gamma1 / gamma2 (x2 = K x1) and Rachford and Rice for the second
// liquid's share, from a liquid 1 rich in the last component and a liquid 2
// rich in the first; `two` false where the ratios settle to one liquid.
struct HandSplit {
  bool two = false;
  double lf2 = 0.0;  // the second liquid's molar share
  std::vector<double> x1, x2;
};
HandSplit LiquidLiquid(const Case& c) {
  const ferrant::PropertyPackage nrtl = Package(c, ferrant::LiquidModel::kNrtl);
  const std::size_t n = c.z.size();
  HandSplit s{true, 0.5, std::vector<double>(n, 1e-3), std::vector<double>(n, 1e-3)};
  s.x1[n - 1] = s.x2[0] = 1.0 - 1e-3 * (n - 1);
  for (int pass = 0; pass < 500; ++pass) {
    const std::vector<ferrant::Deriv> g1 = nrtl.ActivityCoefficients(c.t, s.x1), g2 = nrtl.ActivityCoefficients(c.t, s.x2);
    std::vector<double> k(n);
    for (std::size_t i = 0; i < n; ++i) k[i] = g1[i].v / g2[i].v;
    auto rr = [&](double b) {
      double r = 0.0;
      for (std::size_t i = 0; i < n; ++i) r += c.z[i] * (k[i] - 1) / (1 + b * (k[i] - 1));
      return r;
    };
    // No root inside: one liquid (ratios of 1, as where no pair has
    // parameters, leave no split either).
    if (rr(0.0) * rr(1.0) >= 0.0) return {false, 0.0, c.z, c.z};
    double lo = 0.0, hi = 1.0;
    for (int it = 0; it < 200; ++it) ((rr(0.5 * (lo + hi)) > 0.0) == (rr(0.0) > 0.0) ? lo : hi) = 0.5 * (lo + hi);
    s.lf2 = 0.5 * (lo + hi);
    for (std::size_t i = 0; i < n; ++i) {
      s.x1[i] = c.z[i] / (1 + s.lf2 * (k[i] - 1));
      s.x2[i] = k[i] * s.x1[i];
    }
  }
  return s;
}

// The liquids' bubble pressure at T (bar): sum gamma1 x1 Psat, the
// vapour's share of each component in equilibrium with liquid 1.
double BubblePressure(const Case& c, const HandSplit& s) {
  const std::vector<ferrant::Deriv> g = Package(c, ferrant::LiquidModel::kNrtl).ActivityCoefficients(c.t, s.x1);
  double p = 0.0;
  for (std::size_t i = 0; i < c.z.size(); ++i)
    p += g[i].v * s.x1[i] * ferrant::VapourPressure(*ferrant::FindComponent(c.names[i]), c.t);
  return p;
}

// The temperature at which the liquid holds the enthalpy h, by bisection.
double LiquidTemperature(const Case& c, double h) {
  double lo = -50.0, hi = 200.0;
  for (int it = 0; it < 200; ++it) (Package(c).LiquidEnthalpy(0.5 * (lo + hi), c.z).v > h ? hi : lo) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

// Darcy and Weisbach with Churchill's factor (bar) of a liquid of
// composition x carrying `flow` kmol/h through the pipe, Re = 999.89 rho v
// D / mu (mu in cP), on the flowsheet's PI.
double DarcyDrop(const Case& c, const std::vector<double>& x, double flow) {
  const ferrant::PropertyPackage package = Package(c);
  const double rho = package.LiquidMassDensity(c.t, x).v, mu = package.LiquidViscosity(c.t, x).v;
  const double v = flow * package.MolarWeight(x).v / 3600 / rho / (kPi / 4 * kDiam * kDiam);
  const double f = pipe_test::ChurchillFriction(999.89 * rho * v * kDiam / mu, kRough / kDiam);
  return f * kLength / kDiam * rho * v * v / 2 / 1e5;
}

Row Given(const Case& c) {
  Row r{.name = c.name, .type = "PIPE_CDP", .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}}};
  for (const char* n : c.names) r.components += std::string(n) + "\"";
  r.fixes = {{"IN_F.F", c.flow}, {"IN_F.P", c.p}, {"IN_F.T", c.t}, {"IN_F.H", Package(c).LiquidEnthalpy(c.t, c.z).v},
             {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"L", kLength}, {"L_EQV", kLength}, {"DIAM", kDiam},
             {"RUFF", kRough}, {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}};
  for (std::size_t i = 0; i < c.names.size(); ++i)
    r.fixes.push_back({std::string("IN_F.Z(\"") + c.names[i] + "\")", c.z[i]});
  return r;
}

class PipeCdpTwoLiquids : public ::testing::TestWithParam<Case> {};

TEST_P(PipeCdpTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(Given(GetParam()), zek::Phase::Initial);
}

TEST_P(PipeCdpTwoLiquids, StartsFromItsDefaultsToTheHandFlash) {
  const Case& c = GetParam();
  const Row r = Given(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::Integrator run(s.fs);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  EXPECT_LE(run.Report().newtonIterations, 30);
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  auto of = [](const char* member, const char* component) { return std::string(member) + "(\"" + component + "\")"; };

  const HandSplit hand = LiquidLiquid(c);
  ASSERT_EQ(hand.two, c.two);
  ASSERT_LT(BubblePressure(c, hand), get("OUT_P.P")) << "the hand flash has vapour";
  for (const char* end : {"_IN", "_OUT"}) {
    SCOPED_TRACE(end);
    const std::string e = end;
    EXPECT_NEAR(get("VF" + e), 0.0, 1e-9);
    if (c.secondAlone) {
      // The second liquid alone carries the feed: BETA = 0, LF = LF2.
      EXPECT_NEAR(get("LF2" + e), 1.0, 1e-9);
      EXPECT_NEAR(get("LF1" + e), 0.0, 1e-9);
      EXPECT_NEAR(get("LF" + e), 1.0, 1e-9);
      EXPECT_NEAR(get("BETA" + e), 0.0, 1e-9);
      for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_NEAR(get(of(("X2" + e).c_str(), c.names[i])), c.z[i], 1e-9) << c.names[i];
      continue;
    }
    EXPECT_NEAR(get("LF2" + e), hand.lf2, 1e-6);
    // A first liquid of parts in a million: to the hand split's own
    // closeness, not a millionth of the whole.
    EXPECT_NEAR(get("LF1" + e), 1.0 - hand.lf2, c.blend ? 1e-9 : 1e-6);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_NEAR(get(of(("X1" + e).c_str(), c.names[i])), hand.x1[i], 1e-6) << c.names[i];
      if (c.two) {
        EXPECT_NEAR(get(of(("X2" + e).c_str(), c.names[i])), hand.x2[i], 1e-6) << c.names[i];
      }
    }
    if (c.blend) {
      // The pair's other root: the second liquid less the first.
      const double lf1 = 1.0 - hand.lf2, beta = lf1 / (hand.lf2 - lf1);
      EXPECT_NEAR(get("BETA" + e), beta, 1e-6 * beta);
      EXPECT_NEAR(get("LF" + e), hand.lf2 - lf1, 1e-9);
      for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_NEAR(get(of(("X" + e).c_str(), c.names[i])), beta * hand.x1[i] + (1 - beta) * hand.x2[i], 1e-9)
            << c.names[i];
      continue;
    }
    // As written: the liquid the ends carry is the first.
    EXPECT_NEAR(get("BETA" + e), 1.0, 1e-9);
  }
  // Adiabatic: the enthalpy passes, and the liquid's (no function of the
  // pressure) leaves at the entering temperature.
  EXPECT_NEAR(get("OUT_P.H"), Package(c).LiquidEnthalpy(c.t, c.z).v, 1e-9);
  EXPECT_NEAR(get("OUT_P.T"), LiquidTemperature(c, get("OUT_P.H")), 1e-6);
  EXPECT_NEAR(get("OUT_P.F"), c.flow, 1e-9 * c.flow);
  // The drop of the ends' liquid filling the pipe (liquid 1's flow; the
  // blend's, LF2 - LF1 of the flow), against both liquids'.
  auto blendDrop = [&] {
    const double lf1 = 1.0 - hand.lf2, beta = lf1 / (hand.lf2 - lf1);
    std::vector<double> x(c.z.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = beta * hand.x1[i] + (1 - beta) * hand.x2[i];
    return DarcyDrop(c, x, c.flow * (hand.lf2 - lf1));
  };
  const double drop = c.secondAlone ? DarcyDrop(c, c.z, c.flow)
                      : c.blend     ? blendDrop()
                                    : DarcyDrop(c, hand.x1, c.flow * (1.0 - hand.lf2));
  EXPECT_NEAR(get("P_DROP"), drop, 1e-6 * drop);
  EXPECT_NEAR(get("OUT_P.P"), c.p - drop, 1e-6 * drop);
  EXPECT_NEAR(drop / DarcyDrop(c, c.z, c.flow), c.ofBoth, 5e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, PipeCdpTwoLiquids,
    ::testing::Values(Case{"benzene_toluene_one_liquid", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 25.0, 5.0, 300.0, false},
                      Case{"water_toluene_two_liquids", {"WATER", "TOLUENE"}, {0.3, 0.7}, 25.0, 5.0, 300.0, true, 0.855},
                      Case{"water_rich_one_liquid", {"WATER", "TOLUENE"}, {0.9999, 1e-4}, 25.0, 5.0, 300.0, false, 1.0,
                           true},
                      Case{"water_rich_one_liquid_benzene_warm", {"WATER", "BENZENE"}, {0.9998, 2e-4}, 40.0, 5.0, 300.0,
                           false, 1.0, true},
                      Case{"water_toluene_two_liquids_warm", {"WATER", "TOLUENE"}, {0.3, 0.7}, 60.0, 5.0, 300.0, true,
                           0.863},
                      // n-hexane's solubility in water is 2.0e-6 at 25 C and 6.3e-6 at 60 C by the
                      // package: 1e-5 forms a first liquid of 8.0e-6 and 3.7e-6 of the feed.
                      Case{"water_rich_hexane", {"WATER", "N-HEXANE"}, {0.99999, 1e-5}, 25.0, 5.0, 300.0, true, 1.0,
                           false, true},
                      Case{"water_rich_hexane_warm", {"WATER", "N-HEXANE"}, {0.99999, 1e-5}, 60.0, 5.0, 300.0, true,
                           1.0, false, true},
                      // Toluene-rich first liquids against water-rich second ones: more than
                      // twice the first, the blend; a little less, the first alone.
                      Case{"water_rich_toluene_two_liquids", {"WATER", "TOLUENE"}, {0.7, 0.3}, 25.0, 5.0, 300.0, true,
                           0.563, false, true},
                      Case{"water_richer_toluene_two_liquids", {"WATER", "TOLUENE"}, {0.9, 0.1}, 25.0, 5.0, 300.0,
                           true, 0.764, false, true},
                      Case{"water_toluene_two_liquids_below_the_blend", {"WATER", "TOLUENE"}, {0.66, 0.34}, 25.0, 5.0,
                           300.0, true, 0.547}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
