// The free-water flash of a holder's equilibrium state: its equations and
// exports.
#include "platform/base/external_free_water_models.h"

#include "platform/base/three_phase_start.h"

template <class M>
void ZQ_PROPS_FLASH2W_EXT::equationsBody(M& m) {
  using namespace ferrant_detail;
  if (RefusedWithoutWater(m, *this)) return;
  FreeWaterFlashSplit(m, *this);
  FreeWaterFlashPhases(m, *this);
}
// The holder's free-water split once the holder has given the flash's Z
// and its T (HeldStartOf), then the holder's fractions from the flash's
// statements.
void ZQ_PROPS_FLASH2W_EXT::starts(vandor::Starter& s) { ferrant_detail::FreeWaterStarts(s, *this); }

VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2W_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH2W_EXT)
