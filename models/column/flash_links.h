// The links of a column model to the flash sub-model its options select,
// written once for the condenser and the thermosyphon reboiler: a block
// holds its equations over element 1 of the flash array only while that
// flash is the selected one, and keeps its number when empty.
#pragma once
#include "boundary/dsl.h"
#include "models/column/common_components.h"

namespace vandor::column {

template <class M, class Flash>
struct FlashLinks {
  M& m;
  Flash selected;

  // Block k over the element of `array` when flash `f` is the selected one.
  template <class Array, class Body>
  void block(int k, Array& array, Flash f, Body&& body) {
    m.block(k, [&] {
      for (int i : dsl::each(dsl::range(1, selected == f ? 1 : 0))) body(array(i));
    });
  }
  // Equation k: member `of` of the flash equals `to`.
  template <class Array, class Of, class To>
  void tie(int k, Array& array, Flash f, Of of, To& to) {
    using namespace vandor::dsl;
    block(k, array, f, [&](auto& fl) { m.eq(k, fl.*of == to); });
  }
  // Equation k per component of the flash also in `list`.
  template <class Array, class Of, class To, class L>
  void tieEach(int k, Array& array, Flash f, Of of, To& to, L& list) {
    using namespace vandor::dsl;
    block(k, array, f, [&](auto& fl) {
      for (const char* c : CommonComponents(fl.ComponentList, list)) m.eq(k, (fl.*of)(c) == to(c));
    });
  }
};

}  // namespace vandor::column
