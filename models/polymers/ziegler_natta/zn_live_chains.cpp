// Group 51 of ZQ_ZIEGLERNATTA4, live chains of a site (part 1).
#include "models/polymers/ziegler_natta/zn_live_chains.h"

template void ZQ_ZIEGLERNATTA4::liveChainsPart<1>(vandor::eq::Walk&, ZQ_ZNGLOBAL&, int);
