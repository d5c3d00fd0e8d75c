// The free-radical polymerisation mechanism (FRMECH): for the reaction set
// of a free-radical global structure (FRGLOBAL, named by FR) it computes
// the molar concentrations of the liquid, one rate-constant array per
// reaction type, the moments of the growing chains and of the polymer, the
// reaction rate of every component, the mass rates and the polymer
// attribute rates.  It has no ports: it works only as a sub-model.  Its
// holder supplies, by name, T, P, TK, RHOL, XP, X and MWS over the
// component list, the gel-effect factors GF over the structure's
// categories, the attributes POLSCALAR and POLSEG, and takes from it RATES,
// RI, RSCALAR, RSEG and, with DISTRIBUTION "On", TAU and BETA.  Conventions:
// a rate constant K = 3600·K0·exp(−((AE + 1e-4·P·AV)/RGAS)·(1/TK − 1/TR))
// per hour with K0 per second; AE in GJ/kmol, AV in m3/kmol, P in bar;
// concentrations in kmol/m3.  Radical loss is (K_TC + K_TD)·MU0², so a
// textbook constant defined by R = 2·k·[R·]² enters as K0 = 2·k.  Which
// equations exist is decided at set-up, from the structure's sets and
// switches, the attribute sets (POLY-ATT), DISTRIBUTION and the
// special-initiation test RMIN < ΣA_SI, and kept until the next set-up.
// The valid attribute selections, the radicals' quasi-steady state and the
// live second moment: models/polymers/README.md.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/polymers/frglobal/frglobal.h"
#include "models/polymers/frmech/mechanism_members.h"

class ZQ_FRMECH : public ZQ_Frame<ZQ_FRMECH, ZQ_GENERICMODEL>,
                  public vandor::fr::MechanismMembers<ZQ_FRMECH, ZQ_FRGLOBAL, ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION>> {
 public:
  explicit ZQ_FRMECH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FRMECH\t2006.5"; }
  ZQ_FRMECH& operator*() { return *this; }
  // The shared members, then the three counters.
  ZQ_FRMECH& operator=(const ZQ_FRMECH& o);

  // Its members and the frame's hooks over them are the shared ones
  // (mechanism_members.h), GF by gel-effect category.

  // Its unknowns in the order its equations give them: the rate constants
  // at TK, the radicals and moments, the rates.
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;
  // Groups 24 to 34: live-chain moments, attribute rates, mass rates and
  // the distribution parameters (frmech_moments_walks.cpp, instantiated
  // there).
  template <class M>
  void momentsBody(M& m);
  // Its two runs, groups 24 to 26 and 27 to 34, given the forms it shares.
  template <class M, class Forms>
  void chainMomentBlocks(M& m, const Forms& forms);
  template <class M, class Forms>
  void polymerRateBlocks(M& m, const Forms& forms);
  // The gel-effect factor of the decomposition term of initiator i by
  // code r: the category "INIT-EFF" for every term.
  ZQ_FRACTION& initiationGel(const char*, const char*) { return (*GF)("INIT-EFF"); }
  // The gel-effect factor of the rate-constant law of type T: that of the
  // type's category, the same at every index; none for chain initiation,
  // inhibition and scission.
  template <int T, class... X>
  decltype(auto) rateGel(X...) {
    constexpr const char* category = kGelCategory[T];
    if constexpr (category == nullptr)
      return vandor::fr::NoGel{};
    else
      return (*GF)(category);
  }
  // By reaction type, in family order (K_ID ... K_SCB).
  static constexpr const char* kGelCategory[vandor::fr::kTypeCount] = {
      "INITIATION", "INITIATION", nullptr,       "PROPAGATION", "CHAT-MON", "TERMINATION", "TERMINATION",
      "CHAT-AGENT", nullptr,      "INITIATION",  "CHAT-POL",    "CHAT-SOL", nullptr,       "CHAT-MON"};
};
