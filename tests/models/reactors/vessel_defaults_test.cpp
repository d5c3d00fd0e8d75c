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

#include "tests/models/plants/plant_sheet.h"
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

namespace {

using plant_test::Of;

// A stirred tank of liquid as a plant holds it: its inflow FOUT, ZOUT
// joined to the mixed feed by signals (the README's way), the feed of
// benzene and toluene given at 40 C, the level, pressure and a duty.  At
// steady state what leaves is what enters, at the temperature where the
// liquid's enthalpy is the feed's with the duty per mole.  The start walk
// gives that before Newton's method: the signals carry the mixed feed the
// tank's own walk gave back to its inflow, the tank walks again from
// there, and its product's block (the balances with the closure) and its
// temperature (the energy balance through the liquid's enthalpy) are shot
// on their statements.  Before, the walk stopped at the block and the
// product stood at its type's defaults (10 kmol/h at 25 C).
struct LiquidTank : plant_test::Plant {
  static constexpr double kF = 100.0, kT = 40.0, kP = 3.0, kQ = 0.2;
  const std::vector<double> z = {0.4, 0.6};
  double hFeed = 0.0;
  LiquidTank() : Plant({"BENZENE", "TOLUENE"}) {}
  void Make() {
    hFeed = pkg.LiquidEnthalpy(kT, z).v;
    ASSERT_NO_FATAL_FAILURE(Model("REACTORBASE2", "R1"));
    ASSERT_NO_FATAL_FAILURE(Set("R1.RTYPE", KRValue("CSTR")));
    ASSERT_NO_FATAL_FAILURE(Set("R1.VALIDPHASES", KRValue("Liquid-Only")));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.IN_F", "f1"));
    ASSERT_NO_FATAL_FAILURE(Stub("R1.OUT_P"));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Signal("R1.FIN", "R1.FOUT"));
    for (const char* c : {"BENZENE", "TOLUENE"}) ASSERT_NO_FATAL_FAILURE(Signal(Of("R1.ZIN", c), Of("R1.ZOUT", c)));
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::string feed = "R1.IN_F.CONNECTION(\"f1\").";
    plant_test::Values given = {{feed + "F", kF},    {feed + "T", kT},  {feed + "P", kP},    {feed + "H", hFeed},
                                {feed + "FRAC", 1.0}, {"R1.L", 2.0},     {"R1.DIAM", 1.0},    {"R1.LEVEL", 1.0},
                                {"R1.P", 2.5},        {"R1.QR", kQ},     {Of(feed + "Z", "BENZENE"), z[0]},
                                {Of(feed + "Z", "TOLUENE"), z[1]}};
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
  // The product's temperature by hand: the liquid's enthalpy at it is the
  // feed's with the duty per mole.
  double HandT() const {
    return property_test::Root([&](double t) { return pkg.LiquidEnthalpy(t, z).v - (hFeed + kQ / kF); }, 0, 200);
  }
  void ExpectTheProduct(double tolT) {
    EXPECT_NEAR(Get("R1.OUT_P.F"), kF, 1e-9 * kF);
    EXPECT_NEAR(Get(Of("R1.OUT_P.Z", "BENZENE")), z[0], 1e-10);
    EXPECT_NEAR(Get(Of("R1.OUT_P.Z", "TOLUENE")), z[1], 1e-10);
    EXPECT_NEAR(Get("R1.T"), HandT(), tolT);
    EXPECT_NEAR(Get("R1.OUT_P.T"), HandT(), tolT);
  }
};

TEST(VesselFromDefaults, TheWalkStartsAStirredLiquidFromWhatEnters) {
  LiquidTank s;
  ASSERT_NO_FATAL_FAILURE(s.Make());
  ASSERT_NO_FATAL_FAILURE(s.Walk());
  EXPECT_NEAR(s.Get("R1.FOUT"), LiquidTank::kF, 1e-12);
  s.ExpectTheProduct(1e-6);
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, kMaxIterations);
  s.ExpectTheProduct(1e-8);
}

}  // namespace
