// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_FLASH3::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (const char* c : each(ComponentList))
      m.eq("balance", X1(c) * (LF1 + LF2 * exp(LF2 - LFW) * KLL(c) +
                               VF * exp(VF - VFW) * K(c)) ==
                          Z(c));
  });
  m.block(2, [&] {
    for (const char* c : each(ComponentList))
      m.eq("distribution", X2(c) == exp(LF2 - LFW) * KLL(c) * X1(c));
  });
  m.block(3, [&] {
    for (const char* c : each(ComponentList))
      m.eq("equilibrium", Y(c) == exp(VF - VFW) * K(c) * X1(c));
  });
  m.block(4, [&] {
    m.eq("liquid summation", sum(ComponentList, [&](const char* c) { return term(X1(c)); }) ==
                                 sum(ComponentList, [&](const char* c) { return term(X2(c)); }));
  });
  m.block(5, [&] {
    m.eq("vapour summation", sum(ComponentList, [&](const char* c) { return term(X1(c)); }) ==
                                 sum(ComponentList, [&](const char* c) { return term(Y(c)); }));
  });
  m.block(6, [&] { m.eq("fractions", LF1 + LF2 + VF == 1.0); });
  ClippedFraction(m, 7, "clipped vapour", VF, VFW, 1.0);
  ClippedFraction(m, 8, "clipped liquid 2", LF2, LFW, 1.0 - VF);
  m.block(9, [&] { m.eq("enthalpy", H == LF1 * HL1 + LF2 * HL2 + VF * HV); });
  m.block(10, [&] {
    for (const char* c : each(ComponentList)) m.eq("ratio", KLL(c) * GAMMA2(c) == GAMMA1(c));
  });
  m.block(11, [&] {
    for (const char* c : each(ComponentList)) m.eq("nonideal", K(c) == KID(c) * GAMMA1(c));
  });
  ActivityCall(m, *this, 12, "activity1", X1, GAMMA1);
  ActivityCall(m, *this, 13, "activity2", X2, GAMMA2);
  KValuesCall(m, *this, 14, "kvalues", X1, KID);
  LiquidCall(m, *this, 15, "liquid1", X1, HL1, RHOL1, MWL1, RHOML1);
  LiquidCall(m, *this, 16, "liquid2", X2, HL2, RHOL2, MWL2, RHOML2);
  VapourCall(m, *this, 17, "vapour", Y, HV, RHOV, MWV);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
