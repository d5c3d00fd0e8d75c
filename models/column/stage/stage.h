// The rigorous column stage (ZQ_STAGE): one stage of a distillation
// column in a dynamic simulation.  A tray or packed stage by default; with
// STAGETYPE 1 on STAGENUMBER 1 the top stage taken as a reflux-drum vessel,
// with STAGETYPE 3 on STAGENUMBER = NSTAGE the bottom stage taken as a sump.
// Liquid arrives through LIQIN and the streams from above (FAB), vapour
// through VAPIN, feeds through FON; liquid leaves through LIQOUT and the
// draws (LIQDRAW), vapour through VAPOUT, the vapour draws and RELIEF; heat
// through IN_HS and OUT_HS.  The phase equilibrium is one flash sub-model
// reached through references (the _EXT kinds), chosen by VALIDPHASES and
// TRUECOMPS: PFLASH2, PEFLASH2 (true components, "Vapor-Liquid" only),
// PFLASH3 (two liquids) or PFLASH2W (free water).  NHYPASS chooses the
// hydraulics (0 simple tray, 1 to 4 panels, 7 packed), FLOOD_CALC the
// flooding sub-model, the kinetics options power-law or "USER" reactions.
// Every sub-model sits as element 1 of an array over an internal set
// ZQ_<array>_SET1, made {1} exactly when the options ask for it.  What a
// user gives, per STAGETYPE and NHYPASS, what the equations leave to the
// holder, and the refusals: models/column/README.md.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/common/kinetics_options.h"
#include "models/correlations/pack_flood.h"
#include "models/kinetics/powerlaw.h"
#include "models/column/stage/stage_options.h"
#include "models/correlations/tray_flood.h"
#include "models/kinetics/userreaction.h"
#include "platform/base/electrolyte_models.h"
#include "platform/base/external_electrolyte_models.h"
#include "platform/base/external_flash_models.h"
#include "platform/base/external_free_water_models.h"
#include "platform/base/free_water_models.h"
#include "platform/base/liquid_liquid_models.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/base/three_phase_models.h"
#include "platform/base/variable_types.h"

namespace vandor {
struct Entering;
struct BubblePointDuty;
}
namespace zek {
class SolvesAside;
}

class ZQ_STAGE : public ZQ_Frame<ZQ_STAGE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_STAGE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model STAGE\t2006.5"; }

  // --- Flowsheet-wide values, found by name. ---
  ZQ_Global<ZQ_STRINGPARAMETER> VNVERSION;
  ZQ_Global<ZQ_REALPARAMETER> DEL_PL;
  ZQ_Global<ZQ_REALPARAMETER> DEL_PU;
  ZQ_Global<ZQ_REALPARAMETER> DEL_VL;
  ZQ_Global<ZQ_REALPARAMETER> DEL_VU;
  ZQ_Global<ZQ_REALPARAMETER> DELTA_T;
  ZQ_Global<ZQ_REALPARAMETER> EPS;
  ZQ_Global<ZQ_REALPARAMETER> F_MAX;
  ZQ_Global<ZQ_REALPARAMETER> F_MIN;
  ZQ_Global<ZQ_TIMESCALERPARAMETER> GLOBALTIMESCALER;
  ZQ_Global<ZQ_REALPARAMETER> KTC;
  ZQ_Global<ZQ_REALPARAMETER> LARGE;
  ZQ_Global<ZQ_REALPARAMETER> ONE;
  ZQ_Global<ZQ_REALPARAMETER> P_MAX;
  ZQ_Global<ZQ_REALPARAMETER> P_MIN;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_Global<ZQ_REALPARAMETER> T_MAX;
  ZQ_Global<ZQ_REALPARAMETER> T_MIN;
  ZQ_Global<ZQ_TEMPERATURE> TAMB;
  ZQ_Global<ZQ_REALPARAMETER> TOL_MCP;
  ZQ_Global<ZQ_REALPARAMETER> UCF1;
  ZQ_Global<ZQ_REALPARAMETER> UCF12;
  ZQ_Global<ZQ_REALPARAMETER> UCF13;
  ZQ_Global<ZQ_REALPARAMETER> UCF18;
  ZQ_Global<ZQ_REALPARAMETER> UCF2;
  ZQ_Global<ZQ_REALPARAMETER> UCF6;
  ZQ_Global<ZQ_REALPARAMETER> UCF8;
  ZQ_Global<ZQ_REALPARAMETER> UEC1;
  ZQ_Global<ZQ_REALPARAMETER> UEC4;
  ZQ_Global<ZQ_REALPARAMETER> UEC6;
  ZQ_Global<ZQ_REALPARAMETER> UEC7;
  ZQ_Global<ZQ_REALPARAMETER> V_HEEL;
  ZQ_Global<ZQ_REALPARAMETER> ZERO;

  // --- The holder's reverse-flow switch. ---
  ZQ_External<ZQ_LOGICALPARAMETER> REVERSEFLOW;

  // --- Versions, time scale, placement in the column and options. ---
  ZQ_TIMESCALERPARAMETER TIMESCALER;
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_REALPARAMETER LATESTVERSION;
  ZQ_REALPARAMETER MJ_TO_GJ;
  ZQ_INTEGERPARAMETER STAGENUMBER;
  ZQ_INTEGERPARAMETER NSTAGE;
  ZQ_VALIDFWFLASHPHASETYPE VALIDPHASES;
  ZQ_INTEGERPARAMETER STAGETYPE;
  ZQ_STRINGSET PUMPAB;
  ZQ_SCOPTTYPE SCOPT;
  ZQ_INTEGERPARAMETER DECONE;
  ZQ_REACVAL RTYPE;
  ZQ_FLOWOPTTYPE FLOWOPT;
  ZQ_HEATOPTTYPE HEATOPT;
  ZQ_LMTDFLOWDIRTYPE LMTDFLOWDIR;
  ZQ_VESSTYPE ORIENTATION;
  ZQ_HEADTYPE H_TYPE;
  ZQ_YESNO LIQUIDHEAD;
  ZQ_STRINGPARAMETER BLOCKID;
  ZQ_INTEGERPARAMETER SECT;
  ZQ_INTEGERPARAMETER TPTYPE;
  ZQ_STRINGPARAMETER RCTID;
  ZQ_INTEGERPARAMETER NINT;
  ZQ_INTEGERPARAMETER NREAL;
  ZQ_INTEGERPARAMETER NINTB;
  ZQ_INTEGERPARAMETER NREALB;
  ZQ_INTEGERPARAMETER NINTW;
  ZQ_INTEGERPARAMETER NREALW;
  ZQ_HOLDUPBASIS LHOLDBASIS;
  ZQ_HOLDUPBASIS VHOLDBASIS;
  ZQ_INTEGERPARAMETER NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_STRINGPARAMETER MODTYPE;
  ZQ_INTEGERPARAMETER NHYPASS;
  ZQ_INTEGERSET HYPASS;
  ZQ_EFFICTYPE EFFTYPE;
  ZQ_REALPARAMETER DEL_VL1;
  ZQ_REALPARAMETER DEL_VL2;
  ZQ_STRINGSET COMP3PHASE;
  ZQ_STRINGSET COMPKELMA;
  ZQ_STRINGSET COMPSUB;
  ZQ_YESNO EQHEATCAP;
  ZQ_YESNO ENVHTTRANS;

  // --- Side draws and relief (output multiports). ---
  ZQ_ZQ_MOMATERIALPORT VAPDRAW;
  ZQ_ZQ_MOMATERIALPORT LIQDRAW;
  ZQ_ZQ_MOMATERIALPORT LIQ1DRAW;
  ZQ_ZQ_MOMATERIALPORT LIQ2DRAW;
  ZQ_ZQ_MOMATERIALPORTR RELIEF;

  // --- Connection names of the draws, copied from the draw multiports. ---
  ZQ_STRINGSET LIQDRAWS;
  ZQ_STRINGSET VAPDRAWS;
  ZQ_STRINGSET LIQ1DRAWS;
  ZQ_STRINGSET LIQ2DRAWS;

  // --- Draw overflows. ---
  ZQ_ARRAY_S<ZQ_FLOW_MOL, ZQ_FLOW_MOL> FL_OVER;
  ZQ_ARRAY_S<ZQ_FLOW_MOL, ZQ_FLOW_MOL> FV_OVER;
  ZQ_ARRAY_S<ZQ_FLOW_MOL, ZQ_FLOW_MOL> FL1_OVER;
  ZQ_ARRAY_S<ZQ_FLOW_MOL, ZQ_FLOW_MOL> FL2_OVER;

  // --- Duty, internal energy, state, holdups and the stage's phase properties. ---
  ZQ_ENTHFLOW Q;
  ZQ_HOLDUP_HEAT E;
  ZQ_TEMPERATURE T;
  ZQ_PRESSURE P;
  ZQ_PRESS_RISE PHEAD;
  ZQ_LENGTH VESHEAD;
  ZQ_HOLDUP_MOL M;
  ZQ_HOLDUP_MOL_VAP MV;
  ZQ_HOLDUP_MOL_LIQ ML;
  ZQ_ARRAY_S<ZQ_HOLDUP_MOL, ZQ_HOLDUP_MOL> MC;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_DENS_MASS_LIQ RHOML;
  ZQ_MOLWEIGHT MWV;
  ZQ_MOLWEIGHT MWL;
  ZQ_VOLUME V;
  ZQ_VOLUME V_;
  ZQ_VOLUME VV;
  ZQ_VOLUME VL;
  ZQ_VAPFRACTION VF;
  ZQ_LIQFRACTION LF;

  // --- Pressure difference, inlet vapour and specified duty. ---
  ZQ_PRESS_DIFF P_DIFF;
  ZQ_DENS_MOL_VAP RHOVIN;
  ZQ_MOLWEIGHT MWVIN;
  ZQ_FLOW_MOL_REV FV_INP;
  ZQ_ENTHFLOW QR;

  // --- Heat transfer from a heating or cooling medium. ---
  ZQ_ENTHFLOW QRT;
  ZQ_ENTHFLOW QHT;
  ZQ_ENTHFLOW QL;
  ZQ_TEMPERATURE TMED;
  ZQ_HT_COEF_AREA UA;
  ZQ_TEMPERATURE TMED_IN;
  ZQ_TEMPERATURE TMED_OUT;
  ZQ_TEMP_DIFF LMTD;
  ZQ_CP_MASS_LIQ HEATCP;
  ZQ_FLOW_MASS FL_MED;
  ZQ_MASS MASS_MED;
  ZQ_ENTH_MASS LAMBDA_HEAT;

  // --- Geometry and tray hydraulics. ---
  ZQ_LENGTH LEVELL2;
  ZQ_AREA STAGEAREA;
  ZQ_AREA HOLE_AREA;
  ZQ_LENGTH HOLE_DIA;
  ZQ_FLOW_VOL QL_OUT;
  ZQ_LENGTH LEVEL;
  ZQ_LENGTH LEVEL_TRAY;
  ZQ_FLOW_MASS FML_OUT;
  ZQ_FLOW_MASS_ FMV_OUT;
  ZQ_FLOW_MOL FL_WEEP;
  ZQ_NOTYPE DP_RHO;
  ZQ_NOTYPE RATIO_FV_INX;
  ZQ_RATIO_ RATIO_FV_IN;
  ZQ_NOTYPE RATIO_P_DIFFVX;
  ZQ_NOTYPE RATIO_P_DIFFV;
  ZQ_NOTYPE P_DIFFV_NORM;
  ZQ_RATIO_ COF_WEEP_PT;
  ZQ_POS_LARGE COF_WEEP_RATE;
  ZQ_FLOW_MOL FV_IN_NORM;
  ZQ_LENGTH HT_WEIR;
  ZQ_LENGTH L_WEIR;
  ZQ_YESNO FLOOD_CALC;
  ZQ_PACKFLOODINGCALCMETHOD PACK_FLOOD_CALC_METH;
  ZQ_TRAYFLOODINGCALCMETHOD TRAY_FLOOD_CALC_METH;
  ZQ_LENGTH HT_BACKUP;
  ZQ_REALVARIABLE HT_BACKUP_FRAC;
  ZQ_LENGTH_DELTA HT_DOWNCOMER;
  ZQ_AREA DCE_AREA;
  ZQ_POS_LARGE K_PACK;
  ZQ_PACKINGFACTOR PACK_FAC;
  ZQ_REALVARIABLE SYS_FOAM_FAC;
  ZQ_REALVARIABLE FLOOD_FAC;

  // --- Hydraulic panels. ---
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> HT_WEIRM;
  ZQ_ARRAY_I<ZQ_FRACTION, ZQ_FRACTION> A_ACTFRACM;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> L_WEIRM;
  ZQ_ARRAY_I<ZQ_AREA, ZQ_AREA> DCE_AREAM;
  ZQ_FRACTION EFFO;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> LEVELPM;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> LEVELPM0;
  ZQ_ARRAY_I<ZQ_FLOW_VOL, ZQ_FLOW_VOL> QL_OUTM;
  ZQ_ARRAY_I<ZQ_VOLUME, ZQ_VOLUME> VLP;
  ZQ_ARRAY_I<ZQ_LENGTH, ZQ_LENGTH> HT_BACKUPM;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> HT_BACKUP_FRACM;
  ZQ_ARRAY_I<ZQ_LENGTH_DELTA, ZQ_LENGTH_DELTA> HT_DOWNCOMERM;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> FLOOD_FACM;
  ZQ_REALVARIABLE FLOOD_FACA;
  ZQ_REALVARIABLE FLOOD_FACB;
  ZQ_REALVARIABLE FLOOD_FACC;
  ZQ_REALVARIABLE FLOOD_FACD;
  ZQ_LENGTH HT_BACKUPA;
  ZQ_LENGTH HT_BACKUPB;
  ZQ_LENGTH HT_BACKUPC;
  ZQ_LENGTH HT_BACKUPD;

  // --- Vessel, orifice and hydraulic properties. ---
  ZQ_LENGTH DIAM;
  ZQ_LENGTH HT;
  ZQ_PRESS_DROP_COEFF2 C0;
  ZQ_POS_LARGE REV_COF;
  ZQ_PRESS_DROP_COEFF2 C1;
  ZQ_PRESS_DIFF P_DIFFV;
  ZQ_PRESS_DROP P_DIFFVP;
  ZQ_FLOW_MOL_LIQ FL_HYT;
  ZQ_POS_LARGE FFACTOR;
  ZQ_POS_LARGE FLOWPARAM;
  ZQ_VOLUME VL_HYD;
  ZQ_VISC_LIQ VISCL;
  ZQ_VISC_VAP VISCVHYT;
  ZQ_SURF_TENS SURFL;
  ZQ_FRACTION BETA;

  // --- Phase compositions and enthalpies; the two liquids. ---
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1;
  ZQ_HOLDUP_MOL ML1;
  ZQ_DENS_MOL_LIQ RHOL1;
  ZQ_DENS_MASS_LIQ RHOML1;
  ZQ_MOLWEIGHT MWL1;
  ZQ_ENTH_MOL_LIQ HL1;
  ZQ_VOLUME VL1;
  ZQ_LIQFRACTION LF1;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2;
  ZQ_HOLDUP_MOL_LIQ ML2;
  ZQ_DENS_MOL_LIQ RHOL2;
  ZQ_DENS_MASS_LIQ RHOML2;
  ZQ_MOLWEIGHT MWL2;
  ZQ_ENTH_MOL_LIQ HL2;
  ZQ_VOLUME VL2;
  ZQ_LIQFRACTION LF2;

  // --- Reactions and the user kinetics routine's workspace. ---
  ZQ_ARRAY_I<ZQ_CBASEVAL, ZQ_CBASEVAL> CBASIS;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  ZQ_ARRAY_SI<ZQ_CONSTANT, ZQ_CONSTANT> EXPONENT;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> PRE_EXP;
  ZQ_ARRAY_I<ZQ_ENERGY_ACT, ZQ_ENERGY_ACT> ACT_ENERGY;
  ZQ_ARRAY_I<ZQ_CONSTANT, ZQ_CONSTANT> TEMP_EXP;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  ZQ_ARRAY_S<ZQ_MOLWEIGHT, ZQ_MOLWEIGHT> MWS;
  ZQ_TIME_ RESTIMEL;
  ZQ_TIME_ RESTIMEV;
  ZQ_FLOW_MOL F_OUT;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> INTV;
  ZQ_INTEGERSET ZQ_INTV_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> REALV;
  ZQ_INTEGERSET ZQ_REALV_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> INTBV;
  ZQ_INTEGERSET ZQ_INTBV_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> REALBV;
  ZQ_INTEGERSET ZQ_REALBV_SET1;
  ZQ_HOLDUP_MOL MR;
  ZQ_HOLDUP_MOL_LIQ MLR;
  ZQ_HOLDUP_MOL_VAP MVR;
  ZQ_NOTYPE LHOLD_RAT;
  ZQ_NOTYPE VHOLD_RAT;
  ZQ_NOTYPE LIQREACHOLDUP;
  ZQ_NOTYPE VAPREACHOLDUP;

  // --- Streams from above (FAB, connection names in ABOVES). ---
  ZQ_ZQ_MIMATERIALPORT FAB;
  ZQ_STRINGSET ABOVES;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL_AB;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_AB;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL_AB;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_VAP, ZQ_FLOW_MOL_VAP> FV_AB;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_AB;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_VAP, ZQ_ENTH_MOL_VAP> HV_AB;
  ZQ_ARRAY_S<ZQ_VAPFRACTION, ZQ_VAPFRACTION> VFAB;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LFAB;
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> BETAAB;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> H_ABC;
  ZQ_ARRAY_S<ZQ_TEMPERATURE, ZQ_TEMPERATURE> T_ABC;
  ZQ_ARRAY_S<ZQ_PRESSURE, ZQ_PRESSURE> P_ABC;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> P_RATAB;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_AB;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LF1AB;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL1_AB;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_AB;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LF2AB;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL2_AB;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FT_AB;
  ZQ_ARRAY_SS<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN_AB;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZT_AB;

  // --- Feeds on the stage (FON, the names in ONS). ---
  ZQ_ZQ_MIMATERIALPORT FON;
  ZQ_STRINGSET ONS;
  ZQ_INTEGERPARAMETER NONS;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FL_ON;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_ON;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL_ON;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_VAP, ZQ_FLOW_MOL_VAP> FV_ON;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_ON;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_VAP, ZQ_ENTH_MOL_VAP> HV_ON;
  ZQ_ARRAY_S<ZQ_VAPFRACTION, ZQ_VAPFRACTION> VFON;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LFON;
  ZQ_ARRAY_S<ZQ_FRACTION, ZQ_FRACTION> BETAON;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> H_ONC;
  ZQ_ARRAY_S<ZQ_TEMPERATURE, ZQ_TEMPERATURE> T_ONC;
  ZQ_ARRAY_S<ZQ_POS_LARGE, ZQ_POS_LARGE> P_RATON;
  ZQ_ARRAY_S<ZQ_PRESSURE, ZQ_PRESSURE> P_ONC;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1_ON;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LF1ON;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL1_ON;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2_ON;
  ZQ_ARRAY_S<ZQ_LIQFRACTION, ZQ_LIQFRACTION> LF2ON;
  ZQ_ARRAY_S<ZQ_ENTH_MOL_LIQ, ZQ_ENTH_MOL_LIQ> HL2_ON;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_LIQ, ZQ_FLOW_MOL_LIQ> FT_ON;
  ZQ_ARRAY_SS<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN_ON;
  ZQ_ARRAY_SS<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> ZT_ON;

  // --- Hydraulic vapour and stage pressure drop. ---
  ZQ_FLOW_MOL_VAP FV_HYT;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Y_HYT;
  ZQ_TEMPERATURE TV_HYT;
  ZQ_PRESSURE PV_HYT;
  ZQ_ENTH_MOL_VAP HV_HYT;
  ZQ_DENS_MOL_VAP RHOVHYT;
  ZQ_MOLWEIGHT MWVHYT;
  ZQ_NOTYPE ZFACTOR;
  ZQ_PHASEFACTOR F_FAC;

  // --- Subcooling. ---
  ZQ_TEMP_DIFF DELTA_T_SUB;
  ZQ_TEMPERATURE TL_SUB;
  ZQ_ENTH_MOL_LIQ HL_SUB;
  ZQ_DENS_MOL_LIQ RHOLS;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1S;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2S;
  ZQ_ENTH_MOL_LIQ HL1S;
  ZQ_ENTH_MOL_LIQ HL2S;
  ZQ_DENS_MOL_LIQ RHOL1S;
  ZQ_DENS_MOL_LIQ RHOL2S;
  ZQ_LIQFRACTION LF1S;
  ZQ_LIQFRACTION LF2S;
  ZQ_FLOW_MOL FIN_SUB;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> GEN_SUB;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X_SUB;

  // --- Distillate draws of the two liquids. ---
  ZQ_FLOW_MOL_LIQ FL1DIST_DRWR;
  ZQ_FLOW_MOL_LIQ FL2DIST_DRWR;
  ZQ_FLOW_MOL_LIQ FL1DIST_DRW;
  ZQ_FLOW_MOL_LIQ FL2DIST_DRW;
  ZQ_FLOW_MASS FML1DIST_DRWR;
  ZQ_FLOW_MASS FML2DIST_DRWR;
  ZQ_FLOW_MASS FML1DIST_DRW;
  ZQ_FLOW_MASS FML2DIST_DRW;
  ZQ_FLOW_MOL_LIQ FL1DIST_OVER;
  ZQ_FLOW_MOL_LIQ FL2DIST_OVER;
  ZQ_ARRAY_S<ZQ_CONSTANT, ZQ_CONSTANT> FML;

  // --- Outlet vapour. ---
  ZQ_FLOW_MOL_REV FV_OUT;
  ZQ_MOLWEIGHT MW_VAPOUT;
  ZQ_DENS_MOL_VAP RHO_VAPOUT;

  // --- Decanter. ---
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X1D;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> X2D;
  ZQ_ENTH_MOL_LIQ HL1D;
  ZQ_ENTH_MOL_LIQ HL2D;
  ZQ_DENS_MOL_LIQ RHOL1D;
  ZQ_DENS_MOL_LIQ RHOL2D;

  // --- Equipment heat capacity and heat loss to the environment. ---
  ZQ_MASS EQUIPMASS;
  ZQ_CP_MASS EQUIPCP;
  ZQ_ENTHFLOW QENV;
  ZQ_HEAT_TRANS_COEFF UENV;
  ZQ_AREA AENV;

  // --- Single ports. ---
  ZQ_MATERIALPORT LIQIN;
  ZQ_MATERIALPORT LIQOUT;
  ZQ_MATERIALPORTREV VAPIN;
  ZQ_MATERIALPORTREV VAPOUT;
  ZQ_ZQ_MIHEATPORT IN_HS;
  ZQ_HEATPORT OUT_HS;

  // --- Electrolyte chemistry (true components). ---
  ZQ_YESNO TRUECOMPS;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> RATEELEC;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEU;
  ZQ_STRINGPARAMETER CHEMID;
  ZQ_STRINGSET GLOBALCHEM;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> MCP;
  ZQ_STRINGSET SIMAPP;
  ZQ_STRINGPARAMETER SSIMAPP;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_CHEMISTRY> CHEMISTRYNAME;

  // --- Property, flooding and kinetics sub-models, each behind its internal set. ---
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2_EXT, ZQ_PROPS_FLASH2_EXT> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH_EXT, ZQ_PROPS_EFLASH_EXT> PEFLASH2;
  ZQ_INTEGERSET ZQ_PEFLASH2_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH3_EXT, ZQ_PROPS_FLASH3_EXT> PFLASH3;
  ZQ_INTEGERSET ZQ_PFLASH3_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_FLASH2W_EXT, ZQ_PROPS_FLASH2W_EXT> PFLASH2W;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LIQUID, ZQ_PROPS_LIQUID> PLIQSUB;
  ZQ_INTEGERSET ZQ_PLIQSUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PELIQSUB;
  ZQ_INTEGERSET ZQ_PELIQSUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LLE, ZQ_PROPS_LLE> PLLESUB;
  ZQ_INTEGERSET ZQ_PLLESUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LWE, ZQ_PROPS_LWE> PLWESUB;
  ZQ_INTEGERSET ZQ_PLWESUB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LLE, ZQ_PROPS_LLE> PLLEDEC;
  ZQ_INTEGERSET ZQ_PLLEDEC_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_LLE, ZQ_PROPS_LLE> PLWEDEC;
  ZQ_INTEGERSET ZQ_PLWEDEC_SET1;
  ZQ_ARRAY_I<ZQ_TRAY_FLOOD, ZQ_TRAY_FLOOD> TRAY_FLOOD;
  ZQ_INTEGERSET ZQ_TRAY_FLOOD_SET1;
  ZQ_ARRAY_I<ZQ_PACK_FLOOD, ZQ_PACK_FLOOD> PACK_FLOOD;
  ZQ_INTEGERSET ZQ_PACK_FLOOD_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPHYT;
  ZQ_INTEGERSET ZQ_PVAPHYT_SET1;
  ZQ_ARRAY_I<ZQ_POWERLAW, ZQ_POWERLAW> POW;
  ZQ_INTEGERSET ZQ_POW_SET1;
  ZQ_ARRAY_I<ZQ_USERREACTION, ZQ_USERREACTION> USR;
  ZQ_INTEGERSET ZQ_USR_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2AB;
  ZQ_INTEGERSET ZQ_PFLASH2AB_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2AB;
  ZQ_INTEGERSET ZQ_PEFLASH2AB_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3AB;
  ZQ_INTEGERSET ZQ_PFLASH3AB_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2WAB;
  ZQ_INTEGERSET ZQ_PFLASH2WAB_SET1;
  ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR> PVAPOUT;
  ZQ_INTEGERSET ZQ_PVAPOUT_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2> PFLASH2ON;
  ZQ_INTEGERSET ZQ_PFLASH2ON_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_EFLASH, ZQ_PROPS_EFLASH> PEFLASH2ON;
  ZQ_INTEGERSET ZQ_PEFLASH2ON_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH3, ZQ_PROPS_FLASH3> PFLASH3ON;
  ZQ_INTEGERSET ZQ_PFLASH3ON_SET1;
  ZQ_ARRAY_IS<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W> PFLASH2WON;
  ZQ_INTEGERSET ZQ_PFLASH2WON_SET1;

  // Registration in declaration order, each internal set just before its
  // array; ports with their direction (the host port type follows from the
  // port's kind: 0 for material ports, 2 for heat ports).  In three parts,
  // as the members are declared: the settings up to the heating medium;
  // geometry, hydraulics, compositions and reactions; the streams from
  // above on.
  template <class R>
  void members(R& r) {
    settingAndStateMembers(r);
    hydraulicAndCompositionMembers(r);
    streamAndSubModelMembers(r);
  }
  template <class R>
  void settingAndStateMembers(R& r) {
    r(VNVERSION, "VNVERSION", nullptr);
    r(DEL_PL, "DEL_PL", nullptr);
    r(DEL_PU, "DEL_PU", nullptr);
    r(DEL_VL, "DEL_VL", nullptr);
    r(DEL_VU, "DEL_VU", nullptr);
    r(DELTA_T, "DELTA_T", nullptr);
    r(EPS, "EPS", nullptr);
    r(F_MAX, "F_MAX", "Flow rate upper limit (kmol/hr)");
    r(F_MIN, "F_MIN", nullptr);
    r(GLOBALTIMESCALER, "GLOBALTIMESCALER", "Seconds per model time unit");
    r(KTC, "KTC", "TrueComps tuning parameter for fictitious controller");
    r(LARGE, "LARGE", nullptr);
    r(ONE, "ONE", nullptr);
    r(P_MAX, "P_MAX", "Pressure upper limit (bar)");
    r(P_MIN, "P_MIN", "Pressure lower limit (bar)");
    r(PI, "PI", nullptr);
    r(T_MAX, "T_MAX", "Temperature upper limit (C)");
    r(T_MIN, "T_MIN", "Temperature lower limit (C)");
    r(TAMB, "TAMB", "Ambient Temperature");
    r(TOL_MCP, "TOL_MCP", "TrueComps tolerance to prevent singularity when Mcp = 0");
    r(UCF1, "UCF1", nullptr);
    r(UCF12, "UCF12", nullptr);
    r(UCF13, "UCF13", nullptr);
    r(UCF18, "UCF18", nullptr);
    r(UCF2, "UCF2", nullptr);
    r(UCF6, "UCF6", nullptr);
    r(UCF8, "UCF8", nullptr);
    r(UEC1, "UEC1", nullptr);
    r(UEC4, "UEC4", nullptr);
    r(UEC6, "UEC6", nullptr);
    r(UEC7, "UEC7", nullptr);
    r(V_HEEL, "V_HEEL", nullptr);
    r(ZERO, "ZERO", nullptr);
    r(REVERSEFLOW, "REVERSEFLOW", nullptr);
    r(TIMESCALER, "TIMESCALER", nullptr);
    r(BLOCKVERSION, "BLOCKVERSION", nullptr);
    r(LATESTVERSION, "LATESTVERSION", nullptr);
    r(MJ_TO_GJ, "MJ_TO_GJ", nullptr);
    r(STAGENUMBER, "STAGENUMBER", "Stage number");
    r(NSTAGE, "NSTAGE", "Number of stages in column");
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r(STAGETYPE, "STAGETYPE", "Type of stage");
    r(PUMPAB, "PUMPAB", nullptr);
    r(SCOPT, "SCOPT", "Subcooling option");
    r(DECONE, "DECONE", "Top stage and decanter");
    r(RTYPE, "RTYPE", "Reaction type");
    r(FLOWOPT, "FLOWOPT", "Flow option in stream vector passed to USER reaction");
    r(HEATOPT, "HEATOPT", "Heat transfer option");
    r(LMTDFLOWDIR, "LMTDFLOWDIR", "Flow direction for LMTD calculation");
    r(ORIENTATION, "ORIENTATION", "Vessel Type");
    r(H_TYPE, "H_TYPE", "Head type");
    r(LIQUIDHEAD, "LIQUIDHEAD", "Liquid outlet pressure includes hydrostatic head");
    r(BLOCKID, "BLOCKID", "Name of block");
    r(SECT, "SECT", "Section number in column");
    r(TPTYPE, "TPTYPE", "KELMA option type");
    r(RCTID, "RCTID", "Reaction ID");
    r(NINT, "NINT", "Size of integer workspace vector");
    r(NREAL, "NREAL", "Size of real workspace vector");
    r(NINTB, "NINTB", "Size of block integer workspace vector");
    r(NREALB, "NREALB", "Size of block real workspace vector");
    r(NINTW, "NINTW", "Size of integer work vector");
    r(NREALW, "NREALW", "Size of real work vector");
    r(LHOLDBASIS, "LHOLDBASIS", nullptr);
    r(VHOLDBASIS, "VHOLDBASIS", nullptr);
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(MODTYPE, "MODTYPE", "Model type");
    r(NHYPASS, "NHYPASS", "KELMA Hydraulics Option");
    r(HYPASS, "HYPASS", nullptr);
    r(EFFTYPE, "EFFTYPE", "Efficiency type");
    r(DEL_VL1, "DEL_VL1", "Lower liquid 1 volume limit (fraction of range)");
    r(DEL_VL2, "DEL_VL2", "Lower liquid 2 volume limit (fraction of range)");
    r(COMP3PHASE, "COMP3PHASE", nullptr);
    r(COMPKELMA, "COMPKELMA", nullptr);
    r(COMPSUB, "COMPSUB", nullptr);
    r(EQHEATCAP, "EQHEATCAP", "Model equipment heat capacity");
    r(ENVHTTRANS, "ENVHTTRANS", "Model heat transfer with environment");
    r.port(VAPDRAW, "VAPDRAW", nullptr, ZQ_DirOutput);
    r.port(LIQDRAW, "LIQDRAW", nullptr, ZQ_DirOutput);
    r.port(LIQ1DRAW, "LIQ1DRAW", nullptr, ZQ_DirOutput);
    r.port(LIQ2DRAW, "LIQ2DRAW", nullptr, ZQ_DirOutput);
    r.port(RELIEF, "RELIEF", nullptr, ZQ_DirOutput);
    r(LIQDRAWS, "LIQDRAWS", nullptr);
    r(VAPDRAWS, "VAPDRAWS", nullptr);
    r(LIQ1DRAWS, "LIQ1DRAWS", nullptr);
    r(LIQ2DRAWS, "LIQ2DRAWS", nullptr);
    r(FL_OVER, "FL_OVER", "Liquid draw overflow rate");
    r(FV_OVER, "FV_OVER", "Vapor draw overflow rate");
    r(FL1_OVER, "FL1_OVER", "Liquid 1 draw overflow rate");
    r(FL2_OVER, "FL2_OVER", "Liquid 2 draw overflow rate");
    r(Q, "Q", "Actual duty ");
    r(E, "E", "Internal energy");
    r(T, "T", "Temperature");
    r(P, "P", "Pressure");
    r(PHEAD, "PHEAD", "Liquid head pressure");
    r(VESHEAD, "VESHEAD", "Outlet stream elevation change");
    r(M, "M", "Overall molar holdup");
    r(MV, "MV", "Vapor molar holdup");
    r(ML, "ML", "Liquid molar holdup");
    r(MC, "MC", "Component molar holdups");
    r(RHOV, "RHOV", "Vapor molar density");
    r(RHOL, "RHOL", "Liquid molar density");
    r(RHOML, "RHOML", "Liquid mass density");
    r(MWV, "MWV", "Vapor molecular weight");
    r(MWL, "MWL", "Liquid molecular weight");
    r(V, "V", "Total volume");
    r(V_, "V_", "Total volume before overall efficiency is applied");
    r(VV, "VV", "Vapor volume");
    r(VL, "VL", "Liquid volume");
    r(VF, "VF", "Vapor fraction");
    r(LF, "LF", "Liquid fraction");
    r(P_DIFF, "P_DIFF", "Pressure difference");
    r(RHOVIN, "RHOVIN", "Inlet vapor molar density");
    r(MWVIN, "MWVIN", "Inlet vapor molecular weight");
    r(FV_INP, "FV_INP", "Inlet vapor flow rate");
    r(QR, "QR", "Specified duty");
    r(QRT, "QRT", "Q after limiting T");
    r(QHT, "QHT", "Heat transfered from condensing/evaporating medium");
    r(QL, "QL", "Heat transfered from medium assuming complete condensation/evaporation");
    r(TMED, "TMED", "Heating medium temperature");
    r(UA, "UA", "Overall heat transfer coefficient x area");
    r(TMED_IN, "TMED_IN", "Inlet medium temperature");
    r(TMED_OUT, "TMED_OUT", "Outlet medium temperature");
    r(LMTD, "LMTD", "Log mean temperature difference");
    r(HEATCP, "HEATCP", "Medium specific heat capacity");
    r(FL_MED, "FL_MED", "Medium flow rate");
    r(MASS_MED, "MASS_MED", "Medium mass holdup");
    r(LAMBDA_HEAT, "LAMBDA_HEAT", "Latent heat of heating/cooling medium");
  }
  template <class R>
  void hydraulicAndCompositionMembers(R& r) {
    r(LEVELL2, "LEVELL2", "Liquid 2 level");
    r(STAGEAREA, "STAGEAREA", "Active area");
    r(HOLE_AREA, "HOLE_AREA", "Hole area");
    r(HOLE_DIA, "HOLE_DIA", "Hole diameter");
    r(QL_OUT, "QL_OUT", "Volumetric flow");
    r(LEVEL, "LEVEL", "Liquid level on model stage. Used for holdup calculation");
    r(LEVEL_TRAY, "LEVEL_TRAY", "Liquid level on real tray. Used for flow calculation");
    r(FML_OUT, "FML_OUT", "Liquid mass flow");
    r(FMV_OUT, "FMV_OUT", "Vapor mass flow");
    r(FL_WEEP, "FL_WEEP", "Drain liquid flow rate");
    r(DP_RHO, "DP_RHO", nullptr);
    r(RATIO_FV_INX, "RATIO_FV_INX", nullptr);
    r(RATIO_FV_IN, "RATIO_FV_IN", nullptr);
    r(RATIO_P_DIFFVX, "RATIO_P_DIFFVX", nullptr);
    r(RATIO_P_DIFFV, "RATIO_P_DIFFV", nullptr);
    r(P_DIFFV_NORM, "P_DIFFV_NORM", nullptr);
    r(COF_WEEP_PT, "COF_WEEP_PT", "Onset coefficient for draining");
    r(COF_WEEP_RATE, "COF_WEEP_RATE", "Coefficient for drain rate");
    r(FV_IN_NORM, "FV_IN_NORM", "Normal vapor inlet flow rate");
    r(HT_WEIR, "HT_WEIR", "Weir height");
    r(L_WEIR, "L_WEIR", "Weir length");
    r(FLOOD_CALC, "FLOOD_CALC", "Perform flooding calculations for simple trays/packing");
    r(PACK_FLOOD_CALC_METH, "PACK_FLOOD_CALC_METH", "Flooding calculation method for packed stages");
    r(TRAY_FLOOD_CALC_METH, "TRAY_FLOOD_CALC_METH", "Flooding calculation method for simple trays");
    r(HT_BACKUP, "HT_BACKUP", "Liquid backup in downcomer");
    r(HT_BACKUP_FRAC, "HT_BACKUP_FRAC", "Liquid backup in downcomer as fraction of tray spacing");
    r(HT_DOWNCOMER, "HT_DOWNCOMER", "Liquid head loss in downcomer");
    r(DCE_AREA, "DCE_AREA", "Downcomer escape area");
    r(K_PACK, "K_PACK", "Packing hydraulic constant");
    r(PACK_FAC, "PACK_FAC", "Packing factor");
    r(SYS_FOAM_FAC, "SYS_FOAM_FAC", "System foaming factor");
    r(FLOOD_FAC, "FLOOD_FAC", "Flooding factor");
    r(HT_WEIRM, "HT_WEIRM", "Weir height");
    r(A_ACTFRACM, "A_ACTFRACM", "Active area per panel");
    r(L_WEIRM, "L_WEIRM", "Weir length");
    r(DCE_AREAM, "DCE_AREAM", "Downcomer escape area");
    r(EFFO, "EFFO", "Overall VLE efficiency");
    r(LEVELPM, "LEVELPM", "Liquid level");
    r(LEVELPM0, "LEVELPM0", "Liquid level at time 0");
    r(QL_OUTM, "QL_OUTM", "Liquid volumetric flow rate per panel");
    r(VLP, "VLP", "Volume of liquid per panel");
    r(HT_BACKUPM, "HT_BACKUPM", "Liquid backup in downcomer");
    r(HT_BACKUP_FRACM, "HT_BACKUP_FRACM", "Liquid backup in downcomer as fraction of tray spacing");
    r(HT_DOWNCOMERM, "HT_DOWNCOMERM", "Liquid head loss in downcomer");
    r(FLOOD_FACM, "FLOOD_FACM", "Flooding factor");
    r(FLOOD_FACA, "FLOOD_FACA", nullptr);
    r(FLOOD_FACB, "FLOOD_FACB", nullptr);
    r(FLOOD_FACC, "FLOOD_FACC", nullptr);
    r(FLOOD_FACD, "FLOOD_FACD", nullptr);
    r(HT_BACKUPA, "HT_BACKUPA", nullptr);
    r(HT_BACKUPB, "HT_BACKUPB", nullptr);
    r(HT_BACKUPC, "HT_BACKUPC", nullptr);
    r(HT_BACKUPD, "HT_BACKUPD", nullptr);
    r(DIAM, "DIAM", "Stage/reflux drum/sump diameter");
    r(HT, "HT", "Stage spacing or reflux drum/sump length");
    r(C0, "C0", "Orifice coefficient");
    r(REV_COF, "REV_COF", "C0 Multiplier for reverse flow");
    r(C1, "C1", "Switch for delPL");
    r(P_DIFFV, "P_DIFFV", "Pressure drop due to vapor");
    r(P_DIFFVP, "P_DIFFVP", "Positive P_diffv");
    r(FL_HYT, "FL_HYT", "Liquid flow for KELMA calculation");
    r(FFACTOR, "FFACTOR", "Reduced F Factor");
    r(FLOWPARAM, "FLOWPARAM", "Hydraulic flow parameter");
    r(VL_HYD, "VL_HYD", "Liquid volume from KELMA calculation");
    r(VISCL, "VISCL", "Liquid viscosity");
    r(VISCVHYT, "VISCVHYT", "Vapor viscosity");
    r(SURFL, "SURFL", "Liquid surface tension");
    r(BETA, "BETA", "Liquid split fraction");
    r(Y, "Y", "Vapor mole fraction");
    r(X, "X", "Liquid mole fraction");
    r(Z, "Z", "Overall mole fraction");
    r(HL, "HL", "Liquid molar enthalpy");
    r(HV, "HV", "Vapor molar enthalpy");
    r(X1, "X1", "Liquid 1 mole fraction");
    r(ML1, "ML1", "Liquid 1 molar holdup");
    r(RHOL1, "RHOL1", "Liquid 1 molar density");
    r(RHOML1, "RHOML1", "Liquid 1 mass density");
    r(MWL1, "MWL1", "Liquid 1 molecular weight");
    r(HL1, "HL1", "Liquid 1 molar enthalpy");
    r(VL1, "VL1", "Liquid 1 volume");
    r(LF1, "LF1", "Liquid 1 fraction");
    r(X2, "X2", "Liquid 2 mole fraction");
    r(ML2, "ML2", "Liquid 2 molar holdup");
    r(RHOL2, "RHOL2", "Liquid 2 molar density");
    r(RHOML2, "RHOML2", "Liquid 2 mass density");
    r(MWL2, "MWL2", "Liquid 2 molecular weight");
    r(HL2, "HL2", "Liquid 2 molar enthalpy");
    r(VL2, "VL2", "Liquid 2 volume");
    r(LF2, "LF2", "Liquid 2 fraction");
    r(CBASIS, "CBASIS", "Power law concentration basis");
    r(RPHASE, "RPHASE", "Reaction phase type");
    r(EXPONENT, "EXPONENT", "Exponent");
    r(COEF, "COEF", "Stoiciometric coefficient");
    r(PRE_EXP, "PRE_EXP", "Pre-exponential factor");
    r(ACT_ENERGY, "ACT_ENERGY", "Activation Energy");
    r(TEMP_EXP, "TEMP_EXP", "Temperature exponent");
    r(RATE, "RATE", "Reaction rates");
    r(MWS, "MWS", nullptr);
    r(RESTIMEL, "RESTIMEL", "Liquid residence time");
    r(RESTIMEV, "RESTIMEV", "Vapor residence time");
    r(F_OUT, "F_OUT", "Total mole flow");
    r(ZQ_INTV_SET1, "ZQ_INTV_SET1", nullptr);
    r(INTV, "INTV", "Integer vector");
    r(ZQ_REALV_SET1, "ZQ_REALV_SET1", nullptr);
    r(REALV, "REALV", "Real vector");
    r(ZQ_INTBV_SET1, "ZQ_INTBV_SET1", nullptr);
    r(INTBV, "INTBV", "Block integer vector");
    r(ZQ_REALBV_SET1, "ZQ_REALBV_SET1", nullptr);
    r(REALBV, "REALBV", "Block real vector");
    r(MR, "MR", "Reactive molar holdup");
    r(MLR, "MLR", "Liquid reactive molar holdup");
    r(MVR, "MVR", "Vapor reactive molar holdup");
    r(LHOLD_RAT, "LHOLD_RAT", nullptr);
    r(VHOLD_RAT, "VHOLD_RAT", nullptr);
    r(LIQREACHOLDUP, "LIQREACHOLDUP", nullptr);
    r(VAPREACHOLDUP, "VAPREACHOLDUP", nullptr);
  }
  template <class R>
  void streamAndSubModelMembers(R& r) {
    r.port(FAB, "FAB", nullptr, ZQ_DirInput);
    r(ABOVES, "ABOVES", nullptr);
    r(FL_AB, "FL_AB", nullptr);
    r(X_AB, "X_AB", nullptr);
    r(HL_AB, "HL_AB", nullptr);
    r(FV_AB, "FV_AB", nullptr);
    r(Y_AB, "Y_AB", nullptr);
    r(HV_AB, "HV_AB", nullptr);
    r(VFAB, "VFAB", nullptr);
    r(LFAB, "LFAB", nullptr);
    r(BETAAB, "BETAAB", nullptr);
    r(H_ABC, "H_ABC", nullptr);
    r(T_ABC, "T_ABC", nullptr);
    r(P_ABC, "P_ABC", nullptr);
    r(P_RATAB, "P_RATAB", nullptr);
    r(X1_AB, "X1_AB", nullptr);
    r(LF1AB, "LF1AB", nullptr);
    r(HL1_AB, "HL1_AB", nullptr);
    r(X2_AB, "X2_AB", nullptr);
    r(LF2AB, "LF2AB", nullptr);
    r(HL2_AB, "HL2_AB", nullptr);
    r(FT_AB, "FT_AB", nullptr);
    r(GEN_AB, "GEN_AB", nullptr);
    r(ZT_AB, "ZT_AB", nullptr);
    r.port(FON, "FON", nullptr, ZQ_DirInput);
    r(ONS, "ONS", nullptr);
    r(NONS, "NONS", nullptr);
    r(FL_ON, "FL_ON", nullptr);
    r(X_ON, "X_ON", nullptr);
    r(HL_ON, "HL_ON", nullptr);
    r(FV_ON, "FV_ON", nullptr);
    r(Y_ON, "Y_ON", nullptr);
    r(HV_ON, "HV_ON", nullptr);
    r(VFON, "VFON", nullptr);
    r(LFON, "LFON", nullptr);
    r(BETAON, "BETAON", nullptr);
    r(H_ONC, "H_ONC", nullptr);
    r(T_ONC, "T_ONC", nullptr);
    r(P_RATON, "P_RATON", nullptr);
    r(P_ONC, "P_ONC", nullptr);
    r(X1_ON, "X1_ON", nullptr);
    r(LF1ON, "LF1ON", nullptr);
    r(HL1_ON, "HL1_ON", nullptr);
    r(X2_ON, "X2_ON", nullptr);
    r(LF2ON, "LF2ON", nullptr);
    r(HL2_ON, "HL2_ON", nullptr);
    r(FT_ON, "FT_ON", nullptr);
    r(GEN_ON, "GEN_ON", nullptr);
    r(ZT_ON, "ZT_ON", nullptr);
    r(FV_HYT, "FV_HYT", nullptr);
    r(Y_HYT, "Y_HYT", nullptr);
    r(TV_HYT, "TV_HYT", nullptr);
    r(PV_HYT, "PV_HYT", nullptr);
    r(HV_HYT, "HV_HYT", nullptr);
    r(RHOVHYT, "RHOVHYT", nullptr);
    r(MWVHYT, "MWVHYT", nullptr);
    r(ZFACTOR, "ZFACTOR", nullptr);
    r(F_FAC, "F_FAC", nullptr);
    r(DELTA_T_SUB, "DELTA_T_SUB", "Subcooling temperature change");
    r(TL_SUB, "TL_SUB", "Subcooled temperature");
    r(HL_SUB, "HL_SUB", "Subcooled liquid molar enthalpy");
    r(RHOLS, "RHOLS", "Subcooled liquid molar density");
    r(X1S, "X1S", "Subcooled liquid 1 mole fraction");
    r(X2S, "X2S", "Subcooled liquid 2 mole fraction");
    r(HL1S, "HL1S", "Subcooled liquid 1 molar enthalpy");
    r(HL2S, "HL2S", "Subcooled liquid 2 molar enthalpy");
    r(RHOL1S, "RHOL1S", "Subcooled liquid 1 molar density");
    r(RHOL2S, "RHOL2S", "Subcooled liquid 2 molar density");
    r(LF1S, "LF1S", "Subcooled liquid 1 fraction");
    r(LF2S, "LF2S", "Subcooled liquid 2 fraction");
    r(FIN_SUB, "FIN_SUB", nullptr);
    r(GEN_SUB, "GEN_SUB", nullptr);
    r(X_SUB, "X_SUB", nullptr);
    r(FL1DIST_DRWR, "FL1DIST_DRWR", "Specified liquid 1 distillate flow rate");
    r(FL2DIST_DRWR, "FL2DIST_DRWR", "Specified liquid 2 distillate flow rate");
    r(FL1DIST_DRW, "FL1DIST_DRW", "Liquid 1 distillate flow rate");
    r(FL2DIST_DRW, "FL2DIST_DRW", "Liquid 2 distillate flow rate");
    r(FML1DIST_DRWR, "FML1DIST_DRWR", "Specified liquid 1 mass distillate flow rate");
    r(FML2DIST_DRWR, "FML2DIST_DRWR", "Specified liquid 2 mass distillate flow rate");
    r(FML1DIST_DRW, "FML1DIST_DRW", "Liquid 1 distillate mass flow rate");
    r(FML2DIST_DRW, "FML2DIST_DRW", "Liquid 2 distillate mass flow rate");
    r(FL1DIST_OVER, "FL1DIST_OVER", "Liquid 1 distillate overflow rate");
    r(FL2DIST_OVER, "FL2DIST_OVER", "Liquid 2 distillate overflow rate");
    r(FML, "FML", nullptr);
    r(FV_OUT, "FV_OUT", nullptr);
    r(MW_VAPOUT, "MW_VAPOUT", "Combined molecular wt of outlet vapor and vapor from above-stage feed");
    r(RHO_VAPOUT, "RHO_VAPOUT", "Combined molar density of outlet vapor and vapor from above-stage feed");
    r(X1D, "X1D", "Decanter liquid 1 mole fraction");
    r(X2D, "X2D", "Decanter liquid 2 mole fraction");
    r(HL1D, "HL1D", "Decanter liquid 1 molar enthalpy");
    r(HL2D, "HL2D", "Decanter liquid 2 molar enthalpy");
    r(RHOL1D, "RHOL1D", "Decanter liquid 1 molar density");
    r(RHOL2D, "RHOL2D", "Decanter liquid 2 molar density");
    r(EQUIPMASS, "EQUIPMASS", "Mass of stage");
    r(EQUIPCP, "EQUIPCP", "Specific heat capacity of stage");
    r(QENV, "QENV", "Rate of heat transfer to environment");
    r(UENV, "UENV", "Heat trans. coeff. for heat transfer to environment");
    r(AENV, "AENV", "Area for heat transfer to environment");
    r.port(LIQIN, "LIQIN", nullptr, ZQ_DirInput);
    r.port(LIQOUT, "LIQOUT", nullptr, ZQ_DirOutput);
    r.port(VAPIN, "VAPIN", nullptr, ZQ_DirInput);
    r.port(VAPOUT, "VAPOUT", nullptr, ZQ_DirOutput);
    r.port(IN_HS, "IN_HS", nullptr, ZQ_DirInput);
    r.port(OUT_HS, "OUT_HS", nullptr, ZQ_DirOutput);
    r(TRUECOMPS, "TRUECOMPS", "Flash uses True Components");
    r(RATEELEC, "RATEELEC", "Electrolyte chemistry component generation rate");
    r(RATEU, "RATEU", "Reaction rates");
    r(CHEMID, "CHEMID", nullptr);
    r(GLOBALCHEM, "GLOBALCHEM", nullptr);
    r(MCP, "MCP", "Component molar holdup");
    r(SIMAPP, "SIMAPP", "Simulation approach");
    r(SSIMAPP, "SSIMAPP", nullptr);
    r(CHEMISTRYNAME, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information");
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
    r(ZQ_PEFLASH2_SET1, "ZQ_PEFLASH2_SET1", nullptr);
    // The electrolyte flash writes its generation GEN on this stage's RATEELEC.
    r(PEFLASH2, "PEFLASH2", nullptr)->ExternalsMap("GEN\0RATEELEC\0");
    r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
    r(PFLASH3, "PFLASH3", nullptr);
    r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
    r(PFLASH2W, "PFLASH2W", nullptr);
    r(ZQ_PLIQSUB_SET1, "ZQ_PLIQSUB_SET1", nullptr);
    r(PLIQSUB, "PLIQSUB", nullptr);
    r(ZQ_PELIQSUB_SET1, "ZQ_PELIQSUB_SET1", nullptr);
    r(PELIQSUB, "PELIQSUB", nullptr);
    r(ZQ_PLLESUB_SET1, "ZQ_PLLESUB_SET1", nullptr);
    r(PLLESUB, "PLLESUB", nullptr);
    r(ZQ_PLWESUB_SET1, "ZQ_PLWESUB_SET1", nullptr);
    r(PLWESUB, "PLWESUB", nullptr);
    r(ZQ_PLLEDEC_SET1, "ZQ_PLLEDEC_SET1", nullptr);
    r(PLLEDEC, "PLLEDEC", nullptr);
    r(ZQ_PLWEDEC_SET1, "ZQ_PLWEDEC_SET1", nullptr);
    r(PLWEDEC, "PLWEDEC", nullptr);
    r(ZQ_TRAY_FLOOD_SET1, "ZQ_TRAY_FLOOD_SET1", nullptr);
    r(TRAY_FLOOD, "TRAY_FLOOD", nullptr);
    r(ZQ_PACK_FLOOD_SET1, "ZQ_PACK_FLOOD_SET1", nullptr);
    r(PACK_FLOOD, "PACK_FLOOD", nullptr);
    r(ZQ_PVAPHYT_SET1, "ZQ_PVAPHYT_SET1", nullptr);
    r(PVAPHYT, "PVAPHYT", nullptr);
    r(ZQ_POW_SET1, "ZQ_POW_SET1", nullptr);
    r(POW, "POW", nullptr);
    r(ZQ_USR_SET1, "ZQ_USR_SET1", nullptr);
    r(USR, "USR", nullptr);
    r(ZQ_PFLASH2AB_SET1, "ZQ_PFLASH2AB_SET1", nullptr);
    r(PFLASH2AB, "PFLASH2AB", nullptr);
    r(ZQ_PEFLASH2AB_SET1, "ZQ_PEFLASH2AB_SET1", nullptr);
    r(PEFLASH2AB, "PEFLASH2AB", nullptr);
    r(ZQ_PFLASH3AB_SET1, "ZQ_PFLASH3AB_SET1", nullptr);
    r(PFLASH3AB, "PFLASH3AB", nullptr);
    r(ZQ_PFLASH2WAB_SET1, "ZQ_PFLASH2WAB_SET1", nullptr);
    r(PFLASH2WAB, "PFLASH2WAB", nullptr);
    r(ZQ_PVAPOUT_SET1, "ZQ_PVAPOUT_SET1", nullptr);
    r(PVAPOUT, "PVAPOUT", nullptr);
    r(ZQ_PFLASH2ON_SET1, "ZQ_PFLASH2ON_SET1", nullptr);
    r(PFLASH2ON, "PFLASH2ON", nullptr);
    r(ZQ_PEFLASH2ON_SET1, "ZQ_PEFLASH2ON_SET1", nullptr);
    r(PEFLASH2ON, "PEFLASH2ON", nullptr);
    r(ZQ_PFLASH3ON_SET1, "ZQ_PFLASH3ON_SET1", nullptr);
    r(PFLASH3ON, "PFLASH3ON", nullptr);
    r(ZQ_PFLASH2WON_SET1, "ZQ_PFLASH2WON_SET1", nullptr);
    r(PFLASH2WON, "PFLASH2WON", nullptr);
  }

  // Every array's index sets, in declaration order (stage.cpp).
  void dims();
  // The notes on a given duty QR beyond what takes every inflow from a
  // cold liquid to a vapour far past its dew point, or back: it empties
  // the stage of its liquid, or floods it (stage_given_notes.cpp).
  // Inline, as every virtual of a model class: the class keeps no key
  // function, so each library and test that makes one has its vtable.
  void NoteGiven(std::string& notes, const ZQ_GivenTest& given) override {
    ZQ_GENERICMODEL::NoteGiven(notes, given);
    noteDuty(notes, given);
  }
  void noteDuty(std::string& notes, const ZQ_GivenTest& given);
  // The frame's refusals of given values, then a steady stage's duty short
  // of the one that brings all that enters it to its bubble point
  // (RefusesBelowBubblePoint), or a vessel's past the one that brings it to
  // its dew point at a given LEVEL (RefusesDryAtGivenLevel).  Inline, as
  // NoteGiven.
  int CheckGiven(std::string& why, const ZQ_GivenTest& given) override {
    const int r = checkGivens(why, given);
    const bool below = RefusesBelowBubblePoint(why, given);
    return RefusesDryAtGivenLevel(why, given) || below ? -1 : r;
  }
  // A steady stage (every holdup's rate given at 0) whose vapour stands
  // beside its liquid at a given P, its duty and every stream that enters
  // given, the duty below the one that brings all that enters to its
  // bubble point at P: no steady state, a line of `why` naming the least
  // duty, the bubble point and the vapour the heat balance asks
  // (stage_boiling_range.cpp).
  bool RefusesBelowBubblePoint(std::string& why, const ZQ_GivenTest& given);
  // A steady vessel held at a given LEVEL above 0, its duty and all that
  // enters given, the duty past the one that brings all that enters to its
  // dew point at P: all of it vapour, no liquid at the level, a line of
  // `why` naming the vessel, the LEVEL, the dew point and what to give
  // instead (stage_boiling_range.cpp).
  bool RefusesDryAtGivenLevel(std::string& why, const ZQ_GivenTest& given);
  // Whether the options leave the stage's heat to its given duty alone
  // (QR given, "Constant duty", no heat streams in or from the
  // environment), at equilibrium without reactions or subcooling, its
  // pressure given and its liquid held below its room (a weir, or a given
  // LEVEL above 0), `given(v)` telling which values are given.
  template <class Given>
  bool HeldAtGivenDuty(Given&& given);
  // What the refusal and the failed solve's note say of `least`: `total`
  // kmol/h entering at `p` bar, the feeds given by their temperatures
  // `byTemperature` ("T_ONC(\"f1\") = 20 C"; empty for none), and the
  // holder without vapour to give instead (a stirred tank under
  // "Liquid-FreeWater" where the list holds water beside two liquids or
  // free water, else "Liquid-Only").
  std::string BelowBubblePointText(const vandor::BubblePointDuty& least, double total, double p,
                                   const std::string& byTemperature);
  // Where a vessel (no weir) at its duty QR brings `total` kmol/h of
  // composition `z` entering with `enthalpy` GJ/h past the dew point at
  // `p` bar (beyond the bracket its search knows it to), what the refusal
  // and the failed solve's note say: the vessel dry at its LEVEL, the dew
  // point, the duty that brings what enters there and the draw to give at
  // 0 in LEVEL's place (the first on LIQDRAW whose flow `given(v)` does
  // not give); else empty.
  template <class Given>
  std::string DryAtGivenLevelText(const std::vector<double>& z, double total, double enthalpy, double p,
                                  const std::string& byTemperature, Given&& given);
  // The assignments (stage_assignments.h): the flowsheet-wide defaults,
  // the internal sets (run before and after the body) and the body.
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);
  // The starts (boundary/starts.h, stage_assignments.cpp), vapour-liquid
  // with apparent components, or with two liquids or free water: the
  // pressure, then each named feed's flash at its pressure, composition
  // and enthalpy, with the feed's split back; the stage's own flash (at a
  // T given, fixed or the walk's, ContentsStart; else, and at a T that is
  // only a user's start beside a known duty, at the mix of what enters
  // with the duty, the phases leaving in its split, HeldStart); then the
  // tray hydraulics (the three below).
  void starts(vandor::Starter& s);
  // The own flash started at what enters the stage where its T is given
  // (stage_assignments.cpp).
  void ContentsStart(vandor::Starter& s);
  // Otherwise, or with two liquids or free water: the held flash from what
  // enters with the duty, the phases leaving in its split; `guessed`
  // where the T it replaces was only a user's start.
  void HeldStart(vandor::Starter& s, bool guessed = false);
  // A stage of one component fed nothing at its saturation state
  // (stage_assignments.cpp); false where it is not such a one, nothing
  // started.
  bool SaturatedStart(vandor::Starter& s, const vandor::Entering& in);
  // The split of what enters and the walk after it (HeldStart), whether
  // the split started (a vapour-liquid stage not started walks nothing);
  // the phases leaving in the shares `share` of vapour and 1 - share of
  // liquid (`leave` false: the outflows left to the walk's order).
  bool HeldSplit(vandor::Starter& s, vandor::Entering& in, bool open, bool guessed = false, bool leave = true);
  // The top stage's decanter (DECONE 1, no subcooling) whose liquid passes
  // on below over a tray's or packing's weir, its distillate "distl" the
  // one liquid draw, or leaves a vessel by the one draw beside "distl"
  // that its level sets, with two liquids or free water: its holdups from
  // what the weir or the level holds and the liquids the draws leave
  // behind (`flash` PFLASH3(1) or PFLASH2W(1)); whether it started.
  bool HeldDecanter() const;
  // A tray or packing (STAGETYPE 0 or 2): its liquid passes on below over
  // the weir; a vessel (1, 3) holds it to its level.
  bool Weir() const;
  // A drum of two liquids or free water (no decanter, subcooling or
  // reactions), its liquid passing on below over the weir or leaving a
  // vessel by its one draw: its holdups as the decanter's (`decanter`
  // false).
  bool HeldDrum() const;
  template <class Flash>
  bool HeldLiquidsStart(vandor::Starter& s, Flash& flash, const vandor::Entering& in, bool decanter = true);
  void Leave(vandor::Starter& s, const vandor::Entering& in, double share);
  // The liquid's and the vapour's outflows at `liquid` and `vapour`
  // (kmol/h), where not known.
  void LeaveAt(vandor::Starter& s, double liquid, double vapour);
  // A stage with reactions holds what enters less what reacts at its own
  // state: `in` moved on by the extent at which the rates at the split
  // match it (a search over trials of HeldSplit).
  void Reacted(vandor::Starter& s, vandor::Entering& in, bool open, bool guessed);
  // What enters the stage at plain values (entering_starts.h).
  void Enters(vandor::Starter& s, vandor::Entering& in);
  // Whether the answer an earlier solve left on the stage is of a state
  // other than the one given now: the duty given (QR fixed) and the duty
  // the answer took not it, or T given and the temperature the answer's
  // liquid left at (LIQOUT.T) not it.
  bool AnswerOfAnotherState() const;
  // The solve's values of the stage's own state (its members, its own
  // flash's, its outlets' and its draws'; not what enters, nor the flashes
  // of its streams from above) set aside (`aside`) for the stage's start
  // (stage_assignments.cpp); the flashes of its feeds too where `feeds`
  // (a feed or the pressure given anew, which they were solved at).
  void SetAnswerAside(zek::SolvesAside& aside, bool feeds);
  // Below the duty that brings all that enters to its bubble point, with
  // everything given, the stage has no steady state: a failed solve says
  // so where the given values alone did not refuse it
  // (stage_boiling_range.cpp).
  void NoteBoilingRange(vandor::Starter& s);
  // The vapour through a simple tray's orifice, from the drop.
  void OrificeStart(vandor::Starter& s);
  // A simple tray's weeping, a first value that breaks the level's loop.
  void WeepStart(vandor::Starter& s);
  // The vapour the tray hydraulics see, from what enters.
  // A tray of panels or flooding: the rating's or the correlation's
  // inputs from the stage's state as it stands, then the equations' order.
  void HydraulicsStart(vandor::Starter& s);

  // --- option tests shared by the assignments and the equations ---
  // Each is asked anew at every operation: options change only between
  // builds.  Texts are compared without regard to case.
  bool VapourLiquid() const { return vandor::dsl::is(VALIDPHASES, "Vapor-Liquid"); }
  bool TwoLiquids() const { return vandor::dsl::is(VALIDPHASES, "Vapor-Liquid-Liquid"); }
  bool FreeWater() const { return vandor::dsl::is(VALIDPHASES, "Vapor-Liquid-FreeWater"); }
  bool TrueComponents() const { return vandor::dsl::is(TRUECOMPS, "Yes"); }
  bool ApparentComponents() const { return vandor::dsl::is(TRUECOMPS, "No"); }
  bool Subcooling() const { return !vandor::dsl::is(SCOPT, "None"); }
  bool FloodingTrays() const { return Flooding() && NHYPASS.v() == 0; }
  bool FloodingPacking() const { return Flooding() && NHYPASS.v() == 7; }
  // Flooding asked for on a plain tray or packed stage.
  bool Flooding() const { return vandor::dsl::is(FLOOD_CALC, "Yes") && STAGETYPE.v() == 0; }
  // Hydraulic panels 1 to 6 (7 is packing).
  bool Panels() const { return NHYPASS.v() >= 1 && NHYPASS.v() <= 6; }
  bool HydraulicVapourModel() const {
    const int type = STAGETYPE.v();
    return (Panels() || Flooding()) && (type == 0 || type == 1) && FeedsOn();
  }
  bool PowerLawKinetics() const { return NR.v() != 0 && vandor::dsl::is(RTYPE, "POWERLAW"); }
  bool UserReactionKinetics() const {
    return NR.v() != 0 && vandor::dsl::is(RTYPE, "USERREACTION");
  }
  bool StreamsFromAbove() const { return vandor::SizeOfSet(ABOVES.v()) != 0; }
  bool FeedsOn() const { return vandor::SizeOfSet(ONS.v()) != 0; }

  VR_EQUATIONS;
  // The body's three runs of consecutive blocks (1 to 58, 59 to 101, 102 to
  // 148), in that order.
  template <class M>
  void balanceBlocks(M& m);
  template <class M>
  void hydraulicBlocks(M& m);
  template <class M>
  void kineticsDutyAndDrawBlocks(M& m);
  // The last run's own runs: 102 to 115, 116 to 119, 120 to 123 and 124 to
  // 148.
  template <class M>
  void kineticsBlocks(M& m);
  template <class M>
  void dutyBlocks(M& m);
  template <class M>
  void sideDrawBlocks(M& m);
  template <class M>
  void feedBlocks(M& m);
};
