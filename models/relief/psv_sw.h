// Schmidt-Westphal two-phase relief flow (ZQ_PSV_SW): the
// "Schmidt-Westphal" flow method of the relief valve block, the omega
// method with three flow regimes.  It has no ports: the holder ties the
// inlet phases (T, P, E0, ETA_A, HL, HV, MWV, MWL, RHOV, RHOL, BETA, the
// phase factors and compositions) and reads FLUX and CRITICAL_FLOW.  From
// the inlet phases come the mixture volume V_0, the compressibility factor
// OMIGA, the degree of subcooling ETA_S = P_T0 / P and the minimum
// subcooling ETA_SMIN; three critical ratios and three flow functions are
// solved side by side (liquid, two-phase, vapour), the regime chosen at
// run time, and FLUX = sqrt(2 PSI_SQ P UCF3 / V_0).  Options: VALIDPHASES
// and POLYMERPROP.  The equations, the run-time conditions, the options'
// effects, what the equations leave out and the starts:
// models/relief/README.md; conventions: models/relief/relief_common.h.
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
    // defined at the start, and starts a solve can leave; see
    // models/relief/README.md.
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
