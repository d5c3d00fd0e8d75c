// Audit probe: a ramp of the host's schedule that ends at a value a given
// cannot take, begun from a run at its last output time, is refused by
// path where the ramp begins, before any step towards it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_integrator.h"

namespace ramped_bad_value {

inline void ExpectRefusedWhereTheRampBegins(zek::Flowsheet& fs, zek::Integrator& run, const std::string& full,
                                            double value, double until) {
  ZQ_REALVARIABLE* variable = dynamic_cast<ZQ_REALVARIABLE*>(fs.Find(full));
  ASSERT_NE(variable, nullptr) << full;
  const double before = variable->v();
  const double t = run.Time(), at = t + 0.25 * (until - t), end = t + 0.75 * (until - t);
  ASSERT_TRUE(run.Ramp(full, at, end, value)) << run.Report().message;
  EXPECT_FALSE(run.IntegrateTo(until)) << "ran on to " << run.Time();
  const std::string& said = run.Report().message;
  ::testing::Test::RecordProperty("said", said);
  EXPECT_NE(said.find(full + " = "), std::string::npos) << said;
  EXPECT_NE(said.find("the values the ramps under way end at"), std::string::npos) << said;
  EXPECT_DOUBLE_EQ(run.Time(), at) << said;
  EXPECT_EQ(variable->v(), before) << said;
  run.ClearSchedule();
}

}  // namespace ramped_bad_value
