// The property sub-model a holder's phase options select: VALIDPHASES,
// and for "Liquid-Only" and "Vapor-Liquid" TRUECOMPS ("Yes": the
// electrolyte flash in its place; a text that is neither selects none).
// Texts are compared without regard to case; one outside the lists
// selects none.  Holders that offer every phase set (the pumparound, the
// exchanger side) ask anew at every operation.
#pragma once
#include "platform/zek/zek.h"

namespace vandor::column {

enum class PhaseSet {
  None,
  Vapour,
  Liquid,
  ElectrolyteLiquid,
  LiquidFreeWater,
  TwoPhase,
  Electrolyte,
  ThreePhase,
  FreeWater
};

inline PhaseSet SelectedPhaseSet(const ZQ_STRINGPARAMETER& validPhases,
                                 const ZQ_STRINGPARAMETER& trueComps) {
  auto is = [](const ZQ_STRINGPARAMETER& option, const char* text) {
    return KRValue::CompareCI(option.v(), text) == 0;
  };
  // TRUECOMPS is compared only once the phase option has matched.
  auto byComponents = [&](PhaseSet plain, PhaseSet electrolyte) {
    if (is(trueComps, "No")) return plain;
    if (is(trueComps, "Yes")) return electrolyte;
    return PhaseSet::None;
  };
  if (is(validPhases, "Vapor-Only")) return PhaseSet::Vapour;
  if (is(validPhases, "Liquid-Only")) return byComponents(PhaseSet::Liquid, PhaseSet::ElectrolyteLiquid);
  if (is(validPhases, "Liquid-FreeWater")) return PhaseSet::LiquidFreeWater;
  if (is(validPhases, "Vapor-Liquid")) return byComponents(PhaseSet::TwoPhase, PhaseSet::Electrolyte);
  if (is(validPhases, "Vapor-Liquid-Liquid")) return PhaseSet::ThreePhase;
  if (is(validPhases, "Vapor-Liquid-FreeWater")) return PhaseSet::FreeWater;
  return PhaseSet::None;
}

}  // namespace vandor::column
