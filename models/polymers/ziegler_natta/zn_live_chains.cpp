// Group 51 of ZQ_ZIEGLERNATTA4, live chains of a site (part 1).
#include "models/polymers/ziegler_natta/zn_live_chains.h"

#define VR_ZN_PART(P, MODE) \
  template void ZQ_ZIEGLERNATTA4::liveChainsPart<P>(vandor::eq::MODE&, ZQ_ZNGLOBAL&, int);
VR_ZN_PART(1, SetUpMode)
VR_ZN_PART(1, PatternMode)
VR_ZN_PART(1, RecordMode)
