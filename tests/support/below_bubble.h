// A holder whose vapour stands beside its liquid at a given P, fed a
// liquid 30 K below its bubble point at P and heated by `share` of the
// duty that brings it all to that point: below it the contents stay
// liquid, and no vapour stands at P in the room above the liquid, a state
// that cannot be, which the failed solve names with that duty and the
// bubble point; just above it the holder solves, boiling a little at its
// bubble point.  The test's own bubble point: Raoult's law on the
// package's vapour pressures for one liquid ("Vapor-Liquid"); for water
// beside a hydrocarbon ("Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater")
// the heteroazeotrope, where the two vapour pressures add up to P (the
// liquids taken as immiscible: the few thousandths the package's
// activities dissolve move the duty by as much).  The duty: the liquid's
// enthalpy there less the feed's, by the package's liquid enthalpy of the
// whole composition.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/zek/zek_messages.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_toluene.h"

namespace below_bubble {

using holder_fluids::Fluid;

struct Short {
  Fluid fluid;
  const char* phases;
  double share;  // of the duty that brings the feed to its bubble point
};
inline bool TwoLiquids(const Short& c) { return std::string(c.phases) != "Vapor-Liquid"; }
inline double BubblePoint(const Short& c) {
  return TwoLiquids(c) ? water_toluene::Heteroazeotrope(c.fluid.p, c.fluid.names[1])
                       : holder_fluids::Bubble(c.fluid, c.fluid.p);
}
inline double LiquidEnthalpy(const Short& c, double t) { return c.fluid.package().LiquidEnthalpy(t, c.fluid.z).v; }
// The feed's molar enthalpy, 30 K below the bubble point.
inline double FeedEnthalpy(const Short& c) { return LiquidEnthalpy(c, BubblePoint(c) - 30.0); }
// The duty (GJ/h) that brings `flow` kmol/h of the feed to its bubble point.
inline double LeastDuty(const Short& c, double flow) {
  return flow * (LiquidEnthalpy(c, BubblePoint(c)) - FeedEnthalpy(c));
}

// Benzene with toluene at 1 atm, pentane with hexane at 3 bar and
// methanol with water at 1 atm: one liquid each.
inline std::vector<Fluid> OneLiquidFluids() {
  return {{"benzene_toluene_1atm", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 1.01325, 0.0},
          {"pentane_hexane_3bar", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0, 0.0},
          {"methanol_water_1atm", {"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, 0.0}};
}

// Those under "Vapor-Liquid"; water beside toluene (30 and 90 in a
// hundred) and benzene at 1 atm and beside n-hexane at 3 bar under each
// phase set with two liquids or free water; each at half, nine tenths and
// ninety-nine hundredths of the least duty, and just past it.
inline std::vector<Short> Cases() {
  const std::vector<Fluid> dry = OneLiquidFluids();
  const std::vector<Fluid> wet = {{"water_toluene_1atm", {"WATER", "TOLUENE"}, {0.3, 0.7}, 1.01325, 0.0},
                                  {"water_rich_toluene_1atm", {"WATER", "TOLUENE"}, {0.9, 0.1}, 1.01325, 0.0},
                                  {"water_benzene_1atm", {"WATER", "BENZENE"}, {0.3, 0.7}, 1.01325, 0.0},
                                  {"water_hexane_3bar", {"WATER", "N-HEXANE"}, {0.3, 0.7}, 3.0, 0.0}};
  std::vector<Short> cases;
  for (const Fluid& f : dry)
    for (double share : {0.5, 0.9, 0.99, 1.01}) cases.push_back({f, "Vapor-Liquid", share});
  for (const Fluid& f : wet)
    for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
      for (double share : {0.5, 0.9, 0.99, 1.01}) cases.push_back({f, phases, share});
  return cases;
}
inline void PrintTo(const Short& c, std::ostream* os) { *os << c.fluid.name << " " << c.phases << " at " << c.share; }
inline std::string NameOf(const Short& c) {
  std::string phases = c.phases;
  for (char& ch : phases)
    if (ch == '-') ch = '_';
  return c.fluid.name + "_" + phases + "_" + std::to_string(static_cast<int>(c.share * 100 + 0.5)) + "_percent";
}

// The holder of `r` (a `kind`, "tank" or "stage", named M) fed `flow` of
// case `c`: past the least duty it solves within 30 iterations, its moles
// closing (where the row's balance is checked), at the bubble point with a little vapour leaving (FV_OUT);
// short of it the solve fails, its message naming the state, the duty
// given, the least duty and the bubble point (the test's own), and
// `instead` (what else to give), where not empty.  `given`: the holder
// refuses the given values so before any Newton step (the list is not
// square to the assembly, which names the state), not after a failed
// solve.
inline void ExpectRefusedShortOfItsBubblePoint(const input_list::Row& r, const Short& c, double flow, const char* kind,
                                               const std::string& instead, bool given = false) {
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const bool below = c.share < 1.0;
  if (given && below) {
    ASSERT_FALSE(s.square());
    EXPECT_EQ(s.error.rfind("given values that cannot be together:\n  M: the ", 0), 0u) << s.error;
  } else {
    ASSERT_TRUE(s.square()) << s.error;
  }
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (given && below) {
    EXPECT_EQ(solved.newton.iterations, 0);
    EXPECT_EQ(solved.message.rfind("given values that cannot be together:", 0), 0u) << solved.message;
  }
  const double least = LeastDuty(c, flow), bubble = BubblePoint(c);
  // The liquids' few thousandths dissolved by the package's activities.
  const double dutyTolerance = TwoLiquids(c) ? 5e-3 : 1e-6, pointTolerance = TwoLiquids(c) ? 0.5 : 1e-6;
  if (c.share > 1.0) {
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_LE(solved.newton.iterations, 30);
    if (r.balanced) input_list::ExpectComponentsBalance(s.fs, r);
    EXPECT_NEAR(holder_fluids::At(s.fs, "T"), bubble, TwoLiquids(c) ? 0.5 : 0.1);
    EXPECT_GT(holder_fluids::At(s.fs, "FV_OUT"), 0.0);
    EXPECT_LT(holder_fluids::At(s.fs, "FV_OUT"), 0.1 * flow);
    return;
  }
  ASSERT_FALSE(solved.ok) << "T = " << holder_fluids::At(s.fs, "T");
  const std::string named = std::string("M: the ") + kind +
                            "'s contents stay below their bubble point: its duty QR = " +
                            zek::ShownNumber(c.share * least) + " GJ/h falls short of the ";
  const size_t at = solved.message.find(named);
  ASSERT_NE(at, std::string::npos) << solved.message;
  EXPECT_NEAR(std::strtod(solved.message.c_str() + at + named.size(), nullptr), least, dutyTolerance * least)
      << solved.message;
  const std::string point = "to its bubble point of ";
  const size_t p = solved.message.find(point, at);
  ASSERT_NE(p, std::string::npos) << solved.message;
  EXPECT_NEAR(std::strtod(solved.message.c_str() + p + point.size(), nullptr), bubble, pointTolerance)
      << solved.message;
  if (!instead.empty()) {
    EXPECT_NE(solved.message.find(instead, at), std::string::npos) << solved.message;
  }
}

}  // namespace below_bubble
