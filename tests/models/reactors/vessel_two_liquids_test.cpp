// The stirred tank with free water or two liquids on its README list
// (vessel.h), from its defaults: a feed of water and toluene 30/70 at
// 25 °C heated by the duty, or by a medium under each heat option whose
// duty follows T, in a tank held at its level and pressure, solves and
// stands at the answer the vapour pressures give
// (tests/support/water_toluene.h), a medium's duty as its form gives it
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/liquid_liquid_models.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/models/water_alone_rows.h"
#include "tests/support/run_options.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// The feed and what a tank alone takes beside it: the stream that feeds
// the contents (FOUT, ZOUT at the feed's), the vessel, LEVEL, P and QR.
Values Fixes(double p, double q) {
  return {{kFeed + "F", 100.0},
          {Of(kFeed + "Z", "WATER"), water_toluene::kWater},
          {Of(kFeed + "Z", "TOLUENE"), water_toluene::kToluene},
          {kFeed + "H", water_toluene::LiquidFeedEnthalpy(25.0)},
          {kFeed + "P", p + 0.5},
          {"FOUT", 100.0},
          {Of("ZOUT", "WATER"), water_toluene::kWater},
          {Of("ZOUT", "TOLUENE"), water_toluene::kToluene},
          {"L", 2.0},
          {"DIAM", 1.0},
          {"LEVEL", 1.0},
          {"P", p},
          {"QR", q}};
}

Row Tank(std::string name, const char* phases, double p, double q, bool three) {
  Row r{.name = std::move(name),
        .type = "REACTORBASE2",
        .components = water_toluene::kComponents,
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Fixes(p, q)};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// The tank at 1 atm heated by a medium instead of a given duty, each heat
// option whose duty follows the contents' T: a medium at 150 °C through
// UA 10 kW/K; steam at 150 °C through 30 kW/K whose flow, a tonne an
// hour at 2 MJ/kg, limits the duty to FL_MED LAMBDA_HEAT MJ_TO_GJ, 2 GJ/h; 10 t/h of water entering at
// 150 °C through 30 kW/K along the surface (its approach falling by
// exp(-UA / (m cp))), and the same through a jacket of 300 kg.  Each duty at the heteroazeotrope lies
// between the sensible heat and boiling the feed away, so three phases
// stand there, the duty as the medium gives it at that T.
struct Medium {
  const char* option;
  Values fixes;
  std::function<double(double)> duty;  // GJ/h at the tank's T
};
std::vector<Medium> Media() {
  constexpr double kKwToGjPerHour = 0.0036;
  const double mcp = 10000.0 * 4.2 / 1e6;  // the jacket's water, GJ/(h K)
  return {{"Constant temperature",
           {{"UA", 10.0}, {"T_MED", 150.0}},
           [=](double t) { return 10.0 * kKwToGjPerHour * (150.0 - t); }},
          {"Condensing",
           {{"UA", 30.0}, {"T_MED", 150.0}, {"FL_MED", 1000.0}, {"LAMBDA_HEAT", 2.0}},
           [=](double t) { return std::min(30.0 * kKwToGjPerHour * (150.0 - t), 1000.0 * 2.0 * 1e-3); }},
          {"LMTD",
           {{"UA", 30.0}, {"TMED_IN", 150.0}, {"FL_MED", 10000.0}, {"HEATCP", 4.2}},
           [=](double t) { return mcp * (150.0 - t) * (1.0 - std::exp(-30.0 * kKwToGjPerHour / mcp)); }},
          {"Dynamic",
           {{"UA", 30.0}, {"TMED_IN", 150.0}, {"FL_MED", 10000.0}, {"HEATCP", 4.2}, {"MASS_MED", 300.0}},
           [=](double t) {
             const double k = 30.0 * kKwToGjPerHour;
             return k * mcp * (150.0 - t) / (mcp + k);
           }}};
}
Row Heated(const char* phases, const char* tag, const Medium& medium) {
  std::string name = std::string(tag) + "_heated_by_";
  for (const char* c = medium.option; *c != '\0'; ++c)
    name += *c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  Row r = Tank(name, phases, 1.01325, 0.0, true);
  std::erase_if(r.fixes, [](const auto& f) { return f.first == "QR"; });
  r.fixes.insert(r.fixes.end(), medium.fixes.begin(), medium.fixes.end());
  r.options.push_back({"HEATOPT", KRValue(medium.option)});
  r.answer = [duty = medium.duty](zek::Flowsheet& fs) {
    water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(true));
    EXPECT_NEAR(water_toluene::Get(fs, "M.Q"), duty(water_toluene::Get(fs, "M.T")), 1e-8);
  };
  return r;
}

// Water with a trace of toluene (1e-4, below its solubility in water at
// 40 C) fed as a liquid to a vessel that reacts at once ("Instantaneous")
// under "Vapor-Liquid-Liquid", no duty: one water-rich liquid at the
// feed's temperature, liquid 2 alone, below its bubble pressure by the
// package's NRTL activities and vapour pressures.
Row InstantaneousWaterTrace() {
  const std::vector<double> z = {0.9999, 1e-4};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  Row r{.name = "instantaneous_water_with_a_trace_of_toluene",
        .type = "REACTORBASE2",
        .components = water_toluene::kComponents,
        .options = {{"RTYPE", KRValue("Instantaneous")}, {"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", 100.0},
                  {Of(kFeed + "Z", "WATER"), z[0]},
                  {Of(kFeed + "Z", "TOLUENE"), z[1]},
                  {kFeed + "H", pkg.LiquidEnthalpy(40.0, z).v},
                  {kFeed + "P", 1.51325},
                  {kFeed + "FRAC", 1.0},
                  {"FOUT", 100.0},
                  {Of("ZOUT", "WATER"), z[0]},
                  {Of("ZOUT", "TOLUENE"), z[1]},
                  {"P", 1.01325},
                  {"QR", 0.0}}};
  r.answer = [z](zek::Flowsheet& fs) {
    ferrant_detail::LiquidLiquidStart pair(2);
    ferrant_detail::StartingLiquidLiquid({"WATER", "TOLUENE"}, 40.0, {}, pair);
    EXPECT_LT(z[1], pair.x2[1]) << "below the toluene's solubility in water";
    const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")},
                                        ferrant::LiquidModel::kNrtl);
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(40.0, z);
    EXPECT_LT(g[0].v * z[0] * water_toluene::Psat("WATER", 40.0) + g[1].v * z[1] * water_toluene::Psat("TOLUENE", 40.0),
              1.01325)
        << "below the bubble pressure";
    EXPECT_NEAR(water_toluene::Get(fs, "M.T"), 40.0, 1e-6);
    EXPECT_NEAR(water_toluene::Get(fs, "M.VF"), 0.0, 1e-12);
    EXPECT_NEAR(water_toluene::Get(fs, "M.LF2"), 1.0, 1e-9);
    EXPECT_NEAR(water_toluene::Get(fs, Of("M.X2", "TOLUENE")), z[1], 1e-12);
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    // Heated to the heteroazeotrope (some 0.8 GJ/h of sensible heat at 1
    // atm, 1.3 at 3 bar), the rest boiling part of the feed.
    rows.push_back(Tank(t + "_heated", phases, 1.01325, 1.6, true));
    rows.push_back(Tank(t + "_heated_at_3_bar", phases, 3.0, 2.0, true));
    for (const Medium& m : Media()) rows.push_back(Heated(phases, tag, m));
  }
  rows.push_back(InstantaneousWaterTrace());
  return rows;
}

class VesselTwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(VesselTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(VesselTwoLiquids, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

// Every given value a run from the tank's steady state weighs (the
// medium's under each heat option among them), changed between two calls
// to each kind it cannot be, is refused by path before any step, as a
// start refuses it (row_given_sweep.h).
TEST_P(VesselTwoLiquids, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tanks, VesselTwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);


// The stirred tank's free-water rows fed water alone, given (its feed and
// the contents' stream water alone) and through a tee upstream (the
// composition it takes in one the solve finds), and the same tank beside
// free water without a vapour heated by each medium: its flash's Z is one
// the solve finds either way (the tank mixes its feeds into its
// contents, whose holdup the start shoots on its level).  Given, the
// steady tank's given feeds decide its contents, and it names them before
// any Newton step; through the tee the refusal is said by name after the
// failed solve, as what the start found no answer to meet.  Either way
// with the phase sets the tank offers that hold water alone.  Heated by a
// medium, the tank's T is shot on its flash, whose trials have no split
// of water alone to give: what the flash refuses of its composition is
// said all the same.
std::vector<Row> FreeWaterRows() {
  std::vector<Row> rows;
  for (const Row& r : Rows())
    if (water_alone::PhasesOf(r) == "Vapor-Liquid-FreeWater") rows.push_back(water_alone::Alone(r));
  for (const Medium& m : Media()) rows.push_back(water_alone::Alone(Heated("Liquid-FreeWater", "liquid_free_water", m)));
  return rows;
}
std::string AdviceFor(const Row& r) {
  return water_alone::PhasesOf(r) == "Liquid-FreeWater"
             ? "the phases \"Liquid-Only\" (which holds water alone)"
             : "the phases \"Vapor-Liquid\" or \"Vapor-Liquid-Liquid\" (either holds water alone)";
}
class TankWaterAlone : public ::testing::TestWithParam<Row> {};
TEST_P(TankWaterAlone, GivenIsRefusedByName) {
  const Row& r = GetParam();
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(r), AdviceFor(r));
  water_alone::ExpectRefusedBeforeAnyStep(solved);
}
TEST_P(TankWaterAlone, FoundThroughATeeIsRefusedByName) {
  const Row& r = GetParam();
  water_alone::TeeSheet t = water_alone::ThroughTee(r, "IN_F", "f1");
  ASSERT_TRUE(t.ok);
  const zek::SolveResult solved = zek::SolveSteadyState(t.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, water_alone::PhasesOf(r), AdviceFor(r));
}
INSTANTIATE_TEST_SUITE_P(Tanks, TankWaterAlone, ::testing::ValuesIn(FreeWaterRows()), input_list::NameOf);

// What is refused before any Newton step is what the given values decide:
// the steady tank under "Vapor-Liquid-FreeWater" whose every feed with a
// flow above 0 is water alone by the exact rule for given compositions.
// A second feed of toluene (its liquid at 25 C) given closed (F = 0)
// brings nothing, and the tank is refused as before; given 1 kmol/h of
// it, or a trace of 1e-9 of it in the water, the tank holds a
// hydrocarbon, and its solve is left to meet it (the stream that feeds
// the contents, FOUT and ZOUT, given at the feeds' mix each time).
struct UpFront {
  const char* name;
  double secondFlow;  // kmol/h of toluene on a second feed f2; below 0: none
  double trace;       // toluene in f1's water
  bool refused;
};
constexpr UpFront kUpFront[] = {{"a_closed_toluene_feed", 0.0, 0.0, true},
                                {"an_open_toluene_feed", 1.0, 0.0, false},
                                {"a_trace_of_toluene", -1.0, 1e-9, false}};
TEST(TankWaterAloneUpFront, OnlyWhatTheGivenValuesDecideIsRefusedBeforeAnyStep) {
  const std::string second = "IN_F.CONNECTION(\"f2\").";
  for (const UpFront& c : kUpFront) {
    SCOPED_TRACE(c.name);
    Row r = water_alone::Alone(Tank("water_alone_beside", "Vapor-Liquid-FreeWater", 1.01325, 1.6, true));
    const double first = 100.0, toluene = std::max(c.secondFlow, 0.0) + first * c.trace, fed = first + std::max(c.secondFlow, 0.0);
    for (auto& [path, value] : r.fixes) {
      if (path == Of(kFeed + "Z", "WATER")) value = 1.0 - c.trace;
      if (path == Of(kFeed + "Z", "TOLUENE")) value = c.trace;
      if (path == "FOUT") value = fed;
      if (path == Of("ZOUT", "WATER")) value = (fed - toluene) / fed;
      if (path == Of("ZOUT", "TOLUENE")) value = toluene / fed;
    }
    if (c.secondFlow >= 0.0) {
      r.stubs.push_back({"IN_F", "f2"});
      r.fixes.insert(r.fixes.end(), {{second + "F", c.secondFlow},
                                     {Of(second + "Z", "WATER"), 0.0},
                                     {Of(second + "Z", "TOLUENE"), 1.0},
                                     {second + "H", water_toluene::PureEnthalpy("TOLUENE", 25.0, false)},
                                     {second + "P", 1.01325 + 0.5}});
    }
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    if (c.refused) {
      EXPECT_FALSE(solved.ok);
      water_alone::ExpectNamedRefusal(solved.message, "Vapor-Liquid-FreeWater", AdviceFor(r));
      water_alone::ExpectRefusedBeforeAnyStep(solved);
    } else {
      EXPECT_GT(solved.newton.iterations, 0) << solved.message;
      EXPECT_EQ(solved.message.find("is water alone"), std::string::npos) << solved.message;
    }
  }
}

// In a run the holdups are states whose rates the run finds: the tank
// under "Liquid-FreeWater" fed water alone, started from contents that
// hold toluene, is refused nothing at the start, which stands at those
// contents.
TEST(TankWaterAloneUpFront, ARunFromContentsWithTolueneInsideStarts) {
  const Row r = water_alone::Alone(Tank("water_alone_run", "Liquid-FreeWater", 1.01325, 0.0, true));
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  // The level follows the holdups in a run, which start as 15 kmol of the
  // 30/70 liquid at 25 C; the product leaves at the feed's flow.
  ASSERT_TRUE(s.fs.SetSpec("M.LEVEL", ZQ_Free)) << s.fs.Error();
  constexpr double kHeld = 15.0;
  for (const auto& [path, v] : Values{{"M.MC(\"WATER\")", kHeld * water_toluene::kWater},
                                      {"M.MC(\"TOLUENE\")", kHeld * water_toluene::kToluene},
                                      {"M.E", kHeld * water_toluene::LiquidFeedEnthalpy(25.0)}})
    ASSERT_TRUE(s.fs.SetValue(path, KRValue(v))) << path << ": " << s.fs.Error();
  ASSERT_TRUE(s.fs.SetSpec("M.F_OUT", ZQ_Fixed)) << s.fs.Error();
  ASSERT_TRUE(s.fs.SetValue("M.F_OUT", KRValue(100.0))) << s.fs.Error();
  zek::Integrator run(s.fs, run_options::RunAt(1e-6));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  EXPECT_NEAR(water_toluene::Get(s.fs, "M.MC(\"TOLUENE\")"), kHeld * water_toluene::kToluene, 1e-9);
}

// What it advises holds the same tank: under "Vapor-Liquid" the heated
// rows' 100 kmol/h of liquid water at 25 C boil part at the package's
// boiling point of water at the tank's P, the product leaving with the
// enthalpy the duty gives it.
TEST(TankWaterAloneAdvice, TheHeatedTankUnderVapourLiquidBoilsWaterAtItsBoilingPoint) {
  for (const auto& [p, q] : {std::pair{1.01325, 1.6}, std::pair{3.0, 2.0}}) {
    Row r = water_alone::Alone(Tank("water_alone_heated", "Vapor-Liquid", p, q, false));
    SCOPED_TRACE(p);
    const water_alone::BoiledByHand hand = water_alone::Boiled(p, q);
    for (auto& [path, value] : r.fixes)
      if (path == kFeed + "H") value = hand.feed;
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(water_toluene::Get(s.fs, "M.T"), hand.boiling, 1e-6);
    EXPECT_NEAR(water_toluene::Get(s.fs, "M.OUT_P.H"), hand.out, 1e-9 * std::fabs(hand.out));
  }
}

}  // namespace
