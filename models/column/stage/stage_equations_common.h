// The equations of ZQ_STAGE, in statement order: 148 blocks whose numbers
// are fixed (a block with nothing to write under the options keeps its
// number, so the groups after it do not move), equation names ZQ_Eqn1 to
// ZQ_Eqn568 (ZQ_Eqn353 is never written) and 29 procedure sites.  The body
// runs in three member templates of consecutive blocks (1 to 58, 59 to 101,
// 102 to 148), each in its own header, so that they compile in separate
// units.  This header holds what the three share; it and they are included
// only by the files that instantiate them.
//
// Every block carries its structural tests, loops and 1..n presence ranges.
//
// Sums and minima over sets are the equation language's set operators,
// formed in the equation itself: a sum starts from 0.0 and adds in the
// set's order; a minimum starts from the largest double, keeps the first of
// a tie, and gives every element equal to the minimum the full seed.  A set
// written "A * B" is Intersect(A, B), in A's order.
#pragma once
#include "boundary/dsl.h"
#include "models/common/component_vector.h"
#include "models/common/flooding_links.h"
#include "models/column/stage/stage.h"
#include "models/common/stage_draws.h"
#include "models/common/stage_heat.h"
#include "models/common/stage_hydraulics.h"
#include "models/common/two_liquid_mixing.h"
#include "models/common/vapour_property_links.h"
#include "models/common/user_kinetics_args.h"
#include "platform/base/property_procedures.h"
#include "procedures/procedures.h"

namespace vandor::stage {

using namespace dsl;

// The range 1..1 while `exists`, else 1..0: the loop over element 1 of a
// sub-model array (or any element that exists only under a condition).
inline dsl::IntRange Present(bool exists) { return dsl::range(1, exists ? 1 : 0); }

template <class S>
bool NotEmpty(S& set) {
  return valueOf(set).SetSize() > 0;
}

// A multiport's connection names intersected with themselves, as the
// balances walk them: the set itself, walked in place (an intersection
// formed on every evaluation, for every component and port, would cost a
// third of the stage's evaluation, and its copied texts would make each
// connection's look-up compare strings).
template <class MP>
dsl::StrSetRef Own(MP& mp) {
  return dsl::setOf(mp.ConnectionNames());
}

// Σ over the multiport's connections of F·Z(i).
template <class MP>
auto FlowOf(MP& mp, const char* i) {
  return dsl::sum(Own(mp), [&mp, i](const char* j) { return mp.CONNECTION(j).F * mp.CONNECTION(j).Z(i); });
}
// Σ over the multiport's connections of F.
template <class MP>
auto TotalFlow(MP& mp) {
  return dsl::sum(mp.ConnectionNames(), [&mp](const char* j) { return dsl::term(mp.CONNECTION(j).F); });
}
// Σ over the multiport's connections of F·H (H a stage quantity).
template <class MP, class H>
auto TotalFlowAt(MP& mp, H& h) {
  return dsl::sum(mp.ConnectionNames(), [&mp, &h](const char* j) { return mp.CONNECTION(j).F * h; });
}
// Σ over the draws of `names` that are connections of the multiport of
// OVER(d)·Z(i) of the draw's port.
template <class MP, class Over>
auto OverflowOf(ZQ_STRINGSET& names, MP& mp, Over& over, const char* i) {
  return dsl::sum(strs(Intersect(names, mp.ConnectionNames())),
                  [&mp, &over, i](const char* d) { return over(d) * mp.CONNECTION(d).Z(i); });
}
// Σ over `names` of OVER(d).
template <class Over>
auto Overflow(ZQ_STRINGSET& names, Over& over) {
  return dsl::sum(names, [&over](const char* d) { return dsl::term(over(d)); });
}
template <class Over, class H>
auto OverflowAt(ZQ_STRINGSET& names, Over& over, H& h) {
  return dsl::sum(names, [&over, &h](const char* d) { return over(d) * h; });
}


// The options the blocks branch on, read once for each run of blocks.
struct Options {
  bool reverse;       // REVERSEFLOW of the holder
  bool apparent;      // balances on MC, the flash on apparent components
  bool vapourLiquid;  // the valid phases
  bool vll;
  bool vlw;
  bool subcooled;
  bool endStage;    // the first or the last stage
  bool traySingle;  // a simple tray or packing (NHYPASS 0 or 7)
  int stageType;
  int nhypass;
};
inline Options OptionsOf(ZQ_STAGE& s) {
  const int stage = s.STAGENUMBER.v(), nhypass = s.NHYPASS.v();
  return {(*s.REVERSEFLOW).v(), s.ApparentComponents(), s.VapourLiquid(), s.TwoLiquids(), s.FreeWater(),
          s.Subcooling(),       stage == 1 || stage == s.NSTAGE.v(), nhypass == 0 || nhypass == 7,
          s.STAGETYPE.v(),      nhypass};
}

// A sub-model's or port's component list intersected with a set, in the
// list's order.
template <class List, class Set>
dsl::StrSetValue Over(List& list, Set& set) {
  return strs(Intersect(valueOf(list), valueOf(set)));
}

// A block of links of element 1 of a sub-model array while it exists.
template <class Walk, class Body>
void Linked(Walk& m, int k, bool exists, Body&& body) {
  m.block(k, [&] {
    for (int n : dsl::each(Present(exists))) body(n);
  });
}

}  // namespace vandor::stage

