/*
 * Collects, while the host's start walk runs, one line for each start written and each hook's
 * note, and turns them into text on request. The giver of a start puts a StartSourceScope around
 * the write; RecordStartWritten then reads that shared source and stores a line, and the
 * StartRecord overloads pick lines by a filter and render them through Text. Recording must be
 * switched on before the walk, since nothing is gathered otherwise. The notes on what no answer
 * can meet are separate state: they are kept whether or not recording is on, and go by model path.
 */
#include "platform/zek/zek_start_record.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/zek/zek_container.h"
#include "platform/zek/zek_flowsheet.h"
#include "platform/zek/zek_types.h"

namespace zek {

namespace {
// One line of the record.  The walk runs on one thread, as the host's
// trials do.
struct Line {
  std::string unknown;  // empty: a hook's note
  std::string model;    // whose walk ("" the host's)
  const ZQ_Container* top = nullptr;  // the top-level object the line is about
  StartHow how = StartHow::Set;
  // Kept as the pointer the source held, where `name` is copied, so the characters must outlive
  // the record, as a string literal's do.
  const char* step = nullptr;
  int number = 0;
  std::string name;
  int steps = 0;
  std::string from;
  std::string why;  // a note's reason
  bool unwalked = false;
};
bool g_recording = false;
StartSource g_source;
std::vector<Line> g_lines;

const ZQ_Container* TopContainer(const ZQ_Containable& c) { return dynamic_cast<const ZQ_Container*>(c.Top()); }

// "statement 12" or "statement "balance"": a call's "ZQ_Eqn12" by its number.
std::string Statement(int number, const std::string& name) {
  if (name.empty()) return "statement " + std::to_string(number);
  // The size test keeps a bare "ZQ_Eqn" quoted: with nothing after the prefix the digit search
  // also finds no offender, and the text would end in an empty number. "ZQ_Eqn1a" stays quoted
  // too.
  if (name.rfind("ZQ_Eqn", 0) == 0 && name.size() > 6 && name.find_first_not_of("0123456789", 6) == std::string::npos)
    return "statement " + name.substr(6);
  return "statement \"" + name + "\"";
}

std::string Text(const Line& l) {
  if (l.unknown.empty())
    return l.model + (l.unwalked ? ": not walked: " : ": its list only, no walk after it: ") + l.why;
  std::string s = l.unknown + " <- ";
  switch (l.how) {
    case StartHow::Explicit:
      s += Statement(l.number, l.name) + " (explicit form)";
      break;
    case StartHow::Newton:
      s += Statement(l.number, l.name) + " (Newton, " + std::to_string(l.steps) + " steps)";
      break;
    case StartHow::Shot:
      s += Statement(l.number, l.name) + " (shot, " + std::to_string(l.steps) + " trials)";
      break;
    case StartHow::Call:
      s += Statement(l.number, l.name) + " (call)";
      break;
    case StartHow::Set:
      s += std::string("the list's ") + (l.step != nullptr ? l.step : "set");
      break;
    case StartHow::Join:
      s += "joined to " + l.from;
      break;
    case StartHow::Carried:
      s += "carried from " + l.from;
      break;
    case StartHow::Tear:
      s += "the torn stream's value";
      break;
  }
  if (l.model.empty()) return s;
  // This return has to come before the strcmp below, which needs a step that is not null.
  if (l.step == nullptr) return s + " by " + l.model + "'s walk";
  s += " in " + l.model + "'s list";
  // A statement's step other than give (guess, renew, tie) says so.
  const bool solved = l.how == StartHow::Explicit || l.how == StartHow::Newton;
  // A guess solved by Newton's method in 4 steps reads "S1.T <- statement 12 (Newton, 4 steps) in
  // S1's list (guess)".
  if (solved && std::strcmp(l.step, "give") != 0) s += " (" + std::string(l.step) + ")";
  return s;
}

// `keep` is a plain function pointer, so a filter cannot capture; whatever it compares with comes
// through `what`, which need only live for this call.
std::string Joined(bool (*keep)(const Line&, const void*), const void* what) {
  std::string out;
  for (const Line& l : g_lines)
    if (keep(l, what)) out += Text(l) + "\n";
  return out;
}

// Whether `path` is `model` or lies below it.
bool Below(const std::string& path, const std::string& model) {
  // A shared prefix is not enough, the next character must open a member or an element: "S1.T" and
  // "S1(2)" are below "S1", "S10" is not.
  return path.size() >= model.size() && path.compare(0, model.size(), model) == 0 &&
         (path.size() == model.size() || path[model.size()] == '.' || path[model.size()] == '(');
}
}  // namespace

bool RecordingStarts() { return g_recording; }

void RecordStarts(bool on) {
  if (on) g_lines.clear();
  g_recording = on;
  g_source = {};
}

namespace {
// Per model (its path), what its start found no answer can meet.
std::vector<std::pair<std::string, std::string>> g_noAnswers;
// Per model, the operands of the refusal its note says (none: a note
// alone).
std::vector<std::pair<std::string, std::vector<const ZQ_VarParam*>>> g_noAnswerOperands;
}  // namespace

void NoteNoAnswer(const ZQ_Container& model, const std::string& why) { NoteNoAnswer(model, why, {}); }
void NoteNoAnswer(const ZQ_Container& model, const std::string& why, const std::vector<const ZQ_VarParam*>& operands) {
  // A trial neither adds a note nor takes one back, even with an empty `why`.
  if (InStartTrial()) return;
  const std::string path = model.PathName();
  for (size_t k = 0; k < g_noAnswers.size(); ++k)
    if (g_noAnswers[k].first == path) {
      // Both vectors lose the same index, because NoAnswerRefusals pairs a text with its operands
      // by position alone.
      g_noAnswers.erase(g_noAnswers.begin() + static_cast<std::ptrdiff_t>(k));
      g_noAnswerOperands.erase(g_noAnswerOperands.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  // Tested only after the erase, so an empty reason withdraws the model's earlier note and adds
  // none.
  if (why.empty()) return;
  g_noAnswers.emplace_back(path, why);
  g_noAnswerOperands.emplace_back(path, operands);
}
void ClearNoAnswerNotes() {
  g_noAnswers.clear();
  g_noAnswerOperands.clear();
}
std::vector<std::pair<std::string, std::vector<const ZQ_VarParam*>>> NoAnswerRefusals() {
  std::vector<std::pair<std::string, std::vector<const ZQ_VarParam*>>> refusals;
  for (size_t k = 0; k < g_noAnswers.size(); ++k)
    if (!g_noAnswerOperands[k].second.empty()) refusals.emplace_back(g_noAnswers[k].second, g_noAnswerOperands[k].second);
  return refusals;
}
std::string NoAnswerNotes(const std::vector<std::string>& besides) {
  std::string text;
  for (const auto& [path, why] : g_noAnswers) {
    bool left = false;
    // The listed path is tested against the note's, not the reverse: "S1.A" in `besides` drops the
    // note of "S1", while "S1" leaves a note of "S1.A" in.
    for (const std::string& b : besides) left = left || Below(b, path);
    if (!left) text += "\n  " + why;
  }
  return text;
}
bool NotedNoAnswer(const std::string& path) {
  for (const auto& noted : g_noAnswers)
    if (Below(path, noted.first)) return true;
  return false;
}

void BeginStartRecord() {
  if (g_recording) g_lines.clear();
}

// Whether recording is on is fixed here for the scope's whole life, so the destructor restores
// only what this constructor replaced. Scopes nest, each putting back the source around it.
StartSourceScope::StartSourceScope(const StartSource& source) : m_previous(g_source), m_active(g_recording) {
  if (m_active) g_source = source;
}
StartSourceScope::~StartSourceScope() {
  if (m_active) g_source = m_previous;
}

void RecordStartNote(const ZQ_Container& model, const char* why, bool unwalked) {
  // A hook walks again (within a shot's trials, at each round of its
  // holder's walk): its reason once, where it stands.
  if (!g_recording || InStartTrial()) return;
  Line l;
  l.model = model.PathName();
  // The first reason a model gives stands for the whole record; a later, different one is dropped.
  for (const Line& earlier : g_lines)
    if (earlier.unknown.empty() && earlier.model == l.model) return;
  l.top = TopContainer(model);
  l.why = why != nullptr ? why : "(no reason given)";
  l.unwalked = unwalked;
  g_lines.push_back(std::move(l));
}

void RecordStartWritten(const ZQ_REALVARIABLE& v) {
  // Trials are not tested for here, unlike in RecordStartNote: the caller has to keep their writes
  // out.
  if (!g_recording) return;
  Line l;
  // A path that is not empty is what tells a start's line from a note's in Text.
  l.unknown = v.PathName();
  if (g_source.model != nullptr) l.model = g_source.model->PathName();
  l.top = TopContainer(v);
  l.how = g_source.how;
  l.step = g_source.step;
  l.number = g_source.number;
  if (g_source.name != nullptr) l.name = g_source.name;
  l.steps = g_source.steps;
  if (g_source.from != nullptr) l.from = g_source.from->PathName();
  g_lines.push_back(std::move(l));
}

std::string StartRecord() {
  return Joined([](const Line&, const void*) { return true; }, nullptr);
}

std::string StartRecord(const ZQ_Container& model) {
  const std::string path = model.PathName();
  return Joined(
      [](const Line& l, const void* p) {
        const std::string& m = *static_cast<const std::string*>(p);
        // A line of the host's own goes by the unknown it started, any other by whose walk gave
        // it. A value carried from S1.OUT_P.P to S2.IN_F.P is thus listed for S2, not for S1.
        return l.model.empty() ? Below(l.unknown, m) : Below(l.model, m);
      },
      &path);
}

// Lines are matched by the address of their top-level object, not by path, so equal names in two
// flowsheets do not mix.
std::string StartRecord(Flowsheet& flowsheet) {
  const std::vector<ZQ_Container*> held = flowsheet.Containers();
  return Joined(
      [](const Line& l, const void* p) {
        const auto& all = *static_cast<const std::vector<ZQ_Container*>*>(p);
        for (const ZQ_Container* c : all)
          if (c == l.top) return true;
        return false;
      },
      &held);
}

}  // namespace zek
