// The pipe-flow routines of the Vandor stand-in: friction factor, pipe-point
// and distributed-pipe pressure-drop terms, sonic velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_SPPCBR)
DECLARE_ROUTINE(KR55IF_SPPINT)
DECLARE_ROUTINE(KR55IF_SPPINT3)
DECLARE_ROUTINE(KR55IF_SPPMOM)
DECLARE_ROUTINE(KR55IF_SPPSON)
DECLARE_ROUTINE(KR55IF_SPPSONH)
DECLARE_ROUTINE(KR55IF_SPPSONHP)

namespace {

// ---- calls ----------------------------------------------------------------------------

double Friction(double re, double relRough) {
  RoutineCall c;
  c.Real(re).Real(relRough).Outputs({0});
  c.Run(KR55IF_SPPCBR, 0);
  EXPECT_FALSE(c.Failed());
  return c.Out(0);
}

// A pipe point, with the packed-bed data used by the SPPINT3 form only.
struct Point {
  double diam = 0.1, dx = 10.0, eff = 1.0, relruf = 1e-4;
  double voidage = 1.0, diaPart = 0.0, sphericity = 1.0;
  double vel = 2.0, lfvol = 1.0, rhoml = 1000.0, rhomv = 1.0, visl = 1.0, visg = 0.01;
};

// DIAM, DX, EFF, ANGLE, RELRUF: the pipe, first in both forms.
void PipeInputs(RoutineCall& c, const Point& p) {
  c.Real(p.diam).Real(p.dx).Real(p.eff).Real(0.3).Real(p.relruf);
}

// LFVOL (LAMBDA), RHOML, RHOMV, SIGMA1, VISL, VISG, HLDTYP, FRICTYP: the
// phases, last in both forms.
void PhaseInputs(RoutineCall& c, const Point& p) {
  c.Real(p.lfvol).Real(p.rhoml).Real(p.rhomv).Real(0.05).Real(p.visl).Real(p.visg);
  c.Text("Homogeneous").Text("Churchill");
}

RoutineCall PointCall(const Point& p, bool packedForm) {
  RoutineCall c;
  PipeInputs(c, p);
  if (packedForm) c.Real(p.voidage).Real(p.diaPart).Real(p.sphericity);
  c.Real(p.vel).Real(5.0);
  PhaseInputs(c, p);
  c.Outputs({0, 0, 0});
  return c;
}

// ML_FAC, DP_FRIC_C, DP_ACC.
std::vector<double> RunPoint(const Point& p, bool packedForm) {
  RoutineCall c = PointCall(p, packedForm);
  c.Run(packedForm ? KR55IF_SPPINT3 : KR55IF_SPPINT, 0);
  EXPECT_FALSE(c.Failed());
  return {c.Out(0), c.Out(1), c.Out(2)};
}

RoutineCall ElementCall(const Point& p) {
  RoutineCall c;
  PipeInputs(c, p);
  c.Real(p.vel).Real(720.0).Real(0.2).Real(5.0);
  PhaseInputs(c, p);
  c.Outputs({0, 0});
  return c;
}

// ML_FAC1, DP_CONST.
std::vector<double> RunElement(const Point& p, int callType = 0) {
  RoutineCall c = ElementCall(p);
  c.Run(KR55IF_SPPMOM, callType);
  EXPECT_FALSE(c.Failed());
  return {c.Out(0), c.Out(1)};
}

// ---- smoothness -----------------------------------------------------------------------


// ---- friction factor ------------------------------------------------------------------

TEST(VandorPipes, FrictionFactorFollowsChurchill) {
  // Values of Churchill's formula evaluated directly.
  struct Case {
    double re, relRough, f;
  } cases[] = {{100.0, 0.0, 0.64},  // laminar: 64/Re
               {2000.0, 0.0, 0.03204331742866256},
               {5000.0, 0.0, 0.0378872420850102},
               {1e5, 0.0, 0.01787482162819732},
               {1e5, 1e-4, 0.018462624566280075},
               {1e6, 1e-3, 0.020021956409965864},
               {1e8, 1e-2, 0.03788461350427493},
               {-1e5, 1e-4, 0.018462624566280075}};  // a reverse flow's factor is the same
  for (const auto& c : cases)
    EXPECT_NEAR(Friction(c.re, c.relRough), c.f, 1e-9 * c.f) << c.re << " " << c.relRough;
  // Against Colebrook's 0.019943 for a fully rough pipe.
  EXPECT_NEAR(Friction(1e6, 1e-3), 0.019943, 0.01 * 0.019943);
  // Creeping flow keeps 64/Re down to a Reynolds number of 1e-3; below it
  // |Re| is rounded off, to 3/8 of that at rest, where the factor is flat:
  // a step of the template's size (1e-6) moves it by a few parts in 1e7,
  // not by the factor's size.
  EXPECT_NEAR(Friction(0.01, 1e-4), 6400.0, 1e-9 * 6400.0);
  EXPECT_NEAR(Friction(-1e-3, 1e-4), 64000.0, 1e-9 * 64000.0);
  const double atRest = Friction(0.0, 1e-4);
  EXPECT_NEAR(atRest, 64.0 / 0.375e-3, 1e-9 * atRest);
  EXPECT_NEAR(Friction(1e-6, 1e-4), atRest, 1e-5 * atRest);
  EXPECT_NEAR(Friction(-1e-6, 1e-4), Friction(1e-6, 1e-4), 1e-12 * atRest);
}

TEST(VandorPipes, FrictionFactorSmoothThroughTransitionAndZero) {
  const auto f = [](double re) { return Friction(re, 1e-4); };
  ExpectSlopeContinuous(f, 1500.0, 6000.0, 1000);
  ExpectSlopeContinuous(f, 2e4, 2e5, 200);
  for (double re : {50.0, 2300.0, 3000.0, 4000.0, 1e5, 1e7}) ExpectSmoothAt(f, re);
}

// ---- pipe point -----------------------------------------------------------------------

TEST(VandorPipes, PointDropsAtHandComputedStates) {
  Point water;  // Re = 999.89·1000·2·0.1/1 = 199978, f = 0.016397052741064806
  Point inefficient = water;
  inefficient.eff = 0.8;
  Point laminar = water;  // Re ≈ 10: Hagen-Poiseuille 64·μ·L·v/(2D²)
  laminar.visl = 1000.0;
  laminar.vel = 0.1;
  Point twoPhase;  // ρ = 254, μ = 0.164 cP, Re = 387152.5, f = 0.01588247806848934
  twoPhase = {0.05, 2.0, 1.0, 2e-4, 1.0, 0.0, 1.0, 5.0, 0.3, 800.0, 20.0, 0.5, 0.02};
  Point atRest = water;
  atRest.vel = 0.0;
  struct Case {
    const char* name;
    Point point;
    double drop;  // bar
  } cases[] = {{"water", water, 0.032794105482129604},
               {"efficiency 0.8", inefficient, 0.032794105482129604 / 0.64},
               {"laminar", laminar, 0.03200352038724259},
               {"two-phase", twoPhase, 0.02017074714698146},
               {"at rest", atRest, 0.0}};
  for (const auto& c : cases) {
    for (bool packedForm : {false, true}) {  // the SPPINT3 form with an empty pipe
      const std::vector<double> out = RunPoint(c.point, packedForm);
      EXPECT_DOUBLE_EQ(out[0], c.point.lfvol) << c.name;
      EXPECT_NEAR(out[1], c.drop, 1e-9 * c.drop) << c.name;
      EXPECT_EQ(out[2], 0.0) << c.name;
    }
  }
}

TEST(VandorPipes, PackedBedFollowsErgun) {
  Point bed;
  bed.dx = 1.0;
  bed.vel = 0.1;
  bed.voidage = 0.4;
  bed.diaPart = 0.005;
  bed.sphericity = 0.8;
  // 150·μ(1−ε)²v/(ε³(φd)²) + 1.75·ρ(1−ε)v²/(ε³φd), μ = 1/999.89 Pa·s, in bar.
  EXPECT_NEAR(RunPoint(bed, true)[1], 0.46289642641940604, 1e-12);
  Point inefficient = bed;
  inefficient.eff = 0.5;
  EXPECT_NEAR(RunPoint(inefficient, true)[1], 4.0 * 0.46289642641940604, 1e-11);
  // Voidage 1 or no particle diameter: an empty pipe.
  Point open = bed, noParticles = bed;
  open.voidage = 1.0;
  noParticles.diaPart = 0.0;
  EXPECT_DOUBLE_EQ(RunPoint(open, true)[1], RunPoint(bed, false)[1]);
  EXPECT_DOUBLE_EQ(RunPoint(noParticles, true)[1], RunPoint(bed, false)[1]);
  // The viscous and inertial terms together through zero velocity.
  const auto drop = [&](double v) {
    Point p = bed;
    p.vel = v;
    return RunPoint(p, true)[1];
  };
  ExpectSlopeContinuous(drop, -0.05, 0.05, 400);
  EXPECT_GT(drop(1e-6), 0.0);
}

TEST(VandorPipes, DropFollowsTheVelocitySign) {
  Point bed;
  bed.voidage = 0.4;
  bed.diaPart = 0.005;
  Point twoPhase;
  twoPhase.lfvol = 0.4;
  struct Case {
    const char* name;
    Point point;
    bool packedForm;
  } cases[] = {{"pipe", Point{}, false},
               {"two-phase", twoPhase, false},
               {"pipe, SPPINT3", Point{}, true},
               {"bed", bed, true}};
  for (const auto& c : cases) {
    for (double v : {1e-4, 0.3, 2.0, 20.0}) {
      Point forward = c.point, reverse = c.point;
      forward.vel = v;
      reverse.vel = -v;
      const double dp = RunPoint(forward, c.packedForm)[1];
      EXPECT_GT(dp, 0.0) << c.name << " " << v;
      EXPECT_DOUBLE_EQ(RunPoint(reverse, c.packedForm)[1], -dp) << c.name << " " << v;
    }
  }
}

TEST(VandorPipes, PointDropSmoothInItsInputs) {
  Point p;
  p.lfvol = 0.6;
  p.visl = 10.0;  // Re ≈ 1e4·v: laminar below about 0.23 m/s
  const auto byVelocity = [&](double v) {
    Point q = p;
    q.vel = v;
    return RunPoint(q, false)[1];
  };
  ExpectSlopeContinuous(byVelocity, -1.0, 1.0, 400);  // through zero and the transition
  for (double v : {-3.0, -0.01, 0.0, 0.05, 0.2, 0.5, 3.0}) ExpectSmoothAt(byVelocity, v);
  const auto byFraction = [&](double x) {
    Point q = p;
    q.lfvol = x;
    return RunPoint(q, false)[1];
  };
  const auto byDiameter = [&](double d) {
    Point q = p;
    q.diam = d;
    return RunPoint(q, false)[1];
  };
  for (double x : {0.0, 0.3, 1.0}) ExpectSmoothAt(byFraction, x);
  for (double d : {0.02, 0.1, 0.5}) ExpectSmoothAt(byDiameter, d);
}

// ---- distributed-pipe element ---------------------------------------------------------

TEST(VandorPipes, ElementCoefficientGivesThePointDrop) {
  // The model forms DP_CONST·v: at every velocity, rest and the laminar
  // range included, that is the pipe point's drop.
  Point p;
  p.lfvol = 0.7;
  p.eff = 0.9;
  for (double v : {-4.0, -0.2, -1e-3, -1e-6, 0.0, 1e-6, 5e-4, 1e-3, 0.2, 4.0}) {
    p.vel = v;
    const std::vector<double> element = RunElement(p);
    EXPECT_DOUBLE_EQ(element[0], 0.7) << v;  // no slip
    EXPECT_GT(element[1], 0.0) << v;
    EXPECT_TRUE(std::isfinite(element[1])) << v;
    const double drop = RunPoint(p, false)[1];
    EXPECT_NEAR(element[1] * v, drop, 1e-12 * std::fabs(drop) + 1e-18) << v;
  }
  // For a real flow the coefficient is f·(L/D)·ρ·|v|/2 in bar·s/m.
  Point water;
  EXPECT_NEAR(RunElement(water)[1] / std::fabs(water.vel) * 4.0, 0.032794105482129604, 1e-5 * 0.0328);
}

TEST(VandorPipes, ElementPreCallComputesAsAResidualCall) {
  Point p;
  p.lfvol = 0.5;
  EXPECT_EQ(RunElement(p, 1), RunElement(p, 0));
}

TEST(VandorPipes, ElementSmoothInVelocity) {
  Point p;
  const auto coefficient = [&](double v) {
    Point q = p;
    q.vel = v;
    return RunElement(q)[1];
  };
  for (double v : {0.01, 0.5, 5.0, -5.0}) ExpectSmoothAt(coefficient, v);
  ExpectSlopeContinuous(coefficient, 0.5, 5.0, 100);
}

// A reversing flow passes through zero: the coefficient has neither a
// corner there nor a bend too short for the template's forward step.  It
// is the laminar resistance 32·μ·L/D² (over the efficiency factor's
// square) at rest, the same either way, and larger in turbulent flow.
TEST(VandorPipes, ElementSmoothThroughZeroFlow) {
  Point p;
  p.rhomv = 5.6;
  p.lfvol = 0.0;
  p.visg = 0.0178;  // nitrogen near 5 bar: laminar below about 0.06 m/s
  const auto coefficient = [&](double v) {
    Point q = p;
    q.vel = v;
    return RunElement(q)[1];
  };
  ExpectSlopeContinuous(coefficient, -3e-3, 3e-3, 601);
  // 32 mu L / D^2, mu in cP (1e-3 Pa s), in bar s/m.
  EXPECT_NEAR(coefficient(0.0), 32 * 0.0178e-3 * p.dx / (p.diam * p.diam) / 1e5, 1e-3 * coefficient(0.0));
  EXPECT_DOUBLE_EQ(coefficient(-4e-4), coefficient(4e-4));
  EXPECT_LT(coefficient(0.0), coefficient(1.0));
}

// ---- sonic velocity -------------------------------------------------------------------

struct SonicCase {
  double t, mw, c;
};

double Sonic(RoutineFn routine, double first, double mw, int components, bool polymer) {
  RoutineCall c;
  c.Real(first).Real(3.0).RealArray(std::vector<double>(components, 1.0 / std::max(components, 1)),
                                    {components});
  c.Real(mw).Integer(1);
  if (polymer) c.Real(0.1).RealArray({0.5, 0.5}, {2}).Real(0.2);
  c.Outputs({0});
  c.Run(routine, 0);
  EXPECT_FALSE(c.Failed());
  return c.Out(0);
}

TEST(VandorPipes, SonicVelocityOfAnIdealGas) {
  // sqrt(1.3·8314.46·(T + 273.15)/MW)
  const SonicCase cases[] = {{25.0, 28.97, 333.5276623354883},
                             {200.0, 16.04, 564.6585915786998},
                             {25.0, 0.0, 1795.1721710465545}};  // molar weight floored at 1
  for (const auto& c : cases)
    for (int components : {0, 3})
      EXPECT_NEAR(Sonic(KR55IF_SPPSON, c.t, c.mw, components, false), c.c, 1e-9 * c.c);
  // The enthalpy forms use 25 C whatever the enthalpy.
  for (double h : {-2e8, 0.0, 5e7}) {
    EXPECT_NEAR(Sonic(KR55IF_SPPSONH, h, 28.97, 2, false), 333.5276623354883, 1e-9 * 333.5);
    EXPECT_NEAR(Sonic(KR55IF_SPPSONHP, h, 28.97, 2, true), 333.5276623354883, 1e-9 * 333.5);
  }
  // Below absolute zero still a positive divisor.
  const double cold = Sonic(KR55IF_SPPSON, -400.0, 28.97, 1, false);
  EXPECT_GT(cold, 0.0);
  EXPECT_TRUE(std::isfinite(cold));
  ExpectSmoothAt([](double t) { return Sonic(KR55IF_SPPSON, t, 28.97, 1, false); }, 25.0);
}

// ---- no write-back --------------------------------------------------------------------

TEST(VandorPipes, InputsAreNeverWritten) {
  Point p;
  p.voidage = 0.4;
  p.diaPart = 0.005;
  p.lfvol = 0.5;
  struct Case {
    const char* name;
    RoutineCall call;
    RoutineFn routine;
    int inputWords;
  };
  RoutineCall friction;
  friction.Real(1e5).Real(1e-4).Outputs({0});
  RoutineCall sonic;
  sonic.Real(25.0)
      .Real(3.0)
      .RealArray({0.5, 0.5}, {2})
      .Real(20.0)
      .Integer(1)
      .Real(0.1)
      .RealArray({0.5, 0.5}, {2})
      .Real(0.2)
      .Outputs({0});
  Case cases[] = {{"SPPCBR", friction, KR55IF_SPPCBR, 2},
                  {"SPPINT", PointCall(p, false), KR55IF_SPPINT, 13 + 10},
                  {"SPPINT3", PointCall(p, true), KR55IF_SPPINT3, 16 + 10},
                  {"SPPMOM", ElementCall(p), KR55IF_SPPMOM, 15 + 10},
                  {"SPPSON", sonic, KR55IF_SPPSON, 10},
                  {"SPPSONH", sonic, KR55IF_SPPSONH, 10},
                  {"SPPSONHP", sonic, KR55IF_SPPSONHP, 10}};
  for (auto& c : cases) {
    const std::vector<uint64_t> before = Words(c.call, c.inputWords);
    for (int type : {0, 1, 4}) c.call.Run(c.routine, type);
    EXPECT_FALSE(c.call.Failed()) << c.name;
    EXPECT_EQ(Words(c.call, c.inputWords), before) << c.name;
  }
}

}  // namespace
