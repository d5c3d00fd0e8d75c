// The stirred tank's statements that both reactor vessels write alike:
// phase holdups and volumes, the outlet availability and vent/overflow
// characteristics, the dynamic energy balance of single-phase contents and
// the internal energy, the duty by heat option, the heat ports' balance,
// the pressure drop and the tank's geometry.  Each takes the number of its
// first statement (the vessels number them differently) and, for a
// procedure call, the call site's identifier; the member names are the
// vessels' shared ones.  Include only where a vessel's equations are
// defined.
#pragma once
#include "boundary/dsl.h"
#include "models/common/given_relations.h"
#include "models/common/limited_duty.h"
#include "models/common/vapour_space.h"
#include "models/common/vessel_members.h"
#include "models/common/vessel_statements.h"
#include "platform/base/property_procedures.h"
#include "procedures/procedures.h"
#include "procedures/utilities.h"

namespace vandor::reactor {

// A holdup's rate per hour: the time derivative times 3600 / TIMESCALER.
template <class Vessel>
auto PerHour(Vessel& x, ZQ_REALVARIABLE& holdup) {
  using namespace vandor::dsl;
  return holdup.DERIVATIVE() * (3600 / x.TIMESCALER);
}

// Statements first to first + 11: the holdups and volumes of vapour-only,
// liquid-only, liquid-free-water and vapour-liquid contents, in that
// order of numbers.  Three-phase contents are each vessel's own.
template <class Mode, class Vessel>
void PhaseHoldups(Mode& m, Vessel& x, int first) {
  using namespace vandor::dsl;
  if (is(x.VALIDPHASES, "Vapor-Only")) {
    m.eq(first, x.M - x.RHOV * x.V);
  } else if (is(x.VALIDPHASES, "Liquid-Only")) {
    m.eq(first + 1, x.M - x.RHOL * x.VL);
  } else if (is(x.VALIDPHASES, "Liquid-FreeWater")) {
    m.eq(first + 2, x.ML1 - x.RHOL1 * x.VL1);
    m.eq(first + 3, x.ML2 - x.RHOL2 * x.VL2);
    m.eq(first + 4, x.ML1 - x.LF1 * x.M);
    m.eq(first + 5, x.ML2 - x.LF2 * x.M);
    m.eq(first + 6, x.VL - (x.VL1 + x.VL2));
  } else if (is(x.VALIDPHASES, "Vapor-Liquid")) {
    m.eq(first + 7, x.ML - x.RHOL * x.VL);
    m.eq(first + 8, x.MV - x.RHOV * x.VV);
    m.eq(first + 9, x.V - (x.VL + x.VV));
    m.eq(first + 10, x.ML - x.LF * x.M);
    m.eq(first + 11, x.MV - x.VF * x.M);
  }
}

// The stirred tank holds what its volume holds: an answer whose liquid
// passes V, or fills it while vapour still leaves (the product's vapour or
// the vent) with its contents below their bubble point (`wide` their
// flash's VFW; without a flash, as the user gives the split, any vapour),
// or whose liquid contents stand past V and its overflow's band, is
// refused after the solve.
template <class Mode, class Vessel, class... Wide>
void RefuseOverfill(Mode& m, Vessel& x, Wide&... wide) {
  using namespace vandor::dsl;
  auto instead = [] { return std::string("give a lower LEVEL or a larger vessel (its L and DIAM)"); };
  if (is(x.VALIDPHASES, "Vapor-Liquid") || is(x.VALIDPHASES, "Vapor-Liquid-Liquid") ||
      is(x.VALIDPHASES, "Vapor-Liquid-FreeWater"))
    vandor::column::RefuseVapourFromFull(m, x, "the vessel", x.VL, x.V, wide..., x.FV_OUT + x.FV_OVERFLOW,
                                         x.FL_OUT + x.FL_OVERFLOW, instead);
  else if (is(x.VALIDPHASES, "Liquid-Only") || is(x.VALIDPHASES, "Liquid-FreeWater"))
    vandor::column::RefuseLiquidBeyondOverflow(m, x, "the vessel", x.VL, x.V, x.DEL_VU, instead);
}

// The vapour window of PCHAIRX: availability `frac` and the vent from the
// pressure between P_MIN and P_MAX (kind 0, absolute margins DEL_PL,
// DEL_PU).
template <class Mode, class Vessel>
void ChairPressure(Mode& m, int number, int id, Vessel& x, ZQ_VarParam& frac) {
  m.template call<ZQProc_PCHAIRX>(number, id, 0, 5, nullptr, [&](ZQProc_PCHAIRX& p) {
    p.Argument(1.0);
    p.Argument(x.P);
    p.Argument(*x.F_MAX);
    p.Argument(*x.P_MIN);
    p.Argument(*x.P_MAX);
    p.Argument(*x.DEL_PL);
    p.Argument(*x.DEL_PU);
    p.Argument(0);
    p.Argument(frac);
    p.Argument(x.FV_OVERFLOW);
  });
}

// The liquid volume below `level` (PLEVVES) in the tank of L and DIAM.
template <class Mode, class Vessel, class Level>
void LevelVolume(Mode& m, int number, int id, Vessel& x, Level& level, ZQ_VarParam& volume) {
  vandor::column::LevelVolume(m, number, id, level, x.L, x.DIAM, x.VSTYPE, x.HTYPE, volume);
}

// Statements first to first + 12 of a stirred tank: the outlet
// availability from the vent (pressure) and overflow (liquid volume)
// characteristics, and for two-phase contents the phase split of `flow`,
// pressure driven or from the specified phase flows.  `ids` are the four
// call sites: vapour-only vent, liquid overflow, two-phase vent, two-phase
// overflow.  The liquid-only overflow is bounded by V, the two-phase one
// by V_TANK.
template <class Mode, class Vessel>
void OutletAvailability(Mode& m, Vessel& x, int first, const int (&ids)[4], ZQ_REALVARIABLE& flow) {
  using namespace vandor::dsl;
  const bool twoPhase = is(x.VALIDPHASES, "Vapor-Liquid") || is(x.VALIDPHASES, "Vapor-Liquid-Liquid") ||
                        is(x.VALIDPHASES, "Vapor-Liquid-FreeWater");
  if (is(x.VALIDPHASES, "Vapor-Only")) {
    ChairPressure(m, first, ids[0], x, x.AV_OUT);
    m.eq(first + 1, x.AV_OUT - x.AV("VAPOR"));
  } else if (is(x.VALIDPHASES, "Liquid-Only") || is(x.VALIDPHASES, "Liquid-FreeWater")) {
    vandor::column::ChairOneLiquid(m, first + 2, ids[1], x.VL, *x.F_MAX, *x.V_HEEL, x.V, x.DEL_VL, x.DEL_VU,
                                   x.AV_OUT, x.FL_OVERFLOW);
    m.eq(first + 3, x.AV_OUT - x.AV("LIQUID"));
  } else if (twoPhase) {
    auto& av = x.AV("VAPOR");
    auto& al = x.AV("LIQUID");
    ChairPressure(m, first + 4, ids[2], x, av);
    vandor::column::ChairOneLiquid(m, first + 5, ids[3], x.VL, *x.F_MAX, *x.V_HEEL, x.V_TANK, x.DEL_VL,
                                   x.DEL_VU, al, x.FL_OVERFLOW);
    m.eq(first + 6, x.AV_OUT - setmax(*x.STRAVAIL, [&](const char* s) { return term(x.AV(s)); }));
    if (x.PDRIVEN.v()) {
      // Both phases available: the vapour share VF_OUT; vapour alone: all
      // of it; no vapour: none.
      m.eq(first + 7, x.FV_OUT - flow * (((x.VF_OUT * av) * al) + av * ((2.0 - av) - al)));
    } else {
      m.eq(first + 8, x.FL_OUT - x.FL_OUTR * al);
      m.eq(first + 9, x.FV_OUT - x.FV_OUTR * av);
      m.eq(first + 10, x.FML_OUT - x.FL_OUT * x.MWL);
      m.eq(first + 11, x.FML_OUTR - x.FL_OUTR * x.MWL);
    }
    m.eq(first + 12, flow - (x.FL_OUT + x.FV_OUT));
  }
}

// Statements first and first + 1 (the energy balance of vapour-only and of
// liquid contents), first + 3 and first + 4 (the internal energy of
// vapour-bearing and of liquid contents); the two-phase balance, number
// first + 2, differs between the vessels and is `twoPhaseBalance`.
template <class Mode, class Vessel, class TwoPhase>
void TankEnergy(Mode& m, Vessel& x, int first, TwoPhase twoPhaseBalance) {
  using namespace vandor::dsl;
  const bool liquid = is(x.VALIDPHASES, "Liquid-Only") || is(x.VALIDPHASES, "Liquid-FreeWater");
  auto through = x.FIN * x.HIN - x.F_OUT * x.H_OUT;
  if (is(x.VALIDPHASES, "Vapor-Only"))
    m.eq(first, PerHour(x, x.E) - ((through - x.FV_OVERFLOW * x.HV) + x.Q));
  else if (liquid)
    m.eq(first + 1, PerHour(x, x.E) - ((through - x.FL_OVERFLOW * x.HL) + x.Q));
  else
    twoPhaseBalance();
  if (liquid)
    m.eq(first + 4, x.E - x.M * x.H_OUT);
  else
    m.eq(first + 3, x.E + (*x.UCF13 * (x.P * x.V) - x.M * x.H_OUT));
}

// Statements first to first + 14: the duty by HEATOPT.  `qspec` and
// `lmtd` are the call sites of PQSPEC and PLMTD.  A given duty Q (UA or
// the medium's flow found in its place) against the medium's temperature
// and T is refused: heat flows from the hotter side, and the contents
// stand at T at both ends of the log mean.
template <class Mode, class Vessel>
void HeatDuty(Mode& m, Vessel& x, int first, int qspec, int lmtd) {
  using namespace vandor::dsl;
  auto& ucf6 = *x.UCF6;
  auto& ucf18 = *x.UCF18;
  if (is(x.HEATOPT, "Constant duty")) {
    vandor::column::LimitedDuty(m, first, qspec, 5, x);
    // Heat streams in and no outgoing stream linked: the outgoing port
    // carries nothing.
    if (HeatStreamsIn(x)) m.eq(first + 1, single(x.OUT_HS.Q));
  } else if (is(x.HEATOPT, "Constant temperature")) {
    vandor::given::RefuseDutyAgainstTemperatures(m, x.Q, x.T_MED, x.T);
    m.eq(first + 2, x.Q - (x.UA * ucf6) * (x.T_MED - x.T));
  } else if (is(x.HEATOPT, "LMTD")) {
    vandor::given::RefuseDutyAgainstTemperatures(m, x.Q, x.TMED_IN, x.T);
    m.eq(first + 3, x.Q - (x.UA * ucf6) * x.LMTD);
    m.eq(first + 4, x.Q + ((max(x.FL_MED, *x.EPS) * x.HEATCP) * (x.TMED_OUT - x.TMED_IN)) / ucf18);
    m.eq(first + 5, x.TNORM - x.T);
    m.template call<ZQProc_PLMTD>(first + 6, lmtd, 0, 20, nullptr, [&](ZQProc_PLMTD& p) {
      p.Argument(x.TNORM);
      p.Argument(x.TMED_IN);
      p.Argument(x.T);
      p.Argument(x.TMED_OUT);
      p.Argument(x.LMTDSPEC);
      p.Argument(x.LMTD);
    });
  } else if (is(x.HEATOPT, "Condensing")) {
    vandor::given::RefuseDutyAgainstTemperatures(m, x.Q, x.T_MED, x.T);
    m.eq(first + 7, x.QHT - (x.UA * ucf6) * (x.T_MED - x.T));
    m.eq(first + 8, x.QL - (x.FL_MED * x.LAMBDA_HEAT) * x.MJ_TO_GJ);
    m.eq(first + 9, x.Q - min(x.QHT, x.QL));
  } else if (is(x.HEATOPT, "Evaporating")) {
    vandor::given::RefuseDutyAgainstTemperatures(m, x.Q, x.T_MED, x.T);
    m.eq(first + 10, x.QHT - (x.UA * ucf6) * (x.T_MED - x.T));
    m.eq(first + 11, x.QL + (x.FL_MED * x.LAMBDA_HEAT) * x.MJ_TO_GJ);
    m.eq(first + 12, x.Q - max(x.QHT, x.QL));
  } else if (is(x.HEATOPT, "Dynamic")) {
    m.eq(first + 13, x.Q - (x.UA * ucf6) * (x.TMED_OUT - x.T));
    m.eq(first + 14, ((x.MASS_MED * x.HEATCP) * PerHour(x, x.TMED_OUT)) / ucf18 +
                         (x.Q - ((x.FL_MED * x.HEATCP) * (x.TMED_IN - x.TMED_OUT)) / ucf18));
  }
}

// Statement `number`: the duty is the heat streams in less the one out.
template <class Mode, class Vessel>
void HeatPortBalance(Mode& m, Vessel& x, int number) {
  using namespace vandor::dsl;
  m.eq(number, x.OUT_HS.Q + (x.Q - sum(x.IN_HS.ConnectionNames(),
                                       [&](const char* c) { return term(x.IN_HS.CONNECTION(c).Q); })));
}

// Statement `number`: the vessel's pressure from the inlet's and the drop.
template <class Mode, class Vessel>
void VesselPressure(Mode& m, Vessel& x, int number) {
  using namespace vandor::dsl;
  m.eq(number, x.P + (x.P_DROP - x.PIN));
}

// Statements first (call site `id`) and first + 1: a fixed drop is kept
// from taking P below P_MIN, a free one is the drop.  The flowsheet
// rebuilds after a specification change, so fixing or freeing P_DROPR
// changes the statement at the next solve.
template <class Mode, class Vessel>
void PressureDrop(Mode& m, Vessel& x, int first, int id) {
  using namespace vandor::dsl;
  if (x.P_DROPR.Spec() == ZQ_Fixed) {
    vandor::given::RefuseDropPastFeeds(m, x, x.P_DROPR);
    m.template call<ZQProc_PMINRAMP>(first, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(x.P_DROPR);
      p.Argument(x.P);
      p.Argument(*x.P_MIN);
      p.Argument(x.P_DROP);
    });
  } else {
    m.eq(first + 1, x.P_DROPR - x.P_DROP);
  }
}

// Statements first to first + 2 (call sites `ids`): the tank's volume,
// the liquid volume below LEVEL unless the contents are vapour only, and
// while `secondLevel` the second liquid's below LEVEL2.
template <class Mode, class Vessel>
void TankGeometry(Mode& m, Vessel& x, int first, const int (&ids)[3], bool secondLevel) {
  using namespace vandor::dsl;
  m.template call<ZQProc_PVTVOL>(first, ids[0], 0, 0, &x.ComponentList, [&](ZQProc_PVTVOL& p) {
    p.Argument(x.L);
    p.Argument(x.DIAM);
    p.Argument(x.HTYPE);
    p.Argument(x.V);
  });
  if (!is(x.VALIDPHASES, "Vapor-Only")) LevelVolume(m, first + 1, ids[1], x, x.LEVEL, x.VL);
  if (secondLevel) LevelVolume(m, first + 2, ids[2], x, x.LEVEL2, x.VL2);
}

}  // namespace vandor::reactor
