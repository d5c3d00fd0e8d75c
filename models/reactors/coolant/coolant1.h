// The distributed coolant of a multi-tube plug-flow reactor
// (ZQ_TUBREX_COOLANT1): the coolant flows along NTUBE tubes of length L,
// co-current or counter-current to the process stream, and its molar
// enthalpy H and pressure P (and, in true components, its component flows
// FC(1, c) and enthalpy flow FH(1)) are profiles over the length domain
// XLEN, discretised by the system library's domain and distributions
// through the instance classes of instances.h.  Every derivative along the
// tube is a distribution's DDX divided by L; XLEN has length 1.  The
// coolant enters through IN_C and leaves through OUT_C; the holding reactor
// (put together outside this library) shares the process side per node
// (T_PROCESS, P_PROCESS, Z_PROCESS, F_PROCESS, VF_PROCESS, RHOM_PROCESS,
// HM_PROCESS, MW_PROCESS).  Options (letter case ignored): CTYPE
// ("Co-Cool", "Counter-Cool"), TEMPDIFFMODEL, CVALIDPHASES and TRUECOMPS
// (the property sub-model array, one element per node), PRESOPT and
// USERQ_FLUX.  Every equation operation decides its branches from the
// options anew, so an option must not change between set-up and
// evaluation.  The options' effects, the nodes the balances hold at, what
// a user gives and what the equations leave out: models/reactors/README.md.
#pragma once
#include "framework/framework.h"
#include "models/reactors/coolant/instances.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_COOLANT1 : public ZQ_Frame<ZQ_TUBREX_COOLANT1, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_COOLANT1(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_COOLANT1\t2006.5"; }

  // --- flowsheet-wide constants and limits ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, P_MIN, PI, UCF1, UCF12, UCF13, UCF3, UCF6;
  // --- options ---
  ZQ_VALIDPHASETYPE CVALIDPHASES;
  ZQ_COOLTYPEOPT CTYPE;
  ZQ_TEMPDIFFMODELTYPE TEMPDIFFMODEL;
  ZQ_PRESOPTION PRESOPT;
  // --- the length domain, the profiles over it, and its nodes ---
  ZQ_ZQ_VXLEN XLEN;
  ZQ_ZQ_VH H;
  ZQ_ZQ_VP P;
  ZQ_INTEGERSET NRANGE;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERPARAMETER ENDNODE;
  // --- the coolant per node, and at its inlet ---
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ> HL, HL1, HL2;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_VAP> HV;
  ZQ_ARRAY_I<ZQ_ENTH_MASS> HM;
  ZQ_ENTH_MASS HM_IN;
  ZQ_ARRAY_I<ZQ_DENS_MOL> RHO;
  ZQ_ARRAY_I<ZQ_DENS_MASS> RHOM;
  ZQ_DENS_MASS RHOM_IN;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ> RHOL, RHOL1, RHOL2;
  ZQ_ARRAY_I<ZQ_DENS_MOL_VAP> RHOV;
  ZQ_ARRAY_I<ZQ_FRACTION> VF;
  ZQ_FRACTION VF_IN;
  ZQ_ARRAY_I<ZQ_FRACTION> LF, LF1, LF2;
  ZQ_MOLWEIGHT MW;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION> Z;
  ZQ_ARRAY_I<ZQ_FLOW_MOL> F;
  // --- the process stream per node, shared with the holder ---
  ZQ_ARRAY_I<ZQ_TEMPERATURE> T_PROCESS;
  ZQ_ARRAY_I<ZQ_PRESSURE> P_PROCESS;
  ZQ_ARRAY_SI<ZQ_MOLEFRACTION> Z_PROCESS;
  ZQ_ARRAY_I<ZQ_FLOW_MOL> F_PROCESS;
  ZQ_ARRAY_I<ZQ_FRACTION> VF_PROCESS;
  ZQ_ARRAY_I<ZQ_DENS_MASS> RHOM_PROCESS;
  ZQ_ARRAY_I<ZQ_ENTH_MASS> HM_PROCESS;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT> MW_PROCESS;
  // --- heat transfer and geometry ---
  ZQ_ARRAY_I<ZQ_TEMP_DIFF> DTL, DTR;
  ZQ_ARRAY_I<ZQ_NOTYPE> L_FAC, R_FAC;
  ZQ_PRESS_DIFF P_DROP;
  ZQ_PRESS_DIFF P_DROP_IN;
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_ARRAY_I<ZQ_LENGTH> DIAM_;
  ZQ_LENGTH L;
  ZQ_ARRAY_I<ZQ_LENGTH> L_PROFILE;
  ZQ_ARRAY_I<ZQ_HEAT_FLUX> Q_FLUX;
  ZQ_CONSTANT NTUBE;
  ZQ_LENGTH DX;  // registered only
  ZQ_ARRAY_I<ZQ_TEMP_DIFF> LMTD;
  ZQ_DENS_MOL RHO_OUT;
  ZQ_FRACTION VF_OUT;
  // --- the user heat-flux routine ---
  ZQ_YESNO USERQ_FLUX;
  ZQ_STRINGPARAMETER BLOCKID;
  ZQ_INTEGERPARAMETER ICOOL_TYPE;
  ZQ_INTEGERPARAMETER NREALQ;
  ZQ_INTEGERPARAMETER NINTQ;
  ZQ_INTEGERPARAMETER NIWORKQ;
  ZQ_INTEGERPARAMETER NRWORKQ;
  ZQ_ARRAY_I<ZQ_NOTYPE> REALQ;
  ZQ_INTEGERSET ZQ_REALQ_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE> INTQ;
  ZQ_INTEGERSET ZQ_INTQ_SET1;
  // --- electrolyte chemistry ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_SI<ZQ_REACTION> RATEELEC;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- component and enthalpy flows of the true-component coolant ---
  ZQ_ARRAY_IS<ZQ_ZQ_VFC> FC;
  ZQ_INTEGERSET ZQ_FC_SET1;
  ZQ_ARRAY_I<ZQ_ZQ_VFH> FH;
  ZQ_INTEGERSET ZQ_FH_SET1;
  // --- ports ---
  ZQ_MATERIALPORT IN_C;
  ZQ_MATERIALPORT OUT_C;
  // --- property sub-models, one element per node or none (each set
  // declared after its array, registered before it) ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;

  // The sum over the component list of Z(c, j), j the iterator's node.
  double Sigma332904776(const ZQ_IntegerSetIter& node);

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The start walk along the coolant's flow (coolant1.cpp).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;

 private:
  template <class M>
  void userFlux(M& m);
  // 1 when the coolant is treated in true components (FC and FH exist).
  int trueComponentCount();
};
