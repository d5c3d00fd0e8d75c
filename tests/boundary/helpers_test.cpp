// Expression helpers and the generic set operators.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "boundary/helpers.h"
#include "boundary/set_ops.h"

namespace {

// Checks small numeric, logical, text and set helpers against fixed expected values, then the
// operators that fold a body over an integer set. Table rows carry a label or an input that is
// streamed on failure, so the failing row can be told apart. NaN never equals itself, so results
// that may be NaN go through same and not through EXPECT_EQ. The set tests pass lambdas that map
// an iterator to a value or a set, and compare the resulting sums, products, extremes and unions.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Looser than == in one way and stricter in another: two NaNs match, while 0.0 and -0.0 differ
// because their sign bits do. Plain EXPECT_EQ would fail the NaN rows and could not tell which
// zero min(0,-0) returned.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }

// A comparison with NaN is false, and the rows then expect the second argument: min(1,NaN) is NaN
// but min(NaN,1) is 1, so argument order matters to callers. The mixed int and double rows expect
// the same rules, with a result that still holds fractions such as 2.5.
TEST(Helpers, MinMaxTiesAndNaN) {
  struct Case {
    const char* what;
    double got, expected;
  } cases[] = {
      {"min(1,1)", vandor::min(1.0, 1.0), 1.0},
      {"max(3,3)", vandor::max(3.0, 3.0), 3.0},
      {"min(1,NaN)", vandor::min(1.0, NaN), NaN},
      {"max(1,NaN)", vandor::max(1.0, NaN), NaN},
      {"min(NaN,1)", vandor::min(NaN, 1.0), 1.0},
      {"max(NaN,1)", vandor::max(NaN, 1.0), 1.0},
      {"min(2,1)", vandor::min(2.0, 1.0), 1.0},
      {"max(1,2)", vandor::max(1.0, 2.0), 2.0},
      {"min(0,-0)", vandor::min(0.0, -0.0), 0.0},       // a tie keeps the first
      {"max(-0,0)", vandor::max(-0.0, 0.0), -0.0},
      {"max(int 2, 2.0)", vandor::max(2, 2.0), 2.0},
      {"min(2.0, int 2)", vandor::min(2.0, 2), 2.0},
      {"min(int 3, 2.5)", vandor::min(3, 2.5), 2.5},
      {"max(2.5, int 3)", vandor::max(2.5, 3), 3.0},
      {"min(int 1, NaN)", vandor::min(1, NaN), NaN},
      {"max(NaN, int 1)", vandor::max(NaN, 1), 1.0},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.got, c.expected)) << c.what << " gave " << c.got;
  EXPECT_EQ(vandor::max(2, 5), 5);
  EXPECT_EQ(vandor::max(5, 2), 5);
}

// Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and -0.5 gives -1, whereas truncate
// drops the fraction and gives 2, -2 and 0. Sign has no zero result: 0.0 and -0.0 both give 1. The
// row 0.49999999999999994 expects 1, which is what adding 0.5 in double arithmetic gives, since
// that sum already rounds to 1.0.
TEST(Helpers, SignTruncateRound) {
  struct Case {
    double x;
    double sign;
    int truncated, rounded;
  } cases[] = {
      {0.0, 1.0, 0, 0},        {-0.0, 1.0, 0, 0},      {-1e-300, -1.0, 0, 0},
      {-1.7, -1.0, -1, -2},    {1.7, 1.0, 1, 2},       {-1.5, -1.0, -1, -2},
      {1.4999, 1.0, 1, 1},     {-0.5, -1.0, 0, -1},    {2.5, 1.0, 2, 3},
      {-2.5, -1.0, -2, -3},    {-0.4, -1.0, 0, 0},     {0.49999999999999994, 1.0, 0, 1},
      // Outside the int range the results saturate; NaN gives 0.
      {3e9, 1.0, INT_MAX, INT_MAX},  {-3e9, -1.0, INT_MIN, INT_MIN},
      {2147483647.4, 1.0, INT_MAX, INT_MAX}, {-2147483648.6, -1.0, INT_MIN, INT_MIN},
      {1e300, 1.0, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vandor::sign(c.x), c.sign) << c.x;
    EXPECT_EQ(vandor::truncate(c.x), c.truncated) << c.x;
    EXPECT_EQ(vandor::round(c.x), c.rounded) << c.x;
  }
  // NaN fails every ordered comparison and is expected on the negative side, unlike either zero.
  EXPECT_EQ(vandor::sign(NaN), -1.0);
  EXPECT_EQ(vandor::truncate(NaN), 0);
  EXPECT_EQ(vandor::round(NaN), 0);
  // Reaches the limit without saturating: 2147483646.5 plus 0.5 is exactly INT_MAX.
  EXPECT_EQ(vandor::round(2147483646.5), INT_MAX);
}

TEST(Helpers, LogicAndSets) {
  EXPECT_EQ(vandor::logical_not(false), 1);
  EXPECT_EQ(vandor::logical_not(true), 0);
  EXPECT_EQ(vandor::identity(-3.25), -3.25);
  EXPECT_EQ(vandor::sqr(-3.0), 9.0);
  // A double quote ends each element of a string set, so this text holds two names. The lookup
  // ignores case, as LIQUID has to find Liquid.
  ZQ_StrSetValue phases("Vapor\"Liquid\"");
  EXPECT_NE(vandor::NameInSet("LIQUID", phases), 0);
  EXPECT_EQ(vandor::NameInSet("Solid", phases), 0);
  EXPECT_NE(vandor::IntegerInSet(2, ZQ_IntSetValue(1, 3)), 0);
  EXPECT_EQ(vandor::IntegerInSet(0, ZQ_IntSetValue(1, 3)), 0);
  EXPECT_EQ(vandor::SizeOfSet(phases), 2);
  EXPECT_EQ(vandor::SizeOfSet(ZQ_IntSetValue(1, 0)), 0);
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit, so "12.9" gives 12. Text without a number gives 0, and values beyond int saturate.
TEST(Helpers, TextToInteger) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"20", 20},   {"  -7x", -7}, {"+3", 3},       {"abc", 0},
               {"", 0},      {"12.9", 12},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(vandor::StringToInteger(c.text), c.value) << c.text;
  EXPECT_EQ(vandor::StringToInteger(nullptr), 0);
}

// An array answers with its first element, so the set 7, 3 gives 7 and the range 4..5 gives 4.
// Reals and logicals are not converted: 2.5 gives 0 and not 2, true gives 0 and not 1.
TEST(Helpers, OptionValueAsInteger) {
  KRValue texts = ZQ_StrSetValue("7\"3\"");
  KRValue ints = ZQ_IntSetValue(4, 5);
  struct Case {
    const char* what;
    KRValue value;
    int expected;
  } cases[] = {
      {"integer", KRValue(3), 3},
      {"text", KRValue("12"), 12},
      {"array of texts", texts, 7},
      {"array of integers", ints, 4},
      {"empty array", ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)), 0},
      {"empty string set", ZQ_StrSetValue(""), 0},
      {"real", KRValue(2.5), 0},
      {"logical", KRValue(true), 0},
      {"nothing", KRValue(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vandor::OptionValueAsInteger(c.value), c.expected) << c.what;
}

TEST(SetOperators, OverEmptyAndNonEmptySets) {
  // A range includes both bounds, and an upper bound below the lower one makes it empty. With the
  // doubling body, 1..3 yields 2, 4 and 6, hence the sum 12 and the product 48.
  ZQ_IntSetValue empty(1, 0), three(1, 3);
  auto body = [](const ZQ_IntegerSetIter& i) { return static_cast<double>(i.v() * 2); };
  using I = ZQ_IntegerSetIter;
  EXPECT_EQ(vandor::Sigma<I>(empty, body), 0.0);
  EXPECT_EQ(vandor::Sigma<I>(three, body), 12.0);
  EXPECT_EQ(vandor::Prod<I>(empty, -1, body), 1.0);
  EXPECT_EQ(vandor::Prod<I>(three, -1, body), 48.0);
  EXPECT_EQ(vandor::Prod<I>(three, 1, body), 12.0);  // skips the factor 4
  EXPECT_EQ(vandor::Prod<I>(ZQ_IntSetValue(5, 5), 0, body), 1.0);
  // With nothing to compare, Min returns the largest finite double and Max its negative, so a
  // caller must expect these values from an empty set.
  EXPECT_EQ(vandor::Min<I>(empty, -1, 0.0, body), 1.7976931348623157e308);
  EXPECT_EQ(vandor::Max<I>(empty, -1, 0.0, body), -1.7976931348623157e308);
  EXPECT_EQ(vandor::Min<I>(three, -1, 0.0, body), 2.0);
  EXPECT_EQ(vandor::Max<I>(three, -1, 0.0, body), 6.0);
  // Selectors: 1.0 where the element is the extreme, ties included.
  auto tied = [](const ZQ_IntegerSetIter& i) { return i.v() == 2 ? 5.0 : 1.0; };
  ZQ_IntSetValue four("1\"2\"3\"");
  EXPECT_EQ(vandor::Min<I>(four, -1, 0.0, tied), 1.0);
  EXPECT_EQ(vandor::Min<I>(four, 0, 1.0, tied), 1.0);
  // The second argument is a zero-based position and the third equals the extreme being looked
  // for. Position 1 is element 2, whose body value 5.0 is not the minimum 1.0, so the result is
  // 0.0.
  EXPECT_EQ(vandor::Min<I>(four, 1, 1.0, tied), 0.0);
  EXPECT_EQ(vandor::Min<I>(four, 2, 1.0, tied), 1.0);
  // Position 7 lies past the last element, so no element is selected and the same value as for an
  // empty set comes back.
  EXPECT_EQ(vandor::Min<I>(four, 7, 1.0, tied), 1.7976931348623157e308);
  EXPECT_EQ(vandor::Max<I>(four, 1, 5.0, tied), 1.0);
}

TEST(SetOperators, NestedSumsWithAnInnerSetFromTheOuterIndex) {
  // Sum over i in 1..3 of the sum over j in 1..i of j: 1 + 3 + 6.
  double s = vandor::Sigma<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, 3), [](const ZQ_IntegerSetIter& i) {
    // The inner set is built anew from the outer iterator at each outer step, so both iterators
    // are live at once; i = 3 gives the set 1..3 and adds 6.
    return vandor::Sigma<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, i.v()),
                                            [](const ZQ_IntegerSetIter& j) { return double(j.v()); });
  });
  EXPECT_EQ(s, 10.0);
}

TEST(SetOperators, UnionsAreIndependentPerUse) {
  auto sets = [](const ZQ_IntegerSetIter& i) {
    return ZQ_SetValue(i.v() == 1 ? ZQ_StrSetValue("A\"B\"") : ZQ_StrSetValue("B\"C\""));
  };
  // Elements 1 and 2 contribute A, B and B, C; the shared B is kept once and the order of first
  // appearance stays. The second union is made before the first is checked, so a result buffer
  // shared between uses would show up in u1.
  ZQ_SetValue u1 = vandor::UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, 2), sets);
  ZQ_SetValue u2 = vandor::UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(2, 2), sets);
  EXPECT_EQ(u1.Text(), "A\"B\"C\"");  // the first use keeps its own result
  EXPECT_EQ(u2.Text(), "B\"C\"");
  ZQ_SetValue none = vandor::UnionFn<ZQ_IntegerSetIter>(ZQ_IntSetValue(1, 0), sets);
  EXPECT_EQ(none.SetSize(), 0);
  // Unions of one-element integer sets.
  ZQ_SetValue ints = vandor::UnionFn<ZQ_IntegerSetIter>(
      ZQ_IntSetValue(3, 5), [](const ZQ_IntegerSetIter& i) { return ZQ_IntSetValue(i.v(), i.v()); });
  EXPECT_EQ(ints.Text(), "3\"4\"5\"");
}

}  // namespace
