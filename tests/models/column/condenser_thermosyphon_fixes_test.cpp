// What the condenser's and the thermosyphon reboiler's README rows list as the
// user's fixes, per heat option: exactly those values on the model alone
// make a square system that solves, with every value read and needed
// (input_list.h).  The inlet's temperature is among them only
// where the log-mean difference reads it.  Then the inlet cut: under a
// given duty, and the reboiler's draw under a medium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/feed_cuts.h"

namespace {

using property_test::Of;
using input_list::Options;
using input_list::Row;
using input_list::Values;

Values Join(std::initializer_list<Values> parts) {
  Values out;
  for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}

// --- the condenser: benzene-toluene vapour at 100 °C and 1 atm ---
constexpr double kVapour[2] = {0.5, 0.5};
Values Vapour(bool t = false) {
  Values v = {{"VAPIN.F", 100.0},
              {Of("VAPIN.Z", "BENZENE"), kVapour[0]},
              {Of("VAPIN.Z", "TOLUENE"), kVapour[1]},
              {"VAPIN.P", 1.01325},
              {"VAPIN.H", Package().VapourEnthalpy(100.0, kVapour).v},
              {"P_DIFF", 0.0}};
  if (t) v.push_back({"VAPIN.T", 100.0});
  return v;
}
// `listed` the README row of its heat option.
Row Condenser(const std::string& name, const char* listed, Options options, Values fixes) {
  return {.name = "condenser_" + name,
          .type = "CONDENSER",
          .components = "BENZENE\"TOLUENE\"",
          .options = std::move(options),
          .fixes = std::move(fixes),
          .listed = {"every HEATOPT", listed}};
}

// --- the reboiler: benzene-toluene liquid at 100 °C and 1.2 bar ---
constexpr double kLiquid[2] = {0.4, 0.6};
Values Liquid(bool t = false) {
  Values v = {{"PUMPIN.F", 100.0},
              {Of("PUMPIN.Z", "BENZENE"), kLiquid[0]},
              {Of("PUMPIN.Z", "TOLUENE"), kLiquid[1]},
              {"PUMPIN.P", 1.2},
              {"PUMPIN.H", Package().LiquidEnthalpy(100.0, kLiquid).v},
              {"P_DROPR", 0.0}};
  if (t) v.push_back({"PUMPIN.T", 100.0});
  return v;
}
// Starts of the log-mean cases: the boiling side near 105 °C, the medium
// a few degrees below its inlet.
const Values kBoiling = {{"T", 105.0}, {"PFLASH2(1).T", 105.0}, {"TMED_OUT", 145.0}, {"LMTD", 45.0}, {"UA", 6.0}};
Row Reboiler(const std::string& name, const char* listed, Options options, Values fixes, Values starts = {}) {
  return {.name = "thermosyphon_" + name,
          .type = "THERMOSYPHON",
          .components = "BENZENE\"TOLUENE\"",
          .options = std::move(options),
          .fixes = std::move(fixes),
          .starts = std::move(starts),
          .listed = {"every HEATOPT", listed}};
}

Options Heat(const char* option) { return {{"HEATOPT", KRValue(option)}}; }
Options Film() { return {{"HEATOPT", KRValue("LMTD")}, {"HTCOPT", KRValue("Film Coefficient")}}; }

const std::vector<Row> kRows = {
    Condenser("constant_duty", R"("Constant duty")", {}, Join({Vapour(), {{"QR", -1.0}}})),
    Condenser("constant_temperature", R"("Constant temperature")", Heat("Constant temperature"),
              Join({Vapour(), {{"TMED", 20.0}, {"UA", 50.0}}})),
    // Cooling water at 25 C, the temperature the types start from.
    Condenser("lmtd", R"("LMTD")", Heat("LMTD"),
              Join({Vapour(true), {{"TMED_IN", 25.0}, {"UA", 50.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}}})),
    Condenser("evaporating", R"("Evaporating")", Heat("Evaporating"),
              Join({Vapour(), {{"TMED", 20.0}, {"UA", 1.0}, {"FL_MED", 500.0}, {"LAMBDA_HEAT", 2.2}}})),
    Condenser("film_coefficients", R"("Film Coefficient")", Film(),
              Join({Vapour(true),
                    {{"TMED_IN", 20.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}, {"A_EXCH", 10.0},
                     {"HTC_PROC_REF", 1.0}, {"HTC_MED_REF", 2.0}}})),

    Reboiler("constant_duty", R"("Constant duty")", {}, Join({Liquid(), {{"QR", 1.0}, {"V", 1.0}, {"VL", 0.5}}})),
    Reboiler("constant_temperature", R"("Constant temperature")", Heat("Constant temperature"),
             Join({Liquid(), {{"TMED", 150.0}, {"UA", 50.0}}})),
    Reboiler("condensing", R"("Condensing")", Heat("Condensing"),
             Join({Liquid(), {{"TMED", 150.0}, {"UA", 50.0}, {"FL_MED", 500.0}, {"LAMBDA_HEAT", 2.0}}})),
    Reboiler("lmtd", R"("LMTD")", Heat("LMTD"),
             Join({Liquid(true), {{"TMED_IN", 150.0}, {"UA", 10.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}}}),
             kBoiling),
    // The medium's holdup: the outlet temperature a state, no inlet
    // temperature read.
    Reboiler("dynamic", R"("Dynamic")", Heat("Dynamic"),
             Join({Liquid(),
                   {{"TMED_IN", 150.0}, {"UA", 50.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}, {"MASS_MED", 100.0}}})),
    Reboiler("film_coefficients", R"("Film Coefficient")", Film(),
             Join({Liquid(true),
                   {{"TMED_IN", 150.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}, {"A_EXCH", 10.0},
                    {"HTC_PROC_REF", 1.0}, {"HTC_MED_REF", 2.0}}}),
             kBoiling),
};

class HeaterFixes : public ::testing::TestWithParam<Row> {};
TEST_P(HeaterFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(HeaterFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

TEST_P(HeaterFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// Every given value a run from the row's steady state weighs, changed
// between two calls to each kind it cannot be, is refused by path before
// any step, as a start refuses it (row_given_sweep.h).
TEST_P(HeaterFixes, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(HeatOptions, HeaterFixes, ::testing::ValuesIn(kRows), input_list::NameOf);


// --- the feed cut --------------------------------------------------------------------------------

// A duty given with nothing flowing through has no steady state: the
// condenser's and the reboiler's "Constant duty" with their inlet cut are
// refused before any Newton step, naming the duty, the flow and what to
// give instead.
TEST(HeaterCutByDuty, IsRefusedNamingTheDutyAndTheFlow) {
  for (const Row& r : kRows) {
    if (!r.options.empty()) continue;  // the default heat option, "Constant duty"
    SCOPED_TRACE(r.name);
    const bool condenser = std::string(r.type) == "CONDENSER";
    Row cut = r;
    for (auto& [path, value] : cut.fixes)
      if (path == "VAPIN.F" || path == "PUMPIN.F") value = 0.0;
    input_list::Sheet s(cut);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, cut));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_FALSE(solved.ok);
    EXPECT_EQ(solved.newton.iterations, 0);
    const std::string duty = condenser ? "the duty QR = -1 GJ/h is given with no flow" : "the duty QR = 1 GJ/h is given with no flow";
    const std::string flow = condenser ? "the inlet's VAPIN.F with the feeds on FON = 0 kmol/h" : "the draw's PUMPIN.F = 0 kmol/h";
    for (const std::string& part :
         {duty, flow, std::string("give a flow, or a heat option that takes the duty from the medium")})
      EXPECT_NE(solved.message.find(part), std::string::npos) << part << "\n" << solved.message;
  }
}

}  // namespace

// --- the draw cut under a medium ---------------------------------------------------------

namespace {

// A reboiler's draw of `names` at `z`, liquid at `t` and `p`, `flow` drawn.
struct Draw {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  double t, p;
};
const Draw kDraws[] = {
    {"benzene_toluene", {"BENZENE", "TOLUENE"}, {0.4, 0.6}, 100.0, 1.2},
    {"methanol_water", {"METHANOL", "WATER"}, {0.5, 0.5}, 75.0, 1.05},
    {"water", {"WATER"}, {1.0}, 100.0, 1.2},
    {"propane_butane", {"PROPANE", "N-BUTANE"}, {0.4, 0.6}, 40.0, 10.0},
};

ferrant::PropertyPackage PackageOf(const Draw& d) {
  return ferrant::PropertyPackage(property_test::Components(d.names));
}

Values DrawOf(const Draw& d, double flow) {
  Values v = {{"PUMPIN.F", flow}, {"PUMPIN.P", d.p}, {"PUMPIN.H", PackageOf(d).LiquidEnthalpy(d.t, d.z).v},
              {"P_DROPR", 0.0}};
  for (size_t c = 0; c < d.names.size(); ++c) v.push_back({Of("PUMPIN.Z", d.names[c]), d.z[c]});
  return v;
}

// A medium's heat option and what it is given, its temperature `tMedium`
// (TMED, or the inlet's TMED_IN under "Dynamic").
struct Medium {
  const char* option;
  Values given;
};
Values MediumAt(const Medium& m, double tMedium) {
  Values v = m.given;
  v.push_back({std::string(m.option) == "Dynamic" ? "TMED_IN" : "TMED", tMedium});
  return v;
}
const Medium kMedia[] = {
    {"Constant temperature", {{"UA", 50.0}}},
    {"Condensing", {{"UA", 50.0}, {"FL_MED", 500.0}, {"LAMBDA_HEAT", 2.0}}},
    {"Dynamic", {{"UA", 50.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}, {"MASS_MED", 100.0}}},
};

Row CutRow(const Draw& d, const Medium& m, double tMedium, double flow = 0.0) {
  return {.name = d.name,
          .type = "THERMOSYPHON",
          .components = property_test::ListOf(d.names),
          .options = Heat(m.option),
          .fixes = Join({DrawOf(d, flow), MediumAt(m, tMedium)})};
}

}  // namespace

// With the draw cut nothing carries heat away from the tubes: a medium's
// duty is 0 and the process side stands at the medium's temperature,
// hotter or colder than the draw, over each medium, four fluids (one of
// them a single component) and a medium 40 K above and 15 K below the
// draw.  Its outlets hold the package's state there (the split and
// enthalpy at the medium's temperature and the heater's pressure), and
// H_DIFF is what a mole drawn would take up to reach it; under "Dynamic"
// the medium leaves at its inlet temperature.  The same rows drawing 100
// kmol/h take the duty the medium passes at the answer.
TEST(ReboilerCutUnderAMedium, StandsAtTheMediumsTemperatureWithNoDuty) {
  for (const Medium& m : kMedia)
    for (const Draw& d : kDraws)
      for (const double above : {40.0, -15.0}) {
        const double tMedium = d.t + above;
        SCOPED_TRACE(std::string(m.option) + ", " + d.name + ", medium at " + std::to_string(tMedium) + " C");
        const ferrant::PropertyPackage pkg = PackageOf(d);
        for (const double flow : {0.0, 100.0}) {
          const Row r = CutRow(d, m, tMedium, flow);
          input_list::Sheet s(r);
          ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
          const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
          ASSERT_TRUE(solved.ok) << solved.message;
          auto at = [&](const char* path) { return input_list::ValueAt(s.fs, path); };
          const double t = at("T"), hIn = at("PUMPIN.H");
          if (flow > 0.0) {
            // Fed: the duty is the draw's enthalpy change to T (a single
            // component boiling at T parts as the answer's VF says).
            const double h = d.names.size() > 1 ? pkg.EquilibriumEnthalpy(t, d.p, d.z)
                                                : (1.0 - at("VF")) * pkg.LiquidEnthalpy(t, d.z).v +
                                                      at("VF") * pkg.VapourEnthalpy(t, d.z).v;
            EXPECT_NEAR(at("Q"), flow * (h - hIn), 1e-8);
            continue;
          }
          EXPECT_NEAR(t, tMedium, 1e-6);
          EXPECT_NEAR(at("Q"), 0.0, 1e-10);
          EXPECT_NEAR(at("QR"), 0.0, 1e-10);
          EXPECT_NEAR(at("H_DIFF"), pkg.EquilibriumEnthalpy(tMedium, d.p, d.z) - hIn, 1e-8);
          EXPECT_NEAR(at("VF"), pkg.RachfordRice(tMedium, d.p, d.z).beta, 1e-7);
          if (std::string(m.option) == "Dynamic") {
            EXPECT_NEAR(at("TMED_OUT"), tMedium, 1e-6);
          }
        }
      }
}

// Where no steady state with the draw cut is reached, the solve is
// refused before any Newton step, naming the draw and what to give: under
// "LMTD" the process side would stand at the medium's inlet temperature,
// where the log mean is 0 with an unbounded slope; with UA taken from the
// draw ("Power-Law Process"), or given at 0, no heat passes and nothing
// fixes the state.  (Drawing, UA 0 is taken: the heater passes no heat.)
TEST(ReboilerCutUnderAMedium, IsRefusedWhereTheMediumCannotSettleIt) {
  const Draw& d = kDraws[0];
  struct Refused {
    Options options;
    Values given;
    std::vector<std::string> parts;
    Values starts;  // of the row drawing
  };
  const std::vector<Refused> cases = {
      {Heat("LMTD"),
       {{"PUMPIN.T", d.t}, {"TMED_IN", 150.0}, {"UA", 10.0}, {"HEATCP", 4.2}, {"FL_MED", 20000.0}},
       {"the draw is cut, PUMPIN.F = 0 kmol/h, under \"LMTD\"", "leaves at its TMED_IN = 150 C",
        "give a draw, or \"Constant temperature\" with TMED at TMED_IN"},
       kBoiling},
      {{{"HEATOPT", KRValue("Constant temperature")},
        {"HTCOPT", KRValue("Power-Law Process")},
        {"HTCBASIS", KRValue("Mole")}},
       {{"TMED", 150.0}, {"UA_REF", 50.0}, {"F_REF", 100.0}},
       {"the draw is cut, PUMPIN.F = 0 kmol/h, and HTCOPT \"Power-Law Process\" takes UA from the draw",
        "the heater's temperature is not determined by the given values", "or HTCOPT \"Fixed\""},
       {}},
      {Heat("Constant temperature"),
       {{"TMED", 150.0}, {"UA", 0.0}},
       {"the draw is cut, PUMPIN.F = 0 kmol/h, and UA = 0: no heat passes",
        "the heater's temperature is not determined by the given values", "or UA above 0"},
       {}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.parts.front());
    const Row r{.name = "cut",
                .type = "THERMOSYPHON",
                .components = property_test::ListOf(d.names),
                .options = c.options,
                .fixes = Join({DrawOf(d, 0.0), c.given})};
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    ASSERT_FALSE(solved.ok);
    EXPECT_EQ(solved.newton.iterations, 0);
    for (const std::string& part : c.parts)
      EXPECT_NE(solved.message.find(part), std::string::npos) << part << "\n" << solved.message;
    // Drawing, the same values solve.
    const Row fed{.name = "fed", .type = r.type, .components = r.components, .options = r.options,
                  .fixes = Join({DrawOf(d, 100.0), c.given}), .starts = c.starts};
    input_list::Sheet f(fed);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(f, fed));
    const zek::SolveResult drawn = zek::SolveSteadyState(f.fs);
    EXPECT_TRUE(drawn.ok) << drawn.message;
  }
}

// The draw closed during a run, over an hour from a steady start at 100
// kmol/h, at relTol 1e-4 to 1e-10: the run reaches the cut state of the
// steady solve (the medium's temperature, no duty) and stays there, under
// the medium with a holdup of its own ("Dynamic") and without one.
class ReboilerDrawClosedInARun : public ::testing::TestWithParam<std::tuple<int, double>> {};
TEST_P(ReboilerDrawClosedInARun, EndsAtTheMediumsTemperatureWithNoDuty) {
  const Medium& m = kMedia[std::get<0>(GetParam())];
  const double relTol = std::get<1>(GetParam());
  const Draw& d = kDraws[1];
  const double tMedium = d.t + 40.0;
  const Row r = CutRow(d, m, tMedium, 100.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.PUMPIN.F", 0.5, 1.5, 0.0)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
  auto at = [&](const char* path) { return input_list::ValueAt(s.fs, path); };
  EXPECT_EQ(at("PUMPIN.F"), 0.0);
  EXPECT_NEAR(at("T"), tMedium, 1e-6);
  EXPECT_NEAR(at("Q"), 0.0, 1e-8);
  EXPECT_NEAR(at("H_DIFF"), PackageOf(d).EquilibriumEnthalpy(tMedium, d.p, d.z) - at("PUMPIN.H"), 1e-8);
}
INSTANTIATE_TEST_SUITE_P(MediaAndTolerances, ReboilerDrawClosedInARun,
                         ::testing::Combine(::testing::Values(0, 2), ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "constant_temperature" : "dynamic") +
                                  "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(std::get<1>(info.param)))));
                         });

// The draw cut and restored during a run: the reboiler holds no process
// holdup (V and VL only shape the duty's ramp), so what it is drawn leaves
// it at once, and its draw cut is its shut-in.  From a steady start at 100
// kmol/h, the draw cut to nothing or to a 1e-9 kmol/h trickle at 0.5 h and
// restored at 1.5 h, at once or by ramps over 0.1 h, at relTol 1e-4, 1e-6
// and 1e-8, under a medium of no holdup ("Constant temperature") and of
// one ("Dynamic"), 40 K above the draw, for three fluids.  Cut, the
// process side stands at the medium's temperature with no duty (the
// trickle's some 1e-9 GJ/h); restored, a medium's time (MASS_MED over
// FL_MED, 0.005 h) later it is back at the steady state solved apart, its
// duty the draw's enthalpy change to its temperature.
class ReboilerDrawCutInARun
    : public ::testing::TestWithParam<std::tuple<const Draw*, int, feed_cuts::FeedCut>> {};
TEST_P(ReboilerDrawCutInARun, StandsAtTheMediumsTemperatureAndReturnsToItsSteadyState) {
  const auto& [d, medium, c] = GetParam();
  const Medium& m = kMedia[medium];
  const double tMedium = d->t + 40.0, flow = 100.0;
  const Row r = CutRow(*d, m, tMedium, flow);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto at = [&](const char* path) { return input_list::ValueAt(s.fs, path); };
  const double t0 = at("T"), q0 = at("Q"), vf0 = at("VF"), hIn = at("PUMPIN.H");
  const ferrant::PropertyPackage pkg = PackageOf(*d);
  if (d->names.size() > 1) {
    ASSERT_NEAR(q0, flow * (pkg.EquilibriumEnthalpy(t0, d->p, d->z) - hIn), 1e-8);
  }
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow draw{flow, c, 0.5, 1.5};
  ASSERT_NO_FATAL_FAILURE(draw.Schedule(run, "M.PUMPIN.F"));
  ASSERT_TRUE(run.IntegrateTo(1.4)) << run.Report().Summary();
  EXPECT_NEAR(at("PUMPIN.F"), c.cut, 1e-15);
  EXPECT_NEAR(at("T"), tMedium, 1e-6);
  EXPECT_NEAR(at("Q"), 0.0, 1e-8);
  EXPECT_NEAR(at("H_DIFF"), pkg.EquilibriumEnthalpy(tMedium, d->p, d->z) - hIn, 1e-8);
  ASSERT_TRUE(run.IntegrateTo(3.0)) << run.Report().Summary();
  EXPECT_EQ(at("PUMPIN.F"), flow);
  EXPECT_NEAR(at("T"), t0, 1e-6);
  EXPECT_NEAR(at("Q"), q0, 1e-6 * std::fabs(q0));
  EXPECT_NEAR(at("VF"), vf0, 1e-7);
}
INSTANTIATE_TEST_SUITE_P(MediaAndCuts, ReboilerDrawCutInARun,
                         ::testing::Combine(::testing::Values(&kDraws[0], &kDraws[1], &kDraws[3]),
                                            ::testing::Values(0, 2), ::testing::ValuesIn(feed_cuts::FeedCuts())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)->name) +
                                  (std::get<1>(info.param) == 0 ? "_constant_temperature_" : "_dynamic_") +
                                  feed_cuts::Name({std::get<2>(info.param), info.index});
                         });
