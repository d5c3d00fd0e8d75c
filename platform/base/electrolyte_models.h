// Electrolyte flash (ZQ_PROPS_EFLASH): the vapour-liquid flash of a
// chemistry's true species, at a temperature, pressure and composition of
// its own component list.  It carries three composition/enthalpy pairs
// (input ZA, HA; mixture Z, H; liquid X, HL), the generation GEN between
// the input and the mixture basis, entropies, phase factors and the
// enthalpy array HSOL, one per solution of the chemistry.
//
// Options: VALIDPHASES ("Vapor-Liquid", the default, "Liquid-Only",
// "Vapor-Only"), CHEMID (the chemistry structure), the electrolyte yes/no
// options TRUEFLAG, ELECOPT2 and ELECOPT3, and EFFTYPE ("Murphree").
//
// Further notes: README.md in this folder, section "electrolyte_models.h".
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
