// The distributed pipe sub-model's block 46: the polymer attributes.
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
void ZQ_PIPE_INT2::polymerBlocks(M& m, const Layout& l, const Forms& forms) {
  using namespace vandor::dsl;
  const auto& forward = forms.forward;
  const auto& bare = forms.bare;
  const auto& shifted = forms.shifted;
  const auto& hours = forms.hours;
  const auto& property = forms.property;
  const int n = l.npts;
  const bool states = l.states;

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
            m.cond(name.pair, forward(i - 1), [&] { write(name.forward, bare, i - 1, i); },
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
