// The two-point pipe block under "Vapor-Liquid-Liquid", as a user gives
// it (the README's list, the start of a run from given values, the type's
// defaults): a single liquid (benzene and toluene) and two liquids (water
// and toluene, water and n-hexane, and water and a trace of n-hexane past
// its solubility), at 1 atm, 5 and 10 bar inlet, level,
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
// checked here).  The other flashing pipes carry the same two liquids
// below (`TwoLiquidsAcrossPipes`).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/near_bubble_rows.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/support/water_hydrocarbon.h"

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
  RecordProperty("iterations", run.Report().newtonIterations);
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

// The other flashing pipes' fluids (below): water beside toluene and
// n-hexane, 30/70 (the first liquid alone) and 70/30 (the blend), entering
// at 1 atm and at 10 bar; `ofBoth` the drop's share of both liquids' as one.
std::vector<Case> AcrossTypesFluids() {
  struct Pair {
    const char* name;
    const char* other;
    double ofBoth3070, ofBoth7030;
  };
  std::vector<Case> rows;
  for (const Pair& f : {Pair{"toluene", "TOLUENE", 0.855, 0.563}, Pair{"hexane", "N-HEXANE", 0.840, 0.529}})
    for (const bool blend : {false, true})
      for (const auto& [p, at] : {std::pair{1.01325, "1_atm"}, std::pair{10.0, "10_bar"}}) {
        const double water = blend ? 0.7 : 0.3;
        rows.push_back(Case{std::string("water_") + f.name + (blend ? "_70_30_" : "_30_70_") + at,
                            {"WATER", f.other}, {water, 1.0 - water}, 25.0, p, 300.0, true,
                            blend ? f.ofBoth7030 : f.ofBoth3070, false, blend});
      }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(PipesOtherFluids, PipeCdpTwoLiquids, ::testing::ValuesIn(AcrossTypesFluids()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// The other flashing pipes under "Vapor-Liquid-Liquid", each from its
// README's given list and its defaults (near_bubble_rows.h, the phase set
// changed): water beside toluene and beside n-hexane, 30/70 and 70/30,
// 300 kmol/h at 25 C entering at 1.01325 and at 10 bar through 100 m of
// 0.1 m, the drop 0.022 to 0.065 bar, the liquids' bubble pressure at
// 25 C (0.07 and 0.23 bar) well below the outlet's.  Every flash point of
// the pipe (its inlet, elements and outlet) holds the two liquids of the
// test's own liquid-liquid flash (water_hydrocarbon.h) at its temperature,
// the entering one (adiabatic, the liquid's enthalpy no function of the
// pressure), split by the lever rule on the feed; the moles balance over
// the liquids; the drop is Darcy and Weisbach's with Churchill's factor
// of the two liquids filling the pipe as one liquid of the feed's
// composition, its density and viscosity, falling evenly over the points.
struct AcrossTypes {
  near_bubble::NearBubbleRow nb;
  const char* other;
  std::vector<std::string> points;  // the pipe's flash points, inlet to outlet
};
void PrintTo(const AcrossTypes& a, std::ostream* os) { *os << a.nb.row.name; }

std::vector<std::string> FlashPoints(near_bubble::Type t) {
  using near_bubble::Type;
  std::vector<std::string> points;
  auto elements = [&](int from, int to) {
    for (int i = from; i <= to; ++i) points.push_back("PFLASH3_(" + std::to_string(i) + ")");
  };
  switch (t) {
    case Type::Int:
      points.push_back("PFLASH3I(1)");
      elements(1, 5);
      break;
    case Type::Int2:
      elements(0, 5);
      break;
    default:
      points = {"PFLASH3I(1)", "PFLASH3O(1)"};
      break;
  }
  return points;
}

std::vector<AcrossTypes> AcrossTypesRows() {
  using near_bubble::Type;
  std::vector<AcrossTypes> rows;
  for (const near_bubble::TypeRow& t : near_bubble::kTypes) {
    if (t.type != Type::Int && t.type != Type::Int2 && t.type != Type::Cdp2 && t.type != Type::Cdp3) continue;
    for (const char* other : {"TOLUENE", "N-HEXANE"})
      for (double water : {0.3, 0.7})
        for (double p : {1.01325, 10.0}) {
          const near_bubble::Fluid f{{"WATER", other}, {water, 1.0 - water}};
          std::string tag = std::string("water_") + (other[0] == 'T' ? "toluene" : "hexane") + "_" +
                            (water < 0.5 ? "30_70" : "70_30") + (p < 2.0 ? "_1_atm" : "_10_bar");
          const double below = near_bubble::BubblePoint(f, p) - 25.0;
          near_bubble::NearBubbleRow nb = near_bubble::Make(
              near_bubble::Case{tag, f, p, below, 300.0, near_bubble::Pipe{kLength, kDiam}, 0.0}, t);
          for (auto& [path, value] : nb.row.options)
            if (path.find("VALIDPHASES") != std::string::npos) value = KRValue("Vapor-Liquid-Liquid");
          rows.push_back({nb, other, FlashPoints(t.type)});
        }
  }
  return rows;
}

class TwoLiquidsAcrossPipes : public ::testing::TestWithParam<AcrossTypes> {};

TEST_P(TwoLiquidsAcrossPipes, SolvesFromItsDefaultsToTheHandSplit) {
  const AcrossTypes& a = GetParam();
  const near_bubble::TypeRow& t = a.nb.type;
  const near_bubble::Case& c = a.nb.c;
  input_list::Sheet s(a.nb.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, a.nb.row));
  const near_bubble::Solved solved = near_bubble::SolveAsUsed(t, s.fs);
  RecordProperty("iterations", solved.iterations);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.iterations, 30);
  auto get = [&](const std::string& path) {
    const double v = input_list::ValueAt(s.fs, path);
    EXPECT_FALSE(std::isnan(v)) << path;
    return v;
  };
  const water_hydrocarbon::Pair pair(a.other);
  const std::vector<double>& z = c.fluid.z;
  const char* names[2] = {"WATER", a.other};

  const double f = get(near_bubble::At(t, "IN_F", "F"));
  EXPECT_NEAR(f, c.flow, 1e-9 * c.flow);
  EXPECT_NEAR(get(near_bubble::At(t, "OUT_P", "F")), f, 1e-9 * f);
  EXPECT_NEAR(get(near_bubble::At(t, "OUT_P", "H")), c.h(), 1e-9 * std::fabs(c.h()));
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(get(near_bubble::Component(t, "OUT_P", "Z", names[i])), z[i], 1e-9) << names[i];
  const double pOut = get(near_bubble::At(t, "OUT_P", "P")), drop = near_bubble::LiquidDrop(c);
  EXPECT_NEAR(c.p - pOut, drop, 1e-6 * drop);
  EXPECT_NEAR(get(near_bubble::At(t, "OUT_P", "T")), 25.0, 1e-6);

  for (std::size_t k = 0; k < a.points.size(); ++k) {
    const std::string& point = a.points[k];
    SCOPED_TRACE(point);
    auto at = [&](const std::string& member) { return get(point + "." + member); };
    auto of = [&](const char* member, std::size_t i) { return at(std::string(member) + "(\"" + names[i] + "\")"); };
    const double tp = at("T"), p = at("P");
    EXPECT_NEAR(tp, 25.0, 1e-6);
    // The liquid's properties stay along the pipe: its pressure falls
    // evenly over the points, spaced evenly from inlet to outlet.
    EXPECT_NEAR(p, c.p - drop * static_cast<double>(k) / static_cast<double>(a.points.size() - 1), 1e-6 * drop);
    const water_hydrocarbon::Pair::Liquids hand = pair.liquids(tp);
    ASSERT_LT(pair.bubble(tp, hand.x1), p) << "the hand flash has vapour";
    const double lf1 = (hand.x2[0] - z[0]) / (hand.x2[0] - hand.x1[0]);
    EXPECT_NEAR(at("VF"), 0.0, 1e-9);
    EXPECT_NEAR(at("LF1"), lf1, 1e-6);
    EXPECT_NEAR(at("LF2"), 1.0 - lf1, 1e-6);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(of("X1", i), hand.x1[i], 1e-6 * std::max(hand.x1[i], 1e-3)) << names[i];
      EXPECT_NEAR(of("X2", i), hand.x2[i], 1e-6 * std::max(hand.x2[i], 1e-3)) << names[i];
      EXPECT_NEAR(at("LF1") * of("X1", i) + at("LF2") * of("X2", i), z[i], 1e-9) << names[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, TwoLiquidsAcrossPipes, ::testing::ValuesIn(AcrossTypesRows()),
                         [](const ::testing::TestParamInfo<AcrossTypes>& i) { return i.param.nb.row.name; });

}  // namespace
