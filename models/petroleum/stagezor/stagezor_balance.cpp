// Blocks 27 to 59 of the petroleum-column stage: the component and energy
// balances, the bypass flows of a thermal efficiency, the outlet vapour
// (its own state beside the equilibrium one, the port with or without
// feeds from above), the inlet vapour's reverse state, the outlet liquid,
// the phase fractions, component holdups and internal energy.
#include "models/petroleum/stagezor/stagezor_family.h"
#include "models/common/free_water_feed.h"
#include "models/common/no_throughput.h"
#include "models/common/vapour_property_links.h"

template <class W>
void ZQ_STAGEZOR::balanceBlocks(W& m) {
  using namespace vandor::dsl;
  using vandor::stagezor::Present;
  auto& eps = *EPS;
  auto& ucf13 = *UCF13;
  auto& ucf18 = *UCF18;
  const bool vapourEff = is(THERMALEFFTYPE, "Vapor");
  const bool liquidEff = is(THERMALEFFTYPE, "Liquid");
  // A multiport's connections intersected with themselves, as the balances
  // walk them.
  auto own = [](auto& mp) { return strs(Intersect(mp.ConnectionNames(), mp.ConnectionNames())); };
  auto over = [](auto& a, auto& b) { return strs(Intersect(valueOf(a), valueOf(b))); };
  // The feeds of FON counted wholly as liquid: neither split nor vapour.
  auto liquidFeeds = [&] { return strs(Difference(Difference(ONS_TOT, ONS), ONSVAP)); };
  auto relief = [&](const char* c) {
    return sum(own(RELIEF), [&, c](const char* p) { return RELIEF.CONNECTION(p).F * RELIEF.CONNECTION(p).Z(c); });
  };
  auto feeds = [&](const char* c) {
    return sum(own(FON), [&, c](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).Z(c); });
  };
  auto feedsH = [&] { return sum(own(FON), [&](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).H; }); };
  auto above = [&](const char* c) { return sum(ABOVES, [&, c](const char* s) { return FL_AB(s) * X_AB(c, s); }); };
  auto aboveH = [&] { return sum(ABOVES, [&](const char* s) { return FL_AB(s) * HL_AB(s); }); };
  auto reliefFlow = [&] { return sum(RELIEF.ConnectionNames(), [&](const char* p) { return term(RELIEF.CONNECTION(p).F); }); };
  auto scaled = [&](auto& x) { return x.DERIVATIVE() * (3600 / TIMESCALER); };

  // --- 27: component and energy balances, forward or with reverse vapour ---
  m.block(27, [&] {
    if (!(*REVERSEFLOW).v()) {
      for (const char* c : each(ComponentList))
        m.eq(67, relief(c) + scaled(MC(c)) +
                     (FV_OUT * Y(c) + (FL_OUT * X(c) - (IN_LIQ.F * IN_LIQ.Z(c) + IN_VAP.F * IN_VAP.Z(c) +
                                                        (feeds(c) + above(c))))));
      m.eq(68, scaled(E) + (reliefFlow() * HV - (Q - QENV + IN_LIQ.F * IN_LIQ.H + IN_VAP.F * IN_VAP.H - FL_OUT * HL -
                                                 FV_OUT * HV + feedsH() + aboveH())));
    } else if (ABOVES.v() != ZQ_SetValue()) {
      for (const char* c : each(ComponentList))
        m.eq(69, scaled(MC(c)) +
                     (relief(c) + (FL_OUT * X(c) - (IN_LIQ.F * IN_LIQ.Z(c) + max(0, IN_VAP.F) * IN_VAP.Z(c) +
                                                    min(0, IN_VAP.F) * OUT_VAP.Z(c) - max(0, FV_OUT) * Y(c) -
                                                    min(0, FV_OUT) * OUT_VAP.Z(c) + feeds(c) + above(c)))));
      m.eq(70, scaled(E) + (reliefFlow() * HV -
                            (Q - QENV + IN_LIQ.F * IN_LIQ.H - FL_OUT * HL + max(0, IN_VAP.F) * IN_VAP.H +
                             min(0, IN_VAP.F) * OUT_VAP.H - max(0, FV_OUT) * HV - min(0, FV_OUT) * OUT_VAP.H +
                             feedsH() + aboveH())));
    } else {
      for (const char* c : each(ComponentList))
        m.eq(71, scaled(MC(c)) +
                     (relief(c) + (FL_OUT * X(c) - (IN_LIQ.F * IN_LIQ.Z(c) + max(0, IN_VAP.F) * IN_VAP.Z(c) +
                                                    min(0, IN_VAP.F) * OUT_VAP.Z(c) - max(0, FV_OUT) * Y(c) -
                                                    min(0, FV_OUT) * OUT_VAP.Z_REV(c) + feeds(c)))));
      m.eq(72, scaled(E) + (reliefFlow() * HV -
                            (Q - QENV + IN_LIQ.F * IN_LIQ.H - FL_OUT * HL + max(0, IN_VAP.F) * IN_VAP.H +
                             min(0, IN_VAP.F) * OUT_VAP.H - max(0, FV_OUT) * HV - min(0, FV_OUT) * OUT_VAP.H_REV +
                             feedsH())));
    }
  });
  // Nothing fed to a steady stage (its inlets, feeds and streams from
  // above, and with reverse flow its vapour outlet): any mixture it holds
  // balances.
  {
    std::vector<const ZQ_VarParam*> inflows = {&IN_LIQ.F, &IN_VAP.F};
    for (const char* p : each(FON.ConnectionNames())) inflows.push_back(&FON.CONNECTION(p).F);
    for (const char* s : each(ABOVES)) inflows.push_back(&FL_AB(s));
    const bool reverse = (*REVERSEFLOW).v();
    if (reverse) inflows.push_back(&FV_OUT);
    int components = 0;
    const char* first = nullptr;
    for (const char* c : each(ComponentList)) first = components++ == 0 ? c : first;
    auto fed = abs(IN_LIQ.F) + abs(IN_VAP.F) + sum(own(FON), [&](const char* p) { return abs(FON.CONNECTION(p).F); }) +
               sum(ABOVES, [&](const char* s) { return abs(FL_AB(s)); });
    if (first != nullptr && reverse)
      vandor::held::RefuseNothingThrough(m, fed + abs(FV_OUT), MC(first), inflows, components);
    else if (first != nullptr)
      vandor::held::RefuseNothingThrough(m, fed, MC(first), inflows, components);
    // Fed water alone under free water, in a steady state: IN_LIQ, the
    // steam IN_VAP (its flow one the orifice's drop may find), FON, the
    // liquid part of each stream from above (its own flash parts it, its
    // vapour passing the stage by), and where the flow may run back
    // without streams from above, the vapour above's reverse state
    // OUT_VAP.Z_REV (by a flow FV_OUT the solve finds; with streams from
    // above the vapour running back is the stage's own).
    if (FreeWater()) {
      auto rates = sum(ComponentList, [&](const char* c) { return abs(MC(c).DERIVATIVE()); });
      const vandor::column::OneFeed liquid{IN_LIQ.F, IN_LIQ.Z}, vapour{IN_VAP.F, IN_VAP.Z};
      const vandor::column::EachFeed others{FON.ConnectionNames(),
                                            [&](const char* j) -> auto& { return FON.CONNECTION(j).F; },
                                            [&](const char* j) -> auto& { return FON.CONNECTION(j).Z; }};
      const vandor::column::EachPartFeed above{ABOVES, [&](const char* s) -> auto& { return FAB.CONNECTION(s).F; },
                                               [&](const char* s) -> auto& { return FAB.CONNECTION(s).Z; }};
      const vandor::column::FoundFlowFeed back{OUT_VAP.Z_REV};
      auto refuse = [&](auto& flash) {
        if (StreamsFromAbove())
          vandor::column::RefuseSteadyFedWaterAloneBeside(m, flash, ComponentList, rates, "IN_LIQ, IN_VAP, FON, FAB",
                                                          vapour, liquid, others, above);
        else if (reverse) {
          const std::string names = "IN_LIQ, IN_VAP, FON, OUT_VAP.Z_REV entering as the vapour above runs back";
          vandor::column::RefuseSteadyFedWaterAloneBeside(m, flash, ComponentList, rates, names, vapour, liquid,
                                                          others, back);
        } else
          vandor::column::RefuseSteadyFedWaterAloneBeside(m, flash, ComponentList, rates, "IN_LIQ, IN_VAP, FON",
                                                          vapour, liquid, others);
      };
      if (vandor::SizeOfSet(ZQ_PFLASH2W_SET1.v()) > 0)
        refuse(PFLASH2W(1));
      else if (vandor::SizeOfSet(ZQ_PFLASH2WEQ_SET1.v()) > 0)
        refuse(PFLASH2WEQ(1));
    }
    // One component fed nothing stands at saturation, nothing leaving: a
    // tray's simple weir that passes nothing with no weeping, or the
    // vessel's draws at 0 with its LEVEL open, hold any level.
    using vandor::held::OpenLevel;
    const bool tray = NotLastStage() && is(TOTALLIQDRAW, "No");
    const bool levelGiven = vandor::held::LevelGiven(*this);
    if (first != nullptr && components == 1 && !reverse && tray && NHYPASS.v() == 0)
      vandor::held::RefuseOpenLevel(m, fed <= 0.0 && COF_WEEP_RATE <= 0.0, MC(first), inflows,
                                    OpenLevel::UnweepingTray);
    // A tray of panels holds no steady level: it weeps dry against its
    // downcomers' backups, or without weeping holds any.
    if (first != nullptr && components == 1 && !reverse && tray && NHYPASS.v() >= 1 && NHYPASS.v() <= 4)
      vandor::held::RefuseOpenLevel(m, fed <= 0.0, MC(first), inflows, OpenLevel::PanelTray);
    if (first != nullptr && components == 1 && !reverse && !tray && !levelGiven)
      vandor::held::RefuseOpenLevel(m, fed <= 0.0, MC(first), inflows, OpenLevel::Vessel);
  }
  // --- 28: the bypass flows ---
  m.block(28, [&] {
    auto vapourFeeds = [&] { return sum(ONSVAP, [&](const char* p) { return term(FON.CONNECTION(p).F); }); };
    if (vapourEff) {
      m.eq(73, FV_BYPASS == (1.0 - EFF_THERMAL_VAP) *
                                (IN_VAP.F + sum(ONS, [&](const char* s) { return term(FV_ON(s)); }) + vapourFeeds()));
      m.eq(74, single(FL_BYPASS));
    } else if (liquidEff) {
      m.eq(75, FL_BYPASS == (1.0 - EFF_THERMAL_LIQ) *
                                (IN_LIQ.F + sum(ONS, [&](const char* s) { return term(FL_ON(s)); }) +
                                 (sum(ABOVES, [&](const char* s) { return term(FL_AB(s)); }) +
                                  sum(liquidFeeds(), [&](const char* p) { return term(FON.CONNECTION(p).F); }))));
      m.eq(76, single(FV_BYPASS));
    } else if (is(THERMALEFFTYPE, "None")) {
      m.eq(77, single(FV_BYPASS));
      m.eq(78, single(FL_BYPASS));
    }
  });
  // --- 29 to 35: the vapour's own state under a vapour efficiency ---
  namespace column = vandor::column;
  column::VapourPropertyLinks(m, 29, 79, PVAPOUT, vapourEff, column::SharedWith(ComponentList), TV_OUT, P, Y, HV,
                              RHOV, MWV);
  m.block(35, [&] {
    if (vapourEff) {
      m.eq(85, FV_OUT == FV_OUT_EQ + FV_BYPASS);
      m.eq(86, FV_OUT * HV == FV_OUT_EQ * HV_EQ +
                                  (1 - EFF_THERMAL_VAP) *
                                      (sum(ONS, [&](const char* s) { return FV_ON(s) * HV_ON(s); }) +
                                       sum(ONSVAP, [&](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).H; }) +
                                       IN_VAP.F * IN_VAP.H));
      for (const char* c : each(ComponentList))
        m.eq(87, (FV_OUT + eps) * Y(c) ==
                     (FV_OUT_EQ + eps) * Y_EQ(c) +
                         (1 - EFF_THERMAL_VAP) *
                             (sum(ONS, [&, c](const char* s) { return FV_ON(s) * Y_ON(c, s); }) +
                              sum(ONSVAP, [&, c](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).Z(c); }) +
                              IN_VAP.F * IN_VAP.Z(c)));
    } else if (liquidEff) {
      m.eq(88, FV_OUT == FV_OUT_EQ);
      for (const char* c : each(ComponentList)) m.eq(89, Y(c) == Y_EQ(c));
      m.eq(90, HV == HV_EQ);
      m.eq(91, RHOV == RHOV_EQ);
      m.eq(92, MWV == MWV_EQ);
      m.eq(93, TV_OUT == T_EQ);
    }
  });
  // --- 36 to 42: the vapour outlet port ---
  const bool fromAbove = ABOVES.v() != ZQ_SetValue();
  column::VapourPropertyLinks(m, 36, 94, PVAPOUT2, fromAbove, column::SharedWith(OUT_VAP.ComponentList), OUT_VAP.T,
                              P, OUT_VAP.Z, OUT_VAP.H, RHO_OUT_VAP, MW_OUT_VAP);
  m.block(42, [&] {
    auto draws = [&] { return sum(VAPDRAW.ConnectionNames(), [&](const char* p) { return term(VAPDRAW.CONNECTION(p).F); }); };
    auto aboveV = [&] { return sum(ABOVES, [&](const char* s) { return term(FV_AB(s)); }); };
    auto aboveY = [&](const char* c) { return sum(ABOVES, [&, c](const char* s) { return FV_AB(s) * Y_AB(c, s); }); };
    auto aboveHV = [&] { return sum(ABOVES, [&](const char* s) { return FV_AB(s) * HV_AB(s); }); };
    if (fromAbove) {
      m.eq(100, OUT_VAP.F + (draws() - (FV_OUT + aboveV())));
      if ((*REVERSEFLOW).v() && vandor::IntegerInSet(NHYPASS.v(), ZQ_IntSetValue("0\"7\""))) {
        for (const char* c : each(ComponentList)) {
          m.cond(
              "ZQ_If24", OUT_VAP.F < 0,
              [&] { m.eq(101, OUT_VAP.Z(c) * (FV_OUT - draws()) + (aboveY(c) - OUT_VAP.F * OUT_VAP.Z_REV(c))); },
              [&] {
                m.cond(
                    "ZQ_If25", (OUT_VAP.F >= 0) && (OUT_VAP.F <= aboveV()),
                    [&] {
                      m.eq(102, OUT_VAP.Z(c) * (aboveV() + eps) ==
                                    sum(ABOVES, [&, c](const char* s) { return (FV_AB(s) + eps) * Y_AB(c, s); }));
                    },
                    [&] { m.eq(103, OUT_VAP.Z(c) * OUT_VAP.F == (FV_OUT - draws()) * Y(c) + aboveY(c)); });
              });
        }
        m.cond(
            "ZQ_If26", OUT_VAP.F < 0,
            [&] { m.eq(104, OUT_VAP.H * (FV_OUT - draws()) + (aboveHV() - OUT_VAP.F * OUT_VAP.H_REV)); },
            [&] {
              m.cond(
                  "ZQ_If27", (OUT_VAP.F >= 0) && (OUT_VAP.F <= aboveV()),
                  [&] {
                    m.eq(105, OUT_VAP.H * (aboveV() + eps) ==
                                  sum(ABOVES, [&](const char* s) { return (FV_AB(s) + eps) * HV_AB(s); }));
                  },
                  [&] { m.eq(106, OUT_VAP.H * OUT_VAP.F == (FV_OUT - draws()) * HV + aboveHV()); });
            });
      } else {
        for (const char* c : each(ComponentList))
          m.eq(107, OUT_VAP.F * OUT_VAP.Z(c) == (FV_OUT - draws()) * Y(c) + aboveY(c));
        m.eq(108, (OUT_VAP.F + eps) * OUT_VAP.H == (FV_OUT - draws()) * HV + aboveHV());
        m.eq(109, 1.0 == OUT_VAP.V * RHO_OUT_VAP);
      }
    } else {
      if (vapourEff)
        m.eq(110, OUT_VAP.T == TV_OUT);
      else if (liquidEff)
        m.eq(111, OUT_VAP.T == T_EQ);
      else
        m.eq(112, OUT_VAP.T == T);
      m.eq(113, OUT_VAP.F + (draws() - FV_OUT));
      for (const char* c : each(over(OUT_VAP.ComponentList, ComponentList))) m.eq(114, OUT_VAP.Z(c) == Y(c));
      m.eq(115, OUT_VAP.H == HV);
      m.eq(116, 1.0 == OUT_VAP.V * RHOV);
    }
  });
  // --- 43 to 46: what would leave through the vapour inlet ---
  m.block(43, [&] {
    for (const char* c : each(over(IN_VAP.ComponentList, OUT_VAP.ComponentList))) m.eq(117, IN_VAP.Z_REV(c) == OUT_VAP.Z(c));
  });
  m.block(44, [&] { m.eq(118, IN_VAP.H_REV == OUT_VAP.H); });
  m.block(45, [&] { m.eq(119, IN_VAP.T_REV == T); });
  m.block(46, [&] { m.eq(120, -1.0 + IN_VAP.FRAC_REV); });
  // --- 47 to 53: the liquid's own state under a liquid efficiency ---
  m.block(47, [&] { for (int i : each(Present(liquidEff))) m.eq(121, PLIQOUT(i).T == TL_OUT); });
  m.block(48, [&] { for (int i : each(Present(liquidEff))) m.eq(122, PLIQOUT(i).P == P); });
  m.block(49, [&] {
    for (int i : each(Present(liquidEff)))
      for (const char* c : each(over(PLIQOUT(i).ComponentList, ComponentList))) m.eq(123, PLIQOUT(i).X(c) == X(c));
  });
  m.block(50, [&] { for (int i : each(Present(liquidEff))) m.eq(124, PLIQOUT(i).HL == HL); });
  m.block(51, [&] { for (int i : each(Present(liquidEff))) m.eq(125, PLIQOUT(i).RHOL == RHOL); });
  m.block(52, [&] { for (int i : each(Present(liquidEff))) m.eq(126, PLIQOUT(i).MWL == MWL); });
  m.block(53, [&] { for (int i : each(Present(liquidEff))) m.eq(127, PLIQOUT(i).RHOML == RHOML); });
  // --- 54 to 56: the outlet liquid ---
  m.block(54, [&] {
    if (liquidEff) {
      m.eq(128, FL_OUT == FL_OUT_EQ + FL_BYPASS);
      m.eq(129, (FL_OUT + eps) * HL ==
                    (FL_OUT_EQ + eps) * HL_EQ +
                        (1 - EFF_THERMAL_LIQ) *
                            (sum(ONS, [&](const char* s) { return FL_ON(s) * HL_ON(s); }) + aboveH() +
                             (sum(liquidFeeds(), [&](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).H; }) +
                              IN_LIQ.F * IN_LIQ.H)));
      for (const char* c : each(ComponentList))
        m.eq(130, (FL_OUT + eps) * X(c) ==
                      (FL_OUT_EQ + eps) * X_EQ(c) +
                          (1 - EFF_THERMAL_LIQ) *
                              (sum(ONS, [&, c](const char* s) { return FL_ON(s) * X_ON(c, s); }) + above(c) +
                               (sum(liquidFeeds(),
                                    [&, c](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).Z(c); }) +
                                IN_LIQ.F * IN_LIQ.Z(c))));
    } else if (vapourEff) {
      for (const char* c : each(ComponentList)) m.eq(131, X(c) == X_EQ(c));
      m.eq(132, FL_OUT == FL_OUT_EQ);
      m.eq(133, TL_OUT == T_EQ);
      m.eq(134, RHOL == RHOL_EQ);
      m.eq(135, RHOML == RHOML_EQ);
      m.eq(136, HL == HL_EQ);
      m.eq(137, MWL == MWL_EQ);
    }
  });
  m.block(55, [&] {
    if (liquidEff)
      m.eq(138, OUT_LIQ.T == TL_OUT);
    else if (vapourEff)
      m.eq(139, OUT_LIQ.T == T_EQ);
    else
      m.eq(140, OUT_LIQ.T == T);
  });
  m.block(56, [&] {
    auto overflows = [&] { return sum(LIQDRAW.ConnectionNames(), [&](const char* p) { return term(FL_OVER(p)); }); };
    auto draws = [&] { return sum(LIQDRAW.ConnectionNames(), [&](const char* p) { return term(LIQDRAW.CONNECTION(p).F); }); };
    // A connected water draw takes the free water; the outlet carries liquid 1.
    if (OUT_WD.LINKED.v()) {
      m.eq(141, OUT_LIQ.H == HL1);
      for (const char* c : each(over(OUT_LIQ.ComponentList, ComponentList))) m.eq(142, OUT_LIQ.Z(c) == X1(c));
      m.eq(143, 1.0 == OUT_LIQ.V * RHOL1);
      m.eq(144, OUT_WD.F + WD_OVER + (OUT_LIQ.F + (overflows() + (draws() - FL_OUT))));
    } else {
      m.eq(145, OUT_LIQ.H == HL);
      for (const char* c : each(over(OUT_LIQ.ComponentList, ComponentList))) m.eq(146, OUT_LIQ.Z(c) == X(c));
      m.eq(147, 1.0 == OUT_LIQ.V * RHOL);
      m.eq(148, OUT_LIQ.F + (overflows() + (draws() - FL_OUT)));
    }
  });
  // --- 57 to 59: fractions, component holdups, internal energy ---
  m.block(57, [&] {
    if (is(THERMALEFFTYPE, "None")) return;
    if (VapourLiquid()) {
      if (vapourEff)
        m.eq(149, EFF_THERMAL_VAP * VF == VF_EQ * (1.0 - (1 - EFF_THERMAL_VAP) * VF));
      else
        m.eq(150, EFF_THERMAL_LIQ * LF == LF_EQ * (1.0 - (1 - EFF_THERMAL_LIQ) * LF));
      m.eq(151, LF + (-1.0 + VF));
    } else {
      if (vapourEff)
        m.eq(152, EFF_THERMAL_VAP * VF == VF_EQ * (1.0 - (1 - EFF_THERMAL_VAP) * VF));
      else
        m.eq(153, EFF_THERMAL_LIQ * (LF1 + LF2) == (LF1_EQ + LF2_EQ) * (1.0 - (1 - EFF_THERMAL_LIQ) * (LF1 + LF2)));
      m.eq(154, LF2_EQ * (1.0E-10 + (LF1 + LF2)) == LF2 * (1.0E-10 + (LF1_EQ + LF2_EQ)));
      m.eq(155, LF2 + VF + (-1.0 + LF1));
    }
  });
  m.block(58, [&] { for (const char* c : each(ComponentList)) m.eq(156, MC(c) == MV * Y(c) + ML * X(c)); });
  m.block(59, [&] {
    if (is(EQHEATCAP, "No"))
      m.eq(157, E + (ucf13 * P * V - (MV * HV + ML * HL)));
    else
      m.eq(158, E == MV * HV + ML * HL - ucf13 * P * V + EQUIPMASS * EQUIPCP * T / ucf18);
  });
}

VR_STAGEZOR_FAMILY(balanceBlocks)
