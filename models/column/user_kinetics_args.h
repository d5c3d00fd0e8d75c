// Array arguments of the user kinetics routines, bound the one way both
// user-routine kinetics models bind them: a vector over the component
// list, the stoichiometric matrix, and the user's value vectors.
#pragma once
#include "boundary/dsl.h"

namespace vandor::user_kinetics {

// One element per component, in the list's order.
template <class Proc, class Array>
void ComponentVector(Proc& p, ZQ_COMPONENTLISTNAME& list, Array& values) {
  p.Argument();
  p.SetDimensionSize(dsl::valueOf(list).SetSize());
  for (const char* c : dsl::each(list)) p.Element(values(c));
}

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

}  // namespace vandor::user_kinetics
