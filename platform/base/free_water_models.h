// Free-water property sub-models: the vapour-liquid flash with free water
// (ZQ_PROPS_FLASH2W: vapour, hydrocarbon liquid 1 and free water as
// liquid 2) and the liquid with free water (ZQ_PROPS_LWE: liquid 1 and
// free water), at the temperature, pressure and overall composition Z of
// their own component list.  Fractions are of the whole feed.
//
// Options: WATERID (global link, the water component; "Water" by default)
// and, for the flash, EFFTYPE ("Murphree", with EFF and YIN).
//
// Further notes: README.md in this folder, section "free_water_models.h".
#pragma once
#include <cmath>
#include <cstddef>
#include <limits>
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

// X2(w) exp(e) = γ1(w) X1(w), the water's row.  Written with the factor
// on X2, the pure phase, so that the wide fraction inside e keeps its
// slope where liquid 1's water runs to zero on a Newton step.
template <class M, class F, class E>
void FreeWaterRow(M& m, F& f, const char* water, const E& e) {
  using namespace vandor::dsl;
  m.eq("free water", Held(f.X2)(water) * exp(e) == f.GAMMA1(water) * Held(f.X1)(water));
}
// Block `block`: the water's row as `row(c)` writes it, X2 = 0 for the
// rest.
template <class M, class F, class Row>
void FreeWaterPhaseRows(M& m, F& f, int block, Row&& row) {
  using namespace vandor::dsl;
  m.block(block, [&] {
    for (const char* c : each(f.ComponentList)) {
      if (IsWater(c, f.WATERID))
        row(c);
      else
        m.eq("free water", single(Held(f.X2)(c)));
    }
  });
}
template <class M, class F, class E>
void FreeWaterPhase(M& m, F& f, int block, const E& e) {
  FreeWaterPhaseRows(m, f, block, [&](const char* c) { FreeWaterRow(m, f, c, e); });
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
  if (m.kind != vandor::eq::Kind::SetUp) {
    return false;
  } else {
    if (HasWater(f)) return false;
    m.fail(-1, WithoutWaterMessage(m.model, f.WATERID));
    return true;
  }
}

// The refusal of a feed of water alone: "<holder>: <option> "<phases>"
// holds free water beside a hydrocarbon liquid, yet <feed> is water
// alone ...", with what to give instead (the phase sets holding water
// alone that the option offers, read from its list of texts here at the
// set-up, or a feed with a hydrocarbon), the holder and its option found
// as WithoutWaterMessage finds them (or `holder` itself where given);
// `water` the list's water component and "{}" the place of its fraction.
std::string WaterAloneMessage(ZQ_ModelType& flash, const std::string& feed, const char* water,
                              ZQ_Container* holder = nullptr);

// The list's water component (null where it has none).
template <class List>
const char* WaterOf(List& list, ZQ_Global<ZQ_STRINGPARAMETER>& waterid) {
  for (const char* c : vandor::dsl::each(list))
    if (IsWater(c, waterid)) return c;
  return nullptr;
}

// The share of the water's fraction within which the others' fractions
// that a solve finds are its rounding: the host's own level, at which it
// takes a residual as met beside its terms and an unknown as nothing
// beside its scale (zek_newton.h, kRounding: 1e3 units of rounding).  A
// copy of a feed of water alone that Newton's method carries through an
// upstream model lands at others' fractions of a few units of rounding,
// of either sign (2e-16, -4e-17), never at exactly 0.
inline constexpr double kFoundRounding = 1e3 * std::numeric_limits<double>::epsilon();

// The free-water split holds the water as a phase of its own beside a
// hydrocarbon liquid 1 whose amount its clip may take to none but whose
// composition the others fix: with nothing but water in the feed nothing
// fixes it (the system is singular, or Newton's method wanders), and
// under "Liquid-FreeWater" alike (liquid 1 no more than incipient, its
// composition but the water's left free beyond a binary), so a feed of
// water alone is no state of the split.  Water alone is read from the
// representation itself.  A composition given is exact: water alone where
// the others' fractions vanish beside the water's in Σ|Z| (each below
// half the water's last digit, a sum of exactly the water's).  A
// composition the solve finds (an upstream model's product) carries its
// rounding: water alone where Σ|Z| of the others is within
// kFoundRounding of the water's fraction, whatever their sign (a negative
// one is no trace either); a trace a user gives (1e-4, 5e-7) stands nine
// orders of magnitude above that.  Refused where the feed Z (of `list`,
// read through `flash`'s WATERID) is given, before the solve, and, where
// `answer`, at the answer or a failed solve's last iterate (and at the
// start walk's values, which carry the given values through the upstream
// models' statements exactly: FreeWaterStarts, LiquidWaterStarts).
// `where(condition)` the condition under which Z is what enters (a flow's
// sign where it may run either way), the condition itself by default.
template <class M, class List, class Zs, class Where>
void RefuseWaterAloneWhere(M& m, ZQ_ModelType& flash, ZQ_Global<ZQ_STRINGPARAMETER>& waterid, List& list, Zs& Z,
                           const std::string& feed, bool answer, ZQ_Container* holder, Where&& where) {
  using namespace vandor::dsl;
  // Only the record keeps refusals: the other walks look nothing up.
  if (m.kind != vandor::eq::Kind::Record) return;
  const char* water = WaterOf(list, waterid);
  if (water == nullptr) return;
  auto others = [&] { return sum(list, [&](const char* c) { return abs(Z(c)); }) - Z(water); };
  auto message = [&] { return WaterAloneMessage(flash, feed, water, holder); };
  m.refuseGiven(where(others() <= 0.0 && Z(water) > 0.0), message, Z(water));
  if (answer) m.refuseAnswer(where(others() <= kFoundRounding * Z(water) && Z(water) > 0.0), message, Z(water));
}
template <class M, class List, class Zs>
void RefuseWaterAlone(M& m, ZQ_ModelType& flash, ZQ_Global<ZQ_STRINGPARAMETER>& waterid, List& list, Zs& Z,
                      const std::string& feed, bool answer, ZQ_Container* holder = nullptr) {
  RefuseWaterAloneWhere(m, flash, waterid, list, Z, feed, answer, holder, [](const auto& c) { return c; });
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
  // is only incipient beside it: its factor's max(0, VFW + W - 1), the
  // distance past liquid 1's end, with that end the run-time condition
  // "liquid 1 stands" (the vapour's clip below), 0 below the end and the
  // distance itself from it on, read alike on both branches.
  const auto water = max(0.0, min(f.LFW, 1.0));  // LF2 at every solution
  const auto past = f.VFW + water - 1.0;
  FreeWaterPhaseRows(m, f, 3, [&](const char* c) {
    m.cond(
        "liquid 1 stands", f.VFW < 1.0 - water, [&] { FreeWaterRow(m, f, c, f.LFW - LF2 + 0.0 * past); },
        [&] { FreeWaterRow(m, f, c, f.LFW - LF2 + past); });
  });
  m.block(4, [&] { m.eq("vapour summation", EqualSums(f.ComponentList, X1, Held(f.Y))); });
  FreeWaterSummation(m, f, 5);
  auto& VF = Held(f.VF);
  m.block(6, [&] { m.eq("fractions", LF1 + LF2 + VF == 1.0); });
  ClippedFraction(m, 7, "clipped water", LF2, f.LFW, 1.0);
  // The vapour's top, what the free water leaves, is where liquid 1 ends.
  ClippedFractionToAnEnd(m, 8, "clipped vapour", "liquid 1 stands", VF, f.VFW, 1.0 - water);
  RefuseWaterAlone(m, m.model, f.WATERID, f.ComponentList, Held(f.Z),
                   "the composition entering " + m.model.PathName() + " (its Z)", true);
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
