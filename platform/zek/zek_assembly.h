// The assembler: one sparse system from the equations of a flowsheet.
//
// Every model object of the flowsheet (models, their sub-models and ports,
// structures) runs SetUpEquations and JacPattern; its rows follow those of
// the objects before it.  Unknowns are the free variables that occur in at
// least one registered non-zero; entries on parameters and fixed variables
// stay in the objects' patterns but not in the solved matrix, and loop
// indices never are unknowns.  A variable in no equation is no unknown;
// a note names the free ones (kIdleVariables), another the fixed ones,
// whose values nothing reads (kUnreadFixedVariables); each is said once
// while its list stays the same, and the flowsheet's ReportedPaths of it
// gives the whole list.
//
// A value given to a variable that the rows read (fixed, or held at the
// start of a run) is refused when it is not finite, lies outside the
// variable's bounds, or sits at a lower bound its type leaves out (a
// diameter of 0): one message names each with its value and range.
//
// More on it: README.md in this folder, section "zek_assembly.h".
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zek_address_table.h"
#include "zek_equations.h"
#include "zek_flowsheet.h"
#include "zek_solver.h"

namespace zek {

// The conditions of variables in no equation, as the notes say them.
inline constexpr char kIdleVariables[] = "free variable(s) in no equation";
inline constexpr char kUnreadFixedVariables[] = "fixed variable(s) in no equation";

// A recycle the start walk went round: its tears (each "FROM -> TO", the
// streams and signals from one model into the next), how many rounds it
// took, the largest change of a tear's value (against the larger of 1 and
// the value) in the last, and how the rounds ended (`outcome`; `settled`
// holds for TearOutcome::Settled alone).
//  Known             the tears' values were all known: no rounds.
//  Settled           the last round changed no value by more than the
//                    walk's tolerance.
//  NotSettled        the rounds ran out with values still changing.
//  NothingCameRound  no model of the loop gave a value at the tears'
//                    upstream ends, so the rounds changed nothing: the
//                    tears kept their first values, which nothing checked.
enum class TearOutcome { Known, Settled, NotSettled, NothingCameRound };

struct TearReport {
  std::vector<std::string> streams;
  int rounds = 0;
  double change = 0.0;
  TearOutcome outcome = TearOutcome::Known;
  bool settled() const { return outcome == TearOutcome::Settled; }
  // The rounds' values left a model of the loop without residuals: taken
  // back, the loop walked once from the tears' own values.
  bool takenBack = false;
  // Not settled, with a torn flow that grew steadily round after round
  // (start_walk::GrowsSteadily): its path, the rise per round, the
  // values of the first and last rounds.  Empty where none grew.
  std::string grows;
  double growth = 0.0, grewFrom = 0.0, grewTo = 0.0;
};

// The report as a line: "the recycle torn at A -> B, C -> D settled in
// 4 rounds (change 3.1e-07)", "... did not settle in 50 rounds (change
// 0.02)", with the flow that grew steadily where one did, "... had
// nothing come round it (...)".
std::string TearText(const TearReport& report);

// What a solve's Newton method is told of its start where a recycle of
// the walk did not settle or had nothing come round (NewtonOptions::
// startCaveat): those recycles' lines, joined by "; "; empty where every
// recycle settled or had its values known.
std::string UnsettledTears(const std::vector<TearReport>& reports);

struct SolveResult {
  bool ok = false;
  std::string message;  // the first problem, with names
  NewtonReport newton;
  std::vector<TearReport> tears;  // the start walk's recycles
  int equations = 0;
  int unknowns = 0;
};

// The degrees of freedom of a flowsheet, model by model: each top-level
// model's unknowns (the free variables of it and its sub-models and
// ports that its rows read) against its own equations and the
// connections and signals into it (a stream's link counts for the model
// it enters, a signal's for its target).  Their sum is the flowsheet's
// unknowns less its equations.  A model short of given values shows a
// positive count, one with a value too many a negative one; in a square
// flowsheet one model's given value may stand for another's (a pipe's
// delivery pressure setting a compressor's speed), their counts opposite.
// Where the flowsheet is not square, `candidates` are what the structure
// points to in each model, by the member's path in it: where the
// flowsheet lacks given values, the model's unknowns in the block that
// has too few equations (one of them is to be given); where it has too
// many, its given values in the block that has too many (one of them is
// to be freed).
struct ModelFreedom {
  std::string model;
  int unknowns = 0;
  int equations = 0;
  int joined = 0;  // connections and signals into it
  std::vector<std::string> candidates;
  int Degrees() const { return unknowns - equations - joined; }
};

struct FreedomReport {
  // False where the system could not be gathered (`error` says why).
  bool ok = false;
  std::string error;
  int equations = 0;
  int unknowns = 0;
  std::vector<ModelFreedom> models;
  int Degrees() const { return unknowns - equations; }
  // "degrees of freedom 1: D1 1 (92 unknowns, 91 equations): give one
  // of ...; T1 0 (...)"; the models that are not square first, then
  // those with candidates.
  std::string Text() const;
};

// What the assembled system is for.
//  Steady   time derivatives are 0 and no unknowns; specifications 2 and 8
//           are free.
//  Initial  the start of a dynamic run from given values: variables with
//           specification 2 are held at their values, those with 8 are
//           solved with their derivative held at 0, every other time
//           derivative that occurs is an unknown.
//  Step     one implicit integration step: variables with specifications
//           1, 2 and 8 and every time derivative that occurs are unknowns,
//           and each state (a variable whose derivative occurs) adds the
//           row  der(x) - c0 x - psi = 0  of the integration formula.
enum class Phase { Steady, Initial, Step };

class Assembly : public NonlinearSystem {
 public:
  explicit Assembly(Flowsheet& flowsheet, Phase phase = Phase::Steady)
      : m_fs(flowsheet), m_phase(phase) {}

  // Gathers the equations; false with Error() naming the problem.
  bool Assemble();
  // The given values' checks of Assemble again, on the values as they
  // stand (a run's given values changed between two output times): each
  // value within what it can be, and each model's relations of them.
  // False with the refusals in Error().
  bool CheckGiven();
  // The refusals the models' starts weighed (zek::NoteNoAnswer with its
  // operands) whose operands are each given or settled at `x`, the
  // start: an unknown is settled where every row of the block triangular
  // form it rests on (its own block's and those its rows read, in turn)
  // meets Newton's residual test there, `tolerance` on |f_i| over the
  // row's largest |dF_i/dx_j| scale_j.  Those rows decide their unknowns
  // without the rest of the system, so a solve that meets them leaves
  // these values, and the refusal stands at any answer near the start.
  // Each after "\n  "; empty where none is (or the system is structurally
  // singular, or cannot be evaluated at x).
  std::string RefusedAtStart(const std::vector<double>& x, double tolerance);
  // Each model's word on the given values that hold its states through
  // derivatives in time, and what to give in their place for a run
  // (ZQ_ModelType::NoteHeldStates): a line each after "\n  ", empty where
  // no model says anything.
  std::string HeldStatesNotes() const;
  const std::string& Error() const { return m_error; }
  // What the last Assemble noted of the given values (zek_plausible.h,
  // ZQ_ModelType::NoteGiven): a line each after "\n  ", said to the user
  // as host information after "given values that look mistaken: ", the
  // first on that line; empty where nothing looked amiss.
  const std::string& Notes() const { return m_notes; }
  // `message` of a solve that failed, the notes first: what looked amiss
  // before the solve is the likelier cause than what the solve met.
  std::string WithNotes(const std::string& message) const;

  // NonlinearSystem
  int Size() const override { return static_cast<int>(m_unknowns.size()); }
  void Pattern(std::vector<int>& rows, std::vector<int>& cols) override;
  bool Residuals(const double* x, double* f) override;
  bool Jacobian(const double* x, double* values) override;
  std::string UnknownName(int j) const override;
  std::string EquationName(int i) const override;
  double Scale(int j) const override;
  double Lower(int j) const override;
  double Upper(int j) const override;
  // A model's own level, liquid holdup or liquid volume (LEVEL, ML, VL).
  std::string LiquidHolder(int j) const override;
  bool StructureChanged() override;
  // A part evaluates the models that hold the rows listed, and the
  // connection and formula rows among them; a move sets the unknowns
  // moved alone.
  void HoldPoint(const double* x) override { SetValues(x); }
  void MoveUnknowns(const int* cols, const double* values, int count) override;
  bool PartResiduals(const int* rows, int count, double* f) override;
  bool PartJacobian(const int* rows, int count, double* values) override;

  int Equations() const { return m_rows; }
  Phase GetPhase() const { return m_phase; }

  // The states: variables whose time derivative occurs in an equation, in
  // the order they were met.  In the step phase each has a row of the
  // integration formula; its coefficients are set before every step.
  struct State {
    ZQ_Variable* variable;
    int derivativeColumn;  // -1: the derivative is no unknown
    int valueColumn;       // -1: the value is no unknown (fixed)
  };
  const std::vector<State>& States() const { return m_states; }
  // Run-time conditions: whether each holds at the current values, and the
  // name of condition k ("model: ZQ_If3").
  std::vector<char> ConditionStates() const override;
  std::string ConditionName(int k) const;
  // The states no model of the system can be in at the current values
  // (ZQ_ModelType::CheckAnswer, as a converged answer's), a line each;
  // empty where every one can.
  std::string RefusedStates() const;
  // The system's objects whose answer is checked at all (ZQ_ModelType::
  // ChecksAnswer), in the system's order, which is the flowsheet's.
  const std::vector<ZQ_ModelType*>& CheckingModels() const;
  // Per condition a value whose sign changes where the condition does
  // (ConditionMargins below), at the current values.
  int Conditions() const;
  void ConditionMargins(double* out) const;
  // The margin of condition k alone (its place in ConditionMargins).
  double ConditionMargin(int k) const;
  // Per condition the columns of the unknowns its margin reads, in the
  // order of ConditionMargins (given values, no unknowns, left out).
  const std::vector<std::vector<int>>& ConditionColumns() const;
  // Holds the models' branches at `states` (one per condition, as
  // ConditionStates gives them) whatever the values, or lets them follow
  // the values again (null).
  void HoldBranches(const std::vector<char>* states);
  // Lets the branches follow the values for a while, and holds them again
  // where they were held (a held branch that has no value at a point).
  void ReleaseBranches() { applyHeld(nullptr); }
  void ResumeBranches() { applyHeld(m_held.empty() ? nullptr : &m_held); }
  bool BranchesHeld() const { return !m_held.empty(); }
  const std::vector<char>& HeldBranches() const { return m_held; }
  // The rows of the model equations and connections: all but the
  // integration formula's (all rows outside the step phase).
  int ModelRows() const { return m_firstStateRow; }
  // The triplets of those rows, all before the integration formula's.
  int ModelTriplets() const { return m_firstStateTriplet; }
  // Per model triplet, whether it lies in a branch the last Jacobian of its
  // model did not write (a conditional's branch not in force there).
  std::vector<char> IdleTriplets() const;
  // Residuals and Jacobian entries of those rows alone, for a solver that
  // integrates by itself (the derivatives are its own unknowns): f holds
  // ModelRows() of them, values ModelTriplets().
  bool ModelResiduals(const double* x, double* f);
  bool ModelJacobian(const double* x, double* values);
  void SetFormula(double c0, const std::vector<double>& psi) {
    m_c0 = c0;
    m_psi = psi;
  }
  // The pre-call pass: every procedure object of the system gets its
  // Precall before a solve; false with Error() when one fails.
  bool Precall();
  // Procedure rows whose only unknown is the procedure's own output see
  // nothing a solve changes: what they give depends on the time and the
  // solution mode alone (the mode itself, a clock).  SettleOwnOutputs
  // moves those outputs in x to what the procedures give now, by a Newton
  // step of their own rows (exact for a row output - value), so that a
  // solve after a change of time or mode starts on the branches that
  // belong to it.  Rows already met are left alone; the evaluations made
  // are counted.
  struct Evaluations {
    int residuals = 0;
    int jacobians = 0;
  };
  Evaluations SettleOwnOutputs(std::vector<double>& x);
  // The degrees of freedom of what the last Assemble gathered, by
  // top-level model (FreedomReport), without candidates where the system
  // is square.
  FreedomReport Freedom() const;
  const std::vector<ZQ_VarParam*>& Unknowns() const { return m_unknowns; }
  // Whether the rows read `v` as a given value (fixed, or held).
  bool ReadsGiven(ZQ_VarParam* v) const;
  // What the rows read besides unknowns, in the order they first read it.
  const std::vector<ZQ_VarParam*>& ReadValues() const { return m_readInOrder; }
  // The given values no row reads that the check of the given values
  // weighs all the same (a kind that sets their range: CheckGiven), as the
  // last check found them: with ReadValues, every given value it weighs.
  const std::vector<ZQ_REALVARIABLE*>& UnreadChecked() const { return m_unreadChecked; }
  // The same of real parameters: those whose kind sets their range (a
  // time scale, ZQ_REALPARAMETER::ZQ_OnlyPositive), a model's own or the
  // flowsheet's global a model links, that no row reads.
  const std::vector<ZQ_REALPARAMETER*>& UnreadCheckedParameters() const { return m_unreadParameters; }
  // The given variables (fixed, or held at a run's start) that `row` reads,
  // in the order it reads them; parameters left out.
  std::vector<ZQ_VarParam*> GivenIn(int row) const;
  // Current values of the unknowns.
  std::vector<double> Values() const;
  void SetValues(const double* x);
  // The array where the unknowns' values live while the system holds
  // them, in column order (Size() of them): what a solver writes here is
  // what the models' equations read, with nothing copied.  Residuals and
  // Jacobian at Point() copy nothing either.
  double* Point() { return m_run.data(); }
  // Gives back what only the assembly uses (each unknown's column by its
  // quantity, the set of what the rows read, the pattern's triplets, which
  // Pattern then makes from the objects' records and the unknowns' places)
  // and the room the lists grew into, once a solver has set up on the
  // system; a new Assemble makes them again.
  void Compact();

 private:
  struct Object {
    ZQ_ModelType* model;
    int firstRow;
    int rows;
    int firstEntry;  // position in the full entry vector
    int entries;
    int firstTriplet;  // of its first entry on an unknown
    // Whether its equations hold a delay, whose history the evaluation
    // tells which object it evaluates (BeginDelayObject); the others are
    // evaluated without touching the history.
    bool delays;
    // Whether its record has branches (run-time conditionals), whose
    // entries a Jacobian may leave unwritten.
    bool branches;
    // How many run-time conditions its record holds: the passes over the
    // conditions (the integrator's roots, each step) visit only the
    // objects that have some.
    int conditions;
  };
  bool isUnknown(ZQ_VarParam* v) const;

 public:
  // Per evaluated object (m_evaluated), the addresses an evaluation of it reads first (its host
  // record, its calls' list, ZQ_ModelType::EvaluationPlaces), up to
  // kAheadBlocks of them, then those of each of its procedure calls
  // (ZQ_ProcedureType::EvaluationPlaces): what an evaluation asks for a
  // few objects ahead.  Object k's are m_ahead[m_aheadEnds[k - 1] ..
  // m_aheadEnds[k]).  Taken after an evaluation of every object, whenever
  // the structure changed since they were last taken.  A column's stage
  // asks for 40 to 59 lines, most of them its table's refresh; an object
  // with a larger table asks for its first 4 KiB, and the processor's own
  // reading ahead follows the rest in sequence.
  static constexpr size_t kAheadBlocks = 64;

 private:
  std::vector<const void*> m_ahead;
  std::vector<unsigned> m_aheadEnds;
  // The objects whose answer is checked at all (ZQ_ModelType::
  // ChecksAnswer), for RefusedStates, taken again whenever the structure
  // changed since they were last taken.
  mutable std::vector<ZQ_ModelType*> m_checking;
  mutable unsigned long long m_checkingStamp = 0;
  mutable bool m_checkingTaken = false;
  // ConditionColumns' answer, for the structure of its stamp.
  mutable std::vector<std::vector<int>> m_conditionColumns;
  // Per condition its object's record and its place there (ConditionMargin),
  // made when first asked for under the same structure.
  mutable std::vector<std::pair<const ZQ_EquationRecord*, size_t>> m_conditionAt;
  mutable unsigned long long m_conditionAtStamp = 0;
  mutable unsigned long long m_conditionColumnsStamp = 0;
  mutable bool m_conditionColumnsTaken = false;
  unsigned long long m_aheadStamp = 0;
  void takeAhead();
  // What a solve takes as given, as the models' checks and notes ask it.
  struct SolveGiven final : ZQ_GivenTest {
    const Assembly& system;
    explicit SolveGiven(const Assembly& system) : system(system) {}
    bool Given(const ZQ_VarParam& v) const override { return !system.isUnknown(const_cast<ZQ_VarParam*>(&v)); }
  };
  // One object's residuals, or its Jacobian entries on unknowns at their
  // triplets; false with a diagnostic where it did not write what it holds.
  bool objectResiduals(const Object& o, double* f);
  bool objectJacobian(const Object& o, double* values);
  void setValue(int column, double x) { m_run.data()[column] = x; }
  // The value of one side of a connection or formula row: the point's
  // where it is an unknown, else the quantity's own.
  double valueAt(int column, ZQ_VarParam& v) const { return column >= 0 ? m_run.data()[column] : v.Value(); }
  double linkResidual(size_t k) const;
  double formulaResidual(size_t k) const;
  // The objects that hold the rows listed, in their order, into m_part.
  void partObjects(const int* rows, int count);
  std::vector<int> m_rowObject;    // per model row, its object
  std::vector<int> m_part;         // the objects of a part
  std::vector<char> m_inPart;      // per object, whether it is in m_part
  int columnOf(ZQ_VarParam* v);
  // Appends the matrix entry (row, col); its triplet, or -1 for no column.
  int addTriplet(int row, int col);
  // The row and column of every triplet, in order, after Compact.
  void tripletPattern(std::vector<int>& rows, std::vector<int>& cols) const;
  bool checkSquare();
  bool checkGivenValues(const std::vector<ZQ_Container*>& containers);
  bool checkGivenRelations(const std::vector<ZQ_Container*>& containers);
  void noteGiven(const std::vector<ZQ_Container*>& containers);
  std::string notesText() const;
  void applyHeld(const std::vector<char>* states);
  std::vector<char> m_held;  // the branches held, or empty
  bool checkRequiredPorts(const std::vector<ZQ_Container*>& containers);
  void reportUnread(const std::vector<ZQ_Container*>& containers);
  void gatherLinks();
  std::string initialConditionReport(const Singularity& parts) const;
  std::vector<std::vector<ZQ_VarParam*>> rowVariables() const;
  std::string describeBlocks(const Singularity& parts, bool unknowns) const;
  std::string indexNote(const std::vector<int>& rowMatch) const;
  std::string describeRow(int row) const;

  Flowsheet& m_fs;
  Phase m_phase;
  AddressTable<ZQ_VarParam> m_column;  // per unknown, its column
  // What the rows read besides unknowns (given variables, parameters, a
  // steady state's derivatives), and the given variables whose derivative
  // occurs; the set only while the system is assembled (Compact).
  AddressTable<ZQ_VarParam> m_read;
  std::vector<ZQ_VarParam*> m_readInOrder;  // the same, in the order the rows first read them
  std::vector<ZQ_REALVARIABLE*> m_unreadChecked;  // UnreadChecked
  std::vector<ZQ_REALPARAMETER*> m_unreadParameters;  // UnreadCheckedParameters
  void markRead(ZQ_VarParam* v) {
    if (m_read.Insert(v, 0).second) m_readInOrder.push_back(v);
  }
  std::vector<State> m_states;
  int m_firstStateRow = 0;
  int m_firstStateTriplet = 0;
  std::vector<int> m_stateTriplets;  // per state: triplet of der(x), of x (or -1)
  double m_c0 = 0.0;
  std::vector<double> m_psi;
  std::vector<Object> m_objects;
  // The objects a whole evaluation visits, in the same order: those with
  // rows, entries or anything else to evaluate (ZQ_ModelType::
  // EvaluatesNothing).  A model's ports and multiports without equations
  // of their own are a good share of the objects, and each one visited
  // is a few more lines of memory read per pass.
  std::vector<Object> m_evaluated;
  std::vector<ZQ_VarParam*> m_unknowns;
  // The unknowns' values, held in one array from the assembly on for as
  // long as the system lives (zek_values.h).
  ValueRun m_run;
  // The values of the given variables and derivatives the rows read, in
  // the order the rows first read them, held beside one another in the
  // same way: an evaluation reads them in the order it visits its objects,
  // as it reads the unknowns, not from each variable's own place.
  ValueRun m_givenRun;
  // Per full entry whether it is on an unknown: those have a triplet each,
  // in the entries' order.
  std::vector<char> m_entryTaken;
  std::vector<int> m_tripletRows, m_tripletCols;  // until Compact
  int m_triplets = 0;
  std::vector<double> m_entryBuffer;  // the entries of the largest object
  // Connection equations of the flowsheet: first - second = 0 per shared
  // variable, after the objects' rows.
  std::vector<std::pair<ZQ_VarParam*, ZQ_VarParam*>> m_links;
  // Per link the joined ports (null for a signal); its name is made only
  // for a report.
  std::vector<std::pair<ZQ_PortType*, ZQ_PortType*>> m_linkPorts;
  std::string linkName(size_t k) const;
  int m_firstLinkRow = 0;
  // Whether the last Assemble gathered every row and unknown (the
  // degrees of freedom can be counted), and the blocks of a system that
  // is not square.
  bool m_gathered = false;
  Singularity m_blocks;
  std::vector<int> m_linkTriplets;  // per link: triplet of first, of second (or -1)
  std::vector<int> m_linkColumns;   // per link: column of first, of second (or -1)
  // Per link end where its value is: an unknown's place in the run, or,
  // for an end that is no unknown, where its cell has its value (the
  // given values' array while the system holds them), so that the rows'
  // pass reads one array of places and each value beside the others, not
  // the end's column and then, for a given end, its place in a second
  // array, nor the quantity's object wherever the model has it; null for
  // a quantity without a cell, read through it.  Taken again whenever the
  // structure changed (a run that takes cells in or gives them back, its
  // own array's included, changes it).
  std::vector<const double*> m_linkAt;
  unsigned long long m_linkAtStamp = 0;
  bool m_linkAtTaken = false;
  void takeLinkPlaces();
  // The pair of variables is read only where neither the run nor a cell
  // has the value: on a whole evaluation, the links' pass reads their
  // places and the values alone.
  double linkEnd(size_t end) const {
    if (const double* at = m_linkAt[end]; at != nullptr) return *at;
    const auto& link = m_links[end / 2];
    return (end % 2 == 0 ? link.first : link.second)->Value();
  }
  std::vector<int> m_branchSignature;
  struct OwnOutput {
    int row, column, triplet;
  };
  std::vector<OwnOutput> m_ownOutputs;
  int m_rows = 0;
  int m_entries = 0;
  int m_conditions = 0;  // of every object
  std::string m_error;
  std::string m_notes;
};

// Per condition of the record a value that changes sign where the
// condition changes: the difference of a comparison's sides, positive
// where it holds; the smaller of two for "and", the larger for "or"; +1 or
// -1 for anything else (a text comparison).  For the integrator's root
// finding.
void ConditionMargins(const ZQ_EquationRecord& record, double* out);
// The same of the record's condition k alone.
double ConditionMargin(const ZQ_EquationRecord& record, size_t k);

// The models' start walk of a solve, after the assembly and before
// Newton's method (its pieces: zek_start_walk.h).  `initialGiven`: the
// walk of a dynamic run's initialisation, where the variables of spec
// Initial hold the run's initial values; elsewhere they are unknowns like
// free ones.  Returns the recycles' reports, upstream first.
std::vector<TearReport> RunStartWalk(Flowsheet& flowsheet, bool initialGiven = false);
// A run's restart after given values stepped (`stepped`, of `system`,
// the run's step system): the models that hold no state of it and read
// one of them, and those without a state their outlets reach, walk their
// starts again from their new inputs, upstream first, as the models'
// start walk would start them; every other unknown stands (known, as a
// solve gave it), and so do the walked models' given values.  A model
// without a state follows its inputs at once, and from the point before
// the step Newton's method may not reach its new point (a furnace
// restored from a trickle's subcooled feed to two phases).  With
// `statesHeld`, the models that hold states walk too, each state known at
// its value and their algebraic unknowns started from their statements
// given those states: the new point of a model whose branches a step
// changes (a pipe at rest whose ends' pressures now drive it backwards)
// may lie far from its point before the step along its old branches, as
// far from it as a steady state of the new inputs.  Returns whether any
// model walked (with `statesHeld`, whether one that holds states did).
bool WalkAfterStep(Flowsheet& flowsheet, const Assembly& system, const std::vector<ZQ_VarParam*>& stepped,
                   bool statesHeld = false);
void UseModelStarts(bool on);
bool UsingModelStarts();
// What a solve found is known to later walks (MarkSolved).
void KeepSolved(const Assembly& system);

// What the models refuse of the values they hold now
// (ZQ_ModelType::CheckAnswer), a line each after "\n  "; empty where
// every model can be in that state.  `converged`: the values are a
// converged solve's (or a run's), and each line says what to give
// instead; else a failed solve's last iterate, of which they say what
// cannot be alone.
std::string RefusedState(Flowsheet& flowsheet, bool converged);

// What a run has reached that cannot be, after "at t = ...": where a
// model's first refusal is marked as its own liquid filling it past its
// top or run out (ZQ_ModelType::HolderRefusal), the note of that holder
// (zek_holder_note.h) and then its refusal without what to give instead
// (what a steady solve's given values would change; in a run the given
// flows filled or emptied it), the other models' refusals after them;
// elsewhere "the run reached a state that cannot be:" and RefusedState's
// lines.  Empty where every model can be in that state.
std::string RefusedRunState(Flowsheet& flowsheet, const Assembly& system);

// Whether the state Newton's method left `system` in (at `x`) is one
// every model can be in (ZQ_ModelType::CheckAnswer), and what the solve's
// message says.  A solve that converges to a state no model can be in (a
// velocity past the sound speed, vapour out of a full stage) has failed.
// Where the method failed and the state an attempt ended in is one no
// model can be in (a choked pipe's pressure falling to nothing), that
// state comes first, without what to give instead (a diverged iterate's
// overfilled stage says nothing of its volume), then what the starts found
// no answer to meet, and the method's own message last, the detail of how
// the solve ended after the causes the models name; the system keeps that
// state's values.  Each model's reason is
// said once: what its start found no answer to meet (zek::NoteNoAnswer)
// in place of what it refuses of a failed solve's iterate, and what it
// refuses of a converged answer in place of its start's note.  A failed
// solve's message ends with the system's notes (Assembly::WithNotes); a
// standing one's is Newton's.  The steady solve and a run's start alike
// (`steady`: a steady state is what the start looked for, else a run's
// initial state).
struct JudgedSolve {
  bool ok = false;
  std::string message;
};
JudgedSolve JudgeSolve(Flowsheet& flowsheet, Assembly& system, const NewtonReport& newton,
                       const std::vector<double>& x, bool steady = true);

// The degrees of freedom of the flowsheet as a solve of `phase` would
// gather it (built first where it needs a build), for a user to ask
// before solving.
FreedomReport DegreesOfFreedom(Flowsheet& flowsheet, Phase phase = Phase::Steady);

// Solves the steady state of the flowsheet: the start walk, then Newton's
// method; a converged answer that a model refuses is a failure.
// The line that ends a steady solve refused before Newton's first step
// (Assembly::RefusedAtStart), after the start's refusals.
inline constexpr const char* kRefusedAtStart =
    "no Newton step was taken: the values each refusal reads rest on rows met at the start, which no solve moves";

SolveResult SolveSteadyState(Flowsheet& flowsheet, const NewtonOptions& options = {});

}  // namespace zek
