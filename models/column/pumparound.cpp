// The column pumparound: registration, defaults, sub-model selection, the
// equations (pumparound_equations.h) and its exports.
#include "models/column/pumparound.h"

#include "models/common/electrolyte_chemistry.h"
#include "models/common/entering_starts.h"
#include "models/column/pumparound_equations.h"

template <class R>
void ZQ_PUMPAROUND::members(R& r) {
  r(DELTA_T, "DELTA_T", nullptr);
  r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(SOURCESTAGE, "SOURCESTAGE", "Source draw stage");
  r(SOURCEPHASE, "SOURCEPHASE", "Source phase");
  r(DESTVAP, "DESTVAP", "Vapor destination stage");
  r(DESTVAPTYPE, "DESTVAPTYPE", "Vapor destination type");
  r(DESTLIQ, "DESTLIQ", "Liquid destination stage");
  r(DESTLIQTYPE, "DESTLIQTYPE", "Liquid destination type");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(LIQIDMETHOD, "LIQIDMETHOD", "Liquid phase identification method");
  r(KEYCOMPS, "KEYCOMPS", "Key components");
  r.port(PUMPIN, "PUMPIN", nullptr, ZQ_DirInput);
  r.port(LIQOUT, "LIQOUT", nullptr, ZQ_DirOutput);
  r.port(VAPOUT, "VAPOUT", nullptr, ZQ_DirOutput);
  r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
  r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(P_DROP, "P_DROP", "Pressure drop");
  r(QR, "QR", "Specified duty");
  r(Q, "Q", "Actual duty");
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
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOV, "RHOV", "Vapor molar density");
  r(T, "T", "Heater temperature");
  r(P, "P", "Heater pressure");
  r(H_DIFF, "H_DIFF", nullptr);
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
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PLIQ_SET1, "ZQ_PLIQ_SET1", nullptr);
  r(PLIQ, "PLIQ", nullptr);
  r(ZQ_PELIQ_SET1, "ZQ_PELIQ_SET1", nullptr);
  r(PELIQ, "PELIQ", nullptr);
  r(ZQ_PLIQW_SET1, "ZQ_PLIQW_SET1", nullptr);
  r(PLIQW, "PLIQW", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
  r(PEFLASH2, "PEFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
  r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
  r(PFLASH2W, "PFLASH2W", nullptr);
}
template void ZQ_PUMPAROUND::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PUMPAROUND::dims() {
  for (Composition* a : {&X, &X1, &X2, &Y}) (**a).SetDim(*ComponentList);
  (*GEN).SetDim(*ComponentList);
  (*ZT).SetDim(*ComponentList);
  (*PVAP).SetDim(ZQ_PVAP_SET1);
  (*PLIQ).SetDim(ZQ_PLIQ_SET1);
  (*PELIQ).SetDim(ZQ_PELIQ_SET1);
  (*PLIQW).SetDim(ZQ_PLIQW_SET1);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
  (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
}

ZQ_PUMPAROUND::Flash ZQ_PUMPAROUND::SelectedFlash() const {
  return vandor::column::SelectedPhaseSet(VALIDPHASES, TRUECOMPS);
}

bool ZQ_PUMPAROUND::HeatInWithoutOutlet() const {
  return IN_HS.LINKED.v() && vandor::logical_not(OUT_HS.LINKED.v());
}

template <class A>
void ZQ_PUMPAROUND::globalDefaults(A& a) {
  a(1, *DELTA_T, 5.0);
  a(2, *P_MAX, 500.0);
  a(3, *P_MIN, 0.00001);
  a(4, *T_MAX, 1995.0);
  a(5, *T_MIN, -214.0);
}

template <class A>
void ZQ_PUMPAROUND::internalSets(A& a) {
  const Flash f = SelectedFlash();
  a.presence(6, ZQ_PVAP_SET1, f == Flash::Vapour);
  a.presence(7, ZQ_PLIQ_SET1, f == Flash::Liquid);
  a.presence(8, ZQ_PELIQ_SET1, f == Flash::ElectrolyteLiquid);
  a.presence(9, ZQ_PLIQW_SET1, f == Flash::LiquidFreeWater);
  a.presence(10, ZQ_PFLASH2_SET1, f == Flash::TwoPhase);
  a.presence(11, ZQ_PEFLASH2_SET1, f == Flash::Electrolyte);
  a.presence(12, ZQ_PFLASH3_SET1, f == Flash::ThreePhase);
  a.presence(13, ZQ_PFLASH2W_SET1, f == Flash::FreeWater);
}

template <class A>
void ZQ_PUMPAROUND::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  using vandor::dsl::range;
  // The drawn stream only comes in: held at 0 or above where the user
  // gives it (the port not connected), given on a stub refused below 0.
  PUMPIN.F.RequireNotNegative(!PUMPIN.LINKED.v());
  PUMPIN.F.RequireGivenNotNegative(true);
  a(14, SOURCESTAGE, 1);
  a(15, SOURCEPHASE, "V");
  a(16, DESTVAP, 1);
  a(17, DESTVAPTYPE, "STAGE");
  a(18, DESTLIQ, 1);
  a(19, DESTLIQTYPE, "STAGE");
  a(20, VALIDPHASES, "Vapor-Liquid");
  a(21, KEYCOMPS, ZQ_SetValue(KR_STRSET));
  a(22, P_DROPR, 0.0);
  a(23, P_DROPR.SPEC(), ZQ_Fixed);
  a(24, QR, 0.0);
  a(25, QR.SPEC(), ZQ_Fixed);
  // Even start fractions, the count taken afresh for every element; an
  // empty list assigns (and divides by) nothing.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(26, X(c), even());
  for (const char* c : each(ComponentList)) a(27, X1(c), even());
  for (const char* c : each(ComponentList)) a(28, X2(c), even());
  for (const char* c : each(ComponentList)) a(29, Y(c), even());
  a(30, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(31, GEN(c), 0.0);
  for (const char* c : each(ComponentList)) a(32, ZT(c), even());

  // True components for a liquid or a vapour-liquid outlet only.
  vandor::column::ChemistryAssignments(a, *this, 33, [&] {
    return vandor::NameInSet(VALIDPHASES.v(), ZQ_StrSetValue("Liquid-Only\"Vapor-Liquid\"")) != 0;
  });

  // The hand-down to the selected sub-model.  In the call that selects it
  // the element does not exist yet (the second sizing follows): these
  // statements then miss, and the next build round makes them.
  const Flash f = SelectedFlash();
  const int eliq = f == Flash::ElectrolyteLiquid ? 1 : 0;
  for (int k : each(range(1, eliq))) a(40, PELIQ(k).VALIDPHASES, VALIDPHASES.v());
  for (int k : each(range(1, eliq))) a(41, PELIQ(k).CHEMID, CHEMISTRYNAME.v());
  const int eflash = f == Flash::Electrolyte ? 1 : 0;
  for (int k : each(range(1, eflash))) a(42, PEFLASH2(k).VALIDPHASES, VALIDPHASES.v());
  for (int k : each(range(1, eflash))) a(43, PEFLASH2(k).CHEMID, CHEMISTRYNAME.v());
  const int flash3 = f == Flash::ThreePhase ? 1 : 0;
  for (int k : each(range(1, flash3))) a(44, PFLASH3(k).LIQIDMETHOD, LIQIDMETHOD.v());
  for (int k : each(range(1, flash3))) a(45, PFLASH3(k).KEYCOMPS, KEYCOMPS.v());

  // Heat streams in and none out: they give the duty.
  if (HeatInWithoutOutlet()) a(46, QR.SPEC(), ZQ_Free);
  // The pumped stream returns as its two phases, each only leaving.
  LIQOUT.F.RequireNotNegative(true), VAPOUT.F.RequireNotNegative(true);
}
template void ZQ_PUMPAROUND::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PUMPAROUND::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PUMPAROUND::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_PUMPAROUND)

// The heater outlet's state is its sub-model's, which no statement gives
// before the solve: T closes the energy balance through the duty (limited
// near the temperature limits at T) and the phases' enthalpies at T.
// From the types' starts, half vapour at 25 C, a liquid cooled at 30 bar
// runs T towards absolute zero and a pure component boiled into two phases
// does not solve.  The outlet's P is the inlet's less the drop the ramp
// keeps above P_MIN at that P (shot on its statement, each trial following
// the equations at that P, the ramp among them; an outlet P already known
// is followed once); then the sub-model at the mix of what enters with
// the duty, and the equations' own order for the outlets.  True components keep
// the order alone: the electrolyte flash's composition is the true one.
void ZQ_PUMPAROUND::starts(vandor::Starter& s) {
  // The drop reaches VAPOUT.P only through the ramp's call; the trial at
  // the root (or at VAPOUT.P known) leaves P started.
  s.shoot(VAPOUT.P, P_DROP, [&] { s.follow(); });
  // The draw cut: the outlets carry its state (H_DIFF is 0 without a
  // draw, whatever the duty), so the flash starts there, the draw counted
  // at a weight of its own.
  vandor::Entering in;
  const bool cut = s.known(PUMPIN.F) && PUMPIN.F.v() == 0.0;
  in.stream(s, ComponentList, PUMPIN.F, PUMPIN.Z, PUMPIN.H, 1.0, cut ? 1.0 : 0.0);
  if (!cut) in.duty(s, Q, QR);
  switch (SelectedFlash()) {
    case Flash::Vapour: vandor::StartAtWhatEnters(s, PVAP(1), T, P, in); break;
    case Flash::Liquid: vandor::StartAtWhatEnters(s, PLIQ(1), T, P, in); break;
    case Flash::LiquidFreeWater: vandor::StartAtWhatEnters(s, PLIQW(1), T, P, in); break;
    case Flash::TwoPhase: vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, in); break;
    case Flash::ThreePhase: vandor::StartAtWhatEnters(s, PFLASH3(1), T, P, in); break;
    case Flash::FreeWater: vandor::StartAtWhatEnters(s, PFLASH2W(1), T, P, in); break;
    default: break;
  }
  s.follow();
}

VR_MODEL_EXPORTS(PUMPAROUND)
