// The column decanter: registration, defaults, equilibrium selection, the
// equations (decanter_equations.h) and its exports.
#include "models/column/decanter.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/common/entering_starts.h"
#include "platform/base/three_phase_start.h"
#include "platform/zek/zek_messages.h"
#include "models/common/outflow_bounds.h"

#include "models/column/decanter_equations.h"

template <class R>
void ZQ_DECANTERCVN::members(R& r) {
  r(DEL_VL, "DEL_VL", nullptr);
  r(DEL_VU, "DEL_VU", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
  r(GLOBALLIQHEAD, "GLOBALLIQHEAD", "Liquid outlet pressure includes hydrostatic head");
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF13, "UCF13", nullptr);
  r(UCF8, "UCF8", nullptr);
  r(UEC1, "UEC1", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(MAXRET, "MAXRET", "Maximum number of return streams");
  r(SMAXRET, "SMAXRET", nullptr);
  r(DEL_VL1, "DEL_VL1", "Lower liquid 1 volume limit");
  r(DEL_VL2, "DEL_VL2", "Lower liquid 2 volume limit");
  r(ORIENTATION, "ORIENTATION", "Vessel Type");
  r(H_TYPE, "H_TYPE", "Head type");
  r(LIQUIDHEAD, "LIQUIDHEAD", "Liquid outlet pressure includes hydrostatic head");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(VF, "VF", "Vapor fraction");
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(P_DROP, "P_DROP", "Actual pressure drop");
  r(QR, "QR", "Specified duty");
  r(V, "V", "Total volume");
  r(Q, "Q", "Specified duty");
  r(T, "T", "Temperature");
  r(P, "P", "Pressure");
  r(PHEAD, "PHEAD", "Liquid head pressure");
  r(PHEAD2, "PHEAD2", "Liquid  2 head pressure");
  r(VESHEAD, "VESHEAD", "Liquid outlet stream elevation change");
  r(VESHEAD2, "VESHEAD2", "Liquid 2 outlet stream elevation change");
  r(ML, "ML", "Overall molar holdup");
  r(MC, "MC", "Component molar holdups");
  r(Z, "Z", "Overall mole fraction");
  r(E, "E", "Energy holdup");
  r(VL, "VL", "Liquid volume");
  r(RHOML, "RHOML", "Liquid mass density");
  r(DIAM, "DIAM", "Diameter of vessel");
  r(HT, "HT", "Height of vessel");
  r(LEVEL, "LEVEL", "Liquid level");
  r(LEVELL2, "LEVELL2", "Liquid 2 level");
  r(LF1, "LF1", "Liquid 1 fraction");
  r(X1, "X1", "Liquid 1 mole fraction");
  r(HL1, "HL1", "Liquid 1 molar enthalpy");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOML1, "RHOML1", "Liquid 1 mass density");
  r(MWL1, "MWL1", "Liquid 1 molecular weight");
  r(ML1, "ML1", "Liquid 1 molar holdup");
  r(VL1, "VL1", "Liquid 1 volume");
  r(FL1_DRAWR, "FL1_DRAWR", "Required Liquid 1 draw flow");
  r(LF2, "LF2", "Liquid 2 fraction");
  r(X2, "X2", "Liquid 2 mole fraction");
  r(HL2, "HL2", "Liquid 2 molar enthalpy");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOML2, "RHOML2", "Liquid 2 mass density");
  r(MWL2, "MWL2", "Liquid 2 molecular weight");
  r(ML2, "ML2", "Liquid 2 molar holdup");
  r(VL2, "VL2", "Liquid 2 volume");
  r(FL2_DRAWR, "FL2_DRAWR", "Required Liquid 2 draw flow");
  r(LF1_OUT, "LF1_OUT", "Specified outlet stream liquid split fraction");
  r.port(LIQIN, "LIQIN", nullptr, ZQ_DirInput, 0);
  r.port(FON, "FON", nullptr, ZQ_DirInput, 0);
  r.port(LIQ1DRAW, "LIQ1DRAW", nullptr, ZQ_DirOutput, ZQ_NotExportedPort);
  r.port(LIQ2DRAW, "LIQ2DRAW", nullptr, ZQ_DirOutput, ZQ_NotExportedPort);
  r.port(LIQDRAW, "LIQDRAW", nullptr, ZQ_DirOutput, 0);
  r(FL1_OVER, "FL1_OVER", "Liquid 1 draw overflow rate");
  r(FL2_OVER, "FL2_OVER", "Liquid 2 draw overflow rate");
  r(ZQ_PLLE_SET1, "ZQ_PLLE_SET1", nullptr);
  r(PLLE, "PLLE", nullptr);
  r(ZQ_PLWE_SET1, "ZQ_PLWE_SET1", nullptr);
  r(PLWE, "PLWE", nullptr);
}
template void ZQ_DECANTERCVN::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_DECANTERCVN::dims() {
  (*MC).SetDim(*ComponentList);
  (*Z).SetDim(*ComponentList);
  (*X1).SetDim(*ComponentList);
  (*X2).SetDim(*ComponentList);
  (*LIQ1DRAW).SetDim(SMAXRET);
  (*LIQ2DRAW).SetDim(SMAXRET);
  (*FL1_OVER).SetDim(SMAXRET);
  (*FL2_OVER).SetDim(SMAXRET);
  (*PLLE).SetDim(ZQ_PLLE_SET1);
  (*PLWE).SetDim(ZQ_PLWE_SET1);
}

template <class A>
void ZQ_DECANTERCVN::globalDefaults(A& a) {
  a(1, *DEL_VL, -0.005);
  a(2, *DEL_VU, -0.005);
  a(3, *DELTA_T, 5.0);
  a(4, *F_MAX, 1000000.0);
  a(5, *GLOBALLIQHEAD, "No");
  a(6, *GLOBALPDRIVEN, false);
  a(7, *GLOBALTIMESCALER, 3600.0);
  a(8, *P_MIN, 1e-05);
  a(9, *T_MAX, 1995.0);
  a(10, *T_MIN, -214.0);
  a(11, *UCF13, 0.0001);
  a(12, *UCF8, 1e-05);
  a(13, *UEC1, 9.80665);
}

template <class A>
void ZQ_DECANTERCVN::internalSets(A& a) {
  using vandor::dsl::is;
  a.presence(14, ZQ_PLLE_SET1, is(VALIDPHASES, "Liquid-Liquid"));
  a.presence(15, ZQ_PLWE_SET1, is(VALIDPHASES, "Liquid-FreeWater"));
}

template <class A>
void ZQ_DECANTERCVN::assignments(A& a) {
  // The vessel's size is only ever above 0; the feeds only enter, and so
  // does the liquid the user gives (the port not connected).
  DIAM.RequireAboveLower(), HT.RequireAboveLower(), V.RequireAboveLower();
  LIQIN.F.RequireNotNegative(!LIQIN.LINKED.v());
  LIQIN.F.RequireGivenNotNegative(true);
  for (const char* j : vandor::dsl::each(FON.ConnectionNames())) FON.CONNECTION(j).F.RequireNotNegative(true);
  using vandor::dsl::each;
  a(16, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(17, PDRIVEN, static_cast<bool>((*GLOBALPDRIVEN).v()));
  a(18, MAXRET, 2);
  a(19, SMAXRET, ZQ_IntSetValue(1, MAXRET.v()));
  a(20, DEL_VL1, static_cast<double>((*DEL_VL).v()));
  a(21, DEL_VL2, static_cast<double>((*DEL_VL).v()));
  a(22, ORIENTATION, "Vertical");
  a(23, H_TYPE, "Elliptical");
  a(24, LIQUIDHEAD, (*GLOBALLIQHEAD).v());
  a(25, P_DROPR, 0.0);
  a(26, P_DROPR.SPEC(), ZQ_Fixed);
  a(27, QR, 0.0);
  a(28, QR.SPEC(), ZQ_Fixed);
  a(29, PHEAD.LOWER(), 0);
  a(30, PHEAD2.LOWER(), 0);
  a(31, VESHEAD.SPEC(), ZQ_Fixed);
  a(32, VESHEAD.VALUE(), 0);
  a(33, VESHEAD2.SPEC(), ZQ_Fixed);
  a(34, VESHEAD2.VALUE(), 0);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(35, MC(c).SPEC(), ZQ_Initial);
  for (const char* c : each(ComponentList)) a(36, Z(c), even());
  a(37, E.SPEC(), ZQ_Initial);
  a(38, DIAM.SPEC(), ZQ_Fixed);
  a(39, HT.SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList)) a(40, X1(c), even());
  a(41, FL1_DRAWR.SPEC(), ZQ_Fixed);
  for (const char* c : each(ComponentList)) a(42, X2(c), even());
  a(43, FL2_DRAWR.SPEC(), ZQ_Fixed);
  a(44, LF1_OUT.SPEC(), ZQ_Fixed);
  for (int i : each(SMAXRET)) a(45, FL1_OVER(i), 0.0);
  for (int i : each(SMAXRET)) a(46, FL2_OVER(i), 0.0);
  // Every draw only takes liquid out.
  LIQDRAW.F.RequireNotNegative(true);
  vandor::EachElementNotNegative(true, LIQ1DRAW, SMAXRET);
  vandor::EachElementNotNegative(true, LIQ2DRAW, SMAXRET);
}
template void ZQ_DECANTERCVN::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_DECANTERCVN::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_DECANTERCVN::assignments<vandor::Assigner>(vandor::Assigner&);

// The loop of the steady balances: the draws need the split, the split
// the holdup's composition and temperature, which the balances give from
// the draws.  The holdup starts at the mix of what enters (LIQIN and the
// feeds) and at the temperature where that mix, all liquid, has its
// enthalpy with the duty (a steady holdup's outflows), the pressure at
// the feed's less the drop as it starts; the equilibrium sub-model then
// starts from them, and the liquids' compositions come back from its
// split (the liquid-liquid model's start of its pair at its build) before
// the walk follows the equations (the free-water model's start among
// them).  Where what enters is not known, LIQIN's composition and
// temperature (LIQIN.T, which no equation reads) stand in.  From LIQIN.T at the type's 25 C the split starts far below a hot
// feed's temperature (water and toluene at 80 C, water with hexane and
// heptane at 120 C), too far for the solve to reach.
void ZQ_DECANTERCVN::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  vandor::Entering in;
  in.stream(s, ComponentList, LIQIN.F, LIQIN.Z, LIQIN.H);
  in.connections(s, ComponentList, FON);
  in.duty(s, Q, QR);
  const double t = vandor::LiquidTemperatureOf(ComponentList, in, LIQIN.T.v());
  const bool mixed = std::isfinite(t);
  const std::vector<double> z = mixed ? in.composition() : std::vector<double>();
  std::size_t n = 0;
  for (const char* c : each(ComponentList)) s.set(Z(c), mixed ? z[n++] : LIQIN.Z(c).v());
  s.set(T, mixed ? t : LIQIN.T.v());
  s.guess(P, P_DROP);  // the feed's less the drop as it starts, before the ramp gives the drop from P
  for (int i : each(ZQ_PLLE_SET1)) {
    s.tied(PLLE(i));
    for (auto [own, split] : {std::pair{&X1, &PLLE(i).X1}, std::pair{&X2, &PLLE(i).X2}})
      for (const char* c : each(ComponentList)) s.set((*own)(c), (*split)(c).v());
  }
  // Both levels given ask for both liquids; with what enters known, the
  // steady holdup stands at its composition and at the temperature found
  // above (the liquids mix ideally), so a split that forms one liquid
  // there leaves the steady state none to meet.  Newton's method cannot
  // say so (it wanders towards a state where a second liquid forms), so
  // the start says it, after a failed solve's message.
  std::string none;
  if (vandor::dsl::is(VALIDPHASES, "Liquid-Liquid") && LEVELL2.Spec() == ZQ_Fixed && std::isfinite(t)) {
    std::vector<std::string> names;
    for (const char* c : each(ComponentList)) names.emplace_back(c);
    if (ferrant_detail::LiquidsFormed(names, t, in.composition()) == 1)
      none = PathName() + ": no second liquid: at T = " + zek::ShownNumber(t) + " C and P = " +
             zek::ShownNumber(P.v()) + " bar what enters forms one liquid in the liquid-liquid split, yet " +
             "LEVELL2 = " + zek::ShownNumber(LEVELL2.v()) + " m asks for a layer of liquid 2 below " +
             "LEVEL = " + zek::ShownNumber(LEVEL.v()) + " m: no steady state holds both levels; give a " +
             "draw flow in place of LEVELL2 (or of LEVEL), or a feed that parts into two liquids";
  }
  s.noAnswer(none);
  s.follow();
}

VR_DEFINE_EQUATIONS(ZQ_DECANTERCVN)
VR_MODEL_EXPORTS(DECANTERCVN)
