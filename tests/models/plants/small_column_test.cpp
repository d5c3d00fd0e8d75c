// A small column as a user builds it from the models' headers: benzene
// and toluene half and half, 100 kmol/h of saturated liquid onto the
// lower of two trays above a sump.  The top tray's vapour passes a tee to
// the condenser, whose leg goes to a relief valve, shut (its share 0);
// the condenser, against a medium at 30 C, returns all it condenses to the
// top tray.  The sump's liquid leaves by a draw to a thermosyphon
// reboiler of a given duty, whose vapour comes back to the sump as a feed
// and whose liquid is the column's product; a pool fire under the sump
// adds its load to the sump's duty.
//
// Besides benzene and toluene at 1.05 bar, nine trays of methanol and
// water at 1.05 bar and of pentane and hexane at 3 bar, each fed half and
// half just above its bubble point at the feed tray.
//
// More on it: README.md in this folder, section "small_column_test.cpp".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"
#include "tests/support/run_given_sweep.h"

namespace {

using plant_test::Of;
using plant_test::Values;

// The column's fluid: its two components, the feed's composition and
// temperature (a saturated liquid, near its bubble point at the feed
// stage), and the top tray's pressure, bar.
struct Fluid {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double feedT, topP;
};
const Fluid kBenzeneToluene = {"benzene_toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0, 1.05};
const Fluid kMethanolWater = {"methanol_water", {"METHANOL", "WATER"}, {0.5, 0.5}, 79.0, 1.05};
const Fluid kPentaneHexane = {"pentane_hexane", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 87.0, 3.0};
const Fluid* const kFluids[] = {&kBenzeneToluene, &kMethanolWater, &kPentaneHexane};
constexpr double kFeed = 100.0, kReboilerDuty = 3.0, kMediumT = 30.0, kUA = 40.0;
// Each stage's pressure below the one above it, bar.
constexpr double kStageDrop = 0.01;

// `trays` trays above the sump (the feed onto the middle one, the lower
// of two); without the tee the top tray's vapour goes straight to the
// condenser, and there is no relief valve.
struct Column : plant_test::Plant {
  explicit Column(int trays = 2, const Fluid& fluid = kBenzeneToluene, bool tee = true)
      : Plant(fluid.names), trays(trays), fluid(fluid), tee(tee) {
    for (int i = 1; i <= trays + 1; ++i) stage.push_back("S" + std::to_string(i));
  }
  int trays;
  const Fluid& fluid;
  bool tee;
  // The feed given by its flash temperature (T_ONC, the flash at the feed
  // stage's pressure) in place of its enthalpy.
  bool byTemperature = false;
  std::vector<std::string> stage;  // the trays, top down, then the sump
  double hFeed = 0.0;
  double P(int i) const { return fluid.topP + kStageDrop * i; }
  std::string FeedStage() const { return stage[static_cast<size_t>(trays / 2)]; }
  const std::string& Sump() const { return stage.back(); }

  void Make(double flow = kFeed) {
    const int n = trays + 1;
    hFeed = pkg.EquilibriumEnthalpy(fluid.feedT, P(trays / 2), fluid.z);
    for (const std::string& s : stage) ASSERT_NO_FATAL_FAILURE(Model("STAGE", s));
    if (tee) {
      ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
    }
    ASSERT_NO_FATAL_FAILURE(Model("CONDENSER", "C1"));
    if (tee) {
      ASSERT_NO_FATAL_FAILURE(Model("PSV_BASE", "V1"));
    }
    ASSERT_NO_FATAL_FAILURE(Model("THERMOSYPHON", "R1"));
    ASSERT_NO_FATAL_FAILURE(Model("FIRECALCS", "F1"));
    for (int i = 0; i < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".STAGENUMBER", KRValue(i + 2)));
      ASSERT_NO_FATAL_FAILURE(Set(stage[static_cast<size_t>(i)] + ".NSTAGE", KRValue(n + 1)));
    }
    ASSERT_NO_FATAL_FAILURE(Set(Sump() + ".STAGETYPE", KRValue(3)));
    if (byTemperature) {
      ASSERT_NO_FATAL_FAILURE(Set(FeedStage() + ".ONS", ZQ_StrSetValue("feed\"")));
    }
    ASSERT_NO_FATAL_FAILURE(Set("C1.HEATOPT", KRValue("Constant temperature")));
    // Liquid down, vapour up.
    for (int i = 0; i + 1 < n; ++i) {
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i)] + ".LIQOUT", stage[static_cast<size_t>(i + 1)] + ".LIQIN"));
      ASSERT_NO_FATAL_FAILURE(Join(stage[static_cast<size_t>(i + 1)] + ".VAPOUT", stage[static_cast<size_t>(i)] + ".VAPIN"));
    }
    // The top: the tee, the condenser and its reflux, the relief valve.
    if (tee) {
      ASSERT_NO_FATAL_FAILURE(Join("S1.VAPOUT", "T1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Join("T1.OUT_P", "C1.VAPIN"));
      ASSERT_NO_FATAL_FAILURE(Join("T1.OUT_LEG", "V1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Stub("V1.OUT_P"));
    } else {
      ASSERT_NO_FATAL_FAILURE(Join("S1.VAPOUT", "C1.VAPIN"));
    }
    ASSERT_NO_FATAL_FAILURE(Join("C1.LIQOUT", "S1.LIQIN"));
    // The bottom: the sump's draw through the reboiler, its vapour back.
    ASSERT_NO_FATAL_FAILURE(Join(Sump() + ".LIQDRAW", "R1.PUMPIN", "d1"));
    ASSERT_NO_FATAL_FAILURE(Join("R1.VAPOUT", Sump() + ".FON", "boilup"));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.LIQOUT"));
    ASSERT_NO_FATAL_FAILURE(Stub(FeedStage() + ".FON", "feed"));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Signal(Sump() + ".LEVEL", "F1.LEVEL"));
    ASSERT_NO_FATAL_FAILURE(Signal("F1.HEATLOAD", Sump() + ".QR"));
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string feed = FeedStage() + ".FON.CONNECTION(\"feed\").", sump = Sump() + ".";
    Values given = {{feed + "F", flow},       {sump + "LEVEL", 0.5}, {sump + "P_DIFF", 0.0},
                    {sump + "VAPIN.H", 0.0},  {"C1.P_DIFF", 0.02},     {"C1.TMED", kMediumT}, {"C1.UA", kUA},
                    {"R1.QR", kReboilerDuty}, {"R1.V", 0.5},           {"R1.VL", 0.25},
                    {"F1.D_TANK", 1.0},       {"F1.L_TANK", 1.0},      {"F1.ELEVATION", 2.0}};
    if (byTemperature)
      given.insert(given.end(), {{FeedStage() + ".T_ONC(\"feed\")", fluid.feedT}, {FeedStage() + ".P_RATON(\"feed\")", 1.0}});
    else
      given.push_back({feed + "H", hFeed});
    if (tee) given.insert(given.end(), {{"T1.SF(\"leg\")", 0.0}, {"V1.OUT_P.P", 1.0}, {"V1.AREA_RATIO", 0.3}});
    for (int i = 0; i < n; ++i) given.push_back({stage[static_cast<size_t>(i)] + ".VAPOUT.P", P(i)});
    // The vapour that enters each tray from below, as a user takes it: the
    // package's molar density of the feed's vapour at its temperature and
    // the stage's pressure.
    for (int i = 0; i + 1 < n; ++i)
      given.push_back({stage[static_cast<size_t>(i)] + ".RHOVIN", pkg.VapourMolarDensity(fluid.feedT, P(i), fluid.z).v});
    for (size_t c = 0; c < fluid.names.size(); ++c) {
      given.push_back({Of(feed + "Z", fluid.names[c]), fluid.z[c]});
      given.push_back({Of(sump + "VAPIN.Z", fluid.names[c]), fluid.z[c]});
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    ASSERT_NO_FATAL_FAILURE(Free(sump + "QR"));
  }
};

// The hand values of the column's answer at feed `flow`.
void ExpectTheColumnsAnswer(Column& s, double flow) {
  // Each stage: Raoult's law at its temperature and pressure.
  for (int i = 0; i <= s.trays; ++i) {
    const std::string st = s.stage[static_cast<size_t>(i)] + ".";
    const double t = s.Get(st + "T");
    const double p1 = property_test::Psat(s.fluid.names[0], t), p2 = property_test::Psat(s.fluid.names[1], t);
    const double x = s.Get(Of(st + "X", s.fluid.names[0]));
    EXPECT_NEAR(x * p1 + (1 - x) * p2, s.P(i), 1e-8) << st;
    EXPECT_NEAR(s.Get(Of(st + "Y", s.fluid.names[0])), x * p1 / s.P(i), 1e-8) << st;
  }
  // Fenske's count: nothing leaves above the feed, so the trays there run
  // at total reflux, and the separation from the top vapour down to the
  // feed tray's liquid, over the geometric mean of the stages' relative
  // volatilities (the vapour pressures' ratio at each stage's
  // temperature), counts the stages from the top to the feed tray.
  {
    const int f = s.trays / 2;
    double lnAlpha = 0.0;
    for (int i = 0; i <= f; ++i) {
      const double t = s.Get(s.stage[static_cast<size_t>(i)] + ".T");
      lnAlpha += std::log(property_test::Psat(s.fluid.names[0], t) / property_test::Psat(s.fluid.names[1], t));
    }
    lnAlpha /= f + 1;
    const double yTop = s.Get(Of("S1.Y", s.fluid.names[0]));
    const double xFeed = s.Get(Of(s.FeedStage() + ".X", s.fluid.names[0]));
    const double stages = std::log(yTop / (1.0 - yTop) * (1.0 - xFeed) / xFeed) / lnAlpha;
    EXPECT_NEAR(stages, f + 1, 1e-6);
  }
  // The column: what enters leaves as the reboiler's liquid, and the heat
  // of the reboiler, the fire and the condenser closes the balance.
  const double b = s.Get("R1.LIQOUT.F");
  EXPECT_NEAR(b, flow, 1e-8 * flow);
  EXPECT_NEAR(b * s.Get(Of("R1.LIQOUT.Z", s.fluid.names[0])), flow * s.fluid.z[0], 1e-8 * flow);
  EXPECT_NEAR(b * s.Get("R1.LIQOUT.H"), flow * s.hFeed + s.Get("R1.Q") + s.Get(s.Sump() + ".QR") + s.Get("C1.Q"), 1e-8 * flow);
  EXPECT_NEAR(s.Get("R1.Q"), kReboilerDuty, 1e-9);
  // The tee: the relief leg shut, the vapour all to the condenser.
  EXPECT_NEAR(s.Get("T1.OUT_LEG.F"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("C1.VAPIN.F"), s.Get("S1.VAPOUT.F"), 1e-9 * flow);
  // The condenser against its medium: Q = UA (TMED - T), kW/K to GJ/h.
  EXPECT_NEAR(s.Get("C1.Q"), kUA * 0.0036 * (kMediumT - s.Get("C1.T")), 1e-9);
  EXPECT_NEAR(s.Get("S1.LIQIN.F"), s.Get("S1.VAPOUT.F"), 1e-8 * flow);
  // The fire: API-521's 34,500 F A^0.82 BTU/h (no credit for drainage,
  // F 1 without insulation) over the area it counts, into the sump.
  const double ft2 = s.Get("F1.AFIRE") / (0.3048 * 0.3048);
  const double fire = s.Get(s.Sump() + ".QR");
  EXPECT_NEAR(fire, 34500.0 * std::pow(ft2, 0.82) * 1.05505585262e-6, 1e-6 * fire);
  EXPECT_GT(fire, 0.0);
}

// From the defaults at the design feed and at 80 to 120 % of it.
struct FromDefaults {
  const Fluid* fluid;
  int trays;
  double share;
  bool byTemperature = false;
};
void PrintTo(const FromDefaults& c, std::ostream* os) {
  *os << c.fluid->name << ", " << c.trays << " trays at " << c.share << " of the feed"
      << (c.byTemperature ? ", by its flash temperature" : "");
}
class ColumnFromDefaults : public ::testing::TestWithParam<FromDefaults> {};
TEST_P(ColumnFromDefaults, Solves) {
  Column s(GetParam().trays, *GetParam().fluid);
  s.byTemperature = GetParam().byTemperature;
  ASSERT_NO_FATAL_FAILURE(s.Make(GetParam().share * kFeed));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 10);
  RecordProperty("iterations", r.newton.iterations);
  ExpectTheColumnsAnswer(s, GetParam().share * kFeed);
}
std::vector<FromDefaults> Feeds() {
  std::vector<FromDefaults> v;
  // Two trays and nine on benzene and toluene, nine on the others.
  for (const Fluid* fluid : kFluids)
    for (int trays : {2, 9})
      if (trays == 9 || fluid == &kBenzeneToluene)
        for (double share : {0.8, 0.9, 1.0, 1.1, 1.2})
          for (bool byTemperature : {false, true}) v.push_back({fluid, trays, share, byTemperature});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Feeds, ColumnFromDefaults, ::testing::ValuesIn(Feeds()),
                         [](const ::testing::TestParamInfo<FromDefaults>& i) {
                           return std::string(i.param.fluid->name) + "_" + std::to_string(i.param.trays) + "_trays_percent_" +
                                  std::to_string(static_cast<int>(std::lround(100 * i.param.share))) +
                                  (i.param.byTemperature ? "_by_T_ONC" : "");
                         });

// Torn where a user names its vapour streams (and the reflux, the boilup
// and the fire's duty: where the walk tears it by itself), each torn
// stream first at the column's feed, the rounds settle at the column's
// state and are kept (from the torn streams' type defaults, 10 kmol/h at
// an enthalpy of 0, they settled at no vapour at all, from which nothing
// boils, and were taken back: 48 iterations), and the column solves
// within a few iterations (3).
TEST(SmallColumnTorn, TornAtItsVapoursTheRoundsSettleAtTheColumn) {
  Column s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"S3", "S2"}, {"S2", "S1"}, {"C1", "S1"}, {"R1", "S3"}, {"F1", "S3"}})
    s.fs.Tear(from, to);
  const zek::SolveResult r = s.Solve();
  ASSERT_EQ(r.tears.size(), 1u);
  std::vector<std::string> torn = r.tears[0].streams;
  std::sort(torn.begin(), torn.end());
  EXPECT_EQ(torn, (std::vector<std::string>{"C1 -> S1", "F1 -> S3", "R1 -> S3", "S2 -> S1", "S3 -> S2"}));
  EXPECT_EQ(r.tears[0].outcome, zek::TearOutcome::Settled) << zek::TearText(r.tears[0]);
  EXPECT_FALSE(r.tears[0].takenBack);
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 20);
  ExpectTheColumnsAnswer(s, kFeed);
}

// A run from the steady state: the feed or the reboiler's duty steps up by
// 10 % (or by a step below) at the run's first instant, all else stays, and the column
// settles at the steady state of the new inputs, solved apart from the
// defaults (the trays and the sump hold some minutes of liquid; ten hours
// are many times the slowest motion).  Two trays and nine, with the tee to
// the relief valve and without, each at two tolerances; nine trays with
// the tee on methanol and water and on pentane and hexane too.  On nine trays the
// tee's leg, which passes nothing, flashes the top tray's vapour at its dew
// point, in a part of the equations that no consistent start determines:
// its liquid fraction, below 0 by less than the step's Newton test tells
// apart there, was refused and stopped the run at relTol 1e-6 after a duty
// step of 8 % and a feed step of 5 %.  At relTol 1e-10 the tee's own flash,
// at the same dew point, gave corrections at round-off that the Newton test
// called diverging, and the feed step stopped on two trays and nine.
struct RunCase {
  int trays;
  bool tee;
  bool duty;  // the reboiler's duty steps, else the feed
  double relTol;
  double share = 1.1;  // of the input before the step
  const Fluid* fluid = &kBenzeneToluene;
};
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.fluid->name << ", " << c.trays << " trays, " << (c.tee ? "" : "no tee, ") << (c.duty ? "duty" : "feed") << " step to " << c.share
      << ", relTol " << c.relTol;
}
class SmallColumnRun : public ::testing::TestWithParam<RunCase> {};
TEST_P(SmallColumnRun, AStepSettlesAtTheNewSteadyState) {
  const RunCase c = GetParam();
  const double flow = c.duty ? kFeed : c.share * kFeed, duty = c.duty ? c.share * kReboilerDuty : kReboilerDuty;
  // The new steady state, solved from the defaults at the new inputs.
  Column after(c.trays, *c.fluid, c.tee);
  ASSERT_NO_FATAL_FAILURE(after.Make(flow));
  ASSERT_NO_FATAL_FAILURE(after.Set("R1.QR", KRValue(duty)));
  ASSERT_TRUE(after.Solve().ok);
  Column s(c.trays, *c.fluid, c.tee);
  ASSERT_NO_FATAL_FAILURE(s.Make());
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  if (c.duty) {
    ASSERT_NO_FATAL_FAILURE(s.Set("R1.QR", KRValue(duty)));
  } else {
    ASSERT_NO_FATAL_FAILURE(s.Set(s.FeedStage() + ".FON.CONNECTION(\"feed\").F", KRValue(flow)));
  }
  ASSERT_TRUE(run.IntegrateTo(10.0)) << run.Report().Summary();
  RecordProperty("steps", run.Report().steps);
  std::vector<std::string> paths = {"C1.T", "R1.T", "R1.LIQOUT.F", "S1.VAPOUT.F", s.Sump() + ".QR"};
  for (const std::string& st : s.stage) paths.push_back(st + ".T");
  for (const std::string& path : paths)
    EXPECT_NEAR(s.Get(path), after.Get(path), 1e-6 * std::max(1.0, std::fabs(after.Get(path)))) << path;
  EXPECT_NEAR(s.Get("R1.LIQOUT.F"), flow, 1e-6 * kFeed);
  EXPECT_NEAR(s.Get("R1.LIQOUT.F") * s.Get(Of("R1.LIQOUT.Z", s.fluid.names[0])), flow * s.fluid.z[0], 1e-6 * kFeed);
}
std::vector<RunCase> Runs() {
  std::vector<RunCase> v;
  for (int trays : {2, 9})
    for (bool tee : {true, false})
      for (bool duty : {false, true})
        for (double relTol : {1e-6, 1e-9}) v.push_back({trays, tee, duty, relTol});
  for (double relTol : {1e-6, 1e-9}) {
    v.push_back({9, true, true, relTol, 1.08});
    v.push_back({9, true, false, relTol, 1.05});
  }
  for (int trays : {2, 9}) v.push_back({trays, true, false, 1e-10});
  // Without the tee, the feed's step of 10 % and a fall of the duty by
  // 30 % over the tolerances' whole range.
  for (int trays : {2, 9})
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) {
      if (relTol != 1e-6) v.push_back({trays, false, false, relTol});
      v.push_back({trays, false, true, relTol, 0.7});
    }
  // Nine trays with the tee on the other fluids.
  for (const Fluid* fluid : {&kMethanolWater, &kPentaneHexane})
    for (bool duty : {false, true})
      for (double relTol : {1e-6, 1e-9}) v.push_back({9, true, duty, relTol, 1.1, fluid});
  // Nine trays without the tee on each fluid, steps of 20 % at the ends of
  // the tolerances' range.
  for (const Fluid* fluid : kFluids)
    for (bool duty : {false, true})
      for (double relTol : {1e-4, 1e-10}) v.push_back({9, false, duty, relTol, 1.2, fluid});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Steps, SmallColumnRun, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<RunCase>& i) {
                           const std::string fluid =
                               i.param.fluid == &kBenzeneToluene ? "" : std::string(i.param.fluid->name) + "_";
                           return fluid + std::to_string(i.param.trays) + "_trays_" + (i.param.tee ? "" : "no_tee_") +
                                  (i.param.duty ? "duty_" : "feed_") +
                                  std::to_string(static_cast<int>(std::lround(100 * i.param.share))) + "_percent_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
                         });


// Every given value the column's run with its tee, relief valve,
// thermosyphon and fire weighs, changed between two calls to each kind it
// cannot be, is refused by path before any step, as a start refuses it
// (run_given_sweep.h).
TEST(SmallColumnGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  Column s(2, kBenzeneToluene, true);
  ASSERT_NO_FATAL_FAILURE(s.Make());
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(s.fs,
      run_given_sweep::RunTo(s.fs, plant_test::SteadyRunAt(1e-6), 0.01), 0.02);
}

}  // namespace
