// Runs of the types without a holdup that offer free water or two liquids
// beside a vapour, each on its README list, for water beside toluene,
// benzene, n-hexane and n-heptane 30/70 at about 1 atm, fed 100 kmol/h
// (and, beside toluene, 1e-3 and 1e5 kmol/h, the pipes and tubes of the
// larger grown with its flow as a user sizes them; and where the pressure
// is the row's own, at 0.2 bar): started at their steady
// state by the integrator's own start, their feed 10 % up at once, run on
// and set beside the steady state of the larger feed solved apart
// (tests/support/two_liquid_runs.h).  Each is given the duty (or the feed's
// enthalpy) that stands it at three phases: a vapour taken to the
// heteroazeotrope and a fifth of it left, or a liquid at 25 °C brought
// there and a fifth of it boiled, by the package's enthalpies of the pure
// liquids and of the vapour whose water is at its own vapour pressure
// (the liquids taken as immiscible).  With no holdup the state per mole
// follows the step at once: the runs check that the integrator's start,
// its restart at the step and its steps carry each model to the answer a
// solve finds, and the hand answer holds at the larger feed.
// Under "Liquid-FreeWater" (no vapour) the pumparound, the exchangers'
// side and stream and the two-point pipes carry the liquid with its free
// water, heated to a temperature the heat balance gives.
// The column's condenser and pumparound, the petroleum condenser and
// furnace, the tees, the machines' cooler, the exchangers' side and
// multi-zone stream, the relief valve block, a tubular reactor's coolant
// side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/model_sheet.h"
#include "tests/support/two_liquid_runs.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using two_liquid_runs::Boiled;
using two_liquid_runs::Fluid;
using two_liquid_runs::Get;
using two_liquid_runs::kAtm;
using two_liquid_runs::Of;
using two_liquid_runs::Run;

constexpr double kFlow = 100.0;   // kmol/h before the step
constexpr double kVapour = 0.2;   // of the feed, at three phases before the step
constexpr double kHot = 130.0;    // °C, a vapour above each mix's dew point at 1.2 bar

// The molar enthalpy of the mix at three phases at P, a share `v` of it
// the heteroazeotrope's vapour.
double ThreePhases(const Fluid& f, double p, double v) {
  return f.liquid(f.heteroazeotrope(p)) + v * f.boiling(p);
}
// The heat added to `base` kmol/h entering at `h` that leaves kVapour of it as
// vapour at three phases at P (below 0: heat taken).
double DutyToThreePhases(const Fluid& f, double p, double h, double base) {
  return base * (ThreePhases(f, p, kVapour) - h);
}
// The feed a row is fed before the step (kmol/h) and the pressure (bar)
// the types that take one given stand at.
struct At {
  double flow = kFlow;
  double p = kAtm;
};
// The factor a size grows by past kFlow: its area with the flow.
double Grown(double base) { return std::sqrt(std::max(1.0, base / kFlow)); }

// At three phases at the answer's pressure (`p` a path, or `pGiven`):
// T at the heteroazeotrope, and the vapour `vapour(fs)` what the heat
// balance leaves of `flow` entering at `h` heated by `q`, within half a
// percent of the flow (the hand answer's immiscible liquids).
std::function<void(zek::Flowsheet&)> AtThreePhases(const Fluid& f, std::string t, std::string p,
                                                   std::function<double(zek::Flowsheet&)> vapour, double flow,
                                                   double h, double q, double pGiven = kAtm) {
  return [=](zek::Flowsheet& fs) {
    const double pAt = p.empty() ? pGiven : Get(fs, p);
    EXPECT_NEAR(Get(fs, t), f.heteroazeotrope(pAt), 0.5) << "at " << pAt << " bar";
    EXPECT_NEAR(vapour(fs), Boiled(f, pAt, flow, h, q), 5e-3 * flow) << "the vapour the heat balance leaves";
  };
}
std::function<double(zek::Flowsheet&)> Path(std::string path) {
  return [path](zek::Flowsheet& fs) { return Get(fs, path); };
}
std::function<double(zek::Flowsheet&)> Share(std::string path, double flow) {
  return [path, flow](zek::Flowsheet& fs) { return flow * Get(fs, path); };
}
bool FreeWater(const char* phases) { return std::string(phases) == "Vapor-Liquid-FreeWater"; }

// --- the column's condenser: the vapour at kHot on VAPIN, no drop, cooled ---
Row Condenser(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.vapour(kHot), q = DutyToThreePhases(f, at.p, h, at.flow);
  Row r{.name = "condenser",
        .type = "CONDENSER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = Join({two_liquid_runs::Stream("VAPIN", f, flow, h), {{"VAPIN.P", at.p}, {"P_DIFF", 0.0}, {"QR", q}}})};
  // Its one outlet carries both phases, the vapour by VF.  Its balance
  // holds EPS (1e-5 kmol/h) beside the inlet's flow: a mole takes
  // QR / (F + EPS), a hundredth short of QR / F at 1e-3 kmol/h.
  r.answer = AtThreePhases(f, "T", "", [](zek::Flowsheet& fs) { return Get(fs, "VF") * Get(fs, "LIQOUT.F"); }, flow,
                           h, q * flow / (flow + 1e-5), at.p);
  return r;
}

// --- the pumparound: the liquid at 25 °C on PUMPIN, heated ---
Row Pumparound(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.liquid(25.0), q = DutyToThreePhases(f, at.p, h, at.flow);
  Row r{.name = "pumparound",
        .type = "PUMPAROUND",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
        .fixes = Join({two_liquid_runs::Stream("PUMPIN", f, flow, h), {{"PUMPIN.P", at.p}, {"QR", q}}})};
  r.answer = AtThreePhases(f, "T", "", Path("VAPOUT.F"), flow, h, q, at.p);
  return r;
}

// --- the petroleum condenser: the vapour at kHot and 1.2 bar on IN_VAP
// through its orifice (some 50 mbar at the vapour's own density: the drop
// times the density is C0 F (F + EPS), C0 taken with the square of the
// flow's inverse away from kFlow to keep it), cooled; its vapour leaves by
// OUT_VAP ---
Row CondenserZor(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.vapour(kHot), q = DutyToThreePhases(f, 1.2, h, at.flow), c0 = 2e-7 * std::pow(kFlow / at.flow, 2);
  Row r{.name = "condenserzor",
        .type = "CONDENSERZOR",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"OUT_VAP", ""}},
        .fixes = Join({two_liquid_runs::Stream("IN_VAP", f, flow, h),
                       {{"IN_VAP.P", 1.2}, {"RHOVIN", f.vapourDensity(kHot, 1.2)}, {"C0", c0}, {"QR", q}}})};
  r.answer = AtThreePhases(f, "T", "P", Path("OUT_VAP.F"), flow, h, q);
  return r;
}

// --- the furnace, flow-driven: the liquid at 25 °C on IN_F, heated ---
Row Furnace(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.liquid(25.0), q = DutyToThreePhases(f, at.p, h, at.flow);
  Row r{.name = "furnace",
        .type = "FURNACE",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}, {"PDRIVEN", KRValue(false)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Join({two_liquid_runs::Stream("IN_F.CONNECTION(\"f1\")", f, flow, h), {{"P", at.p}, {"QR", q}}})};
  r.answer = AtThreePhases(f, "T", "", Share("VF", flow), flow, h, q, at.p);
  return r;
}

// --- the tee mixer, flow-driven: the liquid at 25 °C on IN_F beside as
// much vapour at kHot on IN_LEG, at 1 atm; no duty, the vapour heats the
// liquid to the heteroazeotrope and part of it stays ---
Values TeeFeed(const std::string& port, const Fluid& f, double flow, double h, double p) {
  return Join({two_liquid_runs::Stream(port, f, flow, h), {{port + ".P", p}, {port + ".AV", 1.0}}});
}
// The tee's pipe: its default 0.1 m at 1 atm and kFlow, its area grown
// with the flow and, below 1 atm, with the vapour's volume.
double TeeDiameter(const At& at) { return 0.1 * Grown(at.flow) * std::sqrt(std::max(1.0, kAtm / at.p)); }
// The standard liquid molar volumes (m3/kmol) the mixer's volume flow reads.
double StandardVolume(const char* name) {
  const std::string n = name;
  return n == "WATER" ? 0.018 : n == "TOLUENE" ? 0.106 : n == "BENZENE" ? 0.089 : n == "N-HEPTANE" ? 0.147 : 0.131;
}
Row TeeMixer(const Fluid& f, const char* phases, double flow, const At& at) {
  Row r{.name = "tee_mixer",
        .type = "TEEMIXER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = Join({TeeFeed("IN_F", f, flow, f.liquid(25.0), at.p),
                       TeeFeed("IN_LEG", f, at.flow, f.vapour(kHot), at.p + 0.01),
                       {{"DIAM", TeeDiameter(at)}},
                       {{Of("VLSTDC", "WATER"), StandardVolume("WATER")},
                        {Of("VLSTDC", f.other), StandardVolume(f.other)}}})};
  // What both feeds bring, per mole of the liquid's flow.
  const double h = (flow * f.liquid(25.0) + at.flow * f.vapour(kHot)) / (flow + at.flow);
  r.answer = AtThreePhases(f, "T", "P", Share("VF", flow + at.flow), flow + at.flow, h, 0.0);
  return r;
}

// --- the tee splitter, flow-driven: the feed at three phases by its
// enthalpy at 1 atm, three tenths to the leg ---
Row TeeSplitter(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = ThreePhases(f, at.p, kVapour);
  Row r{.name = "tee_splitter",
        .type = "TEESPLITTER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = Join({TeeFeed("IN_F", f, flow, h, at.p), {{"SF(\"leg\")", 0.3}, {"DIAM", TeeDiameter(at)}}})};
  auto three = AtThreePhases(f, "T", "", Share("VF", flow), flow, h, 0.0, at.p);
  r.answer = [flow, three](zek::Flowsheet& fs) {
    three(fs);
    EXPECT_NEAR(Get(fs, "OUT_LEG.F"), 0.3 * flow, 1e-9 * flow);
  };
  return r;
}

// --- the machines' cooler: the liquid at 25 °C on IN_F at 1 atm, no drop,
// heated by its duty ---
Row Cooler(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.liquid(25.0), q = DutyToThreePhases(f, at.p, h, at.flow);
  const std::string in = "IN_F.CONNECTION(\"f1\")";
  Row r{.name = "cooler",
        .type = "MCOMPRCOOLER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .stubs = {{"IN_F", "f1"}},
        .fixes = Join({two_liquid_runs::Stream(in, f, flow, h), {{in + ".P", at.p}, {in + ".FRAC", 1.0}, {"QR", q}}})};
  r.answer = AtThreePhases(f, "T", "OUT_P.P", Share("VF", flow), flow, h, q);
  return r;
}

// --- the exchangers' side alone (PRESOPT "Fixed", MAINMODEL "Exchar"):
// the liquid at 25 °C and 1.21 bar, a drop of 0.2 bar, heated by its duty
// Q (below 0: heat enters the stream); and the multi-zone stream, its
// duty a third a zone, its drop shared 0.3, 0.3 and the rest ---
constexpr double kDrop = 0.2;
Values ExchangerInlet(const Fluid& f, double flow, double h, double p) {
  return Join({two_liquid_runs::Stream("IN_F_", f, flow, h),
               {{"IN_F_P", p + kDrop}, {"IN_F_T", 25.0}, {"IN_F_AV", 1.0}, {"PDROPR", kDrop}}});
}
// The flow's names below its prefix on the exchangers' models ("IN_F_F").
Values Unported(Values v) {
  for (auto& [path, value] : v)
    if (path.rfind("IN_F_.", 0) == 0) path = "IN_F_" + path.substr(6);
  return v;
}
std::string Flash(const char* phases) { return FreeWater(phases) ? "PFLASH2W(1)." : "PFLASH3(1)."; }
Row Side(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.liquid(25.0), q = -DutyToThreePhases(f, at.p, h, at.flow);
  Row r{.name = "exchanger_side",
        .type = "EXCHARSIDE",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue(phases)}},
        .fixes = Join({Unported(ExchangerInlet(f, flow, h, at.p)), {{"Q", q}, {"OTHERSIDEOUTT", 150.0}}})};
  r.answer = AtThreePhases(f, "T", "P", Share(Flash(phases) + "VF", flow), flow, h, -q);
  return r;
}
Row Stream(const Fluid& f, const char* phases, double flow, const At& at) {
  const double h = f.liquid(25.0), q = -DutyToThreePhases(f, at.p, h, at.flow);
  Values fixes = Join({Unported(ExchangerInlet(f, flow, h, at.p)), {{"DP_RATIO(1)", 0.3}, {"DP_RATIO(2)", 0.3}}});
  for (int k = 1; k <= 3; ++k) fixes.push_back({"ZONE(" + std::to_string(k) + ").Q", q / 3.0});
  Row r{.name = "exchanger_stream",
        .type = "MEXCHARSTREAM",
        .components = f.list(),
        .options = {{"N0", KRValue(1)}, {"NZ", KRValue(3)}, {"VALIDPHASES", KRValue(phases)}},
        .fixes = fixes};
  r.answer = AtThreePhases(f, "ZONE(3).T", "ZONE(3).P", Share("ZONE(3)." + Flash(phases) + "VF", flow), flow, h, -q);
  return r;
}

// --- the relief valve block: the two liquids at 25 °C and 3 bar into 1
// bar through the incompressible law (the area ratio's approach factor),
// the inlet pipe's 0.125 m; its flux follows the flow ---
Row Relief(const Fluid& f, const char* phases, double flow, const At& at) {
  Row r{.name = "relief",
        .type = "PSV_BASE",
        .components = f.list(),
        .options = {{"FLOW_CALC", KRValue("Incompressible Fluid")}, {"VALIDPHASES", KRValue(phases)}},
        .fixes = {{"IN_F.F", flow},
                  {Of("IN_F.Z", "WATER"), f.z(0)},
                  {Of("IN_F.Z", f.other), f.z(1)},
                  {"IN_F.P", 3.0},
                  {"IN_F.AV", 1.0},
                  {"T", 25.0},
                  {"OUT_P.P", 1.0},
                  {"AREA_RATIO", 0.3},
                  {"DI", 0.125 * Grown(at.flow)}}};
  // The liquids side by side at the inlet's T, by their enthalpies.
  r.answer = [f](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "IN_F.H"), f.liquid(25.0), 1e-4); };
  return r;
}

// --- a tubular reactor's coolant side alone, three cells co-current
// (TEMPDIFFMODEL "Point"): the liquids at 30 °C and 1.5 bar through 100
// tubes of 2 cm by 2 m, 0.3 bar lost over the three, against a process
// at 140 °C: the last cell boils at the heteroazeotrope of its pressure ---
Row Coolant(const Fluid& f, const char* phases, double flow, const At& at) {
  Row r{.name = "coolant",
        .type = "TUBREX_COOLANT",
        .components = f.list(),
        .options = {{"NPTS", KRValue(3)},
                    {"CTYPE", KRValue("Co-Cool")},
                    {"TEMPDIFFMODEL", KRValue("Point")},
                    {"CVALIDPHASES", KRValue(phases)}},
        .fixes = {{"IN_C.F", flow},
                  {"IN_C.T", 30.0},
                  {"IN_C.P", 1.5},
                  {Of("IN_C.Z", "WATER"), f.z(0)},
                  {Of("IN_C.Z", f.other), f.z(1)},
                  {"PT_DROP", 0.3},
                  {"U", 0.5},
                  {"NTUBE", 100.0 * at.flow / kFlow},
                  {"DIAM", 0.02},
                  {"L", 2.0},
                  {"T_CELL(1)", 140.0},
                  {"T_CELL(2)", 140.0},
                  {"T_CELL(3)", 140.0}},
        .balanced = false};  // its outlet is the last cell's members, not a port
  r.answer = [f](zek::Flowsheet& fs) {
    const double t = Get(fs, "T(3)"), p = Get(fs, "P(3)");
    EXPECT_NEAR(p, 1.2, 1e-9);
    EXPECT_NEAR(t, f.heteroazeotrope(p), 0.5);
    EXPECT_GT(Get(fs, "PFLASH3(3).VF"), 0.0);
    EXPECT_NEAR(Get(fs, Of("PFLASH3(3).Y", "WATER")) * p, two_liquid_runs::Psat("WATER", t), 5e-3 * p);
  };
  return r;
}

struct Type {
  const char* tag;
  Row (*row)(const Fluid&, const char*, double, const At&);
  std::string flow;  // the path stepped
  std::vector<const char*> phases;
  std::vector<std::string> modes = {};  // two_liquid_runs::Run's
  // The feeds beside kFlow; the coolant's tubes are counted whole, and
  // 1e-3 kmol/h would need a thousandth of one.
  std::vector<double> feeds = {1e-3, 1e5};
  // Whether it stands at a pressure given (and so also at 0.2 bar): the
  // petroleum condenser, the relief valve and the coolant are set at their
  // own.
  bool vacuum = true;
};
const char* const kFreeWater = "Vapor-Liquid-FreeWater";
const char* const kTwoLiquids = "Vapor-Liquid-Liquid";
std::vector<Type> Types() {
  return {{"condenser", Condenser, "VAPIN.F", {kFreeWater, kTwoLiquids}},
          {"pumparound", Pumparound, "PUMPIN.F", {kFreeWater, kTwoLiquids}},
          {"condenserzor", CondenserZor, "IN_VAP.F", {kFreeWater}, {}, {1e-3, 1e5}, false},
          {"furnace", Furnace, "IN_F.CONNECTION(\"f1\").F", {kFreeWater}},
          {"tee_mixer", TeeMixer, "IN_F.F", {kTwoLiquids}},
          {"tee_splitter", TeeSplitter, "IN_F.F", {kTwoLiquids}},
          {"cooler", Cooler, "IN_F.CONNECTION(\"f1\").F", {kTwoLiquids}},
          {"exchanger_side", Side, "IN_F_F", {kFreeWater, kTwoLiquids}},
          {"exchanger_stream", Stream, "IN_F_F", {kFreeWater, kTwoLiquids}},
          {"relief", Relief, "IN_F.F", {kTwoLiquids}, {"M.SOLMODE"}, {1e-3, 1e5}, false},
          {"coolant", Coolant, "IN_C.F", {kTwoLiquids}, {}, {1e5}, false}};
}

const Fluid kHeptane{"N-HEPTANE", "water_heptane"};

std::vector<Run> Runs() {
  std::vector<Run> runs;
  for (const Type& type : Types())
    for (const char* phases : type.phases) {
      const std::string tag = std::string(type.tag) + "_" + (FreeWater(phases) ? "free_water" : "two_liquids") + "_";
      auto add = [&](const Fluid& f, const At& at, const std::string& feed) {
        runs.push_back({tag + f.tag + feed,
                        [f, phases, at, make = type.row](double flow) { return make(f, phases, flow, at); },
                        type.flow, at.flow, 0.1, {}, 0.0, type.modes});
      };
      for (const Fluid& f : two_liquid_runs::kFluids) add(f, {}, "");
      add(kHeptane, {}, "");
      for (double base : type.feeds)
        add(two_liquid_runs::kToluene, {.flow = base}, base < kFlow ? "_feed_1em3" : "_feed_1e5");
      if (type.vacuum) add(two_liquid_runs::kToluene, {.p = 0.2}, "_0p2bar");
    }
  return runs;
}

// --- free water beside the liquid, no vapour ("Liquid-FreeWater"): the
// liquid at 25 °C fed the pumparound (LF fixed at 1, as its README asks)
// and the exchangers' side and multi-zone stream, each heated to 60 °C by
// the pure liquids' enthalpies (the liquids taken as immiscible), and the
// two-point pipes, adiabatic, the liquid staying at 25 °C past the drop ---
constexpr double kWarm = 60.0;
Row LiquidPumparound(const Fluid& f, double flow) {
  const double h = f.liquid(25.0), q = kFlow * (f.liquid(kWarm) - h);
  Row r{.name = "pumparound",
        .type = "PUMPAROUND",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
        .stubs = {{"PUMPIN", ""}, {"VAPOUT", ""}, {"LIQOUT", ""}},
        .fixes = Join({two_liquid_runs::Stream("PUMPIN", f, flow, h), {{"PUMPIN.P", 1.2}, {"QR", q}, {"LF", 1.0}}})};
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    EXPECT_NEAR(f.liquid(Get(fs, "T")), h + q / flow, 1e-3 * std::fabs(q / flow)) << "the heat balance";
  };
  return r;
}
Row LiquidSide(const Fluid& f, double flow) {
  const double h = f.liquid(25.0), q = -kFlow * (f.liquid(kWarm) - h);
  Row r{.name = "exchanger_side",
        .type = "EXCHARSIDE",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
        .fixes = Join({Unported(ExchangerInlet(f, flow, h, 1.2)), {{"Q", q}, {"OTHERSIDEOUTT", 150.0}}})};
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    EXPECT_NEAR(f.liquid(Get(fs, "T")), h - q / flow, 1e-3 * std::fabs(q / flow)) << "the heat balance";
  };
  return r;
}
Row LiquidStream(const Fluid& f, double flow) {
  const double h = f.liquid(25.0), q = -kFlow * (f.liquid(kWarm) - h);
  Values fixes = Join({Unported(ExchangerInlet(f, flow, h, 1.2)), {{"DP_RATIO(1)", 0.3}, {"DP_RATIO(2)", 0.3}}});
  for (int k = 1; k <= 3; ++k) fixes.push_back({"ZONE(" + std::to_string(k) + ").Q", q / 3.0});
  Row r{.name = "exchanger_stream",
        .type = "MEXCHARSTREAM",
        .components = f.list(),
        .options = {{"N0", KRValue(1)}, {"NZ", KRValue(3)}, {"VALIDPHASES", KRValue("Liquid-FreeWater")}},
        .fixes = fixes};
  r.answer = [f, flow, h, q](zek::Flowsheet& fs) {
    EXPECT_NEAR(f.liquid(Get(fs, "ZONE(3).T")), h - q / flow, 1e-3 * std::fabs(q / flow)) << "the heat balance";
  };
  return r;
}
// The two-point pipes: 300 m of 0.1 m, the liquid at 5 bar, its inlet's
// temperature given beside its enthalpy (PIPE_CDP3 by its port, PIPE_CDP2
// by its members), no slip.
Row LiquidPipe(const Fluid& f, double flow, bool ports) {
  const double h = f.liquid(25.0);
  const std::string in = ports ? "IN_F." : "IN_F_";
  Row r{.name = ports ? "pipe_cdp3" : "pipe_cdp2",
        .type = ports ? "PIPE_CDP3" : "PIPE_CDP2",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Liquid-FreeWater")}},
        .fixes = {{in + "F", flow}, {in + "P", 5.0}, {in + "T", 25.0}, {in + "H", h},
                  {Of(in + "Z", "WATER"), f.z(0)}, {Of(in + "Z", f.other), f.z(1)}, {in + "AV", 1.0},
                  {in + "SLIP", 1.0}, {"L_EQV", 300.0}, {"DIAM", 0.1}, {"L", 300.0}, {"RUFF", 4.5e-5},
                  {"ANGLE", 0.0}, {"EFF", 1.0}, {"CERO_VEL", 122.0}}};
  if (ports) r.fixes.push_back({"VOIDAGE", 1.0});
  r.answer = [](zek::Flowsheet& fs) { EXPECT_NEAR(Get(fs, "T_OUT"), 25.0, 0.05) << "adiabatic, the liquid's"; };
  return r;
}

std::vector<Run> LiquidFreeWaterRuns() {
  std::vector<Run> runs;
  auto add = [&](const std::string& tag, std::function<Row(const Fluid&, double)> make, const std::string& flow) {
    for (const Fluid& f : two_liquid_runs::kFluids)
      runs.push_back({tag + "_liquid_free_water_" + f.tag, [f, make](double F) { return make(f, F); }, flow, kFlow,
                      0.1, {}});
  };
  add("pumparound", LiquidPumparound, "PUMPIN.F");
  add("exchanger_side", LiquidSide, "IN_F_F");
  add("exchanger_stream", LiquidStream, "IN_F_F");
  add("pipe_cdp2", [](const Fluid& f, double F) { return LiquidPipe(f, F, false); }, "IN_F_F");
  add("pipe_cdp3", [](const Fluid& f, double F) { return LiquidPipe(f, F, true); }, "IN_F.F");
  return runs;
}

class PassThroughRuns : public ::testing::TestWithParam<Run> {};

TEST_P(PassThroughRuns, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam().row(GetParam().before));
}

TEST_P(PassThroughRuns, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam().row(GetParam().before)));
}

TEST_P(PassThroughRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Types, PassThroughRuns, ::testing::ValuesIn(Runs()), two_liquid_runs::NameOf);
INSTANTIATE_TEST_SUITE_P(LiquidFreeWater, PassThroughRuns, ::testing::ValuesIn(LiquidFreeWaterRuns()),
                         two_liquid_runs::NameOf);

}  // namespace
