// The equations of one class as a build left them: every operand found,
// every sum unrolled over its set, every statement in walk order.
//
// The set-up and the pattern walk the class's body; the residuals and the
// Jacobian run what a walk of the body recorded after the build (the
// record walk, boundary/dsl.h).  A recorded equation is the expression
// itself with each operand a place in the operand table of the object
// that runs it: the table holds, for each quantity, where its value is
// read (a variable's or derivative's cell, platform/zek/zek_values.h: a
// solve's array while one holds it), so an evaluation reads values
// straight from where the solver writes them, with no look-up, no set
// walk and no text.  Both branches of every run-time conditional are
// recorded, each under its conditional; which one is in force is decided
// on every evaluation, as before.
//
// A record holds nothing of the object that made it but its table (and
// the object's path in its messages, as a mark): the objects of a class
// whose records come out the same, statement by statement, share one
// (SharedRecords), each with its own table.  More: README.md, "program.h".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class ZQ_ModelType;
class ZQ_VarParam;
class ZQ_GivenTest;

namespace vandor::eq {

// The mark in a refusal's message (Mode::refuseAnswer) before what to
// give instead.
inline constexpr char kInsteadMark = '\x1d';
// ": advice", marked as what to give instead: shown only in the refusal
// of a converged answer.
inline std::string InsteadAtAnswer(const std::string& advice) { return std::string(1, kInsteadMark) + ": " + advice; }
// The marks a refusal's message opens with where what it refuses is the
// holder's own liquid filling it past its top (kFilledMark) or run out
// (kDriedMark): a run that reaches such a state names the holder, its
// holdups and the flows given on it, which did it, and what to change of
// them, in place of what the model would have given instead
// (zek_holder_note.h).  The mark is no part of the message.
inline constexpr char kFilledMark = '\x1c', kDriedMark = '\x1f';
inline std::string FilledHolder(const std::string& message) { return std::string(1, kFilledMark) + message; }
inline std::string DriedHolder(const std::string& message) { return std::string(1, kDriedMark) + message; }

// A record's operands are places in a table the object that runs it
// keeps, n places for n operands: at place k, the value of operand k where
// a cell holds it (a variable's, a time derivative's), as the last
// refresh (Program::refresh) read it from the cell; before the table, at
// place -1 - k, the quantity itself, which only the start walk, the
// given checks, the options and the parameters' values read; after it,
// at place n + k, where the cell of operand k has its value.  An
// evaluation reads the values alone, from one contiguous place: a read is
// the operand's place in the record and the value beside its neighbours,
// as an array of the object's own values would have it.
union Operand {
  const void* q;
  double v;
};
inline const ZQ_VarParam* QuantityOf(const Operand* table, int k) {
  return static_cast<const ZQ_VarParam*>(table[-1 - k].q);
}

// Where the Jacobian entries of recorded equations go, and the operands
// they read.
struct Sink {
  double* values;
  int i;
  const Operand* table;
};

// A group of recorded equations of one type, n of them at `data`, their
// operands in `table`: the residual of equation k into out[rows[k]] (rows
// null: out[k * step]), its entries into out from entries[k] on (entries
// null: from k * step on, or, step 0, one equation's after the other's).
using ValuesFn = void (*)(const void* data, const Operand* table, int n, const int* rows, int step, double* out);
using GradFn = void (*)(const void* data, const Operand* table, int n, const int* entries, int step, double* out);
// A recorded condition: whether it holds now.
using HoldsFn = bool (*)(const void* data, const Operand* table);
// A recorded expression's value now.
using ValueFn = double (*)(const void* data, const Operand* table);
// Whether n recorded objects of one type at `a` are those at `b`: the
// same operators, literals (bit for bit), places in the table, sums'
// lengths and texts.
using SameFn = bool (*)(const void* a, const void* b, int n);
// Puts n recorded objects of one type at `data` on the table's places as
// the record's finish orders them: place k becomes map[k].
using RenumberFn = void (*)(void* data, int n, const int* map);
// A value an answer's refusal shows: its recorded expression.
struct ShownValue {
  const void* data;
  ValueFn value;
  SameFn same;
  RenumberFn renumber;
};

// The operands of one recorded equation that carry a term, in the order its
// Jacobian entries come: a variable or parameter by its address, a loop
// index as null.  Up to `capacity` go to `out`, and where `slots` is given
// each one's place in the table to it (-1 for a loop index); the count is
// returned.
using OperandsFn = int (*)(const void* data, const Operand* table, const ZQ_VarParam** out, int* slots,
                           int capacity);
struct OperandList {
  const ZQ_VarParam** out;
  int* slots;
  int capacity;
  const Operand* table;
  int n = 0;
  void add(const ZQ_VarParam* q, int slot) {
    if (n < capacity) {
      out[n] = q;
      if (slots != nullptr) slots[n] = slot;
    }
    ++n;
  }
};

// Which statement an equation is: its number ("ZQ_Eqn<number>") or its own
// name, kept by the record for the start walk (boundary/starts.h).
struct Statement {
  int number = 0;
  const char* name = nullptr;
};

// Memory that goes back to the allocator of the library that made it,
// whichever library's code lets it go: a record is made by the code of the
// library that defines a class's equations and may be let go by another
// library's copy of the frame.
struct OwnedBlock {
  void* data = nullptr;
  void (*release)(void*) = nullptr;
};
// At least `bytes`, aligned for any standard type; throws std::bad_alloc.
OwnedBlock MakeBlock(std::size_t bytes);

// A growing array of plain values, in one owned block.
template <class T>
class PlainArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  PlainArray() = default;
  PlainArray(const PlainArray&) = delete;
  PlainArray& operator=(const PlainArray&) = delete;
  PlainArray(PlainArray&& o) noexcept { take(o); }
  PlainArray& operator=(PlainArray&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~PlainArray() { release(); }

  T* data() { return static_cast<T*>(m_block.data); }
  const T* data() const { return static_cast<const T*>(m_block.data); }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T& operator[](std::size_t k) { return data()[k]; }
  const T& operator[](std::size_t k) const { return data()[k]; }
  T& back() { return data()[m_size - 1]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }

  void push_back(const T& x) {
    const T copy = x;
    if (m_size == m_capacity) grow(m_size + 1);
    std::memcpy(static_cast<void*>(data() + m_size), &copy, sizeof(T));
    ++m_size;
  }
  // New places hold whatever they held.
  void resize(std::size_t n) {
    if (n > m_capacity) grow(n);
    m_size = n;
  }
  void clear() { m_size = 0; }
  void release() {
    if (m_block.data != nullptr) m_block.release(m_block.data);
    m_block = {};
    m_size = m_capacity = 0;
  }

 private:
  void take(PlainArray& o) {
    m_block = o.m_block;
    m_size = o.m_size;
    m_capacity = o.m_capacity;
    o.m_block = {};
    o.m_size = o.m_capacity = 0;
  }
  void grow(std::size_t need) {
    std::size_t capacity = m_capacity < 8 ? 16 : 2 * m_capacity;
    if (capacity < need) capacity = need;
    OwnedBlock b = MakeBlock(capacity * sizeof(T));
    if (m_size > 0) std::memcpy(b.data, m_block.data, m_size * sizeof(T));
    if (m_block.data != nullptr) m_block.release(m_block.data);
    m_block = b;
    m_capacity = capacity;
  }

  OwnedBlock m_block;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

struct Record;
// The records the objects of one class share, found by what they hold
// (one such set a class, kept by the frame).  Plain data that needs no
// destruction: a set outlives, empty, every record in it, and records
// leave it as their last object lets them go.
struct SharedRecords {
  Record** buckets = nullptr;
  OwnedBlock block;
  std::size_t capacity = 0;
  std::size_t count = 0;
};

class Program {
 public:
  // A region is the equations written between two other statements: its
  // groups (one per type of equation, in the order the types first come)
  // follow it, and each equation keeps its place in the region's rows and
  // entries.
  enum class StepKind : std::uint8_t { Block, Region, Equations, Condition, Call, Connection, Stop, Check, Given };
  struct Step {
    StepKind kind;
    bool marked = false;  // Stop, Check, Given: the message holds the object's path as marks
    bool oneStatement = false;  // Equations: all of one statement, `statements` holds it once
    signed char holder = 0;  // Check: marked as the holder filled (1) or run dry (-1)
    int group = 0;     // Block: its group, counted from the object's first
    int next = 0;      // Block, Condition, Region: the step after its last one
    int otherwise = 0; // Condition: the first step of the second branch
    int count = 0;     // Region, Equations: how many equations; Check, Given: how many shown values
    int terms = 0;     // Region: how many Jacobian entries
    int eqnId = 0;     // Call: the procedure's equation id
    int place = 0;     // Equations: its first member's place among the record's equations;
                       // Call: its place among its statement's calls (both branches of a condition count)
    std::size_t stride = 0;
    const void* data = nullptr;
    const int* rows = nullptr;     // Equations: places in the region's rows
    const int* entries = nullptr;  // Equations: first places in the region's entries
    int rowStep = 0;    // Equations: the rows' step where they are evenly spaced, else 0
    int entryStep = 0;  // Equations: the same of the entries' first places (of the region's one
                        // group too, where its members have as many entries each)
    ValuesFn values = nullptr;
    GradFn grad = nullptr;
    HoldsFn holds = nullptr;     // Condition: whether it holds; Stop: whether to stop;
                                 // Check: whether the answer is refused; Given: whether
                                 // the given values are
    SameFn same = nullptr;       // what `data` is, as two records compare it
    RenumberFn renumber = nullptr;  // its places in the table, as the finish orders them
    int ordinal = -1;            // Condition: its place in the order the host received them
    const char* name = nullptr;  // Call, Connection: the statement's name; Stop, Check, Given: the message
    const ShownValue* shown = nullptr;  // Check, Given: the values its message shows, `count` of them
    // Equations: what the start walk reads (never an evaluation): each
    // equation's statement and its operands.  Condition, Given, Check:
    // the operands of the condition, which the check of given values (and
    // a start that weighs a check) reads.
    const Statement* statements = nullptr;
    OperandsFn operands = nullptr;
    // Equations: the statement of member m.
    const Statement& statement(int m) const { return statements[oneStatement ? 0 : m]; }
  };

  // A copy records nothing: its operands are its own object's, found by
  // its own next record.
  Program();
  Program(const Program&);
  Program& operator=(const Program&);
  Program(Program&&) noexcept;
  Program& operator=(Program&&) noexcept;
  ~Program();

  bool recorded() const { return m_recorded; }
  void forget();
  // Starts a record of the body of the object at `path` (what its
  // messages are freed of, to be shared).
  void begin(const std::string& path);
  // Ends the record: it is complete and may run.
  void finish();
  // Takes, in place of this record, one of `shared` that holds the same
  // (the same statements, types of equation, literals, conditions, sums
  // and places in the table, compared in full), and otherwise offers this
  // one to the objects that record after it.  The table stays.
  void share(SharedRecords& shared);
  // Whether this object runs a record another object runs too.
  bool shared() const;

  // --- recording ---
  // Room for n objects of type T (what equations point to: unrolled sums,
  // conditions), kept until the record is forgotten.
  template <class T>
  T* placeParts(std::size_t n) {
    return static_cast<T*>(place(sizeof(T) * (n == 0 ? 1 : n), alignof(T)));
  }
  const char* keepText(const char* text);
  // The place in the table of the quantity `q`, its value read at `at`:
  // one place a quantity, in the order the walk first meets them (until
  // the finish puts them in order, order()).
  int operand(const ZQ_VarParam* q, const void* at);
  // One equation with `terms` Jacobian entries, copied into the region
  // being recorded.
  template <class T>
  void addEquation(const T& equation, ValuesFn values, GradFn grad, int terms, OperandsFn operands,
                   SameFn same, RenumberFn renumber, Statement statement) {
    static_assert(std::is_trivially_copyable_v<T>);
    addPending(&equation, sizeof(T), alignof(T), values, grad, terms, operands, same, renumber, statement);
  }
  int beginBlock(int group);
  void endBlock(int at);
  int beginCondition(const void* data, HoldsFn holds, OperandsFn operands, SameFn same, RenumberFn renumber);
  void beginOtherwise(int at);
  void endCondition(int at);
  void addCall(int eqnId, const char* name);
  void addConnection(const char* name);
  void addStop(const void* data, HoldsFn stops, SameFn same, RenumberFn renumber, const char* message);
  // A state a solve may pass through but never end at: refused where
  // `refuses` holds at the answer, with `message`, each "{}" in it the
  // next of the `n` shown values; `operands` those of the condition, which
  // a start that weighs it reads.  Evaluations skip it.
  void addCheck(const void* data, HoldsFn refuses, OperandsFn operands, SameFn same, RenumberFn renumber,
                const char* message, const ShownValue* shown, int n);
  // A relation of given values that no answer can meet: refused before a
  // solve where every operand of the condition (`operands`) is given and
  // `refuses` holds, with `message` filled as a check's.  Evaluations
  // skip it.
  void addGivenCheck(const void* data, HoldsFn refuses, OperandsFn operands, SameFn same, RenumberFn renumber,
                     const char* message, const ShownValue* shown, int n);

  // --- running ---
  // What one evaluation needs besides the record.
  struct Run {
    Run(ZQ_ModelType& model, double* values, int i, int requestedGroup, int firstGroup)
        : model(model), values(values), i(i), requestedGroup(requestedGroup), firstGroup(firstGroup) {}
    ZQ_ModelType& model;
    double* values;
    int i;
    int requestedGroup;
    int firstGroup;  // the object's first group, which the record's count from
    bool finished = false;
    int status = 0;
    std::string message;
  };
  void residuals(Run& run) const;
  void jacobian(Run& run) const;
  // What an evaluation reads first, in the order it reads it: this
  // object, the record and its steps, the table's values and places and
  // the stretches of its refresh; up to `capacity` into `out`, their
  // count returned.
  int places(const void** out, int capacity) const;
  // Every line the refresh reads and writes: the places it reads, the
  // cells it reads them from and the table's values.  At a million
  // unknowns these lie far out of the cache; asked for a few objects
  // ahead with the rest, they arrive while the objects before are
  // evaluated.  Appended to out[n, capacity), the new count returned.
  int refreshLines(const void** out, int n, int capacity) const;

  // The first refusal of the answer at the current values (of the checks
  // in force, as the branches at those values choose), after "\n  ";
  // false where there is none.  The first is the cause: a pipe choked at
  // one point has no state at the points behind it either.  `model`: the
  // object the record runs for, whose path its messages show.
  // `converged`: the values are a converged solve's; elsewhere (a failed
  // solve's last iterate) a message says what cannot be and leaves out
  // what to give instead (kInsteadMark).
  bool refusesAnswer(std::string& why, const ZQ_ModelType& model, bool converged) const;
  // Whether the first refusal of the answer at the current values
  // (refusesAnswer's) is marked as the holder filled (1) or run dry (-1),
  // and 0 where it is not marked; `refused` says whether there is one.
  int refusedHolder(bool& refused) const;
  // The refusals of the given values (addGivenCheck) whose operands
  // `given` all holds given, one a line after "\n  "; false where there
  // is none.  A refusal under a run-time conditional is weighed where the
  // conditional's operands are given too (its branch is then known), and
  // only in the branch they choose.
  bool refusesGiven(std::string& why, const ZQ_GivenTest& given, const ZQ_ModelType& model) const;
  // The first refusal of the answer whose operands `known` all holds,
  // weighed at the current values with what to give instead, after
  // "\n  "; false where there is none.  A run-time conditional is decided
  // where its operands are known.  For a start that weighs the model at a
  // state its own statements give (Starter::refusal).
  bool refusesAnswerOf(std::string& why, const ZQ_GivenTest& known, const ZQ_ModelType& model) const;
  // The same, with the operands of the condition that refuses, and of
  // every run-time conditional decided on the way to it (those that put
  // it in force among them), into `operands` (left as they were where
  // none refuses).
  bool refusesAnswerOf(std::string& why, const ZQ_GivenTest& known, const ZQ_ModelType& model,
                       std::vector<const ZQ_VarParam*>& operands) const;

  // --- the start walk (boundary/starts.h) ---
  // One recorded equation: the group it is in, its place there and the
  // operands of the object that runs it.
  struct Found {
    const Step* step = nullptr;
    int member = 0;
    int place = 0;  // among every equation of the record, both branches of each condition
    const Operand* table = nullptr;
    const Program* program = nullptr;  // the record's runner, whose values a residual refreshes
    explicit operator bool() const { return step != nullptr; }
  };
  // The first equation of `statement` among those in force at the current
  // values (the branch a condition takes at them; no branch the host
  // holds) that has `unknown` among its operands; none: empty.
  Found find(const Statement& statement, const ZQ_VarParam& unknown) const;
  // The same with any operands (null), or with `unknown` among them.
  Found find(const Statement& statement, const ZQ_VarParam* unknown) const;
  // Every equation in force at the current values, in the record's order.
  void inForce(std::vector<Found>& found) const;
  // Every equation of the record, both branches of each condition, in
  // the record's order (which the steps' addresses follow).
  void allEquations(std::vector<Found>& found) const;
  // How many equations that is.
  int equationCount() const;
  // Whether a condition chooses among equations (whose branch a value
  // that changes may turn).
  bool hasConditions() const;
  // Whether each condition of the record holds at the current values, in
  // the record's order (both branches' conditions): where none changes,
  // the same equations are in force.
  void decisions(std::vector<char>& held) const;
  // Whether the conditions still hold as `held` (from decisions) says.
  bool sameDecisions(const std::vector<char>& held) const;
  // Whether the record calls a procedure anywhere (either branch).
  bool hasCalls() const;
  // Whether it holds a check of the answer anywhere (either branch).
  bool hasChecks() const;
  // Its residual at the current values, and its operands with their
  // entries of the Jacobian there (the buffers resized).
  static double residual(const Found& f);
  static void entries(const Found& f, std::vector<const ZQ_VarParam*>& operands,
                      std::vector<double>& values);
  // Its operands alone (what tells whether it is ready), without the
  // entries' values.
  static void operands(const Found& f, std::vector<const ZQ_VarParam*>& operands);
  // The procedure calls of statement `name` in force at the current
  // values: each one's place among all calls of that statement in the
  // record (both branches of a condition count), in order.
  void callsInForce(const char* name, std::vector<int>& places) const;
  // Every procedure call in force at the current values, in the record's
  // order: its statement's name and its place among that statement's calls.
  struct CallPlace {
    const char* name;
    int place;
  };
  void callsInForce(std::vector<CallPlace>& calls) const;

  // Whether another record of the same body gives the same equations at
  // the current values: the same statements and types of equation in the
  // same order, the same conditional decisions and the same residuals, bit
  // for bit.  `where` tells the first difference.
  bool sameAs(const Program& other, std::string& where) const;

 private:
  struct Recording;

  // Every call step in the record's order, with whether it is in force at
  // the current values: visit(step, active), both branches walked.
  template <class Visit>
  void eachCall(Visit&& visit) const;
  // Whether the branch of condition step `s` is in force: the host's held
  // branch where it holds one, else the condition at the current values.
  bool inForce(const Run& run, const Step& s) const;

  void* place(std::size_t size, std::size_t align);
  // A stop's, a check's or a given check's step.
  void addTest(StepKind kind, const void* data, HoldsFn holds, OperandsFn operands, SameFn same, RenumberFn renumber,
               const char* message, const ShownValue* shown, int n);
  void addPending(const void* equation, std::size_t size, std::size_t align, ValuesFn values, GradFn grad,
                  int terms, OperandsFn operands, SameFn same, RenumberFn renumber, Statement statement);
  // Orders the table's places: the cells a solve's array holds first, in
  // the array's order, then the others as the walk met them; the record's
  // places follow, and the refresh copies each stretch of neighbouring
  // cells at once.
  void order();
  int push(const Step& s);
  // The record's own copy of an equation's name (one per run of equal names).
  const char* keepName(const char* name);
  // The record's own copy of a message, the object's path in it marked.
  const char* keepMessage(const char* message, bool& marked);
  // Closes the region being recorded: its equations grouped by type.
  void endRegion();
  void stop(Run& run, const Step& s) const;
  void residuals(Run& run, int first, int last) const;
  void jacobian(Run& run, int first, int last, bool active) const;
  const Step* steps() const;
  std::size_t stepCount() const;
  const Operand* table() const { return m_table.empty() ? nullptr : m_table.data() + m_table.size() / 3; }
  // Reads every cell's value into the table, where the record reads it:
  // done where an evaluation, a check or the start walk begins, since the
  // solver writes the cells between them.  Returns the table.
  const Operand* refresh() const;
  // The same of the cells that one equation reads, for the start walk's
  // evaluations of an equation alone: its value is the one a whole
  // refresh gives, at the cost of its own operands.
  void refresh(const Found& f) const;
  // A stretch of the table's places refreshed together: cells that are
  // neighbours where they live (`together`, one copy), or any others, each
  // read through its place.
  struct Stretch {
    int first;
    int count;
    bool together;
  };
  void letGo();

  Record* m_record = nullptr;  // shared by every object that runs it
  // The quantities, last first, then the values as last read, then where
  // the cells have them (refreshed from const evaluations: a copy of what
  // the cells hold, on the host's one thread).
  mutable PlainArray<Operand> m_table;
  PlainArray<Stretch> m_stretches;  // the table's values in order, as the refresh reads them
  Recording* m_recording = nullptr;  // while a walk records
  bool m_recorded = false;
};

// Whether every evaluation records the body afresh and compares it with
// the kept record (the check mode); off unless a test or the environment
// variable VANDOR_CHECK_RECORD=1 turns it on.
bool CheckingRecords();
void SetCheckingRecords(bool on);
// How many differences the check mode found since the last reset, and
// the text of the last one.
int RecordDifferences();
const std::string& LastRecordDifference();
void ResetRecordDifferences();
// Counts one difference and reports it through KrPrint.
void ReportRecordDifference(const std::string& path, const std::string& where);

}  // namespace vandor::eq
