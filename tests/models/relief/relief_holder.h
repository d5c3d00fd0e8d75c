// The relief holder: a test stand-in for the relief valve block, which
// holds one flow method under the block's array name and ties it as the
// block does.  Method tests build it through AddReliefHolder alone, the
// only code that names its type, and read results by path under the
// block's names ("H.FHFF(1).GC", "H.FLUXABS"), so the block can take its
// place.  It gives the method what the block gives and nothing more: the
// hand-downs at its own level, the inlet state (relief_inlet_state.h) and
// the links, all in one group.
#pragma once
#include <string>

#include "platform/zek/zek_flowsheet.h"

namespace relief_test {

// The holder's test type name and factory (registered, not exported).
inline constexpr const char* kReliefHolderType = "RELIEF_HOLDER";
ZQ_ModelType* ReliefHolderFactory();

// A holder `name` in `fs` with the flow method `method` ("Henry-Fauske
// Frozen"); nullptr with the flowsheet's error when it cannot be added.
ZQ_ModelType* AddReliefHolder(zek::Flowsheet& fs, const std::string& name,
                              const char* method = "Henry-Fauske Frozen");

}  // namespace relief_test
