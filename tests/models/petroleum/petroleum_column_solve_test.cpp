// A petroleum column assembled as a user builds one: a total condenser
// (stage 1, its duty free), trays 2 to N - 1 and the reboiler stage N at
// a fixed duty and pressure, benzene-toluene fed as a saturated liquid on
// a middle tray, at total reflux; solved at steady state from a flat start
// (every stage at the feed's composition and bubble point).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Of;

const char* const kBT = "BENZENE\"TOLUENE\"";
const std::vector<const char*> kNames = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kPBottom = 1.3, kFeed = 100.0, kPi = 3.141592653589793;

double VapourPressure(const char* c, double tC) {
  return ferrant::VapourPressure(*ferrant::FindComponent(c), tC);
}

// The bubble point of `x` at `p` by Raoult's law, by bisection.
double BubblePoint(const std::vector<double>& x, double p) {
  return property_test::Root(
      [&](double t) {
        double s = 0.0;
        for (size_t i = 0; i < x.size(); ++i) s += x[i] * VapourPressure(kNames[i], t) / p;
        return s - 1.0;
      },
      20.0, 200.0);
}

std::string Tray(int k) { return "T" + std::to_string(k); }

class Column : public property_test::Sheet {
 public:
  Column() : Sheet("") {}
  ferrant::PropertyPackage pkg{{ferrant::FindComponent("BENZENE"), ferrant::FindComponent("TOLUENE")}};

  // The column of `stages` stages, counting the condenser and the reboiler
  // stage; without `condenser` the top tray's vapour leaves through an
  // open end and its reflux is fixed at `reflux` (F, H, T, P, Z).
  void Make(int stages, bool condenser, const std::vector<std::pair<std::string, double>>& reflux = {}) {
    n = stages;
    feedTray = stages / 2;
    tFeed = BubblePoint(kZ, kPBottom);
    hFeed = pkg.LiquidEnthalpy(tFeed, kZ).v;
    if (condenser) {
      ASSERT_NO_FATAL_FAILURE(Add("CONDENSERZOR", "C", kBT));
    }
    for (int k = 2; k < n; ++k) ASSERT_NO_FATAL_FAILURE(Add("STAGEZOR", Tray(k), kBT));
    ASSERT_NO_FATAL_FAILURE(Add("REBOILERZOR", "R", kBT));
    if (condenser) {
      ASSERT_TRUE(fs.Connect("T2.OUT_VAP", "C.IN_VAP")) << fs.Error();
      ASSERT_TRUE(fs.Connect("C.OUT_LIQ", "T2.IN_LIQ")) << fs.Error();
    } else {
      ASSERT_TRUE(fs.ConnectStub("T2.OUT_VAP")) << fs.Error();
      ASSERT_TRUE(fs.ConnectStub("T2.IN_LIQ")) << fs.Error();
    }
    for (int k = 2; k < n - 1; ++k) {
      ASSERT_TRUE(fs.Connect(Tray(k) + ".OUT_LIQ", Tray(k + 1) + ".IN_LIQ")) << fs.Error();
      ASSERT_TRUE(fs.Connect(Tray(k + 1) + ".OUT_VAP", Tray(k) + ".IN_VAP")) << fs.Error();
    }
    ASSERT_TRUE(fs.Connect(Tray(n - 1) + ".OUT_LIQ", "R.IN_LIQ")) << fs.Error();
    ASSERT_TRUE(fs.Connect("R.OUT_VAP", Tray(n - 1) + ".IN_VAP")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub("R.OUT_B")) << fs.Error();
    ASSERT_TRUE(fs.ConnectStub(Tray(feedTray) + ".FON", "f1")) << fs.Error();
    for (int k = 2; k < n; ++k) {
      ASSERT_NO_FATAL_FAILURE(Set(Tray(k) + ".STAGENUMBER", KRValue(k)));
      ASSERT_NO_FATAL_FAILURE(Set(Tray(k) + ".NSTAGE", KRValue(n)));
    }
    ASSERT_NO_FATAL_FAILURE(Set("R.NSTAGE", KRValue(n)));
    ASSERT_NO_FATAL_FAILURE(Build());

    const std::string feed = Tray(feedTray) + ".FON.CONNECTION(\"f1\").";
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "F", kFeed));
    ASSERT_NO_FATAL_FAILURE(Fix(feed + "H", hFeed));
    for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Fix(Of(feed + "Z", kNames[i]), kZ[i]));
    if (condenser) {
      ASSERT_NO_FATAL_FAILURE(Free("C.QR"));
      ASSERT_NO_FATAL_FAILURE(Fix("C.RHOVIN", 0.04));
      ASSERT_NO_FATAL_FAILURE(Fix("C.C0", 1e-7));
    } else {
      for (const auto& [path, value] : reflux) ASSERT_NO_FATAL_FAILURE(Fix("T2.IN_LIQ." + path, value));
    }
    for (int k = 2; k < n; ++k) {
      const std::string t = Tray(k) + ".";
      for (const auto& [path, value] : std::vector<std::pair<std::string, double>>{
               {"RHOVIN", 0.04}, {"C0", 1e-7}, {"COF_WEEP_RATE", 0.0}, {"STAGEAREA", 1.0},
               {"L_WEIR", 1.2}, {"V", 1.0}, {"DIAM", 1.2}, {"HT", 0.6}})
        ASSERT_NO_FATAL_FAILURE(Fix(t + path, value));
    }
    ASSERT_NO_FATAL_FAILURE(Fix("R.P", kPBottom));
    ASSERT_NO_FATAL_FAILURE(Fix("R.QR", 4.0));
    ASSERT_NO_FATAL_FAILURE(Fix("R.LEVEL", 0.5));
    ASSERT_NO_FATAL_FAILURE(Fix("R.DIAM", 1.0));
    ASSERT_NO_FATAL_FAILURE(Fix("R.HT", 2.0));
    ASSERT_NO_FATAL_FAILURE(Fix("R.V", kPi / 4 * 2.0));
  }

  // Sets `path` where the flowsheet has it, unless it is fixed.
  void SetIfThere(const std::string& path, double value) {
    auto* v = dynamic_cast<ZQ_Variable*>(fs.Find(path));
    if (v != nullptr && v->Spec() != ZQ_Fixed) {
      ASSERT_NO_FATAL_FAILURE(Set(path, KRValue(value)));
    }
  }
  // Every stage at the feed's composition and bubble point, the flows
  // even (the vapour the reboiler's duty gives, the liquid its match),
  // the holdups those of a tray's weir crest.
  void FlatStart() {
    const double hl = pkg.LiquidEnthalpy(tFeed, kZ).v, hv = pkg.VapourEnthalpy(tFeed, kZ).v;
    const double flow = 120.0, rhol = 9.5, rhov = 0.042;
    std::vector<std::string> models = {"C", "R"};
    for (int k = 2; k < n; ++k) models.push_back(Tray(k));
    for (const std::string& m : models) {
      if (fs.Model(m) == nullptr) continue;
      for (const char* member : {"X", "Y", "Z", "OUT_LIQ.Z", "OUT_VAP.Z", "IN_LIQ.Z", "IN_VAP.Z", "OUT_B.Z",
                                 "PFLASH2(1).Z", "Y_HYT"})
        for (size_t i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(SetIfThere(Of(m + "." + member, kNames[i]), kZ[i]));
      for (const auto& [member, value] : std::vector<std::pair<std::string, double>>{
               {"T", tFeed}, {"OUT_LIQ.T", tFeed}, {"OUT_VAP.T", tFeed}, {"IN_LIQ.T", tFeed},
               {"IN_VAP.T", tFeed}, {"OUT_B.T", tFeed}, {"TV_HYT", tFeed},
               {"P", kPBottom}, {"OUT_LIQ.P", kPBottom}, {"OUT_VAP.P", kPBottom}, {"IN_LIQ.P", kPBottom},
               {"IN_VAP.P", kPBottom}, {"OUT_B.P", kPBottom}, {"PV_HYT", kPBottom},
               {"HL", hl}, {"HV", hv}, {"OUT_LIQ.H", hl}, {"IN_LIQ.H", hl}, {"OUT_B.H", hl},
               {"OUT_VAP.H", hv}, {"IN_VAP.H", hv},
               {"FL_OUT", flow}, {"FV_OUT", flow}, {"OUT_LIQ.F", flow}, {"IN_LIQ.F", flow},
               {"OUT_VAP.F", flow}, {"IN_VAP.F", flow}, {"FV_HYT", flow}, {"OUT_B.F", kFeed},
               {"RHOL", rhol}, {"RHOV", rhov}, {"RHOVHYT", rhov}, {"LEVEL", 0.06}, {"VL", 0.06}, {"VV", 0.94},
               {"ML", 0.06 * rhol}, {"MV", 0.94 * rhov}, {"M", 0.06 * rhol + 0.94 * rhov},
               {"QL_OUT", flow / rhol}, {"VF", 0.0}, {"LF", 1.0}, {"PFLASH2(1).VFW", 0.0}})
        ASSERT_NO_FATAL_FAILURE(SetIfThere(m + "." + member, value));
    }
  }

  int n = 0, feedTray = 0;
  double tFeed = 0.0, hFeed = 0.0;
};

// How the condenser starts: on the corner of its clipped vapour fraction
// with the rest of the column (the flat start), or subcooled (its wide
// fraction below 0, where the fraction is flat and the Jacobian's pivot
// at VF = 0 is the clip's 1e-20 slope).
struct Start {
  const char* name;
  int stages;
  double wide;  // the condenser flash's VFW
};
void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

class TotalCondenserColumn : public ::testing::TestWithParam<Start> {};

// The column with its total condenser converges from each start in about
// as many iterations as the same column whose reflux is fixed at the
// answer, with no condenser to solve; and the answer is the condenser's
// bubble point and the column's balances, by hand.
TEST_P(TotalCondenserColumn, ConvergesAsTheColumnWithoutIt) {
  const Start& start = GetParam();
  Column c;
  ASSERT_NO_FATAL_FAILURE(c.Make(start.stages, true));
  ASSERT_NO_FATAL_FAILURE(c.FlatStart());
  ASSERT_NO_FATAL_FAILURE(c.Set("C.PFLASH2(1).VFW", KRValue(start.wide)));
  const zek::SolveResult r = c.Solve();
  ASSERT_TRUE(r.ok) << r.message;

  // The condensate leaves at its bubble point at the condenser's pressure,
  // all of the vapour condensed.
  const std::vector<double> x = {c.Get(Of("C.OUT_LIQ.Z", kNames[0])), c.Get(Of("C.OUT_LIQ.Z", kNames[1]))};
  EXPECT_NEAR(c.Get("C.VF"), 0.0, 1e-15);
  EXPECT_NEAR(c.Get("C.T"), BubblePoint(x, c.Get("C.P")), 1e-8);
  EXPECT_NEAR(c.Get("C.OUT_LIQ.F"), c.Get("C.IN_VAP.F"), 1e-9);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(x[i], c.Get(Of("C.IN_VAP.Z", kNames[i])), 1e-12) << kNames[i];
  EXPECT_NEAR(c.Get("C.OUT_LIQ.H"), c.pkg.LiquidEnthalpy(c.Get("C.T"), x).v, 1e-12);
  // At total reflux the feed leaves as bottoms; heat in from the reboiler
  // and the feed, out with the condenser's duty and the bottoms.
  const double b = c.Get("R.OUT_B.F");
  EXPECT_NEAR(b, kFeed, 1e-9 * kFeed);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(b * c.Get(Of("R.OUT_B.Z", kNames[i])), kFeed * kZ[i], 1e-9) << kNames[i];
  EXPECT_GT(c.Get(Of("C.OUT_LIQ.Z", "BENZENE")), kZ[0]);
  EXPECT_NEAR(kFeed * c.hFeed + 4.0 + c.Get("C.Q"), b * c.Get("R.OUT_B.H"), 1e-8);

  // The same trays and reboiler with the reflux fixed at the answer.
  std::vector<std::pair<std::string, double>> reflux;
  for (const char* m : {"F", "H", "T", "P"}) reflux.emplace_back(m, c.Get(std::string("C.OUT_LIQ.") + m));
  for (size_t i = 0; i < 2; ++i) reflux.emplace_back(Of("Z", kNames[i]), x[i]);
  Column open;
  ASSERT_NO_FATAL_FAILURE(open.Make(start.stages, false, reflux));
  ASSERT_NO_FATAL_FAILURE(open.FlatStart());
  const zek::SolveResult without = open.Solve();
  ASSERT_TRUE(without.ok) << without.message;
  EXPECT_NEAR(open.Get("T2.T"), c.Get("T2.T"), 1e-8);
  // Newton's own pace: a few iterations, however long the column.
  EXPECT_LE(r.newton.iterations, 10);
  EXPECT_LE(r.newton.iterations, 2 * without.newton.iterations)
      << "with the condenser " << r.newton.iterations << ", without " << without.newton.iterations;
}

const Start kStarts[] = {
    {"flat_12", 12, 0.0},
    {"subcooled_12", 12, -0.5},
    {"flat_32", 32, 0.0},
    {"subcooled_32", 32, -0.5},
};
INSTANTIATE_TEST_SUITE_P(Starts, TotalCondenserColumn, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
