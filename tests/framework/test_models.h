// Small models written for the member-family tests: a holder with an
// optional sub-model, a sub-model that reaches its holder through external
// references, a derived sub-model type, global links, a slot, and two
// global structures.
#pragma once
#include "framework/framework.h"
#include "platform/base/ferrant.h"

// A flowsheet structure with one set.
class ZQ_TSTRUCT : public ZQ_Frame<ZQ_TSTRUCT, ZQ_GENERICSTRUCTURE> {
 public:
  explicit ZQ_TSTRUCT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure TSTRUCT\t2006.5"; }
  ZQ_STRINGSET SPECIES;
  template <class R>
  void members(R& r) {
    r(SPECIES, "SPECIES", nullptr);
  }
  template <class A>
  void assignments(A& a) {
    a(1, SPECIES, "I\"M\"");
  }
};

class ZQ_TOTHERSTRUCT : public ZQ_Frame<ZQ_TOTHERSTRUCT, ZQ_GENERICSTRUCTURE> {
 public:
  explicit ZQ_TOTHERSTRUCT(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Structure TOTHERSTRUCT\t2006.5"; }
  template <class R>
  void members(R&) {}
};

// A sub-model: reads its holder's temperature and mode through external
// references, the gas constant through a global link, and a structure.
class ZQ_TSUB : public ZQ_Frame<ZQ_TSUB, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSUB(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSUB\t2006.5"; }

  ZQ_Global<ZQ_REALPARAMETER> R;
  ZQ_External<ZQ_TEMPERATURE> T;
  ZQ_External<ZQ_STRINGPARAMETER> MODE;
  ZQ_GLOBALSTRUCTUREREFNAME<ZQ_TSTRUCT> ST;
  ZQ_REALPARAMETER GAIN;
  ZQ_REALVARIABLE K;
  ZQ_ARRAY_S<ZQ_REALVARIABLE, ZQ_REALVARIABLE> X;

  template <class R_>
  void members(R_& r) {
    r(R, "R", "Ideal gas constant (kJ/kmol/k)");
    r(T, "T", nullptr);
    r(MODE, "MODE", nullptr);
    r(ST, "ST", nullptr);
    r(GAIN, "GAIN", nullptr);
    r(K, "K", nullptr);
    r(X, "X", nullptr);
  }
  void dims() { (*X).SetDim(*ComponentList); }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *R, 8.31433);
  }
  template <class A>
  void assignments(A& a) {
    a(2, GAIN, 1.0);
    a(3, K.SPEC(), ZQ_Fixed);
    a(4, K, 10.0);
    for (ZQ_StringSetIter c(static_cast<ZQ_STRINGSET&>(ComponentList).v()); c.Next();)
      a(5, X(c.v()), 0.5);
  }
};

// A sub-model type derived from ZQ_TSUB, for the slot.
class ZQ_TSUB2 : public ZQ_Frame<ZQ_TSUB2, ZQ_TSUB> {
 public:
  explicit ZQ_TSUB2(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSUB2\t2006.5"; }
  ZQ_REALPARAMETER EXTRA;
  template <class R_>
  void members(R_& r) {
    r(EXTRA, "EXTRA", nullptr);
  }
};

// The holder: an optional sub-model behind a presence set, a slot, and
// assignments into the sub-model it creates.
class ZQ_THOLDER : public ZQ_Frame<ZQ_THOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_THOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model THOLDER\t2006.5"; }

  ZQ_Global<ZQ_YESNO> GLOBALLIQHEAD;
  ZQ_Global<ZQ_REALPARAMETER> R;
  ZQ_TEMPERATURE T;
  ZQ_STRINGPARAMETER MODE;
  ZQ_YESNO WITHSUB;
  ZQ_ARRAY_I<ZQ_TSUB, ZQ_TSUB> SUB;
  ZQ_INTEGERSET ZQ_SUB_SET1;
  ZQ_Virtual<ZQ_TSUB> SLOT;

  template <class R_>
  void members(R_& r) {
    r(GLOBALLIQHEAD, "GLOBALLIQHEAD", "Liquid outlet pressure includes hydrostatic head");
    r(R, "R", "Ideal gas constant (kJ/kmol/k)");
    r(T, "T", "Temperature");
    r(MODE, "MODE", nullptr);
    r(WITHSUB, "WITHSUB", nullptr);
    r(ZQ_SUB_SET1, "ZQ_SUB_SET1", nullptr);
    r(SUB, "SUB", nullptr);
    r(SLOT, "SLOT", nullptr);
  }
  void dims() { (*SUB).SetDim(ZQ_SUB_SET1); }
  template <class A>
  void globalDefaults(A& a) {
    a(1, *GLOBALLIQHEAD, "Yes");
    a(2, *R, 8.31433);
  }
  template <class A>
  void internalSets(A& a) {
    bool present = KRValue::CompareCI(WITHSUB.v(), "Yes") == 0;
    a.set(3, ZQ_SUB_SET1, ZQ_IntSetValue(1, present ? 1 : 0));
  }
  template <class A>
  void assignments(A& a) {
    a(4, MODE, "Fast");
    // The sub-model may not exist yet in this call: the next round makes it.
    a(5, SUB(1).GAIN, 2.0);
    a(6, SUB(1).ST, "S1");
  }
};
