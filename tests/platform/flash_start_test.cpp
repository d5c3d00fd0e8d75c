// The two-phase flash's own start (the start walk): from its package's
// answer at the plain values of its inputs, in the flash's wide form, so
// that Newton's method begins at the answer.  Benzene and toluene half and
// half at 1 bar, given by T or by the enthalpy of that state, subcooled,
// two-phase and superheated; compared with Raoult's law by hand.  The
// flashes with two liquids (the three-phase flashes and the free-water
// flash) over water, benzene and toluene in each of their phase regions and
// beside their boundaries, checked against the package's equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/raoult_split.h"

namespace {

using property_test::Of;
using property_test::Psat;

const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kP = 1.0;

struct Case {
  double t;
  bool byEnthalpy;      // H given in place of T
  double tStart = NAN;  // a start the user gives T beside H
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.t << (c.byEnthalpy ? " C by H" : " C");
  if (std::isfinite(c.tStart)) *os << " from T " << c.tStart;
}

// The wide vapour fraction by hand: ln sum K z below the bubble point,
// 1 - ln sum z/K above the dew point, the split's fraction between.
double Wide(double t) {
  double bubble = 0.0, dew = 0.0;
  for (size_t i = 0; i < kNames.size(); ++i) {
    const double k = Psat(kNames[i], t) / kP;
    bubble += kZ[i] * k;
    dew += kZ[i] / k;
  }
  if (bubble <= 1.0) return std::log(bubble);
  if (dew <= 1.0) return 1.0 - std::log(dew);
  return model_sheet::RaoultSplit(kNames, kZ, t, kP).vf;
}

class FlashStart : public ::testing::TestWithParam<Case>, public property_test::Sheet {
 protected:
  FlashStart() : Sheet("F.") {}
};

TEST_P(FlashStart, IsThePackagesSplitInTheWideForm) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Add("PROPS_FLASH2", "F", "BENZENE\"TOLUENE\""));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
  for (size_t i = 0; i < kNames.size(); ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of("Z", kNames[i]), kZ[i]));
  // The state's enthalpy from the package's phases at Raoult's split.
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(kNames[0]), ferrant::FindComponent(kNames[1])});
  const model_sheet::HandSplit hand = model_sheet::RaoultSplit(kNames, kZ, c.t, kP);
  // The bisection ends within round-off of 0 or 1 for a single phase.
  const bool twoPhase = hand.vf > 1e-9 && hand.vf < 1.0 - 1e-9;
  const double h = twoPhase        ? (1.0 - hand.vf) * pkg.LiquidEnthalpy(c.t, hand.x).v +
                                         hand.vf * pkg.VapourEnthalpy(c.t, hand.y).v
                   : hand.vf < 0.5 ? pkg.LiquidEnthalpy(c.t, kZ).v
                                   : pkg.VapourEnthalpy(c.t, kZ).v;
  if (c.byEnthalpy)
    ASSERT_NO_FATAL_FAILURE(Fix("H", h));
  else
    ASSERT_NO_FATAL_FAILURE(Fix("T", c.t));
  // With H fixed, a start the user gives T is no state: the split is the
  // fixed H's, and T keeps the user's value for Newton's method to move.
  const bool started = std::isfinite(c.tStart);
  if (started) {
    ASSERT_NO_FATAL_FAILURE(Set("T", KRValue(c.tStart)));
  }

  {
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    zek::RunStartWalk(fs);
  }
  EXPECT_NEAR(Get("T"), started ? c.tStart : c.t, 1e-7);
  EXPECT_NEAR(Get("VFW"), Wide(c.t), 1e-7);
  EXPECT_NEAR(Get("VF"), hand.vf, 1e-7);
  EXPECT_NEAR(Get("LF"), 1.0 - hand.vf, 1e-7);
  EXPECT_NEAR(Get("H"), h, 1e-9 * std::fabs(h));
  if (twoPhase) {
    EXPECT_NEAR(Get(Of("X", kNames[0])), hand.x[0], 1e-7);
    EXPECT_NEAR(Get(Of("Y", kNames[0])), hand.y[0], 1e-7);
  }
  EXPECT_NEAR(Get(Of("K", kNames[0])), Psat(kNames[0], c.t) / kP, 1e-6);

  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  // From a T the user started 25 to 60 K off, Newton's method has T to
  // move and the rest at the answer: 5 to 9 iterations, where the split
  // at the user's T took 15 to 20.
  EXPECT_LE(r.newton.iterations, started ? 12 : 2);
  RecordProperty("iterations", r.newton.iterations);
  EXPECT_NEAR(Get("T"), c.t, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(States, FlashStart,
                         ::testing::Values(Case{70.0, false}, Case{95.0, false}, Case{120.0, false},
                                           Case{70.0, true}, Case{95.0, true}, Case{120.0, true},
                                           Case{70.0, true, 130.0}, Case{95.0, true, 150.0},
                                           Case{120.0, true, 25.0}));

// A saturated state asked for by its vapour fraction (T free, neither H
// nor S given) starts at the temperature of that fraction, and a pure
// component's flash at the side of its boiling point it is on: both solve
// at once, at Raoult's answer by hand.
struct Posed {
  std::vector<const char*> names;
  std::vector<double> z;
  double vf;  // given when T is NaN
  double t;
};
void PrintTo(const Posed& c, std::ostream* os) {
  *os << c.names.size() << " components, " << (std::isnan(c.t) ? "VF " : "T ") << (std::isnan(c.t) ? c.vf : c.t);
}

class WellPosed : public ::testing::TestWithParam<Posed>, public property_test::Sheet {
 protected:
  WellPosed() : Sheet("F.") {}
};

TEST_P(WellPosed, SolvesFromTheFlashsOwnStart) {
  const Posed& c = GetParam();
  std::string list;
  for (const char* n : c.names) list += std::string(n) + "\"";
  ASSERT_NO_FATAL_FAILURE(Add("PROPS_FLASH2", "F", list));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
  for (size_t i = 0; i < c.names.size(); ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of("Z", c.names[i]), c.z[i]));
  double t = c.t;
  if (std::isnan(c.t)) {
    ASSERT_NO_FATAL_FAILURE(Fix("VF", c.vf));
    // The temperature of that fraction by hand: bisection on Raoult's split.
    double lo = 0.0, hi = 300.0;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      const double bubble = c.z[0] * Psat(c.names[0], mid) + c.z[1] * Psat(c.names[1], mid);
      const double dew = 1.0 / (c.z[0] / Psat(c.names[0], mid) + c.z[1] / Psat(c.names[1], mid));
      const double vf = bubble <= kP ? (bubble - kP) / kP
                        : dew >= kP  ? 1.0 + (dew - kP) / kP
                                     : model_sheet::RaoultSplit(c.names, c.z, mid, kP).vf;
      (vf < c.vf ? lo : hi) = mid;
    }
    t = 0.5 * (lo + hi);
  } else {
    ASSERT_NO_FATAL_FAILURE(Fix("T", c.t));
  }
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 2);
  EXPECT_NEAR(Get("T"), t, 1e-6);
  if (c.names.size() == 1) {
    const bool liquid = Psat(c.names[0], c.t) < kP;
    EXPECT_NEAR(Get("VF"), liquid ? 0.0 : 1.0, 1e-12);
  } else {
    EXPECT_NEAR(Get("VF"), c.vf, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(States, WellPosed,
                         ::testing::Values(Posed{kNames, kZ, 0.0, NAN}, Posed{kNames, kZ, 1.0, NAN},
                                           Posed{kNames, kZ, 0.4, NAN}, Posed{{"BENZENE"}, {1.0}, NAN, 60.0},
                                           Posed{{"BENZENE"}, {1.0}, NAN, 100.0}));

// A pure component between its phases, given by its vapour fraction (the
// saturated liquid and vapour among them), or by the enthalpy or entropy
// of that fraction: its ratio is 1 at its
// boiling point, so the start takes the share from what was given (the
// ratios would put it all in one phase, where the given fraction or the
// lever of H or S has no slope in T).  It solves at once, at the boiling
// point by hand (bisection on Psat = P) and at the given share.
struct Between {
  const char* given;  // "VF", "H" or "S"
  double vf;
};
void PrintTo(const Between& c, std::ostream* os) { *os << c.given << " of VF " << c.vf; }

// A flash of pure benzene at P, and its boiling point there by hand
// (bisection on Psat = P).
class PureBenzene : public property_test::Sheet {
 protected:
  PureBenzene() : Sheet("F.") {}
  void Make() {
    ASSERT_NO_FATAL_FAILURE(Add("PROPS_FLASH2_ENTR", "F", "BENZENE\""));
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
    ASSERT_NO_FATAL_FAILURE(Fix(Of("Z", "BENZENE"), 1.0));
  }
  static double BoilingPoint() {
    double lo = 0.0, hi = 300.0;
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (Psat("BENZENE", mid) < kP ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
};

class PureBetweenPhases : public ::testing::TestWithParam<Between>, public PureBenzene {};

TEST_P(PureBetweenPhases, SolvesFromTheFlashsOwnStart) {
  const Between& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Make());
  const double tb = BoilingPoint();
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE")});
  const std::vector<double> z = {1.0};
  auto lever = [&](double liquid, double vapour) { return (1.0 - c.vf) * liquid + c.vf * vapour; };
  const std::string given = c.given;
  if (given == "VF")
    ASSERT_NO_FATAL_FAILURE(Fix("VF", c.vf));
  else if (given == "H")
    ASSERT_NO_FATAL_FAILURE(Fix("H", lever(pkg.LiquidEnthalpy(tb, z).v, pkg.VapourEnthalpy(tb, z).v)));
  else
    ASSERT_NO_FATAL_FAILURE(Fix("S", lever(pkg.LiquidEntropy(tb, z).v, pkg.VapourEntropy(tb, kP, z).v)));
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 2);
  EXPECT_NEAR(Get("T"), tb, 1e-6);
  EXPECT_NEAR(Get("VF"), c.vf, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Givens, PureBetweenPhases,
                         ::testing::Values(Between{"VF", 0.3}, Between{"H", 0.3}, Between{"S", 0.3},
                                           Between{"VF", 0.9}, Between{"H", 0.05}, Between{"S", 0.9},
                                           Between{"VF", 0.0}, Between{"VF", 1.0}));

// A pure component away from its boiling point, given by the enthalpy or
// entropy of a subcooled liquid or a superheated vapour: the start is that
// one phase's wide form (ln K below the boiling point, 1 + ln K above, K =
// Psat / P by hand), not the lever of H or S, which lies within rounding
// of 0 or 1 there; it solves at once, at that temperature.
struct OnePhase {
  const char* given;  // "H" or "S"
  double fromBoiling;  // K above the boiling point
};
void PrintTo(const OnePhase& c, std::ostream* os) { *os << c.given << " at " << c.fromBoiling << " K"; }

class PureInOnePhase : public ::testing::TestWithParam<OnePhase>, public PureBenzene {};

TEST_P(PureInOnePhase, StartsInThatPhasesWideForm) {
  const OnePhase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Make());
  const double t = BoilingPoint() + c.fromBoiling;
  const bool vapour = c.fromBoiling > 0.0;
  const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE")});
  const std::vector<double> z = {1.0};
  const std::string given = c.given;
  if (given == "H")
    ASSERT_NO_FATAL_FAILURE(
        Fix("H", vapour ? pkg.VapourEnthalpy(t, z).v : pkg.LiquidEnthalpy(t, z).v));
  else
    ASSERT_NO_FATAL_FAILURE(
        Fix("S", vapour ? pkg.VapourEntropy(t, kP, z).v : pkg.LiquidEntropy(t, z).v));
  {
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    zek::RunStartWalk(fs);
  }
  const double lnK = std::log(Psat("BENZENE", t) / kP);
  EXPECT_NEAR(Get("VFW"), vapour ? 1.0 + lnK : lnK, 1e-6);
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LE(r.newton.iterations, 1);
  EXPECT_NEAR(Get("T"), t, 1e-6);
  EXPECT_NEAR(Get("VF"), vapour ? 1.0 : 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(States, PureInOnePhase,
                         ::testing::Values(OnePhase{"H", 20.0}, OnePhase{"S", 20.0}, OnePhase{"H", -20.0},
                                           OnePhase{"S", -20.0}, OnePhase{"H", 0.5}, OnePhase{"S", -0.5}));

// A single phase's property model given P, the composition and one of T,
// H or S: its calls start their outputs at the state, the temperature of a
// given H or S the package's in that phase (by hand: the state it was taken
// from), and the solve takes no step.
struct Single {
  const char* type;   // PROPS_VAP_ENTR or PROPS_LIQ_ENTR
  const char* given;  // "T", "H" or "S"
};
void PrintTo(const Single& c, std::ostream* os) { *os << c.type << " by " << c.given; }

class SinglePhaseStart : public ::testing::TestWithParam<Single>, public property_test::Sheet {
 protected:
  SinglePhaseStart() : Sheet("F.") {}
};

TEST_P(SinglePhaseStart, RunsItsCallsAtTheGivenState) {
  const Single& c = GetParam();
  const bool vapour = std::string(c.type) == "PROPS_VAP_ENTR";
  const double t = vapour ? 140.0 : 40.0;  // a superheated vapour, a subcooled liquid at 1 bar
  ASSERT_NO_FATAL_FAILURE(Add(c.type, "F", "BENZENE\"TOLUENE\""));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
  for (size_t i = 0; i < kNames.size(); ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of("Z", kNames[i]), kZ[i]));
  std::vector<const ferrant::ComponentData*> comps;
  for (const char* n : kNames) comps.push_back(ferrant::FindComponent(n));
  const ferrant::PropertyPackage pkg(comps);
  const double h = vapour ? pkg.VapourEnthalpy(t, kZ).v : pkg.LiquidEnthalpy(t, kZ).v;
  const double entropy = vapour ? pkg.VapourEntropy(t, kP, kZ).v : pkg.LiquidEntropy(t, kZ).v;
  const std::string given = c.given;
  ASSERT_NO_FATAL_FAILURE(Fix(given, given == "T" ? t : given == "H" ? h : entropy));
  {
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    zek::RunStartWalk(fs);
  }
  EXPECT_NEAR(Get("T"), t, 1e-6);
  EXPECT_NEAR(Get("H"), h, 1e-9 * std::fabs(h));
  EXPECT_NEAR(Get("S"), entropy, 1e-9 * std::fabs(entropy));
  const double rho = vapour ? pkg.VapourMolarDensity(t, kP, kZ).v : pkg.LiquidMolarDensity(t, kZ).v;
  EXPECT_NEAR(Get("RHO"), rho, 1e-9 * rho);
  const zek::SolveResult r = Solve();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.newton.iterations, 0);
}

INSTANTIATE_TEST_SUITE_P(Givens, SinglePhaseStart,
                         ::testing::Values(Single{"PROPS_VAP_ENTR", "T"}, Single{"PROPS_VAP_ENTR", "H"},
                                           Single{"PROPS_VAP_ENTR", "S"}, Single{"PROPS_LIQ_ENTR", "T"},
                                           Single{"PROPS_LIQ_ENTR", "H"}, Single{"PROPS_LIQ_ENTR", "S"}));

// The package's temperature of an enthalpy or entropy at P comes back to
// the temperature that gave it, in each region and across them from a
// guess far off.
TEST(EquilibriumTemperature, OfAnEnthalpyOrEntropyIsTheOneThatGaveIt) {
  const ferrant::PropertyPackage pkg({ferrant::FindComponent(kNames[0]), ferrant::FindComponent(kNames[1])});
  for (double t : {40.0, 90.0, 95.0, 99.0, 150.0})
    for (double guess : {-50.0, 25.0, 300.0}) {
      SCOPED_TRACE(std::to_string(t) + " from " + std::to_string(guess));
      EXPECT_NEAR(pkg.TemperatureOfEnthalpy(pkg.EquilibriumEnthalpy(t, kP, kZ), kP, kZ, guess), t, 1e-7);
      EXPECT_NEAR(pkg.TemperatureOfEntropy(pkg.EquilibriumEntropy(t, kP, kZ), kP, kZ, guess), t, 1e-7);
    }
  // No temperature below 5000 °C gives an enthalpy far above the vapour's.
  EXPECT_TRUE(std::isnan(pkg.TemperatureOfEnthalpy(1e3, kP, kZ, 25.0)));
}

// --- the flashes with two liquids -----------------------------------------------------------

namespace two_liquids {

using property_test::Of;
using property_test::Psat;

const std::vector<const char*> kNames = {"WATER", "BENZENE", "TOLUENE"};
constexpr double kP = 1.0;

// The phases a state holds.
enum Phases : unsigned { kVapour = 1, kLiquid1 = 2, kLiquid2 = 4 };

struct Case {
  const char* type;
  std::vector<double> z;
  double t;
  unsigned phases;
  char given;  // 'T', or 'H' / 'S': the state's enthalpy or entropy in T's place
  double tStart = NAN;  // a start the user gives T beside H or S
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.type << " water " << c.z[0] << " at " << c.t << " C by " << c.given;
  if (std::isfinite(c.tStart)) *os << " from T " << c.tStart;
}

bool FreeWater(const Case& c) { return std::string(c.type) == "PROPS_FLASH2W"; }

// A flash of `c` at P and Z, given T, H or S.
void Pose(property_test::Sheet& s, const Case& c, char given, double value) {
  ASSERT_NO_FATAL_FAILURE(s.Add(c.type, "F", property_test::ListOf(kNames)));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  ASSERT_NO_FATAL_FAILURE(s.Fix("P", kP));
  for (size_t i = 0; i < kNames.size(); ++i) ASSERT_NO_FATAL_FAILURE(s.Fix(Of("Z", kNames[i]), c.z[i]));
  ASSERT_NO_FATAL_FAILURE(s.Fix(std::string(1, given), value));
  if (given != 'T' && std::isfinite(c.tStart)) {
    ASSERT_NO_FATAL_FAILURE(s.Set("T", KRValue(c.tStart)));
  }
}

class TwoLiquidStart : public ::testing::TestWithParam<Case> {};

// From the types' starts and the user's state the flash starts at the
// package's split and solves at once; the answer meets the package's
// equilibrium, computed here from its activities and vapour pressures, in
// the phases the state holds; an enthalpy or entropy given in T's place
// comes back to T, from a start the user gave T too.  The iterations
// without the flash's own start are recorded beside (test property
// "iterations_from_the_types_starts", -1 where that solve failed).
TEST_P(TwoLiquidStart, SolvesAtOnceAtThePackagesEquilibrium) {
  const Case& c = GetParam();
  double value = c.t;
  if (c.given != 'T') {
    property_test::Sheet at("F.");
    ASSERT_NO_FATAL_FAILURE(Pose(at, c, 'T', c.t));
    ASSERT_TRUE(at.Solve().ok);
    value = at.Get(std::string(1, c.given));
  }
  {
    property_test::Sheet plain("F.");
    ASSERT_NO_FATAL_FAILURE(Pose(plain, c, c.given, value));
    zek::UseModelStarts(false);
    const zek::SolveResult r = zek::SolveSteadyState(plain.fs);
    zek::UseModelStarts(true);
    RecordProperty("iterations_from_the_types_starts", r.ok ? r.newton.iterations : -1);
  }
  property_test::Sheet s("F.");
  ASSERT_NO_FATAL_FAILURE(Pose(s, c, c.given, value));
  const zek::SolveResult r = s.Solve();
  ASSERT_TRUE(r.ok) << r.message;
  RecordProperty("iterations_from_the_flashs_start", r.newton.iterations);
  // A T the user started keeps the user's value (the walk writes no value
  // the user gave), so Newton's method still moves it.
  if (std::isnan(c.tStart)) {
    EXPECT_LE(r.newton.iterations, 2);
  }
  EXPECT_NEAR(s.Get("T"), c.t, 1e-7);

  // The phases the state holds.
  const double vf = s.Get("VF"), lf1 = s.Get("LF1"), lf2 = s.Get("LF2");
  EXPECT_EQ(vf > 1e-12, (c.phases & kVapour) != 0) << vf;
  EXPECT_EQ(lf1 > 1e-12, (c.phases & kLiquid1) != 0) << lf1;
  EXPECT_EQ(lf2 > 1e-12, (c.phases & kLiquid2) != 0) << lf2;

  // The package's equilibrium at the answer.
  const size_t n = kNames.size();
  std::vector<double> x1(n), x2(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x1[i] = s.Get(Of("X1", kNames[i]));
    x2[i] = s.Get(Of("X2", kNames[i]));
    y[i] = s.Get(Of("Y", kNames[i]));
    EXPECT_NEAR(lf1 * x1[i] + lf2 * x2[i] + vf * y[i], c.z[i], 1e-10) << kNames[i];
  }
  const ferrant::PropertyPackage nrtl(property_test::Components(kNames), ferrant::LiquidModel::kNrtl);
  const std::vector<ferrant::Deriv> g1 = nrtl.ActivityCoefficients(c.t, x1);
  const std::vector<ferrant::Deriv> g2 = nrtl.ActivityCoefficients(c.t, x2);
  double bubble = 0.0;  // of liquid 1, against the vapour
  for (size_t i = 0; i < n; ++i) {
    const double fugacity = g1[i].v * x1[i] * Psat(kNames[i], c.t);  // liquid 1's, bar
    bubble += fugacity / kP;
    const bool vapour = c.phases & kVapour, liquid1 = c.phases & kLiquid1, liquid2 = c.phases & kLiquid2;
    if (vapour && liquid1) {
      EXPECT_NEAR(y[i] * kP, fugacity, 1e-9) << kNames[i];
    }
    if (FreeWater(c)) {
      if (i == 0 && liquid2 && liquid1) {
        EXPECT_NEAR(g1[i].v * x1[i], 1.0, 1e-9);
      }
      if (i == 0 && liquid2 && vapour) {
        EXPECT_NEAR(y[i] * kP, Psat(kNames[i], c.t), 1e-9);
      }
      EXPECT_EQ(x2[i], i == 0 ? 1.0 : 0.0);
    } else if (liquid1 && liquid2) {
      EXPECT_NEAR(g1[i].v * x1[i], g2[i].v * x2[i], 1e-9) << kNames[i];
    }
  }
  // An absent vapour is no more than incipient to liquid 1.
  if ((c.phases & kLiquid1) && !(c.phases & kVapour)) {
    EXPECT_LT(bubble, 1.0);
  }
}

// Water, benzene and toluene at 1 bar: below the bubble point two liquids;
// between about 75.6 and 78.6 °C three phases (the heteroazeotropes' range
// for this feed); above it the vapour with the organic liquid, then the
// vapour alone; a feed with little water gives little free water, one with
// less than dissolves none; states a tenth of a degree or a few percent of
// a phase from a boundary among them.
const std::vector<double> kHalf = {0.4, 0.3, 0.3}, kDry = {0.001, 0.5, 0.499}, kLittle = {0.02, 0.49, 0.49};
const std::vector<double> kToluene = {0.3, 0.1, 0.6};
std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const char* type : {"PROPS_FLASH3", "PROPS_FLASH3_ENTR", "PROPS_FLASH2W"}) {
    const std::vector<Case> states = {
        {type, kHalf, 25.0, kLiquid1 | kLiquid2, 'T'},
        {type, kHalf, 75.5, kLiquid1 | kLiquid2, 'T'},
        {type, kHalf, 76.1, kVapour | kLiquid1 | kLiquid2, 'T'},
        {type, kHalf, 77.0, kVapour | kLiquid1 | kLiquid2, 'T'},
        {type, kHalf, 78.5, kVapour | kLiquid1 | kLiquid2, 'T'},
        {type, kHalf, 79.0, kVapour | kLiquid1, 'T'},
        {type, kLittle, 50.0, kLiquid1 | kLiquid2, 'T'},
        {type, kLittle, 85.0, kVapour | kLiquid1, 'T'},
        {type, kDry, 25.0, kLiquid1, 'T'},
        {type, kToluene, 110.0, kVapour, 'T'},
        {type, kHalf, 77.0, kVapour | kLiquid1 | kLiquid2, 'H'},
        {type, kLittle, 85.0, kVapour | kLiquid1, 'H'},
        {type, kHalf, 25.0, kLiquid1 | kLiquid2, 'H'},
    };
    out.insert(out.end(), states.begin(), states.end());
  }
  // A start the user gives T is no state where H or S is given.
  out.push_back({"PROPS_FLASH3", kHalf, 77.0, kVapour | kLiquid1 | kLiquid2, 'H', 120.0});
  out.push_back({"PROPS_FLASH2W", kLittle, 85.0, kVapour | kLiquid1, 'H', 30.0});
  out.push_back({"PROPS_FLASH3_ENTR", kHalf, 77.0, kVapour | kLiquid1 | kLiquid2, 'S'});
  out.push_back({"PROPS_FLASH3_ENTR", kToluene, 110.0, kVapour, 'S'});
  return out;
}

INSTANTIATE_TEST_SUITE_P(States, TwoLiquidStart, ::testing::ValuesIn(Cases()));

}  // namespace two_liquids

}  // namespace
