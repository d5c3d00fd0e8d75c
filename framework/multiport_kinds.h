// The three kinds of the polymer multiport: multi-inlet, multi-outlet and
// multi-inlet-outlet.  They differ only in their class.
#pragma once
#include "framework/materialport_rp_si.h"
#include "framework/multiport.h"

#define ZQ_MULTIPORT_KIND(NAME)                                        \
  class NAME : public ZQ_MULTIPORT<ZQ_MATERIALPORTRP_SI> {             \
   public:                                                             \
    NAME() = default;                                                  \
    NAME& operator*() { return *this; }                                \
  };

ZQ_MULTIPORT_KIND(ZQ_ZQ_MIMATERIALPORTRP_SI)
ZQ_MULTIPORT_KIND(ZQ_ZQ_MOMATERIALPORTRP_SI)
ZQ_MULTIPORT_KIND(ZQ_ZQ_MIOMATERIALPORTRP_SI)

#undef ZQ_MULTIPORT_KIND
