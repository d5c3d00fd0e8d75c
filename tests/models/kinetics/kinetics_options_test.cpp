// Option types of the user-routine kinetics: valid values, defaults, and
// the "VALID" property of the two integer options.
#include "models/common/kinetics_options.h"

#include <gtest/gtest.h>

namespace {

ZQ_Value UserValue(const KRValue& v) { return ZQ_Value(v, 0, ZQ_UserLevel, 0); }

TEST(ModelTypeOption, DefaultsToTheStirredTankAndTakesOnlyTheThreeUnits) {
  ZQ_MODELTYPE a, b;
  EXPECT_STREQ(a.v(), "MIXREX");
  EXPECT_EQ(a.Valid().Text(), "COLVANE\"MIXREX\"TUBREX\"");
  // Built once, shared by every instance.
  EXPECT_EQ(a.ZQ_DefaultVALID(), b.ZQ_DefaultVALID());
  EXPECT_EQ(a.ZQ_DefaultVALUE(), b.ZQ_DefaultVALUE());
  EXPECT_EQ(a.SetByUser(KRValue("colvane")), 0);
  EXPECT_STREQ(a.v(), "colvane");
  EXPECT_LT(a.SetByUser(KRValue("PLUGREX")), 0);
  EXPECT_STREQ(a.v(), "colvane");
  // Not built: no default and no valid list.
  ZQ_MODELTYPE bare(false);
  EXPECT_STREQ(bare.v(), "");
  EXPECT_EQ(bare.Valid().SetSize(), 0);
}

TEST(IntegerKineticsOptions, DefaultsOfTheirOwnOrTheIntegerParameters) {
  ZQ_HOLDUPBASIS basis;
  ZQ_RPHASETYP phase;
  ZQ_INTEGERPARAMETER plain;
  EXPECT_EQ(basis.v(), 1);
  EXPECT_EQ(phase.v(), plain.v());
  EXPECT_EQ(phase.ZQ_DefaultVALUE(), plain.ZQ_DefaultVALUE());
  ZQ_HOLDUPBASIS bare(false);
  EXPECT_EQ(bare.v(), 0);
}

// Both integer options behave alike; one fixture runs them each.
template <class T>
class IntegerOptionTest : public ::testing::Test {};
using IntegerOptions = ::testing::Types<ZQ_RPHASETYP, ZQ_HOLDUPBASIS>;
TYPED_TEST_SUITE(IntegerOptionTest, IntegerOptions);

TYPED_TEST(IntegerOptionTest, ValidPropertyComesFirstAndIgnoresCase) {
  TypeParam x, y;
  ZQ_SetVarParamProp* valid = x.VALID();
  ASSERT_NE(valid, nullptr);
  EXPECT_EQ(valid->fv().Text(), "1\"2\"3\"");
  EXPECT_EQ(&x.ZQ_VALIDValue(), &valid->fv());
  EXPECT_EQ(x.VALID(), valid);  // kept: the same property every time
  EXPECT_NE(y.VALID(), valid);  // one per parameter
  EXPECT_EQ(x.ZQ_DefaultVALID(), y.ZQ_DefaultVALID());

  EXPECT_EQ(x.FindProperty("valid"), valid);
  EXPECT_EQ(x.FindProperty("Valid"), valid);
  // Other names answer as the integer parameter does.
  EXPECT_EQ(x.FindProperty("VALUE"), x.ZQ_INTEGERPARAMETER::FindProperty("VALUE"));
  EXPECT_EQ(x.FindProperty("LOWER"), nullptr);

  int id = 0;
  x.PropertyNameToId("VALID", id);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(x.FindPropertyById(1), valid);
  id = 0;
  x.PropertyNameToId("value", id);
  EXPECT_EQ(id, 2);  // the host numbers VALUE 1
  EXPECT_EQ(x.FindPropertyById(2), x.ZQ_INTEGERPARAMETER::FindPropertyById(1));
  EXPECT_EQ(x.FindPropertyById(3), x.ZQ_INTEGERPARAMETER::FindPropertyById(2));
  id = 0;
  x.PropertyNameToId("NOSUCH", id);
  EXPECT_EQ(id, -1);
}

TYPED_TEST(IntegerOptionTest, TakesOnlyValidValues) {
  TypeParam x;
  for (int k : {1, 2, 3}) {
    EXPECT_EQ(x.SetByUser(KRValue(k)), 0) << k;
    EXPECT_EQ(x.v(), k);
  }
  for (int k : {0, 4, -1}) {
    EXPECT_LT(x.SetByUser(KRValue(k)), 0) << k;
    EXPECT_EQ(x.v(), 3);
  }
  EXPECT_LT(x.SetByUser(KRValue(2.5)), 0);

  // A wider valid set, given as a set's text, admits more.
  ZQ_Value wider = UserValue(KRValue("1\":5\""));
  EXPECT_EQ(x.VALID()->Assign(&wider), 0);
  EXPECT_EQ(x.SetByUser(KRValue(5)), 0);
  ZQ_Value strings = UserValue(ZQ_StrSetValue("A\"B\""));
  EXPECT_LT(x.VALID()->Assign(&strings), 0);  // a set of the other kind

  // A copy keeps its own valid set.
  TypeParam copy;
  copy = x;
  EXPECT_EQ(copy.v(), 5);
  EXPECT_EQ(copy.ZQ_VALIDValue().Text(), "1\"2\"3\"4\"5\"");
  EXPECT_NE(copy.VALID(), x.VALID());
}

TYPED_TEST(IntegerOptionTest, AssignmentsBelowTheUsersKeepTheirRank) {
  TypeParam x;
  ZQ_Value two(KRValue(2), 0, 3, 1);
  EXPECT_EQ(x.Assign(&two), 0);
  ZQ_Value lower(KRValue(3), 0, 2, 1);
  EXPECT_EQ(x.Assign(&lower), 1);  // an earlier value of higher rank stays
  EXPECT_EQ(x.v(), 2);
}

}  // namespace
