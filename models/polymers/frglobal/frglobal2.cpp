// The free-radical global structure with numbered gel-effect correlations:
// registration, dimensions, copy, default assignments and exports.
#include "models/polymers/frglobal/frglobal2.h"

#include <string>

using namespace vandor::fr;

// Registers, dimensions, defaults and copies the members this structure adds to the shared ones.
// Each step runs the common part first, then the gel-effect terms and numbered correlations, and
// ends with the gel-effect categories. The index sets tie the steps together: dims() binds arrays
// to them, and assignments() fills a set before looping over it.
template class ZQ_GLOBALSTRUCTUREREFNAME<ZQ_FRGLOBAL2>;
template class ZQ_External<ZQ_FRGLOBAL2>;
template class ZQ_Virtual<ZQ_FRGLOBAL2>;
// The reference family over the correlation type and its arrays, for
// libraries that build on this one.
template class ZQ_External<ZQ_CORRTYPES>;
template class ZQ_Virtual<ZQ_CORRTYPES>;
template class ZQ_External<ZQ_ARRAY_I<ZQ_CORRTYPES, ZQ_CORRTYPES>>;
template class ZQ_Virtual<ZQ_ARRAY_I<ZQ_CORRTYPES, ZQ_CORRTYPES>>;
template class ZQ_External<ZQ_ARRAY_S<ZQ_CORRTYPES, ZQ_CORRTYPES>>;
template class ZQ_Virtual<ZQ_ARRAY_S<ZQ_CORRTYPES, ZQ_CORRTYPES>>;

namespace {
constexpr const char* kGelTermText = "Gel effect term";
// With kTailSeq at 161 and fourteen types, GEL_EFF takes 161, the types' terms 162 to 175, and
// GELIDSET 176.
constexpr int kGelIdSeq = kTailSeq + 1 + kTypeCount;  // GELIDSET, after the gel-effect terms
static_assert(kGelIdSeq == 176 && kGelIdSeq + 5 + 5 == 186, "the tail runs from 161 to 186");
}  // namespace

template <class R>
void ZQ_FRGLOBAL2::members(R& r) {
  commonMembers(r);
  r(GEL_EFF.GEL, "GEL_EFF", kGelTermText);
  eachGelTerm([&](int t, auto& term) {
    r(term.GEL, (std::string("GEL_") + kTypes[t].code).c_str(), kGelTermText);
  });
  r(NGEL, "NGEL", "Number of gel effect correlations");
  r(GELIDSET, "GELIDSET", nullptr);
  r(GELPARAMSET, "GELPARAMSET", nullptr);
  r(GELCORRELATION, "GELCORRELATION", "Correlation type for Gel effect");
  r(GELPARAMETERS, "GELPARAMETERS", "Gel effect parameter");
  r(GELEFFECTS, "GELEFFECTS", "Include gel effects");
  r(ALLGELSET, "ALLGELSET", nullptr);
  gelCategoryMembers(r);
}

void ZQ_FRGLOBAL2::dims() {
  commonDims();
  // GEL_EFF is a second term of type 0, outside GEL, so eachGelTerm never reaches it and it is
  // handled separately here, as in members() and assignments().
  dimAsType<GelTerm<0>>(0, GEL_EFF.GEL);
  eachGelTerm([&](int t, auto& term) { dimAsType<std::remove_reference_t<decltype(term)>>(t, term.GEL); });
  GELCORRELATION.SetDim(*GELIDSET);
  GELPARAMETERS.SetDim(*GELIDSET, *GELPARAMSET);
  gelCategoryDims();
}

template <class A>
void ZQ_FRGLOBAL2::assignments(A& a) {
  commonAssignments(a);
  // Every gel-effect term names no correlation yet.
  int seq = kTailSeq;
  eachAsType<GelTerm<0>>(0, GEL_EFF.GEL, [&](auto& e) { a(seq, e, 0); });
  // Incrementing before use leaves 161 to GEL_EFF; type 0 gets 162 and type 13 gets 175.
  eachGelTerm([&](int t, auto& term) {
    ++seq;
    eachAsType<std::remove_reference_t<decltype(term)>>(t, term.GEL, [&](auto& e) { a(seq, e, 0); });
  });
  // The numbered correlations: parameters 0 and fixed.
  a(kGelIdSeq, GELIDSET, ZQ_IntSetValue(1, NGEL.v()));
  a(kGelIdSeq + 1, GELPARAMSET, ZQ_StrSetValue(kGelParameterNames));
  // Both sets must already be assigned, since the loops read their current contents. With NGEL at
  // 3 and ten parameter names, f runs 30 times.
  auto eachParameter = [&](auto&& f) {
    for (ZQ_IntegerSetIter n(GELIDSET); n.Next();)
      for (ZQ_StringSetIter p(GELPARAMSET); p.Next();) f(GELPARAMETERS(n.v(), p.v()));
  };
  eachParameter([&](auto& e) { a(kGelIdSeq + 2, e, 0); });
  eachParameter([&](auto& e) { a(kGelIdSeq + 3, e.SPEC(), ZQ_Fixed); });
  // Statement 180 must precede the category statements, 181 to 186, which loop over ALLGELSET.
  a(kGelIdSeq + 4, ALLGELSET, ZQ_StrSetValue(kGelCategories));
  gelCategoryAssignments(a, kGelIdSeq + 5);
}

ZQ_FRGLOBAL2& ZQ_FRGLOBAL2::operator=(const ZQ_FRGLOBAL2& o) {
  if (this == &o) return *this;
  copyCommon(o);
  GEL_EFF = o.GEL_EFF;
  // One assignment copies the terms of all fourteen types, as they are bases of GEL.
  GEL = o.GEL;
  NGEL = o.NGEL;
  GELIDSET = o.GELIDSET;
  GELPARAMSET = o.GELPARAMSET;
  GELCORRELATION = o.GELCORRELATION;
  GELPARAMETERS = o.GELPARAMETERS;
  GELEFFECTS = o.GELEFFECTS;
  ALLGELSET = o.ALLGELSET;
  copyGelCategories(o);
  copyCounters(o);
  return *this;
}

VR_MODEL_EXPORTS(FRGLOBAL2)
VR_SHARED_MODEL_HOME(ZQ_FRGLOBAL2)
