// The system library's section model and the option and parameter types of
// a one-dimensional domain.
//
// ZQ_SECTIONDATAMODEL holds one section of a domain; the domain's node
// placement reads and writes it, the section itself has no equations and
// no assignments.  Two vocabularies name its counts differently; in this
// library the names below hold, with these aliases:
//   NUMINTERVALS   the section's node-interval count n; the distribution
//                  calls it the "element count n_k" (and ENDNODE the sum
//                  of the element counts: it means interval counts);
//   FIRSTNODE      the index f of the section's first node: "start node s_k";
//   NUMELEMENTS    the number of finite elements of the section (runs of
//                  NUMPOLYPOINTS + 1 intervals): "finite-element count m_k";
//   ELEMENTLENGTH  the step h the distribution's equations use: "step h_k";
//   INTERIOR       the section's interior nodes: "section interior".
// NUMINTERVALS and NUMELEMENTS are not the same count: never mix them up.
#pragma once
#include "boundary/frame.h"
#include "framework/option_type.h"
#include "framework/virtual.h"
#include "platform/base/variable_types.h"
#include "platform/system/ostrel.h"

// The discretisation methods, compared ignoring case.  The domain assigns
// no default; the type's is "BFD1".
ZQ_OPTION_TYPE(ZQ_DISCRETIZATIONMETHODPARAM,
               "BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"", "BFD1")

// Spatial derivatives of a distributed variable: either sign, any size.
ZQ_VARIABLE_TYPE(ZQ_PARTIALDERIVATIVE, 0.0, -1e20, 1e20)

namespace vandor::distribution {
// An integer parameter type with a default value and a lower bound, which
// refuses a user's value below it.  Assignments of models are the models'
// own to keep in range: the domain's placement tests what it reads.
template <int Default, int Lowest>
class BoundedInteger : public ZQ_INTEGERPARAMETER {
 public:
  explicit BoundedInteger(bool construct = true) : ZQ_INTEGERPARAMETER(false) {
    if (construct) InitializeSystemAttributes();
  }
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value value{KRValue(Default)};
    return &value;
  }
  int Assign(ZQ_Value* value) override {
    if (value != nullptr && value->level() == ZQ_UserLevel && value->value().Real() < Lowest)
      return -1;
    return ZQ_INTEGERPARAMETER::Assign(value);
  }
};
}  // namespace vandor::distribution

// Number of sections: at least 1, default 1.
class ZQ_NUMSECTIONSPARAM : public vandor::distribution::BoundedInteger<1, 1> {
 public:
  using BoundedInteger::BoundedInteger;
  ZQ_NUMSECTIONSPARAM& operator*() { return *this; }
};

// Interior points of an element: at least 0, default 0, so that the two
// methods that assign none ("BFD1", "FFD1") lay out elements of one node
// interval each.
class ZQ_POLYPOINTSPARAM : public vandor::distribution::BoundedInteger<0, 0> {
 public:
  using BoundedInteger::BoundedInteger;
  ZQ_POLYPOINTSPARAM& operator*() { return *this; }
};

class ZQ_SECTIONDATAMODEL : public ZQ_Frame<ZQ_SECTIONDATAMODEL, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_SECTIONDATAMODEL(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model SECTIONDATAMODEL\t2006.5"; }

  ZQ_Virtual<ZQ_REALPARAMETER> START;
  ZQ_Virtual<ZQ_REALPARAMETER> SPACINGPREFERENCE;
  ZQ_Virtual<ZQ_REALPARAMETER> NODESPACING;
  ZQ_REALPARAMETER LENGTH;
  ZQ_INTEGERPARAMETER NUMINTERVALS;
  ZQ_INTEGERPARAMETER FIRSTNODE;
  ZQ_INTEGERPARAMETER NUMELEMENTS;
  ZQ_REALPARAMETER ELEMENTLENGTH;
  ZQ_INTEGERSET INTERIOR;

  template <class R>
  void members(R& r) {
    r(START, "START", nullptr);
    r(SPACINGPREFERENCE, "SPACINGPREFERENCE", nullptr);
    r(NODESPACING, "NODESPACING", nullptr);
    r(LENGTH, "LENGTH", nullptr);
    r(NUMINTERVALS, "NUMINTERVALS", nullptr);
    r(FIRSTNODE, "FIRSTNODE", nullptr);
    r(NUMELEMENTS, "NUMELEMENTS", nullptr);
    r(ELEMENTLENGTH, "ELEMENTLENGTH", nullptr);
    r(INTERIOR, "INTERIOR", nullptr);
  }
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_SECTIONDATAMODEL)
