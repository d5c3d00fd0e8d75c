// Blocks 105 to 117 of the petroleum-column stage: the stage temperature
// under a thermal efficiency, the duty by the heat-transfer option, the
// heat lost to the environment, the liquid, water and vapour draws, and
// the relief outlet.
#include "models/common/limited_duty.h"
#include "models/common/stage_draws.h"
#include "models/common/stage_heat.h"
#include "models/petroleum/stagezor/stagezor_family.h"
#include "models/common/vessel_statements.h"

template <class W>
void ZQ_STAGEZOR::heatDrawBlocks(W& m) {
  using namespace vandor::dsl;
  namespace heat = vandor::stage_heat;
  namespace draws = vandor::stage_draws;
  auto& ucf6 = *UCF6;
  auto& pi = *PI;
  auto& tamb = *TAMB;
  m.block(105, [&] {
    if (!NoThermalEfficiency()) m.eq(278, T == T_EQ);
  });
  // --- 106: the duty.  "ZQ_Eqn283" is a number without a statement.  The
  // heat outlet passes on the specified duty under "Constant duty", the
  // actual one otherwise, and only while it is connected. ---
  m.block(106, [&] {
    const bool outlet = OUT_HS.LINKED.v();
    if (is(HEATOPT, "Constant duty")) {
      // Heat arriving with nowhere to go: the specified duty is what the
      // connections bring.
      if (IN_HS.ConnectionNames().v() != ZQ_SetValue() && !outlet) heat::HeatWithoutOutlet(m, 279, *this);
      vandor::column::LimitedDuty(m, 281, 338396008, 5, *this);
      if (outlet) heat::HeatPort(m, 282, *this, QR);
    } else if (is(HEATOPT, "Constant temperature")) {
      heat::ConstantTemperature(m, 284, *this);
      if (outlet) heat::HeatPort(m, 286, *this, Q);
    } else if (is(HEATOPT, "LMTD")) {
      heat::LmtdDuty(m, 287, *this);
      m.eq(290, T_STAGE == T);
      heat::LogMean(m, 291, 338402464, *this, T_STAGE);
      if (outlet) heat::HeatPort(m, 292, *this, Q);
    }
  });
  // --- 107: heat lost to the environment through the shell (and, on the
  // last stage, the heads) ---
  m.block(107, [&] {
    if (is(ENVHTTRANS, "Yes")) {
      if (STAGENUMBER.v() == NSTAGE.v())
        vandor::column::VesselArea(m, 293, *this, pi);
      else
        m.eq(296, AENV == pi * DIAM * HT);
      vandor::column::EnvironmentLoss(m, 297, *this, ucf6, tamb);
    } else {
      m.eq(298, single(QENV));
    }
  });
  // --- 108 to 110: the draws.  A draw's components are those its list
  // shares with the stage. ---
  auto shared = [&](auto& port) { return strs(Intersect(valueOf(port.ComponentList), valueOf(ComponentList))); };
  const bool water = OUT_WD.LINKED.v();
  const bool none = NoThermalEfficiency();
  const bool liquidEff = is(THERMALEFFTYPE, "Liquid");
  const bool vapourEff = is(THERMALEFFTYPE, "Vapor");
  m.block(108, [&] {
    for (const char* p : each(LIQDRAW.ConnectionNames())) {
      auto& d = LIQDRAW.CONNECTION(p);
      m.eq(299, d.P == P);
      // The draw's fraction and overflow from the liquid held: one liquid
      // between the heel and the vessel, or liquid 1 beside the water.
      if (VapourLiquid())
        draws::Chair(m, 300, 338410368, VL, *F_MAX, *V_HEEL, V, *DEL_VL, *DEL_VU, 1, d.FRAC, FL_OVER(p));
      else
        draws::LiquidChair(m, 301, 338411456, VL1, VL2, *F_MAX, V, DEL_VL1, *DEL_VU, d.FRAC, FL_OVER(p));
      if (none)
        m.eq(302, d.T == T);
      else if (liquidEff)
        m.eq(303, d.T == TL_OUT);
      else if (vapourEff)
        m.eq(304, d.T == T_EQ);
      // With the water drawn apart the draw takes liquid 1.
      if (water) {
        for (const char* c : each(shared(d))) m.eq(305, d.Z(c) == X1(c));
        m.eq(306, d.H == HL1);
        m.eq(307, 1.0 == d.V * RHOL1);
      } else {
        for (const char* c : each(shared(d))) m.eq(308, d.Z(c) == X(c));
        m.eq(309, d.H == HL);
        m.eq(310, 1.0 == d.V * RHOL);
      }
    }
  });
  m.block(109, [&] {
    if (!water) return;
    draws::LiquidChair(m, 311, 338416344, VL2, VL1, *F_MAX, V, DEL_VL2, *DEL_VU, OUT_WD.FRAC, WD_OVER);
    for (const char* c : each(shared(OUT_WD))) m.eq(312, OUT_WD.Z(c) == X2(c));
    m.eq(313, OUT_WD.T == T);
    m.eq(314, OUT_WD.P == P);
    m.eq(315, OUT_WD.H == HL2);
    m.eq(316, 1.0 == OUT_WD.V * RHOL2);
  });
  m.block(110, [&] {
    for (const char* p : each(VAPDRAW.ConnectionNames())) {
      auto& d = VAPDRAW.CONNECTION(p);
      // The fraction and overflow from the pressure between its limits,
      // with absolute margins.
      draws::Chair(m, 317, 338149016, P, *F_MAX, *P_MIN, *P_MAX, *DEL_PL, *DEL_PU, 0, d.FRAC, FV_OVER(p));
      if (none)
        m.eq(318, d.T == T);
      else if (liquidEff)
        m.eq(319, d.T == T_EQ);
      else if (vapourEff)
        m.eq(320, d.T == TV_OUT);
      for (const char* c : each(shared(d))) m.eq(321, d.Z(c) == Y(c));
      m.eq(322, d.P == P);
      m.eq(323, d.H == HV);
      m.eq(324, 1.0 == d.V * RHOV);
    }
  });
  // --- 111 to 117: the relief outlet carries the stage's vapour ---
  draws::Relief(m, 111, 325, *this);
}

VR_STAGEZOR_FAMILY(heatDrawBlocks)
