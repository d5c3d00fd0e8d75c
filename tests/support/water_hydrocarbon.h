// The tests' own flash of water beside one hydrocarbon, on the package's
// functions alone (NRTL activities, vapour pressures, the phases'
// enthalpies), not on the flashes' equations: the liquids apart at T by
// equal activities, the heteroazeotrope at P, and the state of a molar
// enthalpy at P below the heteroazeotrope (one liquid or two) or at it
// (three phases), or one liquid past its bubble pressure boiled in part
// (vapour beside that liquid alone); and the same under free water (the
// free water pure, the hydrocarbon's liquid holding the water whose
// activity there is 1).  The functions are compiled optimised
// (water_hydrocarbon.cpp): the checks step them through the package's
// activities over and over.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/support/holder_fluids.h"

namespace water_hydrocarbon {

// The test's own flash of water (0) beside one hydrocarbon (1).
struct Pair {
  explicit Pair(const char* other)
      : other(other),
        data{ferrant::FindComponent("WATER"), ferrant::FindComponent(other)},
        package(data, ferrant::LiquidModel::kNrtl) {}
  const char* other;
  std::vector<const ferrant::ComponentData*> data;
  ferrant::PropertyPackage package;

  double psat(int i, double t) const;
  std::vector<double> gamma(double t, const std::vector<double>& x) const;
  // The liquids apart at T by equal activities, γ1 x1 = γ2 x2 for each
  // component, by substitution from nearly pure liquids: x1 the
  // hydrocarbon's liquid, x2 the water's.
  struct Liquids {
    std::vector<double> x1, x2;
  };
  Liquids liquids(double t) const;
  // A liquid's bubble pressure, Σ γ x Psat.
  double bubble(double t, const std::vector<double>& x) const;
  double liquidEnthalpy(double t, const std::vector<double>& x) const;
  double vapourEnthalpy(double t, const std::vector<double>& y) const;
};

// The three phases at P: the heteroazeotrope, where the two liquids'
// bubble pressure is P, its liquids and the vapour of their activities.
struct Heteroazeotrope {
  Heteroazeotrope(const Pair& pair, double p);
  double p, t;
  Pair::Liquids at;
  std::vector<double> y;
};

// A node's state by the test's flash of enthalpy h at P: the liquids
// below the heteroazeotrope (one or two; the package's liquids mix
// ideally, so their enthalpy is z's whatever the split), three phases at
// it, or one liquid past its bubble pressure beside its vapour.
// `beyond`: past what these rows reach (the three phases past the end of
// one liquid, one liquid boiled past its dew point or into a second
// liquid).
struct State {
  double t = NAN, vf = 0.0, waterLiquid = 0.0, otherLiquid = 0.0;  // the fractions of vapour and each liquid
  bool three = false, beyond = false;
  std::vector<double> x, y;  // one liquid boiled: the liquid and its vapour
};

// One liquid of z (the water's where `water`) boiled at P to the enthalpy
// h: at T the liquid x whose bubble pressure Σ γ(x) x Psat is P (the
// minor component's fraction by bisection below z's, the bubble pressure
// rising with it), the vapour y = γ(x) x Psat / P, its share from the
// minor's balance, vf = (z - x) / (y - x); T by bisection between z's
// bubble and dew points, where the phases' enthalpies in their shares
// are h.  What does not depend on h (z's bubble and dew points, the
// major's boiling point, the phases at the dew point and their enthalpy)
// is kept for the next call with the same pair, z, P and liquid: a run's
// check steps the enthalpy through the same liquid many times over.
struct BoilingRange {
  std::vector<const ferrant::ComponentData*> data;
  std::vector<double> z;
  double p;
  bool water;
  double bubble, major, dew, atDew;  // atDew: the phases' enthalpy at the dew point
  double t, vf;
  std::vector<double> x, y;
};
State Boiling(const Pair& pair, const std::vector<double>& z, double h, double p, bool water);

State Flash(const Pair& pair, const std::vector<double>& z, double h, const Heteroazeotrope& b);

// The water the hydrocarbon's liquid holds beside free water at T: where
// its activity γ_W x_W is the free water's, 1 (by substitution from the
// pure hydrocarbon; γ_W varies slowly with x_W).
double FreeWaterOnset(const Pair& pair, double t);

// The state of the enthalpy h at P under free water, the free water pure
// (`waterLiquid`) and the hydrocarbon's liquid (`otherLiquid`, its
// composition x) holding at most the onset's water, none of the
// hydrocarbon dissolved in the free water.  Three phases where the free
// water's vapour pressure and the hydrocarbon's over its liquid at the
// onset add up to P; below them the liquids at the T of z's liquid
// enthalpy (one hydrocarbon liquid past its bubble pressure boiled as
// Boiling does); above them, once the hydrocarbon's liquid is gone, the
// vapour beside the free water, its water at Psat_W(T) / P, and once the
// free water is gone, the hydrocarbon's liquid boiled (Boiling).  y: the
// vapour's composition where there is vapour.
// The three phases' temperature under free water at P: the free water's
// vapour pressure and the hydrocarbon's over its liquid at the onset add
// up to P.
double FreeWaterThreePhases(const Pair& pair, double p);
// `tf`: FreeWaterThreePhases at P.
State FreeWaterFlash(const Pair& pair, const std::vector<double>& z, double h, double p, double tf);

// One liquid boiled at P to the vapour share `vf` of z: the liquid x and
// the vapour y = γ(x) x Psat / P with vf y + (1 - vf) x = z, T where the
// vapour's fractions add up to 1 (by bisection), x at each T by
// successive substitution on its activities.
struct Boiled {
  double t;
  std::vector<double> x, y;
};
// The enthalpy of the vapour y beside one liquid x at t, vf of it vapour.
inline double VapourBesideLiquidEnthalpy(const Pair& pair, double t, double vf, const std::vector<double>& x,
                                         const std::vector<double>& y) {
  return vf * pair.vapourEnthalpy(t, y) + (1.0 - vf) * pair.liquidEnthalpy(t, x);
}
Boiled Boil(const Pair& pair, const std::vector<double>& z, double vf, double p);
// An own state (its t, vf, lf1, x1, y and h) set to z boiled to the
// vapour share vf at p, the vapour beside the one liquid z leaves.
template <class State>
void SetBoiled(State& s, const Pair& pair, const std::vector<double>& z, double vf, double p) {
  const Boiled b = Boil(pair, z, vf, p);
  s.t = b.t;
  s.vf = vf;
  s.lf1 = 1.0 - vf;
  s.x1 = b.x;
  s.y = b.y;
  s.h = VapourBesideLiquidEnthalpy(pair, s.t, s.vf, s.x1, s.y);
}

// Under "Vapor-Liquid-FreeWater" a vapour beside the water's liquid alone
// has two roots of the free-water split's relations: the free water
// (liquid 2, pure) with the hydrocarbon all in the vapour, or liquid 1
// water-rich, holding the hydrocarbon its activities dissolve at its
// bubble point (the liquid model's own equilibrium: its water's activity
// just below 1, so free water is absent).  The solve takes the one its
// start reaches; both are states the package represents.  A solved
// state's phases, as its holder names them.
struct Solved {
  double t, vf, lf1, lf2, x1Water, yWater;
};
// Whether the solved state is the second root: liquid 1 the water's, no
// free water beside it.
inline bool WaterAsLiquid1(const Solved& s) { return s.lf1 > 0.0 && s.x1Water > 0.5 && s.lf2 <= 1e-9; }
// The second root checked against the own flash of z's water-rich liquid
// boiled at P to the molar enthalpy h (Boiling): its temperature, its
// vapour's share and water, and liquid 1 the boiled liquid.  `free` is the
// free water's root at the same h, T and vapour share: the two differ by
// what the water's liquid dissolves, within `apart` K and `apartShare`.
inline void ExpectWaterAsLiquid1(const Pair& pair, const std::vector<double>& z, double h, double p,
                                 const Solved& s, double freeT, double freeVf, double apart, double apartShare) {
  const State own = Boiling(pair, z, h, p, true);
  ASSERT_FALSE(own.beyond) << "the water's liquid boiled alone";
  EXPECT_NEAR(s.t, own.t, 1e-4) << "the water's liquid at its bubble point";
  EXPECT_NEAR(s.vf, own.vf, 1e-6) << "the vapour's share";
  EXPECT_NEAR(s.lf1, 1.0 - own.vf, 1e-6) << "liquid 1 the water's";
  EXPECT_NEAR(s.x1Water, own.x[0], 1e-6 * (1.0 - own.x[0]) + 1e-12) << "the hydrocarbon it dissolves";
  EXPECT_NEAR(s.yWater, own.y[0], 1e-6) << "the vapour's water";
  EXPECT_LT(s.yWater * p, pair.psat(0, s.t)) << "below the water's own vapour pressure: no free water";
  EXPECT_NEAR(s.t, freeT, apart) << "beside the free water's root";
  EXPECT_NEAR(s.vf, freeVf, apartShare) << "beside the free water's root";
}

// Vapour beside the free water alone at T and P, the hydrocarbon all in
// the vapour: its water at the water's own vapour pressure, its share
// from the hydrocarbon's balance, the rest free water.  `holds`: the
// hydrocarbon stays vapour, its pressure below what its liquid beside the
// free water (holding the onset's water) would give, and some free water
// is left.
struct BesideFreeWater {
  double vf;
  std::vector<double> y;
  bool holds;
};
BesideFreeWater VapourBesideFreeWater(const Pair& pair, const std::vector<double>& z, double t, double p);

// The liquid a vapour y at T and P begins to condense, from the
// hydrocarbon's side: x ∝ y P / (γ(x) Psat) by substitution from the
// hydrocarbon holding water at its solubility at infinite dilution, and
// the sum Σ y P / (γ(x) Psat) there (below 1: the liquid does not form).
// Where the hydrocarbon's liquid has no such point (a vapour far from
// condensing it, the trial's sum far below 1 and the water it would hold
// rising pass by pass), the substitution runs on to the water-rich
// liquid's.
struct Incipient {
  std::vector<double> x;
  double sum;
};
Incipient IncipientLiquid(const Pair& pair, double t, double p, const std::vector<double>& y);

// The water-rich liquid beside its vapour at T and P: the hydrocarbon b
// it holds where its bubble pressure Σ γ x Psat is P (by bisection below
// the feed's, the bubble pressure rising with it), the vapour of its
// activities, and the vapour's share from the hydrocarbon's balance,
// vf = (z_h - b) / (y_h - b).
struct WaterRichBoiled {
  std::vector<double> x, y;
  double vf;
};
WaterRichBoiled WaterRichLiquidAt(const Pair& pair, const std::vector<double>& z, double t, double p);

}  // namespace water_hydrocarbon
