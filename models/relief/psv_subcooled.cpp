// Subcooled flashing-liquid relief flow: its equations and exports.
#include "models/relief/psv_subcooled.h"

#include "platform/base/property_package_procedures.h"

template class ZQ_External<ZQ_PSV_SUBCOOLED>;
template class ZQ_Virtual<ZQ_PSV_SUBCOOLED>;

ZQ_PSV_SUBCOOLED::Layout ZQ_PSV_SUBCOOLED::CurrentLayout(bool final) const {
  auto same = [final](const ZQ_STRINGPARAMETER& option, const char* text) {
    return vandor::relief::Reads(option, text, final);
  };
  Layout l;
  if (same(VALIDPHASES, "Vapor-Liquid"))
    l.phases = Phases::VapourLiquid;
  else if (same(VALIDPHASES, "Vapor-Liquid-Liquid"))
    l.phases = Phases::VapourLiquidLiquid;
  l.polymerNo = same(POLYMERPROP, "No");
  l.polymerYes = same(POLYMERPROP, "Yes");
  return l;
}

template <class M>
void ZQ_PSV_SUBCOOLED::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::RegimeBranch;
  vandor::relief::TakeLayout(m, m_layout, m_decided,
                                 [this](bool final) { return CurrentLayout(final); });
  const bool twoPhase = m_layout.phases == Phases::VapourLiquid;
  const bool threePhase = m_layout.phases == Phases::VapourLiquidLiquid;
  ZQ_REALPARAMETER& barToPa = *BAR_TO_N_M2;
  ZQ_REALPARAMETER& gjToKj = *GJ_TO_KJ;
  ZQ_REALPARAMETER& ucf12 = *UCF12;
  // The liquid heat capacities: block 13 reuses block 1's names.
  auto heatCapacities = [&](auto call) {
    vandor::relief::LiquidHeatCapacities(twoPhase, threePhase, *this, call);
  };
  m.block(1, [&] {
    if (m_layout.polymerNo)
      heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
        vandor::relief::PhaseCall<ZQProc_PCP_MOL_LIQ>(m, name, kLiquidCalls[k], 1, *this, x, out);
      });
    if (threePhase)
      m.eq("InletLiqMolarHeatCap2p", CP_L0_MOL == BETA * CP_L0_MOL1 + (1 - BETA) * CP_L0_MOL2);
  });
  m.block(2, [&] { m.eq("InletLiqMassHeatCap", CP_L0 == CP_L0_MOL / MWL); });
  m.block(3, [&] { m.eq("SpecificVolume_liq", -1.0 + V_L0 * RHOL * MWL); });
  m.block(4, [&] { m.eq("SpecificVolume_vap", -1.0 + V_V0 * RHOV * MWV); });
  m.block(5, [&] {
    // The omega parameter divides by the heat of vaporisation per mass.
    m.stopIfZero(HV / MWV - HL / MWL, [&] {
      return PathName() + ": the vapour's enthalpy per mass HV / MWV equals the liquid's HL / MWL, "
                          "no heat of vaporisation for the omega parameter";
    });
    m.eq("OmegaEqn", OMEGA * V_L0 == 0.001 * (CP_L0 * (T + ucf12) *
                                              (P_SAT * barToPa *
                                               sqr((V_V0 - V_L0) /
                                                   (gjToKj * (HV / MWV - HL / MWL))))));
  });
  // The saturation pressure from the phase factors at the inlet.
  m.block(6, [&] {
    if (twoPhase) m.eq(9, P_SAT * (1 - LFACTOR) == P * (1 - VFACTOR));
    if (threePhase) m.eq(10, P_SAT * (1 - L1FACTOR) * (1 - L2FACTOR) == P * (1 - VFACTOR));
  });
  m.block(7, [&] { m.eq("SaturationPressureRatio", ETA_SAT * P == P_SAT); });
  m.block(8, [&] { m.eq("CriticalPressureRatio", ETA_CRIT * P == P_CRIT); });
  m.block(9, [&] { m.eq("TestCondition", 2 * (TEST_CONDITION * OMEGA) == -1.0 + 2 * OMEGA); });
  // High subcooling: flashing starts at the throat, the liquid flows
  // incompressibly down to the saturation pressure.  Low subcooling: the
  // critical ratio of the omega method.  The switch sits where the two
  // forms meet, ETA_SAT = 2 OMEGA / (1 + 2 OMEGA): there the low-subcooling
  // ratio equals ETA_SAT and both fluxes are sqrt(2 P ρ_l / (1 + 2 OMEGA)),
  // so neither ETA_CRIT nor GC steps when an inlet crosses it.  Written in
  // TEST_CONDITION, 1 / (2 - TEST_CONDITION), the boundary keeps the root's
  // base positive on the low-subcooling side at every point of a solve.
  // GC appears linearly, so GC = 0 is no stationary point of either branch.
  m.block(10, [&] {
    m.cond(
        "CriticalFluxCalculation", ETA_SAT < 1 / (2 - TEST_CONDITION),
        [&] {
          m.eq(14, GC == pow(2 * (RHOL * MWL * (barToPa * (P - P_SAT))), 0.5));
          m.eq(15, ETA_CRIT == ETA_SAT);
        },
        [&] {
          m.eq(16, GC == ETA_CRIT * pow(P * barToPa * (RHOL * MWL) / (OMEGA * ETA_SAT), 0.5));
          m.eq(17, ETA_CRIT * (1 + pow(1 - 1 / ETA_SAT * TEST_CONDITION, 0.5)) == 1);
        });
  });
  // The sub-critical flux flashes from the saturation ratio down to the
  // exit; an exit at or above the saturation ratio leaves the liquid
  // unflashed, and the flux is the incompressible one to the exit.  The two
  // meet at ETA = ETA_SAT.
  m.block(11, [&] {
    m.cond(
        "FlashingBeforeExit", ETA < ETA_SAT,
        [&] {
          m.eq("SubCriticalFluxCalculation",
               G2 * (1 + OMEGA * (-1.0 + ETA_SAT / ETA)) ==
                   pow(P * barToPa * (RHOL * MWL), 0.5) *
                       pow(2 * (1 - ETA_SAT) + 2 * (OMEGA * ETA_SAT * ln(ETA_SAT / ETA) -
                                                    (-1.0 + OMEGA) * (ETA_SAT - ETA)),
                           0.5));
        },
        [&] {
          m.eq("SubCriticalFluxCalculation",
               G2 == pow(2 * (RHOL * MWL * (barToPa * (P * (1 - ETA)))), 0.5));
        });
  });
  // Sub-critical only when the exit ratio lies above the critical one; a
  // tie is critical.  The critical ratio is read as the inlet gives it
  // (ETA_SAT at high subcooling, else the root of block 10's relation,
  // ETA (1 + sqrt(1 - TEST_CONDITION / ETA_SAT)) > 1 saying ETA lies above
  // it), not as ETA_CRIT, which reaches it only at the end of a solve: a
  // solve whose ETA_CRIT passes an exit ratio near it flips the switch at
  // every step and stalls on it.
  m.block(12, [&] {
    m.cond(
        "LimitFlowBelowCritical",
        (ETA_SAT < 1 / (2 - TEST_CONDITION) && ETA_SAT < ETA) ||
            (ETA_SAT >= 1 / (2 - TEST_CONDITION) &&
             1.0 < ETA * (1 + pow(max(1 - 1 / ETA_SAT * TEST_CONDITION, 0.0), 0.5))),
        [&] { RegimeBranch(m, 19, FLUX == G2, 20, CRITICAL_FLOW, false); },
        [&] { RegimeBranch(m, 21, FLUX == GC, 22, CRITICAL_FLOW, true); });
  });
  m.block(13, [&] {
    if (m_layout.polymerYes)
      heatCapacities([&](const char* name, int k, Composition& x, ZQ_CP_MOL& out) {
        vandor::relief::PolymerPhaseCall<ZQProc_PCP_MOL_LIQP>(m, name, kPolymerCalls[k], 1, *this,
                                                             x, out);
      });
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_SUBCOOLED)

void ZQ_PSV_SUBCOOLED::starts(vandor::Starter& s) {
  // The liquid's heat capacity (the package's calls), the volumes and the
  // saturation pressure at the inlet, the omega and the test the regime
  // reads; then the equations' order, which takes the critical ratio,
  // pressure and flux of the branch those give, the sub-critical flux,
  // and the flux and regime the switch takes.  (Followed from the inlet
  // alone, the regime's flag takes the branch of the ratios' defaults.)
  vandor::relief::HeatCapacityCalls(s);
  s.first(CP_L0_MOL, CP_L0, V_L0, V_V0, P_SAT, ETA_SAT, OMEGA, TEST_CONDITION);
}
VR_MODEL_EXPORTS(PSV_SUBCOOLED)
VR_SHARED_MODEL_HOME(ZQ_PSV_SUBCOOLED)
