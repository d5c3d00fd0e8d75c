// The system library's one-dimensional domain (ZQ_DOMAIN) and distribution
// (ZQ_DISTRIBUTION1D): the bases a holder derives from to use a domain and
// distributed variables of its own types.
//
// They are the library's own domain and distribution under the system
// library's identities, with the same member names, placement and method
// blocks (framework/distribution/domain_model.h, distribution_model.h);
// the domain writes no equations.  Their slots (the domain's SECTION,
// LENGTH, SPACINGPREFERENCE and VALUE, the distribution's VALUE) take a
// holder's typed members through SetVirtual before Construct registers
// them; an unbound slot gets the host's default object.
//
// Built into the model library that holds them: they run on the model
// frame, whose lookup and message state lives once in the library that
// calls it.
#pragma once
#include "framework/distribution/distribution_model.h"
#include "framework/distribution/domain_model.h"

class ZQ_DOMAIN : public vandor::distribution::DomainModel<ZQ_DOMAIN> {
 public:
  explicit ZQ_DOMAIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DOMAIN\t2006.5"; }
};

class ZQ_DISTRIBUTION1D
    : public vandor::distribution::DistributionModel<ZQ_DISTRIBUTION1D, ZQ_DOMAIN> {
 public:
  explicit ZQ_DISTRIBUTION1D(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DISTRIBUTION1D\t2006.5"; }
};
