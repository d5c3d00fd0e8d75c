// Blocks 1 to 26 of the petroleum-column stage: the equilibrium state
// from the stage's own flash under a thermal efficiency, the hydraulic
// vapour composition under Murphree efficiency, the liquid properties from
// the flash, the split of holdup and volume between the phases and the
// overall holdup.
#include "models/column/stagezor/stagezor_family.h"
#include "models/column/two_liquid_mixing.h"

template <class W>
void ZQ_STAGEZOR::linkBlocks(W& m) {
  using namespace vandor::dsl;
  using vandor::stagezor::Present;
  const bool none = NoThermalEfficiency();
  const bool vl = VapourLiquid();
  const bool vlw = FreeWater();
  // Element i's member equals the stage's variable, per component of the
  // element's list that the stage has.
  auto tie = [&](int number, auto& element, auto member, auto& own) {
    m.eq(number, member(element) == own);
  };
  auto tieEach = [&](int number, auto& element, auto member, auto& own) {
    for (const char* c : each(strs(Intersect(valueOf(element.ComponentList), valueOf(ComponentList)))))
      m.eq(number, member(element)(c) == own(c));
  };
#define VR_MEMBER(X) [](auto& e) -> auto& { return e.X; }
  // --- 1 to 10: the equilibrium flash of vapour and one liquid ---
  m.block(1, [&] { for (int i : each(Present(vl && !none))) tie(1, PFLASH2EQ(i), VR_MEMBER(T), T_EQ); });
  m.block(2, [&] { for (int i : each(Present(vl && !none))) tie(2, PFLASH2EQ(i), VR_MEMBER(P), P); });
  m.block(3, [&] { for (int i : each(Present(vl && !none))) tieEach(3, PFLASH2EQ(i), VR_MEMBER(Y), Y_EQ); });
  m.block(4, [&] { for (int i : each(Present(vl && !none))) tieEach(4, PFLASH2EQ(i), VR_MEMBER(X), X_EQ); });
  m.block(5, [&] { for (int i : each(Present(vl && !none))) tie(5, PFLASH2EQ(i), VR_MEMBER(HV), HV_EQ); });
  m.block(6, [&] { for (int i : each(Present(vl && !none))) tie(6, PFLASH2EQ(i), VR_MEMBER(HL), HL_EQ); });
  m.block(7, [&] { for (int i : each(Present(vl && !none))) tie(7, PFLASH2EQ(i), VR_MEMBER(LF), LF_EQ); });
  m.block(8, [&] { for (int i : each(Present(vl && !none))) tie(8, PFLASH2EQ(i), VR_MEMBER(VF), VF_EQ); });
  m.block(9, [&] { for (int i : each(Present(vl && !none))) tie(9, PFLASH2EQ(i), VR_MEMBER(MWV), MWV_EQ); });
  m.block(10, [&] { for (int i : each(Present(vl && !none))) tie(10, PFLASH2EQ(i), VR_MEMBER(RHOV), RHOV_EQ); });
  // --- 11 to 22: the equilibrium flash with free water ---
  m.block(11, [&] { for (int i : each(Present(vlw && !none))) tie(11, PFLASH2WEQ(i), VR_MEMBER(T), T_EQ); });
  m.block(12, [&] { for (int i : each(Present(vlw && !none))) tie(12, PFLASH2WEQ(i), VR_MEMBER(P), P); });
  m.block(13, [&] { for (int i : each(Present(vlw && !none))) tieEach(13, PFLASH2WEQ(i), VR_MEMBER(Y), Y_EQ); });
  m.block(14, [&] { for (int i : each(Present(vlw && !none))) tieEach(14, PFLASH2WEQ(i), VR_MEMBER(X1), X1_EQ); });
  m.block(15, [&] { for (int i : each(Present(vlw && !none))) tieEach(15, PFLASH2WEQ(i), VR_MEMBER(X2), X2_EQ); });
  m.block(16, [&] { for (int i : each(Present(vlw && !none))) tie(16, PFLASH2WEQ(i), VR_MEMBER(HL1), HL1_EQ); });
  m.block(17, [&] { for (int i : each(Present(vlw && !none))) tie(17, PFLASH2WEQ(i), VR_MEMBER(HL2), HL2_EQ); });
  m.block(18, [&] { for (int i : each(Present(vlw && !none))) tie(18, PFLASH2WEQ(i), VR_MEMBER(LF1), LF1_EQ); });
  m.block(19, [&] { for (int i : each(Present(vlw && !none))) tie(19, PFLASH2WEQ(i), VR_MEMBER(LF2), LF2_EQ); });
  m.block(20, [&] { for (int i : each(Present(vlw && !none))) tie(20, PFLASH2WEQ(i), VR_MEMBER(VF), VF_EQ); });
  m.block(21, [&] { for (int i : each(Present(vlw && !none))) tie(21, PFLASH2WEQ(i), VR_MEMBER(MWV), MWV_EQ); });
  m.block(22, [&] { for (int i : each(Present(vlw && !none))) tie(22, PFLASH2WEQ(i), VR_MEMBER(RHOV), RHOV_EQ); });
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
    if (vl) {
      m.eq(45, M == ML + MV);
      m.eq(46, ML == LF * M);
      m.eq(47, ML == VL * RHOL);
      m.eq(48, MV == VV * RHOV);
      m.eq(49, V == VL + VV);
    } else if (vlw) {
      namespace two = vandor::two_liquid;
      two::Share(m, 50, BETA, LF1, LF2);
      two::Composition(m, 51, ComponentList, X, X1, X2, BETA);
      two::Value(m, 52, HL, HL1, HL2, BETA);
      m.eq(53, M == ML1 + ML2 + MV);
      m.eq(54, ML == ML1 + ML2);
      m.eq(55, ML == LF * M);
      m.eq(56, ML1 == LF1 * M);
      m.eq(57, ML2 == LF2 * M);
      two::Value(m, 58, MWL, MWL1, MWL2, BETA);
      m.eq(59, ML1 == VL1 * RHOL1);
      m.eq(60, ML2 == VL2 * RHOL2);
      two::Density(m, 61, RHOL, RHOL1, RHOL2, BETA);
      m.eq(62, RHOML == RHOL * MWL);
      m.eq(63, MV == VV * RHOV);
      m.eq(64, VL == VL1 + VL2);
      m.eq(65, V == VL + VV);
    }
  });
  // --- 26: the overall holdup ---
  m.block(26, [&] { m.eq(66, M == sum(ComponentList, [&](const char* c) { return term(MC(c)); })); });
}

VR_STAGEZOR_FAMILY(linkBlocks)
