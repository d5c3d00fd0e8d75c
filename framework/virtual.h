// ZQ_Virtual<T>: a replaceable sub-model slot.  Its text names the concrete
// type; the object linked to it is reached through operator*.
#pragma once
#include "boundary/lookup.h"
#include "platform/zek/zek_members.h"

template <class T>
class ZQ_Virtual : public ZQ_VirtualBase {
 public:
  ZQ_Virtual() { InitializeSystemAttributes(); }
  ZQ_Virtual(const ZQ_Virtual& o) = default;
  ZQ_Virtual& operator=(const ZQ_Virtual& o) {
    ZQ_VirtualBase::operator=(o);
    return *this;
  }

  T& operator*() {
    if (T* linked = dynamic_cast<T*>(VirtualLink())) return *linked;
    vandor::ReportMissing("slot " + PathName() + " holds no object");
    return vandor::Sentinel<T>();
  }

  // A default object for the slot: T built with its construct flag (a
  // container, parameter or variable type) or empty (an array, a multiport).
  ZQ_Type* NewDefaultVirtual() override { return vandor::NewObject<T>(); }
  const char* VirtualBaseType() override { return T::ZQ_ContainerId(); }
};
