// The host's sparse nonlinear solver: Newton's method on a square system
// F(x) = 0 given by callbacks, with a sparse LU (SuiteSparse KLU) for the
// linear steps.
//
// More on it: README.md in this folder, section "zek_solver.h".
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zek {

// ---------------------------------------------------------------------------
// Statuses.  One list gives each status its name, its kind and the opening
// of its message.  Recoverable failures are the ones a caller may answer by
// changing the problem (an integrator cuts its step and retries); a fatal
// one means the problem itself is malformed.

enum class StatusKind { Success, Recoverable, Fatal };

#define ZEK_SOLVE_STATUSES(X)                                                              \
  X(Converged, Success, "converged")                                                       \
  X(NotConverged, Recoverable, "Newton's method did not converge")                         \
  X(Singular, Recoverable, "the Jacobian is singular")                                     \
  X(NonFinite, Recoverable, "residuals or Jacobian entries are not finite")                \
  X(EvaluationFailed, Recoverable, "the residuals or the Jacobian could not be evaluated") \
  X(BadProblem, Fatal, "the problem is malformed")

enum class SolveStatus {
#define ZEK_STATUS_ENUM(name, kind, text) name,
  ZEK_SOLVE_STATUSES(ZEK_STATUS_ENUM)
#undef ZEK_STATUS_ENUM
};

const char* StatusName(SolveStatus s);  // "Singular"
const char* StatusText(SolveStatus s);  // "the Jacobian is singular"
StatusKind KindOf(SolveStatus s);

// Outcomes of the linear layer, from one list in the same way.
#define ZEK_LINEAR_STATUSES(X)                                   \
  X(Ok, "ok")                                                    \
  X(StructurallySingular, "the matrix is structurally singular") \
  X(NumericallySingular, "the matrix is numerically singular")   \
  X(OutOfMemory, "out of memory in the sparse LU")               \
  X(BadInput, "the sparse LU rejected its input")                \
  X(NotReady, "no analysis or factorisation to work from")

enum class LinearStatus {
#define ZEK_LINEAR_ENUM(name, text) name,
  ZEK_LINEAR_STATUSES(ZEK_LINEAR_ENUM)
#undef ZEK_LINEAR_ENUM
};

const char* StatusName(LinearStatus s);
const char* StatusText(LinearStatus s);

// ---------------------------------------------------------------------------
// A square system F(x) = 0 in n unknowns; the Jacobian is given as a fixed
// pattern of (row, column) triplets, duplicates summed, and its values in the
// same order.
class NonlinearSystem {
 public:
  virtual ~NonlinearSystem() = default;
  virtual int Size() const = 0;
  // Called once per solve (the pattern may change between solves).
  virtual void Pattern(std::vector<int>& rows, std::vector<int>& cols) = 0;
  // False: could not evaluate (e.g. a model reported a failure).
  virtual bool Residuals(const double* x, double* f) = 0;
  // Values in Pattern order.
  virtual bool Jacobian(const double* x, double* values) = 0;
  virtual std::string UnknownName(int j) const;      // "x[j]"
  virtual std::string EquationName(int i) const;     // "f[i]"
  virtual double Scale(int j) const { return 1.0; }  // typical size of unknown j (> 0)
  virtual double Lower(int j) const { return -HUGE_VAL; }
  virtual double Upper(int j) const { return HUGE_VAL; }
  // Called after each Newton iteration's Residuals/Jacobian; lets the caller
  // notice that a conditional branch flipped (the pattern of nonzero values
  // changed); true asks for a fresh symbolic analysis + factorisation.
  virtual bool StructureChanged() { return false; }
  // Whether each run-time condition holds at the values of the last
  // Residuals or Jacobian call; empty for a system without conditions.
  virtual std::vector<char> ConditionStates() const { return {}; }
  // The holder (by its name) whose liquid unknown j measures (a level, a
  // liquid holdup or volume), so that one held at a lower bound of 0 is
  // reported as that holder run dry; empty for any other unknown.
  virtual std::string LiquidHolder(int j) const { return {}; }

  // Parts of the system, for a block of it solved on its own (the start
  // solved block by block).  HoldPoint puts every unknown at x;
  // MoveUnknowns moves `count` of them (cols[k] to values[k]), the others
  // staying where they are held.  At the unknowns as they are held and
  // moved, PartResiduals writes f[i] of each row i listed, and
  // PartJacobian the values (in Pattern order) of each triplet of the
  // rows listed; f and values are of the whole system's size, and what
  // else they hold may be overwritten.  A system may evaluate no more
  // than those rows need, so that a block costs its own size; the
  // defaults evaluate the whole system.
  virtual void HoldPoint(const double* x);
  virtual void MoveUnknowns(const int* cols, const double* values, int count);
  virtual bool PartResiduals(const int* rows, int count, double* f);
  virtual bool PartJacobian(const int* rows, int count, double* values);

 private:
  std::vector<double> m_heldPoint;  // the defaults' point
};

// ---------------------------------------------------------------------------
// An n-by-n pattern in compressed columns, built from triplets.  Duplicates
// share one slot; `slot` maps each triplet to its slot so that values are
// scattered every iteration without sorting again.
struct CscPattern {
  int n = 0;
  std::vector<int> colStart;  // n + 1
  std::vector<int> rowIndex;  // rows ascending within each column
  std::vector<int> slot;      // triplet t -> index into rowIndex

  // Empty on success, else what is wrong (an index out of range).
  std::string Build(int n, const std::vector<int>& rows, const std::vector<int>& cols);
  int Entries() const { return static_cast<int>(rowIndex.size()); }
  // values[slot] = sum of the triplet values mapped to it.
  void Scatter(const double* tripletValues, double* values) const;
  // Each row's largest |value| times its column's scale, 1 where that is
  // 0 or not finite: the rows' scale of Newton's residual test.
  void RowLargest(const double* values, const double* columnScale, double* rowScale) const;
};

// ---------------------------------------------------------------------------
// The linear layer.  Analyze once per pattern; Factor chooses pivots afresh;
// Refactor reuses the last pivot order (an implementation falls back to
// Factor itself when that goes badly); Solve overwrites b with the answer.

struct LinearCounters {
  int analyses = 0;
  int factorisations = 0;    // full factorisations, fallbacks included
  int refactorisations = 0;  // attempts to reuse the pivot order
};

// What makes a singular matrix singular, as row and column indices.
struct Singularity {
  bool structural = false;
  // Numerical: equations that are linearly dependent, and the unknowns of a
  // direction the matrix does not determine.
  std::vector<int> rows, cols;
  // Structural: rows that touch too few columns (overRows only reach
  // overCols) and columns that reach too few rows (underCols only appear in
  // underRows).  rows/cols hold their unions.
  std::vector<int> overRows, overCols, underRows, underCols;
};

// The structural parts of a rows-by-cols pattern (triplets, duplicates
// allowed) from a maximum matching of it (rowMatch: the column of each
// row, or -1): the over-determined block (overRows with the columns they
// reach) and the under-determined one (underCols with the rows they
// appear in).  Each part lists its members nearest the unmatched ones
// first; rows and cols hold both parts.
Singularity CoarseParts(int rows, int cols, const std::vector<int>& tripletRows,
                        const std::vector<int>& tripletCols, const std::vector<int>& rowMatch);

class LinearSolver {
 public:
  virtual ~LinearSolver() = default;
  // The arrays are copied; rows must be sorted and unique within a column.
  virtual LinearStatus Analyze(int n, const int* colStart, const int* rowIndex) = 0;
  virtual LinearStatus Factor(const double* values) = 0;
  virtual LinearStatus Refactor(const double* values) = 0;
  virtual LinearStatus Solve(double* b) = 0;
  // Solves with the last factorisation although it was judged numerically
  // singular for its pivot ratio alone (every pivot non-zero): a direction
  // to try, never to trust.  NotReady where there is no such factorisation.
  virtual LinearStatus SolveBelowLimit(double* b) { return LinearStatus::NotReady; }
  // Solves with the transpose of the last factorisation (A^T x = b).
  virtual LinearStatus SolveTransposed(double* b) { return LinearStatus::NotReady; }
  virtual LinearStatus Status() const = 0;
  virtual const std::string& Message() const = 0;
  // Reciprocal condition estimate of the last factorisation (0 if singular).
  virtual double Rcond() const = 0;
  // Each column's weight for the next full factorisations' pivot ratio
  // (n of them, copied; null for none): where the matrix's own ratio is
  // below the limit, the ratio with column j's pivots at weights[j] times
  // their size is judged too, and the better one stands.
  virtual void WeighColumns(const double* weights) {}
  // After a singular Analyze or Factor: what takes part.  The factors it
  // reads are given back (as ReleaseFactors, the status kept): Solve and
  // SolveBelowLimit are NotReady after it, until the next Factor.
  virtual Singularity Diagnose() = 0;
  virtual const LinearCounters& Counters() const = 0;
  // Gives back the last factorisation's memory, keeping the analysis: the
  // next Refactor is a Factor, and Solve is NotReady until then.
  virtual void ReleaseFactors() {}
};

// SuiteSparse KLU.  Conditioning is judged by klu_rcond (smallest over
// largest pivot magnitude): a refactorisation below `minRcond` is redone as
// a full factorisation, and a full one below it counts as singular.
class KluSolver : public LinearSolver {
 public:
  explicit KluSolver(double minRcond = 1e-14);
  ~KluSolver() override;
  KluSolver(const KluSolver&) = delete;
  KluSolver& operator=(const KluSolver&) = delete;

  LinearStatus Analyze(int n, const int* colStart, const int* rowIndex) override;
  LinearStatus Factor(const double* values) override;
  LinearStatus Refactor(const double* values) override;
  LinearStatus Solve(double* b) override;
  LinearStatus SolveBelowLimit(double* b) override;
  LinearStatus SolveTransposed(double* b) override;
  LinearStatus Status() const override;
  const std::string& Message() const override;
  double Rcond() const override;
  void WeighColumns(const double* weights) override;
  Singularity Diagnose() override;
  const LinearCounters& Counters() const override;
  void ReleaseFactors() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// ---------------------------------------------------------------------------
// Newton's method.

// What a solve leaves for the next one with the same linear solver: the
// row scales of the matrix it factorised last.
struct NewtonMemory {
  bool valid = false;
  std::vector<double> rowScale;
};

// Converged means both: the scaled residuals within `residualTolerance`
// and the Newton step there within `stepTolerance`, with no unknown still
// asked to move by more than its own value by an equation that is not met
// to rounding, its other terms taken at least at their unknowns' scales
// (a tiny rate that starts at 0 is not found yet; an unknown whose
// equation asks it to be 0, its other terms exactly 0, is found at the
// noise the linear solve leaves, within rounding of its scale, also where
// that noise took it across a kink |x| whose slope the last Jacobian took
// on the other side; a clipped fraction on its bound beside a wide one
// within noise of it is found).
// An answer that regularised steps led to must besides have a Jacobian
// regular beyond the rounding of its terms; else it is one answer of
// many, reported as singular with the equations concerned.
struct NewtonOptions {
  int maxIterations = 50;
  double residualTolerance = 1e-10;  // max |f_i| / (largest |dF_i/dx_j| * scale_j)
  double stepTolerance = 1e-8;       // max |dx_j| / max(|x_j|, scale_j) at the answer
  int maxHalvings = 6;               // line search: step fractions 1, 1/2, ... 1/64
  // Regularised (Levenberg-Marquardt) steps a solve may take where the
  // Jacobian is singular or the Newton direction finds no better point.
  int maxRegularisedSteps = 20;
  // Restarts from a start whose residuals or Jacobian are not finite, with
  // the unknowns concerned moved a little inside their bounds.
  int maxPerturbations = 3;
  double minRcond = 1e-14;           // for the KLU solver SolveNewton makes
  double hugeResidual = 1e30;        // |f_i| above this is garbage, not a residual
  // The pattern is the one of the caller's last solve with the same linear
  // solver: its analysis and pivot order are reused (an integrator's steps).
  // Such a corrector is judged as correctors are: converged on its scaled
  // residuals alone, or on a whole step within `correctorStepTolerance`.
  bool keepAnalysis = false;
  double correctorStepTolerance = 1e-12;
  // With keepAnalysis: the factorisation the last solve left (memory valid)
  // serves as long as each step cuts the scaled residual to at most
  // `slowRatio` of what it was (no Jacobian is evaluated meanwhile); once
  // convergence slows the Jacobian is evaluated and factorised again.
  NewtonMemory* memory = nullptr;
  double slowRatio = 0.3;
  // The start is solved block by block first (the pattern's block
  // triangular form, each block for its own unknowns, the blocks it
  // depends on before it), and Newton goes on from there; where that does
  // not converge, Newton starts again from the start as given.  Off, the
  // blocks are the fallback of a Newton that failed from the start.
  bool blocksFirst = false;
  // Where the residuals are met with unknowns held on their bounds but the
  // step is not, the step of the others with the held ones pinned is
  // judged and searched along (zek_newton_report.cpp).  A run's start
  // solves without it: its first point then stands where it stood before
  // the pinned step was made, and the runs' steps and restarts from there
  // with it (a three-phase PIPE_INT2 losing heat, its cut ramped at relTol
  // 1e-4, failed its restart at the ramp's end from the pinned start).
  bool pinHeld = true;
  // What the caller knows makes its start no guess at the answer (a
  // recycle of its start walk that did not settle): a failure to
  // converge says so in place of its hints to raise the iteration limit
  // or to start nearer the answer.
  std::string startCaveat;
};

struct NewtonReport {
  SolveStatus status = SolveStatus::BadProblem;
  std::string message;  // StatusText, then the details, with names
  int iterations = 0;   // Newton steps taken
  int residualCalls = 0;
  int jacobianCalls = 0;
  int analyses = 0;
  int factorisations = 0;
  int refactorisations = 0;
  double residualNorm = HUGE_VAL;  // scaled max-norm at the returned x
  // The equations and unknowns the message names (indices).
  std::vector<int> equations, unknowns;
  // Where the first attempt ended, whose failure the message names, when a
  // second one from the start solved block by block failed as well (the
  // returned x is the second's); else empty.
  std::vector<double> firstAttempt;

  bool ok() const { return status == SolveStatus::Converged; }
};

// What of `options` cannot be used (a tolerance of 0 or below, or not a
// number, that no answer meets), the refusals on one line parted by "; ";
// empty when all can.
std::string RefusedOptions(const NewtonOptions& options);

// Solves sys for x, starting from x (projected into the bounds).  On return
// x is the last accepted iterate, always within bounds.  Options that
// RefusedOptions refuses give BadProblem before any evaluation.
NewtonReport SolveNewton(NonlinearSystem& sys, std::vector<double>& x,
                         const NewtonOptions& options = {});
// The same with a caller's linear solver (its counters keep running).
NewtonReport SolveNewton(NonlinearSystem& sys, std::vector<double>& x, const NewtonOptions& options,
                         LinearSolver& linear);

}  // namespace zek
