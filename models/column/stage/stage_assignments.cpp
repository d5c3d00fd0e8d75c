// The column stage's assignments, instantiated for the frame's assigner.
#include "models/column/stage/stage_assignments.h"

#include <cstring>

#include "models/common/entering_starts.h"
#include "platform/base/three_phase_start.h"

template void ZQ_STAGE::globalDefaults(vandor::Assigner&);
template void ZQ_STAGE::internalSets(vandor::Assigner&);
template void ZQ_STAGE::assignments(vandor::Assigner&);

void ZQ_STAGE::starts(vandor::Starter& s) {
  using vandor::dsl::each;
  const bool vapourLiquid = VapourLiquid() && ApparentComponents();
  if (!vapourLiquid && !TwoLiquids() && !FreeWater()) return;
  s.give(150, P);
  // A feed's flash with two liquids (the three-phase or the free-water
  // flash, ties from statement n): at its pressure, composition and
  // enthalpy (or the temperature given for it), the split back into the
  // stage's members, the mixed liquid by liquid 1's share.
  auto twoLiquids = [&](auto& f, const char* j, int n) {
    s.give(n, f.T);
    s.give(n + 1, f.P);
    for (const char* i : each(f.ComponentList)) s.give(n + 2, f.Z(i));
    s.give(n + 7, f.H);
    s.sub(f);
    s.give(n, T_ONC(j));
    s.give(n + 7, H_ONC(j));
    s.give(n + 8, LFON(j));
    s.give(n + 9, BETAON(j));
    for (const char* i : each(ComponentList)) {
      s.give(n + 3, Y_ON(i, j));
      s.give(n + 4, X_ON(i, j));
    }
    s.give(n + 5, HL_ON(j));
    s.give(n + 6, HV_ON(j));
    s.give(n + 10, VFON(j));
    s.give(518, FL_ON(j));
    s.give(519, FV_ON(j));
  };
  for (const char* j : each(ONS)) {
    s.give(525, P_ONC(j));
    s.give(524, H_ONC(j));
    if (TwoLiquids()) {
      twoLiquids(PFLASH3ON(1, j), j, 547);
      continue;
    }
    if (FreeWater()) {
      twoLiquids(PFLASH2WON(1, j), j, 558);
      continue;
    }
    // The feed's flash: at its pressure, composition and enthalpy (or the
    // temperature given for it), the split back into the stage's members.
    auto& f = PFLASH2ON(1, j);
    s.give(526, f.T);
    s.give(527, f.P);
    for (const char* i : each(f.ComponentList)) s.give(528, f.Z(i));
    s.give(533, f.H);
    s.sub(f);
    s.give(526, T_ONC(j));
    s.give(533, H_ONC(j));
    for (const char* i : each(ComponentList)) {
      s.give(529, Y_ON(i, j));
      s.give(530, X_ON(i, j));
    }
    s.give(531, HL_ON(j));
    s.give(532, HV_ON(j));
    s.give(534, LFON(j));
    s.give(535, VFON(j));
    s.give(518, FL_ON(j));
    s.give(519, FV_ON(j));
  }
  // The stage's own flash with two liquids: split by the package at the
  // mix of what enters (a steady stage's contents) and its enthalpy with
  // the specified duty, both liquids apart as the package finds them;
  // the holdups, flows and levels then follow from the balances.  The
  // vapour-liquid flash (PFLASH2) has no start here: its overall
  // composition is its own result, not an input the stage gives it.
  if (!TwoLiquids() && !FreeWater()) return;
  vandor::Entering in;
  for (const char* j : each(FON.ConnectionNames())) {
    auto& feed = FON.CONNECTION(j);
    // A named feed given by its flash temperature: the flash's enthalpy.
    bool named = false;
    for (const char* k : each(ONS)) named = named || std::strcmp(k, j) == 0;
    if (s.known(feed.H) || !named)
      in.stream(s, ComponentList, feed.F, feed.Z, feed.H);
    else
      in.stream(s, ComponentList, feed.F, feed.Z, H_ONC(j));
  }
  in.stream(s, ComponentList, LIQIN.F, LIQIN.Z, LIQIN.H);
  in.stream(s, ComponentList, VAPIN.F, VAPIN.Z, VAPIN.H);
  in.duty(s, Q, QR);
  if (in.any()) {
    if (TwoLiquids())
      ferrant_detail::HeldStartOf(s, PFLASH3(1), in.composition(), in.molarEnthalpy());
    else
      ferrant_detail::HeldStartOf(s, PFLASH2W(1), in.composition(), in.molarEnthalpy());
  }
  s.follow();
}
