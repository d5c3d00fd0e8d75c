// Groups 32 to 46 of ZQ_ZIEGLERNATTA4: the rate of every component with a
// role, the vacant-site sums and shares and the mass rates of the polymer.
#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"
#include "models/polymers/ziegler_natta/zn_types.h"

// The rates of the components with a role, the site and mass sums, and the
// catalysts' shares of the vacant sites.
template <class M>
void ZQ_ZIEGLERNATTA4::componentRates(M& m, ZQ_ZNGLOBAL& zn) {
  using namespace vandor::dsl;
  using namespace vandor::zn;
  using namespace vandor::zn::types;
  auto& mws = *MWS;
  ZQ_STRINGSET &cat = zn.Role(kCatalyst).SET, &cocat = zn.Role(kCocatalyst).SET,
               &mon = zn.Role(kMonomer).SET, &h2 = zn.Role(kHydrogen).SET,
               &poi = zn.Role(kPoison).SET, &precat = zn.Role(kPrecatalyst).SET,
               &sol = zn.Role(kSolvent).SET, &ag = zn.Role(kAgent).SET,
               &don = zn.Role(kDonor).SET, &byp = zn.Role(kByproduct).SET;
  auto rate = [&](auto type) -> auto& { return RateOf(*this, type); };
  auto order = [&](auto type) -> auto& { return OrderOf(zn, type); };
  auto typeSet = [&](auto type) -> ZQ_STRINGSET& { return SetOf(zn, type); };

  // The reaction terms of component x, one sum each.
  auto activation = [&](auto type, const char* x) {  // site activation by x
    auto &k = rate(type), &ord = order(type);
    return sum(typeSet(type), SITES, cat, [&k, &ord, x, this](const char* r, int i, const char* c) {
      return (k(r, i, c, x) * CPS(c)) * pow(CONC(x), ord(r, i, c, x));
    });
  };
  auto liveChains = [&](auto type, const char* x) {  // reactions of x with live chains
    auto &k = rate(type), &ord = order(type);
    return sum(typeSet(type), SITES, mon, [&k, &ord, x, this](const char* r, int i, const char* j) {
      return (k(r, i, j, x) * MU0(j, i)) * pow(CONC(x), ord(r, i, j, x));
    });
  };
  auto deactivation = [&](auto type, const char* x) {  // active sites deactivated by x
    auto &k = rate(type), &ord = order(type);
    return sum(typeSet(type), SITES, [&k, &ord, x, this](const char* r, int i) {
      return (k(r, i, x) * CAS(i)) * pow(CONC(x), ord(r, i, x));
    });
  };
  auto vacant = [&](auto type, const char* x) {  // reactions of x with vacant sites
    auto &k = rate(type), &ord = order(type);
    return sum(typeSet(type), SITES, [&k, &ord, x, this](const char* r, int i) {
      return (k(r, i, x) * SUMCVS(i)) * pow(CONC(x), ord(r, i, x));
    });
  };
  auto reverse = [&](auto type, const char* x) {  // inhibited sites releasing x
    auto &k = rate(type), &ord = order(type);
    return sum(typeSet(type), SITES, [&k, &ord, x, this](const char* r, int i) {
      return k(r, i, x) * pow(SUMCIS(i), ord(r, i, x));
    });
  };
  auto& kCcp = rate(CCP{});
  auto& kAcc = rate(ACC{});
  auto& ordAcc = order(ACC{});
  // Co-catalyst poisoning, its body shared by the three sums over it.
  auto poisoning = [&kCcp, this](const char* r, const char* k, const char* p) {
    return (kCcp(r, k, p) * CONC(p)) * CONC(k);
  };
  auto massOf = [&](ZQ_STRINGSET& role) {
    return sum(role, [&mws, this](const char* x) { return RATES(x) * mws(x); });
  };

  m.block(32, [&] {
    for (const char* q : each(precat))
      m.eq(60, RATES(q) + sum(typeSet(ACC{}), cat, [&](const char* r, const char* c) {
                 return kAcc(r, q, c) * pow(CONC(q), ordAcc(r, q, c));
               }));
  });
  m.block(33, [&] {
    for (const char* c : each(cat))
      m.eq(61, RATES(c) == sum(typeSet(ACC{}), precat, [&](const char* r, const char* q) {
                 return kAcc(r, q, c) * pow(CONC(q), ordAcc(r, q, c));
               }));
  });
  m.block(34, [&] {
    for (const char* h : each(h2))
      m.eq(62, 100.0 * RATES(h) ==
                   100.0 * (reverse(SRH{}, h) - ((activation(SAH{}, h) + liveChains(CTH{}, h)) +
                                                 (deactivation(SDH{}, h) + vacant(SIH{}, h)))));
  });
  m.block(35, [&] {
    for (const char* k : each(cocat))
      m.eq(63, (activation(SAC{}, k) + liveChains(CTC{}, k)) +
                   (RATES(k) + (deactivation(SDC{}, k) +
                                sum(typeSet(CCP{}), poi, [&](const char* r, const char* p) {
                                  return poisoning(r, k, p);
                                }))));
  });
  m.block(36, [&] {
    for (const char* e : each(don))
      m.eq(64, RATES(e) + ((activation(SAE{}, e) + liveChains(CTE{}, e)) + deactivation(SDE{}, e)));
  });
  m.block(37, [&] {
    for (const char* a : each(ag)) m.eq(65, 100.0 * RATES(a) + 100.0 * liveChains(CTA{}, a));
  });
  m.block(38, [&] {
    for (const char* s : each(sol)) m.eq(66, 100.0 * RATES(s) + 100.0 * liveChains(CTS{}, s));
  });
  m.block(39, [&] {
    // Every byproduct takes the whole poisoning rate.
    for (const char* b : each(byp))
      m.eq(67, 100.0 * RATES(b) == 100.0 * sum(typeSet(CCP{}), cocat, poi, poisoning));
  });
  m.block(40, [&] {
    for (const char* p : each(poi))
      m.eq(68, 100000.0 * RATES(p) ==
                   100000.0 * ((reverse(SRP{}, p) - (deactivation(SDP{}, p) + vacant(SIP{}, p))) -
                               sum(typeSet(CCP{}), cocat, [&](const char* r, const char* k) {
                                 return poisoning(r, k, p);
                               })));
  });
  m.block(41, [&] {
    // Transfer and propagation run over every live-chain monomer n, j
    // itself included.
    auto chains = [&](auto type, const char* j) {
      auto &k = rate(type), &ord = order(type);
      return sum(typeSet(type), SITES, mon, [&k, &ord, j, this](const char* r, int i, const char* n) {
        return (k(r, i, n, j) * MU0(n, i)) * pow(CONC(j), ord(r, i, n, j));
      });
    };
    for (const char* j : each(mon))
      m.eq(69, (activation(SAM{}, j) + chains(CTM{}, j)) +
                   (RATES(j) + ((chains(CP{}, j) + deactivation(SDM{}, j)) + vacant(CI{}, j))));
  });
  m.block(42, [&] {
    for (int i : each(SITES))
      m.eq(70, 100000.0 * SUMCVS(i) == 100000.0 * sum(cat, [&](const char* c) { return term(CVS(c, i)); }));
  });
  // A set intersected with itself is that set, in its own order: the sums
  // of RPOLY and CORR run over the role sets as they are.
  m.block(43, [&] {
    m.eq(71, RPOLY == sum(mon, [&](const char* j) { return mws(j) * RATES(j); }));
  });
  // The byproducts' mass rates enter with the sign of every other role's,
  // so that the polymer, which closes the balance with RPOLY + CORR, makes
  // the component mass rates sum to zero (with a minus sign the poisoning
  // reaction would make 2 P MW(byproduct) of polymer).
  m.block(44, [&] {
    m.eq(72, CORR == ((((massOf(h2) + massOf(ag)) + ((massOf(sol) + massOf(poi)) + massOf(cocat))) +
                       massOf(byp)) +
                      massOf(don)));
  });
  m.block(45, [&] {
    for (const char* y : each(POLYMER)) m.eq(73, RATES(y) * mws(y) + (RPOLY + CORR));
  });
  m.block(46, [&] {
    if (SeveralCatalysts()) {
      for (const char* c : each(cat))
        for (int i : each(SITES))
          m.eq(74, 100000.0 * CVS(c, i) == 100000.0 * (SUMCVS(i) * FRACCVS(c, i)));
    } else {
      for (const char* c : each(cat))
        for (int i : each(SITES)) m.eq(75, -1.0 + FRACCVS(c, i));
    }
  });
}

VR_ZN_INSTANTIATE(componentRates)
