// The distributed pipes' holdup elements at rest, as a user gives them:
// the inlet's flow given at 0, or, the flow free, the ends' pressures
// given alike on a level pipe.  Every phase option, a gas, a liquid of one
// component and of two, two liquids side by side, adiabatic and losing
// heat to the surroundings.
//  - Where the elements' balances take the bare flows (PIPE_INT, and
//    PIPE_INT2 in reverse-flow mode), a steady state at rest holds
//    whatever the elements contain: their composition (two components or
//    more), their temperature (where the duty does not follow it) and a
//    liquid's holdup (the liquid sets' flow relation holds every flow at
//    0 whatever the fill), with a flash at the points its phases.  The
//    solve is refused before any Newton step, naming the pipe, the given
//    values and what it leaves undetermined; a gas of one component
//    losing heat to the surroundings ("Vapor-Only") is held there, and
//    solves to rest at their temperature.
//  - PIPE_INT2's plain forms shift their flows by EPS and hold every
//    element at rest: given its flow at 0 (its outlet's pressure, or, driven
//    by its pressures, its outlet's following), or driven by its pressures
//    given alike, it solves to rest: no flow at any point, every point at
//    the inlet's pressure, adiabatic at the entering temperature, losing
//    heat at the surroundings'.
//  - A run that starts steady at rest looks for the same state and is
//    refused so; one from a flowing state whose feed is then cut to 0 is
//    a shut-in and runs to rest (the near-bubble liquid's cuts are in
//    at_rest_test.cpp; here a gas, two liquids, and PIPE_INT2 carrying a
//    reverse flow, its flow given).
//  - The runs' elements hold their energy counted from their components'
//    heats of formation, by hand at rest and at steady states, and gain
//    what enters less what leaves them: the gas's cut, and liquid water
//    heated by its feed.
// PIPE_INT under the free-water phase texts, where the user gives the
// elements' flows as well, is in pipe_fixes_test.cpp with its list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_int2_holder.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"

namespace {

using input_list::Row;
using input_list::Values;

// --- the fluids, entering at 25 °C ---
struct Fluid {
  const char* tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double p;     // bar
  bool gas;     // else a liquid, or two side by side
};
const Fluid kNitrogenMethane{"nitrogen_methane", {"N2", "METHANE"}, {0.5, 0.5}, 5.0, true};
const Fluid kMethane{"methane", {"METHANE"}, {1.0}, 5.0, true};
const Fluid kNitrogen{"nitrogen", {"N2"}, {1.0}, 5.0, true};
const Fluid kHydrogen{"hydrogen", {"HYDROGEN"}, {1.0}, 5.0, true};
const Fluid kCarbonDioxide{"carbon_dioxide", {"CARBON-DIOXIDE"}, {1.0}, 5.0, true};
const Fluid kWater{"water", {"WATER"}, {1.0}, 5.0, false};
const Fluid kAlkanes{"hexane_heptane", {"N-HEXANE", "N-HEPTANE"}, {0.5, 0.5}, 5.0, false};
// Water and n-hexane hardly mix at 25 °C: two liquids side by side.
const Fluid kWaterHexane{"water_hexane", {"WATER", "N-HEXANE"}, {0.3, 0.7}, 5.0, false};
constexpr double kEntering = 25.0, kAmbient = 20.0;

// The entering enthalpy: the gas's, the liquid's, or (water beside
// n-hexane) each pure liquid's in its share.
double Enthalpy(const Fluid& f) {
  auto package = [](const std::vector<const char*>& names) {
    std::vector<const ferrant::ComponentData*> data;
    for (const char* n : names) data.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(data);
  };
  if (f.gas) return package(f.names).VapourEnthalpy(kEntering, f.z).v;
  if (&f != &kWaterHexane) return package(f.names).LiquidEnthalpy(kEntering, f.z).v;
  const std::vector<double> pure = {1.0};
  double h = 0.0;
  for (std::size_t i = 0; i < f.names.size(); ++i) h += f.z[i] * package({f.names[i]}).LiquidEnthalpy(kEntering, pure).v;
  return h;
}

// A fluid's heat of formation at its composition, GJ/kmol: the ideal
// gas's at 25 °C, from the component table.
double FormationHeat(const Fluid& f) {
  double hf = 0.0;
  for (std::size_t i = 0; i < f.names.size(); ++i) hf += f.z[i] * ferrant::FindComponent(f.names[i])->dhf;
  return hf;
}
ferrant::Deriv GasEnthalpy(const Fluid& f, double t) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : f.names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data).VapourEnthalpy(t, f.z);
}

// --- the configurations ---
// PIPE_INT given its feed, or driven (PDRIVEN) with its flow free; PIPE_INT2
// given its flow outside pressure-driven mode (the outlet's pressure given
// too, DPIN following), driven given its flow or its outlet's pressure,
// and carrying a reverse flow (GLOBALRFLOW), given its flow or its outlet's
// pressure.
enum class Mode { IntFlow, IntPressures, Int2Flow, Int2DrivenFlow, Int2DrivenPressures, Int2BackFlow, Int2BackPressures };
bool IsInt(Mode m) { return m == Mode::IntFlow || m == Mode::IntPressures; }
bool ByPressures(Mode m) {
  return m == Mode::IntPressures || m == Mode::Int2DrivenPressures || m == Mode::Int2BackPressures;
}
bool Bare(Mode m) { return IsInt(m) || m == Mode::Int2BackFlow || m == Mode::Int2BackPressures; }
const char* Tag(Mode m) {
  switch (m) {
    case Mode::IntFlow: return "pipe_int_flow_0";
    case Mode::IntPressures: return "pipe_int_pressures_alike";
    case Mode::Int2Flow: return "pipe_int2_flow_0";
    case Mode::Int2DrivenFlow: return "pipe_int2_driven_flow_0";
    case Mode::Int2DrivenPressures: return "pipe_int2_driven_pressures_alike";
    case Mode::Int2BackFlow: return "pipe_int2_reversible_flow_0";
    case Mode::Int2BackPressures: return "pipe_int2_reversible_pressures_alike";
  }
  return "";
}

struct Filling {
  const char* phases;
  const char* tag;
  const Fluid* fluid;
  bool thermal;
  // What a steady state at rest leaves to no equation where the balances
  // take the bare flows, as the refusal names it; empty where the pipe is
  // held at rest.
  const char* undetermined;
};
// By hand: two components leave the composition free, an adiabatic
// element its temperature, a liquid set its liquid's fill, and a flash at
// the points its phases: one component at the surroundings' temperature,
// liquid water or nitrogen all vapour, found no answer at rest (Newton's
// method ended short of one, naming nothing).
const Filling kFillings[] = {
    {"Vapor-Only", "gas", &kNitrogenMethane, false, "composition, temperature"},
    {"Vapor-Only", "gas", &kNitrogenMethane, true, "composition"},
    {"Vapor-Only", "gas", &kMethane, false, "temperature"},
    {"Vapor-Only", "gas", &kNitrogen, true, ""},
    {"Liquid-Only", "liquid", &kWater, false, "temperature, liquid holdup"},
    {"Liquid-Only", "liquid", &kWater, true, "liquid holdup"},
    {"Liquid-Only", "liquid", &kAlkanes, true, "composition, liquid holdup"},
    {"Vapor-Liquid", "flash", &kAlkanes, false, "composition, temperature, phases"},
    {"Vapor-Liquid", "flash", &kAlkanes, true, "composition, phases"},
    {"Vapor-Liquid", "flash", &kWater, false, "temperature, phases"},
    {"Vapor-Liquid", "flash", &kWater, true, "phases"},
    {"Vapor-Liquid", "flash", &kNitrogen, true, "phases"},
    {"Vapor-Liquid-Liquid", "three_phase", &kWaterHexane, false, "composition, temperature, phases"},
    {"Vapor-Liquid-Liquid", "three_phase", &kWaterHexane, true, "composition, phases"},
    {"Vapor-Liquid-Liquid", "three_phase", &kWater, true, "phases"},
    {"Vapor-Liquid-Liquid", "three_phase", &kNitrogen, true, "phases"},
    {"Liquid-FreeWater", "free_water", &kWaterHexane, false, "composition, temperature, liquid holdup"},
    {"Liquid-FreeWater", "free_water", &kWaterHexane, true, "composition, liquid holdup"},
    {"Vapor-Liquid-FreeWater", "flash_free_water", &kWaterHexane, false, "composition, temperature, phases"},
    {"Vapor-Liquid-FreeWater", "flash_free_water", &kWaterHexane, true, "composition, phases"},
};
bool FreeWater(const Filling& f) { return std::string(f.phases).find("FreeWater") != std::string::npos; }

struct RestRow {
  Filling filling;
  Mode mode;
  Row row;
  // Refused: the refusal's given values and contents; else it solves.
  std::string given, contents;
};
void PrintTo(const RestRow& r, std::ostream* os) { *os << r.row.name; }

// 100 m of a level 0.1 m pipe in five points, the fluid entering at 25 °C,
// where it has them the surroundings at 20 °C through a U of 10.
Row Make(const Filling& filling, Mode mode) {
  const Fluid& f = *filling.fluid;
  Row r{.name = std::string(Tag(mode)) + "_" + filling.tag + "_" + f.tag + (filling.thermal ? "_thermal" : "_adiabatic"),
        .type = IsInt(mode) ? "PIPE_INT" : "PIPE_INT2"};
  for (const char* n : f.names) r.components += std::string(n) + "\"";
  const Values surroundings = {{"U", 10.0}, {"TAMB_IN", kAmbient}, {"TAMB_OUT", kAmbient}};
  const input_list::Options thermal = {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}};
  const double h = Enthalpy(f);
  if (IsInt(mode)) {
    r.options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue(filling.phases)}, {"PDRIVEN", KRValue(ByPressures(mode))}};
    r.fixes = {{"L", 100.0},        {"DIAM", 0.1},   {"RUFF", 4.5e-5}, {"ANGLE", 0.0}, {"EFF", 1.0},
               {"CERO_VEL", 122.0}, {"IN_F.FRAC", 1.0}, {"IN_F.P", f.p}, {"IN_F.H", h}};
    const bool liquid = std::string(filling.phases) == "Liquid-Only";
    r.fixes.push_back(liquid ? std::pair<std::string, double>{"IN_F.T", kEntering}
                             : std::pair<std::string, double>{"P_DROPIN", 0.0});
    for (std::size_t i = 0; i < f.names.size(); ++i) r.fixes.push_back({input_list::Of("IN_F.Z", f.names[i]), f.z[i]});
    if (mode == Mode::IntFlow) {
      r.fixes.push_back({"IN_F.F", 0.0});
    } else {
      r.fixes.push_back({"OUT_P.P", f.p});
      r.frees = {"IN_F.F"};
    }
  } else {
    const bool driven = mode != Mode::Int2Flow;
    const bool back = mode == Mode::Int2BackFlow || mode == Mode::Int2BackPressures;
    pipe_test::Options o = {{"VALIDPHASES", KRValue(filling.phases)},
                            {"PDRIVEN", KRValue(driven)},
                            {"GLOBALRFLOW", KRValue(back)}};
    r.options = pipe_test::HolderOptions(o);
    r.fixes = {{"L", 100.0},         {"DIAM", 0.1},   {"ANGLE", 0.0},   {"RUFF", 4.5e-5}, {"EFF", 1.0},
               {"CERO_VEL", 122.0}, {"IN_F_P", f.p}, {"IN_F_AV", 1.0}, {"DIAM_OUT", 0.1}, {"IN_F_H", h}};
    if (driven) r.fixes.push_back({"DPIN", 0.0});
    if (!ByPressures(mode)) r.fixes.push_back({"IN_F_F", 0.0});
    if (!driven || ByPressures(mode)) r.fixes.push_back({"OUT_P_P", f.p});
    for (std::size_t i = 0; i < f.names.size(); ++i) {
      const std::string c = std::string("(") + f.names[i] + ")";
      r.fixes.push_back({"IN_F_Z" + c, f.z[i]});
      if (back) r.fixes.push_back({"OUT_P_ZREV" + c, f.z[i]});
    }
    if (back) r.fixes.insert(r.fixes.end(), {{"OUT_P_HREV", h}, {"IN_F_AVREV", 1.0}});
  }
  if (filling.thermal) {
    r.options.insert(r.options.end(), thermal.begin(), thermal.end());
    r.fixes.insert(r.fixes.end(), surroundings.begin(), surroundings.end());
  }
  return r;
}

std::vector<RestRow> Rows() {
  std::vector<RestRow> rows;
  for (const Filling& filling : kFillings)
    for (const Mode mode : {Mode::IntFlow, Mode::IntPressures, Mode::Int2Flow, Mode::Int2DrivenFlow,
                            Mode::Int2DrivenPressures, Mode::Int2BackFlow, Mode::Int2BackPressures}) {
      // PIPE_INT's free-water texts take the elements' states as given
      // (pipe_fixes_test.cpp).
      if (IsInt(mode) && FreeWater(filling)) continue;
      const bool refused = Bare(mode) && filling.undetermined[0] != '\0';
      // PIPE_INT given its ends' pressures, its flow free, has no steady
      // start of its own (its march starts from a given flow), at rest or
      // not: only the refusal is weighed there.
      if (mode == Mode::IntPressures && !refused) continue;
      std::string given;
      if (refused) {
        const bool liquid = std::string(filling.phases) == "Liquid-Only";
        given = mode == Mode::IntFlow       ? "IN_F.F = 0"
                : mode == Mode::Int2BackFlow ? "IN_F_F = 0"
                : mode == Mode::IntPressures ? (liquid ? "OUT_P.P = IN_F.P = 5 bar on a level pipe, ANGLE = 0"
                                                       : "OUT_P.P = IN_F.P - P_DROPIN = 5 bar on a level pipe, ANGLE = 0")
                                             : "OUT_P_P = IN_F_P - DPIN = 5 bar on a level pipe, ANGLE = 0";
      }
      rows.push_back({filling, mode, Make(filling, mode), given, refused ? filling.undetermined : ""});
    }
  return rows;
}

class HoldupsAtRest : public ::testing::TestWithParam<RestRow> {};

// Refused before any Newton step, naming the pipe, the given values that
// hold it at rest, what no equation holds there and what to give instead;
// else solved to rest.
TEST_P(HoldupsAtRest, RefusedByNameOrSolvedToRest) {
  const RestRow& rr = GetParam();
  const Row& r = rr.row;
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  if (!rr.given.empty()) {
    EXPECT_FALSE(solved.ok) << "solved at rest";
    EXPECT_EQ(solved.newton.iterations, 0) << solved.message;
    const std::string& m = solved.message;
    EXPECT_NE(m.find("given values that cannot be together:"), std::string::npos) << m;
    const bool pressures = ByPressures(rr.mode);
    EXPECT_NE(m.find("\n  M: no flow passes through it (" + rr.given + " given): at rest each holdup element's "
                     "balances hold whatever it holds, so its steady contents (" + rr.contents +
                     ") are not determined by the given values; give " +
                     (pressures ? "its ends' pressures apart or a flow into it" : "a flow into it") +
                     ", or run it from a state"),
              std::string::npos)
        << m;
    return;
  }
  ASSERT_TRUE(solved.ok) << solved.message;
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  const Fluid& f = *rr.filling.fluid;
  const bool int2 = !IsInt(rr.mode);
  EXPECT_NEAR(get(int2 ? "IN_F_F" : "IN_F.F"), 0.0, 1e-9);
  EXPECT_NEAR(get(int2 ? "OUT_P_F" : "OUT_P.F"), 0.0, 1e-9);
  // No drop at rest on a level pipe, and no flow at any point.
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    EXPECT_NEAR(get("P_" + k), f.p, 1e-9 * f.p) << i;
    if (i > 0) {
      EXPECT_NEAR(get("F_" + k), 0.0, 1e-9) << i;
    }
  }
  // Adiabatic, every point holds the entering temperature; losing heat,
  // every element stands at the surroundings' (their duty against the
  // EPS that the plain forms shift the flows by: within some 1e-4 K).
  for (int i = 1; i <= 4; ++i)
    EXPECT_NEAR(get("T_(" + std::to_string(i) + ")"), rr.filling.thermal ? kAmbient : kEntering,
                rr.filling.thermal ? 1e-3 : 1e-6)
        << i;
}

INSTANTIATE_TEST_SUITE_P(Pipes, HoldupsAtRest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<RestRow>& i) { return i.param.row.name; });

// --- runs ---
// A run that starts steady at rest holds the holdups' derivatives at 0 as
// a steady solve does, and is refused so.
const Filling& Find(const char* phases, const Fluid& f, bool thermal) {
  for (const Filling& filling : kFillings)
    if (std::string(filling.phases) == phases && filling.fluid == &f && filling.thermal == thermal) return filling;
  return kFillings[0];
}
struct Started {
  const Filling* filling;
  Mode mode;
};
class HoldupsRunAtRest : public ::testing::TestWithParam<Started> {};
TEST_P(HoldupsRunAtRest, StartingSteadyIsRefused) {
  const Row r = Make(*GetParam().filling, GetParam().mode);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::Integrator run(s.fs, run_options::SteadyRunAt(1e-6));
  EXPECT_FALSE(run.Start()) << "started steady at rest";
  EXPECT_NE(run.Report().message.find("M: no flow passes through it ("), std::string::npos) << run.Report().message;
}
INSTANTIATE_TEST_SUITE_P(Pipes, HoldupsRunAtRest,
                         ::testing::Values(Started{&Find("Vapor-Liquid-Liquid", kWaterHexane, false), Mode::IntFlow},
                                           Started{&Find("Vapor-Only", kNitrogenMethane, true), Mode::Int2BackFlow},
                                           Started{&Find("Liquid-Only", kWater, true), Mode::Int2BackPressures}),
                         [](const ::testing::TestParamInfo<Started>& i) {
                           return Make(*i.param.filling, i.param.mode).name;
                         });

// From the steady state at a flow, the feed then cut to 0: the holdups
// are the run's states, their derivatives its unknowns, and the pipe runs
// to rest, every flow at 0 and the inlet at the outlet's pressure (a level
// pipe).  PIPE_INT takes its run's list, the outlet's pressure held where
// the steady state leaves it in place of the inlet's; PIPE_INT2 carrying a
// reverse flow, given its flow, its outlet's pressure following, comes to
// rest at the inlet's.  The feed is cut at once, set between output times
// as a user with no schedule sets it, and PIPE_INT's gas by a ramp over
// 0.1 h as well; PIPE_INT2's gas by the ramp alone, as the host asks for
// one cut at once: it follows its given flow through derivatives of
// higher order (index 4).  Each at relTol 1e-4, 1e-6 and 1e-8, every
// flow within relTol of the flow before the cut and every pressure within
// relTol of the held one.
struct Cut {
  const Filling* filling;
  Mode mode;
  double flow;  // kmol/h before the cut
  bool ramp = false;
  double relTol = 1e-6;
};
void PrintTo(const Cut& c, std::ostream* os) { *os << Make(*c.filling, c.mode).name << " relTol " << c.relTol; }
class HoldupsFeedCut : public ::testing::TestWithParam<Cut> {};
std::string CutName(const ::testing::TestParamInfo<Cut>& i) {
  return Make(*i.param.filling, i.param.mode).name + (i.param.ramp ? "_ramped" : "_at_once") + "_relTol_1em" +
         std::to_string(std::lround(-std::log10(i.param.relTol)));
}
// The row's steady state at its flow, its run started from it and the cut
// made at 0.05 h or its ramp scheduled from there; `then` takes the sheet,
// the run, the pressure held and the flow's path.
void CutFromTheSteadyState(
    const Cut& c,
    const std::function<void(input_list::Sheet&, zek::Integrator&, double held, const std::string& flow)>& then) {
  const bool int2 = !IsInt(c.mode);
  const std::string flow = int2 ? "IN_F_F" : "IN_F.F";
  const Row r = input_list::WithFlowsAt(Make(*c.filling, c.mode), {flow}, c.flow);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  ASSERT_GT(input_list::ValueAt(s.fs, "P_(0)") - input_list::ValueAt(s.fs, "P_(5)"), 0.0) << "the flow drives a drop";
  if (!int2) {
    ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  }
  const double held = input_list::ValueAt(s.fs, int2 ? "IN_F_P" : "OUT_P.P");
  zek::Integrator run(s.fs, run_options::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  if (c.ramp) {
    ASSERT_TRUE(run.Ramp("M." + flow, 0.05, 0.15, 0.0)) << run.Report().message;
  } else {
    ASSERT_TRUE(run.IntegrateTo(0.05)) << run.Report().Summary();
    ASSERT_TRUE(s.fs.SetValue("M." + flow, KRValue(0.0))) << s.fs.Error();
  }
  then(s, run, held, flow);
}
TEST_P(HoldupsFeedCut, RunsToRest) {
  const Cut& c = GetParam();
  CutFromTheSteadyState(c, [&](input_list::Sheet& s, zek::Integrator& run, double held, const std::string&) {
    auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
    for (const double time : {0.1, 0.2, 0.5}) ASSERT_TRUE(run.IntegrateTo(time)) << run.Report().Summary();
    for (int i = 0; i <= 5; ++i) {
      const std::string k = "(" + std::to_string(i) + ")";
      if (i > 0) {
        EXPECT_NEAR(get("F_" + k), 0.0, c.relTol * c.flow) << i;
      }
      EXPECT_NEAR(get("P_" + k), held, c.relTol * held) << i;
    }
  });
}
// The cuts, each at relTol 1e-4, 1e-6 and 1e-8.
std::vector<Cut> AtEachTolerance(const std::vector<Cut>& cuts) {
  std::vector<Cut> rows;
  for (Cut c : cuts)
    for (const double relTol : {1e-4, 1e-6, 1e-8}) {
      c.relTol = relTol;
      rows.push_back(c);
    }
  return rows;
}
const std::vector<Cut> kCuts = {
    Cut{&Find("Vapor-Only", kNitrogenMethane, false), Mode::IntFlow, 100.0},
    Cut{&Find("Vapor-Only", kNitrogenMethane, false), Mode::IntFlow, 100.0, true},
    Cut{&Find("Liquid-Only", kAlkanes, true), Mode::IntFlow, 300.0},
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, false), Mode::IntFlow, 300.0},
    Cut{&Find("Vapor-Only", kNitrogenMethane, false), Mode::Int2BackFlow, 100.0, true},
    Cut{&Find("Liquid-Only", kWater, true), Mode::Int2BackFlow, 300.0},
    Cut{&Find("Vapor-Liquid", kAlkanes, false), Mode::Int2BackFlow, 300.0},
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, false), Mode::Int2BackFlow, 300.0},
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, false), Mode::IntFlow, 300.0, true},
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, false), Mode::Int2BackFlow, 300.0, true},
    // Losing heat, the first element draws liquid back as it cools while
    // the later ones still drain.  PIPE_INT2 carrying a reverse flow
    // stopped short there, under "Vapor-Liquid-Liquid": cut at once at
    // every tolerance, and ramped at relTol 1e-6 and 1e-8 (ramped at 1e-4
    // it ran to rest).  The pipe holds the two liquids alone from its
    // steady state on (VF_ and MV_ at 0, LF_ and LAMBDA at 1 throughout).
    // Cut at once, the first element, cooling, drew liquid back from the
    // second within 5e-7 h of the cut while the later ones still passed
    // 120 to 260 kmol/h; its pairs tested each on its own flow, the second
    // element's turned there and their reverse forms took F_(2), at 121
    // kmol/h, for the face F_(1) stood for: at relTol 1e-4 the restart
    // diverged at 0.05000045255 h (REYNO_(2) moved by 8.1e4, 6316 of its
    // tolerance), at 1e-6 the conditions on F_(2) changed back and forth
    // at 0.05000045195 h; ramped at 1e-6 the step's matrix was singular at
    // 0.14999 h on steps of 6e-14 h.  Turning as one piece (the pairs'
    // test and the end points as the liquid set's), the whole pipe draws
    // liquid back through its outlet from 1.1e-6 h after the cut (some 2
    // kmol/h at most) and comes to rest at the surroundings' temperature.
    // At relTol 1e-8 it then still stopped, as the adiabatic cuts did on
    // the pressure relation (below): cut at once at 0.05000045084 h
    // (10886 steps, 3516 refused), IDA's corrector failing at steps of
    // 2.2e-17 h with the first element still passing 0.99 kmol/h on an
    // inlet drop of 7.8e-8 bar; ramped at 0.1499901 h, the feed at 0.03
    // kmol/h, the restart onto the reverse forms finding no consistent
    // point (the outlet point's duty QR_(5) moved by 1.14, 1.1e10 of its
    // tolerance).  The full elements' flow relation (models/pipes/README.md)
    // took both to rest.
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, true), Mode::Int2BackFlow, 300.0},
    Cut{&Find("Vapor-Liquid-Liquid", kWaterHexane, true), Mode::Int2BackFlow, 300.0, true}};
// Under "Vapor-Liquid-Liquid" adiabatic at relTol 1e-8 each pipe stopped
// short of rest, cut at once or ramped, while its full elements took the
// pressure relation to the next point, P_(i) = P_(i + 1) (1 + 100 (V_ -
// DV) / DV), which makes each flow the friction law's inverse of a drop
// 100 P times the fill: the holdups' round-off alone moved the flows past
// the run's tolerance on them near rest.  PIPE_INT cut at once: IDA's
// corrector failed at steps of 2.2e-17 h just past the cut, at
// 0.0500003697 h (405 steps, 65 refused), the replayed iteration moving
// REYNO_(1), at 2063 with 1.9 kmol/h still passing point 1, by 6.0 of its
// tolerance; the host's round-off floor weighed on the iterations IDA's
// test ends short of its bound after its fourth too, it stopped within
// 2e-12 h of there, on 1117 steps.  PIPE_INT ramped: at the ramp's end,
// 0.15 h (the feed from 1.5e-9 kmol/h to 0), no consistent start was found
// with the holdups held (the phases' velocities and fractions some 1e-20
// to 1e-18 below their least of 0), and going on from the last step's
// point no first step of at least 7.3e-16 h succeeded, the step matrix
// singular (the flash's VF row of element 1 dependent, F_(2)
// undetermined).  PIPE_INT2 stopped alike (cut at once at 0.0500004653 h,
// 517 steps, 110 refused, REYNO_(1) moved by 7.3 of its tolerance; ramped
// at 0.15 h, F_(3) moved by 17.6 of its tolerance).  Both now take the
// flow relation there, F_(i) = F_(i - 1) (1 + 1000 (V_ - DV) / DV), as one
// liquid's full elements do (models/pipes/README.md), and run to rest at
// every tolerance.  PIPE_INT, the feed cut at once, reaches 0.5 h in 28,
// 26 and 26 steps at relTol 1e-4, 1e-6 and 1e-8 (29, 27 and 30 Newton
// iterations; on the pressure relation 375 steps and 770 iterations at
// 1e-4, 820 and 1461 at 1e-6), ramped in 43, 67 and 153 steps (51, 98 and
// 250 iterations; 71 and 158 at 1e-4 and 1e-6 on the pressure relation).
// The cuts that stop short of rest, as measured.  (The ramped rows of
// PIPE_INT and of PIPE_INT2 carrying a reverse flow adiabatic at relTol
// 1e-4 and 1e-6 restart where the ramp's slope ends only on the
// corrector's own test: at rest the consistent start's iterations stand
// short of IDA's tighter one, platform/zek/README.md.)
//  - PIPE_INT2's gas carrying a reverse flow, given its flow and its
//    inlet's pressure, ramped, at relTol 1e-8: its holdups follow the
//    given flow through up to 3 derivatives (index 4), and the ramp's
//    start, a step in the flow's slope, asks them to move at once, which
//    no solution does.  At 1e-4 and 1e-6 the steps over it pass the error
//    test and the run goes on to rest; at 1e-8 no step of at least 1.2e-14
//    h succeeds there, the evaluations refused with DPTOT at -6.0e11 bar
//    past its bounds, and the run stops at 0.05 h naming the index, the
//    list that runs and the ramp under way (HoldupsFeedCutStops).
bool StopsShort(const Cut& c) {
  const Filling& f = *c.filling;
  if (c.relTol > 1e-7) return false;
  return f.fluid->gas && c.mode == Mode::Int2BackFlow && c.ramp;
}
std::vector<Cut> Cuts(bool stopsShort) {
  std::vector<Cut> rows;
  for (const Cut& c : AtEachTolerance(kCuts))
    if (StopsShort(c) == stopsShort) rows.push_back(c);
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Pipes, HoldupsFeedCut, ::testing::ValuesIn(Cuts(false)), CutName);
// Those rows stop where their ramp starts, and the stop says why: the
// order of the derivatives the states follow the given flow through, and
// the ramp under way.
class HoldupsFeedCutStops : public ::testing::TestWithParam<Cut> {};
TEST_P(HoldupsFeedCutStops, AtTheRampsStartNamingTheIndex) {
  CutFromTheSteadyState(GetParam(), [&](input_list::Sheet&, zek::Integrator& run, double, const std::string& flow) {
    ASSERT_FALSE(run.IntegrateTo(0.1)) << "ran past the ramp's start: " << run.Report().Summary();
    const zek::IntegrationReport& report = run.Report();
    EXPECT_NEAR(report.time, 0.05, 1e-9) << report.Summary();
    for (const std::string& part : std::vector<std::string>{
             "the equations are of index 4", "a list whose given values leave the states to their balances runs",
             "the ramp of M." + flow + " to 0 from t = 0.05 to 0.15"})
      EXPECT_NE(report.message.find(part), std::string::npos) << part << " in: " << report.message;
  });
}
INSTANTIATE_TEST_SUITE_P(Pipes, HoldupsFeedCutStops, ::testing::ValuesIn(Cuts(true)), CutName);

// The paths a run records for EnergyPassed: what enters the first of the
// four holdup elements and leaves the last, and the heat each takes in.
const std::vector<std::string> kEnergyPaths = {"M.F_IN",  "M.H_(0)", "M.F_(4)", "M.H_(4)",
                                               "M.Q_(1)", "M.Q_(2)", "M.Q_(3)", "M.Q_(4)"};
struct Passed {
  double net = 0.0;      // what entered less what left plus the heat, GJ
  double through = 0.0;  // what left, GJ
};
// Over the run's recorded steps (trapezoids), each enthalpy flow counted
// from the heat of formation hf (one component, or the feed's composition
// throughout).
Passed EnergyPassed(const zek::Integrator& run, double hf) {
  const std::vector<double>& t = run.Times();
  auto s = [&](int j, std::size_t k) { return run.Series(j)[k]; };
  auto left = [&](std::size_t k) { return s(2, k) * (s(3, k) - hf); };
  auto net = [&](std::size_t k) { return s(0, k) * (s(1, k) - hf) - left(k) + s(4, k) + s(5, k) + s(6, k) + s(7, k); };
  Passed p;
  for (std::size_t k = 1; k < t.size(); ++k) {
    p.net += 0.5 * (t[k] - t[k - 1]) * (net(k) + net(k - 1));
    p.through += 0.5 * (t[k] - t[k - 1]) * std::fabs(left(k) + left(k - 1));
  }
  return p;
}
double HeldEnergy(const std::function<double(const std::string&)>& get) {
  double e = 0.0;
  for (int i = 1; i <= 4; ++i) e += get("E_(" + std::to_string(i) + ")");
  return e;
}

// PIPE_INT's gas, one component losing heat to the surroundings, from its
// steady state at 100 kmol/h, its feed cut to 0 at once (set between
// output times, or by the schedule) at 0.05 h, or to a trickle of 1e-3
// kmol/h (laminar, its friction factor some 1e5 times the flow's): the gas
// in the elements leaves through the outlet, still flowing while the
// inlet stands at rest or near it, and the pipe runs to rest or to the
// trickle, never past the choke.  By hand at 0.5 h (some 30 of the
// elements' thermal time constants): the inlet's flow at every point,
// every point at the outlet's held pressure and the surroundings'
// temperature, and each holdup element holds the ideal gas at that state
// in its share of the pipe, p DV / (R T), DV = pi D^2 L / 4 / (NPTS - 1),
// and its energy that holdup's enthalpy at that state, counted from the
// gas's heat of formation, less P V; the energy the elements lost over the
// run is what left them less what entered and the heat they took in.
struct GasCut {
  const Fluid* fluid;
  double relTol;
  bool scheduled;
  double cut = 0.0;  // kmol/h after the cut: 0, or a trickle near rest
};
class GasFeedCutAtOnce : public ::testing::TestWithParam<GasCut> {};
TEST_P(GasFeedCutAtOnce, RunsToRestHoldingTheIdealGas) {
  const GasCut& c = GetParam();
  constexpr double kFlow = 100.0, kCutAt = 0.05;
  const Filling filling{"Vapor-Only", "gas", c.fluid, true, ""};
  const Row r = input_list::WithFlowsAt(Make(filling, Mode::IntFlow), {"IN_F.F"}, kFlow);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  ASSERT_GT(get("P_(0)") - get("P_(5)"), 0.0) << "the flow drives a drop";
  ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  const double held = get("OUT_P.P");
  const double before = HeldEnergy(get);
  zek::Integrator run(s.fs, run_options::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (const std::string& path : kEnergyPaths) ASSERT_TRUE(run.Record(path)) << run.Report().message;
  if (c.scheduled) {
    ASSERT_TRUE(run.Schedule("M.IN_F.F", kCutAt, c.cut)) << run.Report().message;
  } else {
    ASSERT_TRUE(run.IntegrateTo(kCutAt)) << run.Report().Summary();
    ASSERT_TRUE(s.fs.SetValue("M.IN_F.F", KRValue(c.cut))) << s.fs.Error();
  }
  for (const double time : {0.06, 0.1, 0.2, 0.5}) ASSERT_TRUE(run.IntegrateTo(time)) << run.Report().Summary();
  EXPECT_EQ(get("IN_F.F"), c.cut);
  constexpr double kGasConstant = 0.08314462618;  // bar m3 / (kmol K)
  const double dv = std::acos(-1.0) * 0.1 * 0.1 / 4.0 * 100.0 / 4.0;
  const double holdup = held * dv / (kGasConstant * (kAmbient + 273.15));
  // Its energy, counted from the gas at 25 °C: the heat its cooling to the
  // surroundings took, less P V (1e-4 GJ per bar m3), within what the
  // holdup and the temperature are held to.
  const ferrant::Deriv h = GasEnthalpy(*c.fluid, kAmbient);
  const double heat = holdup * (h.v - FormationHeat(*c.fluid)), pv = 1e-4 * held * dv;
  const double energy = heat - pv, within = 1e-5 * (std::fabs(heat) + pv) + holdup * h.dT * 1e-3;
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    if (i > 0) {
      EXPECT_NEAR(get("F_" + k), c.cut, 1e-6 * kFlow) << i;
    }
    EXPECT_NEAR(get("P_" + k), held, 1e-6 * held) << i;
    if (i > 0) {
      EXPECT_NEAR(get("T_" + k), kAmbient, 1e-3) << i;
    }
    if (i > 0 && i < 5) {
      EXPECT_NEAR(get("M_" + k), holdup, 1e-5 * holdup) << i;
      EXPECT_NEAR(get("E_" + k), energy, within) << i;
    }
  }
  EXPECT_NEAR(get("OUT_P.F"), c.cut, 1e-6 * kFlow);
  // The energy the elements lost is what left them less what entered and
  // the heat they took in (EnergyPassed); the trapezoids over the run's
  // steps and the elements' energies meet within some 1e-5 of what left
  // (3e-6 at relTol 1e-4, 2e-7 at 1e-8).
  const Passed passed = EnergyPassed(run, FormationHeat(*c.fluid));
  EXPECT_NEAR(HeldEnergy(get) - before, passed.net, 1e-5 * passed.through);
}
// Carbon dioxide runs at relTol 1e-8 as the others do because the
// elements' energies count from the components' ideal gas at 25 °C: counted
// from the elements, its heat of formation (-393.5 MJ/kmol, some 260 times
// the gas's heat content) put a unit of round-off in E_ at some 3e-12 K of
// the temperature, 5e-14 bar of the pressure, and through the drop's slope
// near rest (some 1e-5 bar per m/s) some 5e-9 m/s of the velocity, past
// the 2e-9 m/s relTol 1e-8 holds it to, and the drain stopped some 8e-5 h
// past the cut, IDA's corrector failing at steps of 1e-17 h.
// At relTol 1e-10 (disabled, below) every gas stops short, whichever way
// its energies count: 3e-6 (hydrogen) to 6e-5 h (carbon dioxide) past the
// cut, 1.2 (nitrogen) to 7.7 kmol/h (carbon dioxide) still leaving, IDA's
// corrector failing at steps of 1e-17 h, its replayed iteration moving a
// velocity by 0.5 to 3 of its tolerance of some 2.4e-11 m/s, which a unit
// of round-off in a pressure of 5 bar (9e-16 bar) alone passes through the
// drop's slope near rest (VEL_(1) of nitrogen, 0.07 m/s, is the law's at
// a drop of 8e-7 bar, told to some 1e-9 of itself).  The iterations are
// round-off's, their norms 0.1 to 1.4 of IDA's bound from one to the
// next: over nitrogen's run cut to 0 between calls, IDA's test ended 24 of
// them as diverging (a rate past 0.9), where the host's round-off floor
// holds VEL_(1)'s correction (within 12 of its tolerance) but the
// unknowns that follow it (the heat to the surroundings, the temperatures
// and enthalpies) moved by up to 3 of their floors, at 1e-6 to 0.01 of
// their tolerances, past IDA's bound on a first correction with no rate;
// and 12 short of its bound after its fourth iteration, where the floor is
// not weighed.  Weighed there too, the part beyond the floor taken to
// IDA's test with its own rate, the runs go 1.3 to 19 times as many steps
// and stop as near the cut, carbon dioxide's VEL_(4) moving by 0.14 to
// 0.34 of its tolerance on each iteration, 8 to 20 times the floor the
// rows' round-off gives it: no test of the floor tells that from an
// iteration converging slowly.  Methane cut to the trickle between calls
// or by the schedule fails at the cut, its consistent restart taking
// VEL_(0) below 0 (to -2e-4 m/s, the trickle's some 1.7e-5): held within
// its bound as a sign, IDA's search stands short of its own test (0.01 of
// the corrector's); held so to the corrector's test, from the point before
// the cut, it finds the restart, and the run then stops 2.7e-5 h past the
// cut as methane cut to 0 does.
constexpr double kTrickle = 1e-3;  // kmol/h
bool StopsShort(const GasCut& c) { return c.relTol < 1e-9; }
std::vector<GasCut> GasCuts(bool stopsShort) {
  std::vector<GasCut> rows;
  for (const Fluid* f : {&kNitrogen, &kMethane, &kHydrogen, &kCarbonDioxide})
    for (const double relTol : {1e-4, 1e-6, 1e-8, 1e-10})
      for (const bool scheduled : {false, true})
        for (const double cut : {0.0, kTrickle})
          if (StopsShort({f, relTol, scheduled, cut}) == stopsShort) rows.push_back({f, relTol, scheduled, cut});
  return rows;
}
std::string GasCutName(const ::testing::TestParamInfo<GasCut>& i) {
  return std::string(i.param.fluid->tag) + (i.param.cut > 0.0 ? "_to_trickle" : "_to_0") +
         (i.param.scheduled ? "_scheduled" : "_between_calls") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
INSTANTIATE_TEST_SUITE_P(Pipes, GasFeedCutAtOnce, ::testing::ValuesIn(GasCuts(false)), GasCutName);
INSTANTIATE_TEST_SUITE_P(DISABLED_Pipes, GasFeedCutAtOnce, ::testing::ValuesIn(GasCuts(true)), GasCutName);

// --- the energy a run stores ---
// PIPE_INT carrying liquid water at 300 kmol/h, adiabatic, from its steady
// state, the feed's temperature and enthalpy ramped from 25 to 45 °C over
// 0.02 h, to some 30 of the elements' residence times after.  By hand:
// each holdup element's energy, at the steady state and at the end, is
// its holdup's enthalpy at its temperature (the package's) counted from
// the heat of formation of water's ideal gas (-241.8 MJ/kmol, some 5 times
// the liquid's heat content below it), less P V (1e-4 GJ per bar m3);
// every point ends at 45 °C; and the energy the elements gained is what
// entered less what left them (EnergyPassed).  The gas's run is the cut
// above; its runs after a change of the entering enthalpy, the flow or
// the surroundings' temperature are in gas_given_flow_run_test.cpp: on the
// run's list they settle at the new steady state, and given the inlet's
// pressure beside its flow (index 5) they stop naming the index and the
// outlet's pressure to give instead.
class HoldupsEnergy : public ::testing::TestWithParam<double> {};
TEST_P(HoldupsEnergy, LiquidRunStoresWhatEntersLessWhatLeaves) {
  const double relTol = GetParam();
  const Fluid& f = kWater;
  constexpr double kHot = 45.0, kFrom = 0.01, kTo = 0.03, kEnd = 1.5, kFlow = 300.0;
  const Filling filling{"Liquid-Only", "liquid", &f, false, ""};
  const Row r = input_list::WithFlowsAt(Make(filling, Mode::IntFlow), {"IN_F.F"}, kFlow);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto get = [&](const std::string& path) { return input_list::ValueAt(s.fs, path); };
  auto at = [](const char* m, int i) { return std::string(m) + "(" + std::to_string(i) + ")"; };
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : f.names) data.push_back(ferrant::FindComponent(n));
  const ferrant::PropertyPackage package(data);
  const double hf = FormationHeat(f);
  // Element i's energy by hand, within a part in 1e9 of its terms and, in
  // a run, what its tolerance there allows: relTol of it and absTol
  // (relTol / 100) of its type's scale, 1 GJ.
  auto expectHeld = [&](double tolerance, const char* when) {
    for (int i = 1; i <= 4; ++i) {
      const double m = get(at("M_", i)), h = package.LiquidEnthalpy(get(at("T_", i)), f.z).v;
      const double pv = 1e-4 * get(at("P_", i)) * get(at("V_", i)), e = m * (h - hf) - pv;
      EXPECT_NEAR(get(at("E_", i)), e, 1e-9 * (m * std::fabs(h) + pv) + tolerance * (std::fabs(e) + 0.01))
          << when << " " << i;
    }
  };
  expectHeld(0.0, "steady");
  const double before = HeldEnergy(get);

  zek::Integrator run(s.fs, run_options::SteadyRunAt(relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (const std::string& path : kEnergyPaths) ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.H", kFrom, kTo, package.LiquidEnthalpy(kHot, f.z).v)) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.T", kFrom, kTo, kHot)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(kEnd)) << run.Report().Summary();
  // A temperature is held to its own tolerance: relTol of it and absTol
  // of its scale, 100 K.
  for (int i = 0; i <= 5; ++i) EXPECT_NEAR(get(at("T_", i)), kHot, relTol * (kHot + 1.0)) << i;
  expectHeld(relTol, "at the end");
  const double gained = HeldEnergy(get) - before;
  EXPECT_GT(gained, 0.0);
  const Passed passed = EnergyPassed(run, hf);
  EXPECT_NEAR(gained, passed.net, 1e-5 * passed.through) << "what left " << passed.through;
}
INSTANTIATE_TEST_SUITE_P(Pipes, HoldupsEnergy, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           const long digits = std::lround(-std::log10(i.param));
                           return "water_relTol_1em" + std::to_string(digits);
                         });

}  // namespace
