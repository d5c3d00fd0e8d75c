// Petroleum-column holders given a flow or a level their volume cannot
// hold (tests/models/regimes.h): refused where the liquid fills the stage
// or reboiler below its bubble point and vapour would still leave it, or
// passes its volume (the drum's: past its overflow's band); each with
// room solves, at the temperature and split the heat balance gives with
// Raoult's law.  A STAGEZOR sump and a REBOILERZOR drawn dry or filled in
// a run stop where their liquid is gone or fills them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/model_sheet.h"
#include "tests/models/regimes.h"
#include "tests/support/raoult_split.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using regimes::Regime;

std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// Pentane, hexane and heptane 30/40/30 at 1.5 bar.
const std::vector<const char*> kNames = {"N-PENTANE", "N-HEXANE", "N-HEPTANE"};
const char* const kList = "N-PENTANE\"N-HEXANE\"N-HEPTANE\"";
const std::vector<double> kZ = {0.3, 0.4, 0.3};
constexpr double kP = 1.5;

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg(
      {ferrant::FindComponent("N-PENTANE"), ferrant::FindComponent("N-HEXANE"), ferrant::FindComponent("N-HEPTANE")});
  return pkg;
}

// A port's (or connection's) flow, enthalpy and composition kZ.
Values Stream(const std::string& port, double f, double h) {
  Values v = {{port + "F", f}, {port + "H", h}};
  for (size_t i = 0; i < kNames.size(); ++i) v.push_back({Of(port + "Z", kNames[i]), kZ[i]});
  return v;
}

// The molar enthalpy of kZ at T split by Raoult's law at kP.
double SplitEnthalpy(double t) {
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, kZ, t, kP);
  return s.vf * Package().VapourEnthalpy(t, s.y).v + (1.0 - s.vf) * Package().LiquidEnthalpy(t, s.x).v;
}
// Where kZ holds the molar enthalpy h split by Raoult's law: T, by
// bisection between the bubble and the dew point.
double TemperatureOf(double h) {
  double lo = model_sheet::BubblePoint(kNames, kZ, kP), hi = model_sheet::DewPoint(kNames, kZ, kP);
  for (int k = 0; k < 200; ++k) (SplitEnthalpy(0.5 * (lo + hi)) < h ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}
// The holder's answer by hand: all that enters, `f` kmol/h of kZ carrying
// `enthalpy` GJ/h with the duty, leaves at the temperature of its molar
// enthalpy, as vapour (`vapour`) and liquid in Raoult's split there.
void ExpectHeatBalance(zek::Flowsheet& fs, double f, double enthalpy, const char* vapour) {
  const double t = TemperatureOf(enthalpy / f);
  EXPECT_NEAR(At(fs, "T"), t, 1e-6);
  EXPECT_NEAR(At(fs, vapour), f * model_sheet::RaoultSplit(kNames, kZ, t, kP).vf, 1e-7 * f);
}

// --- STAGEZOR: a middle tray fed 1e5 kmol/h at 78 °C, a third of it
// vapour, with the vapour of kZ at 100 °C rising through its orifice. ---
Row StageZor(std::string name, Values geometry) {
  const std::string feed = "FON.CONNECTION(\"f1\").";
  Values fixes = Join({Stream(feed, 1e5, Package().EquilibriumEnthalpy(78.0, kP, kZ)), Stream("IN_LIQ.", 0.0, 0.0),
                       {{"IN_VAP.H", Package().VapourEnthalpy(100.0, kZ).v}, {"IN_VAP.P", kP + 0.01},
                        {"RHOVIN", 0.04}, {"C0", 1e-6}, {"P", kP}},
                       geometry});
  for (size_t i = 0; i < kNames.size(); ++i) fixes.push_back({Of("IN_VAP.Z", kNames[i]), kZ[i]});
  Row r{.name = "STAGEZOR_" + std::move(name), .type = "STAGEZOR", .components = kList,
        .options = {{"STAGENUMBER", KRValue(2)}}, .stubs = {{"FON", "f1"}}, .fixes = std::move(fixes)};
  r.answer = [](zek::Flowsheet& fs) {
    const double rising = At(fs, "IN_VAP.F");
    ExpectHeatBalance(fs, 1e5 + rising,
                      1e5 * Package().EquilibriumEnthalpy(78.0, kP, kZ) +
                          rising * Package().VapourEnthalpy(100.0, kZ).v,
                      "FV_OUT");
  };
  return r;
}

// --- REBOILERZOR: 100 kmol/h of liquid at its bubble point, 1 GJ/h,
// LEVEL given in a vessel of 1 m by 1 m and V of 1 m3. ---
Row Reboiler(std::string name, double level) {
  const double h = Package().LiquidEnthalpy(model_sheet::BubblePoint(kNames, kZ, kP), kZ).v;
  Row r{.name = "REBOILERZOR_" + std::move(name), .type = "REBOILERZOR", .components = kList,
        .fixes = Join({Stream("IN_LIQ.", 100.0, h), {{"P", kP}, {"LEVEL", level}, {"QR", 1.0}}})};
  r.answer = [h](zek::Flowsheet& fs) { ExpectHeatBalance(fs, 100.0, 100.0 * h + 1.0, "FV_OUT"); };
  return r;
}

// --- REFLUXDRUM: 100 kmol/h of benzene and toluene liquid at 80 °C, all
// of it reflux, LEVEL given in a vessel of 1 m by 1 m and V of 1 m3. ---
Row Drum(std::string name, double level) {
  const ferrant::PropertyPackage bt({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  const double half[2] = {0.5, 0.5};
  Row r{.name = "REFLUXDRUM_" + std::move(name), .type = "REFLUXDRUM", .components = "BENZENE\"TOLUENE\"",
        .stubs = {{"IN_LIQ", ""}, {"OUT_REFLUX", ""}},
        .fixes = {{"IN_LIQ.F", 100.0}, {"IN_LIQ.H", bt.LiquidEnthalpy(80.0, half).v},
                  {Of("IN_LIQ.Z", "BENZENE"), 0.5}, {Of("IN_LIQ.Z", "TOLUENE"), 0.5},
                  {"IN_LIQ.P", 1.01325}, {"LEVEL", level}}};
  r.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "OUT_REFLUX.F"), 100.0, 1e-8);
    EXPECT_NEAR(At(fs, "T"), 80.0, 1e-6);
    EXPECT_NEAR(At(fs, "VL"), 0.25 * M_PI * 0.9, 1e-9);
  };
  return r;
}

std::vector<Regime> Cases() {
  return {
      // The type's tray (1 m2 under 1 m3, a 1 m weir): today's equations
      // let 56 % of what enters leave as vapour at 40 °C, against 30 % at
      // 78 °C by the heat balance.  Scaled to the flow it has room.
      {StageZor("tray_1_m2", {}),
       {"M: the liquid fills the stage below its bubble point (VFW = -", "), VL = 1 m3 of V = 1 m3",
        "kmol/h of vapour leaves it",
        "give a larger V for its STAGEAREA, or a longer L_WEIR"}},
      {StageZor("tray_80_m2", {{"STAGEAREA", 80.0}, {"V", 100.0}, {"L_WEIR", 10.0}}), {}},
      // A level given above the vessel's 1 m has no answer: refused before
      // the solve.
      {Reboiler("level_1_5_m", 1.5), {"M: LEVEL = 1.5 m stands above the top of the vessel, 1 m", "give LEVEL at most 1 m, or a taller vessel"}},
      {Reboiler("level_0_5_m", 0.5), {}},
      // Past its volume the drum's overflow would take F_MAX and the reflux
      // run at -999900 kmol/h: refused before the solve.
      {Drum("level_1_5_m", 1.5), {"M: LEVEL = 1.5 m stands above the top of the vessel, 1 m", "give LEVEL at most 1 m, or a taller vessel"}},
      {Drum("level_0_9_m", 0.9), {}},
  };
}

// --- STAGEZOR as the last stage, a sump: 100 kmol/h of kZ split by
// Raoult's law at kSumpT, its liquid leaving by the draw d1 and its vapour
// by OUT_VAP, LEVEL given in a flat vessel of 1 m by 1 m. ---
constexpr double kSumpT = 85.0;
Row SumpZor(double level) {
  return {.name = "STAGEZOR_sump", .type = "STAGEZOR", .components = kList,
          .options = {{"STAGENUMBER", KRValue(3)}},
          .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
          .fixes = Join({Stream("FON.CONNECTION(\"f1\").", 100.0, SplitEnthalpy(kSumpT)), Stream("IN_LIQ.", 0.0, 0.0),
                         {{"P", kP}, {"LEVEL", level}, {"DIAM", 1.0}, {"HT", 1.0}, {"V", M_PI / 4}}})};
}

// A holder that keeps its liquid as a vessel, run in time from its steady
// state with its liquid outflow given 10 kmol/h above the liquid it gets
// (or 10 below, where it fills the holder's V at (ML_full - ML) / 10 h and
// the stop names it filled past its top and the outflow given),
// its level free: the STAGEZOR sump above at 0.3 m, its draw given; the
// REBOILERZOR below at 0.5 m, its bottoms given, its duty held.  What
// enters splits as at the steady state, at its temperature (Raoult's split
// by hand at kSumpT; for the reboiler at the temperature of the feed's
// enthalpy with the duty), the liquid falls by 10 kmol/h, and the vapour
// fills the room it leaves (the vapour leaving short of the steady
// state's by RHOV 10 / RHOL).  When the liquid is gone, at ML / 10 h by
// hand, the run stops, naming the holder run dry, the outflow given out
// of it and what to change of it, rather than go on sending "liquid" out
// of a holder that holds none.
struct DryHolder {
  const char* name;
  Row row;
  const char* outflow;  // the liquid outflow given in the run
  double t;             // C, the holder's temperature by hand
  double level;         // m, in a flat vessel of DIAM 1 m
  const char* says;     // how the stop names the holder
};
void PrintTo(const DryHolder& h, std::ostream* os) { *os << h.name; }
std::vector<DryHolder> DryHolders() {
  const double bubble = model_sheet::BubblePoint(kNames, kZ, kP);
  const double h = Package().LiquidEnthalpy(bubble, kZ).v;
  return {{"stagezor_sump", SumpZor(0.3), "LIQDRAW.CONNECTION(\"d1\").F", kSumpT, 0.3, "M: the stage has run dry, VL = "},
          {"reboilerzor", Reboiler("drawn_dry", 0.5), "OUT_B.F", TemperatureOf((100.0 * h + 1.0) / 100.0), 0.5,
           "M: the reboiler has run dry, VL = "}};
}
class DrawnDry : public ::testing::TestWithParam<std::tuple<DryHolder, double, double>> {};
TEST_P(DrawnDry, StopsWhenItsLiquidIsGoneOrFillsIt) {
  const auto& [holder, relTol, off] = GetParam();
  const bool dry = off > 0.0;
  const Row& r = holder.row;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  const model_sheet::HandSplit split = model_sheet::RaoultSplit(kNames, kZ, holder.t, kP);
  const double rhol = Package().LiquidMolarDensity(holder.t, split.x).v;
  const double rhov = Package().VapourMolarDensity(holder.t, kP, split.y).v;
  const double ml = rhol * M_PI / 4 * holder.level, vapour = At(s.fs, "FV_OUT");
  EXPECT_NEAR(At(s.fs, "T"), holder.t, 1e-6);
  EXPECT_NEAR(At(s.fs, "ML"), ml, 1e-6 * ml);
  EXPECT_NEAR(vapour + At(s.fs, holder.outflow), 100.0, 1e-8);
  EXPECT_NEAR(vapour, 100.0 * split.vf, 1e-5);
  // The run's list: the holdups, the energy at rest, the outflow given,
  // the level and T free.
  const double drawn = At(s.fs, holder.outflow) + off;
  ASSERT_TRUE(s.spec(holder.outflow, ZQ_Fixed)) << s.error;
  ASSERT_TRUE(s.fs.SetValue("M." + std::string(holder.outflow), KRValue(drawn))) << s.fs.Error();
  for (const char* c : kNames) ASSERT_TRUE(s.spec(Of("MC", c), ZQ_Initial)) << s.error;
  ASSERT_TRUE(s.spec("E", ZQ_RateInitial)) << s.error;
  for (const char* path : {"T", "LEVEL"}) ASSERT_TRUE(s.spec(path, ZQ_Free)) << s.error;
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double full = rhol * At(s.fs, "V"), stop = dry ? ml / off : (full - ml) / -off;
  ASSERT_TRUE(run.IntegrateTo(0.5 * stop)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "ML"), ml - 0.5 * stop * off, 10 * relTol * ml);
  EXPECT_NEAR(At(s.fs, "T"), holder.t, 1e-6);
  EXPECT_NEAR(At(s.fs, "FV_OUT"), vapour - rhov * off / rhol, 1e-5);
  EXPECT_FALSE(run.IntegrateTo(2.0 * stop));
  const std::string& m = run.Report().message;
  EXPECT_NEAR(run.Report().time, stop, 1e-4) << m;
  const std::string given = "given out of it: M." + std::string(holder.outflow) + " = " + zek::ShownNumber(drawn);
  const std::vector<std::string> parts =
      dry ? std::vector<std::string>{"M ran dry, M.M = ", given,
                                     "a given outflow above what enters empties it: give a smaller one",
                                     holder.says, "kmol/h of liquid leaves it"}
          : std::vector<std::string>{"M filled past its top, M.M = ", given,
                                     "a given inflow above what leaves fills it: give a smaller one or a larger "
                                     "given outflow, or free an outflow to follow the level"};
  for (const std::string& part : parts) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  // It stops at its last holdup, never below 0, and names none below.
  EXPECT_EQ(m.find("M.M = -"), std::string::npos) << m;
  EXPECT_GE(At(s.fs, "ML"), 0.0) << m;
}
INSTANTIATE_TEST_SUITE_P(Runs, DrawnDry,
                         ::testing::Combine(::testing::ValuesIn(DryHolders()), ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                                            ::testing::Values(10.0, -10.0)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<2>(info.param) > 0.0 ? "_dry" : "_filled") + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(std::get<1>(info.param)))));
                         });

class Overfilled : public ::testing::TestWithParam<Regime> {};
TEST_P(Overfilled, RefusedOrSolvedByHand) { regimes::ExpectSolvedOrRefused(GetParam()); }
TEST_P(Overfilled, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Petroleum, Overfilled, ::testing::ValuesIn(Cases()), regimes::NameOf);

}  // namespace
