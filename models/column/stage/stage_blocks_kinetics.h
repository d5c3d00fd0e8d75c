// The column stage's blocks 102 to 115: hydraulic vapour, kinetics links and
// reactions.
// One run of kineticsDutyAndDrawBlocks (stage_blocks_kinetics_draws.h).
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/column/stage/stage_statements.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::kineticsBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  auto& eps = *EPS;
  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);
  const bool onsNotEmpty = FeedsOn();

  const bool hydraulicVapour = HydraulicVapourModel();
  vandor::column::VapourPropertyLinks(m, 102, 260, PVAPHYT, hydraulicVapour, vandor::column::AlsoIn(COMPKELMA), TV_HYT,
                                      PV_HYT, Y_HYT, HV_HYT, RHOVHYT, MWVHYT);
  m.block(108, [&] {
    const bool mixed = ((nhypass >= 0 && nhypass < 7) || is(EFFTYPE, "Murphree") || Flooding()) &&
                       (stageType == 0 || stageType == 1) && onsNotEmpty;
    if (!mixed) return;
    // The vapour rising through the tray: the inlet vapour, the feeds'
    // vapour and the pumparound connections, by flow, component and
    // enthalpy balances at the stage's pressure.
    m.eq(266, FV_HYT == VAPIN.F + sum(ONS, [&](const char* j) { return term(FV_ON(j)); }) +
                            sum(PUMPAB, [&](const char* j) { return term(FON.CONNECTION(j).F); }));
    // Y_HYT exists for COMPKELMA only, which is empty on a tray of no panels
    // without Murphree or flooding: those components get no balance.  A
    // pumparound connection lacking a component adds nothing to its balance.
    for (const char* i : each(st::Over(ComponentList, COMPKELMA))) {
      auto carries = [&, i](const char* j) { return valueOf(FON.CONNECTION(j).ComponentList) >= i; };
      m.eq(267, (FV_HYT + eps) * Y_HYT(i) ==
                    (VAPIN.F + eps) * VAPIN.Z(i) + sum(ONS, [&, i](const char* j) { return FV_ON(j) * Y_ON(i, j); }) +
                        sum(strs(Filter(PUMPAB, carries)), [&, i](const char* j) {
                          return FON.CONNECTION(j).F * FON.CONNECTION(j).Z(i);
                        }));
    }
    m.eq(268, (FV_HYT + eps) * HV_HYT == (VAPIN.F + eps) * VAPIN.H +
                                             sum(ONS, [&](const char* j) { return FV_ON(j) * HV_ON(j); }) +
                                             sum(PUMPAB, [&](const char* j) { return FON.CONNECTION(j).F * FON.CONNECTION(j).H; }));
    m.eq(269, PV_HYT == P);
  });
  const bool powerLaw = PowerLawKinetics();
  const bool userReaction = UserReactionKinetics();
  st::Linked(m, 109, powerLaw, [&](int n) { m.eq(270, POW(n).T == T); });
  st::Linked(m, 110, powerLaw, [&](int n) { m.eq(271, POW(n).P == P); });
  st::Linked(m, 111, powerLaw, [&](int n) {
    for (const char* i : each(st::Over(POW(n).ComponentList, ComponentList))) m.eq(272, POW(n).MWS(i) == MWS(i));
  });
  st::Linked(m, 112, userReaction, [&](int n) { m.eq(273, USR(n).T == T); });
  st::Linked(m, 113, userReaction, [&](int n) { m.eq(274, USR(n).P == P); });
  st::Linked(m, 114, userReaction, [&](int n) {
    for (const char* i : each(st::Over(USR(n).ComponentList, ComponentList))) m.eq(275, USR(n).Z(i) == Z(i));
  });
  m.block(115, [&] {
    if (NR.v() <= 0) {
      for (const char* i : each(ComponentList)) m.eq(325, single(RATE(i)));
      return;
    }
    if (is(RTYPE, "POWERLAW")) {
      auto& pow = POW(1);
      if (apparent) {
        for (const char* i : each(st::Over(pow.ComponentList, ComponentList))) m.eq(276, pow.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(st::Over(ComponentList, pow.ComponentList))) m.eq(277, RATE(i) == pow.RATE(i));
      }
      m.template call<ZQProc_PMOLWEIGHTS>(278, 337695088, 0, 0, &ComponentList, [&](ZQProc_PMOLWEIGHTS& p) {
        vandor::ComponentVector(p, ComponentList, MWS);
      });
      // Each reaction runs in one phase and sees that phase's weight,
      // density and composition; the two liquids share the whole liquid
      // reactive holdup, each by its own density.
      auto phase = [&](int first, int n, auto& mw, auto& holdup, auto& rho, auto& z) {
        m.eq(first, pow.MW(n) == mw);
        m.eq(first + 1, pow.V(n) == holdup / rho);
        m.eq(first + 2, pow.RHO(n) == rho);
        for (const char* i : each(ComponentList)) m.eq(first + 3, pow.Z(i, n) == z(i));
      };
      for (int n : each(REACTIONS)) {
        if (is(RPHASE(n), "V"))
          phase(279, n, MWV, MVR, RHOV, Y);
        else if (is(RPHASE(n), "L"))
          phase(283, n, MWL, MLR, RHOL, X);
        else if (is(RPHASE(n), "L1"))
          phase(287, n, MWL1, MLR, RHOL1, X1);
        else if (is(RPHASE(n), "L2"))
          phase(291, n, MWL2, MLR, RHOL2, X2);
      }
    } else if (is(RTYPE, "USER")) {
      // The reactive holdups on the routine's bases: a volume, a mass or
      // moles.
      auto holdup = [&](int basis, int first, auto& held, auto& moles, auto& rho, auto& mw) {
        switch (basis) {
          case 1: m.eq(first, held == moles / rho); break;
          case 2: m.eq(first + 1, held == moles * mw); break;
          case 3: m.eq(first + 2, held == moles); break;
          default: break;
        }
      };
      holdup(LHOLDBASIS.v(), 295, LIQREACHOLDUP, MLR, RHOL, MWL);
      holdup(VHOLDBASIS.v(), 298, VAPREACHOLDUP, MVR, RHOV, MWV);
      m.eq(301, F_OUT == LIQOUT.F + VAPOUT.F);
      namespace uk = vandor::user_kinetics;
      // Scalars bound by reference, one argument each, in order.
      auto scalars = [](auto& p, auto&... x) { (p.Argument(x), ...); };
      // The arguments after the phase state, alike in both routines.
      auto tail = [&](auto& p, auto& rates) {
        uk::StoichiometricMatrix(p, ComponentList, REACTIONS, COEF);
        scalars(p, LHOLDBASIS, LIQREACHOLDUP, RESTIMEL, VHOLDBASIS, VAPREACHOLDUP, RESTIMEV);
        uk::ValueVector(p, NINT, INTV);
        uk::ValueVector(p, NREAL, REALV);
        uk::ValueVector(p, NINTB, INTBV);
        uk::ValueVector(p, NREALB, REALBV);
        scalars(p, NINTW, NREALW);
        vandor::ComponentVector(p, ComponentList, rates);
      };
      auto twoPhase = [&](int number, int site, auto& rates) {
        m.template call<ZQProc_PQDKUSR>(number, site, 0, ZQProc_PQDKUSR::kMode, &ComponentList,
                                        [&](ZQProc_PQDKUSR& p) {
                                          scalars(p, RCTID, STAGENUMBER, T, P, VF, F_OUT);
                                          vandor::ComponentVector(p, ComponentList, X);
                                          vandor::ComponentVector(p, ComponentList, Y);
                                          tail(p, rates);
                                        });
      };
      if (vapourLiquid) {
        if (apparent) {
          twoPhase(302, 337708696, RATE);
        } else {
          twoPhase(303, 337710952, RATEU);
          for (const char* i : each(ComponentList)) m.eq(304, RATE(i) == RATEU(i));
        }
      } else if (vll || vlw) {
        m.template call<ZQProc_PQDKUS3>(305, 337713896, 0, ZQProc_PQDKUS3::kMode, &ComponentList,
                                        [&](ZQProc_PQDKUS3& p) {
                                          scalars(p, RCTID, STAGENUMBER, T, P, VF, LF1, LF2, F_OUT);
                                          for (auto* x : {&X1, &X2}) {
                                            p.Argument();
                                            p.SetDimensionSize(valueOf(COMP3PHASE).SetSize());
                                            for (const char* i : each(COMP3PHASE)) p.Element((*x)(i));
                                          }
                                          vandor::ComponentVector(p, ComponentList, Y);
                                          tail(p, RATE);
                                        });
      }
    } else if (is(RTYPE, "USERREACTION")) {
      auto& usr = USR(1);
      for (const char* i : each(ComponentList)) m.eq(306, MC(i) == M * Z(i));
      if (apparent) {
        for (const char* i : each(st::Over(usr.ComponentList, ComponentList))) m.eq(307, usr.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(st::Over(ComponentList, usr.ComponentList))) m.eq(308, RATE(i) == usr.RATE(i));
      }
      if (is(FLOWOPT, "Adjacent")) {
        m.eq(309, usr.F == LIQOUT.F + VAPOUT.F);
      } else if (is(FLOWOPT, "Total")) {
        // Every stream leaving the stage, its draws included.
        m.eq(310, usr.F == (LIQOUT.F + VAPOUT.F) + ((st::TotalFlow(VAPDRAW) + st::TotalFlow(LIQDRAW)) +
                                                    (st::TotalFlow(LIQ1DRAW) + st::TotalFlow(LIQ2DRAW))));
      }
      // The volumes and phase split: one liquid splits wholly into itself
      // (BETA 1), two liquids pass the stage's split.
      auto phases = [&](int first, bool oneLiquid) {
        m.eq(first, usr.V == V);
        m.eq(first + 1, usr.LF == LF);
        m.eq(first + 2, usr.VF == VF);
        if (oneLiquid)
          m.eq(first + 3, -1.0 + usr.BETA);
        else
          m.eq(first + 3, usr.BETA == BETA);
        m.eq(first + 4, usr.VV == VV);
        m.eq(first + 5, usr.VL == VL);
      };
      if (vapourLiquid)
        phases(311, true);
      else if (vlw || vll)
        phases(317, false);
    }
    if (is(RTYPE, "POWERLAW") || is(RTYPE, "USER")) {
      // The reactive holdups as shares of the phase holdups.
      m.eq(323, LHOLD_RAT * MLR == ML);
      m.eq(324, VHOLD_RAT * MVR == MV);
    }
  });
}
