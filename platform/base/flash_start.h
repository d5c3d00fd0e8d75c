// The vapour-liquid flashes' start from their property package (see
// VapourLiquidStart, flash_equations.h), over a flash that owns its state
// or reaches its holder's (Held): included only by the files that define
// the flashes' starts.
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/flash_equations.h"
#include "platform/base/property_package.h"

namespace ferrant_detail {

// The wide vapour fraction of z at T and P by the package's ratios (see
// VapourLiquidStart); it rises with T through all three regions.
inline double WideFraction(const ferrant::PropertyPackage& package, double t, double p,
                           const std::vector<double>& z) {
  const std::vector<ferrant::Deriv> k = package.KValues(t, p, z);
  double bubble = 0.0, dew = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    bubble += k[i].v * z[i];
    dew += z[i] / k[i].v;
  }
  if (bubble <= 1.0) return std::log(bubble);
  if (dew <= 1.0) return 1.0 - std::log(dew);
  return package.RachfordRice(t, p, z).beta;
}

// The temperature (°C) at which one phase of z at P has the enthalpy, or
// (byS) the entropy, `given`: the package's, from `guess`.
inline double PhaseTemperature(const ferrant::PropertyPackage& package, bool vapour, bool byS, double given,
                               double p, const std::vector<double>& z, double guess) {
  return ferrant::RisingTemperature(
      [&](double tc) {
        const ferrant::Deriv v = byS ? (vapour ? package.VapourEntropy(tc, p, z) : package.LiquidEntropy(tc, z))
                                     : (vapour ? package.VapourEnthalpy(tc, z) : package.LiquidEnthalpy(tc, z));
        return v.v - given;
      },
      guess);
}

// The temperature (°C) at which the wide fraction is `wide`, from `guess`.
inline double TemperatureOfWideFraction(const ferrant::PropertyPackage& package, double wide, double p,
                                        const std::vector<double>& z, double guess) {
  return ferrant::RisingTemperature([&](double t) { return WideFraction(package, t, p, z) - wide; }, guess);
}

// The pressure (bar) at which `excess(p)`, a wide fraction less the one
// asked for, is 0, the fraction falling as P rises: bracketed by doubling
// or halving P from `p0`, then bisected on ln P to round-off.  NaN where
// no bracket is found within 60 doublings or halvings, or `excess` has no
// value on the way.  `side` the end of the last bracket returned: above 0
// the one where the excess is at least 0, below 0 the other, else its
// middle.
template <class Excess>
double PressureOfFraction(Excess excess, double p0, int side = 0) {
  double lo = p0, hi = p0, fLo = excess(p0), fHi = fLo;
  for (int k = 0; k < 60 && std::isfinite(fLo) && std::isfinite(fHi) && (fLo < 0.0) == (fHi < 0.0); ++k) {
    if (fHi > 0.0) {
      lo = hi;
      fLo = fHi;
      fHi = excess(hi *= 2.0);
    } else {
      hi = lo;
      fHi = fLo;
      fLo = excess(lo *= 0.5);
    }
  }
  if (!std::isfinite(fLo) || !std::isfinite(fHi) || (fLo < 0.0) == (fHi < 0.0)) return NAN;
  for (int k = 0; k < 200 && hi - lo > 4e-16 * hi; ++k) {
    const double mid = std::sqrt(lo * hi), fMid = excess(mid);
    if (!std::isfinite(fMid)) break;
    ((fMid < 0.0) == (fLo < 0.0) ? lo : hi) = mid;
  }
  if (side != 0) return (side > 0) == (fLo >= 0.0) ? lo : hi;
  return 0.5 * (lo + hi);
}

// A state as a start reads it: its components (each the package's), the
// normalised overall composition over `list` (of `zOf`) and its pressure;
// false where one is not known or they give no state.
struct GivenState {
  std::vector<std::string> names;
  std::vector<const ferrant::ComponentData*> comps;
  std::vector<double> z;
  double p = 0.0;
};
template <class Z, class P>
bool ReadComposition(vandor::Starter& s, ZQ_COMPONENTLISTNAME& list, Z& zOf, P& pressure, GivenState& state) {
  using vandor::dsl::each;
  if (!s.known(pressure)) return false;
  double sum = 0.0;
  for (const char* c : each(list)) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c);
    if (d == nullptr || !s.known(zOf(c))) return false;
    state.names.emplace_back(c);
    state.comps.push_back(d);
    state.z.push_back(zOf(c).v());
    sum += state.z.back();
  }
  state.p = pressure.v();
  if (state.names.empty() || !(sum > 0.0) || !std::isfinite(sum) || !(state.p > 0.0)) return false;
  for (double& e : state.z) e /= sum;
  return true;
}

// How firmly a value gives the state: 2 fixed (an input), 1 started by
// this walk from the statements, 0 a start only (the user's, or an earlier
// solve's at other inputs), -1 not known.
template <class V>
int Firmness(vandor::Starter& s, V& v) {
  if (!s.known(v)) return -1;
  if (zek::GivenBySpec(v) && !zek::StartedInWalk(v)) return 2;
  return zek::StartedInWalk(v) ? 1 : 0;
}

// Whether the state's temperature comes from its enthalpy or entropy of
// firmness `energy` rather than from a known T: where that gives the state
// more firmly than T does, or where both are fixed.
template <class V>
bool ByEnergy(vandor::Starter& s, V& t, int energy) {
  const int firm = Firmness(s, t);
  return energy >= 0 && (energy > firm || energy == 2);
}

// One phase of the state (`vapour`, composition `z` at `p`) at the
// package's temperature for `given`, its enthalpy or (byS) its entropy,
// of firmness `energy`: T started there where T is not known or the
// energy gives the state more firmly (ByEnergy); false where T stays
// unknown (no energy known, no temperature for it).
template <class V>
bool PhaseTemperatureStart(vandor::Starter& s, V& T, const ferrant::PropertyPackage& package, bool vapour,
                           int energy, bool byS, double given, double p, const std::vector<double>& z) {
  if (s.known(T) && !ByEnergy(s, T, energy)) return true;
  if (energy < 0) return false;
  const double t = PhaseTemperature(package, vapour, byS, given, p, z, T.v());
  if (!std::isfinite(t)) return false;
  s.set(T, t);
  return true;
}

// A single phase's property model (vapour or liquid, with or without S):
// at its known T, or where its H or S gives the state more firmly, at the
// package's temperature for that phase's H or S, the walk's order starts
// its procedures' outputs ("properties", "entropy").  Nothing until P and
// the composition are known, or where the package has no temperature for
// it.
template <class F, class Z, class H, class S>
void SinglePhaseStartOf(vandor::Starter& s, F& f, Z& zOf, H& enthalpy, S* entropyOf, bool vapour) {
  GivenState state;
  if (!ReadComposition(s, f.ComponentList, zOf, f.P, state)) return;
  const std::vector<double>& z = state.z;
  const double p = state.p;
  const int h = Firmness(s, enthalpy), entropy = entropyOf ? Firmness(s, *entropyOf) : -1;
  const bool byS = entropy > h;
  const ferrant::PropertyPackage package(std::move(state.comps));
  if (!PhaseTemperatureStart(s, f.T, package, vapour, std::max(h, entropy), byS,
                             byS ? entropyOf->v() : enthalpy.v(), p, z))
    return;
  s.follow();
}
template <class F>
void SinglePhaseStart(vandor::Starter& s, F& f, bool vapour) {
  SinglePhaseStartOf(s, f, f.Z, f.H, &f.S, vapour);
}

// `member` of each of the components `names` started at its value in
// `values` (one a component, in the same order); `over` also over the
// user's or a solve's start (Starter::replace).
template <class M>
void StartEach(vandor::Starter& s, M& member, const std::vector<std::string>& names,
               const std::vector<double>& values, bool over = false) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (over)
      s.replace(member(names[i].c_str()), values[i]);
    else
      s.set(member(names[i].c_str()), values[i]);
  }
}

// The procedure calls `calls` of the flash, in order, each starting its
// outputs once its inputs are known (a name the flash does not call
// starts nothing).
inline void CallEach(vandor::Starter& s, std::initializer_list<const char*> calls) {
  for (const char* call : calls) s.call(call);
}

// The clipped fractions from their statements (each a statement's name
// and the fraction it gives), in order, then `rest` from "fractions": from
// the clip, not from a balance or a relation that reads the fraction with
// others, so that a phase alone stands at its bound exactly.
inline void ClippedFractions(vandor::Starter& s,
                             std::initializer_list<std::pair<const char*, ZQ_VarParam*>> clipped,
                             ZQ_VarParam& rest) {
  for (const auto& [name, fraction] : clipped) s.give(name, *fraction);
  s.give("fractions", rest);
}

// The split started: the wide vapour fraction at `wide`, the phases'
// compositions `x` and `y` at `t` and `p`, and what the flash's property
// statements give of them at that temperature (which a T that is only a
// start does not have, the split being a fixed H's or S's): K, the
// phases' enthalpies, densities, molar weights and, where it has them,
// entropies.  `over` also over the user's or a solve's starts (a state
// that the one those values stood at does not reach, FractionState).
template <class F>
void StartPhases(vandor::Starter& s, F& f, const ferrant::PropertyPackage& package,
                 const std::vector<std::string>& names, double t, double p, double wide,
                 const std::vector<double>& x, const std::vector<double>& y, bool over = false) {
  auto put = [&](ZQ_VarParam& v, double value) {
    if (over)
      s.replace(v, value);
    else
      s.set(v, value);
  };
  put(f.VFW, wide);
  StartEach(s, Held(f.X), names, x, over);
  StartEach(s, Held(f.Y), names, y, over);
  std::vector<double> k;
  for (const ferrant::Deriv& d : package.KValues(t, p, x)) k.push_back(d.v);
  StartEach(s, f.K, names, k, over);
  put(Held(f.HL), package.LiquidEnthalpy(t, x).v);
  put(f.RHOL, package.LiquidMolarDensity(t, x).v);
  put(f.MWL, package.MolarWeight(x).v);
  put(f.RHOML, package.LiquidMassDensity(t, x).v);
  put(Held(f.HV), package.VapourEnthalpy(t, y).v);
  put(Held(f.RHOV), package.VapourMolarDensity(t, p, y).v);
  put(Held(f.MWV), package.MolarWeight(y).v);
  if constexpr (requires { f.SL; f.SV; }) {
    put(f.SL, package.LiquidEntropy(t, x).v);
    put(f.SV, package.VapourEntropy(t, p, y).v);
  }
}

// The state a vapour fraction fixed with one of T and P free asks for
// (the feed's bubble point at VF = 0, its dew point at 1, a share between):
// where the free one holds only a start (a solve's at other inputs, or the
// user's), the package's pressure at the given T, or its temperature at
// the given P, at which the wide fraction is VF, over that start.  Not
// where an energy fixed gives the state, or T and P are both fixed or both
// free.  Kept, a solve's state stood where the rows' linear steps do not
// reach the point: from the subcooled liquid at twice its bubble pressure
// with VF fixed at 1, Newton's first step towards the dew point put P on
// its bound (the ratios, linear in 1/P, asked for a rise of ln K by 1.7)
// and the iterates doubled it back, 37 iterations whatever the feed.
// Whether it started T or P; p the state's pressure, then the one started.
template <class F>
bool FractionState(vandor::Starter& s, F& f, const ferrant::PropertyPackage& package, const std::vector<double>& z,
                   double& p, bool energyFixed) {
  auto& VF = Held(f.VF);
  auto& T = Held(f.T);
  auto& P = Held(f.P);
  if (energyFixed || Firmness(s, VF) != 2) return false;
  const double vf = std::clamp(VF.v(), 0.0, 1.0);
  const int tFirm = Firmness(s, T), pFirm = Firmness(s, P);
  // At a bound the state is taken on the side where the phase that is
  // there is the feed itself (Y = Z at the dew point, X = Z at the bubble
  // point), so that its balance closes to round-off: the middle of the
  // last bracket put the dew point in the split's region, its vapour 2e-15
  // off the feed, and Newton's test took that start as the answer.
  const int side = vf >= 1.0 ? 1 : vf <= 0.0 ? -1 : 0;
  if (pFirm == 0 && tFirm == 2) {
    const double t = T.v();
    const double given = PressureOfFraction([&](double trial) { return WideFraction(package, t, trial, z) - vf; }, p, side);
    if (!std::isfinite(given) || !(given > 0.0)) return false;
    s.replace(P, given);
    p = given;
    return true;
  }
  if (tFirm == 0 && pFirm == 2) {
    // The search's bracket of 1e-9 K left the phases' balance 6e-12 off,
    // within Newton's test, so that the start was taken as the answer:
    // bisected on to round-off, as P is.
    auto excess = [&](double t) { return WideFraction(package, t, p, z) - vf; };
    const double found = TemperatureOfWideFraction(package, vf, p, z, T.v());
    if (!std::isfinite(found)) return false;
    double lo = found - ferrant::kTemperatureBracket, hi = found + ferrant::kTemperatureBracket;
    if (!(excess(lo) < 0.0) || !(excess(hi) >= 0.0)) return false;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (!(mid > lo && mid < hi)) break;
      (excess(mid) < 0.0 ? lo : hi) = mid;
    }
    s.replace(T, side > 0 ? hi : side < 0 ? lo : 0.5 * (lo + hi));
    return true;
  }
  return false;
}

// A flash that holds one phase whatever the state ("Liquid-Only",
// "Vapor-Only"): that phase is the whole (its fraction fixed by the
// structure, which says nothing of the temperature), the other the
// incipient one.  The temperature is the held phase's own for its
// enthalpy or entropy (or the mixture's, the same here) where that gives
// the state more firmly than T; the equilibrium enthalpy and the split
// would put a held liquid above its bubble point in two phases (pure water's held
// liquid at its boiling point from VF = 0, whatever its enthalpy: Newton
// then creeps there from 100 C, its ratio's linear step passing 0 at each
// iteration).  The wide fraction is the saturation ratio's: ln Σ K z of a
// held liquid, 1 − ln Σ z / K of a held vapour.
template <class F>
void HeldPhaseStart(vandor::Starter& s, F& f, ZQ_COMPONENTLISTNAME& list, bool vapour) {
  auto& T = Held(f.T);
  GivenState state;
  if (!ReadComposition(s, list, f.Z, Held(f.P), state)) return;
  const std::vector<std::string>& names = state.names;
  const std::vector<double>& z = state.z;
  const double p = state.p;
  const ferrant::PropertyPackage package(std::move(state.comps));
  // The firmest of the held phase's and the mixture's enthalpies, and of
  // their entropies, where the flash has them.
  int h = -1, entropy = -1;
  double givenH = NAN, givenS = NAN;
  auto firmest = [&](ZQ_Variable& v, int& firm, double& given) {
    if (Firmness(s, v) > firm) {
      firm = Firmness(s, v);
      given = v.Value();
    }
  };
  firmest(vapour ? static_cast<ZQ_Variable&>(Held(f.HV)) : static_cast<ZQ_Variable&>(Held(f.HL)), h, givenH);
  if constexpr (requires { f.H; }) firmest(Held(f.H), h, givenH);
  if constexpr (requires { f.S; f.SL; f.SV; }) {
    firmest(vapour ? static_cast<ZQ_Variable&>(f.SV) : static_cast<ZQ_Variable&>(f.SL), entropy, givenS);
    firmest(Held(f.S), entropy, givenS);
  }
  const bool byS = entropy > h;
  if (!PhaseTemperatureStart(s, T, package, vapour, std::max(h, entropy), byS, byS ? givenS : givenH, p, z)) return;
  const double t = T.v();
  const std::size_t n = names.size();
  const std::vector<ferrant::Deriv> kd = package.KValues(t, p, z);
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(kd[i].v > 0.0) || !std::isfinite(kd[i].v)) return;
    sum += vapour ? z[i] / kd[i].v : kd[i].v * z[i];
  }
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = vapour ? z[i] / kd[i].v / sum : z[i];
    y[i] = vapour ? z[i] : kd[i].v * z[i] / sum;
  }
  StartPhases(s, f, package, names, t, p, vapour ? 1.0 - std::log(sum) : std::log(sum), x, y);
}

// Nothing until the state is known: P, the overall composition, and T or
// (where the flash has them) H or S, or else the wide or the clipped
// vapour fraction (a saturated state asked for by VF = 0 or 1); a held
// phase by HeldPhaseStart.  Whether the split stands over a solve's
// (FractionState), for SplitStatementStarts.
template <class F>
bool SplitStart(vandor::Starter& s, F& f, ZQ_COMPONENTLISTNAME& list) {
  using vandor::dsl::each;
  if (Murphree(f) || !s.known(Held(f.P))) return false;
  HeldPhases held = HeldPhases::kBoth;
  if constexpr (requires { f.VALIDPHASES; }) held = HeldPhasesOf(f.VALIDPHASES);
  if (held != HeldPhases::kBoth) {
    HeldPhaseStart(s, f, list, held == HeldPhases::kVapourOnly);
    return false;
  }
  bool stated = s.known(Held(f.T)) || s.known(f.VFW) || s.known(Held(f.VF));
  if constexpr (requires { f.H; f.S; }) stated = stated || s.known(Held(f.H)) || s.known(Held(f.S));
  if (!stated) return false;
  auto& T = Held(f.T);
  GivenState state;
  if (!ReadComposition(s, list, f.Z, Held(f.P), state)) return false;
  const std::vector<std::string>& names = state.names;
  std::vector<double>& z = state.z;
  double p = state.p;
  const ferrant::PropertyPackage package(std::move(state.comps));
  bool energyFixed = false;
  if constexpr (requires { f.H; f.S; }) energyFixed = Firmness(s, Held(f.H)) == 2 || Firmness(s, Held(f.S)) == 2;
  const bool over = FractionState(s, f, package, z, p, energyFixed);

  // The temperature: the package's for an enthalpy or entropy that gives
  // the state more firmly than T (ByEnergy), else the known one, else the
  // package's for a known H or S or fraction.  A T that is only a start
  // (the user's, or an earlier solve's at other inputs) stays as it is
  // where H or S is fixed or given by the walk.  A pure component's T
  // stands for every share of vapour at its boiling point, and a T a
  // little off it puts the whole in one phase whatever its H: where H or S
  // is as firm as T (both the walk's, a holder's guess of T and a
  // balance's H) they give the state, the split and the phases at their
  // temperature (a T the walk started keeps its start).
  const bool onePresent = std::count_if(z.begin(), z.end(), [](double e) { return e > 0.0; }) == 1;
  bool byEnergy = false, byS = false;
  if constexpr (requires { f.H; f.S; }) {
    const int h = Firmness(s, Held(f.H)), entropy = Firmness(s, Held(f.S)), energy = std::max(h, entropy);
    byEnergy = ByEnergy(s, T, energy) || (onePresent && energy >= 0 && energy >= Firmness(s, T));
    byS = entropy > h;
  }
  double t = T.v();
  const bool temperatureGiven = s.known(T) && !byEnergy;
  if (!temperatureGiven) {
    double given = NAN;
    if constexpr (requires { f.H; f.S; }) {
      auto& H = Held(f.H);
      auto& S = Held(f.S);
      if (s.known(H) && !byS)
        given = package.TemperatureOfEnthalpy(H.v(), p, z, t);
      else if (s.known(S))
        given = package.TemperatureOfEntropy(S.v(), p, z, t);
    }
    if (!std::isfinite(given) && s.known(f.VFW))
      given = TemperatureOfWideFraction(package, f.VFW.v(), p, z, t);
    else if (!std::isfinite(given) && s.known(Held(f.VF)))
      given = TemperatureOfWideFraction(package, std::clamp(Held(f.VF).v(), 0.0, 1.0), p, z, t);
    // No temperature from the package: no start (T's value is no one's).
    if (!std::isfinite(given)) return false;
    t = given;
    s.set(T, t);
  }
  if (!std::isfinite(t)) return false;

  const std::size_t n = names.size();
  std::vector<double> k(n);
  const std::vector<ferrant::Deriv> kd = package.KValues(t, p, z);
  double bubble = 0.0, dew = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    k[i] = kd[i].v;
    if (!(k[i] > 0.0) || !std::isfinite(k[i])) return false;
    bubble += k[i] * z[i];
    dew += z[i] / k[i];
  }
  std::vector<double> x(n), y(n);
  double wide;
  if (bubble <= 1.0) {
    wide = std::log(bubble);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = z[i];
      y[i] = k[i] * z[i] / bubble;
    }
  } else if (dew <= 1.0) {
    wide = 1.0 - std::log(dew);
    for (std::size_t i = 0; i < n; ++i) {
      y[i] = z[i];
      x[i] = z[i] / k[i] / dew;
    }
  } else {
    const ferrant::Split split = package.RachfordRice(t, p, z);
    wide = split.beta;
    x = split.x;
    y = split.y;
  }
  // A pure component at its saturation temperature: its ratio is 1 there
  // and the split above puts it all in one phase.  What stated its
  // temperature tells the share: the given vapour fraction, or the lever
  // of the given enthalpy or entropy between the phases'.  Away from it
  // (its ratio not 1 within a few 1e-5 K of the boiling point, far wider
  // than the 1e-9 K the temperature search settles to) the one phase's
  // wide form above stands: a superheated vapour's lever is 1 only to
  // rounding.
  const auto pure = std::find_if(z.begin(), z.end(), [](double e) { return e > 0.0; });
  const bool saturated = onePresent && std::fabs(std::log(k[static_cast<std::size_t>(pure - z.begin())])) <= 1e-6;
  if (saturated) {
    double share = NAN;
    if (s.known(Held(f.VF))) {
      // A saturated liquid or vapour too: the wide fraction is the
      // clipped one at its end.
      share = std::clamp(Held(f.VF).v(), 0.0, 1.0);
      if (share == 0.0 || share == 1.0) wide = share;
    } else if (!temperatureGiven) {
      auto lever = [](double given, double liquid, double vapour) { return (given - liquid) / (vapour - liquid); };
      if constexpr (requires { f.H; f.S; }) {
        if (s.known(Held(f.H)) && !byS)
          share = lever(Held(f.H).v(), package.LiquidEnthalpy(t, x).v, package.VapourEnthalpy(t, y).v);
        else if (s.known(Held(f.S)))
          share = lever(Held(f.S).v(), package.LiquidEntropy(t, x).v, package.VapourEntropy(t, p, y).v);
      }
    }
    if (share > 0.0 && share < 1.0) wide = share;
  }
  StartPhases(s, f, package, names, t, p, wide, x, y, over);
  return over;
}

// After the split: the fractions from the flash's own statements (the
// clipped or held vapour fraction, then the liquid's); the walk's order
// gives the rest from them.
template <class F>
void SplitStatementStarts(vandor::Starter& s, F& f, bool over = false) {
  auto& VF = Held(f.VF);
  ClippedFractions(s, {{"clipped", &VF}, {"liquid only", &VF}, {"vapour only", &VF}}, Held(f.LF));
  if (!over) return;
  // Over a solve's, where the split stands at a state the solve's did not
  // (FractionState): the liquid's fraction, the mixture's enthalpy and
  // entropy and the vapour's factor from their statements, so that the
  // start is the split's throughout.
  s.renew("fractions", Held(f.LF));
  s.renew("enthalpy", f.H);
  if constexpr (requires { f.S; }) s.renew("entropy", f.S);
  if constexpr (requires { f.VFACTOR; }) s.renew("vapour factor", f.VFACTOR);
}

}  // namespace ferrant_detail
