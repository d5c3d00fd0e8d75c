// Blocks 27 to 59 of the petroleum-column stage.
#include "models/column/stagezor/stagezor_family.h"

// Passes blocks 27 to 59 to the walker in ascending order, each with an empty body, so no equation
// comes from this run. Each number is a literal, so filling one block leaves the others' numbers
// unchanged.
template <class W>
void ZQ_STAGEZOR::balanceBlocks(W& m) {
  m.block(27, [&] {});
  m.block(28, [&] {});
  m.block(29, [&] {});
  m.block(30, [&] {});
  m.block(31, [&] {});
  m.block(32, [&] {});
  m.block(33, [&] {});
  m.block(34, [&] {});
  m.block(35, [&] {});
  m.block(36, [&] {});
  m.block(37, [&] {});
  m.block(38, [&] {});
  m.block(39, [&] {});
  m.block(40, [&] {});
  m.block(41, [&] {});
  m.block(42, [&] {});
  m.block(43, [&] {});
  m.block(44, [&] {});
  m.block(45, [&] {});
  m.block(46, [&] {});
  m.block(47, [&] {});
  m.block(48, [&] {});
  m.block(49, [&] {});
  m.block(50, [&] {});
  m.block(51, [&] {});
  m.block(52, [&] {});
  m.block(53, [&] {});
  m.block(54, [&] {});
  m.block(55, [&] {});
  m.block(56, [&] {});
  m.block(57, [&] {});
  m.block(58, [&] {});
  m.block(59, [&] {});
}

// The template's body is visible only in this unit, so a walker type not instantiated here would
// leave its callers elsewhere without a definition to link.
VR_STAGEZOR_FAMILY(balanceBlocks)
