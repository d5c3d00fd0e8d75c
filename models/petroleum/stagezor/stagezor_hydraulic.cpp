// Blocks 95 to 104 of the petroleum-column stage: the liquid volume, level
// and outflow with the tray hydraulics and weeping (or, where no liquid
// flows on, the vessel's level), the surface tension, the vapour orifice,
// and the state of the vapour the hydraulics see.
#include "models/common/component_vector.h"
#include "models/common/stage_hydraulics.h"
#include "models/common/vessel_statements.h"
#include "models/petroleum/stagezor/stagezor_family.h"
#include "models/common/vapour_property_links.h"
#include "platform/base/property_package_procedures.h"
#include "procedures/kinetics.h"
#include "procedures/properties.h"

template <class W>
void ZQ_STAGEZOR::hydraulicBlocks(W& m) {
  using namespace vandor::dsl;
  using vandor::stagezor::Present;
  namespace hy = vandor::stage_hydraulics;
  auto& eps = *EPS;
  auto& zero = *ZERO;
  auto& one = *ONE;
  auto& large = *LARGE;
  auto& uec1 = *UEC1;
  auto& uec7 = *UEC7;
  auto& ucf2 = *UCF2;
  auto& ucf8 = *UCF8;
  const int panels = NHYPASS.v();
  const bool vl = VapourLiquid();
  const bool notLast = NotLastStage();
  // The liquid volume of a vessel at a level (ZQProc_PLEVVES).
  auto vessel = [&](int number, int eqnId, auto& level, auto& volume) {
    vandor::column::LevelVolume(m, number, eqnId, level, HT, DIAM, ORIENTATION, H_TYPE, volume);
  };

  // --- 95: liquid on a tray that passes it on; else the vessel's level ---
  m.block(95, [&] {
    if (notLast && is(TOTALLIQDRAW, "No")) {
      if (vl) {
        m.eq(198, VL == LEVEL * STAGEAREA);
      } else {
        m.eq(199, VL1 == LEVELL1 * STAGEAREA);
        m.eq(200, VL2 == LEVELL2 * STAGEAREA);
        m.eq(201, LEVEL == LEVELL1 + LEVELL2);
      }
      if (panels < 5)
        m.eq(202, FL_OUT == QL_OUT * RHOL + FL_WEEP);
      else
        m.eq(203, FL_OUT == QL_OUT * RHOL);
      if (panels == 0) {
        hy::WeirFlow(m, 204, QL_OUT, uec7, L_WEIR, LEVEL, HT_WEIR, ucf2);
        if (FloodingAsked()) {
          m.eq(205, HT_DOWNCOMER == *UEC6 * sqr(QL_OUT / DCE_AREA));
          m.eq(206, HT_BACKUP == max(0, P_DIFF) / (RHOML * uec1 * ucf8) + LEVEL + HT_DOWNCOMER);
          m.eq(207, HT_BACKUP_FRAC == min(1.0, HT_BACKUP / HT));
        }
      } else if (panels == 7) {
        m.eq(208, RHOL * VL * STAGEAREA == K_PACK * FL_OUT * V);
      } else if (panels < 5) {
        // A tray of panels: each panel's volume, crest, level and
        // downcomer; the rating routine's panel values copied for the
        // current number of panels only, the stage's the largest of them.
        hy::PanelVolumes(m, 209, *this);
        hy::PanelTotal(m, 210, *this, VL, VLP);
        hy::PanelWeirs(m, 211, *this, uec7, ucf2);
        hy::PanelTotal(m, 212, *this, QL_OUT, QL_OUTM);
        hy::PanelLevels(m, 213, *this);
        hy::PanelDowncomers(m, 214, *this, *UEC6);
        if (panels >= 1 && panels <= 4) {
          int number = panels == 1 ? 215 : panels == 2 ? 219 : panels == 3 ? 225 : 233;
          number = hy::PanelBackups(m, number, *this, panels);
          number = hy::PanelFloodFactors(m, number, *this, panels);
          hy::LargestOverPanels(m, number++, panels, FLOOD_FAC, FLOOD_FACM);
          hy::LargestOverPanels(m, number, panels, HT_BACKUP_FRAC, HT_BACKUP_FRACM);
        }
        hy::PanelBackupFractions(m, 243, *this);
      } else {
        m.eq(244, VL == VL_HYD);
        m.eq(245, FLOOD_FAC == FLOOD_FACA);
      }
      if (panels < 5) {
        hy::WeepingOnset(m, 246, RATIO_FV_INX, FV_IN_NORM, eps, COF_WEEP_PT, IN_VAP.F);
        m.eq(247, FL_WEEP == COF_WEEP_RATE * RHOML * (LEVEL * (1.0 - RATIO_FV_IN)));
        hy::WeepingLimit(m, 248, 338364088, RATIO_FV_INX, zero, one, RATIO_FV_IN);
      }
    } else {
      // No liquid flows on: the last stage, or one whose liquid is drawn
      // off whole, holds it as a vessel.
      m.eq(249, single(OUT_LIQ.F));
      if (vl) {
        vessel(250, 338365416, LEVEL, VL);
      } else {
        vessel(251, 338366376, LEVELL1, VL1);
        vessel(252, 338367232, LEVELL2, VL2);
        m.eq(253, LEVEL == LEVELL1 + LEVELL2);
      }
    }
  });
  // --- 96: the surface tension the hydraulics read ---
  m.block(96, [&] {
    if ((panels > 0 && panels < 7) || (panels == 0 && FloodingAsked())) {
      m.template call<ZQProc_PSURF_TENSY>(254, 338368504, 1, 0, &ComponentList, [&](ZQProc_PSURF_TENSY& p) {
        p.Argument(T);
        p.Argument(P);
        vandor::ComponentVector(p, ComponentList, X);
        vandor::ComponentVector(p, ComponentList, Y);
        p.Argument(SURFL);
      });
    }
  });
  // --- 97: the vapour through the orifice of a simple tray or packing ---
  m.block(97, [&] {
    if (panels == 0 || panels == 7) {
      if (notLast) {
        hy::VapourDrop(m, 255, P_DIFFV, C1, RHOML, uec1, LEVEL, ucf8, P_DIFF);
        hy::DropLimit(m, 256, 338370448, P_DIFFV, zero, large, P_DIFFVP);
        if (!(*REVERSEFLOW).v())
          hy::ForwardOrifice(m, 257, P_DIFFVP, RHOVIN, IN_VAP.F, eps, C0);
        else
          hy::ReverseOrifice(m, 258, 259, *this, uec1, ucf8, eps, IN_VAP.F);
      }
      if (panels == 7 && FloodingAsked()) {
        m.template call<ZQProc_PVISC_LIQ>(260, 338374664, 1, 0, &ComponentList, [&](ZQProc_PVISC_LIQ& p) {
          p.Argument(T);
          p.Argument(P);
          vandor::ComponentVector(p, ComponentList, X);
          p.Argument(VISCL);
        });
      }
    } else {
      if (notLast) {
        // The tray-rating routine: the drop, the volume and the flooding
        // factors and backups of up to four panels.  The text and the
        // integers are bound by reference like the reals.
        m.template call<ZQProc_PHYDRAP>(261, 338377528, 0, 10, nullptr, [&](ZQProc_PHYDRAP& p) {
          for (ZQ_VarParam* x : std::initializer_list<ZQ_VarParam*>{
                   &BLOCKID, &ICOL, &STAGENUMBER, &SECT, &TPTYPE, &DIAM, &P, &FL_HYT, &FV_HYT, &RHOL, &RHOVHYT,
                   &MWL, &MWVHYT, &VISCL, &VISCVHYT, &SURFL, &P_DIFF, &VL_HYD, &FLOOD_FACA, &FLOOD_FACB,
                   &FLOOD_FACC, &FLOOD_FACD, &HT_BACKUPA, &HT_BACKUPB, &HT_BACKUPC, &HT_BACKUPD})
            p.Argument(*x);
        });
        m.template call<ZQProc_PVISC_LIQ>(262, 338378184, 1, 0, &ComponentList, [&](ZQProc_PVISC_LIQ& p) {
          p.Argument(T);
          p.Argument(P);
          vandor::ComponentVector(p, ComponentList, X);
          p.Argument(VISCL);
        });
        m.template call<ZQProc_PVISC_VAP>(263, 338378872, 1, 0, &ComponentList, [&](ZQProc_PVISC_VAP& p) {
          p.Argument(TV_HYT);
          p.Argument(PV_HYT);
          vandor::ComponentVector(p, COMPKELMA, Y_HYT);
          p.Argument(VISCVHYT);
        });
        m.eq(264, FFACTOR * sqrt(RHOVHYT) * *UCF1 == FV_HYT * sqrt(MWVHYT));
        m.eq(265, FLOWPARAM * (FV_HYT + eps) * sqrt(RHOL * MWVHYT) == FL_HYT * sqrt(RHOVHYT * MWL));
        // The liquid crossing the tray: the outflow less what weeps, kept
        // positive for the rating.
        if (panels < 5)
          m.eq(266, FL_HYT == max(FL_OUT - FL_WEEP, 1.0e-7));
        else
          m.eq(267, FL_HYT == FL_OUT);
      }
    }
  });
  // --- 98 to 104: the vapour the hydraulics see: from below and the feeds ---
  const bool hydraulics = (panels > 0 && panels < 7) || is(EFFTYPE, "Murphree") || FloodingAsked();
  vandor::column::VapourPropertyLinks(m, 98, 268, PVAPHYT, hydraulics, vandor::column::AlsoIn(COMPKELMA), TV_HYT,
                                      PV_HYT, Y_HYT, HV_HYT, RHOVHYT, MWVHYT);
  m.block(104, [&] {
    if (!hydraulics) return;
    m.eq(274, FV_HYT == IN_VAP.F + sum(ONS, [&](const char* s) { return term(FV_ON(s)); }) +
                            sum(ONSVAP, [&](const char* p) { return term(FON.CONNECTION(p).F); }));
    for (const char* c : each(ComponentList))
      m.eq(275, (FV_HYT + eps) * Y_HYT(c) ==
                    (IN_VAP.F + eps) * IN_VAP.Z(c) + sum(ONS, [&, c](const char* s) { return FV_ON(s) * Y_ON(c, s); }) +
                        sum(ONSVAP, [&, c](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).Z(c); }));
    m.eq(276, (FV_HYT + eps) * HV_HYT ==
                  (IN_VAP.F + eps) * IN_VAP.H + sum(ONS, [&](const char* s) { return FV_ON(s) * HV_ON(s); }) +
                      sum(ONSVAP, [&](const char* p) { return FON.CONNECTION(p).F * FON.CONNECTION(p).H; }));
    m.eq(277, PV_HYT == P);
  });
}

VR_STAGEZOR_FAMILY(hydraulicBlocks)
