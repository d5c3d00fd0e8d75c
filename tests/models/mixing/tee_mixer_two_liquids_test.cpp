// The tee mixer with two liquids on its README list (flow-driven: both
// feeds by F, Z, H, P and AV), from its defaults: a water feed and a
// toluene feed (pure, or each with a trace of the other), two 30/70
// feeds, or two water feeds with a trace of toluene, at ordinary states,
// solve and stand at
// the answer the vapour pressures give (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

// A feed of `f` kmol/h, water fraction `w`, at T and P, as liquid (the
// pure liquids side by side) or as vapour.
Values Feed(const std::string& port, double f, double w, double t, double p, bool vapour = false) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")}), toluene({ferrant::FindComponent("TOLUENE")});
  const double z[2] = {w, 1.0 - w}, one[1] = {1.0};
  const double h = vapour ? pkg.VapourEnthalpy(t, z).v
                          : w * water.LiquidEnthalpy(t, one).v + (1.0 - w) * toluene.LiquidEnthalpy(t, one).v;
  return {{port + ".F", f}, {Of(port + ".Z", "WATER"), z[0]}, {Of(port + ".Z", "TOLUENE"), z[1]},
          {port + ".H", h},  {port + ".P", p},                 {port + ".AV", 1.0}};
}

using model_sheet::Join;

Row Mixer(std::string name, Values straight, Values leg, bool three) {
  Row r{.name = std::move(name),
        .type = "TEEMIXER",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = Join({std::move(straight), std::move(leg), {{Of("VLSTDC", "WATER"), 0.018}, {Of("VLSTDC", "TOLUENE"), 0.106}}}),
        .listed = {"flow-driven"}};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// One water-rich liquid: liquid 2 alone, no liquid 1 and no vapour.
Row WaterAlone(Row r) {
  r.answer = [answer = r.answer](zek::Flowsheet& fs) {
    answer(fs);
    EXPECT_NEAR(input_list::ValueAt(fs, "LF2"), 1.0, 1e-9);
    EXPECT_NEAR(input_list::ValueAt(fs, "LF1"), 0.0, 1e-9);
    EXPECT_NEAR(input_list::ValueAt(fs, "VF"), 0.0, 1e-9);
  };
  return r;
}

std::vector<Row> Rows() {
  return {
      // Water at 25 °C and toluene at 60 °C, each with a trace of the
      // other: two liquids, no vapour.
      Mixer("water_and_toluene", Feed("IN_F", 30.0, 0.999, 25.0, 2.0), Feed("IN_LEG", 70.0, 0.001, 60.0, 2.1), false),
      // The same as pure liquids: each leg's flash holds one liquid.
      Mixer("pure_water_and_toluene", Feed("IN_F", 30.0, 1.0, 25.0, 2.0), Feed("IN_LEG", 70.0, 0.0, 60.0, 2.1), false),
      // Two 30/70 liquids at 25 and 70 °C.
      Mixer("two_mixed_liquids", Feed("IN_F", 60.0, 0.3, 25.0, 1.5), Feed("IN_LEG", 40.0, 0.3, 70.0, 1.6), false),
      // A 30/70 liquid at 25 °C and the same vapour at 150 °C, at 1 atm:
      // the vapour heats the liquid to the heteroazeotrope and part stays.
      Mixer("liquid_and_vapour", Feed("IN_F", 50.0, 0.3, 25.0, 1.01325),
            Feed("IN_LEG", 50.0, 0.3, 150.0, 1.02, true), true),
      // Water with a trace of toluene (1e-4, at its solubility in water) at
      // 25 and 30 °C: one water-rich liquid, liquid 2 alone.
      WaterAlone(Mixer("water_with_a_trace_of_toluene", Feed("IN_F", 30.0, 0.9999, 25.0, 2.0),
                       Feed("IN_LEG", 70.0, 0.9999, 30.0, 2.1), false)),
  };
}

class TeeMixerTwoLiquids : public ::testing::TestWithParam<Row> {};
TEST_P(TeeMixerTwoLiquids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(TeeMixerTwoLiquids, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(TeeMixerTwoLiquids, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Feeds, TeeMixerTwoLiquids, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
