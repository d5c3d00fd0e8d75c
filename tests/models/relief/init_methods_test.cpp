// The relief methods' initialisation option: its valid texts in order,
// its default, both built once per type, and the default object its slot
// makes.
#include <gtest/gtest.h>

#include "models/relief/init_methods.h"

namespace {

TEST(InitMethods, ValidTextsDefaultAndTheSlotsDefaultObject) {
  ZQ_INITMETHODS option, other;
  const KRValue& valid = option.ZQ_DefaultVALID()->value();
  ASSERT_EQ(valid.SetSize(), 2);
  EXPECT_STREQ(valid.String(0), "No");
  EXPECT_STREQ(valid.String(1), "Stage1");
  EXPECT_EQ(option.ZQ_DefaultVALUE()->value().Text(), "No");
  EXPECT_EQ(option.ZQ_DefaultVALID(), other.ZQ_DefaultVALID());
  EXPECT_EQ(option.ZQ_DefaultVALUE(), other.ZQ_DefaultVALUE());
  EXPECT_STREQ(option.v(), "No");
  EXPECT_EQ(&*option, &option);

  ZQ_Virtual<ZQ_INITMETHODS> slot;
  ZQ_Type* made = slot.NewDefaultVirtual();
  auto* made_option = dynamic_cast<ZQ_INITMETHODS*>(made);
  ASSERT_NE(made_option, nullptr);
  EXPECT_TRUE(made_option->SystemAttributesSet());
  EXPECT_STREQ(made_option->v(), "No");
  slot.SetOwnedVirtual(made);
  EXPECT_EQ(&*slot, made);
}

}  // namespace
