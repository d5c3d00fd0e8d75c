// Runs of the column's holders with free water or two liquids, each on its
// README list, for water beside toluene, benzene and n-hexane: started at
// their steady state, a feed 10 % up at once, run until they settle
// (tests/support/two_liquid_runs.h): the stage as a packed flash drum and
// as a sump, both heated to boil some of the feed at the heteroazeotrope;
// the decanter parting the two liquids at 25 °C; the thermosyphon reboiler
// heated by a medium of its own, whose outlet temperature is the state.
// The stage's kinds: the packing and the tray, the reflux drum and the
// sump, the top stage's decanter drawing each liquid apart.
// Each against its hand answer at the larger feed: the three phases at the
// heteroazeotrope, the vapour a heat balance on the pure liquids'
// enthalpies gives, the decanter's lever rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/models/row_given_sweep.h"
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

using model_sheet::Join;


// --- the stage, of each kind ----------------------------------------------------------

// A kind of stage: its number and type, the values its kind adds to the
// list, a liquid draw, the decanter's distillate of two liquids.
struct Kind {
  const char* tag;
  int number, type;
  Values more;
  const char* draw = nullptr;
  bool decanter = false;
  bool named = false;  // the feed named in ONS, given by its flash temperature
};
const Values kOrifice = {{"VAPIN.P", kAtm + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0}};
const Values kWeir = {{"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05}};
std::vector<Kind> Kinds() {
  return {{"packed", 2, 2, Join({kWeir, {{"P_DIFF", 0.0}}})},
          // The feed flashed on entry at 25 °C and the stage's P: its
          // enthalpy the two liquids' there, as by its H.
          {"packed_named_feed", 2, 2, Join({kWeir, {{"P_DIFF", 0.0}}}), nullptr, false, true},
          {"tray", 2, 0, Join({kWeir, kOrifice})},
          // Vessels without a weir, the liquid leaving by a draw, LEVEL
          // given in place of its flow.
          {"reflux_drum", 1, 1, Join({kOrifice, {{"LEVEL", 0.3}}}), "d1"},
          {"sump", 3, 3, {{"P_DIFF", 0.0}, {"LEVEL", 0.3}}, "d1"},
          // The top stage's decanter: each liquid drawn by its given mass
          // flow, 10 kmol/h of water and 20 of the hydrocarbon.
          {"decanter_top", 1, 2, Join({kWeir, {{"P_DIFF", 0.0}}}), "distl", true}};
}

// The feed f1 as liquid at 25 °C by its H, no liquid from above nor vapour
// from below, the vessel 1 m by 0.6 m, heated to boil some 20 kmol/h of
// 100 at 1 atm.  The top stage writes only its vapour's flow (the rest is
// its holder's), so its moles are not its own to balance.
Row Stage(const Fluid& f, const char* phases, const Kind& k, double flow) {
  const std::string feed = "FON.CONNECTION(\"f1\")";
  const double h = f.liquid(25.0), q = DutyBoiling(f, kAtm, h, 20.0);
  Values fixes = Join({two_liquid_runs::Stream(feed, f, flow, h),
                       {{"VAPOUT.P", kAtm}, {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {"VAPIN.H", 0.0}, {"DIAM", 1.0},
                        {"HT", 0.6}, {"QR", q}, {"EFFO", 1.0}},
                       k.more});
  for (const char* port : {"LIQIN.Z", "VAPIN.Z"})
    fixes.insert(fixes.end(), {{Of(port, "WATER"), f.z(0)}, {Of(port, f.other), f.z(1)}});
  if (k.named) {
    fixes.erase(std::find_if(fixes.begin(), fixes.end(), [&](const auto& v) { return v.first == feed + ".H"; }));
    fixes.insert(fixes.end(), {{"T_ONC(\"f1\")", 25.0}, {"P_RATON(\"f1\")", 1.0}});
  }
  if (k.decanter) {
    const ferrant::PropertyPackage other({ferrant::FindComponent(f.other)}), water({ferrant::FindComponent("WATER")});
    const double one[1] = {1.0};
    fixes.insert(fixes.end(), {{"FML1DIST_DRWR", 20.0 * other.MolarWeight(one).v},
                               {"FML2DIST_DRWR", 10.0 * water.MolarWeight(one).v}});
  }
  Row r{.name = "stage",
        .type = "STAGE",
        .components = f.list(),
        .options = {{"STAGENUMBER", KRValue(k.number)}, {"STAGETYPE", KRValue(k.type)},
                    {"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"FON", "f1"}},
        .fixes = fixes,
        .balanced = k.number != 1};
  if (k.decanter) r.options.push_back({"DECONE", KRValue(1)});
  if (k.draw != nullptr) r.stubs.push_back({"LIQDRAW", k.draw});
  if (k.named) r.options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    two_liquid_runs::ExpectThreePhases(fs, f, kAtm);
    EXPECT_NEAR(Get(fs, "VAPOUT.F"), Boiled(f, kAtm, flow, h, q), 0.5) << "the vapour the heat boils";
  };
  return r;
}

// --- the decanter ------------------------------------------------------------------

// The liquid feed at 25 °C and 2 bar; a vessel of 2 m by 3 m, both levels
// given in exchange for the first draws of either liquid, the second
// draws closed.  The second liquid (the denser) nearly pure water, drawing
// by the lever rule over the two liquids' water nearly all of the feed's.
Row Decanter(const Fluid& f, const char* phases, double flow, bool combined = false) {
  Row r{.name = "decanter",
        .type = "DECANTERCVN",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = Join({two_liquid_runs::Stream("LIQIN", f, flow, f.liquid(25.0)),
                       {{"LIQIN.P", 2.0}, {"DIAM", 2.0}, {"HT", 3.0}, {"LEVEL", 1.5}, {"LEVELL2", 0.5},
                        {"LIQ1DRAW(2).F", 0.0}, {"LIQ2DRAW(2).F", 0.0}}})};
  r.answer = [flow](zek::Flowsheet& fs) {
    const double x2 = Get(fs, Of("X2", "WATER")), x1 = Get(fs, Of("X1", "WATER"));
    EXPECT_NEAR(x2, 1.0, 2e-3);
    EXPECT_LT(x1, 0.01);
    EXPECT_NEAR(Get(fs, "LIQ2DRAW(1).F"), flow * (two_liquid_runs::kWater - x1) / (x2 - x1), 1e-6 * flow);
    EXPECT_NEAR(Get(fs, "T"), 25.0, 0.1);
  };
  // The combined draw LIQDRAW connected: flow-driven, it takes the first
  // draw of each liquid at FL1_DRAWR and FL2_DRAWR (freed for the levels),
  // the whole feed (its parts are not outlets of their own: the port
  // balance would count their moles twice).
  if (combined) {
    r.stubs = {{"LIQDRAW", ""}};
    r.options.push_back({"PDRIVEN", KRValue(false)});
    r.frees = {"FL1_DRAWR", "FL2_DRAWR"};
    r.balanced = false;
    r.answer = [split = r.answer, flow](zek::Flowsheet& fs) {
      split(fs);
      EXPECT_NEAR(Get(fs, "LIQDRAW.F"), flow, 1e-6 * flow);
    };
  }
  return r;
}

// --- the thermosyphon heated by a medium of its own -----------------------------

// The liquid 20 K below the heteroazeotrope at 1.2 bar, the medium 40 K
// above it, 20 t/h at 4.2 kJ/(kg K) through UA = 8 kW/K, its holdup
// 100 kg.  By hand from the answer's T: the medium gives up
// a (TMED_IN - TMED_OUT) = b (TMED_OUT - T), a = FL_MED HEATCP / 1e6 and
// b = UA 0.0036 in GJ/(h K), which boils what the heat balance leaves.
Row Thermosyphon(const Fluid& f, const char* phases, double flow) {
  constexpr double kP = 1.2, kUA = 8.0, kMedium = 20000.0, kCp = 4.2;
  const double taz = f.heteroazeotrope(kP), h = f.liquid(taz - 20.0), tmed = taz + 40.0;
  Row r{.name = "thermosyphon",
        .type = "THERMOSYPHON",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}, {"HEATOPT", KRValue("Dynamic")}},
        .fixes = Join({two_liquid_runs::Stream("PUMPIN", f, flow, h),
                       {{"PUMPIN.P", kP}, {"P_DROPR", 0.0}, {"TMED_IN", tmed}, {"UA", kUA}, {"HEATCP", kCp},
                        {"FL_MED", kMedium}, {"MASS_MED", 100.0}}})};
  r.answer = [f, flow, h, tmed](zek::Flowsheet& fs) {
    two_liquid_runs::ExpectThreePhases(fs, f, kP);
    const double t = Get(fs, "T"), a = kMedium * kCp / 1e6, b = kUA * 0.0036;
    const double out = (a * tmed + b * t) / (a + b), q = b * (out - t);
    EXPECT_NEAR(Get(fs, "TMED_OUT"), out, 1e-8 * tmed);
    EXPECT_NEAR(Get(fs, "VAPOUT.F"), Boiled(f, kP, flow, h, q), 0.5) << "the vapour the medium boils";
  };
  return r;
}

std::vector<Run> Runs() {
  std::vector<Run> runs;
  const char* const kLiquids[] = {"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"};
  for (const Fluid& f : two_liquid_runs::kFluids) {
    for (const char* phases : kLiquids) {
      const std::string tag = std::string(phases) == "Vapor-Liquid-Liquid" ? "two_liquids" : "free_water";
      // Liquid holdups of some 0.05 to 2 kmol through 100 kmol/h; the
      // medium's 100 kg through 20 t/h.
      for (const Kind& k : Kinds())
        runs.push_back({"stage_" + std::string(k.tag) + "_" + tag + "_" + f.tag,
                        [f, phases, k](double F) { return Stage(f, phases, k, F); }, "FON.CONNECTION(\"f1\").F",
                        100.0, 5.0});
      runs.push_back({"thermosyphon_" + tag + "_" + f.tag,
                      [f, phases](double F) { return Thermosyphon(f, phases, F); }, "PUMPIN.F", 100.0, 2.0});
    }
    // Some 40 kmol held through 100 kmol/h.
    for (const char* phases : {"Liquid-FreeWater", "Liquid-Liquid"}) {
      const std::string tag = std::string(phases) == "Liquid-Liquid" ? "two_liquids" : "free_water";
      runs.push_back({"decanter_" + tag + "_" + f.tag, [f, phases](double F) { return Decanter(f, phases, F); },
                      "LIQIN.F", 100.0, 100.0});
      runs.push_back({"decanter_combined_draw_" + tag + "_" + f.tag,
                      [f, phases](double F) { return Decanter(f, phases, F, true); }, "LIQIN.F", 100.0, 100.0});
    }
  }
  return runs;
}

class TwoLiquidRuns : public ::testing::TestWithParam<Run> {};

TEST_P(TwoLiquidRuns, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row(GetParam().before));
}

TEST_P(TwoLiquidRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam());
}

// Every given value a run from the holder's steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(TwoLiquidRuns, EveryValueChangedDuringTheRunIsRefusedByPath) {
  const two_liquid_runs::Run& r = GetParam();
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(r.row(r.before), 0.01, 0.02, r.initial);
}

INSTANTIATE_TEST_SUITE_P(Holders, TwoLiquidRuns, ::testing::ValuesIn(Runs()), two_liquid_runs::NameOf);

}  // namespace
