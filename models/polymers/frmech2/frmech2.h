// The free-radical polymerisation mechanism with numbered gel-effect
// correlations (FRMECH2): the chemistry of FRMECH (frmech/frmech.h; its
// conventions of units, radical loss and valid attribute selections hold
// here too) for the reaction set of a FRGLOBAL2 structure, named by FR.
// Its moment groups are FRMECH's (frmech/frmech_moments.h), the live
// second moment's propagation term with them.  It has no ports.  Its
// gel-effect factors GF are numbered, not named: every rate-constant law,
// and every decomposition term of the small-radical balance, takes the
// factor GF(n) whose number n the structure's gel-effect term gives it
// (GEL_<code>, GEL_EFF; 0 unless the user sets it).  Which element each
// term takes is decided when the equations are set up and kept until the
// next set-up, as the branches are.  What the holder supplies and the
// choices beyond FRMECH: models/polymers/README.md.
#pragma once
#include <memory>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/polymers/frglobal/frglobal2.h"
#include "models/polymers/frmech/frmech.h"

class ZQ_FRMECH2 : public ZQ_Frame<ZQ_FRMECH2, ZQ_GENERICMODEL>,
                   public vandor::fr::MechanismMembers<ZQ_FRMECH2, ZQ_FRGLOBAL2, ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION>> {
 public:
  explicit ZQ_FRMECH2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FRMECH2\t2006.5"; }
  ZQ_FRMECH2& operator*() { return *this; }
  // The shared members, EPSMON, then the three counters.
  ZQ_FRMECH2& operator=(const ZQ_FRMECH2& o);

  // The shared members and hooks (mechanism_members.h), GF by correlation
  // number, and its own:
  ZQ_REALPARAMETER EPSMON;

  // The gel-effect factor a term with correlation number `number` takes:
  // the number as the last set-up read it.
  ZQ_FRACTION& gel(ZQ_INTEGERPARAMETER& number) { return (*GF)(keptNumber(number)); }
  // The gel-effect factor of the decomposition term of initiator i by code r.
  ZQ_FRACTION& initiationGel(const char* r, const char* i) {
    return gel((*FR).GEL_EFF.GEL(r, i));
  }
  // The gel-effect factor of the rate-constant law of type T at x: that of
  // the type's gel-effect term at x; none for inhibition and scission.
  template <int T, class... X>
  decltype(auto) rateGel(X... x) {
    if constexpr (T == vandor::fr::kCX || T == vandor::fr::kBS)
      return vandor::fr::NoGel{};
    else
      return gel(static_cast<vandor::fr::GelTerm<T>&>((*FR).GEL).GEL(x...));
  }

  // Its unknowns in the order its equations give them: the rate constants
  // at TK, the radicals and moments, the rates.
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
  // Groups 24 to 34, the body FRMECH writes (frmech/frmech_moments.h),
  // compiled by frmech2_moments_*.cpp.
  template <class M>
  void momentsBody(M& m);

 private:
  int keptNumber(ZQ_INTEGERPARAMETER& number) const;
  // Reads every correlation number the equations use, at set-up.
  void keepNumbers();

  // What the last set-up decided beyond the branches and the shared
  // decisions: the correlation number of every gel-effect term and the
  // monomers of special initiation (group 17).  Made and
  // released by the model's own code (frmech2.cpp), wherever the
  // mechanism is held, so that its blocks go back to the allocator that
  // made them.
  struct Kept;
  struct KeptDeleter {
    void operator()(Kept* k) const;
  };
  Kept& kept();
  std::unique_ptr<Kept, KeptDeleter> m_kept;
};
