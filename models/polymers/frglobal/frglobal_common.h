// What the two free-radical global structures (FRGLOBAL and FRGLOBAL2)
// share: their first 116 members (component roles, segments, the fourteen
// reaction types with switches, codes and sets, initiator data, special
// initiation and the rate-parameter families), their registration,
// dimensions and the default assignments up to statement 160.  Each
// structure adds its gel-effect members and the statements after 160.
//
// What a user supplies: the structure's own component list (UseList) with
// the list option "SEGMENTS" (the segment names), the role counts and
// names, each monomer's segment, the special-initiation monomers (N_SI,
// MONSI) and a switch per reaction type.  A type whose switch is anything
// but "No" ("Hide" included) is in use: its type set holds its code and its
// rate parameters exist over its index sets, fixed, with K0_ and AE_ at 0.
// AV_ and TR_ only get fixed: TR_ keeps its type's default of 298.15 K,
// which does not matter while AE_ and AV_ are 0, so set TR_ whenever you
// set AE_ or AV_.  A type switched back to "No" loses its code and its rate
// parameters at the next build (the host forgets what only assignments
// gave).  AMON receives every monomer in turn, so it ends on the last one.
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "boundary/frame.h"
#include "framework/framework.h"
#include "models/polymers/frglobal/fr_reaction_types.h"
#include "models/polymers/frglobal/gel_correlation.h"
#include "models/polymers/global_roles.h"
#include "platform/base/ferrant.h"

namespace vandor::fr {

using polymer::RoleMembers;

// The rate-parameter arrays of reaction type T, in declaration order.
template <int T>
struct RateArrays {
  static constexpr const ReactionType& kType = kTypes[T];
  template <class E>
  using Array = std::conditional_t<kType.indexCount() == 2, ZQ_ARRAY_SS<E, E>, ZQ_ARRAY_SSS<E, E>>;

  Array<ZQ_POS_LARGE> K0;
  Array<ZQ_ENERGY_ACT> AE;
  Array<ZQ_VOL_ACT> AV;
  Array<ZQ_REFTEMP> TR;

  // f(array, kind) for each array, in order.
  template <class F>
  void each(F&& f) {
    f(K0, kK0);
    f(AE, kAE);
    f(AV, kAV);
    f(TR, kTR);
  }
};

// One member template per type, Of<T>, for the types in T..., in that
// order.  Bases are built in the order listed and destroyed in the reverse
// order, as members are.
template <template <int> class Of, int... T>
struct FamiliesOf : Of<T>... {
  template <class F>
  void eachType(F&& f) {
    (f(T, static_cast<Of<T>&>(*this)), ...);
  }
};
template <template <int> class Of, int First, int... I>
FamiliesOf<Of, (First + I)...> FamiliesFrom(std::integer_sequence<int, I...>);
template <template <int> class Of, int First>
using FamiliesFrom_t =
    decltype(FamiliesFrom<Of, First>(std::make_integer_sequence<int, kTypeCount - First>{}));
// Types 2 .. 13: the families declared after special initiation.
using LaterRates = FamiliesFrom_t<RateArrays, 2>;

// Members 1 to 116 and everything about them, for structure Derived.
template <class Derived>
class Structure : public ZQ_Frame<Derived, ZQ_GENERICSTRUCTURE> {
 public:
  // --- component roles (kRoles) ---
  RoleMembers ROLE[kRoleCount];

  // --- segments and reaction types ---
  ZQ_STRINGSET SEGMENTS;
  ZQ_ARRAY_S<ZQ_COMPONENTS, ZQ_COMPONENTS> SEGMON;  // over MONSET
  ZQ_STRINGPARAMETER AMON;
  ZQ_STRINGSET ALLREACTIONS;
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> RXNCODE;
  ZQ_ARRAY_S<ZQ_YESNOHIDE, ZQ_YESNOHIDE> REACTION;              // the switches
  ZQ_ARRAY_S<ZQ_STRINGPARAMETER, ZQ_STRINGPARAMETER> RXNARRAY;  // codes of types in use
  ZQ_STRINGSET RXNSET;
  ZQ_STRINGSET TYPESET[kTypeCount];  // in set-slot order: IDSET ... SCBSET

  // --- initiator data ---
  ZQ_ARRAY_S<ZQ_INTEGERPARAMETER, ZQ_INTEGERPARAMETER> NRAD;
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> EFF;

  RateArrays<0> ID;  // the initiator-decomposition family

  // --- special initiation ---
  RoleMembers MONSI;  // N_SI, MONSI, ZQ_MONSI_SET1, MONSISET
  RateArrays<1> SI;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> A_SI, B_SI, C_SI;
  ZQ_POS_LARGE HNU_SI;

  LaterRates LATER;  // the families CI ... SCB

  RoleMembers& RoleAt(int id) { return id == kMonSi ? MONSI : ROLE[id]; }
  ZQ_STRINGSET& TypeSet(int t) { return TYPESET[kTypes[t].setSlot]; }

  // The rate-parameter arrays of type T.
  template <int T>
  RateArrays<T>& Rates() {
    if constexpr (T == 0)
      return ID;
    else if constexpr (T == 1)
      return SI;
    else
      return LATER;
  }

  // f(type, its arrays) for every type, in family order.
  template <class F>
  void eachType(F&& f) {
    f(0, ID);
    f(1, SI);
    LATER.eachType(f);
  }

  // Dimensions `array` over the index sets of type t's rate-parameter
  // family; Family is that family's member template (its kType).
  template <class Family, class Array>
  void dimAsType(int t, Array& array) {
    const ReactionType& type = kTypes[t];
    if constexpr (Family::kType.indexCount() == 2)
      array.SetDim(*TypeSet(t), *RoleAt(type.after[0]).SET);
    else
      array.SetDim(*TypeSet(t), *RoleAt(type.after[0]).SET, *RoleAt(type.after[1]).SET);
  }
  // f(element) for every element of `array` over those sets.
  template <class Family, class Array, class F>
  void eachAsType(int t, Array& array, F&& f) {
    const ReactionType& type = kTypes[t];
    if constexpr (Family::kType.indexCount() == 2)
      polymer::EachStringElement(array, f, TypeSet(t), RoleAt(type.after[0]).SET);
    else
      polymer::EachStringElement(array, f, TypeSet(t), RoleAt(type.after[0]).SET,
                                 RoleAt(type.after[1]).SET);
  }

  template <class A>
  void internalSets(A& a) {
    for (int k = 0; k < kRoleCount; ++k) a.set(1 + k, ROLE[k].SET1, ZQ_IntSetValue(1, ROLE[k].N.v()));
    a.set(1 + kRoleCount, MONSI.SET1, ZQ_IntSetValue(1, MONSI.N.v()));
  }

 protected:
  template <class R>
  void commonMembers(R& r) {
    auto role = [&](RoleMembers& m, const Role& t) {
      r(m.N, t.count, t.countText);
      r(m.SET1, t.indexSet, nullptr);
      r(m.NAMES, t.names, t.namesText);
      r(m.SET, t.nameSet, nullptr);
    };
    auto family = [&](int t, auto& arrays) {
      arrays.each([&](auto& array, RateKind k) {
        r(array, (std::string(kKindPrefix[k]) + kTypes[t].code).c_str(), kTypes[t].text[k]);
      });
    };
    for (int k = 0; k < kRoleCount; ++k) role(ROLE[k], kRoles[k]);
    r(SEGMENTS, "SEGMENTS", nullptr);
    r(SEGMON, "SEGMON", "Monomer-Segment mapping");
    r(AMON, "AMON", nullptr);
    r(ALLREACTIONS, "ALLREACTIONS", nullptr);
    r(RXNCODE, "RXNCODE", nullptr);
    r(REACTION, "REACTION", nullptr);
    r(RXNARRAY, "RXNARRAY", nullptr);
    r(RXNSET, "RXNSET", nullptr);
    for (int slot = 0; slot < kTypeCount; ++slot)
      r(TYPESET[slot], (std::string(kTypes[kTypeInSlot[slot]].code) + "SET").c_str(), nullptr);
    r(NRAD, "NRAD", "Number of radicals formed by initiator");
    r(EFF, "EFF", "Efficiency factor for initiator decomposition");
    family(0, ID);
    role(MONSI, kMonSiRole);
    family(1, SI);
    r(A_SI, "A_SI", "SI cini exponent");
    r(B_SI, "B_SI", "SI mon exponent");
    r(C_SI, "C_SI", "SI hnu exponent");
    r(HNU_SI, "HNU_SI", "SI radiation");
    LATER.eachType(family);
  }

  void commonDims() {
    for (RoleMembers& role : ROLE) role.NAMES.SetDim(role.SET1);
    ZQ_STRINGSET& monomers = ROLE[kMon].SET;
    SEGMON.SetDim(*monomers);
    RXNCODE.SetDim(*ALLREACTIONS);
    REACTION.SetDim(*ALLREACTIONS);
    RXNARRAY.SetDim(*ALLREACTIONS);
    NRAD.SetDim(*ROLE[kIni].SET);
    EFF.SetDim(*ROLE[kIni].SET);
    auto family = [&](int t, auto& arrays) {
      using Family = std::remove_reference_t<decltype(arrays)>;
      arrays.each([&](auto& array, RateKind) { dimAsType<Family>(t, array); });
    };
    family(0, ID);
    MONSI.NAMES.SetDim(MONSI.SET1);
    family(1, SI);
    for (auto* exponent : {&A_SI, &B_SI, &C_SI}) exponent->SetDim(*MONSI.SET);
    LATER.eachType(family);
  }

  // Statements 9 to 160.
  template <class A>
  void commonAssignments(A& a) {
    ZQ_COMPONENTLIST& list = *this->ComponentList;
    for (int k = 0; k < kRoleCount; ++k)
      polymer::AssignRole(a, kFirstRoleSeq + 3 * k, ROLE[k], kRoles[k].defaultCount,
                          list.Components.v());

    // Segments; AMON ends on the last monomer.
    ZQ_STRINGSET& monomers = ROLE[kMon].SET;
    a(kSegmentsSeq, SEGMENTS, list.OPTIONS("SEGMENTS").v());
    for (ZQ_StringSetIter m(monomers); m.Next();) a(kSegmentsSeq + 1, SEGMON(m.v()).VALID(), SEGMENTS.v());
    for (ZQ_StringSetIter m(monomers); m.Next();) a(kSegmentsSeq + 2, AMON, m.v());

    // The catalogue: every keyword, then the codes in statement order.
    ZQ_SetValue keywords(static_cast<unsigned short>(KR_STRSET));
    for (const char* k : kKeywordsAscending) keywords.AddString(k);
    a(kCatalogueSeq, ALLREACTIONS, keywords);
    for (int seq = kCatalogueSeq + 1; seq <= kCatalogueSeq + kTypeCount; ++seq)
      for (const ReactionType& t : kTypes)
        if (t.codeSeq == seq) a(seq, RXNCODE(t.keyword), t.code);

    // Switches: every type off by default; the codes of the types in use.
    for (ZQ_StringSetIter r(ALLREACTIONS); r.Next();) a(kSwitchesSeq, REACTION(r.v()), "No");
    a(kSwitchesSeq + 1, RXNSET, ZQ_SetValue(static_cast<unsigned short>(KR_ARRAY)));
    for (ZQ_StringSetIter r(ALLREACTIONS); r.Next();)
      if (KRValue::CompareCI("No", REACTION(r.v()).v()) != 0)
        a(kSwitchesSeq + 2, RXNARRAY(r.v()), RXNCODE(r.v()).v());
    a(kSwitchesSeq + 3, RXNSET, polymer::TextsOver(ALLREACTIONS.v(), RXNARRAY));
    for (int slot = 0; slot < kTypeCount; ++slot) {
      ZQ_SetValue own(kTypes[kTypeInSlot[slot]].code);
      own *= RXNSET.v();
      a(kTypeSetSeq + slot, TYPESET[slot], own);
    }

    // Rate parameters: K0_ and AE_ take 0; every kind is fixed.
    auto family = [&](int t, auto& arrays) {
      using Family = std::remove_reference_t<decltype(arrays)>;
      int seq = kFamilySeq[t];
      arrays.each([&](auto& array, RateKind k) {
        if (k == kK0 || k == kAE) {
          eachAsType<Family>(t, array, [&](auto& e) { a(seq, e, 0); });
          ++seq;
        }
        eachAsType<Family>(t, array, [&](auto& e) { a(seq, e.SPEC(), ZQ_Fixed); });
        ++seq;
      });
    };

    // Initiator data: EFF's specification before its value.
    ZQ_STRINGSET& initiators = ROLE[kIni].SET;
    for (ZQ_StringSetIter i(initiators); i.Next();) a(kInitiatorSeq, NRAD(i.v()), 2);
    for (ZQ_StringSetIter i(initiators); i.Next();) a(kInitiatorSeq + 1, EFF(i.v()).SPEC(), ZQ_Fixed);
    for (ZQ_StringSetIter i(initiators); i.Next();) a(kInitiatorSeq + 2, EFF(i.v()), 1);
    family(0, ID);

    // Special initiation: its monomers are among the monomers.
    polymer::AssignRole(a, kMonSiSeq, MONSI, kMonSiRole.defaultCount, monomers.v());
    family(1, SI);
    for (ZQ_StringSetIter m(MONSI.SET); m.Next();) a(kSiExponentSeq, A_SI(m.v()), 0.0);
    for (ZQ_StringSetIter m(MONSI.SET); m.Next();) a(kSiExponentSeq + 1, B_SI(m.v()), 1.0);
    for (ZQ_StringSetIter m(MONSI.SET); m.Next();) a(kSiExponentSeq + 2, C_SI(m.v()), 0.0);
    a(kSiExponentSeq + 3, HNU_SI, 0);
    a(kSiExponentSeq + 4, HNU_SI.SPEC(), ZQ_Fixed);

    LATER.eachType(family);
  }

  // The gel-effect categories, members both structures hold under the same
  // names (in other places): GELEFFECT and GELARRAY over ALLGELSET, GELCORR
  // and GELPARAMS over GELSET.  The last five members of both, registered
  // and copied alike.
  template <class R>
  void gelCategoryMembers(R& r) {
    Derived& d = static_cast<Derived&>(*this);
    r(d.GELEFFECT, "GELEFFECT", "Diffusion limited reaction?");
    r(d.GELARRAY, "GELARRAY", nullptr);
    r(d.GELSET, "GELSET", nullptr);
    r(d.GELCORR, "GELCORR", "Correlation type for Gel effect");
    r(d.GELPARAMS, "GELPARAMS", "Gel effect parameter");
  }
  void copyGelCategories(const Derived& o) {
    Derived& d = static_cast<Derived&>(*this);
    d.GELEFFECT = o.GELEFFECT;
    d.GELARRAY = o.GELARRAY;
    d.GELSET = o.GELSET;
    d.GELCORR = o.GELCORR;
    d.GELPARAMS = o.GELPARAMS;
  }
  void gelCategoryDims() {
    Derived& d = static_cast<Derived&>(*this);
    d.GELEFFECT.SetDim(*d.ALLGELSET);
    d.GELARRAY.SetDim(*d.ALLGELSET);
    d.GELCORR.SetDim(*d.GELSET);
    d.GELPARAMS.SetDim(*d.GELSET, *d.GELPARAMSET);
  }
  // Six statements from `seq`: every category off; GELSET the categories
  // not switched "No"; their parameters 0 and fixed.  GELSET is not
  // emptied before it takes its categories (`seq` + 1 makes no
  // assignment): the host gives and takes array elements as a set changes,
  // so an empty GELSET in between would destroy every GELCORR and GELPARAMS
  // element, and with it what the user set there, at every build.
  template <class A>
  void gelCategoryAssignments(A& a, int seq) {
    Derived& d = static_cast<Derived&>(*this);
    for (ZQ_StringSetIter g(d.ALLGELSET); g.Next();) a(seq, d.GELEFFECT(g.v()), "No");
    seq += 2;
    for (ZQ_StringSetIter g(d.ALLGELSET); g.Next();)
      if (KRValue::CompareCI(d.GELEFFECT(g.v()).v(), "No") != 0) a(seq, d.GELARRAY(g.v()), g.v());
    a(++seq, d.GELSET, polymer::TextsOver(d.ALLGELSET.v(), d.GELARRAY));
    ++seq;
    polymer::EachStringElement(d.GELPARAMS, [&](auto& e) { a(seq, e, 0); }, d.GELSET, d.GELPARAMSET);
    ++seq;
    polymer::EachStringElement(d.GELPARAMS, [&](auto& e) { a(seq, e.SPEC(), ZQ_Fixed); }, d.GELSET,
                               d.GELPARAMSET);
  }

  // Member by member in declaration order; the derived structure copies
  // its own members, then the counters.
  void copyCommon(const Structure& o) {
    ZQ_GENERICSTRUCTURE::operator=(o);
    for (int k = 0; k < kRoleCount; ++k) ROLE[k] = o.ROLE[k];
    SEGMENTS = o.SEGMENTS;
    SEGMON = o.SEGMON;
    AMON = o.AMON;
    ALLREACTIONS = o.ALLREACTIONS;
    RXNCODE = o.RXNCODE;
    REACTION = o.REACTION;
    RXNARRAY = o.RXNARRAY;
    RXNSET = o.RXNSET;
    for (int t = 0; t < kTypeCount; ++t) TYPESET[t] = o.TYPESET[t];
    NRAD = o.NRAD;
    EFF = o.EFF;
    ID = o.ID;
    MONSI = o.MONSI;
    SI = o.SI;
    A_SI = o.A_SI;
    B_SI = o.B_SI;
    C_SI = o.C_SI;
    HNU_SI = o.HNU_SI;
    LATER = o.LATER;
  }
  void copyCounters(const Structure& o) {
    this->m_firstGroup = o.m_firstGroup;
    this->m_eqnCount = o.m_eqnCount;
    this->m_nzCount = o.m_nzCount;
  }
};

}  // namespace vandor::fr
