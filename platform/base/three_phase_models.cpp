// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

#include "platform/base/three_phase_start.h"

void ZQ_PROPS_FLASH3::starts(vandor::Starter& s) {
  s.only("the list starts the split from the package's answer at the flash's T, P and composition and the "
         "fractions from its statements; what the split leaves (a phase that is absent) is the solve's, not "
         "started by the walk's order one equation at a time");
  ferrant_detail::ThreePhaseStarts(s, *this);
}

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  ferrant_detail::ThreePhase(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
