// What the pipe blocks read from their options: the property sub-model
// type VALIDPHASES selects and where the duty comes from.  The equations
// take them when they are set up and keep them until the next set-up, so
// that entries stay where they were registered.
#pragma once
#include "boundary/dsl.h"

namespace vandor::pipes {

enum class Phases { None, Vapour, Liquid, VapourLiquid, VapourLiquidLiquid };

// Tested in this order; any other text (the free-water ones) selects none.
inline Phases SelectedPhases(const ZQ_STRINGPARAMETER& validPhases) {
  using dsl::is;
  if (is(validPhases, "Vapor-Only")) return Phases::Vapour;
  if (is(validPhases, "Liquid-Only")) return Phases::Liquid;
  if (is(validPhases, "Vapor-Liquid")) return Phases::VapourLiquid;
  if (is(validPhases, "Vapor-Liquid-Liquid")) return Phases::VapourLiquidLiquid;
  return Phases::None;
}

// What the heat options make of the duty.
struct Heat {
  bool specifiedDuty = false;  // from the required duty through the temperature limits
  bool thermal = false;        // from the surroundings, by HTSPEC and HFLUX
  bool ambient = false;
  bool flux = false;
};

struct Layout {
  Phases phases = Phases::None;
  Heat heat;
  bool onePhase = false;  // vapour or liquid alone
  bool flash = false;     // vapour and liquid, or vapour and two liquids
};

// The layout of a pipe block with the members VALIDPHASES, HTOPT, HTSPEC
// and HFLUX.
template <class Pipe>
Layout OptionLayout(const Pipe& p) {
  using dsl::is;
  Layout l;
  l.phases = SelectedPhases(p.VALIDPHASES);
  l.onePhase = l.phases == Phases::Vapour || l.phases == Phases::Liquid;
  l.flash = l.phases == Phases::VapourLiquid || l.phases == Phases::VapourLiquidLiquid;
  l.heat.specifiedDuty = is(p.HTOPT, "Linear temperature profile") || is(p.HTOPT, "Adiabatic") ||
                         is(p.HTOPT, "Constant temperature");
  l.heat.thermal = is(p.HTOPT, "Thermal");
  l.heat.ambient = is(p.HTSPEC, "Yes");
  l.heat.flux = is(p.HFLUX, "Yes");
  return l;
}

}  // namespace vandor::pipes
