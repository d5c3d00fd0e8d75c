// What the stage's equation families share: the DSL and the instantiation
// of one family for the walks.  Included only by the
// family units.
#pragma once
#include "boundary/dsl.h"
#include "models/petroleum/stagezor/stagezor.h"

#define VR_STAGEZOR_FAMILY(F) template void ZQ_STAGEZOR::F(vandor::eq::Walk&);

namespace vandor::stagezor {
// The range 1..1 while `exists`, else 1..0: the loop over element 1 of a
// sub-model array that exists only under a condition.
inline dsl::IntRange Present(bool exists) { return dsl::range(1, exists ? 1 : 0); }
}  // namespace vandor::stagezor
