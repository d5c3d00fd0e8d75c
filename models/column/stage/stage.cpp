// The column stage: its dimensions and exports.
#include "models/column/stage/stage.h"

#include <type_traits>

// Every array's index sets, one SetDim each, in declaration order; the
// component list's set is fetched for each array that runs over it.
void ZQ_STAGE::dims() {
  auto comps = [this]() -> ZQ_STRINGSET& { return *ComponentList; };
  // The arrays given, in their order, each over the same sets.
  auto over = [](auto&... sets) {
    return [&](auto&... arrays) { ((*arrays).SetDim(sets...), ...); };
  };
  // The arrays of one stream family: by stream, the compositions by
  // component first.
  auto perStream = [&](ZQ_Set& streams, auto&... arrays) {
    auto one = [&](auto& array) {
      if constexpr (std::is_base_of_v<ZQ_BASE_SS, std::remove_reference_t<decltype(array)>>)
        (*array).SetDim(comps(), streams);
      else
        (*array).SetDim(streams);
    };
    (one(arrays), ...);
  };
  over(*LIQDRAWS)(FL_OVER);
  over(*VAPDRAWS)(FV_OVER);
  over(*LIQ1DRAWS)(FL1_OVER);
  over(*LIQ2DRAWS)(FL2_OVER);
  over(comps())(MC);
  over(*HYPASS)(HT_WEIRM, A_ACTFRACM, L_WEIRM, DCE_AREAM, LEVELPM, LEVELPM0, QL_OUTM, VLP,
                HT_BACKUPM, HT_BACKUP_FRACM, HT_DOWNCOMERM, FLOOD_FACM);
  over(comps())(Y, X, Z);
  over(*COMP3PHASE)(X1, X2);
  over(*REACTIONS)(CBASIS, RPHASE);
  over(comps(), *REACTIONS)(EXPONENT, COEF);
  over(*REACTIONS)(PRE_EXP, ACT_ENERGY, TEMP_EXP);
  over(comps())(RATE, MWS);
  over(ZQ_INTV_SET1)(INTV);
  over(ZQ_REALV_SET1)(REALV);
  over(ZQ_INTBV_SET1)(INTBV);
  over(ZQ_REALBV_SET1)(REALBV);
  perStream(*ABOVES, FL_AB, X_AB, HL_AB, FV_AB, Y_AB, HV_AB, VFAB, LFAB, BETAAB, H_ABC, T_ABC,
            P_ABC, P_RATAB, X1_AB, LF1AB, HL1_AB, X2_AB, LF2AB, HL2_AB, FT_AB, GEN_AB, ZT_AB);
  perStream(*ONS, FL_ON, X_ON, HL_ON, FV_ON, Y_ON, HV_ON, VFON, LFON, BETAON, H_ONC, T_ONC,
            P_RATON, P_ONC, X1_ON, LF1ON, HL1_ON, X2_ON, LF2ON, HL2_ON, FT_ON, GEN_ON, ZT_ON);
  over(*COMPKELMA)(Y_HYT);
  over(*COMPSUB)(X1S, X2S);
  over(comps())(GEN_SUB, X_SUB);
  over(*LIQDRAWS)(FML);
  over(comps())(X1D, X2D, RATEELEC, RATEU, MCP);
  // The sub-models, each over its internal set (and the streams).
  over(ZQ_PFLASH2_SET1)(PFLASH2);
  over(ZQ_PEFLASH2_SET1)(PEFLASH2);
  over(ZQ_PFLASH3_SET1)(PFLASH3);
  over(ZQ_PFLASH2W_SET1)(PFLASH2W);
  over(ZQ_PLIQSUB_SET1)(PLIQSUB);
  over(ZQ_PELIQSUB_SET1)(PELIQSUB);
  over(ZQ_PLLESUB_SET1)(PLLESUB);
  over(ZQ_PLWESUB_SET1)(PLWESUB);
  over(ZQ_PLLEDEC_SET1)(PLLEDEC);
  over(ZQ_PLWEDEC_SET1)(PLWEDEC);
  over(ZQ_TRAY_FLOOD_SET1)(TRAY_FLOOD);
  over(ZQ_PACK_FLOOD_SET1)(PACK_FLOOD);
  over(ZQ_PVAPHYT_SET1)(PVAPHYT);
  over(ZQ_POW_SET1)(POW);
  over(ZQ_USR_SET1)(USR);
  over(ZQ_PFLASH2AB_SET1, *ABOVES)(PFLASH2AB);
  over(ZQ_PEFLASH2AB_SET1, *ABOVES)(PEFLASH2AB);
  over(ZQ_PFLASH3AB_SET1, *ABOVES)(PFLASH3AB);
  over(ZQ_PFLASH2WAB_SET1, *ABOVES)(PFLASH2WAB);
  over(ZQ_PVAPOUT_SET1)(PVAPOUT);
  over(ZQ_PFLASH2ON_SET1, *ONS)(PFLASH2ON);
  over(ZQ_PEFLASH2ON_SET1, *ONS)(PEFLASH2ON);
  over(ZQ_PFLASH3ON_SET1, *ONS)(PFLASH3ON);
  over(ZQ_PFLASH2WON_SET1, *ONS)(PFLASH2WON);
}

VR_MODEL_EXPORTS(STAGE)

// For libraries that build on this one.
template class ZQ_External<ZQ_STAGE>;
template class ZQ_Virtual<ZQ_STAGE>;
