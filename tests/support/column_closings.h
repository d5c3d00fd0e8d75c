// The published 32-stage column (relative volatility 1.6, reflux ratio 3,
// 2 mol/min of half light component on stage 17, distillate 1 mol/min,
// holdups 0.5, 0.25 and 0.1 mol, from x = 0.3) with its feed cut, or shut
// in (feed, distillate and bottoms closed), during a run and opened again:
// the schedule of each closed flow, the rows of the tests and their names,
// and the column's plain equations with the same flows closed.  Every
// stage's liquid and vapour flows are the column's constant molar
// overflow, so each stage's total holdup moves only by what a closed flow
// leaves unbalanced: the feed stage loses the feed it no longer gets, the
// condenser keeps the distillate and the reboiler the bottoms.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/support/feed_cuts.h"

namespace column_closings {

// Model hours (the published minutes): the flows close at kCutAt and open
// at kRestoreAt, at once or by ramps over kCutRamp.  The feed stage holds
// some 0.25 mol and loses 2 mol/min with its feed closed, the reboiler's
// 0.1 mol has room for as much again: the closing lasts well within both.
inline constexpr double kCutAt = 1.0, kRestoreAt = 1.03, kCutRamp = 0.005;
// The runs' output times, and the plain column's RK4 step (on the knots).
inline const std::vector<double> kOutputs = {kCutAt, kRestoreAt, 1.1, 1.5, 5.0, 20.0, 120.0};
inline constexpr double kPlainStep = 0.005;

// A flow given piecewise linear in time: its design value until `at`, its
// closed value from `at` (at once, or by a ramp over kCutRamp) until
// `until`, and back to the design's as it closed.
struct Closing {
  double design = 0.0, closed = 0.0;
  bool ramp = false;
  double at = kCutAt, until = kRestoreAt;
  std::array<double, 4> Knots() const {
    const double span = ramp ? kCutRamp : 0.0;
    return {at, at + span, until, until + span};
  }
  std::array<double, 4> Values() const { return {design, closed, closed, design}; }
  // The flow just after t, or (`before`) just before it: the two differ
  // at a step.
  double At(double t, bool before = false) const {
    const std::array<double, 4> k = Knots(), v = Values();
    if (before ? t <= k[0] : t < k[0]) return design;
    for (size_t i = 1; i < k.size(); ++i)
      if (before ? t <= k[i] : t < k[i])
        return k[i] == k[i - 1] ? v[i] : v[i - 1] + (v[i] - v[i - 1]) * (t - k[i - 1]) / (k[i] - k[i - 1]);
    return design;
  }
  // The integral of the design's flow less the flow from 0 to t, exact on
  // each linear piece (a trapezoid; a step's piece has no width).
  double Shortfall(double t) const {
    const std::array<double, 4> k = Knots(), v = Values();
    double sum = 0.0;
    for (size_t i = 1; i < k.size() && k[i - 1] < t; ++i) {
      const double end = std::min(t, k[i]);
      if (end <= k[i - 1]) continue;
      const double atEnd = v[i - 1] + (v[i] - v[i - 1]) * (end - k[i - 1]) / (k[i] - k[i - 1]);
      sum += 0.5 * (end - k[i - 1]) * ((design - v[i - 1]) + (design - atEnd));
    }
    return sum;
  }
};

// What closes: the feed alone (to `cut`), or the feed (to `cut`) and both
// products (to 0).
struct CutCase {
  bool shutIn;
  double cut;  // kmol/h
  bool ramp;
  double relTol;
};
inline void PrintTo(const CutCase& c, std::ostream* os) {
  *os << (c.shutIn ? "shut in, the feed" : "feed cut") << " to " << c.cut << (c.ramp ? " by ramps" : " at once")
      << ", relTol " << c.relTol;
}
// The feed cuts' rows (to 0 and to 1e-9, at once and by ramps, at relTol
// 1e-4, 1e-6 and 1e-8), each alone and with the products closed.
inline std::vector<CutCase> Closings() {
  std::vector<CutCase> v;
  for (const feed_cuts::FeedCut& f : feed_cuts::FeedCuts())
    for (bool shutIn : {false, true}) v.push_back({shutIn, f.cut, f.ramp, f.relTol});
  return v;
}
inline std::string Name(const ::testing::TestParamInfo<CutCase>& i) {
  const feed_cuts::FeedCut f{i.param.cut, i.param.ramp, i.param.relTol};
  return std::string(i.param.shutIn ? "shut_in_" : "feed_cut_") +
         feed_cuts::Name(::testing::TestParamInfo<feed_cuts::FeedCut>(f, i.index));
}

// The published column's figures.
inline constexpr int kStages = 32, kFeedStage = 17;
inline constexpr double kAlpha = 1.6, kReflux = 3.0, kFeed = 2.0, kXFeed = 0.5, kDistillate = 1.0;
inline constexpr double kAbove = kReflux * kDistillate, kBelow = kAbove + kFeed, kVapour = kAbove + kDistillate;
inline constexpr double kBottoms = kFeed - kDistillate, kStart = 0.3;
inline double Hold(int i) { return i == 1 ? 0.5 : i == kStages ? 0.1 : 0.25; }

// The three flows a row closes.
struct Schedule {
  Closing feed, distillate, bottoms;
  explicit Schedule(const CutCase& c)
      : feed{kFeed, c.cut, c.ramp},
        distillate{kDistillate, c.shutIn ? 0.0 : kDistillate, c.ramp},
        bottoms{kBottoms, c.shutIn ? 0.0 : kBottoms, c.ramp} {}
  // Stage i's (from 1, the condenser) total holdup at t over its start.
  double HoldupChange(int i, double t) const {
    if (i == 1) return distillate.Shortfall(t);
    if (i == kFeedStage) return -feed.Shortfall(t);
    if (i == kStages) return bottoms.Shortfall(t);
    return 0.0;
  }
};

// What a run recorded, stage by stage from 1, each stage's total holdup
// and then its light component's: stage i's holdup at output k, and the
// column's light component there.
struct Recorded {
  const zek::Integrator& run;
  double holdup(int i, std::size_t k) const { return run.Series(2 * (i - 1))[k]; }
  double light(std::size_t k) const {
    double sum = 0.0;
    for (int i = 1; i <= kStages; ++i) sum += run.Series(2 * i - 1)[k];
    return sum;
  }
  // Each stage's holdup at every output on the schedule's closed form.
  template <class Named>
  void ExpectHoldupsOn(const Schedule& s, double relTol, Named name) const {
    const std::vector<double>& t = run.Times();
    for (std::size_t k = 0; k < t.size(); ++k)
      for (int i = 1; i <= kStages; ++i) {
        const double hand = holdup(i, 0) + s.HoldupChange(i, t[k]);
        EXPECT_NEAR(holdup(i, k), hand, 10.0 * relTol * hand) << name(i) << " at " << t[k];
      }
  }
};

// The integral of `g` from the first recorded time to each, by the
// trapezoidal rule over the run's steps (`net`), and a bound on the rule's
// error there (`bound`): a twelfth of each step's square times the change
// of g's slope across it, summed.  At a time of `jumps` (a schedule's
// step) the run records g only as it was before, and the step that starts
// there weighs the jump by half its width: its bound is that half, and no
// slope is taken across it.
struct Integral {
  std::vector<double> net, bound;
};
inline Integral Trapezoids(const std::vector<double>& t, const std::vector<double>& g,
                           const std::vector<double>& jumps) {
  auto jumpAt = [&](size_t k) { return std::find(jumps.begin(), jumps.end(), t[k]) != jumps.end(); };
  Integral r{std::vector<double>(t.size(), 0.0), std::vector<double>(t.size(), 0.0)};
  for (size_t k = 1; k < t.size(); ++k) {
    const double h = t[k] - t[k - 1];
    r.net[k] = r.net[k - 1] + 0.5 * h * (g[k] + g[k - 1]);
    r.bound[k] = r.bound[k - 1];
    if (jumpAt(k - 1)) {
      r.bound[k] += 0.5 * h * std::fabs(g[k] - g[k - 1]);
    } else if (h > 0.0 && k + 1 < t.size() && t[k + 1] > t[k] && !jumpAt(k)) {
      r.bound[k] += h * h / 12.0 * std::fabs((g[k + 1] - g[k]) / (t[k + 1] - t[k]) - (g[k] - g[k - 1]) / h);
    }
  }
  return r;
}
// The times a row's flows jump at: its schedule's steps.
inline std::vector<double> Jumps(const CutCase& c) {
  return c.ramp ? std::vector<double>{} : std::vector<double>{kCutAt, kRestoreAt};
}

// The plain column's light holdups n_i = M_i x_i by RK4 in steps of
// `step` from x = 0.3, the feed, the distillate and the bottoms following
// `s` and each stage's liquid holdup M_i its published one with the
// hand's change: the light fraction of every stage at `end`.  The steps
// fall on the schedule's knots, where the flows' slopes jump.
// Compiled optimised, in column_closings.cpp (the test programs are
// not): a row's profile takes some 24,000 steps.
std::vector<double> PlainProfile(const Schedule& s, double step, double end);

}  // namespace column_closings
