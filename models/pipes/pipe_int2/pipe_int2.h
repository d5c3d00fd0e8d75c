// Distributed pipe sub-model (ZQ_PIPE_INT2): a pipe cut into NPTS elements
// with the boundary points 0 (inlet) to NPTS (outlet); the index sets are
// NPOINTS = 1 .. NPTS - 1 (interior elements, the holdups) and NRANGE =
// 0 .. NPTS (the points).  It has no ports: an enclosing pipe block lends
// it the pipe's data and options through the 29 external references
// (linked by name to the block's own members) and ties the sub-model's
// inlet and outlet variables (IN_F_F .. IN_F_AVREV, OUT_P_F .. OUT_P_AVREV
// and the polymer ones) to its ports.  One property sub-model per point, of
// the kind VALIDPHASES asks for; the other five arrays stay empty.  The
// options taken at set-up: reverse-flow mode (GLOBALRFLOW and PDRIVEN),
// MOMCALC and VALIDPHASES (homogeneous or two-phase), MOMTYPE (dynamic or
// steady momentum), INITIALIZE (the staged start), FLOWREVBASIS, HTOPT and
// POLYMERPROP.  What a user gives standing alone, what the equations leave
// out, the friction law, the options' effects and the staged start:
// models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_PIPE_INT2 : public ZQ_Frame<ZQ_PIPE_INT2, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIPE_INT2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_INT2\t2006.5"; }

  // Flowsheet-wide constants and switches.
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T;
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALRFLOW;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> LARGE;
  ZQ_Global<ZQ_REALPARAMETER> ONE;
  ZQ_Global<ZQ_REALPARAMETER> P_MAX;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX;
  ZQ_Global<ZQ_REALPARAMETER> T_MIN;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF13;
  ZQ_Global<ZQ_REALPARAMETER> UCF15;
  ZQ_Global<ZQ_REALPARAMETER> UCF18;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UCF5;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_Global<ZQ_REALPARAMETER> UEC1;
  ZQ_Global<ZQ_REALPARAMETER> ZERO;
  // The enclosing block's data and options.
  ZQ_External<ZQ_ANGLE_RAD> ANGLE;
  ZQ_External<ZQ_CONSTANT> CERO_VEL;
  ZQ_External<ZQ_LENGTH> DIAM;
  ZQ_External<ZQ_FRACTION> EFF;
  ZQ_External<ZQ_YESNO> EQHEATCAP;
  ZQ_External<ZQ_CP_MASS> EQUIPCP;
  ZQ_External<ZQ_MASS> EQUIPMASS;
  ZQ_External<ZQ_YESNO> FITCALC;
  ZQ_External<ZQ_STRINGPARAMETER> FLOWREVBASIS;
  ZQ_External<ZQ_FRICTIONTYPE> FRICTYP;
  ZQ_External<ZQ_YESNO> HFLUX;
  ZQ_External<ZQ_HOLDUPTYPE> HLDTYP;
  ZQ_External<ZQ_PIPHTOPTION> HTOPT;
  ZQ_External<ZQ_YESNO> HTSPEC;
  ZQ_External<ZQ_STRINGPARAMETER> INITIALIZE;
  ZQ_External<ZQ_LENGTH> L;
  ZQ_External<ZQ_LENGTH> L_EQV;
  ZQ_External<ZQ_STRINGPARAMETER> MOMCALC;
  ZQ_External<ZQ_STRINGPARAMETER> MOMTYPE;
  ZQ_External<ZQ_INTEGERPARAMETER> NPTS;
  ZQ_External<ZQ_LOGICALPARAMETER> PDRIVEN;
  ZQ_External<ZQ_HEAT_FLUX_LIN> QAD;
  ZQ_External<ZQ_LENGTH> RUFF;
  ZQ_External<ZQ_TEMPERATURE> TAMB_IN;
  ZQ_External<ZQ_TEMPERATURE> TAMB_OUT;
  ZQ_External<ZQ_HEAT_TRANS_COEFF> U;
  ZQ_External<ZQ_HEAT_TRANS_COEFF> UENV;
  ZQ_External<ZQ_HEAT_TRANS_COEFF> UWALL;
  ZQ_External<ZQ_VALIDFWPHASETYPE> VALIDPHASES;
  // Own members.
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_YESNO POLYMERPROP;
  ZQ_YESNO PROPUSER_LIQVISC;
  ZQ_YESNO PROPUSER_VAPVISC;
  ZQ_INTEGERPARAMETER UOM;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERSET NRANGE;
  ZQ_ARRAY_I<ZQ_AREA, ZQ_AREA> AREA_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> BETA_;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> DIAM_;
  ZQ_LENGTH DIAM_OUT;
  ZQ_PRESS_DIFF DPIN;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DP_CONST_;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DP_CONST_TORN_;
  ZQ_PRESS_DIFF DPACC;
  ZQ_PRESS_DIFF DPELV;
  ZQ_PRESS_DIFF DPFRC;
  ZQ_PRESS_DIFF DPTOT;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_ACC_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_ELV_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_FR_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> DV_;
  ZQ_LENGTH DX;
  ZQ_LENGTH DXL;
  ZQ_ARRAY_I<ZQ_HOLDUP_HEAT, ZQ_HOLDUP_HEAT> E_;
  ZQ_ARRAY_I<ZQ_VELOCITY, ZQ_VELOCITY> ERO_VEL_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_REV, ZQ_FLOW_MOL_REV> F_;
  ZQ_FLOW_MOL_REV F_MAX;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_LIQ_REV, ZQ_FLOW_MOL_LIQ_REV> FL_;
  ZQ_ARRAY_I<ZQ_FLOW_MASS_REV, ZQ_FLOW_MASS_REV> FM_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_VAP_REV, ZQ_FLOW_MOL_VAP_REV> FV_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> H_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL1_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL2_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_VAP, ZQ_ENTH_MOL_VAP> HV_;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> L_PROF;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LAMBDA;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF1_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF2_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LFVOL_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> M_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML1_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML2_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MV_;
  ZQ_ARRAY_IS<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> ML_FAC1_;
  ZQ_ARRAY_I<ZQ_MOMENTUM, ZQ_MOMENTUM> MOM_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MW_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL1_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL2_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWV_;
  ZQ_ARRAY_I<ZQ_PRESSURE, ZQ_PRESSURE> P_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> P_DROP_;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> Q_;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> QENV_;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> QR_;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> RELRUF_;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> REYNO_;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL1_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL2_;
  ZQ_ARRAY_I<ZQ_DENS_MASS, ZQ_DENS_MASS> RHOM_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML1_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML2_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_VAP, ZQ_DENS_MASS_VAP> RHOMV_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_VAP, ZQ_DENS_MOL_VAP> RHOV_;
  ZQ_ARRAY_I<ZQ_SURF_TENS, ZQ_SURF_TENS> SIGMA1_;
  ZQ_ARRAY_I<ZQ_POS_LARGE, ZQ_POS_LARGE> SLIP_;
  ZQ_VELOCITY SONIC_VEL_IN;
  ZQ_VELOCITY SONIC_VEL_OUT;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> T_;
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> TWALL_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> V_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL1_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL2_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VV_;
  ZQ_VISC_VAP VAPVISC;
  ZQ_ARRAY_I<ZQ_VELOCITY_REV, ZQ_VELOCITY_REV> VEL_;
  ZQ_FRACTIONPOSNEG VELFRACIN;
  ZQ_FRACTIONPOSNEG VELFRACOUT;
  ZQ_ARRAY_I<ZQ_VELOCITY_REV, ZQ_VELOCITY_REV> VELL_;
  ZQ_ARRAY_I<ZQ_VELOCITY_REV, ZQ_VELOCITY_REV> VELV_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> VF_;
  ZQ_NOTYPE VISCA;
  ZQ_NOTYPE VISCB;
  ZQ_ARRAY_I<ZQ_VISC_LIQ, ZQ_VISC_LIQ> VISL_;
  ZQ_ARRAY_I<ZQ_VISC_LIQ, ZQ_VISC_LIQ> VISMX_;
  ZQ_ARRAY_I<ZQ_VISC_VAP, ZQ_VISC_VAP> VISG_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> XDOT_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z_;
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
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP_;
  ZQ_INTEGERSET ZQ_PVAP__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ_;
  ZQ_INTEGERSET ZQ_PLIQ__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW_;
  ZQ_INTEGERSET ZQ_PLIQW__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2_;
  ZQ_INTEGERSET ZQ_PFLASH2__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W_;
  ZQ_INTEGERSET ZQ_PFLASH2W__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3_;
  ZQ_INTEGERSET ZQ_PFLASH3__SET1;
  ZQ_STRINGSET POLYMER;
  ZQ_STRINGSET SEGMENTS;
  ZQ_ARRAY_S<ZQ_REALPARAMETER, ZQ_REALPARAMETER> PS;
  ZQ_ARRAY_I<ZQ_ZMOM_MASS, ZQ_ZMOM_MASS> ZMOMC_;
  ZQ_ARRAY_IS<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC_;
  ZQ_ARRAY_I<ZQ_SMOM_MASS, ZQ_SMOM_MASS> SMOMC_;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWC;
  ZQ_ARRAY_I<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MZMOM_;
  ZQ_ARRAY_I<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSMOM_;
  ZQ_ARRAY_IS<ZQ_POLATTRIBUTES, ZQ_POLATTRIBUTES> MSEG_;
  ZQ_ARRAY_I<ZQ_SURF_TENS, ZQ_SURF_TENS> SIGMA_NP_;
  ZQ_ARRAY_I<ZQ_SURF_TENS, ZQ_SURF_TENS> SIGMA_P_;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHOPOL_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_NP_;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_P_;
  ZQ_ARRAY_I<ZQ_MASSFRACTION, ZQ_MASSFRACTION> WP;
  ZQ_ZMOM_MASS IN_F_ZMOMC;
  ZQ_SMOM_MASS IN_F_SMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> IN_F_SFLOWC;
  ZQ_ZMOM_MASS OUT_P_ZMOMC;
  ZQ_SMOM_MASS OUT_P_SMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> OUT_P_SFLOWC;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // NPTS below 2 is refused before anything is registered.  Inline, so
  // that the class has no key function: its type information is then
  // emitted wherever it is used, as for every other model class, and
  // checks of the dynamic type outside the library find it.
  int SetUpEquations() override { return checkedSetUp(); }

  // What the options make of the equations, decided at set-up.
  enum class Phases { Other, Vapour, Liquid, LiquidFreeWater, VapourLiquid, VapourLiquidFreeWater,
                      VapourLiquidLiquid };
  enum class Stage { No, Stage1, Stage2, Stage3, Other };
  enum class Heat { Adiabatic, ConstantTemperature, Linear, Thermal, Other };
  struct Layout {
    bool reverse = false;      // reverse-flow mode
    bool homogeneous = true;   // the homogeneous case
    Phases phases = Phases::Other;
    Stage stage = Stage::No;
    bool dynamicMomentum = false;
    bool fittings = false;     // FITCALC "Yes"
    bool heatCapacity = false; // EQHEATCAP "Yes"
    bool noHeatCapacity = true;  // EQHEATCAP "No"
    Heat heat = Heat::Adiabatic;
    bool ambient = false;      // HTSPEC "Yes"
    bool flux = false;         // HFLUX "Yes"
    bool pressureDriven = false;
    bool userLiquidViscosity = false;
    bool userVapourViscosity = false;
    bool polymer = false;
    int polymers = 0;          // components in POLYMER
    bool localFlow = true;     // FLOWREVBASIS "Local-Flow"
    // In reverse-flow mode under the end flows' test ("InletOutlet-Flow"),
    // where the duty follows the points' temperatures, but for the liquid
    // set: the end points' pairs (and the flow relation of an element a
    // vapour's liquid fills) pass from their forward forms to their reverse
    // ones over a few EPS past the turn.
    bool turning = false;
    // In reverse-flow mode with the liquid set ("Liquid-Only") or
    // "Vapor-Liquid" under either test, and under "Vapor-Liquid-Liquid"
    // under the local flows' test: the pipe turns as one piece
    // (pipe_int2_equations.h).
    bool asOne = false;
    int npts = 0;
    bool states = true;        // holdups with time derivatives: STAGE "No" or "Stage3"
    bool singlePhase = false;  // vapour, liquid, or liquid with free water alone
  };
  Layout CurrentLayout();
  // The forms the blocks of both halves share (pipe_int2_equations.h), by
  // name: the upwind test at a point, a flow bare or with EPS added, the
  // phases mixed by their flows, an end section's momentum balance, hours
  // into model time, in the second half a property call at a point, a
  // flow's size kept from 0 by EPS, an end point's share of its forward
  // form as the pipe turns, and an upwind pair (and, turning, its passage
  // from one form to the other).
  template <class Forward, class Bare, class Shifted, class PhaseMix, class EndSection, class Hours,
            class Property, class Size, class Turn, class Upwind>
  struct SharedForms {
    Forward forward;
    Bare bare;
    Shifted shifted;
    PhaseMix phaseMix;
    EndSection endSection;
    Hours hours;
    Property property;
    Size size;
    Turn turn;
    Upwind upwind;
  };
  Phases SelectedPhases();
  Stage SelectedStage();
  bool ReverseFlowMode();
  bool Homogeneous();

  // Identifiers of the procedure statements.
  static constexpr int kInletLimitCall = 339696008;     // PLIMIT, "ZQ_Eqn23"
  static constexpr int kDutyCall = 339762688;           // PQSPEC, "ZQ_Eqn94"
  static constexpr int kMomentumCall = 339817288;       // PPIPMOM, "ZQ_Eqn121"
  static constexpr int kMomentumTwoPhaseCall = 339819240;  // PPIPMOM, "ZQ_Eqn122"
  static constexpr int kCopyCall = 339819720;           // PCOPY1, "ZQ_Eqn123"
  static constexpr int kSonicInletCall = 339856912;     // PPSONICH, "ZQ_Eqn160"
  static constexpr int kSonicOutletCall = 339857728;    // PPSONICH, "ZQ_Eqn161"
  static constexpr int kSonicStageCall = 339862024;     // PPSONICH, "ZQ_Eqn168"
  static constexpr int kLiquidShareCall = 339926120;    // PDIVIDE, "ZQ_Eqn324"
  static constexpr int kVapourViscosity328 = 339928440; // PVISC_VAP, "ZQ_Eqn328"
  static constexpr int kLiquidViscosity309 = 339917984; // PVISC_LIQ, "ZQ_Eqn309"
  static constexpr int kVapourViscosity312 = 339919952; // PVISC_VAP, "ZQ_Eqn312"
  static constexpr int kLiquidViscosity300 = 339912864; // PVISC_LIQ, "ZQ_Eqn300"
  static constexpr int kLiquidViscosity286 = 339906368; // PVISC_LIQ, "ZQ_Eqn286"
  static constexpr int kVapourViscosity277 = 339902664; // PVISC_VAP, "ZQ_Eqn277"
  static constexpr int kLiquidViscosity333 = 339932496; // PVISC_LIQ, "ZQ_Eqn333"
  static constexpr int kLiquidViscosity331 = 339931144; // PVISC_LIQ, "ZQ_Eqn331"
  static constexpr int kSurfaceTension338 = 339936240;  // PSURF_TENS, "ZQ_Eqn338"
  static constexpr int kSurfaceTension337 = 339935288;  // PSURF_TENS, "ZQ_Eqn337"
  static constexpr int kOutletLimitCall = 339942784;    // PLIMIT, "ZQ_Eqn347"
  static constexpr int kPolymerWeightsCall = 339979296; // PMOLWEIGHTS, "ZQ_Eqn364"
  static constexpr int kPolymerSonicCall = 339994824;   // PPSONICHP, "ZQ_Eqn380"
  static constexpr int kPolymerViscosity408 = 340012792;  // PVISC_MOL_LIQP, "ZQ_Eqn408"
  static constexpr int kPolymerViscosity406 = 340011224;  // PVISC_MOL_LIQP, "ZQ_Eqn406"
  static constexpr int kPolymerTension410 = 340013848;    // PSURF_TENS, "ZQ_Eqn410"
  static constexpr int kPolymerDensity411 = 340014680;    // PDENS_MOL_LIQP, "ZQ_Eqn411"
  static constexpr int kPolymerViscosity398 = 340003784;  // PVISC_MOL_LIQP, "ZQ_Eqn398"
  static constexpr int kPolymerTension399 = 340004472;    // PSURF_TENS, "ZQ_Eqn399"
  static constexpr int kPolymerDensity400 = 340005304;    // PDENS_MOL_LIQP, "ZQ_Eqn400"

  // The starts (boundary/starts.h): a pressure-driven pipe's flow shot
  // over its pressure march.
  void starts(vandor::Starter& s);
  // A liquid's section, at its given flow, whose drop takes more than the
  // pressure the march left at the point before it (`back` flowing from
  // the outlet): what the start says of it, empty where there is none
  // (pipe_int2.cpp).
  std::string sectionPastWhatIsLeft(vandor::Starter& s, bool back);
  // A gas, at its given flow, past the isothermal choke of the state it
  // enters at (`back` flowing from the outlet): what the start says of
  // it, empty where it is below the choke or not weighed (pipe_int2.cpp).
  std::string pastIsothermalChoke(vandor::Starter& s, bool back);

  VR_EQUATIONS;
  // The body's two halves of consecutive blocks, from block 1 and from
  // block 32 (pipe_int2_equations.h), in that order.
  template <int First, class M>
  void blocksFrom(M& m);
  // The halves' runs of blocks, in order: blocks 1 to 14, 15 to 19, 20 to
  // 28 and 29 to 31; then 32 to 35, 36 to 45 and 46.  Each takes the layout
  // and, where it uses them, the forms its half shares.
  template <class M, class Forms>
  void geometryAndBalanceBlocks(M& m, const Layout& l, const Forms& forms);
  // A steady state at rest in reverse-flow mode (the inlet's flow given at
  // 0, or the ends' pressures given alike on a level pipe), refused where
  // the upwind pairs' bare flows leave the elements' contents to no
  // equation there.
  template <class M>
  void refuseAtRest(M& m, const Layout& l);
  template <class M, class Forms>
  void holdupAndHeatBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void momentumBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M>
  void endPressureAndFlowBlocks(M& m, const Layout& l);
  template <class M, class Forms>
  void propertyBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void outletBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void polymerBlocks(M& m, const Layout& l, const Forms& forms);

 private:
  int checkedSetUp();
  Layout m_layout;
  bool m_decided = false;
};
