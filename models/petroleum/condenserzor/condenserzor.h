// Petroleum-column condenser (ZQ_CONDENSERZOR): takes the overhead vapour
// (IN_VAP) and the feeds on it (FON), removes the duty Q (negative when
// condensing) and gives the condensate (OUT_LIQ) and the vapour that is
// left (OUT_VAP) at T and P = IN_VAP.P - P_DIFF.  It has no holdup: inside
// a dynamic run it is algebraic (MASS_MED and TIMESCALER are read by no
// equation).
//
// Property sub-models exist only under the options that need them, each
// array holding element 1 or nothing:
//  - PFLASH2 (ZQ_PROPS_FLASH2_EXT) under "Vapor-Liquid" without vapour
//    thermal efficiency: the flash holds the condenser's T, P, X, Y, LF,
//    VF, HL, HV, RHOV, MWV and EFFTYPE through references, and the
//    condenser ties the flash's own overall composition Z to its mixed
//    feed Z (which is how the component balance reaches the split) and
//    takes MWL and RHOL from it;
//  - PFLASH2ON(1, c) (ZQ_PROPS_FLASH2), one plain flash per feed c named
//    in ONS, at T_ONC(c) and P_ONC(c) = P_RATON(c) P, whose fractions split
//    the feed into the liquid FL_ON(c) and the vapour FV_ON(c)
//    (petroleum_feeds.h);
//  - under THERMALEFFTYPE "Vapor" only the share EFF_THERMAL_VAP of the
//    entering vapour reaches equilibrium with the entering liquid, in the
//    equilibrium flash PFLASH2EQ (ZQ_PROPS_FLASH2) at Z_EQ, T_EQ = T and P,
//    whose state the _EQ members carry; the rest passes to OUT_VAP, whose
//    properties PVAPOUT (ZQ_PROPS_VAPOR) gives at TV_OUT.  Other values
//    ("Liquid", "Vapor-Liquid") act as "None";
//  - "Vapor-Liquid-FreeWater" takes the free-water kinds instead
//    (PFLASH2W, a ZQ_PROPS_FLASH2W_EXT holding X1, X2, LF1, LF2, HL1, HL2;
//    PFLASH2WEQ; PFLASH2WON), the liquid product mixing the two liquids by
//    BETA = 1 - LF2 / (LF1 + LF2 + 1e-10); on a list without the water
//    component (WATERID) the set-up refuses it;
//  - SUBCOOLED "Yes": the liquid leaves DELTA_T_SUB below T, its
//    enthalpy and density from PLIQSUB (ZQ_PROPS_LIQUID, at X) or with
//    free water from PLWSUB (ZQ_PROPS_LWE, at Z, whose liquids give X_SUB).
// Under EFFTYPE "Murphree" the entering vapour FV_HYT, Y_HYT (all vapour:
// IN_VAP, the vapour parts of the ONS feeds and the ONSVAP feeds whole) is
// handed to the flash's entering-vapour composition YIN.
//
// The start: with the whole inflow in equilibrium, the flash (or the
// free-water flash) is split by the package at the mix of IN_VAP and the
// feeds, at the enthalpy they bring with the duty (entering_starts.h), the
// drop at the orifice's value (at the vapour's flow as it stands where
// only its pressure is known, the top of a column), P and the liquid
// outlet's pressure below IN_VAP.P by it.
//
// What the user or a holder specifies:
//  (tests/models/petroleum/petroleum_fixes_test.cpp solves the condenser
//  alone on each list below)
//  - the state of IN_VAP by F, Z, P and H when it is not connected, and
//    its T under "LMTD" only (the log-mean's process inlet; no other
//    equation reads it); each FON feed by F, Z and H (T_ONC in place of H
//    for each feed in ONS);
//  - RHOVIN, the inlet vapour density: it appears only in the orifice
//    relation of the pressure drop, P_DIFFVP RHOVIN = C0 F (F + EPS),
//    and has no equation of its own; C0 (fixed by default) must be above
//    0, else the drop is flat and the system singular, and is the
//    condenser's own to give: at the type's 1, 100 kmol/h of vapour at
//    0.04 kmol/m3 would drop 2.5e5 bar;
//  - ONS and ONSVAP, the feeds flashed on entry and the feeds that enter
//    as vapour: names of connections of FON, meant to be disjoint (a name
//    in both enters both vapour sums); a name that is not a connection
//    stops the set-up with a message naming the model, member and name;
//  - "Constant duty": QR (fixed by default, 0); "Constant temperature":
//    UA (under "Fixed") and TMED; "LMTD": UA, TMED_IN, FL_MED and HEATCP
//    (free by default); "Evaporating": UA, TMED, FL_MED and LAMBDA_HEAT;
//    all but HEATCP fixed by default, their values to give; DELTA_T_SUB
//    when subcooled (fixed by default); EFF_THERMAL_VAP under "Vapor"
//    (fixed at 1 by default); "Film
//    Coefficient" with "LMTD": A_EXCH and the reference coefficients
//    (fixed by default);
//    the power laws' reference flows start at the current flows.
//
// Under "Vapor" the vapour product's flow, composition and enthalpy are
// written whether OUT_VAP is connected or not; unconnected, VF = 0 still
// holds and the vapour that passes is computed for a port that goes
// nowhere.
//
// A total condenser (OUT_VAP not connected): ZQ_Eqn72 sets the flash's
// wide fraction VFW = 0 under "Vapor-Liquid" without a vapour efficiency
// (VF = 0 otherwise), so the liquid leaves at its bubble point and the
// duty follows; QR must then be freed, else the bubble point and the fixed
// duty both fix the liquid's state and the host's square check finds one
// equation too many.  The clipped VF = 0 would hold over the whole
// subcooled range, flat in T and the duty: from a subcooled iterate its
// pivot was the clip's 1e-20 slope, and a column of trays under such a
// condenser and a reflux drum stopped singular there.  Zero total inflow leaves Z undetermined (ZQ_Eqn87), and zero
// reference flows, D_I, KW or UCF18 give non-finite residuals: the host
// reports them by equation name.
//
// A given duty (QR or Q) against TMED and the process temperature under
// "Constant temperature" (T, or TL_SUB subcooled) and "Evaporating" is
// refused before any solve: heat flows from the hotter side.
#pragma once
#include "framework/framework.h"
#include "models/petroleum/petroleum_feed_members.h"
#include "models/common/heat_transfer_members.h"
#include "models/common/heat_transfer_options.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/external_free_water_models.h"
#include "platform/base/free_water_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/variable_types.h"

class ZQ_CONDENSERZOR : public ZQ_Frame<ZQ_CONDENSERZOR, ZQ_GENERICMODEL>,
                        public vandor::column::CoefficientMembers {
 public:
  explicit ZQ_CONDENSERZOR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model CONDENSERZOR\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;
  template <class T>
  using PerFeed = ZQ_ARRAY_S<T, T>;
  using FeedComposition = ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T, EPS;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> LARGE, ONE, T_MAX, T_MIN, UCF15, UCF18, UCF6, ZERO;
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_REALPARAMETER MJ_TO_GJ;
  // --- options ---
  ZQ_VALIDZORFLASHPHASETYPE VALIDPHASES;
  ZQ_HEATOPTTYPE2 HEATOPT;
  ZQ_LMTDFLOWDIRTYPE LMTDFLOWDIR;
  ZQ_HTCTYPE HTCOPT;
  ZQ_FLOWTYPE HTCBASIS;
  ZQ_HXTYPE CALCTYPE;
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_THERMALEFFICTYPE THERMALEFFTYPE;
  // --- pressure drop and duty ---
  ZQ_PRESS_DIFF P_DIFF;
  ZQ_DENS_MOL_VAP RHOVIN;
  ZQ_ENTHFLOW QR, Q, QHT, QL;
  // --- cooling medium and exchanger ---
  ZQ_TEMPERATURE TMED;
  ZQ_HT_COEF_AREA UA;
  ZQ_AREA A_EXCH;
  ZQ_TEMPERATURE TMED_IN, TMED_OUT;
  ZQ_TEMP_DIFF LMTD;
  ZQ_CP_MASS_LIQ HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_HOLDUP_MASS MASS_MED;
  ZQ_ENTH_MASS LAMBDA_HEAT;
  // --- phase state, plain and at equilibrium ---
  ZQ_LIQFRACTION LF, LF1, LF2, LF_EQ, LF1_EQ, LF2_EQ;
  ZQ_FRACTION BETA;
  ZQ_VAPFRACTION VF, VF_EQ;
  Composition X, X_EQ, X1, X1_EQ, X2, X2_EQ, Y, Y_EQ, Z, Z_EQ;
  ZQ_ENTH_MOL_LIQ HL, HL_EQ, HL1, HL2, HL1_EQ, HL2_EQ;
  ZQ_ENTH_MOL_VAP HV, HV_EQ;
  ZQ_TEMPERATURE T, TV_OUT, T_EQ;
  ZQ_PRESSURE P;
  ZQ_MOLWEIGHT MW, MW_EQ, MWV, MWV_EQ, MWL, MWL_EQ, MWL1, MWL1_EQ, MWL2, MWL2_EQ;
  ZQ_DENS_MOL_VAP RHOV, RHOV_EQ;
  ZQ_DENS_MOL_LIQ RHOL, RHOL_EQ, RHOL1, RHOL1_EQ, RHOL2, RHOL2_EQ;
  // --- subcooled liquid ---
  ZQ_YESNO SUBCOOLED;
  ZQ_TEMP_DIFF DELTA_T_SUB;
  ZQ_TEMPERATURE TL_SUB;
  ZQ_ENTH_MOL_LIQ HL_SUB;
  ZQ_DENS_MOL_LIQ RHOL_SUB;
  ZQ_LIQFRACTION LF1_SUB, LF2_SUB;
  ZQ_FRACTION BETA_SUB;
  Composition X_SUB, X1_SUB, X2_SUB;
  ZQ_ENTH_MOL_LIQ HL1_SUB, HL2_SUB;
  ZQ_MOLWEIGHT MWL_SUB, MWL1_SUB, MWL2_SUB;
  ZQ_DENS_MOL_LIQ RHOL1_SUB, RHOL2_SUB;
  ZQ_YESNO WATERDECANT;
  // --- vapour pressure drop, flows and mass flows ---
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_PRESS_DIFF P_DIFFV;
  ZQ_PRESS_DROP P_DIFFVP;
  ZQ_FLOW_MOL_VAP FV_INP, FV_OUT_EQ;
  ZQ_FLOW_MASS_VAP FMV_OUT;
  ZQ_FLOW_MASS_LIQ FML_OUT;
  // --- heat-transfer coefficient ---
  // --- thermal efficiency ---
  ZQ_FLOW_MOL_VAP FV_IN;
  ZQ_FLOW_MOL_LIQ FL_IN;
  ZQ_FRACTION EFF_THERMAL_VAP, EFF_THERMAL_LIQ;
  ZQ_FLOW_MOL_VAP FV_BYPASS;
  ZQ_FLOW_MOL_LIQ FL_BYPASS;
  // --- ports ---
  ZQ_MATERIALPORT IN_VAP, OUT_LIQ, OUT_VAP;
  ZQ_ZQ_MIMATERIALPORT FON;
  ZQ_ZQ_MIHEATPORT IN_HS;
  ZQ_HEATPORT OUT_HS;
  // --- the feeds on the condenser, each split by its own flash ---
  ZQ_STRINGSET ONS_TOT, ONS, ONSVAP;
  PerFeed<ZQ_FLOW_MOL_LIQ> FL_ON;
  FeedComposition X_ON, X1_ON, X2_ON;
  PerFeed<ZQ_ENTH_MOL_LIQ> HL_ON, HL1_ON, HL2_ON;
  PerFeed<ZQ_FLOW_MOL_VAP> FV_ON;
  FeedComposition Y_ON;
  PerFeed<ZQ_ENTH_MOL_VAP> HV_ON;
  PerFeed<ZQ_VAPFRACTION> VFON;
  PerFeed<ZQ_LIQFRACTION> LFON, LF1ON, LF2ON;
  PerFeed<ZQ_FRACTION> BETAON;
  PerFeed<ZQ_ENTH_MOL> H_ONC;
  PerFeed<ZQ_TEMPERATURE> T_ONC;
  PerFeed<ZQ_POS_LARGE> P_RATON;
  PerFeed<ZQ_PRESSURE> P_ONC;
  // --- the entering vapour (Murphree efficiency) ---
  ZQ_FLOW_MOL_VAP FV_HYT;
  Composition Y_HYT;
  // --- property sub-models, each array element 1 or nothing ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_EXT, ZQ_PROPS_FLASH2_EXT> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2EQ;
  ZQ_INTEGERSET ZQ_PFLASH2EQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W_EXT, ZQ_PROPS_FLASH2W_EXT> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2WEQ;
  ZQ_INTEGERSET ZQ_PFLASH2WEQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQSUB;
  ZQ_INTEGERSET ZQ_PLIQSUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLWSUB;
  ZQ_INTEGERSET ZQ_PLWSUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPOUT;
  ZQ_INTEGERSET ZQ_PVAPOUT_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2ON;
  ZQ_INTEGERSET ZQ_PFLASH2ON_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2WON;
  ZQ_INTEGERSET ZQ_PFLASH2WON_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The option tests every operation makes anew (case ignored).
  bool IsVaporLiquid() const;
  bool IsFreeWater() const;
  bool IsVaporEfficiency() const;
  bool IsSubcooled() const;
  bool IsNotSubcooled() const;
  bool IsMurphree() const;
  bool HasVaporOutlet() const;
  bool HasHeatOutlet() const;

  // Under "LMTD" the condenser starts at its vapour's temperature, where
  // the log-mean difference against the medium has a value (from the
  // type's 25 C against cooling water at 25 C the process end of the
  // log-mean was 0 and the solve lost its phases).  With the whole
  // inflow in equilibrium (no vapour efficiency, no Murphree): the flash
  // at the mix of IN_VAP and the feeds with the duty (entering_starts.h).
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  // The feeds of ONS that are connections of FON (returned), and the
  // feeds taken whole as liquid, ONS_TOT less ONS and ONSVAP: found at
  // set-up so the evaluations walk them without building a set.
  template <class M>
  const ZQ_SetValue& feedsOnStage();
  ZQ_SetValue m_feedsOnStage{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  ZQ_SetValue m_liquidFeeds{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  bool m_feedsFound = false;
};
