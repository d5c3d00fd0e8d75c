// Single-phase property sub-models of the base library: a vapour
// (ZQ_PROPS_VAPOR) and a liquid (ZQ_PROPS_LIQUID) at a temperature,
// pressure and composition of their own component list.
//
// Option: POLYMER_FLAG; "Yes" frees the polymer members for the holder's ties.
//
// Further notes: README.md in this folder, section "property_models.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

namespace ferrant_detail {

// The polymer group every property sub-model carries after its own members:
// the switch, the segment set, and the moments and segment flows a holder
// ties while the switch is "Yes".  A sub-model calls polymerMembers at the
// end of its members, polymerDims in its dims and polymerSpecs in its
// assignments.
struct PolymerGroup {
  ZQ_YESNO POLYMER_FLAG;
  ZQ_STRINGSET POLYMER_SET;
  ZQ_ZMOM_MASS ZMOM;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOW;
  ZQ_SMOM_MASS SMOM;

  template <class R>
  void polymerMembers(R& r) {
    r(POLYMER_FLAG, "POLYMER_FLAG", "Polymer properties");
    r(POLYMER_SET, "POLYMER_SET", "Polymer segments");
    r(ZMOM, "ZMOM", "Zeroth moment");
    r(SFLOW, "SFLOW", "Segment flows");
    r(SMOM, "SMOM", "Second moment");
  }
  void polymerDims() { (*SFLOW).SetDim(*POLYMER_SET); }
  // The polymer inputs follow the switch: fixed without polymer, free for
  // the holder's ties with it.
  template <class A>
  void polymerSpecs(A& a) {
    const ZQ_SpecType spec = vandor::dsl::is(POLYMER_FLAG, "Yes") ? ZQ_Free : ZQ_Fixed;
    a(1, ZMOM.SPEC(), spec);
    a(2, SMOM.SPEC(), spec);
    for (const char* s : vandor::dsl::each(POLYMER_SET)) a(3, SFLOW(s).SPEC(), spec);
  }
};

// What a vapour-liquid flash kind is besides its name and equations: the
// two-phase members, then the polymer group, dimensioned over the kind's
// own list, with their assignments.  ZQ_PROPS_FLASH2 and
// ZQ_PROPS_FLASH2_ENTR are this, each under its own name.
template <class Kind>
struct VapourLiquidKind : VapourLiquidGroup, PolymerGroup {
  template <class R>
  void members(R& r) {
    vapourLiquidMembers(r);
    polymerMembers(r);
  }
  void dims() {
    vapourLiquidDims(kind().ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
    vapourLiquidAssignments(a, kind().ComponentList);
  }
  void starts(vandor::Starter& s) { vapourLiquidStarts(s, kind().ComponentList); }

 private:
  Kind& kind() { return static_cast<Kind&>(*this); }
};

}  // namespace ferrant_detail

class ZQ_PROPS_VAPOR : public ZQ_Frame<ZQ_PROPS_VAPOR, ZQ_GENERICMODEL>,
                       public ferrant_detail::PolymerGroup {
 public:
  explicit ZQ_PROPS_VAPOR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_VAPOR\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_MOLWEIGHT MWV;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Y, "Y", "Vapour mole fractions");
    r(HV, "HV", "Vapour molar enthalpy");
    r(RHOV, "RHOV", "Vapour molar density");
    r(MWV, "MWV", "Vapour molar weight");
    polymerMembers(r);
  }
  void dims() {
    (*Y).SetDim(*ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
  }
  // Its call at T, or at the temperature of a firmer H.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_LIQUID : public ZQ_Frame<ZQ_PROPS_LIQUID, ZQ_GENERICMODEL>,
                        public ferrant_detail::PolymerGroup {
 public:
  explicit ZQ_PROPS_LIQUID(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_LIQUID\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_MOLWEIGHT MWL;
  ZQ_DENS_MASS_LIQ RHOML;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(X, "X", "Liquid mole fractions");
    r(HL, "HL", "Liquid molar enthalpy");
    r(RHOL, "RHOL", "Liquid molar density");
    r(MWL, "MWL", "Liquid molar weight");
    r(RHOML, "RHOML", "Liquid mass density");
    polymerMembers(r);
  }
  void dims() {
    (*X).SetDim(*ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
  }
  // Its call at T, or at the temperature of a firmer H.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Two-phase flash (vapour-liquid) at the temperature, pressure and overall
// composition Z of its own component list: the split LF/VF, the phase
// compositions X, Y, the mixture enthalpy H and the phases' enthalpies,
// molar densities and molar weights.
//
// The equations stay square and smooth when a phase vanishes.  The wide
// vapour fraction VFW is unbounded; the reported fractions are clipped,
// VF = max(0, min(VFW, 1)) with a slope of 1e-20 kept beyond each bound
// (ClippedFraction), LF = 1 - VF, and the phase equilibrium carries the
// factor exp(VF - VFW):
//   Y(i) = exp(VF - VFW) K(i) X(i),   X(i) (LF + VF exp(VF - VFW) K(i)) = Z(i)
//   (the balance Z = LF X + VF Y),   sum X = sum Y.
// Inside the two-phase region the factor is 1 (Raoult's law).  A subcooled
// liquid has VF = 0 and X = Z, with Y the incipient vapour scaled by the
// factor and VFW < 0; a superheated vapour has VF = 1, Y = Z and VFW > 1.
// So VFW = 0 is the bubble point and VFW = 1 the dew point.  The slope
// beyond the bounds makes VF = 0 (or 1) meet only VFW = 0 (or 1): a holder
// asks for a saturated phase by fixing VF (or VFW), while the reported VF
// of a single phase stays within kAbsentPhaseTolerance (1e-15) of 0 or 1.
// Entropies, kJ/(kmol·K): S = LF SL + VF SV, with SL and SV from the
// phases' entropy procedures (PLIQENTR, PVAPENTR) at the phase compositions.
//
// Phase factors, for the relief models' inlet relation
// P_T0 (1 - LFACTOR) = P (1 - VFACTOR): LFACTOR = 0 and
// VFACTOR = 1 - Psat/P, where Psat is the bubble pressure sum z_i Psat_i
// (times the activity coefficient) for a subcooled liquid, P in the
// two-phase region and the dew pressure 1 / sum (z_i / Psat_i) for a
// superheated vapour.  The equilibrium factor gives it exactly: with
// VF = 0, X = Z and sum Y = 1 give sum z_i K_i = exp(VFW - VF); with
// VF = 1, Y = Z and sum X = 1 give 1 / sum (z_i / K_i) = exp(VFW - VF);
// inside, exp(VFW - VF) = 1.  Since K_i = Psat_i / P, in every region
//   Psat = P exp(VFW - VF),   VFACTOR = 1 - exp(VFW - VF),
// continuous across both boundaries (VF is continuous in VFW).
//
// Murphree efficiency (EFFTYPE "Murphree", as the column stages and the
// condenser set it): the vapour leaves between the entering vapour YIN and
// equilibrium with the liquid,
//   Y(i) = (1 - EFF) YIN(i) + EFF exp(VF - VFW) K(i) X(i),
// and the balance takes that Y in.  EFF = 1 is plain equilibrium; with any
// other EFFTYPE, EFF and YIN take no part.  YIN (other spellings: Y_IN, YS,
// Y_HYT; never Z, the feed) is fixed unless EFFTYPE is "Murphree", when the
// holder ties it; EFF is a fixed input, 1 by default.
//
// Degrees of freedom: component count + 2 (T or H or S, P, Z), not counting
// the Murphree and polymer inputs; no equation on Z.  Given S and not T, it
// solves as a pressure-entropy flash.
//
// Members after those the holders tie (T, P, Z, X, Y, LF, VF, H, HL, HV,
// RHOL, RHOV, MWL, MWV): VFW, RHOML (liquid mass density), K (equilibrium
// ratios), S, SL, SV, VFACTOR, LFACTOR, EFFTYPE, YIN, EFF, then the polymer
// group.
class ZQ_PROPS_FLASH2 : public ZQ_Frame<ZQ_PROPS_FLASH2, ZQ_GENERICMODEL>,
                        public ferrant_detail::VapourLiquidKind<ZQ_PROPS_FLASH2> {
 public:
  explicit ZQ_PROPS_FLASH2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2\t2006.5"; }
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_VAPOR)
VR_SHARED_MODEL(ZQ_PROPS_LIQUID)
VR_SHARED_MODEL(ZQ_PROPS_FLASH2)
