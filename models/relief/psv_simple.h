// Incompressible relief flow (ZQ_PSV_SIMPLE): the "Incompressible Fluid"
// flow method of the relief valve block.
//
// The pressure drop P_DROP (bar) is limited to [DPMIN, DPMAX] by the base
// library's PLIMIT into PDROPC, which drives the mass flux of a fluid of
// mass density MW * RHO through a nozzle of area ratio AREA_RATIO:
//   FLUX (FLUX + EPS) (1 - AREA_RATIO²) = 2 MW RHO PDROPC / UCF8,
// UCF8 (1e-5) turning bar into N/m² by division.  For EPS = 0 this is the
// incompressible flux with the approach factor 1 / (1 - β²).
//
// The holder fixes or ties P_DROP, RHO, MW and AREA_RATIO.  The product
// FLUX (FLUX + EPS) also vanishes near -sqrt(...); the lower bound 0 of
// the flux type keeps Newton on the physical root.  MW, UCF8 or FLUX + EPS
// of zero give a non-finite residual of "MassFlux"; AREA_RATIO given
// outside [0, 1) is refused before a solve (at 1 no root for a positive
// drop).  Conventions: models/relief/relief_common.h.
#pragma once
#include "framework/framework.h"
#include "platform/base/variable_types.h"

class ZQ_PSV_SIMPLE : public ZQ_Frame<ZQ_PSV_SIMPLE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PSV_SIMPLE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PSV_SIMPLE\t2006.5"; }

  // --- flowsheet-wide limits and unit factor ---
  ZQ_Global<ZQ_REALPARAMETER> DPMAX, DPMIN, EPS, UCF8;
  // --- drop and flux ---
  ZQ_PRESS_DIFF P_DROP;
  ZQ_PRESS_DROP PDROPC;
  ZQ_FLUX_MASS FLUX;
  // --- the holder's fluid and nozzle ---
  ZQ_MOLWEIGHT MW;
  ZQ_DENS_MOL RHO;
  ZQ_CONSTANT AREA_RATIO;

  template <class R>
  void members(R& r) {
    r(DPMAX, "DPMAX", "Pressure drop upper limit (bar)");
    r(DPMIN, "DPMIN", nullptr);
    r(EPS, "EPS", nullptr);
    r(UCF8, "UCF8", nullptr);
    r(P_DROP, "P_DROP", nullptr);
    r(PDROPC, "PDROPC", "Limited pressure drop");
    r(FLUX, "FLUX", nullptr);
    r(MW, "MW", nullptr);
    r(RHO, "RHO", nullptr);
    r(AREA_RATIO, "AREA_RATIO", nullptr);
  }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *DPMAX, 5000.0);
    a(2, *DPMIN, 0.0);
    a(3, *EPS, 1e-5);
    a(4, *UCF8, 1e-5);
  }
  // The nozzle is narrower than its pipe: at an area ratio of 1 the
  // approach factor has no finite value.
  template <class A>
  void assignments(A&) {
    AREA_RATIO.RequireNotNegative(true);
    AREA_RATIO.RequireBelow(1.0);
  }

  // The limited drop, then the flux over it.
  void starts(vandor::Starter& s);

  static constexpr int kLimitCall = 331473128;

  VR_EQUATIONS;
};
