// Two-point pipe with reverse flow (ZQ_PIPE_CDP2): a pipe described by the
// state at its two ends, made to be held by a pipe block of a library built
// on this one.  It has no ports: its stream variables (IN_F_F ... OUT_P_AVREV)
// are tied by the holder to the holder's own ports, and its geometry and
// options are references to the holder's members.  No model of this
// library holds it; it runs here at top level, where the flowsheet stands in
// for the holder (the references become stand-ins set by path: P.DIAM,
// P.L_EQV, P.VALIDPHASES).  VALIDPHASES selects one property sub-model pair
// (inlet I, outlet O): "Vapor-Only" PVAP, "Liquid-Only" PLIQ,
// "Liquid-FreeWater" PLIQW, "Vapor-Liquid" PFLASH2, "Vapor-Liquid-FreeWater"
// PFLASH2W, "Vapor-Liquid-Liquid" PFLASH3; the other arrays stay empty.  The
// points PCALC(1) (inlet) and PCALC(2) (outlet) are ZQ_PIPEPRESCALC; their
// DX resolves to this pipe's L_EQV, itself followed up to the holder.
// HTOPT, HTSPEC and HFLUX choose the duty, HLDTYP and FRICTYP the points'
// drop, PDRIVEN the driving, PFREFFECT the plug-flow delay
// (two_point/plug_flow.h).  What a holder gives and what the equations
// leave out: models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "framework/external.h"
#include "models/pipes/pipe_options.h"
#include "models/pipes/pipeprescalc.h"
#include "models/pipes/two_point/phase_case.h"
#include "models/pipes/two_point/state_members.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_PIPE_CDP2 : public ZQ_Frame<ZQ_PIPE_CDP2, ZQ_GENERICMODEL>,
                     public vandor::pipes::two_point::StateMembers,
                     public vandor::pipes::two_point::PolymerMembers,
                     public vandor::pipes::two_point::FlashPointMembers {
 public:
  explicit ZQ_PIPE_CDP2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_CDP2\t2006.5"; }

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
  ZQ_External<ZQ_LENGTH> DIAM;
  ZQ_External<ZQ_FRACTION> EFF;
  ZQ_External<ZQ_FRICTIONTYPE> FRICTYP;
  ZQ_External<ZQ_YESNO> HFLUX;
  ZQ_External<ZQ_HOLDUPTYPE> HLDTYP;
  ZQ_External<ZQ_PIPHTOPTION> HTOPT;
  ZQ_External<ZQ_YESNO> HTSPEC;
  ZQ_External<ZQ_LENGTH> L;
  ZQ_External<ZQ_LENGTH> L_EQV;
  ZQ_External<ZQ_LOGICALPARAMETER> PDRIVEN;
  ZQ_External<ZQ_HEAT_FLUX_LIN> QAD;
  ZQ_External<ZQ_LENGTH> RUFF;
  ZQ_External<ZQ_TEMPERATURE> TAMB_IN;
  ZQ_External<ZQ_TEMPERATURE> TAMB_OUT;
  ZQ_External<ZQ_HEAT_TRANS_COEFF> U;
  ZQ_External<ZQ_VALIDFWPHASETYPE> VALIDPHASES;
  ZQ_FLOW_MOL_REV IN_F_F;
  ZQ_PRESSURE IN_F_P;
  ZQ_TEMPERATURE IN_F_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> IN_F_Z;
  ZQ_ENTH_MOL IN_F_H;
  ZQ_FRACTION IN_F_AV;
  ZQ_NOTYPE IN_F_SLIP;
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
  ZQ_NOTYPE OUT_P_SLIP;
  ZQ_TEMPERATURE OUT_P_TREV;
  ZQ_ENTH_MOL OUT_P_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_ZREV;
  ZQ_FRACTION OUT_P_AVREV;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPI;
  ZQ_INTEGERSET ZQ_PVAPI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPO;
  ZQ_INTEGERSET ZQ_PVAPO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQI;
  ZQ_INTEGERSET ZQ_PLIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQO;
  ZQ_INTEGERSET ZQ_PLIQO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQWI;
  ZQ_INTEGERSET ZQ_PLIQWI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQWO;
  ZQ_INTEGERSET ZQ_PLIQWO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2I;
  ZQ_INTEGERSET ZQ_PFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2O;
  ZQ_INTEGERSET ZQ_PFLASH2O_SET1;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // Identifiers of the procedure statements.
  // The polymer block's statements: molar weights, then per family
  // (mixture, liquid) viscosity in/out, tension in, density in, tension
  // out, density out.
  static constexpr vandor::pipes::PolymerNumbers kPolymer{
      209, 357, 339062616, {339069952, 339070904, 339071560, 339072496, 339077168, 339078104},
      {339083016, 339083968, 339084624, 339085560, 339090232, 339091168}};
  static constexpr int kSolutionModeCall = 338952000;     // PSOLMODE, "ZQ_Eqn189"
  static constexpr int kInletShareCall = 338986928;       // PDIVIDE, "ZQ_Eqn253"
  static constexpr int kOutletShareCall = 338987512;      // PDIVIDE, "ZQ_Eqn254"
  static constexpr int kEnthalpyChangeCall = 338989336;   // PDIVIDE, "ZQ_Eqn257"
  static constexpr int kDutyCall = 338990288;             // PQSPEC, "ZQ_Eqn258"
  // "ZQ_Eqn274", 275 (PVISC_VAP), 280, 281 (PVISC_LIQ), 284, 285 (PVISC_VAP),
  // 286, 287 (PVISC_LIQ).
  static constexpr int kViscosityCalls[8] = {339000056, 339000736, 339002992, 339003680,
                                             339006064, 339006728, 339007544, 339008232};
  // "ZQ_Eqn288" to 291 (PSURF_TENS).
  static constexpr int kSurfaceTensionCalls[4] = {339009328, 339010008, 339010992, 339011672};
  static constexpr int kInletFrictionCall = 339013960;    // PPIPCBR, "ZQ_Eqn294"
  static constexpr int kOutletFrictionCall = 339014536;   // PPIPCBR, "ZQ_Eqn295"

  // The starts: models/pipes/two_point/starts.h.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;

 private:
  // The layout the last set-up registered, kept for the other operations
  // so that entries stay where they were registered.
  vandor::pipes::TwoPointLayout m_layout;
  bool m_decided = false;
};
