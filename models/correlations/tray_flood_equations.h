// The equations of ZQ_TRAY_FLOOD, in statement order.  Included only by
// tray_flood.cpp, which instantiates their walk.
//
// Blocks 1 to 4 and 6 to 8 hold one equation each; block 5 holds either
// the seven Fair equations (5 to 11) or the ten transition-height
// equations (12 to 21), which keep their numbers whichever is in use.
#pragma once
#include "boundary/dsl.h"
#include "models/correlations/flood_common.h"
#include "models/correlations/tray_flood.h"

template <class M>
void ZQ_TRAY_FLOOD::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  // Mass flows and mass densities of the stage's traffic.
  vandor::flood::MassTrafficBlocks(m, *this);
  m.block(5, [&] {
    if (FairMethod()) {
      // Fair: the vapour mass flow is kept off zero in the flow parameter,
      // and the flow parameter under the logarithm.
      m.eq(5, FLOW_PARAM == vandor::flood::FlowParameter(*this));
      // AUX1 = C2 + C1 ln(FLOW_PARAM), kept implicit as the fit is written.
      m.eq(6, ln(max(1e-30, FLOW_PARAM)) == (AUX1 - C2) / C1);
      m.eq(7, AUX2 == C3 * FLOW_PARAM + C4);
      m.eq(8, AUX3 == max(0.001, AUX1 * exp(AUX2 * HT)));
      m.eq(9, HOLE_AREA_CORR == min(1.0, 0.5 + 5.0 * HOLE_AREA / ACTIVE_AREA));
      m.eq(10, SURFL_CORR == pow(50.0 * SURFL, 0.2));
      m.eq(11, C_SB_FLOOD == (AUX3 * HOLE_AREA_CORR) * (SURFL_CORR * SYS_FOAM_FAC));
    } else {
      // Transition height (Kister and Haas, spray regime): liquid load in
      // gpm per inch of weir, kept off zero under its negative power.
      m.eq(12, Q_L == ((FML / ucf1 / RHOML) * M3_PER_S_TO_GPM) / (L_WEIR * M_TO_IN));
      m.eq(13, A_F == HOLE_AREA / ACTIVE_AREA);
      m.eq(14, HOLE_DIA2 == HOLE_DIA * HOLE_DIA);
      // Clear-liquid height at the froth-spray transition for water ...
      m.eq(15, H_CT_H2O * (1 + 0.0036 * (pow(max(Q_L, 1e-5), -0.59) * pow(A_F, -1.79))) ==
                   0.29 * ((IN_TO_M * pow(A_F, -0.791)) * pow(HOLE_DIA * M_TO_IN, 0.833)));
      m.eq(16, N == 0.0231 * (HOLE_DIA * M_TO_IN) / A_F);
      // ... and for the actual liquid.
      m.eq(17, H_CT == H_CT_H2O * pow(62.2 / (RHOML * KG_PER_CUM_TO_LB_PER_CUFT), 0.5 * (1.0 - N)));
      m.eq(18, AUX1 == pow((HOLE_DIA2 * sqr(M_TO_IN)) * (SURFL * N_TO_MN) /
                               (RHOML * KG_PER_CUM_TO_LB_PER_CUFT),
                           0.125));
      m.eq(19, AUX2 == pow(RHOMV_IN / RHOML, 0.1));
      m.eq(20, AUX3 == pow(HT / H_CT, 0.5));
      m.eq(21, C_SB_FLOOD == 0.144 * ((FT_TO_M * AUX1) * ((AUX2 * AUX3) * SYS_FOAM_FAC)));
    }
  });
  // Vapour load over the active area, and the flooding factor.
  m.block(6, [&] { m.eq(22, QV_IN == FMV_IN / RHOMV_IN); });
  m.block(7, [&] {
    m.eq(23, C_SB == (QV_IN / (ACTIVE_AREA * ucf1)) * vandor::flood::CapacityDensityFactor(*this));
  });
  m.block(8, [&] { m.eq(24, FLOOD_FAC == C_SB / C_SB_FLOOD); });
}
