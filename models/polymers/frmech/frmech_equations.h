// The mechanism's equations, in group order: groups 4 to 17 here, 1 to 3
// and 18 to 23 in shared_groups.h, 24 to 34 in frmech_moments.h.  Included only by
// frmech.cpp.
#pragma once
#include "models/polymers/frmech/frmech.h"
#include "models/polymers/frmech/shared_groups.h"
#include "models/polymers/frmech/rate_law.h"

// Writes the mechanism's equations for whichever mode M walks them, so set-up and the later
// operations share one body. Set-up choices come first, then the opening groups, the rate
// constants with the consumption rates built on them, and last the balances and moments. Branches
// depend on the structure's sets, switches and kept decisions, not on current values, so the
// equations stay in place between set-ups.
template <class M>
void ZQ_FRMECH::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  ZQ_FRGLOBAL& fr = *FR;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  auto typeSet = [&](int t) -> ZQ_STRINGSET& { return fr.TypeSet(t); };
  auto hidden = [&](int t) { return is(fr.REACTION(kTypes[t].keyword), "Hide"); };
  auto empty = [](ZQ_STRINGSET& s) { return s.v().SetSize() == 0; };
  auto& rates = *RATES;

  // Both choices must precede the bodies below: momentsBody reads the sets through keptSets(),
  // which does not form them.
  const bool siRate = specialInitiationRate(m);
  const WorkingSets& sets = workingSets(m);
  openingBody(m);
  // 4: special initiation, co-initiator by co-initiator.
  m.block(4, [&] {
    ZQ_STRINGSET& SISET = typeSet(kSI);
    auto& ksi = KOf<kSI>();
    for (const char* c : each(CINISET)) {
      // Without codes there are no constants to write, but the co-initiator's rate still needs its
      // equation.
      if (empty(SISET)) {
        m.eq(11, single(rates(c)));
        continue;
      }
      // A hidden type keeps its codes, and group 17 sums over them without testing for "Hide", so
      // its constants are still written. The loops nest differently here and below, which fixes
      // the order of the equations.
      if (hidden(kSI)) {
        for (const char* s : each(SISET))
          for (const char* mm : each(MONSISET)) rateConstant<kSI>(m, 6, 8, Unity{}, 3600, s, mm, c);
        m.eq(7, single(rates(c)));
        continue;
      }
      for (const char* mm : each(MONSISET))
        for (const char* s : each(SISET)) rateConstant<kSI>(m, 6, 8, Unity{}, 3600, s, mm, c);
      // With RMIN at 1e-5 and every A_SI zero, 1e-5 < 0 fails and equation 10 sets the rate to
      // zero.
      if (siRate)
        m.eq(9, 10000.0 * rates(c) ==
                    -10000.0 * sum(SISET, MONSISET, [&](const char* s, const char* mm) {
                      return SpecialInitiation(ksi(s, mm, c), CONC(c), CONC(mm), EPS, fr.A_SI(mm),
                                               fr.B_SI(mm), fr.C_SI(mm), fr.HNU_SI);
                    }));
      else
        m.eq(10, single(rates(c)));
    }
  });
  // A species consumed by chain transfer or inhibition, species by species:
  // its rate constants, then its rate 1e8·RATES(s) = −1e8·Σ(K·CONC(s))·MU0;
  // RATES(s) = 0 where the type is hidden or off.
  auto consumed = [&]<int T>(ZQ_STRINGSET& species, int zeroEq, int hiddenRateEq, int lawEq,
                             int rateEq, int offRateEq) {
    auto& k = KOf<T>();
    ZQ_STRINGSET& codes = typeSet(T);
    for (const char* s : each(species)) {
      if (empty(codes)) {
        m.eq(offRateEq, single(rates(s)));
        continue;
      }
      if (hidden(T)) {
        for (const char* r : each(codes))
          for (const char* mm : each(MONSET)) rateConstant<T>(m, zeroEq, lawEq, 0.001, 3.6, r, mm, s);
        m.eq(hiddenRateEq, single(rates(s)));
        continue;
      }
      for (const char* mm : each(MONSET))
        for (const char* r : each(codes)) rateConstant<T>(m, zeroEq, lawEq, 0.001, 3.6, r, mm, s);
      // The factor 1e8 only scales: K = 1000, CONC = 0.01 and MU0 = 1e-9 give a rate of -1e-8,
      // written as -1.
      m.eq(rateEq, 1e8 * rates(s) == -1e8 * sum(codes, MONSET, [&](const char* r, const char* mm) {
                                       return (k(r, mm, s) * CONC(s)) * MU0(mm);
                                     }));
    }
  };

  // The two factors must keep the ratio 3600, seconds per hour: 0.0036/1e-6 here, 3.6e-9/1e-12 for
  // termination.
  m.block(5, [&] { rateConstants<kCI>(m, 12, 13, 1e-6, 0.0036); });
  m.block(6, [&] { rateConstants<kCP>(m, 14, 15, 1e-6, 0.0036); });
  m.block(7, [&] { rateConstants<kCTM>(m, 16, 17, 0.001, 3.6); });
  // T appears in no parameter, so it cannot be deduced and is named through operator().
  m.block(8, [&] { consumed.template operator()<kCTA>(AGSET, 18, 19, 20, 21, 22); });
  m.block(9, [&] { consumed.template operator()<kCX>(INHSET, 23, 24, 25, 26, 27); });
  m.block(10, [&] { rateConstants<kTC>(m, 28, 29, 1e-12, 3.6e-9); });
  m.block(11, [&] { rateConstants<kTD>(m, 30, 31, 1e-12, 3.6e-9); });
  m.block(12, [&] { rateConstants<kIDC>(m, 32, 33, Unity{}, 3600); });
  m.block(13, [&] { rateConstants<kCTP>(m, 34, 35, 0.001, 3.6); });
  m.block(14, [&] { consumed.template operator()<kCTS>(SOLSET, 36, 37, 38, 39, 40); });
  m.block(15, [&] { rateConstants<kBS>(m, 41, 42, 1e-6, 0.0036); });
  m.block(16, [&] { rateConstants<kSCB>(m, 43, 44, 1e-6, 0.0036); });
  // 17: monomer consumption.
  m.block(17, [&] {
    ZQ_STRINGSET& SISET = typeSet(kSI);
    auto& ksi = KOf<kSI>();
    auto& kci = KOf<kCI>();
    auto& kcp = KOf<kCP>();
    auto& kctm = KOf<kCTM>();
    for (const char* mm : each(MONSET)) {
      auto si = sum(
          SISET, CINISET,
          [&](const char*, const char*) { return StrSetRef{&setOfMonomer(sets.onlySI, mm)}; },
          [&](const char* s, const char* c, const char* n) {
            return SpecialInitiation(ksi(s, n, c), CONC(c), CONC(n), EPS, fr.A_SI(n), fr.B_SI(n),
                                     fr.C_SI(n), fr.HNU_SI);
          });
      auto ci = sum(typeSet(kCI), [&](const char* r) { return (kci(r, mm) * CONR) * CONC(mm); });
      // The middle index is the chain's end and the last the monomer added; swapping them would
      // count what chains ending in mm consume.
      auto cp = sum(typeSet(kCP), MONSET,
                    [&](const char* r, const char* n) { return (kcp(r, n, mm) * CONC(mm)) * MU0(n); });
      auto ctm = sum(typeSet(kCTM), MONSET, [&](const char* r, const char* n) {
        return (kctm(r, n, mm) * CONC(mm)) * MU0(n);
      });
      // A residual equal to zero: terms of 1, 2, 3 and 4 give RATES(mm) = -10.
      m.eq(45, (si + ci) + (rates(mm) + (cp + ctm)));
    }
  });
  // momentsBody is instantiated in separate units, so a new mode needs an instantiation there.
  balancesBody(m);
  momentsBody(m);
}
