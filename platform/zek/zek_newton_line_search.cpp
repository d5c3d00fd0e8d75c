// The Newton iteration's line search along the step, shortened as a whole or
// projected onto the bounds.
#include "zek_newton.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zek::solver_detail {

// Looks for a step length along m_dx that lowers the scaled residual norm, leaving the accepted
// point in m_xt and its residuals in m_ft while m_x stays put. Search first tries the step
// shortened as a whole to m_alpha, then, if allowed, the full step with each unknown clamped to
// its bounds. Both go through LineSearch, which builds each point with Trial and halves the
// fraction after a failed evaluation or too small a decrease.
void Newton::Trial(double lambda, Path path, bool exact) {
  for (int j = 0; j < m_n; ++j) m_xt[j] = std::clamp(m_x[j] + lambda * m_dx[j], m_lo[j], m_hi[j]);
  if (path == Path::Shortened && exact && m_limiting >= 0)
    m_xt[m_limiting] = m_dx[m_limiting] < 0 ? m_lo[m_limiting] : m_hi[m_limiting];
}

bool Newton::Search(const char* along) {
  if (LineSearch(along, Path::Shortened)) return true;
  if (m_alpha >= 1.0 || !m_rescue) return false;
  const NewtonReport failed = m_rep;
  if (LineSearch(along, Path::Projected)) return true;
  // Both attempts write m_rep; the shortened path's failure is the one reported.
  m_rep = failed;
  return false;
}

bool Newton::LineSearch(const char* along, Path path) {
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
    // Only the unshortened first trial reaches the bound, so the limiting unknown is set on it
    // exactly, free of rounding.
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
    // Kept as a fallback: any decrease is taken if no trial passes the stricter test.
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
  // The loop has halved lambda once past the last trial, hence the doubling: from 1 with 3
  // halvings it ends at 0.0625, and 0.125 is reported.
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

double Newton::RelativeStep() const {
  double m = 0.0;
  for (int j = 0; j < m_n; ++j)
    m = std::max(m, std::abs(m_xt[j] - m_x[j]) / std::max(std::abs(m_x[j]), m_scale[j]));
  return m;
}

}  // namespace zek::solver_detail
