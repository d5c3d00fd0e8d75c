// The relief flow methods: what every model of this folder shares.  Each
// flow method is a complete model held by the relief valve block as the
// one element of a flow-method array (FSIMPLE, FVAP, FSC, ...); the block
// ties the method's inputs (inlet state, area ratio, exit pressure ratio)
// to its own values, equates FLUX with its absolute mass flux and reads
// CRITICAL_FLOW back.  A method sees only its own members and can stand
// alone with those inputs fixed.  Conventions of the family:
//  - Structural choices (option tests, presence ranges, INITIALIZE and
//    CONSTANTSIGMA tests) are taken when the equations are set up and kept
//    until the next set-up: JacPattern, Residuals and Jacobian follow the
//    set-up's choice, so a later option change cannot move entries off
//    their registered places.  Run-time conditions (critical or not) are
//    decided afresh at every evaluation, under the names the integrator
//    reports, the generated "ZQ_If<n>" or a name of their own.
//  - No divisor, logarithm or root is guarded beyond what the equations
//    hold themselves: a zero divisor gives a non-finite residual, which the
//    host reports by model and equation name.
//  - The pieces below (the layout taken at set-up, the regime branch, the
//    heat-capacity calls and their polymer variant) are written here once.
#pragma once
#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "framework/framework.h"
#include "models/common/component_vector.h"
#include "models/common/start_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vandor::relief {

// In the walk: the model's throat or reference flash, whichever kind its
// options made (ENTR_A2, ENTR_EA2, ENTR_A3 where the model has it), tied
// to the model: its ties both ways around its own starts.
template <class Model>
void ThroatFlashStarts(Starter& s, Model& model) {
  // Each tied before the steps that read the throat's phases: the walk
  // walks a sub-model only once its holder's equations give nothing more.
  TiedEach(s, model.ENTR_A2, model.ZQ_ENTR_A2_SET1);    // two phases
  TiedEach(s, model.ENTR_EA2, model.ZQ_ENTR_EA2_SET1);  // electrolytes
  if constexpr (requires { model.ENTR_A3; }) TiedEach(s, model.ENTR_A3, model.ZQ_ENTR_A3_SET1);  // three phases
}

// In the walk, first under true components: the generation the model's
// electrolyte flash holds (its own statement gives it, whatever the
// state), which the holder reads to put its feed per true mole.
template <class Model>
void GenerationStarts(Starter& s, Model& model) {
  TiedEach(s, model.ENTR_EA2, model.ZQ_ENTR_EA2_SET1);  // before the walk gives the feed
}

// In the walk: the heat capacities at the inlet, as their procedures give
// them (the vapour's at constant pressure and volume, the liquid's or the
// two liquids'; whichever the model's options made).
inline void HeatCapacityCalls(Starter& s) {
  for (const char* call : {"VapHeatCapConP", "VapHeatCapConV", "InletLiqMolarHeatCap",
                           "InletLiqMolarHeatCap1", "InletLiqMolarHeatCap2"})
    s.call(call);  // ahead of the steps that read them: the walk runs its calls after its equations
}

// The flowsheet-wide constants and the unit factors of the two-phase
// methods (Schmidt-Westphal, frozen flow, ...): their first members, in
// this order, with the defaults 1 to 6 of the links and the factors' own
// values under the model's sequence numbers.
struct UnitConstants {
  ZQ_Global<ZQ_REALPARAMETER> EPS, LARGE, ONE, UCF12, UCF3, ZERO;
  ZQ_REALPARAMETER GJ_TO_MJ, MJ_TO_J, KJ_TO_J;

  template <class R>
  void constantMembers(R& r) {
    r(EPS, "EPS", nullptr);
    r(LARGE, "LARGE", nullptr);
    r(ONE, "ONE", nullptr);
    r(UCF12, "UCF12", nullptr);
    r(UCF3, "UCF3", nullptr);
    r(ZERO, "ZERO", nullptr);
    r(GJ_TO_MJ, "GJ_TO_MJ", nullptr);
    r(MJ_TO_J, "MJ_TO_J", nullptr);
    r(KJ_TO_J, "KJ_TO_J", nullptr);
  }
  template <class A>
  void constantDefaults(A& a) {
    a(1, *EPS, 1e-05);
    a(2, *LARGE, 1e30);
    a(3, *ONE, 1.0);
    a(4, *UCF12, 273.15);
    a(5, *UCF3, 100000.0);
    a(6, *ZERO, 0.0);
  }
  // Statements seq to seq + 2.
  template <class A>
  void unitFactors(A& a, int seq) {
    a(seq, GJ_TO_MJ.VALUE(), 1000.0);
    a(seq + 1, MJ_TO_J.VALUE(), 1000000.0);
    a(seq + 2, KJ_TO_J.VALUE(), 1000.0);
  }
};

// One branch of a flow-regime choice: `tie` under its statement, then the
// critical-flow flag, 1 on the critical branch (the residual -1.0 + flag)
// and 0 otherwise (the single-term equation).
template <class M, class TieName, class Tie, class FlagName, class Flag>
void RegimeBranch(M& m, TieName tieName, const Tie& tie, FlagName flagName, Flag& flag,
                  bool critical) {
  using namespace vandor::dsl;
  m.eq(tieName, tie);
  if (critical)
    m.eq(flagName, -1.0 + flag);
  else
    m.eq(flagName, single(flag));
}

// A phase property at the inlet state: temperature, pressure, the
// composition over the component list, then the output.
template <class P, class M, class Model, class Composition, class Out>
void PhaseCall(M& m, const char* name, int id, int flag, Model& model, Composition& x, Out& out) {
  m.template call<P>(name, id, flag, 0, &model.ComponentList, [&](P& p) {
    p.Argument(model.T);
    p.Argument(model.P);
    vandor::ComponentVector(p, model.ComponentList, x);
    p.Argument(out);
  });
}

// The same with the polymer attributes after the composition: the zeroth
// moment, the segment flows over SEGMENTS and the first moment.
template <class P, class M, class Model, class Composition, class Out>
void PolymerPhaseCall(M& m, const char* name, int id, int flag, Model& model, Composition& x,
                      Out& out) {
  m.template call<P>(name, id, flag, 0, &model.ComponentList, [&](P& p) {
    p.Argument(model.T);
    p.Argument(model.P);
    vandor::ComponentVector(p, model.ComponentList, x);
    p.Argument(model.ZMOMC);
    p.Argument();
    p.SetDimensionSize(vandor::dsl::valueOf(model.SEGMENTS).SetSize());
    for (const char* s : vandor::dsl::each(model.SEGMENTS)) p.Element(model.SFLOWC(s));
    p.Argument(model.SMOMC);
    p.Argument(out);
  });
}

// Whether `option` reads `text`, letter case ignored: its final value
// (fv()) when `final`, else its value (v()).
inline bool Reads(const ZQ_STRINGPARAMETER& option, const char* text, bool final) {
  return KRValue::CompareCI(final ? option.fv() : option.v(), text) == 0;
}

// The layout a model's options give, taken when the equations are set up
// and kept by the other operations until the next set-up; before any
// set-up they read it from the options' current values.  `current(final)`
// gives the layout of the options (fv() when final, else v()).
template <class M, class Layout, class Current>
const Layout& TakeLayout(const M& m, Layout& layout, bool& decided, Current&& current) {
  if (m.kind == vandor::eq::Kind::SetUp) {
    layout = current(false);
    decided = true;
  } else if (!decided) {
    layout = current(true);
  }
  return layout;
}

// The inlet liquid's molar heat capacities by one procedure: over X into
// CP_L0_MOL for one liquid, over X1 and X2 into CP_L0_MOL1 and
// CP_L0_MOL2 for two; `call(name, k, x, out)` makes statement k of the
// three.  The plain and the polymer procedure use the same names.
template <class Model, class Call>
void LiquidHeatCapacities(bool oneLiquid, bool twoLiquids, Model& model, Call&& call) {
  if (oneLiquid) call("InletLiqMolarHeatCap", 0, model.X, model.CP_L0_MOL);
  if (twoLiquids) {
    call("InletLiqMolarHeatCap1", 1, model.X1, model.CP_L0_MOL1);
    call("InletLiqMolarHeatCap2", 2, model.X2, model.CP_L0_MOL2);
  }
}

// Even shares over the component list, one sequence number for the loop;
// an empty list assigns nothing.
template <class A, class Model, class Composition>
void EvenShares(A& a, int seq, Model& model, Composition& x) {
  for (const char* c : vandor::dsl::each(model.ComponentList))
    a(seq, x(c), 1.0 / vandor::SizeOfSet((*model.ComponentList).Components.v()));
}

}  // namespace vandor::relief
