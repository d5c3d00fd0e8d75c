// The rows of the refused-configuration tables whose cases this family
// registers.
#include "tests/support/free_water_refusals.h"
#include "tests/support/refused_configurations.h"

namespace refused {
INSTANTIATE_TEST_SUITE_P(Column, RefusedAtSetUp, ::testing::ValuesIn(RowsOf("column")), RowName);
INSTANTIATE_TEST_SUITE_P(Column, FreeWaterWithoutWater,
                         ::testing::ValuesIn(RowsOf(FreeWaterTable(), "column")), NameOf<FreeWaterRow>);
}  // namespace refused
