// Blocks 60 to 94 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

template <class W>
void ZQ_STAGEZOR::pressureBlocks(W& m) {
  m.block(60, [&] {});
  m.block(61, [&] {});
  m.block(62, [&] {});
  m.block(63, [&] {});
  m.block(64, [&] {});
  m.block(65, [&] {});
  m.block(66, [&] {});
  m.block(67, [&] {});
  m.block(68, [&] {});
  m.block(69, [&] {});
  m.block(70, [&] {});
  m.block(71, [&] {});
  m.block(72, [&] {});
  m.block(73, [&] {});
  m.block(74, [&] {});
  m.block(75, [&] {});
  m.block(76, [&] {});
  m.block(77, [&] {});
  m.block(78, [&] {});
  m.block(79, [&] {});
  m.block(80, [&] {});
  m.block(81, [&] {});
  m.block(82, [&] {});
  m.block(83, [&] {});
  m.block(84, [&] {});
  m.block(85, [&] {});
  m.block(86, [&] {});
  m.block(87, [&] {});
  m.block(88, [&] {});
  m.block(89, [&] {});
  m.block(90, [&] {});
  m.block(91, [&] {});
  m.block(92, [&] {});
  m.block(93, [&] {});
  m.block(94, [&] {});
}

VR_STAGEZOR_FAMILY(pressureBlocks)
