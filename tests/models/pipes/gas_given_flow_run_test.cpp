// PIPE_INT carrying a gas given its inlet's flow, run from its steady
// state.
//  - On the run's list, the outlet's pressure held where the steady state
//    leaves it and the inlet's free, each holdup element's pressure follows
//    its balances and the flows between them the pressures (index 1): a
//    change of the entering enthalpy, of the flow or of the surroundings'
//    temperature, at once or by a ramp of 0.002 h, moves the pipe to the
//    new steady state, solved apart on the same list.
//  - On the steady list, the inlet's pressure given beside its flow, the
//    inlet holds the first element's pressure through its section's
//    friction and each later one's through the sections before it (index
//    5 at five points): a step or ramp moves the holdups at once, which no
//    step of a run follows, and the run stops naming the index, the given
//    values that hold the states and the outlet's pressure to give in
//    place of the inlet's.
//  - The feed ramped to 0 over 0.1 h on the run's list runs to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/models/input_list.h"
#include "tests/support/run_options.h"

namespace {

using input_list::Row;

struct Gas {
  const char* tag;
  std::vector<const char*> names;
  std::vector<double> z;
};
const Gas kNitrogen{"nitrogen", {"N2"}, {1.0}};
const Gas kMethane{"methane", {"METHANE"}, {1.0}};
const Gas kCarbonDioxide{"carbon_dioxide", {"CARBON-DIOXIDE"}, {1.0}};
const Gas kHydrogen{"hydrogen", {"HYDROGEN"}, {1.0}};
const Gas kNitrogenMethane{"nitrogen_methane", {"N2", "METHANE"}, {0.5, 0.5}};

constexpr double kEntering = 25.0, kAmbient = 20.0, kPressure = 5.0, kFlow = 100.0;

double GasEnthalpy(const Gas& g, double t) {
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : g.names) data.push_back(ferrant::FindComponent(n));
  return ferrant::PropertyPackage(data).VapourEnthalpy(t, g.z).v;
}

// 100 m of a level 0.1 m pipe in five points, the gas entering at 25 °C
// and 5 bar, losing heat to surroundings at 20 °C through a U of 10.
Row Make(const Gas& g, double flow, double h, double ambient, bool thermal = true) {
  Row r{.name = g.tag, .type = "PIPE_INT"};
  for (const char* n : g.names) r.components += std::string(n) + "\"";
  r.options = {{"NPTS", KRValue(5)}, {"VALIDPHASES", KRValue("Vapor-Only")}, {"PDRIVEN", KRValue(false)}};
  r.fixes = {{"L", 100.0},  {"DIAM", 0.1},         {"RUFF", 4.5e-5},    {"ANGLE", 0.0},       {"EFF", 1.0},
             {"CERO_VEL", 122.0}, {"IN_F.FRAC", 1.0}, {"IN_F.P", kPressure}, {"IN_F.H", h}, {"P_DROPIN", 0.0},
             {"IN_F.F", flow}};
  if (thermal) {
    r.options.insert(r.options.end(), {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}});
    r.fixes.insert(r.fixes.end(), {{"U", 10.0}, {"TAMB_IN", ambient}, {"TAMB_OUT", ambient}});
  }
  for (std::size_t i = 0; i < g.names.size(); ++i) r.fixes.push_back({input_list::Of("IN_F.Z", g.names[i]), g.z[i]});
  return r;
}

// The surroundings' temperature moves by 5 K, or by 0.001 K at once.
enum class Change { EnthalpyStep, EnthalpyRamp, FlowStep, FlowRamp, AmbientStep, AmbientRamp, AmbientNudge };
const char* Tag(Change c) {
  switch (c) {
    case Change::EnthalpyStep: return "enthalpy_step";
    case Change::EnthalpyRamp: return "enthalpy_ramp";
    case Change::FlowStep: return "flow_step";
    case Change::FlowRamp: return "flow_ramp";
    case Change::AmbientStep: return "ambient_step";
    case Change::AmbientRamp: return "ambient_ramp";
    case Change::AmbientNudge: return "ambient_nudge";
  }
  return "";
}

struct Case {
  const Gas* gas;
  Change change;
  double relTol;
  bool outletHeld = true;  // else the inlet's pressure given, as the steady list has it
};
std::string Name(const ::testing::TestParamInfo<Case>& i) {
  return std::string(i.param.gas->tag) + "_" + Tag(i.param.change) +
         (i.param.outletHeld ? "_outlet_held" : "_inlet_given") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}

class GasGivenFlowRun : public ::testing::TestWithParam<Case> {};

// From the steady state, at 0.05 h the change (a ramp over 0.002 h), to
// 1 h (some 60 of the elements' thermal time constants); every point then
// stands where the new steady state, solved apart on the run's list (the
// outlet's pressure held where the run holds it) or the steady list,
// puts it, within ten times the run's tolerance.  On the steady list the
// run stops instead, naming why, wherever the holdups' move at once lies
// past what its steps take.
TEST_P(GasGivenFlowRun, SettlesOnTheNewSteadyStateOrStopsNamingTheIndex) {
  const Case& c = GetParam();
  const Gas& g = *c.gas;
  const double h0 = GasEnthalpy(g, kEntering), h1 = GasEnthalpy(g, kEntering + 10.0);
  double flow = kFlow, h = h0, ambient = kAmbient;
  std::string path;
  double to = 0.0;
  switch (c.change) {
    case Change::EnthalpyStep:
    case Change::EnthalpyRamp: path = "IN_F.H", to = h = h1; break;
    case Change::FlowStep:
    case Change::FlowRamp: path = "IN_F.F", to = flow = 80.0; break;
    case Change::AmbientStep:
    case Change::AmbientRamp: path = "TAMB_IN", to = ambient = kAmbient + 5.0; break;
    case Change::AmbientNudge: path = "TAMB_IN", to = ambient = kAmbient + 0.001; break;
  }
  const bool ramp = c.change == Change::EnthalpyRamp || c.change == Change::FlowRamp || c.change == Change::AmbientRamp;
  const bool ambientChange =
      c.change == Change::AmbientStep || c.change == Change::AmbientRamp || c.change == Change::AmbientNudge;

  const Row r = Make(g, kFlow, h0, kAmbient);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  auto get = [&](zek::Flowsheet& fs, const std::string& p) { return input_list::ValueAt(fs, p); };
  const double held = get(s.fs, "OUT_P.P");
  if (c.outletHeld) {
    ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
  }

  zek::Integrator run(s.fs, run_options::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  constexpr double kAt = 0.05, kOver = 0.002, kEnd = 1.0;
  if (ramp) {
    ASSERT_TRUE(run.Ramp("M." + path, kAt, kAt + kOver, to)) << run.Report().message;
    if (ambientChange) {
      ASSERT_TRUE(run.Ramp("M.TAMB_OUT", kAt, kAt + kOver, to)) << run.Report().message;
    }
  } else {
    ASSERT_TRUE(run.Schedule("M." + path, kAt, to)) << run.Report().message;
    if (ambientChange) {
      ASSERT_TRUE(run.Schedule("M.TAMB_OUT", kAt, to)) << run.Report().message;
    }
  }
  bool ran = true;
  for (const double t : {0.1, 0.2, 0.5, kEnd}) {
    ran = run.IntegrateTo(t);
    if (!ran) break;
  }
  if (!c.outletHeld && !ran) {
    const std::string& m = run.Report().message;
    std::vector<std::string> parts = {"the equations are of index 5",
                                      "\n  M: M.IN_F.F and M.IN_F.P given together hold the first holdup element's "
                                      "pressure through the inlet section's friction",
                                      "for a run give M.OUT_P.P in place of M.IN_F.P"};
    // Stepped, the stop names the step; a ramp's own slope may stop it
    // where it begins, before the value has moved, and the stop names the
    // ramp then.
    const std::string moved = "follow M." + path + (ambientChange ? ", M.TAMB_OUT" : "") + ", changed since the last output time";
    if (!ramp) parts.push_back(moved);
    for (const std::string& part : parts) EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
    if (ramp && m.find(moved) == std::string::npos) {
      const std::string unmoved = "; ramps of the schedule under way, their values not yet moved: the ramp of M." + path +
                                  " to " + zek::ShownNumber(to) + " from t = 0.05 to 0.052" +
                                  (ambientChange ? ", the ramp of M.TAMB_OUT to " + zek::ShownNumber(to) + " from t = 0.05 to 0.052" : "");
      EXPECT_NE(m.find(unmoved), std::string::npos) << m;
      // Past the index's own word on what to give, no advice of the ramps'.
      EXPECT_EQ(m.find("ramp over a longer time"), std::string::npos) << m;
    }
    return;
  }
  ASSERT_TRUE(ran) << run.Report().Summary();

  // The new steady state apart: solved as a user gives it, then on the
  // run's list, the outlet's pressure held where the run holds it.
  const Row after = Make(g, flow, h, ambient);
  input_list::Sheet a(after);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(a, after));
  const zek::SolveResult first = zek::SolveSteadyState(a.fs);
  ASSERT_TRUE(first.ok) << first.message;
  if (c.outletHeld) {
    ASSERT_TRUE(a.spec("IN_F.P", ZQ_Free) && a.spec("OUT_P.P", ZQ_Fixed)) << a.error;
    ASSERT_TRUE(a.fs.SetValue("M.OUT_P.P", KRValue(held))) << a.fs.Error();
    const zek::SolveResult apart = zek::SolveSteadyState(a.fs);
    ASSERT_TRUE(apart.ok) << apart.message;
  }
  const double tol = std::max(1e-7, 10 * c.relTol);
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    EXPECT_NEAR(get(s.fs, "P_" + k), get(a.fs, "P_" + k), tol * kPressure) << i;
    EXPECT_NEAR(get(s.fs, "T_" + k), get(a.fs, "T_" + k), tol * 300.0) << i;
    if (i > 0) {
      EXPECT_NEAR(get(s.fs, "F_" + k), flow, tol * kFlow) << i;
    }
  }
}

std::vector<Case> Cases() {
  std::vector<Case> rows;
  for (const Gas* g : {&kNitrogen, &kMethane, &kCarbonDioxide, &kHydrogen, &kNitrogenMethane})
    for (const Change c : {Change::EnthalpyStep, Change::EnthalpyRamp, Change::FlowStep, Change::FlowRamp,
                           Change::AmbientStep, Change::AmbientRamp, Change::AmbientNudge})
      for (const double relTol : {1e-4, 1e-6, 1e-8})
        for (const bool outletHeld : {true, false}) rows.push_back({g, c, relTol, outletHeld});
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Pipes, GasGivenFlowRun, ::testing::ValuesIn(Cases()), Name);

// The feed ramped from 100 kmol/h to 0 over 0.1 h on the run's list, to
// 0.5 h: by hand every flow at 0, every point at the outlet's held
// pressure and, losing heat, at the surroundings' temperature.  Where the
// ramp ends the restart's search at rest stands within the corrector's
// test from its first correction on, and no line search lowers the
// residuals further: it is taken to the corrector's test (nitrogen and
// methane adiabatic at relTol 1e-8 stopped there).  Nitrogen adiabatic at
// relTol 1e-4 has no consistent point there with its holdups held: their
// pressures, within what the holdups are held to, stand some 1e-7 bar
// below the outlet's, and held, the flows take the whole of it (F_(1) at
// -0.018 kmol/h, past the least of 0 of a pipe without reverse flow);
// the ramp's end only bends the feed's slope, and the run goes on from
// the point its last step reached, the holdups taking that up over its
// first step (it stopped there).
struct RampedCut {
  const Gas* gas;
  double relTol;
  bool thermal;
};
constexpr double kRampFrom = 0.05, kRampTo = 0.15, kRampSlope = kFlow / (kRampTo - kRampFrom);  // kmol/h per h
// The row's steady state, then its outlet's pressure held in its inlet's
// place, as the run list holds it; `held` that pressure.
void SteadyThenHeldAtItsOutlet(input_list::Sheet& s, const Row& r, double& held) {
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(steady.ok) << steady.message;
  held = input_list::ValueAt(s.fs, "OUT_P.P");
  ASSERT_TRUE(s.spec("IN_F.P", ZQ_Free) && s.spec("OUT_P.P", ZQ_Fixed)) << s.error;
}
class GasRampedCut : public ::testing::TestWithParam<RampedCut> {};
TEST_P(GasRampedCut, RunsToRest) {
  const RampedCut& c = GetParam();
  const Row r = Make(*c.gas, kFlow, GasEnthalpy(*c.gas, kEntering), kAmbient, c.thermal);
  input_list::Sheet s(r);
  double held = 0.0;
  ASSERT_NO_FATAL_FAILURE(SteadyThenHeldAtItsOutlet(s, r, held));
  auto get = [&](const std::string& p) { return input_list::ValueAt(s.fs, p); };
  zek::Integrator run(s.fs, run_options::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.F", kRampFrom, kRampTo, 0.0)) << run.Report().message;
  for (const double t : {0.1, 0.15, 0.2, 0.5}) ASSERT_TRUE(run.IntegrateTo(t)) << t << ": " << run.Report().Summary();
  for (int i = 0; i <= 5; ++i) {
    const std::string k = "(" + std::to_string(i) + ")";
    if (i > 0) {
      EXPECT_NEAR(get("F_" + k), 0.0, 1e-6 * kFlow) << i;
      if (c.thermal) {
        EXPECT_NEAR(get("T_" + k), kAmbient, 1e-3) << i;
      }
    }
    EXPECT_NEAR(get("P_" + k), held, 1e-6 * held) << i;
  }
}

// Losing heat, near the ramp's end the first element takes in more gas
// than the feed still brings, and the pipe, which carries its flows
// forwards only, stops there.  Quasi-steady (the elements' thermal time
// constant M cp / UA some 5e-6 h), element 1 stands above the
// surroundings by what the feed carries in over the wall's UA, F_IN (H_IN
// - H_a) / UA, so that its temperature falls with the feed at s (H_IN -
// H_a) / UA (s the ramp's slope) and its gas contracts; its pressure, the
// held outlet's and the laminar drops of the four sections after it
// (32 mu DX v / D^2 each, some 2e-6 bar per kmol/h, v the velocity of the
// section's flow), falls at 4 s k, k the drop per kmol/h, and its gas
// expands.  Of ideal gas, M_1 = P DV / (R T_a), it fills at
//   dM_1/dt = M_1 s ((H_IN - H_a) / (UA T_a) - 4 k / P),
// 2.2e-5 (nitrogen) to 6.6e-5 kmol/h (methane), and its outflow F_(1) =
// F_IN - dM_1/dt turns through 0 where the feed has fallen to that, some
// 2e-8 to 7e-8 h before the ramp's end.  The elements after it, near the
// surroundings' temperature and steady there, drain: element i's pressure
// falls at (NPTS - i) s k, and it passes M_i s (NPTS - i) k / P more
// than it takes in.  The run stops at the turn naming F_(1): at the stop
// what element 1 takes in, F_IN - F_(1), is that fill within 1e-3 (the
// run's within 4e-4 of it at relTol 1e-6 and 1e-8, every gas), what each
// later element passes over what it takes in its drain within 1e-2
// (within 2e-3), and the stop lies within half the turn's lead on the
// ramp's end (nitrogen at relTol 1e-6 at 0.2 of it: every gas at that
// relTol has F_(1) 4.4e-6 kmol/h past 0 before the run tells it from
// rest; nitrogen with methane at relTol 1e-8 some 8e-10 h short of it,
// where IDA's corrector fails at steps of 6e-17 h, a unit or two of
// round-off in t, its replayed iteration moving VEL_(4) by 0.2 of its
// tolerance, with F_(1) at 8e-7 kmol/h and falling at the ramp's 1000
// kmol/h per h: it reaches 0 within the span the run counts as no
// progress in time, and the stop names it so).  Past the ramp's end the
// whole pipe, still cooling, would draw gas back through its outlet as
// well (at relTol 1e-4, whose run does not tell some 4e-4 kmol/h from
// rest, every flow turns to some -5e-5 kmol/h and comes back to rest
// within 1e-4 h): held at its outlet's pressure, a
// pipe that carries no reverse flow has no way to rest there.
class GasRampedCutLosingHeat : public ::testing::TestWithParam<RampedCut> {};
TEST_P(GasRampedCutLosingHeat, StopsWhereTheFirstElementDrawsBack) {
  const RampedCut& c = GetParam();
  const Gas& g = *c.gas;
  const Row r = Make(*c.gas, kFlow, GasEnthalpy(*c.gas, kEntering), kAmbient, c.thermal);
  input_list::Sheet s(r);
  double held = 0.0;
  ASSERT_NO_FATAL_FAILURE(SteadyThenHeldAtItsOutlet(s, r, held));
  auto get = [&](const std::string& p) { return input_list::ValueAt(s.fs, p); };
  zek::Integrator run(s.fs, run_options::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Ramp("M.IN_F.F", kRampFrom, kRampTo, 0.0)) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.1)) << run.Report().Summary();
  ASSERT_FALSE(run.IntegrateTo(kRampTo)) << "past the turn of F_(1)";
  const std::string& m = run.Report().message;
  for (const char* part : {"M.F_(1) = ", "a flow that cannot reverse"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;

  // By hand: 100 m of 0.1 m in five points, four holdup elements of DV
  // each, the duty's sections of DX = L / NPTS, U = 10 kW/m2/K.
  std::vector<const ferrant::ComponentData*> data;
  for (const char* n : g.names) data.push_back(ferrant::FindComponent(n));
  const ferrant::PropertyPackage package(data);
  constexpr double kL = 100.0, kD = 0.1, kU = 10.0, kPoints = 5.0;
  const double pi = std::acos(-1.0), area = pi * kD * kD / 4.0, dx = kL / kPoints, dv = area * kL / (kPoints - 1.0);
  const double t = kAmbient + 273.15, rho = held / (ferrant::kGasConstantBar * t);
  const double ua = 0.0036 * kU * pi * kD * dx;  // GJ/h per K
  const double mu = 1e-3 * package.VapourViscosity(kAmbient, g.z).v;  // Pa s
  const double k = 1e-5 * 32.0 * mu * dx / (kD * kD) / (3600.0 * area * rho);  // bar per kmol/h
  const double heat = GasEnthalpy(g, kEntering) - GasEnthalpy(g, kAmbient);
  const double fills = rho * dv * kRampSlope * (heat / (ua * t) - 4.0 * k / held);
  ASSERT_GT(fills, 0.0);
  const double turn = kRampTo - fills / kRampSlope;

  const double stop = run.Report().time, feed = kRampSlope * (kRampTo - stop);
  EXPECT_NEAR(feed - get("F_(1)"), fills, 1e-3 * fills) << "stopped at " << stop;
  EXPECT_NEAR(stop, turn, 0.5 * (kRampTo - turn));
  // The elements after it drain forwards, their temperatures near the
  // surroundings' and steady: element i's pressure falls at (NPTS - i) s
  // k, and it passes that much more than it takes in.
  const double drains = rho * dv * kRampSlope * k / held;
  for (int i = 2; i <= 4; ++i) {
    const double passes = get("F_(" + std::to_string(i) + ")") - get("F_(" + std::to_string(i - 1) + ")");
    EXPECT_NEAR(passes, (kPoints - i) * drains, 1e-2 * (kPoints - i) * drains) << i;
  }
}

// Adiabatic carbon dioxide at relTol 1e-8 runs to rest past the ramp's
// end on round-off: there the restart's steps (from 1.5e-11 h) meet the
// pipe at rest, where each element's enthalpy, counted from the elements
// (-393.5 MJ/kmol; the energies E_ count from the components' ideal gas),
// is held to a unit of its round-off, 5.6e-17 GJ/kmol or 1.5e-12 K, its
// pressure so to 2.5e-14 bar, and through the drop's laminar slope at rest
// (some 1e-5 bar per m/s) the velocities to some 2e-9 m/s, their
// tolerance's size (1.8e-9 m/s).  IDA's corrector moved VEL_(4) by 0.6 to
// 1.1 of it from one iteration to the next, 4 to 15 times the host's
// round-off floor (1.6e-10 m/s, its one spread of signs cancelling the
// energy balance's and the property row's units of round-off), 0.01 to
// 0.1 of their spread over the rows' signs (2e-8 m/s), and it stopped
// 1.4e-9 h past the ramp's end, no step of 4.4e-17 h converging.  Since
// the host's Newton test, once a step has failed on round-off alone,
// weighs such corrections against that spread (platform/zek/README.md),
// it runs to rest, on 1302 steps (607 refused) and 3274 Newton
// iterations.  Methane (-74.5 MJ/kmol) and nitrogen with methane meet
// the same past the ramp's end at smaller margins (a velocity moved by
// 0.1 to 0.6 of its tolerance, two refusals each, which a shorter step
// passes), nitrogen and hydrogen (no heat of formation) not at all.
// Losing heat at relTol 1e-4 the run goes on past the turn, which it does
// not tell from rest, and runs to rest.
enum class Ends { AtRest, AtTheTurn };
Ends End(const RampedCut& c) {
  if (c.thermal && c.relTol < 1e-5) return Ends::AtTheTurn;
  return Ends::AtRest;
}
std::vector<RampedCut> RampedCuts(Ends ends) {
  std::vector<RampedCut> rows;
  for (const Gas* g : {&kNitrogen, &kMethane, &kCarbonDioxide, &kHydrogen, &kNitrogenMethane})
    for (const double relTol : {1e-4, 1e-6, 1e-8})
      for (const bool thermal : {false, true})
        if (End({g, relTol, thermal}) == ends) rows.push_back({g, relTol, thermal});
  return rows;
}
std::string RampedCutName(const ::testing::TestParamInfo<RampedCut>& i) {
  return std::string(i.param.gas->tag) + (i.param.thermal ? "_thermal" : "_adiabatic") + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(i.param.relTol))));
}
INSTANTIATE_TEST_SUITE_P(Pipes, GasRampedCut, ::testing::ValuesIn(RampedCuts(Ends::AtRest)), RampedCutName);
INSTANTIATE_TEST_SUITE_P(Pipes, GasRampedCutLosingHeat, ::testing::ValuesIn(RampedCuts(Ends::AtTheTurn)),
                         RampedCutName);

}  // namespace
