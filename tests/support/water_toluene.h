// Water and toluene, 30 and 70 in a hundred, for the solves of holders with
// free water or two liquids: the feed's enthalpy and the answers a solve is
// checked against, each from the package's vapour pressures and pure
// liquids alone, not from the flashes' equations:
//  - the free water (or the water-rich liquid) nearly pure water;
//  - where the free water stands beside a vapour, the vapour's water at
//    Psat_W(T) / P (the free water's activity is 1);
//  - where three phases stand, T at the heteroazeotrope, where the two
//    vapour pressures add up to P (the liquids taken as immiscible: the
//    few thousandths of water dissolved in the toluene lower its share by
//    as much, well inside the tolerance).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_flowsheet.h"

namespace water_toluene {

inline constexpr double kWater = 0.3, kToluene = 0.7;
inline constexpr const char* kComponents = "WATER\"TOLUENE\"";

// The phase options with two liquids, each with the tag a row's name takes.
struct LiquidsOption {
  const char* phases;
  const char* tag;
};
inline constexpr LiquidsOption kLiquidsOptions[] = {{"Vapor-Liquid-FreeWater", "free_water"},
                                                    {"Vapor-Liquid-Liquid", "two_liquids"}};

inline double Psat(const char* name, double tC) { return ferrant::VapourPressure(*ferrant::FindComponent(name), tC); }

// The feed's molar enthalpy at T: the two pure liquids side by side (below
// the heteroazeotrope, the liquids hardly mix).
inline double LiquidFeedEnthalpy(double tC) {
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  const ferrant::PropertyPackage toluene({ferrant::FindComponent("TOLUENE")});
  const double one[1] = {1.0};
  return kWater * water.LiquidEnthalpy(tC, one).v + kToluene * toluene.LiquidEnthalpy(tC, one).v;
}

// The heteroazeotrope's temperature at P (bar) of water beside a
// hydrocarbon that hardly dissolves it: Psat_W + Psat_HC = P, by bisection
// between 0 and 250 °C.
inline double Heteroazeotrope(double pBar, const char* hydrocarbon = "TOLUENE") {
  double lo = 0.0, hi = 250.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (Psat("WATER", mid) + Psat(hydrocarbon, mid) > pBar ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// A pure component's liquid or vapour enthalpy (GJ/kmol) at T.
inline double PureEnthalpy(const char* name, double tC, bool vapour) {
  const ferrant::PropertyPackage p({ferrant::FindComponent(name)});
  const double one[1] = {1.0};
  return vapour ? p.VapourEnthalpy(tC, one).v : p.LiquidEnthalpy(tC, one).v;
}

// The value at `path` of the flowsheet.
inline double Get(zek::Flowsheet& fs, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(path));
  EXPECT_NE(q, nullptr) << path;
  return q == nullptr ? NAN : q->Value();
}
inline std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// Which phases a solved holder should show, and where its members are.
struct Answer {
  std::string t, p;             // the holder's temperature and pressure
  std::string y, x2;            // its vapour and free water (liquid 2)
  std::string vf, lf2;          // their fractions
  bool three = false;           // three phases stand: T at the heteroazeotrope
};

// The members of a holder named M that holds them under its own names.
inline Answer OwnAnswer(bool three) {
  return {.t = "M.T", .p = "M.P", .y = "M.Y", .x2 = "M.X2", .vf = "M.VF", .lf2 = "M.LF2", .three = three};
}

// The checks above on a solved flowsheet.
inline void ExpectWaterAnswer(zek::Flowsheet& fs, const Answer& a) {
  const double t = Get(fs, a.t), p = Get(fs, a.p);
  EXPECT_NEAR(Get(fs, Of(a.x2, "WATER")), 1.0, 2e-3) << "the free water is water";
  const bool vapour = Get(fs, a.vf) > 1e-6, water = Get(fs, a.lf2) > 1e-6;
  if (vapour && water) {
    EXPECT_NEAR(Get(fs, Of(a.y, "WATER")), Psat("WATER", t) / p, 5e-3) << "at " << t << " C";
  }
  if (a.three) {
    EXPECT_TRUE(vapour && water) << "three phases at " << t << " C";
    EXPECT_NEAR(t, Heteroazeotrope(p), 0.5);
  }
}

}  // namespace water_toluene
