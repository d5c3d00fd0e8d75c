// LHHW kinetics: dimensions, assignments, equations and exports.
#include "models/kinetics/lhhw.h"

#include <cmath>
#include <string>

#include "models/kinetics/kinetics_common.h"

// Sizes the arrays over components, reactions and adsorption terms, gives the inputs their
// defaults and writes the rate equations. The assignments build REACTIONS from NR and NOTERMS from
// NTERM first, because the later loops run over those sets. The equations lead from CONC and T
// through the adsorption and driving-force terms to RATEL, which feeds RATE and QTOT. On the
// partial-pressure basis starts presets the scaling factors; TermsOf bounds the adsorption terms
// there and backs the check of NTERMS in the equations.
void ZQ_LHHW::dims() {
  ZQ_STRINGSET& components = ComponentList;
  (*NTERMS).SetDim(*REACTIONS);
  rateDataDims(components, REACTIONS);
  (*KAD).SetDim(*REACTIONS, *NOTERMS, ZQ_KAD_SET3);
  (*KDR1).SetDim(*REACTIONS, ZQ_KDR1_SET2);
  (*KDR2).SetDim(*REACTIONS, ZQ_KDR2_SET2);
  (*KDR1_SCALE).SetDim(*REACTIONS);
  (*KDR2_SCALE).SetDim(*REACTIONS);
  (*ADS_POW).SetDim(*REACTIONS);
  (*AD_EXP).SetDim(components, *REACTIONS, *NOTERMS);
  (*DR_EXP1).SetDim(components, *REACTIONS);
  (*DR_EXP2).SetDim(components, *REACTIONS);
  (*RATE).SetDim(components);
  (*CONC).SetDim(components, *REACTIONS);
  (*KADTERM).SetDim(*REACTIONS, *NOTERMS);
  (*KADTERM1).SetDim(*REACTIONS, *NOTERMS);
  (*KDRFOR1).SetDim(*REACTIONS);
  (*KDRFOR2).SetDim(*REACTIONS);
  (*ADEXPRESS).SetDim(*REACTIONS);
  (*DRFORC).SetDim(*REACTIONS);
  (*RATEL).SetDim(*REACTIONS);
  (*Z).SetDim(components, *REACTIONS);
  (*RHO).SetDim(*REACTIONS);
  (*V).SetDim(*REACTIONS);
  (*MWS).SetDim(components);
  (*MW).SetDim(*REACTIONS);
  heatDims(components, REACTIONS);
  (*DRVSCALE).SetDim(*REACTIONS);
  (*ADSSCALE).SetDim(*REACTIONS);
  (*KADTERMSCALE).SetDim(*REACTIONS, *NOTERMS);
}

// Counts up from 1 and stops at NTERMS(r) or at the first number NOTERMS lacks: NTERMS 3 with
// NOTERMS 1..2 gives 2. A reaction without an NTERMS element has no terms.
int ZQ_LHHW::TermsOf(int r) {
  ZQ_INTEGERPARAMETER* n = NTERMS.Element(r);
  if (n == nullptr) return 0;
  int terms = 0;
  while (terms < n->v() && vandor::IntegerInSet(terms + 1, NOTERMS.v())) ++terms;
  return terms;
}

template <class A>
void ZQ_LHHW::globalDefaults(A& a) {
  vandor::kinetics::KineticsGlobalDefaults(a, *this);
}

template <class A>
void ZQ_LHHW::internalSets(A& a) {
  // The loops in assignments and temperatureTerm count the coefficients 1 to 4 themselves, so a
  // change to these sets has to be matched there.
  a.set(9, ZQ_KAD_SET3, ZQ_IntSetValue("1\":4\""));
  a.set(10, ZQ_KDR1_SET2, ZQ_IntSetValue("1\":4\""));
  a.set(11, ZQ_KDR2_SET2, ZQ_IntSetValue("1\":4\""));
}

template <class A>
void ZQ_LHHW::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  a(12, REACTIONS, ZQ_IntSetValue(1, NR.v()));
  // Every reaction starts with the full NTERM terms; a smaller NTERMS(r) leaves the higher terms
  // out of its adsorption sum.
  for (int r : each(REACTIONS)) a(13, NTERMS(r), NTERM.v());
  a(14, NOTERMS, ZQ_IntSetValue(1, NTERM.v()));
  vandor::kinetics::RateDataDefaults(a, *this, 15);
  for (int r : each(REACTIONS))
    for (int j : each(NOTERMS))
      for (int k : each(range(1, 4))) a(26, KAD(r, j, k).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS))
    for (int j : each(NOTERMS))
      for (int k : each(range(1, 4))) a(27, KAD(r, j, k), 0);
  for (int r : each(REACTIONS))
    for (int k : each(range(1, 4))) a(28, KDR1(r, k).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS))
    for (int k : each(range(1, 4))) a(29, KDR1(r, k), 0);
  for (int r : each(REACTIONS))
    for (int k : each(range(1, 4))) a(30, KDR2(r, k).SPEC(), ZQ_Fixed);
  // Zero coefficients make KDRFOR2 exp(0) = 1, not 0. With KDR1 and both exponent arrays also at
  // their defaults, the driving force is 1 - 1 = 0 and the reaction stands still. Dropping the
  // second term takes a large negative first coefficient: -50 gives about 2e-22.
  for (int r : each(REACTIONS))
    for (int k : each(range(1, 4))) a(31, KDR2(r, k), 0);
  for (int r : each(REACTIONS)) a(32, KDR1_SCALE(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(33, KDR1_SCALE(r), 1.0);
  for (int r : each(REACTIONS)) a(34, KDR2_SCALE(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(35, KDR2_SCALE(r), 1.0);
  for (int r : each(REACTIONS)) a(36, ADS_POW(r).SPEC(), ZQ_Fixed);
  // Power 0 turns any positive adsorption sum into 1, so adsorption has no effect until a power is
  // given.
  for (int r : each(REACTIONS)) a(37, ADS_POW(r), 0);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS))
      for (int j : each(NOTERMS)) a(38, AD_EXP(c, r, j).SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS))
      for (int j : each(NOTERMS)) a(39, AD_EXP(c, r, j), 0);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(40, DR_EXP1(c, r).SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(41, DR_EXP1(c, r), 0);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(42, DR_EXP2(c, r).SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(43, DR_EXP2(c, r), 0);
  for (int r : each(REACTIONS))
    for (int j : each(NOTERMS)) a(44, KADTERM1(r, j), 0);
  for (int r : each(REACTIONS)) a(45, ADEXPRESS(r), 0);
  for (int r : each(REACTIONS)) a(46, QHR(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(47, QHR(r), 0);
  a(48, KBASE, vandor::kinetics::ListKbase(ComponentList));
  for (int r : each(REACTIONS)) a(49, DRVSCALE(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(50, DRVSCALE(r), 1.0);
  for (int r : each(REACTIONS)) a(51, ADSSCALE(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(52, ADSSCALE(r), 1.0);
  for (int r : each(REACTIONS))
    for (int j : each(NOTERMS)) a(53, KADTERMSCALE(r, j).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS))
    for (int j : each(NOTERMS)) a(54, KADTERMSCALE(r, j), 1.0);

  vandor::kinetics::HeatSpecifications(a, *this, 58, 59, 60);
}

// The scaling factors' defaults on the partial-pressure basis, where
// concentrations are of the order of BAR_TO_N_M2, from the inputs' values
// at the walk (a solve's): DRVSCALE = BAR_TO_N_M2^(sum of DR_EXP1), each
// KADTERMSCALE the adsorption constant KADTERM at T (its own statements,
// at T as it stands, over the last solve's value), and ADSSCALE = max(1, (sum_j KADTERMSCALE(j)
// BAR_TO_N_M2^(sum of AD_EXP(j)))^ADS_POW).  A factor the user gave keeps
// the user's value.
void ZQ_LHHW::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  using Outcome = vandor::Starter::Outcome;
  // Renewed over the last solve's value, which a give would keep: whether
  // it has a start.
  auto renewed = [&](ZQ_VarParam& q) {
    const Outcome o = s.renew(q);
    return o == Outcome::Started || o == Outcome::Known;
  };
  // A missing element counts as exponent 0, which adds nothing to a sum and gives a factor of 1 in
  // a product.
  auto value = [](auto* q) { return q ? static_cast<double>(q->v()) : 0.0; };
  const double barToNm2 = (*BAR_TO_N_M2).v();
  for (int r : each(REACTIONS)) {
    ZQ_CBASEVAL* basis = CBASIS.Element(r);
    if (basis == nullptr || !vandor::dsl::is(*basis, "Partial pressure")) continue;
    double exponents = 0.0;
    for (const char* c : each(ComponentList)) exponents += value(DR_EXP1.Element(c, r));
    // With BAR_TO_N_M2 at 1e5 and exponents 1 and 0.5, the preset is 1e5^1.5, about 3.2e7.
    s.preset(DRVSCALE(r), std::pow(barToNm2, exponents));
    const int terms = TermsOf(r);
    double sum = 0.0;
    for (int j = 1; j <= terms; ++j) {
      // KADTERM1 is renewed first because KADTERM is its exponential. If either gets no start,
      // KADTERMSCALE(r, j) keeps the value it has, and the sum below uses that.
      if (renewed(KADTERM1(r, j)) && renewed(KADTERM(r, j)))
        s.preset(KADTERMSCALE(r, j), KADTERM(r, j).v());
      double p = 1.0;
      for (const char* c : each(ComponentList))
        p *= std::pow(barToNm2, value(AD_EXP.Element(c, r, j)));
      // Reads the scale back instead of KADTERM, so a value that the preset left in place also
      // enters ADSSCALE.
      sum += KADTERMSCALE(r, j).v() * p;
    }
    // Takes the same floor of 1 as the ADEXPRESS equation: a sum of 9 with power 2 gives 81, a sum
    // of 0.5 gives 0.25 and so 1.
    s.preset(ADSSCALE(r), vandor::max(1.0, std::pow(sum, value(ADS_POW.Element(r)))));
  }
}

template <class M>
void ZQ_LHHW::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::kinetics::ArrheniusFactor;
  using vandor::kinetics::TemperaturePower;
  auto& hrToS = *HR_TO_S;
  auto& cToK = *C_TO_K;
  const auto tk = T + cToK;
  // A + B/Tk + C ln Tk + D Tk of the coefficients coefficient(1..4).
  auto temperatureTerm = [&](auto&& coefficient) {
    // The coefficients apply to the absolute temperature: A = 10 and B = -3000 at 300 K give 10 -
    // 10 = 0, a constant of exp(0) = 1.
    return (coefficient(1) + coefficient(2) / tk) +
           (coefficient(3) * ln(tk) + coefficient(4) * tk);
  };

  m.block(1, [&] { vandor::kinetics::ConcentrationStatements(m, *this); });

  m.block(2, [&] {
    for (int r : each(REACTIONS)) {
      const int terms = NTERMS(r).v();
      // Tests NTERMS before its terms are used as indices, since the arrays reach only as far as
      // NOTERMS. The return leaves the whole block, so the reactions after this one get no
      // statements either.
      if (terms > 0 && TermsOf(r) < terms) {
        m.fail(-1, PathName() + ": NTERMS(" + std::to_string(r) + ") is " +
                       std::to_string(terms) + ", more adsorption terms than NOTERMS holds (NTERM " +
                       std::to_string(NTERM.v()) + ")");
        return;
      }
      for (int j : each(range(1, terms))) {
        m.eq(7, KADTERM1(r, j) ==
                    temperatureTerm([&, j](int k) -> auto& { return KAD(r, j, k); }));
        m.eq(8, KADTERM(r, j) == exp(KADTERM1(r, j)));
      }
      // The (RTOL + CONC) bases keep every power defined at a zero
      // concentration.
      auto concentrationProduct = [&](auto& exponents) {
        return prod(ComponentList, [&, e = &exponents](const char* c) {
          return pow(CONC(c, r) + RTOL, (*e)(c, r));
        });
      };
      if (terms == 0) {
        // Without terms there is no sum to raise to a power. ADEXPRESS still gets an equation,
        // satisfied at 1, so the rate statements below serve both cases.
        m.eq(9, -1.0 + ADEXPRESS(r));
      } else {
        const auto adsorption = sum(range(1, terms), [&](int j) {
          return KADTERM(r, j) * prod(ComponentList, [&, j](const char* c) {
                   return pow(CONC(c, r) + RTOL, AD_EXP(c, r, j));
                 });
        });
        // The floor of 1 means that adsorption can slow a reaction but not speed it up. A sum of 3
        // with ADS_POW 2 gives 9, and with ADSSCALE 9 ADEXPRESS is 1.
        m.eq(10, ADEXPRESS(r) == (1.0 / ADSSCALE(r)) * max(1.0, pow(adsorption, ADS_POW(r))));
      }
      m.eq(11, KDRFOR1(r) == exp(temperatureTerm([&](int k) -> auto& { return KDR1(r, k); })));
      m.eq(12, KDRFOR2(r) == exp(temperatureTerm([&](int k) -> auto& { return KDR2(r, k); })));
      // Solved for DRFORC, this is the first term minus the second, over DRVSCALE: 5e5 and 1e5
      // with a scale of 1e5 give 4. It goes negative when the second term is larger.
      m.eq(13, DRFORC(r) + ((1.0 / DRVSCALE(r)) * (KDRFOR2(r) * concentrationProduct(DR_EXP2)) -
                            (1.0 / DRVSCALE(r)) * (KDRFOR1(r) * concentrationProduct(DR_EXP1))));
      const auto toK = TO(r) + cToK;
      // Where there are adsorption terms, the ratio DRVSCALE / ADSSCALE takes the scaling out
      // again. A driving force of 4e5 over adsorption 9, scaled by 1e5 and 9, gives DRFORC 4 and
      // ADEXPRESS 1, and 1e5 / 9 times 4 is again 4e5 / 9.
      if (is(TOTERM(r), "Yes"))
        m.eq(14, RATEL(r) * ADEXPRESS(r) ==
                     DRVSCALE(r) / ADSSCALE(r) * hrToS *
                         (V(r) * DRFORC(r) *
                          (PRE_EXP(r) * ArrheniusFactor(*this, r, tk, toK) *
                           TemperaturePower(*this, r, tk, toK))));
      else
        m.eq(15, RATEL(r) * ADEXPRESS(r) ==
                     DRVSCALE(r) / ADSSCALE(r) * hrToS *
                         (V(r) * DRFORC(r) *
                          (PRE_EXP(r) * ArrheniusFactor(*this, r, tk) *
                           TemperaturePower(*this, r, tk))));
    }
  });

  m.block(3, [&] {
    // The sign of COEF decides between consumption and production: coefficients -1 and 2 with
    // rates 2 and 3 give -2 + 6 = 4.
    for (const char* c : each(ComponentList))
      m.eq(16, RATE(c) == sum(REACTIONS, [&](int r) { return COEF(c, r) * RATEL(r); }));
  });

  m.block(4, [&] { vandor::kinetics::HeatStatements(m, *this, 17, 328782144, 328782752); });

  m.block(5, [&] {
    m.eq(24, QTOT == sum(REACTIONS, [&](int r) { return QH(r) * RATEL(r); }));
  });
}

// Holders construct this model in their own files: the frame reaches its
// assignments there through these.
template void ZQ_LHHW::globalDefaults<vandor::Assigner>(vandor::Assigner&);
// These bodies are templates defined in a .cpp, so other units can link to them only through an
// explicit instantiation here.
template void ZQ_LHHW::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_LHHW::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_LHHW)
VR_MODEL_EXPORTS(LHHW)
