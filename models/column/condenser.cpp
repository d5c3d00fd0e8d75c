// The column condenser: registration, defaults, flash selection, the
// equations (condenser_equations.h) and its exports.
#include "models/column/condenser.h"

#include <cmath>

#include "models/column/condenser_equations.h"
#include "models/common/electrolyte_chemistry.h"
#include "models/common/entering_starts.h"
#include "models/common/heat_transfer_coefficient.h"

template <class R>
void ZQ_CONDENSER::members(R& r) {
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF15, "UCF15", nullptr);
  r(UCF18, "UCF18", nullptr);
  r(UCF6, "UCF6", nullptr);
  r(TIMESCALER, "TIMESCALER", nullptr);
  r(MJ_TO_GJ, "MJ_TO_GJ", nullptr);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(HEATOPT, "HEATOPT", "Heat transfer option");
  r(LMTDFLOWDIR, "LMTDFLOWDIR", "Flow direction for LMTD calculation");
  r(HTCOPT, "HTCOPT", "Calculation method for overall heat transfer coeff.");
  r(HTCBASIS, "HTCBASIS", "Flow basis for HTC powerlaw");
  r(CALCTYPE, "CALCTYPE", "Calculation type for heat exchanger");
  r(P_DIFF, "P_DIFF", "Actual pressure drop");
  r(QR, "QR", "Specified duty");
  r(Q, "Q", "Actual duty");
  r(QHT, "QHT", "Heat transfered from evaporating medium");
  r(QL, "QL", "Heat transfered from medium assuming complete evaporation");
  r(TMED, "TMED", "Cooling medium temperature");
  r(UA, "UA", "Overall heat transfer coefficient x area");
  r(A_EXCH, "A_EXCH", "Exchanger area");
  r(TMED_IN, "TMED_IN", "Condenser cooling medium inlet temperature");
  r(TMED_OUT, "TMED_OUT", "Condenser cooling medium outlet temperature");
  r(LMTD, "LMTD", "Log mean tempemperature difference");
  r(HEATCP, "HEATCP", "Medium specific heat capacity");
  r(FL_MED, "FL_MED", "Medium flow rate");
  r(MASS_MED, "MASS_MED", "Medium mass holdup");
  r(LAMBDA_HEAT, "LAMBDA_HEAT", "Latent heat of heating/cooling medium");
  r(LF, "LF", "Liquid fraction");
  r(LF1, "LF1", "Liquid 1 fraction");
  r(LF2, "LF2", "Liquid 2 fraction");
  r(BETA, "BETA", "Moles liquid 1 / total moles liquid");
  r(VF, "VF", "Vapor fraction");
  r(X, "X", "Liquid mole fraction");
  r(X1, "X1", "Liquid 1 mole fraction");
  r(X2, "X2", "Liquid 2 mole fraction");
  r(Y, "Y", "Vapor mole fraction");
  r(HL, "HL", "Liquid molar enthalpy");
  r(HL1, "HL1", "Liquid 1 molar enthalpy");
  r(HL2, "HL2", "Liquid 2 molar enthalpy");
  r(HV, "HV", "Vapor molar enthalpy");
  r(T, "T", "Heater temperature");
  r(P, "P", "Heater pressure");
  r(MW, "MW", "Mixed molar weight");
  r(MWV, "MWV", "Vapor molar weight");
  r(MWL, "MWL", "Liquid molar weight");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(RHO, "RHO", "Molar density");
  r(RHOV, "RHOV", "Vapor molar density");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  coefficientMembers(r);
  r.port(VAPIN, "VAPIN", nullptr, ZQ_DirInput);
  r.port(LIQOUT, "LIQOUT", nullptr, ZQ_DirOutput);
  r.port(FON, "FON", nullptr, ZQ_DirInput);
  r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
  r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(GEN, "GEN", "Electrolyte chemistry component generation rate");
  r(CHEMID, "CHEMID", nullptr);
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
  r(PEFLASH2, "PEFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
  r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
  r(PFLASH2W, "PFLASH2W", nullptr);
}
template void ZQ_CONDENSER::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_CONDENSER::dims() {
  (*X).SetDim(*ComponentList);
  (*X1).SetDim(*ComponentList);
  (*X2).SetDim(*ComponentList);
  (*Y).SetDim(*ComponentList);
  (*GEN).SetDim(*ComponentList);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
}

ZQ_CONDENSER::Flash ZQ_CONDENSER::SelectedFlash() const {
  using vandor::dsl::is;
  if (is(VALIDPHASES, "Vapor-Liquid")) {
    if (is(TRUECOMPS, "No")) return Flash::TwoPhase;
    if (is(TRUECOMPS, "Yes")) return Flash::Electrolyte;
    return Flash::None;
  }
  if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) return Flash::ThreePhase;
  if (is(VALIDPHASES, "Vapor-Liquid-FreeWater")) return Flash::FreeWater;
  return Flash::None;
}

bool ZQ_CONDENSER::HeatInWithoutOutlet() {
  return IN_HS.ConnectionNames().v().SetSize() > 0 && vandor::logical_not(OUT_HS.LINKED.v());
}

template <class A>
void ZQ_CONDENSER::globalDefaults(A& a) {
  a(1, *DELTA_T, 5.0);
  a(2, *EPS, 1e-05);
  a(3, *GLOBALTIMESCALER, 3600.0);
  a(4, *T_MAX, 1995.0);
  a(5, *T_MIN, -214.0);
  a(6, *UCF15, 1000.0);
  a(7, *UCF18, 1000000.0);
  a(8, *UCF6, 0.0036);
}

template <class A>
void ZQ_CONDENSER::internalSets(A& a) {
  const Flash f = SelectedFlash();
  a.presence(9, ZQ_PFLASH2_SET1, f == Flash::TwoPhase);
  a.presence(10, ZQ_PEFLASH2_SET1, f == Flash::Electrolyte);
  a.presence(11, ZQ_PFLASH3_SET1, f == Flash::ThreePhase);
  a.presence(12, ZQ_PFLASH2W_SET1, f == Flash::FreeWater);
}

template <class A>
void ZQ_CONDENSER::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  // The feeds only enter, and so does the vapour the user gives (the port
  // not connected).
  VAPIN.F.RequireNotNegative(!VAPIN.LINKED.v());
  VAPIN.F.RequireGivenNotNegative(true);
  for (const char* j : each(FON.ConnectionNames())) FON.CONNECTION(j).F.RequireNotNegative(true);
  a(13, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(14, MJ_TO_GJ, 0.001);
  a(15, VALIDPHASES, "Vapor-Liquid");
  a(16, HEATOPT, "Constant duty");
  a(17, LMTDFLOWDIR, "Countercurrent");
  a(18, QR, 0.0);
  a(19, QR.SPEC(), ZQ_Fixed);
  a(20, QHT.UPPER(), 1e10);
  a(21, QHT.LOWER(), -1e10);
  a(22, TMED.SPEC(), ZQ_Fixed);
  a(23, A_EXCH.SPEC(), ZQ_Fixed);
  a(24, TMED_IN.SPEC(), ZQ_Fixed);
  a(25, HEATCP.SPEC(), ZQ_Fixed);
  a(26, FL_MED.SPEC(), ZQ_Fixed);
  a(27, MASS_MED.SPEC(), ZQ_Fixed);
  a(28, LAMBDA_HEAT.SPEC(), ZQ_Fixed);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(29, X(c), even());
  for (const char* c : each(ComponentList)) a(30, X1(c), even());
  for (const char* c : each(ComponentList)) a(31, X2(c), even());
  for (const char* c : each(ComponentList)) a(32, Y(c), even());
  vandor::column::CoefficientDefaults(a, *this, 33);
  a(54, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(55, GEN(c), 0.0);

  vandor::column::ChemistryAssignments(a, *this, 56, [&] { return is(VALIDPHASES, "Vapor-Liquid"); });
  // The electrolyte flash may not exist yet in the call that selects it:
  // the statements then wait for the next build round.
  const int electrolyte = SelectedFlash() == Flash::Electrolyte ? 1 : 0;
  for (int i : each(vandor::dsl::range(1, electrolyte)))
    a(63, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
  for (int i : each(vandor::dsl::range(1, electrolyte)))
    a(64, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());

  // The specified duty is given, unless incoming heat streams set it or
  // another option computes it.
  if (is(HEATOPT, "Constant duty")) {
    if (HeatInWithoutOutlet())
      a(65, QR.SPEC(), ZQ_Free);
    else
      a(66, QR.SPEC(), ZQ_Fixed);
  } else if (is(HEATOPT, "Constant temperature")) {
    a(67, QR.SPEC(), ZQ_Free);
  } else if (is(HEATOPT, "LMTD")) {
    a(68, QR.SPEC(), ZQ_Free);
  } else if (is(HEATOPT, "Evaporating")) {
    a(69, QR.SPEC(), ZQ_Free);
  }

  vandor::column::CoefficientSpecifications(a, *this, VAPIN.F, 70);
  // The condensate only leaves (the condenser has no reverse flow).
  LIQOUT.F.RequireNotNegative(true);
}
template void ZQ_CONDENSER::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_CONDENSER::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_CONDENSER::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_CONDENSER)

// Under "LMTD" the duty, the medium's outlet temperature and the log-mean
// difference close a loop with the condensate's temperature (the duty
// reads the difference, the difference the outlet temperatures, the
// condensate's enthalpy the duty): the medium's outlet temperature is
// shot on the duty's heat-transfer statement from its inlet temperature
// (no duty), each trial following the medium's balance to the duty, the
// energy balance to the enthalpy and the flash to the condensate's
// temperature.  Where the shot finds no root the walk's order goes on
// from what the shot left.
//
// Otherwise the condensate's state is its flash's, which no statement
// gives before the solve: T closes the energy balance through the duty
// (limited near the temperature limits at T) and the phases' enthalpies
// at T.  From the types' starts, half vapour at 25 C, the condensate of
// hydrogen with hexane or toluene runs T to the type's upper bound, of
// methanol and water settles only slowly, and a liquid cooled below its
// bubble point does not solve.  The pressure first, then the flash at
// the mix of what enters (VAPIN and the feeds) with the duty (against a
// medium at a constant temperature, the duty shot to the condensate's
// temperature, below), and the equations' own order for the rest.  True
// components, a T given as a start, or a duty not known keep the type's
// starts: the electrolyte flash's composition is the true one.
void ZQ_CONDENSER::starts(vandor::Starter& s) {
  if (vandor::dsl::is(HEATOPT, "LMTD")) {
    if (!s.known(TMED_OUT) && s.known(TMED_IN)) s.shoot(TMED_OUT, LMTD, TMED_IN.v(), [&] { s.follow(); });
    s.follow();
    return;
  }
  // The balances hold EPS beside VAPIN's flow (and the condensate's): so
  // does the mix.  Without it, at a small flow such as 1e-3 kmol/h, the
  // start's enthalpy sits 1 % of the duty off the balance's, a gap Newton
  // is slow to make up, or fails to.
  vandor::Entering in;
  const double eps = (*EPS).v();
  if (s.known(VAPIN.F) && VAPIN.F.v() > 0.0)
    in.stream(s, ComponentList, VAPIN.F, VAPIN.Z, VAPIN.H, (VAPIN.F.v() + eps) / VAPIN.F.v());
  else
    in.stream(s, ComponentList, VAPIN.F, VAPIN.Z, VAPIN.H);
  in.connections(s, ComponentList, FON);
  // With nothing entering, VAPIN cut counts at EPS alone, as the balances
  // weigh it: the condensate is then VAPIN's state, and the flash starts
  // there rather than at the type's starts (pure ammonia at 30 bar,
  // boiling at 66 C, did not solve from half vapour at 25 C).
  if (!in.any() && in.complete && s.known(VAPIN.F) && VAPIN.F.v() == 0.0)
    in.stream(s, ComponentList, VAPIN.F, VAPIN.Z, VAPIN.H, 1.0, eps);
  const Flash flash = SelectedFlash();
  if (flash == Flash::None || flash == Flash::Electrolyte) return;
  if (s.known(T) || !in.any() || !in.complete) return;
  s.give(P);
  // The flash at the mix of what enters with the duty (Q, else QR).
  auto flashWithTheDuty = [&] {
    vandor::Entering with = in;
    with.duty(s, Q, QR);
    if (!std::isfinite(with.molarEnthalpy())) return false;
    switch (flash) {
      case Flash::TwoPhase: return vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, with);
      case Flash::ThreePhase: return vandor::StartAtWhatEnters(s, PFLASH3(1), T, P, with);
      case Flash::FreeWater: return vandor::StartAtWhatEnters(s, PFLASH2W(1), T, P, with);
      default: return false;
    }
  };
  // Against a medium at a constant temperature the duty is the one whose
  // condensate's temperature gives it through UA: shot on the duty's
  // heat-transfer statement, each trial's flash at what enters with it,
  // from no duty (what enters as it is, which has a temperature; a duty
  // left from an earlier walk at another flow can take the mix below any
  // liquid's enthalpy, where the flash has none and the shot would end at
  // its first trial).  Without, the condenser knows no duty and starts
  // nothing, and a column refluxed from it starts at the types' defaults.
  if (vandor::dsl::is(HEATOPT, "Constant temperature") && !s.known(Q) && !s.known(QR)) {
    s.shoot(Q, TMED, 0.0, [&] { flashWithTheDuty(); });
    if (s.known(T)) s.follow();
    return;
  }
  if (flashWithTheDuty()) s.follow();
}
VR_MODEL_EXPORTS(CONDENSER)
