// Thermosyphon reboiler (ZQ_THERMOSYPHON): takes liquid from a column
// (PUMPIN), heats it at the heater temperature T and pressure P and returns
// vapour (VAPOUT) and liquid (LIQOUT).  It has no holdup of process fluid.
// One flash sub-model, chosen by VALIDPHASES and TRUECOMPS, gives the phase
// state: the two-phase flash (PFLASH2), the electrolyte flash in true
// components (PEFLASH2, its mixture pair Z/H and GEN standing for the
// reboiler's ZT, H and GEN), the three-phase flash (PFLASH3) or the
// free-water flash (PFLASH2W); any other phase option ("Liquid-Only")
// leaves the outlet state without equations.  Q is the duty the process
// receives; HEATOPT decides how it is found, and UA is fixed, a power law
// of a flow, or built from two film coefficients and the tube wall
// (HTCOPT).
//
// What the user specifies (every variable starts free unless listed in
// the assignments); tests/models/column/condenser_thermosyphon_fixes_test.cpp
// solves each list on a reboiler alone:
//  - P_DROPR, the specified pressure drop (fixed at 0 by default); one at
//    or above a given PUMPIN.P is refused before any solve;
//  - when PUMPIN is not connected, its F, Z (each component), P and H.  No
//    equation reads PUMPIN.T except under "LMTD";
//  - "Constant duty": QR (fixed by default), and V and VL, inputs of the
//    duty's ramp that no equation determines; with IN_HS connected and
//    OUT_HS not, QR is free and the incoming heat gives it;
//  - "Constant temperature": TMED and UA; "Condensing": TMED, UA, FL_MED
//    and LAMBDA_HEAT;
//  - "LMTD": PUMPIN.T, TMED_IN, HEATCP, FL_MED and UA; the log-mean
//    difference takes PUMPIN.T as given, which no equation ties to
//    PUMPIN.H: give the two alike.  "Dynamic": TMED_IN, HEATCP, FL_MED,
//    MASS_MED and UA (PUMPIN.T unread), with TMED_OUT given as an initial
//    value in a dynamic run;
//  - all of the medium's values but PUMPIN.T are fixed by default (UA
//    under HTCOPT "Fixed"), their values to check; "Film Coefficient"
//    with "LMTD": A_EXCH and the reference coefficients HTC_PROC_REF,
//    HTC_MED_REF in place of UA; the power laws' references and exponents
//    are fixed, the reference flows taken from the current flows when the
//    assignments run.
// "Evaporating", accepted by the option type, has no duty equation here:
// Q is then left without one unless the user fixes it.
// While the duty is limited near T_MIN or T_MAX the heat ports carry QR,
// the process receives Q: heat is then not conserved between them.
// With true components the energy balance takes fractions per mole of FT
// and enthalpies per mole of feed: exact while the generation sums to 0.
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

class ZQ_THERMOSYPHON : public ZQ_Frame<ZQ_THERMOSYPHON, ZQ_GENERICMODEL>,
                        public vandor::column::CoefficientMembers {
 public:
  explicit ZQ_THERMOSYPHON(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model THERMOSYPHON\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DEL_VL, DELTA_T, EPS;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> P_MAX, P_MIN, T_MAX, T_MIN, UCF15, UCF18, UCF6;
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_REALPARAMETER MJ_TO_GJ;
  // --- options ---
  ZQ_VALIDFWFLASHPHASETYPE VALIDPHASES;
  ZQ_HEATOPTTYPE HEATOPT;
  ZQ_LMTDFLOWDIRTYPE LMTDFLOWDIR;
  ZQ_HTCTYPE HTCOPT;
  ZQ_FLOWTYPE HTCBASIS;
  // --- pressure drop and duty ---
  ZQ_PRESS_DIFF P_DROPR, P_DROP;
  ZQ_ENTHFLOW QRT, QR, Q, QHT, QL;
  // --- heating medium and exchanger ---
  ZQ_TEMPERATURE TMED;
  ZQ_HT_COEF_AREA UA;
  ZQ_AREA A_EXCH;
  ZQ_TEMPERATURE TMED_IN, TMED_OUT;
  ZQ_TEMP_DIFF LMTD;
  ZQ_CP_MASS_LIQ HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_MASS MASS_MED;
  ZQ_ENTH_MASS LAMBDA_HEAT;
  // --- phase state of the outlets ---
  ZQ_FRACTION LF, LF1, LF2, VF, BETA;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2, Y;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ENTH_MOL H_DIFF;
  ZQ_VOLUME V, VL;
  ZQ_MOLWEIGHT MW, MWV, MWL, MWL1, MWL2;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  // --- heat-transfer coefficient ---
  // --- ports ---
  ZQ_MATERIALPORT PUMPIN, LIQOUT, VAPOUT;
  ZQ_HEATPORT IN_HS, OUT_HS;
  // --- electrolyte chemistry ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN;
  ZQ_FLOW_MOL_LIQ FT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZT;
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

  // The start walk (boundary/starts.h, thermosyphon.cpp): the pressure's
  // and the temperature's loops shot (with two liquids or free water the
  // flash at what enters with the duty in place of the second), then the
  // equations' own order.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};
