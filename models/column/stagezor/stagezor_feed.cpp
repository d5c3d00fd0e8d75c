// Blocks 118 to 129 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::feedBlocks(W& m) {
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
  m.block(128, [&] {});
  m.block(129, [&] {});
}

VR_STAGEZOR_FAMILY(feedBlocks)
