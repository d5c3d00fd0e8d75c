// The three-phase flash: its equations and export.
#include "platform/base/three_phase_models.h"

#include <vector>

#include "platform/base/activity_procedures.h"
#include "platform/base/phase_property_procedures.h"
#include "platform/base/property_procedures.h"

namespace {

// Binds T, P and a composition over the whole list.
template <class Proc, class Comp>
void BindState(Proc& p, ZQ_VarParam& t, ZQ_VarParam& pr, ZQ_COMPONENTLISTNAME& list, Comp& x) {
  std::vector<ZQ_VarParam*> elements;
  for (const char* c : vandor::dsl::each(list)) elements.push_back(&x(c));
  p.Argument(t);
  p.Argument(pr);
  p.Argument();
  p.SetDimensionSize(static_cast<int>(elements.size()));
  for (ZQ_VarParam* e : elements) p.Element(*e);
}

// Binds one more vector over the whole list (an output of the procedure).
template <class Proc, class Comp>
void BindVector(Proc& p, ZQ_COMPONENTLISTNAME& list, Comp& v) {
  std::vector<ZQ_VarParam*> elements;
  for (const char* c : vandor::dsl::each(list)) elements.push_back(&v(c));
  p.Argument();
  p.SetDimensionSize(static_cast<int>(elements.size()));
  for (ZQ_VarParam* e : elements) p.Element(*e);
}

}  // namespace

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
  m.block(7, [&] { m.eq("clipped vapour", VF == max(0.0, min(VFW, 1.0))); });
  m.block(8, [&] { m.eq("clipped liquid 2", LF2 == max(0.0, min(LFW, 1.0 - VF))); });
  m.block(9, [&] { m.eq("enthalpy", H == LF1 * HL1 + LF2 * HL2 + VF * HV); });
  m.block(10, [&] {
    for (const char* c : each(ComponentList)) m.eq("ratio", KLL(c) * GAMMA2(c) == GAMMA1(c));
  });
  m.block(11, [&] {
    for (const char* c : each(ComponentList)) m.eq("nonideal", K(c) == KID(c) * GAMMA1(c));
  });
  auto activity = [&](int block, const char* name, auto& x, auto& gamma) {
    m.block(block, [&] {
      m.template call<ZQProc_PACTIVITY>(name, block, 0, 0, &ComponentList,
                                        [&](ZQProc_PACTIVITY& p) {
                                          BindState(p, T, P, ComponentList, x);
                                          BindVector(p, ComponentList, gamma);
                                        });
    });
  };
  activity(12, "activity1", X1, GAMMA1);
  activity(13, "activity2", X2, GAMMA2);
  m.block(14, [&] {
    m.template call<ZQProc_PKVALUES>("kvalues", 14, 0, 0, &ComponentList, [&](ZQProc_PKVALUES& p) {
      BindState(p, T, P, ComponentList, X1);
      BindVector(p, ComponentList, KID);
    });
  });
  auto liquid = [&](int block, const char* name, auto& x, auto& h, auto& rho, auto& mw,
                    auto& rhom) {
    m.block(block, [&] {
      m.template call<ZQProc_PLIQPROPS>(name, block, 0, 0, &ComponentList,
                                        [&](ZQProc_PLIQPROPS& p) {
                                          BindState(p, T, P, ComponentList, x);
                                          p.Argument(h);
                                          p.Argument(rho);
                                          p.Argument(mw);
                                          p.Argument(rhom);
                                        });
    });
  };
  liquid(15, "liquid1", X1, HL1, RHOL1, MWL1, RHOML1);
  liquid(16, "liquid2", X2, HL2, RHOL2, MWL2, RHOML2);
  m.block(17, [&] {
    m.template call<ZQProc_PVAPPROPS>("vapour", 17, 0, 0, &ComponentList,
                                      [&](ZQProc_PVAPPROPS& p) {
                                        BindState(p, T, P, ComponentList, Y);
                                        p.Argument(HV);
                                        p.Argument(RHOV);
                                        p.Argument(MWV);
                                      });
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH3)
VR_MODEL_EXPORTS(PROPS_FLASH3)
