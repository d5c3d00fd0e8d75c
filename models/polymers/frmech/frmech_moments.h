// The free-radical mechanism, groups 24 to 34: the zeroth, first and second
// moments of the growing chains (from the segment attributes where the
// holder carries them, algebraically otherwise), the polymer attribute
// rates, the mass rates and the distribution parameters TAU and BETA.
// Included only by frmech_moments_walks.cpp: compiled in a unit apart from
// the first 23 groups, as one unit takes too long.
//
// The numbered-gel mechanism (FRMECH2) writes the same groups: a unit that
// defines VR_FR_MECHANISM before including this header gets the body for
// that class.  The class supplies initiationGel(r, i), the gel-effect
// factor of a decomposition term; its statement numbers come from the mode
// it walks with.
#include "boundary/dsl.h"
#include "models/polymers/frmech/frmech.h"
#include "models/polymers/frmech/rate_law.h"

#include <tuple>

#ifndef VR_FR_MECHANISM
#define VR_FR_MECHANISM ZQ_FRMECH
#endif

// Groups 24 to 26: the zeroth, first and second moments of the growing
// chains.
template <class M, class Forms>
void VR_FR_MECHANISM::chainMomentBlocks(M& m, const Forms& forms) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  const auto& [without, walk, special, Ic, Is, Tm, Rp, pairs, started, startedSpecially, into, rate, carried] = forms;
  using vandor::NameInSet;
  auto& fr = *FR;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  ZQ_STRINGSET& IDSET = fr.TypeSet(kID);
  ZQ_STRINGSET& SISET = fr.TypeSet(kSI);
  ZQ_STRINGSET& CISET = fr.TypeSet(kCI);
  ZQ_STRINGSET& CPSET = fr.TypeSet(kCP);
  ZQ_STRINGSET& CTMSET = fr.TypeSet(kCTM);
  ZQ_STRINGSET& TCSET = fr.TypeSet(kTC);
  ZQ_STRINGSET& TDSET = fr.TypeSet(kTD);
  ZQ_STRINGSET& CXSET = fr.TypeSet(kCX);
  ZQ_STRINGSET& CTPSET = fr.TypeSet(kCTP);
  ZQ_STRINGSET& SCBSET = fr.TypeSet(kSCB);
  auto& kid = KOf<kID>();
  auto& kci = KOf<kCI>();
  auto& kcp = KOf<kCP>();
  auto& kctm = KOf<kCTM>();
  auto& ktc = KOf<kTC>();
  auto& ktd = KOf<kTD>();
  auto& kcx = KOf<kCX>();
  auto& kctp = KOf<kCTP>();
  auto& kscb = KOf<kSCB>();
  auto& polseg = *POLSEG;
  auto& polscalar = *POLSCALAR;
  auto& rseg = *RSEG;
  auto& rscalar = *RSCALAR;
  const WorkingSets& sets = keptSets();
  const StrSetRef monomers{&sets.monomers};

  // 24: the zeroth moments by active segment and their shares.
  m.block(24, [&] {
    if (NameInSet("LEFLOW", SEGATTS.v())) {
      for (const char* mm : each(MONSET)) {
        const char* seg = fr.SEGMON(mm).v();
        carried(56, MU0(mm), "LEFLOW", polseg(seg, "LEFLOW"));
        auto t5 = sum(CPSET, MONSET,
                      [&](const char* r, const char* j) { return (kcp(r, mm, j) * CONC(j)) * MU0(mm); });
        auto ends = [&](ZQ_STRINGSET& codes, auto& k) {
          return sum(codes, MONSET,
                     [&](const char* r, const char* j) { return (k(r, mm, j) * MU0(mm)) * MU0(j); });
        };
        auto t8 = sum(CTPSET, MONSET,
                      [&](const char* r, const char* j) { return (kctp(r, j, mm) * MU0(j)) * LAM1(mm); });
        auto t9 = sum(SCBSET, MONSET, [&](const char* r, const char* j) { return kscb(r, j, mm) * MU0(j); });
        auto t10 =
            sum(SCBSET, MONSET, [&](const char* r, const char* j) { return kscb(r, mm, j) * MU0(mm); });
        rate(57, rseg(seg, "LEFLOW"), "LEFLOW",
             ((((((((started(mm) + startedSpecially(mm)) + (into(CTMSET, kctm, mm) + into(CPSET, kcp, mm))) -
                   t5) -
                  ALPHA(mm) * MU0(mm)) -
                 ends(TCSET, ktc)) -
                ends(TDSET, ktd)) +
               t8) +
              t9) -
                 t10);
      }
      for (const char* mm : each(MONSET))
        m.eq(58, FEG(mm) * sum(MONSET, [&](const char* j) { return term(MU0(j)); }) == MU0(mm));
      return;
    }
    // The terminal model's shares, with AMON's own left to their sum.
    for (const char* mm : each(MONSET)) {
      const int k = monomerAt(mm);
      if (k < 0 || k >= static_cast<int>(sets.notAmon.size()) || !sets.notAmon[k]) continue;
      for (const char* c : each(CPSET))
        m.eq(59, 1e-6 * (((kcp(c, mm, mm) * F(mm) -
                           sum(MONSET, [&](const char* j) { return kcp(c, mm, j) * F(j); })) *
                          FEG(mm)) +
                         sum(without(mm), [&](const char* j) { return (kcp(c, j, mm) * F(mm)) * FEG(j); })));
    }
    m.eq(60, -1.0 + sum(MONSET, [&](const char* j) { return term(FEG(j)); }));
    for (const char* mm : walk(sets.listedMonomers))
      m.eq(61, F(mm) == (CONC(mm) + EPS) / (sum(MONSET, [&](const char* j) { return term(CONC(j)); }) + EPS));
    // The radicals at quasi-steady state: the positive root of
    // (RC + RD)·μ0² + RX·μ0 − (RI + RS) = 0.
    auto RX = [&] {
      return sum(CXSET, MONSET, INHSET, [&](const char* x, const char* j, const char* h) {
        return (kcx(x, j, h) * FEG(j)) * CONC(h);
      });
    };
    auto RC = [&] { return pairs(TCSET, ktc); };
    auto RD = [&] { return pairs(TDSET, ktd); };
    auto RI = sum(IDSET, INISET, [&](const char* r, const char* i) {
      return (fr.NRAD(i) * fr.EFF(i)) * ((initiationGel(r, i) * kid(r, i)) * CONC(i));
    });
    auto RS = sum(SISET, MONSISET, CINISET, special);
    m.eq(62, 1e8 * SMU0 == 1e8 * ((sqrt((EPS + RX() * RX()) + 4 * ((RC() + RD()) * (RI + RS))) - RX()) /
                                  (EPS + 2 * (RC() + RD()))));
    for (const char* mm : walk(sets.monomers)) m.eq(63, 1e8 * MU0(mm) == 1e8 * (FEG(mm) * SMU0));
  });

  // 25: the first moments by active segment and their total.
  m.block(25, [&] {
    if (NameInSet("LSFLOW", SEGATTS.v())) {
      for (const char* mm : each(MONSET)) {
        const char* seg = fr.SEGMON(mm).v();
        carried(64, MU1(mm), "LSFLOW", polseg(seg, "LSFLOW"));
        auto alpha = sum(MONSET, [&](const char* j) { return (FEG(j) * MU1(mm)) * ALPHA(j); });
        auto ctp = sum(CTPSET, MONSET, [&](const char* r, const char* j) {
          return (kctp(r, j, mm) * LAM2) * (SFRAC(mm) * MU0(j));
        });
        auto ends = [&](ZQ_STRINGSET& codes, auto& k) {
          return sum(codes, MONSET, MONSET, [&](const char* r, const char* j, const char* n) {
            return (FEG(j) * MU1(mm)) * (MU0(n) * k(r, j, n));
          });
        };
        rate(65, rseg(seg, "LSFLOW"), "LSFLOW",
             (((((started(mm) + startedSpecially(mm)) + (into(CTMSET, kctm, mm) + into(CPSET, kcp, mm))) -
                alpha) +
               ctp) -
              ends(TCSET, ktc)) -
                 ends(TDSET, ktd));
      }
      m.eq(66, SMU1 == sum(MONSET, [&](const char* j) { return term(MU1(j)); }));
      return;
    }
    auto alphaFeg = sum(monomers, [&](const char* e) { return ALPHA(e) * FEG(e); });
    auto ci = sum(CISET, MONSET, [&](const char* r, const char* j) { return kci(r, j) * CONC(j); });
    auto from = [&](ZQ_STRINGSET& codes, auto& k) {
      return sum(codes, MONSET, MONSET, [&](const char* r, const char* j, const char* n) {
        return (k(r, j, n) * MU0(j)) * CONC(n);
      });
    };
    auto ctp = sum(CTPSET, MONSET, MONSET, [&](const char* r, const char* j, const char* n) {
      return (kctp(r, j, n) * MU0(j)) * (LAM2 * SFRAC(n));
    });
    m.eq(67, SMU1 * (alphaFeg + SMU0 * (pairs(TCSET, ktc) + pairs(TDSET, ktd))) ==
                 ((ci * CONR) + Is()) + ((from(CTMSET, kctm) + from(CPSET, kcp)) + ctp));
    if (vandor::SizeOfSet(MONSET.v()) >= 2)
      for (const char* mm : each(MONSET))
        m.eq(68, 1e-7 * (FPL(mm) * sum(CPSET, MONSET, MONSET,
                                       [&](const char* r, const char* j, const char* n) {
                                         return (kcp(r, j, n) * FEG(j)) * CONC(n);
                                       })) ==
                     1e-7 * sum(CPSET, MONSET, [&](const char* r, const char* j) {
                       return (kcp(r, j, mm) * FEG(j)) * CONC(mm);
                     }));
    else
      for (const char* mm : each(MONSET)) m.eq(69, -1.0 + FPL(mm));
    for (const char* mm : walk(sets.monomers)) m.eq(70, 100000.0 * MU1(mm) == 100000.0 * (FPL(mm) * SMU1));
  });

  // 26: the second moment, while "TMOM" is carried.
  m.block(26, [&] {
    if (!NameInSet("TMOM", ATTS.v())) return;
    auto ctm = [&] {
      return sum(CTMSET, MONSET, MONSET, [&](const char* r, const char* i, const char* j) {
        return (kctm(r, i, j) * MU0(i)) * CONC(j);
      });
    };
    if (NameInSet("LSMOM", ATTS.v())) {
      carried(71, MU2, "LSMOM", polscalar("LSMOM"));
      auto ci =
          sum(MONSET, CISET, [&](const char* mm, const char* r) { return (kci(r, mm) * CONR) * CONC(mm); });
      auto cp = sum(CPSET, MONSET, MONSET, [&](const char* r, const char* j, const char* i) {
        return (kcp(r, i, j) * CONC(j)) * (MU0(i) + 2 * (MU1(j) * FEG(i)));
      });
      // Propagation raises the second moment by Σ K_CP(i,j)·CONC(j)·(μ0 + 2μ1)
      // of the chains ending in i, whose first moment is taken as
      // FEG(i)·Σ_k MU1(k).  cp holds the k = j part of the 2μ1 term; the
      // pairs k ≠ j, each written twice (j and k exchanged, each product
      // with K_CP at (i, its own monomer)), hold the rest in full, as the
      // whole polymer's second moment (block 29) has them: no factor 1/2.
      auto cpx = sum(
          CPSET, MONSET, MONSET, [&](const char*, const char* j, const char*) { return without(j); },
          [&](const char* r, const char* j, const char* i, const char* k) {
            return ((kcp(r, i, j) * CONC(j)) * (MU1(k) * FEG(i))) +
                   ((kcp(r, i, k) * CONC(k)) * (MU1(j) * FEG(i)));
          });
      auto alpha = sum(MONSET, [&](const char* mm) { return (FEG(mm) * ALPHA(mm)) * MU2; });
      auto t = sum(MONSET, MONSET, [&](const char* i, const char* j) {
        return (FEG(i) * MU2) *
               (MU0(j) * (sum(TCSET, [&, i, j](const char* r) { return term(ktc(r, i, j)); }) +
                          sum(TDSET, [&, i, j](const char* r) { return term(ktd(r, i, j)); })));
      });
      auto ctp = sum(CTPSET, MONSET, MONSET, [&](const char* r, const char* i, const char* j) {
        return (kctp(r, i, j) * SFRAC(i)) * (LAM3 * MU0(j));
      });
      rate(72, rscalar("LSMOM"), "LSMOM", ((((ci + Is()) + ((ctm() + cp) + cpx)) - alpha) - t) + ctp);
      return;
    }
    auto alphaFeg = sum(monomers, [&](const char* e) { return ALPHA(e) * FEG(e); });
    auto ci = sum(CISET, MONSET, [&](const char* r, const char* mm) { return kci(r, mm) * CONC(mm); });
    auto cp0 = sum(CPSET, MONSET, MONSET, [&](const char* r, const char* i, const char* j) {
      return (kcp(r, i, j) * MU0(i)) * CONC(j);
    });
    auto cp1 = sum(CPSET, MONSET, MONSET, [&](const char* r, const char* i, const char* j) {
      return 2 * ((kcp(r, i, j) * MU1(i)) * CONC(j));
    });
    m.eq(73, MU2 * (alphaFeg + SMU0 * (pairs(TCSET, ktc) + pairs(TDSET, ktd))) ==
                 (ci * CONR + Is()) + ((ctm() + cp0) + cp1));
  });
}

// Groups 27 to 34: the polymer attribute rates, the mass rates and TAU and
// BETA.
template <class M, class Forms>
void VR_FR_MECHANISM::polymerRateBlocks(M& m, const Forms& forms) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  const auto& [without, walk, special, Ic, Is, Tm, Rp, pairs, started, startedSpecially, into, rate, carried] = forms;
  using vandor::NameInSet;
  auto& fr = *FR;
  ZQ_COMPONENTLISTNAME& list = ComponentList;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  ZQ_STRINGSET& CPSET = fr.TypeSet(kCP);
  ZQ_STRINGSET& CTMSET = fr.TypeSet(kCTM);
  ZQ_STRINGSET& TCSET = fr.TypeSet(kTC);
  ZQ_STRINGSET& TDSET = fr.TypeSet(kTD);
  ZQ_STRINGSET& CTASET = fr.TypeSet(kCTA);
  ZQ_STRINGSET& CXSET = fr.TypeSet(kCX);
  ZQ_STRINGSET& CTPSET = fr.TypeSet(kCTP);
  ZQ_STRINGSET& CTSSET = fr.TypeSet(kCTS);
  ZQ_STRINGSET& BSSET = fr.TypeSet(kBS);
  ZQ_STRINGSET& SCBSET = fr.TypeSet(kSCB);
  auto& kcp = KOf<kCP>();
  auto& kctm = KOf<kCTM>();
  auto& ktc = KOf<kTC>();
  auto& ktd = KOf<kTD>();
  auto& kcta = KOf<kCTA>();
  auto& kcx = KOf<kCX>();
  auto& kctp = KOf<kCTP>();
  auto& kcts = KOf<kCTS>();
  auto& kbs = KOf<kBS>();
  auto& kscb = KOf<kSCB>();
  auto& rates = *RATES;
  auto& mws = *MWS;
  auto& rseg = *RSEG;
  auto& rscalar = *RSCALAR;

  // 27 to 32: the attribute rates of the polymer.
  m.block(27, [&] {
    rate(74, rscalar("ZMOM"), "ZMOM",
         ((Ic() + Is()) + Tm()) -
             sum(TCSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
               return 0.5 * ((ktc(r, n, mm) * MU0(n)) * MU0(mm));
             }));
  });
  m.block(28, [&] {
    for (const char* mm : each(MONSET)) {
      rate(75, rseg(fr.SEGMON(mm).v(), "SFLOW"), "SFLOW",
           (started(mm) + startedSpecially(mm)) + (into(CTMSET, kctm, mm) + into(CPSET, kcp, mm)));
    }
  });
  m.block(29, [&] {
    if (!NameInSet("SMOM", ATTS.v())) return;
    auto p1 = sum(CPSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (kcp(r, n, mm) * CONC(mm)) * (MU0(n) + 2 * (MU1(mm) * FEG(n)));
    });
    auto p2 = sum(
        CPSET, MONSET, MONSET, [&](const char*, const char* mm, const char*) { return without(mm); },
        [&](const char* r, const char* mm, const char* n, const char* k) {
          return ((kcp(r, n, mm) * CONC(mm)) * (MU1(k) * FEG(n))) +
                 ((kcp(r, n, k) * CONC(k)) * (MU1(mm) * FEG(n)));
        });
    auto c1 = sum(TCSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (ktc(r, n, mm) * FEG(mm)) * ((FEG(n) * SMU1) * SMU1);
    });
    rate(76, rscalar("SMOM"), "SMOM", (Ic() + Is()) + ((Tm() + p1) + (p2 + c1)));
  });
  m.block(30, [&] {
    if (!NameInSet("TMOM", ATTS.v())) return;
    auto p1 = sum(CPSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (kcp(r, n, mm) * CONC(mm)) * ((MU0(n) + 3 * (MU2 * FEG(n))) + 3 * (MU1(mm) * FEG(n)));
    });
    auto p2 = sum(
        CPSET, MONSET, MONSET, [&](const char*, const char* mm, const char*) { return without(mm); },
        [&](const char* r, const char* mm, const char* n, const char* k) {
          return 3 * ((kcp(r, n, mm) * CONC(mm)) * (MU1(k) * FEG(n)));
        });
    auto c1 = sum(TCSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return 3 * ((ktc(r, n, mm) * FEG(mm)) * ((FEG(n) * SMU1) * MU2));
    });
    rate(77, rscalar("TMOM"), "TMOM", (Ic() + Is()) + ((Tm() + p1) + (p2 + c1)));
  });
  m.block(31, [&] {
    if (!NameInSet("LCB", ATTS.v())) return;
    rate(78, rscalar("LCB"), "LCB",
         sum(CTPSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
           return (kctp(r, mm, n) * MU0(mm)) * LAM1(n);
         }));
  });
  m.block(32, [&] {
    if (!NameInSet("SCB", ATTS.v())) return;
    rate(79, rscalar("SCB"), "SCB",
         sum(SCBSET, MONSET, MONSET,
             [&](const char* r, const char* mm, const char* n) { return kscb(r, mm, n) * MU0(mm); }));
  });
  // 33: the mass rates.
  m.block(33, [&] {
    auto& ri = *RI;
    for (const char* i : each(list)) m.eq(80, ri(i) == rates(i) * mws(i));
  });
  // 34: the distribution parameters, the chain-stopping rates over the
  // propagation rate.
  m.block(34, [&] {
    if (!is(*DISTRIBUTION, "On")) return;
    auto by = [&](ZQ_STRINGSET& codes, ZQ_STRINGSET& species, auto& k) {
      return sum(codes, MONSET, species, [&](const char* r, const char* mm, const char* s) {
        return (k(r, mm, s) * CONC(s)) * MU0(mm);
      });
    };
    auto td = sum(TDSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (ktd(r, n, mm) * MU0(mm)) * MU0(n);
    });
    auto bs = sum(BSSET, MONSET, [&](const char* r, const char* mm) { return kbs(r, mm) * MU0(mm); });
    m.eq(81, 10000.0 * *TAU == (10000.0 / Rp()) * ((td + by(CTMSET, MONSET, kctm)) +
                                                   ((by(CTASET, AGSET, kcta) + by(CTSSET, SOLSET, kcts)) +
                                                    (by(CXSET, INHSET, kcx) + bs))));
    m.eq(82, 10000.0 * *BETA == (10000.0 / Rp()) * sum(TCSET, MONSET, MONSET,
                                                       [&](const char* r, const char* mm, const char* n) {
                                                         return (ktc(r, n, mm) * MU0(mm)) * MU0(n);
                                                       }));
  });
}

template <class M>
void VR_FR_MECHANISM::momentsBody(M& m) {
  using namespace vandor::dsl;
  using namespace vandor::fr;
  auto& fr = *FR;
  auto [INISET, CINISET, MONSET, AGSET, INHSET, SOLSET, MONSISET] = RoleSetsOf(fr);
  ZQ_STRINGSET& SISET = fr.TypeSet(kSI);
  ZQ_STRINGSET& CISET = fr.TypeSet(kCI);
  ZQ_STRINGSET& CPSET = fr.TypeSet(kCP);
  ZQ_STRINGSET& CTMSET = fr.TypeSet(kCTM);
  auto& ksi = KOf<kSI>();
  auto& kci = KOf<kCI>();
  auto& kcp = KOf<kCP>();
  auto& kctm = KOf<kCTM>();
  auto& mws = *MWS;

  // Set expressions of the loops and sums, formed at set-up: {m} within
  // MONSISET, MONSET without one monomer, and MONSET as the intersection
  // with itself.
  const WorkingSets& sets = keptSets();
  auto only = [&](const char* mm) { return StrSetRef{&setOfMonomer(sets.onlySI, mm)}; };
  auto without = [&](const char* mm) { return StrSetRef{&setOfMonomer(sets.others, mm)}; };
  auto walk = [](const ZQ_SetValue& set) { return SetView<const char*, GetStr>{&set}; };
  auto special = [&](const char* s, const char* x, const char* c) {
    return SpecialInitiation(ksi(s, x, c), CONC(c), CONC(x), EPS, fr.A_SI(x), fr.B_SI(x), fr.C_SI(x),
                             fr.HNU_SI);
  };
  // Chain initiation, special initiation and transfer to monomer, summed
  // over every monomer (groups 27, 29 and 30).
  auto Ic = [&] {
    return sum(CISET, MONSET, [&](const char* r, const char* mm) { return (kci(r, mm) * CONR) * CONC(mm); });
  };
  auto Is = [&] { return sum(SISET, MONSISET, CINISET, special); };
  auto Tm = [&] {
    return sum(CTMSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (kctm(r, mm, n) * MU0(mm)) * CONC(n);
    });
  };
  // The propagation rate, the denominator of TAU and BETA.
  auto Rp = [&] {
    return sum(CPSET, MONSET, MONSET, [&](const char* r, const char* mm, const char* n) {
      return (kcp(r, mm, n) * CONC(n)) * MU0(mm);
    });
  };
  // Termination pairs weighted by the shares, (K(r,j,k)·FEG(k))·FEG(j).
  auto pairs = [&](ZQ_STRINGSET& codes, auto& k) {
    return sum(codes, MONSET, MONSET,
               [&](const char* r, const char* j, const char* n) { return (k(r, j, n) * FEG(n)) * FEG(j); });
  };
  // What a chain ending in m gains: chain and special initiation of m, and
  // transfer to or propagation with m from chains ending in any j.
  auto started = [&](const char* mm) {
    return sum(CISET, [&, mm](const char* r) { return (kci(r, mm) * CONR) * CONC(mm); });
  };
  auto startedSpecially = [&](const char* mm) {
    return sum(
        SISET, CINISET, [&, mm](const char*, const char*) { return only(mm); },
        [&](const char* s, const char* c, const char* x) { return special(s, x, c); });
  };
  auto into = [&](ZQ_STRINGSET& codes, auto& k, const char* mm) {
    return sum(codes, MONSET,
               [&k, this, mm](const char* r, const char* j) { return (k(r, j, mm) * CONC(mm)) * MU0(j); });
  };
  // An attribute rate in the attribute's scale: 0.001·T = (0.001/scale)·S.
  auto rate = [&](int eq, auto& target, const char* attribute, const auto& S) {
    m.eq(eq, 0.001 * target == (0.001 / POLSCALES(attribute)) * S);
  };
  // A moment from the attribute a polymer carries: x/scale = (value·CONC(p))·MWS(p).
  auto carried = [&](int eq, auto& x, const char* attribute, auto& value) {
    for (const char* p : each(POLYMER)) m.eq(eq, x / POLSCALES(attribute) == (value * CONC(p)) * mws(p));
  };
  const auto forms =
      std::tie(without, walk, special, Ic, Is, Tm, Rp, pairs, started, startedSpecially, into, rate, carried);
  chainMomentBlocks(m, forms);
  polymerRateBlocks(m, forms);
}

#undef VR_FR_MECHANISM
