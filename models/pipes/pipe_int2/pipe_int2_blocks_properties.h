// The distributed pipe sub-model's blocks 32 to 35: each point's property
// sub-model, its mixture properties and viscosities, surface tension and
// Reynolds number.
// One run of its half (pipe_int2_equations.h), given the layout and the
// forms the half shares.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/two_liquid_mixing.h"
#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M, class Forms>
void ZQ_PIPE_INT2::propertyBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& property = forms.property;

  // Each point's property sub-model: the point's state in, its phase
  // properties out.
  // The three-phase flashes (two liquids, or a liquid and free water, with
  // vapour): the same ties under statements n .. n + 18.
  auto threePhase = [&](int n, auto& s, int i) {
    m.eq(n, s.T == T_(i));
    m.eq(n + 1, s.P == P_(i));
    m.eq(n + 2, s.LF1 == LF1_(i));
    m.eq(n + 3, s.LF2 == LF2_(i));
    m.eq(n + 4, s.VF == VF_(i));
    m.eq(n + 5, s.H == H_(i));
    m.eq(n + 6, s.HL1 == HL1_(i));
    m.eq(n + 7, s.HL2 == HL2_(i));
    m.eq(n + 8, s.HV == HV_(i));
    m.eq(n + 9, s.RHOL1 == RHOL1_(i));
    m.eq(n + 10, s.RHOL2 == RHOL2_(i));
    m.eq(n + 11, s.RHOV == RHOV_(i));
    m.eq(n + 12, s.MWL1 == MWL1_(i));
    m.eq(n + 13, s.MWL2 == MWL2_(i));
    m.eq(n + 14, s.MWV == MWV_(i));
    for (const char* c : each(ComponentList)) m.eq(n + 15, s.Z(c) == Z_(i, c));
    for (const char* c : each(ComponentList)) m.eq(n + 16, s.X1(c) == X1_(i, c));
    for (const char* c : each(ComponentList)) m.eq(n + 17, s.X2(c) == X2_(i, c));
    for (const char* c : each(ComponentList)) m.eq(n + 18, s.Y(c) == Y_(i, c));
  };
  m.block(32, [&] {
    for (int i : each(NRANGE)) {
      // A single phase: state, its enthalpy, density, molar weight and
      // composition, statements n .. n + 5.
      auto onePhase = [&](int n, auto& s, auto& h, auto& rho, auto& rhoPipe, auto& mw,
                          auto& mwPipe, auto& composition) {
        m.eq(n, s.T == T_(i));
        m.eq(n + 1, s.P == P_(i));
        m.eq(n + 2, h == H_(i));
        m.eq(n + 3, rho == rhoPipe);
        m.eq(n + 4, mw == mwPipe);
        for (const char* c : each(ComponentList)) m.eq(n + 5, composition(c) == Z_(i, c));
      };
      switch (l.phases) {
        case Phases::Vapour: {
          ZQ_PROPS_VAPOR& s = PVAP_(i);
          onePhase(194, s, s.HV, s.RHOV, RHOV_(i), s.MWV, MWV_(i), s.Y);
          break;
        }
        case Phases::Liquid: {
          ZQ_PROPS_LIQUID& s = PLIQ_(i);
          onePhase(200, s, s.HL, s.RHOL, RHOL_(i), s.MWL, MWL_(i), s.X);
          break;
        }
        case Phases::VapourLiquid: {
          ZQ_PROPS_FLASH2& s = PFLASH2_(i);
          m.eq(220, s.T == T_(i));
          m.eq(221, s.P == P_(i));
          // The element's phase fractions are the flash's clipped ones
          // without the slope it keeps beyond the bounds: a subcooled
          // liquid holds no vapour and a superheated vapour no liquid, 0 as
          // a limit, not the flash's 1e-20 of its wide fraction's distance
          // from the phase boundary, which would give the absent phase's
          // holdup, volume and flow some 1e-21 below 0, heading further as
          // the liquid is pressed below its bubble point.
          m.eq(222, LF_(i) == 1.0 - VF_(i));
          m.eq(223, VF_(i) == max(0.0, min(1.0, s.VF)));
          m.eq(224, s.H == H_(i));
          m.eq(225, s.HL == HL_(i));
          m.eq(226, s.HV == HV_(i));
          m.eq(227, s.RHOL == RHOL_(i));
          m.eq(228, s.RHOV == RHOV_(i));
          m.eq(229, s.MWL == MWL_(i));
          m.eq(230, s.MWV == MWV_(i));
          for (const char* c : each(ComponentList)) m.eq(231, s.Z(c) == Z_(i, c));
          for (const char* c : each(ComponentList)) m.eq(232, s.X(c) == X_(i, c));
          for (const char* c : each(ComponentList)) m.eq(233, s.Y(c) == Y_(i, c));
          break;
        }
        case Phases::LiquidFreeWater: {
          ZQ_PROPS_LWE& s = PLIQW_(i);
          m.eq(206, s.T == T_(i));
          m.eq(207, s.P == P_(i));
          m.eq(208, s.HL1 == HL1_(i));
          m.eq(209, s.HL2 == HL2_(i));
          m.eq(210, s.H == H_(i));
          m.eq(211, s.LF1 == LF1_(i));
          m.eq(212, s.LF2 == LF2_(i));
          m.eq(213, s.RHOL1 == RHOL1_(i));
          m.eq(214, s.RHOL2 == RHOL2_(i));
          m.eq(215, s.MWL1 == MWL1_(i));
          m.eq(216, s.MWL2 == MWL2_(i));
          for (const char* c : each(ComponentList)) m.eq(217, s.Z(c) == Z_(i, c));
          for (const char* c : each(ComponentList)) m.eq(218, s.X1(c) == X1_(i, c));
          for (const char* c : each(ComponentList)) m.eq(219, s.X2(c) == X2_(i, c));
          break;
        }
        case Phases::VapourLiquidLiquid:
          threePhase(234, PFLASH3_(i), i);
          break;
        case Phases::VapourLiquidFreeWater:
          threePhase(253, PFLASH2W_(i), i);
          break;
        default:
          break;
      }
    }
  });

  // Mixture molar weight and densities, and the viscosities: from the
  // property procedures at the point's state, a user correlation or a
  // fixed vapour value.
  ZQ_REALPARAMETER& ucf12 = *UCF12;
  constexpr ZQProc_PVISC_VAP* vap = nullptr;
  constexpr ZQProc_PVISC_LIQ* liq = nullptr;
  m.block(33, [&] {
    for (int i : each(NRANGE)) {
      auto userLiquid = [&](int statement) {
        m.eq(statement, VISL_(i) == exp(VISCA + VISCB / (T_(i) + ucf12)));
      };
      switch (l.phases) {
        case Phases::Vapour:
          m.eq(272, MW_(i) == MWV_(i));
          m.eq(273, RHO_(i) == RHOV_(i));
          m.eq(274, RHOMV_(i) == RHO_(i) * MW_(i));
          m.eq(275, RHOML_(i) == RHOMV_(i));
          m.eq(276, RHOM_(i) == RHOMV_(i));
          if (!l.userVapourViscosity)
            property(vap, 277, kVapourViscosity277, 1, i, Z_, VISG_(i));
          else
            m.eq(278, VISG_(i) == VAPVISC);
          m.eq(279, VISMX_(i) == VISG_(i));
          m.eq(280, VISL_(i) == VISG_(i));
          break;
        case Phases::Liquid:
          m.eq(281, MW_(i) == MWL_(i));
          m.eq(282, RHO_(i) == RHOL_(i));
          m.eq(283, RHOML_(i) == RHOL_(i) * MWL_(i));
          m.eq(284, RHOMV_(i) == RHOML_(i));
          m.eq(285, RHOM_(i) == RHOML_(i));
          if (!l.userLiquidViscosity) {
            if (!l.polymer) property(liq, 286, kLiquidViscosity286, 1, i, Z_, VISL_(i));
          } else {
            userLiquid(287);
          }
          m.eq(288, VISMX_(i) == VISL_(i));
          m.eq(289, VISG_(i) == VISL_(i));
          break;
        case Phases::VapourLiquid:
          m.eq(304, RHOML_(i) == RHOL_(i) * MWL_(i));
          m.eq(305, RHOMV_(i) == RHOV_(i) * MWV_(i));
          m.eq(306, MW_(i) == LF_(i) * MWL_(i) + VF_(i) * MWV_(i));
          m.eq(307, 1.0 == RHO_(i) * (LF_(i) / RHOL_(i) + VF_(i) / RHOV_(i)));
          m.eq(308, RHOM_(i) == RHO_(i) * MW_(i));
          // Without liquid (the wide vapour fraction above 1) the liquid
          // viscosity is a fixed 0.3.
          if (!l.userLiquidViscosity) {
            if (!l.polymer)
              m.cond(109, PFLASH2_(i).VFW <= 1,
                     [&] { property(liq, 309, kLiquidViscosity309, 0, i, X_, VISL_(i)); },
                     [&] { m.eq(310, -0.3 + VISL_(i)); });
          } else {
            userLiquid(311);
          }
          if (!l.userVapourViscosity)
            property(vap, 312, kVapourViscosity312, 1, i, Y_, VISG_(i));
          else
            m.eq(313, VISG_(i) == VAPVISC);
          m.eq(314, VISMX_(i) == LFVOL_(i) * VISL_(i) + (1.0 - LFVOL_(i)) * VISG_(i));
          break;
        case Phases::LiquidFreeWater:
          vandor::two_liquid::Value(m, 290, MWL_(i), MWL1_(i), MWL2_(i), BETA_(i));
          m.eq(291, MW_(i) == MWL_(i));
          m.eq(292, RHOML_(i) == RHOL_(i) * MWL_(i));
          m.eq(293, RHOML1_(i) == RHOL1_(i) * MWL1_(i));
          m.eq(294, RHOML2_(i) == RHOL2_(i) * MWL2_(i));
          m.eq(295, RHOMV_(i) == RHOML_(i));
          m.eq(296, RHO_(i) == RHOL_(i));
          vandor::two_liquid::Density(m, 297, RHOL_(i), RHOL1_(i), RHOL2_(i), BETA_(i));
          m.eq(298, RHOM_(i) == RHO_(i) * MW_(i));
          m.eq(299, BETA_(i) == LF1_(i));
          if (!l.userLiquidViscosity) {
            if (!l.polymer) property(liq, 300, kLiquidViscosity300, 1, i, Z_, VISL_(i));
          } else {
            userLiquid(301);
          }
          m.eq(302, VISMX_(i) == VISL_(i));
          m.eq(303, VISG_(i) == VISL_(i));
          break;
        case Phases::VapourLiquidLiquid:
        case Phases::VapourLiquidFreeWater:
          // The liquid is the two liquids mixed by BETA_, liquid 1's share.
          vandor::two_liquid::Value(m, 315, MWL_(i), MWL1_(i), MWL2_(i), BETA_(i));
          m.eq(316, MW_(i) == LF_(i) * MWL_(i) + VF_(i) * MWV_(i));
          m.eq(317, RHOML_(i) == RHOL_(i) * MWL_(i));
          m.eq(318, RHOML1_(i) == RHOL1_(i) * MWL1_(i));
          m.eq(319, RHOML2_(i) == RHOL2_(i) * MWL2_(i));
          m.eq(320, RHOMV_(i) == RHOV_(i) * MWV_(i));
          m.eq(321, 1.0 == RHO_(i) * (LF_(i) / RHOL_(i) + VF_(i) / RHOV_(i)));
          vandor::two_liquid::Density(m, 322, RHOL_(i), RHOL1_(i), RHOL2_(i), BETA_(i));
          m.eq(323, RHOM_(i) == RHO_(i) * MW_(i));
          m.template call<ZQProc_PDIVIDE>(324, kLiquidShareCall, 0, 20, nullptr,
                                          [&](ZQProc_PDIVIDE& p) {
                                            p.Argument(LF1_(i));
                                            p.Argument(LF_(i));
                                            p.Argument(BETA_(i));
                                          });
          for (const char* c : each(ComponentList))
            m.eq(325, X_(i, c) == vandor::two_liquid::Mixture(BETA_(i), X1_(i, c), X2_(i, c)));
          vandor::two_liquid::Value(m, 326, HL_(i), HL1_(i), HL2_(i), BETA_(i));
          m.eq(327, LF_(i) == LF1_(i) + LF2_(i));
          if (!l.userVapourViscosity)
            property(vap, 328, kVapourViscosity328, 1, i, Y_, VISG_(i));
          else
            m.eq(329, VISG_(i) == VAPVISC);
          m.eq(330, VISMX_(i) == LFVOL_(i) * VISL_(i) + (1.0 - LFVOL_(i)) * VISG_(i));
          break;
        default:
          break;
      }
      // The liquid viscosity of the three-phase sets, after the rest: a
      // fixed 0.3 without liquid, as in the vapour-liquid set.
      if (l.phases != Phases::VapourLiquidLiquid && l.phases != Phases::VapourLiquidFreeWater)
        continue;
      if (l.userLiquidViscosity) {
        userLiquid(335);
      } else if (!l.polymer) {
        const bool two = l.phases == Phases::VapourLiquidLiquid;
        auto& wide = two ? PFLASH3_(i).VFW : PFLASH2W_(i).VFW;
        m.cond(two ? 117 : 118, wide <= 1,
               [&] {
                 property(liq, two ? 331 : 333,
                          two ? kLiquidViscosity331 : kLiquidViscosity333, 0, i, X_, VISL_(i));
               },
               [&] { m.eq(two ? 332 : 334, -0.3 + VISL_(i)); });
      }
    }
  });

  // Surface tension (a fixed 0.05 for a vapour) and Reynolds number.
  constexpr ZQProc_PSURF_TENS* tension = nullptr;
  m.block(34, [&] {
    for (int i : each(NRANGE)) {
      if (l.phases == Phases::Vapour)
        m.eq(336, -0.05 + SIGMA1_(i));
      else if (l.polymer)
        continue;  // the polymer attributes give it
      else if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater)
        property(tension, 337, kSurfaceTension337, 1, i, Z_, SIGMA1_(i));
      else
        property(tension, 338, kSurfaceTension338, 1, i, X_, SIGMA1_(i));
    }
  });
  // 999.89 rho v D / mu, the constant written as 1 / 999.89.
  const double reynolds = 0.0010001100121013312;
  m.block(35, [&] {
    for (int i : each(NRANGE))
      m.eq(339, reynolds * (REYNO_(i) * VISMX_(i)) == RHOM_(i) * VEL_(i) * DIAM_(i));
  });
}
