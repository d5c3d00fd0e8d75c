// DIERS homogeneous-equilibrium relief: members, assignments, equations
// and exports.
#include "models/relief/psv_hemd.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "models/common/common_components.h"
#include "models/common/polymer_ties.h"
#include "models/relief/package_state.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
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

// Starts from the inputs, so that the reference point starts near the
// inlet state rather than at its types' defaults: the inlet's phase
// volumes, mass fraction and mixture volume (blocks 37 to 40 at the
// inputs' values); the reference point with the inlet's phase fractions,
// liquid and molar weights, its vapour expanded as an ideal gas to
// HEM_ETA P, and its volumes from those (blocks 41 to 44); the two-phase
// reference flash at the inlet's phase fractions, the three-phase one and
// the reference liquids at the inlet's split too where that is given.
// With the inlet's T, S_IN and Z given as well and a two-phase or
// electrolyte reference flash, the reference point and its flash on the
// package's isentrope instead, and the coefficient, critical ratio and
// fluxes exactly there (CoefficientStarts); else HEM_A1 and HEM_A at the
// inlet's vapour volume fraction and a flashing term, held at 0.1 or
// above so that the start stays off the floor of HEM_A, the fluxes at
// what their rows give there.
// Statements seq to seq + 11.  Only from inputs given (fixed): in a holder
// they are the holder's unknowns, still at their types' defaults here, and
// the holder starts its member itself.
template <class A>
void ZQ_PSV_HEMD::InletStarts(A& a, int seq) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  using Flash2 = vandor::relief::FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using Flash3 = vandor::relief::FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  for (const ZQ_Variable* q : std::initializer_list<const ZQ_Variable*>{
           &P, &VF, &LF, &MWV, &MWL, &RHOV, &RHOL, &HEM_ETA, &ETA_A})
    if (q->Spec() != ZQ_Fixed) return;
  const double vv = 1.0 / (MWV.v() * RHOV.v()), vl = 1.0 / (MWL.v() * RHOL.v());
  const double mv = MWV.v() * VF.v(), ml = MWL.v() * LF.v(), eta = HEM_ETA.v();
  if (!std::isfinite(vv) || !std::isfinite(vl) || !(mv + ml > 0.0) || !(eta > 0.0) ||
      !(ETA_A.v() > 0.0))
    return;
  const double x0 = mv / (mv + ml), v0 = x0 * vv + (1 - x0) * vl;
  a(seq, V_V0, vv);
  a(seq, V_L0, vl);
  a(seq, X0, x0);
  a(seq, V_0, v0);
  vandor::relief::ThroatPhases(
      a, seq + 1, *this, {VF.v(), LF.v(), RHOV.v() * eta, RHOL.v(), MWV.v(), MWL.v(), 0.0, 0.0});
  a(seq + 1, V_VA, vv / eta);
  a(seq + 1, V_LA, vl);
  a(seq + 1, XA, x0);
  a(seq + 1, V_A, x0 * vv / eta + (1 - x0) * vl);
  const Flash flash = CurrentLayout(false).flash;
  auto vapourLiquid = [&](auto& array, Flash which, auto roles) {
    using R = decltype(roles);
    for (int j : each(range(1, flash == which ? 1 : 0))) {
      a(seq + 2, array(j).*R::VFW, VF.v());
      a(seq + 2, array(j).*R::VF, VF.v());
      a(seq + 2, array(j).*R::LF, LF.v());
    }
  };
  vapourLiquid(ENTR_A2, Flash::TwoPhase, Flash2{});
  vapourLiquid(ENTR_EA2, Flash::Electrolyte, vandor::relief::FlashRoles<ZQ_PROPS_EFLASH>{});
  const bool split = LF1.Spec() == ZQ_Fixed && LF2.Spec() == ZQ_Fixed && BETA.Spec() == ZQ_Fixed;
  for (int j : each(range(1, flash == Flash::ThreePhase && split ? 1 : 0))) {
    a(seq + 3, ENTR_A3(j).*Flash3::VFW, VF.v());
    a(seq + 3, ENTR_A3(j).*Flash3::VF, VF.v());
    a(seq + 3, ENTR_A3(j).*Flash3::LF1, LF1.v());
    a(seq + 3, ENTR_A3(j).*Flash3::LF2, LF2.v());
    a(seq + 3, LF1A, LF1.v());
    a(seq + 3, LF2A, LF2.v());
    a(seq + 3, BETAA, BETA.v());
  }
  // Where the inputs fix it, the reference point itself: the inlet's
  // entropy and composition at HEM_ETA P on the package the two-phase and
  // the electrolyte flash share, and the coefficient of its volume exactly.
  // Estimates of the coefficient lay far from a flashing liquid's on
  // either side (the vapour volume fraction at 0.1 against answers of 10
  // to 40; a flashing term from an assumed heat capacity missed others),
  // and the fluxes' first steps from there crossed their bounds: at 20 bar
  // and at 35 and 50 bar subcooled and flashing inlets into low exits did
  // not solve from any such start.
  auto referencePoint = [&]() -> std::optional<vandor::relief::PackageState> {
    if (flash != Flash::TwoPhase && flash != Flash::Electrolyte) return std::nullopt;
    if (T.Spec() != ZQ_Fixed || S_IN.Spec() != ZQ_Fixed || !(eta < 1.0)) return std::nullopt;
    std::vector<const ferrant::ComponentData*> comps;
    std::vector<double> z;
    for (const char* c : each(ComponentList)) {
      if (Z(c).Spec() != ZQ_Fixed) return std::nullopt;
      comps.push_back(ferrant::FindComponent(c));
      if (comps.back() == nullptr) return std::nullopt;
      z.push_back(Z(c).v());
    }
    return vandor::relief::PackageIsentropeAt(ferrant::PropertyPackage(comps), z, S_IN.v(),
                                              eta * P.v(), T.v() - 150.0, T.v());
  };
  double omega = std::max(0.1, x0 * vv / v0);
  bool exactOmega = false;
  if (const std::optional<vandor::relief::PackageState> ref = referencePoint(); ref) {
    const vandor::relief::RaoultSplit& r = ref->split;
    const double vva = 1.0 / (ref->mwv * ref->rhov), vla = 1.0 / (ref->mwl * ref->rhol);
    const double mva = ref->mwv * r.vf, mla = ref->mwl * (1.0 - r.vf);
    const double xa = mva / (mva + mla), va = xa * vva + (1.0 - xa) * vla;
    vandor::relief::ReferenceStarts(a, seq + 6, *this, ref->t, eta * P.v());
    const vandor::relief::PhaseStart phases = ref->phases();
    vandor::relief::ThroatPhases(a, seq + 10, *this, phases);
    a(seq + 10, V_VA, vva);
    a(seq + 10, V_LA, vla);
    a(seq + 10, XA, xa);
    a(seq + 10, V_A, va);
    auto start = [&](auto& array, Flash which, auto roles) {
      using R = decltype(roles);
      for (int j : each(range(1, flash == which ? 1 : 0))) {
        vandor::relief::StartPhases<R>(
            a, seq + 11, array(j), phases, ComponentList,
            [&](std::size_t i, const char*) { return r.x[i]; },
            [&](std::size_t i, const char*) { return r.y[i]; });
        a(seq + 11, array(j).*R::VFW, r.vfw);
      }
    };
    start(ENTR_A2, Flash::TwoPhase, Flash2{});
    start(ENTR_EA2, Flash::Electrolyte, vandor::relief::FlashRoles<ZQ_PROPS_EFLASH>{});
    const double exact = (va / v0 - 1.0) * eta / std::max((*EPS).v(), 1.0 - eta);
    if (std::isfinite(exact)) omega = exact, exactOmega = true;
  } else if (T.Spec() == ZQ_Fixed && T.v() + 273.15 > 0.0) {
    // Elsewhere a flashing liquid's coefficient is mostly its flashing
    // term, c_p T P (v_v - v_l)^2 / (v0 h_vl^2), on its liquid volume
    // share, with Trouton's heat of vaporisation (10.6 R T a mole of
    // vapour) and a liquid heat capacity of 16 R a mole, an organic
    // liquid's; held at 4, as a subcooled liquid whose reference point
    // stays liquid has the floor's coefficient.
    const double kelvin = T.v() + 273.15;
    constexpr double kTrouton = 10.6, kLiquidCp = 16.0;  // / R, a mole
    const double r = 8.31446261815324;                   // J/(mol K)
    const double cp = kLiquidCp * r / (MWL.v() * 1e-3);         // J/(kg K)
    const double hvl = kTrouton * r * kelvin / (MWV.v() * 1e-3);  // J/kg
    const double dv = vv - vl, pa = P.v() * (*UCF3).v();
    double flashing = (1 - x0 * vv / v0) * cp * kelvin * pa * dv * dv / (v0 * hvl * hvl);
    flashing = std::isfinite(flashing) ? std::min(flashing, 4.0) : 0.0;
    omega = std::max(0.1, x0 * vv / v0 + flashing);
  }
  if (exactOmega) {
    CoefficientStarts(a, seq + 4, omega, v0, P.v(), ETA_A.v());
    return;
  }
  // An estimate: the fluxes at ETA_CRIT's own start 1, the critical ratio
  // left to the solve (started at the root for the estimate, fewer
  // three-phase inlets solved).
  a(seq + 4, HEM_A1, omega);
  a(seq + 4, HEM_A, omega);
  const double p = P.v() * (*UCF3).v(), etaA = ETA_A.v();
  const double y = omega * std::log(etaA) + (omega - 1) * (1 - etaA);
  const double d = 1 + omega * (1 - etaA + (*EPS).v()) / etaA;
  const double g2 = vandor::relief::FluxOfSquareRow(-2 * p * y / (v0 * d * d));
  if (std::isfinite(g2)) a(seq + 5, G2, g2);
  a(seq + 5, GC, std::sqrt(p / (omega * v0)));
}

// The coefficient HEM_A1 = omega and HEM_A, statement seq; the critical
// ratio at the root of its relation, its pressure, the fluxes and the
// side of the exit ratio p * etaA (bar) as their rows give them there,
// statement seq + 1.  The critical ratio's start 1 lay decades above the
// root of a liquid's floor coefficient (0.0045), which Newton's steps
// halve towards.
template <class A>
void ZQ_PSV_HEMD::CoefficientStarts(A& a, int seq, double omega, double v0, double pBar,
                                    double etaA) {
  if (!std::isfinite(omega) || !(v0 > 0.0) || !(pBar > 0.0) || !(etaA > 0.0)) return;
  const double w = std::max(1e-5, omega), eps = (*EPS).v();
  a(seq, HEM_A1, omega);
  a(seq, HEM_A, w);
  // Left less right of "eta_crit_calc" rises through its root in (0, 1).
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 60; ++it) {
    const double e = 0.5 * (lo + hi), left = e + w * (1 - e);
    (left * left + 2 * w * (w * std::log(e) + (w - 1) * (1 - e)) < 0.0 ? lo : hi) = e;
  }
  const double etaC = std::max(0.5 * (lo + hi), 1e-4);  // its lower bound
  const double p = pBar * (*UCF3).v();
  const double y = w * std::log(etaA) + (w - 1) * (1 - etaA);
  const double d = 1 + w * (1 - etaA + eps) / etaA;
  const double g2 = vandor::relief::FluxOfSquareRow(-2 * p * y / (v0 * d * d));
  const double gc = etaC * std::sqrt(p / (w * v0));
  const bool subCritical = etaC < etaA;
  a(seq + 1, ETA_CRIT, etaC);
  a(seq + 1, P_CRIT, std::max(1e-5, pBar * etaC));
  a(seq + 1, GC, gc);
  if (std::isfinite(g2)) a(seq + 1, G2, g2);
  a(seq + 1, FLUX, subCritical && std::isfinite(g2) ? g2 : gc);
  a(seq + 1, CRITICAL_FLOW, subCritical ? 0.0 : 1.0);
}
template void ZQ_PSV_HEMD::CoefficientStarts<vandor::Assigner>(vandor::Assigner&, int, double,
                                                               double, double, double);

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
  // The reference point and its flash start at the inlet temperature and
  // the reference pressure (their own 25 C lies far from the isentrope),
  // the rest as InletStarts says.
  vandor::relief::ReferenceStarts(a, 32, *this, T.v(), HEM_ETA.v() * P.v());
  InletStarts(a, 36);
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
  const Layout& l = vandor::relief::TakeLayout<M>(
      m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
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
  // which a solve reaches only at its end and which flipped the switch at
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

void ZQ_PSV_HEMD::starts(vandor::Starter& s) {
  s.give("ReferencePressure", PA);
  vandor::relief::ReferenceFlashStarts(s, 2, *this);
  vandor::relief::PhaseVolumeStarts(s, *this, false);
  s.give("MassFraction", X0);
  s.give("SpecificVolume", V_0);
  vandor::relief::PhaseVolumeStarts(s, *this, true);
  s.give("MassFraction_a", XA);
  s.give("SpecificVolume_a", V_A);
  s.give("HEM_a_calc", HEM_A1);
  s.give(49, HEM_A);
  s.give("eta_crit_calc", ETA_CRIT);
  s.give(51, P_CRIT);
  s.give("Flux_calc", G2);
  s.give("Critical_Flux_calc", GC);
  for (int n : {54, 56}) s.give(n, FLUX);
  for (int n : {55, 57}) s.give(n, CRITICAL_FLOW);
}
VR_MODEL_EXPORTS(PSV_HEMD)
VR_SHARED_MODEL_HOME(ZQ_PSV_HEMD)
