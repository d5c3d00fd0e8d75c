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
#include "platform/base/three_phase_start.h"

namespace vandor {

struct Entering {
  std::vector<double> flows;  // per component of the holder's list
  double total = 0.0, enthalpy = 0.0;

  // A stream of flow `f`, composition `z` over `list` and molar enthalpy
  // `h`, where all are known and the flow enters; else nothing.  `share`
  // of it counts (a part that passes the holder by, taken off a stream
  // counted whole before it, at a negative share).
  template <class List, class F, class Z, class H>
  void stream(Starter& s, List& list, F& f, Z&& z, H& h, double share = 1.0) {
    if (!s.known(f) || !s.known(h) || !(f.v() > 0.0) || !std::isfinite(h.v()) || !std::isfinite(share)) return;
    std::vector<double> zi;
    for (const char* c : dsl::each(list)) {
      if (!s.known(z(c))) return;
      zi.push_back(z(c).v());
    }
    if (flows.empty()) flows.assign(zi.size(), 0.0);
    if (zi.size() != flows.size()) return;
    const double flow = share * f.v();
    for (std::size_t i = 0; i < zi.size(); ++i) flows[i] += flow * zi[i];
    total += flow;
    enthalpy += flow * h.v();
  }
  // A duty into the holder, where known; one not known leaves the mix's
  // enthalpy unknown (the holder's state then follows its temperature).
  template <class Q>
  void duty(Starter& s, Q& q) {
    if (s.known(q) && std::isfinite(q.v()))
      enthalpy += q.v();
    else
      dutyKnown = false;
  }
  bool any() const { return total > 0.0; }
  bool dutyKnown = true;
  // The mix's composition and molar enthalpy.
  std::vector<double> composition() const {
    std::vector<double> z = flows;
    for (double& e : z) e /= total;
    return z;
  }
  // NaN where a duty is not known.
  double molarEnthalpy() const { return dutyKnown ? enthalpy / total : NAN; }

  // Every connection of a multiport, by its own F, Z and H.
  template <class List, class MP>
  void connections(Starter& s, List& list, MP& mp) {
    for (const char* j : dsl::each(mp.ConnectionNames())) {
      auto& c = mp.CONNECTION(j);
      stream(s, list, c.F, c.Z, c.H);
    }
  }
  // At steady state a phase leaves a holder in its share of what enters:
  // `out` starts at `share` times the flow entering, where it is not known.
  template <class Out>
  void leaves(Starter& s, double share, Out& out) const {
    if (any() && std::isfinite(share) && !s.known(out)) s.set(out, share * total);
  }
  // The duty actually taken, else the one specified.
  template <class Q, class QR>
  void duty(Starter& s, Q& q, QR& qr) {
    if (s.known(q))
      duty(s, q);
    else
      duty(s, qr);
  }
};

// The start of a holder whose own flash with two liquids `f` holds its
// state: the walk's own order first (the pressure, the feeds' flashes,
// the duty), then the flash at the mix of what enters as `enters(in)`
// collects it (HeldStartOf), then the walk's order again for the
// balances that read the split.
template <class Flash, class Enters>
void StartFromWhatEnters(Starter& s, Flash& f, Enters&& enters) {
  s.follow();
  Entering in;
  enters(in);
  if (in.any()) ferrant_detail::HeldStartOf(s, f, in.composition(), in.molarEnthalpy());
  s.follow();
}

// The same for a holder whose contents a plain flash with two liquids `f`
// describes through ties: the flash's Z and H start at the mix of what
// enters (the feeds as given, before the walk's order gives the flash's
// state from the holdups' defaults), then its own start
// (StartFlashAtWhatEnters) and the walk's order (StartFlashFromWhatEnters).
template <class Flash, class Enters>
void StartFlashAtWhatEnters(Starter& s, Flash& f, Enters&& enters) {
  Entering in;
  enters(in);
  // The mix's enthalpy goes with its composition: where the flash's Z or
  // H has a start already (the user's), the flash starts from those.
  bool open = in.any() && std::isfinite(in.molarEnthalpy()) && !s.known(f.H);
  for (const char* c : dsl::each(f.ComponentList)) open = open && !s.known(f.Z(c));
  if (open) {
    const std::vector<double> z = in.composition();
    std::size_t n = 0;
    for (const char* c : dsl::each(f.ComponentList))
      if (n < z.size()) s.set(f.Z(c), z[n++]);
    s.set(f.H, in.molarEnthalpy());
  }
  s.sub(f);
}
template <class Flash, class Enters>
void StartFlashFromWhatEnters(Starter& s, Flash& f, Enters&& enters) {
  StartFlashAtWhatEnters(s, f, enters);
  s.follow();
}

// The same for a holder's own vapour-liquid flash that keeps no enthalpy
// of its own (ZQ_PROPS_FLASH2_EXT: its T, X, Y and fractions are the
// holder's, `t` and `p` among them): its Z at the mix `in`, the holder's
// T at the package's temperature of the mix's enthalpy at P, then its own
// start (the package's split there).  Whether it started: not where the
// mix's enthalpy or P is not known, T or a Z already is, or the package
// knows a component not or has no temperature for the enthalpy.
template <class Flash, class T, class P>
bool StartHeldFlashAtWhatEnters(Starter& s, Flash& f, T& t, P& p, const Entering& in) {
  if (!in.any() || !std::isfinite(in.molarEnthalpy()) || !s.known(p) || s.known(t)) return false;
  const std::vector<double> z = in.composition();
  std::size_t n = 0;
  for (const char* c : dsl::each(f.ComponentList)) {
    if (s.known(f.Z(c)) || ferrant::FindComponent(c) == nullptr) return false;
    ++n;
  }
  if (n != z.size()) return false;
  n = 0;
  for (const char* c : dsl::each(f.ComponentList)) s.set(f.Z(c), z[n++]);
  ferrant_detail::GivenState state;
  if (!ferrant_detail::ReadComposition(s, f.ComponentList, f.Z, p, state)) return false;
  const ferrant::PropertyPackage package(std::move(state.comps));
  const double temperature = package.TemperatureOfEnthalpy(in.molarEnthalpy(), state.p, state.z, t.v());
  if (!std::isfinite(temperature)) return false;
  s.set(t, temperature);
  s.sub(f);
  return true;
}

}  // namespace vandor
