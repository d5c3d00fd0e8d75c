// The three-phase flash: the conformance check in each configuration of
// phases, and solves for water-benzene at 1 bar: two liquids and no vapour
// at 25 °C (the liquid-liquid split's liquids), all vapour at 120 °C, the
// three phases at the heteroazeotrope, and feeds in the other regions.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_package.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/three_phase_models.h"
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

// Water 0.9 with benzene at 1 bar, from the heteroazeotrope (near 69 C)
// past the water's dew point (near 97 C): below the dew point vapour
// stands beside the water-rich liquid alone, in equilibrium with it (its
// activities, by the package's NRTL, times the vapour pressures: Y P =
// γ2 X2 Psat), the balance closing over the two phases; above it the
// vapour alone.  (Once the split held that vapour against the incipient
// liquid 1 and refused the state.)  Near the dew point (92 C) the
// water-rich liquid holds a sixth of benzene's solubility, and the
// stability test from it, by the package's activities, has no stationary
// point but the liquid itself: the split on liquid 1 has no regular
// answer, and the flash refuses it by name.  Past the dew point (110 C)
// both incipient liquids are that one, and the vapour alone solves.
class VapourBesideLiquid2 : public Flash3, public ::testing::WithParamInterface<double> {};

TEST_P(VapourBesideLiquid2, StandsInEquilibriumWithIt) {
  const double t = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH3", t));
  Fix(Of("Z", "WATER"), 0.9);
  Fix(Of("Z", "BENZENE"), 0.1);
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  RecordProperty("iterations", r.newton.iterations);
  const char* names[] = {"WATER", "BENZENE"};
  const ferrant::PropertyPackage package(Components({"WATER", "BENZENE"}), ferrant::LiquidModel::kNrtl);
  if (!r.ok) {
    EXPECT_NE(r.message.find("F: two liquids of one composition"), std::string::npos) << r.message;
    // The test's own flash: the water-rich liquid at the water's activity
    // in the vapour, y P = γ Psat x with the vapour's water by the balance
    // at the benzene's solubility's tiny share, and the stability test
    // from it.
    const double pWater = ferrant::VapourPressure(*ferrant::FindComponent("WATER"), t);
    EXPECT_GT(0.9, pWater) << "below the water's dew point";
    ferrant_detail::LiquidLiquidStart pair(2);
    ferrant_detail::StartingLiquidLiquid({"WATER", "BENZENE"}, t, {}, pair);
    const double benzene = Root(
        [&](double b) {
          const std::vector<double> x = {1.0 - b, b};
          const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(t, x);
          return g[0].v * x[0] * pWater + g[1].v * b * Psat("BENZENE", t) - 1.0;
        },
        1e-9, pair.x2[1]);
    EXPECT_TRUE(OnlyTrivialStationaryPoint(package, t, {1.0 - benzene, benzene})) << benzene;
    return;
  }
  EXPECT_LE(r.newton.iterations, 30);
  const double vf = Get("VF");
  if (t > 97.0) {
    EXPECT_LT(0.9, ferrant::VapourPressure(*ferrant::FindComponent("WATER"), t)) << "past the water's dew point";
    EXPECT_NEAR(vf, 1.0, 1e-12);
    for (const char* c : names) EXPECT_NEAR(Get(Of("Y", c)), Get(Of("Z", c)), 1e-12) << c;
    return;
  }
  EXPECT_LT(t, 90.0) << "solved where the split on liquid 1 has no regular answer";
  EXPECT_NEAR(Get("LF1"), 0.0, 1e-12);
  EXPECT_GT(vf, 0.0);
  EXPECT_LT(vf, 1.0);
  std::vector<double> x2;
  for (const char* n : names) x2.push_back(Get(Of("X2", n)));
  const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(t, x2);
  const double z[] = {0.9, 0.1};
  for (int i = 0; i < 2; ++i) {
    const double psat = ferrant::VapourPressure(*ferrant::FindComponent(names[i]), t);
    EXPECT_NEAR(Get(Of("Y", names[i])) * 1.0, g[i].v * x2[i] * psat, 1e-8) << names[i];
    EXPECT_NEAR(vf * Get(Of("Y", names[i])) + (1.0 - vf) * x2[i], z[i], 1e-9) << names[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Flash3, VapourBesideLiquid2, ::testing::Values(75.0, 85.0, 92.0, 110.0));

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

}  // namespace
