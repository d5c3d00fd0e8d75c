// PIPE_CDP with its flow stopped: water and ammonia as liquids, methane
// with ethane and carbon dioxide as gases, through 100 m of a 0.1 m pipe,
// level and climbing at 0.3 rad, started as a run from given values (the
// block's clock has no steady state).  Its transport delay's residence
// time TAU - MTIME is V / FVOL, which has no value at rest:
//  - the flow given at 0 is refused by name before any solve, steady or
//    run, and where a run's schedule cuts it to 0, at once or by a ramp,
//    at relTol 1e-4, 1e-6 and 1e-8;
//  - a trickle of 1e-9 or 2e-5 kmol/h of gas starts and runs an hour, the drop
//    the static head alone by the package's densities at the two ends,
//    the residence time V rho / F; so does a liquid's (1e-9 to 1e-4
//    kmol/h, its residence time up to some 4e10 h);
//  - cut to 1e-9 at once and restored, the run holds the static head
//    while it is cut and comes back to the drop it left;
//  - ramped to 1e-9 and back it runs to its end at each tolerance, the
//    static head and the residence time V rho / F at the trickle, and
//    back at the drop and the residence time it left.
// And the other end of a liquid's flows: one whose drop leaves no pressure
// at the outlet is refused by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/input_list.h"
#include "tests/support/run_options.h"

namespace {

using input_list::Row;
using input_list::Values;

constexpr double kLength = 100.0, kDiam = 0.1, kPi = 3.141593;  // the flowsheet's PI

struct Fluid {
  const char* name;
  std::vector<const char*> names;
  std::vector<double> z;
  bool liquid;
  double t, p;
  ferrant::PropertyPackage package() const {
    std::vector<const ferrant::ComponentData*> d;
    for (const char* n : names) d.push_back(ferrant::FindComponent(n));
    return ferrant::PropertyPackage(d);
  }
  double h() const { return liquid ? package().LiquidEnthalpy(t, z).v : package().VapourEnthalpy(t, z).v; }
};
const std::vector<Fluid> kFluids = {
    {"water", {"WATER"}, {1.0}, true, 25.0, 5.0},
    {"ammonia", {"AMMONIA"}, {1.0}, true, 20.0, 20.0},
    {"methane_ethane", {"METHANE", "ETHANE"}, {0.9, 0.1}, false, 25.0, 20.0},
    {"co2", {"CARBON-DIOXIDE"}, {1.0}, false, 25.0, 20.0},
};

Row PipeRow(const Fluid& f, double flow, double angle) {
  Values fixes = {{"IN_F.F", flow}, {"IN_F.P", f.p},     {"IN_F.T", f.t},     {"IN_F.H", f.h()},
                  {"IN_F.FRAC", 1.0}, {"IN_F.FRAC_R", 0.0}, {"L", kLength},   {"L_EQV", kLength},
                  {"DIAM", kDiam},  {"RUFF", 4.5e-5},   {"ANGLE", angle},    {"EFF", 1.0},
                  {"CERO_VEL", 122.0}};
  std::string list;
  for (size_t i = 0; i < f.names.size(); ++i) {
    fixes.push_back({input_list::Of("IN_F.Z", f.names[i]), f.z[i]});
    list += std::string(f.names[i]) + "\"";
  }
  return Row{.name = f.name,
             .type = "PIPE_CDP",
             .components = list,
             .options = {{"VALIDPHASES", KRValue(f.liquid ? "Liquid-Only" : "Vapor-Only")}},
             .fixes = fixes};
}
double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

void ExpectSays(const std::string& said, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
}
const std::vector<std::string> kAtRest = {"M: at rest, IN_F.F = 0 kmol/h",
                                          "the block's clock cannot stand at rest",
                                          "use PIPE_CDP2 (PFREFFECT \"No\"), which holds what enters at rest"};

TEST(PipeCdpAtRest, FlowGivenAt0IsRefusedByName) {
  for (const Fluid& f : kFluids)
    for (double angle : {0.0, 0.3}) {
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(angle) + " rad");
      const Row r = PipeRow(f, 0.0, angle);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      zek::Integrator run(s.fs);
      EXPECT_FALSE(run.Start());
      ExpectSays(run.Report().message, kAtRest);
      const zek::SolveResult steady = zek::SolveSteadyState(s.fs);
      EXPECT_FALSE(steady.ok);
      ExpectSays(steady.message, kAtRest);
    }
}

// The static head of the gas between the ends, by the package's mass
// densities at each end's pressure (the mean of the two points' drops),
// the outlet's pressure found by substitution.
double StaticHead(const Fluid& f, double angle) {
  const ferrant::PropertyPackage pkg = f.package();
  const double rise = kLength * std::sin(angle);
  if (f.liquid) return pkg.LiquidMassDensity(f.t, f.z).v * 9.80665 * rise / 1e5;
  double out = f.p;
  for (int k = 0; k < 50; ++k)
    out = f.p - 0.5 * (pkg.VapourMassDensity(f.t, f.p, f.z).v + pkg.VapourMassDensity(f.t, out, f.z).v) * 9.80665 *
                    rise / 1e5;
  return f.p - out;
}

// A trickle of gas (1e-9 and 2e-5 kmol/h, twice EPS) or of liquid (1e-9,
// 2e-5 and 1e-4 kmol/h) starts and runs an hour: the drop the static head
// by the package's densities (the laminar drop, 32 mu L v / D^2, some
// 1e-13 bar, far below the head's tolerance), the residence time V rho / F
// by the outlet's density (some 4e10 h for water at 1e-9 kmol/h).  A
// liquid's start shoots its outlet pressure on the drop, as a gas's does.
TEST(PipeCdpAtRest, TrickleHoldsTheStaticHead) {
  for (const Fluid& f : kFluids)
    for (double angle : {0.0, 0.3})
      for (double flow : {1e-9, 2e-5, 1e-4}) {
        if (!f.liquid && flow > 2e-5) continue;
        SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(angle) + " rad, " + std::to_string(flow) +
                     " kmol/h");
        const Row r = PipeRow(f, flow, angle);
        input_list::Sheet s(r);
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        zek::Integrator run(s.fs);
        ASSERT_TRUE(run.Start()) << run.Report().message;
        ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().Summary();
        const double head = StaticHead(f, angle);
        EXPECT_NEAR(At(s.fs, "P_DROP"), head, 1e-9 + 1e-7 * head);
        EXPECT_NEAR(At(s.fs, "OUT_P.F"), flow, 1e-12 * flow);
        if (!f.liquid) {
          EXPECT_NEAR(At(s.fs, "OUT_P.T"), f.t, 1e-6);
        }
        const double v = kPi / 4 * kDiam * kDiam * kLength;
        const double rhoOut = f.liquid ? f.package().LiquidMolarDensity(f.t, f.z).v
                                       : f.package().VapourMolarDensity(f.t, f.p - head, f.z).v;
        EXPECT_NEAR(At(s.fs, "TAU") - At(s.fs, "MTIME"), v * rhoOut / flow, 1e-6 * v * rhoOut / flow);
      }
}

// A run at 100 kmol/h, its flow cut at 0.5 h and restored at 1 h: to 0
// (at once or by a ramp of 0.1 h) it stops where the cut is scheduled,
// naming the rest; to 1e-9 at once it holds the static head (a liquid's
// by its density at the inlet, as the block takes it) and comes back to
// the drop it left.
struct Cut {
  const Fluid* f;
  double cut;
  bool ramp;
  double relTol;
};
void PrintTo(const Cut& c, std::ostream* os) { *os << c.f->name; }
class PipeCdpCut : public ::testing::TestWithParam<Cut> {};
TEST_P(PipeCdpCut, StopsNamingTheRestOrComesBack) {
  const Cut& c = GetParam();
  const Row r = PipeRow(*c.f, 100.0, 0.3);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  zek::Integrator run(s.fs, run_options::RunAt(c.relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.4)) << run.Report().Summary();
  const double drop = At(s.fs, "P_DROP");
  const std::string flow = "M.IN_F.F";
  if (c.ramp) {
    ASSERT_TRUE(run.Ramp(flow, 0.5, 0.6, c.cut));
    ASSERT_TRUE(run.Ramp(flow, 1.0, 1.1, 100.0));
  } else {
    ASSERT_TRUE(run.Schedule(flow, 0.5, c.cut));
    ASSERT_TRUE(run.Schedule(flow, 1.0, 100.0));
  }
  if (c.cut == 0.0) {
    EXPECT_FALSE(run.IntegrateTo(1.5));
    EXPECT_NEAR(run.Time(), 0.5, 1e-12);
    ExpectSays(run.Report().Summary(), kAtRest);
    return;
  }
  for (int k = 5; k <= 9; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  // Cut, the drop is the static head.
  EXPECT_NEAR(At(s.fs, "OUT_P.F"), c.cut, 1e-21);
  const double head = StaticHead(*c.f, 0.3);
  EXPECT_NEAR(At(s.fs, "P_DROP"), head, 1e-9 + 1e-7 * head);
  for (int k = 10; k <= 15; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  EXPECT_NEAR(At(s.fs, "P_DROP"), drop, 1e-6 * drop);
  EXPECT_NEAR(At(s.fs, "OUT_P.F"), 100.0, 1e-9);
}
std::vector<Cut> Cuts() {
  std::vector<Cut> v;
  for (const Fluid& f : kFluids)
    for (double relTol : {1e-4, 1e-6, 1e-8}) {
      v.push_back({&f, 0.0, false, relTol});
      v.push_back({&f, 0.0, true, relTol});
      v.push_back({&f, 1e-9, false, relTol});
    }
  return v;
}
INSTANTIATE_TEST_SUITE_P(Cuts, PipeCdpCut, ::testing::ValuesIn(Cuts()), [](const ::testing::TestParamInfo<Cut>& i) {
  const Cut& c = i.param;
  return std::string(c.f->name) + (c.cut == 0.0 ? "_to_0" : "_to_1em9") + (c.ramp ? "_ramped" : "_stepped") +
         "_relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(c.relTol))));
});

// The residence time TAU - MTIME by hand, V rho / F: the pipe's volume
// and the package's molar density at the outlet as the block takes it (a
// liquid's at the inlet's temperature, a gas's at the outlet's state).
double HandResidence(zek::Flowsheet& fs, const Fluid& f) {
  const double v = kPi / 4 * kDiam * kDiam * kLength;
  const double rho = f.liquid ? f.package().LiquidMolarDensity(f.t, f.z).v
                              : f.package().VapourMolarDensity(At(fs, "OUT_P.T"), At(fs, "OUT_P.P"), f.z).v;
  return v * rho / At(fs, "IN_F.F");
}

// Ramped down to the trickle over 0.1 h and back, where the residence time
// runs up to V rho / 1e-9 (some 4e10 h for water) on the flow's own time
// scale and falls back as fast: the run reaches its end at each tolerance,
// holding the static head at the trickle and coming back to the drop and
// the residence time it left, the residence time by hand at both, in 96
// to 412 steps (with the clock held to the error test the runs stopped
// short, at relTol 1e-8 after up to 7.8e5 steps).
TEST(PipeCdpAtRest, RampedToATrickleAndBackRunsToItsEnd) {
  for (const Fluid& f : kFluids)
    for (double relTol : {1e-4, 1e-6, 1e-8}) {
      SCOPED_TRACE(std::string(f.name) + " at relTol " + std::to_string(relTol));
      const Row r = PipeRow(f, 100.0, 0.3);
      input_list::Sheet s(r);
      ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
      zek::Integrator run(s.fs, run_options::RunAt(relTol));
      ASSERT_TRUE(run.Start()) << run.Report().message;
      ASSERT_TRUE(run.IntegrateTo(0.4)) << run.Report().Summary();
      const double drop = At(s.fs, "P_DROP"), residence = At(s.fs, "TAU") - At(s.fs, "MTIME");
      EXPECT_NEAR(residence, HandResidence(s.fs, f), 1e-6 * residence);
      ASSERT_TRUE(run.Ramp("M.IN_F.F", 0.5, 0.6, 1e-9));
      ASSERT_TRUE(run.Ramp("M.IN_F.F", 1.0, 1.1, 100.0));
      for (int k = 5; k <= 9; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
      EXPECT_NEAR(At(s.fs, "OUT_P.F"), 1e-9, 1e-21);
      const double head = StaticHead(f, 0.3), trickle = HandResidence(s.fs, f);
      EXPECT_NEAR(At(s.fs, "P_DROP"), head, 1e-9 + 1e-7 * head);
      EXPECT_NEAR(At(s.fs, "TAU") - At(s.fs, "MTIME"), trickle, 1e-6 * trickle);
      for (int k = 10; k <= 15; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
      EXPECT_NEAR(At(s.fs, "OUT_P.F"), 100.0, 1e-9);
      EXPECT_NEAR(At(s.fs, "P_DROP"), drop, 1e-6 * drop);
      EXPECT_NEAR(At(s.fs, "TAU") - At(s.fs, "MTIME"), residence, 1e-6 * residence);
      EXPECT_NEAR(At(s.fs, "TAU") - At(s.fs, "MTIME"), HandResidence(s.fs, f), 1e-6 * residence);
      EXPECT_LT(run.Report().steps, 1000) << run.Report().Summary();
    }
}

// Darcy-Weisbach's drop of a liquid, in bar, with Swamee and Jain's
// explicit friction factor (within 1 % of Colebrook's in turbulent flow),
// and its head climbing at `angle`: an independent figure for the pipe's
// two-point drop.
double HandLiquidDrop(const Fluid& f, double flow, double angle) {
  const ferrant::PropertyPackage pkg = f.package();
  const double rho = pkg.LiquidMassDensity(f.t, f.z).v, mu = pkg.LiquidViscosity(f.t, f.z).v * 1e-3;
  const double v = flow * pkg.MolarWeight(f.z).v / 3600.0 / rho / (kPi / 4 * kDiam * kDiam);
  const double re = rho * v * kDiam / mu;
  const double lg = std::log10(4.5e-5 / (3.7 * kDiam) + 5.74 / std::pow(re, 0.9));
  const double friction = 0.25 / (lg * lg) * kLength / kDiam * 0.5 * rho * v * v;
  return (friction + rho * 9.80665 * kLength * std::sin(angle)) / 1e5;
}

// The flow whose hand drop, level, is `drop`.
double FlowForHandDrop(const Fluid& f, double drop) {
  double lo = 1.0, hi = 1e6;
  for (int k = 0; k < 80; ++k) {
    const double mid = std::sqrt(lo * hi);
    (HandLiquidDrop(f, mid, 0.0) < drop ? lo : hi) = mid;
  }
  return lo;
}

// A liquid whose drop at its given flow leaves no pressure at the outlet
// is refused by name with that drop, never solved to an outlet at its
// lower bound: water from 5 bar at 1e5 kmol/h (some 330 bar), and at 1e4
// climbing 0.3 rad (3.6 bar of friction and 2.9 of head); ammonia from 20
// bar at 1e5 (some 480); n-hexane from 5 bar at 1e4, methanol with water
// from 1 atm at 1e4, and at 1e3 climbing 0.3 rad, its head alone 2.6
// bar; under "Liquid-Only" and under the flashing sets,
// whose outlet is flashed at each pressure weighed.  The flows short of it
// start, at the hand drop, water's too where it leaves 0.05 bar at the
// outlet.
TEST(PipeCdpLiquid, DropPastTheInletPressureIsRefusedByName) {
  struct Case {
    const Fluid& f;
    double flow, angle;
    bool refused;
    const char* phases = "Liquid-Only";
  };
  const Fluid& water = kFluids[0];
  const Fluid& ammonia = kFluids[1];
  const Fluid hexane{"n_hexane", {"N-HEXANE"}, {1.0}, true, 25.0, 5.0};
  const Fluid methanolWater{"methanol_water", {"METHANOL", "WATER"}, {0.5, 0.5}, true, 25.0, 1.01325};
  for (const Case& c : {Case{hexane, 1e3, 0.0, false}, Case{hexane, 1e4, 0.0, true},
                        Case{methanolWater, 1e3, 0.0, false}, Case{methanolWater, 1e3, 0.3, true},
                        Case{methanolWater, 1e4, 0.0, true},Case{water, 1e4, 0.0, false}, Case{water, FlowForHandDrop(water, 4.95), 0.0, false},
                        Case{water, 1e4, 0.3, true}, Case{water, 1e5, 0.0, true},
                        Case{ammonia, 1e4, 0.0, false}, Case{ammonia, 1e4, 0.3, false},
                        Case{ammonia, 1e5, 0.0, true}, Case{water, 1e5, 0.0, true, "Vapor-Liquid"},
                        Case{water, 1e4, 0.3, true, "Vapor-Liquid-Liquid"},
                        Case{ammonia, 1e4, 0.3, false, "Vapor-Liquid"},
                        Case{ammonia, 1e5, 0.0, true, "Vapor-Liquid-Liquid"}}) {
    SCOPED_TRACE(std::string(c.f.name) + " at " + std::to_string(c.flow) + " kmol/h, " + std::to_string(c.angle) +
                 " rad, " + c.phases);
    const double hand = HandLiquidDrop(c.f, c.flow, c.angle);
    Row r = PipeRow(c.f, c.flow, c.angle);
    r.options = {{"VALIDPHASES", KRValue(c.phases)}};
    input_list::Sheet s(r);
    ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
    zek::Integrator run(s.fs);
    if (!c.refused) {
      ASSERT_TRUE(run.Start()) << run.Report().message;
      EXPECT_NEAR(At(s.fs, "P_DROP"), hand, 0.01 * hand);
      continue;
    }
    ASSERT_FALSE(run.Start());
    const std::string& said = run.Report().message;
    const std::string lead = "M: no outlet pressure is left at the given flow of " + zek::ShownNumber(c.flow) +
                             " kmol/h: its drop P_DROP";
    ASSERT_NE(said.find(lead), std::string::npos) << said;
    const std::string is = ") is ";
    const double drop = std::stod(said.substr(said.find(is, said.find(lead)) + is.size()));
    EXPECT_NEAR(drop, hand, 0.01 * hand);
    ExpectSays(said, {"more than the pressure it enters at, M.IN_F.P = " + zek::ShownNumber(c.f.p) + " bar",
                      "give a smaller flow, a larger DIAM or a higher inlet pressure"});
  }
}

}  // namespace
