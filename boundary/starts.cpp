#include "boundary/starts.h"

#include <algorithm>
#include <cmath>

namespace vandor {

namespace {
// How many residuals one step may evaluate, and when a step counts as
// landed: a change below a few units of round-off of the value (or of 1
// near 0).
constexpr int kMaxIterations = 60;
constexpr double kStepTolerance = 1e-13;
}  // namespace

Starter::Outcome Starter::solve(const eq::Statement& statement, ZQ_VarParam& unknown, bool otherKnown) {
  if (known(unknown)) return Outcome::Known;
  auto* u = dynamic_cast<ZQ_REALVARIABLE*>(&unknown);
  if (u == nullptr) return Outcome::Known;
  const eq::Program::Found found = m_program.find(statement, unknown);
  if (!found) return Outcome::NotFound;
  if (otherKnown) {
    eq::Program::entries(found, m_operands, m_entries);
    for (const ZQ_VarParam* q : m_operands)
      if (q != nullptr && q != &unknown && !known(*q)) return Outcome::NotReady;
  }

  // The residual r and its slope d by the unknown at x.
  auto evaluate = [&](double x, double& r, double& d) {
    u->SetValue(x);
    r = eq::Program::residual(found);
    eq::Program::entries(found, m_operands, m_entries);
    d = 0.0;
    for (std::size_t k = 0; k < m_operands.size(); ++k)
      if (m_operands[k] == &unknown) d += m_entries[k];
    return std::isfinite(r) && std::isfinite(d);
  };
  const double lower = u->m_lower, upper = u->m_upper;
  const double start = u->m_value;
  double x = std::clamp(start, lower, upper);
  // The nearest points so far where the residual is negative and positive:
  // once both exist the root lies between them.
  double below = NAN, above = NAN;
  double lastGood = NAN;
  for (int it = 0; it < kMaxIterations; ++it) {
    double r, d;
    if (!evaluate(x, r, d)) {
      // No value here: back towards the last point that had one.
      if (std::isnan(lastGood)) break;
      x = 0.5 * (x + lastGood);
      continue;
    }
    lastGood = x;
    if (r == 0.0) {
      u->SetValue(start);
      zek::SetStart(unknown, x);
      return Outcome::Started;
    }
    (r < 0.0 ? below : above) = x;
    const bool bracketed = !std::isnan(below) && !std::isnan(above);
    const double lo = bracketed ? std::min(below, above) : lower;
    const double hi = bracketed ? std::max(below, above) : upper;
    double next = d != 0.0 ? x - r / d : NAN;
    if (!std::isfinite(next) || next < lo || next > hi) {
      if (bracketed) {
        next = 0.5 * (below + above);  // bisection within the bracket
      } else if (std::isfinite(next)) {
        // Beyond a bound: onto it; from the bound itself, the answer
        // within the bounds is the bound.
        next = next < lo ? lo : hi;
        if (next == x) {
          u->SetValue(start);
          zek::SetStart(unknown, x);
          return Outcome::Started;
        }
      } else {
        break;  // a flat residual and no bracket: no direction
      }
    }
    const bool landed = std::fabs(next - x) <= kStepTolerance * std::max(1.0, std::fabs(x));
    x = next;
    if (landed) {
      u->SetValue(start);
      zek::SetStart(unknown, x);
      return Outcome::Started;
    }
  }
  u->SetValue(start);
  return Outcome::NoAnswer;
}

}  // namespace vandor
