// The distributed pipe sub-model's blocks 36 to 45: the outlet point and
// the outlet stream.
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

template <class M, class Forms>
void ZQ_PIPE_INT2::outletBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& upwind = forms.upwind;
  const auto& phaseMix = forms.phaseMix;
  const auto& endSection = forms.endSection;
  const int n = l.npts;
  const bool states = l.states;
  ZQ_REALPARAMETER& eps = *EPS;

  // The outlet point: carried across the last element, which has no
  // balance of its own, and tied to the outlet stream.
  m.block(36, [&] {
    if (l.reverse) {
      // Flowing back, the outlet point takes the outlet stream's reverse
      // state and the last element's momentum balance.
      if (states) m.eq(340, OUT_P_F == F_(n));
      auto section = [&] {
        return endSection(n, F_(n - 1) * MW_(n - 1) * VEL_(n - 1) - F_(n) * MW_(n) * VEL_(n));
      };
      // Turning, the point passes from the last element's state to the
      // entering one as the reverse form below does under the local flows'
      // test, over the outlet's own flow: over one EPS past -2 EPS the last
      // element's duty leaves it and the outlet flow passes from the last
      // element's mass flow to the section's momentum (the two weighed
      // alike, as at the inlet point); over the next its enthalpy passes
      // from the point before's to the entering one's.
      auto passing = [&] {
        const auto duty = forms.turn(F_(n));
        const auto before = forms.turn(F_(n) + eps);
        for (const char* c : each(ComponentList)) m.eq(344, Z_(n, c) == OUT_P_ZREV(c));
        m.eq(345, H_(n) - (before * H_(n - 1) + (1 - before) * OUT_P_HREV) ==
                      duty * Q_(n) / forms.size(F_(n) + eps));
        const auto weight = 0.001 * DP_FR_(n) / FM_(n);
        m.eq("Outlet_flow_turn", duty * (weight * (FM_(n - 1) - FM_(n))) - (1 - duty) * section());
      };
      upwind(125, "Turning125", n - 1,
             [&] {
               for (const char* c : each(ComponentList)) m.eq(341, Z_(n - 1, c) == Z_(n, c));
               // Where the duty follows the point's temperature (the
               // surroundings' U), written multiplied out: the duty's slope
               // in the temperature keeps the row regular as the flow
               // stops, the point going to the surroundings' temperature.
               // Divided by the flow, its slope in the enthalpy is the
               // duty's over the flow, which passes through infinity as
               // F_(n) + EPS meets 0, and the test lets the flow fall to
               // -EPS.  Elsewhere the duty is given and the divided form
               // carries the enthalpy across at any flow.
               if (l.ambient && l.heat == Heat::Thermal)
                 m.eq(342, forms.size(F_(n) + eps) * (H_(n) - H_(n - 1)) == Q_(n));
               else
                 m.eq(342, H_(n) - H_(n - 1) == Q_(n) / (F_(n) + eps));
               m.eq(343, FM_(n - 1) == FM_(n));
             },
             passing,
             [&] {
               for (const char* c : each(ComponentList)) m.eq(344, Z_(n, c) == OUT_P_ZREV(c));
               // Where the duty follows the point's temperature, under the
               // local flows' test the point passes from its forward form
               // to the entering state as its own flow passes the turn
               // (forms.turn), so that its state runs on through it: over
               // one EPS the last element's duty leaves it, the point going
               // from where that duty over so small a flow holds it (the
               // surroundings' temperature) to the point before's state,
               // which near rest stands at it too; over the next EPS the
               // point's enthalpy passes from the point before's to the
               // entering one's, the blend of the two.  From -4 EPS on it is
               // the entering state alone.  Under the end flows' test the
               // point passes over before this form, in `passing` above.
               // The liquid set, which turns as one piece (`asOne`, the
               // end points too under the end flows' test), takes the
               // entering state at the switch, the restart moving the
               // point's temperature: its flows pass the few EPS of the
               // passage within some 1e-10 h, faster than a step follows
               // (at_rest_test.cpp).
               if (l.ambient && l.heat == Heat::Thermal && l.localFlow && !l.asOne) {
                 const auto duty = forms.turn(F_(n));
                 const auto before = forms.turn(F_(n) + eps);
                 m.eq(345, H_(n) - (before * H_(n - 1) + (1 - before) * OUT_P_HREV) ==
                               duty * Q_(n) / forms.size(F_(n) + eps));
               } else {
                 m.eq(345, H_(n) == OUT_P_HREV);
               }
               m.eq(346, section());
             });
      return;
    }
    if (states)
      m.template call<ZQProc_PLIMIT>(347, kOutletLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
        p.Argument(F_(n));
        p.Argument(*ZERO);
        p.Argument(*LARGE);
        p.Argument(OUT_P_F);
      });
    m.eq(348, FM_(n - 1) == FM_(n));
    for (const char* c : each(ComponentList)) m.eq(349, Z_(n - 1, c) == Z_(n, c));
    m.eq(350, H_(n) - H_(n - 1) == Q_(n) / (F_(n) + eps));
  });
  // The separated outlet: the phases mixed by the sizes of their flows.
  m.block(37, [&] {
    if (l.homogeneous) {
      for (const char* c : each(ComponentList)) m.eq(351, OUT_P_Z(c) == Z_(n, c));
      m.eq(352, OUT_P_H == H_(n));
      return;
    }
    for (const char* c : each(ComponentList))
      m.eq(353, OUT_P_Z(c) == phaseMix(n, Y_(n, c), X_(n, c)));
    m.eq(354, OUT_P_H == phaseMix(n, HV_(n), HL_(n)));
  });
  m.block(38, [&] { m.eq(355, OUT_P_T == T_(n)); });
  m.block(39, [&] {
    if (l.stage == Stage::Stage1) m.eq(356, P_(n) == IN_F_P);
  });
  m.block(40, [&] {
    if (l.reverse) m.eq(357, P_DROP_(n) + (P_(n) - P_(n - 1)));
  });
  m.block(41, [&] { m.eq(358, IN_F_AV == OUT_P_AV); });
  m.block(42, [&] {
    if (l.reverse) m.eq(359, IN_F_AVREV == OUT_P_AVREV);
  });
  m.block(43, [&] { m.eq(360, 1.0 == OUT_P_V * RHO_(n)); });
  m.block(44, [&] {
    if (l.homogeneous)
      m.eq(361, -1.0 + OUT_P_SLIP);
    else
      m.eq(362, OUT_P_SLIP == SLIP_(n));
  });
  m.block(45, [&] {
    for (int i : each(NRANGE)) m.eq(363, L_PROF(i) == DX * index(i));
  });
}
