// Tray statements the column stages share (the column stage and the
// petroleum-column stage): the weir flow, the weeping onset and its limit,
// the vapour's pressure drop with its limit, and the vapour orifice, forward
// and with reverse flow.  Each function states one statement under the
// number (and call identifier) the caller gives, over the members the
// caller passes, so each model keeps its own numbering, its own member
// names (the level over the weir, the vapour inlet) and its own order.
#pragma once
#include <array>

#include "boundary/dsl.h"
#include "platform/base/property_procedures.h"

namespace vandor::stage_hydraulics {

// The weir: QL = UEC7 L_WEIR max((level - HT_WEIR) UCF2, 0)^1.5.  Below the
// weir the base is 0 and so is the power, with zero entries and no message.
template <class M, class QL, class U7, class LW, class Lev, class HW, class U2>
void WeirFlow(M& m, int number, QL& ql, U7& uec7, LW& lWeir, Lev& level, HW& htWeir, U2& ucf2) {
  using namespace vandor::dsl;
  m.eq(number, ql == uec7 * lWeir * pow(max((level - htWeir) * ucf2, 0), 1.5));
}

// The weeping onset: the vapour entering, relative to the onset flow
// COF_WEEP_PT (FV_IN_NORM + EPS), is RATIO_FV_INX.
template <class M, class R, class FN, class E, class CP, class FV>
void WeepingOnset(M& m, int number, R& ratioX, FN& fvNorm, E& eps, CP& cofPt, FV& vapourIn) {
  using namespace vandor::dsl;
  m.eq(number, ratioX * (fvNorm + eps) * cofPt == vapourIn);
}

// RATIO_FV_IN: RATIO_FV_INX held between ZERO and ONE (flag 1).
template <class M, class R, class Z, class O, class RL>
void WeepingLimit(M& m, int number, int eqnId, R& ratioX, Z& zero, O& one, RL& ratio) {
  m.template call<ZQProc_PLIMIT>(number, eqnId, 1, 0, nullptr, [&](ZQProc_PLIMIT& p) {
    p.Argument(ratioX);
    p.Argument(zero);
    p.Argument(one);
    p.Argument(ratio);
  });
}

// The vapour's drop: P_DIFFV = P_DIFF less the liquid head C1 RHOML UEC1
// LEVEL UCF8, written with + at the top.
template <class M, class PV, class C1, class RM, class U1, class Lev, class U8, class PD>
void VapourDrop(M& m, int number, PV& pDiffV, C1& c1, RM& rhoml, U1& uec1, Lev& level, U8& ucf8, PD& pDiff) {
  using namespace vandor::dsl;
  m.eq(number, pDiffV + (c1 * rhoml * (uec1 * level * ucf8) - pDiff));
}

// P_DIFFVP: P_DIFFV held between ZERO and LARGE (flag 0).
template <class M, class PV, class Z, class L, class PP>
void DropLimit(M& m, int number, int eqnId, PV& pDiffV, Z& zero, L& large, PP& pDiffVP) {
  m.template call<ZQProc_PLIMIT>(number, eqnId, 0, 0, nullptr, [&](ZQProc_PLIMIT& p) {
    p.Argument(pDiffV);
    p.Argument(zero);
    p.Argument(large);
    p.Argument(pDiffVP);
  });
}

// The orifice, forward flow only: P_DIFFVP RHOVIN = F (F + EPS) C0.
template <class M, class PP, class RV, class F, class E, class C0>
void ForwardOrifice(M& m, int number, PP& pDiffVP, RV& rhovin, F& flow, E& eps, C0& c0) {
  using namespace vandor::dsl;
  m.eq(number, pDiffVP * rhovin == flow * (flow + eps) * c0);
}

// The orifice with reverse flow: the forward drop through the entering
// vapour's density, a backward drop (the liquid head overcome) through the
// stage's vapour with its own coefficient; then the signed square law.
template <class M, class Model, class U1, class U8, class E, class F>
void ReverseOrifice(M& m, int drop, int flowNumber, Model& s, U1& uec1, U8& ucf8, E& eps, F& flow) {
  using namespace vandor::dsl;
  m.eq(drop, s.DP_RHO == max(0, s.P_DIFFV) * s.RHOVIN / s.C0 +
                             min(0, s.P_DIFF + s.C1 * s.RHOML * (uec1 * s.LEVEL * ucf8)) * s.RHOV / (s.C0 * s.REV_COF));
  m.eq(flowNumber, s.DP_RHO / (abs(flow) + eps) == flow);
}

// The panels of a multi-pass tray, one element k of HYPASS each.  The two
// stages send these statements in different orders and under different
// numbers, so each is a function of its own over the caller's members.

// A panel's liquid: over its share of the active area and in its downcomer.
template <class M, class S>
void PanelVolumes(M& m, int number, S& s) {
  using namespace vandor::dsl;
  for (int k : each(s.HYPASS))
    m.eq(number, s.VLP(k) * s.EFFO == s.A_ACTFRACM(k) * s.STAGEAREA * s.LEVELPM(k) + s.DCE_AREAM(k) * s.HT_BACKUPM(k));
}

// A stage total as the sum of its panels' values (the empty sum on no panel).
template <class M, class S, class Total, class Of>
void PanelTotal(M& m, int number, S& s, Total& total, Of& of) {
  using namespace vandor::dsl;
  m.eq(number, total == sum(s.HYPASS, [&](int k) { return term(of(k)); }));
}

// Each panel's crest over its own weir.
template <class M, class S, class U7, class U2>
void PanelWeirs(M& m, int number, S& s, U7& uec7, U2& ucf2) {
  using namespace vandor::dsl;
  for (int k : each(s.HYPASS)) WeirFlow(m, number, s.QL_OUTM(k), uec7, s.L_WEIRM(k), s.LEVELPM(k), s.HT_WEIRM(k), ucf2);
}

// The panels' levels keep the ratios of their levels at time 0.
template <class M, class S>
void PanelLevels(M& m, int number, S& s) {
  using namespace vandor::dsl;
  for (int k : each(range(2, s.NHYPASS.v())))
    m.eq(number, s.LEVELPM(k) * s.LEVELPM0(k - 1) == s.LEVELPM(k - 1) * s.LEVELPM0(k));
}

// Each panel's downcomer head loss, its share of the stage's flow through
// its own escape area.
template <class M, class S, class U6>
void PanelDowncomers(M& m, int number, S& s, U6& uec6) {
  using namespace vandor::dsl;
  for (int k : each(s.HYPASS))
    m.eq(number, s.HT_DOWNCOMERM(k) == uec6 * sqr(s.A_ACTFRACM(k) * s.QL_OUT / s.DCE_AREAM(k)));
}

// Every panel's backup fraction is the least backup over all panels per
// tray spacing, capped at 1: the worst panel is not singled out.
template <class M, class S>
void PanelBackupFractions(M& m, int number, S& s) {
  using namespace vandor::dsl;
  for (int k : each(s.HYPASS))
    m.eq(number, s.HT_BACKUP_FRACM(k) == min(1.0, setmin(s.HYPASS, [&](int j) { return s.HT_BACKUPM(j) / s.HT; })));
}

// The rating routine's backups (A to D) for panels 1 to n, numbered on from
// `number`; returns the next number.
template <class M, class S>
int PanelBackups(M& m, int number, S& s, int n) {
  using namespace vandor::dsl;
  const std::array outputs{&s.HT_BACKUPA, &s.HT_BACKUPB, &s.HT_BACKUPC, &s.HT_BACKUPD};
  for (int k = 1; k <= n; ++k) m.eq(number++, s.HT_BACKUPM(k) == *outputs[k - 1]);
  return number;
}

// Likewise its flooding factors.
template <class M, class S>
int PanelFloodFactors(M& m, int number, S& s, int n) {
  using namespace vandor::dsl;
  const std::array outputs{&s.FLOOD_FACA, &s.FLOOD_FACB, &s.FLOOD_FACC, &s.FLOOD_FACD};
  for (int k = 1; k <= n; ++k) m.eq(number++, s.FLOOD_FACM(k) == *outputs[k - 1]);
  return number;
}

// The largest of panels 1 to n (1 to 4), folded from the first.
template <class M, class T, class Of>
void LargestOverPanels(M& m, int number, int n, T& target, Of& of) {
  using namespace vandor::dsl;
  if (n == 1) m.eq(number, target == of(1));
  if (n == 2) m.eq(number, target == max(of(1), of(2)));
  if (n == 3) m.eq(number, target == max(max(of(1), of(2)), of(3)));
  if (n == 4) m.eq(number, target == max(max(max(of(1), of(2)), of(3)), of(4)));
}

}  // namespace vandor::stage_hydraulics
