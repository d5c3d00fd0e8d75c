// The distributed pipe block: registration, defaults, the index sets
// along the pipe and its exports.  The equations are pipe_int_equations.h.
#include "models/pipes/pipe_int/pipe_int.h"
#include "models/common/outflow_bounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "models/common/common_components.h"
#include "models/pipes/choke.h"
#include "models/pipes/two_point/starts.h"
#include "platform/zek/zek_messages.h"

template <class R>
void ZQ_PIPE_INT::members(R& r) {
  r(DEL_PL, "DEL_PL", nullptr);
  r(DEL_PU, "DEL_PU", nullptr);
  r(DEL_VL, "DEL_VL", nullptr);
  r(DEL_VU, "DEL_VU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(PI, "PI", nullptr);
  r(STRAVAIL, "STRAVAIL", nullptr);
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF1, "UCF1", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF13, "UCF13", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(V_HEEL, "V_HEEL", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(UOM, "UOM", nullptr);
  r(HLDTYP, "HLDTYP", "Holdup correlation");
  r(FRICTYP, "FRICTYP", "Friction correlation");
  r(HTOPT, "HTOPT", "Thermal specification type");
  r(HTSPEC, "HTSPEC", "Include ambient heat transfer?");
  r(HFLUX, "HFLUX", "Include heat flux?");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(NPTS, "NPTS", "Number of elements");
  r(NPOINTS, "NPOINTS", nullptr);
  r(NRANGE, "NRANGE", nullptr);
  r(AV, "AV", nullptr);
  r(Z_IN, "Z_IN", nullptr);
  r(F_IN, "F_IN", nullptr);
  r(P_DROPIN, "P_DROPIN", nullptr);
  r(X_IN, "X_IN", nullptr);
  r(X1_IN, "X1_IN", nullptr);
  r(X2_IN, "X2_IN", nullptr);
  r(Y_IN, "Y_IN", nullptr);
  r(T_, "T_", "Temperature");
  r(P_, "P_", "Pressure");
  r(F_, "F_", "Mixture molar flow rate");
  r(FM_, "FM_", "Mixture mass flow rate");
  r(Z_, "Z_", "Component mole fraction");
  r(MC_, "MC_", "Component molar holdup");
  r(M_, "M_", "Total molar holdup");
  r(H_, "H_", "Mixture molar enthalpy");
  r(RHOM_, "RHOM_", "Mixture mass density");
  r(FTP_, "FTP_", "Friction factor");
  r(LFVOL_, "LFVOL_", "Liquid volume fraction");
  r(REYNO_, "REYNO_", "Reynolds number");
  r(RHOM1_, "RHOM1_", nullptr);
  r(SIGMA1_, "SIGMA1_", nullptr);
  r(VISMX_, "VISMX_", nullptr);
  r(ERO_VEL_, "ERO_VEL_", "Erosion velocity");
  r(SONIC_VEL_, "SONIC_VEL_", "Sonic velocity");
  r(VEL_, "VEL_", "Mixture velocity");
  r(E_, "E_", "Heat holdup");
  r(Q_, "Q_", "Actual duty");
  r(P_DROP_, "P_DROP_", "Pressure drop");
  r(DP_FR_, "DP_FR_", "Frictional pressure drop");
  r(DP_ELV_, "DP_ELV_", "Elevation pressure drop");
  r(DP_ACC_, "DP_ACC_", "Acceleration pressure drop");
  r(MW_, "MW_", "Mixture molar weight");
  r(RHO_, "RHO_", "Mixture molar density");
  r(V_, "V_", "Vapor volume");
  r(VISG_, "VISG_", "Gas viscosity");
  r(VISL_, "VISL_", "Liquid viscosity");
  r(FL_, "FL_", "Liquid molar flow rate");
  r(FL1_, "FL1_", "Liquid 1 molar flow rate");
  r(FL2_, "FL2_", "Liquid 2 molar flow rate");
  r(FV_, "FV_", "Vapor molar flow rate");
  r(X_, "X_", "Liquid mole fraction");
  r(X1_, "X1_", "Liquid 1 mole fraction");
  r(X2_, "X2_", "Liquid 2 mole fraction");
  r(Y_, "Y_", "Vapor mole fraction");
  r(ML_, "ML_", "Liquid molar holdup");
  r(ML1_, "ML1_", "Liquid 1 molar holdup");
  r(ML2_, "ML2_", "Liquid 2 molar holdup");
  r(MV_, "MV_", "Vapor molar holdup");
  r(BETA_, "BETA_", "Liquid molar ratio");
  r(RHOML_, "RHOML_", "Liquid mass density");
  r(RHOML1_, "RHOML1_", "Liquid 1 mass density");
  r(RHOML2_, "RHOML2_", "Liquid 2 mass density");
  r(RHOL_, "RHOL_", "Liquid molar density");
  r(RHOL1_, "RHOL1_", "Liquid 1 molar density");
  r(RHOL2_, "RHOL2_", "Liquid 2 molar density");
  r(RHOV_, "RHOV_", "Vapor molar density");
  r(VL_, "VL_", "Liquid volume");
  r(VL1_, "VL1_", "Liquid 1 volume");
  r(VL2_, "VL2_", "Liquid 2 volume");
  r(VV_, "VV_", "Vapor volume");
  r(HV_, "HV_", "Vapor molar enthalpy");
  r(HL_, "HL_", "Liquid molar enthalpy");
  r(HL1_, "HL1_", "Liquid 1 molar enthalpy");
  r(HL2_, "HL2_", "Liquid 2 molar enthalpy");
  r(MWL_, "MWL_", "Liquid molar weight");
  r(MWL1_, "MWL1_", "Liquid 1 molar weight");
  r(MWL2_, "MWL2_", "Liquid 2 molar weight");
  r(MWV_, "MWV_", "Vapor molar weight");
  r(LF_, "LF_", "Liquid phase molar fraction");
  r(LF1_, "LF1_", "Liquid 1 phase molar fraction");
  r(LF2_, "LF2_", "Liquid 2 phase molar fraction");
  r(VF_, "VF_", "Vapor fraction");
  r(P_DROPR_, "P_DROPR_", "Pressure drop");
  r(QR_, "QR_", "Required duty");
  r(RELRUF, "RELRUF", "Relative roughness");
  r(ZAVG, "ZAVG", nullptr);
  r(DX, "DX", nullptr);
  r(QIN, "QIN", nullptr);
  r(QINR, "QINR", "Required inlet duty");
  r(H_DIFF, "H_DIFF", nullptr);
  r(L_PROF, "L_PROF", nullptr);
  r(TAMB_IN, "TAMB_IN", "Inlet ambient temperature");
  r(TAMB_OUT, "TAMB_OUT", "Outlet ambient temperature");
  r(U, "U", "Overall heat transfer coefficient");
  r(QAD, "QAD", "Heat flux");
  r(DV, "DV", "Element volume");
  r(V_PIPE, "V_PIPE", "Pipe volume");
  r(CERO_VEL, "CERO_VEL", "Erosion velocity constant");
  r(L, "L", "Pipe specified length");
  r(DIAM, "DIAM", "Pipe diameter");
  r(ANGLE, "ANGLE", "Pipe angle");
  r(EFF, "EFF", "Pipe efficiency");
  r(AREA_PIPE, "AREA_PIPE", "Pipe area");
  r(RUFF, "RUFF", "Pipe roughness");
  r.port(IN_F, "IN_F", nullptr, ZQ_DirInput, 0);
  r.port(OUT_P, "OUT_P", nullptr, ZQ_DirOutput, 0);
  r(ZQ_PVAPI_SET1, "ZQ_PVAPI_SET1", nullptr);
  r(PVAPI, "PVAPI", nullptr);
  r(ZQ_PLIQI_SET1, "ZQ_PLIQI_SET1", nullptr);
  r(PLIQI, "PLIQI", nullptr);
  r(ZQ_PFLASH2I_SET1, "ZQ_PFLASH2I_SET1", nullptr);
  r(PFLASH2I, "PFLASH2I", nullptr);
  r(ZQ_PFLASH3I_SET1, "ZQ_PFLASH3I_SET1", nullptr);
  r(PFLASH3I, "PFLASH3I", nullptr);
  r(ZQ_PVAP__SET1, "ZQ_PVAP__SET1", nullptr);
  r(PVAP_, "PVAP_", nullptr);
  r(ZQ_PLIQ__SET1, "ZQ_PLIQ__SET1", nullptr);
  r(PLIQ_, "PLIQ_", nullptr);
  r(ZQ_PFLASH2__SET1, "ZQ_PFLASH2__SET1", nullptr);
  r(PFLASH2_, "PFLASH2_", nullptr);
  r(ZQ_PFLASH3__SET1, "ZQ_PFLASH3__SET1", nullptr);
  r(PFLASH3_, "PFLASH3_", nullptr);
  r(PCALC_, "PCALC_", nullptr);
}
template void ZQ_PIPE_INT::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PIPE_INT::dims() {
  auto over = [](auto&... sets) {
    return [&](auto&... arrays) { ((*arrays).SetDim(sets...), ...); };
  };
  (*AV).SetDim(**STRAVAIL);
  over(*ComponentList)(Z_IN, X_IN, X1_IN, X2_IN, Y_IN);
  over(NRANGE)(T_, P_);
  over(NPOINTS)(F_, FM_);
  over(NPOINTS, *ComponentList)(Z_, MC_);
  over(NPOINTS)(M_);
  over(NRANGE)(H_);
  over(NPOINTS)(RHOM_);
  over(NRANGE)(FTP_, LFVOL_, REYNO_, RHOM1_, SIGMA1_, VISMX_);
  over(NPOINTS)(ERO_VEL_, SONIC_VEL_);
  over(NRANGE)(VEL_);
  over(NPOINTS)(E_, Q_);
  over(NRANGE)(P_DROP_, DP_FR_, DP_ELV_, DP_ACC_, MW_, RHO_);
  over(NPOINTS)(V_);
  over(NRANGE)(VISG_, VISL_);
  over(NPOINTS)(FL_, FL1_, FL2_, FV_);
  over(NPOINTS, *ComponentList)(X_, X1_, X2_, Y_);
  over(NPOINTS)(ML_, ML1_, ML2_, MV_);
  over(NRANGE)(BETA_, RHOML_, RHOML1_, RHOML2_, RHOL_, RHOL1_, RHOL2_, RHOV_);
  over(NPOINTS)(VL_, VL1_, VL2_, VV_);
  over(NRANGE)(HV_, HL_, HL1_, HL2_, MWL_, MWL1_, MWL2_, MWV_, LF_, LF1_, LF2_, VF_, P_DROPR_);
  over(NPOINTS)(QR_);
  over(NRANGE)(L_PROF);
  (*PVAPI).SetDim(ZQ_PVAPI_SET1);
  (*PLIQI).SetDim(ZQ_PLIQI_SET1);
  (*PFLASH2I).SetDim(ZQ_PFLASH2I_SET1);
  (*PFLASH3I).SetDim(ZQ_PFLASH3I_SET1);
  (*PVAP_).SetDim(ZQ_PVAP__SET1);
  (*PLIQ_).SetDim(ZQ_PLIQ__SET1);
  (*PFLASH2_).SetDim(ZQ_PFLASH2__SET1);
  (*PFLASH3_).SetDim(ZQ_PFLASH3__SET1);
  (*PCALC_).SetDim(NRANGE);
}

template <class A>
void ZQ_PIPE_INT::globalDefaults(A& a) {
  a(1, *DEL_PL, 0.0001);
  a(2, *DEL_PU, 5.0);
  a(3, *DEL_VL, -0.005);
  a(4, *DEL_VU, -0.005);
  a(5, *DELTA_T, 5.0);
  a(6, *EPS, 0.00001);
  a(7, *F_MAX, 1000000.0);
  a(8, *GLOBALPDRIVEN, false);
  a(9, *GLOBALTIMESCALER, 3600.0);
  a(10, *P_MAX, 500.0);
  a(11, *P_MIN, 0.00001);
  a(12, *PI, 3.141593);
  a(13, *STRAVAIL, ZQ_StrSetValue("Liquid\"Vapor\""));
  a(14, *T_MAX, 1995.0);
  a(15, *T_MIN, -214.0);
  a(16, *UCF1, 3600.0);
  a(17, *UCF12, 273.15);
  a(18, *UCF13, 0.0001);
  a(19, *UCF3, 100000.0);
  a(20, *UCF6, 0.0036);
  a(21, *V_HEEL, -0.001);
}

// Statements 22 to 29, on both passes: the inlet sub-model the phase text
// names gets element 1, the element sub-models 1 to NPTS.
template <class A>
void ZQ_PIPE_INT::internalSets(A& a) {
  const Phases p = vandor::pipes::SelectedPhases(VALIDPHASES);
  const int n = NPTS.v();
  auto elements = [&](int seq, ZQ_Set& set, Phases which) {
    a.set(seq, set, ZQ_IntSetValue(1, p == which ? n : 0));
  };
  a.presence(22, ZQ_PVAPI_SET1, p == Phases::Vapour);
  a.presence(23, ZQ_PLIQI_SET1, p == Phases::Liquid);
  a.presence(24, ZQ_PFLASH2I_SET1, p == Phases::VapourLiquid);
  a.presence(25, ZQ_PFLASH3I_SET1, p == Phases::VapourLiquidLiquid);
  elements(26, ZQ_PVAP__SET1, Phases::Vapour);
  elements(27, ZQ_PLIQ__SET1, Phases::Liquid);
  elements(28, ZQ_PFLASH2__SET1, Phases::VapourLiquid);
  elements(29, ZQ_PFLASH3__SET1, Phases::VapourLiquidLiquid);
}

template <class A>
void ZQ_PIPE_INT::assignments(A& a) {
  using vandor::dsl::each;
  // The pipe's size is only ever above 0; the pipe carries no reverse
  // flow, so the feed the user gives (the port not connected) only
  // enters; the wall passes heat down the temperature difference only (U,
  // untyped, is at least 0).
  L.RequireAboveLower(), DIAM.RequireAboveLower(), AREA_PIPE.RequireAboveLower(), V_PIPE.RequireAboveLower(),
      DX.RequireAboveLower(), DV.RequireAboveLower();
  IN_F.F.RequireNotNegative(!IN_F.LINKED.v());
  IN_F.F.RequireGivenNotNegative(true);
  U.RequireNotNegative(true);
  // The friction factors are reported: the points' drops take f Re, which
  // is regular at rest, and no equation reads the factors back.
  for (int i : each(NRANGE))
    if (auto* f = FTP_.Element(i)) f->ReportOnly();
  // The flowsheet's values as they stand after their defaults.
  a(30, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(31, PDRIVEN, static_cast<bool>((*GLOBALPDRIVEN).v()));
  a(32, UOM, 1);
  a(33, NPTS, 10);
  a(34, NPOINTS, ZQ_IntSetValue(1, NPTS.v()));
  a(35, NRANGE, ZQ_IntSetValue(0, NPTS.v()));
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(36, Z_IN(c), even());
  for (const char* c : each(ComponentList)) a(37, X_IN(c), even());
  for (const char* c : each(ComponentList)) a(38, X1_IN(c), even());
  for (const char* c : each(ComponentList)) a(39, X2_IN(c), even());
  for (const char* c : each(ComponentList)) a(40, Y_IN(c), even());
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(41, Z_(i, c), even());
  // The holdups are solved at a given-values start, their rates held at 0.
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) {
      a(42, MC_(i, c).SPEC(), ZQ_RateInitial);
      a(43, MC_(i, c), 0);
    }
  for (int i : each(NPOINTS)) {
    a(44, E_(i).SPEC(), ZQ_RateInitial);
    a(45, E_(i), 0);
  }
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(46, X_(i, c), even());
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(47, X1_(i, c), even());
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(48, X2_(i, c), even());
  for (int i : each(NPOINTS))
    for (const char* c : each(ComponentList)) a(49, Y_(i, c), even());
  for (int i : each(NPOINTS)) a(50, QR_(i).SPEC(), ZQ_Fixed);
  a(51, QINR.SPEC(), ZQ_Fixed);
  a(52, QINR, 0.0);
  if (PDRIVEN.v()) a(53, P_DROPIN.SPEC(), ZQ_Fixed);
  // The pipe has no reverse flow (its ports carry no reverse state): the
  // flow at every point and at the outlet only runs on.
  vandor::EachElementNotNegative(true, F_, NPOINTS);
  OUT_P.F.RequireNotNegative(true);
}
template void ZQ_PIPE_INT::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_INT::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PIPE_INT::assignments<vandor::Assigner>(vandor::Assigner&);

VR_MODEL_EXPORTS(PIPE_INT)

// Far past the isothermal choke the solve fails far from any state (the
// march stops short of the outlet, or Newton's method from it finds no
// answer), where the refusal past the isothermal choke
// (refuseIsothermalChoke) weighs an iterate that is none.  So the march's
// inlet point, which the given inlet fixes alone, says it after a failed
// solve, in place of what the iterate would say of the pipe: the same
// relation at the inlet's flux (vandor::pipes::WeighIsothermalChoke) in
// a level or climbing pipe.  With a flash at the
// points (vapour and liquid, or vapour and two liquids) the same holds
// where the inlet point the march flashes is all vapour (no liquid
// volume), as the refusal weighs it.  Empty where the inlet is below the
// choke or the march did not start it.
std::string ZQ_PIPE_INT::pastIsothermalChoke(vandor::Starter& s) {
  for (const ZQ_VarParam* v : {static_cast<const ZQ_VarParam*>(&F_IN), static_cast<const ZQ_VarParam*>(&RHO_(0)),
                               static_cast<const ZQ_VarParam*>(&MW_(0)), static_cast<const ZQ_VarParam*>(&P_(0)),
                               static_cast<const ZQ_VarParam*>(&FTP_(0)), static_cast<const ZQ_VarParam*>(&AREA_PIPE)})
    if (!s.known(*v)) return std::string();
  if (m_layout.phases != Phases::Vapour && !(s.known(LFVOL_(0)) && LFVOL_(0).v() <= 0.0)) return std::string();
  const double rho = RHO_(0).v() * MW_(0).v(), p = P_(0).v(), area = AREA_PIPE.v(), mw = MW_(0).v();
  const double flux = std::fabs(F_IN.v()) * mw / (3600.0 * area);
  const double a = FTP_(0).v() * L.v() / (DIAM.v() * (EFF.v() * EFF.v()));
  const vandor::pipes::IsothermalChoke weighed = vandor::pipes::WeighIsothermalChoke(flux, rho, p, a);
  const double choke = weighed.flux;
  if (!(std::sin(ANGLE.v()) >= 0.0 && weighed.past)) return std::string();
  return PathName() + ": past the isothermal choke: its inlet mass flux " + zek::ShownNumber(flux) +
         " kg/m2/s (F_IN = " + zek::ShownNumber(F_IN.v()) + " kmol/h) passes " + zek::ShownNumber(choke) +
         " kg/m2/s (" + zek::ShownNumber(choke * 3600.0 * area / mw) +
         " kmol/h), the most an isothermal gas of the inlet's state carries through L = " + zek::ShownNumber(L.v()) +
         " m at f L / DIAM = " + zek::ShownNumber(a) +
         " before it reaches the sound speed at the outlet: give a smaller flow, a larger DIAM, a shorter L or a "
         "higher inlet pressure";
}

// A liquid's section that takes more than the pressure left at the point
// before it: weighed as the two-point pipes weigh a drop past the inlet
// (two_point/starts.h), along the point's pressures from the one before
// it down to a fortieth of it, each a trial of the walk's order.  Water
// from 5 bar through 100 m of a 0.1 m pipe in five sections at 2e4 kmol/h
// takes some 2.7 bar a section, and the march stands at point 2.
std::string ZQ_PIPE_INT::sectionPastWhatIsLeft(vandor::Starter& s, int point) {
  namespace tp = vandor::pipes::two_point;
  const double left = P_(point - 1).v();
  const tp::DropPastTheInlet w =
      tp::WeighDropPastTheInlet(s, P_(point), P_DROP_(point - 1), left, NAN, [&] { s.follow(); });
  if (!w.past() || !s.known(IN_F.F)) return std::string();
  const std::string section = P_DROP_(point - 1).PathName();
  return PathName() + ": no pressure is left past point " + std::to_string(point - 1) + " at the given flow of " +
         zek::ShownNumber(IN_F.F.v()) + " kmol/h: the next section's drop " + section + " (its friction, its head " +
         "and its acceleration, by the liquid's density, which its pressure hardly moves) is " +
         zek::ShownNumber(w.drop) + " bar, more than the " + zek::ShownNumber(left) + " bar left at " +
         P_(point - 1).PathName() + " of the inlet's " + zek::ShownNumber(P_(0).v()) +
         " bar, and exceeds the pressure left for it at every pressure of the point after it down to " +
         zek::ShownNumber(w.lowest) + " bar; give a smaller flow, a larger DIAM or a higher inlet pressure";
}

void ZQ_PIPE_INT::starts(vandor::Starter& s) {
  s.only("every pipe with a property sub-model at each point is marched from the inlet, the list calling the "
         "walk's order itself between the points (a vapour's only where the march reaches the outlet): "
         "followed from the type's defaults one equation at a time, a vapour's points would start where "
         "Newton's first step takes their mass densities past 0");
  using vandor::dsl::each;
  s.give(F_IN);
  if (s.known(F_IN))
    for (int i : each(NPOINTS)) s.set(F_(i), F_IN.v());
  const Phases phases = m_layout.phases;
  const bool vapour = phases == Phases::Vapour;
  // A sub-model that takes the temperature (the liquid's, the vapour's)
  // rather than a flash that takes the enthalpy.
  const bool byTemperature = phases == Phases::Liquid || vapour;
  if (!byTemperature && phases != Phases::VapourLiquid && phases != Phases::VapourLiquidLiquid) {
    s.follow();
    return;
  }
  // With a property sub-model at each point the pipe is marched from the
  // inlet, each point's state from the one before it; the holdups are left
  // to the solve, a linear block once the points' states stand.
  const bool two = phases == Phases::VapourLiquid;
  // With vapour and liquid each element's volume comes from one of two
  // forms, chosen by the wide vapour fraction of its point's flash: its own
  // volume while vapour is present (above 0), once its liquids fill it the
  // flow relation (one liquid or two).  A volume the first form gave
  // would stay known where the point's flash then finds liquid alone.  So
  // each march begins with the points not yet flashed at the bubble point
  // (0), the full element's form, and each point's flash chooses its
  // element's form as the march reaches it; a point the walk does not
  // flash keeps the fraction it had.
  auto wide = [&](int i) -> ZQ_NOTYPE& { return two ? PFLASH2_(i).VFW : PFLASH3_(i).VFW; };
  std::vector<double> wideAtStart;
  if (!byTemperature)
    for (int i : each(NPOINTS)) wideAtStart.push_back(wide(i).v());
  auto liquidFull = [&] {
    if (byTemperature) return;
    for (int i : each(NPOINTS))
      if (!s.known(wide(i))) wide(i).SetValue(0.0);
  };
  // A point's state as its sub-model takes it.
  auto state = [&](int i) -> ZQ_VarParam& {
    return byTemperature ? static_cast<ZQ_VarParam&>(T_(i)) : H_(i);
  };
  // A shot's trial: the equations' order from the trial's value (the
  // point's sub-model, its duty within the limits its temperature sets).
  auto walkOn = [&] { s.follow(); };
  // The first point whose pressure the march found no root for, where the
  // section before it took more than the pressure left (-1: none).
  int stuck = -1;
  auto march = [&] {
    stuck = -1;
    liquidFull();
    // The inlet's balance (IN_F's enthalpy raised by the inlet duty per
    // mole) reads the inlet point's enthalpy, and the duty's limits read
    // T_(0): a vapour's inlet point takes T_(0), which its sub-model turns
    // into H_(0), a flash H_(0), from which it gives T_(0).  (A liquid's
    // inlet point is IN_F's.)
    if (phases != Phases::Liquid)
      s.shoot(state(0), H_DIFF, vapour ? T_(0).v() : s.known(IN_F.H) ? IN_F.H.v() : NAN, walkOn);
    s.follow();
    for (int i : each(NPOINTS)) {
      // The section's drop reads P_(i) (its point's P_OUT), the pressure
      // it gives.
      if (s.shoot(P_(i), P_DROP_(i - 1), P_(i - 1).v(), walkOn) == vandor::Starter::Outcome::NoAnswer && stuck < 0)
        stuck = i;
      // The element's duty reads T_(i).  A flash gives T_(i) from H_(i),
      // which the element's energy balance (the one that reads its duty)
      // gives from the duty; the liquid's or the vapour's sub-model gives
      // H_(i) from T_(i), which the balance (the first that reads H_(i))
      // then fixes.
      s.shoot(state(i), byTemperature ? static_cast<ZQ_VarParam&>(H_(i)) : Q_(i), state(i - 1).Value(), walkOn);
      s.follow();
    }
  };
  // A gas past the points' choke leaves the march short of the outlet, its
  // pressure given up part way; there the pipe keeps the flows' starts
  // alone, the solve's own way to the refusal that names the choke.  So
  // does a vapour pipe whose inlet point the user started (its points are
  // the user's).
  if (vapour && s.known(T_(0))) return;
  // The choke is weighed at the inlet point, which the march gives from
  // the flow, the feed's pressure, enthalpy and composition, the inlet
  // drop and the inlet duty alone: where those are given or settled at
  // the start, a gas past the choke is refused before Newton's first step
  // (the solve, far past it, failed after 50 iterations before naming
  // it), else after the failed solve.
  std::vector<const ZQ_VarParam*> inlet = {&IN_F.F, &IN_F.P, &IN_F.H, &P_DROPIN, &QINR};
  for (const char* c : each(IN_F.ComponentList)) inlet.push_back(&IN_F.Z(c));
  if (vapour) {
    const int npts = static_cast<int>(NPTS.v());
    zek::BeginStartTrial();
    march();
    const bool reached = s.known(P_(npts)) && s.known(T_(npts));
    const std::string past = pastIsothermalChoke(s);
    zek::EndStartTrial();
    s.noAnswer(past, inlet);
    if (!reached) return;
  }
  // Given the outlet's pressure in place of the inlet's (a run's list),
  // the march has no pressure to begin from: the inlet point's pressure is
  // shot on the outlet's, each trial marching the pipe from it.
  if (!s.known(P_(0)) && s.known(OUT_P.P)) s.shoot(P_(0), OUT_P.P, OUT_P.P.v(), march);
  march();
  // The march reads the flow, the inlet's pressure and the state that
  // enters, and solves each point from the one before it: where those are
  // given or settled at the start, the section that finds no pressure
  // left is refused before Newton's first step (a duty from the
  // surroundings, which reads each point's temperature, among them, as
  // the two-point pipes weigh theirs: two_point::EnteringOperands).
  if (phases == Phases::Liquid && stuck > 0) {
    std::vector<const ZQ_VarParam*> from = {&IN_F.F, &IN_F.P, &IN_F.T, &IN_F.H};
    for (const char* c : each(IN_F.ComponentList)) from.push_back(&IN_F.Z(c));
    if (m_layout.heat.thermal)
      for (int i : each(NPOINTS)) from.push_back(&Q_(i));
    s.noAnswer(sectionPastWhatIsLeft(s, stuck), from);
  }
  // A flash's march is kept whether or not it reaches the outlet; a gas
  // all vapour at its inlet point is weighed against the choke as a
  // vapour's is.
  if (!byTemperature) s.noAnswer(pastIsothermalChoke(s), inlet);
  // A point the walk did not flash keeps the wide fraction it had.
  size_t k = 0;
  for (int i : each(NPOINTS)) {
    if (k < wideAtStart.size() && !s.known(wide(i))) wide(i).SetValue(wideAtStart[k]);
    ++k;
  }
}

void ZQ_PIPE_INT::noteHeldStates(std::string& notes, const ZQ_GivenTest& given) {
  ZQ_GENERICMODEL::NoteHeldStates(notes, given);
  if (!m_decided || m_layout.phases == Phases::Liquid || m_layout.phases == Phases::None) return;
  if (!given.Given(IN_F.F) || !given.Given(IN_F.P) || given.Given(OUT_P.P)) return;
  notes += "\n  " + PathName() + ": " + IN_F.F.PathName() + " and " + IN_F.P.PathName() +
           " given together hold the first holdup element's pressure through the inlet section's friction, and " +
           "each later one's through the sections before it: for a run give " + OUT_P.P.PathName() +
           " in place of " + IN_F.P.PathName() + " (from a steady state, the value it solved to), and the " +
           "holdups' pressures follow their balances";
}
