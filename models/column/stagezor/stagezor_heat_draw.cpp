// Blocks 105 to 117 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::heatDrawBlocks(W& m) {
  m.block(105, [&] {});
  m.block(106, [&] {});
  m.block(107, [&] {});
  m.block(108, [&] {});
  m.block(109, [&] {});
  m.block(110, [&] {});
  m.block(111, [&] {});
  m.block(112, [&] {});
  m.block(113, [&] {});
  m.block(114, [&] {});
  m.block(115, [&] {});
  m.block(116, [&] {});
  m.block(117, [&] {});
}

VR_STAGEZOR_FAMILY(heatDrawBlocks)
