// The free-radical kinetics with numbered gel-effect correlations:
// registration, dimensions, assignments, copy, exports and its equations.
#include "models/polymers/freeradical2/freeradical2.h"

#include "models/polymers/freeradical/gel_factor.h"

using namespace vandor::fr;

template <class R>
void ZQ_FREERADICAL2::members(R& r) {
  RegisterWrapperMembers(*this, r);
  r(TK, "TK", nullptr);
  r(ZQ_GF_SET1, "ZQ_GF_SET1", nullptr);
  r(GF, "GF", nullptr);
  r(FRM, "FRM", nullptr);
}

void ZQ_FREERADICAL2::dims() {
  DimensionWrapper(*this);
  // GF spans ZQ_GF_SET1, not GELIDSET, because equation 2 needs an element GF(0).
  GF.SetDim(ZQ_GF_SET1);
}

template <class A>
void ZQ_FREERADICAL2::internalSets(A& a) {
  // The set starts with 0 alone and then takes in the structure's numbers, so GELIDSET {1, 2}
  // gives {0, 1, 2} and an empty GELIDSET still leaves GF(0).
  ZQ_SetValue numbers = ZQ_IntSetValue(0, 0);
  numbers += (*FR).GELIDSET.v();
  a.set(1, ZQ_GF_SET1, numbers);
}

template <class Sink>
void ZQ_FREERADICAL2::assignments(Sink& a) {
  // Statement 1 is the set assignment in internalSets, so the five shared statements run from 2 to
  // 6.
  WrapperAssignments(*this, a, 2);
}

// The holder's frame reaches these through the wrapper member.
template void ZQ_FREERADICAL2::members<vandor::Registrar>(vandor::Registrar&);
template void ZQ_FREERADICAL2::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_FREERADICAL2::assignments<vandor::Assigner>(vandor::Assigner&);

ZQ_FREERADICAL2& ZQ_FREERADICAL2::operator=(const ZQ_FREERADICAL2& o) {
  // The member copies run only when the two objects differ; self-assignment just returns.
  return CopyWrapper(*this, o, [&] {
    TK = o.TK;
    GF = o.GF;
    ZQ_GF_SET1 = o.ZQ_GF_SET1;
    FRM = o.FRM;
  });
}

template <class M>
void ZQ_FREERADICAL2::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_FRGLOBAL2& fr = *FR;
  // A holder temperature of 25 gives TK = 298.15.
  m.block(1, [&] { m.eq(1, TK - (273.15 + *T)); });
  // Number 0 names no correlation: GF(0) = 1, written as −1.0 + GF(0).
  m.block(2, [&] { m.eq(2, -1.0 + GF(0)); });
  m.block(3, [&] {
    // One switch covers the whole structure: "No" overrides every number's GELCORRELATION.
    const bool off = is(fr.GELEFFECTS, "No");
    for (int n : each(fr.GELIDSET)) {
      // Binds n, so the shared correlations can ask for "a1" to "a10" by name alone.
      auto p = [&](const char* name) -> ZQ_NOTYPE& { return fr.GELPARAMETERS(n, name); };
      if (off)
        m.eq(3, -1.0 + GF(n));
      else if (is(fr.GELCORRELATION(n), "Correlation 1"))
        m.eq(4, vandor::fr::CorrelationOne(GF(n), p, XP));
      else if (is(fr.GELCORRELATION(n), "Correlation 2"))
        m.eq(5, vandor::fr::CorrelationTwo(GF(n), p, XP, TK));
      // "User Correlation": the user fixes GF(n).
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_FREERADICAL2)
VR_MODEL_EXPORTS(FREERADICAL2)
