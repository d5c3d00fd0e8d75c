// The tests' own flash of water beside one hydrocarbon
// (water_hydrocarbon.h).
#include "tests/support/water_hydrocarbon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace water_hydrocarbon {

// Computes phase states of water (index 0) beside one hydrocarbon (index 1) from the property
// package's activities, vapour pressures and enthalpies. Pair's functions are the base:
// compositions go in as two mole fractions, and activities and bubble pressures feed
// one-dimensional root searches for temperature. The flashes first place the enthalpy against the
// three-phase temperature, then give liquids, three phases, or hand a single liquid past its
// bubble pressure to Boiling. Several searches write their trial state into a captured result, so
// the root is evaluated once more to leave that result at the final temperature. The three-phase
// point must be found before either flash is called.
double Pair::psat(int i, double t) const { return ferrant::VapourPressure(*data[static_cast<std::size_t>(i)], t); }

std::vector<double> Pair::gamma(double t, const std::vector<double>& x) const {
  const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(t, x);
  return {g[0].v, g[1].v};
}

Pair::Liquids Pair::liquids(double t) const {
  double w1 = 1e-3, h2 = 1e-6;  // water in liquid 1, hydrocarbon in liquid 2
  for (int k = 0; k < 500; ++k) {
    const std::vector<double> x1 = {w1, 1.0 - w1}, x2 = {1.0 - h2, h2};
    const std::vector<double> g1 = gamma(t, x1), g2 = gamma(t, x2);
    // Both updates use the compositions of the previous pass, so neither liquid is ahead of the
    // other. From equal activities, water in liquid 1 is its activity in liquid 2 over its
    // coefficient in liquid 1, and the hydrocarbon in liquid 2 the reverse.
    const double w = g2[0] * x2[0] / g1[0], h = g1[1] * x1[1] / g2[1];
    // Relative tests, since a dissolved fraction can be far smaller than 1; the pass limit ends
    // the loop if the last digits keep moving.
    const bool settled = std::fabs(w - w1) <= 1e-15 * w && std::fabs(h - h2) <= 1e-15 * h;
    w1 = w;
    h2 = h;
    if (settled) break;
  }
  return {{w1, 1.0 - w1}, {1.0 - h2, h2}};
}

double Pair::bubble(double t, const std::vector<double>& x) const {
  const std::vector<double> g = gamma(t, x);
  return g[0] * x[0] * psat(0, t) + g[1] * x[1] * psat(1, t);
}

double Pair::liquidEnthalpy(double t, const std::vector<double>& x) const { return package.LiquidEnthalpy(t, x).v; }

double Pair::vapourEnthalpy(double t, const std::vector<double>& y) const { return package.VapourEnthalpy(t, y).v; }

Heteroazeotrope::Heteroazeotrope(const Pair& pair, double p) : p(p) {
  t = holder_fluids::Root([&](double tc) { return pair.bubble(tc, pair.liquids(tc).x1) - p; }, 0.0, 250.0);
  at = pair.liquids(t);
  const std::vector<double> g = pair.gamma(t, at.x1);
  // Liquid 1's activities serve for the whole vapour: liquid 2 has the same ones at this
  // temperature. The fractions add up to 1 because the bubble pressure there is p.
  y = {g[0] * at.x1[0] * pair.psat(0, t) / p, g[1] * at.x1[1] * pair.psat(1, t) / p};
}

State Boiling(const Pair& pair, const std::vector<double>& z, double h, double p, bool water) {
  // The minor component is the one dissolved in the liquid: the hydrocarbon (1) in the water's,
  // water (0) in the other.
  const std::size_t minor = water ? 1 : 0;
  auto of = [&](double m) { return water ? std::vector<double>{1.0 - m, m} : std::vector<double>{m, 1.0 - m}; };
  auto liquid = [&](double t) {
    // Returns z itself, not a bisected copy, so that the exact comparison for vf below sees no
    // vapour and avoids dividing by a vanishing difference.
    if (pair.bubble(t, z) <= p) return z;
    double lo = 0.0, hi = z[minor];
    for (int k = 0; k < 64; ++k) {  // to a part in 1e19 of z's
      const double mid = 0.5 * (lo + hi);
      (pair.bubble(t, of(mid)) < p ? lo : hi) = mid;
    }
    return of(0.5 * (lo + hi));
  };
  State s;
  // Besides returning the enthalpy, each call overwrites t, x, y and vf of s; the callers below
  // rely on that.
  auto enthalpy = [&](double t) {
    s.t = t;
    s.x = liquid(t);
    const std::vector<double> g = pair.gamma(t, s.x);
    s.y = {g[0] * s.x[0] * pair.psat(0, t) / p, g[1] * s.x[1] * pair.psat(1, t) / p};
    // Balance of the minor component: with z 0.05, x 0.01 and y 0.41 the vapour is 0.04 / 0.40 =
    // 0.1 of the feed.
    s.vf = s.x[minor] == z[minor] ? 0.0 : (z[minor] - s.x[minor]) / (s.y[minor] - s.x[minor]);
    return s.vf * pair.vapourEnthalpy(t, s.y) + (1.0 - s.vf) * pair.liquidEnthalpy(t, s.x);
  };
  auto at = [&](double t) { return enthalpy(t) - h; };
  // Static, so it outlives the call and serves every pair. An entry matches only on the same
  // component pointers and exactly equal z and p; the enthalpy is not part of the key, so nothing
  // depending on h may be stored.
  static std::vector<BoilingRange> kept;  // the newest last
  auto found = std::find_if(kept.begin(), kept.end(), [&](const BoilingRange& r) {
    return r.data == pair.data && r.z == z && r.p == p && r.water == water;
  });
  if (found == kept.end()) {
    BoilingRange r{pair.data, z, p, water};
    r.bubble = holder_fluids::Root([&](double t) { return pair.bubble(t, z) - p; }, -50.0, 250.0);
    r.major = holder_fluids::Root([&](double t) { return pair.psat(static_cast<int>(1 - minor), t) - p; },
                                  -50.0, 350.0);
    // The dew point, where the vapour's share reaches 1, below the major's
    // own boiling point.
    r.dew = holder_fluids::Root(
        [&](double t) {
          enthalpy(t);
          return s.vf - 1.0;
        },
        r.bubble, r.major);
    // Evaluated again at the root, because the search leaves s at its last trial; the four fields
    // copied next must be the dew point's.
    r.atDew = enthalpy(r.dew);
    r.t = s.t;
    r.vf = s.vf;
    r.x = s.x;
    r.y = s.y;
    if (kept.size() == 16) kept.erase(kept.begin());
    kept.push_back(std::move(r));
    // The erase and push_back invalidate iterators, so found is set anew to the entry just added.
    found = kept.end() - 1;
  }
  const BoilingRange& range = *found;
  // Start from the dew point's state, which a kept entry supplies without any evaluation. It stays
  // the answer when h lies above the dew point's enthalpy; otherwise the search below replaces it.
  s.t = range.t;
  s.vf = range.vf;
  s.x = range.x;
  s.y = range.y;
  s.beyond = range.atDew - h < 0.0;
  if (!s.beyond) at(holder_fluids::Root(at, range.bubble, range.dew));
  (water ? s.waterLiquid : s.otherLiquid) = 1.0 - s.vf;
  // The liquid left stays one: within what the other liquid would take.
  const Pair::Liquids l = pair.liquids(s.t);
  // The water's liquid must hold at least the water of liquid 2 at this temperature, the
  // hydrocarbon's at most that of liquid 1; outside that it would split in two.
  s.beyond = s.beyond || s.vf >= 1.0 || (water ? s.x[0] < l.x2[0] : s.x[0] > l.x1[0]);
  return s;
}

State Flash(const Pair& pair, const std::vector<double>& z, double h, const Heteroazeotrope& b) {
  // Only a feed between the two liquids' water fractions splits at the heteroazeotrope; any other
  // stays one liquid there and never reaches three phases.
  const bool twoAtBoiling = z[0] > b.at.x1[0] && z[0] < b.at.x2[0];
  const double hl = pair.liquidEnthalpy(b.t, z);
  State s;
  if (!twoAtBoiling || h <= hl) {
    s.t = holder_fluids::Root([&](double t) { return pair.liquidEnthalpy(t, z) - h; }, -50.0, 250.0);
    const Pair::Liquids l = pair.liquids(s.t);
    if (z[0] <= l.x1[0]) {
      s.otherLiquid = 1.0;
    } else if (z[0] >= l.x2[0]) {
      s.waterLiquid = 1.0;
    } else {
      // Lever rule on water: with liquids at 0.1 and 0.9 and z at 0.7, the hydrocarbon's liquid is
      // 0.2 / 0.8 = 0.25 and the water's 0.75.
      s.otherLiquid = (l.x2[0] - z[0]) / (l.x2[0] - l.x1[0]);
      s.waterLiquid = 1.0 - s.otherLiquid;
    }
    // One liquid below its bubble pressure, or two below the
    // heteroazeotrope: no vapour.  One liquid past it boils.
    const bool one = s.waterLiquid == 1.0 || s.otherLiquid == 1.0;
    if (one && pair.bubble(s.t, z) > b.p) return Boiling(pair, z, h, b.p, s.waterLiquid == 1.0);
    // For two liquids either one's bubble pressure would do, their activities being equal.
    s.beyond = pair.bubble(s.t, one ? z : l.x1) > b.p;
    return s;
  }
  // Three phases: the vapour's share from the enthalpy (linear in the
  // moles), the liquids by the lever rule on what is left.
  s.t = b.t;
  s.three = true;
  // Each mole evaporated at b.t takes up the difference between vapour and liquid enthalpy at
  // composition y: with hl 10, a difference of 40 and h 22, vf is 0.3.
  s.vf = (h - hl) / (pair.vapourEnthalpy(b.t, b.y) - pair.liquidEnthalpy(b.t, b.y));
  const double lw = (z[0] - s.vf * b.y[0]) / (1.0 - s.vf);  // the liquids' water
  s.otherLiquid = (1.0 - s.vf) * (b.at.x2[0] - lw) / (b.at.x2[0] - b.at.x1[0]);
  s.waterLiquid = 1.0 - s.vf - s.otherLiquid;
  // A negative share means the vapour would need more of that liquid than the feed has, so the
  // three phases have already ended.
  s.beyond = s.otherLiquid < 0.0 || s.waterLiquid < 0.0;
  return s;
}

double FreeWaterOnset(const Pair& pair, double t) {
  double w = 0.0;
  for (int k = 0; k < 200; ++k) {
    // Sets the water's activity to 1, using the coefficient at the last w; a coefficient of 400
    // gives 0.0025.
    const double next = 1.0 / pair.gamma(t, {w, 1.0 - w})[0];
    const bool settled = std::fabs(next - w) <= 1e-15 * next;
    w = next;
    if (settled) break;
  }
  return w;
}

double FreeWaterThreePhases(const Pair& pair, double p) {
  return holder_fluids::Root(
      [&](double t) {
        const double w = FreeWaterOnset(pair, t);
        return pair.psat(0, t) + pair.gamma(t, {w, 1.0 - w})[1] * (1.0 - w) * pair.psat(1, t) - p;
      },
      -50.0, 250.0);
}

State FreeWaterFlash(const Pair& pair, const std::vector<double>& z, double h, double p, double tf) {
  State s;
  // The liquids of a water and b hydrocarbon at T: the shares and liquid
  // 1's composition.
  auto split = [&](double t, double a, double b) {
    const double w = FreeWaterOnset(pair, t);
    // Too little water to saturate the hydrocarbon: one liquid takes everything.
    if (a <= w * (a + b)) {
      s.otherLiquid = a + b;
      s.waterLiquid = 0.0;
      s.x = {a / (a + b), b / (a + b)};
    } else {
      // All the hydrocarbon sits in the saturated liquid, which takes its water along: with w
      // 0.01, a 0.505 and b 0.495 it is 0.5, leaving 0.5 free water. The shares add up to a + b,
      // not to 1, once vapour has been taken off.
      s.otherLiquid = b / (1.0 - w);
      s.waterLiquid = a - s.otherLiquid * w;
      s.x = {w, 1.0 - w};
    }
  };
  const double hl = pair.liquidEnthalpy(tf, z);
  const bool freeAtBubble = z[0] > FreeWaterOnset(pair, tf);
  if (h <= hl || !freeAtBubble) {
    s.t = holder_fluids::Root([&](double t) { return pair.liquidEnthalpy(t, z) - h; }, -50.0, 250.0);
    split(s.t, z[0], z[1]);
    if (s.waterLiquid == 0.0 && pair.bubble(s.t, z) > p) {
      State b = Boiling(pair, z, h, p, false);
      b.x = b.x.empty() ? z : b.x;
      return b;
    }
    return s;
  }
  s.t = tf;
  s.three = true;
  s.y = {pair.psat(0, tf) / p, 1.0 - pair.psat(0, tf) / p};
  s.vf = (h - hl) / (pair.vapourEnthalpy(tf, s.y) - pair.liquidEnthalpy(tf, s.y));
  // What the vapour leaves of each component: the hydrocarbon gone, or
  // the water all dissolved in the hydrocarbon's liquid, ends them.
  const double a = z[0] - s.vf * s.y[0], b = z[1] - s.vf * s.y[1];
  // Both components are left over. Should the remaining water dissolve completely, there is no
  // third phase, and the whole feed is boiled again as one liquid.
  if (b >= 0.0 && a > 0.0) {
    split(tf, a, b);
    if (s.waterLiquid > 0.0) return s;
    return Boiling(pair, z, h, p, false);
  }
  if (a <= 0.0) return Boiling(pair, z, h, p, false);
  // The hydrocarbon all in the vapour beside the free water.
  s = State{};
  s.x = {FreeWaterOnset(pair, tf), 1.0 - FreeWaterOnset(pair, tf)};
  auto beside = [&](double t) {
    s.t = t;
    s.y = {pair.psat(0, t) / p, 1.0 - pair.psat(0, t) / p};
    // All the hydrocarbon is in the vapour, so its balance alone fixes the share: z[1] 0.05 in a
    // vapour with 0.25 hydrocarbon gives 0.2.
    s.vf = z[1] / s.y[1];
    s.waterLiquid = 1.0 - s.vf;
    return s.vf * pair.vapourEnthalpy(t, s.y) + s.waterLiquid * pair.liquidEnthalpy(t, {1.0, 0.0}) - h;
  };
  const double boiling = holder_fluids::Root([&](double t) { return pair.psat(0, t) - p; }, -50.0, 350.0);
  // The call to beside both sets s at the root and returns what its enthalpy exceeds h by; it must
  // come before the test of s.vf.
  s.beyond = beside(holder_fluids::Root(beside, tf, boiling)) > 1e-9 || s.vf >= 1.0;
  return s;
}

Boiled Boil(const Pair& pair, const std::vector<double>& z, double vf, double p) {
  Boiled b{NAN, z, z};
  auto vapourSum = [&](double t) {
    std::vector<double> x = z;
    for (int pass = 0; pass < 1000; ++pass) {
      const std::vector<double> g = pair.gamma(t, x);
      std::vector<double> next(2);
      double sum = 0.0;
      for (std::size_t i = 0; i < 2; ++i) {
        const double k = g[i] * pair.psat(static_cast<int>(i), t) / p;
        // Feed balance with k = y / x: x is z / (1 + vf (k - 1)), so vf 0.5 and k 3 give z / 2.
        // The sum is kept to normalise x before its activities are taken.
        sum += next[i] = z[i] / (1.0 + vf * (k - 1.0));
      }
      for (double& e : next) e /= sum;
      const bool settled = std::fabs(next[0] - x[0]) <= 1e-15 * std::max(x[0], 1e-300);
      x = next;
      if (settled) break;
    }
    const std::vector<double> g = pair.gamma(t, x);
    b.x = x;
    for (std::size_t i = 0; i < 2; ++i) b.y[i] = g[i] * x[i] * pair.psat(static_cast<int>(i), t) / p;
    return b.y[0] + b.y[1] - 1.0;
  };
  b.t = holder_fluids::Root(vapourSum, 0.0, 250.0);
  // Leaves b.x and b.y at the final temperature rather than at the search's last trial.
  vapourSum(b.t);
  return b;
}

BesideFreeWater VapourBesideFreeWater(const Pair& pair, const std::vector<double>& z, double t, double p) {
  const double yw = pair.psat(0, t) / p, w = FreeWaterOnset(pair, t);
  const double vf = z[1] / (1.0 - yw);
  const bool vapour = (1.0 - yw) * p < pair.gamma(t, {w, 1.0 - w})[1] * (1.0 - w) * pair.psat(1, t);
  // Water at or above its boiling pressure makes vf infinite or negative for a feed with
  // hydrocarbon, which the range test turns into holds false.
  return {vf, {yw, 1.0 - yw}, vapour && vf > 0.0 && vf < 1.0};
}

Incipient IncipientLiquid(const Pair& pair, double t, double p, const std::vector<double>& y) {
  const double w = 1.0 / pair.gamma(t, {0.0, 1.0})[0];
  Incipient in{{w, 1.0 - w}, 0.0};
  for (int k = 0; k < 2000; ++k) {
    const std::vector<double> g = pair.gamma(t, in.x);
    const double a = y[0] * p / (g[0] * pair.psat(0, t)), b = y[1] * p / (g[1] * pair.psat(1, t));
    // Taken before normalising, since the sum itself tells whether the liquid forms; dividing by
    // it then gives the next composition.
    in.sum = a + b;
    const bool settled = std::fabs(a / in.sum - in.x[0]) <= 1e-15 * std::max(in.x[0], 1e-300);
    in.x = {a / in.sum, b / in.sum};
    if (settled) break;
  }
  return in;
}

WaterRichBoiled WaterRichLiquidAt(const Pair& pair, const std::vector<double>& z, double t, double p) {
  double lo = 0.0, hi = z[1];
  for (int k = 0; k < 64; ++k) {
    const double mid = 0.5 * (lo + hi);
    // Stops once no double lies between the bounds. If even the feed's bubble pressure is below p,
    // lo climbs to z[1] and the vapour's share goes to about zero.
    if (mid == lo || mid == hi) break;
    (pair.bubble(t, {1.0 - mid, mid}) < p ? lo : hi) = mid;
  }
  const double b = 0.5 * (lo + hi);
  WaterRichBoiled r{{1.0 - b, b}, {}, NAN};
  const std::vector<double> g = pair.gamma(t, r.x);
  r.y = {g[0] * r.x[0] * pair.psat(0, t) / p, g[1] * r.x[1] * pair.psat(1, t) / p};
  r.vf = (z[1] - b) / (r.y[1] - b);
  return r;
}

}  // namespace water_hydrocarbon
