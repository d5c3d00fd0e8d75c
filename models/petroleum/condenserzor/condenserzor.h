// Petroleum-column condenser (ZQ_CONDENSERZOR): takes the overhead vapour
// (IN_VAP) and the feeds on it (FON, ONS flashed, ONSVAP taken as vapour),
// removes the duty Q (negative when condensing) and gives the condensate
// (OUT_LIQ) and the vapour that is left (OUT_VAP) at T and
// P = IN_VAP.P - P_DIFF; heat through IN_HS and OUT_HS.  It has no holdup.
// The property sub-models exist only under the options that need them,
// each array holding element 1 or nothing: the flash PFLASH2 (or PFLASH2W
// with free water), a flash per feed named in ONS, under THERMALEFFTYPE
// "Vapor" an equilibrium flash and the passing vapour's properties, under
// SUBCOOLED "Yes" the subcooled liquid's.  HEATOPT chooses the duty
// ("Constant duty", "Constant temperature", "LMTD", "Evaporating"), EFFTYPE
// "Murphree" hands the entering vapour to the flash.  What a user gives per
// option, what the equations leave out, the sub-models per option, the
// refusals and the start: models/petroleum/README.md.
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
  // log-mean is 0 and the solve loses its phases).  With the whole
  // inflow in equilibrium (no vapour efficiency, no Murphree): the flash
  // at the mix of IN_VAP and the feeds with the duty (entering_starts.h);
  // a total condenser whose duty is free, at the mix's bubble point.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
  // The body's runs of blocks, in order (condenserzor_equations.h).
  template <class M>
  void subModelAndOutletBlocks(M& m);
  template <class M>
  void balanceBlocks(M& m);
  template <class M>
  void liquidFeedAndDutyBlocks(M& m);

 private:
  // The feeds of ONS that are connections of FON (returned), and the
  // feeds taken whole as liquid, ONS_TOT less ONS and ONSVAP: found at
  // set-up so the evaluations walk them without building a set.
  template <class M>
  const ZQ_SetValue& feedsOnStage(const M& m);
  ZQ_SetValue m_feedsOnStage{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  ZQ_SetValue m_liquidFeeds{static_cast<unsigned short>(KR_STRSET | KR_ARRAY)};
  bool m_feedsFound = false;
};
