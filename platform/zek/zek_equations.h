// The host side of the equation protocol.
//
// Every model object (ZQ_ModelType) keeps an equation record that the host
// fills while the object registers its equations:
//  - SetUpEquations: one equation per SetGroupLimits call, one non-zero per
//    AddNonZero, branch ends (AddConditional), connections, and the final
//    count (SetLocalEqnCount);
//  - JacPattern: every equation by index, name and group with its
//    expression tree in prefix order, every non-zero in append order, the
//    pattern position at every branch end, the procedure objects and the
//    conditions, and from these the nesting of conditionals, so the host
//    can evaluate and differentiate the trees it received.
// Residuals and Jacobian then rely on the record to skip groups, to place
// the entries of inactive branches (which hold 0.0), and to hand out the
// procedure objects again, by index and statement or in registration order.
//
// Group numbers: every SetLocalEqnCount raises ZQ_ModelType::m_stLastGroup
// by kGroupMargin, more than any class has blocks, so the trailing (empty)
// block numbers of a base class never meet the groups of the class derived
// from it.
#pragma once
#include <array>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zek_types.h"

class ZQ_ModelType;
class ZQ_Container;

namespace zek {

class Flowsheet;

constexpr int kGroupMargin = 10000;

// The model clock and the solution mode the host reports to models.
double Time();             // model time units since the start of the run
void SetTime(double t);
int SolutionMode();        // 1 steady state and initialisation, 2 integration
void SetSolutionMode(int mode);

// Value of a delayed operand: the host's delay hook.  It answers the
// operand's value one span back and the derivatives of that value with
// respect to the operand's current value and to the span.  Outside
// integration the answer is the current value with derivatives 1 and 0,
// so the library writes entries 1 (value) and 0 (span); during integration
// the host answers from the history it keeps of each delayed expression,
// known by the object being evaluated and the order of the delays it
// evaluates.
struct DelayAnswer {
  double value;
  double dValue;  // d answer / d current value
  double dSpan;   // d answer / d span
};
using DelayHook = DelayAnswer (*)(const void* object, int occurrence, double value, double span);
DelayAnswer DelayValue(double value, double span);
void SetDelayHook(DelayHook hook);
// The turn of the next delay the object evaluates (its occurrence), and
// the turn set back, for an expression evaluated again within the same
// evaluation (a set operator's parts for its derivatives).
int DelayCursor();
void SetDelayCursor(int turn);
// The object whose equations are evaluated next (null: none) and the
// flowsheet it belongs to; restarts the count of its delays.  An object of
// another flowsheet than the one a run keeps its delay history for is
// evaluated at its current values and stays out of that history.
void BeginDelayObject(const void* object, const Flowsheet* owner);

}  // namespace zek

class ZQ_ProcedureType;
class ZQ_ProcedureEquationType;

// One expression-tree node as received in prefix order.  A flowsheet
// keeps one per operator and operand of every equation, so the node is
// small (16 bytes): its kind says which of op, integer, real, var and
// text it holds, and a text (an option's value a condition compares with)
// is kept once for the process (zek::KeptText).
struct ZQ_TreeNode {
  enum Kind : unsigned char { Op, Real, Int, Text, Term, Index } kind = Op;
  bool inCondition = false;      // part of a condition's tree
  union {
    int op = 0;                  // operator code (kind Op)
    int integer;                 // kind Int, and the value of an Index term
  };
  union {
    double real = 0.0;           // kind Real
    ZQ_VarParam* var;            // kind Term
    const char* text;            // kind Text
  };
};
static_assert(sizeof(ZQ_TreeNode) == 16, "one per operator and operand of every equation");

namespace zek {
// A copy of `text` that lives as long as the process, one for equal texts.
const char* KeptText(const char* text);
// The same copy as a string.
const std::string& KeptString(const char* text);

// An equation's name: the process's one copy of its text (KeptString), so
// that the equations of a loop and the objects of a class keep their
// names once.  Read as a const std::string; equal names are the same copy.
class KeptName {
 public:
  KeptName() : m_text(&KeptString("")) {}
  KeptName(const char* text) : m_text(&KeptString(text ? text : "")) {}
  KeptName(const std::string& text) : m_text(&KeptString(text.c_str())) {}
  operator const std::string&() const { return *m_text; }
  const std::string& str() const { return *m_text; }
  const char* c_str() const { return m_text->c_str(); }
  std::size_t size() const { return m_text->size(); }
  std::size_t length() const { return m_text->size(); }
  bool empty() const { return m_text->empty(); }
  char operator[](std::size_t k) const { return (*m_text)[k]; }
  char front() const { return m_text->front(); }
  char back() const { return m_text->back(); }
  std::string::const_iterator begin() const { return m_text->begin(); }
  std::string::const_iterator end() const { return m_text->end(); }
  template <class... A>
  std::string substr(A&&... a) const { return m_text->substr(std::forward<A>(a)...); }
  template <class... A>
  std::size_t find(A&&... a) const { return m_text->find(std::forward<A>(a)...); }
  template <class... A>
  std::size_t rfind(A&&... a) const { return m_text->rfind(std::forward<A>(a)...); }
  template <class... A>
  int compare(A&&... a) const { return m_text->compare(std::forward<A>(a)...); }
  template <class A>
  bool starts_with(A&& a) const { return m_text->starts_with(std::forward<A>(a)); }
  template <class A>
  bool ends_with(A&& a) const { return m_text->ends_with(std::forward<A>(a)); }

  friend bool operator==(const KeptName& a, const KeptName& b) { return a.m_text == b.m_text; }
  friend bool operator==(const KeptName& a, const std::string& b) { return *a.m_text == b; }
  friend bool operator==(const KeptName& a, const char* b) { return *a.m_text == b; }
  friend bool operator<(const KeptName& a, const KeptName& b) { return *a.m_text < *b.m_text; }
  friend std::string operator+(const KeptName& a, const std::string& b) { return *a.m_text + b; }
  friend std::string operator+(const std::string& a, const KeptName& b) { return a + *b.m_text; }
  friend std::string operator+(const KeptName& a, const char* b) { return *a.m_text + b; }
  friend std::string operator+(const char* a, const KeptName& b) { return a + *b.m_text; }
  friend std::string operator+(const KeptName& a, char b) { return *a.m_text + b; }
  friend std::string operator+(char a, const KeptName& b) { return a + *b.m_text; }
  friend std::string operator+(const KeptName& a, const KeptName& b) { return *a.m_text + *b.m_text; }
  friend std::ostream& operator<<(std::ostream& out, const KeptName& n) { return out << *n.m_text; }

 private:
  const std::string* m_text;
};
}  // namespace zek

// An equation's tree: `size` nodes in prefix order from `first` on in a
// node list (its record's, which holds the trees of all its equations one
// after the other, or a tree of its own).
class ZQ_TreeView {
 public:
  ZQ_TreeView() = default;
  ZQ_TreeView(const std::vector<ZQ_TreeNode>& nodes, int first, int size)
      : m_nodes(&nodes), m_first(first), m_size(size) {}
  // The whole of `nodes`, which must outlive the view.
  ZQ_TreeView& operator=(const std::vector<ZQ_TreeNode>& nodes) {
    *this = ZQ_TreeView(nodes, 0, static_cast<int>(nodes.size()));
    return *this;
  }
  ZQ_TreeView& operator=(std::vector<ZQ_TreeNode>&&) = delete;
  const ZQ_TreeNode* begin() const { return m_nodes ? m_nodes->data() + m_first : nullptr; }
  const ZQ_TreeNode* end() const { return begin() + m_size; }
  std::size_t size() const { return static_cast<std::size_t>(m_size); }
  bool empty() const { return m_size == 0; }
  const ZQ_TreeNode& operator[](std::size_t k) const { return begin()[k]; }
  const ZQ_TreeNode& front() const { return *begin(); }
  const ZQ_TreeNode& back() const { return begin()[m_size - 1]; }
  int first() const { return m_first; }
  // A copy of its nodes, for what takes a tree as a list of its own.
  operator std::vector<ZQ_TreeNode>() const { return std::vector<ZQ_TreeNode>(begin(), end()); }
  // One node more (the last of the list it views).
  void grow() { ++m_size; }

 private:
  const std::vector<ZQ_TreeNode>* m_nodes = nullptr;
  int m_first = 0;
  int m_size = 0;
};

class ZQ_EquationRecord {
 public:
  // --- what set-up registered ---
  // Once the pattern is complete, a run of equations of one group is one
  // entry, its non-zeros summed.
  struct SetupEquation {
    int group = 0;
    int nonZeros = 0;
  };
  std::vector<SetupEquation> setupEquations;
  int setupBranchEnds = 0;
  int setupCount = -1;  // SetLocalEqnCount
  // Why the model's last operation failed, as it told its message sink
  // (zek::NoteFailure); cleared with the set-up.
  std::string failure;

  // --- what the pattern sent ---
  // The members of the records below are ordered for size: a flowsheet
  // keeps one per equation and non-zero.
  struct Equation {
    zek::KeptName name;
    ZQ_TreeView tree;  // in `nodes`
    ZQ_ProcedureType* procedureObject = nullptr;
    int index = 0;  // relative to the object
    int group = 0;
    int firstNonZero = 0;  // position in nonZeros
    int nonZeroCount = 0;
    int eqnId = 0;
    int flag = 0;  // the procedure statement's flag, kept as given
    bool procedure = false;  // an equation of a procedure call
  };
  struct NonZero {
    int equation = 0;  // relative index
    int indexValue = 0;
    ZQ_VarParam* var = nullptr;  // null for a loop index
  };
  struct BranchEnd {
    int nonZeroPosition = 0;  // non-zeros appended before it
    int group = 0;
  };
  struct ProcCall {
    ZQ_ProcedureType* object = nullptr;  // one reference held
    int group = 0;
    int firstEquation = 0;
    int equationCount = 0;
    int eqnId = 0;
    int firstNonZero = 0;
    int nonZeroCount = 0;
    std::string name;
  };
  struct Condition {
    int firstEquation = 0;
    std::string name;
    int depth = 0;
    std::vector<ZQ_TreeNode> tree;
  };
  // Conditionals as nested items, for evaluating trees row by row.
  struct Item {
    int equation = -1;   // index into equations, or -1 for a conditional
    int condition = -1;  // index into conditions
    // A conditional's two branches; an equation's item has none and stays
    // small (one per equation).
    std::unique_ptr<std::array<std::vector<Item>, 2>> branches;
    static const std::vector<Item>& none() {
      static const std::vector<Item> empty;
      return empty;
    }
    const std::vector<Item>& first() const { return branches ? (*branches)[0] : none(); }
    const std::vector<Item>& second() const { return branches ? (*branches)[1] : none(); }
  };

  std::vector<Equation> equations;  // in the order they were added
  std::vector<ZQ_TreeNode> nodes;   // the equations' trees, in their order
  std::vector<NonZero> nonZeros;
  std::vector<BranchEnd> branchEnds;
  std::vector<ProcCall> procCalls;
  std::vector<Condition> conditions;
  // Left empty by a complete pattern without conditions: then every
  // equation stands for its row in the order of `equations`.
  std::vector<Item> items;
  int patternCount = 0;       // the count JacPattern returned
  int rowCount = 0;           // distinct equation indices
  std::string error;          // protocol faults seen while recording

  // --- evaluation cursors and bases ---
  int residualBase = 0;
  int jacobianBase = 0;
  size_t branchCursor = 0;
  size_t procCursor = 0;
  // Per branch end, whether the last Jacobian wrote that branch's entries,
  // and where it stopped writing (from the model's first entry): a branch
  // not written holds its entries from there to its end at 0.
  std::vector<char> branchWritten;
  std::vector<int> branchStopped;

  ~ZQ_EquationRecord();
  void ClearSetup();
  void ClearPattern();
  // Gives back the room the lists grew into while the pattern came in,
  // once it is complete (nothing is added until the next ClearPattern).
  void Compact();

  // Equations and non-zeros of one group (group 0: all).
  int RowsInGroup(int group) const;
  int NonZerosInGroup(int group) const;
  bool HasGroup(int group) const;

  // Value of row `row` from the received trees; with `term` >= 0 also the
  // derivative with respect to that occurrence (its position in the row's
  // non-zeros).  False when the row has no tree.
  bool EvaluateRow(int row, double& value, int term, double* derivative) const;
  // The equation (its position in `equations`) that row `row` stands for
  // at the current values: in a conditional's row, the one of the branch
  // each condition on the way chooses; -1 when none does.  `condition`,
  // where given, receives the innermost condition that chose it (-1 for
  // a row outside conditionals).
  int EquationInForce(int row, int* condition = nullptr) const;
  // The tree's value of every row, in row order.
  std::vector<double> EvaluateAll() const;
  // Whether each condition holds at the current values, in the order the
  // conditions were received (a condition inside a branch not taken is
  // evaluated all the same).
  std::vector<char> ConditionStates() const;

  // Used while recording.  The lists of the branches open now, innermost
  // last; the items themselves are open outside every branch.
  std::vector<std::vector<Item>*> openLists;
  std::vector<Item>& openList() { return openLists.empty() ? items : *openLists.back(); }
  int condDepthReading = -1;  // condition being received, or -1
  bool pendingBranchEnd = false;
  bool patternDone = false;   // the pattern came in in full
  void resolvePendingBranchEnd(bool conditionFollows, int firstEquation);
};

namespace zek {

// The result of SetUpEquations and JacPattern of one object.
struct PreparedObject {
  ZQ_ModelType* model = nullptr;
  int setupEquations = 0;  // SetUpEquations' result
  int setupNonZeros = 0;   // registered non-zeros, procedure calls' included
  int equations = 0;       // JacPattern's result
  int nonZeros = 0;        // appended to the pattern arrays
  std::vector<int> rows, cols;
};

// Runs SetUpEquations and JacPattern of one object (not of its sub-models)
// and checks that the pattern stays within what set-up registered.  A
// failed set-up's error ends with the model's reason, where it gave one.
// `inOrder`: the procedure objects the pattern makes are placed after
// those made before (zek_placed.h), as a pass over every object in the
// flowsheet's order asks.
bool PrepareObject(ZQ_ModelType& model, PreparedObject& out, std::string& error, bool inOrder = false);

// The model library's messages go to the sink its initialisation record
// names, which need not be the host's; beside its message, a model whose
// equation operation fails tells the host why, so that the host's own
// report of the failure can say it.
void NoteFailure(ZQ_ModelType& model, const std::string& why);

}  // namespace zek

// A connection between two ports: one equation per variable the two ports
// share by name, port1's value minus port2's.
class ZQ_Connection : public ZQ_Object {
 public:
  ZQ_Connection(ZQ_Container& first, ZQ_Container& second);
  int AddEquations(ZQ_ModelType* model, int*& rows, int*& cols, int& eqnCount, const char* name);
  int Residuals(int& i, double* res);
  int Jacobian(int& i, double* jac);
  int EquationCount() const { return static_cast<int>(m_pairs.size()); }
  // The variables the two ports share, first port's then second's.
  const std::vector<std::pair<ZQ_VarParam*, ZQ_VarParam*>>& Pairs() const { return m_pairs; }
  int m_group = 0;

 private:
  std::vector<std::pair<ZQ_VarParam*, ZQ_VarParam*>> m_pairs;
};
