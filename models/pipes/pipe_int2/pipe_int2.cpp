// The distributed pipe sub-model: registration, index sets, assignments,
// starts and exports.
#include "models/pipes/pipe_int2/pipe_int2.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "models/pipes/choke.h"
#include "platform/zek/zek_messages.h"

template class ZQ_External<ZQ_PIPE_INT2>;
template class ZQ_Virtual<ZQ_PIPE_INT2>;

// Global links, external references, then the own members; each presence
// set is registered before its array though declared after it.
template <class R>
void ZQ_PIPE_INT2::members(R& r) {
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(LARGE, "LARGE", nullptr);
  r(ONE, "ONE", nullptr);
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(PI, "PI", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF15, "UCF15", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UCF5, "UCF5", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(UEC1, "UEC1", nullptr);
  r(ZERO, "ZERO", nullptr);
  r(ANGLE, "ANGLE", nullptr);
  r(CERO_VEL, "CERO_VEL", nullptr);
  r(DIAM, "DIAM", nullptr);
  r(EFF, "EFF", nullptr);
  r(EQHEATCAP, "EQHEATCAP", nullptr);
  r(EQUIPCP, "EQUIPCP", nullptr);
  r(EQUIPMASS, "EQUIPMASS", nullptr);
  r(FITCALC, "FITCALC", nullptr);
  r(FLOWREVBASIS, "FLOWREVBASIS", nullptr);
  r(FRICTYP, "FRICTYP", nullptr);
  r(HFLUX, "HFLUX", nullptr);
  r(HLDTYP, "HLDTYP", nullptr);
  r(HTOPT, "HTOPT", nullptr);
  r(HTSPEC, "HTSPEC", nullptr);
  r(INITIALIZE, "INITIALIZE", nullptr);
  r(L, "L", nullptr);
  r(L_EQV, "L_EQV", nullptr);
  r(MOMCALC, "MOMCALC", nullptr);
  r(MOMTYPE, "MOMTYPE", nullptr);
  r(NPTS, "NPTS", nullptr);
  r(PDRIVEN, "PDRIVEN", nullptr);
  r(QAD, "QAD", nullptr);
  r(RUFF, "RUFF", nullptr);
  r(TAMB_IN, "TAMB_IN", nullptr);
  r(TAMB_OUT, "TAMB_OUT", nullptr);
  r(U, "U", nullptr);
  r(UENV, "UENV", nullptr);
  r(UWALL, "UWALL", nullptr);
  r(VALIDPHASES, "VALIDPHASES", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(POLYMERPROP, "POLYMERPROP", nullptr);
  r(PROPUSER_LIQVISC, "PROPUSER_LIQVISC", "User expression for liquid viscosity");
  r(PROPUSER_VAPVISC, "PROPUSER_VAPVISC", "User expression for vapor viscosity");
  r(UOM, "UOM", nullptr);
  r(NPOINTS, "NPOINTS", nullptr);
  r(NRANGE, "NRANGE", nullptr);
  r(AREA_, "AREA_", "Cross sectional area of element");
  r(BETA_, "BETA_", "Moles liquid 1/ total moles liquid");
  r(DIAM_, "DIAM_", "Pipe internal diameter");
  r(DIAM_OUT, "DIAM_OUT", "Pipe outlet internal diameter");
  r(DPIN, "DPIN", nullptr);
  r(DP_CONST_, "DP_CONST_", nullptr);
  r(DP_CONST_TORN_, "DP_CONST_TORN_", nullptr);
  r(DPACC, "DPACC", "Acceleration pressure drop");
  r(DPELV, "DPELV", "Elevation pressure drop");
  r(DPFRC, "DPFRC", "Frictional pressure drop");
  r(DPTOT, "DPTOT", "Total pressure drop");
  r(DP_ACC_, "DP_ACC_", "Incremental acceleration pressure drop");
  r(DP_ELV_, "DP_ELV_", "Incremental elevation pressure drop");
  r(DP_FR_, "DP_FR_", "Incremental friction pressure drop");
  r(DV_, "DV_", nullptr);
  r(DX, "DX", nullptr);
  r(DXL, "DXL", nullptr);
  r(E_, "E_", "Internal energy holdup");
  r(ERO_VEL_, "ERO_VEL_", "Erosion velocity");
  r(F_, "F_", "Mixture molar flow rate");
  r(F_MAX, "F_MAX", nullptr);
  r(FL_, "FL_", "Liquid molar flow rate");
  r(FM_, "FM_", "Mixture mass flow rate");
  r(FV_, "FV_", "Vapor molar flow rate");
  r(H_, "H_", "Mixture molar enthalpy");
  r(HL_, "HL_", "Liquid molar enthalpy");
  r(HL1_, "HL1_", "Liquid 1 molar enthalpy");
  r(HL2_, "HL2_", "Liquid 2 molar enthalpy");
  r(HV_, "HV_", "Vapor molar enthalpy");
  r(L_PROF, "L_PROF", nullptr);
  r(LAMBDA, "LAMBDA", "Liquid volumetric flow fraction");
  r(LF_, "LF_", "Liquid phase molar fraction");
  r(LF1_, "LF1_", "Liquid 1 phase molar fraction");
  r(LF2_, "LF2_", "Liquid 2 phase molar fraction");
  r(LFVOL_, "LFVOL_", "Liquid volume fraction");
  r(M_, "M_", "Total molar holdup");
  r(ML_, "ML_", "Liquid molar holdup");
  r(ML1_, "ML1_", "Liquid 1 molar holdup");
  r(ML2_, "ML2_", "Liquid 2 molar holdup");
  r(MV_, "MV_", "Vapor molar holdup");
  r(MC_, "MC_", "Component molar holdup");
  r(ML_FAC1_, "ML_FAC1_", "Liquid volume fraction");
  r(MOM_, "MOM_", "Mixture momentum");
  r(MW_, "MW_", "Mixture molar weight");
  r(MWL_, "MWL_", "Liquid molar weight");
  r(MWL1_, "MWL1_", "Liquid 1 molar weight");
  r(MWL2_, "MWL2_", "Liquid 2 molar weight");
  r(MWV_, "MWV_", "Vapor molar weight");
  r(P_, "P_", "Pressure");
  r(P_DROP_, "P_DROP_", "Pressure drop");
  r(Q_, "Q_", "Actual duty");
  r(QENV_, "QENV_", "Rate of heat transfer from vessel wall to environment");
  r(QR_, "QR_", "Required duty");
  r(RELRUF_, "RELRUF_", "Relative roughness");
  r(REYNO_, "REYNO_", "Reynolds number");
  r(RHO_, "RHO_", "Mixture molar density");
  r(RHOL_, "RHOL_", "Liquid molar density");
  r(RHOL1_, "RHOL1_", "Liquid 1 molar density");
  r(RHOL2_, "RHOL2_", "Liquid 2 molar density");
  r(RHOM_, "RHOM_", "Mixture mass density");
  r(RHOML_, "RHOML_", "Liquid mass density");
  r(RHOML1_, "RHOML1_", "Liquid 1 mass density");
  r(RHOML2_, "RHOML2_", "Liquid 2 mass density");
  r(RHOMV_, "RHOMV_", "Vapor mass density");
  r(RHOV_, "RHOV_", "Vapor molar density");
  r(SIGMA1_, "SIGMA1_", nullptr);
  r(SLIP_, "SLIP_", "Slip ratio");
  r(SONIC_VEL_IN, "SONIC_VEL_IN", "Sonic velocity at inlet conditions");
  r(SONIC_VEL_OUT, "SONIC_VEL_OUT", "Sonic velocity at outlet conditions");
  r(T_, "T_", "Temperature");
  r(TWALL_, "TWALL_", "Wall temperature");
  r(V_, "V_", "Total volume");
  r(VL_, "VL_", "Liquid volume");
  r(VL1_, "VL1_", "Liquid 1 volume");
  r(VL2_, "VL2_", "Liquid 2 volume");
  r(VV_, "VV_", "Vapor volume");
  r(VAPVISC, "VAPVISC", "Fixed vapor viscosity");
  r(VEL_, "VEL_", "Mixture velocity");
  r(VELFRACIN, "VELFRACIN", nullptr);
  r(VELFRACOUT, "VELFRACOUT", nullptr);
  r(VELL_, "VELL_", "Liquid velocity");
  r(VELV_, "VELV_", "Vapor velocity");
  r(VF_, "VF_", "Vapor phase molar fraction");
  r(VISCA, "VISCA", "Viscosity fitting constant");
  r(VISCB, "VISCB", "Viscosity fitting constant");
  r(VISL_, "VISL_", "Liquid viscosity");
  r(VISMX_, "VISMX_", nullptr);
  r(VISG_, "VISG_", "Vapor viscosity");
  r(X_, "X_", "Liquid mole fraction");
  r(X1_, "X1_", "Liquid 1 mole fraction");
  r(X2_, "X2_", "Liquid 2 mole fraction");
  r(XDOT_, "XDOT_", "Vapor mass flow fraction");
  r(Y_, "Y_", "Vapor mole fraction");
  r(Z_, "Z_", "Mixture mole fraction");
  r(IN_F_F, "IN_F_F", nullptr);
  r(IN_F_P, "IN_F_P", nullptr);
  r(IN_F_T, "IN_F_T", nullptr);
  r(IN_F_Z, "IN_F_Z", nullptr);
  r(IN_F_H, "IN_F_H", nullptr);
  r(IN_F_AV, "IN_F_AV", nullptr);
  r(IN_F_SLIP, "IN_F_SLIP", nullptr);
  r(IN_F_TREV, "IN_F_TREV", nullptr);
  r(IN_F_HREV, "IN_F_HREV", nullptr);
  r(IN_F_ZREV, "IN_F_ZREV", nullptr);
  r(IN_F_AVREV, "IN_F_AVREV", nullptr);
  r(OUT_P_F, "OUT_P_F", nullptr);
  r(OUT_P_P, "OUT_P_P", nullptr);
  r(OUT_P_T, "OUT_P_T", nullptr);
  r(OUT_P_Z, "OUT_P_Z", nullptr);
  r(OUT_P_H, "OUT_P_H", nullptr);
  r(OUT_P_AV, "OUT_P_AV", nullptr);
  r(OUT_P_V, "OUT_P_V", nullptr);
  r(OUT_P_SLIP, "OUT_P_SLIP", nullptr);
  r(OUT_P_TREV, "OUT_P_TREV", nullptr);
  r(OUT_P_HREV, "OUT_P_HREV", nullptr);
  r(OUT_P_ZREV, "OUT_P_ZREV", nullptr);
  r(OUT_P_AVREV, "OUT_P_AVREV", nullptr);
  r(ZQ_PVAP__SET1, "ZQ_PVAP__SET1", nullptr);
  r(PVAP_, "PVAP_", nullptr);
  r(ZQ_PLIQ__SET1, "ZQ_PLIQ__SET1", nullptr);
  r(PLIQ_, "PLIQ_", nullptr);
  r(ZQ_PLIQW__SET1, "ZQ_PLIQW__SET1", nullptr);
  r(PLIQW_, "PLIQW_", nullptr);
  r(ZQ_PFLASH2__SET1, "ZQ_PFLASH2__SET1", nullptr);
  r(PFLASH2_, "PFLASH2_", nullptr);
  r(ZQ_PFLASH2W__SET1, "ZQ_PFLASH2W__SET1", nullptr);
  r(PFLASH2W_, "PFLASH2W_", nullptr);
  r(ZQ_PFLASH3__SET1, "ZQ_PFLASH3__SET1", nullptr);
  r(PFLASH3_, "PFLASH3_", nullptr);
  r(POLYMER, "POLYMER", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(PS, "PS", "Polymer parachor");
  r(ZMOMC_, "ZMOMC_", nullptr);
  r(SFLOWC_, "SFLOWC_", nullptr);
  r(SMOMC_, "SMOMC_", nullptr);
  r(MWC, "MWC", nullptr);
  r(MZMOM_, "MZMOM_", nullptr);
  r(MSMOM_, "MSMOM_", nullptr);
  r(MSEG_, "MSEG_", nullptr);
  r(SIGMA_NP_, "SIGMA_NP_", nullptr);
  r(SIGMA_P_, "SIGMA_P_", nullptr);
  r(RHOPOL_, "RHOPOL_", nullptr);
  r(X_NP_, "X_NP_", nullptr);
  r(X_P_, "X_P_", nullptr);
  r(WP, "WP", nullptr);
  r(IN_F_ZMOMC, "IN_F_ZMOMC", nullptr);
  r(IN_F_SMOMC, "IN_F_SMOMC", nullptr);
  r(IN_F_SFLOWC, "IN_F_SFLOWC", nullptr);
  r(OUT_P_ZMOMC, "OUT_P_ZMOMC", nullptr);
  r(OUT_P_SMOMC, "OUT_P_SMOMC", nullptr);
  r(OUT_P_SFLOWC, "OUT_P_SFLOWC", nullptr);
}
template void ZQ_PIPE_INT2::members<vandor::Registrar>(vandor::Registrar&);

// Every array's index sets, in registration order; the component list's set
// is fetched afresh for each array.
void ZQ_PIPE_INT2::dims() {
  auto comps = [this]() -> ZQ_STRINGSET& { return *ComponentList; };
  (*AREA_).SetDim(*NRANGE);
  (*BETA_).SetDim(*NRANGE);
  (*DIAM_).SetDim(*NRANGE);
  (*DP_CONST_).SetDim(*NRANGE);
  (*DP_CONST_TORN_).SetDim(*NRANGE);
  (*DP_ACC_).SetDim(*NRANGE);
  (*DP_ELV_).SetDim(*NRANGE);
  (*DP_FR_).SetDim(*NRANGE);
  (*DV_).SetDim(*NPOINTS);
  (*E_).SetDim(*NPOINTS);
  (*ERO_VEL_).SetDim(*NPOINTS);
  (*F_).SetDim(*NRANGE);
  (*FL_).SetDim(*NRANGE);
  (*FM_).SetDim(*NRANGE);
  (*FV_).SetDim(*NRANGE);
  (*H_).SetDim(*NRANGE);
  (*HL_).SetDim(*NRANGE);
  (*HL1_).SetDim(*NRANGE);
  (*HL2_).SetDim(*NRANGE);
  (*HV_).SetDim(*NRANGE);
  (*L_PROF).SetDim(*NRANGE);
  (*LAMBDA).SetDim(*NRANGE);
  (*LF_).SetDim(*NRANGE);
  (*LF1_).SetDim(*NRANGE);
  (*LF2_).SetDim(*NRANGE);
  (*LFVOL_).SetDim(*NRANGE);
  (*M_).SetDim(*NPOINTS);
  (*ML_).SetDim(*NPOINTS);
  (*ML1_).SetDim(*NPOINTS);
  (*ML2_).SetDim(*NPOINTS);
  (*MV_).SetDim(*NPOINTS);
  (*MC_).SetDim(*NPOINTS, comps());
  (*ML_FAC1_).SetDim(*NRANGE);
  (*MOM_).SetDim(*NPOINTS);
  (*MW_).SetDim(*NRANGE);
  (*MWL_).SetDim(*NRANGE);
  (*MWL1_).SetDim(*NRANGE);
  (*MWL2_).SetDim(*NRANGE);
  (*MWV_).SetDim(*NRANGE);
  (*P_).SetDim(*NRANGE);
  (*P_DROP_).SetDim(*NRANGE);
  (*Q_).SetDim(*NRANGE);
  (*QENV_).SetDim(*NRANGE);
  (*QR_).SetDim(*NRANGE);
  (*RELRUF_).SetDim(*NRANGE);
  (*REYNO_).SetDim(*NRANGE);
  (*RHO_).SetDim(*NRANGE);
  (*RHOL_).SetDim(*NRANGE);
  (*RHOL1_).SetDim(*NRANGE);
  (*RHOL2_).SetDim(*NRANGE);
  (*RHOM_).SetDim(*NRANGE);
  (*RHOML_).SetDim(*NRANGE);
  (*RHOML1_).SetDim(*NRANGE);
  (*RHOML2_).SetDim(*NRANGE);
  (*RHOMV_).SetDim(*NRANGE);
  (*RHOV_).SetDim(*NRANGE);
  (*SIGMA1_).SetDim(*NRANGE);
  (*SLIP_).SetDim(*NRANGE);
  (*T_).SetDim(*NRANGE);
  (*TWALL_).SetDim(*NRANGE);
  (*V_).SetDim(*NPOINTS);
  (*VL_).SetDim(*NPOINTS);
  (*VL1_).SetDim(*NPOINTS);
  (*VL2_).SetDim(*NPOINTS);
  (*VV_).SetDim(*NPOINTS);
  (*VEL_).SetDim(*NRANGE);
  (*VELL_).SetDim(*NRANGE);
  (*VELV_).SetDim(*NRANGE);
  (*VF_).SetDim(*NRANGE);
  (*VISL_).SetDim(*NRANGE);
  (*VISMX_).SetDim(*NRANGE);
  (*VISG_).SetDim(*NRANGE);
  (*X_).SetDim(*NRANGE, comps());
  (*X1_).SetDim(*NRANGE, comps());
  (*X2_).SetDim(*NRANGE, comps());
  (*XDOT_).SetDim(*NRANGE);
  (*Y_).SetDim(*NRANGE, comps());
  (*Z_).SetDim(*NRANGE, comps());
  (*IN_F_Z).SetDim(comps());
  (*IN_F_ZREV).SetDim(comps());
  (*OUT_P_Z).SetDim(comps());
  (*OUT_P_ZREV).SetDim(comps());
  (*PVAP_).SetDim(ZQ_PVAP__SET1);
  (*PLIQ_).SetDim(ZQ_PLIQ__SET1);
  (*PLIQW_).SetDim(ZQ_PLIQW__SET1);
  (*PFLASH2_).SetDim(ZQ_PFLASH2__SET1);
  (*PFLASH2W_).SetDim(ZQ_PFLASH2W__SET1);
  (*PFLASH3_).SetDim(ZQ_PFLASH3__SET1);
  (*PS).SetDim(*SEGMENTS);
  (*ZMOMC_).SetDim(*NRANGE);
  (*SFLOWC_).SetDim(*NRANGE, *SEGMENTS);
  (*SMOMC_).SetDim(*NRANGE);
  (*MWC).SetDim(comps());
  (*MZMOM_).SetDim(*NRANGE);
  (*MSMOM_).SetDim(*NRANGE);
  (*MSEG_).SetDim(*NRANGE, *SEGMENTS);
  (*SIGMA_NP_).SetDim(*NRANGE);
  (*SIGMA_P_).SetDim(*NRANGE);
  (*RHOPOL_).SetDim(*NRANGE);
  (*X_NP_).SetDim(*NRANGE, comps());
  (*X_P_).SetDim(comps());
  (*WP).SetDim(*NRANGE);
  (*IN_F_SFLOWC).SetDim(*SEGMENTS);
  (*OUT_P_SFLOWC).SetDim(*SEGMENTS);
}

ZQ_PIPE_INT2::Phases ZQ_PIPE_INT2::SelectedPhases() {
  using vandor::dsl::is;
  const ZQ_VALIDFWPHASETYPE& p = *VALIDPHASES;
  if (is(p, "Vapor-Only")) return Phases::Vapour;
  if (is(p, "Liquid-Only")) return Phases::Liquid;
  if (is(p, "Liquid-FreeWater")) return Phases::LiquidFreeWater;
  if (is(p, "Vapor-Liquid")) return Phases::VapourLiquid;
  if (is(p, "Vapor-Liquid-FreeWater")) return Phases::VapourLiquidFreeWater;
  if (is(p, "Vapor-Liquid-Liquid")) return Phases::VapourLiquidLiquid;
  return Phases::Other;
}

ZQ_PIPE_INT2::Stage ZQ_PIPE_INT2::SelectedStage() {
  using vandor::dsl::is;
  const ZQ_STRINGPARAMETER& s = *INITIALIZE;
  if (is(s, "No")) return Stage::No;
  if (is(s, "Stage1")) return Stage::Stage1;
  if (is(s, "Stage2")) return Stage::Stage2;
  if (is(s, "Stage3")) return Stage::Stage3;
  return Stage::Other;
}

// PDRIVEN is read only once the flowsheet runs with reverse flow.
bool ZQ_PIPE_INT2::ReverseFlowMode() { return (*GLOBALRFLOW).v() && (*PDRIVEN).v(); }

bool ZQ_PIPE_INT2::Homogeneous() {
  if (vandor::dsl::is(*MOMCALC, "Homogeneous")) return true;
  const Phases p = SelectedPhases();
  return p == Phases::Vapour || p == Phases::Liquid || p == Phases::LiquidFreeWater;
}

ZQ_PIPE_INT2::Layout ZQ_PIPE_INT2::CurrentLayout() {
  using vandor::dsl::is;
  Layout l;
  l.reverse = ReverseFlowMode();
  l.homogeneous = Homogeneous();
  l.phases = SelectedPhases();
  l.stage = SelectedStage();
  l.dynamicMomentum = is(*MOMTYPE, "Dynamic");
  l.fittings = !is(*FITCALC, "No");
  l.heatCapacity = is(*EQHEATCAP, "Yes");
  l.noHeatCapacity = is(*EQHEATCAP, "No");
  const ZQ_PIPHTOPTION& h = *HTOPT;
  l.heat = is(h, "Adiabatic")                    ? Heat::Adiabatic
           : is(h, "Constant temperature")       ? Heat::ConstantTemperature
           : is(h, "Linear temperature profile") ? Heat::Linear
           : is(h, "Thermal")                    ? Heat::Thermal
                                                 : Heat::Other;
  l.ambient = is(*HTSPEC, "Yes");
  l.flux = is(*HFLUX, "Yes");
  l.pressureDriven = (*PDRIVEN).v();
  l.userLiquidViscosity = is(PROPUSER_LIQVISC, "Yes");
  l.userVapourViscosity = is(PROPUSER_VAPVISC, "Yes");
  l.polymer = is(POLYMERPROP, "Yes");
  l.polymers = vandor::dsl::valueOf(POLYMER).SetSize();
  l.localFlow = is(*FLOWREVBASIS, "Local-Flow");
  l.npts = (*NPTS).v();
  l.states = l.stage == Stage::No || l.stage == Stage::Stage3;
  l.singlePhase = l.phases == Phases::Vapour || l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater;
  l.asOne = l.reverse && (((l.phases == Phases::Liquid || l.phases == Phases::VapourLiquid) &&
                           (l.localFlow || is(*FLOWREVBASIS, "InletOutlet-Flow"))) ||
                          (l.phases == Phases::VapourLiquidLiquid && l.localFlow));
  l.turning = l.reverse && is(*FLOWREVBASIS, "InletOutlet-Flow") && l.ambient && l.heat == Heat::Thermal && !l.asOne;
  return l;
}

template <class A>
void ZQ_PIPE_INT2::globalDefaults(A& a) {
  a(1, *DELTA_T, 5.0);
  a(2, *EPS, 1e-5);
  a(3, *GLOBALPDRIVEN, false);
  a(4, *GLOBALRFLOW, false);
  a(5, *GLOBALTIMESCALER, 3600.0);
  a(6, *LARGE, 1e30);
  a(7, *ONE, 1.0);
  a(8, *P_MAX, 500.0);
  a(9, *PI, 3.141593);
  a(10, *T_MAX, 1995.0);
  a(11, *T_MIN, -214.0);
  a(12, *UCF1, 3600.0);
  a(13, *UCF12, 273.15);
  a(14, *UCF13, 1e-4);
  a(15, *UCF15, 1000.0);
  a(16, *UCF18, 1e6);
  a(17, *UCF3, 100000.0);
  a(18, *UCF5, 1e-9);
  a(19, *UCF6, 0.0036);
  a(20, *UEC1, 9.80665);
  a(21, *ZERO, 0.0);
}

// The points 0 .. NPTS for the one array VALIDPHASES asks for, 0 .. -NPTS
// (empty) for the others.  Without elements (NPTS 0, as before the holder's
// value has arrived) all six stay empty: 0 .. 0 would give every array a
// sub-model.
template <class A>
void ZQ_PIPE_INT2::internalSets(A& a) {
  const int n = (*NPTS).v();
  const Phases p = SelectedPhases();
  auto points = [&](int seq, ZQ_INTEGERSET& set, Phases kind) {
    a.set(seq, set, ZQ_IntSetValue(0, p == kind && n > 0 ? n : -1));
  };
  points(22, ZQ_PVAP__SET1, Phases::Vapour);
  points(23, ZQ_PLIQ__SET1, Phases::Liquid);
  points(24, ZQ_PLIQW__SET1, Phases::LiquidFreeWater);
  points(25, ZQ_PFLASH2__SET1, Phases::VapourLiquid);
  points(26, ZQ_PFLASH2W__SET1, Phases::VapourLiquidFreeWater);
  points(27, ZQ_PFLASH3__SET1, Phases::VapourLiquidLiquid);
}

namespace {

// The polymer switch and segment set of every sub-model of one array.
template <class A, class Array>
void PolymerSubModels(A& a, Array& array, ZQ_INTEGERSET& points, int seq, ZQ_STRINGSET& segments) {
  for (int i : vandor::dsl::each(points)) {
    a(seq, array(i).POLYMER_FLAG, "yes");
    a(seq + 1, array(i).POLYMER_SET, segments.v());
  }
}

}  // namespace

template <class A>
void ZQ_PIPE_INT2::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  a(28, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(29, POLYMERPROP, "No");
  a(30, PROPUSER_LIQVISC, "No");
  a(31, PROPUSER_VAPVISC, "No");
  a(32, UOM, 1);
  const int n = (*NPTS).v();
  a(33, NPOINTS, ZQ_IntSetValue(1, n - 1));
  a(34, NRANGE, ZQ_IntSetValue(0, n));
  // The pipe's size, whole and element by element, is only ever above 0.
  (*DIAM).RequireAboveLower(), (*L).RequireAboveLower(), (*L_EQV).RequireAboveLower();
  DIAM_OUT.RequireAboveLower(), DX.RequireAboveLower(), DXL.RequireAboveLower();
  for (int i : each(NRANGE)) DIAM_(i).RequireAboveLower(), AREA_(i).RequireAboveLower();
  for (int i : each(NPOINTS)) DV_(i).RequireAboveLower();

  // The inlet drop, given, is a loss on the way in: at least 0 where the
  // flow runs forward only.  With reverse flow the drop turns over with
  // the flow, and a user may give it either way; solved (flow driven) it
  // is what the ends' pressures leave, of either sign.
  DPIN.RequireGivenNotNegative(!ReverseFlowMode());
  a(35, DPIN.SPEC(), ZQ_Fixed);
  a(36, DPIN, 0.0);
  for (int i : each(NPOINTS)) a(37, E_(i).SPEC(), ZQ_RateInitial);
  for (int i : each(NPOINTS)) a(38, E_(i), 0.0);
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(39, MC_(i, c).SPEC(), ZQ_RateInitial);
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(40, MC_(i, c), 0.0);
  for (int i : each(NPOINTS)) a(41, MOM_(i).SPEC(), ZQ_RateInitial);
  for (int i : each(NRANGE)) a(42, P_(i).RECORD(), true);
  for (int i : each(NRANGE)) a(43, Q_(i), 0.0);
  for (int i : each(NRANGE)) a(44, QENV_(i), 0.0);
  for (int i : each(NRANGE)) a(45, QR_(i), 0.0);
  for (int i : each(NRANGE)) a(46, SLIP_(i).LOWER(), 0.0);
  for (int i : each(NRANGE)) a(47, SLIP_(i).UPPER(), 1e6);
  for (int i : each(NRANGE)) a(48, T_(i).RECORD(), true);
  for (int i : each(NRANGE)) a(49, TWALL_(i).SPEC(), ZQ_Initial);
  a(50, VAPVISC.SPEC(), ZQ_Fixed);
  for (int i : each(NRANGE)) a(51, VEL_(i).RECORD(), true);
  a(52, VISCA.SPEC(), ZQ_Fixed);
  a(53, VISCB.SPEC(), ZQ_Fixed);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  auto pointFractions = [&](int seq, ZQ_ARRAY_IS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>& x) {
    for (int i : each(NRANGE))
      for (const char* c : each(ComponentList)) a(seq, x(i, c), even());
  };
  pointFractions(54, X_);
  pointFractions(55, X1_);
  pointFractions(56, X2_);
  pointFractions(57, Y_);
  pointFractions(58, Z_);
  for (const char* c : each(ComponentList)) a(59, IN_F_Z(c), even());
  a(60, IN_F_AV, 1.0);
  a(61, IN_F_SLIP, 1.0);
  for (const char* c : each(ComponentList)) a(62, IN_F_ZREV(c), even());
  a(63, IN_F_AVREV, 1.0);
  for (const char* c : each(ComponentList)) a(64, OUT_P_Z(c), even());
  a(65, OUT_P_AV, 1.0);
  a(66, OUT_P_SLIP, 1.0);
  for (const char* c : each(ComponentList)) a(67, OUT_P_ZREV(c), even());
  a(68, OUT_P_AVREV, 1.0);

  // Flows run forward only, unless the flowsheet runs with reverse flow.
  if (!ReverseFlowMode()) {
    for (int i : each(NRANGE)) {
      a(69, F_(i).LOWER(), 0.0);
      a(70, FL_(i).LOWER(), 0.0);
      a(71, FM_(i).LOWER(), 0.0);
      a(72, FV_(i).LOWER(), 0.0);
      a(73, VEL_(i).LOWER(), 0.0);
      a(74, VELL_(i).LOWER(), 0.0);
      a(75, VELV_(i).LOWER(), 0.0);
    }
    a(76, IN_F_F.LOWER(), 0.0);
    a(77, OUT_P_F.LOWER(), 0.0);
  }

  // The holdups are states in normal running and stage 3, computed in
  // stages 1 and 2.
  const Layout l = CurrentLayout();
  const bool states = l.states;
  const bool hom = l.homogeneous;
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList))
      if (states)
        a(hom ? 78 : 79, MC_(i, c).SPEC(), ZQ_RateInitial);
      else
        a(80, MC_(i, c).SPEC(), ZQ_Free);
  for (int i : each(NPOINTS))
    if (states)
      a(hom ? 81 : 82, E_(i).SPEC(), ZQ_RateInitial);
    else
      a(83, E_(i).SPEC(), ZQ_Free);

  const bool thermal = l.heat == Heat::Thermal;
  const bool ambient = l.ambient;
  const bool flux = l.flux;
  if (l.heatCapacity && thermal && ambient)
    for (int i : each(NRANGE)) a(84, TWALL_(i).VALUE(), T_(i).v());
  if (l.heat != Heat::Adiabatic)
    for (int i : each(NRANGE)) {
      if (thermal && ambient && flux)
        a(85, QR_(i).SPEC(), ZQ_Free);
      else if (thermal && ambient)
        a(86, QR_(i).SPEC(), ZQ_Free);
      else if (thermal && flux)
        a(87, QR_(i).SPEC(), ZQ_Free);
      else
        a(88, QR_(i).SPEC(), ZQ_Fixed);
    }
  const bool dynamic = l.dynamicMomentum;
  for (int i : each(NPOINTS))
    if (!states)
      a(93, MOM_(i).SPEC(), ZQ_Free);
    else if (dynamic)
      a(hom ? 89 : 90, MOM_(i).SPEC(), ZQ_RateInitial);
    else
      a(hom ? 91 : 92, MOM_(i).SPEC(), ZQ_Free);

  if (l.pressureDriven) {
    a(94, DPIN.SPEC(), ZQ_Fixed);
  } else {
    a(95, DPIN.SPEC(), ZQ_Free);
    a(96, OUT_P_P.SPEC(), ZQ_Fixed);
  }

  // An absent phase's mass density kept within reach of the present one.
  const Phases phases = l.phases;
  for (int i : each(NRANGE)) {
    if (phases == Phases::Vapour)
      a(97, RHOML_(i).UPPER(), 1000.0);
    else if (phases == Phases::Liquid)
      a(98, RHOMV_(i).UPPER(), 500000.0);
    else if (phases == Phases::LiquidFreeWater)
      a(99, RHOMV_(i).UPPER(), 500000.0);
  }

  const ZQ_ComponentListOptionArray& options = (*ComponentList).OPTIONS;
  a(100, POLYMER, options("POLYMER").v());
  a(101, SEGMENTS, options("SEGMENTS").v());
  for (const char* s : each(SEGMENTS)) a(102, PS(s), 181.8);
  if (!l.polymer) return;

  for (int i : each(NRANGE))
    a(states ? 103 : 106, MZMOM_(i).SPEC(), states ? ZQ_RateInitial : ZQ_Free);
  for (int i : each(NRANGE))
    a(states ? 104 : 107, MSMOM_(i).SPEC(), states ? ZQ_RateInitial : ZQ_Free);
  for (int i : each(NRANGE))
    for (const char* s : each(SEGMENTS))
      a(states ? 105 : 108, MSEG_(i, s).SPEC(), states ? ZQ_RateInitial : ZQ_Free);
  switch (phases) {
    case Phases::Liquid:
      PolymerSubModels(a, PLIQ_, ZQ_PLIQ__SET1, 109, SEGMENTS);
      break;
    case Phases::LiquidFreeWater:
      PolymerSubModels(a, PLIQW_, ZQ_PLIQW__SET1, 111, SEGMENTS);
      break;
    case Phases::VapourLiquid:
      PolymerSubModels(a, PFLASH2_, ZQ_PFLASH2__SET1, 113, SEGMENTS);
      break;
    case Phases::VapourLiquidFreeWater:
      PolymerSubModels(a, PFLASH2W_, ZQ_PFLASH2W__SET1, 115, SEGMENTS);
      break;
    case Phases::VapourLiquidLiquid:
      PolymerSubModels(a, PFLASH3_, ZQ_PFLASH3__SET1, 117, SEGMENTS);
      break;
    default:
      break;
  }
}
template void ZQ_PIPE_INT2::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_INT2::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_INT2::assignments<vandor::Assigner>(vandor::Assigner&);

int ZQ_PIPE_INT2::checkedSetUp() {
  const int n = (*NPTS).v();
  if (n < 2) {
    const std::string name = PathName();
    KrPrint(-1, "%s: NPTS is %d; the pipe needs at least 2 elements\n", name.c_str(), &n);
    return -1;
  }
  return ZQ_Frame::SetUpEquations();
}

// Driven by its end pressures alone, the pipe's flow is the one whose
// pressure march from the end the flow enters at ends at the other end's
// pressure: the walk shoots the flow on the leaving end's statement, each
// trial marching the pipe at that flow (boundary/starts.h).  Where the flow
// may reverse the upwind forms take their side from each point's flow, so
// the search starts on the side the end pressures give, and the march runs
// from the inlet forwards or from the outlet backwards.  Within a trial:
//  - every point carries the trial's molar flow: at steady state, without
//    reactions, the component balances leave it the same at each point
//    (the conditions of the upwind pairs then read one side throughout);
//  - the entering end's pressure is shot on its statement too: where the
//    flow enters, its velocity fraction is negative and the choke term
//    nil, and the statement read the other way round would give the
//    fraction (any value below 0.99 holds it), the sonic velocity then
//    from that;
//  - each point's duty needs its temperature, which its flash gives from
//    the enthalpy its balance gives from the duty: with a flash at each
//    point the point's enthalpy is shot on its balance, point by point as
//    the march reaches it (below); a single phase's sub-model takes the
//    temperature, and there the points start at the entering point's (an
//    adiabatic pipe's, as its enthalpy stays);
//  - the entering section's drop needs the next point's state and that
//    point's pressure the drop: the next point's pressure is shot on the
//    section's pressure difference, each of its trials marching on.
// A flow already known (given, or a solve's) is kept and its side taken:
// forwards the pipe is marched once at it, backwards the outlet pressure,
// where the flow enters, is shot.  Outside pressure-driven mode the flow
// and the outlet pressure are given and the inlet drop DPIN follows: it is
// shot on the outlet's statement, each trial marching the pipe at the
// given flow; so too pressure driven, the flow given and DPIN freed.  In the first two stages of the staged start the equations
// start from the values as they stand.
// The march gives each section's drop from the state of the point it
// leaves (the upwind point's, its friction, head and acceleration there),
// and the next point's pressure from it, P_DROP_ + (P_(after) -
// P_(before)) = 0 (flowing back, the lower index after and the drop below
// 0): a drop past the pressure at the point before leaves no pressure above
// 0 after it, whatever the pressure there.  The first such section in the
// order of the march, named; empty where there is none.  Water from 5 bar
// through 100 m of a 0.1 m pipe in five sections at 2e4 kmol/h takes some
// 2.7 bar a section, and the march stands at point 2 (from the outlet, 3).
std::string ZQ_PIPE_INT2::sectionPastWhatIsLeft(vandor::Starter& s, bool back) {
  const int n = m_layout.npts, entering = back ? n : 0;
  if (!s.known(F_(0)) || !s.known(P_(entering))) return std::string();
  for (int k = 1; k <= n; ++k) {
    const int point = back ? n - k : k, before = back ? point + 1 : point - 1, section = back ? point + 1 : point - 1;
    if (!s.known(P_(before)) || !(P_(before).v() > 0.0) || !s.known(P_DROP_(section))) return std::string();
    const double left = P_(before).v(), drop = back ? -P_DROP_(section).v() : P_DROP_(section).v();
    if (!(drop >= left)) continue;
    return PathName() + ": no pressure is left past point " + std::to_string(before) + " at the given flow of " +
           zek::ShownNumber(F_(0).v()) + " kmol/h" + (back ? " (flowing back, from its outlet to its inlet)" : "") +
           ": the next section's drop " + P_DROP_(section).PathName() + " (its friction, its head and its " +
           "acceleration, at the state of the point it leaves) is " + zek::ShownNumber(drop) + " bar, more than the " +
           zek::ShownNumber(left) + " bar left at " + P_(before).PathName() + " of the " +
           (back ? "outlet's " : "inlet's ") + zek::ShownNumber(P_(entering).v()) +
           " bar; give a smaller flow, a larger DIAM or a higher " + (back ? "outlet" : "inlet") + " pressure";
  }
  return std::string();
}

// A gas given more flow than any pipe of its friction passes from the
// state it enters at: the isothermal choke of that state
// (vandor::pipes::WeighIsothermalChoke), as PIPE_INT weighs its inlet
// point.  The pipe has no friction factor of its own: its friction
// procedure gives each point's resistance DP_CONST_ = f (DXL / D) rho |v|
// / (2e5 EFF^2) (bar s/m), so that the pipe's NPTS sections of DXL (L, or
// L_EQV with the fittings) make a = f NPTS DXL / (D EFF^2) = 2e5 NPTS
// DP_CONST_ / G at the entering point's mass flux G.  Weighed where the
// entering point is all vapour and the pipe neither gains nor loses heat
// (a gas cooled on its way passes more), does not fall the way it flows
// (a falling pipe's head takes from the drop) and does not widen (the
// leaving end's diameter no larger than the entering end's: a narrowing
// pipe chokes sooner); empty elsewhere, and where the flux is below the
// choke.  Nitrogen from 5 bar through 100 m of a 0.1 m pipe chokes near
// 370 kmol/h, and at 600 kmol/h the solve ended on Newton's failure.
std::string ZQ_PIPE_INT2::pastIsothermalChoke(vandor::Starter& s, bool back) {
  const Layout& l = m_layout;
  const int n = l.npts, in = back ? n : 0;
  if (l.heat != Heat::Adiabatic) return std::string();
  for (const ZQ_VarParam* v : {static_cast<const ZQ_VarParam*>(&F_(0)), static_cast<const ZQ_VarParam*>(&P_(in)),
                               static_cast<const ZQ_VarParam*>(&RHOM_(in)), static_cast<const ZQ_VarParam*>(&MW_(in)),
                               static_cast<const ZQ_VarParam*>(&AREA_(in)), static_cast<const ZQ_VarParam*>(&DP_CONST_(in))})
    if (!s.known(*v)) return std::string();
  if (l.phases != Phases::Vapour && !(s.known(LFVOL_(in)) && LFVOL_(in).v() <= 0.0)) return std::string();
  const double climb = std::sin((*ANGLE).v()) * (back ? -1.0 : 1.0);
  const double entering = back ? DIAM_OUT.v() : (*DIAM).v(), leaving = back ? (*DIAM).v() : DIAM_OUT.v();
  if (!(climb >= 0.0) || !(leaving <= entering)) return std::string();
  const double area = AREA_(in).v(), mw = MW_(in).v(), p = P_(in).v(), rho = RHOM_(in).v();
  const double flux = std::fabs(F_(0).v()) * mw / (3600.0 * area);
  if (!(flux > 0.0) || !(rho > 0.0) || !(p > 0.0)) return std::string();
  const double a = 2e5 * n * DP_CONST_(in).v() / flux;
  const vandor::pipes::IsothermalChoke choke = vandor::pipes::WeighIsothermalChoke(flux, rho, p, a);
  if (!choke.past) return std::string();
  const char* end = back ? "outlet" : "inlet";
  return PathName() + ": past the isothermal choke: its " + end + " mass flux " + zek::ShownNumber(flux) +
         " kg/m2/s (F_(0) = " + zek::ShownNumber(F_(0).v()) + " kmol/h" +
         (back ? ", flowing back, from its outlet to its inlet" : "") + ") passes " + zek::ShownNumber(choke.flux) +
         " kg/m2/s (" + zek::ShownNumber(choke.flux * 3600.0 * area / mw) + " kmol/h), the most an isothermal gas of the " +
         end + "'s state at " + P_(in).PathName() + " = " + zek::ShownNumber(p) + " bar carries through its " +
         std::to_string(n) + " sections of DXL = " + zek::ShownNumber(DXL.v()) + " m at f NPTS DXL / DIAM = " +
         zek::ShownNumber(a) + " before it reaches the sound speed at the " + (back ? "inlet" : "outlet") +
         ": give a smaller flow, a larger DIAM, a shorter L or a higher " + end + " pressure";
}

void ZQ_PIPE_INT2::starts(vandor::Starter& s) {
  s.only("in the staged start's first stages the points start from what the stage before left: the walk's "
         "order would start what a stage frees from that stage's partial equations (the first has no momentum "
         "balance); from the last stage on, the list marches the pipe and calls that order itself");
  using vandor::dsl::each;
  const Layout& l = m_layout;
  const bool states = l.stage == Stage::No || l.stage == Stage::Stage3;
  if (!states) return;
  const int n = l.npts;
  // The end pressures' difference as it drives the flow.
  const double drive = IN_F_P.v() - DPIN.v() - OUT_P_P.v();
  // The inlet point's flow from a flow given at the inlet: in reverse-flow
  // mode by their tie, else as the limit call passes a flow within its
  // limits.  A flow so known gives the direction.
  if (l.reverse)
    s.give(F_(0));
  else if (s.known(IN_F_F))
    s.set(F_(0), IN_F_F.v());
  const bool given = s.known(F_(0));
  const bool back = l.reverse && (given ? F_(0).v() < 0.0 : drive < 0.0);
  const int in = back ? n : 0, next = back ? n - 1 : 1;
  // The end pressure's statement where the flow leaves: its shots stay on
  // it by number, as each variable it reads (the end point's pressure, the
  // stream's, the choke's fraction) another equation reads first.
  const int leaving = back ? 165 : l.reverse ? 164 : 170;
  // A flash at each point gives its state from its pressure and enthalpy:
  // each point after the entering one, once the march has its pressure,
  // has its enthalpy shot on its element's energy balance (the one that
  // reads the element's duty), each trial walking the equations' order
  // from it: the point's flash, and the duty, which reads the point's
  // temperature, within its limits.  A
  // liquid that begins to boil part way so starts in two phases there, at
  // the temperature its flashing leaves it.  A single phase's sub-model
  // takes the temperature: there the points start at the entering one's.
  const bool flashes = l.phases == Phases::VapourLiquid || l.phases == Phases::VapourLiquidLiquid ||
                       l.phases == Phases::VapourLiquidFreeWater;
  auto points = [&] {
    s.follow();
    if (!flashes) return;
    for (int k = 1; k <= n; ++k) {
      const int i = back ? n - k : k, before = back ? i + 1 : i - 1;
      if (!s.known(P_(i)) || !s.known(H_(before))) return;
      if (s.known(H_(i))) continue;
      s.shoot(H_(i), Q_(i), H_(before).v(), [&] { s.follow(); });
      s.follow();
    }
  };
  // With vapour and liquid each element's volume comes from one of two
  // forms, chosen by the wide vapour fraction of its point's flash: the
  // element's own volume while vapour is present (above 0), the full
  // element's relation once liquid fills it (the flow relation to the point
  // before, or with the dynamic momentum forms the pressure relation to the
  // next point).  A volume the first form gave stays known where the
  // point's flash then finds liquid alone, and the pressure relation gives
  // the next point's pressure from it, the same as the point's: the drop
  // the momentum balance would give lost.  So each march begins with the points not yet
  // flashed at the bubble point (0), whose relation gives nothing before
  // the next pressure stands, and each point's flash chooses its element's
  // form as the march reaches it; a point the walk does not flash (its
  // state given or copied in) keeps the fraction it had.
  std::vector<double> wide;
  if (l.phases == Phases::VapourLiquid)
    for (int i : each(NPOINTS)) wide.push_back(PFLASH2_(i).VFW.v());
  auto liquidFull = [&] {
    if (l.phases != Phases::VapourLiquid) return;
    for (int i : each(NPOINTS))
      if (!s.known(PFLASH2_(i).VFW)) PFLASH2_(i).VFW.SetValue(0.0);
  };
  // Every point at one point's value, where that stands.
  auto spread = [&](auto& at, const ZQ_VarParam& from) {
    if (s.known(from))
      for (int i : each(NRANGE)) s.set(at(i), from.Value());
  };
  // Flowing back, the outlet point takes the entering state.  Where the
  // duty follows the point's temperature its form blends in the last
  // element's across the turn, and so reads the point before, which the
  // march reaches only from the outlet point; away from the turn the blend
  // is the entering state alone, whatever that point holds.
  const bool blends = l.heat == Heat::Thermal && l.ambient && l.localFlow && !l.asOne;
  auto march = [&] {
    liquidFull();
    spread(F_, F_(0));
    if (back && blends) s.guess(345, H_(n));
    s.shoot(P_(in), back ? OUT_P_P : IN_F_P, [&] { s.follow(); });
    // A flow whose entering element's friction alone takes all the
    // entering pressure has no march: the trial ends there, without a value.
    if (s.known(DP_FR_(in)) && std::fabs(DP_FR_(in).v()) >= P_(in).v()) return;
    if (!flashes) spread(T_, T_(in));
    s.shoot(P_(next), P_DROP_(back ? n : 0), P_(in).v(), points);
    points();
  };
  // A flow given forwards marches once, the outlet pressure last; flowing
  // back it enters at the outlet, whose pressure is shot on the inlet's.
  const double from = l.reverse ? std::copysign(std::fabs(F_(0).v()), drive) : F_(0).v();
  // A flow the pipe cannot pass (its entering element's friction alone
  // takes all the entering pressure) leaves the search's first trial
  // without a march, and the search without a flow: it begins instead at
  // the first tenth of the flow's start, down to a millionth, whose march
  // reaches the leaving end (a capillary driven by a few hundredths of a
  // bar passes a thousandth of a kmol/h, against the type's start of 10).
  auto reaches = [&](double flow) {
    zek::BeginStartTrial();
    zek::SetStart(F_(0), flow);
    march();
    const bool marched = s.known(P_(back ? 0 : n));
    zek::EndStartTrial();
    return marched;
  };
  // The same at a given flow flowing back, from an outlet pressure.
  auto reachesFrom = [&](double outlet) {
    zek::BeginStartTrial();
    zek::SetStart(OUT_P_P, outlet);
    march();
    const bool marched = s.known(P_(0));
    zek::EndStartTrial();
    return marched;
  };
  auto walk = [&] {
    // Outside pressure-driven mode, or driven with the flow and both end
    // pressures given and DPIN freed, the inlet drop is what the march
    // at the flow leaves.
    const bool byDrop = !l.pressureDriven || (given && !s.known(DPIN));
    ZQ_VarParam& shot = byDrop ? static_cast<ZQ_VarParam&>(DPIN)
                        : given && back ? static_cast<ZQ_VarParam&>(OUT_P_P)
                                        : F_(0);
    double begin = NAN;  // from the unknown's own value
    if (&shot == &F_(0)) {
      // Where the end pressures meet the search begins at rest.  A level
      // pipe's flow is 0 there, which the march at 0 meets exactly; a
      // search from elsewhere lands on a flow the march cannot tell from
      // rest (its drop below the pressures' round-off), from which no
      // Newton step to rest reduces the residuals.
      begin = drive == 0.0 ? 0.0 : from;
      int tried = 0;
      for (; tried < 6 && !s.known(F_(0)) && !reaches(begin); ++tried) begin /= 10;
      // A flow that stands at rest within round-off of its scale while the
      // pressures are apart (a run's restart from rest, its ends' pressures
      // now driving it) gives the search no size, and no march from it
      // reaches the other end: it begins again at the type's start, on the
      // side the pressures give, as a fresh start's does.
      const bool atRest = std::fabs(F_(0).v()) <= std::numeric_limits<double>::epsilon() * F_(0).m_scale;
      if (tried == 6 && drive != 0.0 && atRest) {
        begin = l.reverse ? std::copysign(ZQ_FLOW_MOL_REV::kValue, drive) : ZQ_FLOW_MOL_REV::kValue;
        for (int k = 0; k < 6 && !reaches(begin); ++k) begin /= 10;
      }
    } else if (&shot == &OUT_P_P && !s.known(OUT_P_P)) {
      // Flowing back at a given flow from the inlet's pressure, the end it
      // leaves by, the outlet's pressure is shot, and a march from an
      // outlet pressure below the pipe's drop finds no pressure left part
      // way: the shot's first trial would have no value and the pipe no
      // start (water at -1e4 kmol/h, its drop 3.5 bar, from the type's
      // outlet pressure of 1.01325 bar; Newton's iterates from the
      // defaults took a point's temperature to -273.15 C).  From a value
      // whose march does not reach the inlet the search begins at the
      // pressure the flow leaves at, doubled until a march reaches the
      // inlet (each trial at least doubling what the march has to spend),
      // up to the pressure's range: a march from there too finding no
      // pressure left leaves the shot as it was.
      const double upper = OUT_P_P.m_upper, leavesAt = IN_F_P.v() - DPIN.v();
      if (!reachesFrom(OUT_P_P.v()) && leavesAt > 0.0) {
        begin = std::min(leavesAt, upper);
        while (!reachesFrom(begin) && begin < upper) begin = std::min(2.0 * begin, upper);
      }
    }
    s.shoot(leaving, shot, begin, march);  // why: a shot; the end's operands are read first elsewhere
    march();
  };
  const bool enteringGiven = s.known(back ? OUT_P_P : IN_F_P);
  walk();
  // The march reads the flow, the entering end's pressure and state and
  // the inlet drop from outside what it solves (and each element's duty
  // from the surroundings, which reads its point's temperature).
  std::vector<const ZQ_VarParam*> entered = {&F_(0), &DPIN, &T_(in)};
  entered.push_back(back ? static_cast<const ZQ_VarParam*>(&OUT_P_P) : &IN_F_P);
  entered.push_back(back ? static_cast<const ZQ_VarParam*>(&OUT_P_HREV) : &IN_F_H);
  for (const char* c : each(ComponentList))
    entered.push_back(back ? static_cast<const ZQ_VarParam*>(&OUT_P_ZREV(c)) : &IN_F_Z(c));
  if (l.heat == Heat::Thermal)
    for (int i : each(NRANGE)) entered.push_back(&Q_(i));
  // A gas at its given flow past the isothermal choke of the state it
  // enters at (pastIsothermalChoke), weighed where the march gave that
  // state from the given entering pressure.  The entering point's state
  // rests on the flow and what enters alone: forwards the inlet stream's
  // pressure less DPIN, its enthalpy (or the inlet point's temperature a
  // user gives in its place) and composition; flowing back the outlet
  // stream's pressure and the state entering there, OUT_P_HREV and
  // OUT_P_ZREV, which the outlet point's upwind form takes while the
  // given flow runs back (its temperature, the vapour's of that
  // enthalpy, sits in the pipe's block of both forms, which no start
  // settles).  Given or settled at the start, the solve is refused before
  // Newton's first step, else after it fails (it ended on Newton's
  // failure after 50 iterations, both ways).
  if (l.phases != Phases::Liquid && l.phases != Phases::LiquidFreeWater && given && l.pressureDriven &&
      s.known(DPIN) && enteringGiven) {
    // What the march reads but, flowing back, DPIN (at the inlet, past
    // the state weighed) and the outlet point's temperature.
    std::vector<const ZQ_VarParam*> gas = entered;
    if (back)
      std::erase_if(gas, [&](const ZQ_VarParam* v) { return v == &DPIN || v == &T_(in); });
    s.noAnswer(pastIsothermalChoke(s, back), gas);
  }
  // A liquid at its given flow whose march finds a section that takes more
  // than the pressure left at the point before it has no answer: each
  // section's drop is its upwind point's (sectionPastWhatIsLeft).  Its
  // refusal reads the flow, the entering end's pressure and state and the
  // inlet drop, which the march reads from outside what it solves (and
  // each element's duty from the surroundings, which reads its point's
  // temperature): given or settled at the start, the solve is refused
  // before Newton's first step, else after it fails.
  if (l.phases == Phases::Liquid && given && l.pressureDriven && s.known(DPIN))
    s.noAnswer(sectionPastWhatIsLeft(s, back), entered);
  if (!wide.empty()) {
    size_t k = 0;
    for (int i : each(NPOINTS)) {
      if (!s.known(PFLASH2_(i).VFW)) PFLASH2_(i).VFW.SetValue(wide[k]);
      ++k;
    }
  }
  // With vapour and liquid each element's holdup follows from its volume,
  // which the march gave (the element's own, or the full element's
  // relation once liquid fills it), through its phases' holdups and
  // volumes together: the holdup is shot on the volumes' sum,
  // each trial giving the phases' holdups and volumes from it.  Left at
  // their defaults (a vapour volume of 1 m3 where the answer's is some
  // 1e-14 m3 beside a liquid's of 7e-6 m3) Newton's first step takes a
  // full-liquid element's vapour volume onto its bound at 0, where the
  // full element's relation, which reads the volume's sum, cannot close.
  // With two liquids (the three-phase sets) so too, the two liquids'
  // holdups and volumes among the parts: left to Newton's first step, the
  // absent phases' volumes and holdups came out at round-off (some 5e-15
  // m3) beside the flow relation's volume, and a second step took them to
  // 0 (one liquid under "Vapor-Liquid-Liquid", 1e-4 of toluene in water).
  const bool twoLiquids = l.phases == Phases::VapourLiquidLiquid || l.phases == Phases::VapourLiquidFreeWater;
  if (l.phases == Phases::VapourLiquid || (twoLiquids && !l.dynamicMomentum))
    for (int i : each(NPOINTS)) {
      if (!s.known(V_(i)) || s.known(M_(i))) continue;
      std::vector<ZQ_VarParam*> parts = {&ML_(i), &MV_(i), &VL_(i), &VV_(i)};
      if (twoLiquids) parts.insert(parts.end(), {&ML1_(i), &ML2_(i), &VL1_(i), &VL2_(i)});
      s.shoot(twoLiquids ? 74 : 64, M_(i), V_(i), M_(i).v(), [&] {  // why: a shot; each operand of the volumes' sum is read first elsewhere
        for (ZQ_VarParam* part : parts) s.give(*part);
      });
    }
  // The rest in the equations' order: each holdup's components, energy and
  // momentum from the holdup the shot gave (left at their defaults they
  // were Newton's first step, one of thousands of kmol beside flows near
  // rest).
  s.follow();
  // A run's restart with the holdups held (the host's walk after a
  // restart found no consistent point, zek_integrator.cpp; at a switch
  // the host restarts from it on the branches held): where the march
  // leaves an end point unknown, it starts from what now enters it.  An
  // end point holds nothing, and the switch of its upwind pair moves its
  // state at once (flowing back, the outlet point takes the liquid
  // entering there, 96 K above the surroundings' temperature the last
  // element had cooled it to, and the inlet point the first element's
  // state): linearised from the point before the switch, the inlet
  // point's flash took its K values below 0 at the restart's first
  // correction (heptane's from 0.555 to -0.85), where no line search
  // lowered the residuals.  With the holdups known the march finds no
  // pressure to start from, and the end points' flows, pressures and
  // compositions stand where the run had them; each end point's enthalpy
  // is given by its form in force, shot on its duty where that follows
  // the point's temperature, each trial flashing the point.
  if (l.reverse && l.phases == Phases::VapourLiquid && !zek::g_startWalkState.initialGiven && s.known(E_(1)))
    for (int e : {0, n}) {
      if (s.known(T_(e))) continue;
      const int inner = e == 0 ? 1 : n - 1;
      for (ZQ_VarParam* v : {static_cast<ZQ_VarParam*>(&F_(e)), static_cast<ZQ_VarParam*>(&P_(e)),
                             static_cast<ZQ_VarParam*>(&H_(inner))})
        if (!s.known(*v)) s.set(*v, v->Value());
      for (const char* c : each(ComponentList))
        if (!s.known(Z_(e, c))) s.set(Z_(e, c), Z_(e, c).v());
      auto point = [&] {
        s.tied(PFLASH2_(e));
        s.give(QR_(e));
        s.call(Q_(e));
      };
      if (s.give(H_(e)) != vandor::Starter::Outcome::Started)
        s.shoot(H_(e), Q_(e), H_(inner).v(), point);
      point();
    }
}

VR_MODEL_EXPORTS(PIPE_INT2)
