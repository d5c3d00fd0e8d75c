// Blocks 118 to 129 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::feedBlocks(W& m) {
  using namespace vandor::dsl;
  m.block(118, [&] {});
  m.block(119, [&] {});
  m.block(120, [&] {});
  m.block(121, [&] {});
  m.block(122, [&] {});
  m.block(123, [&] {});
  m.block(124, [&] {});
  m.block(125, [&] {});
  m.block(126, [&] {});
  m.block(127, [&] {});
  // --- 128, 129: the outlet mass flows ---
  m.block(128, [&] { m.eq(382, FMV_OUT == FV_OUT * MWV); });
  m.block(129, [&] { m.eq(383, FML_OUT == FL_OUT * MWL); });
}

VR_STAGEZOR_FAMILY(feedBlocks)
