// The two-point pipe with reverse flow solved at top level, each case
// checked against a hand computation from the solved values: water in
// turbulent and in laminar flow, nitrogen, the flow a pressure difference
// drives, the same flow backwards, a rising pipe and a heated one; and the
// heated pipe as a plug flow in a run.
//
// Each end's drop is recomputed from that end's solved density, velocity
// and viscosity: Re = rho v D / mu with mu = VISMX / 999.89 (the models'
// Reynolds factor for viscosities in cP), Churchill's friction factor and
// Darcy-Weisbach over the whole equivalent length; the pipe's drop is the
// mean of its two ends'.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/models/pipes/pipe_cdp2_top.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"

namespace {

using pipe_test::TopPipeCdp2;

constexpr double kRough = 4.5e-5;

// Darcy-Weisbach (bar) at one end of `p` ("_IN" or ""), over `length`.
struct End {
  double reynolds, friction, drop;
};
End EndDrop(TopPipeCdp2& p, const std::string& end, double diam, double length) {
  const double rho = p.Get(end.empty() ? "RHO_OUT" : "RHO_IN") * p.Get(end.empty() ? "MW_OUT" : "MW");
  const double vel = std::fabs(p.Get("VEL" + end)), mu = p.Get("VISMX" + end) / 999.89;
  const double re = rho * vel * diam / mu;
  const double f = pipe_test::ChurchillFriction(re, kRough / diam);
  return {re, f, f * length / diam * rho * vel * vel / 2 / 1e5};
}

// Water, 2000 kmol/h at 25 C and 5 bar through 100 m of 0.1 m: turbulent.
TEST(PipeCdp2Solve, WaterTurbulentFollowsDarcyWeisbach) {
  TopPipeCdp2 p("WATER", false);
  p.Geometry(0.1, 100.0);
  p.Feed(2000.0, 25.0, 5.0);
  ASSERT_TRUE(p.Solve());
  const End in = EndDrop(p, "_IN", 0.1, 100.0), out = EndDrop(p, "", 0.1, 100.0);
  EXPECT_GT(in.reynolds, 1e5);
  EXPECT_NEAR(p.Get("IN_F_P") - p.Get("OUT_P_P"), 0.5 * (in.drop + out.drop), 1e-7 * in.drop);
  EXPECT_GT(in.drop, 0.05);
  EXPECT_NEAR(p.Get("FTP_IN"), in.friction, 1e-8 * in.friction);
  EXPECT_NEAR(p.Get("T_OUT"), p.Get("T_IN"), 1e-6);
  EXPECT_NEAR(p.Get("H_OUT"), p.Get("H_IN"), 1e-9);
}

// A small pipe at a low flow (Re some hundreds): the drop is Hagen and
// Poiseuille's 32 mu L v / D^2.
// A liquid whose drop leaves no pressure at the outlet (water from 5 bar
// at 5e4 kmol/h, some 84 bar; ammonia at 1e5, some 490) is refused by name
// with that drop, which drives the flow by Darcy and Weisbach; 1e4 kmol/h
// solves.
TEST(PipeCdp2Solve, DropPastTheInletPressureIsRefusedByName) {
  for (const char* fluid : {"WATER", "AMMONIA"})
    for (const double flow : {1e4, 5e4, 1e5}) {
      SCOPED_TRACE(std::string(fluid) + " at " + std::to_string(flow));
      TopPipeCdp2 p(fluid, false);
      p.Geometry(0.1, 100.0);
      p.Feed(flow, 25.0, 5.0);
      const zek::SolveResult r = zek::SolveSteadyState(p.fs);
      if (flow < 2e4) {
        ASSERT_TRUE(r.ok) << r.message;
        continue;
      }
      ASSERT_FALSE(r.ok);
      const std::string lead = "M: no outlet pressure is left at the given flow of " + zek::ShownNumber(flow) +
                               " kmol/h: its drop P_DROP";
      const size_t at = r.message.find(lead);
      ASSERT_NE(at, std::string::npos) << r.message;
      const std::string is = ") is ";
      const double drop = std::stod(r.message.substr(r.message.find(is, at) + is.size()));
      EXPECT_NEAR(pipe_test::DrivenFlow(fluid, false, 25.0, 5.0, drop, {100.0, 0.1, kRough}), flow, 1e-6 * flow);
      EXPECT_NE(r.message.find("more than the pressure it enters at, M.IN_F_P = 5 bar"), std::string::npos)
          << r.message;
    }
}

TEST(PipeCdp2Solve, LaminarWaterFollowsHagenPoiseuille) {
  TopPipeCdp2 p("WATER", false);
  p.Geometry(0.01, 10.0);
  p.Feed(1.0, 25.0, 5.0);
  ASSERT_TRUE(p.Solve());
  const End in = EndDrop(p, "_IN", 0.01, 10.0);
  EXPECT_LT(in.reynolds, 2000.0);
  double drop = 0.0;
  for (const char* end : {"_IN", ""})
    drop += 0.5 * 32 * (p.Get(std::string("VISMX") + end) / 999.89) * 10.0 * p.Get(std::string("VEL") + end) /
            (0.01 * 0.01) / 1e5;
  EXPECT_NEAR(p.Get("IN_F_P") - p.Get("OUT_P_P"), drop, 1e-6 * drop);
}

// Nitrogen, 100 kmol/h at 25 C and 5 bar: the drop is the mean of the two
// ends' drops, and within 1 % of the isothermal compressible-flow law
//   P1^2 - P2^2 = G^2 R T / M (f L / D + 2 ln(P1 / P2)),  G = m / A,
// the two-point mean being exact only to the square of the relative drop.
TEST(PipeCdp2Solve, NitrogenAgreesWithIsothermalFlow) {
  TopPipeCdp2 p("N2", true);
  p.Geometry(0.1, 100.0);
  p.Feed(100.0, 25.0, 5.0);
  ASSERT_TRUE(p.Solve());
  const End in = EndDrop(p, "_IN", 0.1, 100.0), out = EndDrop(p, "", 0.1, 100.0);
  const double p1 = p.Get("IN_F_P"), p2 = p.Get("OUT_P_P");
  EXPECT_NEAR(p1 - p2, 0.5 * (in.drop + out.drop), 1e-7 * in.drop);
  EXPECT_NEAR(p.Get("T_OUT"), 25.0, 0.05);
  const double area = TopPipeCdp2::kPi / 4 * 0.01, g = 100.0 * p.Get("MW") / 3600 / area;
  const double rt = 8314.46 * 298.15 / p.Get("MW"), f = 0.5 * (in.friction + out.friction);
  const double a = p1 * 1e5, b = p2 * 1e5;
  const double law = (a * a - b * b) - g * g * rt * (f * 100.0 / 0.1 + 2 * std::log(a / b));
  EXPECT_LT(std::fabs(law), 0.01 * (a * a - b * b));
  EXPECT_GT(p1 - p2, 0.02);
}

// Driven by 0.1 bar alone (from the solution at 2000 kmol/h): the solved
// velocity satisfies v = sqrt(2 dP D / (f(v) L rho)) iterated by hand from
// 1 m/s.  Then, reversal allowed and the pressures swapped, the same water
// entering at the outlet: the same flow, negative; the inlet state is the
// outlet's reverse state and the inlet's reverse state is the outlet's.
TEST(PipeCdp2Solve, PressureDrivenFlowBothWays) {
  TopPipeCdp2 p("WATER", false, {{"GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}});
  p.Geometry(0.1, 100.0);
  p.Feed(2000.0, 25.0, 5.0);
  p.Fix({{"OUT_P_TREV", 25.0}, {"OUT_P_HREV", p.inlet.h}, {"OUT_P_ZREV(\"WATER\")", 1.0}, {"OUT_P_AVREV", 1.0}});
  ASSERT_TRUE(p.Solve());
  p.DriveBy(4.9);
  ASSERT_TRUE(p.Solve());
  const double rho = p.Get("RHO_IN") * p.Get("MW"), mu = p.Get("VISMX_IN") / 999.89;
  double v = 1.0;
  for (int k = 0; k < 100; ++k)
    v = std::sqrt(2 * 0.1e5 * 0.1 / (pipe_test::ChurchillFriction(rho * v * 0.1 / mu, kRough / 0.1) * 100.0 * rho));
  EXPECT_NEAR(p.Get("VEL"), v, 1e-7 * v);
  const double f = p.Get("IN_F_F");
  EXPECT_NEAR(f, v * 3600 * TopPipeCdp2::kPi / 4 * 0.01 * p.Get("RHO_IN"), 1e-6 * f);

  // Backwards, started from the forward solution turned round.
  p.Fix({{"IN_F_P", 4.9}, {"OUT_P_P", 5.0}});
  p.Set({{"IN_F_F", -f}, {"OUT_P_F", -f}, {"VEL", -v}, {"VEL_IN", -v}, {"REYNO", -p.Get("REYNO")},
         {"REYNO_IN", -p.Get("REYNO_IN")}, {"P_IN", 5.0}, {"P_OUT", 4.9}, {"P_DROP", -0.1}, {"P_DROPR", -0.1}});
  ASSERT_TRUE(p.Solve());
  EXPECT_NEAR(p.Get("IN_F_F"), -f, 1e-6 * f);
  EXPECT_NEAR(p.Get("T_IN"), 25.0, 1e-9);
  EXPECT_NEAR(p.Get("IN_F_TREV"), p.Get("T_OUT"), 1e-12);
  EXPECT_NEAR(p.Get("IN_F_HREV"), p.Get("H_OUT"), 1e-12 * std::fabs(p.inlet.h));
}

// Rising at 0.3 rad: the drop gains rho g L sin(ANGLE) (standard gravity)
// over the level
// pipe's at the same flow (the liquid's density alike at both ends).
TEST(PipeCdp2Solve, RisingPipeAddsTheElevation) {
  double level = 0.0;
  for (double angle : {0.0, 0.3}) {
    TopPipeCdp2 p("WATER", false);
    p.Geometry(0.1, 100.0, angle);
    p.Feed(2000.0, 25.0, 5.0);
    ASSERT_TRUE(p.Solve());
    const double drop = p.Get("IN_F_P") - p.Get("OUT_P_P");
    if (angle == 0.0) {
      level = drop;
      continue;
    }
    const double rho = p.Get("RHO_IN") * p.Get("MW");
    EXPECT_NEAR(drop - level, rho * 9.80665 * 100.0 * std::sin(0.3) * 1e-5, 1e-9);
  }
}

// Through a wall to surroundings at 60 C (U 1, no flux): the duty is the
// exchange at the solved outlet temperature, and it raises the enthalpy
// by Q per mole of inlet flow.
TEST(PipeCdp2Solve, HeatedPipeTakesTheWallDuty) {
  TopPipeCdp2 p("WATER", false, {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}, {"HFLUX", KRValue("No")}});
  p.Geometry(0.1, 100.0);
  p.Fix({{"U", 1.0}, {"TAMB_IN", 60.0}, {"TAMB_OUT", 60.0}, {"QAD", 0.0}});
  p.Feed(200.0, 25.0, 5.0);
  ASSERT_TRUE(p.Solve());
  const double q = p.Get("Q");
  EXPECT_GT(q, 0.0);
  EXPECT_NEAR(q, 0.0036 * 1.0 * TopPipeCdp2::kPi * 0.1 * 100.0 * (60.0 - p.Get("T_OUT")), 1e-9);
  EXPECT_NEAR(p.Get("H_OUT") - p.Get("H_IN"), q / p.Get("IN_F_F"), 1e-9);
  EXPECT_GT(p.Get("T_OUT"), 25.01);
}

// The heated pipe as a plug flow (2000 kmol/h of water, U 1 to 60 C): the
// steady start gives TAU = V / FVOL and the inlet's enthalpy and fractions
// delayed; the wall duty adds to the delayed enthalpy, H_OUT = HDELAY +
// Q / IN_F_F, so a step of the inlet to 50 C reaches HDELAY once the pipe's
// volume has passed, and the outlet with it, whether the step comes after
// the pipe has filled or at the run's first instant.  Run over the tolerances a
// user sets (absTol relTol / 100): on either side of the arrival every
// unknown is constant and the passed volume grows at a constant rate, so
// each step's predictor lands on the answer and the delays interpolate
// constants; the outlet's enthalpy is exact to round-off at any tolerance
// and keeps the bound of a steady solve.
class PipeCdp2Run : public ::testing::TestWithParam<double> {
 protected:
  // The heated plug-flow pipe at its steady state; its volume and TAU.
  struct Heated {
    Heated()
        : p("WATER", false,
            {{"HTOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}, {"HFLUX", KRValue("No")},
             {"PFREFFECT", KRValue("Yes")}}) {
      p.Geometry(0.1, 100.0);
      p.Fix({{"U", 1.0}, {"TAMB_IN", 60.0}, {"TAMB_OUT", 60.0}, {"QAD", 0.0}});
      p.Feed(2000.0, 25.0, 5.0);
      const double fvol = 2000.0 / p.inlet.rho;
      tau = v / fvol;
      p.Set({{"FVOL_ABS", fvol}, {"FVOL0", fvol}, {"TAU", tau}, {"HDELAY", p.inlet.h}});
      solved = p.Solve();
    }
    TopPipeCdp2 p;
    const double v = TopPipeCdp2::kPi / 4 * 0.01 * 100.0;
    double tau = 0.0;
    bool solved = false;
  };
};

TEST_P(PipeCdp2Run, HeatedPlugFlowCarriesAStepOfTheInlet) {
  // The step after one and a half residence times, and at the run's first
  // instant (the run begins with it).
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "step at t = 0" : "step after 1.5 TAU");
    const double relTol = GetParam();
    Heated h;
    ASSERT_TRUE(h.solved);
    TopPipeCdp2& p = h.p;
    const double v = h.v, tau = h.tau;
    EXPECT_NEAR(p.Get("TAU"), tau, 1e-9 * tau);
    EXPECT_EQ(p.Get("VCUM"), 0.0);
    EXPECT_NEAR(p.Get("HDELAY"), p.inlet.h, 1e-12);
    EXPECT_NEAR(p.Get("ZDELAY(\"WATER\")"), 1.0, 1e-12);
    EXPECT_GT(p.Get("Q"), 0.0);
    EXPECT_NEAR(p.Get("H_OUT"), p.Get("HDELAY") + p.Get("Q") / 2000.0, 1e-12);

    const double hours = p.Get("TIMESCALER") / 3600.0, maxStep = tau / hours / 20;
    zek::Integrator run(p.fs, pipe_test::SteadyRun(maxStep, relTol));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    if (!atStart) {
      ASSERT_TRUE(run.IntegrateTo(1.5 * tau / hours)) << run.Report().Summary();
    }
    const double stepAt = run.Time(), passed = p.Get("VCUM"), before = p.Get("H_OUT");
    const pipe_test::FluidState warm = pipe_test::FluidAt("WATER", false, 50.0, 5.0);
    p.Set({{"IN_F_T", 50.0}, {"IN_F_H", warm.h}});  // fixed since Feed
    ASSERT_TRUE(run.Record("M.H_OUT") && run.Record("M.VCUM")) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(stepAt + 2.5 * tau / hours)) << run.Report().Summary();
    ASSERT_GT(p.Get("VCUM") - passed, 2 * v);
    const double after = p.Get("H_OUT");
    EXPECT_NEAR(after, warm.h + p.Get("Q") / 2000.0, 1e-12);
    EXPECT_NEAR(p.Get("HDELAY"), warm.h, 1e-12);
    EXPECT_GT(p.Get("T_OUT"), 50.01);
    pipe_test::ExpectArrival(run, 0, 1, "H_OUT", stepAt, passed, v, maxStep, before, after, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeCdp2Run, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), pipe_test::RelTolName);

}  // namespace
