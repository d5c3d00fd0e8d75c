// The equations of ZQ_PACK_FLOOD, in statement order.  Included only by
// pack_flood.cpp, which instantiates their walk.
//
// Blocks 1 to 4 and 6 to 11 hold one equation each; block 5 holds the
// method's equations (5 to 20), which keep their numbers whichever are in
// use, and none under a method value that is neither Eckert nor
// Kister-Gill.
#pragma once

#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/correlations/flood_common.h"
#include "models/correlations/pack_flood.h"
#include "platform/base/property_package_procedures.h"

template <class M>
void ZQ_PACK_FLOOD::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_REALPARAMETER& ucf7 = *UCF7;
  vandor::flood::MassTrafficBlocks(m, *this);
  m.block(5, [&] {
    if (EckertMethod()) {
      if (WaterDensityComputed()) {
        // The liquid density of the fixed composition Z_H2O at T and P.
        m.template call<ZQProc_PDENS_MASS_LIQ>(
            5, kWaterDensityCall, 0, 0, &ComponentList, [&](ZQProc_PDENS_MASS_LIQ& p) {
              p.Argument(T);
              p.Argument(P);
              vandor::ComponentVector(p, ComponentList, Z_H2O);
              p.Argument(RHOM_H2O);
            });
      } else {
        m.eq(6, -1000.0 + RHOM_H2O);
      }
      m.eq(7, PHI == RHOM_H2O / RHOML);
      m.eq(8, FLOW_PARAM == vandor::flood::FlowParameter(*this));
      m.eq(9, ln(max(1e-30, FLOW_PARAM)) == X);
      m.eq(10, Y == C1 + X * (C2 + X * (C3 + X * (C4 + X * (C5 + X * C6)))));
      m.eq(11, Y_FLOOD == exp(min(70, Y)));
      // The flood line's ordinate solved for the squared flood flux.
      m.eq(12, G_FLOOD2 == min(1e10, (Y_FLOOD * RHOMV_IN) * (RHOML * ucf7) /
                                         ((PACK_FAC * PHI) * pow(VISCL, 0.2))));
      m.eq(13, G_FLOOD2 == G_FLOOD * G_FLOOD);
    } else if (KisterGillMethod()) {
      // The water density of the pressure drop is 1000 whatever
      // CALC_RHOM_H2O says.
      m.eq(14, -1000.0 + RHOM_H2O);
      m.eq(15, P_DROP_FLOOD_IN_H2O_PER_FT == 0.115 * pow(PACK_FAC * FT_TO_M, 0.7));
      m.eq(16, P_DROP_FLOOD / HT == 1e-5 * ((P_DROP_FLOOD_IN_H2O_PER_FT * IN_TO_M) *
                                            (ucf7 * RHOM_H2O)) /
                                        FT_TO_M);
      if (KRValue::CompareCI(PRESSFLOW.fv(), "VN") == 0) {
        m.eq(17, P_DROP_FLOOD * RHOV_IN == (FV_IN_FLOOD * (FV_IN_FLOOD + eps)) * C0);
      } else if (KRValue::CompareCI(PRESSFLOW.fv(), "Leva") == 0) {
        m.eq(18, (401.86465198521137 * P_DROP_FLOOD) / (3.280839895013123 * HT) ==
                     0.6719691166759927 *
                         ((C2LEVA * RHOMV_IN) * (UGFLOOD * max(UGFLOOD, 1e-5))));
        m.eq(19, 3600 * ((UGFLOOD * RHOV_IN) * ACTIVE_AREA) == FV_IN_FLOOD);
      }
      m.eq(20, FV_IN_FLOOD * MWV_IN == (G_FLOOD * ACTIVE_AREA) * ucf1);
    }
  });
  // Actual and flood-point flux, velocity and capacity factor.
  m.block(6, [&] { m.eq(21, G * ACTIVE_AREA == FMV_IN / ucf1); });
  m.block(7, [&] { m.eq(22, VEL * RHOMV_IN == G); });
  m.block(8, [&] { m.eq(23, CS == VEL * vandor::flood::CapacityDensityFactor(*this)); });
  m.block(9, [&] { m.eq(24, VEL_FLOOD == min(1e6, G_FLOOD / RHOMV_IN)); });
  m.block(10, [&] {
    m.eq(25, CS_FLOOD == min(1e5, VEL_FLOOD * vandor::flood::CapacityDensityFactor(*this)));
  });
  m.block(11, [&] { m.eq(26, FLOOD_FAC == G / (G_FLOOD * SYS_FOAM_FAC)); });
}
