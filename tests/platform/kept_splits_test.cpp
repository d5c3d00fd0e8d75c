// The splits the flashes' starts make are kept: the same ask (the kind of
// split, the components and their names, z, P and T, all to the last bit)
// is answered with the split made for it, any other ask makes its own, and
// a split through WithSplit is the package's, kept or made.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/free_water_models.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/three_phase_start.h"

namespace {

using ferrant_detail::GivenState;
using ferrant_detail::LiquidsSplit;
using ferrant_detail::SplitChoice;

GivenState Mix(std::vector<const char*> names, std::vector<double> z, double p) {
  GivenState s;
  for (const char* c : names) {
    s.names.emplace_back(c);
    s.comps.push_back(ferrant::FindComponent(c));
  }
  s.z = std::move(z);
  s.p = p;
  return s;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

bool SameBits(const LiquidsSplit& a, const LiquidsSplit& b) {
  return a.ok == b.ok && SameBits(std::vector<double>{a.vfw, a.lfw, a.vf, a.lf2}, {b.vfw, b.lfw, b.vf, b.lf2}) && SameBits(a.x1, b.x1) &&
         SameBits(a.x2, b.x2) && SameBits(a.y, b.y) && SameBits(a.gamma1, b.gamma1) &&
         SameBits(a.gamma2, b.gamma2) && SameBits(a.ideal, b.ideal);
}

// A split that says how many were made before it.
struct Counted {
  int made = 0;
  LiquidsSplit operator()() {
    LiquidsSplit s;
    s.vfw = ++made;
    s.x1 = {0.25, 0.75};
    s.ok = true;
    return s;
  }
};

struct Ask {
  SplitChoice choice;
  GivenState state;
  double t = 91.0;
  double operator()(Counted& make) const {
    return ferrant_detail::KeptSplit(choice, state, t, std::ref(make)).vfw;
  }
};

TEST(KeptSplits, TheSameAskIsAnsweredWithTheSplitMadeForIt) {
  Counted make;
  const Ask ask{.state = Mix({"WATER", "BENZENE"}, {0.3, 0.7}, 1.2345678)};
  EXPECT_EQ(ask(make), 1.0);
  EXPECT_EQ(ask(make), 1.0);
  const LiquidsSplit kept = ferrant_detail::KeptSplit(ask.choice, ask.state, ask.t, std::ref(make));
  EXPECT_TRUE(kept.ok);
  EXPECT_EQ(kept.x1, (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(make.made, 1);
}

TEST(KeptSplits, EveryOtherAskMakesItsOwn) {
  const std::vector<std::pair<std::string, std::function<void(Ask&)>>> others = {
      {"free water", [](Ask& a) { a.choice.freeWater = true; }},
      {"the water another component", [](Ask& a) { a.choice.freeWater = true, a.choice.water = 1; }},
      {"key components", [](Ask& a) { a.choice.keys = {"BENZENE"}; }},
      {"another component", [](Ask& a) { a.state.comps[1] = ferrant::FindComponent("TOLUENE"); }},
      {"another name", [](Ask& a) { a.state.names[1] = "C6H6"; }},
      {"z in its last bit", [](Ask& a) { a.state.z[1] = std::nextafter(a.state.z[1], 1.0); }},
      {"P in its last bit", [](Ask& a) { a.state.p = std::nextafter(a.state.p, 0.0); }},
      {"T in its last bit", [](Ask& a) { a.t = std::nextafter(a.t, 100.0); }},
  };
  double p = 2.3456789;
  for (const auto& [name, change] : others) {
    SCOPED_TRACE(name);
    p += 0.01;  // each case its own asks
    Counted make;
    const Ask ask{.state = Mix({"WATER", "BENZENE"}, {0.3, 0.7}, p)};
    Ask other = ask;
    change(other);
    EXPECT_EQ(ask(make), 1.0);
    EXPECT_EQ(other(make), 2.0);
    // Each kept beside the other (the slots are many; these two are
    // unlikely to share one).
    EXPECT_EQ(ask(make), 1.0);
    EXPECT_EQ(other(make), 2.0);
    EXPECT_EQ(make.made, 2);
  }
}

// The splits of three kinds through WithSplit, asked twice, are the
// package's own to the last bit: water with n-hexane and with toluene in
// two liquids beside the vapour, free water under propane and n-butane.
TEST(KeptSplits, WithSplitGivesThePackagesSplitKeptOrMade) {
  struct Case {
    const char* name;
    GivenState state;
    SplitChoice choice;
    double t;
  };
  const Case cases[] = {
      {"water and n-hexane", Mix({"WATER", "N-HEXANE"}, {0.45, 0.55}, 1.01325), {}, 61.0},
      {"water and toluene, toluene the key", Mix({"WATER", "TOLUENE"}, {0.6, 0.4}, 1.01325),
       {.keys = {"TOLUENE"}}, 84.0},
      {"free water under propane and n-butane", Mix({"PROPANE", "N-BUTANE", "WATER"}, {0.3, 0.4, 0.3}, 12.0),
       {.freeWater = true, .water = 2}, 70.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ferrant::PropertyPackage nrtl(c.state.comps, ferrant::LiquidModel::kNrtl);
    const ferrant::PropertyPackage ideal(c.state.comps);
    LiquidsSplit own;
    if (c.choice.freeWater) {
      const auto liquid = ferrant_detail::StartingFreeWater(c.state.names, c.choice.water, c.t);
      own = ferrant_detail::FreeWaterSplitOf(nrtl, ideal, c.t, c.state.p, c.state.z, c.choice.water, liquid.x1);
    } else {
      ferrant_detail::LiquidLiquidStart pair(c.state.names.size());
      ferrant_detail::StartingLiquidLiquid(c.state.names, c.t, c.choice.keys, pair);
      own = ferrant_detail::ThreePhaseSplitOf(nrtl, ideal, c.t, c.state.p, c.state.z, pair.x1, pair.x2);
    }
    ASSERT_TRUE(own.ok);
    for (int ask = 0; ask < 2; ++ask) {
      LiquidsSplit through;
      ASSERT_TRUE(ferrant_detail::WithSplit(c.choice, c.state, [&](const auto&, const auto&, auto& split) {
        through = split(c.t);
        return true;
      }));
      EXPECT_TRUE(SameBits(through, own)) << "ask " << ask;
    }
  }
}

}  // namespace
