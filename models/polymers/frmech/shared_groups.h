// What the free-radical mechanisms FRMECH and FRMECH2 write alike: the
// rate-constant laws, groups 1 to 3 (the concentrations, the components
// in no reaction and initiator decomposition) and groups 18 to 23 (the
// polymer's mass balance, the chain-starting radicals, the frequency of
// chain stopping and the polymer's moments from its attributes).
// Statement numbers are FRMECH's; FRMECH2 walks groups 18 to 23 with its
// own (renumbered.h).  The mechanism supplies rateGel<T>(x...), the
// gel-effect factor of the law of type T at x, and initiationGel(r, i),
// that of a decomposition term; where it has EPSMON, that is added to
// every monomer concentration of the chain-initiation term.
// Included only by the mechanisms' equation units.
#pragma once
#include "models/common/polymer_selection.h"
#include "models/polymers/frmech/mechanism_members.h"
#include "models/polymers/frmech/rate_law.h"

namespace vandor::fr {

// The frame's hooks.
template <class Mech, class Global, class GelFactors>
template <class R>
void MechanismMembers<Mech, Global, GelFactors>::members(R& r) {
  RegisterMechanism(self(), r);
}

template <class Mech, class Global, class GelFactors>
template <class Sink>
void MechanismMembers<Mech, Global, GelFactors>::globalDefaults(Sink& a) {
  MechanismGlobalDefaults(self(), a);
}

template <class Mech, class Global, class GelFactors>
template <class Sink>
void MechanismMembers<Mech, Global, GelFactors>::assignments(Sink& a) {
  MechanismAssignments(self(), a);
}


// a·K = b·(…·G) for the rate constant K of type T at x, G its gel-effect
// factor; K = 0 while the type is hidden.
template <class Mech, class Global, class GelFactors>
template <int T, class M, class Left, class Right, class... Idx>
void MechanismMembers<Mech, Global, GelFactors>::rateConstant(M& m, int zeroEq, int lawEq, Left a, Right b,
                                                              Idx... x) {
  using namespace vandor::dsl;
  auto& fr = *FR;
  auto& k = KOf<T>()(x...);
  const LawState law{*P, RGAS, *TK};
  if (is(fr.REACTION(kTypes[T].keyword), "Hide"))
    m.eq(zeroEq, single(k));
  else
    m.eq(lawEq, RateLaw(a, b, k, fr.template Rates<T>(), self().template rateGel<T>(x...), law, x...));
}

template <class Mech, class Global, class GelFactors>
template <int T, class M, class Left, class Right>
void MechanismMembers<Mech, Global, GelFactors>::rateConstants(M& m, int zeroEq, int lawEq, Left a,
                                                               Right b) {
  using namespace vandor::dsl;
  auto& fr = *FR;
  constexpr const ReactionType& type = kTypes[T];
  for (const char* r : each(fr.TypeSet(T)))
    for (const char* x : each(fr.RoleAt(type.after[0]).SET)) {
      if constexpr (type.indexCount() == 2)
        rateConstant<T>(m, zeroEq, lawEq, a, b, r, x);
      else
        for (const char* y : each(fr.RoleAt(type.after[1]).SET))
          rateConstant<T>(m, zeroEq, lawEq, a, b, r, x, y);
    }
}

template <class Mech, class Global, class GelFactors>
template <class M>
void MechanismMembers<Mech, Global, GelFactors>::openingBody(M& m) {
  using namespace vandor::dsl;
  // The rates of the zeroth moment and of the segment flows are written
  // whatever else is carried: a selection without them is refused.
  if (m.kind == vandor::eq::Kind::SetUp) {
    if (const char* missing = vandor::tee::MissingMoment(false, POLYATTSEL, ATTS, SEGATTS, ATTS, SEGATTS))
      return m.fail(-1, vandor::tee::UnselectedAttribute(m.model.PathName(), missing));
  }
  auto& fr = *FR;
  const WorkingSets& sets = keptSets();
  auto& rates = *RATES;
  // 1: concentrations.
  m.block(1, [&] {
    for (const char* c : each(self().ComponentList)) m.eq(1, CONC(c) == (*X)(c) * *RHOL);
  });
  // 2: components in no reaction.
  m.block(2, [&] {
    for (const char* c : SetView<const char*, GetStr>{&sets.idle}) m.eq(2, single(rates(c)));
  });
  // 3: initiator decomposition, plain and catalysed.
  m.block(3, [&] {
    ZQ_STRINGSET& IDSET = fr.TypeSet(kID);
    auto& kid = KOf<kID>();
    auto& kidc = KOf<kIDC>();
    for (const char* i : each(fr.ROLE[kIni].SET)) {
      m.eq(3, 10000.0 * rates(i) ==
                  -10000.0 * (sum(IDSET, [&](const char* r) { return kid(r, i) * CONC(i); }) +
                              sum(fr.TypeSet(kIDC), fr.ROLE[kCat].SET, [&](const char* r, const char* c) {
                                return (kidc(r, i, c) * CONC(i)) * CONC(c);
                              })));
      for (const char* r : each(IDSET)) rateConstant<kID>(m, 4, 5, Unity{}, 3600, r, i);
    }
  });
}

template <class Mech, class Global, class GelFactors>
template <class M>
void MechanismMembers<Mech, Global, GelFactors>::balancesBody(M& m) {
  using namespace vandor::dsl;
  auto& fr = *FR;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  auto typeSet = [&](int t) -> ZQ_STRINGSET& { return fr.TypeSet(t); };
  auto& rates = *RATES;
  auto& mws = *MWS;

  // 18 to 20: the polymer's mass balance.
  m.block(18, [&] {
    auto& rseg = *RSEG;
    m.eq(46, RPOLY == sum(MONSET, [&](const char* mm) {
                        return mws(mm) * rseg(fr.SEGMON(mm).v(), "SFLOW");
                      }) * POLSCALES("SFLOW"));
  });
  m.block(19, [&] {
    auto mass = [&](ZQ_STRINGSET& s) { return sum(s, [&](const char* k) { return rates(k) * mws(k); }); };
    m.eq(47, CORR == (mass(INISET) + mass(CINISET)) + ((mass(AGSET) + mass(SOLSET)) + mass(INHSET)));
  });
  m.block(20, [&] {
    for (const char* p : each(POLYMER)) m.eq(48, rates(p) * mws(p) + (CORR - RPOLY));
  });
  // 21: chain-starting radicals, formed by decomposition, transfer to
  // agent and solvent and scission, consumed by chain initiation.
  m.block(21, [&] {
    auto& kci = KOf<kCI>();
    auto& kid = KOf<kID>();
    auto& kbs = KOf<kBS>();
    auto monomer = [&](const char* mm) -> decltype(auto) {
      if constexpr (kHasMonomerOffset<Mech>)
        return CONC(mm) + self().EPSMON;
      else
        return CONC(mm);
    };
    auto transfer = [&]<int T>(ZQ_STRINGSET& species) {
      auto& k = KOf<T>();
      return sum(typeSet(T), MONSET, species, [&](const char* r, const char* mm, const char* s) {
        return (k(r, mm, s) * CONC(s)) * MU0(mm);
      });
    };
    m.eq(49, 1e5 * (CONR * sum(typeSet(kCI), MONSET,
                               [&](const char* r, const char* mm) { return kci(r, mm) * monomer(mm); })) ==
                 1e5 * ((sum(typeSet(kID), INISET,
                             [&](const char* r, const char* i) {
                               return (fr.NRAD(i) * fr.EFF(i)) * ((self().initiationGel(r, i) * kid(r, i)) * CONC(i));
                             }) +
                         transfer.template operator()<kCTA>(AGSET)) +
                        (transfer.template operator()<kCTS>(SOLSET) +
                         sum(typeSet(kBS), MONSET, [&](const char* r, const char* mm) { return kbs(r, mm) * MU0(mm); }))));
  });
  // 22: the frequency at which a chain ending in m stops growing other
  // than by termination.
  m.block(22, [&] {
    auto& kbs = KOf<kBS>();
    for (const char* mm : each(MONSET)) {
      auto with = [&]<int T>(ZQ_STRINGSET& species, auto& by) {
        auto& k = KOf<T>();
        return sum(typeSet(T), species, [&](const char* r, const char* s) { return k(r, mm, s) * by(s); });
      };
      m.eq(50, 0.001 * ALPHA(mm) ==
                   0.001 * ((with.template operator()<kCTM>(MONSET, CONC) + with.template operator()<kCTA>(AGSET, CONC)) +
                            ((with.template operator()<kCX>(INHSET, CONC) +
                              sum(typeSet(kBS), [&](const char* r) { return term(kbs(r, mm)); })) +
                             (with.template operator()<kCTS>(SOLSET, CONC) + with.template operator()<kCTP>(MONSET, LAM1)))));
    }
  });
  // 23: the polymer's moments from its attributes, while chain transfer to
  // polymer is on.
  m.block(23, [&] {
    if (typeSet(kCTP).v().SetSize() == 0) return;
    auto& polseg = *POLSEG;
    auto& polscalar = *POLSCALAR;
    for (const char* mm : each(MONSET))
      for (const char* p : each(POLYMER))
        m.eq(51, LAM1(mm) == (POLSCALES("SFLOW") * polseg(fr.SEGMON(mm).v(), "SFLOW")) * (CONC(p) * mws(p)));
    auto moment = [&](int eq, const char* attribute, double a, auto& lam) {
      if (!vandor::NameInSet(attribute, ATTS.v())) return;
      for (const char* p : each(POLYMER))
        m.eq(eq, a * lam == a * ((POLSCALES(attribute) * polscalar(attribute)) * (CONC(p) * mws(p))));
    };
    moment(52, "SMOM", 0.001, LAM2);
    moment(53, "TMOM", 1e-6, LAM3);
    const bool several = vandor::SizeOfSet(MONSET.v()) > 1;
    for (const char* mm : each(MONSET)) {
      if (several)
        m.eq(54, SFRAC(mm) == LAM1(mm) / (sum(MONSET, [&](const char* n) { return term(LAM1(n)); }) + EPS));
      else
        m.eq(55, -1.0 + SFRAC(mm));
    }
  });
}

}  // namespace vandor::fr
