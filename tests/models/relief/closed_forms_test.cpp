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

// At the minimum subcooling the low-subcooling critical ratio meets the
// subcooling itself (the liquid and the two-phase regimes join there);
// Leung's two-phase ω of a liquid inlet is the subcooled one, of a dry
// vapour without the liquid term 1 - v_l / v_v; the incompressible flux
// to η is Bernoulli's over (1 - η) p0.
TEST(ReliefClosedForms, OmegaMethodBoundaries) {
  for (double omega : {0.8, 2.0, 15.0}) {
    SCOPED_TRACE(omega);
    const double etaS = relief_test::MinimumSubcooling(omega);
    EXPECT_NEAR(relief_test::LowSubcoolingCriticalRatio(omega, etaS), etaS, 1e-12);
  }
  const double vL = 0.0012, vV = 0.08, cp = 2000.0, t0 = 393.15, pS = 4e5, hLG = 3.5e5;
  EXPECT_NEAR(relief_test::TwoPhaseOmega(0.0, vL, vV, cp, t0, pS, hLG),
              relief_test::SubcooledOmega(cp, t0, pS, vL, vV, hLG), 1e-12);
  EXPECT_NEAR(relief_test::TwoPhaseOmega(1.0, vL, vV, 0.0, t0, pS, hLG), 1.0 - vL / vV, 1e-15);
  EXPECT_NEAR(relief_test::IncompressibleFluxToRatio(5e5, 0.00125, 0.6),
              std::sqrt(2.0 * 0.4 * 5e5 / 0.00125), 1e-9);
}

}  // namespace
