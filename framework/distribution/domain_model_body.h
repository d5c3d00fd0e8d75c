// The build hooks of a one-dimensional domain (domain_model.h).  Included
// only by the file that instantiates a domain class, with
// VR_DOMAIN_HOOKS(class) there.
#pragma once
#include <string>

#include "framework/distribution/domain_model.h"
#include "framework/distribution/node_placement.h"

namespace vandor::distribution {

// The domain's members by role, for the shared placement.
template <class Domain>
struct DomainView {
  Domain& d;
  ZQ_REALPARAMETER& length() { return orSentinel(dynamic_cast<ZQ_REALPARAMETER*>(d.LENGTH.VirtualLink())); }
  ZQ_REALPARAMETER& spacing() {
    return orSentinel(dynamic_cast<ZQ_REALPARAMETER*>(d.SPACINGPREFERENCE.VirtualLink()));
  }
  ZQ_INTEGERPARAMETER& sections() { return d.NUMSECTIONS; }
  ZQ_INTEGERPARAMETER& minNodes() { return d.MINNODECOUNT; }
  ZQ_INTEGERPARAMETER& polyPoints() { return d.NUMPOLYPOINTS; }
  ZQ_INTEGERPARAMETER& highestOrder() { return d.HIGHESTORDERDERIVATIVE; }
  ZQ_INTEGERPARAMETER& endNode() { return d.ENDNODE; }
  ZQ_STRINGPARAMETER& method() { return d.DISCRETIZATIONMETHOD; }
  ZQ_STRINGPARAMETER& smoothing() { return d.USESMOOTHING; }
  ZQ_INTEGERSET& interior() { return d.INTERIOR; }
  // A section whose slots are not linked yet counts as missing.
  ZQ_SECTIONDATAMODEL* section(int i) {
    ZQ_SECTIONDATAMODEL* s = (*d.SECTION).Element(i);
    if (s == nullptr || s->START.VirtualLink() == nullptr ||
        s->SPACINGPREFERENCE.VirtualLink() == nullptr || s->NODESPACING.VirtualLink() == nullptr)
      return nullptr;
    return s;
  }
  // An element made only at the end of this call: the sentinel, which
  // takes no assignment, so the statement lands in the next round.
  ZQ_REALPARAMETER& value(int k) { return orSentinel((*d.VALUE).Element(k)); }
  ZQ_REALPARAMETER& polyPoint(int p) { return orSentinel(d.POLYPOINT.Element(p)); }
  static ZQ_REALPARAMETER& orSentinel(ZQ_REALPARAMETER* e) {
    return e != nullptr ? *e : vandor::Sentinel<ZQ_REALPARAMETER>();
  }
  std::string name() { return d.PathName(); }
};

template <class Self>
void DomainModel<Self>::dims() {
  (*SECTION).SetDim(ZQ_SECTION_SET1);
  (*VALUE).SetDim(ZQ_VALUE_SET1);
  POLYPOINT.SetDim(ZQ_POLYPOINT_SET1);
}

template <class Self>
template <class A>
void DomainModel<Self>::internalSets(A& a) {
  DomainView<DomainModel> view{*this};
  SizeDomainSets(view, a, m_laidOut, ZQ_SECTION_SET1, ZQ_VALUE_SET1, ZQ_POLYPOINT_SET1);
}

template <class Self>
template <class A>
void DomainModel<Self>::assignments(A& a) {
  DomainView<DomainModel> view{*this};
  m_laidOut = PlaceNodes(view, a);
}

}  // namespace vandor::distribution

// The hooks of domain class CLASS, made once in the file that includes
// this: every model that refers to a domain builds its frame too.
#define VR_DOMAIN_HOOKS(CLASS)                                                               \
  template void vandor::distribution::DomainModel<CLASS>::dims();                            \
  template void vandor::distribution::DomainModel<CLASS>::internalSets<vandor::Assigner>(    \
      vandor::Assigner&);                                                                    \
  template void vandor::distribution::DomainModel<CLASS>::assignments<vandor::Assigner>(     \
      vandor::Assigner&);
