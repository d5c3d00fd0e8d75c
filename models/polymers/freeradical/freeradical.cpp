// The free-radical kinetics with gel effect: registration, dimensions,
// assignments, copy, exports and its equations.
#include "models/polymers/freeradical/freeradical.h"

#include "models/polymers/freeradical/gel_factor.h"

using namespace vandor::fr;

template <class R>
void ZQ_FREERADICAL::members(R& r) {
  RegisterWrapperMembers(*this, r);
  r(GF, "GF", "Gel effect factor");
  r(TK, "TK", nullptr);
  r(FRM, "FRM", nullptr);
}

void ZQ_FREERADICAL::dims() {
  DimensionWrapper(*this);
  GF.SetDim((*FR).ALLGELSET);
}

template <class Sink>
void ZQ_FREERADICAL::assignments(Sink& a) {
  WrapperAssignments(*this, a, 1);
}

// The holder's frame reaches these through the wrapper member.
template void ZQ_FREERADICAL::members<vandor::Registrar>(vandor::Registrar&);
template void ZQ_FREERADICAL::assignments<vandor::Assigner>(vandor::Assigner&);

ZQ_FREERADICAL& ZQ_FREERADICAL::operator=(const ZQ_FREERADICAL& o) {
  return CopyWrapper(*this, o, [&] {
    GF = o.GF;
    TK = o.TK;
    FRM = o.FRM;
  });
}

template <class M>
void ZQ_FREERADICAL::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_FRGLOBAL& fr = *FR;
  m.block(1, [&] { m.eq(1, TK - (273.15 + *T)); });
  // Categories without gel effect: GF = 1, written as the sum −1.0 + GF.
  m.block(2, [&] {
    for (const char* c : each(fr.ALLGELSET))
      if (!vandor::NameInSet(c, fr.GELSET.v())) m.eq(2, -1.0 + GF(c));
  });
  m.block(3, [&] {
    for (const char* c : each(fr.GELSET)) {
      auto p = [&](const char* name) -> ZQ_NOTYPE& { return fr.GELPARAMS(c, name); };
      if (is(fr.GELEFFECT(c), "Hide")) {
        m.eq(3, -1.0 + GF(c));
      } else if (is(fr.GELCORR(c), "Correlation 1")) {
        m.eq(4, vandor::fr::CorrelationOne(GF(c), p, XP));
      } else if (is(fr.GELCORR(c), "Correlation 2")) {
        m.eq(5, vandor::fr::CorrelationTwo(GF(c), p, XP, TK));
      }
      // "User Correlation": the user fixes GF(c).
    }
  });
}

VR_DEFINE_EQUATIONS(ZQ_FREERADICAL)
VR_MODEL_EXPORTS(FREERADICAL)
