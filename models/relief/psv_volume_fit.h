// Specific-volume fit of a flashing relief stream (ZQ_PSV_SPECVOLC): the
// member FIT_SPECVOL of the Simpson HEM and Diener relief methods, also a
// model type of its own, with no ports.  The inlet fluid (composition Z,
// entropy S_IN) is flashed isentropically at points of the expansion and a
// specific-volume fit is made through them.  Options: VALIDPHASES and
// TRUECOMPS (the point flashes), POLYMERPROP.  The equations, the options'
// effects, the bases of the true-component members, what the equations
// leave out and the starts: models/relief/README.md.
#pragma once
#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_SPECVOLC : public ZQ_Frame<ZQ_PSV_SPECVOLC, ZQ_GENERICMODEL>,
                        public vandor::relief::UnitConstants {
 public:
  explicit ZQ_PSV_SPECVOLC(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_SPECVOLC\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;
  using Rates = ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE>;
  using Flash2 = ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR>;
  using FlashE = ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH>;
  using Flash3 = ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR>;

  // (The flowsheet-wide constants and unit factors come first, from
  // UnitConstants.)
  ZQ_VALIDPHASETYPE VALIDPHASES;
  // --- inlet state and outlet pressure ---
  ZQ_PRESSURE P;
  Composition Z;
  ZQ_ENTR_MOL S_IN;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE POUT, P_T0;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  // --- the fit ---
  ZQ_CONSTANT SIM_ALPHA;
  ZQ_NOTYPE SIM_BETA;
  ZQ_CONSTANT SIM_ALPHA_X;
  ZQ_NOTYPE SIM_BETA_X;
  ZQ_VOL_MOL V_E0;
  ZQ_VOL_MASS V_A;
  ZQ_NOTYPE DV1_X, DV2_X;
  ZQ_VOL_MOL DV1, DV2;
  ZQ_NOTYPE DERIV, RESID;
  // --- flash points 1, 2, 3 ---
  ZQ_PRESSURE P1;
  ZQ_TEMPERATURE T1;
  ZQ_VOL_MOL V_E1;
  ZQ_FRACTION LFE1, LF1E1, LF2E1, VFE1;
  ZQ_DENS_MOL_VAP RHOVE1;
  ZQ_DENS_MOL_LIQ RHOLE1, RHOL1E1, RHOL2E1;
  ZQ_FRACTION BETAE1;
  ZQ_PRESSURE P2;
  ZQ_TEMPERATURE T2;
  ZQ_VOL_MOL V_E2;
  ZQ_FRACTION LFE2, LF1E2, LF2E2, VFE2;
  ZQ_DENS_MOL_VAP RHOVE2;
  ZQ_DENS_MOL_LIQ RHOLE2, RHOL1E2, RHOL2E2;
  ZQ_FRACTION BETAE2;
  ZQ_PRESSURE P3;
  ZQ_TEMPERATURE T3;
  ZQ_VOL_MOL V_E3;
  ZQ_FRACTION LFE3, LF1E3, LF2E3, VFE3;
  ZQ_DENS_MOL_VAP RHOVE3;
  ZQ_DENS_MOL_LIQ RHOLE3, RHOL1E3, RHOL2E3;
  ZQ_FRACTION BETAE3;
  // --- true components ---
  ZQ_YESNO TRUECOMPS;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  ZQ_FLOW_MOL FP1, FP2, FP3, FIN;
  Rates GENP1, GENP2, GENP3;
  ZQ_ENTR_MOL S_INO, S_INP1, S_INP2, S_INP3;
  Composition ZIN, ZP1, ZP2, ZP3;
  // --- the point flashes, at most one kind with element 1 ---
  Flash2 ENTR_2P1;
  ZQ_INTEGERSET ZQ_ENTR_2P1_SET1;
  FlashE ENTR_2EP1;
  ZQ_INTEGERSET ZQ_ENTR_2EP1_SET1;
  Flash3 ENTR_3P1;
  ZQ_INTEGERSET ZQ_ENTR_3P1_SET1;
  Flash2 ENTR_2P2;
  ZQ_INTEGERSET ZQ_ENTR_2P2_SET1;
  FlashE ENTR_2EP2;
  ZQ_INTEGERSET ZQ_ENTR_2EP2_SET1;
  Flash3 ENTR_3P2;
  ZQ_INTEGERSET ZQ_ENTR_3P2_SET1;
  Flash2 ENTR_2P3;
  ZQ_INTEGERSET ZQ_ENTR_2P3_SET1;
  FlashE ENTR_2EP3;
  ZQ_INTEGERSET ZQ_ENTR_2EP3_SET1;
  Flash3 ENTR_3P3;
  ZQ_INTEGERSET ZQ_ENTR_3P3_SET1;
  // --- polymer attributes ---
  ZQ_YESNO POLYMERPROP;
  ZQ_STRINGSET SEGMENTS;
  ZQ_ZMOM_MASS ZMOMC;
  ZQ_ARRAY_S<ZQ_SEG_MASS, ZQ_SEG_MASS> SFLOWC;
  ZQ_SMOM_MASS SMOMC;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // One flash point's members, by reference (k = 1, 2, 3).
  struct Point {
    Flash2& two;
    FlashE& electrolyte;
    Flash3& three;
    ZQ_INTEGERSET &twoSet, &electrolyteSet, &threeSet;
    ZQ_PRESSURE& P;
    ZQ_TEMPERATURE& T;
    ZQ_VOL_MOL& V_E;
    ZQ_FRACTION &LFE, &LF1E, &LF2E, &VFE;
    ZQ_DENS_MOL_VAP& RHOVE;
    ZQ_DENS_MOL_LIQ &RHOLE, &RHOL1E, &RHOL2E;
    ZQ_FRACTION& BETAE;
    ZQ_FLOW_MOL& FP;
    Rates& GENP;
    ZQ_ENTR_MOL& S_INP;
    Composition& ZP;
  };
  Point point(int k);

  // From the inlet (its fixed inputs, or a holder's ties): the flashing
  // pressure and the three point pressures, each point's flash on the
  // inlet's isentrope there and its volume, then the fit through them.
  void starts(vandor::Starter& s);

  // The point flashes the options select.
  using Flash = vandor::relief::FlashKind;
  // The equation layout the options give, as set up.
  using Layout = vandor::relief::FlashOptionLayout;

  // The layout of the options' current values (fv() when `final`, else v()).
  Layout CurrentLayout(bool final) const;
  const Layout& SetUpLayout() const { return m_layout; }

  static constexpr int kDivideCalls[3] = {331300416, 331300928, 331301440};
  static constexpr int kAlphaCall = 331319264;
  static constexpr int kBetaCall = 331319768;
  // The fit's exponent at most (its upper bound), and at least (its lower
  // bound and SIM_BETA's): just above the root 0 every three points give.
  static constexpr double kLargestExponent = 10.0;
  static constexpr double kLeastExponent = 1e-5;

  // The points past the curve's reach at the exponent's bound `b`, their
  // rises to P2 and P3 `rise2` and `rise3`: their share of the rise to P3
  // made by P2 above the curve's at the least exponent (`below`), or
  // below it at the largest, the sides times rise3 ((P1 / P3)^b - 1),
  // both positive.  No exponent within its bounds meets such points.
  template <class Rise2, class Rise3>
  auto pastBound(const Rise2& rise2, const Rise3& rise3, double b, bool below) {
    using namespace vandor::dsl;
    const double side = below ? 1.0 : -1.0;
    return side * (rise2 * (-1.0 + pow(P1 / P3, b)) - rise3 * (-1.0 + pow(P1 / P2, b))) > 0.0;
  }
  // The same of the fit's rises DV1 and DV2, at either bound.
  auto pastBound(double b, bool below) { return pastBound(DV1, DV2, b, below); }
  auto pastEitherBound() { return pastBound(kLeastExponent, true) || pastBound(kLargestExponent, false); }

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_SPECVOLC)
