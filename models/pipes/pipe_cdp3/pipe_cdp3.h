// Two-point pipe with electrolytes and a packed bed (ZQ_PIPE_CDP3): a pipe
// described by the state at its two ends, made to be held by a pipe block
// of a library built on this one.  It has no ports of its own: IN_F and
// OUT_P are references to the holder's two reverse-flow material ports,
// whose variables the equations read and tie, and its geometry and options
// are references to the holder's members.
//
// What a holder supplies: the ports IN_F and OUT_P (on the pipe's
// component list: with reverse flow both must share equally many of the
// pipe's components); DIAM, L, L_EQV, RUFF, EFF, ANGLE, CERO_VEL; the bed
// VOIDAGE (the void share of the volume), and DIA_PART and SPHERICITY,
// which the points read at block version 20 only and copy when the pipe is
// built; the options VALIDPHASES, HEATOPT, HTSPEC, QFLUXSPEC, HLDTYP,
// FRICTYP and the logical PDRIVEN.  Of the ports the user gives
// (tests/models/pipes/two_point_fixes_test.cpp solves each list on the
// pipe alone from its defaults) IN_F's F, P, T, H consistent with T, Z, AV
// and SLIP; under "Thermal" with HTSPEC "Yes" also U, T_AMB_IN and
// T_AMB_OUT, with QFLUXSPEC "Yes" Q_FLUX_L.  Driven by pressure (PDRIVEN):
// OUT_P's P in place of IN_F's F.  Where the flow may reverse (below)
// also what enters at OUT_P against the forward direction: its TREV,
// HREV, ZREV and AVREV.  The equations of both directions make the
// structure, so both entering states are given whichever way the flow
// runs.  Against the forward direction (OUT_P's pressure above IN_F's, or
// IN_F's F given negative with its P) the pipe reads OUT_P's reverse
// state and IN_F's AV and SLIP, and gives IN_F's reverse state and OUT_P's
// forward one; IN_F's T, H and Z are then read by no equation in force
// and stand for what enters should the flow turn.
//
// VALIDPHASES and TRUECOMPS select one property sub-model pair (inlet I,
// outlet O): "Vapor-Only" PVAP, "Liquid-Only" PLIQ (with true components
// the electrolyte flashes PELIQ), "Liquid-FreeWater" PLIQW, "Vapor-Liquid"
// PFLASH2 (with true components PEFLASH2), "Vapor-Liquid-FreeWater"
// PFLASH2W (refused at set-up on a list without the water component
// WATERID names), "Vapor-Liquid-Liquid" PFLASH3.  TRUECOMPS follows the
// component list: "Yes" when its option "TRUE-COMP" says "Yes", its option
// "CHEMISTRY" names a chemistry (neither "<none>" nor nothing) and the
// phases are "Liquid-Only" or "Vapor-Liquid"; the flashes then work on the
// chemistry structure "Chemistry.<id>", which must exist in the
// flowsheet.  With true components the outlet flow takes the generation
// GEN of the outlet flash, and the energy balance is one of enthalpy
// flows with the duty Q added.  The electrolyte flashes are configured in
// the build round after the one that creates them.
//
// The points PCALC(1) (inlet) and PCALC(2) (outlet) are ZQ_PIPEPRESCALC;
// their DX resolves to this pipe's L_EQV.  A packed pipe: the points take
// VOIDAGE, DIA_PART and SPHERICITY copied from the holder when the pipe is
// built (a changed VOIDAGE needs a rebuild), but they use the bed only at
// a BLOCKVERSION of at least 20, which this pipe never sets: a packed pipe
// needs PCALC(1).BLOCKVERSION and PCALC(2).BLOCKVERSION set to "20" by
// path (the user's value outranks the point's default "13.2").  A pipe
// without a bed has VOIDAGE 1; the equivalent volume V is the void volume.
//
// Flow may reverse only when the flowsheet's GLOBALRFLOW and PDRIVEN are
// both true; otherwise the ports' flows, FVOL, the Reynolds numbers and
// the velocities are bounded below by 0.  With reversal the entry end
// follows the sign of IN_F's flow (forward at 0).  Options are read when
// the equations are set up; the host rebuilds after an option change.
// The starts (two_point/starts.h) take a pressure-driven flow from the
// drop it makes, on the side of the pressure difference, and with true
// components the outlet flow from the inlet's (at no generation), which
// the balance of enthalpy flows needs to start the outlet's enthalpy.
//
// As the model is written (shared with the twin without ports): under
// "Liquid-Only" the outlet density is the inlet liquid density; a single
// phase keeps the inlet molar weight at the outlet; "Adiabatic",
// "Constant temperature" and "Linear temperature profile" all give the
// duty from QR within the temperature limits; friction beyond the points'
// DPMAX is clipped silently by the points.
// The plug-flow delay (PFREFFECT "Yes"): the outlet composition and the
// energy balance take the inlet's delayed by the residence time TAU
// (hours); its units, start and limits are told in
// models/pipes/two_point/plug_flow.h.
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
