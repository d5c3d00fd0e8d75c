// The published 32-stage binary column built from the petroleum column's
// models as a user builds it (petroleum_column.h), every stage's liquid
// holdup ML fixed at the published holdup, the weir length (trays and
// drum) or the level (reboiler) and the volume free, run for 120 min over
// a table of tolerances: with its CONDENSERZOR and without (the drum
// condensing the top tray's vapour), and with a vapour space of 1e-3 m3 a
// stage held beside the liquid.  The light component's profile is
// compared along the run with the published column's equations
// integrated by fixed-step RK4 (Published).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/petroleum/petroleum_column.h"

namespace {

using namespace petroleum_column;

struct HoldupCase {
  const char* name;
  bool condenser;
  double vapourSpace;
  double relTol;
};
void PrintTo(const HoldupCase& c, std::ostream* os) { *os << c.name; }

class LiquidHoldupColumnRun : public ::testing::TestWithParam<HoldupCase> {};

// Each run reaches 120 min with the published column's profile at every
// output time: within 1e-6 at relTol 1e-7 and tighter, within ten
// tolerances at the looser ones.  A vapour space of 1e-3 m3 holds some
// 2e-4 of a tray's content beside the liquid, which the published
// equations leave out: it slows the approach to the steady profile (by
// up to 5e-5 in x at 5 min), so along the way such a run is held within
// 1e-4, and only at 120 min, where the column has settled and holdups no
// longer count, to the bound above.  With the liquid holdups fixed and
// the flows the constant molar overflow, each stage's total holdup keeps
// its start, and so does the vapour held beside the liquid.
TEST_P(LiquidHoldupColumnRun, FollowsThePublishedProfile) {
  const HoldupCase& c = GetParam();
  Column col;
  ASSERT_NO_FATAL_FAILURE(col.Make(Form{c.condenser, Holdup::Liquid, c.vapourSpace}));
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(col.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  std::vector<double> held0;
  for (int i = 1; i <= kStages; ++i) held0.push_back(col.Get(Name(i) + ".M"));
  const std::vector<std::vector<double>>& published = PublishedAtOutputs();
  const double within = std::max(1e-6, 10.0 * c.relTol);
  const bool vapourHeld = c.vapourSpace > 1e-4;
  for (size_t k = 0; k < kOutputs.size(); ++k) {
    SCOPED_TRACE("t = " + std::to_string(kOutputs[k]));
    const double bound = vapourHeld && k + 1 < kOutputs.size() ? std::max(1e-4, within) : within;
    ASSERT_TRUE(run.IntegrateTo(kOutputs[k])) << run.Report().Summary();
    const std::vector<double> x = col.Profile();
    for (int i = 0; i < kStages; ++i) EXPECT_NEAR(x[i], published[k][i], bound) << Name(i + 1);
  }
  for (int i = 1; i <= kStages; ++i) {
    EXPECT_NEAR(col.Get(Name(i) + ".M"), held0[i - 1], 10.0 * c.relTol * Hold(i)) << Name(i);
    EXPECT_NEAR(col.Get(Name(i) + ".MV"), held0[i - 1] - Hold(i), 10.0 * c.relTol * Hold(i)) << Name(i);
  }
}

const HoldupCase kHoldupCases[] = {
    {"condenser_relTol_1em4", true, kVapourSpace, 1e-4},
    {"condenser_relTol_1em5", true, kVapourSpace, 1e-5},
    {"condenser_relTol_1em6", true, kVapourSpace, 1e-6},
    {"condenser_relTol_1em7", true, kVapourSpace, 1e-7},
    {"condenser_relTol_1em8", true, kVapourSpace, 1e-8},
    {"condenser_relTol_1em9", true, kVapourSpace, 1e-9},
    {"condenser_relTol_1em10", true, kVapourSpace, 1e-10},
    {"drum_condensing_relTol_1em4", false, kVapourSpace, 1e-4},
    {"drum_condensing_relTol_1em6", false, kVapourSpace, 1e-6},
    {"drum_condensing_relTol_1em8", false, kVapourSpace, 1e-8},
    {"drum_condensing_relTol_1em9", false, kVapourSpace, 1e-9},
    {"drum_condensing_relTol_1em10", false, kVapourSpace, 1e-10},
    {"vapour_space_relTol_1em4", true, 1e-3, 1e-4},
    {"vapour_space_relTol_1em6", true, 1e-3, 1e-6},
    {"vapour_space_relTol_1em8", true, 1e-3, 1e-8},
    {"vapour_space_relTol_1em10", true, 1e-3, 1e-10},
};
INSTANTIATE_TEST_SUITE_P(Tolerances, LiquidHoldupColumnRun, ::testing::ValuesIn(kHoldupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

