// Distributed pipe block (ZQ_PIPE_INT): a pipe of length L cut into NPTS
// elements of length DX, fed through IN_F and leaving through OUT_P.  The
// points 0 to NPTS (NRANGE) carry the state and phase properties of the
// fluid, point 0 the inlet state and point NPTS the state handed to OUT_P;
// the elements 1 to NPTS (NPOINTS) carry flows and holdups.  Elements 1 to
// NPTS - 1 hold material and heat, each an equal share DV of the pipe
// volume, and are the block's dynamic states (MC_ and E_, specification 8:
// at a given-values start their derivatives are held at 0 and their values
// solved); element NPTS copies the flow and composition of element
// NPTS - 1 and holds nothing.  VALIDPHASES chooses the property sub-models:
// "Vapor-Only", "Liquid-Only", "Vapor-Liquid" or "Vapor-Liquid-Liquid" give
// one inlet sub-model and one per element of the matching type; any other
// value (the free-water phase texts) gives none.  A pressure-drop point
// ZQ_PIPEPRESCALC sits at every point (PCALC_(0) to PCALC_(NPTS)) and
// reaches the block's geometry and options by name.  HTOPT and the
// heat-transfer options choose the duty.  What a user gives per phase
// setting, what the equations leave out and the start walk:
// models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "models/pipes/pipe_options.h"
#include "models/pipes/pipeprescalc.h"
#include "platform/base/ferrant.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_PIPE_INT : public ZQ_Frame<ZQ_PIPE_INT, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIPE_INT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_INT\t2006.5"; }

  // --- flowsheet-wide limits, unit factors and the phase names ---
  ZQ_Global<ZQ_REALPARAMETER> DEL_PL;
  ZQ_Global<ZQ_REALPARAMETER> DEL_PU;
  ZQ_Global<ZQ_REALPARAMETER> DEL_VL;
  ZQ_Global<ZQ_REALPARAMETER> DEL_VU;
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T;
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_REALPARAMETER> F_MAX;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> P_MAX;
  ZQ_Global<ZQ_REALPARAMETER> P_MIN;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_STRINGSET> STRAVAIL;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX;
  ZQ_Global<ZQ_REALPARAMETER> T_MIN;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF13;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_Global<ZQ_REALPARAMETER> V_HEEL;
  // --- parameters, options and the index sets along the pipe ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_INTEGERPARAMETER UOM;
  ZQ_HOLDUPTYPE HLDTYP;
  ZQ_FRICTIONTYPE FRICTYP;
  ZQ_PIPHTOPTION HTOPT;
  ZQ_YESNO HTSPEC;
  ZQ_YESNO HFLUX;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_INTEGERPARAMETER NPTS;
  ZQ_INTEGERSET NPOINTS;
  ZQ_INTEGERSET NRANGE;
  // --- the inlet ---
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> AV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z_IN;
  ZQ_FLOW_MOL F_IN;
  ZQ_PRESS_DIFF P_DROPIN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_IN;
  // --- state at the points (NRANGE) and in the elements (NPOINTS) ---
  ZQ_ARRAY_I<ZQ_TEMPERATURE, ZQ_TEMPERATURE> T_;
  ZQ_ARRAY_I<ZQ_PRESSURE, ZQ_PRESSURE> P_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL, ZQ_FLOW_MOL> F_;
  ZQ_ARRAY_I<ZQ_FLOW_MASS, ZQ_FLOW_MASS> FM_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z_;
  ZQ_ARRAY_IS<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> M_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> H_;
  ZQ_ARRAY_I<ZQ_DENS_MASS, ZQ_DENS_MASS> RHOM_;
  ZQ_ARRAY_I<ZQ_FRICFACTOR, ZQ_FRICFACTOR> FTP_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LFVOL_;
  ZQ_ARRAY_I<ZQ_POSITIVE, ZQ_POSITIVE> REYNO_;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> RHOM1_;
  ZQ_ARRAY_I<ZQ_SURF_TENS, ZQ_SURF_TENS> SIGMA1_;
  ZQ_ARRAY_I<ZQ_VISC_LIQ, ZQ_VISC_LIQ> VISMX_;
  ZQ_ARRAY_I<ZQ_VELOCITY, ZQ_VELOCITY> ERO_VEL_;
  ZQ_ARRAY_I<ZQ_VELOCITY, ZQ_VELOCITY> SONIC_VEL_;
  ZQ_ARRAY_I<ZQ_VELOCITY, ZQ_VELOCITY> VEL_;
  ZQ_ARRAY_I<ZQ_HOLDUP_HEAT, ZQ_HOLDUP_HEAT> E_;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> Q_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> P_DROP_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_FR_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_ELV_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> DP_ACC_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MW_;
  ZQ_ARRAY_I<ZQ_DENS_MOL, ZQ_DENS_MOL> RHO_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> V_;
  ZQ_ARRAY_I<ZQ_VISC_VAP, ZQ_VISC_VAP> VISG_;
  ZQ_ARRAY_I<ZQ_VISC_LIQ, ZQ_VISC_LIQ> VISL_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL1_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL2_;
  ZQ_ARRAY_I<ZQ_FLOW_MOL_VAP, ZQ_FLOW_MOL_VAP> FV_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_;
  ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML1_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> ML2_;
  ZQ_ARRAY_I<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MV_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> BETA_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML1_;
  ZQ_ARRAY_I<ZQ_DENS_MASS_LIQ, ZQ_DENS_MASS_LIQ> RHOML2_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL1_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_LIQ, ZQ_DENS_MOL_LIQ> RHOL2_;
  ZQ_ARRAY_I<ZQ_DENS_MOL_VAP, ZQ_DENS_MOL_VAP> RHOV_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL1_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VL2_;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VV_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_VAP, ZQ_ENTH_MOL_VAP> HV_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL1_;
  ZQ_ARRAY_I<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL2_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL1_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWL2_;
  ZQ_ARRAY_I<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWV_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF1_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> LF2_;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> VF_;
  ZQ_ARRAY_I<ZQ_PRESS_DIFF, ZQ_PRESS_DIFF> P_DROPR_;
  ZQ_ARRAY_I<ZQ_ENTHFLOW, ZQ_ENTHFLOW> QR_;
  // --- the pipe and its surroundings ---
  ZQ_CONSTANT RELRUF;
  ZQ_CONSTANT ZAVG;
  ZQ_LENGTH DX;
  ZQ_ENTHFLOW QIN;
  ZQ_ENTHFLOW QINR;
  ZQ_ENTH_MOL H_DIFF;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> L_PROF;
  ZQ_TEMPERATURE TAMB_IN;
  ZQ_TEMPERATURE TAMB_OUT;
  ZQ_NOTYPE U;
  ZQ_NOTYPE QAD;
  ZQ_VOLUME DV;
  ZQ_VOLUME V_PIPE;
  ZQ_CONSTANT CERO_VEL;
  ZQ_LENGTH L;
  ZQ_LENGTH DIAM;
  ZQ_ANGLE_RAD ANGLE;
  ZQ_FRACTION EFF;
  ZQ_AREA AREA_PIPE;
  ZQ_LENGTH RUFF;
  // --- ports ---
  ZQ_MATERIALPORT IN_F;
  ZQ_MATERIALPORT OUT_P;
  // --- property sub-models (inlet, then one per element), each sized by
  // its presence set, and a pressure-drop point per point ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPI;
  ZQ_INTEGERSET ZQ_PVAPI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQI;
  ZQ_INTEGERSET ZQ_PLIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2I;
  ZQ_INTEGERSET ZQ_PFLASH2I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3I;
  ZQ_INTEGERSET ZQ_PFLASH3I_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP_;
  ZQ_INTEGERSET ZQ_PVAP__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ_;
  ZQ_INTEGERSET ZQ_PLIQ__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2_;
  ZQ_INTEGERSET ZQ_PFLASH2__SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3_;
  ZQ_INTEGERSET ZQ_PFLASH3__SET1;
  ZQ_ARRAY_I<ZQ_PIPEPRESCALC, ZQ_PIPEPRESCALC> PCALC_;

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
  static constexpr int kInletShareCall = 340302600;     // PDIVIDE, "ZQ_Eqn119"
  static constexpr int kInletRampCall = 340304008;      // PMINRAMP, "ZQ_Eqn121"
  static constexpr int kPointRampCall = 340304712;      // PMINRAMP, "ZQ_Eqn122"
  static constexpr int kInletEnthalpyCall = 340305968;  // PDIVIDE, "ZQ_Eqn124"
  static constexpr int kInletDutyCall = 340306792;      // PQSPEC, "ZQ_Eqn125"
  static constexpr int kElementDutyCall = 340318968;    // PQSPEC, "ZQ_Eqn135"
  static constexpr int kElementShareCall = 340334488;   // PDIVIDE, "ZQ_Eqn184"
  static constexpr int kInletVapourViscosityCall = 340340720;       // "ZQ_Eqn196"
  static constexpr int kVapourViscosityCall = 340341672;            // "ZQ_Eqn198"
  static constexpr int kInletLiquidViscosityCall = 340342984;       // "ZQ_Eqn200"
  static constexpr int kLiquidViscosityCall = 340343936;            // "ZQ_Eqn202"
  static constexpr int kInletPhaseLiquidViscosityCall = 340345672;  // "ZQ_Eqn204"
  static constexpr int kInletPhaseVapourViscosityCall = 340346344;  // "ZQ_Eqn205"
  static constexpr int kPhaseLiquidViscosityCall = 340347648;       // "ZQ_Eqn207"
  static constexpr int kPhaseVapourViscosityCall = 340348264;       // "ZQ_Eqn208"
  static constexpr int kInletTensionCall = 340349224;               // "ZQ_Eqn209"
  static constexpr int kInletLiquidTensionCall = 340350024;         // "ZQ_Eqn210"
  static constexpr int kTensionCall = 340350872;                    // "ZQ_Eqn211"
  static constexpr int kLiquidTensionCall = 340351616;              // "ZQ_Eqn212"
  static constexpr int kInletFrictionCall = 340353128;              // PPIPCBR, "ZQ_Eqn214"
  static constexpr int kFrictionCall = 340354472;                   // PPIPCBR, "ZQ_Eqn216"
  static constexpr int kSonicCall = 340375064;                      // PPSONIC, "ZQ_Eqn278"

  // The property sub-model type VALIDPHASES selects, and the heat options.
  // The duty of an element comes from QR_ through the temperature limits
  // under the three HTOPT values other than "Thermal"; under "Thermal"
  // from the surroundings (HTSPEC "Yes") and a flux (HFLUX "Yes"), and with
  // neither Q_ has no equation unless the user fixes it.
  using Phases = vandor::pipes::Phases;
  using Layout = vandor::pipes::Layout;

  // The elements' flows start at the inlet's, as a steady pipe holds
  // them, so that what follows the outlet sees the flow that enters.
  // With a property sub-model at each point the march from the inlet
  // above.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
  // The body's runs of blocks, in order (pipe_int_blocks_*.h).
  template <class M>
  void inletSubModelAndGeometryBlocks(M& m, const Layout& l);
  // The forms the blocks share (pipe_int_equations.h), by name: a
  // holdup's derivative per hour, the first liquid's share and a
  // composition row.
  template <class PerHour, class Share, class Row>
  struct SharedForms {
    PerHour perHour;
    Share share;
    Row row;
  };
  template <class M, class Forms>
  void inletAndMaterialBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void mixtureAndEnergyBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void subModelAndTransportBlocks(M& m, const Layout& l, const Forms& forms);
  template <class M, class Forms>
  void pressureAndOutletBlocks(M& m, const Layout& l, const Forms& forms);
  // A steady state at rest (the feed given at 0, or the ends' pressures
  // given alike on a level pipe), refused where the elements' balances
  // leave their contents to no equation there.
  template <class M>
  void refuseAtRest(M& m, const Layout& l);
  // The flow past the isothermal choke of the inlet's gas, refused.
  template <class M>
  void refuseIsothermalChoke(M& m, Phases phases);
  // The same, weighed at the inlet point the start's march gives from the
  // given inlet and said after a failed solve; empty where it says nothing.
  std::string pastIsothermalChoke(vandor::Starter& s);
  std::string sectionPastWhatIsLeft(vandor::Starter& s, int point);
  // Given the inlet's flow and pressure both (the steady list), the inlet
  // holds the first holdup element's pressure through its section's
  // friction, and each later one's through the sections before it: a run's
  // stop on that structure says so and names the outlet's pressure to give
  // in place of the inlet's.  Not under "Liquid-Only", whose overfill's
  // outflow takes up the inlet's pressure.  Inline, so that the class has
  // no key function: its type information is then emitted wherever it is
  // used, as for every other model class, and checks of the dynamic type
  // outside the library find it.
  void NoteHeldStates(std::string& notes, const ZQ_GivenTest& given) override { noteHeldStates(notes, given); }
  void noteHeldStates(std::string& notes, const ZQ_GivenTest& given);

 private:
  // The layout the last set-up registered, kept for the other operations
  // so that entries stay where they were registered.
  Layout m_layout;
  bool m_decided = false;
};
