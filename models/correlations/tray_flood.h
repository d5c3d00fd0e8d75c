// Tray flooding (ZQ_TRAY_FLOOD): how close a simple tray runs to flooding,
// as the capacity parameter of the vapour rising through the tray over the
// capacity parameter at flooding.  That at flooding comes from one of two
// sets of equations, chosen by FLOOD_CALC_METH: "Fair" (letter case
// ignored), the flow parameter, a logarithmic fit of the capacity against
// the flow parameter and the tray spacing (C1 to C4), corrected for the
// hole area and the surface tension; any other value, the spray-regime
// correlation of Kister and Haas, worked in its US customary units (liquid
// load in gpm per inch of weir, hole diameter in inches, densities in
// lb/ft³, surface tension in mN/m, capacity in ft/s; the unit-factor
// members convert into those units and FT_TO_M converts the capacity
// back).  It has no ports: a column stage makes it as element 1 of its
// array TRAY_FLOOD and ties its inputs and FLOOD_FAC.  What it reads per
// method, and the members each method leaves out:
// models/correlations/README.md.
#pragma once
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_TRAY_FLOOD : public ZQ_Frame<ZQ_TRAY_FLOOD, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TRAY_FLOOD(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TRAY_FLOOD\t2006.5"; }

  // Flowsheet-wide constants.
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_TRAYFLOODINGCALCMETHOD FLOOD_CALC_METH;
  // Tray geometry, traffic and properties (in from the holder), with the
  // quantities the model derives from them.
  ZQ_LENGTH HT;
  ZQ_LENGTH L_WEIR;
  ZQ_REALVARIABLE FLOW_PARAM;
  ZQ_SURF_TENS SURFL;
  ZQ_LENGTH HOLE_DIA;
  ZQ_REALVARIABLE HOLE_DIA2;
  ZQ_AREA HOLE_AREA;
  ZQ_AREA ACTIVE_AREA;
  ZQ_MOLWEIGHT MWV_IN;
  ZQ_FLOW_MOL_VAP FV_IN;
  ZQ_FLOW_MASS FMV_IN;
  ZQ_MOLWEIGHT MWL;
  ZQ_FLOW_MOL_LIQ FL;
  ZQ_FLOW_MASS FML;
  ZQ_FLOW_VOL QV_IN;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_DENS_MASS_VAP RHOMV_IN;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MASS_LIQ RHOML;
  // Capacity parameters and the correlation's intermediates.
  ZQ_VELOCITY C_SB;
  ZQ_VELOCITY C_SB_FLOOD;
  ZQ_REALVARIABLE SYS_FOAM_FAC;
  ZQ_REALVARIABLE AUX1;
  ZQ_REALVARIABLE AUX2;
  ZQ_REALVARIABLE AUX3;
  ZQ_REALVARIABLE HOLE_AREA_CORR;
  ZQ_REALVARIABLE SURFL_CORR;
  // Fair's coefficients and the unit factors (fixed).
  ZQ_REALVARIABLE C1;
  ZQ_REALVARIABLE C2;
  ZQ_REALVARIABLE C3;
  ZQ_REALVARIABLE C4;
  ZQ_REALVARIABLE M_TO_IN;
  ZQ_REALVARIABLE IN_TO_M;
  ZQ_REALVARIABLE N_TO_MN;
  ZQ_REALVARIABLE KG_PER_CUM_TO_LB_PER_CUFT;
  ZQ_REALVARIABLE FT_TO_M;
  // The result, which the holder ties to its own flooding factor.
  ZQ_REALVARIABLE FLOOD_FAC;
  // Transition-height intermediates.
  ZQ_LENGTH H_CT;
  ZQ_LENGTH H_CT_H2O;
  ZQ_FRACTION A_F;
  ZQ_REALVARIABLE Q_L;
  ZQ_REALVARIABLE N;
  ZQ_REALVARIABLE M3_PER_S_TO_GPM;

  template <class R>
  void members(R& r) {
    r(PI, "PI", nullptr);
    r(UCF1, "UCF1", nullptr);
    r(FLOOD_CALC_METH, "FLOOD_CALC_METH", "Flooding calculation method for simple trays");
    r(HT, "HT", "Tray spacing");
    r(L_WEIR, "L_WEIR", "Weir length");
    r(FLOW_PARAM, "FLOW_PARAM", "Flow parameter");
    r(SURFL, "SURFL", "Surface tension");
    r(HOLE_DIA, "HOLE_DIA", "Hole diameter");
    r(HOLE_DIA2, "HOLE_DIA2", nullptr);
    r(HOLE_AREA, "HOLE_AREA", "Hole area");
    r(ACTIVE_AREA, "ACTIVE_AREA", "Active area");
    r(MWV_IN, "MWV_IN", "Molecular weight of vapor entering stage");
    r(FV_IN, "FV_IN", "Molar flow rate of vapor entering  stage");
    r(FMV_IN, "FMV_IN", "Mass flow rate of vapor entering  stage");
    r(MWL, "MWL", "Molecular weight of liquid entering stage");
    r(FL, "FL", "Molar flow rate of liquid leaving  stage");
    r(FML, "FML", "Mass flow rate of liquid leaving  stage");
    r(QV_IN, "QV_IN", "Volumetric flow rate of vapor entering stage");
    r(RHOV_IN, "RHOV_IN", "Molar density of vapor entering the stage");
    r(RHOMV_IN, "RHOMV_IN", "Mass density of vapor entering stage");
    r(RHOL, "RHOL", "Molar density of liquid leaving the stage");
    r(RHOML, "RHOML", "Mass density of liquid leaving stage");
    r(C_SB, "C_SB", "Capacity parameter");
    r(C_SB_FLOOD, "C_SB_FLOOD", "Capacity parameter at flooding");
    r(SYS_FOAM_FAC, "SYS_FOAM_FAC", "System foaming factor");
    r(AUX1, "AUX1", nullptr);
    r(AUX2, "AUX2", nullptr);
    r(AUX3, "AUX3", nullptr);
    r(HOLE_AREA_CORR, "HOLE_AREA_CORR", "Correction for hole area");
    r(SURFL_CORR, "SURFL_CORR", "Surface tension correction");
    r(C1, "C1", nullptr);
    r(C2, "C2", nullptr);
    r(C3, "C3", nullptr);
    r(C4, "C4", nullptr);
    r(M_TO_IN, "M_TO_IN", nullptr);
    r(IN_TO_M, "IN_TO_M", nullptr);
    r(N_TO_MN, "N_TO_MN", nullptr);
    r(KG_PER_CUM_TO_LB_PER_CUFT, "KG_PER_CUM_TO_LB_PER_CUFT", nullptr);
    r(FT_TO_M, "FT_TO_M", nullptr);
    r(FLOOD_FAC, "FLOOD_FAC", "Flooding factor");
    r(H_CT, "H_CT", "Clear liquid height at transition from froth to spray");
    r(H_CT_H2O, "H_CT_H2O", "h_ct for water");
    r(A_F, "A_F", "Ratio of hole area to active area");
    r(Q_L, "Q_L", nullptr);
    r(N, "N", nullptr);
    r(M3_PER_S_TO_GPM, "M3_PER_S_TO_GPM", nullptr);
  }

  template <class A>
  void globalDefaults(A& a) {
    a(1, *PI, 3.141593);  // as the flowsheet has always had it, not full precision
    a(2, *UCF1, 3600.0);
  }
  template <class A>
  void assignments(A& a) {
    // The tray's geometry is only ever above 0.
    HT.RequireAboveLower(), L_WEIR.RequireAboveLower(), HOLE_DIA.RequireAboveLower(),
        HOLE_AREA.RequireAboveLower(), ACTIVE_AREA.RequireAboveLower();
    a(3, SYS_FOAM_FAC, 1.0);  // a start value only: the holder ties it
    int seq = 4;
    auto fixed = [&](ZQ_REALVARIABLE& x, double value) {
      a(seq++, x.SPEC(), ZQ_Fixed);
      a(seq++, x, value);
    };
    fixed(C1, -0.00667);
    fixed(C2, 0.0192);
    fixed(C3, -0.434);
    fixed(C4, 1.466);
    fixed(M_TO_IN, 39.37008);
    fixed(IN_TO_M, 0.0254);
    fixed(N_TO_MN, 1000.0);
    fixed(KG_PER_CUM_TO_LB_PER_CUFT, 0.062427962);
    fixed(FT_TO_M, 0.3048);
    fixed(M3_PER_S_TO_GPM, 15850.32324);
  }

  // Every unknown in the order the equations give it from the holder's
  // ties: the flood point from the flows and properties handed in.
  void starts(vandor::Starter& s) { s.follow(); }

  // Whether the Fair equations are in use.  Every operation asks anew, so
  // the option must not change between set-up and evaluation.
  bool FairMethod() const { return KRValue::CompareCI("Fair", FLOOD_CALC_METH.fv()) == 0; }

  VR_EQUATIONS;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_TRAY_FLOOD)
