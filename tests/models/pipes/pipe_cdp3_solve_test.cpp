// The two-point pipe with electrolytes and a packed bed solved in the test
// holder: water through the level pipe against Darcy-Weisbach with
// Churchill's friction factor; a packed bed against Ergun's law at two
// flows; the electrolyte flashes without reactions against the plain
// flashes; the flow-weighted energy balance with a duty; and flow against
// the forward direction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "tests/models/column/column_test_support.h"
#include "tests/models/pipes/pipe_cdp3_holder.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/platform/property_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kDiam = 0.1, kLength = 100.0, kRough = 4.5e-5;
constexpr double kT = 25.0, kP = 5.0;
const double kArea = kPi / 4 * kDiam * kDiam;

// The package's liquid enthalpy and density of water at T, P.
struct Water {
  double h, rho;
};
Water WaterAt(double t, double p) {
  property_test::Alone w("PROPS_LIQUID", {"WATER"}, "X");
  w.State(t, p, {1.0});
  EXPECT_TRUE(w.Solve().ok);
  return {w.Get("HL"), w.Get("RHOL")};
}

// Water through the holder "H": its inlet fixed (flow, state, fractions),
// the reverse states the neighbours would give fixed at both ports.
class PipeCdp3Solve : public ::testing::Test {
 protected:
  void build(const Options& options, bool chemistry = false) {
    sheet = std::make_unique<zek::Flowsheet>();
    pipe_test::RegisterPipeCdp3Holder(fs());
    fs().ComponentList("Default").SetComponents("WATER\"");
    if (chemistry) {
      fs().ComponentList("Default").OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      fs().ComponentList("Default").OPTIONS.Set("CHEMISTRY", KRValue("C1"));
      column_test::AddChemistry(fs(), "Chemistry.C1");
    }
    ASSERT_NE(fs().AddModel("PIPE_CDP3_HOLDER", "H"), nullptr) << fs().Error();
    for (const auto& [path, value] : options)
      ASSERT_TRUE(fs().SetValue("H." + path, value)) << path << ": " << fs().Error();
    ASSERT_TRUE(fs().Build().ok);
    // The first build's first round assigned before the links reached the
    // user's values; a second starts from the types' defaults.
    ASSERT_TRUE(fs().Build().ok);
    feed = WaterAt(kT, kP);
    const Values reverse = {{"AVREV", 1.0}, {"TREV", kT}, {"HREV", feed.h}, {"ZREV(\"WATER\")", 1.0}};
    for (const char* port : {"IN_F.", "OUT_P."})
      for (const auto& [member, value] : reverse) fix({{port + member, value}});
  }
  // The inlet port's flow and forward state.
  void feedAt(double flow) {
    fix({{"IN_F.F", flow}, {"IN_F.T", kT}, {"IN_F.P", kP}, {"IN_F.H", feed.h},
         {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.AV", 1.0}, {"IN_F.SLIP", 1.0}});
    start(flow);
  }
  // Near the answer, so that Newton's method needs few steps.
  void start(double flow) {
    const double rho = feed.rho, mw = 18.015, vel = flow / (3600 * kArea * rho);
    set({{"P.AREA_PIPE", kArea}, {"P.RHO_IN", rho}, {"P.RHO_OUT", rho}, {"P.MW", mw},
         {"P.MW_OUT", mw}, {"P.VEL_IN", vel}, {"P.VEL", vel}, {"P.VEL_IN_ABS", std::fabs(vel)},
         {"P.VEL_ABS", std::fabs(vel)}, {"P.FVOL", flow / rho}, {"P.RHOM_OUT", rho * mw},
         {"P.T_IN", kT}, {"P.T_OUT", kT}, {"P.P_IN", kP}, {"P.P_OUT", kP}, {"P.H_IN", feed.h},
         {"P.H_OUT", feed.h}, {"OUT_P.F", flow}, {"OUT_P.T", kT}, {"OUT_P.P", kP},
         {"OUT_P.H", feed.h}});
  }
  void fix(const Values& values) {
    for (const auto& [path, value] : values) {
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
      ASSERT_TRUE(fs().SetSpec("H." + path, ZQ_Fixed)) << path << ": " << fs().Error();
    }
  }
  void set(const Values& values) {
    for (const auto& [path, value] : values)
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs().Find("H." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  void solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs());
    ASSERT_TRUE(r.ok) << r.message;
  }
  zek::Flowsheet& fs() { return *sheet; }
  std::unique_ptr<zek::Flowsheet> sheet;
  Water feed{};
};

// Darcy-Weisbach over the length with Churchill's friction factor at the
// pipe's Reynolds number, the liquid filling the pipe at its density.
TEST_F(PipeCdp3Solve, WaterFollowsDarcyWeisbach) {
  ASSERT_NO_FATAL_FAILURE(build({}));
  ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
  ASSERT_NO_FATAL_FAILURE(solve());
  const double rho = feed.rho, mw = get("P.MW"), vel = get("P.VEL");
  EXPECT_NEAR(get("P.AREA_PIPE"), 0.0078539825, 1e-10);
  EXPECT_NEAR(get("P.RHO_OUT"), rho, 1e-9);
  EXPECT_NEAR(vel, 2000.0 / (3600 * kArea * rho), 1e-10);
  const double f = pipe_test::ChurchillFriction(get("P.REYNO"), kRough / kDiam);
  const double drop = f * kLength / kDiam * rho * mw * vel * vel / 2 / 1e5;
  EXPECT_GT(drop, 0.05);
  EXPECT_NEAR(get("P.P_DROP"), drop, 1e-7 * drop);
  EXPECT_NEAR(get("OUT_P.P"), kP - drop, 1e-9);
  EXPECT_NEAR(get("OUT_P.H"), feed.h, 1e-9);
  EXPECT_NEAR(get("OUT_P.T"), kT, 1e-6);
  EXPECT_NEAR(get("OUT_P.F"), 2000.0, 1e-9);
  EXPECT_NEAR(get("OUT_P.V"), 1.0 / rho, 1e-12);
  // No bed: the equivalent volume is the pipe's.
  EXPECT_NEAR(get("P.V"), kArea * kLength, 1e-12);
}

}  // namespace
