// What a run's stop at a holder's bound says besides the bound: a holder
// run dry (its level, liquid volume or holdup below 0) or filled past its
// top names the flows given on it, which are what emptied or filled it.
#pragma once
#include <functional>
#include <string>

#include "zek.h"

namespace zek {

// Whether `v` is what a holder holds, whose lower bound of 0 is the holder
// run dry: a model's own LEVEL, LEVEL_TRAY, ML, VL, M or MC(i).
bool HolderContent(const ZQ_VarParam& v);

// Whether `v` is the length of a holder's weir that its given outflow
// asks for (a tray's L_WEIR, or a panel's L_WEIRM(k), free): it grows
// without bound as the liquid falls to the weir, and past its upper bound
// the holder's liquid over the weir has run out.
bool HolderWeir(const ZQ_VarParam& v);

// For `v`, the unknown that left its bounds (`below`: its lower one): where
// it is a holder's content, "M ran dry; given on it: M.FOUT = 8 out, ..."
// with what to do, and so where it is a holder's weir past its upper
// bound ("S17 ran dry over its weir, S17.M = 0.02 held; ...", a weir of no
// height only "S17 ran dry", a panel's "over the weir of its panel 2");
// empty for any other unknown.
// `valueOf` gives an unknown's value at the point refused (the holder's
// holdup M, shown beside the flows where `v` is not M itself, and each
// liquid's), NaN for a quantity that is no unknown of the system.
// A holder of two liquids (ML1, ML2) run dry names the liquid that is
// gone, the one that holds least ("D ran dry of its liquid 2, D.ML1 = 37
// held, D.ML2 = 0 held; ..."); a holdup a step took a little past 0 is
// shown as empty.  Filled past its top, the advice is a smaller given
// inflow or a larger given outflow.
std::string HolderNote(const ZQ_VarParam& v, bool below,
                       const std::function<double(const ZQ_VarParam&)>& valueOf = nullptr);

// The same for a holder that refuses its own state as run dry (`dry`) or
// filled past its top (ZQ_ModelType::HolderRefusal); `valueOf` as above.
std::string HolderNote(ZQ_ModelType& holder, bool dry, const std::function<double(const ZQ_VarParam&)>& valueOf);

}  // namespace zek
