// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  ferrant_detail::ThreePhase(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
