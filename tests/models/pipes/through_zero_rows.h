// What the runs of the pipes at rest and through zero flow share
// (at_rest_test.cpp, through_zero_fluids_test.cpp): a case at another
// flow, the liquid's flow by Darcy and Weisbach at a drop, given values
// replaced or left out, how a row drives its pipe, and the rows driven
// by the outlet's pressure, and the run's stop where such a pipe turns.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/zek/zek_integrator.h"
#include "tests/models/pipes/near_bubble_rows.h"

namespace through_zero {

using near_bubble::At;
using near_bubble::Case;
using near_bubble::LiquidDrop;
using near_bubble::Make;
using near_bubble::TypeRow;
using input_list::Row;
using input_list::Values;

// The case at flow `f` (its pipe kept).
inline Case AtFlow(Case c, double f) {
  c.flow = f;
  return c;
}

// The flow (kmol/h) Darcy and Weisbach with Churchill's factor give the
// case's liquid at the drop `dp` (bar), its sign the drop's: LiquidDrop
// inverted by bisection on the flow.
inline double HandFlow(const Case& c, double dp) {
  if (dp == 0.0) return 0.0;
  double lo = 0.0, hi = 1.0;
  while (LiquidDrop(AtFlow(c, hi)) < std::fabs(dp)) hi *= 2.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (LiquidDrop(AtFlow(c, mid)) < std::fabs(dp) ? lo : hi) = mid;
  }
  return std::copysign(0.5 * (lo + hi), dp);
}

// `v` with the value at `path` replaced where it is given, or added.
inline Values With(Values v, const std::string& path, double value) {
  for (auto& [p, x] : v)
    if (p == path) {
      x = value;
      return v;
    }
  v.push_back({path, value});
  return v;
}
inline Values Without(Values v, const std::string& path) {
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& g) { return g.first == path; }), v.end());
  return v;
}

// How a row drives its pipe.
enum class Drive {
  Flow,     // the flow given (every type's list)
  Both,     // driven by its pressures, the flow may reverse
  Forward,  // driven by its pressures, the flow may not reverse
};

// A two-point pipe driven by its outlet's pressure without reverse flow
// (PDRIVEN alone): the type's row with the outlet's pressure in place of
// the inlet's flow.
inline Row DrivenForward(const Case& c, const TypeRow& t, double outlet) {
  Row r = Make(c, t).row;
  r.name = std::string(t.tag) + "_driven_" + c.name;
  r.fixes = With(Without(r.fixes, At(t, "IN_F", "F")), At(t, "OUT_P", "P"), outlet);
  r.options.push_back({"PDRIVEN", KRValue(true)});
  return r;
}

// The row of type `t` driven by the outlet's pressure `outlet`: both ways
// (the near-bubble reverse row, GLOBALRFLOW and PDRIVEN), or forwards
// (PIPE_INT2's own pressure-driven row, the two-point pipes' PDRIVEN
// alone).
inline Row DrivenRow(const Case& c, const TypeRow& t, Drive drive, double outlet) {
  if (drive == Drive::Both) {
    Row r = near_bubble::MakeReverse(c, t, false).row;
    r.fixes = With(r.fixes, At(t, "OUT_P", "P"), outlet);
    return r;
  }
  if (t.type == near_bubble::Type::Int2Driven) {
    Row r = Make(c, t).row;
    r.fixes = With(r.fixes, At(t, "OUT_P", "P"), outlet);
    return r;
  }
  return DrivenForward(c, t, outlet);
}

// A pipe that may not reverse, driven past zero flow, stops where the
// pressures meet (0.5 h into the runs), naming the direction.  Checks the
// stop where `time` is past it; true there, the run being at its end.
inline bool StoppedAtTheTurn(bool ok, const zek::Integrator& run, double time, bool turns) {
  if (!turns || time <= 0.5) return false;
  EXPECT_FALSE(ok) << "past zero flow at " << time;
  EXPECT_NEAR(run.Report().time, 0.5, 1e-6);
  EXPECT_NE(run.Report().message.find("backwards"), std::string::npos) << run.Report().message;
  return true;
}

}  // namespace through_zero
