// A column of 20 trays (ZQ_STAGE) run in time: each tray's liquid runs
// down to the next and each tray's vapour up to the one above; the reflux
// enters the top tray and the boil-up the bottom one as given streams
// (trays 2 to 21 of a column whose condenser and reboiler stand outside
// the test), the feed enters the middle.  From the steady state the feed
// turns richer in benzene and the column moves to its new profile over
// two hours.  The run's steps are what the integrator's error control
// chooses, at each tolerance of the table: few of them may be rejected,
// none for Newton's sake, and the richer feed must carry more benzene
// down the column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

constexpr int kTrays = 20;
constexpr int kFeedTray = 10;
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};

std::string Tray(int i) {
  char name[8];
  std::snprintf(name, sizeof name, "T%02d", i);
  return name;
}

// The column, built and at its steady state for a feed half benzene.
class Column : public property_test::Sheet {
 public:
  Column() : Sheet("") {}
  const ferrant::PropertyPackage pkg{property_test::Components(kNames)};

  void Make() {
    for (int i = 1; i <= kTrays; ++i) {
      const std::string t = Tray(i) + ".";
      ASSERT_NO_FATAL_FAILURE(Add("STAGE", Tray(i), property_test::ListOf(kNames)));
      // A middle tray of the whole column, condenser and reboiler counted.
      ASSERT_NO_FATAL_FAILURE(Set(t + "STAGENUMBER", KRValue(i + 1)));
      ASSERT_NO_FATAL_FAILURE(Set(t + "NSTAGE", KRValue(kTrays + 2)));
      if (i > 1) {
        ASSERT_TRUE(fs.Connect(Tray(i - 1) + ".LIQOUT", t + "LIQIN")) << fs.Error();
        ASSERT_TRUE(fs.Connect(t + "VAPOUT", Tray(i - 1) + ".VAPIN")) << fs.Error();
      }
    }
    const std::string feed = Tray(kFeedTray) + ".FON.CONNECTION(\"f1\").";
    ASSERT_TRUE(fs.ConnectStub(Tray(kFeedTray) + ".FON", "f1")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    // The vapour flows through each tray by the pressure drop over it.
    ASSERT_TRUE(fs.SetValue("VNVERSION", KRValue("12.1"))) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    // The feed, saturated liquid; the reflux, nearly benzene, and the
    // boil-up, mostly toluene, as they would leave a condenser and a
    // reboiler.
    ASSERT_NO_FATAL_FAILURE(Feed(0.5));
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "F", 100.0));
    const std::string top = Tray(1) + ".", bottom = Tray(kTrays) + ".";
    ASSERT_NO_FATAL_FAILURE(Fix(top + "LIQIN.F", 150.0));
    ASSERT_NO_FATAL_FAILURE(Fix(top + "LIQIN.H", pkg.LiquidEnthalpy(82.0, std::vector<double>{0.95, 0.05}).v));
    ASSERT_NO_FATAL_FAILURE(Set(bottom + "VAPIN.F", KRValue(200.0)));
    ASSERT_NO_FATAL_FAILURE(Fix(bottom + "VAPIN.H", pkg.VapourEnthalpy(108.0, std::vector<double>{0.1, 0.9}).v));
    for (size_t c = 0; c < kNames.size(); ++c) {
      ASSERT_NO_FATAL_FAILURE(Fix(Of(top + "LIQIN.Z", kNames[c]), c == 0 ? 0.95 : 0.05));
      ASSERT_NO_FATAL_FAILURE(Fix(Of(bottom + "VAPIN.Z", kNames[c]), c == 0 ? 0.1 : 0.9));
    }
    // The boil-up enters at the reboiler's pressure, the vapour leaves the
    // top at the condenser's draw: each tray's pressure follows its holdup.
    ASSERT_NO_FATAL_FAILURE(Fix(bottom + "VAPIN.P", 1.01325 + 0.007 * kTrays));
    ASSERT_NO_FATAL_FAILURE(Fix(top + "VAPOUT.F", 200.0));
    for (int i = 1; i <= kTrays; ++i) {
      const std::string t = Tray(i) + ".";
      for (const auto& [path, value] : Values{{"DIAM", 1.0}, {"HT", 0.6}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7}})
        ASSERT_NO_FATAL_FAILURE(Fix(t + path, value));
      // A start between the ends: benzene falls from top to bottom, each
      // tray at its liquid's bubble point.
      const double x = 0.9 - 0.8 * (i - 1) / (kTrays - 1);
      const double p = 1.01325 + 0.007 * (i - 1);
      double lo = 60.0, hi = 130.0;
      std::vector<double> xs = {x, 1.0 - x};
      for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid == lo || mid == hi) break;
        const auto kv = pkg.KValues(mid, p, xs);
        (kv[0].v * x + kv[1].v * (1.0 - x) > 1.0 ? hi : lo) = mid;
      }
      const auto kv = pkg.KValues(lo, p, xs);
      const double y = kv[0].v * x;
      // The vapour entering from below at the package's density at the
      // tray's bubble point and pressure; the orifice's coefficient passes
      // the vapour that 5e-7 passes at 2.8 kmol/m3 (the law reads their
      // ratio: P_DIFF RHOVIN = C0 F (F + EPS)).
      const double rhoVin = pkg.VapourMolarDensity(lo, p, std::vector<double>{y, 1.0 - y}).v;
      ASSERT_NO_FATAL_FAILURE(Fix(t + "RHOVIN", rhoVin));
      ASSERT_NO_FATAL_FAILURE(Fix(t + "C0", 5e-7 * rhoVin / 2.8));
      const double l = i < kFeedTray ? 150.0 : 250.0;
      for (const auto& [path, value] :
           Values{{"T", lo}, {"LIQOUT.F", l}, {"FV_OUT", 200.0},
                  {"VAPOUT.F", 200.0}, {"P_DIFF", 0.007}, {"P_DIFFV", 0.007}, {"P_DIFFVP", 0.007}, {"P", p}, {"X(\"BENZENE\")", x}, {"X(\"TOLUENE\")", 1.0 - x},
                  {"Y(\"BENZENE\")", y}, {"Y(\"TOLUENE\")", 1.0 - y}, {"LEVEL_TRAY", 0.07}, {"LEVEL", 0.07},
                  {"VL", 0.04}, {"ML", 0.36}, {"M", 0.36}, {"MC(\"BENZENE\")", 0.36 * x},
                  {"MC(\"TOLUENE\")", 0.36 * (1.0 - x)}, {"VV", 0.43}, {"QL_OUT", l / 9.5}})
        ASSERT_NO_FATAL_FAILURE(Set(t + path, KRValue(value)));
    }
  }
  // The feed of benzene fraction z, saturated liquid at its bubble point
  // (near enough: 95 °C at half benzene).
  void Feed(double z) {
    const std::string feed = Tray(kFeedTray) + ".FON.CONNECTION(\"f1\").";
    const std::vector<double> zs = {z, 1.0 - z};
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "H", pkg.LiquidEnthalpy(95.0 - 40.0 * (z - 0.5), zs).v));
    for (size_t c = 0; c < kNames.size(); ++c) ASSERT_NO_FATAL_FAILURE(Fix(Of(feed + "Z", kNames[c]), zs[c]));
  }
  std::vector<double> Profile() {
    std::vector<double> x;
    for (int i = 1; i <= kTrays; ++i) x.push_back(Get(Tray(i) + ".X(\"BENZENE\")"));
    return x;
  }
};

// From a profile that is not the steady one, then after a step of the
// feed to 60 % benzene: each span's steps are rejected by the error test
// rarely, never by Newton; after the feed's step the run restarts at
// order 1 from a consistent point, so that a past that no longer fits its
// motion costs no string of rejected steps.  The shares hold at every
// tolerance (the runs reject 0.5 to 3 % of their steps).
class ColumnRun : public ::testing::TestWithParam<double> {};
TEST_P(ColumnRun, FewStepsRejectedOverTwoHours) {
  const double relTol = GetParam();
  Column c;
  ASSERT_NO_FATAL_FAILURE(c.Make());
  for (int i = 1; i <= kTrays; ++i) ASSERT_TRUE(c.fs.SetSpec(Tray(i) + ".T", ZQ_Initial)) << c.fs.Error();
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(c.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const zek::IntegrationReport& r = run.Report();
  zek::IntegrationReport before = r;
  auto span = [&](double t, double share) {
    ASSERT_TRUE(run.IntegrateTo(t)) << r.Summary();
    const int steps = r.steps - before.steps, rejected = r.rejected - before.rejected;
    EXPECT_LT(rejected, share * (steps + rejected)) << r.Summary();
    EXPECT_EQ(r.newtonFailures, 0) << r.Summary();
    before = r;
  };
  ASSERT_NO_FATAL_FAILURE(span(2.0, 0.15));
  const std::vector<double> x0 = c.Profile();
  ASSERT_NO_FATAL_FAILURE(c.Feed(0.6));
  ASSERT_NO_FATAL_FAILURE(span(4.0, 0.05));
  // The richer feed carries more benzene down the column.
  const std::vector<double> x1 = c.Profile();
  for (int i = kFeedTray; i < kTrays; ++i) EXPECT_GT(x1[static_cast<size_t>(i)], x0[static_cast<size_t>(i)]) << Tray(i + 1);
}
INSTANTIATE_TEST_SUITE_P(Tolerances, ColumnRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

}  // namespace
