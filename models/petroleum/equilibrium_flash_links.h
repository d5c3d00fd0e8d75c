// Blocks 1 to 22 of the petroleum-column stages (the stage, the reboiler
// stage), written once: under a thermal efficiency the stage's own
// equilibrium flash, PFLASH2EQ(1) (blocks 1 to 10) or with free water
// PFLASH2WEQ(1) (blocks 11 to 22), tied to the equilibrium state (the _EQ
// members, T_EQ and the stage's P); block k holds statement k.
#pragma once
#include "models/common/common_components.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"

namespace vandor::column {

template <class M, class Holder>
void EquilibriumFlashLinks(M& m, Holder& d, bool vapourLiquid, bool freeWater, bool noEfficiency) {
  SubModelLinks<M, bool> links{m, true};
  const bool eqVL = vapourLiquid && !noEfficiency, eqFW = freeWater && !noEfficiency;
  using F2 = ZQ_PROPS_FLASH2;
  links.tie(1, d.PFLASH2EQ, eqVL, &F2::T, d.T_EQ);
  links.tie(2, d.PFLASH2EQ, eqVL, &F2::P, d.P);
  links.tieEach(3, d.PFLASH2EQ, eqVL, &F2::Y, d.Y_EQ, d.ComponentList);
  links.tieEach(4, d.PFLASH2EQ, eqVL, &F2::X, d.X_EQ, d.ComponentList);
  links.tie(5, d.PFLASH2EQ, eqVL, &F2::HV, d.HV_EQ);
  links.tie(6, d.PFLASH2EQ, eqVL, &F2::HL, d.HL_EQ);
  links.tie(7, d.PFLASH2EQ, eqVL, &F2::LF, d.LF_EQ);
  links.tie(8, d.PFLASH2EQ, eqVL, &F2::VF, d.VF_EQ);
  links.tie(9, d.PFLASH2EQ, eqVL, &F2::MWV, d.MWV_EQ);
  links.tie(10, d.PFLASH2EQ, eqVL, &F2::RHOV, d.RHOV_EQ);
  using F2W = ZQ_PROPS_FLASH2W;
  links.tie(11, d.PFLASH2WEQ, eqFW, &F2W::T, d.T_EQ);
  links.tie(12, d.PFLASH2WEQ, eqFW, &F2W::P, d.P);
  links.tieEach(13, d.PFLASH2WEQ, eqFW, &F2W::Y, d.Y_EQ, d.ComponentList);
  links.tieEach(14, d.PFLASH2WEQ, eqFW, &F2W::X1, d.X1_EQ, d.ComponentList);
  links.tieEach(15, d.PFLASH2WEQ, eqFW, &F2W::X2, d.X2_EQ, d.ComponentList);
  links.tie(16, d.PFLASH2WEQ, eqFW, &F2W::HL1, d.HL1_EQ);
  links.tie(17, d.PFLASH2WEQ, eqFW, &F2W::HL2, d.HL2_EQ);
  links.tie(18, d.PFLASH2WEQ, eqFW, &F2W::LF1, d.LF1_EQ);
  links.tie(19, d.PFLASH2WEQ, eqFW, &F2W::LF2, d.LF2_EQ);
  links.tie(20, d.PFLASH2WEQ, eqFW, &F2W::VF, d.VF_EQ);
  links.tie(21, d.PFLASH2WEQ, eqFW, &F2W::MWV, d.MWV_EQ);
  links.tie(22, d.PFLASH2WEQ, eqFW, &F2W::RHOV, d.RHOV_EQ);
}

// A holder's thermal efficiency beside free water where its equations
// leave the pair unserved (`unserved`): the free-water equilibrium flash
// gives its vapour and two liquids apart, and no equation forms from
// them what the holder's products read of the equilibrium (its one
// liquid, its vapour's enthalpy).  Refused by name at set-up, before any
// equation is counted; whether it was, for the body to stop there.
template <class M, class Holder>
bool RefusedEfficiencyBesideFreeWater(M& m, Holder& d, bool unserved) {
  if (!unserved) return false;
  if (m.kind == vandor::eq::Kind::SetUp)
    m.fail(-1, d.PathName() + ": THERMALEFFTYPE \"" + d.THERMALEFFTYPE.v() + "\" cannot be used with VALIDPHASES \"" +
                   d.VALIDPHASES.v() + "\": give THERMALEFFTYPE \"None\", or VALIDPHASES \"Vapor-Liquid\"");
  return true;
}

}  // namespace vandor::column
