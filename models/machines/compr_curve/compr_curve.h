// Compressor performance curves (ZQ_COMPRPERFCURVE): the curve sub-model
// of a compressor block, with no ports of its own.  From the block's
// operating point it reads the user's curves of head (actual, isentropic
// or polytropic), head coefficient, brake power, discharge pressure,
// pressure ratio or pressure change (PERFVAR), and of polytropic or
// isentropic efficiency, against suction volume flow, mass flow, volume
// flow per shaft speed or flow coefficient (FLOWVAR), with the margins
// above surge and below stonewall; with "Yes" under EXTRAPOLATEFANL the
// curves are read at the reference speed and the fan laws carry the values
// to the operating speed.  EXTRAPOLATESS and EXTRAPOLATEESS say how the
// performance and efficiency curves go on beyond their ends.  The holder's
// quantities, the pairings of FLOWVAR and PERFVAR that are complete and
// what the equations leave out: models/machines/README.md.
#pragma once
#include "framework/framework.h"
#include "models/machines/compr_curve/compr_options.h"
#include "models/machines/curve_options.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_COMPRPERFCURVE : public ZQ_Frame<ZQ_COMPRPERFCURVE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_COMPRPERFCURVE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model COMPRPERFCURVE\t2006.5"; }

  template <class T>
  using Table = ZQ_ARRAY_II<T, T>;
  template <class T>
  using List = ZQ_ARRAY_I<T, T>;

  // --- versions and links ---
  ZQ_Global<ZQ_STRINGPARAMETER> VNVERSION;
  ZQ_Global<ZQ_REALPARAMETER> PI;
  ZQ_External<ZQ_PRESSURE> P;
  ZQ_External<ZQ_POS_SMALL> PRATIO;
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_REALPARAMETER LATESTVERSION;
  // --- curve choice, counts and curve sets ---
  ZQ_CURVEFORMATTYPE CURVEFORMAT;
  ZQ_PERFVARTYPE PERFVAR;
  ZQ_EFFVARTYPE EFFVAR;
  ZQ_FLOWVARTYPE FLOWVAR;
  ZQ_INTEGERPARAMETER NCURVE, NPOINT, NPOINTE;
  ZQ_INTEGERSET NCURVES;
  List<ZQ_INTEGERPARAMETER> NPOINTS, NPOINTSE;
  ZQ_INTEGERPARAMETER NCT, NPT, NPTE, NCOEFS, NCP;
  // --- switches and calculation options ---
  ZQ_YESNO EXTRAPOLATESS, EXTRAPOLATEESS, EXTRAPOLATEFANL;
  ZQ_HEADCALCTYPE HEADCALC;
  ZQ_INTERPOLATIONTYPE INTERPOLATIONMETH;
  ZQ_OFFDESIGNOPTION OFFDESIGN;
  ZQ_CORRECTEDFLOWOPTION CORRECTEDFLOW;
  ZQ_CURVEDIMENSIONOPTION CURVEDIM;
  ZQ_DEFPRATIO DEFINEPRATIO;
  // --- corrected-flow and quasi-dimensionless settings ---
  ZQ_POS_SMALL CORRECTEDFACTORFLOW, CORRECTEDFACTORPOWER, CORRECTEDFACTORSPEED;
  ZQ_PINUNITS PINUNIT;
  ZQ_TINUNITS TINUNIT;
  ZQ_GASCONSTUNITS GASCONSTUNIT;
  ZQ_POS_LARGE PINVAL, TINVAL, GASCONSTVAL;
  // --- speeds and fan-law exponents ---
  ZQ_VEL_ANGULAR ACTSHAFTSPEED, REFSHAFTSPEED;
  ZQ_POS_SMALL FANEE, FANEH, FANEP;
  List<ZQ_VEL_ANGULAR> CSPEED;
  // --- curve tables, each declared before its sets ---
  Table<ZQ_FLOW_VOL> VOLFLOWTAB;
  ZQ_INTEGERSET ZQ_VOLFLOWTAB_SET1, ZQ_VOLFLOWTAB_SET2;
  Table<ZQ_FLOW_MASS> MASSFLOWTAB;
  ZQ_INTEGERSET ZQ_MASSFLOWTAB_SET1, ZQ_MASSFLOWTAB_SET2;
  Table<ZQ_FLOW_VOL_RPM> VOLFLOWNTAB;
  ZQ_INTEGERSET ZQ_VOLFLOWNTAB_SET1, ZQ_VOLFLOWNTAB_SET2;
  Table<ZQ_POS_LARGE> FLOWCOEFTAB;
  ZQ_INTEGERSET ZQ_FLOWCOEFTAB_SET1, ZQ_FLOWCOEFTAB_SET2;
  Table<ZQ_HEAD> HEADTAB;
  ZQ_INTEGERSET ZQ_HEADTAB_SET1, ZQ_HEADTAB_SET2;
  Table<ZQ_POS_LARGE> HEADCOEFTAB;
  ZQ_INTEGERSET ZQ_HEADCOEFTAB_SET1, ZQ_HEADCOEFTAB_SET2;
  Table<ZQ_POWER> POWERTAB;
  ZQ_INTEGERSET ZQ_POWERTAB_SET1, ZQ_POWERTAB_SET2;
  Table<ZQ_PRESSURE> PRESTAB;
  ZQ_INTEGERSET ZQ_PRESTAB_SET1, ZQ_PRESTAB_SET2;
  Table<ZQ_POS_SMALL> PRESRATIOTAB;
  ZQ_INTEGERSET ZQ_PRESRATIOTAB_SET1, ZQ_PRESRATIOTAB_SET2;
  Table<ZQ_PRESS_DIFF> PRESDIFFTAB;
  ZQ_INTEGERSET ZQ_PRESDIFFTAB_SET1, ZQ_PRESDIFFTAB_SET2;
  Table<ZQ_FLOW_VOL> VOLFLOWTABE;
  ZQ_INTEGERSET ZQ_VOLFLOWTABE_SET1, ZQ_VOLFLOWTABE_SET2;
  Table<ZQ_FLOW_MASS> MASSFLOWTABE;
  ZQ_INTEGERSET ZQ_MASSFLOWTABE_SET1, ZQ_MASSFLOWTABE_SET2;
  Table<ZQ_FLOW_VOL_RPM> VOLFLOWNTABE;
  ZQ_INTEGERSET ZQ_VOLFLOWNTABE_SET1, ZQ_VOLFLOWNTABE_SET2;
  Table<ZQ_POS_LARGE> FLOWCOEFTABE;
  ZQ_INTEGERSET ZQ_FLOWCOEFTABE_SET1, ZQ_FLOWCOEFTABE_SET2;
  Table<ZQ_FRACTION> PEFFTAB;
  ZQ_INTEGERSET ZQ_PEFFTAB_SET1, ZQ_PEFFTAB_SET2;
  Table<ZQ_FRACTION> IEFFTAB;
  ZQ_INTEGERSET ZQ_IEFFTAB_SET1, ZQ_IEFFTAB_SET2;
  Table<ZQ_NOTYPE> COEFP;
  ZQ_INTEGERSET ZQ_COEFP_SET1, ZQ_COEFP_SET2;
  Table<ZQ_NOTYPE> COEFE;
  ZQ_INTEGERSET ZQ_COEFE_SET1, ZQ_COEFE_SET2;
  // --- limits and scales of the polynomial curves ---
  List<ZQ_NOTYPE> SURGEP;
  ZQ_INTEGERSET ZQ_SURGEP_SET1;
  List<ZQ_NOTYPE> SURGEE;
  ZQ_INTEGERSET ZQ_SURGEE_SET1;
  List<ZQ_NOTYPE> SWALLP;
  ZQ_INTEGERSET ZQ_SWALLP_SET1;
  List<ZQ_NOTYPE> SWALLE;
  ZQ_INTEGERSET ZQ_SWALLE_SET1;
  ZQ_POS_LARGE SCALEH, SCALEE;
  List<ZQ_NOTYPE> COEFSURGE;
  ZQ_INTEGERSET ZQ_COEFSURGE_SET1;
  // --- geometry and operating flows ---
  ZQ_LENGTH IMPDIAM;
  ZQ_FLOW_MOL F_IN;
  ZQ_FLOW_VOL FV_IN;
  ZQ_POWER BPOWER;
  ZQ_PRESS_DIFF PDIFF;
  ZQ_FLOW_VOL FV_INREF;
  ZQ_FLOW_MASS FM_IN, FM_INREF;
  ZQ_POS_LARGE FLOWCOEF;
  ZQ_FLOW_VOL_RPM FV_N;
  ZQ_MOLWEIGHT MW_IN;
  // --- results at operating and at reference speed ---
  ZQ_HEAD POLYHEAD, POLYHEADREF, ISENHEAD, ISENHEADREF, ACTHEAD, ACTHEADREF;
  ZQ_POS_LARGE HEADCOEF, HEADCOEFREF;
  ZQ_POWER BPOWERREF;
  ZQ_FRACTION PEFF, PEFFREF, IEFF, IEFFREF;
  ZQ_PERCENTU ABVSRG, BLWSWL, ABVSRGE, BLWSWLE;
  ZQ_VELOCITY TIPSPEED, TIPSPEEDREF;
  // --- efficiency limits ---
  ZQ_NOTYPE EFFU;
  ZQ_REALPARAMETER EFFMIN, EFFMAX;

  template <class R>
  void members(R& r);
  void dims();
  template <class A>
  void globalDefaults(A& a);
  template <class A>
  void internalSets(A& a);
  template <class A>
  void assignments(A& a);

  // The curves read at the speed as assigned where the holder leaves the
  // speed free (a speed the solve finds): without a start of it no curve
  // statement runs, and the discharge pressure the next model reads keeps
  // its type's default.
  void starts(vandor::Starter& s) {
    if (!s.known(ACTSHAFTSPEED)) s.set(ACTSHAFTSPEED, ACTSHAFTSPEED.v());
    s.follow();
  }
  VR_EQUATIONS;

  // A curve statement of group 4 (compr_curve_equations.h).
  struct Statement;

 private:
  template <class M>
  void curveGroup(M& m);
  template <class M>
  void curveStatement(M& m, const Statement& s);
};
