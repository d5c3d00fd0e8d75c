// Exchanger side (ZQ_EXCHARSIDE): one stream path through a heat exchanger,
// from its inlet to its outlet, with its duty Q (positive when heat leaves
// the stream), its pressure change PDROP (positive when the pressure falls
// from the inlet connection to the outlet connection), the property
// sub-models of its inlet and outlet states and its connection variables.
// It has no ports.
//
// What the holder supplies:
//  - the component list, the options VALIDPHASES, PRESOPT, MAINMODEL,
//    DECANT, POLYMERPROP, SEGMENTS, and its own yes/no option FEEDFLASH,
//    which the side reads through its external reference;
//  - the equations that join the connection variables to its ports or to
//    the next zone: IN_F_ (the inlet connection: F, P, T, Z, H, AV, the
//    reverse state TREV, HREV, ZREV, AVREV, and V), OUT_P_ (the outlet
//    connection, the same) and OUT_WD_ (the decant outlet: F, P, T, Z, H,
//    AV, V).  The side's own state follows the flow: P_IN, TIN, H_IN, Z_IN
//    describe what enters it, P, T, H, Z what leaves it.  With GLOBALRFLOW
//    and PDRIVEN both true and F < 0 the entering end is the outlet
//    connection, so P_IN = P - PDROP there; under PRESOPT "Fixed" a
//    positive PDROPR then raises the pressure along the flow (holders that
//    drive by pressure supply consistent pressures);
//  - under MAINMODEL "Exchar", OTHERSIDEOUTT, the outlet temperature of the
//    exchanger's other side: while |F| <= EPS the energy balance becomes
//    T = OTHERSIDEOUTT.  A standalone side has it fixed.
//
// What a user fixes on a side standing alone, in place of a holder's ties
// (tests/models/exchangers/excharside_fixes_test.cpp solves each case):
//  - the inlet connection's stream IN_F_F, IN_F_Z (each component),
//    IN_F_P, IN_F_H, IN_F_AV and IN_F_T.  IN_F_T gives TIN alone, which no
//    other equation reads and none ties to IN_F_H;
//  - the outlet temperature T or the duty Q, one of them;
//  - PRESOPT "Fixed": PDROPR; "Calculated": C0 (fixed by default), or
//    OUT_P_P with C0 freed; with a block version of 20 or more and
//    FEEDFLASH "No", IN_F_V as well;
//  - MAINMODEL "Exchar": OTHERSIDEOUTT, which the zero-flow branch reads
//    (a structure counts it at any flow); "MExchar" nothing more.
//
// Option combinations that leave the side non-square (the assembly names
// the variables concerned):
//  - "Exchar" with OTHERSIDEOUTT free while |F| > EPS, or Q free while
//    |F| <= EPS: the variable stands only in the branch not taken, so its
//    column is zero and the solver's singular report names it;
//  - a VALIDPHASES, PRESOPT, MAINMODEL or TRUECOMPS text outside its list
//    (forced past the option type): the blocks that test it write nothing,
//    and the state they would have tied is left without equations;
//  - DECANT true with a phase set without free water: liquid 2's X2,
//    HL2, LF2 and RHOL2, which the decant reads, are tied by nothing, and
//    the outlet connection's composition, enthalpy, AV fraction and
//    volume are left to the holder;
//  - TRUECOMPS forced "Yes" with "Vapor-Liquid-Liquid": the three-phase
//    ties apply while the true-component balances run on GEN, which
//    nothing ties;
//  - GLOBALRFLOW true with PDRIVEN false: the forward-only ties, and the
//    reverse states of both connections left to the holder;
//  - "Liquid-FreeWater", "Calculated", a block version below 20, no
//    reverse flow and FEEDFLASH "No": the inlet flash exists, but the
//    whole inlet liquid (RHOL_IN, MWL_IN) the correlation reads is defined
//    only for a flashed feed, so both are left without an equation
//    (choose FEEDFLASH "Yes");
//  - "Vapor-Liquid-Liquid" or "Vapor-Liquid-FreeWater", "Calculated", a
//    block version of 20 or more, no reverse flow and FEEDFLASH "No": no
//    inlet flash, yet the inlet's whole-liquid relations stand over ten
//    inlet-liquid variables, six of them tied by nothing (the divide gives
//    BETA_IN = 0 at 0/0; choose FEEDFLASH "Yes" or a version below 20).
// DECANT is meaningful only with "Liquid-FreeWater" and
// "Vapor-Liquid-FreeWater", and a side carries one polymer.
// The side's own phase members: the outlet ties give the side T, P, Z, H
// and, of the phases its VALIDPHASES holds, the fractions, densities and
// molar weights, but no phase's composition or enthalpy.  The members
// below, by VALIDPHASES, are in no equation: they keep their starts (0.5
// for a fraction, 0 for an enthalpy) and are not the outlet's state,
// which the outlet's property sub-model holds (PFLASH3(1).Y,
// PFLASH2W(1).X1, PFLASH2(1).HL, ...); the host lists them among the free
// variables in no equation.
//   every option              X, X1, X2, Y, HL, HL1, HL2, HV, VL1F;
//   "Vapor-Only"              and BETA, VF, LF, LF1, LF2, MWL, MWL1, MWL2,
//                             RHOL, RHOL1, RHOL2;
//   "Liquid-Only"             and BETA, VF, LF, LF1, LF2, MWV, MWL1, MWL2,
//                             RHOV, RHOL1, RHOL2;
//   "Liquid-FreeWater"        and VF, LF, MWV, RHOV;
//   "Vapor-Liquid"            and BETA, LF1, LF2, MWL1, MWL2, RHOL1, RHOL2;
//   "Vapor-Liquid-Liquid",
//   "Vapor-Liquid-FreeWater"  nothing more.
// With DECANT true the decant's rows read the free water's members:
// under "Liquid-FreeWater" X1, X2, HL1 and HL2 are then in equations,
// under "Vapor-Liquid-FreeWater" all of the list but X and HL.  The
// table is the apparent basis' (TRUECOMPS "No"), and
// tests/models/exchangers/excharside_fixes_test.cpp checks it.
// "Vapor-Liquid-FreeWater" on a list without the water component
// (WATERID) is refused at set-up.
// The start with two liquids or free water, without reverse flow: the
// walk's own order from the inlet, each flash from its package's split
// (both liquids apart; of an ideal liquid, as benzene with toluene, the
// one liquid with liquid 2 its incipient copy), a fixed pressure change
// at its requested value.
// Zero or negative phase densities are not guarded: the residuals divide
// by them, and the host reports a non-finite residual by equation name.
// An outlet pressure of 0 in the older vapour correlations takes the
// vapour term to 0 (P_IN/P infinite): the residual stays finite, its
// Jacobian entries do not, and the solver names them.
//
// Sub-model members are the base library's canonical names; the roles by
// which the ties name them:
//   PROPS_VAPOR    Y "mole fractions", HV "vapour molar enthalpy",
//                  RHOV "vapour molar density", MWV "molar weight";
//   PROPS_LIQUID   X "mole fractions", HL "liquid molar enthalpy",
//                  RHOL "liquid molar density", MWL "molar weight";
//   PROPS_LWE, PROPS_FLASH2, PROPS_FLASH2W, PROPS_FLASH3
//                  Z "mixture mole fractions", H "(mixture) molar
//                  enthalpy", X1, X2, Y "liquid 1, liquid 2, vapour mole
//                  fractions", LF, LF1, LF2, VF "liquid (1, 2), vapour
//                  fraction", RHOL1, RHOL2, MWL1, MWL2 "liquid 1/2 molar
//                  density/weight";
//   PROPS_EFLASH   ZA, HA "first mixture pair" (the inlet ties), X, HL
//                  "liquid pair" (PELIQ), Z, H "second mixture pair"
//                  (PEFLASH2), GEN "generation rates", CHEMID "chemistry
//                  name", TRUEFLAG and ELECOPT2 "first and second
//                  electrolyte yes/no option";
//   every kind     POLYMER_FLAG "polymer yes/no option", POLYMER_SET
//                  "segment set", ZMOM, SFLOW, SMOM.
//
// Under PRESOPT "Fixed" without reverse flow a PDROPR at or above a given
// IN_F_P is refused before any solve.
#pragma once
#include "framework/framework.h"
#include "models/common/phase_sets.h"
#include "models/exchangers/side/main_model_type.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"

class ZQ_EXCHARSIDE : public ZQ_Frame<ZQ_EXCHARSIDE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_EXCHARSIDE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model EXCHARSIDE\t2006.5"; }

  // --- flowsheet-wide values ---
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN, GLOBALRFLOW;
  ZQ_Global<ZQ_REALPARAMETER> KTC, P_MIN;
  // --- the holder's feed-flash option ---
  ZQ_External<ZQ_YESNO> FEEDFLASH;
  // --- parameters and options ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_MAINMODELTYPE MAINMODEL;
  ZQ_PRESOPTTYPE PRESOPT;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_LOGICALPARAMETER DECANT;
  ZQ_REALPARAMETER FRAC_MIN;
  // --- flow, pressure change and duty ---
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_FLOW_MOL_REV F;
  ZQ_PRESS_DIFF PDROP, PDROPC, PDROPR;
  ZQ_ENTHFLOW Q;
  // --- inlet state ---
  ZQ_FRACTION BETA_IN;
  ZQ_ENTH_MOL H_IN;
  ZQ_ENTH_MOL_LIQ HL_IN, HL1_IN, HL2_IN;
  ZQ_ENTH_MOL_VAP HV_IN;
  ZQ_FRACTION LF_IN, LF1_IN, LF2_IN;
  ZQ_MOLWEIGHT MW_IN, MWL_IN, MWL1_IN, MWL2_IN, MWV_IN;
  ZQ_PRESSURE P_IN;
  ZQ_DENS_MOL RHO_IN;
  ZQ_DENS_MOL_LIQ RHOL_IN, RHOL1_IN, RHOL2_IN;
  ZQ_DENS_MOL_VAP RHOV_IN;
  ZQ_TEMPERATURE TIN;
  ZQ_FRACTION VF_IN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_IN, X1_IN, X2_IN, Y_IN, Z_IN;
  // --- outlet state ---
  ZQ_FRACTION BETA;
  ZQ_ENTH_MOL H, HL, HL1, HL2, HV;
  ZQ_FRACTION VF, LF, LF1, LF2, VL1F;
  ZQ_MOLWEIGHT MW, MWL, MWL1, MWL2, MWV;
  ZQ_PRESSURE P;
  ZQ_DENS_MOL RHO;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_TEMPERATURE T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X, X1, X2, Y, Z;
  // --- connection variables ---
  ZQ_FLOW_MOL_REV IN_F_F;
  ZQ_PRESSURE IN_F_P;
  ZQ_TEMPERATURE IN_F_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> IN_F_Z;
  ZQ_ENTH_MOL IN_F_H;
  ZQ_FRACTION IN_F_AV;
  ZQ_TEMPERATURE IN_F_TREV;
  ZQ_ENTH_MOL IN_F_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> IN_F_ZREV;
  ZQ_FRACTION IN_F_AVREV;
  ZQ_VOL_MOL IN_F_V;
  ZQ_FLOW_MOL_REV OUT_P_F;
  ZQ_PRESSURE OUT_P_P;
  ZQ_TEMPERATURE OUT_P_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_Z;
  ZQ_ENTH_MOL OUT_P_H;
  ZQ_VOL_MOL OUT_P_V;
  ZQ_FRACTION OUT_P_AV;
  ZQ_TEMPERATURE OUT_P_TREV;
  ZQ_ENTH_MOL OUT_P_HREV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_P_ZREV;
  ZQ_FRACTION OUT_P_AVREV;
  ZQ_FLOW_MOL OUT_WD_F;
  ZQ_PRESSURE OUT_WD_P;
  ZQ_TEMPERATURE OUT_WD_T;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> OUT_WD_Z;
  ZQ_ENTH_MOL OUT_WD_H;
  ZQ_FRACTION OUT_WD_AV;
  ZQ_VOL_MOL OUT_WD_V;
  ZQ_TEMPERATURE OTHERSIDEOUTT;
  // --- electrolyte chemistry (true components) ---
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_FLOW_MOL_REV F_T;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_ENTH_MOL H_T;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION_WIDE, ZQ_MOLEFRACTION_WIDE> Z_T;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;
  // --- property sub-models, each element 1 or nothing; inlet then outlet ---
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP_IN;
  ZQ_INTEGERSET ZQ_PVAP_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ_IN;
  ZQ_INTEGERSET ZQ_PLIQ_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ_IN;
  ZQ_INTEGERSET ZQ_PELIQ_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW_IN;
  ZQ_INTEGERSET ZQ_PLIQW_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2_IN;
  ZQ_INTEGERSET ZQ_PFLASH2_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2_IN;
  ZQ_INTEGERSET ZQ_PEFLASH2_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W_IN;
  ZQ_INTEGERSET ZQ_PFLASH2W_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3_IN;
  ZQ_INTEGERSET ZQ_PFLASH3_IN_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQ;
  ZQ_INTEGERSET ZQ_PLIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQ;
  ZQ_INTEGERSET ZQ_PELIQ_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLIQW;
  ZQ_INTEGERSET ZQ_PLIQW_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  // --- polymer attributes ---
  ZQ_LOGICALPARAMETER POLYMERPROP;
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
  // The start walk's own order (boundary/starts.h, excharside.cpp): with
  // the duty given, the outlet's enthalpy from the balance and its
  // temperature from the outlet flash (from the types' defaults a side
  // heating a liquid by a given duty did not converge in 50 iterations).
  void starts(vandor::Starter& s);

  // --- option tests shared by the assignments and the equations, made
  // afresh at every call ---
  // The property sub-model the phase options select.
  using Phases = vandor::column::PhaseSet;
  Phases OutletPhases() const { return vandor::column::SelectedPhaseSet(VALIDPHASES, TRUECOMPS); }
  // The inlet's sub-model: the outlet's, while PRESOPT is "Calculated" and
  // the feed is flashed (InletFlash).
  Phases InletPhases();
  // GLOBALRFLOW and PDRIVEN both true (PDRIVEN read only after
  // GLOBALRFLOW).
  bool ReverseFlow();
  // The feed is flashed: reverse flow, or the holder's FEEDFLASH "Yes", or
  // a block version below 20.
  bool InletFlash();

  // The equation families, walked in block order by the body; each is
  // compiled in a unit of its own (excharside_<family>.cpp).
  template <class M>
  void tieBlocks(M& m);  // 1-154: property ties
  template <class M>
  void streamBlocks(M& m);  // 155-159: decant phases, connections, balances
  template <class M>
  void pressureBlocks(M& m);  // 160-163: AV fractions, pressures, pressure change
  template <class M>
  void mixtureBlocks(M& m);  // 164-166: mixture properties, volumes, polymer


  VR_EQUATIONS;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_EXCHARSIDE)
