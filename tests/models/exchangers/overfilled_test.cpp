// The exchanger's dynamic volume against what its volume holds
// (tests/models/regimes.h).  Its outflow takes the holdup's own
// split (FV_OUT M = OUT_P_F MV), so a volume its liquid fills lets no
// vapour go and no answer of it is refused: a liquid below its bubble
// point fills it and leaves all as liquid, no fault, and a boiling feed
// leaves in Raoult's split at the temperature of its enthalpy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/property_package.h"
#include "tests/models/regimes.h"
#include "tests/support/raoult_split.h"

namespace {

using input_list::Row;
using input_list::Values;
using regimes::Regime;

double At(zek::Flowsheet& fs, const std::string& path) { return input_list::ValueAt(fs, path); }

// Benzene and toluene half and half, 100 kmol/h at 1 atm into 1 m3.
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kHalf = {0.5, 0.5};
constexpr double kF = 100.0, kP = 1.01325;
const ferrant::PropertyPackage& Package() {
  static const ferrant::PropertyPackage pkg({ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")});
  return pkg;
}
double SplitEnthalpy(double t) {
  const model_sheet::HandSplit s = model_sheet::RaoultSplit(kNames, kHalf, t, kP);
  return s.vf * Package().VapourEnthalpy(t, s.y).v + (1.0 - s.vf) * Package().LiquidEnthalpy(t, s.x).v;
}

Row Volume(std::string name, double h) {
  return {.name = "EXCHARDYNVOL_" + std::move(name),
          .type = "EXCHARDYNVOL",
          .components = "BENZENE\"TOLUENE\"",
          .fixes = {{"IN_F_F", kF},
                    {"IN_F_P", kP},
                    {"IN_F_H", h},
                    {"IN_F_AV", 1.0},
                    {"IN_F_Z(\"BENZENE\")", 0.5},
                    {"IN_F_Z(\"TOLUENE\")", 0.5},
                    {"VOL", 1.0}}};
}

std::vector<Regime> Cases() {
  // The liquid at 60 °C fills the volume: at the feed's temperature, all
  // of it leaving as liquid.
  Row full = Volume("liquid_below_its_bubble_point", Package().LiquidEnthalpy(60.0, kHalf).v);
  full.answer = [](zek::Flowsheet& fs) {
    EXPECT_NEAR(At(fs, "T"), 60.0, 1e-6);
    EXPECT_NEAR(At(fs, "VL"), 1.0, 1e-9);
    EXPECT_NEAR(At(fs, "FL_OUT"), kF, 1e-9 * kF);
    EXPECT_NEAR(At(fs, "FV_OUT"), 0.0, 1e-9 * kF);
  };
  // Boiling at 95 °C: the temperature of its enthalpy by Raoult's split,
  // the vapour Raoult's share.
  const double h = Package().EquilibriumEnthalpy(95.0, kP, kHalf);
  Row boiling = Volume("boiling", h);
  boiling.answer = [h](zek::Flowsheet& fs) {
    double lo = model_sheet::BubblePoint(kNames, kHalf, kP), hi = model_sheet::DewPoint(kNames, kHalf, kP);
    for (int k = 0; k < 200; ++k) (SplitEnthalpy(0.5 * (lo + hi)) < h ? lo : hi) = 0.5 * (lo + hi);
    const double t = 0.5 * (lo + hi);
    EXPECT_NEAR(At(fs, "T"), t, 1e-6);
    EXPECT_NEAR(At(fs, "FV_OUT"), kF * model_sheet::RaoultSplit(kNames, kHalf, t, kP).vf, 1e-7 * kF);
  };
  return {{full, {}}, {boiling, {}}};
}

class Overfilled : public ::testing::TestWithParam<Regime> {};
TEST_P(Overfilled, RefusedOrSolvedByHand) { regimes::ExpectSolvedOrRefused(GetParam()); }
TEST_P(Overfilled, GivenValuesThatCannotBeAreRefusedByPath) {
  regimes::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Exchangers, Overfilled, ::testing::ValuesIn(Cases()), regimes::NameOf);

}  // namespace
