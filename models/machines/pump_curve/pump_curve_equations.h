// Pump performance curves: the four equation blocks, in statement order.
// Included only by pump_curve.cpp.
//
//  1. flow variable: the mass flow, the flow per shaft speed or the flow
//     coefficient from the holder's inlet flows;
//  2. head coefficient: tip speed and head;
//  3. curves: per flow branch its performance leaf, then its efficiency
//     leaf, each from a row of the tables below;
//  4. affinity laws between the reference and the operating speed.
#pragma once
#include <cstring>

#include "boundary/dsl.h"
#include "models/machines/curve_statements.h"
#include "models/machines/pump_curve/pump_curve.h"
#include "procedures/flow.h"

// A performance leaf: its curve statement `number`, then by PDRIVEN either
// the limit of the flow (`number` + 1) and the pass-through of the
// performance value (+ 2), or the limit of the performance value (+ 3)
// and the pass-through of the flow (+ 4).  `affl` is the EXTRAPOLATEAFFL
// text the leaf asks for ("Yes": read at the reference speed), null where
// the leaf does not test it.
struct ZQ_PUMPPERFCURVE::PerformanceLeaf {
  const char* perfvar;
  const char* affl;
  int number;
  int curveId, flowLimitId, valueLimitId;
  int quantity;  // row of the performance quantities
};

// The members one flow branch binds, and its efficiency leaf: the curve
// statement `effNumber` and its limit at the reference speed, the two at
// the operating speed after them.
struct ZQ_PUMPPERFCURVE::FlowBranch {
  const char* flowvar;
  ZQ_BASE_II* flows;
  ZQ_REALVARIABLE* flowU;
  ZQ_REALPARAMETER *flowMin, *flowMax;
  ZQ_REALVARIABLE *flowRef, *flowAct;
  const PerformanceLeaf* leaves;
  int leafCount;
  ZQ_BASE_II* effFlows;
  ZQ_REALVARIABLE *effFlowRef, *effFlowAct;
  int effNumber;
  int effIds[4];
};

namespace vandor::pump_curve {

// The performance quantities: table, unclipped value, its limits, the
// value at the reference and at the operating speed.
enum Quantity { kHead, kPower, kPressure, kRatio, kChange, kHeadCoef };
struct Performance {
  ZQ_BASE_II* values;
  ZQ_REALVARIABLE* u;
  ZQ_REALPARAMETER *min, *max;
  ZQ_REALVARIABLE *ref, *act;
};

using Leaf = ZQ_PUMPPERFCURVE::PerformanceLeaf;
// The volume- and mass-flow branches have the same seven leaves.
inline constexpr Leaf kVolumeLeaves[] = {
    {"Head", "Yes", 8, 331094648, 331095472, 331096536, kHead},
    {"Head", "No", 13, 331098496, 331099312, 331100384, kHead},
    {"Power", "Yes", 18, 331102560, 331103392, 331104504, kPower},
    {"Power", "No", 23, 331106456, 331107272, 331108392, kPower},
    {"Dis-Pressure", nullptr, 28, 331110392, 331111208, 331112320, kPressure},
    {"Pres-Ratio", nullptr, 33, 331114256, 331115072, 331116184, kRatio},
    {"Pres-Change", nullptr, 38, 331118120, 331118936, 331120048, kChange}};
inline constexpr Leaf kMassLeaves[] = {
    {"Head", "Yes", 47, 331127184, 331128016, 331129080, kHead},
    {"Head", "No", 52, 331131040, 331131856, 331132936, kHead},
    {"Power", "Yes", 57, 331135112, 331135944, 331137048, kPower},
    {"Power", "No", 62, 331139000, 331139816, 331140928, kPower},
    {"Dis-Pressure", nullptr, 67, 331142936, 331143752, 331144864, kPressure},
    {"Pres-Ratio", nullptr, 72, 331146792, 331147608, 331148720, kRatio},
    {"Pres-Change", nullptr, 77, 331150648, 331151464, 331152576, kChange}};
inline constexpr Leaf kPerSpeedLeaves[] = {
    {"Head-Coef", "Yes", 86, 331159704, 331160536, 331161664, kHeadCoef},
    {"Head-Coef", "No", 91, 331163600, 331164432, 331165560, kHeadCoef}};
inline constexpr Leaf kCoefficientLeaves[] = {
    {"Head-Coef", "Yes", 100, 331172680, 331173552, 331174672, kHeadCoef},
    {"Head-Coef", "No", 105, 331176632, 331177504, 331178624, kHeadCoef}};

inline bool Reference(const Leaf& leaf) {
  return leaf.affl != nullptr && std::strcmp(leaf.affl, "Yes") == 0;
}

}  // namespace vandor::pump_curve

template <class M>
void ZQ_PUMPPERFCURVE::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& pi = *PI;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_FLOW_VOL& fvIn = *FV_IN;

  // What holds a machine at rest: curves at the speeds, one of them 0,
  // read at the operating speed.
  constexpr const char* atRest =
      "curves tabulated at the speeds, one of them 0, read at the operating speed (FLOWVAR \"Vol-Flow\" or "
      "\"Mass-Flow\" with EXTRAPOLATEAFFL \"No\")";
  m.block(1, [&] {
    if (is(FLOWVAR, "Mass-Flow")) {
      m.eq(1, FM_IN == *F_IN * MW_IN);
    } else if (is(FLOWVAR, "Vol-Flow/N")) {
      m.eq(2, fvIn == FV_N * ACTSHAFTSPEED);
      vandor::curves::RefuseSpeedAtRest(m, ACTSHAFTSPEED, "the flow per speed FV_N = FV_IN / ACTSHAFTSPEED", atRest);
    } else if (is(FLOWVAR, "Flow-Coeff")) {
      m.eq(3, fvIn / ucf1 == FLOWCOEF * TIPSPEED * DISTHROATAREA);
      m.eq(4, DISTHROATAREA == 0.25 * (pi * DISTHROATDIAM * DISTHROATDIAM));
      m.eq(5, 5500 * DISTHROATDIAM == IMPDIAM * NS_BEP);
      vandor::curves::RefuseSpeedAtRest(m, ACTSHAFTSPEED, "the flow coefficient FLOWCOEF, the flow over the tip speed",
                                        atRest);
    }
  });

  m.block(2, [&] {
    if (is(PERFVAR, "Head-Coef")) {
      m.eq(6, 60 * TIPSPEED == ACTSHAFTSPEED * pi * IMPDIAM);
      m.eq(7, HEAD == 0.001 * (HEADCOEF * sqr(TIPSPEED)));
    }
  });

  m.block(3, [&] { curveBlock(m); });

  m.block(4, [&] {
    if (!is(EXTRAPOLATEAFFL, "Yes")) return;
    // X = (N / Nref)^E · Xref.
    auto affinity = [&](int number, auto& x, ZQ_POS_SMALL& exponent, auto& xRef) {
      m.eq(number, x == pow(ACTSHAFTSPEED / REFSHAFTSPEED, exponent) * xRef);
    };
    if (is(FLOWVAR, "Vol-Flow")) {
      m.eq(114, FV_INREF == REFSHAFTSPEED * (fvIn / ACTSHAFTSPEED));
      vandor::curves::RefuseSpeedAtRest(
          m, ACTSHAFTSPEED,
          "the flow at the reference speed FV_INREF = FV_IN REFSHAFTSPEED / ACTSHAFTSPEED by the similarity laws", atRest);
    } else if (is(FLOWVAR, "Mass-Flow")) {
      m.eq(115, FM_INREF == REFSHAFTSPEED * (FM_IN / ACTSHAFTSPEED));
      vandor::curves::RefuseSpeedAtRest(
          m, ACTSHAFTSPEED,
          "the flow at the reference speed FM_INREF = FM_IN REFSHAFTSPEED / ACTSHAFTSPEED by the similarity laws", atRest);
    }
    if (is(PERFVAR, "Head")) {
      affinity(116, HEAD, AFFEH, HEADREF);
    } else if (is(PERFVAR, "Head-Coef")) {
      m.eq(117, 60 * TIPSPEEDREF == REFSHAFTSPEED * pi * IMPDIAM);
      m.eq(118, HEADREF == 0.001 * (HEADCOEFREF * sqr(TIPSPEEDREF)));
      affinity(119, HEAD, AFFEH, HEADREF);
    } else if (is(PERFVAR, "Power")) {
      affinity(120, *BPOWER, AFFEP, BPOWERREF);
    }
    if (is(EFFVAR, "Calculated")) affinity(121, EFF, AFFEE, EFFREF);
  });
}

// The decision tree of the curve block: the first flow branch whose text
// FLOWVAR holds, in it the first leaf whose PERFVAR text matches (and,
// where the leaf tests it, whose EXTRAPOLATEAFFL text: "Yes" before "No"),
// then the branch's efficiency leaf.
template <class M>
void ZQ_PUMPPERFCURVE::curveBlock(M& m) {
  using namespace vandor::pump_curve;
  using vandor::dsl::is;
  ZQ_FLOW_VOL& fvIn = *FV_IN;
  const FlowBranch branches[] = {
      {"Vol-flow", &VOLFLOWTAB, &FV_INU, &FVMIN, &FVMAX, &FV_INREF, &fvIn, kVolumeLeaves, 7,
       &VOLFLOWTABE, &FV_INREF, &fvIn, 43, {331122176, 331122840, 331124480, 331125144}},
      {"Mass-flow", &MASSFLOWTAB, &FM_INU, &FMMIN, &FMMAX, &FM_INREF, &FM_IN, kMassLeaves, 7,
       &MASSFLOWTABE, &FM_INREF, &FM_IN, 82, {331154704, 331155368, 331157008, 331157672}},
      {"Vol-flow/N", &VOLFLOWNTAB, &FV_NU, &FV_NMIN, &FV_NMAX, &FV_N, &FV_N, kPerSpeedLeaves, 2,
       &VOLFLOWNTABE, &FV_N, &FV_N, 96, {331167672, 331168336, 331169976, 331170640}},
      {"Flow-Coeff", &FLOWCOEFTAB, &FLOWCOEFU, &FLOWCOEFMIN, &FLOWCOEFMAX, &FLOWCOEF, &FLOWCOEF,
       kCoefficientLeaves, 2, &FLOWCOEFTABE, &FLOWCOEF, &FLOWCOEF, 110,
       {331180760, 331181424, 331183072, 331183736}}};
  for (const FlowBranch& b : branches) {
    if (!is(FLOWVAR, b.flowvar)) continue;
    const char* matched = nullptr;
    for (int k = 0; k < b.leafCount; ++k) {
      const PerformanceLeaf& leaf = b.leaves[k];
      if (matched == nullptr) {
        if (!is(PERFVAR, leaf.perfvar)) continue;
        matched = leaf.perfvar;
      } else if (std::strcmp(matched, leaf.perfvar) != 0) {
        break;
      }
      if (leaf.affl == nullptr || is(EXTRAPOLATEAFFL, leaf.affl)) {
        performanceLeaf(m, b, leaf);
        break;
      }
    }
    if (is(EFFVAR, "Calculated")) {
      if (is(EXTRAPOLATEAFFL, "Yes"))
        efficiencyLeaf(m, b, true);
      else if (is(EXTRAPOLATEAFFL, "No"))
        efficiencyLeaf(m, b, false);
    }
    return;
  }
}

namespace vandor::pump_curve {

// The curve statement: inputs 1 to 11, then the output.
struct CurveArguments {
  ZQ_INTEGERPARAMETER* maxPoints;
  ZQ_ARRAY_I<ZQ_INTEGERPARAMETER, ZQ_INTEGERPARAMETER>* points;
  ZQ_REALVARIABLE* speed;
  ZQ_BASE_II *values, *flows, *coefficients;
  int pointCount;
  ZQ_REALVARIABLE *flow, *out;
};

template <class M>
void CurveStatement(M& m, ZQ_PUMPPERFCURVE& c, int number, int id, const CurveArguments& a) {
  m.template call<ZQProc_PPUMPCURVE>(number, id, 0, ZQProc_PPUMPCURVE::kMode, nullptr,
                                     [&](ZQProc_PPUMPCURVE& p) {
    p.Argument(c.CURVEFORMAT);
    p.Argument(c.NCURVE);
    p.Argument(*a.maxPoints);
    vandor::curves::Vector(p, c.NCURVES, *a.points);
    p.Argument(*a.speed);
    vandor::curves::Vector(p, c.NCURVES, c.CSPEED);
    const ZQ_SetValue points = vandor::curves::Points(a.pointCount);
    vandor::curves::Matrix(p, *a.values, c.NCT.v(), points);
    vandor::curves::Matrix(p, *a.flows, c.NCT.v(), points);
    vandor::curves::Matrix(p, *a.coefficients, c.NCP.v(), vandor::curves::Coefficients());
    p.Argument(*a.flow);
    p.Argument(c.INTERPOLATIONMETH);
    p.Argument(*a.out);
  });
}

}  // namespace vandor::pump_curve

template <class M>
void ZQ_PUMPPERFCURVE::performanceLeaf(M& m, const FlowBranch& b, const PerformanceLeaf& leaf) {
  using namespace vandor::dsl;
  using namespace vandor::pump_curve;
  using vandor::curves::Limit;
  const Performance quantities[] = {
      {&HEADTAB, &HEADU, &HEADMIN, &HEADMAX, &HEADREF, &HEAD},
      {&POWERTAB, &BPOWERU, &BPOWERMIN, &BPOWERMAX, &BPOWERREF, &*BPOWER},
      {&PRESTAB, &PU, &PRESSMIN, &PRESSMAX, nullptr, &*P},
      {&PRESRATIOTAB, &PRATIOU, &PRATIOMIN, &PRATIOMAX, nullptr, &*PRATIO},
      {&PRESDIFFTAB, &PDIFFU, &PDIFFMIN, &PDIFFMAX, nullptr, &*PDIFF},
      {&HEADCOEFTAB, &HEADCOEFU, &HEADCOEFMIN, &HEADCOEFMAX, &HEADCOEFREF, &HEADCOEF}};
  const Performance& q = quantities[leaf.quantity];
  const bool reference = Reference(leaf);
  ZQ_REALVARIABLE& flow = reference ? *b.flowRef : *b.flowAct;
  ZQ_REALVARIABLE& value = reference ? *q.ref : *q.act;
  CurveStatement(m, *this, leaf.number, leaf.curveId,
                 {&NPOINT, &NPOINTS, reference ? &REFSHAFTSPEED : &ACTSHAFTSPEED, q.values, b.flows,
                  &COEFP, NPT.v(), b.flowU, q.u});
  // Pressure driven: the flow is bounded and the curve gives the value as
  // it is; otherwise the value is bounded and the flow passes through.
  if (PDRIVEN.v()) {
    Limit(m, leaf.number + 1, leaf.flowLimitId, *b.flowU, *b.flowMin, *b.flowMax, flow);
    m.eq(leaf.number + 2, value == *q.u);
  } else {
    Limit(m, leaf.number + 3, leaf.valueLimitId, *q.u, *q.min, *q.max, value);
    m.eq(leaf.number + 4, flow == *b.flowU);
  }
}

template <class M>
void ZQ_PUMPPERFCURVE::efficiencyLeaf(M& m, const FlowBranch& b, bool reference) {
  using namespace vandor::pump_curve;
  const int number = b.effNumber + (reference ? 0 : 2);
  const int* ids = b.effIds + (reference ? 0 : 2);
  CurveStatement(m, *this, number, ids[0],
                 {&NPOINTE, &NPOINTSE, reference ? &REFSHAFTSPEED : &ACTSHAFTSPEED, &EFFTAB,
                  b.effFlows, &COEFE, NPTE.v(), reference ? b.effFlowRef : b.effFlowAct, &EFFU});
  vandor::curves::Limit(m, number + 1, ids[1], EFFU, EFFMIN, EFFMAX, reference ? EFFREF : EFF);
}
