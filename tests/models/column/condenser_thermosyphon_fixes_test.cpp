// What the condenser's and the thermosyphon reboiler's README rows list as the
// user's fixes, per heat option: exactly those values on the model alone
// make a square system that solves, with every value read and needed
// (input_list.h).  The inlet's temperature is among them only
// where the log-mean difference reads it.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"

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
