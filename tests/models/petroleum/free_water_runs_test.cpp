// Runs of the petroleum column's holders with free water, each on its
// README list, for water beside toluene, benzene and n-hexane: started at
// their steady state, a feed 10 % up at once, run until they settle
// (tests/support/two_liquid_runs.h): the reflux drum parting the
// condensate's two liquids, and a middle tray heated by steam from below
// to boil some of its feed at the heteroazeotrope, the bottom stage and
// the reboiler heated by their duty to boil some of theirs.  (The
// reboiler's runs of hexane with water at 20 bar: free_water_fixes_test.cpp.)
// Beside the runs, the top stage with its duty freed and the bottom stage
// solved from the defaults, against the heteroazeotrope and the heat
// balance by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/model_sheet.h"
#include "tests/support/two_liquid_runs.h"

namespace {

using input_list::Row;
using input_list::Values;
using two_liquid_runs::Boiled;
using two_liquid_runs::DutyBoiling;
using two_liquid_runs::Fluid;
using two_liquid_runs::Get;
using two_liquid_runs::kAtm;
using two_liquid_runs::Of;
using two_liquid_runs::Run;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";

using model_sheet::Join;

// The reflux drum: the condensate at 40 °C and 1.2 bar, a vessel of 1 m by
// 4 m, LEVEL and the water layer's LEVELL2 given.  No vapour: the two
// liquids at the condensate's T (the liquids' enthalpies add), nearly all
// the water drawn off as free water, the hydrocarbon the reflux.
Row Drum(const Fluid& f, double flow) {
  constexpr double kT = 40.0;
  Row r{.name = "refluxdrum",
        .type = "REFLUXDRUM",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({two_liquid_runs::Stream("IN_LIQ", f, flow, f.liquid(kT)),
                       {{"IN_LIQ.P", 1.2}, {"V", 3.141592653589793}, {"DIAM", 1.0}, {"HT", 4.0}, {"LEVEL", 2.0},
                        {"LEVELL2", 0.5}}})};
  r.answer = [flow](zek::Flowsheet& fs) {
    EXPECT_NEAR(Get(fs, "T"), kT, 0.05);
    EXPECT_NEAR(Get(fs, Of("X2", "WATER")), 1.0, 2e-3);
    const double x1 = Get(fs, Of("X1", "WATER"));
    EXPECT_LT(x1, 0.01) << "the hydrocarbon holds a little water";
    // The lever rule over the two liquids' water.
    const double water = flow * (two_liquid_runs::kWater - x1) / (Get(fs, Of("X2", "WATER")) - x1);
    EXPECT_NEAR(Get(fs, "OUT_WD.F"), water, 1e-6 * flow);
    EXPECT_NEAR(Get(fs, "OUT_REFLUX.F"), flow - water, 1e-6 * flow);
  };
  return r;
}

// A middle tray (stage 2 of 3): the feed f1 as liquid 20 K below the
// heteroazeotrope at 1 atm, no liquid from above, steam from below at
// 110 °C and 0.01 bar over P through the orifice (some 20 kmol/h), the
// tray's geometry.  The steam heats the feed to the heteroazeotrope and
// boils part of it.
Row Tray(const Fluid& f, double flow) {
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0}, taz = f.heteroazeotrope(kAtm);
  Row r{.name = "stagezor",
        .type = "STAGEZOR",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(2)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({two_liquid_runs::Stream("FON.CONNECTION(\"f1\")", f, flow, f.liquid(taz - 20.0)),
                       {{"IN_LIQ.F", 0.0},
                        {"IN_LIQ.H", 0.0},
                        {Of("IN_LIQ.Z", "WATER"), f.z(0)},
                        {Of("IN_LIQ.Z", f.other), f.z(1)},
                        {Of("IN_VAP.Z", "WATER"), 1.0},
                        {Of("IN_VAP.Z", f.other), 0.0},
                        {"IN_VAP.H", water.VapourEnthalpy(110.0, one).v},
                        {"IN_VAP.P", kAtm + 0.01},
                        {"RHOVIN", 0.04},
                        {"C0", 1e-6},
                        {"P", kAtm},
                        {"COF_WEEP_RATE", 0.0},
                        {"STAGEAREA", 1.0},
                        {"L_WEIR", 1.2},
                        {"V", 1.0}}})};
  r.answer = [f](zek::Flowsheet& fs) { two_liquid_runs::ExpectThreePhases(fs, f, kAtm); };
  return r;
}

// Three phases at the heteroazeotrope, the vapour FV_OUT what the duty
// boils there.
std::function<void(zek::Flowsheet&)> Boiling(const Fluid& f, double flow, double h, double q) {
  return [f, flow, h, q](zek::Flowsheet& fs) {
    two_liquid_runs::ExpectThreePhases(fs, f, kAtm);
    EXPECT_NEAR(Get(fs, "FV_OUT"), Boiled(f, kAtm, flow, h, q), 0.5) << "the vapour the heat boils";
  };
}

// The bottom stage (3 of 3) holding its liquid as a vessel: the feed f1
// as liquid at 25 °C, no vapour from below, LEVEL given and the liquid
// leaving by the draw d1, heated to boil some 20 kmol/h of 100 at 1 atm.
Row Bottom(const Fluid& f, double flow) {
  const double h = f.liquid(25.0), q = DutyBoiling(f, kAtm, h, 20.0);
  Row r{.name = "stagezor_bottom",
        .type = "STAGEZOR",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(3)}},
        .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
        .fixes = Join({two_liquid_runs::Stream("FON.CONNECTION(\"f1\")", f, flow, h),
                       {{"IN_LIQ.F", 0.0},
                        {"IN_LIQ.H", 0.0},
                        {Of("IN_LIQ.Z", "WATER"), f.z(0)},
                        {Of("IN_LIQ.Z", f.other), f.z(1)},
                        {"P", kAtm},
                        {"LEVEL", 0.3},
                        {"QR", q}}})};
  r.answer = Boiling(f, flow, h, q);
  return r;
}

// The reboiler: the liquid from above at 25 °C, the vessel of 1 m by 2 m
// half full, heated to boil some 20 kmol/h of 100 at 1 atm.
Row Reboiler(const Fluid& f, double flow) {
  const double h = f.liquid(25.0), q = DutyBoiling(f, kAtm, h, 20.0);
  Row r{.name = "reboilerzor",
        .type = "REBOILERZOR",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({two_liquid_runs::Stream("IN_LIQ", f, flow, h),
                       {{"P", kAtm}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2},
                        {"QR", q}}})};
  r.answer = Boiling(f, flow, h, q);
  return r;
}

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (const Fluid& f : two_liquid_runs::kFluids) {
    // Some 15 kmol held through 100 kmol/h; the tray's liquid over its
    // weir, a few tenths of a kmol.  A run of the tray gives T the
    // specification "initial" beside its holdups' (its README).
    runs.push_back({"refluxdrum_free_water_" + std::string(f.tag), [f](double F) { return Drum(f, F); }, "IN_LIQ.F",
                    100.0, 20.0});
    runs.push_back({"stagezor_free_water_" + std::string(f.tag), [f](double F) { return Tray(f, F); },
                    "FON.CONNECTION(\"f1\").F", 100.0, 2.0, {"T"}});
    // Some 1.5 kmol held in the bottom stage, some 10 kmol in the
    // reboiler, through 100 kmol/h.
    runs.push_back({"stagezor_bottom_free_water_" + std::string(f.tag), [f](double F) { return Bottom(f, F); },
                    "FON.CONNECTION(\"f1\").F", 100.0, 5.0, {"T"}});
    runs.push_back({"reboilerzor_free_water_" + std::string(f.tag), [f](double F) { return Reboiler(f, F); },
                    "IN_LIQ.F", 100.0, 20.0, {"T"}});
  }
  return runs;
}

// The top stage (1 of 3), QR freed: the feed f1 as liquid at 25 °C and
// the mix's vapour from below at 20 K over the heteroazeotrope (above its
// dew point) through the orifice (some 20 kmol/h at 0.01 bar over P), the tray's defaults.
// Nothing leaves as vapour (the assignments' OUT_VAP.F of 0): all that
// enters leaves as the two liquids at their bubble point, the
// heteroazeotrope, and the duty is what takes it there.
Row Top(const Fluid& f, double flow) {
  const double taz = f.heteroazeotrope(kAtm), hv = f.vapour(taz + 20.0), h = f.liquid(25.0);
  Row r{.name = "stagezor_top",
        .type = "STAGEZOR",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(1)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({two_liquid_runs::Stream("FON.CONNECTION(\"f1\")", f, flow, h),
                       {{Of("IN_VAP.Z", "WATER"), f.z(0)},
                        {Of("IN_VAP.Z", f.other), f.z(1)},
                        {"IN_VAP.H", hv},
                        {"IN_VAP.P", kAtm + 0.01},
                        {"RHOVIN", 0.04},
                        {"C0", 1e-6},
                        {"P", kAtm}}}),
        .frees = {"QR"}};
  r.answer = [f, flow, taz, h, hv](zek::Flowsheet& fs) {
    const double t = Get(fs, "T"), v = Get(fs, "IN_VAP.F");
    EXPECT_NEAR(t, taz, 0.5) << "the two liquids' bubble point";
    // The vapour space's vapour: the water at its own vapour pressure.
    EXPECT_NEAR(Get(fs, Of("Y", "WATER")), two_liquid_runs::Psat("WATER", t) / kAtm, 5e-3) << "at " << t << " C";
    EXPECT_NEAR(std::max(Get(fs, Of("X1", "WATER")), Get(fs, Of("X2", "WATER"))), 1.0, 2e-3) << "a liquid of water";
    EXPECT_GT(Get(fs, "LF2"), 0.1) << "free water";
    EXPECT_NEAR(Get(fs, "OUT_LIQ.F"), flow + v, 1e-6 * flow);
    // The heat balance on the two pure liquids at T, their enthalpies
    // adding (the package's liquid is ideal in its enthalpy): what leaves
    // less what enters.  1e-7 GJ/h is what boiling some 3e-6 kmol/h takes.
    const double q = (flow + v) * f.liquid(t) - flow * h - v * hv;
    EXPECT_NEAR(Get(fs, "QR"), q, 1e-7);
  };
  return r;
}

class FreeWaterRuns : public ::testing::TestWithParam<Run> {};

TEST_P(FreeWaterRuns, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row(GetParam().before));
}

TEST_P(FreeWaterRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterRuns, ::testing::ValuesIn(Runs()), two_liquid_runs::NameOf);

// The top stage with QR freed and the bottom stage at LEVEL 0.3 m, for
// each fluid, solved from the model's defaults and its README list.  Each
// within 10 Newton iterations: its start is the split at what enters, the
// holdups what the level holds (from the types' holdups and 25 °C the
// top stage did not solve, and the bottom stage took 30 and more, or
// with benzene ran to all vapour).
std::vector<Row> Steady() {
  std::vector<Row> rows;
  for (const Fluid& f : two_liquid_runs::kFluids) {
    Row top = Top(f, 100.0);
    top.name += "_" + std::string(f.tag);
    top.listed = {"every stage", "simple tray or packing", "STAGENUMBER 1"};
    top.iterations = 10;
    rows.push_back(top);
    Row bottom = Bottom(f, 100.0);
    bottom.name += "_" + std::string(f.tag);
    bottom.listed = {"every stage", "every stage but the top", "the last stage", R"(HEATOPT "Constant duty")"};
    bottom.iterations = 10;
    rows.push_back(bottom);
  }
  return rows;
}

class FreeWaterStages : public ::testing::TestWithParam<Row> {};

TEST_P(FreeWaterStages, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(FreeWaterStages, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

TEST_P(FreeWaterStages, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Stages, FreeWaterStages, ::testing::ValuesIn(Steady()), input_list::NameOf);

}  // namespace
