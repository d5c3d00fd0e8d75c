// ZQ_Global<T>: a link to the flowsheet-wide value of T registered under the
// member's name.  A class declares its global links first, ordered by their
// names compared in lower case.
#pragma once
#include "boundary/lookup.h"
#include "platform/zek/zek_members.h"

template <class T>
class ZQ_Global : public ZQ_GlobalBase {
 public:
  ZQ_Global() = default;
  ZQ_Global(const ZQ_Global& o) = default;
  ZQ_Global& operator=(const ZQ_Global& o) {
    ZQ_GlobalBase::operator=(o);
    return *this;
  }

  T& operator*() {
    if (T* target = dynamic_cast<T*>(GlobalLink())) return *target;
    vandor::ReportMissing("global link " + PathName() + " is not linked");
    return vandor::Sentinel<T>();
  }

  ZQ_Type* NewDefaultGlobal() override { return vandor::NewObject<T>(); }
};
