// Given values that a newcomer slips a unit on, as met on a flash drum (a
// column stage used as one) and a heater: a temperature given in K where
// the models take °C, a pressure in kPa where they take bar, a duty that
// would boil away or condense the whole feed.  Each is noted before the
// solve as host information, by its path, why it looks so and what to
// give instead, and where the solve then fails its message says it
// first; the value meant gives no note and solves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_messages.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

constexpr double kKelvin = 273.15;
// The head of the notes, the first on its line: a message's first line
// names the cause.
const std::string kHead = "given values that look mistaken: ";

// A component's critical temperature, °C, as a note shows it.
std::string Critical(const char* name) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", ferrant::FindComponent(name)->tc - kKelvin);
  return text;
}

// A component's normal boiling point, °C, as a note shows it.
std::string Boiling(const char* name) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", ferrant::FindComponent(name)->tb - kKelvin);
  return text;
}

// The notes said as host information since the last clear.
std::string Noted() {
  std::string out;
  for (size_t k = 0; k < zek::diagnostics().size(); ++k)
    if (zek::diagnosticLevels()[k] == zek::MessageLevel::Information &&
        zek::diagnostics()[k].rfind("given values that look mistaken:", 0) == 0)
      out += zek::diagnostics()[k] + "\n";
  return out;
}

struct Row {
  std::string name;
  Values changed;  // over the model's given values
  // Empty: no note, and the solve answers; else the note's first line
  // (after the head) begins with `note`, and holds each of `said`.
  std::string note;
  std::vector<std::string> said;
  // A row without a note answers (else it only says nothing).
  bool solves = true;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// What a row's solve must show: no note and an answer, or the note said
// before the solve, and first in the message of a solve that fails.
void Expect(const Row& r, const zek::SolveResult& s, const std::string& noted) {
  if (r.note.empty()) {
    EXPECT_EQ(noted, "") << noted;
    if (r.solves) {
      EXPECT_TRUE(s.ok) << s.message;
    }
    return;
  }
  EXPECT_EQ(noted.rfind(kHead + r.note, 0), 0u) << noted;
  for (const std::string& part : r.said) EXPECT_NE(noted.find(part), std::string::npos) << part << "\n" << noted;
  if (!s.ok) {
    EXPECT_EQ(s.message.rfind(kHead + r.note, 0), 0u) << s.message;
  }
}

// --- the flash drum: 100 kmol/h of methanol and water half and half at
// 105 °C and 1 atm, a vapour the drum's duty of -1.5 GJ/h partly
// condenses; the vapour leaves at 1 atm, the liquid over the weir.
const std::string kFeed = "FON.CONNECTION(\"f1\").";

class Drum : public property_test::Sheet {
 public:
  Drum() : Sheet("S1.") {}
  void Make(const Values& changed) {
    ASSERT_NO_FATAL_FAILURE(Add("STAGE", "S1", property_test::ListOf({"METHANOL", "WATER"})));
    ASSERT_NO_FATAL_FAILURE(Set("STAGENUMBER", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("STAGETYPE", KRValue(2)));
    ASSERT_NO_FATAL_FAILURE(Set("ONS", ZQ_StrSetValue("f1\"")));
    ASSERT_TRUE(fs.ConnectStub("S1.FON", "f1")) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    Values given = {{kFeed + "F", 100.0}, {Of(kFeed + "Z", "METHANOL"), 0.5}, {Of(kFeed + "Z", "WATER"), 0.5},
                    {kFeed + "T", 105.0}, {kFeed + "P", 1.01325}, {kFeed + "V", 0.1}, {kFeed + "FRAC", 1.0},
                    {"T_ONC(\"f1\")", 105.0}, {"P_RATON(\"f1\")", 1.0}, {"VAPOUT.P", 1.01325}, {"P_DIFF", 0.0},
                    {"LIQIN.F", 0.0}, {"LIQIN.H", 0.0}, {Of("LIQIN.Z", "METHANOL"), 0.5}, {Of("LIQIN.Z", "WATER"), 0.5},
                    {"VAPIN.H", 0.0}, {Of("VAPIN.Z", "METHANOL"), 0.5}, {Of("VAPIN.Z", "WATER"), 0.5},
                    {"DIAM", 1.0}, {"HT", 0.6}, {"STAGEAREA", 0.6}, {"L_WEIR", 0.7}, {"HT_WEIR", 0.05},
                    {"EFFO", 1.0}, {"QR", -1.5}};
    for (const auto& [path, value] : changed) {
      bool found = false;
      for (auto& [p, v] : given)
        if (p == path) v = value, found = true;
      ASSERT_TRUE(found) << path;
    }
    for (const auto& [path, value] : given) ASSERT_NO_FATAL_FAILURE(Fix(path, value));
    for (const auto& [path, value] :
         Values{{"T", 85.0}, {"LIQOUT.F", 50.0}, {"FV_OUT", 50.0}, {"VAPOUT.F", 50.0}, {Of("X", "METHANOL"), 0.3},
                {Of("X", "WATER"), 0.7}, {Of("Y", "METHANOL"), 0.7}, {Of("Y", "WATER"), 0.3},
                {"LEVEL_TRAY", 0.0625}, {"LEVEL", 0.0625}, {"VL", 0.0375}, {"QL_OUT", 6.5}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
};

class FlashDrumSlip : public ::testing::TestWithParam<Row> {};

TEST_P(FlashDrumSlip, IsNotedByItsCauseBeforeTheSolve) {
  const Row& r = GetParam();
  Drum d;
  ASSERT_NO_FATAL_FAILURE(d.Make(r.changed));
  zek::clearDiagnostics();
  const zek::SolveResult s = zek::SolveSteadyState(d.fs);
  Expect(r, s, Noted());
}

std::vector<Row> DrumRows() {
  const std::string kelvin = "S1.T_ONC(\"f1\") = 378.15 C: above the critical temperature of every component (METHANOL " +
                             Critical("METHANOL") + " C, WATER " + Critical("WATER") +
                             " C); a temperature in K? give it in C (105 C)";
  return {
      {"as_meant", {}},
      // The feed's temperature in K, in both places a user gives it.
      {"feed_temperature_in_K", {{"T_ONC(\"f1\")", 378.15}}, kelvin},
      {"feed_temperatures_in_K", {{"T_ONC(\"f1\")", 378.15}, {kFeed + "T", 378.15}}, kelvin,
       {"S1.FON.CONNECTION(\"f1\").T = 378.15 C: above the critical temperature"}},
      // A hot feed given in °C is no slip, however hot: 378 C is not a
      // whole kelvin value.
      {"hot_feed_in_C", {{"T_ONC(\"f1\")", 378.0}, {"QR", -4.0}}},
      // The drum's pressure in kPa beside its feed's in bar.
      {"drum_pressure_in_kPa", {{"VAPOUT.P", 101.325}},
       "S1.VAPOUT.P = 101.325 bar: a hundred times the pressures beside it (S1.FON.CONNECTION(\"f1\").P = 1.01325 "
       "bar); a pressure in kPa? give it in bar (1.01325 bar)"},
      // Both in kPa: beside each other, neither stands out (the drum at
      // 101 bar holds nothing the feed brings as vapour).
      {"both_pressures_in_kPa_alike", {{"VAPOUT.P", 101.325}, {kFeed + "P", 101.325}}, "", {}, false},
      // A duty that boils the whole feed away, and one that takes far
      // more than all of it could.  Boiling 100 kmol/h of water at 1 atm
      // takes 100 x 40.7 MJ/kmol, about 4 GJ/h: a duty of 3 GJ/h is
      // moderate, whatever it leaves in the drum.
      {"moderate_heating", {{"QR", 1.0}}},
      {"heating_boiling_most_of_it", {{"QR", 3.0}}},
      {"duty_empties_the_drum", {{"QR", 50.0}},
       "S1: the duty QR = 50 GJ/h is more than boiling the whole inflow away takes (100 kmol/h from liquid at 0 C",
       {"it empties the stage of its liquid (LEVEL to 0); give a QR below"}},
      {"duty_floods_the_drum", {{"QR", -50.0}},
       "S1: the duty QR = -50 GJ/h is more cooling than condensing the whole inflow takes (100 kmol/h from vapour at",
       {"it floods the stage with liquid; give a QR above -"}},
  };
}
INSTANTIATE_TEST_SUITE_P(Rows, FlashDrumSlip, ::testing::ValuesIn(DrumRows()),
                         [](const auto& info) { return info.param.name; });

// --- a cooler feeding the drum: 100 kmol/h of methanol and water vapour
// at 120 C and 1.2 bar cooled to 105 C on its way; the drum's pressure
// stands beside the cooler's feed pressure across the joint, not beside
// any pressure of its own.
class JoinedDrumSlip : public ::testing::TestWithParam<Row> {};

TEST_P(JoinedDrumSlip, IsNotedAgainstThePressuresAcrossTheJoint) {
  const Row& r = GetParam();
  const double z[2] = {0.5, 0.5};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("METHANOL"), ferrant::FindComponent("WATER")});
  const std::string f = "C.IN_F.CONNECTION(\"f1\").";
  property_test::Sheet sheet("");
  zek::Flowsheet& fs = sheet.fs;
  ASSERT_TRUE(fs.SetComponents("L", property_test::ListOf({"METHANOL", "WATER"})) &&
              fs.AddModel("MCOMPRCOOLER", "C") != nullptr && fs.AddModel("STAGE", "S1") != nullptr &&
              fs.UseList("C", "L") && fs.UseList("S1", "L"))
      << fs.Error();
  ASSERT_NO_FATAL_FAILURE(sheet.Set("S1.STAGENUMBER", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(sheet.Set("S1.STAGETYPE", KRValue(2)));
  ASSERT_NO_FATAL_FAILURE(sheet.Set("S1.ONS", ZQ_StrSetValue("f1\"")));
  ASSERT_TRUE(fs.ConnectStub("C.IN_F", "f1")) << fs.Error();
  ASSERT_TRUE(fs.Connect("C.OUT_P", "S1.FON", "f1")) << fs.Error();
  ASSERT_NO_FATAL_FAILURE(sheet.Build());
  Values given = {{f + "F", 100.0}, {f + "P", 1.2}, {f + "H", pkg.VapourEnthalpy(120.0, z).v}, {f + "FRAC", 1.0},
                  {Of(f + "Z", "METHANOL"), z[0]}, {Of(f + "Z", "WATER"), z[1]}, {"C.T", 105.0}, {"C.PDROPR", 0.1},
                  {"S1.T_ONC(\"f1\")", 105.0}, {"S1.P_RATON(\"f1\")", 1.0}, {"S1.VAPOUT.P", 1.01325},
                  {"S1.LIQIN.F", 0.0}, {"S1.QR", -1.5}};
  for (const auto& [path, value] : r.changed)
    for (auto& [p, v] : given)
      if (p == path) v = value;
  for (const auto& [path, value] : given) ASSERT_NO_FATAL_FAILURE(sheet.Fix(path, value));
  zek::clearDiagnostics();
  const zek::SolveResult s = zek::SolveSteadyState(fs);
  // Only what is noted counts here: the drum's other givens are left to
  // its types, and the solve to whatever it meets.
  const std::string noted = Noted();
  if (r.note.empty()) {
    EXPECT_EQ(noted.find("S1.VAPOUT.P"), std::string::npos) << noted;
  } else {
    EXPECT_EQ(noted.rfind(kHead + r.note, 0), 0u) << noted << "\n" << s.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JoinedDrumSlip,
    ::testing::Values(Row{"as_meant", {}},
                      Row{"drum_pressure_in_kPa", {{"S1.VAPOUT.P", 101.325}},
                          "S1.VAPOUT.P = 101.325 bar: a hundred times the pressures beside it "
                          "(C.IN_F.CONNECTION(\"f1\").P = 1.2 bar); a pressure in kPa? give it in bar (1.01325 bar)"}),
    [](const auto& info) { return info.param.name; });

// --- the heater: a stirred tank of liquid water (VALIDPHASES
// Liquid-Only) fed 10 kmol/h at 3 bar, heated to 60 C from a medium at
// 80 C, its level held.
class HeaterSlip : public ::testing::TestWithParam<Row> {};

TEST_P(HeaterSlip, IsNotedByItsCauseBeforeTheSolve) {
  const Row& r = GetParam();
  const std::string f = "IN_F.CONNECTION(\"f1\").";
  const double x[1] = {1.0};
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  Values given = {{f + "F", 10.0}, {f + "H", water.LiquidEnthalpy(25.0, x).v}, {f + "P", 3.0},
                  {Of(f + "Z", "WATER"), 1.0}, {"L", 2.5}, {"DIAM", 1.0}, {"RHOL", 55.0},
                  {"HL", water.LiquidEnthalpy(60.0, x).v}, {"T", 60.0}, {"F_OUT", 10.0}, {"LEVEL", 1.0},
                  {"P", 2.0}, {"T_MED", 80.0}, {"UA", 0.5}};
  for (const auto& [path, value] : r.changed)
    for (auto& [p, v] : given)
      if (p == path) v = value;
  property_test::Sheet h("H.");
  ASSERT_NO_FATAL_FAILURE(h.Add("REACTORBASE", "H", property_test::ListOf({"WATER"})));
  for (const auto& [option, value] : {std::pair<const char*, const char*>{"RTYPE", "CSTR"},
                                      {"VALIDPHASES", "Liquid-Only"}, {"HEATOPT", "Constant temperature"}})
    ASSERT_NO_FATAL_FAILURE(h.Set(option, KRValue(value)));
  ASSERT_TRUE(h.fs.ConnectStub("H.IN_F", "f1")) << h.fs.Error();
  ASSERT_NO_FATAL_FAILURE(h.Build());
  for (const auto& [path, value] : given) ASSERT_NO_FATAL_FAILURE(h.Fix(path, value));
  zek::clearDiagnostics();
  const zek::SolveResult s = zek::SolveSteadyState(h.fs);
  Expect(r, s, Noted());
  // The tank's balances take any temperature given: the solve answers,
  // and a note, not a refusal, is what a slip there gets.
  EXPECT_TRUE(s.ok) << s.message;
}

std::vector<Row> HeaterRows() {
  return {
      {"as_meant", {}},
      // Given in K: below water's critical temperature, but a whole
      // kelvin value above its normal boiling point.
      {"outlet_in_K", {{"T", 333.15}},
       "H.T = 333.15 C: above the normal boiling point of every component (WATER " + Boiling("WATER") +
           " C); a temperature in K? give it in C (60 C)"},
      // Hot water under pressure, given in C: no slip.
      {"hot_outlet_in_C", {{"T", 130.0}}},
      // A liquid above the critical temperature, however it was given.
      {"liquid_above_critical", {{"T", 400.0}},
       "H.T = 400 C: a liquid only (VALIDPHASES Liquid-Only), yet above the critical temperature of every component "
       "(WATER " + Critical("WATER") + " C); a temperature in K? give it in C (126.85 C)"},
  };
}
INSTANTIATE_TEST_SUITE_P(Rows, HeaterSlip, ::testing::ValuesIn(HeaterRows()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
