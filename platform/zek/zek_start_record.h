// The start walk's record: what each step of a walk gave, for a user who
// asks why a solve began where it did.  Kept only when asked
// (RecordStarts before the walk): an ordinary solve pays one test of a
// flag per start written.  Each start a walk writes outside a trial (a
// shot's trials and a recycle's rounds are taken back) is one line: the
// unknown by path, the statement that gave it, how (an explicit form, a
// safeguarded Newton method, a shot, a procedure call, the list's own
// value, a join, a carry along a connection, a torn stream's value), and
// whose walk gave it (a model's list, or the walk's own order); a hook
// that keeps the walk's order off its model (Starter::only, unwalked)
// adds a line with its reason.
//
//   S1.T <- statement 12 (Newton, 4 steps) in S1's list
//   S1.F <- statement "balance" (explicit form) by S1's walk
//   S2.IN_F.P <- carried from S1.OUT_P.P
//   S1: its list only, no walk after it: the walk's order would ...
#pragma once
#include <string>
#include <utility>
#include <vector>

class ZQ_Container;
class ZQ_VarParam;
class ZQ_REALVARIABLE;

namespace zek {
class Flowsheet;

// How a start was given.
enum class StartHow : unsigned char {
  Explicit,  // its statement solved for it in one step (an explicit form)
  Newton,    // a safeguarded Newton method on its statement's residual
  Shot,      // a secant on a statement that the shot's steps reach
  Call,      // a procedure statement's routine
  Set,       // the list's own value (set, replace, preset)
  Join,      // the other end of one of the model's own joins
  Carried,   // the other end of a connection or a signal between models
  Tear,      // a torn stream's value, at a recycle's last round
};

// What is giving starts now, named by the step that gives them.
struct StartSource {
  const ZQ_Container* model = nullptr;  // whose walk; null: the host's
  StartHow how = StartHow::Set;
  // The list's step ("give", "guess", "renew", "tie", "shoot", "call",
  // "set", ...); null: the walk's own order (Starter::follow).
  const char* step = nullptr;
  int number = 0;              // the statement: its number,
  const char* name = nullptr;  // or its own name ("ZQ_Eqn<n>": number n)
  int steps = 0;               // Newton steps, a shot's trials
  const ZQ_VarParam* from = nullptr;  // Join, Carried: the end it came from
};

// Whether starts are being recorded.
bool RecordingStarts();
// On: from an empty record; off: the record kept for StartRecord.
void RecordStarts(bool on);
// While it lives, the starts written are `source`'s (only where recording).
class StartSourceScope {
 public:
  explicit StartSourceScope(const StartSource& source);
  ~StartSourceScope();
  StartSourceScope(const StartSourceScope&) = delete;
  StartSourceScope& operator=(const StartSourceScope&) = delete;

 private:
  StartSource m_previous;
  bool m_active;
};
// A hook's reason for keeping the walk's order off its model: after its
// list (unwalked false) or altogether.
void RecordStartNote(const ZQ_Container& model, const char* why, bool unwalked);
// A start just written (WriteStart, outside a trial).
void RecordStartWritten(const ZQ_REALVARIABLE& v);
// A flowsheet's start walk (RunStartWalk) begins a fresh record.
void BeginStartRecord();

// What a model's start found no answer can meet (a holder given the level
// of a liquid its feed does not form at the temperature the start finds):
// said after the message of a solve that fails, never in place of an
// answer.  An empty `why` takes back what the model said before (an
// earlier round of the walk); a flowsheet's start walk begins with none.
void NoteNoAnswer(const ZQ_Container& model, const std::string& why);
// The same, of a refusal of an answer weighed at the start that reads
// `operands`: where each of them is given or settled at the start (every
// row it rests on met there), the steady solve is refused by `why` before
// Newton's first step (Assembly::RefusedAtStart).
void NoteNoAnswer(const ZQ_Container& model, const std::string& why, const std::vector<const ZQ_VarParam*>& operands);
void ClearNoAnswerNotes();
// The notes that carry the operands of their refusal: each note's text
// and operands.
std::vector<std::pair<std::string, std::vector<const ZQ_VarParam*>>> NoAnswerRefusals();
// The notes kept, each after "\n  "; empty where there are none.
// `besides`: models (paths) whose notes are left out, with those of the
// models they lie below.
std::string NoAnswerNotes(const std::vector<std::string>& besides = {});
// Whether a note is kept for the model at `path` or for one it lies below
// (a sub-model's state is its holder's).
bool NotedNoAnswer(const std::string& path);

// The record as text, a line each: every line; those of `model` (its
// walk, its sub-models', and what the host carried into it); those of the
// flowsheet's models.
std::string StartRecord();
std::string StartRecord(const ZQ_Container& model);
std::string StartRecord(Flowsheet& flowsheet);
}  // namespace zek
