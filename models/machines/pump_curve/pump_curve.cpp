// Pump performance curves: members, dimensions, assignments and exports.
#include "models/machines/pump_curve/pump_curve.h"

#include <algorithm>

#include "models/machines/curve_assignments.h"
#include "models/machines/curve_members.h"
#include "models/machines/pump_curve/pump_curve_equations.h"

template class ZQ_External<ZQ_PUMPPERFCURVE>;
template class ZQ_Virtual<ZQ_PUMPPERFCURVE>;

template <class R>
void ZQ_PUMPPERFCURVE::members(R& r) {
  r(VNVERSION, "VNVERSION", nullptr);
  r(GLOBALPDRIVEN, "GLOBALPDRIVEN", "Simulation is pressure driven");
  r(PI, "PI", nullptr);
  r(UCF1, "UCF1", nullptr);
  r(BPOWER, "BPOWER", nullptr);
  r(F_IN, "F_IN", nullptr);
  r(FV_IN, "FV_IN", nullptr);
  r(P, "P", nullptr);
  r(PDIFF, "PDIFF", nullptr);
  r(PRATIO, "PRATIO", nullptr);
  r(BLOCKVERSION, "BLOCKVERSION", nullptr);
  r(LATESTVERSION, "LATESTVERSION", nullptr);
  r(PDRIVEN, "PDRIVEN", "Model is pressure driven");
  vandor::curves::RegisterCurveChoice(r, *this);
  r(NCP, "NCP", "Number of polynomial curves");
  r(EXTRAPOLATEAFFL, "EXTRAPOLATEAFFL", "Extrapolate using affinity laws");
  r(INTERPOLATIONMETH, "INTERPOLATIONMETH", "Interpolation method ");
  r(ACTSHAFTSPEED, "ACTSHAFTSPEED", "Operating shaft speed");
  r(REFSHAFTSPEED, "REFSHAFTSPEED", "Reference shaft speed");
  r(AFFEE, "AFFEE", "Affinity law exponent for efficiency");
  r(AFFEH, "AFFEH", "Affinity law exponent for head");
  r(AFFEP, "AFFEP", "Affinity law exponent for power");
  r(CSPEED, "CSPEED", "Shaft speed for curve");
  // Each table after its two internal sets (no text is built here: the
  // names are literals).
#define VR_TABLE(T, DESCRIPTION)                       \
  r(ZQ_##T##_SET1, "ZQ_" #T "_SET1", nullptr);        \
  r(ZQ_##T##_SET2, "ZQ_" #T "_SET2", nullptr);        \
  r(T, #T, DESCRIPTION)
  VR_TABLE(VOLFLOWTAB, "Inlet volume flow values");
  VR_TABLE(MASSFLOWTAB, "Inlet mass flow values");
  VR_TABLE(VOLFLOWNTAB, "Inlet volume flow per shaft speed values");
  VR_TABLE(FLOWCOEFTAB, "Flow coefficient values");
  VR_TABLE(HEADTAB, "Head values");
  VR_TABLE(HEADCOEFTAB, "Head coefficient values");
  VR_TABLE(POWERTAB, "Power values");
  VR_TABLE(PRESTAB, "Pressure values");
  VR_TABLE(PRESRATIOTAB, "Pressure ratio values");
  VR_TABLE(PRESDIFFTAB, "Pressure difference values");
  VR_TABLE(VOLFLOWTABE, "Inlet volume flow values");
  VR_TABLE(MASSFLOWTABE, "Inlet mass flow values");
  VR_TABLE(VOLFLOWNTABE, "Inlet volume flow per shaft speed values");
  VR_TABLE(FLOWCOEFTABE, "Flow coefficient values");
  VR_TABLE(EFFTAB, "Efficiency values");
  VR_TABLE(COEFP, "Polynomial coefficients for performance curves");
  VR_TABLE(COEFE, "Polynomial coefficients for efficiency curves");
#undef VR_TABLE
  r(SCALEH, "SCALEH", "Scale factor for head curves");
  r(SCALEE, "SCALEE", "Scale factor for efficiency curves");
  r(FV_INREF, "FV_INREF", "Inlet volume flow at reference shaft speed");
  r(FM_IN, "FM_IN", "Inlet mass flow");
  r(FM_INREF, "FM_INREF", "Inlet mass flow at reference shaft speed");
  r(FLOWCOEF, "FLOWCOEF", "Flow coefficient");
  r(FV_N, "FV_N", "Inlet volume flow per shaft speed");
  r(MW_IN, "MW_IN", "Molar weight");
  r(HEAD, "HEAD", "Head");
  r(HEADREF, "HEADREF", "Head at reference speed");
  r(HEADCOEF, "HEADCOEF", "Head coefficient");
  r(HEADCOEFREF, "HEADCOEFREF", "Head coefficient at reference speed");
  r(BPOWERREF, "BPOWERREF", "Brake power at reference speed");
  r(EFF, "EFF", "Efficiency");
  r(EFFREF, "EFFREF", "Efficiency at reference speed");
  r(TIPSPEED, "TIPSPEED", "Impeller tip speed");
  r(TIPSPEEDREF, "TIPSPEEDREF", "Reference impeller tip speed");
  r(IMPDIAM, "IMPDIAM", "Impeller diameter");
  r(NS_BEP, "NS_BEP", "Specific speed at best efficiency point");
  r(DISTHROATAREA, "DISTHROATAREA", "Discharge throat area");
  r(DISTHROATDIAM, "DISTHROATDIAM", "Discharge throat diameter");
  r(NPOINTD, "NPOINTD", nullptr);
  r(ZQ_VOLFLOWR_SET1, "ZQ_VOLFLOWR_SET1", nullptr);
  r(VOLFLOWR, "VOLFLOWR", nullptr);
  r(ZQ_HEADR_SET1, "ZQ_HEADR_SET1", nullptr);
  r(HEADR, "HEADR", nullptr);
  r(ZQ_EFFR_SET1, "ZQ_EFFR_SET1", nullptr);
  r(EFFR, "EFFR", nullptr);
  auto clipped = [&](ZQ_NOTYPE& u, ZQ_REALPARAMETER& lo, ZQ_REALPARAMETER& hi, const char* un,
                     const char* lon, const char* hin) {
    r(u, un, nullptr);
    r(lo, lon, nullptr);
    r(hi, hin, nullptr);
  };
  clipped(FV_INU, FVMIN, FVMAX, "FV_INU", "FVMIN", "FVMAX");
  clipped(FM_INU, FMMIN, FMMAX, "FM_INU", "FMMIN", "FMMAX");
  clipped(FLOWCOEFU, FLOWCOEFMIN, FLOWCOEFMAX, "FLOWCOEFU", "FLOWCOEFMIN", "FLOWCOEFMAX");
  clipped(FV_NU, FV_NMIN, FV_NMAX, "FV_NU", "FV_NMIN", "FV_NMAX");
  clipped(HEADU, HEADMIN, HEADMAX, "HEADU", "HEADMIN", "HEADMAX");
  clipped(HEADCOEFU, HEADCOEFMIN, HEADCOEFMAX, "HEADCOEFU", "HEADCOEFMIN", "HEADCOEFMAX");
  clipped(BPOWERU, BPOWERMIN, BPOWERMAX, "BPOWERU", "BPOWERMIN", "BPOWERMAX");
  clipped(PU, PRESSMIN, PRESSMAX, "PU", "PRESSMIN", "PRESSMAX");
  clipped(PRATIOU, PRATIOMIN, PRATIOMAX, "PRATIOU", "PRATIOMIN", "PRATIOMAX");
  clipped(PDIFFU, PDIFFMIN, PDIFFMAX, "PDIFFU", "PDIFFMIN", "PDIFFMAX");
  clipped(EFFU, EFFMIN, EFFMAX, "EFFU", "EFFMIN", "EFFMAX");
}
template void ZQ_PUMPPERFCURVE::members<vandor::Registrar>(vandor::Registrar&);

void ZQ_PUMPPERFCURVE::dims() {
  (*NPOINTS).SetDim(*NCURVES);
  (*NPOINTSE).SetDim(*NCURVES);
  (*CSPEED).SetDim(*NCURVES);
  (*VOLFLOWTAB).SetDim(ZQ_VOLFLOWTAB_SET1, ZQ_VOLFLOWTAB_SET2);
  (*MASSFLOWTAB).SetDim(ZQ_MASSFLOWTAB_SET1, ZQ_MASSFLOWTAB_SET2);
  (*VOLFLOWNTAB).SetDim(ZQ_VOLFLOWNTAB_SET1, ZQ_VOLFLOWNTAB_SET2);
  (*FLOWCOEFTAB).SetDim(ZQ_FLOWCOEFTAB_SET1, ZQ_FLOWCOEFTAB_SET2);
  (*HEADTAB).SetDim(ZQ_HEADTAB_SET1, ZQ_HEADTAB_SET2);
  (*HEADCOEFTAB).SetDim(ZQ_HEADCOEFTAB_SET1, ZQ_HEADCOEFTAB_SET2);
  (*POWERTAB).SetDim(ZQ_POWERTAB_SET1, ZQ_POWERTAB_SET2);
  (*PRESTAB).SetDim(ZQ_PRESTAB_SET1, ZQ_PRESTAB_SET2);
  (*PRESRATIOTAB).SetDim(ZQ_PRESRATIOTAB_SET1, ZQ_PRESRATIOTAB_SET2);
  (*PRESDIFFTAB).SetDim(ZQ_PRESDIFFTAB_SET1, ZQ_PRESDIFFTAB_SET2);
  (*VOLFLOWTABE).SetDim(ZQ_VOLFLOWTABE_SET1, ZQ_VOLFLOWTABE_SET2);
  (*MASSFLOWTABE).SetDim(ZQ_MASSFLOWTABE_SET1, ZQ_MASSFLOWTABE_SET2);
  (*VOLFLOWNTABE).SetDim(ZQ_VOLFLOWNTABE_SET1, ZQ_VOLFLOWNTABE_SET2);
  (*FLOWCOEFTABE).SetDim(ZQ_FLOWCOEFTABE_SET1, ZQ_FLOWCOEFTABE_SET2);
  (*EFFTAB).SetDim(ZQ_EFFTAB_SET1, ZQ_EFFTAB_SET2);
  (*COEFP).SetDim(ZQ_COEFP_SET1, ZQ_COEFP_SET2);
  (*COEFE).SetDim(ZQ_COEFE_SET1, ZQ_COEFE_SET2);
  (*VOLFLOWR).SetDim(ZQ_VOLFLOWR_SET1);
  (*HEADR).SetDim(ZQ_HEADR_SET1);
  (*EFFR).SetDim(ZQ_EFFR_SET1);
}

template <class A>
void ZQ_PUMPPERFCURVE::globalDefaults(A& a) {
  a(1, *VNVERSION, "10.2");
  a(2, *GLOBALPDRIVEN, false);
  a(3, *PI, 3.141593);
  a(4, *UCF1, 3600.0);
}

// Statements 5 to 41, on both passes with the same numbers.
template <class A>
void ZQ_PUMPPERFCURVE::internalSets(A& a) {
  const ZQ_SetValue curves = ZQ_IntSetValue(1, NCT.v()), points = ZQ_IntSetValue(1, NPT.v()),
                    effPoints = ZQ_IntSetValue(1, NPTE.v()), poly = ZQ_IntSetValue(1, NCP.v()),
                    coefficients = vandor::curves::Coefficients(),
                    normalised = ZQ_IntSetValue(1, NPOINTD.v());
  ZQ_INTEGERSET* tables[][2] = {
      {&ZQ_VOLFLOWTAB_SET1, &ZQ_VOLFLOWTAB_SET2},     {&ZQ_MASSFLOWTAB_SET1, &ZQ_MASSFLOWTAB_SET2},
      {&ZQ_VOLFLOWNTAB_SET1, &ZQ_VOLFLOWNTAB_SET2},   {&ZQ_FLOWCOEFTAB_SET1, &ZQ_FLOWCOEFTAB_SET2},
      {&ZQ_HEADTAB_SET1, &ZQ_HEADTAB_SET2},           {&ZQ_HEADCOEFTAB_SET1, &ZQ_HEADCOEFTAB_SET2},
      {&ZQ_POWERTAB_SET1, &ZQ_POWERTAB_SET2},         {&ZQ_PRESTAB_SET1, &ZQ_PRESTAB_SET2},
      {&ZQ_PRESRATIOTAB_SET1, &ZQ_PRESRATIOTAB_SET2}, {&ZQ_PRESDIFFTAB_SET1, &ZQ_PRESDIFFTAB_SET2},
      {&ZQ_VOLFLOWTABE_SET1, &ZQ_VOLFLOWTABE_SET2},   {&ZQ_MASSFLOWTABE_SET1, &ZQ_MASSFLOWTABE_SET2},
      {&ZQ_VOLFLOWNTABE_SET1, &ZQ_VOLFLOWNTABE_SET2}, {&ZQ_FLOWCOEFTABE_SET1, &ZQ_FLOWCOEFTABE_SET2},
      {&ZQ_EFFTAB_SET1, &ZQ_EFFTAB_SET2},             {&ZQ_COEFP_SET1, &ZQ_COEFP_SET2},
      {&ZQ_COEFE_SET1, &ZQ_COEFE_SET2}};
  int seq = 5;
  for (int t = 0; t < 17; ++t) {
    a.set(seq++, *tables[t][0], t < 15 ? curves : poly);
    a.set(seq++, *tables[t][1], t < 10 ? points : t < 15 ? effPoints : coefficients);
  }
  a.set(39, ZQ_VOLFLOWR_SET1, normalised);
  a.set(40, ZQ_HEADR_SET1, normalised);
  a.set(41, ZQ_EFFR_SET1, normalised);
}

template <class A>
void ZQ_PUMPPERFCURVE::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  // The impeller and the discharge throat are only ever above 0 across,
  // the reference speed the affinity laws divide by only above 0, and the
  // block's suction flow only enters.
  IMPDIAM.RequireAboveLower(), DISTHROATAREA.RequireAboveLower(), DISTHROATDIAM.RequireAboveLower();
  REFSHAFTSPEED.RequireAboveLower();
  (*F_IN).RequireNotNegative(true);
  // Versions, mode and defaults (42 to 75).
  vandor::curves::Versions(a, 42, *this);
  a(44, PDRIVEN, (*GLOBALPDRIVEN).v());
  a(45, CURVEFORMAT, "Tabular data");
  a(46, PERFVAR, "Head");
  a(47, EFFVAR, "Calculated");
  a(48, FLOWVAR, "Vol-Flow");
  vandor::curves::CurveCounts(a, 49, *this, 10);
  a(55, NCT, 1);
  a(56, NPT, 1);
  a(57, NPTE, 1);
  a(58, NCP, 1);
  a(59, EXTRAPOLATEAFFL, "No");
  a(60, INTERPOLATIONMETH, "Harwell");
  if (is(CURVEFORMAT, "Tabular data")) {
    a(61, NCT, NCURVE.v());
    a(62, NPT, NPOINT.v());
    a(63, NPTE, NPOINTE.v());
  } else if (is(CURVEFORMAT, "Polynomials")) {
    a(64, NCP, NCURVE.v());
  }
  a(65, ACTSHAFTSPEED, 3600);
  a(66, REFSHAFTSPEED, 3600);
  a(67, REFSHAFTSPEED.SPEC(), ZQ_Fixed);
  a(68, AFFEE, 1);
  a(69, AFFEE.SPEC(), ZQ_Fixed);
  a(70, AFFEH, 2);
  a(71, AFFEH.SPEC(), ZQ_Fixed);
  a(72, AFFEP, 3);
  a(73, AFFEP.SPEC(), ZQ_Fixed);
  for (int i : each(NCURVES)) a(74, CSPEED(i), 3600);
  for (int i : each(NCURVES)) a(75, CSPEED(i).SPEC(), ZQ_Fixed);

  // Every curve input fixed (76 to 92), over the counts as they now stand.
  using vandor::curves::Fix;
  Fix(a, 76, NCT.v(), NPT.v(), VOLFLOWTAB, MASSFLOWTAB, VOLFLOWNTAB, FLOWCOEFTAB, HEADTAB,
      HEADCOEFTAB, POWERTAB, PRESTAB, PRESRATIOTAB, PRESDIFFTAB);
  Fix(a, 86, NCT.v(), NPTE.v(), VOLFLOWTABE, MASSFLOWTABE, VOLFLOWNTABE, FLOWCOEFTABE, EFFTAB);
  vandor::curves::PointsNotNegative(VOLFLOWNTAB, NCT.v(), NPT.v());
  vandor::curves::PointsNotNegative(VOLFLOWNTABE, NCT.v(), NPTE.v());
  auto fixCoefficients = [&](int seq, auto& table) {
    for (int i = 1; i <= NCP.v(); ++i)
      for (int k : each(vandor::dsl::ints(vandor::curves::Coefficients())))
        a(seq, table(i, k).SPEC(), ZQ_Fixed);
  };
  fixCoefficients(91, COEFP);
  fixCoefficients(92, COEFE);
  a(93, SCALEH, 1);
  a(94, SCALEH.SPEC(), ZQ_Fixed);
  a(95, SCALEE, 1);
  a(96, SCALEE.SPEC(), ZQ_Fixed);
  a(97, IMPDIAM.SPEC(), ZQ_Fixed);
  a(98, NS_BEP.SPEC(), ZQ_Fixed);
  a(99, NS_BEP, 5500);
  a(100, NPOINTD, 10);

  // The normalised default curve (101 to 134), anchored at the operating
  // point as it stands in this build.
  if (is(CURVEFORMAT, "Tabular data") && is(FLOWVAR, "Vol-Flow") && is(PERFVAR, "Head")) {
    static constexpr double kFlow[] = {0.0, 0.1667, 0.3333, 0.5, 0.6667,
                                       0.8333, 1.0, 1.1667, 1.3333, 1.4167};
    static constexpr double kHead[] = {1.25, 1.24, 1.23, 1.21, 1.17, 1.11, 1.0, 0.82, 0.49, 0.0};
    static constexpr double kEff[] = {0.2, 0.4, 0.595, 0.765, 0.893, 0.975, 1.0, 0.93, 0.6, 0.2};
    for (int k = 1; k <= 10; ++k) a(100 + k, VOLFLOWR(k), kFlow[k - 1]);
    for (int k = 1; k <= 10; ++k) a(110 + k, HEADR(k), kHead[k - 1]);
    for (int k = 1; k <= 10; ++k) a(120 + k, EFFR(k), kEff[k - 1]);
    const int n = std::min(NPOINTD.v(), NPOINT.v());
    for (int i = 1; i <= n; ++i) {
      a(131, VOLFLOWTAB(1, i), VOLFLOWR(i).v() * (*FV_IN).v());
      a(132, HEADTAB(1, i), HEADR(i).v() * HEAD.v());
      if (LATESTVERSION.v() > 11.0) a(133, VOLFLOWTABE(1, i), VOLFLOWR(i).v() * (*FV_IN).v());
      a(134, EFFTAB(1, i), EFFR(i).v() * EFF.v());
    }
  }

  // The efficiency-flow copy of the versions up to 11 (135 to 138).
  if (is(CURVEFORMAT, "Tabular data") && is(EFFVAR, "Calculated") && LATESTVERSION.v() <= 11.0) {
    vandor::curves::CopyEfficiencyFlows(a, 135, *this);
  }

  // Limits (139 to 160): upper bounds as they stand now.
  a(139, FVMIN, 1.0e-5);
  a(140, FVMAX, (*FV_IN).UPPER().v());
  a(141, FMMIN, 1.0e-5);
  a(142, FMMAX, FM_IN.UPPER().v());
  a(143, FLOWCOEFMIN, 0.0);
  a(144, FLOWCOEFMAX, FLOWCOEF.UPPER().v());
  a(145, FV_NMIN, 0.0);
  a(146, FV_NMAX, FV_N.UPPER().v());
  a(147, HEADMIN, 0.0);
  a(148, HEADMAX, HEAD.UPPER().v());
  a(149, HEADCOEFMIN, 0.0);
  a(150, HEADCOEFMAX, HEADCOEF.UPPER().v());
  a(151, BPOWERMIN, 0.0);
  a(152, BPOWERMAX, (*BPOWER).UPPER().v());
  a(153, PRESSMIN, 0.0);
  a(154, PRESSMAX, (*P).UPPER().v());
  a(155, PRATIOMIN, 0.0);
  a(156, PRATIOMAX, (*PRATIO).UPPER().v());
  a(157, PDIFFMIN, 0.0);
  a(158, PDIFFMAX, (*PDIFF).UPPER().v());
  a(159, EFFMIN, 1.0e-5);
  a(160, EFFMAX, 1.0);
}
template void ZQ_PUMPPERFCURVE::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PUMPPERFCURVE::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_PUMPPERFCURVE::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_PUMPPERFCURVE)
VR_MODEL_EXPORTS(PUMPPERFCURVE)
