// Compressor performance curves: the five equation groups, in statement
// order.  Included only by compr_curve.cpp.
//
//  1. flow variable: mass flow, flow per shaft speed or flow coefficient;
//  2. head coefficient: tip speed and the head HEADCALC names;
//  3. extended polynomials: the surge value as a quadratic in speed;
//  4. curves: per flow branch its performance statement, then its
//     efficiency statement with the limit statement after it, each built
//     from one row by one routine;
//  5. fan laws between the reference and the operating speed.
#pragma once
#include "boundary/dsl.h"
#include "models/machines/compr_curve/compr_curve.h"
#include "models/machines/curve_statements.h"
#include "procedures/flow.h"

// One curve statement: its number ("ZQ_Eqn<n>"), whether it reads the
// efficiency curves (and so binds their counts, tables and margins, and
// is followed by the limit statement `number` + 1 into `limited`), the
// speed it reads them at, its tables, flow and curve-value output.
struct ZQ_COMPRPERFCURVE::Statement {
  int number;
  bool efficiency;
  ZQ_REALVARIABLE* speed;
  ZQ_BASE_II *values, *flows;
  ZQ_REALVARIABLE *flow, *out;
  ZQ_REALVARIABLE* limited;
};

namespace vandor::compr_curve {

// Statement identifiers rise with the statement number, from 329066168
// for "ZQ_Eqn10" to 329166120 for "ZQ_Eqn67".
constexpr int Identifier(int number) {
  constexpr int kFirst[] = {329066168, 329068248, 329070336};
  return number <= 12 ? kFirst[number - 10]
                      : 329070336 + static_cast<int>((number - 12) * 95784LL / 55);
}
static_assert(Identifier(67) == 329166120);

}  // namespace vandor::compr_curve

template <class M>
void ZQ_COMPRPERFCURVE::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& pi = *PI;
  ZQ_VEL_ANGULAR& n = ACTSHAFTSPEED;
  ZQ_VEL_ANGULAR& nref = REFSHAFTSPEED;

  // What holds a machine at rest: curves at the speeds, one of them 0,
  // read at the operating speed.
  constexpr const char* atRest =
      "curves tabulated at the speeds, one of them 0, read at the operating speed (FLOWVAR \"Vol-Flow\" or "
      "\"Mass-Flow\" with EXTRAPOLATEFANL \"No\")";
  m.block(1, [&] {
    if (is(FLOWVAR, "Mass-Flow")) {
      m.eq(1, FM_IN == F_IN * MW_IN);
    } else if (is(FLOWVAR, "Vol-Flow/N")) {
      m.eq(2, FV_IN == FV_N * n);
      vandor::curves::RefuseSpeedAtRest(m, n, "the flow per speed FV_N = FV_IN / ACTSHAFTSPEED", atRest);
    } else if (is(FLOWVAR, "Flow-Coeff")) {
      m.eq(3, FV_IN == FLOWCOEF * (60 * n) * pow(IMPDIAM, 3));
      vandor::curves::RefuseSpeedAtRest(m, n, "the flow coefficient FLOWCOEF, the flow over the speed", atRest);
    }
  });

  m.block(2, [&] {
    if (!is(PERFVAR, "Head-Coef")) return;
    m.eq(4, 60 * TIPSPEED == n * pi * IMPDIAM);
    if (is(HEADCALC, "Actual"))
      m.eq(5, ACTHEAD == 0.001 * HEADCOEF * sqr(TIPSPEED));
    else if (is(HEADCALC, "Polytropic"))
      m.eq(6, POLYHEAD == 0.001 * HEADCOEF * sqr(TIPSPEED));
    else if (is(HEADCALC, "Isentropic"))
      m.eq(7, ISENHEAD == 0.001 * HEADCOEF * sqr(TIPSPEED));
  });

  m.block(3, [&] {
    if (!is(CURVEFORMAT, "Extended Polynomials")) return;
    m.eq(8, SURGEP(1) == (COEFSURGE(1) + COEFSURGE(2) * n) + (COEFSURGE(3) * n) * n);
    m.eq(9, SURGEP(1) == SURGEE(1));
  });

  m.block(4, [&] { curveGroup(m); });

  m.block(5, [&] {
    if (!is(EXTRAPOLATEFANL, "Yes")) return;
    // V = VREF (N / NREF)^E.
    auto fan = [&](int number, auto& v, auto& vRef, ZQ_POS_SMALL& e) {
      m.eq(number, v == vRef * pow(n / nref, e));
    };
    if (is(FLOWVAR, "Vol-Flow")) {
      m.eq(68, FV_IN * nref == FV_INREF * n);
      vandor::curves::RefuseSpeedAtRest(
          m, n, "the flow at the reference speed FV_INREF = FV_IN REFSHAFTSPEED / ACTSHAFTSPEED by the fan laws", atRest);
    } else if (is(FLOWVAR, "Mass-Flow")) {
      m.eq(69, FM_IN * nref == FM_INREF * n);
      vandor::curves::RefuseSpeedAtRest(
          m, n, "the flow at the reference speed FM_INREF = FM_IN REFSHAFTSPEED / ACTSHAFTSPEED by the fan laws", atRest);
    }
    if (is(PERFVAR, "Head")) {
      if (is(HEADCALC, "Polytropic"))
        fan(70, POLYHEAD, POLYHEADREF, FANEH);
      else if (is(HEADCALC, "Isentropic"))
        fan(71, ISENHEAD, ISENHEADREF, FANEH);
      else if (is(HEADCALC, "Actual"))
        fan(72, ACTHEAD, ACTHEADREF, FANEH);
    } else if (is(PERFVAR, "Head-Coef")) {
      m.eq(73, 60 * TIPSPEEDREF == nref * pi * IMPDIAM);
      auto reference = [&](int number, ZQ_HEAD& head, ZQ_HEAD& headRef) {
        m.eq(number, headRef == 0.001 * HEADCOEFREF * sqr(TIPSPEEDREF));
        fan(number + 1, head, headRef, FANEH);
      };
      if (is(HEADCALC, "Polytropic"))
        reference(74, POLYHEAD, POLYHEADREF);
      else if (is(HEADCALC, "Isentropic"))
        reference(76, ISENHEAD, ISENHEADREF);
      else if (is(HEADCALC, "Actual"))
        reference(78, ACTHEAD, ACTHEADREF);
    } else if (is(PERFVAR, "Power")) {
      fan(80, BPOWER, BPOWERREF, FANEP);
    }
    if (is(EFFVAR, "Polytropic"))
      fan(81, PEFF, PEFFREF, FANEE);
    else if (is(EFFVAR, "Isentropic"))
      fan(82, IEFF, IEFFREF, FANEE);
  });
}

// Group 4: the first flow branch FLOWVAR names; in it the performance
// statement (volume flow tests EXTRAPOLATEFANL before HEADCALC, mass flow
// the other way round: the numbering follows), then the efficiency pair.
template <class M>
void ZQ_COMPRPERFCURVE::curveGroup(M& m) {
  using vandor::dsl::is;
  // -1: neither text, so no statement that tests it.
  const int fan = is(EXTRAPOLATEFANL, "Yes") ? 0 : is(EXTRAPOLATEFANL, "No") ? 1 : -1;
  const int calc = is(HEADCALC, "Actual")       ? 0
                   : is(HEADCALC, "Isentropic") ? 1
                   : is(HEADCALC, "Polytropic") ? 2
                                                : -1;
  const int eff = is(EFFVAR, "Polytropic") ? 0 : is(EFFVAR, "Isentropic") ? 1 : -1;
  ZQ_HEAD* const heads[3][2] = {
      {&ACTHEADREF, &ACTHEAD}, {&ISENHEADREF, &ISENHEAD}, {&POLYHEADREF, &POLYHEAD}};
  ZQ_VEL_ANGULAR* const speeds[2] = {&REFSHAFTSPEED, &ACTSHAFTSPEED};
  struct Branch {
    const char* flowvar;
    ZQ_BASE_II *flows, *effFlows;
    ZQ_REALVARIABLE* flow[2];  // at the reference, at the operating speed
    int head, power, pressure, headCoef, efficiency;  // first statement numbers
  };
  const Branch branches[] = {
      {"Vol-flow", &VOLFLOWTAB, &VOLFLOWTABE, {&FV_INREF, &FV_IN}, 10, 16, 18, 0, 21},
      {"Mass-flow", &MASSFLOWTAB, &MASSFLOWTABE, {&FM_INREF, &FM_IN}, 29, 35, 37, 0, 40},
      {"Vol-flow/N", &VOLFLOWNTAB, &VOLFLOWNTABE, {&FV_N, &FV_N}, 0, 0, 0, 48, 50},
      {"Flow-Coeff", &FLOWCOEFTAB, &FLOWCOEFTABE, {&FLOWCOEF, &FLOWCOEF}, 0, 0, 0, 58, 60}};
  for (const Branch& b : branches) {
    if (!is(FLOWVAR, b.flowvar)) continue;
    auto performance = [&](int number, int at, ZQ_BASE_II& values, ZQ_REALVARIABLE& out) {
      curveStatement(m, {number, false, speeds[at], &values, b.flows, b.flow[at], &out, nullptr});
    };
    if (b.head != 0) {
      const bool volume = b.head == 10;
      if (is(PERFVAR, "Head")) {
        if (fan >= 0 && calc >= 0)
          performance(volume ? b.head + 3 * fan + calc : b.head + 2 * calc + fan, fan, HEADTAB,
                      *heads[calc][fan]);
      } else if (is(PERFVAR, "Power")) {
        if (fan >= 0) performance(b.power + fan, fan, POWERTAB, fan == 0 ? BPOWERREF : BPOWER);
      } else if (is(PERFVAR, "Dis-Pressure")) {
        performance(b.pressure, 1, PRESTAB, *P);
      } else if (is(PERFVAR, "Pres-Ratio")) {
        performance(b.pressure + 1, 1, PRESRATIOTAB, *PRATIO);
      } else if (is(PERFVAR, "Pres-Change")) {
        performance(b.pressure + 2, 1, PRESDIFFTAB, PDIFF);
      }
    } else if (is(PERFVAR, "Head-Coef") && fan >= 0) {
      performance(b.headCoef + fan, fan, HEADCOEFTAB, fan == 0 ? HEADCOEFREF : HEADCOEF);
    }
    if (eff >= 0 && fan >= 0) {
      ZQ_FRACTION* const limited[2][2] = {{&PEFFREF, &PEFF}, {&IEFFREF, &IEFF}};
      curveStatement(m, {b.efficiency + 4 * eff + 2 * fan, true, speeds[fan],
                         eff == 0 ? &PEFFTAB : &IEFFTAB, b.effFlows, b.flow[fan], &EFFU,
                         limited[eff][fan]});
    }
    return;
  }
}

// A curve statement: inputs 1 to 14, then outputs 1 to 3; an efficiency
// statement is followed by its limit statement.
template <class M>
void ZQ_COMPRPERFCURVE::curveStatement(M& m, const Statement& s) {
  using vandor::compr_curve::Identifier;
  const bool e = s.efficiency;
  m.template call<ZQProc_PPCURVE>(s.number, Identifier(s.number), 0, ZQProc_PPCURVE::kMode,
                                  nullptr, [&](ZQProc_PPCURVE& p) {
    p.Argument(CURVEFORMAT);
    p.Argument(NCURVE);
    p.Argument(e ? NPOINTE : NPOINT);
    vandor::curves::Vector(p, NCURVES, e ? NPOINTSE : NPOINTS);
    p.Argument(e ? EXTRAPOLATEESS : EXTRAPOLATESS);
    p.Argument(*s.speed);
    vandor::curves::Vector(p, NCURVES, CSPEED);
    const ZQ_SetValue points = vandor::curves::Points(e ? NPTE.v() : NPT.v());
    vandor::curves::Matrix(p, *s.values, NCT.v(), points);
    vandor::curves::Matrix(p, *s.flows, NCT.v(), points);
    vandor::curves::Matrix(p, e ? COEFE : COEFP, NCP.v(), vandor::curves::Points(NCOEFS.v()));
    vandor::curves::Vector(p, NCP.v(), e ? SURGEE : SURGEP);
    vandor::curves::Vector(p, NCP.v(), e ? SWALLE : SWALLP);
    p.Argument(*s.flow);
    p.Argument(INTERPOLATIONMETH);
    p.Argument(*s.out);
    p.Argument(e ? ABVSRGE : ABVSRG);
    p.Argument(e ? BLWSWLE : BLWSWL);
  });
  if (e)
    vandor::curves::Limit(m, s.number + 1, Identifier(s.number + 1), EFFU, EFFMIN, EFFMAX,
                          *s.limited);
}
