// The petroleum column's holders with free water on their README lists,
// from their defaults: water and toluene 30/70 at ordinary states solve
// and stand at the answer the vapour pressures give
// (tests/support/water_toluene.h).
#include <gtest/gtest.h>

#include <string>

#include "tests/models/input_list.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using water_toluene::Of;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";

using model_sheet::Join;

// A stream `port` of 100 kmol/h of the mix as vapour at T and P, by its
// enthalpy (no equation reads the port's T).
Values Vapour(const std::string& port, double t, double p) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const double z[2] = {water_toluene::kWater, water_toluene::kToluene};
  return {{port + ".F", 100.0},
          {Of(port + ".Z", "WATER"), z[0]},
          {Of(port + ".Z", "TOLUENE"), z[1]},
          {port + ".P", p},
          {port + ".H", pkg.VapourEnthalpy(t, z).v}};
}

// The partial condenser (condenserzor.h): the overhead vapour at 120 °C
// and 1.2 bar, the drop's density, and the duty.  Taking 1.5 GJ/h
// condenses toluene only, above the heteroazeotrope; 3 GJ/h takes it down
// to the heteroazeotrope, where the water condenses too.
Row Condenser(std::string name, double q, bool three) {
  Row r{.name = "condenserzor_" + std::move(name),
        .type = "CONDENSERZOR",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .stubs = {{"OUT_VAP", ""}},
        .fixes = Join({Vapour("IN_VAP", 120.0, 1.2), {{"RHOVIN", 0.7}, {"C0", 2e-7}, {"QR", q}}})};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// A stream `port` of 100 kmol/h of the mix as liquid at T, by its
// enthalpy.
Values Liquid(const std::string& port, double t) {
  return {{port + ".F", 100.0},
          {Of(port + ".Z", "WATER"), water_toluene::kWater},
          {Of(port + ".Z", "TOLUENE"), water_toluene::kToluene},
          {port + ".H", water_toluene::LiquidFeedEnthalpy(t)}};
}

// The reboiler (reboilerzor.h): the liquid from above at 60 °C, P, LEVEL,
// the vessel, and the duty.
Row Reboiler(std::string name, double q, double p, bool three) {
  Row r{.name = "reboilerzor_" + std::move(name),
        .type = "REBOILERZOR",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({Liquid("IN_LIQ", 60.0),
                       {{"P", p}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2}, {"QR", q}}})};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// A middle tray (stagezor.h; stage 2 of 3): the feed f1 taken whole,
// no liquid from above, steam from below through the orifice at
// `steam` °C and 0.01 bar over P, RHOVIN, and the tray's geometry.  Some
// 20 kmol/h of steam (the orifice's) heat the feed at 60 °C to the
// heteroazeotrope and boil part of it.  With `flow` the steam's flow is
// given in place of P, which the orifice's drop and the liquid's head
// then give (the feed at `feed` °C).
Row Tray(std::string name, double steam, double p, bool three, double feed = 60.0, double flow = 0.0) {
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0};
  Row r{.name = "stagezor_" + std::move(name),
        .type = "STAGEZOR",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(2)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({Liquid("FON.CONNECTION(\"f1\")", feed),
                       {{"IN_LIQ.F", 0.0},
                        {"IN_LIQ.H", 0.0},
                        {Of("IN_LIQ.Z", "WATER"), water_toluene::kWater},
                        {Of("IN_LIQ.Z", "TOLUENE"), water_toluene::kToluene},
                        {Of("IN_VAP.Z", "WATER"), 1.0},
                        {Of("IN_VAP.Z", "TOLUENE"), 0.0},
                        {"IN_VAP.H", water.VapourEnthalpy(steam, one).v},
                        {"IN_VAP.P", p + 0.01},
                        {"RHOVIN", 0.04},
                        {"C0", 1e-6},
                        flow > 0.0 ? std::pair<std::string, double>{"IN_VAP.F", flow} : std::pair<std::string, double>{"P", p},
                        {"COF_WEEP_RATE", 0.0},
                        {"STAGEAREA", 1.0},
                        {"L_WEIR", 1.2},
                        {"V", 1.0}}})};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  if (flow > 0.0) r.iterations = 30;
  return r;
}

// The furnace (furnace.h), flow-driven: its feed at 25 °C on IN_F, P and
// the duty: 1.6 GJ/h brings it to the heteroazeotrope and boils part,
// 3.6 GJ/h boils all its water off.
Row Furnace(std::string name, double q, double p, bool three) {
  Row r{.name = "furnace_" + std::move(name),
        .type = "FURNACE",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"PDRIVEN", KRValue(false)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Join({Liquid("IN_F.CONNECTION(\"f1\")", 25.0), {{"P", p}, {"QR", q}}})};
  r.answer = [three](zek::Flowsheet& fs) { water_toluene::ExpectWaterAnswer(fs, water_toluene::OwnAnswer(three)); };
  return r;
}

// The reflux drum (refluxdrum.h) at steady state: the condensate on
// IN_LIQ at T (its H the two liquids'), the vessel, LEVEL and the water
// layer's LEVELL2.  No vapour: the two liquids at T (no duty), the free
// water pure and drawn off, the toluene with its few thousandths of water
// the reflux.
Row Drum(std::string name, double t) {
  Row r{.name = "refluxdrum_" + std::move(name),
        .type = "REFLUXDRUM",
        .components = water_toluene::kComponents,
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({Liquid("IN_LIQ", t),
                       {{"IN_LIQ.P", 1.2},
                        {"V", 3.141592653589793},
                        {"DIAM", 1.0},
                        {"HT", 4.0},
                        {"LEVEL", 2.0},
                        {"LEVELL2", 0.5}}})};
  r.answer = [t](zek::Flowsheet& fs) {
    EXPECT_NEAR(water_toluene::Get(fs, "M.T"), t, 0.05);
    EXPECT_NEAR(water_toluene::Get(fs, Of("M.X2", "WATER")), 1.0, 2e-3);
    EXPECT_LT(water_toluene::Get(fs, Of("M.X1", "WATER")), 0.01) << "the toluene holds a little water";
    // Nearly all the water leaves as free water, the toluene as reflux.
    EXPECT_NEAR(water_toluene::Get(fs, "M.OUT_WD.F"), 100.0 * water_toluene::kWater, 0.5);
    EXPECT_NEAR(water_toluene::Get(fs, "M.OUT_REFLUX.F"), 100.0 * water_toluene::kToluene, 0.5);
  };
  return r;
}

std::vector<Row> Rows() {
  return {Condenser("partial_above_the_heteroazeotrope", -1.5, false),
          Condenser("partial_at_the_heteroazeotrope", -3.0, true),
          Reboiler("at_the_heteroazeotrope", 1.5, 1.01325, true),
          Reboiler("at_the_heteroazeotrope_at_2_bar", 1.5, 2.0, true),
          Reboiler("boiled_past_the_free_water", 3.5, 1.01325, false),
          Tray("steam_below", 110.0, 1.01325, true),
          Tray("steam_below_at_2_bar", 130.0, 2.0, true),
          // 40 kmol/h of steam at 110 °C on the feed at 25 °C, P the
          // orifice's (within 30 iterations: its start is the mix's).
          Tray("steam_flow_given", 110.0, 1.01325, true, 25.0, 40.0),
          Furnace("at_the_heteroazeotrope", 1.6, 1.01325, true),
          Furnace("at_the_heteroazeotrope_at_3_bar", 2.0, 3.0, true),
          Furnace("boiled_past_the_free_water", 3.6, 1.01325, false),
          Drum("condensate_at_40", 40.0),
          Drum("condensate_at_75", 75.0)};
}

class FreeWaterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(FreeWaterFixes, SolveFromTheDefaults) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterFixes, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
