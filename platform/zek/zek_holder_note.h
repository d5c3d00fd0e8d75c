// What a run's stop at a holder's bound says besides the bound: a holder
// run dry (its level, liquid volume or holdup below 0) or filled past its
// top names the flows given on it, which are what emptied or filled it.
#pragma once
#include <string>

#include "zek.h"

namespace zek {

// Whether `v` is what a holder holds, whose lower bound of 0 is the holder
// run dry: a model's own LEVEL, LEVEL_TRAY, ML, VL, M or MC(i).
bool HolderContent(const ZQ_VarParam& v);

// For `v`, the unknown that left its bounds (`below`: its lower one): where
// it is a holder's content, "M ran dry; given on it: M.FOUT = 8 out, ..."
// with what to do; empty for any other unknown.
std::string HolderNote(const ZQ_VarParam& v, bool below);

}  // namespace zek
