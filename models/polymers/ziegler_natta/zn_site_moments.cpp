// Group 51 of ZQ_ZIEGLERNATTA4, the site's moments, TAU and branching
// (part 2), and group 52 (part 3).
#include "models/polymers/ziegler_natta/zn_live_chains.h"

template void ZQ_ZIEGLERNATTA4::liveChainsPart<2>(vandor::eq::Walk&, ZQ_ZNGLOBAL&, int);
template void ZQ_ZIEGLERNATTA4::liveChainsPart<3>(vandor::eq::Walk&, ZQ_ZNGLOBAL&, int);
