// One-index array slots bound to arrays of a derived element type, and the
// system library's domain and distribution that read their slots so.
#include <gtest/gtest.h>

#include <string>

#include "boundary/lookup.h"
#include "framework/virtual.h"
#include "platform/base/variable_types.h"
#include "platform/system/distribution_models.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/message_log.h"

namespace {

using RealSlot = ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALVARIABLE>>;

static_assert(RealSlot::Accepts<ZQ_REALVARIABLE>);
static_assert(RealSlot::Accepts<ZQ_PRESSURE>);
static_assert(!RealSlot::Accepts<ZQ_REALPARAMETER>, "a parameter is no real variable");
static_assert(!ZQ_Virtual<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL>>::Accepts<ZQ_DOMAIN>);

// Nodes 0 .. last.
struct Nodes : ZQ_INTEGERSET {
  explicit Nodes(int last) { SetSetValue(ZQ_IntSetValue(0, last)); }
};

TEST(TypedArraySlots, DerivedElementsReadAndWrittenThroughTheView) {
  RealSlot slot;
  ZQ_ARRAY_I<ZQ_PRESSURE> pressures;
  slot.SetVirtual(&pressures);
  EXPECT_FALSE(slot.OwnsLink());

  // Dimensioned through the slot: the linked array makes its own elements.
  Nodes nodes(3);
  (*slot).SetDim(nodes);
  ASSERT_EQ(pressures.ElementCount(), 4);
  EXPECT_EQ((*slot).ElementCount(), 4);
  for (int k = 0; k <= 3; ++k) {
    ZQ_REALVARIABLE& e = (*slot)(k);
    EXPECT_EQ(&e, &pressures(k));
    // Each keeps its own type's default and bounds, not a plain variable's.
    ASSERT_NE(dynamic_cast<ZQ_PRESSURE*>(&e), nullptr);
    EXPECT_DOUBLE_EQ(e.v(), ZQ_PRESSURE::kValue);
    EXPECT_DOUBLE_EQ(e.LOWER().v(), ZQ_PRESSURE::kLower);
    EXPECT_DOUBLE_EQ(e.UPPER().v(), ZQ_PRESSURE::kUpper);
  }
  ZQ_REALVARIABLE plain;
  EXPECT_NE(plain.UPPER().v(), ZQ_PRESSURE::kUpper);

  // Written through the view, read through the typed array, and back.
  (*slot)(2).SetValue(3.5);
  EXPECT_DOUBLE_EQ(pressures(2).v(), 3.5);
  pressures(1).SetValue(7.0);
  EXPECT_DOUBLE_EQ((*slot).Element(1)->v(), 7.0);

  // A node the set does not hold: the sentinel and a lookup error.
  EXPECT_EQ((*slot).Element(4), nullptr);
  EXPECT_TRUE((*slot)(4).IsSentinel());
  ASSERT_TRUE(vandor::HasLookupError());
  EXPECT_NE(vandor::LookupErrorText().find("(4)"), std::string::npos) << vandor::LookupErrorText();
  vandor_test::InstalledMessageLog log;
  EXPECT_EQ(vandor::TakeLookupError(), -1);

  // Shrunk through the slot.
  Nodes fewer(1);
  (*slot).SetDim(fewer);
  EXPECT_EQ(pressures.ElementCount(), 2);
}

TEST(TypedArraySlots, UnlinkedSlotAndSlotsOfTheSameType) {
  RealSlot slot;
  EXPECT_EQ((*slot).Array(), nullptr);
  EXPECT_EQ((*slot).Element(0), nullptr);
  Nodes nodes(2);
  (*slot).SetDim(nodes);  // nothing to dimension, nothing made
  EXPECT_TRUE((*slot)(0).IsSentinel());
  vandor_test::InstalledMessageLog log;
  EXPECT_EQ(vandor::TakeLookupError(), -1);
  EXPECT_NE(log.Said().find("holds no object"), std::string::npos) << log.Said();

  // The host's default object is an array of the slot's own element type.
  ZQ_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(dynamic_cast<ZQ_ARRAY_I<ZQ_REALVARIABLE>*>(made), nullptr);
  slot.SetOwnedVirtual(made);
  (*slot).SetDim(nodes);
  EXPECT_EQ((*slot).ElementCount(), 3);
  EXPECT_EQ(dynamic_cast<ZQ_PRESSURE*>(&(*slot)(0)), nullptr);
}

// A slot whose text names a type it cannot hold keeps its object, and the
// host says which slot and which type.
TEST(TypedArraySlots, TextNamingAnotherTypeIsRefusedByName) {
  zek::Flowsheet fs;
  fs.RegisterFactory("TDOMAINALONE", [] { return vandor::NewModel<ZQ_DOMAIN>(); });
  auto* d = dynamic_cast<ZQ_DOMAIN*>(fs.AddModel("TDOMAINALONE", "D"));
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  ZQ_Type* before = d->VALUE.VirtualLink();
  ASSERT_NE(before, nullptr);
  zek::clearDiagnostics();
  ASSERT_TRUE(fs.SetValue("D.VALUE", KRValue("TDOMAINALONE")));
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  EXPECT_EQ(d->VALUE.VirtualLink(), before);
  bool named = false;
  for (const auto& said : zek::diagnostics())
    named = named || (said.find("D.VALUE") != std::string::npos &&
                      said.find("TDOMAINALONE") != std::string::npos);
  EXPECT_TRUE(named);
}

}  // namespace
