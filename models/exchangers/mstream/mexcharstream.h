// Multistream exchanger stream (ZQ_MEXCHARSTREAM): one stream through a
// multistream exchanger, divided into zones.  Each zone is an exchanger side
// (ZQ_EXCHARSIDE), an element of ZONE over ZONES; the stream enters at zone
// N0 and leaves at zone NZ, numbered upwards or downwards.  The stream has
// no ports: the exchanger block that holds it reaches its connection
// variables (IN_F_, OUT_P_, OUT_WD_) by name.  It ties its inlet
// connection to ZONE(N0)'s and ZONE(NZ)'s outlet to its own, chains
// neighbouring zones, shares its pressure drop among the zones by
// DP_RATIO, sums the zone duties into QTOTAL and relates PDROP to PDROPR;
// it hands every zone its component list, VALIDPHASES, PRESOPT "Fixed",
// MAINMODEL "MExchar", DECANT (the last zone), the polymer switch and
// segments.  What a user gives, what the equations leave out, the
// refusals and the start: models/exchangers/README.md.
#pragma once
#include "models/exchangers/side/excharside.h"

class ZQ_MEXCHARSTREAM : public ZQ_Frame<ZQ_MEXCHARSTREAM, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_MEXCHARSTREAM(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model MEXCHARSTREAM\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_REALPARAMETER> KTC, P_MAX, P_MIN;
  // --- the holder's feed-flash option ---
  ZQ_External<ZQ_YESNO> FEEDFLASH;
  // --- parameters, options and the zones' numbering ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_INTEGERPARAMETER N0, NZ;
  ZQ_INTEGERSET ZONES, INDEX;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_PRESOPTTYPE PRESOPT;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_LOGICALPARAMETER DECANT;
  // --- flow, pressure drop and duties ---
  ZQ_PRESS_DROP_COEFF C0;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> DP_RATIO;
  ZQ_FLOW_MOL_REV F;
  ZQ_PRESS_DIFF PDROP, PDROPC, PDROPR;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> Q;
  ZQ_ENTHFLOW QTOTAL;
  // --- inlet state ---
  ZQ_FRACTION BETA_IN;
  ZQ_ENTH_MOL H_IN;
  ZQ_ENTH_MOL_LIQ HL_IN, HL1_IN, HL2_IN;
  ZQ_ENTH_MOL_VAP HV_IN;
  ZQ_FRACTION LF_IN, LF1_IN, LF2_IN;
  ZQ_MOLWEIGHT MW_IN, MWL_IN, MWL1_IN, MWL2_IN, MWV_IN;
  ZQ_PRESSURE P_IN;
  ZQ_DENS_MOL RHO, RHO_IN;
  ZQ_DENS_MOL_LIQ RHOL_IN, RHOL1_IN, RHOL2_IN;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_TEMPERATURE TIN;
  ZQ_FRACTION VF_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN, X1_IN, X2_IN, Y_IN, Z_IN;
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
  ZQ_FRACTION OUT_P_AV;
  ZQ_VOL_MOL OUT_P_V;
  ZQ_TEMPERATURE OUT_P_TREV;
  ZQ_ENTH_MOL OUT_P_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_ZREV;
  ZQ_FRACTION OUT_P_AVREV;
  ZQ_FLOW_MOL_REV OUT_WD_F;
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
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION_WIDE, ZQ_MOLEFRACTION_WIDE> Z_T;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- the zones, then the inlet's property sub-models (each element 1 or
  // nothing, the array declared before the set that sizes it) ---
  ZQ_ARRAY_I<ZQ_EXCHARSIDE, ZQ_EXCHARSIDE> ZONE;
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
  // The start walk's own order (boundary/starts.h, mexcharstream.cpp).
  void starts(vandor::Starter& s);

  // The sum of the zone duties, Q(i) over ZONES, from their current values.
  double Sigma330072000();

  // --- option tests shared by the assignments and the equations, made
  // afresh at every call ---
  using Phases = vandor::column::PhaseSet;
  // GLOBALRFLOW and PDRIVEN both true (PDRIVEN read only after GLOBALRFLOW).
  bool ReverseFlow();
  // The inlet's property sub-model: the one the phase options select,
  // while PRESOPT is "Calculated" and the feed is flashed (reverse flow,
  // FEEDFLASH "Yes" or a block version below 20).
  Phases InletPhases();

  // 1-88: the inlet state tied to the inlet's property sub-model.
  template <class M>
  void inletTies(M& m);

  VR_EQUATIONS;
};
