// The relief routines of the Vandor stand-in: the homogeneous-equilibrium
// mass flux by integration (Simpson and Diener forms) and the viscosity
// correction factor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_psimpint)
DECLARE_ROUTINE(KR55IF_pdienerint)
DECLARE_ROUTINE(KR55IF_spvisccorr)

namespace {

// An expansion path: inlet pressure, flashing pressure, outlet (or throat)
// pressure, specific volume at the flashing pressure, the fit's α and β and
// the point count.  With α = β = 1 the volume is V_A·P1/p below P1.
struct Path {
  double p = 10.0, p1 = 10.0, pout = 1.0, va = 0.01, alpha = 1.0, beta = 1.0, points = 40.0;
};

RoutineCall SimpsonCall(const Path& s) {
  RoutineCall c;
  c.Real(s.p).Real(s.p1).Real(s.pout).Real(s.va).Real(s.alpha).Real(s.beta).Real(s.points).Outputs(
      {0, 0, 0});
  return c;
}

// Mode 1 critical (third input POUT), mode 0 throat (third input PA).
RoutineCall DienerCall(const Path& s, double mode) {
  RoutineCall c;
  c.Real(s.p)
      .Real(s.p1)
      .Real(s.pout)
      .Real(s.va)
      .Real(s.alpha)
      .Real(s.beta)
      .Real(1e-3)
      .Real(3.858e-10)
      .Real(1.0)
      .Real(mode)
      .Real(s.points)
      .Outputs({0, 0, 0});
  return c;
}

std::vector<double> Run(RoutineCall c, RoutineFn routine) {
  c.Run(routine, 0);
  EXPECT_FALSE(c.Failed());
  return {c.Out(0), c.Out(1), c.Out(2)};
}

// FLUX, PVC, CRITICAL_FLOW.
std::vector<double> Simpson(const Path& s) { return Run(SimpsonCall(s), KR55IF_psimpint); }
std::vector<double> Diener(const Path& s, double mode) {
  return Run(DienerCall(s, mode), KR55IF_pdienerint);
}

// The same flux from the closed-form integral of the fit (β ≠ 1), with
// the largest flux found by bisecting the exact slope of G².
struct Exact {
  Path s;
  double V(double p) const {
    return p >= s.p1 ? s.va : s.va * (1.0 + s.alpha * (std::pow(s.p1 / p, s.beta) - 1.0));
  }
  double dV(double p) const {
    return p >= s.p1 ? 0.0 : -s.va * s.alpha * s.beta * std::pow(s.p1 / p, s.beta) / p;
  }
  double I(double pt) const {  // ∫[pt, P] v dp for pt below P1 ≤ P
    const double b = 1.0 - s.beta;
    return s.va * (s.p - s.p1) +
           s.va * ((1.0 - s.alpha) * (s.p1 - pt) +
                   s.alpha * std::pow(s.p1, s.beta) * (std::pow(s.p1, b) - std::pow(pt, b)) / b);
  }
  double G(double pt) const { return std::sqrt(2e5 * I(pt)) / V(pt); }
  double Peak() const {
    double lo = s.pout, hi = s.p1;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (-V(mid) * V(mid) - 2.0 * I(mid) * dV(mid) >= 0.0 ? lo : hi) = mid;
    }
    return hi;
  }
};


// ---- Simpson form ---------------------------------------------------------------------

TEST(VandorRelief, IsothermalPathMatchesClosedForm) {
  // With v = V_A·P1/p below P1 = 10 bar (V_A = 0.01): G² = 2e5·pt²·((P − P1) +
  // P1·ln(P1/pt))/(V_A·P1²), largest at pt* = P1·exp((P − P1)/P1 − 1/2) with
  // G* = pt*·1000, or at pt* = P1 (liquid choking at the flashing pressure)
  // once P − P1 exceeds P1/2.
  struct Case {
    double p, pout, flux, pvc, critical;
  } cases[] = {{10.0, 1.0, 6065.306597126334, 6.065306597126334, 1.0},
               {12.0, 1.0, 7408.182206817179, 7.4081822068171785, 1.0},
               {14.0, 0.5, 9048.374180359597, 9.048374180359597, 1.0},
               {20.0, 1.0, 14142.13562373095, 10.0, 1.0},
               {10.0, 8.0, 5344.377846692621, 8.0, 0.0},      // outlet above the peak
               {20.0, 12.0, 12649.110640673518, 12.0, 0.0},   // liquid all the way
               {10.0, 12.0, -6324.555320336759, 12.0, 0.0}};  // outlet above the inlet
  for (const auto& c : cases) {
    Path s;
    s.p = c.p;
    s.pout = c.pout;
    const std::vector<double> out = Simpson(s);
    EXPECT_NEAR(out[0], c.flux, 1e-9 * std::fabs(c.flux)) << c.p << " " << c.pout;
    EXPECT_NEAR(out[1], c.pvc, 1e-12 * c.pvc) << c.p << " " << c.pout;
    EXPECT_EQ(out[2], c.critical) << c.p << " " << c.pout;
  }
}

TEST(VandorRelief, FittedPathMatchesExactIntegral) {
  struct Case {
    double p, p1, pout, alpha, beta;
  } cases[] = {{10.0, 10.0, 1.0, 0.4, 0.7},  {15.0, 10.0, 1.0, 0.4, 0.7},
               {10.0, 10.0, 1.0, 2.5, 1.3},  {10.0, 10.0, 8.5, 0.4, 0.7},
               {30.0, 20.0, 2.0, 0.05, 0.9}, {12.0, 9.0, 1.0, 1.2, 0.4}};
  for (const auto& c : cases) {
    Path s;
    s.p = c.p;
    s.p1 = c.p1;
    s.pout = c.pout;
    s.va = 0.002;
    s.alpha = c.alpha;
    s.beta = c.beta;
    const Exact exact{s};
    const double peak = exact.Peak();
    const bool critical = peak > c.pout * (1.0 + 1e-9);
    const double pvc = critical ? peak : c.pout;
    const std::vector<double> out = Simpson(s);
    EXPECT_NEAR(out[0], exact.G(pvc), 1e-7 * exact.G(pvc)) << c.p << " " << c.alpha;
    EXPECT_NEAR(out[1], pvc, 1e-6 * pvc) << c.p << " " << c.alpha;
    EXPECT_EQ(out[2], critical ? 1.0 : 0.0) << c.p << " " << c.alpha;
  }
}

TEST(VandorRelief, PointCountRoundedToEvenAndConverging) {
  Path s;
  s.alpha = 0.4;
  s.beta = 0.7;
  const double exact = Exact{s}.G(Exact{s}.Peak());
  EXPECT_EQ(Simpson(s), [&] {
    Path t = s;
    t.points = 39.0;  // rounds to 40
    return Simpson(t);
  }());
  const auto error = [&](double points) {
    Path t = s;
    t.points = points;
    const std::vector<double> out = Simpson(t);
    EXPECT_TRUE(std::isfinite(out[0])) << points;
    return std::fabs(out[0] - exact) / exact;
  };
  EXPECT_EQ(error(40.4), error(40.0));
  EXPECT_EQ(error(41.0), error(42.0));
  EXPECT_EQ(error(3.0), error(4.0));
  EXPECT_EQ(error(1.0), error(2.0));  // at least one Simpson panel
  EXPECT_EQ(error(0.0), error(2.0));
  EXPECT_EQ(error(NAN), error(2.0));
  EXPECT_LT(error(40.0), error(4.0));
  EXPECT_LT(error(40.0), 1e-7);
}

TEST(VandorRelief, CriticalFlagOnBothSidesOfThePeak) {
  for (const Path& base : {Path{}, Path{15.0, 10.0, 1.0, 0.002, 0.4, 0.7, 40.0}}) {
    const double peak = Simpson(base)[1];
    Path below = base, above = base;
    below.pout = peak * (1.0 - 1e-7);
    above.pout = peak * (1.0 + 1e-7);
    const std::vector<double> critical = Simpson(below), subcritical = Simpson(above);
    EXPECT_EQ(critical[2], 1.0);
    EXPECT_DOUBLE_EQ(critical[1], peak);
    EXPECT_EQ(subcritical[2], 0.0);
    EXPECT_DOUBLE_EQ(subcritical[1], above.pout);
    // The flux is continuous (and flat) where the flag switches.
    EXPECT_NEAR(critical[0], subcritical[0], 1e-10 * critical[0]);
  }
}

TEST(VandorRelief, FluxSmoothInTheVariableInputs) {
  const Path fitted{15.0, 10.0, 1.0, 0.002, 0.4, 0.7, 40.0};
  struct Case {
    const char* name;
    Path s;
    int input;  // 0 P, 1 P1, 2 POUT, 3 V_A
    double at;
  } cases[] = {{"P, critical", fitted, 0, 15.0},
               {"P1, critical", fitted, 1, 10.0},
               {"V_A, critical", fitted, 3, 0.002},
               {"POUT, subcritical", fitted, 2, 9.0},
               {"P, subcritical", {10, 10, 8, 0.01, 1, 1, 40}, 0, 10.5},
               {"P1, subcritical", {12, 10, 8, 0.01, 1, 1, 40}, 1, 10.0}};
  for (const auto& c : cases) {
    for (int output : {0, 1}) {
      const auto f = [&](double x) {
        Path s = c.s;
        double* inputs[] = {&s.p, &s.p1, &s.pout, &s.va};
        *inputs[c.input] = x;
        return Simpson(s)[output];
      };
      SCOPED_TRACE(std::string(c.name) + (output ? " PVC" : " FLUX"));
      ExpectSmoothAt(f, c.at);
    }
  }
  // Across the switch to critical flow in POUT, and across the move of the
  // peak to the flashing pressure in P, the flux keeps a continuous slope.
  const auto byOutlet = [](double pout) {
    Path s;
    s.pout = pout;
    return Simpson(s)[0];
  };
  ExpectSlopeContinuous(byOutlet, 5.0, 7.0, 200);
  const auto byInlet = [](double p) {
    Path s;
    s.p = p;
    return Simpson(s)[0];
  };
  ExpectSlopeContinuous(byInlet, 12.0, 18.0, 200);
}

// ---- Diener form ----------------------------------------------------------------------

TEST(VandorRelief, DienerModes) {
  struct Case {
    Path s;
  } cases[] = {{Path{}},
               {{12.0, 10.0, 1.0, 0.01, 1, 1, 40}},
               {{15.0, 10.0, 1.0, 0.002, 0.4, 0.7, 40}},
               {{10.0, 10.0, 8.0, 0.01, 1, 1, 40}}};
  for (const auto& c : cases) {
    // Critical mode: the Simpson form with flashing from PSAT.
    const std::vector<double> critical = Diener(c.s, 1.0), simpson = Simpson(c.s);
    EXPECT_EQ(critical[0], simpson[0]);
    EXPECT_EQ(critical[1], simpson[1]);
    EXPECT_EQ(critical[2], 1.0);  // area ratio
    // Throat mode: the flux to the given throat pressure, even below the peak.
    for (double pa :
         {simpson[1], std::max(c.s.pout, 0.9 * simpson[1]), 0.5 * (simpson[1] + c.s.p)}) {
      Path t = c.s;
      t.pout = pa;
      const std::vector<double> throat = Diener(t, 0.0);
      EXPECT_EQ(throat[1], pa);
      EXPECT_EQ(throat[2], 1.0);
      EXPECT_LE(throat[0], critical[0] * (1 + 1e-12));
    }
  }
  Path t;
  t.pout = 8.0;  // PA
  EXPECT_NEAR(Diener(t, 0.0)[0], 5344.377846692621, 1e-9 * 5344.4);
  t.pout = 2.0;  // below the peak at 6.065: less than the critical flux
  EXPECT_NEAR(Diener(t, 0.0)[0], std::sqrt(2e5 * 4.0 * std::log(5.0) / 0.1), 1e-9 * 5000.0);
  ExpectSmoothAt(
      [&](double pa) {
        Path u = t;
        u.pout = pa;
        return Diener(u, 0.0)[0];
      },
      6.0);
}

TEST(VandorRelief, CriticalFluxIsTheLargestComputedFlux) {
  // Even with the coarsest rule the returned throat pressure is where the
  // computed flux (the Diener throat mode, same rule) peaks.
  for (double points : {2.0, 4.0, 40.0}) {
    const Path s{10.0, 10.0, 0.1, 0.002, 0.05, 0.9, points};
    const std::vector<double> critical = Diener(s, 1.0);
    for (double shift : {-1e-4, 1e-4}) {
      Path t = s;
      t.pout = critical[1] * (1.0 + shift);
      EXPECT_LT(Diener(t, 0.0)[0], critical[0]) << points << " " << shift;
    }
  }
}

// ---- no write-back --------------------------------------------------------------------

TEST(VandorRelief, InputsAreNeverWritten) {
  const Path fitted{15.0, 10.0, 1.0, 0.002, 0.4, 0.7, 41.0};
  RoutineCall viscosity;
  viscosity.Real(2500.0).Outputs({0});
  struct Case {
    const char* name;
    RoutineCall call;
    RoutineFn routine;
    int inputWords;
  } cases[] = {{"psimpint", SimpsonCall(fitted), KR55IF_psimpint, 7},
               {"pdienerint critical", DienerCall(fitted, 1.0), KR55IF_pdienerint, 11},
               {"pdienerint throat", DienerCall(fitted, 0.0), KR55IF_pdienerint, 11},
               {"spvisccorr", viscosity, KR55IF_spvisccorr, 1}};
  for (auto& c : cases) {
    const std::vector<uint64_t> before = Words(c.call, c.inputWords);
    for (int type : {0, 1, 4}) c.call.Run(c.routine, type);
    EXPECT_FALSE(c.call.Failed()) << c.name;
    EXPECT_EQ(Words(c.call, c.inputWords), before) << c.name;
  }
}

// ---- viscosity correction -------------------------------------------------------------

double Correction(double re) {
  RoutineCall c;
  c.Real(re).Outputs({0});
  c.Run(KR55IF_spvisccorr, 0);
  EXPECT_FALSE(c.Failed());
  return c.Out(0);
}

TEST(VandorRelief, ViscosityCorrectionFactor) {
  // 1/(0.9935 + 2.878·Re^-0.5 + 342.75·Re^-1.5), at most 1.
  struct Case {
    double re, kv;
  } cases[] = {{1e2, 0.6157445891444229},
               {1e3, 0.912950983920491},
               {1e4, 0.9778777168804429},
               {1e5, 0.9973949303006829},
               {-1e3, 0.912950983920491},  // a reverse flow alike
               {1e7, 1.0}};                // the correlation's 1/0.9935 clamped
  for (const auto& c : cases) EXPECT_NEAR(Correction(c.re), c.kv, 1e-12) << c.re;
  const double still = Correction(0.0);
  EXPECT_TRUE(std::isfinite(still));
  EXPECT_GE(still, 0.0);
  EXPECT_LT(still, 1e-15);
  // Rising to the clamp and staying there, without a jump.
  double previous = Correction(10.0);
  for (double re = 10.0; re < 1e8; re *= 1.05) {
    const double kv = Correction(re);
    EXPECT_GE(kv, previous) << re;
    EXPECT_LE(kv, 1.0) << re;
    EXPECT_LT(kv - previous, 0.03) << re;
    previous = kv;
  }
  for (double re : {30.0, 500.0, 2e4}) ExpectSmoothAt(Correction, re);
}

}  // namespace
