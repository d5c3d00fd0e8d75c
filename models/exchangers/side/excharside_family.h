// What the exchanger side's equation families share: the equation
// language, the instantiation of one family for the walks, and the
// property ties written from tables.  Included only by the family units.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/exchangers/side/excharside.h"

#define VR_EXCHARSIDE_FAMILY(F) template void ZQ_EXCHARSIDE::F(vandor::eq::Walk&);

namespace vandor::exchangers {

// One property tie: a member of the sub-model (`of`) equals the side's
// variable (`to`); per component when `to` is indexed by component.
template <class Of, class To>
struct Tie {
  Of of;
  To* to;
};
template <class Of, class To>
Tie<Of, To> tie(Of of, To& to) {
  return {of, &to};
}

// Ties in consecutive blocks from `first` on, one tie a block, over
// element 1 of `array` while `selected` is `which`.  A component tie runs
// over the components of the element's list also in the side's (the
// element's list the left operand).  An empty block keeps its number.
template <class M, class Array, class Phases, class... Ties>
void TieBlocks(column::SubModelLinks<M, Phases>& links, int first, Array& array, Phases which,
               ZQ_COMPONENTLISTNAME& list, const Ties&... ties) {
  int k = first;
  auto one = [&](const auto& t) {
    if constexpr (requires { (*t.to)(""); })
      links.tieEach(k, array, which, t.of, *t.to, list);
    else
      links.tie(k, array, which, t.of, *t.to);
    ++k;
  };
  (one(ties), ...);
}

// The polymer group of a property sub-model, by the roles the polymer
// ties name.
template <class S>
struct PolymerRoles {
  static constexpr auto ZMOM = &S::ZMOM;
  static constexpr auto POLYMER_SET = &S::POLYMER_SET;
  static constexpr auto SFLOW = &S::SFLOW;
  static constexpr auto SMOM = &S::SMOM;
};

}  // namespace vandor::exchangers
