// Exchanger dynamic volume (ZQ_EXCHARDYNVOL): the holdup of one side of a
// heat exchanger.  Its states are the component holdups MC and the
// internal energy E (under true components MCP and E); the volume V
// follows the phase state, and the outlet flow rises above the inlet flow
// while V exceeds VOL, with the gain V_GAIN.  The model has no ports: its
// holder joins the inlet (IN_F_), outlet (OUT_P_) and second-liquid outlet
// (OUT_WD_) members to its own.  The options are VALIDPHASES, TRUECOMPS,
// EQHEATCAP (the equipment's heat capacity), DECANT (the free water by the
// second-liquid outlet), PDRIVEN and the polymer's.  The outflow's law,
// what a user gives, what the equations leave out, the refusals and the
// start: models/exchangers/README.md.
#pragma once
#include "framework/framework.h"
#include "models/common/phase_sets.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

// The total volume of the exchanger volume: a volume that starts at 1 and
// never reaches 0 (the outlet law divides by nothing of it, but its phase
// volumes must stay positive).
class ZQ_VOLUME_HX : public ZQ_VOLUME {
 public:
  explicit ZQ_VOLUME_HX(bool construct = true) : ZQ_VOLUME(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value v(KRValue(1.0));
    return &v;
  }
  const ZQ_Value* ZQ_DefaultLOWER() const override {
    static const ZQ_Value v(KRValue(1e-6));
    return &v;
  }
  ZQ_VOLUME_HX& operator*() { return *this; }
};

class ZQ_EXCHARDYNVOL : public ZQ_Frame<ZQ_EXCHARDYNVOL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_EXCHARDYNVOL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model EXCHARDYNVOL\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_ONOFF> DISTRIBUTION;
  ZQ_Global<ZQ_REALPARAMETER> F_MAX, F_MIN;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> KTC;
  ZQ_Global<ZQ_INTEGERPARAMETER> NPTSMWD;
  ZQ_Global<ZQ_REALPARAMETER> TOL_MCP, UCF13, UCF18;
  ZQ_Global<ZQ_INTEGERPARAMETER> UPPER;
  // --- parameters and options ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_YESNO EQHEATCAP;
  ZQ_LOGICALPARAMETER PDRIVEN, DECANT;
  ZQ_REALPARAMETER FRAC_MIN;
  // --- energy holdup and outlet flows (F_OUTR before its limits) ---
  ZQ_HOLDUP_HEAT E;
  ZQ_FLOW_MOL_REV F_OUTR, FL1_OUTR, FL2_OUTR;
  ZQ_FLOW_MOL_VAP_REV FV_OUTR;
  ZQ_FLOW_MOL_REV FVL1_OUTR;
  ZQ_FLOW_MOL_LIQ_REV FL_OUT, FL1_OUT, FL2_OUT;
  ZQ_FLOW_MOL_VAP_REV FV_OUT;
  ZQ_FLOW_MOL_REV FVL1_OUT;
  // --- state of the holdup ---
  ZQ_ENTH_MOL H;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_FRACTION LF, LF1, LF2;
  ZQ_HOLDUP_MOL M;
  ZQ_ARRAY_S<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC;
  ZQ_HOLDUP_MOL ML, ML1, ML2, MV;
  ZQ_MOLWEIGHT MWL, MWL1, MWL2, MWV;
  ZQ_PRESSURE P;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1, X2, Y;
  ZQ_VOLUME_HX V;
  ZQ_FRACTION VF;
  ZQ_VOLUME VL, VL1, VL2;
  ZQ_FRACTION VL1F;
  ZQ_VOLUME VOL, VV;
  ZQ_POSITIVE V_GAIN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_MASS EQUIPMASS;
  ZQ_CP_MASS EQUIPCP;
  // --- inlet, outlet and second-liquid outlet ---
  ZQ_FLOW_MOL_REV IN_F_F;
  ZQ_PRESSURE IN_F_P;
  ZQ_TEMPERATURE IN_F_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> IN_F_Z;
  ZQ_ENTH_MOL IN_F_H;
  ZQ_FRACTION IN_F_AV;
  ZQ_TEMPERATURE IN_F_TREV;
  ZQ_ENTH_MOL IN_F_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> IN_F_ZREV;
  ZQ_FRACTION IN_F_AVREV;
  ZQ_FLOW_MOL_REV OUT_P_F;
  ZQ_PRESSURE OUT_P_P;
  ZQ_TEMPERATURE OUT_P_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_Z;
  ZQ_ENTH_MOL OUT_P_H;
  ZQ_FRACTION OUT_P_AV;
  ZQ_VOL_MOL OUT_P_V;
  ZQ_TEMPERATURE OUT_P_TREV;
  ZQ_ENTH_MOL OUT_P_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_ZREV;
  ZQ_FRACTION OUT_P_AVREV;
  ZQ_FLOW_MOL OUT_WD_F;
  ZQ_PRESSURE OUT_WD_P;
  ZQ_TEMPERATURE OUT_WD_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_WD_Z;
  ZQ_ENTH_MOL OUT_WD_H;
  ZQ_FRACTION OUT_WD_AV;
  ZQ_VOL_MOL OUT_WD_V;
  // --- electrolyte chemistry (true components) ---
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_FLOW_MOL_REV F_T;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_ENTH_MOL H_T;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> MCP;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION_WIDE, ZQ_MOLEFRACTION_WIDE> Z_T;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property sub-models, each element 1 or nothing ---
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
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  // --- polymer and catalyst description and holdups ---
  ZQ_STRINGSET POLYMER, CATALYST, SEGMENTS;
  ZQ_INTEGERSET SITES;
  ZQ_LOGICALPARAMETER POLYMERPROP, CATALYSTPROP;
  ZQ_STRINGSET ATTS, SEGATTS, SITEATTS, SITESEGATTS, CATATTS, CATSITEATTS, POLSCALESET;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> POLSCALES;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSCALAR;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSEG;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSITE;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSITESEG;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MCATSCALAR;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MCATSITE;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWS;
  ZQ_INTEGERSET RSET;
  ZQ_REALPARAMETER ITAU, IBETA;
  // --- polymer and catalyst attributes of the inlet, then the outlet ---
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_POLSCALAR;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_POLSEG;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_POLSITE;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_POLSITESEG;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_CATSCALAR;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> IN_F_CATSITE;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> IN_F_W;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_POLSCALAR;
  ZQ_ARRAY_SS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_POLSEG;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_POLSITE;
  ZQ_ARRAY_SIS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_POLSITESEG;
  ZQ_ARRAY_S<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_CATSCALAR;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> OUT_P_CATSITE;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> OUT_P_W;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // --- option tests shared by the assignments and the equations, made
  // afresh at every call ---
  using Phases = vandor::column::PhaseSet;
  Phases SelectedPhases() const { return vandor::column::SelectedPhaseSet(VALIDPHASES, TRUECOMPS); }
  // GLOBALRFLOW and PDRIVEN both true (PDRIVEN read only after
  // GLOBALRFLOW).
  bool ReverseFlow();
  // The balances run on the true-component holdups MCP.
  bool TrueHoldups();
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
};
