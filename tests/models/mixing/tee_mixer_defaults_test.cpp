// The tee mixer solved from its defaults as a user first solves it: the
// default "Vapor-Liquid" phases, flow-driven, the two feeds given as the
// README lists them (F, Z, H, P and AV each) and nothing else.  Contents
// of one phase (a lone supercritical gas, a gas mixture far above its dew
// point, a subcooled liquid) start in that phase and solve in a few of
// Newton's iterations.  Each case checks the balances and the mixed
// temperature: for argon, whose heat capacity is constant, the flow-weighted
// mean of the feeds' temperatures; otherwise the package's temperature of
// the mixed enthalpy at the lower pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;

struct Feed {
  double f, t, p;
  std::vector<double> z;
};

struct Case {
  const char* name;
  std::vector<const char*> components;
  bool vapour;  // the phase both feeds and the mixture are in
  Feed straight, leg;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A user's solve takes the host's 50 iterations at most; started in their
// phase, these contents take one or two (from the types' defaults, 12 to
// over 50, or no solution).
constexpr int kMaxIterations = 4;

const Case kCases[] = {
    {"argon", {"ARGON"}, true, {60.0, 25.0, 5.0, {1.0}}, {40.0, 100.0, 5.2, {1.0}}},
    {"argon_cold", {"ARGON"}, true, {30.0, -50.0, 20.0, {1.0}}, {70.0, 40.0, 21.0, {1.0}}},
    {"argon_nitrogen", {"ARGON", "N2"}, true, {50.0, 30.0, 10.0, {0.3, 0.7}}, {50.0, 80.0, 10.5, {0.8, 0.2}}},
    {"benzene_toluene_vapour", {"BENZENE", "TOLUENE"}, true, {60.0, 220.0, 1.0, {0.5, 0.5}},
     {40.0, 250.0, 1.2, {0.2, 0.8}}},
    {"benzene_toluene_subcooled", {"BENZENE", "TOLUENE"}, false, {60.0, 25.0, 3.0, {0.5, 0.5}},
     {40.0, 40.0, 3.2, {0.2, 0.8}}},
};

class TeeMixerFromDefaults : public ::testing::TestWithParam<Case> {};

TEST_P(TeeMixerFromDefaults, SolvesInTheContentsPhase) {
  const Case& c = GetParam();
  const ferrant::PropertyPackage package(property_test::Components(c.components));
  auto enthalpy = [&](const Feed& f) {
    return c.vapour ? package.VapourEnthalpy(f.t, f.z).v : package.LiquidEnthalpy(f.t, f.z).v;
  };
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(s.Add("TEEMIXER", "M", property_test::ListOf(c.components)));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  for (const auto& [port, feed] : {std::pair{"IN_F", &c.straight}, std::pair{"IN_LEG", &c.leg}}) {
    const std::string p = port;
    ASSERT_NO_FATAL_FAILURE(s.Fix(p + ".F", feed->f));
    ASSERT_NO_FATAL_FAILURE(s.Fix(p + ".P", feed->p));
    ASSERT_NO_FATAL_FAILURE(s.Fix(p + ".H", enthalpy(*feed)));
    ASSERT_NO_FATAL_FAILURE(s.Fix(p + ".AV", 0.0));
    for (std::size_t i = 0; i < c.components.size(); ++i)
      ASSERT_NO_FATAL_FAILURE(s.Fix(Of(p + ".Z", c.components[i]), feed->z[i]));
  }
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  RecordProperty("iterations", r.newton.iterations);

  const double f = c.straight.f + c.leg.f;
  EXPECT_NEAR(s.Get("OUT_P.F"), f, 1e-9 * f);
  std::vector<double> z(c.components.size());
  for (std::size_t i = 0; i < z.size(); ++i) {
    z[i] = (c.straight.f * c.straight.z[i] + c.leg.f * c.leg.z[i]) / f;
    EXPECT_NEAR(s.Get(Of("OUT_P.Z", c.components[i])), z[i], 1e-10);
  }
  EXPECT_NEAR(s.Get("VF"), c.vapour ? 1.0 : 0.0, 1e-10);
  const double h = (c.straight.f * enthalpy(c.straight) + c.leg.f * enthalpy(c.leg)) / f;
  EXPECT_NEAR(s.Get("OUT_P.H"), h, 1e-9 * std::max(1.0, std::fabs(h)));
  // Argon's heat capacity is constant: the mixed temperature is the mean.
  const double t = c.components.size() == 1 && std::string(c.components[0]) == "ARGON"
                       ? (c.straight.f * c.straight.t + c.leg.f * c.leg.t) / f
                       : package.TemperatureOfEnthalpy(h, std::min(c.straight.p, c.leg.p), z, 25.0);
  EXPECT_NEAR(s.Get("T"), t, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(OnePhase, TeeMixerFromDefaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
