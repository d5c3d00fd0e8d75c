// A chain of tanks, each draining into the next through F = K sqrt(H), the
// first one fed at FIN: H' = F(i-1) - F(i), from every level at 4 (the
// steady level of FIN 2 through K 1).  AREA is a value per tank that no
// equation reads.  The assembler's tests build long chains of it to check
// the structure, and the integration benchmark runs it beside the same
// equations in plain C (PlainTanksRates and PlainTanksResiduals of
// plain_problems.h), putting its own start levels in first.
//
// The header defines the model's equation walks and its exports: include
// it from one file of a program only.
#pragma once
#include "boundary/dsl.h"
#include "framework/framework.h"

class ZQ_TCHAIN : public ZQ_Frame<ZQ_TCHAIN, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TCHAIN(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TCHAIN\t2006.5"; }
  ZQ_INTEGERSET STAGES;
  ZQ_ARRAY_I<ZQ_NOTYPE, ZQ_NOTYPE> H, F, AREA;
  ZQ_REALVARIABLE FIN, K;
  template <class R>
  void members(R& r) {
    r(STAGES, "STAGES", nullptr);
    r(H, "H", nullptr);
    r(F, "F", nullptr);
    r(AREA, "AREA", nullptr);
    r(FIN, "FIN", nullptr);
    r(K, "K", nullptr);
  }
  void dims() {
    H.SetDim(STAGES);
    F.SetDim(STAGES);
    AREA.SetDim(STAGES);
  }
  template <class As>
  void assignments(As& a) {
    a(1, K.SPEC(), ZQ_Fixed);
    a(2, K, 1.0);
    a(3, FIN.SPEC(), ZQ_Fixed);
    a(4, FIN, 2.0);
    for (ZQ_IntegerSetIter i(STAGES); i.Next();) {
      a(5, H(i.v()).SPEC(), ZQ_Initial);
      a(6, H(i.v()), 4.0);
      a(7, F(i.v()), 1.0);
      a(8, AREA(i.v()).SPEC(), ZQ_Fixed);
      a(9, AREA(i.v()), 1.0);
    }
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TCHAIN::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (int i : each(STAGES)) {
      if (i == 1)
        m.eq("holdup", H(i).DERIVATIVE() == FIN - F(i));
      else
        m.eq("holdup", H(i).DERIVATIVE() == F(i - 1) - F(i));
    }
  });
  m.block(2, [&] {
    for (int i : each(STAGES)) m.eq("outlet", F(i) == K * sqrt(H(i)));
  });
}
VR_DEFINE_EQUATIONS(ZQ_TCHAIN)
VR_MODEL_EXPORTS(TCHAIN)
