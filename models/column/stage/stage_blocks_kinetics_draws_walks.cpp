// One run of the column stage's blocks, for the set-up, the pattern and the
// record walk (see stage_equations.cpp).
#include "models/column/stage/stage_blocks_kinetics_draws.h"

template void ZQ_STAGE::kineticsDutyAndDrawBlocks(vandor::eq::Walk& m);
