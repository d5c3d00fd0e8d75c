// Diener two-phase relief (ZQ_PSV_DIENER): the "Diener" flow method of the
// relief valve block.
//
// The inlet (P, S_IN, Z) is flashed isentropically to the throat pressure
// PA (blocks 1 to 35: TA and the throat phases; three phases combined in
// block 35, BETAA = LF1A / LFA by PDIVIDE).  FIT_SPECVOL (ZQ_PSV_SPECVOLC,
// a plain member) fits the two-phase specific volume along the isentrope
// and gives SIM_ALPHA, SIM_BETA, V_A and PSAT back (blocks 36 to 45).  The
// routine behind PDIENER_INTEGRATION integrates that volume twice:
// "Critical_Flux_calc" gives the critical flux GC, its throat pressure
// PVC_CRIT and area ratio, "Flux_calc" the flux G2 to PA with PVC and the
// area ratio SIGMA_STAR2.  Blocks 48 to 54 form the qualities X0O and X0A,
// the void fractions
//   eps(x, r) = 1 - 2 (1 - x)^2 / (1 - 2 (x + EPS) + sqrt(1 + 4 x (1 - x) (r - 1))),
// r the ratio of liquid to vapour mass density, the two-phase volumes
// x^2 / (eps rhoV) + (1 - x)^2 / ((1 - eps) rhoL) at outlet and throat and
// the throat's homogeneous volume VHOM_VC.  Block 56 recovers the pressure
// from the throat to POUT:
//   PVC + G2 max(G2, 1) (SIGMA_STAR (V_VC - SIGMA_STAR V_OUT) / D - ZETA_FORM VHOM_VC / 2) / UCF3
//     = POUT,   D = 1 - (1 - SIGMA_STAR^0.25) (1 - SIGMA_STAR);
// the flux enters squared and the term is brought from Pa to bar by UCF3
// (a flux times a volume alone is no pressure: the relation had no
// physical root), the square written G2 max(G2, 1) so that G2 = 0, the
// flux to a throat at the inlet pressure and G2's bound, is no stationary
// point of the row; the root is the same for every flux of 1 kg/(m2 s) and
// more.  "LimitFlowBelowCritical": GC with CRITICAL_FLOW = 1
// while POUT < P_CRIT = 2/3 PVC_CRIT, else G2 with 0 (a tie sub-critical);
// the switch reads 2/3 PVC_CRIT, the same side as P_CRIT wherever block 57
// holds, since P_CRIT lags its row under damped steps and flipped the
// switch between a step's trial points.
// V_OUT, V_VC and VHOM_VC are registered as molar volumes but hold
// mass-specific ones (m3/kg); the type's bounds leave them alone.  The
// void fractions ETA_OUT and ETA_VC are bounded below at -0.01, not their
// type's 0: a liquid's (quality 0) is -EPS / (1 - EPS).
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored); the flash arrays are sized by the same
// options in the assignments' two passes, and VALIDPHASES, TRUECOMPS and
// CHEMISTRYNAME (the latter two only with "Yes") go down to the fit:
//  - VALIDPHASES "Vapor-Liquid" with TRUECOMPS "No": ENTR_A2 (blocks
//    1-10); with "Yes": the electrolyte flash ENTR_EA2 (blocks 11-21,
//    assignments 21-23); "Vapor-Liquid-Liquid": ENTR_A3 (blocks 22-35).
//    MWLA of block 35 is LF1A MWL1A + LF2A MWL2A, each liquid weighted by
//    its share of all moles: smaller than the liquid's molar weight by the
//    factor LFA.  Any other value has no throat flash, and the throat
//    variables are left without equations (not square in a holder);
//    "Vapor-Liquid-Liquid" with "Yes" is not square either (the fit's).
//  - CONSTANTSIGMA "No" (also unassigned): SIGMA_STAR = SIGMA_STAR2 and the
//    form resistance from C_DIENER, A0, KV; any other value: SIGMA_STAR =
//    AREA_RATIO and ZETA_FORM = 0 (block 55).
//  - POLYMERPROP "Yes": the polymer attributes pass to the fit and to the
//    flash (block 59).  The electrolyte flash has none: with TRUECOMPS
//    "Yes" the flash's settings (assignments 30-31) and ties ("ZQ_Eqn77" to
//    "ZQ_Eqn79") are left out, the fit's kept.
//
// Starts (the walk, starts()), alone from the fixed inputs as in a holder
// from its ties: the fit's inputs down from the method's (S_IN, Z, the
// phase factors of one liquid or of two, MW, P, POUT), the fit's own
// starts (its point flashes on the inlet's isentrope by their package),
// its results back; the critical integration's call at them, which gives
// GC and its throat PVC_CRIT; the outlet's quality, void fraction and
// slip volume from the outlet state; then the throat pressure PA where the
// pressure the throat recovers meets POUT, searched from the inlet
// pressure down (there the flux is 0 and the throat recovers to more than
// the outlet's pressure), each trial running the throat flash at PA on
// S_IN, the throat integration's call, the area ratio and form resistance
// and the throat's quality, void fraction and volumes; last the flux and
// regime the switch takes.  With true components the throat flash's
// generation comes first, for the holder's feed per true mole.
//
// The holder ties P, POUT, S_IN, Z (or FIN, S_INO, ZIN, GENVC), MW, the
// phase factors, the outlet state (VFO, LFO, RHOVO, RHOLO, MWVO, MWLO),
// A0, AREA_RATIO, C_DIENER, KV and INTEGRATION_POINTS, and reads FLUX.
// V_V0, V_L0, V_0, X0, ETA_A, ETA_A_X, FL, HEM_A, LFO, RHOL1O, RHOL2O and
// the unit factors are carried and enter no equation.  Procedure
// identifiers (distinct in the library): kDivideCall, kCriticalCall,
// kThroatCall.  Conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/psv_volume_fit.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_DIENER : public ZQ_Frame<ZQ_PSV_DIENER, ZQ_GENERICMODEL>,
                      public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_DIENER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_DIENER\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO CONSTANTSIGMA;
  // --- inlet state, carried ---
  ZQ_PRESSURE P;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_FRACTION X0;
  ZQ_POSITIVE ETA_A, ETA_A_X;
  // --- the flow ---
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUX;
  Composition Z;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE POUT;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  // --- the fit's results and the integrations ---
  ZQ_VOL_MASS V_A;
  ZQ_PRESSURE PSAT, PVC, PVC_CRIT, P_CRIT;
  ZQ_NOTYPE FL, C_DIENER, KV, ZETA_FORM, SIGMA_STAR, SIGMA_STAR2, SIGMA_STAR_CRIT;
  // --- two-phase volumes, qualities and void fractions ---
  ZQ_VOL_MOL V_OUT, VHOM_VC, V_VC;
  ZQ_FRACTION X0O, X0A, ETA_OUT, ETA_VC;
  ZQ_NOTYPE HEM_A;
  ZQ_FLUX_MASS G2, GC;
  ZQ_AREA A0;
  ZQ_CONSTANT AREA_RATIO;
  ZQ_NOTYPE SIM_ALPHA, SIM_BETA, INTEGRATION_POINTS;
  // --- the throat ---
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- the outlet, from the holder ---
  ZQ_FRACTION LFO, VFO;
  ZQ_DENS_MOL_VAP RHOVO;
  ZQ_DENS_MOL_LIQ RHOLO;
  ZQ_MOLWEIGHT MWVO, MWLO;
  ZQ_DENS_MOL_LIQ RHOL1O, RHOL2O;
  // --- true components ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL FIN;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  ZQ_ENTR_MOL S_INO;
  Composition ZIN;
  // --- the throat flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
  // --- the specific-volume fit ---
  ZQ_PSV_SPECVOLC FIT_SPECVOL{true};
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
  // The throat flash the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  struct Layout : vandor::relief::FlashOptionLayout {
    bool sigmaFromFlow = true;  // CONSTANTSIGMA "No": "ZQ_Eqn64", "ZQ_Eqn65"
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }
  // The walk's starts from the statements (see above).
  void starts(vandor::Starter& s);

  static constexpr int kDivideCall = 331517896;
  static constexpr int kCriticalCall = 331529656;
  static constexpr int kThroatCall = 331531144;

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_DIENER)
