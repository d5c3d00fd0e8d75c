// The two-point pipe block: registration, defaults, the sub-model arrays,
// the equations and its exports.
#include "models/pipes/pipe_cdp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/pipes/choke.h"

#include "boundary/setup_choice.h"
#include "boundary/starts.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/pipes/two_point/starts.h"
#include "models/pipes/two_point/statements.h"
#include "platform/base/property_procedures.h"
#include "platform/zek/zek_guesses.h"

template <class R>
void ZQ_PIPE_CDP::members(R& r) {
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF15, "UCF15", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(HLDTYP, "HLDTYP", "Holdup correlation");
  r(FRICTYP, "FRICTYP", "Frictional correlation");
  r(HTOPT, "HTOPT", "Thermal specification type");
  r(HTSPEC, "HTSPEC", "Include ambient heat transfer?");
  r(HFLUX, "HFLUX", "Include heat flux?");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(FVOL, "FVOL", "Volumetric flow rate");
  r(FVOL0, "FVOL0", "Inlet volumetric flow rate");
  r(MTIME, "MTIME", "Time");
  r(TAU, "TAU", "Time constant");
  r(RHOM_OUT, "RHOM_OUT", "Mixture mass density");
  r(X_IN, "X_IN", "Inlet liquid mole fraction");
  r(X1_IN, "X1_IN", "Inlet liquid 1 mole fraction");
  r(X2_IN, "X2_IN", "Inlet liquid 2 mole fraction");
  r(Y_IN, "Y_IN", "Inlet vapor mole fraction");
  r(RHO_IN, "RHO_IN", "Inlet mixture molar density");
  r(RHOL_IN, "RHOL_IN", "Inlet liquid molar density");
  r(RHOL1_IN, "RHOL1_IN", "Inlet liquid 1 molar density");
  r(RHOL2_IN, "RHOL2_IN", "Inlet liquid 2 molar density");
  r(RHOV_IN, "RHOV_IN", "Inlet vapor molar density");
  r(HV_IN, "HV_IN", "Inlet vapor molar enthalpy");
  r(HL_IN, "HL_IN", "Inlet liquid molar enthalpy");
  r(HL1_IN, "HL1_IN", "Inlet liquid 1 molar enthalpy");
  r(HL2_IN, "HL2_IN", "Inlet liquid 2 molar enthalpy");
  r(X_OUT, "X_OUT", "Outlet liquid mole fraction");
  r(X1_OUT, "X1_OUT", "Outlet liquid 1 mole fraction");
  r(X2_OUT, "X2_OUT", "Outlet liquid 2 mole fraction");
  r(Y_OUT, "Y_OUT", "Outlet vapor mole fraction");
  r(RHO_OUT, "RHO_OUT", "Outlet mixture molar density");
  r(RHOL_OUT, "RHOL_OUT", "Outlet liquid molar density");
  r(RHOL1_OUT, "RHOL1_OUT", "Outlet liquid 1 molar density");
  r(RHOL2_OUT, "RHOL2_OUT", "Outlet liquid 2 molar density");
  r(RHOV_OUT, "RHOV_OUT", "Outlet vapor molar density");
  r(HV_OUT, "HV_OUT", "Outlet vapor molar enthalpy");
  r(HL_OUT, "HL_OUT", "Outlet liquid molar enthalpy");
  r(HL1_OUT, "HL1_OUT", "Outlet liquid 1 molar enthalpy");
  r(HL2_OUT, "HL2_OUT", "Outlet liquid 2 molar enthalpy");
  r(MWL, "MWL", "Liquid molar weight");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(MWV, "MWV", "Vapor molar weight");
  r(MWL_OUT, "MWL_OUT", "Outlet liquid molar weight");
  r(MWL1_OUT, "MWL1_OUT", "Outlet liquid 1 molar weight");
  r(MWL2_OUT, "MWL2_OUT", "Outlet liquid 2 molar weight");
  r(MWV_OUT, "MWV_OUT", "Outlet vapor molar weight");
  r(LF_IN, "LF_IN", "Inlet liqud phase molar faction");
  r(LF1_IN, "LF1_IN", "Inlet liquid 1 phase molar fraction");
  r(LF2_IN, "LF2_IN", "Inlet liquid 2 phase molar fraction");
  r(VF_IN, "VF_IN", "Inlet vapor phase molar fraction");
  r(BETA_IN, "BETA_IN", "Inlet liquid molar ratio");
  r(LF_OUT, "LF_OUT", "Outlet liqud phase molar faction");
  r(LF1_OUT, "LF1_OUT", "Outlet liquid 1 phase molar fraction");
  r(LF2_OUT, "LF2_OUT", "Outlet liquid 2 phase molar fraction");
  r(VF_OUT, "VF_OUT", "Outlet vapor phase molar fraction");
  r(BETA_OUT, "BETA_OUT", "Outlet liquid molar ratio");
  r(FINS, "FINS", "Inlet mole flow");
  r(RELRUF, "RELRUF", "Pipe relative roughness");
  r(ZAVG, "ZAVG", nullptr);
  r(LFVOL_IN, "LFVOL_IN", nullptr);
  r(LFVOL, "LFVOL", nullptr);
  r(FTP_IN, "FTP_IN", nullptr);
  r(FTP, "FTP", "Two phase factor");
  r(SIGMA1_IN, "SIGMA1_IN", nullptr);
  r(SIGMA1, "SIGMA1", nullptr);
  r(VISG_IN, "VISG_IN", "Inlet vapor viscosity");
  r(VISL_IN, "VISL_IN", "Inlet liquid viscosity");
  r(VISMX_IN, "VISMX_IN", "Inlet mixture viscosity");
  r(VISG, "VISG", "Outlet vapor viscosity");
  r(VISL, "VISL", "Outlet liquid viscosity");
  r(VISMX, "VISMX", "Outlet mixture viscosity");
  r(VEL_IN, "VEL_IN", "Inlet velocity");
  r(VEL, "VEL", "Outlet velocity");
  r(Q, "Q", "Actual heat duty");
  r(QR, "QR", "Specified heat duty");
  r(PDROP1, "PDROP1", nullptr);
  r(PDROP2, "PDROP2", nullptr);
  r(P_DROP, "P_DROP", "Pressure drop");
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(DP_FR_IN, "DP_FR_IN", "Inlet frictional pressure drop");
  r(DP_ELV_IN, "DP_ELV_IN", "Inlet elevation pressure drop");
  r(DP_ACC_IN, "DP_ACC_IN", "Inlet acceleration pressure drop");
  r(DP_FR, "DP_FR", "Outlet frictional pressure drop");
  r(DP_ELV, "DP_ELV", "Outlet elevation pressure drop");
  r(DP_ACC, "DP_ACC", "Outlet acceleration pressure drop");
  r(H_DIFF, "H_DIFF", nullptr);
  r(MW, "MW", "Inlet total molweight");
  r(MW_OUT, "MW_OUT", "Outlet total molweight");
  r(VCULM, "VCULM", "Cumulative volume");
  r(VCULM_OLD, "VCULM_OLD", nullptr);
  r(V_PIPE, "V_PIPE", "Pipe volume");
  r(V, "V", "Equivalent volume");
  r(REYNO_IN, "REYNO_IN", "Inlet reynold's number");
  r(REYNO, "REYNO", "Outlet reynold's number");
  r(ERO_VEL, "ERO_VEL", "Erosion velocity");
  r(CERO_VEL, "CERO_VEL", "Erosion velocity coefficient");
  r(L, "L", "Pipe length");
  r(L_EQV, "L_EQV", nullptr);
  r(DIAM, "DIAM", "Pipe diameter");
  r(ANGLE, "ANGLE", "Pipe angle");
  r(EFF, "EFF", "Pipe efficiency");
  r(AREA_PIPE, "AREA_PIPE", "Pipe area");
  r(RUFF, "RUFF", "Pipe roughness");
  r(TAMB_IN, "TAMB_IN", "Inlet ambient temperature");
  r(TAMB_OUT, "TAMB_OUT", "Outlet ambient temperature");
  r(U, "U", "Overall heat transfer coefficient");
  r(QAD, "QAD", "Heat flux");
  r.port(IN_F, "IN_F", nullptr, ZQ_DirInput, 0);
  r.port(OUT_P, "OUT_P", nullptr, ZQ_DirOutput, 0);
  r(ZQ_PVAPI_SET1, "ZQ_PVAPI_SET1", nullptr);
  r(PVAPI, "PVAPI", nullptr);
  r(ZQ_PVAPO_SET1, "ZQ_PVAPO_SET1", nullptr);
  r(PVAPO, "PVAPO", nullptr);
  r(ZQ_PLIQI_SET1, "ZQ_PLIQI_SET1", nullptr);
  r(PLIQI, "PLIQI", nullptr);
  r(ZQ_PLIQO_SET1, "ZQ_PLIQO_SET1", nullptr);
  r(PLIQO, "PLIQO", nullptr);
  r(ZQ_PFLASH2I_SET1, "ZQ_PFLASH2I_SET1", nullptr);
  r(PFLASH2I, "PFLASH2I", nullptr);
  r(ZQ_PFLASH2O_SET1, "ZQ_PFLASH2O_SET1", nullptr);
  r(PFLASH2O, "PFLASH2O", nullptr);
  vandor::pipes::RegisterThreePhasePoints(r, *this);
}
template void ZQ_PIPE_CDP::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PIPE_CDP::dims() {
  (*X_IN).SetDim(*ComponentList);
  (*X1_IN).SetDim(*ComponentList);
  (*X2_IN).SetDim(*ComponentList);
  (*Y_IN).SetDim(*ComponentList);
  (*X_OUT).SetDim(*ComponentList);
  (*X1_OUT).SetDim(*ComponentList);
  (*X2_OUT).SetDim(*ComponentList);
  (*Y_OUT).SetDim(*ComponentList);
  (*PVAPI).SetDim(ZQ_PVAPI_SET1);
  (*PVAPO).SetDim(ZQ_PVAPO_SET1);
  (*PLIQI).SetDim(ZQ_PLIQI_SET1);
  (*PLIQO).SetDim(ZQ_PLIQO_SET1);
  (*PFLASH2I).SetDim(ZQ_PFLASH2I_SET1);
  (*PFLASH2O).SetDim(ZQ_PFLASH2O_SET1);
  SetPointDims();
}

template <class A>
void ZQ_PIPE_CDP::globalDefaults(A& a) {
  a(1, *DELTA_T, 5.0);
  a(2, *EPS, 1e-5);
  a(3, *GLOBALPDRIVEN, false);
  a(4, *GLOBALTIMESCALER, 3600.0);
  a(5, *P_MIN, 1e-5);
  a(6, *PI, 3.141593);
  a(7, *T_MAX, 1995.0);
  a(8, *T_MIN, -214.0);
  a(9, *UCF1, 3600.0);
  a(10, *UCF12, 273.15);
  a(11, *UCF13, 1e-4);
  a(12, *UCF15, 1000.0);
  a(13, *UCF3, 100000.0);
  a(14, *UCF6, 0.0036);
}

template <class A>
void ZQ_PIPE_CDP::internalSets(A& a) {
  const Phases p = vandor::pipes::SelectedPhases(VALIDPHASES);
  a.presence(15, ZQ_PVAPI_SET1, p == Phases::Vapour);
  a.presence(16, ZQ_PVAPO_SET1, p == Phases::Vapour);
  a.presence(17, ZQ_PLIQI_SET1, p == Phases::Liquid);
  a.presence(18, ZQ_PLIQO_SET1, p == Phases::Liquid);
  a.presence(19, ZQ_PFLASH2I_SET1, p == Phases::VapourLiquid);
  a.presence(20, ZQ_PFLASH2O_SET1, p == Phases::VapourLiquid);
  a.presence(21, ZQ_PFLASH3I_SET1, p == Phases::VapourLiquidLiquid);
  a.presence(22, ZQ_PFLASH3O_SET1, p == Phases::VapourLiquidLiquid);
  a.set(23, ZQ_PCALC_SET1, ZQ_IntSetValue("1\":2\""));
}

template <class A>
void ZQ_PIPE_CDP::assignments(A& a) {
  // The pipe's size is only ever above 0; the pipe carries no reverse
  // flow (its velocities are at least 0), so the feed the user gives (the
  // port not connected) only enters.
  DIAM.RequireAboveLower(), L.RequireAboveLower(), AREA_PIPE.RequireAboveLower(), V_PIPE.RequireAboveLower(),
      V.RequireAboveLower();
  // The friction factors are reported: the points' drops take f Re, which
  // is regular at rest, and no equation reads the factors back.
  FTP_IN.ReportOnly(), FTP.ReportOnly();
  // So is the clock: its row V = (VCULM - VCULM_OLD) + FVOL0 (TAU - MTIME)
  // gives TAU - MTIME = V / FVOL, and the tie before it VCULM_OLD, the
  // volume's current value as the delay takes it; no other equation reads
  // either (the delay's span keeps its place with an entry of 0), and both
  // follow from what the step holds to its tolerance (V, VCULM, FVOL0 and
  // MTIME).  Held to relTol itself, TAU, which runs up as 1 / FVOL where a
  // ramp takes the flow to a trickle (V rho / F some 4e10 h for water at
  // 1e-9 kmol/h) and falls back as fast where it is restored, cut the steps
  // down to its own time scale: the runs stopped short, at relTol 1e-8
  // after up to 8e5 steps.
  TAU.ReportOnly(), VCULM_OLD.ReportOnly();
  IN_F.F.RequireNotNegative(!IN_F.LINKED.v());
  IN_F.F.RequireGivenNotNegative(true);
  using vandor::dsl::each;
  // The flowsheet's values as they stand after their defaults.
  a(24, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(25, PDRIVEN, static_cast<bool>((*GLOBALPDRIVEN).v()));
  a(26, MTIME.SPEC(), ZQ_Initial);
  a(27, MTIME, 0.0);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(28, X_IN(c), even());
  for (const char* c : each(ComponentList)) a(29, X1_IN(c), even());
  for (const char* c : each(ComponentList)) a(30, X2_IN(c), even());
  for (const char* c : each(ComponentList)) a(31, Y_IN(c), even());
  for (const char* c : each(ComponentList)) a(32, X_OUT(c), even());
  for (const char* c : each(ComponentList)) a(33, X1_OUT(c), even());
  for (const char* c : each(ComponentList)) a(34, X2_OUT(c), even());
  for (const char* c : each(ComponentList)) a(35, Y_OUT(c), even());
  a(36, VEL_IN.LOWER(), 0);
  a(37, VEL.LOWER(), 0);
  a(38, Q, 0);
  a(39, QR.SPEC(), ZQ_Fixed);
  a(40, QR, 0);
  a(41, VCULM.SPEC(), ZQ_Initial);
  // No reverse flow (the velocities are held at 0 or above): the outlet
  // only passes the stream on.
  OUT_P.F.RequireNotNegative(true);
}
template void ZQ_PIPE_CDP::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_CDP::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_CDP::assignments<vandor::Assigner>(vandor::Assigner&);

// Blocks 1 to 84: the ends' property sub-models tied to the ends.
template <class M>
void ZQ_PIPE_CDP::endSubModelBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  const Phases phases = l.phases;
  vandor::column::SubModelLinks links(m, phases);

  // Single-phase ends.  Both elements take their composition from IN_F.
  using Vap = ZQ_PROPS_VAPOR;
  const Phases vo = Phases::Vapour;
  links.tie(1, PVAPI, vo, &Vap::T, IN_F.T);
  links.tie(2, PVAPI, vo, &Vap::P, IN_F.P);
  links.tieEach(3, PVAPI, vo, &Vap::Y, IN_F.Z, IN_F.ComponentList);
  links.tie(4, PVAPI, vo, &Vap::RHOV, RHOV_IN);
  links.tie(5, PVAPI, vo, &Vap::MWV, MWV);
  links.tie(6, PVAPO, vo, &Vap::T, OUT_P.T);
  links.tie(7, PVAPO, vo, &Vap::P, OUT_P.P);
  links.tieEach(8, PVAPO, vo, &Vap::Y, IN_F.Z, IN_F.ComponentList);
  links.tie(9, PVAPO, vo, &Vap::HV, OUT_P.H);
  links.tie(10, PVAPO, vo, &Vap::RHOV, RHOV_OUT);
  using Liq = ZQ_PROPS_LIQUID;
  const Phases lo = Phases::Liquid;
  links.tie(11, PLIQI, lo, &Liq::T, IN_F.T);
  links.tie(12, PLIQI, lo, &Liq::P, IN_F.P);
  links.tieEach(13, PLIQI, lo, &Liq::X, IN_F.Z, IN_F.ComponentList);
  links.tie(14, PLIQI, lo, &Liq::RHOL, RHOL_IN);
  links.tie(15, PLIQI, lo, &Liq::MWL, MWL);
  links.tie(16, PLIQO, lo, &Liq::T, OUT_P.T);
  links.tie(17, PLIQO, lo, &Liq::P, OUT_P.P);
  links.tieEach(18, PLIQO, lo, &Liq::X, IN_F.Z, IN_F.ComponentList);
  links.tie(19, PLIQO, lo, &Liq::HL, OUT_P.H);
  links.tie(20, PLIQO, lo, &Liq::RHOL, RHOL_OUT);

  // Two-phase ends: the overall composition from the port at the same end,
  // the phase compositions over the block's own list.
  using F2 = ZQ_PROPS_FLASH2;
  const Phases vl = Phases::VapourLiquid;
  links.tie(21, PFLASH2I, vl, &F2::T, IN_F.T);
  links.tie(22, PFLASH2I, vl, &F2::P, IN_F.P);
  links.tieEach(23, PFLASH2I, vl, &F2::Z, IN_F.Z, IN_F.ComponentList);
  links.tieEach(24, PFLASH2I, vl, &F2::X, X_IN, ComponentList);
  links.tieEach(25, PFLASH2I, vl, &F2::Y, Y_IN, ComponentList);
  links.tie(26, PFLASH2I, vl, &F2::LF, LF_IN);
  links.tie(27, PFLASH2I, vl, &F2::VF, VF_IN);
  links.tie(28, PFLASH2I, vl, &F2::HL, HL_IN);
  links.tie(29, PFLASH2I, vl, &F2::HV, HV_IN);
  links.tie(30, PFLASH2I, vl, &F2::RHOL, RHOL_IN);
  links.tie(31, PFLASH2I, vl, &F2::RHOV, RHOV_IN);
  links.tie(32, PFLASH2I, vl, &F2::MWL, MWL);
  links.tie(33, PFLASH2I, vl, &F2::MWV, MWV);
  links.tie(34, PFLASH2O, vl, &F2::T, OUT_P.T);
  links.tie(35, PFLASH2O, vl, &F2::P, OUT_P.P);
  links.tieEach(36, PFLASH2O, vl, &F2::Z, OUT_P.Z, OUT_P.ComponentList);
  links.tieEach(37, PFLASH2O, vl, &F2::X, X_OUT, ComponentList);
  links.tieEach(38, PFLASH2O, vl, &F2::Y, Y_OUT, ComponentList);
  links.tie(39, PFLASH2O, vl, &F2::LF, LF_OUT);
  links.tie(40, PFLASH2O, vl, &F2::VF, VF_OUT);
  links.tie(41, PFLASH2O, vl, &F2::H, OUT_P.H);
  links.tie(42, PFLASH2O, vl, &F2::HL, HL_OUT);
  links.tie(43, PFLASH2O, vl, &F2::HV, HV_OUT);
  links.tie(44, PFLASH2O, vl, &F2::RHOL, RHOL_OUT);
  links.tie(45, PFLASH2O, vl, &F2::RHOV, RHOV_OUT);
  links.tie(46, PFLASH2O, vl, &F2::MWL, MWL_OUT);
  links.tie(47, PFLASH2O, vl, &F2::MWV, MWV_OUT);

  // Three-phase ends, the same with two liquids.
  using F3 = ZQ_PROPS_FLASH3;
  const Phases vll = Phases::VapourLiquidLiquid;
  links.tie(48, PFLASH3I, vll, &F3::T, IN_F.T);
  links.tie(49, PFLASH3I, vll, &F3::P, IN_F.P);
  links.tieEach(50, PFLASH3I, vll, &F3::Z, IN_F.Z, IN_F.ComponentList);
  links.tieEach(51, PFLASH3I, vll, &F3::X1, X1_IN, ComponentList);
  links.tieEach(52, PFLASH3I, vll, &F3::X2, X2_IN, ComponentList);
  links.tieEach(53, PFLASH3I, vll, &F3::Y, Y_IN, ComponentList);
  links.tie(54, PFLASH3I, vll, &F3::LF1, LF1_IN);
  links.tie(55, PFLASH3I, vll, &F3::LF2, LF2_IN);
  links.tie(56, PFLASH3I, vll, &F3::VF, VF_IN);
  links.tie(57, PFLASH3I, vll, &F3::HL1, HL1_IN);
  links.tie(58, PFLASH3I, vll, &F3::HL2, HL2_IN);
  links.tie(59, PFLASH3I, vll, &F3::HV, HV_IN);
  links.tie(60, PFLASH3I, vll, &F3::RHOL1, RHOL1_IN);
  links.tie(61, PFLASH3I, vll, &F3::RHOL2, RHOL2_IN);
  links.tie(62, PFLASH3I, vll, &F3::RHOV, RHOV_IN);
  links.tie(63, PFLASH3I, vll, &F3::MWV, MWV);
  links.tie(64, PFLASH3I, vll, &F3::MWL1, MWL1);
  links.tie(65, PFLASH3I, vll, &F3::MWL2, MWL2);
  links.tie(66, PFLASH3O, vll, &F3::T, OUT_P.T);
  links.tie(67, PFLASH3O, vll, &F3::P, OUT_P.P);
  links.tieEach(68, PFLASH3O, vll, &F3::Z, OUT_P.Z, OUT_P.ComponentList);
  links.tieEach(69, PFLASH3O, vll, &F3::X1, X1_OUT, ComponentList);
  links.tieEach(70, PFLASH3O, vll, &F3::X2, X2_OUT, ComponentList);
  links.tieEach(71, PFLASH3O, vll, &F3::Y, Y_OUT, ComponentList);
  links.tie(72, PFLASH3O, vll, &F3::LF1, LF1_OUT);
  links.tie(73, PFLASH3O, vll, &F3::LF2, LF2_OUT);
  links.tie(74, PFLASH3O, vll, &F3::VF, VF_OUT);
  links.tie(75, PFLASH3O, vll, &F3::H, OUT_P.H);
  links.tie(76, PFLASH3O, vll, &F3::HL1, HL1_OUT);
  links.tie(77, PFLASH3O, vll, &F3::HL2, HL2_OUT);
  links.tie(78, PFLASH3O, vll, &F3::HV, HV_OUT);
  links.tie(79, PFLASH3O, vll, &F3::RHOL1, RHOL1_OUT);
  links.tie(80, PFLASH3O, vll, &F3::RHOL2, RHOL2_OUT);
  links.tie(81, PFLASH3O, vll, &F3::RHOV, RHOV_OUT);
  links.tie(82, PFLASH3O, vll, &F3::MWV, MWV_OUT);
  links.tie(83, PFLASH3O, vll, &F3::MWL1, MWL1_OUT);
  links.tie(84, PFLASH3O, vll, &F3::MWL2, MWL2_OUT);
}

// Blocks 85 to 101: geometry, the stream carried through, flow, the
// transport delay and the ends' mixture properties.
template <class M>
void ZQ_PIPE_CDP::geometryAndDelayBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& pi = *PI;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  // Hours into model time units.
  auto hours = [&] { return 3600 / TIMESCALER; };
  const Phases phases = l.phases;

  // Geometry, the stream carried through, flow and the transport delay.
  m.block(85, [&] { m.eq(85, AREA_PIPE == 0.25 * ((pi * DIAM) * DIAM)); });
  m.block(86, [&] { m.eq(86, V_PIPE == AREA_PIPE * L); });
  m.block(87, [&] { m.eq(87, V == AREA_PIPE * L); });
  m.block(88, [&] { m.eq(88, OUT_P.FRAC == IN_F.FRAC); });
  m.block(89, [&] { m.eq(89, OUT_P.FRAC_R == IN_F.FRAC_R); });
  m.block(90, [&] { m.eq(90, OUT_P.F == IN_F.F); });
  m.block(91, [&] {
    for (const char* c : vandor::column::CommonComponents(m, OUT_P.ComponentList, IN_F.ComponentList))
      m.eq(91, OUT_P.Z(c) == IN_F.Z(c));
  });
  m.block(92, [&] { m.eq(92, 1.0 == OUT_P.V * RHO_OUT); });
  // No subtraction at the root: -1 plus the scaled rate.
  m.block(93, [&] { m.eq(93, -1.0 + MTIME.DERIVATIVE() * hours()); });
  m.block(94, [&] { m.eq(94, VCULM.DERIVATIVE() * hours() == FVOL); });
  m.block(95, [&] { m.eq(95, VCULM_OLD == delay_current(VCULM, TAU * hours())); });
  m.block(96, [&] { m.eq(96, FVOL0 == delay_current(FVOL, MTIME * hours())); });
  m.block(97, [&] {
    m.eq(97, V == (VCULM - VCULM_OLD) + 0.5 * (FVOL0 * (TAU - MTIME + TAU - MTIME)));
    // The residence time TAU - MTIME is V / FVOL: at rest it has no value
    // and the equation above none of TAU, so a flow given at 0 is refused
    // before any solve (in a run, where the schedule stops it).
    m.refuseGiven(
        IN_F.F <= 0.0,
        [&] {
          return PathName() + ": at rest, IN_F.F = {} kmol/h: the transport delay's residence time TAU - MTIME = "
                 "V / FVOL grows without bound as the flow stops, so the block's clock cannot stand at rest; for a "
                 "pipe whose flow may stop use PIPE_CDP2 (PFREFFECT \"No\"), which holds what enters at rest";
        },
        IN_F.F);
  });
  m.block(98, [&] { m.eq(98, IN_F.F == FVOL * RHO_OUT); });
  m.block(99, [&] { m.eq(99, IN_F.F == (ucf1 * VEL_IN) * (AREA_PIPE * RHO_IN)); });
  m.block(100, [&] { m.eq(100, IN_F.F == (ucf1 * VEL) * (AREA_PIPE * RHO_OUT)); });

  // Mixture molar weights and densities of each end.  Three phases first
  // combine the two liquids by the first liquid's share BETA.
  m.block(101, [&] {
    auto twoPhase = [&](int n) {
      m.eq(n, MW == LF_IN * MWL + VF_IN * MWV);
      m.eq(n + 1, MW_OUT == LF_OUT * MWL_OUT + VF_OUT * MWV_OUT);
      m.eq(n + 2, 1.0 == RHO_IN * (LF_IN / RHOL_IN + VF_IN / RHOV_IN));
      m.eq(n + 3, 1.0 == RHO_OUT * (LF_OUT / RHOL_OUT + VF_OUT / RHOV_OUT));
    };
    switch (phases) {
      case Phases::Vapour:
        m.eq(101, RHO_IN == RHOV_IN);
        m.eq(102, RHO_OUT == RHOV_OUT);
        m.eq(103, MW == MWV);
        m.eq(104, MW_OUT == MW);
        break;
      case Phases::Liquid:
        m.eq(105, RHO_IN == RHOL_IN);
        m.eq(106, RHO_OUT == RHOL_IN);
        m.eq(107, MW == MWL);
        m.eq(108, MW_OUT == MW);
        break;
      case Phases::VapourLiquid:
        twoPhase(109);
        break;
      case Phases::VapourLiquidLiquid: {
        m.eq(113, MWL == BETA_IN * MWL1 + (1 - BETA_IN) * MWL2);
        m.eq(114, MWL_OUT == BETA_OUT * MWL1_OUT + (1 - BETA_OUT) * MWL2_OUT);
        m.eq(115, MW == LF_IN * MWL + VF_IN * MWV);
        m.eq(116, MW_OUT == LF_OUT * MWL_OUT + VF_OUT * MWV_OUT);
        m.eq(117, LF_IN == BETA_IN * LF1_IN + (1 - BETA_IN) * LF2_IN);
        m.eq(118, LF_OUT == BETA_OUT * LF1_OUT + (1 - BETA_OUT) * LF2_OUT);
        m.eq(119, 1.0 == RHO_IN * (LF_IN / RHOL_IN + VF_IN / RHOV_IN));
        m.eq(120, 1.0 == RHO_OUT * (LF_OUT / RHOL_OUT + VF_OUT / RHOV_OUT));
        m.eq(121, 1.0 == RHOL_IN * (BETA_IN / RHOL1_IN + (1 - BETA_IN) / RHOL2_IN));
        m.eq(122, 1.0 == RHOL_OUT * (BETA_OUT / RHOL1_OUT + (1 - BETA_OUT) / RHOL2_OUT));
        for (const char* j : each(ComponentList))
          m.eq(123, X_IN(j) == BETA_IN * X1_IN(j) + (1 - BETA_IN) * X2_IN(j));
        for (const char* j : each(ComponentList))
          m.eq(124, X_OUT(j) == BETA_OUT * X1_OUT(j) + (1 - BETA_OUT) * X2_OUT(j));
        auto share = [&](int statement, int id, ZQ_FRACTION& first, ZQ_FRACTION& all,
                         ZQ_FRACTION& beta) {
          m.template call<ZQProc_PDIVIDE>(statement, id, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
            p.Argument(first);
            p.Argument(all);
            p.Argument(beta);
          });
        };
        share(125, kInletShareCall, LF1_IN, LF_IN, BETA_IN);
        share(126, kOutletShareCall, LF1_OUT, LF_OUT, BETA_OUT);
        break;
      }
      case Phases::None:
        break;
    }
  });
}

// Blocks 102 to 108: the energy balance, the duty, heat from the
// surroundings, roughness and the liquid volume fractions.
template <class M>
void ZQ_PIPE_CDP::energyBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& pi = *PI;
  const Phases phases = l.phases;
  const Heat& heat = l.heat;

  // The energy balance: the outlet enthalpy is the inlet's plus the duty
  // per mole of inlet flow.
  ZQ_REALPARAMETER& ucf6 = *UCF6;
  ZQ_REALPARAMETER& ucf15 = *UCF15;
  m.block(102, [&] { m.eq(127, IN_F.H - OUT_P.H + H_DIFF); });
  m.block(103, [&] {
    m.template call<ZQProc_PDIVIDE>(128, kEnthalpyChangeCall, 0, 20, nullptr,
                                    [&](ZQProc_PDIVIDE& p) {
                                      p.Argument(Q);
                                      p.Argument(IN_F.F);
                                      p.Argument(H_DIFF);
                                    });
  });
  // The specified duty, kept from driving the outlet past the temperature
  // limits.
  m.block(104, [&] {
    if (!heat.specifiedDuty) return;
    m.template call<ZQProc_PQSPEC>(129, kDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
      p.Argument(QR);
      p.Argument(OUT_P.T);
      p.Argument(*T_MIN);
      p.Argument(*T_MAX);
      p.Argument(*DELTA_T);
      p.Argument(Q);
    });
  });
  // Heat from the surroundings through the wall (the mean ambient
  // temperature against the outlet's) and a flux along the pipe.
  m.block(105, [&] {
    auto ambient = [&] {
      return (ucf6 * U) * ((pi * DIAM) * (L * (0.5 * (TAMB_OUT + TAMB_IN) - OUT_P.T)));
    };
    auto flux = [&] { return ((ucf6 * QAD) / ucf15) * L; };
    if (heat.thermal && heat.ambient && heat.flux)
      m.eq(130, Q == ambient() + flux());
    else if (heat.thermal && heat.ambient)
      m.eq(131, Q == ambient());
    else if (heat.thermal && heat.flux)
      m.eq(132, Q == flux());
  });
  m.block(106, [&] { m.eq(133, RELRUF == RUFF / DIAM); });
  m.block(107, [&] { m.eq(134, -1.0 + ZAVG); });

  // Liquid volume fractions.
  const bool twoOrThree =
      phases == Phases::VapourLiquid || phases == Phases::VapourLiquidLiquid;
  m.block(108, [&] {
    if (phases == Phases::Vapour) {
      m.eq(135, single(LFVOL));
      m.eq(136, single(LFVOL_IN));
    } else if (phases == Phases::Liquid) {
      m.eq(137, -1.0 + LFVOL);
      m.eq(138, -1.0 + LFVOL_IN);
    } else if (twoOrThree) {
      m.eq(139, LFVOL_IN * RHOL_IN == LF_IN * RHO_IN);
      m.eq(140, LFVOL * RHOL_OUT == LF_OUT * RHO_OUT);
    }
  });
}

// Blocks 109 to 147: viscosities, surface tensions, Reynolds numbers,
// friction, the two points and the pressure balance.
template <class M>
void ZQ_PIPE_CDP::transportAndPressureBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  const Phases phases = l.phases;
  const bool twoOrThree =
      phases == Phases::VapourLiquid || phases == Phases::VapourLiquidLiquid;

  // A phase property from its procedure at a temperature, a pressure and a
  // composition over the components of `list`.
  auto property = [&]<class P>(P*, int statement, int id, ZQ_TEMPERATURE& t, ZQ_PRESSURE& pr,
                               ZQ_COMPONENTLISTNAME& list, auto& z, auto& out) {
    m.template call<P>(statement, id, 0, 0, &ComponentList, [&](P& p) {
      p.Argument(t);
      p.Argument(pr);
      vandor::ComponentVector(p, list, z);
      p.Argument(out);
    });
  };
  constexpr ZQProc_PVISC_VAP* vap = nullptr;
  constexpr ZQProc_PVISC_LIQ* liq = nullptr;
  constexpr ZQProc_PSURF_TENS* tension = nullptr;
  // Viscosities.  A single phase gives all three of an end the one phase's
  // value, both ends at the outlet state with the inlet composition.
  m.block(109, [&] {
    if (phases == Phases::Vapour) {
      m.eq(141, VISMX_IN == VISG_IN);
      m.eq(142, VISL_IN == VISG_IN);
      m.eq(143, VISMX == VISG);
      m.eq(144, VISL == VISG);
      property(vap, 145, 338763160, OUT_P.T, OUT_P.P, IN_F.ComponentList, IN_F.Z, VISG_IN);
      property(vap, 146, 338763840, OUT_P.T, OUT_P.P, IN_F.ComponentList, IN_F.Z, VISG);
    } else if (phases == Phases::Liquid) {
      m.eq(147, VISMX_IN == VISL_IN);
      m.eq(148, VISG_IN == VISL_IN);
      m.eq(149, VISMX == VISL);
      m.eq(150, VISG == VISL);
      property(liq, 151, 338765944, OUT_P.T, OUT_P.P, IN_F.ComponentList, IN_F.Z, VISL_IN);
      property(liq, 152, 338766624, OUT_P.T, OUT_P.P, IN_F.ComponentList, IN_F.Z, VISL);
    } else if (twoOrThree) {
      m.eq(153, VISMX_IN == LFVOL_IN * VISL_IN + (1.0 - LFVOL_IN) * VISG_IN);
      m.eq(154, VISMX == LFVOL * VISL + (1.0 - LFVOL) * VISG);
      property(liq, 155, 338768968, IN_F.T, IN_F.P, ComponentList, X_IN, VISL_IN);
      property(vap, 156, 338769632, IN_F.T, IN_F.P, ComponentList, Y_IN, VISG_IN);
      property(liq, 157, 338770296, OUT_P.T, OUT_P.P, ComponentList, X_OUT, VISL);
      property(vap, 158, 338770976, OUT_P.T, OUT_P.P, ComponentList, Y_OUT, VISG);
    }
  });
  // Surface tensions, each end at its own state.
  m.block(110, [&] {
    if (phases == Phases::Vapour || phases == Phases::Liquid) {
      property(tension, 159, 338771896, IN_F.T, IN_F.P, IN_F.ComponentList, IN_F.Z, SIGMA1_IN);
      property(tension, 160, 338772560, OUT_P.T, OUT_P.P, IN_F.ComponentList, IN_F.Z, SIGMA1);
    } else {
      property(tension, 161, 338773360, IN_F.T, IN_F.P, ComponentList, X_IN, SIGMA1_IN);
      property(tension, 162, 338774024, OUT_P.T, OUT_P.P, ComponentList, X_OUT, SIGMA1);
    }
  });

  // Reynolds numbers: 999.89 rho MW v D / mu, the constant as 1/999.89.
  const double c = 0.0010001100121013312;
  m.block(111, [&] {
    m.eq(163, c * (REYNO_IN * VISMX_IN) == (RHO_IN * MW) * (VEL_IN * DIAM));
  });
  m.block(112, [&] { m.eq(164, c * (REYNO * VISMX) == (RHO_OUT * MW_OUT) * (VEL * DIAM)); });
  // Friction factors from the Reynolds number and the relative roughness.
  auto friction = [&](int k, int statement, int id, ZQ_POSITIVE& re, ZQ_FRICFACTOR& f) {
    m.block(k, [&] {
      m.template call<ZQProc_PPIPCBR>(statement, id, 0, 0, nullptr, [&](ZQProc_PPIPCBR& p) {
        p.Argument(re);
        p.Argument(RELRUF);
        p.Argument(f);
      });
    });
  };
  friction(113, 165, kInletFrictionCall, REYNO_IN, FTP_IN);
  friction(114, 166, kOutletFrictionCall, REYNO, FTP);

  // The two points: each end hands its point the state and takes back the
  // point's unlimited frictional drop, its elevation and acceleration
  // drops.  A single-phase end gives both phase slots its mixture values.
  const bool single = phases == Phases::Liquid || phases == Phases::Vapour;
  using End = vandor::pipes::two_point::PointEnd;
  constexpr ZQ_PRESS_DIFF ZQ_PIPEPRESCALC::*unlimited = &ZQ_PIPEPRESCALC::DP_FRIC_C;
  vandor::pipes::two_point::PointTies(
      m, 115, 167, PCALC(1), single,
      End{IN_F.P, VEL_IN, MW, RHO_IN, MWL, MWV, RHOL_IN, RHOV_IN, VISL_IN, VISG_IN, SIGMA1_IN,
          REYNO_IN, FTP_IN, LFVOL_IN, DP_FR_IN, DP_ELV_IN, DP_ACC_IN, unlimited});
  vandor::pipes::two_point::PointTies(
      m, 128, 186, PCALC(2), single,
      End{OUT_P.P, VEL, MW, RHO_OUT, MWL_OUT, MWV_OUT, RHOL_OUT, RHOV_OUT, VISL, VISG, SIGMA1, REYNO,
          FTP, LFVOL, DP_FR, DP_ELV, DP_ACC, unlimited});

  // The pressure balance: the outlet is the inlet less the mean of the two
  // points' drops, P_DROP kept off P_MIN by the ramp.
  m.block(141, [&] { m.eq(205, OUT_P.P + (P_DROP - IN_F.P)); });
  m.block(142, [&] { m.eq(206, PDROP1 == (DP_FR_IN + DP_ELV_IN) + DP_ACC_IN); });
  m.block(143, [&] { m.eq(207, PDROP2 == (DP_FR + DP_ELV) + DP_ACC); });
  m.block(144, [&] { m.eq(208, P_DROP == 0.5 * (PDROP1 + PDROP2)); });
  m.block(145, [&] {
    m.template call<ZQProc_PMINRAMP>(209, kDropCall, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROPR);
      p.Argument(OUT_P.P);
      p.Argument(*P_MIN);
      p.Argument(P_DROP);
    });
  });
  m.block(146, [&] { m.eq(210, RHOM_OUT == RHO_OUT * MW); });
  m.block(147, [&] {
    m.eq(211, ERO_VEL * sqrt(RHOM_OUT) == CERO_VEL);
    // Past the largest flux the two ends' mean friction passes no outlet
    // pressure meets the law (two_point/statements.h), weighed first: a
    // solve that cannot meet the law ends with a gas faster than sound.
    if (phases == Phases::Vapour || twoOrThree)
      vandor::pipes::two_point::RefusePastTwoPointLaw(m, *this, phases == Phases::Vapour,
                                                      PCALC(1).VOIDAGE >= 1.0 && PCALC(2).VOIDAGE >= 1.0, IN_F.F,
                                                      IN_F.P, OUT_P.P, L_EQV, DIAM, EFF, ANGLE);
    // Past the choke the two ends' equations still solve, at no state a
    // gas can be in.
    auto refuse = [&](const auto& gas) {
      vandor::pipes::RefuseFasterThanSound(m, gas, PathName() + ": choked at the outlet", IN_F.F, MW_OUT,
                                           AREA_PIPE, RHOM_OUT, OUT_P.P);
    };
    if (phases == Phases::Vapour)
      refuse([](const auto& passes) { return passes; });
    else if (twoOrThree)
      refuse([&](const auto& passes) { return VF_OUT >= 1.0 && passes; });
  });
}

template <class M>
void ZQ_PIPE_CDP::equationsBody(M& m) {
  const Layout& l =
      vandor::eq::SetUpChoice(m, m_layout, m_decided,
                                 [this] { return vandor::pipes::OptionLayout(*this); });
  endSubModelBlocks(m, l);
  geometryAndDelayBlocks(m, l);
  energyBlocks(m, l);
  transportAndPressureBlocks(m, l);
}

VR_DEFINE_EQUATIONS(ZQ_PIPE_CDP)
void ZQ_PIPE_CDP::starts(vandor::Starter& s) {
  // A trickle below EPS gives the residence time TAU - MTIME = V / FVOL
  // near what the clock's equation resolves beside the volume (a liquid's
  // at 1e-9 kmol/h some 4e10 h): said after a failed start.
  const std::string trickle =
      s.known(IN_F.F) && IN_F.F.v() > 0.0 && IN_F.F.v() < (*EPS).v()
          ? PathName() + ": the flow IN_F.F = " + zek::ShownNumber(IN_F.F.v()) + " kmol/h is below EPS = " +
                zek::ShownNumber((*EPS).v()) + " kmol/h: the transport delay's residence time TAU - MTIME = V / "
                "FVOL grows without bound as the flow stops, past what the block's clock resolves; for a pipe "
                "whose flow may stop use PIPE_CDP2 (PFREFFECT \"No\"), which holds what enters at rest"
          : std::string();
  s.noAnswer(trickle);
  // Given the flow, a user's start of the outlet's pressure is a guess the
  // walk replaces, weighed and shot as an unknown (as the two-point pipes'
  // walks do, two_point::Starts).
  zek::GuessesAside guesses;
  if (s.known(IN_F.F) && !zek::UserStartOnly(IN_F.F)) guesses.add(OUT_P.P);
  const bool flash = m_layout.phases == Phases::VapourLiquid || m_layout.phases == Phases::VapourLiquidLiquid;
  const bool liquid = m_layout.phases == Phases::Liquid;
  if (!flash && !liquid && m_layout.phases != Phases::Vapour) return;
  // The duty's limits read the outlet temperature the outlet's sub-model
  // gives: the outlet enthalpy on the energy balance at the duty's start.
  auto outlet = [&] {
    s.guess(OUT_P.H, H_DIFF);
    s.follow();
  };
  // With two liquids an end's liquid share and its first liquid's share
  // of it hold each other, LF = BETA LF1 + (1 - BETA) LF2 and BETA =
  // LF1 / LF, a loop no single equation opens.  Its roots are
  // (LF - LF1) (LF + LF1 - LF2) = 0: LF = LF1 at BETA = 1, wherever the
  // end has a first liquid, and LF = LF2 - LF1 at BETA = LF1 / (LF2 -
  // LF1), wherever the second is more than the first.  The walk opens it
  // at the root that carries the more liquid, the first where the second
  // liquid is less than twice the first, else the second (the two meet
  // there, so the answer moves continuously with the split).  Water with
  // a trace of hydrocarbon thus starts at BETA = 0, LF = LF2, where the
  // second liquid stands alone, and past the trace's solubility near it,
  // where a first liquid of a few parts in a million at BETA = 1 would
  // carry almost nothing (its end's density past any bound).  The inlet's
  // flash says how the liquids stand; the outlet starts as the inlet.
  if (m_layout.phases == Phases::VapourLiquidLiquid) {
    s.tied(PFLASH3I(1));
    double beta = 1.0;
    if (s.known(LF1_IN) && s.known(LF2_IN)) {
      const double lf1 = std::max(LF1_IN.v(), 0.0), lf2 = LF2_IN.v();
      if (lf2 > 2.0 * lf1) beta = lf1 / (lf2 - lf1);
    }
    for (ZQ_VarParam* end : {static_cast<ZQ_VarParam*>(&BETA_IN), static_cast<ZQ_VarParam*>(&BETA_OUT)})
      s.set(*end, beta);
  }
  // A gas past the two-point law's largest flux is weighed at its given
  // state, as the two-point pipes weigh it (two_point/starts.h,
  // PastTheLaw): a trial with the outlet at the inlet's pressure, said
  // after a failed start in place of what the refusal says of its
  // iterate.
  const std::string past =
      liquid ? std::string() : vandor::pipes::two_point::PastTheLaw(s, true, IN_F.F, IN_F.P, OUT_P.P, outlet);
  // Then the outlet pressure shot on the drop from the inlet's.  A liquid's
  // too: the outlet's viscosity reads the outlet's pressure, so without
  // the shot the walk reaches neither the Reynolds numbers nor the
  // friction factors, and a trickle (water at 2e-5 kmol/h, its factor
  // 64 / Re some 1e4) did not start from their defaults in 50 iterations.
  s.guess(OUT_P.H, H_DIFF);
  // Where the shot finds no root, the drop that leaves no pressure at the
  // outlet (two_point/starts.h), the outlet flashed at each pressure
  // weighed under the flashing sets: water at 1e5 kmol/h through 100 m of
  // a 0.1 m pipe from 5 bar drops some 330 bar wherever its outlet stands.
  auto dropPastTheInlet = [&](double inlet) {
    namespace tp = vandor::pipes::two_point;
    if (!s.known(IN_F.F)) return std::string();
    const tp::DropPastTheInlet w =
        tp::WeighDropPastTheInlet(s, OUT_P.P, P_DROP, inlet, (*P_MIN).v(), [&] { s.follow(); });
    const char* how = liquid  ? ", by the liquid's density, which its pressure hardly moves"
                      : flash ? ", the outlet flashed at each"
                              : "";
    return w.past() ? tp::NoOutletPressureLeft(*this, IN_F.F.v(), how, w, IN_F.P) : std::string();
  };

  const double inlet = s.known(IN_F.P) ? static_cast<double>(IN_F.P.v()) : NAN;
  const vandor::Starter::Outcome shot = s.shoot(OUT_P.P, P_DROP, inlet, [&] { s.follow(); });
  const std::string noOutlet =
      shot == vandor::Starter::Outcome::NoAnswer ? dropPastTheInlet(inlet) : std::string();
  s.follow();
  // Each weigh reads the flow, the inlet's pressure and the state that
  // enters; each trial solves the rest from them at its outlet pressure
  // (past the law's largest flux, the outlet at the inlet's).  Where they
  // are given or settled at the start no solve moves what it found, and
  // the start is refused before Newton's first step; a duty from the
  // surroundings reads the outlet's temperature, which the trials take at
  // the duty's start, so it is weighed among them
  // (two_point::EnteringOperands).
  std::vector<const ZQ_VarParam*> from = {&IN_F.F, &IN_F.P, &IN_F.T, &IN_F.H};
  for (const char* c : vandor::dsl::each(IN_F.ComponentList)) from.push_back(&IN_F.Z(c));
  if (m_layout.heat.thermal) from.push_back(&Q);
  if (!past.empty()) {
    if (vandor::pipes::PastTheTwoPointLaw(past, PathName()))
      s.noAnswer(past, from);
    else
      s.noAnswer(past);
    return;
  }
  if (noOutlet.empty()) {
    s.noAnswer(trickle);
    return;
  }
  s.noAnswer(noOutlet, from);
}

VR_MODEL_EXPORTS(PIPE_CDP)
