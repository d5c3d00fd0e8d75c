// Electrolyte flash (ZQ_PROPS_EFLASH): the vapour-liquid flash of a
// chemistry's true species, at a temperature, pressure and composition of
// its own component list.
//
// It carries three composition/enthalpy pairs, kept apart because holders
// tie different ones:
//   input pair    ZA, HA   the composition and enthalpy as they enter
//                          (apparent basis), tied by inlet holders;
//   mixture pair  Z, H     the overall true composition and enthalpy that
//                          the flash splits, tied by outlet and contents
//                          holders together with the generation GEN;
//   liquid pair   X, HL    the liquid phase, tied by liquid-only holders.
// GEN(i) is the generation of component i in passing from the input to the
// mixture basis.  The stand-in's chemistries have no reactions, so
//   Z(i) = ZA(i),   H = HA,   GEN(i) = 0,
// and the flash is square whichever pair a holder ties: component count
// + 2 degrees of freedom (T, H, HA or S; P; ZA, Z or the held phase's
// composition), not counting the Murphree inputs; no equation on ZA.  A
// holder whose GEN tie names one of its own members gets that member from
// GEN = 0.
//
// The split itself is the two-phase flash's (ferrant_detail::VapourLiquid,
// explained at ZQ_PROPS_FLASH2) on the mixture pair: clipped fractions with
// the unbounded wide fraction VFW, the phases' properties, entropies
// S = LF SL + VF SV (so it also solves as a pressure-entropy flash), the
// phase factors VFACTOR = 1 - exp(VFW - VF), LFACTOR = 0 (P_T0 (1 - LFACTOR)
// = P (1 - VFACTOR) gives the bubble pressure, P or the dew pressure), and
// Murphree efficiency under EFFTYPE "Murphree" (EFF, YIN as there).
//
// VALIDPHASES chooses the structure:
//   "Vapor-Liquid" (the default, and any value not below): the clipped
//       split, VF = max(0, min(VFW, 1)) with the slope beyond
//       (ClippedFraction);
//   "Liquid-Only": the liquid held, VF = 0 (X = Z), whatever the state;
//       the vapour is the incipient one, Y = exp(-VFW) K X with
//       exp(VFW) = sum K X, so VFW and VFACTOR still give the liquid's
//       bubble pressure;
//   "Vapor-Only": the vapour held, VF = 1 (Y = Z), the liquid the incipient
//       dew liquid (the compressor cooler's vapour-only electrolyte case).
// Each has the same equations and unknowns; only block 5 differs.
//
// Enthalpy array: HSOL(k), one per member k of the chemistry integer set
// (SOLUTIONS of the ZQ_CHEMISTRY that CHEMID names), each the mixture molar
// enthalpy H.  Without a chemistry the array is empty.  A holder that ties
// every element to one variable of its own is square with a one-solution
// chemistry, the stand-in's case.
//
// Options: CHEMID, the name of the chemistry structure ("Chemistry.<id>"),
// a text parameter holders assign that also refers to the structure; and
// the three electrolyte yes/no options TRUEFLAG (the inlet option), ELECOPT2
// and ELECOPT3, declared one after another after VALIDPHASES.  They choose
// how a chemistry with reactions converts between the bases; with none
// they change no equation.  No polymer group (no holder gives it one).
//
// Canonical names and the other spellings in the model texts:
//   input pair     ZA, HA      Z, H (vessel inlets, pipe "feed mole
//                              fractions", exchanger side and stream
//                              "input pair", the stage's flash kind);
//                              "first (overall/mixture) pair" (relief
//                              block, exchanger side declaration order);
//   mixture pair   Z, H        ZT (column stage feeds, thermosyphon,
//                              pumparound, vessel contents), ZMIX (pipe),
//                              "overall/mixture composition", "second
//                              (overall/mixture) pair";
//   liquid pair    X, HL       "liquid mole fractions", "liquid molar
//                              enthalpy"; H where a liquid-only holder
//                              writes it (stage PELIQSUB, pumparound PELIQ,
//                              dynamic volume);
//   CHEMID         CHEMISTRYNAME (condenser, thermosyphon), "chemistry
//                  name", "chemistry parameter", "chemistry reference";
//   TRUEFLAG       "inlet option", "first electrolyte yes/no option",
//                  "true-components option", "yes/no option";
//   ELECOPT2/3     "second"/"third electrolyte yes/no option";
//   RHOL           RHO (stage subcooled liquid); HSOL "enthalpy array";
//   GEN            "generation rates", "basis difference";
//   S, SL, SV      "mixture/liquid/vapour molar entropy";
//   YIN            Y_IN, YS, Y_HYT (the Murphree entering vapour).
//
// Member order (holders tell members of one type apart by it): CHEMID,
// VALIDPHASES, TRUEFLAG, ELECOPT2, ELECOPT3, ZA, HA, LF, X, HL, SL, RHOL,
// MWL, VF, Y, HV, SV, RHOV, MWV, Z, H, S, VFACTOR, LFACTOR, GEN, T, P, then
// HSOL, VFW, RHOML, K, EFFTYPE, YIN, EFF.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_PROPS_EFLASH : public ZQ_Frame<ZQ_PROPS_EFLASH, ZQ_GENERICMODEL>,
                        public ferrant_detail::MurphreeGroup {
 public:
  explicit ZQ_PROPS_EFLASH(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_EFLASH\t2006.5"; }

  // Options.
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMID;
  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_YESNO TRUEFLAG, ELECOPT2, ELECOPT3;
  // Input pair.
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZA;
  ZQ_ENTH_MOL HA;
  // Liquid.
  ZQ_NOTYPE LF;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_ENTH_MOL HL;
  ZQ_ENTR_MOL SL;
  ZQ_DENS_MOL RHOL;
  ZQ_MOLWEIGHT MWL;
  // Vapour.
  ZQ_NOTYPE VF;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_ENTR_MOL_VAP SV;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_MOLWEIGHT MWV;
  // Mixture pair, its entropy, the phase factors and the generation.
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL H;
  ZQ_ENTR_MOL S;
  ZQ_NOTYPE VFACTOR, LFACTOR;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> GEN;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  // Enthalpy of each solution of the chemistry.
  ZQ_ARRAY_I<ZQ_ENTH_MOL_SOL, ZQ_ENTH_MOL_SOL> HSOL;
  // The flash's own unknowns (the Murphree inputs are the group's).
  ZQ_NOTYPE VFW;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> K;

  template <class R>
  void members(R& r) {
    r(CHEMID, "CHEMID", "Name of the electrolyte chemistry structure");
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(TRUEFLAG, "TRUEFLAG", "Input pair on the apparent basis");
    r(ELECOPT2, "ELECOPT2", "Second electrolyte option");
    r(ELECOPT3, "ELECOPT3", "Third electrolyte option");
    r(ZA, "ZA", "Input mole fractions");
    r(HA, "HA", "Input molar enthalpy");
    r(LF, "LF", "Liquid fraction");
    r(X, "X", "Liquid mole fractions");
    r(HL, "HL", "Liquid molar enthalpy");
    r(SL, "SL", "Liquid molar entropy");
    r(RHOL, "RHOL", "Liquid molar density");
    r(MWL, "MWL", "Liquid molar weight");
    r(VF, "VF", "Vapour fraction");
    r(Y, "Y", "Vapour mole fractions");
    r(HV, "HV", "Vapour molar enthalpy");
    r(SV, "SV", "Vapour molar entropy");
    r(RHOV, "RHOV", "Vapour molar density");
    r(MWV, "MWV", "Vapour molar weight");
    r(Z, "Z", "Mixture (true) mole fractions");
    r(H, "H", "Mixture molar enthalpy");
    r(S, "S", "Mixture molar entropy");
    r(VFACTOR, "VFACTOR", "Vapour phase factor");
    r(LFACTOR, "LFACTOR", "Liquid phase factor");
    r(GEN, "GEN", "Electrolyte chemistry component generation rate");
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(HSOL, "HSOL", "Molar enthalpy of each solution of the chemistry");
    r(VFW, "VFW", "Wide vapour fraction");
    r(RHOML, "RHOML", "Liquid mass density");
    r(K, "K", "Equilibrium ratios");
    murphreeInputMembers(r);
  }
  void dims() {
    for (auto* a : {&ZA, &X, &Y, &Z}) (**a).SetDim(*ComponentList);
    (*GEN).SetDim(*ComponentList);
    (*K).SetDim(*ComponentList);
    (*HSOL).SetDim((*CHEMID).SOLUTIONS);
    murphreeDims(ComponentList);
  }
  template <class A>
  void assignments(A& a) {
    ferrant_detail::VapourLiquidAssignments(a, *this, ComponentList);
    // The fractions start at the wide fraction's start; no generation.
    a(9, LF, 0.5);
    a(10, VF, 0.5);
    for (const char* c : vandor::dsl::each(ComponentList)) a(11, GEN(c), 0.0);
  }
  // From the package at the given state, as the two-phase flash starts
  // (flash_start.h), through the input pair the mixture is.
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_EFLASH)
