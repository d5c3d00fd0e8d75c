// The published 32-stage column, of STAGE models (published_column.h) and
// of the petroleum column's (petroleum_column.h: STAGEZOR trays between a
// STAGEZOR drum and a REBOILERZOR), its feed cut at once and held closed
// until the feed tray runs dry over its weir.  Each stage's flows are the
// constant molar overflow and given, so the feed tray's holdup falls at
// the net outflow, the feed it no longer gets (2 kmol/h), and its liquid
// reaches its weir's top (HT_WEIR, 0.05 m by default, over STAGEAREA;
// with HT_WEIR 0, a tray without a weir, the tray's floor) with nothing
// over the weir to pass the outflow given on it: the run stops there, at
// the hand's time, naming first the tray run dry (over its weir, where it
// has one), its holdup and the flows given on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/petroleum/petroleum_column.h"
#include "tests/support/column_closings.h"
#include "tests/support/published_column.h"
#include "tests/support/run_options.h"

namespace {
namespace cc = column_closings;

struct DryCase {
  bool petroleum;  // the STAGEZOR column, else the STAGE one
  double weir;     // HT_WEIR, m: its default, or none
  double relTol;
};
void PrintTo(const DryCase& c, std::ostream* os) {
  *os << (c.petroleum ? "STAGEZOR" : "STAGE") << " column, HT_WEIR " << c.weir << ", at relTol " << c.relTol;
}
std::vector<DryCase> DryCases() {
  std::vector<DryCase> v;
  for (bool petroleum : {false, true})
    for (double weir : {0.05, 0.0})
      for (double relTol : {1e-4, 1e-6, 1e-8}) v.push_back({petroleum, weir, relTol});
  return v;
}
std::string DryName(const ::testing::TestParamInfo<DryCase>& i) {
  const int digits = static_cast<int>(std::lround(-std::log10(i.param.relTol)));
  return std::string(i.param.petroleum ? "stagezor" : "stage") + (i.param.weir > 0.0 ? "_weir" : "_no_weir") +
         "_reltol_1e" + std::to_string(digits);
}

// The hand: the tray's holdup M at the cut, less what it holds with its
// liquid at the weir's top (the liquid HT_WEIR STAGEAREA RHOL beside the
// vapour M - ML, both as the run has them there), over the net outflow:
// every flow on the tray but the feed is given at the constant molar
// overflow, and the feed's 2 kmol/h is what it loses.  The run stops
// where the weir's length its outflow asks for leaves its range (the
// crest over the weir goes as that length to the -2/3), a sliver of
// liquid over the weir left: the time that sliver takes to drain, and
// relTol of the hand's, bound the stop's distance from the hand.  The
// message names the tray run dry, its holdup, the outflow given on it and
// the feed at 0.
class FeedTrayDrawnDry : public ::testing::TestWithParam<DryCase> {};
TEST_P(FeedTrayDrawnDry, StopsAtTheHandsTimeNamingTheTray) {
  const DryCase c = GetParam();
  published_column::Column stages;
  petroleum_column::Column petroleum;
  zek::Flowsheet* fs = &stages.fs;
  std::string tray, level, outflow;
  if (c.petroleum) {
    ASSERT_NO_FATAL_FAILURE(petroleum.Make(true));
    fs = &petroleum.fs;
    tray = petroleum_column::Name(cc::kFeedStage);
    level = tray + ".LEVEL";
    outflow = tray + ".OUT_LIQ.F = 5";
  } else {
    ASSERT_TRUE(stages.error.empty()) << stages.error;
    tray = published_column::Stage(cc::kFeedStage);
    level = tray + ".LEVEL_TRAY";
    outflow = tray + ".LIQOUT.F = 5";
  }
  const std::string feed = tray + ".FON.CONNECTION(\"f1\").F";
  ASSERT_TRUE(fs->SetValue(tray + ".HT_WEIR", KRValue(c.weir))) << fs->Error();
  zek::Integrator run(*fs, run_options::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Schedule(feed, cc::kCutAt, 0.0)) << run.Report().message;
  for (const std::string& path : {tray + ".M", tray + ".ML", tray + ".RHOL", level})
    ASSERT_TRUE(run.Record(path)) << run.Report().message;
  auto given = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam*>(fs->Find(path))->Value(); };
  const double weir = given(tray + ".HT_WEIR"), area = given(tray + ".STAGEAREA");
  ASSERT_EQ(weir, c.weir);
  ASSERT_FALSE(run.IntegrateTo(1.2));
  const std::vector<double>& t = run.Times();
  const size_t k = t.size() - 1;
  const double m = run.Series(0)[k], ml = run.Series(1)[k], rhoL = run.Series(2)[k], lev = run.Series(3)[k];
  const double net = cc::kFeed;
  const double atWeir = weir * area * rhoL + (m - ml);
  const double hand = cc::kCutAt + (run.Series(0)[0] - atWeir) / net;
  const double sliver = (lev - weir) * area * rhoL / net;
  EXPECT_EQ(run.Report().time, t[k]);
  EXPECT_GE(lev, weir);
  EXPECT_LT(lev - weir, 1e-5 * 0.05);
  EXPECT_NEAR(t[k], hand, c.relTol * hand + sliver) << "the stop " << t[k] - hand << " from the hand";
  // The message opens on the tray: "at t = ... S17 ran dry over its weir,
  // S17.M = ... held; given out of it: ...", a tray of no weir ran dry
  // alone, and the weir's length that left its range follows.  What the
  // solver says of its steps and of the given values changed at the cut
  // is no cause there, and is not said.
  const std::string& said = run.Report().message;
  const std::string opens = tray + (c.weir > 0.0 ? " ran dry over its weir, " : " ran dry, ") + tray + ".M = ";
  EXPECT_EQ(said.rfind("at t = ", 0), 0u) << said;
  EXPECT_EQ(said.find(opens), said.find(' ', std::string("at t = ").size()) + 1) << opens << " opens: " << said;
  for (const std::string& part : {outflow, feed + " = 0", tray + ".L_WEIR = "}) {
    const size_t at = said.find(part);
    EXPECT_TRUE(at != std::string::npos && at > said.find(opens)) << part << " after the tray in: " << said;
  }
  std::vector<std::string> unsaid{"no step of at least", "residual errors", "smaller steps"};
  if (c.weir == 0.0) unsaid.push_back("weir,");
  for (const std::string& part : unsaid) EXPECT_EQ(said.find(part), std::string::npos) << part << " not in: " << said;
  char shown[128];
  std::snprintf(shown, sizeof shown, "at %.9g h, %.3g of the hand, the sliver %.3g", t[k], (t[k] - hand) / hand,
                sliver / hand);
  RecordProperty("stop_from_hand", shown);
}
INSTANTIATE_TEST_SUITE_P(Cuts, FeedTrayDrawnDry, ::testing::ValuesIn(DryCases()), DryName);

}  // namespace
