// The single-phase property sub-models: their equations and exports.
#include "platform/base/property_models.h"

#include <vector>

#include "platform/base/phase_property_procedures.h"

namespace {

// Binds T, P, the composition over the whole list, then the outputs.
template <class Proc, class Comp, class... Out>
void BindPhase(Proc& p, ZQ_VarParam& t, ZQ_VarParam& pr, ZQ_COMPONENTLISTNAME& list, Comp& z,
               Out&... out) {
  std::vector<ZQ_VarParam*> elements;
  for (const char* c : vandor::dsl::each(list)) elements.push_back(&z(c));
  p.Argument(t);
  p.Argument(pr);
  p.Argument();
  p.SetDimensionSize(static_cast<int>(elements.size()));
  for (ZQ_VarParam* e : elements) p.Element(*e);
  (p.Argument(out), ...);
}

}  // namespace

template <class M>
void ZQ_PROPS_VAPOR::equationsBody(M& m) {
  m.block(1, [&] {
    m.template call<ZQProc_PVAPPROPS>("properties", 1, 0, 0, &ComponentList,
                                      [&](ZQProc_PVAPPROPS& p) {
                                        BindPhase(p, T, P, ComponentList, Y, HV, RHOV, MWV);
                                      });
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_VAPOR)
VR_MODEL_EXPORTS(PROPS_VAPOR)

template <class M>
void ZQ_PROPS_LIQUID::equationsBody(M& m) {
  m.block(1, [&] {
    m.template call<ZQProc_PLIQPROPS>("properties", 1, 0, 0, &ComponentList,
                                      [&](ZQProc_PLIQPROPS& p) {
                                        BindPhase(p, T, P, ComponentList, X, HL, RHOL, MWL, RHOML);
                                      });
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_LIQUID)
VR_MODEL_EXPORTS(PROPS_LIQUID)
