// Groups 51 and 52 of ZQ_ZIEGLERNATTA4, in three parts that share their
// sums: for site i, part 1 gives the chain-stopping frequencies, the
// live-chain moments tied to the holder's site-segment attributes, their
// rates, the end-group fractions and the rates of LSSMOM and SZMOM; part 2
// the rates of SSMOM, STMOM, SATFLOW, TAU and SLCB; part 3 (group 52, i
// unused) the terminal double bonds per chain and the rates of the
// terminal-double-bond segment.  Part 1 is instantiated in
// zn_live_chains.cpp, parts 2 and 3 in zn_site_moments.cpp.
#pragma once
#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"
#include "models/polymers/ziegler_natta/zn_types.h"

// Builds the balance equations of the growing chains as expressions handed to m.eq, with P
// choosing at compile time which group is emitted. The lambdas at the top are shared building
// blocks, each returning a sum over a reaction type's set, and the three branches combine them
// into moment balances. The parts are coupled through unknowns rather than through calls: ALPHA,
// FEG, MU0 and MU1 are defined in part 1 and used again in part 2, while FTDBS is defined in part
// 3 and multiplies the double-bond terms of the other two. All parts must therefore be in the same
// equation system for it to close.
template <int P, class M>
void ZQ_ZIEGLERNATTA4::liveChainsPart(M& m, ZQ_ZNGLOBAL& zn, int i) {
  using namespace vandor::dsl;
  using namespace vandor::zn;
  using namespace vandor::zn::types;
  auto& mws = *MWS;
  // Attribute values in polsite and polseg are in scaled units, so a value is multiplied by its
  // POLSCALES entry before it meets a concentration. The rates in rsite and rseg are scaled too,
  // which is why each rate equation divides its right side by the same entry.
  auto& polsite = *POLSITE;
  auto& polseg = *POLSITESEG;
  auto& rsite = *RSITE;
  auto& rseg = *RSITESEG;
  ZQ_STRINGSET &cocat = zn.Role(kCocatalyst).SET, &mon = zn.Role(kMonomer).SET,
               &h2 = zn.Role(kHydrogen).SET, &poi = zn.Role(kPoison).SET,
               &sol = zn.Role(kSolvent).SET, &ag = zn.Role(kAgent).SET,
               &don = zn.Role(kDonor).SET;
  ZQ_STRINGSET& tdbseg = zn.TDBSEG;
  auto &kCi = RateOf(*this, CI{}), &ordCi = OrderOf(zn, CI{});
  auto &kCp = RateOf(*this, CP{}), &ordCp = OrderOf(zn, CP{});
  auto &kCtm = RateOf(*this, CTM{}), &ordCtm = OrderOf(zn, CTM{});
  auto &kTdb = RateOf(*this, TDB{}), &ordTdb = OrderOf(zn, TDB{});
  auto &kAta = RateOf(*this, ATA{}), &ordAta = OrderOf(zn, ATA{});
  // Spontaneous transfer and spontaneous deactivation have no partner, so their terms use the
  // constant alone, with no concentration and no order.
  auto& kSct = RateOf(*this, SCT{});
  auto& kSsd = RateOf(*this, SSD{});
  auto& kSdm = RateOf(*this, SDM{});
  auto& ordSdm = OrderOf(zn, SDM{});
  ZQ_STRINGSET &ciSet = SetOf(zn, CI{}), &cpSet = SetOf(zn, CP{}), &ctmSet = SetOf(zn, CTM{}),
               &tdbSet = SetOf(zn, TDB{});
  // The segment that monomer j forms: a subscript, no term.
  auto seg = [&zn](const char* j) { return zn.SEGMON(j).v(); };

  // --- the sums that recur, for site i ---
  // First-order constant of a reaction with a partner: SUM{r, x}(K(r, at..., x) * CONC(x) ^ ORD).
  auto frequency = [&](auto type, ZQ_STRINGSET& role, auto... at) {
    // The pack holds the indices between the reaction code and the partner. Site deactivation
    // passes only i, giving K(r, i, x); chain transfer passes i and j, giving K(r, i, j, x), where
    // j is the monomer at the chain end. No MU0 enters here: the result is a frequency per live
    // chain.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), role, [&k, &ord, at..., this](const char* r, const char* x) {
      return k(r, at..., x) * pow(CONC(x), ord(r, at..., x));
    });
  };
  // Initiation with monomer j, or with every monomer.
  auto initiation = [&](int i, const char* j) {
    return sum(ciSet, [&kCi, &ordCi, i, j, this](const char* r) {
      return (kCi(r, i, j) * SUMCVS(i)) * pow(CONC(j), ordCi(r, i, j));
    });
  };
  auto initiations = [&](int i) {
    return sum(ciSet, mon, [&kCi, &ordCi, i, this](const char* r, const char* j) {
      return (kCi(r, i, j) * SUMCVS(i)) * pow(CONC(j), ordCi(r, i, j));
    });
  };
  // Live chains ending in n that take monomer j, by transfer or propagation.
  auto into = [&](auto& k, auto& ord, ZQ_STRINGSET& set, int i, const char* j) {
    // The third index is the monomer at the chain end and the fourth the one being added, so k(r,
    // i, A, B) is an A-ended chain taking B. The order belongs to the added monomer's
    // concentration. Swapping the two indices still compiles, as both are monomer names, but
    // changes the cross rates.
    return sum(set, mon, [&k, &ord, i, j, this](const char* r, const char* n) {
      return (k(r, i, n, j) * MU0(n, i)) * pow(CONC(j), ord(r, i, n, j));
    });
  };
  auto intoAll = [&](auto& k, auto& ord, ZQ_STRINGSET& set, int i) {
    return sum(set, mon, mon, [&k, &ord, i, this](const char* r, const char* j, const char* n) {
      return (k(r, i, n, j) * MU0(n, i)) * pow(CONC(j), ord(r, i, n, j));
    });
  };
  // Terminal-double-bond propagation weighted by MU0 or by FEG.
  auto tdbBy = [&](auto& weight, int i) {
    // This sum carries neither the double-bond concentration nor its order; callers multiply by
    // FTDBS and a polymer moment instead. Weighting by MU0 suits terms that count live chains;
    // weighting by FEG suits terms whose other factor already holds the amount of live chains or
    // segments.
    return sum(tdbSet, mon, tdbseg, [&kTdb, &weight, i](const char* r, const char* n, const char* g) {
      return kTdb(r, i, n, g) * weight(n, i);
    });
  };
  // Propagation onto the terminal double bonds of segment(s) at site i.
  auto branching = [&](auto segments, int i) {
    return sum(tdbSet, mon, segments, POLYMER,
               [&kTdb, &ordTdb, &polseg, &mws, i, this](const char* r, const char* n, const char* g,
                                                        const char* y) {
                 // The base of the power is the concentration of double-bond segments: the scaled
                 // attribute times its scale times the polymer's mass concentration. The order
                 // applies to that whole product, so no factor can be moved outside the power
                 // unless the order is 1.
                 return (kTdb(r, i, n, g) * MU0(n, i)) *
                        pow((polseg(g, i, "SSFLOW") * POLSCALES("SSFLOW")) * (CONC(y) * mws(y)),
                            ordTdb(r, i, n, g));
               });
  };
  // Transfer of the live chains of every end monomer n to a partner.
  auto transfers = [&](auto type, ZQ_STRINGSET& role, int i) {
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), mon, role, [&k, &ord, i, this](const char* r, const char* n, const char* x) {
      return (k(r, i, n, x) * MU0(n, i)) * pow(CONC(x), ord(r, i, n, x));
    });
  };
  // Deactivation by a partner of the live chains of every end monomer n.
  auto deactivations = [&](auto type, ZQ_STRINGSET& role, int i) {
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    // Deactivation constants have no end-monomer index, so the same K(r, i, x) applies to every n
    // and only MU0 varies.
    return sum(SetOf(zn, type), role, mon, [&k, &ord, i, this](const char* r, const char* x, const char* n) {
      return (k(r, i, x) * MU0(n, i)) * pow(CONC(x), ord(r, i, x));
    });
  };
  // Transfer that leaves a terminal double bond.
  auto generation = [&](auto type, ZQ_STRINGSET& role, int i) {
    // Usable only with types whose hasTdbf is true in kTypes, since the fraction array is read
    // here. The fraction splits off the part of the transfer rate that leaves a double bond: with
    // a fraction of 0.3 and a transfer rate of 10, the term is 3.
    auto &f = FractionOf(zn, type), &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), mon, role, [&f, &k, &ord, i, this](const char* r, const char* n, const char* x) {
      return (f(r, i, n, x) * k(r, i, n, x)) * (MU0(n, i) * pow(CONC(x), ord(r, i, n, x)));
    });
  };
  auto massConc = [&](const char* y) { return CONC(y) * mws(y); };
  // The whole polymer's attribute a, over every site (and every segment of a set).
  auto overSites = [&](const char* a) {
    return sum(SITES, [&polsite, a](int j) -> auto& { return polsite(j, a); });
  };
  auto segmentsOverSites = [&](auto& segments, const char* a) {
    return sum(segments, SITES, [&polseg, a](const char* g, int j) -> auto& { return polseg(g, j, a); });
  };

  // Initiation and transfer to monomer both leave a new live chain of one segment. Since 1 to any
  // power is 1, the same sum enters the balances of the zeroth, second and third moments without a
  // weight.
  auto started = [&] { return initiations(i) + intoAll(kCtm, ordCtm, ctmSet, i); };

  if constexpr (P == 1) {
    for (const char* j : each(mon)) {
      // ALPHA(j, i) adds up whatever ends the growth of a chain with end monomer j: deactivation,
      // which does not depend on j, and transfer, which does. TAU in part 2 writes out the same
      // thirteen reaction types multiplied by MU0, so a new stopping reaction has to be added in
      // both places.
      m.eq(86, 0.001 * ALPHA(j, i) ==
                   0.001 * ((frequency(SDC{}, cocat, i) + frequency(SDE{}, don, i)) +
                            ((frequency(SDH{}, h2, i) + frequency(SDP{}, poi, i)) +
                             ((frequency(SDM{}, mon, i) + sum(SetOf(zn, SSD{}), [&kSsd, i](const char* r) -> auto& {
                                 return kSsd(r, i);
                               })) +
                              ((frequency(CTH{}, h2, i, j) + frequency(CTC{}, cocat, i, j)) +
                               ((frequency(CTS{}, sol, i, j) + frequency(CTA{}, ag, i, j)) +
                                ((frequency(CTE{}, don, i, j) + frequency(CTM{}, mon, i, j)) +
                                 sum(SetOf(zn, SCT{}), [&kSct, i, j](const char* r) -> auto& {
                                   return kSct(r, i, j);
                                 }))))))));
      const char* g = seg(j);
      auto inflow = [&] {
        return (initiation(i, j) + into(kCtm, ordCtm, ctmSet, i, j)) + into(kCp, ordCp, cpSet, i, j);
      };
      // The attribute is per mass of polymer, so multiplying by CONC(y) * mws(y) gives the amount
      // per volume. With an attribute of 0.5, a scale of 0.001 and 200 mass units per volume, MU0
      // is 0.1. MU0 has no polymer index, so a second member of POLYMER would put a second
      // equation on the same unknown.
      for (const char* y : each(POLYMER))
        m.eq(87, MU0(j, i) / POLSCALES("LSEFLOW") == (polseg(g, i, "LSEFLOW") * CONC(y)) * mws(y));
      // Chains ending in j that add any monomer n, j included. The case n = j is also in inflow,
      // so adding j to a j-ended chain cancels and only changes of end group remain. Leaving it
      // out on one side alone would break the balance.
      auto outflow = sum(cpSet, mon, [&kCp, &ordCp, i, j, this](const char* r, const char* n) {
        return (kCp(r, i, j, n) * MU0(j, i)) * pow(CONC(n), ordCp(r, i, j, n));
      });
      m.eq(88, 0.001 * rseg(g, i, "LSEFLOW") ==
                   (0.001 / POLSCALES("LSEFLOW")) * ((inflow() - outflow) - (ALPHA(j, i) * MU0(j, i))));
      for (const char* y : each(POLYMER))
        m.eq(89, MU1(j, i) / POLSCALES("LSSFLOW") == (polseg(g, i, "LSSFLOW") * CONC(y)) * mws(y));
      for (const char* y : each(POLYMER)) {
        // MU1(j, i) counts the j segments of live chains whatever their end monomer, so it is lost
        // at the stopping frequency averaged over the end groups. With ALPHA of 2 and 4 and FEG of
        // 0.75 and 0.25, the average is 2.5.
        auto stopped = sum(mon, [i, j, this](const char* n) { return (ALPHA(n, i) * FEG(n, i)) * MU1(j, i); });
        auto polymerSegment = sum(SITES, [&polseg, g](int q) -> auto& { return polseg(g, q, "SSFLOW"); });
        m.eq(90, 0.001 * rseg(g, i, "LSSFLOW") ==
                     (0.001 / POLSCALES("LSSFLOW")) *
                         ((inflow() - stopped) + ((tdbBy(MU0, i) * FTDBS) *
                                                  ((polymerSegment * POLSCALES("SSFLOW")) * massConc(y)))));
      }
      // Only inflow appears because this attribute covers the site's whole polymer: stopping a
      // chain turns live segments into dead ones without removing them.
      m.eq(91, 0.001 * rseg(g, i, "SSFLOW") == (0.001 / POLSCALES("SSFLOW")) * inflow());
    }
    // The 1e-12 keeps the quotient defined when the site has no live chains, in which case every
    // fraction is 0. With MU0 of 3e-6 and 1e-6 the fractions are 0.75 and 0.25 to within rounding;
    // they sum to 1 only while the total is far above 1e-12.
    for (const char* j : each(mon))
      m.eq(92, FEG(j, i) == MU0(j, i) / (1e-12 + sum(mon, [&](const char* n) { return term(MU0(n, i)); })));
    if (m_site.secondMoment) {
      for (const char* y : each(POLYMER)) {
        // Adding one segment to a chain of m segments raises its square by 2m + 1, for example 121
        // - 100 = 21 at m = 10. MU0 supplies the 1 and MU1 the m. This sum covers only segments of
        // the same monomer j as the one added; w2 supplies the others.
        auto w1 = sum(cpSet, mon, mon, [&kCp, &ordCp, i, this](const char* r, const char* j, const char* n) {
          return (kCp(r, i, n, j) * pow(CONC(j), ordCp(r, i, n, j))) * (MU0(n, i) + 2 * (MU1(j, i) * FEG(n, i)));
        });
        // The cross terms between different monomers. Each ordered pair (j, q) writes both halves,
        // so over all pairs every product is counted twice, which is the factor 2 that w1 writes
        // out. With one monomer the set without j is empty and w2 has no terms.
        auto w2 = sum(
            cpSet, mon, mon, [&mon](const char*, const char* j, const char*) { return without(mon, j); },
            [&kCp, &ordCp, i, this](const char* r, const char* j, const char* n, const char* q) {
              return ((kCp(r, i, n, j) * pow(CONC(j), ordCp(r, i, n, j))) * (MU1(q, i) * FEG(n, i))) +
                     ((kCp(r, i, n, q) * pow(CONC(q), ordCp(r, i, n, q))) * (MU1(j, i) * FEG(n, i)));
            });
        // A live chain of a segments that takes in a dead chain of b raises its square by b * b +
        // 2ab: for a = 10 and b = 4, 196 - 100 = 96 = 16 + 80. The SMOM term stands for b * b, the
        // product of live and ssflow for ab. Here j is the end monomer of the live chain, not a
        // monomer being added.
        auto w3 = sum(tdbSet, mon, tdbseg, POLYMER,
                      [&kTdb, &mon, &polsite, &polseg, &mws, &seg, i, this](const char* r, const char* j,
                                                                        const char* g, const char* z) {
                        auto smom = sum(SITES, [&polsite](int q) -> auto& { return polsite(q, "SMOM"); });
                        auto live = sum(mon, [i, this](const char* n) { return term(MU1(n, i)); });
                        auto ssflow = sum(mon, SITES, [&polseg, &seg](const char* n, int q) -> auto& {
                          return polseg(seg(n), q, "SSFLOW");
                        });
                        return (kTdb(r, i, j, g) * FTDBS) *
                               ((CONC(z) * mws(z)) *
                                (((MU0(j, i) * smom) * POLSCALES("SMOM")) +
                                 2 * ((live * FEG(j, i)) * (ssflow * POLSCALES("SSFLOW")))));
                      });
        auto stopping = sum(mon, [i, this](const char* j) { return ALPHA(j, i) * FEG(j, i); });
        m.eq(93, 0.001 * rsite(i, "LSSMOM") ==
                     (0.001 / POLSCALES("LSSMOM")) *
                         (((started() + (w1 + w2)) -
                           ((stopping * polsite(i, "LSSMOM")) * ((POLSCALES("LSSMOM") * CONC(y)) * mws(y)))) +
                          w3));
      }
    }
    for (const char* y : each(POLYMER))
      m.eq(94, 0.001 * rsite(i, "SZMOM") ==
                   (0.001 / POLSCALES("SZMOM")) *
                       (started() + ((tdbBy(MU0, i) * FTDBS) * ((overSites("SZMOM") * POLSCALES("SZMOM")) * massConc(y)))));

  } else if constexpr (P == 2) {
    auto propagation = [&] { return intoAll(kCp, ordCp, cpSet, i); };
    // Propagation weighted by the site's first moment, c times.
    auto firstMoment = [&](int c) {
      // The sum over q gives all live segments of the site, and FEG(n, i) assigns a share of them
      // to the chains ending in n. The factor c is the binomial coefficient of m: 2 in the second
      // moment, 3 in the third.
      return sum(cpSet, mon, mon, mon, [&kCp, &ordCp, c, i, this](const char* r, const char* j, const char* n, const char* q) {
        return c * ((kCp(r, i, n, j) * MU1(q, i)) * (FEG(n, i) * pow(CONC(j), ordCp(r, i, n, j))));
      });
    };
    auto liveSegments = [&] {
      return sum(SEGMENTS, [&polseg, i](const char* v) -> auto& { return polseg(v, i, "LSSFLOW"); });
    };
    // For the whole polymer the dead chain's own square was already counted, so joining chains of
    // 10 and 4 segments adds only 196 - 100 - 16 = 80 = 2 * 10 * 4. The mass concentration appears
    // twice because both factors are attributes per mass of polymer.
    for (const char* y : each(POLYMER))
      m.eq(95, 0.001 * rsite(i, "SSMOM") ==
                   (0.001 / POLSCALES("SSMOM")) *
                       (started() +
                        ((propagation() + firstMoment(2)) +
                         2 * ((tdbBy(FEG, i) * FTDBS) *
                              ((liveSegments() * segmentsOverSites(SEGMENTS, "SSFLOW")) *
                               ((POLSCALES("LSSFLOW") * POLSCALES("SZMOM")) * (massConc(y) * massConc(y))))))));
    if (m_site.thirdMoment) {
      for (const char* y : each(POLYMER)) {
        // The cube grows by 3m * m + 3m + 1 per added segment: 1331 - 1000 = 331 = 300 + 30 + 1 at
        // m = 10. This sum gives the first and last terms and firstMoment(3) the middle one. It
        // reads LSSMOM, whose rate part 1 writes only under m_site.secondMoment.
        auto secondMoment = sum(cpSet, mon, mon, POLYMER,
                                [&kCp, &ordCp, &polsite, &mws, i, this](const char* r, const char* j, const char* n,
                                                                       const char* z) {
                                  return (kCp(r, i, n, j) * pow(CONC(j), ordCp(r, i, n, j))) *
                                         (MU0(n, i) + 3 * ((polsite(i, "LSSMOM") * POLSCALES("LSSMOM")) *
                                                           ((CONC(z) * mws(z)) * FEG(n, i))));
                                });
        m.eq(96, 0.001 * rsite(i, "STMOM") ==
                     (0.001 / POLSCALES("STMOM")) *
                         (started() +
                          ((secondMoment + firstMoment(3)) +
                           3 * ((tdbBy(FEG, i) * FTDBS) *
                                (((liveSegments() * overSites("SSMOM")) *
                                  ((POLSCALES("LSSFLOW") * POLSCALES("SSMOM")) * (massConc(y) * massConc(y)))) +
                                 ((polsite(i, "LSSMOM") * POLSCALES("LSSMOM")) *
                                  (massConc(y) * ((segmentsOverSites(SEGMENTS, "SSFLOW") * POLSCALES("SSFLOW")) *
                                                  massConc(y)))))))));
      }
    }
    if (m_site.atactic)
      m.eq(97, 0.001 * rsite(i, "SATFLOW") ==
                   (0.001 / POLSCALES("SATFLOW")) *
                       sum(SetOf(zn, ATA{}), mon, mon, [&kAta, &ordAta, i, this](const char* r, const char* n, const char* j) {
                         return (kAta(r, i, n, j) * MU0(n, i)) * pow(CONC(j), ordAta(r, i, n, j));
                       }));
    if (m_site.distribution) {
      auto spontaneous = sum(SetOf(zn, SCT{}), mon, [&kSct, i, this](const char* r, const char* n) {
        return kSct(r, i, n) * MU0(n, i);
      });
      auto spontaneousEnd = sum(SetOf(zn, SSD{}), mon, [&kSsd, i, this](const char* r, const char* n) {
        return kSsd(r, i) * MU0(n, i);
      });
      auto monomerEnd = sum(SetOf(zn, SDM{}), mon, mon, [&kSdm, &ordSdm, i, this](const char* r, const char* j, const char* n) {
        return (kSdm(r, i, j) * MU0(n, i)) * pow(CONC(j), ordSdm(r, i, j));
      });
      // TAU is the total stopping rate over the propagation rate: 2 over 2000 gives 0.001. The
      // 1e-10 keeps the quotient finite without propagation, and the 10000 on both sides weights
      // the residual without changing the solution.
      m.eq(98, 10000.0 * TAU(i) ==
                   (10000.0 / (1e-10 + propagation())) *
                       ((transfers(CTH{}, h2, i) + transfers(CTC{}, cocat, i)) +
                        ((transfers(CTS{}, sol, i) + transfers(CTA{}, ag, i)) +
                         ((transfers(CTE{}, don, i) + spontaneous) +
                          ((intoAll(kCtm, ordCtm, ctmSet, i) + deactivations(SDC{}, cocat, i)) +
                           ((deactivations(SDE{}, don, i) + deactivations(SDH{}, h2, i)) +
                            ((deactivations(SDP{}, poi, i) + spontaneousEnd) + monomerEnd)))))));
    }
    // SLCB needs a rate equation whenever branching is tracked. Without terminal double bonds
    // there is nothing to form branches from, so its rate is set to zero instead of being left
    // undetermined.
    if (m_site.branching) {
      if (m_site.terminalDoubleBonds)
        m.eq(99, 0.001 * rsite(i, "SLCB") == (0.001 / POLSCALES("SLCB")) * branching(setOf(tdbseg), i));
      else
        m.eq(100, single(rsite(i, "SLCB")));
    }
  } else {
    // The polymer's mass concentration would appear above and below, so it is left out. No small
    // constant guards this quotient, so the summed SZMOM must be nonzero, including at the
    // starting point of a solution.
    m.eq(101, FTDBS == (segmentsOverSites(tdbseg, "SSFLOW") * POLSCALES("SSFLOW")) /
                           (overSites("SZMOM") * POLSCALES("SZMOM")));
    // The listed attributes of the double-bond segments get a zero rate. SSFLOW gets its rate from
    // equation 103, so listing it in m_tdbSegmentAtts would give it two equations.
    for (const char* g : each(tdbseg))
      for (int i : each(SITES))
        for (const char* x : SetView<const char*, GetStr>{&m_tdbSegmentAtts}) m.eq(102, single(rseg(g, i, x)));
    auto& kSctSet = SetOf(zn, SCT{});
    auto& fSct = FractionOf(zn, SCT{});
    auto& fCtm = FractionOf(zn, CTM{});
    for (int i : each(SITES))
      for (const char* g : each(tdbseg)) {
        auto spontaneous = sum(kSctSet, mon, [&fSct, &kSct, i, this](const char* r, const char* n) {
          return (fSct(r, i, n) * kSct(r, i, n)) * MU0(n, i);
        });
        auto monomer = sum(ctmSet, mon, mon, [&fCtm, &kCtm, &ordCtm, i, this](const char* r, const char* n, const char* j) {
          return (fCtm(r, i, n, j) * kCtm(r, i, n, j)) * (MU0(n, i) * pow(CONC(j), ordCtm(r, i, n, j)));
        });
        // Double bonds made by transfer minus those used up by propagation onto them. The
        // branching sum is the same one that sets the rate of SLCB, so each bond consumed matches
        // one branch formed. The right side does not depend on g.
        m.eq(103, 0.001 * rseg(g, i, "SSFLOW") ==
                      (0.001 / POLSCALES("SSFLOW")) *
                          (((generation(CTH{}, h2, i) + generation(CTC{}, cocat, i)) +
                            ((generation(CTS{}, sol, i) + generation(CTA{}, ag, i)) +
                             ((generation(CTE{}, don, i) + spontaneous) + monomer))) -
                           branching(setOf(tdbseg), i)));
      }
  }
}
