// Blocks 95 to 104 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

// Holds blocks 95 to 104 with empty bodies, so they state no equations and tie none of the stage's
// variables.
template <class W>
void ZQ_STAGEZOR::hydraulicBlocks(W& m) {
  m.block(95, [&] {});
  m.block(96, [&] {});
  m.block(97, [&] {});
  m.block(98, [&] {});
  m.block(99, [&] {});
  m.block(100, [&] {});
  m.block(101, [&] {});
  m.block(102, [&] {});
  m.block(103, [&] {});
  m.block(104, [&] {});
}

VR_STAGEZOR_FAMILY(hydraulicBlocks)
