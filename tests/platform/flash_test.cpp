// The two-phase flash: the conformance check inside the two-phase region
// and beyond both boundaries, and solves for benzene-toluene against
// Raoult's law by hand: a split at given T and P, the bubble and dew
// temperatures, the temperature back from an enthalpy or an entropy, the
// states where one phase has vanished, and the phase factors' saturation
// pressure in each region.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_models.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"

namespace {

using namespace property_test;

const bool kRegistered = RegisterVapourLiquidCases("PROPS_FLASH2", TwoPhaseState);

const char* const kNames[] = {"BENZENE", "TOLUENE"};

TEST(FlashMembers, InTheOrderHoldersRelyOn) {
  ZQ_PROPS_FLASH2 flash;
  Names expected = {"ComponentList", "T",   "P",     "Z",   "X",  "Y",       "LF",
                    "VF",            "H",   "HL",    "HV",  "RHOL", "RHOV",  "MWL",
                    "MWV",           "VFW", "RHOML", "K",   "S",    "SL",    "SV",
                    "VFACTOR",       "LFACTOR",      "EFFTYPE",     "YIN",   "EFF"};
  expected.insert(expected.end(), kPolymerMembers.begin(), kPolymerMembers.end());
  EXPECT_EQ(MemberNames(flash), expected);
}

class Flash : public ::testing::Test, public Sheet {
 protected:
  Flash() : Sheet("F.") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Add("PROPS_FLASH2", "F", "BENZENE\"TOLUENE\""));
    ASSERT_NO_FATAL_FAILURE(Build());
    Fix("P", 1.0);
    for (const char* c : kNames) Fix(Z(c), 0.5);
  }
  static std::string Z(const char* c) { return Of("Z", c); }
  static std::string X(const char* c) { return Of("X", c); }
  static std::string Y(const char* c) { return Of("Y", c); }
  // Raoult's K at T (°C) and 1 bar.
  static double K(const char* c, double t) {
    return Psat(c, t) / 1.0;
  }
  // Raoult's bubble and dew pressures (bar) of the equimolar feed at T (°C).
  static double Bubble(double t) {
    return 0.5 * Psat("BENZENE", t) + 0.5 * Psat("TOLUENE", t);
  }
  static double Dew(double t) {
    return 1.0 / (0.5 / Psat("BENZENE", t) + 0.5 / Psat("TOLUENE", t));
  }
};

TEST_F(Flash, SplitAtTemperatureAndPressureIsRaoultsLaw) {
  Fix("T", 95.0);
  Solve();
  // Rachford-Rice by hand: sum z (K - 1) / (1 + v (K - 1)) = 0, by bisection.
  const double kb = K("BENZENE", 95.0), kt = K("TOLUENE", 95.0);
  auto rr = [&](double v) {
    return 0.5 * (kb - 1) / (1 + v * (kb - 1)) + 0.5 * (kt - 1) / (1 + v * (kt - 1));
  };
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 200; ++i) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  const double v = 0.5 * (lo + hi);
  ASSERT_GT(v, 0.05);
  ASSERT_LT(v, 0.95);
  EXPECT_NEAR(Get("VF"), v, 1e-8);
  EXPECT_NEAR(Get("VFW"), v, 1e-8);
  EXPECT_NEAR(Get("LF"), 1.0 - v, 1e-8);
  const double xb = 0.5 / (1 + v * (kb - 1));
  EXPECT_NEAR(Get(X("BENZENE")), xb, 1e-8);
  EXPECT_NEAR(Get(Y("BENZENE")), kb * xb, 1e-8);
  EXPECT_NEAR(Get("H"), Get("LF") * Get("HL") + Get("VF") * Get("HV"), 1e-12);

  // The enthalpy of this state given instead of the temperature brings the
  // temperature back.
  const double h = Get("H");
  Free("T", 60.0);
  Fix("H", h);
  Solve();
  EXPECT_NEAR(Get("T"), 95.0, 1e-6);
  EXPECT_NEAR(Get("VF"), v, 1e-7);
}

TEST_F(Flash, BubbleAndDewTemperatures) {
  // VFW = 0: sum z K = 1; VFW = 1: sum z / K = 1.
  struct Case {
    double vfw;
    bool bubble;
  } cases[] = {{0.0, true}, {1.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bubble ? "bubble" : "dew");
    Free("T", 90.0);
    Fix("VFW", c.vfw);
    Solve();
    const double t = Get("T");
    const double sum = c.bubble ? 0.5 * K("BENZENE", t) + 0.5 * K("TOLUENE", t)
                                : 0.5 / K("BENZENE", t) + 0.5 / K("TOLUENE", t);
    EXPECT_NEAR(sum, 1.0, 1e-9);
    EXPECT_NEAR(Get("VF"), c.vfw, 1e-12);
    // Saturated either way: the saturation pressure is P.
    EXPECT_NEAR(Get("VFACTOR"), 0.0, 1e-9);
    EXPECT_EQ(Get("LFACTOR"), 0.0);
    EXPECT_GT(t, 80.0);
    EXPECT_LT(t, 111.0);
    ASSERT_TRUE(fs.SetSpec("F.VFW", ZQ_Free));
  }
}

// The mixture entropy from the phases' entropies, and the entropy of each
// state given instead of the temperature (a pressure-entropy flash) brings
// the temperature and split back, in each region, from a start 15 K off.
TEST_F(Flash, TemperatureFromEntropy) {
  const double temperatures[] = {50.0, 95.0, 150.0};
  for (double t : temperatures) {
    SCOPED_TRACE(t);
    Fix("T", t);
    Solve();
    const double vf = Get("VF");
    EXPECT_NEAR(Get("S"), Get("LF") * Get("SL") + Get("VF") * Get("SV"), 1e-9);
    // The phases' entropies are the package's at the phase compositions.
    const ferrant::PropertyPackage package(
        {ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
    const std::vector<double> x = {Get(X("BENZENE")), Get(X("TOLUENE"))};
    const std::vector<double> y = {Get(Y("BENZENE")), Get(Y("TOLUENE"))};
    EXPECT_NEAR(Get("SL"), package.LiquidEntropy(t, x).v, 1e-9);
    EXPECT_NEAR(Get("SV"), package.VapourEntropy(t, 1.0, y).v, 1e-9);

    const double entropy = Get("S");
    Free("T", t < 100.0 ? t - 15.0 : t + 15.0);
    Fix("S", entropy);
    Solve();
    EXPECT_NEAR(Get("T"), t, 1e-6);
    EXPECT_NEAR(Get("VF"), vf, 1e-7);
    ASSERT_TRUE(fs.SetSpec("F.S", ZQ_Free));
  }
}

// P_T0 (1 - LFACTOR) = P (1 - VFACTOR) gives the bubble pressure of a
// subcooled liquid, P in the two-phase region and the dew pressure of a
// superheated vapour.
TEST_F(Flash, PhaseFactorsGiveTheSaturationPressure) {
  enum Region { kSubcooled, kTwoPhase, kSuperheated };
  struct Case {
    double t, p;
    Region region;
  } cases[] = {{50.0, 1.0, kSubcooled},     {100.0, 3.0, kSubcooled}, {95.0, 1.0, kTwoPhase},
               {150.0, 1.0, kSuperheated}, {150.0, 2.0, kSuperheated}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " C, " + std::to_string(c.p) + " bar");
    Fix("T", c.t);
    Fix("P", c.p);
    Solve();
    const double expected = c.region == kSubcooled  ? Bubble(c.t)
                            : c.region == kTwoPhase ? c.p
                                                    : Dew(c.t);
    if (c.region == kSubcooled) {
      ASSERT_LT(expected, c.p);
    }
    if (c.region == kSuperheated) {
      ASSERT_GT(expected, c.p);
    }
    EXPECT_EQ(Get("LFACTOR"), 0.0);
    const double pt0 = c.p * (1.0 - Get("VFACTOR")) / (1.0 - Get("LFACTOR"));
    EXPECT_NEAR(pt0, expected, 1e-9 * expected);
  }
}

// The polymer inputs of the flash: fixed without polymer, free with it,
// the equations unchanged.
TEST_F(Flash, PolymerInputsFollowTheSwitch) {
  Fix("T", 95.0);
  ExpectPolymerInputsFollowTheSwitch(*this, nullptr);
}

// Under Murphree efficiency the vapour is (1 - EFF) YIN + EFF K X.  With
// sum YIN = 1 both phases sum to one, so sum K X = 1: the liquid is at its
// bubble point at T, x_B = (1 - K_T) / (K_B - K_T), and the balance gives
// VF = (z - x) / (y - x).  EFF = 1 is the equilibrium split again.
TEST_F(Flash, MurphreeEfficiency) {
  Fix("T", 95.0);
  for (const char* c : kNames) EXPECT_EQ(Spec(std::string("YIN(\"") + c + "\")"), ZQ_Fixed);
  ASSERT_TRUE(fs.SetValue("F.EFFTYPE", KRValue("Murphree")));
  const zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;
  const double yin[] = {0.7, 0.3};
  for (int i = 0; i < 2; ++i) {
    const std::string member = std::string("YIN(\"") + kNames[i] + "\")";
    EXPECT_EQ(Spec(member), ZQ_Free) << member;
    Fix(member, yin[i]);
  }
  const double kb = K("BENZENE", 95.0), kt = K("TOLUENE", 95.0);
  const double xb = (1.0 - kt) / (kb - kt);
  const double efficiencies[] = {0.6, 1.0};
  for (double eff : efficiencies) {
    SCOPED_TRACE(eff);
    Fix("EFF", eff);
    Solve();
    const double yb = (1.0 - eff) * yin[0] + eff * kb * xb;
    EXPECT_NEAR(Get(X("BENZENE")), xb, 1e-8);
    EXPECT_NEAR(Get(Y("BENZENE")), yb, 1e-8);
    EXPECT_NEAR(Get(Y("TOLUENE")), (1.0 - eff) * yin[1] + eff * kt * (1.0 - xb), 1e-8);
    const double vf = (0.5 - xb) / (yb - xb);
    ASSERT_GT(vf, 0.05);
    ASSERT_LT(vf, 0.95);
    EXPECT_NEAR(Get("VF"), vf, 1e-8);
  }
}

class VanishedPhase : public Flash, public ::testing::WithParamInterface<double> {};

TEST_P(VanishedPhase, LeavesTheSystemSolvable) {
  struct Case {
    double t;
    double vf;       // the reported vapour fraction
    bool vfwBelow0;  // else above 1
  };
  const Case c = GetParam() < 80.0 ? Case{GetParam(), 0.0, true} : Case{GetParam(), 1.0, false};
  {
    Fix("T", c.t);
    Solve();
    EXPECT_EQ(Get("VF"), c.vf);
    EXPECT_EQ(Get("LF"), 1.0 - c.vf);
    if (c.vfwBelow0)
      EXPECT_LT(Get("VFW"), 0.0);
    else
      EXPECT_GT(Get("VFW"), 1.0);
    // The phase that is there has the feed's composition.
    for (const char* comp : kNames)
      EXPECT_NEAR(Get(c.vfwBelow0 ? X(comp) : Y(comp)), 0.5, 1e-10) << comp;
    EXPECT_NEAR(Get("H"), c.vfwBelow0 ? Get("HL") : Get("HV"), 1e-12);
    EXPECT_GT(Get("RHOV"), 0.0);
    EXPECT_GT(Get("RHOL"), 0.0);
  }
}

// Subcooled and superheated benzene-toluene at 1 bar, each from the
// default start.
INSTANTIATE_TEST_SUITE_P(Flash, VanishedPhase, ::testing::Values(50.0, 150.0));

}  // namespace
