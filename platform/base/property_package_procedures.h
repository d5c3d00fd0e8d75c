// Procedure declarations of the base library that ask the property
// package: heat capacities, densities, viscosities and surface tensions
// of a phase, in the procedure library "Ferrant".
//
// Every one is built with the caller's component list and binds, in this
// order, the temperature (°C), the pressure (bar) and the phase's mole
// fractions as a vector over the list (element k for component k; a
// shorter vector covers the list's first components), then the one real
// output.  PSURF_TENSY binds a second vector, the vapour's.  The polymer
// variants (ending in P) bind after the composition the polymer's zeroth
// moment, its segment flows (a vector over the caller's segments) and its
// first moment, which change nothing; their routines take a polymer of the
// component table ("PE") like any component and leave out components the
// table does not know.  Every input is bound to a variable; all return
// analytic derivatives.
// Units: heat capacities kJ/(kmol·K), mass density kg/m³, molar density
// kmol/m³, viscosities cP, surface tension N/m.

#pragma once

#include "platform/base/ferrant_procedure.h"

// The molar heat capacity of a liquid, kJ/(kmol·K); a feed of two liquid
// phases asks it for each phase on its own.
class ZQProc_PCP_MOL_LIQ final
    : public ZQ_PackageProcedure<ZQProc_PCP_MOL_LIQ, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcp_mol_liq"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCP_MOL_LIQ)

// The molar heat capacity of a vapour at constant pressure, kJ/(kmol·K).
class ZQProc_PCP_MOL_VAP final
    : public ZQ_PackageProcedure<ZQProc_PCP_MOL_VAP, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcp_mol_vap"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCP_MOL_VAP)

// The molar heat capacity of a vapour at constant volume, kJ/(kmol·K):
// the ideal gas's, Cp - R.
class ZQProc_PCV_MOL_VAP final
    : public ZQ_PackageProcedure<ZQProc_PCV_MOL_VAP, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcv_mol_vap"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCV_MOL_VAP)

// The mass density of a liquid, kg/m³: the packing's water density.
class ZQProc_PDENS_MASS_LIQ final
    : public ZQ_PackageProcedure<ZQProc_PDENS_MASS_LIQ, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spdens_mass_liq"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDENS_MASS_LIQ)

// The surface tension of a liquid, N/m: pipes and the non-polymer part of
// a polymer pipe's liquid.
class ZQProc_PSURF_TENS final
    : public ZQ_PackageProcedure<ZQProc_PSURF_TENS, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spsurf_tens"; }
};
VR_SHARED_PROCEDURE(ZQProc_PSURF_TENS)

// The viscosity of a liquid, cP.
class ZQProc_PVISC_LIQ final
    : public ZQ_PackageProcedure<ZQProc_PVISC_LIQ, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvisc_liq"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVISC_LIQ)

// The viscosity of a vapour, cP.
class ZQProc_PVISC_VAP final
    : public ZQ_PackageProcedure<ZQProc_PVISC_VAP, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvisc_vap"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVISC_VAP)

// The surface tension of a stage's liquid, N/m, with the liquid and the
// vapour composition in (both over the stage's list); the liquid's alone
// decides it.
class ZQProc_PSURF_TENSY final
    : public ZQ_PackageProcedure<ZQProc_PSURF_TENSY, 4, 0, 0, 1, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spsurf_tensy"; }
};
VR_SHARED_PROCEDURE(ZQProc_PSURF_TENSY)

// The molar heat capacity, kJ/(kmol·K), of a liquid that carries polymer.
class ZQProc_PCP_MOL_LIQP final
    : public ZQ_PackageProcedure<ZQProc_PCP_MOL_LIQP, 6, 0, 0, 1, 0, 1, 0, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcp_mol_liqp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCP_MOL_LIQP)

// The molar density, kmol/m³, of a liquid that carries polymer.  The
// pipes pass the pure polymer's composition (1 for each polymer, 0 for
// the rest) to have the polymer's density.
class ZQProc_PDENS_MOL_LIQP final
    : public ZQ_PackageProcedure<ZQProc_PDENS_MOL_LIQP, 6, 0, 0, 1, 0, 1, 0, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spdens_mol_liqp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDENS_MOL_LIQP)

// The viscosity, cP, of a liquid that carries polymer.
class ZQProc_PVISC_MOL_LIQP final
    : public ZQ_PackageProcedure<ZQProc_PVISC_MOL_LIQP, 6, 0, 0, 1, 0, 1, 0, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvisc_mol_liqp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVISC_MOL_LIQP)

