// The rows of the free-water refusal table whose cases this family
// registers; it registers none of the other refused configurations.
#include "tests/support/free_water_refusals.h"

using refused::FreeWaterWithoutWater;

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RefusedAtSetUp);
INSTANTIATE_TEST_SUITE_P(Reactors, FreeWaterWithoutWater,
                         ::testing::ValuesIn(refused::RowsOf(refused::FreeWaterTable(), "reactors")),
                         refused::NameOf<refused::FreeWaterRow>);
