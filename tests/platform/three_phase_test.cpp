// The three-phase flash: the conformance check in each configuration of
// phases, and solves for water-benzene at 1 bar: two liquids and no vapour
// at 25 °C (the liquid-liquid split's liquids), all vapour at 120 °C, the
// three phases at the heteroazeotrope, and feeds in the other regions.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/three_phase_start.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"

namespace {

using namespace property_test;

const bool kRegistered = RegisterCases("PROPS_FLASH3_", kThreePhaseRegions, [](const auto& r) {
  return conformance::Config{.type = "PROPS_FLASH3",
                             .components = "WATER\"BENZENE\"",
                             .values = ThreePhaseState(r.vfw, r.vf, r.lfw, r.lf2)};
});

class Flash3 : public ::testing::Test, public Sheet {
 protected:
  Flash3() : Sheet("F.") {}
  void Build(const char* model, double tC) {
    ASSERT_NO_FATAL_FAILURE(Add(model, "F", "WATER\"BENZENE\""));
    ASSERT_NO_FATAL_FAILURE(Sheet::Build());
    Fix("P", 1.0);
    Fix("T", tC);
    Fix(Of("Z", "WATER"), 0.5);
    Fix(Of("Z", "BENZENE"), 0.5);
  }
};

TEST_F(Flash3, TwoLiquidsBelowTheHeteroazeotropeMatchTheLiquidLiquidSplit) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", 25.0));
  Solve();
  EXPECT_NEAR(Get("VF"), 0.0, 1e-15);
  EXPECT_LT(Get("VFW"), 0.0);
  Sheet lle("F.");
  ASSERT_NO_FATAL_FAILURE(lle.Add("PROPS_LLE", "F", "WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(lle.Build());
  for (auto [member, value] : {std::pair<std::string, double>{"P", 1.0},
                               {"T", 25.0},
                               {Of("Z", "WATER"), 0.5},
                               {Of("Z", "BENZENE"), 0.5}})
    ASSERT_NO_FATAL_FAILURE(lle.Fix(member, value));
  ASSERT_TRUE(lle.Solve().ok);
  auto other = [&](const std::string& member) { return lle.Get(member); };
  for (const char* m : {"LF1", "LF2", "H", "HL1", "HL2", "RHOML1", "RHOML2"})
    EXPECT_NEAR(Get(m), other(m), 1e-9 * (1.0 + std::fabs(other(m)))) << m;
  for (const char* c : {"WATER", "BENZENE"})
    for (const char* x : {"X1", "X2"}) EXPECT_NEAR(Get(Of(x, c)), other(Of(x, c)), 1e-8) << x << c;
  EXPECT_GT(Get("RHOML2"), Get("RHOML1"));
  // The incipient vapour sums to one all the same.
  EXPECT_NEAR(Get(Of("Y", "WATER")) + Get(Of("Y", "BENZENE")), 1.0, 1e-8);
}

// Which liquid is liquid 2 follows LIQIDMETHOD: the denser, water-rich one
// under "Density" and under "Key-Components" without keys, the one rich in
// the key components otherwise.  The split itself is the same.
TEST(Flash3LiquidIdentification, LiquidTwoFollowsTheMethod) {
  struct Row {
    const char* method;
    const char* keys;
    const char* richInLiquid2;
  };
  for (const Row& r : {Row{"Density", "", "WATER"}, Row{"Key-Components", "BENZENE\"", "BENZENE"},
                       Row{"Key-Components", "", "WATER"}}) {
    SCOPED_TRACE(std::string(r.method) + " " + r.keys);
    Sheet s("F.");
    ASSERT_NO_FATAL_FAILURE(s.Add("PROPS_FLASH3", "F", "WATER\"BENZENE\""));
    ASSERT_NO_FATAL_FAILURE(s.Set("LIQIDMETHOD", KRValue(r.method)));
    if (*r.keys) { ASSERT_NO_FATAL_FAILURE(s.Set("KEYCOMPS", ZQ_StrSetValue(r.keys))); }
    ASSERT_NO_FATAL_FAILURE(s.Build());
    for (auto [member, value] : {std::pair<std::string, double>{"P", 1.0},
                                 {"T", 25.0},
                                 {Of("Z", "WATER"), 0.5},
                                 {Of("Z", "BENZENE"), 0.5}})
      ASSERT_NO_FATAL_FAILURE(s.Fix(member, value));
    ASSERT_TRUE(s.Solve().ok);
    EXPECT_GT(s.Get(Of("X2", r.richInLiquid2)), 0.9);
    EXPECT_GT(s.Get(Of("X1", std::string(r.richInLiquid2) == "WATER" ? "BENZENE" : "WATER")), 0.9);
    EXPECT_NEAR(s.Get("VF"), 0.0, 1e-15);
  }
}

TEST_F(Flash3, AllVapourAboveTheDewPoint) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", 120.0));
  Solve();
  EXPECT_NEAR(Get("VF"), 1.0, 1e-15);
  EXPECT_GT(Get("VFW"), 1.0);
  EXPECT_NEAR(Get("LF1"), 0.0, 1e-12);
  EXPECT_NEAR(Get("LF2"), 0.0, 1e-12);
  for (const char* c : {"WATER", "BENZENE"}) EXPECT_NEAR(Get(Of("Y", c)), 0.5, 1e-10) << c;
  EXPECT_NEAR(Get("H"), Get("HV"), 1e-12);
}

// At 1 bar the binary has three phases at one temperature only, the
// heteroazeotrope: with a vapour fraction inside (0, 1) given instead of
// the temperature, the flash finds it, with equal activities in the
// liquids and the vapour in equilibrium with liquid 1 by the package.
TEST_F(Flash3, ThreePhasesAtTheHeteroazeotrope) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", 69.0));
  ASSERT_TRUE(fs.SetSpec("F.T", ZQ_Free)) << fs.Error();
  Fix("VF", 0.3);
  // Given inside (0, 1), the vapour fraction fixes the wide one only from
  // inside the clip.
  ASSERT_TRUE(fs.SetValue("F.VFW", KRValue(0.3))) << fs.Error();
  Solve();
  const double t = Get("T");
  // Water-benzene boils as a heteroazeotrope near 69 °C at 1 bar.
  EXPECT_NEAR(t, 69.0, 2.0);
  EXPECT_NEAR(Get("VFW"), 0.3, 1e-10);
  EXPECT_NEAR(Get("LFW"), Get("LF2"), 1e-10);
  EXPECT_GT(Get("LF1"), 0.0);
  EXPECT_GT(Get("LF2"), 0.0);
  EXPECT_NEAR(Get("LF1") + Get("LF2") + Get("VF"), 1.0, 1e-12);
  EXPECT_GT(Get("RHOML2"), Get("RHOML1"));

  const char* names[] = {"WATER", "BENZENE"};
  std::vector<double> x1, x2;
  for (const char* c : names) {
    x1.push_back(Get(Of("X1", c)));
    x2.push_back(Get(Of("X2", c)));
  }
  const ferrant::PropertyPackage package(Components({"WATER", "BENZENE"}),
                                         ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> g1 = package.ActivityCoefficients(t, x1);
  const std::vector<ferrant::Deriv> g2 = package.ActivityCoefficients(t, x2);
  const std::vector<ferrant::Deriv> k = package.KValues(t, 1.0, x1);
  double sumY = 0.0;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(g1[i].v * x1[i] / (g2[i].v * x2[i]), 1.0, 1e-8);
    EXPECT_NEAR(Get(Of("Y", names[i])) / (k[i].v * x1[i]), 1.0, 1e-8);
    sumY += Get(Of("Y", names[i]));
    // The overall balance over the three phases.
    EXPECT_NEAR(Get("LF1") * x1[i] + Get("LF2") * x2[i] + 0.3 * Get(Of("Y", names[i])),
                Get(Of("Z", names[i])), 1e-9);
  }
  EXPECT_NEAR(sumY, 1.0, 1e-9);
  // Benzene-rich vapour, as the heteroazeotrope's (about 30 % water).
  EXPECT_NEAR(Get(Of("Y", "WATER")), 0.3, 0.05);
}

// Feeds in each region of phases at 1 bar that the form built on liquid 1
// covers, from the built starting point: which phases are there, and the
// balance over them.
struct RegionCase {
  double t, water;          // °C, feed water fraction
  bool vapour, l1, l2;      // the phases present
};

class Regions : public Flash3, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(Regions, PhasesPresentAndBalanceClosed) {
  const RegionCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", c.t));
  Fix(Of("Z", "WATER"), c.water);
  Fix(Of("Z", "BENZENE"), 1.0 - c.water);
  Solve();
  const double vf = Get("VF"), lf1 = Get("LF1"), lf2 = Get("LF2");
  EXPECT_EQ(vf > 1e-9, c.vapour) << vf;
  EXPECT_EQ(lf1 > 1e-9, c.l1) << lf1;
  EXPECT_EQ(lf2 > 1e-9, c.l2) << lf2;
  EXPECT_NEAR(lf1 + lf2 + vf, 1.0, 1e-12);
  for (const char* x : {"X1", "X2", "Y"})
    EXPECT_NEAR(Get(Of(x, "WATER")) + Get(Of(x, "BENZENE")), 1.0, 1e-8) << x;
  for (const char* comp : {"WATER", "BENZENE"})
    EXPECT_NEAR(lf1 * Get(Of("X1", comp)) + lf2 * Get(Of("X2", comp)) + vf * Get(Of("Y", comp)),
                Get(Of("Z", comp)), 1e-9)
        << comp;
  EXPECT_NEAR(Get("H"), lf1 * Get("HL1") + lf2 * Get("HL2") + vf * Get("HV"), 1e-10);
  // Liquid 2 is the water-rich one wherever it is.
  EXPECT_GT(Get(Of("X2", "WATER")), Get(Of("X1", "WATER")));
}

INSTANTIATE_TEST_SUITE_P(Flash3, Regions,
                         ::testing::Values(RegionCase{25.0, 0.5, false, true, true},
                                           RegionCase{25.0, 0.001, false, true, false},
                                           RegionCase{25.0, 0.9999, false, false, true},
                                           RegionCase{75.0, 0.05, true, true, false},
                                           RegionCase{120.0, 0.5, true, false, false}));

// Water with a hydrocarbon (benzene, toluene, n-hexane) at 1 and 5 bar,
// from the heteroazeotrope to past the water's dew point: below the dew
// point vapour stands beside the water-rich liquid alone, in equilibrium
// with it (its activities, by the package's NRTL, times the vapour
// pressures: Y P = γ2 X2 Psat), the balance closing over the two phases;
// above it the vapour alone.  The test's own flash: the water-rich
// liquid's hydrocarbon b at which its bubble pressure is P (both
// components' γ x Psat summing to P), the vapour Y = γ x Psat / P, and the
// vapour fraction from the hydrocarbon's balance, (z - b) / (y - b), the
// vapour alone where that is 1 or more.  Near the dew point the
// water-rich liquid holds a fifth to a fortieth of the hydrocarbon's
// solubility (benzene at 92 C, a sixth), and the stability test from it
// has no stationary point but the liquid itself: liquid 1, absent, is
// then liquid 2's copy (X1 = X2).  Further from it liquid 1 is the
// incipient liquid apart from liquid 2.
struct VapourBesideCase {
  const char* hydrocarbon;
  double water, p, t;  // feed water fraction, bar, °C
};

class VapourBesideLiquid2 : public ::testing::TestWithParam<VapourBesideCase> {};

TEST_P(VapourBesideLiquid2, StandsInEquilibriumWithIt) {
  const VapourBesideCase c = GetParam();
  const char* names[] = {"WATER", c.hydrocarbon};
  const double z[] = {c.water, 1.0 - c.water};
  Sheet s("F.");
  ASSERT_NO_FATAL_FAILURE(s.Add("PROPS_FLASH3", "F", ListOf({"WATER", c.hydrocarbon})));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  for (auto [member, value] : {std::pair<std::string, double>{"P", c.p},
                               {"T", c.t},
                               {Of("Z", "WATER"), z[0]},
                               {Of("Z", c.hydrocarbon), z[1]}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(member, value));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 30);
  const ferrant::PropertyPackage package(Components({"WATER", c.hydrocarbon}), ferrant::LiquidModel::kNrtl);
  // The test's own flash.
  ferrant_detail::LiquidLiquidStart pair(2);
  ferrant_detail::StartingLiquidLiquid({"WATER", c.hydrocarbon}, c.t, {}, pair);
  auto bubble = [&](double b) {
    const std::vector<double> x = {1.0 - b, b};
    const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(c.t, x);
    return g[0].v * x[0] * Psat("WATER", c.t) + g[1].v * b * Psat(c.hydrocarbon, c.t) - c.p;
  };
  const double b = Root(bubble, 1e-12, pair.x2[1]);
  const std::vector<double> x = {1.0 - b, b};
  const std::vector<ferrant::Deriv> gx = package.ActivityCoefficients(c.t, x);
  const double y = gx[1].v * b * Psat(c.hydrocarbon, c.t) / c.p;
  const double vf = (z[1] - b) / (y - b);
  ASSERT_GT(vf, 0.0) << "above the heteroazeotrope";
  if (vf >= 1.0) {
    EXPECT_NEAR(s.Get("VF"), 1.0, 1e-12) << "past the water's dew point";
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(s.Get(Of("Y", names[i])), z[i], 1e-12) << names[i];
    return;
  }
  EXPECT_NEAR(s.Get("LF1"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("VF"), vf, 1e-7);
  EXPECT_NEAR(s.Get(Of("X2", c.hydrocarbon)), b, 1e-7 * b);
  std::vector<double> x1, x2;
  for (const char* n : names) {
    x1.push_back(s.Get(Of("X1", n)));
    x2.push_back(s.Get(Of("X2", n)));
  }
  const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(c.t, x2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(s.Get(Of("Y", names[i])) * c.p, g[i].v * x2[i] * Psat(names[i], c.t), 1e-8 * c.p);
    EXPECT_NEAR(s.Get("VF") * s.Get(Of("Y", names[i])) + (1.0 - s.Get("VF")) * x2[i], z[i], 1e-9);
  }
  // Liquid 1 is liquid 2's copy where the stability test from it has no
  // other stationary point, the incipient liquid apart from it otherwise.
  if (OnlyTrivialStationaryPoint(package, c.t, x2)) {
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(x1[i], x2[i], 1e-12) << names[i];
  } else {
    EXPECT_GT(x1[1], 10.0 * x2[1]);
  }
}

// The copy near the dew point: benzene at 92 and 95 C (1 bar) and 144 and
// 146 C (5 bar), toluene at a hundredth in the feed at 97 and 99 C (1 bar)
// and 149 and 151 C (5 bar), n-hexane at 96 C (1 bar) and 146 C (5 bar)
// and at a hundredth at 98 C; the incipient liquid apart at 75, 85 and
// 140 C with benzene and 92 C with toluene and n-hexane; the vapour alone
// at 110 C.
INSTANTIATE_TEST_SUITE_P(
    Flash3, VapourBesideLiquid2,
    ::testing::Values(VapourBesideCase{"BENZENE", 0.9, 1.0, 75.0}, VapourBesideCase{"BENZENE", 0.9, 1.0, 85.0},
                      VapourBesideCase{"BENZENE", 0.9, 1.0, 92.0}, VapourBesideCase{"BENZENE", 0.9, 1.0, 95.0},
                      VapourBesideCase{"BENZENE", 0.9, 1.0, 110.0}, VapourBesideCase{"BENZENE", 0.9, 5.0, 140.0},
                      VapourBesideCase{"BENZENE", 0.9, 5.0, 144.0}, VapourBesideCase{"BENZENE", 0.9, 5.0, 146.0},
                      VapourBesideCase{"TOLUENE", 0.9, 1.0, 92.0}, VapourBesideCase{"TOLUENE", 0.99, 1.0, 97.0},
                      VapourBesideCase{"TOLUENE", 0.99, 1.0, 99.0}, VapourBesideCase{"TOLUENE", 0.99, 5.0, 149.0},
                      VapourBesideCase{"TOLUENE", 0.99, 5.0, 151.0}, VapourBesideCase{"N-HEXANE", 0.9, 1.0, 92.0},
                      VapourBesideCase{"N-HEXANE", 0.9, 1.0, 96.0}, VapourBesideCase{"N-HEXANE", 0.99, 1.0, 98.0},
                      VapourBesideCase{"N-HEXANE", 0.9, 5.0, 146.0}),
    [](const ::testing::TestParamInfo<VapourBesideCase>& info) {
      std::string name = std::string(info.param.hydrocarbon) + "_" +
                         std::to_string(static_cast<int>(std::lround(100.0 * (1.0 - info.param.water)))) +
                         "_percent_" + std::to_string(static_cast<int>(info.param.p)) + "bar_" +
                         std::to_string(static_cast<int>(info.param.t)) + "C";
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// A feed of one component under the two liquids' option: one liquid (or
// the vapour), liquid 2 the copy of liquid 1 and absent, from the built
// start; the liquid's enthalpy the package's of the pure component.  Any
// split of one liquid in two is an answer of the equations, so liquid 2
// must start absent, not at the pair's split.
struct PureCase {
  const char* component;
  double t;
  bool vapour;
};

class OneComponentFeed : public Flash3, public ::testing::WithParamInterface<PureCase> {};

TEST_P(OneComponentFeed, IsOneLiquidOrVapour) {
  const PureCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", c.t));
  const bool water = std::string(c.component) == "WATER";
  Fix(Of("Z", "WATER"), water ? 1.0 : 0.0);
  Fix(Of("Z", "BENZENE"), water ? 0.0 : 1.0);
  EXPECT_LE(Solve().newton.iterations, 10);
  EXPECT_NEAR(Get("LF2"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get("VF"), c.vapour ? 1.0 : 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get(Of("X1", c.component)), 1.0, 1e-12);
  const ferrant::PropertyPackage pure({ferrant::FindComponent(c.component)});
  const double one[1] = {1.0};
  EXPECT_NEAR(Get("H"), c.vapour ? pure.VapourEnthalpy(c.t, one).v : pure.LiquidEnthalpy(c.t, one).v, 1e-12);
}

// Water at 25 and 99 °C, benzene at 25 °C, both as vapour above their
// boiling points at 1 bar (100 and 80 °C).
INSTANTIATE_TEST_SUITE_P(Flash3, OneComponentFeed,
                         ::testing::Values(PureCase{"WATER", 25.0, false}, PureCase{"WATER", 99.0, false},
                                           PureCase{"BENZENE", 25.0, false}, PureCase{"WATER", 120.0, true},
                                           PureCase{"BENZENE", 95.0, true}));

}  // namespace

namespace {

// P_T0 (1 - L1FACTOR) (1 - L2FACTOR) = P (1 - VFACTOR): the liquid factors
// are 0 and P_T0 is the saturation pressure by the package: the bubble
// pressure Σ γ1 x1 Psat of the liquid(s) without vapour, P with vapour and
// liquid, for vapour alone the dew pressure P / Σ (y / K(x)) against the
// incipient liquid that condenses first, the one of the larger dew sum
// (water at 120 C, half the vapour: the water-rich liquid 2 at 4 bar,
// before the benzene-rich liquid 1 at 5.9).
enum class Saturation { kBubble, kBoiling, kDew };
struct FactorCase {
  double t, water, p;
  Saturation region;
};

class PhaseFactors : public Flash3, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(PhaseFactors, GiveTheSaturationPressure) {
  const FactorCase c = GetParam();
  const char* names[] = {"WATER", "BENZENE"};
  const ferrant::PropertyPackage package(Components({"WATER", "BENZENE"}),
                                         ferrant::LiquidModel::kNrtl);
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", c.t));
  Fix("P", c.p);
  Fix(Of("Z", "WATER"), c.water);
  Fix(Of("Z", "BENZENE"), 1.0 - c.water);
  Solve();
  EXPECT_EQ(Get("L1FACTOR"), 0.0);
  EXPECT_EQ(Get("L2FACTOR"), 0.0);
  const double pt0 =
      c.p * (1.0 - Get("VFACTOR")) / ((1.0 - Get("L1FACTOR")) * (1.0 - Get("L2FACTOR")));
  std::vector<double> x1;
  for (const char* n : names) x1.push_back(Get(Of("X1", n)));
  // The package's ratios with the NRTL liquid: γ1 Psat / P.
  const std::vector<ferrant::Deriv> k = package.KValues(c.t, c.p, x1);
  double expected = c.p;
  if (c.region == Saturation::kBubble) {
    expected = c.p * (k[0].v * x1[0] + k[1].v * x1[1]);
    EXPECT_LT(expected, c.p);
  } else if (c.region == Saturation::kDew) {
    std::vector<double> x2;
    for (const char* n : names) x2.push_back(Get(Of("X2", n)));
    const std::vector<ferrant::Deriv> k2 = package.KValues(c.t, c.p, x2);
    const double dew1 = Get(Of("Y", "WATER")) / k[0].v + Get(Of("Y", "BENZENE")) / k[1].v;
    const double dew2 = Get(Of("Y", "WATER")) / k2[0].v + Get(Of("Y", "BENZENE")) / k2[1].v;
    expected = c.p / std::max(dew1, dew2);
    EXPECT_GT(expected, c.p);
  } else {
    EXPECT_GT(Get("VF"), 0.0);
    EXPECT_LT(Get("VF"), 1.0);
  }
  EXPECT_NEAR(pt0, expected, 1e-8 * expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flash3, PhaseFactors,
    ::testing::Values(FactorCase{25.0, 0.5, 1.0, Saturation::kBubble},    // two liquids
                      FactorCase{25.0, 0.001, 1.0, Saturation::kBubble},  // liquid 1 alone
                      FactorCase{60.0, 0.5, 2.0, Saturation::kBubble},
                      FactorCase{75.0, 0.05, 1.0, Saturation::kBoiling},  // vapour, liquid 1
                      FactorCase{120.0, 0.5, 1.0, Saturation::kDew},
                      FactorCase{150.0, 0.3, 2.0, Saturation::kDew}));

// The package's three-phase split near a solubility, where liquid 2
// carries its water from liquid 1 by a ratio of several hundred (water at
// 3e-3 in toluene, 1e-3 in n-hexane) or liquid 2 is a few parts in a
// thousand (toluene at 1e-3 in water), at each of 2001 temperatures from
// 25 to 45 C at 1.45 bar, as a start's search of an enthalpy tries them:
// the passes settle at every one, on the two liquids at equal activities
// by the package's NRTL model and in the shares of the lever rule, the
// vapour incipient.
TEST(Flash3Start, SplitNearTheSolubilitySettlesAtEveryTemperature) {
  struct Feed {
    const char* other;
    double water;
  };
  for (const Feed& f : {Feed{"TOLUENE", 3e-3}, Feed{"N-HEXANE", 1e-3}, Feed{"TOLUENE", 1.0 - 1e-3}}) {
    SCOPED_TRACE(std::string(f.other) + " " + std::to_string(f.water));
    const std::vector<std::string> names = {"WATER", f.other};
    const std::vector<const ferrant::ComponentData*> comps = Components({"WATER", f.other});
    const ferrant::PropertyPackage nrtl(comps, ferrant::LiquidModel::kNrtl), ideal(comps);
    const std::vector<double> z = {f.water, 1.0 - f.water};
    int unsettled = 0;
    for (int k = 0; k <= 2000; ++k) {
      const double t = 25.0 + 0.01 * k;
      ferrant_detail::LiquidLiquidStart pair(2);
      ferrant_detail::StartingLiquidLiquid(names, t, {}, pair);
      const ferrant_detail::LiquidsSplit s = ferrant_detail::ThreePhaseSplitOf(nrtl, ideal, t, 1.45, z, pair.x1, pair.x2);
      if (!s.ok) {
        ++unsettled;
        continue;
      }
      EXPECT_LT(s.vfw, 0.0) << t;
      EXPECT_NEAR(s.lf2, (z[0] - s.x1[0]) / (s.x2[0] - s.x1[0]), 1e-9) << t;
      const std::vector<ferrant::Deriv> g1 = nrtl.ActivityCoefficients(t, s.x1), g2 = nrtl.ActivityCoefficients(t, s.x2);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(g1[i].v * s.x1[i] / (g2[i].v * s.x2[i]), 1.0, 1e-9) << t;
    }
    EXPECT_EQ(unsettled, 0);
  }
}

// The split of z at T from its liquid-liquid start: at 10 bar (`below`,
// checked by `atTen`), then at P exp(VFW) of it and at each of 16 doubles
// either side, each handed to `at` with its distance k in doubles.
template <class AtTen, class At>
void SplitAboutItsOwnPressure(const std::vector<std::string>& names, const ferrant::PropertyPackage& nrtl,
                              const ferrant::PropertyPackage& ideal, double t, const std::vector<double>& z,
                              AtTen atTen, At at) {
  ferrant_detail::LiquidLiquidStart pair(2);
  ferrant_detail::StartingLiquidLiquid(names, t, {}, pair);
  const ferrant_detail::LiquidsSplit below = ferrant_detail::ThreePhaseSplitOf(nrtl, ideal, t, 10.0, z, pair.x1, pair.x2);
  ASSERT_TRUE(below.ok);
  ASSERT_LT(below.vfw, 0.0);
  atTen(below);
  if (::testing::Test::HasFatalFailure()) return;
  double p = 10.0 * std::exp(below.vfw);
  for (int k = 0; k < 16; ++k) p = std::nextafter(p, 0.0);
  for (int k = -16; k <= 16; ++k, p = std::nextafter(p, 1e9)) {
    const ferrant_detail::LiquidsSplit s = ferrant_detail::ThreePhaseSplitOf(nrtl, ideal, t, p, z, pair.x1, pair.x2);
    ASSERT_TRUE(s.ok) << k << " doubles from the split's own pressure " << p;
    at(k, below, s);
  }
}

// The water-rich liquid alone at its own bubble point (a trace of
// toluene or benzene in water below its solubility, at 25 to 140 C; toluene
// at 2e-4 from 60 C, below which it forms a liquid of its own): at
// the pressure the split itself gives for it, P exp(VFW) of a split at 3
// bar, and at each of 16 doubles either side, as a relief fit's point on
// the inlet's isentrope at its vapour pressure meets it, the split is
// found, with the vapour incipient (VFW within round-off of 0) and liquid
// 2 all there is.  The regions of liquid 2 alone and of the vapour beside
// it meet there; their bubble sums, rounded apart, left the bubble point
// itself in neither.
TEST(Flash3Start, WaterRichLiquidAtItsOwnBubblePointSplits) {
  struct Feed {
    const char* other;
    double trace;
    std::vector<double> temperatures;
  };
  const std::vector<double> all = {25.0, 40.0, 60.0, 80.0, 140.0};
  for (const Feed& f : {Feed{"TOLUENE", 1e-4, all}, Feed{"TOLUENE", 2e-4, {60.0, 80.0, 140.0}}, Feed{"BENZENE", 1e-4, all}}) {
    const std::vector<std::string> names = {"WATER", f.other};
    const std::vector<const ferrant::ComponentData*> comps = Components({"WATER", f.other});
    const ferrant::PropertyPackage nrtl(comps, ferrant::LiquidModel::kNrtl), ideal(comps);
    const std::vector<double> z = {1.0 - f.trace, f.trace};
    for (double t : f.temperatures) {
      SCOPED_TRACE(std::string(f.other) + " " + std::to_string(f.trace) + " at " + std::to_string(t) + " C");
      SplitAboutItsOwnPressure(
          names, nrtl, ideal, t, z,
          [](const ferrant_detail::LiquidsSplit& below) { ASSERT_EQ(below.lf2, 1.0) << "the water-rich liquid alone"; },
          [](int k, const ferrant_detail::LiquidsSplit&, const ferrant_detail::LiquidsSplit& s) {
            EXPECT_NEAR(s.vfw, 0.0, 1e-12) << k;
            EXPECT_NEAR(s.lf2, 1.0, 1e-12) << k;
          });
    }
  }
}

// The two liquids of water with toluene past its solubility (2e-4, and 2e-4
// less a few doubles as 1 - 0.9998 gives it, at 25 and 40 C) at their own
// three-phase pressure, P exp(VFW) of a split at 10 bar, and at each of 16
// doubles either side: the binary's three phases stand at one pressure
// there, where the three-phase split at their ratios is singular (a line
// of splits).  The split is found at each, the two liquids with the
// vapour incipient (VFW within round-off of 0) in the liquids' shares at
// 10 bar, or, at or below that pressure, the vapour beside the water-rich
// liquid alone, the toluene-rich one boiled off.
TEST(Flash3Start, TwoLiquidsAtTheirThreePhasePressureSplit) {
  const std::vector<std::string> names = {"WATER", "TOLUENE"};
  const std::vector<const ferrant::ComponentData*> comps = Components({"WATER", "TOLUENE"});
  const ferrant::PropertyPackage nrtl(comps, ferrant::LiquidModel::kNrtl), ideal(comps);
  for (double water : {1.0 - 2e-4, 0.9998})
    for (double t : {25.0, 40.0}) {
      SCOPED_TRACE(std::to_string(water) + " at " + std::to_string(t) + " C");
      const std::vector<double> z = {water, 1.0 - water};
      SplitAboutItsOwnPressure(
          names, nrtl, ideal, t, z,
          [](const ferrant_detail::LiquidsSplit& below) {
            ASSERT_GT(below.lf2, 0.0);
            ASSERT_LT(below.lf2, 1.0) << "two liquids";
          },
          [](int k, const ferrant_detail::LiquidsSplit& below, const ferrant_detail::LiquidsSplit& s) {
            const bool liquids = std::fabs(s.vfw) <= 1e-12 && std::fabs(s.lf2 - below.lf2) <= 1e-9;
            const bool boiledOff = k <= 0 && s.vf > 0.0 && std::fabs(s.vf + s.lf2 - 1.0) <= 1e-12;
            EXPECT_TRUE(liquids || boiledOff) << k << ": VFW " << s.vfw << ", VF " << s.vf << ", LF2 " << s.lf2;
          });
    }
}

// Liquid 2 alone with liquid 1 its incipient copy, where the trace is far
// below its solubility (toluene at 1e-6 in water at 25 C and at 1e-5 at
// 50 C, n-hexane at 1e-7 at 45 C, whose stability test has only the
// trivial stationary point): the answer stands on the bound LFW = 1.  Moved across that bound onto the split, or further
// beyond it (LFW alone, by 1e-12 to 1e-3, the compositions kept, as an
// integrator's corrector leaves them), it returns there by Newton's
// method, liquid 1's share at 0 on either side: with the liquids of one
// composition the clip holds its law beyond the bound across it, where
// on the split every share of the one liquid between the two solved the
// other rows and the matrix was singular.
struct CopyCase {
  const char* name;
  const char* hydrocarbon;
  double water, t;  // feed water fraction, °C
};
// The flash of the case's feed at its T and `p` bar, built, each fixed.
void FixedAt(Sheet& s, const CopyCase& c, double p) {
  ASSERT_NO_FATAL_FAILURE(s.Add("PROPS_FLASH3", "F", ListOf({"WATER", c.hydrocarbon})));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  for (auto [member, value] : {std::pair<std::string, double>{"P", p},
                               {"T", c.t},
                               {Of("Z", "WATER"), c.water},
                               {Of("Z", c.hydrocarbon), 1.0 - c.water}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(member, value));
}
// From the answer the sheet holds, LFW alone moved to `bound` plus each of
// `moves`, Newton's method run again to convergence, and `check` (given
// its iterations) read at what it reached.
template <class Check>
void MovedOffAndBack(Sheet& s, double bound, std::initializer_list<double> moves, Check check) {
  zek::Assembly system(s.fs, zek::Phase::Steady);
  ASSERT_TRUE(system.Assemble()) << system.Error();
  const auto* lfw = dynamic_cast<ZQ_VarParam*>(s.fs.Find("F.LFW"));
  const auto at = std::find(system.Unknowns().begin(), system.Unknowns().end(), lfw);
  ASSERT_NE(at, system.Unknowns().end());
  const std::vector<double> answer = system.Values();
  for (double moved : moves) {
    SCOPED_TRACE(moved);
    std::vector<double> x = answer;
    x[static_cast<std::size_t>(at - system.Unknowns().begin())] = bound + moved;
    const zek::NewtonReport r = zek::SolveNewton(system, x);
    ASSERT_EQ(r.status, zek::SolveStatus::Converged) << r.message;
    system.SetValues(x.data());
    check(r.iterations);
  }
}
class OneLiquidAtItsBound : public ::testing::TestWithParam<CopyCase> {};
TEST_P(OneLiquidAtItsBound, ReturnsToItFromEitherSide) {
  const CopyCase c = GetParam();
  Sheet s("F.");
  ASSERT_NO_FATAL_FAILURE(FixedAt(s, c, 1.0));
  ASSERT_NO_FATAL_FAILURE(s.Solve());
  const double z[] = {c.water, 1.0 - c.water};
  const char* names[] = {"WATER", c.hydrocarbon};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NEAR(s.Get(Of("X1", names[i])), z[i], 1e-12) << "one liquid of the feed's composition";
    ASSERT_NEAR(s.Get(Of("X2", names[i])), z[i], 1e-12) << "one liquid of the feed's composition";
  }
  ASSERT_NEAR(s.Get("LFW"), 1.0, 1e-9);
  MovedOffAndBack(s, 1.0, {-1e-3, -1e-6, -1e-12, 1e-12, 1e-6, 1e-3}, [&](int) {
    EXPECT_NEAR(s.Get("LFW"), 1.0, 1e-9);
    EXPECT_NEAR(s.Get("LF1"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(s.Get(Of("X1", names[i])), z[i], 1e-12) << names[i];
      EXPECT_NEAR(s.Get(Of("X2", names[i])), z[i], 1e-12) << names[i];
    }
  });
}
INSTANTIATE_TEST_SUITE_P(Flash3, OneLiquidAtItsBound,
                         ::testing::Values(CopyCase{"water_with_toluene_at_1em6_25C", "TOLUENE", 1.0 - 1e-6, 25.0},
                                           CopyCase{"water_with_toluene_at_1em5_50C", "TOLUENE", 1.0 - 1e-5, 50.0},
                                           CopyCase{"water_with_hexane_at_1em7_45C", "N-HEXANE", 1.0 - 1e-7, 45.0}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

// The mirror: liquid 1 alone with liquid 2 its incipient copy, where a
// trace of water is far below its solubility in the hydrocarbon (water
// 1e-4 in toluene at 110 C, 1e-5 at 25 C, 1e-4 in benzene at 70 C, each at
// 5 bar), whose stability test has only the trivial stationary point: the
// answer stands on the bound LFW = 0, and the start stands there too, so
// that the solve takes no step.  Liquid 2's share is held at exactly 0
// there ("liquid 2 stands"): moved off the bound (LFW alone, by 1e-12 to
// 1e-3 below it and 1e-12 and 1e-7 above it, within the hold's millionth)
// Newton's method returns to it, and a step there leaves that share at 0
// itself, not at the slope beyond the bound (1e-20 LFW, a value Newton's
// test reads as unfound where LFW stands within rounding of 0).
class Liquid1AloneAtItsBound : public ::testing::TestWithParam<CopyCase> {};
TEST_P(Liquid1AloneAtItsBound, StartsOnItAndReturnsToIt) {
  const CopyCase c = GetParam();
  Sheet s("F.");
  ASSERT_NO_FATAL_FAILURE(FixedAt(s, c, 5.0));
  EXPECT_EQ(s.Solve().newton.iterations, 0);
  const double z[] = {c.water, 1.0 - c.water};
  const char* names[] = {"WATER", c.hydrocarbon};
  auto onTheBound = [&](bool stepped) {
    EXPECT_NEAR(s.Get("LFW"), 0.0, 1e-12);
    EXPECT_NEAR(s.Get("LF2"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
    if (stepped) {
      EXPECT_EQ(s.Get("LF2"), 0.0);
    }
    EXPECT_NEAR(s.Get("LF1"), 1.0, ferrant_detail::kAbsentPhaseTolerance);
    EXPECT_NEAR(s.Get("VF"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(s.Get(Of("X1", names[i])), z[i], 1e-12) << "one liquid of the feed's composition";
      EXPECT_NEAR(s.Get(Of("X2", names[i])), z[i], 1e-12) << "one liquid of the feed's composition";
    }
  };
  onTheBound(false);
  MovedOffAndBack(s, 0.0, {-1e-3, -1e-6, -1e-12, 1e-12, 1e-7}, [&](int iterations) { onTheBound(iterations > 0); });
}
INSTANTIATE_TEST_SUITE_P(Flash3, Liquid1AloneAtItsBound,
                         ::testing::Values(CopyCase{"water_1em4_in_toluene_110C", "TOLUENE", 1e-4, 110.0},
                                           CopyCase{"water_1em5_in_toluene_25C", "TOLUENE", 1e-5, 25.0},
                                           CopyCase{"water_1em4_in_benzene_70C", "BENZENE", 1e-4, 70.0}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

}  // namespace
