// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  ThreePhase(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
