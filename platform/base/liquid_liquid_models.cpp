// The liquid-liquid split: its equations and export.
#include "platform/base/liquid_liquid_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/base/three_phase_start.h"


void ferrant_detail::StartingLiquidLiquid(const std::vector<std::string>& components, double tC,
                                          const std::vector<std::string>& keys,
                                          LiquidLiquidStart& s) {
  const std::size_t n = components.size();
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

  // Successive substitution for the feed half of each crude liquid.
  std::vector<double> z(n), x1 = s.x1, x2 = s.x2, k(n), g1(n), g2(n);
  for (std::size_t i = 0; i < n; ++i) z[i] = 0.5 * (x1[i] + x2[i]);
  double beta = 0.5;
  std::vector<double> previous1 = x1, previous2 = x2;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const std::vector<ferrant::Deriv> a1 = package.ActivityCoefficients(tC, x1);
    const std::vector<ferrant::Deriv> a2 = package.ActivityCoefficients(tC, x2);
    for (std::size_t i = 0; i < n; ++i) {
      if (!a1[i].valid || !a2[i].valid || !(a1[i].v > 0.0) || !(a2[i].v > 0.0)) return;
      g1[i] = a1[i].v;
      g2[i] = a2[i].v;
      k[i] = g1[i] / g2[i];
    }
    // Rachford-Rice in the fraction of liquid 2, by bisection between the
    // poles (the split of an equal-parts feed lies inside them).
    double lo = 0.0, hi = 1.0;
    double kMax = 0.0, kMin = 1e300;
    for (double ki : k) {
      kMax = std::max(kMax, ki);
      kMin = std::min(kMin, ki);
    }
    if (!(kMax > 1.0) || !(kMin < 1.0)) return;  // no split: keep the crude start
    lo = 1.0 / (1.0 - kMax);
    hi = 1.0 / (1.0 - kMin);
    auto rr = [&](double b) {
      double f = 0.0;
      for (std::size_t i = 0; i < n; ++i) f += z[i] * (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
      return f;
    };
    // Once the midpoint falls on an end, every further halving repeats the
    // same step: the bracket is final.
    for (int bisection = 0; bisection < 200; ++bisection) {
      const double mid = 0.5 * (lo + hi);
      const bool last = mid == lo || mid == hi;
      (rr(mid) > 0.0 ? lo : hi) = mid;
      if (last) break;
    }
    beta = 0.5 * (lo + hi);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      x1[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
      x2[i] = k[i] * x1[i];
      s1 += x1[i];
      s2 += x2[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
      x1[i] /= s1;
      x2[i] /= s2;
    }
    // A pass that returns the very liquids it started from is a fixed
    // point: every later pass would give the same values again.
    const std::size_t bytes = n * sizeof(double);
    if (std::memcmp(x1.data(), previous1.data(), bytes) == 0 &&
        std::memcmp(x2.data(), previous2.data(), bytes) == 0)
      break;
    previous1 = x1;
    previous2 = x2;
  }
  // Collapsed onto one liquid: keep the crude start.
  double distance = 0.0;
  for (std::size_t i = 0; i < n; ++i) distance += std::fabs(x1[i] - x2[i]);
  if (!(distance > 0.1) || !std::isfinite(beta)) return;
  std::copy(x1.begin(), x1.end(), s.x1.begin());
  std::copy(x2.begin(), x2.end(), s.x2.begin());
  std::copy(g1.begin(), g1.end(), s.gamma1.begin());
  std::copy(g2.begin(), g2.end(), s.gamma2.begin());
  s.lfw = beta;
}

using namespace ferrant_detail;

template <class M>
void ZQ_PROPS_LLE::equationsBody(M& m) {
  using namespace vandor::dsl;
  m.block(1, [&] {
    for (const char* c : each(ComponentList))
      m.eq("balance", X1(c) * LiquidsOnLiquid1(*this, c) == Z(c));
  });
  LiquidDistribution(m, *this, 2);
  m.block(3, [&] { m.eq("summation", EqualSums(ComponentList, X1, X2)); });
  m.block(4, [&] { m.eq("fractions", LF1 + LF2 == 1.0); });
  ClippedFraction(m, 5, "clipped", LF2, LFW, 1.0);
  TwoLiquidEnthalpy(m, *this, 6);
  DistributionRatios(m, *this, 7);
  ActivityCall(m, *this, 8, "activity1", X1, GAMMA1);
  ActivityCall(m, *this, 9, "activity2", X2, GAMMA2);
  TwoLiquidCalls(m, *this, 10);
}
void ZQ_PROPS_LLE::starts(vandor::Starter& s) { LiquidLiquidStarts(s, *this); }

VR_DEFINE_EQUATIONS(ZQ_PROPS_LLE)
VR_MODEL_EXPORTS(PROPS_LLE)
