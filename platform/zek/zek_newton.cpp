// The Newton iteration's driver: the attempts a solve makes (with the last
// solve's factorisation, from the start solved block by block, from the start
// as given) and the iteration itself.
#include "zek_newton.h"

#include <string>
#include <utility>
#include <vector>

namespace zek::solver_detail {

void Newton::Run() {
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

void Newton::Iterate(std::string where, bool fresh) {
  NewtonMemory* memory = m_opt.memory;
  bool confirming = false;
  for (;;) {
    ScaleJacobian();
    // An answer being confirmed keeps the residuals it was judged on.
    if (!confirming) m_rep.residualNorm = ScaledMax(m_f);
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
    if (m_factored && !m_opt.keepAnalysis && (confirming ? StepWithinTolerance() : ConvergedWithFactorsAtHand()))
      return Accept(where, true);
    if (confirming) m_rep.residualNorm = ScaledMax(m_f);
    confirming = false;
    if (m_rep.iterations >= m_opt.maxIterations)
      return NotConverged("no convergence in " + Iterations(m_rep.iterations), true);
    if (!Step(where)) return;
    ++m_rep.iterations;
    where = "after iteration " + std::to_string(m_rep.iterations);
    const double relStep = RelativeStep();
    m_x.swap(m_xt);
    m_f.swap(m_ft);
    m_rep.residualNorm = ScaledMax(m_f);
    // Judged first with the factorisation of the previous point; a solve's
    // step then once more with the answer's own (at the top of the loop),
    // for the previous point's matrix may weigh a row by a term the step
    // took away: a stirred tank's outflow from its default of 10 kmol/h
    // down to a trickle of 1e-9 left its component balances met to the
    // old matrix's step, the fractions still the start's.
    if (m_factored && Converged()) {
      if (m_opt.keepAnalysis) return Accept(where, false);
      confirming = true;
    }
    if (m_opt.keepAnalysis && m_fullStep && relStep <= m_opt.correctorStepTolerance) return Done();
    if (!EvaluateJacobian(m_x, where)) return;
    if (QueryStructure()) {
      if (!Analyse(where)) return;
      fresh = true;
    }
  }
}

}  // namespace zek::solver_detail
