// What the pipes' runs share: the tolerances each variable-step run is
// tabled over and the names of those cases, the options of a run from the
// steady state, and what the plug-flow runs of the two-point pipes check
// after a step of the inlet: a delayed quantity keeps its old value until
// the pipe's volume has passed since the step and has the new one from one
// step of the run later.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/support/run_options.h"

namespace pipe_test {

// The local error tolerances a user sets, loose to tight; each run takes
// absTol = relTol / 100.
inline const std::vector<double> kRunTolerances = {1e-4, 1e-6, 1e-8, 1e-10};

// A case's name from its relTol: "relTol_1em6".
inline std::string RelTolName(const ::testing::TestParamInfo<double>& i) {
  return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
}

using run_options::RunAt;
using run_options::SteadyRunAt;

// A run from the steady state in steps of at most maxStep, at `relTol`.
inline zek::IntegrationOptions SteadyRun(double maxStep, double relTol) {
  zek::IntegrationOptions o = SteadyRunAt(relTol);
  o.maxStep = maxStep;
  return o;
}

// Over the points `run` recorded after `stepAt`: series `watched` (named
// `what`) is `before` while the volume passed since the step (series
// `volume`, the pipe's VCUM, less `passedAtStep`) is short of the pipe's
// volume `v`, and `after` from `maxStep` past the first point where it is
// not.  Each side needs points of its own.
inline void ExpectArrival(const zek::Integrator& run, int watched, int volume, const std::string& what,
                          double stepAt, double passedAtStep, double v, double maxStep, double before,
                          double after, double tolerance) {
  double arrival = HUGE_VAL;
  int old = 0, arrived = 0;
  for (size_t i = 0; i < run.Times().size(); ++i) {
    const double t = run.Times()[i], value = run.Series(watched)[i];
    const double since = run.Series(volume)[i] - passedAtStep;
    if (std::isnan(since) || t <= stepAt) continue;
    if (since < v * (1 - 1e-9)) {
      ++old;
      EXPECT_NEAR(value, before, tolerance) << what << " at " << t << ", " << since / v << " V passed";
      continue;
    }
    arrival = std::min(arrival, t);
    if (t > arrival + maxStep) {
      ++arrived;
      EXPECT_NEAR(value, after, tolerance) << what << " at " << t << ", " << since / v << " V passed";
    }
  }
  EXPECT_GT(old, 1) << what;
  EXPECT_GT(arrived, 1) << what;
}

}  // namespace pipe_test
