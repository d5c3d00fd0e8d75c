#include "zek_ida.h"

#include "zek_matching.h"
#include "zek_solver.h"

#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>
#include <sunnonlinsol/sunnonlinsol_newton.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <tuple>
#include <type_traits>

namespace zek {

static_assert(std::is_same_v<sunindextype, int64_t>, "the adapter's pattern is kept in sunindextype");

namespace {
// Bounds at or past this size are no bounds (the types' defaults).
constexpr double kNoBound = 1e20;
}  // namespace

struct IdaAdapter::Sundials {
  SUNContext ctx = nullptr;
  void* mem = nullptr;
  N_Vector y = nullptr, yp = nullptr, id = nullptr, constraints = nullptr, absTol = nullptr;
  SUNMatrix matrix = nullptr;
  SUNLinearSolver ls = nullptr;
  SUNNonlinearSolver nls = nullptr;  // only where the convergence test is the adapter's
  ~Sundials() {
    if (mem) IDAFree(&mem);
    if (nls) SUNNonlinSolFree(nls);
    if (ls) SUNLinSolFree(ls);
    if (matrix) SUNMatDestroy(matrix);
    for (N_Vector v : {y, yp, id, constraints, absTol})
      if (v) N_VDestroy(v);
    if (ctx) SUNContext_Free(&ctx);
  }
};

namespace {
// IDA's rate estimate after a new matrix.
constexpr double kFreshRate = 20.0;
}  // namespace

struct IdaCallbacks {
  // A held branch may have no value past its condition's change (a root of
  // what its condition keeps positive): there the branch the values give
  // stands in, and the step ends past the change, where IDA finds it.
  template <class Evaluate>
  static bool evaluate(IdaAdapter& a, Evaluate&& f) {
    bool ok = f();
    if (!ok && a.m_sys.BranchesHeld()) {
      a.m_sys.ReleaseBranches();
      ok = f();
      a.m_sys.ResumeBranches();
    }
    return ok;
  }

  static int residual(double t, N_Vector yy, N_Vector yp, N_Vector rr, void* data) {
    auto& a = *static_cast<IdaAdapter*>(data);
    const double* yv = N_VGetArrayPointer(yy);
    if (!a.withinBounds(yv)) return 1;
    a.load(t, yv, N_VGetArrayPointer(yp));
    if (!evaluate(a, [&] { return a.m_sys.Residuals(a.m_x.data(), a.m_f.data()) && a.finite(a.m_f); }))
      return 1;
    std::copy(a.m_f.begin(), a.m_f.begin() + a.m_n, N_VGetArrayPointer(rr));
    return 0;
  }

  static int jacobian(double t, double cj, N_Vector yy, N_Vector yp, N_Vector, SUNMatrix J, void* data, N_Vector,
                      N_Vector, N_Vector) {
    auto& a = *static_cast<IdaAdapter*>(data);
    a.m_rate = kFreshRate;
    a.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
    if (!evaluate(a, [&] { return a.m_sys.Jacobian(a.m_x.data(), a.m_values.data()) && a.finite(a.m_values); }))
      return 1;
    std::copy(a.m_colStart.begin(), a.m_colStart.end(), SUNSparseMatrix_IndexPointers(J));
    std::copy(a.m_rowIndex.begin(), a.m_rowIndex.end(), SUNSparseMatrix_IndexValues(J));
    double* v = SUNSparseMatrix_Data(J);
    std::fill(v, v + a.m_rowIndex.size(), 0.0);
    for (size_t t3 = 0; t3 < a.m_slot.size(); ++t3) {
      const int s = a.m_slot[t3];
      if (s < 0 || (a.m_consistentStart && a.m_ofState[t3])) continue;
      const double e = a.m_values[t3];
      v[s] += a.m_byCj[t3] ? cj * e : e;
    }
    return 0;
  }

  static int roots(double t, N_Vector yy, N_Vector yp, double* g, void* data) {
    auto& a = *static_cast<IdaAdapter*>(data);
    a.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
    a.m_sys.SetValues(a.m_x.data());
    a.m_sys.ConditionMargins(g);
    const int conditions = a.m_sys.Conditions();
    if (a.m_roots > conditions) {
      // The delays' spans at this point come with its equations.
      if (!evaluate(a, [&] { return a.m_sys.Residuals(a.m_x.data(), a.m_f.data()); })) return 1;
      a.m_delays->ArrivalMargins(t, g + conditions, a.m_roots - conditions);
    }
    return 0;
  }

  // IDA's own test of a step's Newton iteration (the correction's norm,
  // and its rate once there are two), with the corrections of the
  // unknowns no consistent start determines weighed by the step: those
  // follow from the others' rates, and a round-off error in those comes
  // back divided by the step.
  static int converged(SUNNonlinearSolver nls, N_Vector, N_Vector del, double tol, N_Vector ewt, void* data) {
    auto& a = *static_cast<IdaAdapter*>(data);
    double h = 0.0;
    IDAGetCurrentStep(a.m_s->mem, &h);
    const double* d = N_VGetArrayPointer(del);
    const double* w = N_VGetArrayPointer(ewt);
    double sum = 0.0;
    for (int k = 0; k < a.m_n; ++k) {
      const double e = d[k] * w[k] * (a.m_higherIndex[static_cast<size_t>(k)] ? std::fabs(h) : 1.0);
      sum += e * e;
    }
    const double norm = std::sqrt(sum / std::max(a.m_n, 1));
    int m = 0;
    SUNNonlinSolGetCurIter(nls, &m);
    if (m == 0) {
      a.m_lastNorm = norm;
      if (norm <= 1e-4 * tol) return SUN_NLS_SUCCESS;
      // Departs from IDA's test, which may stop after one iteration on the
      // rate of the last step: in such a structure that rate does not carry
      // over (the undetermined unknowns move with the step's own matrix), and
      // one iteration leaves the outflows a weir's level gives unconverged.
      return SUN_NLS_CONTINUE;
    } else {
      const double rate = std::pow(norm / a.m_lastNorm, 1.0 / m);
      if (rate > 0.9) return SUN_NLS_CONV_RECVR;
      a.m_rate = rate / (1.0 - rate);
    }
    return a.m_rate * norm <= tol ? SUN_NLS_SUCCESS : SUN_NLS_CONTINUE;
  }

  static void message(int code, const char*, const char*, char* text, void* data) {
    if (code < 0) static_cast<IdaAdapter*>(data)->m_lastError = text;
  }
};

IdaAdapter::IdaAdapter(Assembly& system) : m_sys(system) {}
IdaAdapter::~IdaAdapter() { delete m_s; }

void IdaAdapter::load(double t, const double* yv, const double* ypv) {
  SetTime(t);
  for (size_t j = 0; j < m_x.size(); ++j) {
    const int k = m_valueOf[j];
    if (k >= 0) {
      m_x[j] = yv[k];
    } else {
      const int s = m_derivativeOf[j];
      m_x[j] = s >= 0 ? ypv[s] : 0.0;
    }
  }
}

void IdaAdapter::store(double t) {
  load(t, N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->yp));
  m_sys.SetValues(m_x.data());
}

void IdaAdapter::take() {
  const std::vector<double> now = m_sys.Values();
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  for (int k = 0; k < m_n; ++k) {
    yv[k] = now[static_cast<size_t>(m_column[static_cast<size_t>(k)])];
    // An algebraic unknown's y' is IDA's own (0 at the first start).
    const int d = m_stateDerivative[static_cast<size_t>(k)];
    if (d >= 0) ypv[k] = now[static_cast<size_t>(d)];
  }
}

bool IdaAdapter::withinBounds(const double* yv) const {
  for (const Bound& b : m_bounds) {
    const double v = yv[b.k];
    // Past the bound by more than the error test tells apart from it.
    if (v < b.lower - (m_set.absTol + m_set.relTol * std::fabs(b.lower)) ||
        v > b.upper + (m_set.absTol + m_set.relTol * std::fabs(b.upper)))
      return false;
  }
  return true;
}

bool IdaAdapter::Create(double t0, const IdaSettings& settings, std::string& error) {
  m_set = settings;
  const int columns = m_sys.Size();
  m_valueOf.assign(static_cast<size_t>(columns), -1);
  m_derivativeOf.assign(static_cast<size_t>(columns), -1);
  const auto& states = m_sys.States();
  std::vector<char> isDerivative(static_cast<size_t>(columns), 0);
  for (const auto& st : states)
    if (st.derivativeColumn >= 0) isDerivative[static_cast<size_t>(st.derivativeColumn)] = 1;
  for (int j = 0; j < columns; ++j)
    if (!isDerivative[static_cast<size_t>(j)]) {
      m_valueOf[static_cast<size_t>(j)] = static_cast<int>(m_column.size());
      m_column.push_back(j);
    }
  m_n = static_cast<int>(m_column.size());
  m_identity.resize(static_cast<size_t>(m_n));
  std::iota(m_identity.begin(), m_identity.end(), 0);
  if (m_n != m_sys.ModelRows()) {
    error = "the integration system has " + std::to_string(m_sys.ModelRows()) + " equations for " +
            std::to_string(m_n) + " unknowns";
    return false;
  }
  m_stateDerivative.assign(static_cast<size_t>(m_n), -1);
  for (const auto& st : states) {
    if (st.derivativeColumn < 0 || st.valueColumn < 0) continue;
    const int k = m_valueOf[static_cast<size_t>(st.valueColumn)];
    m_derivativeOf[static_cast<size_t>(st.derivativeColumn)] = k;
    m_stateDerivative[static_cast<size_t>(k)] = st.derivativeColumn;
  }
  m_x.assign(static_cast<size_t>(columns), 0.0);
  m_f.assign(static_cast<size_t>(m_sys.Equations()), 0.0);

  // The pattern of dF/dy + c_j dF/dy', fixed for the run.
  std::vector<int> rows, cols;
  m_sys.Pattern(rows, cols);
  m_values.assign(rows.size(), 0.0);
  m_slot.assign(rows.size(), -1);
  m_byCj.assign(rows.size(), 0);
  m_ofState.assign(rows.size(), 0);
  m_unknownOf.assign(rows.size(), -1);
  std::vector<std::tuple<int, int, size_t>> entries;  // IDA column, row, triplet
  for (size_t t = 0; t < rows.size(); ++t) {
    if (rows[t] >= m_n) continue;
    const auto c = static_cast<size_t>(cols[t]);
    const int k = m_valueOf[c] >= 0 ? m_valueOf[c] : m_derivativeOf[c];
    if (k < 0) continue;
    m_byCj[t] = m_valueOf[c] < 0;
    m_ofState[t] = m_valueOf[c] >= 0 && m_stateDerivative[static_cast<size_t>(k)] >= 0;
    entries.emplace_back(k, rows[t], t);
    m_unknownOf[t] = k;
  }
  std::sort(entries.begin(), entries.end());
  m_colStart.assign(static_cast<size_t>(m_n) + 1, 0);
  for (size_t e = 0; e < entries.size(); ++e) {
    const auto [k, row, t] = entries[e];
    const bool fresh = e == 0 || std::get<0>(entries[e - 1]) != k || std::get<1>(entries[e - 1]) != row;
    if (fresh) {
      m_rowIndex.push_back(row);
      ++m_colStart[static_cast<size_t>(k) + 1];
    }
    m_slot[t] = static_cast<int>(m_rowIndex.size()) - 1;
  }
  for (int k = 0; k < m_n; ++k) m_colStart[static_cast<size_t>(k) + 1] += m_colStart[static_cast<size_t>(k)];
  m_indexOne = startDetermined(rows, cols);
  m_s = new Sundials;
  Sundials& s = *m_s;
  if (SUNContext_Create(nullptr, &s.ctx) != 0) {
    error = "IDA: no context";
    return false;
  }
  s.y = N_VNew_Serial(m_n, s.ctx);
  s.yp = N_VNew_Serial(m_n, s.ctx);
  s.id = N_VNew_Serial(m_n, s.ctx);
  s.constraints = N_VNew_Serial(m_n, s.ctx);
  N_VConst(0.0, s.y);
  N_VConst(0.0, s.yp);
  double* idv = N_VGetArrayPointer(s.id);
  double* cv = N_VGetArrayPointer(s.constraints);
  bool constrained = false;
  for (int k = 0; k < m_n; ++k) {
    idv[k] = m_stateDerivative[static_cast<size_t>(k)] >= 0 ? 1.0 : 0.0;
    const int j = m_column[static_cast<size_t>(k)];
    const double lower = m_sys.Lower(j), upper = m_sys.Upper(j);
    const bool hasLower = lower > -kNoBound, hasUpper = upper < kNoBound;
    // A sign is all there is: IDA keeps to it.
    cv[k] = hasLower && !hasUpper && lower == 0.0 ? 1.0 : hasUpper && !hasLower && upper == 0.0 ? -1.0 : 0.0;
    constrained = constrained || cv[k] != 0.0;
    if (cv[k] == 0.0 && (hasLower || hasUpper))
      m_bounds.push_back({k, hasLower ? lower : -HUGE_VAL, hasUpper ? upper : HUGE_VAL});
  }
  take();
  // The user's absolute tolerance in units of each unknown's own size: its
  // scale, or its size at the start where that is larger.  A Reynolds
  // number of 1e5 or an enthalpy of 1e7 held to 1e-8 absolute would ask,
  // where it passes through zero, for more digits than the equations that
  // give it carry.
  s.absTol = N_VNew_Serial(m_n, s.ctx);
  double* av = N_VGetArrayPointer(s.absTol);
  const double* yv = N_VGetArrayPointer(s.y);
  for (int k = 0; k < m_n; ++k)
    av[k] = m_set.absTol * std::max(m_sys.Scale(m_column[static_cast<size_t>(k)]), std::fabs(yv[k]));
  // The algebraic unknowns' slopes wait for the first step, which knows
  // where the run goes.
  m_slopesPending = m_indexOne;
  s.mem = IDACreate(s.ctx);
  if (s.mem == nullptr) {
    error = "IDA: no memory";
    return false;
  }
  IDASetErrHandlerFn(s.mem, IdaCallbacks::message, this);
  IDASetUserData(s.mem, this);
  bool ok = IDAInit(s.mem, IdaCallbacks::residual, t0, s.y, s.yp) == IDA_SUCCESS &&
            IDASVtolerances(s.mem, m_set.relTol, s.absTol) == IDA_SUCCESS;
  s.matrix = SUNSparseMatrix(m_n, m_n, std::max<sunindextype>(1, static_cast<sunindextype>(m_rowIndex.size())),
                             CSC_MAT, s.ctx);
  s.ls = s.matrix ? SUNLinSol_KLU(s.y, s.matrix, s.ctx) : nullptr;
  ok = ok && s.ls != nullptr && IDASetLinearSolver(s.mem, s.ls, s.matrix) == IDA_SUCCESS &&
       IDASetJacFn(s.mem, IdaCallbacks::jacobian) == IDA_SUCCESS && IDASetId(s.mem, s.id) == IDA_SUCCESS &&
       IDASetMaxOrd(s.mem, std::clamp(m_set.maxOrder, 1, 5)) == IDA_SUCCESS;
  // Departs from IDA's default where the structure is of higher index, as
  // IDA's guide advises: the algebraic unknowns that no consistent start
  // determines (a stage's vapour outflow at a fixed volume and pressure) are
  // not what the local error measures.
  if (ok && !m_indexOne) ok = IDASetSuppressAlg(s.mem, SUNTRUE) == IDA_SUCCESS;
  if (ok && !m_indexOne) {
    s.nls = SUNNonlinSol_Newton(s.y, s.ctx);
    ok = s.nls != nullptr && IDASetNonlinearSolver(s.mem, s.nls) == IDA_SUCCESS &&
         SUNNonlinSolSetConvTestFn(s.nls, IdaCallbacks::converged, this) == SUN_NLS_SUCCESS;
  }
  if (ok && m_set.minStep > 0.0) ok = IDASetMinStep(s.mem, m_set.minStep) == IDA_SUCCESS;
  if (ok && constrained) ok = IDASetConstraints(s.mem, s.constraints) == IDA_SUCCESS;
  if (ok && m_set.firstStep > 0.0) ok = IDASetInitStep(s.mem, m_set.firstStep) == IDA_SUCCESS;
  if (ok && std::isfinite(m_set.maxStep)) ok = IDASetMaxStep(s.mem, m_set.maxStep) == IDA_SUCCESS;
  // Departs from IDA's default of ten iterations on one matrix: a restart
  // after an input's step (an outlet's pressure) moves algebraic unknowns
  // far from where the matrix was formed, and on a stale matrix the line
  // search finds no descent; a fresh matrix each iteration is Newton's own
  // method, within IDA's default budget of forty iterations.
  if (ok) ok = IDASetMaxNumItersIC(s.mem, 1) == IDA_SUCCESS && IDASetMaxNumJacsIC(s.mem, 40) == IDA_SUCCESS;
  if (ok) {
    m_roots = 0;
    updateRoots();
  }
  if (!ok) error = "IDA: " + m_lastError;
  return ok;
}

bool IdaAdapter::startDetermined(const std::vector<int>& rows, const std::vector<int>& cols) {
  // The pattern of the consistent start: an algebraic unknown's column of
  // dF/dy, a state's of dF/dy'.
  std::vector<std::vector<int>> byColumn(static_cast<size_t>(m_n));
  for (size_t t = 0; t < rows.size(); ++t) {
    if (m_slot[t] < 0 || m_ofState[t]) continue;
    const auto c = static_cast<size_t>(cols[t]);
    byColumn[static_cast<size_t>(m_valueOf[c] >= 0 ? m_valueOf[c] : m_derivativeOf[c])].push_back(rows[t]);
  }
  std::vector<int> ap(1, 0), ai;
  for (const auto& rowsOf : byColumn) {
    ai.insert(ai.end(), rowsOf.begin(), rowsOf.end());
    ap.push_back(static_cast<int>(ai.size()));
  }
  const Matching matching = MaximumMatching(m_n, m_n, ap.data(), ai.empty() ? nullptr : ai.data());
  const std::vector<int>& match = matching.rowMatch;
  m_higherIndex.assign(static_cast<size_t>(m_n), 0);
  if (matching.matched == m_n) return true;
  m_rowMatch = match;
  // The algebraic unknowns of the under-determined block: what the
  // equations leave open once the states are held.  A state's column there
  // is its derivative's, whose correction in a step is the state's own
  // divided by the step: the state's correction counts in full.
  std::vector<int> tripletRows(ai.begin(), ai.end()), tripletCols;
  for (int k = 0; k < m_n; ++k) tripletCols.insert(tripletCols.end(), ap[k + 1] - ap[k], k);
  const Singularity parts = CoarseParts(m_n, m_n, tripletRows, tripletCols, match);
  for (int k : parts.underCols) m_higherIndex[static_cast<size_t>(k)] = m_stateDerivative[static_cast<size_t>(k)] < 0;
  // The over-determined part: equations that, the states held, constrain
  // the states themselves (a gas holdup whose pressure an inlet's friction
  // fixes).  Which of its equations the matching leaves over is the
  // matching's choice; those are left to the run's states, all others are
  // solved.  They are moved, along alternating paths, onto equations that
  // read a state: the states' own constraints (the holdup's equation of
  // state) are then what IDA's first step meets, and the rest of the part
  // (an inlet's flash) follows the new inputs.  Left with an equation that
  // reads no state, the part would keep that equation's error through the
  // run; where no such path exists, the part is held as it stands.
  std::vector<std::vector<int>> ofRow(static_cast<size_t>(m_n));
  std::vector<char> readsState(static_cast<size_t>(m_n), 0);
  for (size_t t = 0; t < rows.size(); ++t) {
    if (m_slot[t] < 0) continue;
    const auto row = static_cast<size_t>(rows[t]);
    if (m_ofState[t]) {
      readsState[row] = 1;
      continue;
    }
    const auto c = static_cast<size_t>(cols[t]);
    ofRow[row].push_back(m_valueOf[c] >= 0 ? m_valueOf[c] : m_derivativeOf[c]);
  }
  std::vector<int> columnMatch(static_cast<size_t>(m_n), -1);
  for (int i = 0; i < m_n; ++i)
    if (m_rowMatch[static_cast<size_t>(i)] >= 0) columnMatch[static_cast<size_t>(m_rowMatch[static_cast<size_t>(i)])] = i;
  std::vector<int> reachedBy(static_cast<size_t>(m_n), -1), seen(static_cast<size_t>(m_n), -1);
  // Breadth-first from an equation left over to the nearest matched one
  // that reads a state; that one is then left over instead.
  auto moveOnto = [&](int from) {
    std::vector<int> queue{from};
    seen[static_cast<size_t>(from)] = from;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int row = queue[head];
      for (int c : ofRow[static_cast<size_t>(row)]) {
        const int partner = columnMatch[static_cast<size_t>(c)];
        if (partner < 0 || seen[static_cast<size_t>(partner)] == from) continue;
        seen[static_cast<size_t>(partner)] = from;
        reachedBy[static_cast<size_t>(partner)] = row;
        if (!readsState[static_cast<size_t>(partner)]) {
          queue.push_back(partner);
          continue;
        }
        // Each row on the path takes the column it reached the next by.
        int carry = m_rowMatch[static_cast<size_t>(partner)];
        m_rowMatch[static_cast<size_t>(partner)] = -1;
        for (int r = partner; r != from;) {
          const int previous = reachedBy[static_cast<size_t>(r)];
          const int own = m_rowMatch[static_cast<size_t>(previous)];
          m_rowMatch[static_cast<size_t>(previous)] = carry;
          columnMatch[static_cast<size_t>(carry)] = previous;
          carry = own;
          r = previous;
        }
        return true;
      }
    }
    return false;
  };
  m_statesJump = !parts.overRows.empty();
  for (int i : parts.overRows)
    if (m_rowMatch[static_cast<size_t>(i)] < 0 && !readsState[static_cast<size_t>(i)] && !moveOnto(i)) {
      for (int r : parts.overRows) m_rowMatch[static_cast<size_t>(r)] = -1;
      m_statesJump = false;
      break;
    }
  return false;
}

bool IdaAdapter::Restart(double t, double tout, std::string& error) {
  m_slopesPending = false;
  m_banked = Total();
  take();
  if (!m_indexOne) {
    // No consistent start is to be had by holding the states: IDA's first
    // step, at order 1, goes on from the values the determined part of
    // the start gives.
    partialStart(t, tout);
    if (IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS) return true;
    error = m_lastError;
    return false;
  }
  m_consistentStart = true;
  const bool ok = IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
                  IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
  m_consistentStart = false;
  if (!ok) {
    error = m_lastError;
    take();
    store(t);
    return false;
  }
  IDAGetConsistentIC(m_s->mem, m_s->y, m_s->yp);
  // The algebraic unknowns' y' of the last step belong to the inputs and
  // branches before the restart, and where a restart stands (a flow
  // through zero, a switch) their slopes need not exist: none is assumed.
  double* ypv = N_VGetArrayPointer(m_s->yp);
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] < 0) ypv[k] = 0.0;
  store(t);
  if (IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS) return true;
  error = m_lastError;
  return false;
}

// The matrix of a start's unknowns (the algebraic unknowns' values and the
// states' derivatives, the states held), its rows and columns mapped into
// a square system of m (-1: left out), factorised by KLU.  With a span
// h > 0 a state moves by h times its derivative's correction: the matrix
// of a backward-Euler step of h, by the derivatives.
class IdaAdapter::StartMatrix {
 public:
  StartMatrix(const IdaAdapter& a, const std::vector<int>& rowTo, const std::vector<int>& columnTo, int m,
              double h = 0.0)
      : m_a(a), m_rowTo(rowTo), m_columnTo(columnTo), m_m(m), m_h(h) {
    std::vector<std::tuple<int, int, size_t>> entries;  // column, row, triplet
    for (size_t t3 = 0; t3 < a.m_slot.size(); ++t3) {
      if (a.m_slot[t3] < 0 || (a.m_ofState[t3] && h == 0.0)) continue;
      const int k = columnTo[static_cast<size_t>(a.m_unknownOf[t3])];
      const int r = rowTo[static_cast<size_t>(a.m_rowIndex[static_cast<size_t>(a.m_slot[t3])])];
      if (k >= 0 && r >= 0) entries.emplace_back(k, r, t3);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<int> colStart(static_cast<size_t>(m) + 1, 0), rowIndex;
    for (size_t e = 0; e < entries.size(); ++e) {
      const auto [k, r, t3] = entries[e];
      if (e == 0 || std::get<0>(entries[e - 1]) != k || std::get<1>(entries[e - 1]) != r) {
        rowIndex.push_back(r);
        ++colStart[static_cast<size_t>(k) + 1];
      }
      m_triplet.push_back(t3);
      m_position.push_back(static_cast<int>(rowIndex.size()) - 1);
    }
    for (int k = 0; k < m; ++k) colStart[static_cast<size_t>(k) + 1] += colStart[static_cast<size_t>(k)];
    m_values.assign(rowIndex.size(), 0.0);
    m_ok = m > 0 && m_lu.Analyze(m, colStart.data(), rowIndex.data()) == LinearStatus::Ok;
  }
  // Factorises the system's Jacobian values (the adapter's m_values).
  bool Factor() {
    if (!m_ok) return false;
    std::fill(m_values.begin(), m_values.end(), 0.0);
    for (size_t e = 0; e < m_triplet.size(); ++e)
      m_values[static_cast<size_t>(m_position[e])] += m_a.m_values[m_triplet[e]] * (m_a.m_ofState[m_triplet[e]] ? m_h : 1.0);
    return m_lu.Factor(m_values.data()) == LinearStatus::Ok;
  }
  // The correction of each start unknown (by IDA unknown, 0 where left
  // out) that takes the residuals `f` of the rows kept to 0.
  bool Solve(const std::vector<double>& f, std::vector<double>& correction) {
    std::vector<double> b(static_cast<size_t>(m_m), 0.0);
    for (size_t i = 0; i < m_rowTo.size(); ++i)
      if (m_rowTo[i] >= 0) b[static_cast<size_t>(m_rowTo[i])] = -f[i];
    if (m_lu.Solve(b.data()) != LinearStatus::Ok) return false;
    correction.assign(m_columnTo.size(), 0.0);
    for (size_t k = 0; k < m_columnTo.size(); ++k)
      if (m_columnTo[k] >= 0) correction[k] = b[static_cast<size_t>(m_columnTo[k])];
    return true;
  }

 private:
  const IdaAdapter& m_a;
  const std::vector<int>& m_rowTo;
  const std::vector<int>& m_columnTo;
  int m_m;
  double m_h;
  KluSolver m_lu;
  std::vector<size_t> m_triplet;
  std::vector<int> m_position;
  std::vector<double> m_values;
  bool m_ok = false;
};

void IdaAdapter::partialStart(double t, double tout) {
  // The equations a maximum matching pairs with an unknown of the start
  // (an algebraic unknown, or a state's derivative) are solved for those
  // unknowns by Newton's method, the states and the unknowns left
  // unmatched held: every equation of the well-determined part, and in the
  // under-determined part all but the freedom the first step then takes
  // up.  Without it an input's step reaches the states' equations only
  // through the unknowns connecting them, left at their old values, and
  // the first step's error is the step times the whole change of the
  // derivatives, which at relTol 1e-10 no ten cuts of IDA's first step
  // reach.  A matrix that is numerically singular leaves the values as
  // they were.
  std::vector<int> columnTo(static_cast<size_t>(m_n), -1), rowTo(static_cast<size_t>(m_n), -1);
  int m = 0;
  for (int i = 0; i < m_n; ++i) {
    const int k = m_rowMatch[static_cast<size_t>(i)];
    if (k < 0) continue;
    columnTo[static_cast<size_t>(k)] = m;
    rowTo[static_cast<size_t>(i)] = m++;
  }
  StartMatrix matrix(*this, rowTo, columnTo, m);
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  const double* av = N_VGetArrayPointer(m_s->absTol);
  const std::vector<double> y0(yv, yv + m_n), yp0(ypv, ypv + m_n);
  // IDA's test of its own consistent start (0.01 of its Newton test's
  // 0.33), a state's derivative weighed over IDA's measure of the first
  // step.
  const double h = 0.001 * std::fabs(tout - t);
  std::vector<double> d;
  auto settle = [&] {
    constexpr int kIterations = 10;  // as many as IDA gives its consistent start on one matrix
    for (int iteration = 0; iteration < kIterations; ++iteration) {
      load(t, yv, ypv);
      if (!m_sys.Residuals(m_x.data(), m_f.data()) || !finite(m_f) ||
          !m_sys.Jacobian(m_x.data(), m_values.data()) || !finite(m_values) || !matrix.Factor() ||
          !matrix.Solve(m_f, d))
        return false;
      double sum = 0.0;
      for (int k = 0; k < m_n; ++k) {
        const double w = 1.0 / (m_set.relTol * std::fabs(yv[k]) + av[k]);
        const double dk = d[static_cast<size_t>(k)];
        if (m_stateDerivative[static_cast<size_t>(k)] >= 0) {
          ypv[k] += dk;
          sum += (dk * h * w) * (dk * h * w);
        } else {
          yv[k] += dk;
          sum += (dk * w) * (dk * w);
        }
      }
      if (std::sqrt(sum / m) <= 0.01 * 0.33) return true;
    }
    return false;
  };
  bool settled = settle();
  if (settled && m_statesJump) {
    // The equations left over read states (a holdup that its pressure
    // fixes): an input's step moves those states at once, as an impulse
    // in the unknowns that feed them (an inflow).  A backward-Euler step
    // of a span far below any of the model's times, from the settled
    // derivatives, gives that move to first order, in the direction the
    // model's own balances take it (the new feed's composition and
    // enthalpy); the states take it, and the rest settles at them again.
    // IDA's first step would otherwise count the move as its local error,
    // beyond any step's tolerance at relTol 1e-10.
    const double span = std::sqrt(DBL_EPSILON) * std::max({std::fabs(t), std::fabs(tout - t), 1e-12});
    StartMatrix step(*this, m_identity, m_identity, m_n, span);
    load(t, yv, ypv);
    if (m_sys.Residuals(m_x.data(), m_f.data()) && finite(m_f) && m_sys.Jacobian(m_x.data(), m_values.data()) &&
        finite(m_values) && step.Factor() && step.Solve(m_f, d)) {
      for (int k = 0; k < m_n; ++k)
        if (m_stateDerivative[static_cast<size_t>(k)] >= 0) yv[k] += span * d[static_cast<size_t>(k)];
      settled = settle();
    }
  }
  if (settled) return;
  // Not converged: the values as they were.
  std::copy(y0.begin(), y0.end(), yv);
  std::copy(yp0.begin(), yp0.end(), ypv);
}

void IdaAdapter::algebraicSlopes(double t, double tout) {
  // The algebraic unknowns' y', which IDA takes as given and a consistent
  // start does not give (0 at the first start, the last step's at a
  // restart), from the equations' derivative in time along the states'
  // y': the start's matrix times (y'_a, y''_d) = -(dF/dt + dF/dy_d y'_d),
  // that right side by a difference over a short span.  IDA's first
  // step predicts every unknown along its y', and its error test sees the
  // algebraic unknowns' slopes as error: a first step the user gives
  // (0.05 h) would fail it down to the tolerance's own size.
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  StartMatrix matrix(*this, m_identity, m_identity, m_n);
  std::vector<double> along(yv, yv + m_n), at(static_cast<size_t>(m_sys.Equations()));
  const double span = std::sqrt(DBL_EPSILON) * std::max({std::fabs(t), 1e-3 * std::fabs(tout - t), 1e-12});
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] >= 0) along[static_cast<size_t>(k)] += span * ypv[k];
  load(t, yv, ypv);
  if (!m_sys.Residuals(m_x.data(), m_f.data()) || !finite(m_f) || !m_sys.Jacobian(m_x.data(), m_values.data()) ||
      !finite(m_values) || !matrix.Factor())
    return;
  at = m_f;
  load(t + span, along.data(), ypv);
  const bool moved = m_sys.Residuals(m_x.data(), m_f.data()) && finite(m_f);
  // The system's values back at the point.
  load(t, yv, ypv);
  m_sys.SetValues(m_x.data());
  if (!moved) return;
  for (size_t i = 0; i < at.size(); ++i) m_f[i] = (m_f[i] - at[i]) / span;
  std::vector<double> slope;
  if (!matrix.Solve(m_f, slope)) return;
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] < 0 && std::isfinite(slope[static_cast<size_t>(k)]))
      ypv[k] = slope[static_cast<size_t>(k)];
}

void IdaAdapter::updateRoots() {
  const int want = m_sys.Conditions() + (m_delays ? m_delays->Arrivals() : 0);
  long steps = 0;
  IDAGetNumSteps(m_s->mem, &steps);
  if (want == m_roots || steps > 0) return;
  if (IDARootInit(m_s->mem, want, want > 0 ? IdaCallbacks::roots : nullptr) == IDA_SUCCESS) m_roots = want;
  IDASetNoInactiveRootWarn(m_s->mem);
}

int IdaAdapter::Step(double tStop, double& reached) {
  if (m_slopesPending) {
    m_slopesPending = false;
    double t0 = 0.0;
    IDAGetCurrentTime(m_s->mem, &t0);
    algebraicSlopes(t0, tStop);
    if (IDAReInit(m_s->mem, t0, m_s->y, m_s->yp) != IDA_SUCCESS) return IDA_ILL_INPUT;
  }
  updateRoots();
  IDASetStopTime(m_s->mem, tStop);
  // No step below what the time itself resolves, a unit of round-off in
  // the larger of t and the end: a shorter step leaves t where it is, or
  // moves it by other than the step, and IDA fails it as too small rather
  // than take such steps without end.
  double tn = 0.0;
  IDAGetCurrentTime(m_s->mem, &tn);
  const double floor = DBL_EPSILON * std::max(std::fabs(tn), std::fabs(tStop));
  IDASetMinStep(m_s->mem, std::max(m_set.minStep, floor));
  reached = tStop;
  // What IDA says is about this step, not one before it.
  m_lastError.clear();
  const int flag = IDASolve(m_s->mem, tStop, &reached, m_s->y, m_s->yp, IDA_ONE_STEP);
  if (flag < 0) {
    // Back to the last point IDA accepted, not the last iterate it tried.
    // The failure's own message stands.
    const std::string why = m_lastError;
    IDAGetCurrentTime(m_s->mem, &reached);
    const bool back = At(reached);
    m_lastError = why;
    if (!back) return flag;
  }
  store(reached);
  return flag;
}

bool IdaAdapter::At(double t) {
  // Before IDA's first step its history is the start alone: y, and y' as
  // it was given.
  int order = 0;
  IDAGetLastOrder(m_s->mem, &order);
  if (IDAGetDky(m_s->mem, t, 0, m_s->y) != IDA_SUCCESS ||
      (order > 0 && IDAGetDky(m_s->mem, t, 1, m_s->yp) != IDA_SUCCESS))
    return false;
  store(t);
  return true;
}

double IdaAdapter::RootTolerance() const {
  // IDA's own: a hundred units of round-off in the time and the step.
  double tn = 0.0;
  IDAGetCurrentTime(m_s->mem, &tn);
  return 100.0 * 2.220446049250313e-16 * (std::fabs(tn) + std::fabs(LastStep()));
}

double IdaAdapter::StepEnd() const {
  double tn = 0.0;
  IDAGetCurrentTime(m_s->mem, &tn);
  return tn;
}

std::vector<int> IdaAdapter::RootsFound() const {
  std::vector<int> found(static_cast<size_t>(m_roots), 0);
  if (!found.empty()) IDAGetRootInfo(m_s->mem, found.data());
  return found;
}

double IdaAdapter::LastStep() const {
  double h = 0.0;
  IDAGetCurrentStep(m_s->mem, &h);
  return h;
}

IdaCounts IdaAdapter::current() const {
  IdaCounts c;
  void* mem = m_s->mem;
  IDAGetNumSteps(mem, &c.steps);
  IDAGetNumErrTestFails(mem, &c.errorTestFailures);
  IDAGetNumNonlinSolvConvFails(mem, &c.convergenceFailures);
  IDAGetNumNonlinSolvIters(mem, &c.iterations);
  IDAGetNumResEvals(mem, &c.residuals);
  IDAGetNumJacEvals(mem, &c.jacobians);
  IDAGetNumLinSolvSetups(mem, &c.setups);
  return c;
}

IdaCounts IdaAdapter::Total() const {
  if (m_s == nullptr || m_s->mem == nullptr) return m_banked;
  const IdaCounts c = current();
  IdaCounts t = m_banked;
  t.steps += c.steps;
  t.errorTestFailures += c.errorTestFailures;
  t.convergenceFailures += c.convergenceFailures;
  t.iterations += c.iterations;
  t.residuals += c.residuals;
  t.jacobians += c.jacobians;
  t.setups += c.setups;
  return t;
}

}  // namespace zek
