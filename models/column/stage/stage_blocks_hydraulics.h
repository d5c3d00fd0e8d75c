// The column stage's blocks 59 to 101: phase split, outlets, flooding links,
// liquid inventory and outflow, weeping, vapour flow.
#pragma once
#include "models/column/stage/stage_equations_common.h"
#include "models/common/vessel_statements.h"
#include "models/common/vapour_space.h"

// The mode's parameter is not called M: that is the stage's holdup.
template <class Walk>
void ZQ_STAGE::hydraulicBlocks(Walk& m) {
  using namespace vandor::dsl;
  namespace st = vandor::stage;
  namespace hyd = vandor::stage_hydraulics;
  auto& eps = *EPS;
  auto& uec1 = *UEC1;
  auto& uec6 = *UEC6;
  auto& uec7 = *UEC7;
  auto& ucf2 = *UCF2;
  auto& ucf8 = *UCF8;
  auto& zero = *ZERO;
  auto& one = *ONE;
  auto& large = *LARGE;

  const auto [reverse, apparent, vapourLiquid, vll, vlw, subcooled, endStage, traySingle, stageType, nhypass] =
      st::OptionsOf(*this);

  // --- 59 to 98: phase split, outlets, flooding links ----------------------------------
  m.block(59, [&] {
    if (vapourLiquid) {
      for (const char* i : each(st::Over(LIQOUT.ComponentList, ComponentList))) m.eq(113, LIQOUT.Z(i) == X(i));
      m.eq(114, LIQOUT.H == HL);
      m.eq(115, M == ML + MV);
      m.eq(116, ML == LF * M);
      m.eq(117, ML == VL * RHOL);
      m.eq(118, MV == VV * RHOV);
      m.eq(119, V == VL + VV);
    } else if (vll || vlw) {
      // Two liquids: the combined liquid is BETA-weighted; the holdup splits
      // by the phase fractions, the volume by the phases' molar densities.
      namespace tl = vandor::two_liquid;
      tl::ShareOfStanding(m, 120, BETA, LF1, LF2);
      tl::Composition(m, 121, st::Over(ComponentList, COMP3PHASE), X, X1, X2, BETA);
      tl::Value(m, 122, HL, HL1, HL2, BETA);
      for (const char* i : each(st::Over(LIQOUT.ComponentList, ComponentList))) m.eq(123, LIQOUT.Z(i) == X(i));
      m.eq(124, LIQOUT.H == HL);
      if (subcooled) {
        tl::Value(m, 125, HL_SUB, HL1S, HL2S, BETA);
        m.eq(126, 1.0 == RHOLS * (LF1S / RHOL1S + LF2S / RHOL2S));
      }
      m.eq(127, M == ML1 + ML2 + MV);
      m.eq(128, ML == ML1 + ML2);
      m.eq(129, ML == LF * M);
      m.eq(130, ML1 == LF1 * M);
      m.eq(131, ML2 == LF2 * M);
      tl::Value(m, 132, MWL, MWL1, MWL2, BETA);
      m.eq(133, ML1 == VL1 * RHOL1);
      m.eq(134, ML2 == VL2 * RHOL2);
      tl::Density(m, 135, RHOL, RHOL1, RHOL2, BETA);
      m.eq(136, RHOML == RHOL * MWL);
      m.eq(137, MV == VV * RHOV);
      m.eq(138, VL == VL1 + VL2);
      m.eq(139, V == M * (LF1 / RHOL1 + LF2 / RHOL2 + VF / RHOV));
    }
    // The stage holds what its volume holds: where the liquid fills it
    // below its bubble point no vapour leaves it, by the outlet, the vapour
    // draws or relief.  What lowers the liquid's share is the hydraulics'
    // own.
    auto vapour = FV_OUT + st::TotalFlow(VAPDRAW) + st::Overflow(VAPDRAWS, FV_OVER) + st::TotalFlow(RELIEF);
    auto liquid = LIQOUT.F + st::TotalFlow(LIQDRAW) + st::TotalFlow(LIQ1DRAW) + st::TotalFlow(LIQ2DRAW);
    auto instead = [&] {
      return vandor::column::StageInstead(stageType == 1 || stageType == 3, nhypass,
                                          V.Spec() == ZQ_Fixed ? "a larger V" : "a larger V (its DIAM and HT)");
    };
    auto refuse = [&](auto& flash) {
      vandor::column::RefuseVapourFromFull(m, *this, "the stage", VL, V, flash.VFW, vapour, liquid, instead);
    };
    if (vapourLiquid && apparent)
      refuse(PFLASH2(1));
    else if (vapourLiquid)
      refuse(PEFLASH2(1));
    else if (vll)
      refuse(PFLASH3(1));
    else if (vlw)
      refuse(PFLASH2W(1));
    // A vessel drawn past dry.
    if (stageType == 1 || stageType == 3)
      vandor::column::RefuseDrawnDry(m, *this, "the stage", VL, V, vapour, liquid, vandor::column::kSmallerDraws);
  });
  m.block(60, [&] { m.eq(140, FML_OUT == LIQOUT.F * MWL); });
  m.block(61, [&] { m.eq(141, FMV_OUT == VAPOUT.F * MWV); });
  m.block(62, [&] {
    if (endStage && is(LIQUIDHEAD, "Yes"))
      m.eq(142, PHEAD == RHOML * uec1 * ((VESHEAD + LEVEL) * ucf8));
    else
      m.eq(143, single(PHEAD));
  });
  m.block(63, [&] {
    if (traySingle) {
      m.eq(144, VAPIN.P - P == P_DIFF);
    } else {
      // Panels or the rating procedure: the drop carries the phase factor,
      // which the procedure ties to the inlet vapour.
      m.eq(145, VAPIN.P - P + (F_FAC - P_DIFF));
      m.template call<ZQProc_PPHASEFAC>(146, 337612448, 0, 20, nullptr, [&](ZQProc_PPHASEFAC& p) {
        p.Argument(VAPIN.F);
        p.Argument(F_FAC);
        p.Argument(ZFACTOR);
      });
      m.eq(147, -1.0 + ZFACTOR);
    }
  });
  m.block(64, [&] {
    if (endStage)
      m.eq(148, LIQOUT.P == P + PHEAD);
    else
      m.eq(149, LIQOUT.P == P);
  });
  m.block(65, [&] { m.eq(150, VAPOUT.P == P); });
  m.block(66, [&] { m.eq(151, LIQOUT.T == T); });
  m.block(67, [&] { m.eq(152, 1.0 == LIQOUT.V * RHOL); });
  m.block(68, [&] { m.eq(153, -1.0 + LIQOUT.FRAC); });
  m.block(69, [&] { m.eq(154, -1.0 + VAPOUT.FRAC); });
  const bool trayFlood = FloodingTrays();
  const bool packFlood = FloodingPacking();
  using vandor::column::Link;
  vandor::column::FloodingLinks(m, 70, 155, trayFlood, TRAY_FLOOD,
                                Link(&ZQ_TRAY_FLOOD::HT, HT),
                                Link(&ZQ_TRAY_FLOOD::FL, FL_HYT),
                                Link(&ZQ_TRAY_FLOOD::FV_IN, FV_HYT),
                                Link(&ZQ_TRAY_FLOOD::RHOL, RHOL),
                                Link(&ZQ_TRAY_FLOOD::RHOV_IN, RHOVHYT),
                                Link(&ZQ_TRAY_FLOOD::MWL, MWL),
                                Link(&ZQ_TRAY_FLOOD::MWV_IN, MWVHYT),
                                Link(&ZQ_TRAY_FLOOD::SURFL, SURFL),
                                Link(&ZQ_TRAY_FLOOD::HOLE_AREA, HOLE_AREA),
                                Link(&ZQ_TRAY_FLOOD::HOLE_DIA, HOLE_DIA),
                                Link(&ZQ_TRAY_FLOOD::ACTIVE_AREA, STAGEAREA),
                                Link(&ZQ_TRAY_FLOOD::FLOOD_FAC, FLOOD_FAC),
                                Link(&ZQ_TRAY_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC),
                                Link(&ZQ_TRAY_FLOOD::L_WEIR, L_WEIR));
  vandor::column::FloodingLinks(m, 84, 169, packFlood, PACK_FLOOD,
                                Link(&ZQ_PACK_FLOOD::T, T),
                                Link(&ZQ_PACK_FLOOD::P, P),
                                Link(&ZQ_PACK_FLOOD::FL, FL_HYT),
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
                                Link(&ZQ_PACK_FLOOD::FLOOD_FAC, FLOOD_FAC),
                                Link(&ZQ_PACK_FLOOD::SYS_FOAM_FAC, SYS_FOAM_FAC));

  // --- 99 to 101: liquid inventory and outflow, weeping, vapour flow -------------------
  // A tray of panels (NHYPASS 1 to 4): each panel's volume, crest and
  // downcomer, the panels' levels in proportion, and the panel values of
  // the rating procedure.  Every panel's backup fraction is the smallest
  // panel's (MIN over HYPASS, in the set's order).
  auto panels = [&] {
    hyd::PanelVolumes(m, 194, *this);
    hyd::PanelTotal(m, 195, *this, VL, VLP);
    hyd::PanelWeirs(m, 196, *this, uec7, ucf2);
    hyd::PanelTotal(m, 197, *this, QL_OUT, QL_OUTM);
    hyd::PanelLevels(m, 198, *this);
    hyd::PanelDowncomers(m, 199, *this, uec6);
    if (nhypass < 1 || nhypass > 4) return;
    // Statement numbers: 1 to 3 panels from 200, 205, 212 (backups,
    // flooding factors, FLOOD_FAC, fractions, HT_BACKUP_FRAC); 4 panels from
    // 221 with the fractions right after the backups.
    int number = hyd::PanelBackups(m, nhypass == 1 ? 200 : nhypass == 2 ? 205 : nhypass == 3 ? 212 : 221, *this, nhypass);
    if (nhypass == 4) hyd::PanelBackupFractions(m, number++, *this);
    number = hyd::PanelFloodFactors(m, number, *this, nhypass);
    hyd::LargestOverPanels(m, number++, nhypass, FLOOD_FAC, FLOOD_FACM);
    if (nhypass != 4) hyd::PanelBackupFractions(m, number++, *this);
    hyd::LargestOverPanels(m, number, nhypass, HT_BACKUP_FRAC, HT_BACKUP_FRACM);
  };
  m.block(99, [&] {
    if (stageType == 0 || stageType == 2) {
      m.eq(184, VL == LEVEL * STAGEAREA);
      if (vll || vlw) m.eq(185, VL2 == LEVELL2 * STAGEAREA);
      if (stageType == 0 && nhypass < 5)
        m.eq(186, LIQOUT.F == QL_OUT * RHOL + FL_WEEP);
      else
        m.eq(187, LIQOUT.F == QL_OUT * RHOL);
      if (nhypass == 0) {
        // The crest over the weir; the level below the weir gives no flow.
        hyd::WeirFlow(m, 188, QL_OUT, uec7, L_WEIR, LEVEL_TRAY, HT_WEIR, ucf2);
        m.eq(189, VL * EFFO == STAGEAREA * LEVEL_TRAY);
        if (is(FLOOD_CALC, "Yes")) {
          // The downcomer: head loss, backup above the tray (a negative
          // drop adds none), its share of the tray spacing.
          m.eq(190, HT_DOWNCOMER == uec6 * sqr(QL_OUT / DCE_AREA));
          m.eq(191, HT_BACKUP == max(0.0, P_DIFF) / (RHOML * uec1 * ucf8) + LEVEL_TRAY + HT_DOWNCOMER);
          m.eq(192, HT_BACKUP_FRAC == min(1.0, HT_BACKUP / HT));
        }
      } else if (nhypass == 7) {
        m.eq(193, RHOL * VL * STAGEAREA == K_PACK * LIQOUT.F * V);
      } else if (nhypass < 5) {
        panels();
      } else {
        // The rating procedure gives the volume and the flooding factor.
        m.eq(232, VL == VL_HYD);
        m.eq(233, FLOOD_FAC == FLOOD_FACA);
      }
    } else {
      // A vessel: no liquid leaves through the liquid outlet; the level
      // gives the liquid volume.
      m.eq(234, single(LIQOUT.F));
      vandor::column::LevelVolume(m, 235, 337656072, LEVEL, HT, DIAM, ORIENTATION, H_TYPE, VL);
      // The second liquid's own level in the same vessel.
      if (vll || vlw) vandor::column::LevelVolume(m, 236, 337657056, LEVELL2, HT, DIAM, ORIENTATION, H_TYPE, VL2);
    }
  });
  m.block(100, [&] {
    if (stageType != 0 || nhypass >= 5) return;
    hyd::WeepingOnset(m, 237, RATIO_FV_INX, FV_IN_NORM, eps, COF_WEEP_PT, VAPIN.F);
    m.eq(238, FL_WEEP == COF_WEEP_RATE * RHOML * (LEVEL * EFFO * (1.0 - RATIO_FV_IN)));
    hyd::WeepingLimit(m, 239, 337659440, RATIO_FV_INX, zero, one, RATIO_FV_IN);
  });
  // A composition argument: one dimension over `set`, its elements in order.
  auto composition = [&](auto& p, auto&& set, auto& x) {
    p.Argument();
    p.SetDimensionSize(valueOf(set).SetSize());
    for (const char* i : each(set)) p.Element(x(i));
  };
  auto liquidViscosity = [&](int number, int id) {
    m.template call<ZQProc_PVISC_LIQ>(number, id, 1, 0, &ComponentList, [&](ZQProc_PVISC_LIQ& p) {
      p.Argument(T);
      p.Argument(P);
      composition(p, ComponentList, X);
      p.Argument(VISCL);
    });
  };
  auto vapourViscosity = [&](int number, int id, auto& t, auto& p0, auto& set, auto& y) {
    m.template call<ZQProc_PVISC_VAP>(number, id, 1, 0, &ComponentList, [&](ZQProc_PVISC_VAP& p) {
      p.Argument(t);
      p.Argument(p0);
      composition(p, set, y);
      p.Argument(VISCVHYT);
    });
  };
  const bool onsNotEmpty = FeedsOn();
  m.block(101, [&] {
    if (stageType != 0 && stageType != 1) {
      m.eq(259, single(VAPIN.F));
      return;
    }
    if (traySingle) {
      hyd::VapourDrop(m, 240, P_DIFFV, C1, RHOML, uec1, LEVEL, ucf8, P_DIFF);
      hyd::DropLimit(m, 241, 337661344, P_DIFFV, zero, large, P_DIFFVP);
      if (LATESTVERSION.v() <= 11.0) {
        hyd::ForwardOrifice(m, 242, P_DIFFVP, RHOVIN, FV_INP, eps, C0);
      } else if (vandor::NameInSet("Backflow", VAPDRAWS.v()) || !reverse) {
        hyd::ForwardOrifice(m, 243, P_DIFFVP, RHOVIN, VAPIN.F, eps, C0);
      } else {
        // Reverse flow: the forward drop through the inlet vapour's density,
        // a backward drop (the liquid head overcome) through the stage's
        // vapour with its own coefficient; the signed square-law flow.
        hyd::ReverseOrifice(m, 244, 245, *this, uec1, ucf8, eps, VAPIN.F);
      }
      if (nhypass == 7 && is(FLOOD_CALC, "Yes")) liquidViscosity(246, 337666568);
    } else {
      // The tray-rating procedure gives the drop, the volume and the
      // flooding factors and backups of up to four panels.
      m.template call<ZQProc_PHYDRA>(247, 337669200, 0, 10, nullptr, [&](ZQProc_PHYDRA& p) {
        for (ZQ_VarParam* x : std::initializer_list<ZQ_VarParam*>{
                 &BLOCKID, &STAGENUMBER, &SECT, &TPTYPE, &DIAM, &P, &FL_HYT, &FV_HYT, &RHOL, &RHOVHYT, &MWL,
                 &MWVHYT, &VISCL, &VISCVHYT, &SURFL, &P_DIFF, &VL_HYD, &FLOOD_FACA, &FLOOD_FACB, &FLOOD_FACC,
                 &FLOOD_FACD, &HT_BACKUPA, &HT_BACKUPB, &HT_BACKUPC, &HT_BACKUPD})
          p.Argument(*x);
      });
      liquidViscosity(248, 337669856);
      if (!onsNotEmpty)
        vapourViscosity(249, 337670712, VAPIN.T, VAPIN.P, VAPIN.ComponentList, VAPIN.Z);
      else
        vapourViscosity(250, 337671496, TV_HYT, PV_HYT, COMPKELMA, Y_HYT);
    }
    if ((nhypass > 0 && nhypass < 7) || Flooding()) {
      m.template call<ZQProc_PSURF_TENSY>(251, 337672432, 1, 0, &ComponentList, [&](ZQProc_PSURF_TENSY& p) {
        p.Argument(T);
        p.Argument(P);
        composition(p, ComponentList, X);
        composition(p, ComponentList, Y);
        p.Argument(SURFL);
      });
      // The liquid handed to the rating: a drum's draws; an end stage's
      // outflow; a tray's outflow and draws less the drain, kept positive.
      auto draws = [&] {
        return sum(LIQDRAW.ConnectionNames(), [&](const char* j) { return term(LIQDRAW.CONNECTION(j).F); });
      };
      if (stageType == 1)
        m.eq(252, FL_HYT == draws());
      else if (endStage)
        m.eq(253, FL_HYT == LIQOUT.F);
      else if (nhypass < 5)
        m.eq(254, FL_HYT == max(LIQOUT.F + draws() - FL_WEEP, 1e-07));
      else
        m.eq(255, FL_HYT == LIQOUT.F + draws());
      if (!onsNotEmpty) {
        m.eq(256, RHOVHYT == RHOVIN);
        m.eq(257, MWVHYT == MWVIN);
        m.eq(258, FV_HYT == VAPIN.F);
      }
    }
  });
}
