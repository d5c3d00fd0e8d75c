// Column stages given a flow or a level their volume cannot hold, as a
// user gives them (tests/models/regimes.h): refused where the liquid fills
// the stage below its bubble point and vapour would still leave it, or
// passes its volume, naming the stage, VL, V and what to give instead; the
// same stage with room solves, its split Raoult's and its duty the heat
// balance's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/column/stage_list.h"
#include "tests/support/model_sheet.h"
#include "tests/models/regimes.h"
#include "tests/support/raoult_split.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using regimes::Regime;
using stage_list::Of;

constexpr double kP = 1.01325;
const std::vector<const char*> kNames = {"METHANOL", "WATER"};
// Methanol and water 30/70: Raoult's law boils 15.7 % of it at 86 °C and
// 1 atm.
const std::vector<double> kZ = {0.3, 0.7};
constexpr double kT = 86.0;

const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("METHANOL"), ferrant::FindComponent("WATER")});
  return pkg;
}
double LiquidH(double t) { return Package().LiquidEnthalpy(t, kZ).v; }
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

const std::string kFeed = "FON.CONNECTION(\"f1\").";

// `f` kmol/h of the liquid at 60 °C on the feed f1; nothing from above or
// below; the stage at 1 atm.
Values Feed(double f) {
  return {{kFeed + "F", f},
          {Of(kFeed + "Z", "METHANOL"), kZ[0]},
          {Of(kFeed + "Z", "WATER"), kZ[1]},
          {kFeed + "H", LiquidH(60.0)},
          {"VAPOUT.P", kP},
          {"LIQIN.F", 0.0},
          {"LIQIN.H", 0.0},
          {Of("LIQIN.Z", "METHANOL"), kZ[0]},
          {Of("LIQIN.Z", "WATER"), kZ[1]},
          {"VAPIN.H", 0.0},
          {Of("VAPIN.Z", "METHANOL"), kZ[0]},
          {Of("VAPIN.Z", "WATER"), kZ[1]},
          {"EFFO", 1.0}};
}
// A tray's geometry: its diameter and spacing give the volume, its active
// area and weir the liquid's; the orifice below it passes nothing.
Values Tray(double diam, double ht, double area) {
  return {{"DIAM", diam},    {"HT", ht},         {"STAGEAREA", area}, {"L_WEIR", 1.0},
          {"HT_WEIR", 0.05}, {"VAPIN.P", kP + 0.01}, {"RHOVIN", 0.03},  {"VAPIN.F", 0.0}};
}

Row Stage(std::string name, int type, Values fixes) {
  return Row{.name = std::move(name),
             .type = "STAGE",
             .components = "METHANOL\"WATER\"",
             .options = {{"STAGENUMBER", KRValue(2)}, {"STAGETYPE", KRValue(type)}},
             .stubs = {{"FON", "f1"}},
             .fixes = std::move(fixes)};
}

// The stage at kT, the duty freed: what leaves as vapour is Raoult's
// share of the feed, and the duty what the products carry over the feed.
void ExpectRaoultAtT(zek::Flowsheet& fs, double f) {
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, kZ, kT, kP);
  EXPECT_NEAR(At(fs, "FV_OUT") / f, s.vf, 1e-7);
  const double out = s.vf * Package().VapourEnthalpy(kT, s.y).v + (1.0 - s.vf) * Package().LiquidEnthalpy(kT, s.x).v;
  EXPECT_NEAR(At(fs, "Q"), f * (out - LiquidH(60.0)), 1e-6 * f * std::fabs(out));
}

// A packed stage (NHYPASS 7): no weir, the liquid's share of the volume
// K_PACK times its superficial velocity in m/h.
Row Packed(std::string name, double f, double kPack) {
  Row r = Stage(std::move(name), 0,
                Join({Feed(f), {{"DIAM", 1.0}, {"HT", 1.0}, {"STAGEAREA", 1.0}, {"K_PACK", kPack}, {"T", kT}},
                      {{"VAPIN.P", kP + 0.01}, {"RHOVIN", 0.03}, {"VAPIN.F", 0.0}}}));
  r.options.push_back({"NHYPASS", KRValue(7)});
  r.frees = {"QR"};
  return r;
}

// A sump (STAGETYPE 3, the last stage): its liquid leaves by the draw d1,
// LEVEL given in a vessel of 1 m by 1 m.
Row Sump(std::string name, double level) {
  Row r = Stage(std::move(name), 3,
                Join({Feed(100.0), {{"DIAM", 1.0}, {"HT", 1.0}, {"P_DIFF", 0.0}, {"LEVEL", level}, {"T", kT}}}));
  r.options = {{"STAGENUMBER", KRValue(3)}, {"STAGETYPE", KRValue(3)}};
  r.stubs.push_back({"LIQDRAW", "d1"});
  r.frees = {"QR"};
  return r;
}

std::vector<Regime> Cases() {
  std::vector<Regime> cases;
  // A tray of the default geometry (1 m2, 0.785 m3) under 2e5 kmol/h at
  // kT: the crest over its 1 m weir would stand above the tray spacing,
  // and today's equations let 17 % of the feed leave as vapour against
  // Raoult's 15.7 %.  Scaled to the flow (80 m2 under a 100 m3 stage) it
  // has room.
  const double f = 2e5;
  Row tray = Stage("tray_1_m2", 0, Join({Feed(f), Tray(1.0, 1.0, 1.0), {{"T", kT}}}));
  tray.frees = {"QR"};
  cases.push_back({tray,
                   {"M: the liquid fills the stage below its bubble point (VFW = -",
                    "), VL = 0.785398 m3 of V = 0.785398 m3", "kmol/h of vapour leaves it",
                    "give a larger V (its DIAM and HT) for its STAGEAREA, or a longer L_WEIR"}});
  Row roomy = Stage("tray_80_m2", 0, Join({Feed(f), Tray(10.0, 100.0 / (M_PI * 25.0), 80.0), {{"T", kT}}}));
  roomy.frees = {"QR"};
  roomy.answer = [f](zek::Flowsheet& fs) { ExpectRaoultAtT(fs, f); };
  cases.push_back({roomy, {}});

  // Packing under 1e4 kmol/h: at K_PACK 0.01 h/m the liquid would take
  // more than the volume, at 1e-4 a share its velocity gives.
  cases.push_back({Packed("packed_k_0_01", 1e4, 0.01),
                   {"M: the liquid fills the stage below its bubble point", "VL = 0.785398 m3 of V = 0.785398 m3",
                    "give a larger STAGEAREA or a smaller K_PACK"}});
  Row packed = Packed("packed_k_0_0001", 1e4, 1e-4);
  packed.answer = [](zek::Flowsheet& fs) {
    ExpectRaoultAtT(fs, 1e4);
    const double x[2] = {At(fs, Of("X", "METHANOL")), At(fs, Of("X", "WATER"))};
    const double velocity = At(fs, "LIQOUT.F") / Package().LiquidMolarDensity(kT, x).v / 1.0;
    EXPECT_NEAR(At(fs, "VL") / At(fs, "V"), 1e-4 * velocity, 1e-9);
  };
  cases.push_back({packed, {}});

  // A level given above the vessel's height has no answer: refused
  // before the solve.  At 0.3 m the sump boils Raoult's share.
  cases.push_back({Sump("sump_level_1_1_m", 1.1),
                   {"M: LEVEL = 1.1 m stands above the top of the vessel, 1 m",
                    "give LEVEL at most 1 m, or a taller vessel"}});
  Row sump = Sump("sump_level_0_3_m", 0.3);
  sump.answer = [](zek::Flowsheet& fs) { ExpectRaoultAtT(fs, 100.0); };
  cases.push_back({sump, {}});
  // Its draw given at the whole feed, the level free: the feed's vapour
  // leaves too, so no liquid is left to draw; the stage runs dry.
  Row dry = Stage("sump_drawn_dry", 3,
                  Join({Feed(100.0), {{"DIAM", 1.0}, {"HT", 1.0}, {"P_DIFF", 0.0}, {"T", kT},
                                      {"LIQDRAW.CONNECTION(\"d1\").F", 100.0}}}));
  dry.options = {{"STAGENUMBER", KRValue(3)}, {"STAGETYPE", KRValue(3)}};
  dry.stubs.push_back({"LIQDRAW", "d1"});
  dry.frees = {"QR"};
  cases.push_back({dry, {"M: the stage has run dry, VL = ", "kmol/h of liquid leaves it",
                         "give smaller draws on LIQDRAW, or free a draw to follow LEVEL"}});
  return cases;
}

// The sump at 0.3 m run in time with its duty held and its draw 10 kmol/h
// off the liquid the feed leaves it, the level free: the liquid moves by
// 10 kmol/h (the feed's split stays Raoult's at 86 C).  Drawn 10 above,
// the run stops when it is gone, at ML / 10 h by hand; drawn 10 below,
// when it fills the stage's V, at (ML_full - ML) / 10 h.  Either stop
// names the stage, its holdup, the draw given out of it and the feed into
// it, and what to change of them; the liquid filling the stage is no
// level given too high, as a steady solve would say (LEVEL is free here).
// Before, the run went on passing the feed's liquid on as the draw's,
// at 122 C, with no liquid in the stage.
struct SumpRun {
  double relTol;
  double drawnOff;         // kmol/h, the draw less the liquid the feed leaves
  double fixedStep = 0.0;  // backward Euler's step, h (0: IDA's own)
};
void PrintTo(const SumpRun& c, std::ostream* os) {
  *os << "relTol " << c.relTol << ", drawn off " << c.drawnOff << ", step " << c.fixedStep;
}
class SumpDrawn : public ::testing::TestWithParam<SumpRun> {};

TEST_P(SumpDrawn, StopsWhenItsLiquidIsGoneOrFillsIt) {
  const double relTol = GetParam().relTol, fixedStep = GetParam().fixedStep, off = GetParam().drawnOff;
  const bool dry = off > 0.0;
  const Row r = Sump("sump_drawn_in_a_run", 0.3);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  const std::string draw = "LIQDRAW.CONNECTION(\"d1\").F";
  const model_sheet::HandSplit split = model_sheet::RaoultSplit(kNames, kZ, kT, kP);
  const double rhol = Package().LiquidMolarDensity(kT, split.x).v;
  const double ml = rhol * M_PI / 4 * 0.3, full = rhol * M_PI / 4;
  EXPECT_NEAR(At(s.fs, "ML"), ml, 1e-6 * ml);
  EXPECT_NEAR(At(s.fs, draw), 100.0 * (1.0 - split.vf), 1e-5);
  // The run's list: the holdups, the energy at rest (the stage's pressure
  // and volume fix it), the duty and the draw given, the level and T free.
  const double drawn = At(s.fs, draw) + off;
  const Values given = {{"QR", At(s.fs, "QR")}, {draw, drawn}};
  const Values initial = {{Of("MC", "METHANOL"), At(s.fs, Of("MC", "METHANOL"))},
                          {Of("MC", "WATER"), At(s.fs, Of("MC", "WATER"))}};
  for (const auto& [path, v] : given) {
    ASSERT_TRUE(s.spec(path, ZQ_Fixed)) << s.error;
    ASSERT_TRUE(s.fs.SetValue("M." + path, KRValue(v))) << s.fs.Error();
  }
  for (const auto& [path, v] : initial) ASSERT_TRUE(s.spec(path, ZQ_Initial)) << s.error;
  ASSERT_TRUE(s.spec("E", ZQ_RateInitial)) << s.error;
  for (const char* path : {"T", "LEVEL"}) ASSERT_TRUE(s.spec(path, ZQ_Free)) << s.error;
  zek::IntegrationOptions o;
  o.relTol = relTol;
  o.absTol = relTol / 100;
  if (fixedStep > 0.0) {
    o.method = zek::IntegrationOptions::Method::FixedEuler;
    o.step = fixedStep;
  }
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "ML"), ml - 0.5 * off, 1e-3);
  EXPECT_NEAR(At(s.fs, "T"), kT, 1e-3);
  const double stop = dry ? ml / off : (full - ml) / -off;
  EXPECT_FALSE(run.IntegrateTo(2.0 * stop));
  const std::string& m = run.Report().message;
  // IDA's steps are searched back to where the state begins.  A fixed
  // step that would cross it dry has no solution (the liquid held at its
  // bound of 0): the run stops at the last step before, naming the stage
  // run dry; filling, the step that crosses is solved and refused.
  if (fixedStep > 0.0) {
    const double before = dry ? stop - fixedStep : stop, after = dry ? stop : stop + fixedStep;
    EXPECT_GE(run.Report().time, before - 1e-9) << m;
    EXPECT_LE(run.Report().time, after + 1e-9) << m;
    if (dry) {
      EXPECT_NE(m.find("ran dry: M (M.ML held at its lower bound 0)"), std::string::npos) << m;
      return;
    }
  } else {
    EXPECT_NEAR(run.Report().time, stop, 1e-4) << m;
  }
  const std::string out = "given out of it: M." + draw + " = " + zek::ShownNumber(drawn);
  const std::string in = "given into it: M.LIQIN.F = 0, M.FON.CONNECTION(\"f1\").F = 100";
  const std::vector<std::string> parts =
      dry ? std::vector<std::string>{"M ran dry, M.M = ", out, in,
                                     "a given outflow above what enters empties it: give a smaller one",
                                     "M: the stage has run dry, VL = ", "kmol/h of liquid leaves it"}
          : std::vector<std::string>{"M filled past its top, M.M = ", out, in,
                                     "a given inflow above what leaves fills it: give a smaller one or a larger "
                                     "given outflow, or free an outflow to follow the level",
                                     "M: the liquid fills the stage below its bubble point",
                                     "VL = 0.785398 m3 of V = 0.785398 m3", "vapour it has no room for"};
  for (const std::string& part : parts) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
  // What a steady solve would give instead (a lower LEVEL) is not the
  // run's to change.
  EXPECT_EQ(m.find("LEVEL"), std::string::npos) << m;
  // It stops at its last holdup, never below 0, and names none below.
  EXPECT_EQ(m.find("M.M = -"), std::string::npos) << m;
  EXPECT_GE(At(s.fs, "ML"), 0.0) << m;
}
std::vector<SumpRun> SumpRuns() {
  std::vector<SumpRun> v;
  for (double off : {10.0, -10.0}) {
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) v.push_back({relTol, off});
    v.push_back({1e-6, off, 0.01});
  }
  return v;
}
INSTANTIATE_TEST_SUITE_P(Runs, SumpDrawn, ::testing::ValuesIn(SumpRuns()), [](const auto& info) {
  return std::string(info.param.drawnOff > 0.0 ? "dry_" : "filled_") +
         (info.param.fixedStep > 0.0 ? "fixed_steps_" : "") + "relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(info.param.relTol))));
});

class Overfilled : public ::testing::TestWithParam<Regime> {};
TEST_P(Overfilled, RefusedOrSolvedByHand) { regimes::ExpectSolvedOrRefused(GetParam()); }
TEST_P(Overfilled, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stages, Overfilled, ::testing::ValuesIn(Cases()), regimes::NameOf);

}  // namespace
