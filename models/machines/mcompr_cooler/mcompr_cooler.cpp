// Multistage compressor cooler: members, dimensions, assignments, the
// generated sums and maxima, equations and exports.
#include "models/machines/mcompr_cooler/mcompr_cooler.h"
#include "models/common/outflow_bounds.h"

#include "models/common/electrolyte_chemistry.h"
#include "models/common/entering_starts.h"
#include "models/common/generated_sums.h"
#include "models/machines/mcompr_cooler/mcompr_cooler_equations.h"

template class ZQ_External<ZQ_MCOMPRCOOLER>;
template class ZQ_Virtual<ZQ_MCOMPRCOOLER>;

// Declaration order, but each sub-model array after its presence set.
template <class R>
void ZQ_MCOMPRCOOLER::members(R& r) {
  r(DELTA_T, "DELTA_T", nullptr);
  r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
  r(T_MAX, "T_MAX", "Temperature upper limit (C)");
  r(T_MIN, "T_MIN", "Temperature lower limit (C)");
  r(UCF13, "UCF13", nullptr);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(PRESOPT, "PRESOPT", "Pressure drop option");
  r(FRAC_MIN, "FRAC_MIN", nullptr);
  r(F, "F", "Calculated molar flow rate");
  r(C0, "C0", "Pressure drop coefficient");
  r(PDROPR, "PDROPR", "Specified pressure drop");
  r(PDROP, "PDROP", "Pressure drop");
  r(QR, "QR", "Specified duty");
  r(Q, "Q", "Actual duty");
  r(T, "T", "Cooler temperature");
  r(P, "P", "Cooler pressure");
  r(HDIFF, "HDIFF", "Enthalpy difference");
  r(LK_PDROP, "LK_PDROP", "Pressure drop of liquid knockout stream");
  r(RHO, "RHO", "Molar density");
  r(AVIN, "AVIN", nullptr);
  // The doubled word is the model's own text.
  r(LF, "LF", "Liquid molar fraction fraction");
  r(LF1, "LF1", "Liquid 1 molar fraction fraction");
  r(LF2, "LF2", "Liquid 2 molar fraction");
  r(VF, "VF", "Vapor molar fraction");
  r(Y, "Y", "Vapor mole fraction");
  r(X, "X", "Liquid mole fraction");
  r(X1, "X1", "Liquid 1 mole fraction");
  r(X2, "X2", "Liquid 2 mole fraction");
  r(HL, "HL", "Enthalpy of liquid");
  r(HL1, "HL1", "Enthalpy of liquid 1");
  r(HL2, "HL2", "Enthalpy of liquid 2");
  r(HV, "HV", "Enthalpy of vapor");
  r(RHOV, "RHOV", "Vapor density");
  r(RHOL, "RHOL", "Liquid density");
  r(RHOL1, "RHOL1", "Liquid 1 density");
  r(RHOL2, "RHOL2", "Liquid 2 density");
  r(MWV, "MWV", "Vapor mol. wt.");
  r(MWL, "MWL", "Liquid mol. wt.");
  r(MWL1, "MWL1", "Liquid 1 mol. wt.");
  r(MWL2, "MWL2", "Liquid 2 mol. wt.");
  r(FVOL_OUT, "FVOL_OUT", "Volumetric flow");
  r(FVOLV_OUT, "FVOLV_OUT", "Volumetric vap flow");
  r(FVOLL_OUT, "FVOLL_OUT", "Volumetric liq flow");
  r(BETA, "BETA", "Split fractions");
  r(CHEMID, "CHEMID", nullptr);
  r(GEN, "GEN", "Electrolyte chemistry component generation rate");
  r(GLOBALCHEM, "GLOBALCHEM", nullptr);
  r(SIMAPP, "SIMAPP", "Simulation approach");
  r(SSIMAPP, "SSIMAPP", nullptr);
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(EFLASH, "EFLASH", "Flash uses True Components");
  r(CHEMISTRYNAME, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information");
  r.port(OUT_P, "OUT_P", nullptr, ZQ_DirOutput);
  r.port(OUT_LK, "OUT_LK", nullptr, ZQ_DirOutput);
  r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
  r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
  r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
  r(PVAP, "PVAP", nullptr);
  r(ZQ_PEVAP_SET1, "ZQ_PEVAP_SET1", nullptr);
  r(PEVAP, "PEVAP", nullptr);
  r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
  r(PFLASH2, "PFLASH2", nullptr);
  r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
  r(PEFLASH2, "PEFLASH2", nullptr);
  r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
  r(PFLASH3, "PFLASH3", nullptr);
}
template void ZQ_MCOMPRCOOLER::members(vandor::Registrar&);

void ZQ_MCOMPRCOOLER::dims() {
  for (auto* a : {&Y, &X, &X1, &X2}) (**a).SetDim(*ComponentList);
  (*GEN).SetDim(*ComponentList);
  (*PVAP).SetDim(ZQ_PVAP_SET1);
  (*PEVAP).SetDim(ZQ_PEVAP_SET1);
  (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  (*PEFLASH2).SetDim(ZQ_PEFLASH2_SET1);
  (*PFLASH3).SetDim(ZQ_PFLASH3_SET1);
}

void ZQ_MCOMPRCOOLER::starts(vandor::Starter& s) {
  s.only("with two liquids, the walk's order would start the three-phase flash while a feed's pressure is not "
         "known yet, at the type's default pressure; the list waits for every feed's pressure and calls that "
         "order itself once they are known");
  using vandor::dsl::is;
  if (is(VALIDPHASES, "Vapor-Liquid-Liquid"))
    for (const char* j : vandor::dsl::each(IN_F.ConnectionNames()))
      if (!s.known(IN_F.CONNECTION(j).P)) return;
  s.follow();
  s.guess(OUT_P.P, PDROP);
  s.follow();
  // Pressure-driven with the drop calculated, the flow is what passes the
  // drop that the outlet pressure held downstream leaves: shot on the
  // drop's relation (the equation that reads C0), the walk's order giving
  // each phase's volume flow from it at each trial (the order alone
  // leaves the flow at its type's default, from which Newton's method
  // goes astray: hydrogen's wet gas at 1e5 kmol/h, methanol and water
  // under vacuum).
  if (is(PRESOPT, "Calculated") && !s.known(F)) {
    s.shoot(F, C0, [&] { s.follow(); });
    s.follow();
  }
  // Cooled by a duty, T is the flash's of the feeds' mix with the duty:
  // the duty's fade near the temperature limits reads T, so the order
  // alone leaves the flash at its type's defaults, from which a feed such
  // as ammonia at 30 bar cooled into two phases settles only slowly.
  if (!s.known(T)) {
    vandor::Entering in;
    in.connections(s, ComponentList, IN_F);
    in.duty(s, Q, QR);
    const Kind kind = SelectedKind();
    if (kind == Kind::Vapour)
      vandor::StartAtWhatEnters(s, PVAP(1), T, P, in);
    else if (kind == Kind::TwoPhase)
      vandor::StartAtWhatEnters(s, PFLASH2(1), T, P, in);
    else if (kind == Kind::ThreePhase)
      vandor::StartAtWhatEnters(s, PFLASH3(1), T, P, in);
    s.follow();
  }
}

ZQ_MCOMPRCOOLER::Kind ZQ_MCOMPRCOOLER::SelectedKind() {
  using vandor::dsl::is;
  if (is(VALIDPHASES, "Vapor-Only")) {
    if (is(EFLASH, "No")) return Kind::Vapour;
    if (is(EFLASH, "Yes")) return Kind::ElectrolyteVapour;
  } else if (is(VALIDPHASES, "Vapor-Liquid")) {
    if (is(TRUECOMPS, "No")) return Kind::TwoPhase;
    if (is(TRUECOMPS, "Yes")) return Kind::ElectrolyteTwoPhase;
  } else if (is(VALIDPHASES, "Vapor-Liquid-Liquid")) {
    return Kind::ThreePhase;
  }
  return Kind::None;
}

template <class A>
void ZQ_MCOMPRCOOLER::globalDefaults(A& a) {
  a(1, *DELTA_T, 5.0);
  a(2, *P_MIN, 1e-5);
  a(3, *T_MAX, 1995.0);
  a(4, *T_MIN, -214.0);
  a(5, *UCF13, 1e-4);
}

// Statements 6 to 10, on both passes: the kind selected gets element 1.
template <class A>
void ZQ_MCOMPRCOOLER::internalSets(A& a) {
  const Kind kind = SelectedKind();
  a.presence(6, ZQ_PVAP_SET1, kind == Kind::Vapour);
  a.presence(7, ZQ_PEVAP_SET1, kind == Kind::ElectrolyteVapour);
  a.presence(8, ZQ_PFLASH2_SET1, kind == Kind::TwoPhase);
  a.presence(9, ZQ_PEFLASH2_SET1, kind == Kind::ElectrolyteTwoPhase);
  a.presence(10, ZQ_PFLASH3_SET1, kind == Kind::ThreePhase);
}

template <class A>
void ZQ_MCOMPRCOOLER::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  using vandor::dsl::range;
  a(11, VALIDPHASES, "Vapor-Liquid");
  a(12, PRESOPT, "Fixed");
  a(13, FRAC_MIN, 0.001);
  a(14, C0.SPEC(), ZQ_Fixed);
  a(15, PDROPR, 0.0);
  a(16, PDROPR.SPEC(), ZQ_Fixed);
  a(17, QR, 0.0);
  a(18, LK_PDROP, 0.0);
  a(19, LK_PDROP.SPEC(), ZQ_Fixed);
  a(20, AVIN, 1.0);
  // Even start fractions, the count taken afresh for every element.
  auto even = [&] { return 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()); };
  for (const char* c : each(ComponentList)) a(21, Y(c), even());
  for (const char* c : each(ComponentList)) a(22, X(c), even());
  for (const char* c : each(ComponentList)) a(23, X1(c), even());
  for (const char* c : each(ComponentList)) a(24, X2(c), even());
  for (const char* c : each(ComponentList)) a(25, GEN(c), 0.0);

  // Electrolyte chemistry: the list's options name it and ask for true
  // components; the last chemistry and the last answer count.
  a(26, GLOBALCHEM, (*ComponentList).OPTIONS("CHEMISTRY").v());
  a(27, SIMAPP, (*ComponentList).OPTIONS("TRUE-COMP").v());
  a(28, TRUECOMPS, "No");
  a(29, EFLASH, "No");
  for (const char* s : each(GLOBALCHEM)) a(30, CHEMID, ZQ_Concat("Chemistry.", s));
  a(31, CHEMISTRYNAME, CHEMID.v());
  for (const char* s : each(SIMAPP)) a(32, SSIMAPP, s);
  if (vandor::column::TrueComponentsAsked(*this, [] { return true; })) {
    a(33, EFLASH, "Yes");
    if (vandor::NameInSet(VALIDPHASES.v(), ZQ_StrSetValue("Vapor-Liquid\"")))
      a(34, TRUECOMPS, "Yes");
    else
      a(35, TRUECOMPS, "No");
  } else {
    a(36, EFLASH, "No");
    a(37, TRUECOMPS, "No");
  }

  // The electrolyte flash may not exist yet in the pass that selects it:
  // the statements then wait for the next build round.
  const Kind kind = SelectedKind();
  for (int i : each(range(1, kind == Kind::ElectrolyteVapour ? 1 : 0))) {
    a(38, PEVAP(i).VALIDPHASES, VALIDPHASES.v());
    a(39, PEVAP(i).CHEMID, CHEMISTRYNAME.v());
  }
  for (int i : each(range(1, kind == Kind::ElectrolyteTwoPhase ? 1 : 0))) {
    a(40, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
    a(41, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());
  }

  // A connected knock-out of a pressure-driven cooler: its outlet
  // pressure follows the downstream, the drop is free.
  if (OUT_LK.LINKED.v() && PDRIVEN.v()) a(42, LK_PDROP.SPEC(), ZQ_Free);
  // Its feeds only enter (the forward mixer's), so the cooled stream and
  // the knock-out only leave.
  vandor::NotNegative(true, F, OUT_P.F, OUT_LK.F);
}
template void ZQ_MCOMPRCOOLER::globalDefaults(vandor::Assigner&);
template void ZQ_MCOMPRCOOLER::internalSets(vandor::Assigner&);
template void ZQ_MCOMPRCOOLER::assignments(vandor::Assigner&);

double ZQ_MCOMPRCOOLER::Sigma330183176() {
  return vandor::reactor::SetSum(ComponentList, [&](const char* c) { return GEN(c).v(); });
}

double ZQ_MCOMPRCOOLER::Sigma330191600() { return Sigma330183176(); }

double ZQ_MCOMPRCOOLER::Sigma330211200() {
  return vandor::reactor::SetSum(IN_HS.ConnectionNames(), [&](const char* c) { return IN_HS.CONNECTION(c).Q.v(); });
}

double ZQ_MCOMPRCOOLER::Max330185016(int n, double v) {
  return vandor::reactor::SetMaximum(IN_F.ConnectionNames(), n, v,
                                     [&](const char* c) { return IN_F.CONNECTION(c).FRAC.v(); });
}

double ZQ_MCOMPRCOOLER::Max330189416(int n, double v) { return Max330185016(n, v); }

VR_DEFINE_EQUATIONS(ZQ_MCOMPRCOOLER)
VR_MODEL_EXPORTS(MCOMPRCOOLER)
