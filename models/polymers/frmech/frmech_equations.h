// The mechanism's equations, in group order.  Included only by frmech.cpp.
#pragma once
#include "models/polymers/frmech/frmech.h"
#include "models/polymers/frmech/rate_law.h"

template <class M>
void ZQ_FRMECH::equationsBody(M& m) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  ZQ_FRGLOBAL& fr = *FR;
  ZQ_COMPONENTLISTNAME& list = ComponentList;
  ZQ_STRINGSET& INISET = fr.ROLE[kIni].SET;
  ZQ_STRINGSET& CINISET = fr.ROLE[kCini].SET;
  ZQ_STRINGSET& MONSET = fr.ROLE[kMon].SET;
  ZQ_STRINGSET& AGSET = fr.ROLE[kAg].SET;
  ZQ_STRINGSET& INHSET = fr.ROLE[kInh].SET;
  ZQ_STRINGSET& SOLSET = fr.ROLE[kSol].SET;
  ZQ_STRINGSET& CATSET = fr.ROLE[kCat].SET;
  ZQ_STRINGSET& MONSISET = fr.MONSI.SET;
  auto typeSet = [&](int t) -> ZQ_STRINGSET& { return fr.TypeSet(t); };
  auto hidden = [&](int t) { return is(fr.REACTION(kTypes[t].keyword), "Hide"); };
  auto empty = [](ZQ_STRINGSET& s) { return s.v().SetSize() == 0; };
  auto& rates = *RATES;
  auto& mws = *MWS;
  auto& gf = *GF;
  const LawState law{*P, RGAS, *TK};

  // The special-initiation rate test reads values, not the structure: it
  // is taken at set-up and kept, so that a changed A_SI or RMIN cannot move
  // entries off the places the set-up registered.
  const bool siRate = vandor::eq::SetUpChoice<M>(m_siRate, m_siDecided, [&] {
    double total = 0.0;
    for (const char* s : each(MONSISET)) total += fr.A_SI(s).v();
    return RMIN.v() < total;  // a sum that is not a number is not above RMIN
  });
  // 1: concentrations.
  m.block(1, [&] {
    for (const char* c : each(list)) m.eq(1, CONC(c) == (*X)(c) * *RHOL);
  });
  // 2: components in no reaction.
  m.block(2, [&] {
    ZQ_SetValue idle = Difference((*list).Components.v(), INISET);
    for (ZQ_STRINGSET* s : {&CINISET, &MONSET, &AGSET, &INHSET, &SOLSET, &POLYMER})
      idle = Difference(idle, *s);
    for (const char* c : each(strs(idle))) m.eq(2, single(rates(c)));
  });
  // 3: initiator decomposition, plain and catalysed.
  m.block(3, [&] {
    ZQ_STRINGSET& IDSET = typeSet(kID);
    ZQ_STRINGSET& IDCSET = typeSet(kIDC);
    auto& kid = KOf<kID>();
    auto& kidc = KOf<kIDC>();
    for (const char* i : each(INISET)) {
      m.eq(3, 10000.0 * rates(i) ==
                  -10000.0 * (sum(IDSET, [&](const char* r) { return kid(r, i) * CONC(i); }) +
                              sum(IDCSET, CATSET, [&](const char* r, const char* c) {
                                return (kidc(r, i, c) * CONC(i)) * CONC(c);
                              })));
      if (empty(IDSET)) continue;
      const bool hide = hidden(kID);
      for (const char* r : each(IDSET)) {
        if (hide)
          m.eq(4, single(kid(r, i)));
        else
          m.eq(5, RateLaw(Unity{}, 3600, kid(r, i), fr.Rates<kID>(), gf("INITIATION"), law, r, i));
      }
    }
  });
  // 4: special initiation, co-initiator by co-initiator.
  m.block(4, [&] {
    ZQ_STRINGSET& SISET = typeSet(kSI);
    auto& ksi = KOf<kSI>();
    for (const char* c : each(CINISET)) {
      if (empty(SISET)) {
        m.eq(11, single(rates(c)));
        continue;
      }
      if (hidden(kSI)) {
        for (const char* s : each(SISET))
          for (const char* mm : each(MONSISET)) m.eq(6, single(ksi(s, mm, c)));
        m.eq(7, single(rates(c)));
        continue;
      }
      for (const char* mm : each(MONSISET))
        for (const char* s : each(SISET))
          m.eq(8, RateLaw(Unity{}, 3600, ksi(s, mm, c), fr.Rates<kSI>(), gf("INITIATION"), law, s,
                          mm, c));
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
  // 5 to 7: chain initiation, propagation, transfer to monomer.
  m.block(5, [&] {
    auto& k = KOf<kCI>();
    for (const char* r : each(typeSet(kCI))) {
      const bool hide = hidden(kCI);
      for (const char* mm : each(MONSET)) {
        if (hide)
          m.eq(12, single(k(r, mm)));
        else
          m.eq(13, RateLaw(1e-6, 0.0036, k(r, mm), fr.Rates<kCI>(), NoGel{}, law, r, mm));
      }
    }
  });
  auto monomerPairs = [&]<int T>(int zeroEq, int lawEq, double a, double b, const char* gel) {
    auto& k = KOf<T>();
    for (const char* r : each(typeSet(T))) {
      const bool hide = hidden(T);
      for (const char* m1 : each(MONSET))
        for (const char* m2 : each(MONSET)) {
          if (hide)
            m.eq(zeroEq, single(k(r, m1, m2)));
          else
            m.eq(lawEq, RateLaw(a, b, k(r, m1, m2), fr.template Rates<T>(), gf(gel), law, r, m1, m2));
        }
    }
  };
  m.block(6, [&] { monomerPairs.template operator()<kCP>(14, 15, 1e-6, 0.0036, "PROPAGATION"); });
  m.block(7, [&] { monomerPairs.template operator()<kCTM>(16, 17, 0.001, 3.6, "CHAT-MON"); });
  for (int g = 8; g <= 16; ++g) m.block(g, [] {});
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
          [&](const char*, const char*) { return strs(Intersect(ZQ_SetValue(mm), MONSISET)); },
          [&](const char* s, const char* c, const char* n) {
            return SpecialInitiation(ksi(s, n, c), CONC(c), CONC(n), EPS, fr.A_SI(n), fr.B_SI(n),
                                     fr.C_SI(n), fr.HNU_SI);
          });
      auto ci = sum(typeSet(kCI), [&](const char* r) { return (kci(r, mm) * CONR) * CONC(mm); });
      auto cp = sum(typeSet(kCP), MONSET,
                    [&](const char* r, const char* n) { return (kcp(r, n, mm) * CONC(mm)) * MU0(n); });
      auto ctm = sum(typeSet(kCTM), MONSET, [&](const char* r, const char* n) {
        return (kctm(r, n, mm) * CONC(mm)) * MU0(n);
      });
      m.eq(45, (si + ci) + (rates(mm) + (cp + ctm)));
    }
  });
  // 18 to 20: the polymer's mass balance.
  m.block(18, [&] {
    auto& rseg = *RSEG;
    m.eq(46, RPOLY == sum(MONSET, [&](const char* mm) {
                        return mws(mm) * rseg(fr.SEGMON(mm).v(), "SFLOW");
                      }) * POLSCALES("SFLOW"));
  });
  m.block(19, [&] {
    auto mass = [&](ZQ_STRINGSET& s) {
      return sum(s, [&](const char* k) { return rates(k) * mws(k); });
    };
    m.eq(47, CORR == (mass(INISET) + mass(CINISET)) + ((mass(AGSET) + mass(SOLSET)) + mass(INHSET)));
  });
  m.block(20, [&] {
    for (const char* p : each(POLYMER)) m.eq(48, rates(p) * mws(p) + (CORR - RPOLY));
  });
  for (int g = 21; g <= 34; ++g) m.block(g, [] {});
}
