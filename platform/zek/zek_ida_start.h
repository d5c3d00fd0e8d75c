// Where IDA's steps start from, for the IDA adapter (zek_ida.h): the start
// of a restart where the structure is of higher index, the algebraic
// unknowns' slopes at the first start, and the Newton test of the steps
// of such a structure.
//
// A structure of higher index (a stage's vapour outflow at a fixed volume
// and pressure, a duty that holds a temperature) has no consistent start:
// the equations do not determine every algebraic unknown and derivative
// at given states (a structurally singular start, found once by a maximum
// matching).  There a restart solves what the equations do determine
// (those the matching pairs with an unknown of the start, the unknowns
// left unmatched held); the equations left over, where they constrain the
// states (a holdup that its pressure fixes), move the states at once as
// an impulse of the model's own balances would; IDA's first step goes on
// from there.  The Newton test of IDA's steps weighs the corrections of
// the unknowns no start determines by the step, since a round-off error in
// their equations comes back divided by it.
//
// More on it: README.md in this folder, section "zek_ida_start.h".
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zek {

class Assembly;

// What a start reads of the adapter's map of the step system onto IDA's
// unknowns, and the adapter's buffers it evaluates the equations in; the
// adapter owns all of it.
struct IdaStartMap {
  Assembly& sys;
  int n;                                    // IDA's unknowns, one per model row
  const std::vector<int>& stateDerivative;  // IDA unknown -> step column of its derivative, or -1
  // Per triplet of the step system's model rows (Assembly::ModelTriplets):
  // its slot in IDA's matrix (-1: none), and whether it is an entry of a
  // state's value.
  const std::vector<int>& slot;
  const std::vector<char>& ofState;
  // IDA's matrix in compressed columns: per IDA unknown its first slot
  // (and the end), per slot its row.
  const std::vector<int>& colStart;
  const std::vector<int>& rowIndex;
  // The IDA unknown of a slot: its column.
  int UnknownOf(int s) const {
    return static_cast<int>(std::upper_bound(colStart.begin(), colStart.end(), s) - colStart.begin()) - 1;
  }
  // The step system's model rows' residuals and Jacobian values (per
  // triplet: Assembly::ModelResiduals, ModelJacobian); its unknowns are its
  // point (Assembly::Point).
  std::vector<double>& f;
  std::vector<double>& values;
  // The step system's unknowns (its point) from y and y', at time t.
  std::function<void(double t, const double* y, const double* yp)> load;
  // The same for the IDA unknowns listed alone (a value, and a state's
  // derivative beside its value), every other one left as it stands.
  std::function<void(double t, const double* y, const double* yp, const std::vector<int>& unknowns)> loadSome;
};

class IdaStart {
 public:
  explicit IdaStart(IdaStartMap map);
  ~IdaStart();
  IdaStart(const IdaStart&) = delete;
  IdaStart& operator=(const IdaStart&) = delete;

  // Whether the equations determine the algebraic unknowns and the states'
  // derivatives at given states (a structurally non-singular start: an
  // index-1 structure).  Where they do not, it also settles what a restart
  // solves and which unknowns no start determines.
  bool Analyse();
  // The structure's index by Pantelides' method (1 where Analyse found an
  // index-1 structure): one more than the times its most differentiated
  // equation is differentiated.  0 where the method found none within as
  // many differentiations as there are unknowns.
  int Index() const { return m_index; }
  // Per row, the times Pantelides' method differentiates it; empty at
  // index 1.
  const std::vector<int>& Differentiations() const { return m_differentiations; }
  // Makes the part of the start at t consistent that a restart of higher
  // index determines, in y and y' (IDA's tolerances relTol and absTol, one
  // per unknown; tout: where the run goes next, IDA's measure of its first
  // step); at index 1 the whole start, by Newton's method on all of it at
  // once.  Where it does not converge, y and y' are left as they were and
  // it returns false.
  bool Partial(double t, double tout, double relTol, const double* absTol, double* y, double* yp);
  // Makes the start at t of an index-1 structure consistent block by
  // block, in block triangular order, the states held: each block's
  // unknowns solved at the values of those it depends on, already settled.
  // Where a block does not converge, y and y' are left as they were and
  // it returns false.  Each iteration of a block evaluates the whole
  // system: a restart asks for it only where IDA's own search failed.
  bool ByBlocks(double t, double tout, double relTol, const double* absTol, double* y, double* yp);
  // Gives the algebraic unknowns' y' at a consistent point (y, y') at t.
  void Slopes(double t, double tout, const double* y, double* yp);

  // The part of what Partial solves that determines the start unknowns
  // `unknowns` (algebraic values, states' derivatives): those unknowns, and
  // the unknowns their equations read, closed over the pattern of every
  // branch.  Its rows read nothing outside it but the states, held, so
  // Newton's method on it alone takes the same iterates there as on the
  // whole system (its matrix is a diagonal block of the whole one's block
  // triangular form), and the rest of the system is neither evaluated nor
  // factorised.  Kept until the next call; false (none kept) where the
  // part would be the whole system, where Partial moves the states (its
  // step is the whole system's), or where no perfect matching closes it.
  bool LimitTo(const std::vector<int>& unknowns);
  // The IDA unknowns whose y and y' the part reads: its own, and the
  // states its rows read, held.
  const std::vector<int>& PartReads() const;
  // Partial on that part alone, from y and y' of what it reads (the rest
  // of y, y' and the point are neither read nor written): its unknowns
  // made consistent, its test Partial's with the rest's corrections left
  // out.  Where it does not converge, y and y' are left as they were and it
  // returns false (the caller then solves the whole system).  The point is
  // left at the part's y and y', the rest of it as it stood.
  bool PartialOfPart(double t, double tout, double relTol, const double* absTol, double* y, double* yp);

  // The outcome of the Newton test.
  enum class Newton { Converged, Continue, Diverging };
  // IDA formed a new matrix: the rate estimate starts again.
  void MatrixFormed() { m_rate = kFreshRate; }
  // Whether no consistent start determines IDA unknown k (a structure of
  // higher index), which the Newton test weighs by the step.
  bool Undetermined(int k) const { return !m_higherIndex.empty() && m_higherIndex[static_cast<size_t>(k)]; }
  // Whether model triplet t lies in a branch not in force at the analysis.
  bool idle(size_t t) const { return t < m_idle.size() && m_idle[t]; }
  // The test of iteration `iteration` of a step of h, from its correction
  // and IDA's error weights (tol: IDA's bound on the correction's norm).
  // floor: per unknown the correction that round-off in the step's
  // equations gives (empty: none known), which the test does not ask to
  // fall below.
  Newton Test(int iteration, const double* correction, const double* weights, const double* floor, double tol,
              double h);
  // Of the last iteration the test did not take as converged: the IDA
  // unknown whose weighted correction was largest (-1: none since the
  // last Forget), that correction, its share of the iteration's norm and
  // the bound the norm was held to.  Kept as numbers, said by the adapter
  // only when a step's equations find no solution.
  struct Unsettled {
    int unknown = -1;
    double correction = 0.0, weighted = 0.0, norm = 0.0, tol = 0.0;
  };
  const Unsettled& LastUnsettled() const { return m_unsettled; }
  void Forget() { m_unsettled = Unsettled{}; }

 private:
  class Matrix;
  // IDA's rate estimate after a new matrix.
  static constexpr double kFreshRate = 20.0;

  IdaStartMap m_map;
  // The part LimitTo keeps (zek_ida_start.cpp), and what closes it, made
  // once the first part is asked for (false where no part can be had):
  // per row its triplets that have a slot, per triplet its IDA unknown,
  // per unknown the row that gives it in Partial (-1: held).
  struct Part;
  std::unique_ptr<Part> m_part;
  bool partIndex();
  bool m_partIndexed = false, m_partIndexable = false;
  std::vector<int> m_rowFirst, m_rowTriplets, m_tripletUnknown, m_rowOf;
  int m_partOf = 0;  // the unknowns Partial solves (a part's norm is over as many)
  std::vector<int> m_partSeen;  // per unknown, the stamp of the last part that met it
  int m_partStamp = 0;
  // Pantelides' method from `match`, the start's maximum matching (per row
  // its unknown or -1): m_index and m_differentiations.
  void structuralIndex(const std::vector<int>& match);
  int m_index = 1;
  std::vector<int> m_differentiations;
  std::vector<int> m_rowMatch;      // of a structure of higher index: per row, its matched unknown or -1
  std::vector<int> m_identity;      // 0 .. n - 1: a start matrix's map of the whole system
  std::vector<char> m_higherIndex;  // per IDA unknown: no consistent start determines it
  std::vector<char> m_idle;         // per model triplet: in a branch not in force at the analysis
  // Whether the equations a restart of higher index leaves over all read
  // states, which an input's step then moves at once.
  bool m_statesJump = false;
  double m_lastNorm = 0.0, m_rate = kFreshRate;  // of the Newton test
  Unsettled m_unsettled;
  // Of the under-determined part, the unknowns a restart holds: those
  // that feed the states' balances (per unknown the rows that read it, per
  // row the unknowns it reads; columnMatch per unknown its row or -1).
  void holdWhatFeedsTheStates(const std::vector<std::vector<int>>& rowsOf,
                              const std::vector<std::vector<int>>& unknownsOf, std::vector<int>& columnMatch);
  // IDA's test on the norm of iteration m's correction; `withinFloor`:
  // every unknown's correction within its tolerance widened by its floor.
  Newton judge(int m, double norm, double tol, bool withinFloor);
};

}  // namespace zek
