// The stirred tank (REACTORBASE2, "CSTR") under "Vapor-Liquid-Liquid" and
// "Vapor-Liquid-FreeWater" fed a hydrocarbon (toluene, benzene, n-hexane,
// n-heptane, n-pentane) with a trace of water below its solubility
// (1e-4, 1e-3, 3e-3), and methanol with water (miscible in every
// proportion), boiled at 1 atm or 3 bar by the duty that takes a share
// (0.2, 0.4, 0.8) of the feed to vapour, held at its level and pressure
// by its README list: one liquid, the feed's own, beside the vapour, the
// other liquid (or the free water) absent.  The state is the test's own
// flash of that liquid on the package's vapour pressures and NRTL
// activities (water_hydrocarbon::Boil): T where the vapour's fractions
// add up to 1, the liquid and the vapour in the share given; the duty is
// the heat balance of that state less the feed's enthalpy.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/water_hydrocarbon.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using water_toluene::Get;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

struct Case {
  const char* phases;
  const char* other;  // beside water
  double water;       // the feed's water mole fraction
  double share;       // of the feed boiled to vapour
  double p;           // bar
  bool miscible() const { return std::string(other) == "METHANOL"; }
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.phases << ", water " << c.water << " in " << c.other << " at " << c.p << " bar, " << c.share
      << " of it boiled";
}
std::string NameOf(const ::testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  char tail[64];
  std::snprintf(tail, sizeof tail, "_water_%g_vapour_%g_%s", c.water, c.share, c.p == 3.0 ? "3bar" : "1atm");
  std::string n = std::string(std::string(c.phases) == "Vapor-Liquid-Liquid" ? "two_liquids_" : "free_water_") +
                  c.other + tail;
  for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? static_cast<char>(std::tolower(ch)) : '_';
  return n;
}

// The feed as a liquid at 25 °C, and the state boiled.
std::vector<double> Feed(const Case& c) { return {c.water, 1.0 - c.water}; }
double FeedEnthalpy(const water_hydrocarbon::Pair& pair, const Case& c) {
  return pair.liquidEnthalpy(25.0, Feed(c));
}
water_hydrocarbon::Boiled StateOf(const water_hydrocarbon::Pair& pair, const Case& c) {
  return water_hydrocarbon::Boil(pair, Feed(c), c.share, c.p);
}

// The tank 1 m across and 2 m long, its liquid at 1 m.
Row Tank(const Case& c) {
  const water_hydrocarbon::Pair pair(c.other);
  const water_hydrocarbon::Boiled s = StateOf(pair, c);
  const double h = FeedEnthalpy(pair, c);
  const double boiled = c.share * pair.vapourEnthalpy(s.t, s.y) + (1.0 - c.share) * pair.liquidEnthalpy(s.t, s.x);
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = std::string("WATER\"") + c.other + "\"",
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", "WATER"), c.water},
                  {Of(kFeed + "Z", c.other), 1.0 - c.water},
                  {kFeed + "H", h},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", kFlow},
                  {Of("ZOUT", "WATER"), c.water},
                  {Of("ZOUT", c.other), 1.0 - c.water},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", kFlow * (boiled - h)}},
        .iterations = 30};
  r.answer = [c, s](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 1e-6);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / kFlow, c.share, 1e-8) << "the vapour's share";
    // The water's fractions to a millionth of themselves: a trace of 1e-7
    // in the liquid carries the solve's tolerance in its last digits.
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.y[0], 1e-6 * s.y[0]);
    // The one liquid stands as liquid 1, liquid 2 (or the free water)
    // absent beside it.
    EXPECT_LT(Get(fs, "M.LF2"), 1e-9) << "the other liquid is absent";
    EXPECT_NEAR(Get(fs, Of("M.X1", "WATER")), s.x[0], 1e-6 * s.x[0]);
    // The case is what it says: the boiled hydrocarbon holds less water
    // than it dissolves at its temperature (methanol and water mix in
    // every proportion).
    if (!c.miscible()) {
      EXPECT_LT(s.x[0], water_hydrocarbon::Pair(c.other).liquids(s.t).x1[0]) << "at " << s.t << " C";
    }
  };
  return r;
}

std::vector<Case> Cases() {
  std::vector<Case> v;
  for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}) {
    for (const char* other : {"TOLUENE", "BENZENE", "N-HEXANE", "N-HEPTANE", "N-PENTANE"})
      for (double water : {1e-4, 1e-3, 3e-3})
        for (double share : {0.2, 0.4, 0.8})
          for (double p : {1.01325, 3.0}) v.push_back({phases, other, water, share, p});
    for (double water : {0.3, 0.7})
      for (double share : {0.2, 0.4, 0.8})
        for (double p : {1.01325, 3.0}) v.push_back({phases, "METHANOL", water, share, p});
  }
  return v;
}

class VesselOrganicRich : public ::testing::TestWithParam<Case> {};
TEST_P(VesselOrganicRich, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(Tank(GetParam()));
}
TEST_P(VesselOrganicRich, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(Tank(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Tank, VesselOrganicRich, ::testing::ValuesIn(Cases()), NameOf);

}  // namespace
