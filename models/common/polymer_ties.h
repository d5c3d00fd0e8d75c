// The polymer attributes of a relief method's flash element tied to the
// method's own (ZMOMC, SFLOWC over the common segments, SMOMC): statements
// n, n + 1 (once per segment) and n + 2, flash member first.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"

namespace vandor::relief {

template <class Roles, class M, class Flash, class Model>
void PolymerTies(M& m, int n, Flash& flash, Model& model) {
  using namespace vandor::dsl;
  // The segments of the flash's set also in SEGMENTS, in the flash's
  // order (the assignments make the two sets one).
  auto segments = [&](ZQ_STRINGSET& flashSet) {
    if (flashSet.v() == model.SEGMENTS.v()) return each(flashSet);
    ZQ_SetValue common(flashSet.v());
    common *= model.SEGMENTS.v();
    return each(strs(common));
  };
  m.eq(n, flash.*Roles::ZMOM == model.ZMOMC);
  for (const char* s : segments(flash.*Roles::POLYMER_SET))
    m.eq(n + 1, (flash.*Roles::SFLOW)(s) == model.SFLOWC(s));
  m.eq(n + 2, flash.*Roles::SMOM == model.SMOMC);
}

}  // namespace vandor::relief
