// The distributed pipe sub-model's blocks 15 to 19: phase holdups, the
// energy balances and holdups, the wall and the duty.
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
void ZQ_PIPE_INT2::holdupAndHeatBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& forward = forms.forward;
  const auto& upwind = forms.upwind;
  const auto& bare = forms.bare;
  const auto& shifted = forms.shifted;
  const auto& hours = forms.hours;
  ZQ_INTEGERPARAMETER& npts = *NPTS;
  ZQ_REALPARAMETER& pi = *PI;
  const bool states = l.states;
  ZQ_REALPARAMETER& eps = *EPS;

  // Phase holdups and the element volume.  A full liquid element keeps its
  // volume through the flow (the liquid sets) or, with vapour, once the
  // vapour is gone (with one liquid or two), through the flow as well
  // where the momentum forms are steady: F_(i) = F_(i - 1) (1 + 1000 (V_ -
  // DV_) / DV_), EPS added to both flows outside reverse-flow mode, as the
  // plain forms do, so that at rest the element still holds its volume.
  // Written, it is the pressure relation to the next point, P_(i) =
  // P_(i + 1) (1 + 100 (V_ - DV_) / DV_), which near rest makes each flow
  // the law's inverse of a drop 100 P times the element's fill, a
  // difference of nearly equal volumes: the flows carry the volumes'
  // round-off times 100 P over the law's slope at rest (some 1e-5 kmol/h),
  // past what a run's tolerance holds them to, and the fill drains both
  // ways as the drops fall, the inlet's flow reaching 0 before the
  // pressures meet.  The steady momentum forms give the drops from the
  // flows, the pressures following.  With the dynamic forms the pressure
  // relation stays, nothing else holding the inner pressures (as with the
  // liquid sets), tied to P_(i + 1) whichever way the flow runs: an
  // overfull element stands above it, one short of its volume below, so
  // the fill passes the volume as the flow passes zero.  Tied to the point
  // upwind while the flow runs back (P_(i - 1)), an element would stand
  // overfull on both sides of rest, and at the turn its holdup would be on
  // neither form's answer.
  // Which of the two an element with vapour and liquid takes, its own
  // volume or the full element's relation, the wide vapour fraction of its
  // point's flash tells (above 0 while vapour is present).  Not the
  // reported fractions: in a subcooled liquid the vapour's is its clip's
  // slope of 1e-20 times the wide one, some -1e-21, the liquid's 1 less
  // that, and each is solved only to round-off about it, so a test on them
  // switches back and forth at random while the liquid fills the element,
  // each switch a restart onto the element held at its own volume (which a
  // liquid that does not give with pressure cannot meet); the wide
  // fraction stands as far below 0 as the liquid is below its bubble
  // point.
  m.block(15, [&] {
    for (int i : each(NPOINTS)) {
      auto excess = [&](int factor) { return 1.0 + factor * (V_(i) - DV_(i)) / DV_(i); };
      // Turning as one piece (the liquid set, under either test), the
      // fill's correction fades out near rest over the flow entering:
      // weighed 0 within 2 EPS of rest, 1 from 3 EPS, the smooth step of
      // the end points' passage between (forms.turn), so that near rest
      // the flows along the pipe are one flow and pass the switch at -EPS
      // together, each form's flows then those of the other, the faces
      // renamed.  With the whole correction a liquid cooled as the flow
      // falls (the first element short of its volume, 1000 (V_ - DV_) /
      // DV_ some -0.26) held F_(1) at 0.74 of F_(0) down to rest, and
      // turned as one piece at -EPS the reverse forms turned that ratio
      // round, the larger end flow back above -EPS.  The correction makes
      // up an element's shortfall at a rate that goes with the flow, 1000
      // F / M_ of it an hour, some 3e-2 at 3 EPS (some 1 kmol of liquid an
      // element): near rest it moves the fill by nothing within a step.
      auto fading = [&](auto& inflow) {
        return 1.0 + 1000 * (1 - forms.turn(-abs(inflow))) * (V_(i) - DV_(i)) / DV_(i);
      };
      // An element its liquids fill beside a vapour: under the steady
      // momentum forms the flow relation, in reverse-flow mode an upwind
      // pair (condition `pair`, forms `fwd` and `rev`, passing over under
      // condition `turned` where the pipe turns so), turning as one piece
      // with the fill's correction fading as the liquid set's, else the
      // plain form `plain`; under the dynamic ones the pressure relation.
      auto full = [&](int pair, const char* turned, int fwd, int rev, int plain) {
        if (l.dynamicMomentum)
          m.eq(l.reverse ? fwd : plain, P_(i) == P_(i + 1) * excess(100));
        else if (l.asOne)
          m.cond(pair, forward(i - 1), [&] { m.eq(fwd, F_(i) == F_(i - 1) * fading(F_(i - 1))); },
                 [&] { m.eq(rev, F_(i) == F_(i + 1) * fading(F_(i + 1))); });
        else if (l.reverse)
          upwind(pair, turned, i - 1, [&] { m.eq(fwd, F_(i) == F_(i - 1) * excess(1000)); },
                 [&] {
                   const auto ahead = forms.turn(F_(i));
                   m.eq("Flow_rel_turn",
                        F_(i) == (ahead * F_(i - 1) + (1 - ahead) * F_(i + 1)) * excess(1000));
                 },
                 [&] { m.eq(rev, F_(i) == F_(i + 1) * excess(1000)); });
        else
          m.eq(plain, F_(i) + eps == (F_(i - 1) + eps) * excess(1000));
      };
      switch (l.phases) {
        case Phases::Vapour:
          m.eq(42, M_(i) == RHOV_(i) * V_(i));
          m.eq(43, V_(i) == DV_(i));
          break;
        case Phases::Liquid:
          m.eq(44, M_(i) == RHOL_(i) * V_(i));
          if (l.asOne)
            m.cond(23, forward(i - 1), [&] { m.eq(45, F_(i) == F_(i - 1) * fading(F_(i - 1))); },
                   [&] { m.eq(46, F_(i) == F_(i + 1) * fading(F_(i + 1))); });
          else if (l.reverse)
            m.cond(23, forward(i - 1), [&] { m.eq(45, F_(i) == F_(i - 1) * excess(1000)); },
                   [&] { m.eq(46, F_(i) == F_(i + 1) * excess(1000)); });
          else
            m.eq(47, F_(i) + eps == (F_(i - 1) + eps) * excess(1000));
          break;
        case Phases::VapourLiquid:
          m.eq(56, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(57, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(58, ML_(i) == LF_(i) * M_(i));
          m.eq(59, MV_(i) == VF_(i) * M_(i));
          m.cond(28, PFLASH2_(i).VFW > 0.0, [&] { m.eq(60, V_(i) == DV_(i)); },
                 [&] { full(30, "Turning30", 61, 62, 63); });
          m.eq(64, V_(i) == VL_(i) + VV_(i));
          break;
        case Phases::LiquidFreeWater:
          m.eq(48, ML1_(i) == RHOL1_(i) * VL1_(i));
          m.eq(49, ML2_(i) == RHOL2_(i) * VL2_(i));
          m.eq(50, ML1_(i) == LF1_(i) * M_(i));
          m.eq(51, ML2_(i) == LF2_(i) * M_(i));
          if (l.reverse)
            m.cond(26, forward(i - 1), [&] { m.eq(52, F_(i) == F_(i - 1) * excess(1000)); },
                   [&] { m.eq(53, F_(i) == F_(i + 1) * excess(1000)); });
          else
            m.eq(54, F_(i) + eps == (F_(i - 1) + eps) * excess(1000));
          m.eq(55, V_(i) == VL1_(i) + VL2_(i));
          break;
        case Phases::VapourLiquidLiquid:
        case Phases::VapourLiquidFreeWater: {
          m.eq(65, ML_(i) == RHOL_(i) * VL_(i));
          m.eq(66, ML1_(i) == RHOL1_(i) * VL1_(i));
          m.eq(67, ML2_(i) == RHOL2_(i) * VL2_(i));
          m.eq(68, MV_(i) == RHOV_(i) * VV_(i));
          m.eq(69, ML_(i) == LF_(i) * M_(i));
          m.eq(70, ML1_(i) == LF1_(i) * M_(i));
          m.eq(71, ML2_(i) == LF2_(i) * M_(i));
          m.eq(72, MV_(i) == VF_(i) * M_(i));
          // The element's own volume while vapour is present and, once its
          // liquids fill it, the full element's relation as with one liquid:
          // the flow relation under the steady momentum forms (turning as
          // one piece with the liquid set's fade in reverse-flow mode under
          // the local flows' test), the pressure relation to the next point
          // (P_(i + 1) whichever way the flow runs) under the dynamic ones.
          // Held at its own volume when full, the element's holdup would be
          // its volume's alone (the package's liquids do not give with
          // pressure), a constraint on the states no run follows through a
          // step of the flow.  Under the steady forms the pressure relation
          // made each flow near rest the law's inverse of a drop 100 P times
          // the fill, and water beside n-hexane cut to rest at relTol 1e-8
          // stopped 4.5e-7 h past the cut, IDA's corrector failing at steps
          // of 2.2e-17 h with 0.99 kmol/h still passing the first element.
          // The flash's wide vapour fraction tells the two apart, as with
          // one liquid.
          auto& wide = l.phases == Phases::VapourLiquidLiquid ? PFLASH3_(i).VFW : PFLASH2W_(i).VFW;
          m.cond(126, wide > 0.0, [&] { m.eq(73, V_(i) == DV_(i)); },
                 [&] {
                   if (l.dynamicMomentum)
                     m.eq(l.reverse ? 423 : 425, P_(i) == P_(i + 1) * excess(100));
                   else
                     full(127, "Turning127", 426, 427, 428);
                 });
          m.eq(74, V_(i) == VL_(i) + VV_(i));
          break;
        }
        default:
          break;
      }
    }
  });

  // Energy balances of the inner elements; stage 2 holds the enthalpy
  // balance without accumulation.
  m.block(16, [&] {
    for (int i : each(NPOINTS)) {
      if (states) {
        // In at point a, out at point b.
        auto mixture = [&](auto flow, int a, int b) {
          return E_(i).DERIVATIVE() * hours() ==
                 flow(F_, a) * H_(a) - flow(F_, b) * H_(b) + Q_(i);
        };
        auto phases = [&](auto flow, int a, int b) {
          return E_(i).DERIVATIVE() * hours() == flow(FV_, a) * HV_(a) - flow(FV_, b) * HV_(b) +
                                                     flow(FL_, a) * HL_(a) -
                                                     flow(FL_, b) * HL_(b) + Q_(i);
        };
        if (l.reverse && l.homogeneous)
          m.cond(35, forward(i - 1), [&] { m.eq("Energy_bal_hom_fwd", mixture(bare, i - 1, i)); },
                 [&] { m.eq("Energy_bal_hom_rev", mixture(bare, i, i + 1)); });
        else if (l.homogeneous)
          m.eq("Energy_bal_hom", mixture(shifted, i - 1, i));
        else if (l.reverse)
          m.cond(37, forward(i - 1), [&] { m.eq("Energy_bal_2p_fwd", phases(bare, i - 1, i)); },
                 [&] { m.eq("Energy_bal_2p_rev", phases(bare, i, i + 1)); });
        else
          m.eq("Energy_bal_2p", phases(shifted, i - 1, i));
      } else if (l.stage == Stage::Stage2) {
        m.eq(81, -(H_(i - 1) - H_(i) + Q_(i) / (F_(i) + eps)));
      }
    }
  });

  // The energy holdup, with the equipment's heat lumped in when the wall
  // has no balance of its own.  With vapour it is the enthalpy less P V.
  // A liquid alone (the liquid sets) holds its enthalpy: the package's
  // liquid enthalpy does not vary with pressure, so less P V the liquid's
  // energy would fall as its pressure rose, and at a held energy a change
  // of pressure would move its temperature (V dP / (M cp)), its density and
  // so the element's volume, the liquid swelling under pressure.  The flow
  // relation of block 15 answers any such swelling: after a step of an
  // end's pressure the flows drew apart and the inlet's passed the new
  // one, and with the dynamic momentum forms that swelling was all that
  // tied the inner pressures, with the wrong sign, and they ran off.  An
  // incompressible liquid's energy is its temperature's alone.  Beside a
  // vapour ("Vapor-Liquid") the holdup takes the vapour's P V alone, for
  // the same reason: with the whole volume's, a liquid-full element's
  // temperature moved with its pressure, and a ramp of the flow, which
  // moves the pressures along the pipe, swelled or shrank the liquid, the
  // outflow lagging the inflow by some 1e-5 of it and the drop short of
  // the flow's.  With two liquids the whole volume's stays, and so it does
  // in reverse-flow mode: there, with the vapour's alone, a liquid driven
  // through zero flow stopped where the pressures meet, and one driven to
  // rest stopped with a vapour volume heading below 0.
  ZQ_REALPARAMETER& ucf6 = *UCF6;
  ZQ_REALPARAMETER& ucf13 = *UCF13;
  ZQ_REALPARAMETER& ucf18 = *UCF18;
  ZQ_MASS& equipMass = *EQUIPMASS;
  ZQ_CP_MASS& equipCp = *EQUIPCP;
  ZQ_TEMPERATURE& tambIn = *TAMB_IN;
  ZQ_TEMPERATURE& tambOut = *TAMB_OUT;
  const bool thermal = l.heat == Heat::Thermal;
  const bool wall = l.heatCapacity && thermal && l.ambient;
  const bool liquids = l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater;
  // The volume whose P V the holdup takes: the vapour's beside one liquid.
  auto& pv = l.phases == Phases::VapourLiquid && !l.reverse ? VV_ : V_;
  const int holdup = l.noHeatCapacity ? 82 : thermal && l.ambient ? 83 : 84;
  m.block(17, [&] {
    for (int i : each(NPOINTS)) {
      auto lumped = [&] { return equipMass / (-1 + npts) * equipCp * T_(i) / ucf18; };
      if (liquids && holdup != 84)
        m.eq(holdup, E_(i) - M_(i) * H_(i));
      else if (liquids)
        m.eq(84, E_(i) == M_(i) * H_(i) + lumped());
      else if (holdup != 84)
        m.eq(holdup, E_(i) + (ucf13 * P_(i) * pv(i) - M_(i) * H_(i)));
      else
        m.eq(84, E_(i) == M_(i) * H_(i) - ucf13 * P_(i) * pv(i) + lumped());
    }
  });
  // The ambient temperature of point i, linear from inlet to outlet.
  auto ambient = [&](int i) { return tambIn + index(i) / npts * (tambOut - tambIn); };
  // Heat through the pipe surface of one element at point i.
  auto exchange = [&](auto& coefficient, int i, const auto& difference) {
    return ucf6 * coefficient * (pi * DIAM_(i) * (DX * difference));
  };
  m.block(18, [&] {
    // Either coefficient at 0 alone is a wall that passes no heat on that
    // side: it stands at the other side's temperature.  Both at 0, in a
    // steady state, leave its temperature to no equation (a run from a
    // state keeps the wall where it was).
    if (wall)
      m.refuseGiven(
          *UWALL <= 0.0 && *UENV <= 0.0 && abs(TWALL_(0).DERIVATIVE()) <= 0.0,
          [&] {
            return PathName() + ": the wall passes no heat to either side (UWALL = {} and UENV = {} kW/(m2 K)): "
                                "in a steady state no equation determines its temperature TWALL_; give either "
                                "coefficient above 0, or run it from a state";
          },
          *UWALL, *UENV);
    for (int i : each(NRANGE)) {
      if (wall) {
        m.eq(85, TWALL_(i).DERIVATIVE() * hours() * equipMass / (-1 + npts) * equipCp / ucf18 +
                     (exchange(*UWALL, i, TWALL_(i) - T_(i)) - QENV_(i)));
        m.eq(86, QENV_(i) == exchange(*UENV, i, ambient(i) - TWALL_(i)));
      } else {
        m.eq(87, single(QENV_(i)));
      }
    }
  });
  // The required duty by the heat options, then the duty the temperature
  // limits leave of it.
  ZQ_REALPARAMETER& ucf15 = *UCF15;
  m.block(19, [&] {
    for (int i : each(NRANGE)) {
      auto flux = [&] { return ucf6 * *QAD / ucf15 * DX; };
      if (l.heat == Heat::Adiabatic) {
        m.eq(88, single(QR_(i)));
      } else if (thermal && l.ambient && l.flux) {
        if (l.noHeatCapacity)
          m.eq(89, QR_(i) == exchange(*U, i, ambient(i) - T_(i)) + flux());
        else
          m.eq(90, QR_(i) == exchange(*UWALL, i, TWALL_(i) - T_(i)) + flux());
      } else if (thermal && l.ambient) {
        if (l.noHeatCapacity)
          m.eq(91, QR_(i) == exchange(*U, i, ambient(i) - T_(i)));
        else
          m.eq(92, QR_(i) == exchange(*UWALL, i, TWALL_(i) - T_(i)));
      } else if (thermal && l.flux) {
        m.eq(93, QR_(i) == flux());
      }
      m.template call<ZQProc_PQSPEC>(94, kDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
        p.Argument(QR_(i));
        p.Argument(T_(i));
        p.Argument(*T_MIN);
        p.Argument(*T_MAX);
        p.Argument(*DELTA_T);
        p.Argument(Q_(i));
      });
    }
  });
}
