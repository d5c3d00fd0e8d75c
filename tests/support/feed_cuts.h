// A feed cut and restored during a run: to 0 or to a trickle of 1e-9
// kmol/h, at once or by ramps, at relTol 1e-4, 1e-6 and 1e-8, as the
// rows of a parameterised test and their names; a flow's schedule of such
// a cut, its integral, and the enthalpy of contents it feeds.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/zek/zek_integrator.h"

namespace feed_cuts {

struct FeedCut {
  double cut;  // kmol/h
  bool ramp;   // cut and restored by ramps, else at once
  double relTol;
};

inline void PrintTo(const FeedCut& c, std::ostream* os) {
  *os << "feed cut to " << c.cut << (c.ramp ? " by ramps" : " at once") << ", relTol " << c.relTol;
}

inline std::vector<FeedCut> FeedCuts() {
  std::vector<FeedCut> v;
  for (double relTol : {1e-4, 1e-6, 1e-8})
    for (double cut : {0.0, 1e-9})
      for (bool ramp : {false, true}) v.push_back({cut, ramp, relTol});
  return v;
}

inline std::string Name(const ::testing::TestParamInfo<FeedCut>& i) {
  return std::string(i.param.cut == 0.0 ? "to_0" : "to_1em9") + (i.param.ramp ? "_ramped" : "_stepped") +
         "_relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}

// A row of a holder (anything with a `name`) beside a cut: the holder's
// name, then the cut's.
template <class Holder>
std::string NameWith(const ::testing::TestParamInfo<std::tuple<const Holder*, FeedCut>>& i) {
  return std::string(std::get<0>(i.param)->name) + "_" + Name({std::get<1>(i.param), i.index});
}

// A flow `full` cut as `c` says at `cutAt` and restored at `restoreAt`
// (by ramps over `span`), put on a run's schedule, and the hand's
// integral of it from 0: linear between the schedule's knots, each piece
// a trapezoid.
struct CutFlow {
  double full;
  FeedCut c;
  double cutAt, restoreAt, span = 0.1;
  void Schedule(zek::Integrator& run, const std::string& path) const {
    if (c.ramp) {
      ASSERT_TRUE(run.Ramp(path, cutAt, cutAt + span, c.cut)) << run.Report().message;
      ASSERT_TRUE(run.Ramp(path, restoreAt, restoreAt + span, full)) << run.Report().message;
    } else {
      ASSERT_TRUE(run.Schedule(path, cutAt, c.cut)) << run.Report().message;
      ASSERT_TRUE(run.Schedule(path, restoreAt, full)) << run.Report().message;
    }
  }
  // The flow at `t`: after a step there, or (`before`) just before it.
  double At(double t, bool before = false) const {
    const double ramped = c.ramp ? span : 0.0;
    auto below = [&](double knot) { return before ? t <= knot : t < knot; };
    if (below(cutAt)) return full;
    if (below(cutAt + ramped)) return full + (c.cut - full) * (t - cutAt) / span;
    if (below(restoreAt)) return c.cut;
    if (below(restoreAt + ramped)) return c.cut + (full - c.cut) * (t - restoreAt) / span;
    return full;
  }
  // Where the flow steps or bends.
  std::array<double, 4> Knots() const {
    const double ramped = c.ramp ? span : 0.0;
    return {cutAt, cutAt + ramped, restoreAt, restoreAt + ramped};
  }
  double Integral(double t) const {
    const double ramped = c.ramp ? span : 0.0;
    const std::array<double, 6> knots = {0.0, cutAt, cutAt + ramped, restoreAt, restoreAt + ramped, 1e9};
    const std::array<double, 6> flows = {full, full, c.cut, c.cut, full, full};
    double sum = 0.0;
    for (size_t k = 1; k < knots.size() && knots[k - 1] < t; ++k) {
      const double end = std::min(t, knots[k]);
      if (end <= knots[k - 1]) continue;
      const double at = flows[k - 1] + (flows[k] - flows[k - 1]) * (end - knots[k - 1]) / (knots[k] - knots[k - 1]);
      sum += 0.5 * (flows[k - 1] + at) * (end - knots[k - 1]);
    }
    return sum;
  }
};

// The enthalpy h of well-mixed contents of holdup `holdup(t)`, fed `fed`
// at the enthalpy hf and heated by q: M h' = f (hf - h) + q, from h0 at
// time 0, at each of the rising `times`, by the classical Runge-Kutta
// rule on steps of at most 1e-5 that end at each of the flow's knots, a
// step's last stage taking the flow from before the knot.
template <class Holdup>
std::vector<double> MixedEnthalpy(const CutFlow& fed, double hf, double q, Holdup holdup, double h0,
                                  const std::vector<double>& times) {
  auto slope = [&](double t, double h, bool before) { return (fed.At(t, before) * (hf - h) + q) / holdup(t); };
  const std::array<double, 4> knots = fed.Knots();
  std::vector<double> out;
  double t = 0.0, h = h0;
  for (double end : times) {
    while (t < end) {
      double stop = end;
      for (double k : knots)
        if (k > t && k < stop) stop = k;
      const double step = std::min(1e-5, stop - t), next = step == stop - t ? stop : t + step;
      const double k1 = slope(t, h, false), k2 = slope(t + step / 2, h + step / 2 * k1, false),
                   k3 = slope(t + step / 2, h + step / 2 * k2, false), k4 = slope(next, h + step * k3, true);
      h += step / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
      t = next;
    }
    out.push_back(h);
  }
  return out;
}

}  // namespace feed_cuts
