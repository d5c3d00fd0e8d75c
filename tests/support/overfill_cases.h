// Holders of a vapour space (stages, vessels, the exchanger's volume)
// asked for what their volume cannot hold, as a user asks it: given a
// flow their liquid fills them with, or a level above their volume.  Each
// such answer is refused naming the model, its volume and the liquid's,
// and what to give instead; its neighbour with room enough solves and is
// checked against a value by hand (the row's answer).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "tests/models/input_list.h"

namespace overfill {

struct Case {
  input_list::Row row;
  // Empty: it solves; else what the refusal says, each part in turn.
  std::vector<std::string> said;
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.row.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return info.param.row.name; }

// The case's list given from the model's defaults, solved at steady state.
inline void ExpectSolvedOrRefused(const Case& c) {
  input_list::Sheet s(c.row);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, c.row));
  for (const std::string& path : c.row.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (c.said.empty()) {
    ASSERT_TRUE(solved.ok) << solved.message;
    if (c.row.answer) c.row.answer(s.fs);
    return;
  }
  EXPECT_FALSE(solved.ok);
  size_t at = 0;
  for (const std::string& part : c.said) {
    const size_t found = solved.message.find(part, at);
    EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in turn in\n" << solved.message;
    if (found != std::string::npos) at = found + part.size();
  }
}

}  // namespace overfill
