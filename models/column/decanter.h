// Column decanter (ZQ_DECANTERCVN): a vessel that takes a liquid (LIQIN)
// and any further feeds (FON), holds them as two liquid phases and draws
// liquid 1 and liquid 2 off through the port arrays LIQ1DRAW and LIQ2DRAW
// (over SMAXRET, 1..MAXRET) and the combined outlet LIQDRAW.  The phase
// split is one equilibrium sub-model chosen by VALIDPHASES: PLLE(1) for
// "Liquid-Liquid", PLWE(1) for "Liquid-FreeWater" (liquid 2 is the denser
// liquid, or the free water).  The component holdups MC(c) and the energy
// holdup E are the states; each accumulation is taken per hour, times
// 3600/TIMESCALER.  Each draw port's available fraction and overflow rate
// come from the vessel's phase volumes; the overflows leave the holdup.
// PDRIVEN chooses how LIQDRAW's flow is given.  What a user gives, and
// what the equations leave out: models/column/README.md.
#pragma once
#include "framework/framework.h"
#include "models/common/heat_transfer_options.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/ports.h"

class ZQ_DECANTERCVN : public ZQ_Frame<ZQ_DECANTERCVN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_DECANTERCVN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DECANTERCVN\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DEL_VL, DEL_VU, DELTA_T, F_MAX;
  ZQ_Global<ZQ_YESNO> GLOBALLIQHEAD;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> P_MIN, T_MAX, T_MIN, UCF13, UCF8, UEC1;
  // --- model settings ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_INTEGERPARAMETER MAXRET;
  ZQ_INTEGERSET SMAXRET;
  ZQ_REALPARAMETER DEL_VL1, DEL_VL2;
  ZQ_VESSTYPE ORIENTATION;
  ZQ_HEADTYPE H_TYPE;
  ZQ_YESNO LIQUIDHEAD;
  ZQ_VALIDDECPHASETYPE VALIDPHASES;
  // --- vessel state ---
  ZQ_FRACTION VF;
  ZQ_PRESS_DIFF P_DROPR, P_DROP;
  ZQ_ENTHFLOW QR;
  ZQ_VOLUME V;
  ZQ_ENTHFLOW Q;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_PRESS_RISE PHEAD, PHEAD2;
  ZQ_LENGTH VESHEAD, VESHEAD2;
  ZQ_HOLDUP_MOL ML;
  ZQ_ARRAY_S<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_HOLDUP_HEAT E;
  ZQ_VOLUME VL;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_LENGTH DIAM, HT, LEVEL, LEVELL2;
  // --- liquid 1 ---
  ZQ_FRACTION LF1;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1;
  ZQ_ENTH_MOL_LIQ HL1;
  ZQ_DENS_MOL_LIQ RHOL1;
  ZQ_DENS_MASS_LIQ RHOML1;
  ZQ_MOLWEIGHT MWL1;
  ZQ_HOLDUP_MOL ML1;
  ZQ_VOLUME VL1;
  ZQ_FLOW_MOL_LIQ FL1_DRAWR;
  // --- liquid 2 ---
  ZQ_FRACTION LF2;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2;
  ZQ_ENTH_MOL_LIQ HL2;
  ZQ_DENS_MOL_LIQ RHOL2;
  ZQ_DENS_MASS_LIQ RHOML2;
  ZQ_MOLWEIGHT MWL2;
  ZQ_HOLDUP_MOL ML2;
  ZQ_VOLUME VL2;
  ZQ_FLOW_MOL_LIQ FL2_DRAWR;
  ZQ_FRACTION LF1_OUT;
  // --- ports and overflows ---
  ZQ_MATERIALPORT LIQIN;
  ZQ_ZQ_MIMATERIALPORT FON;
  ZQ_ARRAY_I<ZQ_MATERIALPORT, ZQ_MATERIALPORT> LIQ1DRAW, LIQ2DRAW;
  ZQ_MATERIALPORT LIQDRAW;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL1_OVER, FL2_OVER;
  // --- equilibrium sub-models, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_LLE, ZQ_PROPS_LLE> PLLE;
  ZQ_INTEGERSET ZQ_PLLE_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLWE;
  ZQ_INTEGERSET ZQ_PLWE_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
