// The inlet state of a relief holder, as the relief valve block gives it to
// its flow method: a flash of the inlet composition Z at the fixed T0 and
// P0 (the two-phase flash with entropy for "Vapor-Liquid", the three-phase
// one for "Vapor-Liquid-Liquid", made by the library's factories), its
// phases' quantities held under the
// block's names, and the exit pressure ratio ETA_A = P_OUT / P0.  A test
// holder derives from ReliefInletState<itself>, registers inletMembers
// where it lists its members, sizes with inletDims, and calls inletSets,
// inletAssignments and inletEquations from its own hooks.
//
// With three phases the liquid totals follow BETA = LF1 / LF as a method
// combines its throat liquids: molar volumes by BETA (1 / RHOL), the molar
// weight, enthalpy, entropy and composition by BETA directly.  The
// quantities of the layout not in use are fixed where they stand, so the
// holder stays square: the three-phase ones under "Vapor-Liquid", LFACTOR
// under "Vapor-Liquid-Liquid".
#pragma once
#include <initializer_list>

#include "boundary/dsl.h"
#include "framework/framework.h"
#include "platform/base/entropy_models.h"
#include "platform/base/option_types.h"
#include "platform/base/variable_types.h"
#include "tests/support/factory_made.h"

extern "C" {
ZQ_ModelType* PROPS_FLASH2_ENTRFactory();
ZQ_ModelType* PROPS_FLASH3_ENTRFactory();
}

namespace relief_test {

template <class Holder>
struct ReliefInletState {
  using Composition = ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION>;

  ZQ_TEMPERATURE T0;
  ZQ_PRESSURE P0, P_OUT;
  Composition Z, X, X1, X2, Y;
  ZQ_FRACTION VF, LF, LF1, LF2, BETA;
  ZQ_MOLWEIGHT MW, MWV, MWL;
  ZQ_DENS_MOL_VAP RHOV;
  ZQ_DENS_MOL_LIQ RHOL;
  ZQ_ENTH_MOL_LIQ HL;
  ZQ_ENTH_MOL_VAP HV;
  ZQ_ENTH_MOL H;
  ZQ_ENTR_MOL S_IN, SV_IN, SL_IN, SL1_IN, SL2_IN;
  ZQ_PHASEFACTOR VFACTOR, LFACTOR, L1FACTOR, L2FACTOR;
  ZQ_POSITIVE ETA_A;
  ZQ_INTEGERSET ZQ_PFLASH2IN_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2_ENTR, ZQ_PROPS_FLASH2_ENTR>,
                                   PROPS_FLASH2_ENTRFactory>
      PFLASH2IN;
  ZQ_INTEGERSET ZQ_PFLASH3IN_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH3_ENTR, ZQ_PROPS_FLASH3_ENTR>,
                                   PROPS_FLASH3_ENTRFactory>
      PFLASH3IN;

  template <class R>
  void inletMembers(R& r) {
    r(T0, "T0", "Inlet temperature");
    r(P0, "P0", "Inlet pressure");
    r(P_OUT, "P_OUT", "Outlet pressure");
    r(Z, "Z", "Inlet mole fractions");
    r(X, "X", "Inlet liquid mole fractions");
    r(X1, "X1", "Inlet liquid 1 mole fractions");
    r(X2, "X2", "Inlet liquid 2 mole fractions");
    r(Y, "Y", "Inlet vapor mole fractions");
    r(VF, "VF", "Inlet vapor fraction");
    r(LF, "LF", "Inlet liquid fraction");
    r(LF1, "LF1", "Inlet liquid 1 fraction");
    r(LF2, "LF2", "Inlet liquid 2 fraction");
    r(BETA, "BETA", "Molar ratio of first liquid phase to total liquid");
    r(MW, "MW", "Inlet molar weight");
    r(MWV, "MWV", "Inlet vapor molar weight");
    r(MWL, "MWL", "Inlet liquid molar weight");
    r(RHOV, "RHOV", "Inlet vapor density");
    r(RHOL, "RHOL", "Inlet liquid density");
    r(HL, "HL", "Inlet liquid enthalpy");
    r(HV, "HV", "Inlet vapor enthalpy");
    r(H, "H", "Inlet enthalpy");
    r(S_IN, "S_IN", "Inlet entropy");
    r(SV_IN, "SV_IN", "Inlet vapor entropy");
    r(SL_IN, "SL_IN", "Inlet liquid entropy");
    r(SL1_IN, "SL1_IN", "Inlet liquid 1 entropy");
    r(SL2_IN, "SL2_IN", "Inlet liquid 2 entropy");
    r(VFACTOR, "VFACTOR", nullptr);
    r(LFACTOR, "LFACTOR", nullptr);
    r(L1FACTOR, "L1FACTOR", nullptr);
    r(L2FACTOR, "L2FACTOR", nullptr);
    r(ETA_A, "ETA_A", "Exit pressure ratio");
    r(ZQ_PFLASH2IN_SET1, "ZQ_PFLASH2IN_SET1", nullptr);
    r(PFLASH2IN, "PFLASH2IN", nullptr);
    r(ZQ_PFLASH3IN_SET1, "ZQ_PFLASH3IN_SET1", nullptr);
    r(PFLASH3IN, "PFLASH3IN", nullptr);
  }
  void inletDims() {
    for (Composition* x : {&Z, &X, &X1, &X2, &Y}) x->SetDim(*holder().ComponentList);
    (*PFLASH2IN).SetDim(ZQ_PFLASH2IN_SET1);
    (*PFLASH3IN).SetDim(ZQ_PFLASH3IN_SET1);
  }
  bool twoPhase() const { return vandor::dsl::is(holder().VALIDPHASES, "Vapor-Liquid"); }
  bool threePhase() const { return vandor::dsl::is(holder().VALIDPHASES, "Vapor-Liquid-Liquid"); }

  // The inlet flash of the valid phases (statements seq, seq + 1).
  template <class A>
  void inletSets(A& a, int seq) {
    a.presence(seq, ZQ_PFLASH2IN_SET1, twoPhase());
    a.presence(seq + 1, ZQ_PFLASH3IN_SET1, threePhase());
  }
  // The quantities the layout leaves without equation, fixed (statements
  // seq to seq + 1).
  template <class A>
  void inletAssignments(A& a, int seq) {
    using vandor::dsl::each;
    const ZQ_SpecType three = twoPhase() ? ZQ_Fixed : ZQ_Free;
    for (Composition* x : {&X1, &X2})
      for (const char* c : each(holder().ComponentList)) a(seq, (*x)(c).SPEC(), three);
    for (ZQ_Variable* q : std::initializer_list<ZQ_Variable*>{&LF1, &LF2, &BETA, &SL1_IN, &SL2_IN,
                                                            &L1FACTOR, &L2FACTOR})
      a(seq, q->SPEC(), three);
    a(seq + 1, LFACTOR.SPEC(), threePhase() ? ZQ_Fixed : ZQ_Free);
  }

  // Blocks first (two phases), first + 1 (three phases), first + 2 (the
  // exit pressure ratio).
  template <class M>
  void inletEquations(M& m, int first) {
    using namespace vandor::dsl;
    auto& list = holder().ComponentList;
    m.block(first, [&] {
      for (int i : each(range(1, twoPhase() ? 1 : 0))) {
        auto& f = PFLASH2IN(i);
        m.eq(1, f.T == T0);
        m.eq(2, f.P == P0);
        for (const char* c : each(list)) m.eq(3, f.Z(c) == Z(c));
        for (const char* c : each(list)) m.eq(4, f.X(c) == X(c));
        for (const char* c : each(list)) m.eq(5, f.Y(c) == Y(c));
        m.eq(6, f.VF == VF);
        m.eq(7, f.LF == LF);
        m.eq(8, f.MWV == MWV);
        m.eq(9, f.MWL == MWL);
        m.eq(10, f.RHOV == RHOV);
        m.eq(11, f.RHOL == RHOL);
        m.eq(12, f.HL == HL);
        m.eq(13, f.HV == HV);
        m.eq(14, f.H == H);
        m.eq(15, f.S == S_IN);
        m.eq(16, f.SV == SV_IN);
        m.eq(17, f.SL == SL_IN);
        m.eq(18, f.VFACTOR == VFACTOR);
        m.eq(19, f.LFACTOR == LFACTOR);
        m.eq(20, MW == VF * MWV + LF * MWL);
      }
    });
    m.block(first + 1, [&] {
      for (int i : each(range(1, threePhase() ? 1 : 0))) {
        auto& f = PFLASH3IN(i);
        m.eq(21, f.T == T0);
        m.eq(22, f.P == P0);
        for (const char* c : each(list)) m.eq(23, f.Z(c) == Z(c));
        for (const char* c : each(list)) m.eq(24, f.X1(c) == X1(c));
        for (const char* c : each(list)) m.eq(25, f.X2(c) == X2(c));
        for (const char* c : each(list)) m.eq(26, f.Y(c) == Y(c));
        m.eq(27, f.VF == VF);
        m.eq(28, f.LF1 == LF1);
        m.eq(29, f.LF2 == LF2);
        m.eq(30, f.MWV == MWV);
        m.eq(31, f.RHOV == RHOV);
        m.eq(32, f.HV == HV);
        m.eq(33, f.H == H);
        m.eq(34, f.S == S_IN);
        m.eq(35, f.SV == SV_IN);
        m.eq(36, f.SL1 == SL1_IN);
        m.eq(37, f.SL2 == SL2_IN);
        m.eq(38, f.VFACTOR == VFACTOR);
        m.eq(39, f.L1FACTOR == L1FACTOR);
        m.eq(40, f.L2FACTOR == L2FACTOR);
        // The liquid totals by BETA = LF1 / LF.
        m.eq(41, LF == LF1 + LF2);
        m.eq(42, BETA * LF == LF1);
        for (const char* c : each(list)) m.eq(43, X(c) == BETA * X1(c) + (1.0 - BETA) * X2(c));
        m.eq(44, MWL == BETA * f.MWL1 + (1.0 - BETA) * f.MWL2);
        m.eq(45, 1.0 == RHOL * (BETA / f.RHOL1 + (1.0 - BETA) / f.RHOL2));
        m.eq(46, HL == BETA * f.HL1 + (1.0 - BETA) * f.HL2);
        m.eq(47, SL_IN == BETA * SL1_IN + (1.0 - BETA) * SL2_IN);
        m.eq(48, MW == VF * MWV + LF * MWL);
      }
    });
    m.block(first + 2, [&] { m.eq(49, ETA_A == P_OUT / P0); });
  }

 private:
  Holder& holder() { return static_cast<Holder&>(*this); }
  const Holder& holder() const { return static_cast<const Holder&>(*this); }
};

}  // namespace relief_test
