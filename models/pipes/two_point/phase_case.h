// The six phase cases of a two-point pipe with reverse flow, as its option
// VALIDPHASES names them (letter case ignored); any other text selects none.
#pragma once
#include "boundary/dsl.h"
#include "models/pipes/pipe_options.h"

namespace vandor::pipes {

enum class PhaseCase {
  None,
  Vapour,
  Liquid,
  LiquidFreeWater,
  VapourLiquid,
  VapourLiquidFreeWater,
  VapourLiquidLiquid
};

inline PhaseCase SelectedPhaseCase(const ZQ_STRINGPARAMETER& validPhases) {
  using dsl::is;
  if (is(validPhases, "Vapor-Only")) return PhaseCase::Vapour;
  if (is(validPhases, "Liquid-Only")) return PhaseCase::Liquid;
  if (is(validPhases, "Liquid-FreeWater")) return PhaseCase::LiquidFreeWater;
  if (is(validPhases, "Vapor-Liquid")) return PhaseCase::VapourLiquid;
  if (is(validPhases, "Vapor-Liquid-FreeWater")) return PhaseCase::VapourLiquidFreeWater;
  if (is(validPhases, "Vapor-Liquid-Liquid")) return PhaseCase::VapourLiquidLiquid;
  return PhaseCase::None;
}

// What the options of a two-point pipe with reverse flow make of its
// equations, taken when they are set up.
struct TwoPointLayout {
  PhaseCase phases = PhaseCase::None;
  // Flow may reverse: the flowsheet allows it and the holder drives the
  // pipe by pressure.
  bool reverse = false;
  // The holder drives the pipe by pressure.
  bool driven = false;
  // The plug-flow delay is modelled.
  bool delay = false;
  // Polymer properties: the liquid viscosities come from the polymer block.
  bool polymer = false;
  // POLYMERPROP is "Yes": the polymer attribute block is built.
  bool polymerBlock = false;
  Heat heat;
};

// The numbers of the polymer block in one pipe: its block, its first
// statement (the molar weights) and the identifiers of its thirteen
// procedure statements: the molar weights, then for the mixture family and
// for the liquid family viscosity in, viscosity out, tension in, density
// in, tension out, density out.
struct PolymerNumbers {
  int block, first;
  int weights;
  int mixture[6];
  int liquid[6];
};

template <class Pipe>
TwoPointLayout TwoPointOptions(Pipe& p) {
  TwoPointLayout l;
  l.phases = SelectedPhaseCase(*p.VALIDPHASES);
  l.driven = static_cast<bool>((*p.PDRIVEN).v());
  l.reverse = static_cast<bool>((*p.GLOBALRFLOW).v()) && l.driven;
  l.delay = dsl::is(p.PFREFFECT, "Yes");
  l.polymer = !dsl::is(p.POLYMERPROP, "No");
  l.polymerBlock = dsl::is(p.POLYMERPROP, "Yes");
  Pipe& holder = p;
  struct {
    ZQ_STRINGPARAMETER &VALIDPHASES, &HTOPT, &HTSPEC, &HFLUX;
  } options{*holder.VALIDPHASES, *holder.HTOPT, *holder.HTSPEC, *holder.HFLUX};
  l.heat = OptionLayout(options).heat;
  return l;
}

}  // namespace vandor::pipes
