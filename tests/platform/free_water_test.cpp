// The free-water sub-models: the conformance check in each state of phases
// and under Murphree efficiency; the names and trees the host receives;
// solves against hand and package computations (free water beside a vapour
// at water's vapour pressure, water dissolved in benzene up to its activity
// limit, the lever rule, the heteroazeotrope); feeds too dry for free
// water; heating through every state of phases; a list without water
// refused at set-up; WATERID naming the water; and a holder tying its
// members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/components.h"
#include "platform/base/ferrant.h"
#include "platform/base/free_water_models.h"
#include "platform/base/property_models.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_assembly.h"
#include "platform/zek/zek_record.h"
#include "tests/conformance/conformance.h"
#include "tests/platform/property_test_support.h"
#include "tests/support/factory_made.h"

extern "C" ZQ_ModelType* PROPS_FLASH2WFactory();

namespace {

using namespace property_test;

// A water-benzene point for the check, the wide and clipped fractions given
// per state of phases (away from the clips' corners).
Values Flash2wState(double vfw, double vf, double lfw, double lf2) {
  Values v = {{"T", 60.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}};
  for (const Values& part : {FreeWaterLiquids(), FreeWaterVapour(), FreeWaterVapourRatios(),
                             FreeWaterActivities(), FreeWaterFractions(vfw, vf, lfw, lf2)})
    Append(v, part);
  return v;
}

Values LweState(double lfw, double lf2) {
  Values v = {{"T", 25.0}, {"P", 1.0}, {Of("Z", "WATER"), 0.5}, {Of("Z", "BENZENE"), 0.5}};
  Append(v, FreeWaterLiquids());
  Append(v, FreeWaterActivities());
  Append(v, {{"LFW", lfw}, {"LF2", lf2}, {"LF1", 1.0 - lf2}});
  return v;
}

// The liquid with free water in each state of phases.
struct LweRegion {
  const char* name;
  double lfw, lf2;
};
constexpr LweRegion kLweRegions[] = {
    {"free_water", 0.4, 0.4}, {"no_water", -0.3, 0.0}, {"water_alone", 1.3, 1.0}};

// Every state of phases the form covers.
const bool kRegistered =
    RegisterCases("PROPS_FLASH2W_", kFreeWaterRegions,
                  [](const FreeWaterRegion& r) {
                    return conformance::Config{.type = "PROPS_FLASH2W",
                                               .components = "WATER\"BENZENE\"",
                                               .values = Flash2wState(r.vfw, r.vf, r.lfw, r.lf2)};
                  }) &&
    RegisterCases("PROPS_LWE_", kLweRegions, [](const LweRegion& r) {
      return conformance::Config{
          .type = "PROPS_LWE", .components = "WATER\"BENZENE\"", .values = LweState(r.lfw, r.lf2)};
    });

}  // namespace

// Murphree efficiency.
VR_CONFORMANCE(PROPS_FLASH2W_murphree, {.type = "PROPS_FLASH2W",
                                        .components = "WATER\"BENZENE\"",
                                        .options = {{"EFFTYPE", KRValue("Murphree")}},
                                        .values = [] {
                                          Values v = Flash2wState(0.3, 0.3, 0.3, 0.3);
                                          Append(v, WaterBenzeneMurphreeInputs());
                                          return v;
                                        }()});
VR_CONFORMANCE(PROPS_FLASH2W_polymer, {.type = "PROPS_FLASH2W",
                                       .components = "WATER\"BENZENE\"",
                                       .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                                       .values = Flash2wState(0.3, 0.3, 0.3, 0.3)});
VR_CONFORMANCE(PROPS_LWE_polymer, {.type = "PROPS_LWE",
                                   .components = "WATER\"BENZENE\"",
                                   .options = {{"POLYMER_FLAG", KRValue("Yes")}},
                                   .values = LweState(0.4, 0.4)});
namespace {

TEST(FreeWaterMembers, InTheOrderHoldersRelyOn) {
  ZQ_PROPS_FLASH2W flash;
  ZQ_PROPS_LWE lwe;
  Names f = {"ComponentList", "WATERID", "T",      "P",     "X1",    "X2",     "Y",
             "Z",             "LF1",     "LF2",    "VF",    "H",     "HL1",    "HL2",
             "HV",            "RHOL1",   "RHOL2",  "RHOV",  "MWL1",  "MWL2",   "MWV",
             "RHOML1",        "RHOML2",  "VFW",    "LFW",   "K",     "KID",    "GAMMA1",
             "EFFTYPE",       "YIN",     "EFF"};
  Names l = {"ComponentList", "WATERID", "T",     "P",     "X1",     "X2",     "Z",
             "LF1",           "LF2",     "H",     "HL1",   "HL2",    "RHOL1",  "RHOL2",
             "MWL1",          "MWL2",    "RHOML1", "RHOML2", "LFW",   "GAMMA1"};
  f.insert(f.end(), kPolymerMembers.begin(), kPolymerMembers.end());
  l.insert(l.end(), kPolymerMembers.begin(), kPolymerMembers.end());
  EXPECT_EQ(MemberNames(flash), f);
  EXPECT_EQ(MemberNames(lwe), l);
  // The types holders tell the fractions by.
  EXPECT_NE(dynamic_cast<ZQ_LIQFRACTION*>(&flash.LF2), nullptr);
  EXPECT_NE(dynamic_cast<ZQ_VAPFRACTION*>(&flash.VF), nullptr);
  EXPECT_NE(dynamic_cast<ZQ_FRACTION*>(&lwe.LF2), nullptr);
}

// The equations the host receives, by name and block, and the trees of
// the free-water relations: the water's with its wide factor on X2, the
// others' a single variable equal to zero.
TEST(FreeWaterPattern, NamesAndTreesTheHostReceives) {
  const char* list = "WATER\"BENZENE\"";
  zek::Flowsheet fs;
  ZQ_ModelType* model = fs.AddModel("PROPS_LWE", "F");
  ASSERT_NE(model, nullptr) << fs.Error();
  ASSERT_TRUE(fs.SetComponents("L", list)) << fs.Error();
  ASSERT_TRUE(fs.UseList("F", "L")) << fs.Error();
  ASSERT_TRUE(fs.Build().ok);
  const int count = model->SetUpEquations();
  std::vector<int> rows(400), cols(400);
  int* r = rows.data();
  int* c = cols.data();
  zek::Recorder::instance().start();
  EXPECT_EQ(model->JacPattern(r, c, nullptr), count);
  zek::Recorder::instance().stop();
  std::vector<std::string> names, water, other;
  std::vector<std::string>* tree = nullptr;
  int freeWater = 0;
  for (const std::string& line : zek::Recorder::instance().log()) {
    if (line.rfind("AddEquation(", 0) == 0) {
      names.push_back(line.substr(0, line.find(',')));  // the name, not the row
      tree = nullptr;
      if (line.find("\"free water\"") != std::string::npos)
        tree = ++freeWater == 1 ? &water : &other;
    } else if (tree != nullptr && line.rfind("Add", 0) == 0) {
      tree->push_back(line);
    }
  }
  std::vector<std::string> expected = {
      "AddEquation(\"balance\"", "AddEquation(\"balance\"",
      "AddEquation(\"free water\"", "AddEquation(\"free water\"",
      "AddEquation(\"water summation\"", "AddEquation(\"fractions\"", "AddEquation(\"clipped\"",
      "AddEquation(\"enthalpy\""};
  // The procedure calls' outputs follow: two activities, four results of
  // each liquid.
  std::vector<std::string> head(names.begin(), names.begin() + expected.size());
  EXPECT_EQ(head, expected);
  EXPECT_EQ(count, 8 + 2 + 4 + 4);
  // Rows 2 and 3 are the free-water relations of the list's first and
  // second component.
  const std::string w = "(\"WATER\")";
  EXPECT_EQ(water, (std::vector<std::string>{
                       "AddOp(20, 2)", "AddOp(21, 2)", "AddTerm(F.X2" + w + ", 2)",
                       "AddOp(36, 2)", "AddOp(20, 2)", "AddTerm(F.LFW, 2)",
                       "AddTerm(F.LF2, 2)", "AddOp(21, 2)", "AddTerm(F.GAMMA1" + w + ", 2)",
                       "AddTerm(F.X1" + w + ", 2)"}));
  EXPECT_EQ(other, (std::vector<std::string>{"AddOp(1, 3)", "AddTerm(F.X2(\"BENZENE\"), 3)"}));
}

// One sub-model F on its own flowsheet, with what the solves check.
class Bench : public Sheet {
 public:
  Bench() : Sheet("F.") {}
  // Builds one sub-model F on the list at T (°C), P (bar) and feed Z.
  void Build(const char* type, const std::vector<std::pair<const char*, double>>& feed,
             double tC, double pBar, const char* efftype = nullptr) {
    std::vector<const char*> list;
    for (const auto& [c, z] : feed) list.push_back(c);
    ASSERT_NO_FATAL_FAILURE(Add(type, "F", ListOf(list)));
    if (efftype) {
      ASSERT_NO_FATAL_FAILURE(Set("EFFTYPE", KRValue(efftype)));
    }
    // The starting point is built at the flash's own temperature.
    ASSERT_NO_FATAL_FAILURE(Set("T", KRValue(tC)));
    ASSERT_NO_FATAL_FAILURE(Sheet::Build());
    Fix("T", tC);
    Fix("P", pBar);
    for (const auto& [c, z] : feed) Fix(Of("Z", c), z);
    names.clear();
    for (const auto& [c, z] : feed) names.push_back(c);
  }
  // Solves; on failure, with the state it stopped at.
  void Solve() {
    zek::SolveResult r = zek::SolveSteadyState(fs);
    ASSERT_TRUE(r.ok) << r.message << "\n" << Dump();
    EXPECT_EQ(r.equations, r.unknowns);
  }
  std::string Dump() {
    std::string out;
    auto add = [&](const std::string& m) {
      if (auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find("F." + m)))
        out += m + " " + std::to_string(v->Value()) + "\n";
    };
    for (const char* m : {"T", "LF1", "LF2", "VF", "VFW", "LFW"}) add(m);
    for (const std::string& c : names)
      for (const char* m : {"X1", "X2", "Y", "GAMMA1", "K"}) add(Of(m, c.c_str()));
    return out;
  }
  // The phases sum to one, the balance over them closes and the mixture
  // enthalpy is theirs, in any state.
  void ExpectClosed(bool vapour) {
    const double lf1 = Get("LF1"), lf2 = Get("LF2"), vf = vapour ? Get("VF") : 0.0;
    EXPECT_NEAR(lf1 + lf2 + vf, 1.0, 1e-12);
    double s1 = 0.0, s2 = 0.0, sy = 0.0;
    for (const std::string& c : names) {
      const char* n = c.c_str();
      const double y = vapour ? Get(Of("Y", n)) : 0.0;
      s1 += Get(Of("X1", n));
      s2 += Get(Of("X2", n));
      sy += y;
      EXPECT_NEAR(lf1 * Get(Of("X1", n)) + lf2 * Get(Of("X2", n)) + vf * y, Get(Of("Z", n)),
                  1e-10)
          << c;
    }
    EXPECT_NEAR(s1, 1.0, 1e-9);
    EXPECT_NEAR(s2, 1.0, 1e-9);
    if (vapour) {
      EXPECT_NEAR(sy, 1.0, 1e-9);
    }
    EXPECT_NEAR(Get("H"),
                lf1 * Get("HL1") + lf2 * Get("HL2") + (vapour ? vf * Get("HV") : 0.0), 1e-10);
  }
  // The lever rule of water in benzene with water z and solubility x: free
  // water from the solubility on, liquid 1 holding the water up to it.
  void ExpectLeverRule(double z, double x) {
    EXPECT_NEAR(Get("LF2"), std::max(0.0, (z - x) / (1.0 - x)), 1e-10);
    EXPECT_NEAR(Get(Of("X1", "WATER")), std::min(z, x), 1e-10);
    ExpectClosed(false);
  }
  // The activity coefficients (water, benzene) in a water-benzene liquid.
  static std::vector<double> Gamma(double tC, double xWater) {
    const ferrant::PropertyPackage package(Components({"WATER", "BENZENE"}),
                                           ferrant::LiquidModel::kNrtl);
    const std::vector<double> x = {xWater, 1.0 - xWater};
    const std::vector<ferrant::Deriv> g = package.ActivityCoefficients(tC, x);
    return {g[0].v, g[1].v};
  }
  static double GammaWater(double tC, double xWater) { return Gamma(tC, xWater)[0]; }
  // The water's solubility in benzene: γ(x) x = 1 on the benzene-rich side,
  // by bisection.
  static double Solubility(double tC) {
    double lo = 1e-8, hi = 0.05;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (GammaWater(tC, mid) * mid < 1.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  std::vector<std::string> names;
};

class FreeWater : public ::testing::Test, public Bench {};

// Above the heteroazeotrope a water-rich water-benzene feed leaves free
// water beside a vapour, with no benzene liquid (1 bar, 85 °C): the vapour
// carries water at its vapour pressure, y_w = Psat_w / P, so
// VF = z_B / (1 − y_w) and the free water is the rest.
TEST_F(FreeWater, FreeWaterBesideAVapourAtTheWatersVapourPressure) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH2W", {{"WATER", 0.9}, {"BENZENE", 0.1}}, 85.0, 1.0));
  Solve();
  const double yw = Psat("WATER", 85.0) / 1.0;
  const double vf = 0.1 / (1.0 - yw);
  EXPECT_NEAR(Get(Of("Y", "WATER")), yw, 1e-10);
  EXPECT_NEAR(Get("VF"), vf, 1e-10);
  EXPECT_NEAR(Get("LF2"), 1.0 - vf, 1e-10);
  EXPECT_NEAR(Get("LF1"), 0.0, 1e-12);
  EXPECT_NEAR(Get(Of("X2", "WATER")), 1.0, 1e-12);
  EXPECT_NEAR(Get(Of("X2", "BENZENE")), 0.0, 1e-15);
  // Liquid 1 is the incipient one, cut by the vapour's clip.
  EXPECT_GT(Get("VFW"), Get("VF"));
  EXPECT_NEAR(Get("LFW"), Get("LF2"), 1e-12);
  ExpectClosed(true);
  EXPECT_GT(Get("RHOML2"), 950.0);
}

// Too little water for free water at the same state: the vapour alone,
// undersaturated in water, exp(LFW) = y_w P / Psat_w.
TEST_F(FreeWater, DryVapourHasNoWaterPhase) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH2W", {{"WATER", 0.3}, {"BENZENE", 0.7}}, 85.0, 1.0));
  Solve();
  EXPECT_NEAR(Get("VF"), 1.0, 1e-12);
  EXPECT_NEAR(Get("LF2"), 0.0, 1e-15);
  EXPECT_NEAR(Get("LF1"), 0.0, 1e-12);
  EXPECT_NEAR(std::exp(Get("LFW")), 0.3 * 1.0 / Psat("WATER", 85.0), 1e-9);
  EXPECT_NEAR(Get(Of("Y", "WATER")), 0.3, 1e-12);
  ExpectClosed(true);
}

// Water-benzene liquids at 25 °C: liquid 1 holds the water up to its
// solubility (γ_w x_w = 1 by the package's NRTL), the free water the rest.
TEST_F(FreeWater, LiquidWithFreeWaterMatchesTheSolubility) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_LWE", {{"WATER", 0.4}, {"BENZENE", 0.6}}, 25.0, 1.0));
  Solve();
  const double x = Solubility(25.0);
  // The measured solubility of water in benzene at 25 °C is x = 2.7e-3.
  EXPECT_NEAR(x, 2.7e-3, 2e-4);
  EXPECT_NEAR(Get(Of("X1", "WATER")), x, 1e-9);
  const double lf1 = 0.6 / (1.0 - x);
  EXPECT_NEAR(Get("LF1"), lf1, 1e-9);
  EXPECT_NEAR(Get("LF2"), 1.0 - lf1, 1e-9);
  EXPECT_NEAR(Get(Of("X2", "WATER")), 1.0, 1e-12);
  EXPECT_GT(Get("RHOML2"), Get("RHOML1"));
  ExpectClosed(false);
}

// Less water than benzene dissolves: one liquid, X1 = Z, and
// exp(LFW) = γ_w z_w, the water's activity.
TEST_F(FreeWater, LiquidTooDryForFreeWater) {
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_LWE", {{"WATER", 0.001}, {"BENZENE", 0.999}}, 25.0, 1.0));
  Solve();
  EXPECT_NEAR(Get("LF2"), 0.0, 1e-15);
  EXPECT_NEAR(Get("LF1"), 1.0, 1e-15);
  EXPECT_NEAR(Get(Of("X1", "WATER")), 0.001, 1e-12);
  EXPECT_NEAR(std::exp(Get("LFW")), GammaWater(25.0, 0.001) * 0.001, 1e-9);
  EXPECT_LT(Get("LFW"), 0.0);
  ExpectClosed(false);
}

// Water in benzene at 25 °C, by the lever rule: free water appears at the
// solubility x_s and grows as LF2 = max(0, (z_w − x_s) / (1 − x_s)), no
// jump at the boundary.  Each feed is solved from the built start, and
// then the driest ones again by continuation, each from the last, as the
// free water vanishes.
class LeverRule : public FreeWater, public ::testing::WithParamInterface<double> {};

TEST_P(LeverRule, FreeWaterFromTheSolubilityOn) {
  const double z = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_LWE", {{"WATER", z}, {"BENZENE", 1.0 - z}}, 25.0, 1.0));
  Solve();
  ExpectLeverRule(z, Solubility(25.0));
}

INSTANTIATE_TEST_SUITE_P(FreeWater, LeverRule,
                         ::testing::Values(0.4, 0.01, 0.0028, 0.0026, 0.001));

TEST_F(FreeWater, FreeWaterVanishesByContinuation) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_LWE", {{"WATER", 0.4}, {"BENZENE", 0.6}}, 25.0, 1.0));
  const double x = Solubility(25.0);
  for (double z : {0.4, 0.05, 0.004, 0.0028, 0.0026, 0.002}) {
    SCOPED_TRACE(z);
    Fix(Of("Z", "WATER"), z);
    Fix(Of("Z", "BENZENE"), 1.0 - z);
    Solve();
    ExpectLeverRule(z, x);
  }
}

// An aromatic feed with a little water heated at 1 bar, each solve from
// the last: liquid and free water, the three phases, the free water gone
// into the vapour, then vapour alone.  Every state closes, and the phase
// fractions move without a jump.
TEST(FreeWaterHeating, ThroughEveryStateOfPhases) {
  Bench b;
  ASSERT_NO_FATAL_FAILURE(b.Build(
      "PROPS_FLASH2W", {{"WATER", 0.1}, {"BENZENE", 0.3}, {"TOLUENE", 0.6}}, 70.0, 1.0));
  double lastVf = 0.0, lastLf2 = 0.1;
  bool water = false, three = false, vapourLiquid = false, vapour = false;
  for (double t = 70.0; t <= 110.0; t += 0.5) {
    SCOPED_TRACE(t);
    b.Fix("T", t);
    ASSERT_NO_FATAL_FAILURE(b.Solve());
    const double vf = b.Get("VF"), lf1 = b.Get("LF1"), lf2 = b.Get("LF2");
    EXPECT_GE(vf, lastVf - 1e-12);
    // The free water boils off over a few degrees: fast, but not at once.
    EXPECT_LT(vf - lastVf, 0.15);
    EXPECT_LE(lf2, lastLf2 + 1e-12);
    lastVf = vf;
    lastLf2 = lf2;
    constexpr double kPresent = 1e-9;
    water = water || (vf < kPresent && lf2 > kPresent);
    three = three || (vf > kPresent && lf1 > kPresent && lf2 > kPresent);
    vapourLiquid = vapourLiquid || (vf > kPresent && lf1 > kPresent && lf2 < kPresent);
    vapour = vapour || vf > 1.0 - kPresent;
    // Free water and a vapour together: the vapour at water's vapour
    // pressure.
    if (vf > kPresent && lf2 > kPresent) {
      EXPECT_NEAR(b.Get(Of("Y", "WATER")), Psat("WATER", t), 1e-9) << b.Dump();
    }
    b.ExpectClosed(true);
  }
  EXPECT_TRUE(water);
  EXPECT_TRUE(three);
  EXPECT_TRUE(vapourLiquid);
  EXPECT_TRUE(vapour);
}

// The water is the component WATERID names: by its name or the table's
// alias, in any case; a WATERID naming no component of the list leaves the
// list without water, which the set-up refuses, naming WATERID's text.
struct WaterIdCase {
  const char* waterid;
  const char* listWater;  // how the list is given water
  bool freeWater;
};

class WaterId : public FreeWater, public ::testing::WithParamInterface<WaterIdCase> {};

TEST_P(WaterId, NamesTheFreeWater) {
  const WaterIdCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_LWE", {{c.listWater, 0.4}, {"BENZENE", 0.6}}, 25.0, 1.0));
  ASSERT_TRUE(fs.SetValue("F.WATERID", KRValue(c.waterid))) << fs.Error();
  if (c.freeWater) {
    Solve();
    const double x = Solubility(25.0);
    EXPECT_NEAR(Get("LF2"), (0.4 - x) / (1.0 - x), 1e-9);
    EXPECT_NEAR(Get(Of("X2", c.listWater)), 1.0, 1e-12);
  } else {
    const zek::SolveResult r = zek::SolveSteadyState(fs);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, std::string("F: SetUpEquations failed (-1): F: free water needs the water component \"") +
                             c.waterid + "\" in the component list");
  }
}

INSTANTIATE_TEST_SUITE_P(FreeWater, WaterId,
                         ::testing::Values(WaterIdCase{"Water", "WATER", true},
                                           WaterIdCase{"h2o", "Water", true},
                                           WaterIdCase{"H2O", "WATER", true},
                                           WaterIdCase{"Steam", "WATER", false}));

// Below the heteroazeotrope the flash has no vapour and the liquid with
// free water's split, with the vapour incipient.
TEST_F(FreeWater, NoVapourBelowTheBubblePointMatchesTheLiquidWithFreeWater) {
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_FLASH2W", {{"WATER", 0.4}, {"BENZENE", 0.6}}, 25.0, 1.0));
  Solve();
  EXPECT_NEAR(Get("VF"), 0.0, 1e-15);
  EXPECT_LT(Get("VFW"), 0.0);
  const double x = Solubility(25.0);
  EXPECT_NEAR(Get(Of("X1", "WATER")), x, 1e-9);
  EXPECT_NEAR(Get("LF1"), 0.6 / (1.0 - x), 1e-9);
  // The incipient vapour: water at its vapour pressure, benzene at
  // γ_B x_B Psat_B, scaled to sum to one.
  const double pw = Psat("WATER", 25.0);
  const double pb = Psat("BENZENE", 25.0) * (1.0 - x) * Gamma(25.0, x)[1];
  EXPECT_NEAR(Get(Of("Y", "WATER")), pw / (pw + pb), 1e-9);
  ExpectClosed(true);
}

// The three phases at the heteroazeotrope (1 bar): given VF inside (0, 1)
// the flash finds the temperature where the vapour pressures of water and
// of the benzene liquid (with its dissolved water) add up to P.
TEST_F(FreeWater, ThreePhasesAtTheHeteroazeotrope) {
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_FLASH2W", {{"WATER", 0.5}, {"BENZENE", 0.5}}, 69.0, 1.0));
  Free("T");
  Fix("VF", 0.3);
  ASSERT_TRUE(fs.SetValue("F.VFW", KRValue(0.3)));
  Solve();
  const double t = Get("T");
  const double x = Solubility(t);
  const double gb = Gamma(t, x)[1];
  EXPECT_NEAR(Psat("WATER", t) + gb * (1.0 - x) * Psat("BENZENE", t), 1.0, 1e-8);
  EXPECT_NEAR(t, 69.0, 2.0);
  EXPECT_NEAR(Get(Of("Y", "WATER")), Psat("WATER", t), 1e-9);
  EXPECT_NEAR(Get(Of("X1", "WATER")), x, 1e-9);
  EXPECT_GT(Get("LF1"), 0.0);
  EXPECT_GT(Get("LF2"), 0.0);
  ExpectClosed(true);
}

// Given an enthalpy between the two liquids' and the vapour's at the
// heteroazeotrope (1 bar), the flash starts from the package at the
// temperature of the jump, the two sides in the enthalpy's proportion, and
// solves there: the water's and the benzene's vapour pressures add up to P
// (the liquids taken as immiscible, within the few thousandths of water the
// benzene holds), a fifth of the feed boiled, the vapour's water at
// Psat_W / P.
TEST_F(FreeWater, FromAnEnthalpyInsideTheHeteroazeotropesJump) {
  ASSERT_NO_FATAL_FAILURE(Build("PROPS_FLASH2W", {{"WATER", 0.5}, {"BENZENE", 0.5}}, 25.0, 1.0));
  double lo = 0.0, hi = 100.0;
  for (int k = 0; k < 100; ++k) ((Psat("WATER", 0.5 * (lo + hi)) + Psat("BENZENE", 0.5 * (lo + hi)) > 1.0) ? hi : lo) = 0.5 * (lo + hi);
  const double th = 0.5 * (lo + hi), yw = Psat("WATER", th);
  const ferrant::PropertyPackage water({ferrant::FindComponent("WATER")}), benzene({ferrant::FindComponent("BENZENE")});
  const ferrant::PropertyPackage both({ferrant::FindComponent("WATER"), ferrant::FindComponent("BENZENE")});
  const double one[1] = {1.0}, y[2] = {yw, 1.0 - yw};
  const double hw = water.LiquidEnthalpy(th, one).v, hb = benzene.LiquidEnthalpy(th, one).v;
  // 0.2 kmol of the three-phase vapour boiled off the two liquids.
  const double h = 0.5 * hw + 0.5 * hb + 0.2 * (both.VapourEnthalpy(th, y).v - yw * hw - (1.0 - yw) * hb);
  Free("T");
  Fix("H", h);
  Solve();
  EXPECT_NEAR(Get("T"), th, 0.5);
  EXPECT_NEAR(Get("VF"), 0.2, 0.01);
  EXPECT_GT(Get("LF2"), 0.0);
  EXPECT_NEAR(Get(Of("Y", "WATER")), Psat("WATER", Get("T")), 1e-9);
  EXPECT_NEAR(Get(Of("X2", "WATER")), 1.0, 1e-12);
  ExpectClosed(true);
}

// A list without water has nothing to hold free water: each kind, alone
// (no holder's option made it), refuses it when its equations are set up,
// and the solve's result says why.
struct WithoutWaterCase {
  const char* type;
  const char* efftype;
};

class WithoutWater : public FreeWater, public ::testing::WithParamInterface<WithoutWaterCase> {};

TEST_P(WithoutWater, IsRefusedAtSetUp) {
  const WithoutWaterCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build(c.type, {{"BENZENE", 0.5}, {"TOLUENE", 0.5}}, 95.0, 1.0, c.efftype));
  const zek::SolveResult r = zek::SolveSteadyState(fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "F: SetUpEquations failed (-1): F: free water needs the water component \"Water\" in "
                       "the component list");
}

INSTANTIATE_TEST_SUITE_P(FreeWater, WithoutWater,
                         ::testing::Values(WithoutWaterCase{"PROPS_FLASH2W", "Vaporization"},
                                           WithoutWaterCase{"PROPS_FLASH2W", "Murphree"},
                                           WithoutWaterCase{"PROPS_LWE", nullptr}));

// Murphree efficiency with free water: the vapour leaves between the
// entering vapour and equilibrium with liquid 1, and the free water still
// holds liquid 1's water at its activity limit.
TEST_F(FreeWater, MurphreeVapourWithFreeWater) {
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_FLASH2W", {{"WATER", 0.5}, {"BENZENE", 0.5}}, 69.0, 1.0, "Murphree"));
  Free("T");
  Fix("VF", 0.3);
  Fix("EFF", 0.5);
  Fix(Of("YIN", "WATER"), 0.2);
  Fix(Of("YIN", "BENZENE"), 0.8);
  ASSERT_TRUE(fs.SetValue("F.VFW", KRValue(0.3)));
  Solve();
  const double t = Get("T");
  const double x = Solubility(t);
  EXPECT_NEAR(Get(Of("X1", "WATER")), x, 1e-9);
  // Equilibrium water in the vapour is Psat_w / P; half of it leaves.
  EXPECT_NEAR(Get(Of("Y", "WATER")), 0.5 * 0.2 + 0.5 * Psat("WATER", t), 1e-9);
  ExpectClosed(true);
}

// An enthalpy given in place of the temperature returns the temperature
// the enthalpy was made from: aromatic liquid and free water at 40 °C, the
// three phases at 75 °C, vapour alone at 120 °C.
class EnthalpyGiven : public FreeWater, public ::testing::WithParamInterface<double> {};

TEST_P(EnthalpyGiven, ReturnsTheTemperature) {
  const double t = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      Build("PROPS_FLASH2W", {{"WATER", 0.3}, {"BENZENE", 0.3}, {"TOLUENE", 0.4}}, t, 1.0));
  Solve();
  const double h = Get("H");
  Free("T");
  Fix("H", h);
  ASSERT_TRUE(fs.SetValue("F.T", KRValue(t + 3.0)));
  Solve();
  EXPECT_NEAR(Get("T"), t, 1e-7);
  ExpectClosed(true);
}

INSTANTIATE_TEST_SUITE_P(FreeWater, EnthalpyGiven, ::testing::Values(40.0, 75.0, 120.0));

}  // namespace

// A holder as the column stage's feed flash uses one: it ties the feed's
// state (P, Z and its enthalpy in place of its temperature) and takes the
// phase split, the compositions and enthalpies from the sub-model, mixing
// the two liquids by the hydrocarbon share BETAON = LF1 / (LF1 + LF2).
class ZQ_TFREEWATERHOLDER : public ZQ_Frame<ZQ_TFREEWATERHOLDER, ZQ_GENERICMODEL> {
 public:
  explicit ZQ_TFREEWATERHOLDER(bool construct = true) {
    if (construct) Construct();
  }
  static const char* ZQ_ContainerId() { return "Model TFREEWATERHOLDER\t2006.5"; }
  ZQ_TEMPERATURE T_ON;
  ZQ_PRESSURE P_ON;
  ZQ_ENTH_MOL H_ON;
  ZQ_ARRAY_S<ZQ_MOLEFRACTION, ZQ_MOLEFRACTION> Z, X_ON, Y_ON;
  ZQ_LIQFRACTION BETAON, LFON;
  ZQ_VAPFRACTION VFON;
  ZQ_ENTH_MOL_LIQ HL_ON;
  ZQ_INTEGERSET ZQ_PFLASH2W_SET1;
  vandor_test::FactoryMadeElements<ZQ_ARRAY_I<ZQ_PROPS_FLASH2W, ZQ_PROPS_FLASH2W>,
                                   PROPS_FLASH2WFactory>
      PFLASH2W;
  template <class R>
  void members(R& r) {
    r(T_ON, "T_ON", nullptr);
    r(P_ON, "P_ON", nullptr);
    r(H_ON, "H_ON", nullptr);
    r(Z, "Z", nullptr);
    r(X_ON, "X_ON", nullptr);
    r(Y_ON, "Y_ON", nullptr);
    r(BETAON, "BETAON", nullptr);
    r(LFON, "LFON", nullptr);
    r(VFON, "VFON", nullptr);
    r(HL_ON, "HL_ON", nullptr);
    r(ZQ_PFLASH2W_SET1, "ZQ_PFLASH2W_SET1", nullptr);
    r(PFLASH2W, "PFLASH2W", nullptr);
  }
  void dims() {
    for (auto* a : {&Z, &X_ON, &Y_ON}) (**a).SetDim(*ComponentList);
    (*PFLASH2W).SetDim(ZQ_PFLASH2W_SET1);
  }
  template <class A>
  void internalSets(A& a) {
    a.set(1, ZQ_PFLASH2W_SET1, ZQ_IntSetValue(1, 1));
  }
  VR_EQUATIONS;
};

template <class M>
void ZQ_TFREEWATERHOLDER::equationsBody(M& m) {
  using namespace vandor::dsl;
  auto& f = PFLASH2W(1);
  m.block(1, [&] {
    m.eq(1, f.T == T_ON);
    m.eq(2, f.P == P_ON);
    for (const char* c : each(ComponentList)) m.eq(3, f.Z(c) == Z(c));
    m.eq(4, f.H == H_ON);
    for (const char* c : each(ComponentList)) m.eq(5, f.Y(c) == Y_ON(c));
    // The liquids mixed by the hydrocarbon share of the liquid, as the
    // stage's feeds do: the stage sees one liquid with the free water.
    m.eq(6, BETAON == 1.0 - f.LF2 / (1.0e-10 + f.LF1 + f.LF2));
    for (const char* c : each(ComponentList))
      m.eq(7, X_ON(c) == BETAON * f.X1(c) + (1.0 - BETAON) * f.X2(c));
    m.eq(8, f.LF1 + f.LF2 == LFON);
    m.eq(9, f.VF == VFON);
    m.eq(10, HL_ON == BETAON * f.HL1 + (1.0 - BETAON) * f.HL2);
  });
}
VR_DEFINE_EQUATIONS(ZQ_TFREEWATERHOLDER)
VR_MODEL_EXPORTS(TFREEWATERHOLDER)

VR_CONFORMANCE(TFREEWATERHOLDER, {.type = "TFREEWATERHOLDER",
                                  .factory = TFREEWATERHOLDERFactory,
                                  .components = "WATER\"BENZENE\"",
                                  .values = {{"T_ON", 60.0},
                                             {"P_ON", 1.0},
                                             {"Z(\"WATER\")", 0.5},
                                             {"Z(\"BENZENE\")", 0.5},
                                             {"PFLASH2W(1).LF1", 0.3},
                                             {"PFLASH2W(1).LF2", 0.3},
                                             {"PFLASH2W(1).VF", 0.4},
                                             {"PFLASH2W(1).VFW", 0.4},
                                             {"PFLASH2W(1).LFW", 0.3}}});

namespace {

// The holder plus its sub-model is square with the holder's P, Z and
// enthalpy given, and returns the feed's temperature and the split a
// flash at that temperature gives.
TEST(FreeWaterHolder, FeedFlashByEnthalpyIsSquareAndConsistent) {
  Sheet s("S.");
  s.fs.RegisterFactory("TFREEWATERHOLDER", TFREEWATERHOLDERFactory);
  ASSERT_NO_FATAL_FAILURE(s.Add("TFREEWATERHOLDER", "S", "WATER\"BENZENE\""));
  ASSERT_NO_FATAL_FAILURE(s.Build());
  // First the temperature given, for the enthalpy; then the enthalpy.
  s.Fix("T_ON", 85.0);
  s.Fix("P_ON", 1.0);
  s.Fix("Z(\"WATER\")", 0.9);
  s.Fix("Z(\"BENZENE\")", 0.1);
  ASSERT_TRUE(s.Solve().ok);
  const double h = s.Get("H_ON");
  ASSERT_NO_FATAL_FAILURE(s.Free("T_ON", 88.0));
  s.Fix("H_ON", h);
  ASSERT_TRUE(s.Solve().ok);
  EXPECT_NEAR(s.Get("T_ON"), 85.0, 1e-7);
  const double yw = Psat("WATER", 85.0) / 1.0;
  EXPECT_NEAR(s.Get("Y_ON(\"WATER\")"), yw, 1e-10);
  EXPECT_NEAR(s.Get("VFON"), 0.1 / (1.0 - yw), 1e-10);
  EXPECT_NEAR(s.Get("LFON"), 1.0 - 0.1 / (1.0 - yw), 1e-10);
  // All the liquid is the free water.
  EXPECT_NEAR(s.Get("BETAON"), 0.0, 1e-9);
  EXPECT_NEAR(s.Get("X_ON(\"WATER\")"), 1.0, 1e-8);
  EXPECT_NEAR(s.Get("HL_ON"), s.Get("PFLASH2W(1).HL2"), 1e-8);
}

}  // namespace
