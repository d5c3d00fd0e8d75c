// Blocks 60 to 94 of the petroleum-column stage: the pressure difference
// (with the phase factor of the hydraulics procedure), the liquid head,
// the outlet pressures and fractions, and the links to the flooding
// sub-model of simple trays or of packing.
#include "models/common/flooding_links.h"
#include "models/petroleum/stagezor/stagezor_family.h"
#include "platform/base/property_procedures.h"

// An equation given as a bare expression, such as 167, holds that expression at zero; the others
// state both sides. Each branch has its own statement numbers, 159 for one and 160 to 162 for the
// other, so a number names the same equation on whichever stage it appears.
template <class W>
void ZQ_STAGEZOR::pressureBlocks(W& m) {
  using namespace vandor::dsl;
  using vandor::stagezor::Present;
  auto& uec1 = *UEC1;
  auto& ucf8 = *UCF8;
  const int panels = NHYPASS.v();
  // With NSTAGE at 10, stage 10 alone leaves block 60 empty and alone may get a liquid head in
  // block 61.
  const bool last = STAGENUMBER.v() == NSTAGE.v();
  // --- 60: what drives the vapour up; the last stage has no vapour from below ---
  m.block(60, [&] {
    if (last) return;
    if (panels == 0 || panels == 7) {
      m.eq(159, IN_VAP.P - P - P_DIFF);
    } else {
      // F_FAC takes from the pressure needed below: IN_VAP.P = P + P_DIFF - F_FAC. With P = 2,
      // P_DIFF = 0.01 and F_FAC = 0.002 the vapour enters at 2.008, where equation 159 would give
      // 2.01.
      m.eq(160, IN_VAP.P - P + (F_FAC - P_DIFF));
      // The arguments go by position, so their order must stay. Equation 162 holds ZFACTOR at 1,
      // which leaves F_FAC as the value tied here to the entering vapour flow.
      m.template call<ZQProc_PPHASEFAC>(161, 338322152, 0, 20, nullptr, [&](ZQProc_PPHASEFAC& p) {
        p.Argument(IN_VAP.F);
        p.Argument(F_FAC);
        p.Argument(ZFACTOR);
      });
      m.eq(162, -1.0 + ZFACTOR);
    }
  });
  // --- 61: the liquid head, on the last stage only ---
  m.block(61, [&] {
    // Without the head PHEAD is held at 0, not left free, because block 62 reads it on every
    // stage; the liquid then leaves at P itself.
    if (last && is(LIQUIDHEAD, "Yes"))
      m.eq(163, PHEAD == RHOML * uec1 * ((VESHEAD + LEVEL) * ucf8));
    else
      m.eq(164, single(PHEAD));
  });
  m.block(62, [&] { m.eq(165, OUT_LIQ.P == P + PHEAD); });
  m.block(63, [&] { m.eq(166, OUT_VAP.P == P); });
  m.block(64, [&] { m.eq(167, -1.0 + OUT_LIQ.FRAC); });
  m.block(65, [&] { m.eq(168, -1.0 + OUT_VAP.FRAC); });
  // --- 66 to 94: the flooding sub-model's inputs and its factor ---
  using vandor::column::Link;
  // 66 and 169 are the first block and equation numbers, and each link takes the next of both.
  // These 14 links end at 79 and 182, so adding or removing one means moving the start of the
  // packing links too.
  vandor::column::FloodingLinks(m, 66, 169, TrayFlooding(), TRAY_FLOOD,
                                Link(&ZQ_TRAY_FLOOD::HT, HT),
                                Link(&ZQ_TRAY_FLOOD::FL, FL_OUT),
                                Link(&ZQ_TRAY_FLOOD::FV_IN, FV_HYT),
                                Link(&ZQ_TRAY_FLOOD::RHOL, RHOL),
                                Link(&ZQ_TRAY_FLOOD::RHOV_IN, RHOVHYT),
                                Link(&ZQ_TRAY_FLOOD::MWL, MWL),
                                Link(&ZQ_TRAY_FLOOD::MWV_IN, MWVHYT),
                                Link(&ZQ_TRAY_FLOOD::SURFL, SURFL),
                                Link(&ZQ_TRAY_FLOOD::HOLE_AREA, HOLE_AREA),
                                Link(&ZQ_TRAY_FLOOD::HOLE_DIA, HOLE_DIA),
                                Link(&ZQ_TRAY_FLOOD::ACTIVE_AREA, STAGEAREA),
                                Link(&ZQ_TRAY_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC),
                                Link(&ZQ_TRAY_FLOOD::L_WEIR, L_WEIR),
                                Link(&ZQ_TRAY_FLOOD::FLOOD_FAC, FLOOD_FAC));
  // The 15 links run to block 94 and equation 197. They end at the same FLOOD_FAC as the tray
  // links, so the rest of the stage reads one factor for either kind of internals.
  vandor::column::FloodingLinks(m, 80, 183, PackingFlooding(), PACK_FLOOD,
                                Link(&ZQ_PACK_FLOOD::T, T),
                                Link(&ZQ_PACK_FLOOD::P, P),
                                Link(&ZQ_PACK_FLOOD::FL, FL_OUT),
                                Link(&ZQ_PACK_FLOOD::FV_IN, FV_HYT),
                                Link(&ZQ_PACK_FLOOD::RHOL, RHOL),
                                Link(&ZQ_PACK_FLOOD::RHOV_IN, RHOVHYT),
                                Link(&ZQ_PACK_FLOOD::MWL, MWL),
                                Link(&ZQ_PACK_FLOOD::MWV_IN, MWVHYT),
                                Link(&ZQ_PACK_FLOOD::VISCL, VISCL),
                                Link(&ZQ_PACK_FLOOD::PACK_FAC, PACK_FAC),
                                Link(&ZQ_PACK_FLOOD::ACTIVE_AREA, STAGEAREA),
                                Link(&ZQ_PACK_FLOOD::HT, HT),
                                Link(&ZQ_PACK_FLOOD::C0, C0),
                                Link(&ZQ_PACK_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC),
                                Link(&ZQ_PACK_FLOOD::FLOOD_FAC, FLOOD_FAC));
}

VR_STAGEZOR_FAMILY(pressureBlocks)
