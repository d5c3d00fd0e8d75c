// The relief holder of the flow-method tests (relief_holder.h): the relief
// valve block as the holder sets it, and the tests' inlet-state paths
// translated into the block's.
#include "tests/models/relief/relief_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "models/relief/psv_base/psv_base.h"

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
