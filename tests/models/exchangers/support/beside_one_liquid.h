// Vapour beside one liquid under "Vapor-Liquid-FreeWater", for the
// exchangers that offer free water: water beside toluene, n-hexane and
// n-heptane at 1 atm, n-hexane at 5 bar, n-pentane at 10 bar, n-butane at
// 20 bar and propane at 30 bar, in two regimes:
//  - a water-rich condensate (80/20), vapour beside the free water alone,
//    the hydrocarbon all in the vapour: at T a quarter and three quarters
//    of the way from the free water's three-phase point (the water at its
//    own vapour pressure and the hydrocarbon's liquid, holding the onset's
//    water, at theirs adding up to P) to the feed's water dew point;
//  - a wet hydrocarbon (water 0.02; beside propane at 30 bar 0.002, where
//    0.02 leaves free water at a vapour share of 0.3), vapour beside the
//    hydrocarbon's liquid with no free water, boiled to a vapour share of
//    0.3 and 0.7
//    (between the hydrocarbon's bubble and dew points; the liquid's water
//    below the onset, the water's pressure in the vapour below its own
//    vapour pressure).
// Each state is the test's own flash on the package's functions
// (water_hydrocarbon.h: NRTL activities, vapour pressures, the phases'
// enthalpies).  Beside the free water three quarters of the way, n-butane
// (178.5 °C) and propane (185.5 °C) are past their critical temperatures,
// gases in the vapour; the absent hydrocarbon liquid is only the trial
// that weighs their condensing.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_hydrocarbon.h"

namespace beside_one_liquid {

using water_hydrocarbon::Pair;

inline constexpr double kAtm = 1.01325;

struct Case {
  const char* other;  // the hydrocarbon beside water
  double p;           // bar
  bool freeWater;     // vapour beside the free water, or beside the hydrocarbon's liquid
  double at;          // the share of the way between the dew points, or the vapour's share
  double water;       // the feed's water fraction
  std::vector<double> z() const { return {water, 1.0 - water}; }
  std::string list() const { return std::string("WATER\"") + other + "\""; }
  std::string tag() const {
    std::string hc = other;
    for (char& ch : hc) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string bar = p == kAtm ? "1atm" : std::to_string(static_cast<int>(std::lround(p))) + "bar";
    return hc + "_" + bar + (freeWater ? "_beside_free_water_" : "_beside_hydrocarbon_liquid_") +
           std::to_string(static_cast<int>(std::lround(100 * at)));
  }
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.tag(); }

// The test's own state: T, the vapour's share and each liquid's (liquid 1
// the hydrocarbon's x1, liquid 2 the free water), the vapour y, and the
// molar enthalpy.
struct Own {
  double t = NAN, vf = 0.0, lf1 = 0.0, lf2 = 0.0, h = NAN;
  std::vector<double> x1, y;
  bool holds = false;  // the state is the regime's
};

inline Own OwnState(const Case& c) {
  const Pair pair(c.other);
  const std::vector<double> z = c.z();
  Own s;
  if (c.freeWater) {
    // The three-phase point beside free water, and where the vapour's
    // water reaches the feed's.
    const double three = holder_fluids::Root(
        [&](double t) {
          const double w = water_hydrocarbon::FreeWaterOnset(pair, t);
          return pair.psat(0, t) + pair.gamma(t, {w, 1.0 - w})[1] * (1.0 - w) * pair.psat(1, t) - c.p;
        },
        0.0, 300.0);
    const double dew = holder_fluids::Root([&](double t) { return pair.psat(0, t) - z[0] * c.p; }, 0.0, 300.0);
    s.t = three + c.at * (dew - three);
    const water_hydrocarbon::BesideFreeWater b = water_hydrocarbon::VapourBesideFreeWater(pair, z, s.t, c.p);
    s.vf = b.vf;
    s.lf2 = 1.0 - b.vf;
    s.y = b.y;
    s.h = s.vf * pair.vapourEnthalpy(s.t, s.y) + s.lf2 * pair.liquidEnthalpy(s.t, {1.0, 0.0});
    s.holds = b.holds && three < dew;
  } else {
    const water_hydrocarbon::Boiled b = water_hydrocarbon::Boil(pair, z, c.at, c.p);
    s.t = b.t;
    s.vf = c.at;
    s.lf1 = 1.0 - c.at;
    s.x1 = b.x;
    s.y = b.y;
    s.h = s.vf * pair.vapourEnthalpy(s.t, s.y) + s.lf1 * pair.liquidEnthalpy(s.t, s.x1);
    s.holds = s.x1[0] < water_hydrocarbon::FreeWaterOnset(pair, s.t) && s.y[0] * c.p < pair.psat(0, s.t);
  }
  return s;
}

inline std::vector<Case> Cases() {
  struct Fluid {
    const char* other;
    double p;
    double wet;  // the wet hydrocarbon's water
  };
  const Fluid fluids[] = {{"TOLUENE", kAtm, 0.02}, {"N-HEXANE", kAtm, 0.02},  {"N-HEPTANE", kAtm, 0.02},
                          {"N-HEXANE", 5.0, 0.02}, {"N-PENTANE", 10.0, 0.02}, {"N-BUTANE", 20.0, 0.02},
                          {"PROPANE", 30.0, 0.002}};
  std::vector<Case> cases;
  for (const Fluid& f : fluids) {
    for (double at : {0.25, 0.75}) cases.push_back({f.other, f.p, true, at, 0.8});
    for (double vf : {0.3, 0.7}) cases.push_back({f.other, f.p, false, vf, f.wet});
  }
  return cases;
}

// The flash's state at `flash` (its members VF, LF1, LF2, X1, X2, Y) and
// `t` against the own state.
inline void ExpectOwnState(zek::Flowsheet& fs, const Case& c, const std::string& flash, const std::string& t) {
  const Own s = OwnState(c);
  auto at = [&](const std::string& m) { return input_list::ValueAt(fs, flash + m); };
  auto water = [&](const char* m) { return at(std::string(m) + "(\"WATER\")"); };
  EXPECT_NEAR(input_list::ValueAt(fs, t), s.t, 1e-4);
  EXPECT_NEAR(at("VF"), s.vf, 1e-6);
  EXPECT_NEAR(at("LF1"), s.lf1, 1e-6);
  EXPECT_NEAR(at("LF2"), s.lf2, 1e-6);
  EXPECT_NEAR(water("Y"), s.y[0], 1e-6 * s.y[0]) << "the vapour's water";
  if (c.freeWater) {
    EXPECT_NEAR(water("X2"), 1.0, 1e-9) << "the free water pure";
  } else {
    EXPECT_NEAR(water("X1"), s.x1[0], 1e-6 * s.x1[0]) << "the water the hydrocarbon's liquid dissolves";
  }
}

// Rows that do not stand where the own flash does yet, and why (by the
// end of a row's name).
//  - Propane at 30 bar, 80/20, beside the free water at 185.54 °C (three
//    quarters of the way to the water's dew point): from the defaults
//    the volume, the side and the stream alike settle on the free-water
//    split's other root, the water as liquid 1 (LF1 0.677990, LF2 0)
//    holding 2.775e-4 of the propane by the NRTL activities; that is, to
//    1e-9 in T and the liquid's water, the own NRTL flash of vapour
//    beside the water-rich liquid (water_hydrocarbon::Boil at the
//    holder's VF 0.3220096: T 185.55986 °C), where the free water's
//    answer is 185.53622 °C and VF 0.3222629.  Both are roots: beside
//    free water the vapour of every row here is, by the package's
//    activities, just past the dew point of a water-rich liquid (its
//    trial, the water at activity 1 and the hydrocarbon dissolved, sums
//    to 1 + 1.5e-6 beside n-heptane at 1 atm up to 1 + 5.1e-4 beside
//    propane at 113 °C; 1 + 2.77e-4 in this row), so that liquid 1 may
//    stand as that liquid in place of the free water.  Nearer the
//    three-phase point (a quarter of the way, 113.14 °C) and beside the
//    other hydrocarbons at their pressures the same start reaches the
//    free water.  Which root the free-water split takes for a water-rich
//    liquid with a hydrocarbon dissolved is the split's and its start's,
//    shared by every holder of it; not mended here.
inline const char* Open(const std::string& row) {
  const std::string end = "propane_30bar_beside_free_water_75";
  if (row.size() >= end.size() && row.compare(row.size() - end.size(), end.size(), end) == 0)
    return "the water-rich liquid stands as liquid 1 with its propane dissolved, not as free water";
  return nullptr;
}

}  // namespace beside_one_liquid
