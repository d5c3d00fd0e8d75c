// The property sub-models with entropy: their equations and exports.
#include "platform/base/entropy_models.h"

#include "platform/base/flash_start.h"
#include "platform/base/three_phase_start.h"

#include "platform/base/components.h"

template <class M>
void ZQ_PROPS_VAP_ENTR::equationsBody(M& m) {
  using namespace ferrant_detail;
  VapourCall(m, *this, 1, "properties", Z, H, RHO, MW);
  VapourEntropyCall(m, *this, 2, "entropy", Z, S);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_VAP_ENTR)
void ZQ_PROPS_VAP_ENTR::starts(vandor::Starter& s) { ferrant_detail::SinglePhaseStart(s, *this, true); }
VR_MODEL_EXPORTS(PROPS_VAP_ENTR)

template <class M>
void ZQ_PROPS_LIQ_ENTR::equationsBody(M& m) {
  using namespace ferrant_detail;
  LiquidCall(m, *this, 1, "properties", Z, H, RHO, MW, RHOML);
  LiquidEntropyCall(m, *this, 2, "entropy", Z, S);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_LIQ_ENTR)
void ZQ_PROPS_LIQ_ENTR::starts(vandor::Starter& s) { ferrant_detail::SinglePhaseStart(s, *this, false); }
VR_MODEL_EXPORTS(PROPS_LIQ_ENTR)

template <class M>
void ZQ_PROPS_FLASH2_ENTR::equationsBody(M& m) {
  using namespace ferrant_detail;
  VapourLiquid(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2_ENTR)
VR_MODEL_EXPORTS(PROPS_FLASH2_ENTR)

// The three-phase flash's start, each liquid's entropy from its own
// excess before the walk's order: the split's clip of liquid 2 is a
// run-time condition, and a record with conditions asks its earlier
// equations again after each start, so the mixture's entropy, asked after
// liquid 1's, would give liquid 2's through its fraction (the walk's
// bound where liquid 2 is absent and its fraction round-off at 0).
void ZQ_PROPS_FLASH3_ENTR::starts(vandor::Starter& s) {
  using namespace ferrant_detail;
  if (!KindStarts(s, *this)) return;
  ThreePhaseFractions(s, *this);
  s.give("liquid 1 excess", SL1);
  s.give("liquid 2 excess", SL2);
  s.follow();
}

template <class M>
void ZQ_PROPS_FLASH3_ENTR::equationsBody(M& m) {
  using namespace ferrant_detail;
  using namespace vandor::dsl;
  ThreePhase(m, *this);
  m.block(21, [&] { m.eq("entropy", S == LF1 * SL1 + LF2 * SL2 + VF * SV); });
  LiquidEntropyCall(m, *this, 22, "liquid 1 entropy", X1, SL1ID);
  LiquidEntropyCall(m, *this, 23, "liquid 2 entropy", X2, SL2ID);
  VapourEntropyCall(m, *this, 24, "vapour entropy", Y, SV);
  // The liquids' excess Gibbs energy R T Σ x ln γ, carried as the entropy
  // −R Σ x ln γ (no excess enthalpy), as the package carries it.
  auto excess = [&](int block, const char* name, auto& sl, auto& ideal, auto& x, auto& gamma) {
    m.block(block, [&] {
      m.eq(name, sl == ideal - ferrant::kGasConstant *
                                   sum(ComponentList, [px = &x, pg = &gamma](const char* c) {
                                     return (*px)(c) * ln((*pg)(c));
                                   }));
    });
  };
  excess(25, "liquid 1 excess", SL1, SL1ID, X1, GAMMA1);
  excess(26, "liquid 2 excess", SL2, SL2ID, X2, GAMMA2);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3_ENTR)
VR_MODEL_EXPORTS(PROPS_FLASH3_ENTR)
