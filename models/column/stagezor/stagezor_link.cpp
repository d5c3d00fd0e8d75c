// Blocks 1 to 26 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::linkBlocks(W& m) {
  m.block(1, [&] {});
  m.block(2, [&] {});
  m.block(3, [&] {});
  m.block(4, [&] {});
  m.block(5, [&] {});
  m.block(6, [&] {});
  m.block(7, [&] {});
  m.block(8, [&] {});
  m.block(9, [&] {});
  m.block(10, [&] {});
  m.block(11, [&] {});
  m.block(12, [&] {});
  m.block(13, [&] {});
  m.block(14, [&] {});
  m.block(15, [&] {});
  m.block(16, [&] {});
  m.block(17, [&] {});
  m.block(18, [&] {});
  m.block(19, [&] {});
  m.block(20, [&] {});
  m.block(21, [&] {});
  m.block(22, [&] {});
  m.block(23, [&] {});
  m.block(24, [&] {});
  m.block(25, [&] {});
  m.block(26, [&] {});
}

VR_STAGEZOR_FAMILY(linkBlocks)
