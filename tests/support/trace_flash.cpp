// The tests' own flash of a trace boiled out of one liquid
// (trace_flash.h).
#include "tests/support/trace_flash.h"

namespace trace_flash {

Flash OwnFlash(const Case& c) {
  const std::vector<const ferrant::ComponentData*> data = {ferrant::FindComponent(c.major),
                                                           ferrant::FindComponent(c.trace)};
  const ferrant::PropertyPackage nrtl(data, ferrant::LiquidModel::kNrtl), ideal(data);
  auto psat = [&](std::size_t i, double t) { return ferrant::VapourPressure(*data[i], t); };
  auto vapour = [&](double t, double b) {
    const std::vector<double> x = {1.0 - b, b};
    const std::vector<ferrant::Deriv> g = nrtl.ActivityCoefficients(t, x);
    return std::vector<double>{g[0].v * x[0] * psat(0, t) / c.p, g[1].v * x[1] * psat(1, t) / c.p};
  };
  // The trace's K falls with b, so the bubble sum rises with it.  Below
  // the feed's bubble point the liquid is the feed itself, exactly: the
  // bisection below would end an ulp short of z (0.5 (lo + hi) of two
  // neighbours may round to the lower), a share of vapour above 0 at any
  // T, and the bisection on T for VF 0 at its lower end.
  auto liquid = [&](double t) {
    const std::vector<double> y = vapour(t, c.z);
    if (y[0] + y[1] < 1.0) return c.z;
    double lo = 0.0, hi = c.z;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      const std::vector<double> y = vapour(t, mid);
      (y[0] + y[1] < 1.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  };
  auto share = [&](double t) {
    const double b = liquid(t);
    return (c.z - b) / (vapour(t, b)[1] - b);
  };
  double lo = 20.0, hi = 250.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (share(mid) <= c.vf ? lo : hi) = mid;
  }
  const double t = 0.5 * (lo + hi), b = liquid(t);
  const double h = c.vf * ideal.VapourEnthalpy(t, vapour(t, b)).v +
                   (1.0 - c.vf) * ideal.LiquidEnthalpy(t, std::vector<double>{1.0 - b, b}).v;
  return {t, b, h};
}

Trial StabilityTrial(const char* major, const char* trace, double t, const std::vector<double>& x) {
  const ferrant::PropertyPackage nrtl({ferrant::FindComponent(major), ferrant::FindComponent(trace)},
                                      ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> gx = nrtl.ActivityCoefficients(t, x);
  Trial r{{1e-3, 1.0 - 1e-3}, 1.0};
  for (int k = 0; k < 2000; ++k) {
    const std::vector<ferrant::Deriv> gw = nrtl.ActivityCoefficients(t, r.w);
    const double a = x[0] * gx[0].v / gw[0].v, b = x[1] * gx[1].v / gw[1].v;
    r.sum = a + b;
    r.w = {a / r.sum, b / r.sum};
  }
  return r;
}
bool OneLiquid(const Case& c, double t, const std::vector<double>& x) {
  return StabilityTrial(c.major, c.trace, t, x).sum <= 1.0 + 1e-9;
}


std::vector<Case> Cases() {
  std::vector<Case> cases;
  const Case traces[] = {{"WATER", "TOLUENE", 1e-2}, {"WATER", "TOLUENE", 1e-3}, {"WATER", "TOLUENE", 1e-4},
                         {"WATER", "BENZENE", 1e-2}, {"WATER", "BENZENE", 1e-3}, {"WATER", "BENZENE", 1e-4},
                         {"WATER", "N-HEXANE", 1e-2}, {"WATER", "N-HEXANE", 1e-3}, {"WATER", "N-HEXANE", 1e-4},
                         {"TOLUENE", "WATER", 1e-3}};
  for (const Case& c : traces)
    for (double p : {1.01325, 5.0})
      for (double vf : {0.0, 0.1, 0.3, 0.7}) {
        const Case at{c.major, c.trace, c.z, p, vf};
        if (vf > 0.0 || OneLiquid(at, OwnFlash(at).t, {1.0 - c.z, c.z})) cases.push_back(at);
      }
  return cases;
}
}  // namespace trace_flash
