// The published 32-stage column of the petroleum column's models
// (petroleum_column.h: a STAGEZOR drum, STAGEZOR trays, a REBOILERZOR and
// a CONDENSERZOR, each stage's vapour space fixed, its flows the constant
// molar overflow) run from its start with its feed cut and restored, and
// shut in (feed, distillate and bottoms closed) and reopened, on the rows
// and schedules of tests/support/column_closings.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/petroleum/petroleum_column.h"
#include "tests/support/column_closings.h"
#include "tests/support/run_options.h"

namespace {

namespace cc = column_closings;
using petroleum_column::Name;

// The run to 120 min, the flows closed and opened on the schedule.  At
// every recorded time each stage's holdup M is the hand's: its start's
// with the change the closed flows give (cc::Schedule), within ten
// tolerances of it (the condenser holds nothing); the feed tray loses a
// tenth of its holdup and more, which no error of the run's hides.  While
// a shut-in column stays closed its light component (every stage's MC)
// keeps its value, within ten tolerances.  At each output time
// (cc::kOutputs: the closing, the opening and after) every stage's light
// fraction stands where the plain column's does with the same flows
// closed, within the flat start's bound (1e-6 at relTol 1e-8, 100
// tolerances looser: the run restarts at each of the schedule's knots,
// and at the opening the feed tray's fraction lies some 20 tolerances off
// at relTol 1e-6).  The closing moves the fractions far more: by 1e-2 at
// the opening and 3e-3 a tenth of an hour on.
class PetroleumColumnClosing : public ::testing::TestWithParam<cc::CutCase> {};
TEST_P(PetroleumColumnClosing, HoldupsFollowTheHandAndTheProfileThePlainColumns) {
  const cc::CutCase c = GetParam();
  const cc::Schedule schedule(c);
  petroleum_column::Column column;
  ASSERT_NO_FATAL_FAILURE(column.Make(true));
  const std::string feed = Name(cc::kFeedStage) + ".FON.CONNECTION(\"f1\").F";
  zek::Integrator run(column.fs, run_options::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (const auto& [path, closing] : {std::pair<std::string, cc::Closing>{feed, schedule.feed},
                                      {"D.LIQDRAW.CONNECTION(\"d\").F", schedule.distillate},
                                      {"R.OUT_B.F", schedule.bottoms}}) {
    if (closing.closed == closing.design) continue;
    if (c.ramp) {
      ASSERT_TRUE(run.Ramp(path, cc::kCutAt, cc::kCutAt + cc::kCutRamp, closing.closed)) << run.Report().message;
      ASSERT_TRUE(run.Ramp(path, cc::kRestoreAt, cc::kRestoreAt + cc::kCutRamp, closing.design))
          << run.Report().message;
    } else {
      ASSERT_TRUE(run.Schedule(path, cc::kCutAt, closing.closed)) << run.Report().message;
      ASSERT_TRUE(run.Schedule(path, cc::kRestoreAt, closing.design)) << run.Report().message;
    }
  }
  for (int i = 1; i <= cc::kStages; ++i) {
    ASSERT_TRUE(run.Record(Name(i) + ".M")) << run.Report().message;
    ASSERT_TRUE(run.Record(petroleum_column::Of(Name(i) + ".MC", petroleum_column::kNames[0])))
        << run.Report().message;
  }
  ASSERT_TRUE(run.Record(feed)) << run.Report().message;
  const double end = cc::kOutputs.back();
  const double tolerance = std::max(1e-6, 100.0 * c.relTol);
  for (double to : cc::kOutputs) {
    ASSERT_TRUE(run.IntegrateTo(to)) << run.Report().Summary();
    const std::vector<double> ref = cc::PlainProfile(schedule, cc::kPlainStep, to);
    const std::vector<double> x = column.Profile();
    for (int i = 0; i < cc::kStages; ++i) EXPECT_NEAR(x[i], ref[i], tolerance) << Name(i + 1) << " at " << to;
  }
  RecordProperty("steps", run.Report().steps);
  const std::vector<double>& t = run.Times();
  ASSERT_GT(t.size(), 10u);
  const cc::Recorded recorded{run};
  auto holdup = [&](int i, size_t k) { return recorded.holdup(i, k); };
  auto light = [&](size_t k) { return recorded.light(k); };
  recorded.ExpectHoldupsOn(schedule, c.relTol, [](int i) { return Name(i); });
  EXPECT_LT(schedule.HoldupChange(cc::kFeedStage, end), -0.1 * holdup(cc::kFeedStage, 0));
  // The cut held, and a shut-in column kept its light component.
  const double span = c.ramp ? cc::kCutRamp : 0.0;
  double heldFeed = HUGE_VAL, lightClosed = NAN;
  for (size_t k = 0; k < t.size(); ++k) {
    if (t[k] < cc::kCutAt + span || t[k] > cc::kRestoreAt) continue;
    heldFeed = std::min(heldFeed, run.Series(2 * cc::kStages)[k]);
    if (!c.shutIn) continue;
    if (std::isnan(lightClosed)) lightClosed = light(k);
    EXPECT_NEAR(light(k), lightClosed, 10.0 * c.relTol * lightClosed) << t[k];
  }
  EXPECT_EQ(heldFeed, c.cut);
}
INSTANTIATE_TEST_SUITE_P(Closings, PetroleumColumnClosing, ::testing::ValuesIn(cc::Closings()), cc::Name);

}  // namespace
