// The tee mixer: registration, dimensions, defaults and the polymer
// description, the equations (tee_mixer_equations.h) and its exports.
#include "models/mixing/tee/tee_mixer.h"

#include <vector>

#include "models/mixing/tee/tee_mixer_equations.h"

template class ZQ_External<ZQ_TEEMIXER>;
template class ZQ_Virtual<ZQ_TEEMIXER>;

template <class R>
void ZQ_TEEMIXER::members(R& r) {
  registerGlobals(r);
  r(NC, "NC", nullptr);
  r(NS, "NS", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven?");
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r.port(IN_F, "IN_F", "Feed to straight line (Required)", ZQ_DirInput);
  r.port(IN_LEG, "IN_LEG", "Feed to leg (Required)", ZQ_DirInput);
  r.port(OUT_P, "OUT_P", "Product (Required)", ZQ_DirOutput);
  r(AV, "AV", nullptr);
  r(F_IN, "F_IN", "Total molar flowrate of inlet streams");
  r(FMASS, "FMASS", "Mass flowrate");
  r(FOUT, "FOUT", "Molar flowrate");
  r(FVLSTD, "FVLSTD", "Standard liquid volume flow");
  r(FVOL, "FVOL", "Volumetric flowrate");
  r(H, "H", "Mixture molar enthalpy");
  r(H_IN, "H_IN", "Mixture inlet molar enthalpy");
  r(HL, "HL", "Liquid molar enthalpy");
  r(HL1, "HL1", "Liquid 1 molar enthalpy");
  r(HL2, "HL2", "Liquid 2 molar enthalpy");
  r(HV, "HV", "Vapor molar enthalpy");
  r(IN_F_AV, "IN_F_AV", nullptr);
  r(IN_LEG_AV, "IN_LEG_AV", nullptr);
  r(LF, "LF", "Molar liquid fraction");
  r(LF1, "LF1", "Molar liquid 1 fraction");
  r(LF2, "LF2", "Molar liquid 2 fraction");
  r(MW, "MW", "Mixture molar weight");
  r(MWL, "MWL", "Liquid molar weight");
  r(MWL1, "MWL1", "Liquid 1 molar weight");
  r(MWL2, "MWL2", "Liquid 2 molar weight");
  r(MWV, "MWV", "Vapor molar weight");
  r(OUT_P_AVREV, "OUT_P_AVREV", nullptr);
  r(P, "P", "Pressure");
  r(P_IN, "P_IN", "Inlet pressure");
  r(T, "T", "Temperature");
  r(RHO, "RHO", "Mixture molar density");
  r(RHOL, "RHOL", "Liquid molar density");
  r(RHOL1, "RHOL1", "Liquid 1 molar density");
  r(RHOL2, "RHOL2", "Liquid 2 molar density");
  r(RHOML, "RHOML", "Liquid mass density");
  r(RHOML1, "RHOML1", "Liquid 1 mass density");
  r(RHOML2, "RHOML2", "Liquid 2 mass density");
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
  r(P_DROP, "P_DROP", "Pressure drop through the leg");
  r(P_DROPC, "P_DROPC", nullptr);
  r(P_DROPR, "P_DROPR", "Specified pressure drop");
  r(PLEG, "PLEG", nullptr);
  r(PSTRAIGHT, "PSTRAIGHT", nullptr);
  r(HLEG, "HLEG", nullptr);
  r(ZLEG, "ZLEG", nullptr);
  r(LF_LEG, "LF_LEG", "Inlet liquid molar fraction");
  r(LF1_LEG, "LF1_LEG", "Inlet liquid 1 molar fraction");
  r(LF2_LEG, "LF2_LEG", "Inlet liquid 2 molar fraction");
  r(RHO_LEG, "RHO_LEG", "Inlet mixed molar density");
  r(RHOL_LEG, "RHOL_LEG", "Inlet liquid molar density");
  r(RHOL1_LEG, "RHOL1_LEG", "Inlet liquid 1 molar density");
  r(RHOL2_LEG, "RHOL2_LEG", "Inlet liquid 2 molar density");
  r(RHOV_LEG, "RHOV_LEG", "Inlet vapor molar density");
  // The doubled word is the text users know.
  r(VF_LEG, "VF_LEG", "Inlet Inlet vapor molar fraction");
  r(MWL_LEG, "MWL_LEG", "Inlet Liquid molar weight");
  r(MWL1_LEG, "MWL1_LEG", "Inlet Liquid 1 molar weight");
  r(MWL2_LEG, "MWL2_LEG", "Inlet Liquid 2 molar weight");
  r(MWV_LEG, "MWV_LEG", "Inlet Vapor molar weight");
  r(MW_LEG, "MW_LEG", "Inlet Mixture molar weight");
  r(RHOML_LEG, "RHOML_LEG", "Inlet Liquid mass density");
  r(RHOML1_LEG, "RHOML1_LEG", "Inlet Liquid 1 mass density");
  r(RHOML2_LEG, "RHOML2_LEG", "Inlet Liquid 2 mass density");
  registerSubModels(r);
  r(POLYMER_IN_FEED, "POLYMER_IN_FEED", "Yes if feed stream contains any polymer");
  r(POLYMER_IN_LEG, "POLYMER_IN_LEG", "Yes if leg feed stream contains any polymer");
  r(CATALYST_IN_FEED, "CATALYST_IN_FEED", "Yes if feed stream contains any ZN catalyst");
  r(CATALYST_IN_LEG, "CATALYST_IN_LEG", "Yes if leg feed stream contains any ZN catalyst");
  registerPolymer(r);
}
template void ZQ_TEEMIXER::members<vandor::Registrar>(vandor::Registrar&);

// All the mixer's arrays are dimensioned as the splitter's are; the base's
// last (the frame's).
void ZQ_TEEMIXER::dims() { vandor::tee::SharedDims(*this); }

bool ZQ_TEEMIXER::ReverseFlow() { return (*GLOBALRFLOW).v() && PDRIVEN.v(); }

int ZQ_TEEMIXER::DistributionPoints() {
  using vandor::dsl::is;
  return is(*DISTRIBUTION, "On") && (is(POLYMER_IN_FEED, "Yes") || is(POLYMER_IN_LEG, "Yes"))
             ? (*NPTSMWD).v()
             : 0;
}

ZQ_SetValue ZQ_TEEMIXER::DistributionPointUnion() {
  return vandor::tee::DistributionPointUnion(*this, DistributionPoints());
}

template <class Asg>
void ZQ_TEEMIXER::globalDefaults(Asg& a) {
  vandor::tee::GlobalDefaults(a, *this);
}

template <class Asg>
void ZQ_TEEMIXER::internalSets(Asg& a) {
  vandor::tee::PhaseSets(a, *this, 40);
  a.set(48, ZQ_RARRAY_SET1, ZQ_IntSetValue(1, DistributionPoints()));
}

template <class Asg>
void ZQ_TEEMIXER::assignments(Asg& a) {
  using vandor::dsl::is;
  // Feeds come in; only the reverse formulation lets them leave.
  const bool forward = !ReverseFlow();
  IN_F.F.RequireNotNegative(forward), IN_LEG.F.RequireNotNegative(forward);
  a(49, NS, 3);
  a(50, PDRIVEN, (*GLOBALPDRIVEN).v());
  a(51, VALIDPHASES, "Vapor-Liquid");
  a(52, IN_F_AV, 0.0);
  a(53, IN_LEG_AV, 0.0);
  a(54, OUT_P_AVREV, 0.0);
  vandor::tee::CompositionStarts(a, *this, 55);
  // Into the tee through the leg 1.2 heads, out through it 1.8: the
  // splitter's the other way round.
  vandor::tee::LegDefaults(a, *this, 62, 1.2, 1.8);
  a(68, P_DROPR, 0.0);
  a(69, P_DROPR.SPEC(), ZQ_Fixed);

  // Without reverse flow the flows keep their direction.
  if (vandor::logical_not((*GLOBALRFLOW).v() && PDRIVEN.v())) {
    a(70, IN_F.F.LOWER(), 0.0);
    a(71, IN_LEG.F.LOWER(), 0.0);
    vandor::tee::FixMatchedReverseState(a, *this, IN_F, 72, 73, 74, 75);
    vandor::tee::FixMatchedReverseState(a, *this, IN_LEG, 76, 78, 79, 80);
    a(81, OUT_P.F.LOWER(), 0.0);
    a(82, FMASS.LOWER(), 0.0);
    a(83, FOUT.LOWER(), 0.0);
    a(84, FVLSTD.LOWER(), 0.0);
    a(85, FVOL.LOWER(), 0.0);
  }

  // --- the polymer and catalyst description, from the component list ---
  a(86, POLYMER_IN_FEED, "No");
  a(87, POLYMER_IN_LEG, "No");
  a(88, CATALYST_IN_FEED, "No");
  a(89, CATALYST_IN_LEG, "No");
  vandor::tee::PolymerDescription(a, *this, DistributionPoints());
  for (int j : vandor::dsl::each(RSET)) a(113, W(j).LOWER(), -1);
  if (is(POLYMER_IN_FEED, "Yes")) vandor::tee::FeedPolymerSets(a, *this, IN_F, 114);
  if (is(POLYMER_IN_LEG, "Yes")) vandor::tee::FeedPolymerSets(a, *this, IN_LEG, 121);
  if (is(CATALYST_IN_FEED, "Yes")) vandor::tee::FeedCatalystSets(a, *this, IN_F, 128);
  if (is(CATALYST_IN_LEG, "Yes")) vandor::tee::FeedCatalystSets(a, *this, IN_LEG, 131);
  // The product: the catalyst alone without polymer, else everything and
  // the mixture's sub-model.
  if (is(POLYMER_IN_FEED, "No") && is(POLYMER_IN_LEG, "No")) {
    if (is(CATALYST_IN_FEED, "Yes") || is(CATALYST_IN_LEG, "Yes"))
      vandor::tee::ProductCatalystSets(a, *this, OUT_P, 134);
    return;
  }
  vandor::tee::ProductSets(a, *this, OUT_P, 137);
  vandor::tee::MixturePolymerSwitch(a, *this, 146);
}
// Every start follows from the feeds in the equations' own order: the
// mixed flow, composition and enthalpy, the tee's pressure (the leg's drop
// from the leg's flash at its own pressure first), then the mixture's
// flash at that state, which puts contents of one phase in that phase
// (a lone gas far above its critical point all vapour).  Without it the
// flashes begin at their types' defaults, and a lone gas's temperature
// runs off to hundreds of degrees in Newton's first steps.
void ZQ_TEEMIXER::starts(vandor::Starter& s) {
  // Flow-driven, the tee's pressure is the lower of the straight feed's and
  // the leg's less its drop, and the drop (through its ramp near P_MIN)
  // reads the tee's pressure: the leg's pressure before its drop breaks
  // the loop.
  // With two liquids the leg's state comes first from the walk's order
  // (each three-phase flash from its package through its ties), and the
  // leg's pressure at its drop as it then stands.
  if (vandor::tee::PhasesOf(VALIDPHASES) == vandor::tee::Phases::ThreePhase && !ReverseFlow()) s.follow();
  if (!PDRIVEN.v())
    s.guess("FDPleg", PLEG);
  else if (!ReverseFlow())
    legFlowStarts(s);
  else
    reverseLegStarts(s);
}

// In reverse-flow mode the leg's flow given (of either sign) holds the
// leg's pressure in a loop: the pressure is the tee's plus the drop of
// the velocity head, the velocity the flow through the leg's density, and
// the density the leg's flash at that pressure.  The leg's pressure is
// shot on its tie "PDInlegP" from the tee's (the head small beside it)
// through the walk's order, which then takes the drop from the head's
// loss.  Left at the type's 1 atm, a mixer of ammonia at 30 bar, both
// feeds entering, and of water, light hydrocarbons and ammonia with the
// leg drawing out did not solve.  Set at the tee's pressure instead, the
// walk took the drop from the tie, 0, and left the loss's row
// "Pdrop_corr" off by its whole value: a trickle's loss of some 1e-19
// bar, whose residual lies far below the round-off of the other rows
// (all that Newton's line search sees) while the step test still asks
// the loss to move by more than its value, was found by no step.
void ZQ_TEEMIXER::reverseLegStarts(vandor::Starter& s) {
  if (!s.known(IN_LEG.F) || s.known(IN_LEG.P)) return;
  s.give(P_IN);
  if (s.known(P_IN)) s.shoot("PDInlegP", IN_LEG.P, P_IN.v(), [&] { s.follow(); });
}

// Pressure-driven, the leg's flow is what the leg feed's pressure above
// the tee's drives through the leg, and what enters (so the mixture's
// flash) waits for it: the leg's fluid from the leg feed at its own
// pressure, then its velocity shot on the leg's pressure tie (the walk's
// order at each trial gives the velocity-head loss and the drop from it:
// a velocity's scale is the same at every flow, a flow's is not), the
// flow from the velocity in the walk's order after it.  From the flow's
// type default alone Newton's method fails on two-phase feeds and on
// gases and liquids through a tee of one phase, the mixture's flash left
// at its type's defaults.
void ZQ_TEEMIXER::legFlowStarts(vandor::Starter& s) {
  using vandor::tee::Phases;
  if (s.known(IN_LEG.F)) return;
  std::vector<ZQ_VarParam*> leg{&P_IN, &P, &KH};
  for (const char* c : vandor::dsl::each(ComponentList)) leg.push_back(&ZLEG(c));
  leg.push_back(&HLEG);
  vandor::GiveEach(s, leg);
  // The leg's flash (one phase's properties through its ties), and its
  // density and molar weight from its phases.
  vandor::tee::LegStarts(s, *this);
  if (vandor::tee::PhasesOf(VALIDPHASES) == Phases::None) return;
  s.shoot("PDInlegP", VEL, [&] { s.follow(); });
}

template void ZQ_TEEMIXER::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TEEMIXER::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_TEEMIXER::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_TEEMIXER)

VR_MODEL_EXPORTS(TEEMIXER)
