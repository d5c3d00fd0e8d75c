// The distributed pipe block's blocks 61 to 70: mixture densities and
// weights, the inlet enthalpy, energy balances and the elements' duty.
// One run of equationsBody (pipe_int_equations.h).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/common_components.h"
#include "models/common/component_vector.h"
#include "models/common/formation_heat.h"
#include "models/common/given_relations.h"
#include "models/pipes/pipe_int/pipe_int.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <class M, class Forms>
void ZQ_PIPE_INT::mixtureAndEnergyBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& perHour = forms.perHour;
  const auto& share = forms.share;
  const int npts = NPTS.v();
  const Phases phases = l.phases;
  const bool onePhase = l.onePhase;
  const bool flash = l.flash;
  const int last = npts - 1;  // the last holdup element
  ZQ_REALPARAMETER& pi = *PI;

  // Mixture molar density and weight at every point; with two liquids the
  // mixed liquid from the first liquid's share BETA_.
  auto oneOverRho = [&](int n, int i) {
    m.eq(n, 1.0 == RHO_(i) * (LF_(i) / RHOL_(i) + VF_(i) / RHOV_(i)));
  };
  auto mixedLiquid = [&](int n, int i) {
    m.eq(n, MWL_(i) == BETA_(i) * MWL1_(i) + (1 - BETA_(i)) * MWL2_(i));
  };
  auto mixtureWeight = [&](int n, int i) {
    m.eq(n, MW_(i) == LF_(i) * MWL_(i) + VF_(i) * MWV_(i));
  };
  auto liquidMass = [&](int n, int i, auto& rhoml, auto& rhol, auto& mwl) {
    m.eq(n, rhoml(i) == rhol(i) * mwl(i));
  };
  auto liquidDensity = [&](int n, int i) {
    m.eq(n, 1.0 == RHOL_(i) * (BETA_(i) / RHOL1_(i) + (1 - BETA_(i)) / RHOL2_(i)));
  };
  m.block(61, [&] {
    switch (phases) {
      case Phases::Vapour:
        m.eq(92, RHO_(0) == RHOV_(0));
        m.eq(93, MW_(0) == MWV_(0));
        for (int i : each(NPOINTS)) {
          m.eq(94, MW_(i) == MWV_(i));
          m.eq(95, RHO_(i) == RHOV_(i));
        }
        break;
      case Phases::Liquid:
        m.eq(96, RHO_(0) == RHOL_(0));
        m.eq(97, MW_(0) == MWL_(0));
        for (int i : each(NPOINTS)) {
          m.eq(98, MW_(i) == MWL_(i));
          m.eq(99, RHO_(i) == RHOL_(i));
          liquidMass(100, i, RHOML_, RHOL_, MWL_);
        }
        break;
      case Phases::VapourLiquid:
        oneOverRho(101, 0);
        mixtureWeight(102, 0);
        for (int i : each(NPOINTS)) {
          mixtureWeight(103, i);
          liquidMass(104, i, RHOML_, RHOL_, MWL_);
          oneOverRho(105, i);
        }
        break;
      case Phases::VapourLiquidLiquid:
        oneOverRho(106, 0);
        mixedLiquid(107, 0);
        mixtureWeight(108, 0);
        for (int i : each(NPOINTS)) {
          mixedLiquid(109, i);
          mixtureWeight(110, i);
          liquidMass(111, i, RHOML_, RHOL_, MWL_);
          liquidMass(112, i, RHOML1_, RHOL1_, MWL1_);
          liquidMass(113, i, RHOML2_, RHOL2_, MWL2_);
          oneOverRho(114, i);
          liquidDensity(115, i);
        }
        m.eq(116, LF_(0) == LF1_(0) + LF2_(0));
        for (const char* c : each(ComponentList))
          m.eq(117, X_IN(c) == BETA_(0) * X1_IN(c) + (1 - BETA_(0)) * X2_IN(c));
        liquidDensity(118, 0);
        share(119, kInletShareCall, 0);
        break;
      case Phases::None:
        break;
    }
  });
  m.block(62, [&] {
    for (int i : each(NPOINTS)) m.eq(120, FM_(i) == F_(i) * MW_(i));
  });
  // A liquid's pressure drop kept off P_MIN, at every point but the last.
  auto ramp = [&](int statement, int id, int i) {
    m.template call<ZQProc_PMINRAMP>(statement, id, 0, 0, nullptr, [&](ZQProc_PMINRAMP& p) {
      p.Argument(P_DROP_(i));
      p.Argument(P_(i));
      p.Argument(*P_MIN);
      p.Argument(P_DROPR_(i));
    });
  };
  m.block(63, [&] {
    if (phases != Phases::Liquid) return;
    ramp(121, kInletRampCall, 0);
    for (int i : each(range(1, last))) ramp(122, kPointRampCall, i);
  });
  // Other than a liquid, the inlet point takes IN_F's enthalpy raised by
  // the inlet duty per mole.
  m.block(64, [&] {
    if (phases == Phases::Liquid) return;
    m.eq(123, -((IN_F.H - H_(0)) + H_DIFF));
    m.template call<ZQProc_PDIVIDE>(124, kInletEnthalpyCall, 0, 20, nullptr, [&](ZQProc_PDIVIDE& p) {
      p.Argument(QIN);
      p.Argument(F_IN);
      p.Argument(H_DIFF);
    });
    m.template call<ZQProc_PQSPEC>(125, kInletDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
      p.Argument(QINR);
      p.Argument(T_(0));
      p.Argument(*T_MIN);
      p.Argument(*T_MAX);
      p.Argument(*DELTA_T);
      p.Argument(QIN);
    });
  });
  // Energy balances: the holdup elements change, the last one is steady.
  // The last one holds nothing, so its enthalpy is tied only by the flows
  // through it: EPS on them keeps it tied at rest (a cut feed), the
  // outlet's enthalpy then the last element's raised by the duty over EPS.
  // The elements' energies E_ count from their components' ideal gas at
  // 25 °C (vandor::FormationHeat): an element holds E_ plus its holdups'
  // heats of formation, sum_c HF_c MC_(i, c), and its balance gives the
  // rate of both; with no reaction that sum changes only with what flows
  // in and out, so the physics stays, and at a steady state (the rates at
  // 0) the balance is the enthalpy flows' as ever.  Counted from the
  // elements, a gas of carbon dioxide holds some 260 times its heat
  // content, and the round-off of its heat holdup put its temperature
  // within some 3e-12 K, its pressure within 5e-14 bar, which near rest
  // (the drop's slope some 1e-5 bar per m/s) moves the velocities past
  // what a run at relTol 1e-8 holds them to; counted so, the holdup's
  // terms are its heat content's size.
  auto formed = [&](const auto& z) {
    return sum(ComponentList, [z](const char* c) { return vandor::FormationHeat(c) * z(c); });
  };
  auto held = [&](int i) {
    return perHour(E_(i)) +
           sum(ComponentList, [&, i](const char* c) { return vandor::FormationHeat(c) * perHour(MC_(i, c)); });
  };
  ZQ_REALPARAMETER& eps = *EPS;
  m.block(65, [&] { m.eq(126, held(1) == (F_IN * H_(0) - F_(1) * H_(1)) + Q_(1)); });
  m.block(66, [&] {
    for (int i : each(range(2, last))) m.eq(127, held(i) == (F_(i - 1) * H_(i - 1) - F_(i) * H_(i)) + Q_(i));
  });
  m.block(67, [&] { m.eq(128, -(((F_(last) + eps) * H_(last) - (F_(npts) + eps) * H_(npts)) + Q_(npts))); });
  // The heat holdup: with vapour and liquid the vapour's P V alone is
  // taken off the enthalpy (as written, the element's).  The package's
  // liquid enthalpy does not vary with pressure, so less P V a liquid's
  // energy would fall as its pressure rose: at a held energy a full
  // element whose pressure falls would cool (by V dP / (M cp)), its liquid
  // shrink below the volume and draw liquid back against the flow.  An
  // incompressible liquid's energy is its temperature's alone.
  ZQ_REALPARAMETER& ucf13 = *UCF13;
  m.block(68, [&] {
    for (int i : each(range(1, last))) {
      if (onePhase)
        m.eq(phases == Phases::Vapour ? 129 : 130,
             E_(i) + (ucf13 * P_(i) * V_(i) - M_(i) * (H_(i) - formed(forms.row(Z_, i)))));
      else if (flash)
        m.eq(131, E_(i) + (ucf13 * P_(i) * VV_(i) - (ML_(i) * (HL_(i) - formed(forms.row(X_, i))) +
                                                     MV_(i) * (HV_(i) - formed(forms.row(Y_, i))))));
    }
  });

  // The duty of each element: from the surroundings at the ambient
  // temperature interpolated along the pipe and a flux, or from the
  // required duty within the temperature limits.
  ZQ_REALPARAMETER& ucf6 = *UCF6;
  m.block(69, [&] {
    if (!l.heat.thermal) return;
    auto wall = [&](int i) {
      return (ucf6 * U) *
             ((pi * DIAM) * (DX * ((TAMB_IN + (index(i) / NPTS) * (TAMB_OUT - TAMB_IN)) - T_(i))));
    };
    auto along = [&] { return 0.001 * ((ucf6 * QAD) * DX); };
    for (int i : each(NPOINTS)) {
      if (l.heat.ambient && l.heat.flux)
        m.eq(132, Q_(i) == wall(i) + along());
      else if (l.heat.ambient)
        m.eq(133, Q_(i) == wall(i));
      else if (l.heat.flux)
        m.eq(134, Q_(i) == along());
    }
  });
  // Only outside "Thermal", whose duty block 69 gives.
  m.block(70, [&] {
    if (!l.heat.specifiedDuty) return;
    for (int i : each(NPOINTS))
      m.template call<ZQProc_PQSPEC>(135, kElementDutyCall, 0, 5, nullptr, [&](ZQProc_PQSPEC& p) {
        p.Argument(QR_(i));
        p.Argument(T_(i));
        p.Argument(*T_MIN);
        p.Argument(*T_MAX);
        p.Argument(*DELTA_T);
        p.Argument(Q_(i));
      });
  });

}
