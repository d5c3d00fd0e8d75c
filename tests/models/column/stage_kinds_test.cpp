// The column stage under each of its four flashes (the plain one, true
// components, two liquids, free water): the Murphree entering vapour in
// every placement of the stage and its feeds, the stage square with each
// flash in the configurations that change its equations, and the stage
// solved with free water and with its outlet vapour flowing backwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/column/stage/stage.h"
#include "platform/zek/zek_assembly.h"
#include "tests/conformance/conformance.h"
#include "tests/models/column/column_test_support.h"

namespace {

using column_test::Options;
using column_test::Values;

// The stage's flash: the one of "Vapor-Liquid" on apparent or on true
// components, the two-liquid one, the free-water one.
enum class Flash { Plain, True, TwoLiquids, FreeWater };

const char* Phases(Flash f) {
  switch (f) {
    case Flash::TwoLiquids: return "Vapor-Liquid-Liquid";
    case Flash::FreeWater: return "Vapor-Liquid-FreeWater";
    default: return "Vapor-Liquid";
  }
}
// The stage's flash element, one of four arrays.
const char* Element(Flash f) {
  switch (f) {
    case Flash::Plain: return "PFLASH2(1)";
    case Flash::True: return "PEFLASH2(1)";
    case Flash::TwoLiquids: return "PFLASH3(1)";
    default: return "PFLASH2W(1)";
  }
}
const char* Suffix(Flash f) {
  switch (f) {
    case Flash::Plain: return "plain";
    case Flash::True: return "true_components";
    case Flash::TwoLiquids: return "two_liquids";
    default: return "free_water";
  }
}

// The registered case `base` moved to the flash `f`: its phase option, for
// free water water in the list, for true components the list asking for
// them through the chemistry C1; `more` options after the case's own and
// `moved` values after its point.
conformance::Config UnderFlash(const std::string& base, Flash f, Options more = {}, Values moved = {}) {
  conformance::Config c = column_test::Case(base);
  c.options.push_back({"VALIDPHASES", KRValue(Phases(f))});
  c.options.insert(c.options.end(), more.begin(), more.end());
  if (f == Flash::FreeWater) c.components = "WATER\"BENZENE\"";
  const bool chemistry = f == Flash::True;
  if (chemistry) c.listOptions = {{"TRUE-COMP", KRValue("Yes")}, {"CHEMISTRY", KRValue("C1")}};
  auto prepare = c.prepare;
  c.prepare = [prepare, chemistry, moved](zek::Flowsheet& fs, ZQ_ModelType& model, bool built) {
    if (!built && chemistry) column_test::AddChemistry(fs, "Chemistry.C1");
    if (prepare) prepare(fs, model, built);
    if (!built) return;
    for (const auto& [path, value] : moved) EXPECT_TRUE(fs.SetValue("M." + path, KRValue(value))) << path;
  };
  return c;
}

// The stage with the flash `f` square and structurally regular, as the
// case `c` builds it, where the user gives every stream coming in (the
// connections' streams and heat, the liquid from above, the vapour from
// below with its pressure and density), every draw's flow but the decanter's distillate
// (drawn by its liquids' mass requests), the outlet's pressure and the
// geometry.  The flash is the element its options ask for, alone.
void ExpectSquare(const conformance::Config& c, Flash f) {
  column_test::Built<ZQ_STAGE> b(c, "STAGE");
  ASSERT_TRUE(b.result.ok) << b.result.error;
  for (Flash other : {Flash::Plain, Flash::True, Flash::TwoLiquids, Flash::FreeWater})
    EXPECT_EQ(b.fs.Find(std::string("M.") + Element(other)) != nullptr, other == f) << Element(other);
  std::vector<std::string> given = {"VAPOUT.P", "DIAM",    "HT",      "STAGEAREA", "L_WEIR", "LIQIN.F", "LIQIN.H",
                                    "VAPIN.F",  "VAPIN.H", "VAPIN.P", "RHOVIN",    "COF_WEEP_RATE"};
  for (const char* i : vandor::dsl::each(b.model->ComponentList))
    for (const char* port : {"LIQIN", "VAPIN"}) given.push_back(std::string(port) + ".Z(\"" + i + "\")");
  for (const std::string& path : given) ASSERT_TRUE(b.fs.SetSpec("M." + path, ZQ_Fixed)) << path;
  for (const auto& [from, to] : b.fs.JoinedPorts()) {
    const bool in = to->PathName().rfind("M.", 0) == 0;
    const bool decanter = b.model->DECONE.v() == 1 && from->PathName() == "M.LIQDRAW.CONNECTION(\"distl\")";
    if (in) {
      for (ZQ_REALVARIABLE* v : zek::RealVariables(*from)) ASSERT_TRUE(b.fs.SetSpec(v->PathName(), ZQ_Fixed));
    } else if (!in && !decanter) {
      ASSERT_TRUE(b.fs.SetSpec(from->PathName() + ".F", ZQ_Fixed)) << from->PathName();
    }
  }
  zek::Assembly a(b.fs);
  EXPECT_TRUE(a.Assemble()) << a.Error();
  EXPECT_EQ(a.Equations(), a.Size());
}

// Murphree efficiency: where the stage finds its entering vapour, from the
// registered case `base` of the plain flash (its feeds f1 ... f`feeds`)
// under each flash.
struct MurphreeRow {
  std::string name, base;
  int stage;  // 0: the case's own
  int feeds;
  Flash flash;
};

void PrintTo(const MurphreeRow& r, std::ostream* os) { *os << r.name; }

conformance::Config Config(const MurphreeRow& r) {
  Options more;
  if (r.stage != 0) more.push_back({"STAGENUMBER", KRValue(r.stage)});
  // The two-liquid flashes of the feeds start with no liquid 2 to spare,
  // where its clipping has a kink: some vapour moved to liquid 2.
  Values moved;
  for (int k = 1; k <= r.feeds && r.flash == Flash::TwoLiquids; ++k)
    moved.push_back({"PFLASH3ON(1,\"f" + std::to_string(k) + "\").VF", 0.3});
  conformance::Config c = UnderFlash(r.base, r.flash, more, moved);
  c.name = r.name;
  return c;
}

class StageMurphree : public ::testing::TestWithParam<MurphreeRow> {};

TEST_P(StageMurphree, Conforms) {
  for (const std::string& p : conformance::Verify(Config(GetParam()))) ADD_FAILURE() << p;
}

TEST_P(StageMurphree, IsSquare) { ExpectSquare(Config(GetParam()), GetParam().flash); }

// The entering vapour on the last stage from its one feed, from two by
// their vapour flows or by their plain mean (the feeds' vapour under EPS),
// and on a middle stage with a feed from the hydraulic vapour.  The plain
// flash's rows on the last stage, and the middle stage without feeds under
// every flash, are registered beside the stage's equations.
std::vector<MurphreeRow> MurphreeRows() {
  struct Place {
    const char* name;
    const char* base;
    int stage, feeds;
  };
  std::vector<MurphreeRow> rows;
  for (const Place& p : {Place{"last_one_feed", "STAGE_murphree_last_one_feed", 0, 1},
                         Place{"last_two_feeds", "STAGE_murphree_last_two_feeds", 0, 2},
                         Place{"last_two_feeds_no_vapour", "STAGE_murphree_last_two_feeds_no_vapour", 0, 2},
                         Place{"middle_one_feed", "STAGE_murphree_last_one_feed", 2, 1}})
    for (Flash f : {Flash::Plain, Flash::True, Flash::TwoLiquids, Flash::FreeWater})
      if (f != Flash::Plain || p.stage != 0)
        rows.push_back({std::string(p.name) + "_" + Suffix(f), p.base, p.stage, p.feeds, f});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Stage, StageMurphree, ::testing::ValuesIn(MurphreeRows()),
                         [](const ::testing::TestParamInfo<MurphreeRow>& info) { return info.param.name; });


// The registered cases of the middle stage with every sum, two liquids,
// free water, true components, the subcooled draws, the decanter and
// Murphree efficiency, each square with its flash.
TEST(StageKinds, RegisteredCasesAreSquare) {
  const std::vector<std::pair<const char*, Flash>> cases = {
      {"STAGE_A2_middle_stage", Flash::Plain},
      {"STAGE_B1_two_liquids", Flash::TwoLiquids},
      {"STAGE_B2_free_water", Flash::FreeWater},
      {"STAGE_B3_true_components", Flash::True},
      {"STAGE_B3_true_components_middle_stage", Flash::True},
      {"STAGE_B3_true_components_heat_capacity", Flash::True},
      {"STAGE_B4_reflux_subcooled", Flash::Plain},
      {"STAGE_B4_reflux_subcooled_true_components", Flash::True},
      {"STAGE_B5_reflux_and_distillate_two_liquids", Flash::TwoLiquids},
      {"STAGE_B5_reflux_and_distillate_free_water", Flash::FreeWater},
      {"STAGE_B6_decanter", Flash::TwoLiquids},
      {"STAGE_B6_decanter_free_water", Flash::FreeWater},
      {"STAGE_B7_decanter_subcooled", Flash::TwoLiquids},
      {"STAGE_murphree_last_one_feed", Flash::Plain},
      {"STAGE_murphree_last_two_feeds", Flash::Plain},
      {"STAGE_murphree_last_two_feeds_no_vapour", Flash::Plain},
      {"STAGE_murphree_middle_no_feed", Flash::Plain},
      {"STAGE_murphree_two_liquids_middle", Flash::TwoLiquids},
      {"STAGE_murphree_free_water_middle", Flash::FreeWater},
      {"STAGE_B8_murphree_true_components", Flash::True}};
  for (const auto& [name, flash] : cases) {
    SCOPED_TRACE(name);
    ExpectSquare(column_test::Case(name), flash);
  }
}

}  // namespace

