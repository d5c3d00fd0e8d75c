// The base library's property-package routines of the Ferrant stand-in:
// values against the package and handbook numbers, the composition rules
// (shorter than the list, vanished, polymer left out), analytic slopes
// against central differences, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_equations.h"
#include "tests/routines/routine_call.h"

DECLARE_ROUTINE(KR55IF_spcp_mol_liq)
DECLARE_ROUTINE(KR55IF_spcp_mol_liqp)
DECLARE_ROUTINE(KR55IF_spcp_mol_vap)
DECLARE_ROUTINE(KR55IF_spcv_mol_vap)
DECLARE_ROUTINE(KR55IF_spdens_mass_liq)
DECLARE_ROUTINE(KR55IF_spdens_mol_liqp)
DECLARE_ROUTINE(KR55IF_spsurf_tens)
DECLARE_ROUTINE(KR55IF_spsurf_tensy)
DECLARE_ROUTINE(KR55IF_spvisc_liq)
DECLARE_ROUTINE(KR55IF_spvisc_mol_liqp)
DECLARE_ROUTINE(KR55IF_spvisc_vap)

namespace {

constexpr double kR = 8.31446261815324;  // kJ/(kmol·K)

// The shape of a routine's inputs after T, P and the composition.
enum class Shape { kPlain, kVapourToo, kPolymer };

// One call's input values, in argument order.
struct Point {
  double t, p;
  std::vector<double> x;
  std::vector<double> y = {};           // the vapour, for kVapourToo
  double zmom = 2.0, smom = 5.0;        // polymer moments, for kPolymer
  std::vector<double> segments = {};    // segment flows, for kPolymer

  // The input values flattened as the routine numbers them.
  std::vector<double> Flat(Shape shape) const {
    std::vector<double> f = {t, p};
    f.insert(f.end(), x.begin(), x.end());
    if (shape == Shape::kVapourToo) f.insert(f.end(), y.begin(), y.end());
    if (shape == Shape::kPolymer) {
      f.push_back(zmom);
      f.insert(f.end(), segments.begin(), segments.end());
      f.push_back(smom);
    }
    return f;
  }
  // The point with flat input value v changed to z.
  Point With(Shape shape, size_t v, double z) const {
    std::vector<double> f = Flat(shape);
    f[v] = z;
    Point q = *this;
    size_t i = 0;
    q.t = f[i++];
    q.p = f[i++];
    for (auto& e : q.x) e = f[i++];
    if (shape == Shape::kVapourToo)
      for (auto& e : q.y) e = f[i++];
    if (shape == Shape::kPolymer) {
      q.zmom = f[i++];
      for (auto& e : q.segments) e = f[i++];
      q.smom = f[i++];
    }
    return q;
  }
};

RoutineCall Call(RoutineFn fn, Shape shape, const Point& at, int callType = 4) {
  RoutineCall c;
  c.Real(at.t).Real(at.p).RealArray(at.x, {static_cast<int>(at.x.size())});
  if (shape == Shape::kVapourToo) c.RealArray(at.y, {static_cast<int>(at.y.size())});
  if (shape == Shape::kPolymer) {
    c.Real(at.zmom).RealArray(at.segments, {static_cast<int>(at.segments.size())}).Real(at.smom);
  }
  c.Outputs({0});
  c.Run(fn, callType);
  return c;
}

// The package over these names, and a property of it.
enum class Prop { kLiqCp, kVapCp, kVapCv, kLiqRho, kLiqRhoMol, kSigma, kLiqVisc, kVapVisc };

ferrant::Deriv FromPackage(Prop prop, const std::vector<std::string>& names, double t,
                           const std::vector<double>& x) {
  std::vector<const ferrant::ComponentData*> comps;
  for (const auto& n : names) comps.push_back(ferrant::FindComponent(n.c_str()));
  const ferrant::PropertyPackage p(comps);
  switch (prop) {
    case Prop::kLiqCp: return p.LiquidCp(t, x);
    case Prop::kVapCp: return p.VapourCp(t, x);
    case Prop::kVapCv: return p.VapourCv(t, x);
    case Prop::kLiqRho: return p.LiquidMassDensity(t, x);
    case Prop::kLiqRhoMol: return p.LiquidMolarDensity(t, x);
    case Prop::kSigma: return p.SurfaceTension(t, x);
    case Prop::kLiqVisc: return p.LiquidViscosity(t, x);
    case Prop::kVapVisc: return p.VapourViscosity(t, x);
  }
  return {};
}

struct Routine {
  const char* name;
  RoutineFn fn;
  Shape shape;
  Prop prop;
};

const Routine kRoutines[] = {
    {"cp_mol_liq", KR55IF_spcp_mol_liq, Shape::kPlain, Prop::kLiqCp},
    {"cp_mol_liqp", KR55IF_spcp_mol_liqp, Shape::kPolymer, Prop::kLiqCp},
    {"cp_mol_vap", KR55IF_spcp_mol_vap, Shape::kPlain, Prop::kVapCp},
    {"cv_mol_vap", KR55IF_spcv_mol_vap, Shape::kPlain, Prop::kVapCv},
    {"dens_mass_liq", KR55IF_spdens_mass_liq, Shape::kPlain, Prop::kLiqRho},
    {"dens_mol_liqp", KR55IF_spdens_mol_liqp, Shape::kPolymer, Prop::kLiqRhoMol},
    {"surf_tens", KR55IF_spsurf_tens, Shape::kPlain, Prop::kSigma},
    {"surf_tensy", KR55IF_spsurf_tensy, Shape::kVapourToo, Prop::kSigma},
    {"visc_liq", KR55IF_spvisc_liq, Shape::kPlain, Prop::kLiqVisc},
    {"visc_mol_liqp", KR55IF_spvisc_mol_liqp, Shape::kPolymer, Prop::kLiqVisc},
    {"visc_vap", KR55IF_spvisc_vap, Shape::kPlain, Prop::kVapVisc},
};

// A point of the right shape for the routine: vapour composition and
// polymer attributes filled in.
Point Shaped(const Routine& r, Point at) {
  if (r.shape == Shape::kVapourToo && at.y.empty()) {
    at.y.assign(at.x.size(), 0.0);
    if (!at.y.empty()) at.y[0] = 1.0;
  }
  if (r.shape == Shape::kPolymer && at.segments.empty()) at.segments = {0.3, 0.7};
  return at;
}

// A component list and a point to call every routine at.
struct ListPoint {
  const char* what;
  std::vector<std::string> list;
  Point at;
};

// Calls every routine at every case's point, shaped for the routine, with
// the case's list open, and hands each call that succeeded to `check`.
template <size_t N, class Check>
void CallEveryRoutine(const ListPoint (&cases)[N], Check check) {
  for (const auto& r : kRoutines) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.name) + ", " + c.what);
      OpenComponents(c.list);
      const Point at = Shaped(r, c.at);
      const RoutineCall got = Call(r.fn, r.shape, at);
      ASSERT_FALSE(got.Failed());
      check(r, c, at, got);
    }
  }
}

// Every routine equals the package's property over the listed components,
// value and slopes, at liquid-like and vapour-like points.
TEST(FerrantPackageRoutines, ValuesAndSlopesAreThePackages) {
  const ListPoint cases[] = {
      {"water and methanol at 25 °C", {"WATER", "METHANOL"}, {25.0, 1.01325, {0.7, 0.3}}},
      {"benzene and toluene at 80 °C", {"BENZENE", "TOLUENE"}, {80.0, 2.0, {0.4, 0.6}}},
      {"three components, not normalised", {"N-HEXANE", "ETHANOL", "WATER"},
       {40.0, 5.0, {0.2, 0.5, 0.2}}},
  };
  CallEveryRoutine(cases, [](const Routine& r, const ListPoint& c, const Point& at,
                             const RoutineCall& got) {
    const ferrant::Deriv want = FromPackage(r.prop, c.list, at.t, at.x);
    EXPECT_DOUBLE_EQ(got.Out(0), want.v);
    EXPECT_GT(got.Out(0), 0.0);
    EXPECT_DOUBLE_EQ(got.D(0, 0), want.dT);
    EXPECT_DOUBLE_EQ(got.D(0, 1), want.dP);
    for (size_t k = 0; k < at.x.size(); ++k)
      EXPECT_DOUBLE_EQ(got.D(0, 2 + static_cast<int>(k)), want.dx[k]) << "fraction " << k + 1;
    // Whatever follows the composition (vapour, polymer) has no slope.
    for (int v = 2 + static_cast<int>(at.x.size()); v < got.InputValues(); ++v)
      EXPECT_EQ(got.D(0, v), 0.0) << "input value " << v;
  });
  OpenComponents({});
}

// Handbook values the package meets at 25 °C and 1 atm, and the ideal
// gas's Cv = Cp - R.
TEST(FerrantPackageRoutines, HandValues) {
  struct Case {
    const char* what;
    RoutineFn fn;
    std::vector<std::string> list;
    std::vector<double> x;
    double value, tolerance;
  } cases[] = {
      {"water density, kg/m³", KR55IF_spdens_mass_liq, {"WATER"}, {1.0}, 997.0, 0.01 * 997.0},
      {"water molar density, kmol/m³", KR55IF_spdens_mol_liqp, {"WATER"}, {1.0}, 997.0 / 18.015,
       0.01 * 55.3},
      {"water viscosity, cP", KR55IF_spvisc_liq, {"WATER"}, {1.0}, 0.890, 0.01 * 0.890},
      {"water surface tension, N/m (3.5 % low)", KR55IF_spsurf_tens, {"WATER"}, {1.0}, 0.0720,
       0.04 * 0.0720},
      {"nitrogen Cp, kJ/(kmol·K)", KR55IF_spcp_mol_vap, {"NITROGEN"}, {1.0}, 29.12, 0.01 * 29.12},
      {"nitrogen Cv", KR55IF_spcv_mol_vap, {"NITROGEN"}, {1.0}, 29.12 - kR, 0.01 * 29.12},
      {"nitrogen viscosity, cP", KR55IF_spvisc_vap, {"NITROGEN"}, {1.0}, 0.0178, 0.03 * 0.0178},
      {"water liquid Cp (9 % high)", KR55IF_spcp_mol_liq, {"WATER"}, {1.0}, 75.3, 0.12 * 75.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenComponents(c.list);
    Point at{25.0, 1.01325, c.x};
    const Shape shape = c.fn == KR55IF_spdens_mol_liqp ? Shape::kPolymer : Shape::kPlain;
    if (shape == Shape::kPolymer) at.segments = {1.0};
    const RoutineCall r = Call(c.fn, shape, at);
    ASSERT_FALSE(r.Failed());
    EXPECT_NEAR(r.Out(0), c.value, c.tolerance);
  }

  // Cv is Cp less R, slopes alike but for R's fraction, at any point.
  OpenComponents({"NITROGEN", "METHANE", "WATER"});
  for (double t : {-50.0, 25.0, 400.0}) {
    SCOPED_TRACE(t);
    const Point at{t, 3.0, {0.5, 0.3, 0.2}};
    const RoutineCall cp = Call(KR55IF_spcp_mol_vap, Shape::kPlain, at);
    const RoutineCall cv = Call(KR55IF_spcv_mol_vap, Shape::kPlain, at);
    EXPECT_NEAR(cv.Out(0), cp.Out(0) - kR, 1e-10);
    EXPECT_DOUBLE_EQ(cv.D(0, 0), cp.D(0, 0));
    for (int v = 2; v < 5; ++v) EXPECT_NEAR(cv.D(0, v), cp.D(0, v) - kR, 1e-10);
  }
  OpenComponents({});
}

// Each analytic slope against a central difference, inside the ranges and
// at a vanished phase.
TEST(FerrantPackageRoutines, SlopesMatchDifferences) {
  const ListPoint cases[] = {
      {"water-ethanol", {"WATER", "ETHANOL"}, {30.0, 1.5, {0.6, 0.4}}},
      {"light gases, hot", {"NITROGEN", "CARBON-DIOXIDE", "METHANE"}, {250.0, 10.0, {0.7, 0.1, 0.2}}},
      {"hydrocarbons, cold", {"N-PENTANE", "TOLUENE"}, {-10.0, 1.0, {0.25, 0.75}}},
  };
  CallEveryRoutine(cases, [](const Routine& r, const ListPoint&, const Point& at,
                             const RoutineCall& got) {
    const std::vector<double> flat = at.Flat(r.shape);
    for (size_t v = 0; v < flat.size(); ++v) {
      const double h = 1e-6 * std::max(1.0, std::fabs(flat[v]));
      const double fd = (Call(r.fn, r.shape, at.With(r.shape, v, flat[v] + h), 0).Out(0) -
                         Call(r.fn, r.shape, at.With(r.shape, v, flat[v] - h), 0).Out(0)) /
                        (2 * h);
      EXPECT_NEAR(got.D(0, static_cast<int>(v)), fd,
                  1e-6 * std::max(std::fabs(got.Out(0)), std::fabs(fd)) + 1e-12)
          << "input value " << v;
    }
  });
  OpenComponents({});
}

// A composition shorter than the list is that of the list's first
// components; the rest of the list plays no part.
TEST(FerrantPackageRoutines, ShorterCompositionCoversTheFirstComponents) {
  const std::vector<std::string> first = {"WATER", "METHANOL"};
  for (const auto& r : kRoutines) {
    SCOPED_TRACE(r.name);
    const Point at = Shaped(r, {45.0, 1.2, {0.55, 0.45}});
    OpenComponents({"WATER", "METHANOL", "UNOBTAINIUM", "BENZENE"});
    const RoutineCall shorter = Call(r.fn, r.shape, at);
    ASSERT_FALSE(shorter.Failed());
    OpenComponents(first);
    const RoutineCall whole = Call(r.fn, r.shape, at);
    EXPECT_DOUBLE_EQ(shorter.Out(0), whole.Out(0));
    EXPECT_DOUBLE_EQ(shorter.Out(0), FromPackage(r.prop, first, at.t, at.x).v);
    for (int v = 0; v < whole.InputValues(); ++v) EXPECT_DOUBLE_EQ(shorter.D(0, v), whole.D(0, v));
  }
  OpenComponents({});
}

// A vanished phase, every fraction zero, stays finite and positive: the
// heat capacities take the equal-fraction mean (their slopes the pure
// components'), the others normalise to equal fractions in the package.
TEST(FerrantPackageRoutines, VanishedPhaseStaysFiniteAndPositive) {
  const std::vector<std::string> list = {"WATER", "BENZENE", "NITROGEN"};
  OpenComponents(list);
  for (const auto& r : kRoutines) {
    SCOPED_TRACE(r.name);
    const Point at = Shaped(r, {60.0, 1.0, {0.0, 0.0, 0.0}});
    const RoutineCall got = Call(r.fn, r.shape, at);
    ASSERT_FALSE(got.Failed());
    EXPECT_TRUE(std::isfinite(got.Out(0)));
    EXPECT_GT(got.Out(0), 0.0);
    const ferrant::Deriv mean = FromPackage(r.prop, list, at.t, {1.0 / 3, 1.0 / 3, 1.0 / 3});
    EXPECT_NEAR(got.Out(0), mean.v, 1e-12 * mean.v);
    for (int v = 0; v < got.InputValues(); ++v) EXPECT_TRUE(std::isfinite(got.D(0, v)));
  }
  // The raw sums' slopes are the pure components' heat capacities.
  const RoutineCall cp = Call(KR55IF_spcp_mol_vap, Shape::kPlain, {60.0, 1.0, {0.0, 0.0, 0.0}});
  for (int k = 0; k < 3; ++k) {
    std::vector<double> pure(3, 0.0);
    pure[static_cast<size_t>(k)] = 1.0;
    EXPECT_NEAR(cp.D(0, 2 + k), FromPackage(Prop::kVapCp, list, 60.0, pure).v, 1e-9);
  }
  OpenComponents({});
}

// The polymer variants leave out the components the table does not know
// (the polymer): the value is the plain liquid's over the rest, with no
// slope for the polymer's fraction or attributes.
TEST(FerrantPackageRoutines, PolymerVariantsAreTheLiquidWithoutThePolymer) {
  struct Case {
    const char* name;
    RoutineFn polymer, plain;
    Prop prop;
  } cases[] = {
      {"cp", KR55IF_spcp_mol_liqp, KR55IF_spcp_mol_liq, Prop::kLiqCp},
      {"viscosity", KR55IF_spvisc_mol_liqp, KR55IF_spvisc_liq, Prop::kLiqVisc},
      {"molar density", KR55IF_spdens_mol_liqp, nullptr, Prop::kLiqRhoMol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenComponents({"STYRENE-POLYMER", "WATER", "METHANOL"});
    Point at{50.0, 2.0, {0.2, 0.5, 0.3}};
    at.segments = {0.1, 0.2, 0.3};
    const RoutineCall got = Call(c.polymer, Shape::kPolymer, at);
    ASSERT_FALSE(got.Failed());
    const ferrant::Deriv want = FromPackage(c.prop, {"WATER", "METHANOL"}, 50.0, {0.5, 0.3});
    EXPECT_DOUBLE_EQ(got.Out(0), want.v);
    EXPECT_EQ(got.D(0, 2), 0.0);  // the polymer's fraction
    EXPECT_DOUBLE_EQ(got.D(0, 3), want.dx[0]);
    EXPECT_DOUBLE_EQ(got.D(0, 4), want.dx[1]);
    for (int v = 5; v < got.InputValues(); ++v) EXPECT_EQ(got.D(0, v), 0.0);
    // The attributes change nothing.
    Point other = at;
    other.zmom = 40.0;
    other.smom = 9000.0;
    other.segments = {7.0, 8.0, 9.0};
    EXPECT_DOUBLE_EQ(Call(c.polymer, Shape::kPolymer, other).Out(0), got.Out(0));
    // A plain routine will not guess at the unknown component.
    if (c.plain) {
      EXPECT_TRUE(Call(c.plain, Shape::kPlain, at).Failed());
    }
    // Nothing but polymer: the non-polymer liquid has vanished.
    at.x = {1.0, 0.0, 0.0};
    const RoutineCall pure = Call(c.polymer, Shape::kPolymer, at);
    ASSERT_FALSE(pure.Failed());
    EXPECT_NEAR(pure.Out(0), FromPackage(c.prop, {"WATER", "METHANOL"}, 50.0, {0.5, 0.5}).v,
                1e-12 * pure.Out(0));
  }
  OpenComponents({});
}

TEST(FerrantPackageRoutines, RefuseWhatThePackageCannotAnswer) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<std::string> list;
    Point at;
    bool polymerToo;  // the polymer variants refuse it as well
  } cases[] = {
      {"no properties call open", {}, {25.0, 1.0, {0.5, 0.5}}, true},
      {"a list shorter than the composition", {"WATER"}, {25.0, 1.0, {0.5, 0.5}}, true},
      {"an unknown component", {"WATER", "UNOBTAINIUM"}, {25.0, 1.0, {0.5, 0.5}}, false},
      {"only unknown components", {"UNOBTAINIUM"}, {25.0, 1.0, {1.0}}, true},
      {"a composition of no components", {"WATER"}, {25.0, 1.0, {}}, true},
      {"temperature not a number", {"WATER"}, {nan, 1.0, {1.0}}, true},
      {"temperature below absolute zero", {"WATER"}, {-300.0, 1.0, {1.0}}, true},
  };
  for (const auto& r : kRoutines) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.name) + ", " + c.what);
      OpenComponents(c.list);
      const bool refuses = r.shape != Shape::kPolymer || c.polymerToo;
      EXPECT_EQ(Call(r.fn, r.shape, Shaped(r, c.at)).Failed(), refuses);
    }
  }
  OpenComponents({});
}

}  // namespace
