// The column stage's blocks 59 to 115: phase split, outlets, flooding links,
// liquid inventory, weeping, vapour flow, hydraulic vapour, kinetics.
#pragma once
#include "models/column/stage/stage_equations_common.h"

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
      tl::Share(m, 120, BETA, LF1, LF2);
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
      m.template call<ZQProc_PLEVVES>(235, 337656072, 0, 0, nullptr, [&](ZQProc_PLEVVES& p) {
        p.Argument(LEVEL);
        p.Argument(HT);
        p.Argument(DIAM);
        p.Argument(ORIENTATION);
        p.Argument(H_TYPE);
        p.Argument(VL);
      });
      // The second liquid's own level in the same vessel.
      if (vll || vlw) {
        m.template call<ZQProc_PLEVVES>(236, 337657056, 0, 0, nullptr, [&](ZQProc_PLEVVES& p) {
          p.Argument(LEVELL2);
          p.Argument(HT);
          p.Argument(DIAM);
          p.Argument(ORIENTATION);
          p.Argument(H_TYPE);
          p.Argument(VL2);
        });
      }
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

  // --- 102 to 115: hydraulic vapour, kinetics links, reactions ------------------------
  const bool hydraulicVapour = HydraulicVapourModel();
  vandor::column::VapourPropertyLinks(m, 102, 260, PVAPHYT, hydraulicVapour, vandor::column::AlsoIn(COMPKELMA), TV_HYT,
                                      PV_HYT, Y_HYT, HV_HYT, RHOVHYT, MWVHYT);
  m.block(108, [&] {
    const bool mixed = ((nhypass >= 0 && nhypass < 7) || is(EFFTYPE, "Murphree") || Flooding()) &&
                       (stageType == 0 || stageType == 1) && onsNotEmpty;
    if (!mixed) return;
    // The vapour rising through the tray: the inlet vapour, the feeds'
    // vapour and the pumparound connections, by flow, component and
    // enthalpy balances at the stage's pressure.
    m.eq(266, FV_HYT == VAPIN.F + sum(ONS, [&](const char* j) { return term(FV_ON(j)); }) +
                            sum(PUMPAB, [&](const char* j) { return term(FON.CONNECTION(j).F); }));
    // Y_HYT exists for COMPKELMA only, which is empty on a tray of no panels
    // without Murphree or flooding: those components get no balance.  A
    // pumparound connection lacking a component adds nothing to its balance.
    for (const char* i : each(st::Over(ComponentList, COMPKELMA))) {
      auto carries = [&, i](const char* j) { return valueOf(FON.CONNECTION(j).ComponentList) >= i; };
      m.eq(267, (FV_HYT + eps) * Y_HYT(i) ==
                    (VAPIN.F + eps) * VAPIN.Z(i) + sum(ONS, [&, i](const char* j) { return FV_ON(j) * Y_ON(i, j); }) +
                        sum(strs(Filter(PUMPAB, carries)), [&, i](const char* j) {
                          return FON.CONNECTION(j).F * FON.CONNECTION(j).Z(i);
                        }));
    }
    m.eq(268, (FV_HYT + eps) * HV_HYT == (VAPIN.F + eps) * VAPIN.H +
                                             sum(ONS, [&](const char* j) { return FV_ON(j) * HV_ON(j); }) +
                                             sum(PUMPAB, [&](const char* j) { return FON.CONNECTION(j).F * FON.CONNECTION(j).H; }));
    m.eq(269, PV_HYT == P);
  });
  const bool powerLaw = PowerLawKinetics();
  const bool userReaction = UserReactionKinetics();
  st::Linked(m, 109, powerLaw, [&](int n) { m.eq(270, POW(n).T == T); });
  st::Linked(m, 110, powerLaw, [&](int n) { m.eq(271, POW(n).P == P); });
  st::Linked(m, 111, powerLaw, [&](int n) {
    for (const char* i : each(st::Over(POW(n).ComponentList, ComponentList))) m.eq(272, POW(n).MWS(i) == MWS(i));
  });
  st::Linked(m, 112, userReaction, [&](int n) { m.eq(273, USR(n).T == T); });
  st::Linked(m, 113, userReaction, [&](int n) { m.eq(274, USR(n).P == P); });
  st::Linked(m, 114, userReaction, [&](int n) {
    for (const char* i : each(st::Over(USR(n).ComponentList, ComponentList))) m.eq(275, USR(n).Z(i) == Z(i));
  });
  m.block(115, [&] {
    if (NR.v() <= 0) {
      for (const char* i : each(ComponentList)) m.eq(325, single(RATE(i)));
      return;
    }
    if (is(RTYPE, "POWERLAW")) {
      auto& pow = POW(1);
      if (apparent) {
        for (const char* i : each(st::Over(pow.ComponentList, ComponentList))) m.eq(276, pow.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(st::Over(ComponentList, pow.ComponentList))) m.eq(277, RATE(i) == pow.RATE(i));
      }
      m.template call<ZQProc_PMOLWEIGHTS>(278, 337695088, 0, 0, &ComponentList, [&](ZQProc_PMOLWEIGHTS& p) {
        vandor::ComponentVector(p, ComponentList, MWS);
      });
      // Each reaction runs in one phase and sees that phase's weight,
      // density and composition; the two liquids share the whole liquid
      // reactive holdup, each by its own density.
      auto phase = [&](int first, int n, auto& mw, auto& holdup, auto& rho, auto& z) {
        m.eq(first, pow.MW(n) == mw);
        m.eq(first + 1, pow.V(n) == holdup / rho);
        m.eq(first + 2, pow.RHO(n) == rho);
        for (const char* i : each(ComponentList)) m.eq(first + 3, pow.Z(i, n) == z(i));
      };
      for (int n : each(REACTIONS)) {
        if (is(RPHASE(n), "V"))
          phase(279, n, MWV, MVR, RHOV, Y);
        else if (is(RPHASE(n), "L"))
          phase(283, n, MWL, MLR, RHOL, X);
        else if (is(RPHASE(n), "L1"))
          phase(287, n, MWL1, MLR, RHOL1, X1);
        else if (is(RPHASE(n), "L2"))
          phase(291, n, MWL2, MLR, RHOL2, X2);
      }
    } else if (is(RTYPE, "USER")) {
      // The reactive holdups on the routine's bases: a volume, a mass or
      // moles.
      auto holdup = [&](int basis, int first, auto& held, auto& moles, auto& rho, auto& mw) {
        switch (basis) {
          case 1: m.eq(first, held == moles / rho); break;
          case 2: m.eq(first + 1, held == moles * mw); break;
          case 3: m.eq(first + 2, held == moles); break;
          default: break;
        }
      };
      holdup(LHOLDBASIS.v(), 295, LIQREACHOLDUP, MLR, RHOL, MWL);
      holdup(VHOLDBASIS.v(), 298, VAPREACHOLDUP, MVR, RHOV, MWV);
      m.eq(301, F_OUT == LIQOUT.F + VAPOUT.F);
      namespace uk = vandor::user_kinetics;
      // Scalars bound by reference, one argument each, in order.
      auto scalars = [](auto& p, auto&... x) { (p.Argument(x), ...); };
      // The arguments after the phase state, alike in both routines.
      auto tail = [&](auto& p, auto& rates) {
        uk::StoichiometricMatrix(p, ComponentList, REACTIONS, COEF);
        scalars(p, LHOLDBASIS, LIQREACHOLDUP, RESTIMEL, VHOLDBASIS, VAPREACHOLDUP, RESTIMEV);
        uk::ValueVector(p, NINT, INTV);
        uk::ValueVector(p, NREAL, REALV);
        uk::ValueVector(p, NINTB, INTBV);
        uk::ValueVector(p, NREALB, REALBV);
        scalars(p, NINTW, NREALW);
        vandor::ComponentVector(p, ComponentList, rates);
      };
      auto twoPhase = [&](int number, int site, auto& rates) {
        m.template call<ZQProc_PQDKUSR>(number, site, 0, ZQProc_PQDKUSR::kMode, &ComponentList,
                                        [&](ZQProc_PQDKUSR& p) {
                                          scalars(p, RCTID, STAGENUMBER, T, P, VF, F_OUT);
                                          vandor::ComponentVector(p, ComponentList, X);
                                          vandor::ComponentVector(p, ComponentList, Y);
                                          tail(p, rates);
                                        });
      };
      if (vapourLiquid) {
        if (apparent) {
          twoPhase(302, 337708696, RATE);
        } else {
          twoPhase(303, 337710952, RATEU);
          for (const char* i : each(ComponentList)) m.eq(304, RATE(i) == RATEU(i));
        }
      } else if (vll || vlw) {
        m.template call<ZQProc_PQDKUS3>(305, 337713896, 0, ZQProc_PQDKUS3::kMode, &ComponentList,
                                        [&](ZQProc_PQDKUS3& p) {
                                          scalars(p, RCTID, STAGENUMBER, T, P, VF, LF1, LF2, F_OUT);
                                          for (auto* x : {&X1, &X2}) {
                                            p.Argument();
                                            p.SetDimensionSize(valueOf(COMP3PHASE).SetSize());
                                            for (const char* i : each(COMP3PHASE)) p.Element((*x)(i));
                                          }
                                          vandor::ComponentVector(p, ComponentList, Y);
                                          tail(p, RATE);
                                        });
      }
    } else if (is(RTYPE, "USERREACTION")) {
      auto& usr = USR(1);
      for (const char* i : each(ComponentList)) m.eq(306, MC(i) == M * Z(i));
      if (apparent) {
        for (const char* i : each(st::Over(usr.ComponentList, ComponentList))) m.eq(307, usr.RATE(i) == RATE(i));
      } else {
        for (const char* i : each(st::Over(ComponentList, usr.ComponentList))) m.eq(308, RATE(i) == usr.RATE(i));
      }
      if (is(FLOWOPT, "Adjacent")) {
        m.eq(309, usr.F == LIQOUT.F + VAPOUT.F);
      } else if (is(FLOWOPT, "Total")) {
        // Every stream leaving the stage, its draws included.
        m.eq(310, usr.F == (LIQOUT.F + VAPOUT.F) + ((st::TotalFlow(VAPDRAW) + st::TotalFlow(LIQDRAW)) +
                                                    (st::TotalFlow(LIQ1DRAW) + st::TotalFlow(LIQ2DRAW))));
      }
      // The volumes and phase split: one liquid splits wholly into itself
      // (BETA 1), two liquids pass the stage's split.
      auto phases = [&](int first, bool oneLiquid) {
        m.eq(first, usr.V == V);
        m.eq(first + 1, usr.LF == LF);
        m.eq(first + 2, usr.VF == VF);
        if (oneLiquid)
          m.eq(first + 3, -1.0 + usr.BETA);
        else
          m.eq(first + 3, usr.BETA == BETA);
        m.eq(first + 4, usr.VV == VV);
        m.eq(first + 5, usr.VL == VL);
      };
      if (vapourLiquid)
        phases(311, true);
      else if (vlw || vll)
        phases(317, false);
    }
    if (is(RTYPE, "POWERLAW") || is(RTYPE, "USER")) {
      // The reactive holdups as shares of the phase holdups.
      m.eq(323, LHOLD_RAT * MLR == ML);
      m.eq(324, VHOLD_RAT * MVR == MV);
    }
  });

}
