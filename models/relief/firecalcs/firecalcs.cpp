// Fire relief load: members, defaults, equations and exports.
#include "models/relief/firecalcs/firecalcs.h"

#include "models/relief/firecalcs/firecalcs_equations.h"
#include "models/relief/relief_common.h"

template class ZQ_External<ZQ_FIRECALCS>;
template class ZQ_Virtual<ZQ_FIRECALCS>;
template class ZQ_External<ZQ_FIRESTANDARDTYPE>;
template class ZQ_Virtual<ZQ_FIRESTANDARDTYPE>;
template class ZQ_External<ZQ_DISCHARGEAREACALCTYPE>;
template class ZQ_Virtual<ZQ_DISCHARGEAREACALCTYPE>;

template <class R>
void ZQ_FIRECALCS::members(R& r) {
  r(BARM3_TO_GJ, "BARM3_TO_GJ", nullptr);
  r(C_TO_K, "C_TO_K", nullptr);
  r(DEL_PL, "DEL_PL", nullptr);
  r(DEL_PU, "DEL_PU", nullptr);
  r(DEL_VL, "DEL_VL", nullptr);
  r(DEL_VU, "DEL_VU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(G, "G", "Acceleration due to gravity (m/s2)");
  r(GJ_TO_KJ, "GJ_TO_KJ", nullptr);
  r(GLOBALLIQHEAD, "GLOBALLIQHEAD", "Liquid outlet pressure includes hydrostatic head");
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
  r(HR_TO_S, "HR_TO_S", nullptr);
  r(KW_TO_GJ_HR, "KW_TO_GJ_HR", nullptr);
  r(N_M2_TO_BAR, "N_M2_TO_BAR", nullptr);
  r(ONE, "ONE", nullptr);
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(STRAVAIL, "STRAVAIL", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(TAMB, "TAMB", "Ambient Temperature");
  r(V_HEEL, "V_HEEL", nullptr);
  r(WATERID, "WATERID", "Water component ID");
  r(ZERO, "ZERO", nullptr);
  r(MJ_TO_GJ, "MJ_TO_GJ", nullptr);
  r(DEL_VL1, "DEL_VL1", nullptr);
  r(DEL_VL2, "DEL_VL2", nullptr);
  r(ISEXPORTEDSSMODEL, "ISEXPORTEDSSMODEL", "Is this an exported steady state model?");
  r(PHASEVOLSPEC, "PHASEVOLSPEC", "Is a phase volume or phase residence time specified?");
  r(FRAC_MIN, "FRAC_MIN", "Minimum liquid/vapor fractions for ramping");
  r(INERT, "INERT", "Inert component");
  r(CONVERGED, "CONVERGED", "Convergence status flag");
  r(NURID, "NURID", "Number of User reaction IDs");
  r(NRUTOT, "NRUTOT", "Total number of User reactions");
  r(NRID, "NRID", "Total number of reaction IDs");
  r(UREACTIONS, "UREACTIONS", nullptr);
  r(NRTYPE, "NRTYPE", nullptr);
  r(NURTYPE, "NURTYPE", nullptr);
  r(DISABLEREACS, "DISABLEREACS", "Disable reactions?");
  r(FIRESTANDARD, "FIRESTANDARD", "API/NFPA fire Standard");
  r(ELEVATION, "ELEVATION", "Elevation above source of flame");
  r(ENVFACTOR, "ENVFACTOR", "Environmental factor");
  r(DRAINFACTOR, "DRAINFACTOR", "Drainage factor");
  r(FACTOR, "FACTOR", "Accumulated factor");
  r(INSULCREDIT, "INSULCREDIT", "Insulation credit");
  r(DRAINCREDIT, "DRAINCREDIT", "Drainage credit");
  r(WATERSPRAYCREDIT, "WATERSPRAYCREDIT", "Water spray credit");
  r(PORTABLETANK, "PORTABLETANK", "Portable tank");
  r(REFRIGERATEDTANK, "REFRIGERATEDTANK", "Refrigerated tank");
  r(WETTEDAREA, "WETTEDAREA", "Wetted area considered in fire load calculation");
  r(HEATLOAD, "HEATLOAD", "Fire heat load");
  r(ORIENTATION, "ORIENTATION", "Vessel type");
  r(H_TYPE, "H_TYPE", "Vessel head type");
  r(D_TANK, "D_TANK", "Reactor diameter");
  r(L_TANK, "L_TANK", "Reactor height");
  r(LEVEL, "LEVEL", "Liquid level");
  r(FIRELEVEL, "FIRELEVEL", "Fire Liquid level");
  r(AWETTED, "AWETTED", "Wetted wall surface area");
  r(AFIRE, "AFIRE", "Wetted wall surface area for fire calculations");
  r(DESIGNP, "DESIGNP", "Design Pressure for fire relief calculations");
  r(DISCHARGEAREACALC, "DISCHARGEAREACALC", nullptr);
  r(PSET, "PSET", "Set gauge Pressure");
  r(POVERALLOW, "POVERALLOW", "Allowable over Pressure");
  r(DISCHARGE_COEFFICIENT, "DISCHARGE_COEFFICIENT", "Discharge coefficient");
  r(CAPACITYFACTOR, "CAPACITYFACTOR", "Capacity correction factor");
  r(C, "C", " Coefficient - expression of specific heats ratio");
  r(T, "T", "Vessel temperature");
  r(TR, "TR", "Temperautre in degrees R for discharge area calculation");
  r(PAMB, "PAMB", "Ambient pressure");
  r(P1, "P1", "Upstream relieving Pressure");
  r(ZC, "ZC", "Compressibility factor");
  r(MW, "MW", "Mixture molecular weight");
  r(Y, "Y", "Fire Vapor fraction");
  r(WFLOW, "WFLOW", "Fire Vapor Flow in lb/hr");
  r(FV, "FV", "Vapor Mole Flow");
  r(ADISCHARGE, "ADISCHARGE", "Discharge area");
}

template <class A>
void ZQ_FIRECALCS::globalDefaults(A& a) {
  a(1, *BARM3_TO_GJ, 0.0001);
  a(2, *C_TO_K, 273.15);
  a(3, *DEL_PL, 0.0001);
  a(4, *DEL_PU, 5.0);
  a(5, *DEL_VL, -0.005);
  // The upper volume limit is negative too.
  a(6, *DEL_VU, -0.005);
  a(7, *DELTA_T, 5.0);
  a(8, *EPS, 1e-05);
  a(9, *F_MAX, 1000000.0);
  a(10, *G, 9.80665);
  a(11, *GJ_TO_KJ, 1000000.0);
  a(12, *GLOBALLIQHEAD, "No");
  a(13, *GLOBALPDRIVEN, false);
  a(14, *GLOBALRFLOW, false);
  a(15, *HR_TO_S, 3600.0);
  a(16, *KW_TO_GJ_HR, 0.0036);
  a(17, *N_M2_TO_BAR, 1e-05);
  a(18, *ONE, 1.0);
  a(19, *P_MAX, 500.0);
  a(20, *P_MIN, 1e-05);
  // The flowsheet's pi, as rounded there.
  a(21, *PI, 3.141593);
  a(22, *STRAVAIL, ZQ_StrSetValue("Liquid\"Vapor\""));
  a(23, *T_MAX, 1995.0);
  a(24, *T_MIN, -214.0);
  a(25, *TAMB, 10.0);
  a(26, (*TAMB).SPEC(), ZQ_Fixed);
  a(27, *V_HEEL, -0.001);
  a(28, *WATERID, "Water");
  a(29, *ZERO, 0.0);
}

template <class A>
void ZQ_FIRECALCS::assignments(A& a) {
  D_TANK.RequireAboveLower(), L_TANK.RequireAboveLower();  // the vessel's size
  a(30, MJ_TO_GJ, 0.001);
  // Both lower liquid limits follow the lower volume limit.
  a(31, DEL_VL1, (*DEL_VL).v());
  a(32, DEL_VL2, (*DEL_VL).v());
  a(33, ISEXPORTEDSSMODEL, "No");
  a(34, PHASEVOLSPEC, "No");
  a(35, FRAC_MIN, 0.0001);
  a(36, INERT, "");
  a(37, CONVERGED, "No");
  a(38, NURID, 0);
  a(39, NRUTOT, 0);
  a(40, NRID, NURID.v());
  a(41, UREACTIONS, ZQ_IntSetValue(1, NRUTOT.v()));
  a(42, NRTYPE, ZQ_IntSetValue(1, NRID.v()));
  a(43, NURTYPE, ZQ_IntSetValue(1, NURID.v()));
  a(44, DISABLEREACS, "No");
  a(45, ENVFACTOR, 1.0);
  a(46, DRAINFACTOR, 1.0);
  a(47, FACTOR, 1.0);
  a(48, INSULCREDIT, "No");
  a(49, DRAINCREDIT, "No");
  a(50, WATERSPRAYCREDIT, "No");
  a(51, PORTABLETANK, "No");
  a(52, REFRIGERATEDTANK, "No");
  a(53, ORIENTATION, "Vertical");
  a(54, H_TYPE, "Elliptical");
  a(55, DESIGNP, 1.0);
  a(56, DISCHARGE_COEFFICIENT, 0.975);
  a(57, DISCHARGE_COEFFICIENT.SPEC(), ZQ_Fixed);
  a(58, PAMB, 1.01325);
  a(59, PAMB.SPEC(), ZQ_Fixed);
  a(60, ZC, 1);
  vandor::relief::EvenShares(a, 61, *this, Y);
}

ZQ_FIRECALCS::Layout ZQ_FIRECALCS::CurrentLayout(bool final) const {
  using vandor::relief::Reads;
  Layout s;
  s.horizontal = Reads(ORIENTATION, "Horizontal", final);
  s.standard = Reads(FIRESTANDARD, "API-521", final)    ? Standard::Api521
               : Reads(FIRESTANDARD, "API-2000", final) ? Standard::Api2000
                                                         : Standard::Nfpa30;
  s.elliptical = Reads(H_TYPE, "Elliptical", final);
  s.insulation = Reads(INSULCREDIT, "Yes", final);
  s.drainage = Reads(DRAINCREDIT, "Yes", final);
  s.spray = Reads(WATERSPRAYCREDIT, "Yes", final);
  s.portable = Reads(PORTABLETANK, "Yes", final);
  return s;
}

VR_DEFINE_EQUATIONS(ZQ_FIRECALCS)
VR_MODEL_EXPORTS(FIRECALCS)
