// The plain column's equations of column_closings.h, in a unit of their
// own that the build optimises (tests/CMakeLists.txt).
#include "tests/support/column_closings.h"

#include <array>
#include <cmath>
#include <vector>

namespace column_closings {

// Integrates light moles rather than fractions, since the stages' holdups move while a flow is
// closed. `end` must be a whole number of steps: the final division takes the holdups at `end`
// itself.
std::vector<double> PlainProfile(const Schedule& s, double step, double end) {
  const int n = kStages, fs = kFeedStage - 1;
  auto holdups = [&](double t) {
    std::vector<double> m(n);
    // With the feed cut to 0 at once, stage 17 falls from 0.25 to 0.25 - 2 * 0.03 = 0.19 mol.
    for (int i = 0; i < n; ++i) m[i] = Hold(i + 1) + s.HoldupChange(i + 1, t);
    return m;
  };
  auto equilibrium = [](double x) { return kAlpha * x / (1.0 + (kAlpha - 1.0) * x); };
  // `before`: the flows' values within the step that ends at t.
  auto rates = [&](double t, bool before, const std::vector<double>& light, std::vector<double>& dn) {
    const std::vector<double> m = holdups(t);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = light[i] / m[i];
      y[i] = equilibrium(x[i]);
    }
    dn[0] = kVapour * y[1] - (kAbove + s.distillate.At(t, before)) * x[0];
    // The feed stage takes 3 from above and passes 5 down even while its feed is closed, so its
    // holdup pays the difference.
    for (int i = 1; i < n - 1; ++i)
      dn[i] = (i <= fs ? kAbove : kBelow) * x[i - 1] + (i == fs ? s.feed.At(t, before) * kXFeed : 0.0) -
              (i < fs ? kAbove : kBelow) * x[i] + kVapour * (y[i + 1] - y[i]);
    dn[n - 1] = kBelow * x[n - 2] - s.bottoms.At(t, before) * x[n - 1] - kVapour * y[n - 1];
  };
  std::vector<double> light(n), k1(n), k2(n), k3(n), k4(n), at(n);
  for (int i = 0; i < n; ++i) light[i] = Hold(i + 1) * kStart;
  auto along = [&](const std::vector<double>& k, double share) {
    for (int i = 0; i < n; ++i) at[i] = light[i] + share * step * k[i];
    return at;
  };
  // A step's ends on the knots they fall on, not an ulp either side.
  const std::array<double, 4> knots = s.feed.Knots();
  // `At` compares times exactly, so a rounding error in k * step could pick the wrong side of a
  // jump.
  auto snapped = [&](double t) {
    for (double k : knots)
      if (std::fabs(t - k) < 1e-9 * step) return k;
    return t;
  };
  const int steps = static_cast<int>(std::lround(end / step));
  for (int k = 0; k < steps; ++k) {
    const double t = snapped(k * step), next = snapped((k + 1) * step);
    rates(t, false, light, k1);
    rates(t + 0.5 * step, false, along(k1, 0.5), k2);
    rates(t + 0.5 * step, false, along(k2, 0.5), k3);
    // The last slope takes the flows before a jump at `next`; the following step's first slope
    // takes those after it.
    rates(next, true, along(k3, 1.0), k4);
    for (int i = 0; i < n; ++i) light[i] += step / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
  }
  const std::vector<double> m = holdups(end);
  // Back from moles to fractions.
  for (int i = 0; i < n; ++i) light[i] /= m[i];
  return light;
}

}  // namespace column_closings
