// The petroleum-column stage's equation body: 129 blocks with fixed
// numbers (a block with nothing to write under the options keeps its
// number, so the groups after it do not move), "ZQ_Eqn1" to "ZQ_Eqn383"
// ("ZQ_Eqn283" is a number without a statement).  The families are
// compiled apart; this unit only walks them in order.
#include "models/common/free_water_check.h"
#include "models/petroleum/stagezor/stagezor.h"

template <class W>
void ZQ_STAGEZOR::equationsBody(W& m) {
  using vandor::column::RefuseFreeWaterWithoutWater;
  if (RefuseFreeWaterWithoutWater(m, "VALIDPHASES", VALIDPHASES, [&] { return PFLASH2W.Element(1); }) ||
      RefuseFreeWaterWithoutWater(m, "VALIDPHASES", VALIDPHASES, [&] { return PFLASH2WEQ.Element(1); }))
    return;
  // The feeds' flashes, one per stream from above and feed on the stage.
  auto feedFlash = [&] {
    ZQ_PROPS_FLASH2W* f = nullptr;
    for (const char* a : vandor::dsl::each(ABOVES))
      if (f == nullptr) f = PFLASH2WAB.Element(1, a);
    for (const char* o : vandor::dsl::each(ONS))
      if (f == nullptr) f = PFLASH2WON.Element(1, o);
    return f;
  };
  if (RefuseFreeWaterWithoutWater(m, "FEEDVALIDPHASES", FEEDVALIDPHASES, feedFlash)) return;
  linkBlocks(m);
  balanceBlocks(m);
  pressureBlocks(m);
  hydraulicBlocks(m);
  heatDrawBlocks(m);
  feedBlocks(m);
}

VR_DEFINE_EQUATIONS(ZQ_STAGEZOR)
