// Rebuilds forget what only assignments gave: values that a model's
// assignments no longer give go back to their types' defaults, while the
// user's values, variable values and elements over sets that stay do not.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/zek/zek_flowsheet.h"

// A model that assigns a text, a number, a count, a flag, a valid list and
// a set only while its switch is on; an array of variables follows the set.
class ZQ_TSWITCHED : public ZQ_Frame<ZQ_TSWITCHED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSWITCHED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSWITCHED\t2006.5"; }

  ZQ_YESNO ON;
  ZQ_YESNOHIDE MODE;  // its type's default is "No"
  ZQ_STRINGPARAMETER NAME;
  ZQ_REALPARAMETER GAIN;
  ZQ_INTEGERPARAMETER COUNT;
  ZQ_LOGICALPARAMETER FLAG;
  ZQ_STRINGSET KEYS;
  ZQ_ARRAY_S<ZQ_REALVARIABLE, ZQ_REALVARIABLE> X;

  template <class R>
  void members(R& r) {
    r(ON, "ON", nullptr);
    r(MODE, "MODE", nullptr);
    r(NAME, "NAME", nullptr);
    r(GAIN, "GAIN", nullptr);
    r(COUNT, "COUNT", nullptr);
    r(FLAG, "FLAG", nullptr);
    r(KEYS, "KEYS", nullptr);
    r(X, "X", nullptr);
  }
  void dims() { (*X).SetDim(KEYS); }
  template <class A>
  void assignments(A& a) {
    a(1, GAIN, 1.5);  // whatever the switch
    if (KRValue::CompareCI(ON.v(), "Yes") != 0) return;
    a(2, MODE, "Yes");
    a(3, NAME, "Given");
    a(4, NAME.VALID(), ZQ_StrSetValue("Given\"Other\""));
    a(5, GAIN, 2.5);
    a(6, COUNT, 3);
    a(7, FLAG, true);
    a(8, KEYS, "A\"B\"");
    for (ZQ_StringSetIter k(KEYS); k.Next();) a(9, X(k.v()), 0.5);
  }
};
VR_MODEL_EXPORTS(TSWITCHED)

namespace {

class RebuildDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    m = dynamic_cast<ZQ_TSWITCHED*>(fs.AdoptModel(TSWITCHEDFactory(), "M"));
    ASSERT_NE(m, nullptr);
  }
  void build(const char* on) {
    ASSERT_TRUE(fs.SetValue("M.ON", KRValue(on))) << fs.Error();
    BuildResultCheck(fs.Build());
  }
  static void BuildResultCheck(const zek::BuildResult& r) { ASSERT_TRUE(r.ok) << r.error; }
  zek::Flowsheet fs;
  ZQ_TSWITCHED* m = nullptr;
};

TEST_F(RebuildDefaults, WhatTheSwitchNoLongerAssignsTakesItsTypesDefault) {
  build("Yes");
  EXPECT_STREQ(m->MODE.v(), "Yes");
  EXPECT_STREQ(m->NAME.v(), "Given");
  EXPECT_EQ(m->NAME.Valid().SetSize(), 2);
  EXPECT_DOUBLE_EQ(m->GAIN.v(), 2.5);
  EXPECT_EQ(m->COUNT.v(), 3);
  EXPECT_TRUE(m->FLAG.v());
  EXPECT_EQ(m->X.ElementCount(), 2);

  build("No");
  EXPECT_STREQ(m->MODE.v(), "No");  // the option type's default, not ""
  EXPECT_STREQ(m->NAME.v(), "");
  EXPECT_EQ(m->NAME.Valid().SetSize(), 0);
  EXPECT_DOUBLE_EQ(m->GAIN.v(), 1.5);  // still assigned, by the other statement
  EXPECT_EQ(m->COUNT.v(), 0);
  EXPECT_FALSE(m->FLAG.v());
  EXPECT_EQ(m->KEYS.v().SetSize(), 0);
  EXPECT_EQ(m->X.ElementCount(), 0);

  build("Yes");  // and back again
  EXPECT_STREQ(m->NAME.v(), "Given");
  EXPECT_EQ(m->X.ElementCount(), 2);
  EXPECT_DOUBLE_EQ(m->X("A").v(), 0.5);
}

TEST_F(RebuildDefaults, UserValuesStay) {
  ASSERT_TRUE(fs.SetValue("M.NAME", KRValue("Other")));
  ASSERT_TRUE(fs.SetValue("M.COUNT", KRValue(7)));
  build("Yes");
  build("No");
  EXPECT_STREQ(m->NAME.v(), "Other");
  EXPECT_EQ(m->COUNT.v(), 7);
  EXPECT_STREQ(m->ON.v(), "No");
}

TEST_F(RebuildDefaults, ElementsOverASetAssignedAgainKeepTheirState) {
  build("Yes");
  ZQ_Type* element = m->X.Element("B");
  m->X("B").SetValue(9.0);  // as a solve would leave it
  ASSERT_TRUE(fs.SetValue("M.MODE", KRValue("Hide")));
  BuildResultCheck(fs.Build());
  EXPECT_EQ(m->X.Element("B"), element);
  EXPECT_DOUBLE_EQ(m->X("B").v(), 9.0);
  EXPECT_STREQ(m->MODE.v(), "Hide");
}

}  // namespace
