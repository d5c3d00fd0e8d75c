// The column stage's blocks 102 to 148 in four runs: hydraulic vapour,
// kinetics links and reactions (stage_blocks_kinetics.h); duty, heat ports,
// environment and subcooling (stage_blocks_duty.h); side draws
// (stage_blocks_side_draws.h); relief, streams from above and feeds
// (stage_blocks_feeds.h).
#pragma once
#include "models/column/stage/stage_blocks_duty.h"
#include "models/column/stage/stage_blocks_feeds.h"
#include "models/column/stage/stage_blocks_kinetics.h"
#include "models/column/stage/stage_blocks_side_draws.h"

template <class Walk>
void ZQ_STAGE::kineticsDutyAndDrawBlocks(Walk& m) {
  kineticsBlocks(m);
  dutyBlocks(m);
  sideDrawBlocks(m);
  feedBlocks(m);
}
