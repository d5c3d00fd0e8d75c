// One run of the column stage's blocks in the record walk (see
// stage_equations.cpp).
#include "models/column/stage/stage_blocks_hydraulics.h"

template void ZQ_STAGE::hydraulicBlocks(vandor::eq::RecordMode& m);
