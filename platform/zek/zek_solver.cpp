#include "zek_solver.h"

#include <suitesparse/btf.h>
#include <suitesparse/klu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <numeric>

#include "zek_matching.h"
#include "zek_newton.h"

namespace zek {

// ---------------------------------------------------------------------------
// Status tables

namespace {
struct SolveStatusInfo {
  const char* name;
  StatusKind kind;
  const char* text;
};
constexpr SolveStatusInfo kSolveStatuses[] = {
#define ZEK_STATUS_ROW(name, kind, text) {#name, StatusKind::kind, text},
    ZEK_SOLVE_STATUSES(ZEK_STATUS_ROW)
#undef ZEK_STATUS_ROW
};

struct LinearStatusInfo {
  const char* name;
  const char* text;
};
constexpr LinearStatusInfo kLinearStatuses[] = {
#define ZEK_LINEAR_ROW(name, text) {#name, text},
    ZEK_LINEAR_STATUSES(ZEK_LINEAR_ROW)
#undef ZEK_LINEAR_ROW
};
}  // namespace

const char* StatusName(SolveStatus s) { return kSolveStatuses[static_cast<int>(s)].name; }
const char* StatusText(SolveStatus s) { return kSolveStatuses[static_cast<int>(s)].text; }
StatusKind KindOf(SolveStatus s) { return kSolveStatuses[static_cast<int>(s)].kind; }
const char* StatusName(LinearStatus s) { return kLinearStatuses[static_cast<int>(s)].name; }
const char* StatusText(LinearStatus s) { return kLinearStatuses[static_cast<int>(s)].text; }

std::string NonlinearSystem::UnknownName(int j) const { return "x[" + std::to_string(j) + "]"; }
std::string NonlinearSystem::EquationName(int i) const { return "f[" + std::to_string(i) + "]"; }

void NonlinearSystem::HoldPoint(const double* x) { m_heldPoint.assign(x, x + Size()); }
void NonlinearSystem::MoveUnknowns(const int* cols, const double* values, int count) {
  for (int k = 0; k < count; ++k) m_heldPoint[cols[k]] = values[k];
}
bool NonlinearSystem::PartResiduals(const int*, int, double* f) { return Residuals(m_heldPoint.data(), f); }
bool NonlinearSystem::PartJacobian(const int*, int, double* values) {
  return Jacobian(m_heldPoint.data(), values);
}

namespace {
using solver_detail::num;
}  // namespace

// ---------------------------------------------------------------------------
// Compressed columns from triplets

std::string CscPattern::Build(int size, const std::vector<int>& rows,
                              const std::vector<int>& cols) {
  n = size;
  colStart.assign(n + 1, 0);
  rowIndex.clear();
  slot.clear();
  if (rows.size() != cols.size())
    return "pattern has " + std::to_string(rows.size()) + " row indices but " +
           std::to_string(cols.size()) + " column indices";
  const int nt = static_cast<int>(rows.size());
  for (int t = 0; t < nt; ++t) {
    if (rows[t] < 0 || rows[t] >= n || cols[t] < 0 || cols[t] >= n)
      return "pattern entry " + std::to_string(t) + " is (" + std::to_string(rows[t]) + ", " +
             std::to_string(cols[t]) + "), outside 0.." + std::to_string(n - 1);
  }
  // Two stable counting sorts (by row, then by column) order the triplets by
  // (column, row) in linear time; equal neighbours are duplicates.
  auto countingSort = [&](const std::vector<int>& key, const std::vector<int>& in) {
    std::vector<int> start(n + 1, 0), out(in.size());
    for (int t : in) ++start[key[t] + 1];
    for (int k = 0; k < n; ++k) start[k + 1] += start[k];
    for (int t : in) out[start[key[t]]++] = t;
    return out;
  };
  std::vector<int> order(nt);
  std::iota(order.begin(), order.end(), 0);
  order = countingSort(cols, countingSort(rows, order));

  slot.assign(nt, -1);
  rowIndex.reserve(nt);
  int lastRow = -1, lastCol = -1;
  for (int t : order) {
    if (rows[t] != lastRow || cols[t] != lastCol) {
      rowIndex.push_back(rows[t]);
      ++colStart[cols[t] + 1];
      lastRow = rows[t];
      lastCol = cols[t];
    }
    slot[t] = static_cast<int>(rowIndex.size()) - 1;
  }
  for (int j = 0; j < n; ++j) colStart[j + 1] += colStart[j];
  return {};
}

void CscPattern::Scatter(const double* tripletValues, double* values) const {
  std::fill(values, values + rowIndex.size(), 0.0);
  for (size_t t = 0; t < slot.size(); ++t) values[slot[t]] += tripletValues[t];
}

void CscPattern::RowLargest(const double* values, const double* columnScale, double* rowScale) const {
  std::fill(rowScale, rowScale + n, 0.0);
  for (int j = 0; j < n; ++j)
    for (int p = colStart[j]; p < colStart[j + 1]; ++p) {
      double& r = rowScale[rowIndex[p]];
      r = std::max(r, std::abs(values[p] * columnScale[j]));
    }
  for (int i = 0; i < n; ++i)
    if (!(rowScale[i] > 0.0) || !std::isfinite(rowScale[i])) rowScale[i] = 1.0;
}

// ---------------------------------------------------------------------------
// Dulmage-Mendelsohn coarse parts from a maximum matching: columns reached
// from an unmatched column by alternating paths have too few rows, rows
// reached from an unmatched row have too few columns.  The walks go
// breadth first, so each part lists what lies nearest its unmatched ends
// first.

Singularity CoarseParts(int rows, int cols, const std::vector<int>& tripletRows,
                        const std::vector<int>& tripletCols, const std::vector<int>& rowMatch) {
  Singularity s;
  s.structural = true;
  std::vector<int> colMatch(static_cast<size_t>(cols), -1);
  for (int i = 0; i < rows; ++i)
    if (rowMatch[i] >= 0) colMatch[rowMatch[i]] = i;
  std::vector<std::vector<int>> ofRow(static_cast<size_t>(rows)), ofCol(static_cast<size_t>(cols));
  for (size_t t = 0; t < tripletRows.size(); ++t) {
    ofRow[tripletRows[t]].push_back(tripletCols[t]);
    ofCol[tripletCols[t]].push_back(tripletRows[t]);
  }
  // From the unmatched side `from` (adjacency fromAdj, its matches fromMatch)
  // over its neighbours on the other side (matched back by otherMatch).
  auto walk = [](const std::vector<std::vector<int>>& fromAdj, const std::vector<int>& fromMatch,
                 const std::vector<int>& otherMatch, size_t others, std::vector<int>& fromOut,
                 std::vector<int>& otherOut) {
    std::vector<char> fromSeen(fromAdj.size(), 0), otherSeen(others, 0);
    for (size_t v = 0; v < fromAdj.size(); ++v)
      if (fromMatch[v] < 0) {
        fromSeen[v] = 1;
        fromOut.push_back(static_cast<int>(v));
      }
    for (size_t head = 0; head < fromOut.size(); ++head)
      for (int w : fromAdj[fromOut[head]]) {
        if (otherSeen[w]) continue;
        otherSeen[w] = 1;
        otherOut.push_back(w);
        const int partner = otherMatch[w];
        if (partner >= 0 && !fromSeen[partner]) {
          fromSeen[partner] = 1;
          fromOut.push_back(partner);
        }
      }
  };
  walk(ofCol, colMatch, rowMatch, static_cast<size_t>(rows), s.underCols, s.underRows);
  walk(ofRow, rowMatch, colMatch, static_cast<size_t>(cols), s.overRows, s.overCols);
  s.rows = s.overRows;
  s.rows.insert(s.rows.end(), s.underRows.begin(), s.underRows.end());
  s.cols = s.overCols;
  s.cols.insert(s.cols.end(), s.underCols.begin(), s.underCols.end());
  return s;
}

// ---------------------------------------------------------------------------
// KLU

// One KLU factorisation with its own workspace; frees what it holds.  Not
// in the unnamed namespace: the solver's Impl, which has external linkage,
// holds one.
struct KluFactors {
  klu_common common;
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;

  KluFactors() {
    klu_defaults(&common);
    // Keep going past a zero pivot: the partial factors are what tells
    // which equations and unknowns make the matrix singular.
    common.halt_if_singular = 0;
  }
  ~KluFactors() {
    FreeNumeric();
    if (symbolic) klu_free_symbolic(&symbolic, &common);
  }
  KluFactors(const KluFactors&) = delete;
  KluFactors& operator=(const KluFactors&) = delete;
  void FreeNumeric() {
    if (numeric) klu_free_numeric(&numeric, &common);
  }
  void FreeAll() {
    FreeNumeric();
    if (symbolic) klu_free_symbolic(&symbolic, &common);
  }
};

namespace {

LinearStatus fromKlu(int status) {
  switch (status) {
    case KLU_OK:
      return LinearStatus::Ok;
    case KLU_SINGULAR:
      return LinearStatus::NumericallySingular;
    case KLU_OUT_OF_MEMORY:
    case KLU_TOO_LARGE:
      return LinearStatus::OutOfMemory;
    default:
      return LinearStatus::BadInput;
  }
}

// Original column indices of an approximate null vector y (A y ~ 0) of a
// factorised matrix.  The factors satisfy L*U + F = R \ A(P,Q) with L, U
// block diagonal and F the blocks above the diagonal.  Taking the first
// zero pivot k (or the smallest one when none is exactly zero), y = e_k
// plus whatever earlier positions cancel column k: back substitution with
// U inside k's block, then block by block upwards through F, L and U.
// Every pivot used is non-zero because k is the first zero one.  The
// result is checked against A itself (ap, ai, ax); should the factors ever
// not mean what is assumed here, only the column of pivot k is named.  The
// numeric factors are freed once copied out.
std::vector<int> nullColumns(KluFactors& f, const std::vector<int>& ap, const std::vector<int>& ai,
                             const std::vector<double>& ax) {
  klu_symbolic* sym = f.symbolic;
  klu_numeric* num = f.numeric;
  const int n = sym->n;
  const int lnz = num->lnz, unz = num->unz, nzoff = std::max(num->nzoff, 1);
  std::vector<int> Lp(n + 1), Li(lnz), Up(n + 1), Ui(unz), Fp(n + 1), Fi(nzoff), P(n), Q(n),
      R(sym->nblocks + 1);
  std::vector<double> Lx(lnz), Ux(unz), Fx(nzoff), Rs(n);
  const bool extracted =
      klu_extract(num, sym, Lp.data(), Li.data(), Lx.data(), Up.data(), Ui.data(), Ux.data(), Fp.data(),
                  Fi.data(), Fx.data(), P.data(), Q.data(), Rs.data(), R.data(), &f.common);
  // The copy is all that is read from here on: the factors go back before
  // anything else is made, so that one factorisation is held at a time.
  f.FreeNumeric();
  if (!extracted) return {};

  std::vector<double> diag(n, 0.0);
  for (int j = 0; j < n; ++j)
    for (int p = Up[j]; p < Up[j + 1]; ++p)
      if (Ui[p] == j) diag[j] = Ux[p];
  int k = -1;
  for (int j = 0; j < n && k < 0; ++j)
    if (!(std::abs(diag[j]) > 0.0) || !std::isfinite(diag[j])) k = j;
  if (k < 0) {
    k = 0;
    for (int j = 1; j < n; ++j)
      if (std::abs(diag[j]) < std::abs(diag[k])) k = j;
  }
  int b = 0;
  while (R[b + 1] <= k) ++b;

  std::vector<double> y(n, 0.0), r(n, 0.0);
  auto backU = [&](int from, int to) {  // U y = r on positions from..to-1
    for (int j = to - 1; j >= from; --j) {
      y[j] = r[j] / diag[j];
      for (int p = Up[j]; p < Up[j + 1]; ++p)
        if (Ui[p] != j) r[Ui[p]] -= Ux[p] * y[j];
    }
  };
  auto pushF = [&](int from, int to) {  // move F(:, from..to-1) * y to the right side
    for (int j = from; j < to; ++j)
      for (int p = Fp[j]; p < Fp[j + 1]; ++p) r[Fi[p]] -= Fx[p] * y[j];
  };
  y[k] = 1.0;
  for (int p = Up[k]; p < Up[k + 1]; ++p)
    if (Ui[p] != k) r[Ui[p]] -= Ux[p];
  backU(R[b], k);
  pushF(R[b], k + 1);
  for (int a = b - 1; a >= 0; --a) {
    for (int j = R[a]; j < R[a + 1]; ++j)  // L is unit lower triangular
      for (int p = Lp[j]; p < Lp[j + 1]; ++p)
        if (Li[p] != j) r[Li[p]] -= Lx[p] * r[j];
    backU(R[a], R[a + 1]);
    pushF(R[a], R[a + 1]);
  }

  std::vector<double> x(n), ay(n, 0.0), size(n, 0.0);
  for (int j = 0; j < n; ++j) x[Q[j]] = y[j];
  for (int j = 0; j < n; ++j)
    for (int p = ap[j]; p < ap[j + 1]; ++p) {
      ay[ai[p]] += ax[p] * x[j];
      size[ai[p]] += std::abs(ax[p] * x[j]);
    }
  double worst = 0.0, typical = 0.0, big = 0.0;
  for (int i = 0; i < n; ++i) {
    worst = std::max(worst, std::abs(ay[i]));
    typical = std::max(typical, size[i]);
    big = std::max(big, std::abs(x[i]));
  }
  if (!(worst <= 1e-6 * typical)) return {Q[k]};
  std::vector<int> cols;
  for (int j = 0; j < n; ++j)
    if (std::abs(x[j]) > 1e-8 * big) cols.push_back(j);
  return cols;
}

// The square pattern's coarse parts, each list ascending.
Singularity structuralParts(int n, const std::vector<int>& ap, const std::vector<int>& ai) {
  const std::vector<int> match = MaximumMatching(n, n, ap.data(), ai.data()).rowMatch;
  std::vector<int> rows(ai.begin(), ai.begin() + ap[n]), cols;
  cols.reserve(rows.size());
  for (int j = 0; j < n; ++j) cols.insert(cols.end(), ap[j + 1] - ap[j], j);
  Singularity s = CoarseParts(n, n, rows, cols, match);
  for (auto* part : {&s.overRows, &s.overCols, &s.underRows, &s.underCols}) std::sort(part->begin(), part->end());
  auto unite = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
  };
  s.rows = unite(s.overRows, s.underRows);
  s.cols = unite(s.overCols, s.underCols);
  return s;
}

}  // namespace

struct KluSolver::Impl {
  double minRcond;
  KluFactors klu;
  int n = -1;
  std::vector<int> ap, ai;
  std::vector<double> ax;  // values of the last factorisation, kept for Diagnose
  LinearStatus analysis = LinearStatus::NotReady;
  LinearStatus status = LinearStatus::NotReady;
  std::string message = StatusText(LinearStatus::NotReady);
  double rcond = 0.0;
  // The last factorisation is complete, only its pivot ratio below the
  // limit: SolveBelowLimit may use it.
  bool belowLimit = false;
  // The columns' weights for a full factorisation's pivot ratio
  // (WeighColumns); empty for none.
  std::vector<double> weights;
  LinearCounters counters;

  explicit Impl(double r) : minRcond(r) {}

  LinearStatus Set(LinearStatus s, const std::string& detail = {}) {
    status = s;
    message = StatusText(s);
    if (!detail.empty()) message += ": " + detail;
    return s;
  }
  LinearStatus FailFromKlu(const char* what) {
    LinearStatus s = fromKlu(klu.common.status);
    if (s == LinearStatus::Ok) s = LinearStatus::BadInput;
    return Set(s, std::string(what) + " returned status " + std::to_string(klu.common.status));
  }
  // The pivot ratio with each pivot weighed by its column's weight: U's
  // diagonal of the matrix with its columns so weighed, the factors' L
  // and pivot order being the same (partial pivoting compares a column's
  // entries among themselves).  0 where a weighed pivot is 0 or not finite.
  double WeighedRcond() const {
    const auto* udiag = static_cast<const double*>(klu.numeric->Udiag);
    const int* q = klu.symbolic->Q;
    double lo = HUGE_VAL, hi = 0.0;
    for (int k = 0; k < n; ++k) {
      const double u = std::abs(udiag[k]) * weights[static_cast<std::size_t>(q[k])];
      if (!(u > 0.0) || !std::isfinite(u)) return 0.0;
      lo = std::min(lo, u);
      hi = std::max(hi, u);
    }
    return lo / hi;
  }
  // Classifies the factorisation just made: a zero pivot, then the pivot
  // ratio against minRcond, that of a full factorisation with its columns
  // weighed too where they are given.
  LinearStatus Judge(bool full) {
    belowLimit = false;
    if (klu.common.status == KLU_SINGULAR) {
      rcond = 0.0;
      return Set(LinearStatus::NumericallySingular,
                 "zero pivot in column " + std::to_string(klu.common.singular_col));
    }
    if (!klu_rcond(klu.symbolic, klu.numeric, &klu.common)) return FailFromKlu("klu_rcond");
    rcond = klu.common.rcond;
    if (!(rcond >= minRcond) && full && static_cast<int>(weights.size()) == n && n > 0)
      rcond = std::max(rcond, WeighedRcond());
    if (!(rcond >= minRcond)) {
      belowLimit = rcond > 0.0;
      return Set(LinearStatus::NumericallySingular,
                 "pivot ratio " + num(rcond) + " is below " + num(minRcond));
    }
    return Set(LinearStatus::Ok);
  }
};

KluSolver::KluSolver(double minRcond) : m(new Impl(minRcond)) {}
KluSolver::~KluSolver() = default;

LinearStatus KluSolver::Analyze(int n, const int* colStart, const int* rowIndex) {
  m->klu.FreeAll();
  m->analysis = LinearStatus::NotReady;
  m->rcond = 0.0;
  m->belowLimit = false;
  if (n < 0 || !colStart || (n > 0 && !rowIndex))
    return m->Set(LinearStatus::BadInput, "no pattern of size " + std::to_string(n));
  m->n = n;
  m->ap.assign(colStart, colStart + n + 1);
  m->ai.assign(rowIndex, rowIndex + m->ap[n]);
  ++m->counters.analyses;
  if (n > 0) {
    m->klu.symbolic = klu_analyze(n, m->ap.data(), m->ai.data(), &m->klu.common);
    if (!m->klu.symbolic) return m->FailFromKlu("klu_analyze");
    int rank = m->klu.common.structural_rank;
    if (rank >= 0 && rank < n) {
      m->analysis = LinearStatus::StructurallySingular;
      return m->Set(LinearStatus::StructurallySingular,
                    "structural rank " + std::to_string(rank) + " of " + std::to_string(n));
    }
  }
  m->analysis = LinearStatus::Ok;
  return m->Set(LinearStatus::Ok);
}

LinearStatus KluSolver::Factor(const double* values) {
  if (m->analysis != LinearStatus::Ok) {
    if (m->analysis == LinearStatus::NotReady) return m->Set(LinearStatus::NotReady);
    return m->Set(m->analysis, "no factorisation of a structurally singular pattern");
  }
  m->klu.FreeNumeric();
  m->belowLimit = false;
  m->ax.assign(values, values + m->ap[m->n]);
  ++m->counters.factorisations;
  if (m->n == 0) {
    m->rcond = 1.0;
    return m->Set(LinearStatus::Ok);
  }
  m->klu.numeric =
      klu_factor(m->ap.data(), m->ai.data(), m->ax.data(), m->klu.symbolic, &m->klu.common);
  if (!m->klu.numeric) return m->FailFromKlu("klu_factor");
  return m->Judge(true);
}

LinearStatus KluSolver::Refactor(const double* values) {
  if (!m->klu.numeric || m->status != LinearStatus::Ok) return Factor(values);
  m->ax.assign(values, values + m->ap[m->n]);
  ++m->counters.refactorisations;
  // The old pivot order can be poor for new values: anything short of a
  // clean, well-conditioned result is redone with fresh pivoting.
  if (klu_refactor(m->ap.data(), m->ai.data(), m->ax.data(), m->klu.symbolic, m->klu.numeric,
                   &m->klu.common) &&
      m->Judge(false) == LinearStatus::Ok)
    return LinearStatus::Ok;
  return Factor(values);
}

LinearStatus KluSolver::Solve(double* b) {
  if (m->status != LinearStatus::Ok) return LinearStatus::NotReady;
  if (m->n == 0) return LinearStatus::Ok;
  if (!klu_solve(m->klu.symbolic, m->klu.numeric, m->n, 1, b, &m->klu.common))
    return m->FailFromKlu("klu_solve");
  return LinearStatus::Ok;
}

LinearStatus KluSolver::SolveBelowLimit(double* b) {
  if (m->status != LinearStatus::NumericallySingular || !m->belowLimit || !m->klu.numeric)
    return LinearStatus::NotReady;
  if (!klu_solve(m->klu.symbolic, m->klu.numeric, m->n, 1, b, &m->klu.common))
    return m->FailFromKlu("klu_solve");
  return LinearStatus::Ok;
}

LinearStatus KluSolver::SolveTransposed(double* b) {
  if (m->status != LinearStatus::Ok) return LinearStatus::NotReady;
  if (m->n == 0) return LinearStatus::Ok;
  if (!klu_tsolve(m->klu.symbolic, m->klu.numeric, m->n, 1, b, &m->klu.common))
    return m->FailFromKlu("klu_tsolve");
  return LinearStatus::Ok;
}

void KluSolver::ReleaseFactors() {
  m->klu.FreeNumeric();
  m->belowLimit = false;
  if (m->analysis == LinearStatus::Ok) m->Set(LinearStatus::NotReady);
}

LinearStatus KluSolver::Status() const { return m->status; }
const std::string& KluSolver::Message() const { return m->message; }
double KluSolver::Rcond() const { return m->rcond; }
void KluSolver::WeighColumns(const double* weights) {
  if (weights == nullptr || m->n <= 0)
    m->weights.clear();
  else
    m->weights.assign(weights, weights + m->n);
}
const LinearCounters& KluSolver::Counters() const { return m->counters; }

Singularity KluSolver::Diagnose() {
  if (m->status == LinearStatus::StructurallySingular) return structuralParts(m->n, m->ap, m->ai);
  Singularity s;
  if (m->status != LinearStatus::NumericallySingular || !m->klu.numeric) return s;
  m->belowLimit = false;
  s.cols = nullColumns(m->klu, m->ap, m->ai, m->ax);
  // The dependent rows are the null columns of the transpose, which takes a
  // factorisation of its own, made once the first is given back.
  const int n = m->n;
  std::vector<int> tp(n + 1, 0), ti(m->ai.size());
  std::vector<double> tx(m->ai.size());
  for (int i : m->ai) ++tp[i + 1];
  for (int i = 0; i < n; ++i) tp[i + 1] += tp[i];
  std::vector<int> next(tp.begin(), tp.end() - 1);
  for (int j = 0; j < n; ++j)
    for (int p = m->ap[j]; p < m->ap[j + 1]; ++p) {
      int q = next[m->ai[p]]++;
      ti[q] = j;
      tx[q] = m->ax[p];
    }
  KluFactors t;
  t.symbolic = klu_analyze(n, tp.data(), ti.data(), &t.common);
  if (t.symbolic) t.numeric = klu_factor(tp.data(), ti.data(), tx.data(), t.symbolic, &t.common);
  if (t.numeric) s.rows = nullColumns(t, tp, ti, tx);
  return s;
}

std::string RefusedOptions(const NewtonOptions& options) {
  std::string refused;
  const NewtonOptions defaults;
  auto positive = [&](const char* name, double value, double fallback) {
    if (value > 0.0) return;  // NaN fails too
    char text[160];
    std::snprintf(text, sizeof text, "%sNewtonOptions::%s = %g: must be above 0 (the default is %g)",
                  refused.empty() ? "" : "; ", name, value, fallback);
    refused += text;
  };
  positive("residualTolerance", options.residualTolerance, defaults.residualTolerance);
  positive("stepTolerance", options.stepTolerance, defaults.stepTolerance);
  if (options.keepAnalysis)
    positive("correctorStepTolerance", options.correctorStepTolerance, defaults.correctorStepTolerance);
  if (options.maxIterations < 1)
    refused += std::string(refused.empty() ? "" : "; ") + "NewtonOptions::maxIterations = " +
               std::to_string(options.maxIterations) + ": must be at least 1 (the default is " +
               std::to_string(defaults.maxIterations) + ")";
  return refused;
}

NewtonReport SolveNewton(NonlinearSystem& sys, std::vector<double>& x, const NewtonOptions& options,
                         LinearSolver& linear) {
  NewtonReport rep;
  if (const std::string refused = RefusedOptions(options); !refused.empty()) {
    rep.status = SolveStatus::BadProblem;
    rep.message = std::string(StatusText(rep.status)) + ": options that no answer can meet: " + refused;
    return rep;
  }
  const LinearCounters before = linear.Counters();
  try {
    solver_detail::Newton(sys, x, options, linear, rep).Run();
  } catch (const std::bad_alloc&) {
    rep = NewtonReport{};
    rep.status = SolveStatus::BadProblem;
    rep.message = std::string(StatusText(rep.status)) + ": out of memory";
  } catch (const std::exception& e) {
    rep.status = SolveStatus::EvaluationFailed;
    rep.message = std::string(StatusText(rep.status)) + ": " + e.what();
  } catch (...) {
    rep.status = SolveStatus::EvaluationFailed;
    rep.message = std::string(StatusText(rep.status)) + ": unknown exception";
  }
  const LinearCounters& after = linear.Counters();
  rep.analyses = after.analyses - before.analyses;
  rep.factorisations = after.factorisations - before.factorisations;
  rep.refactorisations = after.refactorisations - before.refactorisations;
  return rep;
}

NewtonReport SolveNewton(NonlinearSystem& sys, std::vector<double>& x,
                         const NewtonOptions& options) {
  try {
    KluSolver klu(options.minRcond);
    return SolveNewton(sys, x, options, klu);
  } catch (...) {  // only the solver's own allocation can get here
    NewtonReport rep;
    rep.message = std::string(StatusText(rep.status)) + ": out of memory";
    return rep;
  }
}

}  // namespace zek
