// Schmidt-Westphal two-phase relief flow: its equations and exports.
#include "models/relief/psv_sw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "models/relief/own_inputs.h"
#include "platform/base/property_package.h"
#include "platform/base/property_package_procedures.h"

template class ZQ_External<ZQ_PSV_SW>;
template class ZQ_Virtual<ZQ_PSV_SW>;

ZQ_PSV_SW::Layout ZQ_PSV_SW::CurrentLayout(bool final) const {
  auto same = [final](const ZQ_STRINGPARAMETER& option, const char* text) {
    return vandor::relief::Reads(option, text, final);
  };
  Layout l;
  if (same(VALIDPHASES, "Vapor-Only"))
    l.phases = Phases::VapourOnly;
  else if (same(VALIDPHASES, "Vapor-Liquid"))
    l.phases = Phases::VapourLiquid;
  else if (same(VALIDPHASES, "Vapor-Liquid-Liquid"))
    l.phases = Phases::VapourLiquidLiquid;
  l.polymerNo = same(POLYMERPROP, "No");
  l.polymerYes = same(POLYMERPROP, "Yes");
  return l;
}

std::optional<ZQ_PSV_SW::Inlet> ZQ_PSV_SW::OwnInlet() {
  namespace relief = vandor::relief;
  const Layout l = CurrentLayout(false);
  const bool vapourOnly = l.phases == Phases::VapourOnly;
  const bool twoPhase = l.phases == Phases::VapourLiquid;
  const bool threePhase = l.phases == Phases::VapourLiquidLiquid;
  if (!vapourOnly && !twoPhase && !threePhase) return std::nullopt;
  std::vector<const ZQ_Variable*> inputs = {&T,   &P,   &E0,   &ETA_A, &HL,  &HV,
                                            &MWV, &MWL, &RHOV, &RHOL};
  if (twoPhase) inputs.insert(inputs.end(), {&VFACTOR, &LFACTOR});
  if (threePhase) inputs.insert(inputs.end(), {&VFACTOR, &L1FACTOR, &L2FACTOR, &BETA});
  if (!relief::AllFixed(inputs)) return std::nullopt;
  const auto comps = relief::PackageComponents(ComponentList);
  if (!comps) return std::nullopt;
  const ferrant::PropertyPackage pkg(*comps);
  const double t = T.v(), p = P.v();
  const double cpv = pkg.VapourCp(t, relief::ValuesOver(ComponentList, Y)).v;
  double cpl = cpv, pT0 = p;
  if (!vapourOnly) {
    cpl = relief::LiquidHeatCapacity(pkg, t, threePhase, relief::ValuesOver(ComponentList, X),
                                     relief::ValuesOver(ComponentList, X1),
                                     relief::ValuesOver(ComponentList, X2), BETA.v());
    pT0 = relief::FlashingPressure(p, VFACTOR.v(), threePhase, LFACTOR.v(), L1FACTOR.v(),
                                   L2FACTOR.v());
  }
  return Inlet{t,       p,      pT0,     E0.v(), MWL.v(), RHOL.v(), MWV.v(),
               RHOV.v(), HL.v(), HV.v(), cpl,    cpv,     ETA_A.v()};
}

template <class A>
void ZQ_PSV_SW::startsFromInputs(A& a, int seq, const Inlet& in) {
  const double ucf3 = (*UCF3).v(), ucf12 = (*UCF12).v();
  const double gjToMj = GJ_TO_MJ.v(), mjToJ = MJ_TO_J.v(), kjToJ = KJ_TO_J.v();
  const double vl = 1.0 / (in.rhol * in.mwl), vv = 1.0 / (in.rhov * in.mwv);
  const double x0 = in.e0 * vl / ((1 - in.e0) * vv + in.e0 * vl);
  const double dh = gjToMj * (in.hv / in.mwv - in.hl / in.mwl);
  const double v0 = x0 * vv + (1 - x0) * vl, t0 = in.t + ucf12, etaS = in.pT0 / in.p;
  const double omegaGas = x0 * (vv - vl) / v0, cp = in.cpl / in.mwl;
  const double omega = omegaGas + etaS * cp * (kjToJ * in.p * (ucf3 * t0)) / v0 *
                                      ((vv - vl) / (dh * mjToJ)) * ((vv - vl) / (dh * mjToJ));
  const double cv = in.cpv - ferrant::kGasConstant, k = in.cpv / cv;
  if (!std::isfinite(omega) || !(omega >= 0.0) || !(k > 1.0) || !(etaS > 0.0) || !(v0 > 0.0))
    return;
  a(seq, V_L0, vl);
  a(seq, V_V0, vv);
  a(seq, X0, x0);
  a(seq, DH_V0, dh);
  a(seq, V_0, v0);
  a(seq, T0, t0);
  a(seq, P_T0, in.pT0);
  a(seq, ETA_S, etaS);
  a(seq, CP_L0_MOL, in.cpl);
  a(seq, CP_L0, cp);
  a(seq, CP_V, in.cpv);
  a(seq, CV_V, cv);
  a(seq, K, k);
  a(seq + 1, OMIGA_GAS, omegaGas);
  a(seq + 1, OMIGA, omega);
  const double etaSmin = 2 * omega / (1 + 2 * omega);
  a(seq + 1, ETA_SMIN, etaSmin);
  // Blocks 16 to 18: the two-phase ratio the root of the critical function
  // (it rises with the ratio) by bisection, ETA_S in the liquid regime and
  // the vapour's ratio in the vapour regime.
  auto function2p = [&](double eta) {
    return (1 + omega * omega - 2 * omega) * eta * eta / (2 * (etaS * (1e-08 + omega))) -
           2 * ((omega - 1) * eta) + omega * etaS * std::log(std::max(eta / etaS, 1e-10)) +
           1.5 * (omega * etaS);
  };
  const bool liquid = etaS < etaSmin, vapour = !liquid && etaS > 1.001;
  const double exponent = k / std::max(k - 1, 1e-05);
  const double etaVap = std::pow(2 / (1 + k), exponent);
  double eta2p = liquid ? etaS : etaVap;
  if (!liquid && !vapour) {
    if (!(function2p(1.0) >= 1.0)) return;
    double lo = 1e-10, hi = 1.0;
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      (function2p(mid) < 1.0 ? lo : hi) = mid;
    }
    eta2p = 0.5 * (lo + hi);
  }
  a(seq + 2, ETA_CRIT_LIQ, etaS);
  a(seq + 2, ETA_CRIT_2P, std::min(eta2p, 1.0));
  a(seq + 2, ETA_CRIT_VAP, etaVap);
  // Blocks 19 to 25 at those ratios.
  const double etaCrit = liquid ? etaS : vapour ? etaVap : eta2p;
  const bool critical = liquid   ? in.etaA <= etaS
                        : vapour ? in.etaA <= etaVap
                                 : function2p(in.etaA) <= 1.0 ||
                                       (in.etaA >= 1.0 && in.etaA <= etaCrit);
  const double eta = critical ? etaCrit : in.etaA;
  const double psiLiq = 1 - eta;
  const double psi2p =
      liquid ? psiLiq
             : (2 * (1 - etaS) +
                2 * (omega * etaS * std::log(etaS / eta) - (omega - 1) * (etaS - eta))) /
                   (2 * (1 + omega * (etaS / eta - 1)) * (1 + omega * (etaS / eta - 1)));
  const double psiVap = exponent * (std::pow(eta, 2 / k) - std::pow(eta, (1 + k) / k));
  const double psi = liquid ? psiLiq : vapour ? psiVap : psi2p;
  const double flux = std::sqrt(2 * psi * in.p * ucf3 / v0);
  a(seq + 3, ETA_CRIT, etaCrit);
  a(seq + 3, ETA, eta);
  a(seq + 3, P_CRIT, in.p * etaCrit);
  a(seq + 3, CRITICAL_FLOW, critical ? 1.0 : 0.0);
  for (const auto& [q, value] : {std::pair<ZQ_POSITIVE*, double>{&PSI_SQ_LIQ, psiLiq},
                                 {&PSI_SQ_2P, psi2p}, {&PSI_SQ_VAP, psiVap}, {&PSI_SQ, psi}})
    if (std::isfinite(value) && value > 0.0) a(seq + 3, *q, value);
  if (std::isfinite(flux) && flux > 0.0) a(seq + 3, FLUX, flux);
}
template void ZQ_PSV_SW::startsFromInputs<vandor::Assigner>(vandor::Assigner&, int, const Inlet&);

template <class M>
void ZQ_PSV_SW::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::PhaseCall;
  using vandor::relief::RegimeBranch;
  vandor::relief::TakeLayout<M>(m_layout, m_decided,
                                 [this](bool final) { return CurrentLayout(final); });
  const bool vapourOnly = m_layout.phases == Phases::VapourOnly;
  const bool twoPhase = m_layout.phases == Phases::VapourLiquid;
  const bool threePhase = m_layout.phases == Phases::VapourLiquidLiquid;
  ZQ_REALPARAMETER& ucf3 = *UCF3;
  ZQ_REALPARAMETER& ucf12 = *UCF12;
  // The liquid heat capacities: block 27 reuses block 4's names.
  auto heatCapacities = [&](auto call) {
    vandor::relief::LiquidHeatCapacities(twoPhase, threePhase, *this, call);
  };
  m.block(1, [&] { PhaseCall<ZQProc_PCP_MOL_VAP>(m, "VapHeatCapConP", kCpCall, 1, *this, Y, CP_V); });
  m.block(2, [&] { PhaseCall<ZQProc_PCV_MOL_VAP>(m, "VapHeatCapConV", kCvCall, 1, *this, Y, CV_V); });
  m.block(3, [&] { m.eq(3, K == CP_V / CV_V); });
  m.block(4, [&] {
    if (vapourOnly) m.eq("InletLiqMolarHeatCap", CP_L0_MOL == CP_V);
    if (m_layout.polymerNo)
      heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
        PhaseCall<ZQProc_PCP_MOL_LIQ>(m, name, kLiquidCalls[k], 1, *this, x, out);
      });
    if (threePhase)
      m.eq("InletLiqMolarHeatCap2p", CP_L0_MOL == BETA * CP_L0_MOL1 + (1 - BETA) * CP_L0_MOL2);
  });
  m.block(5, [&] { m.eq("InletLiqMassHeatCap", CP_L0 == CP_L0_MOL / MWL); });
  m.block(6, [&] { m.eq("SpecificVolume_liq", -1.0 + V_L0 * RHOL * MWL); });
  m.block(7, [&] { m.eq("SpecificVolume_vap", -1.0 + V_V0 * RHOV * MWV); });
  m.block(8, [&] { m.eq("MassGasFraction", X0 == E0 * V_L0 / ((1 - E0) * V_V0 + E0 * V_L0)); });
  // The inlet vapour pressure from the phase factors.
  m.block(9, [&] {
    if (vapourOnly) m.eq(13, P_T0 == P);
    if (twoPhase) m.eq(14, P_T0 * (1 - LFACTOR) == P * (1 - VFACTOR));
    if (threePhase) m.eq(15, P_T0 * (1 - L1FACTOR) * (1 - L2FACTOR) == P * (1 - VFACTOR));
  });
  m.block(10, [&] { m.eq("DegreeOfSubCooling", ETA_S == P_T0 / P); });
  m.block(11, [&] { m.eq("InletHeatEvap", DH_V0 / GJ_TO_MJ + (HL / MWL - HV / MWV)); });
  m.block(12, [&] { m.eq("SpecificVolume", V_0 == X0 * V_V0 + (1 - X0) * V_L0); });
  m.block(13, [&] { m.eq("PressureFactor_in", ETA_SMIN == 2 * OMIGA / (1 + 2 * OMIGA)); });
  m.block(14, [&] { m.eq("CompressibilityFactor_gas", OMIGA_GAS == X0 * (V_V0 - V_L0) / V_0); });
  m.block(15, [&] {
    m.eq("CompressibilityFactor",
         OMIGA == OMIGA_GAS + ETA_S * CP_L0 * (KJ_TO_J * P * (ucf3 * T0)) / V_0 *
                                  sqr((V_V0 - V_L0) / (DH_V0 * MJ_TO_J)));
  });
  // The three critical ratios; "ZQ_If10" and "ZQ_If11" only choose which
  // of them ETA_CRIT follows.  In the liquid regime (the test of
  // "ZQ_If10") the two-phase root may lie above 1, beyond ETA_CRIT_2P's
  // bounds, although nothing reads it there: the ratio is then ETA_S,
  // which is also the root where the liquid regime ends, 2 OMIGA /
  // (1 + 2 OMIGA).
  m.block(16, [&] { m.eq("CriticalPresFactor_liq", ETA_CRIT_LIQ == ETA_S); });
  // The two-phase critical function of a ratio: 1 at the critical ratio,
  // and rising with the ratio (its slope is a square over a positive
  // denominator), so it also tells on which side of the root a ratio lies.
  auto criticalFunction2p = [&](auto& eta) {
    return (1 + sqr(OMIGA) - 2 * OMIGA) * sqr(eta) / (2 * (ETA_S * (1e-08 + OMIGA))) -
           2 * ((-1.0 + OMIGA) * eta) + OMIGA * ETA_S * ln(max(eta / ETA_S, 1e-10)) +
           1.5 * (OMIGA * ETA_S);
  };
  // In the vapour regime, which does not read it either, the ratio is the
  // vapour's: there ETA_S lies above 1, and from ETA_S about 3.3 on (a
  // superheated vapour's dew-point ratio) the implicit equation has no
  // root in ETA_CRIT_2P's bounds.
  m.block(17, [&] {
    m.cond(
        "LiquidRegime", ETA_S < ETA_SMIN,
        [&] { m.eq("CriticalPresFactor_2p", ETA_CRIT_2P == ETA_S); },
        [&] {
          m.cond(
              "VapourRegime", ETA_S > 1.001,
              [&] { m.eq("CriticalPresFactor_2p", ETA_CRIT_2P == ETA_CRIT_VAP); },
              [&] { m.eq("CriticalPresFactor_2p", 1.0 == criticalFunction2p(ETA_CRIT_2P)); });
        });
  });
  m.block(18, [&] {
    m.eq("CriticalPresFactor_vap", ETA_CRIT_VAP == pow(2 / (1 + K), K / max(-1.0 + K, 1e-05)));
  });
  // Critical when the exit ratio is at most the critical one; a tie is
  // critical, so the flux is continuous across the switch.  In the
  // two-phase regime the side is told by the critical function at the
  // exit ratio, which rises through 1 at the critical ratio: it reads the
  // inlet's OMIGA and ETA_S alone, not the critical ratio a solve reaches
  // only at its end, which flipped the switch at every step of a solve
  // whose ratio headed past an exit ratio near it.
  // An exit ratio of 1 or more (the start of a holder's ratio) stays
  // critical while the critical ratio is 1 too, as the tie had it.  The
  // liquid and vapour regimes read their ratios as the inlet gives them
  // too (ETA_S, and the vapour's of K), for the same reason: a solve in
  // the relief block whose ETA_CRIT passed an exit ratio near the liquid's
  // stalled on the switch.
  m.block(19, [&] {
    m.cond(
        9,
        (ETA_S < ETA_SMIN && ETA_A <= ETA_S) ||
            (ETA_S > 1.001 && ETA_A <= pow(2 / (1 + K), K / max(-1.0 + K, 1e-05))) ||
            (ETA_S >= ETA_SMIN && ETA_S <= 1.001 &&
             (criticalFunction2p(ETA_A) <= 1.0 || (ETA_A >= 1.0 && ETA_A <= ETA_CRIT))),
        [&] {
          RegimeBranch(m, "Pressurefactor", ETA == ETA_CRIT, "CriticalFlag", CRITICAL_FLOW, true);
        },
        [&] {
          RegimeBranch(m, "Pressurefactor", ETA == ETA_A, "CriticalFlag", CRITICAL_FLOW, false);
        });
  });
  // The regime: liquid below the minimum subcooling, vapour above 1.001
  // (branch 2, in the liquid test's else), two-phase between.
  m.block(20, [&] {
    m.cond(
        10, ETA_S < ETA_SMIN,
        [&] {
          m.eq(29, ETA_CRIT == ETA_CRIT_LIQ);
          m.eq(30, PSI_SQ == PSI_SQ_LIQ);
        },
        [&] {
          m.cond(
              11, ETA_S > 1.001,
              [&] {
                m.eq(31, ETA_CRIT == ETA_CRIT_VAP);
                m.eq(32, PSI_SQ == PSI_SQ_VAP);
              },
              [&] {
                m.eq(33, ETA_CRIT == ETA_CRIT_2P);
                m.eq(34, PSI_SQ == PSI_SQ_2P);
              });
        });
  });
  m.block(21, [&] { m.eq("CriticalPressure", P_CRIT == P * ETA_CRIT); });
  m.block(22, [&] { m.eq("FlowFunction_liq", PSI_SQ_LIQ + (-1.0 + ETA)); });
  // The two-phase flow function where the inlet flashes; in the liquid
  // regime, which never reads it, the liquid's.  There an exit above ETA_S
  // can put the factor 1 + OMIGA (ETA_S / ETA - 1) at 0 (ETA = 2 ETA_S at
  // OMIGA = 2), and the omega form had no root at all; in the two-phase
  // regime the factor vanishes only above ETA = 1.
  m.block(23, [&] {
    m.cond(
        "FlashingRegime", ETA_S >= ETA_SMIN,
        [&] {
          m.eq("FlowFunction_2p",
               2 * (PSI_SQ_2P * sqr(1 + OMIGA * (-1.0 + ETA_S / ETA))) ==
                   2 * (1 - ETA_S) +
                       2 * (OMIGA * ETA_S * ln(ETA_S / ETA) - (-1.0 + OMIGA) * (ETA_S - ETA)));
        },
        [&] { m.eq("FlowFunction_2p", PSI_SQ_2P == PSI_SQ_LIQ); });
  });
  m.block(24, [&] {
    m.eq("FlowFunction_vap", PSI_SQ_VAP == K / max(-1.0 + K, 1e-05) *
                                               (pow(ETA, 2 / K) - pow(ETA, (1 + K) / K)));
  });
  m.block(25, [&] { m.eq("SpecificMassFlow", FLUX == pow(2 * (PSI_SQ * P * ucf3) / V_0, 0.5)); });
  m.block(26, [&] { m.eq("AbsTemp", T0 == T + ucf12); });
  m.block(27, [&] {
    if (m_layout.polymerYes)
      heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
        vandor::relief::PolymerPhaseCall<ZQProc_PCP_MOL_LIQP>(m, name, kPolymerCalls[k], 1, *this,
                                                             x, out);
      });
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_SW)
VR_MODEL_EXPORTS(PSV_SW)
VR_SHARED_MODEL_HOME(ZQ_PSV_SW)
