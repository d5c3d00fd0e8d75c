// Henry-Fauske frozen-flow relief: members, assignments, equations and
// exports.
#include "models/relief/psv_hff.h"

#include "models/common/common_components.h"
#include "models/common/polymer_ties.h"
#include "platform/base/property_package_procedures.h"
#include "procedures/utilities.h"

template class ZQ_External<ZQ_PSV_HFF>;
template class ZQ_Virtual<ZQ_PSV_HFF>;

template <class R>
void ZQ_PSV_HFF::members(R& r) {
  constantMembers(r);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(POLYMERPROP, "POLYMERPROP", nullptr);
  r(INITIALIZE, "INITIALIZE", nullptr);
  r(T, "T", nullptr);
  r(P, "P", "Inlet pressure");
  r(E0, "E0", "Inlet vapor volume fraction");
  r(V_V0, "V_V0", "Vapor specific volume");
  r(V_L0, "V_L0", "Liquid specific volume");
  r(X0, "X0", "Vapor mass fraction");
  r(MWV, "MWV", nullptr);
  r(MWL, "MWL", nullptr);
  r(RHOV, "RHOV", nullptr);
  r(RHOL, "RHOL", nullptr);
  r(LF, "LF", nullptr);
  r(LF1, "LF1", nullptr);
  r(LF2, "LF2", nullptr);
  r(VF, "VF", nullptr);
  r(ETA_A, "ETA_A", "Exit pressure ratio");
  r(CRITICAL_FLOW, "CRITICAL_FLOW", "Critical flow flag (1=critical)");
  r(K, "K", "Isentropic exponent");
  r(FLUX, "FLUX", nullptr);
  r(CP_V, "CP_V", "Molar vapor heat capacity, const. P");
  r(CV_V, "CV_V", "Molar vapor heat capacity, const. V");
  r(Z, "Z", nullptr);
  r(X, "X", nullptr);
  r(X1, "X1", nullptr);
  r(X2, "X2", nullptr);
  r(Y, "Y", nullptr);
  r(CP_L0, "CP_L0", "Mass liquid heat capacity");
  r(CP_L0_MOL, "CP_L0_MOL", "Molar liquid heat capacity");
  r(CP_L0_MOL1, "CP_L0_MOL1", "Molar liquid 1 heat capacity");
  r(CP_L0_MOL2, "CP_L0_MOL2", "Molar liquid 2 heat capacity");
  r(S_IN, "S_IN", nullptr);
  r(MW, "MW", nullptr);
  r(SL0, "SL0", "Liquid entropy");
  r(SL10, "SL10", "Liquid 1 entropy");
  r(SL20, "SL20", "Liquid 2 entropy");
  r(SV0, "SV0", "Vapor entropy");
  r(DS0, "DS0", nullptr);
  r(BETA, "BETA", "Molar ratio of first liquid phase to total liquid");
  r(PSI, "PSI", "Flow function");
  r(G2, "G2", "Mass flux");
  r(GC, "GC", "Mass flux, critical");
  r(N, "N", "Polytropic exponent");
  r(V2_BAR, "V2_BAR", "Average exit mass volume");
  r(V_A, "V_A", "Specific mass volume");
  r(ETA_CRIT, "ETA_CRIT", "Critical pressure ratio");
  r(P_CRIT, "P_CRIT", "Critical outlet pressure");
  r(XA, "XA", "Vapor mass fraction");
  r(EA, "EA", "Vapor volume fraction");
  r(V_VA, "V_VA", "Vapor specific volume");
  r(V_LA, "V_LA", "Liquid specific volume");
  r(TA, "TA", "Throat temperature");
  r(PA, "PA", "Throat pressure");
  r(LFA, "LFA", "Throat liquid mole fraction");
  r(LF1A, "LF1A", "Throat liquid 1 mole fraction");
  r(LF2A, "LF2A", "Throat liquid 2 mole fraction");
  r(VFA, "VFA", "Throat vapor mole fraction");
  r(RHOVA, "RHOVA", "Throat vapor density");
  r(RHOLA, "RHOLA", "Throat liquid density");
  r(RHOL1A, "RHOL1A", "Throat liquid 1 density");
  r(RHOL2A, "RHOL2A", "Throat liquid 2 density");
  r(SLA, "SLA", "Throat liquid entropy");
  r(SL1A, "SL1A", "Throat liquid 1 entropy");
  r(SL2A, "SL2A", "Throat liquid 2 entropy");
  r(SVA, "SVA", "Throat vapor entropy");
  r(MWVA, "MWVA", "Vapor molar weight");
  r(MWLA, "MWLA", "Liquid molar weight");
  r(MWL1A, "MWL1A", "Liquid 1 molar weight");
  r(MWL2A, "MWL2A", "Liquid 2 molar weight");
  r(BETAA, "BETAA", "Molar ratio of first liquid phase to total liquid");
  vandor::relief::FlashMembers(r, *this);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(ZMOMC, "ZMOMC", nullptr);
  r(SFLOWC, "SFLOWC", nullptr);
  r(SMOMC, "SMOMC", nullptr);
}
template void ZQ_PSV_HFF::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PSV_HFF::dims() {
  for (Composition* x : {&Z, &X, &X1, &X2, &Y}) x->SetDim(*ComponentList);
  vandor::relief::FlashDims(*this);
  (*SFLOWC).SetDim(SEGMENTS);
}

ZQ_PSV_HFF::Layout ZQ_PSV_HFF::CurrentLayout(bool final) const {
  auto same = [final](const ZQ_STRINGPARAMETER& option, const char* text) {
    return vandor::relief::Reads(option, text, final);
  };
  Layout l;
  l.twoPhase = same(VALIDPHASES, "Vapor-Liquid");
  l.flash = vandor::relief::SelectedFlash(*this, final);
  l.threePhase = l.flash == Flash::ThreePhase;
  l.polymerNo = same(POLYMERPROP, "No");
  l.polymerYes = same(POLYMERPROP, "Yes");
  // Membership of {"Stage1"}, case ignored as the set test ignores it.
  l.fluxes = !same(INITIALIZE, "Stage1");
  return l;
}

template <class A>
void ZQ_PSV_HFF::globalDefaults(A& a) {
  constantDefaults(a);
}
template void ZQ_PSV_HFF::globalDefaults<vandor::Assigner>(vandor::Assigner&);

// The throat flash sets of both passes, from the options as they stand.
template <class A>
void ZQ_PSV_HFF::internalSets(A& a) {
  vandor::relief::FlashSets(a, 7, *this);
}
template void ZQ_PSV_HFF::internalSets<vandor::Assigner>(vandor::Assigner&);


template <class A>
void ZQ_PSV_HFF::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  using vandor::relief::EvenShares;
  using vandor::relief::FlashRoles;
  unitFactors(a, 10);
  a(13, POLYMERPROP, "No");
  int seq = 14;
  for (Composition* x : {&Z, &X, &X1, &X2, &Y}) EvenShares(a, seq++, *this, *x);
  a(19, G2.LOWER(), 0);
  a(20, GC.LOWER(), 0);
  a(21, ETA_CRIT, 1.0);
  a(22, ETA_CRIT.LOWER(), 1e-8);
  for (const char* c : each(ComponentList)) a(23, GENVC(c), 0.0);
  a(24, TRUECOMPS, "No");
  vandor::relief::ElectrolyteSettings(a, 25, *this);
  const Layout l = CurrentLayout(false);
  // The relations of blocks 48, 49, 50 and 56 at the current values.
  a(28, V_L0, 1.0 / (MWL.v() * RHOL.v()));
  a(29, V_V0, 1.0 / (MWV.v() * RHOV.v()));
  a(30, X0, MWV.v() * VF.v() / MW.v());
  a(31, DS0, MWV.v() * SV0.v() - MWL.v() * SL0.v());
  if (!l.fluxes) {
    a(32, G2.SPEC(), ZQ_Fixed);
    a(33, GC.SPEC(), ZQ_Fixed);
  } else {
    a(34, G2.SPEC(), ZQ_Free);
    a(35, GC.SPEC(), ZQ_Free);
  }
  // The throat flash takes the polymer; the electrolyte flash has none.
  if (l.polymerYes) {
    using Flash2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
    using Flash3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
    for (int j : each(range(1, l.flash == Flash::TwoPhase ? 1 : 0))) {
      a(36, ENTR_A2(j).*Flash2::POLYMER_FLAG, "yes");
      a(37, ENTR_A2(j).*Flash2::POLYMER_SET, SEGMENTS.v());
    }
    for (int j : each(range(1, l.flash == Flash::ThreePhase ? 1 : 0))) {
      a(38, ENTR_A3(j).*Flash3::POLYMER_FLAG, "yes");
      a(39, ENTR_A3(j).*Flash3::POLYMER_SET, SEGMENTS.v());
    }
  }
}
template void ZQ_PSV_HFF::assignments<vandor::Assigner>(vandor::Assigner&);

template <class M>
void ZQ_PSV_HFF::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::FlashRoles;
  using vandor::relief::PhaseCall;
  using vandor::relief::RegimeBranch;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using RE = FlashRoles<ZQ_PROPS_EFLASH>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout(
      m, m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf3 = *UCF3;

  // Blocks 1 to 41: the throat flash of the selected case tied to the
  // throat variables, member first.
  vandor::column::SubModelLinks links{m, l.flash};
  const Flash two = Flash::TwoPhase, el = Flash::Electrolyte, three = Flash::ThreePhase;
  links.tie(1, ENTR_A2, two, R2::T, TA);
  links.tie(2, ENTR_A2, two, R2::P, PA);
  links.tieEach(3, ENTR_A2, two, R2::Z, Z, ComponentList);
  links.tie(4, ENTR_A2, two, R2::VF, VFA);
  links.tie(5, ENTR_A2, two, R2::LF, LFA);
  links.tie(6, ENTR_A2, two, R2::S, S_IN);
  links.tie(7, ENTR_A2, two, R2::SL, SLA);
  links.tie(8, ENTR_A2, two, R2::SV, SVA);
  links.tie(9, ENTR_A2, two, R2::RHOV, RHOVA);
  links.tie(10, ENTR_A2, two, R2::RHOL, RHOLA);
  links.tie(11, ENTR_A2, two, R2::MWV, MWVA);
  links.tie(12, ENTR_A2, two, R2::MWL, MWLA);
  links.tie(13, ENTR_EA2, el, RE::T, TA);
  links.tie(14, ENTR_EA2, el, RE::P, PA);
  links.tieEach(15, ENTR_EA2, el, RE::Z, Z, ComponentList);
  links.tie(16, ENTR_EA2, el, RE::VF, VFA);
  links.tie(17, ENTR_EA2, el, RE::LF, LFA);
  links.tie(18, ENTR_EA2, el, RE::S, S_IN);
  links.tie(19, ENTR_EA2, el, RE::SL, SLA);
  links.tie(20, ENTR_EA2, el, RE::SV, SVA);
  links.tie(21, ENTR_EA2, el, RE::RHOV, RHOVA);
  links.tie(22, ENTR_EA2, el, RE::RHOL, RHOLA);
  links.tie(23, ENTR_EA2, el, RE::MWV, MWVA);
  links.tie(24, ENTR_EA2, el, RE::MWL, MWLA);
  links.tieEach(25, ENTR_EA2, el, RE::GEN, GENVC, ComponentList);
  links.tie(26, ENTR_A3, three, R3::T, TA);
  links.tie(27, ENTR_A3, three, R3::P, PA);
  links.tieEach(28, ENTR_A3, three, R3::Z, Z, ComponentList);
  links.tie(29, ENTR_A3, three, R3::VF, VFA);
  links.tie(30, ENTR_A3, three, R3::LF1, LF1A);
  links.tie(31, ENTR_A3, three, R3::LF2, LF2A);
  links.tie(32, ENTR_A3, three, R3::S, S_IN);
  links.tie(33, ENTR_A3, three, R3::SL1, SL1A);
  links.tie(34, ENTR_A3, three, R3::SL2, SL2A);
  links.tie(35, ENTR_A3, three, R3::SV, SVA);
  links.tie(36, ENTR_A3, three, R3::RHOV, RHOVA);
  links.tie(37, ENTR_A3, three, R3::RHOL1, RHOL1A);
  links.tie(38, ENTR_A3, three, R3::RHOL2, RHOL2A);
  links.tie(39, ENTR_A3, three, R3::MWV, MWVA);
  links.tie(40, ENTR_A3, three, R3::MWL1, MWL1A);
  links.tie(41, ENTR_A3, three, R3::MWL2, MWL2A);

  // Block 42: the two liquids as one, at the inlet and at the throat.
  m.block(42, [&] {
    if (!l.threePhase) return;
    m.eq(42, SL0 == BETA * SL10 + (1 - BETA) * SL20);
    m.eq(43, LFA == LF1A + LF2A);
    m.template call<ZQProc_PDIVIDE>(44, kDivideCall, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1A);
      p.Argument(LFA);
      p.Argument(BETAA);
    });
    m.eq(45, 1.0 == RHOLA * (BETAA / RHOL1A + (1 - BETAA) / RHOL2A));
    m.eq(46, MWLA == BETAA * MWL1A + (1 - BETAA) * MWL2A);
    m.eq(47, SLA == BETAA * SL1A + (1 - BETAA) * SL2A);
  });
  // Blocks 43 to 47: heat capacities and the isentropic exponent.  The
  // liquid calls over X, or over X1 and X2 (call k of three); block 66
  // reuses the names for the polymer variant.
  auto heatCapacities = [&](auto call) {
    vandor::relief::LiquidHeatCapacities(l.twoPhase, l.threePhase, *this, call);
  };
  m.block(43, [&] { PhaseCall<ZQProc_PCP_MOL_VAP>(m, "VapHeatCapConP", kCpCall, 1, *this, Y, CP_V); });
  m.block(44, [&] { PhaseCall<ZQProc_PCV_MOL_VAP>(m, "VapHeatCapConV", kCvCall, 1, *this, Y, CV_V); });
  m.block(45, [&] { m.eq(50, K == CP_V / CV_V); });
  m.block(46, [&] {
    if (l.polymerNo)
      heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
        PhaseCall<ZQProc_PCP_MOL_LIQ>(m, name, kLiquidCalls[k], 1, *this, x, out);
      });
    if (l.threePhase)
      m.eq("InletLiqMolarHeatCap2p", CP_L0_MOL == BETA * CP_L0_MOL1 + (1 - BETA) * CP_L0_MOL2);
  });
  m.block(47, [&] { m.eq("InletLiqMassHeatCap", CP_L0 == CP_L0_MOL / MWL); });

  // Blocks 48 to 63: the inlet and throat phases and the critical ratio.
  m.block(48, [&] { m.eq("SpecificVolume_liq", -1.0 + V_L0 * RHOL * MWL); });
  m.block(49, [&] { m.eq("SpecificVolume_vap", -1.0 + V_V0 * RHOV * MWV); });
  m.block(50, [&] { m.eq("MassGasFraction", X0 == VF * MWV / MW); });
  m.block(51, [&] {
    m.eq("InletVolumeFraction", E0 * (X0 * V_V0 + (1 - X0) * V_L0) == X0 * V_V0);
  });
  m.block(52, [&] { m.eq("SpecificVolume_liq_a", -1.0 + V_LA * RHOLA * MWLA); });
  m.block(53, [&] { m.eq("SpecificVolume_vap_a", -1.0 + V_VA * RHOVA * MWVA); });
  m.block(54, [&] { m.eq("MassFraction_a", XA == VFA * MWVA / MW); });
  m.block(55, [&] {
    m.eq("n_calc", N * ((1 - XA) * CP_L0 / (CP_V * MWV) + XA / K) ==
                       (1 - XA) * CP_L0 / (CP_V * MWV) + XA);
  });
  m.block(56, [&] { m.eq(64, DS0 + (SL0 * MWL - SV0 * MWV)); });
  // 1e-5 + DS0 over 1e-5 + DS0² stands for 1 / DS0 and is 1 at DS0 = 0.
  m.block(57, [&] {
    m.eq("psi_calc",
         PSI + (CP_V * MWV * ((1 / N - 1 / K) * (1e-5 + DS0)) / (1e-5 + sqr(DS0)) - 1 / N));
  });
  // The two sides of the critical-ratio relation at a ratio eta with the
  // throat's vapour volume fraction ea; block 65 reads them too.
  auto criticalLeft = [&](auto& eta, auto&& ea) {
    return pow(eta, (-1.0 + K) / K) * (1 / max(2 * (PSI * sqr(ea)), 1e-7) + K / max(-1.0 + K, 1e-5));
  };
  auto criticalRight = [&](auto& eta) {
    return (1 - E0) / (E0 + eps) * (1 - eta) + K / max(-1.0 + K, 1e-5);
  };
  m.block(58, [&] { m.eq("eta_crit_calc1", criticalLeft(ETA_CRIT, EA) == criticalRight(ETA_CRIT)); });
  m.block(59, [&] { m.eq("SpecificVolume_a", V_A == V_V0 * pow(ETA_CRIT, -1 / K)); });
  // X0 at least the trace kTrace: a liquid inlet (X0 = 0) gives EA = 0,
  // and block 58 then has its root at 0.01^(K / (K - 1)) (the floors 1e-7
  // and EPS), below ETA_CRIT's bound 1e-8 for K < 4/3 and with the throat
  // flash at a pressure of 1e-30 bar: no solve reaches it.
  m.block(60, [&] {
    const auto x = max(X0, kTrace);
    m.eq("VolumeFraction_a", EA * (x * V_A + (1 - x) * V_LA) == x * V_A);
  });
  m.block(61, [&] { m.eq("eta_crit_calc2", ETA_CRIT == PA / P); });
  m.block(62, [&] { m.eq(70, P_CRIT == PA); });
  m.block(63, [&] {
    m.eq("v2_bar_calc", V2_BAR == (1 - X0) * V_L0 + X0 * V_V0 * pow(ETA_A, -1 / K));
  });
  // Block 64: the fluxes, fixed instead under INITIALIZE "Stage1".
  m.block(64, [&] {
    if (!l.fluxes) return;
    // Each flux from its square, written G max(G, 1) so that G = 0 (its
    // bound) is no stationary point: the same root for every flux of 1
    // kg/(m2 s) and more.
    m.eq("Flux_calc",
         G2 * max(G2, 1.0) / ucf3 ==
             2 * P / sqr(V2_BAR) *
                 ((1 - X0) * V_L0 * (1 - ETA_A) +
                  X0 * V_V0 * (K / max(-1.0 + K, 1e-5) * (1 - pow(ETA_A, (-1.0 + K) / K)))));
    m.eq("Critical_Flux_calc",
         GC * max(GC, 1.0) / ucf3 ==
             P_CRIT / (max(X0, 1e-4) * (V_VA / N - (V_VA - V_LA) * (1 / N - PSI))));
  });
  // Sub-critical only when the exit ratio lies above the critical one; a
  // tie is critical.  The side is told by the critical function at the
  // exit ratio, with the throat's vapour volume fraction that ratio gives:
  // it rises through 0 at the critical ratio, so it agrees with the
  // comparison at every answer, but it does not follow the critical ratio,
  // which a solve reaches only at its end and which flips the switch at
  // every step of a solve whose ratio heads past an exit ratio near it.
  // An exit ratio of 1 or more stays critical while the critical ratio is
  // 1 too (a holder's start), as the comparison had it.  A liquid inlet
  // (X0 below the trace block 60 reads) is always sub-critical: frozen
  // flow of a liquid does not choke, whatever ratio the trace gives.
  m.block(65, [&] {
    auto vapourVolume = [&] { return max(X0, kTrace) * V_V0 * pow(ETA_A, -1 / K); };
    m.cond(
        "LimitFlowBelowCritical",
        X0 < kTrace ||
            (criticalLeft(ETA_A, vapourVolume() / (vapourVolume() + (1 - max(X0, kTrace)) * V_LA)) >
                 criticalRight(ETA_A) &&
             (ETA_A < 1.0 || ETA_CRIT < ETA_A)),
        [&] { RegimeBranch(m, 74, FLUX == G2, 75, CRITICAL_FLOW, false); },
        [&] { RegimeBranch(m, 76, FLUX == GC, 77, CRITICAL_FLOW, true); });
  });
  // Block 66: the polymer attributes of the throat flash and the polymer
  // heat capacities.
  m.block(66, [&] {
    if (!l.polymerYes) return;
    if (l.flash == Flash::TwoPhase) vandor::relief::PolymerTies<R2>(m, 78, ENTR_A2(1), *this);
    if (l.flash == Flash::ThreePhase) vandor::relief::PolymerTies<R3>(m, 82, ENTR_A3(1), *this);
    heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
      vandor::relief::PolymerPhaseCall<ZQProc_PCP_MOL_LIQP>(m, name, kPolymerCalls[k], 1, *this,
                                                           x, out);
    });
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_HFF)

void ZQ_PSV_HFF::starts(vandor::Starter& s) {
  vandor::relief::GenerationStarts(s, *this);
  // The heat capacities at the inlet (the package's calls); the inlet's
  // volumes, fractions, exponent and liquid heat capacity follow in the
  // walk's own order within the shot's trials.
  vandor::relief::HeatCapacityCalls(s);
  // The critical ratio, whose relation reads the throat's state at that
  // ratio: at each trial the throat's pressure, its flash on the inlet's
  // isentrope, then the walk's own order, which gives the throat's
  // volumes, the exponents and the volume fraction there.
  s.shoot(ETA_CRIT, EA, [&] {  // a shot: the relation reads the throat's exponent EA at the ratio
    s.give(PA);  // the throat's pressure at the trial ratio: the walk would flash the throat at the type's PA
    vandor::relief::ThroatFlashStarts(s, *this);
    s.follow();
  });
  // The fluxes and the one the regime takes follow after the hook, in the
  // equations' own order.
}
VR_MODEL_EXPORTS(PSV_HFF)
VR_SHARED_MODEL_HOME(ZQ_PSV_HFF)
