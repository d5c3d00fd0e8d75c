// What a model's header says a user fixes, checked on the model alone: a
// fresh flowsheet with exactly those values given (and the model's own
// fixed defaults) is square, some equation reads every value given, each
// one is needed (freed, it leaves the system short), and Newton solves it
// from the model's defaults and the few starts given.  A list that names a
// port value no equation reads (a feed's T where the model takes its H),
// leaves one out or names one too many fails here, naming the value.
// The host's note of fixed values no equation reads does not see the
// members it makes for a model's external references (a holder's values
// standing in); the check that each value is needed covers those.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"

namespace specification_list {

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// One configuration and its list.  Paths are below the model, named M.
struct Row {
  std::string name;  // the configuration, as the test's name shows it
  const char* type;
  std::string components;  // quote-terminated names
  Options options;         // set before the first build
  // Ports (multiport connections "port", "name") left open to the user.
  std::vector<std::pair<std::string, std::string>> stubs;
  Values fixes;   // what the list says the user gives
  // What the model fixes by default and the list frees for a value of
  // `fixes` in its place.
  std::vector<std::string> frees;
  Values starts;  // a plain guess where the model's defaults are too far
  // Checks of the solved answer (the model named M), where the row has them.
  std::function<void(zek::Flowsheet&)> answer;
};

inline void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
inline std::string NameOf(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// The model alone on its list with the row's options and open ports; the
// first build comes with the first check.
struct Sheet {
  explicit Sheet(const Row& r) {
    ok = fs.SetComponents("L", r.components) && fs.AddModel(r.type, "M") != nullptr &&
         fs.UseList("M", "L");
    for (const auto& [path, value] : r.options) ok = fs.SetValue("M." + path, value) && ok;
    for (const auto& [port, name] : r.stubs) ok = fs.ConnectStub("M." + port, name) && ok;
    if (!ok) error = fs.Error();
  }
  bool build() {
    if (!fs.NeedsBuild()) return true;
    const zek::BuildResult b = fs.Build();
    error = b.error;
    return b.ok;
  }
  // Whether the system is square (Assemble refuses one that is not).
  bool square() {
    if (!build()) return false;
    zek::Assembly a(fs);
    const bool square = a.Assemble();
    error = a.Error();
    return square;
  }
  bool spec(const std::string& path, ZQ_SpecType s) {
    const bool done = fs.SetSpec("M." + path, s);
    if (!done) error = fs.Error();
    return done;
  }
  zek::Flowsheet fs;
  bool ok = true;
  std::string error;
};

// The checks above, for one row.
inline void ExpectListIsWhatTheModelNeeds(const Row& r) {
  // Given before the first build, as a user's first solve has them: the
  // build's starts then see them.
  Sheet s(r);
  ASSERT_TRUE(s.ok) << s.error;
  for (const auto& [path, value] : r.fixes) {
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
  }
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
  for (const auto& [path, value] : r.starts)
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(value))) << path << ": " << s.fs.Error();
  ASSERT_TRUE(s.square()) << s.error;

  const std::vector<std::string>& unread = s.fs.ReportedPaths(zek::kUnreadFixedVariables);
  for (const auto& given : r.fixes)
    EXPECT_EQ(std::count(unread.begin(), unread.end(), "M." + given.first), 0)
        << given.first << " is given but no equation reads it";

  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_TRUE(solved.ok) << solved.message;
  if (solved.ok && r.answer) r.answer(s.fs);

  for (const auto& given : r.fixes) {
    const std::string& path = given.first;
    ASSERT_TRUE(s.spec(path, ZQ_Free)) << path << ": " << s.error;
    EXPECT_FALSE(s.square()) << path << " is given but the system is square without it";
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << path << ": " << s.error;
  }
}

}  // namespace specification_list
