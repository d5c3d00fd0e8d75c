// DIERS homogeneous-equilibrium relief: members, assignments, equations
// and exports.
#include "models/relief/psv_hemd.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "models/common/common_components.h"
#include "models/common/polymer_ties.h"
#include "procedures/utilities.h"

template class ZQ_External<ZQ_PSV_HEMD>;
template class ZQ_Virtual<ZQ_PSV_HEMD>;

template <class R>
void ZQ_PSV_HEMD::members(R& r) {
  r(EPS, "EPS", nullptr);
  r(UCF3, "UCF3", nullptr);
  r(GJ_TO_MJ, "GJ_TO_MJ", nullptr);
  r(MJ_TO_J, "MJ_TO_J", nullptr);
  r(KJ_TO_J, "KJ_TO_J", nullptr);
  r(VALIDPHASES, "VALIDPHASES", "Valid phases");
  r(INITIALIZE, "INITIALIZE", nullptr);
  r(T, "T", nullptr);
  r(P, "P", "Inlet pressure");
  r(V_V0, "V_V0", "Vapor specific volume");
  r(V_L0, "V_L0", "Liquid specific volume");
  r(V_0, "V_0", "Specific volume");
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
  r(FLUX, "FLUX", nullptr);
  r(Z, "Z", nullptr);
  r(X, "X", nullptr);
  r(X1, "X1", nullptr);
  r(X2, "X2", nullptr);
  r(Y, "Y", nullptr);
  r(S_IN, "S_IN", nullptr);
  r(MW, "MW", nullptr);
  r(SV0, "SV0", "Vapor entropy");
  r(BETA, "BETA", "Molar ratio of first liquid phase to total liquid");
  r(HEM_A, "HEM_A", "HEM a coefficient");
  r(HEM_A1, "HEM_A1", "HEM a coefficient");
  r(HEM_ETA, "HEM_ETA", nullptr);
  r(G2, "G2", "Mass flux");
  r(GC, "GC", "Critical mass flux");
  r(V_A, "V_A", "Mass specific volume");
  r(ETA_CRIT, "ETA_CRIT", "Critical pressure ratio");
  r(P_CRIT, "P_CRIT", "Critical pressure");
  r(XA, "XA", "Vapor mass fraction");
  r(V_VA, "V_VA", "Vapor mass specific volume");
  r(V_LA, "V_LA", "Liquid mass specific volume");
  r(TA, "TA", "Reference temperature");
  r(PA, "PA", "Reference pressure");
  r(LFA, "LFA", "Reference liquid molar fraction");
  r(LF1A, "LF1A", "Reference liquid 1 molar fraction");
  r(LF2A, "LF2A", "Reference liquid 2 molar fraction");
  r(VFA, "VFA", "Reference vapor fraction");
  r(RHOVA, "RHOVA", "Reference vapor density");
  r(RHOLA, "RHOLA", "Reference liquid density");
  r(RHOL1A, "RHOL1A", "Reference liquid 1 density");
  r(RHOL2A, "RHOL2A", "Reference liquid 2 density");
  r(MWVA, "MWVA", "Reference vapor molar wt.");
  r(MWLA, "MWLA", "Reference liquid molar wt.");
  r(MWL1A, "MWL1A", "Reference liquid 1 molar wt.");
  r(MWL2A, "MWL2A", "Reference liquid 2 molar wt.");
  r(BETAA, "BETAA", "Reference molar ratio of first liquid phase to total liquid");
  vandor::relief::FlashMembers(r, *this);
  r(POLYMERPROP, "POLYMERPROP", nullptr);
  r(SEGMENTS, "SEGMENTS", nullptr);
  r(ZMOMC, "ZMOMC", nullptr);
  r(SFLOWC, "SFLOWC", nullptr);
  r(SMOMC, "SMOMC", nullptr);
}
template void ZQ_PSV_HEMD::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PSV_HEMD::dims() {
  for (Composition* x : {&Z, &X, &X1, &X2, &Y}) x->SetDim(*ComponentList);
  vandor::relief::FlashDims(*this);
  (*SFLOWC).SetDim(SEGMENTS);
}

ZQ_PSV_HEMD::Layout ZQ_PSV_HEMD::CurrentLayout(bool final) const {
  auto same = [final](const ZQ_STRINGPARAMETER& option, const char* text) {
    return vandor::relief::Reads(option, text, final);
  };
  Layout l;
  l.flash = vandor::relief::SelectedFlash(*this, final);
  l.threePhase = l.flash == Flash::ThreePhase;
  l.polymer = same(POLYMERPROP, "Yes");
  // Membership of {"Stage1"}, case ignored as the set test ignores it.
  l.fluxes = !same(INITIALIZE, "Stage1");
  return l;
}

template <class A>
void ZQ_PSV_HEMD::globalDefaults(A& a) {
  a(1, *EPS, 1e-05);
  a(2, *UCF3, 100000.0);
}
template void ZQ_PSV_HEMD::globalDefaults<vandor::Assigner>(vandor::Assigner&);

// The reference flash sets of both passes, from the options as they stand.
template <class A>
void ZQ_PSV_HEMD::internalSets(A& a) {
  vandor::relief::FlashSets(a, 3, *this);
}
template void ZQ_PSV_HEMD::internalSets<vandor::Assigner>(vandor::Assigner&);

template <class A>
void ZQ_PSV_HEMD::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  using vandor::relief::EvenShares;
  using vandor::relief::FlashRoles;
  a(6, GJ_TO_MJ.VALUE(), 1000.0);
  a(7, MJ_TO_J.VALUE(), 1000000.0);
  a(8, KJ_TO_J.VALUE(), 1000.0);
  int seq = 9;
  for (Composition* x : {&Z, &X, &X1, &X2, &Y}) EvenShares(a, seq++, *this, *x);
  a(14, G2.LOWER(), 0);
  a(15, GC.LOWER(), 0);
  a(16, ETA_CRIT, 1.0);
  a(17, ETA_CRIT.LOWER(), 0.0001);
  for (const char* c : each(ComponentList)) a(18, GENVC(c), 0.0);
  a(19, TRUECOMPS, "No");
  vandor::relief::ElectrolyteSettings(a, 20, *this);
  const Layout l = CurrentLayout(false);
  if (!l.fluxes) {
    a(23, G2.SPEC(), ZQ_Fixed);
    a(24, GC.SPEC(), ZQ_Fixed);
  } else {
    a(25, G2.SPEC(), ZQ_Free);
    a(26, GC.SPEC(), ZQ_Free);
  }
  a(27, POLYMERPROP, "No");
  // The reference flash takes the polymer; the electrolyte flash has none.
  if (l.polymer) {
    using Flash2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
    using Flash3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
    for (int j : each(range(1, l.flash == Flash::TwoPhase ? 1 : 0))) {
      a(28, ENTR_A2(j).*Flash2::POLYMER_FLAG, "yes");
      a(29, ENTR_A2(j).*Flash2::POLYMER_SET, SEGMENTS.v());
    }
    for (int j : each(range(1, l.flash == Flash::ThreePhase ? 1 : 0))) {
      a(30, ENTR_A3(j).*Flash3::POLYMER_FLAG, "yes");
      a(31, ENTR_A3(j).*Flash3::POLYMER_SET, SEGMENTS.v());
    }
  }
}
template void ZQ_PSV_HEMD::assignments<vandor::Assigner>(vandor::Assigner&);

template <class M>
void ZQ_PSV_HEMD::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::FlashRoles;
  using vandor::relief::RegimeBranch;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout(
      m, m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf3 = *UCF3;

  m.block(1, [&] { m.eq("ReferencePressure", PA == P * HEM_ETA); });
  // Blocks 2 to 35: the reference flash of the selected case tied to the
  // reference-point variables, member first.
  vandor::relief::ReferenceFlashTies(m, l.flash, 2, *this);
  // Block 36: the two reference liquids as one.
  m.block(36, [&] {
    if (!l.threePhase) return;
    m.eq(36, LFA == LF1A + LF2A);
    m.template call<ZQProc_PDIVIDE>(37, kDivideCall, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(LF1A);
      p.Argument(LFA);
      p.Argument(BETAA);
    });
    m.eq(38, 1.0 == RHOLA * (BETAA / RHOL1A + (1 - BETAA) / RHOL2A));
    m.eq(39, MWLA == BETAA * MWL1A + (1 - BETAA) * MWL2A);
  });

  // Blocks 37 to 44: the mixture specific volumes at the inlet and at the
  // reference point.
  m.block(37, [&] { m.eq("SpecificVolume_liq", -1.0 + V_L0 * RHOL * MWL); });
  m.block(38, [&] { m.eq("SpecificVolume_vap", -1.0 + V_V0 * RHOV * MWV); });
  m.block(39, [&] { m.eq("MassFraction", X0 == MWV * VF / (MWV * VF + MWL * LF)); });
  m.block(40, [&] { m.eq("SpecificVolume", V_0 == X0 * V_V0 + (1 - X0) * V_L0); });
  m.block(41, [&] { m.eq("SpecificVolume_liq_a", -1.0 + V_LA * RHOLA * MWLA); });
  m.block(42, [&] { m.eq("SpecificVolume_vap_a", -1.0 + V_VA * RHOVA * MWVA); });
  m.block(43, [&] { m.eq("MassFraction_a", XA == MWVA * VFA / (MWVA * VFA + MWLA * LFA)); });
  m.block(44, [&] { m.eq("SpecificVolume_a", V_A == XA * V_VA + (1 - XA) * V_LA); });

  // Blocks 45 to 48: the two-point coefficient, the critical ratio and
  // pressure.  1 - HEM_ETA is held at EPS so HEM_ETA = 1 stays regular.
  m.block(45, [&] {
    m.eq("HEM_a_calc", HEM_A1 * V_0 * max(eps, 1 - HEM_ETA) == (V_A - V_0) * HEM_ETA);
  });
  m.block(46, [&] { m.eq(49, HEM_A == max(1.0e-5, HEM_A1)); });
  // The two sides of the critical-ratio relation at a ratio eta; block 50
  // reads them too.
  auto criticalLeft = [&](auto& eta) { return sqr(eta * (1 + HEM_A * (1 - eta) / eta)); };
  auto criticalRight = [&](auto& eta) {
    return -2 * (HEM_A * (HEM_A * ln(eta) + (-1.0 + HEM_A) * (1 - eta)));
  };
  m.block(47, [&] { m.eq("eta_crit_calc", criticalLeft(ETA_CRIT) == criticalRight(ETA_CRIT)); });
  m.block(48, [&] { m.eq(51, P_CRIT == max(1.0e-5, P * ETA_CRIT)); });
  // Block 49: the fluxes, fixed instead under INITIALIZE "Stage1".  G = 0,
  // the fluxes' bound, is a stationary point of their squares.  G2's is
  // written G2 max(G2, 1) (the same root for every flux of 1 kg/(m2 s) and
  // more): G2 itself goes as the root of 1 - ETA_A and has no finite slope
  // at an exit ratio of 1.  GC is written linearly, GC (HEM_A V_0)^0.5 =
  // ETA_CRIT (P UCF3)^0.5: its square followed HEM_A so steeply on the way
  // that GC lagged far behind it.
  m.block(49, [&] {
    if (!l.fluxes) return;
    m.eq("Flux_calc",
         G2 * max(G2, 1.0) * V_0 * sqr(1 + HEM_A * ((1 - ETA_A) + eps) / ETA_A) / ucf3 ==
             -2 * (P * (HEM_A * ln(ETA_A) + (-1.0 + HEM_A) * (1 - ETA_A))));
    m.eq("Critical_Flux_calc", GC * pow(HEM_A * V_0, 0.5) == ETA_CRIT * pow(P * ucf3, 0.5));
  });
  // Sub-critical only when the exit ratio lies above the critical one; a
  // tie is critical.  The side is told by the critical-ratio relation at
  // the exit ratio: its left side less its right rises through 0 at the
  // critical ratio (its slope is twice a square), so it agrees with the
  // comparison at every answer, but it does not follow the critical ratio,
  // which a solve reaches only at its end and which flips the switch at
  // every step.  An exit ratio of 1 or more stays critical while the
  // critical ratio is 1 too (a holder's start), as the comparison had it.
  m.block(50, [&] {
    m.cond(
        "LimitFlowBelowCritical",
        criticalLeft(ETA_A) > criticalRight(ETA_A) && (ETA_A < 1.0 || ETA_CRIT < ETA_A),
        [&] { RegimeBranch(m, 54, FLUX == G2, 55, CRITICAL_FLOW, false); },
        [&] { RegimeBranch(m, 56, FLUX == GC, 57, CRITICAL_FLOW, true); });
  });
  // Block 51: the polymer attributes of the reference flash.
  m.block(51, [&] {
    if (!l.polymer) return;
    if (l.flash == Flash::TwoPhase) vandor::relief::PolymerTies<R2>(m, 58, ENTR_A2(1), *this);
    if (l.flash == Flash::ThreePhase) vandor::relief::PolymerTies<R3>(m, 61, ENTR_A3(1), *this);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_HEMD)

// The reference pressure and its flash on the inlet's isentrope come
// first: the regime's flag reads the two-point coefficient the flash
// gives, and the walk's order would reach the flag before the flash's
// own starts.  The volumes, the coefficient, the critical ratio, the
// fluxes and the regime follow in the equations' own order.
void ZQ_PSV_HEMD::starts(vandor::Starter& s) {
  vandor::relief::GenerationStarts(s, *this);
  s.give("ReferencePressure", PA);
  vandor::relief::ThroatFlashStarts(s, *this);
  s.follow();
}
VR_MODEL_EXPORTS(PSV_HEMD)
VR_SHARED_MODEL_HOME(ZQ_PSV_HEMD)
