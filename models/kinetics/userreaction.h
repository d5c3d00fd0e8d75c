// User-routine reaction kinetics (ZQ_USERREACTION): the component rates
// RATE come from a kinetics routine the user compiles into the procedure
// library, chosen by MODTYPE: a column stage ("COLVANE"), a stirred tank
// ("MIXREX", the default) or a tubular reactor ("TUBREX"); any other
// value calls no routine.  Around the call the model relates a column
// stage's holdups to the bases the routine expects (DISTI_IHLBAS,
// DISTI_IHVBAS: 1 volume, 2 mass, 3 moles) and computes the heat released
// by the reactions, QTOT, from the heats of reaction QHR (KBASE and
// USERHOR decide whose they are); an exported steady-state model
// (ISEXPORTEDSSMODEL not "No") keeps only QTOT = 0.  It has no ports: a
// column stage holds it in its kinetics array, or it stands alone.  The
// heat of reaction's equations, what a user gives per MODTYPE and what the
// equations leave out: models/kinetics/README.md.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/kinetics/kinetics_common.h"
#include "models/common/kinetics_options.h"
#include "models/kinetics/user_kinetics_groups.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_USERREACTION : public ZQ_Frame<ZQ_USERREACTION, ZQ_GENERICMODEL>,
                        public vandor::user_kinetics::RoutineSizesGroup,
                        public vandor::user_kinetics::ValueVectorsGroup,
                        public vandor::user_kinetics::RoutineStateGroup {
 public:
  explicit ZQ_USERREACTION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model USERREACTION\t2006.5"; }

  // The routine's sizes (INTWRK to NCTYPE), the value vectors and the
  // state handed to the routine (F to COEF) are the groups'; their runs
  // are registered in place.

  // --- flowsheet constants ---
  ZQ_Global<ZQ_REALPARAMETER> P_STD, T_STD, UCF1;
  // --- the holder's stage holdups and properties ---
  ZQ_External<ZQ_HOLDUP_MOL_LIQ> ML;
  ZQ_External<ZQ_HOLDUP_MOL_VAP> MV;
  ZQ_External<ZQ_MOLWEIGHT> MWL, MWV;
  ZQ_External<ZQ_DENS_MOL_LIQ> RHOL;
  ZQ_External<ZQ_DENS_MOL_VAP> RHOV;
  // --- reactions and options ---
  ZQ_INTEGERPARAMETER UOM, NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_STRINGPARAMETER RXID;
  ZQ_MODELTYPE MODTYPE;
  ZQ_RPHASETYP NRTY;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  ZQ_ARRAY_I<ZQ_YESNO, ZQ_YESNO> USERHOR;
  // --- column stage of the routine ---
  ZQ_INTEGERPARAMETER STAGENUMBER;
  ZQ_HOLDUPBASIS DISTI_IHLBAS, DISTI_IHVBAS;
  ZQ_ARRAY_SI<ZQ_POS_LARGE, ZQ_POS_LARGE> CONC;
  ZQ_ARRAY_S<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATE;
  // --- reaction rates, reactor volume and geometry ---
  ZQ_ARRAY_I<ZQ_FLOW_MOL_, ZQ_FLOW_MOL_> RATEU;
  ZQ_FRACTION V_REAC_FR;
  ZQ_LENGTH L, DIAM;
  ZQ_CONSTANT NTUBE;
  // --- column-stage holdups, in the units of their bases ---
  ZQ_REALVARIABLE DISTR_TIMLIQ, DISTR_TIMVAP, DISTR_HLDLIQ, DISTR_HLDVAP;
  ZQ_RATIO_ VAPHOLDRAT, LIQHOLDRAT;
  // --- heat of reaction ---
  ZQ_YESNO ISEXPORTEDSSMODEL;
  ZQ_INTEGERPARAMETER KBASE;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QHR;
  ZQ_ENTHFLOW QTOT;
  ZQ_ARRAY_I<ZQ_ENTH_MOL, ZQ_ENTH_MOL> QH, QPROP;
  ZQ_ARRAY_S<ZQ_ENTH_MOL, ZQ_ENTH_MOL> HL, HV;

  template <class R>
  void members(R& r) {
    r(P_STD, "P_STD", nullptr);
    r(T_STD, "T_STD", nullptr);
    r(UCF1, "UCF1", nullptr);
    r(ML, "ML", nullptr);
    r(MV, "MV", nullptr);
    r(MWL, "MWL", nullptr);
    r(MWV, "MWV", nullptr);
    r(RHOL, "RHOL", nullptr);
    r(RHOV, "RHOV", nullptr);
    r(UOM, "UOM", nullptr);
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(RXID, "RXID", "Halvard block reaction ID");
    r(MODTYPE, "MODTYPE", "Model type");
    r(NRTY, "NRTY", "Reactor phase type");
    r(RPHASE, "RPHASE", "Reaction phase");
    r(USERHOR, "USERHOR", "Heat of reaction defined by user");
    routineSizeMembers(r);
    r(STAGENUMBER, "STAGENUMBER", "Colvane Stage number");
    r(DISTI_IHLBAS, "DISTI_IHLBAS", "Basis for liquid holdup specification");
    r(DISTI_IHVBAS, "DISTI_IHVBAS", "Basis for vapor holdup specification");
    r(CONC, "CONC", nullptr);
    r(RATE, "RATE", "Component reaction rates");
    valueVectorMembers(r);
    routineStateMembers(r);
    r(RATEU, "RATEU", "Reaction rates");
    r(V_REAC_FR, "V_REAC_FR", "Fraction of reaction volume");
    r(L, "L", "Reactor length");
    r(DIAM, "DIAM", "Reactor diameter");
    r(NTUBE, "NTUBE", nullptr);
    r(DISTR_TIMLIQ, "DISTR_TIMLIQ", "Liquid residence time in stage (hr)");
    r(DISTR_TIMVAP, "DISTR_TIMVAP", "Vapor residence time in stage (hr)");
    r(DISTR_HLDLIQ, "DISTR_HLDLIQ", "Liquid holdup in stage (units depend on DISTI_IHLBAS)");
    r(DISTR_HLDVAP, "DISTR_HLDVAP", "Vapor holdup in stage (units depend on DISTI_IHVBAS)");
    r(VAPHOLDRAT, "VAPHOLDRAT", nullptr);
    r(LIQHOLDRAT, "LIQHOLDRAT", nullptr);
    r(ISEXPORTEDSSMODEL, "ISEXPORTEDSSMODEL", "Is this an exported steady state model?");
    r(KBASE, "KBASE", nullptr);
    r(QHR, "QHR", "Heat of reaction");
    r(QTOT, "QTOT", "Duty from heats of reaction");
    r(QH, "QH", nullptr);
    r(QPROP, "QPROP", nullptr);
    r(HL, "HL", nullptr);
    r(HV, "HV", nullptr);
  }

  void dims() {
    RPHASE.SetDim(REACTIONS);
    USERHOR.SetDim(REACTIONS);
    CONC.SetDim(*ComponentList, REACTIONS);
    RATE.SetDim(*ComponentList);
    valueVectorDims();
    routineStateDims(*ComponentList, REACTIONS);
    RATEU.SetDim(REACTIONS);
    for (auto* a : {&QHR, &QH, &QPROP}) a->SetDim(REACTIONS);
    HL.SetDim(*ComponentList);
    HV.SetDim(*ComponentList);
  }

  template <class A>
  void globalDefaults(A& a) {
    a(1, *P_STD, 1.01325);
    a(2, *T_STD, 15.55561);
    a(3, *UCF1, 3600.0);
  }

  // The value vectors follow their size parameters.
  template <class A>
  void internalSets(A& a) {
    vandor::user_kinetics::ValueVectorSets(a, *this, 4);
  }

  template <class A>
  void assignments(A& a) {
    using vandor::dsl::each;
    using vandor::dsl::is;
    // The reactor's size and its tubes' count handed to the routine are
    // only ever above 0.
    L.RequireAboveLower(), DIAM.RequireAboveLower(), V.RequireAboveLower();
    NTUBE.RequireNotNegative(true), NTUBE.RequireAboveLower();
    // The flow handed to the routine, where the user gives it (the model
    // standing alone), only enters; a holder's equations tie it otherwise,
    // in whichever direction its own flow runs.
    F.RequireGivenNotNegative(true);
    a(8, UOM, 1);
    a(9, REACTIONS, ZQ_IntSetValue(1, NR.v()));
    for (int r : each(REACTIONS)) a(10, USERHOR(r), "No");
    a(11, STAGENUMBER, 1);
    vandor::user_kinetics::UserDataSpecifications(a, *this, 12);
    a(18, V_REAC_FR, 1);
    a(19, DISTR_TIMLIQ.SPEC(), ZQ_Fixed);
    a(20, DISTR_TIMVAP.SPEC(), ZQ_Fixed);
    a(21, VAPHOLDRAT.SPEC(), ZQ_Fixed);
    a(22, VAPHOLDRAT, 1.0);
    a(23, LIQHOLDRAT.SPEC(), ZQ_Fixed);
    a(24, LIQHOLDRAT, 1.0);
    a(25, ISEXPORTEDSSMODEL, "No");
    a(26, KBASE, vandor::kinetics::ListKbase(ComponentList));
    for (int r : each(REACTIONS)) a(27, QHR(r).SPEC(), ZQ_Fixed);
    for (int r : each(REACTIONS)) a(28, QHR(r), 0);
    // With enthalpies from the property package the heat of reaction follows
    // from them unless the user gives it; QH is computed.  An exported
    // steady-state model writes no heats and keeps them as they are.
    if (is(ISEXPORTEDSSMODEL, "No")) vandor::kinetics::HeatSpecifications(a, *this, 29, 30, 31);
  }

  VR_EQUATIONS;
};

// Compiled once, in its own unit, for the model library (boundary/shared_templates.h).
VR_SHARED_MODEL(ZQ_USERREACTION)
