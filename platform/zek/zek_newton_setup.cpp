// The Newton iteration's set-up, evaluations and scaling: the pattern and
// bounds checked, the residuals and Jacobian evaluated (the start moved off
// points it cannot be evaluated at) and the Jacobian scaled.
#include "zek_newton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zek::solver_detail {

bool Newton::Setup() {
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
  // The pivot ratio's weights, fixed for the solve: an unknown bounded
  // below by 0 at its size at the solve's start in units of its scale,
  // where that is above 1, the unit the step test measures it in
  // (README.md, "zek_solver.h").
  m_sizes.resize(m_n);
  for (int j = 0; j < m_n; ++j) {
    const double size = std::abs(m_start[j]) / m_scale[j];
    m_sizes[j] = m_lo[j] >= 0.0 && size > 1.0 && std::isfinite(size) ? size : 1.0;
  }
  m_linear.WeighColumns(m_sizes.data());
  m_jt.resize(m_rows.size());
  m_jv.resize(m_csc.Entries());
  m_scaled.resize(m_csc.Entries());
  return true;
}

Eval Newton::Residuals(const std::vector<double>& at, std::vector<double>& out, std::string& detail,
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

bool Newton::Evaluate(const std::vector<double>& at, std::vector<double>& out, const std::string& where) {
  std::string detail;
  std::vector<int> bad;
  Eval e = Residuals(at, out, detail, bad);
  if (e == Eval::Ok) return true;
  m_rep.equations = bad;
  return Fail(e == Eval::Failed ? SolveStatus::EvaluationFailed : SolveStatus::NonFinite,
              where + ", " + detail);
}

bool Newton::Start(const std::string& where, bool withJacobian) {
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

std::vector<int> Newton::Perturb(const std::vector<double>& x0, int attempt) {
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

bool Newton::EvaluateJacobian(const std::vector<double>& at, const std::string& where) {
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

bool Newton::QueryStructure() {
  try {
    return m_sys.StructureChanged();
  } catch (...) {
    return true;  // unsure: a fresh analysis is always safe
  }
}

void Newton::ScaleJacobian() {
  m_csc.RowLargest(m_jv.data(), m_scale.data(), m_rowScale.data());
  for (int j = 0; j < m_n; ++j)
    for (int p = m_csc.colStart[j]; p < m_csc.colStart[j + 1]; ++p)
      m_scaled[p] = m_jv[p] * m_scale[j] / m_rowScale[m_csc.rowIndex[p]];
}

double Newton::ScaledMax(const std::vector<double>& f) const {
  double m = 0.0;
  for (int i = 0; i < m_n; ++i) m = std::max(m, std::abs(f[i] / m_rowScale[i]));
  return m;
}

double Newton::Scaled2(const std::vector<double>& f) const {
  double s = 0.0;
  for (int i = 0; i < m_n; ++i) s += (f[i] / m_rowScale[i]) * (f[i] / m_rowScale[i]);
  return std::sqrt(s);
}

}  // namespace zek::solver_detail
