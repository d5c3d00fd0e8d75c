// Member groups the two user-routine kinetics models declare alike, each
// registered as one contiguous run in the same order in both: the sizes
// of the routine's work spaces and value vectors with the cooling type,
// the user's value vectors over their internal sets, and the state and
// stoichiometry handed to the routine.  A model derives from the groups
// and calls each registration at the place of the run in its `members`.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/common/kinetics_options.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

namespace vandor::user_kinetics {

struct RoutineSizesGroup {
  ZQ_INTEGERPARAMETER INTWRK, RELWRK, USERV, INTWORK, RELWORK, NINT, NREL, NBINT, NBREL;
  ZQ_COOLTYPEOPT CTYPE;
  ZQ_INTEGERPARAMETER NCTYPE;

  template <class R>
  void routineSizeMembers(R& r) {
    r(INTWRK, "INTWRK", "Size of reaction integer work space");
    r(RELWRK, "RELWRK", "Size of reaction real work space");
    r(USERV, "USERV", "Size of user value work space");
    r(INTWORK, "INTWORK", "Size of block reaction integer work space");
    r(RELWORK, "RELWORK", "Size of block reaction real work space");
    r(NINT, "NINT", "Vector size of reaction integer value");
    r(NREL, "NREL", "Vector size of reaction real values");
    r(NBINT, "NBINT", "Vector size of block reaction integer value");
    r(NBREL, "NBREL", "Vector size of block reaction real value");
    r(CTYPE, "CTYPE", "Tubrex Cooling type");
    r(NCTYPE, "NCTYPE", "Tubrex cooling type value");
  }
};

struct ValueVectorsGroup {
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DBLKREAL;
  ZQ_INTEGERSET ZQ_DBLKREAL_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DBLKINT;
  ZQ_INTEGERSET ZQ_DBLKINT_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DRINT;
  ZQ_INTEGERSET ZQ_DRINT_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DRREAL;
  ZQ_INTEGERSET ZQ_DRREAL_SET1;

  template <class R>
  void valueVectorMembers(R& r) {
    r(ZQ_DBLKREAL_SET1, "ZQ_DBLKREAL_SET1", nullptr);
    r(DBLKREAL, "DBLKREAL", "Block real values");
    r(ZQ_DBLKINT_SET1, "ZQ_DBLKINT_SET1", nullptr);
    r(DBLKINT, "DBLKINT", "Block integer values");
    r(ZQ_DRINT_SET1, "ZQ_DRINT_SET1", nullptr);
    r(DRINT, "DRINT", "Reactions integer values");
    r(ZQ_DRREAL_SET1, "ZQ_DRREAL_SET1", nullptr);
    r(DRREAL, "DRREAL", "Reactions real values");
  }
  void valueVectorDims() {
    DBLKREAL.SetDim(ZQ_DBLKREAL_SET1);
    DBLKINT.SetDim(ZQ_DBLKINT_SET1);
    DRINT.SetDim(ZQ_DRINT_SET1);
    DRREAL.SetDim(ZQ_DRREAL_SET1);
  }
};

struct RoutineStateGroup {
  ZQ_FLOW_MOL F;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_VOLUME V, VL, VV;
  ZQ_FRACTION BETA, LF, VF;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;

  template <class R>
  void routineStateMembers(R& r) {
    r(F, "F", nullptr);
    r(Z, "Z", nullptr);
    r(P, "P", nullptr);
    r(T, "T", nullptr);
    r(V, "V", nullptr);
    r(VL, "VL", nullptr);
    r(VV, "VV", nullptr);
    r(BETA, "BETA", nullptr);
    r(LF, "LF", nullptr);
    r(VF, "VF", nullptr);
    r(COEF, "COEF", "Component stoichiometric coefficient");
  }
  template <class Components>
  void routineStateDims(Components&& components, ZQ_INTEGERSET& reactions) {
    Z.SetDim(components);
    COEF.SetDim(components, reactions);
  }
};

// The value vectors follow their size parameters, sequence numbers
// first .. first + 3.  Any model with the sizes and value-vector groups.
template <class A, class Model>
void ValueVectorSets(A& a, Model& m, int first) {
  a.set(first, m.ZQ_DBLKREAL_SET1, ZQ_IntSetValue(1, m.NBREL.v()));
  a.set(first + 1, m.ZQ_DBLKINT_SET1, ZQ_IntSetValue(1, m.NBINT.v()));
  a.set(first + 2, m.ZQ_DRINT_SET1, ZQ_IntSetValue(1, m.NINT.v()));
  a.set(first + 3, m.ZQ_DRREAL_SET1, ZQ_IntSetValue(1, m.NREL.v()));
}

// The user's data are given, never solved for, sequence numbers first ..
// first + 5: every value vector is data for the routine, which no
// equation determines (a free element would leave an unknown without an
// equation), and the stoichiometric coefficients are fixed, 0 until the
// user gives them.  Any model with the three groups, REACTIONS and its
// component list.
template <class A, class Model>
void UserDataSpecifications(A& a, Model& m, int first) {
  using dsl::each;
  using dsl::range;
  for (int i : each(range(1, m.NBREL.v()))) a(first, m.DBLKREAL(i).SPEC(), ZQ_Fixed);
  for (int i : each(range(1, m.NBINT.v()))) a(first + 1, m.DBLKINT(i).SPEC(), ZQ_Fixed);
  for (int i : each(range(1, m.NINT.v()))) a(first + 2, m.DRINT(i).SPEC(), ZQ_Fixed);
  for (int i : each(range(1, m.NREL.v()))) a(first + 3, m.DRREAL(i).SPEC(), ZQ_Fixed);
  for (const char* c : each(m.ComponentList))
    for (int r : each(m.REACTIONS)) a(first + 4, m.COEF(c, r).SPEC(), ZQ_Fixed);
  for (const char* c : each(m.ComponentList))
    for (int r : each(m.REACTIONS)) a(first + 5, m.COEF(c, r), 0.0);
}

}  // namespace vandor::user_kinetics
