// The equations of ZQ_PIPE_CDP2 in statement order.  Included only by
// pipe_cdp2_equations_walks.cpp, which instantiates its walk.
#pragma once
#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/feed_enthalpy.h"
#include "models/pipes/pipe_cdp2/pipe_cdp2.h"
#include "models/pipes/two_point/phase_case.h"
#include "models/pipes/two_point/plug_flow.h"
#include "models/pipes/two_point/polymer.h"
#include "models/pipes/two_point/property_ties.h"
#include "models/pipes/two_point/statements.h"

template <class M>
void ZQ_PIPE_CDP2::equationsBody(M& m) {
  using vandor::pipes::PhaseCase;
  const vandor::pipes::TwoPointLayout& l = vandor::eq::SetUpChoice(
      m, m_layout, m_decided, [this] { return vandor::pipes::TwoPointOptions(*this); });
  const PhaseCase phases = l.phases;
  // Each end's property sub-model works at that end's state and hands its
  // phase properties back; compositions over the components the element
  // and the pipe share.
  vandor::column::SubModelLinks links(m, phases);
  namespace tp = vandor::pipes::two_point;
  tp::VapourInlet(links, 1, PVAPI, PhaseCase::Vapour, *this);
  tp::VapourOutlet(links, 6, PVAPO, PhaseCase::Vapour, *this);
  tp::LiquidInlet(links, 11, PLIQI, PhaseCase::Liquid, *this);
  tp::LiquidOutlet(links, 16, PLIQO, PhaseCase::Liquid, *this);
  tp::FreeWaterLiquidEnds(links, 21, PLIQWI, PLIQWO, PhaseCase::LiquidFreeWater, *this);
  tp::TwoPhaseInlet<ZQ_PROPS_FLASH2>(links, 48, PFLASH2I, PhaseCase::VapourLiquid, *this,
                                     &ZQ_PROPS_FLASH2::Z);
  tp::TwoPhaseOutlet<ZQ_PROPS_FLASH2>(links, 61, PFLASH2O, PhaseCase::VapourLiquid, *this);
  tp::TwoLiquidEnds<ZQ_PROPS_FLASH2W>(links, 75, PFLASH2WI, PFLASH2WO,
                                      PhaseCase::VapourLiquidFreeWater, *this);
  tp::TwoLiquidEnds<ZQ_PROPS_FLASH3>(links, 112, PFLASH3I, PFLASH3O, PhaseCase::VapourLiquidLiquid,
                                     *this);
  using namespace vandor::dsl;
  vandor::pipes::two_point::Geometry(m, 149, 149, AREA_PIPE, *PI, *DIAM, V_PIPE, V, *L);

  // The end states.  With reverse flow the entry end follows the sign of
  // IN_F_F (the inlet port at 0): against the forward direction the
  // outlet port's reverse state enters, and the inlet port's reverse state
  // is what leaves.
  m.block(152, [&] {
    if (l.reverse) {
      m.cond(
          3, IN_F_F >= 0,
          [&] {
            m.eq(152, IN_F_P == P_IN);
            m.eq(153, IN_F_T == T_IN);
            for (const char* c : each(ComponentList)) m.eq(154, IN_F_Z(c) == Z_IN(c));
            m.eq(155, IN_F_H == H_IN);
            m.eq(156, OUT_P_P == P_OUT);
            m.eq(157, OUT_P_T == T_OUT);
            for (const char* c : each(ComponentList)) m.eq(158, OUT_P_Z(c) == Z_OUT(c));
            m.eq(159, OUT_P_H == H_OUT);
            m.eq(160, IN_F_TREV == T_IN);
            m.eq(161, IN_F_HREV == H_IN);
            for (const char* c : each(ComponentList)) m.eq(162, IN_F_ZREV(c) == Z_IN(c));
          },
          [&] {
            m.eq(163, OUT_P_P == P_IN);
            m.eq(164, OUT_P_TREV == T_IN);
            for (const char* c : each(ComponentList)) m.eq(165, OUT_P_ZREV(c) == Z_IN(c));
            m.eq(166, OUT_P_HREV == H_IN);
            m.eq(167, IN_F_P == P_OUT);
            m.eq(168, IN_F_TREV == T_OUT);
            for (const char* c : each(ComponentList)) m.eq(169, IN_F_ZREV(c) == Z_OUT(c));
            m.eq(170, IN_F_HREV == H_OUT);
            m.eq(171, OUT_P_T == T_IN);
            m.eq(172, OUT_P_H == H_IN);
            for (const char* c : each(ComponentList)) m.eq(173, OUT_P_Z(c) == Z_IN(c));
          });
    } else {
      m.eq(174, IN_F_P == P_IN);
      m.eq(175, IN_F_T == T_IN);
      for (const char* c : each(ComponentList)) m.eq(176, IN_F_Z(c) == Z_IN(c));
      m.eq(177, IN_F_H == H_IN);
      m.eq(178, OUT_P_P == P_OUT);
      m.eq(179, OUT_P_T == T_OUT);
      for (const char* c : each(ComponentList)) m.eq(180, OUT_P_Z(c) == Z_OUT(c));
      m.eq(181, OUT_P_H == H_OUT);
    }
  });
  m.block(153, [&] { m.eq(182, OUT_P_AV == IN_F_AV); });
  m.block(154, [&] {
    if (l.reverse) m.eq(183, IN_F_AVREV == OUT_P_AVREV);
  });
  m.block(155, [&] { m.eq(184, OUT_P_SLIP == IN_F_SLIP); });
  m.block(156, [&] { m.eq(185, IN_F_F == OUT_P_F); });
  // With the plug-flow delay the outlet takes the delayed composition.
  m.block(157, [&] {
    for (const char* c : each(ComponentList)) {
      if (l.delay)
        m.eq(186, ZDELAY(c) == Z_OUT(c));
      else
        m.eq(187, Z_IN(c) == Z_OUT(c));
    }
  });
  m.block(158, [&] { m.eq(188, 1.0 == OUT_P_V * RHO_OUT); });

  vandor::pipes::two_point::PlugFlowDelay(m, *this, l.delay, {159, 189, kSolutionModeCall, 7});

  vandor::pipes::two_point::Velocities(m, 160, *this, IN_F_F, l.reverse, {});

  vandor::pipes::two_point::RefuseWaterAloneFed(m, *this, phases, l.reverse, IN_F_F, IN_F_Z, "IN_F_Z", OUT_P_ZREV,
                                                 "OUT_P_ZREV");
  vandor::given::RefuseEnthalpyBelowAnyState(m, ComponentList, IN_F_F, IN_F_H, IN_F_Z, "the feed IN_F");
  vandor::pipes::two_point::MixtureProperties(m, 164, *this, phases, kInletShareCall,
                                              kOutletShareCall);
  vandor::pipes::two_point::EnergyBalance(m, 165, *this, l.heat, l.delay,
                                          kEnthalpyChangeCall, kDutyCall);
  vandor::pipes::two_point::Viscosities(m, 168, *this, phases, l.polymer, kViscosityCalls);
  vandor::pipes::two_point::FlowRegime(m, 171, *this, phases, l.polymer, kSurfaceTensionCalls,
                                       kInletFrictionCall, kOutletFrictionCall);

  // The two pressure-drop points, each at its own end.
  using End = vandor::pipes::two_point::PointEnd;
  const bool mixture = phases == PhaseCase::Vapour || phases == PhaseCase::Liquid ||
                       phases == PhaseCase::LiquidFreeWater;
  for (int i : {1, 2}) {
    const bool inlet = i == 1;
    const End e = inlet ? End{P_IN, VEL_IN_ABS, MW, RHO_IN, MWL, MWV, RHOL_IN, RHOV_IN, VISL_IN, VISG_IN,
                              SIGMA1_IN, REYNO_IN_ABS, FTP_IN, LFVOL_IN, DP_FR_IN, DP_ELV_IN, DP_ACC_IN}
                        : End{P_OUT, VEL_ABS, MW, RHO_OUT, MWL_OUT, MWV_OUT, RHOL_OUT, RHOV_OUT, VISL,
                              VISG, SIGMA1, REYNO_ABS, FTP, LFVOL, DP_FR_OUT, DP_ELV_OUT, DP_ACC_OUT};
    vandor::pipes::two_point::PointTies(m, inlet ? 176 : 189, inlet ? 296 : 315, PCALC(i), mixture, e,
                                        l.driven);
  }
  vandor::pipes::two_point::PressureDrop(m, 202, *this, l.reverse);
  // Past the law's largest flux first: a gas faster than sound at the
  // outlet is what a solve that cannot meet the law then ends in.
  vandor::pipes::two_point::RefusePastTwoPointLaw(
      m, *this, phases, PCALC(1).VOIDAGE >= 1.0 && PCALC(2).VOIDAGE >= 1.0, IN_F_F);
  vandor::pipes::two_point::RefuseChoked(m, *this, phases, IN_F_F);

  vandor::pipes::two_point::PolymerAttributes(m, *this, l, kPolymer);
}
