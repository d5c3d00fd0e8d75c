// The electrolyte flash: its equations and export.
#include "platform/base/electrolyte_models.h"

#include "platform/base/flash_start.h"

void ZQ_PROPS_EFLASH::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  for (const char* c : each(ComponentList)) {
    s.give("true composition", Z(c));
    s.give("true composition", ZA(c));
  }
  // A holder that ties the held liquid alone (a pipe's outlet) gives the
  // mixture through the balance: all liquid, whatever the vapour.
  if (ferrant_detail::HeldPhasesOf(VALIDPHASES) == ferrant_detail::HeldPhases::kLiquidOnly) {
    ferrant_detail::ClippedFractions(s, {{"liquid only", &VF}}, LF);
    for (const char* c : each(ComponentList)) {
      s.guess("balance", Z(c));
      s.give("true composition", ZA(c));
    }
  }
  s.give("true enthalpy", H);
  ferrant_detail::SplitStatementStarts(s, *this, ferrant_detail::SplitStart(s, *this, ComponentList));
}

template <class M>
void ZQ_PROPS_EFLASH::equationsBody(M& m) {
  using namespace vandor::dsl;
  // The structure VALIDPHASES chooses.
  ferrant_detail::VapourLiquid(m, *this, ferrant_detail::HeldPhasesOf(VALIDPHASES));
  // No reactions: the mixture pair is the input pair, nothing generated.
  m.block(15, [&] {
    for (const char* c : each(ComponentList)) m.eq("true composition", Z(c) == ZA(c));
  });
  m.block(16, [&] { m.eq("true enthalpy", H == HA); });
  m.block(17, [&] {
    for (const char* c : each(ComponentList)) m.eq("generation", single(GEN(c)));
  });
  m.block(18, [&] {
    for (int k : each((*CHEMID).SOLUTIONS)) m.eq("solution enthalpy", HSOL(k) == H);
  });
}
VR_DEFINE_EQUATIONS(ZQ_PROPS_EFLASH)
VR_MODEL_EXPORTS(PROPS_EFLASH)
