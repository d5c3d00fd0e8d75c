// Test fixtures for blocks with material and heat ports, written in the
// equation language and registered with a flowsheet by their factories
// (Register below).  One test file defines their equations
// (VR_DEFINE_STREAM_FIXTURES).
//
//   TSTREAMSOURCE  an outlet material port OUT whose F, Z, T, P, FRAC and V
//                  are fixed (a test gives their values); its molar
//                  enthalpy follows the property package through a vapour
//                  sub-model (VALIDPHASES "Vapor-Only") or a two-phase
//                  flash (otherwise), at the port's T, P and Z (either
//                  made by the library's factory);
//   TSTREAMSINK    an inlet material port IN and nothing else: a test may
//                  hold its pressure by fixing IN.P;
//   THEATSOURCE    one heat port OUT whose Q is fixed (a test gives it);
//   THEATSINK      one heat port IN and nothing else.
#pragma once
#include <initializer_list>

#include "boundary/dsl.h"
#include "boundary/frame.h"
#include "framework/framework.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/property_models.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/factory_made.h"

extern "C" {
ZQ_ModelType* PROPS_VAPORFactory();
ZQ_ModelType* PROPS_FLASH2Factory();
}

class ZQ_TSTREAMSOURCE : public ZQ_Frame<ZQ_TSTREAMSOURCE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTREAMSOURCE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTREAMSOURCE\t2006.5"; }

  ZQ_VALIDPHASETYPE VALIDPHASES;
  ZQ_MATERIALPORT OUT;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_VAPOR, ZQ_PROPS_VAPOR>, PROPS_VAPORFactory> PVAP;
  ZQ_INTEGERSET ZQ_PVAP_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2, ZQ_PROPS_FLASH2>, PROPS_FLASH2Factory> PFLASH2;
  ZQ_INTEGERSET ZQ_PFLASH2_SET1;

  bool vapour() { return vandor::dsl::is(VALIDPHASES, "Vapor-Only"); }

  template <class R>
  void members(R& r) {
    r(VALIDPHASES, "VALIDPHASES", "Valid phases");
    r.port(OUT, "OUT", "Product", ZQ_DirOutput);
    r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
    r(PVAP, "PVAP", nullptr);
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
  }
  void dims() {
    (*PVAP).SetDim(ZQ_PVAP_SET1);
    (*PFLASH2).SetDim(ZQ_PFLASH2_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.presence(1, ZQ_PVAP_SET1, vapour());
    a.presence(2, ZQ_PFLASH2_SET1, !vapour());
  }
  template <class A>
  void assignments(A& a) {
    using vandor::dsl::each;
    a(3, VALIDPHASES, "Vapor-Liquid");
    for (ZQ_REALVARIABLE* v : std::initializer_list<ZQ_REALVARIABLE*>{&OUT.F, &OUT.T, &OUT.P, &OUT.FRAC, &OUT.V}) a(4, v->SPEC(), ZQ_Fixed);
    for (const char* c : each(OUT.ComponentList)) a(5, OUT.Z(c).SPEC(), ZQ_Fixed);
    a(6, OUT.F, 100.0);
    a(7, OUT.FRAC, 1.0);
  }
  void starts(vandor::Starter& s) { s.unwalked("the walk's order would start what the tests give the feed as it stands"); }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TSTREAMSOURCE::equationsBody(M& m) {
  using namespace vandor::dsl;
  auto& list = OUT.ComponentList;
  m.block(1, [&] {
    for (int i : each(range(1, vapour() ? 1 : 0))) {
      auto& sub = PVAP(i);
      m.eq(1, sub.T == OUT.T);
      m.eq(2, sub.P == OUT.P);
      for (const char* c : each(list)) m.eq(3, sub.Y(c) == OUT.Z(c));
      m.eq(4, OUT.H == sub.HV);
    }
  });
  m.block(2, [&] {
    for (int i : each(range(1, vapour() ? 0 : 1))) {
      auto& sub = PFLASH2(i);
      m.eq(5, sub.T == OUT.T);
      m.eq(6, sub.P == OUT.P);
      for (const char* c : each(list)) m.eq(7, sub.Z(c) == OUT.Z(c));
      m.eq(8, OUT.H == sub.H);
    }
  });
}

class ZQ_TSTREAMSINK : public ZQ_Frame<ZQ_TSTREAMSINK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TSTREAMSINK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TSTREAMSINK\t2006.5"; }
  ZQ_MATERIALPORT IN;
  template <class R>
  void members(R& r) {
    r.port(IN, "IN", "Feed", ZQ_DirInput);
  }
};

class ZQ_THEATSOURCE : public ZQ_Frame<ZQ_THEATSOURCE, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_THEATSOURCE(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model THEATSOURCE\t2006.5"; }
  ZQ_HEATPORT OUT;
  template <class R>
  void members(R& r) {
    r.port(OUT, "OUT", "Heat stream", ZQ_DirOutput);
  }
  template <class A>
  void assignments(A& a) {
    a(1, OUT.Q.SPEC(), ZQ_Fixed);
  }
};

class ZQ_THEATSINK : public ZQ_Frame<ZQ_THEATSINK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_THEATSINK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model THEATSINK\t2006.5"; }
  ZQ_HEATPORT IN;
  template <class R>
  void members(R& r) {
    r.port(IN, "IN", "Heat stream", ZQ_DirInput);
  }
};

namespace stream_fixtures {

inline void Register(zek::Flowsheet& fs) {
  fs.RegisterFactory("TSTREAMSOURCE", [] { return vandor::NewModel<ZQ_TSTREAMSOURCE>(); });
  fs.RegisterFactory("TSTREAMSINK", [] { return vandor::NewModel<ZQ_TSTREAMSINK>(); });
  fs.RegisterFactory("THEATSOURCE", [] { return vandor::NewModel<ZQ_THEATSOURCE>(); });
  fs.RegisterFactory("THEATSINK", [] { return vandor::NewModel<ZQ_THEATSINK>(); });
}

}  // namespace stream_fixtures

#define VR_DEFINE_STREAM_FIXTURES() VR_DEFINE_EQUATIONS(ZQ_TSTREAMSOURCE)
