// The polymer and catalyst pseudo-components: found like any component,
// kept out of the measured table, and every property the package derives
// from their pseudo data finite (and positive where a property must be)
// over the range a polymer plant runs in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"

namespace {

using namespace ferrant;

TEST(PseudoComponents, FoundByNameOrAliasAnyCaseButNotAmongTheMeasured) {
  ASSERT_EQ(PseudoComponents().size(), 2u);
  const struct { const char* query; const char* name; } rows[] = {
      {"PE", "PE"}, {"pe", "PE"}, {"Polyethylene", "PE"},
      {"CAT", "CAT"}, {"cat", "CAT"}, {"zn-catalyst", "CAT"},
  };
  for (const auto& r : rows) {
    const ComponentData* c = FindComponent(r.query);
    ASSERT_NE(c, nullptr) << r.query;
    EXPECT_STREQ(c->name, r.name) << r.query;
  }
  for (const ComponentData& m : AllComponents())
    for (const ComponentData& p : PseudoComponents()) EXPECT_STRNE(m.name, p.name);
  EXPECT_DOUBLE_EQ(FindComponent("PE")->mw, 28.054);

  std::vector<const ComponentData*> found;
  ASSERT_TRUE(FindComponents({"benzene", "polyethylene", "CAT"}, found));
  EXPECT_EQ(found, (std::vector<const ComponentData*>{FindComponent("BENZENE"),
                                                      FindComponent("PE"),
                                                      FindComponent("CAT")}));
}

// Each pseudo-component alone in a liquid of benzene, PE and CAT, walked from
// 0 to 300 °C: K-values negligible, liquid densities plausible, and the
// derived properties finite and positive (entropies on the ideal-gas
// reference are negative for any liquid, so only finite).
TEST(PseudoComponents, DerivedPropertiesStayFiniteFromZeroToThreeHundredCelsius) {
  std::vector<const ComponentData*> comps;
  ASSERT_TRUE(FindComponents({"BENZENE", "PE", "CAT"}, comps));
  const PropertyPackage pkg(comps);
  const struct { std::size_t index; double rhoMin, rhoMax; } rows[] = {
      {1, 750.0, 950.0},    // polyethylene melt
      {2, 1300.0, 1800.0},  // catalyst carrier
  };
  for (const auto& r : rows) {
    const ComponentData& c = *comps[r.index];
    std::vector<double> x(comps.size(), 0.0);
    x[r.index] = 1.0;
    for (double tC = 0.0; tC <= 300.0; tC += 25.0) {
      const std::string at = std::string(c.name) + " at " + std::to_string(tC) + " °C";
      EXPECT_LT(VapourPressure(c, tC), 1e-8) << at;
      EXPECT_LT(pkg.KValues(tC, 1.0, x)[r.index].v, 1e-8) << at;
      const double rho = pkg.LiquidMassDensity(tC, x).v;
      EXPECT_GE(rho, r.rhoMin) << at;
      EXPECT_LE(rho, r.rhoMax) << at;
      for (const Deriv& d :
           {pkg.LiquidViscosity(tC, x), pkg.VapourViscosity(tC, x), pkg.SurfaceTension(tC, x),
            pkg.LiquidCp(tC, x), pkg.VapourCp(tC, x), pkg.LiquidMolarDensity(tC, x)}) {
        EXPECT_TRUE(std::isfinite(d.v) && std::isfinite(d.dT)) << at;
        EXPECT_GT(d.v, 0.0) << at;
      }
      EXPECT_GT(HeatOfVaporisation(c, tC), 0.0) << at;
      for (const Deriv& d : {pkg.LiquidEntropy(tC, x), pkg.VapourEntropy(tC, 1.0, x),
                             pkg.LiquidEnthalpy(tC, x), pkg.VapourEnthalpy(tC, x)})
        EXPECT_TRUE(std::isfinite(d.v) && std::isfinite(d.dT)) << at;
    }
  }
}

}  // namespace
