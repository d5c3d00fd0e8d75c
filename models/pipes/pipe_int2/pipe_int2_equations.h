// The distributed pipe sub-model's equations: 46 blocks in a fixed order,
// each keeping its number when the options leave it empty.  They run in two
// halves, blocks 1 to 31 (geometry, the inlet point, the balances, heat,
// momentum and pressure drop, the phase fractions) and 32 to 46 (the points'
// property sub-models and properties, the outlet point, the polymer
// attributes), each instantiated in units of its own
// (pipe_int2_blocks_*.cpp, the only files that include this header).
#pragma once
#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/common/component_vector.h"
#include "models/common/two_liquid_mixing.h"
#include "models/pipes/pipe_int2/pipe_int2.h"
#include "platform/base/property_procedures.h"
#include "procedures/flow.h"
#include "procedures/utilities.h"

template <int First, class M>
void ZQ_PIPE_INT2::blocksFrom(M& m) {
  static_assert(First == 1 || First == 32, "the halves start at blocks 1 and 32");
  using namespace vandor::dsl;
  // Both halves read the layout the set-up decided; the set-up takes it
  // afresh in each, from the same options.
  const Layout& l =
      vandor::eq::SetUpChoice<M>(m_layout, m_decided, [this] { return CurrentLayout(); });
  const int n = l.npts;

  // What both halves take.
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_REALPARAMETER& ucf3 = *UCF3;
  // Hours into model time units.
  auto hours = [&] { return 3600 / TIMESCALER; };
  const bool states = l.stage == Stage::No || l.stage == Stage::Stage3;

  // Reverse-flow mode chooses each upwind form at run time: forward while
  // the flow at point j is not negative ("Local-Flow") or the larger end
  // flow is not below -EPS ("InletOutlet-Flow"); any other basis text gives
  // the reverse form everywhere.
  ZQ_STRINGPARAMETER& basis = *FLOWREVBASIS;
  auto forward = [&](int j) {
    return ("Local-Flow" == basis && F_(j) >= 0) || ("InletOutlet-Flow" == basis && F_MAX >= -eps);
  };
  // A flow as the balances take it: bare in the upwind pairs, EPS added in
  // the plain forms.
  auto bare = [&](auto& flow, int k) -> auto& { return flow(k); };
  auto shifted = [&](auto& flow, int k) { return flow(k) + eps; };
  // The phases at point k mixed by the sizes of their flows.
  auto phaseMix = [&](int k, auto& vapour, auto& liquid) {
    return (abs(FV_(k)) * vapour + abs(FL_(k)) * liquid) / abs(F_(k) + eps);
  };
  // The momentum balance of an end section at point k:
  // -(0.001 (flux / (A UCF3 UCF1) + P_DROP_ - DP_ELV_ - DP_FR_)).
  auto endSection = [&](int k, const auto& flux) {
    return -(0.001 *
             (flux / (AREA_(k) * ucf3 * ucf1) + P_DROP_(k) - DP_ELV_(k) - DP_FR_(k)));
  };
  if constexpr (First == 1) {
    ZQ_INTEGERPARAMETER& npts = *NPTS;
    ZQ_LENGTH& len = *L;
    ZQ_LENGTH& diam = *DIAM;
    ZQ_REALPARAMETER& pi = *PI;
    const bool singlePhase = l.phases == Phases::Vapour || l.phases == Phases::Liquid ||
                             l.phases == Phases::LiquidFreeWater;

    // Geometry.  A point's diameter runs over NPTS steps, the diameter inside
    // an inner element's area over NPTS - 1.
    m.block(1, [&] { m.eq(1, DX == len / npts); });
    m.block(2, [&] {
      if (l.fittings)
        m.eq(3, DXL == *L_EQV / npts);
      else
        m.eq(2, DXL == DX);
    });
    m.block(3, [&] {
      for (int i : each(NRANGE)) m.eq(4, DIAM_(i) == diam + index(i) * (DIAM_OUT - diam) / npts);
    });
    m.block(4, [&] { m.eq(5, AREA_(0) == 0.25 * (pi * sqr(diam))); });
    m.block(5, [&] { m.eq(6, AREA_(n) == 0.25 * (pi * sqr(DIAM_OUT))); });
    m.block(6, [&] {
      for (int i : each(NPOINTS)) {
        m.eq(7, AREA_(i) == 0.25 * (pi * sqr(diam + index(i) * (DIAM_OUT - diam) / (-1 + npts))));
        m.eq(8, DV_(i) == AREA_(i) * len / (-1 + npts));
      }
    });
    // The larger end flow, for the reverse-flow tests only.
    m.block(7, [&] {
      if (l.reverse) m.eq(9, F_MAX == max(F_(0), F_(n)));
    });
    m.block(8, [&] { m.eq(10, DPTOT + (DPIN + (OUT_P_P - IN_F_P))); });

    // The inlet point.  Outside reverse-flow mode it takes the inlet stream,
    // the inlet flow kept off negative values; the momentum balance of the
    // inlet section carries one flow factor for both points.
    m.block(9, [&] {
      if (l.reverse) {
        // The inlet stream's reverse state is the inlet point's.
        m.eq(11, IN_F_F == F_(0));
        if (l.homogeneous) {
          for (const char* c : each(ComponentList)) m.eq(12, IN_F_ZREV(c) == Z_(0, c));
          m.eq(13, IN_F_HREV == H_(0));
        } else {
          for (const char* c : each(ComponentList))
            m.eq(14, IN_F_ZREV(c) == phaseMix(0, Y_(0, c), X_(0, c)));
          m.eq(15, IN_F_HREV == phaseMix(0, HV_(0), HL_(0)));
        }
        m.eq(16, IN_F_TREV == T_(0));
        m.cond(6, forward(1),
               [&] {
                 for (const char* c : each(ComponentList)) m.eq(17, Z_(0, c) == IN_F_Z(c));
                 m.eq(18, H_(0) == IN_F_H);
                 if (l.stage != Stage::Stage1)
                   m.eq(19, endSection(0, F_(0) * MW_(0) * VEL_(0) - F_(1) * MW_(1) * VEL_(1)));
               },
               [&] {
                 for (const char* c : each(ComponentList)) m.eq(20, Z_(0, c) == Z_(1, c));
                 m.eq(21, H_(1) - H_(0) == Q_(0) / (F_(0) - eps));
                 if (l.stage != Stage::Stage1) m.eq(22, FM_(0) == FM_(1));
               });
        return;
      }
      m.template call<ZQProc_PLIMIT>(23, kInletLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
        p.Argument(F_(0));
        p.Argument(*ZERO);
        p.Argument(*LARGE);
        p.Argument(IN_F_F);
      });
      for (const char* c : each(ComponentList)) m.eq(24, Z_(0, c) == IN_F_Z(c));
      m.eq(25, H_(0) == IN_F_H);
      if (l.stage != Stage::Stage1)
        m.eq(26, endSection(0, (F_(0) + eps) * (MW_(0) * VEL_(0) - MW_(1) * VEL_(1))));
    });
    m.block(10, [&] { m.eq(27, P_DROP_(0) + (P_(1) - P_(0))); });
    // Stages 1 and 2: every inner point carries the inlet stream.
    m.block(11, [&] {
      if (l.stage != Stage::Stage1 && l.stage != Stage::Stage2) return;
      m.eq(28, OUT_P_F == IN_F_F);
      for (int i : each(NPOINTS)) {
        if (l.stage == Stage::Stage1) {
          m.eq(29, P_(i) == IN_F_P);
          m.eq(30, H_(i) == IN_F_H);
        }
        for (const char* c : each(ComponentList)) m.eq(31, Z_(i, c) == IN_F_Z(c));
        m.eq(32, F_(i) == IN_F_F);
      }
    });

    // Component balances of the inner elements, upwind from point i - 1.
    m.block(12, [&] {
      if (!states) return;
      for (int i : each(NPOINTS))
        for (const char* c : each(ComponentList)) {
          // The net outflow of the element between the points a and b.
          auto mixture = [&](auto flow, int a, int b) {
            return MC_(i, c).DERIVATIVE() * hours() +
                   (flow(F_, b) * Z_(b, c) - flow(F_, a) * Z_(a, c));
          };
          auto phases = [&](auto flow, int a, int b) {
            return MC_(i, c).DERIVATIVE() * hours() +
                   (flow(FL_, b) * X_(b, c) -
                    (flow(FV_, a) * Y_(a, c) - flow(FV_, b) * Y_(b, c) + flow(FL_, a) * X_(a, c)));
          };
          if (l.reverse && l.homogeneous)
            m.cond(15, forward(i), [&] { m.eq("Comp_bal_hom_fwd", mixture(bare, i - 1, i)); },
                   [&] { m.eq("Comp_bal_hom_rev", mixture(bare, i, i + 1)); });
          else if (l.homogeneous)
            m.eq("Comp_bal_hom", mixture(shifted, i - 1, i));
          else if (l.reverse)
            m.cond(17, forward(i), [&] { m.eq("Com_bal_2p_fwd", phases(bare, i - 1, i)); },
                   [&] { m.eq("Com_bal_2p_rev", phases(bare, i, i + 1)); });
          else
            m.eq("Com_bal_2p", phases(shifted, i - 1, i));
        }
    });
    m.block(13, [&] {
      if (!states) return;
      for (int i : each(NPOINTS))
        if (singlePhase)
          m.eq(39, -1.0 + sum(ComponentList, [&](const char* c) { return term(Z_(i, c)); }));
        else
          m.eq(40, M_(i) == sum(ComponentList, [&](const char* c) { return term(MC_(i, c)); }));
    });
    m.block(14, [&] {
      for (int i : each(NPOINTS))
        for (const char* c : each(ComponentList)) m.eq(41, MC_(i, c) == M_(i) * Z_(i, c));
    });

    // Phase holdups and the element volume.  A full liquid element keeps its
    // volume through the flow (one liquid) or, with vapour, through the
    // pressure once the vapour is gone.
    m.block(15, [&] {
      for (int i : each(NPOINTS)) {
        auto excess = [&](int factor) { return 1.0 + factor * (V_(i) - DV_(i)) / DV_(i); };
        switch (l.phases) {
          case Phases::Vapour:
            m.eq(42, M_(i) == RHOV_(i) * V_(i));
            m.eq(43, V_(i) == DV_(i));
            break;
          case Phases::Liquid:
            m.eq(44, M_(i) == RHOL_(i) * V_(i));
            if (l.reverse)
              m.cond(23, forward(i), [&] { m.eq(45, F_(i) == F_(i - 1) * excess(1000)); },
                     [&] { m.eq(46, F_(i) == F_(i + 1) * excess(1000)); });
            else
              m.eq(47, F_(i) == F_(i - 1) * excess(1000));
            break;
          case Phases::VapourLiquid:
            m.eq(56, ML_(i) == RHOL_(i) * VL_(i));
            m.eq(57, MV_(i) == RHOV_(i) * VV_(i));
            m.eq(58, ML_(i) == LF_(i) * M_(i));
            m.eq(59, MV_(i) == VF_(i) * M_(i));
            m.cond(28, LF_(i) < 1.0, [&] { m.eq(60, V_(i) == DV_(i)); },
                   [&] {
                     if (l.reverse)
                       m.cond(30, forward(i), [&] { m.eq(61, P_(i) == P_(i + 1) * excess(100)); },
                              [&] { m.eq(62, P_(i) == P_(i - 1) * excess(100)); });
                     else
                       m.eq(63, P_(i) == P_(i + 1) * excess(100));
                   });
            m.eq(64, V_(i) == VL_(i) + VV_(i));
            break;
          case Phases::LiquidFreeWater:
            m.eq(48, ML1_(i) == RHOL1_(i) * VL1_(i));
            m.eq(49, ML2_(i) == RHOL2_(i) * VL2_(i));
            m.eq(50, ML1_(i) == LF1_(i) * M_(i));
            m.eq(51, ML2_(i) == LF2_(i) * M_(i));
            if (l.reverse)
              m.cond(26, forward(i), [&] { m.eq(52, F_(i) == F_(i - 1) * excess(1000)); },
                     [&] { m.eq(53, F_(i) == F_(i + 1) * excess(1000)); });
            else
              m.eq(54, F_(i) == F_(i - 1) * excess(1000));
            m.eq(55, V_(i) == VL1_(i) + VL2_(i));
            break;
          case Phases::VapourLiquidLiquid:
          case Phases::VapourLiquidFreeWater:
            m.eq(65, ML_(i) == RHOL_(i) * VL_(i));
            m.eq(66, ML1_(i) == RHOL1_(i) * VL1_(i));
            m.eq(67, ML2_(i) == RHOL2_(i) * VL2_(i));
            m.eq(68, MV_(i) == RHOV_(i) * VV_(i));
            m.eq(69, ML_(i) == LF_(i) * M_(i));
            m.eq(70, ML1_(i) == LF1_(i) * M_(i));
            m.eq(71, ML2_(i) == LF2_(i) * M_(i));
            m.eq(72, MV_(i) == VF_(i) * M_(i));
            m.eq(73, V_(i) == DV_(i));
            m.eq(74, V_(i) == VL_(i) + VV_(i));
            break;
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
            m.cond(35, forward(i), [&] { m.eq("Energy_bal_hom_fwd", mixture(bare, i - 1, i)); },
                   [&] { m.eq("Energy_bal_hom_rev", mixture(bare, i, i + 1)); });
          else if (l.homogeneous)
            m.eq("Energy_bal_hom", mixture(shifted, i - 1, i));
          else if (l.reverse)
            m.cond(37, forward(i), [&] { m.eq("Energy_bal_2p_fwd", phases(bare, i - 1, i)); },
                   [&] { m.eq("Energy_bal_2p_rev", phases(bare, i, i + 1)); });
          else
            m.eq("Energy_bal_2p", phases(shifted, i - 1, i));
        } else if (l.stage == Stage::Stage2) {
          m.eq(81, -(H_(i - 1) - H_(i) + Q_(i) / (F_(i) + eps)));
        }
      }
    });

    // The energy holdup, with the equipment's heat lumped in when the wall
    // has no balance of its own.
    ZQ_REALPARAMETER& ucf6 = *UCF6;
    ZQ_REALPARAMETER& ucf13 = *UCF13;
    ZQ_REALPARAMETER& ucf18 = *UCF18;
    ZQ_MASS& equipMass = *EQUIPMASS;
    ZQ_CP_MASS& equipCp = *EQUIPCP;
    ZQ_TEMPERATURE& tambIn = *TAMB_IN;
    ZQ_TEMPERATURE& tambOut = *TAMB_OUT;
    const bool thermal = l.heat == Heat::Thermal;
    const bool wall = l.heatCapacity && thermal && l.ambient;
    m.block(17, [&] {
      for (int i : each(NPOINTS)) {
        if (l.noHeatCapacity)
          m.eq(82, E_(i) + (ucf13 * P_(i) * V_(i) - M_(i) * H_(i)));
        else if (thermal && l.ambient)
          m.eq(83, E_(i) + (ucf13 * P_(i) * V_(i) - M_(i) * H_(i)));
        else
          m.eq(84, E_(i) == M_(i) * H_(i) - ucf13 * P_(i) * V_(i) +
                                equipMass / (-1 + npts) * equipCp * T_(i) / ucf18);
      }
    });
    // The ambient temperature of point i, linear from inlet to outlet.
    auto ambient = [&](int i) { return tambIn + index(i) / npts * (tambOut - tambIn); };
    // Heat through the pipe surface of one element at point i.
    auto exchange = [&](auto& coefficient, int i, const auto& difference) {
      return ucf6 * coefficient * (pi * DIAM_(i) * (DX * difference));
    };
    m.block(18, [&] {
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

    // Momentum balances of the inner points: the momentum flux through the
    // element and the forces of pressure, gravity and friction on it.
    ZQ_REALPARAMETER& uec1 = *UEC1;
    ZQ_ANGLE_RAD& angle = *ANGLE;
    m.block(20, [&] {
      for (int i : each(NPOINTS)) {
        auto force = [&] {
          return AREA_(i) *
                 (ucf3 * P_DROP_(i) - RHOM_(i) * uec1 * (DX * sin(angle)) - ucf3 * DP_FR_(i));
        };
        // The momentum flux from point a to point b: the mixture's, or the
        // liquid's and the vapour's each at its own velocity.
        auto homFlux = [&](auto flow, int a, int b) {
          return (flow(F_, a) * MW_(a) * VEL_(a) - flow(F_, b) * MW_(b) * VEL_(b)) / ucf1;
        };
        auto sepFlux = [&](auto flow, int a, int b) {
          return (flow(FL_, a) * MWL_(a) * VELL_(a) - flow(FL_, b) * MWL_(b) * VELL_(b)) / ucf1 +
                 (flow(FV_, a) * MWV_(a) * VELV_(a) - flow(FV_, b) * MWV_(b) * VELV_(b)) / ucf1;
        };
        auto steady = [&](const auto& flux) { return -(0.001 * (flux + force())); };
        auto dynamic = [&](const auto& flux) {
          return MOM_(i).DERIVATIVE() / ucf1 * hours() == 0.001 * (flux + force());
        };
        if (!states) {
          if (l.stage != Stage::Stage2) continue;
          if (l.homogeneous)
            m.eq("Mom_balance_stage2_1", steady(homFlux(shifted, i - 1, i)));
          else
            m.eq("Mom_balance_stage2_2", steady(sepFlux(shifted, i - 1, i)));
          continue;
        }
        // One balance of the four forms (mixture or phases, steady or
        // dynamic), as an upwind pair in reverse-flow mode.
        auto balance = [&](const char* name, int condition, const char* fwd, const char* rev,
                           auto flux, auto shape) {
          if (l.reverse)
            m.cond(condition, forward(i), [&] { m.eq(fwd, shape(flux(bare, i - 1, i))); },
                   [&] { m.eq(rev, shape(flux(bare, i, i + 1))); });
          else
            m.eq(name, shape(flux(shifted, i - 1, i)));
        };
        if (l.homogeneous && l.dynamicMomentum)
          balance("Mom_bal_hom_dyn", 52, "Mom_bal_hom_dyn_fwd", "Mom_bal_hom_dyn_rev", homFlux,
                  dynamic);
        else if (l.homogeneous)
          balance("Mom_bal_hom_ss", 57, "Mom_bal_hom_ss_fwd", "Mom_bal_hom_ss_rev", homFlux,
                  steady);
        else if (l.dynamicMomentum)
          balance("Mom_bal_sep_dyn", 54, "Mom_bal_sep_dyn_fwd", "Mom_bal_sep_dyn_rev", sepFlux,
                  dynamic);
        else
          balance("Mom_bal_sep_ss", 59, "Mom_bal_sep_ss_fwd", "Mom_bal_sep_ss_rev", sepFlux,
                  steady);
      }
    });

    // Pressure drop of an inner point to the next, the momentum held at it,
    // mass flows, the liquid's share of the volume flow and the roughness.
    m.block(21, [&] {
      for (int j : each(NPOINTS)) {
        if (l.reverse)
          m.cond(63, forward(j), [&] { m.eq(109, P_DROP_(j) + (P_(j + 1) - P_(j))); },
                 [&] { m.eq(110, P_DROP_(j) + (P_(j) - P_(j - 1))); });
        else
          m.eq(111, P_DROP_(j) + (P_(j + 1) - P_(j)));
      }
    });
    m.block(22, [&] {
      for (int i : each(NPOINTS)) {
        if (l.homogeneous)
          m.eq(112, MOM_(i) == 0.001 * (M_(i) * MW_(i) * VEL_(i)));
        else
          m.eq(113, MOM_(i) == 0.001 * (ML_(i) * MWL_(i) * VELL_(i) + MV_(i) * MWV_(i) * VELV_(i)));
      }
    });
    m.block(23, [&] {
      if (!l.homogeneous) {
        // Each phase at its own flow; EPS keeps the share defined at rest.
        for (int k : each(NRANGE)) m.eq(118, FM_(k) == FL_(k) * MWL_(k) + FV_(k) * MWV_(k));
        for (int k : each(NRANGE))
          m.eq(119, LAMBDA(k) == abs(FL_(k)) / RHOL_(k) /
                                     (abs(FL_(k)) / RHOL_(k) + abs(FV_(k)) / RHOV_(k) + eps));
        return;
      }
      for (int k : each(NRANGE)) m.eq(114, FM_(k) == F_(k) * MW_(k));
      for (int k : each(NRANGE)) {
        if (l.phases == Phases::Vapour)
          m.eq(115, single(LAMBDA(k)));
        else if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater)
          m.eq(116, -1.0 + LAMBDA(k));
        else
          m.eq(117, LAMBDA(k) == LF_(k) * RHO_(k) / RHOL_(k));
      }
    });
    m.block(24, [&] {
      for (int k : each(NRANGE)) m.eq(120, RELRUF_(k) == *RUFF / DIAM_(k));
    });

    // The friction procedure of every point: its liquid volume fraction and
    // the factor of its frictional drop.
    // The separated case passes the factor through a copy, DP_CONST_TORN_.
    m.block(25, [&] {
      const int statement = l.homogeneous ? 121 : 122;
      const int id = l.homogeneous ? kMomentumCall : kMomentumTwoPhaseCall;
      for (int k : each(NRANGE)) {
        m.template call<ZQProc_PPIPMOM>(statement, id, l.homogeneous ? 1 : 0, 0, nullptr,
                                        [&](ZQProc_PPIPMOM& p) {
          p.Argument(DIAM_(k));
          p.Argument(DXL);
          p.Argument(*EFF);
          p.Argument(angle);
          p.Argument(RELRUF_(k));
          p.Argument(VEL_(k));
          p.Argument(FM_(k));
          p.Argument(XDOT_(k));
          p.Argument(P_(k));
          p.Argument(LAMBDA(k));
          p.Argument(RHOML_(k));
          p.Argument(RHOMV_(k));
          p.Argument(SIGMA1_(k));
          p.Argument(VISL_(k));
          p.Argument(VISG_(k));
          p.Argument(*HLDTYP);
          p.Argument(*FRICTYP);
          p.Argument(ML_FAC1_(k));
          p.Argument(DP_CONST_(k));
        });
        if (!l.homogeneous)
          m.template call<ZQProc_PCOPY1>(123, kCopyCall, 1, 0, nullptr, [&](ZQProc_PCOPY1& p) {
            p.Argument(DP_CONST_(k));
            p.Argument(DP_CONST_TORN_(k));
          });
      }
    });
    // The pressure-drop parts of each element.  Outside reverse-flow mode the
    // last point has none: the element beyond the outlet does not exist.
    const int last = n - 1;
    // The separated case numbers its forms 10 above the homogeneous ones; its
    // end points keep the mixture's flux, its inner points take each phase's.
    // In reverse-flow mode every point has its parts, the outlet's included,
    // and the inner points' acceleration is an upwind pair.
    m.block(26, [&] {
      const int base = l.homogeneous ? 124 : 134;
      const int plain = l.reverse ? 0 : 2;
      for (int k : each(l.reverse ? range(0, n) : range(0, last))) {
        m.eq(base + plain, DP_FR_(k) == DP_CONST_(k) * VEL_(k) * (abs(VEL_(k)) + eps));
        m.eq(base + plain + 1, DP_ELV_(k) == RHOM_(k) * uec1 * (DX * sin(angle)) / ucf3);
      }
      m.eq(l.reverse ? base + 4 : base + 8,
           DP_ACC_(0) + (F_(0) + eps) * (MW_(0) * VEL_(0) - MW_(1) * VEL_(1)) /
                            (AREA_(0) * ucf3 * ucf1));
      if (l.reverse)
        m.eq(base + 5,
             DP_ACC_(n) == (F_(n) * MW_(n) * VEL_(n) - F_(n - 1) * MW_(n - 1) * VEL_(n - 1)) /
                               (AREA_(n) * ucf3 * ucf1));
      for (int i : each(NPOINTS)) {
        // From point a to point b, over the area of point i.
        auto send = [&](int statement, int a, int b) {
          auto across = [&] { return AREA_(i) * ucf3 * ucf1; };
          if (l.homogeneous)
            m.eq(statement, DP_ACC_(i) == (F_(b) * MW_(b) * VEL_(b) - F_(a) * MW_(a) * VEL_(a)) /
                                              across());
          else
            m.eq(statement,
                 DP_ACC_(i) == (FV_(b) * MWV_(b) * VELV_(b) -
                                (FL_(a) * MWL_(a) * VELL_(a) - FL_(b) * MWL_(b) * VELL_(b) +
                                 FV_(a) * MWV_(a) * VELV_(a))) /
                                   across());
        };
        if (l.reverse)
          m.cond(l.homogeneous ? 72 : 75, forward(i), [&] { send(base + 6, i - 1, i); },
                 [&] { send(base + 7, i, i + 1); });
        else
          send(base + 9, i - 1, i);
      }
    });
    // The totals over the elements.
    // In reverse-flow mode the sums start at point 1 while the inlet flows
    // backwards and take in point NPTS while the outlet does.
    m.block(27, [&] {
      auto totals = [&](int statement, int from, int to) {
        auto total = [&](auto& part) {
          return sum(range(from, to), [&](int j) { return term(part(j)); });
        };
        m.eq(statement, DPACC == total(DP_ACC_));
        m.eq(statement + 1, DPFRC == total(DP_FR_));
        m.eq(statement + 2, DPELV == total(DP_ELV_));
      };
      if (!l.reverse) {
        totals(156, 0, last);
        return;
      }
      m.cond(77, forward(0),
             [&] {
               m.cond(78, forward(n), [&] { totals(144, 0, last); }, [&] { totals(147, 0, n); });
             },
             [&] {
               m.cond(79, forward(n), [&] { totals(150, 1, last); }, [&] { totals(153, 1, n); });
             });
    });
    m.block(28, [&] {
      for (int i : each(NPOINTS)) m.eq(159, ERO_VEL_(i) * sqrt(RHOM_(i)) == *CERO_VEL);
    });

    // The end pressures: the outlet point held at the outlet stream's
    // pressure, raised steeply once the flow there passes 0.99 of the sonic
    // velocity; the inlet point below the inlet stream by DPIN.
    ZQ_REALPARAMETER& pmax = *P_MAX;
    m.block(29, [&] {
      // The sonic velocity at end point e.
      auto sonic = [&](int statement, int id, int e, auto& out) {
        m.template call<ZQProc_PPSONICH>(statement, id, 1, 10, &ComponentList,
                                         [&](ZQProc_PPSONICH& p) {
                                           p.Argument(H_(e));
                                           p.Argument(P_(e));
                                           p.Argument();
                                           p.SetDimensionSize(valueOf(ComponentList).SetSize());
                                           for (const char* c : each(ComponentList))
                                             p.Element(Z_(e, c));
                                           p.Argument(MW_(e));
                                           p.Argument(UOM);
                                           p.Argument(out);
                                         });
      };
      // Steeply raised once the flow passes 0.99 of the sonic velocity.
      auto choke = [&](auto& fraction) { return 100 * ((-0.99 + max(fraction, 0.99)) * pmax); };
      // The steep rise holds a pressure-driven flow at the sound speed; a
      // flow given past it leaves the end point faster than sound, which
      // no state of the pipe can do.
      auto refuseChoked = [&](auto& fraction, int e, auto& sonicVelocity) {
        m.refuseAnswer(
            abs(fraction) > 1.0,
            [&] {
              const std::string at = "(" + std::to_string(e) + ")";
              return PathName() + ": choked at point " + std::to_string(e) + ": the velocity VEL_" + at +
                     " = {} m/s passes the sound speed " + sonicVelocity.Name() + " = {} m/s; at that point's "
                     "state the pipe passes at most {} kmol/h against F_" + at + " = {} kmol/h: give a smaller "
                     "flow, a larger DIAM or a higher outlet pressure";
            },
            abs(VEL_(e)), sonicVelocity, abs(F_(e)) / abs(fraction), F_(e));
      };
      if (l.reverse) {
        // Either end may be the outlet.
        if (states) {
          sonic(160, kSonicInletCall, 0, SONIC_VEL_IN);
          sonic(161, kSonicOutletCall, n, SONIC_VEL_OUT);
          m.eq(162, VELFRACIN + VEL_(0) / SONIC_VEL_IN);
          m.eq(163, VELFRACOUT == VEL_(n) / SONIC_VEL_OUT);
          m.eq(164, P_(n) == OUT_P_P + choke(VELFRACOUT));
          m.eq(165, P_(0) + (DPIN - (IN_F_P + choke(VELFRACIN))));
          refuseChoked(VELFRACIN, 0, SONIC_VEL_IN);
          refuseChoked(VELFRACOUT, n, SONIC_VEL_OUT);
        } else {
          m.eq(166, P_(n) == OUT_P_P);
          m.eq(167, P_(0) + (DPIN - IN_F_P));
        }
        return;
      }
      if (states) {
        if (!l.polymer) sonic(168, kSonicStageCall, n, SONIC_VEL_OUT);
        m.eq(169, VELFRACOUT == VEL_(n) / SONIC_VEL_OUT);
        m.eq(170, P_(n) == OUT_P_P + choke(VELFRACOUT));
        refuseChoked(VELFRACOUT, n, SONIC_VEL_OUT);
      } else {
        m.eq(171, P_(n) == OUT_P_P);
      }
      m.eq(172, P_(0) + (DPIN - IN_F_P));
    });

    // Phase fractions and flows of every point.
    m.block(30, [&] {
      if (l.phases == Phases::Vapour) {
        for (int i : each(NRANGE)) m.eq(173, single(LFVOL_(i)));
        for (int i : each(NRANGE)) m.eq(174, -1.0 + VF_(i));
      } else if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater) {
        for (int i : each(NRANGE)) m.eq(175, -1.0 + LFVOL_(i));
        for (int i : each(NRANGE)) m.eq(176, single(VF_(i)));
      } else {
        for (int i : each(NRANGE)) m.eq(177, LFVOL_(i) * RHOL_(i) == LF_(i) * RHO_(i));
      }
    });
    const bool bothPhases = l.phases == Phases::VapourLiquid ||
                            l.phases == Phases::VapourLiquidFreeWater ||
                            l.phases == Phases::VapourLiquidLiquid;
    // 1 / 1e-05 in double arithmetic: one unit in the last place below 100000.
    const double blend = 99999.99999999999;
    m.block(31, [&] {
      if (!l.homogeneous) {
        // Each phase moves at its own velocity, the vapour's the liquid's
        // times the slip.  Within 1e-05 of a phase's disappearance its flow
        // fades linearly into its share of the mixture flow, so the flows stay
        // finite where the phase's volume vanishes.
        for (int i : each(NRANGE)) {
          m.eq(185, XDOT_(i) == abs(FV_(i)) * MWV_(i) / (abs(FM_(i)) + eps));
          m.eq(186, VELV_(i) == SLIP_(i) * VELL_(i));
          m.eq(187, VEL_(i) == VELL_(i) * LFVOL_(i) + VELV_(i) * (1 - LFVOL_(i)));
          m.eq(188, F_(i) == FV_(i) + FL_(i));
          m.cond(90, LFVOL_(i) < 1e-05,
                 [&] {
                   m.eq(189, FL_(i) == blend * ((1e-05 - LFVOL_(i)) * F_(i) * LF_(i)) +
                                           blend * (LFVOL_(i) * ucf1 *
                                                    (VELL_(i) * AREA_(i) *
                                                     (RHOL_(i) * LFVOL_(i)))));
                 },
                 [&] {
                   m.eq(190, FL_(i) == ucf1 * VELL_(i) * (AREA_(i) * RHOL_(i) * LFVOL_(i)));
                 });
          m.cond(91, LFVOL_(i) > 0.99999,
                 [&] {
                   m.eq(191, FV_(i) == blend * ((-0.99999 + LFVOL_(i)) * F_(i) * VF_(i)) +
                                           blend * ((1 - LFVOL_(i)) * ucf1 *
                                                    (VELV_(i) * AREA_(i) *
                                                     (RHOV_(i) * (1 - LFVOL_(i))))));
                 },
                 [&] {
                   m.eq(192, FV_(i) == ucf1 * VELV_(i) * (AREA_(i) * RHOV_(i) * (1 - LFVOL_(i))));
                 });
          m.eq(193, SLIP_(i) == max(0, 1 + 10000 * (ML_FAC1_(i) - LFVOL_(i))));
        }
        return;
      }
      for (int i : each(NRANGE)) {
        if (l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater)
          m.eq(178, single(XDOT_(i)));
        else
          m.eq(179, XDOT_(i) == VF_(i) * MWV_(i) / MW_(i));
        m.eq(180, F_(i) / ucf1 == VEL_(i) * AREA_(i) * RHO_(i));
        if (bothPhases) {
          m.eq(181, FL_(i) == LF_(i) * F_(i));
          m.eq(182, FV_(i) == VF_(i) * F_(i));
          m.eq(183, VELL_(i) == VEL_(i));
          m.eq(184, VELV_(i) == VEL_(i));
        }
      }
    });
  } else {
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
            m.eq(222, s.LF == LF_(i));
            m.eq(223, s.VF == VF_(i));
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
    // A property procedure at point i: T_, P_ and a composition in, one value out.
    auto property = [&]<class P>(P*, int statement, int id, int flag, int i, auto& composition,
                                  auto& out) {
      m.template call<P>(statement, id, flag, 0, &ComponentList, [&](P& p) {
        p.Argument(T_(i));
        p.Argument(P_(i));
        p.Argument();
        p.SetDimensionSize(valueOf(ComponentList).SetSize());
        for (const char* c : each(ComponentList)) p.Element(composition(i, c));
        p.Argument(out);
      });
    };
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

    // The outlet point: carried across the last element, which has no
    // balance of its own, and tied to the outlet stream.
    m.block(36, [&] {
      if (l.reverse) {
        // Flowing back, the outlet point takes the outlet stream's reverse
        // state and the last element's momentum balance.
        if (states) m.eq(340, OUT_P_F == F_(n));
        m.cond(125, forward(n - 1),
               [&] {
                 for (const char* c : each(ComponentList)) m.eq(341, Z_(n - 1, c) == Z_(n, c));
                 m.eq(342, H_(n) - H_(n - 1) == Q_(n) / (F_(n) + eps));
                 m.eq(343, FM_(n - 1) == FM_(n));
               },
               [&] {
                 for (const char* c : each(ComponentList)) m.eq(344, Z_(n, c) == OUT_P_ZREV(c));
                 m.eq(345, H_(n) == OUT_P_HREV);
                 m.eq(346, endSection(n, F_(n - 1) * MW_(n - 1) * VEL_(n - 1) -
                                             F_(n) * MW_(n) * VEL_(n)));
               });
        return;
      }
      if (states)
        m.template call<ZQProc_PLIMIT>(347, kOutletLimitCall, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
          p.Argument(F_(n));
          p.Argument(*ZERO);
          p.Argument(*LARGE);
          p.Argument(OUT_P_F);
        });
      m.eq(348, FM_(n - 1) == FM_(n));
      for (const char* c : each(ComponentList)) m.eq(349, Z_(n - 1, c) == Z_(n, c));
      m.eq(350, H_(n) - H_(n - 1) == Q_(n) / (F_(n) + eps));
    });
    // The separated outlet: the phases mixed by the sizes of their flows.
    m.block(37, [&] {
      if (l.homogeneous) {
        for (const char* c : each(ComponentList)) m.eq(351, OUT_P_Z(c) == Z_(n, c));
        m.eq(352, OUT_P_H == H_(n));
        return;
      }
      for (const char* c : each(ComponentList))
        m.eq(353, OUT_P_Z(c) == phaseMix(n, Y_(n, c), X_(n, c)));
      m.eq(354, OUT_P_H == phaseMix(n, HV_(n), HL_(n)));
    });
    m.block(38, [&] { m.eq(355, OUT_P_T == T_(n)); });
    m.block(39, [&] {
      if (l.stage == Stage::Stage1) m.eq(356, P_(n) == IN_F_P);
    });
    m.block(40, [&] {
      if (l.reverse) m.eq(357, P_DROP_(n) + (P_(n) - P_(n - 1)));
    });
    m.block(41, [&] { m.eq(358, IN_F_AV == OUT_P_AV); });
    m.block(42, [&] {
      if (l.reverse) m.eq(359, IN_F_AVREV == OUT_P_AVREV);
    });
    m.block(43, [&] { m.eq(360, 1.0 == OUT_P_V * RHO_(n)); });
    m.block(44, [&] {
      if (l.homogeneous)
        m.eq(361, -1.0 + OUT_P_SLIP);
      else
        m.eq(362, OUT_P_SLIP == SLIP_(n));
    });
    m.block(45, [&] {
      for (int i : each(NRANGE)) m.eq(363, L_PROF(i) == DX * index(i));
    });
    // The polymer attributes, per unit mass of polymer: zeroth moment, first
    // moment and segment amounts.  One polymer component has the balances
    // and holdups per polymer as written; with several, the attributes are
    // those of all the polymer together, so each holdup gets one balance and
    // one relation over the polymer's summed mass.  In reverse-flow mode the
    // balances are upwind pairs like the component balances, and the outlet
    // point keeps the last element's attributes either way (nothing gives
    // those of a polymer entering backwards).
    m.block(46, [&] {
      if (!l.polymer) return;
      const bool several = l.polymers > 1;
      m.template call<ZQProc_PMOLWEIGHTS>(364, kPolymerWeightsCall, 0, 0, &ComponentList,
                                          [&](ZQProc_PMOLWEIGHTS& p) {
                                            vandor::ComponentVector(p, ComponentList, MWC);
                                          });
      m.eq(365, ZMOMC_(0) == IN_F_ZMOMC);
      for (const char* s : each(SEGMENTS)) m.eq(366, SFLOWC_(0, s) == IN_F_SFLOWC(s));
      m.eq(367, SMOMC_(0) == IN_F_SMOMC);
      if (l.stage == Stage::Stage1 || l.stage == Stage::Stage2)
        for (int i : each(NPOINTS)) {
          m.eq(368, ZMOMC_(i) == IN_F_ZMOMC);
          m.eq(369, SMOMC_(i) == IN_F_SMOMC);
          for (const char* s : each(SEGMENTS)) m.eq(370, SFLOWC_(i, s) == IN_F_SFLOWC(s));
        }
      // The polymer travels with the liquid (the mixture where the flow is
      // homogeneous).  `names` are the plain balance's statement and, in
      // reverse-flow mode, the pair's condition and forms.
      struct Names {
        int plain;
        const char* pair;
        const char* forward;
        const char* backward;
      };
      auto balances = [&](const Names (&names)[3], auto& w, auto& x) {
        for (int i : each(NPOINTS)) {
          auto balance = [&](const Names& name, auto& holdup, auto& attribute) {
            // Polymer p's attribute leaving the element at point b less what
            // enters at point a.
            auto net = [&](auto flow, const char* p, int a, int b) {
              return flow(w, b) * x(b, p) * attribute(b) - flow(w, a) * x(a, p) * attribute(a);
            };
            auto write = [&](auto equation, auto flow, int a, int b) {
              if (several)
                m.eq(equation, holdup.DERIVATIVE() * hours() + sum(POLYMER, [&](const char* p) {
                                 return MWC(p) * net(flow, p, a, b);
                               }));
              else
                for (const char* p : each(POLYMER))
                  m.eq(equation, holdup.DERIVATIVE() * hours() / MWC(p) + net(flow, p, a, b));
            };
            if (l.reverse)
              m.cond(name.pair, forward(i), [&] { write(name.forward, bare, i - 1, i); },
                     [&] { write(name.backward, bare, i, i + 1); });
            else
              write(name.plain, shifted, i - 1, i);
          };
          balance(names[0], MZMOM_(i), ZMOMC_);
          balance(names[1], MSMOM_(i), SMOMC_);
          for (const char* s : each(SEGMENTS)) {
            auto segment = [&](int k) -> auto& { return SFLOWC_(k, s); };
            balance(names[2], MSEG_(i, s), segment);
          }
        }
      };
      static constexpr Names kMixture[3] = {
          {371, "Polymer_bal_hom", "Zmom_bal_hom_fwd", "Zmom_bal_hom_rev"},
          {372, "Polymer_bal_hom", "Smom_bal_hom_fwd", "Smom_bal_hom_rev"},
          {373, "Polymer_bal_hom", "Seg_bal_hom_fwd", "Seg_bal_hom_rev"}};
      static constexpr Names kLiquid[3] = {
          {374, "Polymer_bal_2p", "Zmom_bal_2p_fwd", "Zmom_bal_2p_rev"},
          {375, "Polymer_bal_2p", "Smom_bal_2p_fwd", "Smom_bal_2p_rev"},
          {376, "Polymer_bal_2p", "Seg_bal_2p_fwd", "Seg_bal_2p_rev"}};
      if (states) {
        if (l.homogeneous)
          balances(kMixture, F_, Z_);
        else
          balances(kLiquid, FL_, X_);
      }
      // Holdups: the attribute times the polymer mass plus 0.001.
      for (int i : each(NPOINTS)) {
        auto holdup = [&](int name, auto& held, auto& attribute) {
          if (several)
            m.eq(name, held == attribute * (0.001 + sum(POLYMER, [&](const char* p) {
                                               return MC_(i, p) * MWC(p);
                                             })));
          else
            for (const char* p : each(POLYMER))
              m.eq(name, held == attribute * (0.001 + MC_(i, p) * MWC(p)));
        };
        holdup(377, MZMOM_(i), ZMOMC_(i));
        holdup(378, MSMOM_(i), SMOMC_(i));
        for (const char* s : each(SEGMENTS)) holdup(379, MSEG_(i, s), SFLOWC_(i, s));
      }
      if (states && !l.reverse)
        m.template call<ZQProc_PPSONICHP>(380, kPolymerSonicCall, 1, 10, &ComponentList,
                                          [&](ZQProc_PPSONICHP& p) {
                                            p.Argument(H_(n));
                                            p.Argument(P_(n));
                                            p.Argument();
                                            p.SetDimensionSize(valueOf(ComponentList).SetSize());
                                            for (const char* c : each(ComponentList))
                                              p.Element(Z_(n, c));
                                            p.Argument(MW_(n));
                                            p.Argument(UOM);
                                            p.Argument(ZMOMC_(n));
                                            p.Argument();
                                            p.SetDimensionSize(valueOf(SEGMENTS).SetSize());
                                            for (const char* s : each(SEGMENTS))
                                              p.Element(SFLOWC_(n, s));
                                            p.Argument(SMOMC_(n));
                                            p.Argument(SONIC_VEL_OUT);
                                          });
      // The property sub-models see the point's attributes, over the segment
      // types both know (the sub-model's order).
      auto ties = [&](int first, auto& array) {
        for (int i : each(NRANGE)) {
          auto& sub = array(i);
          m.eq(first, sub.ZMOM == ZMOMC_(i));
          for (const char* s : each(sub.POLYMER_SET))
            if (valueOf(SEGMENTS) >= s) m.eq(first + 1, sub.SFLOW(s) == SFLOWC_(i, s));
          m.eq(first + 2, sub.SMOM == SMOMC_(i));
        }
      };
      switch (l.phases) {
        case Phases::Liquid: ties(381, PLIQ_); break;
        case Phases::LiquidFreeWater: ties(384, PLIQW_); break;
        case Phases::VapourLiquid: ties(387, PFLASH2_); break;
        case Phases::VapourLiquidFreeWater: ties(390, PFLASH2W_); break;
        case Phases::VapourLiquidLiquid: ties(393, PFLASH3_); break;
        default: break;
      }
      // The pure polymer.
      auto polymer = [&](const char* c) { return valueOf(POLYMER) >= c; };
      for (const char* c : each(ComponentList))
        if (!polymer(c)) m.eq(396, term(X_P_(c)));
      for (const char* p : each(POLYMER)) m.eq(397, -1.0 + X_P_(p));
      // Liquid properties the polymer changes, with x the liquid's
      // composition and mw its molar weight (the mixture's where the whole
      // stream is liquid).  A vapour carries no polymer properties.
      auto withAttributes = [&]<class P>(P*, int statement, int id, int flag, int i,
                                         auto composition, auto& out) {
        m.template call<P>(statement, id, flag, 0, &ComponentList, [&](P& p) {
          p.Argument(T_(i));
          p.Argument(P_(i));
          p.Argument();
          p.SetDimensionSize(valueOf(ComponentList).SetSize());
          for (const char* c : each(ComponentList)) p.Element(composition(c));
          p.Argument(ZMOMC_(i));
          p.Argument();
          p.SetDimensionSize(valueOf(SEGMENTS).SetSize());
          for (const char* s : each(SEGMENTS)) p.Element(SFLOWC_(i, s));
          p.Argument(SMOMC_(i));
          p.Argument(out);
        });
      };
      constexpr ZQProc_PVISC_MOL_LIQP* viscosity = nullptr;
      constexpr ZQProc_PDENS_MOL_LIQP* density = nullptr;
      constexpr ZQProc_PSURF_TENS* tension = nullptr;
      const bool liquidOnly = l.phases == Phases::Liquid || l.phases == Phases::LiquidFreeWater;
      const int first = liquidOnly ? 399 : 410;
      for (int i : each(NRANGE)) {
        if (l.phases == Phases::Vapour) break;
        auto liquid = [&](const char* c) -> auto& { return liquidOnly ? Z_(i, c) : X_(i, c); };
        auto& mw = liquidOnly ? MW_(i) : MWL_(i);
        if (!l.userLiquidViscosity) {
          // Without liquid (the wide vapour fraction above 1) a fixed 0.3.
          auto byVapourFraction = [&](int name, auto& flash, int id) {
            const int then = name == 150 ? 406 : 408;
            m.cond(name, flash(i).VFW <= 1,
                   [&] { withAttributes(viscosity, then, id, 0, i, liquid, VISL_(i)); },
                   [&] { m.eq(then + 1, -0.3 + VISL_(i)); });
          };
          switch (l.phases) {
            case Phases::Liquid:
            case Phases::LiquidFreeWater:
              withAttributes(viscosity, 398, kPolymerViscosity398, 1, i, liquid, VISL_(i));
              break;
            case Phases::VapourLiquidLiquid:
              byVapourFraction(150, PFLASH3_, kPolymerViscosity406);
              break;
            case Phases::VapourLiquidFreeWater:
              byVapourFraction(151, PFLASH2W_, kPolymerViscosity408);
              break;
            default:
              byVapourFraction(151, PFLASH2_, kPolymerViscosity408);
              break;
          }
        }
        property(tension, first, liquidOnly ? kPolymerTension399 : kPolymerTension410, 1, i, X_NP_,
                 SIGMA_NP_(i));
        withAttributes(density, first + 1, liquidOnly ? kPolymerDensity400 : kPolymerDensity411, 1,
                       i, [&](const char* c) -> auto& { return X_P_(c); }, RHOPOL_(i));
        for (const char* c : each(ComponentList))
          if (!polymer(c)) m.eq(first + 2, X_NP_(i, c) == liquid(c));
        for (const char* p : each(POLYMER)) m.eq(first + 3, term(X_NP_(i, p)));
        // Parachor rule over the segment types.  Several polymer components
        // take the pure polymer's mean molar weight at the composition its
        // density is taken at.
        auto weighted = sum(SEGMENTS, [&](const char* s) { return PS(s) * SFLOWC_(i, s); });
        auto amount = sum(SEGMENTS, [&](const char* s) { return term(SFLOWC_(i, s)); });
        auto parachor = [&](auto&& polymerWeight) {
          m.eq(first + 4, SIGMA_P_(i) == 0.001 * pow(0.001 * ((weighted / amount) * RHOPOL_(i) *
                                                               (polymerWeight * ZMOMC_(i))),
                                                     4));
        };
        if (several)
          parachor(sum(POLYMER, [&](const char* p) { return X_P_(p) * MWC(p); }) /
                   sum(POLYMER, [&](const char* p) { return term(X_P_(p)); }));
        else
          for (const char* p : each(POLYMER)) parachor(MWC(p));
        // The polymer's mass fraction, over all its components.
        if (several)
          m.eq(first + 5,
               WP(i) == sum(POLYMER, [&](const char* p) { return liquid(p) * MWC(p); }) / mw);
        else
          for (const char* p : each(POLYMER)) m.eq(first + 5, WP(i) == liquid(p) * MWC(p) / mw);
        m.eq(first + 6, SIGMA1_(i) == WP(i) * SIGMA_P_(i) + (1 - WP(i)) * SIGMA_NP_(i));
      }
      m.eq(417, ZMOMC_(n - 1) == ZMOMC_(n));
      m.eq(418, SMOMC_(n - 1) == SMOMC_(n));
      for (const char* s : each(SEGMENTS)) m.eq(419, SFLOWC_(n - 1, s) == SFLOWC_(n, s));
      m.eq(420, OUT_P_ZMOMC == ZMOMC_(n));
      m.eq(421, OUT_P_SMOMC == SMOMC_(n));
      for (const char* s : each(SEGMENTS)) m.eq(422, OUT_P_SFLOWC(s) == SFLOWC_(n, s));
    });
  }
}
