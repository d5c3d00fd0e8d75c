// Compression path integration: members, dimensions, assignments, the head
// sum and exports.
#include "models/machines/compr_integration/compr_integration.h"

#include <cmath>
#include <vector>

#include "models/common/start_steps.h"
#include "models/machines/compr_integration/compr_integration_equations.h"

template class ZQ_External<ZQ_COMPRINTEGRATION>;
template class ZQ_Virtual<ZQ_COMPRINTEGRATION>;

// Declaration order, but each flash array after its two internal sets.
template <class R>
void ZQ_COMPRINTEGRATION::members(R& r) {
  r(EPS, "EPS", nullptr);
  r(UCF12, "UCF12", nullptr);
  r(UCF15, "UCF15", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(UEC4, "UEC4", nullptr);
  r(H_IN, "H_IN", nullptr);
  r(H_OUT, "H_OUT", nullptr);
  r(MW, "MW", nullptr);
  r(P_IN, "P_IN", nullptr);
  r(P_OUT, "P_OUT", nullptr);
  r(PEFF, "PEFF", nullptr);
  r(POLYHEAD, "POLYHEAD", nullptr);
  r(RHO_IN, "RHO_IN", nullptr);
  r(RHO_OUT, "RHO_OUT", nullptr);
  r(T_IN, "T_IN", nullptr);
  r(T_OUT, "T_OUT", nullptr);
  r(VALIDPHASES, "VALIDPHASES", nullptr);
  r(Z, "Z", nullptr);
  r(INTEGRATIONSTEP, "INTEGRATIONSTEP", "Type of integration step");
  r(INTEGRATIONMETHOD, "INTEGRATIONMETHOD", "Integration method used");
  r(NINTERVALS, "NINTERVALS", "Number of intervals in piecewise integration");
  r(NPOINTS, "NPOINTS", nullptr);
  r(NINTVL, "NINTVL", nullptr);
  r(PRATIOSTEP, "PRATIOSTEP", "Pressure ratio for each integration step");
  r(PRATIOLASTSTEP, "PRATIOLASTSTEP", "Pressure ratio for the last integration step");
  r(PRES, "PRES", "Pressure at integration points");
  r(TEMP, "TEMP", "Temperature at integration points");
  r(RHOL_IN, "RHOL_IN", "Inlet liquid molar density");
  r(RHOL1_IN, "RHOL1_IN", "Inlet liquid 1 molar density");
  r(RHOL2_IN, "RHOL2_IN", "Inlet liquid 2 molar density");
  r(RHOL_OUT, "RHOL_OUT", "Outlet liquid molar density");
  r(RHOL1_OUT, "RHOL1_OUT", "Outlet liquid 1 molar density");
  r(RHOL2_OUT, "RHOL2_OUT", "Outlet liquid 2 molar density");
  r(RHOV_IN, "RHOV_IN", "Inlet vapor molar density");
  r(RHOV_OUT, "RHOV_OUT", "Outlet vapor molar density");
  r(RHO, "RHO", "Mixture molar density at integration points");
  r(RHOL, "RHOL", "Liquid molar density at integration points ");
  r(RHOL1, "RHOL1", "Liquid 1 molar density at integration points");
  r(RHOL2, "RHOL2", "Liquid 2 molar Density at integration points");
  r(RHOV, "RHOV", "vapor molar density at integration points");
  r(ZC, "ZC", "Compresibility factor in integration intervals");
  r(N, "N", "Polytropic coefficient in integration intervals");
  r(NR, "NR", "Compression ratio (n-1)/n in integration intervals");
  r(HEAD, "HEAD", "Head across integration intervals ");
  r(HL_IN, "HL_IN", "Suction liquid molar enthalpy");
  r(HL1_IN, "HL1_IN", "Suction liquid 1 molar enthalpy");
  r(HL2_IN, "HL2_IN", "Suction liquid 2 molar enthalpy");
  r(HL_OUT, "HL_OUT", "Discharge liquid molar enthalpy");
  r(HL1_OUT, "HL1_OUT", "Discharge liquid 1 molar enthalpy");
  r(HL2_OUT, "HL2_OUT", "Discharge liquid 2 molar enthalpy");
  r(HV_IN, "HV_IN", "Suction vapor molar enthalpy");
  r(HV_OUT, "HV_OUT", "Discharge vapor molar enthalpy");
  r(H, "H", "Mixture molar enthalpy at integration points");
  r(HL, "HL", "Liquid molar enthalpy at integration points");
  r(HL1, "HL1", "Liquid 1 molar enthalpy at interval points");
  r(HL2, "HL2", "Liquid 2 molar enthalpy at integration points");
  r(HV, "HV", "Vapor molar enthalpy at integration points");
  r(MWL, "MWL", "Liquid molecular weight at integration points");
  r(MWL1, "MWL1", "Liquid 1 molecular weight at integration points");
  r(MWL2, "MWL2", "Liquid 2 molecular weight at integration points");
  r(MWV, "MWV", "Vapor molecular weight at integration points");
  r(MWL_IN, "MWL_IN", "Suction liquid molecular weight");
  r(MWL1_IN, "MWL1_IN", "Suction liquid 1 molecular weight");
  r(MWL2_IN, "MWL2_IN", "Suction liquid 2 molecular weight");
  r(MWV_IN, "MWV_IN", "Suction vapor molecular weight");
  r(MW_OUT, "MW_OUT", "Discharge mixture molecular weight");
  r(MWL_OUT, "MWL_OUT", "Discharge liquid molecular weight");
  r(MWL1_OUT, "MWL1_OUT", "Discharge liquid 1 molecular weight");
  r(MWL2_OUT, "MWL2_OUT", "Discharge liquid 2 molecular weight");
  r(MWV_OUT, "MWV_OUT", "Discharge vapor molecular weight");
  r(DELP, "DELP", "Pressure change across each integration step");
  r(X, "X", "Liquid mole fraction at integration points");
  r(X1, "X1", "Liquid 1 mole fraction at integration points");
  r(X2, "X2", "Liquid 2 mole fraction at integration points");
  r(Y, "Y", "Vapor mole fraction at integration points");
  r(X_IN, "X_IN", "Suction liquid mole fraction");
  r(X1_IN, "X1_IN", "Suction liquid 1 mole fraction");
  r(X2_IN, "X2_IN", "Suction liquid 2 mole fraction");
  r(Y_IN, "Y_IN", "Suction vapor mole fraction");
  r(X_OUT, "X_OUT", "Discharge liquid mole fraction");
  r(X1_OUT, "X1_OUT", "Discharge liquid 1 mole fraction");
  r(X2_OUT, "X2_OUT", "Discharge liquid 2 mole fraction");
  r(Y_OUT, "Y_OUT", "Discharge vapor mole fraction");
  r(VF_IN, "VF_IN", "Suction molar vapor fraction");
  r(VF_OUT, "VF_OUT", "Suction molar vapor fraction");
  r(VF, "VF", "Molar vapor fraction at integration points");
  r(LF_IN, "LF_IN", "Suction molar liquid fraction");
  r(LF_OUT, "LF_OUT", "Discharge molar liquid fraction");
  r(LF, "LF", "Molar liquid fraction at integration points");
  r(LF1_IN, "LF1_IN", "Suction molar liquid 1 fraction");
  r(LF1_OUT, "LF1_OUT", "Discharge molar liquid 1 fraction");
  r(LF2_IN, "LF2_IN", "Suction molar liquid 2 fraction");
  r(LF2_OUT, "LF2_OUT", "Discharge molar liquid 2 fraction");
  r(LF1, "LF1", "Molar liquid 1 fraction at integration points");
  r(LF2, "LF2", "Molar liquid 2 fraction at integration points");
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(ZQ_PVAP_SET2, "ZQ_PVAP_SET2", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(ZQ_PFLASH2_SET2, "ZQ_PFLASH2_SET2", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
  r(ZQ_PFLASH2W_SET2, "ZQ_PFLASH2W_SET2", nullptr);
  r(PFLASH2W, "PFLASH2W", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(ZQ_PFLASH3_SET2, "ZQ_PFLASH3_SET2", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
}
template void ZQ_COMPRINTEGRATION::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_COMPRINTEGRATION::dims() {
  auto over = [](auto&... sets) {
    return [&](auto&... arrays) { ((*arrays).SetDim(sets...), ...); };
  };
  over(NPOINTS)(PRES, TEMP, RHO, RHOL, RHOL1, RHOL2, RHOV, ZC);
  over(NINTVL)(N, NR, HEAD);
  over(NPOINTS)(H, HL, HL1, HL2, HV, MWL, MWL1, MWL2, MWV);
  // Points first, then the component set.
  over(NPOINTS, *ComponentList)(X, X1, X2, Y);
  over(*ComponentList)(X_IN, X1_IN, X2_IN, Y_IN, X_OUT, X1_OUT, X2_OUT, Y_OUT);
  over(NPOINTS)(VF, LF, LF1, LF2);
  (*PVAP).SetDim(ZQ_PVAP_SET1, ZQ_PVAP_SET2);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1, ZQ_PFLASH2_SET2);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1, ZQ_PFLASH2W_SET2);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1, ZQ_PFLASH3_SET2);
}

template <class A>
void ZQ_COMPRINTEGRATION::globalDefaults(A& a) {
  a(1, *EPS, 1e-5);
  a(2, *UCF12, 273.15);
  a(3, *UCF15, 1000);
  a(4, *UCF18, 1e6);
  a(5, *UCF3, 1e5);
  a(6, *UEC4, 8.31433);
}

// Statements 7 to 14, on both passes: the one flash array VALIDPHASES
// names gets row 1, over the interior points 2..NINTERVALS.
template <class A>
void ZQ_COMPRINTEGRATION::internalSets(A& a) {
  using vandor::dsl::is;
  const ZQ_STRINGPARAMETER& phases = *VALIDPHASES;
  const int n = NINTERVALS.v();
  a.presence(7, ZQ_PVAP_SET1, is(phases, "Vapor-Only"));
  a.set(8, ZQ_PVAP_SET2, ZQ_IntSetValue(2, n));
  a.presence(9, ZQ_PFLASH2_SET1, is(phases, "Vapor-Liquid"));
  a.set(10, ZQ_PFLASH2_SET2, ZQ_IntSetValue(2, n));
  a.presence(11, ZQ_PFLASH2W_SET1, is(phases, "Vapor-Liquid-FreeWater"));
  a.set(12, ZQ_PFLASH2W_SET2, ZQ_IntSetValue(2, n));
  a.presence(13, ZQ_PFLASH3_SET1, is(phases, "Vapor-Liquid-Liquid"));
  a.set(14, ZQ_PFLASH3_SET2, ZQ_IntSetValue(2, n));
}

template <class A>
void ZQ_COMPRINTEGRATION::assignments(A& a) {
  // As the system writes it; every comparison of the step text ignores
  // letter case, so it selects "Equal DelP".
  a(15, INTEGRATIONSTEP, "Equal Delp");
  a(16, INTEGRATIONMETHOD, "Direct Method");
  a(17, NINTERVALS, 5);
  a(18, NPOINTS, ZQ_IntSetValue(1, NINTERVALS.v() + 1));
  a(19, NINTVL, ZQ_IntSetValue(1, NINTERVALS.v()));
  a(20, PRATIOSTEP.SPEC(), ZQ_Fixed);
  a(21, PRATIOSTEP, 1.25);
  a(22, PRATIOLASTSTEP, 1.375);
}
template void ZQ_COMPRINTEGRATION::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_COMPRINTEGRATION::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_COMPRINTEGRATION::assignments<vandor::Assigner>(vandor::Assigner&);

void ZQ_COMPRINTEGRATION::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  const int n = NINTERVALS.v();
  if (n < 1) return;
  const int last = n + 1;
  vandor::GiveEach(s, {&PRES(1), &TEMP(1)});
  if (is(INTEGRATIONSTEP, "Equal DelP")) {
    // The rise of each step is what carries the last point to the
    // discharge pressure: a shot on the discharge's statement, which
    // reads DELP only through the points' pressures (the walk's order
    // gives them at each trial).
    s.shoot(DELP, *P_OUT, [&] { s.follow(); });
  } else {
    std::vector<ZQ_VarParam*> points{&PRES(last)};
    for (int i = 2; i < last; ++i) points.push_back(&PRES(i));
    vandor::GiveEach(s, points);
  }
  s.give(TEMP(last));
  // A start on one temperature throughout is an isothermal path, far from
  // a compression's; the polytropic line through the ends is near it.
  const double t1 = TEMP(1).v() + (*UCF12).v(), tn = TEMP(last).v() + (*UCF12).v();
  const double p1 = PRES(1).v(), pn = PRES(last).v();
  const bool line = t1 > 0.0 && tn > 0.0 && p1 > 0.0 && pn > 0.0 && pn != p1;
  const double slope = line ? std::log(tn / t1) / std::log(pn / p1) : 0.0;
  auto onTheLine = [&](int i) {
    return line && PRES(i).v() > 0.0 ? t1 * std::pow(PRES(i).v() / p1, slope) - (*UCF12).v() : TEMP(i).v();
  };
  // The march from the suction: each interior point's temperature the
  // one whose enthalpy rise over the interval before it is that
  // interval's head over the efficiency (statement 98), the head by the
  // method from the point's state: shot point after point from the line,
  // each trial walking the point's sub-model and what follows from it.
  auto march = [&] {
    for (int i = 2; i < last; ++i) s.shoot(98, TEMP(i), HEAD(i - 1), onTheLine(i), [&] { s.follow(); });
  };
  // Where the efficiency is known and the discharge temperature not
  // given, the march at that efficiency.  The line through the ends
  // holds only where the discharge is where the efficiency puts it; with
  // the discharge temperature a guess, the line's points ask the solve
  // for another efficiency interval by interval, and a two-liquid path
  // whose water-rich liquid holds a hydrocarbon at an activity of some
  // 1e4 did not converge from them.
  if (s.known(*PEFF) && !zek::GivenBySpec(*T_OUT)) {
    march();
    return;
  }
  // Where the ends are known and the efficiency is the path's to find,
  // the efficiency is shot on the last interval's statement 98, each
  // trial marching from the suction at it: the start is then the path
  // itself.  From the line, a path whose vapour condenses (the vapour
  // beside a hydrocarbon's liquid falling from half the flow to a
  // hundredth, its temperature rising most in the first interval) had
  // its interior points tens of kelvin off, and Newton's method did not
  // converge in 50 iterations.  The search begins at 1, the reversible
  // path's end of the efficiency's range (none lies above it): its march
  // rises least, and the statement's own slope by the efficiency there
  // points down, towards the root (from 0.5, below the root, a march
  // that rose past the discharge had it point further down).
  // Not where an end stands in three phases (its VF, LF1 and LF2 all
  // above 0): the points beside it stand at their pressure's three-phase
  // temperature (water beside one hydrocarbon), which holds a range of
  // enthalpies, and a march on temperatures lands on that jump rather
  // than on the path's enthalpy; for 90 % water beside n-hexane, three
  // phases from the fourth point on, the shot ended at an efficiency of
  // 0.43 against the path's 0.7 and Newton's method did not converge,
  // where from the line it converges.
  auto three = [&](const ZQ_FRACTION& vf, const ZQ_FRACTION& lf1, const ZQ_FRACTION& lf2) {
    const bool known = s.known(vf) && s.known(lf1) && s.known(lf2);
    return known && vf.v() > 0.0 && lf1.v() > 0.0 && lf2.v() > 0.0;
  };
  const bool threeAtAnEnd = three(VF_IN, LF1_IN, LF2_IN) || three(VF_OUT, LF1_OUT, LF2_OUT);
  if (n > 1 && !s.known(*PEFF) && s.known(TEMP(last)) && !threeAtAnEnd) {
    s.give(H(last));
    s.shoot(98, *PEFF, HEAD(n), 1.0, [&] {
      march();
      s.follow();
    });
  }
  // Beside a three-phase end, under two liquids, the points are shot on
  // their enthalpies instead.  An enthalpy inside the three phases' jump
  // (a suction in three phases, each interior point three phases at its
  // own pressure) has no temperature to be shot to, and the flash started
  // at that temperature stands on one side of the jump (no vapour, or no
  // second liquid), from which Newton's method stalled in the interior
  // flashes.  So each point's enthalpy H(i) is shot on statement 98 from
  // the point before it (no rise), each trial starting the point's flash
  // at that enthalpy (the package's split at its temperature, within the
  // jump the mix of its two sides) and the walk's order from the flash,
  // and the efficiency shot on the last interval as above, each trial
  // walking the path so from the suction.  From the line, a three-phase
  // suction's path stalled with PEFF at its bound 0 (n-hexane's point at
  // 2.8 bar on the line at 89.7 C, below the three phases' 92.8 C, in two
  // liquids); shot on their temperatures, point 2 landed on its
  // three-phase temperature on one side of the jump (n-hexane's at 92.79
  // C in two liquids, n-pentane's at 127.55 C without the hydrocarbon's
  // liquid), the points after it off their three phases (n-hexane's at
  // 93.1 to 93.9 C against 110 to 128 C), and none of the six three-phase
  // paths converged.  Each trial flashes every point by its enthalpy (some
  // 150 to 300 flashes a first walk, 0.1 to 0.4 s), so only there.
  using vandor::compr_integration::Phases;
  const Phases selected = vandor::compr_integration::Selected(*VALIDPHASES);
  if (n > 1 && !s.known(*PEFF) && s.known(TEMP(last)) && threeAtAnEnd &&
      (selected == Phases::TwoLiquid || selected == Phases::FreeWater)) {
    // The flash's enthalpy is the point's (its enthalpy statement and the
    // point's mixture relation read the same phases); the ties carry its
    // P and Z in and its state back.
    auto byEnthalpy = [&](int i, ZQ_ModelType& flash, ZQ_VarParam& h) {
      s.ties(flash);
      s.set(h, H(i).v());
      s.sub(flash);
      s.ties(flash);
      s.follow();
    };
    auto point = [&](int i) {
      if (selected == Phases::TwoLiquid)
        byEnthalpy(i, PFLASH3(1, i), PFLASH3(1, i).H);
      else
        byEnthalpy(i, PFLASH2W(1, i), PFLASH2W(1, i).H);
    };
    s.shoot(98, *PEFF, HEAD(n), 1.0, [&] {
      for (int i = 2; i < last; ++i) s.shoot(98, H(i), HEAD(i - 1), H(i - 1).v(), [&] { point(i); });
      s.follow();
    });
  }
  // Else, or where the shot finds no efficiency, the line.
  for (int i = 2; i < last; ++i)
    if (!s.known(TEMP(i))) s.set(TEMP(i), onTheLine(i));
  // Each point's sub-model through its ties, the mixtures' densities and
  // enthalpies from their phases, the compressibilities, the steps'
  // exponents and heads, the efficiency where the holder leaves it to
  // the path (else the heads from it), the discharge's enthalpy from the
  // last interval where the holder leaves it to the path, and the
  // polytropic head follow in the equations' own order.
}

double ZQ_COMPRINTEGRATION::Sigma329348472() {
  double total = 0.0;
  for (int i = 1; i <= NINTERVALS.v(); ++i) total += HEAD(i).v();
  return total;
}

VR_DEFINE_EQUATIONS(ZQ_COMPRINTEGRATION)
VR_MODEL_EXPORTS(COMPRINTEGRATION)
