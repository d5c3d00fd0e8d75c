// Free-water property sub-models: the vapour-liquid flash with free water
// (ZQ_PROPS_FLASH2W: vapour, hydrocarbon liquid 1 and free water as
// liquid 2) and the liquid with free water (ZQ_PROPS_LWE: liquid 1 and
// free water), at the temperature, pressure and overall composition Z of
// their own component list.  Fractions are of the whole feed.
//
// Free water.  The water component is the one the flowsheet-wide WATERID
// ("Water" by default) names, matched without regard to case or through the
// component table's aliases (WATER, H2O).  Liquid 2 is pure water: X2 of
// every other component is 0.  Liquid 1 holds the hydrocarbons and the
// water dissolved in them, with the activity coefficients γ1 of the
// package's liquid model (PACTIVITY).  Free water is there when the water's
// activity a in the other phases reaches that of pure water, 1; below it
// the water phase is absent.  With the wide fraction LFW of free water
// unbounded and LF2 = max(0, min(LFW, 1)) clipped (with the slope
// ClippedFraction keeps beyond the bounds), the one relation
//   X2(w) exp(LFW − LF2) = a,   Σ X2 = Σ X1 (= 1)
// gives a = 1 where free water is present and a = exp(LFW) < 1 where it is
// absent (X2 is then the incipient water, still pure).  Liquid 2 is the
// denser phase for every hydrocarbon the component table holds.
//
// The water's activity a is the liquid 1's, γ1(w) X1(w), except where
// liquid 1 is absent beside a vapour: liquid 1 is then the incipient
// liquid, its vapour factor exp(VF − VFW) < 1, and the vapour's activity
// Y(w) P / Psat(w) = exp(VF − VFW) γ1(w) X1(w) counts.  In one form:
//   a = exp(−max(0, VFW + W − 1)) γ1(w) X1(w),  W = max(0, min(LFW, 1))
// (1 − W the vapour's upper clip bound, so this is −max(0, VFW − VF) with
// its one kink where liquid 1 vanishes, not all along VF = VFW).
// So a vapour beside free water carries water at its vapour pressure,
// Y(w) = Psat(w)/P, whether liquid 1 is there or not.
//
// The vapour (ZQ_PROPS_FLASH2W) is the two-phase flash's, on liquid 1:
//   Y(i) = exp(VF − VFW) K(i) X1(i),   K(i) = KID(i) γ1(i)
// (KID the Raoult ratios of PKVALUES), Σ Y = Σ X1, and the balance takes Y
// in: X1(i) (LF1 + VF exp(VF − VFW) K(i)) + LF2 X2(i) = Z(i).  The vapour
// is clipped inside what free water leaves, VF = max(0, min(VFW, 1 − W)),
// with W the free water's clip of LFW (LF2 at every solution, but never
// outside [0, 1] between Newton steps), LF1 = 1 − VF − LF2: then, as the
// hydrocarbon liquid vanishes beside
// vapour and free water, the vapour's clip takes it (VFW > VF) and the
// free water's relation reads the vapour's activity.  Each state stays
// square and smooth in its wide fractions: V + L1 + W, L1 + W (VFW < 0),
// V + L1 (LFW < 0), L1 alone, V + W (VFW > VF = 1 − LF2), V alone (VFW > 1,
// LFW < 0).  Not represented: free water alone (a feed of water only, or
// with LF2 = 1 and nothing else present), where nothing fixes the incipient
// liquid 1 and the system is singular.
//
// Newton's reach.  The fractions keep the types the holders know them by
// but LF2 (both kinds) and LF1 (the liquid with free water) take the
// bounds of a wide fraction, ±10, and the pure water's X2 an upper bound of
// 10: a step that would carry one of them past its own limit is then not
// cut short onto a clip's corner or held at 1 while Σ X1 is not yet 1,
// where no direction reduces the residuals.  Every kind starts with every
// phase present (VF = 0.5, LF2 = 0.1), liquid 1 with water at its
// solubility, so that no clip starts on its flat side.  From there, and by
// continuation from one state to the next, the states are reached; a
// binary heated across its heteroazeotrope (where the vapour appears and
// the free water goes at one temperature) and far superheated feeds from
// the built start can stall, as the three phases of a binary exist at one
// temperature only.
//
// With the package's ideal pairs (no NRTL parameters, e.g. water with
// methanol or ethanol) γ1 = 1: water mixes with the other liquid and free
// water appears only as the liquid turns to water.  The pairs with
// parameters (water with benzene, toluene, n-pentane, n-hexane or
// n-heptane) split as the measured solubilities give.
//
// Without the water component in the list there is nothing to hold free
// water: X2 would be 0 throughout, where the property procedures answer a
// vanished phase's values at equal fractions and no slopes, so the
// Jacobian would not be the residuals'.  Every kind refuses such a list
// when its equations are set up (RefusedWithoutWater), so that each holder
// of a free-water flash refuses it, whichever phase option made the flash.
//
// Murphree efficiency (EFFTYPE "Murphree", the column stages and the
// condenser): as in the two-phase flash, on liquid 1,
//   Y(i) = (1 − EFF) YIN(i) + EFF exp(VF − VFW) K(i) X1(i),
// the balance taking that Y in; the free water's criterion stays on the
// liquid's activity.  YIN is fixed unless EFFTYPE is "Murphree"; EFF is a
// fixed input, 1 by default.
//
// ZQ_PROPS_LWE is the same without the vapour:
//   X1(i) LF1 + LF2 X2(i) = Z(i),   X2(w) exp(LFW − LF2) = γ1(w) X1(w),
//   Σ X2 = Σ X1,  LF1 + LF2 = 1,  LF2 = max(0, min(LFW, 1)),
//   H = LF1 HL1 + LF2 HL2.
//
// The flash's split, phase properties and start are written once
// (FreeWaterFlashSplit, FreeWaterFlashPhases, FreeWaterFlashStart), read
// through Held: ZQ_PROPS_FLASH2W_EXT (external_free_water_models.h) writes
// them on its holder's members.
//
// Degrees of freedom of each kind: component count + 2 (T or H, P, Z), not
// counting the Murphree and polymer inputs; no equation on Z.  Neither
// kind carries entropies or phase factors: no holder asks them of these
// kinds.
//
// Members (the order the holders' ties rely on first; the mixture
// composition is the last of the composition arrays):
//   FLASH2W  WATERID (global link), T, P, X1, X2, Y, Z, LF1, LF2, VF, H,
//            HL1, HL2, HV, RHOL1, RHOL2, RHOV, MWL1, MWL2, MWV, RHOML1,
//            RHOML2, then VFW, LFW, K, KID, GAMMA1, EFFTYPE, YIN, EFF and
//            the polymer group.  LF1, LF2 are ZQ_LIQFRACTION, VF
//            ZQ_VAPFRACTION.
//   LWE      WATERID, T, P, X1, X2, Z, LF1, LF2, H, HL1, HL2, RHOL1, RHOL2,
//            MWL1, MWL2, RHOML1, RHOML2, then LFW, GAMMA1 and the polymer
//            group.  LF1, LF2 are ZQ_FRACTION.
//
// Canonical names (other spellings in the holders' texts):
//   X1, X2  hydrocarbon liquid and free water; the holders' members they
//           are tied to carry suffixes (X1_EQ, X2_SUB, X1_IN, X2_OUT,
//           X2_LEG, X1_AB, X2_ON), and "first liquid" / "free-water liquid"
//           / "liquid 2" name them by role.  Never X, the two-phase flash's
//           liquid.
//   LF2     free-water fraction of the whole feed (LF2_EQ, LF2_SUB, LF2_IN;
//           "liquid 2 fraction").  The column stages' BETAAB / BETAON are
//           not LF2: they are the hydrocarbon share of the liquid,
//           LF1 / (LF1 + LF2), computed by the holder.
//   HL2, RHOL2, MWL2, RHOML2  the free water's enthalpy, densities and
//           molar weight (HL2_EQ, RHOL2_SUB, MWL2_OUT, RHOML2_LEG, ...).
//   Z       mixture composition; the stage's subcooled-liquid and decanter
//           ties of ZQ_PROPS_LWE spell it X, the stage's feeds FON(c).Z.
//   YIN     entering vapour for Murphree: Y_IN, YS, Y_HYT; never Z.
//   VFW     wide vapour fraction (read by the pipes, never tied); LFW wide
//           free-water fraction.
//   WATERID the global "Water component ID".
#pragma once
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

// Whether a component of a list is the water WATERID names: the same name
// without regard to case, or the same entry of the component table.  An
// unlinked WATERID reads as "Water".
bool IsWater(const char* component, ZQ_Global<ZQ_STRINGPARAMETER>& waterid);

// Starting point of a free-water split of the named components at T (°C):
// liquid 1 rich in the others (equal parts) with water at the solubility
// the package's activity model gives at infinite dilution (at most 1 %), γ1
// there; water is the component at index `water` (none when it is
// components.size()).  Where the table lacks a component, equal parts and
// γ = 1.
struct FreeWaterStart {
  std::vector<double> x1, gamma1;
  double lf2 = 0.0;  // the starting free water fraction (set by the kinds)
};
FreeWaterStart StartingFreeWater(const std::vector<std::string>& components, std::size_t water,
                                 double tC);

// The bound that leaves Newton room past a fraction's own limits: the pure
// water's mole fraction, the free water's fraction and, in the liquid with
// free water, liquid 1's (see the header).
inline constexpr double kWideFractionBound = 10.0;

// The water component's name, the flowsheet-wide WATERID ("Water" unless
// the flowsheet sets it), registered first by every free-water kind.
struct WaterGroup {
  ZQ_Global<ZQ_STRINGPARAMETER> WATERID;

  template <class R>
  void waterMembers(R& r) {
    r(WATERID, "WATERID", "Water component ID");
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *WATERID, "Water");
  }
};

// The free-water flash's vapour: its composition and fraction, its ratios
// on liquid 1 (K = KID γ1), its properties and the Murphree inputs,
// registered among the liquids' members by FreeWaterGroup.
struct FreeWaterVapourGroup : VapourBesideLiquidsGroup, MurphreeGroup {
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_VAPFRACTION VF;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> K, KID;
};

// The members of the free-water kinds: the liquid with free water's, with
// the vapour's among them in the flash (see the header for the order).  LF1
// and LF2 take the type the kind's holders know them by.
template <class Fraction>
struct FreeWaterGroup : WaterGroup, TwoLiquidPropertiesGroup, PolymerGroup {
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1, X2, Z;
  Fraction LF1, LF2;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> GAMMA1;

  template <class R>
  void freeWaterMembers(R& r, FreeWaterVapourGroup* vapour = nullptr) {
    waterMembers(r);
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(X1, "X1", "Liquid 1 (hydrocarbon) mole fractions");
    r(X2, "X2", "Liquid 2 (free water) mole fractions");
    if (vapour != nullptr) r(vapour->Y, "Y", "Vapour mole fractions");
    r(Z, "Z", "Overall mole fractions");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Free water fraction");
    if (vapour != nullptr) r(vapour->VF, "VF", "Vapour fraction");
    twoLiquidPropertyMembers(r, kFreeWater, vapour);
    if (vapour != nullptr) {
      r(vapour->K, "K", "Vapour-liquid 1 equilibrium ratios");
      r(vapour->KID, "KID", "Ideal (Raoult) equilibrium ratios");
    }
    r(GAMMA1, "GAMMA1", "Liquid 1 activity coefficients");
    if (vapour != nullptr) vapour->murphreeInputMembers(r);
    polymerMembers(r);
  }
  void freeWaterDims(ZQ_COMPONENTLISTNAME& list, FreeWaterVapourGroup* vapour = nullptr) {
    for (auto* a : {&X1, &X2, &Z}) (**a).SetDim(*list);
    (*GAMMA1).SetDim(*list);
    polymerDims();
    if (vapour == nullptr) return;
    (*vapour->Y).SetDim(*list);
    for (auto* a : {&vapour->K, &vapour->KID}) (**a).SetDim(*list);
    vapour->murphreeDims(list);
  }
};

// The free-water relations both kinds share.
template <class Model>
bool HasWater(Model& f) {
  for (const char* c : vandor::dsl::each(f.ComponentList))
    if (IsWater(c, f.WATERID)) return true;
  return false;
}

// X2(w) exp(e) = γ1(w) X1(w) for the water, X2 = 0 for the rest.  Written
// with the factor on X2, the pure phase, so that the wide fraction inside
// e keeps its slope where liquid 1's water runs to zero on a Newton step.
template <class M, class F, class E>
void FreeWaterPhase(M& m, F& f, int block, const E& e) {
  using namespace vandor::dsl;
  auto& X1 = Held(f.X1);
  auto& X2 = Held(f.X2);
  m.block(block, [&] {
    for (const char* c : each(f.ComponentList)) {
      if (IsWater(c, f.WATERID))
        m.eq("free water", X2(c) * exp(e) == f.GAMMA1(c) * X1(c));
      else
        m.eq("free water", single(X2(c)));
    }
  });
}

// The refusal of a list without water: "<holder>: <option> "<phases>"
// needs the water component "<WATERID>" in the component list", naming the
// nearest model above the flash and the first of its options (its own or
// linked) that asks for free water; a flash that no such option made (a
// flash of its own, not held) names itself.
std::string WithoutWaterMessage(ZQ_ModelType& flash, ZQ_Global<ZQ_STRINGPARAMETER>& waterid);

// At set-up: a list without the water component fails the set-up with
// WithoutWaterMessage and answers true.  The other modes look nothing up.
template <class M, class F>
bool RefusedWithoutWater(M& m, F& f) {
  if constexpr (M::kind != vandor::eq::Kind::SetUp) {
    return false;
  } else {
    if (HasWater(f)) return false;
    m.fail(-1, WithoutWaterMessage(m.model, f.WATERID));
    return true;
  }
}

// Σ X1 = Σ X2.
template <class M, class F>
void FreeWaterSummation(M& m, F& f, int block) {
  using namespace vandor::dsl;
  auto& X1 = Held(f.X1);
  auto& X2 = Held(f.X2);
  m.block(block, [&] { m.eq("water summation", EqualSums(f.ComponentList, X1, X2)); });
}

// The starting state of the liquids: liquid 1 as StartingFreeWater gives
// it, liquid 2 pure water and present, and the wide bounds of the free
// water's fractions.  (A list without water gets a start all the same: the
// set-up refuses it later.)
template <class Model, class A>
FreeWaterStart FreeWaterAssignments(Model& f, A& a) {
  using namespace vandor::dsl;
  std::vector<std::string> names;
  std::size_t water = 0;
  bool found = false;
  for (const char* c : each(f.ComponentList)) {
    if (!found && IsWater(c, f.WATERID)) {
      water = names.size();
      found = true;
    }
    names.emplace_back(c);
  }
  if (!found) water = names.size();
  FreeWaterStart start = StartingFreeWater(names, water, Held(f.T).v());
  // A little free water to start from: with none, the water's clip would
  // start on its flat side.
  constexpr double kStartingWater = 0.1;
  a(20, f.LFW, kStartingWater);
  start.lf2 = kStartingWater;
  auto& LF2 = Held(f.LF2);
  auto& X1 = Held(f.X1);
  auto& X2 = Held(f.X2);
  a(20, LF2, start.lf2);
  // The free water's fraction keeps its type but takes the bounds of a
  // wide fraction (see the header).
  a(20, LF2.LOWER(), -kWideFractionBound);
  a(20, LF2.UPPER(), kWideFractionBound);
  std::size_t k = 0;
  for (const char* c : each(f.ComponentList)) {
    a(21, X1(c), start.x1[k]);
    a(22, X2(c), k == water ? 1.0 : 0.0);
    // The pure water's fraction is 1 at every solution, on its type's upper
    // bound; while Σ X1 is not yet 1 a Newton step takes it past 1, and a
    // bound there would hold it and stall the step.
    if (k == water) a(22, X2(c).UPPER(), kWideFractionBound);
    a(23, f.GAMMA1(c), start.gamma1[k]);
    ++k;
  }
  return start;
}

// The vapour-liquid flash with free water over a model with its members,
// its own or its holder's (read through Held): ZQ_PROPS_FLASH2W and
// ZQ_PROPS_FLASH2W_EXT write the same split and phase properties.

// The starting point beyond the liquids' (sequence numbers 20 to 27):
// every phase present (VF inside its clip, a little free water), so that no
// clip starts on its flat side and each wide fraction has its slope at the
// first step; the vapour the one in equilibrium with the starting liquid 1,
// scaled by its bubble sum s = Σ K X1.
template <class Model, class A>
void FreeWaterFlashStart(Model& f, A& a) {
  const FreeWaterStart start = FreeWaterAssignments(f, a);
  VapourOnLiquid1Assignments(a, f, start.x1, start.gamma1, 24, 27);
  constexpr double kStartingVapour = 0.5;
  a(26, f.VFW, kStartingVapour);
  a(26, Held(f.VF), kStartingVapour);
  a(26, Held(f.LF1), 1.0 - kStartingVapour - start.lf2);
}

// The split, blocks 1 to 8: the balance on Z, the vapour's equilibrium with
// liquid 1 (with Murphree efficiency where EFFTYPE asks for it), the free
// water's relation, the summations, the fractions and the two clipped
// fractions (the equations are explained in the header).
template <class M, class F>
void FreeWaterFlashSplit(M& m, F& f) {
  using namespace vandor::dsl;
  auto& X1 = Held(f.X1);
  auto& LF1 = Held(f.LF1);
  auto& LF2 = Held(f.LF2);
  // The two-phase flash's balance on liquid 1 (Y put in), plus the water.
  BalanceWithVapour(
      m, f, 1, X1, [&](const char*) -> auto& { return LF1; },
      [&](const char* c) { return LF2 * Held(f.X2)(c); });
  VapourFromLiquid(m, f, 2, X1);
  // The water's activity from liquid 1, or from the vapour where liquid 1
  // is only incipient beside it.
  const auto water = max(0.0, min(f.LFW, 1.0));  // LF2 at every solution
  FreeWaterPhase(m, f, 3, f.LFW - LF2 + max(0.0, f.VFW + water - 1.0));
  m.block(4, [&] { m.eq("vapour summation", EqualSums(f.ComponentList, X1, Held(f.Y))); });
  FreeWaterSummation(m, f, 5);
  auto& VF = Held(f.VF);
  m.block(6, [&] { m.eq("fractions", LF1 + LF2 + VF == 1.0); });
  ClippedFraction(m, 7, "clipped water", LF2, f.LFW, 1.0);
  ClippedFraction(m, 8, "clipped vapour", VF, f.VFW, 1.0 - water);
}

// The phases, blocks 10 to 15: the ratios from the activities and the ideal
// ratios, and the three phases' properties.
template <class M, class F>
void FreeWaterFlashPhases(M& m, F& f) {
  NonidealRatios(m, f, 10);
  ActivityCall(m, f, 11, "activity1", f.X1, f.GAMMA1);
  KValuesCall(m, f, 12, "kvalues", f.X1, f.KID);
  TwoLiquidCalls(m, f, 13);
  VapourCall(m, f, 15, "vapour", f.Y, f.HV, f.RHOV, f.MWV);
}

}  // namespace ferrant_detail

class ZQ_PROPS_FLASH2W : public ZQ_Frame<ZQ_PROPS_FLASH2W, ZQ_GENERICMODEL>,
                         public ferrant_detail::FreeWaterGroup<ZQ_LIQFRACTION>,
                         public ferrant_detail::FreeWaterVapourGroup {
 public:
  explicit ZQ_PROPS_FLASH2W(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2W\t2006.5"; }

  template <class R>
  void members(R& r) {
    freeWaterMembers(r, this);
  }
  void dims() { freeWaterDims(ComponentList, this); }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
    murphreeAssignments(a, ComponentList);
    ferrant_detail::FreeWaterFlashStart(*this, a);
  }
  // From the package at the given state (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_LWE : public ZQ_Frame<ZQ_PROPS_LWE, ZQ_GENERICMODEL>,
                     public ferrant_detail::FreeWaterGroup<ZQ_FRACTION> {
 public:
  explicit ZQ_PROPS_LWE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_LWE\t2006.5"; }

  template <class R>
  void members(R& r) {
    freeWaterMembers(r);
  }
  void dims() { freeWaterDims(ComponentList); }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
    const ferrant_detail::FreeWaterStart start = ferrant_detail::FreeWaterAssignments(*this, a);
    a(24, LF1, 1.0 - start.lf2);
    // Liquid 1's fraction too takes the wide bounds (see the header): it
    // is LF2's mirror here.
    a(25, LF1.LOWER(), -ferrant_detail::kWideFractionBound);
    a(25, LF1.UPPER(), ferrant_detail::kWideFractionBound);
  }
  // From the package at the given state (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_FLASH2W)
VR_SHARED_MODEL(ZQ_PROPS_LWE)
