// The links of a stage to element 1 of its tray- or packing-flooding
// sub-model: one block per link, each stating that the sub-model's member
// equals the stage's quantity while the sub-model exists.  The column
// stage and the petroleum-column stage link the same members in different
// orders (and hand different liquid flows), so each passes its own ordered
// pairs with its first block and statement numbers.
#pragma once
#include "boundary/dsl.h"

namespace vandor::column {

template <class MemberPointer, class Quantity>
struct FloodLink {
  MemberPointer member;
  Quantity* quantity;
};

// The pair (sub-model member, stage quantity) of one link.
template <class Sub, class Member, class Quantity>
FloodLink<Member Sub::*, Quantity> Link(Member Sub::*member, Quantity& quantity) {
  return {member, &quantity};
}

// Blocks block, block + 1, ... with statements number, number + 1, ...,
// one per pair in the order given; the loop over element 1 runs only
// while `exists`.
template <class M, class Array, class... Links>
void FloodingLinks(M& m, int block, int number, bool exists, Array& sub, const Links&... links) {
  using namespace vandor::dsl;
  auto one = [&](const auto& link) {
    m.block(block++, [&] {
      for (int i : each(range(1, exists ? 1 : 0))) m.eq(number, sub(i).*(link.member) == *link.quantity);
    });
    ++number;
  };
  (one(links), ...);
}

}  // namespace vandor::column
