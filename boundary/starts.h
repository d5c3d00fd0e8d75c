// The start walk: a model's starts from its own equations.
//
// A start that depends on the inputs is never a second, plain-code copy of
// an equation.  Before a solve the frame walks every model (ExecuteStarts,
// which the host calls after the set-up and pattern) in the order its
// equations give (follow(), below): each equation in force that reads one
// unknown not yet known gives it, each sub-model walks once its holder has
// given what it can.  A model names, in a hook of its own, only what that
// order cannot give, in the order its unknowns follow from one another
//
//   void starts(vandor::Starter& s) {
//     s.guess(21, PLEG);                   // a loop's first value
//     s.shoot(14, PR, [&] {                // statement "ZQ_Eqn14", on PR
//       s.tied(PFLASH2(1));                // the throat's flash at PR
//     });
//   }
//
// and the frame follows the equations' order after the hook (or in its
// place, where the model has none).  A hook whose list must stand alone
// says so, with its reason: s.alone("why").  A step
//  - give(statement, U): the equation of that statement that has U among
//    its operands (the first such in force at the current values) is solved
//    for U at the current values, when U is not known and every other
//    variable it reads is: an explicit form U == rhs is its value at once
//    (one step of the method below lands on it), an implicit scalar form by
//    a safeguarded Newton method on the equation's own residual and
//    derivative, from the record the evaluations run (boundary/program.h),
//    kept within U's bounds and within the bracket its signs have given;
//  - give(U): the same on the equation in force that reads U with every
//    other variable it reads known, as the walk's own order finds it (the
//    first such in the records' order, where more than one does); U names
//    the step, not its statement;
//  - first(U...): give(U) for each in the order listed, then follow():
//    a list that sets only the order some unknowns take;
//  - shoot(statement, U, steps): U where the statement holds once `steps`
//    (more steps of the walk, run at each trial value of U) have given
//    the other unknowns it reads from U: the throat's pressure ratio of a
//    relation that also reads the throat's state, which the throat's flash
//    gives at that ratio.  A secant method, within U's bounds and the
//    bracket its signs have given, from U's start; the steps' starts at a
//    trial are taken back at the next (zek::BeginStartTrial), follow() in
//    them leaves the shot's statement to the trial, and they run once more
//    at the root, for good (at once at U's value where U is known);
//  - guess(statement, U): the same whatever the other variables hold, a
//    first value that breaks a loop of the statements (a leg's pressure
//    before the drop its densities give);
//  - renew(statement, U): as guess, and where U holds a solve's value
//    (and nothing else made it known) the statement's at the current
//    values in its place: a quantity that a model's defaults read at the
//    inputs as they stand now, not as they stood at the last solve;
//  - call(statement): the procedure statement's routine, run once at the
//    current values when every input it reads is known, starts the
//    outputs that are not (each call of the statement in force: a loop's
//    elements, the branch the values take);
//  - sub(model): the sub-model's own starts, now that its inputs have
//    theirs;
//  - follow(): the order the equations in force give, for all the list
//    leaves (below Starter::follow);
//  - ties(model[, statement]): each tie of the holder to the sub-model
//    (of that statement only, where one is named), an equation in force
//    that reads one member of the sub-model and one variable outside it,
//    gives whichever of the two is not known from the other; tied(model):
//    its ties, sub(model), then its ties again for what it gave back;
//  - set(U, value): a start the model takes from elsewhere than its
//    statements: what its procedures give, as their property package
//    answers at plain values (the flashes' split and phase properties);
//  - replace(U, value): as set, over U's start where the user or a solve
//    gave it (never an input, nor a start of this walk): a value the
//    model's state fixes more firmly than that start (a flash's
//    temperature where its enthalpy is fixed);
//  - preset(U, value): the model's default of an input U that is not free
//    (a fixed scaling factor from the other inputs' values), written at
//    each walk unless the user set U or anyone changed it since the model
//    last gave it (zek::DefaultGiven); a free U takes it as its start.
// Known (zek::StartKnown): a quantity that is no variable, a variable that
// is fixed (one of spec Initial only at a run's initialisation, which holds
// it at its initial value), one the user or a solve gave a value, one
// started earlier in this walk.  A step whose unknown is known, whose statement is not in
// force or not found, or whose method does not converge leaves the unknown
// as it was: a start is never an error.
#pragma once
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "boundary/program.h"
#include "platform/zek/zek.h"

namespace vandor {

class Starter {
 public:
  Starter(ZQ_ModelType& model, const eq::Program& program) : m_model(model), m_program(program) {
    m_records.push_back(&program);
  }
  // `records`: those of every class of the model, which follow() walks
  // (a statement step searches the class's own, `program`).
  Starter(ZQ_ModelType& model, const eq::Program& program, std::vector<const eq::Program*> records)
      : m_model(model), m_program(program), m_records(std::move(records)) {}

  // The outcome of one step, for tests of the walk.
  enum class Outcome { Started, Known, NotReady, NotFound, NoAnswer };

  Outcome give(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, true); }
  Outcome give(const char* name, ZQ_VarParam& unknown) { return solve({0, name}, unknown, true); }
  // The equation in force that reads U and nothing else not known (the
  // first in the records' order where several do), solved for U as the
  // statement's step solves it; NotFound where no equation in force reads
  // U, NotReady where each that does reads another unknown.
  Outcome give(ZQ_VarParam& unknown);
  // These given in this order, then the walk's own order.
  template <class... U>
  void first(U&... unknowns) {
    (give(static_cast<ZQ_VarParam&>(unknowns)), ...);
    follow();
  }
  Outcome guess(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, false); }
  Outcome guess(const char* name, ZQ_VarParam& unknown) { return solve({0, name}, unknown, false); }
  Outcome renew(int number, ZQ_VarParam& unknown) { return solve({number, nullptr}, unknown, false, true); }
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
  Outcome call(int number);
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
  // Its ties, its own starts, its ties again.
  void tied(ZQ_ModelType& model) {
    ties(model);
    sub(model);
    ties(model);
  }
  // A hook whose list must stand alone says why; else the frame follows
  // the equations' order after it.
  void alone(const char* why) {
    (void)why;
    m_followAfter = false;
  }
  bool followsAfter() const { return m_followAfter; }
  void set(ZQ_VarParam& unknown, double value) { zek::SetStart(unknown, value); }
  void replace(ZQ_VarParam& unknown, double value) { zek::ReplaceStart(unknown, value); }
  void preset(ZQ_REALVARIABLE& input, double value) {
    if (input.Spec() == ZQ_Free)
      zek::SetStart(input, value);
    else
      zek::SetDefault(input, value);
  }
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
  Outcome through(const eq::Statement& statement, ZQ_VarParam& unknown, StepsFn steps, void* context,
                  double from = NAN, const ZQ_VarParam* reads = nullptr);
  Outcome callAt(const char* name, int place);
  // The unknown equation f of `record` reads alone (all else known), or
  // null: none, several, or f is a shot's statement left to its trials.
  const ZQ_VarParam* lone(const eq::Program& record, const eq::Program::Found& f);
  // One pass of the model's own equations and calls in force; whether it
  // gave a start.
  bool followOnce();

  ZQ_ModelType& m_model;
  const eq::Program& m_program;
  bool m_followAfter = true;
  std::vector<const eq::Program*> m_records;
  std::vector<const ZQ_VarParam*> m_operands;
  std::vector<double> m_entries;
  std::vector<int> m_places;
  std::vector<eq::Program::Found> m_found;
  // followOnce: the branches the conditions take, and each record's
  // equations that read each variable, sorted by variable and then in the
  // record's order (made once, at the record's first start that needs it).
  std::vector<char> m_decided, m_decidedNow;
  using Reader = std::pair<const ZQ_VarParam*, eq::Program::Found>;
  const std::vector<Reader>& readers(const eq::Program& record);
  std::vector<std::pair<const eq::Program*, std::vector<Reader>>> m_readers;
  const std::vector<Reader> m_noReaders;
  std::vector<eq::Program::CallPlace> m_calls;
};

}  // namespace vandor
