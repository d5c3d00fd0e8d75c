// A stirred vessel that reacts and boils, as a user builds it: a STAGE
// taken as a sump (its liquid at a given level, leaving by a draw; its
// vapour off the top), a power-law reaction in the liquid, one feed given
// by its flow, composition and enthalpy.  Solved from its defaults; the
// answer checked by the rate law at the converged state (the package's
// liquid density), the component and heat balances by the package's
// enthalpies, and Raoult's law on the table's vapour pressures.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"

namespace {

using plant_test::Of;
using plant_test::Values;

struct Case {
  const char* name;
  std::vector<const char*> components;
  std::vector<double> z, nu, order;  // the feed; the reaction's coefficients and orders
  double feed, feedT, p;             // kmol/h, C, bar
  double duty;                       // QR, GJ/h (0: adiabatic)
  double k0, e, t0;                  // m3/(kmol s) per order above 1, at T0 (C); E in GJ/kmol
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Benzene methylation (exothermic, 74 MJ/kmol as gases): adiabatic, the
// reaction's heat boils off the lights at 3 bar, second order; at half
// and twice the design feed.  Butane and hexane to pentane (nearly
// thermoneutral), first order in each, boiled by a duty at 5 bar.
const std::vector<Case> kCases = {
    {"methylation_100", {"BENZENE", "METHANOL", "TOLUENE", "WATER"}, {0.5, 0.5, 0, 0}, {-1, -1, 1, 1},
     {1, 1, 0, 0}, 100.0, 80.0, 3.0, 0.0, 5e-4, 0.05, 100.0},
    {"methylation_50", {"BENZENE", "METHANOL", "TOLUENE", "WATER"}, {0.5, 0.5, 0, 0}, {-1, -1, 1, 1},
     {1, 1, 0, 0}, 50.0, 80.0, 3.0, 0.0, 5e-4, 0.05, 100.0},
    {"methylation_200", {"BENZENE", "METHANOL", "TOLUENE", "WATER"}, {0.5, 0.5, 0, 0}, {-1, -1, 1, 1},
     {1, 1, 0, 0}, 200.0, 80.0, 3.0, 0.0, 5e-4, 0.05, 100.0},
    {"pentanes_heated", {"N-BUTANE", "N-HEXANE", "N-PENTANE"}, {0.4, 0.6, 0}, {-1, -1, 2}, {1, 1, 0}, 100.0,
     40.0, 5.0, 1.0, 2e-4, 0.04, 80.0},
};

constexpr double kLevel = 1.0, kDiam = 1.5, kHeight = 2.5;

struct Vessel : plant_test::Plant {
  explicit Vessel(const Case& c) : Plant(c.components), c(c) {}
  const Case& c;
  double hFeed = 0.0;

  void Make() {
    hFeed = pkg.LiquidEnthalpy(c.feedT, c.z).v;
    ASSERT_NO_FATAL_FAILURE(Model("STAGE", "R"));
    for (const auto& [path, n] : std::vector<std::pair<const char*, int>>{
             {"R.NSTAGE", 2}, {"R.STAGENUMBER", 2}, {"R.STAGETYPE", 3}, {"R.NR", 1}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(n)));
    ASSERT_NO_FATAL_FAILURE(Set("R.RTYPE", KRValue("POWERLAW")));
    ASSERT_NO_FATAL_FAILURE(Set("R.ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_NO_FATAL_FAILURE(Stub("R.FON", "f1"));
    ASSERT_NO_FATAL_FAILURE(Stub("R.VAPOUT"));
    ASSERT_NO_FATAL_FAILURE(Stub("R.LIQDRAW", "p"));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Set("R.POW(1).NR", KRValue(1)));
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::string f = "R.FON.CONNECTION(\"f1\").", k = "R.POW(1).";
    Values given = {{f + "F", c.feed},          {f + "H", hFeed},         {"R.VAPOUT.P", c.p},
                    {"R.LEVEL", kLevel},        {"R.DIAM", kDiam},        {"R.HT", kHeight},
                    {"R.QR", c.duty},           {"R.P_DIFF", 0.0},        {"R.LIQIN.F", 0.0},
                    {"R.LIQIN.H", 0.0},         {"R.VAPIN.H", 0.0},       {k + "TO(1)", c.t0},
                    {k + "PRE_EXP(1)", c.k0},   {k + "ACT_ENERGY(1)", c.e}, {k + "TEMP_EXP(1)", 0.0}};
    const double even = 1.0 / static_cast<double>(c.components.size());
    for (size_t i = 0; i < c.components.size(); ++i) {
      const char* n = c.components[i];
      given.push_back({Of(f + "Z", n), c.z[i]});
      given.push_back({Of("R.LIQIN.Z", n), even});
      given.push_back({Of("R.VAPIN.Z", n), even});
      const std::string at = "(\"" + std::string(n) + "\",1)";
      given.push_back({k + "COEF" + at, c.nu[i]});
      given.push_back({k + "EXPONENT" + at, c.order[i]});
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
    ASSERT_NO_FATAL_FAILURE(Set(k + "CBASIS(1)", KRValue("Molarity")));
    ASSERT_NO_FATAL_FAILURE(Set(k + "TOTERM(1)", KRValue("Yes")));
  }
  std::vector<double> At(const std::string& member) {
    std::vector<double> v;
    for (const char* n : c.components) v.push_back(Get(Of(member, n)));
    return v;
  }
};

class ReactingVessel : public ::testing::TestWithParam<Case> {};

TEST_P(ReactingVessel, SolvesFromItsDefaults) {
  const Case& c = GetParam();
  Vessel s(c);
  ASSERT_NO_FATAL_FAILURE(s.Make());
  const zek::SolveResult r = zek::SolveSteadyState(s.fs, {});
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_LE(r.newton.iterations, 50);
  const size_t n = c.components.size();
  const double t = s.Get("R.T"), L = s.Get("R.LIQDRAW.CONNECTION(\"p\").F"), V = s.Get("R.VAPOUT.F");
  const std::vector<double> x = s.At("R.X"), y = s.At("R.Y");
  ASSERT_GT(V, 0.0);
  ASSERT_GT(L, 0.0);
  // The rate law by hand at the vessel's state: the liquid's holdup over
  // its density by the package, k(T) by Arrhenius about T0, each
  // molarity x_i rho_L to its order; kmol/s to kmol/h.
  const double rho = s.pkg.LiquidMolarDensity(t, x).v, volume = s.Get("R.ML") / rho;
  double law = 3600.0 * volume * c.k0 * std::exp(-1e6 * c.e / 8.31433 * (1.0 / (t + 273.15) - 1.0 / (c.t0 + 273.15)));
  for (size_t i = 0; i < n; ++i) law *= std::pow(x[i] * rho, c.order[i]);
  const double xi = s.Get("R.POW(1).RATEP(1)");
  EXPECT_NEAR(xi, law, 1e-6 * law);
  EXPECT_GT(xi, 0.01 * c.feed);
  // Each component: what enters and what the reaction makes leave in the
  // draw and the vapour; the heat: the feed's enthalpy and the duty leave
  // in the phases' enthalpies by the package at the vessel's T (the
  // enthalpies hold the heats of formation).
  for (size_t i = 0; i < n; ++i)
    EXPECT_NEAR(c.feed * c.z[i] + c.nu[i] * xi, L * x[i] + V * y[i], 1e-8 * c.feed) << c.components[i];
  EXPECT_NEAR(c.feed * s.hFeed + c.duty, L * s.pkg.LiquidEnthalpy(t, x).v + V * s.pkg.VapourEnthalpy(t, y).v,
              1e-7 * c.feed);
  // Raoult: the vapour in equilibrium with the liquid at the vessel's P.
  for (size_t i = 0; i < n; ++i) {
    if (x[i] <= 1e-8) continue;
    EXPECT_NEAR(y[i] / x[i], property_test::Psat(c.components[i], t) / c.p, 1e-6 * y[i] / x[i]) << c.components[i];
  }
}

// The start walk's vessel boils: it holds what enters less what reacts at
// the rate its own state gives, not what enters alone (subcooled below
// the boiling point its equations hold it at, where Newton's steps take
// an adiabatic vessel's T to absolute zero).  Its extent starts within a
// factor of two of the answer's.
TEST_P(ReactingVessel, TheWalkStartsItBoilingAtItsExtent) {
  const Case& c = GetParam();
  Vessel walked(c);
  ASSERT_NO_FATAL_FAILURE(walked.Make());
  ASSERT_NO_FATAL_FAILURE(walked.Walk());
  const double vapour = walked.Get("R.FV_OUT"), t = walked.Get("R.T");
  const std::vector<double> produced = walked.At("R.LIQDRAW.CONNECTION(\"p\").Z");
  Vessel solved(c);
  ASSERT_NO_FATAL_FAILURE(solved.Make());
  ASSERT_TRUE(zek::SolveSteadyState(solved.fs, {}).ok);
  EXPECT_GT(vapour, 0.0);
  EXPECT_NEAR(t, solved.Get("R.T"), 15.0);
  // The product's share in the draw at the start, against the answer's.
  const size_t product = c.components.size() - 1;
  const double answer = solved.Get(Of("R.LIQDRAW.CONNECTION(\"p\").Z", c.components[product]));
  EXPECT_GT(produced[product], 0.5 * answer);
  EXPECT_LT(produced[product], 2.0 * answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReactingVessel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
