// Regimes a user may ask for that have no answer, or ask the impossible,
// as a row of the list tests (input_list.h) with what its refusal must
// name: solved from the model's defaults to a state the row's checks
// accept, or refused with every part of `said` in the solve's message.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"

namespace regimes {

struct Regime {
  input_list::Row row;
  std::vector<std::string> said;  // empty: it solves
  // Started as a run from given values (a model with no steady state)
  // in place of a steady solve.
  bool run = false;
};
inline void PrintTo(const Regime& r, std::ostream* os) { *os << r.row.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Regime>& info) { return info.param.row.name; }

// The row's sheet solved steady, or started as a run (`run`): whether it
// succeeded, with its message.
inline bool SolvedOrStarted(input_list::Sheet& s, bool run, std::string& message) {
  if (run) {
    zek::Integrator started(s.fs);
    const bool ok = started.Start();
    message = started.Report().message;
    return ok;
  }
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  message = solved.message;
  return solved.ok;
}

// The list rows' bad-input sweep (input_list.h) over the regime's row, on
// the assembly its start is (a run's, where it starts as one).  A regime
// whose own values the given values' check refuses is that refusal, named
// by its own test: it has no value left to sweep.
inline void ExpectImpossibleGivenValuesRefusedByPath(const Regime& regime) {
  const zek::Phase phase = regime.run ? zek::Phase::Initial : zek::Phase::Steady;
  const input_list::sweep::Sweep sweeping;
  input_list::Sheet s(regime.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, regime.row));
  ASSERT_TRUE(s.build()) << s.error;
  zek::Assembly own(s.fs, phase);
  if (!own.Assemble() && (own.Error().rfind("given values outside what they can be:", 0) == 0 ||
                          own.Error().rfind("given values that cannot be together:", 0) == 0)) {
    EXPECT_FALSE(regime.said.empty()) << "refused at its own values, yet said to solve: " << own.Error();
    return;
  }
  input_list::ExpectImpossibleGivenValuesRefusedByPath(regime.row, phase);
}

inline void ExpectSolvedOrRefused(const Regime& regime) {
  const input_list::Row& r = regime.row;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  std::string message;
  const bool ok = SolvedOrStarted(s, regime.run, message);
  if (regime.said.empty()) {
    ASSERT_TRUE(ok) << message;
    if (r.answer) r.answer(s.fs);
    return;
  }
  EXPECT_FALSE(ok) << "refused for want of: " << regime.said.front();
  for (const std::string& part : regime.said)
    EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
}

}  // namespace regimes
