// The registrations the two-point twins share, in their order: the
// flowsheet-wide members, the end states with their phase properties,
// drops and transport properties (AREA_PIPE to Z_OUT), the last flash
// pairs with the pressure-drop points (ZQ_PFLASH2WI_SET1 to PCALC), and
// the polymer attributes (POLYMER to OUT_P_SFLOWC).  The twins describe their
// velocities in words of their own.
#pragma once
#include "models/pipes/three_phase_points.h"

namespace vandor::pipes::two_point {

// The flowsheet-wide members (DELTA_T to UCF6), first in both twins.
template <class R, class Pipe>
void RegisterGlobals(R& r, Pipe& p) {
  // Each call passes the member, its name as text and a description, nullptr where it has none.
  // The order of the calls is the order of registration, so moving a line changes it for both
  // twins.
  r(p.DELTA_T, "DELTA_T", nullptr);
  r(p.EPS, "EPS", nullptr);
  r(p.GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(p.GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
  r(p.GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(p.PI, "PI", nullptr);
  r(p.T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(p.T_MIN, "T_MIN", "Temperature lower limit (C)");
  // The names run in text order, not by number, which puts UCF12 ahead of UCF3.
  r(p.UCF1, "UCF1", nullptr);
  r(p.UCF12, "UCF12", nullptr);
  r(p.UCF13, "UCF13", nullptr);
  r(p.UCF15, "UCF15", nullptr);
  r(p.UCF3, "UCF3", nullptr);
  r(p.UCF6, "UCF6", nullptr);
}

// Registers the members of single-phase, two-phase and two-liquid ends alike, without a branch, so
// Pipe must have them all whatever its phase option. The two velocity texts are both const char*,
// the outlet's first: swapped arguments still compile and label VEL as the inlet's and VEL_IN as
// the outlet's.
template <class R, class Pipe>
void RegisterEndStates(R& r, Pipe& p, const char* outletVelocity, const char* inletVelocity) {
  r(p.AREA_PIPE, "AREA_PIPE", "Pipe area");
  r(p.BETA_IN, "BETA_IN", "Inlet liquid molar ratio");
  r(p.BETA_OUT, "BETA_OUT", "Outlet liquid molar ratio");
  // Acceleration, friction and elevation take three members each: the pipe's figure, then the
  // inlet's and the outlet's.
  r(p.DP_ACC, "DP_ACC", "Acceleration pressure drop");
  r(p.DP_ACC_IN, "DP_ACC_IN", "Inlet acceleration pressure drop");
  r(p.DP_ACC_OUT, "DP_ACC_OUT", "Outlet acceleration pressure drop");
  r(p.DP_FR, "DP_FR", "Frictional pressure drop");
  r(p.DP_FR_IN, "DP_FR_IN", "Inlet frictional pressure drop");
  r(p.DP_FR_OUT, "DP_FR_OUT", "Outlet frictional pressure drop");
  // Below 0 in a falling pipe. The starts read it at zero flow, where the drop is the head alone,
  // to tell whether the given pressures would drive the flow backwards.
  r(p.DP_ELV, "DP_ELV", "Elevation pressure drop");
  r(p.DP_ELV_IN, "DP_ELV_IN", "Inlet elevation pressure drop");
  r(p.DP_ELV_OUT, "DP_ELV_OUT", "Outlet elevation pressure drop");
  r(p.ERO_VEL, "ERO_VEL", "Erosion velocity");
  r(p.FTP_IN, "FTP_IN", nullptr);
  r(p.FTP, "FTP", "Two phase factor");
  r(p.FVOL, "FVOL", "Volumetric flow rate");
  r(p.FVOL_ABS, "FVOL_ABS", nullptr);
  r(p.FVOL0, "FVOL0", "Inlet volumetric flow rate");
  // With the plug-flow delay this is the delayed H_IN, and the energy balance reads it in place of
  // H_IN. The starts set it, like ZDELAY for each component of Z_IN, from the entering value.
  r(p.HDELAY, "HDELAY", nullptr);
  r(p.H_DIFF, "H_DIFF", nullptr);
  r(p.H_IN, "H_IN", "Inlet mixture enthalpy");
  r(p.H_OUT, "H_OUT", "Outlet mixture enthalpy");
  // HL_IN and HL_OUT serve two-phase ends with one liquid, the HL1 and HL2 members ends with two.
  // A pipe of one liquid alone ties its outlet's HL to H_OUT instead.
  r(p.HL_IN, "HL_IN", "Inlet liquid molar enthalpy");
  r(p.HL1_IN, "HL1_IN", "Inlet liquid 1 molar enthalpy");
  r(p.HL2_IN, "HL2_IN", "Inlet liquid 2 molar enthalpy");
  r(p.HV_IN, "HV_IN", "Inlet vapor molar enthalpy");
  r(p.HL_OUT, "HL_OUT", "Outlet liquid molar enthalpy");
  r(p.HL1_OUT, "HL1_OUT", "Outlet liquid 1 molar enthalpy");
  r(p.HL2_OUT, "HL2_OUT", "Outlet liquid 2 molar enthalpy");
  r(p.HV_OUT, "HV_OUT", "Outlet vapor molar enthalpy");
  r(p.LF_IN, "LF_IN", "Inlet liqud phase molar faction");
  r(p.LF1_IN, "LF1_IN", "Inlet liquid 1 phase molar fraction");
  r(p.LF2_IN, "LF2_IN", "Inlet liquid 2 phase molar fraction");
  r(p.LF_OUT, "LF_OUT", "Outlet liqud phase molar faction");
  r(p.LF1_OUT, "LF1_OUT", "Outlet liquid 1 phase molar fraction");
  r(p.LF2_OUT, "LF2_OUT", "Outlet liquid 2 phase molar fraction");
  r(p.LFVOL_IN, "LFVOL_IN", nullptr);
  r(p.LFVOL, "LFVOL", nullptr);
  r(p.MW, "MW", "Inlet total molweight");
  // MWL, MWL1, MWL2 and MWV hold the inlet's molar weights, which their texts leave unsaid: the
  // inlet sub-models are tied to them and the outlet ones to the _OUT members.
  r(p.MWL, "MWL", "Liquid molar weight");
  r(p.MWL1, "MWL1", "Liquid 1 molar weight");
  r(p.MWL2, "MWL2", "Liquid 2 molar weight");
  r(p.MWV, "MWV", "Vapor molar weight");
  r(p.MW_OUT, "MW_OUT", "Outlet total molweight");
  r(p.MWL_OUT, "MWL_OUT", "Outlet liquid molar weight");
  r(p.MWL1_OUT, "MWL1_OUT", "Outlet liquid 1 molar weight");
  r(p.MWL2_OUT, "MWL2_OUT", "Outlet liquid 2 molar weight");
  r(p.MWV_OUT, "MWV_OUT", "Outlet vapor molar weight");
  // P_DROP is the mean of the ends' drops, on which the starts shoot the flow; P_DROPR is the one
  // the pressure balance P_OUT + P_DROPR - P_IN = 0 reads. With 10 bar at the inlet and 9 at the
  // outlet P_DROPR is 1; where the flow runs back it is below 0.
  r(p.P_DROP, "P_DROP", "Pressure drop");
  r(p.P_DROPR, "P_DROPR", "Specified pressure drop");
  // PDROP1 is the drop at the inlet's conditions and PDROP2 at the outlet's. When the starts look
  // for a flow to begin from, they hold the one at the entering end against that end's pressure.
  r(p.PDROP1, "PDROP1", nullptr);
  r(p.PDROP2, "PDROP2", nullptr);
  r(p.P_IN, "P_IN", "Inlet pressure");
  r(p.P_OUT, "P_OUT", "Outlet pressure");
  r(p.Q, "Q", "Actual heat duty");
  r(p.QR, "QR", "Specified heat duty");
  r(p.RELRUF, "RELRUF", "Pipe relative roughness");
  // Without a suffix REYNO means the outlet, as do VEL, VISG, VISL and VISMX; the molar weights go
  // the other way, their plain names being the inlet's.
  r(p.REYNO, "REYNO", "Outlet Reynolds number");
  r(p.REYNO_IN, "REYNO_IN", "Inlet Reynolds number");
  r(p.REYNO_ABS, "REYNO_ABS", nullptr);
  r(p.REYNO_IN_ABS, "REYNO_IN_ABS", nullptr);
  r(p.RHO_IN, "RHO_IN", "Inlet mixture molar density");
  r(p.RHOL_IN, "RHOL_IN", "Inlet liquid molar density");
  r(p.RHOL1_IN, "RHOL1_IN", "Inlet liquid 1 molar density");
  r(p.RHOL2_IN, "RHOL2_IN", "Inlet liquid 2 molar density");
  r(p.RHOV_IN, "RHOV_IN", "Inlet vapor molar density");
  r(p.RHO_OUT, "RHO_OUT", "Outlet mixture molar density");
  r(p.RHOL_OUT, "RHOL_OUT", "Outlet liquid molar density");
  r(p.RHOL1_OUT, "RHOL1_OUT", "Outlet liquid 1 molar density");
  r(p.RHOL2_OUT, "RHOL2_OUT", "Outlet liquid 2 molar density");
  // A mass density among molar ones: RHO_OUT and the RHOL and RHOV members count moles, so going
  // from one kind to the other takes a molar weight.
  r(p.RHOM_OUT, "RHOM_OUT", "Mixture mass density");
  r(p.RHOV_OUT, "RHOV_OUT", "Outlet vapor molar density");
  r(p.SIGMA1_IN, "SIGMA1_IN", nullptr);
  r(p.SIGMA1, "SIGMA1", nullptr);
  r(p.SOLMODE, "SOLMODE", nullptr);
  r(p.T_IN, "T_IN", "Inlet temperature");
  r(p.T_OUT, "T_OUT", "Outlet temperature");
  r(p.TAU, "TAU", "Time constant");
  r(p.V_PIPE, "V_PIPE", "Pipe volume");
  r(p.V, "V", "Equivalent volume");
  r(p.VCUM, "VCUM", nullptr);
  r(p.VCUM_OLD, "VCUM_OLD", nullptr);
  r(p.VEL, "VEL", outletVelocity);
  r(p.VEL_IN, "VEL_IN", inletVelocity);
  r(p.VEL_ABS, "VEL_ABS", nullptr);
  r(p.VEL_IN_ABS, "VEL_IN_ABS", nullptr);
  r(p.VF_IN, "VF_IN", "Inlet vapor phase molar fraction");
  r(p.VF_OUT, "VF_OUT", "Outlet vapor phase molar fraction");
  r(p.VISG, "VISG", "Outlet vapor viscosity");
  r(p.VISG_IN, "VISG_IN", "Inlet vapor viscosity");
  r(p.VISL, "VISL", "Outlet liquid viscosity");
  r(p.VISL_IN, "VISL_IN", "Inlet liquid viscosity");
  r(p.VISMX, "VISMX", "Outlet mixture viscosity");
  r(p.VISMX_IN, "VISMX_IN", "Inlet mixture viscosity");
  // The ties of a single-phase pipe leave the X and Y members alone, since they join the phase's
  // composition to Z_IN and Z_OUT.
  r(p.X_IN, "X_IN", "Inlet liquid mole fraction");
  r(p.X1_IN, "X1_IN", "Inlet liquid 1 mole fraction");
  r(p.X2_IN, "X2_IN", "Inlet liquid 2 mole fraction");
  r(p.Y_IN, "Y_IN", "Inlet vapor mole fraction");
  r(p.X_OUT, "X_OUT", "Outlet liquid mole fraction");
  r(p.X1_OUT, "X1_OUT", "Outlet liquid 1 mole fraction");
  r(p.X2_OUT, "X2_OUT", "Outlet liquid 2 mole fraction");
  r(p.Y_OUT, "Y_OUT", "Outlet vapor mole fraction");
  r(p.ZDELAY, "ZDELAY", nullptr);
  r(p.Z_IN, "Z_IN", "Inlet mixture mole fraction");
  r(p.Z_OUT, "Z_OUT", "Outlet mixture mole fraction");
}

// Each presence set just before its array, the free-water pair first.
template <class R, class Pipe>
void RegisterFlashPoints(R& r, Pipe& p) {
  r(p.ZQ_PFLASH2WI_SET1, "ZQ_PFLASH2WI_SET1", nullptr);
  r(p.PFLASH2WI, "PFLASH2WI", nullptr);
  r(p.ZQ_PFLASH2WO_SET1, "ZQ_PFLASH2WO_SET1", nullptr);
  r(p.PFLASH2WO, "PFLASH2WO", nullptr);
  // Carries the range on to PCALC; called last, so that the free-water pair stays ahead of what it
  // registers.
  RegisterThreePhasePoints(r, p);
}

// Registers without looking at POLYMER, so a pipe that carries no polymer needs these members too.
// PS is the one entry here with a description.
template <class R, class Pipe>
void RegisterPolymer(R& r, Pipe& p) {
  r(p.POLYMER, "POLYMER", nullptr);
  r(p.SEGMENTS, "SEGMENTS", nullptr);
  r(p.PS, "PS", "Polymer parachor");
  // Three groups of inlet, outlet and delayed member follow, in the order ZMOM, SFLOW, SMOM. The
  // IN_F_ and OUT_P_ groups at the end run ZMOMC, SMOMC, SFLOWC, so the lists cannot be matched by
  // position.
  r(p.ZMOMC_IN, "ZMOMC_IN", nullptr);
  r(p.ZMOMC_OUT, "ZMOMC_OUT", nullptr);
  r(p.ZMOMDELAY, "ZMOMDELAY", nullptr);
  r(p.SFLOWC_IN, "SFLOWC_IN", nullptr);
  r(p.SFLOWC_OUT, "SFLOWC_OUT", nullptr);
  r(p.SFLOWDELAY, "SFLOWDELAY", nullptr);
  r(p.SMOMC_IN, "SMOMC_IN", nullptr);
  r(p.SMOMC_OUT, "SMOMC_OUT", nullptr);
  r(p.SMOMDELAY, "SMOMDELAY", nullptr);
  r(p.MWC, "MWC", nullptr);
  r(p.SIGMA_NP_IN, "SIGMA_NP_IN", nullptr);
  r(p.SIGMA_NP_OUT, "SIGMA_NP_OUT", nullptr);
  r(p.SIGMA_P_IN, "SIGMA_P_IN", nullptr);
  r(p.SIGMA_P_OUT, "SIGMA_P_OUT", nullptr);
  r(p.RHOPOL_IN, "RHOPOL_IN", nullptr);
  r(p.RHOPOL_OUT, "RHOPOL_OUT", nullptr);
  r(p.X_NP_IN, "X_NP_IN", nullptr);
  r(p.X_NP_OUT, "X_NP_OUT", nullptr);
  // The trailing underscore belongs to the registered name as well as to the member.
  r(p.X_P_, "X_P_", nullptr);
  r(p.WPIN, "WPIN", nullptr);
  r(p.WPOUT, "WPOUT", nullptr);
  r(p.IN_F_ZMOMC, "IN_F_ZMOMC", nullptr);
  r(p.IN_F_SMOMC, "IN_F_SMOMC", nullptr);
  r(p.IN_F_SFLOWC, "IN_F_SFLOWC", nullptr);
  r(p.OUT_P_ZMOMC, "OUT_P_ZMOMC", nullptr);
  r(p.OUT_P_SMOMC, "OUT_P_SMOMC", nullptr);
  r(p.OUT_P_SFLOWC, "OUT_P_SFLOWC", nullptr);
}

}  // namespace vandor::pipes::two_point
