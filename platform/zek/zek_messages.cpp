#include "zek_messages.h"

#include <cstdio>

namespace zek {

namespace {
struct Reports {
  ZEKMessageSink* sink = nullptr;
  std::vector<std::string> texts;
  std::vector<MessageLevel> levels;
};
Reports& reports() {
  static Reports r;
  return r;
}
}  // namespace

const char* LevelName(MessageLevel level) {
  switch (level) {
    case MessageLevel::Information:
      return "information";
    case MessageLevel::Warning:
      return "warning";
    case MessageLevel::Error:
      return "error";
  }
  return "?";
}

int LevelStatus(MessageLevel level) {
  return level == MessageLevel::Error ? -1 : level == MessageLevel::Warning ? 1 : 0;
}

void SetMessageSink(ZEKMessageSink* sink) { reports().sink = sink; }
ZEKMessageSink* MessageSink() { return reports().sink; }

void addDiagnostic(const std::string& text, MessageLevel level) {
  Reports& r = reports();
  r.texts.push_back(text);
  r.levels.push_back(level);
  const std::string first = std::string("host ") + LevelName(level) + ": ";
  if (r.sink == nullptr) {
    std::fprintf(stderr, "%s%s\n", first.c_str(), text.c_str());
    return;
  }
  // One line per line of the text, the first one saying who speaks.
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    r.sink->WriteLine((start == 0 ? first + line : line).c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  r.sink->EndMessage(LevelStatus(level));
}

const std::vector<std::string>& diagnostics() { return reports().texts; }
const std::vector<MessageLevel>& diagnosticLevels() { return reports().levels; }
void clearDiagnostics() {
  reports().texts.clear();
  reports().levels.clear();
}

}  // namespace zek
