// Relief valve block: its starts from the feed (boundary/starts.h).  The
// feed passes into the block's inlet, the inlet flashes start from it and
// give the inlet's phases back, the balances carry the inlet to the
// outlet, the outlet flash starts from the outlet's pressure, composition
// and enthalpy (or entropy) and gives its phases back, and the flow
// method starts from the inlet and exit it is tied to.  The flux back,
// the feed's mass flow, the outlet's density, the ports' states, the
// availabilities and what else no later step reads then follow in the
// equations' own order.
#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "models/relief/psv_base/psv_base.h"
#include "models/common/start_steps.h"
#include "models/relief/relief_common.h"
#include "platform/zek/zek_messages.h"

void ZQ_PSV_BASE::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  const Structure& l = m_structure;
  auto& list = ComponentList;
  // Each property model or method that exists, tied to the block where
  // it comes (the walk would walk every sub-model at once).
  auto tied = [&](auto& array, ZQ_INTEGERSET& set) { vandor::TiedEach(s, array, set); };

  // The feed into the inlet: the feed port forward (with or without
  // reverse flow), the product port's reverse state when the flow comes
  // back; of the two branches of "ZQ_If9" only the one in force at the
  // given pressures gives.
  s.give(P, IN_F.P);   // forward: the walk would take P from an inlet flash's P the user gave
  for (const char* c : each(list)) s.give(Z(c));  // the inlet flashes' ties read Z, before the walk runs

  // The static inlet (INLETSTAGPRESSURE "No"), at the block's T and P.
  tied(PVAPIN, ZQ_PVAPIN_SET1);
  tied(PLIQIN, ZQ_PLIQIN_SET1);
  tied(PELIQIN, ZQ_PELIQIN_SET1);
  tied(PFLASH2IN, ZQ_PFLASH2IN_SET1);
  tied(PEFLASH2IN, ZQ_PEFLASH2IN_SET1);

  // The stagnation pressure: the inlet's when given.  From a static inlet
  // it is the one from which the block downstream of it gives the pipe's
  // flux (from P, where that flux is 0): the kinetic pressure of the flux,
  // the vapour's isentropic rise with its exponent at the stagnation
  // state, or the Simpson model's expansion down to P.  Each trial ends
  // with the walk's own order, which gives what the shot's statement reads
  // from there (the static inlet's density, the discharge coefficient,
  // the exponent and its terms, the pipe's flux).
  if (l.staticInlet) {
    auto stagnation = [&] {
      downstream(s);
      s.follow();
    };
    if (l.stagnationModel())
      s.shoot(P0, FIN, P.v(), stagnation);  // on the Simpson model's flux tie: P0 reaches it through the steps
    else
      s.shoot("StagPressure", P0, P.v(), stagnation);  // why: P0 reaches the flux only through the steps
  } else {
    s.give(P0);  // the stagnation flashes' ties read it, before the walk runs
    s.give(T0, T);  // the block's, ahead of a stagnation flash's T already known
    downstream(s);
  }
  s.follow();
}

// The block from its stagnation pressure on: the stagnation state, the
// mixture, the outlet, the drop and the chosen method: each sub-model
// after what it reads (the walk would run every sub-model's own start at
// once, the method's before the flashes gave it the inlet and exit).
void ZQ_PSV_BASE::downstream(vandor::Starter& s) {
  auto tied = [&](auto& array, ZQ_INTEGERSET& set) { vandor::TiedEach(s, array, set); };
  // The stagnation state.
  tied(PVAP, ZQ_PVAP_SET1);
  tied(PLIQ, ZQ_PLIQ_SET1);
  tied(PELIQ, ZQ_PELIQ_SET1);
  tied(PFLASH2, ZQ_PFLASH2_SET1);
  tied(PEFLASH2, ZQ_PEFLASH2_SET1);
  tied(PFLASH3, ZQ_PFLASH3_SET1);
  // The feed port's enthalpy and the two liquids folded into one by their
  // share BETA follow in the walk's own order; nothing listed next reads
  // them.

  // The mixture's molar weight (a procedure, whichever the block calls)
  // on the feed's composition, and the inlet's volume fraction.
  s.call(MW);  // the methods' ties below read it, before the walk runs
  s.give(E0);  // the Schmidt-Westphal method's tie below reads it, before the walk runs

  // The outlet: the product's pressure forward, then its flashes.  The
  // balances, the pressure under reverse flow and, with true components,
  // the outlet's electrolyte flashes and the balances that close on their
  // generation follow in the walk's own order.
  s.give(P_OUT, OUT_P.P);  // forward: the walk would take it from an outlet flash's P the user gave
  tied(PVAPO, ZQ_PVAPO_SET1);
  // (The outlet's liquid and two-phase flashes follow in the walk's own
  // order.)
  tied(PFLASH3O, ZQ_PFLASH3O_SET1);
  // The exit ratio the method reads (the drop, held within [DPMIN,
  // DPMAX], follows in the walk's own order).
  s.give(ETA_A);  // the methods' ties below read the exit ratio, before the walk runs

  // The chosen method, tied to the block's inlet, stagnation state and
  // exit, gives its flux and regime back (the walk's order would start it
  // before the flashes gave it the inlet and exit).  Where it works per
  // true mole, its walk here gives the generation its flash holds; the
  // true flow, its composition and entropy follow from that in the walk's
  // own order, which walks the method again from them.
  tied(FSIMPLE, ZQ_FSIMPLE_SET1);
  tied(FVAP, ZQ_FVAP_SET1);
  tied(FSW, ZQ_FSW_SET1);
  tied(FHEMD, ZQ_FHEMD_SET1);
  tied(FHFF, ZQ_FHFF_SET1);
  tied(FHEMS, ZQ_FHEMS_SET1);
  tied(FDIENER, ZQ_FDIENER_SET1);
  tied(FSC, ZQ_FSC_SET1);
  // An inlet all vapour has no liquid for the Leung-Grolmes method to
  // flash: what its refusal of the answer (psv_base_equations.cpp) says
  // of the inlet the start found.
  if (m_structure.method == Method::LeungGrolmes) s.noAnswer(vandor::Starter::known(VF) ? s.refusal() : "");
}
