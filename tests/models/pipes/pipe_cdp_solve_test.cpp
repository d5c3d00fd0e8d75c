// The two-point pipe block solved: water through a level pipe by hand
// (Churchill's friction factor, Darcy-Weisbach over the length), the same
// pipe vertical and heated through its wall, nitrogen as an ideal gas;
// started from given values and integrated, the residence time kept; and
// what the host reports when the system cannot be solved as posed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "models/pipes/pipe_cdp.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;
using Values = std::vector<std::pair<std::string, double>>;

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kDiam = 0.1, kLength = 100.0, kRough = 4.5e-5;

// The block M alone on `names`, its options set before the build, the
// geometry fixed: a level pipe of 100 m and 0.1 m, 45 um roughness.
struct PipeSheet : property_test::Sheet {
  PipeSheet(const std::vector<const char*>& names, const pipe_test::Options& options)
      : Sheet("M."), names(names) {
    Add("PIPE_CDP", "M", property_test::ListOf(names));
    for (const auto& [path, value] : options) Set(path, value);
    Build();
    for (const auto& [member, value] : Values{{"L", kLength}, {"L_EQV", kLength}, {"DIAM", kDiam},
                                              {"RUFF", kRough}, {"ANGLE", 0.0}, {"EFF", 1.0},
                                              {"CERO_VEL", 122.0}})
      Fix(member, value);
  }
  // IN_F fixed: flow, T, P, H and the composition; FRAC and FRAC_R
  // carried to OUT_P.
  void Feed(double t, double p, double h, const std::vector<double>& z) {
    for (const auto& [member, value] :
         Values{{"F", flow}, {"T", t}, {"P", p}, {"H", h}, {"FRAC", 1.0}, {"FRAC_R", 0.0}})
      Fix("IN_F." + member, value);
    for (size_t i = 0; i < names.size(); ++i) Fix(Of("IN_F.Z", names[i]), z[i]);
  }
  // Starts near the answer of a fluid of molar density `rho` (kmol/m3)
  // and molar weight `mw`: Newton's method then needs few steps.
  void Start(double t, double p, double rho, double mw, const std::vector<double>& z,
             double reynolds = 1e5) {
    const double area = kPi / 4 * kDiam * kDiam, vel = flow / (3600 * area * rho);
    for (const auto& [member, value] :
         Values{{"AREA_PIPE", area}, {"V_PIPE", area * kLength}, {"V", area * kLength},
                {"RHO_IN", rho}, {"RHO_OUT", rho}, {"MW", mw}, {"MW_OUT", mw},
                {"VEL_IN", vel}, {"VEL", vel}, {"FVOL", flow / rho}, {"FVOL0", flow / rho},
                {"TAU", area * kLength * rho / flow}, {"OUT_P.T", t}, {"OUT_P.P", p},
                {"OUT_P.F", flow}, {"RHOM_OUT", rho * mw}, {"REYNO_IN", reynolds}, {"REYNO", reynolds},
                {"FTP_IN", 0.02}, {"FTP", 0.02}})
      Set(member, KRValue(value));
    for (size_t i = 0; i < names.size(); ++i) Set(Of("OUT_P.Z", names[i]), KRValue(z[i]));
  }
  // The given-values start: MTIME and VCULM held, their rates solved.
  zek::IntegrationReport StartRun(zek::Integrator& run) {
    EXPECT_TRUE(run.Start()) << run.Report().message;
    return run.Report();
  }
  std::vector<const char*> names;
  double flow = 2000.0;  // kmol/h
};

pipe_test::Options Heat(const char* phases, const char* htopt, const char* htspec = "No",
                        const char* hflux = "No") {
  return {{"VALIDPHASES", KRValue(phases)},
          {"HTOPT", KRValue(htopt)},
          {"HTSPEC", KRValue(htspec)},
          {"HFLUX", KRValue(hflux)}};
}

// The package's liquid enthalpy and density of water at T, P.
struct Water {
  double h, rho;
};
Water WaterAt(double t, double p) {
  property_test::Alone w("PROPS_LIQUID", {"WATER"}, "X");
  w.State(t, p, {1.0});
  EXPECT_TRUE(w.Solve().ok);
  return {w.Get("HL"), w.Get("RHOL")};
}

// Water at 25 C and 5 bar, 2000 kmol/h, H from the package: the
// given-values start, checked by hand.
struct PipeCdpWater : ::testing::Test {
  static constexpr double kT = 25.0, kP = 5.0;
  void Build(PipeSheet& s, double p = kP) {
    feed = WaterAt(kT, p);
    s.Feed(kT, p, feed.h, {1.0});
    s.Start(kT, p, feed.rho, 18.015, {1.0});
  }
  // The frictional drop over the length at the model's Reynolds number,
  // the liquid filling the pipe at the inlet density.
  static double DarcyWeisbach(PipeSheet& s) {
    const double rhoMass = s.Get("RHO_OUT") * s.Get("MW"), vel = s.Get("VEL");
    const double f = pipe_test::ChurchillFriction(s.Get("REYNO"), kRough / kDiam);
    return f * kLength / kDiam * rhoMass * vel * vel / 2 / 1e5;
  }
  Water feed{};
};

TEST_F(PipeCdpWater, GivenValuesStartByHand) {
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Adiabatic"));
  ASSERT_NO_FATAL_FAILURE(Build(s));
  zek::Integrator run(s.fs);
  const zek::IntegrationReport r = s.StartRun(run);
  ASSERT_TRUE(r.ok) << r.message;

  // Square with exactly the fixed members of the fixture.
  zek::Assembly a(s.fs, zek::Phase::Initial);
  ASSERT_TRUE(a.Assemble()) << a.Error();
  EXPECT_EQ(a.Equations(), a.Size());

  const double area = kPi / 4 * kDiam * kDiam, rho = feed.rho, mw = s.Get("MW");
  EXPECT_NEAR(s.Get("AREA_PIPE"), 0.0078539825, 1e-10);
  EXPECT_NEAR(s.Get("RHO_IN"), rho, 1e-9);
  EXPECT_NEAR(s.Get("RHO_OUT"), rho, 1e-9);
  EXPECT_NEAR(s.Get("VEL"), s.Get("IN_F.F") / (3600 * area * rho), 1e-10);
  EXPECT_NEAR(s.Get("VEL_IN"), s.Get("VEL"), 1e-12);
  const double drop = DarcyWeisbach(s);
  EXPECT_GT(drop, 0.05);
  EXPECT_NEAR(s.Get("P_DROP"), drop, 1e-7 * drop);
  EXPECT_NEAR(s.Get("OUT_P.P"), kP - drop, 1e-9);
  EXPECT_NEAR(s.Get("OUT_P.H"), feed.h, 1e-9);
  EXPECT_NEAR(s.Get("OUT_P.T"), kT, 1e-6);
  EXPECT_NEAR(s.Get("OUT_P.F"), s.Get("IN_F.F"), 1e-9);
  EXPECT_NEAR(s.Get("ERO_VEL"), 122.0 / std::sqrt(rho * mw), 1e-10);
  // the residence time, in hours
  const double fvol = s.Get("IN_F.F") / rho;
  EXPECT_NEAR(s.Get("FVOL"), fvol, 1e-9);
  EXPECT_NEAR(s.Get("TAU") - s.Get("MTIME"), area * kLength / fvol, 1e-12);
  EXPECT_EQ(s.Get("MTIME"), 0.0);
}

// Vertical, upwards: the head L g rho / 1e5 (near 10 bar) adds to the
// drop; fed at 20 bar.
TEST_F(PipeCdpWater, VerticalPipeAddsTheHead) {
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Adiabatic"));
  ASSERT_NO_FATAL_FAILURE(Build(s, 20.0));
  ASSERT_NO_FATAL_FAILURE(s.Fix("ANGLE", std::numbers::pi / 2));
  zek::Integrator run(s.fs);
  ASSERT_TRUE(s.StartRun(run).ok);
  const double head = kLength * 9.80665 * s.Get("RHO_OUT") * s.Get("MW") / 1e5;
  EXPECT_NEAR(s.Get("P_DROP"), DarcyWeisbach(s) + head, 1e-7 * head);
  EXPECT_NEAR(s.Get("OUT_P.P"), 20.0 - s.Get("P_DROP"), 1e-9);
}

// Heated through the wall from 60 C surroundings: the outlet T solves
// H(T) = H_in + UCF6 U pi D L (T_amb - T) / F, H from the package at the
// outlet pressure.
TEST_F(PipeCdpWater, WallHeatSetsTheOutletTemperature) {
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Thermal", "Yes", "No"));
  ASSERT_NO_FATAL_FAILURE(Build(s));
  const double u = 500.0, tAmb = 60.0;
  ASSERT_NO_FATAL_FAILURE(s.Fix("U", u));
  ASSERT_NO_FATAL_FAILURE(s.Fix("TAMB_IN", tAmb));
  ASSERT_NO_FATAL_FAILURE(s.Fix("TAMB_OUT", tAmb));
  zek::Integrator run(s.fs);
  ASSERT_TRUE(s.StartRun(run).ok);
  const double pOut = s.Get("OUT_P.P");
  auto excess = [&](double t) {
    return WaterAt(t, pOut).h - (feed.h + 0.0036 * u * kPi * kDiam * kLength * (tAmb - t) / s.Get("IN_F.F"));
  };
  // the secant method on the package's enthalpy
  double t0 = kT, t1 = kT + 1.0, g0 = excess(t0), g1 = excess(t1);
  for (int i = 0; i < 30 && std::fabs(t1 - t0) > 1e-10; ++i) {
    const double t2 = t1 - g1 * (t1 - t0) / (g1 - g0);
    t0 = t1, g0 = g1, t1 = t2, g1 = excess(t1);
  }
  EXPECT_GT(t1, kT + 0.01);
  EXPECT_NEAR(s.Get("OUT_P.T"), t1, 1e-6);
  EXPECT_NEAR(s.Get("Q"), 0.0036 * u * kPi * kDiam * kLength * (tAmb - t1), 1e-6);
}

// Started from given values and integrated for half an hour: the clock
// reads 0.5, the cumulative volume grows by FVOL/2, and the residence
// time TAU - MTIME stays V/FVOL; backward Euler and the variable step
// alike.  The clock and the volume grow at constant rates, which backward
// Euler and every order of the variable step follow exactly (the steps'
// predictor lands on the line and the linear equations leave no
// residual), so the bounds are those of round-off at any tolerance (the
// variable step counts the end reached within 1e-12 of it).
void IntegrateHalfAnHour(PipeCdpWater& f, const zek::IntegrationOptions& o) {
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Adiabatic"));
  ASSERT_NO_FATAL_FAILURE(f.Build(s));
  ASSERT_NO_FATAL_FAILURE(s.Set("VCULM", KRValue(3.0)));
  zek::Integrator run(s.fs, o);
  ASSERT_TRUE(s.StartRun(run).ok);
  const double fvol = s.Get("FVOL"), residence = s.Get("TAU") - s.Get("MTIME");
  EXPECT_NEAR(residence, s.Get("V") / fvol, 1e-12);
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  EXPECT_NEAR(s.Get("MTIME"), 0.5, 1e-9);
  EXPECT_NEAR(s.Get("VCULM"), 3.0 + 0.5 * fvol, 1e-7 * fvol);
  EXPECT_NEAR(s.Get("TAU") - s.Get("MTIME"), residence, 1e-9);
  EXPECT_NEAR(s.Get("VCULM_OLD"), s.Get("VCULM"), 1e-9);
  EXPECT_NEAR(s.Get("FVOL0"), fvol, 1e-9);
}

TEST_F(PipeCdpWater, IntegratedHalfAnHourByBackwardEuler) {
  zek::IntegrationOptions o;
  o.method = zek::IntegrationOptions::Method::FixedEuler;
  o.step = 0.05;
  IntegrateHalfAnHour(*this, o);
}

// The variable step over the tolerances a user sets (absTol relTol / 100),
// from a first step of 0.05 h, the fixed step's, and from IDA's own.
struct HalfAnHourCase {
  double relTol, firstStep;  // firstStep 0: IDA's choice
};
void PrintTo(const HalfAnHourCase& c, std::ostream* os) {
  *os << "relTol " << c.relTol << ", first step " << c.firstStep;
}

class PipeCdpWaterRun : public PipeCdpWater, public ::testing::WithParamInterface<HalfAnHourCase> {};

TEST_P(PipeCdpWaterRun, IntegratedHalfAnHour) {
  zek::IntegrationOptions o = pipe_test::RunAt(GetParam().relTol);
  o.step = GetParam().firstStep;
  IntegrateHalfAnHour(*this, o);
}

std::vector<HalfAnHourCase> HalfAnHourCases() {
  std::vector<HalfAnHourCase> out;
  for (double relTol : pipe_test::kRunTolerances) out.insert(out.end(), {{relTol, 0.05}, {relTol, 0.0}});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Tolerances, PipeCdpWaterRun, ::testing::ValuesIn(HalfAnHourCases()),
                         [](const ::testing::TestParamInfo<HalfAnHourCase>& i) {
                           char step[32];
                           std::snprintf(step, sizeof step, "_firstStep_%g", i.param.firstStep);
                           std::string s = i.param.firstStep > 0.0 ? step : "_idaFirstStep";
                           std::replace(s.begin(), s.end(), '.', 'p');
                           return pipe_test::RelTolName({i.param.relTol, i.index}) + s;
                         });

// Nitrogen at 10 bar and 30 C as an ideal gas: each end's molar density is
// P/(R T) at its own pressure, each point's frictional drop Darcy-Weisbach
// over the length at its own state, and the block's drop the mean of the
// two points'.
TEST(PipeCdpSolve, NitrogenVapourOnly) {
  const double t = 30.0, p = 10.0, r = 0.0831446261815324;  // m3 bar / (kmol K)
  PipeSheet s({"N2"}, Heat("Vapor-Only", "Adiabatic"));
  s.flow = 200.0;  // about 18 m/s
  property_test::Alone gas("PROPS_VAPOR", {"N2"}, "Y");
  gas.State(t, p, {1.0});
  ASSERT_TRUE(gas.Solve().ok);
  s.Feed(t, p, gas.Get("HV"), {1.0});
  s.Start(t, p, p / (r * (t + 273.15)), 28.0, {1.0}, 1e6);
  zek::Integrator run(s.fs);
  ASSERT_TRUE(s.StartRun(run).ok);

  const double tOut = s.Get("OUT_P.T"), pOut = s.Get("OUT_P.P");
  EXPECT_NEAR(s.Get("RHO_IN"), p / (r * (t + 273.15)), 1e-9);
  EXPECT_NEAR(s.Get("RHO_OUT"), pOut / (r * (tOut + 273.15)), 1e-9);
  EXPECT_LT(pOut, p);
  for (const char* point : {"PCALC(1).", "PCALC(2)."}) {
    SCOPED_TRACE(point);
    const std::string pt = point;
    const double rhoMass = s.Get(pt + "RHOMV"), vel = s.Get(pt + "VEL"), visc = s.Get(pt + "VISMX");
    const double re = 999.89 * rhoMass * vel * kDiam / visc;
    const double drop =
        pipe_test::ChurchillFriction(re, kRough / kDiam) * kLength / kDiam * rhoMass * vel * vel / 2 / 1e5;
    EXPECT_NEAR(s.Get(pt + "DP_FRIC_C"), drop, 1e-7 * drop);
  }
  const double point1 = s.Get("PCALC(1).DP_FRIC_C") + s.Get("PCALC(1).DP_ACC") + s.Get("PCALC(1).DP_ELV");
  const double point2 = s.Get("PCALC(2).DP_FRIC_C") + s.Get("PCALC(2).DP_ACC") + s.Get("PCALC(2).DP_ELV");
  EXPECT_NEAR(s.Get("P_DROP"), 0.5 * (point1 + point2), 1e-10);
  EXPECT_NEAR(pOut, p - s.Get("P_DROP"), 1e-10);
}

// At rest the clock's equation -1 + der(MTIME) 3600/TIMESCALER = 0 cannot
// hold: a steady start names it.
TEST_F(PipeCdpWater, SteadyStartNamesTheClock) {
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Adiabatic"));
  ASSERT_NO_FATAL_FAILURE(Build(s));
  zek::IntegrationOptions o;
  o.start = zek::IntegrationOptions::Start::Steady;
  zek::Integrator run(s.fs, o);
  EXPECT_FALSE(run.Start());
  EXPECT_NE(run.Report().message.find("ZQ_Eqn93"), std::string::npos) << run.Report().message;
}

// What the assembly names when members are left without equations: a
// free-water phase text ties no property, so the compositions the surface
// tensions read have none; "Thermal" with neither the wall nor the flux
// leaves the duty to the user: the chain from Q to the outlet state is one
// equation short (the matching names a member of it), and fixing Q makes
// the system square again.
TEST_F(PipeCdpWater, MembersWithoutEquationsAreNamed) {
  {
    PipeSheet s({"WATER"}, Heat("Liquid-FreeWater", "Adiabatic"));
    ASSERT_NO_FATAL_FAILURE(Build(s));
    zek::Assembly a(s.fs, zek::Phase::Initial);
    EXPECT_FALSE(a.Assemble());
    for (const char* n : {"M.X_IN(\"WATER\")", "M.X_OUT(\"WATER\")"})
      EXPECT_NE(a.Error().find(n), std::string::npos) << a.Error();
  }
  PipeSheet s({"WATER"}, Heat("Liquid-Only", "Thermal"));
  ASSERT_NO_FATAL_FAILURE(Build(s));
  {
    zek::Assembly a(s.fs, zek::Phase::Initial);
    EXPECT_FALSE(a.Assemble());
    // The report names the choices: the duty, which the lines below fix,
    // and the outlet temperature among them.
    const std::string& said = a.Error();
    const size_t choices = said.find("give an initial value (specification 2) to one of:");
    ASSERT_NE(choices, std::string::npos) << said;
    const std::string listed = said.substr(choices, said.find(';', choices) - choices) + " ";
    for (const char* n : {" M.Q ", " M.OUT_P.T "}) EXPECT_NE(listed.find(n), std::string::npos) << n << " in " << said;
  }
  ASSERT_NO_FATAL_FAILURE(s.Fix("Q", 0.0));
  zek::Assembly a(s.fs, zek::Phase::Initial);
  EXPECT_TRUE(a.Assemble()) << a.Error();
  zek::Integrator run(s.fs);
  ASSERT_TRUE(s.StartRun(run).ok);
  EXPECT_NEAR(s.Get("OUT_P.H"), feed.h, 1e-9);
}

}  // namespace
