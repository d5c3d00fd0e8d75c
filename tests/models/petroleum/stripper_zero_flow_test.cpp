// The side stripper with what enters it stopped: its feed on IN_SF cut
// (0 and 1e-9 kmol/h), its stripping vapour on IN_STEAM cut (without a
// reboiler), both, over n-butane with n-hexane at 3 bar, light
// hydrocarbons at 20 bar, methanol with water, ammonia and water, from
// the README's list (StripperRow: a liquid feed at its bubble point, the
// stripping vapour the feed's own fluid at its dew point 0.05 bar above
// the top, two stages over a kettle or three stripped).  Each row either
// solves from its defaults against the hand's balances, or is refused by
// name where the state cannot be: by the start before Newton's first step
// where the given values settle it (a duty with no feed, nothing entering,
// a duty past dry), else after the failed solve:
//  - the kettle's duty given with no feed: nothing enters to take it up,
//    so no steady state holds a duty but 0;
//  - nothing entering at all (feed and duty or stripping vapour cut): at
//    rest the bottom holder keeps at its LEVEL whatever it held, which no
//    steady state determines for a mixture (a pure fluid's bottom stage,
//    stripped, stands at its boiling point at its pressure, and solves;
//    over the kettle it is refused alike);
//  - a duty past the one that boils a trickle of feed dry;
//  - the feed cut while the stripping vapour goes on, the bottom stage
//    at a given LEVEL: the vapour takes up the liquid held there and no
//    liquid enters to replace it;
//  - no vapour through the trays, or less than their weeping onset,
//    beside a feed: named with the onset and what to give instead, and
//    the rows given that solve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

// A section: the feed and the stripping vapour (kmol/h) and, over a
// kettle, its duty (GJ/h).
struct Section {
  std::string name;
  Fluid f;
  bool kettle;
  double feed, steam, duty;
  // Each tray's normal vapour flow FV_IN_NORM (kmol/h), 0 the type's.
  double normal = 0.0;
};

int Stages(const Section& c) { return c.kettle ? 2 : 3; }
double SteamPressure(const Fluid& f) { return f.p + 0.05; }
double FeedEnthalpy(const Fluid& f) { return holder_fluids::TwoPhase(f, f.p, 0.0).h; }
double SteamEnthalpy(const Fluid& f) { return holder_fluids::TwoPhase(f, SteamPressure(f), 1.0).h; }

// The section as the README's list gives it (stripper_pressures_test.cpp).
Row StripperRow(const Section& c) {
  const Fluid& f = c.f;
  const int n = Stages(c);
  const std::string f1 = "IN_SF.CONNECTION(\"F1\").";
  Values fixes = holder_fluids::Stream(f1, f, c.feed, FeedEnthalpy(f));
  fixes.insert(fixes.end(), {{f1 + "T", holder_fluids::TwoPhase(f, f.p, 0.0).t},
                             {f1 + "P", f.p},
                             {f1 + "V", 0.1},
                             {f1 + "FRAC", 1.0},
                             {"STAGE(1).P", f.p}});
  for (int k = 1; k < n; ++k) fixes.push_back({"STAGE(" + std::to_string(k) + ").C0", 1e-6});
  if (c.normal > 0.0)
    for (int k = 1; k < n; ++k) fixes.push_back({"STAGE(" + std::to_string(k) + ").FV_IN_NORM", c.normal});
  Row r{.name = c.name,
        .type = "STRIPPER",
        .components = f.list(),
        .options = {{"NSTAGE", KRValue(n)}, {"REBOILERTYPE", KRValue(c.kettle ? "Kettle" : "None")}},
        .stubs = {{"IN_SF", "F1"}, {"OUT_OVERHEAD", ""}, {"OUT_B", ""}}};
  if (c.kettle) {
    fixes.insert(fixes.end(), {{"QREBR", c.duty}, {"REBOILER(1).LEVEL", 0.5}});
  } else {
    const double ps = SteamPressure(f);
    for (auto& v : holder_fluids::Stream("IN_STEAM.", f, c.steam, SteamEnthalpy(f))) fixes.push_back(v);
    fixes.insert(fixes.end(), {{"IN_STEAM.T", holder_fluids::TwoPhase(f, ps, 1.0).t},
                               {"IN_STEAM.P", ps},
                               {"IN_STEAM.V", 30.0},
                               {"IN_STEAM.FRAC", 1.0},
                               {"STAGE(3).LEVEL", 0.5}});
    r.stubs.push_back({"IN_STEAM", ""});
  }
  r.fixes = fixes;
  return r;
}

// What enters leaves, by the port's enthalpies (the components' balance
// the row checks): feed, stripping vapour and duty against the overhead
// and the bottoms.  Where nothing boils (`still`: a kettle at no duty, or
// no stripping vapour beside the feed) the bottoms are what enters, the
// overhead at most the stripping vapour, the bottoms liquid at their
// bubble point at the bottom's pressure; at rest (`rest`) nothing flows.
void ExpectTheSection(zek::Flowsheet& fs, const Section& c, bool still) {
  const Fluid& f = c.f;
  const double in = c.feed + (c.kettle ? 0.0 : c.steam);
  const double bottoms = At(fs, "OUT_B.F"), top = At(fs, "OUT_OVERHEAD.F");
  EXPECT_GE(bottoms, -1e-12 * in);
  EXPECT_GE(top, -1e-12 * in);
  const double hin = c.feed * FeedEnthalpy(f) + (c.kettle ? c.duty : c.steam * SteamEnthalpy(f));
  const double hout = bottoms * At(fs, "OUT_B.H") + top * At(fs, "OUT_OVERHEAD.H");
  EXPECT_NEAR(hout, hin, 1e-8 * (std::fabs(hin) + 1e-18)) << "out " << hout << " GJ/h";
  if (!still) return;
  EXPECT_NEAR(bottoms, in, 1e-8 * in + 1e-18);
  EXPECT_LE(top, (c.kettle ? 0.0 : c.steam) + 1e-8 * in + 1e-18);
  const std::string bottom = c.kettle ? "REBOILER(1)." : "STAGE(3).";
  const double pb = At(fs, bottom + "P");
  std::vector<double> x;
  for (const char* name : f.names) x.push_back(At(fs, Of("OUT_B.Z", name)));
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], f.z[i], 1e-7) << f.names[i];
  EXPECT_NEAR(At(fs, bottom + "T"), holder_fluids::Bubble({"bottoms", f.names, x, pb, 0.0}, pb), 1e-6)
      << "at " << pb << " bar";
}

// Nothing flows anywhere: the ports and each stage's vapour from below.
void ExpectAtRest(zek::Flowsheet& fs, const Section& c) {
  for (const char* p : {"OUT_B.F", "OUT_OVERHEAD.F"}) EXPECT_NEAR(At(fs, p), 0.0, 1e-12) << p;
  for (int k = 1; k < Stages(c); ++k) {
    const std::string v = "STAGE(" + std::to_string(k) + ").IN_VAP.F";
    EXPECT_NEAR(At(fs, v), 0.0, 1e-12) << v;
  }
  // A pure fluid at its boiling point at the bottom's pressure.
  const std::string bottom = c.kettle ? "REBOILER(1)." : "STAGE(3).";
  const double pb = At(fs, bottom + "P");
  EXPECT_NEAR(At(fs, bottom + "T"), holder_fluids::Bubble({"bottom", c.f.names, c.f.z, pb, 0.0}, pb), 1e-6);
}

// The failed solve says each of `parts` after the host's own words.  A
// refusal the given values settle (`atStart`) is the start's, before
// Newton's first step: no iteration taken, and the message says why.
enum class Refused { AfterNewton, AtStart };
void ExpectRefused(const Row& r, const std::vector<std::string>& parts, Refused when = Refused::AfterNewton) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok) << "OUT_B.F = " << At(s.fs, "OUT_B.F");
  for (const std::string& part : parts)
    EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
  if (when == Refused::AtStart) {
    EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
    EXPECT_NE(solved.message.find(zek::kRefusedAtStart), std::string::npos) << solved.message;
  }
}

const Fluid kButaneHexane{"c4_c6_3bar", {"N-BUTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0, 0.4};
std::vector<Fluid> ZeroFlowFluids() {
  return {kButaneHexane, holder_fluids::FluidNamed("c3_c4_c5_20bar"),
          holder_fluids::FluidNamed("methanol_water_1atm"), holder_fluids::FluidNamed("ammonia_30bar"),
          holder_fluids::FluidNamed("water_1atm")};
}
bool Named(const Fluid& f, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (f.name == n) return true;
  return false;
}

// ============================================================================
// Solved against the hand.
// ============================================================================

enum class Expect { Trickle, Still, Rest };
struct Solved {
  Section c;
  Expect expect;
};
void PrintTo(const Solved& s, std::ostream* os) { *os << s.c.name; }

std::vector<Solved> SolvedRows() {
  std::vector<Solved> rows;
  for (const Fluid& f : ZeroFlowFluids()) {
    // A trickle of feed and of stripping vapour through the whole section.
    rows.push_back({{"trickle_through_" + f.name, f, false, 1e-9, 1e-9, 0.0}, Expect::Trickle});
    // A trickle of feed over the kettle at no duty: the bottoms are the
    // feed (the start takes the reboiler's boil-up of nothing as what
    // rises, where it used to leave the stages' vapour at the type's 10
    // kmol/h and Newton's method did not come back).
    if (Named(f, {"c4_c6_3bar", "ammonia_30bar", "water_1atm"}))
      rows.push_back({{"kettle_no_duty_feed_1em9_" + f.name, f, true, 1e-9, 0.0, 0.0}, Expect::Still});
  }
  // The feed of 100 kmol/h over the kettle at no duty: with no vapour
  // through it the tray weeps part of its liquid (36 kmol/h under n-butane
  // with n-hexane), the rest going over the weir.  Started with none
  // weeping, that row took 37 iterations.
  for (const Fluid& f : {holder_fluids::FluidNamed("ammonia_30bar"), kButaneHexane,
                         holder_fluids::FluidNamed("methanol_water_1atm")})
    rows.push_back({{"kettle_no_duty_feed_100_" + f.name, f, true, 100.0, 0.0, 0.0}, Expect::Still});
  // Water's and ammonia's stripping vapour cut to nothing, or ammonia's to
  // a trickle under the trays' onset: the feed leaves as bottoms, the
  // trays weeping part of it.
  for (const char* name : {"water_1atm", "ammonia_30bar"})
    rows.push_back({{std::string("steam_at_0_") + name, holder_fluids::FluidNamed(name), false, 100.0, 0.0, 0.0},
                    Expect::Still});
  rows.push_back({{"steam_at_1em9_ammonia_30bar", holder_fluids::FluidNamed("ammonia_30bar"), false, 100.0, 1e-9,
                   0.0},
                  Expect::Still});
  // Water over the kettle at no duty: its feed leaves as bottoms.
  rows.push_back({{"kettle_no_duty_feed_100_water_1atm", holder_fluids::FluidNamed("water_1atm"), true, 100.0, 0.0,
                   0.0},
                  Expect::Still});
  // Nothing entering one component: it stands at its boiling point.
  for (const char* name : {"ammonia_30bar", "water_1atm"})
    rows.push_back({{std::string("nothing_enters_") + name, holder_fluids::FluidNamed(name), false, 0.0, 0.0, 0.0},
                    Expect::Rest});
  // What the refusals below ask for instead.  A trickle of stripping
  // vapour under trays given their normal vapour flow (20 kmol/h, the
  // onset 2 kmol/h): the feed leaves as bottoms.
  for (const Fluid& f : ZeroFlowFluids()) {
    rows.push_back({{"steam_at_1em9_normal_20_" + f.name, f, false, 100.0, 1e-9, 0.0, 20.0}, Expect::Still});
    // A stripping vapour past the type's onset of 1e-6 kmol/h, and a
    // kettle's duty that boils past it.
    rows.push_back({{"steam_at_1em4_" + f.name, f, false, 100.0, 1e-4, 0.0}, Expect::Trickle});
    rows.push_back({{"kettle_duty_1em4_feed_100_" + f.name, f, true, 100.0, 0.0, 1e-4}, Expect::Trickle});
  }
  return rows;
}

class StripperStopped : public ::testing::TestWithParam<Solved> {};
TEST_P(StripperStopped, SolvesFromTheListAgainstTheHand) {
  const Solved& s = GetParam();
  Row r = StripperRow(s.c);
  r.answer = [s](zek::Flowsheet& fs) {
    if (s.expect == Expect::Rest)
      ExpectAtRest(fs, s.c);
    else
      ExpectTheSection(fs, s.c, s.expect == Expect::Still);
  };
  holder_fluids::ExpectSolvesFromItsDefaults(r);
}
INSTANTIATE_TEST_SUITE_P(Rows, StripperStopped, ::testing::ValuesIn(SolvedRows()),
                         [](const ::testing::TestParamInfo<Solved>& i) { return i.param.c.name; });

// ============================================================================
// Refused by name.
// ============================================================================

// The kettle's duty, either sign, given with the feed cut: named with the
// duty, and what to give instead.
TEST(StripperStoppedRefused, DutyWithNoFeed) {
  for (const Fluid& f : ZeroFlowFluids())
    for (double q : {0.1, -0.1}) {
      SCOPED_TRACE(f.name + " at " + std::to_string(q) + " GJ/h");
      ExpectRefused(StripperRow({"duty", f, true, 0.0, 0.0, q}),
                    {"the start found no steady state to meet", "M: the reboiler's duty QREBR = " + zek::ShownNumber(q) +
                                                                    " GJ/h is given with no feed",
                     "give a feed, or QREBR 0"},
                    Refused::AtStart);
    }
}

// Nothing entering: over the kettle at no duty, and a mixture stripped
// with the stripping vapour cut as well.  (One component stripped stands
// at its boiling point: the table above.)
TEST(StripperStoppedRefused, NothingEntersAMixture) {
  for (const Fluid& f : ZeroFlowFluids()) {
    SCOPED_TRACE(f.name);
    ExpectRefused(StripperRow({"kettle", f, true, 0.0, 0.0, 0.0}),
                  {"M: nothing enters the section, the feeds on IN_SF at 0 kmol/h and the reboiler's duty QREBR 0",
                   "the reboiler REBOILER(1) holds at its LEVEL whatever it held",
                   "solve the section fed, then cut its feed in a run"},
                  Refused::AtStart);
    if (f.pure()) continue;
    ExpectRefused(StripperRow({"stripped", f, false, 0.0, 0.0, 0.0}),
                  {"M: nothing enters the section, the feeds on IN_SF at 0 kmol/h and the stripping vapour "
                   "IN_STEAM.F = 0 kmol/h",
                   "the bottom stage STAGE(3) holds at its LEVEL whatever it held"},
                  Refused::AtStart);
  }
}

// A trickle of feed under a duty: past the one that boils it dry.
TEST(StripperStoppedRefused, DutyPastATrickleOfFeed) {
  for (const Fluid& f : ZeroFlowFluids()) {
    SCOPED_TRACE(f.name);
    ExpectRefused(StripperRow({"duty", f, true, 1e-9, 0.0, 0.1}),
                  {"M: the reboiler boils the bottoms dry: its duty QREBR = 0.1 GJ/h passes the ",
                   "the whole feed of 1e-09 kmol/h"},
                  Refused::AtStart);
  }
}

// The feed cut while the stripping vapour goes on at 20 kmol/h: the
// vapour, at its dew point at its own pressure, enters the bottom stage
// below it superheated and takes up the liquid held at its LEVEL, and no
// liquid enters to replace it.
TEST(StripperStoppedRefused, StrippedWithTheFeedCut) {
  for (const Fluid& f : ZeroFlowFluids()) {
    SCOPED_TRACE(f.name);
    ExpectRefused(StripperRow({"feed_at_0_stripped", f, false, 0.0, 20.0, 0.0}),
                  {"M: the feeds on IN_SF at 0 kmol/h while the stripping vapour IN_STEAM.F = 20 kmol/h goes on",
                   "the bottom stage STAGE(3) held at its LEVEL, so no steady state holds that LEVEL",
                   "give a feed, or cut the stripping vapour with it, or cut the feed in a run"});
  }
}

// No vapour rises through the trays (the stripping vapour cut beside the
// feed, a kettle at no duty), or less than their weeping onset
// COF_WEEP_PT (FV_IN_NORM + EPS), 1e-6 kmol/h at the type's FV_IN_NORM of
// 0 (the type's COF_WEEP_PT of 0.1 and EPS of 1e-5): each tray's weeping
// ratio RATIO_FV_INX is the vapour over that onset, and the vapour, a
// difference of the section's flows of 100 kmol/h, carries their rounding
// into it 1e8 times over, so that Newton's step test on it is not met
// though the residuals are (the weeping flow's slope by the vapour,
// COF_WEEP_RATE RHOML LEVEL over the onset, some 26 to 50 kmol/h over
// 1e-6, takes the vapour's rounding of 1e-14 to 1e-13 kmol/h into the
// weir's and the weeping's split at 1e-8 to 1e-7 of its value); with no
// vapour at all the orifice's drop stands at its clip at 0 besides, the
// pressure below tied to the rest only through the vapour C0 (F + EPS) F
// = P_DIFFVP RHOVIN passes: every drop at or below 0 passes none, so
// each stage's pressure below the top may stand anywhere between the
// top's and the top's plus the liquid's heads, a range of steady states
// rather than one (a trickle of feed over the kettle at no duty ends
// singular there; water and ammonia land on the drop 0 exactly).  Where such a row fails, its message says so after the
// host's, and what to give (the rows above solve given it).  Those that
// solve (water's and ammonia's stripping vapour cut, ammonia's a trickle,
// a trickle of feed over the kettle under n-butane with n-hexane, ammonia
// and water, its feed of 100 kmol/h under all but light hydrocarbons at
// 20 bar) are in the table above.
struct Unresolved {
  Section c;
  bool none;  // no vapour at all, else a trickle under the onset
};
void PrintTo(const Unresolved& u, std::ostream* os) { *os << u.c.name; }
std::vector<Unresolved> UnresolvedRows() {
  std::vector<Unresolved> rows;
  for (const Fluid& f : ZeroFlowFluids()) {
    if (!Named(f, {"water_1atm", "ammonia_30bar"}))
      rows.push_back({{"steam_at_0_" + f.name, f, false, 100.0, 0.0, 0.0}, true});
    if (f.name != "ammonia_30bar")
      rows.push_back({{"steam_at_1em9_" + f.name, f, false, 100.0, 1e-9, 0.0}, false});
    if (f.name == "c3_c4_c5_20bar")
      rows.push_back({{"kettle_no_duty_feed_100_" + f.name, f, true, 100.0, 0.0, 0.0}, true});
    if (Named(f, {"c3_c4_c5_20bar", "methanol_water_1atm"}))
      rows.push_back({{"kettle_no_duty_feed_1em9_" + f.name, f, true, 1e-9, 0.0, 0.0}, true});
  }
  return rows;
}
class StripperUnderTheOnset : public ::testing::TestWithParam<Unresolved> {};
TEST_P(StripperUnderTheOnset, IsRefusedByName) {
  const Unresolved& u = GetParam();
  const Section& c = u.c;
  const double total = c.feed + (c.kettle ? 0.0 : c.steam), onset = 0.1 * (0.0 + 1e-5);
  const std::string flows = zek::ShownNumber(total) + " kmol/h " + zek::ShownNumber(total / onset) + " times over";
  const std::string rising = c.kettle ? "the reboiler's duty QREBR 0"
                                      : "the stripping vapour IN_STEAM.F = " + zek::ShownNumber(c.steam) + " kmol/h";
  const std::string weeping = "weeping ratio RATIO_FV_INX, the vapour through it over its weeping onset COF_WEEP_PT "
                              "(FV_IN_NORM + EPS) = 1e-06 kmol/h on STAGE(1), carries the rounding of the section's "
                              "flows of " + flows;
  if (u.none)
    ExpectRefused(StripperRow(c), {"the start found no steady state to meet",
                                   "M: no vapour rises through the trays, " + rising,
                                   "its drop P_DIFFVP at 0", weeping,
                                   c.kettle ? "give a duty QREBR that boils past the onset"
                                            : "give a stripping vapour past the onset"});
  else
    ExpectRefused(StripperRow(c), {"the start found no steady state to meet",
                                   "M: the vapour that rises through the trays, " + rising +
                                       ", is no more than their weeping onset",
                                   weeping, "give the trays' normal vapour flow FV_IN_NORM, or a stripping vapour "
                                            "past the onset"});
}
INSTANTIATE_TEST_SUITE_P(Rows, StripperUnderTheOnset, ::testing::ValuesIn(UnresolvedRows()),
                         [](const ::testing::TestParamInfo<Unresolved>& i) { return i.param.c.name; });

}  // namespace
