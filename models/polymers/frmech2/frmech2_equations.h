// The numbered-gel mechanism's equations, groups 1 to 17 in group order;
// groups 18 to 34 are FRMECH's (frmech/shared_groups.h and
// frmech_moments.h), under this model's numbers.  Included only by frmech2.cpp.
#pragma once
#include "boundary/setup_choice.h"
#include "models/polymers/frmech/shared_groups.h"
#include "models/polymers/frmech/rate_law.h"
#include "models/polymers/frmech2/frmech2.h"
#include "models/polymers/frmech2/renumbered.h"

template <class M>
void ZQ_FRMECH2::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  using vandor::eq::SetUpChoice;
  ZQ_FRGLOBAL2& fr = *FR;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  auto typeSet = [&](int t) -> ZQ_STRINGSET& { return fr.TypeSet(t); };
  auto hidden = [&](int t) { return is(fr.REACTION(kTypes[t].keyword), "Hide"); };
  auto empty = [](ZQ_STRINGSET& s) { return s.v().SetSize() == 0; };
  auto& rates = *RATES;

  // Set-up decisions, kept until the next set-up: the correlation number
  // of every gel-effect term, the special-initiation rate test, and the
  // sets the loops form from others.
  if (m.kind == vandor::eq::Kind::SetUp) keepNumbers();
  const bool siRate = specialInitiationRate(m);
  workingSets(m);
  Kept& k = kept();
  const ZQ_SetValue& siMonomers =
      SetUpChoice(m, k.siMonomers, k.siMonomersDecided, [&] { return Intersect(MONSET, MONSISET); });

  // The consumption rate of species s by type T:
  // 10000·RATES(s) = −10000·Σ(K(r,m,s)·CONC(s))·MU0(m).
  auto consumption = [&]<int T>(int eq, const char* s) {
    auto& k = KOf<T>();
    m.eq(eq, 10000.0 * rates(s) == -10000.0 * sum(typeSet(T), MONSET, [&](const char* r, const char* mm) {
                                     return (k(r, mm, s) * CONC(s)) * MU0(mm);
                                   }));
  };

  // A species consumed by chain transfer of type T, species by species: its
  // rate, then its rate constants.
  auto transferred = [&]<int T>(ZQ_STRINGSET& species, int rateEq, int zeroEq, int lawEq) {
    for (const char* s : each(species)) {
      consumption.template operator()<T>(rateEq, s);
      for (const char* r : each(typeSet(T)))
        for (const char* mm : each(MONSET)) rateConstant<T>(m, zeroEq, lawEq, 0.001, 3.6, r, mm, s);
    }
  };

  openingBody(m);
  // 4: special initiation, co-initiator by co-initiator: its rate, then
  // its rate constants.
  m.block(4, [&] {
    ZQ_STRINGSET& SISET = typeSet(kSI);
    auto& ksi = KOf<kSI>();
    for (const char* c : each(CINISET)) {
      if (siRate)
        m.eq(6, 10000.0 * rates(c) ==
                    -10000.0 * sum(SISET, MONSISET, [&](const char* s, const char* mm) {
                      return SpecialInitiation(ksi(s, mm, c), CONC(c), CONC(mm), EPS, fr.A_SI(mm),
                                               fr.B_SI(mm), fr.C_SI(mm), fr.HNU_SI);
                    }));
      else
        m.eq(7, single(rates(c)));
      for (const char* s : each(SISET))
        for (const char* mm : each(MONSISET)) rateConstant<kSI>(m, 8, 9, Unity{}, 3600, s, mm, c);
    }
  });
  m.block(5, [&] { rateConstants<kCI>(m, 10, 11, 1e-6, 0.0036); });
  m.block(6, [&] { rateConstants<kCP>(m, 12, 13, 1e-6, 0.0036); });
  m.block(7, [&] { rateConstants<kCTM>(m, 14, 15, 0.001, 3.6); });
  // 8: agent by agent, its rate, then its rate constants.
  m.block(8, [&] { transferred.template operator()<kCTA>(AGSET, 16, 17, 18); });
  // 9: inhibitor by inhibitor, its rate constants (the monomer outermost
  // in the law's loops), then its rate.
  m.block(9, [&] {
    ZQ_STRINGSET& CXSET = typeSet(kCX);
    for (const char* h : each(INHSET)) {
      if (empty(CXSET)) {
        m.eq(23, single(rates(h)));
        continue;
      }
      if (hidden(kCX)) {
        for (const char* r : each(CXSET))
          for (const char* mm : each(MONSET)) rateConstant<kCX>(m, 19, 21, 0.001, 3.6, r, mm, h);
        m.eq(20, single(rates(h)));
        continue;
      }
      for (const char* mm : each(MONSET))
        for (const char* r : each(CXSET)) rateConstant<kCX>(m, 19, 21, 0.001, 3.6, r, mm, h);
      consumption.template operator()<kCX>(22, h);
    }
  });
  m.block(10, [&] { rateConstants<kTC>(m, 24, 25, 1e-12, 3.6e-9); });
  m.block(11, [&] { rateConstants<kTD>(m, 26, 27, 1e-12, 3.6e-9); });
  m.block(12, [&] { rateConstants<kIDC>(m, 28, 29, Unity{}, 3600); });
  m.block(13, [&] { rateConstants<kCTP>(m, 30, 31, 0.001, 3.6); });
  // 14: solvent by solvent, its rate, then its rate constants.
  m.block(14, [&] { transferred.template operator()<kCTS>(SOLSET, 32, 33, 34); });
  m.block(15, [&] { rateConstants<kBS>(m, 35, 36, 1e-6, 0.0036); });
  m.block(16, [&] { rateConstants<kSCB>(m, 37, 38, 1e-6, 0.0036); });
  // 17: monomer consumption.
  m.block(17, [&] {
    ZQ_STRINGSET& SISET = typeSet(kSI);
    auto& ksi = KOf<kSI>();
    auto& kci = KOf<kCI>();
    auto& kcp = KOf<kCP>();
    auto& kctm = KOf<kCTM>();
    for (const char* mm : each(MONSET)) {
      // {m} within MONSISET: m itself, or nothing.
      const bool special = vandor::NameInSet(mm, siMonomers);
      auto si = sum(
          SISET, CINISET,
          [&, special](const char*, const char*) { return range(1, special ? 1 : 0); },
          [&](const char* s, const char* c, int) {
            return SpecialInitiation(ksi(s, mm, c), CONC(c), CONC(mm), EPS, fr.A_SI(mm), fr.B_SI(mm),
                                     fr.C_SI(mm), fr.HNU_SI);
          });
      auto ci = sum(typeSet(kCI), [&](const char* r) { return (kci(r, mm) * CONR) * CONC(mm); });
      auto cp = sum(typeSet(kCP), MONSET,
                    [&](const char* r, const char* n) { return (kcp(r, n, mm) * CONC(mm)) * MU0(n); });
      auto ctm = sum(typeSet(kCTM), MONSET, [&](const char* r, const char* n) {
        return (kctm(r, n, mm) * CONC(mm)) * MU0(n);
      });
      m.eq(39, (si + ci) + (rates(mm) + (cp + ctm)));
    }
  });
  Renumbered<M> shared{m, kMomentShift};
  balancesBody(shared);
  momentsBody(shared);
}
