// What the petroleum family's README rows list as the user's fixes, per
// configuration that changes them: exactly those values on a model alone
// make a square system that solves from the model's defaults, with every
// value read and needed and every component's moles closing over the
// ports (input_list.h); each row checks one value of its answer
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/models/row_given_sweep.h"
#include "tests/support/flooding_by_hand.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using input_list::Options;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

const char* const kBT = "BENZENE\"TOLUENE\"";
constexpr double kP = 1.01325;
const std::vector<double> kHalf = {0.5, 0.5};

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
// The enthalpy of benzene and toluene half and half at t and 1 atm, in
// its split there.
double Enthalpy(double t, double p = kP) { return Package().EquilibriumEnthalpy(t, p, kHalf); }
double LiquidH(double t) { return Package().LiquidEnthalpy(t, kHalf).v; }
double VapourH(double t) { return Package().VapourEnthalpy(t, kHalf).v; }
using model_sheet::Join;
// A port's (or a connection's) flow, half-and-half composition and
// enthalpy; `more` other members of it.
Values Stream(const std::string& port, double f, double h, Values more = {}) {
  Values v = {{port + "F", f}, {Of(port + "Z", "BENZENE"), 0.5}, {Of(port + "Z", "TOLUENE"), 0.5}, {port + "H", h}};
  for (auto& [member, value] : more) v.push_back({port + member, value});
  return v;
}
void ExpectNear(zek::Flowsheet& fs, const std::string& path, double value, double tol) {
  EXPECT_NEAR(ValueAt(fs, path), value, tol) << path;
}

class PetroleumFixes : public ::testing::TestWithParam<Row> {};
TEST_P(PetroleumFixes, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(PetroleumFixes, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }
TEST_P(PetroleumFixes, AreWhatTheModelNeeds) { input_list::ExpectListIsWhatTheModelNeeds(GetParam()); }

// --- FURNACE: the feed f1 on IN_F by F, Z and H; P (or, pressure driven,
// the feeds' P and C0); the duty QR fixed at 0 or T in its place. ---
std::vector<Row> FurnaceRows() {
  const std::string f1 = "IN_F.CONNECTION(\"f1\").";
  const Values feed = Stream(f1, 100.0, Enthalpy(95.0));
  auto furnace = [&](std::string name, Options options, Values fixes, std::vector<std::string> frees = {}) {
    const bool driven = !options.empty();
    return Row{.name = "FURNACE_" + std::move(name), .type = "FURNACE", .components = kBT,
               .options = std::move(options), .stubs = {{"IN_F", "f1"}}, .fixes = std::move(fixes),
               .frees = std::move(frees), .listed = {"every option", driven ? "PDRIVEN true" : "PDRIVEN false"}};
  };
  std::vector<Row> rows;
  // No duty: the feed's own split at its own T and P.
  Row adiabatic = furnace("adiabatic", {}, Join({feed, {{"P", kP}}}));
  adiabatic.answer = [](zek::Flowsheet& fs) { ExpectNear(fs, "T", 95.0, 1e-5); };
  rows.push_back(adiabatic);
  // T given, QR freed: the duty heats the feed from 95 to 105 C.
  Row heated = furnace("temperature_given", {}, Join({feed, {{"P", kP}, {"T", 105.0}}}), {"QR"});
  heated.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", 100.0 * (Enthalpy(105.0) - Enthalpy(95.0)), 1e-6);
  };
  rows.push_back(heated);
  // Pressure driven: P follows from the feed's P less the drop.
  Row driven = furnace("pressure_driven", {{"PDRIVEN", KRValue(true)}},
                       Join({Stream(f1, 100.0, Enthalpy(95.0, 1.2), {{"P", 1.2}}), {{"C0", 5e-9}}}));
  driven.answer = [](zek::Flowsheet& fs) {
    const double drop = 5e-9 * ValueAt(fs, "MW") * 100.0 * 100.0 / ValueAt(fs, "RHO");
    ExpectNear(fs, "P", 1.2 - drop, 1e-9);
  };
  rows.push_back(driven);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Furnace, PetroleumFixes, ::testing::ValuesIn(FurnaceRows()), input_list::NameOf);

// --- MATERIALSTREAMCVN between two open ports: IN_F's state and one flow
// of IN_F.F, FR and FMR. ---
std::vector<Row> StreamRows() {
  const Values state = {{Of("IN_F.Z", "BENZENE"), 0.5}, {Of("IN_F.Z", "TOLUENE"), 0.5}, {"IN_F.T", 95.0},
                        {"IN_F.P", kP},  {"IN_F.H", LiquidH(95.0)},  {"IN_F.V", 0.1}, {"IN_F.FRAC", 1.0}};
  auto stream = [&](std::string name, Values flow) {
    return Row{.name = "MATERIALSTREAMCVN_" + std::move(name), .type = "MATERIALSTREAMCVN", .components = kBT,
               .stubs = {{"IN_F", ""}, {"OUT_P", ""}}, .fixes = Join({state, flow}),
               .listed = {"only OUT_P connected, or both ports open"}};
  };
  const double mw = Package().MolarWeight(kHalf).v;
  std::vector<Row> rows = {stream("inlet_flow", {{"IN_F.F", 100.0}}), stream("mole_flow", {{"FR", 100.0}}),
                           stream("mass_flow", {{"FMR", 100.0 * mw}})};
  // Only the outlet connected: IN_F's values are the user's all the same.
  rows.push_back(stream("outlet_only_mole_flow", {{"FR", 100.0}}));
  rows.back().stubs = {{"OUT_P", ""}};
  for (Row& r : rows)
    r.answer = [mw](zek::Flowsheet& fs) {
      ExpectNear(fs, "FM", 100.0 * mw, 1e-8);
      ExpectNear(fs, "OUT_P.F", 100.0, 1e-9);
    };
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Stream, PetroleumFixes, ::testing::ValuesIn(StreamRows()), input_list::NameOf);

// --- REFLUXDRUM: IN_LIQ by F, Z, H and P; LEVEL; with a distillate its
// flow. ---
std::vector<Row> DrumRows() {
  const Values feed = Stream("IN_LIQ.", 100.0, LiquidH(80.0), {{"P", kP}});
  auto drum = [&](std::string name, Options options, Values fixes, std::vector<std::pair<std::string, std::string>> stubs) {
    std::vector<std::string> listed = {"every option", "a steady state"};
    if (!options.empty()) listed.push_back(R"(TOTALREFLUX "No")");
    return Row{.name = "REFLUXDRUM_" + std::move(name), .type = "REFLUXDRUM", .components = kBT,
               .options = std::move(options), .stubs = std::move(stubs), .fixes = std::move(fixes),
               .listed = std::move(listed)};
  };
  std::vector<Row> rows;
  Row total = drum("total_reflux", {}, Join({feed, {{"LEVEL", 0.5}}}), {{"IN_LIQ", ""}, {"OUT_REFLUX", ""}});
  total.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "OUT_REFLUX.F", 100.0, 1e-8);
    ExpectNear(fs, "T", 80.0, 1e-6);
  };
  rows.push_back(total);
  Row distillate = drum("distillate", {{"TOTALREFLUX", KRValue("No")}},
                        Join({feed, {{"LEVEL", 0.5}, {"OUT_LD.F", 40.0}}}),
                        {{"IN_LIQ", ""}, {"OUT_REFLUX", ""}, {"OUT_LD", ""}});
  distillate.answer = [](zek::Flowsheet& fs) { ExpectNear(fs, "OUT_REFLUX.F", 60.0, 1e-8); };
  rows.push_back(distillate);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Drum, PetroleumFixes, ::testing::ValuesIn(DrumRows()), input_list::NameOf);

// --- CONDENSERZOR: the vapour on IN_VAP by F, Z, H and P; the orifice's
// RHOVIN and C0; the duty by HEATOPT; a total condenser frees QR. ---
constexpr double kPin = 1.2, kC0 = 2e-7, kRhoVin = 0.04;
// The orifice's drop at 100 kmol/h: the condenser's P below IN_VAP.P.
constexpr double kPOut = kPin - kC0 * 100.0 * (100.0 + 1e-5) / kRhoVin;  // EPS 1e-5 beside the flow
double VapourPressure(const char* c, double t) { return ferrant::VapourPressure(*ferrant::FindComponent(c), t); }
// Where sum z Psat(T) / P (bubble) or sum z P / Psat(T) (dew) is 1.
double Saturation(double p, bool dew) {
  double lo = 20.0, hi = 200.0;
  for (int k = 0; k < 200; ++k) {
    const double t = 0.5 * (lo + hi);
    if (t == lo || t == hi) break;
    const double b = 0.5 * (VapourPressure("BENZENE", t) + VapourPressure("TOLUENE", t)) / p;
    const double d = 0.5 * p * (1.0 / VapourPressure("BENZENE", t) + 1.0 / VapourPressure("TOLUENE", t));
    ((dew ? d < 1.0 : b > 1.0) ? hi : lo) = t;
  }
  return 0.5 * (lo + hi);
}

// The README rows of a condenser's or reboiler's heat option.
std::string HeatRow(const Options& options) {
  for (const auto& [name, value] : options)
    if (name == "HEATOPT") return std::string("HEATOPT \"") + value.String() + "\"";
  return R"(HEATOPT "Constant duty")";
}

std::vector<Row> CondenserRows() {
  const Values vapour = Join({Stream("IN_VAP.", 100.0, VapourH(Saturation(kPin, true)), {{"P", kPin}}),
                              {{"RHOVIN", kRhoVin}, {"C0", kC0}}});
  auto condenser = [&](std::string name, Options options, Values fixes, bool partial = true,
                       std::vector<std::string> frees = {}) {
    std::vector<std::string> listed = {"every option", partial ? HeatRow(options) : "a total condenser"};
    for (const auto& [option, value] : options) {
      if (option == "SUBCOOLED") listed.push_back(R"(SUBCOOLED "Yes")");
      if (option == "THERMALEFFTYPE") listed.push_back(R"(THERMALEFFTYPE "Vapor")");
    }
    Row r{.name = "CONDENSERZOR_" + std::move(name), .type = "CONDENSERZOR", .components = kBT,
          .options = std::move(options), .fixes = Join({vapour, fixes}), .frees = std::move(frees),
          .listed = std::move(listed)};
    if (partial) r.stubs.push_back({"OUT_VAP", ""});
    return r;
  };
  // Duty taken from the products less the vapour's enthalpy.
  auto duty = [](zek::Flowsheet& fs) {
    return ValueAt(fs, "OUT_VAP.F") * ValueAt(fs, "OUT_VAP.H") + ValueAt(fs, "OUT_LIQ.F") * ValueAt(fs, "OUT_LIQ.H") -
           100.0 * ValueAt(fs, "IN_VAP.H");
  };
  std::vector<Row> rows;
  Row partial = condenser("partial", {}, {{"QR", -1.0}});
  partial.answer = [duty](zek::Flowsheet& fs) {
    ExpectNear(fs, "P", kPOut, 1e-9);
    EXPECT_NEAR(duty(fs), -1.0, 1e-5);
  };
  rows.push_back(partial);
  // All condensed: the liquid at its bubble point at P.
  Row total = condenser("total", {}, {}, false, {"QR"});
  total.answer = [](zek::Flowsheet& fs) { ExpectNear(fs, "T", Saturation(kPOut, false), 1e-6); };
  rows.push_back(total);
  Row temperature = condenser("constant_temperature", {{"HEATOPT", KRValue("Constant temperature")}},
                              {{"UA", 2.0}, {"TMED", 30.0}});
  temperature.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", 2.0 * 0.0036 * (30.0 - ValueAt(fs, "T")), 1e-10);
  };
  rows.push_back(temperature);
  Row lmtd = condenser("lmtd", {{"HEATOPT", KRValue("LMTD")}},
                       {{"IN_VAP.T", Saturation(kPin, true)}, {"UA", 2.3}, {"TMED_IN", 25.0}, {"HEATCP", 4.2}, {"FL_MED", 10000.0}});
  lmtd.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", 10000.0 * 4.2 * (25.0 - ValueAt(fs, "TMED_OUT")) / 1e6, 1e-10);
  };
  rows.push_back(lmtd);
  Row subcooled = condenser("subcooled", {{"SUBCOOLED", KRValue("Yes")}}, {{"QR", -1.0}, {"DELTA_T_SUB", 5.0}});
  subcooled.answer = [](zek::Flowsheet& fs) { ExpectNear(fs, "OUT_LIQ.T", ValueAt(fs, "T") - 5.0, 1e-9); };
  rows.push_back(subcooled);
  Row evaporating = condenser("evaporating", {{"HEATOPT", KRValue("Evaporating")}},
                              {{"UA", 2.0}, {"TMED", 30.0}, {"FL_MED", 1.0}, {"LAMBDA_HEAT", 2000.0}});
  // The exchange limits the duty here, the medium's evaporation not.
  evaporating.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", std::max(2.0 * 0.0036 * (30.0 - ValueAt(fs, "T")), -2.0), 1e-10);
  };
  rows.push_back(evaporating);
  rows.push_back(condenser("vapour_efficiency", {{"THERMALEFFTYPE", KRValue("Vapor")}},
                           {{"QR", -1.0}, {"EFF_THERMAL_VAP", 0.75}}));
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Condenser, PetroleumFixes, ::testing::ValuesIn(CondenserRows()), input_list::NameOf);

// Every given value a run from the furnace's or the condenser's steady
// state weighs, changed between two calls to each kind it cannot be, is
// refused by path before any step, as a start refuses it
// (row_given_sweep.h).
class PetroleumRunSweep : public ::testing::TestWithParam<Row> {};
TEST_P(PetroleumRunSweep, EveryValueChangedDuringASteadyRunIsRefusedByPath) {
  row_given_sweep::ExpectEveryGivenValueRefusedDuringTheRun(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Furnace, PetroleumRunSweep, ::testing::ValuesIn(FurnaceRows()), input_list::NameOf);
INSTANTIATE_TEST_SUITE_P(Condenser, PetroleumRunSweep, ::testing::ValuesIn(CondenserRows()), input_list::NameOf);

// The condenser's vapour cut, at 1e-9 kmol/h, and at its 100 kmol/h as
// the reference, where no duty is given: the mixed inflow Z at IN_VAP's
// composition, the orifice passing the flow's drop; all condensed, the
// liquid at its bubble point there; against a medium, the duty what the
// exchange passes, which with nothing entering leaves the condensate at
// the medium's 30 C (within the duty of EPS the held balance carries).
std::vector<Row> CutCondenserRows() {
  std::vector<Row> rows;
  for (const Row& r : CondenserRows()) {
    if (r.name != "CONDENSERZOR_total" && r.name != "CONDENSERZOR_constant_temperature" &&
        r.name != "CONDENSERZOR_evaporating")
      continue;
    for (const auto& [flow, suffix] : {std::pair{0.0, "_cut"}, std::pair{1e-9, "_1em9_kmol_h"}, std::pair{100.0, "_reference"}}) {
      Row cut = r;
      cut.name = r.name + suffix;
      for (auto& [path, value] : cut.fixes)
        if (path == "IN_VAP.F") value = flow;
      const bool total = r.name == "CONDENSERZOR_total";
      const auto own = r.answer;
      const double f = flow;
      cut.answer = [own, f, total](zek::Flowsheet& fs) {
        const double p = kPin - kC0 * f * (f + 1e-5) / kRhoVin;
        ExpectNear(fs, "P", p, 1e-12);
        for (const char* c : {"BENZENE", "TOLUENE"}) ExpectNear(fs, Of("Z", c), 0.5, 1e-12);
        if (total) {
          ExpectNear(fs, "T", Saturation(p, false), 1e-6);
        } else if (f == 0.0) {
          ExpectNear(fs, "T", 30.0, 1e-3);
        }
        if (f == 100.0) own(fs);
        if (!total) ExpectNear(fs, "Q", 2.0 * 0.0036 * (30.0 - ValueAt(fs, "T")), 1e-10);
      };
      rows.push_back(cut);
    }
  }
  return rows;
}
class CondenserCut : public ::testing::TestWithParam<Row> {};
TEST_P(CondenserCut, CondensesWhatEnters) {
  const Row& r = GetParam();
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  for (const std::string& path : r.frees) ASSERT_TRUE(s.spec(path, ZQ_Free)) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(solved.ok) << solved.message;
  r.answer(s.fs);
}
INSTANTIATE_TEST_SUITE_P(Condenser, CondenserCut, ::testing::ValuesIn(CutCondenserRows()), input_list::NameOf);

// --- REBOILERZOR: IN_LIQ by F, Z and H; P; LEVEL (the holdup); the duty
// by HEATOPT; the draws' flows. ---
constexpr double kPi = 3.14159265358979323846;
std::vector<Row> ReboilerRows() {
  const double bubble = Saturation(kP, false);
  const Values liquid = Join({Stream("IN_LIQ.", 100.0, LiquidH(bubble)), {{"P", kP}, {"LEVEL", 0.5}}});
  auto reboiler = [&](std::string name, Options options, Values fixes, std::vector<std::pair<std::string, std::string>> stubs = {}) {
    std::vector<std::string> listed = {"every option", "a steady state", HeatRow(options)};
    if (!stubs.empty()) listed.push_back("draws on LIQDRAW and VAPDRAW");
    return Row{.name = "REBOILERZOR_" + std::move(name), .type = "REBOILERZOR", .components = kBT,
               .options = std::move(options), .stubs = std::move(stubs), .fixes = Join({liquid, fixes}),
               .listed = std::move(listed)};
  };
  std::vector<Row> rows;
  Row duty = reboiler("constant_duty", {}, {{"QR", 1.0}});
  // The duty is what the products carry over the liquid's enthalpy.
  duty.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(ValueAt(fs, "OUT_VAP.F") * ValueAt(fs, "OUT_VAP.H") + ValueAt(fs, "OUT_B.F") * ValueAt(fs, "OUT_B.H") -
                    100.0 * ValueAt(fs, "IN_LIQ.H"),
                1.0, 1e-5);
    EXPECT_GT(ValueAt(fs, "OUT_VAP.F"), 1.0);
  };
  rows.push_back(duty);
  Row temperature = reboiler("constant_temperature", {{"HEATOPT", KRValue("Constant temperature")}},
                             {{"UA", 8.0}, {"TMED", 150.0}});
  temperature.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", 8.0 * 0.0036 * (150.0 - ValueAt(fs, "T")), 1e-10);
  };
  rows.push_back(temperature);
  // The log-mean reads the liquid's T at the inlet.
  Row lmtd = reboiler("lmtd", {{"HEATOPT", KRValue("LMTD")}},
                      {{"IN_LIQ.T", bubble}, {"UA", 8.0}, {"TMED_IN", 160.0}, {"FL_MED", 20000.0}, {"HEATCP", 4.0}});
  lmtd.answer = [](zek::Flowsheet& fs) {
    ExpectNear(fs, "Q", 20000.0 * 4.0 * (160.0 - ValueAt(fs, "TMED_OUT")) / 1e6, 1e-10);
  };
  rows.push_back(lmtd);
  Row condensing = reboiler("condensing", {{"HEATOPT", KRValue("Condensing")}},
                            {{"UA", 8.0}, {"TMED", 150.0}, {"FL_MED", 0.75}, {"LAMBDA_HEAT", 2000.0}});
  rows.push_back(condensing);
  Row draws = reboiler("draws", {}, {{"QR", 1.0}, {"LIQDRAW.CONNECTION(\"d1\").F", 5.0}, {"VAPDRAW.CONNECTION(\"v1\").F", 3.0}},
                       {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}});
  rows.push_back(draws);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Reboiler, PetroleumFixes, ::testing::ValuesIn(ReboilerRows()), input_list::NameOf);

// --- STAGEZOR (stage 2 of 3 unless it is the top or the bottom): the
// feed f1 on FON by F, Z and H (or, named in ONS, by its flash
// temperature T_ONC); IN_LIQ by F, Z and H; IN_VAP by Z, H and P with the
// orifice's RHOVIN and C0, its flow the orifice's (on a tray of panels by
// F, Z and H); P. ---
const std::string kOn = "FON.CONNECTION(\"f1\").";
Values StageFeed(bool named = false) {
  Values v = {{kOn + "F", 100.0}, {Of(kOn + "Z", "BENZENE"), 0.5}, {Of(kOn + "Z", "TOLUENE"), 0.5}};
  if (named) v.push_back({"T_ONC(\"f1\")", 95.0});
  else v.push_back({kOn + "H", LiquidH(95.0)});
  return v;
}
const Values kNoLiquidIn = {{"IN_LIQ.F", 0.0}, {"IN_LIQ.H", 0.0}, {Of("IN_LIQ.Z", "BENZENE"), 0.5},
                            {Of("IN_LIQ.Z", "TOLUENE"), 0.5}};
// Toluene vapour at 115 C from below, 0.01 bar above the stage; the
// orifice's density and coefficient.
Values VapourFromBelow() {
  return {{Of("IN_VAP.Z", "BENZENE"), 0.0},
          {Of("IN_VAP.Z", "TOLUENE"), 1.0},
          {"IN_VAP.H", Package().VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v},
          {"IN_VAP.P", kP + 0.01},
          {"RHOVIN", 0.04},
          {"C0", 1e-6}};
}
Row StageRow(std::string name, int number, Options options, Values fixes,
             std::vector<std::pair<std::string, std::string>> stubs = {}, std::vector<std::string> frees = {}) {
  Row r{.name = "STAGEZOR_" + std::move(name), .type = "STAGEZOR", .components = kBT,
        .options = std::move(options), .stubs = {{"FON", "f1"}}, .fixes = std::move(fixes), .frees = std::move(frees)};
  r.options.push_back({"STAGENUMBER", KRValue(number)});
  for (auto& s : stubs) r.stubs.push_back(s);
  return r;
}
// The vapour through the orifice: P_DIFF RHOVIN = C0 F (F + EPS).
void ExpectOrifice(zek::Flowsheet& fs) {
  const double f = ValueAt(fs, "IN_VAP.F");
  EXPECT_NEAR(0.01 * 0.04, 1e-6 * f * (f + 1e-5), 1e-12) << "IN_VAP.F " << f;
}

std::vector<Row> StageRows() {
  const Values liquidIn = Stream("IN_LIQ.", 50.0, LiquidH(90.0));
  const Values middle = Join({StageFeed(), liquidIn, VapourFromBelow(), {{"P", kP}}});
  std::vector<Row> rows;
  Row tray = StageRow("tray", 2, {}, middle);
  tray.answer = ExpectOrifice;
  rows.push_back(tray);
  Row named = StageRow("named_feed", 2, {{"ONS", KRValue(ZQ_StrSetValue("f1\""))}},
                       Join({StageFeed(true), liquidIn, VapourFromBelow(), {{"P", kP}}}));
  named.answer = ExpectOrifice;
  rows.push_back(named);
  // Packing holds K_PACK hours of its liquid outflow (fixed by default,
  // at the type's 1 h a stage of 1 m3 would hold more than its volume).
  rows.push_back(StageRow("packing", 2, {{"NHYPASS", KRValue(7)}}, Join({middle, {{"K_PACK", 0.002}}})));
  // Flooding, Fair's on a tray and Eckert's on packing: the vapour the
  // correlation sees is the hydraulic vapour, the toluene from below (its
  // flow the orifice's, at its 115 °C) with, where the feed is named, the
  // feed's vapour of the package's split at 95 °C, mixed; checked against
  // the factor by hand at the solved flows.
  for (bool packed : {false, true})
    for (bool named : {false, true}) {
      Options options = {{"FLOOD_CALC", KRValue("Yes")}};
      if (named) options.push_back({"ONS", KRValue(ZQ_StrSetValue("f1\""))});
      Values fixes = Join({StageFeed(named), liquidIn, VapourFromBelow(), {{"P", kP}}});
      if (packed) {
        options.push_back({"NHYPASS", KRValue(7)});
        fixes.push_back({"K_PACK", 0.002});
      }
      Row r = StageRow(std::string(packed ? "eckert" : "fair") + "_flooding" + (named ? "_feed_named" : ""), 2,
                       options, fixes);
      r.answer = [named, packed](zek::Flowsheet& fs) {
        ExpectOrifice(fs);
        const ferrant::Split feed = Package().RachfordRice(95.0, kP, kHalf);
        const flooding_by_hand::Vapour below{ValueAt(fs, "IN_VAP.F"), {0.0, 1.0}, 115.0};
        const flooding_by_hand::Vapour rising =
            named ? flooding_by_hand::Mixed(Package(), {below, {100.0 * feed.beta, feed.y, 95.0}}) : below;
        EXPECT_NEAR(ValueAt(fs, "FV_HYT"), rising.flow, 1e-6);
        // The balances' offset EPS (1e-5 kmol/h on the inlet's flow) moves
        // the mixed temperature by some 1e-6 K.
        EXPECT_NEAR(ValueAt(fs, "TV_HYT"), rising.t, 1e-4);
        const double x[2] = {ValueAt(fs, Of("X", "BENZENE")), ValueAt(fs, Of("X", "TOLUENE"))};
        const flooding_by_hand::Traffic traffic{ValueAt(fs, "FL_OUT"),
                                                rising.flow,
                                                Package().MolarWeight(rising.y).v,
                                                Package().VapourMassDensity(rising.t, kP, rising.y).v,
                                                ValueAt(fs, "T"),
                                                x};
        const double area = ValueAt(fs, "STAGEAREA");
        const double hand =
            packed ? flooding_by_hand::EckertFloodFactor(Package(), ValueAt(fs, "PACK_FAC"), area, traffic)
                   : flooding_by_hand::FairFloodFactor(Package(), {ValueAt(fs, "HT"), area, ValueAt(fs, "HOLE_AREA")},
                                                       traffic);
        EXPECT_NEAR(ValueAt(fs, "FLOOD_FAC"), hand, 1e-6);
      };
      rows.push_back(r);
    }
  rows.push_back(StageRow("draws", 2, {}, Join({middle, {{"LIQDRAW.CONNECTION(\"d1\").F", 5.0},
                                                          {"VAPDRAW.CONNECTION(\"v1\").F", 3.0}}}),
                          {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}));
  rows.push_back(StageRow("constant_temperature", 2, {{"HEATOPT", KRValue("Constant temperature")}},
                          Join({middle, {{"UA", 8.0}, {"TMED", 150.0}}})));
  rows.push_back(StageRow("lmtd", 2, {{"HEATOPT", KRValue("LMTD")}},
                          Join({middle, {{"UA", 8.0}, {"TMED_IN", 150.0}, {"FL_MED", 20000.0}, {"HEATCP", 4.0}}}),
                          {}, {}));
  // Murphree: the vapour feed f2 named in ONSVAP (the entering vapour
  // the efficiency mixes), the flash's EFF given.
  {
    const std::string f2 = "FON.CONNECTION(\"f2\").";
    Row murphree = StageRow("murphree", 2, {{"EFFTYPE", KRValue("Murphree")}, {"ONSVAP", KRValue(ZQ_StrSetValue("f2\""))}},
                            Join({middle, Stream(f2, 30.0, VapourH(120.0)), {{"PFLASH2(1).EFF", 0.7}}}), {{"FON", "f2"}});
    rows.push_back(murphree);
  }
  rows.push_back(StageRow("vapour_efficiency", 2, {{"THERMALEFFTYPE", KRValue("Vapor")}},
                          Join({middle, {{"EFF_THERMAL_VAP", 0.8}}})));
  // Liquid efficiency: a fifth of the liquid that enters (IN_LIQ and the
  // feed, 150 kmol/h half and half) passes the tray unchanged; the rest of
  // what enters, with the vapour from below, leaves as the flash of its
  // mix at its enthalpy, the vapour as its equilibrium vapour.  By hand:
  // that flash's temperature and split, and the vapour by Raoult's law at
  // the stage's temperature.
  Row liquidEff = StageRow("liquid_efficiency", 2, {{"THERMALEFFTYPE", KRValue("Liquid")}},
                           Join({middle, {{"EFF_THERMAL_LIQ", 0.8}}}));
  liquidEff.answer = [](zek::Flowsheet& fs) {
    ExpectOrifice(fs);
    const double v = ValueAt(fs, "IN_VAP.F"), bypass = 0.2 * 150.0;
    const double f = 150.0 + v - bypass;
    const std::vector<double> z = {(75.0 - 0.5 * bypass) / f, (75.0 + v - 0.5 * bypass) / f};
    const double liquidIn = 100.0 * LiquidH(95.0) + 50.0 * LiquidH(90.0);
    const double h = (liquidIn * (1.0 - 0.2) + v * Package().VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v) / f;
    const double t = Package().TemperatureOfEnthalpy(h, kP, z, 95.0);
    const ferrant::Split split = Package().RachfordRice(t, kP, z);
    // The balances' offset EPS moves the answer by some 1e-8.
    ExpectNear(fs, "T", t, 1e-6);
    ExpectNear(fs, "FV_OUT", split.beta * f, 1e-6);
    ExpectNear(fs, "FL_OUT", (1.0 - split.beta) * f + bypass, 1e-6);
    const double tc = ValueAt(fs, "T"), pb = VapourPressure("BENZENE", tc), pt = VapourPressure("TOLUENE", tc);
    ExpectNear(fs, Of("OUT_VAP.Z", "BENZENE"), (kP - pt) / (pb - pt) * pb / kP, 1e-8);
  };
  rows.push_back(liquidEff);
  // A tray of panels (NHYPASS 1 to 4): the rating routine gives the drop,
  // so IN_VAP.P follows and the vapour from below is given by its flow
  // (no orifice, RHOVIN and C0 unread); each panel's share of the active
  // area and its downcomer's escape area given (at the default 1 m2 three
  // panels do not solve).  The stage's liquid at its bubble point by
  // Raoult's law.
  for (int panels : {1, 2, 3, 4}) {
    Values fixes = Join({StageFeed(), liquidIn,
                         {{Of("IN_VAP.Z", "BENZENE"), 0.0},
                          {Of("IN_VAP.Z", "TOLUENE"), 1.0},
                          {"IN_VAP.H", Package().VapourEnthalpy(115.0, std::vector<double>{0.0, 1.0}).v},
                          {"IN_VAP.F", 20.0},
                          {"P", kP}}});
    for (int k = 1; k <= panels; ++k) {
      const std::string at = "(" + std::to_string(k) + ")";
      fixes.insert(fixes.end(), {{"A_ACTFRACM" + at, 1.0 / panels}, {"DCE_AREAM" + at, 0.03}});
    }
    Row r = StageRow("panels_" + std::to_string(panels), 2, {{"NHYPASS", KRValue(panels)}}, fixes);
    r.answer = [](zek::Flowsheet& fs) {
      const double t = ValueAt(fs, "T"), pb = VapourPressure("BENZENE", t), pt = VapourPressure("TOLUENE", t);
      ExpectNear(fs, Of("X", "BENZENE"), (kP - pt) / (pb - pt), 1e-8);
    };
    rows.push_back(r);
  }
  // The top stage: IN_LIQ and OUT_VAP.F (at 0) are the assignments'; all
  // that enters leaves as liquid, at its bubble point, the duty freed.
  Row top = StageRow("top", 1, {}, Join({StageFeed(), VapourFromBelow(), {{"P", kP}}}), {}, {"QR"});
  top.answer = [](zek::Flowsheet& fs) {
    const double v = ValueAt(fs, "IN_VAP.F"), x = 50.0 / (100.0 + v), t = ValueAt(fs, "T");
    EXPECT_NEAR(x * VapourPressure("BENZENE", t) + (1.0 - x) * VapourPressure("TOLUENE", t), kP, 1e-7);
  };
  rows.push_back(top);
  // The bottom stage holds its liquid as a vessel: no vapour from below,
  // the liquid leaves by a draw, LEVEL given.
  rows.push_back(StageRow("bottom", 3, {}, Join({StageFeed(), kNoLiquidIn, {{"P", kP}, {"LEVEL", 0.3}}}),
                          {{"LIQDRAW", "d1"}}));
  for (Row& r : rows)
    if (r.name == "STAGEZOR_top") r.balanced = false;
  // The README rows each list is, beside "every stage" and the heat
  // option's.
  const std::string kBelow = "every stage but the top", kOrifice = "simple tray or packing",
                    kHeat = R"(HEATOPT "Constant duty")";
  const std::vector<std::pair<std::string, std::vector<std::string>>> listed = {
      {"tray", {kBelow, kOrifice, kHeat}},
      {"named_feed", {kBelow, kOrifice, kHeat}},
      {"packing", {kBelow, kOrifice, "packing (NHYPASS 7)", kHeat}},
      {"fair_flooding", {kBelow, kOrifice, kHeat}},
      {"fair_flooding_feed_named", {kBelow, kOrifice, kHeat}},
      {"eckert_flooding", {kBelow, kOrifice, "packing (NHYPASS 7)", kHeat}},
      {"eckert_flooding_feed_named", {kBelow, kOrifice, "packing (NHYPASS 7)", kHeat}},
      {"draws", {kBelow, kOrifice, "a stage that passes its liquid on", kHeat}},
      {"constant_temperature", {kBelow, kOrifice, R"(HEATOPT "Constant temperature")"}},
      {"lmtd", {kBelow, kOrifice, R"(HEATOPT "LMTD")"}},
      {"murphree", {kBelow, kOrifice, R"(EFFTYPE "Murphree")", kHeat}},
      {"vapour_efficiency", {kBelow, kOrifice, R"(THERMALEFFTYPE "Vapor")", kHeat}},
      {"liquid_efficiency", {kBelow, kOrifice, R"(THERMALEFFTYPE "Liquid")", kHeat}},
      {"panels_1", {kBelow, "a tray of panels", kHeat}},
      {"panels_2", {kBelow, "a tray of panels", kHeat}},
      {"panels_3", {kBelow, "a tray of panels", kHeat}},
      {"panels_4", {kBelow, "a tray of panels", kHeat}},
      {"top", {kOrifice, "STAGENUMBER 1"}},
      {"bottom", {kBelow, "the last stage", kHeat}},
  };
  for (Row& r : rows) {
    r.listed = {"every stage"};
    for (const auto& [name, keys] : listed)
      if ("STAGEZOR_" + name == r.name) r.listed.insert(r.listed.end(), keys.begin(), keys.end());
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Stage, PetroleumFixes, ::testing::ValuesIn(StageRows()), input_list::NameOf);

// --- STRIPPER: the feed on IN_SF by F, Z, H; the top stage's P; the
// bottom stage's LEVEL; with a reboiler its duty QREBR, without one the
// steam on IN_STEAM by F, Z and H. ---
std::vector<Row> StripperRows() {
  const std::string f1 = "IN_SF.CONNECTION(\"F1\").";
  // The joins to the stages carry every member of a port: T, P, V and
  // FRAC are given too, though no stage equation reads them.
  const Values feed = Stream(f1, 100.0, LiquidH(92.0), {{"T", 92.0}, {"P", kP}, {"V", 0.1}, {"FRAC", 1.0}});
  auto stripper = [&](std::string name, Options options, Values fixes, std::vector<std::pair<std::string, std::string>> stubs = {}) {
    Row r{.name = "STRIPPER_" + std::move(name), .type = "STRIPPER", .components = kBT, .options = std::move(options),
          .stubs = {{"IN_SF", "F1"}, {"OUT_OVERHEAD", ""}, {"OUT_B", ""}}, .fixes = Join({feed, fixes})};
    for (auto& st : stubs) r.stubs.push_back(st);
    return r;
  };
  std::vector<Row> rows;
  rows.push_back(stripper("kettle_two_stages", {{"NSTAGE", KRValue(2)}, {"REBOILERTYPE", KRValue("Kettle")}},
                          {{"QREBR", 1.0}, {"STAGE(1).P", kP}, {"REBOILER(1).LEVEL", 0.5}, {"STAGE(1).C0", 1e-6}}));
  rows.push_back(stripper("kettle_three_stages", {{"NSTAGE", KRValue(3)}, {"REBOILERTYPE", KRValue("Kettle")}},
                          {{"QREBR", 1.0}, {"STAGE(1).P", kP}, {"REBOILER(1).LEVEL", 0.5}, {"STAGE(1).C0", 1e-6},
                           {"STAGE(2).C0", 1e-6}}));
  const Values steam = Stream("IN_STEAM.", 20.0, VapourH(130.0), {{"T", 130.0}, {"P", kP}, {"V", 30.0}, {"FRAC", 1.0}});
  rows.push_back(stripper("steam", {{"NSTAGE", KRValue(2)}, {"REBOILERTYPE", KRValue("None")}},
                          Join({steam, {{"STAGE(1).P", kP}, {"STAGE(2).LEVEL", 0.5}, {"STAGE(1).C0", 1e-6}}}), {{"IN_STEAM", ""}}));
  // The top stage's vapour from below through its orifice; with a
  // reboiler the bottoms at their bubble point at the reboiler's P.
  for (Row& r : rows) {
    const bool reboiler = r.name != "STRIPPER_steam";
    r.listed = {"every option"};
    if (reboiler)
      r.listed.insert(r.listed.end(), {"a reboiler, every HEATOPT", R"(a reboiler under "Constant duty")"});
    else
      r.listed.push_back("without a reboiler");
    r.answer = [reboiler](zek::Flowsheet& fs) {
      const double f = ValueAt(fs, "STAGE(1).IN_VAP.F");
      EXPECT_GT(f, 1.0);
      EXPECT_NEAR((ValueAt(fs, "STAGE(1).IN_VAP.P") - ValueAt(fs, "STAGE(1).P")) * ValueAt(fs, "STAGE(1).RHOVIN"),
                  1e-6 * f * (f + 1e-5), 1e-12);
      if (!reboiler) return;
      const double t = ValueAt(fs, "REBOILER(1).T"), x = ValueAt(fs, Of("OUT_B.Z", "BENZENE"));
      EXPECT_NEAR(x * VapourPressure("BENZENE", t) + (1.0 - x) * VapourPressure("TOLUENE", t),
                  ValueAt(fs, "REBOILER(1).P"), 1e-8);
    };
  }
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Stripper, PetroleumFixes, ::testing::ValuesIn(StripperRows()), input_list::NameOf);

// --- A reflux drum or stage fed nothing: at a steady state it holds any
// mixture in balance, refused by name before the solve.  At a trickle of
// 1e-9 kmol/h on each inflow (a given draw closed) it settles as at any
// feed: the drum holds the feed's 80 °C and refluxes all of it.  A stage
// whose vapour from below the orifice law gives is the solve's to find,
// and is not weighed (a tray, the packing, the top stage); the trays of
// panels do not settle a trickle to Newton's tests (their rating at no
// traffic), and are not asked to. ---
struct Unfed {
  std::string row;
  std::vector<std::string> feeds, draws;
  bool trickles;
};
class PetroleumUnfed : public ::testing::TestWithParam<Unfed> {};
TEST_P(PetroleumUnfed, IsRefusedByNameAndATrickleSettles) {
  const Unfed& u = GetParam();
  std::vector<Row> rows = DrumRows(), stages = StageRows();
  rows.insert(rows.end(), stages.begin(), stages.end());
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == u.row; });
  ASSERT_NE(at, rows.end()) << u.row;
  input_list::ExpectRefusedWithNothingThrough(*at, u.feeds, u.draws);
  if (!u.trickles) return;
  const bool drum = at->type == std::string("REFLUXDRUM");
  input_list::ExpectSolvesAtATrickle(input_list::WithFlowsAt(*at, u.draws, 0.0), u.feeds, [&](zek::Flowsheet& fs) {
    if (!drum) return;
    ExpectNear(fs, "T", 80.0, 1e-6);
    EXPECT_NEAR(ValueAt(fs, "OUT_REFLUX.F") / 1e-9, 1.0, 1e-6);
  });
}
const std::string kFon = "FON.CONNECTION(\"f1\").F";
INSTANTIATE_TEST_SUITE_P(
    Holders, PetroleumUnfed,
    ::testing::Values(Unfed{"REFLUXDRUM_total_reflux", {"IN_LIQ.F"}, {}, true},
                      Unfed{"REFLUXDRUM_distillate", {"IN_LIQ.F"}, {"OUT_LD.F"}, true},
                      Unfed{"STAGEZOR_bottom", {kFon}, {}, true},
                      Unfed{"STAGEZOR_panels_1", {kFon, "IN_LIQ.F", "IN_VAP.F"}, {}, false},
                      Unfed{"STAGEZOR_panels_2", {kFon, "IN_LIQ.F", "IN_VAP.F"}, {}, false},
                      Unfed{"STAGEZOR_panels_3", {kFon, "IN_LIQ.F", "IN_VAP.F"}, {}, false},
                      Unfed{"STAGEZOR_panels_4", {kFon, "IN_LIQ.F", "IN_VAP.F"}, {}, false}),
    [](const ::testing::TestParamInfo<Unfed>& info) { return info.param.row; });

// Where the solve finds the vapour from below, nothing is refused before
// it: the tray still answers with its feeds at 0, the vapour from below
// passing through it.
TEST(PetroleumFedFromBelow, IsNotRefusedWithItsFeedsAtZero) {
  for (const Row& r : StageRows()) {
    if (r.name != "STAGEZOR_tray" && r.name != "STAGEZOR_packing") continue;
    const Row zero = input_list::WithFlowsAt(r, {kFon, "IN_LIQ.F"}, 0.0);
    input_list::Sheet s(zero);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, zero));
    const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
    EXPECT_TRUE(solved.ok) << r.name << ": " << solved.message;
    EXPECT_GT(ValueAt(s.fs, "IN_VAP.F"), 0.0) << r.name;
  }
}

}  // namespace
