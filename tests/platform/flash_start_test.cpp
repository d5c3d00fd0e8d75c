// The two-phase flash's own start (the start walk): from its package's
// answer at the plain values of its inputs, in the flash's wide form, so
// that Newton's method begins at the answer.  Benzene and toluene half and
// half at 1 bar, given by T or by the enthalpy of that state, subcooled,
// two-phase and superheated; compared with Raoult's law by hand.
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
  bool byEnthalpy;  // H given in place of T
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.t << (c.byEnthalpy ? " C by H" : " C"); }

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

  {
    zek::Assembly a(fs);
    ASSERT_TRUE(a.Assemble()) << a.Error();
    zek::RunStartWalk(fs);
  }
  EXPECT_NEAR(Get("T"), c.t, 1e-7);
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
  EXPECT_LE(r.newton.iterations, 2);
  EXPECT_NEAR(Get("T"), c.t, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(States, FlashStart,
                         ::testing::Values(Case{70.0, false}, Case{95.0, false}, Case{120.0, false},
                                           Case{70.0, true}, Case{95.0, true}, Case{120.0, true}));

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

class PureBetweenPhases : public ::testing::TestWithParam<Between>, public property_test::Sheet {
 protected:
  PureBetweenPhases() : Sheet("F.") {}
};

TEST_P(PureBetweenPhases, SolvesFromTheFlashsOwnStart) {
  const Between& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Add("PROPS_FLASH2_ENTR", "F", "BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_NO_FATAL_FAILURE(Fix("P", kP));
  ASSERT_NO_FATAL_FAILURE(Fix(Of("Z", "BENZENE"), 1.0));
  double lo = 0.0, hi = 300.0;
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (Psat("BENZENE", mid) < kP ? lo : hi) = mid;
  }
  const double tb = 0.5 * (lo + hi);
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

}  // namespace
