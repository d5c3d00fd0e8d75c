// The side stripper solved: two stages, the bottom one a reboiler at a
// fixed duty, a saturated benzene-toluene liquid fed to the top stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
const char* const kNames[] = {"BENZENE", "TOLUENE"};
constexpr double kP = 1.01325, kFeed = 100.0;

class SideStripperSolve : public ::testing::Test, public property_test::Sheet {
 public:
  SideStripperSolve() : Sheet("S.") {}
  // The section and what the holder fixes: the feed's state, the duty
  // (QREBR), the top stage's pressure and tray, the reboiler's level.  The
  // stages' end statements and defaults fix the rest.
  void Section(const char* heating = "Constant duty");
};

void SideStripperSolve::Section(const char* heating) {
  ASSERT_NO_FATAL_FAILURE(Add("STRIPPER", "S", kBT));
  for (const char* port : {"OUT_OVERHEAD", "OUT_B"}) ASSERT_TRUE(fs.ConnectStub(std::string("S.") + port, ""));
  ASSERT_TRUE(fs.ConnectStub("S.IN_SF", "F1"));
  ASSERT_NO_FATAL_FAILURE(Set("NSTAGE", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(Set("REBOILERTYPE", KRValue("Kettle")));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Set("REBOILER(1).HEATOPT", KRValue(heating)));
  ASSERT_NO_FATAL_FAILURE(Build());
  const ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};
  const std::string f = "IN_SF.CONNECTION(\"F1\").";
  ASSERT_NO_FATAL_FAILURE(Fix(f + "F", kFeed));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "H", pkg.LiquidEnthalpy(92.0, std::vector<double>{0.5, 0.5}).v));
  for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of(f + "Z", c), 0.5));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "T", 92.0));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "P", kP));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "V", 0.1));
  ASSERT_NO_FATAL_FAILURE(Fix(f + "FRAC", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("QREBR", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).P", kP));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).STAGEAREA", 1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).L_WEIR", 1.2));
  ASSERT_NO_FATAL_FAILURE(Fix("STAGE(1).COF_WEEP_RATE", 0.0));
  ASSERT_NO_FATAL_FAILURE(Fix("REBOILER(1).LEVEL", 0.5));
}

TEST_F(SideStripperSolve, TwoStagesWithAReboilerAtAFixedDuty) {
  ASSERT_NO_FATAL_FAILURE(Section());
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // Component balances over the section.
  const double top = Get("OUT_OVERHEAD.F"), bottom = Get("OUT_B.F");
  EXPECT_GT(top, 0.0);
  EXPECT_GT(bottom, 0.0);
  for (const char* c : kNames)
    EXPECT_NEAR(top * Get(Of("OUT_OVERHEAD.Z", c)) + bottom * Get(Of("OUT_B.Z", c)), 0.5 * kFeed, 1e-10 * kFeed) << c;
  // The light component goes up.
  EXPECT_GT(Get(Of("OUT_OVERHEAD.Z", "BENZENE")), Get(Of("OUT_B.Z", "BENZENE")));
  // The stripper's copies of the reboiler and the links between the stages.
  EXPECT_NEAR(Get("QREB"), 1.0, 1e-12);
  EXPECT_NEAR(Get("REBOILER(1).Q"), 1.0, 1e-12);
  const double t = Get("REBOILER(1).T");
  EXPECT_NEAR(Get("TREB"), t, 1e-12);
  EXPECT_NEAR(Get("STAGETEMP(2)"), t, 1e-12);
  EXPECT_NEAR(Get("STAGETEMP(1)"), Get("STAGE(1).T"), 1e-12);
  EXPECT_NEAR(Get("STAGEPRES(2)"), Get("REBOILER(1).P"), 1e-12);
  const double fv = Get("REBOILER(1).OUT_VAP.F");
  EXPECT_GT(fv, 0.0);
  EXPECT_NEAR(Get("FVREB"), fv, 1e-12);
  EXPECT_NEAR(Get("STAGE(1).IN_VAP.F"), fv, 1e-12);
  EXPECT_NEAR(Get("STAGE(1).FV_INP"), Get("REBOILER(1).FV_OUT"), 1e-12);
  EXPECT_NEAR(Get("STAGE(1).RHOVIN"), Get("REBOILER(1).RHOV"), 1e-12);
  // The bottoms at the bubble point of their composition at the reboiler's
  // pressure (Raoult).
  double bubble = 0.0;
  for (const char* c : kNames)
    bubble += Get(Of("OUT_B.Z", c)) * ferrant::VapourPressure(*ferrant::FindComponent(c), t) / Get("REBOILER(1).P");
  EXPECT_NEAR(bubble, 1.0, 1e-9);
}

// Started from its steady state, an hour's run stays there.  A state at
// rest is a fixed point of every step, so the bound is the same at every
// tolerance (the runs stay within 1e-11 of it).
class SideStripperRun : public SideStripperSolve, public ::testing::WithParamInterface<double> {};
TEST_P(SideStripperRun, SteadyStateHoldsForAnHour) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(Section());
  ASSERT_TRUE(Solve().ok);
  const char* const watched[] = {"OUT_OVERHEAD.F", "OUT_B.F", "REBOILER(1).T", "STAGE(1).T", "FVREB"};
  std::vector<double> steady;
  for (const char* w : watched) steady.push_back(Get(w));
  zek::IntegrationOptions options;
  options.start = zek::IntegrationOptions::Start::Steady;
  options.relTol = relTol;
  options.absTol = relTol / 100;
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
  for (size_t k = 0; k < steady.size(); ++k) EXPECT_NEAR(Get(watched[k]), steady[k], 1e-6 * (1 + std::abs(steady[k]))) << watched[k];
}
INSTANTIATE_TEST_SUITE_P(Tolerances, SideStripperRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// "Dynamic" heating: the medium's outlet temperature is a state of the
// reboiler that neither model starts (the stripper frees TMED_OUTREB), so
// the integrator's count of initial conditions names it; held through
// TMED_OUTREB (tied to it) as an initial condition, the count matches.
TEST_F(SideStripperSolve, DynamicHeatingNeedsTheMediumStarted) {
  ASSERT_NO_FATAL_FAILURE(Section("Dynamic"));
  for (const char* t : {"STAGE(1).T", "REBOILER(1).T"}) ASSERT_TRUE(fs.SetSpec(std::string("S.") + t, ZQ_Initial));
  const std::string mismatch = "the initial conditions do not match the states";
  {
    zek::Integrator run(fs);
    EXPECT_FALSE(run.Start());
    const std::string said = run.Report().message;
    EXPECT_NE(said.find(mismatch), std::string::npos) << said;
    EXPECT_NE(said.find("S.REBOILER(1).TMED_OUT"), std::string::npos) << said;
  }
  ASSERT_TRUE(fs.SetSpec("S.TMED_OUTREB", ZQ_Initial)) << fs.Error();
  zek::Integrator run(fs);
  run.Start();
  EXPECT_EQ(run.Report().message.find(mismatch), std::string::npos) << run.Report().message;
}

}  // namespace
