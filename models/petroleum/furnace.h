// Furnace heater (ZQ_FURNACE): mixes the feeds connected to its input
// multiport IN_F, adds the duty Q and splits the mixture at its
// temperature T and pressure P into the vapour outlet OUT_VAP and the
// liquid outlet OUT_LIQ.  The phase equilibrium and the phase properties
// come from one flash sub-model that holds the furnace's state through
// references: PFLASH2(1) (vapour and liquid) under VALIDPHASES
// "Vapor-Liquid", PFLASH2W(1) (vapour, hydrocarbon liquid 1 and free
// water as liquid 2) under "Vapor-Liquid-FreeWater".  The furnace ties the
// flash's own overall composition Z to its mixed feed and takes the
// liquids' densities and molar weights from it.  PDRIVEN (copied from
// GLOBALPDRIVEN unless set) gives P from the feeds' pressures through a
// drop on C0.  What a user gives, what the equations leave out and the
// start: models/petroleum/README.md.
#pragma once
#include "models/common/outflow_bounds.h"
#include "framework/framework.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/external_free_water_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_FURNACE : public ZQ_Frame<ZQ_FURNACE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_FURNACE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model FURNACE\t2006.5"; }

  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  // --- flowsheet-wide limits and switches ---
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T, DPMAX, DPMIN, EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_REALPARAMETER> P_MAX, P_MIN, T_MAX, T_MIN;
  // --- options ---
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_VALIDZORFLASHPHASETYPE VALIDPHASES;
  // --- feeds, inlet pressure and outlets ---
  ZQ_ZQ_MIMATERIALPORT IN_F;
  ZQ_PRESSURE PIN;
  ZQ_MATERIALPORT OUT_VAP, OUT_LIQ;
  // --- pressure drop, flow and duty ---
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_PRESS_DIFF P_DROP, P_DROPC;
  ZQ_FLOW_MOL F;
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_PRESS_DIFF P_DROPR;
  ZQ_ENTHFLOW QR, Q;
  // --- the equilibrium state (the flash's references) ---
  ZQ_LIQFRACTION LF, LF1, LF2;
  ZQ_VAPFRACTION VF;
  Composition Z, X, X1, X2, Y;
  ZQ_ENTH_MOL_LIQ HL, HL1, HL2;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_DENS_MOL_LIQ RHOL, RHOL1, RHOL2;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL RHO;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_ENTH_MOL H_DIFF;
  ZQ_MOLWEIGHT MW, MWV, MWL, MWL1, MWL2;
  ZQ_FRACTION BETA;
  // --- the flash sub-model, one of the two (declared after its array,
  // registered before it) ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_EXT, ZQ_PROPS_FLASH2_EXT> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W_EXT, ZQ_PROPS_FLASH2W_EXT> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;

  template <class R>
  void members(R& r) {
    r(DELTA_T, "DELTA_T", nullptr);
    r(DPMAX, "DPMAX", "Pressure drop upper limit (bar)");
    r(DPMIN, "DPMIN", nullptr);
    r(EPS, "EPS", nullptr);
    r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
    r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
    r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
    r(T_MAX, "T_MAX", "Temperature upper limit (C)");
    r(T_MIN, "T_MIN", "Temperature lower limit (C)");
    r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r.port(IN_F, "IN_F", nullptr, ZQ_DirInput, 0);
    r(PIN, "PIN", "Inlet pressure");
    r.port(OUT_VAP, "OUT_VAP", nullptr, ZQ_DirOutput, 0);
    r.port(OUT_LIQ, "OUT_LIQ", nullptr, ZQ_DirOutput, 0);
    r(C0, "C0", "Pressure drop coefficient");
    r(P_DROP, "P_DROP", "Pressure drop");
    r(P_DROPC, "P_DROPC", nullptr);
    r(F, "F", nullptr);
    r(EFFTYPE, "EFFTYPE", "Efficiency type");
    r(P_DROPR, "P_DROPR", "Specified pressure drop");
    r(QR, "QR", "Specified duty");
    r(Q, "Q", "Actual duty");
    r(LF, "LF", "Liquid fraction");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(VF, "VF", "Vapor fraction");
    r(Z, "Z", "Total mole fraction");
    r(X, "X", "Liquid mole fraction");
    r(X1, "X1", "Liquid mole fraction");
    r(X2, "X2", "Liquid mole fraction");
    r(Y, "Y", "Vapor mole fraction");
    r(HL, "HL", "Liquid molar enthalpy");
    r(HL1, "HL1", "Liquid molar enthalpy");
    r(HL2, "HL2", "Liquid molar enthalpy");
    r(HV, "HV", "Vapor molar enthalpy");
    r(RHOL, "RHOL", "Liquid molar density");
    r(RHOL1, "RHOL1", "Liquid 1 molar density");
    r(RHOL2, "RHOL2", "Liquid 2 molar density");
    r(RHOV, "RHOV", "Vapor molar density");
    r(RHO, "RHO", "Molar density");
    r(T, "T", "Heater temperature");
    r(P, "P", "Heater pressure");
    r(H_DIFF, "H_DIFF", nullptr);
    r(MW, "MW", "Mixed molar weight");
    r(MWV, "MWV", "Vapor molar weight");
    r(MWL, "MWL", "Liquid molar weight");
    r(MWL1, "MWL1", "Liquid 1 molar weight");
    r(MWL2, "MWL2", "Liquid 2 molar weight");
    r(BETA, "BETA", "Moles liquid 1 / total moles liquid");
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
    r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
    r(PFLASH2W, "PFLASH2W", nullptr);
  }

  void dims() {
    for (Composition* a : {&Z, &X, &X1, &X2, &Y}) a->SetDim(*ComponentList);
    PFLASH2.SetDim(ZQ_PFLASH2_SET1);
    PFLASH2W.SetDim(ZQ_PFLASH2W_SET1);
  }

  template <class A>
  void globalDefaults(A& a) {
    a(1, *DELTA_T, 5.0);
    a(2, *DPMAX, 5000.0);
    a(3, *DPMIN, 0.0);
    a(4, *EPS, 1e-05);
    a(5, *GLOBALPDRIVEN, false);
    a(6, *P_MAX, 500.0);
    a(7, *P_MIN, 1e-05);
    a(8, *T_MAX, 1995.0);
    a(9, *T_MIN, -214.0);
  }
  // The one flash sub-model VALIDPHASES names, from its value at each pass.
  template <class A>
  void internalSets(A& a) {
    a.presence(10, ZQ_PFLASH2_SET1, Phases(kVapourLiquid));
    a.presence(11, ZQ_PFLASH2W_SET1, Phases(kFreeWater));
  }
  template <class A>
  void assignments(A& a) {
    // The furnace carries no reverse flow: its feeds only enter.
    for (const char* j : vandor::dsl::each(IN_F.ConnectionNames())) IN_F.CONNECTION(j).F.RequireNotNegative(true);
    a(12, PDRIVEN, (*GLOBALPDRIVEN).v());
    a(13, VALIDPHASES, kVapourLiquid);
    a(14, C0.SPEC(), ZQ_Fixed);
    a(15, P_DROP, 0.0);
    a(16, EFFTYPE, "Vaporization");
    a(17, P_DROPR, 0.0);
    a(18, P_DROPR.SPEC(), ZQ_Fixed);
    a(19, QR, 0.0);
    a(20, QR.SPEC(), ZQ_Fixed);
    // Even shares; an empty list assigns (and divides by) nothing.
    int seq = 21;
    for (Composition* x : {&Z, &X, &X1, &X2, &Y}) {
      for (const char* c : vandor::dsl::each(ComponentList))
        a(seq, (*x)(c), 1.0 / vandor::SizeOfSet((*ComponentList).Components.v()));
      ++seq;
    }
    // The heated stream only goes on: the flow through the coil (the drop
    // law's root below 0 is no answer) and the two products.
    vandor::NotNegative(true, F, OUT_VAP.F, OUT_LIQ.F);
  }

  static constexpr const char* kVapourLiquid = "Vapor-Liquid";
  static constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
  // Whether VALIDPHASES holds `text` (letter case ignored).  The equations
  // ask anew in every operation: the option must not change between set-up
  // and evaluation.
  bool Phases(const char* text) const { return KRValue::CompareCI(VALIDPHASES.v(), text) == 0; }
  void starts(vandor::Starter& s);

  VR_EQUATIONS;

 private:
  // The components the flash and the two outlets share with the furnace,
  // found at set-up and kept for the evaluations.
  ZQ_SetValue m_flashShared, m_vapourShared, m_liquidShared;
  bool m_sharedFound = false;
  template <class M>
  void findShared(const M& m);
};
