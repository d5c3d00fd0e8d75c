// Liquids at and near their bubble point through every pipe type from the
// types' defaults, "Vapor-Liquid", adiabatic and level: a table of fluids
// and conditions (hexane and heptane 0.5 K and 5 K below the bubble point
// at 3 bar, a light hydrocarbon at 30 bar, methanol and water under vacuum,
// ammonia, water, hydrogen dissolved in hexane at 40 bar and in toluene at
// 100 bar; 1e-3 and 1e5 kmol/h through pipes scaled to the flow), each row
// on each pipe, PIPE_INT2 given its flow, its outlet pressure or both.
// Each solves within 30 Newton iterations; what enters
// leaves (moles and enthalpy); and the outlet is the hand flash of the
// entering enthalpy at the outlet pressure (Raoult's law on the package's
// vapour pressures, the package's phase enthalpies), where the liquid has
// begun to boil on the way as where it has not.  A row that stays liquid
// has the drop of Darcy and Weisbach with Churchill's factor as well.
// The pipes that carry a reverse flow are driven both ways on the same
// cases, the flow's sign the pressures' (DrivenBothWays, below).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/near_bubble_rows.h"

namespace {

using namespace near_bubble;
using input_list::Row;

class NearBubble : public ::testing::TestWithParam<NearBubbleRow> {};

TEST_P(NearBubble, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row,
                                                       GetParam().type.run ? zek::Phase::Initial : zek::Phase::Steady);
}

TEST_P(NearBubble, SolvesFromTheDefaultsToTheHandFlash) {
  const NearBubbleRow& nb = GetParam();
  const Row& r = nb.row;
  const TypeRow& t = nb.type;
  const Case& c = nb.c;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const auto [ok, message, iterations] = SolveAsUsed(t, s.fs);
  ASSERT_TRUE(ok) << message;
  EXPECT_LE(iterations, 30);
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  // What enters leaves.
  const double f = get(At(t, "IN_F", "F")), h = c.h();
  EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, 1e-9 * std::fabs(f));
  EXPECT_NEAR(get(At(t, "OUT_P", "H")), h, 1e-9 * std::fabs(h));
  for (std::size_t i = 0; i < c.fluid.names.size(); ++i)
    EXPECT_NEAR(get(Component(t, "OUT_P", "Z", c.fluid.names[i])), c.fluid.z[i], 1e-9) << c.fluid.names[i];
  // The outlet flashed by hand.
  const double pOut = get(At(t, "OUT_P", "P"));
  const double tOut = HandFlashTemperature(c.fluid, h, pOut);
  EXPECT_NEAR(get(At(t, "OUT_P", "T")), tOut, 1e-6);
  // Boiled on the way, the outlet stands below the entering temperature
  // and a mixture's holds vapour by the hand flash (a liquid that gives
  // up dissolved hydrogen cools by less than a thousandth of a kelvin).
  if (!c.liquid() && c.fluid.z.size() == 1) {
    EXPECT_LT(tOut, c.t() - 1e-3);
  }
  if (!c.liquid() && c.fluid.z.size() > 1) {
    EXPECT_LT(tOut, c.t() - 1e-5);
    EXPECT_GT(RaoultSplit(c.fluid, tOut, pOut).beta, 1e-6);
  }
  if (c.liquid()) {
    EXPECT_NEAR(c.p - pOut, LiquidDrop(c), 1e-6 * LiquidDrop(c));
    if (t.type == Type::Int2Driven) {
      EXPECT_NEAR(f, c.flow, 1e-6 * c.flow);
    }
    // Given both the flow and the outlet pressure, the pipe's own drop
    // leaves nothing to the inlet's.
    if (t.type == Type::Int2OutletGiven || t.type == Type::Int2DrivenOutletGiven) {
      EXPECT_NEAR(get("DPIN"), 0.0, 1e-6 * LiquidDrop(c));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, NearBubble, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<NearBubbleRow>& i) { return i.param.row.name; });
class DrivenBothWays : public ::testing::TestWithParam<ReverseRow> {};

TEST_P(DrivenBothWays, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row,
                                                       GetParam().type.run ? zek::Phase::Initial : zek::Phase::Steady);
}

TEST_P(DrivenBothWays, FlowsTheWayThePressuresDrive) {
  const ReverseRow& rr = GetParam();
  const Row& r = rr.row;
  const TypeRow& t = rr.type;
  const Case& c = rr.c;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_LE(solved.newton.iterations, 30);
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  const double f = get(At(t, "IN_F", "F"));
  EXPECT_NEAR(get(At(t, "OUT_P", "F")), f, 1e-9 * std::fabs(f));
  if (rr.back || c.liquid()) {
    EXPECT_NEAR(f, rr.back ? -c.flow : c.flow, 1e-6 * c.flow);
  } else {
    // Boiling on the way takes more drop than the liquid's.
    EXPECT_GT(f, 0.0);
    EXPECT_LT(f, c.flow);
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, DrivenBothWays, ::testing::ValuesIn(ReverseRows()),
                         [](const ::testing::TestParamInfo<ReverseRow>& i) { return i.param.row.name; });

}  // namespace

namespace {

// Hexane and heptane 5 K below their bubble point at 3 bar, through a pipe
// whose liquid drop at 300 kmol/h is half as much again as the inlet
// stands above its bubble pressure (357 m of 0.1 m): the two-point law
// passes at most about 230 kmol/h there, its outlet boiling (the pipes
// README).  Given 300 kmol/h no outlet pressure meets it, and the failed
// solve names the pipe, the flow and what to give instead; at 200 kmol/h
// in the same pipe it solves, liquid all the way.  The same where the
// user guesses the outlet's pressure at 2 bar, below the bubble pressure
// (taken as the start, 200 kmol/h solved on the law's lower root, 2.37
// bar and boiling).
struct PastTheLaw {
  Type type;
  double flow;  // kmol/h
  bool solves;
  bool guessed = false;
};
class BoilingPastTheLaw : public ::testing::TestWithParam<PastTheLaw> {};

TEST_P(BoilingPastTheLaw, IsRefusedByNameOrSolves) {
  const PastTheLaw& p = GetParam();
  const Fluid alkanes{{"N-HEXANE", "N-HEPTANE"}, {0.5, 0.5}};
  const Case sized = Sized({"boiling", alkanes, 3.0, 5.0, 300.0, {100.0, 0.1}});
  ASSERT_NEAR(sized.pipe.length, 357.0, 1.0);
  Case c = sized;
  c.flow = p.flow;
  const TypeRow* type = nullptr;
  for (const TypeRow& t : kTypes)
    if (t.type == p.type) type = &t;
  Row r = Make(c, *type).row;
  if (p.guessed) r.starts.push_back({At(*type, "OUT_P", "P"), 2.0});
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (!p.solves) {
    ASSERT_FALSE(solved.ok);
    for (const char* part : {"M: no outlet pressure meets the two-point law at the given flow of 300 kmol/h",
                             "give a smaller flow", "PIPE_INT"})
      EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
    return;
  }
  ASSERT_TRUE(solved.ok) << solved.message;
  EXPECT_EQ(solved.message.find("no outlet pressure"), std::string::npos) << solved.message;
  // Below the peak the liquid's own drop leaves the outlet above the
  // bubble pressure: Darcy and Weisbach's, the liquid unboiled.
  const double pOut = input_list::ValueAt(s.fs, At(*type, "OUT_P", "P"));
  EXPECT_GT(pOut, c.p - c.margin());
  EXPECT_NEAR(c.p - pOut, LiquidDrop(c), 1e-6 * LiquidDrop(c));
  EXPECT_NEAR(input_list::ValueAt(s.fs, At(*type, "OUT_P", "T")), c.t(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pipes, BoilingPastTheLaw,
                         ::testing::Values(PastTheLaw{Type::Cdp2, 300.0, false}, PastTheLaw{Type::Cdp3, 300.0, false},
                                           PastTheLaw{Type::Cdp2, 200.0, true}, PastTheLaw{Type::Cdp3, 200.0, true},
                                           PastTheLaw{Type::Cdp2, 300.0, false, true},
                                           PastTheLaw{Type::Cdp3, 300.0, false, true},
                                           PastTheLaw{Type::Cdp2, 200.0, true, true},
                                           PastTheLaw{Type::Cdp3, 200.0, true, true}),
                         [](const ::testing::TestParamInfo<PastTheLaw>& i) {
                           return std::string(i.param.type == Type::Cdp2 ? "pipe_cdp2" : "pipe_cdp3") + "_" +
                                  std::to_string(static_cast<int>(i.param.flow)) + "_kmol_h" +
                                  (i.param.guessed ? "_outlet_pressure_guessed" : "");
                         });

}  // namespace
