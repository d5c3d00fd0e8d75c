// The petroleum-column reboiler stage solved and checked by hand: the
// steady duty flash of a saturated benzene-toluene liquid, with the liquid
// head, the draws and each heating option; and the closed vessel and the
// heating medium integrated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/petroleum/reboilerzor/reboilerzor.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"
#include "tests/support/free_water_start.h"
#include "tests/support/raoult_split.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kP = 1.01325, kFeed = 100.0, kPi = 3.141592653589793;

// The hand solution: the bubble point of the feed, and the duty flash of
// it that vaporises `share` of it at kP (bisection on T, Raoult's split
// with the package's vapour pressures, the package's enthalpies).
struct Hand {
  ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};
  double bubble = 0.0, hFeed = 0.0;
  Hand() {
    double lo = 50.0, hi = 150.0;
    for (int it = 0; it < 200; ++it) {
      const double t = 0.5 * (lo + hi);
      if (t == lo || t == hi) break;
      double s = 0.0;
      for (size_t i = 0; i < 2; ++i) s += kZ[i] * ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), t) / kP;
      (s > 1.0 ? hi : lo) = t;
    }
    bubble = 0.5 * (lo + hi);
    hFeed = pkg.LiquidEnthalpy(bubble, kZ).v;
  }
  // The temperature at which the flash vaporises `share`, and the duty.
  struct Flash {
    double t, q;
    model_sheet::HandSplit s;
  };
  Flash AtShare(double share) const {
    double lo = bubble, hi = bubble + 30.0;
    for (int it = 0; it < 200; ++it) {
      const double t = 0.5 * (lo + hi);
      if (t == lo || t == hi) break;
      (model_sheet::RaoultSplit(kNames, kZ, t, kP).vf > share ? hi : lo) = t;
    }
    Flash f{0.5 * (lo + hi), 0.0, {}};
    f.s = model_sheet::RaoultSplit(kNames, kZ, f.t, kP);
    f.q = Duty(f.t, f.s);
    return f;
  }
  // The duty that gives the split `s` at `t`: outflows' enthalpy less the
  // feed's.
  double Duty(double t, const model_sheet::HandSplit& s) const {
    const double v = kFeed * s.vf, l = kFeed - v;
    return l * pkg.LiquidEnthalpy(t, s.x).v + v * pkg.VapourEnthalpy(t, s.y).v - kFeed * hFeed;
  }
};

class ReboilerSheet : public property_test::Sheet {
 public:
  ReboilerSheet() : Sheet("M.") {}
  Hand hand;

  // The reboiler at steady state.  What it fixes beyond the defaults (V,
  // DIAM, HT, QR fixed; T_AMB and the medium's data fixed by default): the
  // inlet liquid (F, Z, H, T) at its bubble point, P, LEVEL; V is the
  // vessel's volume.  OUT_B and OUT_VAP are free.
  void Steady(const std::vector<std::pair<std::string, KRValue>>& options = {},
              const std::vector<std::pair<std::string, std::string>>& stubs = {}) {
    ASSERT_NO_FATAL_FAILURE(Add("REBOILERZOR", "M", kBT));
    for (const auto& [port, name] : stubs) ASSERT_TRUE(fs.ConnectStub("M." + port, name)) << fs.Error();
    ASSERT_NO_FATAL_FAILURE(Build());
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.F", kFeed));
    for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_LIQ.Z", kNames[i]), kZ[i]));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.H", hand.hFeed));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.T", hand.bubble));
    ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
    ASSERT_NO_FATAL_FAILURE(Fix("LEVEL", 0.5));
    ASSERT_NO_FATAL_FAILURE(Fix("DIAM", 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("HT", 2.0));
    ASSERT_NO_FATAL_FAILURE(Fix("V", kPi / 4 * 2.0));
    // A start near the answer.
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"T", hand.bubble + 3.0}, {"VF", 0.005}, {"LF", 0.995}, {"FL_OUT", 50.0}, {"FV_OUT", 50.0},
             {"OUT_B.F", 50.0}, {"OUT_VAP.F", 50.0}, {"RHOL", 9.5}, {"RHOV", 0.03}, {"M", 4.0},
             {"ML", 3.8}, {"MV", 0.03}, {"VL", 0.39}, {"VV", 1.18}, {"Q", 1.5}, {"OUT_B.FRAC", 1.0}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
  // Component and energy balances over the outlets, to 1e-10 relative.
  void ExpectBalances(double duty, double drawn = 0.0) {
    const double fl = Get("OUT_B.F"), fv = Get("OUT_VAP.F");
    EXPECT_NEAR(fl + fv + drawn, kFeed, 1e-10 * kFeed);
    for (size_t i = 0; i < 2; ++i) {
      const double in = kFeed * kZ[i];
      EXPECT_NEAR(fl * Get(Of("OUT_B.Z", kNames[i])) + fv * Get(Of("OUT_VAP.Z", kNames[i])) +
                      drawn * Get(Of("X", kNames[i])),
                  in, 1e-10 * in);
    }
    if (drawn == 0.0) {
      const double out = fl * Get("OUT_B.H") + fv * Get("OUT_VAP.H");
      EXPECT_NEAR(out, kFeed * hand.hFeed + duty, 1e-10 * std::abs(out));
    }
  }
};

class ReboilerzorSolve : public ::testing::Test, public ReboilerSheet {};

// A duty that vaporises about half the feed: the split of the hand flash,
// the bubble point of X with Y = K X, the volume at the level, the bottoms
// drawn in full.
TEST_F(ReboilerzorSolve, DutyFlashOfASaturatedLiquid) {
  const Hand::Flash f = hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(Steady());
  ASSERT_NO_FATAL_FAILURE(Fix("QR", f.q));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double t = Get("T");
  EXPECT_NEAR(t, f.t, 1e-7);
  EXPECT_NEAR(Get("Q"), f.q, 1e-12);
  EXPECT_NEAR(Get("OUT_VAP.F") / kFeed, f.s.vf, 1e-8);
  const model_sheet::HandSplit own = model_sheet::RaoultSplit(kNames, kZ, t, kP);
  double bubble = 0.0;
  for (size_t i = 0; i < 2; ++i) {
    const double k = ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), t) / kP;
    const double x = Get(Of("X", kNames[i]));
    bubble += k * x;
    EXPECT_NEAR(Get(Of("Y", kNames[i])), k * x, 1e-10) << kNames[i];
    EXPECT_NEAR(x, own.x[i], 1e-8) << kNames[i];
  }
  EXPECT_NEAR(bubble, 1.0, 1e-10);
  ASSERT_NO_FATAL_FAILURE(ExpectBalances(f.q));
  EXPECT_NEAR(Get("VL"), kPi / 4 * 0.5, 1e-10);
  EXPECT_NEAR(Get("OUT_B.FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(Get("BOTTOMS_LIQ_OVER"), 0.0, 1e-12);
  EXPECT_NEAR(Get("OUT_B.P"), kP, 1e-12);
  EXPECT_NEAR(Get("OUT_B.T"), t, 1e-12);
  EXPECT_NEAR(Get("OUT_VAP.T"), t, 1e-12);
}

// Near the duty that boils the whole feed (its dew point at kP by Raoult's
// law on the package's vapour pressures, the package's vapour enthalpy
// there) the bottoms are a trickle; past it they would be below 0, and
// the reboiler, held at its given LEVEL, refuses its given values before
// any Newton step, naming the state with that duty.
TEST(ReboilerzorDry, NearAndPastTheDutyThatBoilsItAll) {
  const Hand hand;
  double lo = hand.bubble, hi = hand.bubble + 50.0;
  for (int it = 0; it < 200; ++it) {
    const double t = 0.5 * (lo + hi);
    if (t == lo || t == hi) break;
    double s = 0.0;
    for (size_t i = 0; i < 2; ++i) s += kZ[i] * kP / ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), t);
    (s < 1.0 ? hi : lo) = t;
  }
  const double dry = kFeed * (hand.pkg.VapourEnthalpy(0.5 * (lo + hi), kZ).v - hand.hFeed);
  for (double share : {0.99, 1.01, 1.5}) {
    SCOPED_TRACE(share);
    ReboilerSheet m;
    ASSERT_NO_FATAL_FAILURE(m.Steady());
    ASSERT_NO_FATAL_FAILURE(m.Fix("QR", share * dry));
    const zek::SolveResult r = zek::SolveSteadyState(m.fs);
    if (share < 1.0) {
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_GT(m.Get("OUT_B.F"), 0.0);
      EXPECT_LT(m.Get("OUT_B.F"), 0.05 * kFeed);
      ASSERT_NO_FATAL_FAILURE(m.ExpectBalances(share * dry));
      continue;
    }
    ASSERT_FALSE(r.ok) << "OUT_B.F = " << m.Get("OUT_B.F");
    EXPECT_EQ(r.newton.iterations, 0) << r.message;
    EXPECT_EQ(r.message.rfind("given values that cannot be together:", 0), 0u) << r.message;
    const std::string named = "M: the reboiler boils the bottoms dry: its duty QR = " + zek::ShownNumber(share * dry) +
                              " GJ/h passes the ";
    const size_t at = r.message.find(named);
    ASSERT_NE(at, std::string::npos) << r.message;
    EXPECT_NEAR(std::strtod(r.message.c_str() + at + named.size(), nullptr), dry, 1e-6 * dry) << r.message;
  }
}

// The liquid head at the bottoms outlet.
TEST_F(ReboilerzorSolve, LiquidHead) {
  const Hand::Flash f = hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(Steady({{"LIQUIDHEAD", KRValue("Yes")}}));
  ASSERT_NO_FATAL_FAILURE(Fix("QR", f.q));
  ASSERT_NO_FATAL_FAILURE(Fix("VESHEAD", 0.5));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double head = Get("RHOML") * 9.80665 * (0.5 + 0.5) * 1e-5;
  EXPECT_GT(head, 0.0);
  EXPECT_NEAR(Get("PHEAD"), head, 1e-12);
  EXPECT_NEAR(Get("OUT_B.P"), kP + head, 1e-12);
  EXPECT_NEAR(Get("OUT_VAP.P"), kP, 1e-12);
}

// A liquid and a vapour draw at a normal level and pressure: drawn in
// full, no overflow, at the stage's state (the liquid draw at P + PHEAD).
TEST_F(ReboilerzorSolve, DrawsAtANormalLevelAndPressure) {
  const Hand::Flash f = hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(Steady({}, {{"LIQDRAW", "d1"}, {"VAPDRAW", "v1"}}));
  ASSERT_NO_FATAL_FAILURE(Fix("QR", f.q));
  ASSERT_NO_FATAL_FAILURE(Fix("LIQDRAW.CONNECTION(\"d1\").F", 5.0));
  ASSERT_NO_FATAL_FAILURE(Fix("VAPDRAW.CONNECTION(\"v1\").F", 3.0));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const std::string d = "LIQDRAW.CONNECTION(\"d1\").", v = "VAPDRAW.CONNECTION(\"v1\").";
  EXPECT_NEAR(Get(d + "FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(Get("FL_OVER(\"d1\")"), 0.0, 1e-12);
  EXPECT_NEAR(Get(v + "FRAC"), 1.0, 1e-12);
  EXPECT_NEAR(Get("FV_OVER(\"v1\")"), 0.0, 1e-12);
  EXPECT_NEAR(Get(d + "P"), kP + Get("PHEAD"), 1e-12);
  EXPECT_NEAR(Get(d + "H"), Get("HL"), 1e-12);
  EXPECT_NEAR(Get(v + "H"), Get("HV"), 1e-12);
  EXPECT_NEAR(Get("FL_OUT"), Get("OUT_B.F") + 5.0, 1e-10);
  EXPECT_NEAR(Get("FV_OUT"), Get("OUT_VAP.F") + 3.0, 1e-10);
  EXPECT_NEAR(Get("FL_OUT") + Get("FV_OUT"), kFeed, 1e-10 * kFeed);
}

// Each heating option once, checked by hand at the solved T.
TEST(ReboilerzorHeating, EachOptionAtTheSolvedTemperature) {
  struct Row {
    const char* option;
    std::vector<std::pair<std::string, double>> fixed;
    std::function<double(ReboilerSheet&, double t)> duty;
  };
  const std::vector<Row> rows = {
      {"Constant temperature", {{"UA", 8.0}, {"TMED", 150.0}},
       [](ReboilerSheet&, double t) { return 8.0 * 0.0036 * (150.0 - t); }},
      {"LMTD", {{"UA", 8.0}, {"TMED_IN", 160.0}, {"FL_MED", 20000.0}, {"HEATCP", 4.0}},
       [](ReboilerSheet& s, double t) {
         // Counter-current: the medium enters against the process outlet.
         const double out = s.Get("TMED_OUT");
         const double a = 160.0 - t, b = out - s.Get("IN_LIQ.T");
         const double lmtd = (a - b) / std::log(a / b);
         EXPECT_NEAR(s.Get("LMTD"), lmtd, 1e-9);
         EXPECT_NEAR(s.Get("Q"), 20000.0 * 4.0 * (160.0 - out) / 1e6, 1e-12);
         return 8.0 * 0.0036 * lmtd;
       }},
      // Condensing: the transfer's duty below the condensation's, then the
      // reverse.
      {"Condensing", {{"UA", 8.0}, {"TMED", 150.0}, {"FL_MED", 10.0}, {"LAMBDA_HEAT", 2000.0}},
       [](ReboilerSheet&, double t) { return std::min(8.0 * 0.0036 * (150.0 - t), 10.0 * 2000.0 * 0.001); }},
      {"Condensing", {{"UA", 20.0}, {"TMED", 150.0}, {"FL_MED", 0.75}, {"LAMBDA_HEAT", 2000.0}},
       [](ReboilerSheet&, double t) { return std::min(20.0 * 0.0036 * (150.0 - t), 0.75 * 2000.0 * 0.001); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.option) + " UA " + std::to_string(row.fixed[0].second));
    ReboilerSheet s;
    ASSERT_NO_FATAL_FAILURE(s.Steady({{"HEATOPT", KRValue(row.option)}}));
    for (const auto& [path, value] : row.fixed) ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
    ASSERT_NO_FATAL_FAILURE(s.Set("TMED_OUT", KRValue(140.0)));
    ASSERT_NO_FATAL_FAILURE(s.Set("LMTD", KRValue(55.0)));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double t = s.Get("T"), q = s.Get("Q");
    EXPECT_NEAR(q, row.duty(s, t), 1e-12);
    EXPECT_NEAR(s.Get("QR"), q, 1e-12);
    EXPECT_GT(s.Get("OUT_VAP.F"), 1.0);
    // The split is the hand flash of that duty at the solved T.
    EXPECT_NEAR(s.hand.Duty(t, model_sheet::RaoultSplit(kNames, kZ, t, kP)), q, 1e-8);
    ASSERT_NO_FATAL_FAILURE(s.ExpectBalances(q));
  }
}

// Configurations that cannot be solved, each reported: "Evaporating" and
// a THERMALEFFTYPE of "Vapor-Liquid", values of shared option types for
// which this model writes no duty or no bypass, leave the system short of
// equations, named; a zero time scaler (only ever above 0: the balances
// divide by it) is refused before the solve by its path.
TEST(ReboilerzorReports, ConfigurationsThatCannotBeSolved) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, KRValue>> options;
    std::vector<std::string> said;
  };
  const std::vector<Row> rows = {
      {"evaporating", {{"HEATOPT", KRValue("Evaporating")}}, {"not square", "without an equation"}},
      // The equilibrium flash's feed is tied by no equation: blocks 29 to
      // 36 and 44 to 51 write nothing for "Vapor-Liquid".
      {"vapour-liquid efficiency", {{"THERMALEFFTYPE", KRValue("Vapor-Liquid")}}, {"not square"}},
      {"zero time scaler", {{"TIMESCALER", KRValue(0.0)}}, {"M.TIMESCALER = 0: must be above 0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReboilerSheet s;
    ASSERT_NO_FATAL_FAILURE(s.Steady(row.options));
    ASSERT_NO_FATAL_FAILURE(s.Fix("QR", 1.5));
    const zek::SolveResult r = zek::SolveSteadyState(s.fs);
    EXPECT_FALSE(r.ok);
    for (const std::string& text : row.said) EXPECT_NE(r.message.find(text), std::string::npos) << r.message;
  }
}

// --- integrated ---------------------------------------------------------------------

// The vessel closed (no flow in or out), T held at the start.
class ReboilerzorVessel : public ::testing::Test, public property_test::Sheet {
 protected:
  ReboilerzorVessel() : Sheet("M.") {}
  // The closed vessel under its "Dynamic" medium, entering at 150 C
  // (FL_MED 1000, MASS_MED 500) and started at 100 C, with no transfer
  // (UA 0).
  void ClosedWithItsMedium() {
    ASSERT_NO_FATAL_FAILURE(Vessel(true, "Dynamic"));
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"UA", 0.0}, {"TMED_IN", 150.0}, {"FL_MED", 1000.0}, {"MASS_MED", 500.0}, {"HEATCP", 4.0}})
      ASSERT_NO_FATAL_FAILURE(Fix(path, value));
    ASSERT_NO_FATAL_FAILURE(Set("TMED_OUT", KRValue(100.0)));
    ASSERT_TRUE(fs.SetSpec("M.TMED_OUT", ZQ_Initial)) << fs.Error();
  }
  void Vessel(bool temperature = true, const char* heating = "Constant duty") {
    ASSERT_NO_FATAL_FAILURE(Add("REBOILERZOR", "M", kBT));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Set("HEATOPT", KRValue(heating)));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Fix("DIAM", 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("HT", 2.0));
    ASSERT_NO_FATAL_FAILURE(Fix("V", kPi / 4 * 2.0));
    for (const char* port : {"IN_LIQ.F", "OUT_B.F", "OUT_VAP.F"}) ASSERT_NO_FATAL_FAILURE(Fix(port, 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.H", 0.0));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_LIQ.T", 90.0));
    for (const char* c : kNames) ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_LIQ.Z", c), 0.5));
    ASSERT_NO_FATAL_FAILURE(Set(Of("MC", "BENZENE"), KRValue(4.0)));
    ASSERT_NO_FATAL_FAILURE(Set(Of("MC", "TOLUENE"), KRValue(6.0)));
    ASSERT_NO_FATAL_FAILURE(Set("T", KRValue(80.0)));
    if (temperature) {
      ASSERT_TRUE(fs.SetSpec("M.T", ZQ_Initial)) << fs.Error();
    }
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"P", 0.7}, {"VF", 0.01}, {"LF", 0.99}, {"RHOL", 9.0}, {"RHOV", 0.03}, {"M", 10.0},
             {"ML", 9.9}, {"MV", 0.1}, {"VL", 1.1}, {"VV", 0.47}, {"LEVEL", 1.4}, {"OUT_B.FRAC", 1.0}})
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
  }
};

// 0.1 GJ/h for one hour: E rises by 0.1 GJ (a constant derivative), the
// holdups stay, T and P rise.
TEST_F(ReboilerzorVessel, DutyRaisesTheEnergyByItsIntegral) {
  ASSERT_NO_FATAL_FAILURE(Vessel());
  ASSERT_NO_FATAL_FAILURE(Fix("QR", 0.1));
  zek::IntegrationOptions options;
  options.method = zek::IntegrationOptions::Method::FixedEuler;
  options.step = 0.1;
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const double e0 = Get("E"), t0 = Get("T"), p0 = Get("P");
  EXPECT_NEAR(Get("QENV"), 0.0, 1e-15);
  ASSERT_TRUE(run.IntegrateTo(1.0)) << run.Report().message;
  EXPECT_NEAR(Get("E") - e0, 0.1, 1e-10);
  EXPECT_NEAR(Get(Of("MC", "BENZENE")), 4.0, 1e-10);
  EXPECT_NEAR(Get(Of("MC", "TOLUENE")), 6.0, 1e-10);
  EXPECT_GT(Get("T"), t0);
  EXPECT_GT(Get("P"), p0);
}

// "Dynamic" heating without transfer (UA 0): the medium's outlet relaxes to
// its inlet with the time constant MASS_MED / FL_MED.  The relaxation damps
// what each step leaves; the runs end 4 to 27 tolerances of the medium's
// temperature off it (the more, the tighter), and the bound allows a
// hundred.  At 1e-4 that is 1.5 K of the 50 K the medium moves, so a time
// constant a fifth off fails there, one a hundredth off at 1e-6 and
// tighter.  With no transfer no heat reaches the vessel, at any tolerance.
class ReboilerzorVesselRun : public ReboilerzorVessel, public ::testing::WithParamInterface<double> {};
TEST_P(ReboilerzorVesselRun, MediumRelaxesToItsInlet) {
  const double relTol = GetParam();
  ASSERT_NO_FATAL_FAILURE(ClosedWithItsMedium());
  zek::IntegrationOptions options;
  options.relTol = relTol;
  options.absTol = relTol / 100;
  zek::Integrator run(fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  for (double t : {0.25, 0.5, 1.0}) {
    ASSERT_TRUE(run.IntegrateTo(t)) << run.Report().Summary();
    const double want = 150.0 - 50.0 * std::exp(-t * 1000.0 / 500.0);
    EXPECT_NEAR(Get("TMED_OUT"), want, 100.0 * (relTol * want + options.absTol)) << t;
  }
  EXPECT_NEAR(Get("Q"), 0.0, 1e-15);
}
INSTANTIATE_TEST_SUITE_P(Tolerances, ReboilerzorVesselRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

// A given value changed between two output times of the closed vessel's
// run with its dynamic medium (to 0.25 h), or by the schedule, one row per
// bad kind, is refused by its path before any step: a negative or an
// undefined feed, the feed or the medium at 0 K, a negative draw, no
// diameter, height or volume.  The feed comes by its enthalpy: no
// equation of the run reads its given temperature (the schedule refuses
// to step it), which is weighed between the calls and at the start all
// the same.  The same kinds as the end of a ramp of the schedule are
// refused where the ramp begins.
using changed_value::Change;
class ReboilerzorVesselChange : public ReboilerzorVessel, public ::testing::WithParamInterface<Change> {
 protected:
  // The run with its dynamic medium to 0.25 h.
  void Run() {
    ASSERT_NO_FATAL_FAILURE(ClosedWithItsMedium());
    options.relTol = 1e-6;
    options.absTol = 1e-8;
    run = std::make_unique<zek::Integrator>(fs, options);
    ASSERT_TRUE(run->Start()) << run->Report().message;
    ASSERT_TRUE(run->IntegrateTo(0.25)) << run->Report().Summary();
  }
  zek::IntegrationOptions options;
  std::unique_ptr<zek::Integrator> run;
};
TEST_P(ReboilerzorVesselChange, IsCheckedByPathBeforeAnyStep) {
  // The sheet's own Change (a member) hides the row's type here.
  const changed_value::Change& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Run());
  const double medium = Get("TMED_OUT");
  ASSERT_NO_FATAL_FAILURE(changed_value::ExpectRefusedBeforeAnyStep(fs, *run, options, "M." + c.path, c.value, 0.5,
                                                                    c.unread, [&] { EXPECT_EQ(Get("TMED_OUT"), medium); }));
}
TEST_P(ReboilerzorVesselChange, RampedToIsRefusedWhereTheRampBegins) {
  const changed_value::Change& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_NO_FATAL_FAILURE(
      ramped_bad_value::ExpectRefusedWhereTheRampBegins(fs, *run, "M." + c.path, c.value, 0.65, c.unread));
}
INSTANTIATE_TEST_SUITE_P(Kinds, ReboilerzorVesselChange,
                         ::testing::Values(Change{"negative_feed", "IN_LIQ.F", -100.0},
                                           Change{"undefined_feed", "IN_LIQ.F", NAN},
                                           Change{"feed_at_0_K", "IN_LIQ.T", -273.15, true},
                                           Change{"medium_at_0_K", "TMED_IN", -273.15},
                                           Change{"negative_draw", "OUT_B.F", -1.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"no_height", "HT", 0.0},
                                           Change{"no_volume", "V", 0.0}),
                         changed_value::NameOf);

// Without T held the start names the shortfall of initial conditions.
TEST_F(ReboilerzorVessel, MissingInitialConditionIsReported) {
  ASSERT_NO_FATAL_FAILURE(Vessel(false));
  zek::Integrator run(fs);
  EXPECT_FALSE(run.Start());
  EXPECT_NE(run.Report().message.find("initial"), std::string::npos) << run.Report().message;
}

}  // namespace

// A liquid thermal efficiency on the duty flash: at 1 the plain solution;
// at 0.8 a fifth of the liquid bypasses the equilibrium, the stage sits at
// the equilibrium temperature and the outlet liquid mixes both.
// The equilibrium flash and the stage's equilibrium state started at the
// hand flash `f`.
void StartAtEquilibrium(ReboilerSheet& s, const Hand::Flash& f) {
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_EQ", f.t}, {"TL_OUT", f.t}, {"TV_OUT", f.t}, {"VF_EQ", 0.005}, {"LF_EQ", 0.995},
           {"FL_OUT_EQ", 50.0}, {"FV_OUT_EQ", 50.0}, {"RHOL_EQ", 9.5}, {"RHOV_EQ", 0.03},
           {"PFLASH2EQ(1).T", f.t}, {"PFLASH2EQ(1).P", kP}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  for (size_t i = 0; i < 2; ++i)
    for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
             {"X_EQ", f.s.x[i]}, {"Y_EQ", f.s.y[i]}, {"PFLASH2EQ(1).X", f.s.x[i]}, {"PFLASH2EQ(1).Y", f.s.y[i]},
             {"PFLASH2EQ(1).Z", kZ[i]}, {"PFLASH2EQ(1).K", f.s.y[i] / f.s.x[i]}})
      ASSERT_NO_FATAL_FAILURE(s.Set(Of(path, kNames[i]), KRValue(value)));
}

TEST(ReboilerzorEfficiencySolve, LiquidEfficiency) {
  const Hand::Flash f = ReboilerSheet().hand.AtShare(0.5);
  double plainT = 0.0, plainVapour = 0.0;
  {
    ReboilerSheet s;
    ASSERT_NO_FATAL_FAILURE(s.Steady());
    ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    plainT = s.Get("T");
    plainVapour = s.Get("OUT_VAP.F");
  }
  for (double e : {1.0, 0.8}) {
    SCOPED_TRACE(e);
    ReboilerSheet s;
    ASSERT_NO_FATAL_FAILURE(s.Steady({{"THERMALEFFTYPE", KRValue("Liquid")}}));
    ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
    ASSERT_NO_FATAL_FAILURE(s.Fix("EFF_THERMAL_LIQ", e));
    ASSERT_NO_FATAL_FAILURE(StartAtEquilibrium(s, f));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(s.Get("FL_BYPASS"), (1.0 - e) * kFeed, 1e-10);
    const double lfEq = s.Get("LF_EQ");
    EXPECT_NEAR(s.Get("LF"), lfEq / (e + (1.0 - e) * lfEq), 1e-10);
    EXPECT_NEAR(s.Get("T"), s.Get("T_EQ"), 1e-12);
    const double eps = s.Get("EPS");
    EXPECT_NEAR((s.Get("FL_OUT") + eps) * s.Get("HL"),
                (s.Get("FL_OUT_EQ") + eps) * s.Get("HL_EQ") + (1.0 - e) * kFeed * s.hand.hFeed, 1e-9);
    if (e == 1.0) {
      EXPECT_NEAR(s.Get("T"), plainT, 1e-10);
      EXPECT_NEAR(s.Get("OUT_VAP.F"), plainVapour, 1e-10);
    }
  }
}

// A vapour efficiency with no vapour fed: nothing bypasses, the outlet
// vapour is the equilibrium vapour at its own temperature, the package's
// enthalpy there, and the system is square with the equilibrium flash's
// feed left to its own equations.
TEST(ReboilerzorEfficiencySolve, VapourEfficiencyWithoutVapourFed) {
  ReboilerSheet s;
  const Hand::Flash f = s.hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(s.Steady({{"THERMALEFFTYPE", KRValue("Vapor")}}));
  ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
  ASSERT_NO_FATAL_FAILURE(s.Fix("EFF_THERMAL_VAP", 0.7));
  ASSERT_NO_FATAL_FAILURE(StartAtEquilibrium(s, f));
  ASSERT_NO_FATAL_FAILURE(s.Set("PVAPOUT(1).T", KRValue(f.t)));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(s.Get("FV_BYPASS"), 0.0, 1e-12);
  EXPECT_NEAR(s.Get("FV_OUT"), s.Get("FV_OUT_EQ"), 1e-10);
  std::vector<double> y;
  for (const char* c : kNames) y.push_back(s.Get(Of("Y", c)));
  EXPECT_NEAR(s.Get("HV"), s.hand.pkg.VapourEnthalpy(s.Get("TV_OUT"), y).v, 1e-10);
  EXPECT_NEAR(s.Get("T"), f.t, 1e-7);
  ASSERT_NO_FATAL_FAILURE(s.ExpectBalances(f.q));
}

// A flashed feed f1 on the stage, 20 kmol/h of the feed's composition at
// `t`, all vapour or all liquid, started at its own state.
void FlashedFeed(ReboilerSheet& s, double t, bool vapour) {
  const std::string p = "FON.CONNECTION(\"f1\").";
  ASSERT_NO_FATAL_FAILURE(s.Fix(p + "F", 20.0));
  ASSERT_NO_FATAL_FAILURE(
      s.Fix(p + "H", vapour ? s.hand.pkg.VapourEnthalpy(t, kZ).v : s.hand.pkg.LiquidEnthalpy(t, kZ).v));
  ASSERT_NO_FATAL_FAILURE(s.Fix(p + "P", kP));
  for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(s.Fix(Of(p + "Z", kNames[i]), kZ[i]));
  const double vf = vapour ? 1.0 : 0.0;
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T_ONC(\"f1\")", t}, {"VFON(\"f1\")", vf}, {"LFON(\"f1\")", 1.0 - vf}, {"FV_ON(\"f1\")", 20.0 * vf},
           {"PFLASH2ON(1,\"f1\").T", t}, {"PFLASH2ON(1,\"f1\").VF", vf}, {"PFLASH2ON(1,\"f1\").LF", 1.0 - vf}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
}
void FlashedVapourFeed(ReboilerSheet& s) { FlashedFeed(s, 130.0, true); }

// A vapour efficiency of 0.7 with the flashed feed f1: three tenths of its
// vapour bypass the equilibrium and join the outlet vapour.
TEST(ReboilerzorEfficiencySolve, VapourEfficiencyWithAFlashedFeed) {
  ReboilerSheet s;
  const Hand::Flash f = s.hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(s.Steady({{"THERMALEFFTYPE", KRValue("Vapor")}, {"ONS", ZQ_StrSetValue("f1\"")}},
                                   {{"FON", "f1"}}));
  ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
  ASSERT_NO_FATAL_FAILURE(s.Fix("EFF_THERMAL_VAP", 0.7));
  ASSERT_NO_FATAL_FAILURE(StartAtEquilibrium(s, f));
  ASSERT_NO_FATAL_FAILURE(s.Set("PVAPOUT(1).T", KRValue(f.t)));
  ASSERT_NO_FATAL_FAILURE(FlashedVapourFeed(s));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double fv = s.Get("FV_ON(\"f1\")"), hv = s.Get("HV_ON(\"f1\")");
  EXPECT_NEAR(fv, 20.0, 1e-8);
  EXPECT_NEAR(s.Get("FV_BYPASS"), 0.3 * fv, 1e-10);
  EXPECT_NEAR(s.Get("FV_OUT") * s.Get("HV"), s.Get("FV_OUT_EQ") * s.Get("HV_EQ") + 0.3 * fv * hv, 1e-10);
  std::vector<double> y;
  for (const char* c : kNames) {
    const double yc = s.Get(Of("Y", c));
    y.push_back(yc);
    EXPECT_NEAR((s.Get("FV_OUT") + s.Get("EPS")) * yc,
                (s.Get("FV_OUT_EQ") + s.Get("EPS")) * s.Get(Of("Y_EQ", c)) +
                    0.3 * fv * s.Get("Y_ON(\"" + std::string(c) + "\",\"f1\")"),
                1e-10)
        << c;
  }
  EXPECT_NEAR(s.Get("HV"), s.hand.pkg.VapourEnthalpy(s.Get("TV_OUT"), y).v, 1e-10);
}

// Murphree efficiency 0.7 on the flash with vapour entering from the
// flashed feed f1, the vapour feed f2 or both: the entering vapour is the
// flow-weighted mix of what enters as vapour and sums to one, and the
// vapour leaving lies 0.7 of the way from it to the equilibrium vapour of
// the package's K-values at the solved T and P.
TEST(ReboilerzorEfficiencySolve, MurphreeEnteringVapour) {
  const std::vector<double> z2 = {0.7, 0.3};
  for (const auto& [flashed, whole] : std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, true}}) {
    SCOPED_TRACE(std::string(flashed ? "f1 " : "") + (whole ? "f2" : ""));
    ReboilerSheet s;
    const Hand::Flash f = s.hand.AtShare(0.5);
    std::vector<std::pair<std::string, KRValue>> options = {{"EFFTYPE", KRValue("Murphree")}};
    std::vector<std::pair<std::string, std::string>> stubs;
    if (flashed) {
      options.emplace_back("ONS", ZQ_StrSetValue("f1\""));
      stubs.emplace_back("FON", "f1");
    }
    if (whole) {
      options.emplace_back("ONSVAP", ZQ_StrSetValue("f2\""));
      stubs.emplace_back("FON", "f2");
    }
    ASSERT_NO_FATAL_FAILURE(s.Steady(options, stubs));
    ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
    ASSERT_NO_FATAL_FAILURE(s.Fix("PFLASH2(1).EFF", 0.7));
    if (flashed) { ASSERT_NO_FATAL_FAILURE(FlashedVapourFeed(s)); }
    const std::string p2 = "FON.CONNECTION(\"f2\").";
    if (whole) {
      ASSERT_NO_FATAL_FAILURE(s.Fix(p2 + "F", 10.0));
      ASSERT_NO_FATAL_FAILURE(s.Fix(p2 + "H", s.hand.pkg.VapourEnthalpy(130.0, z2).v));
      ASSERT_NO_FATAL_FAILURE(s.Fix(p2 + "P", kP));
      for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(s.Fix(Of(p2 + "Z", kNames[i]), z2[i]));
    }
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    const double v1 = flashed ? s.Get("FV_ON(\"f1\")") : 0.0, v2 = whole ? 10.0 : 0.0, t = s.Get("T");
    double total = 0.0;
    for (size_t i = 0; i < 2; ++i) {
      const std::string c = std::string("\"") + kNames[i] + "\"";
      const double yin = s.Get("PFLASH2(1).YIN(" + c + ")");
      total += yin;
      const double y1 = flashed ? s.Get("Y_ON(" + c + ",\"f1\")") : 0.0;
      EXPECT_NEAR(yin, (v1 * y1 + v2 * z2[i]) / (v1 + v2), 1e-10) << c;
      const double k = ferrant::VapourPressure(*ferrant::FindComponent(kNames[i]), t) / kP;
      const double yStar = k * s.Get(Of("X", kNames[i]));
      EXPECT_NEAR(s.Get(Of("Y", kNames[i])), yin + 0.7 * (yStar - yin), 1e-9) << c;
    }
    EXPECT_NEAR(total, 1.0, 1e-10);
  }
}

// Murphree efficiency 0.7 with no vapour entering (the one flashed feed a
// cold liquid, no vapour feed): the entering vapour has no determining
// equation, and the host's singularity report names its statement.  (At
// the flash's default EFF 1 the entering vapour weighs nothing and is left
// at its start.)
TEST(ReboilerzorReports, MurphreeWithoutEnteringVapour) {
  ReboilerSheet s;
  const Hand::Flash f = s.hand.AtShare(0.5);
  ASSERT_NO_FATAL_FAILURE(s.Steady({{"EFFTYPE", KRValue("Murphree")}, {"ONS", ZQ_StrSetValue("f1\"")}},
                                   {{"FON", "f1"}}));
  ASSERT_NO_FATAL_FAILURE(s.Fix("QR", f.q));
  ASSERT_NO_FATAL_FAILURE(s.Fix("PFLASH2(1).EFF", 0.7));
  ASSERT_NO_FATAL_FAILURE(FlashedFeed(s, 40.0, false));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("ZQ_Eqn23"), std::string::npos) << r.message;
}

// Free water in a flat vertical vessel (water, n-heptane, toluene; the
// package splits water from the hydrocarbons), the water drawn apart at a
// given flow: BETA is liquid 1's share, the stage's liquid the BETA mix of
// the two, the water draw carries the free water's state and the bottoms
// liquid 1's, and each liquid's volume is its layer's.
TEST(ReboilerzorFreeWater, WaterDrawTakesTheFreeWater) {
  const std::vector<const char*> names = {"WATER", "N-HEPTANE", "TOLUENE"};
  const ferrant::PropertyPackage pkg(property_test::Components(names));
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(s.Add("REBOILERZOR", "M", property_test::ListOf(names)));
  ASSERT_TRUE(s.fs.ConnectStub("M.OUT_WD", "")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const std::vector<double> z = {0.4, 0.3, 0.3};
  const double d = 1.0;
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"IN_LIQ.F", kFeed}, {"IN_LIQ.H", pkg.LiquidEnthalpy(50.0, z).v}, {"IN_LIQ.T", 50.0}, {"P", kP},
           {"LEVEL", 0.5}, {"DIAM", d}, {"HT", 2.0}, {"V", kPi / 4 * d * d * 2.0}, {"QR", 1.0}, {"OUT_WD.F", 10.0}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, value));
  for (size_t i = 0; i < names.size(); ++i) ASSERT_NO_FATAL_FAILURE(s.Fix(Of("IN_LIQ.Z", names[i]), z[i]));
  // A start near the answer: free water a layer under liquid 1.
  ASSERT_NO_FATAL_FAILURE(model_sheet::StartFreeWaterSplit(s, 0.6));
  for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
           {"T", 82.0}, {"LF", 0.99}, {"BETA", 0.6}, {"VF", 0.01}, {"LF1", 0.6}, {"LF2", 0.39},
           {"PFLASH2W(1).VFW", 0.01}, {"PFLASH2W(1).LFW", 0.39}, {"FL_OUT", 80.0}, {"FV_OUT", 20.0},
           {"OUT_B.F", 70.0}, {"OUT_VAP.F", 20.0}, {"LEVELL1", 0.3}, {"LEVELL2", 0.2}, {"RHOL", 10.0},
           {"RHOL1", 7.0}, {"RHOL2", 54.0}, {"RHOV", 0.034}, {"VL", 0.39}, {"VL1", 0.24}, {"VL2", 0.16},
           {"VV", 1.18}, {"OUT_B.FRAC", 1.0}, {"OUT_WD.FRAC", 1.0}})
    ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(value)));
  const zek::SolveResult r = zek::SolveSteadyState(s.fs);
  ASSERT_TRUE(r.ok) << r.message;
  const double lf1 = s.Get("LF1"), lf2 = s.Get("LF2"), beta = s.Get("BETA");
  ASSERT_GT(lf1, 0.01);
  ASSERT_GT(lf2, 0.01);
  EXPECT_NEAR(beta, 1.0 - lf2 / (lf1 + lf2 + 1e-10), 1e-12);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const double xa = s.Get(Of("X1", names[i])), xb = s.Get(Of("X2", names[i]));
    EXPECT_NEAR(s.Get(Of("X", names[i])), beta * xa + (1 - beta) * xb, 1e-12);
    EXPECT_NEAR(xb, i == 0 ? 1.0 : 0.0, 1e-12);
    EXPECT_NEAR(s.Get(Of("OUT_WD.Z", names[i])), xb, 1e-12);
    EXPECT_NEAR(s.Get(Of("OUT_B.Z", names[i])), xa, 1e-12);
  }
  EXPECT_NEAR(s.Get("OUT_WD.H"), s.Get("HL2"), 1e-12);
  EXPECT_NEAR(s.Get("OUT_WD.V") * s.Get("RHOL2"), 1.0, 1e-12);
  EXPECT_NEAR(s.Get("OUT_B.H"), s.Get("HL1"), 1e-12);
  EXPECT_NEAR(s.Get("OUT_B.V") * s.Get("RHOL1"), 1.0, 1e-12);
  const double l1 = s.Get("LEVELL1"), l2 = s.Get("LEVELL2");
  EXPECT_NEAR(l1 + l2, 0.5, 1e-12);
  EXPECT_NEAR(s.Get("VL1"), kPi / 4 * d * d * l1, 1e-10);
  EXPECT_NEAR(s.Get("VL2"), kPi / 4 * d * d * l2, 1e-10);
}

// Every given value the closed vessel's run with its dynamic medium weighs,
// changed between two calls to each kind it cannot be, is refused by path
// before any step, as a start refuses it (run_given_sweep.h).
class ReboilerzorGivenSweep : public ReboilerzorVesselChange {};
TEST_F(ReboilerzorGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  ASSERT_NO_FATAL_FAILURE(Run());
  run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(fs, *run, 0.5);
}
