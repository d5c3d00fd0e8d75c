// The free-radical global structure with numbered gel-effect correlations
// (FRGLOBAL2): the reaction set of FRGLOBAL (frglobal_common.h) for the
// numbered-gel mechanism and gel-effect models that name it through a
// ZQ_GLOBALSTRUCTUREREFNAME<ZQ_FRGLOBAL2>.  It has no equations.
//
// Beside the gel-effect categories FRGLOBAL holds too (GELEFFECT, GELSET,
// GELCORR, GELPARAMS), it holds NGEL numbered correlations: correlation n
// (in GELIDSET, 1 .. NGEL) has a type GELCORRELATION(n), "Correlation 2"
// until the user chooses another, and the parameters GELPARAMETERS(n, p),
// fixed at 0.  Every rate constant, and every initiator's efficiency, has a
// gel-effect term GEL_<code> (GEL_EFF) over its family's index sets: the
// number of the correlation that applies to it.  Its default, 0, names no
// correlation.  NGEL is the user's (0 until set); GELEFFECTS is read by the
// gel-effect models only.
#pragma once
#include "models/polymers/frglobal/frglobal_common.h"

namespace vandor::fr {

// The gel-effect terms of reaction type T: one correlation number per rate
// constant, over the index sets of T's rate-parameter family.
template <int T>
struct GelTerm {
  static constexpr const ReactionType& kType = kTypes[T];
  typename RateArrays<T>::template Array<ZQ_INTEGERPARAMETER> GEL;
};
using GelTerms = FamiliesFrom_t<GelTerm, 0>;

}  // namespace vandor::fr

class ZQ_FRGLOBAL2 : public vandor::fr::Structure<ZQ_FRGLOBAL2> {
 public:
  explicit ZQ_FRGLOBAL2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure FRGLOBAL2\t2006.5"; }
  ZQ_FRGLOBAL2& operator*() { return *this; }
  // Member by member in declaration order, then the three counters.
  ZQ_FRGLOBAL2& operator=(const ZQ_FRGLOBAL2& o);

  // --- gel-effect terms: GEL_EFF over the ID family's sets, then GEL_ID ... GEL_SCB ---
  vandor::fr::GelTerm<0> GEL_EFF;
  vandor::fr::GelTerms GEL;

  // --- numbered correlations ---
  ZQ_INTEGERPARAMETER NGEL;
  ZQ_INTEGERSET GELIDSET;  // 1 .. NGEL
  ZQ_STRINGSET GELPARAMSET;
  ZQ_ARRAY_I<ZQ_CORRTYPES, ZQ_CORRTYPES> GELCORRELATION;
  ZQ_ARRAY_IS<ZQ_NOTYPE, ZQ_NOTYPE> GELPARAMETERS;
  ZQ_YESNO GELEFFECTS;

  // --- gel-effect categories ---
  ZQ_STRINGSET ALLGELSET;
  ZQ_ARRAY_S<ZQ_YESNOHIDE, ZQ_YESNOHIDE> GELEFFECT;
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> GELARRAY;
  ZQ_STRINGSET GELSET;
  ZQ_ARRAY_S<ZQ_CORRTYPES, ZQ_CORRTYPES> GELCORR;
  ZQ_ARRAY_SS<ZQ_NOTYPE, ZQ_NOTYPE> GELPARAMS;

  // f(type, its gel-effect terms) for every type, in family order.
  template <class F>
  void eachGelTerm(F&& f) {
    GEL.eachType(f);
  }

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void assignments(A& a);
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_FRGLOBAL2)
