// Blocks 1 to 26 of the petroleum-column stage: the equilibrium state
// from the stage's own flash under a thermal efficiency, the hydraulic
// vapour composition under Murphree efficiency, the liquid properties from
// the flash, the split of holdup and volume between the phases and the
// overall holdup.
#include "models/petroleum/equilibrium_flash_links.h"
#include "models/petroleum/phase_holdups.h"
#include "models/common/vapour_space.h"
#include "models/petroleum/stagezor/stagezor_family.h"
#include "models/common/two_liquid_mixing.h"

template <class W>
void ZQ_STAGEZOR::linkBlocks(W& m) {
  using namespace vandor::dsl;
  const bool none = NoThermalEfficiency();
  const bool vl = VapourLiquid();
  const bool vlw = FreeWater();
  // Element i's member equals the stage's variable.
  auto tie = [&](int number, auto& element, auto member, auto& own) {
    m.eq(number, member(element) == own);
  };
#define VR_MEMBER(X) [](auto& e) -> auto& { return e.X; }
  // --- 1 to 22: the equilibrium flash, with or without free water ---
  vandor::column::EquilibriumFlashLinks(m, *this, vl, vlw, none);
  // --- 23: the hydraulic vapour under Murphree is the flash's entering
  // vapour; the second pair of branches does not name free water ---
  m.block(23, [&] {
    if (!is(EFFTYPE, "Murphree")) return;
    auto hydraulic = [&](int number, auto& element) {
      for (const char* c : each(strs(Intersect(valueOf(element.ComponentList), valueOf(COMPKELMA)))))
        m.eq(number, element.YIN(c) == Y_HYT(c));
    };
    if (vl) {
      if (none)
        hydraulic(23, PFLASH2(1));
      else
        hydraulic(24, PFLASH2EQ(1));
    } else if (none) {
      hydraulic(25, PFLASH2W(1));
    } else {
      hydraulic(26, PFLASH2WEQ(1));
    }
  });
  // --- 24: the liquid's densities and molar weights from the flash ---
  m.block(24, [&] {
    if (none) {
      if (vl) {
        tie(27, PFLASH2(1), VR_MEMBER(RHOML), RHOML);
        tie(28, PFLASH2(1), VR_MEMBER(RHOL), RHOL);
        tie(29, PFLASH2(1), VR_MEMBER(MWL), MWL);
      } else if (vlw) {
        tie(30, PFLASH2W(1), VR_MEMBER(RHOML1), RHOML1);
        tie(31, PFLASH2W(1), VR_MEMBER(RHOML2), RHOML2);
        tie(32, PFLASH2W(1), VR_MEMBER(RHOL1), RHOL1);
        tie(33, PFLASH2W(1), VR_MEMBER(RHOL2), RHOL2);
        tie(34, PFLASH2W(1), VR_MEMBER(MWL1), MWL1);
        tie(35, PFLASH2W(1), VR_MEMBER(MWL2), MWL2);
      }
    } else if (vl) {
      tie(36, PFLASH2EQ(1), VR_MEMBER(RHOML), RHOML_EQ);
      tie(37, PFLASH2EQ(1), VR_MEMBER(RHOL), RHOL_EQ);
      tie(38, PFLASH2EQ(1), VR_MEMBER(MWL), MWL_EQ);
    } else if (vlw) {
      tie(39, PFLASH2WEQ(1), VR_MEMBER(RHOML1), RHOML1_EQ);
      tie(40, PFLASH2WEQ(1), VR_MEMBER(RHOML2), RHOML2_EQ);
      tie(41, PFLASH2WEQ(1), VR_MEMBER(RHOL1), RHOL1_EQ);
      tie(42, PFLASH2WEQ(1), VR_MEMBER(RHOL2), RHOL2_EQ);
      tie(43, PFLASH2WEQ(1), VR_MEMBER(MWL1), MWL1_EQ);
      tie(44, PFLASH2WEQ(1), VR_MEMBER(MWL2), MWL2_EQ);
    }
  });
#undef VR_MEMBER
  // --- 25: holdups and volumes of the phases; with free water the two
  // liquids mixed into the stage's liquid ---
  m.block(25, [&] {
    vandor::column::PhaseHoldups(m, 45, *this, vl, vlw);
    if (vlw) m.eq(65, V == VL + VV);
    // The stage holds what its volume holds: where the liquid fills it
    // below its bubble point (its own flash's, or under a thermal
    // efficiency the equilibrium's, whose vapour fraction is 0 with the
    // stage's) no vapour leaves it, by the outlet, the draws or relief.
    auto relief = sum(RELIEF.ConnectionNames(), [&](const char* p) { return term(RELIEF.CONNECTION(p).F); });
    const bool vessel = !(NotLastStage() && is(TOTALLIQDRAW, "No"));
    auto instead = [&] { return vandor::column::StageInstead(vessel, NHYPASS.v(), "a larger V"); };
    auto refuse = [&](auto& flash) {
      vandor::column::RefuseVapourFromFull(m, *this, "the stage", VL, V, flash.VFW, FV_OUT + relief, FL_OUT, instead);
    };
    if (vl && none)
      refuse(PFLASH2(1));
    else if (vl)
      refuse(PFLASH2EQ(1));
    else if (vlw && none)
      refuse(PFLASH2W(1));
    else if (vlw)
      refuse(PFLASH2WEQ(1));
    // A vessel drawn past dry.
    if (vessel)
      vandor::column::RefuseDrawnDry(m, *this, "the stage", VL, V, FV_OUT + relief, FL_OUT,
                                     vandor::column::kSmallerDraws);
  });
  // --- 26: the overall holdup ---
  m.block(26, [&] { vandor::column::OverallHoldup(m, 66, *this); });
}

VR_STAGEZOR_FAMILY(linkBlocks)
