// The published 32-stage column of STAGE models
// (tests/support/published_column.h) run from its start with its feed cut
// and restored, and shut in (feed, distillate and bottoms closed) and
// reopened, on the rows and schedules of tests/support/column_closings.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/support/column_closings.h"
#include "tests/support/published_column.h"
#include "tests/support/run_options.h"

namespace {

using namespace column_closings;
using published_column::kColumnSpan;
using published_column::kLight;
using published_column::Of;
using published_column::Stage;

// The run to the end of the span, the flows closed and opened on the
// schedule.  At every recorded time:
// - each stage's holdup M is the hand's, its start's with the change the
//   closed flows give (Schedule), within ten tolerances of it; the feed
//   stage loses a tenth of its holdup and more, which no error of the
//   run's hides;
// - the light component held (every stage's MC, the vapour's with the
//   liquid's) has changed by what came in less what left, the distillate
//   and the bottoms at their ports' Z, integrated by the trapezoidal rule
//   over the run's steps (Trapezoids): within twice the rule's bound,
//   relTol of all that passed and ten tolerances of the light held (the
//   states' own error); the closing's 0.03 kmol of light not fed is some
//   ten times that at relTol 1e-4;
// - while a shut-in column stays closed its light component keeps its
//   value, within ten tolerances.
// At the end every stage's light fraction stands where the plain column's
// does (column_closings.h), within the published run's own bound (1e-6 at
// relTol 1e-8, 100 relTol looser: the vapour the stages hold, which the
// plain equations leave out, keeps the two some 6e-4 apart along the way).
class PublishedColumnClosing : public ::testing::TestWithParam<CutCase> {};
TEST_P(PublishedColumnClosing, HoldupsAndBalancesFollowTheHand) {
  const CutCase c = GetParam();
  const Schedule schedule(c);
  published_column::Column column;
  ASSERT_TRUE(column.error.empty()) << column.error;
  const std::string feed = Stage(kFeedStage) + ".FON.CONNECTION(\"f1\").F";
  const std::string draw = Stage(1) + ".LIQDRAW.CONNECTION(\"d\").F", bottoms = Stage(kStages) + ".LIQOUT.F";
  zek::Integrator run(column.fs, run_options::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (const auto& [path, closing] : {std::pair<std::string, Closing>{feed, schedule.feed},
                                      {draw, schedule.distillate}, {bottoms, schedule.bottoms}}) {
    if (closing.closed == closing.design) continue;
    if (c.ramp) {
      ASSERT_TRUE(run.Ramp(path, kCutAt, kCutAt + kCutRamp, closing.closed)) << run.Report().message;
      ASSERT_TRUE(run.Ramp(path, kRestoreAt, kRestoreAt + kCutRamp, closing.design)) << run.Report().message;
    } else {
      ASSERT_TRUE(run.Schedule(path, kCutAt, closing.closed)) << run.Report().message;
      ASSERT_TRUE(run.Schedule(path, kRestoreAt, closing.design)) << run.Report().message;
    }
  }
  for (int i = 1; i <= kStages; ++i) {
    ASSERT_TRUE(run.Record(Stage(i) + ".M")) << run.Report().message;
    ASSERT_TRUE(run.Record(Of(Stage(i) + ".MC", kLight))) << run.Report().message;
  }
  for (const std::string& path : {feed, draw, bottoms, Of(Stage(1) + ".LIQDRAW.CONNECTION(\"d\").Z", kLight),
                                  Of(Stage(kStages) + ".LIQOUT.Z", kLight)})
    ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(kColumnSpan)) << run.Report().Summary();
  RecordProperty("steps", run.Report().steps);
  const std::vector<double>& t = run.Times();
  ASSERT_GT(t.size(), 10u);
  const Recorded recorded{run};
  auto holdup = [&](int i, size_t k) { return recorded.holdup(i, k); };
  auto light = [&](size_t k) { return recorded.light(k); };
  const int flows = 2 * kStages;
  std::vector<double> net(t.size()), through(t.size());
  for (size_t k = 0; k < t.size(); ++k) {
    const double in = run.Series(flows)[k] * kXFeed;
    const double out =
        run.Series(flows + 1)[k] * run.Series(flows + 3)[k] + run.Series(flows + 2)[k] * run.Series(flows + 4)[k];
    net[k] = in - out;
    through[k] = in + out;
  }
  const Integral balance = Trapezoids(t, net, Jumps(c)), passed = Trapezoids(t, through, Jumps(c));
  recorded.ExpectHoldupsOn(schedule, c.relTol, [](int i) { return Stage(i); });
  for (size_t k = 0; k < t.size(); ++k)
    EXPECT_NEAR(light(k) - light(0), balance.net[k],
                2.0 * balance.bound[k] + c.relTol * passed.net[k] + 10.0 * c.relTol * light(0))
        << t[k];
  EXPECT_LT(schedule.HoldupChange(kFeedStage, kColumnSpan), -0.1 * holdup(kFeedStage, 0));
  // The cut held, and a shut-in column kept its light component.
  const double span = c.ramp ? kCutRamp : 0.0;
  double heldFeed = HUGE_VAL, lightClosed = NAN;
  for (size_t k = 0; k < t.size(); ++k) {
    if (t[k] < kCutAt + span || t[k] > kRestoreAt) continue;
    heldFeed = std::min(heldFeed, run.Series(flows)[k]);
    if (!c.shutIn) continue;
    if (std::isnan(lightClosed)) lightClosed = light(k);
    EXPECT_NEAR(light(k), lightClosed, 10.0 * c.relTol * lightClosed) << t[k];
  }
  EXPECT_EQ(heldFeed, c.cut);
  // The profile at the end against the plain column's.
  const std::vector<double> ref = PlainProfile(schedule, kPlainStep, kColumnSpan);
  const std::vector<double> x = column.Final();
  for (int i = 0; i < kStages; ++i) EXPECT_NEAR(x[i], ref[i], std::max(1e-6, 100.0 * c.relTol)) << Stage(i + 1);
}
INSTANTIATE_TEST_SUITE_P(Closings, PublishedColumnClosing, ::testing::ValuesIn(Closings()), column_closings::Name);

}  // namespace
