// The members both reactor vessels register alike, in runs (each vessel
// registers its own members between them), and the defaults and
// specifications both assign alike under their own statement numbers.
// Include only where a vessel's members and assignments are defined.
#pragma once
#include "boundary/dsl.h"

namespace vandor::reactor {

// The conversion and the options of the vessel.
template <class R, class Vessel>
void RegisterOptions(R& r, Vessel& x) {
  r(x.MJ_TO_GJ, "MJ_TO_GJ", nullptr);
  r(x.VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(x.RTYPE, "RTYPE", "Reactor type");
  r(x.VSTYPE, "VSTYPE", "Vessel type");
  r(x.HTYPE, "HTYPE", "Vessel head type");
  r(x.HEATOPT, "HEATOPT", "Heat transfer option");
  r(x.LMTDSPEC, "LMTDSPEC", "LMTD flow scheme");
}

// The unit switch, volume margins and compositions.
template <class R, class Vessel>
void RegisterCompositions(R& r, Vessel& x) {
  r(x.UOM, "UOM", nullptr);
  r(x.DEL_VL, "DEL_VL", nullptr);
  r(x.DEL_VU, "DEL_VU", nullptr);
  r(x.ZTANK, "ZTANK", nullptr);
  r(x.X, "X", "Liquid mole fraction");
  r(x.X1, "X1", "Liquid 1 mole fraction");
  r(x.X2, "X2", "Liquid 2 mole fraction");
  r(x.Y, "Y", "Vapor mole fraction");
  r(x.YIN, "YIN", nullptr);
  r(x.XIN, "XIN", nullptr);
  r(x.X1IN, "X1IN", nullptr);
  r(x.X2IN, "X2IN", nullptr);
  r(x.ZDELAY, "ZDELAY", nullptr);
}

// The delayed enthalpy, availabilities, inlet temperature and outlet flows.
template <class R, class Vessel>
void RegisterOutlet(R& r, Vessel& x) {
  r(x.HDELAY, "HDELAY", nullptr);
  r(x.AV, "AV", nullptr);
  r(x.TIN, "TIN", nullptr);
  r(x.FOUT, "FOUT", nullptr);
  r(x.F_OUT, "F_OUT", nullptr);
  r(x.Z_OUT, "Z_OUT", nullptr);
}

// The outlet stream, holdups, duties, volumes, medium and densities.
template <class R, class Vessel>
void RegisterContents(R& r, Vessel& x) {
  r(x.H_OUT, "H_OUT", nullptr);
  r(x.AV_OUT, "AV_OUT", nullptr);
  r(x.FL_OUT, "FL_OUT", "Liquid flow rate");
  r(x.FML_OUT, "FML_OUT", "Liquid mass flow rate");
  r(x.FV_OUT, "FV_OUT", "Vapor flow rate");
  r(x.FL_OUTR, "FL_OUTR", "Specified liquid flow rate");
  r(x.FML_OUTR, "FML_OUTR", "Specified liquid mass flow rate");
  r(x.FL_OVERFLOW, "FL_OVERFLOW", "Liquid overflow flow rate");
  r(x.FV_OUTR, "FV_OUTR", "Specified vapor flow rate");
  r(x.FV_OVERFLOW, "FV_OVERFLOW", "Vapor vent flow rate");
  r(x.P, "P", "Pressure");
  r(x.T, "T", "Reactor temperature");
  r(x.E, "E", "Internal energy");
  r(x.M, "M", "Total molar holdup");
  r(x.MC, "MC", "Component molar holdup");
  r(x.ML, "ML", "Liquid molar holdup");
  r(x.ML1, "ML1", "Liquid 1 molar holdup");
  r(x.ML2, "ML2", "Liquid 2 molar holdup");
  r(x.MV, "MV", "Vapor molar holdup");
  r(x.Q, "Q", "Reactor duty");
  r(x.QR, "QR", "Specified Reactor duty");
  r(x.QHT, "QHT", "Heat transfered from condensing/evaporating medium");
  r(x.QL, "QL", "Heat transfered from medium assuming complete condensation/evaporation");
  r(x.V, "V", "Reactor volume");
  r(x.V_TANK, "V_TANK", nullptr);
  r(x.VV, "VV", "Vapor volume");
  r(x.VL, "VL", "Liquid volume");
  r(x.VL1, "VL1", "Liquid 1 volume");
  r(x.VL2, "VL2", "Liquid 2 volume");
  r(x.T_MED, "T_MED", "Medium temperature");
  r(x.UA, "UA", "Overall heat transfer coeff. * area");
  r(x.TMED_IN, "TMED_IN", "Inlet medium temperature");
  r(x.TMED_OUT, "TMED_OUT", "Outlet medium temperature");
  r(x.TNORM, "TNORM", nullptr);
  r(x.LMTD, "LMTD", "Log mean temperature difference");
  r(x.HEATCP, "HEATCP", "Medium heat capacity");
  r(x.FL_MED, "FL_MED", "Medium flow rate");
  r(x.MASS_MED, "MASS_MED", "Medium mass holdup");
  r(x.LAMBDA_HEAT, "LAMBDA_HEAT", "Latent heat of heating/cooling medium");
  r(x.RHOIN, "RHOIN", nullptr);
  r(x.RHOLIN, "RHOLIN", nullptr);
  r(x.RHOL1IN, "RHOL1IN", nullptr);
  r(x.RHOL2IN, "RHOL2IN", nullptr);
  r(x.RHOVIN, "RHOVIN", nullptr);
  r(x.RHOL, "RHOL", "Liquid molar density");
  r(x.RHOL1, "RHOL1", "Liquid 1 molar density");
  r(x.RHOL2, "RHOL2", "Liquid 2 molar density");
  r(x.RHOV, "RHOV", "Vapor molar density");
}

// Enthalpies, molar weights, fractions, geometry and solution mode.
template <class R, class Vessel>
void RegisterProperties(R& r, Vessel& x) {
  r(x.H, "H", "Total molar enthalpy");
  r(x.HL, "HL", "Liquid molar enthalpy");
  r(x.HL1, "HL1", "Liquid 1 molar enthalpy");
  r(x.HL2, "HL2", "Liquid 2 molar enthalpy");
  r(x.HV, "HV", "Vapor molar enthalpy");
  r(x.MW, "MW", "Mixed molar weight");
  r(x.MWL, "MWL", "Liquid molar weight");
  r(x.MWL1, "MWL1", "Liquid 1 molar weight");
  r(x.MWL2, "MWL2", "Liquid 2 molar weight");
  r(x.MWV, "MWV", "Vapor molar weight");
  r(x.LFIN, "LFIN", nullptr);
  r(x.LF1IN, "LF1IN", nullptr);
  r(x.LF2IN, "LF2IN", nullptr);
  r(x.VFIN, "VFIN", nullptr);
  r(x.LF, "LF", "Liquid molar fraction");
  r(x.LF1, "LF1", "Liquid 1 molar fraction");
  r(x.LF2, "LF2", "Liquid 2 molar fraction");
  r(x.VF, "VF", "Vapor fraction");
  r(x.VF_OUT, "VF_OUT", "Specified vapor molar fraction");
  r(x.BETA, "BETA", "Moles liquid 1 / total moles liquid");
  r(x.DIAM, "DIAM", "Reactor diameter");
  r(x.L, "L", "Reactor length");
  r(x.TAU, "TAU", "Process time constant");
  r(x.P_DROP, "P_DROP", "Pressure drop");
  r(x.P_DROPR, "P_DROPR", "Specified pressure drop");
  r(x.FVOL0, "FVOL0", "Inlet volumetric flow rate");
  r(x.FVOL, "FVOL", "Outlet volumetric flow rate");
  r(x.VCUM, "VCUM", nullptr);
  r(x.VCUM_OLD, "VCUM_OLD", nullptr);
  r(x.LEVEL, "LEVEL", "Liquid level");
  r(x.LEVEL2, "LEVEL2", "Liquid interface level");
  r(x.SOLMODE, "SOLMODE", nullptr);
}

// The heat and control ports.
template <class R, class Vessel>
void RegisterHeatAndControlPorts(R& r, Vessel& x) {
  r.port(x.IN_HS, "IN_HS", "Heat stream(Optional; any number)", ZQ_DirInput);
  r.port(x.OUT_HS, "OUT_HS", "Heat stream (Optional)", ZQ_DirOutput);
  r.port(x.INPUTSIGNAL2, "INPUTSIGNAL2", nullptr, ZQ_DirInput);
  r.port(x.OUTPUTSIGNAL2, "OUTPUTSIGNAL2", nullptr, ZQ_DirOutput);
}

// Statements first to first + 9: even start fractions in ZTANK to ZDELAY,
// the count taken afresh for every element.
template <class A, class Vessel>
void EvenCompositions(A& a, Vessel& x, int first) {
  int seq = first;
  for (auto* array : {&x.ZTANK, &x.X, &x.X1, &x.X2, &x.Y, &x.YIN, &x.XIN, &x.X1IN, &x.X2IN, &x.ZDELAY}) {
    for (const char* c : dsl::each(x.ComponentList))
      a(seq, (*array)(c), 1.0 / SizeOfSet((*x.ComponentList).Components.v()));
    ++seq;
  }
}

// Statements first to first + 6: the medium's inputs are given.
template <class A, class Vessel>
void FixedMedium(A& a, Vessel& x, int first) {
  int seq = first;
  for (ZQ_Variable* v : {static_cast<ZQ_Variable*>(&x.T_MED), static_cast<ZQ_Variable*>(&x.UA),
                         static_cast<ZQ_Variable*>(&x.TMED_IN), static_cast<ZQ_Variable*>(&x.HEATCP),
                         static_cast<ZQ_Variable*>(&x.FL_MED), static_cast<ZQ_Variable*>(&x.MASS_MED),
                         static_cast<ZQ_Variable*>(&x.LAMBDA_HEAT)})
    a(seq++, v->SPEC(), ZQ_Fixed);
}

// Statements first to first + 3, by reactor type: an instantaneous
// reactor's pressure is given, so is a liquid stirred tank's; the drop is
// given for a pressure-driven stirred tank and a plug-flow section.
template <class A, class Vessel>
void PressureSpecifications(A& a, Vessel& x, int first) {
  using dsl::is;
  if (is(x.RTYPE, "Instantaneous")) {
    a(first, x.P.SPEC(), ZQ_Fixed);
  } else if (is(x.RTYPE, "CSTR")) {
    if (is(x.VALIDPHASES, "Liquid-Only") || is(x.VALIDPHASES, "Liquid-FreeWater"))
      a(first + 1, x.P.SPEC(), ZQ_Fixed);
    if (x.PDRIVEN.v()) a(first + 2, x.P_DROPR.SPEC(), ZQ_Fixed);
  } else if (is(x.RTYPE, "PFR")) {
    a(first + 3, x.P_DROPR.SPEC(), ZQ_Fixed);
  }
}

// Heat streams enter through IN_HS and OUT_HS is not linked: the streams
// give the duty.
template <class Vessel>
bool HeatStreamsIn(Vessel& x) {
  return SizeOfSet(x.IN_HS.ConnectionNames().v()) > 0 && !x.OUT_HS.LINKED.v();
}

// Statements first to first + 2, by heat option: the specified duty is
// given unless heat streams give it; a "Dynamic" medium's outlet
// temperature is a state.
template <class A, class Vessel>
void HeatSpecifications(A& a, Vessel& x, int first) {
  using dsl::is;
  if (is(x.HEATOPT, "Constant duty")) {
    if (HeatStreamsIn(x))
      a(first, x.QR.SPEC(), ZQ_Free);
    else
      a(first + 1, x.QR.SPEC(), ZQ_Fixed);
  } else if (is(x.HEATOPT, "Dynamic")) {
    a(first + 2, x.TMED_OUT.SPEC(), ZQ_Initial);
  }
}

}  // namespace vandor::reactor
