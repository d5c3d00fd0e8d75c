// What the column decanter's README rows list as the user's fixes at a steady
// state, per liquid-liquid equilibrium and orientation: exactly those
// values make a square system that solves from the model's defaults, with
// every value read and needed and the components' moles balanced over the
// ports (input_list.h).  Water and toluene, 30 and 70 in a hundred at
// 25 °C: the second liquid nearly pure water, and by the lever rule it
// draws nearly all of the feed's water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/water_alone_rows.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

constexpr double kFeed = 100.0, kP = 2.0;

// The liquid feed at 25 °C; a vessel of 2 m by 3 m, both levels given in
// exchange for the first draws of either liquid, the second draws closed.
Values SteadyLevels() {
  return {{"LIQIN.F", kFeed},
          {"LIQIN.P", kP},
          {"LIQIN.H", water_toluene::LiquidFeedEnthalpy(25.0)},
          {"LIQIN.Z(\"WATER\")", water_toluene::kWater},
          {"LIQIN.Z(\"TOLUENE\")", water_toluene::kToluene},
          {"DIAM", 2.0},
          {"HT", 3.0},
          {"LEVEL", 1.5},
          {"LEVELL2", 0.5},
          {"LIQ1DRAW(2).F", 0.0},
          {"LIQ2DRAW(2).F", 0.0}};
}

// Liquid 2 nearly pure water; the lever rule over the second liquid's and
// the first's water (x1 its solubility in the toluene, a few thousandths):
// F2 = F (z - x1) / (x2 - x1), of all the feeds' F and water z; the feed's
// temperature.
std::function<void(zek::Flowsheet&)> Split(const char* equilibrium, double feed = kFeed,
                                           double water = kFeed * water_toluene::kWater) {
  const std::string sub = std::string(equilibrium) + "(1).";
  return [sub, feed, water](zek::Flowsheet& fs) {
    const double x2 = ValueAt(fs, "X2(\"WATER\")"), x1 = ValueAt(fs, "X1(\"WATER\")");
    EXPECT_NEAR(x2, 1.0, 2e-3);
    EXPECT_LT(x1, 0.01);
    EXPECT_NEAR(ValueAt(fs, "LIQ2DRAW(1).F"), feed * (water / feed - x1) / (x2 - x1), 1e-6);
    EXPECT_NEAR(ValueAt(fs, "LIQ2DRAW(1).F"), water, 0.5);
    EXPECT_NEAR(ValueAt(fs, "T"), 25.0, 0.1);
    EXPECT_NEAR(ValueAt(fs, sub + "T"), ValueAt(fs, "T"), 1e-9);
  };
}

Row Decanter(std::string name, const char* phases, const char* equilibrium, Options more = {}) {
  more.insert(more.begin(), {"VALIDPHASES", KRValue(phases)});
  return {.name = std::move(name),
          .type = "DECANTERCVN",
          .components = water_toluene::kComponents,
          .options = std::move(more),
          .fixes = SteadyLevels(),
          .answer = Split(equilibrium),
          .listed = {"every configuration", "LIQDRAW not connected", "steady state"}};
}

// The combined draw LIQDRAW connected: it takes the first draw of each
// liquid, flow-driven at FL1_DRAWR and FL2_DRAWR (fixed by default, freed
// for the levels), or pressure-driven at LIQDRAW.F with liquid 1's share
// LF1_OUT (freed for the levels, the flow then the balance's).  Either way
// it carries the whole feed.  Its first draws are then the combined draw's
// parts, not outlets of their own: the port balance would count their
// moles twice, so the answer checks the combined draw against the feed.
Row Combined(std::string name, bool pressureDriven) {
  Row r = Decanter(std::move(name), "Liquid-FreeWater", "PLWE", {{"PDRIVEN", KRValue(pressureDriven)}});
  r.stubs = {{"LIQDRAW", ""}};
  r.balanced = false;
  r.frees = pressureDriven ? std::vector<std::string>{"LF1_OUT"} : std::vector<std::string>{"FL1_DRAWR", "FL2_DRAWR"};
  r.answer = [split = r.answer](zek::Flowsheet& fs) {
    split(fs);
    EXPECT_NEAR(ValueAt(fs, "LIQDRAW.F"), kFeed, 1e-6);
  };
  r.listed = {"every configuration", pressureDriven ? "LIQDRAW connected, PDRIVEN true" : "LIQDRAW connected, PDRIVEN false",
              "steady state"};
  return r;
}

// A further feed FON of 20 kmol/h of water at 25 °C: the second liquid
// draws it as well.  Its pressure is read by nothing (the vessel's is the
// liquid feed's less the drop).
Row SecondFeed() {
  const double one[1] = {1.0};
  const std::string f = "FON.CONNECTION(\"f1\").";
  Row r = Decanter("second_feed", "Liquid-FreeWater", "PLWE");
  r.stubs = {{"FON", "f1"}};
  r.fixes.insert(r.fixes.end(),
                 {{f + "F", 20.0},
                  {f + "H", ferrant::PropertyPackage({ferrant::FindComponent("WATER")}).LiquidEnthalpy(25.0, one).v},
                  {f + "Z(\"WATER\")", 1.0},
                  {f + "Z(\"TOLUENE\")", 0.0}});
  r.answer = Split("PLWE", kFeed + 20.0, kFeed * water_toluene::kWater + 20.0);
  r.listed.push_back("each feed on FON");
  return r;
}

const std::vector<Row> kRows = {
    Decanter("free_water", "Liquid-FreeWater", "PLWE"),
    Decanter("two_liquids", "Liquid-Liquid", "PLLE"),
    Decanter("two_liquids_horizontal", "Liquid-Liquid", "PLLE", {{"ORIENTATION", KRValue("Horizontal")}}),
    Combined("combined_draw_flow_driven", false),
    Combined("combined_draw_pressure_driven", true),
    SecondFeed(),
};

class DecanterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(DecanterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(DecanterFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(DecanterFixes, AreWhatTheDecanterNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Equilibria, DecanterFixes, ::testing::ValuesIn(kRows), input_list::NameOf);

// With no feed a steady decanter's holdup is any mixture that parts into
// two liquids at the levels given: refused by name.  At a trickle of
// 1e-9 kmol/h on each feed it settles as at any feed: the feed's 25 °C,
// and the draws carry off the feeds' water share (a combined draw's
// trickle, one liquid's share of nearly nothing taken by LF1_OUT or by
// the draw ratios, is not settled to Newton's step test).
struct Unfed {
  Row row;
  std::vector<std::string> feeds;
  double water;  // the feeds' water share
  bool trickles;
};

class DecanterUnfed : public ::testing::TestWithParam<Unfed> {};
TEST_P(DecanterUnfed, IsRefusedByNameAndATrickleSettles) {
  const Unfed& u = GetParam();
  input_list::ExpectRefusedWithNothingThrough(u.row, u.feeds);
  if (!u.trickles) return;
  input_list::ExpectSolvesAtATrickle(u.row, u.feeds, [&](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "T"), 25.0, 0.1);
    double water = 0.0, all = 0.0;
    for (const std::string draw : {"LIQ1DRAW(1).", "LIQ2DRAW(1)."}) {
      water += ValueAt(fs, draw + "F") * ValueAt(fs, draw + "Z(\"WATER\")");
      all += ValueAt(fs, draw + "F");
    }
    EXPECT_NEAR(water / all, u.water, 1e-6);
  });
}

const std::vector<Unfed> kUnfed = {
    {kRows[0], {"LIQIN.F"}, water_toluene::kWater, true},
    {kRows[1], {"LIQIN.F"}, water_toluene::kWater, true},
    {kRows[2], {"LIQIN.F"}, water_toluene::kWater, true},
    {kRows[3], {"LIQIN.F"}, water_toluene::kWater, false},
    {kRows[4], {"LIQIN.F"}, water_toluene::kWater, false},
    {kRows[5], {"LIQIN.F", "FON.CONNECTION(\"f1\").F"}, (water_toluene::kWater + 1.0) / 2.0, true},
};
// A run's steady start from no feed looks for the same undetermined
// steady state, and is refused so; a run from the steady state at the
// feed, the feed then cut to 0, is a shut-in and runs, the liquids held
// at their levels and their compositions where the feed left them.
TEST(DecanterRunUnfed, StartingSteadyIsRefusedAndACutFeedRuns) {
  const Row& r = kRows[0];
  {
    const Row zero = input_list::WithFlowsAt(r, {"LIQIN.F"}, 0.0);
    input_list::Sheet s(zero);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, zero));
    zek::IntegrationOptions o;
    o.start = zek::IntegrationOptions::Start::Steady;
    zek::Integrator run(s.fs, o);
    EXPECT_FALSE(run.Start());
    EXPECT_NE(run.Report().message.find("M: no flow passes through it (LIQIN.F = 0 given)"), std::string::npos)
        << run.Report().message;
  }
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double x1 = ValueAt(s.fs, "X1(\"WATER\")"), t = ValueAt(s.fs, "T");
  ASSERT_TRUE(s.fs.SetValue("M.LIQIN.F", KRValue(0.0))) << s.fs.Error();
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  EXPECT_NEAR(ValueAt(s.fs, "X1(\"WATER\")"), x1, 1e-6);
  EXPECT_NEAR(ValueAt(s.fs, "T"), t, 1e-3);
  EXPECT_NEAR(ValueAt(s.fs, "LIQ2DRAW(1).F"), 0.0, 1e-6);
}

// The free-water rows fed water alone, given (every feed water alone) and
// through a tee upstream on LIQIN (the composition it takes in one the
// solve finds): refused by name (the decanter mixes its feeds into its
// equilibrium), given before any Newton step, as the steady decanter's
// given feeds decide its contents, through the tee after the failed
// solve, as what the start found no answer to meet.  The decanter offers no phase set beside free water that
// holds water alone ("Liquid-Liquid" stands its second liquid at its own
// level), so the advice is a feed with a hydrocarbon alone.
class DecanterWaterAlone : public ::testing::TestWithParam<Row> {};
TEST_P(DecanterWaterAlone, GivenIsRefusedByName) {
  const Row r = water_alone::Alone(GetParam());
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, "Liquid-FreeWater", "");
  EXPECT_EQ(solved.message.find("give the phases"), std::string::npos) << solved.message;
  water_alone::ExpectRefusedBeforeAnyStep(solved);
}
TEST_P(DecanterWaterAlone, FoundThroughATeeIsRefusedByName) {
  water_alone::TeeSheet t = water_alone::ThroughTee(water_alone::Alone(GetParam()), "LIQIN");
  ASSERT_TRUE(t.ok);
  const zek::SolveResult solved = zek::SolveSteadyState(t.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, "Liquid-FreeWater", "");
  EXPECT_EQ(solved.message.find("give the phases"), std::string::npos) << solved.message;
}
std::vector<Row> FreeWaterRows() {
  std::vector<Row> rows;
  for (const Row& r : kRows)
    if (water_alone::PhasesOf(r) == "Liquid-FreeWater") rows.push_back(r);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Equilibria, DecanterWaterAlone, ::testing::ValuesIn(FreeWaterRows()), input_list::NameOf);

INSTANTIATE_TEST_SUITE_P(Equilibria, DecanterUnfed, ::testing::ValuesIn(kUnfed),
                         [](const ::testing::TestParamInfo<Unfed>& info) { return info.param.row.name; });

}  // namespace

namespace {

// A decanter of one component fed nothing (LIQIN.F given 0, LEVELL2 at 0:
// no second liquid stands), steady, each liquid-liquid equilibrium: it
// holds one liquid whose temperature no balance fixes with nothing
// entering or leaving, and its T is no value of its lists (the levels and
// the liquid's density at T hold its holdup), so the solve is refused
// before any Newton step, naming the decanter, the flow and what to give
// instead; a duty given (QR 1 GJ/h) is refused alike, nothing flowing
// through to take it up.  Free water, the water component's own liquid,
// only of water.
TEST(UnfedDecanterOfOneComponent, IsRefusedForItsTemperatureAndADuty) {
  for (const holder_fluids::Fluid& f : holder_fluids::PureFluids())
    for (auto [phases, equilibrium] : {std::pair{"Liquid-Liquid", "PLLE"}, std::pair{"Liquid-FreeWater", "PLWE"}})
      for (bool duty : {false, true}) {
        if (std::string(equilibrium) == "PLWE" && f.names[0] != std::string("WATER")) continue;  // free water is water
        SCOPED_TRACE(f.name + " " + phases + (duty ? " heated" : ""));
        Row r = Decanter("unfed_" + f.name, phases, equilibrium);
        r.components = f.list();
        r.fixes = holder_fluids::Stream("LIQIN.", f, 0.0, f.package().LiquidEnthalpy(20.0, f.z).v);
        r.fixes.insert(r.fixes.end(), {{"LIQIN.P", f.p}, {"DIAM", 2.0}, {"HT", 3.0}, {"LEVEL", 1.5},
                                       {"LEVELL2", 0.0}, {"LIQ1DRAW(2).F", 0.0}, {"LIQ2DRAW(2).F", 0.0}});
        if (duty) r.fixes.push_back({"QR", 1.0});
        std::vector<std::string> parts = {
            "given values that cannot be together:",
            "\n  M: no flow passes through it (LIQIN.F = 0 given): it holds one component as one liquid",
            "so its steady contents (temperature) are not determined by the given values; give a flow into it, or "
            "run it from a state"};
        // The duty's refusal advises no duty of 0: the state at rest is refused at any duty.
        if (duty)
          parts.push_back("\n  M: the duty QR = 1 GJ/h is given with no flow into it (0 kmol/h) in a steady state: "
                          "with nothing flowing through to take it up no steady state holds a duty but 0; give a "
                          "flow into it, or run it from a state");
        input_list::ExpectRefusedBeforeNewton(r, parts);
      }
}

}  // namespace
