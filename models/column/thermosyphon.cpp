// The thermosyphon reboiler: registration, defaults, flash selection, the
// equations (thermosyphon_equations.h) and its exports.
#include "models/column/thermosyphon.h"

#include "models/common/entering_starts.h"

#include "models/common/heat_transfer_coefficient.h"
#include "models/column/thermosyphon_equations.h"

template <class R>
void ZQ_THERMOSYPHON::members(R& r) {
  r(DEL_VL, "DEL_VL", nullptr);
  r(DELTA_T, "DELTA_T", nullptr);
  r(EPS, "EPS", nullptr);
  r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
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
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(P_DROP, "P_DROP", "Actual pressure drop");
  r(QRT, "QRT", "Actual duty ");
  r(QR, "QR", "Specified duty");
  r(Q, "Q", "Actual duty");
  r(QHT, "QHT", "Heat transfered from condensing/evaporating medium");
  r(QL, "QL", "Heat transfered from medium assuming complete condensation/evaporation");
  r(TMED, "TMED", "Heating medium temperature");
  r(UA, "UA", "Heat transfer coefficient");
  r(A_EXCH, "A_EXCH", "Exchanger area");
  r(TMED_IN, "TMED_IN", "Inlet medium temperature");
  r(TMED_OUT, "TMED_OUT", "Outlet medium temperature");
  r(LMTD, "LMTD", "Log mean temperature difference");
  r(HEATCP, "HEATCP", "Medium specific heat capacity");
  r(FL_MED, "FL_MED", "Medium flow rate");
  r(MASS_MED, "MASS_MED", "Medium mass holdup");
  r(LAMBDA_HEAT, "LAMBDA_HEAT", "Latent heat of heating medium");
  r(LF, "LF", "Liquid fraction");
  r(LF1, "LF1", "Liquid 1 fraction");
  r(LF2, "LF2", "Liquid 2 fraction");
  r(VF, "VF", "Vapor fraction");
  r(BETA, "BETA", "Liquid split fraction");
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
  r(H_DIFF, "H_DIFF", nullptr);
  r(V, "V", "Total volume");
  r(VL, "VL", "Liquid volume");
  r(MW, "MW", "Mixed molar weight");
  r(MWV, "MWV", "Vapor molar weight");
  r(MWL, "MWL", "Liquid molar weight");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOV, "RHOV", "Vapor molar density");
  coefficientMembers(r);
  r.port(PUMPIN, "PUMPIN", nullptr, ZQ_DirInput);
  r.port(LIQOUT, "LIQOUT", nullptr, ZQ_DirOutput);
  r.port(VAPOUT, "VAPOUT", nullptr, ZQ_DirOutput);
  r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
  r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(GEN, "GEN", "Electrolyte chemistry component generation rate");
  r(FT, "FT", nullptr);
  r(ZT, "ZT", nullptr);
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
template void ZQ_THERMOSYPHON::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_THERMOSYPHON::dims() {
  (*X).SetDim(*ComponentList);
  (*X1).SetDim(*ComponentList);
  (*X2).SetDim(*ComponentList);
  (*Y).SetDim(*ComponentList);
  (*GEN).SetDim(*ComponentList);
  (*ZT).SetDim(*ComponentList);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
}

ZQ_THERMOSYPHON::Flash ZQ_THERMOSYPHON::SelectedFlash() const {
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

template <class A>
void ZQ_THERMOSYPHON::globalDefaults(A& a) {
  a(1, *DEL_VL, -0.005);
  a(2, *DELTA_T, 5.0);
  a(3, *EPS, 0.00001);
  a(4, *GLOBALTIMESCALER, 3600.0);
  a(5, *P_MAX, 500.0);
  a(6, *P_MIN, 0.00001);
  a(7, *T_MAX, 1995.0);
  a(8, *T_MIN, -214.0);
  a(9, *UCF15, 1000.0);
  a(10, *UCF18, 1000000.0);
  a(11, *UCF6, 0.0036);
}

template <class A>
void ZQ_THERMOSYPHON::internalSets(A& a) {
  const Flash f = SelectedFlash();
  auto one = [](bool on) { return ZQ_IntSetValue(1, on ? 1 : 0); };
  a.set(12, ZQ_PFLASH2_SET1, one(f == Flash::TwoPhase));
  a.set(13, ZQ_PEFLASH2_SET1, one(f == Flash::Electrolyte));
  a.set(14, ZQ_PFLASH3_SET1, one(f == Flash::ThreePhase));
  a.set(15, ZQ_PFLASH2W_SET1, one(f == Flash::FreeWater));
}

template <class A>
void ZQ_THERMOSYPHON::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  // The pumped liquid only comes in; the reboiler's volume is only ever
  // above 0.
  PUMPIN.F.RequireNotNegative(true);
  V.RequireAboveLower();
  a(16, TIMESCALER, static_cast<double>((*GLOBALTIMESCALER).v()));
  a(17, MJ_TO_GJ, 0.001);
  a(18, VALIDPHASES, "Vapor-Liquid");
  a(19, HEATOPT, "Constant duty");
  a(20, LMTDFLOWDIR, "Countercurrent");
  a(21, P_DROPR, 0.0);
  a(22, P_DROPR.SPEC(), ZQ_Fixed);
  a(23, QR, 0.0);
  a(24, QR.SPEC(), ZQ_Fixed);
  a(25, QHT.LOWER(), -1e10);
  a(26, QHT.UPPER(), 1e10);
  a(27, TMED.SPEC(), ZQ_Fixed);
  a(28, A_EXCH.SPEC(), ZQ_Fixed);
  a(29, TMED_IN.SPEC(), ZQ_Fixed);
  a(30, HEATCP.SPEC(), ZQ_Fixed);
  a(31, FL_MED.SPEC(), ZQ_Fixed);
  a(32, MASS_MED.SPEC(), ZQ_Fixed);
  a(33, LAMBDA_HEAT.SPEC(), ZQ_Fixed);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(34, X(c), even());
  for (const char* c : each(ComponentList)) a(35, X1(c), even());
  for (const char* c : each(ComponentList)) a(36, X2(c), even());
  for (const char* c : each(ComponentList)) a(37, Y(c), even());
  vandor::column::CoefficientDefaults(a, *this, 38);
  a(59, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(60, GEN(c), 0.0);
  for (const char* c : each(ComponentList)) a(61, ZT(c), even());

  // Electrolyte chemistry: the list's options name it and ask for true
  // components.
  a(62, GLOBALCHEM, (*ComponentList).OPTIONS("CHEMISTRY").v());
  a(63, SIMAPP, (*ComponentList).OPTIONS("TRUE-COMP").v());
  for (const char* s : each(GLOBALCHEM)) a(64, CHEMID, ZQ_Concat("Chemistry.", s));
  a(65, CHEMISTRYNAME, CHEMID.v());
  for (const char* s : each(SIMAPP)) a(66, SSIMAPP, s);
  const bool trueComponents =
      is(SSIMAPP, "Yes") && GLOBALCHEM.v() != ZQ_StrSetValue("<none>\"") &&
      GLOBALCHEM.v() != ZQ_SetValue(8) &&
      vandor::NameInSet(VALIDPHASES.v(), ZQ_StrSetValue("Liquid-Only\"Vapor-Liquid\""));
  if (trueComponents)
    a(67, TRUECOMPS, "Yes");
  else
    a(68, TRUECOMPS, "No");
  // The electrolyte flash may not exist yet in the call that selects it:
  // the statements then wait for the next build round.
  const int electrolyte = SelectedFlash() == Flash::Electrolyte ? 1 : 0;
  for (int i : each(vandor::dsl::range(1, electrolyte)))
    a(69, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
  for (int i : each(vandor::dsl::range(1, electrolyte)))
    a(70, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());

  // The specified duty is given under "Constant duty"; the other options
  // compute it.
  if (is(HEATOPT, "Constant duty")) {
    a(71, QR.SPEC(), ZQ_Fixed);
  } else if (is(HEATOPT, "Constant temperature")) {
    a(72, QR.SPEC(), ZQ_Free);
  } else if (is(HEATOPT, "LMTD")) {
    a(73, QR.SPEC(), ZQ_Free);
  } else if (is(HEATOPT, "Condensing")) {
    a(74, QR.SPEC(), ZQ_Free);
  } else if (is(HEATOPT, "Dynamic")) {
    a(75, QR.SPEC(), ZQ_Free);
    a(76, TMED_OUT.SPEC(), ZQ_Initial);
  }
  // Heat coming in with nowhere to go sets the duty.
  if (IN_HS.LINKED.v() && vandor::logical_not(OUT_HS.LINKED.v())) a(77, QR.SPEC(), ZQ_Free);

  vandor::column::CoefficientSpecifications(a, *this, PUMPIN.F, 78);
  // The two phases it returns only leave.
  LIQOUT.F.RequireNotNegative(true), VAPOUT.F.RequireNotNegative(true);
}
template void ZQ_THERMOSYPHON::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_THERMOSYPHON::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_THERMOSYPHON::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_THERMOSYPHON)
// Two loops close before the equations' own order serves: the pressure
// (the drop's ramp reads the pressure it lowers), shot on the drop's
// statement from the inlet's; and the temperature (the duty's ramp reads
// T, the outlet's enthalpy follows from the duty, T from that enthalpy
// through the flash), shot on the energy balance, each trial following
// the equations at that T.
// With two liquids or free water the shot's trials would start the flash
// at each T from the type's half vapour at 25 C: a mix of water and
// toluene boiled past its heteroazeotrope does not solve from them.  There
// the flash starts at what enters with the duty, at the pressure the
// first shot gave, and the equations' own order gives the rest.  Heated
// by a medium of its own ("Dynamic") the duty is not known before the
// reboiler's T: the medium's balance gives it from the medium's outlet
// temperature, so that temperature is shot on the transfer law from the
// medium's inlet, each trial starting the flash at what enters with the
// duty the balance gives there (the enthalpy, not T, tells where in the
// heteroazeotrope's jump the split lies).
void ZQ_THERMOSYPHON::starts(vandor::Starter& s) {
  using vandor::dsl::is;
  // The drop reaches VAPOUT.P only through what the equations give at it.
  if (!s.known(VAPOUT.P) && s.known(PUMPIN.P)) s.shoot(VAPOUT.P, P_DROP, PUMPIN.P.v(), [&] { s.follow(); });
  const Flash flash = SelectedFlash();
  // The medium's outlet temperature shot on the transfer law, each trial
  // the duty from the medium's balance and the reboiler's state from it.
  const bool medium = is(HEATOPT, "Dynamic") && s.known(TMED_IN);
  auto throughTheMedium = [&](auto&& state) {
    s.shoot(117, TMED_OUT, TMED_IN.v(), [&] {
      s.give(118, Q);
      state();
      s.follow();
    });
  };
  if ((flash == Flash::ThreePhase || flash == Flash::FreeWater) && !s.known(T)) {
    auto atWhatEnters = [&] {
      vandor::Entering in;
      in.stream(s, ComponentList, PUMPIN.F, PUMPIN.Z, PUMPIN.H);
      in.duty(s, Q, QR);
      if (flash == Flash::ThreePhase)
        vandor::StartAtWhatEnters(s, PFLASH3(1), T, P, in);
      else
        vandor::StartAtWhatEnters(s, PFLASH2W(1), T, P, in);
    };
    if (medium)
      throughTheMedium(atWhatEnters);
    else
      atWhatEnters();
  }
  // The balance reaches T only through the flash's split and enthalpies.
  if (is(VALIDPHASES, "Vapor-Liquid") && is(TRUECOMPS, "No") && !s.known(T)) {
    auto byTheBalance = [&] { s.shoot(T, H_DIFF, [&] { s.follow(); }); };
    if (medium)
      throughTheMedium(byTheBalance);
    else
      byTheBalance();
  }
  s.follow();
}

VR_MODEL_EXPORTS(THERMOSYPHON)
