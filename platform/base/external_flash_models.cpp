// The flashes of a holder's equilibrium state: their equations and exports.
#include "platform/base/external_flash_models.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_FLASH2_EXT::equationsBody(M& m) {
  VapourLiquidSplit(m, *this);
  VapourLiquidPhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH2_EXT)

template <class M>
void ZQ_PROPS_FLASH3_EXT::equationsBody(M& m) {
  ThreePhaseSplit(m, *this);
  ThreePhasePhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH3_EXT)
