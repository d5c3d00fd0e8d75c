// The free-water flash of a holder's own equilibrium state,
// ZQ_PROPS_FLASH2W_EXT: vapour, hydrocarbon liquid 1 and free water as
// liquid 2, held by the petroleum-column stage, reboiler and condenser, the
// furnace and the column stage under "Vapor-Liquid-FreeWater".
//
// Options: WATERID (global link, the water component) and the holder's
// EFFTYPE ("Murphree" with the flash's EFF and YIN).
//
// Further notes: README.md in this folder, section "external_free_water_models.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/external_flash.h"
#include "platform/base/free_water_models.h"
#include "platform/base/variable_types.h"

class ZQ_PROPS_FLASH2W_EXT : public ZQ_Frame<ZQ_PROPS_FLASH2W_EXT, ZQ_GENERICMODEL>,
                             public ferrant_detail::WaterGroup,
                             public ferrant_detail::HeldThreePhaseGroup {
 public:
  explicit ZQ_PROPS_FLASH2W_EXT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2W_EXT\t2006.5"; }

  template <class R>
  void members(R& r) {
    waterMembers(r);
    heldThreePhaseMembers(r);
  }
  void dims() { heldThreePhaseDims(ComponentList); }
  template <class A>
  void assignments(A& a) {
    heldVapourAssignments(a, ComponentList);
    ferrant_detail::FreeWaterFlashStart(*this, a);
  }
  // From the package at the holder's T and P and the flash's Z, once the
  // holder has given them (three_phase_start.h: HeldStartOf).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_FLASH2W_EXT)
