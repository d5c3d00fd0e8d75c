// Every operator of the equation language, one table row per rule or edge
// case: residual, Jacobian entries (exact where the rule fixes them, and
// against central differences where the expression is smooth), the power
// operator's messages, the tree the host receives and its value there.
// Then run-time conditions: else-if chains, nesting, comparison and option
// tests, and branches that disagree in size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/exports.h"
#include "boundary/options_proxy.h"
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "tests/support/message_log.h"
#include "tests/support/model_tests.h"

class ZQ_TOPS;

// One equation section as a plain function, so that a table row can carry
// it (made from a captureless generic lambda by bodyOf).
struct Body {
  void (*walk)(vandor::eq::Walk&, ZQ_TOPS&) = nullptr;
  void operator()(vandor::eq::Walk& m, ZQ_TOPS& t) const { walk(m, t); }
};

template <class L>
Body bodyOf(L) {
  return {[](vandor::eq::Walk& m, ZQ_TOPS& t) { L{}(m, t); }};
}

// A model whose one block runs whatever body the test hands it.
class ZQ_TOPS : public ZQ_Frame<ZQ_TOPS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TOPS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TOPS\t2006.5"; }

  ZQ_INTEGERSET S, EMPTY;
  ZQ_INTEGERPARAMETER N;
  ZQ_STRINGPARAMETER OPT;
  ZQ_NOTYPE X, Y, Z, C;
  ZQ_ARRAY_I<ZQ_NOTYPE> A;

  template <class R>
  void members(R& r) {
    r(S, "S", nullptr);
    r(EMPTY, "EMPTY", nullptr);
    r(N, "N", nullptr);
    r(OPT, "OPT", nullptr);
    r(X, "X", nullptr);
    r(Y, "Y", nullptr);
    r(Z, "Z", nullptr);
    r(C, "C", nullptr);
    r(A, "A", nullptr);
  }
  void dims() { A.SetDim(S); }
  VR_EQUATIONS;

  Body body;
};

template <class M>
void ZQ_TOPS::equationsBody(M& m) {
  m.block(1, [&] { body(m, *this); });
}

VR_DEFINE_EQUATIONS(ZQ_TOPS)

// A body with the model's members under their own names.  aOf(i) is A(i)
// by reference: a body that returns an element by value would copy the
// variable and leave the tree pointing at the copy.
#define OPS_BODY(...)                                                     \
  bodyOf([](auto& m, ZQ_TOPS& t) {                                        \
    using namespace vandor::dsl;                                          \
    [[maybe_unused]] auto &X = t.X, &Y = t.Y, &Z = t.Z, &C = t.C;         \
    [[maybe_unused]] auto &S = t.S, &EMPTY = t.EMPTY;                     \
    [[maybe_unused]] auto& A = t.A;                                       \
    [[maybe_unused]] auto aOf = [&A](int i) -> ZQ_NOTYPE& { return A(i); };\
    [[maybe_unused]] auto& N = t.N;                                       \
    [[maybe_unused]] auto& OPT = t.OPT;                                   \
    __VA_ARGS__;                                                          \
  })
// One equation whose residual is the expression.
#define OPS_EQ(...) OPS_BODY(m.eq(1, __VA_ARGS__))
// One conditional: branch 1 is 1 * X, branch 2 is 2 * X.
#define OPS_IF(...) \
  OPS_BODY(m.cond(1, __VA_ARGS__, [&] { m.eq(1, 1 * X); }, [&] { m.eq(2, 2 * X); }))

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = 1.7976931348623157e308;
const char* const kZero =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
const char* const kNegative =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// Central differences: step relative to the value, and the agreement asked.
constexpr double kStep = 1e-6;
constexpr double kFdTolerance = 1e-6;

constexpr bool kSmooth = true;  // entries also against central differences
constexpr bool kKink = false;   // entries only as the rule gives them

struct Point {
  double x = 0.7, y = -1.3, z = 2.1, c = 0.0;
  std::vector<double> a = {2.0, 3.0, 4.0};  // A(1..3)
  int n = 3;
  double time = 0.0;
};

struct OpCase {
  const char* name;
  Body body;
  Point at;
  double residual;
  std::vector<double> entries;  // in registered (prefix) order
  std::vector<std::string> messages;
  bool smooth;
  const char* tree;  // prefix order: codes, terms, i:/r: literals, idx: loop indices
};

const OpCase kOpCases[] = {
    // arithmetic; an equation's right side gets the seed -1
    {"plus", OPS_EQ(X + Y), {}, 0.7 + -1.3, {1, 1}, {}, kSmooth, "19 X Y"},
    {"minus", OPS_EQ(X - Y), {}, 0.7 - -1.3, {1, -1}, {}, kSmooth, "20 X Y"},
    {"equation", OPS_EQ(X == Y * Z), {}, 0.7 - -1.3 * 2.1, {1, -2.1, 1.3}, {}, kSmooth,
     "20 X 21 Y Z"},
    {"times", OPS_EQ(X * Y), {}, 0.7 * -1.3, {-1.3, 0.7}, {}, kSmooth, "21 X Y"},
    {"divide", OPS_EQ(X / Y), {}, 0.7 / -1.3, {1 / -1.3, -(0.7 / (1.3 * 1.3))}, {}, kSmooth,
     "22 X Y"},
    {"divide by zero unchecked", OPS_EQ(X / Y), {.x = 1, .y = 0}, kInf, {kInf, -kInf}, {}, kKink,
     "22 X Y"},
    {"negate", OPS_EQ(-X), {}, -0.7, {-1}, {}, kSmooth, "15 X"},
    {"negate of a product", OPS_EQ(-(X * Y)), {}, -(0.7 * -1.3), {1.3, -0.7}, {}, kSmooth,
     "15 21 X Y"},
    {"a term twice gets two entries", OPS_EQ(X * X), {.x = 3}, 9, {3, 3}, {}, kSmooth, "21 X X"},
    {"a term on both sides", OPS_EQ(X == X * Y), {.x = 3, .y = 2}, 3 - 6, {1, -2, -3}, {}, kSmooth,
     "20 X 21 X Y"},
    {"integer parameter is a term", OPS_EQ(X * N), {.n = 4}, 0.7 * 4, {4, 0.7}, {}, kSmooth,
     "21 X N"},
    {"single", OPS_EQ(single(X)), {}, 0.7, {1}, {}, kSmooth, "1 X"},

    // functions
    {"sqr", OPS_EQ(sqr(X)), {.x = -1.5}, 2.25, {-3}, {}, kSmooth, "40 X"},
    {"sqrt", OPS_EQ(sqrt(X)), {.x = 2}, std::sqrt(2.0), {1 / (std::sqrt(2.0) * 2)}, {}, kSmooth,
     "35 X"},
    {"sqrt at zero is infinite", OPS_EQ(sqrt(X)), {.x = 0}, 0, {kInf}, {}, kKink, "35 X"},
    {"exp", OPS_EQ(exp(X)), {}, std::exp(0.7), {std::exp(0.7)}, {}, kSmooth, "36 X"},
    {"ln", OPS_EQ(ln(X)), {.x = 2.5}, std::log(2.5), {0.4}, {}, kSmooth, "37 X"},
    {"ln at zero", OPS_EQ(ln(X)), {.x = 0}, -kInf, {kInf}, {}, kKink, "37 X"},
    {"log10", OPS_EQ(log10(X)), {.x = 2.5}, std::log10(2.5), {1 / (2.5 * 2.302585092994046)}, {},
     kSmooth, "38 X"},
    {"abs of a negative", OPS_EQ(abs(X)), {.x = -2}, 2, {-1}, {}, kSmooth, "39 X"},
    {"abs at zero slopes up", OPS_EQ(abs(X)), {.x = 0}, 0, {1}, {}, kKink, "39 X"},
    {"abs at minus zero slopes up", OPS_EQ(abs(X)), {.x = -0.0}, 0, {1}, {}, kKink, "39 X"},
    {"abs of NaN slopes down", OPS_EQ(abs(X)), {.x = kNaN}, kNaN, {-1}, {}, kKink, "39 X"},
    {"sin", OPS_EQ(sin(X)), {}, std::sin(0.7), {std::cos(0.7)}, {}, kSmooth, "26 X"},
    {"tanh", OPS_EQ(tanh(X)), {}, std::tanh(0.7), {1 / (std::cosh(0.7) * std::cosh(0.7))}, {},
     kSmooth, "34 X"},

    // max and min: a tie gives both operands the full seed, a NaN neither
    {"max left larger", OPS_EQ(max(X, Y)), {.x = 2, .y = 1}, 2, {1, 0}, {}, kSmooth, "98 X Y"},
    {"max right larger", OPS_EQ(max(X, Y)), {.x = 1, .y = 2}, 2, {0, 1}, {}, kSmooth, "98 X Y"},
    {"max tie", OPS_EQ(max(X, Y)), {.x = 1.5, .y = 1.5}, 1.5, {1, 1}, {}, kKink, "98 X Y"},
    {"min left smaller", OPS_EQ(min(X, Y)), {.x = 1, .y = 2}, 1, {1, 0}, {}, kSmooth, "99 X Y"},
    {"min right smaller", OPS_EQ(min(X, Y)), {.x = 2, .y = 1}, 1, {0, 1}, {}, kSmooth, "99 X Y"},
    {"min tie", OPS_EQ(min(X, Y)), {.x = -3, .y = -3}, -3, {1, 1}, {}, kKink, "99 X Y"},
    {"max floor reached", OPS_EQ(max(X, 1e-35)), {.x = 1e-35}, 1e-35, {1}, {}, kKink,
     "98 X r:1e-35"},
    {"max floor in force", OPS_EQ(max(X, 1e-35)), {.x = 1e-36}, 1e-35, {0}, {}, kKink,
     "98 X r:1e-35"},
    {"max keeps the literal first", OPS_EQ(max(1e-7, X)), {.x = 1}, 1, {1}, {}, kSmooth,
     "98 r:1e-07 X"},
    {"max of NaN and a value", OPS_EQ(max(X, Y)), {.x = kNaN, .y = 1}, 1, {0, 0}, {}, kKink,
     "98 X Y"},
    {"max of a value and NaN", OPS_EQ(max(X, Y)), {.x = 1, .y = kNaN}, kNaN, {0, 0}, {}, kKink,
     "98 X Y"},
    {"min of NaN and a value", OPS_EQ(min(X, Y)), {.x = kNaN, .y = 1}, 1, {0, 0}, {}, kKink,
     "99 X Y"},

    // power
    {"power", OPS_EQ(pow(X, Y)), {.x = 1.7, .y = 2.3}, std::pow(1.7, 2.3),
     {std::pow(1.7, 2.3) / 1.7 * 2.3, std::log(1.7) * std::pow(1.7, 2.3)}, {}, kSmooth,
     "24 X Y"},
    {"power with an int exponent", OPS_EQ(pow(X, 3)), {.x = 1.5}, 3.375, {3.375 / 1.5 * 3}, {},
     kSmooth, "24 X i:3"},
    {"power of a literal base", OPS_EQ(pow(10.0, X)), {.x = 0.5}, std::pow(10.0, 0.5),
     {std::log(10.0) * std::pow(10.0, 0.5)}, {}, kSmooth, "24 r:10 X"},
    {"zero squared", OPS_EQ(pow(X, Y)), {.x = 0, .y = 2}, 0, {0, 0}, {}, kKink, "24 X Y"},
    {"zero squared by a literal", OPS_EQ(pow(X, 2)), {.x = 0}, 0, {0}, {}, kKink, "24 X i:2"},
    {"zero to the minus one", OPS_EQ(pow(X, Y)), {.x = 0, .y = -1}, kInf, {0, kLargest}, {kZero},
     kKink, "24 X Y"},
    {"zero to a literal minus one", OPS_EQ(pow(X, -1)), {.x = 0}, kInf, {0}, {kZero}, kKink,
     "24 X i:-1"},
    {"zero to the one has base seed 0", OPS_EQ(pow(X, 1)), {.x = 0}, 0, {0}, {}, kKink,
     "24 X i:1"},
    // A power of 1 passes its seed on where the base is finite and not 0,
    // and gives NaN as x / x does where it is not.
    {"to the one", OPS_EQ(pow(X, 1)), {}, 0.7, {1}, {}, kSmooth, "24 X i:1"},
    {"negative base to the one under a negative seed", OPS_EQ(-pow(X, 1.0)), {.x = -2}, 2, {-1}, {},
     kSmooth, "15 24 X r:1"},
    {"infinity to the one", OPS_EQ(pow(X, 1)), {.x = kInf}, kInf, {kNaN}, {}, kKink, "24 X i:1"},
    {"NaN to the one", OPS_EQ(pow(X, 1.0)), {.x = kNaN}, kNaN, {kNaN}, {}, kKink, "24 X r:1"},
    {"zero literal base", OPS_EQ(pow(0.0, X)), {.x = -1}, kInf, {kLargest}, {}, kKink,
     "24 r:0 X"},
    {"negative base", OPS_EQ(pow(X, Y)), {.x = -2, .y = 0.5}, kNaN, {kNaN, 0}, {kNegative}, kKink,
     "24 X Y"},
    {"negative literal base", OPS_EQ(pow(-2.0, Y)), {.y = 0.5}, kNaN, {0}, {kNegative}, kKink,
     "24 r:-2 Y"},
    {"zero to the zero", OPS_EQ(pow(X, Y)), {.x = 0, .y = 0}, 1, {0, kLargest}, {}, kKink,
     "24 X Y"},
    {"zero to the zero under a negative seed", OPS_EQ(-pow(X, Y)), {.x = 0, .y = 0}, -1,
     {0, kLargest}, {}, kKink, "15 24 X Y"},
    {"NaN base", OPS_EQ(pow(X, Y)), {.x = kNaN, .y = 2}, kNaN, {kNaN, 0}, {kNegative}, kKink,
     "24 X Y"},
    {"zero seed prints nothing", OPS_EQ(Z * pow(X, Y)), {.x = 0, .y = -1, .z = 0}, kNaN,
     {kInf, 0, 0}, {}, kKink, "21 Z 24 X Y"},
    // Inner base 0 (zero message, met while walking the outer base), then
    // the outer base -inf (negative message for the outer exponent).
    {"nested powers print in seed order", OPS_EQ(pow(-pow(X, Y), Z)), {.x = 0, .y = -1, .z = 0.5},
     kInf, {0, kLargest, 0}, {kZero, kNegative}, kKink, "24 15 24 X Y Z"},
    // Operands without terms get no seed, so they cause no message.
    {"exponent without terms", OPS_EQ(pow(X, sum(S, [](int) { return 0.5; }))), {.x = -2}, kNaN,
     {kNaN}, {}, kKink, "24 X 44 r:0.5 r:0.5 r:0.5 0"},
    {"base without terms", OPS_EQ(pow(sum(S, [](int) { return 0.0; }), X)), {.x = -1}, kInf,
     {kLargest}, {}, kKink, "24 44 r:0 r:0 r:0 0 X"},

    // set operators
    {"sum", OPS_EQ(sum(S, aOf)), {}, 9, {1, 1, 1}, {}, kSmooth,
     "44 A(1) A(2) A(3) 0"},
    {"sum with a shared term", OPS_EQ(sum(S, [&](int i) { return A(i) * X; })), {}, 9 * 0.7,
     {0.7, 2, 0.7, 3, 0.7, 4}, {}, kSmooth, "44 21 A(1) X 21 A(2) X 21 A(3) X 0"},
    {"sum of literals", OPS_EQ(X + sum(S, [](int) { return 1; })), {}, 3.7, {1}, {}, kSmooth,
     "19 X 44 i:1 i:1 i:1 0"},
    // Six terms, an even count, under the equation's seed -1.
    {"sum of an even count", OPS_EQ(X == sum(S, [&](int i) { return without(S, i); },
                                           [&](int, int j) { return term(A(j)); })),
     {}, 0.7 - 18, {1, -1, -1, -1, -1, -1, -1}, {}, kSmooth,
     "20 X 44 A(2) A(3) A(1) A(3) A(1) A(2) 0"},
    {"prod", OPS_EQ(prod(S, aOf)), {}, 24, {12, 8, 6}, {}, kSmooth,
     "45 A(1) A(2) A(3) 0"},
    {"prod with one zero element", OPS_EQ(prod(S, aOf)),
     {.a = {2, 0, 4}}, 0, {0, 8, 0}, {}, kKink, "45 A(1) A(2) A(3) 0"},
    {"prod with two zero elements", OPS_EQ(prod(S, aOf)),
     {.a = {0, 0, 4}}, 0, {0, 0, 0}, {}, kKink, "45 A(1) A(2) A(3) 0"},
    {"setmax", OPS_EQ(setmax(S, aOf)), {.a = {5, 3, 4}}, 5, {1, 0, 0}, {},
     kSmooth, "46 A(1) A(2) A(3) 0"},
    {"setmax tie", OPS_EQ(setmax(S, aOf)), {.a = {2, 4, 4}}, 4, {0, 1, 1},
     {}, kKink, "46 A(1) A(2) A(3) 0"},
    {"setmin", OPS_EQ(setmin(S, aOf)), {.a = {5, 3, 4}}, 3, {0, 1, 0}, {},
     kSmooth, "47 A(1) A(2) A(3) 0"},
    {"setmin tie", OPS_EQ(setmin(S, aOf)), {.a = {1, 3, 1}}, 1, {1, 0, 1},
     {}, kKink, "47 A(1) A(2) A(3) 0"},
    {"empty sum", OPS_EQ(X + sum(EMPTY, aOf)), {}, 0.7, {1}, {}, kSmooth,
     "19 X 44 0"},
    {"empty prod", OPS_EQ(X * prod(EMPTY, aOf)), {}, 0.7, {1}, {},
     kSmooth, "21 X 45 0"},
    {"empty setmin", OPS_EQ(setmin(EMPTY, aOf)), {}, kLargest, {}, {},
     kKink, "47 0"},
    {"empty setmax", OPS_EQ(setmax(EMPTY, aOf)), {}, -kLargest, {}, {},
     kKink, "46 0"},
    // (i, j) for j in 1..i: (1,1) (2,1) (2,2) (3,1) (3,2) (3,3)
    {"sum over an inner set of the outer index",
     OPS_EQ(sum(S, [](int i) { return range(1, i); },
                [&](int i, int j) { return A(i) * A(j); })),
     {}, 4 + 6 + 9 + 8 + 12 + 16, {2, 2, 2, 3, 3, 3, 2, 4, 3, 4, 4, 4}, {}, kSmooth,
     "44 21 A(1) A(1) 21 A(2) A(1) 21 A(2) A(2) 21 A(3) A(1) 21 A(3) A(2) 21 A(3) A(3) 0"},
    {"sum inside a sum", OPS_EQ(sum(S, [&](int i) {
       return sum(range(1, i), [&, i](int j) { return index(j) * A(i); });
     })),
     {}, 2 * 1 + 3 * (1 + 2) + 4 * (1 + 2 + 3), {2, 1, 3, 1, 3, 2, 4, 1, 4, 2, 4, 3}, {}, kSmooth,
     "44 44 21 idx:1 A(1) 0 44 21 idx:1 A(2) 21 idx:2 A(2) 0 "
     "44 21 idx:1 A(3) 21 idx:2 A(3) 21 idx:3 A(3) 0 0"},
    // (i, j) for j in S less i: (1,2) (1,3) (2,1) (2,3) (3,1) (3,2)
    {"sum over a set less the outer element",
     OPS_EQ(sum(S, [&S](int i) { return without(S, i); },
                [&](int i, int j) { return A(i) * A(j); })),
     {}, 2 * (6 + 8 + 12), {3, 2, 4, 2, 2, 3, 4, 3, 2, 4, 3, 4}, {}, kSmooth,
     "44 21 A(1) A(2) 21 A(1) A(3) 21 A(2) A(1) 21 A(2) A(3) 21 A(3) A(1) 21 A(3) A(2) 0"},
    {"index is a term", OPS_EQ(sum(S, [&](int i) { return index(i) * X; })), {}, 6 * 0.7,
     {0.7, 1, 0.7, 2, 0.7, 3}, {}, kSmooth, "44 21 idx:1 X 21 idx:2 X 21 idx:3 X 0"},

    // delay and time
    {"delay", OPS_EQ(delay(X, Y)), {}, 0.7, {1, 0}, {}, kSmooth, "57 X Y"},
    {"delay under a seed", OPS_EQ(Z * delay(X, Y * Z)), {}, 2.1 * 0.7, {0.7, 2.1, 0, 0}, {},
     kSmooth, "21 Z 57 X 21 Y Z"},
    {"delay by the time", OPS_EQ(delay(X, time())), {.time = 2}, 0.7, {1}, {}, kSmooth, "57 X 55"},
    {"delay with the current value", OPS_EQ(delay_current(X, Y)), {.time = 2}, 0.7, {1, 0}, {},
     kSmooth, "57 X Y"},
    {"delay with the current value under a seed", OPS_EQ(Z * delay_current(X, Y * Z)), {}, 2.1 * 0.7,
     {0.7, 2.1, 0, 0}, {}, kSmooth, "21 Z 57 X 21 Y Z"},
    {"time is no term", OPS_EQ(X - time()), {.time = 2.5}, 0.7 - 2.5, {1}, {}, kSmooth, "20 X 55"},

    // literals keep their kind; a negative literal is one leaf
    {"int literal", OPS_EQ(2 * X), {}, 1.4, {2}, {}, kSmooth, "21 i:2 X"},
    {"real literal", OPS_EQ(2.0 * X), {}, 1.4, {2}, {}, kSmooth, "21 r:2 X"},
    {"negative real literal", OPS_EQ(-1.0 * X), {}, -0.7, {-1}, {}, kSmooth, "21 r:-1 X"},
    {"negative int literal", OPS_EQ(X * -2), {}, -1.4, {-2}, {}, kSmooth, "21 X i:-2"},
    {"literal right side", OPS_EQ(X == 5), {}, 0.7 - 5, {1}, {}, kSmooth, "20 X i:5"},
    {"real literal as written", OPS_EQ(-1.0 + X * 1.00001), {}, -1.0 + 0.7 * 1.00001, {1.00001},
     {}, kSmooth, "19 r:-1 21 X r:1.00001"},
};

// ---- helpers --------------------------------------------------------------------

// Equal, NaN equal to NaN; finite values within a few units in the last place.
bool same(double expected, double actual) {
  if (std::isnan(expected) || std::isnan(actual)) return std::isnan(expected) && std::isnan(actual);
  if (expected == actual) return true;
  if (std::isinf(expected) || std::isinf(actual)) return false;
  return std::fabs(expected - actual) <=
         4 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(expected), std::fabs(actual));
}

std::string shortest(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string treeText(const std::vector<ZQ_TreeNode>& tree) {
  std::string out;
  for (const ZQ_TreeNode& n : tree) {
    if (!out.empty()) out += ' ';
    switch (n.kind) {
      case ZQ_TreeNode::Op: out += std::to_string(n.op); break;
      case ZQ_TreeNode::Real: out += "r:" + shortest(n.real); break;
      case ZQ_TreeNode::Int: out += "i:" + std::to_string(n.integer); break;
      case ZQ_TreeNode::Text: out += "\"" + std::string(n.text) + "\""; break;
      case ZQ_TreeNode::Term: out += n.var->PathName(); break;
      case ZQ_TreeNode::Index: out += "idx:" + std::to_string(n.integer); break;
    }
  }
  return out;
}

using vandor_test::MessageLog;

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

template <class T>
std::string caseName(const testing::TestParamInfo<T>& info) {
  std::string s;
  for (const char* p = info.param.name; *p; ++p)
    s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}

class OperatorsTest : public testing::Test {
 protected:
  void SetUp() override {
    model.S.SetSetValue(ZQ_IntSetValue(1, 3));
    model.EMPTY.SetSetValue(ZQ_IntSetValue(1, 0));
    model.SetDims();
    DLLInitializationData record{1, &sink, nullptr, nullptr};
    ASSERT_EQ(VRInitialize(&record), 1);
  }
  void TearDown() override {
    vandor::resetInitialisationState();
    zek::Recorder::instance().stop();
    zek::SetTime(0.0);
  }
  void load(const Point& p) {
    model.X.SetValue(p.x);
    model.Y.SetValue(p.y);
    model.Z.SetValue(p.z);
    model.C.SetValue(p.c);
    model.N.SetValue(p.n);
    for (int i = 1; i <= 3; ++i) model.A(i).SetValue(p.a[i - 1]);
    zek::SetTime(p.time);
  }
  double residual() {
    double res[2] = {-99.0, -99.0};
    EXPECT_EQ(model.Residuals(res, 0, 0), 1);
    EXPECT_EQ(res[1], -99.0);  // one equation, one entry
    return res[0];
  }
  // The Jacobian's entries; one slot past them must stay untouched.
  std::vector<double> jacobian(int count) {
    std::vector<double> jac(static_cast<size_t>(count) + 1, -99.0);
    EXPECT_EQ(model.Jacobian(jac.data(), 0, 0), count);
    EXPECT_EQ(jac.back(), -99.0);
    jac.pop_back();
    return jac;
  }
  double hostValue() {
    double v = -99.0;
    EXPECT_TRUE(model.EquationRecord().EvaluateRow(0, v, -1, nullptr));
    return v;
  }

  ZQ_TOPS model;
  MessageLog sink;
};

// ---- operator rules -----------------------------------------------------------------

class OperatorRules : public OperatorsTest, public testing::WithParamInterface<OpCase> {};

TEST_P(OperatorRules, ResidualEntriesMessagesAndTree) {
  const OpCase& c = GetParam();
  model.body = c.body;
  load(c.at);
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  const int n = static_cast<int>(c.entries.size());
  // Set-up registers exactly the terms the tree sends.
  ASSERT_EQ(prepared.setupNonZeros, n);
  ASSERT_EQ(prepared.nonZeros, n);
  ASSERT_EQ(model.EquationRecord().equations.size(), 1u);
  EXPECT_EQ(treeText(model.EquationRecord().equations[0].tree), c.tree);

  sink.clear();
  const double r = residual();
  EXPECT_TRUE(same(c.residual, r)) << "expected " << c.residual << ", got " << r;
  EXPECT_TRUE(sink.texts.empty());  // messages come from the derivatives only
  EXPECT_TRUE(same(r, hostValue())) << "the host's tree gives " << hostValue();

  sink.clear();
  const std::vector<double> jac = jacobian(n);
  for (int k = 0; k < n; ++k)
    EXPECT_TRUE(same(c.entries[k], jac[k]))
        << "entry " << k << ": expected " << c.entries[k] << ", got " << jac[k];
  EXPECT_EQ(sink.texts, c.messages);
  EXPECT_EQ(sink.statuses, std::vector<int>(c.messages.size(), 0));
  EXPECT_TRUE(sink.open.empty());

  if (!c.smooth) return;
  // Each variable's entries together against central differences.
  std::vector<std::pair<ZQ_VarParam*, double>> slopes;
  const auto& nonZeros = model.EquationRecord().nonZeros;
  for (int k = 0; k < n; ++k) {
    auto* v = dynamic_cast<ZQ_REALVARIABLE*>(nonZeros[k].var);
    if (v == nullptr) continue;  // a loop index or an integer parameter
    auto it = std::find_if(slopes.begin(), slopes.end(), [&](auto& s) { return s.first == v; });
    if (it == slopes.end()) slopes.emplace_back(v, jac[k]);
    else it->second += jac[k];
  }
  for (auto& [v, slope] : slopes) {
    const double h = kStep * std::max(1.0, std::fabs(v->Value()));
    EXPECT_NEAR(vandor_test::CentralDifference(*v, h, [&] { return residual(); }), slope,
                kFdTolerance * std::max(1.0, std::fabs(slope)))
        << v->PathName();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OperatorRules, testing::ValuesIn(kOpCases), caseName<OpCase>);

// ---- the order operands are evaluated in ----------------------------------------------

// Delays are known to the host by the order in which a model asks them
// (one cursor per object), which is the order of their trees: each
// operand before the next, left before right, whichever node holds them.
// A hook that answers each delay by its turn, the operand plus the turn's
// number from 1, and keeps what it was asked, shows the order; asked in
// the other order the two answers trade their numbers and the residual
// changes.  X = 0.7, Y = -1.3, Z = 2.1 the span.
std::vector<double> g_asked;
std::vector<int> g_turns;
zek::DelayAnswer answerByTurn(const void*, int occurrence, double value, double) {
  g_asked.push_back(value);
  g_turns.push_back(occurrence);
  return {value + (occurrence + 1), 1.0, 0.0};
}

struct OrderCase {
  const char* name;
  Body body;
  double residual;             // the operands' answers taken left before right
  std::vector<double> asked;   // the operands in the order asked
};

// The first delay answers 0.7 + 1 = 1.7, the second -1.3 + 2 = 0.7.
const OrderCase kOrderCases[] = {
    {"plus", OPS_EQ(delay(X, Z) + delay(Y, Z)), 1.7 + 0.7, {0.7, -1.3}},
    {"minus", OPS_EQ(delay(X, Z) - delay(Y, Z)), 1.7 - 0.7, {0.7, -1.3}},
    {"times", OPS_EQ(delay(X, Z) * delay(Y, Z)), 1.7 * 0.7, {0.7, -1.3}},
    {"divide", OPS_EQ(delay(X, Z) / delay(Y, Z)), 1.7 / 0.7, {0.7, -1.3}},
    {"power", OPS_EQ(pow(delay(X, Z), delay(Y, Z))), std::pow(1.7, 0.7), {0.7, -1.3}},
    {"max", OPS_EQ(max(delay(X, Z), delay(Y, Z))), 1.7, {0.7, -1.3}},
    {"min", OPS_EQ(min(delay(X, Z), delay(Y, Z))), 0.7, {0.7, -1.3}},
    {"under a product", OPS_EQ(Z * (delay(X, Z) - delay(Y, Z))), 2.1 * (1.7 - 0.7), {0.7, -1.3}},
    {"in an equality", OPS_EQ(delay(X, Z) == delay(Y, Z)), 1.7 - 0.7, {0.7, -1.3}},
    // The operand's delay, then the span's, then the outer one on the
    // first's answer (1.7 + 3).
    {"in a delay's operand and span", OPS_EQ(delay(delay(X, Z), delay(Y, Z) + Z)), 1.7 + 3, {0.7, -1.3, 1.7}},
    // A set operator's parts, A(1..3) = 2, 3, 4, and a delay after them.
    {"in a sum", OPS_EQ(sum(S, [&](int i) { return delay(aOf(i), Z); }) - delay(X, Z)), 3 + 5 + 7 - 4.7,
     {2, 3, 4, 0.7}},
    {"in a product", OPS_EQ(prod(S, [&](int i) { return delay(aOf(i), Z); }) - delay(X, Z)), 3 * 5 * 7 - 4.7,
     {2, 3, 4, 0.7}},
    {"in a set's largest", OPS_EQ(setmax(S, [&](int i) { return delay(aOf(i), Z); }) - delay(X, Z)), 7 - 4.7,
     {2, 3, 4, 0.7}},
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OperandOrder : public OperatorsTest, public testing::WithParamInterface<OrderCase> {
 protected:
  void TearDown() override {
    zek::SetDelayHook(nullptr);
    OperatorsTest::TearDown();
  }
};

TEST_P(OperandOrder, LeftBeforeRightInTheResidualAndTheJacobian) {
  const OrderCase& c = GetParam();
  model.body = c.body;
  load({});
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  zek::SetDelayHook(answerByTurn);
  g_asked.clear();
  g_turns.clear();
  zek::BeginDelayObject(nullptr, nullptr);
  EXPECT_DOUBLE_EQ(residual(), c.residual);
  EXPECT_EQ(g_asked, c.asked);
  // The derivatives may evaluate an operand again (a set operator's
  // parts), but each delay under the turn it had.
  g_asked.clear();
  g_turns.clear();
  zek::BeginDelayObject(nullptr, nullptr);
  jacobian(prepared.nonZeros);
  ASSERT_FALSE(g_turns.empty());
  for (size_t k = 0; k < g_turns.size(); ++k) {
    ASSERT_LT(static_cast<size_t>(g_turns[k]), c.asked.size()) << k;
    EXPECT_EQ(g_asked[k], c.asked[static_cast<size_t>(g_turns[k])]) << "turn " << g_turns[k];
  }
  // Each turn asked, in order, the first time.
  std::vector<int> first;
  for (int turn : g_turns)
    if (std::find(first.begin(), first.end(), turn) == first.end()) first.push_back(turn);
  std::vector<int> all(c.asked.size());
  for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  EXPECT_EQ(first, all);
}

INSTANTIATE_TEST_SUITE_P(Table, OperandOrder, testing::ValuesIn(kOrderCases), caseName<OrderCase>);

// ---- conditions -------------------------------------------------------------------------

// Branch k of a chain is k * X: its one entry is k, its residual k * X.
struct ChainCase {
  const char* name;
  Body body;
  int branches;
  std::vector<std::string> conditions;          // AddCondExpress calls, in order
  std::vector<std::pair<double, int>> choices;  // C -> branch in force
};

const ChainCase kChains[] = {
    {"else if chain of four",
     OPS_BODY(m.cond(1, C < 1.0, [&] { m.eq(1, 1 * X); }, [&] {
       m.cond(2, C < 2.0, [&] { m.eq(2, 2 * X); }, [&] {
         m.cond(3, C < 3.0, [&] { m.eq(3, 3 * X); }, [&] {
           m.cond(4, C < 4.0, [&] { m.eq(4, 4 * X); }, [&] { m.eq(5, 5 * X); });
         });
       });
     })),
     5,
     {"AddCondExpress(0, \"ZQ_If1\", 1)", "AddCondExpress(0, \"ZQ_If2\", 2)",
      "AddCondExpress(0, \"ZQ_If3\", 3)", "AddCondExpress(0, \"ZQ_If4\", 4)"},
     {{0.5, 1}, {1.5, 2}, {2.5, 3}, {3.5, 4}, {10.0, 5}, {kNaN, 5}}},
    // The inner condition is sent first: a condition follows its first branch.
    {"nested in a first branch",
     OPS_BODY(m.cond(1, C < 2.0,
                     [&] { m.cond(2, C < 1.0, [&] { m.eq(1, 1 * X); }, [&] { m.eq(2, 2 * X); }); },
                     [&] { m.eq(3, 3 * X); })),
     3,
     {"AddCondExpress(0, \"ZQ_If2\", 2)", "AddCondExpress(0, \"ZQ_If1\", 1)"},
     {{0.5, 1}, {1.5, 2}, {2.5, 3}, {kNaN, 3}}},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class Chains : public OperatorsTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(Chains, PatternAndTheBranchInForce) {
  const ChainCase& c = GetParam();
  model.body = c.body;
  model.X.SetValue(1.5);
  zek::Recorder::instance().start();
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  zek::Recorder::instance().stop();

  const auto& log = zek::Recorder::instance().log();
  auto reset = std::find(log.begin(), log.end(), "ResetExpressions()");
  ASSERT_NE(reset, log.end());
  std::vector<std::string> conditions;
  int branchEnds = 0;
  for (auto it = reset; it != log.end(); ++it) {
    if (it->rfind("AddCondExpress(", 0) == 0) conditions.push_back(*it);
    if (*it == "AddConditional()") ++branchEnds;
  }
  EXPECT_EQ(conditions, c.conditions);
  EXPECT_EQ(branchEnds, 2 * static_cast<int>(c.conditions.size()));
  // The conditions' terms append nothing: one entry per branch.
  EXPECT_EQ(prepared.nonZeros, c.branches);
  EXPECT_EQ(model.m_nzCount, c.branches);

  for (auto [value, branch] : c.choices) {
    SCOPED_TRACE("C = " + std::to_string(value));
    model.C.SetValue(value);
    const double r = residual();
    EXPECT_EQ(r, branch * 1.5);
    EXPECT_EQ(hostValue(), r);
    std::vector<double> expected(static_cast<size_t>(c.branches), 0.0);
    expected[static_cast<size_t>(branch - 1)] = branch;
    EXPECT_EQ(jacobian(c.branches), expected);  // inactive branches hold 0.0
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Chains, testing::ValuesIn(kChains), caseName<ChainCase>);

struct ConditionCase {
  const char* name;
  Body body;  // OPS_IF(condition)
  double c;
  const char* option;
  int branch;
  const char* tree;
};

const ConditionCase kConditions[] = {
    {"greater", OPS_IF(C > 1.0), 2.0, "", 1, "9 C r:1"},
    {"greater fails at equality", OPS_IF(C > 1.0), 1.0, "", 2, "9 C r:1"},
    {"less", OPS_IF(C < 1), 0.5, "", 1, "10 C i:1"},
    {"greater or equal at equality", OPS_IF(C >= 1.0), 1.0, "", 1, "11 C r:1"},
    {"less or equal against a variable", OPS_IF(C <= X), 1.5, "", 1, "12 C X"},
    {"less or equal fails", OPS_IF(C <= 1.0), 1.5, "", 2, "12 C r:1"},
    {"NaN greater takes the last branch", OPS_IF(C > 1.0), kNaN, "", 2, "9 C r:1"},
    {"NaN less takes the last branch", OPS_IF(C < 1.0), kNaN, "", 2, "10 C r:1"},
    {"NaN less or equal takes the last branch", OPS_IF(C <= 1.0), kNaN, "", 2, "12 C r:1"},
    {"option equal ignores case", OPS_IF(OPT == "Steady"), 0, "STEADY", 1, "8 OPT \"Steady\""},
    {"option equal other text", OPS_IF(OPT == "Steady"), 0, "Dynamic", 2, "8 OPT \"Steady\""},
    {"option not equal ignores case", OPS_IF(OPT != "Steady"), 0, "steady", 2,
     "13 OPT \"Steady\""},
    {"option not equal holds", OPS_IF(OPT != "Steady"), 0, "Dynamic", 1, "13 OPT \"Steady\""},
    {"text first equal ignores case", OPS_IF("Steady" == OPT), 0, "steady", 1,
     "8 \"Steady\" OPT"},
    {"text first not equal", OPS_IF("Flat" != OPT), 0, "FLAT", 2, "13 \"Flat\" OPT"},
    {"text first not equal holds", OPS_IF("Flat" != OPT), 0, "Elliptical", 1,
     "13 \"Flat\" OPT"},
    {"and", OPS_IF(C > 0 && OPT == "yes"), 1.0, "YES", 1, "5 9 C i:0 8 OPT \"yes\""},
    {"and with one false", OPS_IF(C > 0 && OPT == "yes"), 1.0, "no", 2, "5 9 C i:0 8 OPT \"yes\""},
    {"or", OPS_IF(C > 5.0 || C < -5.0), -6.0, "", 1, "6 9 C r:5 10 C r:-5"},
    {"or with both false", OPS_IF(C > 5.0 || C < -5.0), -1.0, "", 2, "6 9 C r:5 10 C r:-5"},
    {"between zero and a sum", OPS_IF(C >= 0 && C <= sum(S, aOf)), 9.0, "", 1,
     "5 11 C i:0 12 C 44 A(1) A(2) A(3) 0"},
    {"above a sum", OPS_IF(C >= 0 && C <= sum(S, aOf)), 9.5, "", 2,
     "5 11 C i:0 12 C 44 A(1) A(2) A(3) 0"},
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class Conditions : public OperatorsTest, public testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, ChooseTheBranch) {
  const ConditionCase& c = GetParam();
  model.body = c.body;
  load(Point{});  // A sums to 9
  model.X.SetValue(1.5);
  model.C.SetValue(c.c);
  model.OPT.m_value = c.option;
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  ASSERT_EQ(model.EquationRecord().conditions.size(), 1u);
  EXPECT_EQ(treeText(model.EquationRecord().conditions[0].tree), c.tree);
  EXPECT_EQ(prepared.nonZeros, 2);  // the condition's terms append nothing

  const double r = residual();
  EXPECT_EQ(r, c.branch * 1.5);
  EXPECT_EQ(hostValue(), r);
  EXPECT_EQ(jacobian(2), c.branch == 1 ? (std::vector<double>{1.0, 0.0})
                                       : (std::vector<double>{0.0, 2.0}));
}

INSTANTIATE_TEST_SUITE_P(Table, Conditions, testing::ValuesIn(kConditions),
                         caseName<ConditionCase>);

// A condition tree cut short (an option test without its text) is read no
// further than its end: the test fails and the last branch is taken.
// A text set less one of its elements: the element a walk of the set gave
// is left out wherever it stands, the rest keep their order.
TEST(SetWithout, ATextSetLessEachOfItsElements) {
  ZQ_STRINGSET s;
  s.SetSetValue(ZQ_StrSetValue("C\"A\"B\""));
  const std::vector<std::string> expected[] = {{"A", "B"}, {"C", "B"}, {"C", "A"}};
  int k = 0;
  for (const char* skip : vandor::dsl::each(s)) {
    std::vector<std::string> walked;
    vandor::dsl::setOf(vandor::dsl::without(s, skip)).each([&](const char* e) { walked.emplace_back(e); });
    EXPECT_EQ(walked, expected[k++]) << skip;
  }
  ZQ_STRINGSET one;
  one.SetSetValue(ZQ_StrSetValue("A\""));
  int count = 0;
  vandor::dsl::without(one, one.v().String(0)).each([&](const char*) { ++count; });
  EXPECT_EQ(count, 0);
}

TEST_F(OperatorsTest, ConditionTreeCutShortTakesTheLastBranch) {
  model.body = OPS_IF(OPT == "Steady");
  model.X.SetValue(1.5);
  model.OPT.m_value = "Steady";
  zek::PreparedObject prepared;
  ASSERT_TRUE(vandor_test::Prepare(model, prepared));
  auto& tree = model.EquationRecord().conditions.at(0).tree;
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(hostValue(), 1.5);
  tree.pop_back();
  EXPECT_EQ(hostValue(), 3.0);
  tree.pop_back();
  EXPECT_EQ(hostValue(), 3.0);
}

TEST_F(OperatorsTest, BranchesOfUnequalSizeFailSetUp) {
  const Body bodies[] = {
      OPS_BODY(m.cond(1, C > 0.0, [&] { m.eq(1, X); m.eq(2, Y); }, [&] { m.eq(3, X); })),
      OPS_BODY(m.cond(1, C > 0.0, [&] { m.eq(1, X); }, [&] { m.eq(2, X); m.eq(3, Y); })),
      // a chain whose innermost else is short
      OPS_BODY(m.cond(1, C > 0.0, [&] { m.eq(1, X); }, [&] {
        m.cond(2, C > 1.0, [&] { m.eq(2, X); }, [] {});
      })),
  };
  for (size_t k = 0; k < std::size(bodies); ++k) {
    model.body = bodies[k];
    EXPECT_LT(model.SetUpEquations(), 0) << k;
    zek::PreparedObject prepared;
    std::string error;
    EXPECT_FALSE(zek::PrepareObject(model, prepared, error)) << k;
    EXPECT_NE(error.find(": SetUpEquations failed (-1): conditional ZQ_If"), std::string::npos) << error;
  }
}

// A set-up that fails says why to the message sink, and the host's report
// of the failure ends with the same text: a refusal of the model's own, a
// lookup that found nothing.
TEST_F(OperatorsTest, FailedSetUpReportCarriesTheReason) {
  const std::pair<Body, std::string> cases[] = {
      {OPS_BODY(m.fail(-1, "the options do not go together")), "the options do not go together"},
      {OPS_EQ(aOf(7)), "no element " + model.A.PathName() + "(7)"},
  };
  for (const auto& [body, reason] : cases) {
    model.body = body;
    sink.clear();
    zek::PreparedObject prepared;
    std::string error;
    EXPECT_FALSE(zek::PrepareObject(model, prepared, error));
    EXPECT_EQ(error, model.PathName() + ": SetUpEquations failed (-1): " + reason);
    EXPECT_NE(sink.Said().find(reason), std::string::npos) << sink.Said();
    // A set-up that goes through leaves no reason behind.
    model.body = OPS_EQ(X);
    EXPECT_TRUE(zek::PrepareObject(model, prepared, error)) << error;
    EXPECT_TRUE(model.EquationRecord().failure.empty());
  }
}

}  // namespace
