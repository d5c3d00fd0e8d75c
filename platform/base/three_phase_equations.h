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
template <class M, class F>
void ThreePhaseSplit(M& m, F& f) {
  using namespace vandor::dsl;
  auto& list = f.ComponentList;
  auto& X1 = Held(f.X1);
  auto& LF2 = Held(f.LF2);
  auto& VF = Held(f.VF);
  BalanceWithVapour(m, f, 1, X1, [&](const char* c) { return LiquidsOnLiquid1(f, c); });
  LiquidDistribution(m, f, 2);
  VapourFromLiquid(m, f, 3, X1);
  m.block(4, [&] { m.eq("liquid summation", EqualSums(list, X1, Held(f.X2))); });
  m.block(5, [&] { m.eq("vapour summation", EqualSums(list, X1, Held(f.Y))); });
  m.block(6, [&] { m.eq("fractions", Held(f.LF1) + LF2 + VF == 1.0); });
  ClippedFraction(m, 7, "clipped vapour", VF, f.VFW, 1.0);
  ClippedFraction(m, 8, "clipped liquid 2", LF2, f.LFW, 1.0 - VF);
  // Vapour beside liquid 2 alone (liquid 1 absent, LFW past 1 - VF): the
  // equations stay square there, but they hold the vapour against the
  // incipient liquid 1 rather than in equilibrium with liquid 2, so an
  // answer in that region stands at a temperature the heat balance and
  // the phases' equilibrium do not give (water with a little hexane,
  // cooled, ends well below its own dew point).  A millionth stands for
  // none of a phase.
  constexpr double kNone = 1e-6;
  m.refuseAnswer(
      VF > kNone && VF < 1.0 - kNone && f.LFW > 1.0 - VF + kNone,
      [&] {
        return f.PathName() + ": vapour beside liquid 2 alone (VF = {}, LF2 = {}, no liquid 1: LFW = {} past " +
               "1 - VF), a state the three-phase split on liquid 1 does not represent: its vapour is not in " +
               "equilibrium with liquid 2 there" +
               vandor::dsl::InsteadAtAnswer(
                   "give the phases \"Vapor-Liquid-FreeWater\" where liquid 2 is water and the type offers "
                   "them, else \"Vapor-Liquid\" where one liquid forms");
      },
      VF, LF2, f.LFW);
  // The vapour alone (VF at 1) with liquid 2 past its dew point.  The
  // incipient liquid 1 holds the vapour at or above its own dew point, but
  // nothing holds it above liquid 2's: by the distribution and the
  // equilibrium, liquid 2's dew sum, sum Y / K2 over the liquid 2 that
  // stands in activity with liquid 1, is exp((LFW - LF2) - (VFW - VF)).
  // Past 1 the vapour would condense liquid 2 (water at 70 C beside half
  // its own vapour pressure again), a state the split stands in for with
  // the vapour alone at the temperature given, its balance and heat all
  // the vapour's: wrong, not only unrepresented.
  m.refuseAnswer(
      VF >= 1.0 - kNone && (f.LFW - LF2) - (f.VFW - VF) > kNone,
      [&] {
        return f.PathName() + ": the vapour alone (VF = {}) past liquid 2's dew point: liquid 2's dew sum " +
               "exp((LFW - LF2) - (VFW - VF)) = {} passes 1, so liquid 2 condenses from it, which the " +
               "three-phase split on liquid 1 does not represent beside the vapour" +
               vandor::dsl::InsteadAtAnswer(
                   "give the phases \"Vapor-Liquid-FreeWater\" where liquid 2 is water and the type offers "
                   "them, else \"Vapor-Liquid\" where one liquid forms");
      },
      VF, exp((f.LFW - LF2) - (f.VFW - VF)));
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
