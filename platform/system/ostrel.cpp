#include "platform/system/ostrel.h"

void ZQ_RegisterGenericMembers(ZQ_Container& self, ZQ_COMPONENTLISTNAME& list) {
  list.AddProperty(&self, "ComponentList", "Component list", ZQ_DirNone, false);
}

namespace {
bool sameId(const char* id, const char* name) { return KRValue::CompareCI(id, name) == 0; }
}  // namespace

#define ZQ_DERIVES_FROM(CLASS, BASE)                                                   \
  bool CLASS::ContainerDerivesFrom(const char* name) {                                 \
    return sameId(ZQ_ContainerId(), name) || BASE::ContainerDerivesFrom(name);         \
  }

#define ZQ_GENERIC_BASE_OPS(CLASS, BASE)                                               \
  CLASS::CLASS(bool construct) {                                                       \
    if (construct) Construct();                                                        \
  }                                                                                    \
  ZQ_DERIVES_FROM(CLASS, BASE)

ZQ_GENERIC_BASE_OPS(ZQ_GENERICMODEL, ZQ_ModelTypeEx)
ZQ_GENERIC_BASE_OPS(ZQ_GENERICSTRUCTURE, ZQ_StructureTypeEx)
ZQ_GENERIC_BASE_OPS(ZQ_GENERICSTREAM, ZQ_ModelTypeEx)
ZQ_GENERIC_BASE_OPS(ZQ_GENERICPORT, ZQ_PortTypeEx)
ZQ_DERIVES_FROM(ZQ_CONTROLPORT, ZQ_GENERICPORT)

void ZQ_GENERICMODEL::Construct() { ZQ_RegisterGenericMembers(*this, ComponentList); }
void ZQ_GENERICSTRUCTURE::Construct() { ZQ_RegisterGenericMembers(*this, ComponentList); }
void ZQ_GENERICSTREAM::Construct() { ZQ_RegisterGenericMembers(*this, ComponentList); }
void ZQ_GENERICPORT::Construct() {
  ZQ_RegisterGenericMembers(*this, ComponentList);
  LINKED.AddProperty(this, "LINKED", "Port is connected", ZQ_DirNone, false);
}

void ZQ_BASE_II::SetDim(ZQ_Set& a, ZQ_Set& b) { BindDims({&a, &b}); }
void ZQ_BASE_IS::SetDim(ZQ_Set& a, ZQ_Set& b) { BindDims({&a, &b}); }
void ZQ_BASE_SI::SetDim(ZQ_Set& a, ZQ_Set& b) { BindDims({&a, &b}); }
void ZQ_BASE_SS::SetDim(ZQ_Set& a, ZQ_Set& b) { BindDims({&a, &b}); }
void ZQ_BASE_III::SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c) { BindDims({&a, &b, &c}); }
void ZQ_BASE_SII::SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c) { BindDims({&a, &b, &c}); }
void ZQ_BASE_SIS::SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c) { BindDims({&a, &b, &c}); }
void ZQ_BASE_SSS::SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c) { BindDims({&a, &b, &c}); }
void ZQ_BASE_SISS::SetDim(ZQ_Set& a, ZQ_Set& b, ZQ_Set& c, ZQ_Set& d) {
  BindDims({&a, &b, &c, &d});
}
