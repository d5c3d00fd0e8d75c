// The equations of ZQ_PIPE_CDP3 in statement order.  Included only by
// pipe_cdp3_equations_walks.cpp, which instantiates its walk.
#pragma once
#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/electrolyte_chemistry.h"
#include "models/pipes/pipe_cdp3/pipe_cdp3.h"
#include "models/pipes/two_point/plug_flow.h"
#include "models/pipes/two_point/polymer.h"
#include "models/pipes/two_point/property_ties.h"
#include "models/pipes/two_point/statements.h"

template <class M>
void ZQ_PIPE_CDP3::equationsBody(M& m) {
  using namespace vandor::dsl;
  namespace tp = vandor::pipes::two_point;
  const Layout& l =
      vandor::eq::SetUpChoice(m, m_layout, m_decided, [this] { return CurrentLayout(); });
  // The electrolyte flashes carry no polymer attributes, and the plain
  // property elements the polymer block ties do not exist then.
  if (l.polymerBlock && l.trueComponents) {
    m.fail(-1, PathName() + ": POLYMERPROP \"Yes\" cannot be used with TRUECOMPS \"Yes\"");
    return;
  }

  // Each end's property sub-model works at that end's state and hands its
  // phase properties back; compositions over the components the element
  // and the pipe share.
  vandor::column::SubModelLinks links(m, l.props);
  tp::VapourInlet(links, 1, PVAPI, Props::Vapour, *this);
  tp::VapourOutlet(links, 6, PVAPO, Props::Vapour, *this);
  tp::LiquidInlet(links, 11, PLIQI, Props::Liquid, *this);
  {
    // The electrolyte liquid takes the inlet on its input pair, and gives
    // the outlet its liquid and the generation on the way.
    using F = ZQ_PROPS_EFLASH;
    const Props e = Props::ElectrolyteLiquid;
    links.tie(16, PELIQI, e, &F::T, T_IN);
    links.tie(17, PELIQI, e, &F::P, P_IN);
    links.tieEach(18, PELIQI, e, &F::ZA, Z_IN, ComponentList);
    links.tie(19, PELIQI, e, &F::RHOL, RHOL_IN);
    links.tie(20, PELIQI, e, &F::MWL, MWL);
    tp::LiquidOutlet(links, 21, PLIQO, Props::Liquid, *this);
    links.tie(26, PELIQO, e, &F::T, T_OUT);
    links.tie(27, PELIQO, e, &F::P, P_OUT);
    links.tieEach(28, PELIQO, e, &F::X, Z_OUT, ComponentList);
    links.tie(29, PELIQO, e, &F::HL, H_OUT);
    links.tie(30, PELIQO, e, &F::RHOL, RHOL_OUT);
    links.tieEach(31, PELIQO, e, &F::GEN, GEN, ComponentList);
  }
  tp::FreeWaterLiquidEnds(links, 32, PLIQWI, PLIQWO, Props::LiquidFreeWater, *this);
  tp::TwoPhaseInlet<ZQ_PROPS_FLASH2>(links, 59, PFLASH2I, Props::VapourLiquid, *this,
                                     &ZQ_PROPS_FLASH2::Z);
  tp::TwoPhaseInlet<ZQ_PROPS_EFLASH>(links, 72, PEFLASH2I, Props::ElectrolyteVapourLiquid, *this,
                                     &ZQ_PROPS_EFLASH::ZA);
  tp::TwoPhaseOutlet<ZQ_PROPS_FLASH2>(links, 85, PFLASH2O, Props::VapourLiquid, *this);
  tp::TwoPhaseOutlet<ZQ_PROPS_EFLASH>(links, 99, PEFLASH2O, Props::ElectrolyteVapourLiquid, *this);
  links.tieEach(113, PEFLASH2O, Props::ElectrolyteVapourLiquid, &ZQ_PROPS_EFLASH::GEN, GEN,
                ComponentList);
  tp::TwoLiquidEnds<ZQ_PROPS_FLASH2W>(links, 114, PFLASH2WI, PFLASH2WO,
                                      Props::VapourLiquidFreeWater, *this);
  tp::TwoLiquidEnds<ZQ_PROPS_FLASH3>(links, 151, PFLASH3I, PFLASH3O, Props::VapourLiquidLiquid,
                                     *this);

  // The flow area, the pipe's volume and its void volume.
  ZQ_REALPARAMETER& pi = *PI;
  auto& diam = *DIAM;
  auto& length = *L;
  m.block(188, [&] { m.eq(188, AREA_PIPE == 0.25 * ((pi * diam) * diam)); });
  m.block(189, [&] { m.eq(189, V_PIPE == AREA_PIPE * length); });
  m.block(190, [&] { m.eq(190, V == (AREA_PIPE * length) * *VOIDAGE); });

  // The end states at the ports.  With reverse flow the entry end follows
  // the sign of IN_F's flow (forward at 0): against the forward direction
  // OUT_P's reverse state enters, and IN_F's reverse state is what leaves.
  // Compositions over the components the port and the pipe share.
  ZQ_MATERIALPORTRPREV& in = *IN_F;
  ZQ_MATERIALPORTRPREV& out = *OUT_P;
  using vandor::column::CommonComponents;
  auto shared = [&](ZQ_MATERIALPORTRPREV& port) {
    return CommonComponents(m, port.ComponentList, ComponentList);
  };
  m.block(191, [&] {
    if (l.reverse) {
      m.cond(
          5, in.F >= 0,
          [&] {
            m.eq(191, in.P == P_IN);
            m.eq(192, in.T == T_IN);
            for (const char* c : shared(in)) m.eq(193, in.Z(c) == Z_IN(c));
            m.eq(194, in.H == H_IN);
            m.eq(195, out.P == P_OUT);
            m.eq(196, out.T == T_OUT);
            for (const char* c : shared(out)) m.eq(197, out.Z(c) == Z_OUT(c));
            m.eq(198, out.H == H_OUT);
            m.eq(199, in.TREV == T_IN);
            m.eq(200, in.HREV == H_IN);
            for (const char* c : shared(in)) m.eq(201, in.ZREV(c) == Z_IN(c));
          },
          [&] {
            m.eq(202, out.P == P_IN);
            m.eq(203, out.TREV == T_IN);
            for (const char* c : shared(out)) m.eq(204, out.ZREV(c) == Z_IN(c));
            m.eq(205, out.HREV == H_IN);
            m.eq(206, in.P == P_OUT);
            m.eq(207, in.TREV == T_OUT);
            for (const char* c : shared(in)) m.eq(208, in.ZREV(c) == Z_OUT(c));
            m.eq(209, in.HREV == H_OUT);
            m.eq(210, out.T == T_IN);
            m.eq(211, out.H == H_IN);
            for (const char* c : shared(out)) m.eq(212, out.Z(c) == Z_IN(c));
          });
      m.eq(213, in.AVREV == out.AVREV);
    } else {
      m.eq(214, in.P == P_IN);
      m.eq(215, in.T == T_IN);
      for (const char* c : shared(in)) m.eq(216, in.Z(c) == Z_IN(c));
      m.eq(217, in.H == H_IN);
      m.eq(218, out.P == P_OUT);
      m.eq(219, out.T == T_OUT);
      for (const char* c : shared(out)) m.eq(220, out.Z(c) == Z_OUT(c));
      m.eq(221, out.H == H_OUT);
    }
  });
  m.block(192, [&] { m.eq(222, out.AV == in.AV); });
  m.block(193, [&] { m.eq(223, out.SLIP == in.SLIP); });
  // The material balance.  With true components the outlet flow carries
  // the generation of the outlet flash; without, the outlet takes the
  // inlet's composition.  With the plug-flow delay the delayed composition
  // enters.
  m.block(194, [&] {
    if (l.trueComponents) {
      auto generated = sum(ComponentList, [&](const char* c) -> auto& { return GEN(c); });
      m.eq(224, in.F == out.F * (1.0 - generated));
      for (const char* c : each(ComponentList)) {
        if (l.delay)
          m.eq(225, in.F * ZDELAY(c) == out.F * (Z_OUT(c) - GEN(c)));
        else
          m.eq(226, in.F * Z_IN(c) == out.F * (Z_OUT(c) - GEN(c)));
      }
    } else {
      m.eq(227, in.F == out.F);
      for (const char* c : each(ComponentList)) {
        if (l.delay)
          m.eq(228, ZDELAY(c) == Z_OUT(c));
        else
          m.eq(229, Z_IN(c) == Z_OUT(c));
      }
    }
  });
  m.block(195, [&] { m.eq(230, 1.0 == out.V * RHO_OUT); });

  tp::PlugFlowDelay(m, *this, l.delay, {196, 231, kSolutionModeCall, 10});

  tp::Velocities(m, 197, *this, in.F, l.reverse, tp::Shift{42, 3});
  tp::RefuseWaterAloneFed(m, *this, l.phases, l.reverse, in.F, in.Z, "IN_F.Z", out.ZREV, "OUT_P.ZREV");
  tp::MixtureProperties(m, 201, *this, l.phases, kInletShareCall, kOutletShareCall, 42);
  // The energy balance.  With true components the flows differ by the
  // generation, so it balances enthalpy flows, the duty added as it is.
  // With the plug-flow delay the delayed inlet enthalpy enters.
  m.block(202, [&] {
    if (l.trueComponents) {
      if (l.delay)
        m.eq(297, in.F * HDELAY - out.F * H_OUT + Q);
      else
        m.eq(298, in.F * H_IN - out.F * H_OUT + Q);
    } else {
      if (l.delay)
        m.eq(299, HDELAY - H_OUT + H_DIFF);
      else
        m.eq(300, H_IN - H_OUT + H_DIFF);
    }
  });
  m.block(203, [&] { tp::DutyPerMole(m, 301, kEnthalpyChangeCall, *this, in.F); });
  m.block(204, [&] {
    tp::HeatDuty(m, 302, *this, l.heat, kDutyCall,
                 tp::Surroundings{*U, *T_AMB_IN, *T_AMB_OUT, *Q_FLUX_L});
  });
  tp::Viscosities(m, 205, *this, l.phases, l.polymer, kViscosityCalls, 44);
  tp::FlowRegime(m, 208, *this, l.phases, l.polymer, kSurfaceTensionCalls, kInletFrictionCall,
                 kOutletFrictionCall, 44);

  // The two pressure-drop points, each at its own end.
  using vandor::pipes::PhaseCase;
  using End = tp::PointEnd;
  const bool mixture = l.phases == PhaseCase::Vapour || l.phases == PhaseCase::Liquid ||
                       l.phases == PhaseCase::LiquidFreeWater;
  for (int i : {1, 2}) {
    const bool inlet = i == 1;
    const End e = inlet ? End{P_IN, VEL_IN_ABS, MW, RHO_IN, MWL, MWV, RHOL_IN, RHOV_IN, VISL_IN, VISG_IN,
                              SIGMA1_IN, REYNO_IN_ABS, FTP_IN, LFVOL_IN, DP_FR_IN, DP_ELV_IN, DP_ACC_IN}
                        : End{P_OUT, VEL_ABS, MW, RHO_OUT, MWL_OUT, MWV_OUT, RHOL_OUT, RHOV_OUT, VISL,
                              VISG, SIGMA1, REYNO_ABS, FTP, LFVOL, DP_FR_OUT, DP_ELV_OUT, DP_ACC_OUT};
    tp::PointTies(m, inlet ? 213 : 226, inlet ? 340 : 359, PCALC(i), mixture, e, l.driven);
  }
  tp::PressureDrop(m, 239, *this, l.reverse, tp::PortEnds{in.P, out.P, in.F},
                   tp::Shift{44, 5});
  // Past the law's largest flux first: a gas faster than sound at the
  // outlet is what a solve that cannot meet the law then ends in.
  tp::RefusePastTwoPointLaw(m, *this, l.phases, PCALC(1).VOIDAGE >= 1.0 && PCALC(2).VOIDAGE >= 1.0, in.F);
  tp::RefuseChoked(m, *this, l.phases, in.F);

  vandor::pipes::two_point::PolymerAttributes(m, *this, l, kPolymer);
}
