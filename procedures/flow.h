// Procedure declarations: pipe flow, relief integration and performance
// curves.  All routines live in the procedure library "Vandor".
//
// Tables per argument, inputs first: kType 2 integer, 4 real, 5 string;
// kDimensions 0 scalar, 1 vector, 2 matrix; kIsVariableInput for inputs
// only.  kMode is the mode every call site of the library passes, -1 where
// the library has no call site.
#pragma once

#include "procedures/procedure_template.h"

// Friction factor from Reynolds number and relative roughness; called by
// the pipe models ZQ_PIPE_INT, ZQ_PIPE_CDP, ZQ_PIPE_CDP2 and ZQ_PIPE_CDP3.
class ZQProc_PPIPCBR final : public ZQ_VandorProcedure<ZQProc_PPIPCBR, 2, 1, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPCBR"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPIPCBR)

// Pressure-drop terms of a pipe segment from geometry, flow and phase
// properties; called by ZQ_PIPEPRESCALC for block versions below 20.
class ZQProc_PPIPINT final : public ZQ_VandorProcedure<ZQProc_PPIPINT, 15, 3, 0, 2> {
 public:
  // 13 reals, the holdup and friction correlation options; ML_FAC,
  // DP_FRIC_C, DP_ACC.
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5,
                                            4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPINT"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPIPINT)

// ZQProc_PPIPINT with the packed-bed data (voidage, particle diameter,
// sphericity) after the geometry; called by ZQ_PIPEPRESCALC from block
// version 20 on.
class ZQProc_PPIPINT3 final : public ZQ_VandorProcedure<ZQProc_PPIPINT3, 18, 3, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 5, 5, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true,
                                              true, true, true, true, true, true,
                                              true, true, true, true, true, true};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPINT3"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPIPINT3)

// Two momentum terms of one element of the distributed pipe; called by
// ZQ_PIPE_INT2 once per element.  Takes part in the host's pre-call pass.
class ZQProc_PPIPMOM final : public ZQ_VandorProcedure<ZQProc_PPIPMOM, 17, 2, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 5, 5, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true,
                                              true, true, true, true, true, true,
                                              true, true, true, true, true};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPMOM"; }
    int Precall(bool b) override { return CallFn(1, b); }
};
VR_SHARED_PROCEDURE(ZQProc_PPIPMOM)

// Sonic velocity at a pipe node from temperature, pressure and composition;
// called by ZQ_PIPE_INT for each node on the caller's component list.
class ZQProc_PPSONIC final : public ZQ_VandorListProcedure<ZQProc_PPSONIC, 5, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPSON"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPSONIC)

// Sonic velocity at a pipe node from enthalpy, pressure and composition;
// called by ZQ_PIPE_INT2 for the inlet and outlet nodes.
class ZQProc_PPSONICH final : public ZQ_VandorListProcedure<ZQProc_PPSONICH, 5, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPSONH"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPSONICH)

// ZQProc_PPSONICH with the polymer moments and segment flows; called by
// ZQ_PIPE_INT2 for the outlet node when polymer properties are on.
class ZQProc_PPSONICHP final : public ZQ_VandorListProcedure<ZQProc_PPSONICHP, 8, 1, 2, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 2, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 0, 0, 0, 1, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPSONHP"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPSONICHP)

// Pipe routine of 17 reals and two text options; no caller in this
// library, kept for libraries built on it.
class ZQProc_PDPCONST final : public ZQ_VandorProcedure<ZQProc_PDPCONST, 19, 1, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 4, 4, 5, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true,
                                              true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPDPCONST"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDPCONST)

// Pipe routine of 17 reals and two text options; no caller in this
// library, kept for libraries built on it.
class ZQProc_PDPDZFR final : public ZQ_VandorProcedure<ZQProc_PDPDZFR, 19, 1, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 4, 4, 5, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true,
                                              true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPDPDZFR"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDPDZFR)

// Pipe routine of 12 reals and one text option; no caller in this
// library, kept for libraries built on it.
class ZQProc_PHLD final : public ZQ_VandorProcedure<ZQProc_PHLD, 13, 1, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true,
                                              true, true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPHLD"; }
};
VR_SHARED_PROCEDURE(ZQProc_PHLD)

// Two-phase relief mass flux, throat pressure and area ratio by numerical
// integration; called by ZQ_PSV_DIENER for the critical and the throat
// condition, told apart by a constant.  Inputs from the fifth are fixed.
class ZQProc_PDIENER_INTEGRATION final
    : public ZQ_VandorProcedure<ZQProc_PDIENER_INTEGRATION, 11, 3, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true,  true,  true,  true,  false, false,
                                              false, false, false, false, false};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_pdienerint"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDIENER_INTEGRATION)

// Two-phase relief mass flux, throat pressure and critical-flow flag by
// Simpson integration; called by ZQ_PSV_HEMS.  Inputs from the fifth are
// fixed.
class ZQProc_PSIMPSON_INTEGRATION final
    : public ZQ_VandorProcedure<ZQProc_PSIMPSON_INTEGRATION, 7, 3, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, false, false, false};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_psimpint"; }
};
VR_SHARED_PROCEDURE(ZQProc_PSIMPSON_INTEGRATION)

// Compressor curve value with the percentages above surge and below
// stonewall, from curve tables or polynomial coefficients and the flow;
// called by ZQ_COMPRPERFCURVE.  Returns analytic derivatives and takes
// part in the host's pre-call pass.
class ZQProc_PPCURVE final : public ZQ_VandorProcedure<ZQProc_PPCURVE, 14, 3, 10, 1> {
 public:
  // Format, curve and point counts, extrapolation option, speeds, the
  // curve, flow and coefficient tables, surge and stonewall limits, flow,
  // interpolation option; curve value, above surge, below stonewall.
  static constexpr unsigned char kType[] = {5, 2, 2, 2, 5, 4, 4, 4, 4,
                                            4, 4, 4, 4, 5, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 1, 0, 0, 1, 2, 2,
                                                  2, 1, 1, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 500;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppcurve"; }
    int Precall(bool b) override { return CallFn(1, b); }
};
VR_SHARED_PROCEDURE(ZQProc_PPCURVE)

// Pump curve value from curve tables or polynomial coefficients and the
// flow; called by ZQ_PUMPPERFCURVE.  Returns analytic derivatives and
// takes part in the host's pre-call pass.
class ZQProc_PPUMPCURVE final : public ZQ_VandorProcedure<ZQProc_PPUMPCURVE, 11, 1, 8, 1> {
 public:
  // Format, curve and point counts, speeds, the curve, flow and
  // coefficient tables, flow, interpolation option; curve value.
  static constexpr unsigned char kType[] = {5, 2, 2, 2, 4, 4, 4, 4, 4, 4, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 1, 0, 1, 2, 2, 2, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true,
                                              true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 500;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppumpcurve"; }
    int Precall(bool b) override { return CallFn(1, b); }
};
VR_SHARED_PROCEDURE(ZQProc_PPUMPCURVE)
