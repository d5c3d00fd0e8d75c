// The free-radical global structure (FRGLOBAL): one flowsheet-wide object
// that defines a free-radical reaction set for the mechanism and gel-effect
// models that name it through a ZQ_GLOBALSTRUCTUREREFNAME<ZQ_FRGLOBAL>.  It
// has no equations.
//
// Beyond what it shares with FRGLOBAL2 (frglobal_common.h: roles, reaction
// types, initiator data, special initiation, rate parameters), it holds the
// gel-effect categories: a switch per category (GELEFFECT, "No" by
// default); a category switched to anything but "No" is in GELSET, with a
// correlation (GELCORR, "Correlation 2" until the user chooses another) and
// the parameters a1 ... a10 (GELPARAMS, fixed at 0).
#pragma once
#include "models/polymers/frglobal/frglobal_common.h"

class ZQ_FRGLOBAL : public vandor::fr::Structure<ZQ_FRGLOBAL> {
 public:
  explicit ZQ_FRGLOBAL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure FRGLOBAL\t2006.5"; }
  ZQ_FRGLOBAL& operator*() { return *this; }
  // Member by member in declaration order, then the three counters.
  ZQ_FRGLOBAL& operator=(const ZQ_FRGLOBAL& o);

  // --- gel effect ---
  ZQ_STRINGSET ALLGELSET;
  ZQ_STRINGSET GELPARAMSET;
  ZQ_ARRAY_S<ZQ_YESNOHIDE, ZQ_YESNOHIDE> GELEFFECT;
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> GELARRAY;
  ZQ_STRINGSET GELSET;
  ZQ_ARRAY_S<ZQ_GELCORRELATION, ZQ_GELCORRELATION> GELCORR;
  ZQ_ARRAY_SS<ZQ_NOTYPE, ZQ_NOTYPE> GELPARAMS;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void assignments(A& a);
};
