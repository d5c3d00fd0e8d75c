// Reflux drum (ZQ_REFLUXDRUM): holds the condensed overhead liquid of a
// column (IN_LIQ) and sends it out as reflux (OUT_REFLUX), liquid
// distillate (OUT_LD) and free-water draw (OUT_WD), each outlet with an
// overflow rate beside its port flow (REFLUX_OVER, LD_OVER, WD_OVER); the
// heat ports IN_HS and OUT_HS are kept for the flowsheet's connections.
// One liquid sub-model gives the liquid's properties: PLIQ(1) for
// "Vapor-Liquid", PLW(1) for "Vapor-Liquid-FreeWater", which splits the
// liquid into liquid 1 (reflux and distillate) and the free water, liquid
// 2 (the water draw).  The component holdups MC(c) and the internal energy
// E are the states; each accumulation is taken per hour, times
// 3600/TIMESCALER.  The level gives the liquid volume through the vessel's
// geometry, and the liquid volumes each outlet's available fraction and
// overflow.  TOTALREFLUX, EQHEATCAP and ENVHTTRANS are its options.  What a
// user gives, what the equations leave out, the refusals and the start:
// models/petroleum/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"

class ZQ_REFLUXDRUM : public ZQ_Frame<ZQ_REFLUXDRUM, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_REFLUXDRUM(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model REFLUXDRUM\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DEL_VL, DEL_VU, DELTA_T, EPS, F_MAX, F_MIN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> LARGE, ONE, P_MAX, P_MIN, PI, T_MAX, T_MIN;
  ZQ_Global<ZQ_TEMPERATURE> TAMB;
  ZQ_Global<ZQ_REALPARAMETER> UCF1, UCF12, UCF13, UCF18, UCF2, UCF6, UCF8, UEC1, UEC4, UEC6,
      UEC7, V_HEEL, ZERO;
  // --- settings and options ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_REALPARAMETER DEL_VL1, DEL_VL2;
  ZQ_VESSTYPE ORIENTATION;
  ZQ_HEADTYPE H_TYPE;
  ZQ_YESNO LIQUIDHEAD;
  ZQ_INTEGERPARAMETER ONEDUM;
  ZQ_YESNO ENVHTTRANS;
  ZQ_VALIDZORFLASHPHASETYPE VALIDPHASES;
  ZQ_YESNO EQHEATCAP, TOTALREFLUX;
  // --- overflows, energy, state ---
  ZQ_FLOW_MOL REFLUX_OVER, LD_OVER, WD_OVER;
  ZQ_ENTHFLOW Q;
  ZQ_HOLDUP_HEAT E;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_PRESS_RISE PHEAD;
  ZQ_LENGTH VESHEAD;
  ZQ_HOLDUP_MOL_LIQ ML, ML1, ML2;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_MOLWEIGHT MWL, MWL1, MWL2;
  ZQ_VOLUME V, VL, VL1, VL2;
  ZQ_ENTHFLOW QR, QRT;
  ZQ_CP_MASS_LIQ HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_LENGTH LEVELL1, LEVELL2;
  ZQ_AREA STAGEAREA;
  ZQ_LENGTH LEVEL, DIAM, HT;
  ZQ_PRESS_DIFF P_DIFFV;
  ZQ_PRESS_DROP P_DIFFVP;
  ZQ_ARRAY_S<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_LIQFRACTION LF1, LF2;
  // --- vessel metal and environment ---
  ZQ_MASS EQUIPMASS;
  ZQ_CP_MASS EQUIPCP;
  ZQ_ENTHFLOW QENV;
  ZQ_HEAT_TRANS_COEFF UENV;
  ZQ_AREA AENV;
  // --- ports ---
  ZQ_MATERIALPORT IN_LIQ, OUT_REFLUX, OUT_LD, OUT_WD;
  ZQ_ZQ_MIHEATPORT IN_HS;
  ZQ_HEATPORT OUT_HS;
  // --- liquid sub-models, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLW;
  ZQ_INTEGERSET ZQ_PLW_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The liquid's model (with free water or not) at the condensate's
  // composition and enthalpy, a steady drum's contents (entering_starts.h);
  // a free level (with free water both layers') at the overflow that takes
  // what the given draws leave.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
