// The Newton iteration's messages, convergence tests and outcomes.
#include "zek_newton.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace zek::solver_detail {

bool Newton::Fail(SolveStatus s, const std::string& detail) {
  m_rep.status = s;
  m_rep.message = StatusText(s);
  if (!detail.empty()) m_rep.message += ": " + detail;
  // What the start could not be evaluated for is often the real cause.
  if (s != SolveStatus::Converged && !m_startFailure.empty())
    m_rep.message += "; the start was moved (" + Names(m_perturbed, false) + ") because " +
                     m_startFailure;
  return false;
}

std::string Newton::Iterations(int k) {
  return std::to_string(k) + (k == 1 ? " iteration" : " iterations");
}

std::string Newton::Eq(int i) const {
  try {
    return m_sys.EquationName(i);
  } catch (...) {
    return m_sys.NonlinearSystem::EquationName(i);
  }
}

std::string Newton::Unk(int j) const {
  try {
    return m_sys.UnknownName(j);
  } catch (...) {
    return m_sys.NonlinearSystem::UnknownName(j);
  }
}

std::string Newton::Names(const std::vector<int>& idx, bool equations) const {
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

bool Newton::Converged() {
  if (m_opt.keepAnalysis) return m_rep.residualNorm <= m_opt.residualTolerance;
  return ConvergedWithFactorsAtHand();
}

bool Newton::StepWithinTolerance(bool asked) {
  m_unmet = Unmet::None;
  if (m_rep.residualNorm == 0.0) return true;
  int notFinite = -1;
  if (Direction(notFinite) != LinearStatus::Ok || notFinite >= 0) {
    m_unmet = Unmet::NoStep;
    return false;
  }
  // An unknown on a bound that the step pushes outward stays there: the
  // step it would take is not one the solve can make.
  std::vector<int> held;
  for (int j = 0; j < m_n; ++j)
    if (PushedOutward(j)) {
      m_dx[j] = 0.0;
      held.push_back(j);
    }
  if (StepSmall() && (!asked || AskedMet())) return true;
  // The others' steps are still those of the whole solve, which moved the
  // held ones too: the step that answers the equations with the held ones
  // where they stand is the one to judge.  A stage fed its bubble point
  // exactly, its vapour and other liquid held at 0, met its residuals to
  // 7e-11, but the whole solve's step took those below 0 by round-off and
  // moved the water's activity by 4e-8 of itself (and the liquids' share,
  // 1e-10 there, by more than its value) to suit; with them pinned the
  // step is round-off.  Judged so only where the plain test fails.
  if (held.empty() || !m_opt.pinHeld) return false;
  const Unmet unmet = m_unmet;
  const int unmetUnknown = m_unmetUnknown;
  const double unmetStep = m_unmetStep;
  if (PinnedStep(held, true) && StepSmall() && (!asked || AskedMet())) return true;
  m_unmet = unmet;
  m_unmetUnknown = unmetUnknown;
  m_unmetStep = unmetStep;
  return false;
}

bool Newton::StepSmall() {
  double step = 0.0;
  int longest = 0;
  for (int j = 0; j < m_n; ++j)
    if (const double s = std::abs(m_dx[j]) / std::max(std::abs(m_x[j]), m_scale[j]); !(s <= step)) {
      step = s;
      longest = j;
    }
  if (!(step <= m_opt.stepTolerance)) {
    m_unmet = Unmet::Step;
    m_unmetUnknown = longest;
    m_unmetStep = step;
    return false;
  }
  return true;
}

bool Newton::PinnedStep(const std::vector<int>& pinned, bool within) {
  // Those the pinned step pushes out through a bound they sit on are
  // pinned too, until it pushes none.
  std::vector<int> held = pinned;
  for (int round = 0; round < m_n; ++round) {
    if (!PinnedOnce(held, within)) return false;
    const size_t before = held.size();
    for (int j = 0; j < m_n; ++j)
      if (PushedOutward(j) && std::find(held.begin(), held.end(), j) == held.end()) held.push_back(j);
    if (held.size() == before) return true;
  }
  return false;
}

bool Newton::PinnedOnce(const std::vector<int>& held, bool within) {
  const int m = static_cast<int>(held.size());
  // Its rows of A^-T, one per held unknown, are dense: held where they
  // take no more room than the Jacobian's own entries (or 2^20 of them,
  // 8 MiB, in a system small enough that no size matters), so that a
  // large flowsheet with many flows at rest never doubles its solve's
  // memory for it; past that the test is the plain one, as before.
  constexpr double kSmallSystem = 1 << 20;
  if (static_cast<double>(m) * m_n > std::max<double>(m_csc.Entries(), kSmallSystem)) return false;
  std::vector<double> z(m_n), g(static_cast<size_t>(m) * m_n), gg(static_cast<size_t>(m) * m), w(m);
  for (int j = 0; j < m_n; ++j) z[j] = -m_f[j] / m_rowScale[j];
  if (m_linear.Solve(z.data()) != LinearStatus::Ok) return false;
  for (int k = 0; k < m; ++k) {
    double* row = &g[static_cast<size_t>(k) * m_n];
    row[held[k]] = 1.0;
    if (m_linear.SolveTransposed(row) != LinearStatus::Ok) return false;
    w[k] = -z[held[k]];
  }
  for (int k = 0; k < m; ++k)
    for (int l = 0; l < m; ++l) {
      double d = 0.0;
      for (int i = 0; i < m_n; ++i) d += g[static_cast<size_t>(k) * m_n + i] * g[static_cast<size_t>(l) * m_n + i];
      gg[static_cast<size_t>(k) * m + l] = d;
    }
  if (!DenseSolve(gg, w, m)) return false;
  // r = G^T w, the linear model's residual left; then z += A^-1 r.
  std::vector<double> r(m_n, 0.0);
  for (int k = 0; k < m; ++k)
    for (int i = 0; i < m_n; ++i) r[i] += g[static_cast<size_t>(k) * m_n + i] * w[k];
  double left = 0.0;
  for (int i = 0; i < m_n; ++i) left = std::max(left, std::abs(r[i]));
  if (within && !(left <= m_opt.residualTolerance)) return false;
  if (m_linear.Solve(r.data()) != LinearStatus::Ok) return false;
  for (int j = 0; j < m_n; ++j) {
    m_dx[j] = (z[j] + r[j]) * m_scale[j];
    if (!std::isfinite(m_dx[j])) return false;
  }
  for (int j : held) m_dx[j] = 0.0;
  return true;
}

bool Newton::ConvergedWithFactorsAtHand() {
  m_unmet = Unmet::None;
  return m_rep.residualNorm <= m_opt.residualTolerance && StepWithinTolerance(true);
}

bool Newton::AskedMet() {
  if (m_rep.residualNorm == 0.0) return true;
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
  // A row that reads x_j alone at these values (its other entries and
  // terms exactly 0) and holds it within rounding of its scale at 0 has
  // found it: that row alone gives Newton's step of x_j, -x_j, and a
  // longer one is the noise the linear solve leaves from the rows it was
  // eliminated with, whatever those still ask of the others.  A liquid's
  // share held at 0 where it is the other's incipient copy (the
  // three-phase flash's liquid 2 below its bound) stood at 1e-43 with a
  // step of 3e-38 while the balance was off by 7e-11, and took a step
  // more to be judged found.
  auto heldAtZero = [&](int j) {
    if (!(std::abs(m_x[j]) <= kRounding * m_scale[j])) return false;
    for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p) {
      const int i = m_csc.rowIndex[p];
      if (m_jv[p] == 0.0 || std::abs(m_f[i]) != std::abs(m_jv[p] * m_x[j])) continue;
      bool alone = true;
      for (int q = rowStart[i]; q < rowStart[i + 1] && alone; ++q)
        alone = column[q] == j || m_jv[slot[q]] == 0.0;
      if (alone) return true;
    }
    return false;
  };
  for (int j = 0; j < m_n; ++j) {
    if (!asked(j) || heldAtZero(j)) continue;
    for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p) {
      const int i = m_csc.rowIndex[p];
      if (m_jv[p] == 0.0) continue;
      // The equation's other terms are exactly 0 (a rate under a zero
      // coefficient): it asks x_j to be 0, and a value at the noise
      // the linear solve leaves, within rounding of its scale, is that
      // 0 found; else the next step's noise would keep it unfound.  The
      // term is x_j's alone also where its slope is that of the other
      // side of 0: a row |x_j| whose Jacobian was taken at the previous
      // point, the noise having carried x_j across 0.
      const double own = m_jv[p] * m_x[j];
      if (std::abs(m_f[i]) == std::abs(own) && std::abs(m_x[j]) <= kRounding * m_scale[j]) continue;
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
      if (std::abs(m_f[i]) > kRounding * size) {
        m_unmet = Unmet::Asked;
        m_unmetUnknown = j;
        return false;
      }
    }
  }
  return true;
}

void Newton::Accept(const std::string& where, bool atAnswer) {
  if (m_regularised == 0) return Done();
  const std::string at = "at the answer " + where + " (reached by regularised steps)";
  if (!atAnswer) {
    if (!EvaluateJacobian(m_x, at)) return;
    ScaleJacobian();
  }
  // The regularised system's factors and Newton's own are done with:
  // given back before the check makes its own, one held at a time.
  m_lm.reset();
  m_lmValues = {};
  m_linear.ReleaseFactors();
  if (m_opt.memory != nullptr) m_opt.memory->valid = false;
  KluSolver check(std::max(m_opt.minRcond, kRounding));
  LinearStatus ls = check.Analyze(m_n, m_csc.colStart.data(), m_csc.rowIndex.data());
  check.WeighColumns(m_sizes.data());
  if (ls == LinearStatus::Ok) ls = check.Factor(m_scaled.data());
  if (ls == LinearStatus::Ok) return Done();
  LinearFailure(ls, at, check);
}

void Newton::Done() {
  m_rep.equations.clear();
  m_rep.unknowns.clear();
  Fail(SolveStatus::Converged, "in " + Iterations(m_rep.iterations) + ", residual " +
                                   num(m_rep.residualNorm));
}

void Newton::NotConverged(const std::string& why, bool atLimit) {
  std::vector<int> order(m_n);
  std::iota(order.begin(), order.end(), 0);
  auto size = [&](int i) { return std::abs(m_f[i] / m_rowScale[i]); };
  int shown = std::min(kMaxLargest, m_n);
  std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                    [&](int a, int b) { return size(a) > size(b); });
  order.resize(shown);
  // What the report holds of the cause, which the hints would miss.
  std::string cause;
  if (m_rep.residualNorm <= m_opt.residualTolerance && m_unmet != Unmet::None) {
    cause = ", the scaled residuals already within their tolerance (largest " + num(m_rep.residualNorm) +
            ") but not the step there: ";
    if (m_unmet == Unmet::Step)
      cause += "it moves " + Unk(m_unmetUnknown) + " by " + num(m_unmetStep) + " of its size, past the step tolerance " +
               num(m_opt.stepTolerance);
    else if (m_unmet == Unmet::Asked)
      cause += "it asks " + Unk(m_unmetUnknown) +
               " to move by more than its value, for an equation not met to the rounding of its terms";
    else
      cause += "the factors at hand give no finite step";
  }
  // A holder whose contents are held at 0 ran dry; one whose holdup of a
  // single component is (MC("C") of contents that are there) ran out of
  // that component, which is not a holder run dry: a column's top tray
  // with its heavy component all but gone.
  std::string dry, without;
  for (int j : m_held) {
    if (!(m_lo[j] == 0.0 && m_x[j] == 0.0)) continue;
    const std::string holder = m_sys.LiquidHolder(j);
    if (holder.empty()) continue;
    const std::string unknown = Unk(j), component = holder + ".MC(\"";
    const std::string line = " (" + unknown + " held at its lower bound 0)";
    if (unknown.rfind(component, 0) == 0 && unknown.size() > component.size() + 2)
      without += (without.empty() ? "" : ", ") + holder + " of " +
                 unknown.substr(component.size(), unknown.size() - component.size() - 2) + line;
    else
      dry += (dry.empty() ? "" : ", ") + holder + line;
  }
  if (!dry.empty()) dry = "; ran dry: " + dry;
  if (!without.empty()) dry += "; ran out of a component: " + without;
  std::string caveat;
  if (!m_opt.startCaveat.empty()) caveat = "; the start is the start walk's, where " + m_opt.startCaveat;
  const bool hints = cause.empty() && dry.empty() && caveat.empty();
  std::string detail = why;
  if (atLimit && hints) detail += " (the limit, NewtonOptions::maxIterations, may be raised)";
  detail += cause + dry + caveat + "; largest scaled residuals: ";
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
    if (!starts.empty())
      detail += std::string("; furthest from their starts") + (hints ? " (a start nearer the answer may help)" : "") +
                ": " + starts;
  }
  m_rep.equations = order;
  m_rep.unknowns = m_held;
  Fail(SolveStatus::NotConverged, detail);
}

bool Newton::Analyse(const std::string& where) {
  LinearStatus ls = m_linear.Analyze(m_n, m_csc.colStart.data(), m_csc.rowIndex.data());
  if (ls == LinearStatus::Ok) return true;
  LinearFailure(ls, where);
  return false;
}

std::vector<int> Newton::Unread() const {
  std::vector<int> unread;
  if (m_scaled.size() != m_csc.rowIndex.size()) return unread;
  for (int j = 0; j < m_n; ++j) {
    bool read = false;
    for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1] && !read; ++p) read = m_scaled[p] != 0.0;
    if (!read) unread.push_back(j);
  }
  return unread;
}

void Newton::LinearFailure(LinearStatus ls, const std::string& where) { LinearFailure(ls, where, m_linear); }

void Newton::LinearFailure(LinearStatus ls, const std::string& where, LinearSolver& linear) {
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

}  // namespace zek::solver_detail
