// The distributed plug-flow polymer kinetics selector (POLPLUGPDE),
// evaluated per grid point of the distributed reactor: the kinetics
// chosen as POLPLUG chooses them (selector.h), the free-radical kinetics
// with numbered gel-effect correlations (FREERADICAL2 over FRGLOBAL2).
// The rates are per unit volume already: RATEPOL(c)·MWS(c) = RI(c).
#pragma once
#include "models/polymers/freeradical2/freeradical2.h"
#include "models/polymers/polplug/selector.h"

class ZQ_POLPLUGPDE
    : public vandor::polplug::Selector<ZQ_POLPLUGPDE, ZQ_FRGLOBAL2, ZQ_FREERADICAL2> {
 public:
  explicit ZQ_POLPLUGPDE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model POLPLUGPDE\t2006.5"; }
  ZQ_POLPLUGPDE& operator=(const ZQ_POLPLUGPDE& o);

  static constexpr bool kDistributed = true;
  // PREACTIONP_MOL, PREACTIONPZN_MOL, PREACTIONPIO_MOL, PMOLWEIGHT.
  static constexpr int kCalls[] = {334837368, 334839072, 334840464, 334841304};

  VR_EQUATIONS;
};
