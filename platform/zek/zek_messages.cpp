/*
 * Keeps the program's user reports in one shared state and passes each on as it arrives. A report
 * is stored with its level, then written line by line to the sink, or to standard error while none
 * is set. Between BeginGathering and EndGathering, conditions tied to a path are grouped instead
 * of reported, and the caller takes the groups away. GroupedReport builds the text for such a
 * group but reports nothing itself.
 */
#include "zek_messages.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <set>
#include <utility>

namespace zek {

namespace {
struct Reports {
  ZEKMessageSink* sink = nullptr;
  std::vector<std::string> texts;
  std::vector<MessageLevel> levels;
  bool gathering = false;
  std::vector<GatheredCondition> gathered;
  // Keyed without the level: a condition met again on the same path at another level is dropped.
  std::set<std::pair<std::string, std::string>> gatheredSeen;  // (condition, path)
};
Reports& reports() {
  static Reports r;
  return r;
}
}  // namespace

std::string ShownNumber(double x) {
  if (std::isnan(x)) return "nan";  // the stream shows the sign bit, which means nothing here
  std::ostringstream s;
  s.precision(10);
  s << x;
  return s.str();
}

std::string ShownChange(double a, double b) {
  std::string from = ShownNumber(a), to = ShownNumber(b);
  // Adds digits only while two different values read alike: 1 and 1 + 1e-12 both show as "1" up to
  // 12 digits and part at 13.
  for (int digits = 11; from == to && a != b && digits <= 17; ++digits) {
    std::ostringstream s, t;
    s.precision(digits);
    t.precision(digits);
    s << a;
    t << b;
    from = s.str();
    to = t.str();
  }
  return from + " to " + to;
}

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

// The sink is neither copied nor owned, so it must outlive its use here or be replaced by null
// first.
void SetMessageSink(ZEKMessageSink* sink) { reports().sink = sink; }
ZEKMessageSink* MessageSink() { return reports().sink; }

void addDiagnostic(const std::string& text, MessageLevel level) {
  Reports& r = reports();
  // Stored before the sink is looked at, so a report is kept whichever way it goes out.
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
    // Past the newline, so start is 0 for the first line only. A text ending in a newline gives
    // one last empty line.
    start = end + 1;
  }
  r.sink->EndMessage(LevelStatus(level));
}

std::string GroupedReport(const std::string& condition, const std::vector<std::string>& paths,
                          const std::string& whereAll) {
  if (paths.empty()) return {};
  if (paths.size() == 1) return paths.front() + ": " + condition;
  std::set<std::string> models;
  // The model is the path up to its first '.' or '(': "B1.Stage(3).T" and "B1(2).T" both count as
  // B1. A path with neither counts whole.
  for (const std::string& p : paths) models.insert(p.substr(0, p.find_first_of(".(")));
  std::string out = condition;
  out += " (";
  out += std::to_string(paths.size());
  out += " in ";
  out += std::to_string(models.size());
  out += " model(s)):";
  for (size_t k = 0; k < paths.size() && k < kShownPaths; ++k) {
    out += ' ';
    out += paths[k];
  }
  if (paths.size() <= kShownPaths) return out;
  out += " and ";
  out += std::to_string(paths.size() - kShownPaths);
  out += " more; all of them: ";
  out += whereAll;
  return out;
}

void BeginGathering() {
  Reports& r = reports();
  r.gathering = true;
  // Gatherings do not nest: a second begin discards what the first had collected.
  r.gathered.clear();
  r.gatheredSeen.clear();
}

bool Gathering() { return reports().gathering; }

std::vector<GatheredCondition> EndGathering() {
  Reports& r = reports();
  r.gathering = false;
  r.gatheredSeen.clear();
  return std::exchange(r.gathered, {});
}

void addGatheredDiagnostic(const std::string& condition, const std::string& path, MessageLevel level) {
  Reports& r = reports();
  if (!r.gathering) {
    addDiagnostic(path + ": " + condition, level);
    return;
  }
  if (!r.gatheredSeen.emplace(condition, path).second) return;
  // Condition and level must both match, so each group has a single level to be reported at.
  for (GatheredCondition& g : r.gathered)
    if (g.condition == condition && g.level == level) {
      g.paths.push_back(path);
      return;
    }
  r.gathered.push_back({condition, level, {path}});
}

// Both lists grow together in addDiagnostic, so one index fits both. The references are to the
// live lists, which clearDiagnostics empties.
const std::vector<std::string>& diagnostics() { return reports().texts; }
const std::vector<MessageLevel>& diagnosticLevels() { return reports().levels; }
void clearDiagnostics() {
  reports().texts.clear();
  reports().levels.clear();
}

}  // namespace zek
