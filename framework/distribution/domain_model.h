// The members and build hooks of a one-dimensional domain, written once for
// the library's domain (ZQ_DOMAINREV) and the system library's
// (ZQ_DOMAIN), which are the same model under two identities.
//
// A length coordinate that starts at the start of its first section and
// runs over LENGTH, cut into NUMSECTIONS sections, each cut into node
// intervals.  From the length, the section count, the preferred spacing and
// the discretisation method the domain decides in its assignments how many
// intervals each section has, where every node lies (VALUE over
// 0 .. ENDNODE), which nodes are interior and, for collocation, the points
// inside each element (POLYPOINT).  The placement itself is
// node_placement.h.  A distribution reads the layout; the domain writes no
// equations.
//
// SECTION, LENGTH, SPACINGPREFERENCE and VALUE are slots: a holder may bind
// members of its own to them (SECTION to an array of a section type derived
// from ZQ_SECTIONDATAMODEL) before the domain registers them.
//
// The hooks are defined in domain_model_body.h, included only where a
// domain class is instantiated.
#pragma once
#include "boundary/frame.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/system/distribution_types.h"

namespace vandor::distribution {

template <class Self>
class DomainModel : public ZQ_Frame<Self, ZQ_GENERICMODEL> {
 public:
  ZQ_INTEGERSET ZQ_SECTION_SET1;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_SECTIONDATAMODEL>> SECTION;
  ZQ_Virtual<ZQ_REALPARAMETER> LENGTH;
  ZQ_Virtual<ZQ_REALPARAMETER> SPACINGPREFERENCE;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALPARAMETER>> VALUE;
  ZQ_DISCRETIZATIONMETHODPARAM DISCRETIZATIONMETHOD;
  ZQ_YESNO USESMOOTHING;
  ZQ_NUMSECTIONSPARAM NUMSECTIONS;
  ZQ_INTEGERPARAMETER MINNODECOUNT;
  ZQ_POLYPOINTSPARAM NUMPOLYPOINTS;
  ZQ_INTEGERSET ZQ_POLYPOINT_SET1;
  ZQ_ARRAY_I<ZQ_REALPARAMETER> POLYPOINT;
  ZQ_INTEGERPARAMETER HIGHESTORDERDERIVATIVE;
  ZQ_INTEGERSET INTERIOR;
  ZQ_INTEGERPARAMETER ENDNODE;

  template <class R>
  void members(R& r) {
    r(ZQ_SECTION_SET1, "ZQ_SECTION_SET1", nullptr);
    r(SECTION, "SECTION", nullptr);
    r(LENGTH, "LENGTH", "Domain length");
    r(SPACINGPREFERENCE, "SPACINGPREFERENCE", "Preferred node spacing for domain");
    r(ZQ_VALUE_SET1, "ZQ_VALUE_SET1", nullptr);
    r(VALUE, "VALUE", "DO NOT EDIT - Location of each node in domain");
    r(DISCRETIZATIONMETHOD, "DISCRETIZATIONMETHOD", "Method used to calculate partial derivatives");
    r(USESMOOTHING, "USESMOOTHING", "Use smoothing to switch from forward to backward differencing");
    r(NUMSECTIONS, "NUMSECTIONS", "Number of sections in the domain");
    r(MINNODECOUNT, "MINNODECOUNT", nullptr);
    r(NUMPOLYPOINTS, "NUMPOLYPOINTS", nullptr);
    r(ZQ_POLYPOINT_SET1, "ZQ_POLYPOINT_SET1", nullptr);
    r(POLYPOINT, "POLYPOINT", nullptr);
    r(HIGHESTORDERDERIVATIVE, "HIGHESTORDERDERIVATIVE", nullptr);
    r(INTERIOR, "INTERIOR", nullptr);
    r(ENDNODE, "ENDNODE", "DO NOT EDIT - Index of the rightmost element in domain");
  }
  void dims();
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

 private:
  // Whether the last placement keeps the sections: it laid the domain out,
  // or a value found in a section stopped it.
  bool m_laidOut = true;
};

}  // namespace vandor::distribution
