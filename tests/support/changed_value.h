// A given value changed between two calls of a run is checked as at the
// run's start, by path, before any step is taken from it: the run stays
// where it was, and a fresh run's start refuses the same value.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

namespace changed_value {

// A bad kind of value at a given path below the model's prefix.
struct Change {
  const char* name;
  std::string path;
  double value;
};
inline void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Change>& info) { return info.param.name; }

// `run` has reached its last output time on `fs`; `full` is the changed
// value's path on the flowsheet, `options` the run's, `until` an output
// time past the run's.
inline void ExpectRefusedBeforeAnyStep(zek::Flowsheet& fs, zek::Integrator& run,
                                       const zek::IntegrationOptions& options, const std::string& full, double value,
                                       double until) {
  const int steps = run.Report().steps;
  const double t = run.Time();
  ASSERT_TRUE(fs.SetValue(full, KRValue(value))) << fs.Error();
  EXPECT_FALSE(run.IntegrateTo(until));
  const std::string& said = run.Report().message;
  EXPECT_NE(said.find("changed since the last output time"), std::string::npos) << said;
  EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
  EXPECT_EQ(run.Report().steps, steps);
  EXPECT_DOUBLE_EQ(run.Time(), t);
  zek::Integrator again(fs, options);
  EXPECT_FALSE(again.Start());
  EXPECT_NE(again.Report().message.find(full + " = "), std::string::npos) << again.Report().message;
}

}  // namespace changed_value
