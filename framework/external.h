// ZQ_External<T>: a member of type T of the enclosing model, linked by name
// by the host.  Reached through operator* exactly like an own member.
#pragma once
#include <string>

#include "boundary/lookup.h"
#include "platform/zek/zek_members.h"

template <class T>
class ZQ_External : public ZQ_ExternalBase {
 public:
  ZQ_External() = default;
  ZQ_External(const ZQ_External& o) = default;
  ZQ_External& operator=(const ZQ_External& o) {
    ZQ_ExternalBase::operator=(o);
    return *this;
  }

  // The linked target; while the reference is unlinked (or linked to
  // something of another type) the sentinel of T, with a lookup error.
  T& operator*() {
    if (T* target = dynamic_cast<T*>(ExternalLink())) return *target;
    vandor::ReportMissing("external reference " + PathName() + " is not linked");
    return vandor::Sentinel<T>();
  }

  const char* ExternalTypeName() override { return T::ZQ_ContainerId(); }
  bool IsCompatibleTarget(ZQ_Containable* candidate) override {
    return dynamic_cast<T*>(candidate) != nullptr;
  }
  ZQ_Type* NewStandInTarget() override { return vandor::NewObject<T>(); }
};
