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
#include "tests/support/below_bubble.h"
#include "tests/support/holder_fluids.h"

namespace {

using holder_fluids::At;
using holder_fluids::Fluid;
using holder_fluids::Of;
using input_list::Row;
using input_list::Values;

constexpr double kFlow = 10.0;  // kmol/h, but where a row gives its own
constexpr double kPi = std::numbers::pi;
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// Benzene with toluene, pentane with hexane, methanol with water.
std::vector<Fluid> TankFluids() { return below_bubble::OneLiquidFluids(); }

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

// The same tank at its level and P, fed a liquid 30 K below its bubble
// point and heated short of the duty that brings it there, or just past
// it (tests/support/below_bubble.h).
using below_bubble::Short;
Row ShortTank(const Short& c) {
  const Fluid& f = c.fluid;
  Values v = holder_fluids::Stream(kFeed, f, kFlow, below_bubble::FeedEnthalpy(c));
  v.push_back({kFeed + "P", f.p + 0.5});
  v.push_back({"FOUT", kFlow});
  for (size_t i = 0; i < f.names.size(); ++i) v.push_back({Of("ZOUT", f.names[i]), f.z[i]});
  v.insert(v.end(),
           {{"QR", c.share * below_bubble::LeastDuty(c, kFlow)}, {"L", 2.0}, {"DIAM", 1.0}, {"P", f.p}, {"LEVEL", 1.0}});
  return Row{.name = "tank",
             .type = "REACTORBASE2",
             .components = f.list(),
             .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
             .stubs = {{"IN_F", "f1"}},
             .fixes = std::move(v)};
}
std::string ShortName(const ::testing::TestParamInfo<Short>& i) { return below_bubble::NameOf(i.param); }

class VesselBelowItsBubblePoint : public ::testing::TestWithParam<Short> {};
TEST_P(VesselBelowItsBubblePoint, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(ShortTank(GetParam()));
}
TEST_P(VesselBelowItsBubblePoint, IsRefusedNamingTheDutyToItsBubblePointAndSolvesPastIt) {
  const Short& c = GetParam();
  below_bubble::ExpectRefusedShortOfItsBubblePoint(
      ShortTank(c), c, kFlow, "tank",
      below_bubble::TwoLiquids(c) ? "VALIDPHASES \"Liquid-FreeWater\"" : "VALIDPHASES \"Liquid-Only\"");
}
INSTANTIATE_TEST_SUITE_P(Tank, VesselBelowItsBubblePoint, ::testing::ValuesIn(below_bubble::Cases()), ShortName);

}  // namespace
