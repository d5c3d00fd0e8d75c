// A family of distillation columns as users build them, generated over
// the range they build: trays above a sump, a condenser refluxing all it
// condenses against a medium, a thermosyphon reboiler whose vapour comes
// back to the sump; the feed a stub on the middle tray, given by its
// enthalpy or by its flash temperature, a saturated liquid at the feed
// tray's pressure.  Over 3 to 30 trays, feeds of 10 to 1,000 kmol/h, five
// fluid systems at 0.3 to 20 bar, at the header's default geometry and at
// a geometry scaled to the flow.  Each is solved from its defaults and
// checked by its balances and the package's equilibrium on every stage.
// The same columns also take their feed through a connection from a tee
// mixer, with a share of the bottoms sent back to it through a pump or
// joined port to port.
//
// The column itself and what it is given: column_family.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/models/plants/column_family.h"
#include "tests/models/plants/plant_sheet.h"

namespace {

using column_family::BubbleT;
using column_family::Fluid;
using column_family::kFluids;
using plant_test::Of;
using plant_test::Values;

// The feed a stub on the feed tray; or a connection from a tee mixer that
// takes the fresh feed and a recycle of the bottoms, a share split off by
// a tee splitter and sent back through a pump on its curve (signals) or
// joined port to port.
enum class Recycle { None, Pump, Joined };
struct Case {
  const Fluid* fluid;
  int trays;
  double feed;          // kmol/h
  bool byTemperature;   // the feed by T_ONC, else by H
  bool scaled;          // a geometry scaled to the flow, else the header's
  Recycle recycle = Recycle::None;
};
std::string Name(const Case& c) {
  const char* recycle = c.recycle == Recycle::Pump ? "_pump_recycle" : c.recycle == Recycle::Joined ? "_joined_recycle" : "";
  return std::string(c.fluid->name) + "_" + std::to_string(c.trays) + "_trays_" +
         std::to_string(static_cast<int>(c.feed)) + "_kmolh_" + (c.byTemperature ? "T_ONC" : "H") +
         (c.scaled ? "_scaled" : "_default_geometry") + recycle;
}
// The share of the bottoms sent round again.
constexpr double kRecycled = 0.3;

struct FamilyColumn : plant_test::Plant {
  explicit FamilyColumn(const Case& c) : Plant(c.fluid->names), c(c), column(*c.fluid, c.trays, c.scaled) {}
  const Case& c;
  column_family::Column column;
  double hFeed = 0.0;
  // The plant's product: the bottoms, or what the splitter does not send
  // round.
  std::string Product() const { return c.recycle == Recycle::None ? "R1.LIQOUT" : "T1.OUT_P"; }

  void Make() {
    const std::vector<double>& z = c.fluid->z;
    const double pFeed = column.P(column.FeedIndex()), tFeed = BubbleT(pkg, pFeed, z);
    hFeed = pkg.EquilibriumEnthalpy(tFeed, pFeed, z);
    ASSERT_NO_FATAL_FAILURE(column.Add(*this));
    const std::string& feedStage = column.FeedStage();
    if (c.byTemperature) {
      ASSERT_NO_FATAL_FAILURE(Set(feedStage + ".ONS", ZQ_StrSetValue("feed\"")));
    }
    const bool recycled = c.recycle != Recycle::None;
    if (recycled) {
      ASSERT_NO_FATAL_FAILURE(Model("TEEMIXER", "X1"));
      ASSERT_NO_FATAL_FAILURE(Model("TEESPLITTER", "T1"));
      for (const char* tee : {"X1", "T1"})
        ASSERT_NO_FATAL_FAILURE(Set(std::string(tee) + ".VALIDPHASES", KRValue("Liquid-Only")));
      ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Join("X1.OUT_P", feedStage + ".FON", "feed"));
      ASSERT_NO_FATAL_FAILURE(Join("R1.LIQOUT", "T1.IN_F"));
      ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_P"));
      if (c.recycle == Recycle::Joined) {
        ASSERT_NO_FATAL_FAILURE(Join("T1.OUT_LEG", "X1.IN_LEG"));
      } else {
        ASSERT_NO_FATAL_FAILURE(column_family::AddPumpCurve(*this, "PC"));
        ASSERT_NO_FATAL_FAILURE(Stub("T1.OUT_LEG"));
        ASSERT_NO_FATAL_FAILURE(Stub("X1.IN_LEG"));
      }
    } else {
      ASSERT_NO_FATAL_FAILURE(Stub("R1.LIQOUT"));
      ASSERT_NO_FATAL_FAILURE(Stub(feedStage + ".FON", "feed"));
    }
    ASSERT_NO_FATAL_FAILURE(Build());
    if (c.recycle == Recycle::Pump) {
      // The leg's stream into the mixer, its pressure the pump's curve at
      // the leg's mass flow.
      ASSERT_NO_FATAL_FAILURE(LegThroughCurves("T1", "X1", "PC", "MWL", c.fluid->names));
      ASSERT_NO_FATAL_FAILURE(Build());
    }

    const std::string feed = (recycled ? std::string("X1.IN_F.") : feedStage + ".FON.CONNECTION(\"feed\").");
    Values given = column.Given(pkg, c.feed, z);
    given.push_back({feed + "F", c.feed});
    if (c.byTemperature)
      given.insert(given.end(), {{feedStage + ".T_ONC(\"feed\")", tFeed}, {feedStage + ".P_RATON(\"feed\")", 1.0}});
    else
      given.push_back({feed + "H", hFeed});
    if (recycled) {
      // The fresh feed half a bar above the feed tray; the pump's curve
      // lifts the recycle a bar above that at its mass flow at the
      // answer (the bottoms have the feed's composition: all the
      // condenser condenses goes back down).
      given.insert(given.end(), {{feed + "P", pFeed + 0.5}, {feed + "AV", 1.0}, {"T1.SF(\"leg\")", kRecycled}});
      if (c.recycle == Recycle::Pump) {
        const double mass = kRecycled / (1.0 - kRecycled) * c.feed * pkg.MolarWeight(z).v;
        const Values curve = column_family::PumpCurveGiven("PC", {0.0, 2.0 * mass, 4.0 * mass}, {pFeed + 2.0, pFeed + 1.0, pFeed});
        given.insert(given.end(), curve.begin(), curve.end());
      }
    }
    for (size_t k = 0; k < z.size(); ++k) given.push_back({Of(feed + "Z", c.fluid->names[k]), z[k]});
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
};

// Checks of an answer: what enters leaves as the bottoms (the condenser
// refluxes all), each stage at the package's equilibrium, the energy
// balance.  Empty where all hold.
std::string Wrong(FamilyColumn& s) {
  const Case& c = s.c;
  std::string out;
  const std::string product = s.Product() + ".";
  const double b = s.Get(product + "F");
  if (!(std::fabs(b - c.feed) <= 1e-7 * c.feed)) out += " bottoms " + std::to_string(b);
  const double light = b * s.Get(Of(product + "Z", c.fluid->names[0]));
  if (!(std::fabs(light - c.feed * c.fluid->z[0]) <= 1e-7 * c.feed)) out += " light " + std::to_string(light);
  // The heat: each model's balances carry its EPS (1e-5 kmol/h) on every
  // flow, which the hand's leave out: a few 1e-6 GJ/h a stage at most.
  const double energy = b * s.Get(product + "H") - (c.feed * s.hFeed + s.Get("R1.Q") + s.Get("C1.Q"));
  const double heatTol = 1e-7 * std::fabs(s.Get("R1.Q")) + 1e-6 * static_cast<double>(s.column.stage.size() + 4);
  if (!(std::fabs(energy) <= heatTol)) out += " energy " + std::to_string(energy);
  if (c.recycle != Recycle::None) {
    const double leg = s.Get("X1.IN_LEG.F"), split = s.Get("T1.IN_F.F");
    if (!(std::fabs(leg - kRecycled * split) <= 1e-7 * split)) out += " recycle " + std::to_string(leg);
  }
  out += s.column.OffEquilibrium(s);
  return out;
}

// The family of one fluid system.
std::vector<Case> Family(const Fluid& f) {
  std::vector<Case> v;
  // The header's geometry throughout, and one scaled to the flow at the
  // largest feed, where the header's trays are too small.
  for (int trays : {3, 10, 30})
    for (double feed : {10.0, 100.0, 1000.0})
      for (bool byT : {false, true})
        for (bool scaled : {false, true})
          if (!scaled || feed >= 1000.0) v.push_back({&f, trays, feed, byT, scaled});
  return v;
}

// The same columns fed through a connection from a tee mixer with a
// recycle of the bottoms, through a pump and joined port to port: 3 and
// 10 trays, 10 to 1,000 kmol/h, the feed by its enthalpy (the mixer's
// product carries it), the header's geometry and one scaled to the flow
// at the largest feed.
std::vector<Case> RecycleFamily(const Fluid& f) {
  std::vector<Case> v;
  for (Recycle recycle : {Recycle::Pump, Recycle::Joined})
    for (int trays : {3, 10})
      for (double feed : {10.0, 100.0, 1000.0})
        for (bool scaled : {false, true})
          if (!scaled || feed >= 1000.0) v.push_back({&f, trays, feed, false, scaled, recycle});
  return v;
}

// Per fluid system, its family run by column_family::SolveEach.  The
// count that solve is held at least at what the start reaches today: all
// 24 of each.
struct FluidFamily {
  const Fluid* fluid;
  int solvedToday;
};
void SolveTheFamily(const FluidFamily& param, const std::vector<Case>& all) {
  column_family::SolveEach<FamilyColumn, Case>(param.fluid->name, param.solvedToday, all, Name, Wrong);
}
class ColumnFamily : public ::testing::TestWithParam<FluidFamily> {};
TEST_P(ColumnFamily, SolvesFromItsDefaults) { SolveTheFamily(GetParam(), Family(*GetParam().fluid)); }
class ColumnRecycleFamily : public ::testing::TestWithParam<FluidFamily> {};
TEST_P(ColumnRecycleFamily, SolvesFromItsDefaults) { SolveTheFamily(GetParam(), RecycleFamily(*GetParam().fluid)); }
// Propane and butane at 20 bar with the condenser's medium 30 K below the
// feed's bubble point, 26 K above the top's: the condenser takes a quarter
// of what the reboiler boils up, no steady state exists, and each round
// of the walk sends more reflux round than the last.  The failure says
// so, naming the flow that grew.
TEST(ColumnFamilyCondenser, TooSmallACondenserIsNamedByTheFlowThatGrowsRoundAfterRound) {
  const Case c{&kFluids[3], 3, 100.0, false, false};
  FamilyColumn s(c);
  s.column.mediumByTheFeed = true;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.message.find("the flow S1.LIQIN.F grew steadily"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("more enters the loop than leaves it"), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(Fluids, ColumnFamily,
                         ::testing::Values(FluidFamily{&kFluids[0], 24}, FluidFamily{&kFluids[1], 24},
                                           FluidFamily{&kFluids[2], 24}, FluidFamily{&kFluids[3], 24},
                                           FluidFamily{&kFluids[4], 24}),
                         [](const auto& info) { return std::string(info.param.fluid->name); });
// All 16 of each solve today.
INSTANTIATE_TEST_SUITE_P(Fluids, ColumnRecycleFamily,
                         ::testing::Values(FluidFamily{&kFluids[0], 16}, FluidFamily{&kFluids[1], 16},
                                           FluidFamily{&kFluids[2], 16}, FluidFamily{&kFluids[3], 16},
                                           FluidFamily{&kFluids[4], 16}),
                         [](const auto& info) { return std::string(info.param.fluid->name); });

}  // namespace
