// What enters a holder at plain values, for the start of its own flash
// with two liquids (HeldStartOf, platform/base/three_phase_start.h): the
// component flows and the enthalpy flow of the streams whose flow,
// composition and enthalpy are all known in the start walk, and the duties
// known.  A steady holder's contents are then the mix of what enters at
// its molar enthalpy with the duty: where the holder's own balances tie
// its state to a block of unknowns, that mix is the start its flash is
// split at.  Start-walk code only (no equation reads it).
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "platform/base/three_phase_start.h"

namespace vandor {

// `u` at `value` where it has no start yet (one already there is kept).
inline void SetWhereUnknown(Starter& s, ZQ_VarParam& u, double value) {
  if (!s.known(u)) s.set(u, value);
}
// `of(c)` at z's element for each component c of `list` in turn, where it
// has no start yet.
template <class List, class Of>
void SetEachWhereUnknown(Starter& s, List& list, Of&& of, const std::vector<double>& z) {
  std::size_t n = 0;
  for (const char* c : dsl::each(list)) {
    if (n < z.size()) SetWhereUnknown(s, of(c), z[n]);
    ++n;
  }
}

struct Entering {
  std::vector<double> flows;  // per component of the holder's list
  double total = 0.0, enthalpy = 0.0;

  // A stream of flow `f`, composition `z` over `list` and molar enthalpy
  // `h`, where all are known and the flow enters; else nothing.  `share`
  // of it counts (a part that passes the holder by, taken off a stream
  // counted whole before it, at a negative share), and `beside` with it:
  // the weight a holder's balances give the stream beside its flow (its
  // EPS), at which a stopped stream still counts.
  template <class List, class F, class Z, class H>
  void stream(Starter& s, List& list, F& f, Z&& z, H& h, double share = 1.0, double beside = 0.0) {
    if (!s.known(f)) complete = false;
    if (!s.known(f) || !(f.v() > 0.0 || (beside > 0.0 && f.v() >= 0.0))) return;
    add(s, list, z, h, share * f.v() + beside);
  }
  // A stream that enters where its outlet's flow `f` runs back (below 0),
  // at -f, by composition `z` and molar enthalpy `h`: the reverse state of
  // what a reversible outlet draws in.
  template <class List, class F, class Z, class H>
  void back(Starter& s, List& list, F& f, Z&& z, H& h) {
    if (!s.known(f)) complete = false;
    if (s.known(f) && f.v() < 0.0) add(s, list, z, h, -f.v());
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
  // Whether every stream offered was known (its flow, and where it flows
  // its composition and enthalpy): a mix without one of them is a state
  // the holder does not hold (a column's stage before the walk has
  // reached its neighbours).
  bool complete = true;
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
    if (any() && std::isfinite(share)) SetWhereUnknown(s, out, share * total);
  }
  // The duty actually taken, else the one specified.
  template <class Q, class QR>
  void duty(Starter& s, Q& q, QR& qr) {
    if (s.known(q))
      duty(s, q);
    else
      duty(s, qr);
  }
  // The mix with `flow` more of composition `z` (over the holder's list)
  // at molar enthalpy `h`.
  Entering with(const std::vector<double>& z, double h, double flow) const {
    Entering mix = *this;
    if (mix.flows.empty()) mix.flows.assign(z.size(), 0.0);
    if (z.size() != mix.flows.size()) {
      mix.complete = false;
      return mix;
    }
    for (std::size_t i = 0; i < z.size(); ++i) mix.flows[i] += flow * z[i];
    mix.total += flow;
    mix.enthalpy += flow * h;
    return mix;
  }

 private:
  // `flow` of composition `z` over `list` and molar enthalpy `h`, where
  // both are known.
  template <class List, class Z, class H>
  void add(Starter& s, List& list, Z&& z, H& h, double flow) {
    if (!s.known(h) || !std::isfinite(h.v()) || !std::isfinite(flow)) {
      complete = false;
      return;
    }
    std::vector<double> zi;
    for (const char* c : dsl::each(list)) {
      if (!s.known(z(c))) {
        complete = false;
        return;
      }
      zi.push_back(z(c).v());
    }
    if (flows.empty()) flows.assign(zi.size(), 0.0);
    if (zi.size() != flows.size()) return;
    for (std::size_t i = 0; i < zi.size(); ++i) flows[i] += flow * zi[i];
    total += flow;
    enthalpy += flow * h.v();
  }
};

// The signed flow of a holder's reversible vapour outlet where its own
// vapour leaves by another way at `out` (above 0: the vapour that runs
// back down through the orifice below): at steady state the vapour held
// leaves by both, in the share of vapour `share(mix)` the holder's flash
// splits the mix of what enters at (NaN where it gives none).  Where all
// that enters besides (`in`) holds at least `out` as vapour, the rest
// rises through the outlet (0 or above); else the outlet draws in its
// reverse state (`z`, `h`) until the mix holds `out`, at -D below 0: D
// the root of share(in + D) (in + D) = out, bracketed by doubling from
// `out` (the draw that holds it where none of the draw condenses; a feed
// that takes more heat to reach its bubble point condenses more, up to
// tens of thousands of kmol/h beside 1e5 kmol/h fed) while the feeds count
// beside the draw, and bisected to rounding.  NaN where `in` or the share
// gives no such flow (a reverse state that holds no vapour).
template <class Share>
double ReversibleOutletFlow(const Entering& in, const std::vector<double>& z, double h, double out,
                            Share&& share) {
  if (!in.complete || !std::isfinite(h) || !(out > 0.0) || (in.any() && !std::isfinite(in.molarEnthalpy())))
    return NAN;
  auto held = [&](double drawn) {
    if (drawn == 0.0) return in.any() ? share(in) * in.total - out : -out;
    const Entering mix = in.with(z, h, drawn);
    return mix.complete ? share(mix) * mix.total - out : NAN;
  };
  const double alone = held(0.0);
  if (!std::isfinite(alone)) return NAN;
  if (alone >= 0.0) return alone;
  double lo = 0.0, hi = out, atHi = held(hi);
  while (std::isfinite(atHi) && atHi < 0.0 && in.total + hi != hi) {
    lo = hi;
    hi *= 2.0;
    atHi = held(hi);
  }
  if (!std::isfinite(atHi) || atHi < 0.0) return NAN;
  for (double mid = 0.5 * (lo + hi); mid > lo && mid < hi; mid = 0.5 * (lo + hi)) {
    const double at = held(mid);
    if (!std::isfinite(at)) return NAN;
    (at < 0.0 ? lo : hi) = mid;
  }
  return -hi;
}

// The package over `list`'s components, where it knows each of them and
// they are `n` (those of the values read with it); none otherwise.
template <class List>
std::optional<ferrant::PropertyPackage> PackageOver(List& list, size_t n) {
  std::vector<const ferrant::ComponentData*> comps;
  for (const char* c : dsl::each(list)) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c);
    if (d == nullptr) return std::nullopt;
    comps.push_back(d);
  }
  if (comps.size() != n || n == 0) return std::nullopt;
  return ferrant::PropertyPackage(std::move(comps));
}

// Whether `v` is a value the user gives (fixed, not started by the walk):
// what a closed form of the given values may read.
inline bool GivenValue(const ZQ_VarParam& v) { return zek::GivenBySpec(v) && !zek::StartedInWalk(v); }

// The temperature (°C) at which the mix `in` over `list`, all of it
// liquid, has its molar enthalpy with the duty: the package's liquid
// enthalpy, which liquids that part keep between them.  From `guess`; NaN
// where not every stream or the duty is known, or the package knows a
// component not.
template <class List>
double LiquidTemperatureOf(List& list, const Entering& in, double guess) {
  if (!in.any() || !in.complete || !std::isfinite(in.molarEnthalpy())) return NAN;
  const std::optional<ferrant::PropertyPackage> package = PackageOver(list, in.flows.size());
  if (!package) return NAN;
  const std::vector<double> z = in.composition();
  const double h = in.molarEnthalpy();
  return ferrant::RisingTemperature([&](double t) { return package->LiquidEnthalpy(t, z).v - h; }, guess);
}

// One component boils at one temperature whatever its share of vapour:
// where `z` at `t` and `p` is one component at its boiling point (its
// ratio 1), the share of vapour by the lever of the molar enthalpy `h`
// between the phases there; NaN otherwise.
inline double PureShareByLever(const ferrant::PropertyPackage& package, double t, double p,
                               const std::vector<double>& z, double h) {
  const std::vector<ferrant::Deriv> k = package.KValues(t, p, z);
  bool pure = std::count_if(z.begin(), z.end(), [](double e) { return e > 0.0; }) == 1;
  for (std::size_t i = 0; i < k.size(); ++i)
    if (z[i] > 0.0) pure = pure && std::fabs(std::log(k[i].v)) <= 1e-6;
  const double hL = package.LiquidEnthalpy(t, z).v, hV = package.VapourEnthalpy(t, z).v;
  return pure && hV > hL ? std::clamp((h - hL) / (hV - hL), 0.0, 1.0) : NAN;
}

// The share of vapour of the mix `in` over `list` at `p` (bar) as a
// holder's own vapour-liquid flash splits it at its molar enthalpy with
// the duty (StartHeldFlashAtWhatEnters): the package's temperature of
// that enthalpy, from `guess`, and its clipped wide fraction there, a pure
// component's by the enthalpy's lever.  NaN where the package knows a
// component not or has no temperature for the enthalpy.
template <class List>
double VapourShareOf(List& list, const Entering& in, double p, double guess) {
  if (!in.any() || !in.complete || !std::isfinite(in.molarEnthalpy()) || !(p > 0.0)) return NAN;
  const std::optional<ferrant::PropertyPackage> package = PackageOver(list, in.flows.size());
  if (!package) return NAN;
  const std::vector<double> z = in.composition();
  const double h = in.molarEnthalpy(), t = package->TemperatureOfEnthalpy(h, p, z, guess);
  if (!std::isfinite(t)) return NAN;
  if (const double lever = PureShareByLever(*package, t, p, z, h); std::isfinite(lever)) return lever;
  return std::clamp(ferrant_detail::WideFraction(*package, t, p, z), 0.0, 1.0);
}

// The package's dew point (`wide` 1) or bubble point (`wide` 0) of `z`
// over `list` at `p` (bar) in `t` (°C), and the molar enthalpy there of
// the phase that is all of it; NaN where the package knows a component
// not or has no such point.
template <class List>
double AtWideFraction(List& list, const std::vector<double>& z, double p, double wide, double& t) {
  t = NAN;
  const std::optional<ferrant::PropertyPackage> package = PackageOver(list, z.size());
  if (!package) return NAN;
  t = ferrant_detail::TemperatureOfWideFraction(*package, wide, p, z, NAN);
  if (!std::isfinite(t)) return NAN;
  return wide >= 1.0 ? package->VapourEnthalpy(t, z).v : package->LiquidEnthalpy(t, z).v;
}

// The molar enthalpy of `z` over `list` all of it vapour at its dew point
// at `p` (bar), the package's, and that dew point (°C) in `dew`: what a
// holder boils, where all that enters leaves it as vapour in equilibrium
// with the last of its liquid.  NaN where the package knows a component
// not or has no dew point.
template <class List>
double VapourAtDewPoint(List& list, const std::vector<double>& z, double p, double& dew) {
  return AtWideFraction(list, z, p, 1.0, dew);
}

// The state `z` over `list` at `p` as the package's starts read it; false
// where the package knows a component not or `z` is not one share each.
template <class List>
bool GivenOver(List& list, const std::vector<double>& z, double p, ferrant_detail::GivenState& state) {
  for (const char* c : dsl::each(list)) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c);
    if (d == nullptr) return false;
    state.names.emplace_back(c);
    state.comps.push_back(d);
  }
  if (state.comps.size() != z.size() || z.empty()) return false;
  state.z = z;
  state.p = p;
  return true;
}

// The heat (GJ/kmol) that boils a kmol of the vapour y off the liquid z at
// T: the vapour's molar enthalpy less what the liquid loses with it, its
// components' partial molar enthalpies by the package's slopes over the
// liquid's fractions.  NaN where the package gives no slopes.
inline double LatentAt(const ferrant::PropertyPackage& package, double t, const std::vector<double>& z,
                       const std::vector<double>& y) {
  const ferrant::Deriv hl = package.LiquidEnthalpy(t, z);
  if (!hl.valid || hl.dx.size() != z.size() || y.size() != z.size()) return NAN;
  double lost = hl.v;
  for (std::size_t i = 0; i < z.size(); ++i) lost += (y[i] - z[i]) * hl.dx[i];
  return package.VapourEnthalpy(t, y).v - lost;
}

// The search of the bubble and dew points below with the holder's flash
// `f` of two liquids or free water: over `list` at z and p (bar), by that
// flash's kind of split, the least temperature (°C, in `point`) where
// `rises(split)` rises through 0, and there `at(ideal, split)`, the
// molar enthalpy of the point.  NaN (and `point` NaN) where the package
// does not know a component or the search finds no such temperature.
template <class List, class Flash, class Rises, class At>
double AtSplitPoint(List& list, Flash& f, const std::vector<double>& z, double p, double& point, Rises&& rises,
                    At&& at) {
  point = NAN;
  ferrant_detail::GivenState state;
  if (!GivenOver(list, z, p, state)) return NAN;
  double h = NAN;
  ferrant_detail::WithSplit(f, state, [&](const ferrant::PropertyPackage&, const ferrant::PropertyPackage& ideal,
                                          auto& split) {
    point = ferrant::RisingTemperature(
        [&](double t) {
          const ferrant_detail::LiquidsSplit s = split(t);
          return s.ok ? rises(s) : NAN;
        },
        NAN);
    if (std::isfinite(point)) h = at(ideal, split);
    return true;
  });
  return h;
}

// The molar enthalpy of `z` over `list` all of it liquid at its bubble
// point at `p` (bar), and that bubble point (°C) in `bubble`: the least a
// holder holds whose vapour stands at p beside its liquid.  By the
// package's split of one liquid, or, given the holder's flash `f` with
// two liquids or free water, by that flash's kind of split (the liquids
// apart by the package's NRTL activities), where its wide vapour fraction
// rises through 0.  The liquids' enthalpies add as the package's one
// liquid's do.  NaN where the package knows a component not or has no
// bubble point.  Where `latent` is given, the heat (GJ/kmol) that boils
// off the first vapour there as well (LatentAt, that vapour the split's
// at the bubble point).
template <class List>
double LiquidAtBubblePoint(List& list, const std::vector<double>& z, double p, double& bubble,
                           double* latent = nullptr) {
  const double h = AtWideFraction(list, z, p, 0.0, bubble);
  if (latent == nullptr) return h;
  *latent = NAN;
  const std::optional<ferrant::PropertyPackage> package = PackageOver(list, z.size());
  if (!package || !std::isfinite(bubble)) return h;
  const std::vector<ferrant::Deriv> k = package->KValues(bubble, p, z);
  std::vector<double> y(z.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) sum += y[i] = k[i].v * z[i];
  if (!(sum > 0.0)) return h;
  for (double& yi : y) yi /= sum;
  *latent = LatentAt(*package, bubble, z, y);
  return h;
}
template <class List, class Flash>
double LiquidAtBubblePoint(List& list, Flash& f, const std::vector<double>& z, double p, double& bubble,
                           double* latent = nullptr) {
  if (latent != nullptr) *latent = NAN;
  return AtSplitPoint(
      list, f, z, p, bubble, [](const ferrant_detail::LiquidsSplit& at) { return at.vfw; },
      [&](const ferrant::PropertyPackage& ideal, auto& split) {
        const double h = ideal.LiquidEnthalpy(bubble, z).v;
        if (latent != nullptr) {
          const ferrant_detail::LiquidsSplit at = split(bubble);
          if (at.ok) *latent = LatentAt(ideal, bubble, z, at.y);
        }
        return h;
      });
}

// The molar enthalpy of `z` over `list` all of it vapour at its dew point
// at `p` (bar) by the kind of split of the holder's flash `f` with two
// liquids or free water (the liquids apart, as LiquidAtBubblePoint's),
// and that dew point (°C) in `dew`, where the split's clipped vapour
// fraction reaches 1: past it the split holds no liquid, and its wide
// vapour fraction stands past 1.  Its wide fraction alone would not tell:
// beside free water alone the vapour's wide fraction passes 1 while the
// water still condenses.  NaN where the package knows a component not or
// has no dew point.
template <class List, class Flash>
double VapourAtDewPoint(List& list, Flash& f, const std::vector<double>& z, double p, double& dew) {
  return AtSplitPoint(
      list, f, z, p, dew,
      [](const ferrant_detail::LiquidsSplit& at) { return at.vf < 1.0 ? at.vf - 1.0 : at.vfw - 1.0; },
      [&](const ferrant::PropertyPackage& ideal, auto&) { return ideal.VapourEnthalpy(dew, z).v; });
}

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

// The package's split of the mix `in` collects (its composition over
// `list` and its molar enthalpy with the duty) at `p`, the split the flash
// `f`'s own start takes at that state from its T as it stands; not `ok`
// where the package gives none.
template <class List, class Flash>
ferrant_detail::LiquidsSplit SplitOfWhatEnters(List& list, Flash& f, Entering& in, double p, double* tOut = nullptr) {
  namespace fd = ferrant_detail;
  fd::LiquidsSplit at;
  const double h = in.any() ? in.molarEnthalpy() : NAN;
  if (!std::isfinite(h) || !(p > 0.0)) return at;
  fd::GivenState state;
  if (!GivenOver(list, in.composition(), p, state)) return at;
  fd::WithSplit(f, state, [&](const ferrant::PropertyPackage&, const ferrant::PropertyPackage& ideal, auto& split) {
    auto enthalpy = [&](double tc, const fd::LiquidsSplit& s) { return fd::SplitEnthalpy(ideal, tc, s); };
    const double t = fd::TemperatureOfSplit(split, enthalpy, h, fd::Held(f.T).v());
    if (std::isfinite(t)) at = fd::SplitAtEnthalpy(split, ideal, t, h);
    if (tOut != nullptr) *tOut = at.ok ? t : NAN;
    return at.ok;
  });
  return at;
}

// The split `flows` of what enters as a holder holds it: `vapour` of it
// vapour, the rest liquid in the liquids' shares of `flows` (the liquid
// that leaves a stirred holder is the liquid it holds), each phase at its
// composition in `flows`.
inline ferrant_detail::LiquidsSplit HeldShares(const ferrant_detail::LiquidsSplit& flows, double vapour) {
  ferrant_detail::LiquidsSplit held = flows;
  const double liquid = 1.0 - flows.vf;
  held.vf = vapour;
  held.lf2 = liquid > 0.0 ? flows.lf2 * (1.0 - vapour) / liquid : 0.0;
  return held;
}
// A split's overall composition: its phases in their clipped fractions.
inline std::vector<double> SplitComposition(const ferrant_detail::LiquidsSplit& s) {
  std::vector<double> z(s.x1.size());
  for (std::size_t i = 0; i < z.size(); ++i)
    z[i] = (1.0 - s.vf - s.lf2) * s.x1[i] + s.lf2 * s.x2[i] + s.vf * s.y[i];
  return z;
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
    SetEachWhereUnknown(s, f.ComponentList, f.Z, in.composition());
    SetWhereUnknown(s, f.H, in.molarEnthalpy());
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
// start (the package's split there; a pure component's share of vapour
// by the enthalpy's lever).  Whether it started: not where the mix's
// enthalpy or P is not known, T already is (but, `overGuess`, where T is
// only a start, a user's guess: the mix with the duty gives the state
// more firmly, the guess the search's first point), or the package knows
// a component not or has no temperature for the enthalpy.
template <class Flash, class T, class P>
bool StartHeldFlashAtWhatEnters(Starter& s, Flash& f, T& t, P& p, const Entering& in, bool overGuess = false) {
  const bool given = s.known(t) && !(overGuess && ferrant_detail::Firmness(s, t) == 0);
  if (!in.any() || !std::isfinite(in.molarEnthalpy()) || !s.known(p) || given) return false;
  const std::vector<double> z = in.composition();
  std::size_t n = 0;
  for (const char* c : dsl::each(f.ComponentList)) {
    if (ferrant::FindComponent(c) == nullptr) return false;
    ++n;
  }
  if (n != z.size()) return false;
  // A Z the holder's ties gave (a holder without holdup, whose flash's
  // Z is its mixed feed) is that mix already.
  SetEachWhereUnknown(s, f.ComponentList, f.Z, z);
  ferrant_detail::GivenState state;
  if (!ferrant_detail::ReadComposition(s, f.ComponentList, f.Z, p, state)) return false;
  const ferrant::PropertyPackage package(std::move(state.comps));
  const double h = in.molarEnthalpy();
  const double temperature = package.TemperatureOfEnthalpy(h, state.p, state.z, t.v());
  if (!std::isfinite(temperature)) return false;
  // Over a user's guess where `overGuess` lets it (else T has no start
  // yet, and replacing sets it).
  s.replace(t, temperature);
  // One component boils at one temperature whatever its share of vapour:
  // the enthalpy's lever between the phases there tells the share, which
  // the flash's split then keeps (its ratio is 1, and the split alone
  // would put the whole in one phase).
  auto& vf = ferrant_detail::Held(f.VF);
  if (const double lever = PureShareByLever(package, temperature, state.p, state.z, h); std::isfinite(lever))
    SetWhereUnknown(s, vf, lever);
  s.sub(f);
  return true;
}

// The start of a holder whose state its flash `f` holds, where its T `t`
// is free: the flash at the mix of what enters `in`, with the duty, at the
// holder's pressure `p`, its state from the package's flash of that
// enthalpy.  Whether it started.  By the flash's kind:
//  - the holder's own vapour-liquid flash (ZQ_PROPS_FLASH2_EXT):
//    StartHeldFlashAtWhatEnters;
//  - the holder's own flash with two liquids (the _EXT kinds with X1):
//    HeldStartOf;
//  - a flash of its own state with an enthalpy H, tied to the holder
//    (ZQ_PROPS_FLASH2, _FLASH3, _FLASH2W, _LWE): its ties first (its P,
//    and its Z where the holder's composition is known), its Z and H at
//    the mix where not known, its own start, its ties back;
//  - one phase's properties (ZQ_PROPS_LIQUID, ZQ_PROPS_VAPOR): the same
//    with its composition and its phase's enthalpy.
// Nothing starts before every stream that enters is known, and where a
// duty is not known the mix has no enthalpy and nothing starts either (but
// a flash with two liquids at a T known: HeldStartOf splits the mix
// there).  The phases then leave in the split (Entering::leaves, by the
// holder).  `overGuess` as StartHeldFlashAtWhatEnters takes it, for the
// holder's own vapour-liquid flash alone.
template <class Flash, class T, class P>
bool StartAtWhatEnters(Starter& s, Flash& f, T& t, P& p, const Entering& in, bool overGuess = false) {
  if (!in.any() || !in.complete) return false;
  if constexpr (requires { f.H; } || !requires { f.VFW; }) {
    if (s.known(t) || !std::isfinite(in.molarEnthalpy())) return false;
    // A state of the flash's own, or one phase's.
    s.ties(f);
    const std::vector<double> z = in.composition();
    auto open = [&](auto& of) {
      std::size_t n = 0;
      for (const char* c : dsl::each(f.ComponentList)) {
        if (n >= z.size() || ferrant::FindComponent(c) == nullptr) return false;
        ++n;
      }
      if (n != z.size()) return false;
      SetEachWhereUnknown(s, f.ComponentList, of, z);
      return true;
    };
    auto enthalpy = [&](auto& h) { SetWhereUnknown(s, h, in.molarEnthalpy()); };
    if constexpr (requires { f.H; f.Z; }) {
      if (!open(f.Z)) return false;
      enthalpy(f.H);
    } else if constexpr (requires { f.HL; f.X; }) {
      if (!open(f.X)) return false;
      enthalpy(f.HL);
    } else {
      if (!open(f.Y)) return false;
      enthalpy(f.HV);
    }
    s.sub(f);
    s.ties(f);
    return s.known(t);
  } else if constexpr (requires { f.X1; }) {
    return ferrant_detail::HeldStartOf(s, f, in.composition(), in.molarEnthalpy());
  } else {
    return StartHeldFlashAtWhatEnters(s, f, t, p, in, overGuess);
  }
}

// The start of a holder's own flash with two liquids `f` (the _EXT kinds)
// where nothing leaves it as vapour and its duty is free, so that the mix
// of what enters `in` has no enthalpy to split at: the mix at its bubble
// point at the holder's P (HeldBubbleStartOf).  Whether it started: not
// before every stream that enters is known, nor where T is.  `fractions`
// as HeldBubbleStartOf takes it.
template <class Flash>
bool StartAtBubblePointOfWhatEnters(Starter& s, Flash& f, const Entering& in, bool fractions = true) {
  if (!in.any() || !in.complete) return false;
  return ferrant_detail::HeldBubbleStartOf(s, f, in.composition(), fractions);
}

}  // namespace vandor
