// Stirred tanks asked for what their volume cannot hold
// (tests/models/regimes.h): refused where the liquid passes the
// vessel's volume (past its overflow's band for liquid contents), or fills
// it below its bubble point while vapour still leaves.  A vessel full to
// its top that lets no vapour go, or boils at its bubble point, and one
// that overflows within its band, are no fault; each neighbour solves and
// is checked by hand.  A tank of liquid alone heated past its bubble point
// is refused, naming it.  Runs of a liquid tank cross its overflow's onset
// filling and draining, and follow its feed cut and restored and its
// shut-in and reopening; values changed during its run, between calls or
// by the schedule, are refused by path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/support/model_sheet.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/regimes.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/feed_cuts.h"
#include "tests/support/raoult_split.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using regimes::Regime;

using input_list::Of;
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// Benzene and toluene 40/60, 10 kmol/h on the feed f1.
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.4, 0.6};
constexpr double kF = 10.0;
constexpr double kP = 1.01325;
const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";
Values Feed(double h, double p) {
  return {{kFeed + "F", kF}, {kFeed + "H", h}, {kFeed + "P", p}, {Of(kFeed + "Z", "BENZENE"), kZ[0]},
          {Of(kFeed + "Z", "TOLUENE"), kZ[1]}};
}
// A vertical vessel of DIAM 1 m and L 2 m with 2:1 elliptical heads: its
// volume, and its top at L and both heads' D/4.
const Values kGeometry = {{"L", 2.0}, {"DIAM", 1.0}};
constexpr double kVolume = M_PI / 4 * 2.0 + 2 * M_PI / 24;
constexpr double kTop = 2.5;

Row Tank(std::string name, const char* type, const char* phases, Values fixes) {
  return {.name = std::move(name),
          .type = type,
          .components = "BENZENE\"TOLUENE\"",
          .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}},
          .stubs = {{"IN_F", "f1"}},
          .fixes = std::move(fixes)};
}

// --- REACTORBASE: the contents' properties and split the user's. ---
// Two phases: LEVEL, LF and the vapour's flow FV_OUTR given.
Row BasicTwoPhase(std::string name, double level, double lf, double vapour) {
  Row r = Tank("REACTORBASE_" + std::move(name), "REACTORBASE", "Vapor-Liquid",
               Join({Feed(-0.2, 3.0), kGeometry,
                     {{"T", 50.0}, {"F_OUT", kF}, {"LEVEL", level}, {"LF", lf}, {"RHOL", 9.0}, {"RHOV", 0.1},
                      {"HL", -0.25}, {"HV", -0.1}, {"MWL", 85.0}, {"V_TANK", kVolume}, {"FV_OUTR", vapour},
                      {"P", 2.0}}}));
  r.balanced = false;  // its outlet is members, not a port
  return r;
}
// Liquid only: the outflow FOUT given with LEVEL, or in its place the
// product F_OUT, the overflow taking the rest.
Row BasicLiquid(std::string name, Values given) {
  Row r = Tank("REACTORBASE_" + std::move(name), "REACTORBASE", "Liquid-Only",
               Join({Feed(-0.2, 3.0), kGeometry, {{"RHOL", 12.0}, {"HL", -0.25}, {"T", 50.0}, {"P", 2.0}}, given}));
  r.balanced = false;
  return r;
}

// --- REACTORBASE2: boiling contents at 1 atm, the stream FOUT, ZOUT
// that feeds them at the feed's. ---
Values Contents() {
  return {{"FOUT", kF}, {Of("ZOUT", "BENZENE"), kZ[0]}, {Of("ZOUT", "TOLUENE"), kZ[1]}, {"P", kP}};
}
// The molar enthalpy of kZ at T split by Raoult's law at kP.
double SplitEnthalpy(double t) {
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, kZ, t, kP);
  return s.vf * Package().VapourEnthalpy(t, s.y).v + (1.0 - s.vf) * Package().LiquidEnthalpy(t, s.x).v;
}
// The feed at 100 °C and 1.5 bar heated by 0.05 GJ/h at its level: the
// contents stand where its enthalpy with the duty splits by Raoult's law
// at 1 atm, the vapour leaving at Raoult's share.
Row Boiling(std::string name, double level) {
  const double h = Package().EquilibriumEnthalpy(100.0, 1.5, kZ);
  Row r = Tank("REACTORBASE2_" + std::move(name), "REACTORBASE2", "Vapor-Liquid",
               Join({Feed(h, 1.5), Contents(), kGeometry, {{"QR", 0.05}, {"LEVEL", level}}}));
  r.answer = [h](zek::Flowsheet& fs) {
    double lo = model_sheet::BubblePoint(kNames, kZ, kP), hi = model_sheet::DewPoint(kNames, kZ, kP);
    for (int k = 0; k < 200; ++k) (SplitEnthalpy(0.5 * (lo + hi)) < h + 0.05 / kF ? lo : hi) = 0.5 * (lo + hi);
    const double t = 0.5 * (lo + hi);
    EXPECT_NEAR(At(fs, "T"), t, 1e-6);
    EXPECT_NEAR(At(fs, "FV_OUT"), kF * model_sheet::RaoultSplit(kNames, kZ, t, kP).vf, 1e-7);
  };
  return r;
}

std::vector<Regime> Cases() {
  std::vector<Regime> cases;
  // Full to its top, the user's split all liquid: vapour leaving it is
  // refused; none leaving it, all the feed leaves as liquid.
  cases.push_back({BasicTwoPhase("full_vapour_leaving", kTop, 1.0, 1.0),
                   {"M: the liquid fills the vessel, VL = 1.8326 m3 of V = 1.8326 m3, yet 1 kmol/h of vapour",
                    "give a lower LEVEL or a larger vessel (its L and DIAM)"}});
  Row full = BasicTwoPhase("full_no_vapour", kTop, 1.0, 0.0);
  full.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "VL"), kVolume, 1e-9);
    EXPECT_NEAR(At(fs, "M"), 9.0 * kVolume, 1e-8);
    EXPECT_NEAR(At(fs, "FL_OUT"), kF, 1e-9);
  };
  cases.push_back({full, {}});
  // A level given past the top has no answer: refused before the solve,
  // two phases or liquid (whose overflow at F_MAX would leave the
  // outflow FOUT at -999990 kmol/h).
  cases.push_back({BasicTwoPhase("level_above_the_top", 3.0, 0.9, 1.0), {"M: LEVEL = 3 m stands above the top of the vessel, 2.5 m", "give LEVEL at most 2.5 m, or a taller vessel"}});
  cases.push_back({BasicLiquid("liquid_level_above_the_top", {{"F_OUT", kF}, {"LEVEL", 3.0}}), {"M: LEVEL = 3 m stands above the top of the vessel, 2.5 m", "give LEVEL at most 2.5 m, or a taller vessel"}});
  // 8 of the 10 kmol/h leaving by the outflow, the level free: the vessel
  // overflows the other 2, its liquid a hair past V, within the band.
  Row overflowing = BasicLiquid("liquid_overflowing", {{"F_OUT", 8.0}, {"FOUT", 8.0}});
  overflowing.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "FL_OVERFLOW"), kF - 8.0, 1e-8);
    EXPECT_GT(At(fs, "VL"), kVolume);
    EXPECT_LT(At(fs, "VL"), 1.005 * kVolume);
  };
  cases.push_back({overflowing, {}});

  // Fed liquid at 40 °C, a vapour flow FV_OUTR of 1 kmol/h asked for and
  // the level free: the liquid fills the vessel below its bubble point,
  // and today's equations let the kmol/h go as vapour of the flash's
  // incipient composition, cooling the contents to 16 °C.
  Row subcooled = Tank("REACTORBASE2_subcooled_vapour_leaving", "REACTORBASE2", "Vapor-Liquid",
                       Join({Feed(Package().LiquidEnthalpy(40.0, kZ).v, 1.5), Contents(), kGeometry,
                             {{"QR", 0.0}, {"FV_OUTR", 1.0}}}));
  subcooled.starts = {{"LEVEL", 1.0}};
  cases.push_back({subcooled,
                   {"M: the liquid fills the vessel below its bubble point (VFW = -", "), VL = 1.8326 m3 of V = "
                    "1.8326 m3, yet 1 kmol/h of vapour leaves it", "give a lower LEVEL or a larger vessel"}});
  // Liquid alone at 1 atm, fed liquid at 40 C and heated: by 0.05 GJ/h its
  // contents stand at the feed's enthalpy with the duty's 0.005 GJ/kmol,
  // near 73 C and below their bubble point there (near 96 C), by hand;
  // by 0.2 GJ/h the same balance puts that liquid near 170 C, past it,
  // where it would boil: refused, naming its bubble point.
  auto liquidAlone = [](const char* name, double duty) {
    return Tank(std::string("REACTORBASE2_liquid_alone_") + name, "REACTORBASE2", "Liquid-Only",
                Join({Feed(Package().LiquidEnthalpy(40.0, kZ).v, 1.5), Contents(), kGeometry,
                      {{"QR", duty}, {"LEVEL", 1.0}}}));
  };
  Row warmed = liquidAlone("below_its_bubble_point", 0.05);
  warmed.answer = [](zek::Flowsheet& fs) {
    const double h = Package().LiquidEnthalpy(40.0, kZ).v + 0.05 / kF;
    double lo = 40.0, hi = 200.0;
    for (int k = 0; k < 200; ++k) (Package().LiquidEnthalpy(0.5 * (lo + hi), kZ).v < h ? lo : hi) = 0.5 * (lo + hi);
    EXPECT_NEAR(At(fs, "T"), 0.5 * (lo + hi), 1e-6);
    EXPECT_NEAR(At(fs, "TBUB"), model_sheet::BubblePoint(kNames, kZ, kP), 1e-6);
    EXPECT_LT(At(fs, "T"), At(fs, "TBUB"));
  };
  cases.push_back({warmed, {}});
  cases.push_back({liquidAlone("past_its_bubble_point", 0.2),
                   {"M: the liquid-only contents at T = ",
                    "stand above their bubble point at the vessel's P = 1.01325 bar, TBUB = ",
                    "contents that may boil, VALIDPHASES \"Vapor-Liquid\", or a smaller duty"}});
  // Boiling at a level of 1 m, and at its top: full, at its bubble point,
  // the vapour it lets go the equilibrium's.
  cases.push_back({Boiling("boiling_level_1_m", 1.0), {}});
  cases.push_back({Boiling("boiling_full_to_the_top", kTop), {}});
  cases.push_back({Boiling("boiling_level_above_the_top", 3.0), {"M: LEVEL = 3 m stands above the top of the vessel, 2.5 m", "give LEVEL at most 2.5 m, or a taller vessel"}});
  return cases;
}

// Runs of the liquid tank across its overflow's onset, on IDA's own
// steps at relTol 1e-4, 1e-6 and 1e-8 (absTol a hundredth of it), each
// output time's state checked as the run goes.  The overflow
// rises from nothing at V to F_MAX over 0.1 % of V: flat below the onset,
// steep above it.
//
// Filling: fed 10 kmol/h, 8 leaving by the outflow, from 20 of the 22
// kmol it holds full (about an hour to fill); overflowing, the liquid
// stands a hair past V within the band, no fault, and by 4 h the overflow
// takes the other 2 kmol/h.
class OverfilledRun : public ::testing::TestWithParam<double> {};
zek::IntegrationOptions AtTolerance(double relTol) {
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  return o;
}

// The tank's holdup given as a run's initial one: `m0` kmol, 40 % benzene,
// with its energy.
void GiveInitialHoldup(input_list::Sheet& s, double m0) {
  const Values initial = {{Of("MC", "BENZENE"), 0.4 * m0}, {Of("MC", "TOLUENE"), 0.6 * m0}, {"E", -0.25 * m0}};
  for (const auto& [path, v] : initial) {
    ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
  }
}

TEST_P(OverfilledRun, ALiquidTankFillsAndOverflowsWithinItsBand) {
  Row r = BasicLiquid("liquid_filling", {{"F_OUT", 8.0}, {"FOUT", 8.0}});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const double m0 = 20.0;
  ASSERT_NO_FATAL_FAILURE(GiveInitialHoldup(s, m0));
  zek::Integrator run(s.fs, AtTolerance(GetParam()));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (double t = 0.5; t <= 4.0; t += 0.5) ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "FL_OVERFLOW"), kF - 8.0, 1e-4);
  EXPECT_GT(At(s.fs, "VL"), kVolume);
  EXPECT_LT(At(s.fs, "VL"), 1.005 * kVolume);
}

// Draining: the same tank overflowing at steady state (its level free),
// its feed stepped at 0.5 h from 10 to 7 kmol/h below the outflow's 8,
// until it is empty.
// The liquid leaves the band through the onset within a few 1e-5 h, and
// from there the overflow is nothing and the holdup falls by the 1 kmol/h
// the outflow takes beyond the feed.  KLU refactored each matrix there on
// the pivots it chose in the band, one of them the overflow's slope
// against the liquid's volume, exactly 0 below the onset: each
// refactorisation failed, and IDA cut its step down to its smallest.
TEST_P(OverfilledRun, AnOverflowingLiquidTankDrainsThroughTheOnset) {
  Row r = BasicLiquid("liquid_draining", {{"F_OUT", 8.0}, {"FOUT", 8.0}});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::IntegrationOptions o = AtTolerance(GetParam());
  o.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "FL_OVERFLOW"), kF - 8.0, 1e-6);
  ASSERT_TRUE(s.fs.SetValue("M." + kFeed + "F", KRValue(7.0))) << s.fs.Error();
  for (double t = 0.75; t <= 2.0; t += 0.25) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    EXPECT_EQ(At(s.fs, "FL_OVERFLOW"), 0.0) << t;
    // From the onset (within 1e-4 h of the step) at 1 kmol/h.
    EXPECT_NEAR(At(s.fs, "M"), 12.0 * kVolume - (t - 0.5), 1e-4) << t;
    EXPECT_LT(At(s.fs, "VL"), kVolume) << t;
  }
  // On to empty, at the hand's time 0.5 + 12 kVolume h: the run stops
  // there, naming the tank as run dry and the given outflow that drained
  // it.
  const double empty = 0.5 + 12.0 * kVolume;
  EXPECT_FALSE(run.IntegrateTo(2.0 * empty));
  const std::string& m = run.Report().message;
  EXPECT_NEAR(run.Report().time, empty, 1e-3 * empty) << m;
  EXPECT_NE(m.find("M ran dry"), std::string::npos) << m;
  EXPECT_NE(m.find("M.FOUT = 8"), std::string::npos) << m;
  EXPECT_NE(m.find("give a smaller one"), std::string::npos) << m;
  // Empty to the run's tolerance: what is left, on either side of 0, is
  // within what the error test tells apart from it: a few of its absolute
  // tolerances.
  EXPECT_LT(std::fabs(At(s.fs, "M")), 10 * GetParam() / 100);
  // It stops at its last holdup, never below 0, and names none below.
  EXPECT_GE(At(s.fs, "M"), 0.0) << m;
  EXPECT_EQ(m.find("M.M = -"), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, OverfilledRun, ::testing::Values(1e-4, 1e-6, 1e-8), [](const auto& info) {
  return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(info.param))));
});

// The liquid tank's fill path, from 20 kmol at 10 kmol/h in and 8 out:
// the holdup on the hand's line M = M0 + (10 - 8) t until it reaches the
// 12 kmol/m3 its volume V holds, at (12 V - 20) / 2 h, with no overflow
// before; past it the overflow takes the net 2 kmol/h and the liquid's
// volume stays within the overflow's band above V.  With nothing out
// (F_OUT and FOUT 0) the same at M0 + 10 t, full at (12 V - 20) / 10 h.
// At each tolerance, to ten of its relative tolerances of the full tank.
struct FillCase {
  double out, relTol;
};
class OverfilledFill : public ::testing::TestWithParam<FillCase> {};
TEST_P(OverfilledFill, FillsOnTheHandsLineAndOverflowsWithinTheBand) {
  const FillCase c = GetParam();
  Row r = BasicLiquid("liquid_filling", {{"F_OUT", c.out}, {"FOUT", c.out}});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const double m0 = 20.0, full = 12.0 * kVolume, net = kF - c.out, t1 = (full - m0) / net;
  ASSERT_NO_FATAL_FAILURE(GiveInitialHoldup(s, m0));
  zek::Integrator run(s.fs, AtTolerance(c.relTol));
  for (const char* path : {"M.M", "M.FL_OVERFLOW", "M.VL"}) ASSERT_TRUE(run.Record(path)) << path;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (int k = 1; k <= 20; ++k) ASSERT_TRUE(run.IntegrateTo(0.2 * k * t1)) << run.Report().Summary();
  const auto& t = run.Times();
  int before = 0, after = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    if (t[k] < 0.999 * t1) {
      ++before;
      EXPECT_NEAR(run.Series(0)[k], m0 + net * t[k], 10 * c.relTol * full);
      EXPECT_EQ(run.Series(1)[k], 0.0);
    } else if (t[k] > 1.2 * t1) {
      ++after;
      EXPECT_GE(run.Series(2)[k], kVolume * (1 - 1e-9));
      EXPECT_LE(run.Series(2)[k], 1.001 * kVolume);
    }
  }
  EXPECT_GT(before, 3);
  EXPECT_GT(after, 3);
  EXPECT_NEAR(At(s.fs, "FL_OVERFLOW"), net, 10 * c.relTol * kF);
  RecordProperty("steps", run.Report().steps);
}
INSTANTIATE_TEST_SUITE_P(Outflows, OverfilledFill,
                         ::testing::Values(FillCase{8.0, 1e-4}, FillCase{8.0, 1e-6}, FillCase{8.0, 1e-8},
                                           FillCase{0.0, 1e-4}, FillCase{0.0, 1e-6}, FillCase{0.0, 1e-8}),
                         [](const auto& i) {
                           return std::string(i.param.out > 0 ? "out_8" : "out_0") + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
                         });

// The feed cut and restored while the tank fills: from 20 kmol at 10
// kmol/h in and 8 out, the feed cut to `cut` (0, or a 1e-9 trickle) at
// 0.5 h and restored at 1.5 h, at once or by ramps over 0.1 h.  The
// holdup follows the hand's integral of the feed less the 8 kmol/h that
// leave, falling by 8 kmol/h while cut (the tank stays below its
// overflow's onset at 22 kmol throughout), and its composition stays the
// feed's.  Shut in, its outflows are cut and restored with the feed:
// while shut in it holds its moles, tied, and its energy (no duty), and
// reopened it fills on.  Its energy E = M h follows the hand's balance of
// the feed's enthalpy (-0.2 GJ/kmol) into contents at -0.25 GJ/kmol,
// M h' = f (hf - h) (feed_cuts::MixedEnthalpy), either way: shut in,
// it stays.
using feed_cuts::CutFlow;
using feed_cuts::FeedCut;
void RunCut(const FeedCut& c, bool shutIn) {
  Row r = BasicLiquid("liquid_filling", {{"F_OUT", 8.0}, {"FOUT", 8.0}});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const double m0 = 20.0;
  ASSERT_NO_FATAL_FAILURE(GiveInitialHoldup(s, m0));
  zek::Integrator run(s.fs, AtTolerance(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const CutFlow fed{kF, c, 0.5, 1.5};
  ASSERT_NO_FATAL_FAILURE(fed.Schedule(run, "M." + kFeed + "F"));
  const CutFlow out{8.0, shutIn ? c : FeedCut{8.0, c.ramp, c.relTol}, 0.5, 1.5};
  // The contents' outflow FOUT (the component balances') and the product
  // F_OUT (the energy balance's) alike.
  if (shutIn) {
    for (const char* path : {"M.FOUT", "M.F_OUT"}) ASSERT_NO_FATAL_FAILURE(out.Schedule(run, path));
  }
  // Shut in, it reaches its onset again at 2 h: run to 1.7 h.
  std::vector<double> times;
  for (int k = 1; k <= (shutIn ? 17 : 20); ++k) times.push_back(0.1 * k);
  auto holdup = [&](double t) { return m0 + fed.Integral(t) - out.Integral(t); };
  const std::vector<double> h = feed_cuts::MixedEnthalpy(fed, -0.2, 0.0, holdup, -0.25, times);
  for (size_t k = 0; k < times.size(); ++k) {
    const double t = times[k], m = holdup(t);
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    EXPECT_NEAR(At(s.fs, "M"), m, 10 * c.relTol * m0) << t;
    EXPECT_NEAR(At(s.fs, Of("MC", "BENZENE")), kZ[0] * m, 10 * c.relTol * m0) << t;
    EXPECT_NEAR(At(s.fs, "E"), m * h[k], 10 * c.relTol * 0.25 * m0) << t;
    EXPECT_EQ(At(s.fs, "FL_OVERFLOW"), 0.0) << t;
  }
}
class OverfilledRunFeedCut : public ::testing::TestWithParam<FeedCut> {};
TEST_P(OverfilledRunFeedCut, TheHoldupFollowsTheIntegralOfTheFeed) { RunCut(GetParam(), false); }
class OverfilledRunShutIn : public ::testing::TestWithParam<FeedCut> {};
TEST_P(OverfilledRunShutIn, HoldsItsMolesAndEnergyAndFillsOnReopened) { RunCut(GetParam(), true); }
INSTANTIATE_TEST_SUITE_P(Cuts, OverfilledRunShutIn, ::testing::ValuesIn(feed_cuts::FeedCuts()), feed_cuts::Name);
INSTANTIATE_TEST_SUITE_P(Cuts, OverfilledRunFeedCut, ::testing::ValuesIn(feed_cuts::FeedCuts()), feed_cuts::Name);

// A given value changed between two output times of the overflowing
// tank's run (and then by a step of the schedule), one row per bad kind, is
// refused by its path before any step: fed a negative or an undefined flow, its contents at 0 K, a
// vessel of no length or diameter, a negative outflow.
using changed_value::Change;
// The overflowing tank started at its steady state and run to 0.5 h.
struct OverflowingRun {
  Row r = BasicLiquid("liquid_overflowing", {{"F_OUT", 8.0}, {"FOUT", 8.0}});
  input_list::Sheet s{r};
  zek::IntegrationOptions o = [] {
    zek::IntegrationOptions o = AtTolerance(1e-6);
    o.start = zek::IntegrationOptions::Start::Steady;
    return o;
  }();
  zek::Integrator run{s.fs, o};
  void toHalfAnHour() {
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  }
};
// One value of each bad kind.
std::vector<Change> BadKinds() {
  return {Change{"negative_feed", kFeed + "F", -100.0}, Change{"undefined_feed", kFeed + "F", NAN},
          Change{"contents_at_0_K", "T", -273.15},       Change{"no_length", "L", 0.0},
          Change{"no_diameter", "DIAM", 0.0},             Change{"negative_outflow", "FOUT", -1.0}};
}
class OverfilledRunChange : public ::testing::TestWithParam<Change> {};
TEST_P(OverfilledRunChange, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  OverflowingRun t;
  ASSERT_NO_FATAL_FAILURE(t.toHalfAnHour());
  input_list::Sheet& s = t.s;
  zek::Integrator& run = t.run;
  const zek::IntegrationOptions& o = t.o;
  const double m = At(s.fs, "M");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(s.fs, run, o, "M." + c.path, c.value, 1.0, c.unread,
                                                                    [&] { EXPECT_EQ(At(s.fs, "M"), m); }));
}
INSTANTIATE_TEST_SUITE_P(Kinds, OverfilledRunChange,
                         ::testing::ValuesIn(BadKinds()),
                         changed_value::NameOf);

// The same kinds given by the schedule: a step at 0.75 h, or a ramp from
// 0.75 h to 1 h ending at the bad value, from the run at 0.5 h.  The run
// goes on to 0.75 h and stops there, refused by path before any step from
// the value (a ramp's end is checked where the ramp begins).
struct ScheduledChange {
  Change change;
  bool ramp;
};
void PrintTo(const ScheduledChange& c, std::ostream* os) {
  *os << c.change.name << (c.ramp ? " by a ramp" : " by a step");
}
class OverfilledRunScheduledChange : public ::testing::TestWithParam<ScheduledChange> {};
TEST_P(OverfilledRunScheduledChange, IsCheckedByPathWhereItIsTaken) {
  const ScheduledChange& c = GetParam();
  OverflowingRun t;
  ASSERT_NO_FATAL_FAILURE(t.toHalfAnHour());
  input_list::Sheet& s = t.s;
  zek::Integrator& run = t.run;
  const std::string full = "M." + c.change.path;
  const double before = At(s.fs, c.change.path), m = At(s.fs, "M");
  ASSERT_TRUE(c.ramp ? run.Ramp(full, 0.75, 1.0, c.change.value) : run.Schedule(full, 0.75, c.change.value))
      << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(1.5));
  const std::string& said = run.Report().message;
  EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
  const char* why =
      c.ramp ? "the values the ramps under way end at" : "changed since the last output time or by the schedule";
  EXPECT_NE(said.find(why), std::string::npos) << said;
  EXPECT_DOUBLE_EQ(run.Time(), 0.75) << said;
  // Overflowing at its steady state, the tank holds what it held: no step
  // was taken from the bad value.
  EXPECT_NEAR(At(s.fs, "M"), m, 1e-6 * m) << said;
  if (c.ramp) {
    EXPECT_EQ(At(s.fs, c.change.path), before) << said;
  }
}
std::vector<ScheduledChange> ScheduledChanges() {
  std::vector<ScheduledChange> v;
  for (const Change& c : BadKinds())
    for (const bool ramp : {false, true}) v.push_back({c, ramp});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Kinds, OverfilledRunScheduledChange, ::testing::ValuesIn(ScheduledChanges()),
                         [](const ::testing::TestParamInfo<ScheduledChange>& i) {
                           return std::string(i.param.change.name) + (i.param.ramp ? "_ramped" : "_stepped");
                         });

class Overfilled : public ::testing::TestWithParam<Regime> {};
TEST_P(Overfilled, RefusedOrSolvedByHand) { regimes::ExpectSolvedOrRefused(GetParam()); }
TEST_P(Overfilled, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Reactors, Overfilled, ::testing::ValuesIn(Cases()), regimes::NameOf);


// Every given value the overflowing vessel's run weighs, changed between two
// calls to each kind it cannot be, is refused by path before any step, as a
// start refuses it (run_given_sweep.h).
TEST(OverfilledGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  OverflowingRun t;
  ASSERT_NO_FATAL_FAILURE(t.toHalfAnHour());
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(t.s.fs, t.run, 1.0);
}

}  // namespace
