// The free-radical kinetics with gel effect (FREERADICAL): the equation
// form of free-radical polymerisation for a plug-flow polymer kinetics
// selector.  It turns the holder's temperature into the absolute
// temperature TK, gives every gel-effect category of the structure FR a
// factor GF, and holds the mechanism FRM (FRMECH) on the same structure,
// offering under fixed names every quantity the mechanism refers to.
//
// Gel-effect factors, per category c of the structure's ALLGELSET:
//  - c not in GELSET (GELEFFECT "No"), or GELEFFECT(c) "Hide": GF = 1;
//  - GELCORR(c) "Correlation 1": GF = a1/(1 + a2·(XP + 1e-5)^a3);
//  - "Correlation 2": GF = (A·exp(−(B1·XP + B2·XP² + B3·XP³)) + 1e-5)^a10
//    with A = (a1 + a2·TK)/(1 − a9·XP), Bk = a(2k+1) + a(2k+2)·TK;
//  - "User Correlation": no equation; the user fixes GF(c).
// a1 ... a10 are the category's GELPARAMS.  With the structure's zero
// parameters correlation 1 gives GF = 0 and correlation 2 gives GF = 1.
//
// The holder supplies T, P, MWS, POLSCALAR, POLSEG, RI, RSCALAR, RSEG,
// ATTS, SEGATTS and SEGMENTS by name, names the structure (FR) and ties
// XP, X and RHOL by its own equations.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/polymers/freeradical/wrapper_members.h"
#include "models/polymers/frmech/frmech.h"

class ZQ_FREERADICAL : public ZQ_Frame<ZQ_FREERADICAL, ZQ_GENERICMODEL>,
                      public vandor::fr::WrapperMembers<ZQ_FRGLOBAL> {
 public:
  explicit ZQ_FREERADICAL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FREERADICAL\t2006.5"; }
  ZQ_FREERADICAL& operator*() { return *this; }
  // Member by member: the shared ones, its own, then the three counters.
  ZQ_FREERADICAL& operator=(const ZQ_FREERADICAL& o);

  // --- after the shared members (wrapper_members.h): its own ---
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> GF;  // by gel-effect category
  ZQ_TEMPERATURE_ABS TK;
  ZQ_FRMECH FRM;

  template <class R>
  void members(R& r);
  void dims();
  template <class Sink>
  void assignments(Sink& a);
  // TK and the gel factors, then the mechanism's own starts.
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
};
