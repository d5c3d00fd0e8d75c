// The two-point pipe with electrolytes and a packed bed solved in the test
// holder: water through the level pipe against Darcy-Weisbach with
// Churchill's friction factor; a packed bed against Ergun's law at two
// flows; the electrolyte flashes without reactions against the plain
// flashes; the flow-weighted energy balance with a duty; flow against
// the forward direction; and the plug-flow delay in runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "tests/support/model_sheet.h"
#include "tests/models/pipes/pipe_cdp3_holder.h"
#include "tests/models/pipes/pipe_points.h"
#include "tests/models/pipes/plug_flow_run.h"
#include "tests/platform/property_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

constexpr double kPi = 3.141593;  // the flowsheet's PI
constexpr double kDiam = 0.1, kLength = 100.0, kRough = 4.5e-5;
constexpr double kT = 25.0, kP = 5.0;
const double kArea = kPi / 4 * kDiam * kDiam;

// The package's liquid enthalpy and density of water (or of a liquid of
// these components and fractions) at T, P.
struct Water {
  double h, rho;
};
Water LiquidAt(double t, double p, const std::vector<const char*>& names, const std::vector<double>& x) {
  property_test::Alone w("PROPS_LIQUID", names, "X");
  w.State(t, p, x);
  EXPECT_TRUE(w.Solve().ok);
  return {w.Get("HL"), w.Get("RHOL")};
}
Water WaterAt(double t, double p) { return LiquidAt(t, p, {"WATER"}, {1.0}); }

// Water through the holder "H": its inlet fixed (flow, state, fractions),
// the reverse states the neighbours would give fixed at both ports.
class PipeCdp3Solve : public ::testing::Test {
 protected:
  void build(const Options& options, bool chemistry = false, const char* components = "WATER\"") {
    sheet = std::make_unique<zek::Flowsheet>();
    pipe_test::RegisterPipeCdp3Holder(fs());
    fs().ComponentList("Default").SetComponents(components);
    if (chemistry) {
      fs().ComponentList("Default").OPTIONS.Set("TRUE-COMP", KRValue("Yes"));
      fs().ComponentList("Default").OPTIONS.Set("CHEMISTRY", KRValue("C1"));
      model_sheet::AddChemistry(fs(), "Chemistry.C1");
    }
    ASSERT_NE(fs().AddModel("PIPE_CDP3_HOLDER", "H"), nullptr) << fs().Error();
    for (const auto& [path, value] : options)
      ASSERT_TRUE(fs().SetValue("H." + path, value)) << path << ": " << fs().Error();
    ASSERT_TRUE(fs().Build().ok);
    feed = WaterAt(kT, kP);
    const Values reverse = {{"AVREV", 1.0}, {"TREV", kT}, {"HREV", feed.h}, {"ZREV(\"WATER\")", 1.0}};
    for (const char* port : {"IN_F.", "OUT_P."})
      for (const auto& [member, value] : reverse) fix({{port + member, value}});
  }
  // The inlet port's flow and forward state.
  void feedAt(double flow) {
    fix({{"IN_F.F", flow}, {"IN_F.T", kT}, {"IN_F.P", kP}, {"IN_F.H", feed.h},
         {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.AV", 1.0}, {"IN_F.SLIP", 1.0}});
    start(flow);
  }
  // Near the answer, so that Newton's method needs few steps.
  void start(double flow) {
    const double rho = feed.rho, mw = 18.015, vel = flow / (3600 * kArea * rho);
    set({{"P.AREA_PIPE", kArea}, {"P.RHO_IN", rho}, {"P.RHO_OUT", rho}, {"P.MW", mw},
         {"P.MW_OUT", mw}, {"P.VEL_IN", vel}, {"P.VEL", vel}, {"P.VEL_IN_ABS", std::fabs(vel)},
         {"P.VEL_ABS", std::fabs(vel)}, {"P.FVOL", flow / rho}, {"P.RHOM_OUT", rho * mw},
         {"P.T_IN", kT}, {"P.T_OUT", kT}, {"P.P_IN", kP}, {"P.P_OUT", kP}, {"P.H_IN", feed.h},
         {"P.H_OUT", feed.h}, {"OUT_P.F", flow}, {"OUT_P.T", kT}, {"OUT_P.P", kP},
         {"OUT_P.H", feed.h}});
  }
  void fix(const Values& values) {
    for (const auto& [path, value] : values) {
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
      ASSERT_TRUE(fs().SetSpec("H." + path, ZQ_Fixed)) << path << ": " << fs().Error();
    }
  }
  void set(const Values& values) {
    for (const auto& [path, value] : values)
      ASSERT_TRUE(fs().SetValue("H." + path, KRValue(value))) << path << ": " << fs().Error();
  }
  double get(const std::string& path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(fs().Find("H." + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  }
  void solve() {
    const zek::SolveResult r = zek::SolveSteadyState(fs());
    ASSERT_TRUE(r.ok) << r.message;
  }
  // After a step of the inlet made just now, runs on in steps of at most
  // maxStep until twice the pipe's volume has passed, and checks that
  // `path` has `before` until the pipe's volume has passed and `after`
  // from one step later on.
  void expectArrival(zek::Integrator& run, double maxStep, const std::string& path, double before,
                     double after, double tolerance) {
    const double stepAt = run.Time(), v = get("P.V"), passed = get("P.VCUM");
    const double hours = get("P.TIMESCALER") / 3600.0;
    const int k = recorded;
    ASSERT_TRUE(run.Record("H." + path)) << run.Report().message;
    ASSERT_TRUE(run.Record("H.P.VCUM")) << run.Report().message;
    recorded += 2;
    while (get("P.VCUM") - passed < 2 * v)
      ASSERT_TRUE(run.IntegrateTo(run.Time() + get("P.TAU") / hours)) << run.Report().Summary();
    pipe_test::ExpectArrival(run, k, k + 1, path, stepAt, passed, v, maxStep, before, after, tolerance);
  }
  zek::Flowsheet& fs() { return *sheet; }
  std::unique_ptr<zek::Flowsheet> sheet;
  Water feed{};
  int recorded = 0;  // paths recorded in the run of the test
};

// Darcy-Weisbach over the length with Churchill's friction factor at the
// pipe's Reynolds number, the liquid filling the pipe at its density.
TEST_F(PipeCdp3Solve, WaterFollowsDarcyWeisbach) {
  ASSERT_NO_FATAL_FAILURE(build({}));
  ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
  ASSERT_NO_FATAL_FAILURE(solve());
  const double rho = feed.rho, mw = get("P.MW"), vel = get("P.VEL");
  EXPECT_NEAR(get("P.AREA_PIPE"), 0.0078539825, 1e-10);
  EXPECT_NEAR(get("P.RHO_OUT"), rho, 1e-9);
  EXPECT_NEAR(vel, 2000.0 / (3600 * kArea * rho), 1e-10);
  const double f = pipe_test::ChurchillFriction(get("P.REYNO"), kRough / kDiam);
  const double drop = f * kLength / kDiam * rho * mw * vel * vel / 2 / 1e5;
  EXPECT_GT(drop, 0.05);
  EXPECT_NEAR(get("P.P_DROP"), drop, 1e-7 * drop);
  EXPECT_NEAR(get("OUT_P.P"), kP - drop, 1e-9);
  EXPECT_NEAR(get("OUT_P.H"), feed.h, 1e-9);
  EXPECT_NEAR(get("OUT_P.T"), kT, 1e-6);
  EXPECT_NEAR(get("OUT_P.F"), 2000.0, 1e-9);
  EXPECT_NEAR(get("OUT_P.V"), 1.0 / rho, 1e-12);
  // No bed: the equivalent volume is the pipe's.
  EXPECT_NEAR(get("P.V"), kArea * kLength, 1e-12);
}

// A flow whose drop leaves no pressure at the outlet (water from 5 bar at
// 2e4 kmol/h, some 13 bar; at 1e5, some 330) is refused by name with that
// drop, which drives the flow by Darcy and Weisbach; 1e4 kmol/h, short of
// it, solves.  From the type's starts, the feed given as a user gives it.
TEST_F(PipeCdp3Solve, DropPastTheInletPressureIsRefusedByName) {
  for (const double flow : {1e4, 2e4, 1e5}) {
    SCOPED_TRACE(flow);
    ASSERT_NO_FATAL_FAILURE(build({}));
    ASSERT_NO_FATAL_FAILURE(fix({{"IN_F.F", flow}, {"IN_F.T", kT}, {"IN_F.P", kP}, {"IN_F.H", feed.h},
                                 {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.AV", 1.0}, {"IN_F.SLIP", 1.0}}));
    const zek::SolveResult r = zek::SolveSteadyState(fs());
    const std::string lead = "H.P: no outlet pressure is left at the given flow of " + zek::ShownNumber(flow) +
                             " kmol/h: its drop P_DROP";
    if (flow < 1.5e4) {
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_GT(get("OUT_P.P"), 0.1);
      continue;
    }
    ASSERT_FALSE(r.ok);
    const size_t at = r.message.find(lead);
    ASSERT_NE(at, std::string::npos) << r.message;
    const std::string is = ") is ";
    const double drop = std::stod(r.message.substr(r.message.find(is, at) + is.size()));
    EXPECT_NEAR(pipe_test::DrivenFlow("WATER", false, kT, kP, drop, {kLength, kDiam, kRough}), flow, 1e-6 * flow);
    EXPECT_NE(r.message.find("more than the pressure it enters at, H.IN_F.P = 5 bar"), std::string::npos)
        << r.message;
  }
}

}  // namespace

namespace {

// Ergun's drop (bar) over the length, from the solved density (kg/m3),
// viscosity (on the models' constant 999.89) and superficial velocity:
// its viscous and inertial terms.
struct Ergun {
  double viscous, inertial;
};
Ergun ErgunTerms(double rhoMass, double visc, double vel, double voidage, double dp, double phi) {
  const double mu = visc / 999.89, d = phi * dp, e3 = voidage * voidage * voidage;
  return {150.0 * mu * (1 - voidage) * (1 - voidage) * vel / (e3 * d * d) * kLength / 1e5,
          1.75 * rhoMass * (1 - voidage) * vel * vel / (e3 * d) * kLength / 1e5};
}

// A bed of 5 mm particles (sphericity 0.8, voidage 0.4) the points use at
// block version 20: the ports' pressure difference is Ergun's drop (EFF 1,
// particle Reynolds number near 60); twice the flow doubles the viscous
// term and quadruples the inertial one; the equivalent volume is the void.
TEST_F(PipeCdp3Solve, PackedBedFollowsErgun) {
  const Options bed = {{"VOIDAGE", KRValue(0.4)},
                       {"DIA_PART", KRValue(0.005)},
                       {"SPHERICITY", KRValue(0.8)},
                       {"P.PCALC(1).BLOCKVERSION", KRValue("20")},
                       {"P.PCALC(2).BLOCKVERSION", KRValue("20")}};
  Ergun first{};
  for (double flow : {15.0, 30.0}) {
    SCOPED_TRACE(flow);
    ASSERT_NO_FATAL_FAILURE(build(bed));
    ASSERT_NO_FATAL_FAILURE(feedAt(flow));
    ASSERT_NO_FATAL_FAILURE(solve());
    const double rhoMass = get("P.RHO_OUT") * get("P.MW"), vel = get("P.VEL");
    const Ergun e = ErgunTerms(rhoMass, get("P.VISMX"), vel, 0.4, 0.005, 0.8);
    const double reynolds = rhoMass * vel * 0.005 / (get("P.VISMX") / 999.89) / (1 - 0.4);
    EXPECT_GT(reynolds, 10.0);
    EXPECT_LT(reynolds, 500.0);
    const double dp = kP - get("OUT_P.P");
    EXPECT_NEAR(dp, e.viscous + e.inertial, 1e-9 * dp);
    EXPECT_NEAR(get("P.V"), get("P.AREA_PIPE") * kLength * 0.4, 1e-14);
    if (flow == 15.0)
      first = e;
    else
      EXPECT_NEAR(dp, 2 * first.viscous + 4 * first.inertial, 1e-6 * dp);
  }
}

// Without reactions the electrolyte flashes give what the plain flashes
// give: flows, compositions and the outlet enthalpy alike.
TEST_F(PipeCdp3Solve, ElectrolyteFlashesWithoutReactionsGiveThePlainSolution) {
  Values plain;
  for (bool chemistry : {false, true}) {
    SCOPED_TRACE(chemistry ? "true components" : "plain");
    ASSERT_NO_FATAL_FAILURE(build({}, chemistry));
    ASSERT_EQ(std::string(static_cast<ZQ_PIPE_CDP3_HOLDER*>(fs().Model("H"))->P.TRUECOMPS.v()),
              chemistry ? "Yes" : "No");
    ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
    ASSERT_NO_FATAL_FAILURE(solve());
    Values got;
    for (const char* path : {"OUT_P.F", "OUT_P.Z(\"WATER\")", "OUT_P.H", "OUT_P.T", "OUT_P.P",
                             "P.Z_OUT(\"WATER\")", "P.H_OUT", "P.RHO_OUT"})
      got.push_back({path, get(path)});
    if (!chemistry) {
      plain = got;
      continue;
    }
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i].second, plain[i].second, 1e-10 * std::max(1.0, std::fabs(plain[i].second)))
          << got[i].first;
  }
}

// With true components and a duty through the wall the balance of
// enthalpy flows holds at the solution, and the outlet is warmer: as warm
// as the plain flashes make it (started there), at a low and a high flow.
TEST_F(PipeCdp3Solve, TrueComponentsBalanceTheDuty) {
  for (double flow : {200.0, 2000.0}) {
    SCOPED_TRACE(flow);
    double tOut = kT, hOut = 0.0;
    for (bool chemistry : {false, true}) {
      SCOPED_TRACE(chemistry ? "true components" : "plain");
      ASSERT_NO_FATAL_FAILURE(
          build({{"HEATOPT", KRValue("Thermal")}, {"HTSPEC", KRValue("Yes")}}, chemistry));
      ASSERT_NO_FATAL_FAILURE(fix({{"U", 1.0}, {"T_AMB_IN", 60.0}, {"T_AMB_OUT", 60.0}}));
      ASSERT_NO_FATAL_FAILURE(feedAt(flow));
      if (chemistry) {
        set({{"P.T_OUT", tOut}, {"P.H_OUT", hOut}, {"OUT_P.T", tOut}, {"OUT_P.H", hOut},
             {"P.PELIQO(1).T", tOut}});
        // The electrolyte flashes of the pure water start pure.
        for (const char* flash : {"P.PELIQI(1)", "P.PELIQO(1)"})
          for (const char* z : {".ZA", ".X", ".Z"}) set({{property_test::Of(std::string(flash) + z, "WATER"), 1.0}});
      }
      ASSERT_NO_FATAL_FAILURE(solve());
      const double q = get("P.Q");
      EXPECT_GT(q, 0.0);
      EXPECT_NEAR(get("IN_F.F") * get("P.H_IN") - get("OUT_P.F") * get("P.H_OUT") + q, 0.0, 1e-9);
      EXPECT_NEAR(q, 0.0036 * 1.0 * kPi * kDiam * kLength * (60.0 - get("P.T_OUT")), 1e-9);
      EXPECT_GT(get("OUT_P.T"), kT + 0.01);
      if (chemistry) {
        EXPECT_NEAR(get("OUT_P.T"), tOut, 1e-8);
        EXPECT_NEAR(get("OUT_P.H"), hOut, 1e-10);
      }
      tOut = get("OUT_P.T");
      hOut = get("OUT_P.H");
    }
  }
}

// Reverse flow through the ports: driven by pressure, OUT_P above IN_F,
// the pipe's inlet is at OUT_P (its pressure and reverse state), and OUT_P's
// forward state is set to the inlet state.
TEST_F(PipeCdp3Solve, FlowAgainstTheForwardDirection) {
  ASSERT_NO_FATAL_FAILURE(build({{"P.GLOBALRFLOW", KRValue(true)}, {"PDRIVEN", KRValue(true)}}));
  const double tBack = 30.0, hBack = WaterAt(tBack, kP).h;
  ASSERT_NO_FATAL_FAILURE(fix({{"OUT_P.TREV", tBack}, {"OUT_P.HREV", hBack}, {"OUT_P.P", kP},
                               {"IN_F.T", kT}, {"IN_F.P", kP - 0.1}, {"IN_F.H", feed.h},
                               {"IN_F.Z(\"WATER\")", 1.0}, {"IN_F.AV", 1.0}, {"IN_F.SLIP", 1.0}}));
  // IN_F's reverse state and fraction are the pipe's to give.
  for (const char* member : {"AVREV", "TREV", "HREV", "ZREV(\"WATER\")"})
    ASSERT_TRUE(fs().SetSpec(std::string("H.IN_F.") + member, ZQ_Free));
  ASSERT_NO_FATAL_FAILURE(start(-1500.0));
  set({{"IN_F.F", -1500.0}, {"OUT_P.F", -1500.0}, {"P.T_IN", tBack}, {"P.H_IN", hBack},
       {"P.T_OUT", tBack}, {"P.H_OUT", hBack}, {"P.P_OUT", kP - 0.1}, {"OUT_P.T", tBack},
       {"OUT_P.H", hBack}, {"IN_F.TREV", tBack}, {"IN_F.HREV", hBack}, {"P.REYNO", -1e5},
       {"P.REYNO_IN", -1e5}, {"P.REYNO_ABS", 1e5}, {"P.REYNO_IN_ABS", 1e5}, {"P.P_DROP", -0.1},
       {"P.P_DROPR", -0.1}});
  ASSERT_NO_FATAL_FAILURE(solve());
  EXPECT_LT(get("IN_F.F"), 0.0);
  EXPECT_NEAR(get("P.P_IN"), get("OUT_P.P"), 1e-12);
  EXPECT_NEAR(get("P.T_IN"), tBack, 1e-9);
  EXPECT_NEAR(get("OUT_P.T"), get("P.T_IN"), 1e-12);
  EXPECT_NEAR(get("OUT_P.H"), get("P.H_IN"), 1e-12);
  EXPECT_NEAR(get("P.P_OUT"), kP - 0.1, 1e-12);
  EXPECT_NEAR(get("IN_F.HREV"), get("P.H_OUT"), 1e-12);
  EXPECT_NEAR(get("P.VEL_ABS"), -get("P.VEL"), 1e-12);
  EXPECT_NEAR(get("P.P_DROP"), -0.1, 1e-12);
}

}  // namespace

namespace {

// The twin without ports (its stream members its own, its references
// stood in by the flowsheet) solved on the same water: the same drop, the
// same outlet, from the same helpers and routines.
TEST_F(PipeCdp3Solve, WaterDropsAsInTheTwinWithoutPorts) {
  ASSERT_NO_FATAL_FAILURE(build({}));
  ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
  ASSERT_NO_FATAL_FAILURE(solve());
  zek::Flowsheet twin;
  twin.ComponentList("Default").SetComponents("WATER\"");
  ASSERT_NE(twin.AddModel("PIPE_CDP2", "M"), nullptr) << twin.Error();
  for (const auto& [path, value] : Options{{"VALIDPHASES", KRValue("Liquid-Only")},
                                           {"HTOPT", KRValue("Adiabatic")},
                                           {"HLDTYP", KRValue("Homogeneous")},
                                           {"FRICTYP", KRValue("Homogeneous")}})
    ASSERT_TRUE(twin.SetValue("M." + path, value)) << path << ": " << twin.Error();
  ASSERT_TRUE(twin.Build().ok);
  const double rho = feed.rho, vel = 2000.0 / (3600 * kArea * rho);
  for (const auto& [path, value] :
       Values{{"DIAM", kDiam}, {"L", kLength}, {"L_EQV", kLength}, {"RUFF", kRough}, {"EFF", 1.0},
              {"ANGLE", 0.0}, {"CERO_VEL", 122.0}, {"IN_F_F", 2000.0}, {"IN_F_T", kT}, {"IN_F_P", kP},
              {"IN_F_H", feed.h}, {"IN_F_Z(\"WATER\")", 1.0}, {"IN_F_AV", 1.0}, {"IN_F_SLIP", 1.0}}) {
    ASSERT_TRUE(twin.SetValue("M." + path, KRValue(value))) << path << ": " << twin.Error();
    ASSERT_TRUE(twin.SetSpec("M." + path, ZQ_Fixed)) << path << ": " << twin.Error();
  }
  for (const auto& [path, value] :
       Values{{"AREA_PIPE", kArea}, {"RHO_IN", rho}, {"RHO_OUT", rho}, {"MW", 18.015}, {"VEL_IN", vel},
              {"VEL", vel}, {"VEL_IN_ABS", vel}, {"VEL_ABS", vel}, {"T_IN", kT}, {"T_OUT", kT},
              {"P_IN", kP}, {"P_OUT", kP}, {"H_IN", feed.h}, {"H_OUT", feed.h}, {"OUT_P_F", 2000.0}})
    ASSERT_TRUE(twin.SetValue("M." + path, KRValue(value))) << path;
  const zek::SolveResult r = zek::SolveSteadyState(twin);
  ASSERT_TRUE(r.ok) << r.message;
  auto twinValue = [&](const char* path) {
    auto* q = dynamic_cast<ZQ_VarParam*>(twin.Find(std::string("M.") + path));
    EXPECT_NE(q, nullptr) << path;
    return q ? q->Value() : std::nan("");
  };
  EXPECT_NEAR(get("P.P_DROP"), twinValue("P_DROP"), 1e-12);
  EXPECT_NEAR(get("OUT_P.P"), twinValue("OUT_P_P"), 1e-12);
  EXPECT_NEAR(get("OUT_P.T"), twinValue("OUT_P_T"), 1e-9);
  EXPECT_NEAR(get("P.REYNO"), twinValue("REYNO"), 1e-6);
}

}  // namespace

namespace {

// The plug-flow runs over the tolerances a user sets (absTol relTol /
// 100).  Between the inputs' changes every unknown of these runs is
// constant and the passed volume VCUM, the only state, grows at a constant
// rate: each step's predictor lands on the answer, and the delays
// interpolate a history of constants and of a line, so the residence
// time, the passed volume and the delayed values are exact to round-off
// at any tolerance, and keep the bounds of a steady solve.  The outlet's
// temperature is the package's inversion of the outlet's enthalpy, solved
// by the steps' Newton iterations: within 10 relTol of its value, or 1e-6
// K where that is looser (at relTol 1e-4 0.05 K: an outlet off the
// package's temperature of its enthalpy by a five-hundredth of the
// inlet's 25 K step still fails).
class PipeCdp3Run : public PipeCdp3Solve, public ::testing::WithParamInterface<double> {
 protected:
  static double TemperatureBound(double t) { return std::max(1e-6, 10.0 * GetParam() * t); }
};

// The plug-flow delay on water at 2000 kmol/h: the steady start gives the
// residence time V / FVOL and no passed volume; a run keeps it, passes the
// volume FVOL t, holds the start flow across the switch at EPS hours; at
// twice the flow the residence time halves; and a step of the inlet to
// 50 C reaches the outlet once the pipe's volume has passed.
TEST_P(PipeCdp3Run, PlugFlowDelayInARun) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(build({{"P.PFREFFECT", KRValue("Yes")}}));
  ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
  const double fvol = 2000.0 / feed.rho, v = kArea * kLength, tau = v / fvol;
  set({{"P.FVOL_ABS", fvol}, {"P.FVOL0", fvol}, {"P.TAU", tau}, {"P.HDELAY", feed.h}});
  ASSERT_NO_FATAL_FAILURE(solve());
  EXPECT_NEAR(get("P.TAU"), tau, 1e-9 * tau);
  EXPECT_EQ(get("P.VCUM"), 0.0);
  EXPECT_NEAR(get("P.HDELAY"), feed.h, 1e-9);
  EXPECT_NEAR(get("P.ZDELAY(\"WATER\")"), 1.0, 1e-12);

  const double hours = get("P.TIMESCALER") / 3600.0;  // hours per model time unit
  const double maxStep = tau / hours / 20;
  zek::Integrator run(fs(), pipe_test::SteadyRun(maxStep, relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  // Past the switch at EPS hours and past one residence time.
  const double t1 = 3 * tau / hours;
  ASSERT_TRUE(run.IntegrateTo(t1)) << run.Report().Summary();
  EXPECT_NEAR(get("P.VCUM"), fvol * t1 * hours, 1e-6 * fvol * t1 * hours);
  EXPECT_NEAR(get("P.FVOL0"), fvol, 1e-9 * fvol);
  EXPECT_NEAR(get("P.TAU"), tau, 1e-6 * tau);
  EXPECT_NEAR(get("P.VCUM") - get("P.VCUM_OLD"), v, 1e-6 * v);
  // Twice the flow: after one passage at it the residence time is half.
  set({{"IN_F.F", 4000.0}});  // fixed since feedAt
  const double t2 = t1 + 1.5 * tau / hours;
  ASSERT_TRUE(run.IntegrateTo(t2)) << run.Report().Summary();
  EXPECT_NEAR(get("P.FVOL"), 2 * fvol, 1e-9 * fvol);
  EXPECT_NEAR(get("P.TAU"), tau / 2, 1e-6 * tau);
  // A step of the inlet to 50 C: without duty H_OUT = HDELAY, the old
  // enthalpy until the warm water has passed the pipe, the new one after.
  const Water warm = WaterAt(50.0, kP);
  set({{"IN_F.T", 50.0}, {"IN_F.H", warm.h}});  // fixed since feedAt
  ASSERT_NO_FATAL_FAILURE(expectArrival(run, maxStep, "P.H_OUT", feed.h, warm.h, 1e-9));
  EXPECT_NEAR(get("P.H_IN"), warm.h, 1e-12);
  EXPECT_NEAR(get("P.T_OUT"), 50.0, TemperatureBound(50.0));
}

// Water with methanol at 2000 kmol/h, stepped from 10 % to 30 % methanol at
// the inlet's temperature: the outlet composition and enthalpy keep the old
// mixture's until it has passed the pipe and have the new one's after.
TEST_P(PipeCdp3Run, PlugFlowCarriesAStepInComposition) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(build({{"P.PFREFFECT", KRValue("Yes")}}, false, "WATER\"METHANOL\""));
  const std::vector<const char*> names = {"WATER", "METHANOL"};
  feed = LiquidAt(kT, kP, names, {0.9, 0.1});
  ASSERT_NO_FATAL_FAILURE(feedAt(2000.0));
  ASSERT_NO_FATAL_FAILURE(fix({{"IN_F.Z(\"WATER\")", 0.9}, {"IN_F.Z(\"METHANOL\")", 0.1}}));
  for (const char* port : {"IN_F.", "OUT_P."})
    ASSERT_NO_FATAL_FAILURE(fix({{std::string(port) + "ZREV(\"METHANOL\")", 0.0}}));
  ASSERT_NO_FATAL_FAILURE(solve());
  const double tau = get("P.TAU");
  EXPECT_NEAR(tau, kArea * kLength * feed.rho / 2000.0, 1e-9 * tau);
  EXPECT_NEAR(get("P.ZDELAY(\"METHANOL\")"), 0.1, 1e-12);

  const double hours = get("P.TIMESCALER") / 3600.0, maxStep = tau / hours / 20;
  zek::Integrator run(fs(), pipe_test::SteadyRun(maxStep, relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1.5 * tau / hours)) << run.Report().Summary();
  const Water richer = LiquidAt(kT, kP, names, {0.7, 0.3});
  set({{"IN_F.Z(\"WATER\")", 0.7}, {"IN_F.Z(\"METHANOL\")", 0.3}, {"IN_F.H", richer.h}});
  ASSERT_NO_FATAL_FAILURE(expectArrival(run, maxStep, "P.Z_OUT(\"METHANOL\")", 0.1, 0.3, 1e-9));
  EXPECT_NEAR(get("OUT_P.Z(\"WATER\")"), 0.7, 1e-9);
  EXPECT_NEAR(get("P.H_OUT"), richer.h, 1e-9);
  EXPECT_NEAR(get("P.T_OUT"), kT, TemperatureBound(kT));
  // The lighter liquid passes faster: its residence time is shorter.
  EXPECT_NEAR(get("P.TAU"), kArea * kLength * richer.rho / 2000.0, 1e-6 * tau);
  EXPECT_LT(get("P.TAU"), 0.9 * tau);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeCdp3Run, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10), pipe_test::RelTolName);

// The run without flow has no step to carry through the delay: it runs at
// every tolerance.
class PipeCdp3RunWithoutFlow : public PipeCdp3Solve, public ::testing::WithParamInterface<double> {};

// No flow, from a steady start: a flow below EPS (raised to 0.01 m3/h so
// that the run passes V / EPS) is none to the delay, whose residence time
// is then V / EPS; it stays so while the elapsed time is short of it and
// after, the pipe then passing EPS per hour.  (Exactly no flow leaves the
// friction factor, 64 / Re, above its upper bound, so the drop finds no
// solution there.)  The switch is located where the elapsed time, the
// clock's own, reaches the constant V / EPS: to IDA's root finding, at any
// tolerance.
TEST_P(PipeCdp3RunWithoutFlow, PlugFlowWithoutFlow) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(build({{"P.PFREFFECT", KRValue("Yes")}}));
  ASSERT_TRUE(fs().SetValue("EPS", KRValue(0.01))) << fs().Error();
  ASSERT_NO_FATAL_FAILURE(feedAt(0.005 * feed.rho));
  const double v = kArea * kLength, tau = v / 0.01;
  set({{"P.FVOL_ABS", 0.01}, {"P.FVOL0", 0.01}, {"P.TAU", tau}, {"P.HDELAY", feed.h}});
  ASSERT_NO_FATAL_FAILURE(solve());
  EXPECT_NEAR(get("P.TAU"), tau, 1e-9 * tau);
  EXPECT_EQ(get("P.VCUM"), 0.0);
  const double hours = get("P.TIMESCALER") / 3600.0;
  zek::Integrator run(fs(), pipe_test::SteadyRun(tau / hours / 20, relTol));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.Record("H.P.TAU"));
  ASSERT_TRUE(run.IntegrateTo(2 * tau / hours)) << run.Report().Summary();
  for (size_t i = 0; i < run.Times().size(); ++i)
    EXPECT_NEAR(run.Series(0)[i], tau, 1e-6 * tau) << "at " << run.Times()[i] * hours << " h";
  // The elapsed time passed the residence time within the run.
  EXPECT_EQ(run.Report().lastSwitch, "H.P: ZQ_If13 (on TIMESCALER, TAU) now holds");
  EXPECT_NEAR(run.Report().lastSwitchTime * hours, tau, 1e-6 * tau);
  EXPECT_NEAR(get("P.VCUM"), 0.01 * 2 * tau, 1e-6 * tau);
  EXPECT_NEAR(get("P.FVOL0"), 0.01, 1e-12);
  EXPECT_NEAR(get("P.HDELAY"), feed.h, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PipeCdp3RunWithoutFlow, ::testing::ValuesIn(pipe_test::kRunTolerances),
                         pipe_test::RelTolName);

}  // namespace
