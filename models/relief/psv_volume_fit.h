// Specific-volume fit of a flashing relief stream (ZQ_PSV_SPECVOLC): the
// member FIT_SPECVOL of the Simpson HEM and Diener relief methods, also a
// model type of its own.
//
// The inlet fluid (composition Z, entropy S_IN) is flashed isentropically
// at three points (blocks 1 to 84, one point flash each):
//   P1 = min(P, P_T0), the inlet or its vapour pressure, P_T0 from the
//        inlet phase factors (block 85);
//   P3 = POUT, but 0.5 P1 when POUT lies below that ("ZQ_If6") and
//        max(P1 - 0.1, 0.001) when POUT lies within 0.1 of P1 ("ZQ_If7");
//   P2 = (P1 + P3) / 2.
// Their homogeneous molar volumes V_E1..V_E3 are fitted by
//   v(p) = V_E1 (1 + SIM_ALPHA_X ((P1 / p)^SIM_BETA_X - 1)),
// which passes through point 1 whatever the factors: "sim_alpha_x_fit"
// puts point 2 on the curve, RESID = 0 point 3, and "resid_zero"
// (|RESID| + max(-DERIV, 0) = 0) keeps the root where RESID rises with
// SIM_BETA_X, ruling out the spurious root SIM_BETA_X = 0.  The factors
// leave through PCOPY1 as SIM_ALPHA and SIM_BETA; V_A = V_E1 / MW is the
// curve's volume per unit mass at P1.  The holder ties P, POUT, S_IN (or
// S_INO), Z (or ZIN, FIN), MW and the phase factors, and reads SIM_ALPHA,
// SIM_BETA, V_A and P1.
//
// Options, read when the equations are set up and kept until the next
// set-up (letter case ignored); the point flash arrays are sized by the
// same options in the assignments' two passes:
//  - VALIDPHASES "Vapor-Liquid" with TRUECOMPS "No": the two-phase
//    flashes ENTR_2P1..3 (run positions 1-8); with TRUECOMPS "Yes": the
//    electrolyte flashes ENTR_2EP1..3 (positions 9-17, each over the
//    point's own ZPk, S_INPk and generation rates GENPk, which block 89
//    carries from the inlet's FIN, S_INO and ZIN); "Vapor-Liquid-Liquid":
//    the three-phase flashes ENTR_3P1..3 (positions 18-28, the two liquids
//    mixed with BETAEk = LF1Ek / LFEk by PDIVIDE).  Any other value has no
//    point flash and no block 85: P_T0 and the point variables have no
//    equation and the assembly's non-square report names them.
//  - "Vapor-Liquid-Liquid" with TRUECOMPS "Yes": block 89 is written, but
//    no point flash ties the generation rates and the three-phase flashes
//    read Z and S_IN, which a true-component holder leaves untied (it ties
//    FIN, S_INO, ZIN): that system is not square, and a holder must not
//    offer the combination.
//  - POLYMERPROP "Yes" (a holder's "yes" alike): block 102 ties each point
//    flash's polymer attributes to ZMOMC, SFLOWC and SMOMC.  The
//    electrolyte flashes have none: with TRUECOMPS "Yes" the polymer
//    settings (assignments 45-50) and ties ("ZQ_Eqn119" to "ZQ_Eqn127")
//    are left out.
//
// Bases of the true-component members: FIN, ZIN and S_INO are per
// apparent mole of the feed (the holders tie them to the feed's flow,
// composition and entropy); ZPk and S_INPk are on the true basis of the
// point's electrolyte flash.
//
// Starts, computed in the assignments from the inputs where they are
// fixed (a holder, whose ties give them, passes its own values from its
// assignments through startsFromInputs): the pressures of blocks 85 to 88
// and of the point flashes; T1 is the inlet's temperature where the holder
// or the user gives it (else the type's 25 C), and the other points and
// their flashes start from it down the isentrope by StartTemperature (the
// flashes' own defaults lie far from any isentrope, and their starting K
// values are taken at their starting T and P); a superheated inlet
// (VFACTOR < 0) all vapour at every point, VFW - VF the logarithm of its
// saturation ratio P_T0 / p; a flashing fluid's two-phase flashes with
// their phases from the fit's S_IN by StartTwoPhases, its three-phase
// flashes (and LF1Ek, LF2Ek, BETAEk) by StartThreePhases; the vapour
// densities of an ideal gas at those points, the homogeneous volumes they
// give and the fit's factors through them at SIM_BETA_X = 1.  A holder
// that knows the inlet's isentrope passes it (Inlet::isentrope): each point
// and its two-phase flash then start at the state it gives at the point's
// pressure, the volumes and the factors from those.  The fit alone, and a
// method alone that holds it, take it from the ideal package over their
// components (PackageIsentrope, from S_IN and Z, bracketed out from T1):
// their inputs carry no vapour fraction, and from the flashes' half vapour
// a near-vapour inlet's volumes, and with them the fitted exponent, which
// near the exit swings tenfold with a tenth's change of the volumes,
// started far off.  From the
// flashes' and the fit's own defaults the volumes of the three points
// started equal, so that the fit's rows drove SIM_BETA_X to its bound and
// SIM_ALPHA_X beyond any scale before the flashes had moved.
//
// Procedure identifiers of this model (distinct in the library):
// kDivideCalls (one per point) and kAlphaCall, kBetaCall below.  Nothing
// is guarded: zero densities, MW, DV2, P2 or P3 and a non-positive ratio
// under ln give non-finite residuals named by the host.  Conventions:
// models/relief/relief_common.h.
#pragma once
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "framework/framework.h"
#include "models/relief/flash_roles.h"
#include "models/relief/reference_flash.h"
#include "models/relief/relief_common.h"
#include "platform/base/option_types.h"
#include "platform/base/property_package.h"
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
  // The starts the inputs give (statements seq to seq + 26), see below:
  // the fit's own inputs when they are fixed, a holder's values passed
  // from its assignments otherwise.  The point flashes' phases start from
  // the fit's S_IN value: a holder assigns it (its tie's) first.
  // A holder that knows its inlet's isentrope (from a property package)
  // passes the state there at a pressure: the temperature, the phases and
  // their compositions, the wide vapour fraction.  The points then start
  // from it rather than from Trouton's rule and an ideal gas, which put a
  // subcooled inlet's three points at one volume.
  struct PointState {
    double t;
    vandor::relief::PhaseStart phases;
    double vfw;
    std::vector<double> x, y;
  };
  struct Inlet {
    double p, pOut, vFactor, lFactor, l1Factor, l2Factor, mw, t;
    std::function<std::optional<PointState>(double p)> isentrope = {};
    // The point flashes' phases start at the fit's composition Z (else at
    // the flashes' own halves, which a holder's own flashes may share).
    bool phasesAtFeed = false;
  };
  Inlet OwnInlet() {
    std::vector<double> z;
    for (const char* c : vandor::dsl::each(ComponentList)) z.push_back(Z(c).v());
    return {P.v(),        POUT.v(),     VFACTOR.v(), LFACTOR.v(),
            L1FACTOR.v(), L2FACTOR.v(), MW.v(),      T1.v(),
            PackageIsentrope(z, S_IN.v(), T1.v()), true};
  }
  // The isentrope of entropy s (J/(mol K)) of a feed z over the fit's
  // components as the ideal package gives it: at a pressure, the
  // temperature where the Raoult split's entropy meets s (bracketed out
  // from tGuess, °C), its phases there.  A method alone hands it to its
  // fit: a flashing inlet's own vapour fraction is not among its inputs,
  // and from the flashes' half vapour a near-vapour inlet's volumes, and
  // with them its fitted exponent, started tenfold off.  Empty for a
  // layout other than the two-phase flash, or a component the package
  // lacks.
  std::function<std::optional<PointState>(double p)> PackageIsentrope(std::vector<double> z,
                                                                      double s, double tGuess);
  template <class A>
  void startsFromInputs(A& a, int seq, const Inlet& in);
  // The start temperature (°C) at pressure p of an isentrope from t at p1:
  // a vapour's t; a flashing fluid's down its boiling curve by Trouton's
  // rule (heat of vaporisation 10.6 R T), ln(p / p1) = 10.6 (1 - T1 / T).
  static constexpr double kTrouton = 10.6;  // entropy of vaporisation / R
  static double StartTemperature(double t, double p, double p1, bool vapour) {
    if (vapour || !(p > 0.0) || !(p1 > 0.0)) return t;
    return (t + 273.15) / (1.0 - std::log(p / p1) / kTrouton) - 273.15;
  }

  // The phases of a two-phase flash of a flashing fluid started from its
  // entropy s, vapour fraction vf and molar weight mw (where positive):
  // both phases present (phase factors 0), the vapour's entropy above the
  // liquid's by Trouton's 10.6 R, both at the mixture's molar weight.
  // From the flash's own defaults (entropies 0, phase factors 1, molar
  // weights 50) its first step left the isentrope far behind.
  template <class A>
  static void StartTwoPhases(A& a, int seq, ZQ_PROPS_FLASH2_ENTR& flash, double s, double vf,
                             double mw);
  // The same for a three-phase flash: all three phases present, the two
  // liquids sharing the liquid fraction evenly at one entropy.  From the
  // flash's own start (entropies 0, fractions summing to 1.5, the vapour
  // taking the whole feed at a start temperature above the bubble point)
  // the point flashes fell to states whose volumes no longer rose along
  // the isentrope.
  template <class A>
  static void StartThreePhases(A& a, int seq, ZQ_PROPS_FLASH3_ENTR& flash, double s, double vf,
                               double mw);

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

  // From the holder's inlet: the flashing pressure and the three point
  // pressures, each point's flash on the inlet's isentrope there and its
  // volume, then the fit through them.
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

  VR_EQUATIONS;

 private:
  Layout m_layout;
  bool m_decided = false;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PSV_SPECVOLC)
