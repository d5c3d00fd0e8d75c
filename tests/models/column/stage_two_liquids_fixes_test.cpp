// The stage with free water or two liquids on its README list, from its
// defaults: a packed stage as a flash drum heated by its duty, fed water
// and toluene 30/70 as a liquid at 25 °C (by its H, or by its flash
// temperature T_ONC where the feed is named), solves and stands at the
// answer the vapour pressures give (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

const std::string kFeed = "FON.CONNECTION(\"f1\").";
constexpr double kP = 1.01325;

using model_sheet::Join;

// The feed f1: 100 kmol/h at 25 °C, by its H or its flash temperature.
Values Feed(bool named) {
  Values v = {{kFeed + "F", 100.0},
              {Of(kFeed + "Z", "WATER"), water_toluene::kWater},
              {Of(kFeed + "Z", "TOLUENE"), water_toluene::kToluene}};
  if (named)
    v.insert(v.end(), {{"T_ONC(\"f1\")", 25.0}, {"P_RATON(\"f1\")", 1.0}});
  else
    v.push_back({kFeed + "H", water_toluene::LiquidFeedEnthalpy(25.0)});
  return v;
}

// The rest of the packed stage's list (stage.h), the duty `q` in GJ/h.
Values Stage(double q, double p) {
  Values v = {{"VAPOUT.P", p}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0},   {"VAPIN.H", 0.0}, {"DIAM", 1.0},
              {"HT", 0.6},      {"QR", q},        {"EFFO", 1.0},      {"STAGEAREA", 0.6}, {"L_WEIR", 0.7},
              {"HT_WEIR", 0.05}, {"P_DIFF", 0.0}};
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"})
    v.insert(v.end(), {{Of(port, "WATER"), water_toluene::kWater}, {Of(port, "TOLUENE"), water_toluene::kToluene}});
  return v;
}

Row Drum(std::string name, const char* phases, bool named, double q, bool three, double p = kP) {
  Row r{.name = std::move(name),
        .type = "STAGE",
        .components = water_toluene::kComponents,
        .options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(2)}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({Feed(named), Stage(q, p)}),
        .listed = {"every kind", "every kind but a tray of panels", "tray (0) or packing (2), weir",
                   "packing (2), as in a flash drum"}};
  if (named) r.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    // Heated to three phases (the sensible heat to the heteroazeotrope is
    // about 0.8 GJ/h, the rest boils some 20 kmol/h), at 1 atm and at 3
    // bar; and heated until the vapour (near 0.56 water at the
    // heteroazeotrope) has taken all the water: no free water stands.
    rows.push_back(Drum(t + "_heated_named_feed", phases, true, 1.6, true));
    rows.push_back(Drum(t + "_heated_feed_by_enthalpy", phases, false, 1.6, true));
    rows.push_back(Drum(t + "_heated_at_3_bar", phases, false, 2.0, true, 3.0));
    rows.push_back(Drum(t + "_boiled_past_the_free_water", phases, false, 3.6, false));
  }
  return rows;
}

class StageTwoLiquidsFixes : public ::testing::TestWithParam<Row> {};
TEST_P(StageTwoLiquidsFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(StageTwoLiquidsFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(StageTwoLiquidsFixes, SolveFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Drums, StageTwoLiquidsFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
