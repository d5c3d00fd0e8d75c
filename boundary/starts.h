// The start walk: a model's starts from its own equations, never a second,
// plain-code copy of one.  Before a solve the frame walks every model
// (ExecuteStarts, which the host calls after the set-up and pattern): the
// model's `starts` hook where it has one, then, or in its place, follow(),
// the order its equations give (each equation in force that reads one
// unknown not yet known gives it, each call whose inputs are known starts
// its outputs, each sub-model walks once its holder has given what it can).
// A hook lists only what follow() cannot give, each step with its reason:
//
//   void starts(vandor::Starter& s) {
//     s.guess(PLEG);                       // a loop's first value
//     s.shoot(PR, AREA, [&] {              // PR on the equation that reads
//       s.tied(PFLASH2(1));                // AREA, through the throat's flash
//     });
//   }
//
// A hook not to be followed by the walk says why, s.only("why"); one that
// keeps the walk off its model, s.unwalked("why").  The step kinds and
// what counts as known: boundary/README.md.  A step that cannot run leaves
// its unknown as it was: a start is never an error.
#pragma once
#include <cmath>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "boundary/program.h"
#include "platform/zek/zek.h"
#include "platform/zek/zek_start_record.h"

namespace vandor {

// A model's sub-models as the walk finds them (ports walk nothing of their
// own): its frame keeps them from one walk to the next while the structure
// stands, and forgets them where it may change.
struct SubModels {
  std::vector<ZQ_ModelType*> list;
  bool found = false;
  void forget() {
    list.clear();
    found = false;
  }
};

class Starter {
 public:
  Starter(ZQ_ModelType& model, const eq::Program& program) : m_model(model), m_program(program) {
    m_records.push_back(&program);
    m_walked.reserve(1);
  }
  // `records`: those of every class of the model, which follow() walks
  // (a statement step searches the class's own, `program`).
  // `subModels`: where the model keeps its sub-models found (null: the
  // walk finds them for itself).
  Starter(ZQ_ModelType& model, const eq::Program& program, std::vector<const eq::Program*> records,
          SubModels* subModels = nullptr)
      : m_model(model), m_program(program), m_records(std::move(records)),
        m_subModels(subModels != nullptr ? subModels : &m_ownSubModels) {
    // A record's Walked stays where it is while the walk holds it.
    m_walked.reserve(m_records.size());
  }
  Starter(const Starter&) = delete;
  Starter& operator=(const Starter&) = delete;

  // The outcome of one step, for tests of the walk.
  enum class Outcome { Started, Known, NotReady, NotFound, NoAnswer };

  Outcome give(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, true); }
  Outcome give(const char* name, ZQ_VarParam& unknown) { return solve({0, name}, unknown, true); }
  // The equation in force that reads U and nothing else not known (the
  // first in the records' order where several do), solved for U as the
  // statement's step solves it; NotFound where no equation in force reads
  // U, NotReady where each that does reads another unknown.
  Outcome give(ZQ_VarParam& unknown);
  // The same on the first equation in force that reads U and `with`,
  // where another reads U alone first.
  Outcome give(ZQ_VarParam& unknown, const ZQ_VarParam& with) { return onFirstReading(unknown, &with, true, false); }
  // These given in this order, then the walk's own order.
  template <class... U>
  void first(U&... unknowns) {
    (give(static_cast<ZQ_VarParam&>(unknowns)), ...);
    follow();
  }
  Outcome guess(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, false); }
  // By the unknown: the equation give(U) would take, else the first in
  // force that reads U; or the first in force that reads U and `with`.
  // Solved for U at the others' values as they stand.
  Outcome guess(ZQ_VarParam& unknown);
  Outcome guess(ZQ_VarParam& unknown, const ZQ_VarParam& with) { return onFirstReading(unknown, &with, false, false); }
  Outcome guess(const char* name, ZQ_VarParam& unknown) { return solve({0, name}, unknown, false); }
  Outcome renew(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, false, true); }
  // By the unknown: on the first equation in force that reads U.
  Outcome renew(ZQ_VarParam& unknown) { return onFirstReading(unknown, nullptr, false, true); }
  Outcome renew(const char* name, ZQ_VarParam& unknown) { return solve({0, name}, unknown, false, true); }
  template <class Steps>
  Outcome shoot(int number, ZQ_VarParam& unknown, Steps&& steps) {
    return through({number, nullptr}, unknown, &RunSteps<Steps>, &steps);
  }
  template <class Steps>
  Outcome shoot(const char* name, ZQ_VarParam& unknown, Steps&& steps) {
    return through({0, name}, unknown, &RunSteps<Steps>, &steps);
  }
  // The same from `from` instead of U's value: where the search begins
  // (a plain value, the end of U's range the model knows to hold no root
  // behind it), not a start of U.
  template <class Steps>
  Outcome shoot(int number, ZQ_VarParam& unknown, double from, Steps&& steps) {
    return through({number, nullptr}, unknown, &RunSteps<Steps>, &steps, from);
  }
  template <class Steps>
  Outcome shoot(const char* name, ZQ_VarParam& unknown, double from, Steps&& steps) {
    return through({0, name}, unknown, &RunSteps<Steps>, &steps, from);
  }
  // The same on the statement's equation that has `reads` among its
  // operands, where U reaches the statement only through the steps and
  // the statement is a loop's: an element's energy balance, which reads
  // the element's enthalpy, shot on its temperature.
  template <class Steps>
  Outcome shoot(int number, ZQ_VarParam& unknown, const ZQ_VarParam& reads, double from, Steps&& steps) {
    return through({number, nullptr}, unknown, &RunSteps<Steps>, &steps, from, &reads);
  }
  template <class Steps>
  Outcome shoot(const char* name, ZQ_VarParam& unknown, const ZQ_VarParam& reads, double from, Steps&& steps) {
    return through({0, name}, unknown, &RunSteps<Steps>, &steps, from, &reads);
  }
  // The same where U holds only a user's guess (free, neither a solve's
  // value nor this walk's start): the search begins at the guess and the
  // root replaces it, where the statement gives U more firmly than a
  // guess does (a discharge's temperature at a given efficiency).  Where
  // U is known otherwise, the steps once, at its value.
  template <class Steps>
  Outcome shootOverGuess(int number, ZQ_VarParam& unknown, const ZQ_VarParam& reads, Steps&& steps) {
    return through(m_program, {number, nullptr}, unknown, &RunSteps<Steps>, &steps, NAN, &reads, nullptr, true);
  }
  // Shot on the first equation in force that reads `with` and U, else
  // the first that reads `with` (U reaching it only through the steps):
  // `with` tells the statement, as a number would.
  template <class Steps>
  Outcome shoot(ZQ_VarParam& unknown, const ZQ_VarParam& with, Steps&& steps) {
    return shootWith(unknown, with, &RunSteps<Steps>, &steps, NAN);
  }
  template <class Steps>
  Outcome shoot(ZQ_VarParam& unknown, const ZQ_VarParam& with, double from, Steps&& steps) {
    return shootWith(unknown, with, &RunSteps<Steps>, &steps, from);
  }
  // The residual of the equation shoot(U, with, steps) would take, at each
  // of `at`: U set there and the steps run, each a trial that leaves every
  // start as it was; NaN where a trial leaves the equation without a
  // value.  Empty where no such equation is in force or U is known.  For
  // a hook that, its shot failing, asks whether any U meets the equation.
  template <class Steps>
  std::vector<double> along(ZQ_VarParam& unknown, const ZQ_VarParam& with, const std::vector<double>& at,
                            Steps&& steps) {
    std::vector<double> residuals;
    const Scan scan{&at, &residuals};
    shootWith(unknown, with, &RunSteps<Steps>, &steps, NAN, &scan);
    return residuals;
  }
  Outcome call(int number);
  // The procedure calls in force that give `output`.
  Outcome call(const ZQ_VarParam& output);
  Outcome call(const char* name);
  // The walk's own order, for what a list leaves: every equation in force
  // that reads one unknown not yet known, all else known, gives it (give);
  // every procedure call in force whose inputs are known starts its
  // outputs (call); each sub-model walks its own starts once its holder
  // has given what it can; and round again while a round gives a start.
  // The rate of a state a run's initialisation holds at its value counts
  // as known (at 0, a steady guess) only once the rest gives nothing more.
  // What is left (an unknown only a block of several equations gives)
  // keeps its value for the solve.
  void follow();
  // A sub-model that exists (an array's element, not its stand-in).
  void sub(ZQ_ModelType& model) {
    if (!model.IsSentinel()) model.ExecuteStarts();
  }
  void ties(ZQ_ModelType& model, int statement = 0);
  // Its ties, its own starts, its ties again, within the neighbourhood
  // of the ties: first each of the holder's ends of them that a statement
  // of its own gives from what is known (give), and last each unknown that
  // the holder's equations give from the ends the ties gave back.
  void tied(ZQ_ModelType& model);
  // A hook's list and nothing after it: the frame does not follow the
  // equations' order once the hook returns (the list may still call
  // follow() itself where its order needs the walk's).  `why` says what
  // that walk after the list would do wrong, for the walk's record.
  void only(const char* why) {
    m_followAfter = false;
    m_why = why;
    if (zek::RecordingStarts()) zek::RecordStartNote(m_model, why, false);
  }
  // No walk of the model at all: the hook lists nothing and returns, and
  // the frame does not follow the equations' order either; `why` as for
  // only().
  void unwalked(const char* why) {
    m_followAfter = false;
    m_unwalked = true;
    m_why = why;
    if (zek::RecordingStarts()) zek::RecordStartNote(m_model, why, true);
  }
  // What the start found no answer can meet, said after a failed solve's
  // message (zek::NoteNoAnswer); empty: nothing (taking back an earlier
  // round's).
  void noAnswer(const std::string& why) { zek::NoteNoAnswer(m_model, why); }
  // The same, of what the start weighed from `operands` alone (the
  // values its trials read from outside what they solve): where each is
  // given or settled at the start, the solve is refused by `why` before
  // Newton's first step (zek::NoteNoAnswer's `operands`).
  void noAnswer(const std::string& why, const std::vector<const ZQ_VarParam*>& operands) {
    zek::NoteNoAnswer(m_model, why, operands);
  }
  // The model's first refusal of an answer (Mode::refuseAnswer) among
  // those whose operands the walk knows, weighed at their starts as they
  // stand, with what to give instead; empty where none refuses.  Within a
  // trial that gives the model a state of its own statements, what the
  // model would refuse of that state.
  std::string refusal() const;
  // What refusal() finds, noted as noAnswer(refusal()) notes it, and more:
  // where every operand of the condition that refuses (and of the
  // conditionals decided on the way to it) is given to the solve or
  // settled by the start (each row of the system it rests on met
  // there, so that no solve moves it), the solve is refused by it before
  // Newton's first step (zek::NoteNoAnswer's `operands`).
  void refuseWhereSettled();
  // Whether the values as they stand meet each of the model's own
  // equations in force that reads a value given to the solve, as the
  // host's Newton test holds a row met (its residual within the default
  // residual tolerance of its largest entry by an unknown, each taken at
  // that unknown's scale).  A solve's answer meets them all; one that
  // does not was solved at other given values (a feed's flow,
  // composition or enthalpy, a pressure, a duty given anew since).
  bool meetsGiven() const;
  bool followsAfter() const { return m_followAfter; }
  // Whether the hook kept the walk off the model, and its reason (null
  // where it gave none).
  bool isUnwalked() const { return m_unwalked; }
  const char* why() const { return m_why; }
  void set(ZQ_VarParam& unknown, double value);
  void replace(ZQ_VarParam& unknown, double value);
  void preset(ZQ_REALVARIABLE& input, double value);
  static bool known(const ZQ_VarParam& v) { return zek::StartKnown(v); }

  ZQ_ModelType& model() { return m_model; }

 private:
  Outcome solve(const eq::Statement& statement, ZQ_VarParam& unknown, bool otherKnown,
                bool renew = false);
  Outcome solve(const eq::Program::Found& found, ZQ_VarParam& unknown, bool otherKnown,
                bool renew = false);
  // Whether a step leaves U alone: U known, and not (renewing) a solve's.
  static bool kept(const ZQ_VarParam& v, bool renew) {
    return known(v) && !(renew && zek::SolvedOnly(v));
  }
  using StepsFn = void (*)(void*);
  template <class Steps>
  static void RunSteps(void* steps) {
    (*static_cast<std::remove_reference_t<Steps>*>(steps))();
  }
  // Trials at given points in place of a shot's search (along).
  struct Scan {
    const std::vector<double>* at;
    std::vector<double>* residuals;
  };
  Outcome through(const eq::Statement& statement, ZQ_VarParam& unknown, StepsFn steps, void* context,
                  double from = NAN, const ZQ_VarParam* reads = nullptr) {
    return through(m_program, statement, unknown, steps, context, from, reads);
  }
  Outcome through(const eq::Program& record, const eq::Statement& statement, ZQ_VarParam& unknown,
                  StepsFn steps, void* context, double from, const ZQ_VarParam* reads, const Scan* scan = nullptr,
                  bool overGuess = false);
  Outcome shootWith(ZQ_VarParam& unknown, const ZQ_VarParam& with, StepsFn steps, void* context, double from,
                    const Scan* scan = nullptr);
  // The first equation in force, over the records, that reads `a` (and
  // `b` where named) and is no shot's; its record in `record`.
  eq::Program::Found firstReading(const ZQ_VarParam& a, const ZQ_VarParam* b, const eq::Program*& record);
  // U on the first equation in force that reads it (and `with`), as a
  // statement's step solves it.
  Outcome onFirstReading(ZQ_VarParam& unknown, const ZQ_VarParam* with, bool otherKnown, bool renew);
  Outcome callAt(const char* name, int place);
  // One pass of the model's own equations and calls in force; whether it
  // gave a start.
  bool followOnce();
  // The model's sub-models (found once, kept in m_subModels).
  const std::vector<ZQ_ModelType*>& subModels();
  // Whether equation f reads no member of any of the model's sub-models
  // (a port's members are the model's own).
  bool holderOnly(const eq::Program::Found& f);
  // U from the first equation in force, over the records, that reads it
  // alone of what is not known and is the holder's own (holderOnly).
  Outcome giveByHolder(ZQ_VarParam& unknown);
  // The holder's ends of `model`'s ties in force, in the record's order.
  void tieEnds(ZQ_ModelType& model, std::vector<ZQ_VarParam*>& ends);
  // U from the other end of one of the model's own joins.
  void join(ZQ_VarParam& unknown, ZQ_VarParam& from);

  ZQ_ModelType& m_model;
  const eq::Program& m_program;
  // The walk's record: the source of the starts a step writes, named by
  // the step of the list (null within follow(), the walk's own order).
  zek::StartSource source(zek::StartHow how, const char* step) const {
    zek::StartSource s;
    s.model = &m_model;
    s.how = how;
    s.step = m_following > 0 ? nullptr : step;
    return s;
  }
  static void Name(zek::StartSource& s, const eq::Statement& statement) {
    s.number = statement.number;
    s.name = statement.name;
  }

  bool m_followAfter = true;
  int m_following = 0;   // follow()s open
  bool m_tying = false;  // within ties()
  bool m_unwalked = false;
  const char* m_why = nullptr;
  std::vector<const eq::Program*> m_records;
  std::vector<const ZQ_VarParam*> m_operands;
  std::vector<double> m_entries;
  std::vector<int> m_places;
  std::vector<eq::Program::Found> m_found;
  // followOnce: the branches the conditions take, and each record's
  // equations that read each variable, sorted by variable and then in the
  // record's order (made once, at the record's first start that needs it).
  std::vector<char> m_decided;
  using Reader = std::pair<const ZQ_VarParam*, eq::Program::Found>;
  const std::vector<Reader>& readers(const eq::Program& record);
  std::vector<std::pair<const eq::Program*, std::vector<Reader>>> m_readers;
  const std::vector<Reader> m_noReaders;
  std::vector<eq::Program::CallPlace> m_calls;
  // follow(), per record: its equations found reading nothing unknown
  // since the follow() began, which its rounds pass over (until it returns
  // a start only adds to what is known); whether it has conditions, and
  // where it has none its equations, all in force.  And the model's
  // sub-models.
  // And each equation's operands, by its place, read from the record the
  // first time the walk asks for them: the record and the objects it reads
  // stand while the walk runs, and the walk asks again and again.
  struct Walked {
    const eq::Program* record;
    std::vector<char> settled;
    bool conditions;
    bool calls;
    std::vector<eq::Program::Found> all;
    std::vector<std::pair<int, int>> read;  // where in `operands` and how many; first -1 until read
    std::vector<const ZQ_VarParam*> operands;
  };
  Walked& walked(const eq::Program& record);
  // The operands of equation f of w's record.
  std::span<const ZQ_VarParam* const> operandsOf(Walked& w, const eq::Program::Found& f);
  // The unknown equation f of w's record reads alone (all else known), or
  // null: none (*none set where asked), several, or f is a shot's
  // statement left to its trials.
  const ZQ_VarParam* lone(Walked& w, const eq::Program::Found& f, bool* none = nullptr);
  std::vector<Walked> m_walked;
  SubModels m_ownSubModels;
  SubModels* m_subModels = &m_ownSubModels;
};

}  // namespace vandor
