// The liquid-liquid split: its equations and export.
#include "platform/base/liquid_liquid_models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/base/three_phase_start.h"

// Prepares two distinct liquids as a starting point and states the split's equations for the
// solver. The start is written in stages, crude compositions first and the package's split over
// them only if it passes every test, so each early return after the crude stage leaves a usable
// guess. The equations then tie both liquids to Z through LFW and KLL.
void ferrant_detail::StartingLiquidLiquid(const std::vector<std::string>& components, double tC,
                                          const std::vector<std::string>& keys,
                                          LiquidLiquidStart& s) {
  const std::size_t n = components.size();
  // The vectors are never resized here, so a size mismatch leaves the caller's start untouched.
  if (s.x1.size() != n || s.x2.size() != n || s.gamma1.size() != n || s.gamma2.size() != n) return;
  std::fill(s.gamma1.begin(), s.gamma1.end(), 1.0);
  std::fill(s.gamma2.begin(), s.gamma2.end(), 1.0);
  if (n == 0) return;
  if (n == 1) {
    s.x1[0] = s.x2[0] = 1.0;
    return;
  }
  // The carriers of liquid 2: the key components present, unless they are
  // none or all of the list; else WATER, else the first component.
  std::vector<bool> carrier(n, false);
  std::size_t carriers = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (std::find(keys.begin(), keys.end(), components[k]) != keys.end()) {
      carrier[k] = true;
      ++carriers;
    }
  // With every component a carrier, n - carriers would be 0 and the division for `lean` below
  // would fail.
  if (carriers == 0 || carriers == n) {
    carrier.assign(n, false);
    std::size_t single = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (components[k] == "WATER") single = k;
    carrier[single] = true;
    carriers = 1;
  }
  // The crude start: the carriers at 99 % in liquid 2 and 1 % in liquid 1.
  constexpr double kTrace = 0.01;
  // Each liquid sums to 1: with three components and one carrier, x1 is 0.01, 0.495, 0.495 and x2
  // is 0.99, 0.005, 0.005, carrier first.
  const double rich = 1.0 / static_cast<double>(carriers);
  const double lean = 1.0 / static_cast<double>(n - carriers);
  for (std::size_t k = 0; k < n; ++k) {
    s.x1[k] = carrier[k] ? kTrace * rich : (1.0 - kTrace) * lean;
    s.x2[k] = carrier[k] ? (1.0 - kTrace) * rich : kTrace * lean;
  }
  std::vector<const ferrant::ComponentData*> comps;
  if (!ferrant::FindComponents(components, comps)) return;
  if (!std::isfinite(tC)) return;
  const ferrant::PropertyPackage package(std::move(comps), ferrant::LiquidModel::kNrtl);

  // The package's split of the feed half of each crude liquid, from them.
  std::vector<double> z(n);
  for (std::size_t i = 0; i < n; ++i) z[i] = 0.5 * (s.x1[i] + s.x2[i]);
  const LiquidsSplit at = LiquidLiquidSplitOf(package, tC, z, s.x1, s.x2);
  // One liquid, or collapsed onto it: keep the crude start.
  double distance = 0.0;
  for (std::size_t i = 0; i < n; ++i) distance += std::fabs(at.x1[i] - at.x2[i]);
  // The comparisons are negated so that a NaN fraction or distance also keeps the crude start.
  if (!at.ok || !(at.lf2 > 0.0 && at.lf2 < 1.0) || !(distance > 0.1)) return;
  std::copy(at.x1.begin(), at.x1.end(), s.x1.begin());
  std::copy(at.x2.begin(), at.x2.end(), s.x2.begin());
  std::copy(at.gamma1.begin(), at.gamma1.end(), s.gamma1.begin());
  std::copy(at.gamma2.begin(), at.gamma2.end(), s.gamma2.begin());
  s.lfw = at.lfw;
}

template <class M>
void ZQ_PROPS_LLE::equationsBody(M& m) {
  using namespace ferrant_detail;
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (const char* c : each(ComponentList))
      m.eq("balance", X1(c) * LiquidsOnLiquid1(*this, c) == Z(c));
  });
  LiquidDistribution(m, *this, 2);
  // Summing the balance over the components gives LF1 ΣX1 + LF2 ΣX2 = ΣZ, so equal sums and
  // fractions adding to 1 make both sums equal ΣZ; neither needs its own row.
  m.block(3, [&] { m.eq("summation", EqualSums(ComponentList, X1, X2)); });
  m.block(4, [&] { m.eq("fractions", LF1 + LF2 == 1.0); });
  // The upper bound is 1 because no vapour takes a share here.
  ClippedLiquid2(m, *this, 5, "clipped", 1.0);
  TwoLiquidEnthalpy(m, *this, 6);
  DistributionRatios(m, *this, 7);
  ActivityCall(m, *this, 8, "activity1", X1, GAMMA1);
  ActivityCall(m, *this, 9, "activity2", X2, GAMMA2);
  TwoLiquidCalls(m, *this, 10);
}
void ZQ_PROPS_LLE::starts(vandor::Starter& s) { ferrant_detail::LiquidLiquidStarts(s, *this); }

VR_DEFINE_EQUATIONS(ZQ_PROPS_LLE)
VR_MODEL_EXPORTS(PROPS_LLE)
