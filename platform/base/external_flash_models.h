// The flashes of a holder's own equilibrium state: ZQ_PROPS_FLASH2_EXT
// (vapour and liquid) and ZQ_PROPS_FLASH3_EXT (vapour and two liquids).
// Their contract with the holder is set out in external_flash.h: the
// holder's T, P, compositions, fractions, phase enthalpies, vapour density
// and molar weight are references to the holder's members, on which the
// flash writes the phase equilibrium and the phase properties; its own
// members are the overall composition Z, the liquids' densities and molar
// weights, and its helpers.
//
// ZQ_PROPS_FLASH2_EXT writes the two-phase flash's split and phase
// properties (blocks 1 to 5 and 7 to 9 of ZQ_PROPS_FLASH2, including
// Murphree efficiency), with the balance defining its own Z:
//   Z(i) = X(i) (LF + VF exp(VF - VFW) K(i))     (= LF X + VF Y)
// (under Murphree: X(i) (LF + VF EFF exp(VF - VFW) K(i)) + VF (1 - EFF) YIN(i)),
// written with Y put in, as the plain flash does, so that equal starting
// compositions of the holder are no singular point.  No enthalpy of the
// mixture, no entropies, no phase factors: the holders read none.
// Equations: the 2 nc + 9 of the contract, nc for the ratios K and one for
// the clipped VF, 3 nc + 10 in all; unknowns of its own: Z, RHOL, RHOML, MWL, VFW, K
// (2 nc + 4), with YIN under Murphree, which the holder ties.  So the
// flash leaves its holder nc + 2 equations to write (T or an energy
// balance, P, and the ties of Z), as a plain flash does.
//
// ZQ_PROPS_FLASH3_EXT writes ZQ_PROPS_FLASH3's split (built on liquid 1,
// with its limitation where liquid 1 is absent) and phase properties,
// blocks 1 to 8 and 10 to 17, with the balance defining Z
//   Z(i) = X1(i) (LF1 + LF2 exp(LF2 - LFW) KLL(i) + VF exp(VF - VFW) K(i)),
// and Murphree efficiency on the vapour as the two-phase kind.  Contract:
// 3 nc + 14 equations (2 nc phase relations, 2 summations, the fractions,
// HL1, HL2, HV, RHOV, MWV, nc for Z, RHOL1, RHOL2, RHOML1, RHOML2, MWL1,
// MWL2), beside 5 nc for K, KID, KLL, GAMMA1, GAMMA2 and the two clipped
// fractions: 8 nc + 16 in all.  Like ZQ_PROPS_FLASH3 it starts its holder's liquids apart, at
// the pair's liquid-liquid split (the trivial X1 = X2 is singular); the
// holder's own start values outrank that.
//
// Members (holder references first):
//   FLASH2_EXT  T, P, Y, VF, HV, RHOV, MWV, EFFTYPE, X, LF, HL (references);
//               Z, VFW, RHOL, RHOML, MWL, K, YIN, EFF.
//   FLASH3_EXT  T, P, Y, VF, HV, RHOV, MWV, EFFTYPE, X1, X2, LF1, LF2, HL1,
//               HL2 (references); Z, VFW, RHOL1, RHOL2, RHOML1, RHOML2,
//               MWL1, MWL2, LFW, K, KID, KLL, GAMMA1, GAMMA2, YIN, EFF.
// Canonical names: YIN is the entering vapour (Y_IN, YS, Y_HYT, and the
// column stage pattern's "Z" in its Murphree tie); Z the overall (the
// condenser's and furnace's mixed feed) composition.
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
