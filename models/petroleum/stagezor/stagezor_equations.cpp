// The petroleum-column stage's equation body: 129 blocks with fixed
// numbers (a block with nothing to write under the options keeps its
// number, so the groups after it do not move), "ZQ_Eqn1" to "ZQ_Eqn383"
// ("ZQ_Eqn283" is a number without a statement).  The families are
// compiled apart; this unit only walks them in order.
#include "models/petroleum/stagezor/stagezor.h"

template <class W>
void ZQ_STAGEZOR::equationsBody(W& m) {
  // A thermal efficiency beside free water: the free-water flash gives the
  // equilibrium's vapour and its two liquids apart, while the vapour
  // product reads the equilibrium vapour's enthalpy HV_EQ and the liquid
  // outlet the equilibrium's one liquid (X_EQ, HL_EQ, RHOL_EQ, RHOML_EQ,
  // MWL_EQ), which no equation of the stage forms from them, and the
  // holdups mix the stage's own two liquids (X1, X2, HL1, HL2 and their
  // densities and molar weights), which nothing gives under an
  // efficiency, on either side.  No equation set serves the pair, so it is
  // refused by name before any equation is counted.
  if (FreeWater() && !vandor::dsl::is(THERMALEFFTYPE, "None")) {
    if constexpr (W::kind == vandor::eq::Kind::SetUp)
      m.fail(-1, PathName() + ": THERMALEFFTYPE \"" + THERMALEFFTYPE.v() +
                     "\" cannot be used with VALIDPHASES \"" + VALIDPHASES.v() +
                     "\": give THERMALEFFTYPE \"None\", or VALIDPHASES \"Vapor-Liquid\"");
    return;
  }
  linkBlocks(m);
  balanceBlocks(m);
  pressureBlocks(m);
  hydraulicBlocks(m);
  heatDrawBlocks(m);
  feedBlocks(m);
}

VR_DEFINE_EQUATIONS(ZQ_STAGEZOR)
