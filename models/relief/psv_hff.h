// Henry-Fauske frozen-flow relief (ZQ_PSV_HFF): the "Henry-Fauske Frozen"
// flow method of the relief valve block, two-phase flow whose phases do
// not exchange mass on the way to the throat.  It has no ports: the relief
// block ties its inputs and reads FLUX and CRITICAL_FLOW.  The throat state
// is a flash of the inlet composition Z at the inlet entropy S_IN and the
// throat pressure PA = ETA_CRIT P; from the inlet phases, the throat and
// the heat capacities come the polytropic exponent N, the flow function
// PSI, the implicit critical ratio ETA_CRIT, the frozen flux G2 at the exit
// ratio ETA_A and the critical flux GC, the critical test choosing between
// them.  Options: VALIDPHASES and TRUECOMPS (the throat flash), POLYMERPROP
// and INITIALIZE.  The equations, the options' effects, what the equations
// leave out, the deviations and the starts: models/relief/README.md;
// conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/init_methods.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_HFF : public ZQ_Frame<ZQ_PSV_HFF, ZQ_GENERICMODEL>,
                   public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_HFF(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_HFF\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  // --- options ---
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO POLYMERPROP;
  ZQ_INITMETHODS INITIALIZE;
  // --- inlet state ---
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_FRACTION E0;
  ZQ_VOL_MASS V_V0, V_L0;
  ZQ_FRACTION X0;
  ZQ_MOLWEIGHT MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_FRACTION LF, LF1, LF2, VF;
  ZQ_POSITIVE ETA_A;
  ZQ_REALVARIABLE CRITICAL_FLOW;
  ZQ_POSITIVE K;
  ZQ_FLUX_MASS FLUX;
  ZQ_CP_MOL CP_V;
  ZQ_CV_MOL CV_V;
  Composition Z, X, X1, X2, Y;
  ZQ_CP_MASS CP_L0;
  ZQ_CP_MOL CP_L0_MOL, CP_L0_MOL1, CP_L0_MOL2;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL SL0, SL10, SL20, SV0, DS0;
  ZQ_FRACTION BETA;
  // --- flow ---
  ZQ_POSITIVE PSI;
  ZQ_FLUX_MASS G2, GC;
  ZQ_POSITIVE N;
  ZQ_VOL_MASS V2_BAR, V_A;
  ZQ_FRACTION ETA_CRIT;
  ZQ_PRESSURE P_CRIT;
  // --- throat ---
  ZQ_FRACTION XA, EA;
  ZQ_VOL_MASS V_VA, V_LA;
  ZQ_TEMPERATURE TA;
  ZQ_PRESSURE PA;
  ZQ_FRACTION LFA, LF1A, LF2A, VFA;
  ZQ_DENS_MOL_VAP RHOVA;
  ZQ_DENS_MOL_LIQ RHOLA, RHOL1A, RHOL2A;
  ZQ_ENTR_MOL SLA, SL1A, SL2A, SVA;
  ZQ_MOLWEIGHT MWVA, MWLA, MWL1A, MWL2A;
  ZQ_FRACTION BETAA;
  // --- electrolyte chemistry ---
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GENVC;
  ZQ_YESNO TRUECOMPS;
  // --- the throat flash, at most one of them element 1 ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR> ENTR_A2;
  ZQ_INTEGERSET ZQ_ENTR_A2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> ENTR_EA2;
  ZQ_INTEGERSET ZQ_ENTR_EA2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR> ENTR_A3;
  ZQ_INTEGERSET ZQ_ENTR_A3_SET1;
  // --- polymer attributes ---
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
  struct Layout {
    Flash flash = Flash::None;
    bool twoPhase = false;    // VALIDPHASES "Vapor-Liquid"
    bool threePhase = false;  // VALIDPHASES "Vapor-Liquid-Liquid"
    bool polymerNo = false;   // block 46 holds the liquid heat-capacity calls
    bool polymerYes = false;  // block 66 holds them
    bool fluxes = true;       // block 64: INITIALIZE not in {"Stage1"}
  };
  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  // The least vapour mass fraction of the throat's volume fraction.
  static constexpr double kTrace = 1e-6;
  static constexpr int kDivideCall = 339104520;
  static constexpr int kCpCall = 339105680;
  static constexpr int kCvCall = 339106344;
  static constexpr int kLiquidCalls[3] = {339108320, 339109480, 339110184};
  static constexpr int kPolymerCalls[3] = {339136784, 339137992, 339138944};

  // From the inlet: the throat's flash on its isentrope at the critical
  // ratio held, the volumes at the inlet and the throat.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_HFF)
