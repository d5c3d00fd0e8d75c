// The column stage's blocks 1 to 58: holdup, balances, Murphree feed, subcooled
// and decanter links, volume, properties.
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/common/no_throughput.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::balanceBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  using st::Own;
  auto& eps = *EPS;
  auto& ucf13 = *UCF13;
  auto& ucf18 = *UCF18;

  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);

  // --- 1 to 4: holdup, balances, internal energy ---------------------------------------
  m.block(1, [&] { m.eq(1, M == sum(ComponentList, [&](const char* i) { return term(MC(i)); })); });
  // The component balances' flows of component i: `in` the ports' and the
  // feeds' (which the flow direction changes), then the draws, overflows
  // and relief.
  auto flowsOut = [&](auto&& in, const char* i) {
    return in - st::FlowOf(LIQDRAW, i) - st::FlowOf(VAPDRAW, i) - st::FlowOf(LIQ1DRAW, i) - st::FlowOf(LIQ2DRAW, i) -
           st::OverflowOf(LIQDRAWS, LIQDRAW, FL_OVER, i) - st::OverflowOf(VAPDRAWS, VAPDRAW, FV_OVER, i) -
           st::OverflowOf(LIQ1DRAWS, LIQ1DRAW, FL1_OVER, i) - st::OverflowOf(LIQ2DRAWS, LIQ2DRAW, FL2_OVER, i) -
           st::FlowOf(RELIEF, i);
  };
  auto above = [&](const char* i) { return sum(ABOVES, [&, i](const char* j) { return FL_AB(j) * X_AB(i, j); }); };
  // Vapour in either direction through the inlet: entering as VAPIN's,
  // leaving as the stage's outlet vapour.
  auto vapourIn = [&](const char* i) { return max(0, VAPIN.F) * VAPIN.Z(i) + min(0, VAPIN.F) * VAPOUT.Z(i); };
  auto flows = [&](const char* i) {
    return flowsOut(LIQIN.F * LIQIN.Z(i) + VAPIN.F * VAPIN.Z(i) - LIQOUT.F * LIQOUT.Z(i) - FV_OUT * Y(i) +
                        st::FlowOf(FON, i) + above(i),
                    i);
  };
  // With streams from above the vapour leaving is FV_OUT, reversed as
  // VAPOUT's; without, the outlet port's flow, reversed as what it carries
  // back.
  auto reverseAbove = [&](const char* i) {
    return flowsOut(LIQIN.F * LIQIN.Z(i) - LIQOUT.F * LIQOUT.Z(i) + vapourIn(i) - max(0, FV_OUT) * Y(i) -
                        min(0, FV_OUT) * VAPOUT.Z(i) + st::FlowOf(FON, i) + above(i),
                    i);
  };
  auto reverseOutlet = [&](const char* i) {
    return flowsOut(LIQIN.F * LIQIN.Z(i) - LIQOUT.F * LIQOUT.Z(i) + vapourIn(i) - max(0, VAPOUT.F) * Y(i) -
                        min(0, VAPOUT.F) * VAPOUT.Z_REV(i) + st::FlowOf(FON, i),
                    i);
  };
  auto feedsH = [&] { return sum(Own(FON), [&](const char* j) { return FON.CONNECTION(j).F * FON.CONNECTION(j).H; }); };
  auto aboveH = [&] { return sum(ABOVES, [&](const char* j) { return FL_AB(j) * HL_AB(j); }); };
  auto vapourInH = [&] { return max(0, VAPIN.F) * VAPIN.H + min(0, VAPIN.F) * VAPOUT.H; };
  // The enthalpy the stage receives: duty, heat from the environment and
  // the entering streams, less what leaves through the outlets.
  auto enthalpyIn = [&] {
    return Q + QENV + (LIQIN.F * LIQIN.H + VAPIN.F * VAPIN.H) - LIQOUT.F * LIQOUT.H - FV_OUT * HV + feedsH() + aboveH();
  };
  auto enthalpyInAbove = [&] {
    return Q + QENV + LIQIN.F * LIQIN.H - LIQOUT.F * LIQOUT.H + vapourInH() - max(0, FV_OUT) * HV -
           min(0, FV_OUT) * VAPOUT.H + feedsH() + aboveH();
  };
  auto enthalpyInOutlet = [&] {
    return Q + QENV + LIQIN.F * LIQIN.H - LIQOUT.F * LIQOUT.H + vapourInH() - max(0, VAPOUT.F) * HV -
           min(0, VAPOUT.F) * VAPOUT.H_REV + feedsH() + aboveH();
  };
  // The top stage's decanter draws its distillate ("distl") as the two
  // liquids apart.
  bool decanterDistillate = false;
  if (DECONE.v() == 1)
    for (const char* j : each(LIQDRAWS))
      if (KRValue::CompareCI(j, "distl") == 0) decanterDistillate = true;
  auto& ktc = *KTC;
  auto& tolMcp = *TOL_MCP;
  // One of the three flow forms: per component the balance on MC, or with
  // true components on MCP with MC from it; then the energy balance, under
  // the decanter with the two liquids' draws leaving as the stage's liquid.
  auto balances = [&](int first, auto&& componentFlows, auto&& received) {
    for (const char* i : each(ComponentList)) {
      if (apparent) {
        m.eq(first, MC(i).DERIVATIVE() * (3600 / TIMESCALER) == componentFlows(i) + RATE(i));
      } else {
        m.eq(first + 1, MCP(i).DERIVATIVE() * (3600 / TIMESCALER) ==
                            componentFlows(i) + ktc * M * RATEELEC(i) + RATE(i));
        m.eq(first + 2, MC(i) == MCP(i) * (1.0 + RATEELEC(i)) + tolMcp * RATEELEC(i));
      }
    }
    if (DECONE.v() == 1 && is(SCOPT, "Reflux-and-Distillate")) {
      m.eq(first + 3, st::Overflow(LIQDRAWS, FL_OVER) * HL + st::Overflow(VAPDRAWS, FV_OVER) * HV +
                          ((st::TotalFlow(LIQ1DRAW) + st::TotalFlow(LIQ2DRAW)) * HL +
                           ((st::Overflow(LIQ1DRAWS, FL1_OVER) + st::Overflow(LIQ2DRAWS, FL2_OVER)) * HL +
                            (st::TotalFlow(RELIEF) * HV + E.DERIVATIVE() * (3600 / TIMESCALER) +
                             (st::TotalFlow(VAPDRAW) * HV + (st::TotalFlow(LIQDRAW) * HL - received()))))));
    } else {
      // The decanter's distillate leaves as its two liquids, each at its
      // own enthalpy (as its port carries them and the component balance
      // takes them), not as the stage's mixed liquid.
      m.eq(first + 4, st::TotalFlowAt(LIQ1DRAW, HL1) + st::TotalFlowAt(LIQ2DRAW, HL2) +
                          (st::Overflow(LIQDRAWS, FL_OVER) * HL + st::Overflow(VAPDRAWS, FV_OVER) * HV +
                           (st::OverflowAt(LIQ1DRAWS, FL1_OVER, HL1) + st::OverflowAt(LIQ2DRAWS, FL2_OVER, HL2) +
                            (st::TotalFlow(RELIEF) * HV + E.DERIVATIVE() * (3600 / TIMESCALER) +
                             (st::TotalFlow(VAPDRAW) * HV + (st::TotalFlow(LIQDRAW) * HL - received()) +
                              sum(st::Present(decanterDistillate), [&](int) {
                                return FL1DIST_DRW * (HL1 - HL) + FL2DIST_DRW * (HL2 - HL);
                              }))))));
    }
  };
  m.block(2, [&] {
    if (!reverse)
      balances(2, flows, enthalpyIn);
    else if (StreamsFromAbove())
      balances(7, reverseAbove, enthalpyInAbove);
    else
      balances(12, reverseOutlet, enthalpyInOutlet);
  });
  // Nothing fed to a steady stage (its inlets, feeds and streams from
  // above, and a vapour outlet that may run back): any mixture it holds
  // balances.  Below a packing or a sump no vapour rises (VAPIN.F is 0 by
  // an equation).  Reactions may settle it, and a true-component basis
  // holds its state on MCP: neither is weighed.
  if (apparent && NR.v() <= 0) {
    const bool rises = stageType == 0 || stageType == 1;
    std::vector<const ZQ_VarParam*> inflows = {&LIQIN.F};
    if (rises) inflows.push_back(&VAPIN.F);
    for (const char* j : each(FON.ConnectionNames())) inflows.push_back(&FON.CONNECTION(j).F);
    for (const char* j : each(ABOVES)) inflows.push_back(&FL_AB(j));
    ZQ_VarParam& back = StreamsFromAbove() ? static_cast<ZQ_VarParam&>(FV_OUT) : VAPOUT.F;
    if (reverse) inflows.push_back(&back);
    int components = 0;
    const char* first = nullptr;
    for (const char* i : each(ComponentList)) first = components++ == 0 ? i : first;
    auto fed = abs(LIQIN.F) + sum(Own(FON), [&](const char* j) { return abs(FON.CONNECTION(j).F); }) +
               sum(ABOVES, [&](const char* j) { return abs(FL_AB(j)); });
    auto refuse = [&](const auto& inflow) {
      if (first != nullptr) vandor::held::RefuseNothingThrough(m, inflow, MC(first), inflows, components);
    };
    auto withBack = [&](const auto& inflow) {
      if (!reverse)
        refuse(inflow);
      else if (StreamsFromAbove())
        refuse(inflow + abs(FV_OUT));
      else
        refuse(inflow + abs(VAPOUT.F));
    };
    if (rises)
      withBack(fed + abs(VAPIN.F));
    else
      withBack(fed);
    // One component fed nothing stands at saturation at its P, nothing
    // leaving; what it holds is then the level's.  Over a simple weir that
    // passes nothing (a flash drum's, or a tray's that weeps not) the
    // crest's flow is 0 at any level up to the weir's top, and a vessel
    // whose draws are given at 0 balances at any level: neither level is
    // the given values', and the solve stopped at once wherever the start
    // put it.  A tray that weeps weeps dry, and a packing holds nothing.
    const bool weir = (stageType == 0 || stageType == 2) && NHYPASS.v() == 0;
    const bool levelGiven = vandor::held::LevelGiven(*this);
    if (first != nullptr && components == 1 && !reverse && (weir || (stageType != 0 && stageType != 2 && !levelGiven))) {
      using vandor::held::OpenLevel;
      const OpenLevel open = !weir ? OpenLevel::Vessel : stageType == 0 ? OpenLevel::UnweepingTray : OpenLevel::Weir;
      auto atRest = [&](const auto& inflow) {
        if (open == OpenLevel::UnweepingTray)
          vandor::held::RefuseOpenLevel(m, inflow <= 0.0 && COF_WEEP_RATE <= 0.0, MC(first), inflows, open);
        else
          vandor::held::RefuseOpenLevel(m, inflow <= 0.0, MC(first), inflows, open);
      };
      if (rises)
        atRest(fed + abs(VAPIN.F));
      else
        atRest(fed);
    }
  }
  m.block(3, [&] {
    for (const char* i : each(ComponentList)) m.eq(17, MC(i) == MV * Y(i) + ML * X(i));
  });
  m.block(4, [&] {
    if (is(EQHEATCAP, "No")) {
      if (apparent)
        m.eq(18, E + (ucf13 * P * V - (MV * HV + ML * HL)));
      else
        m.eq(19, E + (ucf13 * P * V - sum(ComponentList, [&](const char* i) { return term(MCP(i)); }) * PEFLASH2(1).H));
    } else {
      if (apparent)
        m.eq(20, E == MV * HV + ML * HL - ucf13 * P * V + EQUIPMASS * EQUIPCP * T / ucf18);
      else
        m.eq(21, E == sum(ComponentList, [&](const char* i) { return term(MCP(i)); }) * PEFLASH2(1).H -
                          ucf13 * P * V + EQUIPMASS * EQUIPCP * T / ucf18);
    }
  });

  // --- 5 to 58: Murphree feed, subcooled and decanter links, volume, properties --------
  // A sub-model's or port's component list intersected with a set, in
  // the list's order.
  // The vapour entering the flash that applies the Murphree efficiency: on
  // the last stage the feeds' vapour (one feed as it is; otherwise the
  // flow-weighted mean, or the plain mean while the feeds carry no vapour),
  // elsewhere VAPIN, or the hydraulic vapour mixed with the feeds.
  // `first` is the form's equation on the last stage with one feed; the
  // two branches and the condition follow it, the other stages' forms take
  // `other` (VAPIN) and `other` + 4 (Y_HYT).
  m.block(5, [&] {
    if (!is(EFFTYPE, "Murphree")) return;
    auto entering = [&](auto& flash, int first, int weighted, int plain, int condition, int other) {
      if (STAGENUMBER.v() == NSTAGE.v()) {
        if (valueOf(ONS).SetSize() == 1) {
          for (const char* i : each(ComponentList))
            for (const char* j : each(ONS)) m.eq(first, flash.YIN(i) == Y_ON(i, j));
          return;
        }
        for (const char* i : each(ComponentList)) {
          auto fv = [&](const char* j) { return term(FV_ON(j)); };
          m.cond(condition, sum(ONS, fv) > eps,
                 [&] { m.eq(weighted, flash.YIN(i) * sum(ONS, fv) == sum(ONS, [&, i](const char* j) { return FV_ON(j) * Y_ON(i, j); })); },
                 [&] { m.eq(plain, NONS * flash.YIN(i) == sum(ONS, [&, i](const char* j) { return term(Y_ON(i, j)); })); });
        }
      } else if (!st::NotEmpty(ONS)) {
        for (const char* i : each(st::Over(flash.ComponentList, VAPIN.ComponentList))) m.eq(other, flash.YIN(i) == VAPIN.Z(i));
      } else {
        for (const char* i : each(st::Over(flash.ComponentList, COMPKELMA))) m.eq(other + 4, flash.YIN(i) == Y_HYT(i));
      }
    };
    if (vapourLiquid && apparent)
      entering(PFLASH2(1), 22, 24, 26, 24, 34);
    else if (vapourLiquid)
      entering(PEFLASH2(1), 23, 25, 27, 24, 35);
    else if (vll)
      entering(PFLASH3(1), 28, 29, 30, 29, 36);
    else if (vlw)
      entering(PFLASH2W(1), 31, 32, 33, 32, 37);
  });
  // Subcooled-liquid, decanter links: one member a block, element 1 of the
  // sub-model array while it exists.
  const bool liqSub = subcooled && vapourLiquid && apparent;
  const bool eliqSub = subcooled && vapourLiquid && TrueComponents();
  const bool lleSub = subcooled && vll;
  const bool lweSub = subcooled && vlw;
  const bool lleDec = DECONE.v() == 1 && !subcooled && vll;
  const bool lweDec = DECONE.v() == 1 && !subcooled && vlw;
  st::Linked(m, 6, liqSub, [&](int n) { m.eq(42, PLIQSUB(n).T == TL_SUB); });
  st::Linked(m, 7, liqSub, [&](int n) { m.eq(43, PLIQSUB(n).P == P); });
  st::Linked(m, 8, liqSub, [&](int n) {
    for (const char* i : each(st::Over(PLIQSUB(n).ComponentList, ComponentList))) m.eq(44, PLIQSUB(n).X(i) == X(i));
  });
  st::Linked(m, 9, liqSub, [&](int n) { m.eq(45, PLIQSUB(n).HL == HL_SUB); });
  st::Linked(m, 10, liqSub, [&](int n) { m.eq(46, PLIQSUB(n).RHOL == RHOLS); });
  st::Linked(m, 11, eliqSub, [&](int n) { m.eq(47, PELIQSUB(n).T == TL_SUB); });
  st::Linked(m, 12, eliqSub, [&](int n) { m.eq(48, PELIQSUB(n).P == P); });
  st::Linked(m, 13, eliqSub, [&](int n) {
    for (const char* i : each(st::Over(PELIQSUB(n).ComponentList, ComponentList)))
      m.eq(49, PELIQSUB(n).X(i) == X_SUB(i));
  });
  st::Linked(m, 14, eliqSub, [&](int n) { m.eq(50, PELIQSUB(n).H == HL_SUB); });
  st::Linked(m, 15, eliqSub, [&](int n) { m.eq(51, PELIQSUB(n).RHOL == RHOLS); });
  st::Linked(m, 16, eliqSub, [&](int n) {
    for (const char* i : each(st::Over(PELIQSUB(n).ComponentList, ComponentList)))
      m.eq(52, PELIQSUB(n).GEN(i) == GEN_SUB(i));
  });
  st::Linked(m, 17, lleSub, [&](int n) { m.eq(53, PLLESUB(n).T == TL_SUB); });
  st::Linked(m, 18, lleSub, [&](int n) { m.eq(54, PLLESUB(n).P == P); });
  st::Linked(m, 19, lleSub, [&](int n) {
    for (const char* i : each(st::Over(PLLESUB(n).ComponentList, COMPSUB))) m.eq(55, PLLESUB(n).X1(i) == X1S(i));
  });
  st::Linked(m, 20, lleSub, [&](int n) {
    for (const char* i : each(st::Over(PLLESUB(n).ComponentList, COMPSUB))) m.eq(56, PLLESUB(n).X2(i) == X2S(i));
  });
  st::Linked(m, 21, lleSub, [&](int n) { m.eq(57, PLLESUB(n).LF1 == LF1S); });
  st::Linked(m, 22, lleSub, [&](int n) { m.eq(58, PLLESUB(n).LF2 == LF2S); });
  // The liquid-liquid models call their overall liquid composition Z.
  st::Linked(m, 23, lleSub, [&](int n) {
    for (const char* i : each(st::Over(PLLESUB(n).ComponentList, ComponentList))) m.eq(59, PLLESUB(n).Z(i) == X(i));
  });
  st::Linked(m, 24, lleSub, [&](int n) { m.eq(60, PLLESUB(n).HL1 == HL1S); });
  st::Linked(m, 25, lleSub, [&](int n) { m.eq(61, PLLESUB(n).HL2 == HL2S); });
  st::Linked(m, 26, lleSub, [&](int n) { m.eq(62, PLLESUB(n).RHOL1 == RHOL1S); });
  st::Linked(m, 27, lleSub, [&](int n) { m.eq(63, PLLESUB(n).RHOL2 == RHOL2S); });
  st::Linked(m, 28, lweSub, [&](int n) { m.eq(64, PLWESUB(n).T == TL_SUB); });
  st::Linked(m, 29, lweSub, [&](int n) { m.eq(65, PLWESUB(n).P == P); });
  st::Linked(m, 30, lweSub, [&](int n) {
    for (const char* i : each(st::Over(PLWESUB(n).ComponentList, COMPSUB))) m.eq(66, PLWESUB(n).X1(i) == X1S(i));
  });
  st::Linked(m, 31, lweSub, [&](int n) {
    for (const char* i : each(st::Over(PLWESUB(n).ComponentList, COMPSUB))) m.eq(67, PLWESUB(n).X2(i) == X2S(i));
  });
  st::Linked(m, 32, lweSub, [&](int n) { m.eq(68, PLWESUB(n).LF1 == LF1S); });
  st::Linked(m, 33, lweSub, [&](int n) { m.eq(69, PLWESUB(n).LF2 == LF2S); });
  st::Linked(m, 34, lweSub, [&](int n) {
    for (const char* i : each(st::Over(PLWESUB(n).ComponentList, ComponentList))) m.eq(70, PLWESUB(n).Z(i) == X(i));
  });
  st::Linked(m, 35, lweSub, [&](int n) { m.eq(71, PLWESUB(n).HL1 == HL1S); });
  st::Linked(m, 36, lweSub, [&](int n) { m.eq(72, PLWESUB(n).HL2 == HL2S); });
  st::Linked(m, 37, lweSub, [&](int n) { m.eq(73, PLWESUB(n).RHOL1 == RHOL1S); });
  st::Linked(m, 38, lweSub, [&](int n) { m.eq(74, PLWESUB(n).RHOL2 == RHOL2S); });
  st::Linked(m, 39, lleDec, [&](int n) { m.eq(75, PLLEDEC(n).T == T); });
  st::Linked(m, 40, lleDec, [&](int n) { m.eq(76, PLLEDEC(n).P == P); });
  st::Linked(m, 41, lleDec, [&](int n) {
    for (const char* i : each(st::Over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(77, PLLEDEC(n).X1(i) == X1D(i));
  });
  st::Linked(m, 42, lleDec, [&](int n) {
    for (const char* i : each(st::Over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(78, PLLEDEC(n).X2(i) == X2D(i));
  });
  st::Linked(m, 43, lleDec, [&](int n) {
    for (const char* i : each(st::Over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(79, PLLEDEC(n).Z(i) == X(i));
  });
  st::Linked(m, 44, lleDec, [&](int n) { m.eq(80, PLLEDEC(n).HL1 == HL1D); });
  st::Linked(m, 45, lleDec, [&](int n) { m.eq(81, PLLEDEC(n).HL2 == HL2D); });
  st::Linked(m, 46, lleDec, [&](int n) { m.eq(82, PLLEDEC(n).RHOL1 == RHOL1D); });
  st::Linked(m, 47, lleDec, [&](int n) { m.eq(83, PLLEDEC(n).RHOL2 == RHOL2D); });
  st::Linked(m, 48, lweDec, [&](int n) { m.eq(84, PLWEDEC(n).T == T); });
  st::Linked(m, 49, lweDec, [&](int n) { m.eq(85, PLWEDEC(n).P == P); });
  st::Linked(m, 50, lweDec, [&](int n) {
    for (const char* i : each(st::Over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(86, PLWEDEC(n).X1(i) == X1D(i));
  });
  st::Linked(m, 51, lweDec, [&](int n) {
    for (const char* i : each(st::Over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(87, PLWEDEC(n).X2(i) == X2D(i));
  });
  st::Linked(m, 52, lweDec, [&](int n) {
    for (const char* i : each(st::Over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(88, PLWEDEC(n).Z(i) == X(i));
  });
  st::Linked(m, 53, lweDec, [&](int n) { m.eq(89, PLWEDEC(n).HL1 == HL1D); });
  st::Linked(m, 54, lweDec, [&](int n) { m.eq(90, PLWEDEC(n).HL2 == HL2D); });
  st::Linked(m, 55, lweDec, [&](int n) { m.eq(91, PLWEDEC(n).RHOL1 == RHOL1D); });
  st::Linked(m, 56, lweDec, [&](int n) { m.eq(92, PLWEDEC(n).RHOL2 == RHOL2D); });
  m.block(57, [&] {
    // A fixed volume leaves the geometry out of the system.
    if (V.Spec() == ZQ_Fixed) return;
    m.template call<ZQProc_PVTVOL>(93, 337586680, 0, 0, &ComponentList, [&](ZQProc_PVTVOL& p) {
      p.Argument(HT);
      p.Argument(DIAM);
      p.Argument(H_TYPE);
      p.Argument(V_);
    });
    m.eq(94, V_ == V * EFFO);
  });
  m.block(58, [&] {
    if (vapourLiquid) {
      if (apparent) {
        m.eq(95, PFLASH2(1).RHOML == RHOML);
        m.eq(96, PFLASH2(1).RHOL == RHOL);
        m.eq(97, PFLASH2(1).MWL == MWL);
      } else {
        m.eq(98, PEFLASH2(1).RHOML == RHOML);
        m.eq(99, PEFLASH2(1).RHOL == RHOL);
        m.eq(100, PEFLASH2(1).MWL == MWL);
      }
    } else if (vll) {
      m.eq(101, PFLASH3(1).RHOML1 == RHOML1);
      m.eq(102, PFLASH3(1).RHOML2 == RHOML2);
      m.eq(103, PFLASH3(1).RHOL1 == RHOL1);
      m.eq(104, PFLASH3(1).RHOL2 == RHOL2);
      m.eq(105, PFLASH3(1).MWL1 == MWL1);
      m.eq(106, PFLASH3(1).MWL2 == MWL2);
    } else if (vlw) {
      m.eq(107, PFLASH2W(1).RHOML1 == RHOML1);
      m.eq(108, PFLASH2W(1).RHOML2 == RHOML2);
      m.eq(109, PFLASH2W(1).RHOL1 == RHOL1);
      m.eq(110, PFLASH2W(1).RHOL2 == RHOL2);
      m.eq(111, PFLASH2W(1).MWL1 == MWL1);
      m.eq(112, PFLASH2W(1).MWL2 == MWL2);
    }
  });

}
