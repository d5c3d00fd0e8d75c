// The flashes of a holder's equilibrium state: their equations and exports.
#include "platform/base/external_flash_models.h"

#include "platform/base/flash_start.h"
#include "platform/base/three_phase_start.h"

// The holder's split at its T and P once its overall composition is
// known (a holder that ties Z to its mixed feed, as the condenser and the
// furnace do, and lists the flash after that tie), then the holder's
// fractions from the flash's statements.
void ZQ_PROPS_FLASH2_EXT::starts(vandor::Starter& s) {
  using namespace ferrant_detail;
  s.only("until the holder's ties give the flash its overall composition there is no split to start from: "
         "the walk's order would start the phases' compositions and fractions from the type's defaults, and, "
         "started, they would stay so when the ties come");
  SplitStart(s, *this, ComponentList);
  ClippedFractions(s, {{"clipped", &*VF}}, *LF);
}

template <class M>
void ZQ_PROPS_FLASH2_EXT::equationsBody(M& m) {
  using namespace ferrant_detail;
  VapourLiquidSplit(m, *this);
  VapourLiquidPhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH2_EXT)

// The holder's three-phase split once the holder's ties have given the
// flash's Z, then the holder's fractions from the flash's statements.
void ZQ_PROPS_FLASH3_EXT::starts(vandor::Starter& s) { ferrant_detail::ThreePhaseStarts(s, *this); }

template <class M>
void ZQ_PROPS_FLASH3_EXT::equationsBody(M& m) {
  using namespace ferrant_detail;
  ThreePhaseSplit(m, *this);
  ThreePhasePhases(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3_EXT)
VR_MODEL_EXPORTS(PROPS_FLASH3_EXT)
