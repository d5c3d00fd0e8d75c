// The Newton iteration behind SolveNewton (zek_solver.h), for the solver's
// own files: the class and its state here, its members by phase in
// zek_newton.cpp (the driver), zek_newton_setup.cpp (set-up, evaluation,
// scaling), zek_newton_step.cpp (the step), zek_newton_line_search.cpp,
// zek_newton_blocks.cpp (the start solved block by block) and
// zek_newton_report.cpp (messages, convergence, outcomes).
#pragma once
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "zek_solver.h"

namespace zek::solver_detail {

// A number as the messages show it.
inline std::string num(double v) {
  if (std::isnan(v)) return "nan";  // printf shows the sign bit, which means nothing here
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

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

  void Run();

  // Newton's iteration from m_x, whose residuals and Jacobian are at hand.
  void Iterate(std::string where, bool fresh);

 private:
  // --- messages ------------------------------------------------------------

  // Sets the outcome; false, for the callers that stop on it.
  bool Fail(SolveStatus s, const std::string& detail);

  static std::string Iterations(int k);
  std::string Eq(int i) const;
  std::string Unk(int j) const;
  std::string Names(const std::vector<int>& idx, bool equations) const;

  // --- set-up --------------------------------------------------------------

  bool Setup();

  // --- evaluation ----------------------------------------------------------

  // Residuals at `at` into `out`; the buffer is poisoned first so that an
  // equation the system forgets to write shows up as not finite.
  Eval Residuals(const std::vector<double>& at, std::vector<double>& out, std::string& detail,
                 std::vector<int>& bad);

  bool Evaluate(const std::vector<double>& at, std::vector<double>& out, const std::string& where);

  // The residuals at the start (and the Jacobian, `withJacobian`).  Where
  // they are not finite (a 0/0 of members that start at 0), the unknowns of
  // the equations and entries concerned are moved a little into their
  // bounds and the start tried again, a few times with growing moves; the
  // first failure is reported, with what was tried, when none helps.
  bool Start(const std::string& where, bool withJacobian);

  // Moves the unknowns that take part in the failure just reported away from
  // their start x0 by 1e-4, 1e-3, ... of their size (or scale), inwards
  // where a bound is near; the ones moved.
  std::vector<int> Perturb(const std::vector<double>& x0, int attempt);

  bool EvaluateJacobian(const std::vector<double>& at, const std::string& where);

  bool QueryStructure();

  // --- scaling -------------------------------------------------------------

  // The matrix handed to the linear solver is R^-1 J S: columns in units of
  // each unknown's scale, each row divided by its largest entry, so that
  // values from 1e-12 to 1e12 meet the pivoting on equal terms and a scaled
  // residual reads as a change in scaled unknowns.
  void ScaleJacobian();

  double ScaledMax(const std::vector<double>& f) const;
  double Scaled2(const std::vector<double>& f) const;

  // --- the step ------------------------------------------------------------

  // The step m_dx from the factorisation at hand, in the unknowns' units;
  // `notFinite` is the first unknown whose step is not finite (-1: none).
  // `belowLimit`: from factors judged singular for their pivot ratio alone
  // (NotReady where the last factorisation has a zero pivot).
  LinearStatus Direction(int& notFinite, bool belowLimit = false);

  // A full step with the factorisation at hand, kept only when it cuts the
  // scaled residual to `slowRatio` of what it was; false otherwise, with
  // nothing changed, and never a failure of the solve.
  bool ChordStep(double& relStep);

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
  bool Step(const std::string& where);

  // Newton's whole step m_dx into m_xt/m_ft, where it stays within the
  // bounds (no unknown held on one, none cut short) and its full length
  // meets the sufficient decrease: no trial along a direction that is not
  // trusted halves it, the regularised step doing better there (searched
  // as Newton's own, halved or cut at bounds, such directions led solves
  // astray).  False, with nothing changed or reported, otherwise.
  bool WholeStep();

  // Unknowns at a bound that the step pushes outward are held there.  The
  // rest of the step is first shortened as a whole so that no other unknown
  // crosses its bound, the first one reached landing exactly on it: the
  // direction stays Newton's.  When that finds no better point (one unknown
  // near its bound can cut the step to nothing) the step is projected onto
  // the bounds instead, component by component, so that the others go on.
  void HoldAtBounds();
  // The longest fraction m_alpha of m_dx within the bounds, and the
  // unknown m_limiting that reaches its bound there (-1: none).
  void LimitToBounds();

  // Whether the step pushes unknown j out through a bound it sits on.
  // Within a hair of a bound counts as on it, or a step of 1e-20 would pass
  // for progress.
  bool PushedOutward(int j) const;

  enum class Path { Shortened, Projected };

  // The trial point at the step's fraction `lambda` along `path`.
  void Trial(double lambda, Path path, bool exact);

  // The searches along the direction m_dx: shortened as a whole, then, when
  // a bound shortened it and that found nothing, projected.  The failure
  // of the first stays reported when the second fails too.
  bool Search(const char* along);

  // Backtracking from the longest step the path allows, halving, until the
  // scaled residual norm falls enough; failing that the best trial that
  // lowers it at all.  Trials the system cannot evaluate count as too long.
  bool LineSearch(const char* along, Path path);

  double RelativeStep() const;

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
  bool ByBlocks();

  // The residuals of `which` into `out` (of the system's size), those rows
  // poisoned first; as Residuals, over those rows alone.
  Eval PartResiduals(const std::vector<int>& which, std::vector<double>& out);

  // The first block's solve begins with the whole system, once: a row
  // anywhere that cannot be evaluated at the start stops the blocks.
  bool SolveBlock(const std::vector<int>& rows, const std::vector<int>& cols, bool first);

  // `atHand`: m_f holds the block's residuals at m_x.
  bool SolveBlockSteps(const std::vector<int>& rows, const std::vector<int>& cols,
                       const std::vector<int>& reached, bool atHand);

  // Solves the dense m x m system a y = d in place (d becomes y) by
  // Gaussian elimination with partial pivoting; false when singular.
  static bool DenseSolve(std::vector<double>& a, std::vector<double>& d, int m);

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
  bool RegularisedStep();

  // The pattern of the doubled system and its symbolic analysis, once per
  // solve.
  bool PrepareRegularised();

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
  // residuals, or on its corrections below; a solve on both, an
  // iterate's step once more on its own matrix where the previous
  // point's passed it (README.md).
  bool Converged();

  bool ConvergedWithFactorsAtHand();

  // The step part of that test: the step the factors at hand give within
  // its tolerance (the residuals judged apart), and with `asked` no
  // unknown asked to move by more than its value by an equation not met
  // to rounding.  Where the unknowns held at their bounds fail it, the
  // step of the others with those pinned (PinnedStep) is judged instead.
  bool StepWithinTolerance(bool asked = false);
  bool StepSmall();
  bool AskedMet();

  // Newton's step m_dx with the unknowns `held` pinned at their bounds:
  // in the scaled system A z = b the z with z_held = 0 that leaves the
  // least 2-norm of the linear model's residual r = A z - b, from the
  // factors at hand (r = G^T w with G the rows of A^-1 for the held
  // unknowns, G G^T w = -z_full,held).  False where the factors give no
  // such step, or (`within`) where r is not within the residual
  // tolerance: the equations are then not met to tolerance with those
  // unknowns pinned.
  bool PinnedStep(const std::vector<int>& held, bool within);
  bool PinnedOnce(const std::vector<int>& held, bool within);

  // --- outcomes ------------------------------------------------------------

  // A converged point of the iteration.  Regularised steps settle where the
  // Jacobian was singular on the way, on some answer of many: one they led
  // to stands only where the Jacobian there is regular beyond the rounding
  // of its terms (a pivot ratio above kRounding; answers of well-posed
  // problems lie orders of magnitude above it).  The factors at hand are
  // of the answer itself (`atAnswer`) or of the point before it; the check
  // factorises the answer's Jacobian apart, so the caller's linear solver
  // keeps its own.
  void Accept(const std::string& where, bool atAnswer);

  void Done();

  // `atLimit`: the iteration limit stopped it.  Hints to raise the limit
  // or to start nearer the answer are given only where nothing the
  // report holds says otherwise: the residuals already within their
  // tolerance (it is the step test that fails), a holder run dry (its
  // level held at a bound of 0), the caller's start caveat.
  void NotConverged(const std::string& why, bool atLimit = false);

  // The symbolic analysis of the current pattern; false after reporting a
  // failure.
  bool Analyse(const std::string& where);

  // The unknowns with no entry at all in the scaled Jacobian at hand.
  std::vector<int> Unread() const;
  void LinearFailure(LinearStatus ls, const std::string& where);
  void LinearFailure(LinearStatus ls, const std::string& where, LinearSolver& linear);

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
  std::vector<double> m_sizes;  // the pivot ratio's column weights (ScaleJacobian)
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
  std::vector<double> m_lmValues;
  int m_regularised = 0;
  // The start solved block by block: each row's triplets (from
  // m_rowTripletStart[i]), the block's numbers of its unknowns (-1 for
  // the others) and the rows one of them reaches, marked.
  std::vector<int> m_rowTripletStart, m_rowTriplets, m_blockColumn;
  std::vector<char> m_rowReached;
  // Why the last convergence test with its residuals within their
  // tolerance failed: the step too long for unknown `unmetUnknown`
  // (its relative step `unmetStep`), an unknown asked to move by more
  // than its value, or no step to judge.
  enum class Unmet { None, Step, Asked, NoStep };
  Unmet m_unmet = Unmet::None;
  int m_unmetUnknown = -1;
  double m_unmetStep = 0.0;
  std::vector<int> m_perturbed;  // unknowns the last start attempt moved
  std::string m_startFailure;    // why the start was moved, if it was
};

}  // namespace zek::solver_detail
