// Group 51 of ZQ_ZIEGLERNATTA4, the site's moments, TAU and branching
// (part 2), and group 52 (part 3).
#include "models/polymers/ziegler_natta/zn_live_chains.h"

#define VR_ZN_PART(P, MODE) \
  template void ZQ_ZIEGLERNATTA4::liveChainsPart<P>(vandor::eq::MODE&, ZQ_ZNGLOBAL&, int);
VR_ZN_PART(2, SetUpMode)
VR_ZN_PART(2, PatternMode)
VR_ZN_PART(2, RecordMode)
VR_ZN_PART(3, SetUpMode)
VR_ZN_PART(3, PatternMode)
VR_ZN_PART(3, RecordMode)
