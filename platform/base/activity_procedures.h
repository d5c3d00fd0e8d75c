// Procedure declaration for the liquid activity coefficients the
// liquid-liquid sub-models use (ZQ_PROPS_LLE): T (°C), P (bar) and the
// liquid mole fractions in (a vector, element k for component k of the
// caller's list), γ_k(T, x) out, one per component, from the package's
// NRTL model, with analytic slopes by T and the fractions (none by P: the
// liquid's activity does not depend on it; P is taken so that the call
// has the layout of the equilibrium-ratio procedure).  Pairs without NRTL
// parameters are ideal (γ = 1).
#pragma once

#include "platform/base/ferrant_procedure.h"

class ZQProc_PACTIVITY final : public ZQ_PackageProcedure<ZQProc_PACTIVITY, 3, 0, 0, 1, 1> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spactivity"; }
};
VR_SHARED_PROCEDURE(ZQProc_PACTIVITY)
