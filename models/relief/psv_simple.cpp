// Incompressible relief flow: its equations and exports.
#include "models/relief/psv_simple.h"

#include "boundary/dsl.h"
#include "models/relief/relief_common.h"
#include "platform/base/property_procedures.h"

template class ZQ_External<ZQ_PSV_SIMPLE>;
template class ZQ_Virtual<ZQ_PSV_SIMPLE>;

template <class M>
void ZQ_PSV_SIMPLE::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf8 = *UCF8;
  m.block(1, [&] {
    m.template call<ZQProc_PLIMIT>("DP_Limited", kLimitCall, 0, 0, nullptr,
                                   [&](ZQProc_PLIMIT& p) {
                                     p.Argument(P_DROP);
                                     p.Argument(*DPMIN);
                                     p.Argument(*DPMAX);
                                     p.Argument(PDROPC);
                                   });
  });
  // The flux over the limited drop; at zero flux the divisor is EPS.
  m.block(2, [&] {
    m.eq("MassFlux", FLUX * (1 - AREA_RATIO * AREA_RATIO) / (2.0 * MW) ==
                         PDROPC / ucf8 * RHO / (FLUX + eps));
  });
}

VR_DEFINE_EQUATIONS(ZQ_PSV_SIMPLE)

void ZQ_PSV_SIMPLE::starts(vandor::Starter& s) {
  // The limited drop ahead of the flux it drives, which the walk's order
  // gives after it.
  s.call("DP_Limited");
}
VR_MODEL_EXPORTS(PSV_SIMPLE)
