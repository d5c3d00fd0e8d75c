// One run of the column stage's blocks in the record walk (see
// stage_equations.cpp).
#include "models/column/stage/stage_blocks_balances.h"

template void ZQ_STAGE::balanceBlocks(vandor::eq::RecordMode& m);
