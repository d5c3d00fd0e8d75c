// A variable distributed over a one-dimensional domain (DISTRIBUTION1DREV).
//
// The members, assignments, equations and section checks are shared with
// the system library's distribution
// (framework/distribution/distribution_model.h); this one's XDOMAIN is a
// library domain (models/reactors/distribution/domain.h).
#pragma once
#include "framework/distribution/distribution_model.h"
#include "models/reactors/distribution/domain.h"

class ZQ_DISTRIBUTION1DREV
    : public vandor::distribution::DistributionModel<ZQ_DISTRIBUTION1DREV, ZQ_DOMAINREV> {
 public:
  explicit ZQ_DISTRIBUTION1DREV(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DISTRIBUTION1DREV\t2006.5"; }
};
