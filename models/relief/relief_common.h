// The relief flow methods: what every model of this folder shares.
//
// Each flow method is a complete model held by the relief valve block as
// the one element of a flow-method array (FSIMPLE, FVAP, FSC, ...); the
// block ties the method's inputs (inlet state, area ratio, exit pressure
// ratio) to its own values, equates FLUX with its absolute mass flux and
// reads CRITICAL_FLOW back.  A method sees only its own members and can
// stand alone with those inputs fixed.
//
// Conventions of the family:
//  - Structural choices (option tests, presence ranges, INITIALIZE and
//    CONSTANTSIGMA tests) are taken when the equations are set up and kept
//    until the next set-up: JacPattern, Residuals and Jacobian follow the
//    set-up's choice, so a later option change cannot move entries off
//    their registered places.  Run-time conditions (critical or not) are
//    decided afresh at every evaluation.
//  - The run-time conditions carry the names the integrator reports, the
//    generated "ZQ_If<n>" or a name of their own.
//  - No divisor, logarithm or root is guarded beyond what the equations
//    hold themselves: a zero divisor gives a non-finite residual, which the
//    host reports by model and equation name.
//  - The pieces below (the regime branch, the heat-capacity calls and their
//    polymer variant) are written here once.
#pragma once
#include "boundary/dsl.h"
#include "models/column/component_vector.h"

namespace vandor::relief {

// One branch of a flow-regime choice: `tie` under its statement, then the
// critical-flow flag, 1 on the critical branch (the residual -1.0 + flag)
// and 0 otherwise (the single-term equation).
template <class M, class TieName, class Tie, class FlagName, class Flag>
void RegimeBranch(M& m, TieName tieName, const Tie& tie, FlagName flagName, Flag& flag,
                  bool critical) {
  using namespace vandor::dsl;
  m.eq(tieName, tie);
  if (critical)
    m.eq(flagName, -1.0 + flag);
  else
    m.eq(flagName, single(flag));
}

// A phase property at the inlet state: temperature, pressure, the
// composition over the component list, then the output.
template <class P, class M, class Model, class Composition, class Out>
void PhaseCall(M& m, const char* name, int id, int flag, Model& model, Composition& x, Out& out) {
  m.template call<P>(name, id, flag, 0, &model.ComponentList, [&](P& p) {
    p.Argument(model.T);
    p.Argument(model.P);
    vandor::ComponentVector(p, model.ComponentList, x);
    p.Argument(out);
  });
}

// The same with the polymer attributes after the composition: the zeroth
// moment, the segment flows over SEGMENTS and the first moment.
template <class P, class M, class Model, class Composition, class Out>
void PolymerPhaseCall(M& m, const char* name, int id, int flag, Model& model, Composition& x,
                      Out& out) {
  m.template call<P>(name, id, flag, 0, &model.ComponentList, [&](P& p) {
    p.Argument(model.T);
    p.Argument(model.P);
    vandor::ComponentVector(p, model.ComponentList, x);
    p.Argument(model.ZMOMC);
    p.Argument();
    p.SetDimensionSize(vandor::dsl::valueOf(model.SEGMENTS).SetSize());
    for (const char* s : vandor::dsl::each(model.SEGMENTS)) p.Element(model.SFLOWC(s));
    p.Argument(model.SMOMC);
    p.Argument(out);
  });
}

// Even shares over the component list, one sequence number for the loop;
// an empty list assigns nothing.
template <class A, class Model, class Composition>
void EvenShares(A& a, int seq, Model& model, Composition& x) {
  for (const char* c : vandor::dsl::each(model.ComponentList))
    a(seq, x(c), 1.0 / vandor::SizeOfSet((*model.ComponentList).Components.v()));
}

}  // namespace vandor::relief
