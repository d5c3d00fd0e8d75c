// Packed stages in a chain, each started from its own values: a start
// given at one end of a connection is the other end's start too, and the
// chain solves from there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_flowsheet.h"
#include "tests/platform/property_test_support.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;

const std::vector<const char*> kPair = {"BENZENE", "TOLUENE"};
constexpr int kStages = 4;
constexpr double kT = 95.0, kP = 1.01325;

std::string S(int k) { return "S" + std::to_string(k) + "."; }

double Value(zek::Flowsheet& fs, const std::string& path) {
  auto* q = dynamic_cast<ZQ_VarParam*>(fs.Find(path));
  EXPECT_NE(q, nullptr) << path;
  return q ? q->Value() : 0.0;
}

// Four packed stages, the liquid of each flowing to the next
// (S<k>.LIQOUT to S<k+1>.LIQIN), each with a feed of 100 kmol/h of
// benzene and toluene half and half at 95 C, each held at 95 C and 1 atm
// (its duty solved).  Every stage is started alike from its own values
// (the split of one feed, as a single stage would see it), at its outlet
// ports only: the inlets at the other ends of the connections are left to
// the build.
TEST(StageChain, StartsGivenAtOneEndOfEachConnectionCrossIt) {
  const ferrant::PropertyPackage pkg{property_test::Components(kPair), ferrant::LiquidModel::kIdeal};
  const std::vector<double> x = {0.416, 0.584};
  const double hLiquid = pkg.LiquidEnthalpy(kT, x).v;
  zek::Flowsheet fs;
  ASSERT_TRUE(fs.SetComponents("Default", "BENZENE\"TOLUENE\"")) << fs.Error();
  for (int k = 1; k <= kStages; ++k) {
    ASSERT_NE(fs.AddModel("STAGE", "S" + std::to_string(k)), nullptr) << fs.Error();
    for (const auto& [path, value] :
         std::vector<std::pair<std::string, KRValue>>{{"STAGENUMBER", KRValue(2)},
                                                      {"STAGETYPE", KRValue(2)},
                                                      {"ONS", ZQ_StrSetValue("f1\"")}})
      ASSERT_TRUE(fs.SetValue(S(k) + path, value)) << path << ": " << fs.Error();
    ASSERT_TRUE(fs.ConnectStub(S(k) + "FON", "f1")) << fs.Error();
    if (k > 1) {
      ASSERT_TRUE(fs.Connect(S(k - 1) + "LIQOUT", S(k) + "LIQIN")) << fs.Error();
    }
    // The stage's own start, its liquid outlet included.
    for (const auto& [path, value] :
         Values{{"LIQOUT.F", 62.0}, {"LIQOUT.Z(\"BENZENE\")", x[0]}, {"LIQOUT.Z(\"TOLUENE\")", x[1]},
                {"LIQOUT.T", kT}, {"LIQOUT.P", kP}, {"LIQOUT.H", hLiquid}, {"FV_OUT", 38.0},
                {"VAPOUT.F", 38.0}, {"X(\"BENZENE\")", x[0]}, {"X(\"TOLUENE\")", x[1]},
                {"Y(\"BENZENE\")", 0.637}, {"Y(\"TOLUENE\")", 0.363}, {"LEVEL_TRAY", 0.0625},
                {"LEVEL", 0.0625}, {"VL", 0.0375}, {"QL_OUT", 6.5}})
      ASSERT_TRUE(fs.SetValue(S(k) + path, KRValue(value))) << path << ": " << fs.Error();
  }
  const zek::BuildResult built = fs.Build();
  ASSERT_TRUE(built.ok) << built.error;

  // The inlets took their starts from the outlets across the connections.
  for (int k = 2; k <= kStages; ++k)
    for (const char* member : {"F", "Z(\"BENZENE\")", "Z(\"TOLUENE\")", "T", "P", "H"})
      EXPECT_EQ(Value(fs, S(k) + "LIQIN." + member), Value(fs, S(k - 1) + "LIQOUT." + member))
          << S(k) << "LIQIN." << member;

  // What a holder gives: the feeds, the first stage's liquid from above
  // (none), no vapour from below, the pressures, the geometry; each stage
  // at 95 C with its duty free.
  for (int k = 1; k <= kStages; ++k) {
    const std::string feed = S(k) + "FON.CONNECTION(\"f1\").";
    Values fixed = {{feed + "F", 100.0}, {feed + "Z(\"BENZENE\")", 0.5}, {feed + "Z(\"TOLUENE\")", 0.5},
                    {feed + "T", kT}, {feed + "P", kP}, {feed + "V", 0.1}, {feed + "FRAC", 1.0},
                    {S(k) + "T_ONC(\"f1\")", kT}, {S(k) + "P_RATON(\"f1\")", 1.0}, {S(k) + "VAPOUT.P", kP},
                    {S(k) + "P_DIFF", 0.0}, {S(k) + "VAPIN.H", 0.0}, {S(k) + "VAPIN.Z(\"BENZENE\")", 0.5},
                    {S(k) + "VAPIN.Z(\"TOLUENE\")", 0.5}, {S(k) + "DIAM", 1.0}, {S(k) + "HT", 0.6},
                    {S(k) + "STAGEAREA", 0.6}, {S(k) + "L_WEIR", 0.7}, {S(k) + "HT_WEIR", 0.05},
                    {S(k) + "EFFO", 1.0}, {S(k) + "T", kT}};
    if (k == 1)
      fixed.insert(fixed.end(), {{S(k) + "LIQIN.F", 0.0}, {S(k) + "LIQIN.H", 0.0},
                                 {S(k) + "LIQIN.Z(\"BENZENE\")", 0.5}, {S(k) + "LIQIN.Z(\"TOLUENE\")", 0.5}});
    for (const auto& [path, value] : fixed) {
      ASSERT_TRUE(fs.SetSpec(path, ZQ_Fixed)) << path << ": " << fs.Error();
      ASSERT_TRUE(fs.SetValue(path, KRValue(value))) << path << ": " << fs.Error();
    }
    ASSERT_TRUE(fs.SetSpec(S(k) + "QR", ZQ_Free)) << fs.Error();
  }
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  ASSERT_TRUE(r.ok) << r.message;

  // Each stage is the isothermal flash of its feed and the liquid from
  // above at 95 C and 1 atm: a binary at a given T and P has one liquid
  // and one vapour composition, the package's bubble point split, and
  // the lever rule sets each stage's vapour.
  const std::vector<ferrant::Deriv> k = pkg.KValues(kT, kP, x);
  const double kB = k[0].v, kTol = k[1].v;
  const double xB = (1.0 - kTol) / (kB - kTol), yB = kB * xB;
  double liquid = 0.0, benzene = 0.0;  // from above
  for (int n = 1; n <= kStages; ++n) {
    const double in = liquid + 100.0, z = (benzene + 50.0) / in;
    const double vapour = in * (z - xB) / (yB - xB);
    EXPECT_NEAR(Value(fs, S(n) + "X(\"BENZENE\")"), xB, 1e-8) << n;
    EXPECT_NEAR(Value(fs, S(n) + "Y(\"BENZENE\")"), yB, 1e-8) << n;
    EXPECT_NEAR(Value(fs, S(n) + "VAPOUT.F"), vapour, 1e-6 * in) << n;
    liquid = in - vapour;
    benzene = liquid * xB;
    EXPECT_NEAR(Value(fs, S(n) + "LIQOUT.F"), liquid, 1e-6 * in) << n;
  }
}

}  // namespace
