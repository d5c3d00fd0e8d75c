// The plug-flow polymer kinetics selector: its instantiation, copy and
// exports.
#include "models/polymers/polplug/polplug.h"

#include "models/polymers/polplug/selector_impl.h"

ZQ_POLPLUG& ZQ_POLPLUG::operator=(const ZQ_POLPLUG& o) {
  if (this == &o) return *this;
  copyFrom(o);
  MWSEGS = o.MWSEGS;
  VL = o.VL;
  return *this;
}

template <class M>
void ZQ_POLPLUG::equationsBody(M& m) {
  selectorEquations(m);
}

// The hooks the frame calls, made here once: an object made elsewhere (a
// holder's array element) finds them in the library.
template void vandor::polplug::Selector<ZQ_POLPLUG, ZQ_FRGLOBAL, ZQ_FREERADICAL>::members(vandor::Registrar&);
template void vandor::polplug::Selector<ZQ_POLPLUG, ZQ_FRGLOBAL, ZQ_FREERADICAL>::internalSets(vandor::Assigner&);
template void vandor::polplug::Selector<ZQ_POLPLUG, ZQ_FRGLOBAL, ZQ_FREERADICAL>::assignments(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_POLPLUG)
VR_MODEL_EXPORTS(POLPLUG)
