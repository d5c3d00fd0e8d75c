// The statement numbers of the stage's stream splits and flashes, shared by
// its equations (stage_blocks_kinetics_draws.h) and its starts: a flash's
// ties to the stage's members and a split's equations, each at its offset
// from the first statement of its kind.
#pragma once

namespace vandor::stage {

// The split of a stream (the streams from above, the feeds on the stage)
// into its liquid and vapour, the port's enthalpy and the pressure.
struct SplitStatements {
  int liquid, vapour, trueFlow, trueComposition, trueLiquid, trueVapour, enthalpy, pressure;
  static constexpr SplitStatements From(int first) {
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7};
  }
};

// A flash's ties: its temperature, pressure and composition from the
// stream, its phases, enthalpies and fractions back into the stage's
// members.  The two-phase flash's from `first`, the electrolyte's 10
// later, the three-phase flash's 21 later and the free-water flash's 32
// later; a two-liquid flash also gives liquid 1's share (beta).
struct FlashStatements {
  int t, p, z, y, x, hl, hv, h, lf, vf, beta;
  static constexpr int kElectrolyte = 10, kThreePhase = 21, kFreeWater = 32;
  static constexpr FlashStatements TwoPhase(int first) {
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7, first + 8,
            first + 9, 0};
  }
  static constexpr FlashStatements TwoLiquids(int first) {
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7, first + 8,
            first + 10, first + 9};
  }
};

// The streams from above and the feeds on the stage: their splits and the
// first statement of their flashes.
inline constexpr int kAboveSplit = 439, kAboveFlash = 447, kFeedSplit = 518, kFeedFlash = 526;

}  // namespace vandor::stage
