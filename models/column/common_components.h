// The components of one component list also in each of the others, in the
// first list's order: the set a link or balance runs over between a model,
// its ports and its flash sub-models.  Shared by the column models.
#pragma once
#include "boundary/dsl.h"

namespace vandor::column {

// `a`'s own set when they are all one list (the usual case: ports and
// flashes take their holder's list), else a working copy intersected with
// each.
template <class... L>
auto CommonComponents(ZQ_COMPONENTLISTNAME& a, L&... others) {
  ZQ_COMPONENTLIST& first = *a;
  if (((&*others == &first) && ...)) return dsl::each(first.Components);
  ZQ_SetValue common(first.Components.v());
  ((common *= (*others).Components.v()), ...);
  return dsl::each(dsl::strs(common));
}

}  // namespace vandor::column
