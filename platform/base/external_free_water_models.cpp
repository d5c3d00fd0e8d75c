// The free-water flash of a holder's equilibrium state: its equations and
// exports.
#include "platform/base/external_free_water_models.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_FLASH2W_EXT::equationsBody(M& m) {
  if (RefusedWithoutWater(m, *this)) return;
  FreeWaterFlashSplit(m, *this);
  FreeWaterFlashPhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2W_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH2W_EXT)
