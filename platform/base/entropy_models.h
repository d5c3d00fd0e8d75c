// Property sub-models with entropy, for holders that flash isentropically
// (relief valves and their flow methods): a vapour (ZQ_PROPS_VAP_ENTR), a
// liquid (ZQ_PROPS_LIQ_ENTR), the two-phase flash (ZQ_PROPS_FLASH2_ENTR)
// and the three-phase flash (ZQ_PROPS_FLASH3_ENTR).
//
// Each relates its temperature, pressure and composition to its results,
// entropy included, and writes no equation on the composition, so it has
// component count + 2 degrees of freedom (not counting the Murphree and
// polymer inputs): any one of T, H or S, with P and the composition.
// Holders tie (T, P, Z) at an inlet and read H and S back, or tie (P, S, Z)
// downstream of an isentropic change and read T, the split, densities and
// molar weights back: the same equations then solve as a pressure-entropy
// flash.
//
// Single phases.  The results come from one property call (PVAPPROPS,
// PLIQPROPS) and the entropy from the phase's entropy call (PVAPENTR,
// PLIQENTR), all at the sub-model's T, P and Z.  Kinds and their holders
// name the members T, P, Z, H, RHO, MW, S; the liquid adds its mass density
// RHOML (the liquid call gives it) and the polymer group.  The vapour has
// no polymer group: its holders give it none.  Canonical names (other
// spellings where holders name them by role): composition Z (mole
// fractions); H the phase's molar enthalpy (vapour or liquid), RHO its
// molar density, MW its molar weight, S its molar entropy.
//
// The package's liquid entropy does not depend on pressure (an
// incompressible liquid without thermal expansion), so pumping a liquid
// isentropically leaves its temperature as it was.
//
// Two-phase flash.  ZQ_PROPS_FLASH2_ENTR is the vapour-liquid flash of
// ZQ_PROPS_FLASH2, members and equations alike (VapourLiquidKind,
// VapourLiquid): its entropies S = LF SL + VF SV and phase factors
// VFACTOR = 1 − exp(VFW − VF), LFACTOR = 0, with which the relief models'
// inlet relation P_T0 (1 − LFACTOR) = P (1 − VFACTOR) gives the bubble
// pressure of a subcooled liquid, P in the two-phase region and the dew
// pressure of a superheated vapour.  Holders' names: T, P, X, Y, Z, LF, VF,
// H, HL, HV, RHOL, RHOV, MWL, MWV, S, SL, SV, VFACTOR, LFACTOR; the polymer
// segment set is POLYMER_SET (holders: SEGMENTS), ZMOM, SFLOW, SMOM
// (ZMOMC, SFLOWC, SMOMC), the switch POLYMER_FLAG ("polymer option",
// POLYMERPROP).
//
// Three-phase flash.  ZQ_PROPS_FLASH3_ENTR is ZQ_PROPS_FLASH3 (members,
// starting point and equations: ThreePhaseKind, ThreePhase) with the
// phases' entropies and phase factors:
//   S = LF1 SL1 + LF2 SL2 + VF SV,
//   SLk = SLkID − R Σ Xk(i) ln γk(i)        (k = 1, 2),
// SLkID the ideal-solution entropy of liquid k (PLIQENTR) and γk its NRTL
// activity coefficients (GAMMA1, GAMMA2): the excess Gibbs energy of the
// liquids is carried as entropy, as the package does (H_E = 0), so the
// entropies agree with the equilibrium ratios the flash uses (a liquid
// entropy without it would not).  R = 8.31446261815324 kJ/(kmol·K).
// Phase factors: L1FACTOR = L2FACTOR = 0 and VFACTOR = 1 − exp(VFW − VF),
// so that P_T0 (1 − L1FACTOR)(1 − L2FACTOR) = P (1 − VFACTOR) gives
// P_T0 = P exp(VFW − VF): the bubble pressure Σ γ1 x1 Psat of the liquids
// where there is no vapour, P where vapour and liquid 1 coexist, and the
// dew pressure towards liquid 1 of a vapour alone (liquid 1 is the flash's
// reference phase; see ZQ_PROPS_FLASH3).  Holders' names: T, P, X1, X2, Y,
// Z, LF1, LF2, VF, S, SL1, SL2, SV, H, HL1, HL2, HV, RHOL1, RHOL2, RHOV,
// MWL1, MWL2, MWV, VFACTOR, L1FACTOR, L2FACTOR and the polymer group.
//
// Member order (holders of these kinds tie by name, never by position):
//   VAP_ENTR     T, P, Z, H, RHO, MW, S;
//   LIQ_ENTR     T, P, Z, H, RHO, MW, S, RHOML, then the polymer group;
//   FLASH2_ENTR  those of ZQ_PROPS_FLASH2;
//   FLASH3_ENTR  those of ZQ_PROPS_FLASH3 up to L2FACTOR, then S, SL1, SL2,
//                SV, SL1ID, SL2ID and the polymer group.
// Fraction types: LF and VF of the two-phase kind are ZQ_FRACTION and the
// three-phase fractions the wide type, as in the plain flashes; holders'
// texts give ZQ_LIQFRACTION/ZQ_VAPFRACTION (the same bounds as
// ZQ_FRACTION).
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_PROPS_VAP_ENTR : public ZQ_Frame<ZQ_PROPS_VAP_ENTR, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PROPS_VAP_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_VAP_ENTR\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_VAP H;
  ZQ_DENS_MOL_VAP RHO;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL_VAP S;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Mole fractions");
    r(H, "H", "Vapour molar enthalpy");
    r(RHO, "RHO", "Vapour molar density");
    r(MW, "MW", "Molar weight");
    r(S, "S", "Vapour molar entropy");
  }
  void dims() { (*Z).SetDim(*ComponentList); }
  // Its calls at the given state (flash_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_LIQ_ENTR : public ZQ_Frame<ZQ_PROPS_LIQ_ENTR, ZQ_GENERICMODEL>,
                          public ferrant_detail::PolymerGroup {
 public:
  explicit ZQ_PROPS_LIQ_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_LIQ_ENTR\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_LIQ H;
  ZQ_DENS_MOL_LIQ RHO;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL_LIQ S;
  ZQ_DENS_MASS_LIQ RHOML;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Mole fractions");
    r(H, "H", "Liquid molar enthalpy");
    r(RHO, "RHO", "Liquid molar density");
    r(MW, "MW", "Molar weight");
    r(S, "S", "Liquid molar entropy");
    r(RHOML, "RHOML", "Liquid mass density");
    polymerMembers(r);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
  }
  // Its calls at the given state (flash_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_FLASH2_ENTR
    : public ZQ_Frame<ZQ_PROPS_FLASH2_ENTR, ZQ_GENERICMODEL>,
      public ferrant_detail::VapourLiquidKind<ZQ_PROPS_FLASH2_ENTR> {
 public:
  explicit ZQ_PROPS_FLASH2_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2_ENTR\t2006.5"; }
  VR_EQUATIONS;
};

// The three-phase kind's own members stand between the flash's and the
// polymer group, so it registers its members itself.
class ZQ_PROPS_FLASH3_ENTR : public ZQ_Frame<ZQ_PROPS_FLASH3_ENTR, ZQ_GENERICMODEL>,
                             public ferrant_detail::ThreePhaseKind<ZQ_PROPS_FLASH3_ENTR> {
 public:
  explicit ZQ_PROPS_FLASH3_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH3_ENTR\t2006.5"; }

  ZQ_ENTR_MOL S;
  ZQ_ENTR_MOL_LIQ SL1, SL2;
  ZQ_ENTR_MOL_VAP SV;
  ZQ_ENTR_MOL_LIQ SL1ID, SL2ID;

  template <class R>
  void members(R& r) {
    threePhaseMembers(r);
    r(S, "S", "Molar entropy");
    r(SL1, "SL1", "Liquid 1 molar entropy");
    r(SL2, "SL2", "Liquid 2 molar entropy");
    r(SV, "SV", "Vapour molar entropy");
    r(SL1ID, "SL1ID", "Liquid 1 ideal-solution molar entropy");
    r(SL2ID, "SL2ID", "Liquid 2 ideal-solution molar entropy");
    polymerMembers(r);
  }
  // From the package at the given state (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_VAP_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_LIQ_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_FLASH2_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_FLASH3_ENTR)
