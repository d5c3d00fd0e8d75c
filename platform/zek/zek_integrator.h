// Dynamic runs: implicit integration of a flowsheet's equations over model
// time.
//
// A run starts at time 0 with a consistent initialisation, either a steady
// start (every time derivative 0, as in a steady-state solve) or from given
// values (variables with specification 2 held, specification 8 solved with
// its derivative held at 0).  Each step then solves the model equations
// together with the integration formula of every state (a variable whose
// time derivative occurs in an equation) by Newton's method, the
// derivatives being unknowns of their own:
//   BDF1   der(x) = (x - x_n) / h
//   BDF2   der(x) = ((1 + 2w)/(1 + w) x - (1 + w) x_n + w^2/(1 + w) x_n-1) / h,
//          w = h / h_prev (variable step)
// and at order k in general the derivative at the new point of the
// polynomial through it and the last k points.  The variable-step method
// starts at order 1, goes on at 2, and from there chooses the order (up to
// maxOrder) and the step that the local error test allows to be longest;
// it controls the local error of the states by the difference between
// corrector and predictor, each step held to a tenth of the tolerance, so
// that the error the steps add up to over a run stays within it.  The
// fixed-step method takes backward Euler steps of exactly the given size,
// for discrete checks.
// The symbolic analysis of the sparse LU is kept from step to step, and so
// is its factorisation while Newton's method converges fast with it; when
// convergence slows the Jacobian is evaluated and refactorised (same pivot
// order), and a branch that flips asks for a fresh analysis.
//
// When a run-time condition changes within a step, the step is cut by
// bisection to end just past the change (to within the switch tolerance),
// and the run goes on from there at order 1 with a fresh factorisation.
// So it does when an input changed between two calls (the system's
// residuals at the last point differ from what they were when the last
// call ended): the past points describe the motion before the change.
// The equations choose their branches at the values they are evaluated
// at, so a step that ends past a change must be solved on the branches of
// its end.  Newton's method started from the last point starts on the
// others, and its line search, meeting the change, compares the residuals
// of one branch with those of the other and finds no better point.  A
// step whose iteration fails is therefore tried once more before it is
// cut, every unknown starting on the line through the last two points,
// when that start is on other branches than the last point (order 2 only:
// after a restart the points before may be of other branches).
//
// During a step Time() is the time of the new point and SolutionMode() is
// 2; in the initialisation solve they are 0 and 1.  Each solve starts with
// the outputs of procedures that read nothing it solves for (the solution
// mode) at that time and mode, so that it starts on their branches.
//
// Delays: while a run is under way the integrator answers the delay hook.
// It keeps the history of every delayed expression (known by its object
// and its place among the object's received equations, whichever run-time
// branches are active; zek_delay_sites.h) at the start and at the accepted
// points, those of branches not in force included, so that a delay first
// asked after a branch switches finds its operand's history; the
// value before the start is the value at the start, and between points it
// interpolates linearly.  A span that reaches into the current step
// interpolates towards the current value, so the answer then depends on
// it.  Samples older than the longest span asked of an expression are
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
  double step = 0.0;          // first step (variable) or the step (fixed); 0: a thousandth of the span
  double minStep = 1e-12;     // smallest step, model time units
  double maxStep = HUGE_VAL;  // largest step
  double relTol = 1e-6;       // local error tolerance of the states
  double absTol = 1e-8;
  // A run-time condition that changes within a step is located to within
  // this span (relative to the time, at least absolute); the run restarts
  // there at order 1 with a fresh factorisation.
  double switchTolerance = 1e-8;
  int maxSwitchesWithoutProgress = 8;  // switches at the start of a step in a row
  NewtonOptions newton;
};

struct IntegrationReport {
  bool ok = false;
  std::string message;      // the first problem, with names and the last good time
  double time = 0.0;        // the last good time
  int steps = 0;            // accepted steps
  int rejected = 0;         // steps tried again with a smaller size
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
  // `extrapolated`: the other unknowns start on the line through the last
  // two accepted points too, not where they are; false at once when that
  // start is on the branches of the last point.
  bool step(double h, int order, double& error, bool extrapolated = false);
  // Puts the step system's unknowns and the time back to the last
  // accepted point.
  void restore(const std::vector<double>& x);
  // Sets the outputs of procedures that see no unknown but their own to
  // what they give at the current time and mode (Assembly::SettleOwnOutputs).
  void settle(Assembly& system, std::vector<double>& x);
  // A new linear solver: a fresh analysis and factorisation at the next step.
  void freshLinearSolver();
  // The failure message of conditions that keep changing at the current time.
  std::string chattering(const std::string& conditions) const;
  // Keeps the states' derivatives at the current point as those of the
  // last accepted one and hands back their values.
  std::vector<double> takeStates();
  // The recorded variable at `path`; null with a message in the report.
  ZQ_VarParam* findRecorded(const std::string& path);
  // Evaluates the step system at the current point to note the delayed
  // operands, and keeps them as samples at time t.
  void recordDelays(double t);
  std::string changedConditions(const std::vector<char>& now) const;
  // The scaled local error that step() would have estimated for the last
  // accepted step at order q, from the divided differences of the states
  // over the last q + 2 points (m_past holds at least that many).
  double errorAtOrder(int q) const;
  // What a state's local error is measured in.
  double errorScale(double x) const;

  Flowsheet& m_fs;
  IntegrationOptions m_opt;
  IntegrationReport m_report;
  std::unique_ptr<Assembly> m_system;  // of the step phase
  std::unique_ptr<KluSolver> m_linear;
  NewtonMemory m_memory;  // of m_linear's last factorisation
  double m_factorisedC0 = 1.0;  // the formula's coefficient it was made with
  bool m_started = false;
  double m_t = 0.0;
  double m_h = 0.0;      // the next step to try
  double m_hLast = 0.0;  // the last accepted step
  int m_sinceRestart = 0;
  int m_order = 1;         // of the next step
  int m_stepsAtOrder = 0;  // accepted since the order changed
  int m_sameSize = 0;      // accepted since the step size changed
  int m_failsInRow = 0;
  bool m_corrected = false;  // the last step's Newton iteration moved
  // The step system's residuals at the start as Start() left it.
  std::vector<double> startResiduals();
  std::vector<double> m_startResiduals;
  std::vector<char> m_conditions;  // at the last accepted point
  int m_stuckSwitches = 0;
  // The conditions that changed in the last step that failed since the
  // run last advanced by more than the switch tolerance.
  std::string m_changedSinceProgress;
  // States: the derivatives at the last accepted point, and the values at
  // the accepted points since the last restart, newest first (the last
  // one included), as many as the highest order reads, with their times.
  std::vector<double> m_dn;
  // The states' derivatives at the start as the initialisation solved
  // them (or a probing step found them), while the start is the oldest of
  // the past points: the predictor's slope there until it has points
  // enough.
  std::vector<double> m_startSlope;
  bool m_startSlopeKnown = false;
  double m_startT = 0.0;
  std::vector<std::vector<double>> m_past;
  std::vector<double> m_pastT;
  // Every unknown of the step system at the last two accepted points.
  std::vector<double> m_un, m_un1;
  std::vector<double> m_predicted;
  std::unique_ptr<DelayHistory> m_delays;
  void sample();
  std::vector<std::string> m_recordedPaths;
  std::vector<ZQ_VarParam*> m_recorded;
  std::vector<double> m_times;
  std::vector<std::vector<double>> m_series;
};

}  // namespace zek
