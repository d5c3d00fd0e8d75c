// The closed forms the relief tests compare against, checked against each
// other: a critical ratio is where the flux of the same method is largest,
// and the critical flux is that largest flux.
#include <gtest/gtest.h>

#include "tests/models/relief/relief_test_support.h"

namespace {

// The largest f(η) over a fine grid of (0, 1), refined around its best
// point: {argmax, max}.
template <class F>
std::pair<double, double> Largest(F&& f) {
  double lo = 1e-6, hi = 1.0 - 1e-6, best = lo;
  for (int round = 0; round < 4; ++round) {
    const double step = (hi - lo) / 1000.0;
    for (int i = 0; i <= 1000; ++i)
      if (f(lo + i * step) > f(best)) best = lo + i * step;
    lo = std::max(1e-9, best - step);
    hi = std::min(1.0 - 1e-12, best + step);
  }
  return {best, f(best)};
}

TEST(ReliefClosedForms, CriticalRatiosMaximiseTheFlux) {
  const double p = 6e5, rho = 4.0;
  for (double k : {1.05, 1.3, 1.67}) {
    SCOPED_TRACE(k);
    auto [eta, g] = Largest([&](double e) { return relief_test::NozzleMassFlux(k, p, rho, e); });
    EXPECT_NEAR(eta, relief_test::CriticalPressureRatio(k), 1e-6);
    EXPECT_NEAR(g, relief_test::CriticalMassFlux(k, p, rho), 1e-9 * g);
  }
  // A saturated inlet (η_s = 1) in the subcooled flux is the saturated
  // omega method.
  for (double omega : {0.5, 2.0, 20.0}) {
    SCOPED_TRACE(omega);
    auto [eta, g] = Largest(
        [&](double e) { return relief_test::SubcooledOmegaFlux(omega, 1.0, e, p, 800.0); });
    const double etaCrit = relief_test::SaturatedCriticalRatio(omega);
    EXPECT_NEAR(eta, etaCrit, 1e-6);
    EXPECT_NEAR(g, relief_test::SaturatedOmegaFlux(omega, etaCrit, p, 800.0), 1e-9 * g);
  }
  // The isentropic temperature ratio: p / (ρ T) stays constant along the
  // expansion, ρ / ρ0 = η^(1/k).
  EXPECT_NEAR(relief_test::IsentropicTemperatureRatio(1.4, 0.5), 0.5 / std::pow(0.5, 1 / 1.4),
              1e-15);
}

}  // namespace
