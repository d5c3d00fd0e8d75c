// The stage's free-water starts (the top stage with its duty freed, a
// middle tray with steam from below, the last stage at a LEVEL) from the
// defaults and the README list, in states a user brings beyond the runs'
// water and one hydrocarbon at 1 atm (free_water_runs_test.cpp): water
// beside n-pentane at 10, 20 and 30 bar (the three phases at 116 to
// 170 °C, the pentane at 0.94 of its critical temperature at the last),
// water beside propane and n-pentane at 15 bar (the propane's ratios
// ideal, so that liquid 1 dissolves some 4 % water), water and methanol
// beside n-hexane at 1 atm, water and toluene fed at 1e-3 and 1e5 kmol/h
// (the tray sized to the flow, 1 m2 at 100 kmol/h and at least that).
// Each solves within 30 Newton iterations and stands at what the
// package's own functions give apart from the flashes' equations:
//  - the free water pure water, and beside it the vapour's water at its
//    own vapour pressure, y_W P = Psat_W(T), and liquid 1's water at its
//    activity 1;
//  - the vapour's hydrocarbons on the package's ratios over liquid 1,
//    y_i = K_i(T, P, x1) x1_i;
//  - where all that enters leaves as liquid at its bubble point (the top
//    stage), T where the water's own vapour pressure and the
//    hydrocarbons' bubble pressure over their liquid make P (Mix::bubble,
//    by bisection on the package's ratios and activities), and the duty
//    by the heat balance on the package's liquid enthalpy;
//  - for water beside one hydrocarbon, three phases at that temperature,
//    the heteroazeotrope;
//  - the heat balance over the ports on the package's enthalpies.
// A tray too small for its feed is refused by name, and so is a stage
// under a thermal efficiency, at set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/property_package.h"
#include "tests/models/input_list.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/model_sheet.h"
#include "tests/support/water_toluene.h"

namespace {

using input_list::Row;
using input_list::Values;
using model_sheet::Join;
using water_toluene::Of;
using water_toluene::Psat;

constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
constexpr double kAtm = 1.01325;

// Water (first) and hydrocarbons, by name and mole fraction, at P (bar).
struct Mix {
  std::string tag;
  std::vector<const char*> names;
  std::vector<double> z;
  double p;
  std::string list() const { return property_test::ListOf(names); }
  std::vector<const ferrant::ComponentData*> data() const { return property_test::Components(names); }
  ferrant::PropertyPackage ideal() const { return ferrant::PropertyPackage(data()); }
  ferrant::PropertyPackage nrtl() const { return ferrant::PropertyPackage(data(), ferrant::LiquidModel::kNrtl); }
  double liquid(double t) const { return ideal().LiquidEnthalpy(t, z).v; }
  double vapour(double t) const { return ideal().VapourEnthalpy(t, z).v; }
  // The hydrocarbons' liquid without its water.
  std::vector<double> waterFree() const {
    std::vector<double> x = z;
    x[0] = 0.0;
    for (double& e : x) e /= 1.0 - z[0];
    return x;
  }
  // Where free water stands beside the hydrocarbons' liquid at P and a
  // vapour appears: Psat_W(T) / P + sum K_i(T, P, x1) x1_i = 1 over the
  // hydrocarbons, x1 their water-free liquid with the water it dissolves
  // beside the free water (its activity 1: x1_W = 1 / gamma_W, by
  // successive substitution), by bisection between 0 and 300 °C.  For
  // water beside one hydrocarbon that hardly dissolves it, the
  // heteroazeotrope.
  std::vector<double> liquid1(double t) const {
    const ferrant::PropertyPackage pkg = nrtl();
    std::vector<double> x = waterFree();
    for (int k = 0; k < 200; ++k) {
      const double w = std::min(1.0 / pkg.ActivityCoefficients(t, x)[0].v, 1.0);
      for (size_t i = 1; i < x.size(); ++i) x[i] = (1.0 - w) * waterFree()[i];
      x[0] = w;
    }
    return x;
  }
  double bubble() const {
    const ferrant::PropertyPackage pkg = nrtl();
    auto sum = [&](double t) {
      const std::vector<double> x = liquid1(t);
      const std::vector<ferrant::Deriv> k = pkg.KValues(t, p, x);
      double s = Psat("WATER", t) / p;
      for (size_t i = 1; i < x.size(); ++i) s += k[i].v * x[i];
      return s;
    };
    double lo = 0.0, hi = 300.0;
    for (int k = 0; k < 60; ++k) (sum(0.5 * (lo + hi)) > 1.0 ? hi : lo) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
  }
  // Water's own boiling point at P.
  double waterBoils() const {
    double lo = 0.0, hi = 370.0;
    for (int k = 0; k < 100; ++k) (Psat("WATER", 0.5 * (lo + hi)) > p ? hi : lo) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
  }
};

const Mix kToluene{"water_toluene_1atm", {"WATER", "TOLUENE"}, {0.3, 0.7}, kAtm};
const Mix kPentane10{"water_pentane_10bar", {"WATER", "N-PENTANE"}, {0.3, 0.7}, 10.0};
const Mix kPentane20{"water_pentane_20bar", {"WATER", "N-PENTANE"}, {0.3, 0.7}, 20.0};
const Mix kPentane30{"water_pentane_30bar", {"WATER", "N-PENTANE"}, {0.3, 0.7}, 30.0};
const Mix kPropanePentane{"water_propane_pentane_15bar", {"WATER", "PROPANE", "N-PENTANE"}, {0.3, 0.2, 0.5}, 15.0};
const Mix kMethanolHexane{"water_methanol_hexane_1atm", {"WATER", "METHANOL", "N-HEXANE"}, {0.3, 0.1, 0.6}, kAtm};

double Get(zek::Flowsheet& fs, const std::string& path) { return water_toluene::Get(fs, "M." + path); }

std::vector<double> Composition(zek::Flowsheet& fs, const std::string& member, const Mix& mix) {
  std::vector<double> x;
  for (const char* c : mix.names) x.push_back(Get(fs, Of(member, c)));
  return x;
}

// A stream of `flow` of the mix by its molar enthalpy `h`.
Values Stream(const std::string& port, const Mix& mix, double flow, double h) {
  Values v = {{port + ".F", flow}, {port + ".H", h}};
  for (size_t i = 0; i < mix.names.size(); ++i) v.push_back({Of(port + ".Z", mix.names[i]), mix.z[i]});
  return v;
}
// A port's composition: all water (steam) or the mix's.
Values Composed(const std::string& port, const Mix& mix, bool water) {
  Values v;
  for (size_t i = 0; i < mix.names.size(); ++i) v.push_back({Of(port + ".Z", mix.names[i]), water ? (i == 0 ? 1.0 : 0.0) : mix.z[i]});
  return v;
}

// The orifice's coefficient that passes `vapour` kmol/h at a drop of
// 0.01 bar and the density `rho`: P_DIFF RHOVIN = C0 F (F + EPS).
double C0(double vapour, double rho) { return 0.01 * rho / (vapour * vapour); }

// The vapour beside the free water at the answer: the free water pure,
// the vapour's water at its own vapour pressure and its hydrocarbons on
// the package's ratios over liquid 1.
void ExpectBesideFreeWater(zek::Flowsheet& fs, const Mix& mix) {
  const double t = Get(fs, "T"), p = Get(fs, "P");
  EXPECT_NEAR(Get(fs, Of("X2", "WATER")), 1.0, 1e-9) << "the free water is water";
  EXPECT_GT(Get(fs, "LF2"), 1e-3) << "free water";
  const std::vector<double> x1 = Composition(fs, "X1", mix), y = Composition(fs, "Y", mix);
  EXPECT_NEAR(y[0] * p, Psat("WATER", t), 1e-7 * p) << "at " << t << " C";
  const std::vector<ferrant::Deriv> k = mix.nrtl().KValues(t, p, x1);
  for (size_t i = 1; i < y.size(); ++i) EXPECT_NEAR(y[i], k[i].v * x1[i], 1e-8) << mix.names[i];
  // Liquid 1 holds water at its solubility beside the free water: the
  // water's activity there 1.
  EXPECT_NEAR(mix.nrtl().ActivityCoefficients(t, x1)[0].v * x1[0], 1.0, 1e-8) << "the water in liquid 1";
}

// The top stage (1 of 3), QR freed: `flow` of the mix as liquid at 25 °C
// on f1 and the mix's vapour at 20 K over its bubble point from below
// through the orifice (a fifth of the feed at 0.01 bar over P), and a
// tray sized to the flow (1 m2, a weir of 1.2 m and 1 m3 per 100 kmol/h,
// at least those).  Nothing leaves as vapour: all that enters leaves as
// the two liquids at their bubble point, and the duty is what takes them
// there.  The vapour space above the liquids holds the incipient vapour
// at its density.
Row Top(const Mix& mix, double flow) {
  const double tb = mix.bubble(), hv = mix.vapour(tb + 20.0), h = mix.liquid(25.0);
  const double rho = mix.ideal().VapourMolarDensity(tb + 20.0, mix.p, mix.z).v, size = std::max(1.0, flow / 100.0);
  Row r{.name = "top_" + mix.tag,
        .type = "STAGEZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(1)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({Stream("FON.CONNECTION(\"f1\")", mix, flow, h), Composed("IN_VAP", mix, false),
                       {{"IN_VAP.H", hv},
                        {"IN_VAP.P", mix.p + 0.01},
                        {"RHOVIN", rho},
                        {"C0", C0(0.2 * flow, rho)},
                        {"P", mix.p},
                        {"STAGEAREA", size},
                        {"L_WEIR", 1.2 * size},
                        {"V", size}}}),
        .frees = {"QR"}};
  r.answer = [mix, flow, tb, h, hv](zek::Flowsheet& fs) {
    const double t = Get(fs, "T"), v = Get(fs, "IN_VAP.F");
    EXPECT_NEAR(t, tb, 0.5) << "the two liquids' bubble point";
    // The orifice's vapour at the drop of 0.01 bar: C0 F (F + EPS) =
    // P_DIFF RHOVIN, EPS 1e-5 kmol/h.
    const double dp = 0.01, c0 = Get(fs, "C0"), rho = Get(fs, "RHOVIN");
    EXPECT_NEAR(v, 0.5 * (std::sqrt(1e-10 + 4.0 * dp * rho / c0) - 1e-5), 1e-6 * v) << "the orifice's vapour";
    ExpectBesideFreeWater(fs, mix);
    EXPECT_NEAR(Get(fs, "OUT_LIQ.F"), flow + v, 1e-8 * flow);
    const double vv = Get(fs, "V") - Get(fs, "VL"),
                 rhoV = mix.ideal().VapourMolarDensity(t, mix.p, Composition(fs, "Y", mix)).v;
    EXPECT_NEAR(Get(fs, "MV"), vv * rhoV, 1e-9 * vv * rhoV) << "the vapour space's vapour";
    // The heat balance on the liquid that leaves at T, the mix's
    // composition (the package's liquid enthalpies add whatever the
    // split): what leaves less what enters.  The incipient vapour's
    // boiling is some 1e-9 of the flows' enthalpy.
    const double q = (flow + v) * mix.liquid(t) - flow * h - v * hv;
    EXPECT_NEAR(Get(fs, "QR"), q, 1e-8 * flow * std::fabs(h));
  };
  r.listed = {"every stage", "simple tray or packing", "a tray", "STAGENUMBER 1"};
  r.iterations = 30;
  return r;
}

// The heat balance over the ports where the liquid leaves at X and the
// vapour at Y, on the package's enthalpies at T: what enters with the
// duty is what leaves.
void ExpectHeatBalance(zek::Flowsheet& fs, const Mix& mix, double in) {
  const double t = Get(fs, "T");
  const ferrant::PropertyPackage pkg = mix.ideal();
  const double out = Get(fs, "FL_OUT") * pkg.LiquidEnthalpy(t, Composition(fs, "X", mix)).v +
                     Get(fs, "FV_OUT") * pkg.VapourEnthalpy(t, Composition(fs, "Y", mix)).v;
  EXPECT_NEAR(out, in, 1e-8 * (std::fabs(in) + std::fabs(out)));
}

// A middle tray (2 of 3): `flow` of the mix as liquid 20 K below its
// bubble point on f1, no liquid from above, steam from below at 10 K
// over water's boiling point at P through the orifice (a fifth of the
// feed at 0.01 bar over P), and a tray sized to the flow as the top
// stage's (or of `area` m2 and m3, the weir 1.2 m a m2).  The steam heats
// the feed and boils part of it beside the free water.
Row Tray(const Mix& mix, double flow, double area = 0.0) {
  const double tb = mix.bubble(), ts = mix.waterBoils() + 10.0, h = mix.liquid(tb - 20.0);
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")});
  const double one[1] = {1.0}, hs = water.VapourEnthalpy(ts, one).v, rho = water.VapourMolarDensity(ts, mix.p, one).v;
  const double size = area > 0.0 ? area : std::max(1.0, flow / 100.0);
  Row r{.name = "tray_" + mix.tag,
        .type = "STAGEZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(2)}},
        .stubs = {{"FON", "f1"}},
        .fixes = Join({Stream("FON.CONNECTION(\"f1\")", mix, flow, h), Composed("IN_LIQ", mix, false),
                       Composed("IN_VAP", mix, true),
                       {{"IN_LIQ.F", 0.0},
                        {"IN_LIQ.H", 0.0},
                        {"IN_VAP.H", hs},
                        {"IN_VAP.P", mix.p + 0.01},
                        {"RHOVIN", rho},
                        {"C0", C0(0.2 * flow, rho)},
                        {"P", mix.p},
                        {"COF_WEEP_RATE", 0.0},
                        {"STAGEAREA", size},
                        {"L_WEIR", 1.2 * size},
                        {"V", size}}})};
  r.answer = [mix, flow, h, hs](zek::Flowsheet& fs) {
    EXPECT_GT(Get(fs, "VF"), 1e-3) << "a vapour";
    ExpectBesideFreeWater(fs, mix);
    if (mix.names.size() == 2) {
      EXPECT_NEAR(Get(fs, "T"), mix.bubble(), 0.5) << "the heteroazeotrope";
    }
    ExpectHeatBalance(fs, mix, flow * h + Get(fs, "IN_VAP.F") * hs);
  };
  r.listed = {"every stage", "every stage but the top", "simple tray or packing", "a tray",
              "a tray, NHYPASS below 5", R"(HEATOPT "Constant duty")"};
  r.iterations = 30;
  return r;
}

// The last stage (3 of 3) holding its liquid as a vessel: `flow` of the
// mix as liquid at 25 °C on f1, LEVEL 0.3 m, the liquid leaving by the
// draw d1, heated to take the liquids to their bubble point and boil a
// fifth of the feed there as the water's vapour pressure and the
// hydrocarbons' share it.
Row Bottom(const Mix& mix, double flow) {
  const double tb = mix.bubble(), h = mix.liquid(25.0);
  // A fifth of the feed boiled at the bubble point, taken as the vapour
  // the bubble point's incipient one (more than enough to leave three
  // phases: the free water boils off last).
  const ferrant::PropertyPackage pkg = mix.ideal();
  const double yw = Psat("WATER", tb) / mix.p;
  std::vector<double> y = mix.waterFree();
  for (double& e : y) e *= 1.0 - yw;
  y[0] = yw;
  const double q = flow * (mix.liquid(tb) - h) + 0.2 * flow * (pkg.VapourEnthalpy(tb, y).v - pkg.LiquidEnthalpy(tb, y).v);
  Row r{.name = "bottom_" + mix.tag,
        .type = "STAGEZOR",
        .components = mix.list(),
        .options = {{"VALIDPHASES", KRValue(kFreeWater)}, {"STAGENUMBER", KRValue(3)}},
        .stubs = {{"FON", "f1"}, {"LIQDRAW", "d1"}},
        .fixes = Join({Stream("FON.CONNECTION(\"f1\")", mix, flow, h), Composed("IN_LIQ", mix, false),
                       {{"IN_LIQ.F", 0.0}, {"IN_LIQ.H", 0.0}, {"P", mix.p}, {"LEVEL", 0.3}, {"QR", q}}})};
  r.answer = [mix, flow, h, q](zek::Flowsheet& fs) {
    EXPECT_GT(Get(fs, "VF"), 1e-3) << "a vapour";
    ExpectBesideFreeWater(fs, mix);
    if (mix.names.size() == 2) {
      EXPECT_NEAR(Get(fs, "T"), mix.bubble(), 0.5) << "the heteroazeotrope";
    }
    ExpectHeatBalance(fs, mix, flow * h + q);
  };
  r.listed = {"every stage", "every stage but the top", "the last stage", R"(HEATOPT "Constant duty")"};
  r.iterations = 30;
  return r;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const Mix& mix : {kPentane10, kPentane20, kPentane30, kPropanePentane, kMethanolHexane})
    for (Row r : {Top(mix, 100.0), Tray(mix, 100.0), Bottom(mix, 100.0)}) rows.push_back(r);
  for (double flow : {1e-3, 1e5})
    for (Row r : {Top(kToluene, flow), Tray(kToluene, flow), Bottom(kToluene, flow)}) {
      r.name += flow < 1.0 ? "_feed_0_001_kmol_h" : "_feed_100000_kmol_h";
      rows.push_back(r);
    }
  return rows;
}

class FreeWaterStageStates : public ::testing::TestWithParam<Row> {};

TEST_P(FreeWaterStageStates, GivenValuesThatCannotBeAreRefusedByPath) {
  input_list::ExpectImpossibleGivenValuesRefusedByPath(GetParam());
}

TEST_P(FreeWaterStageStates, SolveFromTheDefaults) {
  input_list::ExpectListIsWhatTheModelNeeds(input_list::WithinIterations(GetParam()));
}

TEST_P(FreeWaterStageStates, AreTheReadmeRows) { input_list::ExpectListIsTheReadmes(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Stages, FreeWaterStageStates, ::testing::ValuesIn(Rows()), input_list::NameOf);

// 1e5 kmol/h of water and toluene on the middle tray of 1 m2 and 1 m3
// (the 100 kmol/h tray): the liquid over its weir would fill the stage
// while the steam's vapour leaves it.  The solve refuses that state,
// naming the stage's liquid volume, V and what to give instead, within
// the iterations of a solve.
TEST(FreeWaterStageRefusals, ATrayTooSmallForItsFeed) {
  const Row r = Tray(kToluene, 1e5, 1.0);
  input_list::Sheet s(r);
  ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
  ASSERT_TRUE(s.square()) << s.error;
  const zek::SolveResult solved = zek::SolveSteadyState(s.fs);
  EXPECT_FALSE(solved.ok);
  EXPECT_LE(solved.newton.iterations, 30);
  for (const char* part : {"the liquid fills the stage", "VL = 1 m3 of V = 1 m3", "vapour leaves it", "a larger V"})
    EXPECT_NE(solved.message.find(part), std::string::npos) << part << " in: " << solved.message;
}

// The top stage, the middle tray and the last stage under each thermal
// efficiency (0.8 on each side it reads), from the defaults and the
// README list: the stage's set-up refuses the pair of options by name,
// with what to give instead, before anything is counted or solved.
TEST(FreeWaterStageRefusals, AThermalEfficiency) {
  for (const char* type : {"Vapor", "Liquid", "Vapor-Liquid"})
    for (const Mix& mix : {kToluene, kPentane10})
      for (Row r : {Top(mix, 100.0), Tray(mix, 100.0), Bottom(mix, 100.0)}) {
        SCOPED_TRACE(std::string(type) + " " + r.name);
        r.options.push_back({"THERMALEFFTYPE", KRValue(type)});
        if (std::string(type) != "Liquid") r.fixes.push_back({"EFF_THERMAL_VAP", 0.8});
        if (std::string(type) != "Vapor") r.fixes.push_back({"EFF_THERMAL_LIQ", 0.8});
        input_list::Sheet s(r);
        ASSERT_NO_FATAL_FAILURE(input_list::Give(s, r));
        EXPECT_FALSE(s.square());
        for (const std::string& part :
             {"M: THERMALEFFTYPE \"" + std::string(type) + "\" cannot be used with VALIDPHASES \"Vapor-Liquid-FreeWater\"",
              std::string("give THERMALEFFTYPE \"None\", or VALIDPHASES \"Vapor-Liquid\"")})
          EXPECT_NE(s.error.find(part), std::string::npos) << part << " in: " << s.error;
      }
}

}  // namespace
