// Henry-Fauske frozen-flow relief (ZQ_PSV_HFF): the "Henry-Fauske Frozen"
// flow method of the relief valve block, two-phase flow whose phases do
// not exchange mass on the way to the throat.
//
// The throat state is a flash of the inlet composition Z at the inlet
// entropy S_IN and the throat pressure PA = ETA_CRIT P (blocks 1 to 41
// tie one throat flash to TA, PA, Z, S_IN and the throat phase
// quantities).  From the inlet phases (V_L0, V_V0, X0, E0), the throat
// (V_LA, V_VA, XA), the heat capacities (K = CP_V / CV_V, CP_L0) and the
// entropy difference DS0 = SV0 MWV - SL0 MWL come the polytropic exponent
// N, the flow function PSI, the implicit critical ratio ETA_CRIT
// ("eta_crit_calc1"), the frozen flux G2 at the exit ratio ETA_A and the
// critical flux GC.  "LimitFlowBelowCritical": G2 with CRITICAL_FLOW = 0
// when ETA_CRIT < ETA_A, else GC with CRITICAL_FLOW = 1 (a tie included).
// Deviation: the test reads the residual of "eta_crit_calc1" at ETA_A,
// with the throat's vapour volume fraction of that ratio (V_A = V_V0
// ETA_A^(-1/K) with V_LA, X0), instead: sub-critical when above 0 and
// ETA_A < 1 or ETA_CRIT < ETA_A.  That residual rises with the ratio, so
// the two tests agree at every answer (where ETA_CRIT < 1); but compared
// with the critical ratio, which a solve reaches only at its end, the
// switch of a sub-critical exit near that ratio (exits of 0.6 against
// critical ratios of 0.585 to 0.592) flipped at every Newton step and the
// line search stalled.  The second clause keeps a holder's start (ETA_A =
// ETA_CRIT = 1) critical, as before.
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored); the throat flash arrays are sized by the
// same options in the assignments' two passes:
//  - VALIDPHASES "Vapor-Liquid" with TRUECOMPS "No": the two-phase flash
//    ENTR_A2 (blocks 1-12); with TRUECOMPS "Yes": the electrolyte flash
//    ENTR_EA2 (blocks 13-25, the generation rates GENVC included;
//    assignments 25-27 give it VALIDPHASES, the chemistry and the true
//    basis); "Vapor-Liquid-Liquid": the three-phase flash ENTR_A3 (blocks
//    26-41) and block 42, which mixes the two liquids (BETAA = LF1A / LFA
//    by PDIVIDE, 0 with zero slopes for an all-vapour throat).  Any other
//    value has no throat flash: TA, VFA, RHOVA, RHOLA, MWVA and MWLA have
//    no equation and the assembly's non-square report names them.
//  - POLYMERPROP "No": liquid heat capacities by PCP_MOL_LIQ in block 46;
//    "Yes": by PCP_MOL_LIQP in block 66, which also ties the throat
//    flash's polymer attributes to ZMOMC, SFLOWC and SMOMC.  The
//    electrolyte flash has no polymer attributes: with TRUECOMPS "Yes"
//    the polymer settings (assignments 36-37) and ties ("ZQ_Eqn78" to
//    "ZQ_Eqn80") are left out and the heat-capacity call kept.
//  - INITIALIZE in {"Stage1"}: G2 and GC fixed (specification code 4) and
//    block 64 left out, for a first solve from which a second with "No"
//    starts.
//
// "psi_calc" and DS0 multiply the molar heat capacity and entropies by
// the molar weights (CP_V MWV, SV0 MWV - SL0 MWL), as the relief block's
// values are given; the textbook's mass-specific ratio divides.  Both
// agree when MWV = MWL, and the term vanishes for a pure vapour throat.
//
// Deviation, for a solve from the types' starts: "Flux_calc" and
// "Critical_Flux_calc" read G max(G, 1) / UCF3 where the fluxes' squares
// stood (G2² / UCF3, GC² / UCF3), whose Newton step is stationary at the
// bound G = 0 and left the fluxes undetermined; the root is the same for
// every flux of 1 kg/(m² s) and more.  The throat (TA, PA and the throat
// flash's T and P) starts at the inlet's T and P (statements 40 to 43),
// not at the flash's own 25 C.  Before a solve the walk (starts()) takes
// the heat capacities from the package's calls at the inlet and the
// exponent, then shoots the critical ratio: ETA_CRIT at the root of
// "eta_crit_calc1" with, at each trial ratio, the throat flash started on
// the inlet's isentrope at PA = ETA_CRIT P and the throat's volumes, N,
// PSI, V_A and EA from their rows; then the critical pressure, the fluxes
// and the regime.  From the inlet (ETA_CRIT = 1) a few tenths of a percent
// of vapour at 20 bar took the ratio to that bound, where the flash held an
// all-liquid throat: XA = 0 with no slope, and N, whose row weighs it by
// the liquid's small share of the heat-capacity ratio, grew without bound;
// a liquid inlet's ratio lies far below too (its trace vapour's).
// The fluxes start at the root of their rows as written, G max(G, 1), not
// of their squares.
//
// Deviation, for a liquid inlet: "VolumeFraction_a" and the switch's
// throat volume fraction read X0 as at least kTrace = 1e-6.  At X0 = 0
// the throat's volume fraction is 0 and "eta_crit_calc1" has its root at
// 0.01^(K / (K - 1)) through its floors, below ETA_CRIT's bound 1e-8 for
// any K under 4/3 (benzene's is 1.08), its throat flash at some 1e-30
// bar: no solve reaches it.  The trace only keeps that relation finite
// (its root then lies between 0.02 and 0.25 for benzene-toluene
// liquids); it decides no side.  Frozen flow of a liquid does not choke,
// so an inlet with X0 below the trace is sub-critical at every exit
// (FLUX = G2, the liquid's incompressible flux; CRITICAL_FLOW = 0), the
// switch's first clause.  Every inlet with X0 of 1e-6 or more is
// unchanged.
//
// Procedure identifiers of this model (distinct in the library):
// kDivideCall, kCpCall, kCvCall, kLiquidCalls, kPolymerCalls below.
// Nothing is guarded beyond the equations' own regularisations; zero
// divisors give non-finite residuals named by the host.  Conventions:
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

class ZQ_PSV_HFF : public ZQ_Frame<ZQ_PSV_HFF, ZQ_GENERICMODEL>,
                   public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_HFF(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_HFF\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO POLYMERPROP;
  ZQ_INITMETHODS INITIALIZE;
  // --- inlet state ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_FRACTION E0;
  ZQ_VOL_MASS V_V0, V_L0;
  ZQ_FRACTION X0;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_FRACTION LF, LF1, LF2, VF;
  ZQ_POSITIVE ETA_A;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_POSITIVE K;
  ZQ_FLUX_MASS FLUX;
  ZQ_CP_MOL CP_V;
  ZQ_CV_MOL CV_V;
  Composition Z, X, X1, X2, Y;
  ZQ_CP_MASS CP_L0;
  ZQ_CP_MOL CP_L0_MOL, CP_L0_MOL1, CP_L0_MOL2;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL SL0, SL10, SL20, SV0, DS0;
  ZQ_FRACTION BETA;
  // --- flow ---
  ZQ_POSITIVE PSI;
  ZQ_FLUX_MASS G2, GC;
  ZQ_POSITIVE N;
  ZQ_VOL_MASS V2_BAR, V_A;
  ZQ_FRACTION ETA_CRIT;
  ZQ_PRESSURE P_CRIT;
  // --- throat ---
  ZQ_FRACTION XA, EA;
  ZQ_VOL_MASS V_VA, V_LA;
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_ENTR_MOL SLA, SL1A, SL2A, SVA;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- electrolyte chemistry ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  // --- the throat flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
  // --- polymer attributes ---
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
  struct Layout {
    Flash flash = Flash::None;
    bool twoPhase = false;    // VALIDPHASES "Vapor-Liquid"
    bool threePhase = false;  // VALIDPHASES "Vapor-Liquid-Liquid"
    bool polymerNo = false;   // block 46 holds the liquid heat-capacity calls
    bool polymerYes = false;  // block 66 holds them
    bool fluxes = true;       // block 64: INITIALIZE not in {"Stage1"}
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  // The least vapour mass fraction of the throat's volume fraction.
  static constexpr double kTrace = 1e-6;
  static constexpr int kDivideCall = 339104520;
  static constexpr int kCpCall = 339105680;
  static constexpr int kCvCall = 339106344;
  static constexpr int kLiquidCalls[3] = {339108320, 339109480, 339110184};
  static constexpr int kPolymerCalls[3] = {339136784, 339137992, 339138944};

  // From the inlet: the throat's flash on its isentrope at the critical
  // ratio held, the volumes at the inlet and the throat.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_HFF)
