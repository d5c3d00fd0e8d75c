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

// Blocks first to last, whose statements are the electrolyte flashes'
// ties (not built here): empty, their numbers kept.
template <class M>
void KeepEmpty(M& m, int first, int last) {
  for (int k = first; k <= last; ++k) m.block(k, [] {});
}

}  // namespace vandor::relief
