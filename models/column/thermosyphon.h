// Thermosyphon reboiler (ZQ_THERMOSYPHON): takes liquid from a column
// (PUMPIN), heats it at the heater temperature T and pressure P and returns
// vapour (VAPOUT) and liquid (LIQOUT); heat through IN_HS and OUT_HS.  It
// has no holdup of process fluid.  One flash sub-model, chosen by
// VALIDPHASES and TRUECOMPS, gives the phase state: the two-phase flash
// (PFLASH2), the electrolyte flash in true components (PEFLASH2, its
// mixture pair Z/H and GEN standing for the reboiler's ZT, H and GEN), the
// three-phase flash (PFLASH3) or the free-water flash (PFLASH2W); any other
// phase option ("Liquid-Only") leaves the outlet state without equations.
// Q is the duty the process receives; HEATOPT decides how it is found, and
// UA is fixed, a power law of a flow, or built from two film coefficients
// and the tube wall (HTCOPT).  What a user gives per HEATOPT, and what the
// equations leave out: models/column/README.md.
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
  // flash at what enters with the duty in place of the second; under
  // "Dynamic", whose duty is the medium's, both kinds inside a shot of the
  // medium's outlet temperature on the transfer law), then the equations'
  // own order.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};
