// The column stage's assignments: the flowsheet-wide defaults (1 to 34),
// the internal sets that decide which sub-models exist (35 to 62, run
// before the body and again after it), and the body (63 to 248).  Every
// statement hands its own sequence number; a loop hands the same number
// for each element.  Included by stage_assignments.cpp, which instantiates
// them for the frame's assigner.
#pragma once
#include <initializer_list>

#include "models/column/stage/stage.h"
#include "models/common/outflow_bounds.h"

namespace vandor::stage {
// {1} when the condition holds, else empty: the loop over the element of a
// sub-model that exists only under that condition.
inline dsl::IntRange OneIf(bool condition) { return dsl::range(1, condition ? 1 : 0); }
// 1/n(set), the uniform starting composition over a set.
inline double Uniform(const KRValue& set) { return 1.0 / SizeOfSet(set); }
}  // namespace vandor::stage

template <class A>
void ZQ_STAGE::globalDefaults(A& a) {
  a(1, *VNVERSION, "10.2");
  a(2, *DEL_PL, 0.0001);
  a(3, *DEL_PU, 5.0);
  a(4, *DEL_VL, -0.005);
  a(5, *DEL_VU, -0.005);
  a(6, *DELTA_T, 5.0);
  a(7, *EPS, 1e-5);
  a(8, *F_MAX, 1e6);
  a(9, *F_MIN, 0.0);
  a(10, *GLOBALTIMESCALER, 3600.0);
  a(11, *KTC, 100.0);
  a(12, *LARGE, 1e30);
  a(13, *ONE, 1.0);
  a(14, *P_MAX, 500.0);
  a(15, *P_MIN, 1e-5);
  a(16, *PI, 3.141593);  // as the flowsheet has always had it, not full precision
  a(17, *T_MAX, 1995.0);
  a(18, *T_MIN, -214.0);
  a(19, *TAMB, 10.0);
  a(20, (*TAMB).SPEC(), ZQ_Fixed);
  a(21, *TOL_MCP, 1e-10);
  a(22, *UCF1, 3600.0);
  a(23, *UCF12, 273.15);
  a(24, *UCF13, 0.0001);
  a(25, *UCF18, 1e6);
  a(26, *UCF2, 1000.0);
  a(27, *UCF6, 0.0036);
  a(28, *UCF8, 1e-5);
  a(29, *UEC1, 9.80665);
  a(30, *UEC4, 8.31433);
  a(31, *UEC6, 1.2747e-8);
  a(32, *UEC7, 0.2104);
  a(33, *V_HEEL, -0.001);
  a(34, *ZERO, 0.0);
}

template <class A>
void ZQ_STAGE::internalSets(A& a) {
  auto present = [&](int seq, ZQ_INTEGERSET& set, bool condition) {
    a.presence(seq, set, condition);
  };
  // The user kinetics routine's workspace, 1 to its size.
  a.set(35, ZQ_INTV_SET1, ZQ_IntSetValue(1, NINT.v()));
  a.set(36, ZQ_REALV_SET1, ZQ_IntSetValue(1, NREAL.v()));
  a.set(37, ZQ_INTBV_SET1, ZQ_IntSetValue(1, NINTB.v()));
  a.set(38, ZQ_REALBV_SET1, ZQ_IntSetValue(1, NREALB.v()));
  // One flash of the kind the phases ask for: two-phase, electrolyte,
  // two liquids, free water.
  auto flashes = [&](int seq, ZQ_INTEGERSET& two, ZQ_INTEGERSET& electrolyte,
                     ZQ_INTEGERSET& liquids, ZQ_INTEGERSET& water) {
    present(seq, two, VapourLiquid() && ApparentComponents());
    present(seq + 1, electrolyte, VapourLiquid() && TrueComponents());
    present(seq + 2, liquids, TwoLiquids());
    present(seq + 3, water, FreeWater());
  };
  // The stage's flash.
  flashes(39, ZQ_PFLASH2_SET1, ZQ_PEFLASH2_SET1, ZQ_PFLASH3_SET1, ZQ_PFLASH2W_SET1);
  // The subcooled liquid and the decanter.
  present(43, ZQ_PLIQSUB_SET1, Subcooling() && VapourLiquid() && ApparentComponents());
  present(44, ZQ_PELIQSUB_SET1, Subcooling() && VapourLiquid() && TrueComponents());
  present(45, ZQ_PLLESUB_SET1, Subcooling() && TwoLiquids());
  present(46, ZQ_PLWESUB_SET1, Subcooling() && FreeWater());
  present(47, ZQ_PLLEDEC_SET1, DECONE.v() == 1 && !Subcooling() && TwoLiquids());
  present(48, ZQ_PLWEDEC_SET1, DECONE.v() == 1 && !Subcooling() && FreeWater());
  // Hydraulics and kinetics.
  present(49, ZQ_TRAY_FLOOD_SET1, FloodingTrays());
  present(50, ZQ_PACK_FLOOD_SET1, FloodingPacking());
  present(51, ZQ_PVAPHYT_SET1, HydraulicVapourModel());
  present(52, ZQ_POW_SET1, PowerLawKinetics());
  present(53, ZQ_USR_SET1, UserReactionKinetics());
  // One flash per stream from above and per feed on the stage.
  flashes(54, ZQ_PFLASH2AB_SET1, ZQ_PEFLASH2AB_SET1, ZQ_PFLASH3AB_SET1, ZQ_PFLASH2WAB_SET1);
  present(58, ZQ_PVAPOUT_SET1, StreamsFromAbove());
  flashes(59, ZQ_PFLASH2ON_SET1, ZQ_PEFLASH2ON_SET1, ZQ_PFLASH3ON_SET1, ZQ_PFLASH2WON_SET1);
}

template <class A>
void ZQ_STAGE::assignments(A& a) {
  using namespace vandor::stage;
  using vandor::dsl::each;
  using vandor::dsl::is;
  using vandor::dsl::range;
  const KRValue& comps = (*ComponentList).Components.v();
  auto fixed = [&](int seq, ZQ_Variable& x) { a(seq, x.SPEC(), ZQ_Fixed); };
  // One statement per variable, numbered from `seq` on.
  auto fixAll = [&](int seq, std::initializer_list<ZQ_Variable*> xs) {
    for (ZQ_Variable* x : xs) fixed(seq++, *x);
  };

  // --- parameters, options and sets ---
  a(63, TIMESCALER, (*GLOBALTIMESCALER).v());
  a(64, BLOCKVERSION, "11.1");
  a(65, LATESTVERSION,
    vandor::max(vandor::StringToInteger((*VNVERSION).v()), vandor::StringToInteger(BLOCKVERSION.v())));
  a(66, MJ_TO_GJ, 0.001);
  a(67, STAGENUMBER, 1);
  a(68, NSTAGE, 3);
  a(69, VALIDPHASES, "Vapor-Liquid");
  a(70, STAGETYPE, 0);
  STAGETYPE.Range(0, 3);  // tray, top vessel, packing, sump
  a(71, PUMPAB, ZQ_SetValue());
  a(72, SCOPT, "None");
  a(73, DECONE, 0);
  a(74, RTYPE, "POWERLAW");
  a(75, HEATOPT, "Constant duty");
  a(76, LMTDFLOWDIR, "Countercurrent");
  a(77, ORIENTATION, "Vertical");
  a(78, H_TYPE, "Flat");
  a(79, LIQUIDHEAD.VALUE(), "No");
  a(80, NR, 0);
  a(81, REACTIONS, ZQ_IntSetValue(1, NR.v()));
  a(82, MODTYPE.VALUE(), "COLVANE");
  a(83, NHYPASS, 0);
  NHYPASS.Range(0, 7);  // simple tray, 1 to 4 panels, the rating routine's 5 and 6, packing
  a(84, HYPASS, ZQ_IntSetValue(1, NHYPASS.v()));
  a(85, EFFTYPE, "Vaporization");
  a(86, DEL_VL1, (*DEL_VL).v());
  a(87, DEL_VL2, (*DEL_VL).v());
  // The sets of the two liquids' and the subcooled liquids' components,
  // each assigned once, at what it is: emptied first and filled after, a
  // rebuild (a specification changed after a solve) made their arrays
  // anew, and the liquids' compositions X1 and X2 stood at the types'
  // uniform defaults beside the flash's solved ratios and activities (a
  // water-rich liquid 2 held beside benzene, re-solved with T given, ended
  // unconverged).
  const bool liquids = TwoLiquids() || FreeWater();
  if (!liquids) a(88, COMP3PHASE, ZQ_SetValue());
  a(89, COMPKELMA, ZQ_SetValue());
  if (!(Subcooling() && liquids)) a(90, COMPSUB, ZQ_SetValue());
  a(91, EQHEATCAP, "No");
  a(92, ENVHTTRANS, "No");
  if (liquids) a(93, COMP3PHASE, comps);
  if (Subcooling() && liquids) a(94, COMPSUB, comps);
  a(95, LIQDRAWS, LIQDRAW.ConnectionNames().v());
  a(96, VAPDRAWS, VAPDRAW.ConnectionNames().v());
  a(97, LIQ1DRAWS, LIQ1DRAW.ConnectionNames().v());
  a(98, LIQ2DRAWS, LIQ2DRAW.ConnectionNames().v());

  // --- draws, duty, geometry and hydraulics ---
  for (const char* d : each(LIQDRAWS)) a(99, FL_OVER(d), 0.0);
  for (const char* d : each(VAPDRAWS)) a(100, FV_OVER(d), 0.0);
  for (const char* d : each(LIQ1DRAWS)) a(101, FL1_OVER(d), 0.0);
  for (const char* d : each(LIQ2DRAWS)) a(102, FL2_OVER(d), 0.0);
  a(103, PHEAD, 0.0);
  a(104, PHEAD.LOWER(), 0);
  fixed(105, VESHEAD);
  a(106, VESHEAD.VALUE(), 0);
  a(107, V_, V.v());
  a(108, QR, 0.0);
  fixed(109, QR);
  a(110, QHT.LOWER(), -1e10);
  a(111, QHT.UPPER(), 1e10);
  fixAll(112, {&TMED, &UA, &TMED_IN, &HEATCP, &FL_MED, &MASS_MED, &LAMBDA_HEAT, &STAGEAREA,
               &HOLE_AREA, &HOLE_DIA});
  a(122, RATIO_FV_INX, 100000.0);
  a(123, RATIO_FV_IN, 1.0);
  a(124, COF_WEEP_PT, 0.1);
  fixed(125, COF_WEEP_PT);
  fixed(126, COF_WEEP_RATE);
  // The normal vapour flow, a flow that enters: at least 0.
  FV_IN_NORM.RequireNotNegative(true);
  a(127, FV_IN_NORM, 0.0);
  fixed(128, FV_IN_NORM);
  a(129, HT_WEIR, 0.05);
  fixed(130, HT_WEIR);
  fixed(131, L_WEIR);
  a(132, FLOOD_CALC, "No");
  fixAll(133, {&DCE_AREA, &K_PACK, &PACK_FAC});
  a(136, SYS_FOAM_FAC, 1.0);
  fixed(137, SYS_FOAM_FAC);
  for (int i : each(HYPASS)) a(138, HT_WEIRM(i), 0.05);
  for (int i : each(HYPASS)) fixed(139, HT_WEIRM(i));
  for (int i : each(HYPASS)) fixed(140, A_ACTFRACM(i));
  for (int i : each(HYPASS)) fixed(141, L_WEIRM(i));
  for (int i : each(HYPASS)) fixed(142, DCE_AREAM(i));
  a(143, EFFO, 1.0);
  fixed(144, EFFO);
  for (int i : each(HYPASS)) a(145, LEVELPM0(i), 1.0);
  for (int i : each(HYPASS)) fixed(146, LEVELPM0(i));
  fixAll(147, {&DIAM, &HT, &C0});
  // The stage's geometry is only ever above 0 (a weir's height may be 0).
  DIAM.RequireAboveLower(), HT.RequireAboveLower(), V.RequireAboveLower(), STAGEAREA.RequireAboveLower(),
      HOLE_AREA.RequireAboveLower(), HOLE_DIA.RequireAboveLower(), L_WEIR.RequireAboveLower(),
      DCE_AREA.RequireAboveLower(), V_.RequireAboveLower();
  for (int i : each(HYPASS)) L_WEIRM(i).RequireAboveLower(), DCE_AREAM(i).RequireAboveLower();
  a(150, REV_COF, 1);
  fixed(151, REV_COF);
  // The orifice's coefficient and its multiplier for reverse flow: the
  // drop over the holes is divided by them, and at 0 the vapour's flow no
  // longer follows from it.
  C0.RequireAboveLower(), REV_COF.RequireAboveLower();
  a(152, C1, 0.0);
  fixed(153, C1);

  // --- compositions, reactions and workspace ---
  for (const char* c : each(ComponentList)) a(154, Y(c), Uniform(comps));
  for (const char* c : each(ComponentList)) a(155, X(c), Uniform(comps));
  for (const char* c : each(ComponentList)) a(156, Z(c), Uniform(comps));
  for (const char* c : each(COMP3PHASE)) a(157, X1(c), Uniform(COMP3PHASE.v()));
  for (const char* c : each(COMP3PHASE)) a(158, X2(c), Uniform(COMP3PHASE.v()));
  for (int r : each(REACTIONS)) a(159, RPHASE(r), "L");
  for (const char* c : each(ComponentList))
    for (int r : each(REACTIONS)) fixed(160, COEF(c, r));
  fixAll(161, {&RESTIMEL, &RESTIMEV});
  for (int i : each(range(1, NINT.v()))) fixed(163, INTV(i));
  for (int i : each(range(1, NREAL.v()))) fixed(164, REALV(i));
  for (int i : each(range(1, NINTB.v()))) fixed(165, INTBV(i));
  for (int i : each(range(1, NREALB.v()))) fixed(166, REALBV(i));
  // A reactive holdup the user fixes frees its ratio to the holdup.
  if (MLR.Spec() == ZQ_Fixed)
    a(167, LHOLD_RAT.SPEC(), ZQ_Free);
  else
    a(168, LHOLD_RAT.SPEC(), ZQ_Fixed);
  if (MVR.Spec() == ZQ_Fixed)
    a(169, VHOLD_RAT.SPEC(), ZQ_Free);
  else
    a(170, VHOLD_RAT.SPEC(), ZQ_Fixed);

  // --- streams from above and feeds on the stage ---
  a(171, ABOVES, FAB.ConnectionNames().v());
  auto perStream = [&](int seq, auto& array, ZQ_STRINGSET& streams) {
    for (const char* c : each(ComponentList))
      for (const char* s : each(streams)) a(seq, array(c, s), Uniform(comps));
  };
  perStream(172, X_AB, ABOVES);
  perStream(173, Y_AB, ABOVES);
  for (const char* s : each(ABOVES)) a(174, P_RATAB(s), 1.0);
  for (const char* s : each(ABOVES)) fixed(175, P_RATAB(s));
  perStream(176, X1_AB, ABOVES);
  perStream(177, X2_AB, ABOVES);
  perStream(178, ZT_AB, ABOVES);
  a(179, NONS, vandor::SizeOfSet(ONS.v()));
  perStream(180, X_ON, ONS);
  perStream(181, Y_ON, ONS);
  for (const char* s : each(ONS)) a(182, P_RATON(s), 1.0);
  for (const char* s : each(ONS)) fixed(183, P_RATON(s));
  perStream(184, X1_ON, ONS);
  perStream(185, X2_ON, ONS);
  perStream(186, ZT_ON, ONS);
  // Without reverse flow the feeds and the streams from above only enter,
  // and so does the liquid from above where the user gives it (the port
  // not connected; joined, its flow is the stage's above, which the solve
  // may pass through below 0).
  const bool forward = vandor::logical_not((*REVERSEFLOW).v());
  for (const char* j : each(FON.ConnectionNames())) FON.CONNECTION(j).F.RequireNotNegative(forward);
  for (const char* j : each(FAB.ConnectionNames())) FAB.CONNECTION(j).F.RequireNotNegative(forward);
  LIQIN.F.RequireNotNegative(forward && !LIQIN.LINKED.v());
  LIQIN.F.RequireGivenNotNegative(forward);

  // --- hydraulic vapour, subcooling, distillate, decanter, equipment ---
  if ((Panels() || vandor::dsl::is(EFFTYPE, "Murphree") || Flooding()) && FeedsOn())
    a(187, COMPKELMA, comps);
  // Over COMPKELMA, but by the size of the whole list.
  for (const char* c : each(COMPKELMA)) a(188, Y_HYT(c), Uniform(comps));
  fixed(189, DELTA_T_SUB);
  for (const char* c : each(COMPSUB)) a(190, X1S(c), Uniform(COMPSUB.v()));
  for (const char* c : each(COMPSUB)) a(191, X2S(c), Uniform(COMPSUB.v()));
  for (const char* c : each(ComponentList)) a(192, X_SUB(c), Uniform(comps));
  a(193, FL1DIST_DRWR, 0.0);
  a(194, FL2DIST_DRWR, 0.0);
  a(195, FML1DIST_DRWR, 0.0);
  fixed(196, FML1DIST_DRWR);
  a(197, FML2DIST_DRWR, 0.0);
  fixed(198, FML2DIST_DRWR);
  for (const char* d : each(LIQDRAWS)) a(199, FML(d), 1.0);
  for (const char* d : each(LIQDRAWS)) fixed(200, FML(d));
  for (const char* c : each(ComponentList)) a(201, X1D(c), Uniform(comps));
  for (const char* c : each(ComponentList)) a(202, X2D(c), Uniform(comps));
  fixed(203, EQUIPMASS);
  a(204, EQUIPMASS, 0.0);
  fixed(205, EQUIPCP);
  a(206, EQUIPCP, 0.5);
  a(207, QENV, 0.0);
  fixed(208, UENV);
  a(209, UENV, 0.0005);

  // --- electrolyte option ---
  a(210, TRUECOMPS, "No");
  for (const char* c : each(ComponentList)) a(211, RATEELEC(c), 0.0);
  a(212, GLOBALCHEM, (*ComponentList).OPTIONS("CHEMISTRY").v());
  for (const char* c : each(ComponentList)) a(213, MCP(c).SPEC(), ZQ_Initial);
  a(214, SIMAPP, (*ComponentList).OPTIONS("TRUE-COMP").v());
  // With several chemistries (or approaches) the last one named stays.
  for (const char* g : each(GLOBALCHEM)) a(215, CHEMID, ZQ_Concat("Chemistry.", g));
  a(216, CHEMISTRYNAME, CHEMID.v());
  for (const char* s : each(SIMAPP)) a(217, SSIMAPP, s);
  if (is(SSIMAPP, "Yes") && GLOBALCHEM.v() != ZQ_StrSetValue("<none>\"") &&
      GLOBALCHEM.v() != ZQ_SetValue() && VapourLiquid())
    a(218, TRUECOMPS, "Yes");
  else
    a(219, TRUECOMPS, "No");
  // With true components the component holdups follow and T carries the
  // initial condition.
  if (is(TRUECOMPS, "NO")) {
    for (const char* c : each(ComponentList)) a(220, MC(c).SPEC(), ZQ_Initial);
  } else {
    for (const char* c : each(ComponentList)) a(221, MC(c).SPEC(), ZQ_Free);
    a(222, T.SPEC(), ZQ_Initial);
  }
  if (vandor::logical_not((*REVERSEFLOW).v())) {
    a(223, VAPIN.F.LOWER(), 0);
    a(224, FV_OUT.LOWER(), 0);
    a(225, FV_INP.LOWER(), 0);
  }
  // Outflows: the vapour leaves upwards unless the flowsheet carries
  // reverse flow; the liquid over the weir and the draws always leave.
  vandor::NotNegative(!(*REVERSEFLOW).v(), VAPOUT.F);
  vandor::NotNegative(true, LIQOUT.F);
  vandor::EachConnectionNotNegative(true, VAPDRAW);
  vandor::EachConnectionNotNegative(true, LIQDRAW);
  vandor::EachConnectionNotNegative(true, LIQ1DRAW);
  vandor::EachConnectionNotNegative(true, LIQ2DRAW);
  vandor::EachConnectionNotNegative(true, RELIEF);

  // --- what the created sub-models are told ---
  const bool electrolyte = VapourLiquid() && TrueComponents();
  const bool electrolyteSub = Subcooling() && VapourLiquid() && TrueComponents();
  for (int i : each(OneIf(electrolyte))) a(226, PEFLASH2(i).VALIDPHASES, VALIDPHASES.v());
  for (int i : each(OneIf(electrolyte))) a(227, PEFLASH2(i).CHEMID, CHEMISTRYNAME.v());
  for (int i : each(OneIf(electrolyteSub))) a(228, PELIQSUB(i).VALIDPHASES, "Liquid-Only");
  for (int i : each(OneIf(electrolyteSub))) a(229, PELIQSUB(i).CHEMID, CHEMISTRYNAME.v());
  for (int i : each(OneIf(FloodingTrays())))
    a(230, TRAY_FLOOD(i).FLOOD_CALC_METH, TRAY_FLOOD_CALC_METH.v());
  for (int i : each(OneIf(FloodingPacking())))
    a(231, PACK_FLOOD(i).FLOOD_CALC_METH, PACK_FLOOD_CALC_METH.v());
  // Panel levels at time 0 start from the current levels.
  const int type = STAGETYPE.v(), panels = NHYPASS.v();
  if ((type == 0 || type == 2) && panels != 0 && panels != 7 && panels < 5)
    for (int i : each(HYPASS)) a(232, LEVELPM0(i), LEVELPM(i).v());
  for (int i : each(OneIf(UserReactionKinetics()))) a(233, USR(i).MODTYPE, MODTYPE.v());
  if (NR.v() > 0 && !is(RTYPE, "POWERLAW") && !is(RTYPE, "USER") && is(RTYPE, "USERREACTION")) {
    a(234, USR(1).STAGENUMBER, STAGENUMBER.v());
    if (VapourLiquid())
      a(235, USR(1).NRTY, 2);
    else if (vandor::NameInSet(VALIDPHASES.v(),
                               ZQ_StrSetValue("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")))
      a(236, USR(1).NRTY, 3);
  }
  // The duty is given only under "Constant duty"; any other of the six
  // computes it.
  if (is(HEATOPT, "Constant duty"))
    a(237, QR.SPEC(), ZQ_Fixed);
  else if (is(HEATOPT, "Constant temperature"))
    a(238, QR.SPEC(), ZQ_Free);
  else if (is(HEATOPT, "LMTD"))
    a(239, QR.SPEC(), ZQ_Free);
  else if (is(HEATOPT, "Condensing"))
    a(240, QR.SPEC(), ZQ_Free);
  else if (is(HEATOPT, "Evaporating"))
    a(241, QR.SPEC(), ZQ_Free);
  else if (is(HEATOPT, "Dynamic")) {
    a(242, QR.SPEC(), ZQ_Free);
    a(243, TMED_OUT.SPEC(), ZQ_Initial);
  }
  // Heat arriving through IN_HS while OUT_HS is not connected: the duty
  // follows from the heat ports.
  if (IN_HS.ConnectionNames().v() != ZQ_SetValue() && vandor::logical_not(OUT_HS.LINKED.v()))
    a(244, QR.SPEC(), ZQ_Free);
  // The electrolyte flash of each stream is told the phases and the
  // chemistry; the option is asked again for every stream.
  auto perStreamFlashes = [&](int seq, auto& flashes, ZQ_STRINGSET& streams) {
    for (const char* s : each(streams)) {
      if (is(TRUECOMPS, "NO")) continue;
      a(seq, flashes(1, s).VALIDPHASES, VALIDPHASES.v());
      a(seq + 1, flashes(1, s).CHEMID, CHEMISTRYNAME.v());
    }
  };
  if (VapourLiquid()) {
    perStreamFlashes(245, PEFLASH2AB, ABOVES);
    perStreamFlashes(247, PEFLASH2ON, ONS);
  }
}

