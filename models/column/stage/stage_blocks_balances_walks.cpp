// One run of the column stage's blocks, for the set-up, the pattern and the
// record walk (see stage_equations.cpp).
#include "models/column/stage/stage_blocks_balances.h"

template void ZQ_STAGE::balanceBlocks(vandor::eq::Walk& m);
