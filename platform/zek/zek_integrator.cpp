#include "zek_integrator.h"
#include "zek_delay_sites.h"

#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace zek {

namespace {

std::string num(double x) {
  std::ostringstream s;
  s.precision(10);
  s << x;
  return s.str();
}

void addCounts(IntegrationReport& r, const NewtonReport& n) {
  r.newtonIterations += n.iterations;
  r.residualCalls += n.residualCalls;
  r.jacobianCalls += n.jacobianCalls;
  r.analyses += n.analyses;
  r.factorisations += n.factorisations;
  r.refactorisations += n.refactorisations;
}

// Bounds at or past this size are no bounds (the types' defaults).
constexpr double kNoBound = 1e20;

// The share of the tolerance IDA's local error test is given.  The error
// at the times a run reports is what the steps' local errors add up to,
// each carried on by the equations: in a cascade of holdups (each passing
// its content on to the next) they are neither damped nor do they cancel,
// and at the full tolerance they add up to a few times it.  A tenth would
// hold an eight-stage cascade within 1e-8 and 1e-10 too (at a quarter it
// ends some twice those off), but solving each step to a share of that
// meets the round-off of large holdups and flows (a column stage's heat
// medium at 1e-8 finds no step).
constexpr double kLocalShare = 0.25;

// The share of the local error test a step's equations are solved to.
// The algebraic unknowns, out of the test, are only as good as this, and
// a run at order 1 meets the backward Euler formula no better; IDA's own
// 0.33 leaves them a tenth of the tolerance off.
constexpr double kConvergenceShare = 0.033;
// Iterations of a step's Newton method before IDA cuts the step: at that
// share a few more than IDA's 4 are worth it.
constexpr int kMaxIterations = 8;

// IDA asks for the matrix dF/dy + c_j dF/dy' at every change of c_j by more
// than a quarter, which a change of step or order mostly is.  Only c_j's
// share is new: the model's Jacobian is evaluated again only when IDA's
// iteration failed since the last one, or after this many steps.
constexpr long kJacobianAge = 50;
// Within this many steps of a failed one, every request evaluates it: a
// Jacobian from elsewhere can carry the iteration across a point where the
// model's own has no value (a square root at 0), which must stop the run.
constexpr long kRecoverySteps = 10;

}  // namespace

// The variable-step method: IDA over the step system.  IDA's unknowns y are
// the step system's unknowns but the states' derivatives; a derivative's
// value is y' of its state (0 for a fixed variable's), and IDA's residuals
// are the step system's rows but the integration formula's.
struct IdaRun {
  // What IDA counted, summed over its restarts (each restart sets its
  // counters back to 0).
  struct Counts {
    long steps = 0, errorTestFailures = 0, convergenceFailures = 0, iterations = 0, residuals = 0,
         jacobians = 0, setups = 0;
  };

  IdaRun(Assembly& system, const IntegrationOptions& options) : sys(system), opt(options) {}
  ~IdaRun() {
    if (mem) IDAFree(&mem);
    if (ls) SUNLinSolFree(ls);
    if (matrix) SUNMatDestroy(matrix);
    for (N_Vector v : {y, yp, id, constraints, goodY, goodYp})
      if (v) N_VDestroy(v);
    if (ctx) SUNContext_Free(&ctx);
  }
  IdaRun(const IdaRun&) = delete;
  IdaRun& operator=(const IdaRun&) = delete;

  // y and y' from the model's variables.
  void Take();
  // Sets IDA up at time t0 from the current values; false with `error`.
  bool Create(double t0, std::string& error);
  // Restarts IDA at t from the current values, with the algebraic
  // unknowns and the states' derivatives made consistent (tout: where the
  // run goes next, IDA's measure of the first step).
  bool Restart(double t, double tout, std::string& error);
  // Restarts IDA at t from y and y' as they are.
  bool ReInit(double t);
  // The algebraic unknowns moved along their y' over `span`.
  void CarryAlgebraic(double span) {
    double* yv = N_VGetArrayPointer(y);
    const double* ypv = N_VGetArrayPointer(yp);
    for (int k = 0; k < n; ++k)
      if (stateDerivative[static_cast<size_t>(k)] < 0) yv[k] += span * ypv[k];
  }
  // The algebraic unknowns' y' from their step system values at two
  // points `span` apart.
  void AlgebraicSlopes(const std::vector<double>& from, const std::vector<double>& to, double span);
  // The values of y and y' to the model's variables, at time t.
  void Store(double t);
  // y and y' at time t within the last step, to the model's variables.
  void At(double t) {
    IDAGetDky(mem, t, 0, y);
    IDAGetDky(mem, t, 1, yp);
    Store(t);
  }
  // The same, with the algebraic unknowns where they were at the last
  // point returned.
  void StatesAt(double t) {
    At(t);
    const double* good = N_VGetArrayPointer(goodY);
    for (int k = 0; k < n; ++k) {
      const auto j = static_cast<size_t>(column[static_cast<size_t>(k)]);
      if (stateDerivative[static_cast<size_t>(k)] < 0) x[j] = good[k];
    }
    sys.SetValues(x.data());
  }
  Counts Total() const;
  // Whether IDA's request for the matrix at a new c_j needs the model's
  // Jacobian evaluated again; else the last one is combined with c_j.
  bool JacobianDue() {
    long steps = 0;
    IDAGetNumSteps(mem, &steps);
    const long failed = failures();
    if (failed > failsSeen) {
      failsSeen = failed;
      stepsAtFailure = steps;
    }
    return !jacobianKept || failed > failsAtJacobian ||
           steps - stepsAtFailure < kRecoverySteps || steps - stepsAtJacobian >= kJacobianAge;
  }
  void Evaluated() {
    IDAGetNumSteps(mem, &stepsAtJacobian);
    failsAtJacobian = failures();
    jacobianKept = true;
    ++evaluations;
  }

  Assembly& sys;
  const IntegrationOptions& opt;
  SUNContext ctx = nullptr;
  void* mem = nullptr;
  N_Vector y = nullptr, yp = nullptr, id = nullptr, constraints = nullptr;
  N_Vector goodY = nullptr, goodYp = nullptr;  // at the last point returned
  void Keep() {
    N_VScale(1.0, y, goodY);
    N_VScale(1.0, yp, goodYp);
  }
  // Back to the kept point, at time t.
  void Back(double t) {
    N_VScale(1.0, goodY, y);
    N_VScale(1.0, goodYp, yp);
    Store(t);
  }
  SUNMatrix matrix = nullptr;
  SUNLinearSolver ls = nullptr;
  std::string lastError;  // IDA's last message
  bool restartDue = false;
  bool sloped = false;  // the algebraic unknowns' y' measured since the last restart

 private:
  friend int idaResidual(double, N_Vector, N_Vector, N_Vector, void*);
  friend int idaJacobian(double, double, N_Vector, N_Vector, N_Vector, SUNMatrix, void*, N_Vector,
                         N_Vector, N_Vector);
  friend int idaRoots(double, N_Vector, N_Vector, double*, void*);
  // The step system's unknowns from y and y', and the time.
  void load(double t, const double* yv, const double* ypv);
  // y and y' from the model's variables.
  bool withinBounds(const double* yv) const;
  Counts current() const;
  // The failed steps of this restart: error tests and iterations.
  long failures() const {
    long errors = 0, iterations = 0;
    IDAGetNumErrTestFails(mem, &errors);
    IDAGetNumNonlinSolvConvFails(mem, &iterations);
    return errors + iterations;
  }

  int n = 0;
  std::vector<int> column;       // IDA unknown -> step system column
  std::vector<int> valueOf;      // step column -> IDA unknown, -1 for a derivative
  std::vector<int> derivativeOf;  // step column of a derivative -> IDA unknown of its state, or -1
  std::vector<int> stateDerivative;  // IDA unknown -> step column of its derivative, or -1
  std::vector<double> x, f, values;  // step system buffers
  // The Jacobian in compressed columns: per triplet of the step system its
  // slot (-1: a formula row, or a fixed variable's derivative) and whether
  // it is a derivative's entry (times c_j).
  std::vector<sunindextype> colStart, rowIndex;
  std::vector<int> slot;
  std::vector<char> byCj;
  struct Bound {
    int k;
    double lower, upper;
  };
  std::vector<Bound> bounds;  // checked at every evaluation
  Counts banked;
  // The model's Jacobian in `values`: whether it is one of this restart's,
  // IDA's counts when it was evaluated, and the evaluations of the run.
  bool jacobianKept = false;
  long stepsAtJacobian = 0, failsAtJacobian = 0, evaluations = 0;
  long failsSeen = 0, stepsAtFailure = -1000000;
};

int idaResidual(double t, N_Vector yy, N_Vector yp, N_Vector rr, void* data) {
  auto& run = *static_cast<IdaRun*>(data);
  const double* yv = N_VGetArrayPointer(yy);
  if (!run.withinBounds(yv)) return 1;
  run.load(t, yv, N_VGetArrayPointer(yp));
  if (!run.sys.Residuals(run.x.data(), run.f.data())) return 1;
  double* r = N_VGetArrayPointer(rr);
  for (int i = 0; i < run.n; ++i) {
    r[i] = run.f[static_cast<size_t>(i)];
    if (!std::isfinite(r[i])) return 1;
  }
  return 0;
}

int idaJacobian(double t, double cj, N_Vector yy, N_Vector yp, N_Vector, SUNMatrix J, void* data, N_Vector,
                N_Vector, N_Vector) {
  auto& run = *static_cast<IdaRun*>(data);
  if (run.JacobianDue()) {
    run.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
    if (!run.sys.Jacobian(run.x.data(), run.values.data())) return 1;
    run.Evaluated();
  }
  std::copy(run.colStart.begin(), run.colStart.end(), SUNSparseMatrix_IndexPointers(J));
  std::copy(run.rowIndex.begin(), run.rowIndex.end(), SUNSparseMatrix_IndexValues(J));
  double* a = SUNSparseMatrix_Data(J);
  std::fill(a, a + run.rowIndex.size(), 0.0);
  for (size_t t3 = 0; t3 < run.slot.size(); ++t3) {
    const int s = run.slot[t3];
    if (s < 0) continue;
    const double v = run.values[t3];
    if (!std::isfinite(v)) return 1;
    a[s] += run.byCj[t3] ? cj * v : v;
  }
  return 0;
}

int idaRoots(double t, N_Vector yy, N_Vector yp, double* g, void* data) {
  auto& run = *static_cast<IdaRun*>(data);
  run.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
  run.sys.SetValues(run.x.data());
  run.sys.ConditionMargins(g);
  return 0;
}

namespace {
void idaMessage(int code, const char*, const char*, char* message, void* data) {
  if (code < 0) static_cast<IdaRun*>(data)->lastError = message;
}
}  // namespace

void IdaRun::load(double t, const double* yv, const double* ypv) {
  SetTime(t);
  for (size_t j = 0; j < x.size(); ++j) {
    const int k = valueOf[j];
    if (k >= 0) {
      x[j] = yv[k];
    } else {
      const int s = derivativeOf[j];
      x[j] = s >= 0 ? ypv[s] : 0.0;
    }
  }
}

void IdaRun::Store(double t) {
  load(t, N_VGetArrayPointer(y), N_VGetArrayPointer(yp));
  sys.SetValues(x.data());
}

void IdaRun::Take() {
  const std::vector<double> now = sys.Values();
  double* yv = N_VGetArrayPointer(y);
  double* ypv = N_VGetArrayPointer(yp);
  for (int k = 0; k < n; ++k) {
    yv[k] = now[static_cast<size_t>(column[static_cast<size_t>(k)])];
    const int d = stateDerivative[static_cast<size_t>(k)];
    // An algebraic unknown's y' is IDA's own; its start is 0.
    if (d >= 0) ypv[k] = now[static_cast<size_t>(d)];
  }
}

bool IdaRun::withinBounds(const double* yv) const {
  for (const Bound& b : bounds) {
    const double v = yv[b.k];
    // Past the bound by more than the error test tells apart from it.
    if (v < b.lower - (opt.absTol + opt.relTol * std::fabs(b.lower)) ||
        v > b.upper + (opt.absTol + opt.relTol * std::fabs(b.upper)))
      return false;
  }
  return true;
}

bool IdaRun::Create(double t0, std::string& error) {
  const int columns = sys.Size();
  valueOf.assign(static_cast<size_t>(columns), -1);
  derivativeOf.assign(static_cast<size_t>(columns), -1);
  const auto& states = sys.States();
  std::vector<char> isDerivative(static_cast<size_t>(columns), 0);
  for (const auto& st : states)
    if (st.derivativeColumn >= 0) isDerivative[static_cast<size_t>(st.derivativeColumn)] = 1;
  for (int j = 0; j < columns; ++j)
    if (!isDerivative[static_cast<size_t>(j)]) {
      valueOf[static_cast<size_t>(j)] = static_cast<int>(column.size());
      column.push_back(j);
    }
  n = static_cast<int>(column.size());
  if (n != sys.ModelRows()) {
    error = "the integration system has " + std::to_string(sys.ModelRows()) + " equations for " +
            std::to_string(n) + " unknowns";
    return false;
  }
  stateDerivative.assign(static_cast<size_t>(n), -1);
  for (const auto& st : states) {
    if (st.derivativeColumn < 0 || st.valueColumn < 0) continue;
    const int k = valueOf[static_cast<size_t>(st.valueColumn)];
    derivativeOf[static_cast<size_t>(st.derivativeColumn)] = k;
    stateDerivative[static_cast<size_t>(k)] = st.derivativeColumn;
  }
  x.assign(static_cast<size_t>(columns), 0.0);
  f.assign(static_cast<size_t>(sys.Equations()), 0.0);
  // The pattern of dF/dy + c_j dF/dy', fixed for the run.
  std::vector<int> rows, cols;
  sys.Pattern(rows, cols);
  values.assign(rows.size(), 0.0);
  slot.assign(rows.size(), -1);
  byCj.assign(rows.size(), 0);
  std::vector<std::tuple<int, int, size_t>> entries;  // column, row, triplet
  for (size_t t = 0; t < rows.size(); ++t) {
    if (rows[t] >= n) continue;
    const auto c = static_cast<size_t>(cols[t]);
    const int k = valueOf[c] >= 0 ? valueOf[c] : derivativeOf[c];
    if (k < 0) continue;
    byCj[t] = valueOf[c] < 0;
    entries.emplace_back(k, rows[t], t);
  }
  std::sort(entries.begin(), entries.end());
  colStart.assign(static_cast<size_t>(n) + 1, 0);
  for (size_t e = 0; e < entries.size(); ++e) {
    const auto [k, row, t] = entries[e];
    const bool fresh = e == 0 || std::get<0>(entries[e - 1]) != k || std::get<1>(entries[e - 1]) != row;
    if (fresh) {
      rowIndex.push_back(row);
      ++colStart[static_cast<size_t>(k) + 1];
    }
    slot[t] = static_cast<int>(rowIndex.size()) - 1;
  }
  for (int k = 0; k < n; ++k) colStart[static_cast<size_t>(k) + 1] += colStart[static_cast<size_t>(k)];

  if (SUNContext_Create(nullptr, &ctx) != 0) {
    error = "IDA: no context";
    return false;
  }
  y = N_VNew_Serial(n, ctx);
  yp = N_VNew_Serial(n, ctx);
  id = N_VNew_Serial(n, ctx);
  constraints = N_VNew_Serial(n, ctx);
  goodY = N_VNew_Serial(n, ctx);
  goodYp = N_VNew_Serial(n, ctx);
  N_VConst(0.0, y);
  N_VConst(0.0, yp);
  double* idv = N_VGetArrayPointer(id);
  double* cv = N_VGetArrayPointer(constraints);
  bool constrained = false;
  for (int k = 0; k < n; ++k) {
    idv[k] = stateDerivative[static_cast<size_t>(k)] >= 0 ? 1.0 : 0.0;
    const int j = column[static_cast<size_t>(k)];
    const double lower = sys.Lower(j), upper = sys.Upper(j);
    const bool hasLower = lower > -kNoBound, hasUpper = upper < kNoBound;
    // A sign is all there is: IDA keeps to it.
    cv[k] = hasLower && !hasUpper && lower == 0.0 ? 1.0 : hasUpper && !hasLower && upper == 0.0 ? -1.0 : 0.0;
    constrained = constrained || cv[k] != 0.0;
    if (cv[k] == 0.0 && (hasLower || hasUpper))
      bounds.push_back({k, hasLower ? lower : -HUGE_VAL, hasUpper ? upper : HUGE_VAL});
  }
  Take();
  mem = IDACreate(ctx);
  if (mem == nullptr) {
    error = "IDA: no memory";
    return false;
  }
  IDASetErrHandlerFn(mem, idaMessage, this);
  IDASetUserData(mem, this);
  bool ok = IDAInit(mem, idaResidual, t0, y, yp) == IDA_SUCCESS &&
            IDASStolerances(mem, kLocalShare * opt.relTol, kLocalShare * opt.absTol) == IDA_SUCCESS;
  matrix = SUNSparseMatrix(n, n, std::max<sunindextype>(1, static_cast<sunindextype>(rowIndex.size())),
                           CSC_MAT, ctx);
  ls = matrix ? SUNLinSol_KLU(y, matrix, ctx) : nullptr;
  ok = ok && ls != nullptr && IDASetLinearSolver(mem, ls, matrix) == IDA_SUCCESS &&
       IDASetJacFn(mem, idaJacobian) == IDA_SUCCESS && IDASetId(mem, id) == IDA_SUCCESS &&
       IDASetSuppressAlg(mem, SUNTRUE) == IDA_SUCCESS &&
       IDASetMaxOrd(mem, std::clamp(opt.maxOrder, 1, kMaxOrder)) == IDA_SUCCESS &&
       IDASetMinStep(mem, opt.minStep) == IDA_SUCCESS &&
       IDASetNonlinConvCoef(mem, kConvergenceShare) == IDA_SUCCESS &&
       IDASetMaxNonlinIters(mem, kMaxIterations) == IDA_SUCCESS;
  if (ok && constrained) ok = IDASetConstraints(mem, constraints) == IDA_SUCCESS;
  if (ok && opt.step > 0.0) ok = IDASetInitStep(mem, opt.step) == IDA_SUCCESS;
  if (ok && std::isfinite(opt.maxStep)) ok = IDASetMaxStep(mem, opt.maxStep) == IDA_SUCCESS;
  const int conditions = sys.Conditions();
  if (ok && conditions > 0)
    ok = IDARootInit(mem, conditions, idaRoots) == IDA_SUCCESS &&
         IDASetNoInactiveRootWarn(mem) == IDA_SUCCESS;
  if (!ok) error = "IDA: " + lastError;
  return ok;
}

bool IdaRun::Restart(double t, double tout, std::string& error) {
  Take();
  restartDue = false;
  sloped = false;
  if (!ReInit(t) || IDACalcIC(mem, IDA_YA_YDP_INIT, tout) != IDA_SUCCESS) {
    error = lastError;
    Take();
    Store(t);
    return false;
  }
  IDAGetConsistentIC(mem, y, yp);
  Store(t);
  return true;
}

bool IdaRun::ReInit(double t) {
  banked = Total();
  // The branches may have changed, and IDA counts from 0 again.
  jacobianKept = false;
  failsSeen = 0;
  stepsAtFailure = -1000000;
  return IDAReInit(mem, t, y, yp) == IDA_SUCCESS;
}

void IdaRun::AlgebraicSlopes(const std::vector<double>& from, const std::vector<double>& to, double span) {
  double* ypv = N_VGetArrayPointer(yp);
  for (int k = 0; k < n; ++k)
    if (stateDerivative[static_cast<size_t>(k)] < 0) {
      const auto j = static_cast<size_t>(column[static_cast<size_t>(k)]);
      ypv[k] = (to[j] - from[j]) / span;
    }
}

IdaRun::Counts IdaRun::current() const {
  Counts c;
  IDAGetNumSteps(mem, &c.steps);
  IDAGetNumErrTestFails(mem, &c.errorTestFailures);
  IDAGetNumNonlinSolvConvFails(mem, &c.convergenceFailures);
  IDAGetNumNonlinSolvIters(mem, &c.iterations);
  IDAGetNumResEvals(mem, &c.residuals);
  IDAGetNumJacEvals(mem, &c.jacobians);
  IDAGetNumLinSolvSetups(mem, &c.setups);
  return c;
}

IdaRun::Counts IdaRun::Total() const {
  const Counts c = current();
  Counts t = banked;
  t.steps += c.steps;
  t.errorTestFailures += c.errorTestFailures;
  t.convergenceFailures += c.convergenceFailures;
  t.iterations += c.iterations;
  t.residuals += c.residuals;
  t.jacobians = evaluations;
  t.setups += c.setups;
  return t;
}

// The history of the delayed expressions of a run.  A delay is known by its
// object and its site among the object's received equations (see
// zek_delay_sites.h), whichever branches are active; one the record does
// not show (a model that asks more delays than it sent) by its order.
class DelayHistory {
 public:
  using Key = std::pair<const void*, int>;  // (object, site), or (object, -1 - order)
  struct Series {
    std::vector<std::pair<double, double>> samples;  // (time, value), ascending
    double longestSpan = 0.0;
    double pending = 0.0;  // the operand's value at the last evaluation
    bool seen = false;
  };

  // The object whose equations are evaluated next: the sites it evaluates
  // at the current values.
  void Begin(const void* object) {
    m_current = nullptr;
    if (object == nullptr) return;
    Sites& o = m_objects[object];
    ZQ_EquationRecord& record = recordOf(object);
    if (!o.known) {
      DelaySites(record, o.sites);
      o.known = true;
    }
    ActiveDelaySites(record, o.sites, o.active);
    m_current = &o;
  }

  DelayAnswer Answer(const void* object, int occurrence, double value, double span) {
    const DelayAnswer plain{value, 1.0, 0.0};
    if (object == nullptr) return plain;
    const bool known = m_current && occurrence < static_cast<int>(m_current->active.size());
    Series& s = m_series[{object, known ? m_current->active[static_cast<size_t>(occurrence)] : -1 - occurrence}];
    s.pending = value;
    s.seen = true;
    if (SolutionMode() != 2 || s.samples.empty()) return plain;
    s.longestSpan = std::max(s.longestSpan, span);
    const double t = Time();
    const double at = t - span;
    const auto& last = s.samples.back();
    if (at >= last.first) {
      // Inside the current step: between the last point and now.
      const double h = t - last.first;
      if (!(h > 0.0)) return plain;
      const double w = std::clamp((at - last.first) / h, 0.0, 1.0);
      return {(1.0 - w) * last.second + w * value, w, -(value - last.second) / h};
    }
    if (at <= s.samples.front().first) return {s.samples.front().second, 0.0, 0.0};
    auto hi = std::upper_bound(s.samples.begin(), s.samples.end(), at,
                               [](double a, const std::pair<double, double>& p) { return a < p.first; });
    auto lo = hi - 1;
    const double slope = (hi->second - lo->second) / (hi->first - lo->first);
    return {lo->second + slope * (at - lo->first), 0.0, -slope};
  }

  // Keeps the operands noted at the last evaluation as samples at time t;
  // the delays of branches not in force are evaluated from the received
  // trees, so that each has its history from the start.
  void Record(double t) {
    for (auto& [object, o] : m_objects) {
      const ZQ_EquationRecord& record = recordOf(object);
      for (size_t k = 0; k < o.sites.size(); ++k) {
        Series& s = m_series[{object, static_cast<int>(k)}];
        if (s.seen) continue;
        s.pending = DelayOperand(record, o.sites[k]);
        s.seen = true;
      }
    }
    for (auto& [key, s] : m_series) {
      if (!s.seen) continue;
      s.seen = false;
      if (!s.samples.empty() && s.samples.back().first >= t) s.samples.pop_back();
      s.samples.emplace_back(t, s.pending);
      // What no span reaches any more: all but one sample before t - span.
      size_t drop = 0;
      while (drop + 2 < s.samples.size() && s.samples[drop + 1].first <= t - s.longestSpan) ++drop;
      if (drop > 64) s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<long>(drop));
    }
  }

  bool Empty() const { return m_series.empty(); }

 private:
  struct Sites {
    bool known = false;
    std::vector<DelaySite> sites;
    std::vector<int> active;  // of the evaluation under way
  };
  // The objects evaluated are the host's models (Assembly::Residuals).
  static ZQ_EquationRecord& recordOf(const void* object) {
    return const_cast<ZQ_ModelType*>(static_cast<const ZQ_ModelType*>(object))->EquationRecord();
  }

  std::map<Key, Series> m_series;
  std::map<const void*, Sites> m_objects;
  Sites* m_current = nullptr;
};

namespace {
DelayHistory* g_activeHistory = nullptr;
DelayAnswer answerFromHistory(const void* object, int occurrence, double value, double span) {
  return g_activeHistory->Answer(object, occurrence, value, span);
}
void beginObject(const void* object) { g_activeHistory->Begin(object); }
}  // namespace

std::string IntegrationReport::Summary() const {
  std::ostringstream s;
  s << (ok ? "reached t = " : "stopped at t = ") << num(time) << ": " << steps << " steps, "
    << rejected << " rejected, " << jacobianCalls << " Jacobian evaluations, " << factorisations
    << " factorisations, " << refactorisations << " refactorisations, " << states << " states, "
    << unknowns << " unknowns";
  if (!ok) s << "; " << message;
  return s.str();
}

Integrator::Integrator(Flowsheet& flowsheet, const IntegrationOptions& options)
    : m_fs(flowsheet), m_opt(options) {}

Integrator::~Integrator() {
  if (g_activeHistory == m_delays.get() && m_delays) {
    g_activeHistory = nullptr;
    SetDelayHook(nullptr);
    SetDelayObjectHook(nullptr, nullptr);
  }
}

void Integrator::recordDelays(double t) {
  // A system without delays needs no extra evaluation after the first.
  if (t > 0.0 && m_delays->Empty()) return;
  residualsNow();
  m_delays->Record(t);
}

std::vector<double> Integrator::residualsNow() {
  std::vector<double> x = m_system->Values(), f(static_cast<size_t>(m_system->Equations()));
  m_system->Residuals(x.data(), f.data());
  return f;
}

bool Integrator::fail(const std::string& message) {
  m_report.ok = false;
  m_report.message = message + " (last good time " + num(m_t) + ")";
  m_report.time = m_t;
  SetTime(m_t);
  SetSolutionMode(1);
  return false;
}

bool Integrator::Start() {
  m_report = IntegrationReport{};
  m_started = false;
  m_ida.reset();
  // This run answers the delays from now on, with a fresh history.
  m_delays = std::make_unique<DelayHistory>();
  g_activeHistory = m_delays.get();
  SetDelayHook(answerFromHistory);
  SetDelayObjectHook(beginObject, &m_fs);
  m_t = 0.0;
  SetTime(0.0);
  SetSolutionMode(1);
  if (m_fs.NeedsBuild()) {
    BuildResult b = m_fs.Build();
    if (!b.ok) return fail(b.error);
  }
  // A build may have made the recorded members anew: find them again.
  for (size_t k = 0; k < m_recorded.size(); ++k) {
    m_recorded[k] = findRecorded(m_recordedPaths[k]);
    if (m_recorded[k] == nullptr) return fail(m_report.message);
  }
  // The initialisation solve.
  {
    const bool steady = m_opt.start == IntegrationOptions::Start::Steady;
    Assembly init(m_fs, steady ? Phase::Steady : Phase::Initial);
    if (!init.Assemble()) return fail("initialisation: " + init.Error());
    if (!init.Precall()) return fail("initialisation: " + init.Error());
    std::vector<double> x = init.Values();
    settle(init, x);
    NewtonReport n = SolveNewton(init, x, m_opt.newton);
    addCounts(m_report, n);
    init.SetValues(x.data());
    if (!n.ok())
      return fail(std::string(steady ? "the steady start failed: " : "the initialisation failed: ") +
                  n.message);
  }
  // The system of a step.
  m_system = std::make_unique<Assembly>(m_fs, Phase::Step);
  if (!m_system->Assemble()) return fail(m_system->Error());
  m_report.states = static_cast<int>(m_system->States().size());
  m_report.unknowns = m_system->Size();
  m_system->SetFormula(0.0, std::vector<double>(m_system->States().size(), 0.0));
  freshLinearSolver();
  m_fixedStep = 0.0;
  m_startResiduals = residualsNow();
  recordDelays(0.0);
  m_conditions = m_system->ConditionStates();
  m_stuckSwitches = 0;
  m_switched = false;
  m_times.clear();
  for (auto& series : m_series) series.clear();
  sample();
  m_ownCounts = m_report;
  if (m_opt.method == IntegrationOptions::Method::Bdf && m_system->Size() > 0) {
    m_ida = std::make_unique<IdaRun>(*m_system, m_opt);
    std::string error;
    if (!m_ida->Create(0.0, error)) return fail(error);
  }
  m_started = true;
  m_report.ok = true;
  return true;
}

bool Integrator::Record(const std::string& path) {
  if (m_fs.NeedsBuild() && !m_fs.Build().ok) {
    m_report.message = "cannot record " + path + ": the flowsheet does not build";
    return false;
  }
  ZQ_VarParam* v = findRecorded(path);
  if (v == nullptr) return false;
  m_recordedPaths.push_back(path);
  m_recorded.push_back(v);
  // A series begun late has no values for the times before it.
  m_series.emplace_back(m_times.size(), std::nan(""));
  return true;
}

void Integrator::sample() {
  if (m_recorded.empty()) return;
  if (!m_times.empty() && m_times.back() == m_t) {
    m_times.pop_back();
    for (auto& s : m_series) s.pop_back();
  }
  m_times.push_back(m_t);
  for (size_t k = 0; k < m_recorded.size(); ++k) m_series[k].push_back(m_recorded[k]->Value());
}

void Integrator::WriteCsv(std::ostream& out) const {
  out << "time";
  for (const auto& p : m_recordedPaths) {
    // Paths hold quotes of their own; a CSV field doubles them.
    std::string field;
    for (char c : p) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    out << ",\"" << field << '"';
  }
  out << '\n';
  const auto old = out.precision(17);
  for (size_t i = 0; i < m_times.size(); ++i) {
    out << m_times[i];
    for (const auto& s : m_series) out << ',' << s[i];
    out << '\n';
  }
  out.precision(old);
}

bool Integrator::WriteCsv(const std::string& file) const {
  std::ofstream out(file);
  if (!out) return false;
  WriteCsv(out);
  return static_cast<bool>(out.flush());
}

void Integrator::settle(Assembly& system, std::vector<double>& x) {
  const Assembly::Evaluations e = system.SettleOwnOutputs(x);
  for (IntegrationReport* r : {&m_report, &m_ownCounts}) {
    r->residualCalls += e.residuals;
    r->jacobianCalls += e.jacobians;
  }
}

void Integrator::freshLinearSolver() {
  m_linear = std::make_unique<KluSolver>(m_opt.newton.minRcond);
}

std::string Integrator::chattering(const std::string& conditions) const {
  return "a condition changes back and forth without progress at t = " + num(m_t) + ": " + conditions;
}

ZQ_VarParam* Integrator::findRecorded(const std::string& path) {
  auto* v = dynamic_cast<ZQ_VarParam*>(m_fs.Find(path));
  if (v == nullptr) m_report.message = "cannot record " + path + ": no variable or parameter there";
  return v;
}

std::string Integrator::changedConditions(const std::vector<char>& now) const {
  std::string out;
  for (size_t k = 0; k < now.size() && k < m_conditions.size(); ++k)
    if (now[k] != m_conditions[k])
      out += (out.empty() ? "" : ", ") + m_system->ConditionName(static_cast<int>(k)) +
             (now[k] ? " now holds" : " no longer holds");
  return out;
}

bool Integrator::noteSwitch(const std::vector<char>& now) {
  const double tol = m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
  m_stuckSwitches = m_switched && m_t - m_report.lastSwitchTime <= tol ? m_stuckSwitches + 1 : 0;
  m_switched = true;
  ++m_report.switches;
  m_report.lastSwitchTime = m_t;
  m_report.lastSwitch = changedConditions(now);
  m_conditions = now;
  if (m_stuckSwitches > m_opt.maxSwitchesWithoutProgress) return fail(chattering(m_report.lastSwitch));
  return true;
}

bool Integrator::IntegrateTo(double tEnd) {
  if (!m_started && !Start()) return false;
  if (!(tEnd >= m_t)) return fail("cannot integrate back to t = " + num(tEnd));
  // A system without unknowns has nothing to integrate.
  const bool fixed = m_opt.method == IntegrationOptions::Method::FixedEuler;
  const bool ok = m_ida ? integrateIda(tEnd) : !fixed || integrateFixed(tEnd);
  if (!ok) return false;
  if (!m_ida && !fixed) {
    m_t = tEnd;
    sample();
  }
  m_t = tEnd;
  SetTime(m_t);
  // What the next call compares with to find inputs changed in between.
  m_startResiduals = residualsNow();
  m_report.ok = true;
  m_report.message.clear();
  m_report.time = m_t;
  return true;
}

// A step of the fixed-step method: the model equations with the backward
// Euler formula der(x) = (x - x_n) / h, solved by Newton's method from the
// states moved along their derivatives.
bool Integrator::fixedStep(double h) {
  const auto& states = m_system->States();
  const std::vector<double> saved = m_system->Values();
  std::vector<double> psi(states.size());
  for (size_t k = 0; k < states.size(); ++k) {
    ZQ_Variable& v = *states[k].variable;
    const double xn = v.Value();
    psi[k] = -xn / h;
    if (states[k].valueColumn < 0) continue;
    const double predicted = xn + h * v.DERIVATIVE().Value();
    v.SetValue(predicted);
    if (states[k].derivativeColumn >= 0) v.DERIVATIVE().SetValue((predicted - xn) / h);
  }
  m_system->SetFormula(1.0 / h, psi);
  SetTime(m_t + h);
  SetSolutionMode(2);
  std::vector<double> x = m_system->Values();
  settle(*m_system, x);
  NewtonOptions options = m_opt.newton;
  options.keepAnalysis = true;
  NewtonReport r = SolveNewton(*m_system, x, options, *m_linear);
  addCounts(m_report, r);
  addCounts(m_ownCounts, r);
  if (!r.ok()) {
    m_system->SetValues(saved.data());
    SetTime(m_t);
    m_report.message = r.message;
    return false;
  }
  m_system->SetValues(x.data());
  return true;
}

bool Integrator::integrateFixed(double tEnd) {
  if (m_fixedStep <= 0.0)
    m_fixedStep = m_opt.step > 0.0 ? m_opt.step : std::max((tEnd - m_t) * 1e-3, m_opt.minStep);
  const double eps = 1e-12 * std::max(1.0, std::fabs(tEnd));
  while (tEnd - m_t > eps) {
    double h = std::min(m_fixedStep, tEnd - m_t);
    // A last step of almost the whole remainder takes all of it.
    if (tEnd - m_t - h < eps) h = tEnd - m_t;
    if (!fixedStep(h)) {
      ++m_report.rejected;
      ++m_report.newtonFailures;
      return fail("the step of " + num(h) + " failed: " + m_report.message);
    }
    m_t += h;
    ++m_report.steps;
    recordDelays(m_t);
    sample();
    m_conditions = m_system->ConditionStates();
  }
  return true;
}

bool Integrator::integrateIda(double tEnd) {
  IdaRun& ida = *m_ida;
  const double eps = 1e-12 * std::max(1.0, std::fabs(tEnd));
  auto counts = [&] {
    const IdaRun::Counts c = ida.Total();
    const IntegrationReport& s = m_ownCounts;
    m_report.steps = static_cast<int>(c.steps);
    m_report.rejected = static_cast<int>(c.errorTestFailures + c.convergenceFailures);
    m_report.newtonFailures = static_cast<int>(c.convergenceFailures);
    m_report.newtonIterations = s.newtonIterations + static_cast<int>(c.iterations);
    m_report.residualCalls = s.residualCalls + static_cast<int>(c.residuals);
    m_report.jacobianCalls = s.jacobianCalls + static_cast<int>(c.jacobians);
    m_report.analyses = s.analyses + (c.setups > 0 ? 1 : 0);
    m_report.factorisations = s.factorisations + static_cast<int>(c.setups);
    m_report.refactorisations = s.refactorisations;
  };
  // The steps are at mode 2 and start with the procedures' own outputs at
  // that mode: a change of branch there (at the first step), an input
  // changed since the last call, or a switch at the end of the last one
  // asks for a restart.
  SetSolutionMode(2);
  SetTime(m_t);
  {
    std::vector<double> x = m_system->Values();
    settle(*m_system, x);
  }
  const std::vector<char> now = m_system->ConditionStates();
  if (now != m_conditions) {
    if (!noteSwitch(now)) return false;
    ida.restartDue = true;
  }
  if (residualsNow() != m_startResiduals) ida.restartDue = true;
  if (tEnd - m_t <= eps) return true;
  // A span short enough for a backward Euler step to be exact to the
  // tolerance, and long enough against round-off.
  const double delta = 1e-8 * std::max(tEnd - m_t, 1e-4 * std::max(1.0, std::fabs(m_t)));
  // IDA restarts from the current values, consistent: the states' y' are
  // their derivatives; the algebraic unknowns' y', which no start gives
  // (IDA carries every unknown along the polynomial through its y', and
  // finds the conditions' changes on it), is measured by a backward Euler
  // step a little way on.
  auto restartHere = [&] {
    const std::vector<double> from = m_system->Values();
    const bool probed = fixedStep(delta);
    const std::vector<double> to = m_system->Values();
    m_system->SetValues(from.data());
    SetTime(m_t);
    ida.Take();
    if (probed) ida.AlgebraicSlopes(from, to, delta);
    ida.restartDue = false;
    ida.sloped = true;
    if (ida.ReInit(m_t)) return true;
    counts();
    return fail("the restart at t = " + num(m_t) + " failed: " + ida.lastError);
  };
  // From values that need not be consistent (inputs changed, a branch
  // switched): a backward Euler step a little way on ends where the
  // algebraic unknowns and the states' derivatives hold at the states it
  // reaches, and the run goes on from there; IDACalcIC completes the start
  // where the step finds no solution.
  auto stepOn = [&] {
    if (fixedStep(delta)) {
      m_t += delta;
      // A span this short stays out of the delays' history: a delayed
      // step across it would be too steep for the iteration where the
      // span is an unknown.
      sample();
      return restartHere();
    }
    std::string error;
    if (ida.Restart(m_t, tEnd, error)) return restartHere();
    counts();
    return fail("the restart at t = " + num(m_t) + " failed: " + error);
  };
  if (ida.restartDue && !stepOn()) return false;
  if (!ida.sloped && !restartHere()) return false;
  ida.Keep();
  IDASetStopTime(ida.mem, tEnd);
  for (;;) {
    double reached = m_t;
    const int flag = IDASolve(ida.mem, tEnd, &reached, ida.y, ida.yp, IDA_ONE_STEP);
    counts();
    if (flag < 0) {
      // Back to the last point returned.
      ida.Back(m_t);
      // IDA's iteration, started on the branches of the last point, may
      // find no solution past a change of branch whose equations differ
      // there; the host's Newton solver crosses it in a backward Euler
      // step from the switch tolerance's length up, from the last point
      // and from the algebraic unknowns carried on along their slopes, and
      // the run goes on from there on the new branches.
      const bool cut = flag == IDA_ERR_FAIL || flag == IDA_CONV_FAIL || flag == IDA_REP_RES_ERR;
      bool crossed = false;
      for (double share = 1.0; cut && !crossed && share <= 1e4; share *= 100.0) {
        const double across = share * m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
        if (tEnd - m_t <= across) break;
        for (bool carried : {false, true}) {
          ida.Back(m_t);
          if (carried) {
            ida.CarryAlgebraic(across);
            ida.Store(m_t);
          }
          if (!fixedStep(across)) continue;
          const std::vector<char> now = m_system->ConditionStates();
          if (now == m_conditions) continue;
          m_t += across;
          if (!noteSwitch(now)) return false;
          recordDelays(m_t);
          sample();
          if (!restartHere()) return false;
          crossed = true;
          break;
        }
      }
      if (crossed) {
        ida.Keep();
        IDASetStopTime(ida.mem, tEnd);
        continue;
      }
      ida.Back(m_t);
      // Conditions that change just ahead, along the derivatives, are
      // what keeps the steps from succeeding.
      double h = 0.0;
      IDAGetCurrentStep(ida.mem, &h);
      std::vector<double> back = m_system->Values(), ahead = back;
      for (const auto& st : m_system->States())
        if (st.valueColumn >= 0 && st.derivativeColumn >= 0)
          ahead[static_cast<size_t>(st.valueColumn)] += h * ahead[static_cast<size_t>(st.derivativeColumn)];
      m_system->SetValues(ahead.data());
      const std::string changed = changedConditions(m_system->ConditionStates());
      m_system->SetValues(back.data());
      const std::string why = flag == IDA_ERR_FAIL ? "the local error stays too large"
                              : cut                ? "no solution of a step's equations: " + ida.lastError
                                                   : ida.lastError;
      if (!changed.empty()) return fail(chattering(changed) + "; " + why);
      if (cut)
        return fail("no step of at least " + num(m_opt.minStep) + " succeeds: " + why);
      return fail("IDA: " + why);
    }
    const double before = m_t;
    m_t = reached;
    ida.Store(m_t);
    // IDA takes the last Newton iterate without evaluating it.
    bool finite = true;
    for (double r : residualsNow()) finite = finite && std::isfinite(r);
    if (!finite) {
      m_t = before;
      ida.Back(m_t);
      return fail("no step of at least " + num(m_opt.minStep) +
                  " succeeds: the residuals at the end of the last one are not finite");
    }
    if (flag == IDA_ROOT_RETURN) {
      // IDA finds the change on its interpolant, which for an algebraic
      // unknown that jumps where its branch changes runs straight across
      // the jump: the conditions are read where the algebraic unknowns
      // are solved, at the states the interpolant gives (a backward Euler
      // step a little way on, from the algebraic unknowns of the last
      // point, for both branches may have a solution there), and the
      // change is located by bisection when the root was not where they
      // change.
      double tn = m_t;
      IDAGetCurrentTime(ida.mem, &tn);
      const double tol = m_opt.switchTolerance * std::max(1.0, std::fabs(m_t));
      auto conditionsAt = [&](double t) {
        m_t = t;
        std::vector<char> c;
        // From the interpolant's algebraic unknowns when the iteration from
        // the last point's finds no solution (its line search meeting the
        // change).
        for (bool interpolated : {false, true}) {
          interpolated ? ida.At(t) : ida.StatesAt(t);
          const std::vector<double> from = m_system->Values();
          if (fixedStep(1e-2 * tol)) c = m_system->ConditionStates();
          m_system->SetValues(from.data());
          SetTime(t);
          if (!c.empty()) return c;
        }
        return m_system->ConditionStates();
      };
      double lo = before, hi = reached;
      std::vector<char> changed = conditionsAt(hi);
      if (changed == m_conditions && tn > hi) {
        lo = hi;
        hi = tn;
        changed = conditionsAt(hi);
      }
      while (changed != m_conditions && hi - lo > tol) {
        const double mid = 0.5 * (lo + hi);
        std::vector<char> c = conditionsAt(mid);
        if (c != m_conditions) hi = mid, changed = std::move(c);
        else lo = mid;
      }
      if (changed == m_conditions) {
        m_t = reached;
        ida.At(m_t);
      } else {
        // At order 1 IDA's formula is backward Euler: the step to the
        // change is one, from the last point, and ends consistent.  Above,
        // the states come from the interpolant and a short step on makes
        // the rest consistent.
        int order = 1;
        IDAGetLastOrder(ida.mem, &order);
        bool there = false;
        if (order <= 1) {
          m_t = before;
          ida.Back(m_t);
          there = fixedStep(hi - before);
        }
        m_t = hi;
        if (!there) ida.At(m_t);
        if (!noteSwitch(changed)) return false;
        ida.restartDue = !there;
        ida.sloped = false;
        if (there) recordDelays(m_t);
        sample();
        if (tEnd - m_t > eps) {
          if (ida.restartDue ? !stepOn() : !restartHere()) return false;
          IDASetStopTime(ida.mem, tEnd);
        } else {
          ida.restartDue = true;
        }
        ida.Keep();
        if (tEnd - m_t <= eps) break;
        continue;
      }
    }
    ida.Keep();
    recordDelays(m_t);
    sample();
    if (flag == IDA_TSTOP_RETURN || tEnd - m_t <= eps) break;
  }
  counts();
  return true;
}

}  // namespace zek
