// The exchanger side with free water or two liquids on its README list
// (a side alone, PRESOPT "Fixed", MAINMODEL "Exchar"), from its defaults:
// water and toluene 30/70 entering as a liquid at 25 °C and 1.21 bar,
// taken to an outlet temperature or heated by a duty, solve and stand at
// the answer the vapour pressures give (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/input_list.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

constexpr double kPin = 1.21325, kDrop = 0.2;

Values Inlet() {
  return {{"IN_F_F", 100.0},
          {Of("IN_F_Z", "WATER"), water_toluene::kWater},
          {Of("IN_F_Z", "TOLUENE"), water_toluene::kToluene},
          {"IN_F_P", kPin},
          {"IN_F_T", 25.0},
          {"IN_F_H", water_toluene::LiquidFeedEnthalpy(25.0)},
          {"IN_F_AV", 1.0},
          {"PDROPR", kDrop},
          {"OTHERSIDEOUTT", 150.0}};
}

// `by` the outlet's T or the duty Q (negative: heat enters the stream).
Row Side(std::string name, const char* phases, const char* by, double value, bool three) {
  Values fixes = Inlet();
  fixes.push_back({by, value});
  Row r{.name = std::move(name),
        .type = "EXCHARSIDE",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = std::move(fixes),
        .listed = {"every option", R"(PRESOPT "Fixed")", R"(MAINMODEL "Exchar")"}};
  // The outlet's state is its flash's (the side's own Y, X1, X2 stand in
  // no equation without a decant).
  const std::string f = std::string(phases) == "Vapor-Liquid-FreeWater" ? "M.PFLASH2W(1)." : "M.PFLASH3(1).";
  r.answer = [f, three](zek::Flowsheet& fs) {
    EXPECT_NEAR(water_toluene::Get(fs, "M.P"), kPin - kDrop, 1e-9);
    water_toluene::ExpectWaterAnswer(
        fs, {.t = "M.T", .p = "M.P", .y = f + "Y", .x2 = f + "X2", .vf = f + "VF", .lf2 = f + "LF2", .three = three});
  };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    // Warmed to 60 °C: the two liquids; heated by 1.6 GJ/h: past the
    // sensible heat to the heteroazeotrope (near 0.9 GJ/h at 1 bar), part
    // boils; by 3.6 GJ/h: all the water is in the vapour.
    rows.push_back(Side(t + "_outlet_temperature", phases, "T", 60.0, false));
    rows.push_back(Side(t + "_heated_to_three_phases", phases, "Q", -1.6, true));
    rows.push_back(Side(t + "_boiled_past_the_free_water", phases, "Q", -3.6, false));
  }
  return rows;
}

class ExcharSideTwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(ExcharSideTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(ExcharSideTwoLiquids, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(ExcharSideTwoLiquids, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sides, ExcharSideTwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
