// Column condenser (ZQ_CONDENSER): takes the vapour from the top of a
// column (VAPIN) and any further feeds (FON) and gives the condensate
// (LIQOUT) at the heater temperature T and pressure P = VAPIN.P - P_DIFF.
// It has no holdup; heat enters through IN_HS and leaves through OUT_HS.
// One flash sub-model, chosen by VALIDPHASES and TRUECOMPS, gives the phase
// state of the outlet: the two-phase flash (PFLASH2), the electrolyte flash
// in true components (PEFLASH2, its mixture pair Z/H tied to LIQOUT and its
// GEN to the condenser's GEN), the three-phase flash (PFLASH3) or the
// free-water flash (PFLASH2W); any other phase option ("Liquid-Only")
// leaves the outlet state without equations.  Q is the heat added to the
// process (negative when condensing); the duty follows HEATOPT, and UA is
// fixed, a power law of a flow, or built from two film coefficients and the
// tube wall (HTCOPT).  Units: Q in GJ/h, UA in kW/K (UCF6 = 0.0036 turns kW
// into GJ/h).  What a user gives per HEATOPT, and what the equations leave
// out: models/column/README.md.
#pragma once
#include "framework/framework.h"
#include "models/common/heat_transfer_members.h"
#include "models/common/heat_transfer_options.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_CONDENSER : public ZQ_Frame<ZQ_CONDENSER, ZQ_GENERICMODEL>,
                     public vandor::column::CoefficientMembers {
 public:
  explicit ZQ_CONDENSER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model CONDENSER\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T, EPS;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX, T_MIN, UCF15, UCF18, UCF6;
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_REALPARAMETER MJ_TO_GJ;
  // --- options ---
  ZQ_VALIDFWFLASHPHASETYPE VALIDPHASES;
  ZQ_HEATOPTTYPE2 HEATOPT;
  ZQ_LMTDFLOWDIRTYPE LMTDFLOWDIR;
  ZQ_HTCTYPE HTCOPT;
  ZQ_FLOWTYPE HTCBASIS;
  ZQ_HXTYPE CALCTYPE;
  // --- pressure and duty ---
  ZQ_PRESS_DIFF P_DIFF;
  ZQ_ENTHFLOW QR, Q, QHT, QL;
  // --- cooling medium and exchanger ---
  ZQ_TEMPERATURE TMED;
  ZQ_HT_COEF_AREA UA;
  ZQ_AREA A_EXCH;
  ZQ_TEMPERATURE TMED_IN, TMED_OUT;
  ZQ_TEMP_DIFF LMTD;
  ZQ_CP_MASS_LIQ HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_MASS MASS_MED;
  ZQ_ENTH_MASS LAMBDA_HEAT;
  // --- phase state of the outlet ---
  ZQ_FRACTION LF, LF1, LF2, BETA, VF;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2, Y;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_MOLWEIGHT MW, MWV, MWL, MWL1, MWL2;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  // --- heat-transfer coefficient ---
  // --- ports ---
  ZQ_MATERIALPORT VAPIN, LIQOUT;
  ZQ_ZQ_MIMATERIALPORT FON;
  ZQ_ZQ_MIHEATPORT IN_HS;
  ZQ_HEATPORT OUT_HS;
  // --- electrolyte chemistry ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM, SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- flash sub-models, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The flash the phase options select; every operation asks anew.
  enum class Flash { None, TwoPhase, Electrolyte, ThreePhase, FreeWater };
  Flash SelectedFlash() const;
  // Whether heat streams enter and OUT_HS is left open: the incoming heat
  // then sets the duty.
  bool HeatInWithoutOutlet();

  // The start walk (boundary/starts.h, condenser.cpp).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};
