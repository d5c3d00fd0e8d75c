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
  gelCategoryMembers(r);
}

void ZQ_FRGLOBAL::dims() {
  commonDims();
  gelCategoryDims();
}

template <class A>
void ZQ_FRGLOBAL::assignments(A& a) {
  commonAssignments(a);
  a(kTailSeq, ALLGELSET, ZQ_StrSetValue(kGelCategories));
  a(kTailSeq + 1, GELPARAMSET, ZQ_StrSetValue(kGelParameterNames));
  gelCategoryAssignments(a, kTailSeq + 2);
}

ZQ_FRGLOBAL& ZQ_FRGLOBAL::operator=(const ZQ_FRGLOBAL& o) {
  if (this == &o) return *this;
  copyCommon(o);
  ALLGELSET = o.ALLGELSET;
  GELPARAMSET = o.GELPARAMSET;
  copyGelCategories(o);
  copyCounters(o);
  return *this;
}

VR_MODEL_EXPORTS(FRGLOBAL)
