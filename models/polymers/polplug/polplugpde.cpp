// The distributed plug-flow polymer kinetics selector: its instantiation,
// copy and exports.
#include "models/polymers/polplug/polplugpde.h"

#include "models/polymers/polplug/selector_impl.h"

ZQ_POLPLUGPDE& ZQ_POLPLUGPDE::operator=(const ZQ_POLPLUGPDE& o) {
  if (this == &o) return *this;
  copyFrom(o);
  return *this;
}

template <class M>
void ZQ_POLPLUGPDE::equationsBody(M& m) {
  selectorEquations(m);
}

// The hooks the frame calls, made here once: an object made elsewhere (a
// holder's array element) finds them in the library.
template void vandor::polplug::Selector<ZQ_POLPLUGPDE, ZQ_FRGLOBAL2, ZQ_FREERADICAL2>::members(vandor::Registrar&);
template void vandor::polplug::Selector<ZQ_POLPLUGPDE, ZQ_FRGLOBAL2, ZQ_FREERADICAL2>::internalSets(vandor::Assigner&);
template void vandor::polplug::Selector<ZQ_POLPLUGPDE, ZQ_FRGLOBAL2, ZQ_FREERADICAL2>::assignments(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_POLPLUGPDE)
VR_MODEL_EXPORTS(POLPLUGPDE)
