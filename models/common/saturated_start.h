// The start of a stage of one component fed nothing (every stream that
// enters given at 0), its P known and its T free: what it holds stands at
// saturation, T at the package's boiling point at P, and nothing leaves
// it.  With no mix to split, the stage's flash waits at its type's 25 C
// and half vapour, from where Newton's method overfills it or runs its
// outflows away.  So the contents start as they are held: the saturation
// state, the outflows at 0 (`leave()`, the holder's), and the vapour's
// share VF shot on the liquid's holdup ML = LF M (statement `holdup`),
// each trial starting the flash at that share (`flash()`, the holder's
// flash at the one component and its walk: a pure component at its
// boiling point takes the share it is given) and the holdups and volumes
// in the walk's order.  False where the holder holds more than one
// component, the package knows it not, or the shot finds no share within
// [0, 1], nothing started; the caller weighs the rest (nothing entering,
// P known, T, VF and M not).  Start-walk code only.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

#include "models/common/entering_starts.h"

namespace vandor {

template <class List, class Leave, class Flash>
bool SaturatedStart(Starter& s, List& list, ZQ_VarParam& t, const ZQ_VarParam& p, ZQ_VarParam& vf, int holdup,
                    Leave&& leave, Flash&& flash) {
  std::size_t count = 0;
  for ([[maybe_unused]] const char* i : vandor::dsl::each(list)) ++count;
  if (count != 1) return false;
  const std::vector<double> one{1.0};
  double boiling = NAN;
  LiquidAtBubblePoint(list, one, p.Value(), boiling);
  if (!std::isfinite(boiling)) return false;
  auto saturated = [&] {
    s.set(t, boiling);
    leave();
  };
  zek::BeginStartTrial();
  saturated();
  s.shoot(holdup, vf, 0.5, [&] {  // why: VF reaches ML = LF M only through the flash at that share and the holdups
    flash();
    s.follow();
  });
  const double vapour = s.known(vf) ? vf.Value() : NAN;
  zek::EndStartTrial();
  if (!(vapour >= 0.0 && vapour <= 1.0)) return false;
  saturated();
  s.set(vf, vapour);
  flash();
  s.follow();
  return true;
}

}  // namespace vandor
