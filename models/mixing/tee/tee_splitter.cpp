// The tee splitter: registration, dimensions, defaults and the polymer
// description, the equations (tee_splitter_equations.h) and its exports.
#include "models/mixing/tee/tee_splitter.h"

#include <cmath>

#include "models/mixing/tee/tee_splitter_equations.h"

template class ZQ_External<ZQ_TEESPLITTER>;
template class ZQ_Virtual<ZQ_TEESPLITTER>;

template <class R>
void ZQ_TEESPLITTER::members(R& r) {
  registerGlobals(r);
  r(NS, "NS", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven?");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  // The feed's description lacks its closing parenthesis, as users know it.
  r.port(IN_F, "IN_F", "Feed (Required", ZQ_DirInput);
  r.port(OUT_P, "OUT_P", "Product to straight line (Required)", ZQ_DirOutput);
  r.port(OUT_LEG, "OUT_LEG", "Product to leg (Required)", ZQ_DirOutput);
  r(AV, "AV", nullptr);
  r(F_IN, "F_IN", "Total molar flowrate of inlet streams");
  r(ZQ_FMASS_SET1, "ZQ_FMASS_SET1", nullptr);
  r(FMASS, "FMASS", "Mass flowrate");
  r(ZQ_FOUT_SET1, "ZQ_FOUT_SET1", nullptr);
  r(FOUT, "FOUT", "Molar flowrate");
  r(ZQ_FVLSTD_SET1, "ZQ_FVLSTD_SET1", nullptr);
  r(FVLSTD, "FVLSTD", "Standard liquid volume flow");
  r(ZQ_FVOL_SET1, "ZQ_FVOL_SET1", nullptr);
  r(FVOL, "FVOL", "Volumetric flowrate");
  r(H, "H", "Mixture molar enthalpy");
  r(H_IN, "H_IN", "Mixture inlet molar enthalpy");
  r(HL, "HL", "Liquid molar enthalpy");
  r(HL1, "HL1", "Liquid 1 molar enthalpy");
  r(HL2, "HL2", "Liquid 2 molar enthalpy");
  r(HV, "HV", "Vapor molar enthalpy");
  r(IN_F_AV, "IN_F_AV", nullptr);
  r(LF, "LF", "Molar liquid fraction");
  r(LF1, "LF1", "Molar liquid 1 fraction");
  r(LF2, "LF2", "Molar liquid 2 fraction");
  r(MW, "MW", "Mixture molar weight");
  r(MWL, "MWL", "Liquid molar weight");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(MWV, "MWV", "Vapor molar weight");
  r(OUT_P_AVREV, "OUT_P_AVREV", nullptr);
  r(OUT_LEG_AVREV, "OUT_LEG_AVREV", nullptr);
  r(P, "P", "Pressure");
  r(P_DROP, "P_DROP", "Pressure drop through the leg");
  r(P_DROPC, "P_DROPC", nullptr);
  r(P_IN, "P_IN", "Inlet pressure");
  r(ZQ_SF_SET1, "ZQ_SF_SET1", nullptr);
  r(SF, "SF", "Material stream split fraction");
  r(T, "T", "Temperature");
  r(RHO, "RHO", "Mixture molar density");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOML, "RHOML", "Liquid mass density");
  r(RHOML1, "RHOML1", "Liquid 1 mass density");
  r(RHOML2, "RHOML2", "Liquid 2 mass density");
  r(ZQ_RHOML_STD_SET1, "ZQ_RHOML_STD_SET1", nullptr);
  r(RHOML_STD, "RHOML_STD", "Standard liquid volume mass density");
  r(RHOV, "RHOV", "Vapor molar density");
  r(VF, "VF", "Molar vapor fraction");
  r(VLSTDC, "VLSTDC", "Component standard liquid volume");
  r(X, "X", "Liquid equilibrium mole fraction");
  r(X1, "X1", "Liquid 1 equilibrium mole fraction");
  r(X2, "X2", "Liquid 2 equilibrium mole fraction");
  r(Y, "Y", "Vapor equilibrium mole fraction");
  r(Z, "Z", "Mixture outlet mole fraction");
  r(Z_IN, "Z_IN", "Mixture inlet mole fraction");
  r(A, "A", "Cross-sectional area for flow");
  r(DIAM, "DIAM", "Effective diameter");
  r(KHEAD, "KHEAD", "Number of velocity heads");
  r(KHEADREV, "KHEADREV", "Number of velocity heads for reverse flow");
  r(KH, "KH", "Number of velocity heads to use in equation (depending on forward or reverse flow)");
  r(VEL, "VEL", "Velocity");
  r(HLEG, "HLEG", nullptr);
  r(ZLEG, "ZLEG", nullptr);
  r(LF_LEG, "LF_LEG", "leg liquid molar fraction");
  r(LF1_LEG, "LF1_LEG", "leg liquid 1 molar fraction");
  r(LF2_LEG, "LF2_LEG", "leg liquid 2 molar fraction");
  r(RHO_LEG, "RHO_LEG", "leg mixed molar density");
  r(RHOL_LEG, "RHOL_LEG", "leg liquid molar density");
  r(RHOL1_LEG, "RHOL1_LEG", "leg liquid 1 molar density");
  r(RHOL2_LEG, "RHOL2_LEG", "leg liquid 2 molar density");
  r(RHOV_LEG, "RHOV_LEG", "leg vapor molar density");
  r(VF_LEG, "VF_LEG", "leg vapor molar fraction");
  r(MWL_LEG, "MWL_LEG", "leg Liquid molar weight");
  r(MWL1_LEG, "MWL1_LEG", "leg Liquid 1 molar weight");
  r(MWL2_LEG, "MWL2_LEG", "leg Liquid 2 molar weight");
  r(MWV_LEG, "MWV_LEG", "leg Vapor molar weight");
  r(MW_LEG, "MW_LEG", "leg Mixture molar weight");
  r(RHOML_LEG, "RHOML_LEG", "leg Liquid mass density");
  r(RHOML1_LEG, "RHOML1_LEG", "leg Liquid 1 mass density");
  r(RHOML2_LEG, "RHOML2_LEG", "leg Liquid 2 mass density");
  registerSubModels(r);
  r(POLYMER_IN_FEED, "POLYMER_IN_FEED", "Yes if feed stream contains any polymer");
  r(CATALYST_IN_FEED, "CATALYST_IN_FEED", "Yes if feed stream contains any ZN catalyst");
  registerPolymer(r);
}
template void ZQ_TEESPLITTER::members<vandor::Registrar>(vandor::Registrar&);

// The branch arrays, then what both tees dimension alike; the base's last
// (the frame's).
void ZQ_TEESPLITTER::dims() {
  (*FMASS).SetDim(ZQ_FMASS_SET1);
  (*FOUT).SetDim(ZQ_FOUT_SET1);
  (*FVLSTD).SetDim(ZQ_FVLSTD_SET1);
  (*FVOL).SetDim(ZQ_FVOL_SET1);
  (*SF).SetDim(ZQ_SF_SET1);
  (*RHOML_STD).SetDim(ZQ_RHOML_STD_SET1);
  vandor::tee::SharedDims(*this);
}

bool ZQ_TEESPLITTER::ReverseFlow() { return (*GLOBALRFLOW).v() && PDRIVEN.v(); }

int ZQ_TEESPLITTER::DistributionPoints() {
  using vandor::dsl::is;
  return is(*DISTRIBUTION, "On") && is(POLYMER_IN_FEED, "Yes") ? (*NPTSMWD).v() : 0;
}

ZQ_SetValue ZQ_TEESPLITTER::DistributionPointUnion() {
  return vandor::tee::DistributionPointUnion(*this, DistributionPoints());
}

template <class Asg>
void ZQ_TEESPLITTER::globalDefaults(Asg& a) {
  vandor::tee::GlobalDefaults(a, *this);
}

template <class Asg>
void ZQ_TEESPLITTER::internalSets(Asg& a) {
  const ZQ_StrSetValue branches("leg\"product\"");
  a.set(40, ZQ_FMASS_SET1, branches);
  a.set(41, ZQ_FOUT_SET1, branches);
  a.set(42, ZQ_FVLSTD_SET1, branches);
  a.set(43, ZQ_FVOL_SET1, branches);
  a.set(44, ZQ_SF_SET1, branches);
  a.set(45, ZQ_RHOML_STD_SET1, branches);
  vandor::tee::PhaseSets(a, *this, 46);
  a.set(54, ZQ_RARRAY_SET1, ZQ_IntSetValue(1, DistributionPoints()));
}

template <class Asg>
void ZQ_TEESPLITTER::assignments(Asg& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  a(55, NS, 3);
  a(56, PDRIVEN, (*GLOBALPDRIVEN).v());
  a(57, VALIDPHASES, "Vapor-Liquid");
  a(58, IN_F_AV, 0.0);
  a(59, OUT_P_AVREV, 0.0);
  a(60, OUT_LEG_AVREV, 0.0);
  vandor::tee::CompositionStarts(a, *this, 61);
  vandor::tee::LegDefaults(a, *this, 68, 1.8, 1.2);

  // Without reverse flow the flows keep their direction.
  const ZQ_StrSetValue branches("leg\"product\"");
  if (vandor::logical_not((*GLOBALRFLOW).v() && PDRIVEN.v())) {
    a(74, IN_F.F.LOWER(), 0.0);
    vandor::tee::FixMatchedReverseState(a, *this, IN_F, 75, 76, 77, 78);
    for (const char* s : each(vandor::dsl::strs(branches))) {
      a(79, FMASS(s).LOWER(), 0.0);
      a(80, FOUT(s).LOWER(), 0.0);
      a(81, FVLSTD(s).LOWER(), 0.0);
      a(82, FVOL(s).LOWER(), 0.0);
    }
    a(83, OUT_P.F.LOWER(), 0.0);
    a(84, OUT_LEG.F.LOWER(), 0.0);
  }

  // Flow-driven, the leg's fraction is given; pressure-driven, both follow
  // from the flows.
  if (!PDRIVEN.v()) {
    a(85, SF("LEG").SPEC(), ZQ_Fixed);
    a(86, SF("PRODUCT").SPEC(), ZQ_Free);
  } else {
    for (const char* s : each(vandor::dsl::strs(branches))) a(87, SF(s).SPEC(), ZQ_Free);
  }

  // --- the polymer and catalyst description, from the component list ---
  a(88, POLYMER_IN_FEED, "No");
  a(89, CATALYST_IN_FEED, "No");
  vandor::tee::PolymerDescription(a, *this, DistributionPoints());
  for (int j : vandor::dsl::each(RSET)) a(113, W(j).LOWER(), -1);
  if (is(POLYMER_IN_FEED, "Yes")) vandor::tee::FeedPolymerSets(a, *this, IN_F, 114);
  if (is(CATALYST_IN_FEED, "Yes")) vandor::tee::FeedCatalystSets(a, *this, IN_F, 121);
  // The products: the catalyst alone without polymer, else everything and
  // the mixture's sub-model.
  if (is(POLYMER_IN_FEED, "No")) {
    if (is(CATALYST_IN_FEED, "Yes")) {
      vandor::tee::ProductCatalystSets(a, *this, OUT_P, 124);
      vandor::tee::ProductCatalystSets(a, *this, OUT_LEG, 127);
    }
    return;
  }
  vandor::tee::ProductSets(a, *this, OUT_P, 130);
  vandor::tee::ProductSets(a, *this, OUT_LEG, 139);
  vandor::tee::MixturePolymerSwitch(a, *this, 148);
}
// The walk's own order gives the tee's state, both flashes and the
// outlets; the list gives only what it cannot: the leg's pressure, which
// the drop gives and the drop's correlation reads through the leg's flash
// (a loop), and the order of the few steps that come before it.
void ZQ_TEESPLITTER::starts(vandor::Starter& s) {
  if (ReverseFlow()) {
    reverseStarts(s);
    return;
  }
  // The guess below reads the tee's pressure: guessed ahead of it, the
  // leg's pressure would stand at P_IN's type default less the drop.
  s.give(P_IN);
  s.guess("OutlegP", OUT_LEG.P);  // why: no equation gives it alone, and the leg's flash waits for it
  // Where the product's flow is known ahead of the tee (a user's start, a
  // torn stream's value carried back), the walk would take the product's
  // share from that flow ("sfPFD" comes first), and the shares would not
  // sum to 1.
  if (!PDRIVEN.v()) s.give("sigmasf", SF("PRODUCT"));
}

// Reverse flow: the leg's flow starts on the side its inputs give, the
// sign of a leg flow given, else of the drop from the tee to a leg
// pressure given ("ZQ_If20" on the flow's sign picks the leg's state and
// its velocity heads, and the mixture's weights switch on the signs of
// the flows).  The leg's flow is then the one whose velocity-head loss is
// that drop: a shot from one kmol/h of the drop's sign (only the sign
// matters, for the branch the first trial takes) through the walk's order
// to the velocity "Pdrop_corr" gives, against "Vel_eq".
void ZQ_TEESPLITTER::reverseStarts(vandor::Starter& s) {
  // The drop's sign, ahead of the walk: the walk's order would first
  // take the velocity heads and the leg's state from the branch of the
  // leg flow's type default, before the shot has found the flow's side.
  vandor::GiveEach(s, {&P_IN, &P_DROP, &P_DROPC});
  const double from = vandor::Starter::known(P_DROPC) ? std::copysign(1.0, P_DROPC.v()) : NAN;
  s.shoot("Vel_eq", OUT_LEG.F, from, [&] {  // why: the flow reaches the velocity only through the steps
    s.follow();
    // A leg flow given: the walk gives no leg pressure (as forward).  The
    // leg's pressure is then that of a loop (its flash, the leg's density,
    // the velocity, the head's loss, the drop), shot on "OutlegP" from
    // the tee's pressure (the head small beside it) through the walk's
    // order, which then takes the drop from the loss; and the walk's
    // order again from there.  Guessed on "OutlegP" at the drop as it
    // stood instead, the walk took the drop from that tie, 0, and left the
    // loss's row "Pdrop_corr" off by its whole value: a trickle's loss of
    // some 1e-20 bar, whose residual lies far below the round-off of the
    // other rows (all that Newton's line search sees) while the step test
    // still asks the loss to move by more than its value, was found by no
    // step.
    const double tee = vandor::Starter::known(P_IN) ? P_IN.v() : NAN;
    s.shoot("OutlegP", OUT_LEG.P, tee, [&] { s.follow(); });
    s.follow();
  });
}

template void ZQ_TEESPLITTER::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TEESPLITTER::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TEESPLITTER::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_TEESPLITTER)
VR_MODEL_EXPORTS(TEESPLITTER)
