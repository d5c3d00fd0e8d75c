// Specific-volume fit of a flashing relief stream (ZQ_PSV_SPECVOLC): the
// member FIT_SPECVOL of the Simpson HEM and Diener relief methods, also a
// model type of its own.
//
// The inlet fluid (composition Z, entropy S_IN) is flashed isentropically
// at three points (blocks 1 to 84, one point flash each):
//   P1 = min(P, P_T0), the inlet or its vapour pressure, P_T0 from the
//        inlet phase factors (block 85);
//   P3 = POUT, but 0.5 P1 when POUT lies below that ("ZQ_If6") and
//        max(P1 - 0.1, 0.001) when POUT lies within 0.1 of P1 ("ZQ_If7");
//   P2 = (P1 + P3) / 2.
// Their homogeneous molar volumes V_E1..V_E3 are fitted by
//   v(p) = V_E1 (1 + SIM_ALPHA_X ((P1 / p)^SIM_BETA_X - 1)),
// which passes through point 1 whatever the factors: "sim_alpha_x_fit"
// puts point 2 on the curve, RESID = 0 point 3, and "resid_zero"
// (|RESID| + max(-DERIV, 0) = 0) keeps the root where RESID rises with
// SIM_BETA_X, ruling out the spurious root SIM_BETA_X = 0.  The factors
// leave through PCOPY1 as SIM_ALPHA and SIM_BETA; V_A = V_E1 / MW is the
// curve's volume per unit mass at P1.  The holder ties P, POUT, S_IN (or
// S_INO), Z (or ZIN, FIN), MW and the phase factors, and reads SIM_ALPHA,
// SIM_BETA, V_A and P1.
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored); the point flash arrays are sized by the
// same options in the assignments' two passes:
//  - VALIDPHASES "Vapor-Liquid" with TRUECOMPS "No": the two-phase
//    flashes ENTR_2P1..3 (run positions 1-8); with TRUECOMPS "Yes": the
//    electrolyte flashes ENTR_2EP1..3 (positions 9-17, each over the
//    point's own ZPk, S_INPk and generation rates GENPk, which block 89
//    carries from the inlet's FIN, S_INO and ZIN); "Vapor-Liquid-Liquid":
//    the three-phase flashes ENTR_3P1..3 (positions 18-28, the two liquids
//    mixed with BETAEk = LF1Ek / LFEk by PDIVIDE).  Any other value has no
//    point flash and no block 85: P_T0 and the point variables have no
//    equation and the assembly's non-square report names them.
//  - "Vapor-Liquid-Liquid" with TRUECOMPS "Yes": block 89 is written, but
//    no point flash ties the generation rates and the three-phase flashes
//    read Z and S_IN, which a true-component holder leaves untied (it ties
//    FIN, S_INO, ZIN): that system is not square, and a holder must not
//    offer the combination.
//  - POLYMERPROP "Yes" (a holder's "yes" alike): block 102 ties each point
//    flash's polymer attributes to ZMOMC, SFLOWC and SMOMC.  The
//    electrolyte flashes have none: with TRUECOMPS "Yes" the polymer
//    settings (assignments 45-50) and ties ("ZQ_Eqn119" to "ZQ_Eqn127")
//    are left out.
//
// Bases of the true-component members: FIN, ZIN and S_INO are per
// apparent mole of the feed (the holders tie them to the feed's flow,
// composition and entropy); ZPk and S_INPk are on the true basis of the
// point's electrolyte flash.
//
// Starts (the walk, starts()), alone from the fixed inputs as in a holder
// from its ties: the vapour pressure P_T0 and the three pressures of
// blocks 85 to 88; at each point its flash's ties to the point, the
// flash's own start (its package's state of the inlet's entropy at the
// point's pressure: temperature, split and phases), the ties again for
// what it gave back, the two liquids as one and the point's volume; then
// V_A, the rises DV1 and DV2, the exponent SIM_BETA_X at the root of the
// fit's residual (searched from the top of its range down: the residual
// is 0 at 0 too), DERIV, SIM_ALPHA_X from point 2, and the copies handed
// out.  With true components each point takes the inlet per true mole of
// its own generation: the electrolyte point flash gives that first, then
// the point's FP, ZP and S_INP follow (statements 98 to 106) and the flash
// starts from them.  From the flashes' and the fit's own
// defaults the volumes of the three points started equal, so that the
// fit's rows drove SIM_BETA_X to its bound and SIM_ALPHA_X beyond any
// scale before the flashes had moved.
//
// Procedure identifiers of this model (distinct in the library):
// kDivideCalls (one per point) and kAlphaCall, kBetaCall below.  Nothing
// is guarded: zero densities, MW, DV2, P2 or P3 and a non-positive ratio
// under ln give non-finite residuals named by the host.  Conventions:
// models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_SPECVOLC : public ZQ_Frame<ZQ_PSV_SPECVOLC, ZQ_GENERICMODEL>,
                        public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_SPECVOLC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_SPECVOLC\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;
  using Rates = ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE>;
  using Flash2 = ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR>;
  using FlashE = ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH>;
  using Flash3 = ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  ZQ_VALIDPHASETYPE VALIDPHASES;
  // --- inlet state and outlet pressure ---
  ZQ_PRESSURE P;
  Composition Z;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE POUT, P_T0;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  // --- the fit ---
  ZQ_CONSTANT SIM_ALPHA;
  ZQ_NOTYPE SIM_BETA;
  ZQ_CONSTANT SIM_ALPHA_X;
  ZQ_NOTYPE SIM_BETA_X;
  ZQ_VOL_MOL V_E0;
  ZQ_VOL_MASS V_A;
  ZQ_NOTYPE DV1_X, DV2_X;
  ZQ_VOL_MOL DV1, DV2;
  ZQ_NOTYPE DERIV, RESID;
  // --- flash points 1, 2, 3 ---
  ZQ_PRESSURE P1;
  ZQ_TEMPERATURE T1;
  ZQ_VOL_MOL V_E1;
  ZQ_FRACTION LFE1, LF1E1, LF2E1, VFE1;
  ZQ_DENS_MOL_VAP RHOVE1;
  ZQ_DENS_MOL_LIQ RHOLE1, RHOL1E1, RHOL2E1;
  ZQ_FRACTION BETAE1;
  ZQ_PRESSURE P2;
  ZQ_TEMPERATURE T2;
  ZQ_VOL_MOL V_E2;
  ZQ_FRACTION LFE2, LF1E2, LF2E2, VFE2;
  ZQ_DENS_MOL_VAP RHOVE2;
  ZQ_DENS_MOL_LIQ RHOLE2, RHOL1E2, RHOL2E2;
  ZQ_FRACTION BETAE2;
  ZQ_PRESSURE P3;
  ZQ_TEMPERATURE T3;
  ZQ_VOL_MOL V_E3;
  ZQ_FRACTION LFE3, LF1E3, LF2E3, VFE3;
  ZQ_DENS_MOL_VAP RHOVE3;
  ZQ_DENS_MOL_LIQ RHOLE3, RHOL1E3, RHOL2E3;
  ZQ_FRACTION BETAE3;
  // --- true components ---
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL FP1, FP2, FP3, FIN;
  Rates GENP1, GENP2, GENP3;
  ZQ_ENTR_MOL S_INO, S_INP1, S_INP2, S_INP3;
  Composition ZIN, ZP1, ZP2, ZP3;
  // --- the point flashes, at most one kind with element 1 ---
  Flash2 ENTR_2P1;
  ZQ_INTEGERSET ZQ_ENTR_2P1_SET1;
  FlashE ENTR_2EP1;
  ZQ_INTEGERSET ZQ_ENTR_2EP1_SET1;
  Flash3 ENTR_3P1;
  ZQ_INTEGERSET ZQ_ENTR_3P1_SET1;
  Flash2 ENTR_2P2;
  ZQ_INTEGERSET ZQ_ENTR_2P2_SET1;
  FlashE ENTR_2EP2;
  ZQ_INTEGERSET ZQ_ENTR_2EP2_SET1;
  Flash3 ENTR_3P2;
  ZQ_INTEGERSET ZQ_ENTR_3P2_SET1;
  Flash2 ENTR_2P3;
  ZQ_INTEGERSET ZQ_ENTR_2P3_SET1;
  FlashE ENTR_2EP3;
  ZQ_INTEGERSET ZQ_ENTR_2EP3_SET1;
  Flash3 ENTR_3P3;
  ZQ_INTEGERSET ZQ_ENTR_3P3_SET1;
  // --- polymer attributes ---
  ZQ_YESNO POLYMERPROP;
  ZQ_STRINGSET SEGMENTS;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // One flash point's members, by reference (k = 1, 2, 3).
  struct Point {
    Flash2& two;
    FlashE& electrolyte;
    Flash3& three;
    ZQ_INTEGERSET &twoSet, &electrolyteSet, &threeSet;
    ZQ_PRESSURE& P;
    ZQ_TEMPERATURE& T;
    ZQ_VOL_MOL& V_E;
    ZQ_FRACTION &LFE, &LF1E, &LF2E, &VFE;
    ZQ_DENS_MOL_VAP& RHOVE;
    ZQ_DENS_MOL_LIQ &RHOLE, &RHOL1E, &RHOL2E;
    ZQ_FRACTION& BETAE;
    ZQ_FLOW_MOL& FP;
    Rates& GENP;
    ZQ_ENTR_MOL& S_INP;
    Composition& ZP;
  };
  Point point(int k);

  // From the inlet (its fixed inputs, or a holder's ties): the flashing
  // pressure and the three point pressures, each point's flash on the
  // inlet's isentrope there and its volume, then the fit through them.
  void starts(vandor::Starter& s);

  // The point flashes the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  using Layout = vandor::relief::FlashOptionLayout;

  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kDivideCalls[3] = {331300416, 331300928, 331301440};
  static constexpr int kAlphaCall = 331319264;
  static constexpr int kBetaCall = 331319768;
  // The fit's exponent at most (its upper bound).
  static constexpr double kLargestExponent = 10.0;

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_SPECVOLC)
