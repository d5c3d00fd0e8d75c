// Procedure declarations of the base library: its property-independent
// routines in the procedure library "Ferrant".
//
// Tables per argument, inputs first: kType 2 integer, 4 real, 5 string;
// kDimensions 0 scalar, 1 vector, 2 matrix; kIsVariableInput true for
// the inputs the models bind to variables (false for limits and texts).
// kMode is the mode every call site passes.  All of them return analytic
// derivatives: each is cheap to differentiate.

#pragma once
#include <array>

#include "platform/base/ferrant_procedure.h"

// A value held between limits: the value, the lower and the upper limit in
// (the limits are parameters at every call site), the held value out.
// Pressure drops against DPMIN/DPMAX, flows against ZERO/LARGE and
// F_MIN/F_MAX, efficiencies against EFFMIN/EFFMAX.
class ZQProc_PLIMIT final
    : public ZQ_FerrantProcedure<ZQProc_PLIMIT, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, false, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_splimit"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLIMIT)

// Log-mean temperature difference: stream A's inlet, stream B's inlet,
// A's outlet, B's outlet temperatures and the flow arrangement
// ("Cocurrent" or "Countercurrent", an option parameter or a constant
// text) in; the log mean of B minus A out.  Condensers, reboilers and
// stages pass the process as A and the medium as B, the coolant models
// the coolant as A and the process as B.
class ZQProc_PLMTD final
    : public ZQ_FerrantProcedure<ZQProc_PLMTD, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 20;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_splmtd"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLMTD)

// A copy of one real value: user viscosities, purge pressure and
// composition, fitted factors.
class ZQProc_PCOPY1 final
    : public ZQ_FerrantProcedure<ZQProc_PCOPY1, 1, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcopy1"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCOPY1)

// The stages' phase factor: the inlet vapour flow and the phase factor
// F_FAC in, ZFACTOR out (1 + F_FAC); the stages then ask ZFACTOR = 1.
class ZQProc_PPHASEFAC final
    : public ZQ_FerrantProcedure<ZQProc_PPHASEFAC, 2, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 20;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spphasefac"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPHASEFAC)

// Molar weight of a mixture on a component list: the mole fractions in
// (a vector, element k for component k of the list; a shorter vector
// covers the list's first components), the molar weight out.
class ZQProc_PMOLWEIGHT final : public ZQ_PackageProcedure<ZQProc_PMOLWEIGHT, 1, 1, 0> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spmolweight"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMOLWEIGHT)

// The host's solution mode (1 steady state and initialisation, 2
// integration): no input, the mode out.  Called on every evaluation, as a
// result kept from an earlier call would miss a change of mode.
class ZQProc_PSOLMODE final
    : public ZQ_FerrantProcedure<ZQProc_PSOLMODE, 0, 1, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4};
  static constexpr unsigned char kDimensions[] = {0};
  static constexpr std::array<bool, 0> kIsVariableInput{};
  static constexpr bool kReturnsDerivatives = true;  // a constant: no entries but its own
  static constexpr bool kAlwaysCall = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spsolmode"; }
};
VR_SHARED_PROCEDURE(ZQProc_PSOLMODE)

// The molar weight of every component of the caller's list: no input, the
// vector of molar weights out (kg/kmol).
class ZQProc_PMOLWEIGHTS final : public ZQ_PackageProcedure<ZQProc_PMOLWEIGHTS, 0, 1> {
 public:
  using ZQ_PackageProcedure::ZQ_PackageProcedure;
  const char* ProcedureName() const override { return "KR55IF_spmolweights"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMOLWEIGHTS)
