#include "zek_solver.h"

#include <suitesparse/btf.h>
#include <suitesparse/klu.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <numeric>

#include "zek_matching.h"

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
std::string num(double v) {
  if (std::isnan(v)) return "nan";  // printf shows the sign bit, which means nothing here
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}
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

namespace {

// One KLU factorisation with its own workspace; frees what it holds.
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
// not mean what is assumed here, only the column of pivot k is named.
std::vector<int> nullColumns(KluFactors& f, const std::vector<int>& ap, const std::vector<int>& ai,
                             const std::vector<double>& ax) {
  klu_symbolic* sym = f.symbolic;
  klu_numeric* num = f.numeric;
  const int n = sym->n;
  const int lnz = num->lnz, unz = num->unz, nzoff = std::max(num->nzoff, 1);
  std::vector<int> Lp(n + 1), Li(lnz), Up(n + 1), Ui(unz), Fp(n + 1), Fi(nzoff), P(n), Q(n),
      R(sym->nblocks + 1);
  std::vector<double> Lx(lnz), Ux(unz), Fx(nzoff), Rs(n);
  if (!klu_extract(num, sym, Lp.data(), Li.data(), Lx.data(), Up.data(), Ui.data(), Ux.data(),
                   Fp.data(), Fi.data(), Fx.data(), P.data(), Q.data(), Rs.data(), R.data(),
                   &f.common))
    return {};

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
  // Classifies the factorisation just made: a zero pivot, then the pivot
  // ratio against minRcond.
  LinearStatus Judge() {
    belowLimit = false;
    if (klu.common.status == KLU_SINGULAR) {
      rcond = 0.0;
      return Set(LinearStatus::NumericallySingular,
                 "zero pivot in column " + std::to_string(klu.common.singular_col));
    }
    if (!klu_rcond(klu.symbolic, klu.numeric, &klu.common)) return FailFromKlu("klu_rcond");
    rcond = klu.common.rcond;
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
  return m->Judge();
}

LinearStatus KluSolver::Refactor(const double* values) {
  if (!m->klu.numeric || m->status != LinearStatus::Ok) return Factor(values);
  m->ax.assign(values, values + m->ap[m->n]);
  ++m->counters.refactorisations;
  // The old pivot order can be poor for new values: anything short of a
  // clean, well-conditioned result is redone with fresh pivoting.
  if (klu_refactor(m->ap.data(), m->ai.data(), m->ax.data(), m->klu.symbolic, m->klu.numeric,
                   &m->klu.common) &&
      m->Judge() == LinearStatus::Ok)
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

LinearStatus KluSolver::Status() const { return m->status; }
const std::string& KluSolver::Message() const { return m->message; }
double KluSolver::Rcond() const { return m->rcond; }
const LinearCounters& KluSolver::Counters() const { return m->counters; }

Singularity KluSolver::Diagnose() {
  if (m->status == LinearStatus::StructurallySingular) return structuralParts(m->n, m->ap, m->ai);
  Singularity s;
  if (m->status != LinearStatus::NumericallySingular || !m->klu.numeric) return s;
  s.cols = nullColumns(m->klu, m->ap, m->ai, m->ax);
  // The dependent rows are the null columns of the transpose, which takes a
  // factorisation of its own.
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

// ---------------------------------------------------------------------------
// Newton

namespace {

constexpr int kMaxNames = 8;    // names listed in one message before "... (n in all)"
constexpr int kMaxLargest = 5;  // largest residuals listed when not converged
constexpr double kArmijo = 1e-4;
constexpr int kMaxBlock = 64;  // the largest block solved on its own at the start
// A residual within this many units of rounding of its terms is met.
constexpr double kRounding = 1e3 * std::numeric_limits<double>::epsilon();

enum class Eval { Ok, Failed, Bad };

class Newton {
 public:
  Newton(NonlinearSystem& sys, std::vector<double>& x, const NewtonOptions& opt,
         LinearSolver& linear, NewtonReport& rep)
      : m_sys(sys), m_x(x), m_opt(opt), m_linear(linear), m_rep(rep) {}

  void Run() {
    m_start = m_x;
    if (!Setup()) return;
    std::string where = "at the starting point";
    NewtonMemory* memory = m_opt.memory;
    const bool chord = m_reused && memory != nullptr && memory->valid &&
                       static_cast<int>(memory->rowScale.size()) == m_n;
    if (!Start(where, !chord)) return;
    if (chord) {
      // Steps with the factorisation of the last solve while they converge
      // fast; then on with a fresh Jacobian from where they got to.
      m_rowScale = memory->rowScale;
      m_factored = true;
      for (;;) {
        m_rep.residualNorm = ScaledMax(m_f);
        if (Converged()) return Done();
        if (m_rep.iterations >= m_opt.maxIterations) break;
        double relStep = 0.0;
        if (!ChordStep(relStep)) break;
        where = "after iteration " + std::to_string(m_rep.iterations);
        if (relStep <= m_opt.correctorStepTolerance) {
          m_rep.residualNorm = ScaledMax(m_f);
          return Done();
        }
      }
      if (!EvaluateJacobian(m_x, where)) return;
    }
    // The next factorisation chooses its pivots afresh, unless the last
    // solve's are kept; a flipped branch asks for a fresh analysis.
    bool fresh = !m_reused;
    if (QueryStructure() && m_reused) {
      if (!Analyse(where)) return;
      fresh = true;
    }
    const std::vector<double> start = m_x;
    // A solve from defaults may take the start block by block first (as
    // equation-oriented hosts initialise); where Newton from there does
    // not converge, it starts again from the start as given.  Each
    // attempt has the whole iteration limit, the blocks' own steps
    // counting against none, and the report counts every step taken.
    int spentOnBlocks = 0;
    if (m_opt.blocksFirst && m_rescue && !chord) {
      const std::string after = "after the start was solved block by block";
      const bool solved = ByBlocks();
      spentOnBlocks = m_rep.iterations;
      m_rep.iterations = 0;
      if (solved && Evaluate(m_x, m_f, after) && EvaluateJacobian(m_x, after)) {
        Iterate(after, true);
        if (m_rep.ok()) {
          m_rep.iterations += spentOnBlocks;
          return;
        }
      }
      spentOnBlocks += m_rep.iterations;
      m_rep.iterations = 0;
      m_x = start;
      if (!Start(where, true)) return;
      fresh = true;
    }
    Iterate(where, fresh);
    m_rep.iterations += spentOnBlocks;
    // (Not past the iteration limit: that bounds the work asked for.)
    if (!m_rescue || m_opt.blocksFirst || KindOf(m_rep.status) != StatusKind::Recoverable ||
        m_rep.iterations >= m_opt.maxIterations)
      return;
    // Once more, from the start solved block by block in the order the
    // equations determine their unknowns: a chain of explicit equations
    // whose values span many decades is solved link by link, where the
    // whole step meets the far end's nonlinearity at once.
    const NewtonReport failed = m_rep;
    std::vector<double> failedAt = m_x;
    m_x = start;
    where = "after the start was solved block by block";
    // The blocks' own steps leave Newton the iterations the first attempt
    // left it: counted against the limit, a start solved block by block to
    // within a hair of the answer had no step left to finish.
    const bool solved = ByBlocks();
    m_rep.iterations = failed.iterations;
    if (solved && Evaluate(m_x, m_f, where) && EvaluateJacobian(m_x, where)) {
      Iterate(where, true);
      if (m_rep.ok()) return;
    }
    m_rep.firstAttempt = std::move(failedAt);
    m_rep.status = failed.status;
    m_rep.message = failed.message + "; solving the start block by block did not help either";
    m_rep.equations = failed.equations;
    m_rep.unknowns = failed.unknowns;
  }

  // Newton's iteration from m_x, whose residuals and Jacobian are at hand.
  void Iterate(std::string where, bool fresh) {
    NewtonMemory* memory = m_opt.memory;
    for (;;) {
      ScaleJacobian();
      m_rep.residualNorm = ScaledMax(m_f);
      // Exactly solved: the step is 0, unless an unknown goes unread (see
      // below).  A corrector judges before the factorisation, on the
      // residuals alone.
      if (m_rep.residualNorm == 0.0 && m_regularised == 0 && Unread().empty()) return Done();
      if (m_opt.keepAnalysis && m_rep.residualNorm <= m_opt.residualTolerance) return Done();
      LinearStatus ls =
          fresh ? m_linear.Factor(m_scaled.data()) : m_linear.Refactor(m_scaled.data());
      fresh = false;
      if (memory != nullptr) {
        memory->valid = ls == LinearStatus::Ok;
        memory->rowScale = m_rowScale;
      }
      m_factored = ls == LinearStatus::Ok;
      if (!m_factored && ls != LinearStatus::StructurallySingular &&
          ls != LinearStatus::NumericallySingular)
        return LinearFailure(ls, where);
      // A point that solves the equations but whose Jacobian is singular is
      // taken as it is (no step is defined there), unless regularised steps
      // led to it (then it is one answer of many) or an unknown has no
      // entry at these values (a variable that only a branch not in force
      // reads: the point says nothing of it).  Either is the failure,
      // reported alike wherever it is met.
      if (!m_factored && m_rep.residualNorm <= m_opt.residualTolerance) {
        if (m_regularised == 0 && Unread().empty()) return Done();
        return LinearFailure(ls, where);
      }
      if (m_factored && !m_opt.keepAnalysis && ConvergedWithFactorsAtHand()) return Accept(where, true);
      if (m_rep.iterations >= m_opt.maxIterations)
        return NotConverged("no convergence in " + Iterations(m_rep.iterations) +
                            " (the limit, NewtonOptions::maxIterations, may be raised)");
      if (!Step(where)) return;
      ++m_rep.iterations;
      where = "after iteration " + std::to_string(m_rep.iterations);
      const double relStep = RelativeStep();
      m_x.swap(m_xt);
      m_f.swap(m_ft);
      m_rep.residualNorm = ScaledMax(m_f);
      // Judged with the factorisation of the previous point, which saves a
      // Jacobian at the answer.
      if (m_factored && Converged()) return Accept(where, false);
      if (m_opt.keepAnalysis && m_fullStep && relStep <= m_opt.correctorStepTolerance) return Done();
      if (!EvaluateJacobian(m_x, where)) return;
      if (QueryStructure()) {
        if (!Analyse(where)) return;
        fresh = true;
      }
    }
  }

 private:
  // --- messages ------------------------------------------------------------

  // Sets the outcome; false, for the callers that stop on it.
  bool Fail(SolveStatus s, const std::string& detail) {
    m_rep.status = s;
    m_rep.message = StatusText(s);
    if (!detail.empty()) m_rep.message += ": " + detail;
    // What the start could not be evaluated for is often the real cause.
    if (s != SolveStatus::Converged && !m_startFailure.empty())
      m_rep.message += "; the start was moved (" + Names(m_perturbed, false) + ") because " +
                       m_startFailure;
    return false;
  }

  static std::string Iterations(int k) {
    return std::to_string(k) + (k == 1 ? " iteration" : " iterations");
  }
  std::string Eq(int i) const {
    try {
      return m_sys.EquationName(i);
    } catch (...) {
      return m_sys.NonlinearSystem::EquationName(i);
    }
  }
  std::string Unk(int j) const {
    try {
      return m_sys.UnknownName(j);
    } catch (...) {
      return m_sys.NonlinearSystem::UnknownName(j);
    }
  }
  std::string Names(const std::vector<int>& idx, bool equations) const {
    if (idx.empty()) return "(none)";
    std::string s;
    int shown = std::min<int>(kMaxNames, static_cast<int>(idx.size()));
    for (int k = 0; k < shown; ++k) {
      if (k) s += ", ";
      s += equations ? Eq(idx[k]) : Unk(idx[k]);
    }
    if (shown < static_cast<int>(idx.size()))
      s += ", ... (" + std::to_string(idx.size()) + " in all)";
    return s;
  }

  // --- set-up --------------------------------------------------------------

  bool Setup() {
    m_n = m_sys.Size();
    if (m_n < 0) return Fail(SolveStatus::BadProblem, "size " + std::to_string(m_n));
    if (static_cast<int>(m_x.size()) != m_n) {
      return Fail(SolveStatus::BadProblem, std::to_string(m_x.size()) + " start values for " +
                                               std::to_string(m_n) + " unknowns");
    }
    if (m_n == 0) {
      m_rep.residualNorm = 0.0;
      Fail(SolveStatus::Converged, "no unknowns");
      return false;  // nothing to iterate on
    }
    try {
      m_sys.Pattern(m_rows, m_cols);
    } catch (const std::exception& e) {
      return Fail(SolveStatus::BadProblem, std::string("Pattern threw: ") + e.what());
    }
    std::string error = m_csc.Build(m_n, m_rows, m_cols);
    if (!error.empty()) return Fail(SolveStatus::BadProblem, "Jacobian " + error);

    m_scale.resize(m_n);
    m_lo.resize(m_n);
    m_hi.resize(m_n);
    for (int j = 0; j < m_n; ++j) {
      m_scale[j] = m_sys.Scale(j);
      m_lo[j] = m_sys.Lower(j);
      m_hi[j] = m_sys.Upper(j);
      if (!(m_scale[j] > 0.0) || !std::isfinite(m_scale[j]))
        return Fail(SolveStatus::BadProblem, "the scale of " + Unk(j) + " is " + num(m_scale[j]) +
                                                 ", not a positive number");
      if (!(m_lo[j] <= m_hi[j]))
        return Fail(SolveStatus::BadProblem, "the bounds of " + Unk(j) + " are [" + num(m_lo[j]) +
                                                 ", " + num(m_hi[j]) + "]");
      if (!std::isfinite(m_x[j]))
        return Fail(SolveStatus::BadProblem, "the start value of " + Unk(j) + " is " + num(m_x[j]));
      m_x[j] = std::clamp(m_x[j], m_lo[j], m_hi[j]);
    }

    // Empty rows and columns are named here; the linear layer would only
    // see a structural rank deficit.
    std::vector<int> rowCount(m_n, 0), emptyRows, emptyCols;
    for (int i : m_csc.rowIndex) ++rowCount[i];
    for (int k = 0; k < m_n; ++k) {
      if (rowCount[k] == 0) emptyRows.push_back(k);
      if (m_csc.colStart[k] == m_csc.colStart[k + 1]) emptyCols.push_back(k);
    }
    if (!emptyRows.empty() || !emptyCols.empty()) {
      std::string detail;
      if (!emptyCols.empty()) detail = "unknowns in no equation: " + Names(emptyCols, false);
      if (!emptyRows.empty())
        detail += (detail.empty() ? "" : "; ") + std::string("equations with no unknowns: ") +
                  Names(emptyRows, true);
      m_rep.equations = emptyRows;
      m_rep.unknowns = emptyCols;
      return Fail(SolveStatus::Singular, detail);
    }
    m_reused = m_opt.keepAnalysis && m_linear.Counters().analyses > 0;
    if (!m_reused && !Analyse("in the pattern")) return false;

    m_f.resize(m_n);
    m_ft.resize(m_n);
    m_xt.resize(m_n);
    m_dx.resize(m_n);
    m_push.assign(m_n, 0.0);
    m_rowScale.assign(m_n, 1.0);
    m_jt.resize(m_rows.size());
    m_jv.resize(m_csc.Entries());
    m_scaled.resize(m_csc.Entries());
    return true;
  }

  // --- evaluation ----------------------------------------------------------

  // Residuals at `at` into `out`; the buffer is poisoned first so that an
  // equation the system forgets to write shows up as not finite.
  Eval Residuals(const std::vector<double>& at, std::vector<double>& out, std::string& detail,
                 std::vector<int>& bad) {
    std::fill(out.begin(), out.end(), std::numeric_limits<double>::quiet_NaN());
    ++m_rep.residualCalls;
    bad.clear();
    try {
      if (!m_sys.Residuals(at.data(), out.data())) {
        detail = "the residuals could not be evaluated";
        return Eval::Failed;
      }
    } catch (const std::exception& e) {
      detail = std::string("Residuals threw: ") + e.what();
      return Eval::Failed;
    } catch (...) {
      detail = "Residuals threw";
      return Eval::Failed;
    }
    for (int i = 0; i < m_n; ++i)
      if (!(std::abs(out[i]) <= m_opt.hugeResidual)) bad.push_back(i);
    if (bad.empty()) return Eval::Ok;
    detail.clear();
    for (int k = 0; k < std::min<int>(kMaxNames, static_cast<int>(bad.size())); ++k)
      detail += (k ? ", " : "") + Eq(bad[k]) + " = " + num(out[bad[k]]);
    if (static_cast<int>(bad.size()) > kMaxNames)
      detail += ", ... (" + std::to_string(bad.size()) + " in all)";
    detail = "residuals not finite or above " + num(m_opt.hugeResidual) + ": " + detail;
    return Eval::Bad;
  }

  bool Evaluate(const std::vector<double>& at, std::vector<double>& out, const std::string& where) {
    std::string detail;
    std::vector<int> bad;
    Eval e = Residuals(at, out, detail, bad);
    if (e == Eval::Ok) return true;
    m_rep.equations = bad;
    return Fail(e == Eval::Failed ? SolveStatus::EvaluationFailed : SolveStatus::NonFinite,
                where + ", " + detail);
  }

  // The residuals at the start (and the Jacobian, `withJacobian`).  Where
  // they are not finite (a 0/0 of members that start at 0), the unknowns of
  // the equations and entries concerned are moved a little into their
  // bounds and the start tried again, a few times with growing moves; the
  // first failure is reported, with what was tried, when none helps.
  bool Start(const std::string& where, bool withJacobian) {
    const std::vector<double> x0 = m_x;
    NewtonReport first;
    for (int attempt = 0;; ++attempt) {
      if (Evaluate(m_x, m_f, where) && (!withJacobian || EvaluateJacobian(m_x, where))) {
        if (attempt > 0) m_rep.equations.clear(), m_rep.unknowns.clear();
        return true;
      }
      if (attempt == 0) first = m_rep;
      std::vector<int> moved;
      if (m_rescue && m_rep.status == SolveStatus::NonFinite && attempt < m_opt.maxPerturbations)
        moved = Perturb(x0, attempt);
      if (moved.empty()) {
        m_x = x0;
        m_rep.status = first.status;
        m_rep.message = first.message;
        m_rep.equations = first.equations;
        m_rep.unknowns = first.unknowns;
        if (attempt > 0)
          m_rep.message += "; moving " + Names(m_perturbed, false) +
                           " within their bounds did not help";
        return false;
      }
      m_perturbed = moved;
      m_startFailure = first.message;
    }
  }

  // Moves the unknowns that take part in the failure just reported away from
  // their start x0 by 1e-4, 1e-3, ... of their size (or scale), inwards
  // where a bound is near; the ones moved.
  std::vector<int> Perturb(const std::vector<double>& x0, int attempt) {
    std::vector<char> involved(m_n, 0);
    for (int j : m_rep.unknowns) involved[j] = 1;
    std::vector<char> row(m_n, 0);
    for (int i : m_rep.equations) row[i] = 1;
    for (size_t t = 0; t < m_rows.size(); ++t)
      if (row[m_rows[t]]) involved[m_cols[t]] = 1;
    const double fraction = 1e-4 * std::pow(10.0, attempt);
    std::vector<int> moved;
    m_x = x0;
    for (int j = 0; j < m_n; ++j) {
      if (!involved[j]) continue;
      const double h = fraction * std::max(std::abs(x0[j]), m_scale[j]);
      const double up = x0[j] + h, down = x0[j] - h;
      if (up <= m_hi[j]) m_x[j] = up;
      else if (down >= m_lo[j]) m_x[j] = down;
      else continue;
      moved.push_back(j);
    }
    return moved;
  }

  bool EvaluateJacobian(const std::vector<double>& at, const std::string& where) {
    std::fill(m_jt.begin(), m_jt.end(), std::numeric_limits<double>::quiet_NaN());
    ++m_rep.jacobianCalls;
    std::string failure;
    try {
      if (!m_sys.Jacobian(at.data(), m_jt.data())) failure = "the Jacobian could not be evaluated";
    } catch (const std::exception& e) {
      failure = std::string("Jacobian threw: ") + e.what();
    } catch (...) {
      failure = "Jacobian threw";
    }
    if (!failure.empty()) return Fail(SolveStatus::EvaluationFailed, where + ", " + failure);
    std::string detail;
    int count = 0;
    for (size_t t = 0; t < m_jt.size(); ++t) {
      if (std::isfinite(m_jt[t])) continue;
      if (count < kMaxNames) {
        detail += (count ? ", " : "") + std::string("d ") + Eq(m_rows[t]) + " / d " +
                  Unk(m_cols[t]) + " = " + num(m_jt[t]);
        m_rep.equations.push_back(m_rows[t]);
        m_rep.unknowns.push_back(m_cols[t]);
      }
      ++count;
    }
    if (count == 0) {
      m_csc.Scatter(m_jt.data(), m_jv.data());
      return true;
    }
    if (count > kMaxNames) detail += ", ... (" + std::to_string(count) + " in all)";
    return Fail(SolveStatus::NonFinite, where + ", Jacobian entries not finite: " + detail);
  }

  bool QueryStructure() {
    try {
      return m_sys.StructureChanged();
    } catch (...) {
      return true;  // unsure: a fresh analysis is always safe
    }
  }

  // --- scaling -------------------------------------------------------------

  // The matrix handed to the linear solver is R^-1 J S: columns in units of
  // each unknown's scale, each row divided by its largest entry, so that
  // values from 1e-12 to 1e12 meet the pivoting on equal terms and a scaled
  // residual reads as a change in scaled unknowns.
  void ScaleJacobian() {
    std::fill(m_rowScale.begin(), m_rowScale.end(), 0.0);
    for (int j = 0; j < m_n; ++j)
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p) {
        double v = std::abs(m_jv[p] * m_scale[j]);
        double& r = m_rowScale[m_csc.rowIndex[p]];
        r = std::max(r, v);
      }
    for (double& r : m_rowScale)
      if (!(r > 0.0) || !std::isfinite(r)) r = 1.0;
    for (int j = 0; j < m_n; ++j)
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p)
        m_scaled[p] = m_jv[p] * m_scale[j] / m_rowScale[m_csc.rowIndex[p]];
  }

  double ScaledMax(const std::vector<double>& f) const {
    double m = 0.0;
    for (int i = 0; i < m_n; ++i) m = std::max(m, std::abs(f[i] / m_rowScale[i]));
    return m;
  }
  double Scaled2(const std::vector<double>& f) const {
    double s = 0.0;
    for (int i = 0; i < m_n; ++i) s += (f[i] / m_rowScale[i]) * (f[i] / m_rowScale[i]);
    return std::sqrt(s);
  }

  // --- the step ------------------------------------------------------------

  // The step m_dx from the factorisation at hand, in the unknowns' units;
  // `notFinite` is the first unknown whose step is not finite (-1: none).
  // `belowLimit`: from factors judged singular for their pivot ratio alone
  // (NotReady where the last factorisation has a zero pivot).
  LinearStatus Direction(int& notFinite, bool belowLimit = false) {
    for (int i = 0; i < m_n; ++i) m_dx[i] = -m_f[i] / m_rowScale[i];
    LinearStatus ls = belowLimit ? m_linear.SolveBelowLimit(m_dx.data()) : m_linear.Solve(m_dx.data());
    if (ls != LinearStatus::Ok) return ls;
    for (int j = 0; j < m_n; ++j) {
      m_dx[j] *= m_scale[j];
      if (!std::isfinite(m_dx[j])) {
        notFinite = j;
        break;
      }
    }
    return ls;
  }

  // A full step with the factorisation at hand, kept only when it cuts the
  // scaled residual to `slowRatio` of what it was; false otherwise, with
  // nothing changed, and never a failure of the solve.
  bool ChordStep(double& relStep) {
    int notFinite = -1;
    if (Direction(notFinite) != LinearStatus::Ok || notFinite >= 0) return false;
    Trial(1.0, Path::Projected, false);
    std::string detail;
    std::vector<int> bad;
    if (Residuals(m_xt, m_ft, detail, bad) != Eval::Ok) return false;
    if (!(ScaledMax(m_ft) <= m_opt.slowRatio * ScaledMax(m_f))) return false;
    relStep = RelativeStep();
    ++m_rep.iterations;
    m_x.swap(m_xt);
    m_f.swap(m_ft);
    return true;
  }

  // One step from m_x into m_xt/m_ft: Newton's with the factorisation made
  // at m_x, searched within the bounds; where Newton's direction does not
  // exist (a zero pivot, a direction that is not finite) or finds no
  // better point, a regularised one.  False after reporting why no step
  // could be taken.
  //
  // Factors with every pivot non-zero still give Newton's direction where
  // only their pivot ratio is below the limit, yet along their near-null
  // space it may be noise: it is taken only as Newton's whole step (see
  // WholeStep), which is what an exact direction past a small but genuine
  // pivot gives; short of that the singularity stays reported and the
  // regularised step follows.  A corrector takes no such step: its
  // integrator answers the singularity by cutting its step.
  bool Step(const std::string& where) {
    if (m_factored) {
      int notFinite = -1;
      LinearStatus ls = Direction(notFinite);
      if (ls != LinearStatus::Ok) {
        LinearFailure(ls, where);
      } else if (notFinite >= 0) {
        m_rep.unknowns = {notFinite};
        Fail(SolveStatus::Singular, where + ", the Newton step for " + Unk(notFinite) +
                                        " is not finite (pivot ratio " +
                                        num(m_linear.Rcond()) + ")");
      } else {
        HoldAtBounds();
        if (Search("along the Newton direction")) return true;
      }
    } else {
      LinearFailure(m_linear.Status(), where);
      int notFinite = -1;
      if (m_rescue && Direction(notFinite, true) == LinearStatus::Ok && notFinite < 0 && WholeStep())
        return true;
    }
    // The failure stays reported unless a regularised step helps.
    return RegularisedStep();
  }

  // Newton's whole step m_dx into m_xt/m_ft, where it stays within the
  // bounds (no unknown held on one, none cut short) and its full length
  // meets the sufficient decrease: no trial along a direction that is not
  // trusted halves it, the regularised step doing better there (searched
  // as Newton's own, halved or cut at bounds, such directions led solves
  // astray).  False, with nothing changed or reported, otherwise.
  bool WholeStep() {
    for (int j = 0; j < m_n; ++j) {
      m_xt[j] = m_x[j] + m_dx[j];
      if (PushedOutward(j) || !(m_lo[j] <= m_xt[j] && m_xt[j] <= m_hi[j])) return false;
    }
    std::string detail;
    std::vector<int> bad;
    if (Residuals(m_xt, m_ft, detail, bad) != Eval::Ok) return false;
    if (!(Scaled2(m_ft) <= (1.0 - kArmijo) * Scaled2(m_f))) return false;
    m_held.clear();
    m_fullStep = true;
    return true;
  }

  // Unknowns at a bound that the step pushes outward are held there.  The
  // rest of the step is first shortened as a whole so that no other unknown
  // crosses its bound, the first one reached landing exactly on it: the
  // direction stays Newton's.  When that finds no better point (one unknown
  // near its bound can cut the step to nothing) the step is projected onto
  // the bounds instead, component by component, so that the others go on.
  void HoldAtBounds() {
    m_held.clear();
    m_alpha = 1.0;
    m_limiting = -1;
    for (int j = 0; j < m_n; ++j) {
      if (PushedOutward(j)) {
        m_push[j] = std::abs(m_dx[j]) / std::max(m_scale[j], std::abs(m_x[j]));
        m_x[j] = m_dx[j] < 0.0 ? m_lo[j] : m_hi[j];
        m_dx[j] = 0.0;
        m_held.push_back(j);
      }
    }
    for (int j = 0; j < m_n; ++j) {
      double room = m_dx[j] < 0.0 ? m_lo[j] - m_x[j] : m_dx[j] > 0.0 ? m_hi[j] - m_x[j] : HUGE_VAL;
      double a = room / m_dx[j];
      if (m_dx[j] != 0.0 && a < m_alpha) {
        m_alpha = a;
        m_limiting = j;
      }
    }
  }

  // Whether the step pushes unknown j out through a bound it sits on.
  // Within a hair of a bound counts as on it, or a step of 1e-20 would pass
  // for progress.
  bool PushedOutward(int j) const {
    const double near = 1e-12 * std::max(m_scale[j], std::abs(m_x[j]));
    return (m_dx[j] < 0.0 && m_x[j] - m_lo[j] <= near) ||
           (m_dx[j] > 0.0 && m_hi[j] - m_x[j] <= near);
  }

  enum class Path { Shortened, Projected };

  // The trial point at the step's fraction `lambda` along `path`.
  void Trial(double lambda, Path path, bool exact) {
    for (int j = 0; j < m_n; ++j) m_xt[j] = std::clamp(m_x[j] + lambda * m_dx[j], m_lo[j], m_hi[j]);
    if (path == Path::Shortened && exact && m_limiting >= 0)
      m_xt[m_limiting] = m_dx[m_limiting] < 0 ? m_lo[m_limiting] : m_hi[m_limiting];
  }

  // The searches along the direction m_dx: shortened as a whole, then, when
  // a bound shortened it and that found nothing, projected.  The failure
  // of the first stays reported when the second fails too.
  bool Search(const char* along) {
    if (LineSearch(along, Path::Shortened)) return true;
    if (m_alpha >= 1.0 || !m_rescue) return false;
    const NewtonReport failed = m_rep;
    if (LineSearch(along, Path::Projected)) return true;
    m_rep = failed;
    return false;
  }

  // Backtracking from the longest step the path allows, halving, until the
  // scaled residual norm falls enough; failing that the best trial that
  // lowers it at all.  Trials the system cannot evaluate count as too long.
  bool LineSearch(const char* along, Path path) {
    const double phi0 = Scaled2(m_f);
    const double longest = path == Path::Shortened ? m_alpha : 1.0;
    double lambda = longest;
    double bestPhi = phi0;
    double bestLambda = -1.0;
    std::vector<double> bestX, bestF;
    Eval lastFailure = Eval::Ok;
    std::string failDetail;
    std::vector<int> failBad;
    bool anyEvaluated = false;
    for (int h = 0; h <= std::max(0, m_opt.maxHalvings); ++h, lambda *= 0.5) {
      Trial(lambda, path, h == 0 && longest < 1.0);
      std::string detail;
      std::vector<int> bad;
      Eval e = Residuals(m_xt, m_ft, detail, bad);
      if (e != Eval::Ok) {
        lastFailure = e;
        failDetail = detail;
        failBad = bad;
        continue;
      }
      anyEvaluated = true;
      double phi = Scaled2(m_ft);
      if (phi <= (1.0 - kArmijo * lambda) * phi0) {
        m_fullStep = lambda == 1.0 && m_held.empty();
        return true;
      }
      if (phi < bestPhi) {
        bestPhi = phi;
        bestLambda = lambda;
        bestX = m_xt;
        bestF = m_ft;
      }
    }
    if (bestLambda > 0.0) {
      m_xt = bestX;
      m_ft = bestF;
      m_fullStep = false;
      return true;
    }
    std::string tried =
        std::string(along) + " " +
        (m_rep.iterations ? "of iteration " + std::to_string(m_rep.iterations + 1)
                          : std::string("from the starting point")) +
        (path == Path::Projected ? ", projected onto the bounds" : "") + " (step fractions " +
        num(longest) + " down to " + num(lambda * 2) + ")";
    if (anyEvaluated) {
      NotConverged("no step " + tried + " reduces the residuals");
    } else {
      m_rep.equations = failBad;
      Fail(lastFailure == Eval::Failed ? SolveStatus::EvaluationFailed : SolveStatus::NonFinite,
           "at every step " + tried + ", " + failDetail);
    }
    return false;
  }

  double RelativeStep() const {
    double m = 0.0;
    for (int j = 0; j < m_n; ++j)
      m = std::max(m, std::abs(m_xt[j] - m_x[j]) / std::max(std::abs(m_x[j]), m_scale[j]));
    return m;
  }

  // --- block by block -----------------------------------------------------------

  // The start solved block by block: the pattern in block triangular form,
  // each diagonal block solved for its own unknowns by damped Newton steps
  // within the bounds, the blocks it depends on solved before it.  False
  // when a block is too large for this, singular, or not solved.
  //
  // A block's solve evaluates the system's parts alone (PartResiduals,
  // PartJacobian): its own rows for its step, and at each trial every row
  // that reads its unknowns, since a trial at which one of them cannot be
  // evaluated is one too long.  The other rows keep the values the start's
  // whole evaluation found acceptable, as nothing they read moves; so
  // each block costs its own size, and the start costs the system's, not
  // its square.  Its vectors are of the block's size.
  bool ByBlocks() {
    const int n = m_n;
    std::vector<int> P(n), Q(n), R(n + 1), work(5 * n);
    double done = 0.0;
    int matched = 0;
    const int blocks = btf_order(n, m_csc.colStart.data(), m_csc.rowIndex.data(), 0.0, &done,
                                 P.data(), Q.data(), R.data(), &matched, work.data());
    if (matched < n) return false;
    // Each row's triplets, in their order (the order the whole Jacobian's
    // are summed in), and the block's own numbering of its unknowns.
    m_rowTripletStart.assign(n + 1, 0);
    for (int i : m_rows) ++m_rowTripletStart[i + 1];
    std::partial_sum(m_rowTripletStart.begin(), m_rowTripletStart.end(), m_rowTripletStart.begin());
    m_rowTriplets.resize(m_rows.size());
    {
      std::vector<int> next(m_rowTripletStart.begin(), m_rowTripletStart.end() - 1);
      for (size_t t = 0; t < m_rows.size(); ++t) m_rowTriplets[next[m_rows[t]]++] = static_cast<int>(t);
    }
    m_blockColumn.assign(n, -1);
    m_rowReached.assign(n, 0);
    // A(P, Q) is upper block triangular: the last block depends on no other.
    for (int b = blocks - 1; b >= 0; --b) {
      std::vector<int> rows, cols;
      for (int k = R[b]; k < R[b + 1]; ++k) {
        rows.push_back(P[k]);
        cols.push_back(BTF_UNFLIP(Q[k]));
      }
      if (!SolveBlock(rows, cols, b == blocks - 1)) return false;
    }
    return true;
  }

  // The residuals of `which` into `out` (of the system's size), those rows
  // poisoned first; as Residuals, over those rows alone.
  Eval PartResiduals(const std::vector<int>& which, std::vector<double>& out) {
    for (int i : which) out[i] = std::numeric_limits<double>::quiet_NaN();
    ++m_rep.residualCalls;
    try {
      if (!m_sys.PartResiduals(which.data(), static_cast<int>(which.size()), out.data())) return Eval::Failed;
    } catch (...) {
      return Eval::Failed;
    }
    for (int i : which)
      if (!(std::abs(out[i]) <= m_opt.hugeResidual)) return Eval::Bad;
    return Eval::Ok;
  }

  // The first block's solve begins with the whole system, once: a row
  // anywhere that cannot be evaluated at the start stops the blocks.
  bool SolveBlock(const std::vector<int>& rows, const std::vector<int>& cols, bool first) {
    const int m = static_cast<int>(rows.size());
    if (m > kMaxBlock) return false;
    if (first) {
      std::string detail;
      std::vector<int> bad;
      try {
        m_sys.HoldPoint(m_x.data());
      } catch (...) {
        return false;
      }
      if (Residuals(m_x, m_f, detail, bad) != Eval::Ok) return false;
    }
    for (int l = 0; l < m; ++l) m_blockColumn[cols[l]] = l;
    // Every row a move of the block's unknowns reaches.
    std::vector<int> reached;
    for (int j : cols)
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p)
        if (const int i = m_csc.rowIndex[p]; !m_rowReached[i]) {
          m_rowReached[i] = 1;
          reached.push_back(i);
        }
    for (int i : reached) m_rowReached[i] = 0;
    const bool solved = SolveBlockSteps(rows, cols, reached, first);
    for (int j : cols) m_blockColumn[j] = -1;
    return solved;
  }

  // `atHand`: m_f holds the block's residuals at m_x.
  bool SolveBlockSteps(const std::vector<int>& rows, const std::vector<int>& cols,
                       const std::vector<int>& reached, bool atHand) {
    const int m = static_cast<int>(rows.size());
    auto norm = [&](const std::vector<double>& f, const std::vector<double>& rs) {
      double s = 0.0;
      for (int k = 0; k < m; ++k) s += (f[rows[k]] / rs[k]) * (f[rows[k]] / rs[k]);
      return std::sqrt(s);
    };
    std::vector<double> x(m), xt(m);
    for (int l = 0; l < m; ++l) x[l] = m_x[cols[l]];
    for (int it = 0; it < m_opt.maxIterations; ++it) {
      m_sys.MoveUnknowns(cols.data(), x.data(), m);
      if (!atHand && PartResiduals(rows, m_f) != Eval::Ok) return false;
      atHand = false;
      // The block's Jacobian, dense, its columns in units of their scales.
      for (int i : rows)
        for (int q = m_rowTripletStart[i]; q < m_rowTripletStart[i + 1]; ++q) m_jt[m_rowTriplets[q]] = 0.0;
      ++m_rep.jacobianCalls;
      if (!m_sys.PartJacobian(rows.data(), m, m_jt.data())) return false;
      std::vector<double> a(static_cast<size_t>(m) * m, 0.0), rs(m, 0.0), d(m);
      for (int k = 0; k < m; ++k) {
        const int i = rows[k];
        for (int q = m_rowTripletStart[i]; q < m_rowTripletStart[i + 1]; ++q) {
          const int t = m_rowTriplets[q];
          if (const int l = m_blockColumn[m_cols[t]]; l >= 0) a[k * m + l] += m_jt[t];
        }
        for (int l = 0; l < m; ++l) {
          a[k * m + l] *= m_scale[cols[l]];
          rs[k] = std::max(rs[k], std::abs(a[k * m + l]));
        }
      }
      for (int k = 0; k < m; ++k) {
        if (!(rs[k] > 0.0) || !std::isfinite(rs[k])) return false;
        for (int l = 0; l < m; ++l) a[k * m + l] /= rs[k];
        d[k] = -m_f[rows[k]] / rs[k];
      }
      double phi0 = norm(m_f, rs);
      if (phi0 / std::sqrt(static_cast<double>(m)) <= m_opt.residualTolerance) return true;
      if (!DenseSolve(a, d, m)) return false;
      bool moved = false;
      for (double lambda = 1.0; lambda >= 1.0 / 1024 && !moved; lambda *= 0.5) {
        for (int l = 0; l < m; ++l)
          xt[l] = std::clamp(x[l] + lambda * d[l] * m_scale[cols[l]], m_lo[cols[l]], m_hi[cols[l]]);
        m_sys.MoveUnknowns(cols.data(), xt.data(), m);
        if (PartResiduals(reached, m_ft) != Eval::Ok) continue;
        if (norm(m_ft, rs) <= (1.0 - kArmijo * lambda) * phi0) moved = true;
      }
      if (!moved) return false;
      ++m_rep.iterations;
      x.swap(xt);
      for (int l = 0; l < m; ++l) m_x[cols[l]] = x[l];
    }
    return false;
  }

  // Solves the dense m x m system a y = d in place (d becomes y) by
  // Gaussian elimination with partial pivoting; false when singular.
  static bool DenseSolve(std::vector<double>& a, std::vector<double>& d, int m) {
    for (int c = 0; c < m; ++c) {
      int pivot = c;
      for (int r = c + 1; r < m; ++r)
        if (std::abs(a[r * m + c]) > std::abs(a[pivot * m + c])) pivot = r;
      if (!(std::abs(a[pivot * m + c]) > 1e-14)) return false;
      if (pivot != c) {
        for (int l = 0; l < m; ++l) std::swap(a[c * m + l], a[pivot * m + l]);
        std::swap(d[c], d[pivot]);
      }
      for (int r = c + 1; r < m; ++r) {
        const double f = a[r * m + c] / a[c * m + c];
        for (int l = c; l < m; ++l) a[r * m + l] -= f * a[c * m + l];
        d[r] -= f * d[c];
      }
    }
    for (int c = m - 1; c >= 0; --c) {
      for (int l = c + 1; l < m; ++l) d[c] -= a[c * m + l] * d[l];
      d[c] /= a[c * m + c];
    }
    return true;
  }

  // --- the regularised step ----------------------------------------------------

  // Levenberg-Marquardt in the scaled unknowns u (dx = S u): the u that
  // minimises |A u + g|^2 + mu |u|^2, with A the scaled Jacobian and g the
  // scaled residuals.  It exists for every mu > 0 however singular A is,
  // and moves only where the equations ask.  It is found from the square
  // system of twice the size
  //     [ -I   A  ] [r]   [-g]
  //     [ A^T  mu ] [u] = [ 0]      (r = A u + g),
  // which keeps the sparsity of A and goes through the same sparse LU.
  // Damping from light to heavy, the first step that lowers the residuals
  // is taken; a solve takes at most `maxRegularisedSteps` of them.  False,
  // with the failure reported before left as it is, when none helps.
  bool RegularisedStep() {
    if (!m_rescue || m_regularised >= m_opt.maxRegularisedSteps) return false;
    const SolveStatus status = m_rep.status;
    const std::string message = m_rep.message;
    const std::vector<int> equations = m_rep.equations, unknowns = m_rep.unknowns;
    if (!m_lm && !PrepareRegularised()) return false;
    ++m_regularised;
    std::vector<double> values(m_lmTriplets), rhs(2 * m_n);
    for (double mu : {1e-6, 1e-4, 1e-2, 1.0, 1e2}) {
      size_t t = 0;
      for (int p = 0; p < m_csc.Entries(); ++p) {
        values[t++] = m_scaled[p];
        values[t++] = m_scaled[p];
      }
      for (int i = 0; i < m_n; ++i) {
        values[t++] = -1.0;
        values[t++] = mu;
      }
      m_lmCsc.Scatter(values.data(), m_lmValues.data());
      if (m_lm->Factor(m_lmValues.data()) != LinearStatus::Ok) continue;
      for (int i = 0; i < m_n; ++i) {
        rhs[i] = -m_f[i] / m_rowScale[i];
        rhs[m_n + i] = 0.0;
      }
      if (m_lm->Solve(rhs.data()) != LinearStatus::Ok) continue;
      bool finite = true;
      for (int j = 0; j < m_n; ++j) {
        m_dx[j] = rhs[m_n + j] * m_scale[j];
        finite = finite && std::isfinite(m_dx[j]);
      }
      if (!finite) continue;
      HoldAtBounds();
      if (Search("along a regularised direction")) {
        m_fullStep = false;
        return true;
      }
    }
    m_rep.status = status;
    m_rep.message = message + "; no regularised step reduces the residuals either";
    m_rep.equations = equations;
    m_rep.unknowns = unknowns;
    return false;
  }

  // The pattern of the doubled system and its symbolic analysis, once per
  // solve.
  bool PrepareRegularised() {
    std::vector<int> rows, cols;
    for (int j = 0; j < m_n; ++j)
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p) {
        const int i = m_csc.rowIndex[p];
        rows.push_back(i), cols.push_back(m_n + j);  // A
        rows.push_back(m_n + j), cols.push_back(i);  // A^T
      }
    for (int i = 0; i < m_n; ++i) {
      rows.push_back(i), cols.push_back(i);              // -I
      rows.push_back(m_n + i), cols.push_back(m_n + i);  // mu
    }
    m_lmTriplets = rows.size();
    if (!m_lmCsc.Build(2 * m_n, rows, cols).empty()) return false;
    m_lmValues.assign(m_lmCsc.Entries(), 0.0);
    m_lm = std::make_unique<KluSolver>(m_opt.minRcond);
    return m_lm->Analyze(2 * m_n, m_lmCsc.colStart.data(), m_lmCsc.rowIndex.data()) ==
           LinearStatus::Ok;
  }

  // --- convergence -------------------------------------------------------------

  // Converged: the scaled residuals within their tolerance and the Newton
  // step the factorisation at hand gives within its own, relative to each
  // unknown's size (its scale for values near 0).  Besides, no unknown may
  // still be asked to move by more than its own value by an equation that
  // is off by more than the rounding of its terms (judged by their
  // first-order sizes |dF_i/dx_k x_k|, the other unknowns' at least at
  // their scales): a rate of 1e-31 that starts at 0 meets its equation to
  // within any tolerance, yet it is not found.
  // A corrector (keepAnalysis: an integrator's steps) is judged on its
  // residuals, or on its corrections below; a solve on both.
  bool Converged() {
    if (m_opt.keepAnalysis) return m_rep.residualNorm <= m_opt.residualTolerance;
    return ConvergedWithFactorsAtHand();
  }

  bool ConvergedWithFactorsAtHand() {
    if (!(m_rep.residualNorm <= m_opt.residualTolerance)) return false;
    if (m_rep.residualNorm == 0.0) return true;
    int notFinite = -1;
    if (Direction(notFinite) != LinearStatus::Ok || notFinite >= 0) return false;
    // An unknown on a bound that the step pushes outward stays there: the
    // step it would take is not one the solve can make.
    for (int j = 0; j < m_n; ++j)
      if (PushedOutward(j)) m_dx[j] = 0.0;
    double step = 0.0;
    for (int j = 0; j < m_n; ++j)
      step = std::max(step, std::abs(m_dx[j]) / std::max(std::abs(m_x[j]), m_scale[j]));
    if (!(step <= m_opt.stepTolerance)) return false;
    // The rows of the unknowns asked to move by more than their value,
    // their entries listed by row (slot and column).
    auto asked = [&](int j) { return std::abs(m_dx[j]) > std::abs(m_x[j]); };
    std::vector<char> rowAsked(m_n, 0);
    for (int j = 0; j < m_n; ++j)
      if (asked(j))
        for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p)
          rowAsked[m_csc.rowIndex[p]] = 1;
    std::vector<int> rowStart(m_n + 1, 0);
    for (int p = 0; p < m_csc.Entries(); ++p)
      if (rowAsked[m_csc.rowIndex[p]]) ++rowStart[m_csc.rowIndex[p] + 1];
    std::partial_sum(rowStart.begin(), rowStart.end(), rowStart.begin());
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    std::vector<int> slot(rowStart[m_n]), column(rowStart[m_n]);
    for (int j = 0; j < m_n; ++j)
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p)
        if (const int i = m_csc.rowIndex[p]; rowAsked[i]) slot[fill[i]] = p, column[fill[i]++] = j;
    for (int j = 0; j < m_n; ++j) {
      if (!asked(j)) continue;
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p) {
        const int i = m_csc.rowIndex[p];
        if (m_jv[p] == 0.0) continue;
        // The equation's other terms are exactly 0 (a rate under a zero
        // coefficient): it asks x_j to be 0, and a value at the noise
        // the linear solve leaves, within rounding of its scale, is that
        // 0 found; else the next step's noise would keep it unfound.
        const double own = m_jv[p] * m_x[j];
        if (m_f[i] == own && std::abs(m_x[j]) <= kRounding * m_scale[j]) continue;
        // The other terms count at their typical sizes: an unknown within
        // noise of 0 still carries the noise its scale leaves, and a row
        // of such terms is met to that noise (the clip of a fraction on
        // its bound whose wide fraction lies within 1e-17 of it).  x_j
        // itself counts at its value, or a rate that starts at 0 would
        // pass for found.
        double size = std::abs(own);
        for (int q = rowStart[i]; q < rowStart[i + 1]; ++q)
          if (const int k = column[q]; k != j)
            size += std::abs(m_jv[slot[q]]) * std::max(std::abs(m_x[k]), m_scale[k]);
        if (std::abs(m_f[i]) > kRounding * size) return false;
      }
    }
    return true;
  }

  // --- outcomes ------------------------------------------------------------

  // A converged point of the iteration.  Regularised steps settle where the
  // Jacobian was singular on the way, on some answer of many: one they led
  // to stands only where the Jacobian there is regular beyond the rounding
  // of its terms (a pivot ratio above kRounding; answers of well-posed
  // problems lie orders of magnitude above it).  The factors at hand are
  // of the answer itself (`atAnswer`) or of the point before it; the check
  // factorises the answer's Jacobian apart, so the caller's linear solver
  // keeps its own.
  void Accept(const std::string& where, bool atAnswer) {
    if (m_regularised == 0) return Done();
    const std::string at = "at the answer " + where + " (reached by regularised steps)";
    if (!atAnswer) {
      if (!EvaluateJacobian(m_x, at)) return;
      ScaleJacobian();
    }
    KluSolver check(std::max(m_opt.minRcond, kRounding));
    LinearStatus ls = check.Analyze(m_n, m_csc.colStart.data(), m_csc.rowIndex.data());
    if (ls == LinearStatus::Ok) ls = check.Factor(m_scaled.data());
    if (ls == LinearStatus::Ok) return Done();
    LinearFailure(ls, at, check);
  }

  void Done() {
    m_rep.equations.clear();
    m_rep.unknowns.clear();
    Fail(SolveStatus::Converged, "in " + Iterations(m_rep.iterations) + ", residual " +
                                     num(m_rep.residualNorm));
  }

  void NotConverged(const std::string& why) {
    std::vector<int> order(m_n);
    std::iota(order.begin(), order.end(), 0);
    auto size = [&](int i) { return std::abs(m_f[i] / m_rowScale[i]); };
    int shown = std::min(kMaxLargest, m_n);
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [&](int a, int b) { return size(a) > size(b); });
    order.resize(shown);
    std::string detail = why + "; largest scaled residuals: ";
    for (int k = 0; k < shown; ++k)
      detail +=
          (k ? ", " : "") + Eq(order[k]) + " (" + num(m_f[order[k]] / m_rowScale[order[k]]) + ")";
    if (!m_held.empty()) {
      // Those the step would have taken furthest beyond first: an answer
      // only beyond a bound (a negative product) pushes its unknown on at
      // every step, while others rest there at the answer.
      std::vector<int> held = m_held;
      std::stable_sort(held.begin(), held.end(), [&](int a, int b) { return m_push[a] > m_push[b]; });
      detail += "; held at a bound: ";
      for (size_t k = 0; k < held.size() && k < kMaxNames; ++k) {
        int j = held[k];
        detail += (k ? ", " : "") + Unk(j) + " (" + (m_x[j] == m_lo[j] ? "lower" : "upper") +
                  " bound " + num(m_x[j]) + ")";
      }
      if (m_held.size() > kMaxNames)
        detail += ", ... (" + std::to_string(m_held.size()) + " in all)";
    }
    // Where the iteration went: the unknowns that moved furthest from their
    // start, in their own scales, are the ones whose start a user may give.
    if (static_cast<int>(m_start.size()) == m_n) {
      auto moved = [&](int j) {
        return std::abs(m_x[j] - m_start[j]) / std::max(std::abs(m_start[j]), m_sys.Scale(j));
      };
      std::vector<int> far(m_n);
      std::iota(far.begin(), far.end(), 0);
      const int listed = std::min(kMaxLargest, m_n);
      std::partial_sort(far.begin(), far.begin() + listed, far.end(),
                        [&](int a, int b) { return moved(a) > moved(b); });
      std::string starts;
      for (int k = 0; k < listed && moved(far[k]) > 0.0; ++k)
        starts += (k ? ", " : "") + Unk(far[k]) + " (from " + num(m_start[far[k]]) + " to " + num(m_x[far[k]]) + ")";
      if (!starts.empty()) detail += "; furthest from their starts (a start nearer the answer may help): " + starts;
    }
    m_rep.equations = order;
    m_rep.unknowns = m_held;
    Fail(SolveStatus::NotConverged, detail);
  }

  // The symbolic analysis of the current pattern; false after reporting a
  // failure.
  bool Analyse(const std::string& where) {
    LinearStatus ls = m_linear.Analyze(m_n, m_csc.colStart.data(), m_csc.rowIndex.data());
    if (ls == LinearStatus::Ok) return true;
    LinearFailure(ls, where);
    return false;
  }

  // The unknowns with no entry at all in the scaled Jacobian at hand.
  std::vector<int> Unread() const {
    std::vector<int> unread;
    if (m_scaled.size() != m_csc.rowIndex.size()) return unread;
    for (int j = 0; j < m_n; ++j) {
      bool read = false;
      for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1] && !read; ++p) read = m_scaled[p] != 0.0;
      if (!read) unread.push_back(j);
    }
    return unread;
  }
  void LinearFailure(LinearStatus ls, const std::string& where) { LinearFailure(ls, where, m_linear); }
  void LinearFailure(LinearStatus ls, const std::string& where, LinearSolver& linear) {
    if (ls != LinearStatus::StructurallySingular && ls != LinearStatus::NumericallySingular) {
      Fail(SolveStatus::BadProblem, where + ", " + linear.Message());
      return;
    }
    Singularity s = linear.Diagnose();
    m_rep.equations = s.rows;
    m_rep.unknowns = s.cols;
    std::string detail;
    if (s.structural) {
      detail = "structurally (" + where + ")";
      if (!s.overRows.empty())
        detail += ": equations " + Names(s.overRows, true) + " involve only unknowns " +
                  Names(s.overCols, false) + " (more equations than unknowns)";
      if (!s.underCols.empty())
        detail += std::string(s.overRows.empty() ? ": " : "; ") + "unknowns " +
                  Names(s.underCols, false) + " appear only in equations " +
                  Names(s.underRows, true) + " (more unknowns than equations)";
    } else {
      // An unknown no equation reads at these values is undetermined
      // whichever null direction the factors show.
      const std::vector<int> unread = Unread();
      for (int j : unread)
        if (std::find(s.cols.begin(), s.cols.end(), j) == s.cols.end()) s.cols.push_back(j);
      m_rep.unknowns = s.cols;
      detail = where + " (pivot ratio " + num(linear.Rcond()) + ")";
      if (!s.rows.empty()) detail += "; dependent equations: " + Names(s.rows, true);
      if (!s.cols.empty()) detail += "; undetermined unknowns: " + Names(s.cols, false);
      if (!unread.empty())
        detail += "; no equation in force reads " + Names(unread, false) + " at these values";
    }
    if (s.rows.empty() && s.cols.empty()) detail += "; " + linear.Message();
    Fail(SolveStatus::Singular, detail);
  }

  NonlinearSystem& m_sys;
  std::vector<double>& m_x;
  const NewtonOptions& m_opt;
  LinearSolver& m_linear;
  bool m_reused = false;  // the analysis of the last solve is kept
  NewtonReport& m_rep;

  int m_n = 0;
  std::vector<int> m_rows, m_cols;  // the triplets
  CscPattern m_csc;
  std::vector<double> m_scale, m_lo, m_hi;
  std::vector<double> m_f, m_ft, m_xt, m_dx;
  std::vector<double> m_jt;      // Jacobian values per triplet
  std::vector<double> m_jv;      // ... summed into the compressed columns
  std::vector<double> m_scaled;  // ... and scaled
  std::vector<double> m_rowScale;
  std::vector<int> m_held;
  std::vector<double> m_push;  // how far the step pushed each held unknown, in its scale
  std::vector<double> m_start;  // the unknowns as the solve was given them
  double m_alpha = 1.0;   // the longest fraction of the step inside the bounds
  int m_limiting = -1;     // the unknown that limits it
  // Projected and regularised steps and moved starts rescue a solve; a
  // corrector's failure is answered by its integrator, which cuts the step.
  const bool m_rescue = !m_opt.keepAnalysis;
  bool m_factored = false;
  bool m_fullStep = false;  // the last step was Newton's, whole  // the linear solver holds a factorisation to step with
  // The regularised step's doubled system, made when first needed.
  std::unique_ptr<KluSolver> m_lm;
  CscPattern m_lmCsc;
  size_t m_lmTriplets = 0;
  std::vector<double> m_lmValues;
  int m_regularised = 0;
  // The start solved block by block: each row's triplets (from
  // m_rowTripletStart[i]), the block's numbers of its unknowns (-1 for
  // the others) and the rows one of them reaches, marked.
  std::vector<int> m_rowTripletStart, m_rowTriplets, m_blockColumn;
  std::vector<char> m_rowReached;
  std::vector<int> m_perturbed;  // unknowns the last start attempt moved
  std::string m_startFailure;    // why the start was moved, if it was
};

}  // namespace

NewtonReport SolveNewton(NonlinearSystem& sys, std::vector<double>& x, const NewtonOptions& options,
                         LinearSolver& linear) {
  NewtonReport rep;
  const LinearCounters before = linear.Counters();
  try {
    Newton(sys, x, options, linear, rep).Run();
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
