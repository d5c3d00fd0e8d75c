// Dynamic runs: implicit integration of a flowsheet's equations over model
// time.
//
// A run starts at time 0 with a consistent initialisation, either a steady
// start (every time derivative 0, as in a steady-state solve) or from given
// values (variables with specification 2 held, specification 8 solved with
// its derivative held at 0).
//
// The variable-step method is SUNDIALS IDA: the model equations and
// connections are the residuals F(t, y, y') of a DAE whose unknowns y are
// those of a step (the states' derivatives excepted), and y' holds the
// states' derivatives (the other unknowns are algebraic).  IDA chooses the
// order (1 to maxOrder) and the step, tests the local error of the states
// (the algebraic unknowns follow from them at every point, and an
// algebraic quantity that jumps where a branch changes must not stop the
// step that crosses it) and decides when to form the matrix
// dF/dy + c_j dF/dy' again, assembled sparse and factorised by KLU with
// one symbolic analysis for the run; the model's Jacobian in it is
// evaluated again only after a failed step or every so many steps (a new
// c_j alone is combined with the last one).  IDA is held to a quarter of the
// tolerances, so that the error at the times a run reports (what the
// local errors add up to) stays within them.  A residual that is not
// finite, or an unknown past one of its bounds by more than the tolerance, makes IDA cut
// the step; an unknown bounded only by 0 on one side is held there by
// IDA's constraints.  The fixed-step method takes backward Euler steps of
// exactly the given size with the host's Newton solver, for discrete
// checks: each step solves the model equations together with the
// formula der(x) = (x - x_n) / h of every state (a variable whose time
// derivative occurs in an equation), the derivatives being unknowns of
// their own.
//
// Run-time conditions are root functions of IDA (a value whose sign
// changes where the condition does).  Where one changes, the conditions
// are read at points where the algebraic unknowns are solved (IDA's
// interpolant runs straight across an algebraic unknown that jumps there),
// the change is located to within the switch tolerance, and the run goes
// on from there with the branches of that point: at order 1 the step to
// the change is backward Euler from the last point; above, the states come
// from the interpolant and a short backward Euler step on (a hundred
// millionth of the span) makes the rest consistent.  So the run restarts
// when an input changed between two calls (the residuals at the last point
// differ from what they were when the last call ended) and where the
// solution mode changes at the first step of a run; IDACalcIC completes a
// start only where that step finds no solution.  A change of branch that
// IDA's iteration cannot cross (its equations differ on the two sides) is
// crossed by the host's Newton solver in a backward Euler step from the
// switch tolerance's length up.  A condition that keeps changing without
// the run advancing, or changes just ahead where the run stops, is named.
//
// At each restart the algebraic unknowns' y', which no start gives, is
// measured by a short backward Euler step: IDA carries every unknown along
// the polynomial through its y' and finds the conditions' changes on it.
//
// During a step Time() is the time of the new point and SolutionMode() is
// 2; in the initialisation solve they are 0 and 1.  The initialisation and
// each restart start with the outputs of procedures that read nothing the
// solve changes (the solution mode, a clock) at that time and mode, so
// that they start on their branches.
//
// Delays: while a run is under way the integrator answers the delay hook.
// It keeps the history of every delayed expression (known by its object
// and its place among the object's received equations, whichever run-time
// branches are active; zek_delay_sites.h) at the start and at every
// accepted point, those of branches not in force included, so that a
// delay first asked after a branch switches finds its operand's history;
// the value before the start is the value at the start, and between
// points it interpolates linearly.  A span that reaches into the current
// step interpolates towards the current value, so the answer then depends
// on it.  Samples older than the longest span asked of an expression are
// dropped as time goes on.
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
  double minStep = 1e-12;     // smallest step, model time units
  double maxStep = HUGE_VAL;  // largest step
  double relTol = 1e-6;       // local error tolerance of the states
  double absTol = 1e-8;
  // A condition change is located to within this span (relative to the
  // time, at least absolute), and a change IDA cannot cross is crossed by
  // a step of this length (or longer); changes closer together make no
  // progress, and more than maxSwitchesWithoutProgress of them in a row
  // stop the run.
  double switchTolerance = 1e-8;
  int maxSwitchesWithoutProgress = 8;
  NewtonOptions newton;  // of the initialisation and the fixed steps
};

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
  double lastSwitchTime = 0.0;
  std::string lastSwitch;   // the conditions that changed there
  int states = 0;
  int unknowns = 0;         // of a step's system
  std::string Summary() const;
};

class DelayHistory;
struct IdaRun;

class Integrator {
 public:
  explicit Integrator(Flowsheet& flowsheet, const IntegrationOptions& options = {});
  ~Integrator();
  Integrator(const Integrator&) = delete;
  Integrator& operator=(const Integrator&) = delete;

  // Builds the flowsheet if needed and solves the initialisation at time 0.
  bool Start();
  // Integrates from the current time to t (Start first if not started).
  bool IntegrateTo(double t);
  double Time() const { return m_t; }
  const IntegrationReport& Report() const { return m_report; }

  // --- results ---
  // Records the variable at `path` ("M.H", "B1.X(\"WATER\")") at the start
  // and at every accepted point from now on; false with a message in the
  // report when the path names no variable or parameter.
  bool Record(const std::string& path);
  const std::vector<double>& Times() const { return m_times; }
  // The values of recorded path k, one per time.
  const std::vector<double>& Series(int k) const { return m_series[static_cast<size_t>(k)]; }
  // The recorded series as CSV: a header "time,<path>,...", then a row per
  // time, numbers with 17 significant digits.
  void WriteCsv(std::ostream& out) const;
  bool WriteCsv(const std::string& file) const;

 private:
  bool fail(const std::string& message);
  // The variable-step and the fixed-step method from the current time.
  bool integrateIda(double tEnd);
  bool integrateFixed(double tEnd);
  // One backward Euler step of size h from the last accepted point.
  bool fixedStep(double h);
  // Counts a change of the conditions at the current time; false (with the
  // report) when the run switches without progress.
  bool noteSwitch(const std::vector<char>& now);
  // Sets the outputs of procedures that see no unknown but their own to
  // what they give at the current time and mode (Assembly::SettleOwnOutputs).
  void settle(Assembly& system, std::vector<double>& x);
  // A new linear solver: a fresh analysis and factorisation at the next step.
  void freshLinearSolver();
  // The failure message of conditions that keep changing at the current time.
  std::string chattering(const std::string& conditions) const;
  // The recorded variable at `path`; null with a message in the report.
  ZQ_VarParam* findRecorded(const std::string& path);
  // Evaluates the step system at the current point to note the delayed
  // operands, and keeps them as samples at time t.
  void recordDelays(double t);
  std::string changedConditions(const std::vector<char>& now) const;
  // The step system's residuals at the current values.
  std::vector<double> residualsNow();

  Flowsheet& m_fs;
  IntegrationOptions m_opt;
  IntegrationReport m_report;
  std::unique_ptr<Assembly> m_system;  // of the step phase
  std::unique_ptr<IdaRun> m_ida;
  std::unique_ptr<KluSolver> m_linear;  // of the fixed steps
  bool m_started = false;
  double m_t = 0.0;
  // The residuals at the last point as the last call (or Start) left it.
  std::vector<double> m_startResiduals;
  std::vector<char> m_conditions;  // at the last accepted point
  int m_stuckSwitches = 0;
  bool m_switched = false;  // a switch since Start
  double m_fixedStep = 0.0;  // of the fixed-step method, once chosen
  IntegrationReport m_ownCounts;  // the counts of the host's own solves
  std::unique_ptr<DelayHistory> m_delays;
  void sample();
  std::vector<std::string> m_recordedPaths;
  std::vector<ZQ_VarParam*> m_recorded;
  std::vector<double> m_times;
  std::vector<std::vector<double>> m_series;
};

}  // namespace zek
