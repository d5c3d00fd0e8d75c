// The single-phase property sub-models: their equations and exports.
#include "platform/base/property_models.h"

#include <cmath>
#include <vector>

#include "platform/base/components.h"

#include "platform/base/phase_property_procedures.h"

double ferrant_detail::StartingK(const char* component, double tC, double pBar) {
  const ferrant::ComponentData* c = ferrant::FindComponent(component);
  if (c == nullptr || !(pBar > 0.0) || !std::isfinite(tC)) return 1.0;
  const double k = ferrant::VapourPressure(*c, tC) / pBar;
  return std::isfinite(k) && k > 0.0 ? k : 1.0;
}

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

template <class M>
void ZQ_PROPS_FLASH2::equationsBody(M& m) {
  using namespace vandor::dsl;
  const bool murphree = is(EFFTYPE, "Murphree");
  m.block(1, [&] {
    // The balance Z = LF X + VF Y with Y put in: X never meets Y in the
    // Jacobian's columns of LF and VF, so equal starting compositions are
    // no singular point.
    for (const char* c : each(ComponentList)) {
      if (murphree)
        m.eq("balance", X(c) * (LF + VF * EFF * exp(VF - VFW) * K(c)) +
                                VF * (1.0 - EFF) * YIN(c) ==
                            Z(c));
      else
        m.eq("balance", X(c) * (LF + VF * exp(VF - VFW) * K(c)) == Z(c));
    }
  });
  m.block(2, [&] {
    for (const char* c : each(ComponentList)) {
      if (murphree)
        m.eq("equilibrium",
             Y(c) == (1.0 - EFF) * YIN(c) + EFF * exp(VF - VFW) * K(c) * X(c));
      else
        m.eq("equilibrium", Y(c) == exp(VF - VFW) * K(c) * X(c));
    }
  });
  m.block(3, [&] {
    m.eq("summation", sum(ComponentList, [&](const char* c) { return term(X(c)); }) ==
                          sum(ComponentList, [&](const char* c) { return term(Y(c)); }));
  });
  m.block(4, [&] { m.eq("fractions", LF + VF == 1.0); });
  m.block(5, [&] { m.eq("clipped", VF == max(0.0, min(VFW, 1.0))); });
  m.block(6, [&] { m.eq("enthalpy", H == LF * HL + VF * HV); });
  m.block(7, [&] {
    m.template call<ZQProc_PKVALUES>("kvalues", 7, 0, 0, &ComponentList, [&](ZQProc_PKVALUES& p) {
      std::vector<ZQ_VarParam*> x, k;
      for (const char* c : each(ComponentList)) {
        x.push_back(&X(c));
        k.push_back(&K(c));
      }
      p.Argument(T);
      p.Argument(P);
      p.Argument();
      p.SetDimensionSize(static_cast<int>(x.size()));
      for (ZQ_VarParam* e : x) p.Element(*e);
      p.Argument();
      p.SetDimensionSize(static_cast<int>(k.size()));
      for (ZQ_VarParam* e : k) p.Element(*e);
    });
  });
  m.block(8, [&] {
    m.template call<ZQProc_PLIQPROPS>("liquid", 8, 0, 0, &ComponentList, [&](ZQProc_PLIQPROPS& p) {
      BindPhase(p, T, P, ComponentList, X, HL, RHOL, MWL, RHOML);
    });
  });
  m.block(9, [&] {
    m.template call<ZQProc_PVAPPROPS>("vapour", 9, 0, 0, &ComponentList, [&](ZQProc_PVAPPROPS& p) {
      BindPhase(p, T, P, ComponentList, Y, HV, RHOV, MWV);
    });
  });
  m.block(10, [&] { m.eq("entropy", S == LF * SL + VF * SV); });
  m.block(11, [&] {
    m.template call<ZQProc_PLIQENTR>("liquid entropy", 11, 0, 0, &ComponentList,
                                     [&](ZQProc_PLIQENTR& p) {
                                       BindPhase(p, T, P, ComponentList, X, SL);
                                     });
  });
  m.block(12, [&] {
    m.template call<ZQProc_PVAPENTR>("vapour entropy", 12, 0, 0, &ComponentList,
                                     [&](ZQProc_PVAPENTR& p) {
                                       BindPhase(p, T, P, ComponentList, Y, SV);
                                     });
  });
  m.block(13, [&] { m.eq("vapour factor", VFACTOR == 1.0 - exp(VFW - VF)); });
  m.block(14, [&] { m.eq("liquid factor", LFACTOR == 0.0); });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2)
VR_MODEL_EXPORTS(PROPS_FLASH2)
