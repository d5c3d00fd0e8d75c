// A procedure argument that is a vector over a component list (or a set
// of component names): one
// element per component, in the list's order.  Shared by the models of
// this folder that hand a composition, an enthalpy or a rate vector to a
// procedure.
#pragma once
#include "boundary/dsl.h"

namespace vandor {

template <class Proc, class List, class Array>
void ComponentVector(Proc& p, List& list, Array& values) {
  p.Argument();
  p.SetDimensionSize(dsl::valueOf(list).SetSize());
  for (const char* c : dsl::each(list)) p.Element(values(c));
}

}  // namespace vandor
