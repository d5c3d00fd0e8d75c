// The flashes of a holder's own equilibrium state: ZQ_PROPS_FLASH2_EXT
// (vapour and liquid) and ZQ_PROPS_FLASH3_EXT (vapour and two liquids).
// Their contract with the holder is set out in external_flash.h: the
// holder's T, P, compositions, fractions, phase enthalpies, vapour density
// and molar weight are references to the holder's members, on which the
// flash writes the phase equilibrium and the phase properties; its own
// members are the overall composition Z, the liquids' densities and molar
// weights, and its helpers.
//
// Further notes: README.md in this folder, section "external_flash_models.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/external_flash.h"
#include "platform/base/three_phase_equations.h"
#include "platform/base/variable_types.h"

class ZQ_PROPS_FLASH2_EXT
    : public ZQ_Frame<ZQ_PROPS_FLASH2_EXT, ZQ_GENERICMODEL>,
      public ferrant_detail::HeldVapourLiquidKind<ZQ_PROPS_FLASH2_EXT, ZQ_DENS_MOL_LIQ> {
 public:
  explicit ZQ_PROPS_FLASH2_EXT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2_EXT\t2006.5"; }
  // From the package at the holder's T and P and the flash's Z, once the
  // holder's ties have given it (external_flash_models.cpp).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_FLASH3_EXT : public ZQ_Frame<ZQ_PROPS_FLASH3_EXT, ZQ_GENERICMODEL>,
                            public ferrant_detail::HeldThreePhaseGroup,
                            public ferrant_detail::DistributionGroup {
 public:
  explicit ZQ_PROPS_FLASH3_EXT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH3_EXT\t2006.5"; }

  template <class R>
  void members(R& r) {
    heldThreePhaseMembers(r, this);
  }
  void dims() { heldThreePhaseDims(ComponentList, this); }
  template <class A>
  void assignments(A& a) {
    heldVapourAssignments(a, ComponentList);
    ferrant_detail::ThreePhaseStart(a, *this);
  }
  // From the package at the holder's state once its ties have given the
  // flash's Z (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_FLASH2_EXT)
VR_SHARED_MODEL(ZQ_PROPS_FLASH3_EXT)
