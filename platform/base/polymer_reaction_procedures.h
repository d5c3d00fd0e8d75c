// Procedure declarations of the base library's polymer reaction rates: the
// component reaction rates and the attribute rates of a polymerisation,
// from the temperature, the pressure, the mixture mole fractions, the
// polymer attributes and the reaction texts of the caller.
//
// Further notes: README.md in this folder, section "polymer_reaction_procedures.h".
#pragma once
#include "procedures/procedure_template.h"

class ZQProc_PREACTIONP_MOL final
    : public ZQ_FerrantListProcedure<ZQProc_PREACTIONP_MOL, 6, 3, 9, 2> {
 public:
  static constexpr unsigned char kType[] = {
      4, 4, 4, 4, 4, 5,  // T, P, Z, POLSCALAR, POLSEG, REACTIONS
      4, 4, 4};          // out: RI, RSCALAR, RSEG
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 1, 2, 1, 1, 1, 2};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, false};
  static constexpr bool kReturnsDerivatives = false;
  static constexpr int kMode = 0;
  using ZQ_FerrantListProcedure::ZQ_FerrantListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppolrxp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PREACTIONP_MOL)

class ZQProc_PREACTIONPZN_MOL final
    : public ZQ_FerrantListProcedure<ZQProc_PREACTIONPZN_MOL, 8, 5, 19, 2> {
 public:
  static constexpr unsigned char kType[] = {
      4, 4, 4, 4, 4, 4, 4, 5,  // T, P, Z, POLSITE, POLSITESEG, CATSCALAR, CATSITE, REACTIONS
      4, 4, 4, 4, 4};          // out: RI, RSITE, RSITESEG, RCATSCALAR, RCATSITE
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 2, 3, 1, 2, 1, 1, 2, 3, 1, 2};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, true, false};
  static constexpr bool kReturnsDerivatives = false;
  static constexpr int kMode = 0;
  using ZQ_FerrantListProcedure::ZQ_FerrantListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppolrxzn"; }
};
VR_SHARED_PROCEDURE(ZQProc_PREACTIONPZN_MOL)

class ZQProc_PREACTIONPIO_MOL final
    : public ZQ_FerrantListProcedure<ZQProc_PREACTIONPIO_MOL, 7, 4, 17, 2> {
 public:
  static constexpr unsigned char kType[] = {
      4, 4, 4, 4, 4, 4, 5,  // T, P, Z, POLSITE, POLSITESEG, CATSITE, REACTIONS
      4, 4, 4, 4};          // out: RI, RSITE, RSITESEG, RCATSITE
  static constexpr unsigned char kDimensions[] = {0, 0, 1, 2, 3, 2, 1, 1, 2, 3, 2};
  static constexpr bool kIsVariableInput[] = {true, true, true, true, true, true, false};
  static constexpr bool kReturnsDerivatives = false;
  static constexpr int kMode = 0;
  using ZQ_FerrantListProcedure::ZQ_FerrantListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sppolrxio"; }
};
VR_SHARED_PROCEDURE(ZQProc_PREACTIONPIO_MOL)
