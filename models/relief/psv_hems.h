// Simpson homogeneous-equilibrium relief (ZQ_PSV_HEMS): the "Ideal HEM
// (Simpson)" flow method of the relief valve block.  It has no ports: the
// holder ties P, POUT, S_IN, Z (or FIN, S_INO, ZIN, GENVC), MW, the phase
// factors and INTEGRATION_POINTS, and reads FLUX.  Three workers are
// coupled: the specific-volume fit it holds, the Simpson integration
// procedure and one isentropic flash.  Options: VALIDPHASES, TRUECOMPS and
// CHEMISTRYNAME (which go down to the fit) and POLYMERPROP.  The workers,
// the options' effects, what the equations leave out and the starts:
// models/relief/README.md;
// conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/psv_volume_fit.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_HEMS : public ZQ_Frame<ZQ_PSV_HEMS, ZQ_GENERICMODEL>,
                    public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_HEMS(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_HEMS\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  ZQ_VALIDPHASETYPE VALIDPHASES;
  // --- inlet state, carried ---
  ZQ_PRESSURE P;
  ZQ_VOL_MASS V_V0, V_L0, V_0;
  ZQ_MASSFRACTION X0;
  ZQ_POSITIVE ETA_A, ETA_A_X;
  // --- the flow ---
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_FLUX_MASS FLUX;
  Composition Z;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE POUT;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  ZQ_VOL_MASS V_A;
  ZQ_PRESSURE P1;
  ZQ_NOTYPE HEM_A;
  ZQ_FLUX_MASS G2, GC;
  // --- vena contracta ---
  ZQ_PRESSURE PVC;
  ZQ_TEMPERATURE TA;
  ZQ_FRACTION VFA;
  ZQ_MASSFRACTION X0A;
  ZQ_MOLWEIGHT MWVA;
  // --- the fit's factors and the integration ---
  ZQ_CONSTANT SIM_ALPHA;
  ZQ_NOTYPE SIM_BETA;
  ZQ_NOTYPE INTEGRATION_POINTS;
  // --- true components ---
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL FIN;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_ENTR_MOL S_INO;
  Composition ZIN;
  // --- the vena contracta flash, at most one of them element 1 ---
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
  // With the inputs fixed (the method alone), the starts they give:
  // statements seq to seq + 32, see below.

  // The vena contracta flash the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  using Layout = vandor::relief::FlashOptionLayout;

  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kSimpsonCall = 331454984;

  // The fit's starts from the method's inlet (models/relief/fit_ties.h).
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_HEMS)
