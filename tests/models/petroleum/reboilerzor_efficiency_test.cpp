// The petroleum-column reboiler stage under a one-sided thermal efficiency
// and under Murphree efficiency: what each configuration registers, the
// entering vapour's trees, and the values the equations fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "models/petroleum/reboilerzor/reboilerzor.h"
#include "tests/support/model_sheet.h"

namespace {

using namespace model_sheet;

struct B : Built<ZQ_REBOILERZOR> {
  explicit B(const conformance::Config& c) : Built<ZQ_REBOILERZOR>(c, "REBOILERZOR") { names(); }
};

// The residuals of every equation named `name`, in the order sent.
std::vector<double> Residuals(B& b, const std::string& name) {
  std::vector<double> res(static_cast<size_t>(b.prepared.equations), -99.0);
  EXPECT_EQ(b.model->Residuals(res.data(), 0, 0), b.prepared.equations);
  std::vector<double> out;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.name == name) out.push_back(res[static_cast<size_t>(e.index)]);
  return out;
}

// How many equations each statement range registers (two components):
// the equilibrium flash's links 8 + 2m, the liquid properties of the flash in use 3 (4 with free water), the outlet
// liquid's property links 6 + nP, the liquid outlet 2 + nC under "Liquid"
// and 6 + nC under "Vapor", the entering vapour nC on the flash in use.
TEST(ReboilerzorEfficiency, CountsPerConfiguration) {
  struct Row {
    const char* config;
    int flashLinks, flashLiquid, liquidLinks, liquidEff, liquidEq, plainEntering, eqEntering;
  };
  const std::vector<Row> rows = {
      {"REBOILERZOR_vapour_efficiency", 12, 3, 0, 0, 8, 0, 0},
      {"REBOILERZOR_liquid_efficiency", 12, 3, 8, 4, 0, 0, 0},
      {"REBOILERZOR_murphree_both", 0, 3, 0, 0, 0, 2, 0},
      {"REBOILERZOR_murphree_vapour_feed_only", 0, 3, 0, 0, 0, 2, 0},
      {"REBOILERZOR_murphree_vapour_efficiency", 12, 3, 0, 0, 8, 0, 2},
      {"REBOILERZOR_everything_connected", 0, 3, 0, 0, 0, 0, 0},
      {"REBOILERZOR_free_water_drawn", 0, 4, 0, 0, 0, 0, 0},
      {"REBOILERZOR_free_water_murphree", 0, 4, 0, 0, 0, 2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    B b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    auto count = [&](int from, int to) {
      int n = 0;
      for (const std::string& s : b.numbers())
        if (s.find('[') == std::string::npos && std::stoi(s) >= from && std::stoi(s) <= to) ++n;
      return n;
    };
    EXPECT_EQ(count(1, 22), r.flashLinks);
    EXPECT_EQ(count(27, 40), r.flashLiquid);
    EXPECT_EQ(count(103, 109), r.liquidLinks);
    EXPECT_EQ(count(110, 112), r.liquidEff);
    EXPECT_EQ(count(113, 119), r.liquidEq);
    EXPECT_EQ(count(23, 24), r.plainEntering);
    EXPECT_EQ(count(25, 26), r.eqEntering);
  }
}

// The entering vapour divides by all the vapour that enters, the flashed
// feeds' and the vapour feeds' alike, with no efficiency factor; the
// liquid outlet's bypassed share sums the flashed feeds' liquid, the
// streams from above and only the feeds taken whole as liquid (f3).
TEST(ReboilerzorEfficiency, Trees) {
  const std::string f2 = "FON.CONNECTION(\"f2\").";
  for (const auto& [config, name, flash] :
       std::vector<std::tuple<const char*, const char*, std::string>>{
           {"REBOILERZOR_murphree_both", "ZQ_Eqn23", "PFLASH2(1)"},
           {"REBOILERZOR_murphree_vapour_efficiency", "ZQ_Eqn25", "PFLASH2EQ(1)"}}) {
    SCOPED_TRACE(config);
    B b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    EXPECT_EQ(b.tree(name), "20 21 " + flash + ".YIN(\"BENZENE\") 19 44 FV_ON(\"f1\") 0 44 " + f2 +
                                "F 0 19 44 21 FV_ON(\"f1\") Y_ON(\"BENZENE\",\"f1\") 0 44 21 " + f2 + "F " + f2 +
                                "Z(\"BENZENE\") 0");
  }
  B b(Case("REBOILERZOR_liquid_efficiency"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::string f3 = "FON.CONNECTION(\"f3\").";
  EXPECT_EQ(b.tree("ZQ_Eqn111"),
            "20 21 19 FL_OUT EPS HL 19 21 19 FL_OUT_EQ EPS HL_EQ 21 20 i1 EFF_THERMAL_LIQ 19 19 44 21 FL_ON(\"f1\") "
            "HL_ON(\"f1\") 0 44 21 FL_AB(\"a1\") HL_AB(\"a1\") 0 19 44 21 " + f3 + "F " + f3 + "H 0 21 IN_LIQ.F IN_LIQ.H");
}

// The entering vapour at the flow-weighted mix of what enters as vapour
// satisfies its equations, and that mix sums to one.
TEST(ReboilerzorEfficiency, EnteringVapourIsTheMixOfWhatEntersAsVapour) {
  const char* const names[] = {"BENZENE", "TOLUENE"};
  for (const auto& [config, flashed, whole] : std::vector<std::tuple<const char*, bool, bool>>{
           {"REBOILERZOR_murphree_both", true, true},
           {"REBOILERZOR_murphree_flashed_feed_only", true, false},
           {"REBOILERZOR_murphree_vapour_feed_only", false, true}}) {
    SCOPED_TRACE(config);
    B b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    const std::string f2 = "FON.CONNECTION(\"f2\").";
    const double v1 = flashed ? b.get("FV_ON(\"f1\")") : 0.0, v2 = whole ? b.get(f2 + "F") : 0.0;
    double total = 0.0;
    for (const char* i : names) {
      const std::string c = std::string("\"") + i + "\"";
      const double y1 = flashed ? b.get("Y_ON(" + c + ",\"f1\")") : 0.0, z2 = whole ? b.get(f2 + "Z(" + c + ")") : 0.0;
      const double mix = (v1 * y1 + v2 * z2) / (v1 + v2);
      b.set("PFLASH2(1).YIN(" + c + ")", mix);
      total += mix;
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
    for (double r : Residuals(b, "ZQ_Eqn23")) EXPECT_NEAR(r, 0.0, 1e-12);
  }
}

// "Liquid" at 0.8: the outlet liquid's enthalpy flow is the equilibrium
// liquid's with a fifth of the liquid that reaches the stage, sums written
// out by hand; at 1 the feed terms keep their entries, all zero.
TEST(ReboilerzorEfficiency, LiquidOutletMixesTheBypassedLiquid) {
  B b(Case("REBOILERZOR_liquid_efficiency"));
  ASSERT_TRUE(b.result.ok) << b.result.error;
  const std::string f3 = "FON.CONNECTION(\"f3\").";
  const double eps = b.get("EPS");
  const double reaching = b.get("FL_ON(\"f1\")") * b.get("HL_ON(\"f1\")") + b.get("FL_AB(\"a1\")") * b.get("HL_AB(\"a1\")") +
                          b.get(f3 + "F") * b.get(f3 + "H") + b.get("IN_LIQ.F") * b.get("IN_LIQ.H");
  const double expected = (b.get("FL_OUT") + eps) * b.get("HL") -
                          ((b.get("FL_OUT_EQ") + eps) * b.get("HL_EQ") + 0.2 * reaching);
  EXPECT_NEAR(b.residual("ZQ_Eqn111"), expected, 1e-12);
  EXPECT_NEAR(b.residual("ZQ_Eqn110"), b.get("FL_OUT") - b.get("FL_OUT_EQ") - b.get("FL_BYPASS"), 1e-12);
  b.set("EFF_THERMAL_LIQ", 1.0);
  const std::vector<double> e = b.entries("ZQ_Eqn111");
  ASSERT_EQ(e.size(), 15u);
  EXPECT_NEAR(e[6], reaching, 1e-12);
  for (size_t k = 7; k < e.size(); ++k) EXPECT_EQ(e[k], 0.0) << k;
}

}  // namespace
// The 1e-10 guards at zero liquid: the liquid-1 share and the feed's
// share stay defined (BETA 1, residual 0) with the entries 1, then LF2's
// 1e10 through the quotient and -1e10 through its reading where dry,
// which cancel, the others 0.
TEST(ReboilerzorEfficiency, GuardsAtZeroLiquid) {
  struct Row {
    const char* config;
    const char* equation;
    std::vector<std::string> zero;  // set to 0 (BETA-like members to 1)
    std::string one;
    std::vector<double> entries;
  };
  const std::string f = "PFLASH2WON(1,\"f1\").";
  const std::vector<Row> rows = {
      {"REBOILERZOR_free_water_drawn", "ZQ_Eqn46", {"LF1", "LF2"}, "BETA", {1.0, 1e10, 0.0, -1e10, 0.0, 0.0}},
      {"REBOILERZOR_free_water_feed_flashes", "ZQ_Eqn252", {f + "LF1", f + "LF2"}, "BETAON(\"f1\")",
       {1.0, 1e10, 0.0, -1e10, 0.0, 0.0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    B b(Case(r.config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    for (const std::string& path : r.zero) b.set(path, 0.0);
    if (!r.one.empty()) b.set(r.one, 1.0);
    EXPECT_EQ(b.residual(r.equation), 0.0);
    EXPECT_EQ(b.entries(r.equation), r.entries);
  }
}

// The free-water holder flash keeps its contract in the reboiler: 6 nc + 16
// equations of its own (water and benzene: 28), drawn apart or kept.
TEST(ReboilerzorEfficiency, FreeWaterFlashCount) {
  for (const char* config : {"REBOILERZOR_free_water_drawn", "REBOILERZOR_free_water_kept"}) {
    SCOPED_TRACE(config);
    B b(Case(config));
    ASSERT_TRUE(b.result.ok) << b.result.error;
    zek::PreparedObject flash;
    std::string error;
    ASSERT_TRUE(zek::PrepareObject(b.model->PFLASH2W(1), flash, error)) << error;
    EXPECT_EQ(flash.equations, 6 * 2 + 16);
  }
}
