// Relief valve block: its starts from the feed (boundary/starts.h).  The
// feed passes into the block's inlet, the inlet flashes start from it and
// give the inlet's phases back, the balances carry the inlet to the
// outlet, the outlet flash starts from the outlet's pressure, composition
// and enthalpy (or entropy) and gives its phases back, and the flow
// method starts from the inlet and exit it is tied to and gives its flux
// back.  The ports' states, the availabilities and what else reads only
// known values then follow in the equations' own order.
#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "models/relief/psv_base/psv_base.h"
#include "models/relief/relief_common.h"

namespace {
// Each property model or method of `array` that exists, tied to the
// block: its ties, its own starts, its ties again for what it gave back.
template <class Array>
void TiedEach(vandor::Starter& s, Array& array, ZQ_INTEGERSET& set) {
  for (int i : vandor::dsl::each(set)) s.tied(array(i));
}

// A method that works per true mole of the feed (its rows n to n + 3,
// ZQ_PSV_BASE's MethodTies::trueFeed): a first pass of its walk gives the
// generation its flash holds back to the block; the true flow, the
// method's composition and its entropy follow from it, and its walk runs
// again from them.  `walk` is the method's ties and its own walk.
template <class Method, class Walk>
void PerTrueMole(vandor::Starter& s, Method& method, int n, ZQ_REALVARIABLE& flow, Walk&& walk) {
  walk();
  s.give(n + 2, flow);
  for (const char* c : vandor::dsl::each(method.ComponentList)) s.give(n + 3, method.Z(c));
  s.give(n + 1, method.S_IN);
  walk();
}
}  // namespace

// The port's enthalpy from the block's, where the block's T gave it (the
// flash at T): the feed's forward, the product's reverse state back.
void ZQ_PSV_BASE::inletEnthalpyBack(vandor::Starter& s) {
  for (int n : {197, 219}) s.give(n, IN_F.H);
  s.give(208, OUT_P.HREV);
}

void ZQ_PSV_BASE::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  const Structure& l = m_structure;
  auto& list = ComponentList;
  auto tied = [&](auto& array, ZQ_INTEGERSET& set) { TiedEach(s, array, set); };

  // The feed into the inlet: the feed port forward (statements 194 to
  // 197, or 216 to 219 without reverse flow), the product port's reverse
  // state when the flow comes back (205 to 208); of the two branches of
  // "ZQ_If9" only the one in force at the given pressures gives.
  for (int n : {194, 205, 216}) s.give(n, DF);
  for (int n : {195, 206, 217}) s.give(n, P);
  for (const char* c : each(list))
    for (int n : {196, 207, 218}) s.give(n, Z(c));
  for (int n : {197, 208, 219}) s.give(n, H);

  // The static inlet (INLETSTAGPRESSURE "No"), at the block's T and P.
  tied(PVAPIN, ZQ_PVAPIN_SET1);
  tied(PLIQIN, ZQ_PLIQIN_SET1);
  tied(PELIQIN, ZQ_PELIQIN_SET1);
  tied(PFLASH2IN, ZQ_PFLASH2IN_SET1);
  tied(PEFLASH2IN, ZQ_PEFLASH2IN_SET1);
  tied(PFLASH3IN, ZQ_PFLASH3IN_SET1);
  inletEnthalpyBack(s);
  s.give("Molardensityin", RHOS);

  // The stagnation pressure: the inlet's when given.  From a static inlet
  // it is the one from which the block downstream of it gives the pipe's
  // flux (from P, where that flux is 0): the kinetic pressure of the flux,
  // the vapour's isentropic rise with its exponent at the stagnation
  // state, or the Simpson model's expansion down to P.
  if (l.staticInlet) {
    auto stagnation = [&] {
      downstream(s);
      s.call("VapHeatCapConP");
      s.call("VapHeatCapConV");
      s.give(285, K);
      s.give(284, GM1);
      s.give(286, A);
      s.give(287, B);
      s.give(288, C);
      s.give(309, FIN);
      // The Simpson model: its inputs from the block (statements 291 to
      // 307), then its own start.
      for (int i : each(ZQ_FHEMS_STAG_SET1)) {
        ZQ_PSV_HEMS& m = FHEMS_STAG(i);
        auto walk = [&] {
          for (int n = 291; n <= 307; ++n) s.ties(m, n);
          s.sub(m);
          for (int n = 291; n <= 307; ++n) s.ties(m, n);
        };
        if (l.trueComps)
          PerTrueMole(s, m, 291, FTVCS, walk);
        else
          walk();
      }
    };
    if (l.stagnationModel())
      s.shoot(308, P0, P.v(), stagnation);
    else
      s.shoot("StagPressure", P0, P.v(), stagnation);
  } else {
    s.give("InletPressure", P0);
    s.give(280, H0);
    s.give(281, T0);
    downstream(s);
  }
  s.follow();
}

// The block from its stagnation pressure on: the stagnation state, the
// mixture, the outlet, the drop and the chosen method, and the flux back.
void ZQ_PSV_BASE::downstream(vandor::Starter& s) {
  using vandor::dsl::each;
  const Structure& l = m_structure;
  auto& list = ComponentList;
  auto tied = [&](auto& array, ZQ_INTEGERSET& set) { TiedEach(s, array, set); };
  // The stagnation state.
  tied(PVAP, ZQ_PVAP_SET1);
  tied(PLIQ, ZQ_PLIQ_SET1);
  tied(PELIQ, ZQ_PELIQ_SET1);
  tied(PFLASH2, ZQ_PFLASH2_SET1);
  tied(PEFLASH2, ZQ_PEFLASH2_SET1);
  tied(PFLASH3, ZQ_PFLASH3_SET1);
  s.give(281, T);
  s.give(280, H);
  inletEnthalpyBack(s);

  // Two liquids folded into one by their share BETA.
  s.give(227, LF);
  s.call(228);
  s.give(229, MWL);
  s.give(231, RHOL);
  s.give(234, HL);
  // The mixture's molar weight (a procedure) on the feed's composition,
  // its density and the inlet's volume fraction.
  s.call("Molecular_weight_in");
  s.call(230);
  s.give("Molar_density_in", RHO);
  s.give(232, RHO);
  s.give(235, E0);
  s.give(236, E0);
  s.give("InletVolumeFraction", E0);
  s.give("DischargeCoeff2p", CD);

  // The outlet: the product's pressure, the balances, then its flash.
  // With true components the balances close on the generation that the
  // outlet's electrolyte flash holds: a first pass gives it.
  for (int n : {198, 209, 220}) s.give(n, P_OUT);
  tied(PELIQO, ZQ_PELIQO_SET1);
  tied(PEFLASH2O, ZQ_PEFLASH2O_SET1);
  s.give("Flow_balance", OUT_P.F);
  for (const char* c : each(list)) s.give("Component_balance", Z_OUT(c));
  s.give("Enthapy_balance", H_OUT);
  s.give("Entropy_balance", S_OUT);
  for (int n : {255, 256}) s.give(n, OUT_P.F);
  for (const char* c : each(list))
    for (int n : {257, 258}) s.give(n, Z_OUT(c));
  for (int n : {261, 262}) s.give(n, H_OUT);
  for (int n : {259, 260}) s.give(n, S_OUT);
  tied(PVAPO, ZQ_PVAPO_SET1);
  tied(PLIQO, ZQ_PLIQO_SET1);
  tied(PELIQO, ZQ_PELIQO_SET1);
  tied(PFLASH2O, ZQ_PFLASH2O_SET1);
  tied(PEFLASH2O, ZQ_PEFLASH2O_SET1);
  tied(PFLASH3O, ZQ_PFLASH3O_SET1);
  s.give("Molar_density_out", RHO_O);
  s.give(233, RHO_O);
  // The drop and the exit ratio the method reads.
  s.give("PressureDrop", P_DROP);
  s.give(315, P_DROPABS);
  s.give(317, P_DROPABS);
  // Forward, the drop held within [DPMIN, DPMAX] (a procedure).
  s.call(319);
  s.give(313, ETA_A);
  s.give(314, ETA_A);

  // The chosen method, tied to the block's inlet, stagnation state and
  // exit, gives its flux and regime back.
  tied(FSIMPLE, ZQ_FSIMPLE_SET1);
  tied(FVAP, ZQ_FVAP_SET1);
  tied(FSW, ZQ_FSW_SET1);
  auto method = [&](auto& array, ZQ_INTEGERSET& set, int trueFeed) {
    for (int i : each(set)) {
      if (l.trueComps)
        PerTrueMole(s, array(i), trueFeed, FTVC, [&] { s.tied(array(i)); });
      else
        s.tied(array(i));
    }
  };
  method(FHEMD, ZQ_FHEMD_SET1, 371);
  method(FHFF, ZQ_FHFF_SET1, 397);
  method(FHEMS, ZQ_FHEMS_SET1, 427);
  method(FDIENER, ZQ_FDIENER_SET1, 445);
  tied(FSC, ZQ_FSC_SET1);

  // The flux back from the method.
  for (int n : {316, 320}) s.give(n, FLUX);
  s.give(318, FLUX);
  s.give("Inlet_flow", FM);
}
