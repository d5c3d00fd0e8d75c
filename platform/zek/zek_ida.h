// The variable-step method: SUNDIALS IDA over the step system of a
// flowsheet, behind a thin adapter.
//
// The model equations and connections are the residuals F(t, y, y') of a
// DAE whose unknowns y are those of the step system (zek_assembly.h's Step
// phase) but the states' derivatives, which are y' of their states; the
// other unknowns are algebraic.  IDA chooses the order and the step, tests
// the local error, solves each step's equations and decides when to form
// the matrix dF/dy + c_j dF/dy' again; the matrix is assembled sparse and
// factorised by KLU with one symbolic analysis for the run.  Run-time
// conditions are IDA's root functions (a value whose sign changes where
// the condition does), and so is the arrival of a step in a delay's
// operand (zek_delays.h).
//
// More on it: README.md in this folder, section "zek_ida.h".
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zek_assembly.h"
#include "zek_delays.h"

struct _generic_N_Vector;  // SUNDIALS's N_Vector

namespace zek {

class IdaStart;    // zek_ida_start.h
class InputRamps;  // zek_schedule.h

struct IdaSettings {
  double relTol = 1e-6, absTol = 1e-8;
  double minStep = 0.0, maxStep = HUGE_VAL;
  double firstStep = 0.0;  // 0: IDA's choice
  int maxOrder = 5;
  bool crossingOnWholeSystem = false;  // IntegrationOptions' (zek_integrator.h)
};

// What IDA counted, summed over its restarts.
struct IdaCounts {
  long steps = 0, errorTestFailures = 0, convergenceFailures = 0, iterations = 0, residuals = 0,
       jacobians = 0, setups = 0;
};

class IdaAdapter {
 public:
  explicit IdaAdapter(Assembly& system);
  ~IdaAdapter();
  IdaAdapter(const IdaAdapter&) = delete;
  IdaAdapter& operator=(const IdaAdapter&) = delete;

  // The delays whose steps' arrivals are roots too (none by default).
  void SetDelays(DelayHistory* delays) { m_delays = delays; }
  // The given values that follow ramps in time: set from the time before
  // every evaluation (none by default).
  void SetRamps(const InputRamps* ramps) { m_ramps = ramps; }
  // What gives a restart of a structure of higher index a fresh start
  // where its partial start from the values before does not converge: the
  // values it starts anew in the system's variables, and whether it
  // started any (none by default).
  void SetFreshStart(std::function<bool()> fresh) { m_fresh = std::move(fresh); }
  // Sets IDA up at time t0 from the system's current values, which must be
  // consistent (the initialisation's); false with `error`.
  bool Create(double t0, const IdaSettings& settings, std::string& error);
  // Restarts IDA at t from the system's current values: the states held,
  // the algebraic unknowns and the states' derivatives made consistent by
  // IDACalcIC (tout: where the run goes next, IDA's measure of its first
  // step); false with `error`.  Where the structure is of higher index no
  // such start exists, and IDA's first step goes on from the values as
  // they are.
  // `slopes`: the inputs' slopes changed there (a schedule's breakpoint)
  // or the branches switched, and the algebraic unknowns' y' are the equations' derivative in time
  // ahead of t (as at the first start) rather than 0.
  // `smooth`: the restart only bends an input's slope (a ramp's end or
  // start, no value stepped and no branch switched), so that the point
  // before it is the run's own, every unknown continuous through it.
  bool Restart(double t, double tout, std::string& error, bool slopes = false, bool smooth = false);
  // Whether the Restarts that follow resume the same equations and inputs
  // from a point of the run after failed steps: the round-off floor a
  // converged unknown weighed by the step is held to its bound within
  // stays the one of the longest step tried since they last changed
  // (convergedWithinBounds).
  void Resume(bool resuming) { m_resuming = resuming; }
  // The flag of IDA's call the last failed Restart's `error` comes from
  // (its first consistent-start search, or the re-initialisation after
  // it); IDA_SUCCESS where the last Restart succeeded.
  int RestartFlag() const { return m_restartFlag; }
  // Whether the branches `now` change algebraic laws alone against the
  // branches `before`, at the system's values as they stand: some row's
  // slopes differ between the two, and none of the rows that differ reads
  // a state's derivative.  There the unknowns those laws give change
  // their rates at once, which a restart's y' of 0 does not follow; where
  // a row that differs reads a derivative (a balance's upwinding turning
  // with its flow) the switch changes the states' rates, which IDACalcIC
  // makes consistent on the new branches.  The branches are left held at
  // `now`.
  bool AlgebraicSlopesSwitch(const std::vector<char>& before, const std::vector<char>& now);
  // One step towards tStop, never past it: IDA's flag, the time reached,
  // and y and y' there in the system's variables.
  int Step(double tStop, double& reached);
  // y and y' at t within the last step (IDA's interpolant) to the system's
  // variables; false when t lies outside it.
  bool At(double t);
  // The point IDA's y and y' stand at, every unknown moved `span` along its
  // y' (the algebraic unknowns' too, IDA's interpolant's), to the system's
  // variables; At() of the point's own time takes them back.
  void Along(double t, double span);
  // The longest span, up to `most`, over which every state, carried along
  // its y' from the point IDA's y and y' stand at, moves by no more than
  // its tolerance (IDA's weight, in every component rather than their
  // mean): the span over which holding the states errs by no more.
  double StatesSpan(double most) const;
  // Whether a state stands at a limit of its range, heading past it within
  // what the error test tells apart from it or within `span` along its slope.
  bool StateAtLimit(double span) const;
  // That point at t + span to the system's variables: the states held,
  // the algebraic unknowns as they stand with no slope (theirs were those
  // of the steps that failed).
  void HoldStates(double t, double span);
  // Where the conditions `now` switches from `held` at IDA's root t cross
  // at consistent values: where the point made consistent at t on the new
  // branches (the states IDA's interpolant gives, held; the rest solved
  // as a restart solves it) lies back on the side before, the time within
  // the last step at which the points made consistent on the branches
  // before all reach the new side, to IDA's root tolerance; t itself
  // elsewhere, or where no such time is found.  The system's values are
  // left at IDA's interpolant at the time returned (zek_ida.cpp).  Each
  // point is made on the part of the start the switched margins read
  // (IdaStart::LimitTo), the whole system where that part does not serve.
  double ConsistentCrossing(double t, double tout, const std::vector<char>& held, const std::vector<char>& now);
  // What those searches cost over the run: the roots looked at, the
  // points made consistent, of them those made on the whole system, and
  // the thread's CPU time in them.
  struct CrossingCounts {
    long roots = 0, points = 0, whole = 0;
    double seconds = 0.0;
  };
  const CrossingCounts& Crossings() const { return m_crossings; }
  // The end of the last step, and the span within which IDA locates a root.
  double StepEnd() const;
  double RootTolerance() const;
  // The roots the last root return found (IDAGetRootInfo): the conditions',
  // then the delays' arrivals.
  std::vector<int> RootsFound() const;
  double LastStep() const;
  // Whether a restart makes the point consistent (an index-1 structure).
  bool StartsConsistent() const { return m_indexOne; }
  // The structure's index (zek_ida_start.h; 0: none found), and where it
  // is 3 or more what holds the states: the given values read by the
  // equations differentiated twice or more (of them those in `changed`
  // alone, where there are such), and the states whose derivatives those
  // equations reach.  A step of such a value moves the states at once, and
  // further than an impulse of the balances (a restart of index 2) moves
  // them: such a structure runs only while what it reads stays put, or
  // moves by less than the tolerance.  `apart`, where given: the values of
  // `changed` those equations do not read, which the note leaves out.
  int Index() const;
  std::string IndexNote(const std::vector<ZQ_VarParam*>& changed = {},
                        std::vector<ZQ_VarParam*>* apart = nullptr) const;
  IdaCounts Total() const;
  const std::string& LastError() const { return m_lastError; }
  // The last evaluation IDA was refused since the last Step or Restart
  // began: the unknown that left its bound (its value and bounds), the
  // residual that is not finite, or the model's own reason an evaluation
  // could not be made; empty where none was refused.
  std::string RefusalNote() const;
  // Whether that refusal is a holder's run dry or filled past its top
  // (zek_holder_note.h): its note names the given flows that did it.
  bool RefusedHolder() const;
  // For such a refusal, the holder's note first and the bound it left
  // after it ("S17 ran dry over its weir, ...; S17.L_WEIR = ... left its
  // bounds ..."); empty for any other.
  std::string HolderStopNote() const;
  // For such a refusal of a holder run dry (its content below its bound
  // of 0) at the end of the last step, at `t`: the time within that step
  // where the content at the point made consistent reaches its bound, by
  // regula falsi to IDA's root tolerance, the end of the bracket on the
  // side within it taken; the system's values are left at that point.  The
  // step's own end stands past 0 by what the error test tells apart from
  // it (a tank's holdup at -2.5e-6 kmol at relTol 1e-4), no state the
  // holder can be in; `t` itself where no such time is found (the values
  // at IDA's interpolant there), or for any other refusal.
  double HolderEmptied(double t, double tout);
  // Where the adapter's Newton test judges the steps (a structure of
  // higher index): the unknown whose correction weighed most in the last
  // iteration of this Step that the test did not take as converged, its
  // correction and the iteration's norm against its bound; empty where
  // there is none.
  // Where IDA's own test judges them (an index-1 structure): the unknown
  // whose correction weighed most in one Newton iteration replayed, after
  // the failure, at the failed problem's first iterate (Diagnose).
  std::string NewtonNote() const;
  // After a failed step or restart of an index-1 structure, and only
  // then: one Newton iteration of the failed problem replayed at its first
  // iterate (the failed step's point predicted along the slopes at its
  // last size, or the restart's own point, states held), for NewtonNote
  // to name the unknown whose correction weighed most, the evaluation
  // refused there, or the equations its singular matrix makes dependent.
  // Nothing of it runs on the steps: the run's own numbers are as they
  // were, and the point stands where the failure left it.
  void Diagnose(bool restart, double t, double tout);
  // For a step failed on its error test: the unknown whose estimated
  // local error weighed most, and by how much; empty otherwise.
  std::string ErrorNote() const;
  // The few unknowns whose estimated local error, as IDA's last step left
  // it, weighs most against their tolerance, by name; empty where IDA
  // gives none.
  std::string ErrorsNote() const;
  // What the replayed iteration found (Diagnose), whatever the index;
  // empty where none was replayed.
  const std::string& ReplayNote() const { return m_replayed; }
  // Where the last matrix IDA formed (dF/dy + c_j dF/dy', or the start's)
  // is singular: its dependent equations and the unknowns it leaves
  // undetermined, by name; empty where it factorises.  Said only when a
  // step or a restart has failed.
  std::string SingularNote() const;
  // The unknowns at a limit of their range where the run stopped (IDA's
  // sign constraints, a flow that cannot reverse, and the bounds checked
  // at every evaluation), whose slope there points past it: within what
  // the error test tells apart from it, or within reach of it along the
  // slope over the last step or `span`; by name (flows first), with what
  // that means, empty where none is.  An unknown only reported, which the
  // error test leaves out, counts only within the user's tolerance on its
  // scale and on its limit's size.  No step takes them further: the run
  // has come to where the model's range ends.  The slopes hold only up to
  // the schedule's next breakpoint, `until` ahead, past which its ramps
  // change them: where that lies within the reach, an unknown counts only
  // within what the error test tells apart from its limit (a flow that
  // follows a given flow ramped to a trickle heads to 0 up to the ramp's
  // end, which holds it above 0).
  std::string LimitNote(double span, double until = HUGE_VAL) const;
  // Where the last restart found no consistent point within the signs IDA
  // keeps, but one past them: the unknowns it takes past their sign, by
  // name and value (flows first); empty otherwise.
  const std::string& PastSignNote() const { return m_pastSign; }
  // A state kept to its sign at or past its limit at the point IDA
  // reached, whose derivative points on out of its range: by name, with
  // its holder where it is a holder's content (HolderNote) and the given
  // flows that drove it there; empty where there is none.  Read after an
  // accepted step, over the states IDA keeps to a sign only; `span` is
  // what is left of the call.
  std::string SignPassedNote(double t, double span) const;
  // Whether a flow that cannot reverse is among them.
  bool FlowTurning(double span) const;
  // Per condition, the distance of its margin from 0 that is round-off at
  // the point IDA's y stands at: machine epsilon times the size of each
  // unknown the margin reads and the size its tolerance is measured in
  // (its scale, or its size at the start), summed.
  void ConditionBands(std::vector<double>& out) const;

 private:
  std::string refusalNote(bool holderFirst) const;
  // A singular matrix's dependent equations and undetermined unknowns
  // (IDA unknowns), by name.
  std::string singularNames(const Singularity& s) const;
  // The equations whose residuals (m_f) are largest, by name and value.
  std::string largestResiduals() const;
  // The rows of the largest entries of a matrix in the step system's
  // pattern, by equation and value.
  std::string largestEntries(const std::vector<double>& values) const;
  // The replayed iteration's finding (Diagnose): the note NewtonNote says.
  std::string m_replayed;
  // The step system's columns as IDA's unknowns (Create).
  bool mapColumns(std::vector<int>& valueOf, std::vector<int>& derivativeOf, std::vector<int>& column,
                  std::string& error);
  // Per IDA unknown, whether it is a value only reported (Create), and
  // the reported unknowns' columns and rows.
  std::vector<char> reportedUnknowns(const std::vector<int>& column);
  // Create's steps: IDA's vectors, the kinds of unknown and their signs
  // and bounds (whether any sign is kept); the tolerances per unknown;
  // IDA's solvers and options from t0.
  bool createVectors(const std::vector<int>& column);
  void setTolerances(const std::vector<int>& column);
  bool configure(double t0, bool constrained);
  // Restart's two ways: a structure of higher index from the part of the
  // start it determines; one of index 1 by IDA's consistent start.
  bool restartHigherIndex(double t, double tout, std::string& error);
  bool consistentStart(double t, double tout, bool smooth);
  // A restart's consistent start sought again without the signs
  // (Restart); whether the point it finds is taken.
  bool seekPastSigns(double t, double tout, bool signsOnly);
  // A restart's consistent start sought again with the bounds at 0 held
  // as signs, after an evaluation past one was refused (Restart); whether
  // it found one.
  bool seekWithinBounds(double t, double tout);
  bool consistentToCorrectorTest(double t, double tout, const std::vector<double>& y0,
                                 const std::vector<double>& yp0);
  // A restart that only bends an input's slope taken at the point before
  // it (y0, yp0) as it stands, where no consistent start was found
  // (consistentStart); whether IDA took it.
  bool goOnAsItStands(double t, const std::vector<double>& y0, const std::vector<double>& yp0);
  // Whether any unknown keeps a sign (IDA's constraints are set at all).
  bool anySign() const;
  // Gives IDA `signs` as its constraints (none where null) and takes their
  // list of constrained unknowns (zek_ida_kinds.h); whether IDA took them.
  bool setSigns(::_generic_N_Vector* signs);
  // The unknowns at a limit that LimitNote names, the flows come to rest
  // at their least of 0 apart.  statesOnlyAlong: only a state's slope
  // tells how far the run reaches within the span; an algebraic unknown's
  // y' is IDA's extrapolation, which a step at once makes as large as the
  // unknown's jump over the steps IDA tried, so such an unknown counts as
  // at its limit only within what the error test tells apart from it.
  // Its slope is its own, and counts as a state's, where the last Step
  // failed on steps shorter than the span and over the last step accepted
  // it moved by no more than that distance (no jump's extrapolation).
  // `holders`, where given, takes the note of each holder whose content
  // is among them (HolderNote), once each; `statesOnly`: the states alone.
  void atLimits(double span, std::vector<std::string>& flows, std::vector<std::string>& others,
                bool statesOnlyAlong = false, std::vector<std::string>* holders = nullptr,
                bool statesOnly = false, double until = HUGE_VAL) const;
  // The note of the holder whose content `v` is, run dry (`below`) or
  // filled past its top, with the given flows that did it; empty where
  // `v` is no holder's content.
  std::string holderNote(const ZQ_VarParam& v, bool below) const;
  friend struct IdaCallbacks;
  // The step system's unknowns from y and y', at time t, into its point.
  void load(double t, const double* yv, const double* ypv);
  // The IDA unknowns listed alone from y and y' into the point (their
  // values' columns, and a state's derivative's), at time t.
  void loadSome(double t, const double* yv, const double* ypv, const std::vector<int>& unknowns);
  std::vector<int> m_valueColumn;  // IDA unknown -> step column of its value, or -1 (made when first asked for)
  // y and y' from the system's current values.
  void take();
  // The pattern of dF/dy + c_j dF/dy' in IDA's columns, fixed for the
  // run: per step column its IDA unknown as a value and as a derivative.
  void buildPattern(const std::vector<int>& valueOf, const std::vector<int>& derivativeOf);
  // y and y' to the system's variables, at time t.
  void store(double t);
  bool withinBounds(const double* yv);
  // Whether the iterate a converged Newton iteration leaves (the last one
  // evaluated plus `correction`) keeps each unknown weighed by the step
  // within its bounds, to its margin without the step and its round-off
  // floor at the longest step tried since the equations or the inputs
  // last changed (else refused).
  bool convergedWithinBounds(const double* correction);
  // Whether the first IDA-unknown's worth of a buffer is finite.
  bool finite(const std::vector<double>& v) const {
    for (double e : v)
      if (!std::isfinite(e)) return false;
    return true;
  }
  // The same, the buffer copied to `out` on the way.
  static bool finiteTo(const std::vector<double>& v, double* out) {
    bool all = true;
    for (size_t k = 0; k < v.size(); ++k) {
      out[k] = v[k];
      all &= static_cast<bool>(std::isfinite(v[k]));
    }
    return all;
  }
  IdaCounts current() const;

  // Sets IDA's root functions anew where their count has changed, which a
  // restart alone allows (IDA takes the margins at its start then).
  void updateRoots();

  Assembly& m_sys;
  DelayHistory* m_delays = nullptr;
  const InputRamps* m_ramps = nullptr;
  std::function<bool()> m_fresh;
  int m_roots = 0;  // the root functions IDA was given
  // Every matrix analysed and pivoted afresh, once a factorisation (or a
  // solve) has failed (IdaCallbacks::jacobian).
  bool m_freshPivots = false;
  // Per condition that sits within its band of 0 (ConditionBands) where
  // IDA's history began, that band, else 0: the root function of a
  // condition held is its margin moved by it towards the branch held,
  // which IDA finds a root of only where the margin leaves the band on
  // the other side.
  std::vector<double> m_rootBands;
  IdaSettings m_set;
  struct Sundials;
  Sundials* m_s = nullptr;
  std::string m_lastError;
  int m_restartFlag = 0;  // RestartFlag
  // The last refused evaluation (RefusalNote): kept as numbers on the
  // evaluation path, said only when a failure asks.
  struct Refusal {
    enum Kind { None, Bound, NotFinite, DerivativeNotFinite, NotEvaluated } kind = None;
    // The IDA unknown past its bound, the row not finite, the model
    // triplet whose derivative is not finite.
    int index = -1;
    double value = 0.0, t = 0.0;
    size_t diagnostics = 0;  // the host's reports before the evaluation
  } m_refusal;
  void refuse(Refusal::Kind kind, int index, double value, double t, size_t diagnostics);
  int m_n = 0;
  // Step column -> where load takes its value from: k >= 0, y of IDA
  // unknown k; kDerivativePlace - k, y' of IDA unknown k (a state's
  // derivative); kNoPlace, nowhere (the derivative of a fixed variable, 0).
  std::vector<int> m_place;
  static constexpr int kNoPlace = -1, kDerivativePlace = -2;
  // The same as stretches of neighbouring columns that take neighbouring
  // values of one source, for load: a copy each, not a branch and a read
  // of m_place per column (the stretches run some 15 columns long in a
  // column of stages, and at 10^6 unknowns each pass over m_place is 4 MB
  // more to read at every evaluation).
  struct LoadSpan {
    enum Source : int { Value, Derivative, Zero };
    int column, count, from;
    Source source;
  };
  std::vector<LoadSpan> m_loadSpans;
  void takeLoadSpans();
  std::vector<int> m_stateDerivative;  // IDA unknown -> step column of its derivative, or -1
  // The step column of IDA unknown k's value (a search: for messages).
  int columnOf(int k) const;
  std::vector<double> m_f, m_values;  // the step system's model rows' buffers
  // The Jacobian in compressed columns (a slot's IDA unknown is the column
  // it lies in): per triplet of the model rows its slot (-1: a fixed
  // variable's derivative) and whether it is a derivative's entry (times
  // c_j).
  std::vector<int> m_colStart, m_rowIndex;  // IDA's matrix takes them as sunindextype
  std::vector<int> m_slot;
  std::vector<char> m_byCj;
  // Whether it is an entry of a state's value.  IDACalcIC solves for the
  // algebraic unknowns and the states' derivatives with the states held:
  // its Newton matrix is exact without them (IDA's own, dF/dy + c_j dF/dy'
  // throughout, is the matrix of a step of 1/c_j, whose iteration needs
  // c_j far beyond a stiff model's rates to converge).
  std::vector<char> m_ofState;
  // Per triplet of the model rows, its row and its step column; per row
  // the size of its terms at the point of the last matrix, and per IDA
  // unknown the correction that round-off of that size in every row gives
  // through the step's matrix (the Newton test's floor, zek_ida_start.h),
  // found once the matrix is factorised.
  std::vector<int> m_tripletRow, m_tripletColumn;
  // The reported unknowns left out of the tests (ReportOnly), the rows that
  // give them, and each IDA unknown's and row's place among them (-1).
  std::vector<int> m_reportColumns, m_reportRows, m_reportAt, m_reportRowAt;
  // Each reported unknown at its rows' answer, the rest held, at time t:
  // the steps' Newton iterations, which do not weigh them, leave them
  // where their last correction did (on a matrix of an earlier step).
  void settleReports(double t);
  std::vector<double> m_rowSize, m_floor;
  bool m_floorPending = false;
  // IDA's bound on a first correction taken with no rate, over its
  // Newton test's bound (1e-4 of its 1e-4).
  static constexpr double kNoRate = 1e-8;
  // Of an index-1 run: whether a correction IDA's Newton test calls
  // diverging goes past what round-off gives (zek_ida.cpp), del the
  // correction, ewt IDA's weights, tol its bound.
  bool beyondRoundOff(const double* del, double tol, const double* ewt);
  void roundOffFloor();
  // Past the floor, after a step's Newton iterations failed on round-off
  // alone (Step): per IDA unknown the spread of what a unit of round-off in
  // the size of each row's terms gives it through the step's matrix, over
  // the rows' signs (the root of the sum of the squares), found for an
  // unknown only where its correction lies past its floor, NaN until then
  // for the step's matrix.
  bool beyondSpread(const double* del, double tol, const double* ewt, double sum);
  double roundOffSpread(int k);
  std::vector<double> m_spread, m_spreadRow;
  std::vector<std::pair<double, int>> m_pastFloor;  // beyondSpread's unknowns past their floors, the furthest first
  bool m_refusedWithinSpread = false;  // a correction of this Step refused past the floor, within the spread
  bool m_weighSpread = false;          // from such a failed step on (Step)
  // Per IDA unknown the least floor met over the tries since the last
  // Restart not after failed steps (Resume), the floor of the longest of
  // them (convergedWithinBounds).
  std::vector<double> m_stepFloor;
  void foldFloor();
  bool m_resuming = false;  // Resume: a Restart keeps m_stepFloor
  bool m_consistentStart = false;
  bool m_asItStands = false;  // the last restart goes on from the point before it (goOnAsItStands)
  bool m_indexOne = true;
  std::unique_ptr<IdaStart> m_start;  // the start of a restart, and the slopes of the first
  bool m_slopesPending = false;       // the algebraic unknowns' y' are still to be given
  // The first step after a restart, and what it retries from (Step): the
  // restart's point and the rates its algebraic unknowns had before it.
  struct FirstStep {
    bool pending = false;
    double t = 0.0;
    std::vector<double> y, yp, ratesBefore;
  } m_firstStep;
  // IDA's first step measured on the rates the algebraic unknowns had
  // before the restart (0 where that is no shorter than IDA's own).
  double firstStepOnRatesBefore(double tStop) const;
  struct Bound {
    int k;
    double lower, upper;
    double slack = 0.0;  // the absolute part of the distance allowed beyond either bound (see withinBounds)
    bool byStep = false;  // no consistent start determines it: the Newton test weighs it by the step
  };
  std::vector<Bound> m_bounds;  // checked at every evaluation
  // The bounds weighed by the step (m_bounds' indices, in their order; none
  // where no unknown is) and each one's value at the last evaluation (the
  // iterate before the last correction): the converged iterate's check
  // reads these alone.
  std::vector<int> m_byStepBounds;
  std::vector<double> m_byStepEvaluated;
  // Per IDA unknown the sign IDA holds it to (its constraint, 0: none) and
  // the distance from 0 the error test tells apart from 0 (LimitNote).
  std::vector<double> m_sign, m_signSlack;
  std::string m_pastSign;  // PastSignNote
  // Whether the last Step failed on its corrector or its error test
  // (IDA_CONV_FAIL, IDA_ERR_FAIL), read by atLimits; false after a
  // Restart.
  bool m_failedOnSteps = false;
  double m_rootN = 1.0;         // the root of the number of unknowns
  IdaCounts m_banked;           // of the restarts before the current one
  CrossingCounts m_crossings;
  // IDA's interpolant at t, as At gives it, of the IDA unknowns `which`
  // alone, into the search's own y and y' (Sundials::partY, partYp); false
  // where t lies outside the last step.
  bool interpolateSome(double t, const std::vector<int>& which);
  double crossing(double t, double tout, const std::vector<char>& held, const std::vector<char>& now);
};

}  // namespace zek
