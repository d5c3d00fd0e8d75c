// The reactor vessel solved from its defaults as a user first solves it:
// the default "Vapor-Liquid" contents, the feed given by its flow,
// composition, enthalpy, pressure and availability, FOUT and ZOUT fixed at
// the mixed feed, the geometry and the duty given, the instantaneous
// type's pressure at its default.  Contents of one phase (argon far above its
// critical point, a subcooled liquid) start in that phase.  Each case
// checks the product's flow and composition against the feed and the
// temperature against the duty by hand: argon's heat capacity is
// constant, T = T_feed + QR / (F cp); with no duty a liquid leaves at the
// feed's temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/models/reactors/vessel/vessel_test_support.h"

namespace {

using vessel_test::Feed;
using vessel_test::Options;
using vessel_test::SolvedTank;
using vessel_test::Values;

struct Case {
  const char* name;
  const char* rtype;
  const char* component;  // one component, or "" for benzene and toluene
  double f, t, p;         // the feed's flow, temperature (its enthalpy's) and pressure
  double qr;              // the duty, GJ/h
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Started in their phase, these take none to two (from the types' defaults
// 16, or no solution).
constexpr int kMaxIterations = 4;
// Argon's ideal-gas heat capacity, GJ/(kmol K).
constexpr double kArgonCp = 20.786e-6;

const Case kCases[] = {
    {"instantaneous_argon", "Instantaneous", "ARGON", 10.0, 25.0, 3.0, 0.002},
    {"instantaneous_argon_no_duty", "Instantaneous", "ARGON", 10.0, 25.0, 3.0, 0.0},
    {"instantaneous_subcooled", "Instantaneous", "", 10.0, 40.0, 3.0, 0.0},
};

class VesselFromDefaults : public ::testing::TestWithParam<Case> {};

TEST_P(VesselFromDefaults, SolvesInTheContentsPhase) {
  const Case& c = GetParam();
  const bool argon = *c.component != '\0';
  const std::vector<const char*> names = argon ? std::vector<const char*>{c.component}
                                               : std::vector<const char*>{"BENZENE", "TOLUENE"};
  const std::vector<double> z = argon ? std::vector<double>{1.0} : std::vector<double>{0.4, 0.6};
  const std::string list = argon ? std::string(c.component) + "\"" : "BENZENE\"TOLUENE\"";
  SolvedTank s(list.c_str(), names, "Vapor-Liquid", {{c.f, c.t, c.p, z}}, {{"RTYPE", KRValue(c.rtype)}});
  s.fix({{"QR", c.qr}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  RecordProperty("iterations", r.newton.iterations);

  EXPECT_NEAR(s.get("OUT_P.F"), c.f, 1e-9 * c.f);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_NEAR(s.get("OUT_P.Z(\"" + std::string(names[i]) + "\")"), z[i], 1e-10);
  EXPECT_NEAR(s.get("VF"), argon ? 1.0 : 0.0, 1e-10);
  const double t = argon ? c.t + c.qr / (c.f * kArgonCp) : c.t;
  EXPECT_NEAR(s.get("T"), t, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(OnePhase, VesselFromDefaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The stirred tank's default two-phase contents at a given pressure hold a
// vapour space at equilibrium with the liquid: at their bubble point,
// never subcooled.  Fed adiabatically with benzene and toluene at 40 °C
// (they boil near 130 °C at 2.5 bar), the vapour space could only be kept
// by vapour condensing back through the outlet, which runs one way: there
// is no steady state, and the solve says so (the vapour outflow held at
// its bound of 0) rather than reporting an answer.
TEST(VesselFromDefaults, ASubcooledFeedToATwoPhaseTankAtItsPressureHasNoSteadyState) {
  SolvedTank s("BENZENE\"TOLUENE\"", {"BENZENE", "TOLUENE"}, "Vapor-Liquid", {{10.0, 40.0, 3.0, {0.4, 0.6}}},
               {{"RTYPE", KRValue("CSTR")}});
  s.fix({{"QR", 0.0}, {"LEVEL", 1.0}, {"P", 2.5}});
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("M.FV_OUT (lower bound 0)"), std::string::npos) << r.message;
}

}  // namespace
