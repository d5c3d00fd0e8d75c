// Three-phase flash (ZQ_PROPS_FLASH3): vapour and two liquids at the
// temperature, pressure and overall composition Z of its own component
// list.  Fractions are of the whole feed, LF1 + LF2 + VF = 1.
//
// The two-phase flash and the liquid-liquid split put together, both
// built on liquid 1:
//   vapour from liquid 1    Y(i)  = exp(VF − VFW)  K(i)   X1(i),
//   liquid 2 from liquid 1  X2(i) = exp(LF2 − LFW) KLL(i) X1(i),
//   X1(i) (LF1 + LF2 exp(LF2 − LFW) KLL(i) + VF exp(VF − VFW) K(i)) = Z(i),
//   Σ X1 = Σ X2,  Σ X1 = Σ Y,
//   VF = max(0, min(VFW, 1)),  LF2 = max(0, min(LFW, 1 − VF)),
//   each with a slope of 1e-20 kept beyond its bounds (ClippedFraction),
//   H = LF1 HL1 + LF2 HL2 + VF HV,
// with K(i) = γ1(i) Psat(i)/P, computed as the ideal (Raoult) ratio KID
// times γ1, and KLL(i) = γ1(i)/γ2(i), written KLL γ2 = γ1 (activities from
// the package's NRTL model).  The wide fractions VFW and LFW are
// unbounded; where a phase is absent its wide fraction leaves the clipped
// range, its exp factor drops below one and its composition is the
// incipient one.  Each state stays square: V + L1 + L2 (both factors 1),
// L1 + L2 (VFW < 0), V + L1 (LFW < 0), either liquid alone (VFW < 0 and
// LFW < 0 or LFW > 1), V + L2 (LFW > 1 − VF), vapour alone (VFW > 1).
// Liquid 1 stays the reference phase even where it is absent: it is then
// the incipient liquid whose vapour and second liquid are the present ones.
// Limitation of that choice: the appearance of the vapour or of liquid 2
// is judged against liquid 1.  Where liquid 1 is present (V + L1 + L2,
// L1 + L2, V + L1, L1 alone) the boundaries are the true ones.  Without
// liquid 1 they are not: vapour alone declares liquid 2 absent whatever
// the vapour's dew point towards it (LF2 = max(0, min(LFW, 0)) = 0), and
// from liquid 2 alone the vapour appears when Σ K X1 over the incipient
// liquid 1 passes 1, not at liquid 2's own bubble point.  A vapour with
// liquid 2 only (water-rich feeds between the heteroazeotrope and the dew
// point) is therefore not represented: the equations stay square there
// but make the vapour incipient to liquid 1 rather than in equilibrium
// with liquid 2, and Newton does not converge to it from the built start.
// Feeds well inside vapour alone or liquid 2 alone are solved correctly.
//
// As in the liquid-liquid split the trivial X1 = X2 must not be the start:
// the liquids start at the pair's NRTL equilibrium (StartingLiquidLiquid),
// liquid 2 the denser, water-rich one, and the vapour at Raoult's ratios
// times the starting γ1.  Degrees of freedom: component count + 2.
//
// Phase factors, for the relief models' inlet relation
// P_T0 (1 - L1FACTOR) (1 - L2FACTOR) = P (1 - VFACTOR): L1FACTOR =
// L2FACTOR = 0 and VFACTOR = 1 - exp(VFW - VF), as in the two-phase flash,
// so P_T0 = P exp(VFW - VF).  With sum Y = sum X1 = 1 and K = γ1 Psat/P the
// vapour relation makes that the saturation pressure in every region: P
// where vapour is present; without vapour the bubble pressure
// Σ γ1(i) X1(i) Psat(i) of the liquid(s) (the same from either liquid,
// their activities being equal); for vapour alone the dew pressure
// 1 / Σ (Y(i) / (γ1(i) Psat(i))) against the incipient liquid 1 (with the
// limitation above).  Continuous across the boundaries, as VF is in VFW.
//
// Members (the order the holders' ties rely on first): T, P, Z, X1, X2, Y,
// LF1, LF2, VF, H, HL1, HL2, HV, RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV,
// RHOML1, RHOML2, then VFW, LFW, K, KID, KLL, GAMMA1, GAMMA2, VFACTOR,
// L1FACTOR, L2FACTOR, (ZQ_PROPS_FLASH3 only) LIQIDMETHOD, KEYCOMPS, and
// the polymer group.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_equations.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

// The three-phase flash's members, in the order the holders' ties rely on
// first; a kind registers them with threePhaseMembers before its own.
struct ThreePhaseGroup : TwoLiquidPropertiesGroup,
                         VapourBesideLiquidsGroup,
                         Liquid1RatiosGroup,
                         DistributionGroup {
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z, X1, X2, Y;
  ZQ_VAPFRACTION_WIDE LF1, LF2, VF;
  ZQ_PHASEFACTOR VFACTOR, L1FACTOR, L2FACTOR;

  template <class R>
  void threePhaseMembers(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Overall mole fractions");
    r(X1, "X1", "Liquid 1 mole fractions");
    r(X2, "X2", "Liquid 2 (denser) mole fractions");
    r(Y, "Y", "Vapour mole fractions");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(VF, "VF", "Vapour fraction");
    twoLiquidPropertyMembers(r, kLiquid2, this);
    liquid1RatioMembers(r, this);
    r(VFACTOR, "VFACTOR", "Vapour phase factor");
    r(L1FACTOR, "L1FACTOR", "Liquid 1 phase factor");
    r(L2FACTOR, "L2FACTOR", "Liquid 2 phase factor");
  }
  void threePhaseDims(ZQ_COMPONENTLISTNAME& list) {
    for (auto* a : {&Z, &X1, &X2, &Y}) (**a).SetDim(*list);
    liquid1RatioDims(list, this);
  }
};

// The three-phase flash, blocks 1 to 20: the split, the mixture enthalpy,
// the phases' properties and the phase factors, over a model with the
// ThreePhaseGroup's members.
template <class M, class F>
void ThreePhase(M& m, F& f) {
  using namespace vandor::dsl;
  ThreePhaseSplit(m, f);
  TwoLiquidEnthalpy(m, f, 9);
  ThreePhasePhases(m, f);
  m.block(18, [&] { m.eq("vapour factor", f.VFACTOR == 1.0 - exp(f.VFW - f.VF)); });
  m.block(19, [&] { m.eq("liquid 1 factor", f.L1FACTOR == 0.0); });
  m.block(20, [&] { m.eq("liquid 2 factor", f.L2FACTOR == 0.0); });
}

// What a three-phase flash kind is besides its name and equations: the
// three-phase members and the polymer group, dimensioned over the kind's
// own list, with the built starting point (ThreePhaseStart).  members
// registers the flash's then the polymer group; a kind with members of its
// own between them (ZQ_PROPS_FLASH3_ENTR) writes its own members instead.
template <class Kind>
struct ThreePhaseKind : ThreePhaseGroup, PolymerGroup {
  template <class R>
  void members(R& r) {
    threePhaseMembers(r);
    polymerMembers(r);
  }
  void dims() {
    threePhaseDims(kind().ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
    ThreePhaseStart(a, kind());
  }

 private:
  Kind& kind() { return static_cast<Kind&>(*this); }
};

}  // namespace ferrant_detail

// The plain three-phase flash adds, after the three-phase members and
// before the polymer group, how its liquids are told apart: LIQIDMETHOD
// ("Density", the default: liquid 2 starts as the denser, water-rich
// liquid; "Key-Components": liquid 2 starts rich in the components of
// KEYCOMPS, and with KEYCOMPS empty as under "Density").  No equation
// tells the two liquids apart; the start does.
class ZQ_PROPS_FLASH3 : public ZQ_Frame<ZQ_PROPS_FLASH3, ZQ_GENERICMODEL>,
                        public ferrant_detail::ThreePhaseKind<ZQ_PROPS_FLASH3> {
 public:
  explicit ZQ_PROPS_FLASH3(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH3\t2006.5"; }

  ZQ_LIQIDMETHODPARAM LIQIDMETHOD;
  ZQ_STRINGSET KEYCOMPS;

  template <class R>
  void members(R& r) {
    threePhaseMembers(r);
    r(LIQIDMETHOD, "LIQIDMETHOD", "Liquid phase identification method");
    r(KEYCOMPS, "KEYCOMPS", "Key components");
    polymerMembers(r);
  }
  // From the package at the given state (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_FLASH3)
