// A two-phase stirred tank (REACTORBASE2, "CSTR", "Vapor-Liquid") at its
// level, fed a liquid at its bubble point and heated by a given duty, from
// its defaults and its README list: below the duty that boils the whole
// feed away it solves, what leaves carrying the feed's enthalpy and the
// duty by the package's phase enthalpies; past it the liquid outflow would
// be below 0 with the liquid the level holds still there, a state that
// cannot be, and the failed solve names it with that duty.  The duty is
// the test's own: the feed whole as vapour at its dew point at P (Raoult's
// law on the package's vapour pressures), less the enthalpy it brings.
// Beside the tables' favourites the tank is fed light gases dissolved in
// hydrocarbons and ammonia with water, and feeds of a thousandth and a
// hundred thousand kmol/h.  At the other end of its boiling, fed a
// subcooled liquid (one, or water beside a hydrocarbon under the phase
// sets with two liquids or free water), the tank below the duty that
// brings its feed to the bubble point has no steady state either, and is
// named so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "platform/zek/zek_messages.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_toluene.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

constexpr double kFlow = 10.0;  // kmol/h, but where a row gives its own
constexpr double kPi = std::numbers::pi;
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

std::vector<Fluid> TankFluids() {
  return {{"benzene_toluene_1atm", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 1.01325, 0.0},
          {"pentane_hexane_3bar", {"N-PENTANE", "N-HEXANE"}, {0.5, 0.5}, 3.0, 0.0},
          {"methanol_water_1atm", {"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, 0.0}};
}

// The feed at its bubble point and the fluid's pressure: its molar
// enthalpy, and the duty that boils it all to its dew point at P.
double FeedEnthalpy(const Fluid& f) { return holder_fluids::TwoPhase(f, f.p, 0.0).h; }
double BoilAwayDuty(const Fluid& f, double flow) {
  return flow * (f.package().VapourEnthalpy(holder_fluids::Dew(f, f.p), f.z).v - FeedEnthalpy(f));
}

// The tank of 2 m by 1 m at its level of 1 m and the fluid's P, its
// contents fed at the mixed feed, heated by `share` of that duty.
Row Tank(const Fluid& f, double flow, double share) {
  Values v = holder_fluids::Stream(kFeed, f, flow, FeedEnthalpy(f));
  v.push_back({kFeed + "P", f.p});
  v.push_back({"FOUT", flow});
  for (size_t i = 0; i < f.names.size(); ++i) v.push_back({Of("ZOUT", f.names[i]), f.z[i]});
  v.insert(v.end(), {{"QR", share * BoilAwayDuty(f, flow)}, {"L", 2.0}, {"DIAM", 1.0}, {"P", f.p}, {"LEVEL", 1.0}});
  return Row{.name = "tank",
             .type = "REACTORBASE2",
             .components = f.list(),
             .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue("Vapor-Liquid")}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = std::move(v)};
}

struct Case {
  Fluid fluid;
  double share;  // of the duty that boils the feed away
  double flow = kFlow;
};
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Fluid& f : TankFluids())
    for (double share : {0.5, 0.95, 0.99, 1.05, 1.5}) cases.push_back({f, share});
  for (const Fluid& f : holder_fluids::DissolvedGasFluids())
    for (double share : {0.5, 0.9, 0.99, 1.01, 1.2, 1.5}) cases.push_back({f, share});
  for (const Fluid& f : {TankFluids().front(), holder_fluids::DissolvedGasFluids().front()})
    for (double flow : {1e-3, 1e5})
      for (double share : {0.5, 0.9, 1.2, 1.5}) cases.push_back({f, share, flow});
  return cases;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.fluid.name << " at " << c.flow << " kmol/h and " << c.share << " of the duty";
}
std::string NameOf(const ::testing::TestParamInfo<Case>& i) {
  const std::string flow = i.param.flow < 1.0 ? "_1em3_kmol_h" : i.param.flow > 1e3 ? "_1e5_kmol_h" : "";
  return i.param.fluid.name + flow + "_" + std::to_string(static_cast<int>(i.param.share * 100 + 0.5)) + "_percent";
}

class VesselBoilAway : public ::testing::TestWithParam<Case> {};
TEST_P(VesselBoilAway, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(Tank(GetParam().fluid, GetParam().flow, GetParam().share));
}
TEST_P(VesselBoilAway, SolvesBelowTheDutyThatBoilsTheFeedAwayAndIsRefusedPastIt) {
  const Case& c = GetParam();
  const Fluid& f = c.fluid;
  const Row r = Tank(f, c.flow, c.share);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const double dry = BoilAwayDuty(f, c.flow);
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (c.share < 1.0) {
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_LE(solved.newton.iterations, 30);
    input_list::ExpectComponentsBalance(s.fs, r);
    holder_fluids::ExpectRaoult(s.fs, f, "X", "Y", "T", "P");
    holder_fluids::ExpectHeatBalance(s.fs, f, c.flow * FeedEnthalpy(f), c.share * dry, "T",
                                     {{"FL_OUT", "X", false}, {"FV_OUT", "Y", true}});
    EXPECT_GT(At(s.fs, "FL_OUT"), 0.0);
    // The liquid the level holds, at the package's molar density at T:
    // the lower 2:1 head full (pi d^3 / 24) and the shell to the level.
    std::vector<double> x;
    for (const char* c : f.names) x.push_back(At(s.fs, Of("X", c)));
    const double held = kPi / 24.0 + kPi / 4.0 * (1.0 - 0.25);
    EXPECT_NEAR(At(s.fs, "ML"), f.package().LiquidMolarDensity(At(s.fs, "T"), x).v * held, 1e-7 * At(s.fs, "ML"));
    return;
  }
  ASSERT_FALSE(solved.ok) << "FL_OUT = " << At(s.fs, "FL_OUT");
  const std::string named = "M: the tank boils its feed away: its duty QR = " + zek::ShownNumber(c.share * dry) +
                            " GJ/h passes the ";
  const size_t at = solved.message.find(named);
  ASSERT_NE(at, std::string::npos) << solved.message;
  EXPECT_NEAR(std::strtod(solved.message.c_str() + at + named.size(), nullptr), dry, 1e-6 * dry) << solved.message;
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselBoilAway, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace

namespace {

// The same tank fed a liquid 30 K below its bubble point at P and heated
// by `share` of the duty that brings it all to that point: below it the
// contents stay liquid, and no vapour stands at P in the room above the
// level, a state that cannot be, which the failed solve names with that
// duty and the bubble point; just above it the tank solves, boiling a
// little at its bubble point.  The test's own bubble point: Raoult's law
// on the package's vapour pressures for one liquid ("Vapor-Liquid"); for
// water beside a hydrocarbon ("Vapor-Liquid-Liquid",
// "Vapor-Liquid-FreeWater") the heteroazeotrope, where the two vapour
// pressures add up to P (the liquids taken as immiscible: the few
// thousandths the package's activities dissolve move the duty by as
// much).  The duty: the liquid's enthalpy there less the feed's, by the
// package's liquid enthalpy of the whole composition.
struct Short {
  Fluid fluid;
  const char* phases;
  double share;  // of the duty that brings the feed to its bubble point
};
bool TwoLiquids(const Short& c) { return std::string(c.phases) != "Vapor-Liquid"; }
double BubblePoint(const Short& c) {
  return TwoLiquids(c) ? water_toluene::Heteroazeotrope(c.fluid.p, c.fluid.names[1])
                       : holder_fluids::Bubble(c.fluid, c.fluid.p);
}
double LiquidEnthalpy(const Short& c, double t) { return c.fluid.package().LiquidEnthalpy(t, c.fluid.z).v; }
double LeastDuty(const Short& c) {
  const double t = BubblePoint(c);
  return kFlow * (LiquidEnthalpy(c, t) - LiquidEnthalpy(c, t - 30.0));
}
Row ShortTank(const Short& c) {
  const Fluid& f = c.fluid;
  Values v = holder_fluids::Stream(kFeed, f, kFlow, LiquidEnthalpy(c, BubblePoint(c) - 30.0));
  v.push_back({kFeed + "P", f.p + 0.5});
  v.push_back({"FOUT", kFlow});
  for (size_t i = 0; i < f.names.size(); ++i) v.push_back({Of("ZOUT", f.names[i]), f.z[i]});
  v.insert(v.end(), {{"QR", c.share * LeastDuty(c)}, {"L", 2.0}, {"DIAM", 1.0}, {"P", f.p}, {"LEVEL", 1.0}});
  return Row{.name = "tank",
             .type = "REACTORBASE2",
             .components = f.list(),
             .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = std::move(v)};
}
std::vector<Short> ShortCases() {
  std::vector<Short> cases;
  for (const Fluid& f : TankFluids())
    for (double share : {0.5, 0.9, 0.99, 1.01}) cases.push_back({f, "Vapor-Liquid", share});
  const std::vector<Fluid> wet = {{"water_toluene_1atm", {"WATER", "TOLUENE"}, {0.3, 0.7}, 1.01325, 0.0},
                                  {"water_rich_toluene_1atm", {"WATER", "TOLUENE"}, {0.9, 0.1}, 1.01325, 0.0},
                                  {"water_benzene_1atm", {"WATER", "BENZENE"}, {0.3, 0.7}, 1.01325, 0.0},
                                  {"water_hexane_3bar", {"WATER", "N-HEXANE"}, {0.3, 0.7}, 3.0, 0.0}};
  for (const Fluid& f : wet)
    for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
      for (double share : {0.5, 0.9, 0.99, 1.01}) cases.push_back({f, phases, share});
  return cases;
}
void PrintTo(const Short& c, std::ostream* os) { *os << c.fluid.name << " " << c.phases << " at " << c.share; }
std::string ShortName(const ::testing::TestParamInfo<Short>& i) {
  std::string phases = i.param.phases;
  for (char& ch : phases)
    if (ch == '-') ch = '_';
  return i.param.fluid.name + "_" + phases + "_" + std::to_string(static_cast<int>(i.param.share * 100 + 0.5)) +
         "_percent";
}

class VesselBelowItsBubblePoint : public ::testing::TestWithParam<Short> {};
TEST_P(VesselBelowItsBubblePoint, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(ShortTank(GetParam()));
}
TEST_P(VesselBelowItsBubblePoint, IsRefusedNamingTheDutyToItsBubblePointAndSolvesPastIt) {
  const Short& c = GetParam();
  const Row r = ShortTank(c);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  const double least = LeastDuty(c), bubble = BubblePoint(c);
  // The liquids' few thousandths dissolved by the package's activities.
  const double dutyTolerance = TwoLiquids(c) ? 5e-3 : 1e-6, pointTolerance = TwoLiquids(c) ? 0.5 : 1e-6;
  if (c.share > 1.0) {
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_LE(solved.newton.iterations, 30);
    input_list::ExpectComponentsBalance(s.fs, r);
    EXPECT_NEAR(At(s.fs, "T"), bubble, TwoLiquids(c) ? 0.5 : 0.1);
    EXPECT_GT(At(s.fs, "FV_OUT"), 0.0);
    EXPECT_LT(At(s.fs, "FV_OUT"), 0.1 * kFlow);
    return;
  }
  ASSERT_FALSE(solved.ok) << "T = " << At(s.fs, "T");
  const std::string named = "M: the tank's contents stay below their bubble point: its duty QR = " +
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
  EXPECT_NE(solved.message.find(TwoLiquids(c) ? "VALIDPHASES \"Liquid-FreeWater\"" : "VALIDPHASES \"Liquid-Only\"", at),
            std::string::npos)
      << solved.message;
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselBelowItsBubblePoint, ::testing::ValuesIn(ShortCases()), ShortName);

}  // namespace
