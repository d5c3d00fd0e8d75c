// DIERS homogeneous-equilibrium relief (ZQ_PSV_HEMD): the "Ideal HEM
// (DIERS)" flow method of the relief valve block, the omega method with
// one reference point.  It has no ports: the holder ties the inlet state
// (P, S_IN, Z, VF, LF, MWV, MWL, RHOV, RHOL, GENVC), ETA_A and HEM_ETA, and
// reads FLUX and CRITICAL_FLOW.  The inlet fluid is flashed isentropically
// to the reference point, which gives the omega parameter.  Options:
// VALIDPHASES and TRUECOMPS (the reference flash), INITIALIZE and
// POLYMERPROP.  The equations, the deviations, the options' effects and
// what the equations leave out: models/relief/README.md; conventions:
// models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/init_methods.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_HEMD : public ZQ_Frame<ZQ_PSV_HEMD, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_HEMD(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_HEMD\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet constants and unit factors ---
  ZQ_Global<ZQ_REALPARAMETER> EPS, UCF3;
  ZQ_REALPARAMETER GJ_TO_MJ, MJ_TO_J, KJ_TO_J;
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_INITMETHODS INITIALIZE;
  // --- inlet state ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_FRACTION X0;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_FRACTION LF, LF1, LF2, VF;
  ZQ_POSITIVE ETA_A;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUX;
  Composition Z, X, X1, X2, Y;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL SV0;
  ZQ_FRACTION BETA;
  // --- coefficient, critical ratio and fluxes ---
  ZQ_NOTYPE HEM_A, HEM_A1, HEM_ETA;
  ZQ_FLUX_MASS G2, GC;
  ZQ_VOL_MASS V_A;
  ZQ_FRACTION ETA_CRIT;
  ZQ_PRESSURE P_CRIT;
  // --- reference point ---
  ZQ_FRACTION XA;
  ZQ_VOL_MASS V_VA, V_LA;
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- electrolyte chemistry ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  // --- the reference flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
  // --- polymer attributes ---
  ZQ_YESNO POLYMERPROP;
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

  // The reference flash the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  struct Layout {
    Flash flash = Flash::None;
    bool threePhase = false;  // VALIDPHASES "Vapor-Liquid-Liquid": block 36
    bool polymer = false;     // POLYMERPROP "Yes": block 51
    bool fluxes = true;       // block 49: INITIALIZE not in {"Stage1"}
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kDivideCall = 331387576;

  // From the inlet: the reference point on its isentrope, the volumes,
  // the coefficient, the critical ratio and the fluxes.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:

  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_HEMD)
