// Vapour beside one liquid under "Vapor-Liquid-FreeWater", for the
// exchangers that offer free water: water beside toluene, n-hexane and
// n-heptane at 1 atm, n-hexane at 5 bar, n-pentane at 10 bar, n-butane at
// 20 bar and propane at 30 bar, in two regimes:
//  - a water-rich condensate (80/20), vapour beside the free water alone,
//    the hydrocarbon all in the vapour: at T a quarter and three quarters
//    of the way from the free water's three-phase point (the water at its
//    own vapour pressure and the hydrocarbon's liquid, holding the onset's
//    water, at theirs adding up to P) to the feed's water dew point, the
//    hydrocarbon's liquid incipient (its trial from the vapour summing
//    below 1);
//  - a wet hydrocarbon (water 0.02; beside propane at 30 bar 0.002, where
//    0.02 leaves free water at a vapour share of 0.3), vapour beside the
//    hydrocarbon's liquid with no free water, boiled to a vapour share of
//    0.3 and 0.7 (between the hydrocarbon's bubble and dew points; the
//    liquid's water below the onset, the water's pressure in the vapour
//    below its own vapour pressure).
// Beside the free water the vapour is, by the package's activities, just
// past the dew point of a water-rich liquid holding the hydrocarbon
// dissolved (that liquid's trial sums to 1 + 1.5e-6 beside n-heptane at
// 1 atm, up to 1 + 5.1e-4 beside propane at 113 °C), a second root where
// the hydrocarbon's liquid can stand incipient.  Propane's condensate at
// 185.5 °C is far from condensing its hydrocarbon: the hydrocarbon's
// trial has no point to settle on (its sum near 0.12, the water it would
// hold rising pass by pass to the water-rich liquid's), so the free water
// cannot stand beside an incipient hydrocarbon liquid; there the vapour
// stands beside the water-rich liquid as liquid 1 (2.8e-4 of propane
// dissolved, its water's activity below 1, no free water).  n-Butane at
// 178.5 °C, past its critical temperature too, still has its trial
// settle hydrocarbon-rich (water 0.0214).
// Each state is the test's own flash on the package's functions
// (water_hydrocarbon.h: NRTL activities, vapour pressures, the phases'
// enthalpies).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstddef>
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
  bool freeWater;     // a water-rich condensate (beside free water), or a wet hydrocarbon
  double at;          // the share of the way between the dew points, or the vapour's share
  double water;       // the feed's water fraction
  std::vector<double> z() const { return {water, 1.0 - water}; }
  std::string list() const { return std::string("WATER\"") + other + "\""; }
  std::string tag() const {
    std::string hc = other;
    for (char& ch : hc) ch = ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string bar = p == kAtm ? "1atm" : std::to_string(static_cast<int>(std::lround(p))) + "bar";
    return hc + "_" + bar + (freeWater ? "_condensate_" : "_wet_hydrocarbon_") +
           std::to_string(static_cast<int>(std::lround(100 * at)));
  }
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.tag(); }

// The test's own state: T, the vapour's share and each liquid's (liquid 1
// x1, the hydrocarbon's or the water-rich liquid; liquid 2 the free
// water), the vapour y, and the molar enthalpy.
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
    const water_hydrocarbon::Incipient in = water_hydrocarbon::IncipientLiquid(pair, s.t, c.p, b.y);
    if (in.x[0] < 0.5) {
      // The hydrocarbon's liquid incipient beside the free water.
      s.vf = b.vf;
      s.lf2 = 1.0 - b.vf;
      s.y = b.y;
      s.x1 = in.x;
      s.h = s.vf * pair.vapourEnthalpy(s.t, s.y) + s.lf2 * pair.liquidEnthalpy(s.t, {1.0, 0.0});
      s.holds = b.holds && in.sum < 1.0 && three < dew;
    } else {
      // No hydrocarbon's liquid can stand incipient: the water-rich
      // liquid, the hydrocarbon dissolved, is liquid 1, its water's
      // activity below the free water's.
      const water_hydrocarbon::WaterRichBoiled l = water_hydrocarbon::WaterRichLiquidAt(pair, z, s.t, c.p);
      s.vf = l.vf;
      s.lf1 = 1.0 - l.vf;
      s.x1 = l.x;
      s.y = l.y;
      s.h = water_hydrocarbon::VapourBesideLiquidEnthalpy(pair, s.t, s.vf, s.x1, s.y);
      s.holds = pair.gamma(s.t, s.x1)[0] * s.x1[0] < 1.0 && three < dew;
    }
  } else {
    water_hydrocarbon::SetBoiled(s, pair, z, c.at, c.p);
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
  if (s.lf2 > 0.0) {
    EXPECT_NEAR(water("X2"), 1.0, 1e-9) << "the free water pure";
    EXPECT_NEAR(water("X1"), s.x1[0], 1e-6 * s.x1[0]) << "the hydrocarbon's liquid incipient";
  } else {
    // Liquid 1's minor component: the water the hydrocarbon's liquid
    // dissolves, or the hydrocarbon the water-rich liquid does.
    const std::size_t minor = s.x1[0] < 0.5 ? 0 : 1;
    const double x = at(std::string("X1(\"") + (minor == 0 ? "WATER" : c.other) + "\")");
    EXPECT_NEAR(x, s.x1[minor], 1e-6 * s.x1[minor]) << "liquid 1's minor component";
  }
}

}  // namespace beside_one_liquid
