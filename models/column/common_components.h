// The components several component lists share, as the column models walk
// them in their composition links and draw statements.
#pragma once
#include "boundary/dsl.h"

namespace vandor::column {
// The components of list `a` also in each of the others, in a's order: a's
// own set when they are all one list (the usual case: ports and sub-models
// take their holder's list), else a working copy intersected with each.
template <class... L>
auto CommonComponents(ZQ_COMPONENTLISTNAME& a, L&... others) {
  ZQ_COMPONENTLIST& first = *a;
  if (((&*others == &first) && ...)) return dsl::each(first.Components);
  ZQ_SetValue common(first.Components.v());
  ((common *= (*others).Components.v()), ...);
  return dsl::each(dsl::strs(common));
}
}  // namespace vandor::column
