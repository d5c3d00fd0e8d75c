// Blocks 118 to 129 of the petroleum-column stage: the split, state and
// flash of each stream from above (FAB over ABOVES) and of each feed on the
// stage (FON over ONS), and the outlet mass flows.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::feedBlocks(W& m) {
  using namespace vandor::dsl;
  // One family for the streams from above and the feeds on the stage: the
  // split of each stream's flow into liquid and vapour (over the names
  // that are connections), its enthalpy, its pressure, and its flash by
  // FEEDVALIDPHASES.  Not yet written: the statements ZQ_Eqn332 to
  // ZQ_Eqn356 and ZQ_Eqn357 to ZQ_Eqn381, which the petroleum condenser
  // shares; each loop stands with its set and its test.
  auto family = [&](int k, auto& feeds, ZQ_STRINGSET& names) {
    auto connected = [&] { return strs(Intersect(names, feeds.ConnectionNames())); };
    m.block(k, [&] {
      for (const char* s : each(connected())) (void)s;  // liquid part of the flow
    });
    m.block(k + 1, [&] {
      for (const char* s : each(connected())) (void)s;  // vapour part of the flow
    });
    m.block(k + 2, [&] {
      for (const char* s : each(strs(Intersect(feeds.ConnectionNames(), names)))) (void)s;  // enthalpy
    });
    m.block(k + 3, [&] {
      for (const char* s : each(names)) (void)s;  // pressure
    });
    m.block(k + 4, [&] {
      if (FeedFlashVapourLiquid() || FeedFlashFreeWater())
        for (const char* s : each(names)) (void)s;  // the stream's flash
    });
  };
  family(118, FAB, ABOVES);
  family(123, FON, ONS);
  // --- 128, 129: the outlet mass flows ---
  m.block(128, [&] { m.eq(382, FMV_OUT == FV_OUT * MWV); });
  m.block(129, [&] { m.eq(383, FML_OUT == FL_OUT * MWL); });
}

VR_STAGEZOR_FAMILY(feedBlocks)
