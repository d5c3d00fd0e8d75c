// The relief holder of the flow-method tests (relief_holder.h): the relief
// valve block, and the translation of the tests' inlet-state paths into
// the block's.
#include "tests/models/relief/relief_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "models/relief/psv_base/psv_base.h"

namespace relief_test {

ZQ_ModelType* AddReliefHolder(zek::Flowsheet& fs, const std::string& name, const char* method) {
  ZQ_ModelType* block = fs.AddModel("PSV_BASE", name);
  if (block == nullptr) return nullptr;
  const std::pair<const char*, KRValue> options[] = {{".FLOW_CALC", KRValue(method)},
                                                     {".INLETSTAGPRESSURE", KRValue("Yes")},
                                                     {".IN_F.F", KRValue(1.0)}};
  for (const auto& [member, value] : options)
    if (!fs.SetValue(name + member, value)) return nullptr;
  for (const char* fixed : {".IN_F.F", ".IN_F.AV", ".AREA_RATIO"})
    if (!fs.SetSpec(name + fixed, ZQ_Fixed)) return nullptr;
  return block;
}

std::string HolderPath(zek::Flowsheet& fs, const std::string& path, bool fixing) {
  auto* block = dynamic_cast<ZQ_PSV_BASE*>(fs.Find("H"));
  if (block == nullptr) return path;  // another test holder
  auto starts = [&](const char* head) { return path.rfind(head, 0) == 0; };
  if (fixing) {
    if (path == "T0") return "T";
    if (path == "P0") return "IN_F.P";
    if (path == "P_OUT") return "OUT_P.P";
    if (starts("Z(")) return "IN_F." + path;
  }
  const bool electrolyte = vandor::dsl::is(block->TRUECOMPS, "Yes");
  const std::pair<const char*, const char*> flashes[] = {
      {"PFLASH2IN(", electrolyte ? "PEFLASH2(" : "PFLASH2("},
      {"POUTFLASH2(", electrolyte ? "PEFLASH2O(" : "PFLASH2O("}};
  for (const auto& [holder, mine] : flashes)
    if (starts(holder)) return mine + path.substr(std::string(holder).size());
  return path;
}

}  // namespace relief_test

namespace {

// The tests' inlet state fixed lands on what a user of the block fixes;
// the flashes are read under the block's names.
TEST(ReliefHolder, InletStatePathsAreTheBlocks) {
  zek::Flowsheet fs;
  fs.ComponentList("Default").SetComponents("BENZENE\"TOLUENE\"");
  ASSERT_NE(relief_test::AddReliefHolder(fs, "H", "Diener"), nullptr) << fs.Error();
  ASSERT_TRUE(fs.Build().ok) << fs.Error();
  auto& h = *static_cast<ZQ_PSV_BASE*>(fs.Find("H"));
  EXPECT_STREQ(h.FLOW_CALC.v(), "Diener");
  EXPECT_STREQ(h.INLETSTAGPRESSURE.v(), "Yes");
  EXPECT_EQ(h.IN_F.F.Spec(), ZQ_Fixed);
  EXPECT_EQ(h.AREA_RATIO.Spec(), ZQ_Fixed);
  const std::pair<const char*, const char*> fixed[] = {
      {"T0", "T"}, {"P0", "IN_F.P"}, {"P_OUT", "OUT_P.P"}, {"Z(\"BENZENE\")", "IN_F.Z(\"BENZENE\")"},
      {"A0", "A0"}, {"FDIENER(1).PA", "FDIENER(1).PA"}};
  for (const auto& [test, mine] : fixed) EXPECT_EQ(relief_test::HolderPath(fs, test, true), mine);
  const std::pair<const char*, const char*> read[] = {
      {"T0", "T0"}, {"Z(\"BENZENE\")", "Z(\"BENZENE\")"}, {"PFLASH2IN(1).T", "PFLASH2(1).T"},
      {"POUTFLASH2(1).H", "PFLASH2O(1).H"}};
  for (const auto& [test, mine] : read) {
    EXPECT_EQ(relief_test::HolderPath(fs, test, false), mine);
    EXPECT_NE(fs.Find("H." + relief_test::HolderPath(fs, test, false)), nullptr) << test;
  }
}

}  // namespace
