// What the relief valve block's equation families share: the DSL, the
// instantiation of one family for the walks, and the loop over
// element 1 of a sub-model array that exists only under a condition.
// Included only by the family units.
#pragma once
#include "boundary/dsl.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/relief/psv_base/psv_base.h"

#define VR_PSV_BASE_FAMILY(F) \
  template void ZQ_PSV_BASE::F(vandor::eq::Walk&, const ZQ_PSV_BASE::Structure&);

namespace vandor::relief {

// The range 1..1 while `exists`, else 1..0.
inline dsl::IntRange Present(bool exists) { return dsl::range(1, exists ? 1 : 0); }

// The ties of a method's element 1 (`array`) to the block: scalar
// members in the one-element loop, component members over the element's
// list met with the block's.
template <class M, class Array>
struct MethodTies {
  M& m;
  Array& array;
  ZQ_PSV_BASE& block;

  template <class Of, class To>
  void operator()(int n, Of of, To& to) {
    using namespace dsl;
    for (int k : dsl::each(Present(true))) m.eq(n, array(k).*of == to);
  }
  template <class Of, class To>
  void named(const char* name, Of of, To& to) {
    using namespace dsl;
    for (int k : dsl::each(Present(true))) m.eq(name, array(k).*of == to);
  }
  template <class Of, class To>
  void comps(int n, Of of, To& to) {
    using namespace dsl;
    for (const char* c : column::CommonComponents(m, array(1).ComponentList, block.ComponentList))
      m.eq(n, (array(1).*of)(c) == to(c));
  }
  // Rows n to n + 3: the method works per true mole of the feed, `flow`
  // the true flow and `gen` the generation rates per unit of it; the
  // entropy row has the method's entropy first when `methodFirst`.
  template <class Flow, class Gen>
  void trueFeed(int n, Flow& flow, Gen& gen, bool methodFirst) {
    using namespace dsl;
    auto& feed = block.IN_F;
    for (const char* c : column::CommonComponents(m, array(1).ComponentList, block.ComponentList))
      m.eq(n, array(1).GENVC(c) == gen(c));
    for (int k : dsl::each(Present(true))) {
      if (methodFirst)
        m.eq(n + 1, array(k).S_IN * flow == feed.F * block.S_IN);
      else
        m.eq(n + 1, feed.F * block.S_IN == flow * array(k).S_IN);
    }
    m.eq(n + 2, feed.F == flow * (1 - sum(block.ComponentList, [&](const char* c) { return term(gen(c)); })));
    for (const char* c :
         column::CommonComponents(m, feed.ComponentList, array(1).ComponentList, block.ComponentList))
      m.eq(n + 3, feed.F * feed.Z(c) == flow * (array(1).Z(c) - gen(c)));
  }
  // Rows n to n + 2: the apparent feed kept beside it (flow, entropy,
  // composition).
  void apparentFeed(int n) {
    using namespace dsl;
    for (int k : dsl::each(Present(true))) m.eq(n, array(k).FIN == block.IN_F.F);
    for (int k : dsl::each(Present(true))) m.eq(n + 1, array(k).S_INO == block.S_IN);
    for (const char* c : column::CommonComponents(m, array(1).ComponentList, block.ComponentList))
      m.eq(n + 2, array(1).ZIN(c) == block.Z(c));
  }
};

template <class M, class Array>
MethodTies<M, Array> TiesOf(M& m, Array& array, ZQ_PSV_BASE& block) {
  return {m, array, block};
}

}  // namespace vandor::relief
