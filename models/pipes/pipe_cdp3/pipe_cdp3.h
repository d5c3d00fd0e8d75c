// Two-point pipe with electrolytes and a packed bed (ZQ_PIPE_CDP3): a pipe
// described by the state at its two ends, made to be held by a pipe block
// of a library built on this one.  It has no ports of its own: IN_F and
// OUT_P are references to the holder's two reverse-flow material ports,
// whose variables the equations read and tie, and its geometry and options
// are references to the holder's members.  VALIDPHASES and TRUECOMPS
// select one property sub-model pair (inlet I, outlet O): "Vapor-Only"
// PVAP, "Liquid-Only" PLIQ (with true components PELIQ), "Liquid-FreeWater"
// PLIQW, "Vapor-Liquid" PFLASH2 (with true components PEFLASH2),
// "Vapor-Liquid-FreeWater" PFLASH2W, "Vapor-Liquid-Liquid" PFLASH3.  The
// points PCALC(1) (inlet) and PCALC(2) (outlet) are ZQ_PIPEPRESCALC; their
// DX resolves to this pipe's L_EQV.  HEATOPT, HTSPEC and QFLUXSPEC choose
// the duty, HLDTYP and FRICTYP the points' drop, PDRIVEN the driving,
// PFREFFECT the plug-flow delay (two_point/plug_flow.h).  What a holder
// and a user give, what the equations leave out, true components and the
// packed bed: models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "framework/external.h"
#include "framework/virtual.h"
#include "models/pipes/pipe_options.h"
#include "models/pipes/pipeprescalc.h"
#include "models/pipes/two_point/phase_case.h"
#include "models/pipes/two_point/state_members.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_PIPE_CDP3 : public ZQ_Frame<ZQ_PIPE_CDP3, ZQ_GENERICMODEL>,
                     public vandor::pipes::two_point::StateMembers,
                     public vandor::pipes::two_point::PolymerMembers,
                     public vandor::pipes::two_point::FlashPointMembers {
 public:
  explicit ZQ_PIPE_CDP3(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_CDP3\t2006.5"; }

  ZQ_Global<ZQ_REALPARAMETER> DELTA_T;
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALRFLOW;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX;
  ZQ_Global<ZQ_REALPARAMETER> T_MIN;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF13;
  ZQ_Global<ZQ_REALPARAMETER> UCF15;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_External<ZQ_ANGLE_RAD> ANGLE;
  ZQ_External<ZQ_CONSTANT> CERO_VEL;
  ZQ_External<ZQ_LENGTH> DIA_PART;
  ZQ_External<ZQ_LENGTH> DIAM;
  ZQ_External<ZQ_FRACTION> EFF;
  ZQ_External<ZQ_FRICTIONTYPE> FRICTYP;
  ZQ_External<ZQ_PIPHTOPTION> HEATOPT;
  ZQ_External<ZQ_HOLDUPTYPE> HLDTYP;
  ZQ_External<ZQ_YESNO> HTSPEC;
  ZQ_External<ZQ_MATERIALPORTRPREV> IN_F;
  ZQ_External<ZQ_LENGTH> L;
  ZQ_External<ZQ_LENGTH> L_EQV;
  ZQ_External<ZQ_MATERIALPORTRPREV> OUT_P;
  ZQ_External<ZQ_LOGICALPARAMETER> PDRIVEN;
  ZQ_External<ZQ_HEAT_FLUX_LIN> Q_FLUX_L;
  ZQ_External<ZQ_YESNO> QFLUXSPEC;
  ZQ_External<ZQ_LENGTH> RUFF;
  ZQ_External<ZQ_NOTYPE> SPHERICITY;
  ZQ_External<ZQ_TEMPERATURE> T_AMB_IN;
  ZQ_External<ZQ_TEMPERATURE> T_AMB_OUT;
  ZQ_External<ZQ_HEAT_TRANS_COEFF> U;
  ZQ_External<ZQ_VALIDFWPHASETYPE> VALIDPHASES;
  ZQ_External<ZQ_FRACTION> VOIDAGE;
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPI;
  ZQ_INTEGERSET ZQ_PVAPI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPO;
  ZQ_INTEGERSET ZQ_PVAPO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQI;
  ZQ_INTEGERSET ZQ_PLIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQI;
  ZQ_INTEGERSET ZQ_PELIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQO;
  ZQ_INTEGERSET ZQ_PLIQO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQO;
  ZQ_INTEGERSET ZQ_PELIQO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQWI;
  ZQ_INTEGERSET ZQ_PLIQWI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQWO;
  ZQ_INTEGERSET ZQ_PLIQWO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2I;
  ZQ_INTEGERSET ZQ_PFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2I;
  ZQ_INTEGERSET ZQ_PEFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2O;
  ZQ_INTEGERSET ZQ_PFLASH2O_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2O;
  ZQ_INTEGERSET ZQ_PEFLASH2O_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The property sub-model pair the options select.
  enum class Props {
    None,
    Vapour,
    Liquid,
    ElectrolyteLiquid,
    LiquidFreeWater,
    VapourLiquid,
    ElectrolyteVapourLiquid,
    VapourLiquidFreeWater,
    VapourLiquidLiquid
  };
  Props SelectedProps();
  // What the options make of the equations: the twin's layout, whether
  // the flashes work on true components, and the pair they select.
  struct Layout : vandor::pipes::TwoPointLayout {
    bool trueComponents = false;
    Props props = Props::None;
  };
  Layout CurrentLayout();

  // Identifiers of the procedure statements.
  // The polymer block's statements: molar weights, then per family
  // (mixture, liquid) viscosity in/out, tension in, density in, tension
  // out, density out.
  static constexpr vandor::pipes::PolymerNumbers kPolymer{
      246, 401, 339416216, {339423552, 339424504, 339425160, 339426096, 339430768, 339431704},
      {339436616, 339437568, 339438224, 339439160, 339443832, 339444768}};
  static constexpr int kSolutionModeCall = 339303576;    // PSOLMODE, "ZQ_Eqn231"
  static constexpr int kInletShareCall = 339339544;      // PDIVIDE, "ZQ_Eqn295"
  static constexpr int kOutletShareCall = 339340128;     // PDIVIDE, "ZQ_Eqn296"
  static constexpr int kEnthalpyChangeCall = 339343832;  // PDIVIDE, "ZQ_Eqn301"
  static constexpr int kDutyCall = 339344808;            // PQSPEC, "ZQ_Eqn302"
  // "ZQ_Eqn318", 319 (PVISC_VAP), 324, 325 (PVISC_LIQ), 328, 329 (PVISC_VAP),
  // 330, 331 (PVISC_LIQ).
  static constexpr int kViscosityCalls[8] = {339354608, 339355288, 339357544, 339358240,
                                             339360624, 339361288, 339362104, 339362792};
  // "ZQ_Eqn332" to 335 (PSURF_TENS).
  static constexpr int kSurfaceTensionCalls[4] = {339363888, 339364568, 339365552, 339366232};
  static constexpr int kInletFrictionCall = 339368520;   // PPIPCBR, "ZQ_Eqn338"
  static constexpr int kOutletFrictionCall = 339369096;  // PPIPCBR, "ZQ_Eqn339"

  // The starts: models/pipes/two_point/starts.h.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;

 private:
  // The layout the last set-up registered, kept for the other operations
  // so that entries stay where they were registered.
  Layout m_layout;
  bool m_decided = false;
};
