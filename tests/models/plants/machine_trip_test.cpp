// A machine's line as a user builds it from the models' headers: a pump's
// curves (water) or a compressor's (nitrogen) lift a suction at a given
// pressure into a two-point pipe that delivers into a vessel held at its
// pressure.  The curves stand between the two by signals: the pipe's
// flow into the curves' F_IN, the discharge pressure the curves give at
// it into the pipe's inlet pressure; the pipe, driven by its pressures,
// gives the flow.
//
// The curves are tabulated at two speeds, the machine's running speed and
// 0, where it lifts nothing (the discharge at the suction's pressure):
// between them the curves are linear in the speed, so at speed N and
// mass flow m the discharge pressure is Ps + (N / Nc)(Pc(m) - Ps), Pc the
// running curve.  The line's flow is the one at which that discharge,
// less the pipe's drop (Darcy and Weisbach at each end, Churchill's
// factor, the two ends' mean), is the vessel's pressure.
//
// The trip: the speed ramped to 0 within 1 s.  With the vessel below the
// suction the line goes on flowing at the pipe's flow between the two;
// with it above, the flow falls to 0 as the discharge at no flow falls to
// the vessel's pressure, and neither machine takes a flow backwards (its
// suction flow only enters), so the run stops there, naming why.  Set
// between calls as a staircase, the speed steps at an output time to a
// value where the flow would turn, and the run stops at that step.
//
// With its efficiency curves read at the reference speed by the
// similarity laws (the compressor's defaults), the line's flow is the
// same; the efficiency curves are read at the flow times the reference
// speed over the speed, which has no value at rest: a speed of 0 is
// refused, given or as a ramp's end, and the trip ramps down to a
// hundredth of the running speed.
//
// A given value changed during a line's run to one it cannot be is
// refused by path before any step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/models/plants/plant_sheet.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"

namespace {

using plant_test::Values;

constexpr double kSuctionP = 1.5, kT = 25.0;
constexpr double kSecond = 1.0 / 3600;  // the models' time is in hours
constexpr double kPi = 3.141593;        // the flowsheet's PI

// A machine's line: its fluid, its running curve and its pipe.
struct Line {
  const char* name;
  const char* curves;  // PUMPPERFCURVE or COMPRPERFCURVE
  const char* fluid;
  bool gas;
  double speed;       // rpm
  double flows[3];    // kg/h
  double pressures[3];  // bar, at the running speed
  double diam, length;  // m
};
const Line kPump = {"pump", "PUMPPERFCURVE", "WATER", false, 3000.0, {0.0, 20000.0, 40000.0},
                    {6.0, 5.5, 4.0}, 0.05, 200.0};
const Line kCompressor = {"compressor", "COMPRPERFCURVE", "N2", true, 4000.0, {0.0, 3000.0, 6000.0},
                          {4.0, 3.8, 3.0}, 0.1, 200.0};
constexpr double kRough = 4.5e-5;

// Churchill's Darcy factor over the whole range.
double Churchill(double re, double relRough) {
  const double a = std::pow(2.457 * std::log(1.0 / (std::pow(7.0 / re, 0.9) + 0.27 * relRough)), 16);
  const double b = std::pow(37530.0 / re, 16);
  return 8.0 * std::pow(std::pow(8.0 / re, 12) + std::pow(a + b, -1.5), 1.0 / 12.0);
}

// The hand's line, from the package's properties of the fluid at kT.
struct Hand {
  explicit Hand(const Line& l)
      : line(l), pkg(std::vector<const ferrant::ComponentData*>{ferrant::FindComponent(l.fluid)}) {
    mw = pkg.MolarWeight(pure).v;
    mu = line.gas ? pkg.VapourViscosity(kT, pure).v : pkg.LiquidViscosity(kT, pure).v;
  }
  double Density(double p) const {
    return line.gas ? pkg.VapourMassDensity(kT, p, pure).v : pkg.LiquidMassDensity(kT, pure).v;
  }
  // The running curve at mass flow m, linear between its points and
  // beyond its ends the end segment's line (the compressor's read at its
  // first and last flow, which hold it there).
  double Running(double m) const {
    if (line.gas) m = std::min(std::max(m, line.flows[0]), line.flows[2]);
    const int k = m <= line.flows[1] ? 0 : 1;
    return line.pressures[k] +
           (line.pressures[k + 1] - line.pressures[k]) * (m - line.flows[k]) / (line.flows[k + 1] - line.flows[k]);
  }
  double Discharge(double m, double n) const { return kSuctionP + n / line.speed * (Running(m) - kSuctionP); }
  // The pipe's drop (bar) at mass flow m (kg/h) into the vessel at pv:
  // the mean of the two ends' Darcy and Weisbach drops, each at its end's
  // density (the inlet's at pIn), Re = 999.89 rho v D / mu (mu in cP).
  double Drop(double m, double pIn, double pv) const {
    const double area = kPi / 4 * line.diam * line.diam, flux = m / 3600 / area;
    double drop = 0.0;
    for (double p : {pIn, pv}) {
      const double rho = Density(p), v = flux / rho;
      const double re = 999.89 * std::fabs(flux) * line.diam / mu;
      drop += 0.5 * Churchill(re, kRough / line.diam) * line.length / line.diam * rho * v * std::fabs(v) / 2 / 1e5;
    }
    return drop;
  }
  // The line's mass flow at speed n into the vessel at pv: where the
  // discharge less the drop is pv, by bisection (the excess falls with
  // the flow); 0 where the discharge at no flow does not reach pv and
  // the flow cannot reverse.
  double Flow(double n, double pv) const {
    auto excess = [&](double m) {
      const double pd = Discharge(m, n);
      return pd - Drop(m, pd, pv) - pv;
    };
    double lo = 0.0, hi = 1e6;
    if (excess(lo) <= 0.0) return 0.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (excess(mid) > 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // The speed at which the discharge at no flow is pv.
  double StopSpeed(double pv) const { return line.speed * (pv - kSuctionP) / (line.pressures[0] - kSuctionP); }

  const Line& line;
  const ferrant::PropertyPackage pkg;
  const std::vector<double> pure = {1.0};
  double mw = 0.0, mu = 0.0;
};

// The line as a user builds it: the curves "C", the pipe "P1" driven by
// its pressures, the vessel's pressure pv at its end.
struct MachineLine : plant_test::Plant {
  explicit MachineLine(const Line& l) : Plant({l.fluid}), line(l), hand(l) {}
  const Line& line;
  const Hand hand;

  // `laws`: the efficiency curves read at the reference speed by the
  // similarity laws (the pump's EXTRAPOLATEAFFL "Yes"; the compressor's
  // defaults, EFFVAR "Isentropic" under its fan laws), else no efficiency
  // and the compressor's curves read at the speed.
  void Make(double pv, bool pipeReverses = false, bool laws = false) {
    ASSERT_NO_FATAL_FAILURE(Model(line.curves, "C"));
    ASSERT_NO_FATAL_FAILURE(Model("PIPE_CDP2", "P1"));
    std::vector<std::pair<std::string, KRValue>> options = {
        {"C.FLOWVAR", KRValue("Mass-Flow")},      {"C.PERFVAR", KRValue("Dis-Pressure")},
        {"C.INTERPOLATIONMETH", KRValue("Linear")},
        {"C.NCURVE", KRValue(2)},                 {"C.NPOINT", KRValue(3)},
        {"C.NPOINTE", KRValue(3)},                {"P1.VALIDPHASES", KRValue(line.gas ? "Vapor-Only" : "Liquid-Only")},
        {"P1.HTOPT", KRValue("Adiabatic")},       {"P1.HLDTYP", KRValue("Homogeneous")},
        {"P1.FRICTYP", KRValue("Homogeneous")},   {"P1.PDRIVEN", KRValue(true)},
        {"P1.GLOBALRFLOW", KRValue(pipeReverses)}};
    if (!laws) {
      options.push_back({"C.EFFVAR", KRValue("None")});
      if (line.gas) options.push_back({"C.EXTRAPOLATEFANL", KRValue("No")});
    } else if (!line.gas) {
      options.push_back({"C.EXTRAPOLATEAFFL", KRValue("Yes")});
    }
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Signal("P1.IN_F_F", "C.F_IN"));
    ASSERT_NO_FATAL_FAILURE(Signal("C.P", "P1.IN_F_P"));
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::vector<double> pure = {1.0};
    const double h = line.gas ? pkg.VapourEnthalpy(kT, pure).v : pkg.LiquidEnthalpy(kT, pure).v;
    const std::string z = "(\"" + std::string(line.fluid) + "\")";
    Values given = {{"C.MW_IN", hand.mw},     {"C.ACTSHAFTSPEED", line.speed}, {"C.REFSHAFTSPEED", line.speed},
                    {"C.CSPEED(1)", 0.0},     {"C.CSPEED(2)", line.speed},
                    {"P1.DIAM", line.diam},   {"P1.L", line.length},
                    {"P1.L_EQV", line.length}, {"P1.RUFF", kRough},
                    {"P1.EFF", 1.0},          {"P1.ANGLE", 0.0},
                    {"P1.CERO_VEL", 122.0},   {"P1.IN_F_T", kT},
                    {"P1.IN_F_H", h},         {"P1.IN_F_Z" + z, 1.0},
                    {"P1.IN_F_AV", 1.0},      {"P1.IN_F_SLIP", 1.0},
                    {"P1.OUT_P_P", pv}};
    // What the vessel would send back, should the pipe carry it: its own
    // fluid at kT.
    if (pipeReverses)
      given.insert(given.end(), {{"P1.OUT_P_TREV", kT}, {"P1.OUT_P_HREV", h}, {"P1.OUT_P_ZREV" + z, 1.0},
                                 {"P1.OUT_P_AVREV", 1.0}});
    for (int j = 1; j <= 3; ++j) {
      for (int c = 1; c <= 2; ++c) {
        const std::string at = "(" + std::to_string(c) + "," + std::to_string(j) + ")";
        given.push_back({"C.MASSFLOWTAB" + at, line.flows[j - 1]});
        given.push_back({"C.PRESTAB" + at, c == 1 ? kSuctionP : line.pressures[j - 1]});
        if (laws) {
          given.push_back({"C.MASSFLOWTABE" + at, line.flows[j - 1]});
          given.push_back({std::string(line.gas ? "C.IEFFTAB" : "C.EFFTAB") + at, 0.3 + 0.2 * j});
        }
      }
    }
    ASSERT_NO_FATAL_FAILURE(FixAll(given));
  }
  double MassFlow() { return Get("P1.IN_F_F") * hand.mw; }
};

// Each line from its defaults at its running speed into a vessel below
// and one above the suction: the flow on the curve plus Darcy.
struct SteadyCase {
  const Line* line;
  double vesselP;
  bool laws = false;
};
void PrintTo(const SteadyCase& c, std::ostream* os) {
  *os << c.line->name << " into " << c.vesselP << " bar" << (c.laws ? ", efficiency by the similarity laws" : "");
}
class MachineLineSteady : public ::testing::TestWithParam<SteadyCase> {};
TEST_P(MachineLineSteady, SolvesFromItsDefaults) {
  const SteadyCase& c = GetParam();
  MachineLine s(*c.line);
  ASSERT_NO_FATAL_FAILURE(s.Make(c.vesselP, false, c.laws));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations", r.newton.iterations);
  const double m = s.hand.Flow(c.line->speed, c.vesselP);
  ASSERT_GT(m, 0.0);
  EXPECT_NEAR(s.MassFlow(), m, 1e-6 * m);
  EXPECT_NEAR(s.Get("C.P"), s.hand.Discharge(m, c.line->speed), 1e-6);
  EXPECT_NEAR(s.Get("P1.OUT_P_F"), s.Get("P1.IN_F_F"), 1e-9 * m);
}
INSTANTIATE_TEST_SUITE_P(Lines, MachineLineSteady,
                         ::testing::Values(SteadyCase{&kPump, 1.0}, SteadyCase{&kPump, 3.0},
                                           SteadyCase{&kCompressor, 1.2}, SteadyCase{&kCompressor, 2.5},
                                           SteadyCase{&kPump, 1.0, true}, SteadyCase{&kPump, 3.0, true},
                                           SteadyCase{&kCompressor, 1.2, true}, SteadyCase{&kCompressor, 2.5, true}),
                         [](const ::testing::TestParamInfo<SteadyCase>& i) {
                           return std::string(i.param.line->name) + "_into_" +
                                  std::to_string(static_cast<int>(std::lround(10 * i.param.vesselP))) + "_dbar" +
                                  (i.param.laws ? "_laws" : "");
                         });

// The trip: the speed from its running value at 1 s to 0 at 2 s, the run
// to 3 s, at relTol 1e-4, 1e-6 and 1e-8.  At every tenth of a second the
// flow is the hand's at the speed of that time; into a vessel below the
// suction it ends at the pipe's flow between the two, into one above it
// stops where the discharge at no flow meets the vessel's pressure.
// Under the similarity laws the efficiency is read at the flow at the
// reference speed, the flow over the speed, which no machine at rest has:
// the speed is ramped to a hundredth of its running value instead.
constexpr double kSmallSpeed = 0.01;  // of the running speed
struct TripCase {
  const Line* line;
  double vesselP;
  bool pipeReverses;
  double relTol;
  bool laws = false;
  bool stairs = false;  // the speed set between calls, else ramped
};
void PrintTo(const TripCase& c, std::ostream* os) {
  *os << c.line->name << " into " << c.vesselP << " bar" << (c.pipeReverses ? ", pipe reversible" : "")
      << (c.laws ? ", efficiency by the similarity laws" : "") << ", relTol " << c.relTol;
}
std::vector<TripCase> TripCases() {
  std::vector<TripCase> v;
  for (const Line* line : {&kPump, &kCompressor})
    for (double relTol : {1e-4, 1e-6, 1e-8}) {
      const double below = line == &kPump ? 1.0 : 1.2, above = line == &kPump ? 3.0 : 2.4;
      v.push_back({line, below, false, relTol});
      v.push_back({line, above, false, relTol});
      v.push_back({line, above, true, relTol});
      v.push_back({line, below, false, relTol, true});
      v.push_back({line, above, false, relTol, true});
      v.push_back({line, below, false, relTol, false, true});
      v.push_back({line, above, false, relTol, false, true});
    }
  return v;
}
class MachineTrip : public ::testing::TestWithParam<TripCase> {};
TEST_P(MachineTrip, FollowsTheCurveToRestOrStopsWhereTheFlowWouldTurn) {
  const TripCase& c = GetParam();
  MachineLine s(*c.line);
  ASSERT_NO_FATAL_FAILURE(s.Make(c.vesselP, c.pipeReverses, c.laws));
  zek::Integrator run(s.fs, plant_test::SteadyRunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double last = c.laws ? kSmallSpeed : 0.0;  // of the running speed
  if (!c.stairs) {
    ASSERT_TRUE(run.Ramp("C.ACTSHAFTSPEED", kSecond, 2 * kSecond, last * c.line->speed)) << run.Report().message;
  }
  const bool stops = c.vesselP > kSuctionP;
  const double stopAt = kSecond * (1.0 + (1.0 - s.hand.StopSpeed(c.vesselP) / c.line->speed) / (1.0 - last));
  double n = c.line->speed;
  for (int k = 1; k <= 30; ++k) {
    const double t = 0.1 * k * kSecond;
    n = c.line->speed * (1.0 - (1.0 - last) * std::min(1.0, std::max(0.0, t / kSecond - 1.0)));
    if (c.stairs) {
      EXPECT_TRUE(s.fs.SetValue("C.ACTSHAFTSPEED", KRValue(n))) << s.fs.Error();
    }
    const bool ran = run.IntegrateTo(t);
    // Set between calls, the speed steps at the last output time to a
    // value where the flow would turn: the run stops there.
    const bool turns = c.stairs ? n < s.hand.StopSpeed(c.vesselP) : t > stopAt;
    if (stops && turns) {
      ASSERT_FALSE(ran) << "ran on past the stop at " << stopAt * 3600 << " s";
      const std::string& why = run.Report().message;
      RecordProperty("stop", why);
      EXPECT_NEAR(run.Report().time, c.stairs ? t - 0.1 * kSecond : stopAt, 1e-3 * kSecond) << why;
      // It names the curves' suction flow (molar or by mass) that cannot
      // turn.
      EXPECT_TRUE(why.find("C.F_IN") != std::string::npos || why.find("C.FM_IN") != std::string::npos) << why;
      EXPECT_NE(why.find("revers"), std::string::npos) << why;
      return;
    }
    ASSERT_TRUE(ran) << "at " << t * 3600 << " s: " << run.Report().Summary();
    const double m = s.hand.Flow(n, c.vesselP);
    EXPECT_NEAR(s.Get("C.ACTSHAFTSPEED"), n, 1e-8 * c.line->speed) << t * 3600 << " s";
    EXPECT_NEAR(s.MassFlow(), m, 10 * c.relTol * c.line->flows[1] + 1e-6 * m) << t * 3600 << " s";
  }
  ASSERT_FALSE(stops) << "no stop";
  RecordProperty("steps", run.Report().steps);
  // At rest, or nearly, the pipe's flow between the discharge at that
  // speed and the vessel.
  const double m = s.hand.Flow(n, c.vesselP);
  EXPECT_NEAR(s.Get("C.P"), s.hand.Discharge(m, n), 1e-9 + 1e-6 * kSuctionP);
  EXPECT_NEAR(s.MassFlow(), m, 1e-6 * m);
}
INSTANTIATE_TEST_SUITE_P(Trips, MachineTrip, ::testing::ValuesIn(TripCases()),
                         [](const ::testing::TestParamInfo<TripCase>& i) {
                           const TripCase& c = i.param;
                           return std::string(c.line->name) + "_into_" +
                                  std::to_string(static_cast<int>(std::lround(10 * c.vesselP))) + "_dbar" +
                                  (c.pipeReverses ? "_reversible" : "") + (c.laws ? "_laws" : "") + (c.stairs ? "_stairs" : "") + "_relTol_1em" +
                                  std::to_string(static_cast<int>(std::lround(-std::log10(c.relTol))));
                         });

// A line at 0.9 of the speed where its flow would turn (the hand's
// StopSpeed into the vessel's pressure): no forward flow balances the
// line there.  Its steady state solved from the defaults at that speed is
// not reported as solved, and names the suction flow that would reverse;
// a run from the steady state at the running speed, the speed set at once
// to that value between two calls, stops where it was set, naming that
// flow, at every tolerance.
struct BelowTheTurn {
  const Line* line;
  double vesselP;
};
class MachineBelowTheTurn : public ::testing::TestWithParam<BelowTheTurn> {};
TEST_P(MachineBelowTheTurn, SteadyIsRefusedAndAStepThereStopsNamingIt) {
  const BelowTheTurn& c = GetParam();
  {
    MachineLine s(*c.line);
    ASSERT_NO_FATAL_FAILURE(s.Make(c.vesselP));
    const double n = 0.9 * s.hand.StopSpeed(c.vesselP);
    ASSERT_NO_FATAL_FAILURE(s.Fix("C.ACTSHAFTSPEED", n));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    RecordProperty("steady", r.message);
    EXPECT_FALSE(r.ok) << "solved at " << n << " rpm: flow " << s.MassFlow() << " kg/h, C.P " << s.Get("C.P");
    EXPECT_TRUE(r.message.find("C.F_IN") != std::string::npos || r.message.find("C.FM_IN") != std::string::npos ||
                r.message.find("revers") != std::string::npos)
        << r.message;
  }
  for (const double relTol : {1e-4, 1e-6, 1e-8}) {
    SCOPED_TRACE(relTol);
    MachineLine s(*c.line);
    ASSERT_NO_FATAL_FAILURE(s.Make(c.vesselP));
    zek::Integrator run(s.fs, plant_test::SteadyRunAt(relTol));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(kSecond)) << run.Report().Summary();
    EXPECT_TRUE(s.fs.SetValue("C.ACTSHAFTSPEED", KRValue(0.9 * s.hand.StopSpeed(c.vesselP)))) << s.fs.Error();
    EXPECT_FALSE(run.IntegrateTo(2 * kSecond)) << "ran on: flow " << s.MassFlow();
    const std::string& why = run.Report().message;
    RecordProperty("run", why);
    EXPECT_NEAR(run.Report().time, kSecond, 1e-3 * kSecond) << why;
    EXPECT_TRUE(why.find("C.F_IN") != std::string::npos || why.find("C.FM_IN") != std::string::npos) << why;
    EXPECT_NE(why.find("revers"), std::string::npos) << why;
  }
}
INSTANTIATE_TEST_SUITE_P(Lines, MachineBelowTheTurn,
                         ::testing::Values(BelowTheTurn{&kPump, 3.0}, BelowTheTurn{&kCompressor, 2.4}),
                         [](const auto& i) { return std::string(i.param.line->name); });

// Under the similarity laws a speed of 0 is refused by name, with what to
// give instead: given at the start, before any Newton step; as the end of
// a ramp, where the ramp begins, before the run takes a step towards it.
struct AtRestCase {
  const Line* line;
  bool byRamp;
};
void PrintTo(const AtRestCase& c, std::ostream* os) {
  *os << c.line->name << (c.byRamp ? ", ramped to rest" : ", given at rest");
}
class MachineAtRestUnderTheLaws : public ::testing::TestWithParam<AtRestCase> {};
TEST_P(MachineAtRestUnderTheLaws, IsRefusedNamingTheLaws) {
  const AtRestCase& c = GetParam();
  MachineLine s(*c.line);
  ASSERT_NO_FATAL_FAILURE(s.Make(1.0, false, true));
  std::string why;
  if (c.byRamp) {
    zek::Integrator run(s.fs, plant_test::SteadyRunAt(1e-6));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.Ramp("C.ACTSHAFTSPEED", kSecond, 2 * kSecond, 0.0)) << run.Report().message;
    ASSERT_FALSE(run.IntegrateTo(3 * kSecond)) << "ran to rest";
    why = run.Report().message;
    EXPECT_NEAR(run.Report().time, kSecond, 1e-12) << why;
    EXPECT_NEAR(s.Get("C.ACTSHAFTSPEED"), c.line->speed, 1e-9) << why;
  } else {
    ASSERT_NO_FATAL_FAILURE(s.Fix("C.ACTSHAFTSPEED", 0.0));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    ASSERT_FALSE(r.ok) << "solved at rest";
    EXPECT_EQ(r.newton.iterations, 0) << r.message;
    why = r.message;
  }
  RecordProperty("refusal", why);
  for (const char* said : {"C: the curves are read at the flow at the reference speed", "ACTSHAFTSPEED = 0 rpm",
                           "give a speed above 0", c.line->gas ? "EXTRAPOLATEFANL \"No\"" : "EXTRAPOLATEAFFL \"No\""})
    EXPECT_NE(why.find(said), std::string::npos) << said << " in: " << why;
}
INSTANTIATE_TEST_SUITE_P(Lines, MachineAtRestUnderTheLaws,
                         ::testing::Values(AtRestCase{&kPump, false}, AtRestCase{&kPump, true},
                                           AtRestCase{&kCompressor, false}, AtRestCase{&kCompressor, true}),
                         [](const ::testing::TestParamInfo<AtRestCase>& i) {
                           return std::string(i.param.line->name) + (i.param.byRamp ? "_ramped" : "_given");
                         });

// A given value changed between two output times of a line's run, or by
// the schedule, one row per bad kind, is refused by its path before any
// step: an undefined speed, the fluid's molar weight at 0, a negative mass
// flow in the curves' table (the line's flow itself is no given value: the
// speed and the pressures drive it), the pipe of no diameter or length,
// its inlet at 0 K, the vessel at 0 bar.
struct LineChange {
  const Line* line;
  changed_value::Change change;
};
void PrintTo(const LineChange& c, std::ostream* os) { *os << c.line->name << " " << c.change.name; }
class MachineLineChange : public ::testing::TestWithParam<LineChange> {
 protected:
  // The row's line from its steady state to its first output time.
  void Run() {
    line = std::make_unique<MachineLine>(*GetParam().line);
    ASSERT_NO_FATAL_FAILURE(line->Make(GetParam().line == &kPump ? 1.0 : 1.2));
    run = std::make_unique<zek::Integrator>(line->fs, options);
    ASSERT_TRUE(run->Start()) << run->Report().message;
    ASSERT_TRUE(run->IntegrateTo(kSecond)) << run->Report().Summary();
  }
  const zek::IntegrationOptions options = plant_test::SteadyRunAt(1e-6);
  std::unique_ptr<MachineLine> line;
  std::unique_ptr<zek::Integrator> run;
};
TEST_P(MachineLineChange, IsCheckedByPathBeforeAnyStep) {
  const changed_value::Change& c = GetParam().change;
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      changed_value::ExpectRefusedBeforeAnyStep(line->fs, *run, options, c.path, c.value, 2 * kSecond, c.unread));
}
// The same kinds as the end of a ramp of the schedule: refused where the
// ramp begins.
TEST_P(MachineLineChange, RampedToIsRefusedWhereTheRampBegins) {
  const changed_value::Change& c = GetParam().change;
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(line->fs, *run, c.path, c.value, 3 * kSecond, c.unread));
}
std::vector<LineChange> LineChanges() {
  std::vector<LineChange> v;
  for (const Line* line : {&kPump, &kCompressor})
    for (const changed_value::Change& c :
         {changed_value::Change{"undefined_speed", "C.ACTSHAFTSPEED", NAN}, {"no_molar_weight", "C.MW_IN", 0.0},
          {"negative_curve_flow", "C.MASSFLOWTAB(1,2)", -1.0}, {"no_diameter", "P1.DIAM", 0.0}, {"no_length", "P1.L", 0.0}, {"inlet_at_0_K", "P1.IN_F_T", -273.15},
          {"vessel_at_0_bar", "P1.OUT_P_P", 0.0}})
      v.push_back({line, c});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Kinds, MachineLineChange, ::testing::ValuesIn(LineChanges()),
                         [](const ::testing::TestParamInfo<LineChange>& i) {
                           return std::string(i.param.line->name) + "_" + i.param.change.name;
                         });


// Every given value the pump's and the compressor's lines weighs, changed
// between two calls to each kind it cannot be, is refused by path before any
// step, as a start refuses it (run_given_sweep.h).
TEST(MachineLineGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  for (const Line* l : {&kPump, &kCompressor}) {
    SCOPED_TRACE(l->name);
    MachineLine line(*l);
    ASSERT_NO_FATAL_FAILURE(line.Make(l == &kPump ? 1.0 : 1.2));
    run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(line.fs,
        run_given_sweep::RunTo(line.fs, plant_test::SteadyRunAt(1e-6), kSecond), 2 * kSecond);
  }
}

}  // namespace
