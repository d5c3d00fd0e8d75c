// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

#include "platform/base/three_phase_start.h"

void ZQ_PROPS_FLASH3::starts(vandor::Starter& s) {
  s.alone("followed, a multistage cooler's start with true components and no liquid did not solve");
  ferrant_detail::ThreePhaseStarts(s, *this);
}

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  ferrant_detail::ThreePhase(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
