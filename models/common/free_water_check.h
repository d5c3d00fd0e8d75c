// A phase option asking for free water needs the water component in the
// component list.  Without it the free-water phase has nothing to hold: its
// compositions start at zero, where the property package substitutes equal
// fractions and answers no slopes, so the Jacobian the solver gets is not
// the residuals'.  The set-up refuses such a holder instead, naming the
// option and the component its free-water flash takes for water (the
// flowsheet's WATERID, "Water" unless set).
#pragma once
#include <string>

#include "boundary/dsl.h"
#include "platform/base/free_water_models.h"

namespace vandor::column {

// At set-up: when `phases` (the holder's option `option`) is
// "Vapor-Liquid-FreeWater" and the list of the free-water flash that option
// selects, which `flash()` answers, holds no water, fails the set-up and
// answers true.  A null flash (none made, e.g. no stream for it) is not
// checked.  The other modes look nothing up.
template <class M, class Option, class FindFlash>
bool RefuseFreeWaterWithoutWater(M& m, const char* option, Option& phases, FindFlash&& flash) {
  if constexpr (M::kind != eq::Kind::SetUp) {
    return false;
  } else {
    if (!dsl::is(phases, "Vapor-Liquid-FreeWater")) return false;
    auto* f = flash();
    if (f == nullptr || ferrant_detail::HasWater(*f)) return false;
    const auto* id = dynamic_cast<const ZQ_STRINGPARAMETER*>(f->WATERID.GlobalLink());
    const char* water = id != nullptr && id->v() != nullptr ? id->v() : "Water";
    m.fail(-1, m.model.PathName() + ": " + option + " \"" + phases.v() + "\" needs the water component \"" +
                   water + "\" in the component list");
    return true;
  }
}

}  // namespace vandor::column
