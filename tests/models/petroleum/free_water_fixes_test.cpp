// The petroleum column's holders with free water on their README lists,
// from their defaults: water and toluene 30/70 at ordinary states solve
// and stand at the answer the vapour pressures give
// (tests/support/water_toluene.h); a total condenser of water with
// hexane or a light cut at its bubble point beside free water, and a
// reboiler of hexane with water only just present or free at 20 bar, each
// against the package's own vapour pressures, K-values and enthalpies; and
// the reboiler run from its steady state through a step of its feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/models/water_alone_rows.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/model_sheet.h"
#include "tests/support/run_options.h"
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

// The mix as vapour at T and P: the package's molar density, kmol/m3.
double VapourDensity(double t, double p) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("TOLUENE")});
  const double z[2] = {water_toluene::kWater, water_toluene::kToluene};
  return pkg.VapourMolarDensity(t, p, z).v;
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
        .fixes = Join({Vapour("IN_VAP", 120.0, 1.2), {{"RHOVIN", VapourDensity(120.0, 1.2)}, {"C0", 2e-7}, {"QR", q}}})};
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


// --- water beside a light hydrocarbon ---------------------------------------------

// A mix of water (first) and hydrocarbons, by name and mole fraction.
struct Mix {
  std::vector<const char*> names;
  std::vector<double> z;
  std::string list() const { return property_test::ListOf(names); }
  std::vector<const ferrant::ComponentData*> data() const { return property_test::Components(names); }
  // The package's enthalpies (ideal in the liquid), and its ratios with
  // the liquid's activities.
  ferrant::PropertyPackage package() const { return ferrant::PropertyPackage(data()); }
  ferrant::PropertyPackage nrtl() const { return ferrant::PropertyPackage(data(), ferrant::LiquidModel::kNrtl); }
};
const Mix kWaterHexane{{"WATER", "N-HEXANE"}, {0.3, 0.7}};
const Mix kWaterCut{{"WATER", "N-PENTANE", "N-HEXANE", "N-HEPTANE"}, {0.2, 0.25, 0.35, 0.2}};
const Mix kTraceWater{{"WATER", "N-HEXANE"}, {1e-4, 1.0 - 1e-4}};
const Mix kWetHexane{{"WATER", "N-HEXANE"}, {0.1, 0.9}};

// A stream of 100 kmol/h of the mix below `port` by its molar enthalpy.
Values MixStream(const std::string& port, const Mix& mix, double h) {
  Values v = {{port + ".F", 100.0}, {port + ".H", h}};
  for (size_t i = 0; i < mix.names.size(); ++i) v.push_back({Of(port + ".Z", mix.names[i]), mix.z[i]});
  return v;
}

// Where free water stands beside the hydrocarbons' liquid at P (bar) and
// a vapour appears: the water at its own vapour pressure and the
// hydrocarbons by Raoult's law on the water-free liquid (the water
// dissolved in it, a few in ten thousand, taken as none),
//   Psat_W(T) + sum x_i Psat_i(T) = P,
// by bisection between 0 and 300 °C.
double FreeWaterBubble(const Mix& mix, double p) {
  auto pressure = [&](double t) {
    double sum = water_toluene::Psat("WATER", t);
    for (size_t i = 1; i < mix.names.size(); ++i) sum += mix.z[i] / (1.0 - mix.z[0]) * water_toluene::Psat(mix.names[i], t);
    return sum;
  };
  double lo = 0.0, hi = 300.0;
  for (int k = 0; k < 100; ++k) (pressure(0.5 * (lo + hi)) > p ? hi : lo) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

std::vector<double> Composition(zek::Flowsheet& fs, const std::string& member, const Mix& mix) {
  std::vector<double> x;
  for (const char* c : mix.names) x.push_back(water_toluene::Get(fs, Of("M." + member, c)));
  return x;
}

// The total condenser (OUT_VAP not connected, QR free) of the mix's vapour
// at 110 °C, dropping through its orifice to 1 atm: all of it leaves as
// the two liquids at their bubble point, with free water.  The duty by
// hand: what the liquid at T (the package's enthalpy of the whole
// composition, the liquids' enthalpies adding) less what enters, over
// the flow.
Row TotalCondenser(std::string name, const Mix& mix) {
  constexpr double kF = 100.0, kEps = 1e-5, kC0 = 2e-7, kAtm = 1.01325;
  // The orifice's density is the vapour's own at its inlet, above 1 atm by
  // the drop that density gives (some 60 mbar): a few rounds settle both.
  double rho = mix.package().VapourMolarDensity(110.0, kAtm, mix.z).v, drop = 0.0;
  for (int k = 0; k < 20; ++k) {
    drop = kC0 * kF * (kF + kEps) / rho;
    rho = mix.package().VapourMolarDensity(110.0, kAtm + drop, mix.z).v;
  }
  const double h = mix.package().VapourEnthalpy(110.0, mix.z).v;
  Row r{.name = "condenserzor_total_" + std::move(name),
        .type = "CONDENSERZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({MixStream("IN_VAP", mix, h), {{"IN_VAP.P", kAtm + drop}, {"RHOVIN", rho}, {"C0", kC0}}}),
        .frees = {"QR"}};
  r.answer = [mix, h](zek::Flowsheet& fs) {
    auto get = [&](const std::string& p) { return water_toluene::Get(fs, "M." + p); };
    const double t = get("T");
    EXPECT_NEAR(get("P"), kAtm, 1e-12);
    EXPECT_NEAR(get("VF"), 0.0, 1e-12);
    EXPECT_NEAR(get("OUT_LIQ.F"), kF, 1e-9);
    EXPECT_GT(get("LF2"), 0.1) << "free water";
    EXPECT_NEAR(get(Of("X2", "WATER")), 1.0, 1e-9);
    EXPECT_NEAR(t, FreeWaterBubble(mix, kAtm), 0.5);
    EXPECT_NEAR(get("Q"), kF * (mix.package().LiquidEnthalpy(t, mix.z).v - h), 1e-8);
    // The incipient vapour: the free water at its own vapour pressure,
    // the rest by the package's ratios on the hydrocarbons' liquid.
    const std::vector<double> x1 = Composition(fs, "X1", mix), y = Composition(fs, "Y", mix);
    const std::vector<ferrant::Deriv> k = mix.nrtl().KValues(t, kAtm, x1);
    EXPECT_NEAR(y[0] * kAtm, water_toluene::Psat("WATER", t), 1e-8);
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], k[i].v * x1[i], 1e-8) << mix.names[i];
  };
  return r;
}

// The reboiler of the mix as liquid at `t` °C, at 20 bar, with LEVEL and
// the vessel of the rows above, heated by `q` GJ/h; `free` where free
// water is left.  Checked by hand: the heat balance on the package's
// enthalpies at T, the vapour on the package's ratios over the
// hydrocarbons' liquid, and the water's activity there: 1 beside free
// water (whose vapour then carries water at its own vapour pressure, at
// the temperature where that and the hexane's make P), below 1 without.
constexpr double kReboilerP = 20.0;
Row HexaneReboiler(std::string name, const Mix& mix, double t, double q, bool free) {
  const double h = mix.package().LiquidEnthalpy(t, mix.z).v;
  Row r{.name = "reboilerzor_" + std::move(name),
        .type = "REBOILERZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .fixes = Join({MixStream("IN_LIQ", mix, h),
                       {{"P", kReboilerP}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2},
                        {"QR", q}}})};
  r.answer = [mix, h, q, free](zek::Flowsheet& fs) {
    auto get = [&](const std::string& p) { return water_toluene::Get(fs, "M." + p); };
    const double t = get("T"), vf = get("VF");
    EXPECT_GT(vf, 0.01);
    EXPECT_LT(vf, 0.99);
    const std::vector<double> x1 = Composition(fs, "X1", mix), y = Composition(fs, "Y", mix),
                              x = Composition(fs, "X", mix);
    const ferrant::PropertyPackage pkg = mix.package();
    const double in = 100.0 * h + q,
                 out = get("FL_OUT") * pkg.LiquidEnthalpy(t, x).v + get("FV_OUT") * pkg.VapourEnthalpy(t, y).v;
    EXPECT_NEAR(out, in, 1e-8 * (std::fabs(in) + std::fabs(out)));
    const ferrant::PropertyPackage nrtl = mix.nrtl();
    const std::vector<ferrant::Deriv> k = nrtl.KValues(t, kReboilerP, x1);
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], k[i].v * x1[i], 1e-9) << mix.names[i];
    const double activity = nrtl.ActivityCoefficients(t, x1)[0].v * x1[0];
    if (free) {
      EXPECT_GT(get("LF2"), 1e-3) << "free water left";
      EXPECT_NEAR(activity, 1.0, 1e-8);
      EXPECT_NEAR(y[0] * kReboilerP, water_toluene::Psat("WATER", t), 1e-7);
      EXPECT_NEAR(t, FreeWaterBubble(mix, kReboilerP), 1.0);
    } else {
      EXPECT_NEAR(get("LF2"), 0.0, 1e-12);
      EXPECT_LT(activity, 1.0);
    }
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
          Drum("condensate_at_75", 75.0),
          TotalCondenser("water_hexane_1atm", kWaterHexane),
          TotalCondenser("water_light_cut_1atm", kWaterCut),
          HexaneReboiler("trace_water_in_hexane_20bar", kTraceWater, 190.0, 1.0, false),
          HexaneReboiler("free_water_hexane_20bar", kWetHexane, 150.0, 1.0, true)};
}

// The README rows each holder's list is.
std::vector<Row> ListedRows() {
  std::vector<Row> rows = Rows();
  for (Row& r : rows) {
    const std::string type = r.type;
    const bool total = r.name.find("_total_") != std::string::npos;
    if (type == "CONDENSERZOR")
      r.listed = {"every option", total ? "a total condenser" : R"(HEATOPT "Constant duty")"};
    if (type == "REBOILERZOR") r.listed = {"every option", "a steady state", R"(HEATOPT "Constant duty")"};
    if (type == "STAGEZOR")
      r.listed = {"every stage", "every stage but the top", "simple tray or packing", "a tray",
                  "a tray, NHYPASS below 5", R"(HEATOPT "Constant duty")"};
    if (type == "FURNACE") r.listed = {"every option", "PDRIVEN false"};
    if (type == "REFLUXDRUM") r.listed = {"every option", "a steady state", "a steady state with free water"};
  }
  return rows;
}

class FreeWaterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(FreeWaterFixes, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

TEST_P(FreeWaterFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

// Every given value a run from the row's steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(FreeWaterFixes, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterFixes, ::testing::ValuesIn(ListedRows()), input_list::NameOf);

// A drum or a stage with free water fed nothing: at a steady state it
// holds any mixture in balance, refused by name before the solve.  At a
// trickle of 1e-9 kmol/h on each inflow it settles as at any feed: the
// drum at the condensate's temperature, nearly all the water drawn off
// as free water.
struct Unfed {
  std::string row;
  std::vector<std::string> feeds;
};
class FreeWaterUnfed : public ::testing::TestWithParam<Unfed> {};
TEST_P(FreeWaterUnfed, IsRefusedByNameAndATrickleSettles) {
  const Unfed& u = GetParam();
  const std::vector<Row> rows = Rows();
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == u.row; });
  ASSERT_NE(at, rows.end()) << u.row;
  input_list::ExpectRefusedWithNothingThrough(*at, u.feeds);
  input_list::ExpectSolvesAtATrickle(*at, u.feeds, [&](zek::Flowsheet& fs) {
    if (at->type != std::string("REFLUXDRUM")) return;
    const double t = u.row == "refluxdrum_condensate_at_40" ? 40.0 : 75.0;
    EXPECT_NEAR(water_toluene::Get(fs, "M.T"), t, 0.05);
    EXPECT_NEAR(water_toluene::Get(fs, "M.OUT_WD.F") / 1e-9, water_toluene::kWater, 5e-3);
  });
}
INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterUnfed,
                         ::testing::Values(Unfed{"refluxdrum_condensate_at_40", {"IN_LIQ.F"}},
                                           Unfed{"refluxdrum_condensate_at_75", {"IN_LIQ.F"}},
                                           Unfed{"stagezor_steam_flow_given",
                                                 {"FON.CONNECTION(\"f1\").F", "IN_VAP.F"}}),
                         [](const ::testing::TestParamInfo<Unfed>& info) { return info.param.row; });

// The reboiler of hexane with water run from its steady state, on the
// README's list for a run: its feed 10 % up at the start, integrated at
// relTol 1e-6 until it settles, where it stands at the steady state of
// the larger feed solved apart, within ten times the run's tolerances.
struct Run {
  Row row;
  double end;  // h: a few hundred of the holdup's time constants (some 0.02 h)
};
void PrintTo(const Run& r, std::ostream* os) { *os << r.row.name; }

class FreeWaterRun : public ::testing::TestWithParam<Run> {};

TEST_P(FreeWaterRun, SettlesAtTheSteadyStateOfTheStep) {
  const Row& r = GetParam().row;
  Row stepped = r;
  for (auto& [path, value] : stepped.fixes)
    if (path == "IN_LIQ.F") value *= 1.1;
  input_list::Sheet run(r), apart(stepped);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(run, r));
  ASSERT_NO_FATAL_FAILURE(input_list::Give(apart, stepped));
  // A run's list holds T beside the holdups MC (their specification
  // initial by the model's own): at a steady start T is solved all the
  // same, its value only where the walk starts from.
  ASSERT_TRUE(run.build()) << run.error;
  ASSERT_TRUE(run.spec("T", ZQ_Initial)) << run.error;
  const zek::SolveResult steady = zek::SolveSteadyState(apart.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  const zek::IntegrationOptions o = run_options::SteadyRunAt(1e-6);
  zek::Integrator integrator(run.fs, o);
  ASSERT_TRUE(integrator.Start()) << integrator.Report().message;
  ASSERT_TRUE(run.fs.SetValue("M.IN_LIQ.F", KRValue(110.0))) << run.fs.Error();
  ASSERT_TRUE(integrator.IntegrateTo(GetParam().end)) << integrator.Report().Summary();
  for (const char* path : {"M.T", "M.FL_OUT", "M.FV_OUT", "M.OUT_B.F", "M.OUT_VAP.F", "M.OUT_WD.F", "M.ML", "M.E",
                           "M.Y(\"WATER\")", "M.X1(\"WATER\")", "M.LF2", "M.VF"}) {
    const double want = water_toluene::Get(apart.fs, path), got = water_toluene::Get(run.fs, path);
    EXPECT_NEAR(got, want, 10.0 * (o.relTol * std::fabs(want) + o.absTol)) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Reboilers, FreeWaterRun,
                         ::testing::Values(Run{HexaneReboiler("trace_water_in_hexane_20bar", kTraceWater, 190.0, 1.0, false), 5.0},
                                           Run{HexaneReboiler("free_water_hexane_20bar", kWetHexane, 150.0, 1.0, true), 5.0}),
                         [](const ::testing::TestParamInfo<Run>& i) { return i.param.row.name; });


// The reboiler under each thermal efficiency and the condenser under a
// vapour efficiency (0.8 on each side it reads), from the README rows at
// the heteroazeotrope: the set-up refuses the pair of options by name,
// with what to give instead, before anything is counted or solved.
TEST(FreeWaterHolderRefusals, AThermalEfficiency) {
  struct Case {
    Row row;
    const char* type;
  };
  const Row reboiler = Reboiler("at_the_heteroazeotrope", 1.5, 1.01325, true);
  const Row condenser = Condenser("partial_at_the_heteroazeotrope", -3.0, true);
  for (Case c : {Case{reboiler, "Vapor"}, Case{reboiler, "Liquid"}, Case{reboiler, "Vapor-Liquid"},
                 Case{condenser, "Vapor"}}) {
    Row& r = c.row;
    const std::string type = c.type;
    SCOPED_TRACE(type + " " + r.name);
    r.options.push_back({"THERMALEFFTYPE", KRValue(c.type)});
    if (type != "Liquid") r.fixes.push_back({"EFF_THERMAL_VAP", 0.8});
    if (type != "Vapor") r.fixes.push_back({"EFF_THERMAL_LIQ", 0.8});
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    EXPECT_FALSE(s.square());
    for (const std::string& part : {"M: THERMALEFFTYPE \"" + type + "\" cannot be used with VALIDPHASES \"" + kFreeWater + "\"",
                                    std::string("give THERMALEFFTYPE \"None\", or VALIDPHASES \"Vapor-Liquid\"")})
      EXPECT_NE(s.error.find(part), std::string::npos) << part << " in: " << s.error;
  }
}

// The condenser's liquid efficiencies act as none beside free water too:
// the partial condenser at the heteroazeotrope under "Liquid" and
// "Vapor-Liquid" solves from its README list to the answer without one.
TEST(FreeWaterHolderRefusals, CondenserLiquidEfficienciesActAsNone) {
  for (const char* type : {"Liquid", "Vapor-Liquid"}) {
    SCOPED_TRACE(type);
    Row r = Condenser("partial_at_the_heteroazeotrope", -3.0, true);
    r.options.push_back({"THERMALEFFTYPE", KRValue(type)});
    input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(r));
  }
}


// Each holder's rows fed water alone, given (every feed and given
// composition water alone) and through a tee upstream on its main feed
// (the composition it takes in one the solve finds): refused by name
// (each mixes its feeds into its flash, so the flash's Z is one the solve
// finds either way).  Given (and a steady holdup), the given values
// decide what the flash takes, and the holder names it before any Newton
// step: every feed's flow and composition, or where the solve finds a
// feed's flow (the steam below that the orifice's drop drives, the vapour
// above running back) its composition water alone; each holder through
// the tee after the failed solve, as what the start found no answer to
// meet.  The petroleum
// flashes offer "Vapor-Liquid" beside free water and no second liquid, so
// that alone is advised.
struct Feed {
  const char* type;
  const char* port;
  const char* connection;
};
constexpr Feed kFeeds[] = {{"CONDENSERZOR", "IN_VAP", ""},
                           {"REBOILERZOR", "IN_LIQ", ""},
                           {"STAGEZOR", "FON", "f1"},
                           {"FURNACE", "IN_F", "f1"},
                           {"REFLUXDRUM", "IN_LIQ", ""}};
const Feed& FeedOf(const Row& r) {
  for (const Feed& f : kFeeds)
    if (std::string(f.type) == r.type) return f;
  ADD_FAILURE() << r.type << " has no feed in the table";
  return kFeeds[0];
}
constexpr const char* kAdvice = "the phases \"Vapor-Liquid\" (which holds water alone)";

// The holders' rows, and beside them the feeds the rows leave out: the
// tray where the flow may run back (REVERSEFLOW, the vapour above's
// reverse state OUT_VAP.Z_REV given), and the tray and the reboiler with
// a stream from above on FAB (20 kmol/h of the mix as liquid at 60 C).
Values FromAbove() {
  Values v = Liquid("FAB.CONNECTION(\"a1\")", 60.0);
  for (auto& [path, value] : v)
    if (path.ends_with(".F")) value = 20.0;
  return v;
}
std::vector<Row> AloneRows() {
  std::vector<Row> rows = Rows();
  Row back = Tray("steam_below_reverse_flow", 110.0, 1.01325, true);
  back.options.push_back({"REVERSEFLOW", KRValue(true)});
  back.fixes.insert(back.fixes.end(), {{Of("OUT_VAP.Z_REV", "WATER"), water_toluene::kWater},
                                       {Of("OUT_VAP.Z_REV", "TOLUENE"), water_toluene::kToluene},
                                       {"OUT_VAP.H_REV", Vapour("V", 110.0, 1.01325)[4].second}});
  rows.push_back(back);
  for (Row r : {Tray("steam_below_stream_from_above", 110.0, 1.01325, true),
                Reboiler("stream_from_above", 1.5, 1.01325, true)}) {
    r.stubs.push_back({"FAB", "a1"});
    r.fixes = Join({r.fixes, FromAbove()});
    rows.push_back(r);
  }
  return rows;
}

// The rows the water-alone refusal is built on beside the holders' own,
// fed the mix they were written for, and the same regimes fed other
// pairs: the tray whose vapour above may run back, and the tray and the
// reboiler with a stream from above, each from its defaults on its README
// list, solve to the heteroazeotrope.  Checked by hand on the package's
// functions: the free water pure and at its own vapour pressure in the
// vapour, the vapour over the hydrocarbons' liquid by the package's ratios,
// T where the water's and the hydrocarbon's vapour pressures make P, and
// the heat balance on the package's enthalpies at T against all that
// enters (the streams from above all liquid at 60 C, nothing of them
// passing the holder by as vapour).
const Mix kWaterToluene{{"WATER", "TOLUENE"}, {water_toluene::kWater, water_toluene::kToluene}};
const Mix kWaterPentane{{"WATER", "N-PENTANE"}, {0.3, 0.7}};

// What enters M by the ports of `ports` (each F times H), and its duty Q.
double HeatIn(zek::Flowsheet& fs, const std::vector<std::string>& ports) {
  double in = water_toluene::Get(fs, "M.Q");
  for (const std::string& port : ports)
    in += water_toluene::Get(fs, "M." + port + ".F") * water_toluene::Get(fs, "M." + port + ".H");
  return in;
}
void ExpectHeteroazeotropeBeside(zek::Flowsheet& fs, const Mix& mix, const std::vector<std::string>& ports) {
  auto get = [&](const std::string& p) { return water_toluene::Get(fs, "M." + p); };
  const double t = get("T"), p = get("P");
  EXPECT_GT(get("VF"), 1e-3) << "vapour";
  EXPECT_GT(get("LF2"), 1e-3) << "free water";
  EXPECT_GT(get("LF1"), 1e-3) << "the hydrocarbons' liquid";
  EXPECT_NEAR(get(Of("X2", "WATER")), 1.0, 1e-9);
  for (const std::string& port : ports)
    if (port.starts_with("FAB")) {
      EXPECT_NEAR(get("VFAB(\"a1\")"), 0.0, 1e-12) << "the stream from above all liquid";
    }
  const std::vector<double> x1 = Composition(fs, "X1", mix), y = Composition(fs, "Y", mix),
                            x = Composition(fs, "X", mix);
  EXPECT_NEAR(y[0] * p, water_toluene::Psat("WATER", t), 1e-7 * p);
  const std::vector<ferrant::Deriv> k = mix.nrtl().KValues(t, p, x1);
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], k[i].v * x1[i], 1e-9) << mix.names[i];
  EXPECT_NEAR(t, FreeWaterBubble(mix, p), 1.0);
  const ferrant::PropertyPackage pkg = mix.package();
  const double in = HeatIn(fs, ports),
               out = get("FL_OUT") * pkg.LiquidEnthalpy(t, x).v + get("FV_OUT") * pkg.VapourEnthalpy(t, y).v;
  EXPECT_NEAR(out, in, 1e-8 * (std::fabs(in) + std::fabs(out)));
}

// A stream `port` of `f` kmol/h of the mix as liquid at T (the package's
// enthalpy).
Values MixLiquid(const std::string& port, const Mix& mix, double t, double f) {
  Values v = MixStream(port, mix, mix.package().LiquidEnthalpy(t, mix.z).v);
  v[0].second = f;
  return v;
}

// The middle tray of Tray() fed the mix at 60 C, the mix's first
// component's vapour below (steam beside water) at `steam` °C through the
// orifice at RHOVIN its own density, at P under `phases`: the vapour only
// rising, with REVERSEFLOW (the vapour above's reverse state the mix as
// vapour at the steam's temperature), or with a stream from above on FAB.
enum class Above { None, Reverse, Stream };
Row MixTray(std::string name, const Mix& mix, double p, double steam, Above above, const char* phases = kFreeWater) {
  const ferrant::PropertyPackage water({ferrant::FindComponent(mix.names[0])});
  const double one[1] = {1.0};
  Values fixes = MixLiquid("FON.CONNECTION(\"f1\")", mix, 60.0, 100.0);
  fixes.push_back({"IN_LIQ.F", 0.0});
  fixes.push_back({"IN_LIQ.H", 0.0});
  for (std::size_t i = 0; i < mix.names.size(); ++i) {
    fixes.push_back({Of("IN_LIQ.Z", mix.names[i]), mix.z[i]});
    fixes.push_back({Of("IN_VAP.Z", mix.names[i]), i == 0 ? 1.0 : 0.0});
  }
  fixes = Join({fixes,
                {{"IN_VAP.H", water.VapourEnthalpy(steam, one).v},
                 {"IN_VAP.P", p + 0.01},
                 {"RHOVIN", water.VapourMolarDensity(steam, p + 0.01, one).v},
                 {"C0", 1e-6},
                 {"P", p},
                 {"COF_WEEP_RATE", 0.0},
                 {"STAGEAREA", 1.0},
                 {"L_WEIR", 1.2},
                 {"V", 1.0}}});
  Row r{.name = "stagezor_" + std::move(name),
        .type = "STAGEZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}, {"STAGENUMBER", KRValue(2)}},
        .stubs = {{"FON", "f1"}}};
  std::vector<std::string> ports = {"FON.CONNECTION(\"f1\")", "IN_VAP"};
  if (above == Above::Reverse) {
    r.options.push_back({"REVERSEFLOW", KRValue(true)});
    for (std::size_t i = 0; i < mix.names.size(); ++i) fixes.push_back({Of("OUT_VAP.Z_REV", mix.names[i]), mix.z[i]});
    fixes.push_back({"OUT_VAP.H_REV", mix.package().VapourEnthalpy(steam, mix.z).v});
  } else if (above == Above::Stream) {
    r.stubs.push_back({"FAB", "a1"});
    fixes = Join({fixes, MixLiquid("FAB.CONNECTION(\"a1\")", mix, 60.0, 20.0)});
    ports.push_back("FAB.CONNECTION(\"a1\")");
  }
  r.fixes = fixes;
  r.answer = [mix, ports](zek::Flowsheet& fs) {
    EXPECT_GT(water_toluene::Get(fs, "M.FV_OUT"), 0.0) << "the vapour rises";
    ExpectHeteroazeotropeBeside(fs, mix, ports);
  };
  return r;
}

// The reboiler of Reboiler() fed the mix at 60 C on IN_LIQ and 20 kmol/h
// of it from above, at P, heated by `q` GJ/h.
Row MixReboilerFromAbove(std::string name, const Mix& mix, double p, double q) {
  Row r{.name = "reboilerzor_" + std::move(name),
        .type = "REBOILERZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
        .stubs = {{"FAB", "a1"}},
        .fixes = Join({MixLiquid("IN_LIQ", mix, 60.0, 100.0), MixLiquid("FAB.CONNECTION(\"a1\")", mix, 60.0, 20.0),
                       {{"P", p}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2},
                        {"QR", q}}})};
  r.answer = [mix](zek::Flowsheet& fs) { ExpectHeteroazeotropeBeside(fs, mix, {"IN_LIQ", "FAB.CONNECTION(\"a1\")"}); };
  return r;
}

std::vector<Row> BesideRows() {
  std::vector<Row> rows;
  // The rows the refusal reads (AloneRows), as written there, each with
  // the hand checks beside its own on the ports it is fed by.
  const std::vector<Row> own = Rows(), all = AloneRows();
  for (std::size_t k = own.size(); k < all.size(); ++k) {
    Row r = all[k];
    std::vector<std::string> ports = {r.type == std::string("REBOILERZOR") ? "IN_LIQ" : "FON.CONNECTION(\"f1\")"};
    if (r.type == std::string("STAGEZOR")) ports.push_back("IN_VAP");
    for (const auto& [port, connection] : r.stubs)
      if (port == "FAB") ports.push_back("FAB.CONNECTION(\"a1\")");
    r.answer = [written = r.answer, ports](zek::Flowsheet& fs) {
      written(fs);
      ExpectHeteroazeotropeBeside(fs, kWaterToluene, ports);
    };
    rows.push_back(r);
  }
  rows.push_back(MixTray("reverse_flow_water_hexane_1atm", kWaterHexane, 1.01325, 110.0, Above::Reverse));
  rows.push_back(MixTray("stream_from_above_water_hexane_1atm", kWaterHexane, 1.01325, 110.0, Above::Stream));
  rows.push_back(MixTray("reverse_flow_water_pentane_10bar", kWaterPentane, 10.0, 200.0, Above::Reverse));
  rows.push_back(MixTray("stream_from_above_water_pentane_10bar", kWaterPentane, 10.0, 200.0, Above::Stream));
  rows.push_back(MixReboilerFromAbove("stream_from_above_water_toluene_2bar", kWaterToluene, 2.0, 1.5));
  rows.push_back(MixReboilerFromAbove("stream_from_above_water_hexane_1atm", kWaterHexane, 1.01325, 1.5));
  rows.push_back(MixReboilerFromAbove("stream_from_above_water_pentane_10bar", kWaterPentane, 10.0, 1.5));
  return rows;
}

class FreeWaterBeside : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterBeside, SolvesFromItsDefaultsToTheHeteroazeotrope) {
  const Row& r = GetParam();
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  r.answer(s.fs);
}
INSTANTIATE_TEST_SUITE_P(Regimes, FreeWaterBeside, ::testing::ValuesIn(BesideRows()), input_list::NameOf);

// The reversible tray's fluids: water beside toluene and n-hexane at 1
// atm and n-pentane at 10 bar under free water, the water's steam below;
// n-hexane and n-heptane under "Vapor-Liquid", heptane's vapour below.
struct ReversibleCase {
  const Mix& mix;
  double p, steam;
  const char* phases;
};
const Mix kHexaneHeptane{{"N-HEPTANE", "N-HEXANE"}, {0.3, 0.7}};
const ReversibleCase kReversibleCases[] = {{kWaterToluene, 1.01325, 110.0, kFreeWater},
                                           {kWaterHexane, 1.01325, 110.0, kFreeWater},
                                           {kWaterPentane, 10.0, 200.0, kFreeWater},
                                           {kHexaneHeptane, 1.01325, 110.0, "Vapor-Liquid"}};

// While the vapour rises the reversible tray's signed orifice law is the
// forward one (DP_RHO = P_DIFFVP RHOVIN / C0, F (|F| + EPS) = DP_RHO), so
// the tray with REVERSEFLOW stands at the answer of the same tray without
// it: under free water (water beside toluene, n-hexane, n-pentane at 10
// bar) and under "Vapor-Liquid" (n-hexane and n-heptane, heptane's vapour
// below), each from its defaults.
TEST(FreeWaterBeside, TheReversibleTrayStandsWhereTheForwardOneDoes) {
  for (const ReversibleCase& c : kReversibleCases) {
    SCOPED_TRACE(c.mix.list() + " " + c.phases);
    std::vector<double> answers[2];
    for (Above above : {Above::None, Above::Reverse}) {
      const Row r = MixTray("tray", c.mix, c.p, c.steam, above, c.phases);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      ASSERT_TRUE(solved.ok) << solved.message;
      for (const char* path : {"T", "IN_VAP.F", "FV_OUT", "FL_OUT", "VF"})
        answers[above == Above::Reverse].push_back(water_toluene::Get(s.fs, std::string("M.") + path));
    }
    EXPECT_GT(answers[1][2], 1.0) << "the vapour rises";
    for (std::size_t k = 0; k < answers[0].size(); ++k)
      EXPECT_NEAR(answers[1][k], answers[0][k], 1e-9 * (1.0 + std::fabs(answers[0][k]))) << k;
  }
}

class FreeWaterAlone : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterAlone, GivenIsRefusedByName) {
  const Row r = water_alone::Alone(GetParam());
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, kFreeWater, kAdvice);
  water_alone::ExpectRefusedBeforeAnyStep(solved);
}
TEST_P(FreeWaterAlone, FoundThroughATeeIsRefusedByName) {
  const Row r = water_alone::Alone(GetParam());
  const Feed& f = FeedOf(r);
  // A feed given without its pressure (the holder's P given) takes the
  // tee's at 2 bar, which nothing of the holder reads.
  water_alone::TeeSheet t = water_alone::ThroughTee(r, f.port, f.connection, 2.0);
  ASSERT_TRUE(t.ok);
  const zek::SolveResult solved = zek::SolveSteadyState(t.sheet->fs);
  EXPECT_FALSE(solved.ok);
  water_alone::ExpectNamedRefusal(solved.message, kFreeWater, kAdvice);
}
INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterAlone, ::testing::ValuesIn(AloneRows()), input_list::NameOf);


// What that refusal advises holds the same feed: each furnace row under
// "Vapor-Liquid" fed its 100 kmol/h as liquid water at 25 C boils part of
// it at the package's boiling point of water at its P, the vapour the
// share of the latent heat its duty leaves past the sensible heat.
TEST(FreeWaterAloneAdvice, TheFurnaceUnderVapourLiquidBoilsWaterAtItsBoilingPoint) {
  for (const Row& given : Rows()) {
    if (std::string(given.type) != "FURNACE") continue;
    Row r = water_alone::Alone(given);
    SCOPED_TRACE(r.name);
    for (auto& [name, value] : r.options)
      if (name == "VALIDPHASES") value = KRValue("Vapor-Liquid");
    double p = NAN, q = NAN;
    for (const auto& [path, value] : r.fixes) {
      if (path == "P") p = value;
      if (path == "QR") q = value;
    }
    const water_alone::BoiledByHand hand = water_alone::Boiled(p, q);
    for (auto& [path, value] : r.fixes)
      if (path == "IN_F.CONNECTION(\"f1\").H") value = hand.feed;
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_NEAR(input_list::ValueAt(s.fs, "T"), hand.boiling, 1e-6);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "VF"), hand.vf, 1e-6);
  }
}

// --- run dry ------------------------------------------------------------------

// The holders that pass their feed on, fed vapour alone past its dew
// point: water beside toluene, benzene or n-hexane, 30 and 70 in a
// hundred, at 1 atm under free water, 20 K above the dew point of the two
// liquids taken as immiscible (the higher of the two points where a pure
// liquid's vapour pressure is its share of P); and propane beside
// n-butane, half and half, at 10 bar under "Vapor-Liquid" (the holders'
// only other phase set), 20 K above the package's dew point (where its
// split's vapour share reaches 1).  No liquid stands; all that enters
// leaves as vapour, each from its defaults and its README list:
//  - the furnace at no duty, at the feed's temperature; and with T given
//    20 K higher, QR freed, the duty that heats the vapour there;
//  - the partial condenser taking the duty that cools the vapour to 5 K
//    above its dew point, at that temperature;
//  - a middle tray fed the vapour on f1 and from below through its
//    orifice at the same state, at no duty: at the feed's temperature;
//    so too with its feed named in ONS, given by its flash temperature
//    (the feed's own flash stands dry).
// The enthalpies are the package's vapour's.
struct DryFluid {
  const char* tag;
  const char* a;
  const char* b;
  double za, p;
  bool water() const { return std::string(a) == "WATER"; }
  const char* phases() const { return water() ? kFreeWater : "Vapor-Liquid"; }
  std::string list() const { return std::string(a) + "\"" + b + "\""; }
  std::vector<double> z() const { return {za, 1.0 - za}; }
  ferrant::PropertyPackage package() const {
    return ferrant::PropertyPackage({ferrant::FindComponent(a), ferrant::FindComponent(b)});
  }
  double vapour(double t) const { return package().VapourEnthalpy(t, z()).v; }
  double density(double t) const { return package().VapourMolarDensity(t, p, z()).v; }
  double dew() const {
    auto root = [](auto g) {
      double lo = -100.0, hi = 300.0;
      for (int k = 0; k < 200; ++k) (g(0.5 * (lo + hi)) > 0.0 ? hi : lo) = 0.5 * (lo + hi);
      return 0.5 * (lo + hi);
    };
    if (!water()) {
      const ferrant::PropertyPackage pkg = package();
      return root([&](double t) { return pkg.RachfordRice(t, p, z()).beta < 1.0 ? -1.0 : 1.0; });
    }
    const double w = root([&](double t) { return water_toluene::Psat(a, t) - za * p; });
    const double o = root([&](double t) { return water_toluene::Psat(b, t) - (1.0 - za) * p; });
    return std::max(w, o);
  }
  // A stream `port` of `flow` by its composition and enthalpy `h`.
  Values stream(const std::string& port, double flow, double h) const {
    return {{port + ".F", flow}, {Of(port + ".Z", a), za}, {Of(port + ".Z", b), 1.0 - za}, {port + ".H", h}};
  }
};
const DryFluid kDryFluids[] = {{"water_toluene", "WATER", "TOLUENE", 0.3, 1.01325},
                               {"water_benzene", "WATER", "BENZENE", 0.3, 1.01325},
                               {"water_hexane", "WATER", "N-HEXANE", 0.3, 1.01325},
                               {"propane_n_butane", "PROPANE", "N-BUTANE", 0.5, 10.0}};

// The answer of a dry holder: T, all of its vapour `outflow` leaving (on
// `out`), no liquid (nor either liquid beside free water), and (where
// `duty` names it) the duty by the heat balance.
std::function<void(zek::Flowsheet&)> DryAnswer(const DryFluid& f, double t, double q = 0.0,
                                               const char* duty = nullptr, const char* out = "M.OUT_VAP.F") {
  return [=](zek::Flowsheet& fs) {
    auto get = [&](const std::string& path) { return water_toluene::Get(fs, path); };
    // A tray's outflow carries the vapour from below beside the feed.
    const double fed = std::string(out) == "M.FV_OUT" ? 100.0 + get("M.IN_VAP.F") : 100.0;
    EXPECT_NEAR(get("M.T"), t, 1e-3);
    EXPECT_NEAR(get("M.VF"), 1.0, 1e-9);
    if (f.water()) {
      EXPECT_NEAR(get("M.LF1"), 0.0, 1e-9);
      EXPECT_NEAR(get("M.LF2"), 0.0, 1e-9);
    } else {
      EXPECT_NEAR(get("M.LF"), 0.0, 1e-9);
    }
    EXPECT_NEAR(get(out), fed, 1e-6 * fed);
    if (duty != nullptr) {
      EXPECT_NEAR(get(std::string("M.") + duty), q, 1e-6);
    }
  };
}

std::vector<Row> DryRows() {
  std::vector<Row> rows;
  constexpr double flow = 100.0;
  for (const DryFluid& f : kDryFluids) {
    const double dew = f.dew(), tf = dew + 20.0, hf = f.vapour(tf), p = f.p;
    const std::string tag = std::string("_") + f.tag;
    auto stream = [&](const std::string& port) { return f.stream(port, flow, hf); };
    Row furnace{.name = "furnace_dry" + tag,
                .type = "FURNACE",
                .components = f.list(),
                .options = {{"VALIDPHASES", KRValue(f.phases())}, {"PDRIVEN", KRValue(false)}},
                .stubs = {{"IN_F", "f1"}},
                .fixes = Join({stream("IN_F.CONNECTION(\"f1\")"), {{"P", p}, {"QR", 0.0}}})};
    furnace.answer = DryAnswer(f, tf);
    furnace.listed = {"every option", "PDRIVEN false"};
    rows.push_back(furnace);
    Row heated = furnace;
    heated.name = "furnace_dry_heated" + tag;
    heated.fixes.back() = {"T", tf + 20.0};
    heated.frees = {"QR"};
    heated.answer = DryAnswer(f, tf + 20.0, flow * (f.vapour(tf + 20.0) - hf), "QR");
    rows.push_back(heated);
    const double tc = dew + 5.0;
    Row condenser{.name = "condenserzor_dry" + tag,
                  .type = "CONDENSERZOR",
                  .components = f.list(),
                  .options = {{"VALIDPHASES", KRValue(f.phases())}},
                  .stubs = {{"OUT_VAP", ""}},
                  .fixes = Join({stream("IN_VAP"),
                                 {{"IN_VAP.P", p}, {"RHOVIN", f.density(tf)}, {"C0", 2e-7},
                                  {"QR", flow * (f.vapour(tc) - hf)}}})};
    condenser.answer = DryAnswer(f, tc);
    condenser.listed = {"every option", R"(HEATOPT "Constant duty")"};
    rows.push_back(condenser);
    Row tray{.name = "stagezor_dry" + tag,
             .type = "STAGEZOR",
             .components = f.list(),
             .options = {{"VALIDPHASES", KRValue(f.phases())}, {"STAGENUMBER", KRValue(2)}},
             .stubs = {{"FON", "f1"}},
             .fixes = Join({stream("FON.CONNECTION(\"f1\")"),
                            {{"IN_LIQ.F", 0.0},
                             {"IN_LIQ.H", 0.0},
                             {Of("IN_LIQ.Z", f.a), f.za},
                             {Of("IN_LIQ.Z", f.b), 1.0 - f.za},
                             {Of("IN_VAP.Z", f.a), f.za},
                             {Of("IN_VAP.Z", f.b), 1.0 - f.za},
                             {"IN_VAP.H", hf},
                             {"IN_VAP.P", p + 0.01},
                             {"RHOVIN", f.density(tf)},
                             {"C0", 1e-6},
                             {"P", p},
                             {"COF_WEEP_RATE", 0.0},
                             {"STAGEAREA", 1.0},
                             {"L_WEIR", 1.2},
                             {"V", 1.0}}})};
    tray.answer = DryAnswer(f, tf, 0.0, nullptr, "M.FV_OUT");
    // Its liquids stand some 1e-20 off 0 at the answer, which the stage's
    // share of liquid 1 and its feed's read as none: 3 iterations each
    // (beside toluene the share held past its bound 1 crept there in 22,
    // 21 with the feed named in ONS).
    tray.iterations = 6;
    tray.listed = {"every stage", "every stage but the top", "simple tray or packing", "a tray",
                   "a tray, NHYPASS below 5", R"(HEATOPT "Constant duty")"};
    rows.push_back(tray);
    Row named = tray;
    named.name = "stagezor_dry_flashed_feed" + tag;
    named.options.push_back({"ONS", ZQ_StrSetValue("f1\"")});
    named.options.push_back({"FEEDVALIDPHASES", KRValue(f.phases())});
    for (auto& [path, value] : named.fixes)
      if (path == "FON.CONNECTION(\"f1\").H") path = "T_ONC(\"f1\")", value = tf;
    rows.push_back(named);
    if (!f.water()) continue;
    // Held at a given LEVEL, a reboiler or a bottom stage fed the vapour
    // at no duty has no steady state: no liquid stands at the level
    // (AtLevel below).
    Row reb{.name = "reboilerzor_dry_level" + tag,
            .type = "REBOILERZOR",
            .components = f.list(),
            .options = {{"VALIDPHASES", KRValue(kFreeWater)}},
            .fixes = Join({stream("IN_LIQ"),
                           {{"P", p}, {"LEVEL", 0.5}, {"DIAM", 1.0}, {"HT", 2.0}, {"V", 3.141592653589793 / 2},
                            {"QR", 0.0}}})};
    reb.listed = {"every option", "a steady state", R"(HEATOPT "Constant duty")"};
    rows.push_back(reb);
    Row bottom{.name = "stagezor_dry_bottom_level" + tag,
               .type = "STAGEZOR",
               .components = f.list(),
               .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(3)}},
               .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
               .fixes = Join({stream("FON.CONNECTION(\"f1\")"),
                              {{"IN_LIQ.F", 0.0},
                               {"IN_LIQ.H", 0.0},
                               {Of("IN_LIQ.Z", f.a), f.za},
                               {Of("IN_LIQ.Z", f.b), 1.0 - f.za},
                               {"P", p},
                               {"LEVEL", 0.3},
                               {"QR", 0.0}}})};
    bottom.listed = {"every stage", "every stage but the top", "the last stage", R"(HEATOPT "Constant duty")"};
    rows.push_back(bottom);
  }
  return rows;
}

// A reboiler or a bottom stage held at a given LEVEL, fed the vapour past
// its dew point at no duty: no steady state, since no liquid stands at
// the level; refused by its given values before any Newton step.
bool AtLevel(const Row& r) { return r.name.find("_level_") != std::string::npos; }
const DryFluid& FluidOf(const Row& r) {
  for (const DryFluid& f : kDryFluids)
    if (r.name.ends_with(std::string("_") + f.tag)) return f;
  ADD_FAILURE() << r.name << " names no fluid";
  return kDryFluids[0];
}
// The number that follows `after` in `text`, NaN where none.
double NumberAfter(const std::string& text, const std::string& after) {
  const size_t at = text.find(after);
  return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + after.size(), nullptr);
}
constexpr const char* kStandsDry = "M: the vessel stands dry, and cannot hold its given LEVEL = ";

class FreeWaterDry : public ::testing::TestWithParam<Row> {};
TEST_P(FreeWaterDry, GivenValuesThatCannotBeAreRefusedByPath) {
  const Row& r = GetParam();
  input_list::ExpectImpossibleGivenValuesRefusedByPath(r, zek::Phase::Steady,
                                                       AtLevel(r) ? kStandsDry : std::string());
}
TEST_P(FreeWaterDry, SolveFromTheDefaults) {
  const Row& r = GetParam();
  if (!AtLevel(r)) {
    input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(r));
    return;
  }
  // Refused by name before any step: the vessel, its LEVEL, the dew point
  // of all that enters (the hand's: the higher of the two liquids' own,
  // taken immiscible, which the package's split with the water apart
  // meets to its activities), the duty that brings it there (all of it
  // vapour at that dew point, less what the feed brings at 20 K above
  // the hand's), and the outflow to give at 0 in LEVEL's place.
  const bool reboiler = std::string(r.type) == "REBOILERZOR";
  const std::string level = reboiler ? "0.5 m" : "0.3 m";
  const std::string instead = reboiler ? "Give its bottoms OUT_B.F at 0 in LEVEL's place"
                                       : "Give its draw LIQDRAW.CONNECTION(\"d1\").F at 0 in LEVEL's place";
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_FALSE(solved.ok);
  EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
  const std::string& m = solved.message;
  for (const std::string& part : {std::string("given values that cannot be together"), kStandsDry + level,
                                  std::string("all that enters it, 100 kmol/h, is vapour past its dew point of "),
                                  std::string("at its duty QR = 0 GJ/h"), instead})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  const DryFluid& f = FluidOf(r);
  const double dew = NumberAfter(m, "its dew point of ");
  EXPECT_NEAR(dew, f.dew(), 0.5) << m;
  const double fed = 100.0 * f.vapour(f.dew() + 20.0), dry = 100.0 * f.vapour(dew) - fed;
  EXPECT_NEAR(NumberAfter(m, "which passes the "), dry, 1e-3 * std::fabs(dry)) << m;
}
TEST_P(FreeWaterDry, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Holders, FreeWaterDry, ::testing::ValuesIn(DryRows()), input_list::NameOf);

}  // namespace
namespace {
// The refusal's advice followed: its bottoms given at 0 in LEVEL's place,
// the reboiler fed the vapour stands dry, all of it leaving as vapour.
TEST(ReboilerzorDryAdvice, GivenItsBottomsAtZeroItStandsDry) {
  for (const Row& given : DryRows()) {
    if (given.name.rfind("reboilerzor_dry_level", 0) != 0) continue;
    SCOPED_TRACE(given.name);
    Row r = given;
    std::erase_if(r.fixes, [](const auto& v) { return v.first == "LEVEL"; });
    r.fixes.push_back({"OUT_B.F", 0.0});
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_TRUE(solved.ok) << solved.message;
    EXPECT_LE(solved.newton.iterations, 30);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "LEVEL"), 0.0, 1e-9);
    EXPECT_NEAR(input_list::ValueAt(s.fs, "OUT_VAP.F"), input_list::ValueAt(s.fs, "IN_LIQ.F"), 1e-9);
  }
}
}  // namespace

// The reversible tray with its vapour running back: the vapour inlet's
// pressure 0.01 bar below the tray's, so the signed orifice law drives the
// tray's own vapour down through it (some 20 kmol/h at 1 atm, 50 to 60
// at 10 bar, whatever the feed), and the vapour above, its reverse state
// the mix as vapour at the steam's temperature, is drawn in to keep it.
// Under
// free water (water beside toluene and n-hexane at 1 atm, n-pentane at 10
// bar) and under "Vapor-Liquid" (n-hexane and n-heptane, propane with
// n-butane at 10 bar, methanol with water at 1 atm), each from its
// defaults, fed the mix at 60 C at each of the table's flows; what stands
// on the tray there:
//  - at 100 kmol/h and at 1e5 liquid and vapour (Wet): with free water at
//    the heteroazeotrope (the water pure, at its own vapour pressure in
//    the vapour, the vapour over the hydrocarbons' liquid by the package's
//    ratios), the vapour over the liquid by the ratios alike without it.
//    At 1e5 the vapour drawn in is what heats the feed to its bubble
//    point (from some 700 kmol/h to 28000), or, where the feed at 60 C
//    already stands past it (propane with n-butane at 10 bar), the vapour
//    it flashes rises past what runs back;
//  - at 1e-3 kmol/h no liquid (Dry): the vapour drawn in, superheated,
//    boils the feed off and passes down all vapour, y = z, at the
//    temperature of the mix's enthalpy, past its dew point by hand (the
//    vapour pressures: free water and the hydrocarbon apart, Raoult's sum
//    without, whose dew point the activities of methanol with water, at
//    least 1, only lower);
//  - at 1e5 on the tray of 1 m3 over 1 m2 (Flooded) where the weir cannot
//    pass the feed's liquid (its volume at 60 C, the least it has up to
//    its bubble point) at the stage's full height, UEC7 L_WEIR ((V /
//    STAGEAREA - HT_WEIR) UCF2)^1.5: refused by name, the liquid filling
//    the stage, with what to give.  Following that advice, a V of 2 m3 for
//    the same STAGEAREA, the tray stands Wet.
// Wherever it stands, each component and the heat balance over the feed
// and the vapour drawn in against the liquid out, the stage's own vapour
// sent down and any that rises, on the package's enthalpies at T.  Where
// it solves, the start walk alone already sends back through the orifice
// what the answer does (to the start's shot, far inside 1e-9): the
// orifice's density is the flashed vapour's, not the type's.
enum class Stands { Wet, Dry, Flooded };
TEST(FreeWaterBeside, TheReversibleTrayWithItsVapourRunningBack) {
  const Mix kPropaneButane{{"PROPANE", "N-BUTANE"}, {0.3, 0.7}}, kMethanolWater{{"METHANOL", "WATER"}, {0.4, 0.6}};
  std::vector<ReversibleCase> cases(std::begin(kReversibleCases), std::end(kReversibleCases));
  cases.push_back({kPropaneButane, 10.0, 90.0, "Vapor-Liquid"});
  cases.push_back({kMethanolWater, 1.01325, 110.0, "Vapor-Liquid"});
  struct Feed {
    double fed, v;
  };
  for (const Feed& at : {Feed{1e-3, 1.0}, Feed{100.0, 1.0}, Feed{1e5, 1.0}, Feed{1e5, 2.0}})
    for (const ReversibleCase& c : cases) {
      SCOPED_TRACE(c.mix.list() + " " + c.phases + " fed " + std::to_string(at.fed) + " kmol/h, V " +
                   std::to_string(at.v));
      Row r = MixTray("tray", c.mix, c.p, c.steam, Above::Reverse, c.phases);
      for (auto& [path, value] : r.fixes)
        if (path == "IN_VAP.P")
          value = c.p - 0.01;
        else if (path == "FON.CONNECTION(\"f1\").F")
          value = at.fed;
        else if (path == "V")
          value = at.v;
      // The start walk alone, on a sheet of its own: the flow that runs
      // back as the orifice's start puts it.
      input_list::Sheet walked(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(walked, r));
      {
        zek::SetSolutionMode(1);
        zek::SetTime(0.0);
        if (walked.fs.NeedsBuild()) {
          ASSERT_TRUE(walked.fs.Build().ok);
        }
        zek::Assembly a(walked.fs);
        ASSERT_TRUE(a.Assemble() && a.Precall()) << a.Error();
        zek::RunStartWalk(walked.fs);
      }
      const double startedBack = -water_toluene::Get(walked.fs, "M.IN_VAP.F");
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
      auto get = [&](const std::string& path) { return water_toluene::Get(s.fs, "M." + path); };
      const ferrant::PropertyPackage pkg = c.mix.package();
      const double height = get("V") / get("STAGEAREA") - get("HT_WEIR"),
                   weir = get("UEC7") * get("L_WEIR") * std::pow(height * get("UCF2"), 1.5);
      const Stands stands = at.fed / pkg.LiquidMolarDensity(60.0, c.mix.z).v > weir ? Stands::Flooded
                            : at.fed < 1.0                                        ? Stands::Dry
                                                                                  : Stands::Wet;
      if (stands == Stands::Flooded) {
        ASSERT_FALSE(solved.ok) << "stands on a weir that cannot pass its feed";
        for (const char* part : {"M: the liquid fills the stage", "V = 1 m3",
                                 "give a larger V for its STAGEAREA, or a longer L_WEIR"})
          EXPECT_NE(solved.message.find(part), std::string::npos) << part << "\n" << solved.message;
        continue;
      }
      ASSERT_TRUE(solved.ok) << solved.message;
      EXPECT_LE(solved.newton.iterations, 30);
      const double t = get("T"), p = get("P"), down = -get("IN_VAP.F"), top = get("FV_OUT");
      const double drawn = std::max(-top, 0.0), rises = std::max(top, 0.0);
      EXPECT_GT(down, 1.0) << "the vapour runs down";
      EXPECT_NEAR(startedBack, down, 1e-9 * down) << "the start runs back what the answer does";
      EXPECT_LT(get("LEVEL"), height + get("HT_WEIR")) << "the liquid below the stage's top";
      const std::vector<double> x = Composition(s.fs, "X", c.mix), y = Composition(s.fs, "Y", c.mix);
      const bool freeWater = std::string(c.phases) == kFreeWater;
      const double feed = get("FON.CONNECTION(\"f1\").F"), out = get("FL_OUT"), hFed = get("FON.CONNECTION(\"f1\").H");
      if (stands == Stands::Wet) {
        const std::vector<double> x1 = freeWater ? Composition(s.fs, "X1", c.mix) : x;
        if (freeWater) {
          EXPECT_GT(get("LF2"), 1e-3) << "free water";
          EXPECT_NEAR(get(Of("X2", "WATER")), 1.0, 1e-9);
          EXPECT_NEAR(y[0] * p, water_toluene::Psat("WATER", t), 1e-7 * p);
          EXPECT_NEAR(t, FreeWaterBubble(c.mix, p), 1.0);
        }
        const std::vector<ferrant::Deriv> k = c.mix.nrtl().KValues(t, p, x1);
        for (std::size_t i = freeWater ? 1 : 0; i < y.size(); ++i)
          EXPECT_NEAR(y[i], k[i].v * x1[i], 1e-9) << c.mix.names[i];
      } else {
        EXPECT_GT(drawn, 0.0) << "the vapour above is drawn in";
        EXPECT_NEAR(get("VF"), 1.0, 1e-9);
        EXPECT_NEAR(out, 0.0, 1e-9) << "no liquid leaves";
        for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], c.mix.z[i], 1e-9) << c.mix.names[i];
        const double h = (feed * hFed + drawn * get("OUT_VAP.H_REV")) / (feed + drawn);
        EXPECT_NEAR(pkg.VapourEnthalpy(t, c.mix.z).v, h, 1e-9 * std::fabs(h));
        // Past the dew point: no component, nor the hydrocarbons' liquid
        // beside free water, at its vapour pressure.
        double raoult = 0.0;
        for (std::size_t i = freeWater ? 1 : 0; i < y.size(); ++i)
          raoult += y[i] * p / water_toluene::Psat(c.mix.names[i], t);
        EXPECT_LT(raoult, 1.0);
        if (freeWater) {
          EXPECT_LT(y[0] * p, water_toluene::Psat("WATER", t));
        }
      }
      for (std::size_t i = 0; i < y.size(); ++i) {
        const double in = feed * c.mix.z[i] + drawn * c.mix.z[i];
        EXPECT_NEAR(out * x[i] + (down + rises) * y[i], in, 1e-8 * (feed + drawn)) << c.mix.names[i];
      }
      const double heatIn = feed * hFed + drawn * get("OUT_VAP.H_REV") + get("Q"),
                   heatOut = out * pkg.LiquidEnthalpy(t, x).v + (down + rises) * pkg.VapourEnthalpy(t, y).v;
      EXPECT_NEAR(heatOut, heatIn, 1e-8 * (std::fabs(heatIn) + std::fabs(heatOut)));
    }
}
