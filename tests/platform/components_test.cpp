// The built-in component table: lookup, textbook values, the enthalpy
// reference and the consistency of the correlations with one another.
#include "platform/base/components.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ferrant;

// Throws on an unknown name, so a misspelt row in a test table ends that test with the name in the
// message and no null pointer is followed.
const ComponentData& Get(const char* name) {
  const ComponentData* c = FindComponent(name);
  if (!c) throw std::runtime_error(std::string("no component ") + name);
  return *c;
}

// Temperatures come in two units here. The rows hold tb, tc and vpTmin in K, and IdealGasCp takes
// K, but the vapour pressure, enthalpy, entropy, heat of vaporisation and liquid density functions
// take °C. A row's temperature therefore goes through this before it reaches them.
double KToC(double tK) { return tK - 273.15; }

std::string Cased(const char* s, bool upper) {
  std::string out(s);
  for (char& ch : out) {
    // Made unsigned first, since std::toupper and std::tolower are undefined for negative char
    // values.
    const auto u = static_cast<unsigned char>(ch);
    ch = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return out;
}

// Even positions go to upper case and odd ones to lower, so WATER becomes WaTeR. A lookup that
// tries only whole-word upper or lower case would miss it.
std::string Alternating(const char* s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    auto ch = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(i % 2 ? std::tolower(ch) : std::toupper(ch));
  }
  return out;
}

// Compares addresses, not names: FindComponent must return a pointer into the table itself. An
// alias given to two rows fails here, because a lookup can return just one of them.
TEST(Components, EveryNameAndAliasFindsItsOwnRowInAnyCase) {
  for (const ComponentData& c : AllComponents()) {
    std::vector<const char*> names{c.name};
    // Unused alias slots are null and have to be skipped before a std::string is made from them.
    for (const char* a : c.aliases)
      if (a) names.push_back(a);
    for (const char* n : names) {
      for (const std::string& spelled :
           {std::string(n), Cased(n, false), Cased(n, true), Alternating(n)})
        EXPECT_EQ(FindComponent(spelled.c_str()), &c) << c.name << " as " << spelled;
    }
  }
}

TEST(Components, ShortNamesModelsUse) {
  const struct {
    const char* query;
    const char* name;
  } cases[] = {
      {"WATER", "WATER"},          {"Water", "WATER"},
      {"H2O", "WATER"},            {"N2", "N2"},      
      {"NITROGEN", "N2"},          {"O2", "OXYGEN"},
      {"CO2", "CARBON-DIOXIDE"},   {"Carbon dioxide", "CARBON-DIOXIDE"},
      {"CH4", "METHANE"},          {"METHANE", "METHANE"},
      {"C2H6", "ETHANE"},          {"C3H8", "PROPANE"},
      {"nC4", "N-BUTANE"},         {"n-Pentane", "N-PENTANE"},
      {"Hexane", "N-HEXANE"},      {"NC7", "N-HEPTANE"},
      {"C6H6", "BENZENE"},         {"Toluene", "TOLUENE"},
      {"MeOH", "METHANOL"},        {"C2H5OH", "ETHANOL"},
      {"Ar", "ARGON"},             {"H2", "HYDROGEN"},
      {"CO", "CARBON-MONOXIDE"},   {"NH3", "AMMONIA"},
  };
  for (const auto& c : cases) {
    const ComponentData* found = FindComponent(c.query);
    // Has to be an ASSERT, as the next line reads through the pointer.
    ASSERT_NE(found, nullptr) << c.query;
    EXPECT_STREQ(found->name, c.name) << c.query;
  }
}

TEST(Components, UnknownNamesGiveNull) {
  EXPECT_EQ(FindComponent(nullptr), nullptr);
  // Only whole names match: WATE is too short, WATERS too long, and the spaces in " H2O" and "N2 "
  // are not trimmed.
  for (const char* name : {"", "XENON", "WATERS", "WATE", " H2O", "N2 ", "C", "N-"})
    EXPECT_EQ(FindComponent(name), nullptr) << '"' << name << '"';
}

// A list of names gives its rows in order, aliases included, and stops at
// the first unknown one.
TEST(Components, ListsOfNamesFindTheirRowsInOrder) {
  std::vector<const ComponentData*> found;
  EXPECT_TRUE(FindComponents({"h2o", "BENZENE", "C1"}, found));
  EXPECT_EQ(found, (std::vector<const ComponentData*>{FindComponent("WATER"),
                                                       FindComponent("BENZENE"),
                                                       FindComponent("METHANE")}));
  // Clearing before each call keeps these checks independent of whether FindComponents appends to
  // the vector or replaces its contents.
  found.clear();
  EXPECT_FALSE(FindComponents({"WATER", "XENON", "BENZENE"}, found));
  // After a failure the rows found before the unknown name stay in the vector; BENZENE, which
  // follows it, is not looked up. A caller has to check the result before using the list.
  EXPECT_EQ(found, std::vector<const ComponentData*>{FindComponent("WATER")});
  found.clear();
  EXPECT_TRUE(FindComponents({}, found));
  EXPECT_TRUE(found.empty());
}

TEST(Components, NamesListEveryRowOnce) {
  const auto names = ComponentNames();
  // Stops the test on a size mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(names.size(), AllComponents().size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(FindComponent(names[i]), &AllComponents()[i]) << names[i];
  // A component added to the table changes this number, and also needs a row in the formula and
  // heat capacity tables below, which assert the same size.
  EXPECT_EQ(names.size(), 19u);
}

// Molar weights against the formula, critical constants and acentric factor
// against the vapour pressure, and the normal boiling point against it too:
// a slipped digit in any constant or coefficient shows up here.
TEST(Components, EveryRowAgreesWithItsFormulaAndItself) {
  const struct {
    const char* name;
    // Atom counts of carbon, hydrogen, oxygen, nitrogen and argon in one molecule.
    int c, h, o, n, ar;
    double pAtTb;  // bar
  } rows[] = {
      {"WATER", 0, 2, 1, 0, 0, 1.01325},     {"NITROGEN", 0, 0, 0, 2, 0, 1.01325},
      {"OXYGEN", 0, 0, 2, 0, 0, 1.01325},    {"CO2", 1, 0, 2, 0, 0, 5.185},  // triple point
      {"METHANE", 1, 4, 0, 0, 0, 1.01325},   {"ETHANE", 2, 6, 0, 0, 0, 1.01325},
      {"PROPANE", 3, 8, 0, 0, 0, 1.01325},   {"N-BUTANE", 4, 10, 0, 0, 0, 1.01325},
      {"N-PENTANE", 5, 12, 0, 0, 0, 1.01325}, {"N-HEXANE", 6, 14, 0, 0, 0, 1.01325},
      {"N-HEPTANE", 7, 16, 0, 0, 0, 1.01325}, {"BENZENE", 6, 6, 0, 0, 0, 1.01325},
      {"TOLUENE", 7, 8, 0, 0, 0, 1.01325},   {"METHANOL", 1, 4, 1, 0, 0, 1.01325},
      {"ETHANOL", 2, 6, 1, 0, 0, 1.01325},   {"ARGON", 0, 0, 0, 0, 1, 1.01325},
      {"HYDROGEN", 0, 2, 0, 0, 0, 1.01325},  {"CO", 1, 0, 1, 0, 0, 1.01325},
      {"AMMONIA", 0, 3, 0, 1, 0, 1.01325},
  };
  ASSERT_EQ(std::size(rows), AllComponents().size());
  for (const auto& r : rows) {
    const ComponentData& c = Get(r.name);
    // Water gives 2 × 1.008 + 15.999 = 18.015 kg/kmol. The allowed 0.005 covers rounding of the
    // atomic weights but not a wrong digit in the second decimal.
    const double mw = 12.011 * r.c + 1.008 * r.h + 15.999 * r.o + 14.007 * r.n + 39.948 * r.ar;
    EXPECT_NEAR(c.mw, mw, 0.005) << r.name;
    EXPECT_NEAR(VapourPressure(c, KToC(c.tb)), r.pAtTb, 0.02 * r.pAtTb) << r.name;
    // This is the definition of the acentric factor, taken at 0.7 of the critical temperature. A
    // pressure of a tenth of pc there gives 0, and a hundredth gives 1. The tolerance of 0.01
    // corresponds to about 2.3 % in pressure.
    const double omega = -1.0 - std::log10(VapourPressure(c, KToC(0.7 * c.tc)) / c.pc);
    EXPECT_NEAR(omega, c.omega, 0.01) << r.name;
    EXPECT_LE(c.vpTmin, c.tb) << r.name;
    EXPECT_LT(c.tb, c.tc) << r.name;
    EXPECT_GT(c.dhvap, 0.0) << r.name;
  }
}

TEST(Components, TextbookValues) {
  const auto& water = Get("WATER");
  EXPECT_NEAR(VapourPressure(water, 100.0), 1.01325, 0.01 * 1.01325);
  EXPECT_NEAR(VapourPressure(water, 25.0), 0.031699, 0.01 * 0.031699);
  EXPECT_NEAR(VapourPressure(water, 200.0), 15.549, 0.01 * 15.549);
  EXPECT_NEAR(VapourPressure(Get("BENZENE"), 25.0), 0.1269, 0.02 * 0.1269);
  EXPECT_NEAR(VapourPressure(Get("PROPANE"), 25.0), 9.52, 0.02 * 9.52);
  EXPECT_NEAR(VapourPressure(Get("NH3"), 25.0), 10.03, 0.02 * 10.03);
  EXPECT_NEAR(water.dhvap, 0.0407, 0.005 * 0.0407);
  EXPECT_NEAR(HeatOfVaporisation(water, 25.0), 0.04399, 0.02 * 0.04399);
  EXPECT_NEAR(IdealGasCp(Get("CH4"), 298.15), 35.7, 0.01 * 35.7);

  // n-hexane's normal boiling point, 68.7 °C, found from its vapour pressure.
  const auto& hexane = Get("N-HEXANE");
  // Bisection on a pressure that rises with temperature: lo stays below the boiling point and hi
  // at or above it. If the root were outside 20 to 120 °C, the search would close in on one end
  // and the final check would fail.
  double lo = 20.0, hi = 120.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    // Sixty halvings of a 100-degree range go below the spacing of doubles, so the midpoint ends
    // up equal to one of the ends and further steps change nothing.
    if (mid == lo || mid == hi) break;
    (VapourPressure(hexane, mid) < 1.01325 ? lo : hi) = mid;
  }
  EXPECT_NEAR(lo, 68.7, 0.3);
}

TEST(Components, IdealGasHeatCapacityAt25C) {
  const struct {
    const char* name;
    double cp;  // kJ/(kmol·K), tabulated
  } rows[] = {
      {"WATER", 33.58},    {"N2", 29.12},       {"O2", 29.38},      {"CO2", 37.13},
      {"CH4", 35.69},      {"C2H6", 52.49},     {"C3H8", 73.6},     {"NC4", 98.5},
      {"NC5", 120.2},      {"NC6", 143.1},      {"NC7", 165.98},    {"BENZENE", 82.4},
      {"TOLUENE", 103.8},  {"METHANOL", 44.1},  {"ETHANOL", 65.6},  {"AR", 20.786},
      {"H2", 28.84},       {"CO", 29.14},       {"NH3", 35.06},
  };
  ASSERT_EQ(std::size(rows), AllComponents().size());
  for (const auto& r : rows)
    EXPECT_NEAR(IdealGasCp(Get(r.name), 298.15), r.cp, 0.02 * r.cp) << r.name;
}

// Demands exact equality at 25 °C: the heat capacity part has to vanish completely there and leave
// the enthalpy of formation.
TEST(Components, EnthalpyReferenceIsTheIdealGasAt25C) {
  for (const ComponentData& c : AllComponents())
    EXPECT_EQ(IdealGasEnthalpy(c, 25.0), c.dhf) << c.name;

  // Argon's heat capacity does not vary with temperature, so its enthalpy is a straight line
  // through 0 at 25 °C. At 100 °C it is 20.786 × 75 = 1558.95 kJ/kmol, and the 1e-6 turns that
  // into GJ/kmol.
  const auto& argon = Get("ARGON");
  for (double t : {-150.0, 0.0, 25.0, 100.0, 500.0, 1200.0}) {
    EXPECT_DOUBLE_EQ(IdealGasEnthalpy(argon, t), 20.786e-6 * (t - 25.0)) << t;
    EXPECT_DOUBLE_EQ(IdealGasCp(argon, t + 273.15), 20.786) << t;
  }
}

// At 25 °C each enthalpy equals the enthalpy of formation, so the weighted sum is the heat of
// reaction. Water counts as a gas, which makes the methane figure the lower heating value. One
// wrong formation value upsets each reaction that its component takes part in.
TEST(Components, HeatsOfReactionFromEnthalpiesOfFormation) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, double>> nu;  // products positive
    double dh;                                       // GJ/kmol at 25 °C
  } reactions[] = {
      {"CH4 + 2 O2 -> CO2 + 2 H2O", {{"CH4", -1}, {"O2", -2}, {"CO2", 1}, {"H2O", 2}}, -0.8026},
      {"C3H8 + 5 O2 -> 3 CO2 + 4 H2O", {{"C3H8", -1}, {"O2", -5}, {"CO2", 3}, {"H2O", 4}}, -2.0431},
      {"CO + H2O -> CO2 + H2", {{"CO", -1}, {"H2O", -1}, {"CO2", 1}, {"H2", 1}}, -0.0412},
      {"CH4 + H2O -> CO + 3 H2", {{"CH4", -1}, {"H2O", -1}, {"CO", 1}, {"H2", 3}}, 0.2061},
      {"N2 + 3 H2 -> 2 NH3", {{"N2", -1}, {"H2", -3}, {"NH3", 2}}, -0.0922},
      {"CO + 2 H2 -> CH3OH", {{"CO", -1}, {"H2", -2}, {"CH3OH", 1}}, -0.0906},
  };
  for (const auto& r : reactions) {
    double dh = 0.0;
    for (const auto& [name, nu] : r.nu) dh += nu * IdealGasEnthalpy(Get(name), 25.0);
    // Most of these heats are negative, and fabs keeps the tolerance positive.
    EXPECT_NEAR(dh, r.dh, 0.005 * std::fabs(r.dh)) << r.what;
  }
}

// The derivatives of enthalpy and entropy in T are Cp and Cp/T; the
// pressure term of the entropy is −R ln(P/P0).
TEST(Components, EnthalpyAndEntropyIntegrateTheHeatCapacity) {
  // Half the width, in degrees, of the central differences below. Their truncation error shrinks
  // with its square, while a much smaller step would lose digits in the subtraction.
  const double h = 0.01;
  for (const ComponentData& c : AllComponents()) {
    for (double t : {-100.0, 25.0, 150.0, 600.0, 1100.0}) {
      const double tK = t + 273.15, cp = IdealGasCp(c, tK);
      const double dH = (IdealGasEnthalpy(c, t + h) - IdealGasEnthalpy(c, t - h)) / (2 * h);
      // Enthalpy is in GJ/kmol and heat capacity in kJ/(kmol·K), hence the factor 1e6.
      EXPECT_NEAR(dH * 1e6, cp, 1e-6 * cp) << c.name << " at " << t;
      // Both points use the same 3 bar, so the pressure term cancels and only the temperature part
      // is left.
      const double dS =
          (IdealGasEntropy(c, t + h, 3.0) - IdealGasEntropy(c, t - h, 3.0)) / (2 * h);
      EXPECT_NEAR(dS, cp / tK, 1e-6 * cp / tK) << c.name << " at " << t;
    }
    EXPECT_EQ(IdealGasEntropy(c, 25.0, 1.01325), 0.0) << c.name;
    // From 2 to 20 bar the ratio is 10, so the entropy falls by R ln 10, about 19.14 kJ/(kmol·K),
    // whatever the component and temperature.
    EXPECT_NEAR(IdealGasEntropy(c, 300.0, 20.0) - IdealGasEntropy(c, 300.0, 2.0),
                -kGasConstant * std::log(10.0), 1e-9)
        << c.name;
  }
  const auto& argon = Get("ARGON");
  for (double t : {-150.0, 100.0, 1000.0})
    for (double p : {0.5, 1.01325, 30.0})
      EXPECT_NEAR(IdealGasEntropy(argon, t, p),
                  20.786 * std::log((t + 273.15) / 298.15) - kGasConstant * std::log(p / 1.01325),
                  1e-10)
          << t << " °C, " << p << " bar";
}

TEST(Components, VapourPressureRisesSmoothlyThroughTheCriticalPoint) {
  for (const ComponentData& c : AllComponents()) {
    EXPECT_NEAR(VapourPressure(c, KToC(c.tc)), c.pc, 1e-12 * c.pc) << c.name;
    double last = 0.0;
    // Steps of tc/200 carry the scan past tc up to twice its value, across the change from one
    // side of the critical point to the other. As last starts at 0, the first pressure must be
    // positive too.
    for (double tK = c.vpTmin; tK < 2.0 * c.tc; tK += c.tc / 200.0) {
      const double p = VapourPressure(c, KToC(tK));
      EXPECT_GT(p, last) << c.name << " at " << tK << " K";
      last = p;
    }
    // Slopes of ln P just below and just above tc.
    const double d = 1e-4;
    auto lnP = [&](double tK) { return std::log(VapourPressure(c, KToC(tK))); };
    // Each slope uses two points on its own side and leaves out tc itself, so a kink there shows
    // as a difference between the two and is not averaged away.
    const double below = (lnP(c.tc - d) - lnP(c.tc - 2 * d)) / d;
    const double above = (lnP(c.tc + 2 * d) - lnP(c.tc + d)) / d;
    EXPECT_NEAR(above, below, 1e-3 * below) << c.name;
  }
  // At absolute zero and below, the result is exactly 0, so an iteration that strays there gets a
  // finite number.
  EXPECT_EQ(VapourPressure(Get("WATER"), -273.15), 0.0);
  EXPECT_EQ(VapourPressure(Get("WATER"), -300.0), 0.0);
}

// dhvap is the value at the normal boiling point. From there the heat must grow towards lower
// temperatures, shrink towards tc and be exactly 0 above it, never negative.
TEST(Components, HeatOfVaporisationFallsToZeroAtTheCriticalPoint) {
  for (const ComponentData& c : AllComponents()) {
    EXPECT_DOUBLE_EQ(HeatOfVaporisation(c, KToC(c.tb)), c.dhvap) << c.name;
    EXPECT_GT(HeatOfVaporisation(c, KToC(c.tb - 10.0)), c.dhvap) << c.name;
    EXPECT_LT(HeatOfVaporisation(c, KToC(c.tb + 10.0)), c.dhvap) << c.name;
    EXPECT_LT(HeatOfVaporisation(c, KToC(c.tc - 1e-6)), 1e-2 * c.dhvap) << c.name;
    EXPECT_EQ(HeatOfVaporisation(c, KToC(c.tc + 1e-6)), 0.0) << c.name;
    EXPECT_EQ(HeatOfVaporisation(c, KToC(c.tc + 50.0)), 0.0) << c.name;
  }
}

TEST(Components, LiquidDensity) {
  const struct {
    const char* name;
    double tC;
    double kgPerM3;  // saturated liquid, tabulated
    // Rows at 0.001 demand a close match with the tabulated density; the others, at 1 to 2 %, test
    // how well the correlation carries over to another temperature.
    double tol;      // relative
  } rows[] = {
      {"WATER", 25.0, 997.05, 0.001},      {"WATER", 100.0, 958.35, 0.015},
      {"WATER", 200.0, 864.7, 0.02},       {"N-HEXANE", 25.0, 654.8, 0.001},
      {"N-HEXANE", 68.73, 613.0, 0.01},    {"BENZENE", 80.09, 814.0, 0.01},
      {"TOLUENE", 110.63, 780.0, 0.01},    {"PROPANE", -42.13, 581.0, 0.01},
      {"NITROGEN", -195.8, 806.1, 0.001},  {"METHANE", -123.15, 357.0, 0.01},
      {"METHANOL", 25.0, 786.6, 0.001},    {"AMMONIA", -33.33, 682.0, 0.01},
      {"AMMONIA", 25.0, 602.8, 0.001},     {"BENZENE", 25.0, 873.6, 0.001},
  };
  for (const auto& r : rows) {
    const ComponentData& c = Get(r.name);
    // Density in kmol/m³ times kg/kmol gives kg/m³. For water at 25 °C, 997.05 kg/m³ is about
    // 55.35 kmol/m³.
    EXPECT_NEAR(LiquidMolarDensity(c, r.tC) * c.mw, r.kgPerM3, r.tol * r.kgPerM3)
        << r.name << " at " << r.tC << " °C";
  }
  // Above tc the density stays at the value it reaches at tc; below it,
  // it falls as T rises.
  for (const ComponentData& c : AllComponents()) {
    // Taken slightly above tc, so that rounding in the change from K to °C cannot put the point on
    // the lower side.
    const double atTc = LiquidMolarDensity(c, KToC(c.tc + 1e-6));
    EXPECT_EQ(LiquidMolarDensity(c, KToC(c.tc + 100.0)), atTc) << c.name;
    // Allows a difference of 1 % just below tc: a jump in density there would upset a solver that
    // crosses the critical temperature.
    EXPECT_NEAR(LiquidMolarDensity(c, KToC(c.tc - 1e-9)), atTc, 1e-2 * atTc) << c.name;
    EXPECT_GT(LiquidMolarDensity(c, KToC(c.tb)), LiquidMolarDensity(c, KToC(c.tb) + 10.0))
        << c.name;
    EXPECT_GT(atTc, 0.0) << c.name;
  }
}

}  // namespace
