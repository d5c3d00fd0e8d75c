// The distributed pipe block's blocks 71 to 79: each element's property
// sub-model, the flows and the transport properties.
// One run of equationsBody (pipe_int_equations.h).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/given_relations.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

// Links each point's state to its property sub-model, then derives from it the velocities, the
// liquid's volume share, the viscosities and the surface tension. The phase choice in the layout
// decides which sub-model and which property calls are used. Densities and phase fractions from
// the sub-models give LFVOL_, which weights the phase viscosities into VISMX_; the Reynolds
// numbers of blocks 80 and 82 and the pressure-drop points then read these results. Point 0 is
// written apart from the others because its sub-model is tied in blocks 1 to 44 and its flow and
// compositions are F_IN, Z_IN, X_IN and Y_IN.
template <class M, class Forms>
void ZQ_PIPE_INT::subModelAndTransportBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& share = forms.share;
  const auto& row = forms.row;
  const int npts = NPTS.v();
  const Phases phases = l.phases;
  const bool onePhase = l.onePhase;

  // Each element's property sub-model tied to the element's point.
  auto tieEach = [&](int n, auto& of, auto& to, int i) {
    // One statement number covers the whole component list; the sub-model's side is indexed by
    // component alone, the pipe's side by point and component.
    for (const char* c : each(ComponentList)) m.eq(n, of(c) == to(i, c));
  };
  m.block(71, [&] {
    for (int i : each(NPOINTS)) {
      switch (phases) {
        case Phases::Vapour: {
          ZQ_PROPS_VAPOR& s = PVAP_(i);
          m.eq(136, s.T == T_(i));
          m.eq(137, s.P == P_(i));
          tieEach(138, s.Y, Z_, i);
          // With a single phase the phase's enthalpy is the point's overall enthalpy, so HV goes
          // to H_ and the composition is Z_; the liquid case does the same with HL.
          m.eq(139, s.HV == H_(i));
          m.eq(140, s.RHOV == RHOV_(i));
          m.eq(141, s.MWV == MWV_(i));
          break;
        }
        case Phases::Liquid: {
          ZQ_PROPS_LIQUID& s = PLIQ_(i);
          m.eq(142, s.T == T_(i));
          m.eq(143, s.P == P_(i));
          tieEach(144, s.X, Z_, i);
          m.eq(145, s.HL == H_(i));
          m.eq(146, s.RHOL == RHOL_(i));
          m.eq(147, s.MWL == MWL_(i));
          break;
        }
        case Phases::VapourLiquid: {
          ZQ_PROPS_FLASH2& s = PFLASH2_(i);
          m.eq(148, s.T == T_(i));
          m.eq(149, s.P == P_(i));
          tieEach(150, s.Z, Z_, i);
          tieEach(151, s.X, X_, i);
          tieEach(152, s.Y, Y_, i);
          m.eq(153, s.LF == LF_(i));
          m.eq(154, s.VF == VF_(i));
          m.eq(155, s.H == H_(i));
          m.eq(156, s.HL == HL_(i));
          m.eq(157, s.HV == HV_(i));
          m.eq(158, s.RHOL == RHOL_(i));
          m.eq(159, s.RHOV == RHOV_(i));
          m.eq(160, s.MWL == MWL_(i));
          m.eq(161, s.MWV == MWV_(i));
          break;
        }
        case Phases::VapourLiquidLiquid: {
          ZQ_PROPS_FLASH3& s = PFLASH3_(i);
          m.eq(162, s.T == T_(i));
          m.eq(163, s.P == P_(i));
          tieEach(164, s.Z, Z_, i);
          tieEach(165, s.X1, X1_, i);
          tieEach(166, s.X2, X2_, i);
          tieEach(167, s.Y, Y_, i);
          m.eq(168, s.LF1 == LF1_(i));
          m.eq(169, s.LF2 == LF2_(i));
          m.eq(170, s.VF == VF_(i));
          m.eq(171, s.H == H_(i));
          m.eq(172, s.HL1 == HL1_(i));
          m.eq(173, s.HL2 == HL2_(i));
          m.eq(174, s.HV == HV_(i));
          m.eq(175, s.RHOL1 == RHOL1_(i));
          m.eq(176, s.RHOL2 == RHOL2_(i));
          m.eq(177, s.RHOV == RHOV_(i));
          m.eq(178, s.MWL1 == MWL1_(i));
          m.eq(179, s.MWL2 == MWL2_(i));
          m.eq(180, s.MWV == MWV_(i));
          m.eq(181, LF_(i) == LF1_(i) + LF2_(i));
          // BETA_ is the first liquid's weight in the combined liquid. With BETA_ = 0.4, X1_ = 0.9
          // and X2_ = 0.1, X_ is 0.36 + 0.06 = 0.42. The viscosity and surface tension calls below
          // take this one composition for both liquids, and HL_ uses the same weights.
          for (const char* c : each(ComponentList))
            m.eq(182, X_(i, c) == BETA_(i) * X1_(i, c) + (1 - BETA_(i)) * X2_(i, c));
          m.eq(183, HL_(i) == BETA_(i) * HL1_(i) + (1 - BETA_(i)) * HL2_(i));
          share(184, kElementShareCall, i);
          break;
        }
        case Phases::None:
          break;
      }
    }
  });

  // Flows from the velocity, roughness, and the liquid's share of the
  // volume.
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  // RHO_ is a molar density (block 99 multiplies it by MW_ to get mass density), so this is a
  // molar flow, with UCF1 as the unit factor. All phases share one velocity. While the density is
  // above 0, a flow of 0 means a velocity of 0, and a reversed flow a negative one.
  m.block(72, [&] { m.eq(185, F_IN == (ucf1 * VEL_(0)) * (AREA_PIPE * RHO_(0))); });
  m.block(73, [&] {
    for (int i : each(range(1, npts))) m.eq(186, F_(i) == (ucf1 * VEL_(i)) * (AREA_PIPE * RHO_(i)));
  });
  // RUFF and DIAM must be in the same length unit, as the friction calls of blocks 81 and 82 take
  // the bare ratio.
  m.block(74, [&] { m.eq(187, RELRUF == RUFF / DIAM); });
  // Holds ZAVG at 1.
  m.block(75, [&] { m.eq(188, -1.0 + ZAVG); });
  m.block(76, [&] {
    switch (phases) {
      case Phases::Vapour:
        m.eq(189, single(LFVOL_(0)));
        for (int i : each(range(1, npts))) m.eq(190, single(LFVOL_(i)));
        break;
      case Phases::Liquid:
        m.eq(191, -1.0 + LFVOL_(0));
        for (int i : each(NPOINTS)) m.eq(192, -1.0 + LFVOL_(i));
        break;
      case Phases::VapourLiquid:
      case Phases::VapourLiquidLiquid:
        // Turns the liquid's mole fraction into a volume fraction. With LF_ = 0.5, RHO_ = 2 and
        // RHOL_ = 10, half the moles fill 0.5 * 2 / 10 = 0.1 of the volume. The product form
        // avoids dividing by RHOL_. The choke check reads LFVOL_(0) at or below 0 as an inlet that
        // is all vapour.
        m.eq(193, LFVOL_(0) * RHOL_(0) == LF_(0) * RHO_(0));
        for (int i : each(NPOINTS)) m.eq(194, LFVOL_(i) * RHOL_(i) == LF_(i) * RHO_(i));
        break;
      case Phases::None:
        break;
    }
  });

  // Transport properties at every point: viscosities and surface tension
  // from the property procedures over the block's list, the Reynolds
  // number (999.89 rho MW v D / mu, the constant as 1/999.89) and the
  // friction factor.
  auto property = [&]<class P>(P*, int statement, int id, ZQ_TEMPERATURE& t, ZQ_PRESSURE& pr,
                               auto& z, auto& out) {
    // Arguments are positional: temperature, pressure, the composition over the block's list, then
    // the result.
    m.template call<P>(statement, id, 0, 0, &ComponentList, [&](P& p) {
      p.Argument(t);
      p.Argument(pr);
      vandor::ComponentVector(p, ComponentList, z);
      p.Argument(out);
    });
  };
  // These null pointers only carry a type: property deduces P from its unnamed first parameter and
  // never reads the pointer.
  constexpr ZQProc_PVISC_VAP* vap = nullptr;
  constexpr ZQProc_PVISC_LIQ* liq = nullptr;
  constexpr ZQProc_PSURF_TENS* tension = nullptr;
  m.block(77, [&] {
    auto mixed = [&](int n, int i) {
      // A volume-weighted mean: with LFVOL_ = 0.1, VISL_ = 1 and VISG_ = 0.01, VISMX_ is 0.1 +
      // 0.009 = 0.109. It equals the pure phase's viscosity when LFVOL_ is 0 or 1.
      m.eq(n, VISMX_(i) == LFVOL_(i) * VISL_(i) + (1.0 - LFVOL_(i)) * VISG_(i));
    };
    switch (phases) {
      case Phases::Vapour:
        m.eq(195, VISMX_(0) == VISG_(0));
        property(vap, 196, kInletVapourViscosityCall, T_(0), P_(0), Z_IN, VISG_(0));
        for (int i : each(range(1, npts))) {
          // The row needs a name because property takes its composition by non-const reference,
          // which a temporary cannot bind to.
          auto z = row(Z_, i);
          m.eq(197, VISMX_(i) == VISG_(i));
          property(vap, 198, kVapourViscosityCall, T_(i), P_(i), z, VISG_(i));
        }
        break;
      case Phases::Liquid:
        m.eq(199, VISMX_(0) == VISL_(0));
        // IN_F.T serves as point 0's temperature here, since block 53 equates the two for a
        // liquid.
        property(liq, 200, kInletLiquidViscosityCall, IN_F.T, P_(0), Z_IN, VISL_(0));
        for (int i : each(NPOINTS)) {
          auto z = row(Z_, i);
          m.eq(201, VISMX_(i) == VISL_(i));
          property(liq, 202, kLiquidViscosityCall, T_(i), P_(i), z, VISL_(i));
        }
        break;
      case Phases::VapourLiquid:
      case Phases::VapourLiquidLiquid:
        mixed(203, 0);
        property(liq, 204, kInletPhaseLiquidViscosityCall, T_(0), P_(0), X_IN, VISL_(0));
        property(vap, 205, kInletPhaseVapourViscosityCall, T_(0), P_(0), Y_IN, VISG_(0));
        for (int i : each(NPOINTS)) {
          auto x = row(X_, i);
          auto y = row(Y_, i);
          mixed(206, i);
          property(liq, 207, kPhaseLiquidViscosityCall, T_(i), P_(i), x, VISL_(i));
          property(vap, 208, kPhaseVapourViscosityCall, T_(i), P_(i), y, VISG_(i));
        }
        break;
      case Phases::None:
        break;
    }
  });
  // A single phase by its overall composition, else by the liquid's.
  m.block(78, [&] {
    // The choice rests on onePhase alone, so an all-vapour pipe gets a tension too, from its
    // overall composition; block 86 passes the result to the inlet's pressure-drop point.
    if (onePhase)
      property(tension, 209, kInletTensionCall, T_(0), P_(0), Z_IN, SIGMA1_(0));
    else
      property(tension, 210, kInletLiquidTensionCall, T_(0), P_(0), X_IN, SIGMA1_(0));
  });
  m.block(79, [&] {
    for (int i : each(range(1, npts))) {
      if (onePhase) {
        auto z = row(Z_, i);
        property(tension, 211, kTensionCall, T_(i), P_(i), z, SIGMA1_(i));
      } else {
        // For three phases this is the BETA_-weighted liquid of statement 182, so the two liquids
        // get a single tension, which block 95 hands to the point's pressure-drop calculation.
        auto x = row(X_, i);
        property(tension, 212, kLiquidTensionCall, T_(i), P_(i), x, SIGMA1_(i));
      }
    }
  });
}
