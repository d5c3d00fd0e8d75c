// The members, assignments and equations of a variable distributed over a
// one-dimensional domain, written once for the library's distribution
// (ZQ_DISTRIBUTION1DREV over ZQ_DOMAINREV) and the system library's
// (ZQ_DISTRIBUTION1D over ZQ_DOMAIN), the same model under two identities.
//
// The distribution holds the variable at every node of its domain (VALUE
// over 0 .. N, N the domain's ENDNODE) and writes the equations that tie
// its first and second spatial derivatives (DDX, D2DX2) and its integral
// over each node interval (IDX, with IDX(0) = 0) to the node values, by the
// discretisation method the domain names.  The holder links XDOMAIN to a
// laid-out domain; a top-level distribution gets a domain of its own from
// the flowsheet.  The holder uses the arrays in its own equations;
// DIRECTION (fixed at 1 by default) chooses or weights the upwind side of
// "BFD1", "BFD2" and "UBFD4".  VALUE is a slot: a holder may bind an array
// of its own whose elements derive from ZQ_REALVARIABLE (pressures,
// enthalpies), which then keep their own type's bounds and defaults.
//
// More on it: README.md in this folder, section "distribution_model.h".
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "platform/base/variable_types.h"
#include "platform/system/distribution_types.h"

namespace vandor::distribution {

template <class Self, class Domain>
class DistributionModel : public ZQ_Frame<Self, ZQ_GENERICMODEL> {
 public:
  using DomainType = Domain;

  ZQ_External<Domain> XDOMAIN;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALVARIABLE>> VALUE;
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE;
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED;
  ZQ_INTEGERSET ZQ_DIRECTION_SET1;
  ZQ_ARRAY_I<ZQ_REALVARIABLE> DIRECTION;
  ZQ_STRINGSET INTEGRALS;
  ZQ_INTEGERSET ZQ_DDX_SET1;
  ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE> DDX;
  ZQ_INTEGERSET ZQ_D2DX2_SET1;
  ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE> D2DX2;
  ZQ_INTEGERSET ZQ_IDX_SET1;
  ZQ_ARRAY_I<ZQ_REALVARIABLE> IDX;

  template <class R>
  void members(R& r) {
    r(XDOMAIN, "XDOMAIN", nullptr);
    r(ZQ_VALUE_SET1, "ZQ_VALUE_SET1", nullptr);
    r(VALUE, "VALUE", "Variable value at a node point");
    r(HIGHESTORDERXDERIVATIVE, "HIGHESTORDERXDERIVATIVE", nullptr);
    r(HIGHESTORDERXDERIVATIVEUSED, "HIGHESTORDERXDERIVATIVEUSED", nullptr);
    r(ZQ_DIRECTION_SET1, "ZQ_DIRECTION_SET1", nullptr);
    r(DIRECTION, "DIRECTION", nullptr);
    r(INTEGRALS, "INTEGRALS", "Integrals to be calculated. Valid value: idx");
    r(ZQ_DDX_SET1, "ZQ_DDX_SET1", nullptr);
    r(DDX, "DDX", "1st-order partial deriv wrt x");
    r(ZQ_D2DX2_SET1, "ZQ_D2DX2_SET1", nullptr);
    r(D2DX2, "D2DX2", "2nd-order partial deriv wrt x");
    r(ZQ_IDX_SET1, "ZQ_IDX_SET1", nullptr);
    r(IDX, "IDX", "integral of distributed variable over X domain");
  }
  void dims();
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The derivatives its rows give from the nodes they weigh (below).
  void starts(vandor::Starter& s);

  // Refuses sections too short for the method, then the frame's set-up.
  int SetUpEquations() override {
    if (!sectionsFit()) return -1;
    return ZQ_Frame<Self, ZQ_GENERICMODEL>::SetUpEquations();
  }
  bool sectionsFit();

  VR_EQUATIONS;
};

}  // namespace vandor::distribution
