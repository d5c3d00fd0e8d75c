// A one-dimensional domain (DOMAINREV) and the length domain built on it
// (LENGTHDOMAINREV).
//
// The members, node placement and layout rules are shared with the system
// library's domain (framework/distribution/domain_model.h); the domain
// writes no equations.
//
// Rebuilds: "BFD1" and "FFD1" assign no NUMPOLYPOINTS; a domain switched
// to them from another method gets the type's 0 back because the host's
// rebuild forgets what only assignments gave, and lays out as a fresh
// build does.
#pragma once
#include "framework/distribution/domain_model.h"

class ZQ_DOMAINREV : public vandor::distribution::DomainModel<ZQ_DOMAINREV> {
 public:
  explicit ZQ_DOMAINREV(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model DOMAINREV\t2006.5"; }
};

class ZQ_LENGTHDOMAINREV : public ZQ_Frame<ZQ_LENGTHDOMAINREV, ZQ_DOMAINREV> {
 public:
  explicit ZQ_LENGTHDOMAINREV(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model LENGTHDOMAINREV\t2006.5"; }
};
