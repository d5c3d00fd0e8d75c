// Property sub-models with entropy, for holders that flash isentropically
// (relief valves and their flow methods): a vapour (ZQ_PROPS_VAP_ENTR), a
// liquid (ZQ_PROPS_LIQ_ENTR), the two-phase flash (ZQ_PROPS_FLASH2_ENTR)
// and the three-phase flash (ZQ_PROPS_FLASH3_ENTR).
//
// Further notes: README.md in this folder, section "entropy_models.h".
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/flash_equations.h"
#include "platform/base/option_types.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

class ZQ_PROPS_VAP_ENTR : public ZQ_Frame<ZQ_PROPS_VAP_ENTR, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PROPS_VAP_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_VAP_ENTR\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_VAP H;
  ZQ_DENS_MOL_VAP RHO;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL_VAP S;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Mole fractions");
    r(H, "H", "Vapour molar enthalpy");
    r(RHO, "RHO", "Vapour molar density");
    r(MW, "MW", "Molar weight");
    r(S, "S", "Vapour molar entropy");
  }
  void dims() { (*Z).SetDim(*ComponentList); }
  // Its calls at the given state (flash_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_LIQ_ENTR : public ZQ_Frame<ZQ_PROPS_LIQ_ENTR, ZQ_GENERICMODEL>,
                          public ferrant_detail::PolymerGroup {
 public:
  explicit ZQ_PROPS_LIQ_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_LIQ_ENTR\t2006.5"; }

  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_LIQ H;
  ZQ_DENS_MOL_LIQ RHO;
  ZQ_MOLWEIGHT MW;
  ZQ_ENTR_MOL_LIQ S;
  ZQ_DENS_MASS_LIQ RHOML;

  template <class R>
  void members(R& r) {
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(Z, "Z", "Mole fractions");
    r(H, "H", "Liquid molar enthalpy");
    r(RHO, "RHO", "Liquid molar density");
    r(MW, "MW", "Molar weight");
    r(S, "S", "Liquid molar entropy");
    r(RHOML, "RHOML", "Liquid mass density");
    polymerMembers(r);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    polymerDims();
  }
  template <class A>
  void assignments(A& a) {
    polymerSpecs(a);
  }
  // Its calls at the given state (flash_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

class ZQ_PROPS_FLASH2_ENTR
    : public ZQ_Frame<ZQ_PROPS_FLASH2_ENTR, ZQ_GENERICMODEL>,
      public ferrant_detail::VapourLiquidKind<ZQ_PROPS_FLASH2_ENTR> {
 public:
  explicit ZQ_PROPS_FLASH2_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH2_ENTR\t2006.5"; }
  VR_EQUATIONS;
};

// The three-phase kind's own members stand between the flash's and the
// polymer group, so it registers its members itself.
class ZQ_PROPS_FLASH3_ENTR : public ZQ_Frame<ZQ_PROPS_FLASH3_ENTR, ZQ_GENERICMODEL>,
                             public ferrant_detail::ThreePhaseKind<ZQ_PROPS_FLASH3_ENTR> {
 public:
  explicit ZQ_PROPS_FLASH3_ENTR(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PROPS_FLASH3_ENTR\t2006.5"; }

  ZQ_ENTR_MOL S;
  ZQ_ENTR_MOL_LIQ SL1, SL2;
  ZQ_ENTR_MOL_VAP SV;
  ZQ_ENTR_MOL_LIQ SL1ID, SL2ID;

  template <class R>
  void members(R& r) {
    threePhaseMembers(r);
    r(S, "S", "Molar entropy");
    r(SL1, "SL1", "Liquid 1 molar entropy");
    r(SL2, "SL2", "Liquid 2 molar entropy");
    r(SV, "SV", "Vapour molar entropy");
    r(SL1ID, "SL1ID", "Liquid 1 ideal-solution molar entropy");
    r(SL2ID, "SL2ID", "Liquid 2 ideal-solution molar entropy");
    polymerMembers(r);
  }
  // From the package at the given state (three_phase_start.h).
  void starts(vandor::Starter& s);
  VR_EQUATIONS;
};

// Compiled once for all the model library's units (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_PROPS_VAP_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_LIQ_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_FLASH2_ENTR)
VR_SHARED_MODEL(ZQ_PROPS_FLASH3_ENTR)
