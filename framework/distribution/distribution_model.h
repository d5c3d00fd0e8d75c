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
// Eleven equation groups are always taken, first + 1 .. first + 11: the
// integral start, then one per method in the order "BFD1", "BFD2", "FFD1",
// "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"; only the
// domain's method (case ignored) fills its group.  The blocks themselves
// are difference_blocks.h and collocation_blocks.h.
//
// Unknowns: a variable in no equation is no unknown.  That covers DDX(0)
// when HIGHESTORDERXDERIVATIVEUSED is 0 (the set keeps node 0), and D2DX2
// at a section join, which lies in the domain's INTERIOR under a first-
// order layout but gets no equation.
//
// Set-up refuses a section too short for its method's stencils ("BFD2"
// and "CFD4" need four intervals, "UBFD4" eight, "FFD2" and "CFD2" two,
// and the methods that integrate over elements of two or four intervals
// sections covered by them when "idx" is asked), and a collocation method
// whose NUMPOLYPOINTS is not its own (1, 2, 3): the message names the
// distribution, the section, the method and the interval count (or
// NUMPOLYPOINTS), and the domain is left as it is.
//
// Starts ("BFD1" and "FFD1"): each first derivative its row gives once
// the nodes the row weighs are known.  A smoothed "BFD1" row reads both
// neighbours, weighted by DIRECTION and 1 - DIRECTION: at a DIRECTION of 1
// (or 0) the node it weighs by 0 is not waited for, so that a holder's
// walk can step along the domain node by node (the row itself is as it
// is).  The walk's own order (follow) is not taken: it would give such a
// node from a row that weighs it by 0, at whatever value it holds.
//
// Hooks and equations are defined in distribution_model_body.h, included
// only where a distribution class is instantiated.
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
