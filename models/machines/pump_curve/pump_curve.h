// Pump performance curves (ZQ_PUMPPERFCURVE): the curve sub-model of a
// pump block, with no ports of its own.  It ties the block's operating
// point to tabulated or polynomial curves of head, head coefficient,
// discharge pressure, pressure ratio, pressure change or brake power
// (PERFVAR), and of efficiency (EFFVAR), against volume flow, mass flow,
// volume flow per shaft speed or flow coefficient (FLOWVAR), at one or
// more shaft speeds; on request ("Yes" under EXTRAPOLATEAFFL) the curves
// are read at the reference speed and the affinity laws carry the values
// to the operating speed.  The holder's quantities, the pairings of
// FLOWVAR and PERFVAR that are complete, the default curve and what the
// equations leave out: models/machines/README.md.
#pragma once
#include "framework/framework.h"
#include "models/machines/curve_options.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_PUMPPERFCURVE : public ZQ_Frame<ZQ_PUMPPERFCURVE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PUMPPERFCURVE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PUMPPERFCURVE\t2006.5"; }

  template <class T>
  using Table = ZQ_ARRAY_II<T, T>;
  template <class T>
  using List = ZQ_ARRAY_I<T, T>;

  // --- flowsheet globals and the holder's members ---
  ZQ_Global<ZQ_STRINGPARAMETER> VNVERSION;
  ZQ_Global<ZQ_LOGICALPARAMETER> GLOBALPDRIVEN;
  ZQ_Global<ZQ_REALPARAMETER> PI, UCF1;
  ZQ_External<ZQ_POWER> BPOWER;
  ZQ_External<ZQ_FLOW_MOL> F_IN;
  ZQ_External<ZQ_FLOW_VOL> FV_IN;
  ZQ_External<ZQ_PRESSURE> P;
  ZQ_External<ZQ_PRESS_DIFF> PDIFF;
  ZQ_External<ZQ_POS_LARGE> PRATIO;
  // --- version, options, curve counts and speeds ---
  ZQ_STRINGPARAMETER BLOCKVERSION;
  ZQ_REALPARAMETER LATESTVERSION;
  ZQ_LOGICALPARAMETER PDRIVEN;
  ZQ_CURVEFORMATTYPE CURVEFORMAT;
  ZQ_PERFVARTYPE PERFVAR;
  ZQ_EFFVARTYPE EFFVAR;
  ZQ_FLOWVARTYPE FLOWVAR;
  ZQ_INTEGERPARAMETER NCURVE, NPOINT, NPOINTE;
  ZQ_INTEGERSET NCURVES;
  List<ZQ_INTEGERPARAMETER> NPOINTS, NPOINTSE;
  ZQ_INTEGERPARAMETER NCT, NPT, NPTE, NCP;
  ZQ_YESNO EXTRAPOLATEAFFL;
  ZQ_INTERPOLATIONTYPE INTERPOLATIONMETH;
  ZQ_VEL_ANGULAR ACTSHAFTSPEED, REFSHAFTSPEED;
  ZQ_POS_SMALL AFFEE, AFFEH, AFFEP;
  List<ZQ_VEL_ANGULAR> CSPEED;
  // --- curve tables: curve by point (coefficient), each with its sets ---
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
  Table<ZQ_POS_LARGE> PRESRATIOTAB;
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
  Table<ZQ_FRACTION> EFFTAB;
  ZQ_INTEGERSET ZQ_EFFTAB_SET1, ZQ_EFFTAB_SET2;
  Table<ZQ_NOTYPE> COEFP;
  ZQ_INTEGERSET ZQ_COEFP_SET1, ZQ_COEFP_SET2;
  Table<ZQ_NOTYPE> COEFE;
  ZQ_INTEGERSET ZQ_COEFE_SET1, ZQ_COEFE_SET2;
  // --- scale factors and working variables ---
  ZQ_POS_LARGE SCALEH, SCALEE;
  ZQ_FLOW_VOL FV_INREF;
  ZQ_FLOW_MASS FM_IN, FM_INREF;
  ZQ_POS_LARGE FLOWCOEF;
  ZQ_FLOW_VOL_RPM FV_N;
  ZQ_MOLWEIGHT MW_IN;
  ZQ_HEAD HEAD, HEADREF;
  ZQ_POS_LARGE HEADCOEF, HEADCOEFREF;
  ZQ_POWER BPOWERREF;
  ZQ_FRACTION EFF, EFFREF;
  ZQ_VELOCITY TIPSPEED, TIPSPEEDREF;
  ZQ_LENGTH IMPDIAM;
  ZQ_POS_LARGE NS_BEP;
  ZQ_AREA DISTHROATAREA;
  ZQ_LENGTH DISTHROATDIAM;
  // --- the normalised default curve ---
  ZQ_INTEGERPARAMETER NPOINTD;
  List<ZQ_REALPARAMETER> VOLFLOWR;
  ZQ_INTEGERSET ZQ_VOLFLOWR_SET1;
  List<ZQ_REALPARAMETER> HEADR;
  ZQ_INTEGERSET ZQ_HEADR_SET1;
  List<ZQ_REALPARAMETER> EFFR;
  ZQ_INTEGERSET ZQ_EFFR_SET1;
  // --- unclipped curve values and their limits ---
  ZQ_NOTYPE FV_INU;
  ZQ_REALPARAMETER FVMIN, FVMAX;
  ZQ_NOTYPE FM_INU;
  ZQ_REALPARAMETER FMMIN, FMMAX;
  ZQ_NOTYPE FLOWCOEFU;
  ZQ_REALPARAMETER FLOWCOEFMIN, FLOWCOEFMAX;
  ZQ_NOTYPE FV_NU;
  ZQ_REALPARAMETER FV_NMIN, FV_NMAX;
  ZQ_NOTYPE HEADU;
  ZQ_REALPARAMETER HEADMIN, HEADMAX;
  ZQ_NOTYPE HEADCOEFU;
  ZQ_REALPARAMETER HEADCOEFMIN, HEADCOEFMAX;
  ZQ_NOTYPE BPOWERU;
  ZQ_REALPARAMETER BPOWERMIN, BPOWERMAX;
  ZQ_NOTYPE PU;
  ZQ_REALPARAMETER PRESSMIN, PRESSMAX;
  ZQ_NOTYPE PRATIOU;
  ZQ_REALPARAMETER PRATIOMIN, PRATIOMAX;
  ZQ_NOTYPE PDIFFU;
  ZQ_REALPARAMETER PDIFFMIN, PDIFFMAX;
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

  // Rows of the curve block (pump_curve_equations.h).
  struct PerformanceLeaf;
  struct FlowBranch;

 private:
  template <class M>
  void curveBlock(M& m);
  template <class M>
  void performanceLeaf(M& m, const FlowBranch& b, const PerformanceLeaf& leaf);
  template <class M>
  void efficiencyLeaf(M& m, const FlowBranch& b, bool reference);
};
