// Compressible relief flow (ZQ_PSV_VAP): the "Compressible Fluid" flow
// method of the relief valve block, a vapour expanding isentropically
// through the nozzle, choked or not.  It has no ports: the holder ties T,
// P, Y, RHO, MW, AREA_RATIO and ETA_A to its own values, equates FLUX with
// its absolute mass flux and reads CRITICAL_FLOW.  The vapour heat
// capacities at constant pressure and volume come from the base library's
// procedures and give K.  The equations, what they leave out and K's start:
// models/relief/README.md; conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/relief_common.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_VAP : public ZQ_Frame<ZQ_PSV_VAP, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_VAP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_VAP\t2006.5"; }

  // --- flowsheet-wide offset and unit factor ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, UCF8;
  // --- flux and the holder's fluid and nozzle ---
  ZQ_FLUX_MASS FLUX;
  ZQ_MOLWEIGHT MW;
  ZQ_DENS_MOL RHO;
  ZQ_CONSTANT AREA_RATIO;
  // --- inlet state and its heat capacities ---
  ZQ_POSITIVE K;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_CP_MOL CP_V;
  ZQ_CV_MOL CV_V;
  // --- pressure ratios, regime and flow function ---
  ZQ_POSITIVE ETA;
  ZQ_FRACTION ETA_CRIT;
  ZQ_POSITIVE ETA_A;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_PRESSURE P_CRIT;
  ZQ_POS_LARGE PSI_SQ;

  template <class R>
  void members(R& r) {
    r(EPS, "EPS", nullptr);
    r(UCF8, "UCF8", nullptr);
    r(FLUX, "FLUX", nullptr);
    r(MW, "MW", nullptr);
    r(RHO, "RHO", nullptr);
    r(AREA_RATIO, "AREA_RATIO", nullptr);
    r(K, "K", "Isentropic exponent");
    r(T, "T", nullptr);
    r(P, "P", "Inlet pressure");
    r(Y, "Y", nullptr);
    r(CP_V, "CP_V", "Molar vapor heat capacity, con P");
    r(CV_V, "CV_V", "Molar vapor heat capacity, con V");
    r(ETA, "ETA", "Pressure ratio");
    r(ETA_CRIT, "ETA_CRIT", "Critical pressure ratio");
    r(ETA_A, "ETA_A", "Exit pressure ratio");
    r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
    r(P_CRIT, "P_CRIT", "Critical pressure");
    r(PSI_SQ, "PSI_SQ", "Flow function");
  }
  void dims() { (*Y).SetDim(*ComponentList); }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *EPS, 1e-05);
    a(2, *UCF8, 1e-05);
  }
  template <class A>
  void assignments(A& a) {
    a(3, K.LOWER(), 1.00001);
    vandor::relief::EvenShares(a, 4, *this, Y);
    a(5, CP_V, 1);
    a(6, CV_V, 1);
    a(7, ETA.LOWER(), 0.0001);
    a(8, ETA_CRIT, 1.0);
    a(9, ETA_CRIT.LOWER(), 0.0001);
    // A start inside the domain of K / (K - 1); see models/relief/README.md.
    a(10, K, 1.4);
    // The nozzle is narrower than its pipe (see ZQ_PSV_SIMPLE).
    AREA_RATIO.RequireNotNegative(true);
    AREA_RATIO.RequireBelow(1.0);
  }

  // The heat capacities the package gives at T and Y, then the exponent,
  // the critical ratio, the regime and the flux.
  void starts(vandor::Starter& s);

  static constexpr int kCpCall = 331739360;
  static constexpr int kCvCall = 331740024;

  VR_EQUATIONS;
};
