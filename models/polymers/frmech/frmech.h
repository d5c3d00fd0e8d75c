// The free-radical polymerisation mechanism (FRMECH): for the reaction set
// of a free-radical global structure (FRGLOBAL, named by FR) it computes
// the molar concentrations of the liquid, one rate-constant array per
// reaction type, the moments of the growing chains and of the polymer, the
// reaction rate of every component, the mass rates and the polymer
// attribute rates.
//
// It has no ports: it works only as a sub-model.  Its holder supplies, by
// name, T, P, TK, RHOL, XP, X and MWS over the component list, the
// gel-effect factors GF over the structure's categories, the attributes
// POLSCALAR and POLSEG, and takes from it RATES, RI, RSCALAR, RSEG and,
// with DISTRIBUTION "On", TAU and BETA.  The holder names the structure
// (FR).
//
// Conventions.  A rate constant K = 3600·K0·exp(−((AE + 1e-4·P·AV)/RGAS)
// ·(1/TK − 1/TR)) per hour with K0 per second; AE in GJ/kmol, AV in
// m3/kmol, P in bar; concentrations in kmol/m3.  Radical loss is
// (K_TC + K_TD)·MU0², so a textbook constant defined by R = 2·k·[R·]²
// enters as K0 = 2·k.  The structure must give exactly one polymer and
// disjoint component roles; "CHAIN-INI" is required while any radical
// source is on.
//
// Valid attribute selections (POLY-ATT): "ZMOM" and "SFLOW" always (the
// rates of both are written whatever else is carried); "LEFLOW" needs
// "LSFLOW", and "TMOM" needs "LSMOM" while "LEFLOW" is carried (the
// attribute branches leave SMU0 to no equation); "CHAT-POL" needs "SMOM"
// (LAM2); "LSMOM" needs "TMOM"; "FRAGFLOW", "HTHFLOW", "CIS-FLOW",
// "TDBFLOW", "TRANSFLO" and "XFLOW" are never written.  One polymer, and
// AMON a member of the monomers, for a square system.  Without "ZMOM" or
// "SFLOW" the set-up refuses the mechanism, naming the attribute; outside
// the rest the model is built as selected and the host names what is left
// open.
//
// Radicals at quasi-steady state: (RC + RD)·SMU0² + RX·SMU0 = RI + RS, of
// which SMU0 is the positive root (√(RX² + 4(RC + RD)(RI + RS)) − RX)/
// (2(RC + RD)).
//
// The live second moment's rate (RSCALAR("LSMOM")) takes its propagation
// term as the whole polymer's second moment (SMOM) does:
// Σ K_CP(i,j)·CONC(j)·(MU0(i) + 2·FEG(i)·Σ_k MU1(k)), the first moment of
// the chains ending in i being FEG(i) times the live first moment.  Its
// cross pairs (k ≠ j) take K_CP at (i, k) for the product with CONC(k) and
// carry no factor 1/2: with one, a copolymer's live second moment would
// grow by propagation at a rate short of the whole polymer's (and of the
// chain-length balance) by Σ FEG(i)·K_CP(i,j)·CONC(j)·Σ_{k≠j} MU1(k).
//
// Which equations exist is decided when the equations are set up, from the
// structure's sets and switches, the attribute sets, DISTRIBUTION and the
// special-initiation test RMIN < ΣA_SI; the other operations keep the
// set-up's decision until the next set-up.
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
  // the distribution parameters (frmech_moments.cpp, instantiated there for
  // the three walks).
  template <class M>
  void momentsBody(M& m);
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
