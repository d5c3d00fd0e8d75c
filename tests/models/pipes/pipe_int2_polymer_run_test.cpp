// The distributed pipe's polymer attributes in runs: two polymer components
// carried as one polymer, and one polymer through a flow reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/flood_test_support.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/support/run_given_sweep.h"

namespace {

using Pipe = pipe_test::Holder;
using pipe_test::Inputs;
using pipe_test::Options;

constexpr double kZmom = 0.002, kSmom = 0.9, kEth = 0.03, kBut = 0.01;

// A liquid pipe carrying `polymers` (of two segment types) in benzene,
// with `more` options; built, nothing fixed yet.
struct PolymerPipe : Pipe {
  PolymerPipe(const char* components, const char* polymers, Options more = {})
      : Pipe([&] {
          more.insert(more.begin(),
                      {{"VALIDPHASES", KRValue("Liquid-Only")}, {"POLYMERPROP", KRValue("Yes")}});
          return more;
        }(),
             components) {
    auto& list = fs.ComponentList("Default").OPTIONS;
    list.Set("POLYMER", KRValue(ZQ_StrSetValue(polymers)));
    list.Set("SEGMENTS", KRValue(ZQ_StrSetValue("ETH-SEG\"BUT-SEG\"")));
    EXPECT_NO_FATAL_FAILURE(Build());
  }
  void Build() {
    const zek::BuildResult b = fs.Build();
    ASSERT_TRUE(b.ok) << b.error;
  }
  void Solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message;
  }
};

// The fixture's geometry, a feed at 5 bar and 60 C, the outlet at 4 bar,
// and the polymer's attributes at the inlet.
Inputs Feed(const Inputs& composition) {
  Inputs v = pipe_test::HolderGeometry();
  v.insert(v.end(), composition.begin(), composition.end());
  v.insert(v.end(), {{"IN_F_P", 5.0}, {"T_(0)", 60.0}, {"OUT_P_P", 4.0}, {"DIAM_OUT", 0.1},
                     {"IN_F_AV", 1.0}, {"IN_F_ZMOMC", kZmom}, {"IN_F_SMOMC", kSmom},
                     {"IN_F_SFLOWC(ETH-SEG)", kEth}, {"IN_F_SFLOWC(BUT-SEG)", kBut}});
  return v;
}

// The attribute leaving the k-th of equal stirred tanks in series after
// the feed's steps from 0 to 1, at t / tau = x.
double TanksInSeries(int k, double x) {
  double term = 1.0, sum = 0.0;
  for (int j = 0; j < k; ++j) {
    sum += term;
    term *= x / (j + 1);
  }
  return 1.0 - std::exp(-x) * sum;
}



}  // namespace

// Polyethylene and a second polymer component (the catalyst pseudo-
// component standing in) in benzene, 1000 kmol/h.  The attributes are the
// whole polymer's: at steady state every point carries the inlet's, the
// polymer's mass fraction counts both components, and the parachor rule
// takes the pure polymer's mean molar weight.  Then the inlet's zeroth
// moment doubles: each element is a stirred tank whose attribute holdup is
// both components' mass, passed on by both components' mass flow, so the
// interior points follow four equal tanks in series.
//
// Run over the tolerances a user sets (absTol relTol / 100).  Each tank's
// attribute, 0.002 on a scale of 1, is held to relTol of its value and
// absTol of its scale, some 6 relTol of kZmom; the four tanks pass their
// errors on in series, and the runs end 8 to 9 times relTol off the
// closed form from relTol 1e-4 to 1e-8.  At 1e-10 and at 1e-11 alike they
// end some 1e-8 of kZmom off: that much the closed form and the model part
// by whatever the tolerance.  The bound, 100 relTol of kZmom and 5e-8 of
// it, still fails a time constant 2 % off at relTol 1e-4 (0.03 % at
// 1e-6), as when one polymer component's mass is left out of the holdup
// or the flow that passes it on.
// The pipe fed 1000 kmol/h of benzene with 2 % polyethylene and 1 % of
// its catalyst, built and solved steady.
void SolveBenzeneWithPolymer(PolymerPipe& p) {
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(
      p.fs, Feed({{"IN_F_F", 1000.0}, {"IN_F_Z(BENZENE)", 0.97}, {"IN_F_Z(PE)", 0.02},
                  {"IN_F_Z(CAT)", 0.01}})));
  ASSERT_NO_FATAL_FAILURE(p.Build());
  ASSERT_NO_FATAL_FAILURE(p.Solve());
}

class PipeInt2PolymerRun : public ::testing::TestWithParam<double> {};

TEST_P(PipeInt2PolymerRun, TwoPolymerComponentsCarryOneSetOfAttributes) {
  const double relTol = GetParam();
  PolymerPipe p("BENZENE\"PE\"CAT\"", "PE\"CAT\"");
  ASSERT_NO_FATAL_FAILURE(SolveBenzeneWithPolymer(p));
  ZQ_PIPE_INT2& m = p.m();
  const double mwBenzene = m.MWC("BENZENE").v(), mwPe = m.MWC("PE").v(), mwCat = m.MWC("CAT").v();
  EXPECT_NEAR(mwPe, 28.054, 1e-12);
  ASSERT_GT(std::fabs(mwCat - mwPe), 1.0);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_NEAR(m.ZMOMC_(i).v(), kZmom, 1e-12) << i;
    EXPECT_NEAR(m.SMOMC_(i).v(), kSmom, 1e-12) << i;
    EXPECT_NEAR(m.SFLOWC_(i, "ETH-SEG").v(), kEth, 1e-12) << i;
  }
  const double polymerMass = 0.02 * mwPe + 0.01 * mwCat;
  const double wp = polymerMass / (0.97 * mwBenzene + polymerMass);
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(m.WP(i).v(), wp, 1e-10) << i;
  // Both segment types have the parachor 181.8.
  const double x = 0.001 * 181.8 * m.RHOPOL_(2).v() * (0.5 * (mwPe + mwCat)) * kZmom;
  ASSERT_GT(m.RHOPOL_(2).v(), 0.0);
  EXPECT_NEAR(m.SIGMA_P_(2).v(), 0.001 * std::pow(x, 4), 1e-10 * m.SIGMA_P_(2).v());

  // Each tank's time constant in model time: polymer held over polymer
  // passing, in hours.
  const double flow = m.F_(1).v();
  const double passing = flow * (m.Z_(1, "PE").v() * mwPe + m.Z_(1, "CAT").v() * mwCat);
  auto held = [&](int i) { return 0.001 + m.MC_(i, "PE").v() * mwPe + m.MC_(i, "CAT").v() * mwCat; };
  const double tau = held(1) / passing * 3600.0 / m.TIMESCALER.v();
  for (int i = 2; i <= 4; ++i) ASSERT_NEAR(held(i), held(1), 1e-9 * held(1)) << i;
  for (int i = 0; i <= 5; ++i) ASSERT_NEAR(m.F_(i).v(), flow, 1e-9 * flow) << i;

  zek::Integrator run(p.fs, pipe_test::SteadyRun(HUGE_VAL, relTol));
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(run.Record("M.ZMOMC_(" + std::to_string(i) + ")")) << run.Report().message;
  ASSERT_TRUE(run.Record("M.OUT_P_ZMOMC")) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  m.IN_F_ZMOMC.SetValue(2.0 * kZmom);
  for (int k = 1; k <= 10; ++k) ASSERT_TRUE(run.IntegrateTo(k * tau)) << run.Report().Summary();
  const std::vector<double>& t = run.Times();
  ASSERT_GT(t.size(), 20u);
  for (size_t s = 0; s < t.size(); ++s)
    for (int i = 1; i <= 4; ++i)
      ASSERT_NEAR(run.Series(i - 1)[s], kZmom * (1.0 + TanksInSeries(i, t[s] / tau)),
                  (100.0 * relTol + 5e-8) * kZmom)
          << "tank " << i << " at t/tau " << t[s] / tau;
  // The outlet takes the last tank's.
  EXPECT_NEAR(run.Series(4).back(), run.Series(3).back(), 1e-12);
  EXPECT_GT(run.Series(3).back(), 1.9 * kZmom);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeInt2PolymerRun, ::testing::ValuesIn(pipe_test::kRunTolerances),
                         pipe_test::RelTolName);

// The polymer pipe's inlet zeroth moment doubled at the start, its feed
// cut to 0 by the schedule half a tank's time constant on and restored a
// time constant later (at once): with no flow nothing enters or leaves an
// element, so every element holds the attribute it had at the cut, the
// four tanks in series' (as in the run above); restored, the tanks go on
// from there, their time shifted by the time constant the cut lasted, and
// end at the doubled attribute.
class PipeInt2PolymerFeedCut : public ::testing::TestWithParam<double> {};

TEST_P(PipeInt2PolymerFeedCut, HoldsItsAttributesAtRestAndGoesOnRestored) {
  const double relTol = GetParam();
  PolymerPipe p("BENZENE\"PE\"CAT\"", "PE\"CAT\"");
  ASSERT_NO_FATAL_FAILURE(SolveBenzeneWithPolymer(p));
  ZQ_PIPE_INT2& m = p.m();
  const double mwPe = m.MWC("PE").v(), mwCat = m.MWC("CAT").v();
  const double flow = m.F_(1).v();
  const double passing = flow * (m.Z_(1, "PE").v() * mwPe + m.Z_(1, "CAT").v() * mwCat);
  const double held = 0.001 + m.MC_(1, "PE").v() * mwPe + m.MC_(1, "CAT").v() * mwCat;
  const double tau = held / passing * 3600.0 / m.TIMESCALER.v();
  zek::Integrator run(p.fs, pipe_test::SteadyRun(HUGE_VAL, relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  m.IN_F_ZMOMC.SetValue(2.0 * kZmom);
  const double cut = 0.5 * tau, restore = 1.5 * tau;
  ASSERT_TRUE(run.Schedule("M.IN_F_F", cut, 0.0)) << run.Report().message;
  ASSERT_TRUE(run.Schedule("M.IN_F_F", restore, flow)) << run.Report().message;
  // The hand's attribute of tank i at t: the tanks' time stands still
  // while the feed is cut.
  auto hand = [&](int i, double t) {
    const double x = (t < cut ? t : t < restore ? cut : t - (restore - cut)) / tau;
    return kZmom * (1.0 + TanksInSeries(i, x));
  };
  const double bound = (100.0 * relTol + 5e-8) * kZmom;
  for (double t : {0.25 * tau, cut, 0.75 * tau, 1.25 * tau, restore, 2.0 * tau, 4.0 * tau, 12.0 * tau}) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    const bool resting = t > cut && t <= restore;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(m.F_(i).v(), resting ? 0.0 : flow, 1e-6 * flow) << "t/tau " << t / tau << " point " << i;
      EXPECT_NEAR(m.ZMOMC_(i).v(), hand(i, t), bound) << "t/tau " << t / tau << " tank " << i;
    }
  }
  EXPECT_GT(m.ZMOMC_(4).v(), 1.99 * kZmom);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeInt2PolymerFeedCut, ::testing::Values(1e-4, 1e-6, 1e-8),
                         pipe_test::RelTolName);

// One polymer through a flow reversal, carried by nitrogen (1 % of the
// moles) as in the pipe's own reversal run: driven from 5 bar to 4 bar
// with the momentum held in the pipe, then the outlet pressure raised in a
// ramp of small stairs to 6 bar, the whole pipe turning at once
// ("InletOutlet-Flow"; the efficiency of 0.1 damps the gas's swinging).
// Once the flow has slowed to a fifth, the inlet's zeroth moment doubles:
// little of it gets in before the flow turns.  Flowing back, each element
// takes the attributes from the point after it; what enters at the outlet
// carries the last element's (nothing gives those of a polymer flowing in
// there), so the last element keeps what it held when the flow turned and
// every other one comes to that value, not to the inlet's.
//
// Run over the tolerances a user sets (absTol relTol / 100), with the
// bounds of a steady solve: once the flow has turned nothing with another
// value flows into the last element, whose attribute then has no rate and
// stays as it is, and what the others still differ from it by decays with
// them over the 0.2 h after the ramp, to 1e-14 of kZmom at every
// tolerance; the rest are ties of one point to another.
class PipeInt2PolymerReversal : public ::testing::TestWithParam<double> {};

TEST_P(PipeInt2PolymerReversal, OnePolymerThroughAFlowReversal) {
  const double relTol = GetParam();
  PolymerPipe p("N2\"PE\"", "PE\"",
                {{"VALIDPHASES", KRValue("Vapor-Only")},
                 {"GLOBALRFLOW", KRValue(true)},
                 {"PDRIVEN", KRValue(true)},
                 {"MOMTYPE", KRValue("Dynamic")},
                 {"FLOWREVBASIS", KRValue("InletOutlet-Flow")}});
  Inputs fixed = Feed({{"IN_F_Z(N2)", 0.99}, {"IN_F_Z(PE)", 0.01}, {"DPIN", 0.0}, {"EFF", 0.1},
                       {"OUT_P_ZREV(N2)", 0.99}, {"OUT_P_ZREV(PE)", 0.01}, {"IN_F_AVREV", 1.0},
                       {"OUT_P_HREV", 0.0}});
  for (auto& [name, value] : fixed)
    if (name == "T_(0)") value = 25.0;
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, fixed));
  ASSERT_NO_FATAL_FAILURE(p.Build());
  for (int i = 0; i <= 5; ++i) {
    const std::string at = "(" + std::to_string(i) + ")";
    p.load({{"F_" + at, 60.0}, {"FM_" + at, 1700.0}, {"VEL_" + at, 12.0}, {"P_" + at, 5.0 - 0.2 * i},
            {"T_" + at, 25.0}, {"RHO_" + at, 0.2}, {"RHOM_" + at, 5.7}, {"MW_" + at, 28.0},
            {"L_PROF" + at, 20.0 * i}});
  }
  p.load({{"DX", 20.0}, {"DXL", 20.0}, {"F_MAX", 60.0}, {"SONIC_VEL_IN", 350.0},
          {"SONIC_VEL_OUT", 350.0}, {"VELFRACIN", 0.1}, {"VELFRACOUT", 0.1}});
  ASSERT_NO_FATAL_FAILURE(p.Solve());
  ZQ_PIPE_INT2& m = p.m();
  const double h = m.IN_F_H.v();
  ASSERT_TRUE(p.fs.SetSpec("M.T_(0)", ZQ_Free)) << p.fs.Error();
  ASSERT_NO_FATAL_FAILURE(flood_test::FixInputs(p.fs, {{"IN_F_H", h}, {"OUT_P_HREV", h}}));
  ASSERT_NO_FATAL_FAILURE(p.Build());

  zek::Integrator run(p.fs, pipe_test::SteadyRun(HUGE_VAL, relTol));
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(run.Record("M.ZMOMC_(" + std::to_string(i) + ")")) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double forward = m.F_(0).v();
  ASSERT_GT(forward, 10.0);
  const int stairs = 40;
  const double span = 0.01;
  bool stepped = false;
  for (int k = 1; k <= stairs; ++k) {
    m.OUT_P_P.SetValue(4.0 + 2.0 * (k - 0.5) / stairs);
    ASSERT_TRUE(run.IntegrateTo(span * k)) << run.Report().Summary();
    if (!stepped && m.F_(0).v() < 0.2 * forward) {
      ASSERT_GT(m.F_(0).v(), 0.0) << "turned before the step";
      m.IN_F_ZMOMC.SetValue(2.0 * kZmom);
      stepped = true;
    }
  }
  ASSERT_TRUE(stepped);
  ASSERT_TRUE(run.IntegrateTo(span * (stairs + 20))) << run.Report().Summary();
  const zek::IntegrationReport& r = run.Report();
  for (int i = 0; i <= 5; ++i) EXPECT_LT(m.F_(i).v(), -1.0) << i;
  ASSERT_GE(r.switches, 1) << r.Summary();

  // The last element from the switch on.
  const std::vector<double>& t = run.Times();
  const std::vector<double>& last = run.Series(3);
  size_t after = 0;
  while (after < t.size() && t[after] < r.lastSwitchTime) ++after;
  ASSERT_LT(after + 10, t.size());
  const double turned = last[after];
  // Well short of the inlet's new value.
  ASSERT_LT(turned, 1.9 * kZmom);
  for (size_t s = after; s < t.size(); ++s) ASSERT_NEAR(last[s], turned, 1e-6 * kZmom) << t[s];
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(m.ZMOMC_(i).v(), turned, 1e-3 * kZmom) << i;
  EXPECT_NEAR(m.ZMOMC_(0).v(), 2.0 * kZmom, 1e-12);
  EXPECT_NEAR(m.OUT_P_ZMOMC.v(), turned, 1e-6 * kZmom);
  EXPECT_NEAR(m.ZMOMC_(5).v(), m.ZMOMC_(4).v(), 1e-12);
}

// At relTol 1e-10 the run stops where the flow turns (t 0.20008), as the
// pipe's own reversal run does and for its reason: at an inlet velocity of
// 1.4e-3 m/s the friction coefficient DP_CONST_(0) carries the velocity's
// round-off as some 9e-10 of its own value, beyond what IDA's Newton test
// allows at 1e-10.
INSTANTIATE_TEST_SUITE_P(Tolerances, PipeInt2PolymerReversal, ::testing::Values(1e-4, 1e-6, 1e-8),
                         pipe_test::RelTolName);

namespace {
// Every given value the polymer pipe's run, its attributes among them
// weighs, changed between two calls to each kind it cannot be, is refused by
// path before any step, as a start refuses it (run_given_sweep.h).
TEST(PolymerPipeGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  PolymerPipe p("BENZENE\"PE\"CAT\"", "PE\"CAT\"");
  ASSERT_NO_FATAL_FAILURE(SolveBenzeneWithPolymer(p));
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(p.fs,
      run_given_sweep::RunTo(p.fs, pipe_test::SteadyRun(HUGE_VAL, 1e-6), 0.01), 0.02);
}
}  // namespace
