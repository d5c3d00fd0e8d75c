// The petroleum-column condenser solved and checked by hand: a partial
// condenser at a given duty, a total condenser at its bubble point, each
// duty option, and the surplus specification of a total condenser whose
// duty stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/petroleum/condenserzor/condenserzor.h"
#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/models/petroleum/condenserzor_test_support.h"
#include "tests/platform/property_test_support.h"

namespace {

using condenserzor_test::kBT;
using property_test::Of;
using property_test::Values;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kEps = 1e-5, kF = 100.0, kPin = 1.2, kC0 = 2e-7, kRhoVin = 0.04;

double VapourPressure(const char* c, double tC) {
  return ferrant::VapourPressure(*ferrant::FindComponent(c), tC);
}
double MolarWeight(const std::vector<double>& x) {
  double mw = 0.0;
  for (size_t i = 0; i < x.size(); ++i) mw += x[i] * ferrant::FindComponent(kNames[i])->mw;
  return mw;
}

// Benzene-toluene saturated vapour into IN_VAP: 100 kmol/h at (0.5, 0.5)
// and 1.2 bar, at its dew point; the drop's density and coefficient fixed.
class Inflow : public property_test::Sheet {
 public:
  Inflow() : Sheet("M."), pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}) {}
  void Make(bool vapourOutlet, const condenserzor_test::Options& options = {}) {
    ASSERT_NO_FATAL_FAILURE(Add("CONDENSERZOR", "M", kBT));
    if (vapourOutlet) { ASSERT_TRUE(fs.ConnectStub("M.OUT_VAP", "")) << fs.Error(); }
    for (const auto& [path, value] : options) ASSERT_NO_FATAL_FAILURE(Set(path, value));
    ASSERT_NO_FATAL_FAILURE(Build());
    // The dew point: sum z / K = 1.
    tDew = property_test::Root(
        [&](double t) {
          double s = 0.0;
          for (size_t i = 0; i < kZ.size(); ++i) s += kZ[i] * kPin / VapourPressure(kNames[i], t);
          return s - 1.0;
        },
        60.0, 140.0);
    hIn = pkg.VapourEnthalpy(tDew, kZ).v;
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.F", kF));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.P", kPin));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.T", tDew));
    ASSERT_NO_FATAL_FAILURE(Fix("IN_VAP.H", hIn));
    for (size_t i = 0; i < kZ.size(); ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of("IN_VAP.Z", kNames[i]), kZ[i]));
    ASSERT_NO_FATAL_FAILURE(Fix("RHOVIN", kRhoVin));
    ASSERT_NO_FATAL_FAILURE(Fix("C0", kC0));
    if (vapourOutlet) {
      for (const auto& [path, v] : Values{{"T", 95.0}, {"VF", 0.5}, {"LF", 0.5}, {"OUT_VAP.F", 50.0},
                                          {"OUT_LIQ.F", 50.0}, {"P", 1.15}})
        ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(v)));
    }
  }
  std::vector<double> Composition(const char* member) {
    return {Get(Of(member, "BENZENE")), Get(Of(member, "TOLUENE"))};
  }
  // The pressure after the orifice, the balances, Raoult's split at the
  // solved T and P, the mass flows and the mixed molar weight.
  void ExpectPartialCondenser() {
    const double p = kPin - kC0 * kF * (kF + kEps) / kRhoVin;
    EXPECT_NEAR(Get("P"), p, 1e-12);
    EXPECT_NEAR(Get("OUT_LIQ.P"), p, 1e-12);
    const double fv = Get("OUT_VAP.F"), fl = Get("OUT_LIQ.F");
    EXPECT_NEAR(fv + fl, kF, 1e-10);
    const std::vector<double> x = Composition("OUT_LIQ.Z"), y = Composition("OUT_VAP.Z");
    for (size_t i = 0; i < kZ.size(); ++i) {
      EXPECT_NEAR(fv * y[i] + fl * x[i], kF * kZ[i], 1e-10) << kNames[i];
      EXPECT_NEAR(y[i], VapourPressure(kNames[i], Get("T")) / p * x[i], 1e-10) << kNames[i];
    }
    EXPECT_NEAR(fl * Get("OUT_LIQ.H") + fv * Get("OUT_VAP.H") - kF * hIn,
                Get("Q"), 1e-10);
    EXPECT_NEAR(Get("OUT_LIQ.H"), pkg.LiquidEnthalpy(Get("T"), x).v, 1e-12);
    EXPECT_NEAR(Get("OUT_VAP.H"), pkg.VapourEnthalpy(Get("T"), y).v, 1e-12);
    EXPECT_NEAR(Get("FMV_OUT"), fv * MolarWeight(y), 1e-8);
    EXPECT_NEAR(Get("FML_OUT"), fl * MolarWeight(x), 1e-8);
    EXPECT_NEAR(Get("MW"), (fv * MolarWeight(y) + fl * MolarWeight(x)) / kF, 1e-10);
  }
  // Solved to the last digits the checks by hand compare.
  zek::SolveResult Solve() {
    zek::NewtonOptions tight;
    tight.residualTolerance = 1e-13;
    tight.stepTolerance = 1e-12;
    zek::SolveResult r = zek::SolveSteadyState(fs, tight);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.equations, r.unknowns);
    return r;
  }
  ferrant::PropertyPackage pkg;
  double tDew = 0.0, hIn = 0.0;
};

class CondenserzorSolve : public ::testing::Test, public Inflow {};

// The partial condenser at a duty of -1 GJ/h: Q = QR inside the
// temperature window, the rest by hand.
TEST_F(CondenserzorSolve, PartialCondenserAtAGivenDuty) {
  ASSERT_NO_FATAL_FAILURE(Make(true));
  ASSERT_NO_FATAL_FAILURE(Fix("QR", -1.0));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NEAR(Get("Q"), -1.0, 1e-12);
  EXPECT_GT(Get("VF"), 0.05);
  EXPECT_LT(Get("VF"), 0.95);
  ExpectPartialCondenser();
}

// The total condenser with its duty freed, from the default start: no
// vapour, the liquid at the bubble point of the inlet at P, the duty what
// condenses exactly the inflow.  With the duty left fixed the host names
// the specification too many.
TEST_F(CondenserzorSolve, TotalCondenserAtItsBubblePoint) {
  ASSERT_NO_FATAL_FAILURE(Make(false));
  ASSERT_NO_FATAL_FAILURE(Free("QR"));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double p = kPin - kC0 * kF * (kF + kEps) / kRhoVin;
  const double tBubble = property_test::Root(
      [&](double t) {
        double s = 0.0;
        for (size_t i = 0; i < kZ.size(); ++i) s += kZ[i] * VapourPressure(kNames[i], t) / p;
        return s - 1.0;
      },
      60.0, 140.0);
  EXPECT_NEAR(Get("VF"), 0.0, 1e-12);
  EXPECT_NEAR(Get("T"), tBubble, 1e-8);
  EXPECT_NEAR(Get("OUT_LIQ.F"), kF, 1e-10);
  EXPECT_NEAR(Get("Q"), kF * (pkg.LiquidEnthalpy(tBubble, kZ).v - hIn), 1e-8);
  EXPECT_NEAR(Get("QR"), Get("Q"), 1e-10);

  // From a subcooled start, where VF is flat in the flash's wide fraction,
  // the bubble point on the wide fraction itself reaches the same answer.
  Inflow subcooledStart;
  ASSERT_NO_FATAL_FAILURE(subcooledStart.Make(false));
  ASSERT_NO_FATAL_FAILURE(subcooledStart.Free("QR"));
  ASSERT_NO_FATAL_FAILURE(subcooledStart.Set("PFLASH2(1).VFW", KRValue(-0.5)));
  ASSERT_TRUE(subcooledStart.Solve().ok);
  EXPECT_NEAR(subcooledStart.Get("T"), tBubble, 1e-8);
  EXPECT_NEAR(subcooledStart.Get("Q"), Get("Q"), 1e-8);

  Inflow fixedDuty;
  ASSERT_NO_FATAL_FAILURE(fixedDuty.Make(false));
  const zek::SolveResult surplus = zek::SolveSteadyState(fixedDuty.fs);
  EXPECT_FALSE(surplus.ok);
  // One equation more than unknowns; the host names the condenser a value
  // over, the duty it was given among the values to free, the block that
  // holds it, then the equation it finds left over.
  ASSERT_EQ(surplus.message.rfind("the system is not square: 39 equations, 38 unknowns; degrees of freedom -1: M -1 (", 0), 0u)
      << surplus.message;
  const size_t freed = surplus.message.find(": free one of QR");
  const size_t block = surplus.message.find("; the over-determined block");
  EXPECT_NE(freed, std::string::npos) << surplus.message;
  EXPECT_LT(freed, block) << surplus.message;
  EXPECT_NE(surplus.message.find("; surplus equations:", block), std::string::npos) << surplus.message;
}

// Each duty option at the partial condenser, by hand.
TEST_F(CondenserzorSolve, DutyOptions) {
  struct Case {
    const char* option;
    Values fixed;
    std::function<double(Inflow&)> duty;  // Q by hand from the solved state
  };
  const std::vector<Case> cases = {
      {"Constant temperature", {{"UA", 2.0}, {"TMED", 30.0}},
       [](Inflow& s) { return 2.0 * 0.0036 * (30.0 - s.Get("T")); }},
      {"LMTD", {{"UA", 2.3}, {"TMED_IN", 25.0}, {"HEATCP", 4.2}, {"FL_MED", 10000.0}},
       [](Inflow& s) {
         // Counter-current, medium minus process at each end.
         const double hot = s.Get("TMED_OUT") - s.tDew, cold = 25.0 - s.Get("T");
         const double lmtd = (hot - cold) / std::log(hot / cold);
         EXPECT_NEAR(s.Get("LMTD"), lmtd, 1e-9);
         EXPECT_NEAR(s.Get("Q"), 10000.0 * 4.2 * (25.0 - s.Get("TMED_OUT")) / 1e6, 1e-12);
         return 2.3 * 0.0036 * lmtd;
       }},
      // The medium limits the duty ...
      {"Evaporating", {{"UA", 2.0}, {"TMED", 30.0}, {"FL_MED", 0.15}, {"LAMBDA_HEAT", 2000.0}},
       [](Inflow& s) {
         EXPECT_GT(s.Get("QHT"), -0.15 * 2000.0 * 0.001 - 1.0);
         return std::max(2.0 * 0.0036 * (30.0 - s.Get("T")), -0.15 * 2000.0 * 0.001);
       }},
      // ... or the exchange does.
      {"Evaporating", {{"UA", 2.0}, {"TMED", 30.0}, {"FL_MED", 1.0}, {"LAMBDA_HEAT", 2000.0}},
       [](Inflow& s) { return std::max(2.0 * 0.0036 * (30.0 - s.Get("T")), -2.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Inflow s;
    ASSERT_NO_FATAL_FAILURE(s.Make(true, {{"HEATOPT", KRValue(c.option)}}));
    for (const auto& [path, v] : c.fixed) ASSERT_NO_FATAL_FAILURE(s.Fix(path, v));
    const zek::SolveResult r = s.Solve();
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_LT(s.Get("Q"), 0.0);
    EXPECT_NEAR(s.Get("Q"), c.duty(s), 1e-10);
    EXPECT_NEAR(s.Get("QR"), s.Get("Q"), 1e-12);
    s.ExpectPartialCondenser();
  }
}

// Three quarters of the vapour reach equilibrium with the liquid: the
// product's vapour fraction follows from the equilibrium one, the
// condenser sits at the equilibrium temperature, the vapour leaves with
// the package's enthalpy at its own temperature.
TEST_F(CondenserzorSolve, VapourThermalEfficiency) {
  ASSERT_NO_FATAL_FAILURE(Make(true, {{"THERMALEFFTYPE", KRValue("Vapor")}}));
  ASSERT_NO_FATAL_FAILURE(Fix("QR", -1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("EFF_THERMAL_VAP", 0.75));
  for (const auto& [path, v] : Values{{"T_EQ", 95.0}, {"TV_OUT", 100.0}, {"VF_EQ", 0.5}, {"LF_EQ", 0.5},
                                      {"FV_IN", 100.0}, {"FV_OUT_EQ", 40.0}})
    ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(v)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const double vfEq = Get("VF_EQ");
  ASSERT_GT(vfEq, 0.05);
  ASSERT_LT(vfEq, 0.95);
  EXPECT_NEAR(Get("VF"), vfEq / (0.75 + 0.25 * vfEq), 1e-12);
  EXPECT_NEAR(Get("T"), Get("T_EQ"), 1e-12);
  const double fv = Get("OUT_VAP.F"), fl = Get("OUT_LIQ.F");
  EXPECT_NEAR(fv + fl, kF, 1e-10);
  const std::vector<double> x = Composition("OUT_LIQ.Z"), y = Composition("OUT_VAP.Z");
  for (size_t i = 0; i < kZ.size(); ++i) EXPECT_NEAR(fv * y[i] + fl * x[i], kF * kZ[i], 1e-10) << kNames[i];
  EXPECT_NEAR(Get("OUT_VAP.T"), Get("TV_OUT"), 1e-12);
  EXPECT_NEAR(Get("HV"), pkg.VapourEnthalpy(Get("TV_OUT"), y).v, 1e-12);
  // The equilibrium's heat balance on the three quarters of the vapour
  // that reach it, the vapour product mixing its vapour with the rest at
  // the inlet's enthalpy, and the whole balance by the package's
  // enthalpies, the liquid at T and the product's vapour at TV_OUT.
  const double fvEq = Get("FV_OUT_EQ");
  const std::vector<double> yEq = Composition("Y_EQ");
  EXPECT_NEAR(fl * pkg.LiquidEnthalpy(Get("T"), x).v + fvEq * pkg.VapourEnthalpy(Get("T"), yEq).v - 0.75 * kF * hIn,
              -1.0, 1e-10);
  EXPECT_NEAR(fv * Get("HV"), fvEq * Get("HV_EQ") + 0.25 * kF * hIn, 1e-10);
  EXPECT_NEAR(fl * pkg.LiquidEnthalpy(Get("T"), x).v + fv * Get("HV") - kF * hIn, -1.0, 1e-10);
}

// The liquid subcooled by 5 K: it leaves at T - 5 with the package's
// liquid enthalpy there, and the energy balance closes with it.
TEST_F(CondenserzorSolve, SubcooledLiquid) {
  ASSERT_NO_FATAL_FAILURE(Make(true, {{"SUBCOOLED", KRValue("Yes")}}));
  ASSERT_NO_FATAL_FAILURE(Fix("QR", -1.0));
  ASSERT_NO_FATAL_FAILURE(Fix("DELTA_T_SUB", 5.0));
  ASSERT_NO_FATAL_FAILURE(Set("TL_SUB", KRValue(90.0)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  const std::vector<double> x = Composition("OUT_LIQ.Z"), y = Composition("OUT_VAP.Z");
  EXPECT_NEAR(Get("OUT_LIQ.T"), Get("T") - 5.0, 1e-12);
  EXPECT_NEAR(Get("OUT_LIQ.H"), pkg.LiquidEnthalpy(Get("T") - 5.0, x).v, 1e-12);
  const double fv = Get("OUT_VAP.F"), fl = Get("OUT_LIQ.F");
  EXPECT_NEAR(fl * Get("OUT_LIQ.H") + fv * Get("OUT_VAP.H") - kF * hIn,
              Get("Q"), 1e-10);
  EXPECT_NEAR(Get("Q"), -1.0, 1e-12);
  for (size_t i = 0; i < kZ.size(); ++i)
    EXPECT_NEAR(y[i], VapourPressure(kNames[i], Get("T")) / Get("P") * x[i], 1e-10) << kNames[i];
}

// Water and benzene, which the package splits into a benzene liquid and
// free water: the liquid product mixes the two by the share BETA of
// liquid 1, and its molar volume is the share-weighted sum of the two
// liquids' volumes.
TEST(CondenserzorFreeWater, LiquidProductMixesTheTwoLiquids) {
  using property_test::Append;
  property_test::Sheet s("M.");
  ASSERT_NO_FATAL_FAILURE(s.Add("CONDENSERZOR", "M", condenserzor_test::kWB));
  ASSERT_TRUE(s.fs.ConnectStub("M.OUT_VAP", "")) << s.fs.Error();
  ASSERT_NO_FATAL_FAILURE(s.Set("VALIDPHASES", KRValue("Vapor-Liquid-FreeWater")));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  const std::vector<const char*> names = {"WATER", "BENZENE"};
  const std::vector<double> z = {0.3, 0.7};
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("WATER"), ferrant::FindComponent("BENZENE")});
  const double hIn = pkg.VapourEnthalpy(110.0, z).v;
  for (const auto& [path, v] : Values{{"IN_VAP.F", kF}, {"IN_VAP.P", kPin}, {"IN_VAP.T", 110.0},
                                      {"IN_VAP.H", hIn}, {"RHOVIN", kRhoVin}, {"C0", kC0}, {"QR", -1.5}})
    ASSERT_NO_FATAL_FAILURE(s.Fix(path, v));
  for (size_t i = 0; i < z.size(); ++i) ASSERT_NO_FATAL_FAILURE(s.Fix(Of("IN_VAP.Z", names[i]), z[i]));
  Values start = {{"T", 75.0},    {"VF", 0.5},    {"LF1", 0.3},   {"LF2", 0.2},  {"BETA", 0.6},
                  {"OUT_VAP.F", 50.0}, {"OUT_LIQ.F", 50.0}, {"PFLASH2W(1).VFW", 0.5}, {"PFLASH2W(1).LFW", 0.2}};
  Append(start, property_test::FreeWaterLiquids());
  Append(start, property_test::FreeWaterVapour());
  for (const auto& [path, v] : start) ASSERT_NO_FATAL_FAILURE(s.Set(path, KRValue(v)));
  zek::NewtonOptions tight;
  tight.residualTolerance = 1e-13;
  tight.stepTolerance = 1e-12;
  const zek::SolveResult r = zek::SolveSteadyState(s.fs, tight);
  ASSERT_TRUE(r.ok) << r.message;
  const double lf1 = s.Get("LF1"), lf2 = s.Get("LF2");
  ASSERT_GT(lf1, 0.01);
  ASSERT_GT(lf2, 0.01);
  ASSERT_GT(s.Get("VF"), 0.01);
  const double beta = 1.0 - lf2 / (lf1 + lf2 + 1e-10);
  EXPECT_NEAR(s.Get("BETA"), beta, 1e-12);
  const double t = s.Get("T");
  std::vector<double> x1, x2;
  for (const char* c : names) {
    x1.push_back(s.Get(Of("X1", c)));
    x2.push_back(s.Get(Of("X2", c)));
  }
  const double fv = s.Get("OUT_VAP.F"), fl = s.Get("OUT_LIQ.F");
  EXPECT_NEAR(fv + fl, kF, 1e-10);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_NEAR(s.Get(Of("OUT_LIQ.Z", names[i])), beta * x1[i] + (1 - beta) * x2[i], 1e-12) << names[i];
    // The 1e-10 in BETA's denominator shifts the mixed liquid by about
    // 1e-10 / (LF1 + LF2) of the difference of the two liquids.
    EXPECT_NEAR(fv * s.Get(Of("OUT_VAP.Z", names[i])) + fl * s.Get(Of("OUT_LIQ.Z", names[i])), kF * z[i],
                fl * 1e-10 / (lf1 + lf2))
        << names[i];
  }
  const double rho1 = pkg.LiquidMolarDensity(t, x1).v, rho2 = pkg.LiquidMolarDensity(t, x2).v;
  EXPECT_NEAR(s.Get("RHOL1"), rho1, 1e-10);
  EXPECT_NEAR(s.Get("RHOL2"), rho2, 1e-10);
  EXPECT_NEAR(s.Get("OUT_LIQ.V"), beta / rho1 + (1 - beta) / rho2, 1e-12);
  EXPECT_NEAR(s.Get("OUT_LIQ.V") * s.Get("RHOL"), 1.0, 1e-12);
  EXPECT_NEAR(fl * s.Get("OUT_LIQ.H") + fv * s.Get("OUT_VAP.H") - kF * hIn, -1.5, 1e-10);
}

}  // namespace
