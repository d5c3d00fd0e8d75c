// The free-radical global structure: registration, dimensions, copy,
// default assignments and exports.
#include "models/polymers/frglobal/frglobal.h"

using namespace vandor::fr;

template class ZQ_GLOBALSTRUCTUREREFNAME<ZQ_FRGLOBAL>;
template class ZQ_External<ZQ_FRGLOBAL>;
template class ZQ_Virtual<ZQ_FRGLOBAL>;
// The reference family over the gel-correlation types, for libraries that
// build on this one.
template class ZQ_External<ZQ_GELCORRELATION>;
template class ZQ_Virtual<ZQ_GELCORRELATION>;
template class ZQ_External<ZQ_ARRAY_S<ZQ_GELCORRELATION, ZQ_GELCORRELATION>>;
template class ZQ_Virtual<ZQ_ARRAY_S<ZQ_GELCORRELATION, ZQ_GELCORRELATION>>;

template <class R>
void ZQ_FRGLOBAL::members(R& r) {
  commonMembers(r);
  r(ALLGELSET, "ALLGELSET", nullptr);
  r(GELPARAMSET, "GELPARAMSET", nullptr);
  r(GELEFFECT, "GELEFFECT", "Diffusion limited reaction?");
  r(GELARRAY, "GELARRAY", nullptr);
  r(GELSET, "GELSET", nullptr);
  r(GELCORR, "GELCORR", "Correlation type for Gel effect");
  r(GELPARAMS, "GELPARAMS", "Gel effect parameter");
}

void ZQ_FRGLOBAL::dims() {
  commonDims();
  GELEFFECT.SetDim(*ALLGELSET);
  GELARRAY.SetDim(*ALLGELSET);
  GELCORR.SetDim(*GELSET);
  GELPARAMS.SetDim(*GELSET, *GELPARAMSET);
}

template <class A>
void ZQ_FRGLOBAL::assignments(A& a) {
  commonAssignments(a);
  int seq = kTailSeq;
  a(seq++, ALLGELSET, ZQ_StrSetValue(kGelCategories));
  a(seq++, GELPARAMSET, ZQ_StrSetValue(kGelParameterNames));
  for (ZQ_StringSetIter g(ALLGELSET); g.Next();) a(seq, GELEFFECT(g.v()), "No");
  a(++seq, GELSET, ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)));
  ++seq;
  for (ZQ_StringSetIter g(ALLGELSET); g.Next();)
    if (KRValue::CompareCI(GELEFFECT(g.v()).v(), "No") != 0) a(seq, GELARRAY(g.v()), g.v());
  a(++seq, GELSET, vandor::polymer::TextsOver(ALLGELSET.v(), GELARRAY));
  ++seq;
  vandor::polymer::EachStringElement(GELPARAMS, [&](auto& e) { a(seq, e, 0); }, GELSET, GELPARAMSET);
  ++seq;
  vandor::polymer::EachStringElement(GELPARAMS, [&](auto& e) { a(seq, e.SPEC(), ZQ_Fixed); }, GELSET,
                                     GELPARAMSET);
}

ZQ_FRGLOBAL& ZQ_FRGLOBAL::operator=(const ZQ_FRGLOBAL& o) {
  if (this == &o) return *this;
  copyCommon(o);
  ALLGELSET = o.ALLGELSET;
  GELPARAMSET = o.GELPARAMSET;
  GELEFFECT = o.GELEFFECT;
  GELARRAY = o.GELARRAY;
  GELSET = o.GELSET;
  GELCORR = o.GELCORR;
  GELPARAMS = o.GELPARAMS;
  copyCounters(o);
  return *this;
}

VR_MODEL_EXPORTS(FRGLOBAL)
