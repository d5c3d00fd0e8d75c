// What the column-family tests share whatever the model: a sink that
// collects the messages the models write, and a flowsheet holding one
// model on its own with the calls it sends for its pattern.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/support/message_log.h"

namespace column_test {

using MessageLog = vandor_test::MessageLog;

using Options = std::vector<std::pair<std::string, KRValue>>;
using Values = std::vector<std::pair<std::string, double>>;

// One model of `type`, named `name`, alone in a flowsheet: its options
// set, built, then its values set.  `ok` turns false when an option or a
// value cannot be set.
template <class Model>
struct Standalone {
  Standalone(const char* type, const std::string& name, const Options& options,
             const Values& values)
      : prefix(name + ".") {
    model = static_cast<Model*>(fs.AddModel(type, name));
    ok = model != nullptr;
    for (const auto& [path, value] : options) ok = fs.SetValue(prefix + path, value) && ok;
    built = fs.Build();
    for (const auto& [path, value] : values) set(path, value);
  }
  void set(const std::string& path, double value) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(prefix + path));
    if (q == nullptr) {
      ok = false;
      return;
    }
    q->SetValue(value);
  }
  // Set-up and pattern of the model alone.
  bool prepare() { return zek::PrepareObject(*model, prepared, error); }
  // The calls of the pattern, from ResetExpressions on, as the recording
  // host logs them while the model is prepared.  Group numbers are the
  // host's running ones: an equation or procedure call keeps its name and
  // index only.
  std::vector<std::string> patternLog() {
    zek::Recorder::instance().start();
    EXPECT_TRUE(prepare()) << error;
    zek::Recorder::instance().stop();
    std::vector<std::string> out;
    bool inPattern = false;
    for (std::string l : zek::Recorder::instance().log()) {
      if (l == "ResetExpressions()") inPattern = true;
      if (!inPattern) continue;
      if (l.rfind("AddEquation(", 0) == 0 || l.rfind("AddProcCall(", 0) == 0)
        l = l.substr(0, l.rfind(','));
      out.push_back(l);
    }
    return out;
  }

  std::string prefix;
  zek::Flowsheet fs;
  Model* model = nullptr;
  zek::BuildResult built;
  zek::PreparedObject prepared;
  std::string error;
  bool ok = true;
};

// The calls of a pattern log from AddEquation(name...) up to the next
// AddEquation.
inline std::vector<std::string> section(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : log) {
    if (l.rfind("AddEquation(", 0) == 0) {
      if (in) break;
      in = l.rfind("AddEquation(\"" + name + "\"", 0) == 0;
    }
    if (in) out.push_back(l);
  }
  return out;
}

}  // namespace column_test
