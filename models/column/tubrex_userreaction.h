// Tubular-reactor user-routine kinetics (ZQ_TUBREX_USERREACTION): the
// user's routine gets the local state of a plug-flow reactor and returns
// the component rates per unit length of the whole reactor, RATE_L; the
// model turns them into rates per unit of reactor volume by dividing by
// the cross-section of the NTUBE tubes:
//   RATE(c) = 4 RATE_L(c) / (PI DIAM DIAM NTUBE).
// A zero diameter or tube count is left to the solver: the division is
// not guarded, so the residual and its entries are then not finite.
//
// No model holds it; the host creates it on its own.  CTYPE, the cooling
// type, reaches the routine as the code NCTYPE (T-Spec 1, Adiabatic 2,
// Co-Cool 3, Counter-Cool 4, TCool-Spec 8); any other cooling type leaves
// NCTYPE as it was.  V, RPHASE and UCF1 take part in no equation.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/column/kinetics_options.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"

class ZQ_TUBREX_USERREACTION : public ZQ_Frame<ZQ_TUBREX_USERREACTION, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TUBREX_USERREACTION(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TUBREX_USERREACTION\t2006.5"; }

  // --- flowsheet constants ---
  ZQ_Global<ZQ_REALPARAMETER> PI, UCF1;
  // --- reactions and options ---
  ZQ_INTEGERPARAMETER UOM, NR;
  ZQ_INTEGERSET REACTIONS;
  ZQ_STRINGPARAMETER RXID;
  ZQ_RPHASETYP NRTY;
  ZQ_ARRAY_I<ZQ_RPHASEVAL, ZQ_RPHASEVAL> RPHASE;
  // --- work-space and value-vector sizes of the user routine ---
  ZQ_INTEGERPARAMETER INTWRK, RELWRK, USERV, INTWORK, RELWORK, NINT, NREL, NBINT, NBREL;
  ZQ_COOLTYPEOPT CTYPE;
  ZQ_INTEGERPARAMETER NCTYPE;
  // --- rates per volume and per length ---
  ZQ_ARRAY_S<ZQ_REACTION, ZQ_REACTION> RATE;
  ZQ_ARRAY_S<ZQ_NOTYPE, ZQ_NOTYPE> RATE_L;
  // --- the user's value vectors, each over its internal set ---
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DBLKREAL;
  ZQ_INTEGERSET ZQ_DBLKREAL_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DBLKINT;
  ZQ_INTEGERSET ZQ_DBLKINT_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DRINT;
  ZQ_INTEGERSET ZQ_DRINT_SET1;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> DRREAL;
  ZQ_INTEGERSET ZQ_DRREAL_SET1;
  // --- local state, stoichiometry and geometry ---
  ZQ_FLOW_MOL F;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_PRESSURE P;
  ZQ_TEMPERATURE T;
  ZQ_VOLUME V, VL, VV;
  ZQ_FRACTION BETA, LF, VF;
  ZQ_ARRAY_SI<ZQ_NOTYPE, ZQ_NOTYPE> COEF;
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
    r(RATE, "RATE", "Component reaction rates");
    r(RATE_L, "RATE_L", "Component reaction rates per unit length");
    r(ZQ_DBLKREAL_SET1, "ZQ_DBLKREAL_SET1", nullptr);
    r(DBLKREAL, "DBLKREAL", "Block real values");
    r(ZQ_DBLKINT_SET1, "ZQ_DBLKINT_SET1", nullptr);
    r(DBLKINT, "DBLKINT", "Block integer values");
    r(ZQ_DRINT_SET1, "ZQ_DRINT_SET1", nullptr);
    r(DRINT, "DRINT", "Reactions integer values");
    r(ZQ_DRREAL_SET1, "ZQ_DRREAL_SET1", nullptr);
    r(DRREAL, "DRREAL", "Reactions real values");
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
    r(L, "L", "Reactor length");
    r(DIAM, "DIAM", "Reactor diameter");
    r(NTUBE, "NTUBE", nullptr);
  }

  void dims() {
    RPHASE.SetDim(REACTIONS);
    RATE.SetDim(*ComponentList);
    RATE_L.SetDim(*ComponentList);
    DBLKREAL.SetDim(ZQ_DBLKREAL_SET1);
    DBLKINT.SetDim(ZQ_DBLKINT_SET1);
    DRINT.SetDim(ZQ_DRINT_SET1);
    DRREAL.SetDim(ZQ_DRREAL_SET1);
    Z.SetDim(*ComponentList);
    COEF.SetDim(*ComponentList, REACTIONS);
  }

  template <class A>
  void globalDefaults(A& a) {
    a(1, *PI, 3.141593);
    a(2, *UCF1, 3600.0);
  }

  // The value vectors follow their size parameters.
  template <class A>
  void internalSets(A& a) {
    a.set(3, ZQ_DBLKREAL_SET1, ZQ_IntSetValue(1, NBREL.v()));
    a.set(4, ZQ_DBLKINT_SET1, ZQ_IntSetValue(1, NBINT.v()));
    a.set(5, ZQ_DRINT_SET1, ZQ_IntSetValue(1, NINT.v()));
    a.set(6, ZQ_DRREAL_SET1, ZQ_IntSetValue(1, NREL.v()));
  }

  template <class A>
  void assignments(A& a) {
    using vandor::dsl::each;
    using vandor::dsl::is;
    using vandor::dsl::range;
    a(7, UOM, 1);
    a(8, REACTIONS, ZQ_IntSetValue(1, NR.v()));
    // Every value vector is data for the routine, which no equation
    // determines: all four are given (a free block value would leave an
    // unknown without an equation).
    for (int i : each(range(1, NBREL.v()))) a(9, DBLKREAL(i).SPEC(), ZQ_Fixed);
    for (int i : each(range(1, NBINT.v()))) a(10, DBLKINT(i).SPEC(), ZQ_Fixed);
    for (int i : each(range(1, NINT.v()))) a(11, DRINT(i).SPEC(), ZQ_Fixed);
    for (int i : each(range(1, NREL.v()))) a(12, DRREAL(i).SPEC(), ZQ_Fixed);
    for (const char* c : each(ComponentList))
      for (int r : each(REACTIONS)) a(13, COEF(c, r).SPEC(), ZQ_Fixed);
    for (const char* c : each(ComponentList))
      for (int r : each(REACTIONS)) a(14, COEF(c, r), 0.0);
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
