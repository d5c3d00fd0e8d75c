// Start-walk steps that several models list alike (boundary/starts.h):
// a run of quantities each given in turn, and every element of a
// sub-model array tied to its holder.  Start-walk code only.
#pragma once
#include <initializer_list>

#include "boundary/dsl.h"
#include "boundary/starts.h"

namespace vandor {

// Each quantity in turn, from the equation in force that reads it alone
// once those before it are known.
template <class Quantities>
void GiveEach(Starter& s, const Quantities& quantities) {
  for (ZQ_VarParam* q : quantities) s.give(*q);
}
inline void GiveEach(Starter& s, std::initializer_list<ZQ_VarParam*> quantities) {
  GiveEach<std::initializer_list<ZQ_VarParam*>>(s, quantities);
}

// Each element of `array` that `set` holds, tied to its holder: its ties,
// its own starts, its ties again for what it gave back.  The walk's own
// order would walk every sub-model at once, once its holder gives nothing
// more; a list ties each where it comes.
template <class Array, class Set>
void TiedEach(Starter& s, Array& array, Set& set) {
  for (int i : dsl::each(set)) s.tied(array(i));
}

}  // namespace vandor
