// The free-radical kinetics with numbered gel-effect correlations
// (FREERADICAL2): FREERADICAL (freeradical/freeradical.h) for a FRGLOBAL2
// structure.  It turns the holder's temperature into TK, gives a
// gel-effect factor GF(n) to every correlation number n, 0 and each of the
// structure's GELIDSET, and holds the mechanism FRM (FRMECH2) on the same
// structure, whose rate terms pick their factor by number.
//
// Gel-effect factors:
//  - GF(0) = 1: number 0 names no correlation;
//  - every n of GELIDSET while GELEFFECTS is "No": GF(n) = 1;
//  - otherwise by GELCORRELATION(n): "Correlation 1" and "Correlation 2"
//    as in FREERADICAL with the parameters GELPARAMETERS(n, a1 ... a10);
//    "User Correlation": no equation, the user fixes GF(n).
//
// The holder supplies T, P, MWS, POLSCALAR, POLSEG, RI, RSCALAR, RSEG,
// ATTS, SEGATTS and SEGMENTS by name, names the structure (FR) and ties
// XP, X and RHOL by its own equations.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/polymers/freeradical/wrapper_members.h"
#include "models/polymers/frmech2/frmech2.h"

class ZQ_FREERADICAL2 : public ZQ_Frame<ZQ_FREERADICAL2, ZQ_GENERICMODEL>,
                       public vandor::fr::WrapperMembers<ZQ_FRGLOBAL2> {
 public:
  explicit ZQ_FREERADICAL2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FREERADICAL2\t2006.5"; }
  ZQ_FREERADICAL2& operator*() { return *this; }
  // Member by member: the shared ones, its own, then the three counters.
  ZQ_FREERADICAL2& operator=(const ZQ_FREERADICAL2& o);

  // --- after the shared members (wrapper_members.h): its own ---
  ZQ_TEMPERATURE_ABS TK;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> GF;  // by correlation number, over ZQ_GF_SET1
  ZQ_INTEGERSET ZQ_GF_SET1;                 // 0 and the structure's GELIDSET
  ZQ_FRMECH2 FRM;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void internalSets(A& a);
  template <class Sink>
  void assignments(Sink& a);
  // TK and the gel factors, then the mechanism's own starts.
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
};
