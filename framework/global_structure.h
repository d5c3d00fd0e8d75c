// ZQ_GLOBALSTRUCTUREREFNAME<S>: a text member naming a flowsheet structure
// of type S (or derived from S).
#pragma once
#include "boundary/lookup.h"
#include "platform/zek/zek_members.h"

template <class S>
class ZQ_GLOBALSTRUCTUREREFNAME : public ZQ_GlobalStructureRefBase {
 public:
  ZQ_GLOBALSTRUCTUREREFNAME() { InitializeSystemAttributes(); }
  ZQ_GLOBALSTRUCTUREREFNAME(const ZQ_GLOBALSTRUCTUREREFNAME& o) = default;
  ZQ_GLOBALSTRUCTUREREFNAME& operator=(const ZQ_GLOBALSTRUCTUREREFNAME& o) {
    ZQ_GlobalStructureRefBase::operator=(o);
    return *this;
  }

  // The named structure, or the dummy instance while the name does not
  // resolve.
  S& operator*() {
    if (S* s = dynamic_cast<S*>(Dereference())) return *s;
    vandor::ReportMissing("structure reference " + PathName() + " has no structure");
    return vandor::Sentinel<S>();
  }
  operator S&() { return **this; }

  ZQ_ModelType* CreateDummyInstance() override { return vandor::NewObject<S>(); }
  bool CheckCompatibleStructureType(ZQ_ModelType* candidate) override {
    return candidate->ContainerDerivesFrom(S::ZQ_ContainerId());
  }
};
