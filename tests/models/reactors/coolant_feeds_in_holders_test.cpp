// The coolant's feeds (coolant1_two_liquids_test.cpp) in other holders of
// the three-phase flash under "Vapor-Liquid-Liquid", each from its
// defaults: a tee mixer of two feeds at 30 and 50 °C and a condenser
// cooling its feed from 50 to 35 °C by its duty, so that each start finds
// its temperature from an enthalpy.  (A stirred tank held at its P and
// level has no steady state below its contents' bubble point, where no
// vapour stands above the liquid: models/reactors/README.md.)  Water with a trace of toluene or n-hexane far below its
// solubility (one water-rich liquid, liquid 1 its copy) or at its
// solubility, toluene or n-hexane with water near its solubility (the
// water's liquid a few parts in a thousand or less), and pairs the
// package mixes ideally (benzene with toluene, n-pentane with
// n-hexane: one liquid).  Each stands at the test's own flash of its
// enthalpy on the package's functions (water_hydrocarbon.h; for an ideal
// pair the liquid's temperature of that enthalpy).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/support/holder_fluids.h"
#include "tests/support/water_hydrocarbon.h"

namespace {

using input_list::Row;
using input_list::Values;
using input_list::ValueAt;
using water_hydrocarbon::Pair;

constexpr double kFlow = 100.0;  // kmol/h
// The condenser's balance writes its EPS beside the flows.
constexpr double kEps = 1e-5;

// A feed: its two components, the first's fraction, and whether the
// package's activities tell two liquids (water beside a hydrocarbon).
struct Feed {
  std::string name;
  const char* first;
  const char* second;
  double z1;
  bool water;
  std::vector<double> z() const { return {z1, 1.0 - z1}; }
  std::string list() const { return std::string(first) + "\"" + second + "\""; }
  ferrant::PropertyPackage package() const {
    return ferrant::PropertyPackage({ferrant::FindComponent(first), ferrant::FindComponent(second)},
                                    ferrant::LiquidModel::kNrtl);
  }
  double enthalpy(double t) const { return package().LiquidEnthalpy(t, z()).v; }
};

std::string Of(const std::string& member, const char* c) { return member + "(\"" + c + "\")"; }

// The holder's state against the test's flash of the molar enthalpy h at
// the holder's P: T, no vapour, and each liquid's share (liquid 2 the
// water's where it holds any, liquid 1 the hydrocarbon's).
void ExpectState(zek::Flowsheet& fs, const Feed& f, double h) {
  const double p = ValueAt(fs, "P");
  const double lf1 = ValueAt(fs, "LF1"), lf2 = ValueAt(fs, "LF2");
  EXPECT_NEAR(ValueAt(fs, "VF"), 0.0, 1e-12);
  EXPECT_NEAR(lf1 + lf2, 1.0, 1e-9);
  if (!f.water) {
    const ferrant::PropertyPackage pkg = f.package();
    const double t = holder_fluids::Root([&](double tc) { return pkg.LiquidEnthalpy(tc, f.z()).v - h; }, -50.0, 250.0);
    EXPECT_NEAR(ValueAt(fs, "T"), t, 1e-5);
    for (const char* x : {"X1", "X2"}) EXPECT_NEAR(ValueAt(fs, Of(x, f.first)), f.z1, 1e-9) << x;
    return;
  }
  const Pair pair(f.second);
  const water_hydrocarbon::State s = water_hydrocarbon::Flash(pair, f.z(), h, water_hydrocarbon::Heteroazeotrope(pair, p));
  ASSERT_FALSE(s.three || s.beyond || s.vf > 0.0) << "below the liquids' bubble pressure";
  EXPECT_NEAR(ValueAt(fs, "T"), s.t, 1e-5);
  EXPECT_NEAR(lf2, s.waterLiquid, 1e-6);
  EXPECT_NEAR(lf1, s.otherLiquid, 1e-6);
  if (s.waterLiquid > 1e-6) {
    EXPECT_GT(ValueAt(fs, Of("X2", "WATER")), 0.99);
  }
  if (s.otherLiquid > 1e-6) {
    EXPECT_LT(ValueAt(fs, Of("X1", "WATER")), 0.01);
  }
}

Values Stream(const std::string& port, const Feed& f, double flow, double h, double p) {
  return {{port + "F", flow},
          {Of(port + "Z", f.first), f.z1},
          {Of(port + "Z", f.second), 1.0 - f.z1},
          {port + "H", h},
          {port + "P", p}};
}

Row Tee(const Feed& f) {
  const double h30 = f.enthalpy(30.0), h50 = f.enthalpy(50.0);
  Values fixes = Stream("IN_F.", f, 60.0, h30, 1.5);
  for (const auto& v : Stream("IN_LEG.", f, 40.0, h50, 1.6)) fixes.push_back(v);
  fixes.insert(fixes.end(), {{"IN_F.AV", 1.0}, {"IN_LEG.AV", 1.0}, {Of("VLSTDC", f.first), 0.1},
                             {Of("VLSTDC", f.second), 0.1}});
  Row r{.name = "tee_" + f.name,
        .type = "TEEMIXER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [f, h = 0.6 * h30 + 0.4 * h50](zek::Flowsheet& fs) { ExpectState(fs, f, h); };
  return r;
}

Row Condenser(const Feed& f) {
  const double h50 = f.enthalpy(50.0), h35 = f.enthalpy(35.0);
  Values fixes = Stream("VAPIN.", f, kFlow, h50, 1.5);
  fixes.insert(fixes.end(), {{"P_DIFF", 0.0}, {"QR", (kFlow + kEps) * (h35 - h50)}});
  Row r{.name = "condenser_" + f.name,
        .type = "CONDENSER",
        .components = f.list(),
        .options = {{"VALIDPHASES", KRValue("Vapor-Liquid-Liquid")}},
        .fixes = fixes};
  r.answer = [f, h35](zek::Flowsheet& fs) { ExpectState(fs, f, h35); };
  return r;
}

std::vector<Row> Rows() {
  const std::vector<Feed> feeds = {
      {"water_with_toluene_at_1em5", "WATER", "TOLUENE", 1.0 - 1e-5, true},
      {"water_with_toluene_at_1em6", "WATER", "TOLUENE", 1.0 - 1e-6, true},
      {"water_with_hexane_at_1em7", "WATER", "N-HEXANE", 1.0 - 1e-7, true},
      {"water_with_toluene_at_1em4", "WATER", "TOLUENE", 1.0 - 1e-4, true},
      {"water_at_3em3_in_toluene", "WATER", "TOLUENE", 3e-3, true},
      {"water_at_1em3_in_hexane", "WATER", "N-HEXANE", 1e-3, true},
      {"benzene_toluene", "BENZENE", "TOLUENE", 0.4, false},
      {"pentane_hexane", "N-PENTANE", "N-HEXANE", 0.3, false},
  };
  std::vector<Row> rows;
  for (const Feed& f : feeds)
    for (Row (*holder)(const Feed&) : {Tee, Condenser}) rows.push_back(holder(f));
  return rows;
}

class CoolantFeedsInHolders : public ::testing::TestWithParam<Row> {};
TEST_P(CoolantFeedsInHolders, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}
TEST_P(CoolantFeedsInHolders, SolveFromTheDefaultsToTheTestsFlash) {
  holder_fluids::ExpectSolvesFromItsDefaults(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Feeds, CoolantFeedsInHolders, ::testing::ValuesIn(Rows()), input_list::NameOf);

}  // namespace
