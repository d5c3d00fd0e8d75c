// The distributed pipe block's blocks 80 to 105: Reynolds number and
// friction, the pressure-drop points, the pressure profile, mass density
// and velocities, and the outlet.
// One run of equationsBody (pipe_int_equations.h).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/pipes/choke.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M, class Forms>
void ZQ_PIPE_INT::pressureAndOutletBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& row = forms.row;
  const int npts = NPTS.v();
  const Phases phases = l.phases;
  const int last = npts - 1;  // the last holdup element

  const double c = 0.0010001100121013312;
  auto reynolds = [&](int n, int i) {
    m.eq(n, c * (REYNO_(i) * VISMX_(i)) == (RHO_(i) * MW_(i)) * (VEL_(i) * DIAM));
  };
  auto friction = [&](int statement, int id, int i) {
    m.template call<ZQProc_PPIPCBR>(statement, id, 0, 0, nullptr, [&](ZQProc_PPIPCBR& p) {
      p.Argument(REYNO_(i));
      p.Argument(RELRUF);
      p.Argument(FTP_(i));
    });
  };
  m.block(80, [&] { reynolds(213, 0); });
  m.block(81, [&] { friction(214, kInletFrictionCall, 0); });
  m.block(82, [&] {
    for (int i : each(range(1, npts))) {
      reynolds(215, i);
      friction(216, kFrictionCall, i);
    }
  });

  // The pressure-drop points: each takes its point's state and the
  // pressure of the next point, and gives back its unlimited frictional,
  // elevation and acceleration drops.  A single phase hands both phase
  // sides its own values.
  auto phaseLinks = [&](int i, int liquidOnly, int vapourOnly, int other) {
    ZQ_PIPEPRESCALC& pt = PCALC_(i);
    // statement n on: the liquid side first or the vapour side first
    auto sides = [&](int n, bool liquidFirst, auto& mwl, auto& rhol, auto& visl, auto& mwv, auto& rhov,
                     auto& visg) {
      auto liquid = [&](int k) {
        m.eq(k, pt.MWL == mwl);
        m.eq(k + 1, pt.RHOL == rhol);
        m.eq(k + 2, pt.VISL == visl);
      };
      auto vapour = [&](int k) {
        m.eq(k, pt.MWV == mwv);
        m.eq(k + 1, pt.RHOV == rhov);
        m.eq(k + 2, pt.VISG == visg);
      };
      liquidFirst ? liquid(n) : vapour(n);
      liquidFirst ? vapour(n + 3) : liquid(n + 3);
    };
    if (phases == Phases::Liquid)
      sides(liquidOnly, true, MW_(i), RHOL_(i), VISL_(i), MW_(i), RHOL_(i), VISL_(i));
    else if (phases == Phases::Vapour)
      sides(vapourOnly, false, MW_(i), RHOV_(i), VISG_(i), MW_(i), RHOV_(i), VISG_(i));
    else
      sides(other, false, MWL_(i), RHOL_(i), VISL_(i), MWV_(i), RHOV_(i), VISG_(i));
  };
  ZQ_PIPEPRESCALC& inlet = PCALC_(0);
  m.block(83, [&] { m.eq(217, inlet.P_OUT == P_(1)); });
  m.block(84, [&] { m.eq(218, inlet.VEL == VEL_(0)); });
  m.block(85, [&] { phaseLinks(0, 219, 225, 231); });
  m.block(86, [&] { m.eq(237, inlet.SIGMA1 == SIGMA1_(0)); });
  m.block(87, [&] { m.eq(238, inlet.REYNO == REYNO_(0)); });
  m.block(88, [&] { m.eq(239, inlet.FTP == FTP_(0)); });
  m.block(89, [&] { m.eq(240, inlet.LFVOL == LFVOL_(0)); });
  m.block(90, [&] { m.eq(241, inlet.DP_FRIC_C == DP_FR_(0)); });
  m.block(91, [&] { m.eq(242, inlet.DP_ELV == DP_ELV_(0)); });
  m.block(92, [&] { m.eq(243, inlet.DP_ACC == DP_ACC_(0)); });
  m.block(93, [&] {
    for (int i : each(range(1, last))) m.eq(244, PCALC_(i).P_OUT == P_(i + 1));
  });
  m.block(94, [&] { m.eq(245, PCALC_(npts).P_OUT == P_(npts)); });
  m.block(95, [&] {
    for (int i : each(range(1, npts))) {
      ZQ_PIPEPRESCALC& pt = PCALC_(i);
      m.eq(246, pt.VEL == VEL_(i));
      phaseLinks(i, 247, 253, 259);
      m.eq(265, pt.SIGMA1 == SIGMA1_(i));
      m.eq(266, pt.REYNO == REYNO_(i));
      m.eq(267, pt.FTP == FTP_(i));
      m.eq(268, pt.LFVOL == LFVOL_(i));
      m.eq(269, pt.DP_FRIC_C == DP_FR_(i));
      m.eq(270, pt.DP_ELV == DP_ELV_(i));
      m.eq(271, pt.DP_ACC == DP_ACC_(i));
    }
  });

  // The pressure profile: each point below the one before it by that
  // point's drop.
  auto drop = [&](int n, int i) { m.eq(n, P_DROP_(i) == (DP_FR_(i) + DP_ELV_(i)) + DP_ACC_(i)); };
  m.block(96, [&] { m.eq(272, P_(1) + (P_DROP_(0) - P_(0))); });
  m.block(97, [&] { drop(273, 0); });
  m.block(98, [&] {
    for (int i : each(range(2, npts))) {
      m.eq(274, P_(i) + (P_DROP_(i - 1) - P_(i - 1)));
      drop(275, i - 1);
    }
  });
  // Mass density, erosion and sonic velocity of every element.
  m.block(99, [&] {
    refuseIsothermalChoke(m, phases);
    for (int i : each(range(1, npts))) {
      m.eq(276, RHOM_(i) == RHO_(i) * MW_(i));
      m.eq(277, ERO_VEL_(i) * sqrt(RHOM_(i)) == CERO_VEL);
      auto z = row(Z_, i);
      m.template call<ZQProc_PPSONIC>(278, kSonicCall, 0, 10, &ComponentList, [&](ZQProc_PPSONIC& p) {
        p.Argument(T_(i));
        p.Argument(P_(i));
        vandor::ComponentVector(p, ComponentList, z);
        p.Argument(MW_(i));
        p.Argument(UOM);
        p.Argument(SONIC_VEL_(i));
      });
      // No flow passes the sound speed: past the choke the pipe has no
      // answer, whatever the equations converge to.  Taken by the mass
      // flux against the most the point's gas carries at sound speed, so
      // that a point whose gas has expanded to nothing (its density 0,
      // where Newton's method stops) is named as well.
      const auto flux = abs(F_(i)) * MW_(i) / (3600.0 * AREA_PIPE);
      m.refuseAnswer(
          flux > RHOM_(i) * SONIC_VEL_(i),
          [&] {
            const std::string at = "(" + std::to_string(i) + ")";
            return PathName() + ": choked at point " + std::to_string(i) + ": its mass flux {} kg/m2/s passes " +
                   "{} kg/m2/s, its gas at the sound speed SONIC_VEL_" + at + " = {} m/s (the velocity VEL_" + at +
                   " = {} m/s); at that point's state the pipe passes at most {} kmol/h against F_" + at +
                   " = {} kmol/h: give a smaller flow, a larger DIAM or a higher outlet pressure";
          },
          flux, RHOM_(i) * SONIC_VEL_(i), SONIC_VEL_(i), VEL_(i), RHOM_(i) * SONIC_VEL_(i) * (3600.0 * AREA_PIPE) / MW_(i),
          F_(i));
    }
  });
  // The outlet carries the last point's state.
  m.block(100, [&] { m.eq(279, OUT_P.F == F_(npts)); });
  m.block(101, [&] {
    for (const char* c : vandor::column::CommonComponents(m, OUT_P.ComponentList, ComponentList))
      m.eq(280, OUT_P.Z(c) == Z_(npts, c));
  });
  m.block(102, [&] { m.eq(281, OUT_P.T == T_(npts)); });
  m.block(103, [&] { m.eq(282, OUT_P.H == H_(npts)); });
  m.block(104, [&] { m.eq(283, OUT_P.P == P_(npts)); });
  m.block(105, [&] { m.eq(284, 1.0 == OUT_P.V * RHO_(npts)); });
}

// Past the isothermal choke.  The points march the pressure down by each
// point's friction at its own state (no acceleration term), so the march
// lags the isothermal gas's integral near the choke and still reaches an
// outlet above it, at flows no pipe passes.  The integral's relation
// (vandor::pipes::IsothermalChokeRelation, models/pipes/choke.h) is taken
// from the inlet point's state and friction factor, where it is all
// vapour, with the smaller of the fluxes that enter and leave the pipe; a
// climbing pipe's head only adds to the drop, a falling one's takes from
// it and is left out.
template <class M>
void ZQ_PIPE_INT::refuseIsothermalChoke(M& m, Phases phases) {
  using namespace vandor::dsl;
  if (phases == Phases::Liquid || phases == Phases::None) return;
  // The fluxes that enter and leave the pipe are one at a steady state.
  // In a run the flux that leaves lags a step of the feed: raised, the
  // holdups take up the step, and what leaves is weighed; cut, the
  // elements still pass their gas while the inlet comes to rest, and the
  // inlet's flux is weighed, the one its friction factor belongs to.  f
  // goes as 1 / Re towards rest (f L / DIAM some 1e8 there), f G^2 as G,
  // so a pipe at rest or near it is never past the choke; the flux that
  // leaves, weighed against the inlet's f at rest, would be.
  const int last = NPTS.v();
  const auto rho = RHO_(0) * MW_(0);
  const auto flux = min(rho * abs(VEL_(0)), (RHO_(last) * MW_(last)) * abs(VEL_(last)));
  const auto a = FTP_(0) * L / (DIAM * (EFF * EFF));
  const auto relation = vandor::pipes::IsothermalChokeRelation(flux, 1e5 * (rho * P_(0)), a);
  const auto& choke = relation.flux;
  const auto past = sin(ANGLE) >= 0.0 && relation.past;
  auto refuse = [&](const auto& condition) {
    m.refuseAnswer(
        condition,
        [&] {
          return PathName() + ": past the isothermal choke: its inlet mass flux {} kg/m2/s (F_IN = {} kmol/h) " +
                 "passes {} kg/m2/s ({} kmol/h), the most an isothermal gas of the inlet's state carries " +
                 "through L = {} m at f L / DIAM = {} before it reaches the sound speed at the outlet; the " +
                 "points' march, which has no acceleration term, would still give an outlet pressure: give " +
                 "a smaller flow, a larger DIAM, a shorter L or a higher inlet pressure";
        },
        flux, F_IN, choke, choke * (3600.0 * AREA_PIPE) / MW_(0), L, a);
  };
  if (phases == Phases::Vapour)
    refuse(past);
  else
    refuse(LFVOL_(0) <= 0.0 && past);
}
