// What the relief valve block's equation families share: the DSL, the
// instantiation of one family for the four modes, and the loop over
// element 1 of a sub-model array that exists only under a condition.
// Included only by the family units.
#pragma once
#include "boundary/dsl.h"
#include "models/column/common_components.h"
#include "models/column/component_vector.h"
#include "models/relief/psv_base/psv_base.h"

#define VR_PSV_BASE_FAMILY(F)                                                        \
  template void ZQ_PSV_BASE::F(vandor::eq::SetUpMode&, const ZQ_PSV_BASE::Structure&);   \
  template void ZQ_PSV_BASE::F(vandor::eq::PatternMode&, const ZQ_PSV_BASE::Structure&); \
  template void ZQ_PSV_BASE::F(vandor::eq::ResidualMode&, const ZQ_PSV_BASE::Structure&); \
  template void ZQ_PSV_BASE::F(vandor::eq::JacobianMode&, const ZQ_PSV_BASE::Structure&);

namespace vandor::relief {

// The range 1..1 while `exists`, else 1..0.
inline dsl::IntRange Present(bool exists) { return dsl::range(1, exists ? 1 : 0); }

// Ties of a sub-model array's element 1 to the block: statement k in
// block k, the element's member first.  A block whose array is absent
// sends nothing and keeps its number.
template <class M>
struct Ties {
  M& m;
  template <class Array, class Of, class To>
  void tie(int k, Array& array, bool exists, Of of, To& to) {
    using namespace vandor::dsl;
    m.block(k, [&] {
      for (int i : each(Present(exists))) m.eq(k, array(i).*of == to);
    });
  }
  // Per component of the element's list also in `list`.
  template <class Array, class Of, class To>
  void tieEach(int k, Array& array, bool exists, Of of, To& to, ZQ_COMPONENTLISTNAME& list) {
    using namespace vandor::dsl;
    m.block(k, [&] {
      for (int i : each(Present(exists)))
        for (const char* c : column::CommonComponents(array(i).ComponentList, list))
          m.eq(k, (array(i).*of)(c) == to(c));
    });
  }
  // Blocks first to last, whose statements are the electrolyte flashes'
  // (not built here): empty, their numbers kept.
  void keep(int first, int last) {
    for (int k = first; k <= last; ++k) m.block(k, [] {});
  }
};
template <class M>
Ties(M&) -> Ties<M>;

}  // namespace vandor::relief
