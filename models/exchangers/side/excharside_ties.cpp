// Blocks 1 to 154 of the exchanger side: the ties of its inlet state (1-78)
// and its outlet state (79-154) to the property sub-model its phase options
// select, one tie a block.  The outlet ties begin with the temperature;
// the inlet ties exist only while the feed is flashed for a calculated
// pressure drop.
#include "models/exchangers/side/excharside_family.h"

// Connects the side's entering and leaving state to the property sub-model of the matching phase
// case, so that the stream and pressure blocks read one set of variables whichever flash gave
// them. Two link objects carry the choice, one built from InletPhases() and one from
// OutletPhases(), and the TieBlocks calls pair a first block number and a sub-model array with the
// phase case they serve. Blocks are numbered by a tie's position in its list, so adding, dropping
// or moving a tie shifts those after it, and the first numbers of later calls must still follow on
// without gap or overlap.
template <class M>
void ZQ_EXCHARSIDE::tieBlocks(M& m) {
  using vandor::exchangers::tie;
  using vandor::exchangers::TieBlocks;
  using V = ZQ_PROPS_VAPOR;
  using L = ZQ_PROPS_LIQUID;
  using E = ZQ_PROPS_EFLASH;
  using W = ZQ_PROPS_LWE;
  using F2 = ZQ_PROPS_FLASH2;

  // --- 1-78: inlet ties ---
  vandor::column::SubModelLinks<M, Phases> in{m, InletPhases()};
  // With a single phase the vapour composition Y is the whole feed, so it ties straight to Z_IN,
  // and HV to H_IN.
  TieBlocks(in, 1, PVAP_IN, Phases::Vapour, ComponentList, tie(&V::P, P_IN), tie(&V::Y, Z_IN),
            tie(&V::HV, H_IN), tie(&V::RHOV, RHOV_IN), tie(&V::MWV, MWV_IN));
  TieBlocks(in, 6, PLIQ_IN, Phases::Liquid, ComponentList, tie(&L::P, P_IN), tie(&L::X, Z_IN),
            tie(&L::HL, H_IN), tie(&L::RHOL, RHOL_IN), tie(&L::MWL, MWL_IN));
  // The electrolyte flash's first mixture pair is its input.
  TieBlocks(in, 11, PELIQ_IN, Phases::ElectrolyteLiquid, ComponentList, tie(&E::P, P_IN), tie(&E::ZA, Z_IN),
            tie(&E::HA, H_IN), tie(&E::RHOL, RHOL_IN), tie(&E::MWL, MWL_IN));
  // Eleven ties fill 16 to 26: P is 16, Z is 19 and MWL2 is 26, so the next call starts at 27.
  TieBlocks(in, 16, PLIQW_IN, Phases::LiquidFreeWater, ComponentList, tie(&W::P, P_IN),
            tie(&W::X1, X1_IN), tie(&W::X2, X2_IN), tie(&W::Z, Z_IN), tie(&W::H, H_IN),
            tie(&W::LF1, LF1_IN), tie(&W::LF2, LF2_IN), tie(&W::RHOL1, RHOL1_IN),
            tie(&W::MWL1, MWL1_IN), tie(&W::RHOL2, RHOL2_IN), tie(&W::MWL2, MWL2_IN));
  TieBlocks(in, 27, PFLASH2_IN, Phases::TwoPhase, ComponentList, tie(&F2::P, P_IN),
            tie(&F2::Y, Y_IN), tie(&F2::X, X_IN), tie(&F2::Z, Z_IN), tie(&F2::H, H_IN),
            tie(&F2::LF, LF_IN), tie(&F2::VF, VF_IN), tie(&F2::RHOL, RHOL_IN),
            tie(&F2::MWL, MWL_IN), tie(&F2::RHOV, RHOV_IN), tie(&F2::MWV, MWV_IN));
  // Here too the feed goes by ZA and HA; the outlet call on the same sub-model type reads Z and H
  // instead.
  TieBlocks(in, 38, PEFLASH2_IN, Phases::Electrolyte, ComponentList, tie(&E::P, P_IN),
            tie(&E::Y, Y_IN), tie(&E::X, X_IN), tie(&E::ZA, Z_IN), tie(&E::HA, H_IN),
            tie(&E::LF, LF_IN), tie(&E::VF, VF_IN), tie(&E::RHOL, RHOL_IN), tie(&E::MWL, MWL_IN),
            tie(&E::RHOV, RHOV_IN), tie(&E::MWV, MWV_IN));
  // The free-water and three-phase flashes: the same fifteen ties.
  auto threePhaseInlet = [&](int first, auto& array, Phases which) {
    using S = std::remove_reference_t<decltype(array(1))>;
    // S is deduced from the array, since PFLASH2W_IN and PFLASH3_IN may differ in type; the
    // reference must be stripped before &S::P can be formed. array(1) sits inside decltype and is
    // never evaluated, so no element need exist.
    TieBlocks(in, first, array, which, ComponentList, tie(&S::P, P_IN), tie(&S::Y, Y_IN),
              tie(&S::X1, X1_IN), tie(&S::X2, X2_IN), tie(&S::Z, Z_IN), tie(&S::H, H_IN),
              tie(&S::LF1, LF1_IN), tie(&S::LF2, LF2_IN), tie(&S::VF, VF_IN),
              tie(&S::RHOL1, RHOL1_IN), tie(&S::MWL1, MWL1_IN), tie(&S::RHOL2, RHOL2_IN),
              tie(&S::MWL2, MWL2_IN), tie(&S::RHOV, RHOV_IN), tie(&S::MWV, MWV_IN));
  };
  threePhaseInlet(49, PFLASH2W_IN, Phases::FreeWater);
  // Fifteen ties from 64 end at 78, the last inlet block.
  threePhaseInlet(64, PFLASH3_IN, Phases::ThreePhase);

  // --- 79-154: outlet ties ---
  vandor::column::SubModelLinks<M, Phases> out{m, OutletPhases()};
  // Temperature leads the outlet lists, which gives six ties here against five at the inlet: T is
  // 79 and MWV is 84.
  TieBlocks(out, 79, PVAP, Phases::Vapour, ComponentList, tie(&V::T, T), tie(&V::P, P),
            tie(&V::Y, Z), tie(&V::HV, H), tie(&V::RHOV, RHOV), tie(&V::MWV, MWV));
  TieBlocks(out, 85, PLIQ, Phases::Liquid, ComponentList, tie(&L::T, T), tie(&L::P, P),
            tie(&L::X, Z), tie(&L::HL, H), tie(&L::RHOL, RHOL), tie(&L::MWL, MWL));
  // A liquid-only electrolyte side leaves as the flash's liquid pair.
  TieBlocks(out, 91, PELIQ, Phases::ElectrolyteLiquid, ComponentList, tie(&E::T, T), tie(&E::P, P),
            tie(&E::X, Z), tie(&E::HL, H), tie(&E::RHOL, RHOL), tie(&E::MWL, MWL),
            tie(&E::GEN, GEN));
  // The liquids' own compositions and enthalpies are not tied here; block 155 takes X1, X2, HL1
  // and HL2 from PLIQW(1) when the side decants.
  TieBlocks(out, 98, PLIQW, Phases::LiquidFreeWater, ComponentList, tie(&W::T, T), tie(&W::P, P),
            tie(&W::Z, Z), tie(&W::H, H), tie(&W::LF1, LF1), tie(&W::LF2, LF2),
            tie(&W::RHOL1, RHOL1), tie(&W::RHOL2, RHOL2), tie(&W::MWL1, MWL1),
            tie(&W::MWL2, MWL2));
  // VF comes before LF, the reverse of the inlet list: VF is 112 and LF 113 here, against LF 32
  // and VF 33 there.
  TieBlocks(out, 108, PFLASH2, Phases::TwoPhase, ComponentList, tie(&F2::T, T), tie(&F2::P, P),
            tie(&F2::Z, Z), tie(&F2::H, H), tie(&F2::VF, VF), tie(&F2::LF, LF),
            tie(&F2::RHOV, RHOV), tie(&F2::RHOL, RHOL), tie(&F2::MWV, MWV), tie(&F2::MWL, MWL));
  // A vapour-liquid electrolyte side leaves as the flash's second mixture
  // pair.
  TieBlocks(out, 118, PEFLASH2, Phases::Electrolyte, ComponentList, tie(&E::T, T),
            tie(&E::P, P), tie(&E::Z, Z), tie(&E::H, H), tie(&E::VF, VF), tie(&E::LF, LF),
            tie(&E::RHOV, RHOV), tie(&E::RHOL, RHOL), tie(&E::MWV, MWV), tie(&E::MWL, MWL),
            tie(&E::GEN, GEN));
  auto threePhaseOutlet = [&](int first, auto& array, Phases which) {
    using S = std::remove_reference_t<decltype(array(1))>;
    TieBlocks(out, first, array, which, ComponentList, tie(&S::T, T), tie(&S::P, P),
              tie(&S::Z, Z), tie(&S::H, H), tie(&S::VF, VF), tie(&S::LF1, LF1),
              tie(&S::LF2, LF2), tie(&S::RHOV, RHOV), tie(&S::RHOL1, RHOL1),
              tie(&S::RHOL2, RHOL2), tie(&S::MWV, MWV), tie(&S::MWL1, MWL1),
              tie(&S::MWL2, MWL2));
  };
  threePhaseOutlet(129, PFLASH2W, Phases::FreeWater);
  // Thirteen ties from 142 end at 154, just below the first block of streamBlocks, 155.
  threePhaseOutlet(142, PFLASH3, Phases::ThreePhase);
}
VR_EXCHARSIDE_FAMILY(tieBlocks)
