// Arguments of the user kinetics routines, bound the one way both
// user-routine kinetics models bind them: the stoichiometric matrix, the
// user's value vectors, and the run of arguments the routines share
// (vectors over the component list through vandor::ComponentVector).
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"

namespace vandor::user_kinetics {

// The procedure mode of every user kinetics routine call.
inline constexpr int kRoutineMode = 50;

// The stoichiometric matrix, components by reactions, the component index
// running fastest.
template <class Proc, class Array>
void StoichiometricMatrix(Proc& p, ZQ_COMPONENTLISTNAME& list, ZQ_INTEGERSET& reactions,
                          Array& coef) {
  p.Argument();
  p.SetDimensionSize(dsl::valueOf(list).SetSize());
  p.SetDimensionSize(reactions.v().SetSize());
  for (int r : dsl::each(reactions))
    for (const char* c : dsl::each(list)) p.Element(coef(c, r));
}

// Elements 1 to the size parameter's current value.  A size below 1 binds
// an empty vector (its index set is empty too) rather than a negative
// dimension, which the binding would refuse.
template <class Proc, class Array>
void ValueVector(Proc& p, const ZQ_INTEGERPARAMETER& size, Array& values) {
  const int n = size.v() > 0 ? size.v() : 0;
  p.Argument();
  p.SetDimensionSize(n);
  for (int i : dsl::each(dsl::range(1, n))) p.Element(values(i));
}

// The run of arguments every user kinetics routine takes, from the
// composition to the phase split: Z[comp], F, COEF[comp, reac],
// DBLKINT[NBINT], DBLKREAL[NBREL], INTWORK, RELWORK, USERV, DRINT[NINT],
// DRREAL[NREL], INTWRK, RELWRK, NRTY, BETA, VF, LF.  Any model with the
// members of those names.
template <class Proc, class Model>
void StateAndUserData(Proc& p, Model& m) {
  ZQ_COMPONENTLISTNAME& list = m.ComponentList;
  ComponentVector(p, list, m.Z);
  p.Argument(m.F);
  StoichiometricMatrix(p, list, m.REACTIONS, m.COEF);
  ValueVector(p, m.NBINT, m.DBLKINT);
  ValueVector(p, m.NBREL, m.DBLKREAL);
  p.Argument(m.INTWORK);
  p.Argument(m.RELWORK);
  p.Argument(m.USERV);
  ValueVector(p, m.NINT, m.DRINT);
  ValueVector(p, m.NREL, m.DRREAL);
  p.Argument(m.INTWRK);
  p.Argument(m.RELWRK);
  p.Argument(m.NRTY);
  p.Argument(m.BETA);
  p.Argument(m.VF);
  p.Argument(m.LF);
}

// The phase volumes, the unit of measure and, last, the rates the routine
// returns, one per component: the tail of the stirred-tank and the
// tubular-reactor routines' arguments.
template <class Proc, class Model, class Rates>
void VolumesAndRates(Proc& p, Model& m, Rates& rates) {
  p.Argument(m.VV);
  p.Argument(m.VL);
  p.Argument(m.UOM);
  ComponentVector(p, m.ComponentList, rates);
}

// The tubular-reactor routine's arguments, its rates (per unit length of
// the reactor) going to `rates`.
template <class Proc, class Model, class Rates>
void TubularReactorArguments(Proc& p, Model& m, Rates& rates) {
  p.Argument(m.RXID);
  p.Argument(m.NCTYPE);
  p.Argument(m.NTUBE);
  p.Argument(m.L);
  p.Argument(m.DIAM);
  p.Argument(m.T);
  p.Argument(m.P);
  StateAndUserData(p, m);
  VolumesAndRates(p, m, rates);
}

}  // namespace vandor::user_kinetics
