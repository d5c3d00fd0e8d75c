// The starts of the flashes with two liquids (the start walk,
// boundary/starts.h): the three-phase flashes (ZQ_PROPS_FLASH3,
// ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_EXT) and the free-water flash
// (ZQ_PROPS_FLASH2W), from their package's answer at the plain values of
// their inputs, in the flashes' wide form, so that Newton's method begins
// at the answer.  Included only by the files that define those starts.
//
// Further notes: README.md in this folder, section "three_phase_start.h".
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "boundary/starts.h"
#include "platform/base/components.h"
#include "platform/base/flash_equations.h"
#include "platform/base/flash_start.h"
#include "platform/base/free_water_models.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/property_package.h"

namespace ferrant_detail {

// The package's split of a flash with two liquids: the wide and the
// clipped fractions and the phases' compositions, activities and ratios.
struct LiquidsSplit {
  double vfw = 0.0, lfw = 0.0;  // wide vapour and liquid 2 fractions
  double vf = 0.0, lf2 = 0.0;   // clipped
  std::vector<double> x1, x2, y, gamma1, gamma2, ideal;  // ideal: Psat/P
  bool ok = false;
};

// The three-phase split of z at T and P from the liquids x1, x2 (the
// pair's split): `nrtl` the package with the NRTL liquid, `ideal` without.
LiquidsSplit ThreePhaseSplitOf(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                               double tC, double pBar, const std::vector<double>& z,
                               const std::vector<double>& x1, const std::vector<double>& x2);
// The free-water split of z at T and P, water the component at `water`,
// from liquid 1 x1.
LiquidsSplit FreeWaterSplitOf(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                              double tC, double pBar, const std::vector<double>& z, std::size_t water,
                              const std::vector<double>& x1);

// The molar enthalpy and entropy of a split at T and P: the phases' at
// their compositions, weighted by the clipped fractions.
double SplitEnthalpy(const ferrant::PropertyPackage& ideal, double tC, const LiquidsSplit& s);
double SplitEntropy(const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal, double tC,
                    double pBar, const LiquidsSplit& s);

// The flash's state as its starts read it (GivenState, flash_start.h).
template <class F>
bool ReadState(vandor::Starter& s, F& f, GivenState& state) {
  return !Murphree(f) && ReadComposition(s, f.ComponentList, f.Z, Held(f.P), state);
}

// The flash's Z started at z (one value a component, each finite), then
// its state read as above.
template <class F>
bool StartComposition(vandor::Starter& s, F& f, const std::vector<double>& z, GivenState& state) {
  std::size_t n = 0;
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    if (n >= z.size() || !std::isfinite(z[n])) return false;
    s.set(f.Z(c), z[n++]);
  }
  return n == z.size() && ReadState(s, f, state);
}

// The state at z and the flash's P as above, its Z left unknown: for a
// holder whose flash's Z (its holdups' composition) is not the mix.
template <class F>
bool StateAt(vandor::Starter& s, F& f, const std::vector<double>& z, GivenState& state) {
  auto& P = Held(f.P);
  if (Murphree(f) || !s.known(P) || !(P.v() > 0.0)) return false;
  double sum = 0.0;
  std::size_t n = 0;
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    const ferrant::ComponentData* d = ferrant::FindComponent(c);
    if (d == nullptr || n >= z.size() || !std::isfinite(z[n])) return false;
    state.names.emplace_back(c);
    state.comps.push_back(d);
    state.z.push_back(z[n++]);
    sum += state.z.back();
  }
  if (n != z.size() || n == 0 || !(sum > 0.0) || !std::isfinite(sum)) return false;
  for (double& e : state.z) e /= sum;
  state.p = P.v();
  return true;
}

// The temperature (°C) from `guess` at which `split` there (a split with
// `ok`) has `energy(t, split)` = `given`; NaN where none (or no split).
template <class Split, class Energy>
double TemperatureOfSplit(Split& split, Energy energy, double given, double guess) {
  return ferrant::RisingTemperature(
      [&](double tc) {
        const auto at = split(tc);
        return at.ok ? energy(tc, at) - given : NAN;
      },
      guess);
}

// T started at `t` (where finite) over a start the user or a solve gave,
// a start this walk gave standing (the split then follows it); T's value
// where T is known, else `t`.
template <class V>
double TakeTemperature(vandor::Starter& s, V& T, double t) {
  if (std::isfinite(t)) s.replace(T, t);
  return s.known(T) ? T.v() : t;
}

// The split's wide fractions started: liquid 2's, and the vapour's where
// the flash has one.
template <class F, class Split>
void StartWideFractions(vandor::Starter& s, F& f, const Split& split) {
  if constexpr (requires { f.VFW; split.vfw; }) s.set(f.VFW, split.vfw);
  s.set(f.LFW, split.lfw);
}

// The temperature of the state: the package's for H, else S (where the
// flash has them), by `split` at each trial, from T as it stands, where
// they give the state more firmly than a known T (ByEnergy: a T the user
// gave is a start, not the state, where H or S is fixed or given by the
// walk); else the known T.
template <class F, class Split>
double GivenTemperature(vandor::Starter& s, F& f, const ferrant::PropertyPackage& nrtl,
                        const ferrant::PropertyPackage& ideal, double p, Split split, double* byEnthalpy = nullptr,
                        double* byEntropy = nullptr) {
  auto& T = Held(f.T);
  int energy = -1;
  if constexpr (requires { f.H; }) energy = Firmness(s, f.H);
  if constexpr (requires { f.S; f.SV; }) energy = std::max(energy, Firmness(s, f.S));
  if (s.known(T) && !ByEnergy(s, T, energy)) return T.v();
  double t = NAN;
  if constexpr (requires { f.H; }) {
    if (s.known(f.H)) {
      const double h = f.H.v();
      t = TemperatureOfSplit(split, [&](double tc, const LiquidsSplit& at) { return SplitEnthalpy(ideal, tc, at); },
                             h, T.v());
      if (byEnthalpy != nullptr && std::isfinite(t)) *byEnthalpy = h;
    }
  }
  if constexpr (requires { f.S; f.SV; }) {
    if (!std::isfinite(t) && s.known(f.S)) {
      t = TemperatureOfSplit(
          split, [&](double tc, const LiquidsSplit& at) { return SplitEntropy(nrtl, ideal, tc, p, at); }, f.S.v(),
          T.v());
      if (byEntropy != nullptr && std::isfinite(t)) *byEntropy = f.S.v();
    }
  }
  // A holder's liquid at its bubble point (a total condenser's, whose
  // statement fixes the wide vapour fraction at 0): the temperature at
  // which the split's wide fraction is the one given, rising with T.
  if constexpr (requires { f.VFW; }) {
    if (!std::isfinite(t) && !s.known(T) && s.known(f.VFW)) {
      const double vfw = f.VFW.v();
      t = TemperatureOfSplit(split, [](double, const LiquidsSplit& at) { return at.vfw; }, vfw, T.v());
    }
  }
  // Over a start of T the user or a solve gave: the energy fixes the state.
  return TakeTemperature(s, T, t);
}

// The calls `calls` of a flash with two liquids, then the ratios its
// statements give of their outputs: K = KID γ1 where it has them, KLL =
// γ1 / γ2 where its liquid 2 is distributed.
template <class F>
void CallsThenRatios(vandor::Starter& s, F& f, std::initializer_list<const char*> calls) {
  CallEach(s, calls);
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    if constexpr (requires { f.K; }) s.give("nonideal", f.K(c));
    if constexpr (requires { f.KLL; }) s.give("ratio", f.KLL(c));
  }
}

// The split's fractions and phases, then what the flash's property calls
// and ratios give of them at its T and P: KID, γ1, K = KID γ1 and the
// three phases' enthalpies, densities and molar weights (the liquids' and
// the vapour's entropies where the kind has them); for a kind with a
// distributed liquid 2 also γ2 and KLL = γ1 / γ2.
// `wide` false leaves the wide fractions to the holder (its holdups'
// shares, which the flows' split does not give).
template <class F>
void SetPhases(vandor::Starter& s, F& f, const GivenState& state, const LiquidsSplit& split, bool wide = true) {
  if (wide) StartWideFractions(s, f, split);
  StartEach(s, Held(f.X1), state.names, split.x1);
  StartEach(s, Held(f.X2), state.names, split.x2);
  StartEach(s, Held(f.Y), state.names, split.y);
  CallsThenRatios(s, f,
                  {"kvalues", "activity1", "activity2", "liquid1", "liquid2", "vapour", "liquid 1 entropy",
                   "liquid 2 entropy", "vapour entropy"});
}

// Where three phases stand at one temperature at the given P (water and
// one hydrocarbon: the heteroazeotrope), the split's enthalpy jumps there
// from the two liquids' to the vapour's with what is left: the temperature
// of an enthalpy inside the jump is that one, and the split the mix of the
// two sides in the proportion that gives the enthalpy.  `lo` and `hi` the
// splits just below and above, `w` the share of `hi`.
LiquidsSplit SplitWithin(const LiquidsSplit& lo, const LiquidsSplit& hi, double w);

// The split at t, the temperature at which `level` (the split's enthalpy
// or entropy at a temperature) is `value`: where the value falls in a jump
// of the level at t, the two sides' mix (SplitWithin).  `jump` the least
// rise over 2e-6 K that is a jump.
template <class Split, class Level>
LiquidsSplit SplitAtLevel(Split& split, const Level& level, double t, double value, double jump) {
  constexpr double kAside = 1e-6;
  const LiquidsSplit lo = split(t - kAside), hi = split(t + kAside);
  if (lo.ok && hi.ok) {
    const double vLo = level(t - kAside, lo), vHi = level(t + kAside, hi);
    if (vHi - vLo > jump) return SplitWithin(lo, hi, std::clamp((value - vLo) / (vHi - vLo), 0.0, 1.0));
  }
  return split(t);
}
// The search ends within 1e-9 K of the root; over 2e-6 K a continuous
// enthalpy moves by some 1e-10 GJ/kmol, a jump by a latent heat's share
// (1e-6 GJ/kmol is a thousandth of a percent of a kmol's boiling).
inline constexpr double kEnthalpyJump = 1e-6;  // GJ/kmol
template <class Split>
LiquidsSplit SplitAtEnthalpy(Split& split, const ferrant::PropertyPackage& ideal, double t, double h) {
  auto enthalpy = [&](double tc, const LiquidsSplit& at) { return SplitEnthalpy(ideal, tc, at); };
  return SplitAtLevel(split, enthalpy, t, h, kEnthalpyJump);
}
// The same on the entropy (kJ/(kmol K)): a jump is the enthalpy's over the
// absolute temperature, the entropy's continuous rise over 2e-6 K some
// 1e-6 kJ/(kmol K).
template <class Split>
LiquidsSplit SplitAtEntropy(Split& split, const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                            double t, double p, double sv) {
  auto entropy = [&](double tc, const LiquidsSplit& at) { return SplitEntropy(nrtl, ideal, tc, p, at); };
  return SplitAtLevel(split, entropy, t, sv, kEnthalpyJump * 1e6 / (t + 273.15));
}

// The split's phases over the values a solve or the user left: the wide
// fractions, the compositions, the package's activities and ideal ratios
// there, then the ratios from their statements over a solve's (K = KID
// γ1, and KLL γ2 = γ1 where liquid 2 is distributed), and what the calls
// give of the rest as SetPhases does.  For a start that the state those
// values stood at cannot reach (below).
template <class F>
void ReplacePhases(vandor::Starter& s, F& f, const GivenState& state, const LiquidsSplit& split) {
  if constexpr (requires { f.VFW; }) s.replace(f.VFW, split.vfw);
  s.replace(f.LFW, split.lfw);
  for (std::size_t i = 0; i < state.names.size(); ++i) {
    const char* c = state.names[i].c_str();
    s.replace(Held(f.X1)(c), split.x1[i]);
    s.replace(Held(f.X2)(c), split.x2[i]);
    s.replace(Held(f.Y)(c), split.y[i]);
    s.replace(f.GAMMA1(c), split.gamma1[i]);
    if constexpr (requires { f.GAMMA2; }) s.replace(f.GAMMA2(c), split.gamma2[i]);
    s.replace(f.KID(c), split.ideal[i]);
  }
  for (const char* c : vandor::dsl::each(f.ComponentList)) {
    s.renew("nonideal", f.K(c));
    if constexpr (requires { f.KLL; }) s.renew("ratio", f.KLL(c));
  }
  SetPhases(s, f, state, split);
  // Where the fractions a solve or the user left give none of a phase the
  // split holds, the clipped fractions from their statements over them
  // too (ThreePhaseFractions gives them only where unknown): the
  // vapour's, liquid 2's, then liquid 1's, as the split's wide fractions
  // and liquids give them.  Left at a solve's, the shares stood at a
  // state the split is not: water 1e-4 in n-hexane, re-solved from its
  // vapour towards its bubble point (VF fixed at 0), kept the vapour's
  // LF1 and LF2 (some -1.5e-21 each), so that no phase held the feed, the
  // balances read none of liquid 1's composition and the matrix was
  // singular at the start.  Where each phase the split holds has its
  // share the solve's stand: a share the split has not is a residual of
  // the fractions' row, which Newton's first step takes off (that
  // trace's dew point from its liquid, LF1 1 beside VF fixed at 1, solved
  // in 3, where from the split's shares, LF1 within rounding of 0 beside
  // liquid 2 its copy, the clip of liquid 2 held at its top, it took 4).
  auto noneHeld = [&](auto& fraction, double share) {
    return share >= kOneComposition && !(s.known(fraction) && fraction.v() >= kOneComposition);
  };
  if (!noneHeld(Held(f.LF1), 1.0 - split.vf - split.lf2) && !noneHeld(Held(f.LF2), split.lf2) &&
      !noneHeld(Held(f.VF), split.vf))
    return;
  // Liquid 1's share the split's first: liquid 2's clip reads it ("liquid
  // 1 stands").  Left at the vapour's (7e-18, liquid 1 an incipient copy),
  // it put liquid 2 at its top, LF2 = 1 - VF: water 1e-4 in toluene
  // re-solved from its vapour towards its bubble point started, and
  // ended, as liquid 2 alone.
  s.replace(Held(f.LF1), 1.0 - split.vf - split.lf2);
  if constexpr (requires { f.WATERID; }) {
    // The free-water kind's order (FreeWaterFractions): the vapour's clip
    // reads the free water's fraction.
    s.renew("clipped water", Held(f.LF2));
    s.renew("clipped vapour", Held(f.VF));
  } else {
    s.renew("clipped vapour", Held(f.VF));
    s.renew("clipped liquid 2", Held(f.LF2));
  }
  s.renew("fractions", Held(f.LF1));
}

// Whether the liquids the flash holds (a solve's or the user's) stand
// apart where the package's split at the state has liquid 2 the incipient
// copy of liquid 1 (LFW at or below 0, the liquids of one composition):
// the stability test from liquid 1 has no stationary point there but the
// trivial one (a trace of water far below its solubility in a
// hydrocarbon's liquid: water 0.001 with benzene 0.999 at 1 atm near
// its dew point, 80 C), so that the water-rich incipient liquid 2 of
// that earlier state has no answer near it.  Newton's iterates from it held liquid 2
// on the water-rich side, where the stationary point they sought had
// vanished, meeting the test's saddle at the water-rich liquid's spinodal
// (water 0.957 at 80 C): 50 iterations ended with liquid 2's water at
// 0.93 to 0.96, the ratio and activity rows of benzene leading.
// Whether the split has liquid 2 as the incipient copy of liquid 1 (LFW at
// or below 0, the liquids of one composition).
inline bool Liquid2TheCopy(const LiquidsSplit& split) {
  if (!(split.lfw <= 0.0)) return false;
  double copy = 0.0;
  for (std::size_t i = 0; i < split.x1.size(); ++i) copy += std::fabs(split.x1[i] - split.x2[i]);
  return copy < kOneComposition;
}
template <class F>
bool HeldLiquid2Gone(vandor::Starter& s, F& f, const GivenState& state, const LiquidsSplit& split) {
  if (!Liquid2TheCopy(split)) return false;
  double held = 0.0;
  for (std::size_t i = 0; i < state.names.size(); ++i) {
    const char* c = state.names[i].c_str();
    auto& x1 = Held(f.X1)(c);
    auto& x2 = Held(f.X2)(c);
    if (!s.known(x1) || !s.known(x2)) return false;
    held += std::fabs(x1.v() - x2.v());
  }
  return held >= kOneComposition;
}

// Over 2e-6 K a continuous wide fraction moves by some 1e-8, a jump by
// the share of a phase that forms at once.
inline constexpr double kFractionJump = 1e-6;

// The state a vapour fraction fixed with T or P free asks for (its bubble
// point at VF = 0, its dew point at 1): the temperature, or with T fixed
// the pressure, at which the package's split has the wide vapour fraction
// VF, over the T or P a solve or the user left, and its phases over
// theirs.  A solve's T and phases are those of the state before VF was
// fixed: from a subcooled or two-phase state of water 0.001 with benzene
// 0.999 at 1 atm Newton's iterates towards the dew point held the
// water-rich incipient liquid 2 of the liquid there, whose stationary
// point vanishes on the way (HeldLiquid2Gone), and went nowhere.  Where
// the package's state has one liquid the split stands over the solve's
// too: left its own start, a trace of water in toluene (or methanol with
// water) taken from its subcooled liquid at twice its bubble pressure
// towards its dew point had Newton's first step put P on its bound, the
// iterates doubling it back (37 iterations), and from its vapour towards
// its bubble point water 1e-4 in benzene stalled.  The free-water kind the
// same way on its own split.  Not where an energy fixed gives the
// temperature, or T and P are both fixed or both free.  False where the
// package gives no such state.
template <class F, class Split>
bool FractionStarts(vandor::Starter& s, F& f, GivenState& state, Split split) {
  auto& VF = Held(f.VF);
  auto& T = Held(f.T);
  auto& P = Held(f.P);
  if (Firmness(s, VF) != 2) return false;
  if constexpr (requires { f.H; })
    if (Firmness(s, f.H) == 2) return false;
  if constexpr (requires { f.S; f.SV; })
    if (Firmness(s, f.S) == 2) return false;
  const bool tFree = Firmness(s, T) < 2, pFree = Firmness(s, P) < 2;
  if (tFree == pFree || !s.known(T)) return false;
  const double vf = VF.v();
  auto wide = [](double, const LiquidsSplit& at) { return at.vfw; };
  if (tFree) {
    const double t = TemperatureOfSplit(split, wide, vf, T.v());
    if (!std::isfinite(t)) return false;
    // Where the fraction jumps at that temperature (water beside one
    // hydrocarbon at its heteroazeotrope, VF inside (0, 1)), the two
    // sides' mix that has it, as for an enthalpy in the jump.
    const LiquidsSplit at = SplitAtLevel(split, wide, t, vf, kFractionJump);
    if (!at.ok) return false;
    s.replace(T, t);
    ReplacePhases(s, f, state, at);
    return true;
  }
  // The wide fraction falls as P rises (PressureOfFraction).  The split
  // reads P from the state.
  const double t = T.v(), p0 = state.p;
  const double p = PressureOfFraction(
      [&](double trial) {
        state.p = trial;
        const LiquidsSplit at = split(t);
        return at.ok ? at.vfw - vf : NAN;
      },
      p0);
  if (!std::isfinite(p)) {
    state.p = p0;
    return false;
  }
  state.p = p;
  const LiquidsSplit at = split(t);
  if (!at.ok) {
    state.p = p0;
    return false;
  }
  s.replace(P, p);
  ReplacePhases(s, f, state, at);
  return true;
}

// The package's split (`split` at a temperature) at the state's given
// temperature, or the package's for its given H or S, and the phases' as
// SetPhases gives them (over those a solve left where its liquid 2 has
// gone, HeldLiquid2Gone); the state a fixed vapour fraction asks for
// first (FractionStarts).  False where there is none.
template <class F, class Split>
bool SplitStarts(vandor::Starter& s, F& f, GivenState& state, const ferrant::PropertyPackage& nrtl,
                 const ferrant::PropertyPackage& ideal, Split split) {
  if constexpr (requires { f.K; f.KID; f.VF; })
    if (FractionStarts(s, f, state, split)) return true;
  double h = NAN, sv = NAN;
  const double t = GivenTemperature(s, f, nrtl, ideal, state.p, split, &h, &sv);
  if (!std::isfinite(t)) return false;
  const LiquidsSplit at = std::isfinite(h)    ? SplitAtEnthalpy(split, ideal, t, h)
                          : std::isfinite(sv) ? SplitAtEntropy(split, nrtl, ideal, t, state.p, sv)
                                              : split(t);
  if (!at.ok) return false;
  if constexpr (requires { f.KLL; f.GAMMA2; f.K; f.KID; }) {
    if (HeldLiquid2Gone(s, f, state, at)) {
      ReplacePhases(s, f, state, at);
      return true;
    }
  }
  SetPhases(s, f, state, at);
  return true;
}

// What of flash f chooses the split of its kind at the state: free water
// (and which of the state's components is the water: their count where
// none is), or the key components liquid 2 starts rich in (none but under
// "Key-Components").
struct SplitChoice {
  bool freeWater = false;
  std::size_t water = 0;
  std::vector<std::string> keys;
  bool operator==(const SplitChoice&) const = default;
};
template <class F>
SplitChoice ChoiceOf(F& f, const GivenState& state) {
  SplitChoice c;
  if constexpr (requires { f.WATERID; }) {
    c.freeWater = true;
    c.water = state.names.size();
    for (std::size_t i = 0; i < state.names.size() && c.water == state.names.size(); ++i)
      if (IsWater(state.names[i].c_str(), f.WATERID)) c.water = i;
  } else if constexpr (requires { f.KEYCOMPS; f.LIQIDMETHOD; }) {
    if (vandor::dsl::is(f.LIQIDMETHOD, "Key-Components"))
      for (const char* k : vandor::dsl::each(f.KEYCOMPS)) c.keys.emplace_back(k);
  }
  return c;
}

// The splits WithSplit made, kept for the next ask of the same split.  A
// start's searches (the temperature of a given enthalpy or entropy, a
// bubble or dew point, the pressure of a vapour fraction) bisect over the
// same temperatures each time they meet the same state, and the walks
// meet it again and again: a pipe's shooting start marches its points
// anew at each trial, a sweep assembles the same holder at each value it
// tries.  A split reads the kind `choice` gives, the state's components,
// their names, z and P, and T, and nothing else: what it made for those,
// to the last bit, is what it makes again.  FindKeptSplit copies a kept
// one to `out`; KeepSplit keeps one (where memory allows; a split not kept
// is made again at the next ask).  three_phase_start.cpp holds the table.
bool FindKeptSplit(const SplitChoice& choice, const GivenState& state, double t, LiquidsSplit& out);
void KeepSplit(const SplitChoice& choice, const GivenState& state, double t, const LiquidsSplit& split);
// The split at t as `make()` makes it, or as it made it for the same ask.
template <class Make>
LiquidsSplit KeptSplit(const SplitChoice& choice, const GivenState& state, double t, Make&& make) {
  LiquidsSplit at;
  if (FindKeptSplit(choice, state, t, at)) return at;
  at = make();
  KeepSplit(choice, state, t, at);
  return at;
}

// The package's split of the flash's kind at the state (its free-water
// split where it holds free water, else its three-phase split), handed to
// `body(nrtl, ideal, split)` with split(t) the split at t (kept,
// KeptSplit); false where the kind has none (a free-water flash without
// water in its list).  The kind as `choice` says (ChoiceOf), which is all
// the split reads of the flash.
template <class Body>
bool WithSplit(const SplitChoice& choice, const GivenState& state, Body&& body) {
  const ferrant::PropertyPackage nrtl(state.comps, ferrant::LiquidModel::kNrtl);
  const ferrant::PropertyPackage ideal(state.comps);
  if (choice.freeWater) {
    const std::size_t water = choice.water;
    if (water >= state.names.size()) return false;
    auto split = [&](double t) {
      return KeptSplit(choice, state, t, [&] {
        const FreeWaterStart liquid = StartingFreeWater(state.names, water, t);
        return FreeWaterSplitOf(nrtl, ideal, t, state.p, state.z, water, liquid.x1);
      });
    };
    return body(nrtl, ideal, split);
  }
  auto split = [&](double t) {
    return KeptSplit(choice, state, t, [&] {
      LiquidLiquidStart pair(state.names.size());
      StartingLiquidLiquid(state.names, t, choice.keys, pair);
      return ThreePhaseSplitOf(nrtl, ideal, t, state.p, state.z, pair.x1, pair.x2);
    });
  };
  return body(nrtl, ideal, split);
}
template <class F, class Body>
bool WithSplit(F& f, const GivenState& state, Body&& body) {
  return WithSplit(ChoiceOf(f, state), state, std::forward<Body>(body));
}

// The package's split at the flash's given state and the phases'
// properties (SplitStarts); false where there is none.
template <class F>
bool KindStarts(vandor::Starter& s, F& f) {
  GivenState state;
  if (!ReadState(s, f, state)) return false;
  return WithSplit(f, state, [&](const ferrant::PropertyPackage& nrtl, const ferrant::PropertyPackage& ideal,
                                 auto& split) { return SplitStarts(s, f, state, nrtl, ideal, split); });
}

// The fractions from the three-phase flash's own statements: the clipped
// vapour fraction, then liquid 2's, then liquid 1's (ClippedFractions);
// the walk's order gives the enthalpy, entropy and phase factors from
// them.
template <class F>
void ThreePhaseFractions(vandor::Starter& s, F& f) {
  ClippedFractions(s, {{"clipped vapour", &Held(f.VF)}, {"clipped liquid 2", &Held(f.LF2)}}, Held(f.LF1));
}
// The same on the free-water flash's statements, the free water's
// fraction first (the vapour's clip reads it).
template <class F>
void FreeWaterFractions(vandor::Starter& s, F& f) {
  ClippedFractions(s, {{"clipped water", &Held(f.LF2)}, {"clipped vapour", &Held(f.VF)}}, Held(f.LF1));
}
// The fractions of the flash's kind from its statements.
template <class F>
void KindFractions(vandor::Starter& s, F& f) {
  if constexpr (requires { f.WATERID; })
    FreeWaterFractions(s, f);
  else
    ThreePhaseFractions(s, f);
}

// The three-phase flash's start: the package's split at the given state,
// the fractions from the flash's own statements, then the walk's order
// from them (the enthalpy, entropy and phase factors).
template <class F>
void ThreePhaseStarts(vandor::Starter& s, F& f) {
  if (!KindStarts(s, f)) return;
  ThreePhaseFractions(s, f);
  s.follow();
}

// What a free-water kind refuses of the composition the start walk gives
// it (RefuseWaterAlone): the walk carries the given values through the
// models' statements one at a time, so a feed of water alone copied or
// mixed by an upstream model reaches the kind as water alone, where
// Newton's iterates after it need not (a step the line search shortens
// leaves a copy partway, and the singular split sends the rest astray).
// Said after a failed solve as what the start found no answer to meet;
// nothing (taking back an earlier round's) where the composition is not
// known yet or is no water alone.
template <class F>
void NoteWaterAloneAtStart(vandor::Starter& s, F&) {
  s.noAnswer(s.refusal());
}

// The free-water flash's start, the same way on its own split.
template <class F>
void FreeWaterStarts(vandor::Starter& s, F& f) {
  NoteWaterAloneAtStart(s, f);
  if (KindStarts(s, f)) FreeWaterFractions(s, f);
}


// The state a holder's own flash is split at: z, what enters, at the
// flash's P, whatever the flash's Z holds; the flash's Z started at z
// first where `startZ` (where it has no start yet).  A Z a solve left is
// the holdups' composition, which at a steady state is not what enters
// (a packed drum's liquid holds more of what boils less): split at it
// with the enthalpy of what enters, water at a thousandth in n-hexane
// boiled nearly dry started at 68.64 C for the answer's 68.73, and the
// column stage's answers solved again as they stood took 2 or 3 Newton
// iterations back where they now take none.
template <class F>
bool HeldStateAt(vandor::Starter& s, F& f, const std::vector<double>& z, bool startZ, GivenState& state) {
  GivenState held;
  if (startZ && !StartComposition(s, f, z, held)) return false;
  return StateAt(s, f, z, state);
}

// The start of a holder's own flash with two liquids (the _EXT kinds: the
// holder's state is the flash's) from what the holder's balances give at
// plain values: `z` the overall composition of what enters, over the
// flash's list, and `h` its molar enthalpy with the duty, as a steady
// holder's contents have them (NaN where the duty is not known: the
// holder's T then gives the state).  The flash's Z starts at z, the holder's T
// at the package's temperature of h at the holder's P (unless T is known
// more firmly than a start: fixed, or given by this walk), the phases at
// the package's split there (SplitWithin where h falls in the
// heteroazeotrope's jump), then the fractions from the flash's
// statements.  False where the package gives none (P not known, a
// component it does not know, no temperature of h).  `flows` for a holder
// whose holdups do not part as the flows do (a top stage's decanter,
// whose liquids stand in the shares its draws leave behind): T and the
// phases alone, the flash's Z and its wide and clipped fractions left to
// the holder, and the split of the flows handed back in *flows.
template <class F>
bool HeldStartOf(vandor::Starter& s, F& f, const std::vector<double>& z, double h, LiquidsSplit* flows = nullptr) {
  GivenState state;
  if (!HeldStateAt(s, f, z, flows == nullptr, state)) return false;
  auto& T = Held(f.T);
  const bool byEnergy = std::isfinite(h) && (!s.known(T) || ByEnergy(s, T, 1));
  if (!byEnergy && !s.known(T)) return false;
  const bool started =
      WithSplit(f, state, [&](const ferrant::PropertyPackage&, const ferrant::PropertyPackage& ideal, auto& split) {
        auto enthalpy = [&](double tc, const LiquidsSplit& at) { return SplitEnthalpy(ideal, tc, at); };
        const double t = byEnergy ? TemperatureOfSplit(split, enthalpy, h, T.v()) : T.v();
        if (!std::isfinite(t)) return false;
        const LiquidsSplit at = byEnergy ? SplitAtEnthalpy(split, ideal, t, h) : split(t);
        if (!at.ok) return false;
        if (byEnergy && TakeTemperature(s, T, t) != t) return false;  // a start this walk gave stands
        SetPhases(s, f, state, at, flows == nullptr);
        if (flows != nullptr) *flows = at;
        return true;
      });
  if (!started) return false;
  if (flows == nullptr) KindFractions(s, f);
  return true;
}

// The same where nothing leaves the holder as vapour and its duty is
// free (a total condenser's, a column's top stage's): no enthalpy tells
// its state, its liquid stands at its bubble point.  The flash's Z starts
// at z, the holder's T at the temperature from T as it stands at which the
// split's wide vapour fraction rises through 0 (with free water beside one
// hydrocarbon the heteroazeotrope, where the vapour takes a liquid away at
// once: the split just below that jump, both liquids with the vapour
// incipient), the phases at the split there, then the fractions from the
// flash's statements.  False where T is known already or the package gives
// no bubble point.  `fractions` false: the phases alone, the wide and
// clipped fractions left to the holder (a stage whose vapour space holds
// vapour beside its liquids while none leaves).  `flows` as HeldStartOf
// takes it (the fractions then left to the holder too).
template <class F>
bool HeldBubbleStartOf(vandor::Starter& s, F& f, const std::vector<double>& z, bool fractions = true,
                       LiquidsSplit* flows = nullptr) {
  auto& T = Held(f.T);
  if (s.known(T)) return false;
  if (flows != nullptr) fractions = false;
  GivenState state;
  if (!HeldStateAt(s, f, z, flows == nullptr, state)) return false;
  const bool started =
      WithSplit(f, state, [&](const ferrant::PropertyPackage&, const ferrant::PropertyPackage&, auto& split) {
        const double t = TemperatureOfSplit(split, [](double, const LiquidsSplit& at) { return at.vfw; }, 0.0, T.v());
        if (!std::isfinite(t)) return false;
        // The search ends within its bracket of the root; a thousand
        // brackets (1e-6 K) below it the split is on the liquids' side of
        // a jump, and a continuous fraction has moved by some 1e-8.
        constexpr double kBelow = 1e-6;
        static_assert(kBelow > 999.0 * ferrant::kTemperatureBracket);
        const LiquidsSplit at = split(t - kBelow);
        if (!at.ok) return false;
        s.set(T, t - kBelow);
        SetPhases(s, f, state, at, fractions);
        if (flows != nullptr) *flows = at;
        return true;
      });
  if (!started) return false;
  if (fractions) KindFractions(s, f);
  return true;
}

// The liquid-liquid split of z at T (ZQ_PROPS_LLE's): successive
// substitution on KLL = γ1/γ2 from the liquids x1, x2 (the pair's split),
// the two liquids by their Rachford-Rice split, or one of them alone with
// the other incipient (LFW = ln sum KLL z with liquid 1 alone, 1 - ln sum
// z/KLL with liquid 2 alone, as the sub-model's distribution reads it).
// Not ok where the passes do not settle or the liquids come out as one,
// but for a feed of one component, whose one liquid is liquid 1 with
// liquid 2 absent (as in the three-phase split).
LiquidsSplit LiquidLiquidSplitOf(const ferrant::PropertyPackage& nrtl, double tC, const std::vector<double>& z,
                                 const std::vector<double>& x1, const std::vector<double>& x2);

// How many liquids the package's liquid-liquid split of z at T forms: 2,
// 1 (one liquid stands alone with the other incipient, or the liquids come
// together: a feed that mixes in every proportion), 0 where the passes do
// not settle and it cannot tell.
int LiquidsFormed(const std::vector<std::string>& names, double tC, const std::vector<double>& z);

// The liquid-liquid split's start (ZQ_PROPS_LLE): at its known T, P and Z
// the package's split, then the fractions, the liquids' properties and the
// enthalpy from the sub-model's own statements.  Where the package gives
// no split the liquids stay where the build put them (the pair's split at
// the build's temperature).
template <class F>
void LiquidLiquidStarts(vandor::Starter& s, F& f) {
  GivenState state;
  if (!s.known(f.T) || !ReadComposition(s, f.ComponentList, f.Z, f.P, state)) return;
  std::vector<std::string> keys;
  if constexpr (requires { f.KEYCOMPS; f.LIQIDMETHOD; })
    if (vandor::dsl::is(f.LIQIDMETHOD, "Key-Components"))
      for (const char* c : vandor::dsl::each(f.KEYCOMPS)) keys.emplace_back(c);
  const double t = f.T.v();
  LiquidLiquidStart pair(state.names.size());
  StartingLiquidLiquid(state.names, t, keys, pair);
  const ferrant::PropertyPackage nrtl(state.comps, ferrant::LiquidModel::kNrtl);
  const LiquidsSplit at = LiquidLiquidSplitOf(nrtl, t, state.z, pair.x1, pair.x2);
  if (!at.ok) return;
  StartEach(s, f.X1, state.names, at.x1);
  StartEach(s, f.X2, state.names, at.x2);
  StartWideFractions(s, f, at);
  CallsThenRatios(s, f, {"activity1", "activity2"});
  // The fractions from the clip, not from a distribution that reads LF2
  // too (ClippedFractions).
  ClippedFractions(s, {{"clipped", &f.LF2}}, f.LF1);
  s.follow();
}

// The liquid with free water's start (ZQ_PROPS_LWE), the same way on its
// own split: liquid 1 with the water at its solubility 1/γ1w and the free
// water pure, where the feed holds more water than liquid 1 takes; else
// one liquid at the feed's composition, the free water incipient (its wide
// fraction ln γ1w z_w, as the flash's water relation reads it).
struct LiquidWaterSplit {
  std::vector<double> x1, x2;
  double lf2 = 0.0, lfw = 0.0;
  bool ok = false;
};
LiquidWaterSplit LiquidWaterSplitOf(const ferrant::PropertyPackage& nrtl, double tC, const std::vector<double>& z,
                                    std::size_t water, const std::vector<double>& x1Start);

template <class F>
void LiquidWaterStarts(vandor::Starter& s, F& f) {
  NoteWaterAloneAtStart(s, f);
  GivenState state;
  if (!ReadComposition(s, f.ComponentList, f.Z, f.P, state)) return;
  std::size_t water = state.names.size();
  for (std::size_t i = 0; i < state.names.size() && water == state.names.size(); ++i)
    if (IsWater(state.names[i].c_str(), f.WATERID)) water = i;
  if (water == state.names.size()) return;
  const ferrant::PropertyPackage nrtl(state.comps, ferrant::LiquidModel::kNrtl);
  const ferrant::PropertyPackage ideal(state.comps);
  auto split = [&](double t) {
    return LiquidWaterSplitOf(nrtl, t, state.z, water, StartingFreeWater(state.names, water, t).x1);
  };
  auto enthalpy = [&](double t, const LiquidWaterSplit& at) {
    return (1.0 - at.lf2) * ideal.LiquidEnthalpy(t, at.x1).v + at.lf2 * ideal.LiquidEnthalpy(t, at.x2).v;
  };
  double t = f.T.v();
  if (!s.known(f.T) || ByEnergy(s, f.T, Firmness(s, f.H))) {
    if (!s.known(f.H)) return;
    t = TemperatureOfSplit(split, enthalpy, f.H.v(), f.T.v());
    if (!std::isfinite(t)) return;
    t = TakeTemperature(s, f.T, t);
  }
  const LiquidWaterSplit at = split(t);
  if (!at.ok) return;
  StartEach(s, f.X1, state.names, at.x1);
  StartEach(s, f.X2, state.names, at.x2);
  StartWideFractions(s, f, at);
  ClippedFractions(s, {{"clipped", &f.LF2}}, f.LF1);
  // Liquid 1's activities from their call before the walk's order, which
  // would take the water's from the free-water relation (known but for it
  // once the fractions are); the liquids' properties and the enthalpy
  // follow from the walk's order.
  s.call("activity1");
}

}  // namespace ferrant_detail
