// The equation language.  Include it only in the file that defines a
// class's equations (VR_DEFINE_EQUATIONS); everything here is templates.
// It offers the statements of an equations body (m.block, m.eq, m.cond,
// m.call, m.connect, m.refuseAnswer, m.refuseGiven) and the expressions,
// functions and conditions they are written in.
//
// More on it: README.md in this folder, section "dsl.h".
#pragma once
#include <cfloat>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "boundary/eq_mode.h"
#include "boundary/evaluation.h"
#include "boundary/helpers.h"
#include "boundary/krprint.h"
#include "boundary/lookup.h"
#include "boundary/program.h"

namespace vandor::dsl {

using eq::InsteadAtAnswer;
using eq::DriedHolder;
using eq::FilledHolder;

// --- operator codes -----------------------------------------------------------------
// One list feeds the codes sent in trees.
#define VR_OPERATOR_CODES(X)                                                             \
  X(EndSet, 0) X(Single, 1) X(And, 5) X(Or, 6) X(Equal, 8) X(Greater, 9) X(Less, 10)     \
  X(GreaterEqual, 11) X(LessEqual, 12) X(NotEqual, 13) X(Negate, 15) X(Plus, 19)        \
  X(Minus, 20) X(Times, 21) X(Divide, 22) X(Power, 24) X(Sin, 26) X(Tanh, 34) X(Sqrt, 35) \
  X(Exp, 36) X(Ln, 37) X(Log10, 38) X(Abs, 39) X(Sqr, 40) X(Sigma, 44) X(Prod, 45)       \
  X(SetMax, 46) X(SetMin, 47) X(Time, 55) X(Delay, 57) X(Max, 98) X(Min, 99)

enum class Op : int {
#define VR_OP_ENUM(name, code) name = code,
  VR_OPERATOR_CODES(VR_OP_ENUM)
#undef VR_OP_ENUM
};

constexpr double kLn10 = 2.302585092994046;
constexpr double kLargest = 1.7976931348623157e308;
inline const char* const kPowerZeroMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
inline const char* const kPowerNegativeMessage =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// What marks a node of an expression (a condition): a tag of the node's
// own type, so that a node and the node it holds first, each with a tag
// of its own type, share their address, and a recorded expression is as
// small as the places and literals it holds.
template <class Self>
struct NodeTag {
  using IsNode = void;
};
template <class Self>
struct ConditionTag {
  using IsCondition = void;
};

// What a node with operands (its first `a`, and its second `b` where it
// has one) does to each of them alike: the record's renumbering, the count
// of its entries, the set-up, entries of 0, the start walk's operands with
// terms, the pattern after its own code (Self::kCode) and the comparison of
// two records.  A node that holds more than its operands keeps its own.
template <template <class> class Tag, class Self>
struct Inner : Tag<Self> {
  bool same(const Self& o) const {
    const Self& s = self();
    if constexpr (requires { s.b; })
      return s.a.same(o.a) && s.b.same(o.b);
    else
      return s.a.same(o.a);
  }
  void renumber(const int* map) {
    each([&](auto& x) { x.renumber(map); });
  }
  int terms() const {
    int n = 0;
    each([&](const auto& x) { n += x.terms(); });
    return n;
  }
  template <class M>
  void setup(M& m) const {
    each([&](const auto& x) { x.setup(m); });
  }
  template <class M>
  void zero(M& m) const {
    each([&](const auto& x) { x.zero(m); });
  }
  template <class C>
  void operands(C& c) const {
    each([&](const auto& x) { x.operands(c); });
  }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddOp(static_cast<int>(Self::kCode), e);
    each([&](const auto& x) { x.pattern(m, e); });
  }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  template <class F>
  void each(F&& f) const {
    const Self& s = self();
    f(s.a);
    if constexpr (requires { s.b; }) f(s.b);
  }
  template <class F>
  void each(F&& f) {
    Self& s = static_cast<Self&>(*this);
    f(s.a);
    if constexpr (requires { s.b; }) f(s.b);
  }
};

template <class T>
concept Node = requires { typename std::remove_cvref_t<T>::IsNode; };
template <class T>
concept Condition = requires { typename std::remove_cvref_t<T>::IsCondition; };
template <class T>
concept TextQuantity = std::is_base_of_v<ZQ_STRINGPARAMETER, std::remove_cvref_t<T>>;
template <class T>
concept Quantity =
    std::is_base_of_v<ZQ_VarParam, std::remove_cvref_t<T>> && !TextQuantity<T>;
template <class T>
concept Literal = std::is_arithmetic_v<std::remove_cvref_t<T>> &&
                  !std::is_same_v<std::remove_cvref_t<T>, bool>;
template <class T>
concept Operand = Node<T> || Quantity<T> || Literal<T>;
template <class A, class B>
concept ExprPair = Operand<A> && Operand<B> && (Node<A> || Quantity<A> || Node<B> || Quantity<B>);

// --- leaves ---------------------------------------------------------------------------------

struct ValueCache {
  double v;
};

// What every leaf that is a term shares: its entry is the seed that
// reaches it.
template <class Self>
struct TermLeaf : NodeTag<Self> {
  static constexpr bool hasTerm = true;
  // Whether a delay stands below: each asks the host in its turn.
  static constexpr bool hasDelay = false;
  using Cache = ValueCache;
  Cache cache(const eq::Operand* t) const { return {static_cast<const Self&>(*this).value(t)}; }
  template <class P>
  Self compile(P&) const {
    return static_cast<const Self&>(*this);
  }
  // How many Jacobian entries the node writes.
  int terms() const { return 1; }
  // Its places in the table as the record's finish orders them (none of
  // its own: a loop index).
  void renumber(const int*) {}
  template <class M>
  void grad(const Cache&, double s, M& m) const {
    m.values[m.i++] = s;
  }
  template <class M>
  void zero(M& m) const {
    m.values[m.i++] = 0.0;
  }
  // The leaf among the operands with terms (the start walk's list).
  template <class C>
  void operands(C& c) const {
    const Self& self = static_cast<const Self&>(*this);
    if constexpr (requires { self.slot; })
      c.add(self.address(c.table), self.slot);
    else
      c.add(self.address(c.table), -1);
  }
};

// What every leaf without a term shares: no registration, no entry.
template <class Self>
struct PlainLeaf : NodeTag<Self> {
  static constexpr bool hasTerm = false;
  static constexpr bool hasDelay = false;
  using Cache = ValueCache;
  Cache cache(const eq::Operand* t) const { return {static_cast<const Self&>(*this).value(t)}; }
  template <class P>
  Self compile(P&) const {
    return static_cast<const Self&>(*this);
  }
  int terms() const { return 0; }
  void renumber(const int*) {}
  template <class M>
  void setup(M&) const {}
  template <class M>
  void grad(const Cache&, double, M&) const {}
  template <class M>
  void zero(M&) const {}
  template <class C>
  void operands(C&) const {}
};

// Whether a quantity keeps its value in a cell (zek_values.h): a real
// variable or a time derivative, whose value a leaf reads where the cell
// has it at the walk, its own place or a solve's array.  The record of
// a body is made again whenever a cell moves (zek::StructureStamp), so
// that an evaluation reads the array a solver writes, and touches no
// variable's object for it.
template <class T>
inline constexpr bool kInCell =
    std::is_base_of_v<ZQ_REALVARIABLE, T> || std::is_base_of_v<ZQ_Derivative, T>;

// A variable, parameter or time derivative as a record keeps it: its
// place in the operand table of the object that runs the record, which
// holds the quantity and, for a cell (kInCell), its value as the
// evaluation's refresh read it (eq::Operand).
template <class T>
struct Slot : TermLeaf<Slot<T>> {
  int slot;
  double value(const eq::Operand* t) const {
    if constexpr (kInCell<T>)
      return t[slot].v;
    else
      return static_cast<double>(static_cast<const T*>(eq::QuantityOf(t, slot))->fv());
  }
  const ZQ_VarParam* address(const eq::Operand* t) const { return eq::QuantityOf(t, slot); }
  bool same(const Slot& o) const { return slot == o.slot; }
  void renumber(const int* map) { slot = map[slot]; }
};

// A variable, parameter or time derivative as the body names it: one
// term.
template <class T>
struct Var : NodeTag<Var<T>> {
  static constexpr bool hasTerm = true;
  static constexpr bool hasDelay = false;
  T* q;
  const double* at = nullptr;  // where a cell has the value (kInCell)
  template <class P>
  Slot<T> compile(P& p) const {
    if constexpr (kInCell<T>)
      return {{}, p.operand(q, at)};
    else
      return {{}, p.operand(q, nullptr)};
  }
  template <class M>
  void setup(M& m) const {
    m.model.AddNonZero(*q);
  }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddTerm(*q, *m.rows, *m.cols, e);
  }
};

// A literal, kept as written: an int stays an int.
template <class T>
struct Lit : PlainLeaf<Lit<T>> {
  T x;
  double value(const eq::Operand*) const { return static_cast<double>(x); }
  bool same(const Lit& o) const { return std::memcmp(&x, &o.x, sizeof x) == 0; }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddTerm(x, e);
  }
};

// The current element of an integer-set loop used as a number: a term of
// its own, whose entry the host finds no unknown for.
struct Index : TermLeaf<Index> {
  int x;
  double value(const eq::Operand*) const { return static_cast<double>(x); }
  const ZQ_VarParam* address(const eq::Operand*) const { return nullptr; }
  bool same(const Index& o) const { return x == o.x; }
  ZQ_IntegerSetIter iter() const {
    ZQ_IntegerSetIter it(ZQ_IntSetValue(x, x));
    it.Next();
    return it;
  }
  template <class M>
  void setup(M& m) const {
    ZQ_IntegerSetIter it = iter();
    m.model.AddNonZero(it);
  }
  template <class M>
  void pattern(M& m, int e) const {
    ZQ_IntegerSetIter it = iter();
    m.ext->AddTerm(it, *m.rows, *m.cols, e);
  }
};

// The current time, in model time units.  No term.
struct TimeNode : PlainLeaf<TimeNode> {
  double value(const eq::Operand*) const { return zek::Time(); }
  bool same(const TimeNode&) const { return true; }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddOp(static_cast<int>(Op::Time), e);
  }
};

template <class T>
inline auto node(const T& x) {
  if constexpr (Node<T>)
    return x;
  else if constexpr (Quantity<T>)
    if constexpr (kInCell<T>)
      return Var<T>{{}, const_cast<T*>(&x), x.m_value.at()};
    else
      return Var<T>{{}, const_cast<T*>(&x)};
  else if constexpr (std::is_floating_point_v<T>)
    return Lit<double>{{}, static_cast<double>(x)};
  else
    return Lit<int>{{}, static_cast<int>(x)};
}
template <class T>
using NodeOf = decltype(node(std::declval<const T&>()));

// --- the operator rules ----------------------------------------------------------------------
// Each rule gives the value and the seeds of the operands from the node's
// seed s and the operands' values.

struct NoCache {};

template <Op O, class A>
struct Unary : Inner<NodeTag, Unary<O, A>> {
  static constexpr Op kCode = O;
  A a;
  static constexpr bool hasTerm = A::hasTerm;
  static constexpr bool hasDelay = A::hasDelay;

  static double apply(double x) {
    if constexpr (O == Op::Single) return x;
    if constexpr (O == Op::Negate) return -x;
    if constexpr (O == Op::Sqr) return vandor::sqr(x);
    if constexpr (O == Op::Sqrt) return std::sqrt(x);
    if constexpr (O == Op::Exp) return std::exp(x);
    if constexpr (O == Op::Ln) return std::log(x);
    if constexpr (O == Op::Log10) return std::log10(x);
    if constexpr (O == Op::Abs) return std::fabs(x);
    if constexpr (O == Op::Sin) return std::sin(x);
    if constexpr (O == Op::Tanh) return std::tanh(x);
  }
  // Seed of the operand, value x, node seed s; u is the node's own value,
  // apply(x), which exp and sqrt reuse.
  static double seed(double x, [[maybe_unused]] double u, double s) {
    // single:  d(x)      = dx
    if constexpr (O == Op::Single) return s;
    // negate:  d(-x)     = -dx
    if constexpr (O == Op::Negate) return s * -1.0;
    // sqr:     d(x^2)    = x * 2 * dx
    if constexpr (O == Op::Sqr) return x * 2.0 * s;
    // sqrt:    d sqrt(x) = 1 / (sqrt(x) * 2) dx; infinite at 0, unchecked
    if constexpr (O == Op::Sqrt) return 1.0 / (u * 2.0) * s;
    // exp:     d e^x     = e^x dx
    if constexpr (O == Op::Exp) return u * s;
    // ln:      d ln x    = 1 / x dx
    if constexpr (O == Op::Ln) return (1.0 / x) * s;
    // log10:   d log10 x = 1 / (x ln 10) dx
    if constexpr (O == Op::Log10) return 1.0 / (x * kLn10) * s;
    // abs:     d|x|      = sign(x) dx; sign(0) is +1, so the slope at 0 is +1
    if constexpr (O == Op::Abs) return vandor::sign(x) * s;
    // sin:     d sin x   = cos x dx
    if constexpr (O == Op::Sin) return std::cos(x) * s;
    // tanh:    d tanh x  = 1 / cosh^2 x dx
    if constexpr (O == Op::Tanh) return (1.0 / vandor::sqr(std::cosh(x))) * s;
  }

  double value(const eq::Operand* t) const { return apply(a.value(t)); }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    return Unary<O, decltype(ca)>{{}, ca};
  }
  struct Cache {
    double v;
    typename A::Cache a;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    return {apply(ca.v), ca};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    if constexpr (A::hasTerm) a.grad(c.a, seed(c.a.v, c.v, s), m);
  }
};

template <class A>
struct PowerOf;
template <class A>
struct Quotient;

// The seed of the base x of U = x^y (Binary's power rule, cases 1 and 2).
inline double PowerBaseSeed(double x, double y, double u, double s) {
  if (x == 0.0) [[unlikely]] {
    if (u != 0.0 && y != 0.0 && s != 0.0) KrPrint(0, kPowerZeroMessage);
    return 0.0;  // case 1
  }
  return (u / x) * y * s;  // case 2
}

template <Op O, class A, class B>
struct Binary : Inner<NodeTag, Binary<O, A, B>> {
  static constexpr Op kCode = O;
  A a;
  B b;
  static constexpr bool hasTerm = A::hasTerm || B::hasTerm;
  static constexpr bool hasDelay = A::hasDelay || B::hasDelay;

  static double apply(double x, double y) {
    if constexpr (O == Op::Plus) return x + y;
    if constexpr (O == Op::Minus) return x - y;
    if constexpr (O == Op::Times) return x * y;
    if constexpr (O == Op::Divide) return x / y;
    if constexpr (O == Op::Power) return std::pow(x, y);
    if constexpr (O == Op::Max) return vandor::max(x, y);
    if constexpr (O == Op::Min) return vandor::min(x, y);
  }

  // The left operand before the right: the order of a call's arguments is
  // unspecified, and operands may ask the host in turn (two delays count
  // their occurrences on one cursor, in the tree's order).
  double value(const eq::Operand* t) const {
    const double x = a.value(t);
    const double y = b.value(t);
    return apply(x, y);
  }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    if constexpr (O == Op::Power && (std::is_same_v<B, Lit<double>> || std::is_same_v<B, Lit<int>>)) {
      return PowerOf<decltype(ca)>::make(ca, static_cast<double>(b.x));
    } else if constexpr (O == Op::Divide && (std::is_same_v<B, Lit<double>> || std::is_same_v<B, Lit<int>>)) {
      return Quotient<decltype(ca)>::make(ca, static_cast<double>(b.x));
    } else {
      auto cb = b.compile(p);
      return Binary<O, decltype(ca), decltype(cb)>{{}, ca, cb};
    }
  }
  struct Cache {
    double v;
    typename A::Cache a;
    typename B::Cache b;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    auto cb = b.cache(t);
    return {apply(ca.v, cb.v), ca, cb};
  }

  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    const double x = c.a.v, y = c.b.v;
    if constexpr (O == Op::Plus) {
      // d(x + y) = dx + dy
      pass(c, s, s, m);
    } else if constexpr (O == Op::Minus) {
      // d(x - y) = dx - dy
      pass(c, s, s * -1.0, m);
    } else if constexpr (O == Op::Times) {
      // d(x y) = y dx + x dy
      pass(c, y * s, x * s, m);
    } else if constexpr (O == Op::Divide) {
      // d(x / y) = 1/y dx - x/y^2 dy; a zero divisor is not checked
      pass(c, (1.0 / y) * s, -(x / vandor::sqr(y)) * s, m);
    } else if constexpr (O == Op::Max) {
      // d max(x, y), d = y - x: a tie gives both operands the full seed,
      // since either may be the one in force a step away.
      const double d = y - x;
      pass(c, d <= 0.0 ? s : 0.0, d >= 0.0 ? s : 0.0, m);
    } else if constexpr (O == Op::Min) {
      // d min(x, y), d = x - y: ties as for max.
      const double d = x - y;
      pass(c, d <= 0.0 ? s : 0.0, d >= 0.0 ? s : 0.0, m);
    } else if constexpr (O == Op::Power) {
      powerGrad(c, s, m);
    }
  }

  template <class M>
  void pass(const Cache& c, double sa, double sb, M& m) const {
    if constexpr (A::hasTerm) a.grad(c.a, sa, m);
    if constexpr (B::hasTerm) b.grad(c.b, sb, m);
  }

  // d(x^y) = (U / x) y dx + ln(x) U dy, U = x^y, with its cases:
  //  seed of x: case 1, x = 0: 0 (and a message when U, y and s are all
  //             non-zero: the slope is infinite or undefined there);
  //             case 2, otherwise (U / x) y s.
  //  seed of y: case 1, U = 0 or s = 0: 0;
  //             case 2, x > 0: ln(x) U s;
  //             case 3, x < 0: 0, with a message (no real logarithm);
  //             case 4, x = 0: the largest double (the slope of 0^y);
  //             case 5, x not a number: 0, with the message of case 3.
  // The messages come in the order the seeds are formed: the base's, its
  // walk, then the exponent's.
  template <class M>
  void powerGrad(const Cache& c, double s, M& m) const {
    const double x = c.a.v, y = c.b.v, u = c.v;
    if constexpr (A::hasTerm) a.grad(c.a, PowerBaseSeed(x, y, u, s), m);
    if constexpr (B::hasTerm) {
      double sb;
      if (u == 0.0 || s == 0.0) {
        sb = 0.0;  // case 1
      } else if (x > 0.0) {
        sb = std::log(x) * u * s;  // case 2
      } else if (x < 0.0) {
        sb = 0.0;  // case 3
        KrPrint(0, kPowerNegativeMessage);
      } else if (x == 0.0) {
        sb = kLargest;  // case 4, whatever the sign of s
      } else {
        sb = 0.0;  // case 5
        KrPrint(0, kPowerNegativeMessage);
      }
      b.grad(c.b, sb, m);
    }
  }

};

// A power with a literal exponent as a record keeps it: the exponents 1, 2
// and 1/2 are formed without the general power function, as a compiler
// folds them where the exponent is written in the code.  The seed is the
// power rule's for the base (Binary above); the literal has no term.
template <class A>
struct PowerOf : Inner<NodeTag, PowerOf<A>> {
  enum Form { One, Two, Half, General };
  A a;
  double y;
  Form form;
  static constexpr bool hasTerm = A::hasTerm;
  static constexpr bool hasDelay = A::hasDelay;

  static PowerOf make(const A& a, double y) {
    const Form form = y == 1.0 ? One : y == 2.0 ? Two : y == 0.5 ? Half : General;
    return {{}, a, y, form};
  }
  // x^1 and x^2 in place; the others through the function, apart.
  double apply(double x) const {
    if (form > Two) [[unlikely]]
      return called(x);
    return form == One ? x : x * x;
  }
  // The forms that call a function, apart, so that the loop over a group
  // keeps its registers across the forms formed in place.
  [[gnu::noinline]] double called(double x) const {
    if (form == Half && x > 0.0) return std::sqrt(x);
    return std::pow(x, y);  // 0, negative, not a number: the power function's own answers
  }
  double value(const eq::Operand* t) const { return apply(a.value(t)); }
  bool same(const PowerOf& o) const {
    return a.same(o.a) && std::memcmp(&y, &o.y, sizeof y) == 0 && form == o.form;
  }
  struct Cache {
    double v;
    typename A::Cache a;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    return {apply(ca.v), ca};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    const double x = c.a.v;
    if constexpr (A::hasTerm) a.grad(c.a, form == One ? firstPowerSeed(x, s) : PowerBaseSeed(x, y, c.v, s), m);
  }
  // x^1: (U / x) y s is (x / x) 1 s, formed without the division: (x - x)
  // + 1 is 1 where x is finite and not a number where it is not, as x / x
  // is, and a zero base gives 0 (case 1).  Only the zero base, rare, is a
  // branch; the loop over a group runs straight through the others.
  static double firstPowerSeed(double x, double s) {
    if (x == 0.0) [[unlikely]]
      return 0.0;
    return ((x - x) + 1.0) * s;
  }
};

// A division by a literal as a record keeps it: the quotient as Binary
// forms it, and the seed of the dividend, (1 / y) s, from the reciprocal
// formed once at the record (the same division, so the same bits).
template <class A>
struct Quotient : Inner<NodeTag, Quotient<A>> {
  A a;
  double y;
  double reciprocal;
  static constexpr bool hasTerm = A::hasTerm;
  static constexpr bool hasDelay = A::hasDelay;

  static Quotient make(const A& a, double y) { return {{}, a, y, 1.0 / y}; }
  double value(const eq::Operand* t) const { return a.value(t) / y; }
  // The reciprocal follows from the divisor.
  bool same(const Quotient& o) const { return a.same(o.a) && std::memcmp(&y, &o.y, sizeof y) == 0; }
  struct Cache {
    double v;
    typename A::Cache a;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    return {ca.v / y, ca};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    // d(x / y) = 1/y dx; the literal has no term
    if constexpr (A::hasTerm) a.grad(c.a, reciprocal * s, m);
  }
};

// A value one time span back: the host's delay hook gives it, with its
// derivatives by the operand's current value and by the span.  Outside
// integration they are 1 and 0: the span's terms carry entries of 0.
template <class A, class B>
struct Delay : Inner<NodeTag, Delay<A, B>> {
  static constexpr Op kCode = Op::Delay;
  A a;
  B b;
  static constexpr bool hasTerm = A::hasTerm || B::hasTerm;
  static constexpr bool hasDelay = true;
  // The operand before the span, as the cache takes them (Binary::value).
  double value(const eq::Operand* t) const {
    const double x = a.value(t);
    const double span = b.value(t);
    return zek::DelayValue(x, span).value;
  }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    auto cb = b.compile(p);
    return Delay<decltype(ca), decltype(cb)>{{}, ca, cb};
  }
  struct Cache {
    double v;
    double dValue, dSpan;
    typename A::Cache a;
    typename B::Cache b;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    auto cb = b.cache(t);
    const zek::DelayAnswer d = zek::DelayValue(ca.v, cb.v);
    return {d.value, d.dValue, d.dSpan, ca, cb};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    if constexpr (A::hasTerm) a.grad(c.a, s * c.dValue, m);
    if constexpr (B::hasTerm) {
      if (c.dSpan != 0.0)
        b.grad(c.b, s * c.dSpan, m);
      else
        b.zero(m);
    } else {
      b.zero(m);
    }
  }
};

// The same operator with the current-value rule: its value is the current
// value of the operand and the seed passes to it unchanged; the span's
// terms keep their places with entries of 0.  No delay hook and no
// history, in a solve or during an integration alike.
//   d(a) = da,  d(span) = 0
template <class A, class B>
struct DelayCurrent : Inner<NodeTag, DelayCurrent<A, B>> {
  static constexpr Op kCode = Op::Delay;
  A a;
  B b;
  static constexpr bool hasTerm = A::hasTerm || B::hasTerm;
  static constexpr bool hasDelay = A::hasDelay || B::hasDelay;
  double value(const eq::Operand* t) const { return a.value(t); }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    auto cb = b.compile(p);
    return DelayCurrent<decltype(ca), decltype(cb)>{{}, ca, cb};
  }
  struct Cache {
    double v;
    typename A::Cache a;
  };
  Cache cache(const eq::Operand* t) const {
    auto ca = a.cache(t);
    return {ca.v, ca};
  }
  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    if constexpr (A::hasTerm) a.grad(c.a, s, m);
    b.zero(m);
  }
};

// --- sets ----------------------------------------------------------------------------------------
// A set walked in place: the set value must not change while the equations
// run, which holds (sets change only while the structure is built).

struct IntSetRef {
  using element = int;
  const KRValue* set;
  template <class F>
  void each(F&& f) const {
    const int n = set->SetSize();
    for (int k = 0; k < n; ++k) f(set->Integer(k));
  }
};
struct StrSetRef {
  using element = const char*;
  const KRValue* set;
  template <class F>
  void each(F&& f) const {
    const int n = set->SetSize();
    for (int k = 0; k < n; ++k) f(set->String(k));
  }
};
struct IntRange {
  using element = int;
  int first, last;
  template <class F>
  void each(F&& f) const {
    for (long long k = first; k <= last; ++k) f(static_cast<int>(k));
  }
};
// A set computed on the spot (a union, a filter), held by value.
struct IntSetValue {
  using element = int;
  ZQ_SetValue set;
  template <class F>
  void each(F&& f) const {
    IntSetRef{&set}.each(f);
  }
};
struct StrSetValue {
  using element = const char*;
  ZQ_SetValue set;
  template <class F>
  void each(F&& f) const {
    StrSetRef{&set}.each(f);
  }
};

inline IntSetRef setOf(const ZQ_INTEGERSET& s) { return {&s.v()}; }
inline StrSetRef setOf(const ZQ_STRINGSET& s) { return {&s.v()}; }
inline StrSetRef setOf(ZQ_COMPONENTLISTNAME& list) { return {&(*list).Components.v()}; }
inline IntRange setOf(IntRange r) { return r; }
inline IntSetValue setOf(IntSetValue s) { return s; }
inline StrSetValue setOf(StrSetValue s) { return s; }
inline IntSetRef setOf(IntSetRef s) { return s; }
inline StrSetRef setOf(StrSetRef s) { return s; }

// A set less one of its own elements, walked in place (no copy, and no
// string compare on evaluation): `skip` is an element that a walk of the
// same set gave, so a text is matched by its address.  A set operator
// takes it as an inner set given by the outer indices, as in
// sum(S, [&](int i) { return without(S, i); }, [&](int i, int j) { ... }).
template <class Ref>
struct SetWithout {
  using element = typename Ref::element;
  Ref set;
  element skip;
  template <class F>
  void each(F&& f) const {
    set.each([&](element e) {
      if (e != skip) f(e);
    });
  }
};
template <class Ref>
inline SetWithout<Ref> setOf(SetWithout<Ref> s) {
  return s;
}
inline SetWithout<IntSetRef> without(const ZQ_INTEGERSET& s, int elem) { return {{&s.v()}, elem}; }
inline SetWithout<StrSetRef> without(const ZQ_STRINGSET& s, const char* elem) { return {{&s.v()}, elem}; }

// Computed sets.  A set value of strings or integers, by its type.
inline IntRange range(int first, int last) { return {first, last}; }
inline IntSetValue ints(const KRValue& v) { return {ZQ_SetValue(v)}; }
inline StrSetValue strs(const KRValue& v) { return {ZQ_SetValue(v)}; }
template <class S>
  requires requires(const S& x) { x.v(); }
inline const KRValue& valueOf(const S& s) {
  return s.v();
}
inline const KRValue& valueOf(ZQ_COMPONENTLISTNAME& list) { return (*list).Components.v(); }
inline const KRValue& valueOf(const KRValue& v) { return v; }
// Union and intersection keep the left operand's order; difference takes
// away a set or one name.
template <class A, class B>
inline ZQ_SetValue Union(const A& a, const B& b) {
  ZQ_SetValue out(valueOf(a));
  out += valueOf(b);
  return out;
}
template <class A, class B>
inline ZQ_SetValue Intersect(const A& a, const B& b) {
  ZQ_SetValue out(valueOf(a));
  out *= valueOf(b);
  return out;
}
template <class A, class B>
inline ZQ_SetValue Difference(const A& a, const B& b) {
  ZQ_SetValue out(valueOf(a));
  if constexpr (std::is_convertible_v<B, const char*>)
    out -= static_cast<const char*>(b);
  else
    out -= valueOf(b);
  return out;
}
// The elements of a set for which `keep` holds, in the set's order.
template <class S, class Pred>
inline ZQ_SetValue Filter(const S& s, Pred&& keep) {
  const KRValue& v = valueOf(s);
  ZQ_SetValue out(static_cast<unsigned short>(v.ValueType() | KR_ARRAY));
  const bool text = v.ValueType() == KR_STRSET;
  for (int k = 0; k < v.SetSize(); ++k) {
    if constexpr (std::is_invocable_v<Pred&, const char*>) {
      if (text && keep(v.String(k))) out.AddString(v.String(k));
    }
    if constexpr (std::is_invocable_v<Pred&, int>) {
      if (!text && keep(v.Integer(k))) out.AddInteger(v.Integer(k));
    }
  }
  return out;
}

// Range-for over a set: for (int r : each(REACTIONS)), for (const char* c :
// each(ComponentList)), for (int k : each(range(1, N))).
template <class Elem, class Getter>
struct IndexIterator {
  const KRValue* set;
  int k;
  Elem operator*() const { return Getter::get(*set, k); }
  IndexIterator& operator++() {
    ++k;
    return *this;
  }
  bool operator!=(const IndexIterator& o) const { return k != o.k; }
};
struct GetInt {
  static int get(const KRValue& s, int k) { return s.Integer(k); }
};
struct GetStr {
  static const char* get(const KRValue& s, int k) { return s.String(k); }
};
template <class Elem, class Getter>
struct SetView {
  const KRValue* set;
  ZQ_SetValue owned{static_cast<unsigned short>(KR_ARRAY)};
  bool owns = false;
  IndexIterator<Elem, Getter> begin() const { return {owns ? &owned : set, 0}; }
  IndexIterator<Elem, Getter> end() const {
    const KRValue* s = owns ? &owned : set;
    return {s, s->SetSize()};
  }
  int size() const { return static_cast<int>((owns ? &owned : set)->SetSize()); }
};
struct RangeIterator {
  long long k;
  int operator*() const { return static_cast<int>(k); }
  RangeIterator& operator++() {
    ++k;
    return *this;
  }
  bool operator!=(const RangeIterator& o) const { return k != o.k; }
};
struct RangeView {
  IntRange r;
  RangeIterator begin() const { return {r.first}; }
  RangeIterator end() const { return {r.last < r.first ? r.first : static_cast<long long>(r.last) + 1}; }
};

inline SetView<int, GetInt> each(const ZQ_INTEGERSET& s) { return {&s.v()}; }
inline SetView<const char*, GetStr> each(const ZQ_STRINGSET& s) { return {&s.v()}; }
inline SetView<const char*, GetStr> each(ZQ_COMPONENTLISTNAME& list) {
  return {&(*list).Components.v()};
}
inline RangeView each(IntRange r) { return {r}; }
inline SetView<int, GetInt> each(IntSetValue s) {
  SetView<int, GetInt> v{nullptr};
  v.owned = s.set;
  v.owns = true;
  return v;
}
inline SetView<const char*, GetStr> each(StrSetValue s) {
  SetView<const char*, GetStr> v{nullptr};
  v.owned = s.set;
  v.owns = true;
  return v;
}

// --- set operators -------------------------------------------------------------------------------

namespace detail {
// Calls f with every combination of elements of the sets, outermost first;
// a set given as a function is called with the outer elements.
template <size_t I, class Tuple, class F, class... Outer>
inline void combos(const Tuple& sets, F&& f, Outer... outer) {
  if constexpr (I == std::tuple_size_v<Tuple>) {
    f(outer...);
  } else {
    const auto& provider = std::get<I>(sets);
    auto walk = [&](auto elem) { combos<I + 1>(sets, f, outer..., elem); };
    if constexpr (std::is_invocable_v<const decltype(provider)&, Outer...>)
      setOf(provider(outer...)).each(walk);
    else
      setOf(provider).each(walk);
  }
}
}  // namespace detail

namespace detail {
// The node the body gives, found from the types alone: the body is
// "called" with the element types of the sets.
template <size_t I, class Tuple, class Body, class... Outer>
inline auto bodyResult() {
  if constexpr (I == std::tuple_size_v<Tuple>) {
    return std::type_identity<std::invoke_result_t<const Body&, Outer...>>{};
  } else {
    using Provider = std::tuple_element_t<I, Tuple>;
    using Given = std::conditional_t<std::is_invocable_v<const Provider&, Outer...>,
                                     std::invoke_result<const Provider&, Outer...>,
                                     std::type_identity<Provider>>;
    using Set = decltype(setOf(std::declval<typename Given::type>()));
    return bodyResult<I + 1, Tuple, Body, Outer..., typename Set::element>();
  }
}
template <class Tuple, class Body>
using BodyResult = typename decltype(bodyResult<0, Tuple, Body>())::type;
}  // namespace detail

// A set operator as a record keeps it, and as it is evaluated: its
// operands unrolled over the sets as they stood at the record, in the
// walk's order (SetOp below gives the walk, the set-up and the pattern).
template <Op O, class Part>
struct Flat : NodeTag<Flat<O, Part>> {
  const Part* parts;
  int n;
  static constexpr bool hasTerm = Part::hasTerm;
  static constexpr bool hasDelay = Part::hasDelay;

  double value(const eq::Operand* t) const {
    double acc = O == Op::Sigma ? 0.0 : O == Op::Prod ? 1.0 : O == Op::SetMax ? -kLargest : kLargest;
    for (int k = 0; k < n; ++k) {
      const double x = parts[k].value(t);
      if constexpr (O == Op::Sigma) acc += x;
      if constexpr (O == Op::Prod) acc *= x;
      if constexpr (O == Op::SetMax) acc = vandor::max(acc, x);
      if constexpr (O == Op::SetMin) acc = vandor::min(acc, x);
    }
    return acc;
  }
  bool same(const Flat& o) const {
    if (n != o.n) return false;
    for (int k = 0; k < n; ++k)
      if (!parts[k].same(o.parts[k])) return false;
    return true;
  }
  // The parts are the record's own, in its store.
  void renumber(const int* map) {
    for (int k = 0; k < n; ++k) const_cast<Part*>(parts)[k].renumber(map);
  }
  // The value, and the delays' cursor before and after the parts: the
  // derivatives evaluate the parts again, and their delays are asked again
  // under the same turns (the host knows a delay by its turn).
  // Parts without a delay keep the plain value.
  struct TurnsCache {
    double v;
    int from, to;
  };
  using Cache = std::conditional_t<hasDelay, TurnsCache, ValueCache>;
  Cache cache(const eq::Operand* t) const {
    if constexpr (hasDelay) {
      const int from = zek::DelayCursor();
      const double v = value(t);
      return {v, from, zek::DelayCursor()};
    } else {
      return {value(t)};
    }
  }
  int terms() const {
    int t = 0;
    for (int k = 0; k < n; ++k) t += parts[k].terms();
    return t;
  }

  template <class M>
  void grad(const Cache& c, double s, M& m) const {
    // The cursor as the cache left it once the parts are through.
    struct Resume {
      int to;
      ~Resume() {
        if constexpr (hasDelay) zek::SetDelayCursor(to);
      }
    };
    Resume resume{0};
    if constexpr (hasDelay) {
      resume.to = c.to;
      zek::SetDelayCursor(c.from);
    }
    if constexpr (O == Op::Sigma) {
      // d sum x_k = sum dx_k; a sum of variables writes the seed itself
      // into each of its entries, two at a time.
      if constexpr (std::is_base_of_v<TermLeaf<Part>, Part>) {
        double* const out = m.values + m.i;
        int k = 0;
        for (; k + 2 <= n; k += 2) {
          out[k] = s;
          out[k + 1] = s;
        }
        if (k < n) out[k] = s;
        m.i += n;
      } else if constexpr (hasTerm) {
        for (int k = 0; k < n; ++k) parts[k].grad(parts[k].cache(m.table), s, m);
      }
    } else if constexpr (O == Op::Prod) {
      // d prod x_k = sum (prod of the others) dx_k, formed without
      // division so a zero factor leaves the others' entries intact.
      // Each part's turn is kept for its own evaluation again.
      double few[16];
      int fewTurns[16];
      std::vector<double> many;
      std::vector<int> manyTurns;
      double* x = few;
      int* turn = fewTurns;
      if (n > 16) {
        many.resize(static_cast<size_t>(n));
        if constexpr (hasDelay) manyTurns.resize(static_cast<size_t>(n));
        x = many.data();
        turn = manyTurns.data();
      }
      for (int k = 0; k < n; ++k) {
        if constexpr (hasDelay) turn[k] = zek::DelayCursor();
        x[k] = parts[k].value(m.table);
      }
      for (int p = 0; p < n; ++p) {
        double others = 1.0;
        for (int k = 0; k < n; ++k)
          if (k != p) others *= x[k];
        if constexpr (hasDelay) zek::SetDelayCursor(turn[p]);
        if constexpr (hasTerm) parts[p].grad(parts[p].cache(m.table), others * s, m);
      }
    } else {
      // d max x_k: the seed goes to every element equal to the extreme
      // (a select, so ties share it); the others get 0.
      const double extreme = c.v;
      for (int k = 0; k < n; ++k) {
        auto cn = parts[k].cache(m.table);
        if constexpr (hasTerm) parts[k].grad(cn, cn.v == extreme ? s : 0.0, m);
      }
    }
  }
  template <class M>
  void zero(M& m) const {
    for (int k = 0; k < n; ++k) parts[k].zero(m);
  }
  template <class C>
  void operands(C& c) const {
    for (int k = 0; k < n; ++k) parts[k].operands(c);
  }
};

template <Op O, class Body, class... Sets>
struct SetOp : NodeTag<SetOp<O, Body, Sets...>> {
  std::tuple<Sets...> sets;
  Body body;
  using Result = detail::BodyResult<std::tuple<Sets...>, Body>;
  static constexpr bool hasTerm = Result::hasTerm;
  static constexpr bool hasDelay = Result::hasDelay;

  template <class F>
  void forEach(F&& f) const {
    detail::combos<0>(sets, [&](auto... idx) { f(body(idx...)); });
  }

  // Unrolled over the sets as they stand; the parts go to the record's
  // store.
  template <class P>
  auto compile(P& p) const {
    using Part = decltype(std::declval<const Result&>().compile(p));
    std::vector<Part> parts;
    forEach([&](const auto& x) { parts.push_back(x.compile(p)); });
    Part* at = p.template placeParts<Part>(parts.size());
    std::uninitialized_copy(parts.begin(), parts.end(), at);
    return Flat<O, Part>{{}, at, static_cast<int>(parts.size())};
  }
  template <class M>
  void setup(M& m) const {
    forEach([&](const auto& n) { n.setup(m); });
  }
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddOp(static_cast<int>(O), e);
    forEach([&](const auto& n) { n.pattern(m, e); });
    m.ext->AddOp(static_cast<int>(Op::EndSet), e);
  }
};

namespace detail {
template <Op O, class... Args, size_t... I>
inline auto makeSetOp(std::tuple<Args...> args, std::index_sequence<I...>) {
  using Tuple = std::tuple<Args...>;
  constexpr size_t n = sizeof...(Args);
  auto body = std::get<n - 1>(args);
  auto sets = std::make_tuple(std::get<I>(args)...);
  auto wrapped = [body](auto... idx) {
    using Result = decltype(body(idx...));
    static_assert(!Quantity<Result> || std::is_reference_v<Result>,
                  "the body of a set operator returns a variable by value, a copy: "
                  "return term(x) or declare the body '-> auto&'");
    return node(body(idx...));
  };
  (void)sizeof(Tuple);
  return SetOp<O, decltype(wrapped), std::tuple_element_t<I, Tuple>...>{{}, sets, wrapped};
}
template <Op O, class... Args>
inline auto setOp(Args&&... args) {
  static_assert(sizeof...(Args) >= 2, "a set operator needs at least one set and a body");
  return makeSetOp<O>(std::tuple<std::decay_t<Args>...>(std::forward<Args>(args)...),
                      std::make_index_sequence<sizeof...(Args) - 1>());
}
// Sets are kept by reference where they are members.
template <class S>
inline auto keep(const S& s) {
  if constexpr (std::is_same_v<S, ZQ_INTEGERSET> || std::is_same_v<S, ZQ_STRINGSET>)
    return setOf(s);
  else if constexpr (std::is_same_v<S, ZQ_COMPONENTLISTNAME>)
    return setOf(const_cast<ZQ_COMPONENTLISTNAME&>(s));
  else
    return s;
}
}  // namespace detail

// sum(set..., body): body takes one element per set, outermost first.
template <class... Args>
inline auto sum(const Args&... args) {
  return detail::setOp<Op::Sigma>(detail::keep(args)...);
}
template <class... Args>
inline auto prod(const Args&... args) {
  return detail::setOp<Op::Prod>(detail::keep(args)...);
}
template <class... Args>
inline auto setmax(const Args&... args) {
  return detail::setOp<Op::SetMax>(detail::keep(args)...);
}
template <class... Args>
inline auto setmin(const Args&... args) {
  return detail::setOp<Op::SetMin>(detail::keep(args)...);
}

// --- conditions ----------------------------------------------------------------------------------

template <Op O, class A, class B>
struct Compare : Inner<ConditionTag, Compare<O, A, B>> {
  static constexpr Op kCode = O;
  A a;
  B b;
  bool holds(const eq::Operand* t) const {
    const double x = a.value(t), y = b.value(t);
    // A comparison with NaN is false, so the last branch is taken.
    if constexpr (O == Op::Greater) return x > y;
    if constexpr (O == Op::Less) return x < y;
    if constexpr (O == Op::GreaterEqual) return x >= y;
    if constexpr (O == Op::LessEqual) return x <= y;
  }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    auto cb = b.compile(p);
    return Compare<O, decltype(ca), decltype(cb)>{{}, ca, cb};
  }
};

template <Op O, class A, class B>
struct Logic : Inner<ConditionTag, Logic<O, A, B>> {
  static constexpr Op kCode = O;
  A a;
  B b;
  bool holds(const eq::Operand* t) const {
    if constexpr (O == Op::And) return a.holds(t) && b.holds(t);
    if constexpr (O == Op::Or) return a.holds(t) || b.holds(t);
  }
  template <class P>
  auto compile(P& p) const {
    auto ca = a.compile(p);
    auto cb = b.compile(p);
    return Logic<O, decltype(ca), decltype(cb)>{{}, ca, cb};
  }
};

// An option compared with a text as a record keeps it: the option's
// place in the table, the record's own copy of the text.
template <Op O>
struct TextTest : ConditionTag<TextTest<O>> {
  int slot;
  const char* text;
  bool holds(const eq::Operand* t) const {
    const auto* option = static_cast<const ZQ_STRINGPARAMETER*>(eq::QuantityOf(t, slot));
    const bool equal = KRValue::CompareCI(option->fv(), text) == 0;
    return O == Op::Equal ? equal : !equal;
  }
  bool same(const TextTest& o) const { return slot == o.slot && std::strcmp(text, o.text) == 0; }
  void renumber(const int* map) { slot = map[slot]; }
  // An option is a parameter: always given.
  template <class C>
  void operands(C&) const {}
};

// An option compared with a text, without regard to case; the operands
// go into the tree in the order they are written ("Yes" == OPT sends the
// text first).
template <Op O, bool TextFirst = false>
struct TextCompare : ConditionTag<TextCompare<O, TextFirst>> {
  ZQ_STRINGPARAMETER* option;
  const char* text;
  // The text is kept by the record: the one written may not outlive the
  // walk.
  template <class P>
  TextTest<O> compile(P& p) const {
    return {{}, p.operand(option, nullptr), p.keepText(text)};
  }
  // An option is a parameter: always given.
  template <class C>
  void operands(C&) const {}
  template <class M>
  void pattern(M& m, int e) const {
    m.ext->AddOp(static_cast<int>(O), e);
    if constexpr (TextFirst) m.ext->AddTerm(text, e);
    m.ext->AddTerm(*option, *m.rows, *m.cols, e);
    if constexpr (!TextFirst) m.ext->AddTerm(text, e);
  }
};

// Parameter tests in plain C++: whether an option holds a text (case
// ignored).
inline bool is(const ZQ_STRINGPARAMETER& option, const char* text) {
  return KRValue::CompareCI(option.v(), text) == 0;
}

// --- building expressions -----------------------------------------------------------------------

#define VR_BINARY_OPERATOR(SYMBOL, OP)                                        \
  template <class A, class B>                                                 \
    requires ExprPair<A, B>                                                   \
  inline auto operator SYMBOL(const A& a, const B& b) {                       \
    return Binary<Op::OP, NodeOf<A>, NodeOf<B>>{{}, node(a), node(b)};        \
  }
VR_BINARY_OPERATOR(+, Plus)
VR_BINARY_OPERATOR(-, Minus)
VR_BINARY_OPERATOR(*, Times)
VR_BINARY_OPERATOR(/, Divide)
#undef VR_BINARY_OPERATOR

// An equation lhs = rhs: its residual is lhs - rhs.
template <class A, class B>
  requires ExprPair<A, B>
inline auto operator==(const A& a, const B& b) {
  return Binary<Op::Minus, NodeOf<A>, NodeOf<B>>{{}, node(a), node(b)};
}

#define VR_COMPARISON(SYMBOL, OP)                                             \
  template <class A, class B>                                                 \
    requires ExprPair<A, B>                                                   \
  inline auto operator SYMBOL(const A& a, const B& b) {                       \
    return Compare<Op::OP, NodeOf<A>, NodeOf<B>>{{}, node(a), node(b)};       \
  }
VR_COMPARISON(>, Greater)
VR_COMPARISON(<, Less)
VR_COMPARISON(>=, GreaterEqual)
VR_COMPARISON(<=, LessEqual)
#undef VR_COMPARISON

template <class T>
  requires TextQuantity<T>
inline TextCompare<Op::Equal> operator==(const T& option, const char* text) {
  return {{}, const_cast<T*>(&option), text};
}
template <class T>
  requires TextQuantity<T>
inline TextCompare<Op::NotEqual> operator!=(const T& option, const char* text) {
  return {{}, const_cast<T*>(&option), text};
}
template <class T>
  requires TextQuantity<T>
inline TextCompare<Op::Equal, true> operator==(const char* text, const T& option) {
  return {{}, const_cast<T*>(&option), text};
}
template <class T>
  requires TextQuantity<T>
inline TextCompare<Op::NotEqual, true> operator!=(const char* text, const T& option) {
  return {{}, const_cast<T*>(&option), text};
}
template <class A, class B>
  requires(Condition<A> && Condition<B>)
inline auto operator&&(const A& a, const B& b) {
  return Logic<Op::And, A, B>{{}, a, b};
}
template <class A, class B>
  requires(Condition<A> && Condition<B>)
inline auto operator||(const A& a, const B& b) {
  return Logic<Op::Or, A, B>{{}, a, b};
}

template <class A>
  requires(Node<A> || Quantity<A>)
inline auto operator-(const A& a) {
  return Unary<Op::Negate, NodeOf<A>>{{}, node(a)};
}

#define VR_UNARY_FUNCTION(NAME, OP)                                           \
  template <class A>                                                          \
    requires(Node<A> || Quantity<A>)                                          \
  inline auto NAME(const A& a) {                                              \
    return Unary<Op::OP, NodeOf<A>>{{}, node(a)};                             \
  }
VR_UNARY_FUNCTION(sqr, Sqr)
VR_UNARY_FUNCTION(sqrt, Sqrt)
VR_UNARY_FUNCTION(exp, Exp)
VR_UNARY_FUNCTION(ln, Ln)
VR_UNARY_FUNCTION(log10, Log10)
VR_UNARY_FUNCTION(abs, Abs)
VR_UNARY_FUNCTION(sin, Sin)
VR_UNARY_FUNCTION(tanh, Tanh)
#undef VR_UNARY_FUNCTION

#define VR_BINARY_FUNCTION(NAME, OP)                                          \
  template <class A, class B>                                                 \
    requires ExprPair<A, B>                                                   \
  inline auto NAME(const A& a, const B& b) {                                  \
    return Binary<Op::OP, NodeOf<A>, NodeOf<B>>{{}, node(a), node(b)};        \
  }
VR_BINARY_FUNCTION(pow, Power)
VR_BINARY_FUNCTION(max, Max)
VR_BINARY_FUNCTION(min, Min)
#undef VR_BINARY_FUNCTION

// An equation x = 0 of one variable.
template <class T>
  requires Quantity<T>
inline auto single(const T& x) {
  return Unary<Op::Single, Var<T>>{{}, node(x)};
}

template <class A, class B>
  requires(Operand<A> && Operand<B>)
inline auto delay(const A& value, const B& span) {
  return Delay<NodeOf<A>, NodeOf<B>>{{}, node(value), node(span)};
}

// The delay operator's tree with the current-value rule, for models whose
// delayed values are to follow their operand at every time: no delay hook
// is asked and no history is kept.
template <class A, class B>
  requires(Operand<A> && Operand<B>)
inline auto delay_current(const A& value, const B& span) {
  return DelayCurrent<NodeOf<A>, NodeOf<B>>{{}, node(value), node(span)};
}

inline TimeNode time() { return {}; }
// A variable or parameter as an expression of its own (the body of a set
// operator that is one variable: sum(N, [&](int i) { return term(X(i)); })).
template <class T>
  requires Quantity<T>
inline Var<T> term(const T& x) {
  return node(x);
}
inline Index index(int i) { return {{}, i}; }

// A recorded run of equations of type E, and a recorded condition: what
// every evaluation runs (boundary/evaluation.h).  A run of equations
// starts on a cache line of its own, so that where its loop falls against
// the lines, and with it the loop's speed, does not shift with the code
// before it (a few per cent either way otherwise, from one build to the
// next).
template <class E>
VR_EVALUATION [[gnu::aligned(64)]] void RecordedValues(const void* data, const eq::Operand* t, int n,
                                                       const int* rows, int step, double* out) {
  const E* e = static_cast<const E*>(data);
  if (rows == nullptr)
    for (int k = 0; k < n; ++k, out += step) *out = e[k].value(t);
  else
    for (int k = 0; k < n; ++k) out[rows[k]] = e[k].value(t);
}
template <class E>
VR_EVALUATION [[gnu::aligned(64)]] void RecordedEntries(const void* data, const eq::Operand* t, int n,
                                                        const int* entries, int step, double* out) {
  const E* e = static_cast<const E*>(data);
  // At an even step, each equation's entries at fixed places from its
  // first, so that the loop keeps one pointer and no index.
  if (entries == nullptr && step > 0) {
    for (int k = 0; k < n; ++k, out += step) {
      eq::Sink sink{out, 0, t};
      e[k].grad(e[k].cache(t), 1.0, sink);
    }
    return;
  }
  eq::Sink sink{out, 0, t};
  for (int k = 0; k < n; ++k) {
    if (entries != nullptr) sink.i = entries[k];
    e[k].grad(e[k].cache(t), 1.0, sink);
  }
}
template <class E>
int RecordedOperands(const void* data, const eq::Operand* t, const ZQ_VarParam** out, int* slots, int capacity) {
  eq::OperandList list{out, slots, capacity, t};
  static_cast<const E*>(data)->operands(list);
  return list.n;
}
template <class C>
VR_EVALUATION bool RecordedHolds(const void* data, const eq::Operand* t) {
  return static_cast<const C*>(data)->holds(t);
}
template <class E>
double RecordedValue(const void* data, const eq::Operand* t) {
  return static_cast<const E*>(data)->value(t);
}
template <class E>
VR_EVALUATION bool RecordedIsZero(const void* data, const eq::Operand* t) {
  return static_cast<const E*>(data)->value(t) == 0.0;
}
template <class E>
bool RecordedSame(const void* a, const void* b, int n) {
  const E* x = static_cast<const E*>(a);
  const E* y = static_cast<const E*>(b);
  for (int k = 0; k < n; ++k)
    if (!x[k].same(y[k])) return false;
  return true;
}
template <class E>
void RecordedRenumber(void* data, int n, const int* map) {
  E* e = static_cast<E*>(data);
  for (int k = 0; k < n; ++k) e[k].renumber(map);
}
// What a record keeps is plain data: addresses, numbers, texts of its own.
template <class T>
constexpr bool Recordable = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
// A condition or expression as the record keeps it, in the record's store.
template <class X>
inline auto* KeepRecorded(const X& x, eq::Program& program) {
  const auto recorded = x.compile(program);
  using Recorded = std::remove_const_t<decltype(recorded)>;
  static_assert(Recordable<Recorded>);
  return ::new (static_cast<void*>(program.placeParts<Recorded>(1))) Recorded(recorded);
}

// The values a refusal's message shows, each expression as the record
// keeps it.
template <class... Shown>
inline eq::ShownValue* KeepShown(eq::Program& program, const Shown&... shown) {
  eq::ShownValue* values = program.placeParts<eq::ShownValue>(sizeof...(Shown));
  int k = 0;
  auto keep = [&](const auto& e) {
    auto* kept = KeepRecorded(node(e), program);
    using Kept = std::remove_pointer_t<decltype(kept)>;
    values[k++] = eq::ShownValue{kept, &RecordedValue<Kept>, &RecordedSame<Kept>, &RecordedRenumber<Kept>};
  };
  (keep(shown), ...);
  return values;
}

}  // namespace vandor::dsl

// --- statements ------------------------------------------------------------------------------------

namespace vandor::eq {

inline void Walk::fail(int code, const std::string& why) {
  if (status < 0) return;
  status = code < 0 ? code : -1;
  message = why;
}

template <class Body>
inline void Walk::block(int k, Body&& body) {
  if (stopped()) return;
  group = firstGroup + k;
  if (kind == Kind::Record) {
    const int at = program->beginBlock(k);
    body();
    program->endBlock(at);
  } else {
    body();
  }
}

template <class E>
inline void Walk::eq(int number, const E& expr) {
  if (kind == Kind::Pattern) {
    const std::string name = "ZQ_Eqn" + std::to_string(number);
    statement(Statement{number, nullptr}, name.c_str(), expr);
  } else {
    statement(Statement{number, nullptr}, nullptr, expr);
  }
}

template <class E>
inline void Walk::eq(const char* name, const E& expr) {
  statement(Statement{0, name}, name, expr);
}

template <class E>
inline void Walk::statement(const Statement& id, const char* name, const E& expr) {
  static_assert(dsl::Operand<E>, "an equation is an expression of variables, parameters and literals");
  if (stopped()) return;
  const auto root = dsl::node(expr);
  if (kind == Kind::SetUp) {
    model.SetGroupLimits(group);
    ++count;
    root.setup(*this);
  } else if (kind == Kind::Pattern) {
    model.AddEquation(name, count, group);
    root.pattern(*this, count - 1);
  } else {
    const auto recorded = root.compile(*program);
    using Recorded = std::remove_const_t<decltype(recorded)>;
    static_assert(dsl::Recordable<Recorded>);
    program->addEquation(recorded, &dsl::RecordedValues<Recorded>, &dsl::RecordedEntries<Recorded>,
                         recorded.terms(), &dsl::RecordedOperands<Recorded>, &dsl::RecordedSame<Recorded>,
                         &dsl::RecordedRenumber<Recorded>, id);
  }
}

template <class C, class Then, class Else>
inline void Walk::cond(int number, const C& condition, Then&& then, Else&& otherwise) {
  branches(ConditionName{number, nullptr}, condition, then, otherwise);
}

template <class C, class Then, class Else>
inline void Walk::cond(const char* name, const C& condition, Then&& then, Else&& otherwise) {
  branches(ConditionName{0, name}, condition, then, otherwise);
}

template <class C, class Then, class Else>
inline void Walk::branches(const ConditionName& name, const C& condition, Then& then, Else& otherwise) {
  static_assert(dsl::Condition<C>, "a run-time condition compares values or an option with a text");
  if (stopped()) return;
  if (kind == Kind::SetUp) {
    const int saved = count;
    then();
    model.AddConditional();
    const int first = count - saved;
    count = saved;
    otherwise();
    model.AddConditional();
    if (count - saved != first)
      fail(-1, "conditional " + name.str() + " of " + model.PathName() +
                   " has " + std::to_string(first) + " equations in its first branch and " +
                   std::to_string(count - saved) + " in its second");
  } else if (kind == Kind::Pattern) {
    const int saved = count;
    const int myDepth = ++depth;
    then();
    model.AddConditional();
    ext->AddCondExpress(saved, name.str().c_str(), myDepth);
    condition.pattern(*this, count - 1);
    ext->EndCondExpress(count - 1);
    count = saved;
    otherwise();
    model.AddConditional();
    --depth;
  } else {
    // Both branches, each under the conditional; which one is in force is
    // decided where the record runs.
    auto* at = dsl::KeepRecorded(condition, *program);
    using Recorded = std::remove_pointer_t<decltype(at)>;
    const int step = program->beginCondition(at, &dsl::RecordedHolds<Recorded>, &dsl::RecordedOperands<Recorded>,
                                             &dsl::RecordedSame<Recorded>, &dsl::RecordedRenumber<Recorded>);
    then();
    program->beginOtherwise(step);
    otherwise();
    program->endCondition(step);
  }
}

template <class P, class Bind>
inline void Walk::call(int number, int eqnId, int flag, int procMode, ZQ_COMPONENTLISTNAME* list,
                   Bind&& bind) {
  // "ZQ_Eqn" and the number, on the stack.
  char name[32] = "ZQ_Eqn";
  *std::to_chars(name + 6, name + sizeof name - 1, number).ptr = '\0';
  call<P>(static_cast<const char*>(name), eqnId, flag, procMode, list, bind);
}

template <class P, class Bind>
inline void Walk::call(const char* name, int eqnId, int flag, int procMode,
                   ZQ_COMPONENTLISTNAME* list, Bind&& bind) {
  if (stopped()) return;
  // The model's extended interface, which set-up and pattern hand the
  // procedure object.
  auto extended = [&] { return dynamic_cast<ZQ_ModelTypeEx*>(&model); };
  // Declarations with a component list take it at construction.
  auto make = [&](bool setup) { return vandor::NewProcedure<P>(setup, procMode, list); };
  // Let go through its base, whose destructor is virtual: the object's own
  // class is compiled once, beside NewProcedure (VR_SHARED_PROCEDURE).
  struct ThroughBase {
    void operator()(ZQ_ProcedureType* proc) const { delete proc; }
  };
  auto refused = [&](P& proc) -> bool {
    if constexpr (requires { proc.BindingProblem(); }) {
      if (!proc.BindingProblem().empty()) {
        fail(-1, model.PathName() + ", procedure statement " + name + " (" + proc.ProcedureName() +
                     "): " + proc.BindingProblem());
        return true;
      }
    }
    return false;
  };
  if (kind == Kind::SetUp) {
    // Counted through a temporary object that lives for the statement.
    std::unique_ptr<P, ThroughBase> temporary(make(true));
    if (!temporary) {
      fail(-1, std::string("no memory for the procedure object of statement ") + name + " of " +
                   model.PathName());
      return;
    }
    bind(*temporary);
    if constexpr (requires { temporary->CheckBinding(); }) temporary->CheckBinding();
    if (refused(*temporary)) return;
    const int c = temporary->NZAndEqnContribution(extended(), group, count);
    model.m_procNZCount += c;
  } else if (kind == Kind::Pattern) {
    // Ours until its equations are made (a failure on the way lets it go).
    std::unique_ptr<P, ThroughBase> lasting(make(false));  // null when out of memory
    if (!lasting) {
      fail(-1, std::string("no memory for the procedure object of statement ") + name + " of " +
                   model.PathName());
      return;
    }
    bind(*lasting);
    lasting->LastArgument();
    bind(*lasting);
    lasting->LastArgument();
    if (refused(*lasting)) return;
    // Then the model's: an object with no equation lets itself go; one
    // whose equations could not all be made stays with the model and stops
    // the pattern.
    const int expected = lasting->EquationCount();
    const int before = count;
    lasting.release()->CreateEquationsAndSetGroup(group, eqnId, *rows, *cols, count, extended(), name,
                                                  flag);
    if (count - before != expected)
      fail(-1, std::string("no memory for the equations of procedure statement ") + name + " of " +
                   model.PathName());
  } else {
    program->addCall(eqnId, name);
  }
}

template <class E, class Message>
inline void Walk::stopIfZero(const E& expr, Message&& message) {
  if (kind == Kind::Record) {
    if (stopped()) return;
    auto* at = dsl::KeepRecorded(dsl::node(expr), *program);
    using Recorded = std::remove_pointer_t<decltype(at)>;
    program->addStop(at, &dsl::RecordedIsZero<Recorded>, &dsl::RecordedSame<Recorded>,
                     &dsl::RecordedRenumber<Recorded>, std::string(message()).c_str());
  }
}

template <class C, class Message, class... Shown>
inline void Walk::refuseAnswer(const C& condition, Message&& message, const Shown&... shown) {
  static_assert(dsl::Condition<C>, "an answer is refused where a comparison of its values holds");
  if (kind == Kind::Record) {
    if (stopped()) return;
    auto* at = dsl::KeepRecorded(condition, *program);
    using Recorded = std::remove_pointer_t<decltype(at)>;
    program->addCheck(at, &dsl::RecordedHolds<Recorded>, &dsl::RecordedOperands<Recorded>,
                      &dsl::RecordedSame<Recorded>, &dsl::RecordedRenumber<Recorded>, std::string(message()).c_str(),
                      dsl::KeepShown(*program, shown...),
                      static_cast<int>(sizeof...(Shown)));
  }
}

template <class C, class Message, class... Shown>
inline void Walk::refuseGiven(const C& condition, Message&& message, const Shown&... shown) {
  static_assert(dsl::Condition<C>, "given values are refused where a comparison of their values holds");
  if (kind == Kind::Record) {
    if (stopped()) return;
    auto* at = dsl::KeepRecorded(condition, *program);
    using Recorded = std::remove_pointer_t<decltype(at)>;
    program->addGivenCheck(at, &dsl::RecordedHolds<Recorded>, &dsl::RecordedOperands<Recorded>,
                           &dsl::RecordedSame<Recorded>, &dsl::RecordedRenumber<Recorded>,
                           std::string(message()).c_str(), dsl::KeepShown(*program, shown...),
                           static_cast<int>(sizeof...(Shown)));
  }
}

inline void Walk::connect(const char* name, ZQ_Container& connection, ZQ_Container& first,
                      ZQ_Container& second) {
  if (stopped()) return;
  if (kind == Kind::SetUp) {
    // The host equates the ends of the joint the model made for
    // `connection` in its assignments; a statement that adds nothing is a
    // fault of the model, never a silent gap.
    const int before = count;
    model.Connection(connection, first, second, group, count);
    if (count == before)
      fail(-1, model.PathName() + ", connection " + name + " " + connection.PathName() + " from " +
                   first.PathName() + " to " + second.PathName() + ": " +
                   (model.HasJoint(connection) ? "its ends share no variable"
                                               : "no joint made for it in the assignments"));
  } else if (kind == Kind::Pattern) {
    if (ZQ_Connection* c = model.Connection(connection, first, second, group))
      c->AddEquations(&model, *rows, *cols, count, name);
  } else {
    program->addConnection(name);
  }
}

}  // namespace vandor::eq
