// Procedure declarations: numeric and control utilities.
//
// Small routines of the procedure libraries "Ferrant" and "Vandor" that
// form one derived quantity from a few others, most with analytic
// derivatives.  Four are called by the models of this library (PDIVIDE,
// PMINRAMP, PMINRAMPA, PQSPEC); the others are declared for libraries that
// build on this one and carry kMode -1, as no call site fixes a mode.
//
// Tables per argument, inputs first: kType 2 integer, 4 real, 5 string;
// kDimensions 0 scalar, 1 vector, 2 matrix; kIsVariableInput true where
// the routine may change the input.  kMode is the mode every call site
// passes.
#pragma once
#include "procedures/procedure_template.h"

// Fourteen real scalars in, eleven out; no caller in this library.
class ZQProc_PCONV final : public ZQ_VandorProcedure<ZQProc_PCONV, 14, 11, 0, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                            4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPPCONV"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCONV)

// A real vector and a fixed integer in, a real vector out; no caller here.
class ZQProc_PDISTL_FACT final : public ZQ_VandorProcedure<ZQProc_PDISTL_FACT, 2, 1, 2, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 2, 4};
  static constexpr unsigned char kDimensions[] = {1, 0, 1};
  static constexpr bool kIsVariableInput[] = {true, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sprecv"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDISTL_FACT)

// Five real vectors and a real scalar in, two real vectors out; no caller here.
class ZQProc_PDISTL_FEED final : public ZQ_VandorProcedure<ZQProc_PDISTL_FEED, 6, 2, 7, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {1, 1, 0, 1, 1, 1, 1, 1};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spdisf"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDISTL_FEED)

// Five real scalars in, one out; no caller here.
class ZQProc_PDISTL_QUAL final : public ZQ_VandorProcedure<ZQProc_PDISTL_QUAL, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spqual"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDISTL_QUAL)

// Division, input 1 by input 2: split fractions (BETA from LF1 and LF) and
// duty per mole (H_DIFF from Q and a molar flow), 39 statements in 21 models.
class ZQProc_PDIVIDE final : public ZQ_FerrantProcedure<ZQProc_PDIVIDE, 2, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 20;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spdivi"; }
};
VR_SHARED_PROCEDURE(ZQProc_PDIVIDE)

// Three real scalars in, one out; no caller here.
class ZQProc_PEFFP final : public ZQ_VandorProcedure<ZQProc_PEFFP, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_speffp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PEFFP)

// A real variable and two fixed reals in, one real out; no caller here.
class ZQProc_PLIMIT_ABS final : public ZQ_VandorProcedure<ZQProc_PLIMIT_ABS, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, false, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_splim_abs"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLIMIT_ABS)

// A real vector and an integer in, a real scalar out; no caller here.
class ZQProc_PMIN final : public ZQ_VandorProcedure<ZQProc_PMIN, 2, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 2, 4};
  static constexpr unsigned char kDimensions[] = {1, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppmin"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMIN)

// Ramps a quantity against a lower limit: pressure drops against P_MIN,
// phase fractions against FRAC_MIN; 25 statements in 14 models.
class ZQProc_PMINRAMP final : public ZQ_FerrantProcedure<ZQProc_PMINRAMP, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spminrmp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMINRAMP)

// The duty Q from QRT, the liquid volume VL, DEL_VL and the total volume V;
// one statement each in ZQ_STAGE and ZQ_THERMOSYPHON.
class ZQProc_PMINRAMPA final : public ZQ_FerrantProcedure<ZQProc_PMINRAMPA, 4, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spminarm"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMINRAMPA)

// A real matrix and a real vector in, a real vector out; no caller here.
class ZQProc_PMULT2D final : public ZQ_VandorProcedure<ZQProc_PMULT2D, 2, 1, 4, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {2, 1, 1};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spmatr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PMULT2D)

// A real vector and a real matrix in, a real vector out; no caller here.
class ZQProc_PPROD final : public ZQ_VandorProcedure<ZQProc_PPROD, 2, 1, 4, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {1, 2, 1};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spprod"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPROD)

// Two real vectors in, a real scalar out; no caller here.
class ZQProc_PPROD1 final : public ZQ_VandorProcedure<ZQProc_PPROD1, 2, 1, 2, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {1, 1, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spprd1"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPROD1)

// Four real scalars in, one out; no caller here.
class ZQProc_PPSPEC final : public ZQ_VandorProcedure<ZQProc_PPSPEC, 4, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppspc"; }
};
VR_SHARED_PROCEDURE(ZQProc_PPSPEC)

// The actual duty from the specified duty QR and a temperature, against the
// global limits T_MIN, T_MAX and DELTA_T; 20 statements in 17 models.
class ZQProc_PQSPEC final : public ZQ_FerrantProcedure<ZQProc_PQSPEC, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr bool kAlwaysCall = true;
  static constexpr int kMode = 5;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spqspc"; }
};
VR_SHARED_PROCEDURE(ZQProc_PQSPEC)

// A real variable and four fixed reals in, one real out; no caller here.
class ZQProc_PRAMP final : public ZQ_VandorProcedure<ZQProc_PRAMP, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, false, false, false, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spramp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PRAMP)

// Two real vectors in, a real scalar out; no caller here.
class ZQProc_PRFAC final : public ZQ_VandorProcedure<ZQProc_PRFAC, 2, 1, 2, 2> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4};
  static constexpr unsigned char kDimensions[] = {1, 1, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sprfac"; }
};
VR_SHARED_PROCEDURE(ZQProc_PRFAC)

// One real scalar in, one out; no caller here.
class ZQProc_PSQRT final : public ZQ_VandorProcedure<ZQProc_PSQRT, 1, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = -1;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spsqrt"; }
};
VR_SHARED_PROCEDURE(ZQProc_PSQRT)
