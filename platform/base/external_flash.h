// The contract of the flashes that supply their holder's phase equilibrium
// (the _EXT kinds), and the member groups those kinds share.
//
// The holder's EFFTYPE chooses Murphree efficiency (the kind's EFF, YIN).
//
// Further notes: README.md in this folder, section "external_flash.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

struct HeldVapourGroup {
  ZQ_External<ZQ_TEMPERATURE> T;
  ZQ_External<ZQ_PRESSURE> P;
  ZQ_External<Composition> Y;
  ZQ_External<ZQ_VAPFRACTION> VF;
  ZQ_External<ZQ_ENTH_MOL_VAP> HV;
  ZQ_External<ZQ_DENS_MOL_VAP> RHOV;
  ZQ_External<ZQ_MOLWEIGHT> MWV;
  ZQ_External<ZQ_EFFICTYPE> EFFTYPE;
  Composition Z;
  ZQ_NOTYPE VFW;
  Composition YIN;
  ZQ_FRACTION EFF;

  // The holder's state and vapour: registered first, in this order.
  template <class R>
  void heldVapourMembers(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Y, "Y", "Vapour mole fractions");
    r(VF, "VF", "Vapour fraction");
    r(HV, "HV", "Vapour molar enthalpy");
    r(RHOV, "RHOV", "Vapour molar density");
    r(MWV, "MWV", "Vapour molar weight");
    r(EFFTYPE, "EFFTYPE", "Efficiency type");
  }
  template <class R>
  void ownOverallMembers(R& r) {
    r(Z, "Z", "Overall mole fractions");
    r(VFW, "VFW", "Wide vapour fraction");
  }
  template <class R>
  void murphreeMembers(R& r) {
    r(YIN, "YIN", "Entering vapour mole fractions");
    r(EFF, "EFF", "Murphree vapour efficiency");
  }
  void heldVapourDims(ZQ_COMPONENTLISTNAME& list) {
    Z.SetDim(*list);
    YIN.SetDim(*list);
  }
  template <class A>
  void heldVapourAssignments(A& a, ZQ_COMPONENTLISTNAME& list) {
    a(1, VFW, 0.5);
    MurphreeAssignments(a, *this, list, 2);
  }
};

// The liquid's own molar density is typed as the kind's holders type it:
// ZQ_DENS_MOL_LIQ for the two-phase kind, ZQ_DENS_MOL for the electrolyte
// kind.
template <class MolarDensity>
struct HeldLiquidGroupOf {
  ZQ_External<Composition> X;
  ZQ_External<ZQ_LIQFRACTION> LF;
  ZQ_External<ZQ_ENTH_MOL_LIQ> HL;
  MolarDensity RHOL;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_MOLWEIGHT MWL;

  template <class R>
  void heldLiquidMembers(R& r) {
    r(X, "X", "Liquid mole fractions");
    r(LF, "LF", "Liquid fraction");
    r(HL, "HL", "Liquid molar enthalpy");
  }
  template <class R>
  void ownLiquidMembers(R& r) {
    r(RHOL, "RHOL", "Liquid molar density");
    r(RHOML, "RHOML", "Liquid mass density");
    r(MWL, "MWL", "Liquid molar weight");
  }
};
using HeldLiquidGroup = HeldLiquidGroupOf<ZQ_DENS_MOL_LIQ>;

// What a vapour-liquid _EXT kind is besides its name and equations: the
// holder's vapour and liquid, its own members and the equilibrium ratios K,
// dimensioned over the kind's own list and started at Raoult's values for
// the holder's state.  members registers them in the holders' order;
// ZQ_PROPS_EFLASH_EXT, with members of its own among them, writes its own
// members instead.
template <class Kind, class MolarDensity>
struct HeldVapourLiquidKind : HeldVapourGroup, HeldLiquidGroupOf<MolarDensity> {
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> K;

  template <class R>
  void members(R& r) {
    heldVapourMembers(r);
    this->heldLiquidMembers(r);
    ownOverallMembers(r);
    this->ownLiquidMembers(r);
    r(K, "K", "Equilibrium ratios");
    murphreeMembers(r);
  }
  void dims() {
    heldVapourDims(kind().ComponentList);
    K.SetDim(*kind().ComponentList);
  }
  template <class A>
  void assignments(A& a) {
    heldVapourAssignments(a, kind().ComponentList);
    RaoultRatios(a, kind(), kind().ComponentList);
  }

 private:
  Kind& kind() { return static_cast<Kind&>(*this); }
};

struct HeldTwoLiquidGroup {
  ZQ_External<Composition> X1, X2;
  ZQ_External<ZQ_LIQFRACTION> LF1, LF2;
  ZQ_External<ZQ_ENTH_MOL_LIQ> HL1, HL2;
  ZQ_DENS_MOL_LIQ RHOL1, RHOL2;
  ZQ_DENS_MASS_LIQ RHOML1, RHOML2;
  ZQ_MOLWEIGHT MWL1, MWL2;
  ZQ_NOTYPE LFW;

  template <class R>
  void heldTwoLiquidMembers(R& r) {
    r(X1, "X1", "Liquid 1 mole fractions");
    r(X2, "X2", "Liquid 2 (denser) mole fractions");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(HL1, "HL1", "Liquid 1 molar enthalpy");
    r(HL2, "HL2", "Liquid 2 molar enthalpy");
  }
  template <class R>
  void ownTwoLiquidMembers(R& r) {
    r(RHOL1, "RHOL1", "Liquid 1 molar density");
    r(RHOL2, "RHOL2", "Liquid 2 molar density");
    r(RHOML1, "RHOML1", "Liquid 1 mass density");
    r(RHOML2, "RHOML2", "Liquid 2 mass density");
    r(MWL1, "MWL1", "Liquid 1 molar weight");
    r(MWL2, "MWL2", "Liquid 2 molar weight");
    r(LFW, "LFW", "Wide liquid 2 fraction");
  }
};

// The vapour and two liquids: the members of a kind with two liquids in
// the holders' order (the holder's state, vapour and liquids, then its own
// overall composition, wide fractions, liquid members, ratios and Murphree
// inputs), with liquid 2's distribution where the kind has one.
struct HeldThreePhaseGroup : HeldVapourGroup, HeldTwoLiquidGroup, Liquid1RatiosGroup {
  template <class R>
  void heldThreePhaseMembers(R& r, DistributionGroup* distribution = nullptr) {
    heldVapourMembers(r);
    heldTwoLiquidMembers(r);
    ownOverallMembers(r);
    ownTwoLiquidMembers(r);
    liquid1RatioMembers(r, distribution);
    murphreeMembers(r);
  }
  void heldThreePhaseDims(ZQ_COMPONENTLISTNAME& list, DistributionGroup* distribution = nullptr) {
    heldVapourDims(list);
    liquid1RatioDims(list, distribution);
  }
};

}  // namespace ferrant_detail
