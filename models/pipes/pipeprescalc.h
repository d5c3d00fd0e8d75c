// Point pressure-drop model (ZQ_PIPEPRESCALC): the pressure-drop state at
// one point of a pipe.  From the mixture velocity VEL, the pressure P_OUT,
// the liquid volume fraction LFVOL and the phase properties it gives the
// mixture viscosity VISMX, the phase and mixture mass densities, the
// frictional drop over the length DX (DP_FRIC_C, and DP_FR limited to
// [DPMIN, DPMAX]), the acceleration drop DP_ACC, the elevation drop DP_ELV
// and the holdup factor ML_FAC.  The frictional and acceleration drops and
// the holdup factor come from the pipe-point procedure of the "Vandor"
// library: SPPINT, or from block version 20 on SPPINT3, which also takes
// the packed-bed data VOIDAGE, DIA_PART and SPHERICITY.
// It is the element type of the pipes' pressure-drop arrays; VALIDPHASES,
// HLDTYP and BLOCKVERSION shape its equations.  What its holder supplies
// and the options' effects: models/pipes/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

class ZQ_PIPEPRESCALC : public ZQ_Frame<ZQ_PIPEPRESCALC, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIPEPRESCALC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPEPRESCALC\t2006.5"; }

  // --- flowsheet-wide limits and unit factors ---
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_REALPARAMETER> UCF3, UEC1;
  // --- the holder's geometry and options ---
  ZQ_External<ZQ_ANGLE_RAD> ANGLE;
  ZQ_External<ZQ_LENGTH> DIAM, DX;
  ZQ_External<ZQ_FRACTION> EFF;
  ZQ_External<ZQ_FRICTIONTYPE> FRICTYP;
  ZQ_External<ZQ_HOLDUPTYPE> HLDTYP;
  ZQ_External<ZQ_LOGICALPARAMETER> PDRIVEN;
  ZQ_External<ZQ_CONSTANT> RELRUF;
  ZQ_External<ZQ_VALIDFWPHASETYPE> VALIDPHASES;
  // --- procedure choice and packed-bed data ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_FRACTION VOIDAGE;
  ZQ_LENGTH DIA_PART;
  ZQ_NOTYPE SPHERICITY, ACC;
  // --- pressure drops ---
  ZQ_PRESS_DIFF DP_ACC, DP_ELV, DP_FR, DP_FRIC_C;
  ZQ_NOTYPE DP_CONST;
  ZQ_FRICFACTOR FTP;
  // --- holdup and phase state ---
  ZQ_FRACTION LFVOL, ML_FAC, ML_FAC1;
  ZQ_MOLWEIGHT MWL, MWV;
  ZQ_PRESSURE P_OUT;
  ZQ_NOTYPE REYNO;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MASS RHOM, RHOML, RHOMV;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_SURF_TENS SIGMA1;
  ZQ_VELOCITY VEL, VEL_GAS;
  ZQ_VISC_VAP VISG;
  ZQ_VISC_LIQ VISL, VISMX;

  template <class R>
  void members(R& r) {
    r(DPMAX, "DPMAX", "Pressure drop upper limit (bar)");
    r(DPMIN, "DPMIN", nullptr);
    r(EPS, "EPS", nullptr);
    r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
    r(UCF3, "UCF3", nullptr);
    r(UEC1, "UEC1", nullptr);
    r(ANGLE, "ANGLE", nullptr);
    r(DIAM, "DIAM", nullptr);
    r(DX, "DX", nullptr);
    r(EFF, "EFF", nullptr);
    r(FRICTYP, "FRICTYP", nullptr);
    r(HLDTYP, "HLDTYP", nullptr);
    r(PDRIVEN, "PDRIVEN", nullptr);
    r(RELRUF, "RELRUF", nullptr);
    r(VALIDPHASES, "VALIDPHASES", nullptr);
    r(BLOCKVERSION, "BLOCKVERSION", nullptr);
    r(VOIDAGE, "VOIDAGE", nullptr);
    r(DIA_PART, "DIA_PART", nullptr);
    r(SPHERICITY, "SPHERICITY", nullptr);
    r(ACC, "ACC", nullptr);
    r(DP_ACC, "DP_ACC", "Acceleration pressure drop");
    r(DP_ELV, "DP_ELV", "Elevation pressure drop");
    r(DP_FR, "DP_FR", "Frictional pressure drop");
    r(DP_FRIC_C, "DP_FRIC_C", nullptr);
    r(DP_CONST, "DP_CONST", nullptr);
    r(FTP, "FTP", "Friction factor");
    r(LFVOL, "LFVOL", "Liquid volume fraction");
    r(ML_FAC, "ML_FAC", nullptr);
    r(ML_FAC1, "ML_FAC1", nullptr);
    r(MWL, "MWL", "Liquid molar weights");
    r(MWV, "MWV", "Vapor molar weights");
    r(P_OUT, "P_OUT", "Pressure");
    r(REYNO, "REYNO", "Reynolds number");
    r(RHOL, "RHOL", "Liquid mole density");
    r(RHOM, "RHOM", nullptr);
    r(RHOML, "RHOML", nullptr);
    r(RHOMV, "RHOMV", nullptr);
    r(RHOV, "RHOV", "Vapor mole density");
    r(SIGMA1, "SIGMA1", "Surface tension");
    r(VEL, "VEL", "Mixture velocity");
    r(VEL_GAS, "VEL_GAS", nullptr);
    r(VISG, "VISG", "Vapor viscosity");
    r(VISL, "VISL", "Liquid viscosity");
    r(VISMX, "VISMX", "Mixture viscosity");
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *DPMAX, 5000.0);
    a(2, *DPMIN, 0.0);
    a(3, *EPS, 1e-5);
    a(4, *GLOBALPDRIVEN, false);
    a(5, *UCF3, 100000.0);
    a(6, *UEC1, 9.80665);
  }
  // DIA_PART is specified without a value: it keeps its type's.
  template <class A>
  void assignments(A& a) {
    // The holder's diameter and the length the drop is taken over are
    // only ever above 0.
    (*DIAM).RequireAboveLower(), (*DX).RequireAboveLower();
    // The friction factor is its holder's, reported: the drop takes f Re.
    FTP.ReportOnly();
    a(7, BLOCKVERSION, "13.2");
    a(8, VOIDAGE.SPEC(), ZQ_Fixed);
    a(9, VOIDAGE.VALUE(), 1.0);
    a(10, DIA_PART.SPEC(), ZQ_Fixed);
    a(11, SPHERICITY.SPEC(), ZQ_Fixed);
    a(12, SPHERICITY.VALUE(), 1.0);
    a(13, REYNO.LOWER(), 0.0);
    a(14, VEL.LOWER(), 0.0);
    a(15, VEL_GAS.LOWER(), 0.0);
  }

  // Identifiers of the procedure statements.
  static constexpr int kPointCall = 338617008;       // SPPINT, "ZQ_Eqn8"
  static constexpr int kPackedPointCall = 338619232;  // SPPINT3, "ZQ_Eqn9"
  static constexpr int kLimitCall = 338619928;        // PLIMIT, "ZQ_Eqn10"

  // What the options make of the equations.
  enum class Phases { Vapour, Liquid, VapourLiquid, None };
  struct Layout {
    Phases phases = Phases::None;
    bool packedProcedure = false;  // block version 20 or later
    bool lockhartMartinelli = false;
    bool slack = false;
  };
  // The layout of the options as they stand.
  Layout CurrentLayout();

  // Each quantity from the holder's state in the order its equations and
  // procedures give it.
  void starts(vandor::Starter& s) { s.follow(); }
  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PIPEPRESCALC)
