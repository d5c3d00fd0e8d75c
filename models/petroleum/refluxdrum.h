// Reflux drum (ZQ_REFLUXDRUM): holds the condensed overhead liquid of a
// column (IN_LIQ) and sends it out as reflux (OUT_REFLUX), liquid
// distillate (OUT_LD) and free-water draw (OUT_WD), each outlet with an
// overflow rate beside its port flow (REFLUX_OVER, LD_OVER, WD_OVER).  One
// liquid sub-model gives the liquid's properties: PLIQ(1) for
// "Vapor-Liquid", PLW(1) for "Vapor-Liquid-FreeWater", which splits the
// liquid into liquid 1 (reflux and distillate) and the free water, liquid
// 2 (the water draw).  The component holdups MC(c) and the internal energy
// E are the states; each accumulation is taken per hour, times
// 3600/TIMESCALER.  The level gives the liquid volume through the vessel's
// geometry, and the liquid volumes each outlet's available fraction and
// overflow.
//
// What the user specifies (every variable starts free unless listed in
// the assignments; tests/models/petroleum/petroleum_fixes_test.cpp
// solves the drum alone on these):
//  - the state of IN_LIQ by F, Z, P and H when the port is not connected
//    (no equation reads IN_LIQ.T: the drum's T follows from H);
//  - with TOTALREFLUX "No" the distillate's OUT_LD.F or the reflux's
//    OUT_REFLUX.F, the other following from the level;
//  - V (fixed; set it to the vessel's volume: the outlets' fractions are
//    taken against it, and nothing ties it to DIAM, HT and the heads),
//    DIAM and HT (fixed, no value given), VESHEAD (fixed at 0);
//  - a dynamic run: the initial MC(c) and E (specification 2), or a
//    steady start; a steady state: LEVEL, which alone fixes the holdup,
//    and with free water the water layer's LEVELL2 too (the two liquids'
//    holdups stand apart);
//  - EQUIPMASS, EQUIPCP (EQHEATCAP "Yes"), UENV and TAMB (ENVHTTRANS "Yes").
// An answer whose liquid passes V and its overflow's band (a LEVEL above
// the vessel's: the overflows then take F_MAX and the reflux runs
// negative) is refused after the solve, naming VL and V
// (models/common/vapour_space.h).
// With TOTALREFLUX "Yes" (the default) OUT_LD and LD_OVER take part in no
// equation: a distillate connected downstream is left without equations.
// The drum has no heating: heat sent in through IN_HS is not taken up by
// its energy balance, which carries no duty and no heat-port flow; the heat
// ports are kept for the flowsheet's connections, OUT_HS.Q = 0 while IN_HS
// is connected and OUT_HS is not.  Q, QR, QRT, HEATCP, FL_MED, STAGEAREA,
// P_DIFFV and P_DIFFVP are in no equation.
// The start: the liquid's model at the condensate's composition and
// enthalpy, its T the package's there (with free water split by the
// package, both liquids apart), the reflux leaving as it enters.
// With free water both liquids' volumes are measured from the vessel
// bottom (VL1 from LEVELL1, VL2 from LEVELL2) and LEVEL is their sum:
// exact for a flat vertical vessel only.
//
// A given LEVEL, LEVELL1 or LEVELL2 above the drum's top (HT and both
// heads upright, DIAM lying) is refused before any solve.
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
  // composition and enthalpy, a steady drum's contents (entering_starts.h).
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
