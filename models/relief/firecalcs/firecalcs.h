// Fire relief load (ZQ_FIRECALCS): the heat a vessel takes from an open
// pool fire, by the chosen standard (FIRESTANDARD "API-2000", "API-521"
// or "NFPA-30") with the credits it allows.
//
// What it computes, in two groups:
//  1. the liquid height the fire reaches, FIRELEVEL, from LEVEL and the
//     vessel's ELEVATION above the flame (7.62 m for "API-521", 9.144 m
//     otherwise; a horizontal vessel under "API-2000" or "NFPA-30" takes
//     LEVEL as it is); the wetted wall area AWETTED of the vessel filled
//     to FIRELEVEL, from the base library's wetted-area routine
//     (PWETAREAVES); and the area the standard counts, AFIRE, never below
//     EPS: a vertical vessel at ground level (ELEVATION <= EPS) with a
//     dished head loses its bottom head's area (0.3450432495 pi D^2 for
//     "Elliptical", 0.5 pi D^2 for another dished head).  A flat-ended
//     vertical vessel keeps its bottom disc, which the routine counts as
//     wetted from the start.  Horizontal vessels under "API-2000" or
//     "NFPA-30" count three quarters of the wetted area;
//  2. the credit factor FACTOR (under "API-2000" through DRAINFACTOR) and
//     the heat load HEATLOAD in GJ/hr: "API-521" by 21,000 or 34,500
//     F A^0.82 BTU/hr (A in ft²), the others by the tiers in A of 200,
//     1000 and 2800 ft², above which a refrigerated tank or one designed
//     above 1 psig (DESIGNP > 1.0821976 bar) takes the 0.82 law and any
//     other the constant load of 2800 ft².
//
// What it does not compute: the members for a vapour relief flow and a
// required discharge area (PSET to ADISCHARGE, DISCHARGEAREACALC) and
// WETTEDAREA are registered and get defaults, but no equation uses them;
// they are no unknowns.
//
// Degrees of freedom.  Determined: FIRELEVEL, AWETTED, AFIRE, FACTOR and
// HEATLOAD, and DRAINFACTOR under "API-2000".  The user fixes those of
// LEVEL, ELEVATION, D_TANK, L_TANK and ENVFACTOR that the equations of
// the case read; DESIGNP enters a condition only and keeps its assigned
// value unless set.  The model has no port and no state: in a dynamic run
// HEATLOAD is an algebraic output.
//
// Structure and conditions.  ORIENTATION, FIRESTANDARD, H_TYPE (elliptical
// or not) and the credits INSULCREDIT, DRAINCREDIT, WATERSPRAYCREDIT and
// PORTABLETANK lay out the equations when they are set up; the layout is
// kept until the next set-up.  The elevation and level tests, the head
// test (ELEVATION <= EPS and H_TYPE not "Flat"), the NFPA drainage test
// ("Yes" = DRAINCREDIT and AFIRE > 18.580606), the tiers and the
// refrigerated-tank test are decided at every evaluation; a test on a
// value that is not a number is false.  The drainage test's 18.580606 m²
// lies two millionths below the first tier's 18.580608 m²: an area between
// them takes both the drainage factor and the first tier.
//
// Bad input: an option text outside its list is refused by its type.  A
// given LEVEL above the vessel's top (L_TANK and both heads, or D_TANK of a
// horizontal vessel) is refused before any solve; the routine clamps a
// level it finds above the vessel and takes a zero or negative D_TANK or
// L_TANK as 0, so the wetted area is 0 and AFIRE takes its floor EPS.
#pragma once
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

ZQ_OPTION_TYPE(ZQ_FIRESTANDARDTYPE, "API-2000\"API-521\"NFPA-30\"", "API-521")

// Whether the required discharge area is to be calculated: false unless
// set; no list of valid values.
class ZQ_DISCHARGEAREACALCTYPE : public ZQ_LOGICALPARAMETER {
 public:
  explicit ZQ_DISCHARGEAREACALCTYPE(bool construct = true) : ZQ_LOGICALPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(false));
    return &v;
  }
  ZQ_DISCHARGEAREACALCTYPE& operator*() { return *this; }
};

class ZQ_FIRECALCS : public ZQ_Frame<ZQ_FIRECALCS, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_FIRECALCS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FIRECALCS\t2006.5"; }

  // --- flowsheet-wide links ---
  ZQ_Global<ZQ_REALPARAMETER> BARM3_TO_GJ, C_TO_K, DEL_PL, DEL_PU, DEL_VL, DEL_VU, DELTA_T, EPS,
      F_MAX, G, GJ_TO_KJ;
  ZQ_Global<ZQ_YESNO> GLOBALLIQHEAD;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_REALPARAMETER> HR_TO_S, KW_TO_GJ_HR, N_M2_TO_BAR, ONE, P_MAX, P_MIN, PI;
  ZQ_Global<ZQ_STRINGSET> STRAVAIL;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX, T_MIN;
  ZQ_Global<ZQ_TEMPERATURE> TAMB;
  ZQ_Global<ZQ_REALPARAMETER> V_HEEL;
  ZQ_Global<ZQ_STRINGPARAMETER> WATERID;
  ZQ_Global<ZQ_REALPARAMETER> ZERO;
  // --- limits and flags every holder of this family carries ---
  ZQ_REALPARAMETER MJ_TO_GJ, DEL_VL1, DEL_VL2;
  ZQ_YESNO ISEXPORTEDSSMODEL, PHASEVOLSPEC;
  ZQ_REALPARAMETER FRAC_MIN;
  ZQ_STRINGPARAMETER INERT;
  ZQ_YESNO CONVERGED;
  ZQ_INTEGERPARAMETER NURID, NRUTOT, NRID;
  ZQ_INTEGERSET UREACTIONS, NRTYPE, NURTYPE;
  ZQ_YESNO DISABLEREACS;
  // --- standard, credits and heat load ---
  ZQ_FIRESTANDARDTYPE FIRESTANDARD;
  ZQ_LENGTH ELEVATION;
  ZQ_FRACTION ENVFACTOR, DRAINFACTOR, FACTOR;
  ZQ_YESNO INSULCREDIT, DRAINCREDIT, WATERSPRAYCREDIT, PORTABLETANK, REFRIGERATEDTANK;
  ZQ_AREA WETTEDAREA;
  ZQ_ENTHFLOW HEATLOAD;
  // --- vessel and wetted area ---
  ZQ_VESSTYPE ORIENTATION;
  ZQ_HEADTYPE H_TYPE;
  ZQ_LENGTH D_TANK, L_TANK, LEVEL, FIRELEVEL;
  ZQ_AREA AWETTED, AFIRE;
  ZQ_PRESSURE DESIGNP;
  // --- relief flow and discharge area (in no equation) ---
  ZQ_DISCHARGEAREACALCTYPE DISCHARGEAREACALC;
  ZQ_PRESSURE PSET, POVERALLOW;
  ZQ_FRACTION DISCHARGE_COEFFICIENT, CAPACITYFACTOR;
  ZQ_REALVARIABLE C;
  ZQ_TEMPERATURE T;
  ZQ_REALVARIABLE TR;
  ZQ_PRESSURE PAMB, P1;
  ZQ_REALVARIABLE ZC;
  ZQ_MOLWEIGHT MW;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_REALVARIABLE WFLOW;
  ZQ_FLOW_MOL FV;
  ZQ_AREA ADISCHARGE;

  template <class R>
  void members(R& r);
  void dims() { Y.SetDim(*ComponentList); }
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void assignments(A& a);

  enum class Standard { Api521, Api2000, Nfpa30 };
  // What the options lay out, taken when the equations are set up.
  struct Layout {
    bool horizontal = false;
    Standard standard = Standard::Api521;
    bool elliptical = true;
    bool insulation = false, drainage = false, spray = false, portable = false;
  };
  Layout CurrentLayout(bool final) const;

  void starts(vandor::Starter& s) { s.alone("followed, a two-tray column from the defaults did not solve"); }
  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_layoutTaken = false;
};
