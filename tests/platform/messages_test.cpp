// The host's reports: through its sink with the status of their level, a
// line per line of text; on standard error only while no sink is set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/zek/zek_messages.h"

namespace {

// Records every call in order: "L:<line>" for WriteLine, "E:<status>" for EndMessage.
struct CallLog : ZEKMessageSink {
  int WriteLine(const char* line) override {
    calls.push_back(std::string("L:") + line);
    return 0;
  }
  int EndMessage(int status) override {
    calls.push_back("E:" + std::to_string(status));
    return 0;
  }
  std::vector<std::string> calls;
};

TEST(HostMessages, GoThroughTheSinkWithTheirLevel) {
  CallLog sink;
  zek::SetMessageSink(&sink);
  zek::clearDiagnostics();
  zek::addDiagnostic("3 free variable(s) in no equation", zek::MessageLevel::Information);
  zek::addDiagnostic("S1.ST: no structure \"S9\"\nusing a dummy instance");
  zek::addDiagnostic("M: Residuals returned -1", zek::MessageLevel::Error);
  zek::SetMessageSink(nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "L:host information: 3 free variable(s) in no equation", "E:0",
                            "L:host warning: S1.ST: no structure \"S9\"",
                            "L:using a dummy instance", "E:1",
                            "L:host error: M: Residuals returned -1", "E:-1"}));
  // Kept for tests, with their levels.
  ASSERT_EQ(zek::diagnostics().size(), 3u);
  EXPECT_EQ(zek::diagnosticLevels()[2], zek::MessageLevel::Error);
}

TEST(HostMessages, GoToStandardErrorWithoutASink) {
  zek::SetMessageSink(nullptr);
  testing::internal::CaptureStderr();
  zek::addDiagnostic("a note", zek::MessageLevel::Warning);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "host warning: a note\n");
}

}  // namespace

namespace {
// A change is shown with the digits that tell its two ends apart: a ramp
// of 20 bar by 1e-12 bar is not "20 to 20".
TEST(HostMessages, AChangeShowsTheDigitsThatTellItsEndsApart) {
  const struct {
    double from, to;
    const char* shown;
  } rows[] = {{20.0, 21.5, "20 to 21.5"},
              {20.0, 20.0 + 1e-9, "20 to 20.000000001"},
              {20.0, 20.0 + 1e-12, "20 to 20.000000000001"},
              {1.0, std::nextafter(1.0, 2.0), "1 to 1.0000000000000002"},
              {-3.0, -3.0, "-3 to -3"}};
  for (const auto& r : rows) EXPECT_EQ(zek::ShownChange(r.from, r.to), r.shown);
}
}  // namespace
