// The relief valve block's polymer and catalyst attributes: the rows each
// feed description sends, the scaled moments' trees, and the refusal of a
// moment attribute the selection lacks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "models/relief/psv_base/psv_base.h"
#include "tests/support/model_sheet.h"
#include "tests/support/message_log.h"

namespace {

using Block = model_sheet::Built<ZQ_PSV_BASE>;

// Group 209's statements: rows and non-zeros per equation name.
struct Rows {
  int rows = 0, nonZeros = 0;
  bool operator==(const Rows&) const = default;
};
std::map<std::string, Rows> PolymerGroup(Block& b) {
  std::map<std::string, Rows> g;
  for (const auto& e : b.model->EquationRecord().equations)
    if (e.group == b.model->m_firstGroup + 209) {
      ++g[e.name].rows;
      g[e.name].nonZeros += e.nonZeroCount;
    }
  return g;
}

// Two segments, two sites where asked; the polymer viscosity's entries
// are VISL, T, P0, the n compositions, ZMOMC, the two segment flows and
// SMOMC.
TEST(PsvBasePolymer, EachFeedDescriptionSendsItsRows) {
  using G = std::map<std::string, Rows>;
  // The moment ties of one sub-model from statement k.
  auto tie = [](G g, int k) {
    g["ZQ_Eqn" + std::to_string(k)] = {1, 2};
    g["ZQ_Eqn" + std::to_string(k + 1)] = {2, 4};
    g["ZQ_Eqn" + std::to_string(k + 2)] = {1, 2};
    return g;
  };
  const G noSites = {{"ZQ_Eqn552", {2, 4}}, {"ZQ_Eqn553", {2, 4}}, {"ZQ_Eqn554", {1, 3}},
                     {"ZQ_Eqn555", {2, 6}}, {"ZQ_Eqn556", {1, 3}}};
  G withoutSecond = noSites;
  withoutSecond.erase("ZQ_Eqn556");
  withoutSecond["ZQ_Eqn553"] = {1, 2};
  withoutSecond["ZQ_Eqn557"] = {1, 1};
  const G sites = {{"ZQ_Eqn549[1]", {1, 11}}, {"ZQ_Eqn558", {4, 8}}, {"ZQ_Eqn559", {4, 8}},
                   {"ZQ_Eqn560", {2, 4}},     {"ZQ_Eqn561", {1, 2}}, {"ZQ_Eqn562", {1, 4}},
                   {"ZQ_Eqn563", {2, 8}},     {"ZQ_Eqn564", {1, 4}}};
  G sitesWithoutSecond = sites;
  sitesWithoutSecond.erase("ZQ_Eqn564");
  sitesWithoutSecond["ZQ_Eqn559"] = {2, 4};
  sitesWithoutSecond["ZQ_Eqn565"] = {1, 1};
  auto with = [](G g, const G& more) {
    g.insert(more.begin(), more.end());
    return g;
  };
  const G liquidTies = tie(tie(tie({}, 501), 510), 513);
  struct Row {
    const char* config;
    G expected;
  };
  const Row rows[] = {
      {"PSV_BASE_R4_1_liquid", with(with(liquidTies, noSites), {{"ZQ_Eqn549[1]", {1, 10}}})},
      {"PSV_BASE_R4_2_leung_grolmes",
       with(with(tie(tie(tie(tie({}, 504), 516), 519), 543), withoutSecond), {{"ZQ_Eqn550[1]", {1, 10}}})},
      // Two components; ten distribution points.
      {"PSV_BASE_R4_3_diener_distribution",
       with(with(tie(tie(tie(tie(tie({}, 507), 522), 525), 540), 546), noSites),
            {{"ZQ_Eqn550[1]", {1, 9}}, {"ZQ_Eqn551", {10, 20}}})},
      // Four components; one catalyst and one catalyst-site attribute.
      {"PSV_BASE_R4_4_sites", with(liquidTies, sites)},
      {"PSV_BASE_R4_5_sites_without_second_moment", with(liquidTies, sitesWithoutSecond)},
      {"PSV_BASE_R4_6_catalyst_only", {{"ZQ_Eqn499", {2, 4}}, {"ZQ_Eqn500", {1, 2}}}},
      {"PSV_BASE_R4_7_vapour", withoutSecond},
      // True components: the property models carry no moments.
      {"PSV_BASE_R4_8_chemistry", with(noSites, {{"ZQ_Eqn549[1]", {1, 10}}})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.config);
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    EXPECT_EQ(PolymerGroup(b), r.expected);
  }
}

// The scaled moments as sent: 0.001 first for the zeroth moment and the
// segment flows, none for the first moment; with sites the sum over the
// block's sites.
TEST(PsvBasePolymer, ScaledMomentTrees) {
  struct Row {
    const char* config;
    const char* equation;
    const char* tree;
  };
  const Row rows[] = {
      {"PSV_BASE_R4_1_liquid", "ZQ_Eqn554", "20 22 21 r0.001 ZMOMC POLSCALES(\"ZMOM\") OUT_P.POLSCALAR(\"ZMOM\")"},
      {"PSV_BASE_R4_1_liquid", "ZQ_Eqn555",
       "20 22 21 r0.001 SFLOWC(\"S1\") POLSCALES(\"SFLOW\") OUT_P.POLSEG(\"S1\",\"SFLOW\")"},
      {"PSV_BASE_R4_1_liquid", "ZQ_Eqn556", "20 22 SMOMC POLSCALES(\"SMOM\") OUT_P.POLSCALAR(\"SMOM\")"},
      {"PSV_BASE_R4_4_sites", "ZQ_Eqn562",
       "20 22 21 r0.001 ZMOMC POLSCALES(\"SZMOM\") 44 OUT_P.POLSITE(1,\"SZMOM\") OUT_P.POLSITE(2,\"SZMOM\") 0"},
      {"PSV_BASE_R4_4_sites", "ZQ_Eqn563",
       "20 22 21 r0.001 SFLOWC(\"S1\") POLSCALES(\"SSFLOW\") 44 OUT_P.POLSITESEG(\"S1\",1,\"SSFLOW\") "
       "OUT_P.POLSITESEG(\"S1\",2,\"SSFLOW\") 0"},
      {"PSV_BASE_R4_4_sites", "ZQ_Eqn564",
       "20 22 SMOMC POLSCALES(\"SSMOM\") 44 OUT_P.POLSITE(1,\"SSMOM\") OUT_P.POLSITE(2,\"SSMOM\") 0"},
      {"PSV_BASE_R4_5_sites_without_second_moment", "ZQ_Eqn565", "1 SMOMC"},
      {"PSV_BASE_R4_2_leung_grolmes", "ZQ_Eqn557", "1 SMOMC"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.equation);
    Block b(model_sheet::Case(r.config), "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    b.names();
    EXPECT_EQ(b.tree(r.equation), r.tree);
  }
}

// The attributes passed on with two sites, in the order sent: per segment,
// site and attribute for the site-segment ones (558), per site and
// attribute for the site ones (559) and the catalyst's (560), then the
// catalyst's scalars (561), the attributes in the selection's order
// ("SZMOM" before "SSMOM"); each the product's element less the feed's.
TEST(PsvBasePolymer, SiteAttributesPassedOnInOrder) {
  Block b(model_sheet::Case("PSV_BASE_R4_4_sites"), "PSV_BASE");
  ASSERT_TRUE(b.result.ok);
  b.names();
  std::vector<std::string> sent;
  for (const auto& e : b.model->EquationRecord().equations)
    for (const char* n : {"ZQ_Eqn558", "ZQ_Eqn559", "ZQ_Eqn560", "ZQ_Eqn561"})
      if (e.name == n) sent.push_back(e.name.substr(6) + " " + model_sheet::Tree(e));
  auto tie = [](const char* n, const std::string& element) {
    return std::string(n) + " 20 OUT_P." + element + " IN_F." + element;
  };
  const std::vector<std::string> want = {
      tie("558", "POLSITESEG(\"S1\",1,\"SSFLOW\")"), tie("558", "POLSITESEG(\"S1\",2,\"SSFLOW\")"),
      tie("558", "POLSITESEG(\"S2\",1,\"SSFLOW\")"), tie("558", "POLSITESEG(\"S2\",2,\"SSFLOW\")"),
      tie("559", "POLSITE(1,\"SZMOM\")"),            tie("559", "POLSITE(1,\"SSMOM\")"),
      tie("559", "POLSITE(2,\"SZMOM\")"),            tie("559", "POLSITE(2,\"SSMOM\")"),
      tie("560", "CATSITE(1,\"P0FLOW\")"),           tie("560", "CATSITE(2,\"P0FLOW\")"),
      tie("561", "CATSCALAR(\"CPSFLOW\")")};
  EXPECT_EQ(sent, want);
}

// A moment attribute the scaled moments read but the selection lacks is
// refused at set-up, naming the block, the attribute and the list option.
TEST(PsvBasePolymer, UnselectedMomentAttributeIsRefused) {
  struct Row {
    const char* config;
    const char* selection;
    const char* missing;
  };
  const Row rows[] = {
      {"PSV_BASE_R4_1_liquid", "ZMOM\"SMOM\"", "SFLOW"},
      {"PSV_BASE_R4_1_liquid", "SFLOW\"SMOM\"", "ZMOM"},
      {"PSV_BASE_R4_4_sites", "SZMOM\"SSMOM\"", "SSFLOW"},
      {"PSV_BASE_R4_4_sites", "SSFLOW\"", "SZMOM"},
      // The site attributes do not stand in for the plain ones.
      {"PSV_BASE_R4_1_liquid", "SZMOM\"SSFLOW\"", "ZMOM"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.config) + " " + r.selection);
    conformance::Config c = model_sheet::Case(r.config);
    for (auto& [name, value] : c.listOptions)
      if (name == "POLY-ATT") value = KRValue(ZQ_StrSetValue(r.selection));
    c.values.clear();
    Block b(c, "PSV_BASE");
    ASSERT_TRUE(b.result.ok);
    vandor_test::InstalledMessageLog messages;
    EXPECT_FALSE(zek::PrepareObject(*b.model, b.prepared, b.error));
    EXPECT_NE(messages.Said().find(std::string("M: the polymer attribute \"") + r.missing +
                                   "\" is not selected (list option \"POLY-ATT\")"),
              std::string::npos)
        << messages.Said();
  }
}

}  // namespace
