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
// has one), its holdup and the flows given on it.  A tray of two panels
// alone (STAGE, NHYPASS 2) is drained alike from its steady state: its
// outflows given, its feed cut, the first panel's weir free.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/column/stage_sheet.h"
#include "tests/models/petroleum/petroleum_column.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/column_closings.h"
#include "tests/support/published_column.h"
#include "tests/support/run_options.h"

namespace {
namespace cc = column_closings;
using property_test::Of;

enum class Kind { kStage, kStagezor, kPanels };
struct DryCase {
  Kind kind;       // the STAGE column, the STAGEZOR one, or a tray of two panels alone
  double weir;     // HT_WEIR (each panel's HT_WEIRM), m: its default, or none
  double relTol;
};
const char* KindName(Kind k) { return k == Kind::kStage ? "stage" : k == Kind::kStagezor ? "stagezor" : "panels"; }
void PrintTo(const DryCase& c, std::ostream* os) {
  *os << KindName(c.kind) << ", weirs of " << c.weir << " m, at relTol " << c.relTol;
}
std::vector<DryCase> DryCases() {
  std::vector<DryCase> v;
  for (Kind kind : {Kind::kStage, Kind::kStagezor, Kind::kPanels})
    for (double weir : {0.05, 0.0})
      for (double relTol : {1e-4, 1e-6, 1e-8}) v.push_back({kind, weir, relTol});
  return v;
}
std::string DryName(const ::testing::TestParamInfo<DryCase>& i) {
  const int digits = static_cast<int>(std::lround(-std::log10(i.param.relTol)));
  return std::string(KindName(i.param.kind)) + (i.param.weir > 0.0 ? "_weir" : "_no_weir") + "_reltol_1e" +
         std::to_string(digits);
}

// The tray of two panels as a user gives it (the stage's README lists):
// benzene and toluene half and half fed at 100 kmol/h as liquid at 95 °C,
// 30 kmol/h of toluene vapour from below at 115 °C through the tray
// (its density and molar weight given, no feed named for the rating),
// half the active area each, downcomers of 0.1 m2, weirs of 0.7 and 0.5 m
// standing at `weir`; solved steady from the defaults.  For the run its
// two outflows are given at their steady values, the duty follows, and
// the first panel's weir length is free: the holdup falls at the feed it
// no longer gets.
void PanelTray(model_sheet::StageSheet& s, double weir) {
  const std::vector<const char*> names = {"BENZENE", "TOLUENE"};
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  ASSERT_NO_FATAL_FAILURE(s.Stage(names, {0.5, 0.5}, pkg.LiquidEnthalpy(95.0, std::vector<double>{0.5, 0.5}).v, {},
                                  {{"NHYPASS", KRValue(2)}}));
  ASSERT_NO_FATAL_FAILURE(s.Free("P_DIFF"));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"VAPIN.F", 30.0},
           {"VAPIN.H", pkg.VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v},
           {Of("VAPIN.Z", "BENZENE"), 0.0},
           {Of("VAPIN.Z", "TOLUENE"), 1.0},
           {"VAPIN.T", 115.0},
           {"RHOVIN", 0.04},
           {"MWVIN", 92.14}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (int k : {1, 2}) {
    const std::string i = "(" + std::to_string(k) + ")";
    ASSERT_NO_FATAL_FAILURE(s.Fix("DCE_AREAM" + i, 0.1));
    ASSERT_NO_FATAL_FAILURE(s.Fix("L_WEIRM" + i, k == 1 ? 0.7 : 0.5));
    ASSERT_NO_FATAL_FAILURE(s.Fix("HT_WEIRM" + i, weir));
  }
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  for (const char* flow : {"LIQOUT.F", "VAPOUT.F"}) ASSERT_NO_FATAL_FAILURE(s.Fix(flow, s.Get(flow)));
  ASSERT_NO_FATAL_FAILURE(s.Free("QR"));
  ASSERT_NO_FATAL_FAILURE(s.Free("L_WEIRM(1)"));
  // The run starts from the steady state: its holdups held, the internal
  // energy at rest (with the pressure given, the holdups and the stage's
  // volume give it).
  ASSERT_TRUE(s.fs.SetSpec("M.E", ZQ_RateInitial)) << s.fs.Error();
}

// The hand: the tray's holdup M at the cut, less what it holds with its
// liquid at the weir's top (the liquid HT_WEIR STAGEAREA RHOL beside the
// vapour M - ML, both as the run has them there), over the net outflow:
// every flow on the tray but the feed is given, and the feed is what it
// loses (2 kmol/h on the column, 100 on the panels).  A panel's liquid is
// its share of the active area up to its level and its downcomer's
// backup (A_ACTFRACM(k) STAGEAREA LEVELPM(k) + DCE_AREAM(k) HT_BACKUPM(k),
// over EFFO): at the weirs' top each panel holds its share up to its
// weir and its backup as the run has it there (the rating's backup
// follows the densities, not the level).  The run stops where the weir's
// length its outflow asks for leaves its range (the crest over the weir
// goes as that length to the -2/3), a sliver of liquid over the weir
// left: the time that sliver takes to drain, and relTol of the hand's,
// bound the stop's distance from the hand.  The message names the tray
// run dry, its holdup, the outflow given on it and the feed at 0.
class FeedTrayDrawnDry : public ::testing::TestWithParam<DryCase> {};
TEST_P(FeedTrayDrawnDry, StopsAtTheHandsTimeNamingTheTray) {
  const DryCase c = GetParam();
  published_column::Column stages;
  petroleum_column::Column petroleum;
  model_sheet::StageSheet panels;
  zek::Flowsheet* fs = &stages.fs;
  std::string tray, weirLength;
  std::vector<std::string> outflows;
  // Each panel's level, share of the area and downcomer: one panel of
  // the whole area and no downcomer for a tray of one weir.
  std::vector<std::string> levels, backups;
  std::vector<double> shares{1.0}, downcomers{0.0};
  double net = cc::kFeed;
  if (c.kind == Kind::kPanels) {
    ASSERT_NO_FATAL_FAILURE(PanelTray(panels, c.weir));
    fs = &panels.fs;
    tray = "M";
    weirLength = tray + ".L_WEIRM(1) = ";
    outflows = {tray + ".LIQOUT.F = ", tray + ".VAPOUT.F = "};
    shares.clear(), downcomers.clear();
    for (int k : {1, 2}) {
      const std::string i = "(" + std::to_string(k) + ")";
      levels.push_back(tray + ".LEVELPM" + i);
      backups.push_back(tray + ".HT_BACKUPM" + i);
      shares.push_back(panels.Get("A_ACTFRACM" + i));
      downcomers.push_back(panels.Get("DCE_AREAM" + i));
    }
    // What leaves less what enters besides the feed: the feed's 100 kmol/h
    // at the steady state.
    net = panels.Get("LIQOUT.F") + panels.Get("VAPOUT.F") - panels.Get("VAPIN.F") - panels.Get("LIQIN.F");
    EXPECT_NEAR(net, 100.0, 1e-6);
  } else if (c.kind == Kind::kStagezor) {
    ASSERT_NO_FATAL_FAILURE(petroleum.Make(true));
    fs = &petroleum.fs;
    tray = petroleum_column::Name(cc::kFeedStage);
    levels = {tray + ".LEVEL"};
    weirLength = tray + ".L_WEIR = ";
    outflows = {tray + ".OUT_LIQ.F = 5"};
  } else {
    ASSERT_TRUE(stages.error.empty()) << stages.error;
    tray = published_column::Stage(cc::kFeedStage);
    levels = {tray + ".LEVEL_TRAY"};
    weirLength = tray + ".L_WEIR = ";
    outflows = {tray + ".LIQOUT.F = 5"};
  }
  const std::string feed = tray + ".FON.CONNECTION(\"f1\").F";
  auto given = [&](const std::string& path) { return dynamic_cast<ZQ_VarParam*>(fs->Find(path))->Value(); };
  std::vector<double> weirs;
  if (c.kind == Kind::kPanels) {
    for (const std::string i : {"(1)", "(2)"}) {
      weirs.push_back(given(tray + ".HT_WEIRM" + i));
    }
  } else {
    ASSERT_TRUE(fs->SetValue(tray + ".HT_WEIR", KRValue(c.weir))) << fs->Error();
    weirs.push_back(given(tray + ".HT_WEIR"));
  }
  for (double w : weirs) ASSERT_EQ(w, c.weir);
  const double area = given(tray + ".STAGEAREA");
  const double effo = c.kind == Kind::kPanels ? given(tray + ".EFFO") : 1.0;
  zek::Integrator run(*fs, run_options::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Schedule(feed, cc::kCutAt, 0.0)) << run.Report().message;
  std::vector<std::string> recorded = {tray + ".M", tray + ".ML", tray + ".RHOL"};
  recorded.insert(recorded.end(), levels.begin(), levels.end());
  recorded.insert(recorded.end(), backups.begin(), backups.end());
  for (const std::string& path : recorded) ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_FALSE(run.IntegrateTo(1.2));
  const std::vector<double>& t = run.Times();
  const size_t k = t.size() - 1;
  const double m = run.Series(0)[k], ml = run.Series(1)[k], rhoL = run.Series(2)[k];
  const size_t n = levels.size();
  double atWeir = m - ml, sliver = 0.0;
  for (size_t p = 0; p < n; ++p) {
    const double lev = run.Series(3 + static_cast<int>(p))[k];
    const double backup = backups.empty() ? 0.0 : run.Series(3 + static_cast<int>(n + p))[k];
    atWeir += (shares[p] * area * weirs[p] + downcomers[p] * backup) * rhoL / effo;
    sliver += shares[p] * area * (lev - weirs[p]) * rhoL / effo / net;
    EXPECT_GE(lev, weirs[p]) << levels[p];
    if (c.kind != Kind::kPanels) {
      EXPECT_LT(lev - weirs[p], 1e-5 * 0.05) << levels[p];
    }
  }
  // On the panels the whole outflow passes over the first panel's weir at
  // the end: the sliver over each weir is the crest that outflow takes
  // over a weir at the top of its length's range (ZQ_LENGTH's 1e6 m) or
  // up to a tenth past it, by the weir law QL = UEC7 L_WEIRM (crest
  // UCF2)^1.5 with QL the liquid given out over RHOL (nothing weeps).
  if (c.kind == Kind::kPanels) {
    const double q = given(tray + ".LIQOUT.F") / rhoL;
    auto crest = [&](double length) {
      return std::pow(q / (given(tray + ".UEC7") * length), 2.0 / 3.0) / given(tray + ".UCF2");
    };
    for (size_t p = 0; p < n; ++p) {
      const double over = run.Series(3 + static_cast<int>(p))[k] - weirs[p];
      EXPECT_LE(over, crest(1e6)) << levels[p];
      EXPECT_GE(over, crest(1.1e6)) << levels[p];
    }
  }
  const double m0 = run.Series(0)[0];
  const double hand = cc::kCutAt + (m0 - atWeir) / net;
  EXPECT_EQ(run.Report().time, t[k]);
  EXPECT_NEAR(t[k], hand, c.relTol * hand + sliver) << "the stop " << t[k] - hand << " from the hand";
  // Between the cut and the stop the holdup falls at the net outflow:
  // what the run holds at each recorded time is the hand's integral of
  // the outflow from the cut.
  for (size_t j = 0; j < t.size(); ++j)
    if (t[j] > cc::kCutAt)
    {
      EXPECT_NEAR(run.Series(0)[j], m0 - net * (t[j] - cc::kCutAt), 1e-3 * c.relTol * m0 + 1e-9) << "at " << t[j];
    }
  // The message opens on the tray: "at t = ... S17 ran dry over its weir,
  // S17.M = ... held; given out of it: ...", a tray of no weir ran dry
  // alone, a panel's weir names its panel, and the weir's length that
  // left its range follows.  What the solver says of its steps and of the
  // given values changed at the cut is no cause there, and is not said.
  const std::string& said = run.Report().message;
  const std::string dry = c.weir == 0.0               ? " ran dry, "
                          : c.kind == Kind::kPanels   ? " ran dry over the weir of its panel 1, "
                                                      : " ran dry over its weir, ";
  const std::string opens = tray + dry + tray + ".M = ";
  EXPECT_EQ(said.rfind("at t = ", 0), 0u) << said;
  EXPECT_EQ(said.find(opens), said.find(' ', std::string("at t = ").size()) + 1) << opens << " opens: " << said;
  std::vector<std::string> parts = outflows;
  parts.insert(parts.end(), {feed + " = 0", weirLength});
  for (const std::string& part : parts) {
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
