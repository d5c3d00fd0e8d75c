// The Newton iteration's start solved block by block, in block triangular
// form, each block by damped Newton steps of its own.
#include "zek_newton.h"

#include <suitesparse/btf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace zek::solver_detail {

// Finds a starting point by permuting the Jacobian's pattern to block triangular form and solving
// the blocks from last to first, so each one sees the unknowns it depends on already solved.
// SolveBlock prepares a block's column numbers and the rows it reaches, then SolveBlockSteps takes
// damped Newton steps with DenseSolve. Accepted steps go straight into m_x, and a false return
// leaves those already taken there. The system carries the moving point between calls: HoldPoint
// runs once, before the last block, and MoveUnknowns then shifts only the current block's
// unknowns.
bool Newton::ByBlocks() {
  const int n = m_n;
  std::vector<int> P(n), Q(n), R(n + 1), work(5 * n);
  double done = 0.0;
  int matched = 0;
  const int blocks = btf_order(n, m_csc.colStart.data(), m_csc.rowIndex.data(), 0.0, &done,
                               P.data(), Q.data(), R.data(), &matched, work.data());
  // Fewer matches than n means the pattern is structurally singular, so some diagonal block would
  // have no solution to step to.
  if (matched < n) return false;
  // Each row's triplets, in their order (the order the whole Jacobian's
  // are summed in), and the block's own numbering of its unknowns.
  m_rowTripletStart.assign(n + 1, 0);
  for (int i : m_rows) ++m_rowTripletStart[i + 1];
  // Counting sort: triplet rows {1, 0, 1} with n = 2 give starts {0, 1, 3} and m_rowTriplets {1,
  // 0, 2}, each row keeping its triplets in order.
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

Eval Newton::PartResiduals(const std::vector<int>& which, std::vector<double>& out) {
  // NaN fails the size test below, so an entry the system leaves unwritten is reported as Bad
  // instead of passing with an old value.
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

bool Newton::SolveBlock(const std::vector<int>& rows, const std::vector<int>& cols, bool first) {
  const int m = static_cast<int>(rows.size());
  if (m > kMaxBlock) return false;
  // The one full evaluation: it fills m_f for the first block solved, which is why that block's
  // first iteration skips PartResiduals.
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
  // Cleared through the list, not by a full sweep, so the cost follows the block's size and the
  // marks are zero for the next block.
  for (int i : reached) m_rowReached[i] = 0;
  const bool solved = SolveBlockSteps(rows, cols, reached, first);
  for (int j : cols) m_blockColumn[j] = -1;
  return solved;
}

bool Newton::SolveBlockSteps(const std::vector<int>& rows, const std::vector<int>& cols,
                           const std::vector<int>& reached, bool atHand) {
  const int m = static_cast<int>(rows.size());
  // Trials are measured with the row scales of the current Jacobian, so phi0 and the trial norms
  // stay comparable within an iteration.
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
        // Columns outside the block map to -1 and are dropped, their unknowns being fixed here;
        // repeated triplets of one entry add up.
        if (const int l = m_blockColumn[m_cols[t]]; l >= 0) a[k * m + l] += m_jt[t];
      }
      for (int l = 0; l < m; ++l) {
        a[k * m + l] *= m_scale[cols[l]];
        rs[k] = std::max(rs[k], std::abs(a[k * m + l]));
      }
    }
    for (int k = 0; k < m; ++k) {
      // A zero row has no step to offer. Otherwise its largest entry becomes 1: a row {2, -8} with
      // residual 4 turns into {0.25, -1} with right side -0.5.
      if (!(rs[k] > 0.0) || !std::isfinite(rs[k])) return false;
      for (int l = 0; l < m; ++l) a[k * m + l] /= rs[k];
      d[k] = -m_f[rows[k]] / rs[k];
    }
    double phi0 = norm(m_f, rs);
    // Dividing by sqrt(m) makes this a root mean square, so the tolerance means the same for
    // blocks of different sizes.
    if (phi0 / std::sqrt(static_cast<double>(m)) <= m_opt.residualTolerance) return true;
    if (!DenseSolve(a, d, m)) return false;
    bool moved = false;
    for (double lambda = 1.0; lambda >= 1.0 / 1024 && !moved; lambda *= 0.5) {
      for (int l = 0; l < m; ++l)
        xt[l] = std::clamp(x[l] + lambda * d[l] * m_scale[cols[l]], m_lo[cols[l]], m_hi[cols[l]]);
      m_sys.MoveUnknowns(cols.data(), xt.data(), m);
      // All reached rows must evaluate, including those of blocks still to come, though only the
      // block's own rows enter the norm. A failure just halves the step, down to 1/1024.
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

// Gaussian elimination with partial pivoting; it overwrites a and leaves the solution in d. The
// pivot limit is absolute, so it relies on the caller's scaling, and its negated test also refuses
// a NaN pivot.
bool Newton::DenseSolve(std::vector<double>& a, std::vector<double>& d, int m) {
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

}  // namespace zek::solver_detail
