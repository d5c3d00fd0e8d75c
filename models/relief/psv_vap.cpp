// Compressible relief flow: its equations and exports.
#include "models/relief/psv_vap.h"

#include "platform/base/property_package_procedures.h"

template class ZQ_External<ZQ_PSV_VAP>;
template class ZQ_Virtual<ZQ_PSV_VAP>;

template <class M>
void ZQ_PSV_VAP::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::relief::RegimeBranch;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf8 = *UCF8;
  m.block(1, [&] {
    vandor::relief::PhaseCall<ZQProc_PCP_MOL_VAP>(m, "VapHeatCapConP", kCpCall, 0, *this, Y, CP_V);
  });
  m.block(2, [&] {
    vandor::relief::PhaseCall<ZQProc_PCV_MOL_VAP>(m, "VapHeatCapConV", kCvCall, 0, *this, Y, CV_V);
  });
  m.block(3, [&] { m.eq(3, K == max(1.00001, CP_V / CV_V)); });
  m.block(4, [&] { m.eq("CriticalPresFactor", ETA_CRIT == pow(2 / (1 + K), K / (-1.0 + K))); });
  m.block(5, [&] { m.eq("CriticalPressure", P_CRIT == P * ETA_CRIT); });
  // Choked when the exit ratio is at most the critical one; a tie is
  // critical, so the flux is continuous across the switch.
  m.block(6, [&] {
    m.cond(
        1, ETA_A <= ETA_CRIT,
        [&] {
          RegimeBranch(m, "Pressurefactor", ETA == ETA_CRIT, "CriticalFlag", CRITICAL_FLOW, true);
        },
        [&] {
          RegimeBranch(m, "Pressurefactor", ETA == ETA_A, "CriticalFlag", CRITICAL_FLOW, false);
        });
  });
  m.block(7, [&] {
    m.eq("FlowFunction", PSI_SQ == K / (-1.0 + K) * (pow(ETA, 2 / K) - pow(ETA, (1 + K) / K)));
  });
  m.block(8, [&] {
    m.eq("MassFlux", FLUX * abs(FLUX + eps) * (1 - AREA_RATIO * AREA_RATIO) / (2.0 * MW) * ucf8 ==
                         PSI_SQ * P * RHO);
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_VAP)

// The heat capacities' calls first: the regime's test reads the critical
// ratio they give through K, and the walk's order (equations before calls)
// would reach the test with the ratio at its type's start and flag the
// regime by it.  The rest follows in the equations' own order.
void ZQ_PSV_VAP::starts(vandor::Starter& s) {
  vandor::relief::HeatCapacityCalls(s);
  s.follow();
}
VR_MODEL_EXPORTS(PSV_VAP)
