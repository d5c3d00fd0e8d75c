// What the host stand-in reports to its user: notes on things that are not
// failures of a call but that a user should see (a variable in no
// equation, a structure name that does not resolve, a routine that
// refuses its input).
//
// Every report goes to the host's message sink, the one the host hands to
// the model library in its initialisation record (Library::Initialize), so
// that the host's notes and the models' KrPrint messages arrive in one
// channel, each ending with the status of its level.  Standard error takes
// them only while no sink is set.  Reports are also kept, for tests.
#pragma once
#include <string>
#include <vector>

#include "platform/zek/zek_interfaces.h"

namespace zek {

enum class MessageLevel { Information, Warning, Error };

const char* LevelName(MessageLevel level);  // "information", "warning", "error"
// The status a report ends with at the sink: 0, 1 and -1; negative means an
// error, as for the models' messages.
int LevelStatus(MessageLevel level);

// The sink of every report from now on; null: standard error.
void SetMessageSink(ZEKMessageSink* sink);
ZEKMessageSink* MessageSink();

// A number as a report shows it: ten significant digits.
std::string ShownNumber(double x);
// A change from `a` to `b` as "a to b", with as many more digits as tell
// two different values apart (up to the 17 that tell any two).
std::string ShownChange(double a, double b);

// Reports `text` (lines separated by '\n') at `level`.
void addDiagnostic(const std::string& text, MessageLevel level = MessageLevel::Warning);

// A condition many objects may meet at once (a structure reference on its
// dummy instance in every stage of a column, the free variables of a
// flowsheet) is said once, not once per object.  GroupedReport gives the
// text: one object, "<path>: <condition>"; more, the condition with how
// many objects meet it, in how many top-level models (the first name of a
// path), and the first `kShownPaths` paths; when that leaves some out, it
// ends with `whereAll`, where the whole list is found.
constexpr size_t kShownPaths = 5;
std::string GroupedReport(const std::string& condition, const std::vector<std::string>& paths,
                          const std::string& whereAll);

// While gathering (a flowsheet's build, or a value set on a flowsheet,
// whose build says what it makes a model say), addGatheredDiagnostic keeps
// the report for EndGathering, once per condition and path; otherwise it
// reports "<path>: <condition>" at once.
struct GatheredCondition {
  std::string condition;
  MessageLevel level;
  std::vector<std::string> paths;  // in the order met, each once
};
void BeginGathering();
bool Gathering();
std::vector<GatheredCondition> EndGathering();
void addGatheredDiagnostic(const std::string& condition, const std::string& path,
                           MessageLevel level = MessageLevel::Warning);
// The reports since the last clear, and their levels in the same order.
const std::vector<std::string>& diagnostics();
const std::vector<MessageLevel>& diagnosticLevels();
void clearDiagnostics();

}  // namespace zek
