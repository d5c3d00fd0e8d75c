// The heat of formation of a component's ideal gas at 25 °C (GJ/kmol), as
// the package's enthalpies count it; 0 for a component the package does
// not know.  With no reaction, a holder's sum over its components of the
// holdup times this constant changes only with what flows in and out, so
// an energy holdup may count from it: the physics stays, and the number
// holds the heat content alone, not the far larger heats of formation
// whose round-off would swamp it.  Read while the equations are walked
// and recorded, never on an evaluation.
#pragma once
#include "platform/base/components.h"

namespace vandor {

inline double FormationHeat(const char* component) {
  const ferrant::ComponentData* d = ferrant::FindComponent(component);
  return d == nullptr ? 0.0 : d->dhf;
}

}  // namespace vandor
