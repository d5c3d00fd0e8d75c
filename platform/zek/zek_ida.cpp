#include "zek_ida.h"

#include "zek_holder_note.h"
#include "zek_ida_kinds.h"
#include "zek_ida_start.h"
#include "zek_messages.h"
#include "zek_schedule.h"

#include <ida/ida.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>
#include <sunnonlinsol/sunnonlinsol_newton.h>
#include <time.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace zek {

namespace {

// This thread's CPU time: what a search for a crossing costs, whatever
// else the machine runs.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// KLU's analysis (the blocks, their orderings) follows the matrix's
// pattern alone, and an adapter's pattern is fixed when it is made
// (IdaAdapter::buildPattern).  SUNDIALS' KLU solver analyses afresh at its
// first setup after each initialisation, which IDA asks at every restart
// (IDAReInit), and after its re-initialisation, its way to have a matrix
// pivoted afresh: on a run with restarts that is an ordering of the whole
// pattern for each (FactoriseAfresh asks the pivots alone).  This setup
// keeps the analysis and factorises afresh on it, with partial pivoting as
// before: the same analysis, so the same factors, bit for bit.  Where that
// factorisation fails, the solver's own setup analyses and factorises
// again, and fails as it always did.
int SetupOnKeptAnalysis(SUNLinearSolver ls, SUNMatrix a) {
  auto* klu = static_cast<SUNLinearSolverContent_KLU>(ls->content);
  if (klu->first_factorize == 0 || klu->symbolic == nullptr || SUNMatGetID(a) != SUNMATRIX_SPARSE)
    return SUNLinSolSetup_KLU(ls, a);
  if (klu->numeric != nullptr) sun_klu_free_numeric(&klu->numeric, &klu->common);
  klu->numeric = sun_klu_factor(SUNSparseMatrix_IndexPointers(a), SUNSparseMatrix_IndexValues(a),
                                SUNSparseMatrix_Data(a), klu->symbolic, &klu->common);
  if (klu->numeric == nullptr) return SUNLinSolSetup_KLU(ls, a);
  klu->first_factorize = 0;
  klu->last_flag = SUNLS_SUCCESS;
  return SUNLS_SUCCESS;
}

// The next setup factorises the matrix afresh, on the analysis kept.
void FactoriseAfresh(SUNLinearSolver ls) {
  static_cast<SUNLinearSolverContent_KLU>(ls->content)->first_factorize = 1;
}

// A vector of IDA's interpolant entry by entry (IdaAdapter::interpolateSome):
// its own values, and the IDA unknowns its linear combination writes, set
// around the call of IDAGetDky that makes it.
struct SelectiveContent {
  std::vector<double> data;
  const std::vector<int>* selected = nullptr;
};

// z = c_0 X_0 + c_1 X_1 + ... for the selected entries alone, each term
// added onto the sum before it in that order, as the serial vector's own
// operations make it (N_VScale of the first, N_VLinearSum of each further
// one onto z): the interpolant IDAGetDky gives, entry by entry.
int SelectedCombination(int nvec, sunrealtype* c, N_Vector* X, N_Vector z) {
  constexpr int kMost = 8;  // IDA's orders up to 5 and one
  auto* content = static_cast<SelectiveContent*>(z->content);
  if (nvec < 1 || nvec > kMost || content->selected == nullptr) return -1;
  const double* x[kMost];
  for (int i = 0; i < nvec; ++i) x[i] = N_VGetArrayPointer(X[i]);
  double* zd = content->data.data();
  for (int k : *content->selected) {
    double sum = c[0] * x[0][k];
    for (int i = 1; i < nvec; ++i) sum = c[i] * x[i][k] + sum;
    zd[k] = sum;
  }
  return 0;
}

void DestroySelective(N_Vector v) {
  if (v == nullptr) return;
  delete static_cast<SelectiveContent*>(v->content);
  v->content = nullptr;
  N_VFreeEmpty(v);
}

// Such a vector of n entries, for nothing but IDAGetDky; null where none
// could be made.
N_Vector SelectiveVector(int n, SUNContext ctx) {
  N_Vector v = N_VNewEmpty(ctx);
  if (v == nullptr) return nullptr;
  auto* content = new (std::nothrow) SelectiveContent;
  if (content == nullptr) {
    N_VFreeEmpty(v);
    return nullptr;
  }
  content->data.assign(static_cast<size_t>(n), 0.0);
  v->content = content;
  v->ops->nvlinearcombination = SelectedCombination;
  v->ops->nvdestroy = DestroySelective;
  return v;
}

double* SelectiveData(N_Vector v) { return static_cast<SelectiveContent*>(v->content)->data.data(); }

// Whether `v` is a flow (a real variable of one of the flow types).
bool IsFlow(const ZQ_VarParam& v) {
  const auto* real = dynamic_cast<const ZQ_REALVARIABLE*>(&v);
  return real != nullptr && std::string(real->ZQ_TypeName()).rfind("ZQ_FLOW", 0) == 0;
}
// Names, the flows first: the first eight, then how many in all.
std::string ListedFlows(const std::vector<std::string>& flows, const std::vector<std::string>& others) {
  constexpr size_t kListed = 8;
  std::string names;
  size_t listed = 0;
  for (const auto* list : {&flows, &others})
    for (const std::string& n : *list)
      if (listed++ < kListed) names += (names.empty() ? "" : ", ") + n;
  const size_t count = flows.size() + others.size();
  if (count > kListed) names += ", ... (" + std::to_string(count) + " in all)";
  return names;
}
// What a restart says of a flow its consistent point would reverse.
constexpr const char* kRunsBackwards =
    ": a flow that cannot reverse would run backwards (let the line reverse, or end the run before what drives it "
    "turns)";
// IDA's defaults for the weighted norm of a Newton correction it takes as
// converged: a step's corrector (epcon) and the consistent start's search
// (epiccon, 0.01 of epcon).
constexpr double kCorrectorTest = 0.33;
constexpr double kStartTest = 0.01 * kCorrectorTest;
// Bounds at or past this size are no bounds (the types' defaults).
constexpr double kNoBound = 1e20;
// The absolute tolerance of an unknown only reported, past any value: IDA
// divides by the weights (its correction of a step to the sign
// constraints), so a weight of 0 is not to be had, and one of 1e-300
// counts for nothing in any norm.
constexpr double kUnweighed = 1e300;
}  // namespace

struct IdaAdapter::Sundials {
  SUNContext ctx = nullptr;
  void* mem = nullptr;
  N_Vector y = nullptr, yp = nullptr, id = nullptr, constraints = nullptr, absTol = nullptr;
  N_Vector roundOff = nullptr, floor = nullptr;  // the Newton test's floor (IdaAdapter::roundOffFloor)
  // The search for a crossing's y and y', interpolated entry by entry
  // (SelectiveVector).
  N_Vector partY = nullptr, partYp = nullptr;
  SUNMatrix matrix = nullptr;
  SUNLinearSolver ls = nullptr;
  SUNNonlinearSolver nls = nullptr;  // IDA's Newton solver, its convergence test the adapter's
  // IDA's own test, which the adapter's calls first in an index-1 run.
  SUNNonlinSolConvTestFn idaTest = nullptr;
  void* idaTestData = nullptr;
  // The differential unknowns that id and IDA's copy of it stand for, and
  // the unknowns that keep a sign in the constraints IDA holds
  // (zek_ida_kinds.h): members destroyed after the body below.
  IdaKinds kinds;
  IdaSigns signs;
  ~Sundials() {
    if (mem) IDAFree(&mem);
    if (nls) SUNNonlinSolFree(nls);
    if (ls) SUNLinSolFree(ls);
    if (matrix) SUNMatDestroy(matrix);
    for (N_Vector v : {y, yp, id, constraints, absTol, roundOff, floor, partY, partYp})
      if (v) N_VDestroy(v);
    if (ctx) SUNContext_Free(&ctx);
  }
};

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
    a.m_refusal.t = t;
    if (!a.withinBounds(yv)) return 1;
    a.load(t, yv, N_VGetArrayPointer(yp));
    const size_t reports = diagnostics().size();
    bool evaluated = true;
    // Taken to IDA as they are checked: one pass over the rows.
    double* const out = N_VGetArrayPointer(rr);
    if (!evaluate(a, [&] { return (evaluated = a.m_sys.ModelResiduals(a.m_sys.Point(), a.m_f.data())) && a.finiteTo(a.m_f, out); })) {
      int row = -1;
      for (size_t i = 0; evaluated && row < 0 && i < a.m_f.size(); ++i)
        if (!std::isfinite(a.m_f[i])) row = static_cast<int>(i);
      a.refuse(evaluated ? IdaAdapter::Refusal::NotFinite : IdaAdapter::Refusal::NotEvaluated, row, row >= 0 ? a.m_f[static_cast<size_t>(row)] : 0.0,
               t, reports);
      return 1;
    }
    return 0;
  }

  static int jacobian(double t, double cj, N_Vector yy, N_Vector yp, N_Vector, SUNMatrix J, void* data, N_Vector,
                      N_Vector, N_Vector) {
    auto& a = *static_cast<IdaAdapter*>(data);
    a.m_start->MatrixFormed();  // the Newton test's rate starts again
    // KLU refactors a new matrix on the pivots its last analysis chose.
    // Where one of those entries has since become exactly 0 (a tank's
    // overflow against its liquid volume, which is flat below the band's
    // onset and steep in it) the refactorisation fails, IDA cuts the
    // step, and the next one fails on the same pivots, down to IDA's
    // smallest step: after a failed factorisation (or solve) the next
    // matrix is analysed and pivoted afresh.  So is every matrix after it:
    // one whose refactorisation met an exact 0 on pivots chosen at another
    // step may meet it again at the next.  A pure gas's flash, whose liquid
    // side carries the clip's slopes of 1e-20, keeps the step's matrix at a
    // condition of some 1e17, and the refactorisation after each fresh
    // analysis failed again once the step had doubled: each failure cut the
    // step by four, and ammonia gas driven to rest through PIPE_INT2 took
    // 17,446 steps to 0.4995 h, 17,300 of them from 0.4991 h, half of
    // those failed so (151 in all with every matrix pivoted afresh once
    // one failed).
    if (SUNLinSolLastFlag(a.m_s->ls) != 0) a.m_freshPivots = true;
    if (a.m_freshPivots) FactoriseAfresh(a.m_s->ls);
    a.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
    const size_t reports = diagnostics().size();
    bool evaluated = true;
    if (!evaluate(a, [&] { return (evaluated = a.m_sys.ModelJacobian(a.m_sys.Point(), a.m_values.data())) && a.finite(a.m_values); })) {
      // The entry without a value, looked for only now that there is one.
      int entry = -1;
      for (size_t t3 = 0; evaluated && entry < 0 && t3 < a.m_values.size(); ++t3)
        if (!std::isfinite(a.m_values[t3])) entry = static_cast<int>(t3);
      a.refuse(entry >= 0 ? IdaAdapter::Refusal::DerivativeNotFinite : IdaAdapter::Refusal::NotEvaluated, entry,
               entry >= 0 ? a.m_values[static_cast<size_t>(entry)] : 0.0, t, reports);
      return 1;
    }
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
    // An unknown that no equation weighs at this point (a weir's length
    // where its crest has gone, a clipped law flat past its change) leaves
    // the matrix singular: the step is cut, as for a point where the
    // equations have no value, rather than failed by the factorisation
    // (the matrix stays, for SingularNote to name the unknown).
    const sunindextype* ptr = SUNSparseMatrix_IndexPointers(J);
    for (int j = 0; j < a.m_n; ++j) {
      bool weighed = false;
      for (sunindextype k = ptr[j]; k < ptr[j + 1] && !weighed; ++k) weighed = v[k] != 0.0;
      if (!weighed) return 1;
    }
    {
      // The size of each row's terms, each entry of the step's matrix times
      // its unknown at the point, for the Newton test's floor once IDA has
      // factorised the matrix (of index 1 found only where IDA's own test
      // would call the iteration diverging: beyondRoundOff).
      const double* x = a.m_sys.Point();
      a.m_rowSize.assign(static_cast<size_t>(a.m_n), 0.0);
      for (size_t t3 = 0; t3 < a.m_slot.size(); ++t3)
        if (a.m_tripletRow[t3] < a.m_n)
          a.m_rowSize[static_cast<size_t>(a.m_tripletRow[t3])] +=
              std::fabs(a.m_values[t3] * x[a.m_tripletColumn[t3]]);
      a.m_floorPending = true;
    }
    return 0;
  }

  static int roots(double t, N_Vector yy, N_Vector yp, double* g, void* data) {
    auto& a = *static_cast<IdaAdapter*>(data);
    a.load(t, N_VGetArrayPointer(yy), N_VGetArrayPointer(yp));
    a.m_sys.ConditionMargins(g);
    const int conditions = a.m_sys.Conditions();
    const std::vector<char>& held = a.m_sys.HeldBranches();
    if (held.size() == static_cast<size_t>(conditions) && a.m_rootBands.size() == held.size())
      for (size_t k = 0; k < held.size(); ++k) g[k] += held[k] ? a.m_rootBands[k] : -a.m_rootBands[k];
    if (a.m_roots > conditions) {
      // The delays' spans at this point come with its equations.
      if (!evaluate(a, [&] { return a.m_sys.ModelResiduals(a.m_sys.Point(), a.m_f.data()); })) return 1;
      a.m_delays->ArrivalMargins(t, g + conditions, a.m_roots - conditions);
    }
    return 0;
  }

  // IDA's Newton test in a structure of higher index (zek_ida_start.h),
  // and of index 1 (IDA's own, beyondRoundOff).
  static int converged(SUNNonlinearSolver nls, N_Vector ycor, N_Vector del, double tol, N_Vector ewt, void* data) {
    auto& a = *static_cast<IdaAdapter*>(data);
    if (a.m_indexOne) {
      // IDA's own test; a rate past its 0.9 is its only recoverable
      // refusal, which the round-off floor may overrule (beyondRoundOff).
      const int ida = a.m_s->idaTest(nls, ycor, del, tol, ewt, a.m_s->idaTestData);
      if (ida != SUN_NLS_CONV_RECVR) return ida;
      return a.beyondRoundOff(N_VGetArrayPointer(del), tol, N_VGetArrayPointer(ewt)) ? SUN_NLS_CONV_RECVR
                                                                                      : SUN_NLS_SUCCESS;
    }
    double h = 0.0;
    IDAGetCurrentStep(a.m_s->mem, &h);
    int m = 0;
    SUNNonlinSolGetCurIter(nls, &m);
    if (a.m_floorPending) a.roundOffFloor();
    const double* floor = a.m_floor.empty() ? nullptr : a.m_floor.data();
    const IdaStart::Newton test = a.m_start->Test(m, N_VGetArrayPointer(del), N_VGetArrayPointer(ewt), floor, tol, h);
    if (test == IdaStart::Newton::Converged && !a.convergedWithinBounds(N_VGetArrayPointer(del)))
      return SUN_NLS_CONV_RECVR;
    return test == IdaStart::Newton::Converged   ? SUN_NLS_SUCCESS
           : test == IdaStart::Newton::Diverging ? SUN_NLS_CONV_RECVR
                                                 : SUN_NLS_CONTINUE;
  }

  static void message(int code, const char*, const char*, char* text, void* data) {
    if (code < 0) static_cast<IdaAdapter*>(data)->m_lastError = text;
  }
};

// The correction that round-off in the residuals gives through the step's
// matrix, as IDA factorised it for the correction being tested: each row
// off by a unit of round-off in the size of its terms, the signs spread
// (a fixed pattern, so that a run repeats) as round-off spreads them.
void IdaAdapter::roundOffFloor() {
  m_floorPending = false;
  m_floor.assign(static_cast<size_t>(m_n), 0.0);
  m_spread.assign(static_cast<size_t>(m_n), std::numeric_limits<double>::quiet_NaN());
  double* bv = N_VGetArrayPointer(m_s->roundOff);
  for (int i = 0; i < m_n; ++i) {
    const bool negative = ((static_cast<unsigned>(i) * 2654435761u) >> 16) & 1u;
    bv[i] = (negative ? -DBL_EPSILON : DBL_EPSILON) * m_rowSize[static_cast<size_t>(i)];
  }
  if (SUNLinSolSolve(m_s->ls, m_s->matrix, m_s->floor, m_s->roundOff, 0.0) != SUNLS_SUCCESS) return;
  const double* xv = N_VGetArrayPointer(m_s->floor);
  for (int k = 0; k < m_n; ++k)
    if (std::isfinite(xv[k])) m_floor[static_cast<size_t>(k)] = std::fabs(xv[k]);
  foldFloor();
}

// The floor of the longest step tried since the equations or the inputs
// last changed: the least of each unknown's floor over the tries (a
// shorter step's is larger, by the steps' ratio).
void IdaAdapter::foldFloor() {
  if (m_floor.size() != static_cast<size_t>(m_n)) return;
  if (m_stepFloor.size() != m_floor.size()) {
    m_stepFloor = m_floor;
    return;
  }
  for (size_t k = 0; k < m_floor.size(); ++k) m_stepFloor[k] = std::min(m_stepFloor[k], m_floor[k]);
}

// IDA's own test of a step's Newton iteration in a structure of index 1
// (the first correction's norm, then the rate estimate times the norm, a
// rate past 0.9 diverging), called as it is, with one departure: a
// correction that does not shrink is taken as converged where it lies
// within each unknown's round-off floor (roundOffFloor), the part beyond
// it within what IDA's test takes of a first correction with no rate at
// all (1e-8 of the bound).  Such a correction is what round-off in the
// step's equations gives, and a ratio of two such is no rate.  A plug
// flow's residence time while its feed is cut is fixed by V + VCUM_OLD -
// VCUM = 0 only to a unit of round-off of those volumes over the rate EPS
// (1e-5 m3/h) at which the volume one residence time back then rises:
// 2.2e-11 h, 0.11 of TAU's weight at relTol 1e-10, its floor some 2e-10 h.
// Every iteration there moved TAU by that unit in either sign, 20 times
// the first's norm (0.017 over 46 unknowns) just past IDA's bound of 0.33
// and the next at a rate near 1, and every step down to IDA's smallest was
// called diverging; with the floor, nothing of those corrections lies
// beyond it.  (Taking a correction beyond the floor by what IDA takes
// after a new matrix, 20 times its norm within the bound, is no test of
// round-off: at relTol 1e-4, where the floor is nothing, it took a tube's
// iterate converging at a rate past 0.9, 0.009 of the bound, and the run
// then stopped at the cut ramp's tail.)  The floor is found only where
// IDA's test refuses, so that elsewhere the run is IDA's to the bit (the
// benchmark's counters unchanged).  Once a step has failed on such
// refusals alone, each correction within round-off's spread (Step), a
// correction past the floor is weighed against that spread as well
// (beyondSpread).
bool IdaAdapter::beyondRoundOff(const double* d, double tol, const double* w) {
  if (m_floorPending) roundOffFloor();
  if (m_floor.size() != static_cast<size_t>(m_n)) return true;
  double sum = 0.0;
  for (int k = 0; k < m_n; ++k) {
    const double beyond = std::max(std::fabs(d[k]) - m_floor[static_cast<size_t>(k)], 0.0) * w[k];
    sum += beyond * beyond;
  }
  if (!(std::sqrt(sum / std::max(m_n, 1)) > kNoRate * tol)) return false;
  // Refused on the floor alone until a step has failed on corrections
  // within round-off's spread (Step).
  const bool beyond = beyondSpread(d, tol, w, sum);
  if (m_weighSpread) return beyond;
  if (!beyond) m_refusedWithinSpread = true;
  return true;
}

// The floor is one spread of signs over the rows, and where two rows' units
// of round-off reach an unknown alike with opposite signs through the
// matrix, one spread may cancel them: a gas of carbon dioxide in PIPE_INT
// at rest holds each element's enthalpy, counted from the elements (-393.5
// MJ/kmol), by its energy balance and by its property row, whose units of
// round-off (5.6e-17 GJ/kmol, 1.5e-12 K) moved the velocity after it by
// some 2e-8 m/s through the drop's laminar slope at rest (1e-5 bar per m/s)
// over the rows' signs, the floor by 1.6e-10 m/s, and its iterations
// moved it by 0.6 to 1.1 of its tolerance of 1.8e-9 m/s, 4 to 15 times its
// floor.  Each unknown past its floor is weighed here against the root of
// the sum of the squares of those contributions, what round-off gives it
// with independent signs in the rows; the test is as beyondRoundOff's.
bool IdaAdapter::beyondSpread(const double* d, double tol, const double* w, double sum) {
  // The unknowns furthest past their floors first; once those left could
  // not together pass the test, no more are weighed.
  std::vector<std::pair<double, int>>& past = m_pastFloor;
  past.clear();
  for (int k = 0; k < m_n; ++k) {
    const double beyond = (std::fabs(d[k]) - m_floor[static_cast<size_t>(k)]) * w[k];
    if (beyond > 0.0) past.push_back({beyond * beyond, k});
  }
  std::sort(past.begin(), past.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const double n = static_cast<double>(std::max(m_n, 1));
  auto passes = [&](double s) { return !(std::sqrt(s / n) > kNoRate * tol); };
  double rest = sum, weighed = 0.0;
  for (const auto& [square, k] : past) {
    if (passes(weighed + rest)) return false;
    rest -= square;
    const double within = std::max(roundOffSpread(k), m_floor[static_cast<size_t>(k)]);
    const double beyond = std::max(std::fabs(d[k]) - within, 0.0) * w[k];
    weighed += beyond * beyond;
    if (!passes(weighed)) return true;
  }
  return false;
}

// Of unknown k: row k of the step's matrix A's inverse, by one solve with
// A's transpose on IDA's factors, each entry times a unit of round-off in
// the size of its row's terms, the root of the sum of their squares.
double IdaAdapter::roundOffSpread(int k) {
  const size_t at = static_cast<size_t>(k);
  if (m_spread.size() != static_cast<size_t>(m_n)) return 0.0;
  if (!std::isnan(m_spread[at])) return m_spread[at];
  m_spread[at] = 0.0;
  m_spreadRow.assign(static_cast<size_t>(m_n), 0.0);
  m_spreadRow[at] = 1.0;
  SUNLinearSolver ls = m_s->ls;
#if defined(SUNDIALS_INT64_T)
  const auto solved = klu_l_tsolve(SUNLinSol_KLUGetSymbolic(ls), SUNLinSol_KLUGetNumeric(ls), m_n, 1,
                                   m_spreadRow.data(), SUNLinSol_KLUGetCommon(ls));
#else
  const auto solved = klu_tsolve(SUNLinSol_KLUGetSymbolic(ls), SUNLinSol_KLUGetNumeric(ls), m_n, 1,
                                 m_spreadRow.data(), SUNLinSol_KLUGetCommon(ls));
#endif
  if (!solved) return 0.0;
  double squares = 0.0;
  for (size_t i = 0; i < m_spreadRow.size(); ++i) {
    const double part = m_spreadRow[i] * m_rowSize[i];
    squares += part * part;
  }
  const double spread = DBL_EPSILON * std::sqrt(squares);
  if (std::isfinite(spread)) m_spread[at] = spread;
  return m_spread[at];
}

IdaAdapter::IdaAdapter(Assembly& system) : m_sys(system) {}
IdaAdapter::~IdaAdapter() { delete m_s; }

void IdaAdapter::load(double t, const double* yv, const double* ypv) {
  SetTime(t);
  if (m_ramps != nullptr) m_ramps->Apply(t);
  // Straight into the system's point, where the models read them.
  double* x = m_sys.Point();
  for (const LoadSpan& s : m_loadSpans) {
    double* const to = x + s.column;
    if (s.source == LoadSpan::Zero)
      std::fill_n(to, s.count, 0.0);
    else
      std::copy_n((s.source == LoadSpan::Value ? yv : ypv) + s.from, s.count, to);
  }
}

void IdaAdapter::takeLoadSpans() {
  m_loadSpans.clear();
  for (size_t j = 0; j < m_place.size(); ++j) {
    const int k = m_place[j];
    const LoadSpan::Source source = k >= 0 ? LoadSpan::Value : k == kNoPlace ? LoadSpan::Zero : LoadSpan::Derivative;
    const int from = source == LoadSpan::Value ? k : source == LoadSpan::Derivative ? kDerivativePlace - k : 0;
    if (!m_loadSpans.empty()) {
      LoadSpan& last = m_loadSpans.back();
      if (last.source == source && (source == LoadSpan::Zero || last.from + last.count == from)) {
        ++last.count;
        continue;
      }
    }
    m_loadSpans.push_back(LoadSpan{static_cast<int>(j), 1, from, source});
  }
}

void IdaAdapter::loadSome(double t, const double* yv, const double* ypv, const std::vector<int>& unknowns) {
  SetTime(t);
  if (m_ramps != nullptr) m_ramps->Apply(t);
  if (m_valueColumn.size() != static_cast<size_t>(m_n)) {
    m_valueColumn.assign(static_cast<size_t>(m_n), -1);
    for (size_t j = 0; j < m_place.size(); ++j)
      if (m_place[j] >= 0) m_valueColumn[static_cast<size_t>(m_place[j])] = static_cast<int>(j);
  }
  double* x = m_sys.Point();
  for (int k : unknowns) {
    const int j = m_valueColumn[static_cast<size_t>(k)], d = m_stateDerivative[static_cast<size_t>(k)];
    if (j >= 0) x[j] = yv[k];
    if (d >= 0) x[d] = ypv[k];
  }
}

void IdaAdapter::store(double t) { load(t, N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->yp)); }

void IdaAdapter::take() {
  const double* now = m_sys.Point();
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  // An algebraic unknown's y' is IDA's own (0 at the first start).
  for (size_t j = 0; j < m_place.size(); ++j) {
    const int k = m_place[j];
    if (k >= 0)
      yv[k] = now[j];
    else if (k != kNoPlace)
      ypv[kDerivativePlace - k] = now[j];
  }
}

int IdaAdapter::columnOf(int k) const {
  for (size_t j = 0; j < m_place.size(); ++j)
    if (m_place[j] == k) return static_cast<int>(j);
  return -1;
}

void IdaAdapter::refuse(Refusal::Kind kind, int index, double value, double t, size_t reports) {
  m_refusal.kind = kind;
  m_refusal.index = index;
  m_refusal.value = value;
  m_refusal.t = t;
  m_refusal.diagnostics = reports;
}

std::string IdaAdapter::RefusalNote() const { return refusalNote(false); }

std::string IdaAdapter::HolderStopNote() const { return RefusedHolder() ? refusalNote(true) : ""; }

double IdaAdapter::HolderEmptied(double t, double tout) {
  const Refusal& r = m_refusal;
  if (r.kind != Refusal::Bound || m_n == 0) return t;
  const Bound* bound = nullptr;
  for (const Bound& b : m_bounds)
    if (b.k == r.index) bound = &b;
  if (bound == nullptr || !(r.value < bound->lower)) return t;
  const int j = columnOf(bound->k);
  if (j < 0 || !HolderContent(*m_sys.Unknowns()[static_cast<size_t>(j)])) return t;
  double used = 0.0, tn = 0.0;
  IDAGetLastStep(m_s->mem, &used);
  IDAGetCurrentTime(m_s->mem, &tn);
  if (!(used > 0.0) || t != tn) return t;
  // The steps close in on the bound at the end of its slack, each shorter
  // than the last (the last some 1e-16 h), so the crossing lies behind
  // the last step's reach: it is sought back along the states' slopes at
  // t, over spans that double from the last step's until the content is
  // back within its bound (the slack a few tolerances of it: a short way).
  const double* av = N_VGetArrayPointer(m_s->absTol);
  const size_t n = static_cast<size_t>(m_n);
  const std::vector<double> y0(N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->y) + n),
      yp0(N_VGetArrayPointer(m_s->yp), N_VGetArrayPointer(m_s->yp) + n);
  std::vector<double> y(n), yp(n);
  // The content less its bound at s, the states along their slopes and the
  // rest made consistent (NaN where no point is found); y and yp hold it.
  auto content = [&](double s) {
    y = y0;
    yp = yp0;
    for (size_t k = 0; k < n; ++k)
      if (m_stateDerivative[k] >= 0) y[k] += (s - t) * yp0[k];
    ++m_crossings.points;
    ++m_crossings.whole;
    if (!m_start->Partial(s, tout, m_set.relTol, av, y.data(), yp.data())) return std::nan("");
    return y[static_cast<size_t>(bound->k)] - bound->lower;
  };
  auto back = [&] {
    load(t, y0.data(), yp0.data());
    return t;
  };
  double b = t, fb = content(b), a = t, fa = std::nan("");
  if (!(fb < 0.0)) return back();
  for (double w = std::max(used, RootTolerance()); w < std::fabs(t) + 1.0; w *= 2.0) {
    a = t - w;
    fa = content(a);
    if (!(fa < 0.0)) break;
    b = a;
    fb = fa;
  }
  if (!(fa >= 0.0)) return back();
  const double tolerance = RootTolerance();
  int side = 0;
  for (int i = 0; i < 100 && b - a > tolerance; ++i) {
    double c = b - fb * (b - a) / (fb - fa);
    if (!(c > a && c < b)) c = 0.5 * (a + b);
    const double fc = content(c);
    if (std::isnan(fc)) break;
    if (fc >= 0.0) {
      a = c;
      fa = fc;
      if (side == -1) fb *= 0.5;
      side = -1;
    } else {
      b = c;
      fb = fc;
      if (side == 1) fa *= 0.5;
      side = 1;
    }
  }
  if (std::isnan(content(a))) return back();
  load(a, y.data(), yp.data());
  return a;
}

std::string IdaAdapter::holderNote(const ZQ_VarParam& v, bool below) const {
  return HolderNote(v, below, [&](const ZQ_VarParam& u) {
    const std::vector<ZQ_VarParam*>& all = m_sys.Unknowns();
    for (size_t j = 0; j < all.size(); ++j)
      if (all[j] == &u) return m_sys.Point()[j];
    return std::nan("");
  });
}

std::string IdaAdapter::refusalNote(bool holderFirst) const {
  const Refusal& r = m_refusal;
  const std::string at = " (at t = " + ShownNumber(r.t) + ")";
  switch (r.kind) {
    case Refusal::Bound: {
      for (const Bound& b : m_bounds)
        if (b.k == r.index) {
          const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(columnOf(b.k))];
          const std::string holder = holderNote(v, r.value < b.lower);
          // A flow taken below its least of 0 is one that would reverse,
          // whether or not its slope at the last point said so yet (a
          // restart starts the algebraic unknowns level).
          const bool reverses = holder.empty() && IsFlow(v) && b.lower == 0.0 && r.value < 0.0;
          const std::string left = v.PathName() + " = " + ShownNumber(r.value) + " left its bounds [" +
                                   ShownNumber(b.lower) + ", " + ShownNumber(b.upper) + "]" + at;
          if (holderFirst) return holder + "; " + left;
          return left + (holder.empty() ? "" : ": " + holder) + (reverses ? kRunsBackwards : "");
        }
      return "";
    }
    case Refusal::NotFinite:
      return r.index >= 0 ? "the residual of " + m_sys.EquationName(r.index) + " is " + ShownNumber(r.value) + at
                          : "";
    case Refusal::DerivativeNotFinite: {
      const size_t t3 = static_cast<size_t>(r.index);
      if (r.index < 0 || t3 >= m_tripletRow.size()) return "";
      return "the derivative of " + m_sys.EquationName(m_tripletRow[t3]) + " by " +
             m_sys.UnknownName(m_tripletColumn[t3]) + " is " + ShownNumber(r.value) + at;
    }
    case Refusal::NotEvaluated: {
      std::string said;
      const auto& reports = diagnostics();
      const auto& levels = diagnosticLevels();
      for (size_t k = r.diagnostics; k < reports.size() && k < levels.size(); ++k)
        if (levels[k] == MessageLevel::Error) said += (said.empty() ? "" : "; ") + reports[k];
      return "an evaluation could not be made" + at + (said.empty() ? "" : ": " + said);
    }
    case Refusal::None:
      break;
  }
  return "";
}

std::string IdaAdapter::SignPassedNote(double t, double span) const {
  // IDA keeps a state to its sign by taking a step's answer past it back
  // onto 0 where it lies within the Newton test's reach, and by shortening
  // the step where it does not: a state its equations drive on past the
  // sign goes on at its limit in steps that shrink without end.  A state
  // that decays towards its limit (a species consumed, y' = -k y) asks
  // for a derivative that vanishes with it and turns back past it; one at
  // or past its limit whose derivative still points out of its range is
  // driven there by its equations, where over the rest of the call that
  // derivative would carry it past by more than the error test tells
  // apart from the limit: a rate of round-off at an absent species, or
  // one even in the state (-k y^2) a round-off past 0, carries it nowhere.
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  for (int k = 0; k < m_n; ++k) {
    const double sign = m_sign[static_cast<size_t>(k)];
    if (sign == 0.0 || m_stateDerivative[static_cast<size_t>(k)] < 0) continue;
    if (!(sign * yv[k] <= 0.0 && -sign * ypv[k] * span > m_signSlack[static_cast<size_t>(k)])) continue;
    const int j = columnOf(k);
    if (j < 0) continue;
    const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(j)];
    const std::string holder = holderNote(v, sign > 0.0);
    const std::string at = v.PathName() + " = " + ShownNumber(yv[k]) + " driven " + (sign > 0.0 ? "below" : "above") +
                           " its " + (sign > 0.0 ? "least" : "most") + " of 0 at a rate of " + ShownNumber(ypv[k]) +
                           " (at t = " + ShownNumber(t) + ")";
    return holder.empty() ? at : holder + "; " + at;
  }
  return "";
}

bool IdaAdapter::RefusedHolder() const {
  const Refusal& r = m_refusal;
  if (r.kind != Refusal::Bound) return false;
  for (const Bound& b : m_bounds)
    if (b.k == r.index) {
      const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(columnOf(b.k))];
      return HolderContent(v) || (r.value > b.upper && HolderWeir(v));
    }
  return false;
}

std::string IdaAdapter::NewtonNote() const {
  if (m_indexOne) return m_replayed;
  if (!m_start) return "";
  const IdaStart::Unsettled& u = m_start->LastUnsettled();
  if (u.unknown < 0) return "";
  const int j = columnOf(u.unknown);
  if (j < 0) return "";
  return "the step's Newton corrections weigh " + ShownNumber(u.norm) + " against the bound " + ShownNumber(u.tol) +
         ", most of all " + m_sys.UnknownName(j) + "'s, by " + ShownNumber(u.correction) + " (" +
         ShownNumber(u.weighted) + " of its tolerance" + (m_start->Undetermined(u.unknown) ? " over the step" : "") +
         ")";
}

std::string IdaAdapter::SingularNote() const {
  if (m_s == nullptr || m_s->matrix == nullptr || m_n == 0) return "";
  // A copy of IDA's matrix as it last stood, factorised apart: the failed
  // setup's own factors are KLU's, inside the linear solver.
  SUNMatrix J = m_s->matrix;
  const sunindextype* ptr = SUNSparseMatrix_IndexPointers(J);
  const sunindextype* idx = SUNSparseMatrix_IndexValues(J);
  const double* val = SUNSparseMatrix_Data(J);
  const auto nnz = static_cast<size_t>(ptr[m_n]);
  std::vector<int> colStart(ptr, ptr + m_n + 1), rowIndex(idx, idx + nnz);
  std::vector<double> values(val, val + nnz);
  bool finite = true;
  for (double v : values) finite = finite && std::isfinite(v);
  if (!finite) return "";
  KluSolver klu;
  LinearStatus ls = klu.Analyze(m_n, colStart.data(), rowIndex.data());
  if (ls == LinearStatus::Ok) ls = klu.Factor(values.data());
  if (ls != LinearStatus::StructurallySingular && ls != LinearStatus::NumericallySingular) return "";
  const std::string names = singularNames(klu.Diagnose());
  return "the step's matrix is singular" + (names.empty() ? " (" + klu.Message() + ")" : names);
}

std::string IdaAdapter::singularNames(const Singularity& s) const {
  constexpr size_t kListed = 8;
  auto list = [&](const std::vector<int>& items, bool rows) {
    std::string out;
    for (size_t k = 0; k < items.size() && k < kListed; ++k) {
      const int i = items[k];
      const int column = rows ? -1 : columnOf(i);
      const std::string name = rows ? m_sys.EquationName(i)
                               : column >= 0 ? m_sys.Unknowns()[static_cast<size_t>(column)]->PathName()
                                             : std::string("?");
      out += (out.empty() ? "" : ", ") + name;
    }
    if (items.size() > kListed) out += ", ... (" + std::to_string(items.size()) + " in all)";
    return out;
  };
  std::string note;
  if (!s.rows.empty()) note += "; dependent equations: " + list(s.rows, true);
  if (!s.cols.empty()) note += "; undetermined unknowns: " + list(s.cols, false);
  return note;
}

void IdaAdapter::Diagnose(bool restart, double t, double tout) {
  m_replayed.clear();
  if (m_s == nullptr || m_s->mem == nullptr || m_n == 0) return;
  // Named already: an evaluation refused on the way, or IDA's own matrix
  // singular.
  if (m_refusal.kind != Refusal::None || !SingularNote().empty()) return;
  const size_t n = static_cast<size_t>(m_n);
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  std::vector<double> y(yv, yv + n), yp(ypv, ypv + n);
  // IDA's weights: relTol times the unknown's size at the point, plus its
  // absolute tolerance.
  const double* av = N_VGetArrayPointer(m_s->absTol);
  std::vector<double> w(n);
  for (size_t k = 0; k < n; ++k) w[k] = 1.0 / (m_set.relTol * std::fabs(y[k]) + av[k]);
  // The first iterate: a step's point predicted along the slopes at the
  // size IDA tried last (its corrector's matrix at IDA's last c_j), or a
  // restart's own point with the states held (IDACalcIC's matrix, at its
  // first step of a thousandth of the way to tout).
  double at = t, cj = 0.0;
  if (restart) {
    const double span = 1e-3 * std::fabs(tout - t);
    cj = span > 0.0 ? 1.0 / span : 1.0;
  } else {
    double h = 0.0;
    IDAGetCurrentStep(m_s->mem, &h);
    IDAGetCurrentCj(m_s->mem, &cj);
    if (!(cj > 0.0) && h != 0.0) cj = 1.0 / std::fabs(h);
    at = t + h;
    for (size_t k = 0; k < n; ++k) y[k] += h * yp[k];
  }
  const std::string where = restart ? "one Newton iteration of the consistent start replayed at t = " + ShownNumber(at)
                                    : "one Newton iteration replayed at the failed step's first iterate (t = " +
                                          ShownNumber(at) + ")";
  load(at, y.data(), yp.data());
  const size_t reports = diagnostics().size();
  const Refusal kept = m_refusal;
  bool evaluated = true;
  if (!IdaCallbacks::evaluate(*this, [&] {
        return (evaluated = m_sys.ModelResiduals(m_sys.Point(), m_f.data())) && finite(m_f);
      })) {
    int row = -1;
    for (size_t i = 0; evaluated && row < 0 && i < m_f.size(); ++i)
      if (!std::isfinite(m_f[i])) row = static_cast<int>(i);
    refuse(evaluated ? Refusal::NotFinite : Refusal::NotEvaluated, row, row >= 0 ? m_f[static_cast<size_t>(row)] : 0.0,
           at, reports);
    m_replayed = where + ": " + refusalNote(false);
  } else if (!IdaCallbacks::evaluate(*this, [&] {
               return (evaluated = m_sys.ModelJacobian(m_sys.Point(), m_values.data())) && finite(m_values);
             })) {
    int entry = -1;
    for (size_t t3 = 0; evaluated && entry < 0 && t3 < m_values.size(); ++t3)
      if (!std::isfinite(m_values[t3])) entry = static_cast<int>(t3);
    refuse(entry >= 0 ? Refusal::DerivativeNotFinite : Refusal::NotEvaluated, entry,
           entry >= 0 ? m_values[static_cast<size_t>(entry)] : 0.0, at, reports);
    m_replayed = where + ": " + refusalNote(false);
  } else if (!m_indexOne) {
    // A structure of higher index is started and iterated by the
    // adapter's own Newton test (IdaStart), whose matrix is no IDA's: the
    // equations furthest from holding at the first iterate say where.
    m_replayed = where + ": " + largestResiduals();
  } else {
    std::vector<double> v(m_rowIndex.size(), 0.0);
    for (size_t t3 = 0; t3 < m_slot.size(); ++t3) {
      const int s = m_slot[t3];
      if (s < 0 || (restart && m_ofState[t3])) continue;
      v[static_cast<size_t>(s)] += m_byCj[t3] ? cj * m_values[t3] : m_values[t3];
    }
    KluSolver klu;
    LinearStatus ls = klu.Analyze(m_n, m_colStart.data(), m_rowIndex.data());
    if (ls == LinearStatus::Ok) ls = klu.Factor(v.data());
    std::vector<double> d(m_f.begin(), m_f.begin() + static_cast<std::ptrdiff_t>(n));
    const bool factored = ls == LinearStatus::Ok;
    if (ls == LinearStatus::StructurallySingular || ls == LinearStatus::NumericallySingular) {
      const std::string names = singularNames(klu.Diagnose());
      m_replayed = where + ": its matrix is singular" + (names.empty() ? " (" + klu.Message() + ")" : names);
    } else if (ls != LinearStatus::Ok || (ls = klu.Solve(d.data())) != LinearStatus::Ok) {
      // Neither factors nor a singular matrix: what the factorisation
      // said, the rows of its largest entries (a row far out of scale
      // with the others), and the equations furthest from holding.
      m_replayed = where + ": its matrix could not be " + (factored ? "solved" : "factorised") +
                   " (" + (klu.Message().empty() ? std::string("no word of why") : klu.Message()) +
                   "); its largest entries lie in " + largestEntries(v) + "; " + largestResiduals();
    } else {
      double sum = 0.0, largest = -1.0;
      int worst = -1;
      for (size_t k = 0; k < n; ++k) {
        const double e = std::fabs(d[k] * w[k]);
        if (!std::isfinite(e)) continue;
        sum += e * e;
        if (e > largest) largest = e, worst = static_cast<int>(k);
      }
      const int j = worst >= 0 ? columnOf(worst) : -1;
      if (j >= 0) {
        // At a restart a state's correction is of its derivative, by c_j.
        const int derivative = m_stateDerivative[static_cast<size_t>(worst)];
        const bool ofDerivative = restart && derivative >= 0;
        const double by = -d[static_cast<size_t>(worst)] * (ofDerivative ? cj : 1.0);
        m_replayed = where + " moves the unknowns by " + ShownNumber(std::sqrt(sum / static_cast<double>(n))) +
                     " of their tolerances (root mean square), most of all " +
                     m_sys.UnknownName(ofDerivative ? derivative : j) + ", by " + ShownNumber(by) + " (" +
                     ShownNumber(largest) + " of its tolerance)";
      } else {
        m_replayed = where + ": its correction has no finite entry; " + largestResiduals();
      }
    }
  }
  // The run's own record of what it was refused stays as the failure
  // left it, and so does the point.
  m_refusal = kept;
  store(t);
}

std::string IdaAdapter::largestResiduals() const {
  // Of the residuals as they last stood (m_f), the largest few, by
  // equation: the equations furthest from holding.
  constexpr size_t kListed = 3;
  std::vector<int> rows;
  for (int i = 0; i < m_n; ++i)
    if (m_f[static_cast<size_t>(i)] != 0.0 || !std::isfinite(m_f[static_cast<size_t>(i)])) rows.push_back(i);
  auto size = [&](int i) {
    const double f = std::fabs(m_f[static_cast<size_t>(i)]);
    return std::isfinite(f) ? f : HUGE_VAL;
  };
  const size_t listed = std::min(kListed, rows.size());
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(listed), rows.end(),
                    [&](int a, int b) { return size(a) > size(b); });
  if (listed == 0) return "every equation holds there";
  std::string out = "the equations furthest from holding there: ";
  for (size_t k = 0; k < listed; ++k)
    out += (k == 0 ? "" : ", ") + m_sys.EquationName(rows[k]) + " (residual " +
           ShownNumber(m_f[static_cast<size_t>(rows[k])]) + ")";
  return out;
}

std::string IdaAdapter::largestEntries(const std::vector<double>& values) const {
  // The rows of the matrix's largest entries (in the step system's
  // pattern), by equation, the largest first, each row once.
  constexpr size_t kListed = 3;
  std::vector<size_t> order(values.size());
  for (size_t t = 0; t < order.size(); ++t) order[t] = t;
  auto size = [&](size_t t) { return std::isfinite(values[t]) ? std::fabs(values[t]) : HUGE_VAL; };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(a) > size(b); });
  std::string out;
  std::vector<int> named;
  for (size_t t : order) {
    if (named.size() == kListed || !(size(t) > 0.0)) break;
    const int row = m_rowIndex[t];
    if (std::find(named.begin(), named.end(), row) != named.end()) continue;
    named.push_back(row);
    out += (out.empty() ? "" : ", ") + m_sys.EquationName(row) + " (" + ShownNumber(values[t]) + ")";
  }
  return out.empty() ? "no row (every entry is 0)" : "the rows of " + out;
}

std::string IdaAdapter::ErrorsNote() const {
  // The few unknowns whose estimated local error weighs most against
  // their tolerance, as IDA's last step left them.
  if (m_s == nullptr || m_s->mem == nullptr || m_n == 0) return "";
  constexpr size_t kListed = 3;
  N_Vector e = N_VClone(m_s->y), w = N_VClone(m_s->y);
  std::string note;
  if (IDAGetEstLocalErrors(m_s->mem, e) == IDA_SUCCESS && IDAGetErrWeights(m_s->mem, w) == IDA_SUCCESS) {
    const double* ev = N_VGetArrayPointer(e);
    const double* wv = N_VGetArrayPointer(w);
    std::vector<std::pair<double, int>> weighed;
    for (int k = 0; k < m_n; ++k) {
      const double x = std::fabs(ev[k] * wv[k]);
      if (std::isfinite(x) && x > 0.0 && columnOf(k) >= 0) weighed.emplace_back(x, k);
    }
    const size_t listed = std::min(kListed, weighed.size());
    std::partial_sort(weighed.begin(), weighed.begin() + static_cast<std::ptrdiff_t>(listed), weighed.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < listed; ++k) {
      const int i = weighed[k].second;
      note += (note.empty() ? "" : ", ") + m_sys.UnknownName(columnOf(i)) + " (by " + ShownNumber(ev[i]) + ", " +
              ShownNumber(weighed[k].first) + " of its tolerance)";
    }
  }
  N_VDestroy(e);
  N_VDestroy(w);
  return note.empty() ? "" : "the unknowns whose local error weighed most: " + note;
}

std::string IdaAdapter::ErrorNote() const {
  if (m_s == nullptr || m_s->mem == nullptr || m_n == 0) return "";
  N_Vector e = N_VClone(m_s->y), w = N_VClone(m_s->y);
  std::string note;
  if (IDAGetEstLocalErrors(m_s->mem, e) == IDA_SUCCESS && IDAGetErrWeights(m_s->mem, w) == IDA_SUCCESS) {
    const double* ev = N_VGetArrayPointer(e);
    const double* wv = N_VGetArrayPointer(w);
    double largest = -1.0;
    int worst = -1;
    for (int k = 0; k < m_n; ++k) {
      const double x = std::fabs(ev[k] * wv[k]);
      if (std::isfinite(x) && x > largest) largest = x, worst = k;
    }
    const int j = worst >= 0 ? columnOf(worst) : -1;
    if (j >= 0 && largest > 0.0)
      note = "most of all in " + m_sys.UnknownName(j) + ", by " + ShownNumber(ev[worst]) + " (" +
             ShownNumber(largest) + " of its tolerance)";
  }
  N_VDestroy(e);
  N_VDestroy(w);
  return note;
}

bool IdaAdapter::FlowTurning(double span) const {
  std::vector<std::string> flows, others;
  atLimits(span, flows, others);
  return !flows.empty();
}

std::string IdaAdapter::LimitNote(double span, double until) const {
  std::vector<std::string> flows, others, holders;
  atLimits(span, flows, others, true, &holders, false, until);
  const size_t count = flows.size() + others.size();
  if (count == 0) return "";
  const std::string names = ListedFlows(flows, others);
  const bool one = count == 1;
  // A holder run dry or filled to its top leads, with the given flows that
  // did it.
  std::string held;
  for (const std::string& h : holders) held += h + "; ";
  return held + names + (one ? " stands" : " stand") + " at the limit of " + (one ? "its" : "their") +
         " range, and the run would take " + (one ? "it" : "them") + " past" +
         (flows.empty() ? ""
                        : ": a flow that cannot reverse has come to rest, and what drives it now would drive it "
                          "backwards (let the line reverse, or end the run here)");
}

bool IdaAdapter::StateAtLimit(double span) const {
  std::vector<std::string> flows, others;
  atLimits(span, flows, others, true, nullptr, true);
  return !flows.empty() || !others.empty();
}

void IdaAdapter::atLimits(double span, std::vector<std::string>& flows, std::vector<std::string>& others,
                          bool statesOnlyAlong, std::vector<std::string>* holders, bool statesOnly,
                          double until) const {
  if (m_s == nullptr || m_s->mem == nullptr || m_n == 0 || m_sign.size() != static_cast<size_t>(m_n)) return;
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  const double* av = N_VGetArrayPointer(m_s->absTol);
  double h = 0.0;
  IDAGetLastStep(m_s->mem, &h);
  const double reach = std::max(std::fabs(h), span);
  // Steps failed, their corrector or their error test, down to below the
  // span the run counts as no progress in time.
  double tried = HUGE_VAL;
  if (m_failedOnSteps) IDAGetCurrentStep(m_s->mem, &tried);
  const bool failedShort = m_failedOnSteps && std::fabs(tried) < span;
  // Per IDA unknown its limit, lower (below) or upper, and the distance
  // from it the error test tells apart from it.
  struct Limit {
    int k;
    double at, slack;
    bool below;
  };
  std::vector<Limit> limits;
  for (int k = 0; k < m_n; ++k) {
    const double sign = m_sign[static_cast<size_t>(k)];
    if (sign != 0.0) limits.push_back({k, 0.0, m_signSlack[static_cast<size_t>(k)], sign > 0.0});
  }
  for (const Bound& b : m_bounds) {
    if (std::isfinite(b.lower)) limits.push_back({b.k, b.lower, b.slack, true});
    if (std::isfinite(b.upper)) limits.push_back({b.k, b.upper, b.slack, false});
  }
  // A flow at its least of 0, heading below it, is one that has come to
  // rest and would reverse (`flows`); a flow at its most has not.  Each
  // list leads with the unknowns the run would take furthest past their
  // limits, in their own tolerances: a flow held a round-off below rest
  // beside the one that drives the stop (a pumparound's vapour at -5e-19
  // kmol/h named before a stripper's overhead at -3e-5 and falling) said
  // least where it stood first.
  std::vector<std::pair<double, std::string>> rested, limited;
  for (const Limit& l : limits) {
    // At the limit within what the error test tells apart from it, or
    // within reach of it along its slope, and moving towards it.
    const double side = l.below ? 1.0 : -1.0;
    const double d = side * (yv[l.k] - l.at), slope = side * ypv[l.k];
    const bool state = m_stateDerivative[static_cast<size_t>(l.k)] >= 0;
    if (statesOnly && !state) continue;
    const int j = columnOf(l.k);
    if (j < 0) continue;
    // An unknown only reported is left out of the error test, and its
    // slack of the unweighed tolerance lies past any value: it stands at
    // its limit within the user's tolerance on its own size and the
    // limit's, as a bound is checked, and its slope, which no test holds,
    // reaches nothing.
    const bool weighed = av[l.k] < kUnweighed;
    const double slack =
        weighed ? l.slack : m_rootN * (m_set.absTol * m_sys.Scale(j) + m_set.relTol * std::fabs(l.at));
    // Where the steps failed short of the span, an algebraic unknown that
    // moved over the last step accepted by no more than the error test
    // tells apart has a slope of its own, not a jump's: the run's
    // corrector failing on round-off within the span of a flow's turn
    // reaches that turn along it (nitrogen with methane driven back into
    // a pipe's first element at relTol 1e-8 stopped 8e-10 h short of it on
    // steps of 6e-17 h, the flow at 8e-7 kmol/h and falling at 1040 per h).
    const bool ownSlope = failedShort && weighed && std::fabs(ypv[l.k] * h) <= slack;
    // Within that reach of the schedule's next breakpoint the slopes are
    // the failed steps' estimate of ones the breakpoint ends (a flow tied
    // to a given flow ramped to a trickle, stopped 2e-10 h short of the
    // ramp's end, heading to 0 at 1.3 times the ramp's slope): only the
    // distance counts there.
    const bool nearBreakpoint = until < reach;
    const double along = (statesOnlyAlong && !state && !ownSlope) || !weighed || nearBreakpoint ? 0.0 : reach;
    const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(j)];
    const bool atRest = IsFlow(v) && l.below && l.at == 0.0;
    // A flow that cannot reverse, standing past its least of 0 within the
    // slack, has turned whatever its slope: the pressures that drive it
    // backwards hold it a round-off below rest, where its slope from step
    // to step is the iterations' noise, of either sign.
    const bool turned = atRest && d < 0.0;
    // Nor does their sign: an unknown heads past its limit there only
    // where it already stands past it (methane with ethane, its flows tied
    // to the ramped one within their tolerance of 0, the ramp holding them
    // at 1e-9 kmol/h from its end on).
    const bool heading = nearBreakpoint ? d < 0.0 : slope < 0.0;
    if (!(heading || turned) || d > std::max(slack, -slope * along)) continue;
    if (holders != nullptr)
      if (std::string h = holderNote(v, l.below);
          !h.empty() && std::find(holders->begin(), holders->end(), h) == holders->end())
        holders->push_back(std::move(h));
    const double past = std::max(-d, -(d + slope * along)) / std::max(slack, DBL_MIN);
    (atRest ? rested : limited)
        .emplace_back(past, v.PathName() + " = " + ShownNumber(yv[l.k]) + (l.below ? " (least " : " (most ") +
                                ShownNumber(l.at) + ")");
  }
  for (auto [from, to] : {std::pair{&rested, &flows}, std::pair{&limited, &others}}) {
    std::stable_sort(from->begin(), from->end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [past, name] : *from) to->push_back(std::move(name));
  }
}

bool IdaAdapter::withinBounds(const double* yv) {
  // The step IDA is taking (none before its first).  An unknown that no
  // consistent start determines is told apart by the Newton test only to
  // its tolerance over the step (zek_ida_start.h): held to the tolerance
  // itself, the liquid fraction of a tee's leg that passes nothing, which
  // flashes the top tray's vapour at its dew point, ended a step some 5e-7
  // below 0 at relTol 1e-6, every point near it was refused, and a column's
  // run stopped on repeated recoverable errors.
  double h = 0.0;
  if (!m_byStepBounds.empty()) IDAGetCurrentStep(m_s->mem, &h);
  const double overStep = std::isfinite(h) && h != 0.0 ? 1.0 / std::fabs(h) : 1.0;
  double* evaluated = m_byStepEvaluated.data();
  for (const Bound& b : m_bounds) {
    const double v = yv[b.k];
    const double by = b.byStep ? overStep : 1.0;
    // Past the bound by more than the error test tells apart from it:
    // the test and the Newton iteration's weigh the root mean square of
    // the weighted errors, in which one unknown off by sqrt(n) of its
    // tolerance counts as all of them off by one.  (Held to one tolerance,
    // a flash at its dew point, whose liquid fraction stands on its bound
    // of 0, had a step's iterates some 2e-11 beyond it at relTol 1e-9,
    // each refused, and the run ended on repeated recoverable errors.)
    if (v < b.lower - by * (b.slack + m_rootN * m_set.relTol * std::fabs(b.lower)) ||
        v > b.upper + by * (b.slack + m_rootN * m_set.relTol * std::fabs(b.upper))) {
      refuse(Refusal::Bound, b.k, v, m_refusal.t, 0);
      return false;
    }
    if (b.byStep) *evaluated++ = v;
  }
  return true;
}

bool IdaAdapter::convergedWithinBounds(const double* correction) {
  // The margin by the step covers how far an iterate may yet move; the
  // converged one is the step's answer, a point of the run, and moves no
  // further.  Past its bound by more than the error test tells apart from
  // it (the margin without the step), a shorter step (whose margin is
  // wider still) would only take it: a reboiler held at its level with its
  // column's feed cut took its bottoms in at -32 kmol/h, and a vessel held
  // at its level with no feed drew vapour in at -10, each on steps cut
  // down to 1e-8 h, every other one refused.  Neither the local error
  // test, which leaves these unknowns out, nor the Newton test, which
  // weighs them by the step, tells such a point from one within the
  // bounds: widened by the last correction (itself taken within the
  // tolerance over the step), a tank's product on steps of 1e-9 h was
  // taken at a molar volume of -17 m3/kmol and its vapour outflow at -4.9
  // kmol/h, and the restart after the failed steps began there.
  //
  // Nor is it told apart from the bound closer than its round-off floor
  // (the correction a unit of round-off in the step's equations gives it
  // through the step's matrix, which the Newton test does not ask it to
  // fall below either) at the longest step tried since the equations or
  // the inputs last changed: such an unknown follows from the states'
  // rates, and a unit of round-off in a holdup comes back over the step.
  // A liquid tank held at its level and shut in (its outflow the holdup's
  // rate as the density follows T, 0 once shut in) had its outflow
  // converged at -3.5e-7 kmol/h on the restart's first step of 8.6e-8 h,
  // its floor 2.9e-6: each refused step was tried shorter and landed
  // further off as the floor grew (-4.8e-5 kmol/h at 3.4e-10 h, floor
  // 7.4e-4), and the run kept to steps of 1e-10 h, 1.58 million of them
  // over its first 1e-4 h at relTol 1e-8.  Not the floor of the step being
  // tried: that grows as the step shrinks, without end, while a value
  // genuinely past the bound stays where it is, and once the refusals had
  // shrunk the step far enough it covered any such value (a flash drum's
  // vapour drawn in through its outlet at -0.209 kmol/h, its floor 2.4e-6
  // on the first step after the feed's cut, of 1.5e-10 h at relTol 1e-8,
  // and 0.62 at 5.8e-16 h, was taken in so).  Nor the floor of the longest
  // step tried from each point: the restarts after failed steps begin on
  // steps as short as the failures left (a petroleum column's reboiler
  // with its feed cut, whose bottoms would come back in, took them in at
  // -3.3e-5 kmol/h on a restart's step of 3.3e-11 h, its floor 8.5e-5
  // there against 1.2e-9 on the 2.1e-6 h steps before, and its run to the
  // stop took 1175 Newton iterations for 325 at relTol 1e-8); those
  // restarts keep it (Resume).
  if (m_byStepBounds.empty()) return true;
  const bool floored = m_stepFloor.size() == static_cast<size_t>(m_n);
  for (size_t j = 0; j < m_byStepBounds.size(); ++j) {
    const Bound& b = m_bounds[static_cast<size_t>(m_byStepBounds[j])];
    const double v = m_byStepEvaluated[j] + correction[b.k];
    const double slack = b.slack + (floored ? m_stepFloor[static_cast<size_t>(b.k)] : 0.0);
    if (v < b.lower - (slack + m_rootN * m_set.relTol * std::fabs(b.lower)) ||
        v > b.upper + (slack + m_rootN * m_set.relTol * std::fabs(b.upper))) {
      refuse(Refusal::Bound, b.k, v, m_refusal.t, 0);
      return false;
    }
  }
  return true;
}

void IdaAdapter::buildPattern(const std::vector<int>& valueOf, const std::vector<int>& derivativeOf) {
  std::vector<int> rows, cols;
  m_sys.Pattern(rows, cols);
  // The model rows' triplets, all before the formula's.
  const auto triplets = static_cast<size_t>(m_sys.ModelTriplets());
  m_values.assign(triplets, 0.0);
  m_tripletRow.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(triplets));
  m_tripletColumn.assign(cols.begin(), cols.begin() + static_cast<std::ptrdiff_t>(triplets));
  m_slot.assign(triplets, -1);
  m_byCj.assign(triplets, 0);
  m_ofState.assign(triplets, 0);
  // Each kept triplet's IDA column; the triplets then by row and, stably,
  // by column: within a column in the order of their rows, and of the
  // triplets within a row (two counting passes, in time linear in the
  // triplets).
  std::vector<int> columnOf(triplets, -1), rowStart(static_cast<size_t>(m_n) + 1, 0);
  size_t kept = 0;
  for (size_t t = 0; t < triplets; ++t) {
    if (rows[t] >= m_n) continue;
    const auto c = static_cast<size_t>(cols[t]);
    const int k = valueOf[c] >= 0 ? valueOf[c] : derivativeOf[c];
    if (k < 0) continue;
    m_byCj[t] = valueOf[c] < 0;
    m_ofState[t] = valueOf[c] >= 0 && m_stateDerivative[static_cast<size_t>(k)] >= 0;
    columnOf[t] = k;
    ++rowStart[static_cast<size_t>(rows[t]) + 1];
    ++kept;
  }
  for (int r = 0; r < m_n; ++r) rowStart[static_cast<size_t>(r) + 1] += rowStart[static_cast<size_t>(r)];
  std::vector<int> byRow(kept), byColumn(kept);
  for (size_t t = 0; t < triplets; ++t)
    if (columnOf[t] >= 0) byRow[static_cast<size_t>(rowStart[static_cast<size_t>(rows[t])]++)] = static_cast<int>(t);
  std::vector<int> columnStart(static_cast<size_t>(m_n) + 1, 0);
  for (const int t : byRow) ++columnStart[static_cast<size_t>(columnOf[static_cast<size_t>(t)]) + 1];
  for (int k = 0; k < m_n; ++k) columnStart[static_cast<size_t>(k) + 1] += columnStart[static_cast<size_t>(k)];
  for (const int t : byRow) byColumn[static_cast<size_t>(columnStart[static_cast<size_t>(columnOf[static_cast<size_t>(t)])]++)] = t;
  // A column's triplets on the same row share one entry.
  m_colStart.assign(static_cast<size_t>(m_n) + 1, 0);
  m_rowIndex.clear();
  m_rowIndex.reserve(kept);
  for (size_t e = 0; e < kept; ++e) {
    const auto t = static_cast<size_t>(byColumn[e]);
    const int k = columnOf[t], row = rows[t];
    const auto before = e == 0 ? t : static_cast<size_t>(byColumn[e - 1]);
    const bool fresh = e == 0 || columnOf[before] != k || rows[before] != row;
    if (fresh) {
      m_rowIndex.push_back(row);
      ++m_colStart[static_cast<size_t>(k) + 1];
    }
    m_slot[t] = static_cast<int>(m_rowIndex.size()) - 1;
  }
  for (int k = 0; k < m_n; ++k) m_colStart[static_cast<size_t>(k) + 1] += m_colStart[static_cast<size_t>(k)];
}

// A value only reported (ZQ_REALVARIABLE::ReportOnly) has no weight in
// the local error test, nor in the Newton tests of the steps and of the
// consistent starts: its own error is that of the unknowns it is given
// by, which are held to the tolerance.  A friction factor 64/Re near
// rest, Re the difference of two pressures over their round-off, cannot
// be held to relTol relative however short the step.  The mark is taken only where the structure bears it out:
// as many rows read the reported unknowns as there are of them, so
// those rows give them and no other row reads them.  A structure of
// higher index tests no algebraic unknown already.
std::vector<char> IdaAdapter::reportedUnknowns(const std::vector<int>& column) {
  std::vector<char> reported(static_cast<size_t>(m_n), 0);
  m_reportColumns.clear();
  m_reportRows.clear();
  if (m_indexOne) {
    int marked = 0, reading = 0;
    for (int k = 0; k < m_n; ++k) {
      const ZQ_REALVARIABLE* v = AsRealVariable(*m_sys.Unknowns()[static_cast<size_t>(column[static_cast<size_t>(k)])]);
      if (v != nullptr && v->IsReportOnly() && m_stateDerivative[static_cast<size_t>(k)] < 0) {
        reported[static_cast<size_t>(k)] = 1;
        ++marked;
      }
    }
    std::vector<char> reads(static_cast<size_t>(m_n), 0);
    for (int k = 0; k < m_n; ++k) {
      if (!reported[static_cast<size_t>(k)]) continue;
      for (int e = m_colStart[static_cast<size_t>(k)]; e < m_colStart[static_cast<size_t>(k) + 1]; ++e) {
        char& r = reads[static_cast<size_t>(m_rowIndex[static_cast<size_t>(e)])];
        reading += r == 0;
        r = 1;
      }
    }
    if (reading != marked) reported.assign(static_cast<size_t>(m_n), 0);
    m_reportAt.assign(static_cast<size_t>(m_n), -1);
    m_reportRowAt.assign(static_cast<size_t>(m_n), -1);
    for (int k = 0; k < m_n && reading == marked; ++k) {
      if (reported[static_cast<size_t>(k)]) {
        m_reportAt[static_cast<size_t>(k)] = static_cast<int>(m_reportColumns.size());
        m_reportColumns.push_back(k);
      }
      if (reads[static_cast<size_t>(k)]) {
        m_reportRowAt[static_cast<size_t>(k)] = static_cast<int>(m_reportRows.size());
        m_reportRows.push_back(k);
      }
    }
  }
  return reported;
}

// The step system's columns as IDA's unknowns: per column the unknown of
// a value (valueOf; -1 for a derivative), of a derivative the unknown of
// its state (derivativeOf; or -1); per unknown its column (column).
bool IdaAdapter::mapColumns(std::vector<int>& valueOf, std::vector<int>& derivativeOf, std::vector<int>& column,
                            std::string& error) {
  const int columns = m_sys.Size();
  valueOf.assign(static_cast<size_t>(columns), -1);
  derivativeOf.assign(static_cast<size_t>(columns), -1);
  const auto& states = m_sys.States();
  std::vector<char> isDerivative(static_cast<size_t>(columns), 0);
  for (const auto& st : states)
    if (st.derivativeColumn >= 0) isDerivative[static_cast<size_t>(st.derivativeColumn)] = 1;
  column.clear();
  column.reserve(static_cast<size_t>(columns));
  for (int j = 0; j < columns; ++j)
    if (!isDerivative[static_cast<size_t>(j)]) {
      valueOf[static_cast<size_t>(j)] = static_cast<int>(column.size());
      column.push_back(j);
    }
  m_n = static_cast<int>(column.size());
  if (m_n != m_sys.ModelRows()) {
    error = "the integration system has " + std::to_string(m_sys.ModelRows()) + " equations for " +
            std::to_string(m_n) + " unknowns";
    return false;
  }
  m_stateDerivative.assign(static_cast<size_t>(m_n), -1);
  for (const auto& st : states) {
    if (st.derivativeColumn < 0 || st.valueColumn < 0) continue;
    const int k = valueOf[static_cast<size_t>(st.valueColumn)];
    derivativeOf[static_cast<size_t>(st.derivativeColumn)] = k;
    m_stateDerivative[static_cast<size_t>(k)] = st.derivativeColumn;
  }
  m_place.resize(static_cast<size_t>(columns));
  for (size_t j = 0; j < m_place.size(); ++j)
    m_place[j] = valueOf[j] >= 0 ? valueOf[j] : derivativeOf[j] >= 0 ? kDerivativePlace - derivativeOf[j] : kNoPlace;
  takeLoadSpans();
  // IDA's residuals are the model rows': the integration formula is its own.
  m_f.assign(static_cast<size_t>(m_n), 0.0);
  return true;
}

bool IdaAdapter::Create(double t0, const IdaSettings& settings, std::string& error) {
  m_set = settings;
  std::vector<int> valueOf, derivativeOf, column;  // column: IDA unknown -> step column
  if (!mapColumns(valueOf, derivativeOf, column, error)) return false;
  buildPattern(valueOf, derivativeOf);
  m_start = std::make_unique<IdaStart>(IdaStartMap{
      m_sys, m_n, m_stateDerivative, m_slot, m_ofState, m_colStart, m_rowIndex, m_f, m_values,
      [this](double t, const double* y, const double* yp) { load(t, y, yp); },
      [this](double t, const double* y, const double* yp, const std::vector<int>& unknowns) {
        loadSome(t, y, yp, unknowns);
      }});
  m_indexOne = m_start->Analyse();
  m_s = new Sundials;
  if (SUNContext_Create(nullptr, &m_s->ctx) != 0) {
    error = "IDA: no context";
    return false;
  }
  const bool constrained = createVectors(column);
  take();
  setTolerances(column);
  // The algebraic unknowns' slopes wait for the first step, which knows
  // where the run goes.
  m_slopesPending = m_indexOne;
  m_s->mem = IDACreate(m_s->ctx);
  if (m_s->mem == nullptr) {
    error = "IDA: no memory";
    return false;
  }
  const bool ok = configure(t0, constrained);
  if (!ok) error = "IDA: " + m_lastError;
  // IDA keeps copies of the kinds of unknown and of their signs; the
  // tolerances are read again by the starts of our own (a structure of
  // higher index's partial start, a restart's start by blocks).
  if (ok) {
    N_VDestroy(m_s->id);
    N_VDestroy(m_s->constraints);
    m_s->id = m_s->constraints = nullptr;
  }
  return ok;
}

bool IdaAdapter::createVectors(const std::vector<int>& column) {
  Sundials& s = *m_s;
  s.y = N_VNew_Serial(m_n, s.ctx);
  s.yp = N_VNew_Serial(m_n, s.ctx);
  // IDA's vectors are clones of y and y': their norms masked by the kinds
  // of unknown read the kinds' list of differential unknowns, and their
  // checks against the signs the signs' list of constrained unknowns.
  for (N_Vector v : {s.y, s.yp}) {
    UseListedMaskedNorm(v);
    UseListedSignCheck(v);
  }
  s.id = IdaKindsVector(m_n, &s.kinds, s.ctx);
  s.constraints = IdaSignsVector(m_n, &s.signs, s.ctx);
  N_VConst(0.0, s.y);
  N_VConst(0.0, s.yp);
  double* idv = N_VGetArrayPointer(s.id);
  double* cv = N_VGetArrayPointer(s.constraints);
  bool constrained = false;
  for (int k = 0; k < m_n; ++k) {
    idv[k] = m_stateDerivative[static_cast<size_t>(k)] >= 0 ? 1.0 : 0.0;
    const int j = column[static_cast<size_t>(k)];
    const double lower = m_sys.Lower(j), upper = m_sys.Upper(j);
    const bool hasLower = lower > -kNoBound, hasUpper = upper < kNoBound;
    // A sign is all there is: IDA keeps to it.
    cv[k] = hasLower && !hasUpper && lower == 0.0 ? 1.0 : hasUpper && !hasLower && upper == 0.0 ? -1.0 : 0.0;
    constrained = constrained || cv[k] != 0.0;
    if (cv[k] == 0.0 && (hasLower || hasUpper))
      m_bounds.push_back({k, hasLower ? lower : -HUGE_VAL, hasUpper ? upper : HUGE_VAL});
  }
  TakeDifferential(s.id);
  m_sign.assign(cv, cv + m_n);
  return constrained;
}

void IdaAdapter::setTolerances(const std::vector<int>& column) {
  Sundials& s = *m_s;
  const std::vector<char> reported = reportedUnknowns(column);
  // The user's absolute tolerance in units of each unknown's own size: its
  // scale, or its size at the start where that is larger.  A Reynolds
  // number of 1e5 or an enthalpy of 1e7 held to 1e-8 absolute would ask,
  // where it passes through zero, for more digits than the equations that
  // give it carry.
  s.absTol = N_VNew_Serial(m_n, s.ctx);
  double* av = N_VGetArrayPointer(s.absTol);
  const double* yv = N_VGetArrayPointer(s.y);
  for (int k = 0; k < m_n; ++k)
    av[k] = reported[static_cast<size_t>(k)]
                ? kUnweighed
                : m_set.absTol * std::max(m_sys.Scale(column[static_cast<size_t>(k)]), std::fabs(yv[k]));
  m_rootN = std::sqrt(static_cast<double>(m_n));
  m_signSlack.resize(static_cast<size_t>(m_n));
  for (int k = 0; k < m_n; ++k) m_signSlack[static_cast<size_t>(k)] = m_rootN * av[k];
  m_byStepBounds.clear();
  for (size_t j = 0; j < m_bounds.size(); ++j) {
    Bound& b = m_bounds[j];
    b.slack = m_rootN * av[b.k];
    b.byStep = m_start->Undetermined(b.k);
    if (b.byStep) m_byStepBounds.push_back(static_cast<int>(j));
  }
  m_byStepEvaluated.assign(m_byStepBounds.size(), 0.0);
}

bool IdaAdapter::configure(double t0, bool constrained) {
  Sundials& s = *m_s;
  IDASetErrHandlerFn(s.mem, IdaCallbacks::message, this);
  IDASetUserData(s.mem, this);
  bool ok = IDAInit(s.mem, IdaCallbacks::residual, t0, s.y, s.yp) == IDA_SUCCESS &&
            IDASVtolerances(s.mem, m_set.relTol, s.absTol) == IDA_SUCCESS;
  s.matrix = SUNSparseMatrix(m_n, m_n, std::max<sunindextype>(1, static_cast<sunindextype>(m_rowIndex.size())),
                             CSC_MAT, s.ctx);
  s.ls = s.matrix ? SUNLinSol_KLU(s.y, s.matrix, s.ctx) : nullptr;
  if (s.ls != nullptr) s.ls->ops->setup = SetupOnKeptAnalysis;
  m_freshPivots = false;
  ok = ok && s.ls != nullptr && IDASetLinearSolver(s.mem, s.ls, s.matrix) == IDA_SUCCESS &&
       IDASetJacFn(s.mem, IdaCallbacks::jacobian) == IDA_SUCCESS && IDASetId(s.mem, s.id) == IDA_SUCCESS &&
       IDASetMaxOrd(s.mem, std::clamp(m_set.maxOrder, 1, 5)) == IDA_SUCCESS;
  // Departs from IDA's default where the structure is of higher index, and
  // only there, as IDA's guide advises: it encourages leaving the algebraic
  // unknowns out of the local error test for systems of index 2 or more and
  // discourages it for index 1.  Of index 1, an algebraic unknown follows
  // the states through equations the step solves, and its local error is
  // theirs carried through those equations; of higher index, the unknowns
  // that no consistent start determines (a stage's vapour outflow at a
  // fixed volume and pressure) are given by the constraints' derivatives,
  // which the local error does not measure.  The guide's rule is over the
  // whole system, as IDA's id vector marks every algebraic unknown.
  // Measured over the test programs' runs: with IDA's default, 374 of the
  // 447 cases with a run of higher index stop, 344 of those runs at their
  // start (the published column: "the local error stays too large, most of
  // all in S17.Q").  Leaving out only the under-determined part's algebraic
  // unknowns takes 21 % more steps over those runs and fails 15 of them (a
  // closed column's holdups past ten times relTol, a plant's step at
  // relTol 1e-10 stopped).  Leaving them out of index-1 runs too fails 122
  // cases' hand checks (a plug-flow reactor's delay, a pipe's Darcy flow
  // through rest); what it saves is where an algebraic unknown's law is
  // steeper than the tolerance's digits carry (a decanter's overflow across
  // its band at relTol 1e-10: 426 steps for 261,617, 254,353 of them
  // rejected, both within its check).
  if (ok && !m_indexOne) ok = IDASetSuppressAlg(s.mem, SUNTRUE) == IDA_SUCCESS;
  // The adapter's Newton test in either structure (IdaCallbacks::converged):
  // of index 1 IDA's own, of higher index IdaStart::Test.
  if (ok) {
    s.roundOff = N_VNew_Serial(m_n, s.ctx);
    s.floor = N_VNew_Serial(m_n, s.ctx);
    s.nls = SUNNonlinSol_Newton(s.y, s.ctx);
    ok = s.nls != nullptr && IDASetNonlinearSolver(s.mem, s.nls) == IDA_SUCCESS;
    if (ok) {
      // The test IDA set on its solver, kept for the adapter's to call.
      const auto content = static_cast<SUNNonlinearSolverContent_Newton>(s.nls->content);
      s.idaTest = content->CTest;
      s.idaTestData = content->ctest_data;
      ok = s.idaTest != nullptr &&
           SUNNonlinSolSetConvTestFn(s.nls, IdaCallbacks::converged, this) == SUN_NLS_SUCCESS;
    }
  }
  if (ok && m_set.minStep > 0.0) ok = IDASetMinStep(s.mem, m_set.minStep) == IDA_SUCCESS;
  if (ok && constrained) ok = setSigns(s.constraints);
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
  return ok;
}

bool IdaAdapter::AlgebraicSlopesSwitch(const std::vector<char>& before, const std::vector<char>& now) {
  std::vector<double> was(m_values.size()), is(m_values.size());
  m_sys.HoldBranches(&before);
  const bool read = m_sys.ModelJacobian(m_sys.Point(), was.data());
  m_sys.HoldBranches(&now);
  if (!read || !m_sys.ModelJacobian(m_sys.Point(), is.data())) return false;
  // Each branch writes its own triplets: the slopes are the sums per row
  // and column.
  std::vector<size_t> order(was.size());
  for (size_t t = 0; t < order.size(); ++t) order[t] = t;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    return std::pair{m_tripletRow[x], m_tripletColumn[x]} < std::pair{m_tripletRow[y], m_tripletColumn[y]};
  });
  std::vector<char> differential(static_cast<size_t>(m_sys.ModelRows()), 0), differs(differential.size(), 0);
  for (size_t t = 0; t < m_byCj.size(); ++t)
    if (m_byCj[t]) differential[static_cast<size_t>(m_tripletRow[t])] = 1;
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    double x = 0.0, y = 0.0;
    for (; j < order.size() && m_tripletRow[order[j]] == m_tripletRow[order[i]] &&
           m_tripletColumn[order[j]] == m_tripletColumn[order[i]];
         ++j)
      x += was[order[j]], y += is[order[j]];
    if (!(x == y)) differs[static_cast<size_t>(m_tripletRow[order[i]])] = 1;
    i = j;
  }
  bool algebraic = false;
  for (size_t r = 0; r < differs.size(); ++r) {
    if (!differs[r]) continue;
    if (differential[r]) return false;
    algebraic = true;
  }
  return algebraic;
}

bool IdaAdapter::Restart(double t, double tout, std::string& error, bool slopes, bool smooth) {
  m_restartFlag = IDA_SUCCESS;
  m_slopesPending = false;
  m_refusal.kind = Refusal::None;
  m_replayed.clear();
  m_failedOnSteps = false;
  m_pastSign.clear();
  if (!m_resuming) m_stepFloor.clear();
  m_banked = Total();
  take();
  // A restart begins at the host's point, not at one of IDA's steps: an
  // unknown IDA keeps to its sign may stand past it there by round-off (a
  // delayed volume read back from a history that begins at 0 as -3.6e-47),
  // and IDA refuses such a start outright.  Within its sign's slack it
  // stands on 0.
  double* yv = N_VGetArrayPointer(m_s->y);
  for (int k = 0; k < m_n; ++k) {
    const double sign = m_sign[static_cast<size_t>(k)];
    if (sign * yv[k] < 0.0 && std::fabs(yv[k]) <= m_signSlack[static_cast<size_t>(k)]) yv[k] = 0.0;
  }
  m_firstStep.pending = false;
  // No consistent start is to be had by holding the states: IDA's first
  // step, at order 1, goes on from the values the determined part of the
  // start gives.
  if (!m_indexOne) return restartHigherIndex(t, tout, error);
  // IDA's y' where the restart begins, for the first step's retry (Step).
  m_firstStep.ratesBefore.assign(N_VGetArrayPointer(m_s->yp), N_VGetArrayPointer(m_s->yp) + m_n);
  m_consistentStart = true;
  m_asItStands = false;
  const bool ok = consistentStart(t, tout, smooth);
  m_consistentStart = false;
  if (!ok) {
    error = m_lastError;
    take();
    store(t);
    return false;
  }
  IDAGetConsistentIC(m_s->mem, m_s->y, m_s->yp);
  for (int k = 0; k < m_n; ++k)
    if (m_sign[static_cast<size_t>(k)] * yv[k] < 0.0) yv[k] = 0.0;  // within the slack
  // The algebraic unknowns' y' of the last step belong to the inputs and
  // branches before the restart: none is carried over.
  double* ypv = N_VGetArrayPointer(m_s->yp);
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] < 0) ypv[k] = 0.0;
  // Where a ramp begins the algebraic unknowns it reaches move at once
  // with its slope, and after a switch with the new branches' laws (a
  // flash's liquid returning from its end), and IDA's first step would
  // take that slope for error down to the tolerance's own size: they
  // start along the equations' derivative ahead of t.
  // Not where the run goes on from the point before as it stands: its
  // algebraic unknowns are the step's, not the consistent start's, and
  // the equations' derivative there carries what the step is yet to take
  // up (a gas pipe near rest, its feed's ramp ended: started on them, its
  // first step's evaluations were refused down to steps of 9.3e-13 h,
  // its flow past the least of 0 of a pipe without reverse flow).
  if (slopes && !m_asItStands) m_start->Slopes(t, tout, N_VGetArrayPointer(m_s->y), ypv);
  settleReports(t);
  store(t);
  m_restartFlag = IDAReInit(m_s->mem, t, m_s->y, m_s->yp);
  if (m_restartFlag == IDA_SUCCESS) {
    m_firstStep.pending = m_set.firstStep <= 0.0;
    m_firstStep.t = t;
    m_firstStep.y.assign(yv, yv + m_n);
    m_firstStep.yp.assign(ypv, ypv + m_n);
    return true;
  }
  error = m_lastError;
  return false;
}

// IDA measures a first step it is not given as 0.001 of the distance to
// the stop, cut to 0.5 over the weighted norm of y' where that is shorter
// (IDASolve's rule).  A restart starts its algebraic unknowns with y' of 0
// (or on the slopes of the inputs' ramps), so that norm leaves out how fast
// they move, and the first step's error is their whole move over it.  The
// same rule on the rates they had before the restart, the states taking
// their consistent ones, measures it with what the run knows of them.
double IdaAdapter::firstStepOnRatesBefore(double tStop) const {
  const FirstStep& f = m_firstStep;
  if (f.ratesBefore.size() != static_cast<size_t>(m_n) || f.y.size() != static_cast<size_t>(m_n)) return 0.0;
  const double* av = N_VGetArrayPointer(m_s->absTol);
  double sum = 0.0;
  for (int k = 0; k < m_n; ++k) {
    const size_t i = static_cast<size_t>(k);
    const double rate = m_stateDerivative[i] < 0 ? std::max(std::fabs(f.ratesBefore[i]), std::fabs(f.yp[i])) : f.yp[i];
    const double w = rate / (m_set.relTol * std::fabs(f.y[i]) + av[k]);
    sum += w * w;
  }
  const double norm = std::sqrt(sum / m_n), h = 0.001 * std::fabs(tStop - f.t);
  return norm > 0.5 / h ? 0.5 / norm : 0.0;
}

// IDA's consistent start at a restart of index 1, sought again past the
// signs, block by block, from the fresh starts of the models the step
// moves and within the bounds at 0 where IDA's own search fails; whether
// one was found (IDA's refusal kept where none was).
bool IdaAdapter::consistentStart(double t, double tout, bool smooth) {
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  const std::vector<double> y0(yv, yv + m_n), yp0(ypv, ypv + m_n);
  const int reinit = IDAReInit(m_s->mem, t, m_s->y, m_s->yp);
  bool ok = reinit == IDA_SUCCESS;
  const int found = ok ? IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) : IDA_SUCCESS;
  ok = ok && found == IDA_SUCCESS;
  // IDA's refusal kept where no other way finds a point is this one's.
  m_restartFlag = ok ? IDA_SUCCESS : reinit != IDA_SUCCESS ? reinit : found;
  const bool searchFailed = found == IDA_CONSTR_FAIL || found == IDA_LINESEARCH_FAIL || found == IDA_CONV_FAIL ||
                            found == IDA_NO_RECOVERY;
  const bool pastBound = searchFailed && m_refusal.kind == Refusal::Bound;
  if (searchFailed && !m_sign.empty()) ok = seekPastSigns(t, tout, found == IDA_CONSTR_FAIL);
  if (!ok) {
    // IDA's search extrapolates every equation from the point before the
    // restart at once.  Where an input stepped past a kink (a shut-in
    // tank's product, whose mix leans on its contents below a least flow,
    // opened at once), that first iterate lands far from the new point
    // and is refused: the start settled block by block, each block's
    // inputs already at their new values, gives IDA a point to search
    // from.  IDA's refusal stands where that finds none.
    const std::string refused = m_lastError;
    const Refusal before = m_refusal;
    m_refusal.kind = Refusal::None;
    ok = m_start->ByBlocks(t, tout, m_set.relTol, N_VGetArrayPointer(m_s->absTol), yv,
                           N_VGetArrayPointer(m_s->yp)) &&
         IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
         IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
    // Newton's method from the point before the step may not reach the
    // new one where the step takes a model without states across a
    // change of its phases (a condenser cooled from three phases to the
    // vapour beside one liquid): its equations linearised at the old
    // phases send a phase's fraction far below 0.  The models the step
    // reaches that hold no state start again from their new inputs (their
    // start walk, as a steady solve's), and the point is sought from
    // there.
    if (!ok && m_fresh) {
      std::copy(y0.begin(), y0.end(), yv);
      store(t);
      m_refusal.kind = Refusal::None;
      ok = m_fresh();
      take();
      ok = ok && IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
           IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
      if (!ok) {
        std::copy(y0.begin(), y0.end(), yv);
        store(t);
      }
    }
    if (ok) {
      m_pastSign.clear();
    } else {
      m_lastError = refused;
      m_refusal = before;
    }
  }
  // Last, where IDA's own search was refused an iterate past a bound.
  if (!ok && pastBound && (ok = seekWithinBounds(t, tout))) m_pastSign.clear();
  if (!ok && (found == IDA_CONV_FAIL || found == IDA_LINESEARCH_FAIL))
    ok = consistentToCorrectorTest(t, tout, y0, yp0);
  // Where the restart only bends an input's slope, every unknown of an
  // index-1 structure goes on continuously through it, and the point the
  // last step reached, consistent to that step's corrector test, is one
  // to go on from: the run goes on from it as it stands, IDA's first step
  // making its algebraic unknowns consistent with the states free.  With
  // the states held the start can be past reach where the algebraic
  // unknowns follow small differences of them: a gas in PIPE_INT at rest
  // after its feed's ramp to 0 (nitrogen, adiabatic, relTol 1e-4) has
  // its flows the laminar law's at drops of some 1e-10 bar between
  // elements whose pressures, given by their holdups, stand 1e-7 bar
  // below the held outlet's, well within the tolerance the holdups are
  // held to; held, each flow takes the whole of that (some -0.02
  // kmol/h, past the least of 0 of a pipe without reverse flow), where
  // over a step the holdups take it up and the flows hardly move.  Last
  // of the ways here, so that every restart another way makes consistent
  // is as it was; the walks of the models a change reaches (Integrator)
  // come after, and a bend changes no value for them to start from.
  if (!ok && smooth) ok = goOnAsItStands(t, y0, yp0);
  return ok;
}

bool IdaAdapter::goOnAsItStands(double t, const std::vector<double>& y0, const std::vector<double>& yp0) {
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  const std::vector<double> y1(yv, yv + m_n), yp1(ypv, ypv + m_n);
  const Refusal before = m_refusal;
  const std::string refused = m_lastError;
  std::copy(y0.begin(), y0.end(), yv);
  std::copy(yp0.begin(), yp0.end(), ypv);
  m_refusal.kind = Refusal::None;
  if (IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS) {
    m_pastSign.clear();
    m_asItStands = true;
    return true;
  }
  std::copy(y1.begin(), y1.end(), yv);
  std::copy(yp1.begin(), yp1.end(), ypv);
  m_refusal = before;
  m_lastError = refused;
  return false;
}

// IDA's search takes a point as consistent where its Newton correction
// weighs no more than 0.01 of what a step's corrector is held to (its
// defaults, 0.0033 against 0.33 of the tolerances' weighted norm), so
// that the first step starts well within its own test.  Where the
// equations' round-off lies above that, no iterate meets it and no line
// search reduces the residuals: a gas pipe driven through rest, whose
// flows there are its law's at the difference of two pressures of 5 bar,
// their round-off through the laminar slope moving the velocities by
// 1e-5 of themselves and the friction coefficients, which then went
// with 1 / |v|, by as much again (ammonia at relTol 1e-6: the iterates
// stood at 0.004 to 0.012 of the weighted norm from one to the next at
// every c_j IDA tried, and the restart failed with "Newton/Linesearch
// algorithm failed to converge").  Where IDA's search did not converge
// and no other way of the restart found a point, the search is taken
// again from the point before it (y0, yp0) to the corrector's own test,
// which every accepted step meets: a point within it is consistent to the
// run's tolerances.  Last, so that every restart another way reaches is
// as it was (taken first, it let a gas cut to rest at relTol 1e-4 start
// where the first step then failed, which the block-by-block start had
// passed).  Where it finds none either, the values, the host's point and
// IDA's refusal are those before it.  Its line search failing is the same
// round-off seen another way: at rest the search's first correction
// already stands within the corrector's test, and no step along it
// lowers the residuals further ("The linesearch algorithm failed": a gas
// of nitrogen and methane, adiabatic in PIPE_INT, its feed ramped to 0 at
// relTol 1e-8, restarting where the ramp ends, the replayed iteration
// moving the unknowns by 0.09 of their tolerances).  Taken to the
// corrector's test there too.
bool IdaAdapter::consistentToCorrectorTest(double t, double tout, const std::vector<double>& y0,
                                           const std::vector<double>& yp0) {
  double* yv = N_VGetArrayPointer(m_s->y);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  const std::vector<double> y1(yv, yv + m_n), yp1(ypv, ypv + m_n);
  // The host's point as the ways before left it (their last iterate),
  // which a failed restart reports from.
  take();
  const std::vector<double> yh(yv, yv + m_n), yph(ypv, ypv + m_n);
  const Refusal before = m_refusal;
  const std::string refused = m_lastError;
  std::copy(y0.begin(), y0.end(), yv);
  std::copy(yp0.begin(), yp0.end(), ypv);
  m_refusal.kind = Refusal::None;
  bool ok = IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
            IDASetNonlinConvCoefIC(m_s->mem, kCorrectorTest) == IDA_SUCCESS &&
            IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
  const bool reset = IDASetNonlinConvCoefIC(m_s->mem, kStartTest) == IDA_SUCCESS;
  ok = ok && reset;
  if (ok) {
    m_pastSign.clear();
    return true;
  }
  std::copy(yh.begin(), yh.end(), yv);
  std::copy(yph.begin(), yph.end(), ypv);
  store(t);
  std::copy(y1.begin(), y1.end(), yv);
  std::copy(yp1.begin(), yp1.end(), ypv);
  m_refusal = before;
  m_lastError = refused;
  return false;
}

bool IdaAdapter::restartHigherIndex(double t, double tout, std::string& error) {
  double* yv = N_VGetArrayPointer(m_s->y);
  double* av = N_VGetArrayPointer(m_s->absTol);
  double* ypv = N_VGetArrayPointer(m_s->yp);
  if (!m_start->Partial(t, tout, m_set.relTol, av, yv, ypv) && m_fresh) {
    // Newton's method from the point before an input's step may not
    // reach the new one: a furnace fed a trickle and no duty holds its
    // feed subcooled, its vapour fraction clipped at 0, and fed in full
    // with its duty at once its energy balance, linearised at the
    // trickle, heats the liquid by the duty over the trickle.  The
    // models the step moves at once (those without states it reaches)
    // start again from their new inputs (their start walk, a shot of
    // the temperature on the duty), and the partial start is sought
    // from there; where that finds none either, the values are those
    // before the step, as without it.
    const std::vector<double> y0(yv, yv + m_n), yp0(ypv, ypv + m_n);
    store(t);
    if (m_fresh()) {
      take();
      if (!m_start->Partial(t, tout, m_set.relTol, av, yv, ypv)) {
        std::copy(y0.begin(), y0.end(), yv);
        std::copy(yp0.begin(), yp0.end(), ypv);
      }
    }
    store(t);
  }
  m_restartFlag = IDAReInit(m_s->mem, t, m_s->y, m_s->yp);
  if (m_restartFlag == IDA_SUCCESS) return true;
  error = m_lastError;
  return false;
}

bool IdaAdapter::anySign() const {
  return std::any_of(m_sign.begin(), m_sign.end(), [](double c) { return c != 0.0; });
}

// Every vector of signs given to IDA is a signs vector of the same list
// (IDA's clone of the first it is given reads the list at its check), the
// list taken again from the values IDA now holds.
bool IdaAdapter::setSigns(N_Vector signs) {
  if (IDASetConstraints(m_s->mem, signs) != IDA_SUCCESS) return false;
  TakeConstrained(signs);
  return true;
}

// IDA's consistent start at a restart failed on an evaluation refused
// past a bound.  IDA keeps its search within the signs it holds (its
// constraints: each step shortened to stop short of 0), but a bound is
// checked only at the evaluation, which refuses the iterate, and IDA's
// search then has no way on.  A flow held to its direction by a bound
// at 0 (a pipe without reverse flow, its ends' pressures brought to
// meet) was taken by its Newton steps from the case's flow down towards
// rest, each step some half the flow, until within the friction's
// rounding of rest one overshot it and the iterate stood past 0: the
// point at rest, which the search heads for, is never reached.  Here it
// is sought again with every bound at 0 held as a sign too, so that a
// step that would cross it stops short of it, as at a sign; where no
// point is found that way the refusal stands as it was.
bool IdaAdapter::seekWithinBounds(double t, double tout) {
  const std::string refused = m_lastError;
  const Refusal before = m_refusal;
  const double* yv = N_VGetArrayPointer(m_s->y);
  N_Vector held = IdaSignsVector(m_n, &m_s->signs, m_s->ctx);
  double* hv = N_VGetArrayPointer(held);
  std::copy(m_sign.begin(), m_sign.end(), hv);
  bool any = false;
  for (const Bound& b : m_bounds) {
    const double sign = b.lower == 0.0 ? 1.0 : b.upper == 0.0 ? -1.0 : 0.0;
    // One that stands on its 0 within what the evaluation allows is left
    // to that allowance: a sign holds an unknown at 0 against any step
    // outwards, by round-off too, and IDA's search then has no step at all.
    if (sign == 0.0 || !(sign * yv[b.k] > b.slack)) continue;
    hv[b.k] = sign;
    any = true;
  }
  bool ok = any;
  if (ok) {
    m_refusal.kind = Refusal::None;
    ok = setSigns(held) && IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
         IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
    // IDA takes no constraints of 0 alone: where no unknown keeps a sign
    // there are none to set again.
    std::copy(m_sign.begin(), m_sign.end(), hv);
    ok = setSigns(anySign() ? held : nullptr) && ok;
  }
  N_VDestroy(held);
  if (!ok) {
    m_lastError = refused;
    m_refusal = before;
  }
  return ok;
}

// IDA's consistent start at a restart failed where an unknown may rest on
// its sign (`signsOnly`: on the signs alone).  An algebraic unknown that rests on its sign where the equations hold
// it there (a delayed volume at 0 at a run's start, a copy of a state
// at 0) may take a correction of round-off past it, and IDA's search,
// which keeps every correction within the signs, then finds no step at
// all.  The point is sought again without the signs and taken where
// each unknown ends within its sign's slack (there on 0); one past its
// sign by more leaves IDA's refusal as it was, and is said by name.
// A given value changed so far that the point lies past a sign (a flow
// that would have to reverse) leaves IDA's search, kept within the
// signs, without a descent or with an evaluation refused: there the
// search without the signs only tells which unknowns it takes past them,
// and the restart fails as IDA said.
bool IdaAdapter::seekPastSigns(double t, double tout, bool signsOnly) {
  const std::string refused = m_lastError;
  const Refusal before = m_refusal;
  N_Vector signs = IdaSignsVector(m_n, &m_s->signs, m_s->ctx);
  std::copy(m_sign.begin(), m_sign.end(), N_VGetArrayPointer(signs));
  bool ok = setSigns(nullptr) &&
       IDAReInit(m_s->mem, t, m_s->y, m_s->yp) == IDA_SUCCESS &&
       IDACalcIC(m_s->mem, IDA_YA_YDP_INIT, tout) == IDA_SUCCESS;
  const bool reached = ok;  // a consistent point without the signs
  ok = setSigns(anySign() ? signs : nullptr) && ok;
  N_VDestroy(signs);
  if (ok) {
    N_Vector y = N_VClone(m_s->y), yp = N_VClone(m_s->yp);
    IDAGetConsistentIC(m_s->mem, y, yp);
    const double* at = N_VGetArrayPointer(y);
    std::vector<std::string> flows, others;
    for (int k = 0; k < m_n; ++k) {
      const double sign = m_sign[static_cast<size_t>(k)];
      if (sign * at[k] >= -m_signSlack[static_cast<size_t>(k)]) continue;
      ok = false;
      const int j = columnOf(k);
      if (j < 0) continue;
      const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(j)];
      (IsFlow(v) ? flows : others)
          .push_back(v.PathName() + " = " + ShownNumber(at[k]) + (sign > 0.0 ? " (least 0)" : " (most 0)"));
    }
    m_pastSign = ListedFlows(flows, others);
    if (!flows.empty()) m_pastSign += kRunsBackwards;
    N_VDestroy(y);
    N_VDestroy(yp);
  }
  ok = ok && signsOnly;
  // Sought without the signs, the search may instead take a flow past
  // the least of 0 its range checks at every evaluation: the point it
  // heads for has that flow reversed.
  if (!reached && m_refusal.kind == Refusal::Bound)
    for (const Bound& b : m_bounds) {
      if (b.k != m_refusal.index || b.lower != 0.0 || !(m_refusal.value < 0.0)) continue;
      const ZQ_VarParam& v = *m_sys.Unknowns()[static_cast<size_t>(columnOf(b.k))];
      if (!IsFlow(v)) break;
      m_pastSign = "the search for it takes " + v.PathName() + " to " + ShownNumber(m_refusal.value) +
                   " (least 0)" + kRunsBackwards;
      break;
    }
  if (!ok) {
    m_lastError = refused;
    m_refusal = before;
  }
  return ok;
}

int IdaAdapter::Index() const { return m_start ? m_start->Index() : 1; }

std::string IdaAdapter::IndexNote(const std::vector<ZQ_VarParam*>& changed, std::vector<ZQ_VarParam*>* apart) const {
  if (apart != nullptr) apart->clear();
  const int index = Index();
  if (index > 0 && index < 3) return "";
  const std::vector<int>& times = m_start->Differentiations();
  constexpr size_t kNamed = 3;  // then a count
  auto names = [&](const std::vector<std::string>& all) {
    std::string out;
    for (size_t k = 0; k < all.size() && k < kNamed; ++k) out += (k == 0 ? "" : ", ") + all[k];
    if (all.size() > kNamed) out += " and " + std::to_string(all.size() - kNamed) + " more";
    return out;
  };
  // A step of what an equation differentiated once reads is an impulse of
  // the balances, which a restart takes; twice or more, it is not.  The
  // given values of the equations differentiated most come first.
  std::vector<int> rows;
  for (int i = 0; i < m_n; ++i)
    if (times[static_cast<size_t>(i)] >= 2) rows.push_back(i);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](int a, int b) { return times[static_cast<size_t>(a)] > times[static_cast<size_t>(b)]; });
  std::vector<ZQ_VarParam*> given;
  for (int i : rows)
    for (ZQ_VarParam* v : m_sys.GivenIn(i))
      if (std::find(given.begin(), given.end(), v) == given.end()) given.push_back(v);
  std::vector<ZQ_VarParam*> stepped;
  for (ZQ_VarParam* v : given)
    if (std::find(changed.begin(), changed.end(), v) != changed.end()) stepped.push_back(v);
  if (apart != nullptr)
    for (ZQ_VarParam* v : changed)
      if (std::find(given.begin(), given.end(), v) == given.end()) apart->push_back(v);
  std::vector<std::string> named, states;
  for (ZQ_VarParam* v : stepped.empty() ? given : stepped) named.push_back(v->PathName());
  // The states the differentiated equations read, by their value or
  // their derivative.
  std::vector<char> held(static_cast<size_t>(m_n), 0);
  for (size_t t = 0; t < m_slot.size(); ++t) {
    if (m_slot[t] < 0) continue;
    const int k = static_cast<int>(std::upper_bound(m_colStart.begin(), m_colStart.end(), m_slot[t]) - m_colStart.begin()) - 1;
    if (times[static_cast<size_t>(m_rowIndex[static_cast<size_t>(m_slot[t])])] > 0 &&
        m_stateDerivative[static_cast<size_t>(k)] >= 0)
      held[static_cast<size_t>(k)] = 1;
  }
  for (int k = 0; k < m_n; ++k)
    if (held[static_cast<size_t>(k)]) states.push_back(m_sys.UnknownName(columnOf(k)));
  const int most = *std::max_element(times.begin(), times.end());
  std::string note = "the equations are " +
                     (index > 0 ? "of index " + std::to_string(index) : std::string("of an index past their unknowns")) +
                     ": the states " + names(states);
  if (!named.empty()) note += " follow " + names(named) + (stepped.empty() ? "" : ", changed since the last output time,");
  const std::string what = named.empty() ? "what they read" : named.size() == 1 ? "it" : "one of those";
  note += " only through up to " + std::to_string(most) + " derivatives in time, which the steps of a run do not " +
          "follow (a step of " + what + " moves them at once); a list whose given values leave the states to " +
          "their balances runs";
  return note;
}

void IdaAdapter::updateRoots() {
  const int want = m_sys.Conditions() + (m_delays ? m_delays->Arrivals() : 0);
  long steps = 0;
  IDAGetNumSteps(m_s->mem, &steps);
  if (steps == 0) {
    // Only a condition that sits at 0 where the history begins: any other
    // is found where its margin crosses 0 itself.
    ConditionBands(m_rootBands);
    std::vector<double> margin(m_rootBands.size());
    if (static_cast<int>(margin.size()) == m_sys.Conditions()) m_sys.ConditionMargins(margin.data());
    for (size_t k = 0; k < m_rootBands.size(); ++k)
      if (!(std::fabs(margin[k]) < m_rootBands[k])) m_rootBands[k] = 0.0;
  }
  if (want == m_roots || steps > 0) return;
  if (IDARootInit(m_s->mem, want, want > 0 ? IdaCallbacks::roots : nullptr) == IDA_SUCCESS) m_roots = want;
  IDASetNoInactiveRootWarn(m_s->mem);
}

int IdaAdapter::Step(double tStop, double& reached) {
  if (m_slopesPending) {
    m_slopesPending = false;
    double t0 = 0.0;
    IDAGetCurrentTime(m_s->mem, &t0);
    m_start->Slopes(t0, tStop, N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->yp));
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
  m_refusal.kind = Refusal::None;
  m_replayed.clear();
  m_failedOnSteps = false;
  m_refusedWithinSpread = false;
  if (m_start) m_start->Forget();
  int flag = IDASolve(m_s->mem, tStop, &reached, m_s->y, m_s->yp, IDA_ONE_STEP);
  // The first step after a restart that fails, its error test or its
  // Newton iteration, down to where IDA gives up, on the step IDA measured
  // with the algebraic unknowns standing still, is tried once more from
  // the restart's point on the step IDA's rule gives on the rates they had
  // before it, where that is shorter than the last IDA tried.  A run whose
  // first step passes is left as IDA takes it.
  if (m_firstStep.pending && (flag == IDA_ERR_FAIL || flag == IDA_CONV_FAIL)) {
    m_firstStep.pending = false;
    double tried = 0.0;
    IDAGetCurrentStep(m_s->mem, &tried);
    const double h0 = firstStepOnRatesBefore(tStop);
    if (h0 > 0.0 && h0 < std::fabs(tried)) {
      std::copy(m_firstStep.y.begin(), m_firstStep.y.end(), N_VGetArrayPointer(m_s->y));
      std::copy(m_firstStep.yp.begin(), m_firstStep.yp.end(), N_VGetArrayPointer(m_s->yp));
      // IDAReInit sets IDA's counters to 0: the failed attempt's count.
      m_banked = Total();
      if (IDAReInit(m_s->mem, m_firstStep.t, m_s->y, m_s->yp) == IDA_SUCCESS &&
          IDASetInitStep(m_s->mem, h0) == IDA_SUCCESS) {
        m_lastError.clear();
        m_refusal.kind = Refusal::None;
        m_replayed.clear();
        if (m_start) m_start->Forget();
        flag = IDASolve(m_s->mem, tStop, &reached, m_s->y, m_s->yp, IDA_ONE_STEP);
      }
      IDASetInitStep(m_s->mem, 0.0);
    }
  }
  // A step of an index-1 structure whose Newton iterations failed down to
  // where IDA gives up, a correction refused past the round-off floor but
  // within round-off's spread and no evaluation refused, has met round-off
  // that one spread of signs understates (beyondSpread): from there on the
  // Newton test weighs a correction past the floor against round-off's
  // spread as well, and the step is tried again from the last point IDA
  // accepted, its history begun anew there on the last step it accepted
  // (the step it failed down to, a unit or two of round-off in t, would
  // take what it accepts for the unknowns' rates).  Only after such a
  // failure: every other run is as it was.
  if (flag == IDA_CONV_FAIL && m_indexOne && m_refusedWithinSpread && m_refusal.kind == Refusal::None && !m_weighSpread) {
    m_weighSpread = true;
    double tn = 0.0, last = 0.0;
    IDAGetCurrentTime(m_s->mem, &tn);
    IDAGetLastStep(m_s->mem, &last);
    if (last != 0.0 && IDAGetDky(m_s->mem, tn, 0, m_s->y) == IDA_SUCCESS &&
        IDAGetDky(m_s->mem, tn, 1, m_s->yp) == IDA_SUCCESS) {
      // IDAReInit sets IDA's counters to 0: the failed attempt's count.
      m_banked = Total();
      if (IDAReInit(m_s->mem, tn, m_s->y, m_s->yp) == IDA_SUCCESS &&
          IDASetInitStep(m_s->mem, std::fabs(last)) == IDA_SUCCESS) {
        m_lastError.clear();
        m_replayed.clear();
        flag = IDASolve(m_s->mem, tStop, &reached, m_s->y, m_s->yp, IDA_ONE_STEP);
      }
      IDASetInitStep(m_s->mem, 0.0);
    }
  }
  if (flag >= 0) m_firstStep.pending = false;
  m_failedOnSteps = flag == IDA_CONV_FAIL || flag == IDA_ERR_FAIL;
  if (flag < 0) {
    // Back to the last point IDA accepted, not the last iterate it tried.
    // The failure's own message stands.
    const std::string why = m_lastError;
    IDAGetCurrentTime(m_s->mem, &reached);
    const bool back = At(reached);
    m_lastError = why;
    if (!back) return flag;
  } else {
    settleReports(reached);
  }
  store(reached);
  return flag;
}

void IdaAdapter::settleReports(double t) {
  const size_t n = m_reportColumns.size();
  if (n == 0) return;
  double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  std::vector<double> a(n * n), b(n);
  // The rows are linear in what they report (a procedure's output, a
  // tie): one correction settles them, a second confirms it.
  for (int pass = 0; pass < 2; ++pass) {
    load(t, yv, ypv);
    if (!m_sys.ModelResiduals(m_sys.Point(), m_f.data()) || !m_sys.ModelJacobian(m_sys.Point(), m_values.data()))
      break;
    std::fill(a.begin(), a.end(), 0.0);
    for (size_t r = 0; r < n; ++r) b[r] = -m_f[static_cast<size_t>(m_reportRows[r])];
    for (size_t t3 = 0; t3 < m_tripletRow.size(); ++t3) {
      const int row = m_tripletRow[t3];
      if (row < 0 || row >= m_n) continue;
      const int pr = m_reportRowAt[static_cast<size_t>(row)];
      const int k = m_place[static_cast<size_t>(m_tripletColumn[t3])];
      if (pr < 0 || k < 0) continue;
      const int pc = m_reportAt[static_cast<size_t>(k)];
      if (pc >= 0) a[static_cast<size_t>(pr) * n + static_cast<size_t>(pc)] += m_values[t3];
    }
    // Gaussian elimination with partial pivoting; a singular block is
    // left as the steps had it.
    bool singular = false;
    for (size_t c = 0; c < n && !singular; ++c) {
      size_t p = c;
      for (size_t r = c + 1; r < n; ++r)
        if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
      if (!(std::fabs(a[p * n + c]) > 0.0)) {
        singular = true;
        break;
      }
      if (p != c) {
        for (size_t j = 0; j < n; ++j) std::swap(a[c * n + j], a[p * n + j]);
        std::swap(b[c], b[p]);
      }
      for (size_t r = c + 1; r < n; ++r) {
        const double f = a[r * n + c] / a[c * n + c];
        if (f == 0.0) continue;
        for (size_t j = c; j < n; ++j) a[r * n + j] -= f * a[c * n + j];
        b[r] -= f * b[c];
      }
    }
    if (singular) break;
    for (size_t c = n; c-- > 0;) {
      double s = b[c];
      for (size_t j = c + 1; j < n; ++j) s -= a[c * n + j] * b[j];
      b[c] = s / a[c * n + c];
    }
    if (!std::all_of(b.begin(), b.end(), [](double x) { return std::isfinite(x); })) break;
    for (size_t c = 0; c < n; ++c) yv[m_reportColumns[c]] += b[c];
  }
  load(t, yv, ypv);
}

bool IdaAdapter::interpolateSome(double t, const std::vector<int>& which) {
  int order = 0;
  IDAGetLastOrder(m_s->mem, &order);
  auto* y = static_cast<SelectiveContent*>(m_s->partY->content);
  auto* yp = static_cast<SelectiveContent*>(m_s->partYp->content);
  y->selected = yp->selected = &which;
  const bool ok = IDAGetDky(m_s->mem, t, 0, m_s->partY) == IDA_SUCCESS &&
                  (order == 0 || IDAGetDky(m_s->mem, t, 1, m_s->partYp) == IDA_SUCCESS);
  y->selected = yp->selected = nullptr;
  // Before IDA's first step y' is the start's, as At leaves it.
  if (ok && order == 0) {
    const double* ypv = N_VGetArrayPointer(m_s->yp);
    for (int k : which) yp->data[static_cast<size_t>(k)] = ypv[k];
  }
  return ok;
}

bool IdaAdapter::At(double t) {
  // Before IDA's first step its history is the start alone: y, and y' as
  // it was given.
  int order = 0;
  IDAGetLastOrder(m_s->mem, &order);
  if (IDAGetDky(m_s->mem, t, 0, m_s->y) != IDA_SUCCESS ||
      (order > 0 && IDAGetDky(m_s->mem, t, 1, m_s->yp) != IDA_SUCCESS))
    return false;
  settleReports(t);
  store(t);
  return true;
}

double IdaAdapter::ConsistentCrossing(double t, double tout, const std::vector<char>& held,
                                      const std::vector<char>& now) {
  const double t0 = ThreadSeconds();
  const double found = crossing(t, tout, held, now);
  ++m_crossings.roots;
  m_crossings.seconds += ThreadSeconds() - t0;
  return found;
}

double IdaAdapter::crossing(double t, double tout, const std::vector<char>& held, const std::vector<char>& now) {
  // IDA finds a root on its interpolant, whose algebraic unknowns err by
  // up to what the error test tells apart, and in a structure of higher
  // index by more (the error test leaves them out there).  A condition on
  // algebraic unknowns (a flash's liquid at its end) then switches a
  // little before or after the crossing of the consistent values, and the
  // point made consistent there on the new branches lies back on the side
  // before: a condenser's returning liquid at a share of -0.34 relTol,
  // refused at its bound, and the restart failed; a tank held at its
  // level whose toluene's liquid returns, its root 3.4e-6 h late (the
  // point before standing past the crossing by 5.6e-6 in its margin), had
  // the restart's point on the new branches short of it with its
  // composition summing to 1 + 1.8e-5, from where no first step
  // converged, and the branches went back and forth at every root after.
  // There the crossing is sought within the step on the margins of the
  // points made consistent on the branches before, by the Illinois form
  // of regula falsi, to IDA's root tolerance, and the end of the last
  // bracket on the new side is taken: the restart's point on the new
  // branches lies on them, within round-off of its margin.  Elsewhere
  // IDA's root stands (a margin of states alone, or of unknowns the
  // consistent point does not move, crosses where the interpolant does),
  // as it does for a condition held within its round-off at a restart,
  // whose root function is off 0 (m_rootBands).
  const int n = m_n;
  const size_t nc = held.size();
  if (n == 0 || nc == 0 || now.size() != nc || static_cast<int>(nc) != m_sys.Conditions()) return t;
  double used = 0.0, tn = 0.0;
  IDAGetLastStep(m_s->mem, &used);
  IDAGetCurrentTime(m_s->mem, &tn);
  const double start = tn - used;
  if (!(used > 0.0) || !(t > start && t <= tn)) return t;
  const double* av = N_VGetArrayPointer(m_s->absTol);
  // The switched conditions, each towards its new side (a margin above 0
  // where the condition holds).
  // Only those whose margins read an algebraic unknown: a state's value
  // is the interpolant's at any consistent point.
  const std::vector<std::vector<int>>& columns = m_sys.ConditionColumns();
  if (columns.size() != nc) return t;
  auto readsAlgebraic = [&](size_t k) {
    for (int j : columns[k]) {
      const int i = j >= 0 && static_cast<size_t>(j) < m_place.size() ? m_place[static_cast<size_t>(j)] : kNoPlace;
      if (i >= 0 && m_stateDerivative[static_cast<size_t>(i)] < 0) return true;
    }
    return false;
  };
  std::vector<double> direction(nc, 0.0), margins(nc), band;
  bool any = false;
  for (size_t k = 0; k < nc; ++k) {
    if (now[k] == held[k] || (k < m_rootBands.size() && m_rootBands[k] != 0.0) || !readsAlgebraic(k)) continue;
    direction[k] = now[k] ? 1.0 : -1.0;
    any = true;
  }
  if (!any) return t;
  // The switched margins read their own part of the system alone: the
  // start unknowns they read (algebraic values, states' derivatives) and
  // all those depend on at held states in the start's block triangular
  // form (IdaStart::LimitTo).  Each point is made
  // consistent on that part, which gives its unknowns as the whole system
  // does, and on the whole system where the part does not converge, or
  // where the partial start moves the states (LimitTo takes no part).
  // A flowsheet of many holders, each root switching one, made each point
  // on the whole system: some 6 points a root, each near a microsecond
  // per unknown, a fifth to over a quarter of the run (bench/README.md).
  std::vector<size_t> switched;
  for (size_t k = 0; k < nc; ++k)
    if (direction[k] != 0.0) switched.push_back(k);
  bool limited = false;
  std::vector<int> reads;
  if (!m_set.crossingOnWholeSystem) {
    std::vector<int> read, statesRead;
    for (size_t k : switched)
      for (int j : columns[k]) {
        const int i = j >= 0 && static_cast<size_t>(j) < m_place.size() ? m_place[static_cast<size_t>(j)] : kNoPlace;
        if (i >= 0)
          (m_stateDerivative[static_cast<size_t>(i)] >= 0 ? statesRead : read).push_back(i);
        else if (i != kNoPlace)
          read.push_back(kDerivativePlace - i);
      }
    limited = m_start->LimitTo(read);
    // Each point interpolates what the part and the margins read alone,
    // where no value only reported is settled after the interpolation (At).
    if (limited && m_reportColumns.empty()) {
      reads = m_start->PartReads();
      reads.insert(reads.end(), statesRead.begin(), statesRead.end());
    }
  }
  if (m_s->partY == nullptr) {
    m_s->partY = SelectiveVector(m_n, m_s->ctx);
    m_s->partYp = SelectiveVector(m_n, m_s->ctx);
    if (m_s->partY == nullptr || m_s->partYp == nullptr) return t;
  }
  double* y = SelectiveData(m_s->partY);
  double* yp = SelectiveData(m_s->partYp);
  // Whether the system's point stands at IDA's interpolant at t but for
  // the part's reads (no point made since on the whole system).
  bool pointAtT = true;
  // The least of the switched margins towards their new sides at the
  // point made consistent at s (NaN where none is found).
  auto consistent = [&](double s) {
    ++m_crossings.points;
    bool made = false;
    if (limited) {
      if (!reads.empty()) {
        made = interpolateSome(s, reads);
      } else if ((made = At(s))) {
        pointAtT = false;
        std::copy(N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->y) + n, y);
        std::copy(N_VGetArrayPointer(m_s->yp), N_VGetArrayPointer(m_s->yp) + n, yp);
      }
      made = made && m_start->PartialOfPart(s, tout, m_set.relTol, av, y, yp);
    }
    if (!made) {
      ++m_crossings.whole;
      pointAtT = false;
      if (!At(s)) return std::nan("");
      std::copy(N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->y) + n, y);
      std::copy(N_VGetArrayPointer(m_s->yp), N_VGetArrayPointer(m_s->yp) + n, yp);
      if (!m_start->Partial(s, tout, m_set.relTol, av, y, yp)) return std::nan("");
      load(s, y, yp);
    }
    double least = HUGE_VAL;
    for (size_t k : switched) {
      margins[k] = m_sys.ConditionMargin(static_cast<int>(k));
      least = std::min(least, direction[k] * margins[k]);
    }
    return least;
  };
  // At IDA's root: whether the point made consistent there on the new
  // branches lies back on the side before, beyond the round-off of its
  // margins.
  if (!At(t)) return t;
  ConditionBands(band);
  m_sys.HoldBranches(&now);
  const double ahead = consistent(t);
  std::vector<double> there = margins;
  m_sys.HoldBranches(&held);
  bool search = false;
  for (size_t k = 0; k < nc && !std::isnan(ahead); ++k)
    if (direction[k] != 0.0 && direction[k] * there[k] < -band[k]) search = true;
  double a = start, fa = 0.0, b = tn, fb = 0.0;
  const double at = search ? consistent(t) : std::nan("");
  double result = t;
  if (search && !std::isnan(at)) {
    if (at > 0.0) {
      b = t;
      fb = at;
      fa = consistent(a);
    } else {
      a = t;
      fa = at;
      fb = consistent(b);
    }
    // A bracket of the side before (or 0) at a and the new side at b.
    if (fa <= 0.0 && fb > 0.0) {
      const double tolerance = RootTolerance();
      int side = 0;
      for (int i = 0; i < 100 && b - a > tolerance; ++i) {
        double c = b - fb * (b - a) / (fb - fa);
        if (!(c > a && c < b)) c = 0.5 * (a + b);
        const double fc = consistent(c);
        if (std::isnan(fc)) break;
        if (fc > 0.0) {
          b = c;
          fb = fc;
          if (side == 1) fa *= 0.5;
          side = 1;
        } else {
          a = c;
          fa = fc;
          if (side == -1) fb *= 0.5;
          side = -1;
        }
      }
      result = b;
    }
  }
  // Back at IDA's interpolant at the time found: where that is t and every
  // point was the part's, only what the part read stands elsewhere.
  if (result == t && pointAtT)
    loadSome(t, N_VGetArrayPointer(m_s->y), N_VGetArrayPointer(m_s->yp), reads);
  else
    At(result);
  return result;
}

void IdaAdapter::Along(double t, double span) {
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  std::vector<double> ahead(yv, yv + m_n);
  for (int k = 0; k < m_n; ++k) ahead[static_cast<size_t>(k)] += span * ypv[k];
  load(t + span, ahead.data(), ypv);
}

void IdaAdapter::ConditionBands(std::vector<double>& out) const {
  const std::vector<std::vector<int>>& columns = m_sys.ConditionColumns();
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* av = N_VGetArrayPointer(m_s->absTol);
  out.assign(columns.size(), 0.0);
  for (size_t c = 0; c < columns.size(); ++c)
    for (int j : columns[c]) {
      const int k = j >= 0 && static_cast<size_t>(j) < m_place.size() ? m_place[static_cast<size_t>(j)] : kNoPlace;
      // Round-off of the unknown: of its size and of the size its
      // tolerance is measured in (its scale, or its size at the start).
      // A value only reported is no part of the error test.
      if (k >= 0 && av[k] < kUnweighed)
        out[c] += std::numeric_limits<double>::epsilon() * (av[k] / m_set.absTol + std::fabs(yv[k]));
    }
}

double IdaAdapter::StatesSpan(double most) const {
  const double* yv = N_VGetArrayPointer(m_s->y);
  const double* ypv = N_VGetArrayPointer(m_s->yp);
  const double* av = N_VGetArrayPointer(m_s->absTol);
  double span = most;
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] >= 0 && ypv[k] != 0.0)
      span = std::min(span, (m_set.relTol * std::fabs(yv[k]) + av[k]) / std::fabs(ypv[k]));
  return span;
}

void IdaAdapter::HoldStates(double t, double span) {
  double* ypv = N_VGetArrayPointer(m_s->yp);
  for (int k = 0; k < m_n; ++k)
    if (m_stateDerivative[static_cast<size_t>(k)] < 0) ypv[k] = 0.0;
  load(t + span, N_VGetArrayPointer(m_s->y), ypv);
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
