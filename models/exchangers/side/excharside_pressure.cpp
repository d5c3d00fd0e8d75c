// Blocks 160 to 163 of the exchanger side: the AV fractions the outlets
// carry (160, ramped by the fraction each outlet takes when the side
// decants), the reverse AV fraction (161), the pressure relation of the
// connections (162) and the pressure change (163: specified, or a flow
// correlation on the inlet phases).
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/exchangers/decant_statements.h"
#include "models/exchangers/side/excharside_family.h"
#include "platform/base/property_procedures.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_EXCHARSIDE::pressureBlocks(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& eps = *EPS;
  const bool rf = ReverseFlow();

  // --- 160: AV fractions of the outlets ---
  m.block(160, [&] { vandor::exchangers::OutletFractions(m, *this, 215, {329878120, 329879512, 329880264}); });
  // --- 161: the reverse AV fraction passes through ---
  m.block(161, [&] {
    if (rf) m.eq(220, OUT_P_AVREV == IN_F_AVREV);
  });
  // --- 162: PDROP is the fall from the inlet connection to the outlet ---
  m.block(162, [&] { m.eq(221, OUT_P_P + (PDROP - IN_F_P)); });

  // --- 163: the pressure change ---
  // The requested change kept from taking the outlet pressure below P_MIN.
  auto floorRamp = [&](int n, int id, auto& requested) {
    m.template call<ZQProc_PMINRAMP>(n, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(requested);
      p.Argument(P);
      p.Argument(*P_MIN);
      p.Argument(PDROP);
    });
  };
  m.block(163, [&] {
    if (is(PRESOPT, "Fixed")) {
      if (vandor::logical_not(rf)) {
        vandor::given::RefuseDropPastInlet(m, PDROPR, IN_F_P, "the inlet's IN_F_P");
        floorRamp(222, 329882560, PDROPR);
      }
      else
        m.eq(223, PDROP == PDROPR);
      return;
    }
    if (!is(PRESOPT, "Calculated")) return;
    // Driven by pressure, the correlation gives the flow from PDROPC, which
    // is PDROP itself with reverse flow, else PDROP within DPMIN..DPMAX.
    if (PDRIVEN.v()) {
      if (rf) {
        m.eq(224, PDROP == PDROPC);
      } else {
        m.template call<ZQProc_PLIMIT>(225, 329884672, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
          p.Argument(PDROP);
          p.Argument(*DPMIN);
          p.Argument(*DPMAX);
          p.Argument(PDROPC);
        });
      }
    } else {
      floorRamp(226, 329885480, PDROPC);
    }
    const bool vapour = is(VALIDPHASES, "Vapor-Only");
    const bool liquid = is(VALIDPHASES, "Liquid-Only") || is(VALIDPHASES, "Liquid-FreeWater");
    if (vandor::StringToInteger(BLOCKVERSION.v()) >= 20) {
      if (vandor::logical_not(rf) && is(*FEEDFLASH, "No")) {
        // An unflashed feed: its molar weight and molar volume.
        m.template call<ZQProc_PMOLWEIGHT>(227, 329886328, 0, 0, &ComponentList,
                                           [&](ZQProc_PMOLWEIGHT& p) {
                                             vandor::ComponentVector(p, ComponentList, Z_IN);
                                             p.Argument(MW_IN);
                                           });
        m.eq(228, PDROPC == (C0 * MW_IN) * ((IN_F_F * (abs(IN_F_F) + eps)) * IN_F_V));
      } else if (vapour) {
        m.eq(229, PDROPC == ((C0 * MWV_IN) * (F * (abs(F) + eps))) / (RHOV_IN + eps));
      } else if (liquid) {
        m.eq(230, PDROPC == ((C0 * MWL_IN) * (IN_F_F * (abs(IN_F_F) + eps))) / (RHOL_IN + eps));
      } else {
        m.eq(231, PDROPC == (C0 * IN_F_F) * (((abs(IN_F_F) + eps) * (MWL_IN * LF_IN + MWV_IN * VF_IN)) *
                                             (LF_IN / (RHOL_IN + eps) + VF_IN / (RHOV_IN + eps))));
      }
    } else {
      // The older forms take the vapour at its mean density over the side.
      if (vapour) {
        m.eq(232, PDROPC / (abs(F) + eps) ==
                      ((C0 * MWV_IN) * F) / (0.5 * (RHOV_IN * (1.0 + P_IN / P))));
      } else if (liquid) {
        m.eq(233, (PDROPC * RHOL_IN) / (abs(F) + eps) == (C0 * MWL_IN) * F);
      } else {
        m.eq(234, PDROPC / (abs(F) + eps) ==
                      C0 * (((MWL_IN * LF_IN) * (F * LF_IN)) / RHOL_IN +
                            ((MWV_IN * VF_IN) * (F * VF_IN)) / (0.5 * (RHOV_IN * (1.0 + P_IN / P)))));
      }
    }
  });
}
VR_EXCHARSIDE_FAMILY(pressureBlocks)
