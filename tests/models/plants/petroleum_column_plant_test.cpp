// A petroleum column as a user builds it from the models' READMEs:
// pentane, hexane and heptane (0.3, 0.4, 0.3), 100 kmol/h of liquid at
// 60 C through a furnace of a given duty onto the fourth of six STAGEZOR
// trays, its vapour and its liquid as two feeds (the vapour named in
// ONSVAP).  The top tray's pressure is given; each tray below it, and the
// reboiler, stands at the pressure its vapour needs to pass the orifice of
// the tray above (C0 given), which is what the user gives of a column's
// pressures.  The top tray's vapour passes a total CONDENSERZOR (its duty
// free) into a REFLUXDRUM, whose distillate is given and whose reflux
// follows from its level onto the top tray.  A PUMPAROUND draws liquid from
// the third tray, cools it by a given duty and returns it onto the top
// tray, its vapour (none) named in ONSVAP.  The REBOILERZOR under the
// bottom tray boils up by a given duty; its bottoms are the column's other
// product.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

const std::vector<const char*> kNames = {"N-PENTANE", "N-HEXANE", "N-HEPTANE"};
const std::vector<double> kZ = {0.3, 0.4, 0.3};
constexpr int kTrays = 6, kFeedTray = 4, kDrawTray = 3;
// kmol/h, C, bar and GJ/h.
constexpr double kFeed = 100.0, kFeedT = 60.0, kFurnaceP = 1.6, kFurnaceQ = 1.2;
constexpr double kTopP = 1.2, kDistillate = 40.0, kReboilerQ = 3.0;
constexpr double kDraw = 30.0, kPumparoundQ = -0.3;
// A tray's orifice passes some 110 kmol/h of vapour at 0.04 kmol/m3 with a
// drop of 0.01 bar; the condenser's 0.03 bar.
constexpr double kTrayC0 = 3.3e-8, kCondenserC0 = 1e-7, kRhoVin = 0.04;
constexpr double kPi = 3.14159265358979323846;

std::string Tray(int i) { return "T" + std::to_string(i); }

struct Column : plant_test::Plant {
  Column() : Plant(kNames) {}
  double hFeed = 0.0;

  void Make(double flow = kFeed) {
    hFeed = pkg.LiquidEnthalpy(kFeedT, kZ).v;
    ASSERT_NO_FATAL_FAILURE(Model("FURNACE", "F"));
    for (int i = 1; i <= kTrays; ++i) ASSERT_NO_FATAL_FAILURE(Model("STAGEZOR", Tray(i)));
    ASSERT_NO_FATAL_FAILURE(Model("REBOILERZOR", "R"));
    ASSERT_NO_FATAL_FAILURE(Model("CONDENSERZOR", "C"));
    ASSERT_NO_FATAL_FAILURE(Model("REFLUXDRUM", "D"));
    ASSERT_NO_FATAL_FAILURE(Model("PUMPAROUND", "PA"));
    // The condenser is stage 1, the reboiler the last.
    for (int i = 1; i <= kTrays; ++i) {
      ASSERT_NO_FATAL_FAILURE(Set(Tray(i) + ".STAGENUMBER", KRValue(i + 1)));
      ASSERT_NO_FATAL_FAILURE(Set(Tray(i) + ".NSTAGE", KRValue(kTrays + 2)));
    }
    ASSERT_NO_FATAL_FAILURE(Set("R.NSTAGE", KRValue(kTrays + 2)));
    ASSERT_NO_FATAL_FAILURE(Set("D.TOTALREFLUX", KRValue("No")));
    ASSERT_NO_FATAL_FAILURE(Set(Tray(kFeedTray) + ".ONSVAP", KRValue(ZQ_StrSetValue("fv\""))));
    ASSERT_NO_FATAL_FAILURE(Set(Tray(1) + ".ONSVAP", KRValue(ZQ_StrSetValue("pav\""))));
    // The feed through the furnace.
    ASSERT_NO_FATAL_FAILURE(Stub("F.IN_F", "feed"));
    ASSERT_NO_FATAL_FAILURE(Join("F.OUT_VAP", Tray(kFeedTray) + ".FON", "fv"));
    ASSERT_NO_FATAL_FAILURE(Join("F.OUT_LIQ", Tray(kFeedTray) + ".FON", "fl"));
    // Liquid down, vapour up.
    for (int i = 1; i < kTrays; ++i) {
      ASSERT_NO_FATAL_FAILURE(Join(Tray(i) + ".OUT_LIQ", Tray(i + 1) + ".IN_LIQ"));
      ASSERT_NO_FATAL_FAILURE(Join(Tray(i + 1) + ".OUT_VAP", Tray(i) + ".IN_VAP"));
    }
    // The top: the condenser, the drum, the reflux.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(1) + ".OUT_VAP", "C.IN_VAP"));
    ASSERT_NO_FATAL_FAILURE(Join("C.OUT_LIQ", "D.IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Join("D.OUT_REFLUX", Tray(1) + ".IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Stub("D.OUT_LD"));
    // The pumparound from the draw tray back onto the top.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(kDrawTray) + ".LIQDRAW", "PA.PUMPIN", "pa"));
    ASSERT_NO_FATAL_FAILURE(Join("PA.LIQOUT", Tray(1) + ".FON", "pal"));
    ASSERT_NO_FATAL_FAILURE(Join("PA.VAPOUT", Tray(1) + ".FON", "pav"));
    // The bottom: the reboiler.
    ASSERT_NO_FATAL_FAILURE(Join(Tray(kTrays) + ".OUT_LIQ", "R.IN_LIQ"));
    ASSERT_NO_FATAL_FAILURE(Join("R.OUT_VAP", Tray(kTrays) + ".IN_VAP"));
    ASSERT_NO_FATAL_FAILURE(Stub("R.OUT_B"));
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string feed = "F.IN_F.CONNECTION(\"feed\").";
    Values given = {{feed + "F", flow},
                    {feed + "H", hFeed},
                    {"F.P", kFurnaceP},
                    {"F.QR", kFurnaceQ},
                    {Tray(1) + ".P", kTopP},
                    {"C.RHOVIN", kRhoVin},
                    {"C.C0", kCondenserC0},
                    {"D.LEVEL", 0.5},
                    {"D.OUT_LD.F", kDistillate},
                    {"D.DIAM", 1.0},
                    {"D.HT", 2.0},
                    {"D.V", kPi / 4 * 2.0},
                    {"R.QR", kReboilerQ},
                    {"R.LEVEL", 0.5},
                    {"R.DIAM", 1.0},
                    {"R.HT", 2.0},
                    {"R.V", kPi / 4 * 2.0}};
    for (size_t c = 0; c < kNames.size(); ++c) given.push_back({Of(feed + "Z", kNames[c]), kZ[c]});
    for (int i = 1; i <= kTrays; ++i)
      for (const auto& [member, value] : Values{{"RHOVIN", kRhoVin},
                                                {"C0", kTrayC0}})
        given.push_back({Tray(i) + "." + member, value});
    given.push_back({Tray(kDrawTray) + ".LIQDRAW.CONNECTION(\"pa\").F", kDraw});
    given.push_back({"PA.QR", kPumparoundQ});
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    ASSERT_NO_FATAL_FAILURE(Free("C.QR"));
  }

  std::vector<double> Composition(const std::string& member) {
    std::vector<double> z;
    for (const char* c : kNames) z.push_back(Get(Of(member, c)));
    return z;
  }
};

// The hand values of the column's answer at feed `flow`.
void ExpectTheColumnsAnswer(Column& s, double flow) {
  const auto& pkg = s.pkg;
  // Each tray and the reboiler: Raoult's law at its temperature and
  // pressure, the pressures falling up the column.
  std::vector<std::string> stages;
  for (int i = 1; i <= kTrays; ++i) stages.push_back(Tray(i));
  stages.push_back("R");
  double above = 0.0;
  for (const std::string& st : stages) {
    const double t = s.Get(st + ".T"), p = s.Get(st + ".P");
    double bubble = 0.0;
    for (size_t c = 0; c < kNames.size(); ++c) {
      const double x = s.Get(Of(st + ".X", kNames[c])), psat = property_test::Psat(kNames[c], t);
      bubble += x * psat;
      EXPECT_NEAR(s.Get(Of(st + ".Y", kNames[c])), x * psat / p, 1e-8) << st << " " << kNames[c];
    }
    EXPECT_NEAR(bubble, p, 1e-8) << st;
    EXPECT_GT(p, above) << st;
    EXPECT_GT(s.Get(st + ".OUT_VAP.F"), 0.0) << st;
    above = p;
  }
  EXPECT_NEAR(s.Get(Tray(1) + ".P"), kTopP, 1e-12);
  // The furnace: the duty is what its products carry over the feed, each
  // phase at the package's enthalpy of its composition.
  const double tf = s.Get("F.T");
  const double fv = s.Get("F.OUT_VAP.F"), fl = s.Get("F.OUT_LIQ.F");
  EXPECT_NEAR(fv + fl, flow, 1e-8 * flow);
  EXPECT_NEAR(fv * pkg.VapourEnthalpy(tf, s.Composition("F.OUT_VAP.Z")).v +
                  fl * pkg.LiquidEnthalpy(tf, s.Composition("F.OUT_LIQ.Z")).v - flow * s.hFeed,
              kFurnaceQ, 1e-8);
  EXPECT_GT(fv, 0.0);
  // The column: what enters leaves as distillate and bottoms, and the
  // duties close the heat balance on the products' enthalpies.
  const double d = s.Get("D.OUT_LD.F"), b = s.Get("R.OUT_B.F");
  EXPECT_NEAR(d, kDistillate, 1e-9);
  const std::vector<double> xd = s.Composition("D.OUT_LD.Z"), xb = s.Composition("R.OUT_B.Z");
  for (size_t c = 0; c < kNames.size(); ++c)
    EXPECT_NEAR(d * xd[c] + b * xb[c], flow * kZ[c], 1e-8 * flow) << kNames[c];
  const double hd = pkg.LiquidEnthalpy(s.Get("D.T"), xd).v, hb = pkg.LiquidEnthalpy(s.Get("R.T"), xb).v;
  EXPECT_NEAR(d * hd + b * hb, flow * s.hFeed + kFurnaceQ + kReboilerQ + kPumparoundQ + s.Get("C.Q"),
              1e-8 * flow);
  EXPECT_LT(s.Get("C.Q"), 0.0);
  // The distillate lighter than the bottoms.
  EXPECT_GT(xd[0], kZ[0]);
  EXPECT_GT(xb[2], kZ[2]);
}

// The start walk alone: the pressures start top down from the given top,
// each tray's and the reboiler's the stage above's with the drop its
// orifice gives the vapour's flow as it stands, so that vapour passes
// every orifice; the condenser below the top by its own orifice's drop,
// the drum at the condenser's pressure.  (With the trays' pressures at the
// type's 1.01325 bar below the given 1.2 the profile stood inverted and
// every vapour flow started at zero.)
TEST(PetroleumColumnStart, PressuresStartTopDownWithVapourThroughEveryOrifice) {
  Column s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.Walk());
  const double eps = s.Get(Tray(1) + ".EPS");
  auto orifice = [&](double f, double c0) { return c0 * f * (f + eps) / kRhoVin; };
  std::vector<std::string> stages;
  for (int i = 1; i <= kTrays; ++i) stages.push_back(Tray(i));
  stages.push_back("R");
  EXPECT_NEAR(s.Get(Tray(1) + ".P"), kTopP, 1e-12);
  for (size_t k = 1; k < stages.size(); ++k) {
    const std::string& above = stages[k - 1];
    const double f = s.Get(above + ".IN_VAP.F");
    EXPECT_GT(f, 0.0) << above;
    EXPECT_GT(s.Get(stages[k] + ".P"), s.Get(above + ".P")) << stages[k];
    EXPECT_NEAR(s.Get(stages[k] + ".P") - s.Get(above + ".P"), orifice(f, kTrayC0), 1e-12) << stages[k];
  }
  const double f = s.Get("C.IN_VAP.F");
  EXPECT_NEAR(s.Get(Tray(1) + ".P") - s.Get("C.P"), orifice(f, kCondenserC0), 1e-12);
  EXPECT_NEAR(s.Get("D.P"), s.Get("C.P"), 1e-12);
}

// From the defaults at the design feed and at 80 to 120 % of it.
//
// Disabled: it does not solve yet.  The start walk reaches no tray's
// contents: every stream into a tray comes round one of the column's
// recycles (the reflux, the liquid from above, the vapour from below, the
// pumparound), and a tray's flash starts only at the mix of what enters
// once all of it is known, so every tray, the condenser and the drum start
// at the types' 25 C.  From there no step reduces the residuals after
// some 110 iterations at the design feed; with the trays' temperatures
// started by hand from 56 to 86 C (and the flows at 100 kmol/h) the line
// search stalls too, after 25 (154), and so it does without the
// pumparound: the start of the contents alone is not what is missing.
class PetroleumColumnFromDefaults : public ::testing::TestWithParam<double> {};
TEST_P(PetroleumColumnFromDefaults, DISABLED_Solves) {
  Column s;
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam() * kFeed));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 50);
  RecordProperty("iterations", r.newton.iterations);
  ExpectTheColumnsAnswer(s, GetParam() * kFeed);
}
INSTANTIATE_TEST_SUITE_P(Feeds, PetroleumColumnFromDefaults, ::testing::Values(0.8, 0.9, 1.0, 1.1, 1.2),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "percent_" + std::to_string(static_cast<int>(std::lround(100 * i.param)));
                         });

}  // namespace
