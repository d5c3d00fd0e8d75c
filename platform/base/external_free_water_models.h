// The free-water flash of a holder's own equilibrium state,
// ZQ_PROPS_FLASH2W_EXT: vapour, hydrocarbon liquid 1 and free water as
// liquid 2, held by the petroleum-column stage, reboiler and condenser, the
// furnace and the column stage under "Vapor-Liquid-FreeWater".
//
// Its contract with the holder is that of the _EXT kinds (external_flash.h)
// with two liquids: the holder's T, P, Y, X1, X2, VF, LF1, LF2, HV, HL1,
// HL2, RHOV, MWV and EFFTYPE are references to the holder's members of the
// same names and types, on which the flash writes the equilibrium; the
// flash's own members are the overall composition Z (computed, never a
// reference: the condenser and the furnace tie it to their mixed feed), the
// liquids' molar and mass densities and molar weights RHOL1, RHOL2, RHOML1,
// RHOML2, MWL1, MWL2 (the holders tie those they read), its helpers and the
// Murphree inputs YIN and EFF.
//
// The equations are ZQ_PROPS_FLASH2W's (free_water_models.h: free water
// found through WATERID, liquid 2 pure water, the water's relation with its
// wide factor, VF clipped within what free water leaves), blocks 1 to 8 and
// 10 to 15, without the mixture enthalpy H: no holder reads one.
// Equations: the 3 nc + 14 of the contract
//   2 nc phase relations (the vapour's with liquid 1, the free water's),
//   2 summations (Σ X1 = Σ Y, Σ X1 = Σ X2), the fractions LF1 + LF2 + VF = 1,
//   HL1, HL2, HV, RHOV, MWV, nc for Z, RHOL1, RHOL2, RHOML1, RHOML2, MWL1,
//   MWL2,
// beside 3 nc for K, KID, GAMMA1 and the two clipped fractions (VF from
// VFW, LF2 from LFW): 6 nc + 16 in all.  Unknowns of its own: Z, VFW, LFW,
// RHOL1, RHOL2, RHOML1, RHOML2, MWL1, MWL2, K, KID, GAMMA1 (4 nc + 8), and
// YIN under Murphree, which the holder ties.  So the flash leaves its holder
// nc + 2 equations to write (T or an energy balance, P, and the ties of Z
// or its component balances), as a plain flash does.
//
// A list without the water component is refused at set-up, as by the
// plain kind.
//
// The start: where its holder gives its Z and T (HeldStartOf,
// three_phase_start.h), from the package's free-water split there;
// otherwise the flash starts its holder's state as ZQ_PROPS_FLASH2W
// starts its own (liquid 1 with water at its solubility, a little pure free
// water, VF = 0.5, the vapour in equilibrium with liquid 1), and gives the
// holder's LF2 and the water's X2 the wide bounds the plain kind gives its
// own (±10 and 10: Newton's steps must not be held on a clip's corner).
//
// Members (WATERID, then the holder references, then its own):
//   WATERID (global link); T, P, Y, VF, HV, RHOV, MWV, EFFTYPE, X1, X2, LF1,
//   LF2, HL1, HL2 (references); Z, VFW, RHOL1, RHOL2, RHOML1, RHOML2, MWL1,
//   MWL2, LFW, K, KID, GAMMA1, YIN, EFF.
// Canonical names: YIN is the entering vapour (Y_IN in the reboiler, YS in
// the petroleum-column stage, Y_HYT in the condenser, and the column
// stage's Murphree tie written on "Z"); X1, X2 the hydrocarbon liquid and
// the free water, 1 and 2 in every holder; Z the overall composition (the
// condenser's and furnace's mixed feed).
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
