// The equations of ZQ_STAGE, in statement order: 148 blocks whose numbers
// are fixed (a block with nothing to write under the options keeps its
// number, so the groups after it do not move), equation names ZQ_Eqn1 to
// ZQ_Eqn568 (ZQ_Eqn353 is never written) and 29 procedure sites.  Included
// only by the files that instantiate the four modes.
//
// Every block carries its structural tests, loops and 1..n presence ranges.
// Where a form is not written yet, its branch stands empty behind its test
// with a note naming the equations it will hold; those configurations then
// leave the variables of that form without equations, which the host's
// square check names.
//
// Sums and minima over sets are the equation language's set operators,
// formed in the equation itself: a sum starts from 0.0 and adds in the
// set's order; a minimum starts from the largest double, keeps the first of
// a tie, and gives every element equal to the minimum the full seed.  A set
// written "A * B" is Intersect(A, B), in A's order.
#pragma once
#include "boundary/dsl.h"
#include "models/column/component_vector.h"
#include "models/column/flooding_links.h"
#include "models/column/stage/stage.h"
#include "models/column/stage_draws.h"
#include "models/column/stage_heat.h"
#include "models/column/stage_hydraulics.h"
#include "models/column/two_liquid_mixing.h"
#include "models/column/vapour_property_links.h"
#include "models/column/user_kinetics_args.h"
#include "platform/base/property_procedures.h"
#include "procedures/procedures.h"

namespace vandor::stage {

using namespace dsl;

// The range 1..1 while `exists`, else 1..0: the loop over element 1 of a
// sub-model array (or any element that exists only under a condition).
inline dsl::IntRange Present(bool exists) { return dsl::range(1, exists ? 1 : 0); }

template <class S>
bool NotEmpty(S& set) {
  return valueOf(set).SetSize() > 0;
}

// A multiport's connection names intersected with themselves, as the
// balances walk them.
template <class MP>
dsl::StrSetValue Own(MP& mp) {
  return strs(Intersect(mp.ConnectionNames(), mp.ConnectionNames()));
}

// Σ over the multiport's connections of F·Z(i).
template <class MP>
auto FlowOf(MP& mp, const char* i) {
  return dsl::sum(Own(mp), [&mp, i](const char* j) { return mp.CONNECTION(j).F * mp.CONNECTION(j).Z(i); });
}
// Σ over the multiport's connections of F.
template <class MP>
auto TotalFlow(MP& mp) {
  return dsl::sum(mp.ConnectionNames(), [&mp](const char* j) { return dsl::term(mp.CONNECTION(j).F); });
}
// Σ over the multiport's connections of F·H (H a stage quantity).
template <class MP, class H>
auto TotalFlowAt(MP& mp, H& h) {
  return dsl::sum(mp.ConnectionNames(), [&mp, &h](const char* j) { return mp.CONNECTION(j).F * h; });
}
// Σ over the draws of `names` that are connections of the multiport of
// OVER(d)·Z(i) of the draw's port.
template <class MP, class Over>
auto OverflowOf(ZQ_STRINGSET& names, MP& mp, Over& over, const char* i) {
  return dsl::sum(strs(Intersect(names, mp.ConnectionNames())),
                  [&mp, &over, i](const char* d) { return over(d) * mp.CONNECTION(d).Z(i); });
}
// Σ over `names` of OVER(d).
template <class Over>
auto Overflow(ZQ_STRINGSET& names, Over& over) {
  return dsl::sum(names, [&over](const char* d) { return dsl::term(over(d)); });
}
template <class Over, class H>
auto OverflowAt(ZQ_STRINGSET& names, Over& over, H& h) {
  return dsl::sum(names, [&over, &h](const char* d) { return over(d) * h; });
}

}  // namespace vandor::stage

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::equationsBody(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  namespace hyd = vandor::stage_hydraulics;
  namespace heat = vandor::stage_heat;
  using st::Own;
  using st::Present;
  auto& eps = *EPS;
  auto& ucf13 = *UCF13;
  auto& ucf18 = *UCF18;
  auto& uec1 = *UEC1;
  auto& uec6 = *UEC6;
  auto& uec7 = *UEC7;
  auto& ucf2 = *UCF2;
  auto& ucf6 = *UCF6;
  auto& ucf8 = *UCF8;
  auto& zero = *ZERO;
  auto& one = *ONE;
  auto& large = *LARGE;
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

  const bool reverse = (*REVERSEFLOW).v();
  const bool apparent = ApparentComponents();  // balances on MC, the flash on apparent components
  const bool vapourLiquid = VapourLiquid();
  const bool vll = TwoLiquids();
  const bool vlw = FreeWater();
  const bool subcooled = Subcooling();
  const bool endStage = STAGENUMBER.v() == 1 || STAGENUMBER.v() == NSTAGE.v();
  const bool traySingle = NHYPASS.v() == 0 || NHYPASS.v() == 7;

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
      m.eq(first + 4, st::TotalFlowAt(LIQ1DRAW, HL1) + st::TotalFlowAt(LIQ2DRAW, HL2) +
                          (st::Overflow(LIQDRAWS, FL_OVER) * HL + st::Overflow(VAPDRAWS, FV_OVER) * HV +
                           (st::OverflowAt(LIQ1DRAWS, FL1_OVER, HL1) + st::OverflowAt(LIQ2DRAWS, FL2_OVER, HL2) +
                            (st::TotalFlow(RELIEF) * HV + E.DERIVATIVE() * (3600 / TIMESCALER) +
                             (st::TotalFlow(VAPDRAW) * HV + (st::TotalFlow(LIQDRAW) * HL - received()))))));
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
  auto over = [&](ZQ_COMPONENTLISTNAME& list, auto& set) { return strs(Intersect(valueOf(list), valueOf(set))); };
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
        for (const char* i : each(over(flash.ComponentList, VAPIN.ComponentList))) m.eq(other, flash.YIN(i) == VAPIN.Z(i));
      } else {
        for (const char* i : each(over(flash.ComponentList, COMPKELMA))) m.eq(other + 4, flash.YIN(i) == Y_HYT(i));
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
  auto link = [&](int k, bool exists, auto&& body) {
    m.block(k, [&] {
      for (int n : each(Present(exists))) body(n);
    });
  };
  link(6, liqSub, [&](int n) { m.eq(42, PLIQSUB(n).T == TL_SUB); });
  link(7, liqSub, [&](int n) { m.eq(43, PLIQSUB(n).P == P); });
  link(8, liqSub, [&](int n) {
    for (const char* i : each(over(PLIQSUB(n).ComponentList, ComponentList))) m.eq(44, PLIQSUB(n).X(i) == X(i));
  });
  link(9, liqSub, [&](int n) { m.eq(45, PLIQSUB(n).HL == HL_SUB); });
  link(10, liqSub, [&](int n) { m.eq(46, PLIQSUB(n).RHOL == RHOLS); });
  link(11, eliqSub, [&](int n) { m.eq(47, PELIQSUB(n).T == TL_SUB); });
  link(12, eliqSub, [&](int n) { m.eq(48, PELIQSUB(n).P == P); });
  link(13, eliqSub, [&](int n) {
    for (const char* i : each(over(PELIQSUB(n).ComponentList, ComponentList)))
      m.eq(49, PELIQSUB(n).X(i) == X_SUB(i));
  });
  link(14, eliqSub, [&](int n) { m.eq(50, PELIQSUB(n).H == HL_SUB); });
  link(15, eliqSub, [&](int n) { m.eq(51, PELIQSUB(n).RHOL == RHOLS); });
  link(16, eliqSub, [&](int n) {
    for (const char* i : each(over(PELIQSUB(n).ComponentList, ComponentList)))
      m.eq(52, PELIQSUB(n).GEN(i) == GEN_SUB(i));
  });
  link(17, lleSub, [&](int n) { m.eq(53, PLLESUB(n).T == TL_SUB); });
  link(18, lleSub, [&](int n) { m.eq(54, PLLESUB(n).P == P); });
  link(19, lleSub, [&](int n) {
    for (const char* i : each(over(PLLESUB(n).ComponentList, COMPSUB))) m.eq(55, PLLESUB(n).X1(i) == X1S(i));
  });
  link(20, lleSub, [&](int n) {
    for (const char* i : each(over(PLLESUB(n).ComponentList, COMPSUB))) m.eq(56, PLLESUB(n).X2(i) == X2S(i));
  });
  link(21, lleSub, [&](int n) { m.eq(57, PLLESUB(n).LF1 == LF1S); });
  link(22, lleSub, [&](int n) { m.eq(58, PLLESUB(n).LF2 == LF2S); });
  // The liquid-liquid models call their overall liquid composition Z.
  link(23, lleSub, [&](int n) {
    for (const char* i : each(over(PLLESUB(n).ComponentList, ComponentList))) m.eq(59, PLLESUB(n).Z(i) == X(i));
  });
  link(24, lleSub, [&](int n) { m.eq(60, PLLESUB(n).HL1 == HL1S); });
  link(25, lleSub, [&](int n) { m.eq(61, PLLESUB(n).HL2 == HL2S); });
  link(26, lleSub, [&](int n) { m.eq(62, PLLESUB(n).RHOL1 == RHOL1S); });
  link(27, lleSub, [&](int n) { m.eq(63, PLLESUB(n).RHOL2 == RHOL2S); });
  link(28, lweSub, [&](int n) { m.eq(64, PLWESUB(n).T == TL_SUB); });
  link(29, lweSub, [&](int n) { m.eq(65, PLWESUB(n).P == P); });
  link(30, lweSub, [&](int n) {
    for (const char* i : each(over(PLWESUB(n).ComponentList, COMPSUB))) m.eq(66, PLWESUB(n).X1(i) == X1S(i));
  });
  link(31, lweSub, [&](int n) {
    for (const char* i : each(over(PLWESUB(n).ComponentList, COMPSUB))) m.eq(67, PLWESUB(n).X2(i) == X2S(i));
  });
  link(32, lweSub, [&](int n) { m.eq(68, PLWESUB(n).LF1 == LF1S); });
  link(33, lweSub, [&](int n) { m.eq(69, PLWESUB(n).LF2 == LF2S); });
  link(34, lweSub, [&](int n) {
    for (const char* i : each(over(PLWESUB(n).ComponentList, ComponentList))) m.eq(70, PLWESUB(n).Z(i) == X(i));
  });
  link(35, lweSub, [&](int n) { m.eq(71, PLWESUB(n).HL1 == HL1S); });
  link(36, lweSub, [&](int n) { m.eq(72, PLWESUB(n).HL2 == HL2S); });
  link(37, lweSub, [&](int n) { m.eq(73, PLWESUB(n).RHOL1 == RHOL1S); });
  link(38, lweSub, [&](int n) { m.eq(74, PLWESUB(n).RHOL2 == RHOL2S); });
  link(39, lleDec, [&](int n) { m.eq(75, PLLEDEC(n).T == T); });
  link(40, lleDec, [&](int n) { m.eq(76, PLLEDEC(n).P == P); });
  link(41, lleDec, [&](int n) {
    for (const char* i : each(over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(77, PLLEDEC(n).X1(i) == X1D(i));
  });
  link(42, lleDec, [&](int n) {
    for (const char* i : each(over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(78, PLLEDEC(n).X2(i) == X2D(i));
  });
  link(43, lleDec, [&](int n) {
    for (const char* i : each(over(PLLEDEC(n).ComponentList, ComponentList))) m.eq(79, PLLEDEC(n).Z(i) == X(i));
  });
  link(44, lleDec, [&](int n) { m.eq(80, PLLEDEC(n).HL1 == HL1D); });
  link(45, lleDec, [&](int n) { m.eq(81, PLLEDEC(n).HL2 == HL2D); });
  link(46, lleDec, [&](int n) { m.eq(82, PLLEDEC(n).RHOL1 == RHOL1D); });
  link(47, lleDec, [&](int n) { m.eq(83, PLLEDEC(n).RHOL2 == RHOL2D); });
  link(48, lweDec, [&](int n) { m.eq(84, PLWEDEC(n).T == T); });
  link(49, lweDec, [&](int n) { m.eq(85, PLWEDEC(n).P == P); });
  link(50, lweDec, [&](int n) {
    for (const char* i : each(over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(86, PLWEDEC(n).X1(i) == X1D(i));
  });
  link(51, lweDec, [&](int n) {
    for (const char* i : each(over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(87, PLWEDEC(n).X2(i) == X2D(i));
  });
  link(52, lweDec, [&](int n) {
    for (const char* i : each(over(PLWEDEC(n).ComponentList, ComponentList))) m.eq(88, PLWEDEC(n).Z(i) == X(i));
  });
  link(53, lweDec, [&](int n) { m.eq(89, PLWEDEC(n).HL1 == HL1D); });
  link(54, lweDec, [&](int n) { m.eq(90, PLWEDEC(n).HL2 == HL2D); });
  link(55, lweDec, [&](int n) { m.eq(91, PLWEDEC(n).RHOL1 == RHOL1D); });
  link(56, lweDec, [&](int n) { m.eq(92, PLWEDEC(n).RHOL2 == RHOL2D); });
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

  // --- 59 to 98: phase split, outlets, flooding links ----------------------------------
  m.block(59, [&] {
    if (vapourLiquid) {
      for (const char* i : each(over(LIQOUT.ComponentList, ComponentList))) m.eq(113, LIQOUT.Z(i) == X(i));
      m.eq(114, LIQOUT.H == HL);
      m.eq(115, M == ML + MV);
      m.eq(116, ML == LF * M);
      m.eq(117, ML == VL * RHOL);
      m.eq(118, MV == VV * RHOV);
      m.eq(119, V == VL + VV);
    } else if (vll || vlw) {
      // Two liquids: the combined liquid is BETA-weighted; the holdup splits
      // by the phase fractions, the volume by the phases' molar densities.
      namespace tl = vandor::two_liquid;
      tl::Share(m, 120, BETA, LF1, LF2);
      tl::Composition(m, 121, over(ComponentList, COMP3PHASE), X, X1, X2, BETA);
      tl::Value(m, 122, HL, HL1, HL2, BETA);
      for (const char* i : each(over(LIQOUT.ComponentList, ComponentList))) m.eq(123, LIQOUT.Z(i) == X(i));
      m.eq(124, LIQOUT.H == HL);
      if (subcooled) {
        tl::Value(m, 125, HL_SUB, HL1S, HL2S, BETA);
        m.eq(126, 1.0 == RHOLS * (LF1S / RHOL1S + LF2S / RHOL2S));
      }
      m.eq(127, M == ML1 + ML2 + MV);
      m.eq(128, ML == ML1 + ML2);
      m.eq(129, ML == LF * M);
      m.eq(130, ML1 == LF1 * M);
      m.eq(131, ML2 == LF2 * M);
      tl::Value(m, 132, MWL, MWL1, MWL2, BETA);
      m.eq(133, ML1 == VL1 * RHOL1);
      m.eq(134, ML2 == VL2 * RHOL2);
      tl::Density(m, 135, RHOL, RHOL1, RHOL2, BETA);
      m.eq(136, RHOML == RHOL * MWL);
      m.eq(137, MV == VV * RHOV);
      m.eq(138, VL == VL1 + VL2);
      m.eq(139, V == M * (LF1 / RHOL1 + LF2 / RHOL2 + VF / RHOV));
    }
  });
  m.block(60, [&] { m.eq(140, FML_OUT == LIQOUT.F * MWL); });
  m.block(61, [&] { m.eq(141, FMV_OUT == VAPOUT.F * MWV); });
  m.block(62, [&] {
    if (endStage && is(LIQUIDHEAD, "Yes"))
      m.eq(142, PHEAD == RHOML * uec1 * ((VESHEAD + LEVEL) * ucf8));
    else
      m.eq(143, single(PHEAD));
  });
  m.block(63, [&] {
    if (traySingle) {
      m.eq(144, VAPIN.P - P == P_DIFF);
    } else {
      // Panels or the rating procedure: the drop carries the phase factor,
      // which the procedure ties to the inlet vapour.
      m.eq(145, VAPIN.P - P + (F_FAC - P_DIFF));
      m.template call<ZQProc_PPHASEFAC>(146, 337612448, 0, 20, nullptr, [&](ZQProc_PPHASEFAC& p) {
        p.Argument(VAPIN.F);
        p.Argument(F_FAC);
        p.Argument(ZFACTOR);
      });
      m.eq(147, -1.0 + ZFACTOR);
    }
  });
  m.block(64, [&] {
    if (endStage)
      m.eq(148, LIQOUT.P == P + PHEAD);
    else
      m.eq(149, LIQOUT.P == P);
  });
  m.block(65, [&] { m.eq(150, VAPOUT.P == P); });
  m.block(66, [&] { m.eq(151, LIQOUT.T == T); });
  m.block(67, [&] { m.eq(152, 1.0 == LIQOUT.V * RHOL); });
  m.block(68, [&] { m.eq(153, -1.0 + LIQOUT.FRAC); });
  m.block(69, [&] { m.eq(154, -1.0 + VAPOUT.FRAC); });
  const bool trayFlood = FloodingTrays();
  const bool packFlood = FloodingPacking();
  using vandor::column::Link;
  vandor::column::FloodingLinks(m, 70, 155, trayFlood, TRAY_FLOOD,
                                Link(&ZQ_TRAY_FLOOD::HT, HT),
                                Link(&ZQ_TRAY_FLOOD::FL, FL_HYT),
                                Link(&ZQ_TRAY_FLOOD::FV_IN, FV_HYT),
                                Link(&ZQ_TRAY_FLOOD::RHOL, RHOL),
                                Link(&ZQ_TRAY_FLOOD::RHOV_IN, RHOVHYT),
                                Link(&ZQ_TRAY_FLOOD::MWL, MWL),
                                Link(&ZQ_TRAY_FLOOD::MWV_IN, MWVHYT),
                                Link(&ZQ_TRAY_FLOOD::SURFL, SURFL),
                                Link(&ZQ_TRAY_FLOOD::HOLE_AREA, HOLE_AREA),
                                Link(&ZQ_TRAY_FLOOD::HOLE_DIA, HOLE_DIA),
                                Link(&ZQ_TRAY_FLOOD::ACTIVE_AREA, STAGEAREA),
                                Link(&ZQ_TRAY_FLOOD::FLOOD_FAC, FLOOD_FAC),
                                Link(&ZQ_TRAY_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC),
                                Link(&ZQ_TRAY_FLOOD::L_WEIR, L_WEIR));
  vandor::column::FloodingLinks(m, 84, 169, packFlood, PACK_FLOOD,
                                Link(&ZQ_PACK_FLOOD::T, T),
                                Link(&ZQ_PACK_FLOOD::P, P),
                                Link(&ZQ_PACK_FLOOD::FL, FL_HYT),
                                Link(&ZQ_PACK_FLOOD::FV_IN, FV_HYT),
                                Link(&ZQ_PACK_FLOOD::RHOL, RHOL),
                                Link(&ZQ_PACK_FLOOD::RHOV_IN, RHOVHYT),
                                Link(&ZQ_PACK_FLOOD::MWL, MWL),
                                Link(&ZQ_PACK_FLOOD::MWV_IN, MWVHYT),
                                Link(&ZQ_PACK_FLOOD::VISCL, VISCL),
                                Link(&ZQ_PACK_FLOOD::PACK_FAC, PACK_FAC),
                                Link(&ZQ_PACK_FLOOD::ACTIVE_AREA, STAGEAREA),
                                Link(&ZQ_PACK_FLOOD::HT, HT),
                                Link(&ZQ_PACK_FLOOD::C0, C0),
                                Link(&ZQ_PACK_FLOOD::FLOOD_FAC, FLOOD_FAC),
                                Link(&ZQ_PACK_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC));

  // --- 99 to 101: liquid inventory and outflow, weeping, vapour flow -------------------
  const int stageType = STAGETYPE.v();
  const int nhypass = NHYPASS.v();
  // A tray of panels (NHYPASS 1 to 4): each panel's volume, crest and
  // downcomer, the panels' levels in proportion, and the panel values of
  // the rating procedure.  Every panel's backup fraction is the smallest
  // panel's (MIN over HYPASS, in the set's order).
  auto panels = [&] {
    hyd::PanelVolumes(m, 194, *this);
    hyd::PanelTotal(m, 195, *this, VL, VLP);
    hyd::PanelWeirs(m, 196, *this, uec7, ucf2);
    hyd::PanelTotal(m, 197, *this, QL_OUT, QL_OUTM);
    hyd::PanelLevels(m, 198, *this);
    hyd::PanelDowncomers(m, 199, *this, uec6);
    if (nhypass < 1 || nhypass > 4) return;
    // Statement numbers: 1 to 3 panels from 200, 205, 212 (backups,
    // flooding factors, FLOOD_FAC, fractions, HT_BACKUP_FRAC); 4 panels from
    // 221 with the fractions right after the backups.
    int number = hyd::PanelBackups(m, nhypass == 1 ? 200 : nhypass == 2 ? 205 : nhypass == 3 ? 212 : 221, *this, nhypass);
    if (nhypass == 4) hyd::PanelBackupFractions(m, number++, *this);
    number = hyd::PanelFloodFactors(m, number, *this, nhypass);
    hyd::LargestOverPanels(m, number++, nhypass, FLOOD_FAC, FLOOD_FACM);
    if (nhypass != 4) hyd::PanelBackupFractions(m, number++, *this);
    hyd::LargestOverPanels(m, number, nhypass, HT_BACKUP_FRAC, HT_BACKUP_FRACM);
  };
  m.block(99, [&] {
    if (stageType == 0 || stageType == 2) {
      m.eq(184, VL == LEVEL * STAGEAREA);
      if (vll || vlw) m.eq(185, VL2 == LEVELL2 * STAGEAREA);
      if (stageType == 0 && nhypass < 5)
        m.eq(186, LIQOUT.F == QL_OUT * RHOL + FL_WEEP);
      else
        m.eq(187, LIQOUT.F == QL_OUT * RHOL);
      if (nhypass == 0) {
        // The crest over the weir; the level below the weir gives no flow.
        hyd::WeirFlow(m, 188, QL_OUT, uec7, L_WEIR, LEVEL_TRAY, HT_WEIR, ucf2);
        m.eq(189, VL * EFFO == STAGEAREA * LEVEL_TRAY);
        if (is(FLOOD_CALC, "Yes")) {
          // The downcomer: head loss, backup above the tray (a negative
          // drop adds none), its share of the tray spacing.
          m.eq(190, HT_DOWNCOMER == uec6 * sqr(QL_OUT / DCE_AREA));
          m.eq(191, HT_BACKUP == max(0.0, P_DIFF) / (RHOML * uec1 * ucf8) + LEVEL_TRAY + HT_DOWNCOMER);
          m.eq(192, HT_BACKUP_FRAC == min(1.0, HT_BACKUP / HT));
        }
      } else if (nhypass == 7) {
        m.eq(193, RHOL * VL * STAGEAREA == K_PACK * LIQOUT.F * V);
      } else if (nhypass < 5) {
        panels();
      } else {
        // The rating procedure gives the volume and the flooding factor.
        m.eq(232, VL == VL_HYD);
        m.eq(233, FLOOD_FAC == FLOOD_FACA);
      }
    } else {
      // A vessel: no liquid leaves through the liquid outlet; the level
      // gives the liquid volume.
      m.eq(234, single(LIQOUT.F));
      m.template call<ZQProc_PLEVVES>(235, 337656072, 0, 0, nullptr, [&](ZQProc_PLEVVES& p) {
        p.Argument(LEVEL);
        p.Argument(HT);
        p.Argument(DIAM);
        p.Argument(ORIENTATION);
        p.Argument(H_TYPE);
        p.Argument(VL);
      });
      // The second liquid's own level in the same vessel.
      if (vll || vlw) {
        m.template call<ZQProc_PLEVVES>(236, 337657056, 0, 0, nullptr, [&](ZQProc_PLEVVES& p) {
          p.Argument(LEVELL2);
          p.Argument(HT);
          p.Argument(DIAM);
          p.Argument(ORIENTATION);
          p.Argument(H_TYPE);
          p.Argument(VL2);
        });
      }
    }
  });
  m.block(100, [&] {
    if (stageType != 0 || nhypass >= 5) return;
    hyd::WeepingOnset(m, 237, RATIO_FV_INX, FV_IN_NORM, eps, COF_WEEP_PT, VAPIN.F);
    m.eq(238, FL_WEEP == COF_WEEP_RATE * RHOML * (LEVEL * EFFO * (1.0 - RATIO_FV_IN)));
    hyd::WeepingLimit(m, 239, 337659440, RATIO_FV_INX, zero, one, RATIO_FV_IN);
  });
  // A composition argument: one dimension over `set`, its elements in order.
  auto composition = [&](auto& p, auto&& set, auto& x) {
    p.Argument();
    p.SetDimensionSize(valueOf(set).SetSize());
    for (const char* i : each(set)) p.Element(x(i));
  };
  auto liquidViscosity = [&](int number, int id) {
    m.template call<ZQProc_PVISC_LIQ>(number, id, 1, 0, &ComponentList, [&](ZQProc_PVISC_LIQ& p) {
      p.Argument(T);
      p.Argument(P);
      composition(p, ComponentList, X);
      p.Argument(VISCL);
    });
  };
  auto vapourViscosity = [&](int number, int id, auto& t, auto& p0, auto& set, auto& y) {
    m.template call<ZQProc_PVISC_VAP>(number, id, 1, 0, &ComponentList, [&](ZQProc_PVISC_VAP& p) {
      p.Argument(t);
      p.Argument(p0);
      composition(p, set, y);
      p.Argument(VISCVHYT);
    });
  };
  const bool onsNotEmpty = FeedsOn();
  m.block(101, [&] {
    if (stageType != 0 && stageType != 1) {
      m.eq(259, single(VAPIN.F));
      return;
    }
    if (traySingle) {
      hyd::VapourDrop(m, 240, P_DIFFV, C1, RHOML, uec1, LEVEL, ucf8, P_DIFF);
      hyd::DropLimit(m, 241, 337661344, P_DIFFV, zero, large, P_DIFFVP);
      if (LATESTVERSION.v() <= 11.0) {
        hyd::ForwardOrifice(m, 242, P_DIFFVP, RHOVIN, FV_INP, eps, C0);
      } else if (vandor::NameInSet("Backflow", VAPDRAWS.v()) || !reverse) {
        hyd::ForwardOrifice(m, 243, P_DIFFVP, RHOVIN, VAPIN.F, eps, C0);
      } else {
        // Reverse flow: the forward drop through the inlet vapour's density,
        // a backward drop (the liquid head overcome) through the stage's
        // vapour with its own coefficient; the signed square-law flow.
        hyd::ReverseOrifice(m, 244, 245, *this, uec1, ucf8, eps, VAPIN.F);
      }
      if (nhypass == 7 && is(FLOOD_CALC, "Yes")) liquidViscosity(246, 337666568);
    } else {
      // The tray-rating procedure gives the drop, the volume and the
      // flooding factors and backups of up to four panels.
      m.template call<ZQProc_PHYDRA>(247, 337669200, 0, 10, nullptr, [&](ZQProc_PHYDRA& p) {
        for (ZQ_VarParam* x : std::initializer_list<ZQ_VarParam*>{
                 &BLOCKID, &STAGENUMBER, &SECT, &TPTYPE, &DIAM, &P, &FL_HYT, &FV_HYT, &RHOL, &RHOVHYT, &MWL,
                 &MWVHYT, &VISCL, &VISCVHYT, &SURFL, &P_DIFF, &VL_HYD, &FLOOD_FACA, &FLOOD_FACB, &FLOOD_FACC,
                 &FLOOD_FACD, &HT_BACKUPA, &HT_BACKUPB, &HT_BACKUPC, &HT_BACKUPD})
          p.Argument(*x);
      });
      liquidViscosity(248, 337669856);
      if (!onsNotEmpty)
        vapourViscosity(249, 337670712, VAPIN.T, VAPIN.P, VAPIN.ComponentList, VAPIN.Z);
      else
        vapourViscosity(250, 337671496, TV_HYT, PV_HYT, COMPKELMA, Y_HYT);
    }
    if ((nhypass > 0 && nhypass < 7) || Flooding()) {
      m.template call<ZQProc_PSURF_TENSY>(251, 337672432, 1, 0, &ComponentList, [&](ZQProc_PSURF_TENSY& p) {
        p.Argument(T);
        p.Argument(P);
        composition(p, ComponentList, X);
        composition(p, ComponentList, Y);
        p.Argument(SURFL);
      });
      // The liquid handed to the rating: a drum's draws; an end stage's
      // outflow; a tray's outflow and draws less the drain, kept positive.
      auto draws = [&] {
        return sum(LIQDRAW.ConnectionNames(), [&](const char* j) { return term(LIQDRAW.CONNECTION(j).F); });
      };
      if (stageType == 1)
        m.eq(252, FL_HYT == draws());
      else if (endStage)
        m.eq(253, FL_HYT == LIQOUT.F);
      else if (nhypass < 5)
        m.eq(254, FL_HYT == max(LIQOUT.F + draws() - FL_WEEP, 1e-07));
      else
        m.eq(255, FL_HYT == LIQOUT.F + draws());
      if (!onsNotEmpty) {
        m.eq(256, RHOVHYT == RHOVIN);
        m.eq(257, MWVHYT == MWVIN);
        m.eq(258, FV_HYT == VAPIN.F);
      }
    }
  });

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
    for (const char* i : each(over(ComponentList, COMPKELMA))) {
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
  link(109, powerLaw, [&](int n) { m.eq(270, POW(n).T == T); });
  link(110, powerLaw, [&](int n) { m.eq(271, POW(n).P == P); });
  link(111, powerLaw, [&](int n) {
    for (const char* i : each(over(POW(n).ComponentList, ComponentList))) m.eq(272, POW(n).MWS(i) == MWS(i));
  });
  link(112, userReaction, [&](int n) { m.eq(273, USR(n).T == T); });
  link(113, userReaction, [&](int n) { m.eq(274, USR(n).P == P); });
  link(114, userReaction, [&](int n) {
    for (const char* i : each(over(USR(n).ComponentList, ComponentList))) m.eq(275, USR(n).Z(i) == Z(i));
  });
  m.block(115, [&] {
    if (NR.v() <= 0) {
      for (const char* i : each(ComponentList)) m.eq(325, single(RATE(i)));
      return;
    }
    if (is(RTYPE, "POWERLAW")) {
      auto& pow = POW(1);
      if (apparent) {
        for (const char* i : each(over(pow.ComponentList, ComponentList))) m.eq(276, pow.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(over(ComponentList, pow.ComponentList))) m.eq(277, RATE(i) == pow.RATE(i));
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
        for (const char* i : each(over(usr.ComponentList, ComponentList))) m.eq(307, usr.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(over(ComponentList, usr.ComponentList))) m.eq(308, RATE(i) == usr.RATE(i));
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
      m.eq(338, QR == Q);
      m.eq(339, QHT == UA * ucf6 * (TMED - T));
      m.eq(340, QL == FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(341, Q == min(QHT, QL));
      heat::HeatPort(m, 342, *this, Q);
    } else if (is(HEATOPT, "Evaporating")) {
      // The medium evaporates: QL is the negative of its latent heat flow.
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
          for (const char* i : each(over(draw.ComponentList, comps)))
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
          for (const char* i : each(over(draw.ComponentList, ComponentList))) m.eq(384, draw.Z(i) == X(i));
        } else {
          m.eq(385, FIN_SUB == draw.F * (1.0 - sum(ComponentList, [&](const char* i) { return term(GEN_SUB(i)); })));
          for (const char* i : each(ComponentList)) m.eq(386, FIN_SUB * X(i) == draw.F * (X_SUB(i) - GEN_SUB(i)));
          for (const char* i : each(over(draw.ComponentList, ComponentList))) m.eq(387, draw.Z(i) == X_SUB(i));
        }
        m.eq(388, draw.H == HL_SUB);
        m.eq(389, draw.T == TL_SUB);
        m.eq(390, 1.0 == draw.V * RHOLS);
      } else {
        chairDraw(391, 337770472, draw, j);
        for (const char* i : each(over(draw.ComponentList, ComponentList))) m.eq(392, draw.Z(i) == X(i));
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
      for (const char* i : each(over(draw.ComponentList, ComponentList))) m.eq(397, draw.Z(i) == Y(i));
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
          for (const char* i : each(over(draw.ComponentList, comps))) m.eq(n, draw.Z(i) == xx(i));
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
    m.block(k, [&] {
      auto loopSet = [&] {
        return connectedOnly ? strs(Intersect(names, feeds.ConnectionNames())) : strs(valueOf(names));
      };
      if (apparent) {
        for (const char* j : each(loopSet())) m.eq(first, fl(j) == lf(j) * feeds.CONNECTION(j).F);
        for (const char* j : each(loopSet())) m.eq(first + 1, fv(j) == vf(j) * feeds.CONNECTION(j).F);
      } else {
        for (const char* j : each(loopSet())) {
          ZQ_MATERIALPORT& feed = feeds.CONNECTION(j);
          m.eq(first + 2,
               feed.F == ft(j) * (1.0 - sum(ComponentList, [&, j](const char* i) { return term(gen(i, j)); })));
          for (const char* i : each(ComponentList))
            m.eq(first + 3, feed.F * feed.Z(i) == ft(j) * (zt(i, j) - gen(i, j)));
          m.eq(first + 4, fl(j) == lf(j) * ft(j));
          m.eq(first + 5, fv(j) == vf(j) * ft(j));
        }
      }
    });
    m.block(k + 1, [&] {
      for (const char* j : each(strs(Intersect(feeds.ConnectionNames(), names))))
        m.eq(first + 6, feeds.CONNECTION(j).H == h(j));
    });
    m.block(k + 2, [&] {
      for (const char* j : each(names)) m.eq(first + 7, pc(j) == prat(j) * P);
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
    // The flash at the stream's temperature, pressure and composition.
    auto inlet = [&](auto& f, const char* j, int n) {
      m.eq(n, f.T == tc(j));
      m.eq(n + 1, f.P == pc(j));
      for (const char* i : each(over(f.ComponentList, feeds.CONNECTION(j).ComponentList)))
        m.eq(n + 2, f.Z(i) == feeds.CONNECTION(j).Z(i));
    };
    auto twoLiquids = [&](auto& flashes, int n, int divide) {
      for (const char* j : each(names)) {
        auto& f = flashes(1, j);
        inlet(f, j, n);
        for (const char* i : each(ComponentList)) {
          m.eq(n + 3, f.Y(i) == y(i, j));
          m.eq(n + 4, tl::Mixture(beta(j), f.X1(i), f.X2(i)) == x(i, j));
        }
        m.eq(n + 5, tl::Mixture(beta(j), f.HL1, f.HL2) == hl(j));
        m.eq(n + 6, f.HV == hv(j));
        m.eq(n + 7, f.H == hc(j));
        if (divide != 0) {
          m.template call<ZQProc_PDIVIDE>(n + 8, divide, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
            p.Argument(f.LF1);
            p.Argument(lf(j));
            p.Argument(beta(j));
          });
          m.eq(n + 9, f.LF1 + f.LF2 == lf(j));
        } else {
          m.eq(n + 8, f.LF1 + f.LF2 == lf(j));
          tl::Share(m, n + 9, beta(j), f.LF1, f.LF2);
        }
        m.eq(n + 10, f.VF == vf(j));
      }
    };
    // A two-phase flash's enthalpies and phase fractions, from `n`.
    auto results = [&](auto& f, const char* j, int n) {
      m.eq(n, f.HL == hl(j));
      m.eq(n + 1, f.HV == hv(j));
      m.eq(n + 2, f.H == hc(j));
      m.eq(n + 3, f.LF == lf(j));
      m.eq(n + 4, f.VF == vf(j));
    };
    m.block(k, [&] {
      if (vapourLiquid) {
        for (const char* j : each(names)) {
          if (apparent) {
            auto& f = flash2(1, j);
            inlet(f, j, first);
            for (const char* i : each(ComponentList)) {
              m.eq(first + 3, f.Y(i) == y(i, j));
              m.eq(first + 4, f.X(i) == x(i, j));
            }
            results(f, j, first + 5);
          } else {
            // The electrolyte flash takes the true composition as its
            // mixture and gives back what the chemistry generates.
            auto& f = eflash(1, j);
            m.eq(first + 10, f.T == tc(j));
            m.eq(first + 11, f.P == pc(j));
            for (const char* i : each(ComponentList)) {
              m.eq(first + 12, f.Z(i) == zt(i, j));
              m.eq(first + 13, f.Y(i) == y(i, j));
              m.eq(first + 14, f.X(i) == x(i, j));
              m.eq(first + 15, f.GEN(i) == gen(i, j));
            }
            results(f, j, first + 16);
          }
        }
      } else if (vll) {
        twoLiquids(flash3, first + 21, divide3);
      } else if (vlw) {
        twoLiquids(flash2w, first + 32, divide2w);
      }
    });
  };
  split(131, 439, FAB, ABOVES, FL_AB, FV_AB, LFAB, VFAB, H_ABC, P_ABC, P_RATAB, FT_AB, ZT_AB, GEN_AB, true);
  feedFlash(134, 447, FAB, ABOVES, PFLASH2AB, PEFLASH2AB, PFLASH3AB, PFLASH2WAB, T_ABC, P_ABC, H_ABC, Y_AB, X_AB,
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
      for (const char* i : each(over(VAPOUT.ComponentList, ComponentList))) m.eq(507, VAPOUT.Z(i) == Y(i));
      m.eq(508, VAPOUT.H == HV);
      m.eq(509, VAPOUT.T == T);
      m.eq(510, 1.0 == VAPOUT.V * RHOV);
      m.eq(511, MW_VAPOUT == MWV);
    }
  });
  m.block(142, [&] {
    if (STAGENUMBER.v() != 1) {
      for (const char* i : each(over(VAPIN.ComponentList, VAPOUT.ComponentList)))
        m.eq(512, VAPIN.Z_REV(i) == VAPOUT.Z(i));
      m.eq(513, VAPIN.H_REV == VAPOUT.H);
    } else {
      for (const char* i : each(over(VAPIN.ComponentList, ComponentList))) m.eq(514, VAPIN.Z_REV(i) == Y(i));
      m.eq(515, VAPIN.H_REV == HV);
    }
  });
  m.block(143, [&] { m.eq(516, VAPIN.T_REV == T); });
  m.block(144, [&] { m.eq(517, -1.0 + VAPIN.FRAC_REV); });
  split(145, 518, FON, ONS, FL_ON, FV_ON, LFON, VFON, H_ONC, P_ONC, P_RATON, FT_ON, ZT_ON, GEN_ON, false);
  feedFlash(148, 526, FON, ONS, PFLASH2ON, PEFLASH2ON, PFLASH3ON, PFLASH2WON, T_ONC, P_ONC, H_ONC, Y_ON, X_ON,
            HL_ON, HV_ON, LFON, VFON, ZT_ON, GEN_ON, BETAON, 0, 0);
}
