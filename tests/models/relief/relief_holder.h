// The relief holder of the flow-method tests: the relief valve block
// itself, holding one flow method under its array name ("FHFF(1)").
// Method tests build it through AddReliefHolder alone and read results by
// path under the block's names ("H.FHFF(1).GC", "H.FLUXABS").  The tests
// name the inlet state as the method sees it (T0, P0, Z, P_OUT) and the
// inlet flash as PFLASH2IN; HolderPath turns these into what a user of the
// block fixes and reads.
#pragma once
#include <string>

#include "platform/zek/zek_flowsheet.h"

namespace relief_test {

// The block `name` in `fs` with the flow method `method` ("Henry-Fauske
// Frozen"), the inlet pressure its stagnation pressure (T0 = T, P0 = P),
// the feed flow fixed at 1 kmol/h, the feed's AV (in no equation of the
// block) and AREA_RATIO fixed at their start values;
// nullptr with the flowsheet's error when it cannot be added.
ZQ_ModelType* AddReliefHolder(zek::Flowsheet& fs, const std::string& name,
                              const char* method = "Henry-Fauske Frozen");

// The path below the holder "H" of `fs` that stands for the tests' `path`:
// where a test fixes the inlet state (`fixing`), T0, P0, Z(c) and P_OUT are
// the block's T, IN_F.P, IN_F.Z(c) and OUT_P.P (the block writes no
// equation on the feed's temperature); the inlet flash PFLASH2IN(1) is the
// block's stagnation flash and POUTFLASH2(1) its outlet flash (their
// electrolyte kinds under true components).  Any other path is kept.
std::string HolderPath(zek::Flowsheet& fs, const std::string& path, bool fixing);

}  // namespace relief_test
