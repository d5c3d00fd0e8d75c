// The stirred tank (REACTORBASE2, "CSTR") under each phase set with two
// liquids or free water, fed a water-rich feed at 1 atm and 3 bar, held
// at its level and pressure by its README list and heated by a duty that
// boils part of it, to the state the test's own flash of the package's
// vapour pressures, NRTL activities and enthalpies gives
// (tests/support/water_rich.h): three phases at the heteroazeotrope, or
// vapour beside the water-rich liquid alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/support/water_rich.h"

namespace {

using input_list::Row;
using water_rich::Case;
using water_rich::State;
using water_rich::StateOf;
using water_toluene::Get;
using water_toluene::Of;

constexpr double kFlow = 100.0;  // kmol/h
const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

Row Tank(const Case& c) {
  const std::string components = std::string("WATER\"") + c.hydrocarbon + "\"";
  const double zw = c.water, zh = 1.0 - c.water;
  Row r{.name = "tank",
        .type = "REACTORBASE2",
        .components = components,
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(c.phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = {{kFeed + "F", kFlow},
                  {Of(kFeed + "Z", "WATER"), zw},
                  {Of(kFeed + "Z", c.hydrocarbon), zh},
                  {kFeed + "H", water_rich::FeedEnthalpy(c)},
                  {kFeed + "P", c.p + 0.5},
                  {"FOUT", kFlow},
                  {Of("ZOUT", "WATER"), zw},
                  {Of("ZOUT", c.hydrocarbon), zh},
                  {"L", 2.0},
                  {"DIAM", 1.0},
                  {"LEVEL", 1.0},
                  {"P", c.p},
                  {"QR", water_rich::Duty(c, kFlow)}},
        .iterations = 30};
  r.answer = [c](zek::Flowsheet& fs) {
    const State s = StateOf(c);
    EXPECT_NEAR(Get(fs, "M.T"), s.t, 0.5);
    EXPECT_NEAR(Get(fs, "M.FV_OUT") / kFlow, s.vf, 5e-3 + 2e-2 * s.vf) << "the vapour's share (the lever rule)";
    EXPECT_NEAR(Get(fs, Of("M.Y", "WATER")), s.yWater, 5e-3);
    // The liquids the tank holds are in the split of those that leave:
    // the hydrocarbon's liquid there at three phases only.
    const double lf1 = Get(fs, "M.LF1"), lf2 = Get(fs, "M.LF2");
    const double held = (Get(fs, Of("M.X1", "WATER")) < 0.5 ? lf1 : 0.0) + (Get(fs, Of("M.X2", "WATER")) < 0.5 ? lf2 : 0.0);
    const double hydrocarbonLiquid = held / (lf1 + lf2);
    EXPECT_NEAR(hydrocarbonLiquid, water_rich::HydrocarbonLiquidShare(c), 5e-3)
        << "the hydrocarbon's liquid (the lever rule)";
  };
  return r;
}

std::string NameOf(const ::testing::TestParamInfo<Case>& i) { return water_rich::NameOf(i.param); }

class VesselWaterRich : public ::testing::TestWithParam<Case> {};
TEST_P(VesselWaterRich, SolvesFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(Tank(GetParam())); }
INSTANTIATE_TEST_SUITE_P(Tank, VesselWaterRich, ::testing::ValuesIn(water_rich::Cases({1.01325, 3.0})), NameOf);

}  // namespace
