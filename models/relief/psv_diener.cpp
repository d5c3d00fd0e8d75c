// Diener two-phase relief: members, assignments, equations and exports.
#include "models/relief/psv_diener.h"

#include "models/relief/fit_ties.h"
#include "models/common/polymer_ties.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template class ZQ_External<ZQ_PSV_DIENER>;
template class ZQ_Virtual<ZQ_PSV_DIENER>;

template <class R>
void ZQ_PSV_DIENER::members(R& r) {
  constantMembers(r);
  r(VALIDPHASES, "VALIDPHASES", nullptr);
  r(CONSTANTSIGMA, "CONSTANTSIGMA", nullptr);
  r(P, "P", "Inlet pressure");
  r(V_V0, "V_V0", "Vapor specific volume");
  r(V_L0, "V_L0", "Liquid specific volume");
  r(V_0, "V_0", "Specific volume");
  r(X0, "X0", "Vapor mass fraction");
  r(ETA_A, "ETA_A", "Exit pressure ratio");
  r(ETA_A_X, "ETA_A_X", "Exit pressure ratio");
  r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
  r(FLUX, "FLUX", nullptr);
  r(Z, "Z", nullptr);
  r(S_IN, "S_IN", nullptr);
  r(MW, "MW", nullptr);
  r(POUT, "POUT", nullptr);
  r(VFACTOR, "VFACTOR", nullptr);
  r(LFACTOR, "LFACTOR", nullptr);
  r(L1FACTOR, "L1FACTOR", nullptr);
  r(L2FACTOR, "L2FACTOR", nullptr);
  r(V_A, "V_A", "Specific mass volume");
  r(PSAT, "PSAT", "Inlet saturation pressure");
  r(PVC, "PVC", "Throat pressure");
  r(PVC_CRIT, "PVC_CRIT", "Critical throat pressure");
  r(P_CRIT, "P_CRIT", "Critical outlet pressure");
  r(FL, "FL", "Pressure recovery factor");
  r(C_DIENER, "C_DIENER", nullptr);
  r(KV, "KV", nullptr);
  r(ZETA_FORM, "ZETA_FORM", "Form resistance coefficient");
  r(SIGMA_STAR, "SIGMA_STAR", "Area ratio");
  r(SIGMA_STAR2, "SIGMA_STAR2", "Area ratio");
  r(SIGMA_STAR_CRIT, "SIGMA_STAR_CRIT", "Area ratio, critical");
  r(V_OUT, "V_OUT", "Specific molar volume");
  r(VHOM_VC, "VHOM_VC", "Specific molar volume");
  r(V_VC, "V_VC", "Specific molar volume");
  r(X0O, "X0O", "Outlet quality");
  r(X0A, "X0A", "Throat quality");
  r(ETA_OUT, "ETA_OUT", "Outlet void fraction");
  r(ETA_VC, "ETA_VC", "Throat void fraction");
  r(HEM_A, "HEM_A", "HEM coeffiecient");
  r(G2, "G2", "Mass flux");
  r(GC, "GC", "Mass flux, critical");
  r(A0, "A0", nullptr);
  r(AREA_RATIO, "AREA_RATIO", nullptr);
  r(SIM_ALPHA, "SIM_ALPHA", "Simpson alpha factor");
  r(SIM_BETA, "SIM_BETA", "Simpson beta factor");
  r(INTEGRATION_POINTS, "INTEGRATION_POINTS", nullptr);
  r(TA, "TA", "Throat temperature");
  r(PA, "PA", "Throat pressure");
  r(LFA, "LFA", "Throat liquid mole fraction");
  r(LF1A, "LF1A", "Throat liquid 1 mole fraction");
  r(LF2A, "LF2A", "Throat liquid 2 mole fraction");
  r(VFA, "VFA", "Throat vapor mole fraction");
  r(RHOVA, "RHOVA", "Throat vapor density");
  r(RHOLA, "RHOLA", "Throat liquid density");
  r(RHOL1A, "RHOL1A", "Throat liquid density");
  r(RHOL2A, "RHOL2A", "Throat liquid density");
  r(MWVA, "MWVA", "Throat molar weight");
  r(MWLA, "MWLA", "Liquid molar weight");
  r(MWL1A, "MWL1A", "Liquid 1 molar weight");
  r(MWL2A, "MWL2A", "Liquid 2 molar weight");
  r(BETAA, "BETAA", "Molar ratio of first liquid phase to total liquid");
  r(LFO, "LFO", "Liquid mole fraction");
  r(VFO, "VFO", "Vapor mole fraction");
  r(RHOVO, "RHOVO", "Vapor density");
  r(RHOLO, "RHOLO", "Liquid density");
  r(MWVO, "MWVO", "Vapor molar weight");
  r(MWLO, "MWLO", "Liquid molar weight");
  r(RHOL1O, "RHOL1O", "Liquid 1 density");
  r(RHOL2O, "RHOL2O", "Liquid 2 density");
  r(CHEMISTRYNAME, "CHEMISTRYNAME",
    "Name of the Global Structure of Electrolyte Chemistry Information");
  r(FIN, "FIN", "Internal true flow");
  r(GENVC, "GENVC", "Electrolyte chemistry component generation rate");
  r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
  r(S_INO, "S_INO", nullptr);
  r(ZIN, "ZIN", nullptr);
  vandor::relief::FitMethodTail(r, *this);
}
template void ZQ_PSV_DIENER::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PSV_DIENER::dims() { vandor::relief::FitMethodDims(*this); }

ZQ_PSV_DIENER::Layout ZQ_PSV_DIENER::CurrentLayout(bool final) const {
  Layout l;
  static_cast<vandor::relief::FlashOptionLayout&>(l) = vandor::relief::FlashOptions(*this, final);
  l.sigmaFromFlow = vandor::relief::Reads(CONSTANTSIGMA, "No", final);
  return l;
}

template <class A>
void ZQ_PSV_DIENER::globalDefaults(A& a) {
  constantDefaults(a);
}
template void ZQ_PSV_DIENER::globalDefaults<vandor::Assigner>(vandor::Assigner&);

// The throat flash sets of both passes, from the options as they stand.
template <class A>
void ZQ_PSV_DIENER::internalSets(A& a) {
  vandor::relief::FlashSets(a, 7, *this);
}
template void ZQ_PSV_DIENER::internalSets<vandor::Assigner>(vandor::Assigner&);

template <class A>
void ZQ_PSV_DIENER::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::relief::EvenShares;
  A0.RequireAboveLower();  // the valve's area
  // The constant and the flow coefficient the form resistance divides by.
  C_DIENER.RequireNotNegative(true), C_DIENER.RequireAboveLower();
  KV.RequireNotNegative(true), KV.RequireAboveLower();
  unitFactors(a, 10);
  EvenShares(a, 13, *this, Z);
  a(14, SIGMA_STAR.LOWER(), 1e-6);
  a(15, SIGMA_STAR2.LOWER(), 1e-6);
  a(16, G2.LOWER(), 0);
  a(17, GC.LOWER(), 0);
  // The void fraction of a liquid (quality 0) is -EPS / (1 - EPS), just
  // below its type's bound 0.
  a(17, ETA_OUT.LOWER(), -0.01);
  a(17, ETA_VC.LOWER(), -0.01);
  for (const char* c : each(ComponentList)) a(18, GENVC(c), 0.0);
  a(19, TRUECOMPS, "No");
  EvenShares(a, 20, *this, ZIN);
  vandor::relief::ElectrolyteSettings(a, 21, *this);
  // The fit takes the options its flashes follow, the flash the polymer.
  vandor::relief::FitMethodSettings(a, 24, *this);
}
template void ZQ_PSV_DIENER::assignments<vandor::Assigner>(vandor::Assigner&);

namespace {

// The void fraction of quality x with vapour and liquid mass densities
// rhoV and rhoL (blocks 50, 51), as a residual with `eta`.
template <class Eta, class X, class Eps, class RhoV, class RhoL>
auto VoidFraction(Eta& eta, X& x, Eps& eps, const RhoV& rhoV, const RhoL& rhoL) {
  using namespace vandor::dsl;
  return eta + (-1.0 + 2 * sqr(1 - x) /
                           ((1 - 2 * (x + eps)) +
                            sqrt(1 + 4 * ((x * (1 - x)) * (-1.0 + rhoL / rhoV)))));
}

// The two-phase specific volume of quality x and void fraction eta
// (blocks 52, 54), EPS added to eta and to 1 - eta.
template <class X, class Eta, class Eps, class RhoV, class RhoL>
auto SlipVolume(X& x, Eta& eta, Eps& eps, const RhoV& rhoV, const RhoL& rhoL) {
  using namespace vandor::dsl;
  return sqr(x) / (rhoV * (eta + eps)) + sqr(1 - x) / (rhoL * ((1 - eta) + eps));
}

}  // namespace

template <class M>
void ZQ_PSV_DIENER::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::FlashRoles;
  using vandor::relief::RegimeBranch;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout(
      m, m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
  ZQ_PSV_SPECVOLC& fs = FIT_SPECVOL;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf3 = *UCF3;

  // Blocks 1 to 34: the throat flash of the selected case at PA and S_IN,
  // member first.
  vandor::relief::ReferenceFlashTies(m, l.flash, 1, *this);
  // Block 35: the two throat liquids as one, each by its share of the
  // liquid, so that the liquid's mass density stays finite at a throat
  // without liquid (BETAA 0 there) and the slip volume is the vapour's.
  m.block(35, [&] {
    if (!l.threePhase) return;
    m.eq(35, MWLA == BETAA * MWL1A + (1 - BETAA) * MWL2A);
    m.eq(36, LFA == LF1A + LF2A);
    m.template call<ZQProc_PDIVIDE>(37, kDivideCall, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1A);
      p.Argument(LFA);
      p.Argument(BETAA);
    });
    m.eq(38, 1.0 == RHOLA * (BETAA / RHOL1A + (1 - BETAA) / RHOL2A));
  });

  // Blocks 36 to 45: the fit's results back, its inputs down.
  vandor::relief::FitResultTies(m, 36, 39, fs, *this, PSAT);
  vandor::relief::FitInletTies(m, 40, 43, fs, *this, l.trueComponents);
  m.block(41, [&] { m.eq(48, fs.VFACTOR == VFACTOR); });
  m.block(42, [&] {
    if (l.vapourLiquid) {
      m.eq(49, fs.LFACTOR == LFACTOR);
    } else if (l.threePhase) {
      m.eq(50, fs.L1FACTOR == L1FACTOR);
      m.eq(51, fs.L2FACTOR == L2FACTOR);
    }
  });
  m.block(43, [&] { m.eq(52, fs.MW == MW); });
  m.block(44, [&] { m.eq(53, fs.P == P); });
  m.block(45, [&] { m.eq(54, fs.POUT == POUT); });

  // Blocks 46 and 47: the critical flux down to POUT, and the flux to the
  // throat pressure PA; the mode goes by value.
  auto integration = [&](int k, const char* name, int id, ZQ_PRESSURE& down, double mode,
                         ZQ_FLUX_MASS& flux, ZQ_PRESSURE& throat, ZQ_NOTYPE& sigma) {
    m.block(k, [&] {
      m.template call<ZQProc_PDIENER_INTEGRATION>(
          name, id, 0, 0, nullptr, [&](ZQProc_PDIENER_INTEGRATION& p) {
            p.Argument(P);
            p.Argument(PSAT);
            p.Argument(down);
            p.Argument(V_A);
            p.Argument(SIM_ALPHA);
            p.Argument(SIM_BETA);
            p.Argument(A0);
            p.Argument(C_DIENER);
            p.Argument(KV);
            p.Argument(mode);
            p.Argument(INTEGRATION_POINTS);
            p.Argument(flux);
            p.Argument(throat);
            p.Argument(sigma);
          });
    });
  };
  integration(46, "Critical_Flux_calc", kCriticalCall, POUT, 1.0, GC, PVC_CRIT, SIGMA_STAR_CRIT);
  integration(47, "Flux_calc", kThroatCall, PA, 0.0, G2, PVC, SIGMA_STAR2);

  // Blocks 48 to 54: qualities, void fractions and specific volumes at the
  // outlet and at the throat.
  m.block(48, [&] { m.eq(57, X0O == VFO * MWVO / MW); });
  m.block(49, [&] { m.eq(58, X0A == VFA * MWVA / MW); });
  m.block(50, [&] { m.eq(59, VoidFraction(ETA_OUT, X0O, eps, RHOVO * MWVO, RHOLO * MWLO)); });
  m.block(51, [&] { m.eq(60, VoidFraction(ETA_VC, X0A, eps, RHOVA * MWVA, RHOLA * MWLA)); });
  m.block(52, [&] {
    m.eq(61, V_OUT == SlipVolume(X0O, ETA_OUT, eps, RHOVO * MWVO, RHOLO * MWLO));
  });
  m.block(53, [&] { m.eq(62, VHOM_VC == (LFA / RHOLA + VFA / RHOVA) / MW); });
  m.block(54, [&] {
    m.eq(63, V_VC == SlipVolume(X0A, ETA_VC, eps, RHOVA * MWVA, RHOLA * MWLA));
  });

  // Block 55: the area ratio from the throat integration with its form
  // resistance, or the holder's constant ratio without one.
  auto& s = SIGMA_STAR;
  const auto recovery = 1 - (1 - pow(s, 0.25)) * (1 - s);
  m.block(55, [&] {
    if (l.sigmaFromFlow) {
      m.eq(64, ZETA_FORM == (1 / C_DIENER * sqr(A0 * s / KV) + (-1.0 + sqr(s))) +
                                2 * (s * (1 - s)) / recovery);
      m.eq(65, s == SIGMA_STAR2);
    } else {
      m.eq(66, single(ZETA_FORM));
      m.eq(67, s == AREA_RATIO);
    }
  });
  // Block 56: the pressure recovered from the throat to the outlet, the
  // kinetic term in Pa brought to bar.
  m.block(56, [&] {
    m.eq(68, PVC + (G2 * max(G2, 1.0) *
                        (s * (V_VC - s * V_OUT) / recovery - 0.5 * (ZETA_FORM * VHOM_VC)) / ucf3 -
                    POUT));
  });
  const auto criticalOutlet = 0.6666666666666666 * PVC_CRIT;
  m.block(57, [&] { m.eq(69, P_CRIT == criticalOutlet); });
  // Block 58: critical while the outlet lies below the critical outlet
  // pressure; a tie is sub-critical.  The switch reads that pressure from
  // the critical throat itself, not from P_CRIT, which a damped step leaves
  // behind its row: the switch would flip between a step's trial points.
  m.block(58, [&] {
    m.cond(
        "LimitFlowBelowCritical", POUT < criticalOutlet,
        [&] { RegimeBranch(m, 70, FLUX == GC, 71, CRITICAL_FLOW, true); },
        [&] { RegimeBranch(m, 72, FLUX == G2, 73, CRITICAL_FLOW, false); });
  });
  // The fit holds its exponent at a bound where no curve within them
  // meets its points, which stands while the expansion stays above the
  // flashing pressure: the fit refuses an outlet below it, and a throat
  // below it (PA under PSAT, a pressure the throat recovers towards the
  // outlet at a constant area ratio) with the outlet above is refused
  // here, for the throat's flux integrates the fitted volume down to PA.
  m.refuseAnswer(
      PA < PSAT && POUT >= PSAT && fs.pastEitherBound(),
      [&] {
        return PathName() + ": the throat at PA = {} bar lies below the flashing pressure PSAT = {} bar of the "
               "inlet's volume fit (the outlet at POUT = {} bar above it), and no curve of an exponent SIM_BETA "
               "within its bounds meets the fit's three points (FIT_SPECVOL's SIM_BETA held at {}): the "
               "throat's flux has no fitted volume to integrate" +
               vandor::eq::InsteadAtAnswer(
                   "relieve this inlet by a method that does not fit the volume by these factors, such as the "
                   "relief block's FLOW_CALC \"Ideal HEM (DIERS)\"");
      },
      PA, PSAT, POUT, fs.SIM_BETA_X);
  // Block 59: the polymer attributes to the fit and to the flash.
  m.block(59, [&] {
    if (!l.polymer) return;
    vandor::relief::PolymerTies<vandor::relief::FitPolymerRoles>(m, 74, fs, *this);
    if (l.flash == Flash::TwoPhase) vandor::relief::PolymerTies<R2>(m, 77, ENTR_A2(1), *this);
    if (l.flash == Flash::ThreePhase) vandor::relief::PolymerTies<R3>(m, 80, ENTR_A3(1), *this);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_DIENER)

void ZQ_PSV_DIENER::starts(vandor::Starter& s) {
  s.only("the walk's order after the list would flash the throat at the type's throat pressure and start the "
         "flux, the regime and the outlet's slip volume (by the recovery) from there wherever the throat's shot "
         "has not run yet (before the holder gives the outlet)");
  vandor::relief::GenerationStarts(s, *this);
  // The fit from the inlet, its results back; the outlet's quality, void
  // fraction and slip volume from the state the holder gave it.
  s.tied(FIT_SPECVOL);  // its results, which the critical call reads: else only the shot's trials would walk it
  s.call("Critical_Flux_calc");  // the critical flux and its throat from the fit, whether or not the shot below runs
  // The outlet's quality, void fraction and slip volume, which the
  // recovery reads: the walk would give V_OUT by the recovery itself.
  vandor::GiveEach(s, {&X0O, &ETA_OUT, &V_OUT});
  // The throat where the pressure it recovers meets the outlet's: at each
  // trial PA the throat flash on the inlet's isentrope, then the walk's own
  // order (the integration's call down to PA, the area ratio and form
  // resistance, the throat's quality, void fraction and volumes, and at
  // the root the flux and regime the switch takes).  Searched from the
  // inlet pressure down: there the flux is 0 and the throat recovers to
  // more than the outlet's pressure.  (From the type's 1.01325 bar the
  // secant heads down, away from a root between it and the inlet.)  The
  // recovery reads the outlet's slip volume: until the holder gives the
  // outlet there is nothing to shoot on.
  if (vandor::Starter::known(V_OUT))
    s.shoot(PA, PVC, P.v(), [&] {  // a shot on the recovery from the throat's PVC to POUT
      vandor::relief::ThroatFlashStarts(s, *this);
      s.follow();
    });
}
VR_MODEL_EXPORTS(PSV_DIENER)
VR_SHARED_MODEL_HOME(ZQ_PSV_DIENER)
