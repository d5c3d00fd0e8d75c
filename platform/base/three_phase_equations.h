// The vapour-liquid-liquid split built on liquid 1, shared by the
// three-phase flash (ZQ_PROPS_FLASH3) and the three-phase flash of a
// holder's state (ZQ_PROPS_FLASH3_EXT); the equations are explained at
// ZQ_PROPS_FLASH3.  Members are read through Held, so the state may be the
// model's own or its holder's.  A model with an EFFTYPE member applies the
// Murphree efficiency to the vapour as the two-phase flash does:
//   Y(i) = (1 - EFF) YIN(i) + EFF exp(VF - VFW) K(i) X1(i).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "platform/base/flash_equations.h"
#include "platform/base/liquid_liquid_models.h"

namespace ferrant_detail {

// Blocks 1 to 8: balance, distribution, equilibrium, summations, fractions
// and the two clipped fractions.
//
// The vapour meets liquid 1 where liquid 1 stands, and liquid 2 where
// liquid 1 is absent.  By the distribution, γ2 X2 = exp(LF2 - LFW) γ1 X1:
// where both liquids stand (LF2 = LFW) or liquid 2 is absent (LFW <= 0,
// LF2 = 0) the factor is 1, and the incipient liquid 1 beside liquid 2
// alone (LFW past LF2 = 1 - VF) has the activities of liquid 2 over that
// factor, S = sum z γ2 / γ1 of the stability test, below 1.  Held against
// that incipient liquid the vapour would form once liquid 2's bubble sum
// passed S rather than 1 (water with a millionth of toluene at 25 C,
// whose bubble pressure is a thirtieth of 1 atm, boiled), and beside
// liquid 2 alone it would stand out of equilibrium with it.  So the
// vapour's factor carries the shift LF2 - max(0, LFW), 0 wherever liquid
// 1 stands, ln S where it is absent:
//   Y(i) = exp(VF - VFW + LF2 - max(0, LFW)) K(i) X1(i),
// and the vapour stands beside liquid 2 alone in equilibrium with it
// (exp(VFW - VF) liquid 2's bubble sum), and alone until the liquid whose
// dew sum is the larger condenses.
template <class M, class F>
void ThreePhaseSplit(M& m, F& f) {
  using namespace vandor::dsl;
  auto& list = f.ComponentList;
  auto& X1 = Held(f.X1);
  auto& LF1 = Held(f.LF1);
  auto& LF2 = Held(f.LF2);
  auto& VF = Held(f.VF);
  auto shift = [&] { return LF2 - max(0.0, f.LFW); };
  BalanceWithShiftedVapour(m, f, 1, X1, shift, [&](const char* c) { return LiquidsOnLiquid1(f, c); });
  LiquidDistribution(m, f, 2);
  VapourFromShiftedLiquid(m, f, 3, X1, shift);
  m.block(4, [&] { m.eq("liquid summation", EqualSums(list, X1, Held(f.X2))); });
  m.block(5, [&] { m.eq("vapour summation", EqualSums(list, X1, Held(f.Y))); });
  m.block(6, [&] { m.eq("fractions", LF1 + LF2 + VF == 1.0); });
  ClippedFraction(m, 7, "clipped vapour", VF, f.VFW, 1.0);
  // Liquid 2's top, 1 - VF, is where liquid 1 ends: a run-time condition.
  ClippedLiquid2(m, f, 8, "clipped liquid 2", 1.0 - VF);
  // Both liquids standing at one composition: the trivial copy, where any
  // share of the one liquid between the two solves the other rows.  Either
  // liquid alone with the other its incipient copy is an answer: liquid 1
  // alone where the liquid is one whatever its split (an ideal liquid, one
  // component), liquid 2 alone where its trace is far below its
  // solubility (toluene at 1e-6 in water at 25 C, a hundredth of it) and
  // the stability test from it has no stationary point but the trivial
  // one.  Each stands on a bound of the wide fraction LFW (0 or 1 - VF).
  // With liquid 1 absent the clip holds the one liquid as liquid 2 on both
  // sides of its bound (ClippedLiquid2), and with liquid 2 absent the clip
  // holds its share at 0 there the same way.  Liquid 1 alone starts beyond
  // its bound on the one-liquid side, where the matrix is regular
  // (LiquidDistribution): a tenth inside where the liquid is one whatever
  // its split, just past the bound where its trace is far below its
  // solubility (water 1e-4 in toluene at 110 C), the package's answer
  // itself (ThreePhaseSplitOf).  Liquid 2 alone
  // starts at the package's answer itself, just past its bound
  // (Liquid2AloneSplit); beside vapour liquid 2's bound is 1 - VF, which
  // moves as VF converges: the start of a vapour beside liquid 2 with
  // liquid 1 its copy (water 0.9 with benzene at 1 bar and 92 C) stands at
  // the package's answer too, just past that bound (ThreePhaseSplitOf).
  // A millionth stands for none of a phase and for the same composition.
  constexpr double kNone = 1e-6;
  m.refuseAnswer(
      LF1 > kNone && LF2 > kNone &&
          sum(list, [&](const char* c) { return abs(X1(c) - Held(f.X2)(c)); }) < kNone,
      [&] {
        return f.PathName() + ": two liquids of one composition (LF1 = {}, LF2 = {}, the sum of |X1 - X2| " +
               "{}): the feed forms one liquid, and every share of it between the two liquids is an answer " +
               "of the three-phase split on liquid 1" +
               vandor::dsl::InsteadAtAnswer(
                   "give the phases \"Vapor-Liquid\" (one liquid forms), or \"Vapor-Liquid-FreeWater\" where the "
                   "type offers them");
      },
      LF1, LF2, sum(list, [&](const char* c) { return abs(X1(c) - Held(f.X2)(c)); }));
}

// Blocks 10 to 17: the ratios from the activities and the ideal ratios,
// and the three phases' properties.
template <class M, class F>
void ThreePhasePhases(M& m, F& f) {
  DistributionRatios(m, f, 10);
  NonidealRatios(m, f, 11);
  ActivityCall(m, f, 12, "activity1", f.X1, f.GAMMA1);
  ActivityCall(m, f, 13, "activity2", f.X2, f.GAMMA2);
  KValuesCall(m, f, 14, "kvalues", f.X1, f.KID);
  TwoLiquidCalls(m, f, 15);
  VapourCall(m, f, 17, "vapour", f.Y, f.HV, f.RHOV, f.MWV);
}

// The starting point: distinct liquids (the trivial X1 = X2 is singular),
// at the pair's NRTL split, liquid 2 the denser, water-rich one, and the
// vapour in equilibrium with the starting liquid 1.  s = sum K X1 is its
// bubble sum: below the liquid's bubble point (s < 1) the wide fraction
// that makes the vapour incipient is ln s, above it the vapour takes the
// whole feed (VFW = 1 + ln s); in between, VFW 0 or 1.
template <class A, class F>
void ThreePhaseStart(A& a, F& f) {
  const LiquidLiquidStart start = LiquidLiquidAssignments(a, f);
  const VapourOnLiquid1Start vapour =
      VapourOnLiquid1Assignments(a, f, start.x1, start.gamma1, 10, 12);
  const double logBubble = vapour.hasVapour() ? std::log(vapour.bubble) : 0.0;
  a(4, f.VFW, logBubble > 0.0 ? 1.0 + logBubble : logBubble);
}

}  // namespace ferrant_detail
