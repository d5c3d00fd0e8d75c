// Compressor performance curves: members, dimensions, assignments and
// exports.
#include "models/machines/compr_curve/compr_curve.h"

#include "models/machines/compr_curve/compr_curve_equations.h"
#include "models/machines/curve_assignments.h"
#include "models/machines/curve_members.h"

// These explicit instantiations emit the wrappers' code for this model here. The language allows
// one such definition per program, so they must not be repeated in another unit.
template class ZQ_External<ZQ_COMPRPERFCURVE>;
template class ZQ_Virtual<ZQ_COMPRPERFCURVE>;

// Gives the registrar each member with its text name and description, nullptr where there is none.
// It sets no sizes or values: dims ties the arrays to their sets, and the numbered passes below
// fill sets and values.
template <class R>
void ZQ_COMPRPERFCURVE::members(R& r) {
  r(VNVERSION, "VNVERSION", nullptr);
  r(PI, "PI", nullptr);
  r(P, "P", nullptr);
  r(PRATIO, "PRATIO", nullptr);
  r(BLOCKVERSION, "BLOCKVERSION", nullptr);
  r(LATESTVERSION, "LATESTVERSION", nullptr);
  // The helper receives the whole model and runs at this point, so whatever it registers falls
  // between LATESTVERSION and NCOEFS.
  vandor::curves::RegisterCurveChoice(r, *this);
  r(NCOEFS, "NCOEFS", "Number of coefficients in the performance curve polynomial");
  r(NCP, "NCP", "Number of polynomial curves");
  r(EXTRAPOLATESS, "EXTRAPOLATESS", "Extrapolate beyond surge/stonewall");
  r(EXTRAPOLATEESS, "EXTRAPOLATEESS", "Extrapolate efficiency beyond surge/stonewall");
  r(EXTRAPOLATEFANL, "EXTRAPOLATEFANL", "Extrapolate using Fan laws");
  r(HEADCALC, "HEADCALC", "Head calculation type");
  r(INTERPOLATIONMETH, "INTERPOLATIONMETH", "Interpolation method");
  r(OFFDESIGN, "OFFDESIGN", "Off-design adjustment option");
  r(CORRECTEDFLOW, "CORRECTEDFLOW", "Corrected flow option");
  r(CURVEDIM, "CURVEDIM", "Dimensinoless curve types");
  r(DEFINEPRATIO, "DEFINEPRATIO", "Definitions of pressure ratio");
  r(CORRECTEDFACTORFLOW, "CORRECTEDFACTORFLOW", "Corrected flow rate conversion factor");
  r(CORRECTEDFACTORPOWER, "CORRECTEDFACTORPOWER", "Corrected power conversion factor");
  r(CORRECTEDFACTORSPEED, "CORRECTEDFACTORSPEED", "Corrected Speed conversion factor");
  r(PINUNIT, "PINUNIT", "Unit of inlet pressure used in quasi-dimensionless curves");
  r(TINUNIT, "TINUNIT", "Unit of inlet temperature used in quasi-dimensionless curves");
  r(GASCONSTUNIT, "GASCONSTUNIT", "Unit of gas constant used in quasi-dimensionless curves");
  r(PINVAL, "PINVAL", "Value of inlet pressure used in quasi-dimensionless curves");
  r(TINVAL, "TINVAL", "Value of inlet temperature used in quasi-dimensionless curves");
  r(GASCONSTVAL, "GASCONSTVAL", "Value of gas constant used in quasi-dimensionless curves");
  r(ACTSHAFTSPEED, "ACTSHAFTSPEED", "Operating shaft speed");
  r(REFSHAFTSPEED, "REFSHAFTSPEED", "Reference shaft speed");
  r(FANEE, "FANEE", "Fan law exponent for efficiency");
  r(FANEH, "FANEH", "Fan law exponent for head");
  r(FANEP, "FANEP", "Fan law exponent for power");
  r(CSPEED, "CSPEED", "Shaft speed for curve");
  // Each array after its internal sets (the names are literals).
#define VR_TABLE(T, DESCRIPTION)                \
  r(ZQ_##T##_SET1, "ZQ_" #T "_SET1", nullptr); \
  r(ZQ_##T##_SET2, "ZQ_" #T "_SET2", nullptr); \
  r(T, #T, DESCRIPTION)
// The one-index counterpart of VR_TABLE. Both macros expand to several statements, so neither may
// stand as the body of an if or a loop without braces.
#define VR_LIST(T, DESCRIPTION)                 \
  r(ZQ_##T##_SET1, "ZQ_" #T "_SET1", nullptr); \
  r(T, #T, DESCRIPTION)
  // Each use makes three registrations: VR_TABLE(HEADTAB, ...) registers ZQ_HEADTAB_SET1,
  // ZQ_HEADTAB_SET2 and then HEADTAB. The argument has to be the bare member name, because it is
  // pasted into the set names and also becomes the text.
  VR_TABLE(VOLFLOWTAB, "Suction volume flow values");
  VR_TABLE(MASSFLOWTAB, "Mass flow values");
  VR_TABLE(VOLFLOWNTAB, "Suction volume flow per shaft speed values");
  VR_TABLE(FLOWCOEFTAB, "Flow coefficient values");
  VR_TABLE(HEADTAB, "Head values (Actual/Polytropic/Isentropic)");
  VR_TABLE(HEADCOEFTAB, "Head coefficient values");
  VR_TABLE(POWERTAB, "Power values");
  VR_TABLE(PRESTAB, "Pressure values");
  VR_TABLE(PRESRATIOTAB, "Pressure ratio values");
  VR_TABLE(PRESDIFFTAB, "Pressure difference values");
  VR_TABLE(VOLFLOWTABE, "Suction volume flow values for efficiency curves");
  VR_TABLE(MASSFLOWTABE, "Mass flow values for efficiency curves");
  VR_TABLE(VOLFLOWNTABE, "Suction volume flow per shaft speed values for efficiency curves");
  VR_TABLE(FLOWCOEFTABE, "Flow coefficient values for efficiency curves");
  VR_TABLE(PEFFTAB, "Polytropic efficiency values");
  VR_TABLE(IEFFTAB, "Isentropic efficiency values");
  VR_TABLE(COEFP, "Polynomial coefficients for performance curves");
  VR_TABLE(COEFE, "Polynomial coefficients for efficiency curves");
  VR_LIST(SURGEP, "Surge value for polynomial performance curves");
  VR_LIST(SURGEE, "Surge value for polynomial efficiency curves");
  VR_LIST(SWALLP, "Stonewall value for polynomial performance curves");
  VR_LIST(SWALLE, "Stonewall value for polynomial efficiency curves");
  r(SCALEH, "SCALEH", "Scale factor for head curves");
  r(SCALEE, "SCALEE", "Scale factor for efficiency curves");
  // This list stands apart from the other four, after the scale factors, which is why the macros
  // are undefined only below it.
  VR_LIST(COEFSURGE, "Polynomial coefficients for surge performance curve");
#undef VR_TABLE
#undef VR_LIST
  r(IMPDIAM, "IMPDIAM", "Impeller diameter");
  r(F_IN, "F_IN", nullptr);
  r(FV_IN, "FV_IN", nullptr);
  r(BPOWER, "BPOWER", nullptr);
  r(PDIFF, "PDIFF", nullptr);
  r(FV_INREF, "FV_INREF", "Suction volume flow at reference speed");
  r(FM_IN, "FM_IN", "Mass flow");
  r(FM_INREF, "FM_INREF", "Mass flow at reference speed");
  r(FLOWCOEF, "FLOWCOEF", "Flow coefficient");
  r(FV_N, "FV_N", "Suction volume flow per shaft speed");
  r(MW_IN, "MW_IN", "Molar weight");
  r(POLYHEAD, "POLYHEAD", "Polytropic head");
  r(POLYHEADREF, "POLYHEADREF", "Polytropic head at reference speed");
  r(ISENHEAD, "ISENHEAD", "Isentropic head");
  r(ISENHEADREF, "ISENHEADREF", "Isentropic head at reference speed");
  r(ACTHEAD, "ACTHEAD", "Actual head");
  r(ACTHEADREF, "ACTHEADREF", "Actual head at reference speed");
  r(HEADCOEF, "HEADCOEF", "Head coefficient");
  r(HEADCOEFREF, "HEADCOEFREF", "Head coefficient at reference speed");
  r(BPOWERREF, "BPOWERREF", "Brake power at reference speed");
  r(PEFF, "PEFF", "Polytropic efficiency");
  r(PEFFREF, "PEFFREF", "Polytropic efficiency at reference speed");
  r(IEFF, "IEFF", "Isentropic efficiency");
  r(IEFFREF, "IEFFREF", "Isentropic efficiency at reference speed");
  r(ABVSRG, "ABVSRG", "% above surge");
  r(BLWSWL, "BLWSWL", "% below stonewall");
  r(ABVSRGE, "ABVSRGE", "% above surge for efficiency curve");
  r(BLWSWLE, "BLWSWLE", "% below stonewall for efficiency curve");
  r(TIPSPEED, "TIPSPEED", "Impeller tip speed");
  r(TIPSPEEDREF, "TIPSPEEDREF", "Reference impeller tip speed");
  r(EFFU, "EFFU", nullptr);
  r(EFFMIN, "EFFMIN", nullptr);
  r(EFFMAX, "EFFMAX", nullptr);
}
// The template's body is visible only in this unit, so other units link against this
// instantiation. A registrar of another type would need its own line here.
template void ZQ_COMPRPERFCURVE::members<vandor::Registrar>(vandor::Registrar&);

// Three arrays run over the curve set NCURVES itself; the others run over internal sets of their
// own, which internalSets fills from the counts.
void ZQ_COMPRPERFCURVE::dims() {
  (*NPOINTS).SetDim(*NCURVES);
  (*NPOINTSE).SetDim(*NCURVES);
  (*CSPEED).SetDim(*NCURVES);
// The first index is the curve and the second the point or coefficient, the same order as the set
// pairs in internalSets. Swapping the two would turn a table of 3 curves by 10 points into 10 by
// 3.
#define VR_DIM2(T) (*T).SetDim(ZQ_##T##_SET1, ZQ_##T##_SET2)
  VR_DIM2(VOLFLOWTAB);
  VR_DIM2(MASSFLOWTAB);
  VR_DIM2(VOLFLOWNTAB);
  VR_DIM2(FLOWCOEFTAB);
  VR_DIM2(HEADTAB);
  VR_DIM2(HEADCOEFTAB);
  VR_DIM2(POWERTAB);
  VR_DIM2(PRESTAB);
  VR_DIM2(PRESRATIOTAB);
  VR_DIM2(PRESDIFFTAB);
  VR_DIM2(VOLFLOWTABE);
  VR_DIM2(MASSFLOWTABE);
  VR_DIM2(VOLFLOWNTABE);
  VR_DIM2(FLOWCOEFTABE);
  VR_DIM2(PEFFTAB);
  VR_DIM2(IEFFTAB);
  VR_DIM2(COEFP);
  VR_DIM2(COEFE);
#undef VR_DIM2
  (*SURGEP).SetDim(ZQ_SURGEP_SET1);
  (*SURGEE).SetDim(ZQ_SURGEE_SET1);
  (*SWALLP).SetDim(ZQ_SWALLP_SET1);
  (*SWALLE).SetDim(ZQ_SWALLE_SET1);
  (*COEFSURGE).SetDim(ZQ_COEFSURGE_SET1);
}

template <class A>
void ZQ_COMPRPERFCURVE::globalDefaults(A& a) {
  a(1, *VNVERSION, "10.2");
  a(2, *PI, 3.141593);
}

// Statements 3 to 43, on both passes with the same numbers.
template <class A>
void ZQ_COMPRPERFCURVE::internalSets(A& a) {
  // The ranges come from the counts as they stand when the pass runs: an NCT of 3 makes curves 1
  // to 3.
  const ZQ_SetValue curves = ZQ_IntSetValue(1, NCT.v()), points = ZQ_IntSetValue(1, NPT.v()),
                    effPoints = ZQ_IntSetValue(1, NPTE.v()), poly = ZQ_IntSetValue(1, NCP.v()),
                    coefficients = ZQ_IntSetValue(1, NCOEFS.v());
  // A row's position decides both its statement numbers and its ranges. Rows 0 to 9 are
  // performance tables, 10 to 15 efficiency tables, and 16 and 17 the polynomial coefficients, so
  // a row added or moved means adjusting the limits in the loop below as well.
  ZQ_INTEGERSET* tables[][2] = {
      {&ZQ_VOLFLOWTAB_SET1, &ZQ_VOLFLOWTAB_SET2},     {&ZQ_MASSFLOWTAB_SET1, &ZQ_MASSFLOWTAB_SET2},
      {&ZQ_VOLFLOWNTAB_SET1, &ZQ_VOLFLOWNTAB_SET2},   {&ZQ_FLOWCOEFTAB_SET1, &ZQ_FLOWCOEFTAB_SET2},
      {&ZQ_HEADTAB_SET1, &ZQ_HEADTAB_SET2},           {&ZQ_HEADCOEFTAB_SET1, &ZQ_HEADCOEFTAB_SET2},
      {&ZQ_POWERTAB_SET1, &ZQ_POWERTAB_SET2},         {&ZQ_PRESTAB_SET1, &ZQ_PRESTAB_SET2},
      {&ZQ_PRESRATIOTAB_SET1, &ZQ_PRESRATIOTAB_SET2}, {&ZQ_PRESDIFFTAB_SET1, &ZQ_PRESDIFFTAB_SET2},
      {&ZQ_VOLFLOWTABE_SET1, &ZQ_VOLFLOWTABE_SET2},   {&ZQ_MASSFLOWTABE_SET1, &ZQ_MASSFLOWTABE_SET2},
      {&ZQ_VOLFLOWNTABE_SET1, &ZQ_VOLFLOWNTABE_SET2}, {&ZQ_FLOWCOEFTABE_SET1, &ZQ_FLOWCOEFTABE_SET2},
      {&ZQ_PEFFTAB_SET1, &ZQ_PEFFTAB_SET2},           {&ZQ_IEFFTAB_SET1, &ZQ_IEFFTAB_SET2},
      {&ZQ_COEFP_SET1, &ZQ_COEFP_SET2},               {&ZQ_COEFE_SET1, &ZQ_COEFE_SET2}};
  int seq = 3;
  // Row t takes numbers 3 + 2t and 4 + 2t. HEADTAB, row 4, gets 11 and 12; the last row, 17, gets
  // 37 and 38, which is why the single lists can start at 39.
  for (int t = 0; t < 18; ++t) {
    a.set(seq++, *tables[t][0], t < 16 ? curves : poly);
    // Row 9 is the last to take NPT points, row 10 the first to take NPTE, and row 16 the first to
    // take NCOEFS coefficients.
    a.set(seq++, *tables[t][1], t < 10 ? points : t < 16 ? effPoints : coefficients);
  }
  a.set(39, ZQ_SURGEP_SET1, poly);
  a.set(40, ZQ_SURGEE_SET1, poly);
  a.set(41, ZQ_SWALLP_SET1, poly);
  a.set(42, ZQ_SWALLE_SET1, poly);
  // Statement 116 loops over a set made from the same text. The two must change together, or the
  // fixed elements would no longer match the array's set.
  a.set(43, ZQ_COEFSURGE_SET1, ZQ_IntSetValue("1\":3\""));
}

// The order of steps matters: options and starting counts come first, then the counts the chosen
// format needs, then the fixing of data over those counts, and last the exceptions that free
// single values.
template <class A>
void ZQ_COMPRPERFCURVE::assignments(A& a) {
  using vandor::dsl::each;
  using vandor::dsl::is;
  // The impeller is only ever above 0 across, the reference speed the fan
  // laws divide by only above 0, and the suction flow only enters.
  IMPDIAM.RequireAboveLower(), REFSHAFTSPEED.RequireAboveLower();
  F_IN.RequireNotNegative(true);
  // The next assignment is 46, which leaves 44 and 45 to this helper. In the same way CurveCounts
  // below has 50 to 55.
  vandor::curves::Versions(a, 44, *this);
  a(46, CURVEFORMAT, "Tabular data");
  a(47, PERFVAR, "Head");
  a(48, EFFVAR, "Isentropic");
  a(49, FLOWVAR, "Vol-Flow");
  vandor::curves::CurveCounts(a, 50, *this, 5);
  // Starting counts for the formats not chosen. With tabular data NCP stays 1 and NCOEFS 4 here;
  // with polynomials NCT, NPT and NPTE stay 1, so the unused tables shrink to one element instead
  // of having no range.
  a(56, NCT, 1);
  a(57, NPT, 1);
  a(58, NPTE, 1);
  a(59, NCOEFS, 4);
  a(60, NCP, 1);
  a(61, EXTRAPOLATESS, "No");
  a(62, EXTRAPOLATEESS, "Yes");
  a(63, EXTRAPOLATEFANL, "Yes");
  a(64, HEADCALC, "Actual");
  a(65, INTERPOLATIONMETH, "Harwell");
  a(66, OFFDESIGN, "None");
  a(67, CORRECTEDFLOW, "Based on T and P");
  a(68, CURVEDIM, "Quasi");
  a(69, DEFINEPRATIO, "Pout/Pin");
  // As the system writes them; every comparison of option texts ignores
  // letter case.
  a(70, PINUNIT, "Bar");
  a(71, TINUNIT, "C");
  a(72, GASCONSTUNIT, "CAL/MOL-K");
  // Tabular data with an NCURVE of 3 and an NPOINT of 10 gives performance tables of 3 by 10. A
  // format matching none of the three branches keeps the starting counts.
  if (is(CURVEFORMAT, "Tabular data")) {
    a(73, NCT, NCURVE.v());
    a(74, NPT, NPOINT.v());
    // Without an efficiency curve NPTE keeps its starting value, whatever NPOINTE holds.
    if (!is(EFFVAR, "None")) a(75, NPTE, NPOINTE.v());
  } else if (is(CURVEFORMAT, "Polynomials")) {
    a(76, NCP, NCURVE.v());
    a(77, NCOEFS, 4);
  } else if (is(CURVEFORMAT, "Extended Polynomials")) {
    // This format has a single curve of eight coefficients, so NCURVE is not consulted.
    a(78, NCP, 1);
    a(79, NCOEFS, 8);
  }
  a(80, ACTSHAFTSPEED, 3600);
  a(81, REFSHAFTSPEED, 3600);
  // Only the reference speed is fixed here; ACTSHAFTSPEED gets a value but no specification. Both
  // start at 3600, a speed ratio of 1, at which fan law scaling changes nothing whatever the
  // exponents.
  a(82, REFSHAFTSPEED.SPEC(), ZQ_Fixed);
  a(83, FANEE, 1);
  a(84, FANEE.SPEC(), ZQ_Fixed);
  a(85, FANEH, 2);
  // The usual fan law powers are 2 for head and 3 for power: at half the reference speed head
  // falls to 0.25 and power to 0.125 of the reference value.
  a(86, FANEH.SPEC(), ZQ_Fixed);
  a(87, FANEP, 3);
  a(88, FANEP.SPEC(), ZQ_Fixed);
  // The loop follows NCURVES, not 1 to NCT, because dims gives CSPEED that set.
  for (int i : each(NCURVES)) a(89, CSPEED(i).SPEC(), ZQ_Fixed);

  // Curve data fixed, over ranges built from the counts as they now stand.
  using vandor::curves::Fix;
  // One number goes to each table in the order listed: ten here take 90 to 99, the six efficiency
  // tables 100 to 105, and COEFP and COEFE 106 and 107. Adding a table to a call would run into
  // the next call's numbers. Run before statements 73 to 79, the calls would cover only the
  // starting counts.
  Fix(a, 90, NCT.v(), NPT.v(), VOLFLOWTAB, MASSFLOWTAB, VOLFLOWNTAB, FLOWCOEFTAB, HEADTAB,
      HEADCOEFTAB, POWERTAB, PRESTAB, PRESRATIOTAB, PRESDIFFTAB);
  Fix(a, 100, NCT.v(), NPTE.v(), VOLFLOWTABE, MASSFLOWTABE, VOLFLOWNTABE, FLOWCOEFTABE, PEFFTAB,
      IEFFTAB);
  vandor::curves::PointsNotNegative(VOLFLOWNTAB, NCT.v(), NPT.v());
  vandor::curves::PointsNotNegative(VOLFLOWNTABE, NCT.v(), NPTE.v());
  Fix(a, 106, NCP.v(), NCOEFS.v(), COEFP, COEFE);
  auto fixList = [&](int seq, auto& list) {
    // All elements of a list share one statement number, and the bound NCP matches the set
    // internalSets gives these lists.
    for (int i = 1; i <= NCP.v(); ++i) a(seq, list(i).SPEC(), ZQ_Fixed);
  };
  fixList(108, SURGEP);
  fixList(109, SURGEE);
  fixList(110, SWALLP);
  fixList(111, SWALLE);
  a(112, SCALEH, 1);
  a(113, SCALEH.SPEC(), ZQ_Fixed);
  a(114, SCALEE, 1);
  a(115, SCALEE.SPEC(), ZQ_Fixed);
  for (int i : each(vandor::dsl::ints(ZQ_IntSetValue("1\":3\""))))
    a(116, COEFSURGE(i).SPEC(), ZQ_Fixed);
  a(117, IMPDIAM.SPEC(), ZQ_Fixed);
  a(118, EFFMIN, 1e-5);
  a(119, EFFMAX, 1.0);

  // The old-version copy of the performance flows into the efficiency
  // tables; points beyond NPTE are skipped.
  if (is(CURVEFORMAT, "Tabular data") && !is(EFFVAR, "None") && LATESTVERSION.v() <= 11.0) {
    // Version 11.0 itself still takes this path. The call has to follow the count statements
    // because it stops at NPTE, and it has 120 to 123 before the next number in use.
    vandor::curves::CopyEfficiencyFlows(a, 120, *this);
  }
  // The extended polynomial's surge value is solved for ("ZQ_Eqn8").
  if (is(CURVEFORMAT, "Extended Polynomials")) {
    // Statements 108 and 109 fixed these same elements, so the release has to come after them.
    // Index 1 is enough, since this format sets NCP to 1.
    a(124, SURGEP(1).SPEC(), ZQ_Free);
    a(125, SURGEE(1).SPEC(), ZQ_Free);
  }
}
// As with members, the bodies of these three passes live in this unit, so the instantiations for
// the assigner must be made here, after the definitions.
template void ZQ_COMPRPERFCURVE::globalDefaults<vandor::Assigner>(vandor::Assigner&);
template void ZQ_COMPRPERFCURVE::internalSets<vandor::Assigner>(vandor::Assigner&);
template void ZQ_COMPRPERFCURVE::assignments<vandor::Assigner>(vandor::Assigner&);

VR_DEFINE_EQUATIONS(ZQ_COMPRPERFCURVE)
VR_MODEL_EXPORTS(COMPRPERFCURVE)
