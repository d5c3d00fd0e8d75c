// The polymer attribute block of the two-point pipes (POLYMERPROP "Yes").
//
// The stream's polymer attributes (zeroth moment ZMOMC, segment amounts
// SFLOWC(s), first moment SMOMC, per unit mass of polymer) pass from inlet
// to outlet unchanged, or with PFREFFECT "Yes" one TAU later through the
// plug-flow delay.  With them the liquid viscosities and the polymer's
// molar density come from the polymer property procedures, the polymer's
// surface tension from the segment parachors PS(s), and the liquid surface
// tension mixes polymer and non-polymer parts by the polymer's weight
// fraction.  The selected property sub-models get the same attributes
// (the sub-models' ZMOM, SFLOW, SMOM are the pipe's ZMOMC, SFLOWC, SMOMC).
//
// One polymer component; what the block leaves out: models/pipes/README.md.
//
// Include only where a pipe's equations are defined.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/plug_flow_statements.h"
#include "models/pipes/two_point/phase_case.h"
#include "platform/base/property_procedures.h"

namespace vandor::pipes::two_point {

template <class M, class Pipe>
void PolymerAttributes(M& m, Pipe& p, const TwoPointLayout& l, const PolymerNumbers& n) {
  using namespace vandor::dsl;
  m.block(n.block, [&] {
    if (!l.polymerBlock) return;
    const int s = n.first;
    m.template call<ZQProc_PMOLWEIGHTS>(s, n.weights, 0, 0, &p.ComponentList,
                                        [&](ZQProc_PMOLWEIGHTS& w) {
                                          vandor::ComponentVector(w, p.ComponentList, p.MWC);
                                        });
    if (!l.reverse) {
      m.eq(s + 1, p.IN_F_ZMOMC == p.ZMOMC_IN);
      for (const char* g : each(p.SEGMENTS)) m.eq(s + 2, p.IN_F_SFLOWC(g) == p.SFLOWC_IN(g));
      m.eq(s + 3, p.IN_F_SMOMC == p.SMOMC_IN);
      m.eq(s + 4, p.OUT_P_ZMOMC == p.ZMOMC_OUT);
      for (const char* g : each(p.SEGMENTS)) m.eq(s + 5, p.OUT_P_SFLOWC(g) == p.SFLOWC_OUT(g));
      m.eq(s + 6, p.OUT_P_SMOMC == p.SMOMC_OUT);
    }
    if (l.delay) {
      using vandor::reactor::HoursSpan;
      m.eq(s + 7, p.ZMOMDELAY == p.ZMOMC_OUT);
      for (const char* g : each(p.SEGMENTS)) m.eq(s + 8, p.SFLOWDELAY(g) == p.SFLOWC_OUT(g));
      m.eq(s + 9, p.SMOMDELAY == p.SMOMC_OUT);
      m.eq(s + 10, p.ZMOMDELAY == delay(p.ZMOMC_IN, HoursSpan(p)));
      for (const char* g : each(p.SEGMENTS))
        m.eq(s + 11, p.SFLOWDELAY(g) == delay(p.SFLOWC_IN(g), HoursSpan(p)));
      m.eq(s + 12, p.SMOMDELAY == delay(p.SMOMC_IN, HoursSpan(p)));
    } else {
      m.eq(s + 13, p.ZMOMC_IN == p.ZMOMC_OUT);
      for (const char* g : each(p.SEGMENTS)) m.eq(s + 14, p.SFLOWC_IN(g) == p.SFLOWC_OUT(g));
      m.eq(s + 15, p.SMOMC_IN == p.SMOMC_OUT);
    }
    // The pure polymer's composition: 1 on each polymer, 0 elsewhere.
    auto polymer = [&](const char* c) { return valueOf(p.POLYMER) >= c; };
    for (const char* c : each(p.ComponentList))
      if (!polymer(c)) m.eq(s + 16, term(p.X_P_(c)));
    for (const char* c : each(p.POLYMER)) m.eq(s + 17, -1.0 + p.X_P_(c));

    // The sixteen property statements, on the mixture where the whole stream
    // is liquid and on the liquid otherwise.
    const bool mixture = l.phases == PhaseCase::Liquid || l.phases == PhaseCase::LiquidFreeWater;
    const int f = mixture ? s + 18 : s + 34;
    const int* ids = mixture ? n.mixture : n.liquid;
    // A statement at one end: temperature, pressure, a composition, the
    // attributes when `attributes`, then its output.
    auto statement = [&]<class Proc>(Proc*, int number, int id, int flag, auto& t, auto& pr,
                                      auto composition, bool attributes, auto& zmom,
                                      auto& sflow, auto& smom, auto& out) {
      m.template call<Proc>(number, id, flag, 0, &p.ComponentList, [&](Proc& c) {
        c.Argument(t);
        c.Argument(pr);
        c.Argument();
        c.SetDimensionSize(valueOf(p.ComponentList).SetSize());
        for (const char* k : each(p.ComponentList)) c.Element(composition(k));
        if (attributes) {
          c.Argument(zmom);
          c.Argument();
          c.SetDimensionSize(valueOf(p.SEGMENTS).SetSize());
          for (const char* g : each(p.SEGMENTS)) c.Element(sflow(g));
          c.Argument(smom);
        }
        c.Argument(out);
      });
    };
    constexpr ZQProc_PVISC_MOL_LIQP* viscosity = nullptr;
    constexpr ZQProc_PSURF_TENS* tension = nullptr;
    constexpr ZQProc_PDENS_MOL_LIQP* density = nullptr;
    auto pure = [&](const char* c) -> auto& { return p.X_P_(c); };
    auto end = [&](bool inlet) {
      auto& t = inlet ? p.T_IN : p.T_OUT;
      auto& pr = inlet ? p.P_IN : p.P_OUT;
      auto& zmom = inlet ? p.ZMOMC_IN : p.ZMOMC_OUT;
      auto& sflow = inlet ? p.SFLOWC_IN : p.SFLOWC_OUT;
      auto segment = [&](const char* g) -> auto& { return sflow(g); };
      auto& smom = inlet ? p.SMOMC_IN : p.SMOMC_OUT;
      auto& xnp = inlet ? p.X_NP_IN : p.X_NP_OUT;
      auto nonPolymer = [&](const char* c) -> auto& { return xnp(c); };
      auto& x = mixture ? (inlet ? p.Z_IN : p.Z_OUT) : (inlet ? p.X_IN : p.X_OUT);
      auto branch = [&](const char* c) -> auto& { return x(c); };
      auto& mw = mixture ? (inlet ? p.MW : p.MW_OUT) : (inlet ? p.MWL : p.MWL_OUT);
      auto& rhopol = inlet ? p.RHOPOL_IN : p.RHOPOL_OUT;
      auto& sigmaP = inlet ? p.SIGMA_P_IN : p.SIGMA_P_OUT;
      auto& sigmaNP = inlet ? p.SIGMA_NP_IN : p.SIGMA_NP_OUT;
      auto& wp = inlet ? p.WPIN : p.WPOUT;
      auto& sigma = inlet ? p.SIGMA1_IN : p.SIGMA1;
      const int e = inlet ? f + 2 : f + 9;
      const int k = inlet ? 2 : 4;
      statement(tension, e, ids[k], 1, t, pr, nonPolymer, false, zmom, segment, smom, sigmaNP);
      statement(density, e + 1, ids[k + 1], 1, t, pr, pure, true, zmom, segment, smom, rhopol);
      for (const char* c : each(p.ComponentList))
        if (!polymer(c)) m.eq(e + 2, xnp(c) == x(c));
      for (const char* c : each(p.POLYMER)) m.eq(e + 3, term(xnp(c)));
      // Parachor rule: the segments' mean parachor, weighted by amount.
      for (const char* c : each(p.POLYMER)) {
        auto weighted = sum(p.SEGMENTS, [&](const char* g) { return p.PS(g) * sflow(g); });
        auto amount = sum(p.SEGMENTS, [&](const char* g) { return term(sflow(g)); });
        m.eq(e + 4, sigmaP == 0.001 * pow(0.001 * (((weighted / amount) * rhopol) *
                                                   (p.MWC(c) * zmom)),
                                          4));
      }
      for (const char* c : each(p.POLYMER)) m.eq(e + 5, wp == branch(c) * p.MWC(c) / mw);
      m.eq(e + 6, sigma == wp * sigmaP + (1 - wp) * sigmaNP);
    };
    auto viscosityAt = [&](bool inlet) {
      auto& x = mixture ? (inlet ? p.Z_IN : p.Z_OUT) : (inlet ? p.X_IN : p.X_OUT);
      auto branch = [&](const char* c) -> auto& { return x(c); };
      auto& sflow = inlet ? p.SFLOWC_IN : p.SFLOWC_OUT;
      auto segment = [&](const char* g) -> auto& { return sflow(g); };
      statement(viscosity, inlet ? f : f + 1, ids[inlet ? 0 : 1], 0, inlet ? p.T_IN : p.T_OUT,
                inlet ? p.P_IN : p.P_OUT, branch, true, inlet ? p.ZMOMC_IN : p.ZMOMC_OUT, segment,
                inlet ? p.SMOMC_IN : p.SMOMC_OUT, inlet ? p.VISL_IN : p.VISL);
    };
    viscosityAt(true);
    viscosityAt(false);
    end(true);
    end(false);

    // The selected sub-models see the attributes, over the segments both
    // know (the sub-model's order).
    auto ties = [&](int first, auto& in, auto& out) {
      auto tie = [&](int t, auto& sub, auto& zmom, auto& sflow, auto& smom) {
        m.eq(t, sub.ZMOM == zmom);
        for (const char* g : each(sub.POLYMER_SET))
          if (valueOf(p.SEGMENTS) >= g) m.eq(t + 1, sub.SFLOW(g) == sflow(g));
        m.eq(t + 2, sub.SMOM == smom);
      };
      tie(first, in(1), p.ZMOMC_IN, p.SFLOWC_IN, p.SMOMC_IN);
      tie(first + 3, out(1), p.ZMOMC_OUT, p.SFLOWC_OUT, p.SMOMC_OUT);
    };
    switch (l.phases) {
      case PhaseCase::Liquid: ties(s + 50, p.PLIQI, p.PLIQO); break;
      case PhaseCase::LiquidFreeWater: ties(s + 56, p.PLIQWI, p.PLIQWO); break;
      case PhaseCase::VapourLiquid: ties(s + 62, p.PFLASH2I, p.PFLASH2O); break;
      case PhaseCase::VapourLiquidFreeWater: ties(s + 68, p.PFLASH2WI, p.PFLASH2WO); break;
      case PhaseCase::VapourLiquidLiquid: ties(s + 74, p.PFLASH3I, p.PFLASH3O); break;
      default: break;
    }
  });
}

}  // namespace vandor::pipes::two_point
