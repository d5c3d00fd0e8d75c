// The distributed pipe sub-model's equations: 46 blocks in a fixed order,
// each keeping its number when the options leave it empty.  They run in two
// halves, blocks 1 to 31 (geometry, the inlet point, the balances, heat,
// momentum and pressure drop, the phase fractions) and 32 to 46 (the points'
// property sub-models and properties, the outlet point, the polymer
// attributes), each instantiated in units of its own
// (pipe_int2_blocks_*.cpp, the only files that include this header).  Each
// half takes its runs of blocks in turn (pipe_int2_blocks_*.h), handing each
// the layout and the forms they share.
#pragma once
#include "boundary/dsl.h"
#include "boundary/setup_choice.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_ends_flows.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_geometry_balances.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_holdups_heat.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_momentum.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_outlet.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_polymer.h"
#include "models/pipes/pipe_int2/pipe_int2_blocks_properties.h"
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
      vandor::eq::SetUpChoice(m, m_layout, m_decided, [this] { return CurrentLayout(); });

  // What both halves take.
  ZQ_REALPARAMETER& eps = *EPS;
  ZQ_REALPARAMETER& ucf1 = *UCF1;
  ZQ_REALPARAMETER& ucf3 = *UCF3;
  // Hours into model time units.
  auto hours = [&] { return 3600 / TIMESCALER; };

  // Reverse-flow mode chooses each upwind form at run time: forward while
  // the flow at point j ("Local-Flow") or the larger end flow
  // ("InletOutlet-Flow") is not below -EPS; any other basis text gives the
  // reverse form everywhere.  Both tests stand EPS, the flow the plain forms
  // shift theirs by, below rest: at rest every flow is 0 within its
  // round-off, of either sign, and a test at 0 switched every pair with
  // it, back and forth, while the pipe stood still.
  // Which flow each pair tests: an element's pairs (its balances, its
  // point's momentum, drop and acceleration, its liquid's flow relation)
  // and the outlet point's the flow at the point before, the one that
  // enters the element on its inlet side; the inlet point's its own.  A
  // point's flow stands for the face after it in the forward forms and
  // the face before it in the reverse ones, so that on either side of
  // such a test the flow tested is the one at the same face, and no
  // pair's form moves what it tests.  Tested on its own flow, as written,
  // an element that gas enters from both ends (a pipe filling as its
  // outlet's pressure rises, its outlet's flow turned first) had no form
  // to stand on: its forward one drove its flow below -EPS, over the face
  // after it, its reverse one above, over the face before it, and the run
  // switched back and forth there.  Tested on the flow before it, it
  // keeps the forward form, its own flow the face after it entering it,
  // which the next point's reverse form takes too.  The tests pass along
  // the pipe one face at a time as the turn does, the inlet's last.
  // The liquid set turns as one piece (`asOne`): under the local flows'
  // test each pair stays forward while any flow from the one it tests to
  // the last element's inflow stands at -EPS or above, so that no element
  // turns before the ones after it (under the end flows' test every pair
  // turns on the larger end flow, and the end points with them, without
  // passing over: `turning` is not the liquid set's).  A point's flow stands for another face in each form, and a
  // liquid-full element turned ahead of the next one took the faces that
  // element takes: the first element's reverse flow relation F_(1) =
  // F_(2) (...) and the second's forward F_(2) = F_(1) (...) tie the same
  // two flows, which meet at rest alone, one section held by two momentum
  // balances and another by none, and the run stood at rest while the
  // pressures parted (at_rest_test.cpp's ThroughZeroSteps).  A liquid
  // that does not give with pressure carries one flow along the pipe near
  // rest (the flow relation's fill correction fades there,
  // holdupAndHeatBlocks), so the whole pipe's flows pass -EPS together.
  // A liquid beside a vapour ("Vapor-Liquid") turns so too: with each
  // element's pairs turning on its own flow, a pipe losing heat driven
  // both ways stood a step at rest, its pressures parting, before the
  // further elements turned.  Two liquids beside a vapour
  // ("Vapor-Liquid-Liquid") turn so under
  // the local flows' test: cut at once and losing heat, the first element,
  // cooling, drew liquid back while the later ones still drained at some
  // 100 kmol/h, and the second element's reverse forms, turned on that,
  // took a flow of 121 kmol/h for the face the first element's outflow
  // stood for (README).
  ZQ_STRINGPARAMETER& basis = *FLOWREVBASIS;
  auto forward = [&](int j) {
    const int last = l.asOne && j < l.npts ? l.npts - 1 : j;
    const auto flow = setmax(range(j, last), [&](int k) -> auto& { return F_(k); });
    return ("Local-Flow" == basis && flow >= -eps) || ("InletOutlet-Flow" == basis && F_MAX >= -eps);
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
  // The size of a flow as an end point's energy balance weighs its duty
  // against: the flow itself where it is well forward, never below EPS,
  // and smooth (no switch of its own).
  auto size = [&](const auto& flow) { return sqrt(sqr(flow) + sqr(eps)); };
  // A share that an end point's forward form keeps in its reverse one as
  // its own flow passes the turn: 1 down to -2 EPS, 0 from -3 EPS on, and
  // between them the smooth step s^2 (3 - 2 s) of s = (flow + 3 EPS) / EPS,
  // whose slope vanishes at both ends.  The pairs turn where the flow they
  // test passes -EPS, and the flows along the pipe stand within some EPS
  // of each other there (near rest the liquid's shrinking as it cools
  // parts them): from the turn down to -2 EPS an end point's reverse form
  // is its forward one, so that its state runs on through the turn.
  auto turn = [&](const auto& flow) {
    const auto s = min(max((flow + 3 * eps) / eps, 0), 1);
    return sqr(s) * (3 - 2 * s);
  };
  // An upwind pair at point j (conditional `condition`): its forward form
  // while the test holds, its reverse one below.  Turning (the end flows'
  // test, the duty following the points' temperatures), the reverse side
  // holds, down to -5 EPS of the larger end flow (conditional `turned`), a
  // form that passes from the forward one to the reverse one over the
  // pair's own flow as under the local flows' test (`turn`: the forward
  // form alone down to -2 EPS, the reverse one from -3 or -4 EPS on).
  // Where the flows along the pipe stand within some EPS of each other
  // near rest, at the switch at -EPS the form in force is the forward one,
  // and at -5 EPS the reverse one: at both the forms meet with their
  // values and slopes.  A pipe losing heat parts them further (an element
  // filling as it cools), and on the branches between the switches the
  // flows stand at rest (README).  Under that test every pair turns at one switch, and as
  // written the restart there moved the end points' temperatures, duties
  // and flashes at once.  The end points take it, and the elements a
  // vapour's liquid fills their flow relation; the other pairs of the
  // elements turn at the switch as written (README).  Each passing form
  // reads only what its pair's two forms read.
  auto upwind = [&](int condition, const char* turned, int j, auto&& ahead, auto&& passing,
                    auto&& back) {
    if (!l.turning) {
      m.cond(condition, forward(j), ahead, back);
      return;
    }
    m.cond(condition, forward(j), ahead, [&] { m.cond(turned, F_MAX >= -5 * eps, passing, back); });
  };
  if constexpr (First == 1) {
    const SharedForms forms{forward, bare, shifted, phaseMix, endSection, hours, nullptr, size, turn, upwind};
    geometryAndBalanceBlocks(m, l, forms);
    holdupAndHeatBlocks(m, l, forms);
    momentumBlocks(m, l, forms);
    endPressureAndFlowBlocks(m, l);
  } else {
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
    const SharedForms forms{forward, bare, shifted, phaseMix, endSection, hours, property, size, turn, upwind};
    propertyBlocks(m, l, forms);
    outletBlocks(m, l, forms);
    polymerBlocks(m, l, forms);
  }
}
