// What both inlet mixers register after their global links, in this
// order: the feed count, the pressure-driven switch, the four mixed
// quantities and the required feed multiport.
#pragma once
#include "platform/zek/zek.h"

namespace vandor::inlet_mixing {

template <class R, class Mixer>
void RegisterMixed(R& r, Mixer& x) {
  r(x.NC, "NC", nullptr);
  r(x.PDRIVEN, "PDRIVEN", "Model is pressure driven");
  r(x.FIN, "FIN", "Total molar flow rate of inlet streams");
  r(x.ZIN, "ZIN", "Mean composition of inlet streams");
  r(x.HIN, "HIN", "Mean molar enthalpy of inlet streams");
  r(x.PIN, "PIN", "Inlet pressure");
  r.port(x.IN_F, "IN_F", "Feed (Required; one or more)", ZQ_DirInput);
}

}  // namespace vandor::inlet_mixing
