// Water-rich feeds (water 0.9 to 0.99 beside toluene, benzene, n-hexane or
// n-heptane, the liquids at 25 °C) boiled in part by a holder under a
// phase set with two liquids or free water, and the state each stands at,
// the test's own from the package's vapour pressures, NRTL activities and
// pure-component enthalpies, the liquids taken as immiscible (the few
// ten-thousandths the package's activities dissolve move the split by as
// much):
//  - a share (0.05, 0.5) of the vapour that takes the hydrocarbon away at
//    the heteroazeotrope, three phases there, where the two vapour
//    pressures add up to P, the vapour at Psat_W / P water, the liquids
//    each the rest of their own component (the lever rule);
//  - past it, at T a quarter, half and three quarters of the way from the
//    heteroazeotrope to the water's boiling point, vapour beside the
//    water-rich liquid alone: the vapour's water at its bubble point by
//    the package's NRTL activities (free water: water alone, at
//    Psat_W(T) / P), the hydrocarbon the liquid does not dissolve in it.
// A case's duty is the heat balance of its state less the feed's enthalpy.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/support/water_toluene.h"

namespace water_rich {

using water_toluene::Psat;
using water_toluene::PureEnthalpy;

struct Case {
  const char* phases;
  const char* hydrocarbon;
  double water;  // the feed's water mole fraction
  double p;      // bar
  // Below 1, three phases at that share of the vapour that takes the
  // hydrocarbon away at the heteroazeotrope; past 1, vapour beside the
  // water alone at T that share of the way from the heteroazeotrope to
  // the water's boiling point, 1 the heteroazeotrope, 2 the boiling point.
  double share;
  bool three() const { return share < 1.0; }
  bool freeWater() const { return std::string(phases) == "Vapor-Liquid-FreeWater"; }
};

// The state a case stands at: T, the vapour share of the feed and its
// water, and the feed's molar enthalpy there.
struct State {
  double t, vf, yWater, h;
};

inline double WaterBoilingPoint(double p) {
  double lo = 0.0, hi = 250.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (Psat("WATER", mid) > p ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// The water-rich liquid at T and P beside a vapour, by the package's NRTL
// activities and vapour pressures: the hydrocarbon it dissolves, where
// its bubble sum is 1 (by bisection), and the vapour's water.
struct WaterLiquid {
  double xh, yw;
};
inline WaterLiquid WaterLiquidAt(const Case& c, double t) {
  const ferrant::PropertyPackage nrtl({ferrant::FindComponent("WATER"), ferrant::FindComponent(c.hydrocarbon)},
                                      ferrant::LiquidModel::kNrtl);
  auto bubble = [&](double xh, double& yw) {
    const std::vector<double> x = {1.0 - xh, xh};
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(t, x);
    const double pw = g[0].v * x[0] * Psat("WATER", t), ph = g[1].v * x[1] * Psat(c.hydrocarbon, t);
    yw = pw / (pw + ph);
    return (pw + ph) / c.p;
  };
  double lo = 0.0, hi = 0.02, yw = 1.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (bubble(mid, yw) > 1.0 ? hi : lo) = mid;
  }
  const double xh = 0.5 * (lo + hi);
  bubble(xh, yw);
  return {xh, yw};
}

inline State StateOf(const Case& c) {
  const double zw = c.water, zh = 1.0 - c.water;
  const double het = water_toluene::Heteroazeotrope(c.p, c.hydrocarbon);
  const double t = c.three() ? het : het + (c.share - 1.0) * (WaterBoilingPoint(c.p) - het);
  // Three phases: the share of the vapour that takes the hydrocarbon away
  // at the heteroazeotrope, the liquids immiscible.  Vapour beside the
  // water: the hydrocarbon the water's liquid dissolves, the rest in the
  // vapour (zh = V yh + (1 - V) xh); free water is water alone.
  const WaterLiquid w = c.three() || c.freeWater() ? WaterLiquid{0.0, Psat("WATER", t) / c.p} : WaterLiquidAt(c, t);
  const double yw = w.yw, yh = 1.0 - yw;
  const double v = c.three() ? c.share * zh / yh : (zh - w.xh) / (yh - w.xh);
  const double lw = zw - v * yw, lh = zh - v * yh;  // the liquids' water and hydrocarbon
  const double h = v * (yw * PureEnthalpy("WATER", t, true) + yh * PureEnthalpy(c.hydrocarbon, t, true)) +
                   lw * PureEnthalpy("WATER", t, false) + lh * PureEnthalpy(c.hydrocarbon, t, false);
  return {t, v, yw, h};
}

// The feed's molar enthalpy, the two pure liquids at 25 °C.
inline double FeedEnthalpy(const Case& c) {
  return c.water * PureEnthalpy("WATER", 25.0, false) + (1.0 - c.water) * PureEnthalpy(c.hydrocarbon, 25.0, false);
}
// The duty (GJ/h) that brings `flow` kmol/h of the feed to its state.
inline double Duty(const Case& c, double flow) { return flow * (StateOf(c).h - FeedEnthalpy(c)); }

// The share of the liquid leaving that is the hydrocarbon's: at three
// phases what the vapour leaves of it (the lever rule), past them none.
inline double HydrocarbonLiquidShare(const Case& c) {
  const State s = StateOf(c);
  return c.three() ? ((1.0 - c.water) - s.vf * (1.0 - s.yWater)) / (1.0 - s.vf) : 0.0;
}

// Each phase set with two liquids or free water, each hydrocarbon, each
// water fraction, each pressure of `pressures` and each share.
inline std::vector<Case> Cases(const std::vector<double>& pressures) {
  std::vector<Case> cases;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions)
    for (const char* hc : {"TOLUENE", "BENZENE", "N-HEXANE", "N-HEPTANE"})
      for (double water : {0.9, 0.95, 0.99})
        for (double p : pressures)
          for (double share : {0.05, 0.5, 1.25, 1.5, 1.75}) cases.push_back({phases, hc, water, p, share});
  return cases;
}

inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.phases << ", water " << c.water << " beside " << c.hydrocarbon << " at " << c.p << " bar, " << c.share
      << (c.three() ? " of the way to three phases' end" : " past it");
}
// "_1atm", or the pressure in bar, its point a "p" ("_3bar", "_0p2bar").
inline std::string PressureTag(double p) {
  if (p == 1.01325) return "_1atm";
  std::string bar = std::to_string(p);
  bar.erase(bar.find_last_not_of('0') + 1);
  if (bar.back() == '.') bar.pop_back();
  for (char& ch : bar) ch = ch == '.' ? 'p' : ch;
  return "_" + bar + "bar";
}
inline std::string NameOf(const Case& c) {
  std::string hc = c.hydrocarbon;
  for (char& ch : hc) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string tag = c.freeWater() ? "free_water" : "two_liquids";
  return tag + "_" + hc + "_water_" + std::to_string(static_cast<int>(c.water * 100 + 0.5)) +
         PressureTag(c.p) + "_" + std::to_string(static_cast<int>(c.share * 100 + 0.5));
}

}  // namespace water_rich
