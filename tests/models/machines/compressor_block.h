// A compressor block for tests (not exported by the library): it owns what
// the compression path integration reaches by name, holds the model under
// test as CI(1), and holds one property sub-model at suction (..._IN) and
// one at discharge (..._OUT) of the kind VALIDPHASES selects; all of them
// made by the library's factories.  Each end
// flash is tied to the end's temperature, pressure, the block's
// composition, the end's enthalpy and mixture density, and to the model's
// suction or discharge phase variables, which nothing else determines.
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/machines/compr_integration/compr_integration.h"
#include "platform/base/option_types.h"
#include "platform/zek/zek.h"
#include "tests/support/factory_made.h"

extern "C" {
ZQ_ModelType* COMPRINTEGRATIONFactory();
ZQ_ModelType* PROPS_VAPORFactory();
ZQ_ModelType* PROPS_FLASH2Factory();
ZQ_ModelType* PROPS_FLASH2WFactory();
ZQ_ModelType* PROPS_FLASH3Factory();
}

class ZQ_COMPRESSORBLOCK : public ZQ_Frame<ZQ_COMPRESSORBLOCK, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_COMPRESSORBLOCK(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model COMPRESSORBLOCK\t2006.5"; }

  template <class T, vandor_test::ModelFactory Factory>
  using Ends = vandor_test::FactoryMadeElements<ZQ_ARRAY_II<T, T>, Factory>;

  ZQ_ENTH_MOL H_IN, H_OUT;
  ZQ_MOLWEIGHT MW;
  ZQ_PRESSURE P_IN, P_OUT;
  ZQ_FRACTION PEFF;
  ZQ_HEAD POLYHEAD;
  ZQ_DENS_MOL RHO_IN, RHO_OUT;
  ZQ_TEMPERATURE T_IN, T_OUT;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z;
  ZQ_INTEGERSET ZQ_CI_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_COMPRINTEGRATION, ZQ_COMPRINTEGRATION>,
                                   COMPRINTEGRATIONFactory>
      CI;
  // Each end flash over (kind present) x (1 suction, 2 discharge).
  ZQ_INTEGERSET ZQ_PVAP_SET1, ZQ_PFLASH2_SET1, ZQ_PFLASH2W_SET1, ZQ_PFLASH3_SET1, ZQ_ENDS;
  Ends<ZQ_PROPS_VAPOR, PROPS_VAPORFactory> PVAP;
  Ends<ZQ_PROPS_FLASH2, PROPS_FLASH2Factory> PFLASH2;
  Ends<ZQ_PROPS_FLASH2W, PROPS_FLASH2WFactory> PFLASH2W;
  Ends<ZQ_PROPS_FLASH3, PROPS_FLASH3Factory> PFLASH3;

  template <class R>
  void members(R& r) {
    r(H_IN, "H_IN", nullptr);
    r(H_OUT, "H_OUT", nullptr);
    r(MW, "MW", nullptr);
    r(P_IN, "P_IN", nullptr);
    r(P_OUT, "P_OUT", nullptr);
    r(PEFF, "PEFF", nullptr);
    r(POLYHEAD, "POLYHEAD", nullptr);
    r(RHO_IN, "RHO_IN", nullptr);
    r(RHO_OUT, "RHO_OUT", nullptr);
    r(T_IN, "T_IN", nullptr);
    r(T_OUT, "T_OUT", nullptr);
    r(VALIDPHASES, "VALIDPHASES", nullptr);
    r(Z, "Z", nullptr);
    r(ZQ_CI_SET1, "ZQ_CI_SET1", nullptr);
    r(CI, "CI", nullptr);
    r(ZQ_ENDS, "ZQ_ENDS", nullptr);
    r(ZQ_PVAP_SET1, "ZQ_PVAP_SET1", nullptr);
    r(PVAP, "PVAP", nullptr);
    r(ZQ_PFLASH2_SET1, "ZQ_PFLASH2_SET1", nullptr);
    r(PFLASH2, "PFLASH2", nullptr);
    r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
    r(PFLASH2W, "PFLASH2W", nullptr);
    r(ZQ_PFLASH3_SET1, "ZQ_PFLASH3_SET1", nullptr);
    r(PFLASH3, "PFLASH3", nullptr);
  }
  void dims() {
    (*Z).SetDim(*ComponentList);
    (*CI).SetDim(ZQ_CI_SET1);
    (*PVAP).SetDim(ZQ_PVAP_SET1, ZQ_ENDS);
    (*PFLASH2).SetDim(ZQ_PFLASH2_SET1, ZQ_ENDS);
    (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1, ZQ_ENDS);
    (*PFLASH3).SetDim(ZQ_PFLASH3_SET1, ZQ_ENDS);
  }
  template <class A>
  void internalSets(A& a) {
    using vandor::dsl::is;
    a.presence(1, ZQ_CI_SET1, true);
    a.set(2, ZQ_ENDS, ZQ_IntSetValue(1, 2));
    a.presence(3, ZQ_PVAP_SET1, is(VALIDPHASES, "Vapor-Only"));
    a.presence(4, ZQ_PFLASH2_SET1, is(VALIDPHASES, "Vapor-Liquid"));
    a.presence(5, ZQ_PFLASH2W_SET1, is(VALIDPHASES, "Vapor-Liquid-FreeWater"));
    a.presence(6, ZQ_PFLASH3_SET1, is(VALIDPHASES, "Vapor-Liquid-Liquid"));
  }
  // Each end's flash from the end's values, the mixture's density from
  // its phases, then the path between them.  Where the discharge
  // temperature is free (the efficiency given) it is shot, over a user's
  // guess, on the tie of the discharge flash's enthalpy to H_OUT: each
  // trial flashes the discharge at it, and the path, from the efficiency,
  // gives the H_OUT its last interval rises to.  Given, the steps run
  // once at it.
  void starts(vandor::Starter& s) {
    auto end = [&](int e) {
      for (int k : vandor::dsl::each(ZQ_PVAP_SET1)) s.tied(PVAP(k, e));
      for (int k : vandor::dsl::each(ZQ_PFLASH2_SET1)) s.tied(PFLASH2(k, e)), s.give(10, e == 1 ? RHO_IN : RHO_OUT);
      for (int k : vandor::dsl::each(ZQ_PFLASH2W_SET1)) s.tied(PFLASH2W(k, e)), s.give(25, e == 1 ? RHO_IN : RHO_OUT);
      for (int k : vandor::dsl::each(ZQ_PFLASH3_SET1)) s.tied(PFLASH3(k, e)), s.give(25, e == 1 ? RHO_IN : RHO_OUT);
    };
    end(1);
    // The statement of the enthalpy's tie of the kind VALIDPHASES selects.
    const int enthalpyTie = vandor::dsl::is(VALIDPHASES, "Vapor-Only")       ? 4
                            : vandor::dsl::is(VALIDPHASES, "Vapor-Liquid") ? 9
                                                                           : 24;
    s.shootOverGuess(enthalpyTie, T_OUT, H_OUT, [&] {
      end(2);
      s.sub(CI(1));
    });
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_COMPRESSORBLOCK::equationsBody(M& m) {
  using namespace vandor::dsl;
  ZQ_COMPRINTEGRATION& ci = CI(1);
  // The two ends: the block's values and the model's phase variables.
  auto end = [&](int e, auto& t, auto& p, auto& h, auto& rho, auto& rhol, auto& rhol1,
                 auto& rhol2, auto& rhov, auto& hl, auto& hl1, auto& hl2, auto& hv, auto& mwl,
                 auto& mwl1, auto& mwl2, auto& mwv, auto& vf, auto& lf, auto& lf1, auto& lf2,
                 auto& x, auto& x1, auto& x2, auto& y) {
    for (int k : each(ZQ_PVAP_SET1)) {
      auto& s = PVAP(k, e);
      m.eq(1, s.T == t);
      m.eq(2, s.P == p);
      for (const char* c : each(ComponentList)) m.eq(3, s.Y(c) == Z(c));
      m.eq(4, s.HV == h);
      m.eq(5, s.RHOV == rho);
    }
    for (int k : each(ZQ_PFLASH2_SET1)) {
      auto& s = PFLASH2(k, e);
      m.eq(6, s.T == t);
      m.eq(7, s.P == p);
      for (const char* c : each(ComponentList)) m.eq(8, s.Z(c) == Z(c));
      m.eq(9, s.H == h);
      m.eq(10, rho * (s.RHOL * s.VF + s.RHOV * s.LF) == s.RHOV * s.RHOL);
      m.eq(11, rhol == s.RHOL), m.eq(12, rhov == s.RHOV), m.eq(13, hl == s.HL);
      m.eq(14, hv == s.HV), m.eq(15, mwl == s.MWL), m.eq(16, mwv == s.MWV);
      m.eq(17, vf == s.VF), m.eq(18, lf == s.LF);
      for (const char* c : each(ComponentList)) m.eq(19, x(c) == s.X(c));
      for (const char* c : each(ComponentList)) m.eq(20, y(c) == s.Y(c));
    }
    auto twoLiquid = [&](auto& s) {
      m.eq(21, s.T == t);
      m.eq(22, s.P == p);
      for (const char* c : each(ComponentList)) m.eq(23, s.Z(c) == Z(c));
      m.eq(24, s.H == h);
      m.eq(25, rho * (s.RHOL1 * s.RHOL2 * s.VF + s.RHOV * s.RHOL2 * s.LF1 +
                      s.RHOV * s.RHOL1 * s.LF2) == s.RHOV * s.RHOL1 * s.RHOL2);
      m.eq(26, rhol1 == s.RHOL1), m.eq(27, rhol2 == s.RHOL2), m.eq(28, rhov == s.RHOV);
      m.eq(29, hl1 == s.HL1), m.eq(30, hl2 == s.HL2), m.eq(31, hv == s.HV);
      m.eq(32, mwl1 == s.MWL1), m.eq(33, mwl2 == s.MWL2), m.eq(34, mwv == s.MWV);
      m.eq(35, vf == s.VF), m.eq(36, lf1 == s.LF1), m.eq(37, lf2 == s.LF2);
      for (const char* c : each(ComponentList)) m.eq(38, x1(c) == s.X1(c));
      for (const char* c : each(ComponentList)) m.eq(39, x2(c) == s.X2(c));
      for (const char* c : each(ComponentList)) m.eq(40, y(c) == s.Y(c));
    };
    for (int k : each(ZQ_PFLASH2W_SET1)) twoLiquid(PFLASH2W(k, e));
    for (int k : each(ZQ_PFLASH3_SET1)) twoLiquid(PFLASH3(k, e));
  };
  m.block(1, [&] {
    end(1, T_IN, P_IN, H_IN, RHO_IN, ci.RHOL_IN, ci.RHOL1_IN, ci.RHOL2_IN, ci.RHOV_IN, ci.HL_IN,
        ci.HL1_IN, ci.HL2_IN, ci.HV_IN, ci.MWL_IN, ci.MWL1_IN, ci.MWL2_IN, ci.MWV_IN, ci.VF_IN,
        ci.LF_IN, ci.LF1_IN, ci.LF2_IN, ci.X_IN, ci.X1_IN, ci.X2_IN, ci.Y_IN);
  });
  m.block(2, [&] {
    end(2, T_OUT, P_OUT, H_OUT, RHO_OUT, ci.RHOL_OUT, ci.RHOL1_OUT, ci.RHOL2_OUT, ci.RHOV_OUT,
        ci.HL_OUT, ci.HL1_OUT, ci.HL2_OUT, ci.HV_OUT, ci.MWL_OUT, ci.MWL1_OUT, ci.MWL2_OUT,
        ci.MWV_OUT, ci.VF_OUT, ci.LF_OUT, ci.LF1_OUT, ci.LF2_OUT, ci.X_OUT, ci.X1_OUT, ci.X2_OUT,
        ci.Y_OUT);
  });
}

namespace compressor_block {

inline ZQ_ModelType* Factory() { return vandor::NewModel<ZQ_COMPRESSORBLOCK>(); }

}  // namespace compressor_block
