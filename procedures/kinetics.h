// Procedure declarations of user-routine kinetics and tray hydraulics.
//
// Eight routines hand a model's state to a routine that the user of the
// procedure library supplies (reaction rates, coolant heat flux, and two
// kept for libraries that build on this one); they work on the caller's
// component list.  Two compute the tray hydraulics of a column stage.  All
// live in "Vandor"; none returns analytic derivatives, so their Jacobian
// entries come from finite differences.  Every input is variable: the
// user routines may change any of them, and changed values go back into
// the bound members.
//
// The text arguments are the caller's reaction identifier or block name,
// passed as data like any other argument.
//
// Table codes: Type 2 integer, 4 real, 5 string; Dimensions 0 scalar,
// 1 vector, 2 matrix (the stoichiometric matrix is components x reactions).
#pragma once
#include "procedures/procedure_template.h"

// Component reaction rates of a user routine for a mixed reactor; called by
// ZQ_USERREACTION when its model type is "MIXREX".
class ZQProc_PRKUSR final : public ZQ_VandorListProcedure<ZQProc_PRKUSR, 24, 1, 8, 1> {
 public:
  static constexpr unsigned char kType[] = {
      5,           // RXID
      4, 4, 4, 4,  // V, V_REAC_FR, T, P
      4, 4, 4,     // Z, F, COEF
      4, 4,        // DBLKINT, DBLKREAL
      2, 2, 2,     // INTWORK, RELWORK, USERV
      4, 4,        // DRINT, DRREAL
      2, 2, 2,     // INTWRK, RELWRK, NRTY
      4, 4, 4, 4, 4,  // BETA, VF, LF, VV, VL
      2,           // UOM
      4};          // out: RATE
  static constexpr unsigned char kDimensions[] = {
      0,
      0, 0, 0, 0,
      1, 0, 2,
      1, 1,
      0, 0, 0,
      1, 1,
      0, 0, 0,
      0, 0, 0, 0, 0,
      0,
      1};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 50;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sprkusr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PRKUSR)

// Component reaction rates of a user routine for a tubular reactor; called
// by ZQ_USERREACTION ("TUBREX") and ZQ_TUBREX_USERREACTION.
class ZQProc_PTXUSR final : public ZQ_VandorListProcedure<ZQProc_PTXUSR, 26, 1, 8, 2> {
 public:
  static constexpr unsigned char kType[] = {
      5, 2,           // RXID, NCTYPE
      4, 4, 4, 4, 4,  // NTUBE, L, DIAM, T, P
      4, 4, 4,        // Z, F, COEF
      4, 4,           // DBLKINT, DBLKREAL
      2, 2, 2,        // INTWORK, RELWORK, USERV
      4, 4,           // DRINT, DRREAL
      2, 2, 2,        // INTWRK, RELWRK, NRTY
      4, 4, 4, 4, 4,  // BETA, VF, LF, VV, VL
      2,              // UOM
      4};             // out: RATE or RATE_L
  static constexpr unsigned char kDimensions[] = {
      0, 0,
      0, 0, 0, 0, 0,
      1, 0, 2,
      1, 1,
      0, 0, 0,
      1, 1,
      0, 0, 0,
      0, 0, 0, 0, 0,
      0,
      1};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 50;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sptxusr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PTXUSR)

// Component reaction rates of a user routine for a column stage of the
// "COLVANE" type; called by ZQ_USERREACTION.  The stage number comes first.
class ZQProc_PCVNKUSER final : public ZQ_VandorListProcedure<ZQProc_PCVNKUSER, 27, 1, 8, 1> {
 public:
  static constexpr unsigned char kType[] = {
      2, 5,        // STAGENUMBER, RXID
      4, 4, 4,     // V, T, P
      4, 4, 4,     // Z, F, COEF
      4, 4,        // DBLKINT, DBLKREAL
      2, 2, 2,     // INTWORK, RELWORK, USERV
      4, 4,        // DRINT, DRREAL
      2, 2, 2,     // INTWRK, RELWRK, NRTY
      4, 4, 4,     // BETA, VF, LF
      2, 2,        // DISTI_IHLBAS, DISTI_IHVBAS
      4, 4, 4, 4,  // DISTR_HLDLIQ, DISTR_HLDVAP, DISTR_TIMLIQ, DISTR_TIMVAP
      4};          // out: RATE
  static constexpr unsigned char kDimensions[] = {
      0, 0,
      0, 0, 0,
      1, 0, 2,
      1, 1,
      0, 0, 0,
      1, 1,
      0, 0, 0,
      0, 0, 0,
      0, 0,
      0, 0, 0, 0,
      1};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 50;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_spcvnkuser"; }
};
VR_SHARED_PROCEDURE(ZQProc_PCVNKUSER)

// Component reaction rates of a user routine for a vapor-liquid column
// stage; called by ZQ_STAGE with user kinetics.
class ZQProc_PQDKUSR final : public ZQ_VandorListProcedure<ZQProc_PQDKUSR, 21, 1, 9, 1> {
 public:
  static constexpr unsigned char kType[] = {
      5, 2,        // RCTID, STAGENUMBER
      4, 4, 4, 4,  // T, P, VF, F_OUT
      4, 4, 4,     // X, Y, COEF
      2, 4, 4,     // LHOLDBASIS, LIQREACHOLDUP, RESTIMEL
      2, 4, 4,     // VHOLDBASIS, VAPREACHOLDUP, RESTIMEV
      4, 4, 4, 4,  // INTV, REALV, INTBV, REALBV
      2, 2,        // NINTW, NREALW
      4};          // out: RATE or RATEU
  static constexpr unsigned char kDimensions[] = {
      0, 0,
      0, 0, 0, 0,
      1, 1, 2,
      0, 0, 0,
      0, 0, 0,
      1, 1, 1, 1,
      0, 0,
      1};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_spqdkusr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PQDKUSR)

// Component reaction rates of a user routine for a column stage with two
// liquid phases; called by ZQ_STAGE with user kinetics.
class ZQProc_PQDKUS3 final : public ZQ_VandorListProcedure<ZQProc_PQDKUS3, 24, 1, 10, 1> {
 public:
  static constexpr unsigned char kType[] = {
      5, 2,              // RCTID, STAGENUMBER
      4, 4, 4, 4, 4, 4,  // T, P, VF, LF1, LF2, F_OUT
      4, 4, 4, 4,        // X1, X2, Y, COEF
      2, 4, 4,           // LHOLDBASIS, LIQREACHOLDUP, RESTIMEL
      2, 4, 4,           // VHOLDBASIS, VAPREACHOLDUP, RESTIMEV
      4, 4, 4, 4,        // INTV, REALV, INTBV, REALBV
      2, 2,              // NINTW, NREALW
      4};                // out: RATE
  static constexpr unsigned char kDimensions[] = {
      0, 0,
      0, 0, 0, 0, 0, 0,
      1, 1, 1, 2,
      0, 0, 0,
      0, 0, 0,
      1, 1, 1, 1,
      0, 0,
      1};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_SPQDKUS3"; }
};
VR_SHARED_PROCEDURE(ZQProc_PQDKUS3)

// Heat flux from the process stream at one profile point, from a user
// routine; called by ZQ_TUBREX_COOLANT1 once per profile point.
class ZQProc_PTXQFLUX_USER final
    : public ZQ_VandorListProcedure<ZQProc_PTXQFLUX_USER, 38, 1, 5, 2> {
 public:
  static constexpr unsigned char kType[] = {
      5, 2,                          // BLOCKID, ICOOL_TYPE
      4, 4, 4,                       // L, DIAM_ at i, L_PROFILE at i
      4, 4, 4, 4, 4, 4, 4, 4,        // process T, P, Z, F, VF, RHOM, HM, MW at 0
      4, 4, 4, 4, 4, 4, 4, 4,        // the same at i
      4, 4, 4, 4,                    // inlet port T, P, Z, F
      4, 4, 4, 4,                    // VF_IN, RHOM_IN, HM_IN, MW
      4, 4, 4, 4, 4,                 // coolant T, P, VF, RHOM, HM at i
      4, 4,                          // INTQ, REALQ
      2, 2,                          // NIWORKQ, NRWORKQ
      4};                            // out: Q_FLUX at i
  static constexpr unsigned char kDimensions[] = {
      0, 0,
      0, 0, 0,
      0, 0, 1, 0, 0, 0, 0, 0,
      0, 0, 1, 0, 0, 0, 0, 0,
      0, 0, 1, 0,
      0, 0, 0, 0,
      0, 0, 0, 0, 0,
      1, 1,
      0, 0,
      0};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = 50;
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sptxqflux_user"; }
};
VR_SHARED_PROCEDURE(ZQProc_PTXQFLUX_USER)

// A user routine of the tubular reactor with two scalar results; no caller
// here, declared for libraries that build on this one.
class ZQProc_PTXDPDZ_USER final : public ZQ_VandorListProcedure<ZQProc_PTXDPDZ_USER, 43, 2, 5, 2> {
 public:
  static constexpr unsigned char kType[] = {
      5,                                // 1
      2, 2,                             // 2-3
      4, 4, 4, 4, 4, 4, 4, 4,           // 4-11
      4,                                // 12
      4, 4, 4, 4, 4, 4, 4,              // 13-19
      4,                                // 20
      4, 4, 4, 4, 4, 4, 4,              // 21-27
      4,                                // 28
      4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 29-39
      4, 4,                             // 40-41
      2, 2,                             // 42-43
      4, 4};                            // out: 44-45
  static constexpr unsigned char kDimensions[] = {
      0,
      0, 0,
      0, 0, 0, 0, 0, 0, 0, 0,
      1,
      0, 0, 0, 0, 0, 0, 0,
      1,
      0, 0, 0, 0, 0, 0, 0,
      1,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      1, 1,
      0, 0,
      0, 0};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = -1;  // no call site in this library
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sptxdpdz_user"; }
};
VR_SHARED_PROCEDURE(ZQProc_PTXDPDZ_USER)

// A user routine of the tubular reactor with one scalar result; no caller
// here, declared for libraries that build on this one.
class ZQProc_PTXHLD_USER final : public ZQ_VandorListProcedure<ZQProc_PTXHLD_USER, 25, 1, 3, 2> {
 public:
  static constexpr unsigned char kType[] = {
      5,                                   // 1
      4, 4, 4, 4, 4, 4, 4,                 // 2-8
      4,                                   // 9
      4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 10-21
      4, 4,                                // 22-23
      2, 2,                                // 24-25
      4};                                  // out: 26
  static constexpr unsigned char kDimensions[] = {
      0,
      0, 0, 0, 0, 0, 0, 0,
      1,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      1, 1,
      0, 0,
      0};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true, true, true, true, true};
  static constexpr int kMode = -1;  // no call site in this library
  using ZQ_VandorListProcedure::ZQ_VandorListProcedure;
  const char* ProcedureName() const override { return "KR55IF_sptxhld_user"; }
};
VR_SHARED_PROCEDURE(ZQProc_PTXHLD_USER)

// Tray hydraulics of a rigorous column stage (pressure drop, liquid holdup,
// flooding factors and downcomer backups of four sections); called by
// ZQ_STAGE.
class ZQProc_PHYDRA final : public ZQ_VandorProcedure<ZQProc_PHYDRA, 15, 10, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {
      5,           // BLOCKID
      2, 2, 2,     // STAGENUMBER, SECT, TPTYPE
      4, 4, 4, 4,  // DIAM, P, FL_HYT, FV_HYT
      4, 4,        // RHOL, RHOVHYT
      4, 4,        // MWL, MWVHYT
      4, 4,        // VISCL, VISCVHYT
      4,           // SURFL
      4, 4,        // out: P_DIFF, VL_HYD
      4, 4, 4, 4,  // out: FLOOD_FACA to FLOOD_FACD
      4, 4, 4, 4};  // out: HT_BACKUPA to HT_BACKUPD
  static constexpr unsigned char kDimensions[] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sphydr"; }
};
VR_SHARED_PROCEDURE(ZQProc_PHYDRA)

// Tray hydraulics of a petroleum-column stage: that of ZQProc_PHYDRA with
// the column number second; called by ZQ_STAGEZOR.
class ZQProc_PHYDRAP final : public ZQ_VandorProcedure<ZQProc_PHYDRAP, 16, 10, 0, 1> {
 public:
  static constexpr unsigned char kType[] = {
      5,              // BLOCKID
      2, 2, 2, 2,     // ICOL, STAGENUMBER, SECT, TPTYPE
      4, 4, 4, 4,     // DIAM, P, FL_HYT, FV_HYT
      4, 4,           // RHOL, RHOVHYT
      4, 4,           // MWL, MWVHYT
      4, 4,           // VISCL, VISCVHYT
      4,              // SURFL
      4, 4,           // out: P_DIFF, VL_HYD
      4, 4, 4, 4,     // out: FLOOD_FACA to FLOOD_FACD
      4, 4, 4, 4};    // out: HT_BACKUPA to HT_BACKUPD
  static constexpr unsigned char kDimensions[] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr bool kIsVariableInput[] = {
      true, true, true, true, true, true, true, true,
      true, true, true, true, true, true, true, true};
  static constexpr int kMode = 10;
  using ZQ_VandorProcedure::ZQ_VandorProcedure;
  const char* ProcedureName() const override { return "KR55IF_sphydrp"; }
};
VR_SHARED_PROCEDURE(ZQProc_PHYDRAP)
