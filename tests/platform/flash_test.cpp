// The two-phase flash: the conformance check inside the two-phase region
// and beyond both boundaries, and solves for benzene-toluene against
// Raoult's law by hand: a split at given T and P, the bubble and dew
// temperatures, the temperature back from an enthalpy, and the states
// where one phase has vanished.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/property_models.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"

namespace {

// A state for the check: T, P, Z and a point for every other unknown.
std::vector<std::pair<std::string, double>> State(double vfw, double vf) {
  return {{"T", 95.0},          {"P", 1.0},           {"Z(\"BENZENE\")", 0.5},
          {"Z(\"TOLUENE\")", 0.5}, {"X(\"BENZENE\")", 0.4}, {"X(\"TOLUENE\")", 0.6},
          {"Y(\"BENZENE\")", 0.6}, {"Y(\"TOLUENE\")", 0.4}, {"K(\"BENZENE\")", 1.5},
          {"K(\"TOLUENE\")", 0.7}, {"VFW", vfw},         {"VF", vf},
          {"LF", 1.0 - vf}};
}

}  // namespace

VR_CONFORMANCE(PROPS_FLASH2_two_phase, {.type = "PROPS_FLASH2",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = State(0.4, 0.4)});
VR_CONFORMANCE(PROPS_FLASH2_subcooled, {.type = "PROPS_FLASH2",
                                        .components = "BENZENE\"TOLUENE\"",
                                        .values = State(-0.3, 0.0)});
VR_CONFORMANCE(PROPS_FLASH2_superheated, {.type = "PROPS_FLASH2",
                                          .components = "BENZENE\"TOLUENE\"",
                                          .values = State(1.4, 1.0)});

namespace {

const char* const kNames[] = {"BENZENE", "TOLUENE"};

class Flash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fs.AddModel("PROPS_FLASH2", "F"), nullptr) << fs.Error();
    ASSERT_TRUE(fs.SetComponents("L", "BENZENE\"TOLUENE\"")) << fs.Error();
    ASSERT_TRUE(fs.UseList("F", "L")) << fs.Error();
    const zek::BuildResult built = fs.Build();
    ASSERT_TRUE(built.ok) << built.error;
    Fix("P", 1.0);
    for (const char* c : kNames) Fix(Z(c), 0.5);
  }
  static std::string Z(const char* c) { return std::string("Z(\"") + c + "\")"; }
  static std::string X(const char* c) { return std::string("X(\"") + c + "\")"; }
  static std::string Y(const char* c) { return std::string("Y(\"") + c + "\")"; }
  void Fix(const std::string& member, double value) {
    ASSERT_TRUE(fs.SetSpec("F." + member, ZQ_Fixed)) << fs.Error();
    ASSERT_TRUE(fs.SetValue("F." + member, KRValue(value))) << fs.Error();
  }
  void Free(const std::string& member, double start) {
    ASSERT_TRUE(fs.SetSpec("F." + member, ZQ_Free)) << fs.Error();
    ASSERT_TRUE(fs.SetValue("F." + member, KRValue(start))) << fs.Error();
  }
  double Get(const std::string& member) {
    auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find("F." + member));
    EXPECT_NE(v, nullptr) << member;
    return v ? v->Value() : std::nan("");
  }
  void Solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
  }
  // Raoult's K at T (°C) and 1 bar.
  static double K(const char* c, double t) {
    return ferrant::VapourPressure(*ferrant::FindComponent(c), t) / 1.0;
  }
  zek::Flowsheet fs;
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
    EXPECT_GT(t, 80.0);
    EXPECT_LT(t, 111.0);
    ASSERT_TRUE(fs.SetSpec("F.VFW", ZQ_Free));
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
