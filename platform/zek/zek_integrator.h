// Dynamic runs: implicit integration of a flowsheet's equations over model
// time (hours, the models' time unit; zek_initialisation.h for the start).
//
// A run starts at time 0 with a consistent initialisation, either a steady
// start (Start::Steady: every time derivative 0, as in a steady-state
// solve) or from given values (Start::GivenValues: variables with
// specification 2 held, specification 8 solved with its derivative held
// at 0).
//
// More on it: README.md in this folder, section "zek_integrator.h".
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "zek_assembly.h"

namespace zek {

inline constexpr int kMaxOrder = 5;  // of the variable-step method

struct IntegrationOptions {
  enum class Method { Bdf, FixedEuler };
  enum class Start { GivenValues, Steady };
  Method method = Method::Bdf;
  Start start = Start::GivenValues;
  int maxOrder = kMaxOrder;   // highest order of the variable-step method, 1 to kMaxOrder
  // The first step (variable) or the step (fixed); 0: IDA's choice, or a
  // thousandth of the span.
  double step = 0.0;
  double minStep = 0.0;       // smallest step (0: none, IDA's default), model time units
  double maxStep = HUGE_VAL;  // largest step
  double relTol = 1e-6;       // IDA's local error tolerances
  double absTol = 1e-8;
  // Condition changes closer together than this (relative to the time, at
  // least absolute) make no progress, and more than
  // maxSwitchesWithoutProgress of them in a row stop the run.
  double switchTolerance = 1e-8;
  int maxSwitchesWithoutProgress = 8;
  NewtonOptions newton;  // of the initialisation and the fixed steps
  // Every point of the search for a switch's crossing made consistent on
  // the whole system, as it was before its part (zek_ida.h,
  // ConsistentCrossing): for measuring the part against it.
  bool crossingOnWholeSystem = false;
};

// What of `options` cannot be used (a tolerance of 0 or below, its Newton
// options' among them), on one line parted by "; "; empty when all can.  A run refuses them at its start, before any work.
std::string RefusedOptions(const IntegrationOptions& options);

struct IntegrationReport {
  bool ok = false;
  std::string message;      // the first problem, with names and the last good time
  double time = 0.0;        // the last good time
  int steps = 0;            // accepted steps
  int rejected = 0;         // failed error tests and failed Newton iterations
  int newtonFailures = 0;   // of those, the ones whose Newton iteration failed
  int newtonIterations = 0;
  int residualCalls = 0;
  int jacobianCalls = 0;
  int analyses = 0;
  int factorisations = 0;
  int refactorisations = 0;
  int switches = 0;         // located condition changes
  // The search for a switch's crossing at consistent values (zek_ida.h,
  // ConsistentCrossing): the points it made consistent, of them those
  // made on the whole system, and the thread's CPU time it took.
  int crossingPoints = 0;
  int crossingWholePoints = 0;
  double crossingSeconds = 0.0;
  double lastSwitchTime = 0.0;
  std::string lastSwitch;   // the conditions that changed there
  int states = 0;
  int unknowns = 0;         // of a step's system
  std::string Summary() const;
};

class DelayHistory;
class IdaAdapter;
class BackwardEuler;
class Recording;
class InputSchedule;

class Integrator {
 public:
  explicit Integrator(Flowsheet& flowsheet, const IntegrationOptions& options = {});
  ~Integrator();
  Integrator(const Integrator&) = delete;
  Integrator& operator=(const Integrator&) = delete;

  // Builds the flowsheet if needed and solves the initialisation at time 0.
  bool Start();
  // Integrates from the current time to t (Start first if not started).
  // A steady solve on the flowsheet between two calls is a change of its
  // values: the run goes on from the steady answer (its states too),
  // restarted consistent there.  Where anything built the flowsheet anew
  // since the start for a change only a build takes up (a steady solve,
  // a count of the degrees of freedom, another run's start), every call
  // is refused, naming what built it and what it took up, until a new
  // Start.  A steady solve that failed leaves its iterate on the
  // flowsheet to be read for why, until the next call (or a series asked
  // for), which puts back what it moved and no one set since: the run
  // goes on from the point it held before the solve.
  bool IntegrateTo(double t);
  double Time() const { return m_t; }
  const IntegrationReport& Report() const { return m_report; }

  // --- results ---
  // Records the variable at `path` ("M.H", "B1.X(\"WATER\")") from now on:
  // at the current point once the run has started, and at every point
  // after it (the start and every accepted step); false with a message in
  // the report when the path names no variable or parameter.
  bool Record(const std::string& path);
  const std::vector<double>& Times() const;
  // The values of recorded path k, one per time.
  const std::vector<double>& Series(int k) const;
  // The recorded series as CSV: a header "time,<path>,...", then a row per
  // time, numbers with 17 significant digits.
  void WriteCsv(std::ostream& out) const;
  bool WriteCsv(const std::string& file) const;

  // --- given values that change during the run ---
  // A step of the given variable at `path` (a variable of specification
  // fixed that the equations read) to `value` at time t.  The run stops
  // exactly at t, takes the step there and restarts from it, as after a
  // value changed between two calls.  False with a message in the report
  // (naming the path) when the path names no given variable, t lies
  // before the current time, or it falls within a ramp of the variable.
  bool Schedule(const std::string& path, double t, double value);
  // A ramp of it from its value at t0 to `value` at t1, linear in between:
  // the run stops at t0 and t1 (where the input's slope jumps) and
  // between them the value follows the ramp at every time the equations
  // are evaluated at.  Refused as Schedule, and where it overlaps another
  // ramp of the variable or t1 is not after t0.
  bool Ramp(const std::string& path, double t0, double t1, double value);
  // Forgets every step and ramp not yet taken (values already set stay).
  void ClearSchedule();

 private:
  bool fail(const std::string& message);
  // A stop of the run under way: `message`, then the given values changed
  // since the last output time (changedNote), whatever stopped it.  A
  // holder's stop leaves out those its note names already with their
  // values (the flows that ran it dry, and what to change of them), and
  // names the others without advice of its own.
  bool stop(const std::string& message);
  bool holderStop(const std::string& message);
  // A stop at a state the models refuse (RefusedRunState's `why`): a
  // holder's stop where it opens on a holder filled or run dry.
  bool stateStop(const std::string& at, const std::string& why);
  // The scheduled changes due at the current time; `begun`: the schedule's
  // entries whose ramps begin there.
  void takeSchedule(std::vector<int>& begun);
  // The values the ramps under way end at, checked as at the start where
  // one begins.
  bool checkRampEnds(const std::vector<int>& begun);
  // Given values changed since the last output time or by the schedule
  // checked as at the start (Assembly::CheckGiven): every value the start
  // weighs, those no equation reads among them (m_unreadChecked).
  bool checkChangedGiven();
  // Integrates from the current time to t, with no scheduled change in
  // between, and keeps what the next stretch compares with.
  bool advance(double t);
  // The variable-step and the fixed-step method from the current time.
  bool integrateIda(double tEnd);
  bool integrateFixed(double tEnd);
  // IDA restarted at the current time, consistent on the current branches;
  // `before`: the branches before the switch that asks for it.
  bool restart(double tEnd, const std::vector<char>& before);
  // The conditions a little way on along the states' derivatives; those
  // `switched` at this point by the way their margins move.
  std::vector<char> conditionsAhead(const std::vector<char>& switched);
  // `now`, the conditions at the point IDA stands at, with the branches
  // held kept by each that stands within its band of 0 (its round-off,
  // IdaAdapter::ConditionBands) and
  // stays there `span` on along the slopes.
  std::vector<char> keptAtZero(std::vector<char> now, double span);
  // The report of IDA's failure with `flag` at the current time.
  bool idaFailed(int flag);
  // Where the last step, from `from` to the current time, reached a state
  // no model can be in: false, the run stopped where that state begins.
  bool refusedWithin(double from);
  // Counts a change of the conditions at the current time; false (with the
  // report) when the run switches without progress.
  bool noteSwitch(const std::vector<char>& now);
  // Sets the outputs of procedures that see no unknown but their own to
  // what they give at the current time and mode (Assembly::SettleOwnOutputs).
  void settle();
  void addOwn(const NewtonReport& n, const Assembly::Evaluations& settled);
  void countIda();
  // IDA's failure message with the last evaluation it was refused.
  // `why` and what names its cause: the last evaluation refused, else the
  // matrix singular (unless `matrix` is false: a step failed on its error
  // test, whose unknown the error names, had a matrix that factorised),
  // else the Newton iteration replayed.
  std::string withRefusal(std::string why, bool matrix = true) const;
  // A failed restart's reason from IDA's words on it (`words`): the flag's
  // meaning and the host's notes before them, never the words alone.
  std::string restartFailure(std::string words) const;
  // IDA's word on a step's Newton iteration that did not converge, with
  // the unknown whose correction weighed most (IdaAdapter::NewtonNote).
  std::string unsettled(std::string why) const;
  // "; given values changed since the last output time: ..." and what to
  // change (not after a `holder`'s note, which says it), those `named`
  // holds as "path = " left out; empty where none.
  std::string changedNote(const std::string& named = {}, bool holder = false) const;
  // "; ramps of the schedule under way, their values not yet moved: ..."
  // (InputSchedule::UnmovedRamps), and what to change if `advise`; empty
  // where none.
  std::string unmovedRampsNote(bool advise) const;
  // The unknowns at a limit of their range where the run stopped, heading
  // past it (IdaAdapter::LimitNote).
  std::string limitNote() const;
  // The failure message of conditions that keep changing at the current time.
  std::string chattering(const std::string& conditions) const;
  std::string changedConditions(const std::vector<char>& now) const;
  // A point of the run: its delays' operands kept and its values recorded
  // (`alongside` one at the same time: the other side of a switch).
  // The point to the delays' history and, if `recorded`, to the series.
  // `bends`: the operands' slopes may change there (DelayHistory::Record).
  void keepPoint(bool alongside = false, bool recorded = true, bool bends = false);
  // The step system's residuals at the current values.
  std::vector<double> residualsNow();

  Flowsheet& m_fs;
  IntegrationOptions m_opt;
  IntegrationReport m_report;
  std::unique_ptr<Assembly> m_system;  // of the step phase
  std::unique_ptr<IdaAdapter> m_ida;
  // The builds that had taken up changes only a build takes up when the
  // run started (Flowsheet::TakenUpByBuilds).
  size_t m_takenUpAtStart = 0;
  // Past them, what built the flowsheet anew and what it took up, with
  // what to do (the refusal's words); empty while the run stands on the
  // flowsheet as built.
  std::string builtAnew() const;
  bool onItsBuild() const { return m_started && builtAnew().empty(); }
  // Puts back what a steady solve that failed since the last output
  // moved (Flowsheet::PutBackFailedSolve), while the run stands on the
  // flowsheet as built.
  void putBackFailedSolve();
  std::unique_ptr<BackwardEuler> m_euler;
  bool m_started = false;
  double m_t = 0.0;
  // The residuals at the last point as the last call's stretch (or Start)
  // left it.
  std::vector<double> m_startResiduals;
  // The values the rows read besides unknowns (Assembly::ReadValues) there:
  // what a failure compares with to name the given values changed since.
  std::vector<double> m_given;
  std::vector<double> givenNow() const;
  // The given values no row reads that the start's check weighed
  // (Assembly::UnreadChecked, then UnreadCheckedParameters), and their
  // values where m_given was taken: a change of one between calls is
  // checked as a read one's is.
  std::vector<ZQ_VarParam*> m_unreadChecked;
  std::vector<double> m_unreadGiven;
  std::vector<double> unreadNow() const;
  // The given values that differ from m_given (a step since the last
  // output time, or a ramp's move).
  std::vector<ZQ_VarParam*> steppedGiven() const;
  std::vector<char> m_conditions;  // at the last accepted point
  int m_stuckSwitches = 0;
  bool m_switched = false;  // a switch since Start
  bool m_restartDue = false;
  // The user changed an input between the start and the first call: the
  // run begins with a step, whose earlier side the delays keep.
  bool m_stepAtStart = false;
  double m_switchedAheadAt = -HUGE_VAL;  // where a failed step last switched along the slopes
  double m_restartedAfterFailureAt = -HUGE_VAL;  // where failed steps last restarted IDA
  double m_callEnd = 0.0;  // where the current call to IntegrateTo ends
  // What a retry sets back where it fails: the values, the branches held
  // and the switches' counts.
  struct KeptBranches {
    std::vector<double> values;
    std::vector<char> conditions;
    int stuck = 0;
    bool switched = false;
  };
  KeptBranches keepBranches() const;
  void takeBack(KeptBranches&& kept);
  // The point where IDA's steps failed before the states were held over
  // the span they cannot tell apart, and the failure's report there, kept
  // until IDA's steps from the held point have covered that span again.
  struct HeldPoint {
    KeptBranches kept;
    IntegrationReport report;
    double t = 0.0;
    double until = 0.0;  // where IDA's steps have covered the held span again
  } m_held;
  bool m_holdPending = false;
  // Back at that point, its failure the report's: false.
  bool heldFailed();
  std::vector<char> m_switchedFrom;  // the branches before a switch at the end of the last call
  double m_fixedStep = 0.0;  // of the fixed-step method, once chosen
  IntegrationReport m_ownCounts;  // the counts of the host's own solves
  std::unique_ptr<DelayHistory> m_delays;
  std::unique_ptr<Recording> m_recording;
  std::unique_ptr<InputSchedule> m_schedule;
  bool m_scheduleStepped = false;  // the schedule stepped a value at the current time
  bool m_scheduleRestart = false;  // the next restart is at a breakpoint of the schedule
  bool m_bendRestart = false;  // the next restart follows an input's step
  bool m_changedByCaller = false;  // a given value changed since the last call (its first stretch)
  bool m_delayStepped = false;  // a delayed step arrived where the next restart is made
};

}  // namespace zek
