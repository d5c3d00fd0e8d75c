// Tubular-reactor user-routine kinetics (ZQ_TUBREX_USERREACTION): the
// user's routine gets the local state of a plug-flow reactor and returns
// the component rates per unit length of the whole reactor, RATE_L; the
// model turns them into rates per unit of reactor volume by dividing by
// the cross-section of the NTUBE tubes:
//   RATE(c) = 4 RATE_L(c) / (PI DIAM DIAM NTUBE).
// A zero diameter (or L) is refused before the solve, by its path; a zero
// tube count is left to the solver: the division is not guarded, so the
// residual and its entries are then not finite.
//
// No model holds it; the host creates it on its own, and a user gives the
// state handed to the routine (T, P, F, Z over every component, BETA, VF,
// LF, VV, VL), NTUBE, DIAM and L, COEF and the user data by their sizes
// (DBLKINT, DBLKREAL, DRINT, DRREAL).  CTYPE, the cooling type, reaches
// the routine as the code NCTYPE (T-Spec 1, Adiabatic 2, Co-Cool 3,
// Counter-Cool 4, TCool-Spec 8); any other cooling type leaves NCTYPE as
// it was.  V, RPHASE and UCF1 take part in no equation.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/common/kinetics_options.h"
#include "models/kinetics/user_kinetics_groups.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_USERREACTION : public ZQ_Frame<ZQ_TUBREX_USERREACTION, ZQ_GENERICMODEL>,
                               public vandor::user_kinetics::RoutineSizesGroup,
                               public vandor::user_kinetics::ValueVectorsGroup,
                               public vandor::user_kinetics::RoutineStateGroup {
 public:
  explicit ZQ_TUBREX_USERREACTION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_USERREACTION\t2006.5"; }

  // The routine's sizes (INTWRK to NCTYPE), the value vectors and the
  // state handed to the routine (F to COEF) are the groups'; their runs
  // are registered in place.

  // --- flowsheet constants ---
  ZQ_Global<ZQ_REALPARAMETER> PI, UCF1;
  // --- reactions and options ---
  ZQ_INTEGERPARAMETER UOM, NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_STRINGPARAMETER RXID;
  ZQ_RPHASETYP NRTY;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  // --- rates per volume and per length ---
  ZQ_ARRAY_S<ZQ_REACTION, ZQ_REACTION> RATE;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> RATE_L;
  // --- geometry ---
  ZQ_LENGTH L, DIAM;
  ZQ_CONSTANT NTUBE;

  template <class R>
  void members(R& r) {
    r(PI, "PI", nullptr);
    r(UCF1, "UCF1", nullptr);
    r(UOM, "UOM", nullptr);
    r(NR, "NR", "Number of reactions");
    r(REACTIONS, "REACTIONS", nullptr);
    r(RXID, "RXID", "Halvard block reaction ID");
    r(NRTY, "NRTY", "Reactor phase type");
    r(RPHASE, "RPHASE", "Reaction phase");
    routineSizeMembers(r);
    r(RATE, "RATE", "Component reaction rates");
    r(RATE_L, "RATE_L", "Component reaction rates per unit length");
    valueVectorMembers(r);
    routineStateMembers(r);
    r(L, "L", "Reactor length");
    r(DIAM, "DIAM", "Reactor diameter");
    r(NTUBE, "NTUBE", nullptr);
  }

  void dims() {
    RPHASE.SetDim(REACTIONS);
    RATE.SetDim(*ComponentList);
    RATE_L.SetDim(*ComponentList);
    valueVectorDims();
    routineStateDims(*ComponentList, REACTIONS);
  }

  template <class A>
  void globalDefaults(A& a) {
    a(1, *PI, 3.141593);
    a(2, *UCF1, 3600.0);
  }

  // The value vectors follow their size parameters.
  template <class A>
  void internalSets(A& a) {
    vandor::user_kinetics::ValueVectorSets(a, *this, 3);
  }

  template <class A>
  void assignments(A& a) {
    using vandor::dsl::is;
    // The tubes' size and count handed to the routine are only ever above
    // 0 (the rate is taken over their cross-section).
    L.RequireAboveLower(), DIAM.RequireAboveLower();
    NTUBE.RequireNotNegative(true), NTUBE.RequireAboveLower();
    // The flow handed to the routine, where the user gives it (the model
    // standing alone), only enters; a holder's equations tie it otherwise,
    // in whichever direction its own flow runs.
    F.RequireGivenNotNegative(true);
    a(7, UOM, 1);
    a(8, REACTIONS, ZQ_IntSetValue(1, NR.v()));
    vandor::user_kinetics::UserDataSpecifications(a, *this, 9);
    // The routine's code of the cooling type.
    if (is(CTYPE, "T-Spec"))
      a(15, NCTYPE, 1);
    else if (is(CTYPE, "Adiabatic"))
      a(16, NCTYPE, 2);
    else if (is(CTYPE, "Co-Cool"))
      a(17, NCTYPE, 3);
    else if (is(CTYPE, "Counter-Cool"))
      a(18, NCTYPE, 4);
    else if (is(CTYPE, "TCool-Spec"))
      a(19, NCTYPE, 8);
  }

  VR_EQUATIONS;
};
