// The property sub-models with entropy: their equations and exports.
#include "platform/base/entropy_models.h"

#include "platform/base/components.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_VAP_ENTR::equationsBody(M& m) {
  VapourCall(m, *this, 1, "properties", Z, H, RHO, MW);
  VapourEntropyCall(m, *this, 2, "entropy", Z, S);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_VAP_ENTR)
VR_MODEL_EXPORTS(PROPS_VAP_ENTR)

template <class M>
void ZQ_PROPS_LIQ_ENTR::equationsBody(M& m) {
  LiquidCall(m, *this, 1, "properties", Z, H, RHO, MW, RHOML);
  LiquidEntropyCall(m, *this, 2, "entropy", Z, S);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_LIQ_ENTR)
VR_MODEL_EXPORTS(PROPS_LIQ_ENTR)

template <class M>
void ZQ_PROPS_FLASH2_ENTR::equationsBody(M& m) {
  VapourLiquid(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2_ENTR)
VR_MODEL_EXPORTS(PROPS_FLASH2_ENTR)

template <class M>
void ZQ_PROPS_FLASH3_ENTR::equationsBody(M& m) {
  using namespace vandor::dsl;
  ThreePhase(m, *this);
  m.block(21, [&] { m.eq("entropy", S == LF1 * SL1 + LF2 * SL2 + VF * SV); });
  LiquidEntropyCall(m, *this, 22, "liquid 1 entropy", X1, SL1ID);
  LiquidEntropyCall(m, *this, 23, "liquid 2 entropy", X2, SL2ID);
  VapourEntropyCall(m, *this, 24, "vapour entropy", Y, SV);
  // The liquids' excess Gibbs energy R T Σ x ln γ, carried as the entropy
  // −R Σ x ln γ (no excess enthalpy), as the package carries it.
  m.block(25, [&] {
    m.eq("liquid 1 excess",
         SL1 == SL1ID - ferrant::kGasConstant * sum(ComponentList, [&](const char* c) {
                          return X1(c) * ln(GAMMA1(c));
                        }));
  });
  m.block(26, [&] {
    m.eq("liquid 2 excess",
         SL2 == SL2ID - ferrant::kGasConstant * sum(ComponentList, [&](const char* c) {
                          return X2(c) * ln(GAMMA2(c));
                        }));
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3_ENTR)
VR_MODEL_EXPORTS(PROPS_FLASH3_ENTR)
