// Subcooled flashing-liquid relief flow (ZQ_PSV_SUBCOOLED): the
// "Leung-Grolmes" flow method of the relief valve block, a subcooled
// liquid that flashes in the nozzle, by the omega method.
//
// From the inlet liquid (heat capacity by the base library's procedures,
// molar weight MWL, molar density RHOL, enthalpy HL) and the vapour in
// equilibrium with it (MWV, RHOV, HV) the flashing parameter
//   OMEGA V_L0 = 0.001 CP_L0 (T + UCF12) P_SAT BAR_TO_N_M2 ((V_V0 - V_L0) / (GJ_TO_KJ ΔH))²
// (ΔH the mass enthalpy of vaporisation), the saturation pressure P_SAT
// from the phase factors and the ratios ETA_SAT = P_SAT / P and
// TEST_CONDITION = (2 OMEGA - 1) / (2 OMEGA).  Run-time conditions:
//  - "CriticalFluxCalculation": with ETA_SAT < 2 OMEGA / (1 + 2 OMEGA)
//    (high subcooling) the critical flux GC is the incompressible flux
//    down to P_SAT and ETA_CRIT = ETA_SAT; otherwise ETA_CRIT follows the
//    low-subcooling formula (through TEST_CONDITION) and
//    GC = ETA_CRIT sqrt(P ρ_l / (OMEGA ETA_SAT)).  A tie, or a value that
//    is not a number, takes the low-subcooling branch.
//    Deviation: the switch is not TEST_CONDITION = (2ω - 1)/(2ω), where
//    the low-subcooling formula's square root ceases to exist.  There the
//    two forms do not meet: ETA_CRIT would jump from ETA_SAT to 1 and GC
//    by sqrt(2ω / (2ω - 1)) (x1.41 at ω = 1), a relief rate that steps
//    with an infinitesimal change of the inlet.  The switch is where they
//    meet, 2ω/(1 + 2ω), the omega method's own boundary and the one the
//    Schmidt-Westphal method's ETA_SMIN draws, so both methods put an
//    inlet in the same regime.  The condition is written in the test
//    value, ETA_SAT < 1 / (2 - TEST_CONDITION) (the same boundary once
//    "TestCondition" holds): on the low-subcooling side of it the square
//    root's base is at least (1 - TEST_CONDITION)² whatever OMEGA is
//    during a solve, and there the ratio meets ETA_SAT whatever
//    TEST_CONDITION is.  Between the two boundaries the incompressible
//    form now applies.
//    Deviation, forms that a solve from the types' starts can follow
//    (same roots): GC = sqrt(2 ρ_l (P - P_SAT)) and GC = ETA_CRIT
//    sqrt(P ρ_l / (OMEGA ETA_SAT)) instead of GC² = ..., whose slope
//    2 GC left a solve that met GC = 0 (its lower bound) singular; and
//    ETA_CRIT (1 + sqrt(1 - TEST_CONDITION / ETA_SAT)) = 1, the written
//    ratio with the root's difference rationalised, which also holds at
//    OMEGA = 1/2 (TEST_CONDITION = 0, where the written form is 0/0);
//  - "FlashingBeforeExit" (deviation, an added condition): with ETA <
//    ETA_SAT the sub-critical flux G2 of the omega method flashes from
//    ETA_SAT to the exit; otherwise the liquid reaches the exit unflashed
//    and G2 = sqrt(2 ρ_l P (1 - ETA)).  The two meet at ETA = ETA_SAT.
//    Written for every exit, the flashing form has a negative flux (no
//    root within G2's bound 0) once OMEGA (1 - ETA_SAT / ETA) > 1, as for
//    a sub-critical exit of a strongly subcooled liquid;
//  - "LimitFlowBelowCritical": with ETA_CRIT < ETA the sub-critical flux
//    G2 at the exit ratio ETA, CRITICAL_FLOW = 0;
//    otherwise (a tie included) GC, CRITICAL_FLOW = 1.  Deviation: the
//    test reads the critical ratio as the inlet gives it, ETA_SAT < ETA at
//    high subcooling and ETA (1 + sqrt(1 - TEST_CONDITION / ETA_SAT)) > 1
//    at low, rather than ETA_CRIT < ETA: ETA_CRIT reaches that ratio only
//    at the end of a solve, and a solve in the relief block whose ETA_CRIT
//    passed an exit ratio near it flipped the switch at every step.  The
//    side is the same at every solved state (ETA_CRIT is that ratio).
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored):
//  - VALIDPHASES "Vapor-Liquid": one liquid X and P_SAT (1 - LFACTOR) =
//    P (1 - VFACTOR); "Vapor-Liquid-Liquid": two liquids X1, X2 split by
//    BETA, mixed into CP_L0_MOL, and the three-phase saturation equation;
//    any other value ("Liquid-Only"): neither, so CP_L0_MOL and P_SAT have
//    no equation and the assembly's non-square report names them (no
//    equation is invented for them);
//  - POLYMERPROP "No": the heat capacities by PCP_MOL_LIQ in block 1;
//    "Yes": by PCP_MOL_LIQP in block 13, with ZMOMC, SFLOWC over SEGMENTS
//    and SMOMC.
//
// The holder ties the inlet state, phase factors, compositions and ETA;
// P_OUT is carried for it and enters no equation.  Nothing is guarded:
// OMEGA = 0 leaves "TestCondition" at 1 whatever TEST_CONDITION, a zero
// enthalpy difference or ETA_SAT / ETA <= 0 under ln give non-finite
// residuals, named by the host.
// Deviation: a vapour apart from the liquid at the start (assignments 10
// to 12): HV 0.03 GJ/kmol above HL (30 MJ/kmol, a light solvent's heat
// of vaporisation), V_L0 0.002 and V_V0 0.4 m³/kg (1 / (RHOL MWL) and
// 1 / (RHOV MWV) at those starts).  The types' starts made the phases
// alike and "OmegaEqn" (0/0)², NaN before any solve; the holder's ties
// replace them.  The molar weights stay alike, as of one component.
// TEST_CONDITION starts at 0.5, the value "TestCondition" gives OMEGA's
// start 1 (assignment 13), so the regime test and the root agree before
// the solve reaches OMEGA.  Before a solve the walk (starts()) gives the
// heat capacity from the package's calls and the rest from the rows, in
// the order they follow from the inlet.
// Conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_SUBCOOLED : public ZQ_Frame<ZQ_PSV_SUBCOOLED, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_SUBCOOLED(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_SUBCOOLED\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet-wide unit factors ---
  ZQ_Global<ZQ_REALPARAMETER> BAR_TO_N_M2, GJ_TO_KJ, UCF12;
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO POLYMERPROP;
  // --- liquid heat capacities ---
  ZQ_FRACTION BETA;
  ZQ_CP_MASS CP_L0;
  ZQ_CP_MOL CP_L0_MOL, CP_L0_MOL1, CP_L0_MOL2;
  // --- regime and fluxes ---
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS GC, G2;
  // --- the phases at the inlet ---
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  // --- pressure ratios, flux and pressures ---
  ZQ_POSITIVE ETA, ETA_CRIT, ETA_SAT;
  ZQ_FLUX_MASS FLUX;
  ZQ_PRESSURE P, P_CRIT, P_SAT, P_OUT;
  ZQ_TEMPERATURE T;
  // --- specific volumes, flashing parameter, enthalpies ---
  ZQ_VOL_MASS V_V0, V_L0;
  ZQ_NOTYPE OMEGA;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  // --- compositions and phase factors ---
  Composition X, X1, X2;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  ZQ_NOTYPE TEST_CONDITION;
  // --- polymer attributes ---
  ZQ_STRINGSET SEGMENTS;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;

  template <class R>
  void members(R& r) {
    r(BAR_TO_N_M2, "BAR_TO_N_M2", nullptr);
    r(GJ_TO_KJ, "GJ_TO_KJ", nullptr);
    r(UCF12, "UCF12", nullptr);
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(POLYMERPROP, "POLYMERPROP", nullptr);
    r(BETA, "BETA", "Molar ratio of first liquid phase to total liquid");
    r(CP_L0, "CP_L0", "Mass liquid heat capacity");
    r(CP_L0_MOL, "CP_L0_MOL", "Molar liquid heat capacity");
    r(CP_L0_MOL1, "CP_L0_MOL1", "Molar liquid 1 heat capacity");
    r(CP_L0_MOL2, "CP_L0_MOL2", "Molar liquid 2 heat capacity");
    r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
    r(GC, "GC", "Mass flux, critical");
    r(G2, "G2", "Mass flux, sub-critical");
    r(MWV, "MWV", nullptr);
    r(MWL, "MWL", nullptr);
    r(RHOV, "RHOV", nullptr);
    r(RHOL, "RHOL", nullptr);
    r(ETA, "ETA", "Exit pressure ratio");
    r(ETA_CRIT, "ETA_CRIT", "Critical pressure ratio");
    r(ETA_SAT, "ETA_SAT", "Saturation pressure ratio");
    r(FLUX, "FLUX", nullptr);
    r(P, "P", "Inlet pressure");
    r(P_CRIT, "P_CRIT", "Critical pressure");
    r(P_SAT, "P_SAT", "Saturation pressure at inlet conditions");
    r(P_OUT, "P_OUT", "Exit pressure");
    r(T, "T", "Inlet temperature");
    r(V_V0, "V_V0", "Vapor specific volume");
    r(V_L0, "V_L0", "Liquid specific volume");
    r(OMEGA, "OMEGA", nullptr);
    r(HL, "HL", "Inlet liquid molar enthalpy");
    r(HV, "HV", "Inlet vapor molar enthalpy");
    r(X, "X", nullptr);
    r(X1, "X1", nullptr);
    r(X2, "X2", nullptr);
    r(VFACTOR, "VFACTOR", nullptr);
    r(LFACTOR, "LFACTOR", nullptr);
    r(L1FACTOR, "L1FACTOR", nullptr);
    r(L2FACTOR, "L2FACTOR", nullptr);
    r(TEST_CONDITION, "TEST_CONDITION", nullptr);
    r(SEGMENTS, "SEGMENTS", nullptr);
    r(ZMOMC, "ZMOMC", nullptr);
    r(SFLOWC, "SFLOWC", nullptr);
    r(SMOMC, "SMOMC", nullptr);
  }
  void dims() {
    for (Composition* x : {&X, &X1, &X2}) x->SetDim(*ComponentList);
    (*SFLOWC).SetDim(SEGMENTS);
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *BAR_TO_N_M2, 100000.0);
    a(2, *GJ_TO_KJ, 1000000.0);
    a(3, *UCF12, 273.15);
  }
  template <class A>
  void assignments(A& a) {
    a(4, POLYMERPROP, "No");
    a(5, GC.LOWER(), 0);
    a(6, G2.LOWER(), 0);
    int seq = 7;
    for (Composition* x : {&X, &X1, &X2}) vandor::relief::EvenShares(a, seq++, *this, *x);
    // A liquid and its vapour apart, so that the omega is defined at the
    // start; see the header's note.
    a(10, HV, 0.03);
    a(11, V_L0, 0.002);
    a(12, V_V0, 0.4);
    a(13, TEST_CONDITION, 0.5);
  }
  // The walk's starts from the statements.
  void starts(vandor::Starter& s);

  // The equation layout the options give, as set up.
  enum class Phases { Other, VapourLiquid, VapourLiquidLiquid };
  struct Layout {
    Phases phases = Phases::Other;
    bool polymerNo = false;   // block 1 holds the heat-capacity calls
    bool polymerYes = false;  // block 13 holds them
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kLiquidCalls[3] = {331766264, 331767424, 331768128};
  static constexpr int kPolymerCalls[3] = {331786000, 331787208, 331788160};

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_SUBCOOLED)
