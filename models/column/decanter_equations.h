// The equations of ZQ_DECANTERCVN, in statement order.  Included only by
// decanter.cpp, which instantiates their walk.
//
// 49 blocks: 1-13 tie the liquid-liquid sub-model to the decanter, 14-26
// the free-water one (only the selected one has equations), 27 the
// overall holdup, 28-29 the component and energy balances, 30-40 phase
// densities, holdups, volumes and the vessel pressure, 41 the liquid
// heads, 42 the combined draw, 43-44 the draw ports with their overflow
// routines, 45-49 the vessel volumes, the duty and the pressure drop.
// Every choice is a test of options and connections, made afresh by each
// operation; none is a run-time conditional.  The sums over the draws,
// overflows and feeds start from 0.0 and add in set order.
#pragma once
#include "boundary/dsl.h"
#include "models/common/feed_enthalpy.h"
#include "models/common/free_water_feed.h"
#include "models/common/given_relations.h"
#include "models/common/limited_duty.h"
#include "models/common/no_throughput.h"
#include "models/common/common_components.h"
#include "models/column/decanter.h"
#include "models/common/vessel_statements.h"
#include "models/common/vapour_space.h"
#include "procedures/procedures.h"

template <class M>
void ZQ_DECANTERCVN::equationsBody(M& m) {
  using namespace vandor::dsl;
  using vandor::column::CommonComponents;
  ZQ_REALPARAMETER &ucf13 = *UCF13, &ucf8 = *UCF8, &uec1 = *UEC1;
  const bool liquidLiquid = is(VALIDPHASES, "Liquid-Liquid");
  const bool freeWater = is(VALIDPHASES, "Liquid-FreeWater");

  // --- blocks 1-13 and 14-26: the thirteen links of the selected
  // equilibrium sub-model, block k + j holding link j ---
  auto links = [&](auto& array, bool selected, int k) {
    using E = std::remove_reference_t<decltype(array(1))>;
    auto tie = [&](int j, auto of, auto& to) {
      m.block(k + j, [&] {
        for (int i : each(range(1, selected ? 1 : 0))) m.eq(k + j, array(i).*of == to);
      });
    };
    auto tieEach = [&](int j, auto of, auto& to) {
      m.block(k + j, [&] {
        for (int i : each(range(1, selected ? 1 : 0))) {
          E& sub = array(i);
          for (const char* c : CommonComponents(m, sub.ComponentList, ComponentList))
            m.eq(k + j, (sub.*of)(c) == to(c));
        }
      });
    };
    tie(0, &E::T, T);
    tie(1, &E::P, P);
    tieEach(2, &E::X1, X1);
    tieEach(3, &E::X2, X2);
    tieEach(4, &E::Z, Z);
    tie(5, &E::LF1, LF1);
    tie(6, &E::LF2, LF2);
    tie(7, &E::HL1, HL1);
    tie(8, &E::RHOL1, RHOL1);
    tie(9, &E::MWL1, MWL1);
    tie(10, &E::HL2, HL2);
    tie(11, &E::RHOL2, RHOL2);
    tie(12, &E::MWL2, MWL2);
  };
  links(PLLE, liquidLiquid, 1);
  links(PLWE, freeWater, 14);

  // --- block 27: overall holdup ---
  m.block(27, [&] { m.eq(27, ML == sum(ComponentList, [&](const char* c) { return term(MC(c)); })); });

  // Σ over the draws (or overflows) of rate·quantity, and the feeds'.
  auto draws = [&](auto& rate, auto& port, auto quantity) {
    return sum(SMAXRET, [&, quantity](int i) { return rate(i) * quantity(port(i)); });
  };
  auto drawFlows = [&](auto& port, auto quantity) {
    return sum(SMAXRET, [&, quantity](int i) { return port(i).F * quantity(port(i)); });
  };
  auto feeds = [&](auto quantity) {
    return sum(strs(Intersect(FON.ConnectionNames(), FON.ConnectionNames())), [&, quantity](const char* s) {
      return FON.CONNECTION(s).F * quantity(FON.CONNECTION(s));
    });
  };
  // Accumulation per hour of a holdup whose derivative is per model time
  // unit.
  auto perHour = [&](auto& holdup) { return holdup.DERIVATIVE() * (3600 / TIMESCALER); };

  // --- block 28: component balances ---
  m.block(28, [&] {
    for (const char* c : each(ComponentList)) {
      auto z = [c](ZQ_MATERIALPORT& p) -> auto& { return p.Z(c); };
      m.eq(28, (draws(FL1_OVER, LIQ1DRAW, z) + draws(FL2_OVER, LIQ2DRAW, z)) +
                   (perHour(MC(c)) +
                    (drawFlows(LIQ2DRAW, z) + (drawFlows(LIQ1DRAW, z) - (LIQIN.F * LIQIN.Z(c) + feeds(z))))));
    }
  });

  // --- block 29: energy balance ---
  m.block(29, [&] {
    auto h = [](ZQ_MATERIALPORT& p) -> auto& { return p.H; };
    m.eq(29, (draws(FL1_OVER, LIQ1DRAW, h) + draws(FL2_OVER, LIQ2DRAW, h)) +
                 (perHour(E) + (drawFlows(LIQ2DRAW, h) +
                                (drawFlows(LIQ1DRAW, h) - ((Q + LIQIN.F * LIQIN.H) + feeds(h))))));
  });

  // --- blocks 30-40: densities, holdups, volumes, pressure ---
  m.block(30, [&] { m.eq(30, RHOML1 == RHOL1 * MWL1); });
  m.block(31, [&] { m.eq(31, RHOML2 == RHOL2 * MWL2); });
  m.block(32, [&] { m.eq(32, 1.0 - RHOML * (LF1 / RHOML1 + LF2 / RHOML2)); });
  m.block(33, [&] { m.eq(33, ML1 == VL1 * RHOL1); });
  m.block(34, [&] { m.eq(34, ML2 == VL2 * RHOL2); });
  m.block(35, [&] { m.eq(35, VL == VL1 + VL2); });
  m.block(36, [&] {
    for (const char* c : each(ComponentList)) m.eq(36, MC(c) == ML1 * X1(c) + ML2 * X2(c));
  });
  m.block(37, [&] { m.eq(37, E + (ucf13 * P * VL - (ML1 * HL1 + ML2 * HL2))); });
  m.block(38, [&] { m.eq(38, ML == ML1 + ML2); });
  m.block(39, [&] { m.eq(39, ML1 == LF1 * ML); });
  m.block(40, [&] { m.eq(40, P + (P_DROP - LIQIN.P)); });

  // --- block 41: the liquid heads, or none ---
  m.block(41, [&] {
    if (is(LIQUIDHEAD, "Yes")) {
      vandor::column::LiquidHead(m, 41, PHEAD, RHOML, uec1, VESHEAD, LEVEL, ucf8);
      vandor::column::LiquidHead(m, 42, PHEAD2, RHOML2, uec1, VESHEAD2, LEVELL2, ucf8);
    } else {
      m.eq(43, single(PHEAD));
      m.eq(44, single(PHEAD2));
    }
  });

  // --- block 42: the combined draw mixes the first draw of each liquid
  // (while LIQDRAW is connected) ---
  m.block(42, [&] {
    if (!LIQDRAW.LINKED.v()) return;
    ZQ_MATERIALPORT &d1 = LIQ1DRAW(1), &d2 = LIQ2DRAW(1);
    m.eq(45, LIQDRAW.FRAC == max(d1.FRAC, d2.FRAC));
    m.eq(46, LIQDRAW.F == d1.F + d2.F);
    for (const char* c : CommonComponents(m, LIQDRAW.ComponentList, d1.ComponentList, d2.ComponentList))
      m.eq(47, LIQDRAW.F * LIQDRAW.Z(c) == d1.F * d1.Z(c) + d2.F * d2.Z(c));
    m.eq(48, LIQDRAW.T == T);
    m.eq(49, LIQDRAW.P == P + PHEAD);
    m.eq(50, LIQDRAW.F * LIQDRAW.H == d1.F * d1.H + d2.F * d2.H);
    m.eq(51, LIQDRAW.V * LIQDRAW.F == d1.F / RHOL1 + d2.F / RHOL2);
    if (PDRIVEN.v()) {
      // Both available: the share LF1_OUT; liquid 2 unavailable: all;
      // liquid 1 unavailable: none.
      m.eq(52, d1.F == LIQDRAW.F * ((LF1_OUT * d1.FRAC) * d2.FRAC + d1.FRAC * ((2.0 - d2.FRAC) - d1.FRAC)));
    } else {
      m.eq(53, FL1_DRAWR * d1.FRAC == d1.F);
      m.eq(54, FL2_DRAWR * d2.FRAC == d2.F);
    }
  });

  // --- blocks 43-44: per draw element, its fraction and overflow from the
  // phase volumes (own phase first), then its outlet state ---
  auto drawPorts = [&](int k, int number, int id, auto& port, auto& over, ZQ_VOLUME& own,
                       ZQ_VOLUME& other, ZQ_REALPARAMETER& lower, auto& x, ZQ_ENTH_MOL_LIQ& hl,
                       ZQ_DENS_MOL_LIQ& rhol, ZQ_PRESS_RISE& head) {
    m.block(k, [&] {
      for (int i : each(SMAXRET)) {
        ZQ_MATERIALPORT& d = port(i);
        vandor::column::ChairTwoLiquids(m, number, id, own, other, *F_MAX, V, lower, *DEL_VU, d.FRAC, over(i));
        for (const char* c : CommonComponents(m, d.ComponentList, ComponentList)) m.eq(number + 1, d.Z(c) == x(c));
        m.eq(number + 2, d.T == T);
        m.eq(number + 3, d.P == P + head);
        m.eq(number + 4, d.H == hl);
        m.eq(number + 5, 1.0 - d.V * rhol);
      }
    });
  };
  drawPorts(43, 55, 330733680, LIQ1DRAW, FL1_OVER, VL1, VL2, DEL_VL1, X1, HL1, RHOL1, PHEAD);
  drawPorts(44, 61, 330736320, LIQ2DRAW, FL2_OVER, VL2, VL1, DEL_VL2, X2, HL2, RHOL2, PHEAD2);
  // A liquid drawn past its end.  Its draws are the user's, and the
  // balances let them go on where its layer holds nothing: the "liquid"
  // they carry off, of the split's composition, comes out of the other
  // liquid's holdup (the water dissolved in the hydrocarbon drawn off as
  // free water), a state no decanter is in.
  auto drawnDry = [&](const char* liquid, ZQ_VOLUME& vl, auto& port, const char* level) {
    auto drawn = sum(SMAXRET, [&](int i) { return term(port(i).F); });
    auto all = sum(SMAXRET, [&](int i) { return LIQ1DRAW(i).F + LIQ2DRAW(i).F; });
    m.refuseAnswer(
        vl <= (1.0 - vandor::column::kFullShare) * V && drawn > vandor::column::kVapourShare * all,
        [&] {
          const std::string draws = std::string("LIQ") + liquid + "DRAW";
          return DriedHolder(PathName() + ": its liquid " + liquid + " has run dry, " + vl.Name() +
                             " = {} m3, yet {} kmol/h of it leaves by " + draws +
                             InsteadAtAnswer("give smaller draws on " + draws + ", or free a draw to follow " + level));
        },
        vl, drawn);
  };
  drawnDry("1", VL1, LIQ1DRAW, "LEVEL");
  drawnDry("2", VL2, LIQ2DRAW, "LEVELL2");

  // --- blocks 45-49: vessel volume, liquid volumes from the levels, duty,
  // pressure drop ---
  m.block(45, [&] {
    m.template call<ZQProc_PVTVOL>(67, 330738560, 0, 0, &ComponentList, [&](ZQProc_PVTVOL& p) {
      p.Argument(HT);
      p.Argument(DIAM);
      p.Argument(H_TYPE);
      p.Argument(V);
    });
  });
  auto levelVolume = [&](int k, int number, int id, ZQ_LENGTH& level, ZQ_VOLUME& volume) {
    m.block(k, [&] { vandor::column::LevelVolume(m, number, id, level, *this, volume); });
  };
  levelVolume(46, 68, 330739416, LEVEL, VL);
  levelVolume(47, 69, 330740248, LEVELL2, VL2);
  // Liquid 2 in the vessel where the split finds none: at an answer the
  // holdups' ties leave it no volume (ML2 = (1 - LF1) ML), so only a solve
  // that failed stops here, a feed that forms no second liquid (one that
  // mixes with water in every proportion) given a level LEVELL2 above the
  // bottom.  A millionth of the vessel stands for none.
  m.refuseAnswer(
      LF2 <= 0.0 && VL2 > 1e-6 * V,
      [&] {
        return PathName() + ": no second liquid: at T = {} C and P = {} bar the split leaves liquid 2 no share " +
               "(LF2 = {}), yet LEVELL2 = {} m holds VL2 = {} m3 of it: the feed forms one liquid here; give a " +
               "draw flow in place of LEVELL2, or a feed that parts into two liquids";
      },
      T, P, LF2, LEVELL2, VL2);
  // With no feed, a steady decanter's holdup is any mixture that parts
  // into its two liquids at the levels given.
  {
    std::vector<const ZQ_VarParam*> inflows = {&LIQIN.F};
    for (const char* s : each(FON.ConnectionNames())) inflows.push_back(&FON.CONNECTION(s).F);
    int components = 0;
    const char* first = nullptr;
    for (const char* c : each(ComponentList)) first = components++ == 0 ? c : first;
    auto fed = abs(LIQIN.F) + sum(strs(Intersect(FON.ConnectionNames(), FON.ConnectionNames())),
                                  [&](const char* s) { return abs(FON.CONNECTION(s).F); });
    if (first != nullptr) vandor::held::RefuseNothingThrough(m, fed, MC(first), inflows, components);
    // Fed water alone under free water, in a steady state.
    if (freeWater)
      vandor::column::RefuseSteadyFedWaterAlone(
          m, PLWE(1), ComponentList, sum(ComponentList, [&](const char* c) { return abs(MC(c).DERIVATIVE()); }),
          "LIQIN, FON", vandor::column::OneFeed{LIQIN.F, LIQIN.Z},
          vandor::column::EachFeed{FON.ConnectionNames(), [&](const char* s) -> auto& { return FON.CONNECTION(s).F; },
                                   [&](const char* s) -> auto& { return FON.CONNECTION(s).Z; }});
    // One component: the decanter holds it as one liquid, whose
    // temperature no steady energy balance fixes with nothing entering or
    // leaving, and which takes up no duty but 0.  Its T is no value a user
    // gives (its levels and the liquid's density at T hold the holdup),
    // so only a flow or a run fixes it.
    if (first != nullptr && components == 1) {
      vandor::held::RefuseAtRest(m, fed <= 0.0, MC(first), [&] {
        return vandor::held::AtRest{vandor::held::ZeroFlows(*this, inflows),
                                    "it holds one component as one liquid, and in a steady state nothing enters or "
                                    "leaves it and no duty but 0 balances",
                                    "temperature", "a flow into it"};
      });
      vandor::given::RefuseDutyWhereNoFlow(m, QR, fed <= 0.0 && abs(MC(first).DERIVATIVE()) <= 0.0, fed,
                                           "no flow into it ({} kmol/h) in a steady state",
                                           "give a flow into it, or run it from a state");
    }
  }
  // Feed enthalpies below any state of the feeds' compositions.
  vandor::given::RefuseEnthalpyBelowAnyState(m, ComponentList, LIQIN.F, LIQIN.H, LIQIN.Z, "the feed LIQIN");
  vandor::given::RefuseEnthalpiesBelowAnyState(m, ComponentList, FON, "FON");
  m.block(48, [&] {
    vandor::column::LimitedDuty(m, 70, 330741048, 5, *this);
  });
  m.block(49, [&] {
    vandor::given::RefuseDropPastInlet(m, P_DROPR, LIQIN.P, "the feed's LIQIN.P");
    m.template call<ZQProc_PMINRAMP>(71, 330741704, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROPR);
      p.Argument(P);
      p.Argument(*P_MIN);
      p.Argument(P_DROP);
    });
  });
}
