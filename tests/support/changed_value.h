// A given value changed between two calls of a run, or by its schedule,
// is checked as at the run's start, by path, before any step is taken
// from it: the run stays where it was (or stops where the schedule's step
// is due), and a fresh run's start refuses the same value.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

namespace changed_value {

// A bad kind of value at a given path below the model's prefix.
// `unread`: no equation of the run reads the value (a feed's temperature
// where the model takes its enthalpy), which the start's check weighs all
// the same; the schedule refuses to step such a value, by its path, as it
// refuses a real parameter (a time scale), which steps only between calls.
struct Change {
  const char* name;
  std::string path;
  double value;
  bool unread = false;
};
inline void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Change>& info) { return info.param.name; }

// `run` has reached its last output time on `fs`; `full` is the changed
// value's path on the flowsheet, `options` the run's, `until` an output
// time past the run's.  The value changed between the calls is refused;
// `stayed` then checks the model's state.  Given back, the same change is
// scheduled as a step half-way to `until`: the run goes on to it and stops
// there, the value refused by path as between the calls; a value no
// equation reads (`unread`) the schedule refuses to step at all, naming
// it.  Last, a fresh run's start refuses the value.
inline void ExpectRefusedBeforeAnyStep(zek::Flowsheet& fs, zek::Integrator& run,
                                       const zek::IntegrationOptions& options, const std::string& full, double value,
                                       double until, bool unread = false,
                                       const std::function<void()>& stayed = {}) {
  const int steps = run.Report().steps;
  const double t = run.Time();
  ZQ_Type* found = fs.Find(full);
  auto* given = dynamic_cast<ZQ_VarParam*>(found);
  ASSERT_TRUE(dynamic_cast<ZQ_REALVARIABLE*>(found) != nullptr || dynamic_cast<ZQ_REALPARAMETER*>(found) != nullptr)
      << full;
  const bool variable = dynamic_cast<ZQ_REALVARIABLE*>(found) != nullptr;
  const double before = given->Value();
  ASSERT_TRUE(fs.SetValue(full, KRValue(value))) << fs.Error();
  EXPECT_FALSE(run.IntegrateTo(until));
  {
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find("changed since the last output time"), std::string::npos) << said;
    EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
    EXPECT_EQ(run.Report().steps, steps);
    EXPECT_DOUBLE_EQ(run.Time(), t);
  }
  if (stayed) stayed();
  ASSERT_TRUE(fs.SetValue(full, KRValue(before))) << fs.Error();
  const double at = t + 0.5 * (until - t);
  if (!variable) {
    EXPECT_FALSE(run.Schedule(full, at, value));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find("cannot step " + full + ": not a variable"), std::string::npos) << said;
  } else if (unread) {
    EXPECT_FALSE(run.Schedule(full, at, value));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find("cannot step " + full + ": a given variable that no equation of the run reads"),
              std::string::npos)
        << said;
  } else {
    ASSERT_TRUE(run.Schedule(full, at, value)) << run.Report().message;
    EXPECT_FALSE(run.IntegrateTo(until));
    const std::string& said = run.Report().message;
    EXPECT_NE(said.find("changed since the last output time or by the schedule"), std::string::npos) << said;
    EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
    EXPECT_DOUBLE_EQ(run.Time(), at) << said;
    run.ClearSchedule();
  }
  ASSERT_TRUE(fs.SetValue(full, KRValue(value))) << fs.Error();
  zek::Integrator again(fs, options);
  EXPECT_FALSE(again.Start());
  EXPECT_NE(again.Report().message.find(full + " = "), std::string::npos) << again.Report().message;
}

}  // namespace changed_value
