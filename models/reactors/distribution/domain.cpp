// The domain's dimensions, its node placement and the exports of both types.
#include "models/reactors/distribution/domain.h"

#include "framework/distribution/node_placement.h"

template class ZQ_External<ZQ_DOMAINREV>;
template class ZQ_Virtual<ZQ_DOMAINREV>;
template class ZQ_External<ZQ_LENGTHDOMAINREV>;
template class ZQ_Virtual<ZQ_LENGTHDOMAINREV>;

namespace {

// The object linked to a slot, null while there is none (a default object
// that could not be made).  Read without the lookup report: the domain
// tests for presence itself.
template <class T>
T* Linked(ZQ_Virtual<T>& slot) {
  return dynamic_cast<T*>(slot.VirtualLink());
}

// The domain's members by role, for the shared placement.
struct DomainView {
  ZQ_DOMAINREV& d;
  ZQ_REALPARAMETER& length() { return orSentinel(Linked(d.LENGTH)); }
  ZQ_REALPARAMETER& spacing() { return orSentinel(Linked(d.SPACINGPREFERENCE)); }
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
    auto* array = Linked(d.SECTION);
    ZQ_SECTIONDATAMODEL* s = array != nullptr ? array->Element(i) : nullptr;
    if (s == nullptr || s->START.VirtualLink() == nullptr ||
        s->SPACINGPREFERENCE.VirtualLink() == nullptr || s->NODESPACING.VirtualLink() == nullptr)
      return nullptr;
    return s;
  }
  // An element made only at the end of this call: the sentinel, which
  // takes no assignment, so the statement lands in the next round.
  ZQ_REALPARAMETER& value(int k) {
    auto* nodes = Linked(d.VALUE);
    return orSentinel(nodes != nullptr ? nodes->Element(k) : nullptr);
  }
  ZQ_REALPARAMETER& polyPoint(int p) { return orSentinel(d.POLYPOINT.Element(p)); }
  static ZQ_REALPARAMETER& orSentinel(ZQ_REALPARAMETER* e) {
    return e != nullptr ? *e : vandor::Sentinel<ZQ_REALPARAMETER>();
  }
  std::string name() { return d.PathName(); }
};

}  // namespace

void ZQ_DOMAINREV::dims() {
  if (auto* sections = Linked(SECTION)) sections->SetDim(ZQ_SECTION_SET1);
  if (auto* nodes = Linked(VALUE)) nodes->SetDim(ZQ_VALUE_SET1);
  POLYPOINT.SetDim(ZQ_POLYPOINT_SET1);
}

template <class A>
void ZQ_DOMAINREV::internalSets(A& a) {
  DomainView view{*this};
  vandor::distribution::SizeDomainSets(view, a, m_laidOut, ZQ_SECTION_SET1, ZQ_VALUE_SET1,
                                       ZQ_POLYPOINT_SET1);
}

template <class A>
void ZQ_DOMAINREV::assignments(A& a) {
  DomainView view{*this};
  m_laidOut = vandor::distribution::PlaceNodes(view, a);
}

VR_MODEL_EXPORTS(DOMAINREV)
VR_MODEL_EXPORTS(LENGTHDOMAINREV)

// A model that refers to a domain builds its frame too (a top-level
// holder's stand-in): the hooks are made here, once.
template void ZQ_DOMAINREV::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_DOMAINREV::assignments<vandor::Assigner>(vandor::Assigner&);
