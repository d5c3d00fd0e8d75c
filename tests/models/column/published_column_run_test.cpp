// The published 32-stage binary column (tests/support/published_column.h),
// 32 STAGE models run by the host's integrator for 120 model minutes
// from x = 0.3 on every stage, over a table of tolerances.  The profile
// it reaches is checked against the column's plain equations
// (PlainColumnRates) integrated here by the classical fourth-order
// Runge-Kutta method at a fixed step, which shares nothing with the host
// but the equations as published.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/support/plain_problems.h"
#include "tests/support/published_column.h"

namespace {

using published_column::kColumnSpan;
using published_column::Rk4Profile;

// The reference profile at 0.005 min, and a bound on its error: RK4's
// error falls 16 times when the step halves, so the run at 0.005 lies
// within a fifteenth of its distance to the run at 0.01 of the exact one.
struct Reference {
  std::vector<double> x;
  double errorBound = 0.0;
};
const Reference& PublishedProfile() {
  static const Reference r = [] {
    Reference ref;
    ref.x = Rk4Profile(0.005);
    const std::vector<double> coarse = Rk4Profile(0.01);
    for (size_t i = 0; i < ref.x.size(); ++i)
      ref.errorBound = std::max(ref.errorBound, std::fabs(ref.x[i] - coarse[i]) / 15.0);
    return ref;
  }();
  return r;
}

// The column run at relTol (absTol a hundredth of it) to the end of the
// span; every stage's light fraction within the run's accuracy of `ref`:
// 1e-6 at relTol 1e-8 and tighter, 100 relTol at looser tolerances.
void ExpectRunReaches(published_column::Column& column, double relTol, const std::vector<double>& ref) {
  zek::IntegrationOptions options;
  options.relTol = relTol;
  options.absTol = relTol / 100.0;
  zek::Integrator run(column.fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ::testing::Test::RecordProperty("initialisation", run.Report().newtonIterations);
  ASSERT_TRUE(run.IntegrateTo(kColumnSpan)) << run.Report().Summary();
  const std::vector<double> x = column.Final();
  ASSERT_EQ(x.size(), ref.size());
  const double tolerance = std::max(1e-6, 100.0 * relTol);
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(x[i], ref[i], tolerance) << published_column::Stage(static_cast<int>(i) + 1);
}

std::string RelTolName(const ::testing::TestParamInfo<double>& info) {
  return "RelTol1em" + std::to_string(static_cast<int>(std::lround(-std::log10(info.param))));
}

class PublishedColumnRun : public ::testing::TestWithParam<double> {};

// Each run reaches the end of the span and the reference's profile.
TEST_P(PublishedColumnRun, ReachesThePublishedProfile) {
  const double relTol = GetParam();
  const Reference& ref = PublishedProfile();
  ASSERT_LT(ref.errorBound, 1e-9) << "the reference profile is not converged";

  published_column::Column column;
  ASSERT_TRUE(column.error.empty()) << column.error;
  ExpectRunReaches(column, relTol, ref.x);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PublishedColumnRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), RelTolName);

// From a flat start: the holdups at x = 0.5 on every stage and nothing
// guessed beyond them (no stage's pressure, compositions, holdup or vapour
// flow), the types' defaults for the rest.  The initialisation finds the
// stages' state from the walk, and the run reaches the plain column's
// profile from x = 0.5 within the run's accuracy.
class PublishedColumnFlatStart : public ::testing::TestWithParam<double> {};
TEST_P(PublishedColumnFlatStart, ReachesThePublishedProfileFromItsHoldupsAlone) {
  const double relTol = GetParam();
  const std::vector<double> ref = Rk4Profile(0.005, 0.5);
  published_column::Column column(published_column::Flat{0.5});
  ASSERT_TRUE(column.error.empty()) << column.error;
  ExpectRunReaches(column, relTol, ref);
}
INSTANTIATE_TEST_SUITE_P(Tolerances, PublishedColumnFlatStart, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), RelTolName);

}  // namespace
