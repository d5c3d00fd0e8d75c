/*
 * Builds a record of a model's equations as the model registers them, in the form of prefix trees,
 * non-zero entries, conditionals, procedure calls and connections, and evaluates those trees at
 * the current values. PrepareObject drives the two registration passes: SetUpEquations counts,
 * then JacPattern fills the record, and Compact trims it once the pattern is complete. Residuals
 * and Jacobian start an evaluation by resetting cursors, after which the skip and lookup calls
 * walk the record in the order it was registered. The delay hook, the time and the solution mode
 * are process-wide state, and BeginDelayObject restarts the numbering of delays for each object.
 */
#include "zek_equations.h"
#include "zek_delay_sites.h"
#include "zek_joints.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

#include "zek_container.h"
#include "zek_placed.h"
#include "zek_procedure.h"
#include "zek_record.h"

namespace zek {

namespace {
double g_time = 0.0;
int g_solutionMode = 1;
DelayAnswer currentValue(const void*, int, double value, double) { return {value, 1.0, 0.0}; }
DelayHook g_delay = currentValue;
const void* g_delayObject = nullptr;
// Numbers the delays since the last BeginDelayObject, from 0. The number reaches the hook as the
// occurrence, which a delay history uses as its position in the list ActiveDelaySites filled, so
// the numbering and that list have to follow the same order.
int g_delayCount = 0;
DelayObjectHook g_delayObjectHook = nullptr;
const Flowsheet* g_delayOwner = nullptr;  // whose objects the hook hears of
}  // namespace

const std::string& KeptString(const char* text) {
  // Made on first use and never destroyed: trees and equations are let go
  // during static destruction too.
  static auto* kept = new std::unordered_set<std::string>;
  // The set keeps one copy of equal texts, and its elements do not move when it rehashes. The
  // reference, and the pointer KeptText takes from it, therefore stay valid for the rest of the
  // process. The text must not be null; AddTerm turns a null into an empty text first.
  return *kept->insert(text).first;
}

const char* KeptText(const char* text) { return KeptString(text).c_str(); }

double Time() { return g_time; }
void SetTime(double t) { g_time = t; }
int SolutionMode() { return g_solutionMode; }
void SetSolutionMode(int mode) { g_solutionMode = mode; }
// The turn counts up whichever hook is installed. With none installed, currentValue answers with
// the operand itself: derivative 1 by the value and 0 by the span.
DelayAnswer DelayValue(double value, double span) {
  return g_delay(g_delayObject, g_delayCount++, value, span);
}
void SetDelayHook(DelayHook hook) { g_delay = hook ? hook : currentValue; }
int DelayCursor() { return g_delayCount; }
// Setting back a turn read earlier with DelayCursor makes the delays evaluated next take the same
// occurrence numbers again.
void SetDelayCursor(int turn) { g_delayCount = turn; }
void BeginDelayObject(const void* object, const Flowsheet* owner) {
  // An object of another flowsheet is passed on as null, so that a history kept for one flowsheet
  // answers its delays with the plain current value and records no series for them.
  if (owner != g_delayOwner) object = nullptr;
  g_delayObject = object;
  g_delayCount = 0;
  if (g_delayObjectHook) g_delayObjectHook(object);
}
void SetDelayObjectHook(DelayObjectHook hook, const Flowsheet* owner) {
  g_delayObjectHook = hook;
  // The owner goes with the hook, so no pointer to a flowsheet stays behind once the hook is
  // switched off.
  g_delayOwner = hook ? owner : nullptr;
}

}  // namespace zek

// --- the record ------------------------------------------------------------------------

ZQ_EquationRecord::~ZQ_EquationRecord() { ClearPattern(); }

void ZQ_EquationRecord::ClearSetup() {
  setupEquations.clear();
  setupBranchEnds = 0;
  // A count of -1 means set-up has not reported one yet; 0 would be a valid count.
  setupCount = -1;
  failure.clear();
}

// Gives back the reference AddProcCall took on each procedure object and empties whatever
// JacPattern builds. What set-up registered stays, because PrepareObject compares the pattern with
// it afterwards.
void ZQ_EquationRecord::ClearPattern() {
  for (auto& p : procCalls)
    if (p.object) p.object->Release();
  equations.clear();
  nodes.clear();
  nonZeros.clear();
  branchEnds.clear();
  procCalls.clear();
  conditions.clear();
  items.clear();
  openLists.clear();
  pendingBranchEnd = false;
  condDepthReading = -1;
  patternCount = 0;
  rowCount = 0;
  patternDone = false;
  error.clear();
}

namespace {
// Works through both branches of each conditional, to whatever depth they nest. Shrinking may move
// the items, so no pointer into these lists may be held across the call.
void compactItems(std::vector<ZQ_EquationRecord::Item>& items) {
  items.shrink_to_fit();
  for (auto& it : items)
    if (it.branches)
      for (auto& branch : *it.branches) compactItems(branch);
}
}  // namespace

void ZQ_EquationRecord::Compact() {
  // The open lists point into the items; a complete pattern has closed
  // them all.
  if (!openLists.empty()) return;
  openLists.shrink_to_fit();
  // What set-up registered is read by group from here on.
  size_t runs = 0;
  // Neighbouring entries of one group merge in place. Groups 3, 3, 5 with 2, 4 and 1 non-zeros
  // become group 3 with 6 and group 5 with 1. The non-zero total and the answer of HasGroup are
  // unchanged, but the number of entries is no longer the number of equations set-up registered.
  for (const SetupEquation& e : setupEquations)
    if (runs > 0 && setupEquations[runs - 1].group == e.group)
      setupEquations[runs - 1].nonZeros += e.nonZeros;
    else
      setupEquations[runs++] = e;
  setupEquations.resize(runs);
  setupEquations.shrink_to_fit();
  // Without conditions every equation is its own row's, in order.
  if (conditions.empty()) items.clear();
  equations.shrink_to_fit();
  nodes.shrink_to_fit();
  nonZeros.shrink_to_fit();
  branchEnds.shrink_to_fit();
  procCalls.shrink_to_fit();
  for (auto& c : conditions) c.tree.shrink_to_fit();
  conditions.shrink_to_fit();
  compactItems(items);
}

bool ZQ_EquationRecord::HasGroup(int group) const {
  for (const auto& e : equations)
    if (e.group == group) return true;
  for (const auto& p : procCalls)
    if (p.group == group) return true;
  for (const auto& e : setupEquations)
    if (e.group == group) return true;
  return false;
}

// Counts distinct rows, not equations, since the two branches of a conditional register their
// equations for the same rows. Row 4 given once in each branch counts as one. Group 0 stands for
// the whole record. It needs rowCount, which PrepareObject sets after the pattern.
int ZQ_EquationRecord::RowsInGroup(int group) const {
  std::vector<bool> seen(static_cast<size_t>(rowCount), false);
  int n = 0;
  for (const auto& e : equations) {
    if (group != 0 && e.group != group) continue;
    if (e.index >= 0 && e.index < rowCount && !seen[e.index]) {
      seen[e.index] = true;
      ++n;
    }
  }
  return n;
}

// Unlike the rows, the entries of both branches are added up, because each branch has its own
// slots in the Jacobian. A row with 3 terms in one branch and 2 in the other is 1 row and 5
// non-zeros.
int ZQ_EquationRecord::NonZerosInGroup(int group) const {
  int n = 0;
  for (const auto& e : equations)
    if (group == 0 || e.group == group) n += e.nonZeroCount;
  return n;
}

// A branch end is the end of a first branch when the condition follows it;
// anything else after it closes a second branch.  Decided at the next call.
void ZQ_EquationRecord::resolvePendingBranchEnd(bool conditionFollows, int firstEquation) {
  if (!pendingBranchEnd) return;
  pendingBranchEnd = false;
  std::vector<Item>& list = openList();
  if (conditionFollows) {
    // The first branch: the tail of the current list from its first item
    // at or after the conditional's first equation.
    auto firstIndexOf = [&](const Item& it) -> int {
      const Item* cur = &it;
      while (cur->equation < 0) {
        // A conditional with an empty first branch has no row to compare. The largest value counts
        // it as part of the branch being gathered.
        if (cur->first().empty()) return INT32_MAX;
        cur = &cur->first().front();
      }
      return equations[cur->equation].index;
    };
    // With rows 0 to 3 in the list and a conditional whose first equation is 2, start goes from 4
    // down to 2: rows 2 and 3 become the first branch, rows 0 and 1 stay. An inner conditional is
    // judged by its first row, so it moves as a whole.
    size_t start = list.size();
    while (start > 0 && firstIndexOf(list[start - 1]) >= firstEquation) --start;
    Item cond;
    // The condition itself is not in the list yet: AddCondExpress appends it right after this
    // call, so its index is the present size.
    cond.condition = static_cast<int>(conditions.size());
    cond.branches = std::make_unique<std::array<std::vector<Item>, 2>>();
    (*cond.branches)[0].assign(std::make_move_iterator(list.begin() + static_cast<long>(start)),
                               std::make_move_iterator(list.end()));
    list.erase(list.begin() + static_cast<long>(start), list.end());
    list.push_back(std::move(cond));
    // The pair of branches is allocated apart from the item, so this pointer stays good when the
    // surrounding list grows and moves its items.
    openLists.push_back(&(*list.back().branches)[1]);
  } else if (!openLists.empty()) {
    openLists.pop_back();
  } else {
    error = "a branch end without its conditional";
  }
}

namespace {

// Forward-mode evaluation of a prefix tree: value and the derivative with
// respect to one term occurrence.
struct Dual {
  double v = 0.0, d = 0.0;
};

// Reads the nodes once from left to right, each operator taking its operands from the nodes that
// follow it. An operand must therefore be read even where its value is not needed, or the next one
// would start at the wrong node. A term of -1 asks for the value alone.
class TreeEval {
 public:
  TreeEval(const ZQ_TreeNode* nodes, size_t size, int term) : m_nodes(nodes), m_size(size), m_term(term) {}
  TreeEval(const ZQ_TreeView& tree, int term) : TreeEval(tree.begin(), tree.size(), term) {}
  TreeEval(const std::vector<ZQ_TreeNode>& tree, int term) : TreeEval(tree.data(), tree.size(), term) {}
  Dual run() { return runAt(0); }
  // The value of the subtree that starts at node `pos`.
  Dual runAt(size_t pos) {
    m_pos = pos;
    m_termSeen = 0;
    return node();
  }
  bool complete() const { return m_pos == m_size; }
  // The condition's margin (zek::ConditionMargins); a
  // comparison with NaN reads as not holding, as the model takes it.
  double margin() {
    // Reading starts at the present position and not at node 0, so this is called on an evaluator
    // that has not run yet.
    m_termSeen = 0;
    const double m = marginNode();
    return m == m ? m : -1.0;
  }

 private:
  Dual node() {
    if (m_pos >= m_size) return {std::nan(""), 0.0};
    const ZQ_TreeNode& n = m_nodes[m_pos++];
    switch (n.kind) {
      case ZQ_TreeNode::Real: return {n.real, 0.0};
      case ZQ_TreeNode::Int: return {static_cast<double>(n.integer), 0.0};
      case ZQ_TreeNode::Text: return {std::nan(""), 0.0};
      case ZQ_TreeNode::Term: {
        // The occurrence count steps on only for nodes outside conditions, the same ones for which
        // AddTerm appends a non-zero. The number of an occurrence in the tree is thus its place
        // among the equation's entries. Loop indices have an entry too and are counted below in
        // the same way.
        bool mine = !n.inCondition && m_termSeen++ == m_term;
        return {n.var->Value(), mine ? 1.0 : 0.0};
      }
      case ZQ_TreeNode::Index: {
        bool mine = !n.inCondition && m_termSeen++ == m_term;
        return {static_cast<double>(n.integer), mine ? 1.0 : 0.0};
      }
      case ZQ_TreeNode::Op: break;
    }
    return op(n.op);
  }

  // Gives a condition a continuous measure that changes sign where the condition switches. A
  // comparison yields the distance between its sides, 'and' the smaller of two margins, 'or' the
  // larger: 5 > 3 and 1 < 1.5 has margins 2 and 0.5, hence 0.5. Anything with no distance to
  // measure, a text comparison for instance, gives 1 or -1.
  double marginNode() {
    if (m_pos < m_size && m_nodes[m_pos].kind == ZQ_TreeNode::Op) {
      const int code = m_nodes[m_pos].op;
      if (code == 1) {
        ++m_pos;
        return marginNode();
      }
      if (code == 5 || code == 6) {
        ++m_pos;
        const double a = marginNode(), b = marginNode();
        if (a != a || b != b) return std::nan("");
        return code == 5 ? std::min(a, b) : std::max(a, b);
      }
      if (code >= 9 && code <= 12) {
        ++m_pos;
        const double a = node().v, b = node().v;
        // Strict and non-strict comparisons share one margin, which is 0 at equality, so the
        // margin alone does not tell the two apart there.
        return code == 9 || code == 11 ? a - b : b - a;
      }
    }
    return node().v != 0.0 ? 1.0 : -1.0;
  }

  // Text equality: a text literal against a string-valued operand.  A tree
  // cut short compares as unequal rather than reading past its end.
  bool textEqual() {
    std::string left, right;
    bool complete = true;
    auto textOf = [&](std::string& out) {
      if (m_pos >= m_size) {
        complete = false;
        return;
      }
      const ZQ_TreeNode& t = m_nodes[m_pos++];
      // An operand that is neither a text nor a string parameter leaves its side empty, yet its
      // node is still passed over.
      if (t.kind == ZQ_TreeNode::Text) out = t.text;
      else if (t.kind == ZQ_TreeNode::Term)
        if (auto* s = dynamic_cast<ZQ_STRINGPARAMETER*>(t.var)) out = s->v();
    };
    textOf(left);
    textOf(right);
    return complete && KRValue::CompareCI(left.c_str(), right.c_str()) == 0;
  }

  // Folds a list of any length that the operator 0 ends. The start values are what an empty list
  // returns: 0 for the sum, 1 for the product, and the lowest and highest finite double for the
  // largest and the smallest. The operands 2, 3 and 4 give 9 under code 44 and 24 under code 45.
  Dual setOp(int code) {
    Dual acc = code == 44 ? Dual{0.0, 0.0}
               : code == 45 ? Dual{1.0, 0.0}
               : code == 46 ? Dual{-1.7976931348623157e308, 0.0}
                            : Dual{1.7976931348623157e308, 0.0};
    while (m_pos < m_size &&
           !(m_nodes[m_pos].kind == ZQ_TreeNode::Op && m_nodes[m_pos].op == 0)) {
      Dual x = node();
      if (code == 44) {
        acc = {acc.v + x.v, acc.d + x.d};
      } else if (code == 45) {
        // The product rule applied one factor at a time: the right side is worked out from the old
        // acc before it is assigned, so value and derivative belong to the same step.
        acc = {acc.v * x.v, acc.d * x.v + acc.v * x.d};
      } else if (code == 46) {
        if (x.v > acc.v || x.v != x.v || acc.v != acc.v) acc = x;
      } else {
        if (x.v < acc.v || x.v != x.v || acc.v != acc.v) acc = x;
      }
    }
    ++m_pos;  // OpEndSet
    return acc;
  }

  Dual op(int code) {
    // These codes are taken before the general operands are read below, since node() turns a text
    // into NaN and the comparison would be lost. The list operators and the time differ too, in
    // having any number of operands or none.
    if (code == 8 || code == 13) {
      bool eq = textEqual();
      return {(code == 8 ? eq : !eq) ? 1.0 : 0.0, 0.0};
    }
    if (code >= 44 && code <= 47) return setOp(code);
    if (code == 55) return {zek::Time(), 0.0};
    // Applies the chain rule: the function's own derivative at the operand's value, times the
    // operand's derivative.
    auto unary = [&](auto f, auto df) {
      Dual a = node();
      return Dual{f(a.v), df(a.v) * a.d};
    };
    switch (code) {
      case 1: return node();
      case 15: {
        Dual a = node();
        return {-a.v, -a.d};
      }
      case 26: return unary([](double x) { return std::sin(x); }, [](double x) { return std::cos(x); });
      case 34:
        return unary([](double x) { return std::tanh(x); },
                     [](double x) { return 1.0 / (std::cosh(x) * std::cosh(x)); });
      case 35:
        return unary([](double x) { return std::sqrt(x); },
                     [](double x) { return 0.5 / std::sqrt(x); });
      case 36: return unary([](double x) { return std::exp(x); }, [](double x) { return std::exp(x); });
      case 37: return unary([](double x) { return std::log(x); }, [](double x) { return 1.0 / x; });
      case 38:
        return unary([](double x) { return std::log10(x); },
                     [](double x) { return 1.0 / (x * 2.302585092994046); });
      case 39:
        return unary([](double x) { return std::fabs(x); },
                     [](double x) { return x >= 0.0 ? 1.0 : -1.0; });
      case 40: return unary([](double x) { return x * x; }, [](double x) { return 2.0 * x; });
      default: break;
    }
    // Both operands are read before the code is looked at, in two statements that fix their order.
    // The logical operators do not stop after the first one either, as the nodes of the second
    // would then be read as the operand that comes next.
    Dual a = node();
    Dual b = node();
    switch (code) {
      case 5: return {(a.v != 0.0 && b.v != 0.0) ? 1.0 : 0.0, 0.0};
      case 6: return {(a.v != 0.0 || b.v != 0.0) ? 1.0 : 0.0, 0.0};
      case 9: return {a.v > b.v ? 1.0 : 0.0, 0.0};
      case 10: return {a.v < b.v ? 1.0 : 0.0, 0.0};
      case 11: return {a.v >= b.v ? 1.0 : 0.0, 0.0};
      case 12: return {a.v <= b.v ? 1.0 : 0.0, 0.0};
      case 19: return {a.v + b.v, a.d + b.d};
      case 20: return {a.v - b.v, a.d - b.d};
      case 21: return {a.v * b.v, a.d * b.v + a.v * b.d};
      case 22: return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)};
      case 24: {
        double u = std::pow(a.v, b.v);
        double d = 0.0;
        // Each part is added only if its side depends on the term. For a base of -2 and a constant
        // exponent 3 the derivative is 3 * 4 = 12, and the logarithm of the negative base, which
        // is NaN, is never taken.
        if (a.d != 0.0) d += b.v * std::pow(a.v, b.v - 1.0) * a.d;
        if (b.d != 0.0) d += std::log(a.v) * u * b.d;
        return {u, d};
      }
      case 57: {
        // The host's own evaluation of a received tree keeps to the rule
        // outside integration: no history is consulted or counted.
        return {a.v, a.d};
      }
      // The larger of two, and below the smaller, with the derivative of the side chosen. On a tie
      // the first operand is taken.
      case 98: return (b.v > a.v || a.v != a.v || b.v != b.v) ? b : a;
      case 99: return (b.v < a.v || a.v != a.v || b.v != b.v) ? b : a;
      default: return {std::nan(""), 0.0};
    }
  }

  const ZQ_TreeNode* m_nodes;
  size_t m_size;
  int m_term;
  size_t m_pos = 0;
  int m_termSeen = 0;
};

}  // namespace

// Gives the index of the equation that stands for a row at the current values, or -1 if no branch
// in force holds the row. In `condition` it gives the innermost conditional the equation lies in,
// -1 for one outside them all. The conditions are evaluated afresh on each call, so the answer can
// change with the variables.
int ZQ_EquationRecord::EquationInForce(int row, int* condition) const {
  // Walk the items, taking the branch each condition chooses.
  int chosenBy = -1;
  std::function<int(const std::vector<Item>&, int)> find = [&](const std::vector<Item>& list,
                                                               int within) -> int {
    for (const Item& it : list) {
      if (it.equation >= 0) {
        if (equations[it.equation].index == row) {
          chosenBy = within;
          return it.equation;
        }
        continue;
      }
      TreeEval c(conditions[it.condition].tree, -1);
      bool holds = c.run().v != 0.0;
      // Only the branch taken is searched, and a row not found there is looked for in the items
      // that follow. `within` becomes this conditional for whatever lies inside.
      int found = find(holds ? it.first() : it.second(), it.condition);
      if (found >= 0) return found;
    }
    return -1;
  };
  int e = -1;
  // Compact empties the items of a record without conditions; each row then has one equation, and
  // the first match is the answer.
  if (items.empty()) {
    for (size_t k = 0; k < equations.size() && e < 0; ++k)
      if (equations[k].index == row) e = static_cast<int>(k);
  } else {
    e = find(items, -1);
  }
  if (condition) *condition = chosenBy;
  return e;
}

// Returns false, leaving `value` and `derivative` as they were, for a row with no equation in
// force and for one a procedure computes, which has no tree to evaluate.
bool ZQ_EquationRecord::EvaluateRow(int row, double& value, int term, double* derivative) const {
  int e = EquationInForce(row);
  if (e < 0 || equations[e].procedure) return false;
  // A conditional row's non-zeros hold every branch's terms in turn: the
  // occurrence counts from the row's first branch, the tree from its own.
  if (term >= 0) {
    for (const Equation& q : equations)
      if (q.index == row) {
        // Say the first branch's entries are at 10 to 12 and the second's at 13 and 14. With the
        // second in force, term 4 becomes 4 - 3 = 1, its second entry, while term 1 becomes -2,
        // matches no occurrence and gives the derivative 0. With the first in force, term 4 is
        // past its 3 entries and is dropped by the next check.
        term -= equations[e].firstNonZero - q.firstNonZero;
        break;
      }
    if (term >= equations[e].nonZeroCount) term = -1;  // in a branch not taken
  }
  TreeEval t(equations[e].tree, term);
  Dual r = t.run();
  value = r.v;
  if (derivative) *derivative = r.d;
  return true;
}

std::vector<char> ZQ_EquationRecord::ConditionStates() const {
  std::vector<char> out;
  out.reserve(conditions.size());
  for (const Condition& c : conditions) {
    TreeEval t(c.tree, -1);
    out.push_back(t.run().v != 0.0 ? 1 : 0);
  }
  return out;
}

namespace zek {

// Writes one margin per condition in the record's order, so `out` needs room for as many doubles
// as there are conditions.
void ConditionMargins(const ZQ_EquationRecord& record, double* out) {
  for (const ZQ_EquationRecord::Condition& c : record.conditions) {
    TreeEval t(c.tree, -1);
    *out++ = t.margin();
  }
}

double ConditionMargin(const ZQ_EquationRecord& record, size_t k) {
  TreeEval t(record.conditions[k].tree, -1);
  return t.margin();
}

// The sites come out ascending by equation and then by node. ActiveDelaySites relies on this for
// its binary search, and an index into this list is the site number under which a history keeps
// its series, so the order must not change during a run.
void DelaySites(const ZQ_EquationRecord& record, std::vector<DelaySite>& out) {
  out.clear();
  for (size_t e = 0; e < record.equations.size(); ++e) {
    const auto& tree = record.equations[e].tree;
    for (size_t k = 0; k < tree.size(); ++k)
      if (tree[k].kind == ZQ_TreeNode::Op && tree[k].op == 57)
        out.push_back({static_cast<int>(e), k});
  }
}

void ActiveDelaySites(const ZQ_EquationRecord& record, const std::vector<signed char>& held,
                      const std::vector<DelaySite>& sites, std::vector<int>& out) {
  out.clear();
  if (sites.empty()) return;
  // Items in the order of their equations, and sites in the same order:
  // the sites of an equation are found from its first.
  auto walk = [&](auto& self, const std::vector<ZQ_EquationRecord::Item>& list) -> void {
    for (const ZQ_EquationRecord::Item& it : list) {
      if (it.equation >= 0) {
        // Finds the first site of the equation. For sites in equations 0, 0, 2 and 5, equation 2
        // gives index 2 and the loop stops at the next site, which belongs to 5. An equation
        // without delays adds nothing.
        auto at = std::lower_bound(sites.begin(), sites.end(), it.equation,
                                   [](const DelaySite& s, int e) { return s.equation < e; });
        for (; at != sites.end() && at->equation == it.equation; ++at)
          out.push_back(static_cast<int>(at - sites.begin()));
        continue;
      }
      const auto k = static_cast<size_t>(it.condition);
      bool holds = false;
      // A held state of 0 or more overrides the condition: 0 takes the second branch, another
      // value the first. A negative state, or a list shorter than the conditions, leaves the
      // choice to the condition's tree.
      if (k < held.size() && held[k] >= 0) {
        holds = held[k] != 0;
      } else {
        TreeEval c(record.conditions[k].tree, -1);
        holds = c.run().v != 0.0;
      }
      self(self, holds ? it.first() : it.second());
    }
  };
  if (record.items.empty()) {
    for (size_t k = 0; k < sites.size(); ++k) out.push_back(static_cast<int>(k));
    return;
  }
  walk(walk, record.items);
}

double DelayOperand(const ZQ_EquationRecord& record, const DelaySite& site) {
  TreeEval t(record.equations[static_cast<size_t>(site.equation)].tree, -1);
  // In a prefix tree the first operand starts right after its operator. Evaluation ends with that
  // subtree, so the span is not read.
  return t.runAt(site.node + 1).v;
}

}  // namespace zek

std::vector<double> ZQ_EquationRecord::EvaluateAll() const {
  // Rows that EvaluateRow refuses, those of procedures among them, keep this NaN, so they cannot
  // be taken for a residual of 0.
  std::vector<double> out(static_cast<size_t>(rowCount), std::nan(""));
  for (int r = 0; r < rowCount; ++r) EvaluateRow(r, out[r], -1, nullptr);
  return out;
}

// --- model operations --------------------------------------------------------------------

ZQ_ModelType::ZQ_ModelType() : m_record(new ZQ_EquationRecord) { m_record->ClearPattern(); }

// The nodes of a record point at the variables they were registered with, so the copy starts with
// an empty record of its own and needs its own pattern. The connections are not copied either.
ZQ_ModelType::ZQ_ModelType(const ZQ_ModelType& o) : ZQ_Container(o), m_record(new ZQ_EquationRecord) {
  m_record->ClearPattern();
}

ZQ_ModelType::~ZQ_ModelType() {
  for (auto* c : m_connections) c->Release();
  delete m_record;
}

ZQ_EquationRecord& ZQ_ModelType::EquationRecord() { return *m_record; }

bool ZQ_ModelType::ContainerDerivesFrom(const char* name) { return false; }

// Begins the counting pass. The phase decides what AddConditional does: here it only counts branch
// ends, while under Pattern it records them.
int ZQ_ModelType::SetUpEquations() {
  m_phase = Phase::SetUp;
  m_record->ClearSetup();
  m_procNZCount = 0;
  return 0;
}

int ZQ_ModelType::JacPattern(int*& rows, int*& cols, ZQ_EquationType** types) {
  m_phase = Phase::Pattern;
  m_record->ClearPattern();
  // The connections belong to the previous pattern and are made again by this one, so keeping them
  // would hand out each of them twice.
  ForgetConnections();
  return 0;
}

// An evaluation must begin here: the cursors go back to the first procedure call and connection,
// and ProcedureEquation takes residualBase off the positions it is given. Jacobian does the same
// for its own base and also resets the branch ends.
int ZQ_ModelType::Residuals(double* residuals, int group, int start) {
  m_phase = Phase::Evaluate;
  m_record->residualBase = start;
  m_record->procCursor = 0;
  m_connectionCursor = 0;
  return start;
}

// Writes the addresses of two members an evaluation changes, but no more than `capacity` of them,
// and returns how many it wrote: 2 with room for two or more, 1 with room for one.
int ZQ_ModelType::EvaluationPlaces(const void** out, int capacity) const {
  const void* fields[] = {&m_phase, &m_connectionCursor};
  int n = 0;
  for (const void* p : fields)
    if (n < capacity) out[n++] = p;
  return n;
}

int ZQ_ModelType::Jacobian(double* values, int group, int start) {
  m_phase = Phase::Evaluate;
  m_record->jacobianBase = start;
  m_record->branchCursor = 0;
  m_record->procCursor = 0;
  m_connectionCursor = 0;
  return start;
}

void ZQ_ModelType::SetGroupLimits(int group) {
  // The log shows the group as a distance from m_stLastGroup, which moves on with each set-up, so
  // the running part of the number stays out of it.
  zek::record([&] { return "SetGroupLimits(" + std::to_string(group - m_stLastGroup) + ")"; });
  m_currentGroup = group;
  // Opens an entry that the AddNonZero calls after it count into, up to the next SetGroupLimits.
  m_record->setupEquations.push_back({group, 0});
}

void ZQ_ModelType::AddNonZero(ZQ_VarParam& var) {
  zek::record([&] { return "AddNonZero(" + var.PathName() + ")"; });
  // A non-zero registered before any group was set still needs an entry to count into, so one is
  // opened in the current group.
  if (m_record->setupEquations.empty()) m_record->setupEquations.push_back({m_currentGroup, 0});
  ++m_record->setupEquations.back().nonZeros;
}

void ZQ_ModelType::AddNonZero(ZQ_IntegerSetIter& index) {
  zek::record([&] { return "AddNonZero(index " + std::to_string(index.v()) + ")"; });
  if (m_record->setupEquations.empty()) m_record->setupEquations.push_back({m_currentGroup, 0});
  ++m_record->setupEquations.back().nonZeros;
}

void ZQ_ModelType::AddConditional() {
  zek::record([&] { return std::string("AddConditional()"); });
  ZQ_EquationRecord& r = *m_record;
  if (m_phase != Phase::Pattern) {
    ++r.setupBranchEnds;
    return;
  }
  // An end still waiting is settled first. When two ends follow each other, the earlier one closed
  // a second branch, as happens where an inner conditional is the last thing in an outer branch.
  r.resolvePendingBranchEnd(false, 0);
  // The number of entries so far is where this branch ends in the pattern. SetConditionalNZCount
  // brings the Jacobian's position to it, and the group lets AddNZsandProcsInGroup pass over the
  // ends of a skipped group.
  r.branchEnds.push_back({static_cast<int>(r.nonZeros.size()), m_currentGroup});
  r.pendingBranchEnd = true;
}

int ZQ_ModelType::SetLocalEqnCount(int count) {
  zek::record([&] { return "SetLocalEqnCount(" + std::to_string(count) + ")"; });
  m_record->setupCount = count;
  // The numbers need only differ between the classes of one model, each a
  // margin past the one before; a process that builds models for long
  // (some 200,000 set-ups) would run them past an int.  It starts again
  // from 0, where a new process starts, a margin before the end.
  if (m_stLastGroup > std::numeric_limits<int>::max() - 2 * zek::kGroupMargin) m_stLastGroup = 0;
  m_stLastGroup += zek::kGroupMargin;
  return count;
}


// Opens an equation for row `count` and moves `count` on, so the nodes that follow name the row as
// count - 1. Its tree starts empty at the end of the node list and grows with each node; only the
// latest equation can grow, which is why trees are registered one after another.
void ZQ_ModelType::AddEquation(const char* name, int& count, int group) {
  zek::record([&] {
    return "AddEquation(" + zek::quoted(name) + ", " + std::to_string(count) + ", " +
           std::to_string(group - m_stLastGroup) + ")";
  });
  ZQ_EquationRecord& r = *m_record;
  r.resolvePendingBranchEnd(false, 0);
  ZQ_EquationRecord::Equation e;
  e.index = count;
  e.name = name ? name : "";
  e.group = group;
  e.firstNonZero = static_cast<int>(r.nonZeros.size());
  e.tree = ZQ_TreeView(r.nodes, static_cast<int>(r.nodes.size()), 0);
  r.equations.push_back(std::move(e));
  ZQ_EquationRecord::Item item;
  item.equation = static_cast<int>(r.equations.size()) - 1;
  r.openList().push_back(std::move(item));
  m_currentGroup = group;
  ++count;
}

void ZQ_ModelType::AddEquation(ZQ_ProcedureEquationType* equation, int& count, int group) {
  if (equation == nullptr) return;
  // Name, procedure, id and flag are all read before the Release at the end, which may destroy the
  // object. A caller must not use the object after this call.
  const std::string name = equation->FullName();
  AddEquation(name.c_str(), count, group);
  ZQ_EquationRecord& r = *m_record;
  r.equations.back().procedure = true;
  r.equations.back().procedureObject = equation->Procedure();
  r.equations.back().eqnId = equation->EqnId();
  r.equations.back().flag = equation->Flag();
  equation->AddRef();
  // The count goes up by one and down again, so an object that arrived with no reference is let go
  // here, and one held elsewhere lives on.
  equation->Release();  // the record keeps what it needs; the object goes
}

// Must come after the procedure's equations and their terms, since it sums up what is already
// recorded. Equations in rows 4 to 6 with 2 entries each give first equation 4, 3 equations and 6
// non-zeros; with none registered the first equation stays -1. The reference taken here is given
// back by ClearPattern.
void ZQ_ModelType::AddProcCall(ZQ_ProcedureType* proc, int group) {
  zek::record([&] {
    return std::string("AddProcCall(") + (proc ? "object" : "null") + ", " +
           std::to_string(group - m_stLastGroup) + ")";
  });
  ZQ_EquationRecord& r = *m_record;
  if (proc == nullptr) return;
  proc->AddRef();
  ZQ_EquationRecord::ProcCall call;
  call.object = proc;
  call.group = group;
  // Its equations are the ones registered for it just before.
  int first = -1, count = 0, firstNonZero = -1, nonZeros = 0;
  for (const auto& e : r.equations)
    if (e.procedureObject == proc) {
      if (first < 0) {
        first = e.index;
        firstNonZero = e.firstNonZero;
        call.eqnId = e.eqnId;
        call.name = e.name;
      }
      ++count;
      nonZeros += e.nonZeroCount;
    }
  call.firstEquation = first;
  call.equationCount = count;
  call.firstNonZero = firstNonZero;
  call.nonZeroCount = nonZeros;
  r.procCalls.push_back(call);
}

bool ZQ_ModelType::ContainsGroup(int group) {
  return group == 0 || m_record->HasGroup(group);
}

// Moves the residual position past a block that is not evaluated. The procedure cursor needs no
// step here, because ProcedureEquation searches on from it by row.
void ZQ_ModelType::AddEqnsInGroup(int group, int& i) {
  i += m_record->RowsInGroup(group);
  skipConnections(group);
}

void ZQ_ModelType::AddNZsandProcsInGroup(int group, int& i) {
  ZQ_EquationRecord& r = *m_record;
  i += r.NonZerosInGroup(group);
  // The skipped group's branch ends and procedure calls are passed over, so
  // the cursors stay in step with the blocks that follow.
  while (r.branchCursor < r.branchEnds.size() && r.branchEnds[r.branchCursor].group == group)
    ++r.branchCursor;
  while (r.procCursor < r.procCalls.size() && r.procCalls[r.procCursor].group == group)
    ++r.procCursor;
  // Connections have a cursor of their own and must be passed over as well, or the next group
  // would be handed those of this one.
  skipConnections(group);
}

ZQ_ProcedureType* zek::StatementProcedure(ZQ_ModelType& model, const char* statement, int occurrence) {
  const std::size_t length = std::strlen(statement);
  for (const auto& p : model.EquationRecord().procCalls) {
    // Its equations' names: the statement's, then "[" and the element.
    if (p.name.compare(0, length, statement) != 0 || p.name.size() <= length || p.name[length] != '[')
      continue;
    // `occurrence` counts the matching calls from 0. For the statement S the names S[1] and S[2]
    // match, while ST[1] does not, because the bracket has to follow at once. The pointer returned
    // carries no extra reference.
    if (occurrence-- == 0) return p.object;
  }
  return nullptr;
}

ZQ_ProcedureType* ZQ_ModelType::ProcedureEquation(int index, int eqnId) {
  ZQ_EquationRecord& r = *m_record;
  // With both arguments 0 the calls are handed out one after another in recorded order. Otherwise
  // the call is looked up by its first row, where `index` is one past that row's position: with a
  // start of 100 and first equation 4, the index 105 finds it.
  if (index == 0 && eqnId == 0) {
    if (r.procCursor >= r.procCalls.size()) return nullptr;
    return r.procCalls[r.procCursor++].object;
  }
  // Each call with equations begins at an equation of its own, so one
  // call at most matches; an evaluation meets the calls in the record's
  // order, so the search begins after the last one found (the cursor,
  // which an evaluation of residuals uses for nothing else) and reads the
  // list round once from there.
  const int relative = index - 1 - r.residualBase;
  const size_t n = r.procCalls.size();
  size_t k = r.procCursor < n ? r.procCursor : 0;
  for (size_t seen = 0; seen < n; ++seen, k = k + 1 == n ? 0 : k + 1) {
    const auto& p = r.procCalls[k];
    if (p.firstEquation == relative && p.eqnId == eqnId) {
      r.procCursor = k + 1;
      return p.object;
    }
  }
  return nullptr;
}

// Each branch owns a fixed range of Jacobian slots, whether it is in force or not. The call at a
// branch's end brings `i` to the end of that range. With base 200 and a branch in entries 10 to
// 12, the target is 213: a branch that wrote its values is there already, an inactive one leaves
// `i` at 210 and slots 210 to 212 are set to 0.
void ZQ_ModelType::SetConditionalNZCount(double* jac, int& i) {
  ZQ_EquationRecord& r = *m_record;
  if (r.branchCursor >= r.branchEnds.size()) {
    r.error = "more branch ends in the Jacobian than in the pattern";
    return;
  }
  const size_t k = r.branchCursor++;
  int target = r.jacobianBase + r.branchEnds[k].nonZeroPosition;
  // Where the branch stopped writing, and where it ends in the pattern.
  zek::record([&] {
    return "SetConditionalNZCount(" + std::to_string(i - r.jacobianBase) + ", " +
           std::to_string(target - r.jacobianBase) + ")";
  });
  if (r.branchWritten.size() < r.branchEnds.size()) r.branchWritten.resize(r.branchEnds.size(), 1);
  if (r.branchStopped.size() < r.branchEnds.size()) r.branchStopped.resize(r.branchEnds.size(), 0);
  // Noted before `i` is moved to the target, which would wipe out the difference. A branch without
  // entries starts at its target and so counts as written.
  r.branchWritten[k] = i == target;
  r.branchStopped[k] = i - r.jacobianBase;
  // An inactive branch wrote nothing: its slots hold 0.
  for (; i < target; ++i) jac[i] = 0.0;
  i = target;
}

// A connection statement equates the ends of the joint the model made for
// `conn` in its assignments (zek_joints.h), whatever ports the statement
// names: a multiport end is the joint's connection port.  Without a joint
// the statement registers nothing (the library reports it).
ZQ_Connection* ZQ_ModelType::Connection(ZQ_Container& conn, ZQ_Container& first,
                                        ZQ_Container& second, int group, int& count) {
  zek::record([&] { return "Connection(" + conn.PathName() + ", set-up)"; });
  ZQ_PortType *a = nullptr, *b = nullptr;
  if (!zek::JointEnds(*this, conn, a, b)) return nullptr;
  ZQ_Connection c(*a, *b);
  for (int k = 0; k < c.EquationCount(); ++k) m_record->setupEquations.push_back({group, 2});
  count += c.EquationCount();
  return nullptr;
}

ZQ_Connection* ZQ_ModelType::Connection(ZQ_Container& conn, ZQ_Container& first,
                                        ZQ_Container& second, int group) {
  ZQ_PortType *a = nullptr, *b = nullptr;
  if (!zek::JointEnds(*this, conn, a, b)) return nullptr;
  auto* c = new ZQ_Connection(*a, *b);
  if (c == nullptr) {
    // Its equations would be missing: the pattern fails.
    m_record->error = "no memory for the connection object of " + conn.PathName();
    return nullptr;
  }
  // This reference is the model's own, given back by ForgetConnections or the destructor. The
  // caller gets the pointer without one and must not release it.
  c->AddRef();
  c->m_group = group;
  m_connections.push_back(c);
  return c;
}

// Group 0: the next connection in registration order; another group: the
// next one registered in that group.
ZQ_Connection* ZQ_ModelType::Connection(int group) {
  // Connections of other groups are stepped over for the rest of the evaluation. With groups 3, 3
  // and 5, asking for 5 first returns the third, and the first two come round again only after the
  // cursor is reset.
  if (group != 0)
    while (m_connectionCursor < m_connections.size() &&
           m_connections[m_connectionCursor]->m_group != group)
      ++m_connectionCursor;
  if (m_connectionCursor >= m_connections.size()) return nullptr;
  return m_connections[m_connectionCursor++];
}

void ZQ_ModelType::ForgetConnections() {
  for (auto* c : m_connections) c->Release();
  m_connections.clear();
  m_connectionCursor = 0;
}

// Passes over only the unbroken run of the group's connections at the cursor and stops at the
// first of another group, so it relies on blocks being met in registration order.
void ZQ_ModelType::skipConnections(int group) {
  while (m_connectionCursor < m_connections.size() &&
         m_connections[m_connectionCursor]->m_group == group)
    ++m_connectionCursor;
}

// --- expression operations -------------------------------------------------------------

namespace {
// A node for the wrong row is still added to the open equation, and the mismatch is kept as an
// error that makes PrepareObject fail after the pattern. With no equation open the node is
// dropped.
ZQ_EquationRecord::Equation* lastEquation(ZQ_EquationRecord& r, int eqn) {
  if (r.equations.empty()) return nullptr;
  ZQ_EquationRecord::Equation& e = r.equations.back();
  if (e.index != eqn) r.error = "a tree node for equation " + std::to_string(eqn) +
                                " while equation " + std::to_string(e.index) + " is open";
  return &e;
}

void addNode(ZQ_EquationRecord& r, int eqn, ZQ_TreeNode node) {
  // Between AddCondExpress and EndCondExpress the nodes belong to the condition's own tree,
  // whatever row they name. The mark keeps them out of the occurrence count in TreeEval.
  if (r.condDepthReading >= 0) {
    node.inCondition = true;
    r.conditions[r.condDepthReading].tree.push_back(std::move(node));
    return;
  }
  if (auto* e = lastEquation(r, eqn)) {
    // The open equation is the last: its tree ends the node list.
    r.nodes.push_back(node);
    e->tree.grow();
  }
}

}  // namespace

void ZQ_ModelExtensions::ResetExpressions() {
  zek::record([&] { return std::string("ResetExpressions()"); });
  ExtendedModel().EquationRecord().ClearPattern();
}

// An operator is registered before its operands: code 20 followed by the terms x and y is the tree
// of x - y.
void ZQ_ModelExtensions::AddOp(int code, int eqn) {
  zek::record([&] { return "AddOp(" + std::to_string(code) + ", " + std::to_string(eqn) + ")"; });
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Op;
  n.op = code;
  addNode(ExtendedModel().EquationRecord(), eqn, std::move(n));
}

void ZQ_ModelExtensions::AddTerm(const char* text, int eqn) {
  zek::record([&] { return "AddTerm(" + zek::quoted(text) + ", " + std::to_string(eqn) + ")"; });
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Text;
  // The node holds a bare pointer to the text. It comes from the kept strings, which are never
  // freed, so copies of the node need no owner for it.
  n.text = zek::KeptText(text ? text : "");
  addNode(ExtendedModel().EquationRecord(), eqn, std::move(n));
}

void ZQ_ModelExtensions::AddTerm(double value, int eqn) {
  zek::record([&] { return "AddTerm(" + KRValue(value).Text() + ", " + std::to_string(eqn) + ")"; });
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Real;
  n.real = value;
  addNode(ExtendedModel().EquationRecord(), eqn, std::move(n));
}

void ZQ_ModelExtensions::AddTerm(int value, int eqn) {
  zek::record([&] { return "AddTerm(int " + std::to_string(value) + ", " + std::to_string(eqn) + ")"; });
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Int;
  n.integer = value;
  addNode(ExtendedModel().EquationRecord(), eqn, std::move(n));
}

void ZQ_ModelExtensions::AddTerm(ZQ_VarParam& var, int*& rows, int*& cols, int eqn) {
  zek::record([&] { return "AddTerm(" + var.PathName() + ", " + std::to_string(eqn) + ")"; });
  ZQ_EquationRecord& r = ExtendedModel().EquationRecord();
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Term;
  n.var = &var;
  bool inCondition = r.condDepthReading >= 0;
  addNode(r, eqn, std::move(n));
  if (inCondition) return;  // conditions append nothing to the pattern
  *rows++ = eqn;
  // The host numbers its columns only when it assembles the flowsheet;
  // what it writes here is the entry's place in the object's pattern.
  *cols++ = static_cast<int>(r.nonZeros.size());
  // The entry's index is the column number written just before, so the two lines have to stay in
  // this order. The arrays advance by one for each entry, from which PrepareObject gets the number
  // of non-zeros.
  r.nonZeros.push_back({eqn, 0, &var});
  if (!r.equations.empty()) ++r.equations.back().nonZeroCount;
}

void ZQ_ModelExtensions::AddTerm(ZQ_IntegerSetIter& index, int*& rows, int*& cols, int eqn) {
  zek::record([&] {
    return "AddTerm(index " + std::to_string(index.v()) + ", " + std::to_string(eqn) + ")";
  });
  ZQ_EquationRecord& r = ExtendedModel().EquationRecord();
  ZQ_TreeNode n;
  n.kind = ZQ_TreeNode::Index;
  n.integer = index.v();
  bool inCondition = r.condDepthReading >= 0;
  addNode(r, eqn, std::move(n));
  if (inCondition) return;
  *rows++ = eqn;
  *cols++ = -1;  // a loop index is no unknown
  // A loop index takes an entry, with no variable, although it is no unknown. Without it the
  // entries would fall out of step with the occurrences TreeEval counts and with the non-zeros
  // set-up registered for it.
  r.nonZeros.push_back({eqn, index.v(), nullptr});
  if (!r.equations.empty()) ++r.equations.back().nonZeroCount;
}

void ZQ_ModelExtensions::AddCondExpress(int firstEqn, const char* name, int depth) {
  zek::record([&] {
    return "AddCondExpress(" + std::to_string(firstEqn) + ", " + zek::quoted(name) + ", " +
           std::to_string(depth) + ")";
  });
  ZQ_EquationRecord& r = ExtendedModel().EquationRecord();
  // Has to run before the condition is appended, because it numbers the conditional by the present
  // size of the list. It also gathers the first branch, which was registered before this call.
  r.resolvePendingBranchEnd(true, firstEqn);
  ZQ_EquationRecord::Condition c;
  c.firstEquation = firstEqn;
  c.name = name ? name : "";
  c.depth = depth;
  r.conditions.push_back(std::move(c));
  // From here on nodes go into this condition's tree, until EndCondExpress sets the index back to
  // -1.
  r.condDepthReading = static_cast<int>(r.conditions.size()) - 1;
}

void ZQ_ModelExtensions::EndCondExpress(int eqn) {
  zek::record([&] { return "EndCondExpress(" + std::to_string(eqn) + ")"; });
  ExtendedModel().EquationRecord().condDepthReading = -1;
}

void ZQ_ModelExtensions::AddProcExpression(ZQ_ProcedureType* proc, int number, int eqn,
                                           const char* name) {
  zek::record([&] {
    return "AddProcExpression(" + std::to_string(number) + ", " + std::to_string(eqn) + ", " +
           zek::quoted(name) + ")";
  });
  ZQ_EquationRecord& r = ExtendedModel().EquationRecord();
  // Marks the open equation as computed by a procedure, so EvaluateRow refuses it and does not
  // read its tree as a residual.
  if (!r.equations.empty()) r.equations.back().procedure = true;
}

// --- connections ------------------------------------------------------------------------

namespace {
void collectVariables(ZQ_Container& port, const std::string& prefix,
                      std::vector<std::pair<std::string, ZQ_VarParam*>>& out) {
  for (ZQ_Type* p : port.Properties()) {
    if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(p)) {
      out.emplace_back(prefix + p->Name(), v);
    } else if (auto* m = dynamic_cast<ZQ_Matrix*>(p)) {
      for (int k = 0; k < m->ElementCount(); ++k)
        if (auto* v = dynamic_cast<ZQ_REALVARIABLE*>(m->ElementAt(k))) {
          std::string key;
          for (const auto& idx : m->KeyAt(k)) {
            // A comma goes before each index, the first one too, so an element X with the keys A
            // and B is named X(,A,B). Both ends of a connection build their names this way, so the
            // leading comma does not affect the match.
            key += ',';
            key += idx.Text();
          }
          std::string name = prefix;
          name += p->Name();
          name += '(';
          name += zek::UpperCase(key);
          name += ')';
          out.emplace_back(std::move(name), v);
        }
    }
  }
}
}  // namespace

// Pairs the variables of two ports by name, matrix elements by name and key; a name only one end
// has gives no equation. The order of the pairs follows the first port, and equations, residuals
// and Jacobian entries all use it, so the list must stay as it is once the pattern is made.
ZQ_Connection::ZQ_Connection(ZQ_Container& first, ZQ_Container& second) {
  std::vector<std::pair<std::string, ZQ_VarParam*>> a, b;
  collectVariables(first, "", a);
  collectVariables(second, "", b);
  auto find = [](const std::vector<std::pair<std::string, ZQ_VarParam*>>& in, const char* name) -> ZQ_VarParam* {
    for (const auto& x : in)
      if (KRValue::CompareCI(x.first.c_str(), name) == 0) return x.second;
    return nullptr;
  };
  for (const auto& x : a)
    if (ZQ_VarParam* y = find(b, x.first.c_str())) m_pairs.emplace_back(x.second, y);
  // One quantity under the names of two port kinds: the plain ports'
  // availability FRAC is the reversible polymer port's AV.  Paired where
  // each end has its own name only.
  static const char* const kSameQuantity[][2] = {{"FRAC", "AV"}};
  for (const auto& names : kSameQuantity)
    for (int side = 0; side < 2; ++side) {
      const char* mine = names[side];
      const char* theirs = names[1 - side];
      ZQ_VarParam* x = find(a, mine);
      ZQ_VarParam* y = find(b, theirs);
      if (x != nullptr && y != nullptr && find(a, theirs) == nullptr && find(b, mine) == nullptr)
        m_pairs.emplace_back(x, y);
    }
}

int ZQ_Connection::AddEquations(ZQ_ModelType* model, int*& rows, int*& cols, int& eqnCount,
                                const char* name) {
  auto* ext = dynamic_cast<ZQ_ModelExtensions*>(model);
  if (model == nullptr || ext == nullptr) return -1;
  for (auto& pr : m_pairs) {
    // AddEquation has moved eqnCount on by the time the terms are added, hence the row eqnCount -
    // 1 in the lines below. A result of -1 means the model cannot record trees, and nothing was
    // added.
    model->AddEquation(name, eqnCount, m_group);
    ext->AddOp(20, eqnCount - 1);
    ext->AddTerm(*pr.first, rows, cols, eqnCount - 1);
    ext->AddTerm(*pr.second, rows, cols, eqnCount - 1);
  }
  return eqnCount;
}

int ZQ_Connection::Residuals(int& i, double* res) {
  // The sign agrees with the tree AddEquations registers, first minus second, and with the
  // derivatives 1 and -1 written by Jacobian in the order of the two terms.
  for (auto& pr : m_pairs) res[i++] = pr.first->Value() - pr.second->Value();
  return i;
}

int ZQ_Connection::Jacobian(int& i, double* jac) {
  for (size_t k = 0; k < m_pairs.size(); ++k) {
    jac[i++] = 1.0;
    jac[i++] = -1.0;
  }
  return i;
}

// --- preparing an object ------------------------------------------------------------------

namespace zek {

// Takes one model through both registration passes and checks one against the other. It returns
// false with a message naming the model if either pass reports a negative count, if the pattern
// has more entries than set-up registered, or if the record noted an error on the way. Fewer
// entries than registered are accepted.
bool PrepareObject(ZQ_ModelType& model, PreparedObject& out, std::string& error, bool inOrder) {
  ZQ_EquationRecord& r = model.EquationRecord();
  int count = model.SetUpEquations();
  if (count < 0) {
    error = model.PathName() + ": SetUpEquations failed (" + std::to_string(count) + ")";
    if (!r.failure.empty()) error += ": " + r.failure;
    return false;
  }
  int setupNonZeros = model.m_procNZCount;
  for (const auto& e : r.setupEquations) setupNonZeros += e.nonZeros;
  out.model = &model;
  out.setupEquations = count;
  out.setupNonZeros = setupNonZeros;
  // Room for what set-up registered and one more, so an overrun shows.
  out.rows.assign(static_cast<size_t>(setupNonZeros) + 1, -7);
  out.cols.assign(static_cast<size_t>(setupNonZeros) + 1, -7);
  // JacPattern advances these two pointers as it appends, so the distance covered is the number of
  // non-zeros.
  int* rows = out.rows.data();
  int* cols = out.cols.data();
  // The record's equations and entries are as many as set-up counted:
  // made at their size, they are filled once, not grown by copies (each
  // into memory touched for the first time on a large model), and Compact
  // keeps them where they are.
  r.equations.reserve(static_cast<size_t>(count));
  r.nonZeros.reserve(static_cast<size_t>(setupNonZeros));
  int pattern;
  {
    // The pattern alone: set-up's counting objects go as soon as counted.
    std::optional<PlacingScope> placing;
    if (inOrder) placing.emplace();
    pattern = model.JacPattern(rows, cols, nullptr);
  }
  // A pattern may end with a conditional, and nothing follows to settle its last branch end.
  // Without this call the open list would remain, and Compact would return without doing anything.
  r.resolvePendingBranchEnd(false, 0);
  r.patternCount = pattern;
  r.rowCount = pattern;
  r.patternDone = true;
  out.equations = pattern;
  out.nonZeros = static_cast<int>(rows - out.rows.data());
  if (pattern < 0) {
    error = model.PathName() + ": JacPattern failed (" + std::to_string(pattern) + ")";
    return false;
  }
  if (out.nonZeros > setupNonZeros) {
    error = model.PathName() + ": JacPattern appended " + std::to_string(out.nonZeros) +
            " non-zeros, set-up registered " + std::to_string(setupNonZeros);
    return false;
  }
  out.rows.resize(static_cast<size_t>(out.nonZeros));
  out.cols.resize(static_cast<size_t>(out.nonZeros));
  // Registration calls note an error and carry on, so the first chance to see it is here, after
  // the whole pattern and the closing of the last branch.
  if (!r.error.empty()) {
    error = model.PathName() + ": " + r.error;
    return false;
  }
  r.Compact();
  return true;
}

// The reason is added to the message when SetUpEquations returns a negative count. ClearSetup
// erases it at the start of set-up, so it has to be noted after that.
void NoteFailure(ZQ_ModelType& model, const std::string& why) { model.EquationRecord().failure = why; }

}  // namespace zek
