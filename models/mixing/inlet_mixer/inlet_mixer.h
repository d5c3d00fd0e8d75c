// Reversible inlet mixer (ZQ_INLETMIXER): the forward inlet mixer's twin
// for flowsheets that may run with reverse flow, on the reversible feed
// multiport IN_F.  It derives from the generic model, not from the forward
// mixer; its mixing statements share group 1 and its pressure statements
// group 2.  By the pair (GLOBALRFLOW, PDRIVEN): both true (reverse-pressure
// mode), only the pressure ties "ZQ_Eqn8", one per feed; otherwise it
// mixes as the forward mixer, with the pressure ties "ZQ_Eqn9" (PDRIVEN)
// or the minimum "ZQ_Eqn10", and its assignments fix the reverse-flow
// state (TREV, HREV, AVREV, ZREV) of every feed whose variable is matched
// through a connection.  What the holder supplies and what the equations
// leave out: models/mixing/README.md.
#pragma once
#include "framework/framework.h"
#include "models/mixing/inlet_mixer/mixed_members.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"

class ZQ_INLETMIXER : public ZQ_Frame<ZQ_INLETMIXER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_INLETMIXER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model INLETMIXER\t2006.5"; }

  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALRFLOW;
  ZQ_INTEGERPARAMETER NC;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_FLOW_MOL FIN;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZIN;
  ZQ_ENTH_MOL HIN;
  ZQ_PRESSURE PIN;
  ZQ_ZQ_MIMATERIALPORTRPREV IN_F;

  template <class R>
  void members(R& r) {
    r(EPS, "EPS", nullptr);
    r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
    r(GLOBALRFLOW, "GLOBALRFLOW", "Simulation supports reverse flow");
    vandor::inlet_mixing::RegisterMixed(r, *this);
  }
  void dims() { (*ZIN).SetDim(*ComponentList); }
  template <class A>
  void assignments(A& a);

  // Both switches on: pressure ties only.
  bool ReversePressureMode() { return static_cast<bool>((*GLOBALRFLOW).v()) && PDRIVEN.v(); }

  VR_EQUATIONS;
};
