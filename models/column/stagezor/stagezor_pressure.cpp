// Blocks 60 to 94 of the petroleum-column stage: the pressure difference
// (with the phase factor of the hydraulics procedure), the liquid head,
// the outlet pressures and fractions, and the links to the flooding
// sub-model of simple trays or of packing.
#include "models/column/stagezor/stagezor_family.h"
#include "platform/base/property_procedures.h"

// Relates the stage's pressure to the vapour entering from below and to both outlets, then hands
// the stage's state to a flooding sub-model. The liquid head is settled before the liquid outlet's
// pressure uses it. The remaining blocks are plain equalities between a sub-model member and a
// stage variable, stated under TrayFlooding() or PackingFlooding().
template <class W>
void ZQ_STAGEZOR::pressureBlocks(W& m) {
  using namespace vandor::dsl;
  using vandor::stagezor::Present;
  auto& uec1 = *UEC1;
  auto& ucf8 = *UCF8;
  // This and the stage test below are plain values read before the blocks, so they choose which
  // equations are stated and do not enter them.
  const int panels = NHYPASS.v();
  const bool last = STAGENUMBER.v() == NSTAGE.v();
  // --- 60: what drives the vapour up; the last stage has no vapour from below ---
  m.block(60, [&] {
    // On the last stage this block leaves P_DIFF without an equation.
    if (last) return;
    // With either value the difference is simply the pressure below less P, and F_FAC and ZFACTOR
    // get no equation in this block.
    if (panels == 0 || panels == 7) {
      m.eq(159, IN_VAP.P - P - P_DIFF);
    } else {
      // Solved for the difference, P_DIFF = IN_VAP.P - P + F_FAC: with 1.05 below, 1.00 here and
      // F_FAC at 0.01 it is 0.06, not 0.05.
      m.eq(160, IN_VAP.P - P + (F_FAC - P_DIFF));
      m.template call<ZQProc_PPHASEFAC>(161, 338322152, 0, 20, nullptr, [&](ZQProc_PPHASEFAC& p) {
        p.Argument(IN_VAP.F);
        p.Argument(F_FAC);
        p.Argument(ZFACTOR);
      });
      // An expression without == is held at zero, so this fixes ZFACTOR, the procedure's last
      // argument, at 1.
      m.eq(162, -1.0 + ZFACTOR);
    }
  });
  // --- 61: the liquid head, on the last stage only ---
  m.block(61, [&] {
    // Both conditions must hold; otherwise PHEAD is set to 0. It thus has an equation either way,
    // and block 62 then makes OUT_LIQ.P equal to P.
    if (last && is(LIQUIDHEAD, "Yes"))
      m.eq(163, PHEAD == RHOML * uec1 * ((VESHEAD + LEVEL) * ucf8));
    else
      m.eq(164, single(PHEAD));
  });
  // From here on an equation's number is its block's plus 103: block 62 states 165 and block 94
  // states 197.
  m.block(62, [&] { m.eq(165, OUT_LIQ.P == P + PHEAD); });
  m.block(63, [&] { m.eq(166, OUT_VAP.P == P); });
  m.block(64, [&] { m.eq(167, -1.0 + OUT_LIQ.FRAC); });
  m.block(65, [&] { m.eq(168, -1.0 + OUT_VAP.FRAC); });
  // --- 66 to 94: the flooding sub-model's inputs and result ---
  m.block(66, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(169, TRAY_FLOOD(i).HT == HT); });
  // The loop over Present() serves as the condition: when TrayFlooding() does not hold, TRAY_FLOOD
  // has no element to tie.
  m.block(67, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(170, TRAY_FLOOD(i).FL == FL_OUT); });
  // The vapour flow, density and molar weight (blocks 68, 70 and 72) all come from the HYT
  // variables, so they must keep describing the same vapour.
  m.block(68, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(171, TRAY_FLOOD(i).FV_IN == FV_HYT); });
  m.block(69, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(172, TRAY_FLOOD(i).RHOL == RHOL); });
  m.block(70, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(173, TRAY_FLOOD(i).RHOV_IN == RHOVHYT); });
  m.block(71, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(174, TRAY_FLOOD(i).MWL == MWL); });
  m.block(72, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(175, TRAY_FLOOD(i).MWV_IN == MWVHYT); });
  m.block(73, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(176, TRAY_FLOOD(i).SURFL == SURFL); });
  m.block(74, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(177, TRAY_FLOOD(i).HOLE_AREA == HOLE_AREA); });
  m.block(75, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(178, TRAY_FLOOD(i).HOLE_DIA == HOLE_DIA); });
  m.block(76, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(179, TRAY_FLOOD(i).ACTIVE_AREA == STAGEAREA); });
  m.block(77, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(180, TRAY_FLOOD(i).SYS_FOAM_FAC == SYS_FOAM_FAC); });
  m.block(78, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(181, TRAY_FLOOD(i).L_WEIR == L_WEIR); });
  m.block(79, [&] { for (int i : each(Present(TrayFlooding()))) m.eq(182, TRAY_FLOOD(i).FLOOD_FAC == FLOOD_FAC); });
  // Packing also takes T, P and VISCL, which the tray links do not pass.
  m.block(80, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(183, PACK_FLOOD(i).T == T); });
  m.block(81, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(184, PACK_FLOOD(i).P == P); });
  m.block(82, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(185, PACK_FLOOD(i).FL == FL_OUT); });
  m.block(83, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(186, PACK_FLOOD(i).FV_IN == FV_HYT); });
  m.block(84, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(187, PACK_FLOOD(i).RHOL == RHOL); });
  m.block(85, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(188, PACK_FLOOD(i).RHOV_IN == RHOVHYT); });
  m.block(86, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(189, PACK_FLOOD(i).MWL == MWL); });
  m.block(87, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(190, PACK_FLOOD(i).MWV_IN == MWVHYT); });
  m.block(88, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(191, PACK_FLOOD(i).VISCL == VISCL); });
  m.block(89, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(192, PACK_FLOOD(i).PACK_FAC == PACK_FAC); });
  m.block(90, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(193, PACK_FLOOD(i).ACTIVE_AREA == STAGEAREA); });
  m.block(91, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(194, PACK_FLOOD(i).HT == HT); });
  m.block(92, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(195, PACK_FLOOD(i).C0 == C0); });
  m.block(93, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(196, PACK_FLOOD(i).SYS_FOAM_FAC == SYS_FOAM_FAC); });
  m.block(94, [&] { for (int i : each(Present(PackingFlooding()))) m.eq(197, PACK_FLOOD(i).FLOOD_FAC == FLOOD_FAC); });
}

VR_STAGEZOR_FAMILY(pressureBlocks)
