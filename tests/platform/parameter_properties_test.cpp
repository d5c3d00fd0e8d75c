// Properties of an integer parameter: the host's own (VALUE) by name and
// number, and the set-valued properties it keeps per parameter.
#include <gtest/gtest.h>

#include "platform/zek/zek.h"

namespace {

TEST(IntegerParameterProperties, ValueIsTheParameterItself) {
  ZQ_INTEGERPARAMETER n;
  EXPECT_EQ(n.FindProperty("value"), &n);
  EXPECT_EQ(n.FindProperty("VALID"), nullptr);
  EXPECT_EQ(n.FindPropertyById(1), &n);
  EXPECT_EQ(n.FindPropertyById(2), nullptr);
  int id = 4;
  n.PropertyNameToId("VALUE", id);
  EXPECT_EQ(id, 5);
  n.PropertyNameToId("UPPER", id);
  EXPECT_EQ(id, -1);
}

TEST(IntegerParameterProperties, KeptPropertiesAreMadeOnceAndCopiedWithTheParameter) {
  ZQ_INTEGERPARAMETER n;
  const ZQ_Value deflt(ZQ_IntSetValue(2, 4));
  ZQ_SetVarParamProp* p = n.GetProperty("VALID", &deflt, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fv().Text(), "2\"3\"4\"");
  EXPECT_EQ(n.GetProperty("valid", nullptr, 0), p);  // case ignored, made once
  EXPECT_NE(n.GetProperty("OTHER", nullptr, 0), p);

  // Assigned like an attribute: a lower rank does not replace a higher.
  ZQ_Value high(KRValue("1\":2\""), 0, 5, 1);
  EXPECT_EQ(p->Assign(&high), 0);
  EXPECT_EQ(p->fv().Text(), "1\"2\"");
  ZQ_Value low(ZQ_IntSetValue(7, 8), 0, 4, 1);
  EXPECT_EQ(p->Assign(&low), 1);
  n.ResetAssignmentLevels();
  EXPECT_EQ(p->Assign(&low), 0);
  EXPECT_EQ(p->fv().Text(), "7\"8\"");

  ZQ_INTEGERPARAMETER copy(n);
  ZQ_SetVarParamProp* q = copy.GetProperty("VALID", nullptr, 0);
  EXPECT_NE(q, p);
  EXPECT_EQ(q->fv().Text(), "7\"8\"");
}

}  // namespace
