// The plug-flow polymer kinetics selector (POLPLUG) of the lumped
// plug-flow reactor: the kinetics chosen by the holder's POLMETHOD and
// POLKINETICS (selector.h), the free-radical kinetics with the
// categorised gel effect (FREERADICAL over FRGLOBAL).  The molar rates
// take the liquid volume: RATEPOL(c)·MWS(c) = RI(c)·VL.
#pragma once
#include "models/polymers/freeradical/freeradical.h"
#include "models/polymers/polplug/selector.h"

class ZQ_POLPLUG : public vandor::polplug::Selector<ZQ_POLPLUG, ZQ_FRGLOBAL, ZQ_FREERADICAL> {
 public:
  explicit ZQ_POLPLUG(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model POLPLUG\t2006.5"; }
  ZQ_POLPLUG& operator=(const ZQ_POLPLUG& o);

  static constexpr bool kDistributed = false;
  // PREACTIONP_MOL, PREACTIONPZN_MOL, PREACTIONPIO_MOL, PMOLWEIGHT.
  static constexpr int kCalls[] = {334789688, 334791392, 334792784, 334793624};

  ZQ_External<ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT>> MWSEGS;  // linked, read by nothing
  ZQ_VOLUME VL;

  VR_EQUATIONS;
};
