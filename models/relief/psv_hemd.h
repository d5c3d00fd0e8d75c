// DIERS homogeneous-equilibrium relief (ZQ_PSV_HEMD): the "Ideal HEM
// (DIERS)" flow method of the relief valve block, the omega method with
// one reference point.
//
// The inlet fluid is flashed isentropically (entropy S_IN, composition Z)
// to the reference pressure PA = HEM_ETA P (blocks 1 to 35); the mixture
// specific volumes at the inlet, V_0, and at the reference point, V_A
// (blocks 37 to 44), give the coefficient
//   HEM_A1 = (V_A / V_0 - 1) HEM_ETA / max(EPS, 1 - HEM_ETA),
// held at 1e-5 or above in HEM_A; ETA_CRIT is the root of the saturated
// omega critical condition ("eta_crit_calc"), GC the critical flux and
// G2 the flux at the exit ratio ETA_A.  "LimitFlowBelowCritical": G2
// with CRITICAL_FLOW = 0 when ETA_CRIT < ETA_A, else GC with
// CRITICAL_FLOW = 1 (a tie included).
//
// Deviations, for a solve from the types' starts:
//  - "Flux_calc" reads G2 max(G2, 1) where G2² stood, and
//    "Critical_Flux_calc" GC (HEM_A V_0)^0.5 = ETA_CRIT (P UCF3)^0.5 where
//    GC² HEM_A V_0 / UCF3 = P ETA_CRIT² stood: the squares' Newton steps
//    are stationary at the bound G = 0, and GC² followed HEM_A so steeply
//    that GC lagged far behind it.  The roots are the same (for G2 every
//    flux of 1 kg/(m² s) and more).
//  - The switch reads the two sides of "eta_crit_calc" at ETA_A: sub-
//    critical when the left exceeds the right and ETA_A < 1 or ETA_CRIT <
//    ETA_A.  Left less right rises with the ratio (its slope is twice a
//    square), so the side is the comparison's at every answer, but it
//    does not follow ETA_CRIT, which a solve reaches only at its end; an
//    exit ratio of 1 with ETA_CRIT 1 (a holder's start) stays critical.
//  - Starts: the reference point and its flash at the inlet T and at
//    HEM_ETA P (statements 32 to 35); before a solve the walk (starts())
//    gives the rest from the statements: the reference pressure, the
//    reference flash on the inlet's entropy there (its package's state),
//    the volumes and fractions at the inlet and the reference point, the
//    coefficient, the critical ratio, its pressure, the fluxes and the
//    regime.
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored); the flash arrays are sized by the same
// options in the assignments' two passes:
//  - VALIDPHASES "Vapor-Liquid" with TRUECOMPS "No": the two-phase flash
//    ENTR_A2 (blocks 2-11); with TRUECOMPS "Yes": the electrolyte flash
//    ENTR_EA2 (blocks 12-22, assignments 20-22 give it VALIDPHASES, the
//    chemistry and the true basis); "Vapor-Liquid-Liquid": the
//    three-phase flash ENTR_A3 (blocks 23-35) and block 36, which mixes
//    the two liquids (BETAA = LF1A / LFA by PDIVIDE, 0 with zero slopes
//    for an all-vapour reference point).  Any other value has no
//    reference flash: TA, VFA, LFA, RHOVA, RHOLA, MWVA and MWLA have no
//    equation and the assembly's non-square report names them.
//  - INITIALIZE in {"Stage1"}: G2 and GC fixed (specification code 4)
//    and block 49 left out, for a first solve from which a second with
//    "No" starts.
//  - POLYMERPROP "Yes": block 51 ties the reference flash's polymer
//    attributes to ZMOMC, SFLOWC and SMOMC.  The electrolyte flash has
//    none: with TRUECOMPS "Yes" the polymer settings (assignments 28-29)
//    and ties ("ZQ_Eqn58" to "ZQ_Eqn60") are left out.
//
// The holder ties the inlet state (P, S_IN, Z, VF, LF, MWV, MWL, RHOV,
// RHOL, GENVC), ETA_A and HEM_ETA, and reads FLUX and CRITICAL_FLOW.
// SV0, MW, T, X, X1, X2, Y, LF1, LF2, BETA and the three unit factors are
// carried for the holder and enter no equation.  Nothing is guarded
// beyond the equations' own floors; zero divisors and a non-positive
// logarithm give non-finite residuals named by the host.  Conventions:
// models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/init_methods.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_HEMD : public ZQ_Frame<ZQ_PSV_HEMD, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_HEMD(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_HEMD\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet constants and unit factors ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, UCF3;
  ZQ_REALPARAMETER GJ_TO_MJ, MJ_TO_J, KJ_TO_J;
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_INITMETHODS INITIALIZE;
  // --- inlet state ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_FRACTION X0;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_FRACTION LF, LF1, LF2, VF;
  ZQ_POSITIVE ETA_A;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUX;
  Composition Z, X, X1, X2, Y;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL SV0;
  ZQ_FRACTION BETA;
  // --- coefficient, critical ratio and fluxes ---
  ZQ_NOTYPE HEM_A, HEM_A1, HEM_ETA;
  ZQ_FLUX_MASS G2, GC;
  ZQ_VOL_MASS V_A;
  ZQ_FRACTION ETA_CRIT;
  ZQ_PRESSURE P_CRIT;
  // --- reference point ---
  ZQ_FRACTION XA;
  ZQ_VOL_MASS V_VA, V_LA;
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- electrolyte chemistry ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  // --- the reference flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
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

  // The reference flash the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  struct Layout {
    Flash flash = Flash::None;
    bool threePhase = false;  // VALIDPHASES "Vapor-Liquid-Liquid": block 36
    bool polymer = false;     // POLYMERPROP "Yes": block 51
    bool fluxes = true;       // block 49: INITIALIZE not in {"Stage1"}
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kDivideCall = 331387576;

  // From the inlet: the reference point on its isentrope, the volumes,
  // the coefficient, the critical ratio and the fluxes.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:

  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_HEMD)
