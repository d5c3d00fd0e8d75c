// The three-phase flash pair (inlet I, outlet O) and the two pressure-drop
// points of the pipes computed at their two ends, each array with its
// presence set.  The pipes declare them last among their sub-models and
// register them together, each presence set just before its array.
#pragma once
#include "framework/framework.h"
#include "models/pipes/pipeprescalc.h"
#include "platform/base/three_phase_models.h"

namespace vandor::pipes {

struct ThreePhasePointMembers {
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3I;
  ZQ_INTEGERSET ZQ_PFLASH3I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3O;
  ZQ_INTEGERSET ZQ_PFLASH3O_SET1;
  ZQ_ARRAY_I<ZQ_PIPEPRESCALC, ZQ_PIPEPRESCALC> PCALC;
  ZQ_INTEGERSET ZQ_PCALC_SET1;

  // Each array over its presence set.
  void SetPointDims() {
    (*PFLASH3I).SetDim(ZQ_PFLASH3I_SET1);
    (*PFLASH3O).SetDim(ZQ_PFLASH3O_SET1);
    (*PCALC).SetDim(ZQ_PCALC_SET1);
  }
};

// The points' DX is the pipe's equivalent length, itself the holder's.
template <class R, class Pipe>
void RegisterThreePhasePoints(R& r, Pipe& p) {
  r(p.ZQ_PFLASH3I_SET1, "ZQ_PFLASH3I_SET1", nullptr);
  r(p.PFLASH3I, "PFLASH3I", nullptr);
  r(p.ZQ_PFLASH3O_SET1, "ZQ_PFLASH3O_SET1", nullptr);
  r(p.PFLASH3O, "PFLASH3O", nullptr);
  r(p.ZQ_PCALC_SET1, "ZQ_PCALC_SET1", nullptr);
  ZQ_Type* points = r(p.PCALC, "PCALC", nullptr);
  if (points != nullptr) points->ExternalsMap("DX\0L_EQV\0");
}

}  // namespace vandor::pipes
