// Where variables keep their values (zek_values.h): a run holds them in
// one array and gives each back where it was, whatever order overlapping
// runs end in and whichever variable went away meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/zek/zek.h"

namespace {

std::vector<zek::ValueCell*> CellsOf(std::vector<ZQ_REALVARIABLE*> vs) {
  std::vector<zek::ValueCell*> cells;
  for (ZQ_REALVARIABLE* v : vs) cells.push_back(v->Cell());
  return cells;
}

TEST(ValueRun, HoldsTheValuesAndGivesThemBack) {
  ZQ_REALVARIABLE a, b;
  a.SetValue(1.0);
  b.SetValue(2.0);
  {
    zek::ValueRun run;
    run.Hold(CellsOf({&a, &b}));
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run.data()[0], 1.0);
    EXPECT_EQ(run.data()[1], 2.0);
    // Both ways: the array is the variables' value.
    run.data()[0] = 5.0;
    EXPECT_EQ(a.v(), 5.0);
    b.SetValue(7.0);
    EXPECT_EQ(run.data()[1], 7.0);
    EXPECT_EQ(b.Cell()->at(), run.data() + 1);
  }
  // Back in their own places, with the last values.
  EXPECT_EQ(a.v(), 5.0);
  EXPECT_EQ(b.v(), 7.0);
  a.SetValue(3.0);
  EXPECT_EQ(a.v(), 3.0);
}

// Two runs hold the same variable; the value it ends with is the last one
// written, whichever run ends first.
TEST(ValueRun, OverlappingRunsEndInEitherOrder) {
  for (const bool innerFirst : {true, false}) {
    ZQ_REALVARIABLE a, b;
    a.SetValue(1.0);
    b.SetValue(2.0);
    auto outer = std::make_unique<zek::ValueRun>();
    auto inner = std::make_unique<zek::ValueRun>();
    outer->Hold(CellsOf({&a, &b}));
    outer->data()[0] = 10.0;
    inner->Hold(CellsOf({&a}));
    EXPECT_EQ(inner->data()[0], 10.0) << innerFirst;
    inner->data()[0] = 20.0;
    EXPECT_EQ(a.v(), 20.0) << innerFirst;
    if (innerFirst) {
      inner.reset();
      EXPECT_EQ(outer->data()[0], 20.0);
      outer->data()[0] = 30.0;
      EXPECT_EQ(a.v(), 30.0);
      outer.reset();
      EXPECT_EQ(a.v(), 30.0);
    } else {
      outer.reset();
      EXPECT_EQ(a.v(), 20.0);
      EXPECT_EQ(b.v(), 2.0);
      inner->data()[0] = 40.0;
      inner.reset();
      EXPECT_EQ(a.v(), 40.0);
    }
    a.SetValue(50.0);
    EXPECT_EQ(a.v(), 50.0) << innerFirst;
  }
}

// A variable that goes away while held is forgotten by every run that
// holds it; a copy of a held one has a place of its own.
TEST(ValueRun, VariablesGoneOrCopiedWhileHeld) {
  auto gone = std::make_unique<ZQ_REALVARIABLE>();
  ZQ_REALVARIABLE kept;
  kept.SetValue(4.0);
  gone->SetValue(6.0);
  zek::ValueRun outer, inner;
  outer.Hold(CellsOf({gone.get(), &kept}));
  inner.Hold(CellsOf({gone.get()}));
  ZQ_REALVARIABLE copy(*gone);
  EXPECT_EQ(copy.v(), 6.0);
  EXPECT_NE(copy.Cell()->at(), inner.data());
  inner.data()[0] = 8.0;
  EXPECT_EQ(copy.v(), 6.0);
  gone.reset();
  inner.Release();
  outer.data()[1] = 9.0;
  outer.Release();
  EXPECT_EQ(kept.v(), 9.0);
}

}  // namespace
