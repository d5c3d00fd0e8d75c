// The petroleum-column stage's equation body: 129 blocks with fixed
// numbers (a block with nothing to write under the options keeps its
// number, so the groups after it do not move), "ZQ_Eqn1" to "ZQ_Eqn383"
// ("ZQ_Eqn283" is a number without a statement).  The families are
// compiled apart; this unit only walks them in order.
#include "models/petroleum/equilibrium_flash_links.h"
#include "models/petroleum/stagezor/stagezor.h"

template <class W>
void ZQ_STAGEZOR::equationsBody(W& m) {
  // A thermal efficiency beside free water: besides the equilibrium's one
  // liquid and vapour enthalpy, nothing gives the stage's own two liquids
  // (X1, X2, HL1, HL2 and their densities and molar weights), which the
  // holdups mix.
  if (vandor::column::RefusedEfficiencyBesideFreeWater(m, *this, FreeWater() && !NoThermalEfficiency())) return;
  linkBlocks(m);
  balanceBlocks(m);
  pressureBlocks(m);
  hydraulicBlocks(m);
  heatDrawBlocks(m);
  feedBlocks(m);
}

VR_DEFINE_EQUATIONS(ZQ_STAGEZOR)
