// Schmidt-Westphal two-phase relief flow (ZQ_PSV_SW): the
// "Schmidt-Westphal" flow method of the relief valve block, the omega
// method with three flow regimes.
//
// From the inlet phases (specific volumes from RHOL, MWL and RHOV, MWV;
// the vapour mass fraction X0 from the vapour volume fraction E0; the
// heat of evaporation DH_V0 from HL, HV) the mixture volume V_0 and the
// compressibility factor
//   OMIGA = X0 (V_V0 - V_L0) / V_0
//           + ETA_S CP_L0 KJ_TO_J P UCF3 T0 / V_0 ((V_V0 - V_L0) / (DH_V0 MJ_TO_J))²,
// the degree of subcooling ETA_S = P_T0 / P (P_T0 the inlet vapour
// pressure from the phase factors) and the minimum subcooling
// ETA_SMIN = 2 OMIGA / (1 + 2 OMIGA).  Three critical ratios and three
// flow functions are solved side by side: liquid (ETA_S, 1 - ETA),
// two-phase (the root of "CriticalPresFactor_2p", the omega flow function)
// and vapour (the ideal-gas ratio of K = CP_V / CV_V and its nozzle
// function); FLUX = sqrt(2 PSI_SQ P UCF3 / V_0).  Run-time conditions:
//  - "LiquidRegime" (block 17, the test of "ZQ_If10"): in the liquid
//    regime ETA_CRIT_2P = ETA_S, else "CriticalPresFactor_2p" is the
//    implicit equation.  Deviation: that equation is written to hold in
//    every regime, but for a strongly subcooled liquid (ETA_S = 0.358 with
//    OMIGA from 2 to 5, say) it has no root in ETA_CRIT_2P's bounds
//    [0, 1], and the solve stopped with ETA_CRIT_2P held at 1 although
//    the liquid regime never reads it; whether an inlet could be solved
//    then hung on the path the solve took.  ETA_S is the implicit
//    equation's root where the liquid regime ends (ETA_S = ETA_SMIN, to
//    the 1e-08 beside OMIGA), so the ratio does not jump there.  Likewise
//    "VapourRegime" (the test of "ZQ_If11", in its else): in the vapour
//    regime ETA_CRIT_2P = ETA_CRIT_VAP, for from ETA_S about 3.3 on (a
//    superheated vapour's dew-point ratio) the implicit equation has no
//    root in the ratio's bounds;
//  - "FlashingRegime" (deviation, an added condition, ETA_S >= ETA_SMIN):
//    "FlowFunction_2p" as written; in the liquid regime, which does not
//    read it, PSI_SQ_2P = PSI_SQ_LIQ.  There an exit above ETA_S can put
//    the factor 1 + OMIGA (ETA_S / ETA - 1) at 0 (ETA = 2 ETA_S at
//    OMIGA = 2), where the written form has no root; in the two-phase
//    regime the factor vanishes only above ETA = 1;
//  - "ZQ_If9": critical (ETA = ETA_CRIT, CRITICAL_FLOW = 1) when
//    ETA_A <= ETA_CRIT, a tie included; else ETA = ETA_A, CRITICAL_FLOW = 0.
//    Deviation: in the two-phase regime the test reads the left side of
//    "CriticalPresFactor_2p" at ETA_A instead (critical when at most 1),
//    or ETA_A >= 1 with ETA_A <= ETA_CRIT.  That side rises with the
//    ratio (its slope is ((OMIGA - 1) ETA - OMIGA ETA_S)² / (ETA ETA_S
//    OMIGA)), so the two tests agree at every answer; but compared with
//    the critical ratio, which a solve reaches only at its end, the switch
//    of a sub-critical exit near that ratio (OMIGA 5 to 20, ETA_S 0.95 to
//    0.99) flipped at every Newton step and the line search stalled.  The
//    second clause keeps a holder's start (ETA_A = ETA_CRIT = 1) critical,
//    as before.  Likewise in the liquid and vapour regimes the test reads
//    the ratio those regimes' equations give ETA_CRIT, ETA_A <= ETA_S and
//    ETA_A <= (2 / (1 + K))^(K / max(K - 1, 1e-05)), rather than ETA_CRIT:
//    the same side at every answer (a tie critical), while a solve in the
//    relief block whose ETA_CRIT passed an exit ratio near ETA_S stalled
//    on the switch;
//  - "ZQ_If10": the liquid regime when ETA_S < ETA_SMIN; in its else
//    "ZQ_If11" (branch 2): the vapour regime when ETA_S > 1.001, else the
//    two-phase regime.  ETA_CRIT and PSI_SQ follow the regime's pair.
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored):
//  - VALIDPHASES "Vapor-Liquid": liquid X, P_T0 (1 - LFACTOR) =
//    P (1 - VFACTOR); "Vapor-Liquid-Liquid": liquids X1, X2 mixed by BETA
//    and the three-phase vapour-pressure equation; "Vapor-Only":
//    CP_L0_MOL = CP_V and P_T0 = P; any other value ("Liquid-Only"):
//    none of these, so P_T0 and CP_L0_MOL have no equation and the
//    assembly's non-square report names them;
//  - POLYMERPROP "No": liquid heat capacities by PCP_MOL_LIQ in block 4;
//    "Yes": by PCP_MOL_LIQP in block 27 with ZMOMC, SFLOWC over SEGMENTS
//    and SMOMC.
//
// The holder ties T, P, E0, ETA_A, HL, HV, MWV, MWL, RHOV, RHOL, BETA, the
// phase factors and compositions, and reads FLUX and CRITICAL_FLOW; VF,
// LF, LF1 and LF2 are tied by it and enter no equation here.  Limits, as
// the equations stand (nothing is guarded beyond them):
//  - Vapour relief goes through "Vapor-Liquid" with the inlet phase
//    factors.  "Vapor-Only" with vapour-only ties (HL = HV, MWL = MWV,
//    RHOL = RHOV) makes V_V0 = V_L0 and DH_V0 = 0, so
//    "CompressibilityFactor" is (0/0)², reported by the host as a
//    non-finite residual (a solver that moves such a start may land on
//    OMIGA = 0 instead, an answer without meaning); and P_T0 = P holds
//    ETA_S at 1, so the vapour regime is never reached there.  The relief
//    block therefore refuses "Schmidt-Westphal" with "Vapor-Only" at
//    set-up; the layout stays here for a holder that gives the two phases
//    apart.
//  - K = 1 uses the exponent's floor 1e-05, OMIGA = 0 the 1e-08 beside it
//    in "CriticalPresFactor_2p"; V_0 = 0, MWL = 0 or DH_V0 = 0 give
//    non-finite residuals named by the host.
// Deviation: a vapour apart from the liquid at the start (assignments 23
// to 26): HV 0.03 GJ/kmol above HL (30 MJ/kmol, a light solvent's heat
// of vaporisation), DH_V0 0.6 MJ/kg ("InletHeatEvap" there), V_L0 0.002
// and V_V0 0.005 m³/kg.  The types' starts made the phases alike and
// "CompressibilityFactor" (0/0)², NaN before any solve; the holder's ties
// replace them.  The molar weights stay alike, as of one component.
// Deviation, starts a solve from the types' starts can leave (changed
// assignments 17 and 18, added 27 to 30):
//  - V_V0 0.005 m³/kg, a dense vapour below nearly every inlet's: the
//    solve's first step linearises OMIGA's (V_V0 - V_L0)², which from a
//    start above the answer (0.4 before) overshoots to a negative OMIGA
//    and holds every step at the bounds;
//  - CP_V 40 and CV_V 32 (assigned 1 and 1 before) and K 1.25, their
//    ratio: at K = 1 the vapour exponent K / max(K - 1, 1e-05) is 1e5
//    and the first step of ETA_CRIT_VAP runs to its bound;
//  - X0 0, V_0 0.002 (= V_L0) and OMIGA_GAS 0, the values of a liquid
//    inlet: from X0 0.5 the product X0 V_V0 overshoots V_0 below 0.
// Those starts give way to the inlet's own in the start walk (`starts`):
// from the method's inputs, fixed or started by its holder.
// Conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_SW : public ZQ_Frame<ZQ_PSV_SW, ZQ_GENERICMODEL>,
                  public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_SW(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_SW\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO POLYMERPROP;
  // --- inlet state ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P_T0, P;
  ZQ_TEMPERATURE_ABS T0;
  ZQ_FRACTION E0;
  ZQ_ENTH_MASS DH_V0;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_FRACTION X0;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  // --- subcooling and compressibility ---
  ZQ_POSITIVE ETA_S;
  ZQ_POS_LARGE OMIGA_GAS, OMIGA;
  ZQ_POSITIVE ETA_SMIN;
  // --- the phases at the inlet (holder's values) ---
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_FRACTION LF, LF1, LF2, VF, BETA;
  // --- pressure ratios, regime and flow functions ---
  ZQ_POSITIVE ETA;
  ZQ_FRACTION ETA_CRIT;
  ZQ_POSITIVE ETA_CRIT_LIQ;
  ZQ_FRACTION ETA_CRIT_2P, ETA_CRIT_VAP;
  ZQ_POSITIVE ETA_A;
  ZQ_PRESSURE P_CRIT;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_POSITIVE PSI_SQ, PSI_SQ_LIQ, PSI_SQ_2P, PSI_SQ_VAP, K;
  ZQ_FLUX_MASS FLUX;
  // --- heat capacities and compositions ---
  ZQ_CP_MOL CP_V;
  ZQ_CV_MOL CV_V;
  Composition X, X1, X2, Y;
  ZQ_CP_MASS CP_L0;
  ZQ_CP_MOL CP_L0_MOL, CP_L0_MOL1, CP_L0_MOL2;
  // --- polymer attributes ---
  ZQ_STRINGSET SEGMENTS;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;

  template <class R>
  void members(R& r) {
    constantMembers(r);
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(POLYMERPROP, "POLYMERPROP", nullptr);
    r(T, "T", nullptr);
    r(P_T0, "P_T0", "Inlet vapor pressure");
    r(P, "P", "Inlet pressure");
    r(T0, "T0", "Inlet temperature");
    r(E0, "E0", "Inlet vapor volume fraction");
    r(DH_V0, "DH_V0", "Inlet heat of evaporation");
    r(V_V0, "V_V0", "Vapor specific volume");
    r(V_L0, "V_L0", "Liquid specific volume");
    r(V_0, "V_0", "Specific volume");
    r(X0, "X0", "Vapor mass fraction");
    r(VFACTOR, "VFACTOR", nullptr);
    r(LFACTOR, "LFACTOR", nullptr);
    r(L1FACTOR, "L1FACTOR", nullptr);
    r(L2FACTOR, "L2FACTOR", nullptr);
    r(ETA_S, "ETA_S", "Degree of subcooling");
    r(OMIGA_GAS, "OMIGA_GAS", "Gas compressibility factor");
    r(OMIGA, "OMIGA", "Compressibility factor");
    r(ETA_SMIN, "ETA_SMIN", "Minimum subcooling");
    r(HL, "HL", nullptr);
    r(HV, "HV", nullptr);
    r(MWV, "MWV", nullptr);
    r(MWL, "MWL", nullptr);
    r(RHOV, "RHOV", nullptr);
    r(RHOL, "RHOL", nullptr);
    r(LF, "LF", nullptr);
    r(LF1, "LF1", nullptr);
    r(LF2, "LF2", nullptr);
    r(VF, "VF", nullptr);
    r(BETA, "BETA", "Molar ratio of the first liquid phase to the total liquid mixture");
    r(ETA, "ETA", "Pressure ratio");
    r(ETA_CRIT, "ETA_CRIT", "Critical pressure ratio");
    r(ETA_CRIT_LIQ, "ETA_CRIT_LIQ", "Liquid critical pressure ratio");
    r(ETA_CRIT_2P, "ETA_CRIT_2P", "2-phase critical pressure ratio");
    r(ETA_CRIT_VAP, "ETA_CRIT_VAP", "Vapor critical pressure ratio");
    r(ETA_A, "ETA_A", "Exit pressure ratio");
    r(P_CRIT, "P_CRIT", "Critical pressure");
    r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
    r(PSI_SQ, "PSI_SQ", "Flow function");
    r(PSI_SQ_LIQ, "PSI_SQ_LIQ", "Liquid flow function");
    r(PSI_SQ_2P, "PSI_SQ_2P", "2-phase flow function");
    r(PSI_SQ_VAP, "PSI_SQ_VAP", "Vapor flow function");
    r(K, "K", "Isentropic exponent");
    r(FLUX, "FLUX", nullptr);
    r(CP_V, "CP_V", "Molar vapor heat capacity, const. P");
    r(CV_V, "CV_V", "Molar vapor heat capacity, const. V");
    r(X, "X", nullptr);
    r(X1, "X1", nullptr);
    r(X2, "X2", nullptr);
    r(Y, "Y", nullptr);
    r(CP_L0, "CP_L0", "Mass liquid heat capacity");
    r(CP_L0_MOL, "CP_L0_MOL", "Molar liquid heat capacity");
    r(CP_L0_MOL1, "CP_L0_MOL1", "Molar liquid 1 heat capacity");
    r(CP_L0_MOL2, "CP_L0_MOL2", "Molar liquid 2 heat capacity");
    r(SEGMENTS, "SEGMENTS", nullptr);
    r(ZMOMC, "ZMOMC", nullptr);
    r(SFLOWC, "SFLOWC", nullptr);
    r(SMOMC, "SMOMC", nullptr);
  }
  void dims() {
    for (Composition* x : {&X, &X1, &X2, &Y}) x->SetDim(*ComponentList);
    (*SFLOWC).SetDim(SEGMENTS);
  }
  template <class A>
  void globalDefaults(A& a) {
    constantDefaults(a);
  }
  template <class A>
  void assignments(A& a) {
    unitFactors(a, 7);
    a(10, POLYMERPROP, "No");
    a(11, ETA.LOWER(), 0.0001);
    a(12, ETA_CRIT, 1.0);
    a(13, ETA_CRIT.LOWER(), 0.0001);
    a(14, ETA_CRIT_LIQ, 1.0);
    a(15, ETA_CRIT_2P, 1.0);
    a(16, ETA_CRIT_VAP, 1.0);
    a(17, CP_V, 40.0);
    a(18, CV_V, 32.0);
    int seq = 19;
    for (Composition* x : {&X, &X1, &X2, &Y}) vandor::relief::EvenShares(a, seq++, *this, *x);
    // A liquid and its vapour apart, so that the compressibility factor is
    // defined at the start, and starts a solve can leave; see the
    // header's notes.
    a(23, HV, 0.03);
    a(24, DH_V0, 0.6);
    a(25, V_L0, 0.002);
    a(26, V_V0, 0.005);
    a(27, K, 1.25);
    a(28, X0, 0.0);
    a(29, V_0, 0.002);
    a(30, OMIGA_GAS, 0.0);
  }

  // The equation layout the options give, as set up.
  enum class Phases { Other, VapourOnly, VapourLiquid, VapourLiquidLiquid };
  struct Layout {
    Phases phases = Phases::Other;
    bool polymerNo = false;   // block 4 holds the liquid heat-capacity calls
    bool polymerYes = false;  // block 27 holds them
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kCpCall = 331687560;
  static constexpr int kCvCall = 331688224;
  static constexpr int kLiquidCalls[3] = {331690200, 331691360, 331692064};
  static constexpr int kPolymerCalls[3] = {331718664, 331719872, 331720824};

  // From the inlet: the heat capacities, volumes, heat of evaporation and
  // OMIGA, the three critical ratios, the regime and the flux.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_SW)
