// Distributed pipe sub-model (ZQ_PIPE_INT2): a pipe cut into NPTS elements
// with the boundary points 0 (inlet) to NPTS (outlet).  It has no ports:
// an enclosing pipe block lends it the pipe's data and options through the
// 29 external references (linked by name to the block's own members) and
// ties the sub-model's inlet and outlet variables (IN_F_F .. IN_F_AVREV,
// OUT_P_F .. OUT_P_AVREV and the polymer ones) to its ports.  Standing
// alone, the user fixes IN_F_P, IN_F_Z (each component) and IN_F_H or the
// inlet point's T_(0) in its place, IN_F_AV and the outlet diameter
// DIAM_OUT, and then the flow IN_F_F and the outlet pressure OUT_P_P (the
// inlet drop DPIN follows), or, pressure driven (DPIN fixed, by the
// assignments at 0), either IN_F_F (the outlet pressure follows) or
// OUT_P_P (the flow follows, either way where reverse flow is allowed).
// With reverse flow (GLOBALRFLOW and PDRIVEN) the user gives besides what
// enters at the outlet against the forward direction, OUT_P_ZREV (each
// component) and OUT_P_HREV, and IN_F_AVREV, and IN_F_H rather than T_(0):
// flowing back, the inlet point takes the first element's state.  The
// holder gives L, DIAM, ANGLE, RUFF, EFF and CERO_VEL.  With HTOPT
// "Adiabatic" and the steady momentum forms none of the holder's heat or
// wall data is read, nor L_EQV (tests/models/pipes/pipe_fixes_test.cpp
// solves these cases).  The starts (pipe_int2.cpp) march a pressure-driven
// pipe from the end its flow enters at, the flow shot on the other end's
// pressure, and one given its flow from the inlet, DPIN shot on the outlet
// pressure; with a flash at each point every point is flashed at its
// pressure and enthalpy as the march reaches it, so that a liquid that
// begins to boil part way starts in two phases there
// (tests/models/pipes/near_bubble_test.cpp).
//
// Friction: an element's drop (bar) is DP_FR_ = DP_CONST_ VEL_ (|VEL_| +
// EPS), DP_CONST_ the friction routine's f Re mu DXL / (2 D^2 S(v)) / EFF^2
// over the no-slip mixture of LAMBDA, f Churchill's Darcy factor: laminar,
// f Re = 64, the drop 32 mu DXL v / D^2 (Hagen-Poiseuille).  From 1e-3 m/s
// on, S(v) = |v| + 1e-5 m/s, so with EPS at its default 1e-5 the drop is
// the friction law itself.  Below 1e-3 m/s the routine rounds S(v) off to
// stay smooth through zero flow (3.85e-4 m/s at rest), and the drop is
// the laminar law's times (|v| + EPS) / S(v): about a fifth of it at
// 6e-5 m/s, falling to EPS / 3.85e-4 m/s (1/38) as the flow comes to rest.
// A creeping flow thus meets less friction than the laminar law gives.
//
// Index sets: NPOINTS = 1 .. NPTS - 1 (interior elements, the holdups),
// NRANGE = 0 .. NPTS (the points).  One property sub-model per point, of
// the kind VALIDPHASES asks for; the other five arrays stay empty.
//
// Structural switches, taken at set-up and kept until the next one:
//  - reverse-flow mode: GLOBALRFLOW and PDRIVEN both true;
//  - homogeneous case: MOMCALC "Homogeneous", or else VALIDPHASES one of
//    "Liquid-FreeWater", "Liquid-Only", "Vapor-Only";
//  - INITIALIZE "No", "Stage1", "Stage2", "Stage3"; any other text follows
//    the else path of each test (it is neither "No" nor a stage: holdups
//    get specification 1, and the stage-only equations are left out);
//  - MOMTYPE: "Dynamic" gives the dynamic momentum forms, any other text the
//    steady ones;
//  - MOMCALC: any text but "Homogeneous" gives the two-phase case unless
//    VALIDPHASES is a single phase;
//  - FLOWREVBASIS ("Local-Flow" or "InletOutlet-Flow") only matters in
//    reverse-flow mode, where any other text makes every forward test fail.
// The two-phase case balances the liquid and the vapour at their own
// flows and velocities (the vapour's the liquid's times the slip); near a
// vanishing phase its flow blends into its share of the mixture flow.
// In reverse-flow mode every balance with an upwind point is a run-time
// pair, forward form first.  Under "Local-Flow" the momentum balance of a
// point takes the pressure drop towards the next point while its flow is
// forward and from the point before while it is backward: where the flow
// turns at a point of least pressure (gas entering from both sides) each
// form drives the flow into the other's range, and a dynamic run stops
// there.  "InletOutlet-Flow" turns the whole pipe at once; it meets the
// same while gas leaves through both ends.
//
// Polymer attributes (POLYMERPROP "Yes", block 46) travel with the polymer
// component per unit mass of polymer, upwind.  A vapour ("Vapor-Only")
// gets no polymer liquid properties.  The parachor rule and the polymer
// mass fraction divide by the segment sum and MWL_ (MW_) unguarded:
// the host names the non-finite residual.  Where the written form would
// leave the attributes over- or under-determined, the pipe does this
// instead (the rest as written):
//  - Several polymer components: the attributes are those of all the
//    polymer together.  Each holdup gets one balance, in mass,
//    der(holdup) * 3600 / TIMESCALER + sum over p of MWC(p) * (outflow_p
//    - inflow_p), and one relation, attribute * (0.001 + the sum over p
//    of MC_(i,p) * MWC(p)); the polymer's mass fraction sums over the
//    polymer components; the parachor rule takes, for MWC(p), the pure
//    polymer's mean molar weight at X_P_ (the composition its density is
//    taken at: sum X_P_(p) * MWC(p) / sum X_P_(p)).  Written per polymer
//    component, each of these would hold once per component on one
//    unknown.  One polymer component keeps the per-component forms.
//  - Reverse-flow mode: each balance is a run-time pair like the
//    component balances ("Polymer_bal_hom" or "Polymer_bal_2p", forms
//    "Zmom_/Smom_/Seg_bal_hom_fwd" .. "_2p_rev"), bare flows, forward form
//    from point i - 1, backward form from point i + 1.  The outlet point
//    takes the last element's attributes in either direction (the ties
//    "ZQ_Eqn417" .. "ZQ_Eqn419" are written in reverse-flow mode too): the
//    pipe has no reverse attribute stream, so a polymer entering backwards
//    at the outlet carries what the last element holds.  Written without
//    them, the interior and outlet attributes would have no equation.
//    The inlet point stays tied to the inlet stream's attributes either
//    way, and the outlet sonic velocity leaves the attributes out, as
//    written.
//
// Staged start: INITIALIZE "Stage1" (the inlet's pressure and enthalpy at
// every inner point) -> solve -> "Stage2" (the enthalpy balance) -> solve ->
// "Stage3" (the balances of the holdups) -> solve -> "No" -> solve, each
// step setting the option and rebuilding with the solved values kept.  In
// "Stage1" and "Stage2" every holdup is computed from the point's state
// and the polymer attributes are the inlet's.  "Stage1" has no momentum
// balance and holds the outlet point at the inlet pressure, so there the
// holder frees the outlet pressure (it follows the inlet's) and gives DPIN
// (0: the inlet point at the inlet pressure too); from "Stage2" on it
// fixes the outlet pressure again and DPIN follows, as the pipe's own
// assignments have it outside pressure-driven mode.
//
// The three-phase sets rest on the base library's flashes: a point with
// vapour beside the second liquid alone is outside what the stand-in
// three-phase flash represents, so a holder keeps such points away.
//
// As written, each a plausible intent: DV_ is the volume of an element of
// length L/(NPTS - 1); the wall balance runs at every point with mass
// EQUIPMASS/(NPTS - 1) each, so the wall capacity is counted
// (NPTS + 1)/(NPTS - 1) times; outside reverse-flow mode the last element
// has no friction, elevation or acceleration part and the totals leave it
// out.
//
// NPTS below 2 is refused when the equations are set up: with 0 every
// presence set would be {0} and six property sub-models would appear, with
// 1 the element volume divides by zero.  A zero UCF1, TIMESCALER, sonic
// velocity or RHOM_ gives a non-finite residual, which the host reports
// with the model and equation name; the pipe's sizes (DIAM, L, DIAM_OUT,
// the elements' DX, DXL, DIAM_, AREA_ and DV_) given at 0 are refused
// before the solve, by their paths.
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
    int npts = 0;
  };
  Layout CurrentLayout();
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

  VR_EQUATIONS;
  // The body's two halves of consecutive blocks, from block 1 and from
  // block 32 (pipe_int2_equations.h), in that order.
  template <int First, class M>
  void blocksFrom(M& m);

 private:
  int checkedSetUp();
  Layout m_layout;
  bool m_decided = false;
};
