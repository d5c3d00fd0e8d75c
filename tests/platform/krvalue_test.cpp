// Set values and their text forms, set arithmetic and membership.
#include <gtest/gtest.h>

#include "platform/zek/zek.h"

namespace {

TEST(SetValues, TextFormsBuildTheirSets) {
  struct Case {
    const char* text;
    bool integer;
    const char* expected;  // Text() of the result
    int size;
  } cases[] = {
      {"A\"B C\"D\"", false, "A\"B C\"D\"", 3},
      {"", false, "", 0},
      {"Ignore\"MoleFractionPort\"", false, "Ignore\"MoleFractionPort\"", 2},
      {"A\"a\"", false, "A\"", 1},  // repeats are one element, case ignored
      {"1\":4\"", true, "1\"2\"3\"4\"", 4},
      {"1\":4\"7\"", true, "1\"2\"3\"4\"7\"", 5},
      {"3\"1\"", true, "3\"1\"", 2},  // insertion order is kept
      {"", true, "", 0},
  };
  for (const auto& c : cases) {
    // The two set types differ, so both arms are cast to KRValue to give the conditional one type.
    KRValue v = c.integer ? static_cast<KRValue>(ZQ_IntSetValue(c.text))
                          : static_cast<KRValue>(ZQ_StrSetValue(c.text));
    EXPECT_EQ(v.Text(), c.expected) << c.text;
    EXPECT_EQ(v.SetSize(), c.size) << c.text;
    EXPECT_EQ(v.ValueType(), c.integer ? KR_INTSET : KR_STRSET) << c.text;
  }
}

TEST(SetValues, IntegerRanges) {
  EXPECT_EQ(ZQ_IntSetValue(1, 3).Text(), "1\"2\"3\"");
  // Both ends belong to the range, so 1 to 1 holds one element; a lower end above the upper, as in
  // 1 to 0, gives an empty set.
  EXPECT_EQ(ZQ_IntSetValue(1, 1).SetSize(), 1);
  EXPECT_EQ(ZQ_IntSetValue(1, 0).SetSize(), 0);
  EXPECT_EQ(ZQ_IntSetValue(0, 2).Integer(0), 0);
  // A range ending at the top of the int range still ends.
  EXPECT_EQ(ZQ_IntSetValue(2147483646, 2147483647).SetSize(), 2);
}

TEST(SetValues, ArithmeticKeepsTheLeftOrder) {
  ZQ_StrSetValue a("C\"A\"B\"");
  ZQ_StrSetValue b("b\"D\"");

  // Each operation works on its own copy, since a has to stay C, A, B for the later steps.
  KRValue u = a;
  // b's "b" matches the B already there, so only D is added, at the end.
  u += b;
  EXPECT_EQ(u.Text(), "C\"A\"B\"D\"");

  KRValue d = a;
  // B goes despite the difference in case; D, which a does not hold, is passed over.
  d -= b;
  EXPECT_EQ(d.Text(), "C\"A\"");

  KRValue one = a;
  one -= "a";
  EXPECT_EQ(one.Text(), "C\"B\"");

  KRValue i = a;
  // The common element keeps the left operand's spelling, "B" and not "b".
  i *= b;
  EXPECT_EQ(i.Text(), "B\"");

  KRValue self = a;
  self *= a;
  EXPECT_EQ(self.Text(), a.Text());

  KRValue ints = ZQ_IntSetValue(1, 5);
  // 1 to 5 less 2 and 3 leaves 1, 4, 5; the single integer 9 is then appended as one element.
  ints -= ZQ_IntSetValue(2, 3);
  ints += KRValue(9);
  EXPECT_EQ(ints.Text(), "1\"4\"5\"9\"");
}

TEST(SetValues, EmptyUntypedSetTakesTheTypeOfTheFirstSet) {
  ZQ_SetValue r(static_cast<unsigned short>(KR_ARRAY));
  EXPECT_EQ(r.ValueType(), KR_ARRAY);
  EXPECT_EQ(r.SetSize(), 0);
  r += ZQ_StrSetValue("X\"");
  EXPECT_EQ(r.ValueType(), KR_STRSET);
  // Clear empties the elements but keeps the type taken from the first set added; it does not go
  // back to KR_ARRAY.
  r.Clear(0);
  EXPECT_EQ(r.SetSize(), 0);
  EXPECT_EQ(r.ValueType(), KR_STRSET);
  // Text without a closing quote is still one element, and Text() writes the quote after it.
  ZQ_SetValue one("Water");
  EXPECT_EQ(one.Text(), "Water\"");
}

TEST(SetValues, MembershipIgnoresCase) {
  ZQ_StrSetValue s("Vapor\"Liquid\"");
  // With a set on the left, >= asks whether it holds the element on the right.
  EXPECT_TRUE(s >= "VAPOR");
  EXPECT_TRUE(s >= "liquid");
  EXPECT_FALSE(s >= "Solid");
  ZQ_IntSetValue n(1, 3);
  EXPECT_TRUE(n >= 2);
  EXPECT_FALSE(n >= 4);
  EXPECT_EQ(KRValue::CompareCI("Correlation 1", "CORRELATION 1"), 0);
  EXPECT_NE(KRValue::CompareCI("Yes", "No"), 0);
  EXPECT_EQ(KRValue::CompareCI(nullptr, ""), 0);
}

TEST(SetValues, EqualityIgnoresOrderAndCase) {
  EXPECT_EQ(ZQ_StrSetValue("A\"B\""), ZQ_StrSetValue("b\"a\""));
  EXPECT_NE(ZQ_StrSetValue("A\"B\""), ZQ_StrSetValue("A\""));
  EXPECT_EQ(ZQ_IntSetValue(1, 0), ZQ_StrSetValue(""));
}

}  // namespace
