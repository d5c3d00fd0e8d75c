// Procedure declarations behind the property sub-models: for the
// single-phase ones (ZQ_PROPS_VAPOR, ZQ_PROPS_LIQUID) one call per phase
// gives every result of the sub-model from its temperature, pressure and
// composition; the two-phase flash adds its equilibrium ratios (PKVALUES)
// and the phases' entropies (PVAPENTR, PLIQENTR).  Analytic derivatives
// from the ideal property package throughout.
//
// Inputs: T (°C), P (bar) and the mole fractions (a vector, element k for
// component k of the caller's list; a shorter vector covers the list's
// first components).  Outputs, in order:
//   PVAPPROPS  molar enthalpy (GJ/kmol), molar density P/(RT) (kmol/m³),
//              molar weight (kg/kmol);
//   PLIQPROPS  molar enthalpy (GJ/kmol), molar density (kmol/m³), molar
//              weight (kg/kmol), mass density (kg/m³).
// The enthalpy is the sum over the fractions as given; the densities and
// the molar weight use the fractions normalised, so a vanished phase keeps
// finite, positive values.
#pragma once

#include "platform/base/property_package_procedures.h"

class ZQProc_PVAPPROPS final
    : public ZQ_PackageProcedure<ZQProc_PVAPPROPS, 3, 0, 0, 1, 0, 0, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvapprops"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVAPPROPS)

class ZQProc_PLIQPROPS final
    : public ZQ_PackageProcedure<ZQProc_PLIQPROPS, 3, 0, 0, 1, 0, 0, 0, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spliqprops"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLIQPROPS)

// Equilibrium ratios of the two-phase flash: T, P and the liquid mole
// fractions in, K(i) = y_i / x_i = Psat_i(T) / P (ideal liquid) out, one per
// component of the list, with slopes by T, P and the fractions.
class ZQProc_PKVALUES final
    : public ZQ_PackageProcedure<ZQProc_PKVALUES, 3, 0, 0, 1, 1> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spkvalues"; }
};
VR_SHARED_PROCEDURE(ZQProc_PKVALUES)

// A liquid's bubble point at P, °C: T, P and the liquid mole fractions
// in (T is not read), the temperature at which Σ x_i K_i = 1 out, with
// slopes by P and the fractions.  A holder of a liquid alone weighs its
// temperature against it.
class ZQProc_PBUBBLET final
    : public ZQ_PackageProcedure<ZQProc_PBUBBLET, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spbubblet"; }
};
VR_SHARED_PROCEDURE(ZQProc_PBUBBLET)

// The same with the liquid's activities held at its T (the package's
// NRTL model, as PACTIVITY's): the temperature T' at which
// Σ x_i γ_i(T, x) Psat_i(T') / P = 1, with slopes by T, P and the
// fractions.  A holder of a hydrocarbon liquid beside free water gives it
// that liquid's composition, saturated with water at T (its water's
// activity 1): the bubble point of both liquids together, the water's
// vapour pressure added to the others' partial pressures.
class ZQProc_PBUBBLETA final
    : public ZQ_PackageProcedure<ZQProc_PBUBBLETA, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spbubbleta"; }
};
VR_SHARED_PROCEDURE(ZQProc_PBUBBLETA)

// Molar entropies of the phases of the two-phase flash, kJ/(kmol·K), from
// T, P and the phase's mole fractions, with slopes by each:
//   PVAPENTR  Σ y_i S_ig,i(T, P) − R Σ y_i ln y_i;
//   PLIQENTR  Σ x_i (S_ig,i(T, Psat_i) − ΔHvap,i/T) − R Σ x_i ln x_i
//             − R Σ x_i ln γ_i (P is taken and has no effect).
// They sit apart from PVAPPROPS and PLIQPROPS so that the single-phase
// sub-models, which carry no entropy, keep their calls.
class ZQProc_PVAPENTR final
    : public ZQ_PackageProcedure<ZQProc_PVAPENTR, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvapentr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVAPENTR)

class ZQProc_PLIQENTR final
    : public ZQ_PackageProcedure<ZQProc_PLIQENTR, 3, 0, 0, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spliqentr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLIQENTR)
