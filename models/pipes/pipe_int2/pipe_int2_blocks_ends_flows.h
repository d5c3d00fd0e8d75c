// The distributed pipe sub-model's blocks 29 to 31: the end pressures with
// the sonic limit, and every point's phase fractions and flows.
// One run of its half (pipe_int2_equations.h), given the layout and the
// forms the half shares.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/two_liquid_mixing.h"
#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M>
void ZQ_PIPE_INT2::endPressureAndFlowBlocks(M& m, const Layout& l) {
  using namespace vandor::dsl;
  const int n = l.npts;
  const bool states = l.states;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;

  // The end pressures: the outlet point held at the outlet stream's
  // pressure, raised steeply once the flow there passes 0.99 of the sonic
  // velocity; the inlet point below the inlet stream by DPIN.
  ZQ_REALPARAMETER& pmax = *P_MAX;
  m.block(29, [&] {
    // The sonic velocity at end point e.
    auto sonic = [&](int statement, int id, int e, auto& out) {
      m.template call<ZQProc_PPSONICH>(statement, id, 1, 10, &ComponentList,
                                       [&](ZQProc_PPSONICH& p) {
                                         p.Argument(H_(e));
                                         p.Argument(P_(e));
                                         p.Argument();
                                         p.SetDimensionSize(valueOf(ComponentList).SetSize());
                                         for (const char* c : each(ComponentList))
                                           p.Element(Z_(e, c));
                                         p.Argument(MW_(e));
                                         p.Argument(UOM);
                                         p.Argument(out);
                                       });
    };
    // Steeply raised once the flow passes 0.99 of the sonic velocity.
    auto choke = [&](auto& fraction) { return 100 * ((-0.99 + max(fraction, 0.99)) * pmax); };
    // The steep rise holds a pressure-driven flow at the sound speed; a
    // flow given past it leaves the end point faster than sound, which
    // no state of the pipe can do.
    auto refuseChoked = [&](auto& fraction, int e, auto& sonicVelocity) {
      m.refuseAnswer(
          abs(fraction) > 1.0,
          [&] {
            const std::string at = "(" + std::to_string(e) + ")";
            return PathName() + ": choked at point " + std::to_string(e) + ": the velocity VEL_" + at +
                   " = {} m/s passes the sound speed " + sonicVelocity.Name() + " = {} m/s; at that point's "
                   "state the pipe passes at most {} kmol/h against F_" + at + " = {} kmol/h: give a smaller "
                   "flow, a larger DIAM or a higher outlet pressure";
          },
          abs(VEL_(e)), sonicVelocity, abs(F_(e)) / abs(fraction), F_(e));
    };
    if (l.reverse) {
      // Either end may be the outlet.
      if (states) {
        sonic(160, kSonicInletCall, 0, SONIC_VEL_IN);
        sonic(161, kSonicOutletCall, n, SONIC_VEL_OUT);
        m.eq(162, VELFRACIN + VEL_(0) / SONIC_VEL_IN);
        m.eq(163, VELFRACOUT == VEL_(n) / SONIC_VEL_OUT);
        m.eq(164, P_(n) == OUT_P_P + choke(VELFRACOUT));
        m.eq(165, P_(0) + (DPIN - (IN_F_P + choke(VELFRACIN))));
        refuseChoked(VELFRACIN, 0, SONIC_VEL_IN);
        refuseChoked(VELFRACOUT, n, SONIC_VEL_OUT);
      } else {
        m.eq(166, P_(n) == OUT_P_P);
        m.eq(167, P_(0) + (DPIN - IN_F_P));
      }
      return;
    }
    if (states) {
      if (!l.polymer) sonic(168, kSonicStageCall, n, SONIC_VEL_OUT);
      m.eq(169, VELFRACOUT == VEL_(n) / SONIC_VEL_OUT);
      m.eq(170, P_(n) == OUT_P_P + choke(VELFRACOUT));
      refuseChoked(VELFRACOUT, n, SONIC_VEL_OUT);
    } else {
      m.eq(171, P_(n) == OUT_P_P);
    }
    m.eq(172, P_(0) + (DPIN - IN_F_P));
  });

  // Phase fractions and flows of every point.
  m.block(30, [&] {
    if (l.phases == Phases::Vapour) {
      for (int i : each(NRANGE)) m.eq(173, single(LFVOL_(i)));
      for (int i : each(NRANGE)) m.eq(174, -1.0 + VF_(i));
    } else if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater) {
      for (int i : each(NRANGE)) m.eq(175, -1.0 + LFVOL_(i));
      for (int i : each(NRANGE)) m.eq(176, single(VF_(i)));
    } else {
      for (int i : each(NRANGE)) m.eq(177, LFVOL_(i) * RHOL_(i) == LF_(i) * RHO_(i));
    }
  });
  const bool bothPhases = l.phases == Phases::VapourLiquid ||
                          l.phases == Phases::VapourLiquidFreeWater ||
                          l.phases == Phases::VapourLiquidLiquid;
  // 1 / 1e-05 in double arithmetic: one unit in the last place below 100000.
  const double blend = 99999.99999999999;
  m.block(31, [&] {
    if (!l.homogeneous) {
      // Each phase moves at its own velocity, the vapour's the liquid's
      // times the slip.  Within 1e-05 of a phase's disappearance its flow
      // fades linearly into its share of the mixture flow, so the flows stay
      // finite where the phase's volume vanishes.
      for (int i : each(NRANGE)) {
        m.eq(185, XDOT_(i) == abs(FV_(i)) * MWV_(i) / (abs(FM_(i)) + eps));
        m.eq(186, VELV_(i) == SLIP_(i) * VELL_(i));
        m.eq(187, VEL_(i) == VELL_(i) * LFVOL_(i) + VELV_(i) * (1 - LFVOL_(i)));
        m.eq(188, F_(i) == FV_(i) + FL_(i));
        m.cond(90, LFVOL_(i) < 1e-05,
               [&] {
                 m.eq(189, FL_(i) == blend * ((1e-05 - LFVOL_(i)) * F_(i) * LF_(i)) +
                                         blend * (LFVOL_(i) * ucf1 *
                                                  (VELL_(i) * AREA_(i) *
                                                   (RHOL_(i) * LFVOL_(i)))));
               },
               [&] {
                 m.eq(190, FL_(i) == ucf1 * VELL_(i) * (AREA_(i) * RHOL_(i) * LFVOL_(i)));
               });
        m.cond(91, LFVOL_(i) > 0.99999,
               [&] {
                 m.eq(191, FV_(i) == blend * ((-0.99999 + LFVOL_(i)) * F_(i) * VF_(i)) +
                                         blend * ((1 - LFVOL_(i)) * ucf1 *
                                                  (VELV_(i) * AREA_(i) *
                                                   (RHOV_(i) * (1 - LFVOL_(i))))));
               },
               [&] {
                 m.eq(192, FV_(i) == ucf1 * VELV_(i) * (AREA_(i) * RHOV_(i) * (1 - LFVOL_(i))));
               });
        m.eq(193, SLIP_(i) == max(0, 1 + 10000 * (ML_FAC1_(i) - LFVOL_(i))));
      }
      return;
    }
    for (int i : each(NRANGE)) {
      if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater)
        m.eq(178, single(XDOT_(i)));
      else
        m.eq(179, XDOT_(i) == VF_(i) * MWV_(i) / MW_(i));
      m.eq(180, F_(i) / ucf1 == VEL_(i) * AREA_(i) * RHO_(i));
      if (bothPhases) {
        m.eq(181, FL_(i) == LF_(i) * F_(i));
        m.eq(182, FV_(i) == VF_(i) * F_(i));
        m.eq(183, VELL_(i) == VEL_(i));
        m.eq(184, VELV_(i) == VEL_(i));
      }
    }
  });
}
