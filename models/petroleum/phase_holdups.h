// The holdups and volumes of a petroleum-column stage's phases (the stage,
// the reboiler stage), written once: with one liquid the overall holdup
// split by the fractions and each phase's volume (statements `first` to +
// 4); with free water the two liquids mixed by BETA, their holdups, molar
// weight, densities and volumes (`first` + 5 to + 19).  The holder writes
// its own closing volume statement after them (the stage adds the
// volumes, the reboiler sums them from the fractions).
#pragma once
#include "boundary/dsl.h"
#include "models/common/two_liquid_mixing.h"

namespace vandor::column {

template <class M, class Holder>
void PhaseHoldups(M& m, int first, Holder& d, bool vapourLiquid, bool freeWater) {
  using namespace vandor::dsl;
  namespace two = vandor::two_liquid;
  if (vapourLiquid) {
    m.eq(first, d.M == d.ML + d.MV);
    m.eq(first + 1, d.ML == d.LF * d.M);
    m.eq(first + 2, d.ML == d.VL * d.RHOL);
    m.eq(first + 3, d.MV == d.VV * d.RHOV);
    m.eq(first + 4, d.V == d.VL + d.VV);
  } else if (freeWater) {
    two::ShareWhereDry(m, first + 5, d.BETA, d.LF1, d.LF2);
    two::Composition(m, first + 6, d.ComponentList, d.X, d.X1, d.X2, d.BETA);
    two::Value(m, first + 7, d.HL, d.HL1, d.HL2, d.BETA);
    m.eq(first + 8, d.M == d.ML1 + d.ML2 + d.MV);
    m.eq(first + 9, d.ML == d.ML1 + d.ML2);
    m.eq(first + 10, d.ML == d.LF * d.M);
    m.eq(first + 11, d.ML1 == d.LF1 * d.M);
    m.eq(first + 12, d.ML2 == d.LF2 * d.M);
    two::Value(m, first + 13, d.MWL, d.MWL1, d.MWL2, d.BETA);
    m.eq(first + 14, d.ML1 == d.VL1 * d.RHOL1);
    m.eq(first + 15, d.ML2 == d.VL2 * d.RHOL2);
    two::Density(m, first + 16, d.RHOL, d.RHOL1, d.RHOL2, d.BETA);
    m.eq(first + 17, d.RHOML == d.RHOL * d.MWL);
    m.eq(first + 18, d.MV == d.VV * d.RHOV);
    m.eq(first + 19, d.VL == d.VL1 + d.VL2);
  }
}

// M = the sum of the component holdups MC.
template <class M, class Holder>
void OverallHoldup(M& m, int number, Holder& d) {
  using namespace vandor::dsl;
  m.eq(number, d.M == sum(d.ComponentList, [&d](const char* c) { return term(d.MC(c)); }));
}

}  // namespace vandor::column
