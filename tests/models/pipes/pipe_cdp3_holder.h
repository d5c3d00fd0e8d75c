// The holder of the two-point pipe with electrolytes as the tests stand it
// in: a model of its own with two reverse-flow ports IN_F and OUT_P (on
// its component list, which the pipe shares) and the members the pipe's
// references name, holding the pipe as its plain member P (made by the
// library's factory).  It writes no equation: the tests fix the ports'
// variables by path.  Its starts are the pipe's.
//
// Its defaults (the user's values set by path before the build outrank
// them): "Liquid-Only", "Adiabatic", HTSPEC and QFLUXSPEC "No", PDRIVEN
// false, HLDTYP "Homogeneous", FRICTYP "Homogeneous"; a straight
// horizontal pipe of 100 m and 0.1 m (L_EQV 100 m, RUFF 4.5e-5 m, EFF 1,
// CERO_VEL 122), no bed (VOIDAGE 1, DIA_PART 0, SPHERICITY 1), ambient
// 20 C at both ends, U 10, Q_FLUX_L 0; these numbers fixed.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"
#include "models/pipes/pipe_cdp3/pipe_cdp3.h"
#include "platform/base/option_types.h"
#include "platform/base/ports.h"
#include "platform/base/variable_types.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PIPE_CDP3Factory();

class ZQ_PIPE_CDP3_HOLDER : public ZQ_Frame<ZQ_PIPE_CDP3_HOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_PIPE_CDP3_HOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model PIPE_CDP3_HOLDER\t2006.5"; }

  ZQ_MATERIALPORTRPREV IN_F, OUT_P;
  ZQ_LENGTH DIAM, L, L_EQV, RUFF, DIA_PART;
  ZQ_FRACTION EFF, VOIDAGE;
  ZQ_ANGLE_RAD ANGLE;
  ZQ_CONSTANT CERO_VEL;
  ZQ_NOTYPE SPHERICITY;
  ZQ_HEAT_TRANS_COEFF U;
  ZQ_HEAT_FLUX_LIN Q_FLUX_L;
  ZQ_TEMPERATURE T_AMB_IN, T_AMB_OUT;
  ZQ_PIPHTOPTION HEATOPT;
  ZQ_YESNO HTSPEC, QFLUXSPEC;
  ZQ_VALIDFWPHASETYPE VALIDPHASES;
  ZQ_HOLDUPTYPE HLDTYP;
  ZQ_FRICTIONTYPE FRICTYP;
  ZQ_LOGICALPARAMETER PDRIVEN;
  vandor_test::FactoryMade<ZQ_PIPE_CDP3> m_p{PIPE_CDP3Factory};
  ZQ_PIPE_CDP3& P = *m_p;

  template <class R>
  void members(R& r) {
    r.port(IN_F, "IN_F", nullptr, ZQ_DirInput);
    r.port(OUT_P, "OUT_P", nullptr, ZQ_DirOutput);
    r(DIAM, "DIAM", nullptr);
    r(L, "L", nullptr);
    r(L_EQV, "L_EQV", nullptr);
    r(RUFF, "RUFF", nullptr);
    r(DIA_PART, "DIA_PART", nullptr);
    r(EFF, "EFF", nullptr);
    r(VOIDAGE, "VOIDAGE", nullptr);
    r(ANGLE, "ANGLE", nullptr);
    r(CERO_VEL, "CERO_VEL", nullptr);
    r(SPHERICITY, "SPHERICITY", nullptr);
    r(U, "U", nullptr);
    r(Q_FLUX_L, "Q_FLUX_L", nullptr);
    r(T_AMB_IN, "T_AMB_IN", nullptr);
    r(T_AMB_OUT, "T_AMB_OUT", nullptr);
    r(HEATOPT, "HEATOPT", nullptr);
    r(HTSPEC, "HTSPEC", nullptr);
    r(QFLUXSPEC, "QFLUXSPEC", nullptr);
    r(VALIDPHASES, "VALIDPHASES", nullptr);
    r(HLDTYP, "HLDTYP", nullptr);
    r(FRICTYP, "FRICTYP", nullptr);
    r(PDRIVEN, "PDRIVEN", nullptr);
    r(P, "P", nullptr);
  }

  // A holder lists its pipe's starts, which reach its ports' values.
  void starts(vandor::Starter& s) { s.sub(P); }

  template <class A>
  void assignments(A& a) {
    a(1, VALIDPHASES, "Liquid-Only");
    a(2, HEATOPT, "Adiabatic");
    a(3, HTSPEC, "No");
    a(4, QFLUXSPEC, "No");
    a(5, HLDTYP, "Homogeneous");
    a(6, FRICTYP, "Homogeneous");
    a(7, PDRIVEN, false);
    int seq = 8;
    auto fixed = [&](auto& x, double value) {
      a(seq++, x.SPEC(), ZQ_Fixed);
      a(seq++, x, value);
    };
    fixed(DIAM, 0.1);
    fixed(L, 100.0);
    fixed(L_EQV, 100.0);
    fixed(RUFF, 4.5e-5);
    fixed(DIA_PART, 0.0);
    fixed(EFF, 1.0);
    fixed(VOIDAGE, 1.0);
    fixed(ANGLE, 0.0);
    fixed(CERO_VEL, 122.0);
    fixed(SPHERICITY, 1.0);
    fixed(U, 10.0);
    fixed(Q_FLUX_L, 0.0);
    fixed(T_AMB_IN, 20.0);
    fixed(T_AMB_OUT, 20.0);
  }
};

namespace pipe_test {

// Makes the flowsheet able to create the holder under its type name
// "PIPE_CDP3_HOLDER".
inline ZQ_ModelType* PipeCdp3HolderFactory() { return vandor::NewModel<ZQ_PIPE_CDP3_HOLDER>(); }
inline void RegisterPipeCdp3Holder(zek::Flowsheet& fs) {
  fs.RegisterFactory("PIPE_CDP3_HOLDER", PipeCdp3HolderFactory);
}

}  // namespace pipe_test
