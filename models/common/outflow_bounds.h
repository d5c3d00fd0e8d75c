// Outflows whose direction a configuration fixes: each flow held at 0 or
// above, given or solved (ZQ_REALVARIABLE::RequireNotNegative), so that an
// answer with a product leaving backwards is no answer and the solve says
// which flow sits at its bound.  A model calls these among its
// assignments, with `on` false where its configuration lets the flow
// reverse, so that a rebuild in that configuration lifts the bound again.
#pragma once
#include "boundary/dsl.h"

namespace vandor {

// Each variable given.
template <class... V>
void NotNegative(bool on, V&... flows) {
  (flows.RequireNotNegative(on), ...);
}

// The flow of every connection a multiport holds (the draws of a stage,
// its relief).
template <class Multiport>
void EachConnectionNotNegative(bool on, Multiport& port) {
  for (const char* j : dsl::each(port.ConnectionNames())) port.CONNECTION(j).F.RequireNotNegative(on);
}

// Every element of an array over `indices` that exists yet (one sized
// later is bounded in the next build round): a flow, or a port's flow.
template <class Array, class Indices>
void EachElementNotNegative(bool on, Array& elements, Indices& indices) {
  for (int i : dsl::each(indices))
    if (auto* e = elements.Element(i)) {
      if constexpr (requires { e->F; })
        e->F.RequireNotNegative(on);
      else
        e->RequireNotNegative(on);
    }
}

}  // namespace vandor
