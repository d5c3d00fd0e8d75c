// The rows of the refused-configuration tables whose cases this family
// registers.
#include "tests/support/free_water_refusals.h"
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Exchangers, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("exchangers")), RowName);
INSTANTIATE_TEST_SUITE_P(Exchangers, FreeWaterWithoutWater,
                         ::testing::ValuesIn(RowsOf(FreeWaterTable(), "exchangers")), NameOf<FreeWaterRow>);
}  // namespace refused
