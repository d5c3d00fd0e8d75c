// The rows of the refused-configuration tables whose cases this family
// registers.
#include "tests/support/free_water_refusals.h"
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Petroleum, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("petroleum")), RowName);
INSTANTIATE_TEST_SUITE_P(Petroleum, FreeWaterWithoutWater,
                         ::testing::ValuesIn(RowsOf(FreeWaterTable(), "petroleum")), NameOf<FreeWaterRow>);
}  // namespace refused
