// Power-law kinetics: dimensions, assignments, equations and exports.
#include "models/kinetics/powerlaw.h"

#include "models/kinetics/kinetics_common.h"

// Sizes the power-law arrays, sets the defaults and writes the equations from concentrations to
// rates, heats and duty. The assignments build REACTIONS from NR before looping over it. In the
// equations CONC passes through CONCA, which may add RTOL, into a floored product of powers; that
// product gives RATEP, and RATEP feeds both RATE and QTOT.
void ZQ_POWERLAW::dims() {
  ZQ_STRINGSET& components = ComponentList;
  rateDataDims(components, REACTIONS);
  (*EXPONENT).SetDim(components, *REACTIONS);
  (*RATE).SetDim(components);
  (*Z).SetDim(components, *REACTIONS);
  (*CONC).SetDim(components, *REACTIONS);
  (*CONCA).SetDim(components, *REACTIONS);
  (*RHO).SetDim(*REACTIONS);
  (*RATEP).SetDim(*REACTIONS);
  (*V).SetDim(*REACTIONS);
  (*MWS).SetDim(components);
  (*MW).SetDim(*REACTIONS);
  heatDims(components, REACTIONS);
}

template <class A>
void ZQ_POWERLAW::globalDefaults(A& a) {
  vandor::kinetics::KineticsGlobalDefaults(a, *this);
}

template <class A>
void ZQ_POWERLAW::assignments(A& a) {
  using vandor::dsl::each;
  a(9, REACTIONS, ZQ_IntSetValue(1, NR.v()));
  vandor::kinetics::RateDataDefaults(a, *this, 10);
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(21, EXPONENT(c, r).SPEC(), ZQ_Fixed);
  // Exponent 0 makes a component's factor 1, so the rate depends only on the components whose
  // exponent is given.
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) a(22, EXPONENT(c, r), 0);
  for (int r : each(REACTIONS)) a(23, QHR(r).SPEC(), ZQ_Fixed);
  for (int r : each(REACTIONS)) a(24, QHR(r), 0);
  a(25, KBASE, vandor::kinetics::ListKbase(ComponentList));
  // Starts CONCA from the current CONC, which it equals or exceeds by RTOL in the equations. Pairs
  // without a CONC element are skipped.
  for (int r : each(REACTIONS))
    for (const char* c : each(ComponentList))
      if (ZQ_POS_LARGE* conc = CONC.Element(c, r)) a(26, CONCA(c, r), conc->v());
  vandor::kinetics::HeatSpecifications(a, *this, 27, 28, 29);
}

template <class M>
void ZQ_POWERLAW::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::kinetics::ArrheniusFactor;
  using vandor::kinetics::TemperaturePower;
  auto& hrToS = *HR_TO_S;
  auto& cToK = *C_TO_K;

  m.block(1, [&] { vandor::kinetics::ConcentrationStatements(m, *this); });

  m.block(2, [&] {
    for (int r : each(REACTIONS)) {
      // An exponent at or below RTOL raises CONC + RTOL: the power of a
      // concentration that reaches zero stays defined.
      for (const char* c : each(ComponentList))
        m.cond(7, EXPONENT(c, r) > RTOL, [&] { m.eq(7, CONCA(c, r) == CONC(c, r)); },
               [&] { m.eq(8, CONCA(c, r) == CONC(c, r) + RTOL); });
      // The floor 1e-35 keeps every factor defined at a zero or negative
      // concentration.
      const auto product = prod(ComponentList, [&](const char* c) {
        // A CONCA of -1e-6 with exponent 0.5 is taken as 1e-35 and gives about 3.2e-18 instead of
        // an undefined root. With a negative exponent the same floor gives a very large factor.
        return pow(max(CONCA(c, r), 1e-35), EXPONENT(c, r));
      });
      const auto tk = T + cToK;
      const auto toK = TO(r) + cToK;
      // Only the "Yes" form passes toK to the two temperature factors, so TO has no part in the
      // other rate statement.
      if (is(TOTERM(r), "Yes"))
        m.eq(9, RATEP(r) == hrToS * V(r) *
                                (PRE_EXP(r) * TemperaturePower(*this, r, tk, toK) *
                                 (ArrheniusFactor(*this, r, tk, toK) * product)));
      else
        m.eq(10, RATEP(r) == hrToS * V(r) *
                                 (PRE_EXP(r) * TemperaturePower(*this, r, tk) *
                                  (ArrheniusFactor(*this, r, tk) * product)));
    }
  });

  m.block(3, [&] {
    for (const char* c : each(ComponentList))
      m.eq(11, RATE(c) == sum(REACTIONS, [&](int r) { return RATEP(r) * COEF(c, r); }));
  });

  m.block(4, [&] { vandor::kinetics::HeatStatements(m, *this, 12, 328653936, 328654544); });

  m.block(5, [&] {
    // Weights each reaction's QH by its own RATEP, so a reaction with a negative rate enters the
    // duty with the opposite sign.
    m.eq(19, QTOT == sum(REACTIONS, [&](int r) { return QH(r) * RATEP(r); }));
  });
}

// Holders construct this model in their own files: the frame reaches its
// assignments there through these.
template void ZQ_POWERLAW::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_POWERLAW::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_POWERLAW)
VR_MODEL_EXPORTS(POWERLAW)
VR_SHARED_MODEL_HOME(ZQ_POWERLAW)
