// The pipes' sub-models in other fluids and at other flows, each from its
// defaults: the point pressure-drop model with the phase state a holder
// would hand it (gases at 30 to 100 bar, hydrogen-rich ones among them;
// liquids; hydrogen with a condensable in two phases at 40 and 100 bar;
// methanol and water boiling under vacuum; ammonia; water), at 300
// kmol/h and at 1e-3 and 1e5 kmol/h through a point whose diameter and
// length are scaled to keep the velocity; and the fittings at the
// diameters those flows take.  The drop is checked against Darcy and
// Weisbach with Churchill's factor on the homogeneous mixture (the
// volume-fraction averages of density and viscosity), taken here from the
// package's properties, and where the flow is laminar against Hagen and
// Poiseuille's closed form; the head against rho g DX sin(angle).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/models/input_list.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/two_liquid_runs.h"

namespace {

using holder_fluids::Fluid;
using input_list::Row;
using input_list::Values;
using input_list::ValueAt;

enum class Phase { Gas, Liquid, TwoPhase };

// The state at the point: the fluid 30 K above its dew point, 10 K below
// its bubble point, or at its table's vapour share.
struct State {
  double t;
  double beta;  // vapour's molar share
  std::vector<double> x, y;
};
State StateOf(const Fluid& f, Phase phase) {
  State s{0.0, 0.0, f.z, f.z};
  if (phase == Phase::Gas) {
    s.t = holder_fluids::Dew(f, f.p) + 30.0;
    s.beta = 1.0;
  } else if (phase == Phase::Liquid) {
    s.t = holder_fluids::Bubble(f, f.p) - 10.0;
  } else {
    s.t = holder_fluids::Root([&](double t) { return holder_fluids::RaoultShare(f, t, f.p) - f.share; },
                              holder_fluids::Bubble(f, f.p), holder_fluids::Dew(f, f.p));
    s.beta = holder_fluids::RaoultShare(f, s.t, f.p);
    for (size_t i = 0; i < f.z.size(); ++i) {
      const double k = holder_fluids::Psat(f.names[i], s.t) / f.p;
      s.x[i] = f.z[i] / (1.0 + s.beta * (k - 1.0));
      s.y[i] = k * s.x[i];
    }
  }
  return s;
}

struct Case {
  Fluid fluid;
  Phase phase;
  const char* tag;
};
// A point at each flow: the diameter keeps the velocity of its phase
// (liquid 1.5 m/s, gas 15, two phases 8), the length 100 diameters.
constexpr double kFlows[] = {300.0, 1e-3, 1e5};
const char* FlowTag(double flow) { return flow == 300.0 ? "" : flow < 1.0 ? "_small_flow" : "_large_flow"; }
constexpr double kAngle = 0.3, kEfficiency = 0.9, kRoughness = 4.5e-5;  // rad, -, m

// What the point is given and what its answer is by hand.
struct Point {
  double diam, dx, vel, lfvol, rhol, mwl, visl, rhov, mwv, visg, sigma;
  // The homogeneous mixture's mass density and viscosity.
  double rho() const { return lfvol * rhol * mwl + (1 - lfvol) * rhov * mwv; }
  double mu() const { return lfvol * visl + (1 - lfvol) * visg; }
  double reynolds() const { return 999.89 * rho() * vel * diam / mu(); }
  // Darcy and Weisbach, bar, scaled by 1/EFF^2 (the efficiency scales
  // the flow at a given drop).
  double friction() const {
    const double f = pipe_test::ChurchillFriction(reynolds(), kRoughness / diam);
    return f * dx / diam * rho() * vel * vel / 2 / 1e5 / (kEfficiency * kEfficiency);
  }
  // Hagen and Poiseuille: 32 mu v DX / D^2, mu in Pa s on the models'
  // factor 999.89.
  double laminar() const {
    return 32 * mu() / 999.89 * vel * dx / (diam * diam) / 1e5 / (kEfficiency * kEfficiency);
  }
  double head() const { return rho() * 9.80665 * dx * std::sin(kAngle) / 1e5; }
};
Point PointOf(const Case& c, double flow) {
  const Fluid& f = c.fluid;
  const State s = StateOf(f, c.phase);
  const ferrant::PropertyPackage pkg = f.package();
  Point p{};
  p.rhol = pkg.LiquidMolarDensity(s.t, s.x).v;
  p.mwl = pkg.MolarWeight(s.x).v;
  p.visl = pkg.LiquidViscosity(s.t, s.x).v;
  p.sigma = pkg.SurfaceTension(s.t, s.x).v;
  p.rhov = pkg.VapourMolarDensity(s.t, f.p, s.y).v;
  p.mwv = pkg.MolarWeight(s.y).v;
  p.visg = pkg.VapourViscosity(s.t, s.y).v;
  const double liquid = (1 - s.beta) / p.rhol, vapour = s.beta / p.rhov;  // m3/kmol
  p.lfvol = liquid / (liquid + vapour);
  p.vel = c.phase == Phase::Liquid ? 1.5 : c.phase == Phase::Gas ? 15.0 : 8.0;
  const double volume = flow / 3600 * (liquid + vapour);  // m3/s
  p.diam = std::sqrt(4 * volume / (std::numbers::pi * p.vel));
  p.dx = 100 * p.diam;
  return p;
}

const char* PhasesOption(Phase phase) {
  return phase == Phase::Gas ? "Vapor-Only" : phase == Phase::Liquid ? "Liquid-Only" : "Vapor-Liquid";
}

// The point given `p` under VALIDPHASES `phases`.
Row PrescalcRowOf(const std::string& name, const Case& c, const Point& p, const char* phases) {
  Row r{.name = name, .type = "PIPEPRESCALC", .components = c.fluid.list()};
  r.options = {{"VALIDPHASES", KRValue(phases)}, {"HLDTYP", KRValue("Homogeneous")}};
  r.fixes = {{"ANGLE", kAngle},   {"DIAM", p.diam},   {"DX", p.dx},     {"EFF", kEfficiency},
             {"RELRUF", kRoughness / p.diam},       {"VEL", p.vel},   {"P_OUT", c.fluid.p},
             {"LFVOL", p.lfvol},  {"RHOL", p.rhol},   {"MWL", p.mwl},   {"VISL", p.visl},
             {"RHOV", p.rhov},    {"MWV", p.mwv},     {"VISG", p.visg}, {"SIGMA1", p.sigma}};
  r.answer = [p](zek::Flowsheet& fs) {
    const double drop = p.friction();
    EXPECT_NEAR(ValueAt(fs, "DP_FRIC_C"), drop, 1e-8 * drop) << "Re " << p.reynolds();
    EXPECT_NEAR(ValueAt(fs, "DP_FR"), drop, 1e-8 * drop);
    if (p.reynolds() < 1000.0) {
      EXPECT_NEAR(ValueAt(fs, "DP_FRIC_C"), p.laminar(), 1e-8 * drop) << "Re " << p.reynolds();
    }
    EXPECT_NEAR(ValueAt(fs, "RHOM"), p.rho(), 1e-10 * p.rho());
    EXPECT_NEAR(ValueAt(fs, "VISMX"), p.mu(), 1e-12 * p.mu());
    EXPECT_NEAR(ValueAt(fs, "DP_ELV"), p.head(), 1e-10 * p.head());
  };
  return r;
}
Row PrescalcRow(const Case& c, double flow) {
  return PrescalcRowOf(std::string("prescalc_") + c.tag + FlowTag(flow), c, PointOf(c, flow), PhasesOption(c.phase));
}

// The fittings at the diameter of the point: 100 diameters of pipe, four
// flanged or welded elbows, two straight tees and a branch tee, a gate
// valve and a butterfly valve, ten diameters more; one fitting's length
// 2.4051 (1 + 39.372 D) D^0.1975 m.
Row FittingsRow(const Case& c, double flow) {
  const double d = PointOf(c, flow).diam;
  const double one = 2.4051 * (1 + 39.372 * d) * std::pow(d, 0.1975);
  const double expected = 100 * d + one * (0.18 * 4 + 0.1 * 2 + 0.45 * 1 + 0.1 + 0.8) + 10 * d;
  return {.name = std::string("fittings_") + c.tag + FlowTag(flow),
          .type = "PIPEFITTINGS",
          .components = c.fluid.list(),
          .options = {{"FITCONNECT", KRValue("Flanged-Welded")}},
          .fixes = {{"DIAM", d}, {"L", 100 * d}, {"ELBOWNO", 4}, {"STRTEENO", 2}, {"BRCHTEENO", 1},
                    {"GATVALNO", 1}, {"BUTVALNO", 1}, {"LDIAM", 10}},
          .answer = [expected](zek::Flowsheet& fs) {
            EXPECT_NEAR(ValueAt(fs, "XLENGTH"), expected, 1e-10 * expected);
          }};
}

std::vector<Case> Cases() {
  using holder_fluids::FluidNamed;
  const Fluid hydrogenRich{"hydrogen_rich_100bar", {"HYDROGEN", "METHANE", "ETHANE"}, {0.85, 0.1, 0.05}, 100.0, 1.0};
  const Fluid hydrogenGas{"hydrogen_methane_20bar", {"HYDROGEN", "METHANE"}, {0.7, 0.3}, 20.0, 1.0};
  return {
      {FluidNamed("c1_to_c6_30bar"), Phase::Gas, "light_gas_30bar"},
      {hydrogenGas, Phase::Gas, "hydrogen_methane_gas_20bar"},
      {hydrogenRich, Phase::Gas, "hydrogen_rich_gas_100bar"},
      {FluidNamed("hydrogen_methane_hexane_40bar"), Phase::TwoPhase, "hydrogen_methane_hexane_40bar"},
      {FluidNamed("hydrogen_toluene_100bar"), Phase::TwoPhase, "hydrogen_toluene_100bar"},
      {FluidNamed("c3_c4_c5_20bar"), Phase::Liquid, "c3_c4_c5_liquid_20bar"},
      {FluidNamed("methanol_water_0_15bar"), Phase::TwoPhase, "methanol_water_vacuum"},
      {FluidNamed("ammonia_30bar"), Phase::Liquid, "ammonia_liquid_30bar"},
      {FluidNamed("ammonia_30bar"), Phase::Gas, "ammonia_gas_30bar"},
      {FluidNamed("water_1atm"), Phase::Liquid, "water"},
  };
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Case& c : Cases())
    for (double flow : kFlows) rows.push_back(PrescalcRow(c, flow));
  // The fittings take no fluid: the diameters of the water's and the
  // hydrogen-rich gas's points, from some 0.1 mm to over a metre.
  for (const Case& c : Cases())
    if (std::string(c.tag) == "water" || std::string(c.tag) == "hydrogen_rich_gas_100bar")
      for (double flow : kFlows) rows.push_back(FittingsRow(c, flow));
  return rows;
}

class PipeSubModelFluids : public ::testing::TestWithParam<Row> {};
TEST_P(PipeSubModelFluids, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(PipeSubModelFluids, SolveFromTheirDefaultsToTheHandDrop) { holder_fluids::ExpectSolvesFromItsDefaults(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Pipes, PipeSubModelFluids, ::testing::ValuesIn(Rows()), input_list::NameOf);

// Runs of the point under the two liquids and free water beside a
// vapour, whose holders hand it the liquids' blend: methanol and water
// boiling under vacuum and hydrogen beside toluene at 100 bar, the
// velocity stepped 10 % up at relTol 1e-6, the run's end beside the point
// solved apart at the larger velocity and the hand drop at both.
std::vector<two_liquid_runs::Run> PrescalcRuns() {
  using holder_fluids::FluidNamed;
  std::vector<two_liquid_runs::Run> runs;
  for (const Case& c : {Case{FluidNamed("methanol_water_0_15bar"), Phase::TwoPhase, "methanol_water_vacuum"},
                        Case{FluidNamed("hydrogen_toluene_100bar"), Phase::TwoPhase, "hydrogen_toluene_100bar"}})
    for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}) {
      const Point base = PointOf(c, 300.0);
      const std::string name = std::string("prescalc_") + c.tag +
                               (std::string(phases) == "Vapor-Liquid-Liquid" ? "_two_liquids" : "_free_water");
      runs.push_back({name,
                      [name, c, base, phases](double vel) {
                        Point p = base;
                        p.vel = vel;
                        Row r = PrescalcRowOf(name, c, p, phases);
                        r.balanced = false;  // a point, no ports
                        return r;
                      },
                      "VEL", base.vel, 0.1, {}});
    }
  return runs;
}
class PrescalcTwoLiquidRuns : public ::testing::TestWithParam<two_liquid_runs::Run> {};
TEST_P(PrescalcTwoLiquidRuns, SolveFromTheirDefaultsToTheHandDrop) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam().row(GetParam().before));
}
TEST_P(PrescalcTwoLiquidRuns, SettleAfterAStepAtTheSteadyStateSolvedApart) {
  two_liquid_runs::ExpectSettlesAtTheSteadyStateSolvedApart(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Point, PrescalcTwoLiquidRuns, ::testing::ValuesIn(PrescalcRuns()), two_liquid_runs::NameOf);

}  // namespace
