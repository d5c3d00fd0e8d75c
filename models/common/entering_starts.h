// What enters a holder at plain values, for the start of its own flash
// with two liquids (HeldStartOf, platform/base/three_phase_start.h): the
// component flows and the enthalpy flow of the streams whose flow,
// composition and enthalpy are all known in the start walk, and the duties
// known.  A steady holder's contents are then the mix of what enters at
// its molar enthalpy with the duty: where the holder's own balances tie
// its state to a block of unknowns, that mix is the start its flash is
// split at.  Start-walk code only (no equation reads it).
#pragma once
#include <cmath>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"

namespace vandor {

struct Entering {
  std::vector<double> flows;  // per component of the holder's list
  double total = 0.0, enthalpy = 0.0;

  // A stream of flow `f`, composition `z` over `list` and molar enthalpy
  // `h`, where all are known and the flow enters; else nothing.
  template <class List, class F, class Z, class H>
  void stream(Starter& s, List& list, F& f, Z& z, H& h) {
    if (!s.known(f) || !s.known(h) || !(f.v() > 0.0) || !std::isfinite(h.v())) return;
    std::vector<double> zi;
    for (const char* c : dsl::each(list)) {
      if (!s.known(z(c))) return;
      zi.push_back(z(c).v());
    }
    if (flows.empty()) flows.assign(zi.size(), 0.0);
    if (zi.size() != flows.size()) return;
    for (std::size_t i = 0; i < zi.size(); ++i) flows[i] += f.v() * zi[i];
    total += f.v();
    enthalpy += f.v() * h.v();
  }
  // A duty into the holder, where known.
  template <class Q>
  void duty(Starter& s, Q& q) {
    if (s.known(q) && std::isfinite(q.v())) enthalpy += q.v();
  }
  bool any() const { return total > 0.0; }
  // The mix's composition and molar enthalpy.
  std::vector<double> composition() const {
    std::vector<double> z = flows;
    for (double& e : z) e /= total;
    return z;
  }
  double molarEnthalpy() const { return enthalpy / total; }
};

}  // namespace vandor
