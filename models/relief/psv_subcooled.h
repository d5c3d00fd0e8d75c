// Subcooled flashing-liquid relief flow (ZQ_PSV_SUBCOOLED): the
// "Leung-Grolmes" flow method of the relief valve block, a subcooled
// liquid that flashes in the nozzle, by the omega method.  It has no
// ports: the holder ties the inlet state, phase factors, compositions and
// ETA, and reads the flux.  Options: VALIDPHASES ("Vapor-Liquid" or
// "Vapor-Liquid-Liquid") and POLYMERPROP.  The equations, the options'
// effects, what the equations leave out and the starts:
// models/relief/README.md; conventions: models/relief/relief_common.h.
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
    // start; see models/relief/README.md.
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
