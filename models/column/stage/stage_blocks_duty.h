// The column stage's blocks 116 to 119: duty, heat ports, environment and
// subcooling.
// One run of kineticsDutyAndDrawBlocks (stage_blocks_kinetics_draws.h).
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/column/stage/stage_statements.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::dutyBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  namespace heat = vandor::stage_heat;
  auto& ucf18 = *UCF18;
  auto& ucf6 = *UCF6;
  auto& pi = *PI;
  auto& tamb = *TAMB;
  auto& delVl = *DEL_VL;
  auto& tMin = *T_MIN;
  auto& tMax = *T_MAX;
  auto& deltaT = *DELTA_T;
  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);

  m.block(116, [&] {
    if (is(HEATOPT, "Constant duty")) {
      // The duty passes the specified one inside the temperature window;
      // on the last stage it also ramps down as the liquid runs out.
      auto limited = [&](int number, int site, auto& output) {
        m.template call<ZQProc_PQSPEC>(number, site, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
          p.Argument(QR);
          p.Argument(T);
          p.Argument(tMin);
          p.Argument(tMax);
          p.Argument(deltaT);
          p.Argument(output);
        });
      };
      if (STAGENUMBER.v() == NSTAGE.v()) {
        limited(326, 337724936, QRT);
        m.template call<ZQProc_PMINRAMPA>(327, 337725696, 0, 0, nullptr, [&](ZQProc_PMINRAMPA& p) {
          p.Argument(QRT);
          p.Argument(VL);
          p.Argument(delVl);
          p.Argument(V);
          p.Argument(Q);
        });
      } else {
        limited(328, 337726632, Q);
      }
      // The heat ports pass on the specified duty, not the limited one.
      heat::HeatPort(m, 329, *this, QR);
    } else if (is(HEATOPT, "Constant temperature")) {
      heat::ConstantTemperature(m, 330, *this);
      heat::HeatPort(m, 332, *this, Q);
    } else if (is(HEATOPT, "LMTD")) {
      heat::LmtdDuty(m, 333, *this);
      heat::LogMean(m, 336, 337732064, *this, LIQOUT.T);
      heat::HeatPort(m, 337, *this, Q);
    } else if (is(HEATOPT, "Condensing")) {
      // The medium condenses: the duty is the smaller of what the area
      // passes and what the medium's flow gives up.
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(338, QR == Q);
      m.eq(339, QHT == UA * ucf6 * (TMED - T));
      m.eq(340, QL == FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(341, Q == min(QHT, QL));
      heat::HeatPort(m, 342, *this, Q);
    } else if (is(HEATOPT, "Evaporating")) {
      // The medium evaporates: QL is the negative of its latent heat flow.
      vandor::given::RefuseDutiesAgainstMedium(m, *this, TMED, T);
      m.eq(343, QR == Q);
      m.eq(344, QHT == UA * ucf6 * (TMED - T));
      m.eq(345, QL + FL_MED * LAMBDA_HEAT * MJ_TO_GJ);
      m.eq(346, Q == max(QHT, QL));
      heat::HeatPort(m, 347, *this, Q);
    } else if (is(HEATOPT, "Dynamic")) {
      // The medium's own holdup: its outlet temperature is a state.
      m.eq(348, QR == Q);
      m.eq(349, Q == UA * ucf6 * (TMED_OUT - T));
      m.eq(350, MASS_MED * HEATCP * (TMED_OUT.DERIVATIVE() * (3600 / TIMESCALER)) / ucf18 +
                    (Q - FL_MED * HEATCP * (TMED_IN - TMED_OUT) / ucf18));
      heat::HeatPort(m, 351, *this, Q);
    }
  });
  m.block(117, [&] {
    if (st::NotEmpty(IN_HS.ConnectionNames()) && !OUT_HS.LINKED.v()) m.eq(352, single(OUT_HS.Q));
  });
  m.block(118, [&] {
    if (!is(ENVHTTRANS, "Yes")) {
      m.eq(362, single(QENV));
      return;
    }
    // Two heads of the vessel's head type beside the shell (statement
    // numbers of the drum first, of the sump three higher).
    auto vesselArea = [&](int first) {
      if (is(H_TYPE, "Flat"))
        m.eq(first, AENV == pi * DIAM * HT + 0.5 * (pi * DIAM * DIAM));
      else if (is(H_TYPE, "Elliptical"))
        m.eq(first + 1, AENV == pi * DIAM * HT + 0.69008649 * (pi * DIAM * DIAM));
      else if (is(H_TYPE, "Hemispherical"))
        m.eq(first + 2, AENV == pi * DIAM * HT + pi * DIAM * DIAM);
    };
    if (STAGENUMBER.v() == 1 && stageType == 1)
      vesselArea(354);
    else if (STAGENUMBER.v() == NSTAGE.v() && stageType == 3)
      vesselArea(357);
    else
      m.eq(360, AENV * EFFO == pi * DIAM * HT);
    m.eq(361, QENV == UENV * AENV * (ucf6 * (tamb - T)));
  });
  m.block(119, [&] {
    if (subcooled) m.eq(363, TL_SUB + (DELTA_T_SUB - T));
  });
}
