// Phase, vessel and property routines: vessel holdups (liquid volume from a
// level, total volume, wetted area under fire), draw fractions and overflow
// rates of vessel outlets, per-component molar enthalpies, the relief-valve
// viscosity correction and the user-table valve characteristic.
//
// Each class only fills its library's base (ZQ_FerrantProcedure,
// ZQ_VandorProcedure or their list forms, see procedure_template.h) with
// the routine's argument list; binding and counting are shared.
// Classes without a flag keep the host's default for it.
#pragma once
#include "procedures/procedure_template.h"

// Draw fraction and overflow rate of an outlet limited by a liquid volume
// or a pressure range (input 8: 1 liquid form, 0 vapour form); column
// stages, drums and reactors.
class ZQProc_PCHAIRX final : public ZQ_FerrantProcedure<ZQProc_PCHAIRX, 8, 2, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 2, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {false, true, true, true, false, true, true, false};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr bool kAlwaysCall = true;
  static constexpr int kMode = 5;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spchrx"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCHAIRX)

// Draw fraction and overflow rate of an outlet of the first or second
// liquid phase, limited by that phase's volume; column stages, drums,
// reboilers and decanters.
class ZQProc_PL12CHAIRX final : public ZQ_FerrantProcedure<ZQProc_PL12CHAIRX, 7, 2, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {false, true, true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr bool kAlwaysCall = true;
  static constexpr int kMode = 5;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spl12x"; }
};
VR_SHARED_PROCEDURE(ZQProc_PL12CHAIRX)

// Liquid volume of a vessel from its liquid level, height (or length),
// diameter, orientation and head type; once per liquid level of stages,
// drums, reboilers, reactors and decanters.
class ZQProc_PLEVVES final : public ZQ_FerrantProcedure<ZQProc_PLEVVES, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 5, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_splevv"; }
};
VR_SHARED_PROCEDURE(ZQProc_PLEVVES)

// Total volume of a vessel from its height (or length), diameter and head
// type; stages, reactors and decanters.
class ZQProc_PVTVOL final : public ZQ_FerrantListProcedure<ZQProc_PVTVOL, 3, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantListProcedure::ZQ_FerrantListProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvtvol"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVTVOL)

// Wetted wall area of a vessel under fire from the fire level, length,
// diameter, orientation and head type; the fire case calculations.
class ZQProc_PWETAREAVES final : public ZQ_FerrantProcedure<ZQProc_PWETAREAVES, 5, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 5, 5, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true};
  static constexpr bool kReturnsDerivatives = true;
  static constexpr int kMode = 0;
  using ZQ_FerrantProcedure::ZQ_FerrantProcedure;
  const char* ProcedureName() const override { return "KR55IF_spwav"; }
};
VR_SHARED_PROCEDURE(ZQProc_PWETAREAVES)

// Molar enthalpy of every component of the list at a temperature and
// pressure, liquid (0) or vapour (1); the reaction kinetics models.
class ZQProc_PENTH_MOLAR final : public ZQ_VandorListProcedure<ZQProc_PENTH_MOLAR, 3, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 1};
  static constexpr bool kIsVariableInput[] = {false, false, false};
  static constexpr int kMode = 0;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_spenth_molar"; }
};
VR_SHARED_PROCEDURE(ZQProc_PENTH_MOLAR)

// Critical pressure routine on a component list; declared for libraries
// that build on this one, no model here calls it.
class ZQProc_PCRIT_PRESS final : public ZQ_VandorListProcedure<ZQProc_PCRIT_PRESS, 2, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 2, 4};
  static constexpr unsigned char kDimensions[] = {1, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_GPICRP"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCRIT_PRESS)

// Critical temperature routine on a component list; declared for
// libraries that build on this one, no model here calls it.
class ZQProc_PCRIT_TEMP final : public ZQ_VandorListProcedure<ZQProc_PCRIT_TEMP, 2, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 2, 4};
  static constexpr unsigned char kDimensions[] = {1, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_GPICRT"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCRIT_TEMP)

// Component-list routine of two reals, a real vector and an integer;
// declared for libraries that build on this one, no model here calls it.
class ZQProc_PFKCALC final : public ZQ_VandorListProcedure<ZQProc_PFKCALC, 4, 1, 1, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPFKCAL"; }
};
VR_SHARED_PROCEDURE(ZQProc_PFKCALC)

// Component-list routine with vector and matrix results; declared for
// libraries that build on this one, no model here calls it.
class ZQProc_PEQUIMOR final : public ZQ_VandorListProcedure<ZQProc_PEQUIMOR, 10, 4, 6, 1> {
 public:
  static constexpr unsigned char kType[] = {5, 2, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 1};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true,
                                              true, true, true, true, true};
  static constexpr int kMode = -1;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_equimor"; }
};
VR_SHARED_PROCEDURE(ZQProc_PEQUIMOR)

// Viscosity correction factor of a relief valve from its Reynolds number.
class ZQProc_PVISCCORR final : public ZQ_VandorProcedure<ZQProc_PVISCCORR, 1, 1, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {4, 4};
  static constexpr unsigned char kDimensions[] = {0, 0};
  static constexpr bool kIsVariableInput[] = {false};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvisccorr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PVISCCORR)

// A valve characteristic (pressure drop ratio, recovery factor or flow
// coefficient) interpolated from a user table at a valve position, within
// bounds; the valve type model.  Needs the level 2 procedure library.
class ZQProc_PUSRVAL final : public ZQ_VandorProcedure<ZQProc_PUSRVAL, 7, 1, 2, 2> {
 public:
  static constexpr unsigned char kType[] = {2, 4, 4, 4, 4, 4, 2, 4};
  static constexpr unsigned char kDimensions[] = {0, 1, 1, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true};
  static constexpr int kMode = 0;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_spvalve"; }
};
VR_SHARED_PROCEDURE(ZQProc_PUSRVAL)
