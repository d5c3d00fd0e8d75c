// The base library's property-independent routines of the Ferrant
// stand-in: values at hand-computed points, analytic slopes against
// central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/zek/zek_equations.h"
#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_splimit)
DECLARE_ROUTINE(KR55IF_splmtd)
DECLARE_ROUTINE(KR55IF_spcopy1)
DECLARE_ROUTINE(KR55IF_spphasefac)
DECLARE_ROUTINE(KR55IF_spsolmode)
DECLARE_ROUTINE(KR55IF_spmolweight)
DECLARE_ROUTINE(KR55IF_spmolweights)

namespace {

// Molar weights of the table, kg/kmol.
constexpr double kWater = 18.015, kNitrogen = 28.014, kMethane = 16.043;

// Output 0 of a scalar-input routine at these inputs (the text, if any,
// after the reals).
RoutineCall Call(RoutineFn fn, const std::vector<double>& reals, const char* text = nullptr,
                 int callType = 4) {
  // Inputs are numbered from 0 in the order they are added, so D(0, v) is the slope to reals[v].
  // The text comes last and does not shift that numbering.
  RoutineCall c;
  for (double x : reals) c.Real(x);
  // Tests the pointer, not the length: an empty string is still passed as an argument, which the
  // refusal test relies on.
  if (text) c.Text(text);
  c.Outputs({0});
  // The tests here read slopes only after call type 4; calls made with 0 are used for the value or
  // the failure state alone.
  c.Run(fn, callType);
  return c;
}

// Each analytic slope of output 0 against a central difference.
void ExpectSlopesMatch(RoutineFn fn, const std::vector<double>& reals, const char* text = nullptr) {
  const RoutineCall at = Call(fn, reals, text);
  // A fatal failure leaves this helper only; the calling test carries on with its next case.
  ASSERT_FALSE(at.Failed());
  for (size_t v = 0; v < reals.size(); ++v) {
    // The step scales with the input but has a floor: 400 gives 4e-4, while 0 still gives 1e-6 and
    // not a zero divisor below.
    const double h = 1e-6 * std::max(1.0, std::fabs(reals[v]));
    std::vector<double> up = reals, down = reals;
    up[v] += h;
    down[v] -= h;
    const double fd = (Call(fn, up, text, 0).Out(0) - Call(fn, down, text, 0).Out(0)) / (2 * h);
    EXPECT_NEAR(at.D(0, static_cast<int>(v)), fd, 1e-6 * std::max(1.0, std::fabs(fd)))
        << "input " << v + 1;
  }
}

// In each row exactly one slope is 1, that of the input the output is taken from. A value on a
// limit counts as inside and keeps its own slope. With equal limits, 7 against 3 and 3 is not a
// crossing but a value above the upper limit, so the upper limit carries the slope.
TEST(FerrantBaseRoutines, LimitHoldsTheValueBetweenItsLimits) {
  struct Case {
    const char* what;
    double x, lower, upper, out, dx, dlower, dupper;
  } cases[] = {
      {"inside", 0.4, 0.0, 1.0, 0.4, 1.0, 0.0, 0.0},
      {"below", -2.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0},
      {"above", 3.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0},
      {"on the lower limit, inside", 0.0, 0.0, 1e30, 0.0, 1.0, 0.0, 0.0},
      {"on the upper limit, inside", 1.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0},
      {"limits crossed: the lower wins", 0.5, 2.0, 1.0, 2.0, 0.0, 1.0, 0.0},
      {"limits crossed, value below both", -5.0, 2.0, 1.0, 2.0, 0.0, 1.0, 0.0},
      {"equal limits", 7.0, 3.0, 3.0, 3.0, 0.0, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineCall r = Call(KR55IF_splimit, {c.x, c.lower, c.upper});
    ASSERT_FALSE(r.Failed());
    // Exact comparison is right here, because the result is one of the inputs passed through
    // without arithmetic.
    EXPECT_EQ(r.Out(0), c.out);
    EXPECT_EQ(r.D(0, 0), c.dx);
    EXPECT_EQ(r.D(0, 1), c.dlower);
    EXPECT_EQ(r.D(0, 2), c.dupper);
  }
}

// The expected value is (d1 - d2) / ln(d1 / d2), where d1 and d2 are B minus A at the two ends, so
// the sign tells which side is hotter. First row: d1 = -50, d2 = -60, giving 10 / ln(50 / 60),
// about -54.85. The logarithm has no value when the ends differ in sign or one is zero, and those
// rows expect 0: the cross has ends 10 and -10.
TEST(FerrantBaseRoutines, LogMeanTemperatureDifferenceValues) {
  // Arguments: A in, B in, A out, B out, arrangement.
  struct Case {
    const char* what;
    double t[4];
    const char* arrangement;
    double out;
  } cases[] = {
      // Condenser: process 100 -> 80, cooling water 20 -> 50.  Counter-
      // current ends 50 - 100 = -50 and 20 - 80 = -60, medium minus process.
      {"countercurrent, medium colder", {100, 20, 80, 50}, "Countercurrent",
       10.0 / std::log(50.0 / 60.0)},
      // The same exchanger cocurrent: ends 20 - 100 = -80, 50 - 80 = -30.
      {"cocurrent, medium colder", {100, 20, 80, 50}, "Cocurrent", -50.0 / std::log(80.0 / 30.0)},
      // Reboiler: process 150 -> 160, medium 200 -> 180: ends 30 and 40.
      {"countercurrent, medium hotter", {150, 200, 160, 180}, "Countercurrent",
       -10.0 / std::log(30.0 / 40.0)},
      // Coolant as A, process as B: process minus coolant.
      {"coolant first", {30, 90, 40, 70}, "Cocurrent", 30.0 / std::log(60.0 / 30.0)},
      {"texts compare without case, blanks or hyphens", {100, 20, 80, 50}, "counter-current",
       10.0 / std::log(50.0 / 60.0)},
      {"equal end differences: the arithmetic value", {100, 20, 80, 40}, "Countercurrent", -60.0},
      {"all temperatures equal", {50, 50, 50, 50}, "Countercurrent", 0.0},
      {"temperature cross: zero", {100, 50, 60, 110}, "Countercurrent", 0.0},
      {"one end difference zero: zero", {100, 100, 60, 120}, "Cocurrent", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineCall r = Call(KR55IF_splmtd, {c.t[0], c.t[1], c.t[2], c.t[3]}, c.arrangement);
    ASSERT_FALSE(r.Failed());
    // The floor of 1 keeps the tolerance above zero for the rows that expect 0.
    EXPECT_NEAR(r.Out(0), c.out, 1e-12 * std::max(1.0, std::fabs(c.out)));
  }
}

TEST(FerrantBaseRoutines, LogMeanIsSmoothThroughEqualEndDifferences) {
  // End differences 40 and 40(1 + e): the value approaches the mean
  // smoothly, on both sides of the series' switch (|u| = 0.05 near
  // e = 0.1053).
  for (double e : {0.0, 1e-12, 1e-8, 1e-4, 0.1, 0.1052, 0.1053, 0.11, 0.3, -1e-6, -0.1}) {
    SCOPED_TRACE(e);
    const double d1 = 40.0, d2 = 40.0 * (1.0 + e);
    const RoutineCall r = Call(KR55IF_splmtd, {0.0, d1, 100.0, 100.0 + d2}, "Cocurrent");
    // The closed formula is 0 / 0 at equal ends, so e = 0 takes the limit 40 directly.
    const double exact = e == 0.0 ? 40.0 : (d1 - d2) / std::log(d1 / d2);
    // Below this the reference itself loses digits, since d1 - d2 subtracts nearly equal numbers;
    // the series check that follows covers those points.
    if (std::fabs(e) >= 1e-4) {
      EXPECT_NEAR(r.Out(0), exact, 1e-11 * exact);
    }
    // Arithmetic limit with the first correction: m (1 - u^2 / 3).
    const double m = 0.5 * (d1 + d2), u = (d1 - d2) / (d1 + d2);
    // The first term left out is of order u^4, so the allowance grows with it; 1e-12 remains for
    // rounding when u is 0.
    EXPECT_NEAR(r.Out(0), m * (1.0 - u * u / 3.0), 40.0 * std::pow(std::fabs(u), 4) + 1e-12);
  }
}

TEST(FerrantBaseRoutines, LogMeanSlopesMatchDifferences) {
  struct Case {
    double t[4];
    const char* arrangement;
  } cases[] = {
      {{100, 20, 80, 50}, "Countercurrent"}, {{100, 20, 80, 50}, "Cocurrent"},
      {{150, 200, 160, 180}, "Countercurrent"}, {{100, 40, 80, 20}, "Countercurrent"},
      {{100, 20.5, 80, 40}, "Countercurrent"},  // u inside the series range
      {{30, 90, 40, 70}, "Cocurrent"},          {{0, 1, 0, 400}, "Cocurrent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arrangement) + " at " + std::to_string(c.t[0]) + ", " +
                 std::to_string(c.t[1]));
    // The difference steps reach at most 4e-4 here and the smallest end difference is 1, so no
    // shifted call crosses zero, where the slope would break off.
    ExpectSlopesMatch(KR55IF_splmtd, {c.t[0], c.t[1], c.t[2], c.t[3]}, c.arrangement);
  }
  // At equal end differences each end's pair carries half the slope.
  const RoutineCall r = Call(KR55IF_splmtd, {100, 20, 80, 40}, "Countercurrent");
  // Both ends are -60, where the mean moves by half of either end's change. The sign is that of
  // the temperature within its end: d1 falls as input 1 rises, hence -0.5.
  EXPECT_DOUBLE_EQ(r.D(0, 0), -0.5);  // d1 = in4 - in1
  EXPECT_DOUBLE_EQ(r.D(0, 3), 0.5);
  EXPECT_DOUBLE_EQ(r.D(0, 1), 0.5);  // d2 = in2 - in3
  EXPECT_DOUBLE_EQ(r.D(0, 2), -0.5);
  // Crossed: no slope.
  const RoutineCall x = Call(KR55IF_splmtd, {100, 50, 60, 110}, "Countercurrent");
  for (int v = 0; v < 4; ++v) EXPECT_EQ(x.D(0, v), 0.0);
}

TEST(FerrantBaseRoutines, LogMeanRefusesAnUnknownArrangement) {
  for (const char* text : {"", "Parallel", "Crossflow"}) {
    SCOPED_TRACE(text);
    // The same temperatures succeed with both known arrangements above, so the text alone causes
    // the refusal.
    EXPECT_TRUE(Call(KR55IF_splmtd, {100, 20, 80, 50}, text).Failed());
  }
}

TEST(FerrantBaseRoutines, CopyAndPhaseFactor) {
  struct Case {
    const char* what;
    RoutineFn fn;
    std::vector<double> in;
    double out;
    // One entry per input; its length also drives the slope loop. The phase factor is 1 plus the
    // second input, and the first input has slope 0.
    std::vector<double> slopes;
  } cases[] = {
      {"copy", KR55IF_spcopy1, {-3.25}, -3.25, {1.0}},
      {"copy of zero", KR55IF_spcopy1, {0.0}, 0.0, {1.0}},
      {"phase factor zero", KR55IF_spphasefac, {120.0, 0.0}, 1.0, {0.0, 1.0}},
      {"phase factor off its solution", KR55IF_spphasefac, {0.0, -0.4}, 0.6, {0.0, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutineCall r = Call(c.fn, c.in);
    ASSERT_FALSE(r.Failed());
    EXPECT_EQ(r.Out(0), c.out);
    for (size_t v = 0; v < c.slopes.size(); ++v) EXPECT_EQ(r.D(0, static_cast<int>(v)), c.slopes[v]);
  }
}

TEST(FerrantBaseRoutines, SolutionModeFollowsTheHost) {
  // The mode is host state that outlives the test, so it is saved here and put back at the end.
  const int before = zek::SolutionMode();
  // Going back to 1 shows that the routine reads the mode at each call and does not keep an
  // earlier one.
  for (int mode : {1, 2, 1}) {
    zek::SetSolutionMode(mode);
    RoutineCall c;
    c.Outputs({0});
    c.Run(KR55IF_spsolmode, 0);
    // Not fatal, so that the loop always runs on to the line that restores the mode.
    EXPECT_FALSE(c.Failed());
    EXPECT_EQ(c.Out(0), mode);
  }
  zek::SetSolutionMode(before);
}

TEST(FerrantBaseRoutines, MixtureMolarWeight) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<double> x;
    double out;
  } cases[] = {
      {"air-like", {"NITROGEN", "WATER"}, {0.75, 0.25}, 0.75 * kNitrogen + 0.25 * kWater},
      {"by alias", {"H2O", "CH4"}, {0.5, 0.5}, 0.5 * kWater + 0.5 * kMethane},
      {"composition shorter than the list: its first components", {"METHANE", "WATER", "N2"},
       {0.2, 0.8}, 0.2 * kMethane + 0.8 * kWater},
      {"vanished phase: the mean of its components", {"WATER", "N2", "CH4"}, {0.0, 0.0},
       0.5 * (kWater + kNitrogen)},
      {"not normalised", {"WATER"}, {0.5}, 0.5 * kWater},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The routine receives fractions but no names; it takes the components from the list opened
    // here, matched by position.
    OpenComponents(c.list);
    RoutineCall r;
    r.RealArray(c.x, {static_cast<int>(c.x.size())}).Outputs({0});
    r.Run(KR55IF_spmolweight, 4);
    ASSERT_FALSE(r.Failed());
    EXPECT_NEAR(r.Out(0), c.out, 1e-12 * c.out);
    // Runs over the fractions, not the list: a listed component without a fraction has no input
    // and so no slope.
    for (size_t k = 0; k < c.x.size(); ++k) {
      const double mw = c.list[k] == "WATER" || c.list[k] == "H2O"    ? kWater
                        : c.list[k] == "METHANE" || c.list[k] == "CH4" ? kMethane
                                                                       : kNitrogen;
      // The slope is the plain molar weight even for the vanished phase, whose value is not the
      // weighted sum but the mean over the fractions passed: (18.015 + 28.014) / 2, with CH4 left
      // out.
      EXPECT_DOUBLE_EQ(r.D(0, static_cast<int>(k)), mw) << "component " << k + 1;
    }
  }
  // Empties the shared list, so that the components do not stay open for the next test.
  OpenComponents({});
}

// The list order differs from that of the constants above, so the results must follow the opened
// list.
TEST(FerrantBaseRoutines, ComponentMolarWeights) {
  OpenComponents({"CH4", "WATER", "NITROGEN"});
  RoutineCall r;
  // A single output of three elements, read back as Out(0) to Out(2).
  r.Outputs({3}, {3});
  r.Run(KR55IF_spmolweights, 4);
  ASSERT_FALSE(r.Failed());
  EXPECT_DOUBLE_EQ(r.Out(0), kMethane);
  EXPECT_DOUBLE_EQ(r.Out(1), kWater);
  EXPECT_DOUBLE_EQ(r.Out(2), kNitrogen);
  OpenComponents({});
}

TEST(FerrantBaseRoutines, MolarWeightsRefuseWhatTheTableCannotAnswer) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    // Used as the number of fractions for the mixture routine and as the output length for the
    // other one.
    int n;
  } cases[] = {
      {"no properties call open", {}, 2},
      {"a list shorter than the call", {"WATER"}, 2},
      {"an unknown component", {"WATER", "UNOBTAINIUM"}, 2},
      {"no components at all", {"WATER"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenComponents(c.list);
    RoutineCall mixture;
    mixture.RealArray(std::vector<double>(static_cast<size_t>(c.n), 0.5), {c.n}).Outputs({0});
    mixture.Run(KR55IF_spmolweight, 4);
    EXPECT_TRUE(mixture.Failed());
    // The case of zero components applies to the mixture routine alone, where it is an empty
    // composition.
    if (c.n > 0) {
      RoutineCall each;
      each.Outputs({c.n}, {c.n});
      each.Run(KR55IF_spmolweights, 0);
      EXPECT_TRUE(each.Failed());
    }
  }
  OpenComponents({});
}

}  // namespace
