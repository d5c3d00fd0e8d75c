// The column decanter: conformance in each configuration that changes its
// equations, the counts and names the host receives, the trees of the
// balances and of the combined draw, the procedure statements, and the
// report of a combined draw without a first draw element; its runs
// filling, full to the brim, with its feed cut and restored, and shut in
// (its feed and draws cut) and reopened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "models/column/decanter.h"
#include "models/common/vapour_space.h"
#include "platform/base/property_package.h"
#include "platform/zek/zek_integrator.h"
#include "platform/zek/zek_messages.h"
#include "tests/conformance/conformance.h"
#include "tests/support/changed_value.h"
#include "tests/support/run_given_sweep.h"
#include "tests/support/ramped_bad_value.h"
#include "tests/support/feed_cuts.h"
#include "tests/support/feed_enthalpy_rows.h"
#include "tests/support/model_sheet.h"
#include "tests/platform/property_test_support.h"

namespace {

using property_test::Append;
using Values = std::vector<std::pair<std::string, double>>;
using Options = std::vector<std::pair<std::string, KRValue>>;

const char* const kWB = "WATER\"BENZENE\"";
const char* const kNames[] = {"WATER", "BENZENE"};

std::string Of(const std::string& member, const char* c) { return property_test::Of(member, c); }
std::string Feed(const char* s, const char* member) {
  return std::string("FON.CONNECTION(\"") + s + "\")." + member;
}

// A water-benzene decanter away from every kink: liquid 1 benzene-rich,
// liquid 2 water; `total` is the liquid volume's share of the vessel (the
// overflow band lies just above 1), `draws` the elements of each draw
// array, `sub` the selected equilibrium sub-model.
Values Point(const char* sub, int draws, double total, int feeds) {
  Values v = {{"T", 30.0},       {"P", 1.9},      {"P_DROP", 0.1},  {"P_DROPR", 0.1},
              {"QR", 0.2},       {"Q", 0.2},      {"V", 10.0},      {"VL", 10.0 * total},
              {"VL1", 4.0 * total}, {"VL2", 6.0 * total}, {"ML", 300.0}, {"ML1", 40.0},
              {"ML2", 260.0},    {"E", -20.0},    {"LF1", 0.15},    {"LF2", 0.85},
              {"HL1", 0.05},     {"HL2", -0.28},  {"RHOL1", 11.0},  {"RHOL2", 55.0},
              {"MWL1", 78.0},    {"MWL2", 18.2},  {"RHOML1", 850.0}, {"RHOML2", 995.0},
              {"RHOML", 970.0},  {"DIAM", 2.0},   {"HT", 3.0},      {"LEVEL", 2.2},
              {"LEVELL2", 1.4},  {"PHEAD", 0.2},  {"PHEAD2", 0.14}, {"VESHEAD", 0.5},
              {"VESHEAD2", 0.3}, {"LIQIN.F", 100.0}, {"LIQIN.H", -0.2}, {"LIQIN.P", 2.0},
              {"FL1_DRAWR", 12.0}, {"FL2_DRAWR", 70.0}, {"LF1_OUT", 0.3},
              {"TIMESCALER", 60.0}};
  const double x1[] = {0.01, 0.99}, x2[] = {0.98, 0.02}, z[] = {0.3, 0.7};
  for (int k = 0; k < 2; ++k) {
    const char* c = kNames[k];
    Append(v, {{Of("MC", c), 300.0 * z[k]}, {Of("Z", c), z[k]}, {Of("X1", c), x1[k]},
               {Of("X2", c), x2[k]},       {Of("LIQIN.Z", c), z[k] + 0.01}});
    for (int j = 0; j < feeds; ++j) {
      const char* s = j == 0 ? "f1" : "f2";
      Append(v, {{Of(Feed(s, "Z"), c), z[k] - 0.02 * (j + 1)}});
    }
  }
  for (int j = 0; j < feeds; ++j) {
    const char* s = j == 0 ? "f1" : "f2";
    Append(v, {{Feed(s, "F"), 20.0 + 5 * j}, {Feed(s, "H"), -0.1 + 0.01 * j}});
  }
  for (int i = 1; i <= draws; ++i) {
    for (const char* d : {"LIQ1DRAW", "LIQ2DRAW"}) {
      const std::string p = std::string(d) + "(" + std::to_string(i) + ").";
      Append(v, {{p + "F", 10.0 * i + (d[3] == '1' ? 1 : 40)},
                 {p + "H", d[3] == '1' ? 0.06 : -0.27},
                 {p + "V", d[3] == '1' ? 0.092 : 0.019},
                 {p + "T", 31.0},
                 {p + "P", 2.1},
                 {p + "FRAC", d[3] == '1' ? 0.8 : 0.6},
                 {Of(p + "Z", "WATER"), d[3] == '1' ? 0.02 : 0.97},
                 {Of(p + "Z", "BENZENE"), d[3] == '1' ? 0.97 : 0.03}});
    }
    Append(v, {{"FL1_OVER(" + std::to_string(i) + ")", 0.5 * i},
               {"FL2_OVER(" + std::to_string(i) + ")", 0.7 * i}});
  }
  // The sub-model at the same split, its own values a little off the
  // decanter's so that every link has a residual.
  const std::string s = std::string(sub) + "(1).";
  Append(v, {{s + "T", 30.5}, {s + "P", 1.95}, {s + "LF1", 0.16}, {s + "LF2", 0.84},
             {s + "HL1", 0.051}, {s + "HL2", -0.279}, {s + "RHOL1", 11.1}, {s + "RHOL2", 54.9},
             {s + "MWL1", 78.1}, {s + "MWL2", 18.3}});
  Append(v, {{Of(s + "Z", "WATER"), 0.31}, {Of(s + "Z", "BENZENE"), 0.69}});
  Append(v, property_test::FreeWaterLiquids(), s);
  if (std::string(sub) == "PLLE")
    Append(v, property_test::WaterBenzeneActivities(), s);
  else
    Append(v, property_test::FreeWaterActivities(), s);
  return v;
}

Values WithCombinedDraw(Values v, double frac1, double frac2) {
  Append(v, {{"LIQDRAW.F", 55.0}, {"LIQDRAW.H", -0.2}, {"LIQDRAW.V", 0.03}, {"LIQDRAW.T", 30.0},
             {"LIQDRAW.P", 2.1}, {"LIQDRAW.FRAC", 0.7}, {Of("LIQDRAW.Z", "WATER"), 0.7},
             {Of("LIQDRAW.Z", "BENZENE"), 0.3}, {"LIQ1DRAW(1).FRAC", frac1},
             {"LIQ2DRAW(1).FRAC", frac2}});
  return v;
}

// The accumulations carry values, so their columns are checked.
void Rates(zek::Flowsheet&, ZQ_ModelType& model, bool built) {
  if (!built) return;
  auto& d = static_cast<ZQ_DECANTERCVN&>(model);
  d.MC("WATER").DERIVATIVE().SetValue(0.4);
  d.MC("BENZENE").DERIVATIVE().SetValue(-0.3);
  d.E.DERIVATIVE().SetValue(0.02);
}

const KRValue kFreeWater("Liquid-FreeWater");
const std::vector<std::pair<std::string, std::string>> kTwoFeeds = {{"FON", "f1"}, {"FON", "f2"}};

}  // namespace

// D1: liquid-liquid, two draws of each liquid, no head, no feeds.
VR_CONFORMANCE(DECANTERCVN_liquid_liquid,
               {.type = "DECANTERCVN", .components = kWB, .values = Point("PLLE", 2, 0.6, 0), .prepare = Rates});
// D2: free water, one draw each, heads, two feeds; the liquid inside the
// overflow band.
VR_CONFORMANCE(DECANTERCVN_free_water_heads_overflowing,
               {.type = "DECANTERCVN",
                .components = kWB,
                .options = {{"VALIDPHASES", kFreeWater}, {"MAXRET", KRValue(1)}, {"LIQUIDHEAD", KRValue("Yes")}},
                .stubs = kTwoFeeds,
                .values = Point("PLWE", 1, 1.002, 2),
                .prepare = Rates});
// D3: the combined draw, flow-driven, on each side of the maximum.
VR_CONFORMANCE(DECANTERCVN_combined_draw_liquid1_more_available,
               {.type = "DECANTERCVN",
                .components = kWB,
                .stubs = {{"LIQDRAW", ""}},
                .values = WithCombinedDraw(Point("PLLE", 2, 0.6, 0), 0.8, 0.4),
                .prepare = Rates});
VR_CONFORMANCE(DECANTERCVN_combined_draw_liquid2_more_available,
               {.type = "DECANTERCVN",
                .components = kWB,
                .stubs = {{"LIQDRAW", ""}},
                .values = WithCombinedDraw(Point("PLLE", 2, 0.6, 0), 0.3, 0.9),
                .prepare = Rates});
// D4: free water, the combined draw pressure-driven, heads, one feed.
VR_CONFORMANCE(DECANTERCVN_free_water_pressure_driven,
               {.type = "DECANTERCVN",
                .components = kWB,
                .options = {{"VALIDPHASES", kFreeWater}, {"PDRIVEN", KRValue(true)}, {"LIQUIDHEAD", KRValue("Yes")}},
                .stubs = {{"LIQDRAW", ""}, {"FON", "f1"}},
                .values = WithCombinedDraw(Point("PLWE", 2, 0.6, 1), 0.8, 0.4),
                .prepare = Rates});
// D5: no draw ports at all.
VR_CONFORMANCE(DECANTERCVN_without_draws,
               {.type = "DECANTERCVN",
                .components = kWB,
                .options = {{"MAXRET", KRValue(0)}},
                .values = Point("PLLE", 0, 0.6, 0),
                .prepare = Rates});

namespace {

using Stubs = std::vector<std::pair<std::string, std::string>>;

// A decanter D on water-benzene, its options and stubs set, built and
// prepared (set-up and pattern).
struct Prepared {
  Prepared(const Options& options, const Stubs& stubs) {
    fs.ComponentList("Default").SetComponents(kWB);
    d = static_cast<ZQ_DECANTERCVN*>(fs.AddModel("DECANTERCVN", "D"));
    if (d == nullptr) return;
    for (const auto& [path, value] : options) EXPECT_TRUE(fs.SetValue("D." + path, value)) << path;
    for (const auto& [port, name] : stubs) EXPECT_TRUE(fs.ConnectStub("D." + port, name)) << port;
    EXPECT_TRUE(fs.Build().ok);
    ok = zek::PrepareObject(*d, prep, error);
  }
  zek::Flowsheet fs;
  ZQ_DECANTERCVN* d = nullptr;
  zek::PreparedObject prep;
  std::string error;
  bool ok = false;
};

// The counts per configuration: set-up and pattern agree (conformance);
// these fix them against the blocks' own formulas.
TEST(Decanter, CountsPerConfiguration) {
  // Two components: links 10 + 3n = 16, block 27 one, 28 two, 29 one,
  // 30-40 twelve (36 per component), 41 two, draws 8 + n per element of
  // each liquid (two procedure outputs, n + 4 port equations), 45-49 five;
  // the combined draw 6 + n + 1 (pressure-driven) or 2.
  struct Shape {
    const char* name;
    Options options;
    Stubs stubs;
    int equations, nonZeros;
  };
  const int common = 16 + 1 + 2 + 1 + 12 + 2 + 5;
  const Shape shapes[] = {
      {"D1", {}, {}, common + 4 * 8, 246},
      {"D2", {{"VALIDPHASES", kFreeWater}, {"MAXRET", KRValue(1)}, {"LIQUIDHEAD", KRValue("Yes")}},
       kTwoFeeds, common + 2 * 8, 202},
      {"D3", {}, {{"LIQDRAW", ""}}, common + 4 * 8 + 6 + 2 + 2, 287},
      {"D4", {{"VALIDPHASES", kFreeWater}, {"PDRIVEN", KRValue(true)}, {"LIQUIDHEAD", KRValue("Yes")}},
       {{"LIQDRAW", ""}, {"FON", "f1"}}, common + 4 * 8 + 6 + 2 + 1, 305},
      {"D5", {{"MAXRET", KRValue(0)}}, {}, common, 114},
  };
  for (const Shape& s : shapes) {
    Prepared p(s.options, s.stubs);
    ASSERT_TRUE(p.ok) << s.name << ": " << p.error;
    EXPECT_EQ(p.prep.equations, s.equations) << s.name;
    EXPECT_EQ(p.prep.nonZeros, s.nonZeros) << s.name;
  }
}

// Each draw element calls its routine with its own outputs; the vessel's
// five calls follow, one equation each.
TEST(Decanter, ProcedureStatements) {
  Prepared p({}, {});
  ASSERT_TRUE(p.ok) << p.error;
  ZQ_DECANTERCVN& m = *p.d;
  struct Call {
    std::string name;
    int id, mode, block;
    ZQ_VarParam* output;
  };
  const std::vector<Call> expected = {
      {"ZQ_Eqn55[1]", 330733680, 5, 43, &m.LIQ1DRAW(1).FRAC}, {"ZQ_Eqn55[2]", 330733680, 5, 43, &m.FL1_OVER(1)},
      {"ZQ_Eqn55[1]", 330733680, 5, 43, &m.LIQ1DRAW(2).FRAC}, {"ZQ_Eqn55[2]", 330733680, 5, 43, &m.FL1_OVER(2)},
      {"ZQ_Eqn61[1]", 330736320, 5, 44, &m.LIQ2DRAW(1).FRAC}, {"ZQ_Eqn61[2]", 330736320, 5, 44, &m.FL2_OVER(1)},
      {"ZQ_Eqn61[1]", 330736320, 5, 44, &m.LIQ2DRAW(2).FRAC}, {"ZQ_Eqn61[2]", 330736320, 5, 44, &m.FL2_OVER(2)},
      {"ZQ_Eqn67[1]", 330738560, 0, 45, &m.V},  {"ZQ_Eqn68[1]", 330739416, 0, 46, &m.VL},
      {"ZQ_Eqn69[1]", 330740248, 0, 47, &m.VL2}, {"ZQ_Eqn70[1]", 330741048, 5, 48, &m.Q},
      {"ZQ_Eqn71[1]", 330741704, 0, 49, &m.P_DROP}};
  const auto calls = model_sheet::ProcedureCalls(m);
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t k = 0; k < calls.size(); ++k) {
    const auto& e = *calls[k];
    const Call& c = expected[k];
    SCOPED_TRACE(std::to_string(k) + " " + c.name);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.eqnId, c.id);
    EXPECT_EQ(e.group, m.m_firstGroup + c.block);
    ASSERT_NE(e.procedureObject, nullptr);
    EXPECT_EQ(e.procedureObject->Mode(), c.mode);
    // The first output of a two-output call, or the second.
    const int output = e.name.back() == ']' && e.name[e.name.size() - 2] == '2' ? 1 : 0;
    EXPECT_EQ(e.procedureObject->OutputVar(output), c.output);
  }
}

// Elements the equations read but cannot find: the combined draw with no
// first draw element, an inlet on a list without one of the decanter's
// components.  Set-up fails with a message naming what is missing instead
// of reading a stand-in.
TEST(Decanter, MissingElementsAreReported) {
  struct Case {
    const char* name;
    Options options;
    Stubs stubs;
    const char* shortList;  // a port whose list lacks BENZENE
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"combined draw without draws", {{"MAXRET", KRValue(0)}}, {{"LIQDRAW", ""}}, nullptr, {"no element D.LIQ1DRAW(1)"}},
      {"inlet lacking a component", {}, {}, "LIQIN", {"no element D.LIQIN.Z(\"BENZENE\")"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zek::Flowsheet fs;
    fs.ComponentList("Default").SetComponents(kWB);
    auto* d = static_cast<ZQ_DECANTERCVN*>(fs.AddModel("DECANTERCVN", "D"));
    ASSERT_NE(d, nullptr);
    for (const auto& [path, value] : c.options) ASSERT_TRUE(fs.SetValue("D." + path, value));
    for (const auto& [port, name] : c.stubs) ASSERT_TRUE(fs.ConnectStub("D." + port, name));
    if (c.shortList != nullptr) {
      ASSERT_TRUE(fs.SetComponents("SHORT", "WATER\"")) << fs.Error();
      ASSERT_TRUE(fs.SetValue(std::string("D.") + c.shortList + ".ComponentList", KRValue("SHORT"))) << fs.Error();
    }
    ASSERT_TRUE(fs.Build().ok);
    vandor_test::InstalledMessageLog log;
    zek::PreparedObject prep;
    std::string error;
    EXPECT_FALSE(zek::PrepareObject(*d, prep, error));
    std::string all = error;
    for (const auto& t : log.texts) all += "\n" + t;
    for (const auto& part : c.named) EXPECT_NE(all.find(part), std::string::npos) << all;
  }
}

}  // namespace

namespace {

// The tree of the first equation named `name` as operator codes and term
// texts, in the order the host received them.
std::vector<std::string> Tree(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& l : model_sheet::section(log, name)) {
    const auto open = l.find('('), comma = l.rfind(',');
    if (l.rfind("AddOp(", 0) == 0 || l.rfind("AddTerm(", 0) == 0)
      out.push_back(l.substr(open + 1, comma - open - 1));
  }
  return out;
}

using Decanter = model_sheet::Standalone<ZQ_DECANTERCVN>;

// The recorder gives a derivative term no path of its own.
const char* const kDerivative = "";

// Without draws every draw and overflow sum is a set operator closed at
// once; the accumulation is per hour with the integer 3600.
TEST(Decanter, ComponentBalanceTreeWithoutDraws) {
  Decanter d("DECANTERCVN", "D", {{"MAXRET", KRValue(0)}}, {});
  d.fs.ComponentList("Default").SetComponents(kWB);
  ASSERT_TRUE(d.fs.Build().ok);
  EXPECT_EQ(Tree(d.patternLog(), "ZQ_Eqn28"),
            (std::vector<std::string>{"19", "19", "44", "0", "44", "0", "19", "21", kDerivative,
                                      "22", "int 3600", "D.TIMESCALER", "19", "44", "0", "20", "44",
                                      "0", "19", "21", "D.LIQIN.F", "D.LIQIN.Z(\"WATER\")", "44", "0"}));
}

// The combined draw's fraction is the larger of the first draws'; the
// pressure-driven split of its flow.
TEST(Decanter, CombinedDrawTrees) {
  Decanter d("DECANTERCVN", "D", {{"PDRIVEN", KRValue(true)}}, {});
  ASSERT_TRUE(d.fs.ConnectStub("D.LIQDRAW"));
  ASSERT_TRUE(d.fs.Build().ok);
  const auto log = d.patternLog();
  EXPECT_EQ(Tree(log, "ZQ_Eqn45"), (std::vector<std::string>{"20", "D.LIQDRAW.FRAC", "98",
                                                             "D.LIQ1DRAW(1).FRAC", "D.LIQ2DRAW(1).FRAC"}));
  EXPECT_EQ(Tree(log, "ZQ_Eqn52"),
            (std::vector<std::string>{"20", "D.LIQ1DRAW(1).F", "21", "D.LIQDRAW.F", "19", "21", "21",
                                      "D.LF1_OUT", "D.LIQ1DRAW(1).FRAC", "D.LIQ2DRAW(1).FRAC", "21",
                                      "D.LIQ1DRAW(1).FRAC", "20", "20", KRValue(2.0).Text(), "D.LIQ2DRAW(1).FRAC",
                                      "D.LIQ1DRAW(1).FRAC"}));
}

}  // namespace

namespace {

// A decanter D alone in a flowsheet, with the calls of a test by path.
class DecanterSheet : public property_test::Sheet {
 public:
  DecanterSheet() : Sheet("D.") {}
  // Copies the value of `member` of the solved sub-model alone into the
  // decanter's paths that hold it, where they exist.
  void Start(property_test::Sheet& from, const std::string& member) {
    auto* source = dynamic_cast<ZQ_VarParam*>(from.fs.Find("S." + member));
    if (source == nullptr) return;
    for (const std::string& path : {"D." + member, "D.PLWE(1)." + member, "D.PLLE(1)." + member})
      if (auto* v = dynamic_cast<ZQ_VarParam*>(fs.Find(path))) v->SetValue(source->Value());
  }
  // Starts the decanter and its draws from the split alone with the
  // holdup `ml`: draws of one composition would make the balances
  // singular.
  void StartFrom(property_test::Sheet& plain, const std::vector<const char*>& names, double ml) {
    for (const char* m : {"T", "LFW", "LF1", "LF2", "HL1", "HL2", "RHOL1", "RHOL2", "MWL1", "MWL2"})
      Start(plain, m);
    for (const char* c : names)
      for (const char* a : {"X1", "X2", "Z", "GAMMA1", "GAMMA2", "KLL"}) Start(plain, Of(a, c));
    const double ml1 = ml * plain.Get("LF1"), ml2 = ml * plain.Get("LF2");
    const double vl1 = ml1 / plain.Get("RHOL1"), vl2 = ml2 / plain.Get("RHOL2");
    for (const auto& [m, v] : std::vector<std::pair<const char*, double>>{
             {"ML", ml}, {"ML1", ml1}, {"ML2", ml2}, {"VL1", vl1}, {"VL2", vl2}, {"VL", vl1 + vl2},
             {"V", 11.5}, {"RHOML1", plain.Get("RHOL1") * plain.Get("MWL1")},
             {"RHOML2", plain.Get("RHOL2") * plain.Get("MWL2")}, {"RHOML", 800.0}})
      fs.Find("D." + std::string(m)) ? Set(m, KRValue(v)) : void();
    for (int i = 1; i <= 2; ++i)
      for (int phase = 1; phase <= 2; ++phase) {
        const std::string p = "LIQ" + std::to_string(phase) + "DRAW(" + std::to_string(i) + ").";
        const std::string x = "X" + std::to_string(phase), n = std::to_string(phase);
        Set(p + "H", KRValue(plain.Get("HL" + n)));
        Set(p + "V", KRValue(1.0 / plain.Get("RHOL" + n)));
        Set(p + "T", KRValue(plain.Get("T")));
        Set(p + "FRAC", KRValue(1.0));
        for (const char* c : names) Set(Of(p + "Z", c), KRValue(plain.Get(Of(x, c))));
      }
  }
};

// 100 kmol/h with z_w = 0.3 at 2 bar and the enthalpy of its own split at
// 30 °C, both levels given, the first draws free: the split comes back at
// 30 °C on the tie line the sub-model gives alone, and the draws follow
// the lever rule.  Water-hexane with free water: liquid 2 pure water,
// liquid 1 the hexane saturated with water; water-benzene: two liquids,
// in a vertical and in a horizontal vessel.
TEST(DecanterSolve, SteadySplitByTheLeverRule) {
  struct Case {
    const char* phases;
    const char* sub;
    std::vector<const char*> names;
    const char* orientation;
  };
  const std::vector<Case> cases = {{"Liquid-FreeWater", "PROPS_LWE", {"WATER", "N-HEXANE"}, "Vertical"},
                                   {"Liquid-Liquid", "PROPS_LLE", {"WATER", "BENZENE"}, "Vertical"},
                                   {"Liquid-Liquid", "PROPS_LLE", {"WATER", "BENZENE"}, "Horizontal"}};
  const std::vector<double> z = {0.3, 0.7};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.phases) + " " + k.orientation);
    const std::vector<const char*>& names = k.names;
    property_test::Alone plain(k.sub, names);
    ASSERT_NO_FATAL_FAILURE(plain.State(30.0, 2.0, z));
    ASSERT_TRUE(plain.Solve().ok);
    const double hIn = plain.Get("LF1") * plain.Get("HL1") + plain.Get("LF2") * plain.Get("HL2");

    DecanterSheet d;
    ASSERT_NO_FATAL_FAILURE(d.Add("DECANTERCVN", "D", property_test::ListOf(names)));
    ASSERT_NO_FATAL_FAILURE(d.Set("VALIDPHASES", KRValue(k.phases)));
    ASSERT_NO_FATAL_FAILURE(d.Set("ORIENTATION", KRValue(k.orientation)));
    ASSERT_NO_FATAL_FAILURE(d.Build());
    ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.F", 100.0));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.H", hIn));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.P", 2.0));
    for (size_t i = 0; i < names.size(); ++i) ASSERT_NO_FATAL_FAILURE(d.Fix(Of("LIQIN.Z", names[i]), z[i]));
    ASSERT_NO_FATAL_FAILURE(d.Fix("DIAM", 2.0));
    ASSERT_NO_FATAL_FAILURE(d.Fix("HT", 3.0));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LEVEL", 1.5));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LEVELL2", 0.5));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LIQ1DRAW(2).F", 0.0));
    ASSERT_NO_FATAL_FAILURE(d.Fix("LIQ2DRAW(2).F", 0.0));
    ASSERT_NO_FATAL_FAILURE(d.Free("LIQ1DRAW(1).F", 70.0));
    ASSERT_NO_FATAL_FAILURE(d.Free("LIQ2DRAW(1).F", 30.0));
    d.StartFrom(plain, names, 300.0);
    const zek::SolveResult r = d.Solve();
    ASSERT_TRUE(r.ok) << r.message;

    EXPECT_NEAR(d.Get("T"), 30.0, 1e-7);
    EXPECT_NEAR(d.Get("P"), 2.0, 1e-12);
    const double x1w = plain.Get(Of("X1", "WATER")), x2w = plain.Get(Of("X2", "WATER"));
    EXPECT_NEAR(d.Get(Of("X1", "WATER")), x1w, 1e-9);
    EXPECT_NEAR(d.Get(Of("X2", "WATER")), x2w, 1e-9);
    EXPECT_GT(x1w, 1e-6);
    EXPECT_LT(x1w, 0.05);
    if (k.sub == std::string("PROPS_LWE")) { EXPECT_NEAR(x2w, 1.0, 1e-9); }
    const double f2 = 100.0 * (0.3 - x1w) / (x2w - x1w);
    EXPECT_NEAR(d.Get("LIQ2DRAW(1).F"), f2, 1e-6);
    EXPECT_NEAR(d.Get("LIQ1DRAW(1).F"), 100.0 - f2, 1e-6);
    for (const char* o : {"FL1_OVER(1)", "FL1_OVER(2)", "FL2_OVER(1)", "FL2_OVER(2)"})
      EXPECT_NEAR(d.Get(o), 0.0, 1e-12) << o;
    // Energy: the draws carry the feed's enthalpy.
    EXPECT_NEAR(d.Get("LIQ1DRAW(1).F") * d.Get("HL1") + d.Get("LIQ2DRAW(1).F") * d.Get("HL2"), 100.0 * hIn,
                1e-8);
    // Geometry: elliptical heads on the length HT, in either orientation;
    // no heads in the outlet pressures.
    const double pi = 3.14159265358979323846;
    EXPECT_NEAR(d.Get("V"), pi * 4.0 * 3.0 / 4.0 + 2.0 * pi * 8.0 / 24.0, 1e-9);
    EXPECT_EQ(d.Get("PHEAD"), 0.0);
    EXPECT_EQ(d.Get("PHEAD2"), 0.0);
    EXPECT_NEAR(d.Get("LIQ1DRAW(1).P"), 2.0, 1e-12);
  }
}

}  // namespace

namespace {

// A water-hexane decanter filling through LIQIN (10 kmol/h, z_w = 0.3)
// with every draw closed, from the holdups 20 and 30 kmol and their split
// at 30 °C.
void Filling(DecanterSheet& d, double timescaler) {
  const std::vector<const char*> names = {"WATER", "N-HEXANE"};
  property_test::Alone plain("PROPS_LWE", names);
  ASSERT_NO_FATAL_FAILURE(plain.State(30.0, 2.0, {0.4, 0.6}));
  ASSERT_TRUE(plain.Solve().ok);
  const double hIn = plain.Get("LF1") * plain.Get("HL1") + plain.Get("LF2") * plain.Get("HL2");
  ASSERT_NO_FATAL_FAILURE(d.Add("DECANTERCVN", "D", "WATER\"N-HEXANE\""));
  ASSERT_NO_FATAL_FAILURE(d.Set("VALIDPHASES", kFreeWater));
  ASSERT_NO_FATAL_FAILURE(d.Set("TIMESCALER", KRValue(timescaler)));
  ASSERT_NO_FATAL_FAILURE(d.Build());
  ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.F", 10.0));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.H", hIn));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.P", 2.0));
  const double z[] = {0.3, 0.7}, mc0[] = {20.0, 30.0};
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(d.Fix(Of("LIQIN.Z", names[i]), z[i]));
    ASSERT_NO_FATAL_FAILURE(d.Set(Of("MC", names[i]), KRValue(mc0[i])));
  }
  ASSERT_NO_FATAL_FAILURE(d.Set("E", KRValue(50.0 * hIn)));
  ASSERT_NO_FATAL_FAILURE(d.Fix("DIAM", 2.0));
  ASSERT_NO_FATAL_FAILURE(d.Fix("HT", 3.0));
  for (const char* f : {"LIQ1DRAW(1).F", "LIQ1DRAW(2).F", "LIQ2DRAW(1).F", "LIQ2DRAW(2).F"})
    ASSERT_NO_FATAL_FAILURE(d.Fix(f, 0.0));
  d.StartFrom(plain, names, 50.0);
  ASSERT_NO_FATAL_FAILURE(d.Set("LEVEL", KRValue(1.0)));
  ASSERT_NO_FATAL_FAILURE(d.Set("LEVELL2", KRValue(0.1)));
}

// Filling: each component holdup grows by F·z_c per hour, whatever the
// model time unit, and the energy holdup stays tied to the phases.  The
// fixed-step backward Euler of a linear growth is exact.
TEST(DecanterSolve, FillingGrowsTheHoldupsLinearly) {
  struct Case {
    double timescaler, end;  // seconds per model time unit; the run's end in those units
  };
  const char* names[] = {"WATER", "N-HEXANE"};
  const double z[] = {0.3, 0.7}, mc0[] = {20.0, 30.0};
  for (const Case& k : {Case{3600.0, 1.0}, Case{1.0, 3600.0}}) {
    SCOPED_TRACE(k.timescaler);
    DecanterSheet d;
    ASSERT_NO_FATAL_FAILURE(Filling(d, k.timescaler));
    zek::IntegrationOptions options;
    options.method = zek::IntegrationOptions::Method::FixedEuler;
    options.step = k.end / 10.0;
    zek::Integrator run(d.fs, options);
    ASSERT_TRUE(run.Record("D.ML"));
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(k.end)) << run.Report().message;
    const double hours = k.end * k.timescaler / 3600.0;
    for (size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(d.Get(Of("MC", names[i])), mc0[i] + 10.0 * z[i] * hours, 1e-9) << names[i];
    const auto& times = run.Times();
    const auto& ml = run.Series(0);
    ASSERT_EQ(times.size(), 11u);
    for (size_t j = 0; j < times.size(); ++j)
      EXPECT_NEAR(ml[j], 50.0 + 10.0 * times[j] * k.timescaler / 3600.0, 1e-9) << times[j];
    EXPECT_NEAR(d.Get("E"), d.Get("ML1") * d.Get("HL1") + d.Get("ML2") * d.Get("HL2") -
                                1e-4 * d.Get("P") * d.Get("VL"),
                1e-10);
    for (const char* o : {"FL1_OVER(1)", "FL2_OVER(1)"}) EXPECT_NEAR(d.Get(o), 0.0, 1e-12) << o;
  }
}

// Filled to the brim: the liquid settles in the band above the vessel's
// volume and the overflows carry the whole feed.  Each liquid overflows by
// its share of the volume, so the water layer settles slowly (its holdup
// over the flow, some 60 h): the run is long.  1500 h are 25 of those, so
// what is left of the transient (some 1e-10 of the feed) is below every
// tolerance, and the overflows then carry the feed by the balance alone:
// to ten times the run's tolerance on the feed's 10 kmol/h (the runs are
// within a few thousandths of that).  An overflow missing leaves its
// liquid's share of the feed, kmol/h, in the vessel.
class DecanterRun : public ::testing::TestWithParam<double> {};
TEST_P(DecanterRun, OverflowCarriesTheFeedWhenFull) {
  const double relTol = GetParam();
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
  // At relTol 1e-10 the overflow's band carries fewer digits than asked:
  // its slope, 1.5 F_MAX over a band of 0.005 of the volume, turns a unit
  // of round-off in the liquid volume into more of the overflow than
  // 1e-10 of the feed, and no step's equations converge where the overflow
  // starts (t = 7.88 h, "the corrector convergence failed repeatedly").
  // With a maximum flow of 1e4 kmol/h, a hundredth of the default, they
  // carry them.
  //
  // Once the overflow carries the feed it is the multiplier that holds the
  // liquid at the band: at the default maximum flow it follows the liquid
  // volume with a slope of some 2.4e5 kmol/h per m3 (the holdup's fast mode
  // at some 3e4 per hour), and at IDA's first orders its local error grows
  // with each change of the step rather than with the step, so each step
  // that doubles fails and the order stays low until the transient has
  // settled.  At relTol 1e-8 that costs some 16,000 steps (4,800 rejected)
  // to t = 22 h, where 221 steps do with the algebraic unknowns left out
  // of the error test (which the host keeps them in at index 1); a root at
  // the overflow's start leaves it as it is.  At relTol 1e-10 the water
  // layer passes the lower head's tangent line at t = 14.5 h: the level's
  // volume keeps its curvature there, and the run takes some 2,000 steps,
  // most of them accepted.
  if (relTol < 1e-9) {
    ASSERT_TRUE(d.fs.SetValue("D.F_MAX", KRValue(1e4))) << d.fs.Error();
  }
  zek::IntegrationOptions options;
  options.relTol = relTol;
  options.absTol = relTol / 100;
  zek::Integrator run(d.fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(1500.0)) << run.Report().Summary();
  EXPECT_LT(run.Report().rejected, run.Report().steps / 2) << run.Report().Summary();
  const double v = d.Get("V");
  EXPECT_GT(d.Get("VL"), v);
  EXPECT_LT(d.Get("VL"), v * 1.005);
  double over = 0.0;
  for (const char* o : {"FL1_OVER(1)", "FL1_OVER(2)", "FL2_OVER(1)", "FL2_OVER(2)"}) over += d.Get(o);
  EXPECT_NEAR(over, 10.0, 10.0 * (relTol * 10.0 + options.absTol));
}
INSTANTIATE_TEST_SUITE_P(Tolerances, DecanterRun, ::testing::Values(1e-4, 1e-6, 1e-8, 1e-10),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return "relTol_1em" + std::to_string(static_cast<int>(std::lround(-std::log10(i.param))));
                         });

}  // namespace

namespace {

// The members in registration order (the sets before their arrays), the
// ports' settings, the identity and the defaults with their sequence
// numbers.
TEST(Decanter, MembersPortsAndDefaults) {
  zek::Recorder::instance().start();
  Prepared p({}, {});
  zek::Recorder::instance().stop();
  ASSERT_TRUE(p.ok) << p.error;
  ZQ_DECANTERCVN& m = *p.d;
  const std::vector<std::string> names = {
      "DEL_VL", "DEL_VU", "DELTA_T", "F_MAX", "GLOBALLIQHEAD", "GLOBALPDRIVEN", "GLOBALTIMESCALER",
      "P_MIN", "T_MAX", "T_MIN", "UCF13", "UCF8", "UEC1", "TIMESCALER", "PDRIVEN", "MAXRET", "SMAXRET",
      "DEL_VL1", "DEL_VL2", "ORIENTATION", "H_TYPE", "LIQUIDHEAD", "VALIDPHASES", "VF", "P_DROPR",
      "P_DROP", "QR", "V", "Q", "T", "P", "PHEAD", "PHEAD2", "VESHEAD", "VESHEAD2", "ML", "MC", "Z", "E",
      "VL", "RHOML", "DIAM", "HT", "LEVEL", "LEVELL2", "LF1", "X1", "HL1", "RHOL1", "RHOML1", "MWL1",
      "ML1", "VL1", "FL1_DRAWR", "LF2", "X2", "HL2", "RHOL2", "RHOML2", "MWL2", "ML2", "VL2",
      "FL2_DRAWR", "LF1_OUT", "LIQIN", "FON", "LIQ1DRAW", "LIQ2DRAW", "LIQDRAW", "FL1_OVER", "FL2_OVER",
      "ZQ_PLLE_SET1", "PLLE", "ZQ_PLWE_SET1", "PLWE"};
  std::vector<std::string> own;
  for (ZQ_Type* t : m.Properties())
    if (t->Name() != "ComponentList" && t->Name() != "LINKED") own.push_back(t->Name());
  EXPECT_EQ(own, names);
  EXPECT_STREQ(m.PHEAD2.Description(), "Liquid  2 head pressure");
  EXPECT_STREQ(m.Q.Description(), "Specified duty");
  EXPECT_EQ(m.SMAXRET.Description(), nullptr);
  for (ZQ_Type* port : std::initializer_list<ZQ_Type*>{&m.LIQIN, &m.FON, &m.LIQDRAW})
    EXPECT_EQ(port->HostPortTypeCode(), 0) << port->Name();
  EXPECT_FALSE(m.LIQ1DRAW.IsToBeExported());
  EXPECT_FALSE(m.LIQ2DRAW.IsToBeExported());
  EXPECT_STREQ(m.ZQ_DefaultDESCRIPTION(), "Model DECANTERCVN\t2006.5");
  EXPECT_TRUE(m.ContainerDerivesFrom("model decantercvn\t2006.5"));
  ZQ_DECANTERCVN copy(true);
  copy = m;
  EXPECT_EQ(copy.m_firstGroup, m.m_firstGroup);
  EXPECT_EQ(copy.m_eqnCount, m.m_eqnCount);
  EXPECT_EQ(copy.m_nzCount, m.m_nzCount);

  // The decanter's own defaults of the first build round, as "sequence
  // target, value" (context 0, level 1000).
  const std::vector<std::string> defaults = {
      "16 D.TIMESCALER, 3600",
      "17 D.PDRIVEN, False",
      "18 D.MAXRET, 2",
      "19 D.SMAXRET, 1\"2\"",
      "20 D.DEL_VL1, -0.0050000000000000001",
      "21 D.DEL_VL2, -0.0050000000000000001",
      "22 D.ORIENTATION, \"Vertical\"",
      "23 D.H_TYPE, \"Elliptical\"",
      "24 D.LIQUIDHEAD, \"No\"",
      "25 D.P_DROPR, 0",
      "26 D.P_DROPR.SPEC, spec 4",
      "27 D.QR, 0",
      "28 D.QR.SPEC, spec 4",
      "29 D.PHEAD.LOWER, 0",
      "30 D.PHEAD2.LOWER, 0",
      "31 D.VESHEAD.SPEC, spec 4",
      "32 D.VESHEAD.VALUE, 0",
      "33 D.VESHEAD2.SPEC, spec 4",
      "34 D.VESHEAD2.VALUE, 0",
      "35 D.MC(\"WATER\").SPEC, spec 2",
      "35 D.MC(\"BENZENE\").SPEC, spec 2",
      "36 D.Z(\"WATER\"), 0.5",
      "36 D.Z(\"BENZENE\"), 0.5",
      "37 D.E.SPEC, spec 2",
      "38 D.DIAM.SPEC, spec 4",
      "39 D.HT.SPEC, spec 4",
      "40 D.X1(\"WATER\"), 0.5",
      "40 D.X1(\"BENZENE\"), 0.5",
      "41 D.FL1_DRAWR.SPEC, spec 4",
      "42 D.X2(\"WATER\"), 0.5",
      "42 D.X2(\"BENZENE\"), 0.5",
      "43 D.FL2_DRAWR.SPEC, spec 4",
      "44 D.LF1_OUT.SPEC, spec 4",
      "45 D.FL1_OVER(1), 0",
      "45 D.FL1_OVER(2), 0",
      "46 D.FL2_OVER(1), 0",
      "46 D.FL2_OVER(2), 0"};
  std::vector<std::string> assigned;
  for (const auto& l : zek::Recorder::instance().log()) {
    const std::string tail = ", 0, 1000, ";
    const auto at = l.rfind(tail);
    if (l.rfind("Assign(D.", 0) != 0 || at == std::string::npos || l.find("(1).", 9) < at) continue;
    const std::string seq = l.substr(at + tail.size(), l.size() - at - tail.size() - 1);
    if (std::stoi(seq) < 16) continue;
    assigned.push_back(seq + " " + l.substr(7, at - 7));
    if (assigned.size() == defaults.size()) break;
  }
  EXPECT_EQ(assigned, defaults);
}

}  // namespace

namespace {

// The residuals of the equations named `names` (every equation of each
// family) at the values set.
std::vector<double> ResidualsOf(Prepared& p, const std::vector<std::string>& names) {
  std::vector<double> res(static_cast<size_t>(p.prep.equations), -99.0);
  EXPECT_EQ(p.d->Residuals(res.data(), 0, 0), p.prep.equations);
  std::vector<double> out;
  for (const auto& e : p.d->EquationRecord().equations)
    for (const auto& n : names)
      if (e.name == n) out.push_back(res[static_cast<size_t>(e.index)]);
  return out;
}
void SetAll(Prepared& p, const Values& values) {
  for (const auto& [path, value] : values) {
    auto* q = dynamic_cast<ZQ_VarParam*>(p.fs.Find("D." + path));
    ASSERT_NE(q, nullptr) << path;
    q->SetValue(value);
  }
}

// The combined draw at the hand-mixed state of its two first draws:
// flow-driven at the required rates, or pressure-driven with both draws
// available (liquid 1 then takes the share LF1_OUT).
TEST(Decanter, CombinedDrawMixesTheFirstDraws) {
  for (const bool pdriven : {false, true}) {
    SCOPED_TRACE(pdriven);
    Prepared p({{"PDRIVEN", KRValue(pdriven)}}, {{"LIQDRAW", ""}});
    ASSERT_TRUE(p.ok) << p.error;
    const double f1 = 12.0, f2 = 70.0, f = f1 + f2, rho1 = 11.0, rho2 = 55.0;
    const double z1[] = {0.02, 0.98}, z2[] = {0.97, 0.03}, h1 = 0.05, h2 = -0.28;
    Values v = {{"LIQ1DRAW(1).F", f1}, {"LIQ2DRAW(1).F", f2}, {"LIQ1DRAW(1).FRAC", 1.0},
                {"LIQ2DRAW(1).FRAC", 1.0}, {"FL1_DRAWR", f1}, {"FL2_DRAWR", f2},
                {"LF1_OUT", f1 / f}, {"LIQDRAW.F", f}, {"LIQDRAW.FRAC", 1.0},
                {"LIQ1DRAW(1).H", h1}, {"LIQ2DRAW(1).H", h2}, {"LIQDRAW.H", (f1 * h1 + f2 * h2) / f},
                {"RHOL1", rho1}, {"RHOL2", rho2}, {"LIQDRAW.V", (f1 / rho1 + f2 / rho2) / f},
                {"T", 30.0}, {"LIQDRAW.T", 30.0}, {"P", 1.9}, {"PHEAD", 0.05}, {"LIQDRAW.P", 1.95}};
    for (int k = 0; k < 2; ++k) {
      Append(v, {{Of("LIQ1DRAW(1).Z", kNames[k]), z1[k]},
                 {Of("LIQ2DRAW(1).Z", kNames[k]), z2[k]},
                 {Of("LIQDRAW.Z", kNames[k]), (f1 * z1[k] + f2 * z2[k]) / f}});
    }
    ASSERT_NO_FATAL_FAILURE(SetAll(p, v));
    std::vector<std::string> names;
    for (int n = 45; n <= 54; ++n) names.push_back("ZQ_Eqn" + std::to_string(n));
    const std::vector<double> res = ResidualsOf(p, names);
    EXPECT_EQ(res.size(), pdriven ? 9u : 10u);
    for (double r : res) EXPECT_NEAR(r, 0.0, 1e-13);
  }
}

// The heads from the levels with LIQUIDHEAD "Yes" (any case), zero
// otherwise; the draws leave at the vessel pressure plus their phase's
// head.
TEST(Decanter, LiquidHeads) {
  const double rhoml = 900.0, rhoml2 = 995.0, level = 2.0, level2 = 0.8, ves = 0.5, ves2 = 0.3;
  const double head = rhoml * 9.80665 * (ves + level) * 1e-5, head2 = rhoml2 * 9.80665 * (ves2 + level2) * 1e-5;
  for (const char* option : {"Yes", "yes", "No"}) {
    SCOPED_TRACE(option);
    Prepared p({{"LIQUIDHEAD", KRValue(option)}}, {});
    ASSERT_TRUE(p.ok) << p.error;
    const bool on = option[0] == 'Y' || option[0] == 'y';
    ASSERT_NO_FATAL_FAILURE(SetAll(p, {{"RHOML", rhoml}, {"RHOML2", rhoml2}, {"LEVEL", level},
                                       {"LEVELL2", level2}, {"VESHEAD", ves}, {"VESHEAD2", ves2},
                                       {"PHEAD", head}, {"PHEAD2", head2}, {"P", 1.9},
                                       {"LIQ1DRAW(1).P", 1.9 + head}, {"LIQ2DRAW(1).P", 1.9 + head2}}));
    const std::vector<double> heads =
        ResidualsOf(p, {"ZQ_Eqn41", "ZQ_Eqn42", "ZQ_Eqn43", "ZQ_Eqn44"});
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NEAR(heads[0], on ? 0.0 : head, 1e-14);
    EXPECT_NEAR(heads[1], on ? 0.0 : head2, 1e-14);
    const std::vector<double> outlets = ResidualsOf(p, {"ZQ_Eqn58", "ZQ_Eqn64"});
    ASSERT_EQ(outlets.size(), 4u);
    EXPECT_NEAR(outlets[0], 0.0, 1e-14);
    EXPECT_NEAR(outlets[2], 0.0, 1e-14);
  }
}

}  // namespace

namespace {

// A zero TIMESCALER, which the balances divide by, is refused by its path
// before any Newton step, not met as the balances' residuals that are not
// finite.
TEST(DecanterSolve, ZeroTimescalerIsRefusedByPath) {
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 0.0));
  const zek::SolveResult r = zek::SolveSteadyState(d.fs);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.newton.iterations, 0) << r.message;
  EXPECT_EQ(r.message.rfind("given values outside what they can be:", 0), 0u) << r.message;
  EXPECT_NE(r.message.find("\n  D.TIMESCALER = 0: must be above 0"), std::string::npos) << r.message;
}

}  // namespace

namespace {

// The filling decanter's feed cut to nothing (or to a 1e-9 kmol/h
// trickle) at 0.5 h and restored at 1 h, at once or by ramps over 0.1 h,
// every draw closed: at every point of the run each component's holdup
// is its start's and its share of the feed's integral, and nothing
// overflows (the liquid stays below the brim).
using feed_cuts::FeedCut;
class DecanterFeedCut : public ::testing::TestWithParam<FeedCut> {};
TEST_P(DecanterFeedCut, HoldupsFollowTheIntegralOfTheFeed) {
  const FeedCut& c = GetParam();
  const char* names[] = {"WATER", "N-HEXANE"};
  const double z[] = {0.3, 0.7}, mc0[] = {20.0, 30.0};
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(d.fs, o);
  for (const char* name : names) ASSERT_TRUE(run.Record(Of("D.MC", name))) << run.Report().message;
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow feed{10.0, c, 0.5, 1.0};
  ASSERT_NO_FATAL_FAILURE(feed.Schedule(run, "D.LIQIN.F"));
  for (int k = 1; k <= 20; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  const std::vector<double>& t = run.Times();
  ASSERT_GT(t.size(), 20u);
  for (size_t i = 0; i < 2; ++i)
    for (size_t k = 0; k < t.size(); ++k)
      EXPECT_NEAR(run.Series(static_cast<int>(i))[k], mc0[i] + z[i] * feed.Integral(t[k]), 10 * c.relTol * 50.0)
          << names[i] << " at " << t[k];
  EXPECT_LT(d.Get("VL"), d.Get("V"));
  for (const char* over : {"FL1_OVER(1)", "FL2_OVER(1)"}) EXPECT_NEAR(d.Get(over), 0.0, 1e-12) << over;
}
INSTANTIATE_TEST_SUITE_P(Cuts, DecanterFeedCut, ::testing::ValuesIn(feed_cuts::FeedCuts()), feed_cuts::Name);

// The filling decanter drawn while fed, 2 kmol/h of its free water, then
// shut in: the feed and the draw cut together at 0.5 h (to nothing or to a
// 1e-9 kmol/h trickle, at once or by ramps over 0.1 h) and reopened at
// 1 h.  The free water is water alone, so each component's holdup is its
// start's, its share of the feed's integral, less the draw's integral of
// the water.  While shut in, nothing enters, leaves or heats it: its
// energy stands where the cut left it.  The holdups
// integrate what the draws leave, so reopened the decanter goes on along
// the same lines: it has no steady state to return to.
class DecanterShutIn : public ::testing::TestWithParam<FeedCut> {};
TEST_P(DecanterShutIn, HoldsItsMolesAndEnergyAndFollowsTheIntegralsReopened) {
  const FeedCut& c = GetParam();
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
  zek::IntegrationOptions o;
  o.relTol = c.relTol;
  o.absTol = c.relTol / 100;
  zek::Integrator run(d.fs, o);
  for (const char* path : {"D.MC(\"WATER\")", "D.MC(\"N-HEXANE\")", "D.E", "D.X2(\"WATER\")"})
    ASSERT_TRUE(run.Record(path)) << run.Report().message;
  ASSERT_NO_FATAL_FAILURE(d.Fix("LIQ2DRAW(1).F", 2.0));
  ASSERT_TRUE(run.Start()) << run.Report().message;
  const feed_cuts::CutFlow feed{10.0, c, 0.5, 1.0}, water{2.0, c, 0.5, 1.0};
  ASSERT_NO_FATAL_FAILURE(feed.Schedule(run, "D.LIQIN.F"));
  ASSERT_NO_FATAL_FAILURE(water.Schedule(run, "D.LIQ2DRAW(1).F"));
  for (int k = 1; k <= 20; ++k) ASSERT_TRUE(run.IntegrateTo(0.1 * k)) << run.Report().Summary();
  const std::vector<double>& t = run.Times();
  ASSERT_GT(t.size(), 20u);
  const double shut = feed.cutAt + (c.ramp ? feed.span : 0.0);
  double eShut = NAN;
  size_t held = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    SCOPED_TRACE(t[k]);
    const double fed = feed.Integral(t[k]), drawn = water.Integral(t[k]);
    EXPECT_NEAR(run.Series(0)[k], 20.0 + 0.3 * fed - drawn, 10 * c.relTol * 50.0);
    EXPECT_NEAR(run.Series(1)[k], 30.0 + 0.7 * fed, 10 * c.relTol * 50.0);
    EXPECT_NEAR(run.Series(3)[k], 1.0, 1e-12);
    if (t[k] < shut || t[k] > feed.restoreAt) continue;
    if (std::isnan(eShut)) eShut = run.Series(2)[k];
    EXPECT_NEAR(run.Series(2)[k], eShut, 10 * c.relTol * std::fabs(eShut));
    ++held;
  }
  EXPECT_GT(held, 2u);
  EXPECT_LT(d.Get("VL"), d.Get("V"));
  for (const char* over : {"FL1_OVER(1)", "FL2_OVER(1)"}) EXPECT_NEAR(d.Get(over), 0.0, 1e-12) << over;
}
INSTANTIATE_TEST_SUITE_P(Cuts, DecanterShutIn, ::testing::ValuesIn(feed_cuts::FeedCuts()), feed_cuts::Name);

}  // namespace

namespace {

// The water-hexane decanter filling (Filling), its feed given the
// enthalpy of its own split at 30 C so that the split stays there, and one
// liquid's first draw given above what the feed brings of it: liquid 1
// (the hexane, saturated with x1 of water) at 40 kmol/h, or the free water
// at 23.  The holdups follow the balances by hand, and the run stops when
// that liquid is gone: the hexane, 30 + 7 t - 40 (1 - x1) t, at
// 30 / (40 (1 - x1) - 7) h; the free water, 20 + 3 t - 23 t less the water
// the hexane holds, r (30 + 7 t) with r = x1 / (1 - x1), at
// (20 - 30 r) / (20 + 7 r) h, each less the billionth of the vessel that
// counts as none.  The stop names the liquid that ran dry and
// its holdup, the other's, and the draw given out of it; before, the
// water's draw went on past its layer's end, carrying off the water
// dissolved in the hexane as free water until no water was left.
struct LayerDrawn {
  int liquid;
  double relTol;
};
void PrintTo(const LayerDrawn& c, std::ostream* os) { *os << "liquid " << c.liquid << ", relTol " << c.relTol; }
class DecanterDrawnDry : public ::testing::TestWithParam<LayerDrawn> {};
TEST_P(DecanterDrawnDry, StopsWhenTheDrawnLiquidIsGone) {
  const auto [liquid, relTol] = GetParam();
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
  const std::vector<const char*> names = {"WATER", "N-HEXANE"};
  property_test::Alone feed("PROPS_LWE", names);
  ASSERT_NO_FATAL_FAILURE(feed.State(30.0, 2.0, {0.3, 0.7}));
  ASSERT_TRUE(feed.Solve().ok);
  const double x1 = feed.Get(Of("X1", "WATER"));
  ASSERT_NO_FATAL_FAILURE(d.Fix("LIQIN.H", feed.Get("LF1") * feed.Get("HL1") + feed.Get("LF2") * feed.Get("HL2")));
  // The energy the holdups hold at 30 C, their P V apart.
  ASSERT_NO_FATAL_FAILURE(
      d.Set("E", KRValue(d.Get("ML1") * d.Get("HL1") + d.Get("ML2") * d.Get("HL2") - 1e-4 * 2.0 * d.Get("VL"))));
  const std::string n = std::to_string(liquid), draw = "LIQ" + n + "DRAW(1).F";
  const double drawn = liquid == 1 ? 40.0 : 23.0;
  ASSERT_NO_FATAL_FAILURE(d.Fix(draw, drawn));
  zek::IntegrationOptions options;
  options.relTol = relTol;
  options.absTol = relTol / 100;
  zek::Integrator run(d.fs, options);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  // By hand at the water x the hexane holds; the pressure's work on the
  // liquid's changing volume moves the temperature by some 0.07 K over the
  // run, and x with it: the hand's values at x as it starts and as it
  // ends bracket the run's.
  // The layer counts as gone where it holds a billionth of the vessel's
  // volume (vapour_space.h): the run stops there, that much short.
  const double left = (1.0 - vandor::column::kFullShare) * d.Get("V") * d.Get("RHOL" + n);
  auto stopAt = [&](double x) {
    const double q = x / (1.0 - x);
    return liquid == 1 ? (30.0 - left * (1.0 - x)) / (drawn * (1.0 - x) - 7.0)
                       : (20.0 - 30.0 * q - left) / (drawn - 3.0 + 7.0 * q);
  };
  auto otherAt = [&](double x, double t) {
    return liquid == 1 ? 20.0 + 3.0 * t - drawn * x * t : (30.0 + 7.0 * t) / (1.0 - x);
  };
  const double stop = stopAt(x1);
  ASSERT_TRUE(run.IntegrateTo(0.5 * stop)) << run.Report().Summary();
  EXPECT_NEAR(d.Get("T"), 30.0, 0.1);
  EXPECT_FALSE(run.IntegrateTo(2.0 * stop));
  const std::string& m = run.Report().message;
  const double t = run.Report().time, x1End = d.Get(Of("X1", "WATER"));
  const double tol = 10.0 * relTol * stop;
  EXPECT_GE(t, std::min(stopAt(x1), stopAt(x1End)) - tol) << m;
  EXPECT_LE(t, std::max(stopAt(x1), stopAt(x1End)) + tol) << m;
  // The other liquid by hand at the stop.
  const double o = liquid == 1 ? d.Get("ML2") : d.Get("ML1");
  const double a = otherAt(x1, t), b = otherAt(x1End, t);
  EXPECT_GE(o, std::min(a, b) - 10.0 * relTol * a) << m;
  EXPECT_LE(o, std::max(a, b) + 10.0 * relTol * a) << m;
  EXPECT_GE(d.Get("ML" + n), 0.0) << m;
  EXPECT_LT(d.Get("ML" + n), 1e-6) << m;
  for (const std::string& part : std::vector<std::string>{
           "at t = ", "D ran dry of its liquid " + n + ", D.ML1 = ", ", D.ML2 = ", "given out of it: ",
        "D." + draw + " = " + zek::ShownNumber(drawn), "given into it: D.LIQIN.F = 10",
        "a given outflow above what enters empties it: give a smaller one",
        "D: its liquid " + n + " has run dry, VL" + n + " = ", "kmol/h of it leaves by LIQ" + n + "DRAW"})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\n" << m;
}
std::vector<LayerDrawn> LayersDrawn() {
  std::vector<LayerDrawn> v;
  for (int liquid : {1, 2})
    for (double relTol : {1e-4, 1e-6, 1e-8, 1e-10}) v.push_back({liquid, relTol});
  return v;
}
INSTANTIATE_TEST_SUITE_P(Runs, DecanterDrawnDry, ::testing::ValuesIn(LayersDrawn()), [](const auto& info) {
  return "liquid_" + std::to_string(info.param.liquid) + "_relTol_1em" +
         std::to_string(static_cast<int>(std::lround(-std::log10(info.param.relTol))));
});

}  // namespace

namespace {

// A given value changed between two output times of the filling decanter's
// run (Filling, to 0.25 h), or by the schedule, one row per bad kind, is
// refused by its path before any step: a negative or an undefined feed, a
// feed at 0 bar, no diameter, no height, a negative draw, and a feed
// enthalpy below the least of its composition's states (-0.2554 GJ/kmol,
// its liquid's near 0 K).  The feed comes by its enthalpy: no temperature
// is given.
// The same kinds as the end of a ramp of the schedule are refused where
// the ramp begins.
using changed_value::Change;
class DecanterChange : public ::testing::TestWithParam<Change> {
 protected:
  // `check(fs, run, options, stayed)` on the filling run at 0.25 h,
  // `stayed` checking that the decanter's liquid is as it was then.
  template <class Check>
  void FromTheFillingRun(Check check) {
    DecanterSheet d;
    ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
    zek::IntegrationOptions o;
    o.relTol = 1e-6;
    o.absTol = 1e-8;
    zek::Integrator run(d.fs, o);
    ASSERT_TRUE(run.Start()) << run.Report().message;
    ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().Summary();
    const double ml = d.Get("ML");
    ASSERT_NO_FATAL_FAILURE(check(d.fs, run, o, [&] { EXPECT_EQ(d.Get("ML"), ml); }));
  }
};
// The feed's enthalpy changed between two output times to one no state
// of its composition can have (0.2 GJ/kmol below the feed's at 30 C,
// where cooling its liquids to 0 K takes off 0.03): refused by path
// before any step, as the other bad kinds are, the decanter's liquid as
// it was, the message showing the least a state of the feed has, its
// liquid's near 0 K, and what to give.  Given back within it (the feed's
// liquid at -270 C, its true state), the run goes on from where it stood,
// the decanter cooling on it.
TEST(DecanterEnthalpyChange, AFeedEnthalpyBelowAnyStateIsRefusedBeforeAnyStep) {
  DecanterSheet d;
  ASSERT_NO_FATAL_FAILURE(Filling(d, 3600.0));
  const std::vector<double> z = {0.3, 0.7};
  const ferrant::PropertyPackage pkg{property_test::Components({"WATER", "N-HEXANE"})};
  const double least = pkg.LiquidEnthalpy(-273.15, z).v;
  zek::IntegrationOptions o;
  o.relTol = 1e-6;
  o.absTol = 1e-8;
  zek::Integrator run(d.fs, o);
  ASSERT_TRUE(run.Start()) << run.Report().message;
  ASSERT_TRUE(run.IntegrateTo(0.25)) << run.Report().Summary();
  const int steps = run.Report().steps;
  const double t = d.Get("T"), ml = d.Get("ML");
  const double h = d.Get("LIQIN.H") - 0.2;
  ASSERT_LT(h, least);
  ASSERT_TRUE(d.fs.SetValue("D.LIQIN.H", KRValue(h))) << d.fs.Error();
  EXPECT_FALSE(run.IntegrateTo(50.0)) << "ran on to T = " << d.Get("T");
  const std::string said = run.Report().message;
  EXPECT_EQ(run.Report().steps, steps) << said;
  EXPECT_DOUBLE_EQ(run.Time(), 0.25) << said;
  EXPECT_EQ(d.Get("T"), t) << said;
  EXPECT_EQ(d.Get("ML"), ml) << said;
  EXPECT_NE(said.find("given values changed since the last output time (D.LIQIN.H) cannot be"), std::string::npos)
      << said;
  auto shownAfter = [&](const std::string& before) { return feed_enthalpy::ShownAfter(said, before); };
  EXPECT_NEAR(shownAfter("D.LIQIN.H = "), h, 1e-6) << said;
  EXPECT_NEAR(shownAfter("GJ/kmol is below "), least, 1e-6) << said;
  EXPECT_NE(said.find("GJ/kmol, the least molar enthalpy the property package gives the feed LIQIN's composition"),
            std::string::npos)
      << said;
  EXPECT_NEAR(shownAfter("give LIQIN.H at or above "), least, 1e-6) << said;
  const double cold = pkg.LiquidEnthalpy(-270.0, z).v;
  ASSERT_GT(cold, least);
  ASSERT_TRUE(d.fs.SetValue("D.LIQIN.H", KRValue(cold))) << d.fs.Error();
  ASSERT_TRUE(run.IntegrateTo(0.5)) << run.Report().Summary();
  EXPECT_GT(run.Report().steps, steps);
  EXPECT_LT(d.Get("T"), t);
}

TEST_P(DecanterChange, IsCheckedByPathBeforeAnyStep) {
  const Change& c = GetParam();
  FromTheFillingRun([&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions& o,
                        const std::function<void()>& stayed) {
    changed_value::ExpectRefusedBeforeAnyStep(fs, run, o, "D." + c.path, c.value, 0.5, c.unread, stayed);
  });
}
TEST_P(DecanterChange, RampedToIsRefusedWhereTheRampBegins) {
  const Change& c = GetParam();
  FromTheFillingRun([&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions&,
                        const std::function<void()>&) {
    ramped_bad_value::ExpectRefusedWhereTheRampBegins(fs, run, "D." + c.path, c.value, 0.5, c.unread);
  });
}
INSTANTIATE_TEST_SUITE_P(Kinds, DecanterChange,
                         ::testing::Values(Change{"negative_feed", "LIQIN.F", -100.0},
                                           Change{"undefined_feed", "LIQIN.F", NAN},
                                           Change{"no_pressure", "LIQIN.P", 0.0},
                                           Change{"no_diameter", "DIAM", 0.0},
                                           Change{"no_height", "HT", 0.0},
                                           Change{"negative_draw", "LIQ1DRAW(1).F", -1.0},
                                           Change{"enthalpy_below_any_state", "LIQIN.H", -0.26}),
                         changed_value::NameOf);


// Every given value the filling run weighs, changed between two calls to
// each kind it cannot be, is refused by path before any step, as a start
// refuses it (run_given_sweep.h).
class DecanterGivenSweep : public DecanterChange {};
TEST_F(DecanterGivenSweep, EveryValueChangedDuringTheRunIsRefusedByPath) {
  FromTheFillingRun([&](zek::Flowsheet& fs, zek::Integrator& run, const zek::IntegrationOptions&,
                     const std::function<void()>&) {
    run_given_sweep::ExpectEveryGivenValueRefusedBetweenCalls(fs, run, 0.5);
  });
}

}  // namespace
