// What the two plug-flow polymer kinetics selectors share: POLPLUG for the
// lumped plug-flow reactor and POLPLUGPDE for its distributed form (one
// selector per grid point).  A selector has no ports: it gives its holder,
// the reactor, the component mass reaction rates RI and the polymer
// attribute rates, and turns RI into the molar rates RATEPOL (group 1).
// How the rates come about is the holder's choice, through two options it
// owns (group 2): POLMETHOD "Procedure", one call of the base library's
// polymer reaction procedures, chosen by the holder's sets
// (PREACTIONP_MOL without sites, PREACTIONPZN_MOL with sites and catalyst
// attributes, PREACTIONPIO_MOL with sites alone); POLMETHOD "Equation", a
// kinetics sub-model computes RI and the attribute rates itself, through
// its own links to this selector by name, POLKINETICS "Free-Radical"
// holding the free-radical wrapper as FR(1), "Zeigler Natta" ZIEGLERNATTA4
// as ZN(1), each array of one element or none, made and dropped through
// its presence set.  Selector<Derived, FrGlobal, FrModel> holds the members
// and the operations; Derived gives its identity, kDistributed (no MWSEGS
// and no VL, RATEPOL without the volume) and the identifiers of its four
// calls.  What the reactor gives per branch and what the equations leave
// out: models/polymers/README.md.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"
#include "platform/base/ferrant.h"

namespace vandor::polplug {

template <class Derived, class FrGlobal, class FrModel>
class Selector : public ZQ_Frame<Derived, ZQ_GENERICMODEL> {
 public:
  // --- the holder's sets, options, molar weights and reaction texts ---
  ZQ_External<ZQ_STRINGSET> ATTS;
  ZQ_External<ZQ_STRINGSET> CATALYST;
  ZQ_External<ZQ_STRINGSET> CATATTS;
  ZQ_External<ZQ_STRINGSET> CATSITEATTS;
  ZQ_External<ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT>> MWS;
  ZQ_External<ZQ_POLKINETICSTYPE> POLKINETICS;
  ZQ_External<ZQ_POLKINETICSMETHOD> POLMETHOD;
  ZQ_External<ZQ_STRINGSET> POLYMER;
  ZQ_External<ZQ_ARRAY_I<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER>> REACTIONS;
  ZQ_External<ZQ_INTEGERSET> REACTIONSET;
  ZQ_External<ZQ_STRINGSET> SEGATTS;
  ZQ_External<ZQ_STRINGSET> SEGMENTS;
  ZQ_External<ZQ_STRINGSET> SITEATTS;
  ZQ_External<ZQ_INTEGERSET> SITES;
  ZQ_External<ZQ_STRINGSET> SITESEGATTS;

  // --- attributes and their rates ---
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSCALAR;         // ATTS
  ZQ_ARRAY_S<ZQ_POLATTRATES, ZQ_POLATTRATES> RSCALAR;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSEG;           // SEGMENTS, SEGATTS
  ZQ_ARRAY_SS<ZQ_POLATTRATES, ZQ_POLATTRATES> RSEG;
  ZQ_ARRAY_S<ZQ_REACTION_MASS, ZQ_REACTION_MASS> RI;                // components
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSITE;          // SITES, SITEATTS
  ZQ_ARRAY_IS<ZQ_POLATTRATES, ZQ_POLATTRATES> RSITE;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> POLSITESEG;      // SEGMENTS, SITES, SITESEGATTS
  ZQ_ARRAY_SIS<ZQ_POLATTRATES, ZQ_POLATTRATES> RSITESEG;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSCALAR;         // CATATTS
  ZQ_ARRAY_S<ZQ_POLATTRATES, ZQ_POLATTRATES> RCATSCALAR;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> CATSITE;          // SITES, CATSITEATTS
  ZQ_ARRAY_IS<ZQ_POLATTRATES, ZQ_POLATTRATES> RCATSITE;

  // --- the reacting mixture ---
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEPOL;                   // components
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;                   // components
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_MOLWEIGHT MW;

  // --- the kinetics sub-models and the structures they take ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_ZNGLOBAL> OPENZN;
  ZQ_GLOBALSTRUCTUREREFNAME<FrGlobal> OPENFR;
  ZQ_INTEGERSET ZQ_ZN_SET1;
  ZQ_ARRAY_I<ZQ_ZIEGLERNATTA4, ZQ_ZIEGLERNATTA4> ZN;
  ZQ_INTEGERSET ZQ_FR_SET1;
  ZQ_ARRAY_I<FrModel, FrModel> FR;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The ties to the kinetics sub-model and its own starts, or the
  // procedure called at the reactor's values; then RATEPOL from RI.
  void starts(vandor::Starter& s) { s.follow(); }
  // The equations of both groups (selector_equations.h).
  template <class M>
  void selectorEquations(M& m);

 protected:
  Selector() = default;
  // Member by member, then the three counters.
  void copyFrom(const Selector& o);

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  // The two presence flags, POLKINETICS compared first.
  bool zieglerNatta();
  bool freeRadical();
};

}  // namespace vandor::polplug
