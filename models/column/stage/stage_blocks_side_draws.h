// The column stage's blocks 120 to 123: side draws.
// One run of kineticsDutyAndDrawBlocks (stage_blocks_kinetics_draws.h).
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/column/stage/stage_statements.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::sideDrawBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  // fMax enters the procedure call of each draw, the volume limits serve the liquid draws and the
  // pressure limits only the vapour draws. The calls that weigh one liquid against the other take
  // neither vHeel nor delVl; they are handed DEL_VL1 or DEL_VL2 instead.
  auto& fMax = *F_MAX;
  auto& vHeel = *V_HEEL;
  auto& delVl = *DEL_VL;
  auto& delVu = *DEL_VU;
  auto& pMin = *P_MIN;
  auto& pMax = *P_MAX;
  auto& delPl = *DEL_PL;
  auto& delPu = *DEL_PU;
  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);

  // A liquid's share of the draws by its volume beside the other liquid's:
  // the draw's fraction of its request `ratio` and the overflow.
  auto chairLiquid = [&](int number, int site, auto&& ratio, ZQ_VarParam& own, ZQ_VarParam& other,
                         ZQ_VarParam& lower, ZQ_VarParam& drawn, ZQ_VarParam& overflow) {
    // Arguments are bound by position, so their order must match the procedure's. The results land
    // in `drawn` and `overflow`, the last two.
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
  // The total liquid volume VL is judged between the heel and the whole stage volume V; the
  // fraction goes to the port itself and the overflow to FL_OVER(j).
  auto chairDraw = [&](int number, int site, ZQ_MATERIALPORT& draw, const char* j) {
    chair(number, site, VL, vHeel, V, delVl, delVu, 1, draw.FRAC, FL_OVER(j));
  };
  m.block(120, [&] {
    for (const char* j : each(LIQDRAWS)) {
      ZQ_MATERIALPORT& draw = LIQDRAW.CONNECTION(j);
      // An end stage's draw carries the liquid head, as LIQOUT.P does in block 64, so both liquid
      // exits see the same pressure.
      if (endStage)
        m.eq(364, draw.P == P + PHEAD);
      else
        m.eq(365, draw.P == P);
      const bool distl = KRValue::CompareCI(j, "distl") == 0;
      const bool reflux = KRValue::CompareCI(j, "reflux") == 0;
      // This test must stay ahead of the subcooling one: a decanter's distillate also comes here
      // under "Reflux-and-Distillate", and `mixed` then picks the subcooled properties. A
      // decanter's reflux falls through to the branches below.
      if (DECONE.v() == 1 && distl) {
        // The decanter's distillate: each liquid drawn by its requested
        // ratio and its own volume, the port carrying the two together.
        chairLiquid(366, 337755592, FL1DIST_DRWR, VL1, VL2, DEL_VL1, FL1DIST_DRW, FL1DIST_OVER);
        // The same call with own and other volume exchanged, so each liquid is measured against
        // its neighbour.
        chairLiquid(367, 337756728, FL2DIST_DRWR, VL2, VL1, DEL_VL2, FL2DIST_DRW, FL2DIST_OVER);
        m.eq(368, FML1DIST_DRW == FML(j) * FL1DIST_DRW * MWL1);
        m.eq(369, FML2DIST_DRW == FML(j) * FL2DIST_DRW * MWL2);
        m.eq(370, FML1DIST_DRW == FML(j) * FML1DIST_DRWR);
        m.eq(371, FML2DIST_DRW == FML(j) * FML2DIST_DRWR);
        m.eq(372, draw.F == FL1DIST_DRW + FL2DIST_DRW);
        // The residual holds the port's fraction at one, because here the procedures write to the
        // two liquid flows and not to draw.FRAC as in the other branches.
        m.eq(373, -1.0 + draw.FRAC);
        m.eq(374, FL_OVER(j) == FL1DIST_OVER + FL2DIST_OVER);
        // Balances weighted by flow, using four statement numbers from `n`. With flows 3 and 1 and
        // fractions 0.2 and 0.6, 4 * Z = 0.6 + 0.6 gives Z = 0.3.
        auto mixed = [&](int n, auto& comps, auto& x1, auto& x2, auto& h1, auto& h2, auto& t, auto& rho1,
                         auto& rho2) {
          for (const char* i : each(st::Over(draw.ComponentList, comps)))
            m.eq(n, draw.F * draw.Z(i) == FL1DIST_DRW * x1(i) + FL2DIST_DRW * x2(i));
          m.eq(n + 1, draw.F * draw.H == FL1DIST_DRW * h1 + FL2DIST_DRW * h2);
          m.eq(n + 2, draw.T == t);
          // Volumes add without a mixing term: flows 3 and 1 at densities 10 and 20 give 0.3 +
          // 0.05 = 0.35, or 0.0875 per unit of flow.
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
          // GEN_SUB counts per unit of draw leaving. With draw.F 10 and GEN_SUB summing to 0.1,
          // FIN_SUB is 9; a component with X_SUB 0.3 and GEN_SUB 0.1 then needs 9 * X = 2, so X is
          // about 0.222. The port carries X_SUB, the composition after reaction.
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
      // Pressure takes the place that volume has for the liquid draws. The overflow FV_OVER is
      // also counted in block 59 as vapour leaving the stage.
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
    // Each call owns 15 statement numbers: the procedure, two for pressure and three groups of
    // four for the phase. From 402 that ends at 416, so the second liquid starts at 417; a new
    // statement here shifts both ranges.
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
        // Subcooling takes precedence over the decanter. Each case pairs its values with its own
        // component set, and mixing them could index a composition outside its set.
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
  // Own and other volumes trade places against the call above, and every property moves to the
  // second liquid with them; the long argument list is matched by position only.
  liquidDraws(123, LIQ2DRAWS, LIQ2DRAW, 417, 337781368, VL2, VL1, DEL_VL2, FL2_OVER, X2S, HL2S, RHOL2S, X2D, HL2D,
              RHOL2D, X2, HL2, RHOL2);
}
