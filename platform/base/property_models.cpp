// The single-phase property sub-models: their equations and exports.
#include "platform/base/property_models.h"

#include <cmath>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/flash_start.h"

double ferrant_detail::StartingK(const char* component, double tC, double pBar) {
  const ferrant::ComponentData* c = ferrant::FindComponent(component);
  if (c == nullptr || !(pBar > 0.0) || !std::isfinite(tC)) return 1.0;
  const double k = ferrant::VapourPressure(*c, tC) / pBar;
  return std::isfinite(k) && k > 0.0 ? k : 1.0;
}

bool ferrant_detail::VapourLiquidStart(vandor::Starter& s, VapourLiquidGroup& f, ZQ_COMPONENTLISTNAME& list) {
  return SplitStart(s, f, list);
}

void ferrant_detail::VapourLiquidGroup::vapourLiquidStarts(vandor::Starter& s, ZQ_COMPONENTLISTNAME& list) {
  SplitStatementStarts(s, *this, VapourLiquidStart(s, *this, list));
}

namespace {
// The start of a single phase without entropy (composition `x`, enthalpy
// `h`): SinglePhaseStartOf, and no walk's order after it.
template <class F, class Comp, class H>
void ListedPhaseStart(vandor::Starter& s, F& f, Comp& x, H& h, bool vapour) {
  s.only("the list starts the phase from the package's answer at its composition and enthalpy; within a pipe "
         "march's trials the walk's order after it would start the phase's other members from each trial's "
         "values, which are the march's to give");
  ferrant_detail::SinglePhaseStartOf(s, f, x, h, static_cast<ZQ_ENTR_MOL*>(nullptr), vapour);
}
}  // namespace

template <class M>
void ZQ_PROPS_VAPOR::equationsBody(M& m) {
  ferrant_detail::VapourCall(m, *this, 1, "properties", Y, HV, RHOV, MWV);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_VAPOR)
void ZQ_PROPS_VAPOR::starts(vandor::Starter& s) {
  ListedPhaseStart(s, *this, Y, HV, true);
}
VR_MODEL_EXPORTS(PROPS_VAPOR)

template <class M>
void ZQ_PROPS_LIQUID::equationsBody(M& m) {
  ferrant_detail::LiquidCall(m, *this, 1, "properties", X, HL, RHOL, MWL, RHOML);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_LIQUID)
void ZQ_PROPS_LIQUID::starts(vandor::Starter& s) {
  ListedPhaseStart(s, *this, X, HL, false);
}
VR_MODEL_EXPORTS(PROPS_LIQUID)

template <class M>
void ZQ_PROPS_FLASH2::equationsBody(M& m) {
  ferrant_detail::VapourLiquid(m, *this);
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_FLASH2)
VR_MODEL_EXPORTS(PROPS_FLASH2)
