// The distributed pipe sub-model's blocks 20 to 28: momentum balances, the
// friction procedure and the pressure-drop parts and totals.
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
void ZQ_PIPE_INT2::momentumBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& forward = forms.forward;
  const auto& bare = forms.bare;
  const auto& shifted = forms.shifted;
  const auto& hours = forms.hours;
  const int n = l.npts;
  const bool states = l.states;
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_REALPARAMETER& ucf3 = *UCF3;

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
          m.cond(condition, forward(i - 1), [&] { m.eq(fwd, shape(flux(bare, i - 1, i))); },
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
        m.cond(63, forward(j - 1), [&] { m.eq(109, P_DROP_(j) + (P_(j + 1) - P_(j))); },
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
  // The friction procedure's coefficient is the element's resistance to
  // its velocity, f Re mu L / (2 D^2) / EFF^2, and the drop is that times
  // the velocity: the law's own at every flow, laminar near rest, odd and
  // smooth through zero flow, and nowhere divided by the velocity, so that
  // neither the drop nor the coefficient grows as the flow comes to rest.
  m.block(26, [&] {
    const int base = l.homogeneous ? 124 : 134;
    const int plain = l.reverse ? 0 : 2;
    for (int k : each(l.reverse ? range(0, n) : range(0, last))) {
      m.eq(base + plain, DP_FR_(k) == DP_CONST_(k) * VEL_(k));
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
        m.cond(l.homogeneous ? 72 : 75, forward(i - 1), [&] { send(base + 6, i - 1, i); },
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
}
