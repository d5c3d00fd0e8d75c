// A README row's model alone on its list (input_list.h), run from its
// steady state by the integrator's own start, and every given value that
// run weighs swept between two calls, at a start and by the schedule
// (tests/support/run_given_sweep.h).  A model with no holdup runs all the
// same: its steps solve the algebraic system at each time, so that a
// value changed during the run is weighed as a steady solve weighs it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/run_options.h"

namespace row_given_sweep {

// The row given (the paths of `initial` the start's, beside the model's
// own), its run to `first` at relTol 1e-6 from the steady state, swept
// towards `until`.
inline void ExpectEveryGivenValueRefusedDuringTheRun(const input_list::Row& r, double first = 0.01,
                                                     double until = 0.02,
                                                     const std::vector<std::string>& initial = {}) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.build()) << s.error;
  for (const std::string& path : initial) ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(
      s.fs, run_given_sweep::RunTo(s.fs, run_options::SteadyRunAt(1e-6), first), until);
}

}  // namespace row_given_sweep
