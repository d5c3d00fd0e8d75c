// The stirred tank with free water or two liquids on its README list
// (vessel.h), from its defaults: a feed of water and toluene 30/70 at
// 25 °C heated by the duty in a tank held at its level and pressure,
// solves and stands at the answer the vapour pressures give
// (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/input_list.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

const std::string kFeed = "IN_F.CONNECTION(\"f1\").";

// The feed and what a tank alone takes beside it: the stream that feeds
// the contents (FOUT, ZOUT at the feed's), the vessel, LEVEL, P and QR.
Values Fixes(double p, double q) {
  return {{kFeed + "F", 100.0},
          {Of(kFeed + "Z", "WATER"), water_toluene::kWater},
          {Of(kFeed + "Z", "TOLUENE"), water_toluene::kToluene},
          {kFeed + "H", water_toluene::LiquidFeedEnthalpy(25.0)},
          {kFeed + "P", p + 0.5},
          {"FOUT", 100.0},
          {Of("ZOUT", "WATER"), water_toluene::kWater},
          {Of("ZOUT", "TOLUENE"), water_toluene::kToluene},
          {"L", 2.0},
          {"DIAM", 1.0},
          {"LEVEL", 1.0},
          {"P", p},
          {"QR", q}};
}

Row Tank(std::string name, const char* phases, double p, double q, bool three) {
  Row r{.name = std::move(name),
        .type = "REACTORBASE2",
        .components = water_toluene::kComponents,
        .options = {{"RTYPE", KRValue("CSTR")}, {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Fixes(p, q)};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const auto& [phases, tag] : water_toluene::kLiquidsOptions) {
    const std::string t = tag;
    // Heated to the heteroazeotrope (some 0.8 GJ/h of sensible heat at 1
    // atm, 1.3 at 3 bar), the rest boiling part of the feed.
    rows.push_back(Tank(t + "_heated", phases, 1.01325, 1.6, true));
    rows.push_back(Tank(t + "_heated_at_3_bar", phases, 3.0, 2.0, true));
  }
  return rows;
}

class VesselTwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(VesselTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(VesselTwoLiquids, SolveFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tanks, VesselTwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
