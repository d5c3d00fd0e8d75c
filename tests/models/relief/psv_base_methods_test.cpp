// The relief valve block's two-phase flow methods and its Simpson
// stagnation model as the host receives them: the equations and entries
// of each method's links per phase setting, the two-liquid outlet rows of
// the Diener links with their procedure, and the stagnation model's links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "tests/support/model_sheet.h"

namespace {

using Block = model_sheet::Built<ZQ_PSV_BASE>;

// Group +k: its equations (names in order) and their non-zeros.
struct Group {
  std::vector<std::string> names;
  int nonZeros = 0;
};
Group GroupOf(Block& b, int k) {
  Group g;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.group == b.model->m_firstGroup + k) {
      g.names.push_back(e.name);
      g.nonZeros += e.nonZeroCount;
    }
  return g;
}

// Two components, both in the block's, the method's and the feed's lists
// (n = 2); every tie has its two entries.
TEST(PsvBaseMethods, EachMethodLinksItsRowsPerPhaseSetting) {
  struct Row {
    const char* config;
    int equations, nonZeros;
    const char* first;
    const char* last;
  };
  const int n = 2;
  const Row rows[] = {
      {"PSV_BASE_R2_1_sw_vl", 2 * n + 16, 4 * n + 32, "ZQ_Eqn345", "ZQ_Eqn370"},
      {"PSV_BASE_R2_1_sw_vll", 3 * n + 20, 6 * n + 40, "ZQ_Eqn345", "ZQ_Eqn370"},
      // DIERS: with two liquids the total liquid fraction's tie comes last.
      {"PSV_BASE_R2_2_hemd_vl", 3 * n + 14, 6 * n + 28, "ZQ_Eqn375", "ZQ_Eqn396"},
      {"PSV_BASE_R2_2_hemd_vll", 4 * n + 16 + 1, 8 * n + 32 + 2, "ZQ_Eqn375", "ZQ_FHEMD_LF"},
      {"PSV_BASE_R2_3_hff_vl", 3 * n + 15, 6 * n + 30, "ZQ_Eqn401", "ZQ_Eqn426"},
      {"PSV_BASE_R2_3_hff_vll", 4 * n + 19, 8 * n + 38, "ZQ_Eqn401", "ZQ_Eqn426"},
      {"PSV_BASE_R2_4_hems_vl", n + 8, 2 * n + 16, "ZQ_Eqn434", "ZQ_Eqn444"},
      {"PSV_BASE_R2_4_hems_vll", n + 9, 2 * n + 18, "ZQ_Eqn434", "ZQ_Eqn444"},
      // Diener with two liquids: 461 (3), the procedure (3), 464 (5), 465 (5).
      {"PSV_BASE_R2_5_diener_vl", n + 18, 2 * n + 36, "ZQ_Eqn452", "ZQ_Eqn477"},
      {"PSV_BASE_R2_5_diener_vll", n + 22, 2 * (n + 18) + 16, "ZQ_Eqn452", "ZQ_Eqn477"},
      {"PSV_BASE_R2_9_diener_lower", n + 18, 2 * n + 36, "ZQ_Eqn452", "ZQ_Eqn477"},
      {"PSV_BASE_R2_6_lg_vl", n + 14, 2 * n + 28, "ZQ_Eqn478", "ZQ_Eqn492"},
      {"PSV_BASE_R2_6_lg_vll", 2 * n + 16, 4 * n + 32, "ZQ_Eqn478", "ZQ_Eqn497"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    const Group g = GroupOf(b, 207);
    ASSERT_FALSE(g.names.empty());
    EXPECT_EQ(static_cast<int>(g.names.size()), r.equations);
    EXPECT_EQ(g.nonZeros, r.nonZeros);
    EXPECT_EQ(g.names.front(), r.first);
    EXPECT_EQ(g.names.back(), r.last);
  }
}

// Rows 459 to 465: the outlet liquid the Diener method sees is liquid 1
// and 2 together, BETAO by the division procedure.
TEST(PsvBaseMethods, DienerTwoLiquidOutletRows) {
  Block b(model_sheet::Case("PSV_BASE_R2_5_diener_vll"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  const std::vector<std::string> names = b.names();
  const auto from = std::find(names.begin(), names.end(), "ZQ_Eqn459");
  ASSERT_NE(from, names.end());
  EXPECT_EQ(std::vector<std::string>(from, from + 7),
            (std::vector<std::string>{"ZQ_Eqn459", "ZQ_Eqn460", "ZQ_Eqn461", "ZQ_Eqn462",
                                      "ZQ_Eqn463[1]", "ZQ_Eqn464", "ZQ_Eqn465"}));
  const auto* divide = b.equation("ZQ_Eqn463[1]");
  ASSERT_NE(divide, nullptr);
  EXPECT_TRUE(divide->procedure);
  EXPECT_EQ(divide->eqnId, 332101416);
  EXPECT_EQ(divide->flag, 0);
  EXPECT_EQ(divide->group - b.model->m_firstGroup, 207);
  EXPECT_EQ(divide->nonZeroCount, 3);
  // LF1O 0.3, LF2O 0.1: LFO 0.4 closes 461; BETAO 0.75 with densities 10
  // and 20 closes 464 at 1 / 0.0875, with 18 and 100 465 at 38.5.
  b.set("LF1O", 0.3);
  b.set("LF2O", 0.1);
  b.set("LFO", 0.4);
  b.set("BETAO", 0.75);
  b.set("RHOL1O", 10.0);
  b.set("RHOL2O", 20.0);
  b.set("FDIENER(1).RHOLO", 1.0 / (0.075 + 0.0125));
  b.set("MWL1O", 18.0);
  b.set("MWL2O", 100.0);
  b.set("MWLO", 38.5);
  EXPECT_NEAR(b.residual("ZQ_Eqn461"), 0.0, 1e-15);
  EXPECT_NEAR(b.residual("ZQ_Eqn463[1]"), 0.0, 1e-15);
  EXPECT_NEAR(b.residual("ZQ_Eqn464"), 0.0, 1e-15);
  EXPECT_NEAR(b.residual("ZQ_Eqn465"), 0.0, 1e-13);
  const double r = 1.0 / 0.0875, q = 0.0875;
  EXPECT_EQ(b.entries("ZQ_Eqn461"), (std::vector<double>{1.0, -1.0, -1.0}));
  const std::vector<double> e464 = b.entries("ZQ_Eqn464");
  const std::vector<double> want464 = {-q, -r / 10.0, r * 0.75 / 100.0, r / 20.0, r * 0.25 / 400.0};
  ASSERT_EQ(e464.size(), want464.size());
  for (size_t i = 0; i < e464.size(); ++i) EXPECT_NEAR(e464[i], want464[i], 1e-12) << i;
  EXPECT_EQ(b.entries("ZQ_Eqn465"), (std::vector<double>{1.0, -18.0, -0.75, 100.0, -0.25}));
  // An all-vapour outlet: the share is 0, its slopes too.
  b.set("LF1O", 0.0);
  b.set("LFO", 0.0);
  b.set("BETAO", 0.0);
  EXPECT_EQ(b.residual("ZQ_Eqn463[1]"), 0.0);
}

// The Simpson stagnation model: A1, A2, the phase factors, P0 down to P
// and the pipe flux FIN = FLUXABS CD (D0 / DF)^2.
TEST(PsvBaseMethods, SimpsonStagnationModelLinks) {
  struct Row {
    const char* config;
    std::vector<std::string> names;
  };
  const std::vector<std::string> tail = {"ZQ_Eqn304", "ZQ_Eqn305", "ZQ_Eqn306",
                                         "ZQ_Eqn307", "ZQ_Eqn308", "ZQ_Eqn309"};
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Row rows[] = {
      {"PSV_BASE_R2_7_stag_vl",
       with({"ZQ_Eqn298", "ZQ_Eqn298", "ZQ_Eqn299", "ZQ_Eqn300", "ZQ_Eqn301"})},
      {"PSV_BASE_R2_7_stag_vll",
       with({"ZQ_Eqn298", "ZQ_Eqn298", "ZQ_Eqn299", "ZQ_Eqn300", "ZQ_Eqn302", "ZQ_Eqn303"})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    const Group g = GroupOf(b, 204);
    EXPECT_EQ(g.names, r.names);
    EXPECT_EQ(g.nonZeros, 2 * (static_cast<int>(r.names.size()) - 1) + 5);
    EXPECT_EQ(b.tree("ZQ_Eqn306"), "20 FHEMS_STAG(1).POUT P");
    b.set("FLUXABS", 2000.0);
    b.set("CD", 0.8);
    b.set("D0", 0.1);
    b.set("DF", 0.125);
    b.set("FIN", 2000.0 * 0.8 * 0.64);
    EXPECT_NEAR(b.residual("ZQ_Eqn309"), 0.0, 1e-12);
  }
  // Both Simpson models side by side, each tied.
  Block both(model_sheet::Case("PSV_BASE_R2_8_hems_stag_vl"), "PSV_BASE");
  ASSERT_TRUE(both.result.ok);
  both.names();
  EXPECT_EQ(GroupOf(both, 204).names.size(), 11u);
  EXPECT_EQ(GroupOf(both, 207).names.size(), 10u);
}

// A one-phase feed has no stagnation model: the vapour and liquid forms
// of block 204 stand.
TEST(PsvBaseMethods, OnePhaseFeedHasNoStagnationModel) {
  for (const char* phases : {"Vapor-Only", "Liquid-Only"}) {
    SCOPED_TRACE(phases);
    conformance::Config c = model_sheet::Case("PSV_BASE_R2_7_stag_vl");
    c.options.push_back({"VALIDPHASES", KRValue(phases)});
    c.values.clear();
    Block b(c, "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    const std::vector<std::string> names = b.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ZQ_Eqn305"), 0);
    const Group g = GroupOf(b, 204);
    ASSERT_FALSE(g.names.empty());
    EXPECT_EQ(g.names.back(), "StagPressure");
  }
}

// With true components: the method's feed per true mole (generation
// rates, entropy, the true flow, the component balances), and for the
// Simpson and Diener methods the apparent feed beside it.
TEST(PsvBaseMethods, TrueComponentRowsPerMethod) {
  struct Row {
    const char* config;
    int group, equations, nonZeros;
    const char* first;
    const char* last;
  };
  const int n = 2, m = 2;  // common components; the block's list for the sums
  const Row rows[] = {
      {"PSV_BASE_true_hemd", 207, 3 * n + n + 15, 6 * n + 28 + 5 * n + m + 4, "ZQ_Eqn371", "ZQ_Eqn396"},
      {"PSV_BASE_true_hff", 207, 3 * n + n + 16, 58, "ZQ_Eqn397", "ZQ_Eqn426"},
      {"PSV_BASE_true_hems", 207, 2 * n + n + 11, 44, "ZQ_Eqn427", "ZQ_Eqn444"},
      {"PSV_BASE_true_diener", 207, 2 * n + n + 21, 64, "ZQ_Eqn445", "ZQ_Eqn477"},
      {"PSV_BASE_true_stagnation", 204, 2 * n + m + 12, 49, "ZQ_Eqn291", "ZQ_Eqn309"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    const Group g = GroupOf(b, r.group);
    ASSERT_FALSE(g.names.empty());
    EXPECT_EQ(static_cast<int>(g.names.size()), r.equations);
    EXPECT_EQ(g.nonZeros, r.nonZeros);
    EXPECT_EQ(g.names.front(), r.first);
    EXPECT_EQ(g.names.back(), r.last);
  }
}

// The entropy row at S_IN(method) 2, FTVC 3, IN_F.F 6, S_IN 1: zero, with
// the feed first (DIERS) or the method first (Simpson); the true-flow row
// with the sum over the block's list.
TEST(PsvBaseMethods, TrueFeedRowsValuesAndEntries) {
  Block d(model_sheet::Case("PSV_BASE_true_hemd"), "PSV_BASE");
  Block s(model_sheet::Case("PSV_BASE_true_hems"), "PSV_BASE");
  ASSERT_TRUE(d.result.ok);
  ASSERT_TRUE(s.result.ok);
  for (Block* b : {&d, &s}) {
    b->names();
    b->set("FTVC", 3.0);
    b->set("IN_F.F", 6.0);
    b->set("S_IN", 1.0);
  }
  d.set("FHEMD(1).S_IN", 2.0);
  s.set("FHEMS(1).S_IN", 2.0);
  EXPECT_EQ(d.residual("ZQ_Eqn372"), 0.0);
  EXPECT_EQ(d.entries("ZQ_Eqn372"), (std::vector<double>{1.0, 6.0, -2.0, -3.0}));
  EXPECT_EQ(s.residual("ZQ_Eqn428"), 0.0);
  EXPECT_EQ(s.entries("ZQ_Eqn428"), (std::vector<double>{3.0, 2.0, -1.0, -6.0}));
  // IN_F.F = FTVC (1 - (0.1 - 0.05)).
  d.set("GENVC(\"BENZENE\")", 0.1);
  d.set("GENVC(\"TOLUENE\")", -0.05);
  EXPECT_NEAR(d.residual("ZQ_Eqn373"), 6.0 - 3.0 * 0.95, 1e-14);
  EXPECT_EQ(d.entries("ZQ_Eqn373"), (std::vector<double>{1.0, -0.95, 3.0, 3.0}));
}

// The electrolyte flashes of the three states: equations of the blocks
// from..to (n = 2 components, the feed's list the same).
TEST(PsvBaseMethods, ElectrolyteFlashLinks) {
  struct Row {
    const char* config;
    int from, to, equations;
  };
  const int n = 2;
  const Row rows[] = {
      {"PSV_BASE_true_liquid", 12, 17, 5 + n},   {"PSV_BASE_true_liquid", 61, 67, 6 + n},
      {"PSV_BASE_true_liquid", 144, 150, 5 + 2 * n}, {"PSV_BASE_true_hemd", 27, 35, 8 + n},
      {"PSV_BASE_true_hemd", 87, 105, 16 + 3 * n}, {"PSV_BASE_true_hemd", 162, 173, 10 + 2 * n},
      // Apparent components: no electrolyte flash.
      {"PSV_BASE_R2_2_hemd_vl", 12, 17, 0},      {"PSV_BASE_R2_2_hemd_vl", 27, 35, 0},
      {"PSV_BASE_R2_2_hemd_vl", 87, 105, 0},     {"PSV_BASE_R2_2_hemd_vl", 162, 173, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + std::to_string(r.from));
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    int count = 0;
    for (int k = r.from; k <= r.to; ++k) {
      const Group g = GroupOf(b, k);
      count += static_cast<int>(g.names.size());
      EXPECT_EQ(g.nonZeros, 2 * static_cast<int>(g.names.size())) << k;
    }
    EXPECT_EQ(count, r.equations);
  }
  // The stagnation state's input pair is the feed's composition.
  Block b(model_sheet::Case("PSV_BASE_true_hemd"), "PSV_BASE");
  b.names();
  EXPECT_EQ(b.tree("ZQ_Eqn89"), "20 PEFLASH2(1).ZA(\"BENZENE\") IN_F.Z(\"BENZENE\")");
}

// The balances on true components, at generation rates away from zero:
// IN_F.F = OUT_P.F (1 - sum GEN), IN_F.F z = OUT_P.F (Z_OUT - GEN), and
// the energy or entropy flow.
TEST(PsvBaseMethods, TrueComponentBalances) {
  for (const char* config : {"PSV_BASE_true_liquid", "PSV_BASE_true_liquid_entropy"}) {
    SCOPED_TRACE(config);
    Block b(model_sheet::Case(config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    const double fin = 40.0, fout = 42.0, gb = 0.02, gt = -0.01;
    b.set("IN_F.F", fin);
    b.set("OUT_P.F", fout);
    b.set("GEN(\"BENZENE\")", gb);
    b.set("GEN(\"TOLUENE\")", gt);
    b.set("IN_F.Z(\"BENZENE\")", 0.6);
    b.set("Z_OUT(\"BENZENE\")", 0.55);
    b.set("IN_F.H", -3.0);
    b.set("H_OUT", -2.9);
    b.set("S_IN", -0.2);
    b.set("S_OUT", -0.19);
    EXPECT_NEAR(b.residual("Flow_balance"), fin - fout * (1 - (gb + gt)), 1e-12);
    EXPECT_EQ(b.entries("Flow_balance"), (std::vector<double>{1.0, -(1 - (gb + gt)), fout, fout}));
    EXPECT_NEAR(b.residual("Component_balance"), fin * 0.6 - fout * (0.55 - gb), 1e-12);
    if (std::string(config).find("entropy") != std::string::npos)
      EXPECT_NEAR(b.residual("Entropy_balance"), fout * -0.19 - fin * -0.2, 1e-12);
    else
      EXPECT_NEAR(b.residual("Enthapy_balance"), fin * -3.0 - fout * -2.9, 1e-12);
  }
}

// A chemistry with one vapour or three phases leaves the block in apparent
// components: the same equations and entries as without the chemistry.
TEST(PsvBaseMethods, ChemistryOutsideItsPhasesKeepsTheApparentForms) {
  const std::pair<const char*, const char*> pairs[] = {
      {"PSV_BASE_chemistry_vapour", "PSV_BASE_R1_2_vapour"},
      {"PSV_BASE_chemistry_three_phase", "PSV_BASE_R2_2_hemd_vll"},
  };
  for (const auto& [chemistry, apparent] : pairs) {
    SCOPED_TRACE(chemistry);
    Block c(model_sheet::Case(chemistry), "PSV_BASE");
    Block a(model_sheet::Case(apparent), "PSV_BASE");
    ASSERT_TRUE(c.result.ok);
    ASSERT_TRUE(a.result.ok);
    EXPECT_STREQ(c.model->TRUECOMPS.v(), "No");
    EXPECT_STREQ(c.model->CHEMID.v(), "Chemistry.CHEM1");
    c.names();
    a.names();
    auto rows = [](Block& b) {
      std::vector<std::pair<std::string, int>> out;
      for (const auto& e : b.model->EquationRecord().equations) out.emplace_back(e.name, e.nonZeroCount);
      return out;
    };
    const auto rc = rows(c);
    EXPECT_FALSE(rc.empty());
    EXPECT_EQ(rc, rows(a));
  }
}

}  // namespace
