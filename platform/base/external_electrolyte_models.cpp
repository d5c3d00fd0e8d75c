// The electrolyte flash of a holder's equilibrium state: its equations and
// export.
#include "platform/base/external_electrolyte_models.h"

template <class M>
void ZQ_PROPS_EFLASH_EXT::equationsBody(M& m) {
  using namespace ferrant_detail;
  using namespace vandor::dsl;
  VapourLiquidSplit(m, *this, HeldPhasesOf(VALIDPHASES));
  MixtureEnthalpy(m, *this);
  VapourLiquidPhases(m, *this);
  // No reactions: nothing generated, written on the holder's member.
  m.block(17, [&] {
    for (const char* c : each(ComponentList)) m.eq("generation", single(Held(GEN)(c)));
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_EFLASH_EXT)
VR_MODEL_EXPORTS(PROPS_EFLASH_EXT)
