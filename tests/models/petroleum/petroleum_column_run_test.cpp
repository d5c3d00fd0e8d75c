// The published 32-stage binary column built from the petroleum column's
// models as a user builds it (petroleum_column.h: a STAGEZOR drum, STAGEZOR
// trays, a REBOILERZOR and, in the first configuration, a CONDENSERZOR),
// each stage's vapour space fixed, run for 120 min.  The profile of the
// light component is compared along the run with the published column's
// equations integrated by fixed-step RK4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/petroleum/petroleum_column.h"

namespace {

using namespace petroleum_column;

struct Case {
  const char* name;
  bool condenser;
  double relTol;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PublishedColumnRun : public ::testing::TestWithParam<Case> {};

// Each run reaches 120 min with the published column's profile at every
// output time: within 1e-6 at relTol 1e-8 and tighter (the vapour held
// puts the two apart by some 3e-8), within ten tolerances at the looser
// ones.  What came in less what left is the change of the light component
// held, the outlets' x integrated over the accepted steps.
TEST_P(PublishedColumnRun, FollowsThePublishedProfile) {
  const Case& c = GetParam();
  Column col;
  ASSERT_NO_FATAL_FAILURE(col.Make(c.condenser));
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(col.fs, o);
  for (const char* p : {"D.X(\"METHANOL\")", "R.X(\"METHANOL\")"}) ASSERT_TRUE(run.Record(p)) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double held0 = col.LightHeld();
  const std::vector<std::vector<double>>& published = PublishedAtOutputs();
  const double within = std::max(1e-6, 10.0 * c.relTol);
  for (size_t k = 0; k < kOutputs.size(); ++k) {
    SCOPED_TRACE("t = " + std::to_string(kOutputs[k]));
    ASSERT_TRUE(run.IntegrateTo(kOutputs[k])) << run.Report().Summary();
    const std::vector<double> x = col.Profile();
    for (int i = 0; i < kStages; ++i) EXPECT_NEAR(x[i], published[k][i], within) << Name(i + 1);
  }
  RecordProperty("steps", run.Report().steps);
  RecordProperty("newtonIterations", run.Report().newtonIterations);
  RecordProperty("newtonFailures", run.Report().newtonFailures);

  // The trapezoidal rule's error on the smooth outlet fractions is bounded
  // by a twelfth of the steps' squares times their slopes' changes.
  const std::vector<double>& t = run.Times();
  double out = 0.0, bound = 0.0;
  for (int s = 0; s < 2; ++s) {
    const std::vector<double>& x = run.Series(s);
    const double flow = s == 0 ? kDistillate : kBottoms;
    for (size_t k = 1; k < t.size(); ++k) {
      const double h = t[k] - t[k - 1];
      out += flow * 0.5 * h * (x[k] + x[k - 1]);
      if (k + 1 < t.size() && h > 0.0 && t[k + 1] > t[k])
        bound += flow * h * h / 12.0 * std::fabs((x[k + 1] - x[k]) / (t[k + 1] - t[k]) - (x[k] - x[k - 1]) / h);
    }
  }
  const double in = kFeed * kXFeed * kOutputs.back();
  EXPECT_NEAR(in - out, col.LightHeld() - held0, 2.0 * bound + c.relTol * in);
}

const Case kCases[] = {
    {"condenser_relTol_1em4", true, 1e-4},   {"condenser_relTol_1em6", true, 1e-6},
    {"condenser_relTol_1em8", true, 1e-8},   {"condenser_relTol_1em10", true, 1e-10},
    {"drum_condensing_relTol_1em4", false, 1e-4}, {"drum_condensing_relTol_1em6", false, 1e-6},
    {"drum_condensing_relTol_1em8", false, 1e-8}, {"drum_condensing_relTol_1em10", false, 1e-10},
};
INSTANTIATE_TEST_SUITE_P(Tolerances, PublishedColumnRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// From a flat start: the holdups at x = 0.5 on every stage and nothing
// guessed beyond them, the types' defaults for the rest, with the
// condenser and with the drum condensing.  The initialisation finds the
// stages' state from the walk, and the run follows the published
// column's profile from x = 0.5 at every output time.
struct FlatRun {
  bool condenser;
  double relTol;
};
class PublishedColumnFlatStart : public ::testing::TestWithParam<FlatRun> {};
TEST_P(PublishedColumnFlatStart, FollowsThePublishedProfileFromItsHoldupsAlone) {
  Form form;
  form.condenser = GetParam().condenser;
  form.start = 0.5;
  form.flat = true;
  Column col;
  ASSERT_NO_FATAL_FAILURE(col.Make(form));
  zek::IntegrationOptions o;
  o.relTol = GetParam().relTol;
  o.absTol = GetParam().relTol / 100.0;
  zek::Integrator run(col.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  RecordProperty("initialisation", run.Report().newtonIterations);
  const std::vector<std::vector<double>> published = Published(kOutputs, 0.5);
  const double tolerance = std::max(1e-6, 100.0 * o.relTol);
  for (size_t k = 0; k < kOutputs.size(); ++k) {
    SCOPED_TRACE("t = " + std::to_string(kOutputs[k]));
    ASSERT_TRUE(run.IntegrateTo(kOutputs[k])) << run.Report().Summary();
    const std::vector<double> x = col.Profile();
    for (int i = 0; i < kStages; ++i) EXPECT_NEAR(x[i], published[k][i], tolerance) << Name(i + 1);
  }
  RecordProperty("steps", run.Report().steps);
  RecordProperty("newtonIterations", run.Report().newtonIterations);
  RecordProperty("newtonFailures", run.Report().newtonFailures);
}
std::vector<FlatRun> FlatRuns() {
  std::vector<FlatRun> v;
  for (bool condenser : {false, true})
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) v.push_back({condenser, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Forms, PublishedColumnFlatStart, ::testing::ValuesIn(FlatRuns()), [](const auto& info) {
  return std::string(info.param.condenser ? "condenser" : "drum_condensing") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(info.param.relTol))));
});

}  // namespace
