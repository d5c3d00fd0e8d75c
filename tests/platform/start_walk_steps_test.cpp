// The start walk's steps on plain numbers and plain graphs: the parts'
// order, a torn loop's order, and the tears' rounds (Wegstein's factor and
// step, the take-back to direct substitution) with a function g of plain
// values in place of a flowsheet's round.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/zek/zek_start_walk.h"

namespace {

using zek::start_walk::Edge;
using zek::start_walk::TornValue;

// --- the parts' order and a loop's order ---------------------------------

struct OrderCase {
  const char* name;
  std::vector<std::vector<int>> parts;  // or the loop's models (one part)
  std::vector<Edge> links;
  std::vector<int> order;
};

class PartOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PartOrder, PutsEachPartAfterThoseFeedingIt) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(zek::start_walk::PartOrder(c.parts, c.links), c.order);
}

// Parts as the search finds them (downstream first), the order by index
// into `parts`.
const OrderCase kPartOrders[] = {
    {"chain_found_downstream_first", {{2}, {1}, {0}}, {{0, 1}, {1, 2}}, {2, 1, 0}},
    {"unlinked_by_first_model", {{3}, {1}, {0, 2}}, {}, {2, 1, 0}},
    {"diamond", {{0}, {1}, {2}, {3}}, {{0, 2}, {0, 1}, {1, 3}, {2, 3}}, {0, 1, 2, 3}},
    {"fed_part_waits", {{0}, {1}, {2}}, {{2, 1}}, {0, 2, 1}},
    {"links_within_a_part_do_not_count", {{0, 1}, {2}}, {{0, 1}, {1, 0}, {2, 0}}, {1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Graphs, PartOrder, ::testing::ValuesIn(kPartOrders),
                         [](const auto& info) { return std::string(info.param.name); });

class LoopOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LoopOrder, WalksEachModelAfterItsOpenFeeds) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(zek::start_walk::LoopOrder(c.parts[0], c.links), c.order);
}

// One loop's models (indices into the flowsheet's) and its open links.
const OrderCase kLoopOrders[] = {
    {"torn_chain", {{1, 3, 5}}, {{5, 1}, {1, 3}}, {5, 1, 3}},
    {"first_added_among_ready", {{2, 4, 6}}, {{6, 2}}, {4, 6, 2}},
    {"uncut_loop_walks_last", {{1, 3, 5}}, {{1, 3}, {3, 1}}, {5, 1, 3}},
    {"nothing_ready_in_the_order_added", {{1, 3, 5}}, {{3, 1}, {5, 3}, {1, 5}}, {1, 3, 5}},
};
INSTANTIATE_TEST_SUITE_P(Loops, LoopOrder, ::testing::ValuesIn(kLoopOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Wegstein's factor and step -------------------------------------------

struct FactorCase {
  const char* name;
  double x, previousX, previousG, g;
  double q;  // by hand: s / (s - 1) of the secant's slope s, clamped
};

class WegsteinFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(WegsteinFactor, FromTheSecantWithinItsBounds) {
  const FactorCase& c = GetParam();
  TornValue v;
  v.x = c.x;
  v.previousX = c.previousX;
  v.previousG = c.previousG;
  EXPECT_EQ(zek::start_walk::WegsteinFactor(v, c.g), c.q);
}

const FactorCase kFactors[] = {
    // s = 0.5: q = 0.5 / -0.5.
    {"accelerates", 1.0, 0.0, 1.0, 1.5, -1.0},
    // s = 0.9: q = -9, past the lowest.
    {"clamped_at_minus_five", 1.0, 0.0, 0.0, 0.9, -5.0},
    // s = -0.5: q = 1/3, a damping.
    {"damps_a_falling_slope", 1.0, 0.0, 1.0, 0.5, 1.0 / 3.0},
    // s = -1: q = 0.5, the most damping.
    {"damps_a_swing_by_half", 1.0, 0.0, 1.0, 0.0, 0.5},
    // s = 2: q = 2, past the highest.
    {"clamped_at_one_half_for_a_steep_slope", 1.0, 0.0, 0.0, 2.0, 0.5},
    {"no_last_point", 1.0, NAN, NAN, 2.0, 0.0},
    {"x_where_it_was", 1.0, 1.0, 0.5, 2.0, 0.0},
    {"slope_of_one", 2.0, 1.0, 1.0, 2.0, 0.0},
    {"slope_not_finite", 2.0, 1.0, INFINITY, 2.0, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Secants, WegsteinFactor, ::testing::ValuesIn(kFactors),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a torn flow that grows round after round ------------------------------

// The flows as they came round: n rounds from `from`, each rising by
// `rise` times `factor` to the power of the round.
std::vector<double> Flows(int n, double from, double rise, double factor) {
  std::vector<double> v{from};
  for (int k = 1; k < n; ++k) v.push_back(v.back() + rise * std::pow(factor, k));
  return v;
}
struct GrowthCase {
  const char* name;
  std::vector<double> came;
  bool grows;
  double perRound;  // where it grows
};
class GrowsSteadily : public ::testing::TestWithParam<GrowthCase> {};
TEST_P(GrowsSteadily, OnlyARiseThatKeepsUp) {
  const GrowthCase& c = GetParam();
  double perRound = NAN;
  EXPECT_EQ(zek::start_walk::GrowsSteadily(c.came, perRound), c.grows);
  if (c.grows) {
    EXPECT_NEAR(perRound, c.perRound, 1e-9 * c.perRound);
  }
}
const std::vector<double> kFaster = Flows(20, 1.0, 1.0, 1.01);
const GrowthCase kGrowths[] = {
    // A reflux that takes 30 more each round: a loop with no way out.
    {"by_the_same_each_round", Flows(50, 100.0, 30.0, 1.0), true, 30.0},
    // Rising faster and faster: each rise more than the last.
    {"faster_each_round", kFaster, true, (kFaster[19] - kFaster[9]) / 10},
    // Settling: each rise a tenth less than the last.
    {"settling", Flows(50, 100.0, 30.0, 0.9), false, 0.0},
    // Too few rounds to tell.
    {"ten_rounds", Flows(10, 100.0, 30.0, 1.0), false, 0.0},
    // Falling, or swinging.
    {"falling", Flows(30, 100.0, -1.0, 1.0), false, 0.0},
    {"swinging", {1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, 7}, false, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Rises, GrowsSteadily, ::testing::ValuesIn(kGrowths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WegsteinNext, StepsWithinTheBoundsOrTakesTheRoundsOwnValue) {
  TornValue v;
  v.x = 1.0;
  // q x + (1 - q) g = -1 + 2 * 2.
  EXPECT_EQ(zek::start_walk::WegsteinNext(v, 2.0, -1.0), 3.0);
  EXPECT_EQ(zek::start_walk::WegsteinNext(v, 2.0, 0.0), 2.0);
  v.upper = 2.5;
  EXPECT_EQ(zek::start_walk::WegsteinNext(v, 2.0, -1.0), 2.5);
  v.upper = INFINITY;
  v.lower = 4.0;
  EXPECT_EQ(zek::start_walk::WegsteinNext(v, 2.0, -1.0), 4.0);
  // A start without a value (0 * inf): the round's own.
  v.lower = -INFINITY;
  v.x = INFINITY;
  EXPECT_EQ(zek::start_walk::WegsteinNext(v, 2.0, 0.0), 2.0);
}

// --- the rounds -------------------------------------------------------------

// Rounds of one value through g, each round's start kept.
struct Rounds {
  std::function<double(double)> g;
  std::vector<double> starts;
  zek::TearReport report;
  double x = 0.0;  // where the rounds leave the value

  void run(double x0, int maxRounds = zek::start_walk::kMaxTearRounds, double lower = -INFINITY,
           double upper = INFINITY) {
    std::vector<TornValue> values(1);
    values[0].x = x0;
    values[0].lower = lower;
    values[0].upper = upper;
    zek::start_walk::GoRound(
        values,
        [&](int round, const std::vector<TornValue>& at, std::vector<double>& came) {
          EXPECT_EQ(round, static_cast<int>(starts.size()) + 1);
          starts.push_back(at[0].x);
          came[0] = g(at[0].x);
          return true;
        },
        report, zek::start_walk::kTearTolerance, maxRounds);
    x = values[0].x;
  }
};

TEST(TearRounds, OneSecantStepSolvesALinearLoop) {
  // g = 0.5 x + 1, fixed at 2: from 0, the round gives 1; from 1, 1.5;
  // the secant's slope 0.5 gives q = -1 and the step -1 + 2 * 1.5 = 2.
  Rounds r{[](double x) { return 0.5 * x + 1.0; }};
  r.run(0.0);
  EXPECT_EQ(r.starts, (std::vector<double>{0.0, 1.0, 2.0}));
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::Settled);
  EXPECT_TRUE(r.report.settled());
  EXPECT_EQ(r.report.rounds, 3);
  EXPECT_EQ(r.report.change, 0.0);
  EXPECT_EQ(r.x, 2.0);
}

TEST(TearRounds, ALoopThatSwingsIsDampedToItsAnswer) {
  // g = 2 - x, fixed at 1: direct substitution swings 0, 2, 0, ... for
  // ever (a column's vapour from round to round); the secant's slope -1
  // gives q = 0.5, the mean of the swing, which is the answer.
  Rounds r{[](double x) { return 2.0 - x; }};
  r.run(0.0);
  EXPECT_EQ(r.starts, (std::vector<double>{0.0, 2.0, 1.0}));
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::Settled);
  EXPECT_EQ(r.x, 1.0);
}

TEST(TearRounds, TheFactorIsClampedSoASteepLoopStepsShortOfItsAnswer) {
  // g = 0.9 x + 0.1, fixed at 1: the secant's q = -9 would step to 1 at
  // once; clamped at -5 it steps from 0.1 (g 0.19) to -0.5 + 6 * 0.19, and
  // each later step leaves (-5 + 6 * 0.9) = 0.4 of the error.
  Rounds r{[](double x) { return 0.9 * x + 0.1; }};
  r.run(0.0);
  ASSERT_GE(r.starts.size(), 4u);
  EXPECT_DOUBLE_EQ(r.starts[1], 0.1);
  EXPECT_DOUBLE_EQ(r.starts[2], 0.64);
  EXPECT_NEAR(r.starts[3], 1.0 - 0.4 * 0.36, 1e-12);
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::Settled);
  EXPECT_NEAR(r.x, 1.0, 1e-5);
}

// g rises with slope 0.5 up to x = 1, then falls with slope -0.5: fixed
// at 4/3.  From 0 the rounds give 1, then 1.5 (g(1)); the secant through
// them (slope 0.5) steps to 2, where g = 1 changes the value by 1/2 of 2,
// more than the round before (0.5 of 1.5).
double Kinked(double x) { return x <= 1.0 ? 1.0 + 0.5 * x : 1.5 - 0.5 * (x - 1.0); }

TEST(TearRounds, AStepThatMakesItWorseIsTakenBackForDirectSubstitution) {
  Rounds r{Kinked};
  r.run(0.0);
  // Taken back to g(1) = 1.5, then x = g(x): 1.25, 1.375, ...
  ASSERT_GE(r.starts.size(), 6u);
  EXPECT_EQ(std::vector<double>(r.starts.begin(), r.starts.begin() + 6),
            (std::vector<double>{0.0, 1.0, 2.0, 1.5, 1.25, 1.375}));
  // Direct substitution halves the error (1/6 at the fourth start) each
  // round; the change |g - x| = 1.5 of it is within 1e-6 after 18 more.
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::Settled);
  EXPECT_EQ(r.report.rounds, 22);
  EXPECT_NEAR(r.x, 4.0 / 3.0, 1e-6);
  // No Wegstein step after the take-back: each start is the last g.
  for (size_t k = 4; k < r.starts.size(); ++k) EXPECT_EQ(r.starts[k], Kinked(r.starts[k - 1])) << k;
}

TEST(TearRounds, TheLastRoundIsNotTakenBack) {
  // As above with three rounds: the third is the last, kept as it is, and
  // the value ends at its own g(2) = 1.
  Rounds r{Kinked};
  r.run(0.0, 3);
  EXPECT_EQ(r.starts, (std::vector<double>{0.0, 1.0, 2.0}));
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::NotSettled);
  EXPECT_FALSE(r.report.settled());
  EXPECT_EQ(r.report.rounds, 3);
  EXPECT_EQ(r.report.change, 0.5);
  EXPECT_EQ(r.x, 1.0);
}

TEST(TearRounds, StepsStayWithinTheVariablesBounds) {
  // g = 0.5 x + 1 from 0 steps to 2 by the secant; below an upper bound
  // of 1.8 it stops there, and every later step stops there too.
  Rounds r{[](double x) { return 0.5 * x + 1.0; }};
  r.run(0.0, zek::start_walk::kMaxTearRounds, -INFINITY, 1.8);
  ASSERT_GE(r.starts.size(), 3u);
  EXPECT_EQ(r.starts[2], 1.8);
  for (double s : r.starts) EXPECT_LE(s, 1.8);
  // Held at the bound, the loop's answer (2) is out of reach.
  EXPECT_EQ(r.report.outcome, zek::TearOutcome::NotSettled);
  EXPECT_EQ(r.report.rounds, zek::start_walk::kMaxTearRounds);
}

TEST(TearRounds, NothingComeRoundEndsAtOnce) {
  std::vector<TornValue> values(2);
  values[0].x = 3.0;
  values[1].x = -1.0;
  zek::TearReport report;
  int rounds = 0;
  zek::start_walk::GoRound(
      values,
      [&](int, const std::vector<TornValue>& at, std::vector<double>& came) {
        ++rounds;
        for (size_t k = 0; k < at.size(); ++k) came[k] = at[k].x;
        return false;
      },
      report);
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(report.outcome, zek::TearOutcome::NothingCameRound);
  EXPECT_EQ(report.change, 0.0);
  EXPECT_EQ(values[0].x, 3.0);
  EXPECT_EQ(values[1].x, -1.0);
}

TEST(TearRounds, EachValueHasItsOwnSecant) {
  // Two uncoupled linear loops, fixed at 2 and at 10: each secant step
  // lands on its own answer.
  std::vector<TornValue> values(2);
  zek::TearReport report;
  zek::start_walk::GoRound(
      values,
      [&](int, const std::vector<TornValue>& at, std::vector<double>& came) {
        came[0] = 0.5 * at[0].x + 1.0;
        came[1] = 0.8 * at[1].x + 2.0;
        return true;
      },
      report);
  EXPECT_EQ(report.outcome, zek::TearOutcome::Settled);
  EXPECT_EQ(report.rounds, 3);
  EXPECT_NEAR(values[0].x, 2.0, 1e-12);
  EXPECT_NEAR(values[1].x, 10.0, 1e-12);
}

}  // namespace
