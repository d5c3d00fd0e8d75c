// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

#include "platform/base/three_phase_start.h"

void ZQ_PROPS_FLASH3::starts(vandor::Starter& s) {
  s.only("the list starts the split from the package's answer at the flash's T, P and composition, the "
         "fractions from its statements and the rest by the walk's order from them; without that split the "
         "flash is the solve's, not started by the walk's order one equation at a time");
  // Liquids starting alike must have one of them absent, since with both standing at one
  // composition the matrix is singular.
  ferrant_detail::ThreePhaseStarts(s, *this);
}

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  // The vapour factor tells how far the vapour is from forming: VFW = -0.1 clips to VF = 0 and
  // gives 1 - exp(-0.1) = 0.095.
  ferrant_detail::ThreePhase(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
