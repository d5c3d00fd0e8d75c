// Column pumparound (ZQ_PUMPAROUND): a stream drawn from a column stage
// enters through PUMPIN, passes a heater with the duty Q and the pressure
// drop P_DROP, is brought to phase equilibrium at the heater outlet over
// the phases VALIDPHASES allows, and leaves through VAPOUT and LIQOUT; heat
// through IN_HS and OUT_HS.  The heater-outlet state is the pumparound's
// own; exactly one property sub-model, chosen by VALIDPHASES and
// TRUECOMPS, ties it to the phase equilibrium:
//   "Vapor-Only"             PVAP(1)
//   "Liquid-Only"            PLIQ(1), or PELIQ(1) in true components
//   "Liquid-FreeWater"       PLIQW(1)
//   "Vapor-Liquid"           PFLASH2(1), or PEFLASH2(1) in true components
//   "Vapor-Liquid-Liquid"    PFLASH3(1)
//   "Vapor-Liquid-FreeWater" PFLASH2W(1)
// The stage numbers and destination types (SOURCESTAGE to DESTLIQTYPE)
// only inform the column that holds the pumparound.  The start: the
// selected sub-model at the inlet's composition and enthalpy with the duty
// (entering_starts.h), on the apparent basis.  What a user gives, and what
// the equations leave out: models/column/README.md.
#pragma once
#include "framework/framework.h"
#include "models/common/phase_sets.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

// Where a pumparound returns a stream in its column.
ZQ_OPTION_TYPE(ZQ_DESTPARAMETER, "CONDENSER\"DECANTER\"STAGE\"", "STAGE")

class ZQ_PUMPAROUND : public ZQ_Frame<ZQ_PUMPAROUND, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PUMPAROUND(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PUMPAROUND\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet-wide limits ---
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T, P_MAX, P_MIN, T_MAX, T_MIN;
  // --- the holder's information ---
  ZQ_INTEGERPARAMETER SOURCESTAGE;
  ZQ_VALIDSHORTPHASETYPE SOURCEPHASE;
  ZQ_INTEGERPARAMETER DESTVAP;
  ZQ_DESTPARAMETER DESTVAPTYPE;
  ZQ_INTEGERPARAMETER DESTLIQ;
  ZQ_DESTPARAMETER DESTLIQTYPE;
  // --- options ---
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_LIQIDMETHODPARAM LIQIDMETHOD;
  ZQ_STRINGSET KEYCOMPS;
  // --- ports ---
  ZQ_MATERIALPORT PUMPIN, LIQOUT, VAPOUT;
  ZQ_HEATPORT IN_HS, OUT_HS;
  // --- heater ---
  ZQ_PRESS_DIFF P_DROPR, P_DROP;
  ZQ_ENTHFLOW QR, Q;
  // --- heater-outlet state ---
  ZQ_FRACTION LF, LF1, LF2, VF, BETA;
  Composition X, X1, X2, Y;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ENTH_MOL H_DIFF;
  // --- electrolyte chemistry ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN;
  ZQ_FLOW_MOL_LIQ FT;
  Composition ZT;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM, SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property sub-models, at most one of them element 1 (each set
  // declared after its array, registered before it) ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW;
  ZQ_INTEGERSET ZQ_PLIQW_SET1;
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

  // The property sub-model the phase options select; every operation asks
  // anew, so the options must not change between set-up and evaluation.
  using Flash = vandor::column::PhaseSet;
  Flash SelectedFlash() const;
  // Whether heat streams enter and OUT_HS is left open: the incoming heat
  // then sets the duty.
  bool HeatInWithoutOutlet() const;

  // The heater outlet from what enters (pumparound.cpp): its pressure
  // past the drop, then the selected sub-model at the inlet's composition
  // and enthalpy with the duty (entering_starts.h), the outlets in its
  // split by the equations' own order.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
