// A ramp of the host's schedule that ends at a value a given variable
// cannot take (below 0, undefined, a size at 0), begun from a run at its
// last output time, is refused by path where the ramp begins: the values
// the ramps under way end at are checked there, before any step towards
// them, as a value given between two calls is (changed_value.h).  A ramp
// moves the value only once it begins, so the check at the start of the
// run and between calls does not see it; a run that took steps up the
// ramp would carry the model into the bad value before saying anything.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

namespace ramped_bad_value {

// `run` has reached its last output time on `fs`; `full` is the value's
// path on the flowsheet and `until` an output time past the run's.  A
// ramp to `value` from a quarter of the way to `until` to three quarters
// stops the run where it begins, naming `full`, the value unchanged.  A
// value no equation reads (`unread`) the schedule refuses to ramp at
// all, naming it.  The schedule is cleared after.
inline void ExpectRefusedWhereTheRampBegins(zek::Flowsheet& fs, zek::Integrator& run, const std::string& full,
                                            double value, double until, bool unread = false) {
  auto* variable = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(full));
  ASSERT_NE(variable, nullptr) << full;
  const double before = variable->v();
  const double t = run.Time(), at = t + 0.25 * (until - t), end = t + 0.75 * (until - t);
  if (unread) {
    EXPECT_FALSE(run.Ramp(full, at, end, value));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find("cannot ramp " + full + ": a given variable that no equation of the run reads"),
              std::string::npos)
        << said;
    run.ClearSchedule();
    return;
  }
  ASSERT_TRUE(run.Ramp(full, at, end, value)) << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(until)) << "ran on to " << run.Time();
  const std::string& said = run.Report().message;
  EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
  EXPECT_NE(said.find("the values the ramps under way end at"), std::string::npos) << said;
  EXPECT_DOUBLE_EQ(run.Time(), at) << said;
  EXPECT_EQ(variable->v(), before) << said;
  run.ClearSchedule();
}

}  // namespace ramped_bad_value
