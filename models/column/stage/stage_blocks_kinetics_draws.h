// The column stage's blocks 102 to 148: hydraulic vapour, kinetics links,
// reactions, duty, heat ports, environment, subcooling, side draws, relief,
// streams from above and feeds.
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/column/stage/stage_statements.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::kineticsDutyAndDrawBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  namespace heat = vandor::stage_heat;
  auto& eps = *EPS;
  auto& ucf18 = *UCF18;
  auto& ucf6 = *UCF6;
  auto& pi = *PI;
  auto& tamb = *TAMB;
  auto& fMax = *F_MAX;
  auto& vHeel = *V_HEEL;
  auto& delVl = *DEL_VL;
  auto& delVu = *DEL_VU;
  auto& pMin = *P_MIN;
  auto& pMax = *P_MAX;
  auto& delPl = *DEL_PL;
  auto& delPu = *DEL_PU;
  auto& tMin = *T_MIN;
  auto& tMax = *T_MAX;
  auto& deltaT = *DELTA_T;

  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);

  const bool onsNotEmpty = FeedsOn();
  // --- 102 to 115: hydraulic vapour, kinetics links, reactions ------------------------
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

  // --- 116 to 119: duty, heat ports, environment, subcooling ---------------------------
  m.block(116, [&] {
    if (is(HEATOPT, "Constant duty")) {
      // The duty passes the specified one inside the temperature window;
      // on the last stage it also ramps down as the liquid runs out.
      auto limited = [&](int number, int site, auto& output) {
        m.template call<ZQProc_PQSPEC>(number, site, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
          p.Argument(QR);
          p.Argument(T);
          p.Argument(tMin);
          p.Argument(tMax);
          p.Argument(deltaT);
          p.Argument(output);
        });
      };
      if (STAGENUMBER.v() == NSTAGE.v()) {
        limited(326, 337724936, QRT);
        m.template call<ZQProc_PMINRAMPA>(327, 337725696, 0, 0, nullptr, [&](ZQProc_PMINRAMPA& p) {
          p.Argument(QRT);
          p.Argument(VL);
          p.Argument(delVl);
          p.Argument(V);
          p.Argument(Q);
        });
      } else {
        limited(328, 337726632, Q);
      }
      // The heat ports pass on the specified duty, not the limited one.
      heat::HeatPort(m, 329, *this, QR);
    } else if (is(HEATOPT, "Constant temperature")) {
      heat::ConstantTemperature(m, 330, *this);
      heat::HeatPort(m, 332, *this, Q);
    } else if (is(HEATOPT, "LMTD")) {
      heat::LmtdDuty(m, 333, *this);
      heat::LogMean(m, 336, 337732064, *this, LIQOUT.T);
      heat::HeatPort(m, 337, *this, Q);
    } else if (is(HEATOPT, "Condensing")) {
      // The medium condenses: the duty is the smaller of what the area
      // passes and what the medium's flow gives up.
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(338, QR == Q);
      m.eq(339, QHT == UA * ucf6 * (TMED - T));
      m.eq(340, QL == FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(341, Q == min(QHT, QL));
      heat::HeatPort(m, 342, *this, Q);
    } else if (is(HEATOPT, "Evaporating")) {
      // The medium evaporates: QL is the negative of its latent heat flow.
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(343, QR == Q);
      m.eq(344, QHT == UA * ucf6 * (TMED - T));
      m.eq(345, QL + FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(346, Q == max(QHT, QL));
      heat::HeatPort(m, 347, *this, Q);
    } else if (is(HEATOPT, "Dynamic")) {
      // The medium's own holdup: its outlet temperature is a state.
      m.eq(348, QR == Q);
      m.eq(349, Q == UA * ucf6 * (TMED_OUT - T));
      m.eq(350, MASS_MED * HEATCP * (TMED_OUT.DERIVATIVE() * (3600 / TIMESCALER)) / ucf18 +
                    (Q - FL_MED * HEATCP * (TMED_IN - TMED_OUT) / ucf18));
      heat::HeatPort(m, 351, *this, Q);
    }
  });
  m.block(117, [&] {
    if (st::NotEmpty(IN_HS.ConnectionNames()) && !OUT_HS.LINKED.v()) m.eq(352, single(OUT_HS.Q));
  });
  m.block(118, [&] {
    if (!is(ENVHTTRANS, "Yes")) {
      m.eq(362, single(QENV));
      return;
    }
    // Two heads of the vessel's head type beside the shell (statement
    // numbers of the drum first, of the sump three higher).
    auto vesselArea = [&](int first) {
      if (is(H_TYPE, "Flat"))
        m.eq(first, AENV == pi * DIAM * HT + 0.5 * (pi * DIAM * DIAM));
      else if (is(H_TYPE, "Elliptical"))
        m.eq(first + 1, AENV == pi * DIAM * HT + 0.69008649 * (pi * DIAM * DIAM));
      else if (is(H_TYPE, "Hemispherical"))
        m.eq(first + 2, AENV == pi * DIAM * HT + pi * DIAM * DIAM);
    };
    if (STAGENUMBER.v() == 1 && stageType == 1)
      vesselArea(354);
    else if (STAGENUMBER.v() == NSTAGE.v() && stageType == 3)
      vesselArea(357);
    else
      m.eq(360, AENV * EFFO == pi * DIAM * HT);
    m.eq(361, QENV == UENV * AENV * (ucf6 * (tamb - T)));
  });
  m.block(119, [&] {
    if (subcooled) m.eq(363, TL_SUB + (DELTA_T_SUB - T));
  });

  // --- 120 to 123: side draws ----------------------------------------------------------
  // A liquid's share of the draws by its volume beside the other liquid's:
  // the draw's fraction of its request `ratio` and the overflow.
  auto chairLiquid = [&](int number, int site, auto&& ratio, ZQ_VarParam& own, ZQ_VarParam& other,
                         ZQ_VarParam& lower, ZQ_VarParam& drawn, ZQ_VarParam& overflow) {
    m.template call<ZQProc_PL12CHAIRX>(number, site, 0, 5, nullptr, [&](ZQProc_PL12CHAIRX& p) {
      p.Argument(ratio);
      p.Argument(own);
      p.Argument(other);
      p.Argument(fMax);
      p.Argument(V);
      p.Argument(lower);
      p.Argument(delVu);
      p.Argument(drawn);
      p.Argument(overflow);
    });
  };
  // A draw's fraction and overflow by the level `x` between `low` and
  // `high` (form 1 liquid volume, 0 pressure).
  auto chair = [&](int number, int site, ZQ_VarParam& x, ZQ_VarParam& low, ZQ_VarParam& high, ZQ_VarParam& below,
                   ZQ_VarParam& above, int form, ZQ_VarParam& frac, ZQ_VarParam& overflow) {
    vandor::stage_draws::Chair(m, number, site, x, fMax, low, high, below, above, form, frac, overflow);
  };
  auto chairDraw = [&](int number, int site, ZQ_MATERIALPORT& draw, const char* j) {
    chair(number, site, VL, vHeel, V, delVl, delVu, 1, draw.FRAC, FL_OVER(j));
  };
  m.block(120, [&] {
    for (const char* j : each(LIQDRAWS)) {
      ZQ_MATERIALPORT& draw = LIQDRAW.CONNECTION(j);
      if (endStage)
        m.eq(364, draw.P == P + PHEAD);
      else
        m.eq(365, draw.P == P);
      const bool distl = KRValue::CompareCI(j, "distl") == 0;
      const bool reflux = KRValue::CompareCI(j, "reflux") == 0;
      if (DECONE.v() == 1 && distl) {
        // The decanter's distillate: each liquid drawn by its requested
        // ratio and its own volume, the port carrying the two together.
        chairLiquid(366, 337755592, FL1DIST_DRWR, VL1, VL2, DEL_VL1, FL1DIST_DRW, FL1DIST_OVER);
        chairLiquid(367, 337756728, FL2DIST_DRWR, VL2, VL1, DEL_VL2, FL2DIST_DRW, FL2DIST_OVER);
        m.eq(368, FML1DIST_DRW == FML(j) * FL1DIST_DRW * MWL1);
        m.eq(369, FML2DIST_DRW == FML(j) * FL2DIST_DRW * MWL2);
        m.eq(370, FML1DIST_DRW == FML(j) * FML1DIST_DRWR);
        m.eq(371, FML2DIST_DRW == FML(j) * FML2DIST_DRWR);
        m.eq(372, draw.F == FL1DIST_DRW + FL2DIST_DRW);
        m.eq(373, -1.0 + draw.FRAC);
        m.eq(374, FL_OVER(j) == FL1DIST_OVER + FL2DIST_OVER);
        auto mixed = [&](int n, auto& comps, auto& x1, auto& x2, auto& h1, auto& h2, auto& t, auto& rho1,
                         auto& rho2) {
          for (const char* i : each(st::Over(draw.ComponentList, comps)))
            m.eq(n, draw.F * draw.Z(i) == FL1DIST_DRW * x1(i) + FL2DIST_DRW * x2(i));
          m.eq(n + 1, draw.F * draw.H == FL1DIST_DRW * h1 + FL2DIST_DRW * h2);
          m.eq(n + 2, draw.T == t);
          m.eq(n + 3, draw.V * (FL1DIST_DRW + FL2DIST_DRW) == FL1DIST_DRW / rho1 + FL2DIST_DRW / rho2);
        };
        if (is(SCOPT, "Reflux-and-Distillate"))
          mixed(375, COMPSUB, X1S, X2S, HL1S, HL2S, TL_SUB, RHOL1S, RHOL2S);
        else
          mixed(379, COMP3PHASE, X1, X2, HL1, HL2, T, RHOL1D, RHOL2D);
      } else if ((reflux && is(SCOPT, "Reflux")) || ((distl || reflux) && is(SCOPT, "Reflux-and-Distillate"))) {
        // The subcooled liquid; with true components its composition is
        // the liquid's after the subcooled liquid's own reactions.
        chairDraw(383, 337766512, draw, j);
        if (apparent) {
          for (const char* i : each(st::Over(draw.ComponentList, ComponentList))) m.eq(384, draw.Z(i) == X(i));
        } else {
          m.eq(385, FIN_SUB == draw.F * (1.0 - sum(ComponentList, [&](const char* i) { return term(GEN_SUB(i)); })));
          for (const char* i : each(ComponentList)) m.eq(386, FIN_SUB * X(i) == draw.F * (X_SUB(i) - GEN_SUB(i)));
          for (const char* i : each(st::Over(draw.ComponentList, ComponentList))) m.eq(387, draw.Z(i) == X_SUB(i));
        }
        m.eq(388, draw.H == HL_SUB);
        m.eq(389, draw.T == TL_SUB);
        m.eq(390, 1.0 == draw.V * RHOLS);
      } else {
        chairDraw(391, 337770472, draw, j);
        for (const char* i : each(st::Over(draw.ComponentList, ComponentList))) m.eq(392, draw.Z(i) == X(i));
        m.eq(393, draw.T == T);
        m.eq(394, draw.H == HL);
        m.eq(395, 1.0 == draw.V * RHOL);
      }
    }
  });
  m.block(121, [&] {
    for (const char* j : each(VAPDRAWS)) {
      ZQ_MATERIALPORT& draw = VAPDRAW.CONNECTION(j);
      chair(396, 337772744, P, pMin, pMax, delPl, delPu, 0, draw.FRAC, FV_OVER(j));
      for (const char* i : each(st::Over(draw.ComponentList, ComponentList))) m.eq(397, draw.Z(i) == Y(i));
      m.eq(398, draw.T == T);
      m.eq(399, draw.P == P);
      m.eq(400, draw.H == HV);
      m.eq(401, 1.0 == draw.V * RHOV);
    }
  });
  // The draws of one liquid: subcooled, from the decanter or the stage's
  // own, statements from `first` (the procedure) on.
  auto liquidDraws = [&](int k, ZQ_STRINGSET& names, auto& port, int first, int site, ZQ_VarParam& own,
                         ZQ_VarParam& other, ZQ_VarParam& lower, auto& overflow, auto& xs, auto& hs, auto& rhos,
                         auto& xd, auto& hd, auto& rhod, auto& x, auto& h, auto& rho) {
    m.block(k, [&] {
      for (const char* j : each(names)) {
        ZQ_MATERIALPORT& draw = port.CONNECTION(j);
        vandor::stage_draws::LiquidChair(m, first, site, own, other, fMax, V, lower, delVu, draw.FRAC, overflow(j));
        if (endStage)
          m.eq(first + 1, draw.P == P + PHEAD);
        else
          m.eq(first + 2, draw.P == P);
        auto phase = [&](int n, auto& comps, auto& xx, auto& t, auto& hh, auto& rr) {
          for (const char* i : each(st::Over(draw.ComponentList, comps))) m.eq(n, draw.Z(i) == xx(i));
          m.eq(n + 1, draw.T == t);
          m.eq(n + 2, draw.H == hh);
          m.eq(n + 3, 1.0 == draw.V * rr);
        };
        if (is(SCOPT, "Reflux-and-Distillate"))
          phase(first + 3, COMPSUB, xs, TL_SUB, hs, rhos);
        else if (DECONE.v() == 1)
          phase(first + 7, ComponentList, xd, T, hd, rhod);
        else
          phase(first + 11, COMP3PHASE, x, T, h, rho);
      }
    });
  };
  liquidDraws(122, LIQ1DRAWS, LIQ1DRAW, 402, 337775256, VL1, VL2, DEL_VL1, FL1_OVER, X1S, HL1S, RHOL1S, X1D, HL1D,
              RHOL1D, X1, HL1, RHOL1);
  liquidDraws(123, LIQ2DRAWS, LIQ2DRAW, 417, 337781368, VL2, VL1, DEL_VL2, FL2_OVER, X2S, HL2S, RHOL2S, X2D, HL2D,
              RHOL2D, X2, HL2, RHOL2);

  // --- 124 to 148: relief, feeds, vapour outlet ---------------------------------------
  // Every relief connection leaves as the stage's vapour: one loop a block.
  vandor::stage_draws::Relief(m, 124, 432, *this);

  // The split of the streams from above (FAB over ABOVES) and of the feeds
  // on the stage (FON over ONS) is one pattern; the side feeds take every
  // name of ONS where the streams from above take only connected ones.
  // With true components the port carries the apparent flow of the true
  // flow FT less what the chemistry generates.
  auto split = [&](int k, int first, ZQ_ZQ_MIMATERIALPORT& feeds, ZQ_STRINGSET& names, auto& fl, auto& fv,
                   auto& lf, auto& vf, auto& h, auto& pc, auto& prat, auto& ft, auto& zt, auto& gen,
                   bool connectedOnly) {
    const auto n = st::SplitStatements::From(first);
    m.block(k, [&] {
      auto loopSet = [&] {
        return connectedOnly ? strs(Intersect(names, feeds.ConnectionNames())) : strs(valueOf(names));
      };
      if (apparent) {
        for (const char* j : each(loopSet())) m.eq(n.liquid, fl(j) == lf(j) * feeds.CONNECTION(j).F);
        for (const char* j : each(loopSet())) m.eq(n.vapour, fv(j) == vf(j) * feeds.CONNECTION(j).F);
      } else {
        for (const char* j : each(loopSet())) {
          ZQ_MATERIALPORT& feed = feeds.CONNECTION(j);
          m.eq(n.trueFlow,
               feed.F == ft(j) * (1.0 - sum(ComponentList, [&, j](const char* i) { return term(gen(i, j)); })));
          for (const char* i : each(ComponentList))
            m.eq(n.trueComposition, feed.F * feed.Z(i) == ft(j) * (zt(i, j) - gen(i, j)));
          m.eq(n.trueLiquid, fl(j) == lf(j) * ft(j));
          m.eq(n.trueVapour, fv(j) == vf(j) * ft(j));
        }
      }
    });
    m.block(k + 1, [&] {
      for (const char* j : each(strs(Intersect(feeds.ConnectionNames(), names))))
        m.eq(n.enthalpy, feeds.CONNECTION(j).H == h(j));
    });
    m.block(k + 2, [&] {
      for (const char* j : each(names)) m.eq(n.pressure, pc(j) == prat(j) * P);
    });
  };
  // The flash of each stream from above or feed on the stage, of the kind
  // the phases ask for: statements from `first` for the two-phase flash,
  // first + 10 the electrolyte, first + 21 the three-phase, first + 32 the
  // free-water flash.  A two-liquid flash gives a liquid mixed by BETA, the
  // share of liquid 1: through the quotient procedure `divide` (the streams
  // from above; 0 for none) or the guarded share (the feeds on the stage).
  auto feedFlash = [&](int k, int first, ZQ_ZQ_MIMATERIALPORT& feeds, ZQ_STRINGSET& names, auto& flash2,
                       auto& eflash, auto& flash3, auto& flash2w, auto& tc, auto& pc, auto& hc, auto& y,
                       auto& x, auto& hl, auto& hv, auto& lf, auto& vf, auto& zt, auto& gen, auto& beta,
                       int divide3, int divide2w) {
    namespace tl = vandor::two_liquid;
    using Ties = st::FlashStatements;
    // The flash at the stream's temperature, pressure and composition.
    auto inlet = [&](auto& f, const char* j, const Ties& n) {
      m.eq(n.t, f.T == tc(j));
      m.eq(n.p, f.P == pc(j));
      for (const char* i : each(st::Over(f.ComponentList, feeds.CONNECTION(j).ComponentList)))
        m.eq(n.z, f.Z(i) == feeds.CONNECTION(j).Z(i));
    };
    auto twoLiquids = [&](auto& flashes, const Ties& n, int divide) {
      for (const char* j : each(names)) {
        auto& f = flashes(1, j);
        inlet(f, j, n);
        for (const char* i : each(ComponentList)) {
          m.eq(n.y, f.Y(i) == y(i, j));
          m.eq(n.x, tl::Mixture(beta(j), f.X1(i), f.X2(i)) == x(i, j));
        }
        m.eq(n.hl, tl::Mixture(beta(j), f.HL1, f.HL2) == hl(j));
        m.eq(n.hv, f.HV == hv(j));
        m.eq(n.h, f.H == hc(j));
        if (divide != 0) {
          // The quotient's call takes the liquid fraction's number, the
          // liquids' sum the share's.
          m.template call<ZQProc_PDIVIDE>(n.lf, divide, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
            p.Argument(f.LF1);
            p.Argument(lf(j));
            p.Argument(beta(j));
          });
          m.eq(n.beta, f.LF1 + f.LF2 == lf(j));
        } else {
          m.eq(n.lf, f.LF1 + f.LF2 == lf(j));
          tl::Share(m, n.beta, beta(j), f.LF1, f.LF2);
        }
        m.eq(n.vf, f.VF == vf(j));
      }
    };
    // A two-phase flash's enthalpies and phase fractions, from `n`.
    auto results = [&](auto& f, const char* j, const Ties& n) {
      m.eq(n.hl, f.HL == hl(j));
      m.eq(n.hv, f.HV == hv(j));
      m.eq(n.h, f.H == hc(j));
      m.eq(n.lf, f.LF == lf(j));
      m.eq(n.vf, f.VF == vf(j));
    };
    m.block(k, [&] {
      if (vapourLiquid) {
        for (const char* j : each(names)) {
          if (apparent) {
            auto& f = flash2(1, j);
            const Ties n = Ties::TwoPhase(first);
            inlet(f, j, n);
            for (const char* i : each(ComponentList)) {
              m.eq(n.y, f.Y(i) == y(i, j));
              m.eq(n.x, f.X(i) == x(i, j));
            }
            results(f, j, n);
          } else {
            // The electrolyte flash takes the true composition as its
            // mixture and gives back what the chemistry generates.
            auto& f = eflash(1, j);
            const int e = first + Ties::kElectrolyte;
            m.eq(e, f.T == tc(j));
            m.eq(e + 1, f.P == pc(j));
            for (const char* i : each(ComponentList)) {
              m.eq(e + 2, f.Z(i) == zt(i, j));
              m.eq(e + 3, f.Y(i) == y(i, j));
              m.eq(e + 4, f.X(i) == x(i, j));
              m.eq(e + 5, f.GEN(i) == gen(i, j));
            }
            // Its results one statement later than the two-phase flash's:
            // the generation's tie comes before them.
            const Ties r = Ties::TwoPhase(e + 1);
            results(f, j, r);
          }
        }
      } else if (vll) {
        twoLiquids(flash3, Ties::TwoLiquids(first + Ties::kThreePhase), divide3);
      } else if (vlw) {
        twoLiquids(flash2w, Ties::TwoLiquids(first + Ties::kFreeWater), divide2w);
      }
    });
  };
  split(131, st::kAboveSplit, FAB, ABOVES, FL_AB, FV_AB, LFAB, VFAB, H_ABC, P_ABC, P_RATAB, FT_AB, ZT_AB, GEN_AB, true);
  feedFlash(134, st::kAboveFlash, FAB, ABOVES, PFLASH2AB, PEFLASH2AB, PFLASH3AB, PFLASH2WAB, T_ABC, P_ABC, H_ABC, Y_AB, X_AB,
            HL_AB, HV_AB, LFAB, VFAB, ZT_AB, GEN_AB, BETAAB, 337809680, 337814192);
  // The vapour-outlet properties exist while streams come from above.
  const bool aboves = StreamsFromAbove();
  vandor::column::VapourPropertyLinks(m, 135, 490, PVAPOUT, aboves, vandor::column::SharedWith(VAPOUT.ComponentList),
                                      VAPOUT.T, P, VAPOUT.Z, VAPOUT.H, RHO_VAPOUT, MW_VAPOUT);
  m.block(141, [&] {
    auto vapourAbove = [&] { return sum(ABOVES, [&](const char* j) { return term(FV_AB(j)); }); };
    // Reverse flow through the outlet is written as conditional equations
    // only where the tray's own hydraulics allow it.
    auto reverseOutlet = [&] { return reverse && (nhypass == 0 || nhypass == 7); };
    if (aboves) {
      m.eq(496, VAPOUT.F == FV_OUT + vapourAbove());
      if (STAGENUMBER.v() == 1) return;
      // Reversed, the outlet brings the port's own state back; from 0 up to
      // the vapour from above it carries that vapour alone; above it the
      // mixture.  `mixed(y)` is the vapour from above's share of a quantity.
      auto outlet = [&](int first, int condition, auto& out, auto& back, auto& own, auto&& mixed,
                        auto&& weighted) {
        m.cond(condition, VAPOUT.F < 0,
               [&] { m.eq(first, out * FV_OUT + (mixed() - VAPOUT.F * back)); },
               [&] {
                 m.cond(condition + 1, VAPOUT.F >= 0 && VAPOUT.F <= vapourAbove(),
                        [&] { m.eq(first + 1, out * (vapourAbove() + eps) == weighted()); },
                        [&] { m.eq(first + 2, out * VAPOUT.F == FV_OUT * own + mixed()); });
               });
      };
      for (const char* i : each(ComponentList)) {
        auto mixed = [&] { return sum(ABOVES, [&, i](const char* j) { return FV_AB(j) * Y_AB(i, j); }); };
        if (reverseOutlet()) {
          outlet(497, 140, VAPOUT.Z(i), VAPOUT.Z_REV(i), Y(i), mixed, [&] {
            return sum(ABOVES, [&, i](const char* j) { return (FV_AB(j) + eps) * Y_AB(i, j); });
          });
        } else {
          m.eq(500, (VAPOUT.F + eps) * VAPOUT.Z(i) == (FV_OUT + eps) * Y(i) + mixed());
        }
      }
      auto mixedH = [&] { return sum(ABOVES, [&](const char* j) { return FV_AB(j) * HV_AB(j); }); };
      if (reverseOutlet()) {
        outlet(501, 143, VAPOUT.H, VAPOUT.H_REV, HV, mixedH,
               [&] { return sum(ABOVES, [&](const char* j) { return (FV_AB(j) + eps) * HV_AB(j); }); });
      } else {
        m.eq(504, (VAPOUT.F + eps) * VAPOUT.H == (FV_OUT + eps) * HV + mixedH());
      }
      m.eq(505, 1.0 == RHO_VAPOUT * VAPOUT.V);
    } else {
      m.eq(506, VAPOUT.F == FV_OUT);
      if (STAGENUMBER.v() == 1) return;
      for (const char* i : each(st::Over(VAPOUT.ComponentList, ComponentList))) m.eq(507, VAPOUT.Z(i) == Y(i));
      m.eq(508, VAPOUT.H == HV);
      m.eq(509, VAPOUT.T == T);
      m.eq(510, 1.0 == VAPOUT.V * RHOV);
      m.eq(511, MW_VAPOUT == MWV);
    }
  });
  m.block(142, [&] {
    if (STAGENUMBER.v() != 1) {
      for (const char* i : each(st::Over(VAPIN.ComponentList, VAPOUT.ComponentList)))
        m.eq(512, VAPIN.Z_REV(i) == VAPOUT.Z(i));
      m.eq(513, VAPIN.H_REV == VAPOUT.H);
    } else {
      for (const char* i : each(st::Over(VAPIN.ComponentList, ComponentList))) m.eq(514, VAPIN.Z_REV(i) == Y(i));
      m.eq(515, VAPIN.H_REV == HV);
    }
  });
  m.block(143, [&] { m.eq(516, VAPIN.T_REV == T); });
  m.block(144, [&] { m.eq(517, -1.0 + VAPIN.FRAC_REV); });
  split(145, st::kFeedSplit, FON, ONS, FL_ON, FV_ON, LFON, VFON, H_ONC, P_ONC, P_RATON, FT_ON, ZT_ON, GEN_ON, false);
  feedFlash(148, st::kFeedFlash, FON, ONS, PFLASH2ON, PEFLASH2ON, PFLASH3ON, PFLASH2WON, T_ONC, P_ONC, H_ONC, Y_ON, X_ON,
            HL_ON, HV_ON, LFON, VFON, ZT_ON, GEN_ON, BETAON, 0, 0);
}
