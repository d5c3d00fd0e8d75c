// The liquid-liquid split: the conformance check inside the split and with
// either liquid alone, and solves for water-benzene at 25 °C and 1 bar
// against the package's NRTL model: the two liquids of a split feed (equal
// activities, the known mutual solubilities, the denser water-rich liquid
// as liquid 2), the temperature back from an enthalpy, and feeds inside
// the one-liquid regions on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"

namespace {

using namespace property_test;

// A state for the check: T, P, Z and a point for every other unknown.
Values State(double lfw, double lf2) {
  Values v = {{"T", 25.0}, {"P", 1.0}, {"Z(\"WATER\")", 0.5}, {"Z(\"BENZENE\")", 0.5}};
  Append(v, WaterBenzeneLiquids());
  Append(v, WaterBenzeneActivities());
  Append(v, {{"LFW", lfw}, {"LF2", lf2}, {"LF1", 1.0 - lf2}});
  return v;
}

// Inside the split and with either liquid alone (the clip's branches).
struct Region {
  const char* name;
  double lfw, lf2;
};
const Region kRegions[] = {
    {"split", 0.4, 0.4}, {"liquid1_alone", -0.3, 0.0}, {"liquid2_alone", 1.3, 1.0}};

const bool kRegistered = RegisterCases("PROPS_LLE_", kRegions, [](const Region& r) {
  return conformance::Config{
      .type = "PROPS_LLE", .components = "WATER\"BENZENE\"", .values = State(r.lfw, r.lf2)};
});

// The component list in either order: the starting values must pick the
// water-rich liquid 2 by name, not by position.
using Order = std::vector<const char*>;
const Order kOrders[] = {{"WATER", "BENZENE"}, {"BENZENE", "WATER"}};

class Split : public ::testing::Test, public Sheet {
 protected:
  Split() : Sheet("F.") {}
  void Build(const Order& order) {
    names = order;
    ASSERT_NO_FATAL_FAILURE(Add("PROPS_LLE", "F", ListOf(names)));
    ASSERT_NO_FATAL_FAILURE(Sheet::Build());
    Fix("P", 1.0);
    Fix("T", 25.0);
  }
  void Feed(double water) {
    Fix(Of("Z", "WATER"), water);
    Fix(Of("Z", "BENZENE"), 1.0 - water);
  }
  // The package's NRTL activity coefficients of a liquid of the model.
  std::vector<double> Gamma(const char* liquid) {
    std::vector<double> x;
    for (const char* c : names) x.push_back(Get(Of(liquid, c)));
    const ferrant::PropertyPackage package(Components(names), ferrant::LiquidModel::kNrtl);
    std::vector<double> gamma;
    for (const ferrant::Deriv& d : package.ActivityCoefficients(25.0, std::span<const double>(x)))
      gamma.push_back(d.v);
    return gamma;
  }
  std::vector<const char*> names;
};

class LiquidLiquid : public Split, public ::testing::WithParamInterface<Order> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(GetParam())); }
};

TEST_P(LiquidLiquid, EquimolarFeedSplitsIntoTheNrtlLiquids) {
  Feed(0.5);
  Solve();
  // Two distinct liquids, each summing to one, liquid 2 the water-rich one.
  double sum1 = 0.0, sum2 = 0.0;
  for (const char* c : names) {
    sum1 += Get(Of("X1", c));
    sum2 += Get(Of("X2", c));
  }
  EXPECT_NEAR(sum1, 1.0, 1e-10);
  EXPECT_NEAR(sum2, 1.0, 1e-10);
  const double benzeneInWater = Get(Of("X2", "BENZENE"));
  const double waterInBenzene = Get(Of("X1", "WATER"));
  // Mutual solubilities at 25 °C: about 4e-4 benzene in water and 2.7e-3
  // water in benzene (mole fractions).
  EXPECT_NEAR(benzeneInWater, 4e-4, 0.5e-4);
  EXPECT_NEAR(waterInBenzene, 2.7e-3, 0.3e-3);
  EXPECT_GT(Get("RHOML2"), Get("RHOML1"));
  EXPECT_NEAR(Get("RHOML2"), 997.0, 15.0);

  // The package's equilibrium: equal activities γ x in both liquids, and
  // the members carry the package's coefficients.
  const std::vector<double> g1 = Gamma("X1"), g2 = Gamma("X2");
  for (std::size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    const double a1 = g1[k] * Get(Of("X1", names[k])), a2 = g2[k] * Get(Of("X2", names[k]));
    EXPECT_NEAR(a1 / a2, 1.0, 1e-8);
    EXPECT_NEAR(Get(Of("GAMMA1", names[k])) / g1[k], 1.0, 1e-10);
    EXPECT_NEAR(Get(Of("GAMMA2", names[k])) / g2[k], 1.0, 1e-10);
  }

  // Inside the split the wide fraction is the fraction, and the lever rule
  // closes the balance.
  const double lf2 = Get("LF2");
  EXPECT_NEAR(Get("LFW"), lf2, 1e-10);
  EXPECT_NEAR(Get("LF1") + lf2, 1.0, 1e-12);
  const double x1 = Get(Of("X1", "WATER")), x2 = Get(Of("X2", "WATER"));
  EXPECT_NEAR(lf2, (0.5 - x1) / (x2 - x1), 1e-9);
  EXPECT_NEAR(Get("H"), Get("LF1") * Get("HL1") + lf2 * Get("HL2"), 1e-12);

  // The enthalpy of this state given instead of the temperature brings the
  // temperature back.
  const double h = Get("H");
  Free("T", 40.0);
  Fix("H", h);
  Solve();
  EXPECT_NEAR(Get("T"), 25.0, 1e-6);
  EXPECT_NEAR(Get("LF2"), lf2, 1e-7);
}

// Away from the build's temperature the start is the package's split at
// the state given, so that Newton's method begins at the answer: 30 %
// water at 80 °C, the liquids at equal activities there.
TEST_P(LiquidLiquid, StartsAtThePackagesSplitOfTheStateGiven) {
  Fix("T", 80.0);
  Feed(0.3);
  EXPECT_LE(Solve().newton.iterations, 1);
  std::vector<double> x1, x2;
  for (const char* c : names) {
    x1.push_back(Get(Of("X1", c)));
    x2.push_back(Get(Of("X2", c)));
  }
  const ferrant::PropertyPackage package(Components(names), ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> g1 = package.ActivityCoefficients(80.0, std::span<const double>(x1)),
                                    g2 = package.ActivityCoefficients(80.0, std::span<const double>(x2));
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_NEAR(g1[k].v * x1[k] / (g2[k].v * x2[k]), 1.0, 1e-8);
  EXPECT_GT(Get(Of("X2", "WATER")), 0.99);
  EXPECT_NEAR(Get("LF2"), (0.3 - Get(Of("X1", "WATER"))) / (Get(Of("X2", "WATER")) - Get(Of("X1", "WATER"))), 1e-9);
}

// A feed in either one-liquid region, from the built starting point.
struct OneLiquidCase {
  double water;  // feed water fraction
  bool liquid2;  // the water-rich liquid 2 carries the feed (else liquid 1)
};

class OneLiquid : public Split,
                  public ::testing::WithParamInterface<std::tuple<Order, OneLiquidCase>> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(std::get<0>(GetParam()))); }
};

TEST_P(OneLiquid, FeedInsideOneLiquidRegionGivesOneLiquid) {
  const OneLiquidCase c = std::get<1>(GetParam());
  Feed(c.water);
  Solve();
  EXPECT_NEAR(Get("LF2"), c.liquid2 ? 1.0 : 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get("LF1"), c.liquid2 ? 0.0 : 1.0, 1e-12);
  if (c.liquid2)
    EXPECT_GT(Get("LFW"), 1.0);
  else
    EXPECT_LT(Get("LFW"), 0.0);
  // The liquid that is there has the feed's composition; the other is the
  // incipient liquid of the other kind.
  const char* present = c.liquid2 ? "X2" : "X1";
  const char* incipient = c.liquid2 ? "X1" : "X2";
  EXPECT_NEAR(Get(Of(present, "WATER")), c.water, 1e-10);
  EXPECT_NEAR(Get(Of(present, "BENZENE")), 1.0 - c.water, 1e-10);
  if (c.liquid2)
    EXPECT_LT(Get(Of(incipient, "WATER")), 0.5);
  else
    EXPECT_GT(Get(Of(incipient, "WATER")), 0.5);
  EXPECT_NEAR(Get("H"), c.liquid2 ? Get("HL2") : Get("HL1"), 1e-12);
  EXPECT_GT(Get("RHOL1"), 0.0);
  EXPECT_GT(Get("RHOL2"), 0.0);
}

// Benzene below its solubility in water, and water below its solubility
// in benzene.
INSTANTIATE_TEST_SUITE_P(LiquidLiquid, OneLiquid,
                         ::testing::Combine(::testing::ValuesIn(kOrders),
                                            ::testing::Values(OneLiquidCase{0.9999, true},
                                                              OneLiquidCase{0.001, false})));

// A feed of one component: one liquid, liquid 2 the copy of liquid 1 and
// absent, from the built start (any split of one liquid in two is an
// answer of the equations, so liquid 2 must start absent).
class OneComponentLiquid : public Split, public ::testing::WithParamInterface<std::tuple<Order, double>> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(std::get<0>(GetParam()))); }
};

TEST_P(OneComponentLiquid, IsOneLiquid) {
  const double water = std::get<1>(GetParam());
  Feed(water);
  Solve();
  EXPECT_NEAR(Get("LF2"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get("LF1"), 1.0, 1e-12);
  EXPECT_NEAR(Get(Of("X1", "WATER")), water, 1e-12);
  EXPECT_NEAR(Get(Of("X2", "WATER")), water, 1e-12);
  EXPECT_NEAR(Get("H"), Get("HL1"), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(LiquidLiquid, OneComponentLiquid,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(0.0, 1.0)));

// The same one liquid started past liquid 2's lower end, LFW = 0, with
// liquid 2 liquid 1's copy (any share of the one liquid between the two
// an answer there under the clip, LF2 = LFW): within a millionth of the
// end liquid 2 is held at that end, 0 (ClippedLiquid2, "liquid 2
// stands"), and the solve ends on liquid 1 alone, LF2 and LFW at 0.
class OneComponentPastTheEnd : public Split,
                               public ::testing::WithParamInterface<std::tuple<Order, double, double>> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(std::get<0>(GetParam()))); }
};

TEST_P(OneComponentPastTheEnd, WithinAMillionthIsLiquid1Alone) {
  const auto [order, water, lfw] = GetParam();
  Feed(water);
  for (const char* c : names) {
    Set(Of("X1", c), KRValue(std::string(c) == "WATER" ? water : 1.0 - water));
    Set(Of("X2", c), KRValue(std::string(c) == "WATER" ? water : 1.0 - water));
  }
  Set("LFW", KRValue(lfw));
  Set("LF2", KRValue(lfw));
  Set("LF1", KRValue(1.0 - lfw));
  // (Nearer the end than 1e-9 the start's residuals are within Newton's
  // test already.)
  Solve();
  EXPECT_NEAR(Get("LF2"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get("LFW"), 0.0, ferrant_detail::kAbsentPhaseTolerance);
  EXPECT_NEAR(Get("LF1"), 1.0, 1e-12);
  EXPECT_NEAR(Get("H"), Get("HL1"), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(LiquidLiquid, OneComponentPastTheEnd,
                         ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(0.0, 1.0),
                                            ::testing::Values(1e-9, 1e-7, 5e-7)));

INSTANTIATE_TEST_SUITE_P(LiquidLiquid, LiquidLiquid, ::testing::ValuesIn(kOrders));

// The starting point: refined to the pair's equilibrium where the package
// splits it, the crude water-rich/lean start otherwise.
TEST(LiquidLiquidStart, RefinedWhereThePairSplitsCrudeOtherwise) {
  struct Case {
    std::vector<std::string> names;
    std::size_t carrier;  // the component liquid 2 is rich in
    bool refined;
  } cases[] = {{{"WATER", "BENZENE"}, 0, true},
               {{"BENZENE", "WATER"}, 1, true},
               {{"WATER", "TOLUENE"}, 0, true},
               {{"BENZENE", "TOLUENE"}, 0, false},  // ideal: no split to refine to
               {{"WATER", "NO-SUCH-COMPONENT"}, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + "/" + c.names[1]);
    ferrant_detail::LiquidLiquidStart s(c.names.size());
    ferrant_detail::StartingLiquidLiquid(c.names, 25.0, {}, s);
    ASSERT_EQ(s.x1.size(), 2u);
    ASSERT_EQ(s.x2.size(), 2u);
    EXPECT_GT(s.x2[c.carrier], 0.98);
    EXPECT_LT(s.x1[c.carrier], 0.02);
    EXPECT_NEAR(s.x1[0] + s.x1[1], 1.0, 1e-12);
    EXPECT_NEAR(s.x2[0] + s.x2[1], 1.0, 1e-12);
    if (!c.refined) {
      EXPECT_EQ(s.x2[c.carrier], 0.99);
      EXPECT_EQ(s.gamma1, (std::vector<double>{1.0, 1.0}));
      EXPECT_EQ(s.gamma2, (std::vector<double>{1.0, 1.0}));
      continue;
    }
    // Equal activities in both liquids, and a split of the equal-parts feed
    // strictly inside.
    for (std::size_t k = 0; k < 2; ++k)
      EXPECT_NEAR(s.gamma1[k] * s.x1[k] / (s.gamma2[k] * s.x2[k]), 1.0, 1e-8) << k;
    EXPECT_GT(s.lfw, 0.0);
    EXPECT_LT(s.lfw, 1.0);
  }
}

}  // namespace
