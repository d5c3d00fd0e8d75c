// The ideal property package: K-values against hand Raoult values, the
// Rachford–Rice split, every analytic derivative against central
// differences, water's liquid properties, the NRTL liquid split and the
// Gibbs-energy consistency of the enthalpy and entropy at equilibrium.
#include "platform/base/property_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ferrant;

const ComponentData* Get(const char* name) {
  const ComponentData* c = FindComponent(name);
  if (!c) throw std::runtime_error(std::string("no component ") + name);
  return c;
}

PropertyPackage Package(std::vector<const char*> names, LiquidModel m = LiquidModel::kIdeal) {
  std::vector<const ComponentData*> comps;
  for (const char* n : names) comps.push_back(Get(n));
  return PropertyPackage(comps, m);
}

// ---- K-values and the split ----

// Raoult K-values against vapour pressures from the Antoine constants of
// the handbooks (benzene 6.90565/1211.033/220.79, toluene
// 6.95464/1344.8/219.482, mmHg and °C) and the normal boiling points.
TEST(PropertyPackage, BenzeneTolueneKValuesFollowRaoult) {
  auto antoine = [](double a, double b, double c, double t) {
    return std::pow(10.0, a - b / (t + c)) / 750.0617;  // bar
  };
  struct Case { double t, p; double kBenzene, kToluene; double tol; };
  const Case cases[] = {
      {90.0, 1.0, antoine(6.90565, 1211.033, 220.79, 90.0),
       antoine(6.95464, 1344.8, 219.482, 90.0), 0.01},
      {100.0, 2.5, antoine(6.90565, 1211.033, 220.79, 100.0) / 2.5,
       antoine(6.95464, 1344.8, 219.482, 100.0) / 2.5, 0.01},
      {353.24 - 273.15, 1.01325, 1.0, antoine(6.95464, 1344.8, 219.482, 80.09) / 1.01325, 0.01},
      {383.78 - 273.15, 1.01325, antoine(6.90565, 1211.033, 220.79, 110.63) / 1.01325, 1.0, 0.01},
  };
  const PropertyPackage pp = Package({"BENZENE", "TOLUENE"});
  const std::vector<double> x = {0.4, 0.6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const std::vector<Deriv> k = pp.KValues(c.t, c.p, x);
    EXPECT_NEAR(k[0].v / c.kBenzene, 1.0, c.tol);
    EXPECT_NEAR(k[1].v / c.kToluene, 1.0, c.tol);
    // Ideal liquid: exactly Psat/P from the table's own correlation.
    EXPECT_DOUBLE_EQ(k[0].v, VapourPressure(*Get("BENZENE"), c.t) / c.p);
    EXPECT_DOUBLE_EQ(k[1].v, VapourPressure(*Get("TOLUENE"), c.t) / c.p);
  }
}

TEST(PropertyPackage, RachfordRiceSplit) {
  struct Case { double t, p; std::vector<double> z; double betaLo, betaHi; bool twoPhase; };
  const Case cases[] = {
      {95.0, 1.01325, {0.5, 0.5}, 0.0, 1.0, true},
      {105.0, 1.01325, {0.2, 0.8}, 0.0, 1.0, true},
      {85.0, 1.01325, {0.3, 0.7}, -10.0, 0.0, false},   // subcooled: negative flash
      {108.0, 1.01325, {0.9, 0.1}, 1.0, 100.0, false},   // superheated
  };
  const PropertyPackage pp = Package({"BENZENE", "TOLUENE"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const Split s = pp.RachfordRice(c.t, c.p, c.z);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.twoPhase, c.twoPhase);
    EXPECT_GT(s.beta, c.betaLo);
    EXPECT_LT(s.beta, c.betaHi);
    const std::vector<Deriv> k = pp.KValues(c.t, c.p, c.z);
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(s.y[i], k[i].v * s.x[i], 1e-12);
      EXPECT_NEAR((1.0 - s.beta) * s.x[i] + s.beta * s.y[i], c.z[i], 1e-12);
      sx += s.x[i];
      sy += s.y[i];
    }
    EXPECT_NEAR(sx, 1.0, 1e-12);
    EXPECT_NEAR(sy, 1.0, 1e-12);
  }
  // Both K above one: all vapour, no root.
  const Split v = pp.RachfordRice(150.0, 1.0, std::vector<double>{0.5, 0.5});
  EXPECT_EQ(v.beta, 1.0);
  EXPECT_FALSE(v.twoPhase);
  EXPECT_DOUBLE_EQ(v.y[0], 0.5);
  EXPECT_NEAR(v.x[0] + v.x[1], 1.0, 1e-12);
  EXPECT_GT(v.x[1], v.x[0]);
}

// The split at fixed ratios in the wide form, in each of its regions, by
// hand: x alone (ln of the bubble sum), y alone (1 - ln of the dew sum,
// x the incipient liquid), and between them the binary's closed form
// (r = 2 and 1/2 over an equal feed: 1 / (1 + b) = 1/2 / (1 - b/2), b = 1/2);
// a held phase keeps its formula beyond its region; an absent component's
// ratio of 0 reads nothing, a negative ratio has no split; at a bubble or
// dew point within round-off the phase of that side alone.
TEST(PropertyPackage, WideSplitInEachRegion) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> z, r;
    int held;
    double wide;
    std::vector<double> x;
  };
  const Case cases[] = {
      {"x alone", {0.5, 0.5}, {0.5, 1.2}, 0, std::log(0.85), {0.5, 0.5}},
      {"y alone", {0.5, 0.5}, {2.0, 3.0}, 0, 1.0 - std::log(5.0 / 12.0), {0.6, 0.4}},
      {"between", {0.5, 0.5}, {2.0, 0.5}, 0, 0.5, {1.0 / 3.0, 2.0 / 3.0}},
      {"x held above its bubble point", {0.5, 0.5}, {2.0, 3.0}, -1, std::log(2.5), {0.5, 0.5}},
      {"y held below its dew point", {0.5, 0.5}, {0.5, 0.25}, 1, 1.0 - std::log(3.0), {1.0 / 3.0, 2.0 / 3.0}},
      {"an absent component", {1.0, 0.0}, {0.5, 0.0}, 0, std::log(0.5), {1.0, 0.0}},
      {"a negative ratio", {0.5, 0.5}, {2.0, -0.5}, 0, nan, {}},
      // Both sums a few units past 1, where the root's own sum rounds it
      // to an end of (0, 1) or past it: that end's phase alone.
      {"x at its bubble point, the root rounded below 0", {0.16753764324323842, 0.83246235675676161},
       {2.5054516704021319, 0.69701954349214379}, 0, 0.0, {0.16753764324323842, 0.83246235675676161}},
      {"y at its dew point, the root rounded to 1", {0.59783371564041765, 0.40216628435958235},
       {4.5492173554386808, 0.4630129613722615}, 0, 1.0,
       {0.59783371564041765 / 4.5492173554386808, 0.40216628435958235 / 0.4630129613722615}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x(c.z.size(), -1.0);
    const double wide = WideSplit(c.z, c.r, x, c.held);
    if (std::isnan(c.wide)) {
      EXPECT_TRUE(std::isnan(wide));
      continue;
    }
    EXPECT_NEAR(wide, c.wide, 1e-14);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.x[i], 1e-14) << i;
  }
}

// The starts' temperature search: a root from either side of the guess,
// one just above where f has values no more (the steps onto that side
// halved), none where f has no value at the guess or never changes sign.
TEST(PropertyPackage, RisingTemperatureFindsTheRoot) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<double(double)> f;
    double guess, root;
  };
  const Case cases[] = {
      {"above the guess", [](double t) { return t - 37.5; }, 25.0, 37.5},
      {"below the guess", [](double t) { return std::exp(t / 100.0) - 2.0; }, 300.0, 100.0 * std::log(2.0)},
      {"near where values end", [](double t) { return t < 0.0 ? nan : t - 5.0; }, 100.0, 5.0},
      {"no value at the guess", [](double t) { return t > 50.0 ? nan : t; }, 80.0, nan},
      {"no sign change", [](double t) { return std::exp(t / 1000.0); }, 25.0, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double t = RisingTemperature(c.f, c.guess);
    if (std::isnan(c.root))
      EXPECT_TRUE(std::isnan(t)) << t;
    else
      EXPECT_NEAR(t, c.root, 1e-9);
  }
}

// ---- derivatives against central differences ----

using Fn = std::function<std::vector<Deriv>(const PropertyPackage&, double, double,
                                            std::span<const double>)>;

std::vector<Deriv> One(Deriv d) { return {std::move(d)}; }

// usesT and usesP: whether the function reads T and P (and so flags them).
struct Function { const char* name; Fn f; bool usesT = true, usesP = false; };

const std::vector<Function>& Functions() {
  using P = const PropertyPackage&;
  using X = std::span<const double>;
  static const std::vector<Function> fns = {
      {"K", [](P pp, double t, double p, X x) { return pp.KValues(t, p, x); }, true, true},
      {"gamma", [](P pp, double t, double, X x) { return pp.ActivityCoefficients(t, x); }},
      {"Hv", [](P pp, double t, double, X x) { return One(pp.VapourEnthalpy(t, x)); }},
      {"Hl", [](P pp, double t, double, X x) { return One(pp.LiquidEnthalpy(t, x)); }},
      {"Sv", [](P pp, double t, double p, X x) { return One(pp.VapourEntropy(t, p, x)); }, true, true},
      {"Sl", [](P pp, double t, double, X x) { return One(pp.LiquidEntropy(t, x)); }},
      {"Cpv", [](P pp, double t, double, X x) { return One(pp.VapourCp(t, x)); }},
      {"Cvv", [](P pp, double t, double, X x) { return One(pp.VapourCv(t, x)); }},
      {"Cpl", [](P pp, double t, double, X x) { return One(pp.LiquidCp(t, x)); }},
      {"rhoV", [](P pp, double t, double p, X x) { return One(pp.VapourMolarDensity(t, p, x)); }, true, true},
      {"rhoL", [](P pp, double t, double, X x) { return One(pp.LiquidMolarDensity(t, x)); }},
      {"rhoVm", [](P pp, double t, double p, X x) { return One(pp.VapourMassDensity(t, p, x)); }, true, true},
      {"rhoLm", [](P pp, double t, double, X x) { return One(pp.LiquidMassDensity(t, x)); }},
      {"mw", [](P pp, double, double, X x) { return One(pp.MolarWeight(x)); }, false, false},
      {"muL", [](P pp, double t, double, X x) { return One(pp.LiquidViscosity(t, x)); }},
      {"muV", [](P pp, double t, double, X x) { return One(pp.VapourViscosity(t, x)); }},
      {"sigma", [](P pp, double t, double, X x) { return One(pp.SurfaceTension(t, x)); }},
  };
  return fns;
}

TEST(PropertyPackage, DerivativesMatchCentralDifferences) {
  // Water, two aromatics with NRTL binaries to water, and n-hexane, whose
  // liquid viscosity comes from Letsou–Stiel.
  const std::vector<const char*> names = {"WATER", "BENZENE", "TOLUENE", "N-HEXANE"};
  struct Point { double t, p; std::vector<double> x; };
  const Point points[] = {
      {60.0, 3.0, {0.1, 0.3, 0.4, 0.2}},
      {25.0, 1.0, {0.7, 0.1, 0.1, 0.1}},
      {140.0, 0.5, {0.2, 0.3, 0.1, 0.1}},  // Σx = 0.7: normalisation in play
  };
  for (LiquidModel model : {LiquidModel::kIdeal, LiquidModel::kNrtl}) {
    const PropertyPackage pp = Package(names, model);
    for (const Point& pt : points) {
      for (const Function& fn : Functions()) {
        SCOPED_TRACE(std::string(fn.name) + " T=" + std::to_string(pt.t) +
                     (model == LiquidModel::kNrtl ? " NRTL" : " ideal"));
        const std::vector<Deriv> d = fn.f(pp, pt.t, pt.p, pt.x);
        const double hT = 1e-3, hP = 1e-5 * pt.p, hx = 1e-6;
        for (std::size_t r = 0; r < d.size(); ++r) {
          SCOPED_TRACE(r);
          ASSERT_TRUE(std::isfinite(d[r].v));
          // Relative to the derivative, with a floor from the value for
          // derivatives that vanish.
          auto near = [&](double analytic, double fd) {
            EXPECT_NEAR(analytic, fd, 1e-6 * std::abs(analytic) + 1e-9 * std::abs(d[r].v));
          };
          const double fT = (fn.f(pp, pt.t + hT, pt.p, pt.x)[r].v -
                             fn.f(pp, pt.t - hT, pt.p, pt.x)[r].v) / (2 * hT);
          near(d[r].dT, fT);
          const double fP = (fn.f(pp, pt.t, pt.p + hP, pt.x)[r].v -
                             fn.f(pp, pt.t, pt.p - hP, pt.x)[r].v) / (2 * hP);
          near(d[r].dP, fP);
          ASSERT_EQ(d[r].dx.size(), names.size());
          for (std::size_t i = 0; i < names.size(); ++i) {
            std::vector<double> up = pt.x, down = pt.x;
            up[i] += hx;
            down[i] -= hx;
            const double fx = (fn.f(pp, pt.t, pt.p, up)[r].v -
                               fn.f(pp, pt.t, pt.p, down)[r].v) / (2 * hx);
            near(d[r].dx[i], fx);
          }
        }
      }
    }
  }
}

// A mixture of more components than PerComponent holds in place keeps its
// values on the heap: the package of all nineteen molecules, at a state
// where only water, benzene, toluene and n-hexane are present, gives the
// values and slopes of the package of those four, both liquid models.
TEST(PropertyPackage, AMixtureLongerThanHeldInPlaceGivesTheSameProperties) {
  const std::vector<const char*> all = {"WATER",   "N2",       "OXYGEN",   "CARBON-DIOXIDE", "METHANE",
                                        "ETHANE",  "PROPANE",  "N-BUTANE", "N-PENTANE",      "N-HEXANE",
                                        "N-HEPTANE", "BENZENE", "TOLUENE", "METHANOL",       "ETHANOL",
                                        "ARGON",   "HYDROGEN", "CARBON-MONOXIDE", "AMMONIA"};
  ASSERT_GT(all.size(), PerComponent::kInPlace);
  const std::vector<const char*> four = {"WATER", "BENZENE", "TOLUENE", "N-HEXANE"};
  const std::vector<std::size_t> at = {0, 11, 12, 9};  // of each of the four in `all`
  const std::vector<double> x4 = {0.1, 0.3, 0.4, 0.2};
  std::vector<double> x(all.size(), 0.0);
  for (std::size_t i = 0; i < four.size(); ++i) x[at[i]] = x4[i];
  for (LiquidModel model : {LiquidModel::kIdeal, LiquidModel::kNrtl}) {
    const PropertyPackage big = Package(all, model), small = Package(four, model);
    for (const Function& fn : Functions()) {
      SCOPED_TRACE(std::string(fn.name) + (model == LiquidModel::kNrtl ? " NRTL" : " ideal"));
      const std::vector<Deriv> b = fn.f(big, 60.0, 3.0, x), s4 = fn.f(small, 60.0, 3.0, x4);
      // One row per component (K, gamma) or one in all.
      const bool perComponent = b.size() == all.size();
      ASSERT_EQ(s4.size(), perComponent ? four.size() : 1u);
      for (std::size_t r = 0; r < s4.size(); ++r) {
        const Deriv& e = b[perComponent ? at[r] : 0];
        const Deriv& d = s4[r];
        auto same = [](double u, double v) { EXPECT_NEAR(u, v, 1e-12 * std::max(1.0, std::fabs(v))); };
        same(e.v, d.v);
        same(e.dT, d.dT);
        same(e.dP, d.dP);
        ASSERT_EQ(e.dx.size(), all.size());
        for (std::size_t i = 0; i < four.size(); ++i) same(e.dx[at[i]], d.dx[i]);
      }
    }
  }
}

// Values held in place up to kInPlace and on the heap past it: copies
// and moves between the two keep every value, and leave the source of a
// move empty.
TEST(PropertyPackage, PerComponentKeepsItsValuesInPlaceAndOnTheHeap) {
  const std::size_t sizes[] = {0, 3, PerComponent::kInPlace, PerComponent::kInPlace + 1, 40};
  auto filled = [](std::size_t n, double from) {
    PerComponent v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = from + static_cast<double>(i);
    return v;
  };
  auto holds = [](const PerComponent& v, std::size_t n, double from) {
    ASSERT_EQ(v.size(), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(v[i], from + static_cast<double>(i)) << i;
  };
  for (std::size_t n : sizes)
    for (std::size_t m : sizes) {
      SCOPED_TRACE(std::to_string(n) + " over " + std::to_string(m));
      const PerComponent a = filled(n, 1.0);
      PerComponent copy(a);
      holds(copy, n, 1.0);
      PerComponent b = filled(m, 100.0);
      b = a;
      holds(b, n, 1.0);
      b = b;  // NOLINT: a copy onto itself keeps it
      holds(b, n, 1.0);
      PerComponent c = filled(m, 100.0);
      c = std::move(b);
      holds(c, n, 1.0);
      EXPECT_EQ(b.size(), 0u);  // NOLINT: moved from
      PerComponent d(std::move(c));
      holds(d, n, 1.0);
      d.assign(m, 7.0);
      ASSERT_EQ(d.size(), m);
      for (double e : d) EXPECT_EQ(e, 7.0);
      const std::span<const double> view = a;
      EXPECT_EQ(view.size(), n);
      EXPECT_EQ(view.data(), a.data());
    }
}

// A liquid's bubble point at P: the equilibrium ratios there sum to 1
// over its fractions, whatever the guess; its slopes by P and each
// fraction match central differences (it depends on no temperature); no
// value where a fraction is not finite.  Benzene and toluene at 1 atm
// boil near 80 and 111 C alone; with NRTL beside water, and a sum of
// fractions below 1.
TEST(PropertyPackage, BubbleTemperatureSumsTheRatiosToOne) {
  struct Point { std::vector<const char*> names; LiquidModel model; double p; std::vector<double> x; };
  const Point points[] = {
      {{"BENZENE", "TOLUENE"}, LiquidModel::kIdeal, 1.01325, {1.0, 0.0}},
      {{"BENZENE", "TOLUENE"}, LiquidModel::kIdeal, 1.01325, {0.0, 1.0}},
      {{"BENZENE", "TOLUENE"}, LiquidModel::kIdeal, 3.0, {0.4, 0.6}},
      {{"METHANOL", "WATER"}, LiquidModel::kIdeal, 3.0, {0.5, 0.5}},
      {{"WATER", "BENZENE", "TOLUENE"}, LiquidModel::kNrtl, 2.0, {0.2, 0.3, 0.4}},
  };
  for (const Point& pt : points) {
    const PropertyPackage pp = Package(pt.names, pt.model);
    SCOPED_TRACE(std::string(pt.names[0]) + " P=" + std::to_string(pt.p));
    const Deriv tb = pp.BubbleTemperature(pt.p, pt.x, 25.0);
    ASSERT_TRUE(tb.valid);
    for (double guess : {-50.0, 300.0}) EXPECT_NEAR(pp.BubbleTemperature(pt.p, pt.x, guess).v, tb.v, 1e-10);
    const std::vector<Deriv> k = pp.KValues(tb.v, pt.p, pt.x);
    double sum = 0.0;
    for (std::size_t i = 0; i < pt.x.size(); ++i) sum += pt.x[i] * k[i].v;
    EXPECT_NEAR(sum, 1.0, 1e-13);
    EXPECT_EQ(tb.dT, 0.0);
    const double hP = 1e-5 * pt.p, hx = 1e-6;
    const double fP =
        (pp.BubbleTemperature(pt.p + hP, pt.x, 25.0).v - pp.BubbleTemperature(pt.p - hP, pt.x, 25.0).v) / (2 * hP);
    EXPECT_NEAR(tb.dP, fP, 1e-6 * std::abs(tb.dP));
    ASSERT_EQ(tb.dx.size(), pt.x.size());
    for (std::size_t i = 0; i < pt.x.size(); ++i) {
      std::vector<double> up = pt.x, down = pt.x;
      up[i] += hx;
      down[i] -= hx;
      const double fx = (pp.BubbleTemperature(pt.p, up, 25.0).v - pp.BubbleTemperature(pt.p, down, 25.0).v) / (2 * hx);
      EXPECT_NEAR(tb.dx[i], fx, 1e-6 * std::abs(tb.dx[i]) + 1e-6) << i;
    }
  }
  const PropertyPackage bt = Package({"BENZENE", "TOLUENE"});
  EXPECT_NEAR(bt.BubbleTemperature(1.01325, std::vector<double>{1.0, 0.0}, 25.0).v, 80.1, 0.5);
  EXPECT_NEAR(bt.BubbleTemperature(1.01325, std::vector<double>{0.0, 1.0}, 25.0).v, 110.6, 0.5);
  EXPECT_FALSE(bt.BubbleTemperature(1.0, std::vector<double>{std::nan(""), 0.5}, 25.0).valid);
  EXPECT_FALSE(bt.BubbleTemperature(std::nan(""), std::vector<double>{0.5, 0.5}, 25.0).valid);
}

// ---- pure and mixture values ----

// Handbook values at 25 °C unless stated; the tolerances are the accuracy
// the correlations reach for these liquids (Sastri–Rao runs about 12 % low
// for water at 100 °C).
TEST(PropertyPackage, LiquidPropertiesAgainstHandbookValues) {
  enum What { kDensity, kViscosity, kSurfaceTension, kCp };
  struct Case { const char* name; What what; double t, expected, relTol; };
  const Case cases[] = {
      {"WATER", kDensity, 25.0, 997.0, 0.002},
      {"WATER", kViscosity, 25.0, 0.890, 0.01},
      {"WATER", kViscosity, 75.0, 0.378, 0.03},
      {"WATER", kSurfaceTension, 25.0, 0.0720, 0.05},
      {"WATER", kSurfaceTension, 100.0, 0.0589, 0.15},
      {"WATER", kCp, 25.0, 75.3, 0.10},
      {"BENZENE", kViscosity, 25.0, 0.604, 0.01},
      {"BENZENE", kSurfaceTension, 25.0, 0.0282, 0.05},
      {"BENZENE", kCp, 25.0, 136.0, 0.05},
      {"TOLUENE", kSurfaceTension, 25.0, 0.0278, 0.05},
      {"METHANOL", kSurfaceTension, 25.0, 0.0221, 0.05},
      {"ETHANOL", kSurfaceTension, 25.0, 0.0220, 0.05},
      {"N-HEXANE", kSurfaceTension, 25.0, 0.0179, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(c.what)) + " " +
                 std::to_string(c.t));
    const PropertyPackage pp = Package({c.name});
    const std::vector<double> x = {1.0};
    const double value = c.what == kDensity          ? pp.LiquidMassDensity(c.t, x).v
                         : c.what == kViscosity      ? pp.LiquidViscosity(c.t, x).v
                         : c.what == kSurfaceTension ? pp.SurfaceTension(c.t, x).v
                                                     : pp.LiquidCp(c.t, x).v;
    EXPECT_NEAR(value / c.expected, 1.0, c.relTol);
  }
}

// Mixture values from the pure-component values of one-component packages:
// volumes add, ln μ and σ mix by mole fraction, Herning–Zipperer for the
// gas; a composition off its sum gives the same as the normalised one.
TEST(PropertyPackage, MixingRulesOnPureValues) {
  const std::vector<const char*> names = {"WATER", "BENZENE", "N-HEXANE"};
  const PropertyPackage mix = Package(names);
  const double t = 50.0;
  struct Pure { double rho, mu, sigma, muV, mw; };
  std::vector<Pure> pure;
  for (const char* n : names) {
    const PropertyPackage pp = Package({n});
    const std::vector<double> one = {1.0};
    pure.push_back({pp.LiquidMolarDensity(t, one).v, pp.LiquidViscosity(t, one).v,
                    pp.SurfaceTension(t, one).v, pp.VapourViscosity(t, one).v, Get(n)->mw});
  }
  for (const std::vector<double>& x : {std::vector<double>{0.2, 0.5, 0.3},
                                       std::vector<double>{0.1, 0.25, 0.15}}) {
    double sum = 0.0;
    for (double v : x) sum += v;
    double vol = 0.0, lnMu = 0.0, sigma = 0.0, num = 0.0, den = 0.0, mw = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      const double xi = x[i] / sum;
      vol += xi / pure[i].rho;
      lnMu += xi * std::log(pure[i].mu);
      sigma += xi * pure[i].sigma;
      num += xi * std::sqrt(pure[i].mw) * pure[i].muV;
      den += xi * std::sqrt(pure[i].mw);
      mw += xi * pure[i].mw;
    }
    SCOPED_TRACE(sum);
    EXPECT_NEAR(mix.LiquidMolarDensity(t, x).v * vol, 1.0, 1e-13);
    EXPECT_NEAR(mix.LiquidMassDensity(t, x).v * vol / mw, 1.0, 1e-13);
    EXPECT_NEAR(std::log(mix.LiquidViscosity(t, x).v), lnMu, 1e-13);
    EXPECT_NEAR(mix.SurfaceTension(t, x).v / sigma, 1.0, 1e-13);
    EXPECT_NEAR(mix.VapourViscosity(t, x).v / (num / den), 1.0, 1e-13);
    EXPECT_NEAR(mix.MolarWeight(x).v / mw, 1.0, 1e-13);
  }
  // Vapour molar density: P/(R T) whatever the composition.
  EXPECT_NEAR(mix.VapourMolarDensity(t, 2.0, std::vector<double>{0.2, 0.5, 0.3}).v,
              2.0 / (kGasConstantBar * (t + 273.15)), 1e-14);
}

TEST(PropertyPackage, VapourViscosityAgainstHandbookValues) {
  struct Case { const char* name; double t; double expected; double relTol; };
  const Case cases[] = {
      {"NITROGEN", 26.85, 0.01787, 0.03},
      {"METHANE", 26.85, 0.01120, 0.05},
      {"BENZENE", 100.0, 0.00925, 0.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PropertyPackage pp = Package({c.name});
    EXPECT_NEAR(pp.VapourViscosity(c.t, std::vector<double>{1.0}).v / c.expected, 1.0, c.relTol);
  }
}

TEST(PropertyPackage, EnthalpyReferenceAndHeatCapacities) {
  const PropertyPackage pp = Package({"WATER", "BENZENE"});
  const ComponentData& w = *Get("WATER");
  const std::vector<double> pureWater = {1.0, 0.0}, mix = {0.3, 0.7};
  // Ideal gas at 25 °C sits on the heat of formation; the liquid is one
  // heat of vaporisation below.
  EXPECT_DOUBLE_EQ(pp.VapourEnthalpy(25.0, pureWater).v, w.dhf);
  EXPECT_NEAR(pp.VapourEnthalpy(100.0, pureWater).v - pp.LiquidEnthalpy(100.0, pureWater).v,
              HeatOfVaporisation(w, 100.0), 1e-15);
  for (double t : {10.0, 80.0, 200.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(pp.VapourCp(t, mix).v, pp.VapourEnthalpy(t, mix).dT * 1e6, 1e-9);
    EXPECT_NEAR(pp.LiquidCp(t, mix).v, pp.LiquidEnthalpy(t, mix).dT * 1e6, 1e-9);
    EXPECT_NEAR(pp.VapourCp(t, mix).v - pp.VapourCv(t, mix).v, kGasConstant, 1e-12);
  }
}

// The least enthalpy of each component in the cold, against a scan of
// its liquid's and vapour's in steps of 0.01 K from 1 K to its critical
// point: at 1 K for every measured component but benzene, whose Cp fit
// below 0 near 0 K turns its liquid's enthalpy down to its least at
// 7.3 K, where the liquid's heat capacity is 0.
TEST(PropertyPackage, LeastEnthalpiesInTheCold) {
  std::vector<const ComponentData*> all;
  for (const ComponentData& c : AllComponents()) all.push_back(&c);
  const PropertyPackage pp(all);
  const std::vector<double> least = pp.LeastEnthalpies(-273.15);
  ASSERT_EQ(least.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i]->name);
    const PropertyPackage one({all[i]});
    const std::vector<double> x = {1.0};
    double scanned = INFINITY, at = NAN;
    for (int k = 0; 1.0 + 0.01 * k <= all[i]->tc; ++k) {
      const double t = -272.15 + 0.01 * k, h = one.LiquidEnthalpy(t, x).v;
      EXPECT_GE(one.VapourEnthalpy(t, x).v, h);
      if (h < scanned) scanned = h, at = t;
    }
    EXPECT_LE(least[i], scanned);
    EXPECT_NEAR(least[i], scanned, 1e-12);
    if (std::string(all[i]->name) == "BENZENE") {
      EXPECT_NEAR(at + 273.15, 7.3, 0.05);
      EXPECT_LT(least[i], one.LiquidEnthalpy(-273.15, x).v - 9e-6);
      EXPECT_NEAR(one.LiquidCp(at, x).v, 0.0, 1e-2);
    } else {
      EXPECT_EQ(least[i], one.LiquidEnthalpy(-273.15, x).v);
    }
  }
}

// The least enthalpies are kept from one ask to the next by the
// component's data, not by where the data lie: data changed in place
// (here water's with a tenth more heat of vaporisation) give their own
// least, the scan's of 0.01 K steps, and set back give water's again.
TEST(PropertyPackage, LeastEnthalpiesFollowTheComponentsData) {
  const ComponentData& water = *FindComponent("WATER");
  auto scanned = [](const ComponentData& c) {
    const PropertyPackage one({&c});
    const std::vector<double> x = {1.0};
    double least = INFINITY;
    for (int k = 0; 1.0 + 0.01 * k <= c.tc; ++k) least = std::min(least, one.LiquidEnthalpy(-272.15 + 0.01 * k, x).v);
    return least;
  };
  auto least = [](const ComponentData& c) { return PropertyPackage({&c}).LeastEnthalpies(-273.15).front(); };
  const double own = least(water);
  ComponentData data = water;
  EXPECT_EQ(least(data), own);
  data.dhvap *= 1.1;
  const double wetter = least(data);
  EXPECT_LT(wetter, own - 1e-3);
  EXPECT_NEAR(wetter, scanned(data), 1e-12);
  data = water;
  EXPECT_EQ(least(data), own);
}

// Liquid and vapour component Gibbs energies, G_i = ∂H/∂n_i − T ∂S/∂n_i
// (the −R of ∂(n ln n) appears on both sides), agree wherever y_i = K_i x_i.
TEST(PropertyPackage, ComponentGibbsEnergiesAgreeAtEquilibrium) {
  struct Case { LiquidModel model; double t, p; std::vector<double> x; };
  const Case cases[] = {
      {LiquidModel::kIdeal, 95.0, 1.01325, {0.4, 0.5, 0.1}},
      {LiquidModel::kIdeal, 150.0, 6.0, {0.1, 0.1, 0.8}},
      {LiquidModel::kNrtl, 70.0, 0.8, {0.3, 0.5, 0.2}},
      {LiquidModel::kNrtl, 40.0, 2.0, {0.98, 0.01, 0.01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const PropertyPackage pp = Package({"WATER", "BENZENE", "TOLUENE"}, c.model);
    const std::vector<Deriv> k = pp.KValues(c.t, c.p, c.x);
    std::vector<double> y(3);
    for (std::size_t i = 0; i < 3; ++i) y[i] = k[i].v * c.x[i];
    const double tK = c.t + 273.15;
    const Deriv hl = pp.LiquidEnthalpy(c.t, c.x), sl = pp.LiquidEntropy(c.t, c.x);
    const Deriv hv = pp.VapourEnthalpy(c.t, y), sv = pp.VapourEntropy(c.t, c.p, y);
    for (std::size_t i = 0; i < 3; ++i) {
      const double gl = hl.dx[i] - tK * sl.dx[i] * 1e-6;
      const double gv = hv.dx[i] - tK * sv.dx[i] * 1e-6;
      EXPECT_NEAR(gl, gv, 1e-10) << "component " << i;
    }
  }
}

// ---- NRTL ----

// Two liquids from the water–aromatic binaries: equal x_i γ_i in both,
// compositions close to the mutual solubilities at 25 °C.
TEST(PropertyPackage, NrtlSplitsWaterAndAromaticsIntoTwoLiquids) {
  struct Case { const char* organic; double organicInWater, waterInOrganic; };
  const Case cases[] = {
      {"BENZENE", 4.1e-4, 2.7e-3},
      {"TOLUENE", 1.02e-4, 1.7e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.organic);
    const PropertyPackage pp = Package({"WATER", c.organic}, LiquidModel::kNrtl);
    // Unknowns: u = ln(organic in the water phase), v = ln(water in the
    // organic phase). Residuals: ln(x γ) differences of both components.
    auto residual = [&](double u, double v) {
      const std::vector<double> a = {1.0 - std::exp(u), std::exp(u)};
      const std::vector<double> b = {std::exp(v), 1.0 - std::exp(v)};
      const std::vector<Deriv> ga = pp.ActivityCoefficients(25.0, a);
      const std::vector<Deriv> gb = pp.ActivityCoefficients(25.0, b);
      return std::vector<double>{std::log(a[0] * ga[0].v) - std::log(b[0] * gb[0].v),
                                 std::log(a[1] * ga[1].v) - std::log(b[1] * gb[1].v)};
    };
    double u = std::log(1e-3), v = std::log(1e-2);
    for (int it = 0; it < 50; ++it) {
      const std::vector<double> f = residual(u, v);
      const double h = 1e-7;
      const std::vector<double> fu = residual(u + h, v), fv = residual(u, v + h);
      const double j00 = (fu[0] - f[0]) / h, j01 = (fv[0] - f[0]) / h;
      const double j10 = (fu[1] - f[1]) / h, j11 = (fv[1] - f[1]) / h;
      const double det = j00 * j11 - j01 * j10;
      double du = -(j11 * f[0] - j01 * f[1]) / det, dv = -(-j10 * f[0] + j00 * f[1]) / det;
      const double step = std::max(std::abs(du), std::abs(dv));
      if (step > 1.0) du /= step, dv /= step;
      u += du;
      v += dv;
    }
    const std::vector<double> f = residual(u, v);
    EXPECT_NEAR(f[0], 0.0, 1e-10);
    EXPECT_NEAR(f[1], 0.0, 1e-10);
    EXPECT_NEAR(std::exp(u) / c.organicInWater, 1.0, 0.01);
    EXPECT_NEAR(std::exp(v) / c.waterInOrganic, 1.0, 0.01);
  }
  // Benzene–toluene has no binary: ideal whatever the model.
  const PropertyPackage bt = Package({"BENZENE", "TOLUENE"}, LiquidModel::kNrtl);
  for (const Deriv& g : bt.ActivityCoefficients(50.0, std::vector<double>{0.3, 0.7})) {
    EXPECT_DOUBLE_EQ(g.v, 1.0);
    EXPECT_DOUBLE_EQ(g.dT, 0.0);
  }
}

// A component absent from the liquid (x = 0) leaves the others' activity
// coefficients as they are: the pairs present alone, in a package of a few
// components and in one of every component the package offers (past the
// size whose working values the call keeps on the stack).
TEST(PropertyPackage, NrtlAbsentComponentsLeaveThePairsCoefficients) {
  struct Pair { const char* a; const char* b; double xa, tC; };
  const Pair pairs[] = {{"WATER", "TOLUENE", 0.999, 25.0},
                        {"N-HEXANE", "WATER", 2e-4, 40.0},
                        {"WATER", "PROPANE", 0.5, 30.0},
                        {"BENZENE", "WATER", 0.3, 60.0}};
  const std::vector<const char*> few = {"N2", "WATER", "TOLUENE", "PROPANE", "N-HEXANE", "BENZENE"};
  const std::vector<const char*> every = {"WATER", "N2", "OXYGEN", "CARBON-DIOXIDE", "METHANE", "ETHANE",
                                          "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE", "N-HEPTANE",
                                          "BENZENE", "TOLUENE", "METHANOL", "ETHANOL", "ARGON", "HYDROGEN",
                                          "CARBON-MONOXIDE", "AMMONIA"};
  ASSERT_GT(every.size(), 16u);
  for (const Pair& p : pairs)
    for (const std::vector<const char*>* names : {&few, &every}) {
      SCOPED_TRACE(std::string(p.a) + "/" + p.b + " among " + std::to_string(names->size()));
      const PropertyPackage pair = Package({p.a, p.b}, LiquidModel::kNrtl);
      const PropertyPackage wide = Package(*names, LiquidModel::kNrtl);
      std::size_t ia = 0, ib = 0;
      for (std::size_t i = 0; i < names->size(); ++i) {
        if (std::string((*names)[i]) == p.a) ia = i;
        if (std::string((*names)[i]) == p.b) ib = i;
      }
      std::vector<double> x(names->size(), 0.0);
      x[ia] = p.xa, x[ib] = 1.0 - p.xa;
      const std::vector<Deriv> g2 = pair.ActivityCoefficients(p.tC, std::vector<double>{p.xa, 1.0 - p.xa});
      const std::vector<Deriv> gw = wide.ActivityCoefficients(p.tC, x);
      ASSERT_EQ(gw.size(), names->size());
      const std::size_t at[2] = {ia, ib};
      EXPECT_GT(std::abs(g2[0].v - 1.0) + std::abs(g2[1].v - 1.0), 1e-3) << "the pair is not ideal";
      for (int k = 0; k < 2; ++k) {
        const Deriv& w = gw[at[k]];
        EXPECT_NEAR(w.v, g2[k].v, 1e-13 * g2[k].v);
        EXPECT_NEAR(w.dT, g2[k].dT, 1e-13 * std::abs(g2[k].dT) + 1e-300);
        for (int m = 0; m < 2; ++m) EXPECT_NEAR(w.dx[at[m]], g2[k].dx[m], 1e-12 * std::abs(g2[k].dx[m]));
        EXPECT_TRUE(w.valid);
      }
    }
}

// ---- bad input ----

TEST(PropertyPackage, BadInputGivesFiniteValuesAndAFlag) {
  const PropertyPackage pp = Package({"WATER", "BENZENE"}, LiquidModel::kNrtl);
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // badT, badP, badX: which input should raise the flag.
  struct Case { const char* what; double t, p; std::vector<double> x; bool badT, badP, badX; };
  const Case cases[] = {
      {"NaN temperature", nan, 1.0, {0.5, 0.5}, true, false, false},
      {"below absolute zero", -300.0, 1.0, {0.5, 0.5}, true, false, false},
      {"infinite pressure", 25.0, inf, {0.5, 0.5}, false, true, false},
      {"NaN fraction", 25.0, 1.0, {nan, 0.5}, false, false, true},
      {"zero pressure", 25.0, 0.0, {0.5, 0.5}, false, false, false},
      {"negative pressure", 25.0, -2.0, {0.5, 0.5}, false, false, false},
      {"vanished phase", 25.0, 1.0, {0.0, 0.0}, false, false, false},
      {"negative sum", 25.0, 1.0, {-0.2, 0.1}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Function& fn : Functions()) {
      SCOPED_TRACE(fn.name);
      for (const Deriv& d : fn.f(pp, c.t, c.p, c.x)) {
        EXPECT_TRUE(std::isfinite(d.v) && std::isfinite(d.dT) && std::isfinite(d.dP));
        for (double e : d.dx) EXPECT_TRUE(std::isfinite(e));
        EXPECT_EQ(d.valid, !((c.badT && fn.usesT) || (c.badP && fn.usesP) || c.badX));
      }
    }
    for (const Deriv& d : {pp.LiquidMolarDensity(c.t, c.x), pp.VapourMolarDensity(c.t, c.p, c.x),
                           pp.LiquidMassDensity(c.t, c.x), pp.MolarWeight(c.x)})
      EXPECT_GT(d.v, 0.0);
    const Split s = pp.RachfordRice(c.t, c.p, c.x);
    EXPECT_TRUE(std::isfinite(s.beta));
    EXPECT_EQ(s.valid, !(c.badT || c.badP || c.badX));
  }
  // A vanished phase takes equal fractions.
  EXPECT_DOUBLE_EQ(pp.MolarWeight(std::vector<double>{0.0, 0.0}).v,
                   0.5 * (Get("WATER")->mw + Get("BENZENE")->mw));
}

}  // namespace
