// Three-phase flash (ZQ_PROPS_FLASH3): vapour and two liquids at the
// temperature, pressure and overall composition Z of its own component
// list.  Fractions are of the whole feed, LF1 + LF2 + VF = 1.
//
// Further notes: README.md in this folder, section "three_phase_models.h".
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
