// Relief valve block: its starts from the feed (boundary/starts.h).  The
// feed passes into the block's inlet, the inlet flashes start from it and
// give the inlet's phases back, the balances carry the inlet to the
// outlet, the outlet flash starts from the outlet's pressure, composition
// and enthalpy (or entropy) and gives its phases back, and the flow
// method starts from the inlet and exit it is tied to and gives its flux
// back.
#include "boundary/dsl.h"
#include "boundary/starts.h"
#include "models/relief/psv_base/psv_base.h"
#include "models/relief/relief_common.h"

namespace {
using vandor::Starter;
// A tie "sub-model member = block variable" both ways.
void Both(Starter& s, int n, ZQ_VarParam& a, ZQ_VarParam& b) { vandor::relief::GiveBoth(s, n, a, b); }
template <class A, class B, class List>
void BothEach(Starter& s, int n, A& a, B& b, List& list) {
  vandor::relief::GiveBothEach(s, n, a, b, list);
}
}  // namespace

void ZQ_PSV_BASE::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  const Structure& l = m_structure;
  auto& list = ComponentList;
  // Listed for apparent components with the stagnation state given; a
  // static inlet and true components keep the starts of the assignments.
  if (!l.apparent || !l.stagnationGiven) return;

  // The feed into the inlet (forward: the feed port; under reverse flow
  // the branch in force names which port is the inlet).
  for (int n : {194, 216}) s.give(n, DF);
  for (int n : {195, 217}) s.give(n, P);
  for (const char* c : each(list))
    for (int n : {196, 218}) s.give(n, Z(c));
  for (int n : {197, 219}) s.give(n, H);
  s.give("InletPressure", P0);
  s.give(280, H0);
  s.give(281, T0);

  // A flash tied to the block: its input ends first, its own starts, then
  // every tie again for what it gave back.
  auto flash = [&](auto& array, ZQ_INTEGERSET& set, auto&& ties) {
    for (int i : each(set)) {
      ties(array(i));
      s.sub(array(i));
      ties(array(i));
    }
  };
  // The static inlet (INLETSTAGPRESSURE "No"), at the block's T and P.
  flash(PFLASH2IN, ZQ_PFLASH2IN_SET1, [&](ZQ_PROPS_FLASH2_ENTR& f) {
    Both(s, 18, f.T, T);
    Both(s, 19, f.P, P);
    BothEach(s, 20, f.Z, Z, list);
    Both(s, 21, f.H, H);
    Both(s, 22, f.VF, VFS);
    Both(s, 23, f.LF, LFS);
    Both(s, 24, f.RHOV, RHOVS);
    Both(s, 25, f.RHOL, RHOLS);
    Both(s, 26, f.S, S_IN);
  });
  s.give(219, IN_F.H);
  s.give("Molardensityin", RHOS);
  // The stagnation pressure above the static one by the pipe's flux,
  // which the method gives only later: from the flux's start.
  s.guess("StagPressure", P0);

  // The stagnation state.
  flash(PFLASH2, ZQ_PFLASH2_SET1, [&](ZQ_PROPS_FLASH2_ENTR& f) {
    Both(s, 68, f.T, T0);
    Both(s, 69, f.P, P0);
    BothEach(s, 70, f.Z, Z, list);
    BothEach(s, 71, f.X, X, list);
    BothEach(s, 72, f.Y, Y, list);
    Both(s, 73, f.VF, VF);
    Both(s, 74, f.LF, LF);
    Both(s, 75, f.H, H0);
    Both(s, 76, f.RHOV, RHOV);
    Both(s, 77, f.RHOL, RHOL);
    Both(s, 78, f.MWV, MWV);
    Both(s, 79, f.MWL, MWL);
    Both(s, 80, f.HV, HV);
    Both(s, 81, f.HL, HL);
    Both(s, 82, f.S, S_IN);
    Both(s, 83, f.SL, SL_IN);
    Both(s, 84, f.SV, SV_IN);
    Both(s, 85, f.VFACTOR, VFACTOR);
    Both(s, 86, f.LFACTOR, LFACTOR);
  });
  s.give(281, T);
  s.give(280, H);
  for (int n : {197, 219}) s.give(n, IN_F.H);

  // The mixture's molar weight (a procedure) on the feed's composition.
  s.call("Molecular_weight_in");
  s.call(230);
  s.give("Molar_density_in", RHO);
  s.give("InletVolumeFraction", E0);
  s.give("DischargeCoeff2p", CD);

  // The outlet: the product's pressure, the balances, then its flash.
  for (int n : {198, 220}) s.give(n, P_OUT);
  s.give("Flow_balance", OUT_P.F);
  for (const char* c : each(list)) s.give("Component_balance", Z_OUT(c));
  s.give("Enthapy_balance", H_OUT);
  s.give("Entropy_balance", S_OUT);
  for (int n : {255, 256}) s.give(n, OUT_P.F);
  for (const char* c : each(list))
    for (int n : {257, 258}) s.give(n, Z_OUT(c));
  for (int n : {261, 262}) s.give(n, H_OUT);
  for (int n : {259, 260}) s.give(n, S_OUT);
  flash(PFLASH2O, ZQ_PFLASH2O_SET1, [&](ZQ_PROPS_FLASH2_ENTR& f) {
    Both(s, 151, f.T, T_OUT);
    Both(s, 152, f.P, P_OUT);
    BothEach(s, 153, f.Z, Z_OUT, list);
    Both(s, 154, f.S, S_OUT);
    Both(s, 155, f.H, H_OUT);
    Both(s, 156, f.VF, VFO);
    Both(s, 157, f.LF, LFO);
    Both(s, 158, f.RHOV, RHOVO);
    Both(s, 159, f.RHOL, RHOLO);
    Both(s, 160, f.MWV, MWVO);
    Both(s, 161, f.MWL, MWLO);
  });
  s.give("Molar_density_out", RHO_O);
  for (int n : {199, 221}) s.give(n, OUT_P.T);
  for (const char* c : each(OUT_P.ComponentList))
    for (int n : {200, 222}) s.give(n, OUT_P.Z(c));
  for (int n : {201, 223}) s.give(n, OUT_P.H);
  s.give("Molar_density", OUT_P.V);
  s.give("Availability", OUT_P.AV);
  s.give("Slip_eq", OUT_P.SLIP);

  // The drop and the exit ratio the method reads.
  s.give("PressureDrop", P_DROP);
  s.give(315, P_DROPABS);
  s.give(317, P_DROPABS);
  // Forward, the drop held within [DPMIN, DPMAX] (a procedure).
  s.call(319);
  s.give(313, ETA_A);
  s.give(314, ETA_A);

  methodStarts(s);

  // The flux back from the method.
  for (int n : {316, 320}) s.give(n, FLUX);
  s.give(318, FLUX);
  s.give("Inlet_flow", FM);
}

// The chosen method's ties (block 207) both ways around its own starts:
// its inlet, stagnation state and exit from the block, then its flux and
// regime back.
void ZQ_PSV_BASE::methodStarts(vandor::Starter& s) {
  using vandor::dsl::each;
  auto& list = ComponentList;
  auto method = [&](auto& array, ZQ_INTEGERSET& set, auto&& ties) {
    for (int i : each(set)) {
      ties(array(i));
      s.sub(array(i));
      ties(array(i));
    }
  };
  method(FSIMPLE, ZQ_FSIMPLE_SET1, [&](ZQ_PSV_SIMPLE& m) {
    Both(s, 321, m.P_DROP, P_DROPABS);
    Both(s, 322, m.RHO, RHO);
    Both(s, 323, m.MW, MW);
    Both(s, 324, m.FLUX, FLUXABS);
    Both(s, 325, m.AREA_RATIO, AREA_RATIO);
  });
  method(FVAP, ZQ_FVAP_SET1, [&](ZQ_PSV_VAP& m) {
    Both(s, 326, m.RHO, RHO);
    Both(s, 327, m.MW, MW);
    Both(s, 328, m.FLUX, FLUXABS);
    Both(s, 329, m.AREA_RATIO, AREA_RATIO);
    BothEach(s, 330, m.Y, Z, list);
    Both(s, 331, m.T, T0);
    Both(s, 332, m.P, P0);
    Both(s, 333, m.ETA_A, ETA_A);
    Both(s, 334, m.CRITICAL_FLOW, CRITICAL_FLOW);
  });
  method(FSW, ZQ_FSW_SET1, [&](ZQ_PSV_SW& m) {
    BothEach(s, 345, m.Y, Y, list);
    Both(s, 346, m.VF, VF);
    Both(s, 347, m.VFACTOR, VFACTOR);
    Both(s, 348, m.HV, HV);
    Both(s, 349, m.HL, HL);
    Both(s, 350, m.MWV, MWV);
    Both(s, 351, m.MWL, MWL);
    Both(s, 352, m.RHOV, RHOV);
    Both(s, 353, m.RHOL, RHOL);
    Both(s, 354, m.LFACTOR, LFACTOR);
    BothEach(s, 355, m.X, X, list);
    Both(s, 356, m.LF, LF);
    Both(s, 365, m.T, T0);
    Both(s, 366, m.P, P0);
    Both(s, 367, m.ETA_A, ETA_A);
    Both(s, 368, m.E0, E0);
    Both(s, 369, m.CRITICAL_FLOW, CRITICAL_FLOW);
    Both(s, 370, m.FLUX, FLUXABS);
  });
  method(FHEMD, ZQ_FHEMD_SET1, [&](ZQ_PSV_HEMD& m) {
    Both(s, 375, m.S_IN, S_IN);
    BothEach(s, 376, m.Z, Z, list);
    BothEach(s, 377, m.Y, Y, list);
    Both(s, 378, m.VF, VF);
    BothEach(s, 379, m.X, X, list);
    Both(s, 380, m.LF, LF);
    Both(s, 386, m.MWV, MWV);
    Both(s, 387, m.MWL, MWL);
    Both(s, 388, m.MW, MW);
    Both(s, 389, m.RHOV, RHOV);
    Both(s, 390, m.RHOL, RHOL);
    Both(s, 391, m.T, T0);
    Both(s, 392, m.P, P0);
    Both(s, 393, m.ETA_A, ETA_A);
    Both(s, 394, m.HEM_ETA, HEM_ETA);
    Both(s, 395, m.CRITICAL_FLOW, CRITICAL_FLOW);
    Both(s, 396, m.FLUX, FLUXABS);
  });
  method(FHFF, ZQ_FHFF_SET1, [&](ZQ_PSV_HFF& m) {
    BothEach(s, 401, m.Z, Z, list);
    Both(s, 402, m.S_IN, S_IN);
    BothEach(s, 403, m.Y, Y, list);
    Both(s, 404, m.VF, VF);
    Both(s, 405, m.SV0, SV_IN);
    BothEach(s, 406, m.X, X, list);
    Both(s, 407, m.LF, LF);
    Both(s, 408, m.SL0, SL_IN);
    Both(s, 417, m.MWV, MWV);
    Both(s, 418, m.MWL, MWL);
    Both(s, 419, m.MW, MW);
    Both(s, 420, m.RHOV, RHOV);
    Both(s, 421, m.RHOL, RHOL);
    Both(s, 422, m.T, T0);
    Both(s, 423, m.P, P0);
    Both(s, 424, m.ETA_A, ETA_A);
    Both(s, 425, m.CRITICAL_FLOW, CRITICAL_FLOW);
    Both(s, 426, m.FLUX, FLUXABS);
  });
  method(FHEMS, ZQ_FHEMS_SET1, [&](ZQ_PSV_HEMS& m) {
    BothEach(s, 434, m.Z, Z, list);
    Both(s, 435, m.S_IN, S_IN);
    Both(s, 436, m.VFACTOR, VFACTOR);
    Both(s, 437, m.LFACTOR, LFACTOR);
    Both(s, 440, m.MW, MW);
    Both(s, 441, m.P, P0);
    Both(s, 442, m.POUT, P_OUT);
    Both(s, 443, m.INTEGRATION_POINTS, INTEGRATION_POINTS);
    Both(s, 444, m.FLUX, FLUXABS);
  });
  method(FDIENER, ZQ_FDIENER_SET1, [&](ZQ_PSV_DIENER& m) {
    BothEach(s, 452, m.Z, Z, list);
    Both(s, 453, m.S_IN, S_IN);
    Both(s, 454, m.VFACTOR, VFACTOR);
    Both(s, 455, m.VFO, VFO);
    Both(s, 456, m.LFACTOR, LFACTOR);
    Both(s, 457, m.LFO, LFO);
    Both(s, 458, m.RHOLO, RHOLO);
    Both(s, 466, m.MWVO, MWVO);
    Both(s, 467, m.MWLO, MWLO);
    Both(s, 468, m.MW, MW);
    Both(s, 469, m.P, P0);
    Both(s, 470, m.A0, A0);
    Both(s, 471, m.AREA_RATIO, AREA_RATIO);
    Both(s, 472, m.POUT, P_OUT);
    Both(s, 473, m.RHOVO, RHOVO);
    Both(s, 474, m.C_DIENER, C_DIENER);
    Both(s, 475, m.KV, KV_DIENER);
    Both(s, 476, m.INTEGRATION_POINTS, INTEGRATION_POINTS);
    Both(s, 477, m.FLUX, FLUXABS);
  });
  method(FSC, ZQ_FSC_SET1, [&](ZQ_PSV_SUBCOOLED& m) {
    Both(s, 478, m.T, T0);
    Both(s, 479, m.P, P0);
    Both(s, 480, m.VFACTOR, VFACTOR);
    Both(s, 481, m.MWL, MWL);
    Both(s, 482, m.RHOL, RHOL);
    Both(s, 483, m.MWV, MWV);
    Both(s, 484, m.RHOV, RHOV);
    Both(s, 485, m.HL, HL);
    Both(s, 486, m.HV, HV);
    Both(s, 487, m.FLUX, FLUXABS);
    Both(s, 488, m.P_OUT, P_OUT);
    Both(s, 489, m.ETA, ETA_A);
    Both(s, 490, m.CRITICAL_FLOW, CRITICAL_FLOW);
    BothEach(s, 491, m.X, X, list);
    Both(s, 492, m.LFACTOR, LFACTOR);
  });
}
