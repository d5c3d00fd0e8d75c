// Groups 47 to 50 of ZQ_ZIEGLERNATTA4: the catalyst and catalyst-site
// attributes and their rates, the inhibited and active sites of each site,
// and the zero rates of the segments that no monomer forms.
#include "boundary/dsl.h"
#include "models/polymers/ziegler_natta/ziegler_natta4.h"
#include "models/polymers/ziegler_natta/zn_types.h"

// Writes the site balances as equations, for each catalyst and each site: potential sites are
// activated into vacant ones, vacant ones start chains, and transfer, inhibition and release move
// sites back and forth until deactivation makes them dead. Small lambdas build the sums over a
// reaction type's set and a role's components, and the blocks combine them with signs. A reaction
// that moves sites between two states appears in both balances with opposite signs, so its terms
// must be changed together. The block 48 switch in m_site must already be set when this runs.
template <class M>
void ZQ_ZIEGLERNATTA4::catalystSites(M& m, ZQ_ZNGLOBAL& zn) {
  using namespace vandor::dsl;
  using namespace vandor::zn;
  using namespace vandor::zn::types;
  auto& mws = *MWS;
  auto& rseg = *RSITESEG;
  ZQ_STRINGSET &cat = zn.Role(kCatalyst).SET, &cocat = zn.Role(kCocatalyst).SET,
               &mon = zn.Role(kMonomer).SET, &h2 = zn.Role(kHydrogen).SET,
               &poi = zn.Role(kPoison).SET, &precat = zn.Role(kPrecatalyst).SET,
               &sol = zn.Role(kSolvent).SET, &ag = zn.Role(kAgent).SET,
               &don = zn.Role(kDonor).SET;

  // SUM{r, x in role}((K(r, at..., x) * factor) * CONC(x) ^ ORD(r, at..., x)).
  auto partner = [&](auto type, ZQ_STRINGSET& role, auto& factor, auto... at) {
    // The rate constant and the order share one index list: code, then the fixed indices, then the
    // partner. With k 2, factor 3, concentration 4 and order 0.5 a term is 2 * 3 * 2 = 12; the
    // order acts on the partner, not on the factor.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), role, [&k, &ord, &factor, at..., this](const char* r, const char* x) {
      return (k(r, at..., x) * factor) * pow(CONC(x), ord(r, at..., x));
    });
  };
  // SUM{r}(K(r, at...) * base ^ ORD(r, at...)): a reaction without partner.
  auto alone = [&](auto type, auto& base, auto... at) {
    // Here the order acts on the base itself: k 2, base 3 and order 2 give 18.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), [&k, &ord, &base, at...](const char* r) {
      return k(r, at...) * pow(base, ord(r, at...));
    });
  };
  // SUM{r, x in role}(K(r, i, x) * base ^ ORD(r, i, x)): inhibited sites
  // released, x taking no concentration.
  auto released = [&](auto type, ZQ_STRINGSET& role, auto& base, int i) {
    // x still selects the rate constant and the order, so each partner in the role adds its own
    // term.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), role, [&k, &ord, &base, i](const char* r, const char* x) {
      return k(r, i, x) * pow(base, ord(r, i, x));
    });
  };
  // Activation of catalyst c's potential sites at every site by a partner.
  auto activation = [&](auto type, ZQ_STRINGSET& role, const char* c) {
    // Summed over the sites because CPS has no site index; group 47's vacant-site balance takes
    // the same terms one site at a time.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), SITES, role, [&k, &ord, c, this](const char* r, int i, const char* x) {
      return (k(r, i, c, x) * CPS(c)) * pow(CONC(x), ord(r, i, c, x));
    });
  };
  // Deactivation of the active sites by a partner, in catalyst c's share.
  auto deactivation = [&](auto type, ZQ_STRINGSET& role, const char* c) {
    // CAS counts growing chains as well as vacant sites and has no catalyst index, so FRACCVS
    // assigns each catalyst its part.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), SITES, role, [&k, &ord, c, this](const char* r, int i, const char* x) {
      return (k(r, i, x) * CAS(i)) * (pow(CONC(x), ord(r, i, x)) * FRACCVS(c, i));
    });
  };
  // Transfer from the live chains of site i to a partner.
  auto transfer = [&](auto type, ZQ_STRINGSET& role, int i) {
    // The sum runs over the monomers too, since live chains are kept per monomer and site. The
    // result belongs to the whole site, not yet to one catalyst.
    auto &k = RateOf(*this, type), &ord = OrderOf(zn, type);
    return sum(SetOf(zn, type), mon, role, [&k, &ord, i, this](const char* r, const char* j, const char* x) {
      return (k(r, i, j, x) * MU0(j, i)) * pow(CONC(x), ord(r, i, j, x));
    });
  };
  // An attribute tied to a species: species / scale = attribute * mass concentration.
  auto tie = [&](auto& species, const char* attribute, auto& value, const char* c) {
    // The attribute name also picks the scale, so it must be a key of POLSCALES. With attribute
    // 0.002, concentration 0.5, molecular weight 190 and scale 1000, the species is 0.002 * 95 *
    // 1000 = 190.
    return species / POLSCALES(attribute) == (value * CONC(c)) * mws(c);
  };

  m.block(47, [&] {
    auto &kAcc = RateOf(*this, ACC{}), &ordAcc = OrderOf(zn, ACC{});
    auto &kSsa = RateOf(*this, SSA{}), &ordSsa = OrderOf(zn, SSA{});
    auto &kSsd = RateOf(*this, SSD{});
    auto &kSct = RateOf(*this, SCT{});
    auto &kCi = RateOf(*this, CI{}), &ordCi = OrderOf(zn, CI{});
    for (const char* c : each(cat)) {
      m.eq(76, tie(CPS(c), "CPSFLOW", CATSCALAR(c, "CPSFLOW"), c));
      // The index order differs from the site activations: the precatalyst q comes before the
      // catalyst c.
      auto activated = sum(SetOf(zn, ACC{}), precat, [&kAcc, &ordAcc, c, this](const char* r, const char* q) {
        return kAcc(r, q, c) * pow(CONC(q), ordAcc(r, q, c));
      });
      auto spontaneous = sum(SetOf(zn, SSA{}), SITES, [&kSsa, &ordSsa, c, this](const char* r, int i) {
        return kSsa(r, i, c) * pow(CPS(c), ordSsa(r, i, c));
      });
      // Multiplying by the molecular weight and MAX_SITES turns moles of catalyst formed into
      // moles of potential sites. The 0.001 stands on both sides, so it scales the equation
      // without moving its solution.
      m.eq(77, 0.001 * RCATSCALAR(c, "CPSFLOW") ==
                   (0.001 / POLSCALES("CPSFLOW")) *
                       (((((((activated * mws(c)) * MAX_SITES) - activation(SAC{}, cocat, c)) -
                           activation(SAE{}, don, c)) -
                          activation(SAH{}, h2, c)) -
                         activation(SAM{}, mon, c)) -
                        spontaneous));
      // No order is read for this type: the loss is first order in CAS.
      auto spontaneousDeath = sum(SetOf(zn, SSD{}), SITES, [&kSsd, c, this](const char* r, int i) {
        return (kSsd(r, i) * CAS(i)) * FRACCVS(c, i);
      });
      // All terms are gains, as no reaction here brings a dead site back.
      m.eq(78, 0.001 * RCATSCALAR(c, "CDSFLOW") ==
                   (0.001 / POLSCALES("CDSFLOW")) *
                       ((deactivation(SDH{}, h2, c) + deactivation(SDP{}, poi, c)) +
                        ((deactivation(SDM{}, mon, c) + deactivation(SDC{}, cocat, c)) +
                         (deactivation(SDE{}, don, c) + spontaneousDeath))));
      for (int i : each(SITES)) {
        m.eq(79, tie(CVS(c, i), "CVSFLOW", CATSITE(c, i, "CVSFLOW"), c));
        // MU0 does not record the catalyst, so sites freed by transfer are split by this fraction:
        // 10 freed at shares 0.7 and 0.3 give 7 and 3.
        auto& share = FRACCVS(c, i);
        auto& vacant = CVS(c, i);
        auto& inhibited = CIS(c, i);
        auto initiation = sum(SetOf(zn, CI{}), mon, [&kCi, &ordCi, &vacant, i, this](const char* r, const char* j) {
          return (kCi(r, i, j) * vacant) * pow(CONC(j), ordCi(r, i, j));
        });
        auto spontaneousTransfer = sum(SetOf(zn, SCT{}), mon, [&kSct, i, this](const char* r, const char* j) {
          return kSct(r, i, j) * MU0(j, i);
        });
        // Covers the vacant sites alone; the dead-site rate above uses CAS, which also includes
        // the live chains.
        auto spontaneousEnd = sum(SetOf(zn, SSD{}), [&kSsd, &vacant, i](const char* r) { return kSsd(r, i) * vacant; });
        // Site activations, initiation, the chain transfers in catalyst c's
        // share, then deactivations and inhibitions one by one.
        auto activated = (partner(SAC{}, cocat, CPS(c), i, c) + partner(SAE{}, don, CPS(c), i, c)) +
                         ((partner(SAH{}, h2, CPS(c), i, c) + partner(SAM{}, mon, CPS(c), i, c)) +
                          alone(SSA{}, CPS(c), i, c));
        auto transferred = ((transfer(CTE{}, don, i) * share) + (transfer(CTC{}, cocat, i) * share)) +
                           (((transfer(CTA{}, ag, i) * share) + (transfer(CTS{}, sol, i) * share)) +
                            (spontaneousTransfer * share));
        // Initiation takes a vacant site, while each transfer ends a chain and gives its site
        // back.
        auto grown = ((activated - initiation) + (transfer(CTH{}, h2, i) * share)) + transferred;
        auto hydrogen = ((grown - partner(SDH{}, h2, vacant, i)) - partner(SIH{}, h2, vacant, i)) +
                        released(SRH{}, h2, inhibited, i);
        auto poison = ((hydrogen - partner(SDP{}, poi, vacant, i)) - partner(SIP{}, poi, vacant, i)) +
                      released(SRP{}, poi, inhibited, i);
        auto rest = (((poison - partner(SDM{}, mon, vacant, i)) - partner(SDC{}, cocat, vacant, i)) -
                     partner(SDE{}, don, vacant, i)) -
                    spontaneousEnd;
        m.eq(80, 0.001 * RCATSITE(c, i, "CVSFLOW") == (0.001 / POLSCALES("CVSFLOW")) * rest);
      }
    }
  });
  m.block(48, [&] {
    // Without the CISFLOW attribute, no equation for SUMCIS, CIS or its rate is written here.
    if (!m_site.inhibition) return;
    for (int i : each(SITES)) {
      m.eq(81, 1000000000.0 * SUMCIS(i) ==
                   1000000000.0 * sum(cat, [&](const char* c) { return term(CIS(c, i)); }));
      for (const char* c : each(cat)) {
        auto& vacant = CVS(c, i);
        auto& inhibited = CIS(c, i);
        // The mirror of the inhibition and release terms in equation 80: what leaves CVS enters
        // CIS, and the reverse.
        m.eq(82, 0.001 * RCATSITE(c, i, "CISFLOW") ==
                     (0.001 / POLSCALES("CISFLOW")) *
                         (((partner(SIH{}, h2, vacant, i) - released(SRH{}, h2, inhibited, i)) +
                           partner(SIP{}, poi, vacant, i)) -
                          released(SRP{}, poi, inhibited, i)));
        m.eq(83, tie(inhibited, "CISFLOW", CATSITE(c, i, "CISFLOW"), c));
      }
    }
  });
  m.block(49, [&] {
    // Inhibited sites are left out, so deactivation does not act on them. Live chains of 0.2 and
    // 0.3 with 0.1 vacant give 0.6.
    for (int i : each(SITES))
      m.eq(84, 100000.0 * CAS(i) ==
                   100000.0 * (sum(mon, [&](const char* j) { return term(MU0(j, i)); }) + SUMCVS(i)));
  });
  m.block(50, [&] {
    // These segments get no rate from a monomer, so each of their site attributes needs an
    // equation of its own here.
    for (const char* g : each(SEGLIST))
      for (int i : each(SITES))
        for (const char* n : each(SITESEGATTS)) m.eq(85, single(rseg(g, i, n)));
  });
}

// The template body lives in this source file, so the frame's call links only through this
// instantiation.
VR_ZN_INSTANTIATE(catalystSites)
