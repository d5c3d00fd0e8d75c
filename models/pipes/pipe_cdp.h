// Two-point pipe block (ZQ_PIPE_CDP): a pipe described by the state at
// its two ends.  A material stream enters at IN_F and leaves at OUT_P; the
// phase properties of each end come from the property sub-model pair that
// VALIDPHASES selects ("Vapor-Only", "Liquid-Only", "Vapor-Liquid" or
// "Vapor-Liquid-Liquid"; any other value leaves all eight arrays empty),
// and the pressure drop from two point models ZQ_PIPEPRESCALC, PCALC(1) at
// the inlet and PCALC(2) at the outlet, which reach the block's geometry
// and options by name.  HTOPT "Adiabatic", "Constant temperature" and
// "Linear temperature profile" give Q from QR through the temperature
// limits; "Thermal" from the surroundings (HTSPEC "Yes": U through the wall
// against the mean ambient temperature) and a flux QAD (HFLUX "Yes").  The
// transport delay: MTIME counts hours from 0, VCULM integrates the
// volumetric flow FVOL, and TAU follows from the pipe volume V; the block
// has no steady state and is started from given values, then integrated.
// What a user gives and what the equations leave out:
// models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "models/pipes/pipe_options.h"
#include "models/pipes/pipeprescalc.h"
#include "models/pipes/three_phase_points.h"
#include "platform/base/ferrant.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_PIPE_CDP : public ZQ_Frame<ZQ_PIPE_CDP, ZQ_GENERICMODEL>,
                    public vandor::pipes::ThreePhasePointMembers {
 public:
  explicit ZQ_PIPE_CDP(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_CDP\t2006.5"; }

  ZQ_Global<ZQ_REALPARAMETER> DELTA_T;
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> P_MIN;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX;
  ZQ_Global<ZQ_REALPARAMETER> T_MIN;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF13;
  ZQ_Global<ZQ_REALPARAMETER> UCF15;
  ZQ_Global<ZQ_REALPARAMETER> UCF3;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_HOLDUPTYPE HLDTYP;
  ZQ_FRICTIONTYPE FRICTYP;
  ZQ_PIPHTOPTION HTOPT;
  ZQ_YESNO HTSPEC;
  ZQ_YESNO HFLUX;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_FLOW_VOL FVOL;
  ZQ_FLOW_VOL FVOL0;
  ZQ_TIME_ MTIME;
  ZQ_TIME_ TAU;
  ZQ_DENS_MASS RHOM_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_IN;
  ZQ_DENS_MOL RHO_IN;
  ZQ_DENS_MOL_LIQ RHOL_IN;
  ZQ_DENS_MOL_LIQ RHOL1_IN;
  ZQ_DENS_MOL_LIQ RHOL2_IN;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_ENTH_MOL_VAP HV_IN;
  ZQ_ENTH_MOL_LIQ HL_IN;
  ZQ_ENTH_MOL_LIQ HL1_IN;
  ZQ_ENTH_MOL_LIQ HL2_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_OUT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_OUT;
  ZQ_DENS_MOL RHO_OUT;
  ZQ_DENS_MOL_LIQ RHOL_OUT;
  ZQ_DENS_MOL_LIQ RHOL1_OUT;
  ZQ_DENS_MOL_LIQ RHOL2_OUT;
  ZQ_DENS_MOL_VAP RHOV_OUT;
  ZQ_ENTH_MOL_VAP HV_OUT;
  ZQ_ENTH_MOL_LIQ HL_OUT;
  ZQ_ENTH_MOL_LIQ HL1_OUT;
  ZQ_ENTH_MOL_LIQ HL2_OUT;
  ZQ_MOLWEIGHT MWL;
  ZQ_MOLWEIGHT MWL1;
  ZQ_MOLWEIGHT MWL2;
  ZQ_MOLWEIGHT MWV;
  ZQ_MOLWEIGHT MWL_OUT;
  ZQ_MOLWEIGHT MWL1_OUT;
  ZQ_MOLWEIGHT MWL2_OUT;
  ZQ_MOLWEIGHT MWV_OUT;
  ZQ_FRACTION LF_IN;
  ZQ_FRACTION LF1_IN;
  ZQ_FRACTION LF2_IN;
  ZQ_FRACTION VF_IN;
  ZQ_FRACTION BETA_IN;
  ZQ_FRACTION LF_OUT;
  ZQ_FRACTION LF1_OUT;
  ZQ_FRACTION LF2_OUT;
  ZQ_FRACTION VF_OUT;
  ZQ_FRACTION BETA_OUT;
  ZQ_FLOW_MOL FINS;
  ZQ_CONSTANT RELRUF;
  ZQ_CONSTANT ZAVG;
  ZQ_FRACTION LFVOL_IN;
  ZQ_FRACTION LFVOL;
  ZQ_FRICFACTOR FTP_IN;
  ZQ_FRICFACTOR FTP;
  ZQ_SURF_TENS SIGMA1_IN;
  ZQ_SURF_TENS SIGMA1;
  ZQ_VISC_VAP VISG_IN;
  ZQ_VISC_LIQ VISL_IN;
  ZQ_VISC_LIQ VISMX_IN;
  ZQ_VISC_VAP VISG;
  ZQ_VISC_LIQ VISL;
  ZQ_VISC_LIQ VISMX;
  ZQ_VELOCITY VEL_IN;
  ZQ_VELOCITY VEL;
  ZQ_ENTHFLOW Q;
  ZQ_ENTHFLOW QR;
  ZQ_PRESS_DIFF PDROP1;
  ZQ_PRESS_DIFF PDROP2;
  ZQ_PRESS_DIFF P_DROP;
  ZQ_PRESS_DIFF P_DROPR;
  ZQ_PRESS_DIFF DP_FR_IN;
  ZQ_PRESS_DIFF DP_ELV_IN;
  ZQ_PRESS_DIFF DP_ACC_IN;
  ZQ_PRESS_DIFF DP_FR;
  ZQ_PRESS_DIFF DP_ELV;
  ZQ_PRESS_DIFF DP_ACC;
  ZQ_ENTH_MOL H_DIFF;
  ZQ_MOLWEIGHT MW;
  ZQ_MOLWEIGHT MW_OUT;
  ZQ_POS_LARGE VCULM;
  ZQ_POS_LARGE VCULM_OLD;
  ZQ_VOLUME V_PIPE;
  ZQ_VOLUME V;
  ZQ_POSITIVE REYNO_IN;
  ZQ_POSITIVE REYNO;
  ZQ_VELOCITY ERO_VEL;
  ZQ_CONSTANT CERO_VEL;
  ZQ_LENGTH L;
  ZQ_LENGTH L_EQV;
  ZQ_LENGTH DIAM;
  ZQ_ANGLE_RAD ANGLE;
  ZQ_FRACTION EFF;
  ZQ_AREA AREA_PIPE;
  ZQ_LENGTH RUFF;
  ZQ_TEMPERATURE TAMB_IN;
  ZQ_TEMPERATURE TAMB_OUT;
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_HEAT_FLUX_LIN QAD;
  ZQ_MATERIALPORTR IN_F;
  ZQ_MATERIALPORTR OUT_P;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPI;
  ZQ_INTEGERSET ZQ_PVAPI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPO;
  ZQ_INTEGERSET ZQ_PVAPO_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQI;
  ZQ_INTEGERSET ZQ_PLIQI_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQO;
  ZQ_INTEGERSET ZQ_PLIQO_SET1;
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
  static constexpr int kInletShareCall = 338749912;      // PDIVIDE, "ZQ_Eqn125"
  static constexpr int kOutletShareCall = 338750496;     // PDIVIDE, "ZQ_Eqn126"
  static constexpr int kEnthalpyChangeCall = 338751560;  // PDIVIDE, "ZQ_Eqn128"
  static constexpr int kDutyCall = 338753568;            // PQSPEC, "ZQ_Eqn129"
  static constexpr int kInletFrictionCall = 338776264;   // PPIPCBR, "ZQ_Eqn165"
  static constexpr int kOutletFrictionCall = 338776808;  // PPIPCBR, "ZQ_Eqn166"
  static constexpr int kDropCall = 338791952;            // PMINRAMP, "ZQ_Eqn209"

  // The property sub-model pair VALIDPHASES selects, and the heat options.
  using Phases = vandor::pipes::Phases;
  using Heat = vandor::pipes::Heat;
  using Layout = vandor::pipes::Layout;

  // With a flash at the outlet (boundary/starts.h): the outlet's enthalpy
  // at the inlet's and the duty as it stands, which the outlet flash
  // turns into its temperature and split at the outlet pressure; that
  // pressure is shot on the pressure balance, each trial flashing the
  // outlet there and taking its end's drop.  A liquid that boils on its
  // way so starts in two phases at the outlet.  With two liquids each
  // end's pair LF, BETA starts at the root of the pair that carries the
  // more liquid: BETA = 1 (LF = LF1) unless the inlet's second liquid is
  // more than twice its first, else BETA = LF1 / (LF2 - LF1) (LF = LF2 -
  // LF1).  Under a single phase the sub-models' own starts alone.
  void starts(vandor::Starter& s);

  VR_EQUATIONS;
  // The body's runs of blocks, in order (pipe_cdp.cpp).
  template <class M>
  void endSubModelBlocks(M& m, const Layout& l);
  template <class M>
  void geometryAndDelayBlocks(M& m, const Layout& l);
  template <class M>
  void energyBlocks(M& m, const Layout& l);
  template <class M>
  void transportAndPressureBlocks(M& m, const Layout& l);

 private:
  // The layout the last set-up registered, kept for the other operations
  // so that entries stay where they were registered.
  Layout m_layout;
  bool m_decided = false;
};
