#include "platform/system/ostrel.h"

void ZQ_RegisterGenericMembers(ZQ_Container& self, ZQ_COMPONENTLISTNAME& list) {
  list.AddProperty(&self, "ComponentList", "Component list", ZQ_DirNone, false);
}

namespace {
bool sameId(const char* id, const char* name) { return KRValue::CompareCI(id, name) == 0; }
}  // namespace

#define ZQ_GENERIC_BASE_OPS(CLASS, BASE)                                               \
  CLASS::CLASS(bool construct) {                                                       \
    if (construct) Construct();                                                        \
  }                                                                                    \
  bool CLASS::ContainerDerivesFrom(const char* name) {                                 \
    return sameId(ZQ_ContainerId(), name) || BASE::ContainerDerivesFrom(name);         \
  }                                                                                    \
  void CLASS::Construct() { ZQ_RegisterGenericMembers(*this, ComponentList); }

ZQ_GENERIC_BASE_OPS(ZQ_GENERICMODEL, ZQ_ModelTypeEx)
ZQ_GENERIC_BASE_OPS(ZQ_GENERICSTRUCTURE, ZQ_StructureTypeEx)
ZQ_GENERIC_BASE_OPS(ZQ_GENERICSTREAM, ZQ_ModelTypeEx)
ZQ_GENERICPORT::ZQ_GENERICPORT(bool construct) {
  if (construct) Construct();
}
bool ZQ_GENERICPORT::ContainerDerivesFrom(const char* name) {
  return sameId(ZQ_ContainerId(), name) || ZQ_PortTypeEx::ContainerDerivesFrom(name);
}
void ZQ_GENERICPORT::Construct() {
  ZQ_RegisterGenericMembers(*this, ComponentList);
  LINKED.AddProperty(this, "LINKED", "Port is connected", ZQ_DirNone, false);
}

bool ZQ_CONTROLPORT::ContainerDerivesFrom(const char* name) {
  return sameId(ZQ_ContainerId(), name) || ZQ_GENERICPORT::ContainerDerivesFrom(name);
}
