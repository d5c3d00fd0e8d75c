// Henry-Fauske frozen-flow relief: members, assignments, equations and
// exports.
#include "models/relief/psv_hff.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "models/common/common_components.h"
#include "models/common/polymer_ties.h"
#include "models/relief/package_state.h"
#include "platform/base/property_package.h"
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


// Starts from the inputs: the throat at the inlet (ETA_CRIT's start 1),
// its phase fractions, densities, molar weights, entropies, volumes and
// mass fraction the inlet's, the expanded vapour's volume and the throat's
// volume fraction the inlet's too, and the two-phase (or electrolyte)
// throat flash at the inlet's split, phase compositions and properties.
// From a flash that met its ties but not its own equations (even shares,
// the split at a half) the first step threw the throat to all vapour.
// Statements seq to seq + 7, from the inlet `in`: the method's own
// inputs where they are given (fixed), or a holder's values, which started
// them from its feed.
template <class A>
void ZQ_PSV_HFF::startsFromInputs(A& a, int seq, const Inlet& in) {
  using vandor::dsl::each;
  using vandor::dsl::range;
  const double vv = 1.0 / (in.mwv * in.rhov), vl = 1.0 / (in.mwl * in.rhol);
  const double x0 = in.mwv * in.vf / in.mw;
  if (!std::isfinite(vv) || !std::isfinite(vl) || !(x0 >= 0.0 && x0 <= 1.0)) return;
  const double e0 = x0 * vv / (x0 * vv + (1 - x0) * vl);
  // The vapour's heat capacities apart by the gas constant (an ideal gas),
  // so that K starts above 1: at K = 1 the floors of K - 1 hold every
  // K / (K - 1) term, and the first steps crawled.
  a(seq, CV_V, CP_V.v() - ferrant::kGasConstant);
  a(seq, K, CP_V.v() / CV_V.v());
  a(seq, E0, e0);
  a(seq, EA, e0);
  a(seq, V_A, vv);
  vandor::relief::ThroatPhases(a, seq + 1, *this,
                               {in.vf, in.lf, in.rhov, in.rhol, in.mwv, in.mwl, in.sv0, in.sl0});
  a(seq + 1, SVA, in.sv0);
  a(seq + 1, SLA, in.sl0);
  a(seq + 1, V_VA, vv);
  a(seq + 1, V_LA, vl);
  a(seq + 1, XA, x0);
  const Flash flash = CurrentLayout(false).flash;
  auto vapourLiquid = [&](auto& array, Flash which, auto roles) {
    using R = decltype(roles);
    for (int j : each(range(1, flash == which ? 1 : 0))) {
      vandor::relief::StartPhases<R>(
          a, seq + 2, array(j),
          {in.vf, in.lf, in.rhov, in.rhol, in.mwv, in.mwl, in.sv0, in.sl0}, ComponentList,
          [&](std::size_t, const char* c) { return X(c).v(); },
          [&](std::size_t, const char* c) { return Y(c).v(); });
    }
  };
  vapourLiquid(ENTR_A2, Flash::TwoPhase, vandor::relief::FlashRoles<ZQ_PROPS_FLASH2_ENTR>{});
  vapourLiquid(ENTR_EA2, Flash::Electrolyte, vandor::relief::FlashRoles<ZQ_PROPS_EFLASH>{});
  // N, PSI, V2_BAR and the fluxes at what their rows give at those starts
  // (K at its start): from the fluxes' defaults of 100 the first steps
  // drove G2 to its bound 0, where it stayed.  The heat capacities from the
  // package at the inlet where it knows the components: from the type's
  // CP_V, K started a third too far from 1 and PSI, which takes the
  // difference of 1 / N and 1 / K some four times over, far from its root.
  std::optional<ferrant::PropertyPackage> pkg;
  {
    std::vector<const ferrant::ComponentData*> comps;
    for (const char* c : each(ComponentList)) comps.push_back(ferrant::FindComponent(c));
    if (!comps.empty() && std::find(comps.begin(), comps.end(), nullptr) == comps.end())
      pkg.emplace(comps);
  }
  auto Shares = [&](Composition& x) {
    std::vector<double> v;
    for (const char* c : each(ComponentList)) v.push_back(x(c).v());
    return v;
  };
  const std::vector<double> z = in.z.empty() ? Shares(Z) : in.z;
  const std::vector<double> xl = in.x.empty() ? Shares(X) : in.x;
  const std::vector<double> yv = in.y.empty() ? Shares(Y) : in.y;
  if (pkg) {
    const double cp = pkg->VapourCp(in.t, yv).v, cv = pkg->VapourCv(in.t, yv).v;
    const double cpl = pkg->LiquidCp(in.t, xl).v;
    if (std::isfinite(cp) && std::isfinite(cv) && std::isfinite(cpl) && cv > 0.0) {
      a(seq, CP_V, cp);
      a(seq, CV_V, cv);
      a(seq, K, cp / cv);
      a(seq, CP_L0_MOL, cpl);
      a(seq, CP_L0, cpl / in.mwl);
    }
  }
  const double k = K.v(), cpv = CP_V.v() * in.mwv, cl0 = CP_L0.v() / cpv;
  const double ds0 = in.mwv * in.sv0 - in.mwl * in.sl0;
  auto exponent = [&](double x) {
    const double cl = (1 - x) * cl0;
    return (cl + x) / (cl + x / k);
  };
  auto flowFunction = [&](double n) {
    return 1 / n - cpv * (1 / n - 1 / k) * (1e-5 + ds0) / (1e-5 + ds0 * ds0);
  };
  const double n = exponent(x0), psi = flowFunction(n);
  const double etaA = in.etaA, p = in.p * (*UCF3).v();
  const double v2 = (1 - x0) * vl + x0 * vv * std::pow(etaA, -1 / k);
  const double work = (1 - x0) * vl * (1 - etaA) +
                      x0 * vv * k / std::max(k - 1, 1e-5) * (1 - std::pow(etaA, (k - 1) / k));
  const double g2 = vandor::relief::FluxOfSquareRow(2 * p * work / (v2 * v2));
  if (std::isfinite(v2)) a(seq + 3, V2_BAR, v2);
  if (std::isfinite(g2)) a(seq + 3, G2, g2);
  if (!std::isfinite(n) || !std::isfinite(psi) || !(psi > 0.0)) return;
  // The critical-ratio relation (block 58) at a ratio eta, with the
  // throat's liquid volume vla and its vapour mass fraction xa (through N
  // and PSI); the left side less the right.
  const double r = k / std::max(k - 1, 1e-5), xTrace = std::max(x0, kTrace);
  auto relation = [&](double eta, double vla, double psiA) {
    const double va = vv * std::pow(eta, -1 / k);
    const double ea = xTrace * va / (xTrace * va + (1 - xTrace) * vla);
    return std::pow(eta, (k - 1) / k) * (1 / std::max(2 * psiA * ea * ea, 1e-7) + r) -
           (1 - e0) / (e0 + (*EPS).v()) * (1 - eta) - r;
  };
  // The throat where a solve ends: ETA_CRIT at the root of that relation
  // with the throat on the inlet's isentrope (the package's state at each
  // ratio), the throat, its flash, N, PSI and the critical flux there.
  // From the inlet (ETA_CRIT = 1) a few tenths of a percent of vapour at
  // 20 bar took the ratio to its bound 1 in a few steps, where the throat
  // flash held an all-liquid throat: XA = 0 with no slope, and N, whose
  // row then weighs it by the liquid's tiny share of the heat capacity
  // ratio, grew without bound.  The root lies far below (0.17 there).
  const bool throatFlash = flash == Flash::TwoPhase || flash == Flash::Electrolyte;
  const double s = in.vf * in.sv0 + in.lf * in.sl0;
  using vandor::relief::PackageState;
  // The throat on the inlet's isentrope at a ratio eta, its temperature
  // within 250 K below the inlet's and 5 K above it.
  auto throatAt = [&](double eta) {
    return vandor::relief::PackageIsentropeAt(*pkg, z, s, eta * in.p, in.t - 250.0, in.t + 5.0);
  };
  const double mwz = pkg ? pkg->MolarWeight(z).v : 0.0;
  auto massFraction = [&](const PackageState& th) { return th.split.vf * th.mwv / mwz; };
  auto throatRelation = [&](double eta, const PackageState& th) {
    return relation(eta, th.vl(), flowFunction(exponent(massFraction(th))));
  };
  // A holder's liquid feed keeps the inlet's starts below: from the
  // throat's answer the holder's own flow rows stalled at a feed near its
  // bubble point (110 C at 2 bar into 0.3 bar), its inlet flash at the
  // kink of its clipped vapour fraction.
  if (pkg && throatFlash && !(in.holder && x0 < kTrace)) {
    double hi = 1.0, lo = 1.0;
    std::optional<PackageState> at = throatAt(1.0);
    bool bracketed = false;
    if (at && throatRelation(1.0, *at) > 0.0) {
      for (lo = 0.8; lo > 1e-3; lo *= 0.8) {
        at = throatAt(lo);
        if (!at) break;
        if (throatRelation(lo, *at) < 0.0) {
          bracketed = true;
          break;
        }
        hi = lo;
      }
    }
    for (int it = 0; bracketed && it < 40; ++it) {
      const double mid = std::sqrt(lo * hi);
      at = throatAt(mid);
      if (!at) {
        bracketed = false;
        break;
      }
      (throatRelation(mid, *at) < 0.0 ? lo : hi) = mid;
    }
    if (bracketed) at = throatAt(std::sqrt(lo * hi));
    if (bracketed && at) {
      const double eta = std::sqrt(lo * hi), pThroat = eta * in.p;
      const PackageState& th = *at;
      const double xa = massFraction(th), nA = exponent(xa), psiA = flowFunction(nA);
      const double vva = th.vv(), vla = th.vl(), va = vv * std::pow(eta, -1 / k);
      const double ea = xTrace * va / (xTrace * va + (1 - xTrace) * vla);
      const double gc = vandor::relief::FluxOfSquareRow(
          pThroat * (*UCF3).v() / (std::max(x0, 1e-4) * (vva / nA - (vva - vla) * (1 / nA - psiA))));
      a(seq + 3, ETA_CRIT, eta);
      a(seq + 3, P_CRIT, pThroat);
      a(seq + 3, N, nA);
      a(seq + 3, PSI, psiA);
      a(seq + 3, V_A, va);
      a(seq + 3, EA, ea);
      vandor::relief::ThroatPhases(a, seq + 3, *this, th.phases());
      a(seq + 3, SVA, th.sv);
      a(seq + 3, SLA, th.sl);
      a(seq + 3, V_VA, vva);
      a(seq + 3, V_LA, vla);
      a(seq + 3, XA, xa);
      vandor::relief::ReferenceStarts(a, seq + 4, *this, th.t, pThroat);
      auto startFlash = [&](auto& array, Flash which, auto roles) {
        using R = decltype(roles);
        for (int j : each(range(1, flash == which ? 1 : 0))) {
          vandor::relief::StartPhases<R>(
              a, seq + 6, array(j), th.phases(), ComponentList,
              [&](std::size_t i, const char*) { return th.split.x[i]; },
              [&](std::size_t i, const char*) { return th.split.y[i]; });
          a(seq + 6, array(j).*R::VFW, th.split.vfw);
          if constexpr (requires { array(j).VFACTOR; }) {
            a(seq + 6, array(j).VFACTOR, 1.0 - std::exp(th.split.vfw - th.split.vf));
            a(seq + 6, array(j).LFACTOR, 0.0);
          }
        }
      };
      startFlash(ENTR_A2, Flash::TwoPhase, vandor::relief::FlashRoles<ZQ_PROPS_FLASH2_ENTR>{});
      startFlash(ENTR_EA2, Flash::Electrolyte, vandor::relief::FlashRoles<ZQ_PROPS_EFLASH>{});
      if (std::isfinite(gc)) a(seq + 3, GC, gc);
      // The regime the switch of block 65 gives there, and its flux.
      const bool critical = x0 >= kTrace && etaA <= eta;
      if (critical ? std::isfinite(gc) : std::isfinite(g2)) {
        a(seq + 3, FLUX, critical ? gc : g2);
        a(seq + 3, CRITICAL_FLOW, critical ? 1.0 : 0.0);
      }
      return;
    }
  }
  // Without the package's throat (three phases, no throat flash, or no
  // root within 1e-3): for a liquid inlet (X0 below the trace block 60
  // takes) ETA_CRIT at the root of its relation with the inlet's liquid
  // as the throat's (bisection; the left side rises and the right falls
  // with the ratio), the throat and its flash at that pressure and the
  // inlet temperature, the throat's vapour volume and volume fraction at
  // that ratio.  From 1 the ratio had decades to cross with the flash in
  // the loop.
  double pThroat = in.p;
  if (x0 < kTrace) {
    double lo = 1e-8, hi = 1.0;
    for (int it = 0; it < 60; ++it) {
      const double mid = std::sqrt(lo * hi);
      (relation(mid, vl, psi) < 0 ? lo : hi) = mid;
    }
    const double eta = std::sqrt(lo * hi);
    pThroat = eta * in.p;
    const double va = vv * std::pow(eta, -1 / k);
    a(seq + 3, ETA_CRIT, eta);
    a(seq + 3, V_A, va);
    a(seq + 3, EA, xTrace * va / (xTrace * va + (1 - xTrace) * vl));
    vandor::relief::ReferenceStarts(a, seq + 4, *this, in.t, pThroat);
  }
  // The critical flux at the throat's pressure P_CRIT.
  const double gc = vandor::relief::FluxOfSquareRow(
      pThroat * (*UCF3).v() / (std::max(x0, 1e-4) * (vv / n - (vv - vl) * (1 / n - psi))));
  a(seq + 3, N, n);
  a(seq + 3, PSI, psi);
  a(seq + 3, P_CRIT, pThroat);
  if (std::isfinite(gc)) a(seq + 3, GC, gc);
}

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
  // The throat starts at the inlet state (see ReferenceStarts).
  vandor::relief::ReferenceStarts(a, 40, *this, T.v(), P.v());
  // From the inputs only where they are given: in a holder they are its
  // unknowns, still at their types' starts here (the holder passes its own).
  const std::initializer_list<const ZQ_Variable*> inputs = {
      &P, &VF, &LF, &MW, &MWV, &MWL, &RHOV, &RHOL, &SV0, &SL0, &ETA_A};
  if (std::all_of(inputs.begin(), inputs.end(),
                  [](const ZQ_Variable* q) { return q->Spec() == ZQ_Fixed; }))
    startsFromInputs(a, 44, OwnInlet());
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
template void ZQ_PSV_HFF::startsFromInputs<vandor::Assigner>(vandor::Assigner&, int, const Inlet&);

template <class M>
void ZQ_PSV_HFF::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::FlashRoles;
  using vandor::relief::PhaseCall;
  using vandor::relief::RegimeBranch;
  using R2 = FlashRoles<ZQ_PROPS_FLASH2_ENTR>;
  using RE = FlashRoles<ZQ_PROPS_EFLASH>;
  using R3 = FlashRoles<ZQ_PROPS_FLASH3_ENTR>;
  const Layout& l = vandor::relief::TakeLayout<M>(
      m_layout, m_decided, [this](bool final) { return CurrentLayout(final); });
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
  // which a solve reaches only at its end and which flipped the switch at
  // every step of a solve whose ratio headed past an exit ratio near it.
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
  using vandor::relief::GiveBoth;
  // The throat at the critical ratio it holds, which its flux relations
  // give only together with the throat's state.
  s.guess("eta_crit_calc2", PA);
  for (int j : vandor::dsl::each(ZQ_ENTR_A2_SET1)) {
    ZQ_PROPS_FLASH2_ENTR& f = ENTR_A2(j);
    auto ties = [&] {
      GiveBoth(s, 1, f.T, TA);
      GiveBoth(s, 2, f.P, PA);
      vandor::relief::GiveBothEach(s, 3, f.Z, Z, ComponentList);
      GiveBoth(s, 4, f.VF, VFA);
      GiveBoth(s, 5, f.LF, LFA);
      GiveBoth(s, 6, f.S, S_IN);
      GiveBoth(s, 7, f.SL, SLA);
      GiveBoth(s, 8, f.SV, SVA);
      GiveBoth(s, 9, f.RHOV, RHOVA);
      GiveBoth(s, 10, f.RHOL, RHOLA);
      GiveBoth(s, 11, f.MWV, MWVA);
      GiveBoth(s, 12, f.MWL, MWLA);
    };
    ties();
    s.sub(f);
    ties();
  }
  vandor::relief::PhaseVolumeStarts(s, *this, false);
  s.give("MassGasFraction", X0);
  s.give("InletVolumeFraction", E0);
  vandor::relief::PhaseVolumeStarts(s, *this, true);
  s.give("MassFraction_a", XA);
}
VR_MODEL_EXPORTS(PSV_HFF)
VR_SHARED_MODEL_HOME(ZQ_PSV_HFF)
