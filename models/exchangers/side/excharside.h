// Exchanger side (ZQ_EXCHARSIDE): one stream path through a heat exchanger,
// from its inlet to its outlet, with its duty Q (positive when heat leaves
// the stream), its pressure change PDROP (positive when the pressure falls
// from the inlet connection to the outlet connection), the property
// sub-models of its inlet and outlet states and its connection variables.
// It has no ports: its holder joins the connection variables IN_F_ (the
// inlet), OUT_P_ (the outlet) and OUT_WD_ (the decant outlet) to its own
// ports or to the next zone.  VALIDPHASES chooses the property sub-models,
// TRUECOMPS the basis, PRESOPT the pressure change ("Fixed": PDROPR;
// "Calculated": the flow correlation on C0), MAINMODEL the energy balance
// at zero flow ("Exchar": the other side's outlet temperature
// OTHERSIDEOUTT; "MExchar": a zone of a multistream exchanger), DECANT
// the free water's withdrawal, POLYMERPROP and SEGMENTS the polymer, the
// holder's FEEDFLASH the inlet flash.  What a user gives per option, what
// the equations leave to the holder, the phase members in no equation,
// the sub-models' member roles, the refusals and the start:
// models/exchangers/README.md.
#pragma once
#include "framework/framework.h"
#include "models/common/phase_sets.h"
#include "models/exchangers/side/main_model_type.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_EXCHARSIDE : public ZQ_Frame<ZQ_EXCHARSIDE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_EXCHARSIDE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model EXCHARSIDE\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_REALPARAMETER> KTC, P_MIN;
  // --- the holder's feed-flash option ---
  ZQ_External<ZQ_YESNO> FEEDFLASH;
  // --- parameters and options ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_MAINMODELTYPE MAINMODEL;
  ZQ_PRESOPTTYPE PRESOPT;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_LOGICALPARAMETER DECANT;
  ZQ_REALPARAMETER FRAC_MIN;
  // --- flow, pressure change and duty ---
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_FLOW_MOL_REV F;
  ZQ_PRESS_DIFF PDROP, PDROPC, PDROPR;
  ZQ_ENTHFLOW Q;
  // --- inlet state ---
  ZQ_FRACTION BETA_IN;
  ZQ_ENTH_MOL H_IN;
  ZQ_ENTH_MOL_LIQ HL_IN, HL1_IN, HL2_IN;
  ZQ_ENTH_MOL_VAP HV_IN;
  ZQ_FRACTION LF_IN, LF1_IN, LF2_IN;
  ZQ_MOLWEIGHT MW_IN, MWL_IN, MWL1_IN, MWL2_IN, MWV_IN;
  ZQ_PRESSURE P_IN;
  ZQ_DENS_MOL RHO_IN;
  ZQ_DENS_MOL_LIQ RHOL_IN, RHOL1_IN, RHOL2_IN;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_TEMPERATURE TIN;
  ZQ_FRACTION VF_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN, X1_IN, X2_IN, Y_IN, Z_IN;
  // --- outlet state ---
  ZQ_FRACTION BETA;
  ZQ_ENTH_MOL H, HL, HL1, HL2, HV;
  ZQ_FRACTION VF, LF, LF1, LF2, VL1F;
  ZQ_MOLWEIGHT MW, MWL, MWL1, MWL2, MWV;
  ZQ_PRESSURE P;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2, Y, Z;
  // --- connection variables ---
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
  ZQ_VOL_MOL IN_F_V;
  ZQ_FLOW_MOL_REV OUT_P_F;
  ZQ_PRESSURE OUT_P_P;
  ZQ_TEMPERATURE OUT_P_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_Z;
  ZQ_ENTH_MOL OUT_P_H;
  ZQ_VOL_MOL OUT_P_V;
  ZQ_FRACTION OUT_P_AV;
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
  ZQ_TEMPERATURE OTHERSIDEOUTT;
  // --- electrolyte chemistry (true components) ---
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_FLOW_MOL_REV F_T;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_ENTH_MOL H_T;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION_WIDE, ZQ_MOLEFRACTION_WIDE> Z_T;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property sub-models, each element 1 or nothing; inlet then outlet ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP_IN;
  ZQ_INTEGERSET ZQ_PVAP_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ_IN;
  ZQ_INTEGERSET ZQ_PLIQ_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ_IN;
  ZQ_INTEGERSET ZQ_PELIQ_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW_IN;
  ZQ_INTEGERSET ZQ_PLIQW_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2_IN;
  ZQ_INTEGERSET ZQ_PFLASH2_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2_IN;
  ZQ_INTEGERSET ZQ_PEFLASH2_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W_IN;
  ZQ_INTEGERSET ZQ_PFLASH2W_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3_IN;
  ZQ_INTEGERSET ZQ_PFLASH3_IN_SET1;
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
  // --- polymer attributes ---
  ZQ_LOGICALPARAMETER POLYMERPROP;
  ZQ_STRINGSET SEGMENTS;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The start walk's own order (boundary/starts.h, excharside.cpp): with
  // the duty given, the outlet's enthalpy from the balance and its
  // temperature from the outlet flash (from the types' defaults a side
  // heating a liquid by a given duty does not converge).
  void starts(vandor::Starter& s);

  // --- option tests shared by the assignments and the equations, made
  // afresh at every call ---
  // The property sub-model the phase options select.
  using Phases = vandor::column::PhaseSet;
  Phases OutletPhases() const { return vandor::column::SelectedPhaseSet(VALIDPHASES, TRUECOMPS); }
  // The inlet's sub-model: the outlet's, while PRESOPT is "Calculated" and
  // the feed is flashed (InletFlash).
  Phases InletPhases();
  // GLOBALRFLOW and PDRIVEN both true (PDRIVEN read only after
  // GLOBALRFLOW).
  bool ReverseFlow();
  // The feed is flashed: reverse flow, or the holder's FEEDFLASH "Yes", or
  // a block version below 20.
  bool InletFlash();

  // The equation families, walked in block order by the body; each is
  // compiled in a unit of its own (excharside_<family>.cpp).
  template <class M>
  void tieBlocks(M& m);  // 1-154: property ties
  template <class M>
  void streamBlocks(M& m);  // 155-159: decant phases, connections, balances
  template <class M>
  void pressureBlocks(M& m);  // 160-163: AV fractions, pressures, pressure change
  template <class M>
  void mixtureBlocks(M& m);  // 164-166: mixture properties, volumes, polymer


  VR_EQUATIONS;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_EXCHARSIDE)
