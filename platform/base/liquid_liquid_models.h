// Liquid-liquid split (ZQ_PROPS_LLE) at the temperature, pressure and
// overall composition Z of its own component list: the split LF1/LF2, the
// liquids' compositions X1, X2, the mixture enthalpy H and each liquid's
// enthalpy, molar density, molar weight and mass density.
//
// Further notes: README.md in this folder, section "liquid_liquid_models.h".
#pragma once
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

// Starting point of a liquid-liquid split of the named components at T
// (°C): liquid 2 started rich in the carriers (the key components `keys`
// present in the list, unless none or all are; else WATER, else the first
// component), liquid 1 rich in the rest, then refined by successive
// substitution on the package's NRTL model for an equal-parts feed of the
// two, so that the split starts at an equilibrium of the pair.  Where the
// component table lacks a component, or the refinement finds no split or
// collapses onto one liquid, the crude rich/lean start is kept with γ = 1.
// The caller makes the vectors at the list's size and the routine only
// writes into them: a model's code in another shared object then releases
// blocks its own allocator made.
struct LiquidLiquidStart {
  explicit LiquidLiquidStart(std::size_t n) : x1(n), x2(n), gamma1(n, 1.0), gamma2(n, 1.0) {}
  std::vector<double> x1, x2, gamma1, gamma2;
  double lfw = 0.5;
};
void StartingLiquidLiquid(const std::vector<std::string>& components, double tC,
                          const std::vector<std::string>& keys, LiquidLiquidStart& start);

// The liquids' start at the pair's split, sequence numbers 4 to 9: LFW,
// X1, X2, KLL, γ1 and γ2 as StartingLiquidLiquid gives them at the model's
// temperature (its own or its holder's).  Distinct liquids from the start:
// the trivial X1 = X2 is singular.
template <class A, class F>
LiquidLiquidStart LiquidLiquidAssignments(A& a, F& f) {
  using namespace vandor::dsl;
  std::vector<std::string> names, keys;
  for (const char* c : each(f.ComponentList)) names.emplace_back(c);
  // A kind that identifies its liquids by key components starts liquid 2
  // rich in them; "Density" (or an empty key set) keeps the carrier start.
  if constexpr (requires { f.KEYCOMPS; f.LIQIDMETHOD; })
    if (is(f.LIQIDMETHOD, "Key-Components"))
      for (const char* c : each(f.KEYCOMPS)) keys.emplace_back(c);
  LiquidLiquidStart start(names.size());
  StartingLiquidLiquid(names, Held(f.T).v(), keys, start);
  a(4, f.LFW, start.lfw);
  std::size_t k = 0;
  for (const char* c : each(f.ComponentList)) {
    a(5, Held(f.X1)(c), start.x1[k]);
    a(6, Held(f.X2)(c), start.x2[k]);
    a(7, f.KLL(c), start.gamma1[k] / start.gamma2[k]);
    a(8, f.GAMMA1(c), start.gamma1[k]);
    a(9, f.GAMMA2(c), start.gamma2[k]);
    ++k;
  }
  return start;
}

// The pieces of a split built on liquid 1 with liquid 2 distributed from it
// (ZQ_PROPS_LLE, the three-phase flashes), over a model with X1, X2, LF1,
// LF2 (its own or its holder's), LFW and KLL:
//   LiquidsOnLiquid1   the liquids' share of the balance on liquid 1,
//                      LF1 + LF2 exp(LF2 - LFW) KLL(i);
//   LiquidDistribution X2(i) = exp(LF2 - LFW) KLL(i) X1(i), "distribution",
//                      its factor on liquid 2's side past LFW = 1;
//   DistributionRatios KLL(i) γ2(i) = γ1(i), "ratio".
template <class F>
auto LiquidsOnLiquid1(F& f, const char* c) {
  using namespace vandor::dsl;
  auto& LF2 = Held(f.LF2);
  return Held(f.LF1) + LF2 * exp(LF2 - f.LFW) * f.KLL(c);
}
// Liquid 2's distribution on liquid 1.  Past LFW = 1 (liquid 1 absent)
// its factor is written on liquid 2's side, by the distance b =
// max(0, LFW - 1) past that bound:
//   X2(i) exp(b) = exp(LF2 - LFW + b) KLL(i) X1(i),
// the same relation (b is 0 elsewhere).  So past the bound the summation
// Σ X1 = Σ X2 is convex in LFW, as it is below 0 (liquid 2 absent), and
// Newton's iterates approach the bound from the one-liquid side, where
// the matrix is regular, rather than cross it onto the split.  That
// matters where the incipient liquid 1 is the water-rich liquid 2's copy
// at the bound (a trace far below its solubility, whose stability test
// has only the trivial stationary point): on the split every share of the
// one liquid between the two solves all rows but the clip's, which pins
// it (ClippedLiquid2).  With the factor on liquid 1's
// side the first step from beyond crossed the bound, the balance's own
// exp(LF2 - LFW) of liquid 2's share being concave there.  The bound is
// 1, liquid 2's own where no vapour stands, rather than the three-phase
// clip's 1 - VF, so that the row reads no unknown the relation does not.
template <class M, class F>
void LiquidDistribution(M& m, F& f, int block) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    const auto beyond = max(0.0, f.LFW - 1.0);
    for (const char* c : each(f.ComponentList))
      m.eq("distribution", Held(f.X2)(c) * exp(beyond) ==
                               exp(Held(f.LF2) - f.LFW + beyond) * f.KLL(c) * Held(f.X1)(c));
  });
}
// A millionth: below it a sum of |X1 - X2| stands for one composition,
// and a phase's fraction for none of it.
inline constexpr double kOneComposition = 1e-6;
// Liquid 2's fraction from the wide one, statement `name` of block
// `block`, `upper` liquid 2's bound (1, or 1 - VF beside vapour), where
// liquid 1 ends: the clip with that end a run-time condition, "liquid 1
// stands" (ClippedFractionToAnEnd).  Liquid 1 stands below the bound but
// where the liquids stand at one composition and liquid 1 is absent (LF1
// below a millionth).  They are then one liquid, liquid 2, held at that
// bound on both sides of it and on it,
//   LF2 = upper,
// with none of LFW's slope (ClippedFractionToAnEnd), so that liquid 1's
// share is exactly 0.  Short of the bound the clip (LF2 = LFW) left every
// share of the one liquid between the two an answer, the matrix singular
// along the shift of it from one to the other.  That matters at the bound
// itself: where liquid 1 is liquid 2's incipient copy (a trace far below
// its solubility, whose stability test has only the trivial stationary
// point, S = 1) the answer stands on LFW = upper, and a step that ended
// just short of it (a run's corrector, LF1 = 2.6e-13) found the singular
// matrix there and went along the shift.  So liquid 1's share is held at
// 0 on both sides of the bound and on it, where the rows are the same and
// regular, and the branch, once taken, keeps LF1 far below the millionth its
// condition reads.  The condition's margin stays far from 0 while the
// liquids differ or liquid 1 stands (a split's LF1 is no event while it
// stands apart), so that only a state that is one liquid turns it there.
// The lower end LFW = 0, where liquid 2 ends, holds the mirror state the
// same way: liquid 2 the incipient copy of liquid 1 (a trace of water far
// below its solubility in a hydrocarbon's liquid, the stability test from
// it at its trivial point, S = 1) stands on LFW = 0, and a trial just past
// it at one composition found the shares singular as above (a coolant's
// run, PFLASH3(3).LF1 = 3.3e5 on the step after).  So "liquid 2 stands"
// fails where the liquids stand at one composition, liquid 2's share is
// below the millionth and so is the share the clip would give it there,
// LFW itself (LF2 = LFW on the split below the top), and LF2 is then held
// at that end, 0, on both sides of it and on it, with none of LFW's
// slope, as liquid 1's share is at the top; the distribution's
// exp(LF2 - LFW) gives LFW its row through the summation on either side,
// as it does past the upper end, and keeps it at 0 once taken, far inside
// the millionth (the coolant's trials past the end stood at 1e-16 to
// 9e-11 of LFW).  A converged LFW within rounding of 0 leaves liquid 2's
// share at 0 itself, which Newton's test reads as found; at the law below
// the end, kBeyondSlope LFW, it stood at LFW's rounding times 1e-20, asked
// to move by more than its value (ClippedFractionUnder).  Past the end by LFW's own
// millionth the clip holds as before: a solve whose iterates reach the
// split with liquid 2's share still at its start's 0 (one component, N2,
// through a pipe's outlet flash at LFW 2e-3 to 7e-2 while LF2 stood at
// -5e-7) takes the clip's LF2 = LFW; held at 0 there, its iterates left
// the clip's path (39 iterations to its refusal became 50).
template <class M, class F, class U>
void ClippedLiquid2(M& m, F& f, int block, const char* name, U upper) {
  using namespace vandor::dsl;
  const auto apart =
      sum(f.ComponentList, [&](const char* c) { return abs(Held(f.X1)(c) - Held(f.X2)(c)); });
  ClippedFractionToAnEnd(m, block, name, "liquid 1 stands", Held(f.LF2), f.LFW, upper,
                         apart >= kOneComposition || Held(f.LF1) >= kOneComposition, "liquid 2 stands",
                         apart >= kOneComposition || Held(f.LF2) >= kOneComposition || f.LFW >= kOneComposition);
}
template <class M, class F>
void DistributionRatios(M& m, F& f, int block) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    for (const char* c : each(f.ComponentList)) m.eq("ratio", f.KLL(c) * f.GAMMA2(c) == f.GAMMA1(c));
  });
}

}  // namespace ferrant_detail

class ZQ_PROPS_LLE : public ZQ_Frame<ZQ_PROPS_LLE, ZQ_GENERICMODEL>,
                     public ferrant_detail::TwoLiquidPropertiesGroup,
                     public ferrant_detail::PolymerGroup {
 public:
  explicit ZQ_PROPS_LLE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_LLE\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z, X1, X2;
  ZQ_VAPFRACTION_WIDE LF1, LF2;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> KLL, GAMMA1, GAMMA2;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Overall mole fractions");
    r(X1, "X1", "Liquid 1 mole fractions");
    r(X2, "X2", "Liquid 2 (denser) mole fractions");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    twoLiquidPropertyMembers(r, ferrant_detail::kLiquid2);
    r(KLL, "KLL", "Liquid-liquid distribution ratios");
    r(GAMMA1, "GAMMA1", "Liquid 1 activity coefficients");
    r(GAMMA2, "GAMMA2", "Liquid 2 activity coefficients");
    polymerMembers(r);
  }
  void dims() {
    for (auto* a : {&Z, &X1, &X2}) (**a).SetDim(*ComponentList);
    for (auto* a : {&KLL, &GAMMA1, &GAMMA2}) (**a).SetDim(*ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
    ferrant_detail::LiquidLiquidAssignments(a, *this);
  }
  // The package's split at the holder's T, P and Z, then the sub-model's
  // own statements (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_LLE)
