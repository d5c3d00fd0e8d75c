// Diener two-phase relief (ZQ_PSV_DIENER): the "Diener" flow method of the
// relief valve block.  It has no ports: the holder ties P, POUT, S_IN, Z
// (or FIN, S_INO, ZIN, GENVC), MW, the phase factors, the outlet state,
// A0, AREA_RATIO, C_DIENER, KV and INTEGRATION_POINTS, and reads FLUX.  The
// inlet is flashed isentropically to the throat pressure, and the flux
// comes from the specific-volume fit it holds.  Options: VALIDPHASES,
// TRUECOMPS and CHEMISTRYNAME (which go down to the fit), CONSTANTSIGMA and
// POLYMERPROP.  The equations, the options' effects, what the equations
// leave out and the starts: models/relief/README.md; conventions:
// models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/psv_volume_fit.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_DIENER : public ZQ_Frame<ZQ_PSV_DIENER, ZQ_GENERICMODEL>,
                      public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_DIENER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_DIENER\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO CONSTANTSIGMA;
  // --- inlet state, carried ---
  ZQ_PRESSURE P;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_FRACTION X0;
  ZQ_POSITIVE ETA_A, ETA_A_X;
  // --- the flow ---
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUX;
  Composition Z;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE POUT;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  // --- the fit's results and the integrations ---
  ZQ_VOL_MASS V_A;
  ZQ_PRESSURE PSAT, PVC, PVC_CRIT, P_CRIT;
  ZQ_NOTYPE FL, C_DIENER, KV, ZETA_FORM, SIGMA_STAR, SIGMA_STAR2, SIGMA_STAR_CRIT;
  // --- two-phase volumes, qualities and void fractions ---
  ZQ_VOL_MOL V_OUT, VHOM_VC, V_VC;
  ZQ_FRACTION X0O, X0A, ETA_OUT, ETA_VC;
  ZQ_NOTYPE HEM_A;
  ZQ_FLUX_MASS G2, GC;
  ZQ_AREA A0;
  ZQ_CONSTANT AREA_RATIO;
  ZQ_NOTYPE SIM_ALPHA, SIM_BETA, INTEGRATION_POINTS;
  // --- the throat ---
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- the outlet, from the holder ---
  ZQ_FRACTION LFO, VFO;
  ZQ_DENS_MOL_VAP RHOVO;
  ZQ_DENS_MOL_LIQ RHOLO;
  ZQ_MOLWEIGHT MWVO, MWLO;
  ZQ_DENS_MOL_LIQ RHOL1O, RHOL2O;
  // --- true components ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL FIN;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  ZQ_ENTR_MOL S_INO;
  Composition ZIN;
  // --- the throat flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
  // --- the specific-volume fit ---
  ZQ_PSV_SPECVOLC FIT_SPECVOL{true};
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
  // The throat flash the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  struct Layout : vandor::relief::FlashOptionLayout {
    bool sigmaFromFlow = true;  // CONSTANTSIGMA "No": "ZQ_Eqn64", "ZQ_Eqn65"
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }
  // The walk's starts from the statements (see above).
  void starts(vandor::Starter& s);

  static constexpr int kDivideCall = 331517896;
  static constexpr int kCriticalCall = 331529656;
  static constexpr int kThroatCall = 331531144;

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_DIENER)
