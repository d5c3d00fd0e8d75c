// The distributed pipe sub-model's blocks 1 to 14: geometry, the inlet point
// and the component balances.
// One run of its half (pipe_int2_equations.h), given the layout and the
// forms the half shares.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/feed_enthalpy.h"
#include "models/common/free_water_feed.h"
#include "models/common/no_throughput.h"
#include "models/common/two_liquid_mixing.h"
#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M, class Forms>
void ZQ_PIPE_INT2::geometryAndBalanceBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& forward = forms.forward;
  const auto& upwind = forms.upwind;
  const auto& bare = forms.bare;
  const auto& shifted = forms.shifted;
  const auto& phaseMix = forms.phaseMix;
  const auto& endSection = forms.endSection;
  const auto& hours = forms.hours;
  ZQ_INTEGERPARAMETER& npts = *NPTS;
  ZQ_LENGTH& len = *L;
  ZQ_LENGTH& diam = *DIAM;
  ZQ_REALPARAMETER& pi = *PI;
  const bool singlePhase = l.singlePhase;
  const int n = l.npts;
  const bool states = l.states;
  ZQ_REALPARAMETER& eps = *EPS;

  // Geometry.  A point's diameter runs over NPTS steps, the diameter inside
  // an inner element's area over NPTS - 1.
  m.block(1, [&] { m.eq(1, DX == len / npts); });
  m.block(2, [&] {
    if (l.fittings)
      m.eq(3, DXL == *L_EQV / npts);
    else
      m.eq(2, DXL == DX);
  });
  m.block(3, [&] {
    for (int i : each(NRANGE)) m.eq(4, DIAM_(i) == diam + index(i) * (DIAM_OUT - diam) / npts);
  });
  m.block(4, [&] { m.eq(5, AREA_(0) == 0.25 * (pi * sqr(diam))); });
  m.block(5, [&] { m.eq(6, AREA_(n) == 0.25 * (pi * sqr(DIAM_OUT))); });
  m.block(6, [&] {
    for (int i : each(NPOINTS)) {
      m.eq(7, AREA_(i) == 0.25 * (pi * sqr(diam + index(i) * (DIAM_OUT - diam) / (-1 + npts))));
      m.eq(8, DV_(i) == AREA_(i) * len / (-1 + npts));
    }
  });
  // The larger end flow, for the reverse-flow tests only.
  m.block(7, [&] {
    if (l.reverse) m.eq(9, F_MAX == max(F_(0), F_(n)));
  });
  m.block(8, [&] { m.eq(10, DPTOT + (DPIN + (OUT_P_P - IN_F_P))); });

  // The inlet point.  Outside reverse-flow mode it takes the inlet stream,
  // the inlet flow kept off negative values; the momentum balance of the
  // inlet section carries one flow factor for both points.
  m.block(9, [&] {
    if (l.reverse) {
      refuseAtRest(m, l);
      // The inlet stream's reverse state is the inlet point's.
      m.eq(11, IN_F_F == F_(0));
      if (l.homogeneous) {
        for (const char* c : each(ComponentList)) m.eq(12, IN_F_ZREV(c) == Z_(0, c));
        m.eq(13, IN_F_HREV == H_(0));
      } else {
        for (const char* c : each(ComponentList))
          m.eq(14, IN_F_ZREV(c) == phaseMix(0, Y_(0, c), X_(0, c)));
        m.eq(15, IN_F_HREV == phaseMix(0, HV_(0), HL_(0)));
      }
      m.eq(16, IN_F_TREV == T_(0));
      auto section = [&] { return endSection(0, F_(0) * MW_(0) * VEL_(0) - F_(1) * MW_(1) * VEL_(1)); };
      // Turning, the point passes from the inlet stream's state to the
      // point after's as the reverse form below does under the local flows'
      // test, over the inlet's own flow: over one EPS past -2 EPS its
      // enthalpy passes from the stream's to the point after's and the
      // inlet flow from the section's momentum to the point after's mass
      // flow; over the next the first element's duty comes in.  The two
      // flow relations are weighed alike: the mass flows' difference in
      // the units of the section's balance, by the section's drop over its
      // mass flow, near rest the laminar law's slope, so that the inlet
      // flow passes from the one's answer to the other's with the share.
      auto passing = [&] {
        const auto stream = forms.turn(F_(0));
        const auto noDuty = forms.turn(F_(0) + eps);
        for (const char* c : each(ComponentList)) m.eq(20, Z_(0, c) == Z_(1, c));
        m.eq(21, forms.size(eps - F_(0)) * (H_(0) - (stream * IN_F_H + (1 - stream) * H_(1))) ==
                     (1 - noDuty) * Q_(0));
        if (l.stage != Stage::Stage1) {
          const auto weight = 0.001 * DP_FR_(0) / FM_(0);
          m.eq("Inlet_flow_turn", stream * section() + (1 - stream) * (weight * (FM_(0) - FM_(1))));
        }
      };
      upwind(6, "Turning6", 0,
             [&] {
               for (const char* c : each(ComponentList)) m.eq(17, Z_(0, c) == IN_F_Z(c));
               m.eq(18, H_(0) == IN_F_H);
               if (l.stage != Stage::Stage1) m.eq(19, section());
             },
             passing,
             [&] {
               for (const char* c : each(ComponentList)) m.eq(20, Z_(0, c) == Z_(1, c));
               // As the outlet point's forward form (outletBlocks); under
               // the local flows' test, passing to it from the inlet
               // stream's state as the outlet point passes the other way:
               // first the point's enthalpy passes from the stream's to the
               // point after's, the blend of the two, then the first
               // element's duty comes in.  Not the liquid set turning as
               // one piece (`asOne`), as at the outlet point.
               if (l.ambient && l.heat == Heat::Thermal && l.localFlow && !l.asOne) {
                 const auto stream = forms.turn(F_(0));
                 const auto noDuty = forms.turn(F_(0) + eps);
                 m.eq(21, forms.size(eps - F_(0)) * (H_(0) - (stream * IN_F_H + (1 - stream) * H_(1))) ==
                              (1 - noDuty) * Q_(0));
               } else if (l.ambient && l.heat == Heat::Thermal) {
                 m.eq(21, forms.size(eps - F_(0)) * (H_(0) - H_(1)) == Q_(0));
               } else {
                 m.eq(21, H_(1) - H_(0) == Q_(0) / (F_(0) - eps));
               }
               if (l.stage != Stage::Stage1) m.eq(22, FM_(0) == FM_(1));
             });
      return;
    }
    m.template call<ZQProc_PLIMIT>(23, kInletLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
      p.Argument(F_(0));
      p.Argument(*ZERO);
      p.Argument(*LARGE);
      p.Argument(IN_F_F);
    });
    for (const char* c : each(ComponentList)) m.eq(24, Z_(0, c) == IN_F_Z(c));
    m.eq(25, H_(0) == IN_F_H);
    if (l.stage != Stage::Stage1)
      m.eq(26, endSection(0, (F_(0) + eps) * (MW_(0) * VEL_(0) - MW_(1) * VEL_(1))));
  });
  m.block(10, [&] { m.eq(27, P_DROP_(0) + (P_(1) - P_(0))); });
  // Stages 1 and 2: every inner point carries the inlet stream.
  m.block(11, [&] {
    if (l.stage != Stage::Stage1 && l.stage != Stage::Stage2) return;
    m.eq(28, OUT_P_F == IN_F_F);
    for (int i : each(NPOINTS)) {
      if (l.stage == Stage::Stage1) {
        m.eq(29, P_(i) == IN_F_P);
        m.eq(30, H_(i) == IN_F_H);
      }
      for (const char* c : each(ComponentList)) m.eq(31, Z_(i, c) == IN_F_Z(c));
      m.eq(32, F_(i) == IN_F_F);
    }
  });

  // Component balances of the inner elements, upwind from point i - 1.
  m.block(12, [&] {
    if (!states) return;
    for (int i : each(NPOINTS))
      for (const char* c : each(ComponentList)) {
        // The net outflow of the element between the points a and b.
        auto mixture = [&](auto flow, int a, int b) {
          return MC_(i, c).DERIVATIVE() * hours() +
                 (flow(F_, b) * Z_(b, c) - flow(F_, a) * Z_(a, c));
        };
        auto phases = [&](auto flow, int a, int b) {
          return MC_(i, c).DERIVATIVE() * hours() +
                 (flow(FL_, b) * X_(b, c) -
                  (flow(FV_, a) * Y_(a, c) - flow(FV_, b) * Y_(b, c) + flow(FL_, a) * X_(a, c)));
        };
        if (l.reverse && l.homogeneous)
          m.cond(15, forward(i - 1), [&] { m.eq("Comp_bal_hom_fwd", mixture(bare, i - 1, i)); },
                 [&] { m.eq("Comp_bal_hom_rev", mixture(bare, i, i + 1)); });
        else if (l.homogeneous)
          m.eq("Comp_bal_hom", mixture(shifted, i - 1, i));
        else if (l.reverse)
          m.cond(17, forward(i - 1), [&] { m.eq("Com_bal_2p_fwd", phases(bare, i - 1, i)); },
                 [&] { m.eq("Com_bal_2p_rev", phases(bare, i, i + 1)); });
        else
          m.eq("Com_bal_2p", phases(shifted, i - 1, i));
      }
  });
  m.block(13, [&] {
    if (!states) return;
    for (int i : each(NPOINTS))
      if (singlePhase)
        m.eq(39, -1.0 + sum(ComponentList, [&](const char* c) { return term(Z_(i, c)); }));
      else
        m.eq(40, M_(i) == sum(ComponentList, [&](const char* c) { return term(MC_(i, c)); }));
  });
  m.block(14, [&] {
    for (int i : each(NPOINTS))
      for (const char* c : each(ComponentList)) m.eq(41, MC_(i, c) == M_(i) * Z_(i, c));
  });
  vandor::given::RefuseEnthalpyBelowAnyState(m, ComponentList, IN_F_F, IN_F_H, IN_F_Z, "the feed IN_F");
  // Fed water alone under free water, in a steady state.  Where the flow
  // may run back, the outlet's reverse state enters by the outlet while
  // the flow runs back: in a steady pipe every point's flow is the inlet's
  // (what enters by one end leaves by the other), so IN_F_F's sign tells
  // which of the two enters.
  if (states && (l.phases == Phases::LiquidFreeWater || l.phases == Phases::VapourLiquidFreeWater)) {
    auto rates = sum(NPOINTS, [&](int i) {
      return sum(ComponentList, [&, i](const char* c) { return abs(MC_(i, c).DERIVATIVE()); });
    });
    const vandor::column::OneFeed feed{IN_F_F, IN_F_Z};
    const vandor::column::BackFeed back{IN_F_F, OUT_P_ZREV};
    auto refuse = [&](auto& flash) {
      if (l.reverse)
        vandor::column::RefuseSteadyFedWaterAlone(m, flash, ComponentList, rates,
                                                  "IN_F, OUT_P_ZREV entering as the flow runs back", feed, back);
      else
        vandor::column::RefuseSteadyFedWaterAlone(m, flash, ComponentList, rates, "IN_F", feed);
    };
    if (l.phases == Phases::LiquidFreeWater)
      for (int i : each(ZQ_PLIQW__SET1)) {
        refuse(PLIQW_(i));
        break;
      }
    else
      for (int i : each(ZQ_PFLASH2W__SET1)) {
        refuse(PFLASH2W_(i));
        break;
      }
  }
}

// In reverse-flow mode the upwind pairs take the bare flows: at rest
// (every flow 0) each element's component balances read 0 = 0 whatever
// it holds, and so does its energy balance unless the duty follows its
// temperature (the surroundings, "Thermal" with HTSPEC); under the liquid
// sets the flow relation holds every flow at 0 whatever the element's
// fill.  A steady state there leaves the elements' compositions (two
// components or more), their temperatures and their liquid's holdup to no
// equation, and Newton's method ended on a singular Jacobian, or on no
// convergence, naming none of them; with a flash at the points one
// component at the surroundings' temperature found no answer either
// (liquid water, nitrogen all vapour).  It is refused before any Newton
// step where the inlet's flow is given at 0, or, the flow free, where the
// ends' pressures are given alike (the inlet point, DPIN below IN_F_P, at
// the outlet's) on a level pipe.  A gas of one component ("Vapor-Only")
// with the duty following its temperature is held there.  The plain forms
// shift their flows by EPS and hold every element at rest.
template <class M>
void ZQ_PIPE_INT2::refuseAtRest(M& m, const Layout& l) {
  using namespace vandor::dsl;
  if (!l.states) return;
  int components = 0;
  for (const char* c : each(ComponentList)) components += c != nullptr ? 1 : 0;
  const bool composition = components >= 2;
  const bool fill = l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater;
  const bool temperature = !(l.heat == Heat::Thermal && l.ambient);
  const bool flash = l.phases == Phases::VapourLiquid || l.phases == Phases::VapourLiquidLiquid ||
                     l.phases == Phases::VapourLiquidFreeWater;
  if (!composition && !fill && !temperature && !flash) return;
  auto contents = [=] {
    std::string text;
    auto add = [&](const char* part) { text += (text.empty() ? "" : ", ") + std::string(part); };
    if (composition) add("composition");
    if (temperature) add("temperature");
    if (flash) add("phases");
    if (fill) add("liquid holdup");
    return text;
  };
  const char* why = "at rest each holdup element's balances hold whatever it holds";
  vandor::held::RefuseAtRest(m, abs(IN_F_F) <= 0.0, E_(1), [&] {
    return vandor::held::AtRest{vandor::held::ZeroFlows(*this, {&IN_F_F}), why, contents(), "a flow into it"};
  });
  vandor::held::RefuseAtRest(
      m, abs((IN_F_P - DPIN) - OUT_P_P) <= 0.0 && abs(*ANGLE) <= 0.0, E_(1),
      [&] {
        return vandor::held::AtRest{"OUT_P_P = IN_F_P - DPIN = {} bar on a level pipe, ANGLE = 0", why, contents(),
                                    "its ends' pressures apart or a flow into it"};
      },
      OUT_P_P);
}
